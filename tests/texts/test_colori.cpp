// The colour picker: the typed parts, the palette and the spectrum, the colour put live on its
// target and given back on Annulla, a caller without a target, and the cover's text.
#include <gtest/gtest.h>

#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "tests/texts/AmbienteTesti.h"
#include "texts/DialogoTesto.h"
#include "texts/FormSceltaColori.h"
#include "texts/FormTesti.h"
#include "texts/ImmaginiColori.h"
#include "texts/StatoTesti.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Works the colour picker through clicks and keys and reads the outcome from the canvas, or from
// ColoreScelto when there is no target. SetUp puts one text of colour 10,20,30 on the page and
// makes it current. Mostra sets the target, installs the handler for the modal form and runs the
// test's steps while the picker is up. The colour reaches the text during those steps, so checks
// inside the lambda see the live value and checks after Mostra see what the closing left.
class Colori : public AmbienteTesti {
 protected:
  void SetUp() override {
    AmbienteTesti::SetUp();
    testo = Oggetto(tela, {{"KIND", "11"}, {"TEXT", "Ciao"}, {"PENCOLOR", "10,20,30"}});
    statoCanvas().TestoCorrente = static_cast<float>(testo);
  }
  // The picker shown on `bersaglio`; `fai` works it and must close it.
  void Mostra(const LegameTesto& bersaglio, const std::function<void(FormSceltaColori&)>& fai) {
    testi().BersaglioColori = bersaglio;
    bool visto = false;
    modale = [&](ui::Form& f) {
      auto* c = dynamic_cast<FormSceltaColori*>(&f);
      // ASSERT_NE leaves the handler, not the test: visto then stays false, so the check at the
      // end of Mostra fails as well.
      ASSERT_NE(c, nullptr) << f.objectName().toStdString();
      visto = true;
      fai(*c);
      if (c->isVisible()) c->PictAnnulla_Click();
    };
    forms().FormSceltaColori().ShowModal();
    // The handler refers to visto and fai, which end with this call, so it is removed before
    // returning.
    modale = nullptr;
    testi().BersaglioColori = {};
    EXPECT_TRUE(visto);
  }
  // Backspace empties the box first, so an empty `testo` leaves it blank: keyClicks then sends
  // nothing and Enter takes the blank.
  static void Scrivi(ui::TextBox* casella, const QString& testo) {
    casella->setFocus();
    casella->selectAll();
    QTest::keyClick(casella, Qt::Key_Backspace);
    QTest::keyClicks(casella, testo);
    QTest::keyClick(casella, Qt::Key_Return);
  }
  int testo = -1;
};

}  // namespace

TEST_F(Colori, LeParteScritteSiFermanoTra0E255ESiArrotondano) {
  struct Caso {
    QString scritto, mostrato;
  };
  // A half after a point goes to the even neighbour, 12.5 to 12 and 13.5 to 14, while a comma ends
  // the number, so "7,9" gives 7 and not 8. Values out of range stop at the nearer limit and a
  // blank counts as 0.
  const Caso casi[] = {
      {QStringLiteral("300"), QStringLiteral("255")},
      {QStringLiteral("-5"), QStringLiteral("0")},
      {QStringLiteral("12.5"), QStringLiteral("12")},
      {QStringLiteral("13.5"), QStringLiteral("14")},
      {QStringLiteral("7,9"), QStringLiteral("7")},
      {QString(), QStringLiteral("0")},
      {QStringLiteral("ab7"), QStringLiteral("7")},  // letters are dropped as they are typed
  };
  Mostra(LegamePagina(tela), [&](FormSceltaColori& c) {
    EXPECT_EQ(c.Text_col1->Text(), QStringLiteral("10"));
    // Red is the lowest part of the number, blue the highest: 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(c.LabNrColore->Caption(),
              QStringLiteral("nr: ") + QString::number(10 + 20 * 256 + 30 * 65536));
    for (const Caso& k : casi) {
      SCOPED_TRACE(k.scritto.toStdString());
      Scrivi(c.Text_col1, k.scritto);
      EXPECT_EQ(c.Text_col1->Text(), k.mostrato);
      EXPECT_EQ(P(tela, testo, "PENCOLOR"), k.mostrato + QStringLiteral(",20,30"));
      EXPECT_TRUE(c.Text_col2->hasFocus());  // Enter moves on to the next box
    }
    Scrivi(c.Text_col1, QStringLiteral("255"));
    Scrivi(c.Text_col2, QStringLiteral("128"));
    Scrivi(c.Text_col3, QStringLiteral("0"));
    EXPECT_TRUE(c.Text_col1->hasFocus());  // blue goes back to red
    // 255 + 128 * 256 + 0 * 65536 = 33023.
    EXPECT_EQ(c.LabNrColore->Caption(), QStringLiteral("nr: 33023"));
    EXPECT_EQ(P(tela, testo, "PENCOLOR"), QStringLiteral("255,128,0"));
    Clic(c.PictOK);
  });
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(P(tela, testo, "PENCOLOR"), QStringLiteral("255,128,0"));
}

