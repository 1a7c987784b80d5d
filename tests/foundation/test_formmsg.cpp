// The message dialog: its layouts in every mode, the ways it closes and the result each
// leaves, the tick box of the new-album flow, the pictures it shows, and the two routines
// that wrap it.
#include <QDir>
#include <QFile>

#include "album/RoutineFoto.h"
#include "foundation/FormMsg.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "tests/foundation/dialoghi.h"

namespace q4::prova {
namespace {

// Shows the real message dialog modally and checks its layout, its answers and its pictures. A
// test first fills the Msg fields of fondazione(), the state the dialog reads when it loads, and
// then calls Mostra, whose modal hook runs a lambda on the shown window. The lambda checks the
// controls and closes the window by click, key or close(), and the answer is then read from
// RisultatoDialogo: -1 for OK, 0 for the other ways out. The dialog resets none of its inputs, so
// a second Mostra in one test sees the values left by the first. Tests of the routines that open
// the dialog themselves install the hook directly.
class FormMsgTest : public ConDialoghi {
 protected:
  // Shows FormMsg modally; `agisci` runs on the shown window (check, then click or type).
  // Returns whether the window was shown at all.
  bool Mostra(const std::function<void(FormMsg&)>& agisci) {
    // Stays false when ShowModal answers without opening the window, which the session tick box
    // can bring about. Callers therefore check the returned value and do not take a showing for
    // granted.
    bool mostrato = false;
    ui::testing::ScopedModalHook hook([&](ui::Form& f) {
      auto* msg = dynamic_cast<FormMsg*>(&f);
      // In a lambda a failed ASSERT leaves only the lambda. The flag is then still false, so a
      // caller expecting the window fails too.
      ASSERT_NE(msg, nullptr) << f.objectName().toStdString();
      mostrato = true;
      agisci(*msg);
    });
    forms().FormMsg().ShowModal();
    return mostrato;
  }
};

// ---- layouts ------------------------------------------------------------------------------

enum class Modo { Semplice, Foto, File, Elenco };

// One row of the layout table. The first fields are turned into protocol values before the dialog
// opens, and the fields from altezza on are what the open window must show.
struct CasoLayout {
  const char* nome;
  Modo modo;
  bool conAnnulla;
  bool nuovoAlbum;   // ModoNuovoAlbum "NuovoAlbum" with the tick box not yet used
  bool autoComponi;  // the automatic-composition dialog is open
  // what the user sees
  int altezza;
  QRect riga1;
  int topRiga2;  // -1: line 2 hidden
  // Top left corner of the OK button. The place of Annulla is derived from it in the test, so it
  // has no field of its own.
  QPoint ok;
  bool spunta, lista, immagine;
};

const CasoLayout casiLayout[] = {
    {"semplice",
     Modo::Semplice,
     true,
     false,
     false,
     274,
     {10, 99, 376, 810},
     150,
     {112, 228},
     false,
     false,
     false},
    {"semplice_solo_ok",
     Modo::Semplice,
     false,
     false,
     false,
     274,
     {10, 99, 376, 810},
     150,
     {159, 228},
     false,
     false,
     false},
    {"semplice_con_composizione",
     Modo::Semplice,
     true,
     false,
     true,
     274,
     {10, 57, 376, 121},
     150,
     {112, 228},
     false,
     false,
     false},
    {"con_spunta",
     Modo::Semplice,
     true,
     true,
     false,
     294,
     {10, 99, 376, 810},
     150,
     {112, 248},
     true,
     false,
     false},
    {"con_spunta_solo_ok",
     Modo::Semplice,
     false,
     true,
     false,
     294,
     {10, 99, 376, 810},
     150,
     {159, 248},
     true,
     false,
     false},
    {"file",
     Modo::File,
     true,
     false,
     false,
     400,
     {10, 81, 376, 810},
     120,
     {112, 354},
     false,
     false,
     true},
    {"foto_solo_ok",
     Modo::Foto,
     false,
     false,
     false,
     400,
     {10, 81, 376, 810},
     120,
     {159, 354},
     false,
     false,
     true},
    {"elenco",
     Modo::Elenco,
     true,
     false,
     false,
     274,
     {10, 55, 376, 810},
     -1,
     {112, 228},
     false,
     true,
     false},
    {"elenco_solo_ok",
     Modo::Elenco,
     false,
     false,
     false,
     274,
     {10, 55, 376, 810},
     -1,
     {159, 228},
     false,
     true,
     false},
};

class FormMsgLayout : public FormMsgTest, public ::testing::WithParamInterface<CasoLayout> {};

TEST_P(FormMsgLayout, LaysItselfOutFromTheProtocolValues) {
  const CasoLayout& c = GetParam();
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = QStringLiteral("prima riga");
  s.MsgRiga2 = QStringLiteral("seconda riga");
  s.MsgConAnnulla = ComeFlag(c.conAnnulla);
  s.ModoNuovoAlbum = c.nuovoAlbum ? QStringLiteral("NuovoAlbum") : QString();
  s.AutoComponiAperto = ComeFlag(c.autoComponi);
  s.MsgMostraFile = ComeFlag(c.modo == Modo::File);
  // The test never creates this file. The picture rows thus check that the enlarged layout and the
  // visible picture box do not depend on a picture being loaded.
  s.MsgFile = QDir(casa->home()).filePath(QStringLiteral("manca.jpg"));
  s.MsgMostraFoto = ComeFlag(c.modo == Modo::Foto);
  s.MsgConElenco = ComeFlag(c.modo == Modo::Elenco);
  // Entry 0 of the list is never shown, so these two entries must give a single row.
  s.MsgElenco = {QStringLiteral("mai"), QStringLiteral("uno")};
  // Neither of the two answers, so the 0 seen inside the hook must have been written by the load
  // step and the -1 at the end by the click.
  s.RisultatoDialogo = 77;

  const bool mostrato = Mostra([&](FormMsg& f) {
    EXPECT_EQ(f.size(), QSize(406, c.altezza));
    EXPECT_EQ(s.RisultatoDialogo, 0) << "the load step clears the result";
    EXPECT_EQ(f.PictTitoloFinestra->pos(), QPoint(0, 0));
    // The frame pictures are 8 pixels thick: the right edge starts at 406 - 8 = 398 and the bottom
    // edge at the height minus 8, for example 266 in a window of 274.
    EXPECT_EQ(f.PictFineDX->pos(), QPoint(398, 0));
    EXPECT_EQ(f.PictFineBasso->pos(), QPoint(0, c.altezza - 8));
    EXPECT_EQ(f.PictAngolo->pos(), QPoint(398, c.altezza - 8));
    // First place from the right edge: 406 - 24 - 5 = 377, five pixels below the top.
    EXPECT_EQ(f.PictChiudi->geometry(), QRect(377, 5, 24, 22));
    EXPECT_EQ(f.PictChiudi->ToolTipText(), "chiude la videata");

    EXPECT_EQ(f.Label1->Caption(), "prima riga");
    EXPECT_EQ(f.Label1->geometry(), c.riga1);
    EXPECT_EQ(f.Label2->Visible(), c.topRiga2 >= 0);
    if (c.topRiga2 >= 0) {
      EXPECT_EQ(f.Label2->Caption(), "seconda riga");
      EXPECT_EQ(f.Label2->geometry(), QRect(10, c.topRiga2, 376, 810));
    }
    EXPECT_EQ(f.Label1->FontSize(), 11);
    EXPECT_TRUE(f.Label1->FontBold());

    EXPECT_TRUE(f.PictOK->Visible());
    EXPECT_EQ(f.PictOK->geometry(), QRect(c.ok, QSize(92, 31)));
    EXPECT_EQ(f.PictAnnulla->Visible(), c.conAnnulla);
    if (c.conAnnulla) {
      // Annulla stands one pixel lower than OK, so at y 229 when OK is at 228.
      EXPECT_EQ(f.PictAnnulla->geometry(), QRect(206, c.ok.y() + 1, 92, 31));
    }

    EXPECT_EQ(f.Check1->Visible(), c.spunta);
    if (c.spunta) {
      // The box reaches from y 220 to 238. In a window of 274 the buttons at 228 would lie across
      // it, and the 20 pixels added in this mode bring them down to 248.
      EXPECT_EQ(f.Check1->geometry(), QRect(13, 220, 401, 19));
      EXPECT_EQ(f.Check1->Caption(), "non visualizzare più per questa sessione di lavoro");
      EXPECT_FALSE(f.Check1->isChecked());
    }
    EXPECT_EQ(f.List1->Visible(), c.lista);
    if (c.lista) {
      EXPECT_EQ(f.List1->geometry(), QRect(50, 110, 313, 95));
      EXPECT_EQ(f.List1->ListCount(), 1);
    }
    EXPECT_EQ(f.ImageEnX1->isVisibleTo(&f), c.immagine);
    if (c.immagine) {
      EXPECT_EQ(f.ImageEnX1->geometry(), QRect(160, 232, 86, 74));
    }

    // The buttons lie over the tall label boxes: a click at their place reaches them.
    EXPECT_EQ(f.childAt(c.ok + QPoint(40, 15)), f.PictOK);
    Clic(f.PictOK, QPoint(40, 15));
  });
  EXPECT_TRUE(mostrato);
  EXPECT_EQ(s.RisultatoDialogo, -1);
  // Closing also unloads the form, so the next showing goes through the load step and reads the
  // protocol values again.
  EXPECT_FALSE(forms().FormMsg.loaded());
  // The window resets none of its inputs.
  EXPECT_EQ(s.MsgRiga1, "prima riga");
  EXPECT_EQ(s.MsgConAnnulla, ComeFlag(c.conAnnulla));
  EXPECT_EQ(s.MsgConElenco, ComeFlag(c.modo == Modo::Elenco));
}

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modi, FormMsgLayout, ::testing::ValuesIn(casiLayout),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- how it closes ------------------------------------------------------------------------

struct CasoChiusura {
  const char* nome;
  std::function<void(FormMsg&)> gesto;
  // The answer expected after the gesture: -1 for OK and its keys, 0 for the rest.
  int risultato;
};

class FormMsgChiusura : public FormMsgTest, public ::testing::WithParamInterface<CasoChiusura> {};

TEST_P(FormMsgChiusura, LeavesTheResultOfTheWayItWasClosed) {
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = QStringLiteral("Vuoi continuare?");
  // Annulla has to be shown, because one of the gestures clicks on it.
  s.MsgConAnnulla = Vero;
  // Neither answer, so a way of closing that wrote no result would be noticed.
  s.RisultatoDialogo = 55;
  EXPECT_TRUE(Mostra([&](FormMsg& f) { GetParam().gesto(f); }));
  EXPECT_EQ(s.RisultatoDialogo, GetParam().risultato);
  EXPECT_FALSE(forms().FormMsg.loaded());
}

// Qt reports the main Return key and the keypad Enter as two different keys, so each has its own
// row. The last row closes the window through close(), with no button or key, and must still count
// as a refusal.
INSTANTIATE_TEST_SUITE_P(
    Gesti, FormMsgChiusura,
    ::testing::Values(
        CasoChiusura{"ok",
                     [](FormMsg& f) {
                       // The middle of a 92 by 31 button. The {12, 11} used for the close button
                       // is likewise the middle of its 24 by 22 pixels.
                       Clic(f.PictOK, {46, 15});
                     },
                     -1},
        CasoChiusura{"invio", [](FormMsg& f) { QTest::keyClick(&f, Qt::Key_Return); }, -1},
        CasoChiusura{"invio_tastierino", [](FormMsg& f) { QTest::keyClick(&f, Qt::Key_Enter); },
                     -1},
        CasoChiusura{"annulla",
                     [](FormMsg& f) {
                       Clic(f.PictAnnulla, {46, 15});
                     },
                     0},
        CasoChiusura{"chiudi",
                     [](FormMsg& f) {
                       Clic(f.PictChiudi, {12, 11});
                     },
                     0},
        CasoChiusura{"esc", [](FormMsg& f) { QTest::keyClick(&f, Qt::Key_Escape); }, 0},
        CasoChiusura{"chiusura_della_finestra", [](FormMsg& f) { f.close(); }, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FormMsgTest, WithOkAloneTheCloseButtonAndEscStillAnswerZero) {
  fondazione().MsgConAnnulla = Falso;
  for (int tasto : {0, 1}) {
    // Starts from the OK answer, so the 0 expected afterwards has to be written by this showing
    // and cannot be left from before.
    fondazione().RisultatoDialogo = -1;
    EXPECT_TRUE(Mostra([&](FormMsg& f) {
      EXPECT_FALSE(f.PictAnnulla->Visible());
      if (tasto)
        QTest::keyClick(&f, Qt::Key_Escape);
      else
        Clic(f.PictChiudi, {12, 11});
    }));
    EXPECT_EQ(fondazione().RisultatoDialogo, 0);
  }
}

TEST_F(FormMsgTest, InListModeNoKeyReachesTheListAndEnterAnswersOk) {
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = QStringLiteral("Pagine senza foto:");
  s.MsgConAnnulla = Vero;
  s.MsgConElenco = Vero;
  // Entry 0 is skipped and the others lose the blanks and tabs around them, so four entries become
  // the three clean rows checked below.
  s.MsgElenco = {QStringLiteral("zero, mai mostrata"), QStringLiteral("  pagina 3  "),
                 QStringLiteral("\tpagina 7"), QStringLiteral("pagina 12 ")};
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    ASSERT_EQ(f.List1->ListCount(), 3);
    EXPECT_EQ(f.List1->List(0), "pagina 3");
    EXPECT_EQ(f.List1->List(1), "pagina 7");
    EXPECT_EQ(f.List1->List(2), "pagina 12");
    f.List1->SetListIndex(0);
    // The list gets a chosen row and the focus, so that nothing but the dialog's own handling
    // keeps the keys from it. A key that got through would move the row, as Down would to 1 and
    // End to 2.
    f.List1->setFocus();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Space}) {
      QTest::keyClick(f.List1, k);
      EXPECT_EQ(f.List1->ListIndex(), 0) << "key " << k << " reached the list";
    }
    EXPECT_TRUE(f.isVisible());
    // The key is sent to the list, not to the form, and must still answer OK for the whole dialog.
    QTest::keyClick(f.List1, Qt::Key_Return);
  }));
  EXPECT_EQ(s.RisultatoDialogo, -1);

  EXPECT_TRUE(Mostra([&](FormMsg& f) { QTest::keyClick(f.List1, Qt::Key_Escape); }));
  EXPECT_EQ(s.RisultatoDialogo, 0);
}

