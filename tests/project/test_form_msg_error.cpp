// The album check's error window: its two layouts and buttons, the list as the user reads it,
// the photos it finds for the lines, the thumbnail click, the keys, and the list file on the
// desktop with its line ends; and the window as the check itself shows it.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>

#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "project/ControlloGenerale.h"
#include "project/FormMsgError.h"
#include "tests/foundation/dialoghi.h"
#include "tests/project/AmbienteControllo.h"
#include "tests/project/Supporto.h"
#include "tests/support/AlbumDiProva.h"

namespace q4::prova {
namespace {

// Drives the error window by filling the shared error list and the check's phase, opening the
// window through a modal hook, and acting on it from inside that hook. Righe and Fase set the
// global state the window reads, so they come before Mostra, which shows the window and runs the
// test's callback on it. The callback inspects the widgets and then closes the window with a
// button or key; results that outlive it, such as the dialog result or the saved file, are checked
// after Mostra returns. A second fixture at the end lets the album check open the window itself,
// and records what it showed.
class FormMsgErrorTest : public ConDialoghi {
 protected:
  // The base SetUp runs first because the steps after it use `casa`. The project state is reset
  // before the working folders are prepared, so no phase or error line from an earlier test
  // reaches this one.
  void SetUp() override {
    ConDialoghi::SetUp();
    resetProgetto();
    ASSERT_FALSE(PreparaCartelleLavoro(*casa).isEmpty());
    StatoFondazione& f = fondazione();
    // The window's save and log() must meet in the same folder, so the program's desktop path is
    // pointed at the test home's desktop.
    f.PercorsoDesktop = casa->desktop();
  }
  void TearDown() override {
    resetProgetto();
    ConDialoghi::TearDown();
  }

  // Shows the window; `agisci` runs on it (check, then click or type). FormMsg, opened from
  // inside it, goes to `messaggio` when given. True when the window was shown.
  bool Mostra(const std::function<void(FormMsgError&)>& agisci,
              const std::function<void(FormMsg&)>& messaggio = {}) {
    // Stays false when the hook never receives a FormMsgError, which is how callers tell that the
    // window did not open.
    bool mostrato = false;
    // The hook receives every modal form while it is in scope, so it can be entered again: a
    // FormMsg opened by a click inside `agisci` arrives here while that first call is still
    // running. An ASSERT in the lambda leaves only the lambda, not Mostra.
    ui::testing::ScopedModalHook hook([&](ui::Form& f) {
      if (auto* m = dynamic_cast<FormMsg*>(&f)) {
        ASSERT_TRUE(messaggio) << "unexpected message: " << fondazione().MsgRiga1.toStdString();
        messaggio(*m);
        return;
      }
      auto* e = dynamic_cast<FormMsgError*>(&f);
      ASSERT_NE(e, nullptr) << f.objectName().toStdString();
      // Set before `agisci` runs, so a fatal assertion in the callback is not also reported as a
      // window that never opened.
      mostrato = true;
      agisci(*e);
    });
    forms().FormMsgError().ShowModal();
    return mostrato;
  }

