// The cover's texts as the user makes them: the two new-text buttons with the text dialog, the
// box a new text starts with, its colour from the cover's background, a text kept or dropped, the
// scope of the change (the cover, every album page) with the pages it could not read, the page
// editor showing its page again after the cover, every text change reaching the cover's objects
// file at once, so a photo refresh brings back the latest, and a title printed where and as large
// as the cover shows it.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTest>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "cover/TestiCopertina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/photos/AggiornaLivello.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "print/LavoroStampaInterno.h"
#include "print/MisureStampa.h"
#include "tests/cover/ProvaCopertina.h"
#include "tests/support/Inchiostro.h"
#include "texts/Caratteri.h"
#include "texts/CasellaMultilinea.h"
#include "texts/FormSceltaColori.h"
#include "texts/FormTesti.h"
#include "texts/StatoTesti.h"

namespace q4::prova {
namespace {

const QString Segnaposto = QStringLiteral("inserisci il testo e trascinalo per posizionarlo");

QString P(const imaging::ImageCanvas& t, int i, const char* k) {
  return t.GetObjectProperty(i, QString::fromLatin1(k));
}

void Premi(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// The texts of an objects file, read back as the next opening would read them.
struct Letti {
  bool letto = false;
  imaging::ImageCanvas tela;
};
std::unique_ptr<Letti> Leggi(const QString& file) {
  auto l = std::make_unique<Letti>();
  l->letto = l->tela.LoadFromFileIEV(file);
  return l;
}

// The index of the object whose text is `testo`, -1 none.
int Trova(const imaging::ImageCanvas& t, const QString& testo) {
  for (int i = 0; i < t.ObjectsCount(); ++i)
    if (P(t, i, "TEXT") == testo) return i;
  return -1;
}

class TestiCopertina : public ProvaCopertina {
 protected:
  void SetUp() override {
    ProvaCopertina::SetUp();
    // The font table, as the start-up builds it.
    CaricaTabellaFont();
    DivideTabellaFont();
    StatoTesti& t = testi();
    t.FontNuovoTesto = QStringLiteral("Arial");
    t.ColoreNuovoTesto = QStringLiteral("0,0,0");
    t.DimensioneNuovoTesto = 20;
  }

  // The cover text dialog, worked by `testo`; the colour picker, when the dialog opens it, by
  // `colori`. Each must close its window.
  void Dialoghi(std::function<void(FormTestiCopertina&)> testo,
                std::function<void(FormSceltaColori&)> colori = {}) {
    altraModale = [testo, colori](ui::Form& f) {
      if (auto* d = dynamic_cast<FormTestiCopertina*>(&f)) {
        testo(*d);
      } else if (auto* c = dynamic_cast<FormSceltaColori*>(&f); c && colori) {
        colori(*c);
      } else {
        ADD_FAILURE() << "unexpected " << f.objectName().toStdString();
        f.Unload();
      }
    };
  }
  // A colour typed into the picker's three boxes, each confirmed with Enter.
  static void ScriviColore(FormSceltaColori& c, int r, int g, int b) {
    const std::pair<ui::TextBox*, int> parti[] = {
        {c.Text_col1, r}, {c.Text_col2, g}, {c.Text_col3, b}};
    for (const auto& [casella, v] : parti) {
      casella->setFocus();
      casella->selectAll();
      QTest::keyClick(casella, Qt::Key_Backspace);
      QTest::keyClicks(casella, QString::number(v));
      QTest::keyClick(casella, Qt::Key_Return);
    }
  }
  static QString UltimoPasso(const FormCopertina& c) {
    return c.List2->ListCount() ? c.List2->List(c.List2->ListCount() - 1) : QString();
  }
  // A photo refresh of slot 1, as every photo command runs it: the layer rebuilt and the
  // cover's texts read back from its objects file.
  static void AggiornaFoto(FormCopertina& c) {
    album().FotoCorrente = 1;
    c.ImageEnX1->LayersCurrent(1);
    ASSERT_TRUE(c.aggiornaLivello);
    c.aggiornaLivello();
  }
  // A text object written on `t` with the given properties.
  static int Oggetto(imaging::ImageCanvas& t,
                     const std::vector<std::pair<const char*, QString>>& proprieta) {
    const int i = t.AddObject();
    for (const auto& [k, v] : proprieta) t.SetObjectProperty(i, QString::fromLatin1(k), v);
    return i;
  }
};

// ---- a new text's start ----------------------------------------------------------------------

TEST_F(TestiCopertina, IlBoxDiUnNuovoTestoDallaScalaDeiTesti) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  FormCopertina& c = ApriCopertina();
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  struct Visto {
    QString kind, larghezza, altezza, sinistra, alto, dimensione, font, angolo, testo;
  };
  Visto visto;
  // The dialog stand-in sees the text as the button made it, and leaves the placeholder in it.
  c.SostitutoFormTesti = [&] {
    const int i = static_cast<int>(testi().TestoCorrenteCopertina);
    visto = {P(tela, i, "KIND"),     P(tela, i, "WIDTH"),     P(tela, i, "HEIGHT"),
             P(tela, i, "LEFT"),     P(tela, i, "TOP"),       P(tela, i, "FONTHEIGHT"),
             P(tela, i, "FONTNAME"), P(tela, i, "FONTANGLE"), P(tela, i, "TEXT")};
  };
  struct Caso {
    const char* nome;
    float scala;
    bool ruotato;      // the single-line button
    bool dopoRuotato;  // a single-line text started first in this window
    int larghezza, altezza;
    QString dimensione;  // 20 over the scale, to the even whole number
  };
  const Caso casi[] = {
      {"multilinea a 2,1", 2.1f, false, false, 196, 40, QStringLiteral("10")},  // 9/2.2*48
      {"multilinea a 1", 1.0f, false, false, 436, 40, QStringLiteral("20")},
      {"multilinea a 1,2916", 1.2916f, false, false, 327, 40, QStringLiteral("15")},
      {"multilinea dopo un ruotato", 2.1f, false, true, 218, 41, QStringLiteral("10")},
      {"ruotato", 2.1f, true, false, 320, 35, QStringLiteral("10")},
      {"ruotato a 1", 1.0f, true, false, 320, 35, QStringLiteral("20")},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    statoCopertina().DimensioneTestoIniziale = 20;
    fondazione().ScalaTesto = k.scala;
    if (k.dopoRuotato) c.Pict_TestoRuotato_Click();
    const int prima = tela.ObjectsCount();
    const int passi = c.List2->ListCount();
    album().AlbumModificato = Falso;
    visto = {};
    if (k.ruotato)
      c.Pict_TestoRuotato_Click();
    else
      c.Pict_Testo_Click();
    EXPECT_EQ(visto.kind, k.ruotato ? QStringLiteral("6") : QStringLiteral("11"));
    EXPECT_EQ(visto.larghezza, QString::number(k.larghezza));
    EXPECT_EQ(visto.altezza, QString::number(k.altezza));
    EXPECT_EQ(visto.alto, QStringLiteral("10"));
    EXPECT_EQ(visto.sinistra, k.ruotato ? QStringLiteral("10") : QStringLiteral("0"));  // not set
    if (k.ruotato) {
      EXPECT_EQ(visto.angolo, QStringLiteral("0"));
    }
    EXPECT_EQ(visto.dimensione, k.dimensione);
    EXPECT_EQ(visto.font, QStringLiteral("Arial"));
    EXPECT_EQ(visto.testo, Segnaposto);
    // Left as the placeholder: gone again, nothing written or recorded, the album changed.
    EXPECT_EQ(tela.ObjectsCount(), prima);
    EXPECT_EQ(testi().TestoCorrenteCopertina, prima - 1);
    EXPECT_EQ(c.List2->ListCount(), passi);
    EXPECT_FALSE(QFile::exists(FileCopertina("iev")));
    EXPECT_EQ(album().AlbumModificato, Vero);
  }
  EXPECT_EQ(statoCopertina().DimensioneTestoIniziale, 21);
}

TEST_F(TestiCopertina, IlColoreDiUnNuovoTestoDalloSfondoDellaCopertina) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  testi().ColoreNuovoTesto = QStringLiteral("9,8,7");
  const struct {
    const char* sfondo;
    double modello;
    const char* colore;  // nullptr: no pen colour of its own
  } casi[] = {
      {"pittorico\\", 2, "255,255,255"},
      {"PITTORICO\\", 2, "255,255,255"},
      {"pittorico\\", 3, nullptr},
      {"pittorico\\ | 255 | False | False", 2, "9,8,7"},
      {"copertina\\ | 255 | False | False", 2, "9,8,7"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(testing::Message() << k.sfondo << " " << k.modello);
    DatiPagina r;
    r.Sfondo = QString::fromLatin1(k.sfondo);
    r.NumeroModello = k.modello;
    imaging::ImageCanvas tela;
    for (int i :
         {CreaTestoMultilineaCopertina(tela, r, 20), CreaTestoRuotatoCopertina(tela, r, 0)}) {
      EXPECT_EQ(tela.ObjectAt(i).Has(QStringLiteral("PENCOLOR")), k.colore != nullptr);
      if (k.colore) {
        EXPECT_EQ(P(tela, i, "PENCOLOR"), QString::fromLatin1(k.colore));
      }
    }
  }
}

TEST_F(TestiCopertina, IPulsantiDelTestoSottoIlMouseEIlClicSullEtichetta) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  FormCopertina& c = ApriCopertina();
  const QStringList nomiTesto{QStringLiteral("Pict_testo_press"),
                              QStringLiteral("Pict_testo_giallo")};
  const QStringList nomiRuotato{QStringLiteral("Pict_TestoRuotato_press"),
                                QStringLiteral("Pict_TestoRuotato_giallo")};
  // From the rest state, as the pointer comes onto the panel: the button under it lights.
  const struct {
    const char* nome;
    QWidget* sotto;
    const char *testo, *ruotato;
  } casi[] = {
      {"pulsante multilinea", c.Pict_Testo, "Pict_testo_giallo", "Pict_TestoRuotato_press"},
      {"pulsante ruotato", c.Pict_TestoRuotato, "Pict_testo_press", "Pict_TestoRuotato_giallo"},
      {"etichetta", c.Label9, "Pict_testo_press", "Pict_TestoRuotato_giallo"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    Passa(c.Pict_pann_testo);
    EXPECT_EQ(ImmagineDi(c.Pict_Testo, nomiTesto), QStringLiteral("Pict_testo_press"));
    EXPECT_EQ(ImmagineDi(c.Pict_TestoRuotato, nomiRuotato),
              QStringLiteral("Pict_TestoRuotato_press"));
    Passa(k.sotto);
    EXPECT_EQ(ImmagineDi(c.Pict_Testo, nomiTesto), QString::fromLatin1(k.testo));
    EXPECT_EQ(ImmagineDi(c.Pict_TestoRuotato, nomiRuotato), QString::fromLatin1(k.ruotato));
  }
  // A click on the label makes a single-line text, as its button does.
  QString tipo;
  c.SostitutoFormTesti = [&] {
    tipo = P(*c.ImageEnX1, static_cast<int>(testi().TestoCorrenteCopertina), "KIND");
  };
  Premi(c.Label9);
  EXPECT_EQ(tipo, QStringLiteral("6"));
  EXPECT_EQ(statoCopertina().DimensioneTestoIniziale, 21);
}

// ---- kept or dropped
// -----------------------------------------------------------------------------

TEST_F(TestiCopertina, UnTestoMultilineaScrittoSiAdattaSiSalvaESiRegistraAncheDopoAnnulla) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  album().Pagine[1].Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  FormCopertina& c = ApriCopertina();
  fondazione().ScalaTesto = 1.2916f;
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Annulla");
    const QString scritto = ok ? QStringLiteral("Ciao\nmondo") : QStringLiteral("Ciao\nmondi");
    testi().DimensioneNuovoTesto = 26;  // 20 on screen; the OK before made it 20
    Dialoghi([&](FormTestiCopertina& d) {
      d.Text1->SetText(scritto);
      Premi(ok ? d.PictOK : d.PictAnnulla);
    });
    const int passi = c.List2->ListCount();
    c.Pict_Testo_Click();
    imaging::ImageCanvas& tela = *c.ImageEnX1;
    const QString atteso = QString(scritto).replace(u'\n', QStringLiteral("\r\n"));
    const int i = Trova(tela, atteso);
    ASSERT_GE(i, 0);
    EXPECT_EQ(testi().TestoCorrenteCopertina, i);
    // "Ciao" and its CR weigh 6, "mondo" 5: 20/1.9*6/1.10 + 20/1.7 = 69.18, 3*1.30*1.2916*20
    // = 100.74.
    EXPECT_EQ(P(tela, i, "WIDTH"), QStringLiteral("69"));
    EXPECT_EQ(P(tela, i, "HEIGHT"), QStringLiteral("101"));
    EXPECT_EQ(P(tela, i, "FONTHEIGHT"), QStringLiteral("20"));
    EXPECT_EQ(P(tela, i, "MEMOBORDERSTYLE"), QStringLiteral("5"));
    const auto file = Leggi(FileCopertina("iev"));
    ASSERT_TRUE(file->letto);
    const int f = Trova(file->tela, atteso);
    ASSERT_GE(f, 0);
    EXPECT_EQ(P(file->tela, f, "WIDTH"), QStringLiteral("69"));
    EXPECT_EQ(c.List2->ListCount(), passi + 1);
    EXPECT_EQ(UltimoPasso(c), QStringLiteral("testo multilinea"));
  }
  // Nothing but the cover's file: its texts never go into the record's text slots.
  for (int k = 1; k <= 20; ++k)
    EXPECT_TRUE(album().Pagine[1].Testi[std::size_t(k)].Testo.isEmpty());
}

