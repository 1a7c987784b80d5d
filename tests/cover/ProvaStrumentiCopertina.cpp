// The cover's photo tools: the snap onto another photo's edge, the typed measures in the cover's
// millimetres, the held enlarge and reduce on the window's timer, the photo popup's entries for
// the photo clicked, and the pictures of the tool buttons at rest and under the pointer.
#include <gtest/gtest.h>

#include <QMenu>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "album/DatiAlbum.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "editing/canvas/Calamita.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/MisuraFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "tests/cover/ProvaCopertina.h"
#include "tests/support/CaselleProva.h"
#include "tests/support/CodaInput.h"

namespace q4::prova {
namespace {

// ---- the snap -----------------------------------------------------------------------------------

struct CasoCalamita {
  const char* nome;
  std::vector<BoxCalamita> livelli;
  int selezionato;
  const char* direzione;
  std::optional<int> nuovo;
};

TEST(CalamitaCopertina, IlBordoPiuVicinoAncheConCoordinateNegativeOLunghe) {
  const BoxCalamita a{10, 40, 50, 50}, b{100, 120, 50, 50}, c{300, 200, 50, 50};
  const CasoCalamita casi[] = {
      {"tops 40, 120, 200: da 200 a 120", {a, b, c}, 3, "su", 120},
      {"da 120 a 40", {a, b, c}, 2, "su", 40},
      {"da 40: nessuno", {a, b, c}, 1, "su", std::nullopt},
      // Top 200, height 100 (bottom 300); the others' bottoms 250, 320 and 400.
      {"in basso sul bordo 320",
       {{0, 200, 50, 100}, {100, 200, 50, 50}, {200, 220, 50, 100}, {300, 300, 50, 100}},
       1,
       "giu",
       220},
      {"stessa sinistra, niente oltre",
       {{100, 0, 50, 50}, {100, 200, 60, 50}},
       2,
       "sx",
       std::nullopt},
      // Photos past the canvas's left edge: the nearest left is -5, not the farther -30 that
      // the keys' text order ("-0005" before "-0030") would put last.
      {"sinistre negative", {{-30, 0, 50, 50}, {-5, 100, 50, 50}, {100, 200, 50, 50}}, 3, "sx", -5},
      {"tops negativi", {{0, -40, 50, 50}, {100, -8, 50, 50}, {200, 30, 50, 50}}, 3, "su", -8},
      // Rights 9990 and 10010 beyond a right of 9000: 9990 is the nearest, though "10010" sorts
      // first as text.
      {"destre a cinque cifre",
       {{8900, 0, 100, 50}, {9890, 100, 100, 50}, {9910, 200, 100, 50}},
       1,
       "dx",
       9890},
      {"alti a cinque cifre",
       {{0, 12000, 50, 50}, {100, 9000, 50, 50}, {200, 10500, 50, 50}},
       1,
       "su",
       10500},
  };
  for (const CasoCalamita& k : casi) {
    SCOPED_TRACE(k.nome);
    EXPECT_EQ(BersaglioCalamita(k.livelli, k.selezionato, QString::fromUtf8(k.direzione)), k.nuovo);
  }
}

// ---- the window ---------------------------------------------------------------------------------

struct Posa {
  int x, y;
  float larghezza = 120;  // the test photos are 4:3: 120 wide is 90 high
};

class StrumentiCopertina : public ProvaCopertina {
 protected:
  FormCopertina& Apri(const std::vector<Posa>& foto, const char* formato = "orizz") {
    AlbumCopertina(formato);
    DatiPagina& r = album().Pagine[1];
    r.Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
    r.NumeroModello = 2;
    ScriviFotoDiProva(static_cast<int>(foto.size()) + 1);
    for (size_t i = 0; i < foto.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      PosaFoto(1, k, k, foto[i].x, foto[i].y, foto[i].larghezza);
    }
    FormCopertina& c = ApriCopertina();
    c.Pic_contenitore_puls_foto->SetVisible(true);
    return c;
  }
  static void Seleziona(FormCopertina& c, int k) {
    album().FotoCorrente = static_cast<std::uint8_t>(k);
    c.ImageEnX1->LayersCurrent(k);
  }
  static DatiFoto& Slot(int k) { return album().Pagine[1].Foto[static_cast<size_t>(k)]; }
  static QStringList Storia(const FormCopertina& c) {
    QStringList l;
    for (int i = 0; i < c.List2->ListCount(); ++i) l << c.List2->List(i);
    return l;
  }
  static void Digita(ui::TextBox* casella, const QString& testo) {
    casella->setFocus();
    casella->SetText(QString());
    QTest::keyClicks(casella, testo);
    QTest::keyClick(casella, Qt::Key_Return);
  }
};

TEST_F(StrumentiCopertina, AllineaInAltoFinoAllUltimoBordoEUnPassoOgniVolta) {
  FormCopertina& c = Apri({{40, 40}, {250, 120}, {420, 200}});
  const int passi = c.List2->ListCount();
  Seleziona(c, 3);
  for (int atteso : {120, 40, 40}) {
    QTest::mouseClick(c.Pict_allineaSU, Qt::LeftButton);
    EXPECT_EQ(c.ImageEnX1->LayersGetPosY(3), atteso);
    EXPECT_EQ(Slot(3).PosY, atteso);
    EXPECT_EQ(c.ImageEnX1->LayersGetPosX(3), 420) << "up moves only vertically";
  }
  EXPECT_EQ(Storia(c).mid(passi), QStringList(3, QStringLiteral("sposta FOTO")));

  // Left: onto the nearest left edge (250), the top kept.
  QTest::mouseClick(c.Pict_allineaSX, Qt::LeftButton);
  EXPECT_EQ(c.ImageEnX1->LayersGetPosX(3), 250);
  EXPECT_EQ(c.ImageEnX1->LayersGetPosY(3), 40);

  // A locked photo and the background: no move, no step.
  Slot(3).Bloccata = Vero;
  QTest::mouseClick(c.Pict_allineaDX, Qt::LeftButton);
  Seleziona(c, 0);
  QTest::mouseClick(c.Pict_allineaGiu, Qt::LeftButton);
  EXPECT_EQ(c.ImageEnX1->LayersGetPosX(3), 250);
  EXPECT_EQ(c.List2->ListCount(), passi + 4);
}

TEST_F(StrumentiCopertina, LeCaselleInMillimetriDellaCopertina) {
  FormCopertina& c = Apri({{100, 30}, {300, 60}});
  // The cover's millimetres a pixel: 7016 print pixels over 640 at 11.81 a millimetre.
  ASSERT_NEAR(fondazione().MmPerPixelCopertina, 0.9282388, 1e-6);
  Seleziona(c, 1);
  c.MisureXY_legge();
  c.MisureWH_legge();
  EXPECT_EQ(c.Text_X->Text(), QStringLiteral("93"));   // 100 x 0.928 = 92.8
  EXPECT_EQ(c.Text_L->Text(), QStringLiteral("111"));  // 120 x 0.928 = 111.4
  const int passi = c.List2->ListCount();

  // 40 mm is 43.09 pixels: a place rounds to 43, a size is cut to 43 and its height follows.
  Digita(c.Text_X, QStringLiteral("40"));
  EXPECT_EQ(Slot(1).PosX, 43);
  EXPECT_EQ(c.ImageEnX1->LayersGetPosX(1), 43);
  EXPECT_TRUE(c.Text_Y->hasFocus());
  Digita(c.Text_L, QStringLiteral("40"));
  EXPECT_EQ(Slot(1).Larghezza, 43);
  EXPECT_EQ(Slot(1).Altezza, 32);  // 43 / (4/3) = 32.25
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), 43);
  EXPECT_EQ(c.Text_A->Text(), QStringLiteral("30"));  // 32 x 0.928 = 29.7
  EXPECT_TRUE(c.Text_A->hasFocus());
  EXPECT_EQ(Storia(c).mid(passi),
            (QStringList{QStringLiteral("sposta FOTO"), QStringLiteral("ridimensiona -")}));

