// The text dialog: what its opening leaves on the text, the rotation box, the case button,
// the ways out, the scope and its toggles, the font and size lists, OK, and the cover's twin
// bound to the cover canvas.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "tests/support/CaselleProva.h"
#include "tests/support/CodaInput.h"
#include "tests/texts/AmbienteTesti.h"
#include "texts/CasellaMultilinea.h"
#include "texts/FormTesti.h"
#include "texts/StatoTesti.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Runs the text dialog and its cover twin as a user would, then checks the text's properties on
// the canvas and the shared state left for callers. Mostra makes a page text current, installs the
// modal handler and runs the test's steps while the dialog is open; Multi and Linea build the two
// kinds of text it treats differently, KIND 11 with a multi-line box and KIND 6 with a rotation
// angle. Edits go to the canvas as they are made, and closing decides the result codes and the
// defaults for the next new text. The cover tests install their own handler, since Mostra opens
// the page form.
class Dialogo : public AmbienteTesti {
 protected:
  // The dialog shown on the page text `i`; `fai` works it and must close it.
  void Mostra(int i, const std::function<void(FormTesti&)>& fai) {
    statoCanvas().TestoCorrente = static_cast<float>(i);
    bool visto = false;
    modale = [&](ui::Form& f) {
      auto* d = dynamic_cast<FormTesti*>(&f);
      ASSERT_NE(d, nullptr) << f.objectName().toStdString();
      visto = true;
      fai(*d);
      // Closes a dialog that the steps left open. Tests about closing check isVisible themselves,
      // so this cannot hide a way out that failed.
      if (d->isVisible()) d->PictAnnulla_Click();
    };
    forms().FormTesti().ShowModal();
    modale = nullptr;
    EXPECT_TRUE(visto);
  }
  // The 1 by 1 box is deliberately wrong for any text, so the size fitted by the opening is easy
  // to tell from the one stored.
  int Multi(const QString& testo, const char* font = "Arial", const char* altezza = "20") {
    return Oggetto(tela, {{"KIND", "11"},
                          {"TEXT", testo},
                          {"FONTNAME", font},
                          {"FONTHEIGHT", altezza},
                          {"PENCOLOR", "10,20,30"},
                          {"TEXTALIGN", "0"},
                          {"LEFT", "40"},
                          {"TOP", "50"},
                          {"WIDTH", "1"},
                          {"HEIGHT", "1"}});
  }
  int Linea(const QString& testo, const char* angolo = "0", const char* font = "Arial") {
    return Oggetto(tela, {{"KIND", "6"},
                          {"TEXT", testo},
                          {"FONTNAME", font},
                          {"FONTHEIGHT", "20"},
                          {"FONTANGLE", angolo},
                          {"PENCOLOR", "10,20,30"},
                          {"LEFT", "10"},
                          {"TOP", "10"},
                          {"WIDTH", "320"},
                          {"HEIGHT", "35"}});
  }
  // Every property of object i but its box.
  QStringList SenzaBox(int i) const {
    // The opening refits the box of a multi-line text and may touch its border style, so these
    // three are left out of the before and after comparison.
    QStringList l;
    for (const auto& [k, v] : tela.ObjectAt(i).props)
      if (k != u"WIDTH" && k != u"HEIGHT" && k != u"MEMOBORDERSTYLE") l.append(k + u'=' + v);
    return l;
  }
};

}  // namespace