TEST_F(Colori, UnCampioneEUnoSpazioDanoIlColoreDelPixel) {
  Mostra(LegamePagina(tela), [&](FormSceltaColori& c) {
    const QRect arancio = RettangoloCampione(3, 1);  // 255,128,0
    Premi(c.PictColori, arancio.center());
    EXPECT_EQ(P(tela, testo, "PENCOLOR"), QStringLiteral("255,128,0"));
    // The frame of a swatch and the gap beside it.
    Premi(c.PictColori, QPoint(arancio.left() - 1, arancio.center().y()));
    // The frame is one pixel wide on this side, so left - 1 falls on it and left - 2 on the gap.
    // Both are compared with the colours the drawing code reports, not with fixed numbers.
    const QColor cornice = ColoreCorniceCampione();
    EXPECT_EQ(
        P(tela, testo, "PENCOLOR"),
        QStringLiteral("%1,%2,%3").arg(cornice.red()).arg(cornice.green()).arg(cornice.blue()));
    Premi(c.PictColori, QPoint(arancio.left() - 2, arancio.center().y()));
    const QColor spazio = ColoreSpazioCampioni();
    EXPECT_EQ(P(tela, testo, "PENCOLOR"),
              QStringLiteral("%1,%2,%3").arg(spazio.red()).arg(spazio.green()).arg(spazio.blue()));
    Clic(c.PictAnnulla);
  });
}

TEST_F(Colori, LoSpettroSiTrascinaSoloTenendoIlTasto) {
  Mostra(LegamePagina(tela), [&](FormSceltaColori& c) {
    Premi(c.PictIride, QPoint(0, 0));
    EXPECT_EQ(P(tela, testo, "PENCOLOR"), QStringLiteral("255,0,0"));  // full red, top left
    Muovi(c.PictIride, QPoint(LarghezzaIride / 3, 0), true);
    // One third across lies near pure green, but the integer division of the width may miss it
    // slightly, so the green part is tested against a threshold.
    EXPECT_EQ(P(tela, testo, "PENCOLOR").section(u',', 1, 1).toInt() > 200, true);  // greenish
    Muovi(c.PictIride, QPoint(LarghezzaIride / 3, AltezzaIride - 1), true);
    EXPECT_EQ(P(tela, testo, "PENCOLOR"), QStringLiteral("128,128,128"));  // bottom: grey
    Rilascia(c.PictIride, QPoint(LarghezzaIride / 3, AltezzaIride - 1));
    // With the button up, the move to the top left must not bring back 255,0,0.
    Muovi(c.PictIride, QPoint(0, 0), false);
    EXPECT_EQ(P(tela, testo, "PENCOLOR"), QStringLiteral("128,128,128"));
    Clic(c.PictOK);
  });
}

TEST_F(Colori, AnnullaRimetteIlColoreDiPartenza) {
  // Each way out must give back 10,20,30; the same text serves all three rounds, so a failed
  // return would also spoil the start of the next one.
  const std::vector<std::pair<const char*, std::function<void(FormSceltaColori&)>>> modi = {
      {"Annulla", [](FormSceltaColori& c) { Clic(c.PictAnnulla); }},
      {"chiudi", [](FormSceltaColori& c) { Clic(c.PictChiudi); }},
      {"Esc", [](FormSceltaColori& c) { QTest::keyClick(&c, Qt::Key_Escape); }},
  };
  for (const auto& [nome, chiudi] : modi) {
    SCOPED_TRACE(nome);
    Mostra(LegamePagina(tela), [&](FormSceltaColori& c) {
      Premi(c.PictColori, RettangoloCampione(0, 0).center());
      // Proves that the colour did change live, otherwise the check after closing would pass with
      // a picker that does nothing.
      EXPECT_EQ(P(tela, testo, "PENCOLOR"), QStringLiteral("255,128,128"));
      chiudi(c);
    });
    EXPECT_EQ(P(tela, testo, "PENCOLOR"), QStringLiteral("10,20,30"));
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  }
}