  // A click into a box selects its text, so what is typed replaces it.
  QTest::mouseClick(c.Text_L, Qt::LeftButton);
  ASSERT_TRUE(c.Text_L->hasFocus());
  QTest::keyClicks(c.Text_L, QStringLiteral("50"));
  EXPECT_EQ(c.Text_L->Text(), QStringLiteral("50"));
  QTest::keyClick(c.Text_L, Qt::Key_Return);
  EXPECT_EQ(Slot(1).Larghezza, 54);  // 50 / 0.928 = 53.9: cut to 53 it would show 49

  // What reads as no number leaves the photo and shows its own value again.
  for (const char* t : {"", "1/2", "-"}) {
    SCOPED_TRACE(t);
    Digita(c.Text_X, QString::fromUtf8(t));
    EXPECT_EQ(Slot(1).PosX, 43);
    EXPECT_EQ(c.Text_X->Text(), QStringLiteral("40"));
  }
  // The angle reads a comma and a period alike; the box shows the rotation's opposite.
  Digita(c.TextGradi, QStringLiteral("-12,5"));
  EXPECT_FLOAT_EQ(Slot(1).Rotazione, 12.5f);
  Digita(c.TextGradi, QStringLiteral("7.5"));
  EXPECT_FLOAT_EQ(Slot(1).Rotazione, -7.5f);
  Digita(c.TextGradi, QString());
  EXPECT_FLOAT_EQ(Slot(1).Rotazione, -7.5f);
  EXPECT_EQ(c.TextGradi->Text(), QStringLiteral("7,5"));