TEST_F(FormMsgTest, AnEmptyListLeavesTheListBoxEmpty) {
  fondazione().MsgConElenco = Vero;
  // Two ways to have nothing to show: no entries at all, and just the entry 0 that is never shown.
  // Filling from entry 1 must cope with both.
  for (const QStringList& elenco : {QStringList{}, QStringList{QStringLiteral("solo lo zero")}}) {
    fondazione().MsgElenco = elenco;
    EXPECT_TRUE(Mostra([&](FormMsg& f) {
      EXPECT_TRUE(f.List1->Visible());
      EXPECT_EQ(f.List1->ListCount(), 0);
      Clic(f.PictOK, {46, 15});
    }));
  }
}

TEST_F(FormMsgTest, CarriageReturnsBetweenLinesBreakTheLine) {
  fondazione().MsgRiga1 = QStringLiteral("Queste immagini sono di bassa qualità!\rIl risultato");
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    // A lone carriage return in the message comes out of the label as a line feed.
    EXPECT_EQ(f.Label1->Caption(), "Queste immagini sono di bassa qualità!\nIl risultato");
    Clic(f.PictOK, {46, 15});
  }));
}

// ---- the tick box of the new-album flow ---------------------------------------------------

TEST_F(FormMsgTest, OnceTickedTheNewAlbumFlowIsAnsweredOkWithoutShowing) {
  StatoFondazione& s = fondazione();
  s.ModoNuovoAlbum = QStringLiteral("NuovoAlbum");
  s.MsgRiga1 = QStringLiteral("La foto è verticale");
  s.MsgConAnnulla = Vero;

  // The user ticks the box and then cancels: this answer is 0, the choice stays.
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    ASSERT_TRUE(f.Check1->Visible());
    Clic(f.Check1, {8, 9});
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_EQ(s.NonMostrareSessione, Vero) << "set at the tick, whatever closes the window";
    // Cancelling right after the tick keeps the two apart: the answer is 0 for this message, while
    // the choice for the session stays on.
    Clic(f.PictAnnulla, {46, 15});
  }));
  EXPECT_EQ(s.RisultatoDialogo, 0);

  // Every later message of the flow: -1 at once, never shown.
  for (int i = 0; i < 2; ++i) {
    // Put back to 0, so the -1 must be written anew by each call that shows no window.
    s.RisultatoDialogo = 0;
    // The hook has nothing to do because it must not run. Mostra returning false is the check.
    EXPECT_FALSE(Mostra([](FormMsg&) {}));
    EXPECT_EQ(s.RisultatoDialogo, -1);
    EXPECT_FALSE(forms().FormMsg.loaded());
  }

  // Outside the flow the tick has no effect: the message shows, without the box.
  s.ModoNuovoAlbum.clear();
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    // NonMostrareSessione is still Vero here. It counts only together with ModoNuovoAlbum, which
    // has just been cleared.
    EXPECT_FALSE(f.Check1->Visible());
    EXPECT_EQ(f.height(), 274);
    QTest::keyClick(&f, Qt::Key_Escape);
  }));
  EXPECT_EQ(s.RisultatoDialogo, 0);
}

