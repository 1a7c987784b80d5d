// The photo edit dialog's two costs against the bare work under them, in the same run:
//   Opening: the reduced copy the dialog makes from a 4606 x 3071 photo, beside the bare
//            scaled decode of that file (Qt's JPEG reader straight to 752 x 501).
//   Redraw:  one preview redraw with every setting on (grey, both mirrors, white balance,
//            brightness, contrast and saturation) from the kept snapshot, beside one bare pass
//            of a 256-entry table over the three channels of the 752 x 501 picture.
// Each work and its bare counterpart take turns, the order inside a turn changing from turn to
// turn (bench/comune/Turni.h), so a machine busy with other work slows both alike; each figure
// is the median of its turns, processor time beside wall time. Targets: the opening within 1.5 x
// the decode, a redraw within 6 x a pass. Ends 1 when the reduced copy is wrong, 2 when a target
// is missed.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "bench/comune/Turni.h"
#include "photoedit/ModificaFotoLogica.h"
#include "platform/imaging/ImageCanvas.h"

namespace {

QString FotoDiProva(const QTemporaryDir& cartella) {
  const QString percorso = cartella.filePath(QStringLiteral("foto_4606x3071.jpg"));
  QImage img(4606, 3071, QImage::Format_RGB32);
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> rumore(-10, 10);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int n = rumore(rng);
      riga[x] = qRgb(std::clamp(40 + x * 180 / 4606 + n, 0, 255),
                     std::clamp(60 + y * 150 / 3071 + n, 0, 255),
                     std::clamp(90 + int(80 * std::sin(x / 300.0 + y / 500.0)) + n, 0, 255));
    }
  }
  QImageWriter w(percorso, "jpeg");
  w.setQuality(92);
  w.write(img);
  return percorso;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir cartella;
  const QString foto = FotoDiProva(cartella);

  // ---- opening -----------------------------------------------------------------------------
  QImage ridotta;
  constexpr int kAperture = 21;
  const auto [apertura, decodifica] = turni::AlTurno(
      kAperture,
      [&] {
        QString errore;
        ridotta = q4::RiduciFoto(foto, false, 4606.0f / 3071.0f, QString(), errore);
        q4::imaging::ImageCanvas anteprima;
        anteprima.SetCurrentImage(ridotta);
        anteprima.SnapshotSave();
      },
      [&] {
        QImageReader r(foto);
        r.setScaledSize(QSize(752, 501));
        QImage img = r.read();
      });
  if (ridotta.size() != QSize(752, 501)) {
    std::fprintf(stderr, "reduced copy of the wrong size\n");
    return 1;
  }

  // ---- redraws -----------------------------------------------------------------------------
  q4::imaging::ImageCanvas anteprima;
  anteprima.SetCurrentImage(ridotta);
  anteprima.SnapshotSave();
  q4::ValoriFoto v;
  v.Grigio = true;
  v.RiflessoOrizz = v.RiflessoVert = 1;
  v.Rosso = 12;
  v.Verde = -8;
  v.Blu = 5;
  v.Luminosita = 15;
  v.Contrasto = 20;
  v.Saturazione = -30;
  const q4::DatiFoto slot = q4::SlotConValori(q4::DatiFoto{}, v);
  constexpr int kRidisegni = 200;
  std::array<uchar, 256> tabella{};
  for (int i = 0; i < 256; ++i) tabella[size_t(i)] = uchar(255 - i);
  QImage nudo = ridotta.convertToFormat(QImage::Format_RGB32);
  const auto [ridisegno, passata] = turni::AlTurno(
      kRidisegni,
      [&] {
        anteprima.SnapshotRestore();
        q4::ApplicaModificheFoto(anteprima, slot);
      },
      [&] {
        for (int y = 0; y < nudo.height(); ++y) {
          QRgb* riga = reinterpret_cast<QRgb*>(nudo.scanLine(y));
          for (int x = 0; x < nudo.width(); ++x) {
            const QRgb p = riga[x];
            riga[x] = qRgb(tabella[qRed(p)], tabella[qGreen(p)], tabella[qBlue(p)]);
          }
        }
      });
  const turni::Confronto cApertura = turni::Confronta(apertura, decodifica);
  const turni::Confronto cRidisegno = turni::Confronta(ridisegno, passata);
  turni::Stampa("apertura (copia ridotta di 4606 x 3071)", "la decodifica ridotta a 752 x 501",
                cApertura, 1.5, apertura.Turni());
  turni::Stampa("un ridisegno dell'anteprima, ogni regolazione attiva",
                "una passata di una tabella di 256 valori", cRidisegno, 6, ridisegno.Turni());
  return cApertura.Entro(1.5) && cRidisegno.Entro(6) ? 0 : 2;
}
