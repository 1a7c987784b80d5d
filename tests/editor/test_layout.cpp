// The layout of the main window at its design size and maximised, for every format and printer
// type, and the chrome of a window without a system frame.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/GeometriaFormato.h"
#include "editing/pages/GruppoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

int Px(double v) { return static_cast<int>(std::lround(v)); }

class Layout : public ProvaFinestra {
 protected:
  // The page geometry of the album's format and printer, as a new or opened album sets it.
  void Geometria(FormAlbum_libero& f) {
    FinestraFormatoPagina fp;
    fp.LarghezzaInterna = static_cast<float>(FormAlbum_libero::LarghezzaProgetto);
    fp.AltezzaInternaNavigatore = static_cast<float>(f.PictNavigatoreBasso->ScaleHeight());
    fp.AltezzaNavigatore = static_cast<float>(f.PictNavigatoreBasso->Height());
    ImpostaFormatoPagina(fp);
  }
};

TEST_F(Layout, DimensioniDiProgetto) {
  FormAlbum_libero& f = Carica();
  editor().SoloRiposiziona = Vero;
  f.Pict_windows_Click();
  EXPECT_EQ(editor().SoloRiposiziona, Falso);
  EXPECT_EQ(f.State(), ui::WindowState::Normal);
  EXPECT_EQ(f.Pict_pulsanti_alto->pos(), QPoint(871, 0));
  EXPECT_EQ(f.PictStrumenti->pos(), QPoint(871, 178));
  EXPECT_EQ(f.PictStrumentiFine->pos(), QPoint(871, 580));
  EXPECT_EQ(f.PictNavigatoreBasso->pos(), QPoint(0, 590));
  EXPECT_EQ(f.PictNavigatoreBassoFine->Left(), 1120);
  EXPECT_EQ(f.ImageEnMultiX1->Width(), 1005);
  for (int k = 2; k <= 6; ++k) EXPECT_EQ(f.ImageEnMultiX[static_cast<size_t>(k)]->Width(), 1035);
  EXPECT_EQ(f.PictCancella_Foto->pos(), QPoint(1100, 10));
  EXPECT_EQ(f.PictCaricaFoto->Top(), 370);
  EXPECT_EQ(f.Pict_pann_testo->Top(), 300);
  EXPECT_EQ(f.Pict_rotazione->Top(), 270);
  EXPECT_EQ(f.PictCopertina->Top(), 340);
  EXPECT_EQ(f.Picture5->pos(), QPoint(360, 268));
  EXPECT_EQ(f.Pict_pann_chiuso->Left(), 1130 - 261);
  EXPECT_EQ(f.PictAlaFarfalla->Left(), 1130 - 261 - 58);
  EXPECT_EQ(f.Lab_spostaFinestra->Width(), 1130);
  // The album title ends where the clock ends.
  EXPECT_EQ(f.Label1->Left() + f.Label1->Width(), f.LabDataOra->Left() + f.LabDataOra->Width());
}

struct CasoFormato {
  const char* formato;
  bool laser;
};

class LayoutFormato : public Layout, public ::testing::WithParamInterface<CasoFormato> {};