TEST_F(FormMsgTest, TickingAndClearingTheBoxLeavesTheSessionChoiceOff) {
  StatoFondazione& s = fondazione();
  s.ModoNuovoAlbum = QStringLiteral("NuovoAlbum");
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    Clic(f.Check1, {8, 9});
    // The second click takes the tick away again, and the flag must follow the box in both
    // directions.
    Clic(f.Check1, {8, 9});
    EXPECT_EQ(s.NonMostrareSessione, Falso);
    Clic(f.PictOK, {46, 15});
  }));
  // The dialog is opened a second time because only a new showing proves that the message is not
  // being suppressed.
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    EXPECT_TRUE(f.Check1->Visible());
    Clic(f.PictOK, {46, 15});
  }));
}

// ---- button pictures ----------------------------------------------------------------------

TEST_F(FormMsgTest, ButtonsLightUpUnderThePointerAndRestElsewhere) {
  fondazione().MsgConAnnulla = Vero;
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    // The resting state of the three buttons. The close button rests on the picture named
    // PictEsci_press and lights up with PictEsci_Giallo, unlike the other two, which rest on a
    // _norm picture.
    const auto riposo = [&] {
      EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_norm")));
      EXPECT_TRUE(StessaImmagine(f.PictAnnulla->Picture(), ImmaginePulsanti("PictAnnulla_norm")));
      EXPECT_TRUE(StessaImmagine(f.PictChiudi->Picture(), ImmaginePulsanti("PictEsci_press")));
    };
    riposo();
    Muovi(f.PictOK, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_giallo")));
    Muovi(f.PictAnnulla, {10, 10}, Qt::NoButton);
    // Going straight from one button to the next must put the first one out as well as light the
    // second.
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_norm")));
    EXPECT_TRUE(StessaImmagine(f.PictAnnulla->Picture(), ImmaginePulsanti("PictAnnulla_Giallo")));
    Muovi(f.PictChiudi, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictChiudi->Picture(), ImmaginePulsanti("PictEsci_Giallo")));
    EXPECT_TRUE(StessaImmagine(f.PictAnnulla->Picture(), ImmaginePulsanti("PictAnnulla_norm")));
    // A point on the bare form: the labels end at x 385 and the right edge of the frame starts at
    // 398, so 395 lies between them. The moves over Label1 and the title bar then show that those
    // put the buttons out too.
    Muovi(&f, {395, 200}, Qt::NoButton);
    riposo();
    Muovi(f.PictOK, {10, 10}, Qt::NoButton);
    Muovi(f.Label1, {10, 10}, Qt::NoButton);
    riposo();
    Muovi(f.PictAnnulla, {10, 10}, Qt::NoButton);
    Muovi(f.PictTitoloFinestra, {100, 10}, Qt::NoButton);
    riposo();
    Clic(f.PictOK, {46, 15});
  }));
  EXPECT_TRUE(ImmaginiMancanti().isEmpty()) << ImmaginiMancanti().join(", ").toStdString();
}