TEST_F(Dialogo, AprireEAnnullareNonCambiaNullaDelTestoFuorchéIlSuoBox) {
  struct Caso {
    const char* nome;
    std::function<int()> crea;
    QString dimensioneScelta, fontScelto;
  };
  const Caso casi[] = {
      // 48 is beyond Arial's 40 on a horizontal album: kept as an entry of its own.
      {"Arial a 48", [this] { return Multi(QStringLiteral("Ciao\nMondo"), "Arial", "48"); },
       QStringLiteral("48"), QStringLiteral("Arial")},
      {"font in minuscolo", [this] { return Multi(QStringLiteral("Ciao"), "arial", "26"); },
       QStringLiteral("26"), QStringLiteral("Arial")},
      {"altezza con decimali", [this] { return Multi(QStringLiteral("Ciao"), "Georgia", "26,5"); },
       QStringLiteral("26,5"), QStringLiteral("Georgia")},
      {"angolo 12,5", [this] { return Linea(QStringLiteral("Ciao"), "12,5"); },
       QStringLiteral("20"), QStringLiteral("Arial")},
      {"linea alta 150",
       [this] {
         // Linea writes a height of 20, so the 150 is set afterwards.
         const int i = Linea(QStringLiteral("Ciao"), "0", "Tahoma");
         tela.SetObjectProperty(i, QStringLiteral("FONTHEIGHT"), QStringLiteral("150"));
         return i;
       },
       QStringLiteral("150"), QStringLiteral("Tahoma")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    tela.RemoveAllObjects();
    const int i = c.crea();
    const bool multi = P(tela, i, "KIND") == u"11";
    // A single-line text keeps its box, so its whole canvas is compared; a multi-line one is
    // compared without the properties the opening rewrites.
    const QStringList prima = multi ? SenzaBox(i) : Proprieta(tela);
    Mostra(i, [&](FormTesti& d) {
      EXPECT_EQ(d.List_DIM->Text(), c.dimensioneScelta);
      EXPECT_EQ(d.List2->Text(), c.fontScelto);
      if (!multi) {
        // The box shows the angle with its sign turned, and opening keeps the decimals: 12,5 on
        // the text reads -12,5. Typed angles, by contrast, become whole numbers on Enter.
        EXPECT_EQ(d.TextRuotaTesto->Text(), P(tela, i, "FONTANGLE") == u"12,5"
                                                ? QStringLiteral("-12,5")
                                                : QStringLiteral("0"));
      }
      Clic(d.PictAnnulla);
    });
    if (multi) {
      EXPECT_EQ(SenzaBox(i), prima);
    } else {
      QStringList dopo = Proprieta(tela);
      // The opening may add this one property to a single-line text. Just the value 0 is forgiven:
      // any other border style would still make the lists differ.
      dopo.removeAll(QStringLiteral("MEMOBORDERSTYLE=0"));
      EXPECT_EQ(dopo, prima);
    }
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
    // The album counts as modified even after Annulla, because the opening has already written to
    // the text.
    EXPECT_EQ(album().AlbumModificato, Vero);
    EXPECT_EQ(testi().ColoreNuovoTesto, QStringLiteral("10,20,30"));
  }
}

TEST_F(Dialogo, LaperturaAdattaIlBoxAlTestoEAlFont) {
  const int i = Multi(QStringLiteral("Ciao\nMondo"), "Arial", "48");
  Mostra(i, [](FormTesti& d) { Clic(d.PictAnnulla); });
  // For height 48 this is 137.8 + 28.2 = 166.03, so 166. The 6 is one more than the five letters
  // of "Mondo", the longest line.
  EXPECT_EQ(P(tela, i, "WIDTH"), QString::number(qRound(48 / 1.9 * 6 / 1.1 + 48 / 1.7)));
  // The 3 is one more than the two lines of text: 3 * 1.3 * 48 = 187.2, so 187.
  EXPECT_EQ(P(tela, i, "HEIGHT"), QString::number(qRound(3 * 1.3 * 48)));
  EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("Ciao\nMondo"));
}

