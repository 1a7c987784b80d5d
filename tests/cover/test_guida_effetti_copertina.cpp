// A driver for looking at the cover's backgrounds and effects on a real screen, not a test:
// skipped unless Q4_GUIDA_EFFETTI is set (run it with QT_QPA_PLATFORM=xcb under a display). It
// writes an album of the format Q4_GUIDA_FORMATO ("orizz" by default) whose cover was made
// before, with a square photo and a PNG picture among the photos not placed yet, saves it,
// opens it again as the open command does, and keeps the page editor running for the mouse and
// the keyboard until the file named by Q4_GUIDA_FINE exists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "album/DatiAlbum.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "tests/cover/ProvaCopertina.h"

namespace q4::prova {
namespace {

class GuidaEffettiCopertina : public ProvaCopertina {};

TEST_F(GuidaEffettiCopertina, AlbumConCopertinaPerGliEffetti) {
  if (qEnvironmentVariableIsEmpty("Q4_GUIDA_EFFETTI")) GTEST_SKIP() << "only on a display";
  ui::testing::SetModalHook({});
  FormAlbum_libero& f = Avvia();
  const QByteArray formato =
      qEnvironmentVariable("Q4_GUIDA_FORMATO", QStringLiteral("orizz")).toLatin1();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina(formato.constData(), true, 16));
  StatoAlbum& a = album();
  f.ImpostaFormatoPagina();
  f.PosizionaNavigatore();
  for (int p = 2; p <= a.NumeroPagine; ++p) {
    a.Pagine[std::size_t(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[std::size_t(p)].NumeroModello = 1 + p % 8;
  }
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(8));
  // Beside the three landscape photos, a portrait, a square and a PNG picture on the cover.
  const QString origine = fondazione().PercorsoFotoOrigine + QLatin1Char('/');
  ASSERT_TRUE(FotoSfumata(9, 1000, 1000).save(origine + QStringLiteral("quadrata.jpg")));
  ASSERT_TRUE(FotoSfumata(10, 1200, 900).save(origine + QStringLiteral("disegno.png")));
  // Slot 2 becomes a portrait photo, 3 a square one, 4 a PNG picture.
  const double k = fondazione().CopertinaLarghezza / 640.0;
  ASSERT_NO_FATAL_FAILURE(PosaFoto(1, 2, 4, static_cast<int>(220 * k), 40));
  const struct {
    int slot;
    const char* nome;
    int x, y, lato;
  } altre[] = {{3, "quadrata.jpg", 360, 40, 130}, {4, "disegno.png", 500, 60, 110}};
  for (const auto& q : altre) {
    const QString nome = QString::fromLatin1(q.nome);
    const QString locale = QStringLiteral("cop_") + nome;
    const QImage im(origine + nome);
    ASSERT_TRUE(im.scaledToWidth(700).save(Lavoro() + QLatin1Char('/') + locale, "JPG"));
    DatiFoto& d = a.Pagine[1].Foto[std::size_t(q.slot)];
    d = DatiFoto{};
    d.NomeFotoOrigine = QLatin1Char('\\') + nome;
    d.NomeFotoLocale = QLatin1Char('\\') + locale;
    d.Orientamento = im.width() == im.height() ? QStringLiteral("Q") : QStringLiteral("O");
    d.RapportoDim = float(im.width()) / float(im.height());
    d.Larghezza = static_cast<float>(q.lato * k);
    d.Altezza = d.Larghezza / d.RapportoDim;
    d.PosX = static_cast<std::int16_t>(q.x * k);
    d.PosY = static_cast<std::int16_t>(q.y);
    d.Trasparenza = 255;
  }
  // The cover is built again from its record with them.
  QFile::remove(Lavoro() + QStringLiteral("/pagina 1.lyr"));
  a.PaginaCorrente = 3;
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  f.Pict_pann_chiuso->SetVisible(false);
  f.Pict_pann_aperto->SetVisible(true);
  f.PremiPannellino(2);

  const QString fine = qEnvironmentVariable("Q4_GUIDA_FINE", QStringLiteral("/tmp/q4-guida-fine"));
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(fine) && t.elapsed() < 40 * 60 * 1000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace
}  // namespace q4::prova