// ---- the picture modes --------------------------------------------------------------------

// The colour the picture box shows at its centre.
QColor CentroImmagine(FormMsg& f) {
  // The sample is taken a third of the way in from the left and from the top, which for the 86 by
  // 74 box is the point 28, 24.
  const QImage shot = f.ImageEnX1->grab().toImage();
  return shot.pixelColor(shot.width() / 3, shot.height() / 3);
}

bool Vicino(QColor a, QColor b) {
  // JPEG compression shifts colours a little, so each channel may differ by up to 23.
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
         std::abs(a.blue() - b.blue()) < 24;
}

TEST_F(FormMsgTest, FileModeShowsTheNamedPicture) {
  const QString file = QDir(casa->home()).filePath(QStringLiteral("sfondo 07.jpg"));
  ASSERT_TRUE(ScriviJpeg(file, 40, 30, QColor(200, 30, 30)));
  StatoFondazione& s = fondazione();
  s.MsgMostraFile = Vero;
  s.MsgFile = file;
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    // The width is that of the file, not of the 86 pixel box, so the control holds the picture at
    // full size and fits it only for display.
    EXPECT_EQ(f.ImageEnX1->ImageWidth(), 40);
    EXPECT_EQ(f.ImageEnX1->LayersGetResampleFilter(f.ImageEnX1->LayersCurrent()), 0);
    EXPECT_TRUE(Vicino(CentroImmagine(f), QColor(200, 30, 30)));
    Clic(f.PictOK, {46, 15});
  }));
}