TEST_F(Dialogo, LaCasellaDellaRotazione) {
  const int i = Linea(QStringLiteral("Ciao"));
  struct Caso {
    QString tasti, angolo, casella;
    int barra;
  };
  // The text's angle is the typed one with its sign turned. A comma ends the number, so "12,5"
  // gives 12; after a point a half goes to the even neighbour, 30.5 to 30 but 31.5 to 32. The rows
  // run in order on one text: the refused 95 expects the angle and bar left by the 32 before it.
  const Caso casi[] = {
      {QStringLiteral("-45"), QStringLiteral("45"), QStringLiteral("-45"), -45},
      {QStringLiteral("12,5"), QStringLiteral("-12"), QStringLiteral("12"), 12},
      {QStringLiteral("30.5"), QStringLiteral("-30"), QStringLiteral("30"), 30},
      {QStringLiteral("31.5"), QStringLiteral("-32"), QStringLiteral("32"), 32},
      // Out of range: nothing taken, the box keeps what was typed.
      {QStringLiteral("95"), QStringLiteral("-32"), QStringLiteral("95"), 32},
      // "+" is dropped: "+20" is typed as "20".
      {QStringLiteral("+20"), QStringLiteral("-20"), QStringLiteral("20"), 20},
  };
  Mostra(i, [&](FormTesti& d) {
    // A single-line text has the rotation panel and no alignment buttons.
    EXPECT_TRUE(d.Pict_pann_testo->Visible());
    EXPECT_FALSE(d.PictAllinea_Centro->Visible());
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.tasti.toStdString());
      d.TextRuotaTesto->setFocus();
      d.TextRuotaTesto->selectAll();
      QTest::keyClicks(d.TextRuotaTesto, c.tasti);
      QTest::keyClick(d.TextRuotaTesto, Qt::Key_Return);
      EXPECT_EQ(P(tela, i, "FONTANGLE"), c.angolo);
      EXPECT_EQ(d.TextRuotaTesto->Text(), c.casella);
      EXPECT_EQ(d.HScroll2->Value(), c.barra);
    }
    // The bar turns the text the other way round.
    d.HScroll2->SetValue(-60);
    // Setting the bar must update both the text and the box, just as Enter in the box updates the
    // text and the bar.
    EXPECT_EQ(P(tela, i, "FONTANGLE"), QStringLiteral("60"));
    EXPECT_EQ(d.TextRuotaTesto->Text(), QStringLiteral("-60"));
    Clic(d.PictOK);
  });
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
}

// The angle box taken with a click, or after Ctrl+A, holds what is typed in place of the angle it
// showed, and only a number: '-' first alone, one decimal comma.
TEST_F(Dialogo, LaCasellaDellAngoloTieneSoloIlNumeroDigitato) {
  const int i = Linea(QStringLiteral("Ciao"));
  // `digita` is the helper that selects the box's content its own way, types the keys and returns
  // what the box then holds. In "4-5,5,7" the minus is dropped because it is not first, and so is
  // the second comma, leaving "45,57"; Enter reads that up to the comma, hence 45.
  struct Caso {
    const char* come;
    QString (*digita)(ui::TextBox*, const QString&);
    const char* tasti;
    const char* casella;
    const char* angolo;  // FONTANGLE after Enter
  } const casi[] = {
      {"clic", DigitatoDopoClic, "-12", "-12", "12"},
      {"Ctrl+A", DigitatoDopoCtrlA, "-12", "-12", "12"},
      {"clic", DigitatoDopoClic, "4-5,5,7", "45,57", "-45"},
      {"Ctrl+A", DigitatoDopoCtrlA, "--3-0", "-30", "30"},
  };
  Mostra(i, [&](FormTesti& d) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.come) + " " + c.tasti);
      // Puts back an angle to be replaced: keys added to it instead of taking its place would
      // leave a 0 in the result.
      d.TextRuotaTesto->SetText(QStringLiteral("0"));
      // Read before Enter, which rewrites the box with the whole number it took.
      EXPECT_EQ(c.digita(d.TextRuotaTesto, QString::fromLatin1(c.tasti)),
                QString::fromLatin1(c.casella));
      QTest::keyClick(d.TextRuotaTesto, Qt::Key_Return);
      EXPECT_EQ(P(tela, i, "FONTANGLE"), QString::fromLatin1(c.angolo));
    }
    Clic(d.PictOK);
  });
}

// Keys typed faster than the dialog takes them reach its boxes in their order: an angle typed
// right after the Enter of another is the next angle, and a text typed fast reads as typed.
TEST_F(Dialogo, ITastiBattutiDiFilaArrivanoInOrdine) {
  const int i = Linea(QStringLiteral("Ciao"));
  Mostra(i, [&](FormTesti& d) {
    d.TextRuotaTesto->setFocus();
    d.TextRuotaTesto->selectAll();
    // The three backspaces match the three characters of "-45". They work only if the first Enter
    // leaves the focus and the text in the box; a key handled out of turn would give another final
    // angle than -30.
    AccodaTesto(d.TextRuotaTesto, QStringLiteral("-45\r\b\b\b30\r"));
    LasciaArrivare();
    EXPECT_EQ(P(tela, i, "FONTANGLE").toStdString(), "-30");
    EXPECT_EQ(d.TextRuotaTesto->Text().toStdString(), "30");
    EXPECT_EQ(d.HScroll2->Value(), 30);
    d.Text2->setFocus();
    d.Text2->selectAll();
    // Text2 is the box of a single-line text, and it writes to the object while typing, so the
    // object must end with the same characters in the same order.
    AccodaTesto(d.Text2, QStringLiteral("Auguri 2024"));
    LasciaArrivare();
    EXPECT_EQ(d.Text2->Text().toStdString(), "Auguri 2024");
    EXPECT_EQ(P(tela, i, "TEXT").toStdString(), "Auguri 2024");
    Clic(d.PictOK);
  });
}

