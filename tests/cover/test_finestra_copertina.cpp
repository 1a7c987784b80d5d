// The cover editor as the user meets it: its opening, its two layouts and the spine marker, the
// builds from the cover's files or record, the mouse and keys on the canvas, OK and Annulla.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "album/CopertinaTemp.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/GeometriaFormato.h"
#include "album/StringaDatiLivello.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "print/LogicaStampa.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/cover/ProvaCopertina.h"
#include "tests/support/LimiteFile.h"
#include "texts/StatoTesti.h"

namespace q4::prova {
namespace {

class FinestraCopertina : public ProvaCopertina {};

int LivelliFoto(const FormCopertina& c) { return c.ImageEnX1->LayersCount() - 1; }

QString UltimoPasso(const FormCopertina& c) {
  return c.List2->ListCount() ? c.List2->List(c.List2->ListCount() - 1) : QString();
}

QStringList Voci(const FormCopertina& c) {
  QStringList v;
  for (int i = 0; i < c.List2->ListCount(); ++i) v << c.List2->List(i);
  return v;
}

// ---- opening ------------------------------------------------------------------------------------

TEST_F(FinestraCopertina, DorsoEModelloPerFormatoEStampante) {
  const struct {
    const char* formato;
    bool laser;
    int pagine;
    float parentesi;
    int modello;  // the template's width: its design width plus the spine, to the even pixel
  } casi[] = {
      {"orizz", true, 24, 51.964f, 673},   // 668 + 4.74
      {"orizz", false, 24, 80.308f, 675},  // 668 + 80.308 x 640 / 7205 = 675.13
      {"vert", true, 24, 51.964f, 533},    // 528 + 5.24
      {"quad", true, 25, 53.145f, 673},    // 668 + 4.85
      {"orizz", true, 0, 23.62f, 670},     // 668 + 2.15
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(testing::Message() << k.formato << (k.laser ? " laser " : " foto ") << k.pagine);
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina(k.formato, k.laser, k.pagine));
    FormCopertina& c = ApriCopertina();
    const StatoFondazione& f = fondazione();
    EXPECT_NEAR(statoCopertina().LarghezzaDorso, f.RapportoCopertina * k.parentesi, 1e-3);
    EXPECT_EQ(c.ImageEnXPagina->ImageWidth(), k.modello);
    EXPECT_EQ(
        c.ImageEnX1->ImageWidth(),
        static_cast<int>(std::nearbyint(f.CopertinaLarghezza + statoCopertina().LarghezzaDorso)));
    EXPECT_EQ(album().PaginaCorrente, 1);
    c.Unload();
    resetForms();
    resetStatoCopertina();
  }
}

// The icon-only tools say what they do as soon as the window is made, and still once it is
// open; the opacity panels show their design (the background panel's heading, "100%" beside
// both bars at 10) until a photo or the background is chosen.
TEST_F(FinestraCopertina, ITestiDiStrumentiEPannelli) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina("orizz", true, 24));
  FormCopertina& c = forms().FormCopertina();
  PannelliOpacitaDiProgetto({c.LabPerCento, c.LabPerCento_sfondo}, {c.HScroll1, c.HScroll2});
  const std::pair<QWidget*, const char*> attesi[] = {
      {c.Pict_p_storia, "visualizza i passi della storia delle operazione"},
      {c.Pict_chiudiStoria, "chiude la lista della storia"},
      {c.Pict_BloccaFoto, "blocca/sblocca la foto selezionata"},
      {c.Pict_cancellaFoto, "cancella la foto selezionata"},
      {c.Pict_ripristina, "ripristina la foto originale e toglie tutti gli effetti"},
      {c.Pict_ritaglio, "ritaglia la  foto selezionate"},
      {c.Pict_modificaFoto, "modifica la foto selezionata"},
      {c.Pict_occhiRossi, "toglie gli occhi rossi alla foto selezionata"},
      {c.Pict_ruota,
       "ruota la  foto selezionate (spostarsi col mouse sugli angoli della foto e ruotare)"},
      {c.Pict_ruota_off,
       "ruota la  foto selezionate (spostarsi col mouse sugli angoli della foto e ruotare)"},
      {c.PictCaricaFoto, "importa le foto da una o più cartelle a scelta"},
      {c.Pict_allineaSU, "allinea in alto "},
      {c.Pict_allineaGiu, "allinea in basso"},
      {c.Pict_allineaSX, "allinea a sinistra"},
      {c.Pict_allineaDX, "allinea a destra"},
      {c.Pict_PortaSu, "porta avanti la foto selezionata"},
      {c.Pict_PortaGiu, "porta dietro la foto selezionata"},
      {c.Pict_ingrandisce, "ingrandisce la foto selezionata"},
      {c.Pict_riduce, "riduce la foto selezionata"},
      {c.PictCancellaEffetto, "rimuove la maschera o la cornice alla foto selezionata"},
  };
  const auto controlla = [&] {
    for (const auto& [w, testo] : attesi)
      EXPECT_EQ(w->toolTip(), QString::fromUtf8(testo)) << w->objectName().toStdString();
  };
  controlla();
  ApriCopertina();
  controlla();

  // The heading of the background options, shown with the panel when the background is
  // clicked, clear of the bar and its caption.
  Clic(c, QPoint(300, 200));
  ASSERT_TRUE(c.Pict_trasparenza_sfondo->isVisibleTo(&c));
  EXPECT_EQ(c.Label1->Caption(), QStringLiteral("opzioni per lo sfondo"));
  EXPECT_TRUE(c.Label1->isVisibleTo(c.Pict_trasparenza_sfondo));
  EXPECT_TRUE(c.Label1->font().italic());
  for (QWidget* w : std::initializer_list<QWidget*>{c.HScroll2, c.LabPerCento_sfondo})
    EXPECT_FALSE(c.Label1->geometry().intersects(w->geometry())) << w->objectName().toStdString();
}

// In every format, for either printer and in both layouts, the cover canvas lies inside the
// template of the whole printed cover and over the cloth board the template draws for it: no
// desk and no window shows under any of its edges.
TEST_F(FinestraCopertina, LaTelaStaDentroIlModelloSopraLaTavola) {
  // The cloth is blue; the desk is a warm grey and the window's ground a lighter blue-grey.
  const auto tavola = [](const QImage& im, int x, int y) {
    if (!im.rect().contains(x, y)) return false;
    const QColor p = im.pixelColor(x, y);
    return p.blue() - p.red() > 20 && p.red() < 70;
  };
  const struct {
    const char* formato;
    bool laser;
  } casi[] = {{"orizz", true}, {"orizz", false}, {"vert", true}, {"vert", false}, {"quad", true}};
  for (const auto& k : casi) {
    SCOPED_TRACE(testing::Message() << k.formato << (k.laser ? " laser" : " fotografica"));
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina(k.formato, k.laser, 24));
    FormCopertina& c = ApriCopertina();
    for (const char* disposizione : {"massimizzata", "normale"}) {
      SCOPED_TRACE(disposizione);
      const QRect modello = c.ImageEnXPagina->geometry();
      const QRect tela = c.ImageEnX1->geometry();
      EXPECT_TRUE(modello.contains(tela))
          << "canvas " << tela.top() << ".." << tela.bottom() << " in the template "
          << modello.top() << ".." << modello.bottom();
      const QImage sotto = c.ImageEnXPagina->grab().toImage();
      const QRect t = tela.translated(-modello.topLeft());
      std::vector<QPoint> scoperti;
      for (int x = t.left(); x <= t.right(); x += 5)
        for (int y : {t.top(), t.bottom()})
          if (!tavola(sotto, x, y)) scoperti.emplace_back(x, y);
      for (int y = t.top(); y <= t.bottom(); y += 5)
        for (int x : {t.left(), t.right()})
          if (!tavola(sotto, x, y)) scoperti.emplace_back(x, y);
      EXPECT_TRUE(scoperti.empty())
          << scoperti.size() << " edge points off the board, the first at " << scoperti.front().x()
          << ", " << scoperti.front().y();
      c.Pict_windows_Click();
    }
    c.Unload();
    resetForms();
    resetStatoCopertina();
  }
}

