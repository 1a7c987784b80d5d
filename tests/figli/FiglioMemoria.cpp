// The child of the test of what print jobs one after another leave behind: the platform's picture
// routines and large buffers built without the sanitizers, whose allocator stands in for glibc's
// and keeps what it likes, so what the program's own allocator keeps shows.
//
// Each job is drawn as the print job draws its pictures: inside a JobMemory, on workers of
// Qt's shared pool (threads that outlive the job), each photo decoded into a large buffer, put on
// a fillet's white ground, reduced into its box and given its shadow, four photos to a page of
// print size, the page's pixels summed in place of its file. It prints the process's resident
// size before the first job and after each one, in kB, once the memory the job handed back is
// back:
//   prima <kB>
//   dopo <job> <kB> picco <kB>
// and "sbagliato" when a page did not come out as drawn.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/imaging/ImageOps.h"

namespace {

using namespace q4::imaging;

constexpr int kLavori = 4, kLavoratori = 6, kPagine = 8, kFotoPerPagina = 4;

// VmRSS and VmHWM of /proc/self/status, in kB.
long Stato(const char* voce) {
  std::ifstream f("/proc/self/status");
  std::string riga;
  while (std::getline(f, riga))
    if (riga.rfind(voce, 0) == 0) return std::stol(riga.substr(std::string(voce).size()));
  return -1;
}

// A photo as the decoder leaves it: 2000 x 1500 in a large buffer, every pixel written.
QImage Decodificata(int seme) {
  QImage im = LargeImage(2000, 1500, QImage::Format_RGB32);
  for (int y = 0; y < im.height(); ++y) {
    QRgb* r = reinterpret_cast<QRgb*>(im.scanLine(y));
    for (int x = 0; x < im.width(); ++x) r[x] = qRgb((x + seme) & 255, (y * 3) & 255, seme & 255);
  }
  return im;
}

// One photo at print size: on its fillet's ground, reduced into its box, with its shadow.
QImage Foto(int seme) {
  QImage decodificata = Decodificata(seme);
  QImage fondo(decodificata.width() + 40, decodificata.height() + 40, QImage::Format_RGB32);
  fondo.fill(Qt::white);
  QPainter p(&fondo);
  p.drawImage(20, 20, decodificata);
  p.end();
  decodificata = QImage();
  const QImage ridotta = Resampled(fondo, 1573, 1180, kFilterHigh);
  fondo = QImage();
  return WithDropShadow(ridotta, 8, 8, 8, true, QColor(50, 50, 50));
}

// One job; false when a page's pixels are not those drawn.
bool Lavoro(int numero) {
  const JobMemory memoria;
  std::atomic<int> prossima{0};
  std::atomic<bool> giusto{true};
  std::mutex m;
  std::vector<std::vector<QImage>> foto(kPagine);
  QThreadPool* pool = QThreadPool::globalInstance();
  for (int l = 0; l < kLavoratori; ++l)
    pool->start([&] {
      for (int k; (k = prossima++) < kPagine * kFotoPerPagina;) {
        const QImage f = Foto(numero * 100 + k);
        std::vector<QImage> pronte;
        {
          std::lock_guard<std::mutex> g(m);
          std::vector<QImage>& della = foto[size_t(k / kFotoPerPagina)];
          della.push_back(f);
          if (della.size() == kFotoPerPagina) pronte.swap(della);
        }
        if (pronte.empty()) continue;
        // The page, put together by the worker that made its last photo.
        QImage pagina = LargeImage(3580, 2552, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter p(&pagina);
        for (size_t i = 0; i < pronte.size(); ++i)
          p.drawImage(int(i % 2) * 1790, int(i / 2) * 1276, pronte[i]);
        p.end();
        quint64 somma = 0;
        for (int y = 0; y < pagina.height(); y += 7)
          somma += reinterpret_cast<const QRgb*>(pagina.constScanLine(y))[y % pagina.width()];
        if (somma == 0 || pagina.pixel(3579, 2551) != qRgb(255, 255, 255)) giusto = false;
      }
    });
  pool->waitForDone();
  return giusto;
}

}  // namespace

// The resampler turns a picture by its EXIF orientation with the file readers' routine, which
// this child is built without: its pictures are resampled upright and never come there.
namespace q4::imaging {
QImage ApplyExifOrientation(const QImage&, int) { std::abort(); }
}  // namespace q4::imaging

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QThreadPool::globalInstance()->setMaxThreadCount(kLavoratori);
  std::printf("prima %ld\n", Stato("VmRSS:"));
  for (int n = 1; n <= kLavori; ++n) {
    if (!Lavoro(n)) std::printf("sbagliato\n");
    WaitForBuffersFreed();
    std::printf("dopo %d %ld picco %ld\n", n, Stato("VmRSS:"), Stato("VmHWM:"));
  }
  return 0;
}