TEST_F(TestiCopertina, UnTestoRuotatoFattoNelDialogo) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  album().Pagine[1].Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  FormCopertina& c = ApriCopertina();
  fondazione().ScalaTesto = 1.0f;
  const struct {
    const char* nome;
    QString testo;
    bool ok;
    bool resta;
  } casi[] = {
      {"scritto, OK", QStringLiteral("Buon compleanno"), true, true},
      {"scritto, Annulla", QStringLiteral("Annullato"), false, false},
      {"segnaposto, OK", QString(), true, false},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    const QByteArray filePrima = Contenuto(FileCopertina("iev"));
    const int prima = c.ImageEnX1->ObjectsCount();
    const int passi = c.List2->ListCount();
    Dialoghi([&](FormTestiCopertina& d) {
      EXPECT_TRUE(d.Text2->isVisibleTo(&d));
      EXPECT_TRUE(d.Pict_pann_testo->Visible());
      if (!k.testo.isEmpty()) {
        d.Text2->setFocus();
        d.Text2->selectAll();
        QTest::keyClicks(d.Text2, k.testo);
      }
      d.TextRuotaTesto->setFocus();
      d.TextRuotaTesto->selectAll();
      QTest::keyClicks(d.TextRuotaTesto, QStringLiteral("30"));
      QTest::keyClick(d.TextRuotaTesto, Qt::Key_Return);
      Premi(k.ok ? d.PictOK : d.PictAnnulla);
    });
    c.Pict_TestoRuotato_Click();
    imaging::ImageCanvas& tela = *c.ImageEnX1;
    if (!k.resta) {
      EXPECT_EQ(tela.ObjectsCount(), prima);
      EXPECT_EQ(c.List2->ListCount(), passi);
      EXPECT_EQ(Contenuto(FileCopertina("iev")), filePrima);
      continue;
    }
    const int i = Trova(tela, k.testo);
    ASSERT_GE(i, 0);
    EXPECT_EQ(P(tela, i, "KIND"), QStringLiteral("6"));
    EXPECT_EQ(P(tela, i, "FONTANGLE"), QStringLiteral("-30"));
    EXPECT_EQ(UltimoPasso(c), QStringLiteral("testo ruotato"));
    const auto file = Leggi(FileCopertina("iev"));
    ASSERT_TRUE(file->letto);
    const int f = Trova(file->tela, k.testo);
    ASSERT_GE(f, 0);
    EXPECT_EQ(P(file->tela, f, "FONTANGLE"), QStringLiteral("-30"));
    EXPECT_EQ(P(file->tela, f, "KIND"), QStringLiteral("6"));
    // The step is the cover's own: its objects file holds the turned text, the page's history
    // has none.
    const auto passo = Leggi(FileOggettiPasso(c.FinestraDiPagina(), c.List2->ListCount()));
    ASSERT_TRUE(passo->letto);
    EXPECT_GE(Trova(passo->tela, k.testo), 0);
    EXPECT_TRUE(FileOggettiPasso(c.FinestraDiPagina(), 1).contains(u"/StoriaCopertina/"));
    EXPECT_FALSE(QFile::exists(Lavoro() + QStringLiteral("/Storia/passo_2")));
  }
}