TEST_F(Dialogo, IlTastoMaiuscoleCambiaSoloISelezionati) {
  const int i = Multi(QStringLiteral("ciao mondo"));
  Mostra(i, [&](FormTesti& d) {
    // Selects "ciao", the first four letters; " mondo" must stay as it is through every click.
    d.Text1->SetSelection(0, 4);
    Clic(d.Pict_miniscolo);
    EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("CIAO mondo"));
    EXPECT_EQ(testi().MaiuscoleMinuscole[1], Vero);
    // The selection must survive the change of case, since the second click below relies on it to
    // turn the same four letters back.
    EXPECT_EQ(d.Text1->SelStart(), 0);
    EXPECT_EQ(d.Text1->SelLength(), 4);
    Clic(d.Pict_miniscolo);
    EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("ciao mondo"));
    // Nothing selected: the text stays, the mode flips.
    d.Text1->SetSelection(3, 0);
    Clic(d.Pict_miniscolo);
    EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("ciao mondo"));
    // The previous click had turned the letters to lower case; this one finds no letters to change
    // but still moves the mode on.
    EXPECT_EQ(testi().MaiuscoleMinuscole[0], Falso);
    Clic(d.PictAnnulla);
  });
}

TEST_F(Dialogo, EscAnnullaEChiudiFinisconoAlloStessoModo) {
  // Esc is tried both on the form and inside the multi-line box, where the key reaches the box
  // first and must still close the dialog.
  const std::vector<std::pair<const char*, std::function<void(FormTesti&)>>> modi = {
      {"Esc", [](FormTesti& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"Esc nella casella", [](FormTesti& d) { QTest::keyClick(d.Text1, Qt::Key_Escape); }},
      {"Annulla", [](FormTesti& d) { Clic(d.PictAnnulla); }},
      {"chiudi", [](FormTesti& d) { Clic(d.PictChiudi); }},
  };
  for (const auto& [nome, chiudi] : modi) {
    SCOPED_TRACE(nome);
    tela.RemoveAllObjects();
    const int i = Multi(QStringLiteral("Ciao"), "Arial", "26");
    Mostra(i, [&](FormTesti& d) {
      QTest::keyClicks(d.Text1, QStringLiteral("!!"));
      chiudi(d);
      // Checked inside the steps, before Mostra's own closing could make it true.
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
    // Cancelling gives 0, where OK gives -1.
    EXPECT_EQ(fondazione().RisultatoDialogo, 0);
    EXPECT_EQ(testi().FontNuovoTesto, QStringLiteral("Arial"));
    // The text has height 26, so a default still at 20 shows that a cancelled dialog does not pass
    // its size on. The font check cannot tell as much, being Arial either way.
    EXPECT_EQ(testi().DimensioneNuovoTesto, 20);
    EXPECT_TRUE(P(tela, i, "TEXT").contains(u"!!"));  // the live change stays for the caller
  }
}

TEST_F(Dialogo, GliInterruttoriRestanoDaPaginaAdAlbumETestoLiAzzera) {
  const int i = Multi(QStringLiteral("Ciao"));
  Mostra(i, [&](FormTesti& d) {
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("testo"));
    // With the scope on the single text the property toggles are hidden; they appear once the
    // scope is the page or the album.
    EXPECT_FALSE(d.Pict_Carattere->Visible());
    Clic(d.Pict_ApplicaPagina);
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("pagina"));
    EXPECT_TRUE(d.Pict_Carattere->Visible());
    Clic(d.Pict_Carattere);
    Clic(d.Pict_Colore);
    Clic(d.Pict_ApplicaAlbum);
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("album"));
    // Both were switched on under "pagina" and must come through the change to "album"; the size
    // toggle, not clicked, stays off.
    EXPECT_EQ(testi().ApplicaCarattere, Vero);
    EXPECT_EQ(testi().ApplicaColore, Vero);
    EXPECT_EQ(testi().ApplicaDimensione, Falso);
    Clic(d.Pict_ApplicaTesto);
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("testo"));
    // Going back to "testo" clears the toggles as well as hiding them, so choosing a wider scope
    // later starts with none on.
    EXPECT_EQ(testi().ApplicaCarattere, Falso);
    EXPECT_EQ(testi().ApplicaColore, Falso);
    EXPECT_FALSE(d.Pict_Colore->Visible());
    Clic(d.Pict_ApplicaAlbum);
    Clic(d.Pict_Dimensione);
    Clic(d.PictOK);
  });
  // Scope and toggles outlive an OK, so the caller can read them after the dialog has closed. It
  // is the next opening that resets them.
  EXPECT_EQ(album().AmbitoTesto, QStringLiteral("album"));
  EXPECT_EQ(testi().ApplicaDimensione, Vero);
  // Each opening starts again from "testo" with the toggles off.
  Mostra(i, [&](FormTesti& d) {
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("testo"));
    EXPECT_EQ(testi().ApplicaDimensione, Falso);
    Clic(d.PictAnnulla);
  });
}

