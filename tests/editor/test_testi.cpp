// The texts of the page editor as the user works them: the two insert commands with the text
// dialog, the new text dropped when cancelled, the 21st text refused, a failed write told once,
// the stacking of the selected text from the popup and with Alt+PageUp / PageDown, and the
// longest text the box takes saved and opened again.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "backgrounds/FormSfondiPersonali.h"
#include "editing/canvas/StatoCanvas.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/imaging/TextObjects.h"
#include "print/FormAnteprimaVideo.h"
#include "print/LavoroStampaInterno.h"
#include "print/LogicaStampa.h"
#include "print/MisureStampa.h"
#include "project/SalvaLibro.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/support/Inchiostro.h"
#include "tests/support/RigheDisegnate.h"
#include "texts/CasellaMultilinea.h"
#include "texts/FormSceltaColori.h"
#include "texts/FormTesti.h"
#include "texts/ImmaginiColori.h"
#include "texts/StatoTesti.h"

using namespace q4;
using namespace q4::prova;

namespace {

const QString kSegnaposto = QStringLiteral("inserisci il testo e trascinalo per posizionarlo");

class TestiPagina : public ProvaFinestra {
 protected:
  FormAlbum_libero& Apri() {
    FormAlbum_libero& f = Avvia();
    AlbumInMemoria(20, 5);
    EXPECT_TRUE(QDir().mkpath(Lavoro()));
    f.ImageEnX1->RemoveAllObjects();
    f.List2->Clear();
    return f;
  }
  QString P(FormAlbum_libero& f, int i, const char* k) {
    return f.ImageEnX1->GetObjectProperty(i, QString::fromLatin1(k));
  }
  // The text dialog worked by `fai`.
  void Dialogo(const std::function<void(FormTesti&)>& fai) {
    altraModale = [fai](ui::Form& form) {
      auto* d = dynamic_cast<FormTesti*>(&form);
      ASSERT_NE(d, nullptr) << form.objectName().toStdString();
      fai(*d);
    };
  }
  QStringList Passi(FormAlbum_libero& f) {
    QStringList l;
    for (int i = 0; i < f.List2->ListCount(); ++i) l.append(f.List2->List(i));
    return l;
  }
};

void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }

}  // namespace

TEST_F(TestiPagina, UnTestoMultilineaDalPulsanteScrittoCentratoEConfermato) {
  FormAlbum_libero& f = Apri();
  Dialogo([](FormTesti& d) {
    EXPECT_TRUE(d.Text1->Visible());
    EXPECT_EQ(d.Text1->Text(), kSegnaposto);
    d.Text1->selectAll();
    QTest::keyClicks(d.Text1, QStringLiteral("Ciao"));
    QTest::keyClick(d.Text1, Qt::Key_Return);
    QTest::keyClicks(d.Text1, QStringLiteral("Mondo"));
    Clic(d.PictAllinea_Centro);
    Clic(d.PictOK);
  });
  Clic(f.Pict_Testo);
  ASSERT_EQ(f.ImageEnX1->ObjectsCount(), 1);
  EXPECT_EQ(statoCanvas().TestoCorrente, 0);
  EXPECT_EQ(P(f, 0, "TEXT"), QStringLiteral("Ciao\r\nMondo"));
  EXPECT_EQ(P(f, 0, "KIND"), QStringLiteral("11"));
  EXPECT_EQ(P(f, 0, "TEXTALIGN"), QStringLiteral("2"));
  EXPECT_EQ(P(f, 0, "TOP"), QStringLiteral("10"));
  EXPECT_EQ(P(f, 0, "FONTNAME"), QStringLiteral("Arial"));
  EXPECT_EQ(P(f, 0, "MEMOBORDERSTYLE"), QStringLiteral("5"));
  // "Ciao" + CR weighs 6, "Mondo" 5.5 -> 6: the box of two Arial lines at 20.
  EXPECT_EQ(P(f, 0, "WIDTH"), QStringLiteral("69"));
  EXPECT_EQ(P(f, 0, "HEIGHT"), QStringLiteral("78"));
  imaging::ImageCanvas letta;
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(5)));
  ASSERT_EQ(letta.ObjectsCount(), 1);
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Ciao\r\nMondo"));
  EXPECT_EQ(Passi(f), QStringList{QStringLiteral("testo multilinea")});
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_TRUE(modali.size() == 1 && modali[0].finestra == u"FormTesti");
}