// ---- the text clicked is the one worked on ------------------------------------------------------

// Two single lines made with the button, the first dragged aside: a click on the first makes it
// the text the arrows move, the keypad's minus turns and the double click opens, though the
// second was made last. Opened again after OK, and after a text is deleted, the cover opens the
// dialog on a saved text double-clicked.
TEST_F(TestiCopertina, IlTestoCliccatoEQuelloDiTastiRotazioneEDoppioClic) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  album().Pagine[1].Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  FormCopertina* c = &ApriCopertina();
  fondazione().ScalaTesto = 1.0f;
  const auto centro = [&c](const QString& testo) {
    const imaging::ImageCanvas& t = *c->ImageEnX1;
    const int i = Trova(t, testo);
    EXPECT_GE(i, 0) << testo.toStdString();
    const auto v = [&](const char* k) { return P(t, i, k).toInt(); };
    return QPoint(v("LEFT") + v("WIDTH") / 2, v("TOP") + v("HEIGHT") / 2);
  };
  const auto nuovo = [&](const QString& testo) {
    Dialoghi([testo](FormTestiCopertina& d) {
      d.Text2->setFocus();
      d.Text2->selectAll();
      QTest::keyClicks(d.Text2, testo);
      Premi(d.PictOK);
    });
    c->Pict_TestoRuotato_Click();
  };
  const QString sardegna = QStringLiteral("Sardegna 2026"), terzo = QStringLiteral("Terzo testo");
  nuovo(sardegna);
  Trascina(*c, centro(sardegna), centro(sardegna) + QPoint(200, 150));
  nuovo(terzo);
  imaging::ImageCanvas* tela = c->ImageEnX1;
  ASSERT_EQ(tela->ObjectsCount(), 2);
  const auto di = [&tela](const QString& testo, const char* k) {
    return P(*tela, Trova(*tela, testo), k);
  };
  const QString altoTerzo = di(terzo, "TOP"), angoloTerzo = di(terzo, "FONTANGLE");

  Clic(*c, centro(sardegna));
  const int alto = di(sardegna, "TOP").toInt();
  for (int volta = 0; volta < 15; ++volta) Tasto(*c, ui::vk::Down);
  EXPECT_EQ(di(sardegna, "TOP").toInt(), alto + 15);
  EXPECT_EQ(di(terzo, "TOP"), altoTerzo);

  const int angolo = di(sardegna, "FONTANGLE").toInt();
  for (int k : {ui::vk::Menu, ui::vk::Subtract}) c->Form_KeyDown(k, ui::AltMask);
  int su = ui::vk::Menu;
  c->Form_KeyUp(su, 0);
  EXPECT_EQ(di(sardegna, "FONTANGLE").toInt(), angolo + 1);
  EXPECT_EQ(di(terzo, "FONTANGLE"), angoloTerzo);

  // The double click: the dialog opens on the text under the pointer, and OK writes it there.
  QStringList aperti;
  const auto riscrivi = [&](const QString& nuovoTesto) {
    Dialoghi([&aperti, nuovoTesto](FormTestiCopertina& d) {
      aperti << d.Text2->Text();
      d.Text2->setFocus();
      d.Text2->selectAll();
      QTest::keyClicks(d.Text2, nuovoTesto);
      Premi(d.PictOK);
    });
  };
  riscrivi(QStringLiteral("Sardegna 2027"));
  DoppioClicSu(*c, centro(sardegna));
  EXPECT_EQ(aperti, QStringList{sardegna});
  EXPECT_GE(Trova(*tela, QStringLiteral("Sardegna 2027")), 0);
  EXPECT_GE(Trova(*tela, terzo), 0);
  EXPECT_EQ(UltimoPasso(*c), QStringLiteral("testo modificato"));

  // Opened again after OK: the saved texts, none current until one is clicked.
  ChiudiConOk(*c);
  c = &ApriCopertina();
  tela = c->ImageEnX1;
  ASSERT_EQ(tela->ObjectsCount(), 2);
  aperti.clear();
  riscrivi(QStringLiteral("Terzo e ultimo"));
  DoppioClicSu(*c, centro(terzo));
  EXPECT_EQ(aperti, QStringList{terzo});
  ASSERT_GE(Trova(*tela, QStringLiteral("Terzo e ultimo")), 0);

  // A text deleted: the other one still opens.
  Clic(*c, centro(QStringLiteral("Sardegna 2027")));
  Tasto(*c, ui::vk::Delete);
  ASSERT_EQ(tela->ObjectsCount(), 1);
  aperti.clear();
  riscrivi(QStringLiteral("Fine"));
  DoppioClicSu(*c, centro(QStringLiteral("Terzo e ultimo")));
  EXPECT_EQ(aperti, QStringList{QStringLiteral("Terzo e ultimo")});
  EXPECT_GE(Trova(*tela, QStringLiteral("Fine")), 0);
}

