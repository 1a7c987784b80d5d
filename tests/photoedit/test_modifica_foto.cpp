// The colour and tone dialog on a photo placed on a page: what the preview shows for each
// adjustment against pixels computed by hand, the same pixels from the stored settings, the
// stored forms OK writes (and when it writes nothing), the cover's canvas, the settings through
// the project file, the scale clicks, the held buttons stepped by the timer, the entry boxes,
// and the background mode's scratch file.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "editor/StatoEditor.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/FormModifica_foto.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "project/FileDatiAlbum.h"
#include "tests/foundation/dialoghi.h"
#include "tests/photoedit/Ambiente.h"
#include "tests/support/CaselleProva.h"

namespace q4::prova {
namespace {

// ---- pixels computed by hand ------------------------------------------------------------------

int Tieni(double v) { return int(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

// The weights add up to 1000 and the 500 rounds to the nearest integer, so the grey level stays
// within 0 to 255: pure red (255, 0, 0) gives (76245 + 500) / 1000 = 76, and white stays 255.
QRgb Grigio(QRgb p) {
  const int g = (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p) + 500) / 1000;
  return qRgb(g, g, g);
}
// Multiplies each channel by its own factor, rounds, and caps only the top: 200 * 1.21 gives 242,
// while 230 * 1.21 = 278.3 is held at 255. There is no lower clamp, so the factors must not be
// negative.
QRgb Bilancia(QRgb p, double r, double g, double b) {
  return qRgb(std::min(255, int(std::lround(qRed(p) * r))),
              std::min(255, int(std::lround(qGreen(p) * g))),
              std::min(255, int(std::lround(qBlue(p) * b))));
}
// Tone formula in one pass: brightness shift, contrast around mid-grey, then saturation around the
// luma of the already shifted channels. Nothing is rounded or clamped between the stages, so a
// value that leaves 0 to 255 after one stage can still come back in the next.
QRgb Bcs(QRgb p, int luminosita, int contrasto, int saturazione) {
  // Contrast down is linear (-10 gives 0.9), contrast up is a reciprocal (40 gives 100 / 60 =
  // 1.667). Holding the value at 99 gives a factor of 100 for a contrast of 100, where the formula
  // would otherwise divide by zero.
  const double f =
      contrasto <= 0 ? (100.0 + contrasto) / 100.0 : 100.0 / (100.0 - std::min(contrasto, 99));
  double v[3] = {double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
  // One unit of brightness is 2.55 levels, added before the contrast factor. With brightness 10
  // and contrast -10, a channel of 100 becomes (100 + 25.5 - 127.5) * 0.9 + 127.5 = 125.7.
  for (double& c : v) c = (c + 2.55 * luminosita - 127.5) * f + 127.5;
  const double y = 0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2];
  // Scales the distance from the luma: -60 keeps 0.4 of it, -100 would make all three channels
  // equal to y, and 0 leaves them unchanged.
  for (double& c : v) c = y + (c - y) * (1 + saturazione / 100.0);
  return qRgb(Tieni(v[0]), Tieni(v[1]), Tieni(v[2]));
}

// One row of the adjustment table: what to do in the open dialog, and how to compute the result.
// The expectation gets the whole unedited copy rather than one pixel because the mirrors read from
// another position.
struct CasoRegolazione {
  const char* nome;
  std::function<void(FormModifica_foto&)> agisci;
  // The expected pixel at (x, y) of the preview from the reduced copy.
  std::function<QRgb(const QImage&, int, int)> atteso;
};

// Replaces the box's text with real key events and confirms it with Enter. The separate Backspace
// matters when testo is empty: no other key would then remove the selected text, and Enter would
// apply the old value.
void Digita(ui::TextBox* casella, const QString& testo) {
  casella->setFocus();
  casella->selectAll();
  QTest::keyClick(casella, Qt::Key_Backspace);
  QTest::keyClicks(casella, testo);
  QTest::keyClick(casella, Qt::Key_Return);
}

// Probes must lie inside the 752 x 501 reduced copy, so x goes up to 751 and y up to 500. (751, 0)
// sits on the last column, where an off-by-one in the horizontal mirror would show: its source is
// column 0.
const QPoint kSonde[] = {{50, 50}, {300, 120}, {100, 330}, {700, 450}, {400, 250}, {751, 0}};

// Starts each test with a 1200 x 800 photo in slot 1 of page 5, a canvas for that page, and the
// photo set as the one being worked on.
class ModificaFotoTest : public AmbienteFoto {
 protected:
  void SetUp() override {
    AmbienteFoto::SetUp();
    MettiFoto(5, 1, u"foto1.jpg"_qs, FotoSimile(1200, 800));
    tela = TelaPagina(1);
    // The path is derived from the current slot, so the photo has to be placed first. A test that
    // switches to another slot must set this again.
    fondazione().FotoInLavoro = FotoOrigineDelloSlot(*SlotFotoCorrente());
  }
  // Looks the slot up at each call and returns a reference, so it follows the current page and
  // photo. Tests that compare before and after must take a copy of the DatiFoto.
  DatiFoto& Slot() { return *SlotFotoCorrente(); }
  std::unique_ptr<imaging::ImageCanvas> tela;
};

TEST_F(ModificaFotoTest, TabellaDelleRegolazioniSuUnaFoto) {
  // Adapts a pixel-to-pixel function to the table's signature for adjustments that do not move
  // pixels. The function pointer is captured by value, so the returned lambda stays valid after
  // this one ends.
  const auto stesso = [](QRgb (*f)(QRgb)) {
    return [f](const QImage& r, int x, int y) { return f(r.pixel(x, y)); };
  };
  // Rows 0 to 2 of the dialog are brightness, contrast and saturation; rows 3 to 5 are red, green
  // and blue. A colour value v corresponds to the factor 1 + v / 100, so 20 is 1.2, -30 is 0.7 and
  // 12,5 is 1.125.
  const CasoRegolazione casi[] = {
      {"grigio", [](FormModifica_foto& d) { Clic(d.Pict_grigio); }, stesso(Grigio)},
      {"seppia", [](FormModifica_foto& d) { Clic(d.Pict_seppia); },
       [](const QImage& r, int x, int y) {
         // Sepia is grey first and balance second. Applying the factors to the original colours
         // would give a tinted colour photo instead of a single hue.
         return Bilancia(Grigio(r.pixel(x, y)), 1.21f, 1.112f, 1);
       }},
      {"specchio orizzontale", [](FormModifica_foto& d) { Clic(d.PictRifletti_Orizz); },
       [](const QImage& r, int x, int y) { return r.pixel(r.width() - 1 - x, y); }},
      {"specchio verticale", [](FormModifica_foto& d) { Clic(d.PictRifletti_Vert); },
       [](const QImage& r, int x, int y) { return r.pixel(x, r.height() - 1 - y); }},
      {"luminosità su", [](FormModifica_foto& d) { Digita(d.Righe[0].casella, u"30"_qs); },
       [](const QImage& r, int x, int y) { return Bcs(r.pixel(x, y), 30, 0, 0); }},
      {"luminosità giù", [](FormModifica_foto& d) { Digita(d.Righe[0].casella, u"-45"_qs); },
       [](const QImage& r, int x, int y) { return Bcs(r.pixel(x, y), -45, 0, 0); }},
      {"contrasto", [](FormModifica_foto& d) { Digita(d.Righe[1].casella, u"40"_qs); },
       [](const QImage& r, int x, int y) { return Bcs(r.pixel(x, y), 0, 40, 0); }},
      {"saturazione", [](FormModifica_foto& d) { Digita(d.Righe[2].casella, u"-60"_qs); },
       [](const QImage& r, int x, int y) { return Bcs(r.pixel(x, y), 0, 0, -60); }},
      {"rosso", [](FormModifica_foto& d) { Digita(d.Righe[3].casella, u"20"_qs); },
       [](const QImage& r, int x, int y) { return Bilancia(r.pixel(x, y), 1.2f, 1, 1); }},
      {"verde", [](FormModifica_foto& d) { Digita(d.Righe[4].casella, u"-30"_qs); },
       [](const QImage& r, int x, int y) { return Bilancia(r.pixel(x, y), 1, 0.7f, 1); }},
      {"blu", [](FormModifica_foto& d) { Digita(d.Righe[5].casella, u"12,5"_qs); },
       [](const QImage& r, int x, int y) { return Bilancia(r.pixel(x, y), 1, 1, 1.125f); }},
      {"luminosità 10 e contrasto -10",
       [](FormModifica_foto& d) {
         // Both boxes are confirmed separately, yet the expected pixel comes from a single Bcs
         // call with the two values together: the second adjustment must not be applied on top of
         // an already rounded preview.
         Digita(d.Righe[0].casella, u"10"_qs);
         Digita(d.Righe[1].casella, u"-10"_qs);
       },
       [](const QImage& r, int x, int y) { return Bcs(r.pixel(x, y), 10, -10, 0); }},
  };
  for (const CasoRegolazione& c : casi) {
    SCOPED_TRACE(c.nome);
    // The previous case ended with OK and left its settings in the slot, and the dialog starts
    // from what is stored there. Without this reset the adjustments would pile up from one case to
    // the next.
    Slot().Riflette.clear();
    Slot().VariazioneColori.clear();
    Slot().LumContrSatur.clear();
    Slot().Grigio = Falso;
    QImage ridotta, anteprima;
    // The block is handed over before the dialog exists and runs during the Apri call below, so
    // ridotta and anteprima hold their images only after Apri returns.
    Con<FormModifica_foto>([&](FormModifica_foto& d) {
      ridotta = d.CopiaRidotta();
      // 1200 x 800 is reduced to a width of 752, and the height follows as 800 * 752 / 1200 =
      // 501.3, cut to 501. The probe points depend on this size.
      ASSERT_EQ(ridotta.size(), QSize(752, 501));
      c.agisci(d);
      anteprima = d.ImageEnX1->CurrentImage();
      Clic(d.PictOk);
    });
    ASSERT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
    ASSERT_EQ(anteprima.size(), ridotta.size());
    for (const QPoint p : kSonde) {
      // Packs both coordinates into one number for the failure message: point (300, 120) shows as
      // 300120.
      SCOPED_TRACE(p.x() * 1000 + p.y());
      const QRgb a = c.atteso(ridotta, p.x(), p.y()), v = anteprima.pixel(p);
      // One level of difference is accepted because the hand formula and the dialog may round
      // differently.
      EXPECT_NEAR(qRed(v), qRed(a), 1);
      EXPECT_NEAR(qGreen(v), qGreen(a), 1);
      EXPECT_NEAR(qBlue(v), qBlue(a), 1);
    }
    // The placed photo is drawn from the stored settings: the very pixels of the preview.
    imaging::ImageCanvas disegno;
    // Starts from the same reduced copy the dialog used, so the comparison can be exact, with no
    // tolerance: preview and placed photo have to agree on every pixel.
    disegno.SetCurrentImage(ridotta);
    ApplicaModificheFoto(disegno, Slot());
    EXPECT_EQ(disegno.CurrentImage(), anteprima);
  }
}

// OK without any edit still counts as a confirmation: it stores the neutral settings in the slot
// and in the canvas layer, and Apri returns true.
TEST_F(ModificaFotoTest, OkSuUnaFotoMaiModificata) {
  Con<FormModifica_foto>([](FormModifica_foto& d) { Clic(d.PictOk); });
  EXPECT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  // In the slot a non-negative number is preceded by a blank where a negative one has its sign, so
  // neutral is " 0; 0" here while a later test expects " 2;-100; 0".
  EXPECT_EQ(Slot().Riflette, u" 0; 0"_qs);
  EXPECT_EQ(Slot().VariazioneColori, u" 1; 1; 1"_qs);
  EXPECT_EQ(Slot().LumContrSatur, u" 0; 0; 0"_qs);
  EXPECT_EQ(Slot().Grigio, Falso);
  // Fields 2 to 5 of the layer's string carry the mirrors, the colour factors, the tone values and
  // the grey flag, in that order. They are expected without the leading blank of the slot's form.
  EXPECT_EQ(CampoLivello(*tela, 1, 2), u"0; 0"_qs);
  EXPECT_EQ(CampoLivello(*tela, 1, 3), u"1; 1; 1"_qs);
  EXPECT_EQ(CampoLivello(*tela, 1, 4), u"0; 0; 0"_qs);
  EXPECT_EQ(CampoLivello(*tela, 1, 5), u"False"_qs);
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  // No photo file is written for a placed photo: the data folder holds no scratch file.
  EXPECT_TRUE(QDir(Dati()).entryList({u"fotoTemp*"_qs}, QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(Copie()).entryList(QDir::Files).isEmpty());
}

TEST_F(ModificaFotoTest, SeppiaConGrigioEVerdeConLaVirgola) {
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    Clic(d.Pict_seppia);
    EXPECT_EQ(d.Righe[3].casella->Text(), u"21"_qs);
    EXPECT_EQ(d.Righe[4].casella->Text(), u"11,2"_qs);
    EXPECT_EQ(d.Righe[5].casella->Text(), u"0"_qs);
    EXPECT_EQ(d.Righe[0].casella->Text(), u"0"_qs);
    // The mark moves by whole pixels, so 11.2 shifts it by 11, while the box and the stored factor
    // keep the fraction.
    EXPECT_EQ(d.Righe[4].tacca->Left(), 92 + 11);
    Clic(d.PictOk);
  });
  ASSERT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  EXPECT_EQ(Slot().VariazioneColori, u" 1.21; 1.112; 1"_qs);
  EXPECT_EQ(Slot().LumContrSatur, u" 0; 0; 0"_qs);
  EXPECT_EQ(Slot().Grigio, Vero);
  EXPECT_EQ(CampoLivello(*tela, 1, 5), u"True"_qs);

  // Opened again: the stored "1.112" shows as 11.2 and reads as 11.2 (never 112).
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    EXPECT_EQ(d.Righe[4].casella->Text(), u"11.2"_qs);
    EXPECT_NEAR(d.Valori.Verde, 11.2, 1e-4);
    // Runs the focus-loss handler directly on a box nobody typed in. The value must survive it
    // even though the text now has a decimal point instead of the comma shown after the sepia
    // click.
    d.Casella_LostFocus(Riga::Verde);
    EXPECT_NEAR(d.Valori.Verde, 11.2, 1e-4);
    // The marks stay centred on opening, whatever the values.
    EXPECT_EQ(d.Righe[3].tacca->Left(), 91);
    Clic(d.PictOk);
  });
  ASSERT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  // A second OK on the reopened dialog gives the same string, so opening and confirming repeatedly
  // does not make the factors drift.
  EXPECT_EQ(Slot().VariazioneColori, u" 1.21; 1.112; 1"_qs);
}