  // A locked photo keeps its place, size and angle against typed ones, as against the align
  // buttons, and each box shows the photo's own value again.
  Seleziona(c, 2);
  Slot(2).Bloccata = Vero;
  c.MisureXY_legge();
  c.MisureWH_legge();
  const DatiFoto prima = Slot(2);
  const QRect livello(c.ImageEnX1->LayersGetPosX(2), c.ImageEnX1->LayersGetPosY(2),
                      c.ImageEnX1->LayersGetWidth(2), c.ImageEnX1->LayersGetHeight(2));
  const QString y = c.Text_Y->Text(), l = c.Text_L->Text();
  const int passiPrima = c.List2->ListCount();
  Digita(c.Text_Y, QStringLiteral("20"));
  Digita(c.Text_L, QStringLiteral("40"));
  Digita(c.TextGradi, QStringLiteral("15"));
  EXPECT_EQ(Slot(2).PosY, prima.PosY);
  EXPECT_EQ(Slot(2).Larghezza, prima.Larghezza);
  EXPECT_FLOAT_EQ(Slot(2).Rotazione, 0);
  EXPECT_EQ(QRect(c.ImageEnX1->LayersGetPosX(2), c.ImageEnX1->LayersGetPosY(2),
                  c.ImageEnX1->LayersGetWidth(2), c.ImageEnX1->LayersGetHeight(2)),
            livello);
  EXPECT_EQ(c.Text_Y->Text(), y);
  EXPECT_EQ(c.Text_L->Text(), l);
  EXPECT_EQ(c.TextGradi->Text(), QStringLiteral("0"));
  EXPECT_EQ(c.List2->ListCount(), passiPrima);
}

// A width typed in whole millimetres is the width the cover shows, in its box and in the line under
// the cover, as on a page, although the cover's millimetre a pixel is no short decimal.
TEST_F(StrumentiCopertina, UnaLarghezzaDigitataSiRivedeComeDigitata) {
  FormCopertina& c = Apri({{100, 30}});
  Seleziona(c, 1);
  const double mm = fondazione().MmPerPixelCopertina;
  for (const char* t : {"150", "100", "75", "200", "37"}) {
    SCOPED_TRACE(t);
    const QString typed = QString::fromLatin1(t);
    Digita(c.Text_L, typed);
    EXPECT_EQ(TestoMillimetri(c.ImageEnX1->LayersGetWidth(1), mm), typed);
    EXPECT_TRUE(c.LabNomeFoto->Caption().contains(QStringLiteral("mm = L. ") + typed +
                                                  QStringLiteral(" x H. ")))
        << c.LabNomeFoto->Caption().toStdString();
    c.MisureWH_legge();
    EXPECT_EQ(c.Text_L->Text(), typed);
  }
}

// 20 m typed on the cover, beyond what its files hold with the other photos (the cover's
// millimetres are larger than a page's: 9999 mm would fit): refused, saying the largest the photo
// may be in the cover's millimetres; the photo stays as it was.
TEST_F(StrumentiCopertina, VentiMetriDigitatiSullaCopertinaSonoRifiutati) {
  FormCopertina& c = Apri({{100, 30}, {300, 60}});
  Seleziona(c, 1);
  c.MisureWH_legge();
  const DatiFoto prima = Slot(1);
  const int larghezza = c.ImageEnX1->LayersGetWidth(1);
  const double mm = fondazione().MmPerPixelCopertina;
  const int massima =
      LarghezzaMassimaFoto(*c.ImageEnX1, 1, {prima.PosX, prima.PosY}, FormaDellaFoto(prima));
  ASSERT_GT(massima, 1000);
  modali.clear();
  ASSERT_GT(*PixelDimensione(QStringLiteral("20000"), mm), massima);
  Digita(c.Text_L, QStringLiteral("20000"));
  ASSERT_EQ(modali.size(), 1U);
  EXPECT_EQ(modali[0].riga1, QStringLiteral("ATTENZIONE: la foto non può essere così grande!"));
  const QRegularExpressionMatch n =
      QRegularExpression(QStringLiteral("larga al massimo (\\d+) mm")).match(modali[0].riga2);
  ASSERT_TRUE(n.hasMatch()) << modali[0].riga2.toStdString();
  EXPECT_LE(*PixelDimensione(n.captured(1), mm), massima);
  EXPECT_GT(*PixelDimensione(QString::number(n.captured(1).toInt() + 1), mm), massima);
  EXPECT_EQ(Slot(1), prima);
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), larghezza);
  EXPECT_EQ(c.Text_L->Text(), TestoMillimetri(prima.Larghezza, mm));
  EXPECT_EQ(c.ImageEnX1->LayersFileFault(), QString());
}