// ---- the scope of the change
// ---------------------------------------------------------------------

class AmbitoTestiCopertina : public TestiCopertina {
 protected:
  // Every record from 2 to the last with an objects file of its own: a multi-line text
  // "pagina r" and a single line "linea r", both black; record `rotto` damaged.
  void FilePagine(int rotto) {
    const StatoAlbum& a = album();
    for (int r = 2; r <= a.NumeroPagine; ++r) {
      imaging::ImageCanvas p;
      Oggetto(p, {{"KIND", "11"},
                  {"TEXT", QStringLiteral("pagina %1").arg(r)},
                  {"FONTNAME", "Arial"},
                  {"FONTHEIGHT", "20"},
                  {"PENCOLOR", "0,0,0"},
                  {"WIDTH", "5"},
                  {"HEIGHT", "5"}});
      Oggetto(p, {{"KIND", "6"},
                  {"TEXT", QStringLiteral("linea %1").arg(r)},
                  {"FONTNAME", "Arial"},
                  {"FONTHEIGHT", "20"},
                  {"PENCOLOR", "0,0,0"}});
      ASSERT_TRUE(p.SaveToFileIEV(FileOggettiPagina(r)));
    }
    QFile danno(FileOggettiPagina(rotto));
    ASSERT_TRUE(danno.open(QIODevice::WriteOnly));
    danno.write("rotto");
  }
  // A new multi-line text "Titolo" given to every album page in its colour 9,8,7.
  void TitoloPerLAlbum() {
    testi().ColoreNuovoTesto = QStringLiteral("9,8,7");
    Dialoghi([](FormTestiCopertina& d) {
      d.Text1->SetText(QStringLiteral("Titolo"));
      Premi(d.Pict_ApplicaAlbum);
      Premi(d.Pict_Colore);
      Premi(d.PictOK);
    });
  }
};