TEST_F(FormMsgTest, PhotoModeShowsThePreviewOfTheCurrentSlot) {
  StatoFondazione& s = fondazione();
  s.PercorsoLavoro = casa->home();
  ASSERT_TRUE(ScriviJpeg(QDir(casa->home()).filePath(QStringLiteral("anteprima 2.jpg")), 40, 30,
                         QColor(30, 160, 40)));
  StatoAlbum& a = album();
  a.NumeroPagine = 24;
  // With 24 pages the vector has 25 entries, so that index 24 exists.
  a.Pagine.resize(25);
  a.PaginaCorrente = 5;
  a.FotoCorrente = 2;
  // The stored name starts with a backslash and has no folder. The preview must be found in
  // PercorsoLavoro, where the file was written above.
  a.Pagine[5].Foto[2].NomeFotoLocale = QStringLiteral("\\anteprima 2.jpg");
  s.MsgMostraFoto = Vero;
  // The preview is worked out from the current page and slot at this moment and handed to the
  // dialog. It has to be fetched again after the page changes, as is done further down.
  s.MsgFotoMostrata = AnteprimaFotoCorrente();
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    EXPECT_TRUE(Vicino(CentroImmagine(f), QColor(30, 160, 40)));
    Clic(f.PictOK, {46, 15});
  }));

  // A slot outside the album shows the enlarged window with an empty picture.
  a.PaginaCorrente = 40;
  // Page 40 lies beyond the 25 entries, so the look-up must not index the vector with it.
  s.MsgFotoMostrata = AnteprimaFotoCorrente();
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    EXPECT_EQ(f.height(), 400);
    EXPECT_TRUE(f.ImageEnX1->isVisibleTo(&f));
    EXPECT_TRUE(f.ImageEnX1->CurrentImage().isNull());
    Clic(f.PictOK, {46, 15});
  }));
}