TEST_F(TestiPagina, UnaRigaInUnFontNonInstallatoStaSuUnaRigaSullaPaginaEInStampa) {
  struct Caso {
    const char *testo, *font, *altezza;  // altezza: empty keeps the new text's size
  };
  const Caso casi[] = {
      {"Buongiorno a tutti", "Aparajita", ""},
      {"Ciao mare", "Aparajita Italic", ""},
      {"Buongiorno a tutti", "Aparajita Bold", "36"},
      {"Buongiorno a tutti", "Calibri", "12"},
  };
  FormAlbum_libero& f = Apri();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.font);
    if (QFontDatabase::families().contains(QString::fromLatin1(c.font).section(u' ', 0, 0),
                                           Qt::CaseInsensitive))
      continue;  // the font itself draws here
    f.ImageEnX1->RemoveAllObjects();
    Dialogo([&](FormTesti& d) {
      d.Text1->selectAll();
      QTest::keyClicks(d.Text1, QString::fromLatin1(c.testo));
      d.List2->SetListIndex(CercaRigaFont(QString::fromLatin1(c.font)));
      if (*c.altezza) {
        for (int k = 0; k < d.List_DIM->ListCount(); ++k)
          if (d.List_DIM->List(k) == QLatin1String(c.altezza)) d.List_DIM->SetListIndex(k);
      }
      Clic(d.PictOK);
    });
    Clic(f.Pict_Testo);
    ASSERT_EQ(f.ImageEnX1->ObjectsCount(), 1);
    EXPECT_EQ(P(f, 0, "FONTNAME"), QString::fromLatin1(c.font));  // the stored name stays
    if (*c.altezza) {
      EXPECT_EQ(P(f, 0, "FONTHEIGHT"), QLatin1String(c.altezza));
    }
    EXPECT_EQ(RigheDisegnate(f.ImageEnX1->ObjectAt(0)), 1)
        << "box " << P(f, 0, "WIDTH").toStdString();

    // The lab prints the page's objects file at print size.
    for (const double scala : {4.5, 3.0, 6.2}) {
      SCOPED_TRACE(scala);
      imaging::ImageCanvas stampa;
      ASSERT_TRUE(stampa.LoadFromFileIEV(FileOggettiPagina(5)));
      ASSERT_EQ(stampa.ObjectsCount(), 1);
      scriveTesto(stampa, scala, 0);
      EXPECT_EQ(RigheDisegnate(stampa.ObjectAt(0)), 1)
          << "box " << stampa.GetObjectProperty(0, QStringLiteral("WIDTH")).toStdString();
    }
  }
}

