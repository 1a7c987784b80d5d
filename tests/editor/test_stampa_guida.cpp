// A driver for looking at the lab print on a real screen, not a test: skipped unless
// Q4_GUIDA_STAMPA is set (run it with QT_QPA_PLATFORM=xcb under a display). It writes a 16-page
// album with framed, masked, shadowed and turned photos (fillets on landscape and portrait photos,
// shadows past the page's right and bottom edges among them), a text, a personal background and a
// cover photo; saves it through project storage, opens it again as the open command does, shows
// the lab's print buttons and keeps the window running for the mouse and the keyboard until the
// file named by Q4_GUIDA_FINE exists. It tells on its output where the page and the print button
// stand on the screen; the print files land on the temporary home's desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <cstdio>

#include "album/DatiAlbum.h"
#include "album/StringaDatiLivello.h"
#include "backgrounds/ArchivioSfondi.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/ComandiEdizione.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/ParametriStampa.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "print/FormAnteprimaVideo.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class GuidaStampa : public ProvaFinestra {};

TEST_F(GuidaStampa, AlbumDaStampare) {
  if (qEnvironmentVariableIsEmpty("Q4_GUIDA_STAMPA")) GTEST_SKIP() << "only on a display";
  ui::testing::SetModalHook({});
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  StatoAlbum& a = album();
  a.TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  f.PosizionaNavigatore();
  // Bleed 3 mm with crop marks, quality "alta".
  ParametriAbb par;
  par.righe = {QStringLiteral("SI"), QStringLiteral("SI"), QStringLiteral("SI"),
               QStringLiteral("60"), QStringLiteral("3"),  QStringLiteral("alta")};
  ASSERT_TRUE(ScriviParametriAbb(par).riuscito());
  fondazione().QualitaStampa = QStringLiteral("alta");
  for (int p = 1; p <= a.NumeroPagine; ++p) {
    a.Pagine[std::size_t(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[std::size_t(p)].NumeroModello = 1 + p % 8;
  }
  // A personal background on album page 3 (record 5), in the album's own folders.
  const QString pers = Lavoro() + QStringLiteral("/SfondiPersonali/orizzontali");
  const QImage fondo = FotoSfumata(99, 3602, 2480);
  for (const auto& [cartella, misura] : {std::pair{QStringLiteral("/stampa/"), QSize(3602, 2480)},
                                         std::pair{QStringLiteral("/pagina/"), QSize(700, 482)},
                                         std::pair{QStringLiteral("/nav/"), QSize(136, 94)}}) {
    QDir().mkpath(pers + cartella);
    ASSERT_TRUE(fondo.scaled(misura).save(pers + cartella + QStringLiteral("123456789.jpg")));
  }
  a.Pagine[5].Sfondo = QStringLiteral("personalizzati\\ | 200 | False | True");
  a.Pagine[5].NumeroModello = 123456789;

  const QString origine = fondazione().PercorsoFotoOrigine;
  struct Vestita {
    int record, foto, x, y;
    const char* cornice;
    const char* maschera;
    int ombra;
    float rotazione;
    bool verticale = false;
    float lato = 240;  // the width of a landscape photo, the height of a portrait one
  };
  // Album page 1 also holds a portrait fillet and photos with a shadow past its right and
  // bottom edges.
  const Vestita vestite[] = {
      {3, 1, 30, 30, "legno\\01", "", 0, 0},
      {3, 2, 360, 40, "", "classiche\\1", 0, 0},
      {3, 3, 60, 250, "filetti\\03", "", 1, 0},
      {3, 9, 330, 215, "filetti\\02", "", 0, 0, true, 150},
      {3, 10, 520, 230, "", "", 1, 0},
      {3, 11, 290, 395, "", "", 1, 0},
      {4, 4, 40, 40, "classiche\\01", "", 0, 0},
      {4, 5, 380, 200, "", "", 1, -10},
      {5, 6, 200, 120, "dorate\\01", "", 0, 0},
      {6, 7, -40, 60, "", "fantasia\\1", 0, 0},
      {7, 8, 100, 100, "sagomate\\01", "", 0, 0},
  };
  int slot = 0, record = 0;
  for (const Vestita& v : vestite) {
    slot = v.record == record ? slot + 1 : 1;
    record = v.record;
    const QString nome = QStringLiteral("foto%1.jpg").arg(v.foto, 2, 10, QLatin1Char('0'));
    const QImage im = FotoSfumata(v.foto, v.verticale ? 2000 : 3000, v.verticale ? 3000 : 2000);
    ASSERT_TRUE(im.save(origine + QLatin1Char('/') + nome));
    const QString locale = QStringLiteral("foto%1_%2_%3.jpg")
                               .arg(v.foto, 2, 10, QLatin1Char('0'))
                               .arg(v.record)
                               .arg(slot);
    ASSERT_TRUE(im.scaledToWidth(700).save(Lavoro() + QLatin1Char('/') + locale));
    DatiFoto& d = a.Pagine[std::size_t(v.record)].Foto[std::size_t(slot)];
    d.NomeFotoOrigine = QLatin1Char('\\') + nome;
    d.NomeFotoLocale = QLatin1Char('\\') + locale;
    d.Orientamento = v.verticale ? QStringLiteral("V") : QStringLiteral("O");
    d.RapportoDim = v.verticale ? 2.0f / 3.0f : 1.5f;
    d.Larghezza = v.verticale ? v.lato * d.RapportoDim : v.lato;
    d.Altezza = v.verticale ? v.lato : v.lato / d.RapportoDim;
    d.PosX = static_cast<std::int16_t>(v.x);
    d.PosY = static_cast<std::int16_t>(v.y);
    d.Cornice = QString::fromUtf8(v.cornice);
    d.Maschera = QString::fromUtf8(v.maschera);
    d.Ombra = static_cast<std::uint8_t>(v.ombra);
    d.Rotazione = v.rotazione;
    d.Trasparenza = 255;
  }
  RiempiArraySfondiPersonali();
  for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(f.FinestraDiPagina());
  }
  // A text on album page 1, and the cover: a photo on the front cover and a title.
  const auto testo = [](const QString& file, const QString& t, int x, int y) {
    imaging::ImageCanvas c;
    c.LoadFromFileIEV(file);
    const int o = c.AddObject();
    c.SetObjectProperty(o, QStringLiteral("KIND"), QStringLiteral("11"));
    c.SetObjectProperty(o, QStringLiteral("TEXT"), t);
    c.SetObjectProperty(o, QStringLiteral("FONTNAME"), QStringLiteral("Arial"));
    c.SetObjectProperty(o, QStringLiteral("FONTHEIGHT"), QStringLiteral("24"));
    c.SetObjectProperty(o, QStringLiteral("PENCOLOR"), QStringLiteral("40,40,120"));
    c.SetObjectProperty(o, QStringLiteral("LEFT"), QString::number(x));
    c.SetObjectProperty(o, QStringLiteral("TOP"), QString::number(y));
    c.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("300"));
    c.SetObjectProperty(o, QStringLiteral("HEIGHT"), QStringLiteral("34"));
    ASSERT_TRUE(c.SaveToFileIEV(file));
  };
  testo(Lavoro() + QStringLiteral("/pagina 3.iev"), QStringLiteral("Estate 2024"), 300, 420);
  {
    const QImage im = FotoSfumata(20, 3000, 2000);
    ASSERT_TRUE(im.save(origine + QStringLiteral("/foto20.jpg")));
    ASSERT_TRUE(im.scaledToWidth(700).save(Lavoro() + QStringLiteral("/foto20_1_1.jpg")));
    DatiFoto& d = a.Pagine[1].Foto[1];
    d.NomeFotoOrigine = QStringLiteral("\\foto20.jpg");
    d.NomeFotoLocale = QStringLiteral("\\foto20_1_1.jpg");
    d.Orientamento = QStringLiteral("O");
    d.RapportoDim = 1.5f;
    d.Trasparenza = 255;
    d.Cornice = QStringLiteral("passepartout\\01");
    imaging::ImageCanvas c;
    c.SetCurrentImage(QImage(644, 226, QImage::Format_RGB32));
    const int k = c.LayersAdd();
    c.SetCurrentImage(im.scaledToWidth(700));
    c.LayersSetPosX(k, 400);
    c.LayersSetPosY(k, 40);
    c.LayersSetWidth(k, 200);
    c.LayersSetHeight(k, 133);
    c.LayersSetName(k, StringaDatiLivelloDaSlot(d));
    ASSERT_TRUE(c.LayersSaveToFile(Lavoro() + QStringLiteral("/pagina 1.lyr")));
    testo(Lavoro() + QStringLiteral("/pagina 1.iev"), QStringLiteral("Il nostro album"), 360, 185);
  }
  a.PaginaCorrente = 3;
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  f.Pict_pann_chiuso->SetVisible(false);
  f.Pict_pann_aperto->SetVisible(true);
  ComandiEdizione laboratorio;
  laboratorio.EdizioneClienti = false;
  laboratorio.StampaAbilitata = true;
  f.controlloButtonStampa(laboratorio);
  // Where the page and the print button stand on the screen and where the prints land, for
  // whoever looks and clicks.
  QApplication::processEvents();
  const imaging::ImageCanvasWidget& tela = *f.ImageEnX1;
  const QPoint alto = tela.mapToGlobal(tela.CanvasToView(QPointF(0, 0)).toPoint());
  const QPoint basso = tela.mapToGlobal(
      tela.CanvasToView(QPointF(tela.LayersGetWidth(0), tela.LayersGetHeight(0))).toPoint());
  const QPoint pulsante = f.PictStampa->mapToGlobal(f.PictStampa->rect().center());
  std::printf("pagina sullo schermo: %d,%d %dx%d\npulsante di stampa: %d,%d\nstampe: %s\n",
              alto.x(), alto.y(), basso.x() - alto.x(), basso.y() - alto.y(), pulsante.x(),
              pulsante.y(), qPrintable(CartellaStampeAlbum()));
  std::fflush(stdout);

  const QString fine = qEnvironmentVariable("Q4_GUIDA_FINE", QStringLiteral("/tmp/q4-guida-fine"));
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(fine) && t.elapsed() < 40 * 60 * 1000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace
}  // namespace q4::prova
