// A driver for looking at the cover editor on a real screen, not a test: skipped unless
// Q4_GUIDA_COPERTINA is set (run it with QT_QPA_PLATFORM=xcb under a display). It writes an
// album of the format Q4_GUIDA_FORMATO ("orizz" by default) whose cover was made before
// (background, three photos, a text), saves it through project storage, opens it again as the
// open command does, and keeps the page editor running for the mouse and the keyboard until the
// file named by Q4_GUIDA_FINE exists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include "album/DatiAlbum.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "tests/cover/ProvaCopertina.h"

namespace q4::prova {
namespace {

class GuidaCopertina : public ProvaCopertina {};

TEST_F(GuidaCopertina, AlbumConCopertinaPerLoSchermo) {
  if (qEnvironmentVariableIsEmpty("Q4_GUIDA_COPERTINA")) GTEST_SKIP() << "only on a display";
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
  for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(f.FinestraDiPagina());
  }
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