TEST_F(Dialogo, FontEDimensioneScelti) {
  const int i = Multi(QStringLiteral("Ciao\nMondo"), "Georgia", "44");
  Mostra(i, [&](FormTesti& d) {
    // The font list follows the rows of the font table, so the row found by name is also the list
    // index.
    const int arial = CercaRigaFont(u"Arial");
    d.List2->SetListIndex(arial);
    // Arial's list ends at 40: the largest entry is taken.
    EXPECT_EQ(P(tela, i, "FONTNAME"), QStringLiteral("Arial"));
    // The 44 of Georgia has no entry in the new list, so the text itself is changed to 40, not
    // just the list's selection.
    EXPECT_EQ(P(tela, i, "FONTHEIGHT"), QStringLiteral("40"));
    EXPECT_EQ(d.List_DIM->List(0), QStringLiteral("8"));
    EXPECT_EQ(d.List_DIM->List(d.List_DIM->ListCount() - 1), QStringLiteral("40"));
    // The list starts at 8 and goes up by one here, so index 12 is 8 + 12 = 20.
    d.List_DIM->SetListIndex(12);  // 20
    EXPECT_EQ(P(tela, i, "FONTHEIGHT"), QStringLiteral("20"));
    // The box is refitted at once for the new size: 57.4 + 11.8 gives 69 wide, and 3 * 1.3 * 20
    // gives 78 high.
    EXPECT_EQ(P(tela, i, "WIDTH"), QStringLiteral("69"));
    EXPECT_EQ(P(tela, i, "HEIGHT"), QStringLiteral("78"));
    Clic(d.PictAllinea_Centro);
    // The codes do not follow the order on screen: centre is 2 and right is 1.
    EXPECT_EQ(P(tela, i, "TEXTALIGN"), QStringLiteral("2"));
    Clic(d.PictAllinea_DX);
    EXPECT_EQ(P(tela, i, "TEXTALIGN"), QStringLiteral("1"));
    Clic(d.PictOK);
  });
  // OK passes on the values the text ended with, Arial and 20, not the Georgia and 44 it was
  // opened with.
  EXPECT_EQ(testi().FontNuovoTesto, QStringLiteral("Arial"));
  EXPECT_EQ(testi().DimensioneNuovoTesto, 20);
  EXPECT_EQ(testi().ColoreNuovoTesto, QStringLiteral("10,20,30"));
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
}

TEST_F(Dialogo, OKTieneLeVirgoletteDellUtente) {
  const int i = Multi(QString());
  Mostra(i, [&](FormTesti& d) {
    // Keys without a virtual-key code of their own ("\"", "!", "è") are typed like any other.
    QTest::keyClicks(d.Text1, QStringLiteral("il \"si\"!"));
    // Sent as one key event carrying its own text, so the box receives the accented letter itself.
    QTest::sendKeyEvent(QTest::Click, d.Text1, Qt::Key_Egrave, QStringLiteral("è"), Qt::NoModifier);
    QTest::keyClick(d.Text1, Qt::Key_Return);  // a new line, not OK
    EXPECT_TRUE(d.isVisible());
    QTest::keyClicks(d.Text1, QStringLiteral("fine"));
    Clic(d.PictOK);
  });
  // The box's line break is stored on the object as "\r\n", and the quotes stay as typed, neither
  // doubled nor removed.
  EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("il \"si\"!è\r\nfine"));
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
}

