// The canvas popup menu (its entries for each state, its openers, the page-panel requests),
// the info menu, the page-count menu and the edition switch.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormParametriStoria.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

// An empty fixture: it gives these tests a suite name of their own, while everything they share
// comes from ProvaFinestra.
class Menu : public ProvaFinestra {};

// The state of the popup for one situation.
struct CasoMenu {
  // Becomes the last part of the test's name through the lambda that closes the instantiation, so
  // it must be unique and hold nothing but letters, digits and underscores.
  const char* nome;
  // Written to the album when there are records, and also read as an expectation: Mn4 is shown and
  // info_redim is enabled exactly when this is true.
  bool aperto;
  int record;  // 0: no album records
  // The slot made current before the menu state is worked out. With 0, as in sfondoConTesti, the
  // photo entries are expected off.
  int foto;
  bool bloccata;
  float rotazione;
  // The checks treat 1 as shadow on and every other value as shadow off.
  std::uint8_t ombra;
  bool maschera, cornice;
  // True puts one text object on the canvas, with or without an album.
  bool testi;
  // expectations
  bool vociFoto;
  // Open and New share this value; it is true just in the case without an album, where chiudiSalva
  // is false.
  bool apriNuovo;
  bool chiudiSalva;
  bool vociPagina;  // shown
  bool vociTesto;   // shown
  // Needs both a text and photo 0 as the current one: sfondoConTesti expects true, fotoConTesti
  // has a text too but photo 1 is current, so it expects false.
  bool testoAbilitato;
};

// Joins the window fixture with gtest's parameter interface, so that each CasoMenu gets a test,
// and a window, of its own.
class MenuOpzioni : public Menu, public ::testing::WithParamInterface<CasoMenu> {};