// The stored brightness of 30 tells the two possible meanings of a reset apart: the dialog goes
// back to the values it opened with, not to neutral ones.
TEST_F(ModificaFotoTest, OkDopoRipristinaNonScriveNulla) {
  Slot().LumContrSatur = u" 30; 0; 0"_qs;
  const DatiFoto prima = Slot();
  const QString stringa = tela->LayersGetName(1);
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    EXPECT_EQ(d.Righe[0].casella->Text(), u"30"_qs);
    EXPECT_EQ(d.Righe[0].tacca->Left(), 87);
    Clic(d.Pict_grigio);
    Clic(d.PictRifletti_Orizz);
    Clic(d.Pict_ripristina);
    EXPECT_EQ(d.Valori.Luminosita, 30);
    EXPECT_FALSE(d.Valori.Grigio);
    EXPECT_EQ(d.Valori.RiflessoOrizz, 0);
    Clic(d.PictOk);
  });
  // OK after a reset is treated as a cancel, unlike OK on an untouched dialog, which writes and
  // returns true. Callers can see the difference in the return value and in DialogoAnnullato.
  EXPECT_FALSE(forms().FormModifica_foto().Apri(tela.get()));
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  EXPECT_EQ(Slot(), prima);
  EXPECT_EQ(tela->LayersGetName(1), stringa);
}

