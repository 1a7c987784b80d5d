// The pictures of the main window's buttons: what each shows at rest for the state of the
// album, for a locked and an unlocked photo, and under the pointer.
#include <gtest/gtest.h>

#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

// The tests write album, photo and page state into the shared records, make the window redraw its
// buttons, and compare the picture each control then holds with a named one. Redrawing comes
// either from a direct call such as pulsanti_mod_foto_Norm or from Passa, which brings the pointer
// over a control and also puts the other buttons back to rest. In the picture names, "norm" is
// mostly the light, unavailable look, "press" the available or chosen one and "giallo" the yellow
// one under the pointer. Changing a record alone redraws nothing, so each check needs one of those
// calls first.
class Pulsanti : public ProvaFinestra {
 protected:
  // Starts the window, puts an album in memory and prepares photo 1 with the given lock, crop note
  // and scope. The current photo is set before its slot is fetched, because the slot is looked up
  // from the shared album state. No button is redrawn here; the caller does that.
  FormAlbum_libero& ConFoto(bool bloccata, const QString& nota, const QString& ambito = "foto") {
    FormAlbum_libero& f = Avvia();
    AlbumInMemoria();
    album().FotoCorrente = 1;
    DatiFoto* foto = SlotFotoCorrente();
    foto->NomeFotoOrigine = QStringLiteral("\\mare.jpg");
    foto->Bloccata = ComeFlag(bloccata);
    foto->ParamRitaglio = nota;
    album().AmbitoFoto = ambito;
    return f;
  }
};