// No menu is popped up here: the case is written straight into the album state,
// ControllaOpzioniMenu works out the entries, and their Enabled and Visible values are read from
// the form.
TEST_P(MenuOpzioni, VociAbilitateEMostrate) {
  const CasoMenu& c = GetParam();
  FormAlbum_libero& f = Avvia();
  // Without records there is no photo slot to fill in, so the whole block is skipped and the form
  // stays as it started.
  if (c.record > 0) {
    AlbumInMemoria(16, c.record);
    album().AlbumAperto = ComeFlag(c.aperto);
    // The current photo has to be set before SlotFotoCorrente is called, because the slot returned
    // depends on it and the fields below are written through that pointer.
    album().FotoCorrente = static_cast<std::uint8_t>(c.foto);
    DatiFoto* s = SlotFotoCorrente();
    s->Bloccata = ComeFlag(c.bloccata);
    s->Rotazione = c.rotazione;
    s->Ombra = c.ombra;
    s->Maschera = c.maschera ? QStringLiteral("ovale") : QString();
    s->Cornice = c.cornice ? QStringLiteral("oro") : QString();
  }
  // Kept outside the block above, since the text lives on the canvas and not in the album record.
  if (c.testi) f.ImageEnX1->AddObject();
  f.ControllaOpzioniMenu();

  // These seven entries go on and off together. The entry's name is printed on failure, as the
  // loop alone would not tell which one was wrong.
  for (ui::MenuItem* v :
       {f.Mn_opzione_VediFoto, f.Mn_opzione_Modifica, f.Mn_opzione_Occhi, f.Mn_opzione_PortaPrimo,
        f.Mn_opzione_PortaFondo, f.Mn_opzione_Ripristina, f.Mn_opzione_Ritaglio})
    EXPECT_EQ(v->Enabled(), c.vociFoto) << v->Name().toStdString();
  EXPECT_EQ(f.Mn_opzione_Apri->Enabled(), c.apriNuovo);
  EXPECT_EQ(f.Mn_opzione_Nuovo->Enabled(), c.apriNuovo);
  EXPECT_EQ(f.Mn_opzione_chiudi->Enabled(), c.chiudiSalva);
  EXPECT_EQ(f.Mn_opzione_Salva->Enabled(), c.chiudiSalva);
  EXPECT_EQ(f.Mnu_controllo->Enabled(), c.chiudiSalva);
  EXPECT_EQ(f.Mn_opzione_AggiungiPagine->Enabled(), c.chiudiSalva);
  EXPECT_EQ(f.Mn_opzione_SpostaPagina->Enabled(), c.chiudiSalva);
  for (ui::MenuItem* v : {f.Mn_opzione_PrimaPagina, f.Mn_opzione_PaginaAvanti,
                          f.Mn_opzione_PaginaIndietro, f.Mn_opzione_ultimaPagina})
    EXPECT_EQ(v->Visible(), c.vociPagina) << v->Name().toStdString();
  // Shown and enabled are separate expectations: in fotoSemplice the entry is visible but greyed,
  // because there is no text to bring forward.
  EXPECT_EQ(f.Mn_PrimoPiano->Visible(), c.vociTesto);
  EXPECT_EQ(f.Mn_PrimoPiano->Enabled(), c.testoAbilitato);
  EXPECT_EQ(f.Mn_ultimoPiano->Enabled(), c.testoAbilitato);
  EXPECT_EQ(f.Mn4->Visible(), c.aperto);
  EXPECT_EQ(f.info_redim->Enabled(), c.aperto);
  // Never shown in any state.
  for (ui::MenuItem* v : {f.Mn_opzione_Importa, f.Mn_opzione_Esporta, f.Mn_opzione_StampaJPG,
                          f.Mn_opzione_StampaPDF, f.Mn8})
    EXPECT_FALSE(v->Visible()) << v->Name().toStdString();

  // With the photo entries on, each pair of opposites has exactly one side enabled. In
  // fotoBloccataRuotataConOmbra the photo is locked, turned by 12.5 and has shadow 1, so Sblocca,
  // RuotaOFF and ombraOFF are on while their opposites are off.
  if (c.vociFoto) {
    EXPECT_EQ(f.Mn_opzione_blocca->Enabled(), !c.bloccata);
    EXPECT_EQ(f.Mn_opzione_Sblocca->Enabled(), c.bloccata);
    EXPECT_EQ(f.Mn_opzione_Ruota->Enabled(), c.rotazione == 0);
    EXPECT_EQ(f.Mn_opzione_RuotaOFF->Enabled(), c.rotazione != 0);
    EXPECT_EQ(f.Mn_opzione_Ombra->Enabled(), c.ombra != 1);
    EXPECT_EQ(f.Mn_opzione_ombraOFF->Enabled(), c.ombra == 1);
    EXPECT_EQ(f.Mn_opzione_TogliMaschera->Enabled(), c.maschera);
    EXPECT_EQ(f.Mn_opzione_TogliCornice->Enabled(), c.cornice);
    EXPECT_FALSE(f.Mn9->Visible());
  } else {
    // With the photo entries off, both sides of a pair are off, whatever the slot holds: lock and
    // unlock are equally disabled.
    for (ui::MenuItem* v : {f.Mn_opzione_blocca, f.Mn_opzione_Sblocca, f.Mn_opzione_Ruota,
                            f.Mn_opzione_TogliMaschera})
      EXPECT_FALSE(v->Enabled()) << v->Name().toStdString();
  }
}