TEST_P(LayoutFormato, TelaECorniceDellaPaginaNeiDueStati) {
  const CasoFormato& c = GetParam();
  FormAlbum_libero& f = Avvia();  // maximised by the first activation
  f.Pict_windows_Click();         // back to the design size
  ASSERT_EQ(f.State(), ui::WindowState::Normal);
  AlbumInMemoria(16);
  album().FormatoAlbum = QString::fromLatin1(c.formato);
  album().TipoStampante = ComeFlag(c.laser);
  Geometria(f);
  const StatoFondazione& g = fondazione();
  const bool vert = QLatin1String(c.formato) == QLatin1String("vert");

  for (bool massimizzata : {false, true}) {
    SCOPED_TRACE(massimizzata ? "massimizzata" : "dimensioni di progetto");
    if (massimizzata) {
      f.Pict_windows_Click();
      ASSERT_EQ(f.State(), ui::WindowState::Maximized);
    } else {
      f.dimensioniOriginali();
      editor().SoloRiposiziona = Vero;
      f.Pict_windows_Click();
    }
    const float Z = editor().ZoomPagina;
    if (!massimizzata) {
      EXPECT_EQ(Z, 1.0f);
    } else {
      EXPECT_FLOAT_EQ(Z, f.ScaleHeight() / 743.0f);
    }
    EXPECT_EQ(f.ImageEnX1->Width(), Px(g.PaginaLarghezza * Z));
    EXPECT_EQ(f.ImageEnX1->Height(), Px(g.PaginaAltezza * Z));
    EXPECT_EQ(f.ImageEnX1->Top(), Px(g.PaginaAlto * Z));
    EXPECT_EQ(f.PictPagina->Width(), Px(g.CornicePaginaLarghezza * Z));
    EXPECT_EQ(f.PictPagina->Height(), Px(g.CornicePaginaAltezza * Z));
    EXPECT_EQ(f.PictPagina->Top(), Px(g.CornicePaginaAlto * Z));
    EXPECT_EQ(f.ImageEnXPagina->geometry(),
              QRect(Px(g.FondinoSinistra * Z), Px(g.FondinoAlto * Z), Px(g.FondinoLarghezza * Z),
                    Px(g.FondinoAltezza * Z)));
    // The frame centred in the room the tool column (and a vertical navigator) leaves.
    double sinistra =
        (f.ScaleWidth() - f.PictPagina->Width()) / 2.0 - f.PictStrumenti->Width() / 2.0;
    if (vert) sinistra += f.PictNavigatoreBasso->Width() / 2.0;
    if (!massimizzata) sinistra -= 6;
    EXPECT_EQ(f.PictPagina->Left(), Px(sinistra));

    // The canvas towards the right on an odd record, towards the left on an even one; both at
    // their design-size place times the zoom, as the frame picture under them.
    const float S = g.PaginaSinistra * Z;
    album().PaginaCorrente = 5;
    f.adattaPagina();
    EXPECT_EQ(f.ImageEnX1->Left(), Px(S));
    album().PaginaCorrente = 6;
    f.adattaPagina();
    const auto pari =
        SinistraTelaPaginaPari(c.laser, album().FormatoAlbum, false, g.PaginaSinistra);
    ASSERT_TRUE(pari.has_value());
    EXPECT_EQ(f.ImageEnX1->Left(), Px(*pari * Z));
    // The edge guides fitted to the canvas of the even page.
    EXPECT_EQ(f.PictLineetta_Oz[0]->Left(), f.PictPagina->Left() + 5);
    EXPECT_EQ(f.PictLineetta_Oz[1]->Width(), f.ImageEnX1->Width());
    EXPECT_EQ(f.PictLineetta_Vt[0]->Top(), f.PictPagina->Top() + 5);
    EXPECT_EQ(f.PictLineetta_Vt[1]->Height(), f.ImageEnX1->Height());
    // The covers keep the canvas where it is.
    const int prima = f.ImageEnX1->Left();
    album().PaginaCorrente = 1;
    f.adattaPagina();
    EXPECT_EQ(f.ImageEnX1->Left(), prima);
    EXPECT_FALSE(f.LabNomeFoto->Visible());

    // The navigator band: along the bottom, or at the left for a vertical album.
    if (vert) {
      EXPECT_EQ(f.PictNavigatoreBasso->pos(), QPoint(0, 85));
      EXPECT_EQ(f.PictStrumentiFine->Top(), f.ScaleHeight() - 8);
    } else {
      EXPECT_EQ(f.PictNavigatoreBasso->Top(), f.ScaleHeight() - f.PictNavigatoreBasso->Height());
      EXPECT_EQ(f.PictStrumentiFine->Top(), f.ScaleHeight() - f.PictNavigatoreBasso->Height() - 10);
    }
  }
}