TEST_F(FormMsgTest, AnUnreadablePictureLeavesTheBoxEmpty) {
  const QString file = QDir(casa->home()).filePath(QStringLiteral("rotta.jpg"));
  {
    // The inner block ends the life of the QFile, which writes out and closes the file before the
    // dialog tries to read it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non è una foto");
  }
  fondazione().MsgMostraFile = Vero;
  fondazione().MsgFile = file;
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    EXPECT_TRUE(f.ImageEnX1->isVisibleTo(&f));
    EXPECT_TRUE(f.ImageEnX1->CurrentImage().isNull());
    Clic(f.PictOK, {46, 15});
  }));
}

// ---- over the cover editor ----------------------------------------------------------------

TEST_F(FormMsgTest, ActivationRepaintsTheCoverEditorOnlyWhenItIsTheActiveEditor) {
  // The cover editor hands the message window its repaint while it is open (it takes its photo
  // tools away): the message's activation runs it only while the cover is the active editor.
  ui::Form copertina;
  copertina.Move(0, 0, 600, 400);
  auto* pulsantiFoto = new ui::PictureBox(&copertina, QStringLiteral("Pic_contenitore_puls_foto"));
  pulsantiFoto->Move(10, 10, 50, 50);
  // A second picture that the repaint does not touch. It must stay visible in both rounds, so
  // hiding the first cannot come from something that hides the whole window's contents.
  auto* navigatore = new ui::PictureBox(&copertina, QStringLiteral("PictNavigatoreBasso"));
  navigatore->Move(10, 300, 500, 80);
  copertina.Show();
  // The real repaint is replaced by one with a single visible effect, so the state of pulsantiFoto
  // tells whether it ran.
  ImpostaRidisegnoDietroMessaggio([pulsantiFoto] { pulsantiFoto->SetVisible(false); });

  for (const char* editore : {"Singola", "Copertina"}) {
    fondazione().EditorAttivo = QString::fromLatin1(editore);
    // Made visible again for each round, so that what one round hid is not taken for the result of
    // the next.
    pulsantiFoto->SetVisible(true);
    EXPECT_TRUE(Mostra([&](FormMsg& f) {
      QApplication::processEvents();  // the activation the window system reports
      EXPECT_EQ(QApplication::activeWindow(), &f);
      EXPECT_EQ(pulsantiFoto->Visible(), QString::fromLatin1(editore) != "Copertina") << editore;
      EXPECT_TRUE(navigatore->Visible());
      Clic(f.PictOK, {46, 15});
    }));
  }
  // The callback holds a pointer to a picture owned by copertina, which is destroyed when the test
  // ends. Left in place, a later message's activation could use that dead pointer.
  ImpostaRidisegnoDietroMessaggio({});
}