TEST_F(ModificaFotoTest, AnnullaChiusuraEdEscNonScrivonoNulla) {
  const DatiFoto prima = Slot();
  const std::function<void(FormModifica_foto&)> uscite[] = {
      [](FormModifica_foto& d) { Clic(d.PictAnnulla); },
      [](FormModifica_foto& d) { Clic(d.PictEsci); },
      [](FormModifica_foto& d) { QTest::keyClick(&d, Qt::Key_Escape); },
  };
  for (const auto& esci : uscite) {
    Con<FormModifica_foto>([&](FormModifica_foto& d) {
      // Gives the dialog a pending change before leaving, so an exit that stored it would alter
      // the slot and fail the comparison.
      Clic(d.Pict_seppia);
      esci(d);
    });
    EXPECT_FALSE(forms().FormModifica_foto().Apri(tela.get()));
    EXPECT_EQ(Slot(), prima);
  }
}

TEST_F(ModificaFotoTest, OkConLAnteprimaSpentaChiede) {
  // The answers are used in order, one for each question: the first OK is turned down and leaves
  // the dialog open, the second goes through. That is why two messages are expected at the end.
  risposteMsg = {false, true};
  Con<FormModifica_foto>([&](FormModifica_foto& d) {
    Clic(d.PictRifletti_Vert);
    Clic(d.PictAnteprima);
    EXPECT_FALSE(d.AnteprimaAttiva);
    // With the preview off the view shows the unedited copy.
    EXPECT_EQ(d.ImageEnX1->CurrentImage(), d.CopiaRidotta());
    Clic(d.PictOk);
    // "Annulla": the dialog stays open with its settings.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Valori.RiflessoVert, 1);
    Clic(d.PictOk);
  });
  EXPECT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  ASSERT_EQ(messaggi.size(), 2);
  EXPECT_EQ(
      messaggi[0],
      u"ATTENZIONE: l'anteprima è disattivata quindi non si vedono le modifiche effettuate!"_qs);
  // The first number is the horizontal mirror and the second the vertical one.
  EXPECT_EQ(Slot().Riflette, u" 0; 1"_qs);
}