TEST_F(TestiPagina, UnTestoAnnullatoOLasciatoComEraSiToglie) {
  FormAlbum_libero& f = Apri();
  const std::vector<std::pair<const char*, std::function<void(FormTesti&)>>> modi = {
      {"Annulla", [](FormTesti& d) { Clic(d.PictAnnulla); }},
      {"Esc", [](FormTesti& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"chiudi", [](FormTesti& d) { Clic(d.PictChiudi); }},
      {"segnaposto in maiuscolo",
       [](FormTesti& d) {
         d.Text1->SetText(kSegnaposto.toUpper());
         Clic(d.PictOK);
       }},
  };
  for (const auto& [nome, chiudi] : modi) {
    SCOPED_TRACE(nome);
    album().AlbumModificato = Falso;
    Dialogo(chiudi);
    Clic(f.Pict_Testo);
    EXPECT_EQ(f.ImageEnX1->ObjectsCount(), 0);
    EXPECT_EQ(statoCanvas().TestoCorrente, -1);
    EXPECT_FALSE(QFile::exists(FileOggettiPagina(5)));
    EXPECT_TRUE(Passi(f).isEmpty());
    EXPECT_EQ(album().AlbumModificato, Vero);
  }
}

TEST_F(TestiPagina, UnTestoRuotatoGiratoConLaBarra) {
  FormAlbum_libero& f = Apri();
  Dialogo([&](FormTesti& d) {
    // The new single line as the command made it.
    EXPECT_EQ(P(f, 0, "LEFT"), QStringLiteral("10"));
    EXPECT_EQ(P(f, 0, "TOP"), QStringLiteral("10"));
    EXPECT_EQ(P(f, 0, "HEIGHT"), QStringLiteral("35"));
    EXPECT_EQ(P(f, 0, "WIDTH"), QStringLiteral("320"));
    EXPECT_EQ(P(f, 0, "FONTANGLE"), QStringLiteral("-10"));
    EXPECT_TRUE(d.Pict_pann_testo->Visible());
    EXPECT_EQ(d.HScroll2->Value(), 10);
    d.Text2->SetText(QStringLiteral("Ciao Mondo"));
    d.HScroll2->SetValue(30);
    Clic(d.PictOK);
  });
  Clic(f.Pict_TestoRuotato);
  ASSERT_EQ(f.ImageEnX1->ObjectsCount(), 1);
  EXPECT_EQ(P(f, 0, "KIND"), QStringLiteral("6"));
  EXPECT_EQ(P(f, 0, "FONTANGLE"), QStringLiteral("-30"));
  // Fitted by the single-line rule after OK.
  EXPECT_EQ(P(f, 0, "WIDTH"), QStringLiteral("104"));
  EXPECT_EQ(P(f, 0, "HEIGHT"), QStringLiteral("71"));
  EXPECT_EQ(Passi(f), QStringList{QStringLiteral("testo ruotato")});
}

TEST_F(TestiPagina, SulFondoPittoricoUnTestoNuovoEBianco) {
  FormAlbum_libero& f = Apri();
  album().Pagine[5].NumeroModello = 2;
  album().Pagine[5].Sfondo = QStringLiteral("Pittorico\\");
  testi().ColoreNuovoTesto = QStringLiteral("1,2,3");
  Dialogo([&](FormTesti& d) {
    EXPECT_EQ(P(f, 0, "PENCOLOR"), QStringLiteral("255,255,255"));
    Clic(d.PictAnnulla);
  });
  Clic(f.Pict_Testo);
  album().Pagine[5].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
  // The dialog's opening left the white of the text it opened on as the next colour.
  EXPECT_EQ(testi().ColoreNuovoTesto, QStringLiteral("255,255,255"));
  testi().ColoreNuovoTesto = QStringLiteral("1,2,3");
  Dialogo([&](FormTesti& d) {
    EXPECT_EQ(P(f, 0, "PENCOLOR"), QStringLiteral("1,2,3"));
    Clic(d.PictAnnulla);
  });
  Clic(f.Pict_Testo);
}

TEST_F(TestiPagina, IlVentunesimoTestoNonSiInserisce) {
  FormAlbum_libero& f = Apri();
  for (int i = 0; i < 20; ++i) f.ImageEnX1->AddObject();
  album().AlbumModificato = Falso;
  altraModale = [](ui::Form& form) {
    ADD_FAILURE() << "no dialog but the message: " << form.objectName().toStdString();
    form.Unload();
  };
  for (ui::PictureBox* p : {f.Pict_Testo, f.Pict_TestoRuotato}) {
    modali.clear();
    Clic(p);
    EXPECT_EQ(f.ImageEnX1->ObjectsCount(), 20);
    ASSERT_EQ(modali.size(), 1u);
    EXPECT_EQ(modali[0].riga1, QStringLiteral("Non puoi inserire più di 20 testi nella pagina!"));
  }
  EXPECT_EQ(album().AlbumModificato, Falso);
}

TEST_F(TestiPagina, UnaScritturaFallitaSiDiceUnaVolta) {
  FormAlbum_libero& f = Apri();
  ASSERT_TRUE(QDir().mkpath(FileOggettiPagina(5)));  // a folder where the file should be
  Dialogo([](FormTesti& d) {
    d.Text1->SetText(QStringLiteral("Ciao"));
    Clic(d.PictOK);
  });
  Clic(f.Pict_Testo);
  int avvisi = 0;
  for (const Modale& m : modali)
    if (m.finestra == u"FormMsg") {
      ++avvisi;
      EXPECT_TRUE(m.riga1.contains(QStringLiteral("salvare i testi"))) << m.riga1.toStdString();
      EXPECT_EQ(m.riga2, QStringLiteral("pagine: 3"));
    }
  EXPECT_EQ(avvisi, 1);
  EXPECT_EQ(f.ImageEnX1->ObjectsCount(), 1);  // the text stays on the page
}

TEST_F(TestiPagina, AltPagSuMandaIlTestoInFondoAltPagGiuDavanti) {
  FormAlbum_libero& f = Apri();
  for (const char* t : {"primo", "secondo", "terzo"}) {
    const int i = f.ImageEnX1->AddObject();
    f.ImageEnX1->SetObjectProperty(i, QStringLiteral("TEXT"), QString::fromLatin1(t));
  }
  const auto ordine = [&] {
    QStringList l;
    for (int i = 0; i < f.ImageEnX1->ObjectsCount(); ++i) l.append(P(f, i, "TEXT"));
    return l.join(u' ');
  };
  statoCanvas().TestoCorrente = 1;
  QTest::keyClick(&f, Qt::Key_PageUp, Qt::AltModifier);
  EXPECT_EQ(ordine(), QStringLiteral("secondo primo terzo"));
  EXPECT_EQ(statoCanvas().TestoCorrente, 0);  // the selection follows its text
  QTest::keyClick(&f, Qt::Key_PageDown, Qt::AltModifier);
  EXPECT_EQ(ordine(), QStringLiteral("primo terzo secondo"));
  EXPECT_EQ(statoCanvas().TestoCorrente, 2);
  f.Mn_ultimoPiano->Click();
  EXPECT_EQ(ordine(), QStringLiteral("secondo primo terzo"));
  statoCanvas().TestoCorrente = -1;
  QTest::keyClick(&f, Qt::Key_PageDown, Qt::AltModifier);
  f.Mn_PrimoPiano->Click();
  EXPECT_EQ(ordine(), QStringLiteral("secondo primo terzo"));
  EXPECT_FALSE(QFile::exists(FileOggettiPagina(5)));  // stacking writes no file
}

TEST_F(TestiPagina, GliSfondiPersonaliPrendonoIlColoreDalSelettoreSenzaTesto) {
  FormAlbum_libero& f = Apri();
  const int i = f.ImageEnX1->AddObject();
  f.ImageEnX1->SetObjectProperty(i, QStringLiteral("PENCOLOR"), QStringLiteral("1,2,3"));
  statoCanvas().TestoCorrente = static_cast<float>(i);
  bool conferma = true;
  altraModale = [&](ui::Form& form) {
    auto* c = dynamic_cast<FormSceltaColori*>(&form);
    ASSERT_NE(c, nullptr) << form.objectName().toStdString();
    EXPECT_EQ(c->Text_col1->Text(), QStringLiteral("250"));  // opened on the canvas's colour
    QTest::mouseClick(c->PictColori, Qt::LeftButton, {}, RettangoloCampione(3, 4).center());
    Clic(conferma ? c->PictOK : c->PictAnnulla);
  };
  const auto scegli = entrateSfondiPersonali().ScegliColore;
  ASSERT_TRUE(scegli);
  EXPECT_EQ(scegli(QColor(250, 10, 20)), std::optional<QColor>(QColor(0, 0, 255)));
  conferma = false;
  EXPECT_EQ(scegli(QColor(250, 10, 20)), std::nullopt);
  EXPECT_EQ(P(f, i, "PENCOLOR"), QStringLiteral("1,2,3"));  // no text is its target
}

TEST_F(TestiPagina, AlSalvataggioUnaPaginaDaiTestiIlleggibiliTieneISuoiSlotEVieneNominata) {
  FormAlbum_libero& f = Apri();
  DatiTesto& t = album().Pagine[7].Testi[1];
  t.Testo = QStringLiteral("salvato prima|11|0");
  QFile rotto(FileOggettiPagina(7));
  ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
  rotto.write("rotto");
  rotto.close();
  modali.clear();
  const ServiziSalvataggio s = f.ServiziSalvataggioFinestra();
  ASSERT_TRUE(s.costruisceTesti);
  s.costruisceTesti();
  EXPECT_EQ(album().Pagine[7].Testi[1].Testo, QStringLiteral("salvato prima|11|0"));
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.contains(QStringLiteral("non si possono leggere")));
  EXPECT_EQ(modali[0].riga2, QStringLiteral("pagine: 5"));
}