// PulsantiFotoBloccata, called directly, turns the tools light and lets the crop button follow the
// note. The general reset that follows sets the tools by scope instead, so the crop button goes
// from "off_norm" to "press" although neither the note nor the lock has changed.
TEST_F(Pulsanti, FotoBloccataERitagliata) {
  FormAlbum_libero& f = ConFoto(true, QStringLiteral("ritaglio|1,5"));
  f.PulsantiFotoBloccata();
  EXPECT_TRUE(HaImmagine(f.Pict_ritaglio, QStringLiteral("Pic_ritaglio_off_norm")));
  EXPECT_TRUE(HaImmagine(f.Pict_BloccaFoto, QStringLiteral("Pict_blocca_OFF_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_cancellaFoto, QStringLiteral("Pict_cancella_norm")));
  EXPECT_TRUE(HaImmagine(f.Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_Norm")));
  EXPECT_TRUE(HaImmagine(f.Pict_ruota, QStringLiteral("PictRuota_norm"), true));
  EXPECT_TRUE(HaImmagine(f.Pict_ombra_OFF, QStringLiteral("PictOmbra_OFF_norm")));
  EXPECT_TRUE(HaImmagine(f.Pict_allineaSU, QStringLiteral("Pict_allineaSU_Norm")));

  // After a reset in the photo scope the tools are blue again; the lock and the shadow buttons
  // keep the lock state.
  Passa(f.PictStrumenti);
  EXPECT_TRUE(HaImmagine(f.Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_ritaglio, QStringLiteral("Pic_ritaglio_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_BloccaFoto, QStringLiteral("Pict_blocca_OFF_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_ombra, QStringLiteral("PictOmbra_norm")));
  EXPECT_TRUE(HaImmagine(f.Pict_ombra_OFF, QStringLiteral("PictOmbra_OFF_norm")));
  // Under the pointer the edit button of a locked photo stays light.
  Passa(f.Pict_modificaFoto);
  // Being blue at rest does not make the button light up: with the photo locked, the pointer turns
  // it light instead of yellow.
  EXPECT_TRUE(HaImmagine(f.Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_Norm")));
  Passa(f.Pict_BloccaFoto);
  EXPECT_TRUE(HaImmagine(f.Pict_BloccaFoto, QStringLiteral("Pict_blocca_OFF_giallo")));
  // A tool the lock does not stop lights up.
  Passa(f.Pict_PortaSu);
  EXPECT_TRUE(HaImmagine(f.Pict_PortaSu, QStringLiteral("Pict_portaSU_giallo")));
}

// One crop note and the picture the crop button must show for it on an unlocked photo.
struct CasoSbloccata {
  const char* nome;
  // Text with a kind before the bar and a number with a decimal comma after it, or empty for no
  // note.
  const char* nota;
  const char* ritaglio;
};

class FotoSbloccata : public Pulsanti, public ::testing::WithParamInterface<CasoSbloccata> {};

// Only the kind before the bar matters. "ritaglio|0,75" and "occhi rossi|1,33" both give the "off"
// picture, while "|0,75" has a number but no kind and is treated like an empty note.
TEST_P(FotoSbloccata, IlPulsanteDelRitaglioSegueLaNota) {
  FormAlbum_libero& f = ConFoto(false, QString::fromUtf8(GetParam().nota));
  f.PulsantiFotoSbloccata();
  EXPECT_TRUE(HaImmagine(f.Pict_ritaglio, QString::fromLatin1(GetParam().ritaglio)));
  EXPECT_TRUE(HaImmagine(f.Pict_BloccaFoto, QStringLiteral("Pict_blocca_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_ombra, QStringLiteral("PictOmbra_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_ruota_off, QStringLiteral("PictRuota_off_Press"), true));
  EXPECT_TRUE(HaImmagine(f.Pict_cancellaFoto, QStringLiteral("Pict_cancella_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_occhiRossi, QStringLiteral("PictOcchio_press")));
  // The same pointer move leaves the button light when the photo is locked, so this is the other
  // half of that rule.
  Passa(f.Pict_modificaFoto);
  EXPECT_TRUE(HaImmagine(f.Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_giallo")));
  Passa(f.Pict_BloccaFoto);
  EXPECT_TRUE(HaImmagine(f.Pict_BloccaFoto, QStringLiteral("Pict_blocca_giallo")));
}

// The nome of each case becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Casi, FotoSbloccata,
    ::testing::Values(CasoSbloccata{"senzaNota", "", "Pic_ritaglio_press"},
                      CasoSbloccata{"occhiRossi", "occhi rossi|1,33", "Pic_ritaglio_off_press"},
                      CasoSbloccata{"ritaglio", "ritaglio|0,75", "Pic_ritaglio_off_press"},
                      CasoSbloccata{"notaSenzaTipo", "|0,75", "Pic_ritaglio_press"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(Pulsanti, FuoriDallAmbitoFotoGliStrumentiSonoChiari) {
  for (const char* ambito : {"pagina", "album"}) {
    SCOPED_TRACE(ambito);
    // Each scope gets a newly started window, so nothing drawn for "pagina" can be mistaken for
    // the result of "album".
    FormAlbum_libero& f = ConFoto(false, {}, QString::fromLatin1(ambito));
    f.pulsanti_mod_foto_Norm();
    EXPECT_TRUE(HaImmagine(f.Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_Norm")));
    EXPECT_TRUE(HaImmagine(f.Pict_ruota, QStringLiteral("PictRuota_norm"), true));
    EXPECT_TRUE(HaImmagine(f.Pict_ingrandisce, QStringLiteral("Pict_ingrandisce_giallo")));
    EXPECT_TRUE(HaImmagine(f.Pict_cancellaFoto, QStringLiteral("Pict_cancella_norm")));
    // The lock still shows on its button and on the shadow buttons.
    EXPECT_TRUE(HaImmagine(f.Pict_BloccaFoto, QStringLiteral("Pict_blocca_press")));
    EXPECT_TRUE(HaImmagine(f.Pict_ombra, QStringLiteral("PictOmbra_press")));
    // No yellow outside the photo scope.
    Passa(f.Pict_riduce);
    EXPECT_TRUE(HaImmagine(f.Pict_riduce, QStringLiteral("Pict_riduce_norm")));
    // From here to the end of the loop body this flag hides the function album(), so the album's
    // records cannot be reached by that name below it.
    const bool album = QLatin1String(ambito) == QLatin1String("album");
    // The restore button is available for the page scope but light for the album scope.
    EXPECT_TRUE(HaImmagine(
        f.Pict_ripristina,
        album ? QStringLiteral("Pict_ripristina_norm") : QStringLiteral("Pict_ripristina_press"),
        true));
    EXPECT_TRUE(HaImmagine(album ? f.Pict_ApplicaAlbum : f.Pict_ApplicaPagina,
                           QStringLiteral("Pict_applica_press"), true));
    // Takes the window down before the next pass starts another; f must not be used after this
    // call.
    resetForms();
  }
}

// With no album in memory there is no photo to read a lock from, and the lock and shadow buttons
// must show the same pictures as for a locked photo.
TEST_F(Pulsanti, SenzaAlbumLaFotoContaComeBloccata) {
  FormAlbum_libero& f = Avvia();
  f.pulsanti_mod_foto_Norm();
  EXPECT_TRUE(HaImmagine(f.Pict_BloccaFoto, QStringLiteral("Pict_blocca_OFF_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_ombra, QStringLiteral("PictOmbra_norm")));
  EXPECT_TRUE(HaImmagine(f.PictNuovo, QStringLiteral("PictNuovo_norm")));
}

TEST_F(Pulsanti, PulsantiDellePagineEDelConteggio) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(20);
  const StatoFondazione& s = fondazione();
  struct Caso {
    int record;
    const char *ini, *su;
  };
  // The last record is read from the album, not assumed to be the 20 asked for, so the end cases
  // stay on the real end.
  const int N = album().NumeroPagine;
  // At record 1 the button to the start is light, at record N the one named Su is light, and at
  // record 7, between the ends, both are available.
  for (const Caso& c : {Caso{1, "Pict_pagina_Ini_norm", "Pict_pagina_Su_press"},
                        Caso{N, "Pict_pagina_Ini_press", "Pict_pagina_Su_norm"},
                        Caso{7, "Pict_pagina_Ini_press", "Pict_pagina_Su_press"}}) {
    SCOPED_TRACE(c.record);
    album().PaginaCorrente = static_cast<std::int16_t>(c.record);
    // The pointer goes to a control outside the group under test, so the page buttons are redrawn
    // at rest for the new record.
    Passa(f.Pict_pann_aperto);
    EXPECT_TRUE(HaImmagine(f.Pict_pagina_Ini, QString::fromLatin1(c.ini)));
    EXPECT_TRUE(HaImmagine(f.Pict_pagina_Su, QString::fromLatin1(c.su)));
    // Under the pointer: light where the move is not possible, yellow elsewhere.
    Passa(f.Pict_pagina_Giu);
    EXPECT_TRUE(HaImmagine(f.Pict_pagina_Giu, c.record == 1
                                                  ? QStringLiteral("Pict_pagina_Giu_norm")
                                                  : QStringLiteral("Pict_pagina_Giu_Giallo")));
  }
  // The limit is pinned first, so that a changed default is reported here and not as a wrong
  // picture below.
  ASSERT_EQ(s.PagineMassime, 60);  // no print parameters: the default
  // The two count buttons depend on the number of pages requested, not on the page shown. At the
  // maximum the forward button is light and the back one available; at the minimum it is the other
  // way round.
  nuovoAlbum().PagineRichieste = s.PagineMassime;
  f.pulsanti_mod_foto_Norm();
  EXPECT_TRUE(HaImmagine(f.PictAvanti, QStringLiteral("Pict_pagina_Fin_norm")));
  EXPECT_TRUE(HaImmagine(f.PictIndietro, QStringLiteral("Pict_pagina_Ini_press")));
  nuovoAlbum().PagineRichieste = s.PagineMinime;
  f.pulsanti_mod_foto_Norm();
  EXPECT_TRUE(HaImmagine(f.PictAvanti, QStringLiteral("Pict_pagina_Fin_press")));
  EXPECT_TRUE(HaImmagine(f.PictIndietro, QStringLiteral("Pict_pagina_Ini_norm")));
}

// The page-move arrows show their picture on every page, light at the end the page cannot pass,
// whatever page was shown before.
TEST_F(Pulsanti, LeFrecceDelloSpostamentoPagina) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(20);
  const int N = album().NumeroPagine;
  struct Caso {
    int record;
    const char *sx, *dx;
  };
  // Record 3 is the first page that can be moved and N - 2 the last, so one arrow is light at
  // each. Record 3 comes again at the end to show that the left arrow turns light again and the
  // right one is available again after the opposite end was shown.
  for (const Caso& c : {Caso{3, "Pict_NaviPagineSX_norm", "Pict_NaviPagineDX_press"},
                        Caso{7, "Pict_NaviPagineSX_press", "Pict_NaviPagineDX_press"},
                        Caso{N - 2, "Pict_NaviPagineSX_press", "Pict_NaviPagineDX_norm"},
                        Caso{3, "Pict_NaviPagineSX_norm", "Pict_NaviPagineDX_press"}}) {
    SCOPED_TRACE(c.record);
    album().PaginaCorrente = static_cast<std::int16_t>(c.record);
    f.pulsanti_mod_foto_Norm();
    EXPECT_TRUE(HaImmagine(f.Pict_NaviPagineSX, QString::fromLatin1(c.sx)));
    EXPECT_TRUE(HaImmagine(f.Pict_NaviPagineDX, QString::fromLatin1(c.dx)));
  }
}

// The format chooses the family of pictures. With "vert" the tabs use names containing "vert" and
// the delete button its "orizz" picture; with "quad" the tabs use the names without it and the
// delete button its "vert" picture.
TEST_F(Pulsanti, LinguetteDelFormatoELaLinguettaScelta) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria();
  album().FormatoAlbum = QStringLiteral("vert");
  f.pulsanti_mod_foto_Norm();
  EXPECT_TRUE(HaImmagine(f.PictPannellino[2], QStringLiteral("PictPannellino_vert_norm(2)")));
  EXPECT_TRUE(HaImmagine(f.PictEffetti[1], QStringLiteral("PictEffetti_Vert_norm(1)")));
  EXPECT_TRUE(HaImmagine(f.PictCancella_Foto, QStringLiteral("PictCancella_orizz_norm")));

  album().FormatoAlbum = QStringLiteral("quad");
  // The chosen tab is described by two records, the last tab used and the state of each tab, and
  // both are set here so that they agree.
  editor().UltimoPannellino = 1;
  editor().StatoPannellino[1] = Vero;
  Passa(f.PictPannellino[1]);  // the chosen tab does not light up
  EXPECT_TRUE(HaImmagine(f.PictPannellino[1], QStringLiteral("PictPannellino_Press(1)")));
  EXPECT_EQ(f.PictPannellino[1]->ToolTipText(), QStringLiteral("navigatore pagine del fotolibro"));
  Passa(f.PictPannellino[0]);
  EXPECT_TRUE(HaImmagine(f.PictPannellino[0], QStringLiteral("PictPannellino_Giallo(0)")));
  // Moving to another button takes the yellow off tab 0 but leaves the chosen tab 1 as it was, so
  // leaving a control must restore its own resting picture.
  Passa(f.PictSalva);
  EXPECT_TRUE(HaImmagine(f.PictPannellino[0], QStringLiteral("PictPannellino_norm(0)")));
  EXPECT_TRUE(HaImmagine(f.PictPannellino[1], QStringLiteral("PictPannellino_Press(1)")));
  EXPECT_TRUE(HaImmagine(f.PictCancella_Foto, QStringLiteral("PictCancella_vert_norm")));
  EXPECT_TRUE(HaImmagine(f.PictSalva, QStringLiteral("PictSalva_Giallo")));
}

// The photo tools say what they do, the texts the cover's tools carry; the opacity panels show
// their design (the background panel's heading, "100%" beside both bars at 10) until a photo
// or the background is chosen.
TEST_F(Pulsanti, ITestiDegliStrumentiEDeiPannelli) {
  // The panels are checked after Carica alone, because they must still have their design values at
  // that point; the tool texts are checked after Avvia. The reference f is used across both calls.
  FormAlbum_libero& f = Carica();
  PannelliOpacitaDiProgetto({f.LabPerCento, f.LabPerCento_sfondo}, {f.HScroll1, f.HScroll2});
  // The heading is not a member of the form, so it is looked up by object name. findChild gives
  // null when the name or type does not match, hence the assertion before it is used.
  const auto* titolo =
      f.Pict_trasparenza_sfondo->findChild<ui::Label*>(QStringLiteral("LabOpzioniSfondo"));
  ASSERT_NE(titolo, nullptr);
  EXPECT_EQ(titolo->Caption(), QStringLiteral("opzioni per lo sfondo"));
  EXPECT_TRUE(titolo->font().italic());
  // geometry() is relative to a widget's parent, so this overlap check has meaning only while the
  // heading, the bar and its label share one parent.
  for (QWidget* w : std::initializer_list<QWidget*>{f.HScroll2, f.LabPerCento_sfondo})
    EXPECT_FALSE(titolo->geometry().intersects(w->geometry())) << w->objectName().toStdString();

  Avvia();
  // The texts are compared character by character, including the space at the end of the first one
  // and the double space in the crop text. Tidying them in the window makes this test fail.
  const std::pair<QWidget*, const char*> attesi[] = {
      {f.Pict_allineaSU, "allinea in alto "},
      {f.Pict_allineaGiu, "allinea in basso"},
      {f.Pict_allineaSX, "allinea a sinistra"},
      {f.Pict_allineaDX, "allinea a destra"},
      {f.Pict_PortaSu, "porta avanti la foto selezionata"},
      {f.Pict_PortaGiu, "porta dietro la foto selezionata"},
      {f.Pict_ripristina, "ripristina la foto originale e toglie tutti gli effetti"},
      {f.Pict_ritaglio, "ritaglia la  foto selezionate"},
      {f.Pict_modificaFoto, "modifica la foto selezionata"},
      {f.Pict_occhiRossi, "toglie gli occhi rossi alla foto selezionata"},
      {f.PictCaricaFoto, "importa le foto da una o più cartelle a scelta"},
      {f.PictCancellaEffetto, "rimuove la maschera o la cornice alla foto selezionata"},
  };
  for (const auto& [w, testo] : attesi)
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(testo)) << w->objectName().toStdString();
}

// While the window is maximized the PictRiduci button is light and disabled. Pict_windows_Click
// leaves that state, and after the next redraw the button is available and enabled.
TEST_F(Pulsanti, PulsantiDelTitoloNeiDueStati) {
  FormAlbum_libero& f = Avvia();
  ASSERT_EQ(f.State(), ui::WindowState::Maximized);
  Passa(f.Pict_pann_chiuso);
  EXPECT_TRUE(HaImmagine(f.PictRiduci, QStringLiteral("PictRiduci_NORM")));
  EXPECT_FALSE(f.PictRiduci->isEnabled());
  Passa(f.PictEsci);
  EXPECT_TRUE(HaImmagine(f.PictEsci, QStringLiteral("PictEsci_Giallo")));
  Passa(f.PictInfo);
  EXPECT_TRUE(HaImmagine(f.PictInfo, QStringLiteral("PictInfo_Giallo")));
  EXPECT_TRUE(HaImmagine(f.PictEsci, QStringLiteral("PictEsci_press")));
  f.Pict_windows_Click();
  Passa(f.Pict_pann_chiuso);
  EXPECT_TRUE(HaImmagine(f.PictRiduci, QStringLiteral("PictRiduci_press")));
  EXPECT_TRUE(f.PictRiduci->isEnabled());
}

TEST_F(Pulsanti, AmbitoEViraggi) {
  FormAlbum_libero& f = ConFoto(false, {}, QStringLiteral("foto"));
  album().FotoCorrente = 0;  // the background layer: no scope dot is chosen
  f.pulsanti_mod_foto_Norm();
  for (auto* p : {f.Pict_ApplicaFoto, f.Pict_ApplicaPagina, f.Pict_ApplicaAlbum})
    EXPECT_TRUE(HaImmagine(p, QStringLiteral("Pict_applica_norm"), true));
  // The toning is switched on only in its record; the pointer move that follows makes the button
  // show it.
  statoPagine().SfondoGrigio = Vero;
  Passa(f.PictGrigio);  // no yellow while the toning is on
  EXPECT_TRUE(HaImmagine(f.PictGrigio, QStringLiteral("Pict_applica_press"), true));
  Passa(f.PictSeppia);
  EXPECT_TRUE(HaImmagine(f.PictSeppia, QStringLiteral("Pict_applica_giallo"), true));

  // Choosing the album scope by its dot.
  QTest::mouseClick(f.Pict_ApplicaAlbum, Qt::LeftButton);
  EXPECT_EQ(album().AmbitoFoto, QStringLiteral("album"));
  EXPECT_TRUE(HaImmagine(f.Pict_ApplicaAlbum, QStringLiteral("Pict_applica_press"), true));
  EXPECT_TRUE(HaImmagine(f.Pict_ripristina, QStringLiteral("Pict_ripristina_norm"), true));
  Passa(f.Pict_ApplicaAlbum);  // the chosen scope's dot: nothing at all
  EXPECT_TRUE(HaImmagine(f.Pict_ApplicaAlbum, QStringLiteral("Pict_applica_press"), true));
  // The photo scope needs a photo layer.
  QTest::mouseClick(f.Label3, Qt::LeftButton);
  EXPECT_EQ(album().AmbitoFoto, QStringLiteral("album"));
  // The same click on the label was ignored while the background layer was current. With photo 1
  // current it changes the scope from "album" to "foto".
  album().FotoCorrente = 1;
  QTest::mouseClick(f.Label3, Qt::LeftButton);
  EXPECT_EQ(album().AmbitoFoto, QStringLiteral("foto"));
}

// Text is allowed from record 3 to record N - 2. Record N - 1 is refused normally and accepted
// only when PaginaFinale is set, which is why it appears twice.
TEST_F(Pulsanti, ITestiSulleSolePagineCheLiAccolgono) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16);
  const int N = album().NumeroPagine;
  struct Caso {
    int record;
    Flag finale;
    bool abilitati;
  };
  for (const Caso& c : {Caso{2, Falso, false}, Caso{3, Falso, true}, Caso{N - 2, Falso, true},
                        Caso{N - 1, Falso, false}, Caso{N - 1, Vero, true}}) {
    SCOPED_TRACE(c.record);
    // Both buttons are disabled before each case, so an enabled one can only be the work of the
    // redraw and not a leftover from the previous case.
    f.Pict_Testo->SetEnabled(false);
    f.Pict_TestoRuotato->SetEnabled(false);
    album().PaginaCorrente = static_cast<std::int16_t>(c.record);
    statoPagine().PaginaFinale = c.finale;
    f.pulsanti_mod_foto_Norm();
    EXPECT_EQ(f.Pict_Testo->Enabled(), c.abilitati);
    EXPECT_EQ(f.Pict_TestoRuotato->Enabled(), c.abilitati);
    EXPECT_TRUE(HaImmagine(f.Pict_Testo, c.abilitati ? QStringLiteral("Pict_testo_press")
                                                     : QStringLiteral("Pict_testo_norm")));
  }
}

// Every picture the window shows, in every state its buttons know, is in the button stores.
TEST_F(Pulsanti, NessunaImmagineMancaAgliArchivi) {
  FormAlbum_libero& f = Avvia();
  // The list of missing pictures belongs to the class, not to one window, so earlier entries are
  // dropped and only what follows is judged.
  AzzeraImmaginiMancanti();
  AlbumInMemoria(16);
  album().FotoCorrente = 1;
  // Two formats, two lock states and three scopes make 12 rounds. Each round calls both the locked
  // and the unlocked redraw whatever the flag says, so pictures for unusual combinations are
  // requested too.
  for (const char* formato : {"orizz", "vert"}) {
    for (bool bloccata : {false, true}) {
      for (const char* ambito : {"foto", "pagina", "album"}) {
        album().FormatoAlbum = QString::fromLatin1(formato);
        album().AmbitoFoto = QString::fromLatin1(ambito);
        SlotFotoCorrente()->Bloccata = ComeFlag(bloccata);
        // The locked rounds carry a crop note and the unlocked ones none, so both looks of the
        // crop button are asked for.
        SlotFotoCorrente()->ParamRitaglio = bloccata ? QStringLiteral("ritaglio|1") : QString();
        f.PosizionaNavigatore();
        f.PulsantiFotoBloccata();
        f.PulsantiFotoSbloccata();
        // The pointer over every control of the window.
        for (QWidget* w : f.findChildren<QWidget*>()) Passa(w);
      }
    }
  }
  f.AttivaPulsanti_basso();
  f.disattivaPulsanti_basso();
  // The first click leaves the maximized state and the second returns to it, so the title buttons
  // ask for their pictures in both.
  f.Pict_windows_Click();
  f.Pict_windows_Click();
  // On failure the names of the missing pictures are printed, which tells which entries the stores
  // lack.
  EXPECT_TRUE(FormAlbum_libero::ImmaginiMancanti().isEmpty())
      << FormAlbum_libero::ImmaginiMancanti().join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace q4::prova