// The cover is page 1 and its photo is in slot 2. The test keeps a second canvas and a copy of the
// slot from page 5 to prove that settings made on the cover do not spill over to another page.
TEST_F(ModificaFotoTest, UnaFotoDellaCopertinaScriveIlRecord1ELaTelaDellaCopertina) {
  MettiFoto(1, 2, u"copertina.jpg"_qs, FotoSimile(600, 800));
  album().PaginaCorrente = 1;
  album().FotoCorrente = 2;
  auto copertina = TelaPagina(2);
  // Switches to page 5 just long enough to build its canvas and copy its slot; the cover must be
  // current again before Apri, since the dialog writes to the current slot.
  album().PaginaCorrente = 5;
  album().FotoCorrente = 1;
  auto pagina = TelaPagina(2);
  const QString paginaPrima = pagina->LayersGetName(2) + pagina->LayersGetName(1);
  const DatiFoto slotPagina = Slot();
  album().PaginaCorrente = 1;
  album().FotoCorrente = 2;
  fondazione().FotoInLavoro = FotoOrigineDelloSlot(*SlotFotoCorrente());
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    // A portrait photo is reduced to the preview's height.
    EXPECT_EQ(d.CopiaRidotta().height(), 652);
    Clic(d.Pict_seppia);
    Clic(d.PictOk);
  });
  ASSERT_TRUE(forms().FormModifica_foto().Apri(copertina.get()));
  EXPECT_EQ(RecordPagina(1)->Foto[2].VariazioneColori, u" 1.21; 1.112; 1"_qs);
  EXPECT_EQ(CampoLivello(*copertina, 2, 3), u"1.21; 1.112; 1"_qs);
  EXPECT_EQ(pagina->LayersGetName(2) + pagina->LayersGetName(1), paginaPrima);
  EXPECT_EQ(RecordPagina(5)->Foto[1], slotPagina);
}

