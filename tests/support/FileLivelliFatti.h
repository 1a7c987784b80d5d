// Layers files made by hand, field by field as the format lays them out, with valid checks: the
// files the canvas's writer refuses to write (boxes or counts no canvas holds), which the tests
// of the readers still need.
#pragma once

#include <zlib.h>
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace q4::prova {

// The rows as one zlib stream, packed by zlib at level 1 (the writer packs with libdeflate:
// other bytes in the same format), and their check.
inline std::pair<QByteArray, quint32> PackedRows(const QByteArray& raw) {
  uLongf len = compressBound(uLong(raw.size()));
  QByteArray packed(qsizetype(len), Qt::Uninitialized);
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &len,
                      reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 1),
            Z_OK);
  packed.truncate(qsizetype(len));
  return {packed,
          quint32(crc32(0, reinterpret_cast<const Bytef*>(raw.constData()), uInt(raw.size())))};
}

// The whole-file check appended as the writer computes it.
inline QByteArray WithFileCrc(QByteArray bytes) {
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
  QDataStream s(&bytes, QIODevice::Append);
  s << quint32(crc);
  return bytes;
}

// The rows of a w x h RGB32 picture, all black, packed as above, and their check.
inline std::pair<QByteArray, quint32> BlackRows(int w, int h) {
  return PackedRows(QByteArray(qsizetype(w) * h * 4, '\0'));
}

// Each layer's box and, when it has one, a picture of iw x ih whose rows are `packed` (zlib
// data, as the writer stores them); its name.
struct CraftedLayer {
  qint32 x, y, w, h;
  qint32 iw = 0, ih = 0;
  const QByteArray* packed = nullptr;
  quint32 rawCrc = 0;
  QByteArray name = {};
};

inline QByteArray CraftedLayersFile(const std::vector<CraftedLayer>& layers) {
  QByteArray bytes;
  {
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData("Q4LYR\r\n\x1A", 8);
    s << quint32(1) << quint32(layers.size()) << qint32(0) << qint32(300) << qint32(300);
    for (const CraftedLayer& l : layers) {
      s << l.x << l.y << l.w << l.h << double(0) << qint32(255) << quint8(4) << qint32(0)
        << quint32(l.name.size());
      s.writeRawData(l.name.constData(), int(l.name.size()));
      if (!l.packed) {
        s << quint8(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        continue;
      }
      s << quint8(1) << l.iw << l.ih << quint32(l.packed->size());
      s.writeRawData(l.packed->constData(), int(l.packed->size()));
      s << l.rawCrc;
    }
  }
  return WithFileCrc(bytes);
}

}  // namespace q4::prova