// Above the cover the template shows the desk, then the cloth board the cover canvas lies on,
// in every format and printer: in the picture "Copertina doppia.jpg" as the generator wrote it,
// and in both layouts of the window, where the canvas stands where its own rule puts it, 6 % of
// the template's height above the template's middle (the square format 6 pixels lower).
TEST_F(FinestraCopertina, SopraLaCopertinaLaScrivaniaPoiLaTavola) {
  const auto tavola = [](const QImage& im, int x, int y) {
    const QColor p = im.pixelColor(x, y);
    return p.blue() - p.red() > 20 && p.red() < 70;
  };
  // The rows of desk at the top of column x: the board begins below them.
  const auto scrivania = [&](const QImage& im, int x) {
    int y = 0;
    while (y < im.height() && !tavola(im, x, y)) ++y;
    return y;
  };
  const struct {
    const char* formato;
    bool laser;
  } casi[] = {{"orizz", true}, {"orizz", false}, {"vert", true}, {"vert", false}, {"quad", true}};
  for (const auto& k : casi) {
    SCOPED_TRACE(testing::Message() << k.formato << (k.laser ? " laser" : " fotografica"));
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina(k.formato, k.laser, 24));
    FormCopertina& c = ApriCopertina();
    const QImage file(PercorsoProgrammaLettura(fondazione().PercorsoFondini +
                                               QStringLiteral("Copertina doppia.jpg")));
    ASSERT_FALSE(file.isNull());
    for (int x : {file.width() / 4, file.width() * 3 / 4}) EXPECT_GE(scrivania(file, x), 2) << x;

    for (const char* disposizione : {"massimizzata", "normale"}) {
      SCOPED_TRACE(disposizione);
      const QRect modello = c.ImageEnXPagina->geometry();
      const QRect tela = c.ImageEnX1->geometry();
      const double scarto = (std::string(k.formato) == "quad" ? 6 : 0) +
                            (modello.height() - tela.height()) / 2.0 - modello.height() * 0.06;
      EXPECT_NEAR(tela.top() - modello.top(), scarto, 1.5);
      EXPECT_NEAR(tela.center().x(), modello.center().x(), 1.5);
      const QImage sotto = c.ImageEnXPagina->grab().toImage();
      const QRect t = tela.translated(-modello.topLeft());
      for (int x : {t.left() + t.width() / 4, t.left() + t.width() * 3 / 4}) {
        const int y = scrivania(sotto, x);
        EXPECT_GE(y, 2) << "column " << x;
        EXPECT_LT(y, t.top()) << "column " << x;
      }
      c.Pict_windows_Click();
    }
    c.Unload();
    resetForms();
    resetStatoCopertina();
  }
}

TEST_F(FinestraCopertina, SiApreMassimizzataEIlComandoDimensioneTornaAZoom1) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina("orizz", true, 24));
  statoPagine().PagineAccoppiate = Falso;
  statoPagine().PaginaFinale = Vero;
  FormCopertina& c = ApriCopertina();
  EXPECT_EQ(c.State(), ui::WindowState::Maximized);
  const float atteso =
      static_cast<float>(c.ScaleWidth()) / FormCopertina::LarghezzaProgetto + 0.22f;
  EXPECT_FLOAT_EQ(statoCopertina().ZoomCopertina, atteso);
  EXPECT_NEAR(c.ImageEnX1->Zoom(), 100 * atteso, 1e-3);
  // Opening the cover editor changes no page or print option.
  EXPECT_EQ(statoPagine().PagineAccoppiate, Falso);
  EXPECT_EQ(statoPagine().PaginaFinale, Vero);
  // The marker on the spine, in the canvas's middle.
  EXPECT_TRUE(c.Shape3->isVisibleTo(&c));
  EXPECT_NEAR(c.Shape3->geometry().center().x(), c.ImageEnX1->width() / 2.0, 1.5);

  c.Pict_windows_Click();
  EXPECT_EQ(c.State(), ui::WindowState::Normal);
  EXPECT_FLOAT_EQ(statoCopertina().ZoomCopertina, 1);
  const float d = statoCopertina().LarghezzaDorso;
  EXPECT_EQ(c.ImageEnX1->Width(), static_cast<int>(std::lround(640 + d)));
  EXPECT_EQ(c.ImageEnXPagina->Width(), static_cast<int>(std::lround(668 + d)));
  c.Pict_windows_Click();
  EXPECT_FLOAT_EQ(statoCopertina().ZoomCopertina, atteso);

  // Ctrl+Space hides and shows the marker; with Shift too it does nothing.
  Tasto(c, ui::vk::Space, ui::CtrlMask);
  EXPECT_FALSE(c.Shape3->isVisibleTo(&c));
  Tasto(c, ui::vk::Space, ui::CtrlMask | ui::ShiftMask);
  EXPECT_FALSE(c.Shape3->isVisibleTo(&c));
  Tasto(c, ui::vk::Space, ui::CtrlMask);
  EXPECT_TRUE(c.Shape3->isVisibleTo(&c));
}

// The maximised cover is shown at its zoom (about 1.56 on a 1366 x 768 screen, where this test
// runs too): a photo's sharp diagonal edge is drawn with the tones between its two colours, as
// the print has it, not in steps of whole enlarged pixels.
TEST_F(FinestraCopertina, IngranditaLaCopertinaMostraLeFotoSenzaScalini) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina("orizz", true, 24));
  FormCopertina& c = ApriCopertina();
  const double z = statoCopertina().ZoomCopertina;
  ASSERT_NE(z, 1.0);
  // A photo layer as the cover makes one: its box the picture's size, resample filter 0.
  QImage foto(160, 120, QImage::Format_RGB32);
  for (int y = 0; y < foto.height(); ++y)
    for (int x = 0; x < foto.width(); ++x)
      foto.setPixel(x, y, x * 3 < y * 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  const int l = tela.LayersAdd();
  tela.SetCurrentImage(foto);
  tela.LayersSetPosX(l, 60);
  tela.LayersSetPosY(l, 40);
  tela.LayersSetResampleFilter(l, 0);
  tela.LayersCurrent(0);
  c.Shape3->setVisible(false);

  const QImage visto = c.ImageEnX1->grab().toImage();
  int righe = 0, sfumate = 0;
  for (int y = static_cast<int>(42 * z); y < static_cast<int>(158 * z); ++y) {
    ++righe;
    for (int x = static_cast<int>(62 * z); x < static_cast<int>(218 * z); ++x) {
      const int g = qGray(visto.pixel(x, y));
      if (g > 40 && g < 215) {
        ++sfumate;
        break;
      }
    }
  }
  EXPECT_GT(sfumate, righe * 3 / 4) << "rows of the edge with a tone between black and white";
}