TEST_F(AmbitoTestiCopertina, AlbumColoraOgniPaginaDellAlbumESaltaQuellaIlleggibile) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  album().Pagine[1].Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  ASSERT_NO_FATAL_FAILURE(FilePagine(12));
  const int ultimo = album().NumeroPagine;
  std::map<int, QByteArray> fuori;  // the inside covers and the back cover
  for (int r : {2, ultimo - 1, ultimo}) fuori[r] = Contenuto(FileOggettiPagina(r));
  const QByteArray rotto = Contenuto(FileOggettiPagina(12));
  FormCopertina& c = ApriCopertina();
  // A multi-line and a single-line text already on the cover.
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  Oggetto(tela, {{"KIND", "11"},
                 {"TEXT", "sottotitolo"},
                 {"FONTNAME", "Arial"},
                 {"FONTHEIGHT", "20"},
                 {"PENCOLOR", "1,1,1"}});
  Oggetto(tela, {{"KIND", "6"},
                 {"TEXT", "dorso"},
                 {"FONTNAME", "Arial"},
                 {"FONTHEIGHT", "20"},
                 {"PENCOLOR", "1,1,1"}});
  ASSERT_NO_FATAL_FAILURE(TitoloPerLAlbum());
  modali.clear();
  c.Pict_Testo_Click();

  for (int r = 3; r <= ultimo - 2; ++r) {
    SCOPED_TRACE(r);
    if (r == 12) {
      EXPECT_EQ(Contenuto(FileOggettiPagina(12)), rotto);
      continue;
    }
    const auto p = Leggi(FileOggettiPagina(r));
    ASSERT_TRUE(p->letto);
    ASSERT_EQ(p->tela.ObjectsCount(), 2);
    EXPECT_EQ(P(p->tela, 0, "TEXT"), QStringLiteral("pagina %1").arg(r));
    EXPECT_EQ(P(p->tela, 0, "PENCOLOR"), QStringLiteral("9,8,7"));
    EXPECT_NE(P(p->tela, 0, "WIDTH"), QStringLiteral("5"));         // fitted again
    EXPECT_EQ(P(p->tela, 1, "PENCOLOR"), QStringLiteral("0,0,0"));  // another kind
  }
  for (const auto& [r, prima] : fuori) EXPECT_EQ(Contenuto(FileOggettiPagina(r)), prima) << r;

  // The cover: its multi-line texts take the colour, the single line keeps its own.
  const auto copertina = Leggi(FileCopertina("iev"));
  ASSERT_TRUE(copertina->letto);
  EXPECT_EQ(P(copertina->tela, Trova(copertina->tela, QStringLiteral("Titolo")), "PENCOLOR"),
            QStringLiteral("9,8,7"));
  EXPECT_EQ(P(copertina->tela, Trova(copertina->tela, QStringLiteral("sottotitolo")), "PENCOLOR"),
            QStringLiteral("9,8,7"));
  EXPECT_EQ(P(copertina->tela, Trova(copertina->tela, QStringLiteral("dorso")), "PENCOLOR"),
            QStringLiteral("1,1,1"));
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("testo multilinea"));
  EXPECT_TRUE(c.isEnabled());
  EXPECT_EQ(album().PaginaCorrente, 1);

  // The page that could not be read is named, by its album page number.
  ASSERT_EQ(modali.size(), 2u);  // the text dialog, then the message
  EXPECT_EQ(modali[1].finestra, QStringLiteral("FormMsg"));
  EXPECT_TRUE(modali[1].riga1.contains(QStringLiteral("rimaste come erano")));
  EXPECT_EQ(modali[1].riga2, QStringLiteral("pagine: 10"));
}

TEST_F(AmbitoTestiCopertina, PaginaColoraSoloLaCopertina) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  album().Pagine[1].Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  ASSERT_NO_FATAL_FAILURE(FilePagine(12));
  const QByteArray pagina3 = Contenuto(FileOggettiPagina(3));
  FormCopertina& c = ApriCopertina();
  Oggetto(*c.ImageEnX1, {{"KIND", "11"},
                         {"TEXT", "sottotitolo"},
                         {"FONTNAME", "Arial"},
                         {"FONTHEIGHT", "20"},
                         {"PENCOLOR", "1,1,1"}});
  testi().ColoreNuovoTesto = QStringLiteral("9,8,7");
  Dialoghi([](FormTestiCopertina& d) {
    d.Text1->SetText(QStringLiteral("Titolo"));
    Premi(d.Pict_ApplicaPagina);
    Premi(d.Pict_Colore);
    Premi(d.PictOK);
  });
  modali.clear();
  c.Pict_Testo_Click();
  const auto copertina = Leggi(FileCopertina("iev"));
  ASSERT_TRUE(copertina->letto);
  EXPECT_EQ(P(copertina->tela, Trova(copertina->tela, QStringLiteral("sottotitolo")), "PENCOLOR"),
            QStringLiteral("9,8,7"));
  EXPECT_EQ(Contenuto(FileOggettiPagina(3)), pagina3);
  ASSERT_EQ(modali.size(), 1u);  // the dialog only: the damaged page was never read
}

