#pragma once
// What the two sources of the canvas's files share, for them alone (the rest of the program takes
// ImageCanvas.h): the formats' constants, the walk of the layers file field by field, the checks
// of its reader, and the bounded reading of both files.
//   CanvasFiles.cpp      the formats, the packing of the pictures, the writers and the loads;
//   CanvasFilesRead.cpp  the files read no further than they can hold, and LayersFileAsDrawn.
#include <QByteArray>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"

namespace q4::imaging {

struct PackedPicture;

namespace interno {

inline constexpr char kLayersMagic[8] = {'Q', '4', 'L', 'Y', 'R', '\r', '\n', '\x1A'};
inline constexpr quint32 kLayersVersion = 1;
inline constexpr quint32 kMaxLayers = 1000;
inline constexpr quint32 kMaxName = 1 << 20;
// Many times what the texts of a page can make (20 texts of 65534 characters and their
// properties, some 4 MB).
inline constexpr qint64 kMaxObjectsFile = qint64(64) << 20;

// In CanvasFiles.cpp.
int BytesPerPixel(int fmt);
qint64 PackedBound(qint64 raw);

// ---- the layers file, field by field -------------------------------------------------------
// One walk of the format serves the writer, the reader and LayersFileAsDrawn: each field goes
// by in the order it stands in the file, and the walker given writes it or reads it.

struct FileHead {
  quint32 version = kLayersVersion, count = 0;
  qint32 current = 0, dpiX = 0, dpiY = 0;
  qsizetype currentAt = 0;  // where `current` stands
};

// The layer's box, turn, opacity and filter go by in its own fields; its marks and its name in
// the forms the file keeps them.
struct LayerHead {
  Layer layer;
  quint8 flags = 0;  // 1 locked, 2 selected, 4 visible, 8 shadow
  quint32 nameLen = 0;
  QByteArray name;
  quint8 fmt = 0;  // 0 no picture, 1 RGB32, 2 ARGB32 premultiplied, 3 grey 8-bit
  qint32 iw = 0, ih = 0;
  quint32 packedLen = 0;
  const PackedPicture* packing = nullptr;  // writing: the picture as packed
  qsizetype packedAt = 0;                  // reading: where the packed rows stand
  quint32 rawCrc = 0;
  qsizetype flagsAt = 0;  // where `flags` stands
};

// Where a walk of a layer stopped: a field that would not go by, or a check that refused.
enum class Stage { Box, Name, PictureHead, Rows, RowsCrc, Check, Whole };

template <class Walk>
bool WalkHead(Walk& w, FileHead& h) {
  return w.Magic() && w.Field(h.version) && w.Field(h.count) && w.Mark(h.currentAt) &&
         w.Field(h.current) && w.Field(h.dpiX) && w.Field(h.dpiY);
}

// `check(stage)` runs once the box, then the picture's head, then the whole layer went by; a
// false from it stops the walk there.
template <class Walk, class Check>
Stage WalkLayer(Walk& w, LayerHead& l, Check&& check) {
  static_assert(std::is_same_v<int, qint32>);
  Layer& y = l.layer;
  if (!(w.Field(y.posX) && w.Field(y.posY) && w.Field(y.width) && w.Field(y.height) &&
        w.Field(y.rotation) && w.Field(y.opacity) && w.Mark(l.flagsAt) && w.Field(l.flags) &&
        w.Field(y.resampleFilter) && w.Field(l.nameLen)))
    return Stage::Box;
  if (!check(Stage::Box)) return Stage::Check;
  if (!w.Bytes(l.name, l.nameLen)) return Stage::Name;
  if (!(w.Field(l.fmt) && w.Field(l.iw) && w.Field(l.ih) && w.Field(l.packedLen)))
    return Stage::PictureHead;
  if (!check(Stage::PictureHead)) return Stage::Check;
  if (l.fmt != 0 && !w.Rows(l)) return Stage::Rows;
  if (!w.Field(l.rawCrc)) return Stage::RowsCrc;
  return check(Stage::Whole) ? Stage::Whole : Stage::Check;
}

const auto kNoCheck = [](Stage) { return true; };

// What the reader refuses in a layers file, checked in the order its fields go by: the writer
// runs the very same checks on the canvas's layers first (LayersFileFault), so it never writes
// a file its own reader would refuse. Without `outline` the boxes' places are not checked.
class LayerChecks {
 public:
  LayerChecks(const FileLimits& limits, std::function<QPolygonF(const Layer&)> outline)
      : limits_(limits), outlineOf_(std::move(outline)) {}