// The values are positional, so a field added to CasoMenu must be added at the same place in every
// row. fotoInternoCopertina and fotoInternoRetro differ from fotoSemplice in the record alone, 2
// and 19 instead of 5, and that is enough to turn the photo entries off.
INSTANTIATE_TEST_SUITE_P(
    Casi, MenuOpzioni,
    ::testing::Values(
        // name, open, record, photo, locked, rotation, shadow, mask, frame, texts
        CasoMenu{"senzaAlbum", false, 0, 0, false, 0, 0, false, false, false, false, true, false,
                 false, false, false},
        CasoMenu{"fotoSemplice", true, 5, 1, false, 0, 0, false, false, false, true, false, true,
                 true, true, false},
        CasoMenu{"fotoBloccataRuotataConOmbra", true, 5, 2, true, 12.5f, 1, true, false, false,
                 true, false, true, true, true, false},
        CasoMenu{"fotoConCornice", true, 7, 3, false, 0, 0, false, true, false, true, false, true,
                 true, true, false},
        CasoMenu{"fotoInternoCopertina", true, 2, 1, false, 0, 0, false, false, false, false, false,
                 true, true, true, false},
        CasoMenu{"fotoInternoRetro", true, 19, 1, false, 0, 0, false, false, false, false, false,
                 true, true, true, false},
        CasoMenu{"sfondoConTesti", true, 5, 0, false, 0, 0, false, false, true, false, false, true,
                 true, true, true},
        CasoMenu{"fotoConTesti", true, 5, 1, false, 0, 0, false, false, true, true, false, true,
                 true, true, false}),
    [](const auto& i) { return std::string(i.param.nome); });

// ControllaOpzioniMenu can hide the history entry but does not show it again: after on, off, on
// within one window the entry is still hidden. Code that needs it back has to show it elsewhere.
TEST_F(Menu, LaStoriaSpentaToglieLaVoceSenzaRimetterla) {
  FormAlbum_libero& f = Avvia();
  statoCanvas().StoriaAttiva = Vero;
  f.ControllaOpzioniMenu();
  EXPECT_TRUE(f.Mnu_storia->Visible());
  statoCanvas().StoriaAttiva = Falso;
  f.ControllaOpzioniMenu();
  EXPECT_FALSE(f.Mnu_storia->Visible());
  statoCanvas().StoriaAttiva = Vero;
  f.ControllaOpzioniMenu();
  EXPECT_FALSE(f.Mnu_storia->Visible());
}

// A right click on each of the three parts of the page area shows the popup; its two page
// entries open their panels once the menu has closed and leave no request behind.
TEST_F(Menu, LeRichiesteDelPannelloPaginaNonRestanoDopoIlMenu) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 5);
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  // The counters replace the two buttons' own Click handlers, so the panels do not open and each
  // request can be counted.
  int gestione = 0, sposta = 0;
  f.PictPagine->Click = [&] { ++gestione; };
  f.PictSpostaPagine->Click = [&] { ++sposta; };

  // Captured by reference by the hook, so every step sets it before its click. An empty list means
  // that the menu is closed without a choice.
  QStringList scelta;
  int menuMostrati = 0;
  // Runs while the popup is open and has to close it, by a choice or by dismissing it; the press
  // that opened it returns after that.
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu& m, QMenu& q) {
    ++menuMostrati;
    EXPECT_EQ(m.Name(), QStringLiteral("MnuOpzioni"));
    if (scelta.isEmpty())
      ui::testing::DismissMenu(q);
    else
      EXPECT_TRUE(ui::testing::ChooseMenuItem(q, scelta));
  });

  // From the page frame and from the fixed page image.
  scelta = {QStringLiteral("aggiungi/rimuovi pagine")};
  PremiDestro(f.PictPagina);
  EXPECT_EQ(menuMostrati, 1);
  EXPECT_EQ(gestione, 1);
  // The entry leaves a request that is served once the menu is closed. It must be cleared by then,
  // or the next popup would open the panel again.
  EXPECT_EQ(editor().RichiestaAggiungiPagine, Falso);

  scelta = {QStringLiteral("Sposta una pagina")};
  // The canvas event is raised directly; its first argument is the button, 1 for the right one and
  // 0 for the left one used further down.
  f.ImageEnXPagina->MouseDown(1, 0, 10, 10);
  EXPECT_EQ(menuMostrati, 2);
  EXPECT_EQ(sposta, 1);
  EXPECT_EQ(editor().RichiestaSpostaPagina, Falso);

  // A later click on the canvas, with the menu closed unused, opens no panel.
  scelta.clear();
  f.ImageEnX1->MouseDown(1, 0, 10, 10);
  EXPECT_EQ(menuMostrati, 3);
  // The sum is still the two openings counted above, one for each panel, so neither request was
  // served twice.
  EXPECT_EQ(gestione + sposta, 2);

  // The left button opens no menu.
  QTest::mousePress(f.PictPagina, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  f.ImageEnXPagina->MouseDown(0, 0, 10, 10);
  EXPECT_EQ(menuMostrati, 3);
}