// The page editor's cover command: after the cover, the page shown is built again from its
// files, so it shows the album's change and never writes its old texts back; a cancelled cover
// gives back only the cover.
class CopertinaDallEditore : public AmbitoTestiCopertina {
 protected:
  void Prova(bool ok) {
    FormAlbum_libero& f = Avvia();
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
    ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
    ASSERT_NO_FATAL_FAILURE(FilePagine(12));
    const QByteArray copertinaPrima = Contenuto(FileCopertina("iev"));
    album().PaginaCorrente = 3;
    CostruisceLaPagina(f.FinestraDiPagina());
    ASSERT_EQ(P(*f.ImageEnX1, 0, "PENCOLOR"), QStringLiteral("0,0,0"));
    ASSERT_NO_FATAL_FAILURE(TitoloPerLAlbum());
    const auto testo = altraModale;
    altraModale = [&, testo](ui::Form& form) {
      auto* c = dynamic_cast<FormCopertina*>(&form);
      if (!c) {
        testo(form);
        return;
      }
      if (statoCopertina().GiaAttivata == Falso) c->Form_Activate();
      c->Pict_Testo_Click();
      ChiudiDallInterno(*c, ok);
    };
    f.PictCopertina_Click();
    altraModale = {};
    EXPECT_EQ(album().PaginaCorrente, 3);
    // The page on view shows the change, and its file keeps it.
    imaging::ImageCanvas& pagina = *f.ImageEnX1;
    ASSERT_EQ(pagina.ObjectsCount(), 2);
    EXPECT_EQ(P(pagina, 0, "TEXT"), QStringLiteral("pagina 3"));
    EXPECT_EQ(P(pagina, 0, "PENCOLOR"), QStringLiteral("9,8,7"));
    const auto file = Leggi(FileOggettiPagina(3));
    ASSERT_TRUE(file->letto);
    EXPECT_EQ(P(file->tela, 0, "PENCOLOR"), QStringLiteral("9,8,7"));
    // The cover keeps its new title after OK and is put back after Annulla.
    const auto copertina = Leggi(FileCopertina("iev"));
    ASSERT_TRUE(copertina->letto);
    EXPECT_EQ(Trova(copertina->tela, QStringLiteral("Titolo")) >= 0, ok);
    if (!ok) {
      EXPECT_EQ(Contenuto(FileCopertina("iev")), copertinaPrima);
    }
  }
};

TEST_F(CopertinaDallEditore, DopoOkLaPaginaMostraIlCambioDellAlbum) { Prova(true); }
TEST_F(CopertinaDallEditore, DopoAnnullaLaPaginaTieneIlCambioELaCopertinaTorna) { Prova(false); }

// ---- every text change in the file at once
// --------------------------------------------------------

// ---- the arrow keys after a new text ------------------------------------------------------------

// The text just made in the dialog is the one the arrows move, at once: the button clicked to make
// it had the focus, and the canvas gets it back when the dialog closes. A key that moves nothing
// (the focus on another control) records no step.
TEST_F(TestiCopertina, LeFrecceSpostanoSubitoIlTestoAppenaFatto) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(
      CopertinaFattaPrima());  // a text there already: the new one is the second
  FormCopertina& c = ApriCopertina();
  Dialoghi([](FormTestiCopertina& d) {
    d.Text2->setFocus();
    d.Text2->selectAll();
    QTest::keyClicks(d.Text2, QStringLiteral("Auguri"));
    Premi(d.PictOK);
  });
  ASSERT_NO_FATAL_FAILURE(ClicSulloSchermo(c.Pict_TestoRuotato));
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  const int i = Trova(tela, QStringLiteral("Auguri"));
  ASSERT_GE(i, 1);
  ASSERT_EQ(UltimoPasso(c), QStringLiteral("testo ruotato"));
  const int passi = c.List2->ListCount();
  const int x = P(tela, i, "LEFT").toInt(), y = P(tela, i, "TOP").toInt();
  for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
    ASSERT_NO_FATAL_FAILURE(TastoSulloSchermo(k));
  EXPECT_EQ(P(tela, i, "LEFT").toInt(), x + 2);
  EXPECT_EQ(P(tela, i, "TOP").toInt(), y + 1);
  EXPECT_EQ(c.List2->ListCount(), passi + 3);
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("sposta TESTO"));
  const auto file = Leggi(FileCopertina("iev"));
  ASSERT_TRUE(file->letto);
  const int f = Trova(file->tela, QStringLiteral("Auguri"));
  ASSERT_GE(f, 0);
  EXPECT_EQ(P(file->tela, f, "LEFT").toInt(), x + 2);

  // The focus on another control of the window: the arrows reach it, the text stays, no step.
  c.Pict_TestoRuotato->setFocus();
  ASSERT_NO_FATAL_FAILURE(TastoSulloSchermo(Qt::Key_Left));
  EXPECT_EQ(P(tela, i, "LEFT").toInt(), x + 2);
  EXPECT_EQ(c.List2->ListCount(), passi + 3);
}

class ModificheTestiCopertina : public TestiCopertina {
 protected:
  // The cover made before (three photos), opened, with a single line "dorso" and a multi-line
  // "titolo" for its only texts, both written to its objects file.
  FormCopertina& Apri() {
    CopertinaFattaPrima();
    FormCopertina& c = ApriCopertina();
    imaging::ImageCanvas& tela = *c.ImageEnX1;
    tela.RemoveAllObjects();  // the texts of an earlier case's cover
    linea = Oggetto(tela, {{"KIND", "6"},
                           {"TEXT", "dorso"},
                           {"FONTNAME", "Arial"},
                           {"FONTHEIGHT", "20"},
                           {"FONTANGLE", "0"},
                           {"PENCOLOR", "0,0,0"},
                           {"LEFT", "300"},
                           {"TOP", "100"},
                           {"WIDTH", "100"},
                           {"HEIGHT", "30"}});
    multi = Oggetto(tela, {{"KIND", "11"},
                           {"TEXT", "titolo"},
                           {"FONTNAME", "Arial"},
                           {"FONTHEIGHT", "20"},
                           {"PENCOLOR", "0,0,0"},
                           {"LEFT", "450"},
                           {"TOP", "150"},
                           {"WIDTH", "100"},
                           {"HEIGHT", "40"}});
    EXPECT_TRUE(tela.SaveToFileIEV(FileCopertina("iev")));
    return c;
  }
  // The double click on text `i`, the dialog worked by `fai`.
  void DoppioClic(FormCopertina& c, int i, std::function<void(FormTestiCopertina&)> fai,
                  std::function<void(FormSceltaColori&)> colori = {}) {
    album().FotoCorrente = 0;
    testi().TestoCorrenteCopertina = static_cast<float>(i);
    Dialoghi(std::move(fai), std::move(colori));
    c.ImageEnX1_DoppioClicCopertina();
  }
  int linea = -1, multi = -1;
};