TEST_F(ModificaFotoTest, LeImpostazioniPassanoPerIlFileDelProgetto) {
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    Clic(d.Pict_seppia);
    Digita(d.Righe[0].casella, u"-20"_qs);
    Digita(d.Righe[1].casella, u"15"_qs);
    Clic(d.PictRifletti_Vert);
    Clic(d.PictOk);
  });
  ASSERT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  const DatiFoto scritto = Slot();
  // Writes the current album's data and parses the result straight back, so both directions of the
  // project format are exercised together.
  const LetturaDatiAlbum letto = LeggiDatiAlbum(ScriviDatiAlbum(DatiFileAlbumCorrente()));
  ASSERT_TRUE(letto.riuscita) << letto.Errore.Motivo.toStdString();
  const DatiFoto& riletto = letto.Dati.Pagine[5].Foto[1];
  // The comparison ignores blanks at the ends, so the leading blank of the slot's form need not
  // survive the file.
  EXPECT_EQ(riletto.Riflette.trimmed(), scritto.Riflette.trimmed());
  EXPECT_EQ(riletto.VariazioneColori.trimmed(), scritto.VariazioneColori.trimmed());
  EXPECT_EQ(riletto.LumContrSatur.trimmed(), u"-20; 15; 0"_qs);
  EXPECT_EQ(riletto.Grigio, Vero);
  // The album opened again: the dialog starts from the same values.
  RecordPagina(5)->Foto[1] = riletto;
  Con<FormModifica_foto>([&](FormModifica_foto& d) {
    // The expected values come from the slot as it was before the file, so a loss in writing or
    // reading would show here as well.
    EXPECT_EQ(d.Valori, ValoriDaSlot(scritto));
    EXPECT_EQ(d.Righe[0].casella->Text(), u"-20"_qs);
    EXPECT_EQ(d.Righe[4].casella->Text(), u"11.2"_qs);
    Clic(d.PictAnnulla);
  });
  EXPECT_FALSE(forms().FormModifica_foto().Apri(tela.get()));
}

// ---- the adjustment rows ----------------------------------------------------------------------