// The longest text the multi-line box takes, pasted as many lines onto a page of twenty photos
// and confirmed, is saved with the album and opens again whole, every photo where it stood,
// without a word of a file not written. The box took the whole paste, more than the page's
// objects file holds: neither of the page's files was written and the album's save was refused.
TEST_F(TestiPagina, IlTestoPiuLungoCheLaCasellaPrendeSiSalvaESiRiapreIntero) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  album().TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(20));
  for (int s = 1; s <= 20; ++s)
    ASSERT_NO_FATAL_FAILURE(
        PosaFoto(3, s, s, 10 + 130 * ((s - 1) % 5), 10 + 115 * ((s - 1) / 5), 110));
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  f.PulsantiNavigPagine();
  const auto foto = [&] {
    QStringList l;
    const imaging::ImageCanvas& c = *f.ImageEnX1;
    for (int i = 1; i < c.LayersCount(); ++i)
      l << QStringLiteral("%1,%2 %3x%4")
               .arg(c.LayersGetPosX(i))
               .arg(c.LayersGetPosY(i))
               .arg(c.LayersGetWidth(i))
               .arg(c.LayersGetHeight(i));
    return l;
  };
  const QStringList fotoPrima = foto();
  ASSERT_EQ(fotoPrima.size(), 20);

  QString righe;
  for (int n = 1; n <= 2000; ++n)
    righe += QStringLiteral("Riga %1 del testo lungo\n").arg(n, 4, 10, QLatin1Char('0'));
  Dialogo([&](FormTesti& d) {
    d.Text1->setFocus();
    d.Text1->selectAll();
    QGuiApplication::clipboard()->setText(righe);
    QTest::keyClick(d.Text1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(d.Text1, QStringLiteral("ancora"));
    Clic(d.PictOK);
  });
  modali.clear();
  Clic(f.Pict_Testo);
  altraModale = nullptr;
  // 1213 lines of 27 characters as the file keeps them, and 16 of the next one.
  const QString atteso = TestoDaCasella(righe).left(ui::TextBox::kLongestText);
  const auto testo = [&] {
    return f.ImageEnX1->ObjectsCount() == 1 ? P(f, 0, "TEXT") : QStringLiteral("<nessuno>");
  };
  EXPECT_TRUE(testo() == atteso) << testo().size() << " characters";
  for (const Modale& m : modali) EXPECT_NE(m.finestra, u"FormMsg") << m.riga1.toStdString();

  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  EXPECT_TRUE(testo() == atteso) << testo().size() << " characters";
  EXPECT_TRUE(album().Pagine[3].Testi[1].Testo.startsWith(atteso + u'|'));
  EXPECT_EQ(foto(), fotoPrima);
}