TEST_F(Colori, SenzaBersaglioNessunaTelaCambia) {
  const QStringList paginaPrima = Proprieta(tela);
  // Gives the cover something to lose: the snapshot taken next would otherwise have no text in it.
  // The page already holds the current text from SetUp, so falling back on either canvas would
  // show.
  Oggetto(coperta, {{"TEXT", "copertina"}, {"PENCOLOR", "1,1,1"}});
  const QStringList copertinaPrima = Proprieta(coperta);
  fondazione().FormAttivo = QStringLiteral("FormSfondiPersonali");
  testi().ColoreScelto = 255;  // the background's colour: red
  Mostra(LegameTesto{}, [&](FormSceltaColori& c) {
    EXPECT_EQ(c.Text_col1->Text(), QStringLiteral("255"));
    Premi(c.PictColori, RettangoloCampione(3, 4).center());  // 0,0,255
    Clic(c.PictOK);
  });
  // ColoreScelto is both the starting colour and the result here: pure blue is 255 * 65536 =
  // 16711680.
  EXPECT_EQ(testi().ColoreScelto, 16711680);
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  // The second round starts from the blue just confirmed, and Annulla must leave that value, not
  // the swatch clicked.
  Mostra(LegameTesto{}, [&](FormSceltaColori& c) {
    Premi(c.PictColori, RettangoloCampione(0, 0).center());
    Clic(c.PictAnnulla);
  });
  EXPECT_EQ(testi().ColoreScelto, 16711680);
  EXPECT_EQ(Proprieta(tela), paginaPrima);
  EXPECT_EQ(Proprieta(coperta), copertinaPrima);
}

TEST_F(Colori, LaTavolozzaDelDialogoDellaCopertinaColoraLaCopertina) {
  const QStringList paginaPrima = Proprieta(tela);
  const int c = Oggetto(coperta, {{"KIND", "11"},
                                  {"TEXT", "titolo"},
                                  {"FONTNAME", "Arial"},
                                  {"FONTHEIGHT", "20"},
                                  {"PENCOLOR", "1,2,3"}});
  testi().TestoCorrenteCopertina = static_cast<float>(c);
  int aggiornamenti = 0;
  testi().AggiornaTestoCopertina = [&] { ++aggiornamenti; };
  int passo = 0;
  // One handler serves both forms: the click on the palette button opens the picker while the
  // dialog's branch is still running, so the handler is entered again and takes the lower branch.
  // `passo` tells it how to close the picker, 1 for Annulla and 2 for OK.
  modale = [&](ui::Form& f) {
    if (auto* d = dynamic_cast<FormTestiCopertina*>(&f)) {
      Clic(d->Pict_tavolozza);  // opens the picker: the branch below
      EXPECT_EQ(P(coperta, c, "PENCOLOR"),
                passo == 1 ? QStringLiteral("1,2,3") : QStringLiteral("0,0,255"));
      // Holds in the second round too, where the picker itself was closed with OK.
      EXPECT_EQ(fondazione().DialogoAnnullato, Vero);  // the dialog's own state survives
      Clic(d->PictOK);
      return;
    }
    auto* s = dynamic_cast<FormSceltaColori*>(&f);
    ASSERT_NE(s, nullptr);
    Premi(s->PictColori, RettangoloCampione(3, 4).center());
    EXPECT_EQ(P(coperta, c, "PENCOLOR"), QStringLiteral("0,0,255"));
    Clic(passo == 1 ? s->PictAnnulla : s->PictOK);
  };
  passo = 1;
  forms().FormTestiCopertina().ShowModal();
  EXPECT_EQ(P(coperta, c, "PENCOLOR"), QStringLiteral("1,2,3"));
  EXPECT_EQ(P(coperta, c, "TEXT"), QStringLiteral("titolo"));
  passo = 2;
  // Cleared between the rounds so that the Vero checked below can come only from the second one.
  album().AlbumModificato = Falso;
  forms().FormTestiCopertina().ShowModal();
  EXPECT_EQ(P(coperta, c, "PENCOLOR"), QStringLiteral("0,0,255"));
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_GT(aggiornamenti, 0);  // the cover's own refresh
  EXPECT_EQ(Proprieta(tela), paginaPrima);
}
