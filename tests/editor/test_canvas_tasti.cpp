// The editor's keys: which key runs what, in which order, which keys reach the focused control,
// and the arrow moves of a photo or a text.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/editor/ProvaCanvas.h"
#include "tests/support/CodaInput.h"
#include "texts/CasellaMultilinea.h"
#include "texts/FormTesti.h"

namespace q4::prova {
namespace {

class Tasti : public ProvaCanvas {
 protected:
  // Counts the clicks of the commands the keys run.
  void Conta() {
    f->PictSalva->Click = [this] { ++salva; };
    f->PictChiudi->Click = [this] { ++chiudi; };
    f->PictElenco->Click = [this] { ++elenco; };
    f->Pict_cancellaFoto->Click = [this] { ++cancella; };
    f->Mn_ultimoPiano->Click = [this] { ++dietro; };
    f->Mn_PrimoPiano->Click = [this] { ++davanti; };
  }
  int salva = 0, chiudi = 0, elenco = 0, cancella = 0, dietro = 0, davanti = 0;
};

struct CasoTasto {
  const char* nome;
  Qt::Key tasto;
  Qt::KeyboardModifiers mod;
  bool albumAperto;
  int foto;  // the selected slot
  int salva, chiudi, elenco, cancella, dietro, davanti;
};

TEST_F(Tasti, OgniTastoFaLaSuaCosaSoloConIModificatoriEsatti) {
  const Qt::KeyboardModifiers C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier,
                              N = Qt::NoModifier;
  const CasoTasto casi[] = {
      {"Ctrl+S", Qt::Key_S, C, true, 0, 1, 0, 0, 0, 0, 0},
      {"Ctrl+Shift+S", Qt::Key_S, C | S, true, 0, 0, 0, 0, 0, 0, 0},
      {"Ctrl+S senza album", Qt::Key_S, C, false, 0, 0, 0, 0, 0, 0, 0},
      {"Ctrl+W", Qt::Key_W, C, true, 0, 0, 1, 0, 0, 0, 0},
      {"Ctrl+Q", Qt::Key_Q, C, true, 0, 0, 1, 0, 0, 0, 0},
      {"Ctrl+A", Qt::Key_A, C, false, 0, 0, 0, 1, 0, 0, 0},
      {"Ctrl+A con l'album", Qt::Key_A, C, true, 0, 0, 0, 0, 0, 0, 0},
      {"Canc sulla foto", Qt::Key_Delete, N, true, 1, 0, 0, 0, 1, 0, 0},
      {"Canc sullo sfondo", Qt::Key_Delete, N, true, 0, 0, 0, 0, 0, 0, 0},
      {"Alt+PagSu", Qt::Key_PageUp, A, true, 0, 0, 0, 0, 0, 1, 0},
      {"Alt+PagGiu", Qt::Key_PageDown, A, true, 0, 0, 0, 0, 0, 0, 1},
      {"Alt+Shift+PagSu", Qt::Key_PageUp, A | S, true, 0, 0, 0, 0, 0, 0, 0},
      {"Alt+PagSu sulla foto", Qt::Key_PageUp, A, true, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const CasoTasto& c : casi) {
    SCOPED_TRACE(c.nome);
    Pagina();
    Foto(1, 100, 80, 150, 100);
    Testo(400, 300);
    album().AlbumAperto = ComeFlag(c.albumAperto);
    f->ControllaAlbumAperto();
    f->Oggettivisibili_SI_NO(Vero);
    f->PictElenco->SetVisible(true);
    f->PictSalva->SetVisible(true);
    f->PictChiudi->SetVisible(true);
    album().FotoCorrente = static_cast<std::uint8_t>(c.foto);
    f->ImageEnX1->LayersCurrent(c.foto);
    Conta();
    QTest::keyClick(f, c.tasto, c.mod);
    EXPECT_EQ(salva, c.salva);
    EXPECT_EQ(chiudi, c.chiudi);
    EXPECT_EQ(elenco, c.elenco);
    EXPECT_EQ(cancella, c.cancella);
    EXPECT_EQ(dietro, c.dietro);
    EXPECT_EQ(davanti, c.davanti);
    TearDown();
    SetUp();
    salva = chiudi = elenco = cancella = dietro = davanti = 0;
  }
}

TEST_F(Tasti, F5MostraLeInformazioniECtrlRLeGuide) {
  Pagina();
  EXPECT_FALSE(f->ListaScelte->Visible());
  QTest::keyClick(f, Qt::Key_F5);
  EXPECT_TRUE(f->ListaScelte->Visible());
  QTest::keyClick(f, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_FALSE(f->ListaScelte->Visible());
  // One centre line shown, the other hidden: Ctrl+R swaps them, each on its own.
  f->PictLineetta_Vt[2]->SetVisible(true);
  f->PictLineetta_Oz[2]->SetVisible(false);
  QTest::keyClick(f, Qt::Key_R, Qt::ControlModifier);
  EXPECT_FALSE(f->PictLineetta_Vt[2]->Visible());
  EXPECT_TRUE(f->PictLineetta_Oz[2]->Visible());
  EXPECT_EQ(editor().GuideCentroVisibili, Falso);
  QTest::keyClick(f, Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(f->PictLineetta_Vt[2]->Visible());
  EXPECT_EQ(editor().GuideCentroVisibili, Vero);
}

TEST_F(Tasti, CtrlZPassaTraLUltimoPassoEIlPrecedente) {
  Pagina();
  std::vector<int> ripristini;
  f->List2->Click = [&] { ripristini.push_back(f->List2->ListIndex()); };
  QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);  // an empty history: nothing
  EXPECT_TRUE(ripristini.empty());
  f->List2->AddItem(QStringLiteral("apri"));
  f->List2->SetListIndex(0);
  ripristini.clear();
  QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f->List2->ListIndex(), -1) << "one entry: none selected";
  f->List2->AddItem(QStringLiteral("sposta FOTO"));
  f->List2->SetListIndex(1);
  ripristini.clear();
  QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(ripristini, (std::vector<int>{0, 1}));
}

// Alt+Z steps back one entry of the history at each press, restoring it, as the keys' help says;
// on the first entry it does nothing.
TEST_F(Tasti, AltZTornaIndietroDiUnPassoPerVolta) {
  Pagina();
  std::vector<int> ripristini;
  f->List2->Click = [&] { ripristini.push_back(f->List2->ListIndex()); };
  QTest::keyClick(f, Qt::Key_Z, Qt::AltModifier);  // an empty history: nothing
  EXPECT_TRUE(ripristini.empty());
  for (const char* passo : {"apri", "sposta FOTO", "sposta TESTO"})
    f->List2->AddItem(QString::fromLatin1(passo));
  f->List2->SetListIndex(2);
  ripristini.clear();
  for (int i = 0; i < 3; ++i) QTest::keyClick(f, Qt::Key_Z, Qt::AltModifier);
  EXPECT_EQ(f->List2->ListIndex(), 0);
  EXPECT_EQ(ripristini, (std::vector<int>{1, 0}))
      << "the third press, on the first entry, restores nothing";
  EXPECT_EQ(statoCanvas().TastoAlt, Falso) << "no text-selection mode left on";
}

// Ctrl+Z on a chosen photo, its key releases coming while the restore runs: the next click on
// the background shows the background panel, as after any key.
TEST_F(Tasti, DopoCtrlZUnClicSulloSfondoMostraLoSfondo) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  f->List2->SetListIndex(f->List2->ListCount() - 1);
  SalvaPassiStoria(f->FinestraDiPagina(), QStringLiteral("apri"));
  Trascina(150, 120, 180, 140);
  ASSERT_EQ(Storia(), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta FOTO")}));
  ASSERT_EQ(album().FotoCorrente, 1);
  ASSERT_TRUE(
      TastoDellaStoria(*f, Qt::Key_Control, Qt::ControlModifier,
                       {{Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Control, Qt::NoModifier}}));
  ASSERT_EQ(f->List2->ListIndex(), 0);
  ASSERT_EQ(f->ImageEnX1->LayersGetPosX(1), 100);
  Premi(500, 400);
  Rilascia(500, 400);
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_TRUE(f->Pict_trasparenza_sfondo->Visible());
  EXPECT_FALSE(f->Pic_contenitore_puls_foto->Visible());
}

// Ctrl held on after Ctrl+Z keeps the resize mode: a press off every photo then keeps the
// current text, and its release records no text move for a text the restore put back elsewhere.
TEST_F(Tasti, CtrlTenutoDopoCtrlZNonRegistraUnTestoFermo) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  const int t = Testo(400, 300);
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  const auto posto = [&] {
    return QPoint(tela.GetObjectProperty(t, QStringLiteral("LEFT")).toInt(),
                  tela.GetObjectProperty(t, QStringLiteral("TOP")).toInt());
  };
  f->List2->SetListIndex(f->List2->ListCount() - 1);
  SalvaPassiStoria(f->FinestraDiPagina(), QStringLiteral("apri"));
  // With Alt held the text is dragged onto photo 1, then a click on it there makes it the current
  // text and photo 1 the chosen photo.
  QTest::keyPress(f, Qt::Key_Alt, Qt::AltModifier);
  Trascina(405, 305, 125, 105);
  QTest::keyRelease(f, Qt::Key_Alt, Qt::NoModifier);
  const QPoint sullaFoto = posto();
  ASSERT_EQ(tela.LayersAtPos(sullaFoto.x() + 5, sullaFoto.y() + 5), 1);
  ASSERT_EQ(Storia(), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta TESTO")}));
  Premi(sullaFoto.x() + 5, sullaFoto.y() + 5);
  Rilascia(sullaFoto.x() + 5, sullaFoto.y() + 5);
  ASSERT_EQ(album().FotoCorrente, 1);
  ASSERT_EQ(Storia().size(), 2);

  // Ctrl+Z, both keys still held when the restore ends (a key let go during it waits for its
  // end, and its key-up ends the Ctrl mode): the text is back where it stood.
  ASSERT_TRUE(TastoDellaStoria(*f, Qt::Key_Control, Qt::ControlModifier, {}));
  ASSERT_EQ(f->List2->ListIndex(), 0);
  ASSERT_EQ(posto(), QPoint(400, 300));
  ASSERT_EQ(statoCanvas().TastoCtrl, Vero) << "Ctrl is still held";
  Premi(600, 450);  // the background, away from the text
  Rilascia(600, 450);
  QTest::keyRelease(f, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyRelease(f, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(posto(), QPoint(400, 300));
  EXPECT_EQ(Storia(), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta TESTO")}));
  EXPECT_EQ(f->List2->ListIndex(), 0) << "no step recorded";
}

TEST_F(Tasti, AltECtrlCambianoIlModoDellaTelaFinoAlRilascio) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  QTest::keyPress(f, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(statoCanvas().TastoAlt, Vero);
  EXPECT_TRUE(tela.InteractionOption(QStringLiteral("OBJECTSELECT")));
  EXPECT_FALSE(tela.InteractionOption(QStringLiteral("MOVELAYERS")));
  QTest::keyRelease(f, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(statoCanvas().TastoAlt, Falso);
  EXPECT_TRUE(tela.InteractionOption(QStringLiteral("MOVELAYERS")));
  EXPECT_FALSE(tela.InteractionOption(QStringLiteral("OBJECTSELECT")));
  // Ctrl: the resize mode only with a photo selected.
  QTest::keyPress(f, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(statoCanvas().TastoCtrl, Falso);
  QTest::keyRelease(f, Qt::Key_Control, Qt::NoModifier);
  album().FotoCorrente = 1;
  tela.LayersCurrent(1);
  QTest::keyPress(f, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(statoCanvas().TastoCtrl, Vero);
  QTest::keyRelease(f, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(statoCanvas().TastoCtrl, Falso);
}

TEST_F(Tasti, ITastiCheLaFinestraNonUsaArrivanoAlleCaselle) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  album().FotoCorrente = 1;
  f->ImageEnX1->LayersCurrent(1);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  f->Text_X->setFocus();
  f->Text_X->SetText(QString());
  QTest::keyClicks(f->Text_X, QStringLiteral("12,5"));
  EXPECT_EQ(f->Text_X->Text(), QStringLiteral("12,5"));
  QTest::keyClick(f->Text_X, Qt::Key_Backspace);
  QTest::keyClick(f->Text_X, Qt::Key_Left);
  QTest::keyClick(f->Text_X, Qt::Key_Delete);  // the photo stays: the box had the key
  EXPECT_EQ(f->Text_X->Text(), QStringLiteral("12"));
  int cancella = 0;
  f->Pict_cancellaFoto->Click = [&] { ++cancella; };
  f->ImageEnX1->setFocus();
  QTest::keyClick(f->ImageEnX1, Qt::Key_Delete);
  EXPECT_EQ(cancella, 1);
}

// Characters typed faster than the window handles them reach each box in the order typed, from
// the keyboard's queue or posted behind each other: the window's key handler lets events run
// before it passes a key on, and the keys typed after it wait for it.
TEST_F(Tasti, ICaratteriBattutiDiFilaArrivanoInOrdineInOgniCasella) {
  const struct {
    const char* nome;
    ui::TextBox* FormAlbum_libero::*casella;
  } caselle[] = {{"Text_X", &FormAlbum_libero::Text_X},
                 {"Text_Y", &FormAlbum_libero::Text_Y},
                 {"Text_L", &FormAlbum_libero::Text_L},
                 {"Text_A", &FormAlbum_libero::Text_A},
                 {"TextPagina", &FormAlbum_libero::TextPagina}};
  for (const auto& c : caselle)
    for (bool coda : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (coda ? ", dalla tastiera" : ", postati"));
      Pagina();
      Foto(1, 40, 30, 150, 100);
      album().FotoCorrente = 1;
      f->ImageEnX1->LayersCurrent(1);
      f->Pic_contenitore_puls_foto->SetVisible(true);
      ui::TextBox* t = f->*c.casella;
      t->setFocus();
      t->SetText(QString());
      ASSERT_TRUE(t->hasFocus());
      if (coda)
        AccodaTesto(t, QStringLiteral("123"));
      else
        PostaTesto(t, QStringLiteral("123"));
      LasciaArrivare();
      EXPECT_EQ(t->Text().toStdString(), "123");
      TearDown();
      SetUp();
    }
}

TEST_F(Tasti, UnaFrecciaSpostaLaFotoDiUnPixelEUnPasso) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  album().FotoCorrente = 1;
  f->ImageEnX1->LayersCurrent(1);
  statoCanvas().OggettoSelezionato = -1;
  f->ImageEnX1->setFocus();
  QTest::keyClick(f->ImageEnX1, Qt::Key_Right);
  QTest::keyClick(f->ImageEnX1, Qt::Key_Down);
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 101);
  EXPECT_EQ(f->ImageEnX1->LayersGetPosY(1), 81);
  EXPECT_EQ(RecordCorrente()->Foto[1].PosX, 101);
  EXPECT_EQ(RecordCorrente()->Foto[1].PosY, 81);
  EXPECT_EQ(Storia(), (QStringList{QStringLiteral("sposta FOTO"), QStringLiteral("sposta FOTO")}));
  // A second key-up of the canvas without the window's key-down moves nothing, and records
  // nothing.
  f->CanvasKeyUp(ui::vk::Right, 0);
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 101);
  EXPECT_EQ(Storia().size(), 2);
}

// An arrow that moves nothing records no step: the list keeps the steps that did something, and
// the oldest of them do not fall out of it for keys that changed nothing.
TEST_F(Tasti, UnTastoCheNonSpostaNullaNonRegistraPassi) {
  struct Caso {
    const char* nome;
    std::function<void(FormAlbum_libero&, int testo)> prepara;
    Qt::Key tasto;
  };
  const auto testoScelto = [](FormAlbum_libero& w, int t) {
    album().FotoCorrente = 0;
    w.ImageEnX1->LayersCurrent(0);
    statoCanvas().TestoCorrente = static_cast<float>(t);
    statoCanvas().OggettoSelezionato = 0;
  };
  const auto fotoScelta = [](FormAlbum_libero& w, int) {
    album().FotoCorrente = 1;
    w.ImageEnX1->LayersCurrent(1);
    statoCanvas().OggettoSelezionato = -1;
  };
  const Caso casi[] = {
      {"testo scelto, il fuoco nel numero di pagina",
       [&](FormAlbum_libero& w, int t) {
         testoScelto(w, t);
         w.TextPagina->setFocus();
       },
       Qt::Key_Right},
      {"foto scelta, il fuoco nella casella della X",
       [&](FormAlbum_libero& w, int t) {
         fotoScelta(w, t);
         w.Pic_contenitore_puls_foto->SetVisible(true);
         w.Text_X->setFocus();
       },
       Qt::Key_Left},
      {"foto bloccata",
       [&](FormAlbum_libero& w, int t) {
         fotoScelta(w, t);
         RecordCorrente()->Foto[1].Bloccata = Vero;
         w.ImageEnX1->setFocus();
       },
       Qt::Key_Down},
      {"niente di scelto",
       [](FormAlbum_libero& w, int) {
         album().FotoCorrente = 0;
         w.ImageEnX1->LayersCurrent(0);
         statoCanvas().OggettoSelezionato = -1;
         w.ImageEnX1->setFocus();
       },
       Qt::Key_Up},
      {"un tasto che non gira, poi il più del tastierino",
       [&](FormAlbum_libero& w, int t) {
         testoScelto(w, t);
         w.ImageEnX1->setFocus();
         w.ImageEnX1->SetObjectProperty(t, QStringLiteral("KIND"), QStringLiteral("6"));
         QTest::keyPress(&w, Qt::Key_Alt, Qt::AltModifier);
         QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
         QTest::keyRelease(&w, Qt::Key_Alt, Qt::NoModifier);
       },
       Qt::Key_Plus},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Pagina();
    Foto(1, 100, 80, 150, 100);
    const int t = Testo(400, 300);
    imaging::ImageCanvas& tela = *f->ImageEnX1;
    k.prepara(*f, t);
    const QStringList prima = Storia();
    const QString angolo = tela.GetObjectProperty(t, QStringLiteral("FONTANGLE"));
    const Qt::KeyboardModifiers mod = k.tasto == Qt::Key_Plus ? Qt::KeypadModifier : Qt::NoModifier;
    ASSERT_NO_FATAL_FAILURE(TastoSulloSchermo(k.tasto, mod));
    EXPECT_EQ(tela.LayersGetPosX(1), 100);
    EXPECT_EQ(tela.LayersGetPosY(1), 80);
    EXPECT_EQ(tela.GetObjectProperty(t, QStringLiteral("LEFT")), QStringLiteral("400"));
    EXPECT_EQ(tela.GetObjectProperty(t, QStringLiteral("TOP")), QStringLiteral("300"));
    EXPECT_EQ(tela.GetObjectProperty(t, QStringLiteral("FONTANGLE")), angolo);
    EXPECT_EQ(Storia(), prima);
    TearDown();
    SetUp();
  }
}

// The text just made in the dialog is the one the arrows move, at once, one step a press: the
// button clicked to make it had the focus, and the canvas gets it back when the dialog closes.
TEST_F(Tasti, LeFrecceSpostanoSubitoIlTestoAppenaFatto) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  Testo(400, 300);  // a text there already: the new one is the second
  f->Pict_pann_testo->SetVisible(true);
  altraModale = [](ui::Form& form) {
    auto* d = dynamic_cast<FormTesti*>(&form);
    ASSERT_NE(d, nullptr) << form.objectName().toStdString();
    d->Text1->setFocus();
    d->Text1->selectAll();
    QTest::keyClicks(d->Text1, QStringLiteral("Auguri"));
    QTest::mouseClick(d->PictOK, Qt::LeftButton);
  };
  ASSERT_NO_FATAL_FAILURE(ClicSulloSchermo(f->Pict_Testo));
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  ASSERT_EQ(tela.ObjectsCount(), 2);
  const int i = 1;
  ASSERT_EQ(tela.GetObjectProperty(i, QStringLiteral("TEXT")), QStringLiteral("Auguri"));
  ASSERT_EQ(Storia().last(), QStringLiteral("testo multilinea"));
  const QStringList prima = Storia();
  const int x = tela.GetObjectProperty(i, QStringLiteral("LEFT")).toInt();
  const int y = tela.GetObjectProperty(i, QStringLiteral("TOP")).toInt();
  for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down})
    ASSERT_NO_FATAL_FAILURE(TastoSulloSchermo(k));
  EXPECT_EQ(tela.GetObjectProperty(i, QStringLiteral("LEFT")).toInt(), x + 1);
  EXPECT_EQ(tela.GetObjectProperty(i, QStringLiteral("TOP")).toInt(), y + 2);
  EXPECT_EQ(Storia(), prima + QStringList(3, QStringLiteral("sposta TESTO")));
  imaging::ImageCanvas letto;
  ASSERT_TRUE(letto.LoadFromFileIEV(FileOggettiPagina(album().PaginaCorrente)));
  ASSERT_EQ(letto.ObjectsCount(), 2);
  EXPECT_EQ(letto.GetObjectProperty(i, QStringLiteral("TOP")).toInt(), y + 2);
  // The photo and the other text stay where they were.
  EXPECT_EQ(tela.LayersGetPosX(1), 100);
  EXPECT_EQ(tela.GetObjectProperty(0, QStringLiteral("LEFT")), QStringLiteral("400"));
}

TEST_F(Tasti, UnTestoSpostatoOCancellatoDaiTastiRestaNelFileDellaPagina) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  const int t = Testo(400, 300);
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  album().FotoCorrente = 0;
  tela.LayersCurrent(0);
  statoCanvas().TestoCorrente = static_cast<float>(t);
  statoCanvas().OggettoSelezionato = 0;
  f->ImageEnX1->setFocus();
  QTest::keyClick(f->ImageEnX1, Qt::Key_Left);
  EXPECT_EQ(tela.GetObjectProperty(t, QStringLiteral("LEFT")), QStringLiteral("399"));
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("sposta TESTO")});
  imaging::ImageCanvas letto;
  ASSERT_TRUE(letto.LoadFromFileIEV(FileOggettiPagina(album().PaginaCorrente)));
  EXPECT_EQ(letto.GetObjectProperty(0, QStringLiteral("LEFT")), QStringLiteral("399"));

  // Delete: the step even without a selection, and the file follows at once.
  QTest::keyClick(f->ImageEnX1, Qt::Key_Delete);
  EXPECT_EQ(tela.ObjectsCount(), 1);
  EXPECT_EQ(Storia().last(), QStringLiteral("cancella testo"));
  tela.SelectObject(t);
  QTest::keyClick(f->ImageEnX1, Qt::Key_Delete);
  EXPECT_EQ(tela.ObjectsCount(), 0);
  ASSERT_TRUE(letto.LoadFromFileIEV(FileOggettiPagina(album().PaginaCorrente)));
  EXPECT_EQ(letto.ObjectsCount(), 0);

  // A typed size rebuilds the photo, which reloads the page's texts: the text stays deleted.
  album().FotoCorrente = 1;
  tela.LayersCurrent(1);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  f->Text_L->setFocus();
  f->Text_L->SetText(QStringLiteral("60"));
  QTest::keyClick(f->Text_L, Qt::Key_Return);
  EXPECT_EQ(RecordCorrente()->Foto[1].Larghezza, 100);
  EXPECT_EQ(tela.ObjectsCount(), 0);
}