TEST_F(ModificheTestiCopertina, UnAggiornamentoDellaFotoNonAnnullaUnaModificaDelTesto) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  struct Caso {
    const char* nome;
    std::function<void(FormCopertina&)> fai;
    const char* testo;   // the text the change is on
    const char* chiave;  // and what it changes
    QString valore;
  };
  const Caso casi[] = {
      {"Alt e meno girano la linea",
       [this](FormCopertina& c) {
         testi().TestoCorrenteCopertina = static_cast<float>(linea);
         // The handler takes the key (sets it to 0): each press its own.
         for (int k : {ui::vk::Menu, ui::vk::Subtract, ui::vk::Subtract})
           c.Form_KeyDown(k, ui::AltMask);
         int su = ui::vk::Menu;
         c.Form_KeyUp(su, 0);
       },
       "dorso", "FONTANGLE", QStringLiteral("2")},
      {"freccia sposta il testo",
       [this](FormCopertina& c) {
         testi().TestoCorrenteCopertina = static_cast<float>(multi);
         album().FotoCorrente = 0;
         statoCanvas().OggettoSelezionato = 0;
         Tasto(c, ui::vk::Right);
       },
       "titolo", "LEFT", QStringLiteral("451")},
      {"doppio clic e OK",
       [this](FormCopertina& c) {
         DoppioClic(c, multi, [](FormTestiCopertina& d) {
           for (int j = 0; j < d.List_DIM->ListCount(); ++j)
             if (d.List_DIM->List(j) == u"24") d.List_DIM->SetListIndex(j);
           Premi(d.PictOK);
         });
       },
       "titolo", "FONTHEIGHT", QStringLiteral("24")},
      {"tavolozza e OK",
       [this](FormCopertina& c) {
         DoppioClic(
             c, multi,
             [](FormTestiCopertina& d) {
               Premi(d.Pict_tavolozza);
               Premi(d.PictOK);
             },
             [](FormSceltaColori& s) {
               ScriviColore(s, 200, 10, 20);
               // On the file already while the picker is open.
               const auto f = Leggi(FileOggettiPagina(1));
               EXPECT_EQ(P(f->tela, Trova(f->tela, QStringLiteral("titolo")), "PENCOLOR"),
                         QStringLiteral("200,10,20"));
               Premi(s.PictOK);
             });
       },
       "titolo", "PENCOLOR", QStringLiteral("200,10,20")},
      {"tavolozza, poi Annulla del dialogo",
       [this](FormCopertina& c) {
         DoppioClic(
             c, multi,
             [](FormTestiCopertina& d) {
               Premi(d.Pict_tavolozza);
               Premi(d.PictAnnulla);
             },
             [](FormSceltaColori& s) {
               ScriviColore(s, 200, 10, 20);
               Premi(s.PictOK);
             });
       },
       "titolo", "PENCOLOR", QStringLiteral("0,0,0")},
      {"ombra del testo",
       [this](FormCopertina& c) {
         DoppioClic(c, multi, [](FormTestiCopertina& d) {
           d.Pict_ombraTesto_Click();
           const auto f = Leggi(FileOggettiPagina(1));
           EXPECT_EQ(P(f->tela, Trova(f->tela, QStringLiteral("titolo")), "SOFTSHADOW"),
                     QStringLiteral("1"));
           Premi(d.PictOK);
         });
       },
       "titolo", "SOFTSHADOW", QStringLiteral("1")},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    FormCopertina& c = Apri();
    k.fai(c);
    imaging::ImageCanvas& tela = *c.ImageEnX1;
    {
      const int j = Trova(tela, QString::fromLatin1(k.testo));
      ASSERT_GE(j, 0);
      ASSERT_EQ(P(tela, j, k.chiave), k.valore) << "before the refresh";
    }
    AggiornaFoto(c);
    const int i = Trova(tela, QString::fromLatin1(k.testo));
    ASSERT_GE(i, 0);
    EXPECT_EQ(P(tela, i, k.chiave), k.valore);
    c.Unload();
    resetForms();
    resetStatoCopertina();
  }
}

TEST_F(ModificheTestiCopertina, UnTestoRipresoDallaStoriaRestaDopoUnAggiornamentoDellaFoto) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  FormCopertina& c = Apri();
  Dialoghi([](FormTestiCopertina& d) {
    d.Text2->selectAll();
    QTest::keyClicks(d.Text2, QStringLiteral("Auguri"));
    Premi(d.PictOK);
  });
  c.Pict_TestoRuotato_Click();
  ASSERT_EQ(UltimoPasso(c), QStringLiteral("testo ruotato"));
  const int passo = c.List2->ListCount() - 1;
  // The text deleted with the Delete key, then brought back from the history.
  album().FotoCorrente = 0;
  c.ImageEnX1->DeselectObjects();
  c.ImageEnX1->SelectObject(Trova(*c.ImageEnX1, QStringLiteral("Auguri")));
  int canc = ui::vk::Delete;
  c.ImageEnX1_CanvasKeyDown(canc, 0);
  ASSERT_EQ(UltimoPasso(c), QStringLiteral("cancella testo"));
  ASSERT_EQ(Trova(*c.ImageEnX1, QStringLiteral("Auguri")), -1);
  c.List2->SetListIndex(passo);
  ASSERT_GE(Trova(*c.ImageEnX1, QStringLiteral("Auguri")), 0);
  AggiornaFoto(c);
  EXPECT_GE(Trova(*c.ImageEnX1, QStringLiteral("Auguri")), 0);
}

TEST_F(ModificheTestiCopertina, UnNuovoTestoColoratoELasciatoVuotoNonTornaDalFile) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  FormCopertina& c = Apri();
  const int prima = c.ImageEnX1->ObjectsCount();
  Dialoghi(
      [](FormTestiCopertina& d) {
        Premi(d.Pict_tavolozza);
        Premi(d.PictOK);
      },
      [](FormSceltaColori& s) {
        ScriviColore(s, 5, 6, 7);
        Premi(s.PictOK);
      });
  c.Pict_Testo_Click();
  EXPECT_EQ(c.ImageEnX1->ObjectsCount(), prima);
  AggiornaFoto(c);
  EXPECT_EQ(c.ImageEnX1->ObjectsCount(), prima);
  EXPECT_EQ(Trova(*c.ImageEnX1, Segnaposto), -1);
}

