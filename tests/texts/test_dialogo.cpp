// The text dialog: what its opening leaves on the text, the rotation box, the case button,
// the ways out, the scope and its toggles, the font and size lists, OK, and the cover's twin
// bound to the cover canvas.
#include <gtest/gtest.h>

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
      if (d->isVisible()) d->PictAnnulla_Click();
    };
    forms().FormTesti().ShowModal();
    modale = nullptr;
    EXPECT_TRUE(visto);
  }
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
    const QStringList prima = multi ? SenzaBox(i) : Proprieta(tela);
    Mostra(i, [&](FormTesti& d) {
      EXPECT_EQ(d.List_DIM->Text(), c.dimensioneScelta);
      EXPECT_EQ(d.List2->Text(), c.fontScelto);
      if (!multi) {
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
      dopo.removeAll(QStringLiteral("MEMOBORDERSTYLE=0"));
      EXPECT_EQ(dopo, prima);
    }
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
    EXPECT_EQ(album().AlbumModificato, Vero);
    EXPECT_EQ(testi().ColoreNuovoTesto, QStringLiteral("10,20,30"));
  }
}

TEST_F(Dialogo, LaperturaAdattaIlBoxAlTestoEAlFont) {
  const int i = Multi(QStringLiteral("Ciao\nMondo"), "Arial", "48");
  Mostra(i, [](FormTesti& d) { Clic(d.PictAnnulla); });
  EXPECT_EQ(P(tela, i, "WIDTH"), QString::number(qRound(48 / 1.9 * 6 / 1.1 + 48 / 1.7)));
  EXPECT_EQ(P(tela, i, "HEIGHT"), QString::number(qRound(3 * 1.3 * 48)));
  EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("Ciao\nMondo"));
}

TEST_F(Dialogo, LaCasellaDellaRotazione) {
  const int i = Linea(QStringLiteral("Ciao"));
  struct Caso {
    QString tasti, angolo, casella;
    int barra;
  };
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
      d.TextRuotaTesto->SetText(QStringLiteral("0"));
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
    AccodaTesto(d.TextRuotaTesto, QStringLiteral("-45\r\b\b\b30\r"));
    LasciaArrivare();
    EXPECT_EQ(P(tela, i, "FONTANGLE").toStdString(), "-30");
    EXPECT_EQ(d.TextRuotaTesto->Text().toStdString(), "30");
    EXPECT_EQ(d.HScroll2->Value(), 30);
    d.Text2->setFocus();
    d.Text2->selectAll();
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
    d.Text1->SetSelection(0, 4);
    Clic(d.Pict_miniscolo);
    EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("CIAO mondo"));
    EXPECT_EQ(testi().MaiuscoleMinuscole[1], Vero);
    EXPECT_EQ(d.Text1->SelStart(), 0);
    EXPECT_EQ(d.Text1->SelLength(), 4);
    Clic(d.Pict_miniscolo);
    EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("ciao mondo"));
    // Nothing selected: the text stays, the mode flips.
    d.Text1->SetSelection(3, 0);
    Clic(d.Pict_miniscolo);
    EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("ciao mondo"));
    EXPECT_EQ(testi().MaiuscoleMinuscole[0], Falso);
    Clic(d.PictAnnulla);
  });
}

TEST_F(Dialogo, EscAnnullaEChiudiFinisconoAlloStessoModo) {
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
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
    EXPECT_EQ(fondazione().RisultatoDialogo, 0);
    EXPECT_EQ(testi().FontNuovoTesto, QStringLiteral("Arial"));
    EXPECT_EQ(testi().DimensioneNuovoTesto, 20);
    EXPECT_TRUE(P(tela, i, "TEXT").contains(u"!!"));  // the live change stays for the caller
  }
}

TEST_F(Dialogo, GliInterruttoriRestanoDaPaginaAdAlbumETestoLiAzzera) {
  const int i = Multi(QStringLiteral("Ciao"));
  Mostra(i, [&](FormTesti& d) {
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("testo"));
    EXPECT_FALSE(d.Pict_Carattere->Visible());
    Clic(d.Pict_ApplicaPagina);
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("pagina"));
    EXPECT_TRUE(d.Pict_Carattere->Visible());
    Clic(d.Pict_Carattere);
    Clic(d.Pict_Colore);
    Clic(d.Pict_ApplicaAlbum);
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("album"));
    EXPECT_EQ(testi().ApplicaCarattere, Vero);
    EXPECT_EQ(testi().ApplicaColore, Vero);
    EXPECT_EQ(testi().ApplicaDimensione, Falso);
    Clic(d.Pict_ApplicaTesto);
    EXPECT_EQ(album().AmbitoTesto, QStringLiteral("testo"));
    EXPECT_EQ(testi().ApplicaCarattere, Falso);
    EXPECT_EQ(testi().ApplicaColore, Falso);
    EXPECT_FALSE(d.Pict_Colore->Visible());
    Clic(d.Pict_ApplicaAlbum);
    Clic(d.Pict_Dimensione);
    Clic(d.PictOK);
  });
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
    const int arial = CercaRigaFont(u"Arial");
    d.List2->SetListIndex(arial);
    // Arial's list ends at 40: the largest entry is taken.
    EXPECT_EQ(P(tela, i, "FONTNAME"), QStringLiteral("Arial"));
    EXPECT_EQ(P(tela, i, "FONTHEIGHT"), QStringLiteral("40"));
    EXPECT_EQ(d.List_DIM->List(0), QStringLiteral("8"));
    EXPECT_EQ(d.List_DIM->List(d.List_DIM->ListCount() - 1), QStringLiteral("40"));
    d.List_DIM->SetListIndex(12);  // 20
    EXPECT_EQ(P(tela, i, "FONTHEIGHT"), QStringLiteral("20"));
    EXPECT_EQ(P(tela, i, "WIDTH"), QStringLiteral("69"));
    EXPECT_EQ(P(tela, i, "HEIGHT"), QStringLiteral("78"));
    Clic(d.PictAllinea_Centro);
    EXPECT_EQ(P(tela, i, "TEXTALIGN"), QStringLiteral("2"));
    Clic(d.PictAllinea_DX);
    EXPECT_EQ(P(tela, i, "TEXTALIGN"), QStringLiteral("1"));
    Clic(d.PictOK);
  });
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
    QTest::sendKeyEvent(QTest::Click, d.Text1, Qt::Key_Egrave, QStringLiteral("è"), Qt::NoModifier);
    QTest::keyClick(d.Text1, Qt::Key_Return);  // a new line, not OK
    EXPECT_TRUE(d.isVisible());
    QTest::keyClicks(d.Text1, QStringLiteral("fine"));
    Clic(d.PictOK);
  });
  EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("il \"si\"!è\r\nfine"));
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
}

TEST_F(Dialogo, IlDialogoDellaCopertinaLavoraSullaTelaDellaCopertina) {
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