// The strip's delete button shows its picture for the format whole: lying along the strip's end
// in a horizontal album, under the strip of a vertical one, inside the band and clear of the
// strip, at the design size and maximised.
TEST_P(LayoutFormato, IlPulsanteCancellaFotoSiLeggeIntero) {
  const CasoFormato& c = GetParam();
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16);
  album().FormatoAlbum = QString::fromLatin1(c.formato);
  album().TipoStampante = ComeFlag(c.laser);
  f.PosizionaNavigatore();
  Geometria(f);
  const bool vert = QLatin1String(c.formato) == QLatin1String("vert");
  for (int giro = 0; giro < 2; ++giro) {
    f.Pict_windows_Click();
    SCOPED_TRACE(f.State() == ui::WindowState::Maximized ? "massimizzata" : "di progetto");
    f.PictCancella_Foto->SetVisible(true);
    const QRect cancella = f.PictCancella_Foto->geometry();
    ASSERT_FALSE(f.PictCancella_Foto->Picture().isNull());
    EXPECT_EQ(cancella.size(), f.PictCancella_Foto->Picture().size());
    EXPECT_EQ(cancella.width() > cancella.height(), vert);
    EXPECT_FALSE(cancella.intersects(f.ImageEnMultiX1->geometry()));
    const QRect inFinestra = cancella.translated(f.PictNavigatoreBasso->pos());
    EXPECT_TRUE(f.rect().contains(inFinestra)) << inFinestra.x() << "," << inFinestra.y() << " "
                                               << inFinestra.width() << "x" << inFinestra.height();
    // What shows on screen is the picture itself.
    const QImage vista =
        f.PictCancella_Foto->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(vista,
              f.PictCancella_Foto->Picture().toImage().convertToFormat(QImage::Format_RGB32));
  }
}

// On a 1366 x 768 screen the frame picture, at the window's zoom, falls short of its box by a
// fraction of a pixel: the frame's edges still show no light line.
TEST_P(LayoutFormato, LaCorniceNonHaUnaLineaChiaraAiBordi) {
  const CasoFormato& c = GetParam();
  FormAlbum_libero& f = Avvia();
  ASSERT_EQ(f.State(), ui::WindowState::Maximized);
  AlbumInMemoria(16, 3);
  album().FormatoAlbum = QString::fromLatin1(c.formato);
  album().TipoStampante = ComeFlag(c.laser);
  Geometria(f);
  editor().ZoomPaginaEsteso = 768.0f / 743.0f;
  f.PosizionaPagina();
  f.ImageEnXPagina->LoadFromFile(PercorsoImmagineFissa(3));
  const QImage vista = f.ImageEnXPagina->grab().toImage();
  const auto chiaro = [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) > 200; };
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FALSE(chiaro(vista.pixel(vista.width() - 1, k * vista.height() / 4))) << k;
    EXPECT_FALSE(chiaro(vista.pixel(k * vista.width() / 4, vista.height() - 1))) << k;
  }
}

bool Carta(QRgb p) { return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235; }
bool Diversi(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
             std::abs(qBlue(a) - qBlue(b)) >
         40;
}