// A title made in the dialog, "Vacanze in Liguria 2026" in Arial Grassetto 20, and a line of the
// turned-text command print where the page editor shows them and as large: the print's letters,
// brought down to the screen's pixels, leave their ink in the box the screen's do within 2.5
// print pixels on every side and in width, with the window maximized as the editor opens and at
// its own size. The screen once drew the title some print pixels narrower and set each line on
// its whole pixels; the print took the nearest whole size.
TEST_F(TestiPagina, UnTitoloSiStampaComeLaPaginaLoMostra) {
  struct Caso {
    const char* testo;
    bool ruotato;
  } const casi[] = {{"Vacanze in Liguria 2026", false}, {"Estate al mare", true}};
  FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int) { return 1; });
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.testo);
    f.ImageEnX1->RemoveAllObjects();
    Dialogo([&](FormTesti& d) {
      if (caso.ruotato) {
        d.Text2->setFocus();
        d.Text2->selectAll();
        QTest::keyClicks(d.Text2, QString::fromLatin1(caso.testo));
      } else {
        d.Text1->selectAll();
        QTest::keyClicks(d.Text1, QString::fromLatin1(caso.testo));
      }
      d.List2->SetListIndex(CercaRigaFont(QStringLiteral("Arial Grassetto")));
      Clic(d.PictOK);
    });
    Clic(caso.ruotato ? f.Pict_TestoRuotato : f.Pict_Testo);
    imaging::ImageCanvas& tela = *f.ImageEnX1;
    ASSERT_EQ(tela.ObjectsCount(), 1);
    ASSERT_EQ(P(f, 0, "FONTHEIGHT"), QStringLiteral("20"));
    const QRectF riquadro = tela.ObjectAt(0).Box();

    // The page printed with a bleed, on white, from its objects file.
    LavoroStampa L = PreparaLavoroStampa();
    L.abbondanza = 36;
    stampa::Contesto contesto{
        L, MisurePaginaStampa(L.formato, L.laser, false), {}, {}, {}, nullptr, {}, {}};
    QImage bianco(contesto.misure.larghezza + 2 * L.abbondanza,
                  contesto.misure.altezza + 2 * L.abbondanza, QImage::Format_RGB32);
    bianco.fill(Qt::white);
    QString errore;
    const int P = album().PaginaCorrente;
    const QImage stampata = stampa::ComponiPagina(contesto, P, bianco, {}, errore);
    ASSERT_FALSE(stampata.isNull()) << errore.toStdString();

    // The page as the screen shows it, its background white, the text not chosen.
    SoloLettere(tela);
    for (const bool cento : {false, true}) {
      SCOPED_TRACE(cento ? "100 %" : "finestra ingrandita");
      if (cento) f.dimensioniOriginali();
      const double z = tela.Zoom() / 100;
      ASSERT_EQ(cento, z == 1);
      // Around the text's box on the screen, turned or not.
      const double lato = std::max(riquadro.width(), riquadro.height()) / 2 + 10;
      const QPointF centro = riquadro.center() * z - QPointF(tela.ViewX(), tela.ViewY());
      const QRect dove = QRect(QPoint(int(centro.x() - lato * z), int(centro.y() - lato * z)),
                               QPoint(int(centro.x() + lato * z), int(centro.y() + lato * z))) &
                         QRect(QPoint(), f.ImageEnX1->size());
      const InchiostroAccanto m =
          MisuraSulloSchermo(*f.ImageEnX1, dove, stampata, L.scalaStampa, L.abbondanza);
      ASSERT_GT(m.stampa.width(), 100);
      EXPECT_TRUE(StessoRiquadro(m, 2.5));
    }
    f.dimensioniExtend();  // maximized again, as the window opens
  }
}
