// A driver for looking at the photo layers on a real screen, not a test: skipped unless
// Q4_GUIDA_FOTO is set (run it with QT_QPA_PLATFORM=xcb under a display). It writes a 16-page
// album with photos left in the strip and, on album page 2, photos carrying every kind of frame
// and mask; saves it through project storage, opens it again as the open command does, and
// keeps the window running for the mouse and the keyboard until the file named by
// Q4_GUIDA_FINE exists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "album/DatiAlbum.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class GuidaFoto : public ProvaFinestra {};

TEST_F(GuidaFoto, AlbumApertoPerLoSchermo) {
  if (qEnvironmentVariableIsEmpty("Q4_GUIDA_FOTO")) GTEST_SKIP() << "only on a display";
  ui::testing::SetModalHook({});
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  StatoAlbum& a = album();
  a.TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  f.PosizionaNavigatore();
  for (int p = 1; p <= a.NumeroPagine; ++p) {
    a.Pagine[std::size_t(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[std::size_t(p)].NumeroModello = 1 + p % 8;
  }
  ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(14));
  // Album page 2 (record 4): one photo of each frame and mask kind.
  struct Vestita {
    int foto, x, y;
    const char* cornice;
    const char* maschera;
    int ombra;
  };
  const Vestita vestite[] = {
      {7, 15, 15, "filetti\\03", "", 0},
      {8, 230, 15, "legno\\01", "", 0},
      {9, 445, 15, "classiche\\01", "", 0},
      {10, 15, 170, "sagomate\\01", "", 0},
      {11, 230, 170, "sagomate\\02", "", 0},
      {12, 445, 170, "", "classiche\\1", 0},
      {13, 15, 320, "", "fantasia\\1", 0},
      {14, 230, 320, "dorate\\01", "fantasia\\2", 0},
      {6, 445, 320, "", "", 1},
  };
  int slot = 0;
  for (const Vestita& v : vestite) {
    ++slot;
    ASSERT_NO_FATAL_FAILURE(PosaFoto(4, slot, v.foto, v.x, v.y));
    DatiFoto& d = a.Pagine[4].Foto[std::size_t(slot)];
    d.Cornice = QString::fromUtf8(v.cornice);
    d.Maschera = QString::fromUtf8(v.maschera);
    d.Ombra = static_cast<std::uint8_t>(v.ombra);
  }
  for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(f.FinestraDiPagina());
  }
  a.PaginaCorrente = 3;
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  f.Pict_pann_chiuso->SetVisible(false);
  f.Pict_pann_aperto->SetVisible(true);
  f.PremiPannellino(2);  // the photos tab: the unplaced photos in the strip

  const QString fine = qEnvironmentVariable("Q4_GUIDA_FINE", QStringLiteral("/tmp/q4-guida-fine"));
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(fine) && t.elapsed() < 40 * 60 * 1000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace
}  // namespace q4::prova