// Width, height and left typed in one go, each with its Enter, faster than the window applies
// them: each box takes its own characters once the Enter before them has moved the focus on.
TEST_F(StrumentiCopertina, MisureBattuteDiFilaConInvioVannoOgnunaNellaSuaCasella) {
  FormCopertina& c = Apri({{100, 30}});
  Seleziona(c, 1);
  c.MisureXY_legge();
  c.MisureWH_legge();
  c.Text_L->setFocus();
  ASSERT_TRUE(c.Text_L->hasFocus());
  AccodaTesto(c.Text_L, QStringLiteral("50\r20\r40\r"));
  LasciaArrivare();
  EXPECT_EQ(Slot(1).Altezza, 22);    // 20 / 0.928 = 21.5: cut to 21 it would show 19
  EXPECT_EQ(Slot(1).Larghezza, 29);  // 22 x 4/3, from the height typed last
  EXPECT_EQ(Slot(1).PosX, 43);       // 40 / 0.928 = 43.1
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), 29);
  EXPECT_EQ(c.ImageEnX1->LayersGetPosX(1), 43);
  EXPECT_EQ(c.Text_A->Text().toStdString(), "20");
  EXPECT_EQ(c.Text_X->Text().toStdString(), "40");
  EXPECT_TRUE(c.Text_Y->hasFocus());
}

// Ctrl+A selects a box's whole text, as in every text box of the desktop, so what is typed next
// replaces it; the box's filter still drops a letter.
TEST_F(StrumentiCopertina, CtrlASceglieTuttoIlTestoDiOgniCasella) {
  FormCopertina& c = Apri({{100, 30}});
  Seleziona(c, 1);
  c.Pict_rotazione->SetVisible(true);
  c.MisureXY_legge();
  c.MisureWH_legge();
  c.TextGradi->SetText(QStringLiteral("-12,5"));
  for (ui::TextBox* t : {c.Text_X, c.Text_Y, c.Text_L, c.Text_A, c.TextGradi}) {
    SCOPED_TRACE(t->objectName().toStdString());
    ASSERT_GE(t->Text().size(), 2);
    EXPECT_EQ(DigitatoDopoCtrlA(t, QStringLiteral("25x")), QStringLiteral("25"));
  }
}

