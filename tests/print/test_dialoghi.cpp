// The two print dialogs driven as the user drives them: the thickness and pairing dialog and the
// page range dialog, what they show and what they hand over to the print.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "album/DatiAlbum.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/popupmenu.h"
#include "platform/forms/testhook.h"
#include "print/FormPagineAccoppiate.h"
#include "print/FormStampa.h"
#include "print/LogicaStampa.h"
#include "print/StatoStampa.h"
#include "tests/support/RispostaMessaggio.h"
#include "tests/support/TempHome.h"

namespace q4 {
namespace {

// A landscape album of 20 pages for the laser printer, paper 0,2 mm; the message window is
// answered with OK and its lines kept, the dialog under test is handed to the test's steps.
class DialoghiStampa : public prova::ConTempHome, protected prova::ModaliDiProva {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    resetForms();
    resetFondazione();
    resetAlbum();
    resetStampa();
    resetStatoPagine();
    StatoAlbum& a = album();
    a.NumeroPagine = 24;
    a.FormatoAlbum = QStringLiteral("orizz");
    a.TipoStampante = Vero;
    a.SpessoreCarta = 0.2f;
    InstallaModali();
  }
  void TearDown() override {
    TogliModali();
    resetForms();
    resetStampa();
    resetStatoPagine();
    resetAlbum();
    ConTempHome::TearDown();
  }

  static bool Spuntata(const ui::PictureBox* p) {
    return p->Picture().toImage() ==
           FormPulsanti().Picture(QStringLiteral("PictCheck_press")).toImage();
  }