// ---- printed as the cover shows it
// ---------------------------------------------------------------

// Where the dark of a picture lies within `dove` (canvas pixels): its weighted centre and its
// spread about it, in canvas pixels, of a picture `scala` times the canvas's whose origin is at
// (x0, y0) of it.
struct Inchiostro {
  double cx = 0, cy = 0, sx = 0, sy = 0;
};
Inchiostro MisuraInchiostro(const QImage& im, QRectF dove, double scala, double x0, double y0) {
  double m = 0, mx = 0, my = 0, mxx = 0, myy = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const double X = (x + 0.5 - x0) / scala, Y = (y + 0.5 - y0) / scala;
      if (!dove.contains(X, Y)) continue;
      const double d = 255 - qGray(im.pixel(x, y));
      if (d <= 0) continue;
      m += d, mx += d * X, my += d * Y, mxx += d * X * X, myy += d * Y * Y;
    }
  Inchiostro r;
  if (m <= 0) return r;
  r.cx = mx / m, r.cy = my / m;
  r.sx = std::sqrt(std::max(0.0, mxx / m - r.cx * r.cx));
  r.sy = std::sqrt(std::max(0.0, myy / m - r.cy * r.cy));
  return r;
}

// A title made in the dialog, "Liguria 2026" in Arial Grassetto 36, prints where the cover editor
// shows it and as large, within a fraction of a canvas pixel and 1 %, its ink's box within 2.5
// print pixels: with the window maximized, as the editor opens, and at 100 %, the window's own
// size, where the screen once fitted the letters to its pixels, some per cent taller than they
// print, and later set the title's baseline on a whole pixel, up to 4 print pixels higher or
// lower. The print is the cover's, with a bleed.
TEST_F(TestiCopertina, UnTitoloSiStampaComeLaCopertinaLoMostra) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina("orizz", true, 16));
  InstallaRisolutoreFont();
  album().Pagine[1].Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  FormCopertina& c = ApriCopertina();
  fondazione().ScalaTesto = 1.0f;
  Dialoghi([](FormTestiCopertina& d) {
    d.Text2->setFocus();
    d.Text2->selectAll();
    QTest::keyClicks(d.Text2, QStringLiteral("Liguria 2026"));
    for (int i = 0; i < d.List2->ListCount(); ++i)
      if (d.List2->List(i) == u"Arial Grassetto") d.List2->SetListIndex(i);
    for (int i = 0; i < d.List_DIM->ListCount(); ++i)
      if (d.List_DIM->List(i) == u"36") d.List_DIM->SetListIndex(i);
    Premi(d.PictOK);
  });
  c.Pict_TestoRuotato_Click();
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  const int t = Trova(tela, QStringLiteral("Liguria 2026"));
  ASSERT_GE(t, 0);
  ASSERT_EQ(P(tela, t, "FONTNAME"), QStringLiteral("Arial Grassetto"));
  ASSERT_EQ(P(tela, t, "FONTHEIGHT"), QStringLiteral("36"));

  // The print of the cover's objects file, on a white cover.
  LavoroStampa L;
  L.pagine = album().Pagine;
  L.numeroPagine = album().NumeroPagine;
  L.formato = album().FormatoAlbum;
  L.laser = true;
  L.spessoreCarta = album().SpessoreCarta;
  L.paginePerFoglio = 2;
  L.percorsoAlbum = Lavoro();
  L.abbondanza = 36;
  stampa::Contesto contesto{
      L, MisurePaginaStampa(L.formato, L.laser, false), {}, {}, {}, nullptr, {}, {}};
  QImage bianco(stampa::AreaCopertina(L), QImage::Format_RGB32);
  bianco.fill(Qt::white);
  QString errore;
  const QImage stampata = stampa::ComponiCopertina(contesto, bianco, {}, errore);
  ASSERT_FALSE(stampata.isNull()) << errore.toStdString();
  const double S = stampa::ScalaCopertina(L);
  // Around the text's letters, left of the spine's mark.
  const QRectF intorno(0, 0, 300, 60);
  const Inchiostro b = MisuraInchiostro(stampata, intorno, S, L.abbondanza, L.abbondanza);
  ASSERT_GT(b.sy, 5);

  // The cover as the screen shows it, its background white so only the letters are dark, the
  // text not chosen.
  SoloLettere(tela);
  for (const bool cento : {false, true}) {
    SCOPED_TRACE(cento ? "100 %" : "finestra ingrandita");
    if (cento) {
      c.Pict_windows_Click();  // the window's own size
      ASSERT_EQ(tela.Zoom(), 100);
    }
    const double z = tela.Zoom() / 100;
    const Inchiostro a =
        MisuraInchiostro(c.ImageEnX1->grab().toImage(), intorno, z, -tela.ViewX(), -tela.ViewY());
    EXPECT_NEAR(b.cx, a.cx, 0.5) << "print " << b.cx * S << ", screen " << a.cx * S;
    EXPECT_NEAR(b.cy, a.cy, 0.5) << "print " << b.cy * S << ", screen " << a.cy * S;
    EXPECT_NEAR(b.sx / a.sx, 1, 0.01);
    EXPECT_NEAR(b.sy / a.sy, 1, 0.01) << "print " << 4 * b.sy * S << ", screen " << 4 * a.sy * S;
    // The letters' ink, the print's brought down to the screen's pixels: the same box within 2.5
    // print pixels on every side and in width.
    const QRect dove = QRect(QPoint(-tela.ViewX(), -tela.ViewY()),
                             QSize(int(intorno.width() * z), int(intorno.height() * z))) &
                       QRect(QPoint(), c.ImageEnX1->size());
    const InchiostroAccanto m = MisuraSulloSchermo(*c.ImageEnX1, dove, stampata, S, L.abbondanza);
    ASSERT_GT(m.stampa.width(), 1000);
    EXPECT_TRUE(StessoRiquadro(m, 2.5));
  }
}

}  // namespace
}  // namespace q4::prova
