// The photo edit dialog's two costs against the bare work under them, in the same run:
//   Opening: the reduced copy the dialog makes from a 4606 x 3071 photo, beside the bare
//            scaled decode of that file (Qt's JPEG reader straight to 752 x 501).
//   Redraw:  one preview redraw with every setting on (grey, both mirrors, white balance,
//            brightness, contrast and saturation) from the kept snapshot, beside one bare pass
//            of a 256-entry table over the three channels of the 752 x 501 picture.
// Each work and its bare counterpart run in turns, one after the other, so a machine busy with
// other work slows both alike; each figure is the median of its turns. The closing lines give
// the ratios and their targets (opening within 1.5 x the decode, a redraw within 6 x a pass).
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "bench/comune/Mediana.h"
#include "photoedit/ModificaFotoLogica.h"
#include "platform/imaging/ImageCanvas.h"

namespace {

using Orologio = std::chrono::steady_clock;

double Millisecondi(const std::function<void()>& f) {
  const auto t0 = Orologio::now();
  f();
  return std::chrono::duration<double, std::milli>(Orologio::now() - t0).count();
}

// The medians, in milliseconds, of `volte` turns of `a` and `b` run one after the other.
std::pair<double, double> AlTurno(int volte, const std::function<void()>& a,
                                  const std::function<void()>& b) {
  std::vector<double> ta, tb;
  for (int i = 0; i < volte; ++i) {
    ta.push_back(Millisecondi(a));
    tb.push_back(Millisecondi(b));
  }
  return {turni::Mediana(ta), turni::Mediana(tb)};
}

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
  const auto [apertura, decodifica] = AlTurno(
      21,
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
  const auto [unRidisegno, unaPassata] = AlTurno(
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
  const double ridisegni = unRidisegno * kRidisegni, passate = unaPassata * kRidisegni;

  const double rApertura = apertura / decodifica;
  const double rRidisegno = ridisegni / passate;
  std::printf("opening (reduced copy of 4606 x 3071): %8.2f ms\n", apertura);
  std::printf("bare scaled decode to 752 x 501:       %8.2f ms\n", decodifica);
  std::printf("%d preview redraws, every setting on:  %8.2f ms (%.3f ms each)\n", kRidisegni,
              ridisegni, ridisegni / kRidisegni);
  std::printf("%d bare 256-entry table passes:        %8.2f ms (%.3f ms each)\n", kRidisegni,
              passate, passate / kRidisegni);
  std::printf("opening / decode: %.2f (target 1.5) %s\n", rApertura,
              rApertura <= 1.5 ? "met" : "NOT MET");
  std::printf("redraw / pass:    %.2f (target 6) %s\n", rRidisegno,
              rRidisegno <= 6 ? "met" : "NOT MET");
  return 0;
}