  // The control of the window the caret is in, by name.
  static QString Fuoco(const QWidget& w) {
    return w.focusWidget() ? w.focusWidget()->objectName() : QString();
  }
};

// Whatever way the user went between single and paired pages, the pairing tick shown is the
// pairing the sheets are joined by: "0 e 1" ticked, the first sheet is pages 0 and 1; "1 e 2"
// ticked, it is pages 1 and 2.
TEST_F(DialoghiStampa, LaSpuntaDellAccoppiamentoEQuelloCheSiStampa) {
  enum Clic { Singole, Accoppiate, ZeroEUno, UnoEDue };
  struct Caso {
    const char* nome;
    std::vector<Clic> clic;
    bool unoEDue;  // the "1 e 2" tick shown at the end, else "0 e 1"
  } const casi[] = {
      {"paired alone", {Accoppiate}, false},
      {"1 e 2", {Accoppiate, UnoEDue}, true},
      {"1 e 2, then 0 e 1", {Accoppiate, UnoEDue, ZeroEUno}, false},
      {"1 e 2, single, paired again", {Accoppiate, UnoEDue, Singole, Accoppiate}, false},
      {"1 e 2, single, paired, 1 e 2", {Accoppiate, UnoEDue, Singole, Accoppiate, UnoEDue}, true},
      {"0 e 1, single, paired again", {Accoppiate, ZeroEUno, Singole, Accoppiate}, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    resetStampa();
    bool visto = false;
    Dentro<FormPagineAccoppiate>([&](FormPagineAccoppiate& w) {
      visto = true;
      for (const Clic k : c.clic) {
        QWidget* bersaglio = k == Singole      ? static_cast<QWidget*>(w.Picture1)
                             : k == Accoppiate ? static_cast<QWidget*>(w.Picture2)
                             : k == ZeroEUno   ? static_cast<QWidget*>(w.PictOpzione1)
                                               : static_cast<QWidget*>(w.PictOpzione2);
        QTest::mouseClick(bersaglio, Qt::LeftButton);
      }
      ASSERT_TRUE(w.PictOpzioni->isVisible());
      EXPECT_EQ(Spuntata(w.PictOpzione1), !c.unoEDue);
      EXPECT_EQ(Spuntata(w.PictOpzione2), c.unoEDue);
      QTest::keyClick(&w, Qt::Key_Return);
    });
    forms().FormPagineAccoppiate().ShowModal();
    ASSERT_TRUE(visto);
    EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
    EXPECT_EQ(statoPagine().PagineAccoppiate, Vero);
    const auto fogli = CoppieFogli(20, stampa().OpzioneAccoppiamento);
    ASSERT_FALSE(fogli.empty());
    EXPECT_EQ(fogli.front(), c.unoEDue ? std::make_pair(1, 2) : std::make_pair(0, 1));
  }
  EXPECT_TRUE(messaggi.empty());
}

// With "modifica" ticked the red warning reads whole, with single and with paired pages: its
// box holds every line of it, it covers no other control and the OK button stays in the window.
TEST_F(DialoghiStampa, LAvvisoDelFormatoSiLeggeTuttoESenzaCoprireAltro) {
  bool visto = false;
  Dentro<FormPagineAccoppiate>([&](FormPagineAccoppiate& w) {
    visto = true;
    QTest::mouseClick(w.Pict_flagModifica, Qt::LeftButton);
    ui::Label* avviso = w.PictMessaggio;
    ASSERT_TRUE(avviso->isVisible());
    const QRect testo = avviso->fontMetrics().boundingRect(QRect(0, 0, avviso->width(), 100000),
                                                           Qt::TextWordWrap, avviso->Caption());
    EXPECT_GE(testo.height(), 3 * avviso->fontMetrics().lineSpacing() - 2) << "three lines";
    EXPECT_LE(testo.height(), avviso->height()) << "every line in the box";
    EXPECT_LE(testo.width(), avviso->width());
    const std::vector<const QWidget*> cornice = {w.PictTitoloFinestra, w.LabTitoloFinestra,
                                                 w.PictFineDX,         w.PictFineBasso,
                                                 w.PictAngolo,         w.PictChiudi};
    for (QWidget* scelta : {static_cast<QWidget*>(w.Picture2), static_cast<QWidget*>(w.Picture1)}) {
      QTest::mouseClick(scelta, Qt::LeftButton);
      SCOPED_TRACE(w.PictOpzioni->isVisible() ? "paired pages" : "single pages");
      std::vector<QWidget*> controlli;
      for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (c->isVisible() && std::find(cornice.begin(), cornice.end(), c) == cornice.end())
          controlli.push_back(c);
      ASSERT_GE(controlli.size(), 8u);
      for (size_t i = 0; i < controlli.size(); ++i)
        for (size_t j = i + 1; j < controlli.size(); ++j)
          EXPECT_FALSE(controlli[i]->geometry().intersects(controlli[j]->geometry()))
              << controlli[i]->objectName().toStdString() << " and "
              << controlli[j]->objectName().toStdString();
      EXPECT_LT(w.Pictok->geometry().bottom(), w.PictFineBasso->y()) << "OK above the edge";
    }
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  forms().FormPagineAccoppiate().ShowModal();
  EXPECT_TRUE(visto);
}

// A thickness no paper has is refused with a message that tells the numbers taken, and the album
// keeps its thickness; one in the range is taken and sends the user to the cover.
TEST_F(DialoghiStampa, LoSpessoreFuoriMisuraDiceQualiNumeriPrende) {
  struct Caso {
    const char* scritto;
    bool preso;
    float spessore;  // SpessoreCarta after the dialog
  } const casi[] = {
      {"15", false, 0.2f},  {"10,5", false, 0.2f}, {"0", false, 0.2f},
      {"0/2", false, 0.2f}, {"10", true, 10.0f},   {"0.3", true, 0.3f},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.scritto);
    album().SpessoreCarta = 0.2f;
    messaggi.clear();
    bool aperta = false;
    Dentro<FormPagineAccoppiate>([&](FormPagineAccoppiate& w) {
      w.TexSpessore->selectAll();
      QTest::keyClicks(w.TexSpessore, QString::fromLatin1(c.scritto));
      QTest::keyClick(w.TexSpessore, Qt::Key_Return);
      aperta = w.isVisible();
      if (aperta) QTest::keyClick(&w, Qt::Key_Escape);
    });
    forms().FormPagineAccoppiate().ShowModal();
    EXPECT_EQ(aperta, !c.preso) << "the dialog stays open on a refusal";
    EXPECT_FLOAT_EQ(album().SpessoreCarta, c.spessore);
    EXPECT_EQ(album().SpessoreConfermato, ComeFlag(c.preso));
    if (c.preso) {
      EXPECT_TRUE(messaggi.empty());
    } else {
      ASSERT_EQ(messaggi.size(), 1u);
      EXPECT_EQ(messaggi[0].riga1,
                QStringLiteral("ATTENZIONE: lo spessore della carta non è valido!"));
      EXPECT_EQ(messaggi[0].riga2,
                QStringLiteral("Scrivi un numero maggiore di 0 e non più grande di 10, per "
                               "esempio 0,2"));
    }
  }
}

// The range dialog opens with the caret in "da pagina". After the message about a wrong range the
// caret is in the box to mend, and stays there as the dialog becomes active again.
TEST_F(DialoghiStampa, DopoIlMessaggioIlCursoreENellaCasellaDaCorreggere) {
  struct Caso {
    const char *da, *a;
    bool finale;  // the last page is to mend, else the first
    const char* riga1;
  } const casi[] = {
      {"1", "21", true, "ATTENZIONE: il valore finale"},
      {"1", "", true, "ATTENZIONE: manca la pagina finale!"},
      {"5", "3", false, "ATTENZIONE: il valore iniziale NON può essere"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.da) + " to " + c.a);
    messaggi.clear();
    bool visto = false;
    Dentro<FormStampa>([&](FormStampa& w) {
      visto = true;
      ui::testing::Activate(w);  // as the window system does when the dialog comes up
      QApplication::processEvents();
      EXPECT_EQ(Fuoco(w), QStringLiteral("TextDA"));
      w.TextDA->selectAll();
      QTest::keyClicks(w.TextDA, QString::fromUtf8(c.da));
      QTest::keyClick(w.TextDA, Qt::Key_Return);
      EXPECT_EQ(Fuoco(w), QStringLiteral("TextA"));
      w.TextA->selectAll();
      QTest::keyClick(w.TextA, Qt::Key_Backspace);
      QTest::keyClicks(w.TextA, QString::fromUtf8(c.a));
      QTest::keyClick(w.TextA, Qt::Key_Return);
      // The message has gone: the dialog is active again.
      QApplication::processEvents();
      ui::testing::Activate(w);
      ASSERT_TRUE(w.isVisible());
      ASSERT_EQ(messaggi.size(), 1u);
      EXPECT_EQ(messaggi[0].riga1, QString::fromUtf8(c.riga1));
      EXPECT_EQ(Fuoco(w), c.finale ? QStringLiteral("TextA") : QStringLiteral("TextDA"));
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    forms().FormStampa().ShowModal();
    EXPECT_TRUE(visto);
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  }
}

// "modifica" turns the swap over once whether the user clicks its tick, the word beside it or
// the row around them: the tick, the warning and the printer the print goes to follow, and a
// second click turns it back.
TEST_F(DialoghiStampa, ModificaSiGiraUnaVoltaAOgniClic) {
  for (const char* dove : {"Pict_flagModifica", "LabModifica", "Picture4"}) {
    SCOPED_TRACE(dove);
    resetStampa();
    bool visto = false;
    Dentro<FormPagineAccoppiate>([&](FormPagineAccoppiate& w) {
      visto = true;
      auto* bersaglio = w.findChild<QWidget*>(QString::fromLatin1(dove));
      ASSERT_NE(bersaglio, nullptr);
      ASSERT_TRUE(bersaglio->isVisible());
      for (const bool acceso : {true, false}) {
        QTest::mouseClick(bersaglio, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(stampa().FormatoStampaInvertito, ComeFlag(acceso));
        EXPECT_EQ(Spuntata(w.Pict_flagModifica), acceso);
        EXPECT_EQ(w.PictMessaggio->isVisible(), acceso);
        EXPECT_EQ(w.Pict_stampa->Caption(),
                  acceso ? QStringLiteral("minilab") : QStringLiteral("laser"));
      }
      QTest::mouseClick(bersaglio, Qt::LeftButton, {}, QPoint(3, 3));
      QTest::keyClick(&w, Qt::Key_Return);
    });
    forms().FormPagineAccoppiate().ShowModal();
    ASSERT_TRUE(visto);
    EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
    EXPECT_EQ(stampa().FormatoStampaInvertito, Vero);
  }
}

// A first box left empty reads 0: the range starts at the inside front cover, with no message.
TEST_F(DialoghiStampa, LaPrimaCasellaVuotaVale0) {
  Dentro<FormStampa>([&](FormStampa& w) {
    QTest::mouseClick(w.Pict_Pagine, Qt::LeftButton);
    w.TextDA->selectAll();
    QTest::keyClick(w.TextDA, Qt::Key_Backspace);
    QTest::keyClick(w.TextDA, Qt::Key_Return);
    w.TextA->selectAll();
    QTest::keyClicks(w.TextA, QStringLiteral("2"));
    QTest::keyClick(w.TextA, Qt::Key_Return);
  });
  forms().FormStampa().ShowModal();
  EXPECT_TRUE(messaggi.empty()) << messaggi.front().riga1.toStdString();
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(stampa().IntervalloScelto, Vero);
  EXPECT_EQ(stampa().StampaDaPagina, 0);
  EXPECT_EQ(stampa().StampaAPagina, 2);
}

// "tutte le pagine", chosen from the menu of the right button, fills 1 and the album's 20 pages
// whatever choice is ticked, and leaves the choice as it was; with the cover alone the pages
// come back as that range when a choice of pages is ticked again.
TEST_F(DialoghiStampa, TutteLePagineQualunqueSceltaSiaSpuntata) {
  struct Caso {
    const char* scelta;
    bool copertina, soloCopertina;
  } const casi[] = {
      {"Pict_Pag_Copertina", true, false},
      {"Pict_Pagine", false, false},
      {"Pict_Copertina", true, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.scelta);
    resetStampa();
    QStringList voci;
    bool scelta = false;
    ui::testing::ScopedPopupHook menu([&](ui::PopupMenu&, QMenu& q) {
      for (const QAction* a : q.actions()) voci << a->text();
      scelta = ui::testing::ChooseMenuItem(q, {QStringLiteral("tutte le pagine")});
    });
    Dentro<FormStampa>([&](FormStampa& w) {
      w.TextDA->SetText(QStringLiteral("3"));
      w.TextA->SetText(QStringLiteral("5"));
      QTest::mouseClick(w.findChild<QWidget*>(QString::fromLatin1(c.scelta)), Qt::LeftButton);
      QTest::mousePress(w.Pict_opzioni, Qt::RightButton, {}, QPoint(300, 100));
      QTest::mouseRelease(w.Pict_opzioni, Qt::RightButton, {}, QPoint(300, 100));
      EXPECT_EQ(w.TextDA->Text(), QStringLiteral("1"));
      EXPECT_EQ(w.TextA->Text(), QStringLiteral("20"));
      EXPECT_EQ(stampa().StampaCopertina, ComeFlag(c.copertina));
      EXPECT_EQ(stampa().SoloCopertina, ComeFlag(c.soloCopertina));
      QTest::mouseClick(w.Pict_Pagine, Qt::LeftButton);
      EXPECT_EQ(w.TextDA->Text(), QStringLiteral("1"));
      EXPECT_EQ(w.TextA->Text(), QStringLiteral("20"));
      QTest::mouseClick(w.PictOK, Qt::LeftButton);
    });
    forms().FormStampa().ShowModal();
    EXPECT_EQ(voci, QStringList{QStringLiteral("tutte le pagine")});
    EXPECT_TRUE(scelta);
    EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
    EXPECT_EQ(stampa().StampaDaPagina, 1);
    EXPECT_EQ(stampa().StampaAPagina, 20);
  }
  EXPECT_TRUE(messaggi.empty());
}

}  // namespace
}  // namespace q4