TEST_F(ModificaFotoTest, ClicSulleScale) {
  // Expected result of a click at x on a row's scale. From 88 up the value is x - 88 (175 gives
  // 87) and the mark goes to x - 2; below 87 the value is x - 90 (84 gives -6) and the mark goes
  // to x - 3. 87 itself is 0 with the mark at 87, so zero covers two pixels and -3 to -1 cannot be
  // clicked.
  struct Caso {
    int riga, x;
    const char* testo;
    int tacca;
  };
  const Caso casi[] = {
      {0, 84, "-6", 81},   {0, 85, "-5", 82}, {0, 86, "-4", 83},
      {0, 87, "0", 87},    {1, 88, "0", 86},  {2, 89, "1", 87},
      {0, 175, "87", 173}, {3, 92, "4", 90},  {4, 183, "95", 181},
  };
  Con<FormModifica_foto>([&](FormModifica_foto& d) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.x);
      auto& riga = d.Righe[size_t(c.riga)];
      Premi(riga.scala, QPoint(c.x, 8), Qt::LeftButton, Qt::LeftButton);
      Rilascia(riga.scala, QPoint(c.x, 8), Qt::LeftButton, Qt::NoButton);
      EXPECT_EQ(riga.casella->Text(), QString::fromLatin1(c.testo));
      EXPECT_EQ(ValoreDellaRiga(d.Valori, Riga(c.riga)), LeggiNumero(riga.casella->Text()));
      EXPECT_EQ(riga.tacca->Left(), c.tacca);
    }
    // A press on the mark itself changes nothing.
    auto& lum = d.Righe[0];
    Premi(lum.tacca, QPoint(1, 8), Qt::LeftButton, Qt::LeftButton);
    Rilascia(lum.tacca, QPoint(1, 8), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(lum.casella->Text(), u"87"_qs);
    Clic(d.PictOk);
  });
  ASSERT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  // Row 0 was clicked several times and keeps the last value, 87. The colour rows store 4 and 95
  // as 1.04 and 1.95.
  EXPECT_EQ(Slot().LumContrSatur, u" 87; 0; 1"_qs);
  EXPECT_EQ(Slot().VariazioneColori, u" 1.04; 1.95; 1"_qs);
}