TEST_F(Tasti, AltEIlMenoDelTastierinoGiranoIlTestoRuotabile) {
  Pagina();
  const int t = Testo(300, 200);
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  tela.SetObjectProperty(t, QStringLiteral("KIND"), QStringLiteral("6"));
  tela.SetObjectProperty(t, QStringLiteral("FONTANGLE"), QStringLiteral("10"));
  statoCanvas().TestoCorrente = static_cast<float>(t);
  QTest::keyPress(f, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyPress(f, Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier);
  QTest::keyPress(f, Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_EQ(tela.GetObjectProperty(t, QStringLiteral("FONTANGLE")), QStringLiteral("12"));
  QTest::keyRelease(f, Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("ruota TESTO")});
  imaging::ImageCanvas letto;
  ASSERT_TRUE(letto.LoadFromFileIEV(FileOggettiPagina(album().PaginaCorrente)));
  EXPECT_EQ(letto.GetObjectProperty(0, QStringLiteral("FONTANGLE")), QStringLiteral("12"));
  // A text of another kind does not turn.
  tela.SetObjectProperty(t, QStringLiteral("KIND"), QStringLiteral("11"));
  QTest::keyPress(f, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyClick(f, Qt::Key_Plus, Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_EQ(tela.GetObjectProperty(t, QStringLiteral("FONTANGLE")), QStringLiteral("12"));
  EXPECT_EQ(Storia().size(), 1);
}

}  // namespace
}  // namespace q4::prova