// The frame picture's paper lies under the page canvas and nowhere else: just inside each edge
// of the canvas the picture shows paper, just outside it the book's edge, the fold or the desk.
// Both pages of the spread, at the design size and maximised on a 768 and a 1080 pixel screen.
// Covers and inside covers show their picture alone: the closed book lies where the open one
// does, and no frame edge is paper.
TEST_P(LayoutFormato, LaCartaDelFondinoStaSottoLaTela) {
  const CasoFormato& c = GetParam();
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  album().FormatoAlbum = QString::fromLatin1(c.formato);
  album().TipoStampante = ComeFlag(c.laser);
  Geometria(f);
  const int ultimo = album().NumeroPagine;

  struct Stato {
    bool massimizzata;
    float zoom;
  };
  for (const Stato s :
       {Stato{false, 1.0f}, Stato{true, 768.0f / 743.0f}, Stato{true, 1080.0f / 743.0f}}) {
    if ((f.State() == ui::WindowState::Maximized) != s.massimizzata) f.Pict_windows_Click();
    ASSERT_EQ(f.State() == ui::WindowState::Maximized, s.massimizzata);
    editor().ZoomPagina = editor().ZoomPaginaEsteso = s.zoom;
    f.PosizionaPagina(s.zoom);
    QRect pagine[2];  // the canvas of an odd and of an even record
    for (int p : {3, 4, 5, 6}) {
      SCOPED_TRACE(testing::Message() << "zoom " << s.zoom << ", record " << p);
      album().PaginaCorrente = p;
      f.ImageEnXPagina->LoadFromFile(PercorsoImmagineFissa(p));
      f.adattaPagina();
      ASSERT_EQ(f.ImageEnXPagina->pos(), QPoint(0, 0));
      const QImage vista = f.ImageEnXPagina->grab().toImage();
      const QRect cornice = f.PictPagina->rect() & vista.rect();
      const QRect tela = f.ImageEnX1->geometry();
      pagine[p % 2] = tela;
      // The zoom puts an edge between two screen pixels and, scaling the picture smoothly,
      // softens it over one more: the probes stand two pixels in and two out, three when
      // zoomed.
      const int d = s.zoom == 1.0f ? 2 : 3;
      const auto prova = [&](QPoint dentro, QPoint fuori, const char* lato) {
        EXPECT_TRUE(Carta(vista.pixel(dentro)))
            << lato << " inside at " << dentro.x() << "," << dentro.y();
        if (cornice.contains(fuori)) {
          EXPECT_FALSE(Carta(vista.pixel(fuori)))
              << lato << " outside at " << fuori.x() << "," << fuori.y();
        }
      };
      for (int k = 1; k <= 3; ++k) {
        const int x = tela.left() + k * tela.width() / 4;
        const int y = tela.top() + k * tela.height() / 4;
        prova({std::max(tela.left() + d, 0), y}, {tela.left() - d, y}, "left");
        prova({tela.right() - d, y}, {tela.right() + d, y}, "right");
        prova({x, tela.top() + d}, {x, tela.top() - d}, "top");
        prova({x, tela.bottom() - d}, {x, tela.bottom() + d}, "bottom");
      }
      // The frame's edges, where the canvas leaves them to view, are never paper.
      for (int k = 1; k <= 3; ++k) {
        const int x = k * cornice.width() / 4;
        const int y = k * cornice.height() / 4;
        for (QPoint q : {QPoint(0, y), QPoint(cornice.right(), y), QPoint(x, 0),
                         QPoint(x, cornice.bottom())}) {
          if (!tela.contains(q)) {
            EXPECT_FALSE(Carta(vista.pixel(q))) << "frame edge at " << q.x() << "," << q.y();
          }
        }
      }
    }
    // The front cover where the odd page lies, the back cover where the even one does: at the
    // page's edges the cover, not the desk that the binding side shows in the same row.
    for (int p : {1, ultimo}) {
      SCOPED_TRACE(testing::Message() << "zoom " << s.zoom << ", cover " << p);
      f.ImageEnXPagina->LoadFromFile(PercorsoImmagineFissa(p));
      const QImage vista = f.ImageEnXPagina->grab().toImage();
      const QRect cornice = f.PictPagina->rect() & vista.rect();
      const QRect pagina = pagine[p % 2];
      const int scrivania = p % 2 != 0 ? 1 : cornice.right() - 2;
      for (int k = 1; k <= 3; ++k) {
        const int x = pagina.left() + k * pagina.width() / 4;
        const int y = pagina.top() + k * pagina.height() / 4;
        for (QPoint q : {QPoint(std::max(pagina.left(), 0), y), QPoint(pagina.right(), y),
                         QPoint(x, pagina.top()), QPoint(x, pagina.bottom())}) {
          const QRgb desk = vista.pixel(scrivania, q.y());
          EXPECT_TRUE(!Carta(vista.pixel(q)) && Diversi(vista.pixel(q), desk))
              << q.x() << "," << q.y() << ": " << std::hex << vista.pixel(q) << ", desk " << desk;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Casi, LayoutFormato,
                         ::testing::Values(CasoFormato{"orizz", true}, CasoFormato{"orizz", false},
                                           CasoFormato{"vert", true}, CasoFormato{"vert", false},
                                           CasoFormato{"quad", true}, CasoFormato{"quad", false}),
                         [](const auto& i) {
                           return std::string(i.param.formato) + (i.param.laser ? "Laser" : "Foto");
                         });

TEST(SinistraTela, PaginaPariPerStampanteFormatoEStato) {
  // Laser, "orizz", PaginaSinistra 36: 4 at design size, 36 Z - 47 maximised.
  EXPECT_FLOAT_EQ(*SinistraTelaPaginaPari(true, QStringLiteral("orizz"), false, 36), 4);
  EXPECT_FLOAT_EQ(*SinistraTelaPaginaPari(true, QStringLiteral("orizz"), true, 36 * 1.2f),
                  36 * 1.2f - 47);
  EXPECT_FLOAT_EQ(*SinistraTelaPaginaPari(false, QStringLiteral("quad"), false, 50), 50 - 28 - 12);
  EXPECT_FLOAT_EQ(*SinistraTelaPaginaPari(false, QStringLiteral("vert"), true, 50), 50 - 28 - 9);
  EXPECT_FALSE(SinistraTelaPaginaPari(true, QStringLiteral("provini"), false, 50).has_value());
}

TEST_F(Layout, DueClicFannoTornareComePrimaEIlPannelloDellaStoriaRientra) {
  FormAlbum_libero& f = Avvia();
  ASSERT_EQ(f.State(), ui::WindowState::Maximized);
  const float zoom = editor().ZoomPagina;
  f.Pict_Storia->SetLeft(f.ScaleWidth() - 100);  // inside the maximised window
  f.Pict_windows_Click();
  EXPECT_EQ(f.State(), ui::WindowState::Normal);
  EXPECT_EQ(f.size(), QSize(1130, 743));
  EXPECT_EQ(editor().ZoomPagina, 1.0f);
  // It lay beyond the right edge of the restored window: it comes back inside.
  if (f.ScaleWidth() - 100 > 1130) {
    EXPECT_EQ(f.Pict_Storia->Left(), 1130 - 159 - 50);
  }
  f.Pict_windows_Click();
  EXPECT_EQ(f.State(), ui::WindowState::Maximized);
  EXPECT_EQ(editor().ZoomPagina, zoom);
}

// Maximised, the page is shown at the zoom of its box: a photo stands where the guide lines
// count it, at its canvas position times ZoomPagina.
TEST_F(Layout, MassimizzataLaPaginaSiVedeIngrandita) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 5);
  f.Oggettivisibili_SI_NO(Vero);
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  QImage fondo(692, 490, QImage::Format_RGB32);
  fondo.fill(Qt::white);
  tela.LayersCurrent(0);
  tela.SetCurrentImage(fondo);
  tela.LayersAdd();
  QImage foto(40, 30, QImage::Format_RGB32);
  foto.fill(Qt::red);
  tela.SetCurrentImage(foto);
  tela.LayersSetPosX(1, 100);
  tela.LayersSetPosY(1, 100);
  tela.LayersCurrent(-1);  // no grips over the photo
  auto rosso = [&](double x, double y) {
    const QImage vista = f.ImageEnX1->grab().toImage();
    const QColor c = vista.pixelColor(static_cast<int>(x), static_cast<int>(y));
    return c.red() > 200 && c.green() < 60;
  };
  ASSERT_EQ(f.State(), ui::WindowState::Maximized);
  const double Z = editor().ZoomPagina;
  ASSERT_GT(Z, 1.05);  // the test screen is taller than the design size
  // The photo spans 100 to 140 and 100 to 130 of the canvas, times the zoom on screen.
  EXPECT_TRUE(rosso(137 * Z, 127 * Z));
  EXPECT_TRUE(rosso(103 * Z, 103 * Z));
  EXPECT_FALSE(rosso(97 * Z, 110 * Z));
  f.Pict_windows_Click();
  ASSERT_EQ(f.State(), ui::WindowState::Normal);
  EXPECT_TRUE(rosso(137, 127));
  EXPECT_FALSE(rosso(137 * Z + 3, 127));
}

TEST_F(Layout, TrascinareIlTitolo) {
  FormAlbum_libero& f = Avvia();
  f.Pict_windows_Click();  // design size: the window can be dragged
  const QPoint prima = f.pos();
  QTest::mousePress(f.Lab_spostaFinestra, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
  auto sposta = [&](Qt::MouseButtons tenuti, QPoint dove) {
    QMouseEvent e(QEvent::MouseMove, dove, f.Lab_spostaFinestra->mapToGlobal(dove), Qt::NoButton,
                  tenuti, Qt::NoModifier);
    QCoreApplication::sendEvent(f.Lab_spostaFinestra, &e);
  };
  sposta(Qt::LeftButton, QPoint(340, 50));
  EXPECT_EQ(f.pos(), prima + QPoint(40, 30));
  EXPECT_EQ(f.Lab_spostaFinestra->Pointer(), ui::MousePointer::SizeAll);
  // The right button, or both, do not drag.
  const QPoint dopo = f.pos();
  sposta(Qt::RightButton, QPoint(360, 70));
  sposta(Qt::LeftButton | Qt::RightButton, QPoint(380, 90));
  EXPECT_EQ(f.pos(), dopo);

  // Maximised: the default pointer and no move.
  QTest::mouseDClick(f.Label1, Qt::LeftButton);
  ASSERT_EQ(f.State(), ui::WindowState::Maximized);
  const QPoint massimo = f.pos();
  QTest::mousePress(f.LabDataOra, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QMouseEvent e(QEvent::MouseMove, QPointF(60, 40), f.LabDataOra->mapToGlobal(QPointF(60, 40)),
                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(f.LabDataOra, &e);
  EXPECT_EQ(f.pos(), massimo);
  EXPECT_EQ(f.LabDataOra->Pointer(), ui::MousePointer::Default);
}

TEST_F(Layout, DoppioClicEMinimizzare) {
  FormAlbum_libero& f = Avvia();
  for (QWidget* w : std::initializer_list<QWidget*>{f.Lab_spostaFinestra, f.Label1, f.LabDataOra,
                                                    f.Pict_pulsanti_alto, f.PictAlaFarfalla}) {
    const ui::WindowState prima = f.State();
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_NE(f.State(), prima) << w->objectName().toStdString();
  }
  if (f.State() == ui::WindowState::Maximized) f.Pict_windows_Click();
  ASSERT_EQ(f.State(), ui::WindowState::Normal);
  QTest::mouseClick(f.PictRiduci, Qt::LeftButton);
  ui::DoEvents();
  EXPECT_EQ(f.State(), ui::WindowState::Minimized);
  EXPECT_EQ(f.Caption(), QStringLiteral("QUARNELO4"));
  f.SetWindowState(ui::WindowState::Normal);
  ui::DoEvents();
  EXPECT_EQ(f.Caption(), QString());

  // While maximised the minimise button cannot be clicked.
  f.Pict_windows_Click();
  QTest::mouseClick(f.PictRiduci, Qt::LeftButton);
  ui::DoEvents();
  EXPECT_EQ(f.State(), ui::WindowState::Maximized);
}

TEST_F(Layout, UnaPressioneSulFondoChiudeLaListaEdElencoENonSposta) {
  FormAlbum_libero& f = Avvia();
  f.Pict_windows_Click();
  f.ListaScelte->SetVisible(true);
  const QPoint prima = f.pos();
  QTest::mousePress(&f, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  EXPECT_FALSE(f.ListaScelte->Visible());
  QMouseEvent e(QEvent::MouseMove, QPointF(450, 350), f.mapToGlobal(QPointF(450, 350)),
                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &e);
  EXPECT_EQ(f.pos(), prima);
}

}  // namespace
}  // namespace q4::prova
