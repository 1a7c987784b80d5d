/*
 * Gives page tests a known album on disk and in memory, and the means to check the colours of what
 * they build. SetUp and TearDown both reset the shared album, foundation, editor, page and canvas
 * states, so no test depends on another's leftovers. MettiFoto fills the files and the record
 * together; the pixel readers fetch results, Tonato computes an expected tone and Simile compares
 * the two.
 */
#include "tests/album/AmbientePagine.h"

#include <QDir>
#include <cmath>
#include <cstdlib>

#include "album/GeometriaFormato.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "tests/support/AlbumDiProva.h"

namespace q4::prova {

void AmbientePagine::SetUp() {
  // The base goes first because the working folder is made inside its temporary home.
  ConTempHome::SetUp();
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  lavoro = PreparaCartelleLavoro(*casa);
  ASSERT_FALSE(lavoro.isEmpty());
  PreparaAlbumOrizzontale(10);
  const StatoFondazione& f = fondazione();
  // Fixed canvas coordinates only make sense at this page size; a failed ASSERT here keeps the
  // test body from running.
  ASSERT_EQ(std::lround(f.PaginaLarghezza), 669);
  ASSERT_EQ(std::lround(f.PaginaAltezza), 473);

  finestra = FinestraPagina{};
  finestra.ImageEnX1 = &x1;
  finestra.ImageEnX2 = &x2;
  finestra.ImageEnXPagina = &xPagina;
}

void AmbientePagine::TearDown() {
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  ConTempHome::TearDown();
}

DatiFoto& AmbientePagine::MettiFoto(int record, int slot, QColor colore, int x, int y,
                                    int larghezza, int w, int h) {
  const QString origine = QStringLiteral("\\foto%1.jpg").arg(slot);
  // Both %1 take the slot: slot 3 of record 5 gives "\foto3_5_3.jpg". The leading backslash
  // belongs to the stored name, and mid(1) drops it for the disk path.
  const QString locale = QStringLiteral("\\foto%1_%2_%1.jpg").arg(slot).arg(record);
  QImage anteprima(w, h, QImage::Format_RGB32);
  anteprima.fill(colore);
  anteprima.save(lavoro + QStringLiteral("/") + locale.mid(1), "JPEG", 100);
  anteprima.save(fondazione().PercorsoFotoOrigine + QStringLiteral("/") + origine.mid(1), "JPEG",
                 100);
  DatiFoto& f =
      album().Pagine[static_cast<std::size_t>(record)].Foto[static_cast<std::size_t>(slot)];
  f.NomeFotoOrigine = origine;
  f.NomeFotoLocale = locale;
  f.Orientamento = w > h ? QStringLiteral("O") : w < h ? QStringLiteral("V") : QStringLiteral("Q");
  f.RapportoDim = static_cast<float>(w) / static_cast<float>(h);
  f.Larghezza = static_cast<float>(larghezza);
  // The height follows the picture's ratio: 60 x 40 is 1.5, so a box 150 wide is 100 high.
  f.Altezza = static_cast<float>(larghezza) / f.RapportoDim;
  f.PosX = static_cast<std::int16_t>(x);
  f.PosY = static_cast<std::int16_t>(y);
  f.Trasparenza = 255;
  // The reference is to the album's own slot, so a test can go on changing the placed photo
  // through it.
  return f;
}

QColor AmbientePagine::PixelDelFile(const QString& fileLivelli, int livello, int x, int y) {
  imaging::ImageCanvas c;
  if (!c.LayersLoadFromFile(fileLivelli) || livello >= c.LayersCount()) return {};
  const QImage& im = c.LayerAt(livello).image;
  if (!im.valid(x, y)) return {};
  return im.pixelColor(x, y);
}

QColor AmbientePagine::PixelModello(const QString& categoria, int numero, int x, int y) {
  const QString file = qEnvironmentVariable("QUARNELO4_PROGRAMMA") +
                       QStringLiteral("/Modello_O/Modelli Pagina/") + categoria +
                       QStringLiteral("/pagina/%1.jpg").arg(numero, 2, 10, QLatin1Char('0'));
  const QImage im(file);
  if (!im.valid(x, y)) return {};
  return im.pixelColor(x, y);
}

QColor Grigio(QColor c) {
  // The weights add up to 1000, and the 500 rounds to the nearest: pure red gives 76.
  const int g = (c.red() * 299 + c.green() * 587 + c.blue() * 114 + 500) / 1000;
  return QColor(g, g, g);
}

QColor Seppia(QColor c) {
  const int g = Grigio(c).red();
  // Factors above 1 can pass 255, hence the cap. Grey 200 becomes 242, 222, 200.
  const auto canale = [g](double k) { return std::min(255, static_cast<int>(std::lround(g * k))); };
  return QColor(canale(1.21), canale(1.112), g);
}

QColor Tonato(QColor c, bool grigio, bool seppia) {
  if (seppia) return Seppia(c);
  if (grigio) return Grigio(c);
  return c;
}

bool Simile(QColor a, QColor b, int tolleranza) {
  // An invalid colour reads as black, so without these checks a failed pixel read could match a
  // dark colour.
  return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= tolleranza &&
         std::abs(a.green() - b.green()) <= tolleranza &&
         std::abs(a.blue() - b.blue()) <= tolleranza;
}

}  // namespace q4::prova