  // Replaces the whole list. `pagine` may be shorter than `testi`: with four texts and three
  // pages, the fourth line gets an empty page.
  static void Righe(const QStringList& testi, const QStringList& pagine = {}) {
    SvuotaElencoErrori();
    for (qsizetype i = 0; i < testi.size(); ++i)
      AggiungiErrore(testi[i], i < pagine.size() ? pagine[i] : QString());
  }
  // `inCorso` is what selects the layout: true gives the wide one with the thumbnails, false the
  // narrow one. The phase word decides which photos the wide one looks for.
  static void Fase(const char* fase, bool inCorso) {
    progetto().FaseControllo = QString::fromLatin1(fase);
    progetto().ControlloInCorso = ComeFlag(inCorso);
  }
  QString log() const { return casa->desktop() + QStringLiteral("/elenco errori reraridad.log"); }
  QString lavoro() const { return fondazione().PercorsoLavoro; }
  static void Jpeg(const QString& p) { ASSERT_TRUE(ScriviJpeg(p, 40, 30, Qt::green)); }
};

QStringList Elementi(const ui::ListBox& l) {
  QStringList v;
  for (int i = 0; i < l.ListCount(); ++i) v << l.List(i);
  return v;
}

// Gives one "file|caption" entry per thumbnail, in strip order. The folder is cut off so that
// expectations don't depend on where the test home lies; the caption is text field 2 of the
// thumbnail.
QStringList FileStriscia(const FormMsgError& f) {
  QStringList v;
  for (int i = 0; i < f.ImageEnMultiX1->ThumbCount(); ++i)
    v << QFileInfo(f.ImageEnMultiX1->ThumbFileName(i)).fileName() + u'|' +
             f.ImageEnMultiX1->ThumbGetText(i, 2);
  return v;
}

// ---- layouts ---------------------------------------------------------------------------------

TEST_F(FormMsgErrorTest, LeDueDisposizioniConIPulsantiAlLoroPosto) {
  // The right border starts 8 pixels before the window's edge in both rows: 783 - 8 = 775 and 941
  // - 8 = 933. The button positions are listed outright, as the gap between them differs by a
  // pixel (105 against 104).
  const struct {
    bool largo;
    int larghezza, bordo, ok, salva;
  } casi[] = {{false, 783, 775, 308, 413}, {true, 941, 933, 374, 478}};
  for (const auto& c : casi) {
    Righe({QStringLiteral("una riga")});
    Fase("FOTOORIGINE", c.largo);
    EXPECT_TRUE(Mostra([&](FormMsgError& f) {
      SCOPED_TRACE(c.largo ? "largo" : "stretto");
      EXPECT_EQ(f.width(), c.larghezza);
      EXPECT_EQ(f.height(), 419);
      EXPECT_EQ(f.PictFineDX->pos(), QPoint(c.bordo, 0));
      EXPECT_EQ(f.PictAngolo->pos(), QPoint(c.bordo, 410));
      EXPECT_EQ(f.PictFineBasso->pos(), QPoint(0, 411));
      // The top is 419 - 31 - 15 = 373, the same in both layouts. The childAt check further down
      // probes y 388, which is 15 pixels into this button.
      EXPECT_EQ(f.PictOK->geometry(), QRect(c.ok, 419 - 31 - 15, 92, 31));
      EXPECT_EQ(f.PictSalva->geometry(), QRect(c.salva, 419 - 31 - 15, 79, 31));
      EXPECT_EQ(f.PictChiudi->geometry(), QRect(c.larghezza - 24 - 5, 5, 24, 22));
      EXPECT_EQ(f.PictSalva->ToolTipText(),
                QStringLiteral("salva l'elenco degli errori sulla scrivania"));
      EXPECT_EQ(f.PictChiudi->ToolTipText(), QStringLiteral("chiude la videata"));
      EXPECT_EQ(f.List1->geometry(), QRect(34, 92, 715, 244));
      EXPECT_EQ(f.Label1->Caption(), QStringLiteral("LISTA ERRORI "));
      EXPECT_EQ(f.ImageEnMultiX1->Visible(), c.largo);
      EXPECT_EQ(f.Label3->Visible(), c.largo);
      EXPECT_EQ(f.Label2->Visible(), c.largo);
      EXPECT_EQ(f.Label2->Caption(), QString());
      EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_norm")));
      EXPECT_TRUE(StessaImmagine(f.PictSalva->Picture(), ImmaginePulsanti("PictSalva_norm")));
      // At rest this button wears its "press" picture, unlike the other two, which rest on "norm".
      EXPECT_TRUE(StessaImmagine(f.PictChiudi->Picture(), ImmaginePulsanti("PictEsci_press")));
      // What the user clicks is the button, where it is drawn.
      EXPECT_EQ(f.childAt(QPoint(c.ok + 40, 388)), f.PictOK);
      Clic(f.PictOK, {40, 15});
    }));
  }
}

TEST_F(FormMsgErrorTest, IlPuntatoreSuUnPulsanteLoIngiallisceELaFinestraLoRiposa) {
  Righe({});
  Fase("", false);
  EXPECT_TRUE(Mostra([](FormMsgError& f) {
    const struct {
      ui::PictureBox* p;
      const char* giallo;
    } pulsanti[] = {{f.PictOK, "PictOK_giallo"},
                    {f.PictSalva, "PictSalva_Giallo"},
                    {f.PictChiudi, "PictEsci_Giallo"}};
    for (const auto& b : pulsanti) {
      Muovi(b.p, {5, 5}, Qt::NoButton);
      EXPECT_TRUE(StessaImmagine(b.p->Picture(), ImmaginePulsanti(b.giallo))) << b.giallo;
      // The move is sent to the form itself, since it is the form's own mouse handling that takes
      // the highlight off. The check after it asks only that the yellow picture is gone, not which
      // one replaced it.
      Muovi(&f, {300, 60}, Qt::NoButton);
      EXPECT_FALSE(StessaImmagine(b.p->Picture(), ImmaginePulsanti(b.giallo))) << b.giallo;
    }
    Clic(f.PictChiudi, {12, 11});
  }));
}

// ---- the list and the ways it closes ---------------------------------------------------------

TEST_F(FormMsgErrorTest, LaListaMostraOgniRigaInOrdineAncheQuelleVuote) {
  const QStringList testi = {QStringLiteral("ATTENZIONE: durante la verifica é stato"), QString(),
                             QStringLiteral("pagina 1 - foto:  a.jpg"), QStringLiteral("   fine")};
  Righe(testi, {{}, {}, QStringLiteral("1")});
  Fase("ANTEPRIME", false);
  EXPECT_TRUE(Mostra([&](FormMsgError& f) {
    EXPECT_EQ(Elementi(*f.List1), testi);
    Clic(f.PictOK, {40, 15});
  }));
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
  // The window changes nothing of the list.
  EXPECT_EQ(progetto().NumeroErrori, 4);
  // Records count from 1, so at(3) is the third text, the one given page "1"; index 0 holds no
  // line.
  EXPECT_EQ(progetto().ElencoErrori.at(3).Pagina, QStringLiteral("1"));

  Righe({});
  EXPECT_TRUE(Mostra([&](FormMsgError& f) {
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 0);
    Clic(f.PictOK, {40, 15});
  }));
}

// A line longer than the list is wide (a failed print's file with its path) is read whole on
// the lines below it, in both layouts: nothing runs past the list's right edge and no
// sideways scrolling is needed; a short line keeps one line.
TEST_F(FormMsgErrorTest, UnaRigaLungaSiLeggeIntera) {
  const QString lunga = QStringLiteral(
      "pagina_03.jpg: impossibile completare il file: /home/laboratorio/Scrivania/album di "
      "QUARNELO4/JPG/matrimonio Rossi Bianchi giugno/pagina_03.jpg (disco pieno)");
  Righe({QStringLiteral("breve"), lunga});
  for (const bool largo : {false, true}) {
    SCOPED_TRACE(largo);
    Fase("", largo);
    EXPECT_TRUE(Mostra([&](FormMsgError& f) {
      // Item rectangles are valid only once the list has been laid out at its final size. Pending
      // events are handled first, then the layout is forced, before anything is measured.
      QApplication::processEvents();
      f.List1->doItemsLayout();
      const int riga = f.List1->fontMetrics().height();
      const QRect viewport = f.List1->viewport()->rect();
      const QRect breve = f.List1->visualItemRect(f.List1->item(0));
      const QRect intera = f.List1->visualItemRect(f.List1->item(1));
      // Less than two text heights leaves room for padding while still ruling out a wrapped line;
      // the long line must reach at least two.
      EXPECT_LT(breve.height(), 2 * riga);
      EXPECT_LE(intera.right(), viewport.right());
      EXPECT_GE(intera.height(), 2 * riga);
      EXPECT_EQ(f.List1->horizontalScrollBar()->maximum(), 0);
      // Wrapping is a matter of drawing: the stored text comes back without added breaks.
      EXPECT_EQ(f.List1->List(1), lunga);
      Clic(f.PictOK, {40, 15});
    }));
  }
}

TEST_F(FormMsgErrorTest, InvioEdEscChiudonoSenzaSalvareELeFrecceNonMuovonoLaLista) {
  Righe({QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
  Fase("", false);
  for (const Qt::Key chiusura : {Qt::Key_Return, Qt::Key_Escape}) {
    // Starts true, so the check after the window fails unless the callback really ran and saw the
    // window closed.
    bool aperta = true;
    EXPECT_TRUE(Mostra([&](FormMsgError& f) {
      f.List1->SetListIndex(0);
      QTest::keyClick(f.List1, Qt::Key_Down);
      EXPECT_EQ(f.List1->ListIndex(), 0);
      // The key goes to the list rather than the form, so this also proves that the list doesn't
      // swallow it.
      QTest::keyClick(f.List1, chiusura);
      aperta = f.isVisible();
    }));
    EXPECT_FALSE(aperta);
    EXPECT_FALSE(QFileInfo::exists(log()));
  }
  // Any value other than the -1 that OK leaves would do. Finding it unchanged shows that the close
  // button does not write the result.
  fondazione().RisultatoDialogo = 7;
  EXPECT_TRUE(Mostra([](FormMsgError& f) { Clic(f.PictChiudi, {12, 11}); }));
  EXPECT_EQ(fondazione().RisultatoDialogo, 7);
}

// ---- the photos of the lines ------------------------------------------------------------------

TEST_F(FormMsgErrorTest, NellaFaseDelleAnteprimeMostraLaFotoDOrigine) {
  Jpeg(lavoro() + QStringLiteral("/FotoOrigine/IMG_1.jpg"));
  Jpeg(lavoro() + QStringLiteral("/FotoOrigine/IMG_2.JPG"));
  Jpeg(lavoro() + QStringLiteral("/FotoOrigine/IMG_3.jpg"));
  // Four heading lines come before the photos, so the photo lines start at list index 4. The line
  // for IMG_2.JPG has its file on disk and still gets no thumbnail, because of its capital
  // extension; "assente.jpg" has no file at all. Page "-1" is accepted like any other.
  Righe(
      {QStringLiteral("intestazione"), QString(), QStringLiteral("Mancano nella cartella"),
       QString(), QStringLiteral("pagina -1 - foto:  IMG_1.jpg"),
       QStringLiteral("pagina 2 - foto:  IMG_2.JPG"), QStringLiteral("pagina 3 - foto:  IMG_3.jpg"),
       QStringLiteral("pagina 4 - foto:  assente.jpg")},
      {{},
       {},
       {},
       {},
       QStringLiteral("-1"),
       QStringLiteral("2"),
       QStringLiteral("3"),
       QStringLiteral("4")});
  Fase("ANTEPRIME", true);
  EXPECT_TRUE(Mostra([](FormMsgError& f) {
    EXPECT_EQ(FileStriscia(f),
              (QStringList{QStringLiteral("IMG_1.jpg|pagina -1 - foto:  IMG_1.jpg"),
                           QStringLiteral("IMG_3.jpg|pagina 3 - foto:  IMG_3.jpg")}));
    EXPECT_EQ(f.ImageEnMultiX1->ThumbWidth(), 110);
    EXPECT_EQ(f.ImageEnMultiX1->ThumbHeight(), 110);
    EXPECT_EQ(f.ImageEnMultiX1->ThumbGapX(), 10);
    EXPECT_EQ(f.ImageEnMultiX1->ThumbGapY(), 10);

    // A click on a thumbnail shows its caption and selects list line k + 5.
    const QRect prima = f.ImageEnMultiX1->ThumbRect(0);
    // A real mouse event through the viewport; the second thumbnail below is tried by calling
    // MouseDown directly with coordinates.
    QTest::mouseClick(f.ImageEnMultiX1->viewport(), Qt::LeftButton, {}, prima.center());
    EXPECT_EQ(f.Label2->Caption(), QStringLiteral("pagina -1 - foto:  IMG_1.jpg"));
    EXPECT_EQ(f.List1->ListIndex(), 4);
    // The second thumbnail lands on line 6, which is not its own: its caption still is.
    f.ImageEnMultiX1->MouseDown(0, 0, f.ImageEnMultiX1->ThumbRect(1).center().x(),
                                f.ImageEnMultiX1->ThumbRect(1).center().y());
    EXPECT_EQ(f.Label2->Caption(), QStringLiteral("pagina 3 - foto:  IMG_3.jpg"));
    // Thumbnail 1 selects index 1 + 4 = 5, the line of IMG_2.JPG. Its own line is at index 6,
    // because IMG_2.JPG takes a line but no thumbnail.
    EXPECT_EQ(f.List1->ListIndex(), 5);
    Clic(f.PictOK, {40, 15});
  }));
}

TEST_F(FormMsgErrorTest, NellaFaseDelleFotoMostraOgniAnteprimaDellaFoto) {
  // Two of these names should match "IMG_0001.jpg"; the others are near misses: a capital
  // extension, a longer photo name with the same beginning, a page file starting with "Nav_"
  // though a line names "Nav.jpg", and a photo that no line mentions.
  for (const char* n : {"IMG_0001_3_1.jpg", "IMG_0001_12_2.jpg", "IMG_0001_5_1.JPG",
                        "IMG_00011_3_1.jpg", "Nav_pagina 3.jpg", "ALTRA_4_1.jpg"})
    Jpeg(lavoro() + u'/' + QString::fromLatin1(n));
  const QStringList testi = {QStringLiteral("intestazione"),
                             QString(),
                             QStringLiteral("Mancano nella cartella"),
                             QString(),
                             QStringLiteral("pagina 1 - foto:  IMG_0001.jpg"),
                             QStringLiteral("pagina 2 - foto:  Nav.jpg"),
                             QStringLiteral("SOLUZIONE")};
  const QStringList pagine = {{}, {}, {}, {}, QStringLiteral("1"), QStringLiteral("2"), {}};
  for (const char* fase : {"FOTOORIGINE", "COPIAFOTO"}) {
    Righe(testi, pagine);
    Fase(fase, true);
    EXPECT_TRUE(Mostra([&](FormMsgError& f) {
      // The order is that of text, not of numbers, so "_12_2" comes before "_3_1". Both previews
      // carry the caption of the single line they belong to.
      EXPECT_EQ(FileStriscia(f),
                (QStringList{QStringLiteral("IMG_0001_12_2.jpg|pagina 1 - foto:  IMG_0001.jpg"),
                             QStringLiteral("IMG_0001_3_1.jpg|pagina 1 - foto:  IMG_0001.jpg")}))
          << fase;
      Clic(f.PictOK, {40, 15});
    }));
  }
  // Another phase word, or the narrow layout: no pictures.
  for (auto [fase, largo] : {std::pair{"", true}, {"ALTRO", true}, {"FOTOORIGINE", false}}) {
    // The same list and files as above, so an empty strip can come only from the phase word or, in
    // the last row, from the narrow layout despite a valid phase.
    Righe(testi, pagine);
    Fase(fase, largo);
    EXPECT_TRUE(Mostra([&](FormMsgError& f) {
      EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 0) << fase;
      Clic(f.PictOK, {40, 15});
    }));
  }
}

// ---- the list file ----------------------------------------------------------------------------

TEST_F(FormMsgErrorTest, SalvaLElencoSullaScrivaniaConCrCrLfERichiude) {
  Righe({QStringLiteral("ATTENZIONE: durante la verifica é stato riscontrato"), QString(),
         QStringLiteral("pagina 1 - foto:  città.jpg")},
        {{}, {}, QStringLiteral("1")});
  Fase("ANTEPRIME", true);
  // An older file is replaced whole.
  Scrivi(log(), QByteArray(5000, 'x'));
  // The first pass replaces the 5000-byte file, the second the file just saved. Appending, or
  // leaving an old tail behind, would break the exact comparison.
  for (int volta = 0; volta < 2; ++volta) {
    // Cleared on each pass, so that the -1 found later was set by this save.
    fondazione().RisultatoDialogo = 0;
    bool aperta = true;
    EXPECT_TRUE(Mostra([&](FormMsgError& f) {
      Clic(f.PictSalva, {40, 15});
      aperta = f.isVisible();
    }));
    EXPECT_FALSE(aperta);
    EXPECT_EQ(fondazione().RisultatoDialogo, -1);
    // Accented letters take one byte each (\xe9, \xe0), not their UTF-8 pairs, and an empty line
    // still writes its three end bytes.
    EXPECT_EQ(Leggi(log()),
              QByteArray("ATTENZIONE: durante la verifica \xe9 stato riscontrato\r\r\n"
                         "\r\r\n"
                         "pagina 1 - foto:  citt\xe0.jpg\r\r\n"));
  }

  Righe({});
  EXPECT_TRUE(Mostra([](FormMsgError& f) { Clic(f.PictSalva, {40, 15}); }));
  EXPECT_TRUE(QFileInfo::exists(log()));
  // Saving an empty list still rewrites the file, leaving nothing of the previous one.
  EXPECT_EQ(QFileInfo(log()).size(), 0);
}

TEST_F(FormMsgErrorTest, UnSalvataggioNonRiuscitoLoDiceELasciaLaLista) {
  Righe({QStringLiteral("una riga")});
  Fase("", false);
  // With the desktop folder gone the file cannot be created, which forces the failure branch.
  ASSERT_TRUE(QDir(casa->desktop()).removeRecursively());
  QString avviso;
  bool apertaDopo = false;
  EXPECT_TRUE(Mostra(
      [&](FormMsgError& f) {
        Clic(f.PictSalva, {40, 15});
        apertaDopo = f.isVisible();
        // Guarded because a window that had wrongly closed could not take the click; the failure
        // is then reported by the check on `apertaDopo`.
        if (apertaDopo) Clic(f.PictOK, {40, 15});
      },
      [&](FormMsg& m) {
        avviso = fondazione().MsgRiga1 + u'/' + fondazione().MsgRiga2;
        Clic(m.PictOK, {46, 15});
      }));
  EXPECT_TRUE(avviso.startsWith(
      QStringLiteral("ATTENZIONE: l'elenco degli errori non é stato salvato sulla scrivania!")))
      << avviso.toStdString();
  EXPECT_TRUE(apertaDopo);
  EXPECT_FALSE(QFileInfo::exists(log()));
}

TEST_F(FormMsgErrorTest, IlFileDellElencoStaTuttoInRigheDiTreByteFinali) {
  // Element 0 is a filler, as in the program's list: a count of 3 covers elements 1 to 3.
  std::vector<RigaErrore> righe(1);
  righe.push_back({QStringLiteral("a"), {}});
  righe.push_back({QString(), {}});
  righe.push_back({QStringLiteral("°é€"), {}});
  // The euro sign becomes \x80, its Windows-1252 byte; Latin-1 has no place for it.
  EXPECT_EQ(TestoElencoErrori(righe, 3), QByteArray("a\r\r\n\r\r\n\xb0\xe9\x80\r\r\n"));
  // Lines past the count are not written.
  EXPECT_EQ(TestoElencoErrori(righe, 1), QByteArray("a\r\r\n"));
  EXPECT_EQ(ScriviElencoErrori(QString(), righe, 3).numero, fs::PercorsoNonTrovato);
}

// ---- the window as the album check shows it ----------------------------------------------------

class ControlloConFinestra : public AmbienteControllo {
 protected:
  // The test's hook is not scoped and captures its locals by reference. Clearing it here covers a
  // test that an ASSERT ended early, before its own clearing line.
  void TearDown() override {
    ui::testing::SetModalHook({});
    AmbienteControllo::TearDown();
  }
};

TEST_F(ControlloConFinestra, OgniFaseApreLaFinestraConLeSueFoto) {
  // Removing the preview of this slot gives the first phase one missing file, and removing the
  // source of "altra" gives the second phase another. Each phase therefore has a reason to open
  // the window.
  const DatiFoto& a = Foto(3, 1, QStringLiteral("IMG_7"));
  Foto(4, 1, QStringLiteral("IMG_7"));  // the same photo on another page
  Foto(4, 2, QStringLiteral("altra"));
  CostruisciPagine(3);
  Rimuovi(Anteprima(a));
  Rimuovi(Origine(QStringLiteral("altra")));

  // Copies of what the window showed, taken inside the hook so the comparisons can wait until the
  // check has finished.
  struct Vista {
    bool largo;
    QStringList elenco, foto;
  };
  std::vector<Vista> viste;
  ui::testing::SetModalHook([&](ui::Form& f) {
    auto* e = dynamic_cast<FormMsgError*>(&f);
    ASSERT_NE(e, nullptr) << f.objectName().toStdString();
    viste.push_back({e->ImageEnMultiX1->Visible(), Elementi(*e->List1), FileStriscia(*e)});
    // Closing with OK lets the check go on to its next phase, which opens the window again.
    Clic(e->PictOK, {40, 15});
  });
  // True means that the check found problems.
  EXPECT_TRUE(ControlloGenerale(finestra));
  ui::testing::SetModalHook({});

  ASSERT_EQ(viste.size(), 2u);
  EXPECT_TRUE(viste[0].largo);
  // value(4) gives an empty string when the list is shorter, so a missing line fails the
  // comparison instead of reading out of range. Page record 3 is shown to the user as page 1, and
  // record 4 as page 2.
  EXPECT_EQ(viste[0].elenco.value(4), QStringLiteral("pagina 1 - foto:  IMG_7.jpg"));
  EXPECT_EQ(viste[0].foto, QStringList{QStringLiteral("IMG_7.jpg|pagina 1 - foto:  IMG_7.jpg")});
  // The source phase shows the previews of the photo that is missing.
  EXPECT_TRUE(viste[1].largo);
  EXPECT_EQ(viste[1].elenco.value(4), QStringLiteral("pagina 2 - foto:  altra.jpg"));
  EXPECT_EQ(viste[1].foto,
            QStringList{QStringLiteral("altra_4_2.jpg|pagina 2 - foto:  altra.jpg")});
}

}  // namespace
}  // namespace q4::prova