TEST_F(Dialogo, IlDialogoDellaCopertinaLavoraSullaTelaDellaCopertina) {
  // A page text is also made current, so a dialog bound to the wrong canvas would edit it and fail
  // the comparison at the end.
  const int pagina = Multi(QStringLiteral("della pagina"));
  const QStringList paginaPrima = Proprieta(tela);
  const int c = Oggetto(coperta, {{"KIND", "11"},
                                  {"TEXT", "copertina"},
                                  {"FONTNAME", "Arial"},
                                  {"FONTHEIGHT", "20"},
                                  {"PENCOLOR", "1,1,1"}});
  testi().TestoCorrenteCopertina = static_cast<float>(c);
  statoCanvas().TestoCorrente = static_cast<float>(pagina);
  modale = [&](ui::Form& f) {
    auto* d = dynamic_cast<FormTestiCopertina*>(&f);
    ASSERT_NE(d, nullptr);
    // The cover's dialog announces itself under the page dialog's name.
    EXPECT_EQ(fondazione().FormAttivo, QStringLiteral("Formtesti"));
    d->Text1->SetText(QStringLiteral("nuovo titolo"));
    d->List_DIM->SetListIndex(16);  // 24
    Clic(d->PictOK);
  };
  forms().FormTestiCopertina().ShowModal();
  EXPECT_EQ(P(coperta, c, "TEXT"), QStringLiteral("nuovo titolo"));
  EXPECT_EQ(P(coperta, c, "FONTHEIGHT"), QStringLiteral("24"));
  EXPECT_EQ(Proprieta(tela), paginaPrima);
  // The next new text of either editor takes what the cover text confirmed.
  EXPECT_EQ(testi().DimensioneNuovoTesto, 24);
  EXPECT_EQ(testi().ColoreNuovoTesto, QStringLiteral("1,1,1"));
}