TEST_F(ModificaFotoTest, PulsantiTenutiPremutiConIlTimer) {
  Con<FormModifica_foto>([&](FormModifica_foto& d) {
    auto& lum = d.Righe[0];
    // A step at the press, then one a tick while held.
    Premi(lum.piu, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(lum.casella->Text(), u"1"_qs);
    EXPECT_TRUE(d.TimerRipetizione->Running());
    // Ticks are fired by hand, so the test does not wait for real time: 1 from the press plus
    // three ticks makes 4.
    for (int i = 0; i < 3; ++i) d.TimerRipetizione->Fire();
    EXPECT_EQ(lum.casella->Text(), u"4"_qs);
    EXPECT_EQ(lum.tacca->Left(), 92);
    Rilascia(lum.piu, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(d.TimerRipetizione->Running());
    // A tick arriving after the release must not step the value, so the handler cannot rely on the
    // timer being stopped.
    d.TimerRipetizione->Fire();
    EXPECT_EQ(lum.casella->Text(), u"4"_qs);

    // Down to the bound: the repeat ends there while the button is still held.
    Digita(d.Righe[1].casella, u"-98"_qs);
    auto& contr = d.Righe[1];
    // From -98 the press gives -99 and the first tick -100. The next tick finds the bound reached
    // and stops the timer.
    Premi(contr.meno, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    d.TimerRipetizione->Fire();
    EXPECT_EQ(contr.casella->Text(), u"-100"_qs);
    EXPECT_EQ(contr.tacca->Left(), 0);
    d.TimerRipetizione->Fire();
    EXPECT_FALSE(d.TimerRipetizione->Running());
    EXPECT_EQ(d.Valori.Contrasto, -100);
    Rilascia(contr.meno, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);

    // A colour value keeps its fraction.
    Digita(d.Righe[3].casella, u"12,5"_qs);
    Premi(d.Righe[3].piu, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Rilascia(d.Righe[3].piu, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(d.Valori.Rosso, 13.5f);
    EXPECT_EQ(d.Righe[3].casella->Text(), u"13,5"_qs);

    // A held button switches the preview on.
    Clic(d.PictAnteprima);
    // Brightness goes from 4 to 3 with this press and to 2 with the tick below, which is the value
    // stored at the end. Since the preview is on again, OK does not ask for confirmation.
    Premi(lum.meno, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(d.AnteprimaAttiva);
    // OK while the repeat runs: the timer stops before the dialog goes.
    d.TimerRipetizione->Fire();
    EXPECT_TRUE(d.TimerRipetizione->Running());
    Clic(d.PictOk);
    EXPECT_FALSE(d.TimerRipetizione->Running());
  });
  ASSERT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  ui::DeleteUnloadedForms();
  EXPECT_EQ(Slot().LumContrSatur, u" 2;-100; 0"_qs);
  EXPECT_EQ(Slot().VariazioneColori, u" 1.135; 1; 1"_qs);
}

TEST_F(ModificaFotoTest, EscOChiusuraDuranteUnaRipetizioneFermanoIlTimer) {
  const DatiFoto prima = Slot();
  const std::function<void(FormModifica_foto&)> uscite[] = {
      [](FormModifica_foto& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](FormModifica_foto& d) { Clic(d.PictEsci); },
  };
  for (const auto& esci : uscite) {
    Con<FormModifica_foto>([&](FormModifica_foto& d) {
      // The button is pressed and not released, so the exit itself has to stop the repeat.
      // Saturation is 1 after the press and 2 after the tick, and must stay at 2.
      Premi(d.Righe[2].piu, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
      d.TimerRipetizione->Fire();
      EXPECT_TRUE(d.TimerRipetizione->Running());
      esci(d);
      EXPECT_FALSE(d.TimerRipetizione->Running());
      d.TimerRipetizione->Fire();  // a tick already on its way changes nothing
      EXPECT_EQ(d.Valori.Saturazione, 2);
    });
    EXPECT_FALSE(forms().FormModifica_foto().Apri(tela.get()));
    ui::DeleteUnloadedForms();
    EXPECT_EQ(Slot(), prima);
  }
}

TEST_F(ModificaFotoTest, CaselleDiIngresso) {
  Con<FormModifica_foto>([&](FormModifica_foto& d) {
    Digita(d.Righe[0].casella, u"150"_qs);
    EXPECT_EQ(d.Righe[0].casella->Text(), u"100"_qs);
    EXPECT_EQ(d.Valori.Luminosita, 100);
    EXPECT_EQ(d.Righe[0].tacca->Left(), 174);
    Digita(d.Righe[2].casella, u"-250"_qs);
    EXPECT_EQ(d.Righe[2].casella->Text(), u"-100"_qs);
    EXPECT_EQ(d.Valori.Saturazione, -100);
    Digita(d.Righe[1].casella, u"12,5"_qs);
    // Tone rows hold whole numbers and a half goes to the even neighbour: 12,5 becomes 12 and 13.5
    // becomes 14. Comma and point are both read as the decimal separator.
    EXPECT_EQ(d.Valori.Contrasto, 12);
    Digita(d.Righe[1].casella, u"13.5"_qs);
    EXPECT_EQ(d.Valori.Contrasto, 14);
    Digita(d.Righe[4].casella, u"11.2"_qs);
    EXPECT_NEAR(d.Valori.Verde, 11.2, 1e-5);
    // Letters, blanks and "+" cannot be typed; an emptied tone box reads 0 on Enter.
    Digita(d.Righe[5].casella, u"a 1+b2"_qs);
    EXPECT_EQ(d.Righe[5].casella->Text(), u"12"_qs);
    Digita(d.Righe[0].casella, QString());
    EXPECT_EQ(d.Righe[0].casella->Text(), u"0"_qs);
    EXPECT_EQ(d.Valori.Luminosita, 0);
    Clic(d.PictOk);
  });
  ASSERT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  EXPECT_EQ(Slot().LumContrSatur, u" 0; 14;-100"_qs);
  EXPECT_EQ(Slot().VariazioneColori, u" 1; 1.112; 1.12"_qs);
}

// Each of the six boxes taken with a click, or after Ctrl+A, holds what is typed in place of the
// value it showed, and only a number ('-' first alone, one decimal comma): Enter applies that
// number. A text pasted that is no number is refused, the box as it was.
TEST_F(ModificaFotoTest, OgniCasellaTieneSoloIlNumeroDigitato) {
  // Keys that would break the number are dropped as they are typed: "12-1225" leaves 121225, which
  // Enter limits to 100; "-12,5-12" leaves -12,512, a tone of -13 or a colour of -12.512; the
  // second comma of "3,5,7" is lost, giving 4 or 3.57.
  struct Caso {
    const char* come;
    QString (*digita)(ui::TextBox*, const QString&);
    const char* tasti;
    const char* casella;
    double tono, colore;  // the value after Enter of a tone row, of a colour row
  } const casi[] = {
      {"clic", DigitatoDopoClic, "-12", "-12", -12, -12},
      {"Ctrl+A", DigitatoDopoCtrlA, "12-1225", "121225", 100, 100},
      {"Ctrl+A", DigitatoDopoCtrlA, "-12,5-12", "-12,512", -13, -12.512},
      {"clic", DigitatoDopoClic, "3,5,7", "3,57", 4, 3.57},
  };
  Con<FormModifica_foto>([&](FormModifica_foto& d) {
    for (int r = 0; r < NumeroRighe; ++r) {
      ui::TextBox* t = d.Righe[std::size_t(r)].casella;
      for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(r) + " " + c.come + " " + c.tasti);
        // Puts a known value in the box, so a case fails if the typed text is appended to the old
        // one instead of replacing it.
        t->SetText(QStringLiteral("20"));
        EXPECT_EQ(c.digita(t, QString::fromLatin1(c.tasti)), QString::fromLatin1(c.casella));
        QTest::keyClick(t, Qt::Key_Return);
        EXPECT_NEAR(ValoreDellaRiga(d.Valori, Riga(r)), RigaDiTono(Riga(r)) ? c.tono : c.colore,
                    1e-4);
      }
      const double valore = ValoreDellaRiga(d.Valori, Riga(r));
      QGuiApplication::clipboard()->setText(QStringLiteral("12-12,5-12"));
      t->selectAll();
      t->paste();
      // The expected text is 3,57 in the tone rows too: Enter rounds their value to 4 without
      // rewriting the box, whereas a value beyond the limits does have its text replaced.
      EXPECT_EQ(t->Text(), QStringLiteral("3,57"));
      QTest::keyClick(t, Qt::Key_Return);
      EXPECT_EQ(ValoreDellaRiga(d.Valori, Riga(r)), valore);
    }
    Clic(d.PictOk);
  });
  ASSERT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  EXPECT_EQ(Slot().LumContrSatur, u" 4; 4; 4"_qs);
}

// ---- a photo that cannot be read, the background mode ----------------------------------------

TEST_F(ModificaFotoTest, UnaFotoIllegibileLasciaLAnteprimaVuota) {
  // Points at a file that does not exist. Settings are stored as numbers and need no pixels, so
  // the grey flag must still be saved while the preview stays empty.
  fondazione().FotoInLavoro = Origine() + u"/manca.jpg"_qs;
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    EXPECT_TRUE(d.CopiaRidotta().isNull());
    Clic(d.Pict_grigio);
    Clic(d.PictOk);
  });
  EXPECT_TRUE(forms().FormModifica_foto().Apri(tela.get()));
  EXPECT_EQ(Slot().Grigio, Vero);
}

TEST_F(ModificaFotoTest, SfondoPersonaleNelFileTemporaneo) {
  const QString provv = Dati() + u"/Provv.JPG"_qs;
  ASSERT_TRUE(FotoSimile(900, 600).save(provv, "JPG", 95));
  // The file is read inside a lambda so that it is closed again before the dialog opens it.
  const QByteArray provvPrima = [&] {
    QFile f(provv);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  fondazione().FotoInLavoro = provv;
  fondazione().FotoLocaleInLavoro = provv;
  fondazione().ModificaSfondo = ModoSfondi;
  album().FormatoAlbum = u"quad"_qs;
  const DatiFoto prima = Slot();
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    EXPECT_EQ(d.CopiaRidotta().size(), QSize(900, 600));  // a square album: unreduced
    EXPECT_EQ(d.Valori, ValoriFoto{});                    // neutral, whatever the slot holds
    Clic(d.Pict_grigio);
    Clic(d.PictOk);
  });
  // The background mode has no placed photo to update, so no canvas is passed. The result goes to
  // a scratch file beside the source, and neither slot nor source may change.
  ASSERT_TRUE(forms().FormModifica_foto().Apri(nullptr));
  const QString temp = FileFotoTemp(provv);
  EXPECT_TRUE(temp.endsWith(u"/fotoTemp.JPG"_qs));
  const QImage scritta(temp);
  ASSERT_EQ(scritta.size(), QSize(900, 600));
  const QRgb p = scritta.pixel(450, 300);
  // The three channels are not exactly equal because JPEG compression is lossy; a few levels of
  // difference are accepted.
  EXPECT_NEAR(qRed(p), qGreen(p), 3);
  EXPECT_NEAR(qGreen(p), qBlue(p), 3);
  EXPECT_EQ(Slot(), prima);
  QFile f(provv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), provvPrima);
  f.close();

  // Cancelled: the scratch file is left as it was.
  QFile::remove(temp);
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    Clic(d.Pict_seppia);
    Clic(d.PictAnnulla);
  });
  EXPECT_FALSE(forms().FormModifica_foto().Apri(nullptr));
  EXPECT_FALSE(QFile::exists(temp));
}

TEST_F(ModificaFotoTest, SfondoNonSalvatoEAnnullato) {
  const QString provv = Dati() + u"/Provv.JPG"_qs;
  ASSERT_TRUE(FotoSimile(300, 200).save(provv, "JPG", 95));
  fondazione().FotoInLavoro = provv;
  fondazione().ModificaSfondo = ModoSfondi;
  // The scratch name is taken by a folder: the save cannot succeed.
  ASSERT_TRUE(QDir().mkpath(FileFotoTemp(provv)));
  Con<FormModifica_foto>([](FormModifica_foto& d) {
    Clic(d.Pict_grigio);
    Clic(d.PictOk);
  });
  // A failed save ends like a cancel: one message, a false result and DialogoAnnullato set, so the
  // caller does not go on to use a scratch file that was not written.
  EXPECT_FALSE(forms().FormModifica_foto().Apri(nullptr));
  ASSERT_EQ(messaggi.size(), 1);
  EXPECT_EQ(messaggi[0], u"ATTENZIONE: non è stato possibile salvare l'immagine modificata!"_qs);
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
}

}  // namespace
}  // namespace q4::prova