// ---- the shared routines ------------------------------------------------------------------

TEST_F(FormMsgTest, ErrorNoticeShowsTheErrorWithOkAlone) {
  StatoFondazione& s = fondazione();
  // The opposite of what the notice needs, so the routine itself has to switch Annulla off.
  s.MsgConAnnulla = Vero;
  s.RisultatoDialogo = -1;
  bool mostrato = false;
  {
    // MostraErroreAnnullato opens the dialog itself, so the hook is set here. Going through Mostra
    // would show the dialog a second time.
    ui::testing::ScopedModalHook hook([&](ui::Form& f) {
      auto& msg = dynamic_cast<FormMsg&>(f);
      mostrato = true;
      EXPECT_EQ(msg.Label1->Caption(), "errore Percorso non trovato");
      EXPECT_EQ(msg.Label2->Caption(), "operazione annullata");
      EXPECT_FALSE(msg.PictAnnulla->Visible());
      EXPECT_EQ(msg.PictOK->Left(), 159);
      Clic(msg.PictOK, {46, 15});
    });
    MostraErroreAnnullato(QStringLiteral("Percorso non trovato"));
  }
  EXPECT_TRUE(mostrato);
  EXPECT_EQ(s.MsgConAnnulla, Falso);
}

TEST_F(FormMsgTest, OverwriteQuestionAsksOnlyWhenTheFileExists) {
  const QString archivio = QDir(casa->home()).filePath(QStringLiteral("Vacanze.zip"));
  bool chiesto = false;
  {
    ui::testing::ScopedModalHook hook([&](ui::Form&) { chiesto = true; });
    // Without a file there is nothing to overwrite, so the answer is true at once and the hook
    // never runs.
    EXPECT_TRUE(ChiediSovrascrivi(archivio));
  }
  EXPECT_FALSE(chiesto);

  {
    QFile f(archivio);
    // Opening for writing is enough to create the file. It stays empty, so the question depends on
    // its existence and not on its content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Text left over from an earlier message. The question has no second line, so the routine must
  // clear it.
  fondazione().MsgRiga2 = QStringLiteral("resto di prima");
  const struct {
    std::function<void(FormMsg&)> gesto;
    bool risposta;
  } casi[] = {
      {[](FormMsg& f) {
         Clic(f.PictOK, {46, 15});
       },
       true},
      {[](FormMsg& f) {
         Clic(f.PictAnnulla, {46, 15});
       },
       false},
      {[](FormMsg& f) { QTest::keyClick(&f, Qt::Key_Escape); }, false},
  };
  for (const auto& c : casi) {
    chiesto = false;
    ui::testing::ScopedModalHook hook([&](ui::Form& f) {
      auto& msg = dynamic_cast<FormMsg&>(f);
      chiesto = true;
      EXPECT_EQ(msg.Label1->Caption(), "L'album esiste già! Vuoi sovrascriverlo?");
      EXPECT_EQ(msg.Label2->Caption(), "");
      EXPECT_TRUE(msg.PictAnnulla->Visible());
      c.gesto(msg);
    });
    // The file is still there after the first case answers yes, since the next case must be asked
    // again. The routine only reports the choice and does not remove the file.
    EXPECT_EQ(ChiediSovrascrivi(archivio), c.risposta);
    EXPECT_TRUE(chiesto);
  }
}

}  // namespace
}  // namespace q4::prova