TEST_F(StrumentiCopertina, UnaPosizioneFuoriDallaCopertinaRimetteLaFotoNellaStriscia) {
  struct Caso {
    const char* nome;
    const char* nota;
    bool bloccata;
    bool risposta;    // the answer to the question, when one comes
    bool domanda;     // a question is asked
    bool cancellata;  // the photo leaves the cover
  };
  const Caso casi[] = {
      {"senza ritaglio", "", false, true, false, true},
      {"ritagliata, confermata", "ritaglio|", false, true, true, true},
      {"ritagliata, annullata", "ritaglio|", false, false, true, false},
      {"bloccata", "", true, true, false, false},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    FormCopertina& c = Apri({{100, 30}, {300, 60}});
    Slot(1).ParamRitaglio = QString::fromLatin1(k.nota);
    Slot(1).Bloccata = ComeFlag(k.bloccata);
    const int miniature = c.ImageEnMultiX1->ThumbCount();
    modali.clear();
    risposteMsg = {k.risposta};
    Seleziona(c, 1);
    // 4000 mm is far right of both covers and the spine.
    Digita(c.Text_X, QStringLiteral("4000"));
    const bool domanda = !modali.empty() && modali.back().riga1.contains(u"cancellazione");
    EXPECT_EQ(domanda, k.domanda);
    EXPECT_EQ(c.ImageEnX1->LayersCount() - 1, k.cancellata ? 1 : 2);
    EXPECT_EQ(c.ImageEnMultiX1->ThumbCount(), miniature + (k.cancellata ? 1 : 0));
    if (k.cancellata) {
      EXPECT_EQ(c.ImageEnMultiX1->ThumbGetText(miniature, 2), QStringLiteral("foto01.jpg"));
      EXPECT_EQ(Storia(c).last(), QStringLiteral("cancella foto"));
    } else {
      EXPECT_EQ(Slot(1).PosX, 100) << "the typed place is not kept";
    }
    if (k.bloccata) {
      // A locked photo takes no typed place: it stays chosen and the box shows its own.
      EXPECT_EQ(album().FotoCorrente, 1);
      EXPECT_EQ(c.ImageEnX1->LayersCurrent(), 1);
      EXPECT_EQ(c.Text_X->Text(), QStringLiteral("93"));  // 100 x 0.928
    } else {
      EXPECT_EQ(album().FotoCorrente, 0);
      EXPECT_EQ(c.ImageEnX1->LayersCurrent(), 0);
    }
    EXPECT_EQ(statoCanvas().CancellaSenzaConferma, Falso);
    c.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

// ---- held enlarge and reduce ----------------------------------------------------------------

TEST_F(StrumentiCopertina, IngrandisceARitmoDelTimerFinoATreLarghezzeDellaCopertina) {
  FormCopertina& c = Apri({{100, 30}, {300, 60}});
  Seleziona(c, 1);
  const int passi = c.List2->ListCount();
  QTest::mousePress(c.Pict_ingrandisce, Qt::LeftButton);
  EXPECT_TRUE(c.TimerRidimensiona->Enabled());
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), 121) << "the press is one cycle";
  c.TimerRidimensiona->Fire();
  c.TimerRidimensiona->Fire();
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), 123);
  EXPECT_EQ(c.ImageEnX1->LayersGetHeight(1), 92);  // 123 / (4/3)
  EXPECT_EQ(c.Text_L->Text(), QStringLiteral("111")) << "the boxes keep the size while held";
  QTest::mouseRelease(c.Pict_ingrandisce, Qt::LeftButton);
  EXPECT_FALSE(c.TimerRidimensiona->Enabled());
  EXPECT_EQ(Slot(1).Larghezza, 123);
  EXPECT_EQ(Slot(1).Altezza, 92);
  EXPECT_EQ(c.Text_L->Text(), QStringLiteral("114")) << "the new size once released";
  EXPECT_EQ(c.Text_A->Text(), QStringLiteral("85"));
  c.TimerRidimensiona->Fire();  // a late tick changes nothing
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), 123);
  EXPECT_EQ(Storia(c).mid(passi), QStringList{QStringLiteral("ridimensiona +")});

  // The largest width is three widths of the whole cover canvas (both covers and the spine).
  const int massima = static_cast<int>(
      std::floor(3.0 * (fondazione().CopertinaLarghezza + statoCopertina().LarghezzaDorso)));
  ASSERT_GT(massima, 3 * 640);
  Slot(2).Larghezza = static_cast<float>(massima - 1);
  Slot(2).Altezza = Slot(2).Larghezza * 3 / 4;
  Seleziona(c, 2);
  c.ImageEnX1->LayersSetWidth(2, massima - 1);
  QTest::mousePress(c.Pict_ingrandisce, Qt::LeftButton);
  c.TimerRidimensiona->Fire();
  c.TimerRidimensiona->Fire();
  QTest::mouseRelease(c.Pict_ingrandisce, Qt::LeftButton);
  EXPECT_EQ(Slot(2).Larghezza, massima);
}

TEST_F(StrumentiCopertina, RiduceFinoAOttoPixelESoloUnCambioVeroEUnPasso) {
  FormCopertina& c = Apri({{100, 30, 10}});
  Seleziona(c, 1);
  const int passi = c.List2->ListCount();
  QTest::mousePress(c.Pict_riduce, Qt::LeftButton);
  for (int i = 0; i < 5; ++i) c.TimerRidimensiona->Fire();
  QTest::mouseRelease(c.Pict_riduce, Qt::LeftButton);
  EXPECT_EQ(Slot(1).Larghezza, 8);
  EXPECT_EQ(Storia(c).mid(passi), QStringList{QStringLiteral("ridimensiona -")});
  // Held again at the floor: the width stays, and the release records nothing.
  QTest::mousePress(c.Pict_riduce, Qt::LeftButton);
  c.TimerRidimensiona->Fire();
  QTest::mouseRelease(c.Pict_riduce, Qt::LeftButton);
  EXPECT_EQ(Slot(1).Larghezza, 8);
  EXPECT_EQ(c.List2->ListCount(), passi + 1);

  // A locked photo: the timer never starts, nothing changes, nothing is recorded.
  Slot(1).Bloccata = Vero;
  QTest::mousePress(c.Pict_ingrandisce, Qt::LeftButton);
  EXPECT_FALSE(c.TimerRidimensiona->Enabled());
  c.TimerRidimensiona->Fire();
  QTest::mouseRelease(c.Pict_ingrandisce, Qt::LeftButton);
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), 8);
  EXPECT_EQ(c.List2->ListCount(), passi + 1);
  EXPECT_EQ(foto().StatoPulsantiFoto[1], Falso);
}