TEST_F(FinestraCopertina, LaLinguettaImmaginiSiAprePremuta) {
  // The photo strip is the one shown at the opening: its tab is drawn pressed, the backgrounds'
  // tab at rest, in both navigator layouts.
  const struct {
    const char* formato;
    const char* premuta;
    const char* riposo;
  } casi[] = {
      {"orizz", "PictPannellino_Press(2)", "PictPannellino_norm(3)"},
      {"vert", "PictPannellino_Vert_Press(2)", "PictPannellino_vert_norm(3)"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.formato);
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina(k.formato));
    FormCopertina& c = ApriCopertina();
    EXPECT_TRUE(c.ImageEnMultiX1->Visible());
    EXPECT_TRUE(HaImmagine(c.PictPannellino[2], QString::fromLatin1(k.premuta)));
    EXPECT_TRUE(HaImmagine(c.PictPannellino[3], QString::fromLatin1(k.riposo)));
    // Opened again after the backgrounds' tab was the one chosen: only the photos' tab is
    // pressed, as the photo strip is the one in view.
    c.PictPannellino_MouseDown(3, ui::MiddleButton, 0, 1, 1);
    ChiudiConOk(c);
    FormCopertina& di = ApriCopertina();
    EXPECT_TRUE(di.ImageEnMultiX1->Visible());
    EXPECT_TRUE(HaImmagine(di.PictPannellino[2], QString::fromLatin1(k.premuta)));
    EXPECT_TRUE(HaImmagine(di.PictPannellino[3], QString::fromLatin1(k.riposo)));
    di.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

// The caption's light text stands on the window's dark ground or the template's edge, never on
// the light ground of a navigator band along the bottom, and never over the cover canvas.
TEST_F(FinestraCopertina, LaDidascaliaNonScendeSullaBandaDelNavigatore) {
  for (const char* formato : {"orizz", "vert", "quad"}) {
    SCOPED_TRACE(formato);
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina(formato));
    FormCopertina& c = ApriCopertina();
    ASSERT_TRUE(c.LabNomeFoto->Visible());
    const QRect r = c.LabNomeFoto->geometry();
    // The vertical album's navigator stands at the side, the others' along the bottom.
    if (QByteArray(formato) != "vert") {
      EXPECT_LE(r.bottom(), c.PictNavigatoreBasso->geometry().top() - 1);
    }
    EXPECT_LE(r.bottom(), c.ScaleHeight() - 1);
    EXPECT_FALSE(r.intersects(c.ImageEnX1->geometry()));
    c.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

// Along the bottom the strips reach the window's right edge: the tool column above them stops at
// its foot and covers neither the last thumbnails nor the scroll arrow, in every strip.
TEST_F(FinestraCopertina, LaColonnaDegliStrumentiNonCopreLaFineDelleStrisce) {
  for (const char* formato : {"orizz", "quad"}) {
    SCOPED_TRACE(formato);
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina(formato));
    FormCopertina& c = ApriCopertina();
    ui::testing::SetPopupHook([](ui::PopupMenu&, QMenu& q) { q.close(); });
    const auto scoperta = [&](QWidget* striscia, const char* quale) {
      SCOPED_TRACE(quale);
      ASSERT_TRUE(striscia->isVisible());
      const QRect r(striscia->mapTo(&c, QPoint()), striscia->size());
      ASSERT_GT(r.right(), c.PictStrumenti->geometry().left()) << "the strip ends short";
      for (const QPoint p :
           {QPoint(r.right() - 4, r.bottom() - 4), QPoint(r.right() - 4, r.top() + 20)}) {
        QWidget* w = c.childAt(p);
        EXPECT_TRUE(w == striscia || striscia->isAncestorOf(w))
            << (w ? w->objectName().toStdString() : std::string("nothing")) << " at " << p.x()
            << "," << p.y();
      }
    };
    scoperta(c.ImageEnMultiX1, "foto");
    // Beside the photo strip, narrower than the others, no other strip shows its end.
    {
      const QRect r(c.ImageEnMultiX1->mapTo(&c, QPoint()), c.ImageEnMultiX1->size());
      QWidget* w = c.childAt(r.right() + 10, r.top() + 50);
      for (QWidget* altra :
           {static_cast<QWidget*>(c.ImageEnMultiX3), static_cast<QWidget*>(c.ImageEnMultiX5),
            static_cast<QWidget*>(c.ImageEnMultiX6)})
        EXPECT_FALSE(w == altra || altra->isAncestorOf(w)) << altra->objectName().toStdString();
    }
    c.PictPannellino_MouseDown(3, ui::MiddleButton, 0, 1, 1);
    scoperta(c.ImageEnMultiX3, "sfondi");
    ui::testing::SetPopupHook({});
    c.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

TEST_F(FinestraCopertina, LaDidascaliaSottoIlModelloRestaSopraLeStrisce) {
  // On the test screen the caption under the template reaches over the strips' top edge: at the
  // opening and after each tab has put its strip in view, the caption is what shows there.
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina("orizz"));
  FormCopertina& c = ApriCopertina();
  ASSERT_TRUE(c.LabNomeFoto->Visible());
  // Qt paints siblings in the order of their parent's list: nothing visible that overlaps the
  // caption may come after it.
  const auto inVista = [&](const char* quando) {
    SCOPED_TRACE(quando);
    QWidget* padre = c.LabNomeFoto->parentWidget();
    const QRect r = c.LabNomeFoto->geometry();
    bool dopo = false;
    for (QObject* o : padre->children()) {
      if (o == c.LabNomeFoto) {
        dopo = true;
        continue;
      }
      auto* w = qobject_cast<QWidget*>(o);
      if (dopo && w && w->isVisible() && w->geometry().intersects(r))
        ADD_FAILURE() << w->objectName().toStdString() << " covers the caption";
    }
  };
  inVista("all'apertura");
  // The tabs open their category menus too: closed at once here.
  ui::testing::SetPopupHook([](ui::PopupMenu&, QMenu& q) { q.close(); });
  for (int i : {3, 2}) {
    c.PictPannellino_MouseDown(i, ui::MiddleButton, 0, 1, 1);
    inVista(i == 3 ? "sfondi" : "immagini");
  }
  for (int i : {1, 2}) {
    c.PictEffetti_MouseDown(i, ui::MiddleButton, 0, 1, 1);
    inVista(i == 1 ? "cornici" : "maschere");
  }
  ui::testing::SetPopupHook({});
}

TEST_F(FinestraCopertina, UnaDomandaRifiutataLasciaLaCopertinaComEra) {
  // A question coming up over the open cover repaints its panels and leaves them as they were:
  // declined, the photo chosen keeps its tools, its boxes, its angle and its name under the
  // cover. Once the cover is closed a message touches nothing of it.
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina("orizz"));
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = ApriCopertina();
  ASSERT_EQ(fondazione().EditorAttivo, QStringLiteral("Copertina"));
  const struct {
    const char* nome;
    std::function<void()> comando;
    const char* domanda;
  } casi[] = {
      {"Annulla", [&c] { c.PictAnnulla_Click(); }, "ATTENZIONE:"},
      {"cestino", [&c] { c.Pict_cancellaFoto_Click(); },
       "confermi la cancellazione della foto selezionata??"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    Clic(c, QPoint(60, 50));
    ASSERT_EQ(album().FotoCorrente, 1);
    ASSERT_TRUE(c.Pic_contenitore_puls_foto->Visible());
    const QString x = c.Text_X->Text(), gradi = c.TextGradi->Text();
    const QString didascalia = c.LabNomeFoto->Caption();
    modali.clear();
    risposteMsg = {false};
    k.comando();
    ASSERT_EQ(modali.size(), 1u);
    EXPECT_EQ(modali.back().riga1, QString::fromUtf8(k.domanda));
    ASSERT_TRUE(forms().FormCopertina.loaded());
    EXPECT_EQ(LivelliFoto(c), 3);
    EXPECT_EQ(album().FotoCorrente, 1);
    EXPECT_EQ(c.ImageEnX1->LayersCurrent(), 1);
    EXPECT_TRUE(c.Pic_contenitore_puls_foto->Visible());
    EXPECT_TRUE(c.Pict_rotazione->Visible());
    EXPECT_EQ(c.Text_X->Text(), x);
    EXPECT_EQ(c.TextGradi->Text(), gradi);
    EXPECT_EQ(c.LabNomeFoto->Caption(), didascalia);
  }
  c.Unload();
  fondazione().EditorAttivo = QStringLiteral("Copertina");
  forms().FormMsg().Form_Activate();
}

// ---- which build runs ---------------------------------------------------------------------------

TEST_F(FinestraCopertina, QualeCostruzioneCorre) {
  enum class Caso { File, SenzaLivelli, LivelliGuasti, SenzaSfondo, MaiFatta };
  const struct {
    Caso caso;
    const char* nome;
    int foto, testi;
  } casi[] = {
      {Caso::File, "dai file", 3, 1},
      {Caso::SenzaLivelli, "senza file dei livelli: dal record, i testi dal loro file", 3, 1},
      {Caso::LivelliGuasti, "file dei livelli guasto: dal record", 3, 1},
      {Caso::SenzaSfondo, "sfondo che manca: le foto ci sono", 3, 1},
      {Caso::MaiFatta, "copertina mai fatta: dal record, niente dai vecchi file", 0, 0},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
    ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
    DatiPagina& r = album().Pagine[1];
    // The slots read their places from the layers in the file case only.
    r.Foto[1].PosX = 7;
    switch (k.caso) {
      case Caso::File:
        break;
      case Caso::SenzaLivelli:
        QFile::remove(FileCopertina("lyr"));
        break;
      case Caso::LivelliGuasti: {
        QFile f(FileCopertina("lyr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("non un file dei livelli");
        break;
      }
      case Caso::SenzaSfondo:
        QFile::remove(FileCopertina("lyr"));
        r.Sfondo = QStringLiteral("nessuna\\ | 255 | False | False");
        break;
      case Caso::MaiFatta:
        r = DatiPagina{};
        QFile::remove(FileCopertina("lyr"));
        QFile::remove(FileCopertina("iev"));
        break;
    }
    FormCopertina& c = ApriCopertina();
    EXPECT_EQ(LivelliFoto(c), k.foto);
    EXPECT_EQ(c.ImageEnX1->ObjectsCount(), k.testi);
    if (k.caso == Caso::File) {
      EXPECT_EQ(r.Foto[1].PosX, 40);
    }
    if (k.caso == Caso::SenzaLivelli) {
      EXPECT_EQ(c.ImageEnX1->LayersGetPosX(1), 7);
    }
    if (k.caso == Caso::MaiFatta) {
      EXPECT_EQ(statoCopertina().CaricaDaFile, Falso);
      EXPECT_EQ(r.NumeroModello, 2);
      EXPECT_EQ(r.Sfondo, QStringLiteral("copertina\\ | 255 | False | False"));
    }
    // A background that cannot be read leaves the background layer empty.
    EXPECT_EQ(c.ImageEnX1->ImageHeight(), k.caso == Caso::SenzaSfondo ? 0 : 225);
    c.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

TEST_F(FinestraCopertina, LoSfondoDiUnaCopertinaFattaPrimaCopreIlDorsoDiUnAltroSpessore) {
  // The cover made and confirmed at 0,2 mm, then opened again from its files after the print
  // dialog took another thickness: the background covers the whole canvas, spine included, to
  // its right edge, as the print draws it.
  const QColor rosso(200, 30, 30);
  QImage tinta(64, 32, QImage::Format_RGB32);
  tinta.fill(rosso);
  QByteArray jpeg;
  QBuffer buf(&jpeg);
  ASSERT_TRUE(buf.open(QIODevice::WriteOnly));
  ASSERT_TRUE(tinta.save(&buf, "JPG", 95));
  const auto simile = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 14 && std::abs(a.green() - b.green()) <= 14 &&
           std::abs(a.blue() - b.blue()) <= 14;
  };
  const int grigio = qGray(rosso.rgb());
  const struct {
    float spessore;
    bool grigio;  // the background greyed before the cover was confirmed
  } casi[] = {{2.0f, false}, {1.5f, false}, {0.05f, false}, {2.0f, true}};
  for (const auto& k : casi) {
    const float spessore = k.spessore;
    SCOPED_TRACE(testing::Message() << "spessore " << spessore << (k.grigio ? " grigio" : ""));
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
    ImpostaFormatoCopertina();
    ASSERT_NO_FATAL_FAILURE(ScriviFileProgramma(
        fondazione().PercorsoModelliPagina + QStringLiteral("copertina/pagina/02.jpg"), jpeg));
    ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
    if (k.grigio) {
      FormCopertina& g = ApriCopertina();
      g.PictGrigio_Click();
      ChiudiConOk(g);
      resetStatoCopertina();
    }
    album().SpessoreCarta = spessore;
    FormCopertina& c = ApriCopertina();
    const QColor sfondo = k.grigio ? QColor(grigio, grigio, grigio) : rosso;
    const StatoFondazione& f = fondazione();
    imaging::ImageCanvas& tela = *c.ImageEnX1;
    const int larghezza =
        static_cast<int>(std::nearbyint(f.CopertinaLarghezza + statoCopertina().LarghezzaDorso));
    EXPECT_EQ(tela.LayersGetWidth(0), larghezza);
    EXPECT_EQ(tela.LayersGetHeight(0), 225);
    EXPECT_EQ(tela.ImageWidth(), larghezza);
    // The photos and the text come from the files all the same.
    EXPECT_EQ(LivelliFoto(c), 3);
    EXPECT_EQ(tela.ObjectsCount(), 1);
    // The print's background: both covers and the spine of this thickness, in print pixels.
    const double stampa = MisuraCopertina(QStringLiteral("orizz"), true, false).width() +
                          LarghezzaDorso(spessore, album().NumeroPagine, f.PaginePerFoglio);
    EXPECT_NEAR(tela.LayersGetWidth(0) * f.ScalaStampaCopertina, stampa, f.ScalaStampaCopertina);
    // On the screen the canvas's first and last columns are the background, top to bottom.
    const QImage schermo = c.ImageEnX1->grab().toImage();
    const double z = c.ImageEnX1->Zoom() / 100.0;
    const int ultima = static_cast<int>(std::floor(larghezza * z)) - 2;
    ASSERT_LT(ultima, schermo.width());
    for (const int y : {3, schermo.height() / 2, schermo.height() - 4})
      for (const int x : {2, ultima, ultima - 10}) {
        SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
        EXPECT_TRUE(simile(schermo.pixelColor(x, y), sfondo))
            << qPrintable(schermo.pixelColor(x, y).name());
      }
    c.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

TEST_F(FinestraCopertina, RiletturaDelCanvasNelRecord) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = ApriCopertina();
  DatiPagina& r = album().Pagine[1];
  r.Foto[2].Bloccata = Vero;
  // A short descriptor is completed; a grey one greys the background and presses its button.
  const struct {
    const char* descrittore;
    const char* sfondo;
    int livello;
    bool grigio;
  } casi[] = {
      {"pittorico\\", "pittorico\\ | 255 | False | False", 255, false},
      {"copertina\\ | 128 | True | False", "copertina\\ | 128 | True | False", 128, true},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.descrittore);
    c.ImageEnX1->LayersSetName(0, QString::fromLatin1(k.descrittore) + QStringLiteral(" [ 2"));
    c.AggiornaDati();
    EXPECT_EQ(r.Sfondo.section(u'|', 0, 0).trimmed(),
              QString::fromLatin1(k.sfondo).section(u'|', 0, 0).trimmed());
    EXPECT_EQ(c.HScroll2->Value(), k.livello);
    EXPECT_EQ(statoPagine().SfondoGrigio != Falso, k.grigio);
    EXPECT_EQ(HaImmagine(c.PictGrigio,
                         k.grigio ? QStringLiteral("Pict_applica_press")
                                  : QStringLiteral("Pict_applica_norm"),
                         true),
              true);
  }
  // Three photo layers fill slots 1 to 3, the rest is emptied; the lock stays.
  EXPECT_FALSE(r.Foto[3].NomeFotoOrigine.isEmpty());
  EXPECT_TRUE(r.Foto[4].NomeFotoOrigine.isEmpty());
  EXPECT_EQ(r.Foto[2].Bloccata, Vero);
  EXPECT_EQ(r.NumeroModello, 2);
}

// ---- mouse
// ----------------------------------------------------------------------------------------

TEST_F(FinestraCopertina, SogliaDelloSpostamentoESfondo) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = ApriCopertina();
  const int passi = c.List2->ListCount();
  DatiPagina& r = album().Pagine[1];
  // Photo 2 (at 250, 40): 2 pixels each way record nothing, 3 pixels record one move.
  Trascina(c, QPoint(300, 60), QPoint(302, 62));
  EXPECT_EQ(album().FotoCorrente, 2);
  EXPECT_EQ(c.List2->ListCount(), passi);
  EXPECT_EQ(r.Foto[2].PosX, 252);
  Trascina(c, QPoint(300, 60), QPoint(303, 60));
  EXPECT_EQ(c.List2->ListCount(), passi + 1);
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("sposta FOTO"));
  EXPECT_EQ(r.Foto[2].PosX, 255);
  EXPECT_TRUE(c.Pic_contenitore_puls_foto->Visible());

  // A click on the background: slot 0, the background panel at the descriptor's level.
  r.Sfondo = QStringLiteral("copertina\\ | 180 | False | False");
  Clic(c, QPoint(600, 215));
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_TRUE(c.Pict_trasparenza_sfondo->Visible());
  EXPECT_FALSE(c.Pic_contenitore_puls_foto->Visible());
  EXPECT_EQ(c.HScroll2->Value(), 180);
  EXPECT_TRUE(c.ImageEnX1->LayersGetLocked(0));
}

TEST_F(FinestraCopertina, RiapertaDaiFileNessunaFotoESelezionata) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = ApriCopertina();
  // A photo chosen and a key released (every photo layer marked) when OK writes the files.
  Clic(c, QPoint(300, 60));
  Tasto(c, ui::vk::Shift);
  ASSERT_TRUE(c.ImageEnX1->LayersGetSelected(1));
  ChiudiConOk(c);
  resetStatoCopertina();

  FormCopertina& d = ApriCopertina();
  ASSERT_EQ(LivelliFoto(d), 3);
  for (int i = 0; i < d.ImageEnX1->LayersCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(d.ImageEnX1->LayersGetSelected(i));
  }
  EXPECT_LT(d.ImageEnX1->LayersCurrent(), 0);
}

TEST_F(FinestraCopertina, FotoLasciataFuoriDallaCopertina) {
  for (bool elaborata : {false, true}) {
    SCOPED_TRACE(elaborata ? "con un ritaglio" : "senza");
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
    ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
    if (elaborata) {
      album().Pagine[1].Foto[1].ParamRitaglio = QStringLiteral("ritaglio|");
      CreaFile(Lavoro() + QStringLiteral("/CopiaFoto/foto01.jpg"), "ritagliata");
    }
    modali.clear();
    risposteMsg = {true};
    FormCopertina& c = ApriCopertina();
    // Photo 1 dragged until its right edge lies one pixel left of the cover.
    const int destra = c.ImageEnX1->LayersGetPosX(1) + c.ImageEnX1->LayersGetWidth(1);
    Trascina(c, QPoint(60, 50), QPoint(60 - destra - 1, 50));
    EXPECT_EQ(LivelliFoto(c), 2);
    EXPECT_EQ(UltimoPasso(c), QStringLiteral("cancella foto"));
    const bool domanda = !modali.empty() && modali.back().riga1.contains(u"cancellazione");
    EXPECT_EQ(domanda, elaborata);
    c.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

// ---- keys
// -----------------------------------------------------------------------------------------

TEST_F(FinestraCopertina, Tasti) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = ApriCopertina();
  DatiPagina& r = album().Pagine[1];
  ASSERT_EQ(c.List2->ListCount(), 1);  // "apri"

  // Alt+Z on entry 0 does nothing.
  Tasto(c, 90, ui::AltMask);
  EXPECT_EQ(c.List2->ListIndex(), 0);

  // Each arrow moves the selected photo one pixel and records one step, after the move.
  Clic(c, QPoint(300, 60));
  const int x = r.Foto[2].PosX, y = r.Foto[2].PosY;
  const int prima = c.List2->ListCount();
  const struct {
    int tasto, dx, dy;
  } frecce[] = {
      {ui::vk::Right, 1, 0}, {ui::vk::Down, 1, 1}, {ui::vk::Left, 0, 1}, {ui::vk::Up, 0, 0}};
  int n = 0;
  for (const auto& f : frecce) {
    Tasto(c, f.tasto);
    ++n;
    EXPECT_EQ(r.Foto[2].PosX, x + f.dx);
    EXPECT_EQ(r.Foto[2].PosY, y + f.dy);
    EXPECT_EQ(c.ImageEnX1->LayersGetPosX(2), x + f.dx);
    EXPECT_EQ(c.List2->ListCount(), prima + n);
    EXPECT_EQ(UltimoPasso(c), QStringLiteral("sposta FOTO"));
  }
  // Shift and Ctrl alone move and record nothing.
  Tasto(c, ui::vk::Shift, ui::ShiftMask);
  Tasto(c, ui::vk::Control, ui::CtrlMask);
  EXPECT_EQ(c.List2->ListCount(), prima + 4);
  // A locked photo stays where it is.
  r.Foto[2].Bloccata = Vero;
  Tasto(c, ui::vk::Right);
  EXPECT_EQ(r.Foto[2].PosX, x);
  EXPECT_EQ(c.List2->ListCount(), prima + 4);
  r.Foto[2].Bloccata = Falso;

  // Ctrl+Z from the newest goes to the step before it, a second back to the newest.
  const int ultimo = c.List2->ListCount() - 1;
  Tasto(c, 90, ui::CtrlMask);
  EXPECT_EQ(c.List2->ListIndex(), ultimo - 1);
  Tasto(c, 90, ui::CtrlMask);
  EXPECT_EQ(c.List2->ListIndex(), ultimo);
  // An older entry chosen is where the next Ctrl+Z goes.
  c.List2->SetListIndex(1);
  c.List2->SetListIndex(ultimo);
  Tasto(c, 90, ui::CtrlMask);
  EXPECT_EQ(c.List2->ListIndex(), 1);
  // Alt+Z steps back one.
  Tasto(c, 90, ui::AltMask);
  EXPECT_EQ(c.List2->ListIndex(), 0);
  ChiudiConOk(c);

  // The next opening forgets the entry chosen in this one.
  FormCopertina& d = ApriCopertina();
  Clic(d, QPoint(300, 60));
  Tasto(d, ui::vk::Right);
  Tasto(d, ui::vk::Right);
  ASSERT_EQ(d.List2->ListCount(), 3);
  Tasto(d, 90, ui::CtrlMask);
  EXPECT_EQ(d.List2->ListIndex(), 1);
}

// After Ctrl+Z or Alt+Z, whose key releases come while the restore runs, the cover answers the
// mouse as after any key: a click on the background shows its panel, a photo dragged moves and
// records its one step.
TEST_F(FinestraCopertina, DopoCtrlZEAltZLaCopertinaRispondeAlMouse) {
  const struct {
    const char* nome;
    Qt::Key tasto;
    Qt::KeyboardModifier mod;
  } casi[] = {{"Ctrl+Z", Qt::Key_Control, Qt::ControlModifier},
              {"Alt+Z", Qt::Key_Alt, Qt::AltModifier}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
    ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
    FormCopertina& c = ApriCopertina();
    imaging::ImageCanvas& tela = *c.ImageEnX1;
    DatiPagina& r = album().Pagine[1];
    const int x = tela.LayersGetPosX(1);
    Trascina(c, QPoint(60, 50), QPoint(90, 70));
    ASSERT_EQ(Voci(c), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta FOTO")}));
    ASSERT_EQ(album().FotoCorrente, 1);
    const int xMosso = tela.LayersGetPosX(1), yMosso = tela.LayersGetPosY(1);
    ASSERT_GT(xMosso, x);

    ASSERT_TRUE(
        TastoDellaStoria(c, k.tasto, k.mod, {{Qt::Key_Z, k.mod}, {k.tasto, Qt::NoModifier}}));
    ASSERT_EQ(c.List2->ListIndex(), 0);
    ASSERT_EQ(tela.LayersGetPosX(1), x) << "the cover is back at \"apri\"";

    Clic(c, QPoint(600, 215));
    EXPECT_EQ(album().FotoCorrente, 0);
    EXPECT_TRUE(c.Pict_trasparenza_sfondo->Visible());
    EXPECT_FALSE(c.Pic_contenitore_puls_foto->Visible());

    Trascina(c, QPoint(60, 50), QPoint(90, 70));  // the same drag moves it as far again
    EXPECT_EQ(tela.LayersGetPosX(1), xMosso);
    EXPECT_EQ(tela.LayersGetPosY(1), yMosso);
    EXPECT_EQ(r.Foto[1].PosX, xMosso);
    EXPECT_TRUE(c.Pic_contenitore_puls_foto->Visible());
    // One step, the move: the entry after "apri" is the new one, chosen.
    EXPECT_EQ(Voci(c), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta FOTO")}));
    EXPECT_EQ(c.List2->ListIndex(), 1);
    TearDown();
    SetUp();
  }
}

// Ctrl held on after Ctrl+Z keeps the resize mode: a press on a photo then keeps the current
// text, and its release records no text move for a text the restore put back elsewhere.
TEST_F(FinestraCopertina, CtrlTenutoDopoCtrlZNonRegistraUnTestoFermo) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = ApriCopertina();
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  const auto posto = [&tela] {
    return QPoint(tela.GetObjectProperty(0, QStringLiteral("LEFT")).toInt(),
                  tela.GetObjectProperty(0, QStringLiteral("TOP")).toInt());
  };
  const QPoint prima = posto();
  // With Alt held the text is dragged onto photo 1, then a click on it there makes it the current
  // text and photo 1 the chosen photo.
  QTest::keyPress(&c, Qt::Key_Alt, Qt::AltModifier);
  Trascina(c, prima + QPoint(5, 5), QPoint(65, 65));
  QTest::keyRelease(&c, Qt::Key_Alt, Qt::NoModifier);
  const QPoint sullaFoto = posto();
  ASSERT_EQ(tela.LayersAtPos(sullaFoto.x() + 5, sullaFoto.y() + 5), 1);
  ASSERT_EQ(Voci(c), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta TESTO")}));
  Clic(c, sullaFoto + QPoint(5, 5));
  ASSERT_EQ(album().FotoCorrente, 1);
  ASSERT_EQ(c.List2->ListCount(), 2);

  // Ctrl+Z, both keys still held when the restore ends (a key let go during it waits for its
  // end, and its key-up ends the Ctrl mode): the text is back where it stood.
  ASSERT_TRUE(TastoDellaStoria(c, Qt::Key_Control, Qt::ControlModifier, {}));
  ASSERT_EQ(c.List2->ListIndex(), 0);
  ASSERT_EQ(posto(), prima);
  ASSERT_EQ(statoCanvas().TastoCtrl, Vero) << "Ctrl is still held";
  Clic(c, QPoint(150, 40));  // photo 1, away from where the text stood on it
  QTest::keyRelease(&c, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyRelease(&c, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(posto(), prima);
  EXPECT_EQ(Voci(c), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta TESTO")}));
  EXPECT_EQ(c.List2->ListIndex(), 0) << "no step recorded";
}

// ---- OK and Annulla ----------------------------------------------------------------------------

TEST_F(FinestraCopertina, SalvataggioCheNonRiesceLasciaLaFinestraAperta) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = ApriCopertina();
  Trascina(c, QPoint(300, 60), QPoint(320, 60));
  const QByteArray oggetti = Contenuto(FileCopertina("iev"));
  // A layers file that cannot be written: read-only, and (for a user the file system lets write
  // anything) a folder in its place.
  ASSERT_TRUE(QFile::remove(FileCopertina("lyr")));
  ASSERT_TRUE(QDir().mkpath(FileCopertina("lyr")));
  ASSERT_TRUE(QFile::setPermissions(FileCopertina("lyr"), QFileDevice::ReadOwner));
  modali.clear();
  c.Pict_ok_pagine_Click();
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, QStringLiteral("Impossibile salvare la copertina"));
  EXPECT_FALSE(modali.back().riga2.isEmpty());
  EXPECT_TRUE(forms().FormCopertina.loaded());
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  EXPECT_EQ(Contenuto(FileCopertina("iev")), oggetti);
  QFile::setPermissions(FileCopertina("lyr"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ASSERT_TRUE(QDir(FileCopertina("lyr")).removeRecursively());
  c.Pict_ok_pagine_Click();
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_FALSE(forms().FormCopertina.loaded());
}

TEST_F(FinestraCopertina, AnnullaChiedeEResta) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  FormCopertina& c = ApriCopertina();
  EXPECT_TRUE(c.PictAnnulla->isVisibleTo(&c));
  risposteMsg = {false};
  c.PictAnnulla_Click();
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, QStringLiteral("ATTENZIONE:"));
  EXPECT_EQ(modali.back().riga2, QStringLiteral("Vuoi annullare le modifiche alla copertina?"));
  EXPECT_TRUE(forms().FormCopertina.loaded());
  risposteMsg = {true};
  c.PictAnnulla_Click();
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  EXPECT_FALSE(forms().FormCopertina.loaded());
}

class AnnullaDallEditor : public ProvaCopertina {
 protected:
  // The page editor's cover command with the cover editor driven by `fai`, then Annulla
  // confirmed.
  void CopertinaAnnullata(FormAlbum_libero& f, const std::function<void(FormCopertina&)>& fai) {
    CopertinaChiusa(f, false, fai);
  }
  // The same, the cover editor closed by its OK (`ok`) or by Annulla confirmed.
  void CopertinaChiusa(FormAlbum_libero& f, bool ok,
                       const std::function<void(FormCopertina&)>& fai = {}) {
    altraModale = [&, ok, fai](ui::Form& form) {
      auto* c = dynamic_cast<FormCopertina*>(&form);
      if (!c) {
        form.Unload();
        return;
      }
      if (statoCopertina().GiaAttivata == Falso) c->Form_Activate();
      if (fai) fai(*c);
      if (ok) {
        c->Pict_ok_pagine_Click();
        return;
      }
      risposteMsg = {true};
      c->PictAnnulla_Click();
    };
    f.PictCopertina_Click();
    altraModale = {};
  }
};

TEST_F(AnnullaDallEditor, TestiScrittiSuUnaCopertinaMaiFattaNonTornano) {
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  CopertinaAnnullata(f, [this](FormCopertina& c) {
    const int t = c.ImageEnX1->AddObject();
    c.ImageEnX1->SetObjectProperty(t, QStringLiteral("TEXT"), QStringLiteral("Annullato"));
    Clic(c, QPoint(500, 100));  // the mouse up writes the cover's objects file
    EXPECT_TRUE(QFileInfo::exists(FileCopertina("iev")));
  });
  EXPECT_FALSE(QFileInfo::exists(FileCopertina("iev")));
  EXPECT_FALSE(QFileInfo::exists(FileCopertina("lyr")));
  EXPECT_TRUE(album().Pagine[1].Sfondo.isEmpty());
  EXPECT_EQ(album().PaginaCorrente, 3);
}

// The cover editor works on its photos in a scope of its own: back in the page editor, by OK or
// by Annulla, the page's scope is the one chosen before the cover was opened, and its dot alone
// shows pressed.
TEST_F(AnnullaDallEditor, AlRitornoIPalliniDiconoACosaSiApplica) {
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(1));
  ASSERT_NO_FATAL_FAILURE(PosaFoto(3, 1, 1, 40, 40));
  album().PaginaCorrente = 3;
  CostruisceLaPagina(f.FinestraDiPagina());
  ASSERT_EQ(f.ImageEnX1->LayersCount(), 2);
  using Pallino = ui::PictureBox* FormAlbum_libero::*;
  const struct {
    const char* ambito;
    Pallino pallino;
    void (FormAlbum_libero::*scegli)();
    int foto;  // the photo chosen on the page
  } casi[] = {
      {"pagina", &FormAlbum_libero::Pict_ApplicaPagina, &FormAlbum_libero::Pict_ApplicaPagina_Click,
       0},
      {"album", &FormAlbum_libero::Pict_ApplicaAlbum, &FormAlbum_libero::Pict_ApplicaAlbum_Click,
       0},
      {"foto", &FormAlbum_libero::Pict_ApplicaFoto, &FormAlbum_libero::Pict_ApplicaFoto_Click, 1},
  };
  const QString premuto = QStringLiteral("Pict_applica_press");
  for (const bool ok : {true, false}) {
    for (const auto& k : casi) {
      SCOPED_TRACE(testing::Message() << k.ambito << (ok ? ", OK" : ", Annulla"));
      album().FotoCorrente = static_cast<std::uint8_t>(k.foto);
      f.ImageEnX1->LayersCurrent(k.foto);
      (f.*k.scegli)();
      ASSERT_EQ(album().AmbitoFoto, QString::fromLatin1(k.ambito));
      ASSERT_TRUE(HaImmagine(f.*k.pallino, premuto, true));
      CopertinaChiusa(f, ok);
      EXPECT_EQ(album().AmbitoFoto, QString::fromLatin1(k.ambito));
      for (Pallino p : {&FormAlbum_libero::Pict_ApplicaFoto, &FormAlbum_libero::Pict_ApplicaPagina,
                        &FormAlbum_libero::Pict_ApplicaAlbum})
        EXPECT_EQ(HaImmagine(f.*p, premuto, true), p == k.pallino)
            << (f.*p)->objectName().toStdString();
    }
  }
}

// Back from the cover editor the views follow the photo chosen on the page built again: with one
// chosen, its tools with its boxes, the angle box with its angle and the line under the page with
// its name; with none, no tool, no angle box and the page's background under the page.
TEST_F(AnnullaDallEditor, AlRitornoStrumentiDidascaliaEAngoloSeguonoLaFotoScelta) {
  for (const int scelta : {0, 1}) {
    SCOPED_TRACE(scelta);
    FormAlbum_libero& f = Avvia();
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
    ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(1));
    ASSERT_NO_FATAL_FAILURE(PosaFoto(3, 1, 1, 40, 40));
    album().Pagine[3].Foto[1].Rotazione = -15;
    // The page on view holds the photo, chosen when `scelta` says so.
    album().PaginaCorrente = 3;
    CostruisceLaPagina(f.FinestraDiPagina());
    ASSERT_EQ(f.ImageEnX1->LayersCount(), 2);
    album().FotoCorrente = static_cast<std::uint8_t>(scelta);
    f.Pict_rotazione->SetVisible(true);
    f.TextGradi->SetText(QStringLiteral("7"));
    CopertinaAnnullata(f, [](FormCopertina&) {});
    ASSERT_EQ(album().FotoCorrente, scelta);
    EXPECT_EQ(f.Pict_rotazione->Visible(), scelta != 0);
    EXPECT_EQ(f.Pic_contenitore_puls_foto->Visible(), scelta != 0);
    if (scelta != 0) {
      EXPECT_EQ(f.TextGradi->Text(), QStringLiteral("15"));
      // The line a photo chosen by the mouse shows: its name and its size.
      EXPECT_TRUE(f.LabNomeFoto->Caption().contains(QStringLiteral("foto: foto01")) &&
                  f.LabNomeFoto->Caption().contains(QStringLiteral("mm = L. ")))
          << f.LabNomeFoto->Caption().toStdString();
      EXPECT_FALSE(f.Text_X->Text().isEmpty());
      EXPECT_FALSE(f.Pict_SchedaOpzioni->Visible());
    } else {
      EXPECT_FALSE(f.LabNomeFoto->Caption().startsWith(QStringLiteral("foto")))
          << f.LabNomeFoto->Caption().toStdString();
    }
    // Nor is a text taken as chosen: with no photo chosen an arrow records no text move.
    const int t = f.ImageEnX1->AddObject();
    f.ImageEnX1->SetObjectProperty(t, QStringLiteral("TEXT"), QStringLiteral("Estate"));
    CopertinaAnnullata(f, [](FormCopertina&) {});
    ASSERT_EQ(f.ImageEnX1->ObjectsCount(), 1) << "the text came back with the page";
    if (scelta == 0) {
      const int passi = f.List2->ListCount();
      int tasto = ui::vk::Right;
      f.Form_KeyUp(tasto, 0);
      EXPECT_EQ(f.List2->ListCount(), passi)
          << f.List2->List(f.List2->ListCount() - 1).toStdString();
    }
    f.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

TEST_F(AnnullaDallEditor, RitaglioRimessoComeEra) {
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  DatiFoto& s = album().Pagine[1].Foto[1];
  s.ParamRitaglio = QStringLiteral("ritaglio|");
  const QString copia = Lavoro() + QStringLiteral("/CopiaFoto/foto01.jpg");
  CreaFile(copia, "ritaglio di prima");
  const QString anteprima = Lavoro() + QStringLiteral("/foto01_1_1.jpg");
  const QByteArray anteprimaPrima = Contenuto(anteprima);
  const QByteArray livelli = Contenuto(FileCopertina("lyr"));
  const QByteArray oggetti = Contenuto(FileCopertina("iev"));
  const DatiPagina recordPrima = album().Pagine[1];
  CopertinaAnnullata(f, [&](FormCopertina& c) {
    // A new crop: the copy and the preview rewritten, the photo moved.
    CreaFile(copia, "ritaglio nuovo");
    CreaFile(anteprima, "anteprima nuova");
    album().Pagine[1].Foto[1].ParamRitaglio = QStringLiteral("ritaglio|1,2");
    Trascina(c, QPoint(60, 50), QPoint(90, 70));
    c.Pict_ok_pagine->setFocus();
  });
  EXPECT_EQ(Contenuto(copia), QByteArray("ritaglio di prima"));
  EXPECT_EQ(Contenuto(anteprima), anteprimaPrima);
  EXPECT_EQ(Contenuto(FileCopertina("lyr")), livelli);
  EXPECT_EQ(Contenuto(FileCopertina("iev")), oggetti);
  const DatiPagina& r = album().Pagine[1];
  EXPECT_EQ(r.Sfondo, recordPrima.Sfondo);
  EXPECT_EQ(r.Foto[1].PosX, recordPrima.Foto[1].PosX);
  EXPECT_EQ(r.Foto[1].ParamRitaglio, QStringLiteral("ritaglio|"));
  EXPECT_FALSE(QFileInfo::exists(Lavoro() + QStringLiteral("/StoriaCopertina")));
}

TEST_F(AnnullaDallEditor, OkTieneLaCopertinaELaPaginaTornaConLaSuaStoria) {
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  altraModale = [this](ui::Form& form) {
    auto* c = dynamic_cast<FormCopertina*>(&form);
    if (!c) {
      form.Unload();
      return;
    }
    if (statoCopertina().GiaAttivata == Falso) c->Form_Activate();
    Trascina(*c, QPoint(300, 60), QPoint(330, 80));
    c->Pict_ok_pagine_Click();
  };
  f.PictCopertina_Click();
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(album().Pagine[1].Foto[2].PosX, 280);
  EXPECT_EQ(album().PaginaCorrente, 3);
  EXPECT_EQ(f.List2->ListCount(), 1);
  EXPECT_EQ(statoPagine().CopertinaAperta, Falso);
}

// ---- the cover's files: a backup that cannot be made, files that cannot be read -------------

struct DiscoPieno {
  rlim_t libero;
  bool storia;
};

void PrintTo(const DiscoPieno& d, std::ostream* os) {
  *os << d.libero / 1024 << " KB, history " << (d.storia ? "on" : "off");
}

class CopertinaSuDiscoPieno : public AnnullaDallEditor,
                              public ::testing::WithParamInterface<DiscoPieno> {};

// With the disk nearly full the cover editor cannot take its backup: it does not open, the
// message says why, and the cover is as it was, record and files; saved and opened again, the
// album keeps both files byte for byte. Without the check a cancel took the missing backup for
// a cover that had no files and deleted them.
TEST_P(CopertinaSuDiscoPieno, LaCopertinaNonSiApreENonPerdeNulla) {
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  statoCanvas().StoriaAttiva = GetParam().storia ? Vero : Falso;
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  const QByteArray livelli = Contenuto(FileCopertina("lyr"));
  const QByteArray oggetti = Contenuto(FileCopertina("iev"));
  ASSERT_GT(livelli.size(), 200 * 1024) << "the layers file must not fit in the room left";
  ASSERT_FALSE(oggetti.isEmpty());
  const DatiPagina prima = album().Pagine[1];
  bool aperta = false;
  modali.clear();
  {
    LimiteFile limite(GetParam().libero);
    ASSERT_TRUE(limite.attivo());
    CopertinaAnnullata(f, [&](FormCopertina&) { aperta = true; });
  }
  EXPECT_FALSE(aperta);
  ASSERT_FALSE(modali.empty());
  // At no room at all the page on show, saved before the cover opens, cannot be written either,
  // and says so first.
  const auto copertina = std::find_if(modali.begin(), modali.end(), [](const Modale& m) {
    return m.riga1.startsWith(
        QStringLiteral("ATTENZIONE: il disco è pieno! Non è stato possibile fare la copia di "
                       "sicurezza della copertina (file ''pagina 1.lyr'')."));
  });
  EXPECT_NE(copertina, modali.end()) << modali.front().riga1.toStdString();
  EXPECT_EQ(copertina - modali.begin(), GetParam().libero == 0 ? 1 : 0);
  EXPECT_EQ(album().Pagine[1], prima);
  EXPECT_EQ(Contenuto(FileCopertina("lyr")), livelli);
  EXPECT_EQ(Contenuto(FileCopertina("iev")), oggetti);
  EXPECT_FALSE(QFileInfo::exists(FileLivelliCopertinaTemp()));
  EXPECT_EQ(statoPagine().CopertinaAperta, Falso);
  EXPECT_EQ(album().PaginaCorrente, 3);

  // With room again the save writes the page on show first, as its command does.
  salvaNavigPagina(f.FinestraDiPagina());
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  EXPECT_EQ(Contenuto(FileCopertina("lyr")), livelli);
  EXPECT_EQ(Contenuto(FileCopertina("iev")), oggetti);
}

INSTANTIATE_TEST_SUITE_P(AZeroCentoEDuecentoKB, CopertinaSuDiscoPieno,
                         ::testing::Values(DiscoPieno{0, false}, DiscoPieno{100 * 1024, false},
                                           DiscoPieno{200 * 1024, false}, DiscoPieno{0, true},
                                           DiscoPieno{100 * 1024, true},
                                           DiscoPieno{200 * 1024, true}));

struct FileGuasto {
  const char* nome;
  const char* file;  // "lyr" or "iev"
  std::function<void(const QString& percorso)> guasta;
  const char* motivo;  // what the message says of it
};

void PrintTo(const FileGuasto& g, std::ostream* os) { *os << g.nome; }

void Tronca(const QString& percorso) {
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.resize(f.size() / 2));
}

// The cover's layers file given photo layers up to `livelli` in all, as no cover holds them.
void TroppiLivelli(const QString& percorso) {
  imaging::ImageCanvas c;
  ASSERT_TRUE(c.LayersLoadFromFile(percorso));
  while (c.LayersCount() < 1 + UltimoSlot + 1) {
    c.LayersAdd();
    c.SetCurrentImage(QImage(8, 8, QImage::Format_RGB32));
  }
  ASSERT_TRUE(c.LayersSaveToFile(percorso, 1));
}

// 146 texts of 60 000 characters.
void TestiEnormi(const QString& percorso) {
  imaging::ImageCanvas c;
  for (int i = 0; i < 146; ++i)
    c.SetObjectProperty(c.AddObject(), QStringLiteral("TEXT"), QString(60000, u'x'));
  ASSERT_TRUE(c.SaveToFileIEV(percorso));
}

const FileGuasto FileGuasti[] = {
    {"ObjectsFileCut", "iev", Tronca, "file incompleto"},
    {"LayersFileCut", "lyr", Tronca, "livello 0: dati dell'immagine incompleti"},
    {"TwentyOnePhotoLayers", "lyr", TroppiLivelli, "troppi livelli: 22, al massimo 21"},
    {"HundredsOfLongTexts", "iev", TestiEnormi, "troppi oggetti: 146, al massimo 20"},
};

class FileCopertinaIlleggibile
    : public AnnullaDallEditor,
      public ::testing::WithParamInterface<std::tuple<FileGuasto, bool>> {};

// A cover file that exists but cannot be read (cut short, or beyond what a cover holds) is named
// with its reason when the cover editor opens, and kept: set aside under a name of its own that
// nothing writes over, the cover built without it. OK writes a new file in its place, the
// set-aside one keeps its bytes and goes into the saved album; Annulla gives back the file as it
// was.
TEST_P(FileCopertinaIlleggibile, EDettoEMessoDaParte) {
  const auto& [g, ok] = GetParam();
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  const QString guasto = FileCopertina(g.file);
  ASSERT_NO_FATAL_FAILURE(g.guasta(guasto));
  const QByteArray byteGuasti = Contenuto(guasto);
  const bool livelli = QByteArrayView(g.file) == "lyr";
  const QString altro = FileCopertina(livelli ? "iev" : "lyr");
  const QByteArray byteAltro = Contenuto(altro);
  const QString nome = QStringLiteral("pagina 1.") + QString::fromLatin1(g.file);
  const QString daParte = QStringLiteral("pagina 1 illeggibile.") + QString::fromLatin1(g.file);
  modali.clear();
  int livelliTela = 0;
  CopertinaChiusa(f, ok, [&](FormCopertina& c) {
    livelliTela = c.ImageEnX1->LayersCount();
    EXPECT_FALSE(QFileInfo::exists(guasto)) << "it no longer stands under its name";
    Clic(c, QPoint(500, 100));  // a release writes the cover's objects file
  });
  ASSERT_FALSE(modali.empty());
  const QString riga1 = modali.front().riga1, riga2 = modali.front().riga2;
  EXPECT_TRUE(riga1.startsWith(QStringLiteral("ATTENZIONE:"))) << riga1.toStdString();
  EXPECT_TRUE(riga1.contains(nome + QStringLiteral(": ")) ||
              riga1.contains(nome + QStringLiteral(", riga ")))
      << riga1.toStdString();
  EXPECT_TRUE(riga1.contains(QString::fromUtf8(g.motivo))) << riga1.toStdString();
  EXPECT_FALSE(riga1.contains(Lavoro())) << "files named by their names alone";
  EXPECT_TRUE(riga2.contains(QStringLiteral("''") + daParte + QStringLiteral("''")))
      << riga2.toStdString();
  // Built from the record when the layers file is refused: the background and three photos.
  EXPECT_EQ(livelliTela, 4);
  EXPECT_EQ(Contenuto(Lavoro() + u'/' + daParte), byteGuasti);
  if (ok) {
    imaging::ImageCanvas letto;
    letto.SetFileLimits(LimitiFilePagina());
    EXPECT_TRUE(livelli ? letto.LayersLoadFromFile(guasto) : letto.LoadFromFileIEV(guasto))
        << letto.LastError().toStdString();
    ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
    EXPECT_EQ(Contenuto(progetto().PercorsoAlbum + u'/' + daParte), byteGuasti);
  } else {
    EXPECT_EQ(Contenuto(guasto), byteGuasti);
    EXPECT_EQ(Contenuto(altro), byteAltro);
  }
}

INSTANTIATE_TEST_SUITE_P(Copertina, FileCopertinaIlleggibile,
                         ::testing::Combine(::testing::ValuesIn(FileGuasti), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).nome) +
                                  (std::get<1>(info.param) ? "_Ok" : "_Annulla");
                         });

class FileCopertinaTroppoGrande : public AnnullaDallEditor,
                                  public ::testing::WithParamInterface<bool> {};

// A cover layers file of 40 GB (sparse: no disk taken) in the working folder, on a disk with
// 16 MB free: the cover editor opens, with no backup copy of it, names it with its reason and
// sets it aside, the cover built from its record; the message says the save leaves it out. OK
// saves the album without it and the album opens again without it; Annulla leaves it set aside
// and the cover as its record holds it. The backup copied it whole, or failed with the disk full
// and the cover did not open; the save carried it into the album, and the open copied it back.
TEST_P(FileCopertinaTroppoGrande, NonSiCopiaENonVaNellAlbum) {
  const bool ok = GetParam();
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  constexpr qint64 grande = qint64(40) << 30;
  const QString livelli = FileCopertina("lyr");
  {
    QFile file(livelli);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(grande));
  }
  const QString daParte = QStringLiteral("pagina 1 illeggibile.lyr");
  const DatiPagina prima = album().Pagine[1];
  LimiteFile limite(16 << 20);
  ASSERT_TRUE(limite.attivo());
  modali.clear();
  int livelliTela = -1;
  bool copia = true;
  CopertinaChiusa(f, ok, [&](FormCopertina& c) {
    livelliTela = c.ImageEnX1->LayersCount();
    copia = QFileInfo::exists(FileLivelliCopertinaTemp());
  });
  ASSERT_EQ(livelliTela, 4) << "the cover editor opened on the cover built from its record";
  EXPECT_FALSE(copia) << "no backup of it";
  ASSERT_FALSE(modali.empty());
  const QString riga1 = modali.front().riga1, riga2 = modali.front().riga2;
  EXPECT_TRUE(riga1.contains(QStringLiteral("pagina 1.lyr: il file è troppo grande")))
      << riga1.toStdString();
  EXPECT_TRUE(riga2.contains(QStringLiteral("''") + daParte +
                             QStringLiteral("'' nella cartella di lavoro: il salvataggio non lo "
                                            "porta nella cartella dell'album.")))
      << riga2.toStdString();
  EXPECT_EQ(QFileInfo(Lavoro() + u'/' + daParte).size(), grande);
  if (ok) {
    imaging::ImageCanvas letto;
    letto.SetFileLimits(LimitiFilePagina());
    EXPECT_TRUE(letto.LayersLoadFromFile(livelli)) << letto.LastError().toStdString();
    ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
    EXPECT_FALSE(QFileInfo::exists(progetto().PercorsoAlbum + u'/' + daParte));
    EXPECT_FALSE(QFileInfo::exists(Lavoro() + u'/' + daParte));
    EXPECT_LT(QFileInfo(progetto().PercorsoAlbum + QStringLiteral("/pagina 1.lyr")).size(),
              qint64(16 << 20));
  } else {
    EXPECT_FALSE(QFileInfo::exists(livelli)) << "the cover is built from its record again";
    EXPECT_EQ(album().Pagine[1], prima);
  }
}

INSTANTIATE_TEST_SUITE_P(Copertina, FileCopertinaTroppoGrande, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ok" : "Annulla"; });

// A photo layer of a layers file as the print places it: its place and its photo.
QStringList PostiDelleFoto(const QString& livelli) {
  imaging::ImageCanvas c;
  c.SetFileLimits(LimitiFilePagina());
  if (!c.LayersLoadFromFile(livelli)) return {QStringLiteral("<non si legge>")};
  QStringList v;
  for (int i = 1; i < c.LayersCount(); ++i)
    v << QStringLiteral("%1,%2 %3")
             .arg(c.LayersGetPosX(i))
             .arg(c.LayersGetPosY(i))
             .arg(CampiDaStringa(c.LayersGetName(i))[CampoNomeFotoOrigine]);
  return v;
}

// A saved album whose cover layers file is 40 GB, opened and saved at once with the save
// command, before the cover editor is opened; then the lab opens the saved album to print it.
// The save carries a cover layers file the print reads, with the cover's photos where its record
// puts them, and its text; the lab's working folder has it. The open left the cover without a
// layers file: the save carried none, and the print refused the job ("copertina: file dei
// livelli ... mancante o illeggibile").
TEST_F(FinestraCopertina, SalvataDopoLAperturaLaCopertinaDiUnFileGrandeTieneLeFoto) {
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  StatoAlbum& a = album();
  for (int p = 3; p <= a.NumeroPagine; ++p) {
    a.Pagine[std::size_t(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[std::size_t(p)].NumeroModello = 1;
  }
  for (int p = a.NumeroPagine - 2; p >= 3; --p) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(f.FinestraDiPagina());
  }
  const EsitoSalvataggio salvato = SalvaIlLibro(f.ServiziSalvataggioFinestra());
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  const QString cartella = Dati() + QStringLiteral("/progetti/vacanze");
  const QString livelli = cartella + QStringLiteral("/pagina 1.lyr");
  const QStringList posti = PostiDelleFoto(livelli);
  ASSERT_EQ(posti.size(), 3) << posti.join(u'\n').toStdString();
  {
    QFile file(livelli);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(qint64(40) << 30));
  }

  ASSERT_NO_FATAL_FAILURE(ChiudiRiapri(f));
  EXPECT_EQ(a.AlbumModificato, Vero) << "the export and the print ask for a save first";
  ASSERT_NO_FATAL_FAILURE(SalvaColComando(f));
  EXPECT_LT(QFileInfo(livelli).size(), qint64(16 << 20));
  EXPECT_EQ(PostiDelleFoto(livelli), posti);
  imaging::ImageCanvas testi;
  testi.SetFileLimits(LimitiFilePagina());
  ASSERT_TRUE(testi.LoadFromFileIEV(cartella + QStringLiteral("/pagina 1.iev")));
  ASSERT_EQ(testi.ObjectsCount(), 1);
  EXPECT_EQ(testi.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Estate 2024"));

  // The lab opens the album as saved: its print reads the cover's layers file in the working
  // folder for the places of the cover's photos (the print itself is slow under the sanitizers;
  // the page's test prints).
  ASSERT_NO_FATAL_FAILURE(ChiudiRiapri(f));
  EXPECT_EQ(a.AlbumModificato, Falso);
  EXPECT_EQ(PostiDelleFoto(FileLivelliPagina(1)), posti);
}

// OK never writes a file the cover's own reader would refuse: the window stays open with the
// reason, the files as they were; the fault mended, OK saves and closes.
TEST_F(FinestraCopertina, OkNonScriveUnFileCheNonSiRilegge) {
  struct Caso {
    const char* nome;
    std::function<void(imaging::ImageCanvas&)> guasta, ripara;
    const char* motivo;
  };
  const Caso casi[] = {
      {"background pushed to x = 29999", [](imaging::ImageCanvas& t) { t.LayersSetPosX(0, 29999); },
       [](imaging::ImageCanvas& t) { t.LayersSetPosX(0, 0); }, "posizione fuori dalla pagina"},
      {"a 21st photo layer",
       [](imaging::ImageCanvas& t) {
         while (t.LayersCount() < 22) {
           t.LayersAdd();
           t.SetCurrentImage(QImage(8, 8, QImage::Format_RGB32));
         }
       },
       [](imaging::ImageCanvas& t) { t.LayersRemove(21); }, "troppi livelli: 22, al massimo 21"},
      {"a 21st text",
       [](imaging::ImageCanvas& t) {
         while (t.ObjectsCount() < 21) t.AddObject();
       },
       [](imaging::ImageCanvas& t) { t.RemoveObject(20); }, "troppi oggetti: 21, al massimo 20"},
      {"a text longer than the text box takes",
       [](imaging::ImageCanvas& t) {
         t.SetObjectProperty(0, QStringLiteral("TEXT"), QString(65535, u'x'));
       },
       [](imaging::ImageCanvas& t) {
         t.SetObjectProperty(0, QStringLiteral("TEXT"), QStringLiteral("Estate 2024"));
       },
       "troppo lungo: 65535 caratteri, al massimo 65534"},
  };
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    FormCopertina& c = ApriCopertina();
    const QByteArray livelli = Contenuto(FileCopertina("lyr"));
    const QByteArray oggetti = Contenuto(FileCopertina("iev"));
    caso.guasta(*c.ImageEnX1);
    modali.clear();
    c.Pict_ok_pagine_Click();
    ASSERT_FALSE(modali.empty());
    EXPECT_EQ(modali.back().riga1, QStringLiteral("Impossibile salvare la copertina"));
    EXPECT_TRUE(modali.back().riga2.contains(QString::fromUtf8(caso.motivo)))
        << modali.back().riga2.toStdString();
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(Contenuto(FileCopertina("lyr")), livelli);
    EXPECT_EQ(Contenuto(FileCopertina("iev")), oggetti);
    caso.ripara(*c.ImageEnX1);
    modali.clear();
    ChiudiConOk(c);
    EXPECT_TRUE(modali.empty());
    EXPECT_FALSE(forms().FormCopertina.loaded());
    imaging::ImageCanvas letto;
    letto.SetFileLimits(LimitiFilePagina());
    EXPECT_TRUE(letto.LayersLoadFromFile(FileCopertina("lyr")) &&
                letto.LoadFromFileIEV(FileCopertina("iev")))
        << letto.LastError().toStdString();
    resetStatoCopertina();
  }
}

}  // namespace
}  // namespace q4::prova