namespace q4::prova {
namespace {

// What the user sees of the list mode, at a few probe points. With Q4_SCREENSHOT_DIR set the
// window is also written there as "FormMsg_elenco.png" for a person to look at.
TEST_F(FormMsgTest, ListModeLooksAsItShould) {
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = QStringLiteral("Nelle pagine seguenti ci sono foto fuori pagina:");
  s.MsgConAnnulla = Vero;
  s.MsgConElenco = Vero;
  s.MsgElenco = {QString(), QStringLiteral("pagina 3"), QStringLiteral("pagina 8"),
                 QStringLiteral("pagina 15"), QStringLiteral("copertina")};
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    const QImage vista = f.grab().toImage();
    // Nothing is written when the variable is unset or empty, so ordinary runs leave no picture
    // behind.
    if (const QByteArray dir = qgetenv("Q4_SCREENSHOT_DIR"); !dir.isEmpty())
      vista.save(QDir(QString::fromLocal8Bit(dir)).filePath("FormMsg_elenco.png"));
    // Fatal on failure, because the probe points below are fixed positions for exactly this size.
    ASSERT_EQ(vista.size(), QSize(406, 274));
    const QImage titolo = ImmagineCornice("PictTitoloFinestra").toImage();
    const QImage ok = ImmaginePulsanti("PictOK_norm").toImage();
    const QImage annulla = ImmaginePulsanti("PictAnnulla_norm").toImage();
    const QImage angolo = ImmagineCornice("PictAngolo").toImage();
    EXPECT_EQ(vista.pixelColor(300, 30), titolo.pixelColor(300, 30));
    // The button's corner plus an offset of 10, 15 in the window must match the same offset in the
    // stock picture. Annulla uses 229 because it stands one pixel lower, and the corner probe 402,
    // 270 is 4, 4 inside the piece at 398, 266.
    EXPECT_EQ(vista.pixelColor(112 + 10, 228 + 15), ok.pixelColor(10, 15));
    EXPECT_EQ(vista.pixelColor(206 + 10, 229 + 15), annulla.pixelColor(10, 15));
    EXPECT_EQ(vista.pixelColor(402, 270), angolo.pixelColor(4, 4));
    // The list: its items are written in it, dark on its light ground.
    int scuri = 0;
    // These limits stay inside the list, which covers x 50 to 362 and y 110 to 204, so its border
    // is not counted as text.
    for (int y = 112; y < 200; ++y)
      for (int x = 52; x < 360; ++x) scuri += vista.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(scuri, 100) << "the list shows no text";
    // Line 1 is written above the list, line 2 nowhere.
    int riga1 = 0;
    for (int y = 55; y < 105; ++y)
      for (int x = 10; x < 386; ++x) riga1 += vista.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(riga1, 50);
    Clic(f.PictOK, {46, 15});
  }));
}

}  // namespace
}  // namespace q4::prova

namespace q4::prova {
namespace {

// The list only shows its lines: none of them comes up chosen, as if the user had picked it.
TEST_F(FormMsgTest, TheListComesUpWithNoLineChosen) {
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = QStringLiteral("Pagine senza foto:");
  s.MsgConElenco = Vero;
  s.MsgElenco = {QString(), QStringLiteral("pagina 3"), QStringLiteral("pagina 7")};
  EXPECT_TRUE(Mostra([&](FormMsg& f) {
    // Runs the events still waiting from the showing, so a row chosen late, for example when the
    // focus arrives, would be caught by the checks below.
    QApplication::processEvents();
    EXPECT_EQ(f.List1->ListIndex(), -1);
    // In a Qt list the current row and the selection are separate states, so both have to be
    // empty.
    EXPECT_TRUE(f.List1->selectedItems().isEmpty());
    Clic(f.PictOK, {46, 15});
  }));
}

}  // namespace
}  // namespace q4::prova