// ---- the photo popup --------------------------------------------------------------------------

// The entries the user can choose when the popup shows.
QStringList Scegliibili(const ui::PopupMenu& menu) {
  QStringList l;
  for (int i = 0; i < menu.Count(); ++i) {
    const ui::MenuItem* v = menu.Item(i);
    if (!v->IsSeparator() && v->Choosable()) l << v->Caption();
  }
  return l;
}

TEST_F(StrumentiCopertina, LeVociDelMenuPerLoStatoDellaFoto) {
  const QStringList tutte = {"Vedi le foto ingrandite",
                             "Ritaglio",
                             "Ruota",
                             "Ombra",
                             "Modifica Foto",
                             "Occhi rossi",
                             "In primo priano",
                             "Porta su",
                             "Porta Giù",
                             "In fondo",
                             "Ripristina la foto originale",
                             "Blocca la foto"};
  const auto senza = [&](QStringList l, const QStringList& via, const QStringList& piu = {}) {
    for (const QString& v : via) l.removeAll(v);
    for (const QString& v : piu) l.insert(std::min<qsizetype>(l.size(), 1), v);
    return l;
  };
  struct Caso {
    const char* nome;
    std::function<void(DatiFoto&)> prepara;
    bool sfondo;
    QStringList attese;  // the photo entries, in any order
  };
  const QStringList coda = {"storia delle azioni", "sposta il testo in primo piano   (ALT+PagSu)",
                            "sposta il testo in ultimo piano  (ALT+PagGiu)"};
  const Caso casi[] = {
      {"lo sfondo", [](DatiFoto&) {}, true, {}},
      {"una foto semplice", [](DatiFoto&) {}, false, tutte},
      {"solo una maschera", [](DatiFoto& d) { d.Maschera = QStringLiteral("cuori\\3"); }, false,
       senza(tutte, {}, {"Togli maschera"})},
      {"una cornice", [](DatiFoto& d) { d.Cornice = QStringLiteral("legno\\2"); }, false,
       senza(tutte, {}, {"Togli cornice"})},
      {"ruotata", [](DatiFoto& d) { d.Rotazione = 15; }, false,
       senza(tutte, {"Ruota"}, {"Annulla Ruota"})},
      {"con l'ombra", [](DatiFoto& d) { d.Ombra = 1; }, false,
       senza(tutte, {"Ombra"}, {"Togli Ombra"})},
      {"bloccata", [](DatiFoto& d) { d.Bloccata = Vero; }, false,
       senza(tutte, {"Blocca la foto"}, {"Sblocca la foto"})},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    FormCopertina& c = Apri({{100, 30}, {300, 60}});
    k.prepara(Slot(2));
    QStringList viste;
    ui::testing::ScopedPopupHook gancio([&](ui::PopupMenu& m, QMenu& q) {
      viste = Scegliibili(m);
      q.close();
    });
    // The right button on photo 2 (or on the background) while photo 1 is the one selected.
    Seleziona(c, 1);
    Clic(c, k.sfondo ? QPoint(600, 250) : QPoint(330, 90), Qt::RightButton);
    QStringList attese = k.attese;
    attese << coda;
    std::sort(viste.begin(), viste.end());
    std::sort(attese.begin(), attese.end());
    EXPECT_EQ(viste, attese);
    EXPECT_FALSE(c.Mn_opzione_Cancella->Visible());
    c.Unload();
    resetForms();
    resetStatoCopertina();
    resetAlbum();
  }
}