  bool Count(quint32 count) {
    if (count == 0 || count > kMaxLayers)
      why = QStringLiteral("numero di livelli non valido");
    else if (limits_.layers > 0 && count > quint32(limits_.layers))
      why = QStringLiteral("troppi livelli: %1, al massimo %2").arg(count).arg(limits_.layers);
    return why.isEmpty();
  }

  // Layer i once `stage` of its walk went by.
  bool Check(Stage stage, const LayerHead& t, quint32 i) {
    const Layer& l = t.layer;
    if (stage == Stage::Box) {
      if (l.width < 0 || l.height < 0 || l.width > kMaxSide || l.height > kMaxSide ||
          !std::isfinite(l.rotation) || l.posX < -kMaxSide || l.posX > kMaxSide ||
          l.posY < -kMaxSide || l.posY > kMaxSide)
        why = QStringLiteral("livello %1: riquadro non valido").arg(i);
      else if (t.nameLen > kMaxName)
        why = QStringLiteral("livello %1: nome troppo lungo").arg(i);
    } else if (stage == Stage::PictureHead) {
      if (t.fmt > 3) {
        why = QStringLiteral("livello %1: immagine non valida").arg(i);
      } else if (t.fmt != 0) {
        if (t.iw <= 0 || t.ih <= 0 || t.iw > kMaxSide || t.ih > kMaxSide ||
            qint64(t.iw) * t.ih > kMaxPixels)
          why = QStringLiteral("livello %1: dimensioni dell'immagine non valide").arg(i);
        else if ((pixel_ += qint64(t.iw) * t.ih) > kMaxPixels)
          why = QStringLiteral("livello %1: le immagini dei livelli sono troppo grandi").arg(i);
        else if (qint64(t.packedLen) > PackedBound(qint64(t.iw) * t.ih * BytesPerPixel(t.fmt)))
          why = QStringLiteral(
                    "livello %1: dati dell'immagine più lunghi di quanto la sua misura "
                    "possa richiedere")
                    .arg(i);
      }
    } else if (stage == Stage::Whole && outlineOf_ && l.width > 0 && l.height > 0) {
      // Every box, turned as drawn, inside one picture a canvas can hold: the merge of the
      // layers and the page's thumbnail work on that picture.
      bounds_ |= outlineOf_(l).boundingRect();
      if (bounds_.width() > kMaxSide || bounds_.height() > kMaxSide ||
          bounds_.width() * bounds_.height() > double(kMaxPixels))
        why = QStringLiteral("livello %1: posizione fuori dalla pagina").arg(i);
    }
    return why.isEmpty();
  }

  QString why;

 private:
  const FileLimits& limits_;
  std::function<QPolygonF(const Layer&)> outlineOf_;
  qint64 pixel_ = 0;
  QRectF bounds_;  // of every box so far, turned as drawn
};

// A layers file read: its bytes, its head, and the head of each layer with where its packed
// rows stand.
struct LayersRead {
  QByteArray bytes;
  FileHead head;
  std::vector<LayerHead> heads;
};

// In CanvasFilesRead.cpp: the layers file and the objects file at path, read no further than
// they can hold. Empty, or why the file was refused.
QString ReadLayers(const QString& path, LayerChecks& checks, qint64 largest, LayersRead& read);
QString ReadObjects(const QString& path, QByteArray& bytes);

}  // namespace interno
}  // namespace q4::imaging
