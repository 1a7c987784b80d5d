#pragma once
// Copying the chosen photos into the project's "FotoOrigine": the copy's name, its size, the
// copy of one photo, and the copy of many on every core.
//
// A copy stands for the user's photo from then on: it is upright (every EXIF orientation
// applied), its long side brought into 1600..4606 pixels with the Lanczos filter, at
// 300 dpi, JPEG quality 100, without EXIF. A JPEG that needs neither a new size nor a turn keeps
// its own compressed data (only its header is written anew, at 300 dpi and without EXIF), so a
// copy is never a generation poorer than the photo. A photo that cannot be read, decoded or
// written, or whose data are damaged, leaves no file behind. The parallel copy chooses nothing
// itself: the names are chosen before, in copy order, so its files are byte for byte those of a
// one-thread run.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "foundation/Lavoratori.h"
#include "platform/imaging/ImageFiles.h"

namespace q4 {

namespace imaging {
class Resampler;
}

inline constexpr int LatoMinimoCopia = 1600;
inline constexpr int LatoMassimoCopia = 4606;
inline constexpr int QualitaCopia = 100;
inline constexpr int DpiCopia = 300;
inline constexpr int LunghezzaMassimaBaseCopia = 150;

// The copy's size for a stored picture of `origine`: its long side (the width when the picture
// is square) brought to 4606 when above, to 1600 when below, the other side in proportion;
// unchanged in between.
QSize DimensioneCopia(QSize origine);

// The copy's name cleaned so the project file can hold it: in its base (all but the last four
// characters) the nine characters "£éèòçà°§ì", every character outside Windows-1252, control
// characters, "\", "|", '"' and leading or trailing blanks become "x", and the base is cut to
// 150 characters. Not yet made unique.
QString NomePulitoCopia(const QString& nome);

// The names of the copies of `sorgenti`, in their order: each cleaned and then made unique
// against the source-photo folder, the saved album's (PercorsoAlbum) and the names chosen
// before it (letter case ignored).
QStringList ScegliNomiCopie(const QStringList& sorgenti);

// Copies one photo to `destinazione` as told above. False, with no file at `destinazione`, when
// the photo cannot be read or decoded (not a regular file, beyond the limits, damaged, cut short)
// or the copy cannot be written (`errore` says why).
// `miniatura`, when given a box, receives the copy's picture scaled into it, for the strips
// that show the copy (made from the pixels in hand rather than by reading the file again).
// `ricampionatore`, when given, resamples the photo and keeps its filters for the next one.
// `anteprima`, when given a box, may receive the copy reduced to cover it (see EsitoCopia).
bool CopiaUnaFoto(const QString& sorgente, const QString& destinazione, QString& errore,
                  QSize boxMiniatura = {}, QImage* miniatura = nullptr,
                  imaging::Resampler* ricampionatore = nullptr, QSize boxAnteprima = {},
                  imaging::LoadedImage* anteprima = nullptr);

struct EsitoCopia {
  bool ok = false;
  QString errore;
  QImage miniatura;  // with OpzioniCopia::miniatura
  // With OpzioniCopia::anteprima, for a copy resampled from a JPEG: the copy reduced to cover
  // that box, with the copy's params, as ReadImageFileForSize of the copy would give it.
  imaging::LoadedImage anteprima;
};

struct OpzioniCopia {
  int thread = 0;      // workers; 0: ThreadCopiaPredefiniti()
  qint64 memoria = 0;  // bytes the photos in work may take together; 0: the default budget
  QSize miniatura;     // a box: each result carries the copy's thumbnail of that size
  QSize anteprima;     // a box: each result may carry the copy reduced to cover it
  // Runs on the calling thread each time photos are done, with how many: the caller moves its
  // bar and lets window events run there.
  std::function<void(int fatte)> progresso;
};

struct StatisticheCopia {
  int thread = 0;
  int massimoInLavoro = 0;  // photos decoded at the same time, at most
};

// The bytes one photo takes while it is copied, from its header: a JPEG brought to another size
// goes through in bands, so it takes the resampled pixels, a few rows and the file read whole;
// any other photo the decoded picture, the resampled one and its turned copy, and the file (the
// resampler, which lets the decoded picture go before the copy is made and turns it in the same
// pass, holds less).
qint64 MemoriaCopia(QSize origine, qint64 byteFile, bool jpeg);
// The default budget and workers (MemoriaCopiaPredefinita, ThreadCopiaPredefiniti) are the
// batch jobs' rule, foundation/Lavoratori.h.

// Runs lavoro(i) once for every i in 0..n-1, on as many workers as ThreadCopiaPredefiniti()
// gives (the calling thread one of them), and returns when all are done. For the reads of
// photo headers that come before a copy: each i writes only its own result.
void PerOgniFoto(int n, const std::function<void(int)>& lavoro);

// Copies sorgenti[i] to destinazioni[i] for every i, as many at once as the workers and the
// memory budget allow (one at least), and returns each result in the same order.
std::vector<EsitoCopia> CopiaFoto(const QStringList& sorgenti, const QStringList& destinazioni,
                                  const OpzioniCopia& opzioni = {},
                                  StatisticheCopia* statistiche = nullptr);

}  // namespace q4