TEST_F(StrumentiCopertina, IlMenuAgisceSullaFotoCliccataELaStoriaSpentaLoNasconde) {
  FormCopertina& c = Apri({{100, 30}, {300, 60}, {500, 40}});
  const QString seconda = Slot(2).NomeFotoOrigine;
  Seleziona(c, 3);
  ui::testing::ScopedPopupHook gancio([](ui::PopupMenu&, QMenu& q) {
    EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {QStringLiteral("In primo priano")}));
  });
  Clic(c, QPoint(330, 90), Qt::RightButton);
  // Photo 2 came to the front: the top slot holds it and it stays the selected photo.
  EXPECT_EQ(Slot(3).NomeFotoOrigine, seconda);
  EXPECT_EQ(album().FotoCorrente, 3);
  EXPECT_EQ(Storia(c).last(), QStringLiteral("cambia livello 'primo piano'"));

  // With the history off the history entry is gone from the first popup on.
  statoCanvas().StoriaAttiva = Falso;
  QStringList viste;
  ui::testing::ScopedPopupHook altro([&](ui::PopupMenu& m, QMenu& q) {
    viste = Scegliibili(m);
    q.close();
  });
  Clic(c, QPoint(130, 60), Qt::RightButton);
  EXPECT_FALSE(viste.contains(QStringLiteral("storia delle azioni")));
  EXPECT_TRUE(viste.contains(QStringLiteral("Porta su")));
}

// ---- the button pictures ------------------------------------------------------------------------