TEST_F(Menu, IlMenuDallaTelaSceglieIlLivelloSottoIlPuntatore) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 5);
  f.Oggettivisibili_SI_NO(Vero);
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  // Layer 1 is the photo, above layer 0, the background.
  tela.LayersAdd();
  QImage foto(40, 30, QImage::Format_RGB32);
  foto.fill(Qt::red);
  tela.SetCurrentImage(foto);
  // A 40 by 30 image placed at 100, 100 covers columns 100 to 139 and rows 100 to 129, so the
  // click at 110, 110 falls inside it.
  tela.LayersSetPosX(1, 100);
  tela.LayersSetPosY(1, 100);
  // Back to the background, so that layer 1 can become current through the click alone.
  tela.LayersCurrent(0);
  // The locked photo shows whether the entries were worked out for the photo under the pointer: if
  // they were computed before the selection, the lock entry would not reflect this slot.
  SlotFoto(*RecordCorrente(), 1)->Bloccata = Vero;
  // Starts at the value the test rejects, so a hook that does not run makes the test fail.
  bool bloccaAbilitato = true;
  int sblocchi = 0;
  f.Pict_BloccaFoto->Click = [&] { ++sblocchi; };
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
    bloccaAbilitato = f.Mn_opzione_blocca->Enabled();
    EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {QStringLiteral("Sblocca la foto")}));
  });
  tela.MouseDown(1, 0, 110, 110);
  EXPECT_EQ(album().FotoCorrente, 1);
  EXPECT_EQ(tela.LayersCurrent(), 1);
  EXPECT_FALSE(bloccaAbilitato);
  EXPECT_EQ(sblocchi, 1);
}

TEST_F(Menu, MenuInfo) {
  FormAlbum_libero& f = Avvia();
  int mostrati = 0;
  QStringList voci;
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu& m, QMenu& q) {
    ++mostrati;
    EXPECT_EQ(m.Name(), QStringLiteral("mnInfo"));
    // Separators and hidden entries are left out, so the list compared below is what the user can
    // read, in order.
    for (QAction* a : q.actions())
      if (a->isVisible() && !a->isSeparator()) voci << a->text();
    ui::testing::DismissMenu(q);
  });
  // The info menu answers to the left button, the opposite of the canvas popup, and it opens on
  // the press, without waiting for the release.
  QTest::mousePress(f.PictInfo, Qt::RightButton);
  EXPECT_EQ(mostrati, 0);
  QTest::mousePress(f.PictInfo, Qt::LeftButton);
  EXPECT_EQ(mostrati, 1);
  EXPECT_EQ(voci,
            (QStringList{QStringLiteral("informazioni sull'album ( F5 )"),
                         QStringLiteral("Informazione generali (foto, testi e combinazione di "
                                        "tasti)"),
                         QStringLiteral("attiva/disattiva la gestione della storia"),
                         QStringLiteral("visualizza/nascondi le guide di centro pagina       "
                                        "(CTRL+ R)")}));
}