// The multi-line box of either dialog takes no more than an objects file holds of a text the
// box makes, counted as the file keeps it (a line break two characters): a key, a line break or
// a paste past it is cut where the box is full, never in the middle of a line break; an older
// text longer than that opens whole and never grows past its length; the undo takes back a cut
// paste whole. The
// box took any length, and 31 000 characters on 2 214 lines were a text no page file could take.
TEST_F(Dialogo, LaCasellaMultilineaPrendeQuantoIlFileTiene) {
  // The limit counts stored characters, with a line break as two. The long paste below gives its
  // value: 1213 * 27 + 16 = 32767.
  constexpr int K = ui::TextBox::kLongestText;
  const auto x = [](int n) { return QString(n, u'x'); };
  QString righe;
  // Each line is 25 characters and a break, 27 once stored, so 2000 lines make 54000 and go well
  // past the limit.
  for (int n = 1; n <= 2000; ++n)
    righe += QStringLiteral("Riga %1 del testo lungo\n").arg(n, 4, 10, QLatin1Char('0'));
  const auto fine = [](CasellaMultilinea& c) {
    QTest::keyClick(&c, Qt::Key_End, Qt::ControlModifier);
  };
  // Goes through the clipboard and Ctrl+V, so the cut is tested on the same path a user's paste
  // takes.
  const auto incolla = [](CasellaMultilinea& c, const QString& t) {
    QGuiApplication::clipboard()->setText(t);
    QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
  };
  struct Caso {
    const char* nome;
    QString prima;  // the object's text, as the file keeps it
    std::function<void(CasellaMultilinea&)> fai;
    QString dopo;
  };
  const Caso casi[] = {
      {"keys past the last place", x(K - 1),
       [&](CasellaMultilinea& c) {
         // One place is left: "a" takes it and "b" is refused.
         fine(c);
         QTest::keyClicks(&c, QStringLiteral("ab"));
       },
       x(K - 1) + u'a'},
      {"a line break where one place is left", x(K - 1),
       [&](CasellaMultilinea& c) {
         // The break needs two places and just one is free, so nothing is added, not even half of
         // it.
         fine(c);
         QTest::keyClick(&c, Qt::Key_Return);
       },
       x(K - 1)},
      {"a line break where two are left", x(K - 2),
       [&](CasellaMultilinea& c) {
         // Here the break fills the last two places exactly, which leaves none for "y".
         fine(c);
         QTest::keyClick(&c, Qt::Key_Return);
         QTest::keyClicks(&c, QStringLiteral("y"));
       },
       x(K - 2) + QStringLiteral("\r\n")},
      // 1213 lines of 27 stored characters and 16 of the next one.
      {"a paste of many lines", QString(), [&](CasellaMultilinea& c) { incolla(c, righe); },
       TestoDaCasella(righe).left(K)},
      {"a paste over a selection, its line break whole", x(K),
       [&](CasellaMultilinea& c) {
         fine(c);
         // The text is full and five characters are selected, so replacing them frees five places:
         // "12", the break counted as two, and "3". The rest, "4567", is cut.
         for (int i = 0; i < 5; ++i) QTest::keyClick(&c, Qt::Key_Left, Qt::ShiftModifier);
         incolla(c, QStringLiteral("12\n34567"));
       },
       x(K - 5) + QStringLiteral("12\r\n3")},
      {"a paste where one place is left, before a line break", x(K - 1),
       [&](CasellaMultilinea& c) {
         fine(c);
         // The break does not fit, and the cut falls there: "a" would fit in the free place but is
         // not taken out of its order.
         incolla(c, QStringLiteral("\nab"));
       },
       x(K - 1)},
      {"an older text longer than the box takes", x(K + 100),
       [&](CasellaMultilinea& c) {
         // The limit is the opening length, K + 100, so "z" is refused. Two backspaces leave K +
         // 98, and of "zzz" two go in before the text is back at that length.
         fine(c);
         QTest::keyClicks(&c, QStringLiteral("z"));
         QTest::keyClick(&c, Qt::Key_Backspace);
         QTest::keyClick(&c, Qt::Key_Backspace);
         QTest::keyClicks(&c, QStringLiteral("zzz"));
       },
       x(K + 98) + QStringLiteral("zz")},
      {"the undo of a cut paste", x(K - 3),
       [&](CasellaMultilinea& c) {
         fine(c);
         incolla(c, QStringLiteral("abcdef"));
         // Three of the six characters fitted. Checking that the box is full first shows that the
         // undo below takes back a paste that really was cut.
         EXPECT_EQ(TestoDaCasella(c.Text()).size(), K);
         QTest::keyClick(&c, Qt::Key_Z, Qt::ControlModifier);
       },
       x(K - 3)},
  };
  for (const bool copertina : {false, true}) {
    for (const Caso& caso : casi) {
      SCOPED_TRACE(std::string(copertina ? "cover: " : "page: ") + caso.nome);
      imaging::ImageCanvas& t = copertina ? coperta : tela;
      t.RemoveAllObjects();
      const int i = Oggetto(t, {{"KIND", "11"},
                                {"TEXT", caso.prima},
                                {"FONTNAME", "Arial"},
                                {"FONTHEIGHT", "20"},
                                {"PENCOLOR", "10,20,30"}});
      // Both current-text indexes get the same value, so each form finds the text on its own
      // canvas whichever one is being tried.
      statoCanvas().TestoCorrente = testi().TestoCorrenteCopertina = static_cast<float>(i);
      bool visto = false;
      modale = [&](ui::Form& f) {
        // The cover's form is also a FormTesti, so one cast serves both dialogs.
        auto* d = dynamic_cast<FormTesti*>(&f);
        ASSERT_NE(d, nullptr);
        visto = true;
        // The text must open whole, even the one longer than the limit, with its breaks in the
        // form the box uses.
        EXPECT_EQ(d->Text1->Text(), TestoPerCasella(caso.prima));
        d->Text1->setFocus();
        caso.fai(*d->Text1);
        Clic(d->PictOK);
      };
      if (copertina)
        forms().FormTestiCopertina().ShowModal();
      else
        forms().FormTesti().ShowModal();
      // The handler refers to variables of this round, so it is removed before they go out of
      // scope.
      modale = nullptr;
      EXPECT_TRUE(visto);
      const QString testo = P(t, i, "TEXT");
      // Compared as a plain truth value so that a failure prints the two lengths and the last 12
      // characters, not two texts of over 32000 characters.
      EXPECT_TRUE(testo == caso.dopo)
          << testo.size() << " characters, " << caso.dopo.size() << " expected; ends with \""
          << testo.right(12).toStdString() << '"';
    }
  }
}