TEST_F(StrumentiCopertina, ImmaginiARiposoESottoIlPuntatore) {
  FormCopertina& c = Apri({{100, 30}, {300, 60}});
  Slot(2).Bloccata = Vero;
  Slot(2).ParamRitaglio = QStringLiteral("ritaglio|");
  struct Caso {
    int foto;
    const char* bloccaRiposo;
    const char* ombraRiposo;
    const char* cancellaSotto;
    const char* ritaglioSotto;
    const char* modificaSotto;
  };
  const Caso casi[] = {
      {1, "Pict_blocca_press", "PictOmbra_press", "Pict_cancella_giallo", "Pic_ritaglio_giallo",
       "Pict_modificaFoto_giallo"},
      {2, "Pict_blocca_OFF_press", "PictOmbra_norm", "Pict_cancella_norm", "Pic_ritaglio_off_norm",
       "Pict_modificaFoto_Norm"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.foto);
    Seleziona(c, k.foto);
    Passa(c.Pic_contenitore_puls_foto);
    EXPECT_TRUE(HaImmagine(c.Pict_BloccaFoto, QString::fromLatin1(k.bloccaRiposo)));
    EXPECT_TRUE(HaImmagine(c.Pict_ombra, QString::fromLatin1(k.ombraRiposo)));
    // The other tools keep their usable look at rest, locked or not.
    EXPECT_TRUE(HaImmagine(c.Pict_cancellaFoto, QStringLiteral("Pict_cancella_press")));
    EXPECT_TRUE(HaImmagine(c.Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_press")));
    EXPECT_TRUE(HaImmagine(c.Pict_ritaglio, QStringLiteral("Pic_ritaglio_press")));
    EXPECT_TRUE(HaImmagine(c.Pict_allineaSU, QStringLiteral("Pict_allineaSU_press")));
    EXPECT_TRUE(HaImmagine(c.Pict_ruota, QStringLiteral("PictRuota_Press"), true));
    EXPECT_TRUE(HaImmagine(c.Pict_ingrandisce, QStringLiteral("Pict_ingrandisce_press")));
    Passa(c.Pict_cancellaFoto);
    EXPECT_TRUE(HaImmagine(c.Pict_cancellaFoto, QString::fromLatin1(k.cancellaSotto)));
    Passa(c.Pict_ritaglio);
    EXPECT_TRUE(HaImmagine(c.Pict_ritaglio, QString::fromLatin1(k.ritaglioSotto)));
    EXPECT_TRUE(HaImmagine(c.Pict_cancellaFoto, QStringLiteral("Pict_cancella_press")))
        << "the reset put the button left back";
    Passa(c.Pict_modificaFoto);
    EXPECT_TRUE(HaImmagine(c.Pict_modificaFoto, QString::fromLatin1(k.modificaSotto)));
    // The enlarge button's highlighted look is its "_norm" picture.
    Passa(c.Pict_ingrandisce);
    EXPECT_TRUE(HaImmagine(c.Pict_ingrandisce, QStringLiteral("Pict_ingrandisce_norm")));
  }

  // Grey on: the grey button rests pressed and does not light up; the history panel open.
  statoPagine().SfondoGrigio = Vero;
  c.Pict_Storia->SetVisible(true);
  Passa(c.PictGrigio);
  EXPECT_TRUE(HaImmagine(c.PictGrigio, QStringLiteral("Pict_applica_press"), true));
  EXPECT_TRUE(HaImmagine(c.PictSeppia, QStringLiteral("Pict_applica_norm"), true));
  EXPECT_TRUE(HaImmagine(c.Pict_p_storia, QStringLiteral("Pict_storia_norm")));
  Passa(c.PictSeppia);
  EXPECT_TRUE(HaImmagine(c.PictSeppia, QStringLiteral("Pict_applica_giallo"), true));
  // A text button lights without the reset; its panel puts it back.
  Passa(c.Pict_Testo);
  EXPECT_TRUE(HaImmagine(c.Pict_Testo, QStringLiteral("Pict_testo_giallo")));
  EXPECT_TRUE(HaImmagine(c.PictSeppia, QStringLiteral("Pict_applica_giallo"), true));
  Passa(c.Pict_pann_testo);
  EXPECT_TRUE(HaImmagine(c.Pict_Testo, QStringLiteral("Pict_testo_press")));
  c.Pict_Storia->SetVisible(false);
  Passa(c.PictStrumenti);
  EXPECT_TRUE(HaImmagine(c.Pict_p_storia, QStringLiteral("Pict_storia_press")));
}

TEST_F(StrumentiCopertina, IlFormatoVerticaleHaLeSueLinguette) {
  FormCopertina& c = Apri({{60, 30}}, "vert");
  Passa(c.PictStrumenti);
  EXPECT_TRUE(HaImmagine(c.PictPannellino[2], QStringLiteral("PictPannellino_Vert_Press(2)")));
  EXPECT_TRUE(HaImmagine(c.PictPannellino[3], QStringLiteral("PictPannellino_vert_norm(3)")));
  EXPECT_TRUE(HaImmagine(c.PictEffetti[1], QStringLiteral("PictEffetti_Vert_norm(1)")));
}

TEST_F(StrumentiCopertina, StrumentiTolteERidate) {
  FormCopertina& c = Apri({{60, 30}});
  const int alto = c.ImageEnMultiX1->y();
  c.PictCaricaFoto->SetEnabled(false);
  c.Oggetti_Disattivi();
  EXPECT_EQ(c.ImageEnMultiX1->y(), -1000);
  EXPECT_EQ(c.ImageEnMultiX6->y(), -1000);
  EXPECT_FALSE(c.Pic_contenitore_puls_foto->Enabled());
  c.PictPannellinoGrigio->SetVisible(true);
  c.Oggetti_Attivi();
  EXPECT_EQ(c.ImageEnMultiX1->y(), alto);
  EXPECT_TRUE(c.Pic_contenitore_puls_foto->Enabled());
  EXPECT_FALSE(c.PictCaricaFoto->Enabled()) << "each control gets its own state back";
  EXPECT_FALSE(c.PictPannellinoGrigio->Visible());
}

// A chosen photo's angle box is in view in every format, the photo just placed too: the
// placement makes it the canvas's current layer, so the click on it changes no selection.
TEST_F(StrumentiCopertina, LaCasellaDellAngoloSiVedeConLaFotoScelta) {
  for (const char* formato : {"orizz", "quad", "vert"}) {
    for (const bool posata : {false, true}) {
      SCOPED_TRACE(std::string(formato) + (posata ? " placed from the strip" : " on the cover"));
      FormCopertina& c = posata ? Apri({}, formato) : Apri({{60, 30}}, formato);
      ASSERT_FALSE(c.Pict_rotazione->isVisible());
      if (posata) {
        const QString file = fondazione().PercorsoFotoOrigine + QStringLiteral("/nuova.jpg");
        QImage im(120, 90, QImage::Format_RGB32);
        im.fill(QColor(200, 40, 40));
        ASSERT_TRUE(im.save(file));
        c.ImageEnMultiX1->ThumbInsertFile(0, file);
        c.ImageEnMultiX1_ThumbClick(0);
        ASSERT_EQ(c.ImageEnX1->LayersCount(), 2);
      }
      const imaging::ImageCanvas& tela = *c.ImageEnX1;
      Clic(c, QPoint(tela.LayersGetPosX(1) + tela.LayersGetWidth(1) / 2,
                     tela.LayersGetPosY(1) + tela.LayersGetHeight(1) / 2));
      ASSERT_EQ(album().FotoCorrente, 1);
      EXPECT_TRUE(c.Pict_rotazione->isVisible());
      const QPoint centro = c.TextGradi->mapTo(&c, c.TextGradi->rect().center());
      QWidget* w = c.childAt(centro);
      EXPECT_EQ(w, c.TextGradi) << (w ? w->objectName().toStdString() : std::string("nothing"));
      c.Unload();
      resetForms();
      resetStatoCopertina();
      resetAlbum();
    }
  }
}

}  // namespace
}  // namespace q4::prova