TEST_F(Menu, LeGuideDiCentroPaginaDalMenuEDaiTasti) {
  FormAlbum_libero& f = Avvia();
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
    EXPECT_TRUE(ui::testing::ChooseMenuItem(
        q, {QStringLiteral("visualizza/nascondi le guide di centro pagina       (CTRL+ R)")}));
  });
  // With no album open there is no page to mark: the entry and the keys do nothing.
  QTest::mousePress(f.PictInfo, Qt::LeftButton);
  QTest::keyClick(&f, Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(&f, Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(&f, Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(f.PictLineetta_Vt[2]->isHidden());
  EXPECT_TRUE(f.PictLineetta_Oz[2]->isHidden());
  EXPECT_EQ(editor().GuideCentroVisibili, Falso);

  // The same window goes on with an album, so the entry that had no effect above now turns the
  // guides on.
  AlbumInMemoria();
  QTest::mousePress(f.PictInfo, Qt::LeftButton);
  EXPECT_TRUE(f.PictLineetta_Vt[2]->Visible());
  EXPECT_TRUE(f.PictLineetta_Oz[2]->Visible());
  EXPECT_EQ(editor().GuideCentroVisibili, Vero);
  // The keys and the menu entry switch the same state: what the menu turned on, Ctrl+R turns off.
  QTest::keyClick(&f, Qt::Key_R, Qt::ControlModifier);
  EXPECT_FALSE(f.PictLineetta_Vt[2]->Visible());
  EXPECT_EQ(editor().GuideCentroVisibili, Falso);
}

TEST_F(Menu, LaStoriaDalMenuSpostaLaRigaDeiPulsanti) {
  FormAlbum_libero& f = Avvia();
  ASSERT_EQ(statoCanvas().StoriaAttiva, Vero);
  // Has to be in place before the press on PictInfo, because the settings window opens and closes
  // inside that press. The cast leaves any other modal window alone.
  altraModale = [](ui::Form& m) {
    if (auto* p = dynamic_cast<FormParametriStoria*>(&m)) {
      // The window opens with the present setting already chosen, which is on here.
      EXPECT_TRUE(p->StoriaScelta);
      EXPECT_EQ(p->LabTitoloFinestra->Caption(), QStringLiteral("Parametri del fotolibro"));
      EXPECT_FALSE(p->LabTitoloFinestra->isHidden());
      QTest::mouseClick(p->Picture15, Qt::LeftButton);  // the caption "disattiva"
      QTest::keyClick(p, Qt::Key_Escape);               // keys do nothing
      EXPECT_TRUE(p->isVisible());
      QTest::mouseClick(p->PictOK, Qt::LeftButton);
    }
  };
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
    EXPECT_TRUE(ui::testing::ChooseMenuItem(
        q, {QStringLiteral("attiva/disattiva la gestione della storia")}));
  });
  QTest::mousePress(f.PictInfo, Qt::LeftButton);
  EXPECT_EQ(statoCanvas().StoriaAttiva, Falso);
  // The choice is also stored, not just kept in the canvas state, so both are checked.
  EXPECT_EQ(LeggeStoriaSiNo(), 0);
  // With the history button hidden, the other buttons of the row take these places.
  EXPECT_EQ(f.PictCopertina->Left(), 50);
  EXPECT_EQ(f.Pict_GestionePagine->Left(), 128);
  EXPECT_FALSE(f.Pict_p_storia->Visible());
}

// The history turned on from the menu over an open album page starts from that page as it
// stands, as an opened page does: the first change made then can be undone.
TEST_F(Menu, LaStoriaAccesaDalMenuParteDallaPaginaInVista) {
  // Written before the window starts, because the setting is read at start-up; the assertion on
  // StoriaAttiva confirms that it was taken.
  ScriviFileProgramma(QStringLiteral("StoriaSiNo.dat"), "0\r\n");
  // Sixteen pages with one photo each, which gives the two layers expected below: the background
  // and the photo.
  FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int) { return 1; });
  ASSERT_EQ(statoCanvas().StoriaAttiva, Falso);
  ASSERT_NO_FATAL_FAILURE(MareSullaPrimaPagina());
  CostruisceLaPagina(f.FinestraDiPagina());
  ASSERT_EQ(f.ImageEnX1->LayersCount(), 2);
  // List2 holds the steps of the history, so it must be empty while the history is off.
  ASSERT_EQ(f.List2->ListCount(), 0);
  altraModale = [](ui::Form& m) {
    if (auto* p = dynamic_cast<FormParametriStoria*>(&m)) {
      QTest::mouseClick(p->Picture13, Qt::LeftButton);  // the caption "attiva"
      QTest::mouseClick(p->PictOK, Qt::LeftButton);
    }
  };
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
    EXPECT_TRUE(ui::testing::ChooseMenuItem(
        q, {QStringLiteral("attiva/disattiva la gestione della storia")}));
  });
  QTest::mousePress(f.PictInfo, Qt::LeftButton);
  ASSERT_EQ(statoCanvas().StoriaAttiva, Vero);
  // Turning it on records one step, the page as it stands. Without that step the first change
  // would have no earlier state to return to.
  ASSERT_EQ(f.List2->ListCount(), 1);
  EXPECT_EQ(f.List2->List(0), QStringLiteral("apri"));

  // A photo moved by the arrow, then Ctrl+Z: the photo is back where it stood.
  album().FotoCorrente = 1;
  f.ImageEnX1->LayersCurrent(1);
  statoCanvas().OggettoSelezionato = -1;
  f.ImageEnX1->setFocus();
  QTest::keyClick(f.ImageEnX1, Qt::Key_Right);
  // One press moves the photo by one pixel, from 40 to 41, and adds the second step to the list.
  ASSERT_EQ(f.ImageEnX1->LayersGetPosX(1), 41);
  ASSERT_EQ(f.List2->ListCount(), 2);
  QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
  // Undo moves the index back to step 0 and keeps the later step in the list, which is why the
  // count is still 2 at the end.
  EXPECT_EQ(f.List2->ListIndex(), 0);
  EXPECT_EQ(f.ImageEnX1->LayersGetPosX(1), 40);
  // The album record must follow the canvas, otherwise the page would be rebuilt with the photo at
  // 41.
  EXPECT_EQ(album().Pagine[3].Foto[1].PosX, 40);

  // Turned on again while on: nothing is added.
  QTest::mousePress(f.PictInfo, Qt::LeftButton);
  EXPECT_EQ(f.List2->ListCount(), 2);
}

TEST_F(Menu, MenuDelNumeroDiPagine) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16);
  CaricaMenuPagine(f.MenuConteggioPagine);
  ASSERT_GE(f.MenuConteggioPagine.Mn_pagine.size(), 3u);
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
    EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {QStringLiteral("20")}));
  });
  f.pagine->Popup();
  EXPECT_EQ(f.LabPag->Caption(), QStringLiteral("20"));
  EXPECT_EQ(nuovoAlbum().PagineRichieste, 20);
  // The message gives the difference from the album's own count: 20 asked for less 16 present
  // makes 4 to add.
  EXPECT_EQ(f.LabMessaggio->Caption(), QStringLiteral("verranno aggiunte n. 4  pagine"));
  EXPECT_FALSE(f.Pict_ok_pagine->isHidden());
  // Choosing the present count leaves nothing to confirm, so the message is emptied and the OK
  // button is hidden again.
  f.Mn_pagine_Click(0);  // 16: the album's own count
  EXPECT_EQ(f.LabMessaggio->Caption(), QString());
  EXPECT_TRUE(f.Pict_ok_pagine->isHidden());
}

TEST_F(Menu, IPannelliRimettonoLeImmaginiDiRiposo) {
  FormAlbum_libero& f = Avvia();
  // An hourglass is set beforehand so that a panel which resets the pointer can be told from one
  // that leaves it alone.
  f.SetMousePointer(ui::MousePointer::Hourglass);
  Passa(f.PictEsci);
  EXPECT_TRUE(HaImmagine(f.PictEsci, QStringLiteral("PictEsci_Giallo")));
  f.SetMousePointer(ui::MousePointer::Hourglass);
  Passa(f.PictStrumenti);  // the tool column keeps the pointer
  EXPECT_TRUE(HaImmagine(f.PictEsci, QStringLiteral("PictEsci_press")));
  EXPECT_EQ(f.Pointer(), ui::MousePointer::Hourglass);
  for (ui::PictureBox* p : {f.Pict_pann_chiuso, f.Pict_pann_aperto}) {
    // The exit button is highlighted again on each turn; otherwise the resting image left by the
    // turn before would satisfy the check by itself.
    Passa(f.PictEsci);
    f.SetMousePointer(ui::MousePointer::Hourglass);
    Passa(p);
    EXPECT_TRUE(HaImmagine(f.PictEsci, QStringLiteral("PictEsci_press")));
    EXPECT_EQ(f.Pointer(), ui::MousePointer::Default);
  }
  for (ui::PictureBox* p : {f.PictStrumenti, f.Pict_pann_chiuso, f.Pict_pann_aperto}) {
    // Shown again for each panel, since the press before has just closed it.
    f.ListaScelte->SetVisible(true);
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(f.ListaScelte->Visible()) << p->objectName().toStdString();
  }
}

// ---- the edition switch -------------------------------------------------------------------

TEST_F(Menu, LEdizioneNascondeStampaPdfImportaEParametri) {
  FormAlbum_libero& f = Avvia();
  // Reads the five controls as digits, 1 for visible, in the order print, PDF, import, export,
  // print settings. "00010" means that export alone is shown.
  auto stato = [&] {
    return QString::fromLatin1("%1%2%3%4%5")
        .arg(f.PictStampa->Visible())
        .arg(f.PictStampaPDF->Visible())
        .arg(f.PictImporta->Visible())
        .arg(f.PictEsporta->Visible())
        .arg(f.Mnu_parametriStampa->Visible());
  };
  EXPECT_EQ(stato(), QStringLiteral("00010"));  // after start-up
  f.controlloButtonStampa();                    // a new album is made
  EXPECT_EQ(stato(), QStringLiteral("00000"));
  f.controlloTipologia();  // saved, or closed
  EXPECT_EQ(stato(), QStringLiteral("00010"));
  // The order matters: controlloButtonStampa hides export, as the new album case showed, and
  // ApplicaEsportaDopoApertura, called last, brings it back.
  f.controlloTipologia();  // opened: inside the open, then the print refresh and the rule
  f.controlloButtonStampa();
  f.ApplicaEsportaDopoApertura();
  EXPECT_EQ(stato(), QStringLiteral("00010"));

  // The other settings do what their steps say.
  ComandiEdizione laboratorio;
  laboratorio.EdizioneClienti = false;
  laboratorio.StampaAbilitata = true;
  // Outside the customer edition and with printing enabled, print and PDF appear and export goes.
  f.controlloButtonStampa(laboratorio);
  f.controlloTipologia(laboratorio);
  EXPECT_TRUE(f.PictStampa->Visible());
  EXPECT_TRUE(f.PictStampaPDF->Visible());
  EXPECT_FALSE(f.PictEsporta->Visible());
  ComandiEdizione senza;
  senza.SenzaImportaEsporta = true;
  f.controlloTipologia(senza);
  EXPECT_FALSE(f.PictEsporta->Visible());
  EXPECT_FALSE(f.PictEsporta->Enabled());
  // With import and export gone, the button for a new album moves up into the place of import.
  EXPECT_EQ(f.PictNuovo->Top(), f.PictImporta->Top());
  ComandiEdizione chiusa;
  chiusa.EsportaDopoApertura = false;
  // Export is already hidden at this point; with the setting off the call must leave it so,
  // whereas the default settings above showed it.
  f.ApplicaEsportaDopoApertura(chiusa);
  EXPECT_FALSE(f.PictEsporta->Visible());
}

}  // namespace
}  // namespace q4::prova
