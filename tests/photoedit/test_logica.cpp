// The logic of the photo dialogs without a window: the number reader, the stored forms of the
// values, the scale clicks and held steps, the entry boxes, the retouch note, the crop
// selection, the scratch name of the background mode and the viewer's positions and paging.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>

#include "album/RoutineFoto.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/ModificaFotoLogica.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/support/TempHome.h"

namespace q4 {
namespace {

// The reader takes the longest numeric beginning and ignores the rest: 12abc gives 12, 1.2.3 gives
// 1.2, and a trailing separator is dropped. Text without a digit gives no value, which is distinct
// from zero.
TEST(LeggiNumero, VirgolaEPuntoAllaPari) {
  struct Caso {
    const char* testo;
    std::optional<double> atteso;
  };
  const Caso casi[] = {
      {"11.2", 11.2}, {"11,2", 11.2}, {" 1.21", 1.21}, {"-20", -20}, {"12,5", 12.5},
      {"12abc", 12},  {"7,", 7},      {"1.2.3", 1.2},  {"", {}},     {"-", {}},
      {"abc", {}},    {" ", {}},      {"+3", 3},       {"150", 150}, {"-250", -250},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    const std::optional<double> v = LeggiNumero(QString::fromLatin1(c.testo));
    ASSERT_EQ(v.has_value(), c.atteso.has_value());
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.atteso);
    }
  }
}

// Each number is stored with a sign column, a space or a minus, and joined by a bare semicolon.
// Colours are stored as factors, 1 + value / 100, so the neutral colour is 1 while the other
// neutral values are 0.
TEST(FormeMemorizzate, ValoriNeutriESeppia) {
  DatiFoto slot;
  ScriviValoriNelloSlot(slot, ValoriFoto{});
  EXPECT_EQ(slot.Riflette, u" 0; 0"_qs);
  EXPECT_EQ(slot.VariazioneColori, u" 1; 1; 1"_qs);
  EXPECT_EQ(slot.LumContrSatur, u" 0; 0; 0"_qs);
  EXPECT_EQ(slot.Grigio, Falso);

  ValoriFoto v;
  v.Luminosita = 30;
  // ValoriSeppia also clears the brightness of 30 set just before, and its red 21 and green 11.2
  // are stored as 1.21 and 1.112.
  ValoriSeppia(v);
  v.RiflessoVert = 1;
  ScriviValoriNelloSlot(slot, v);
  EXPECT_EQ(slot.VariazioneColori, u" 1.21; 1.112; 1"_qs);
  EXPECT_EQ(slot.LumContrSatur, u" 0; 0; 0"_qs);
  EXPECT_EQ(slot.Riflette, u" 0; 1"_qs);
  EXPECT_EQ(slot.Grigio, Vero);

  v = ValoriFoto{};
  v.Luminosita = -20;
  v.Contrasto = 15;
  ScriviValoriNelloSlot(slot, v);
  EXPECT_EQ(slot.LumContrSatur, u"-20; 15; 0"_qs);
}

TEST(FormeMemorizzate, LetturaInversa) {
  DatiFoto slot;
  slot.Riflette = u" 1; 0"_qs;
  slot.VariazioneColori = u" 1.21; 1.112; 1"_qs;
  slot.LumContrSatur = u" 30;-12; 7"_qs;
  slot.Grigio = Vero;
  const ValoriFoto v = ValoriDaSlot(slot);
  EXPECT_EQ(v.Luminosita, 30);
  EXPECT_EQ(v.Contrasto, -12);
  EXPECT_EQ(v.Saturazione, 7);
  EXPECT_NEAR(v.Rosso, 21, 1e-4);
  EXPECT_NEAR(v.Verde, 11.2, 1e-4);
  EXPECT_NEAR(v.Blu, 0, 1e-4);
  EXPECT_TRUE(v.Grigio);
  EXPECT_EQ(v.RiflessoOrizz, 1);
  EXPECT_EQ(v.RiflessoVert, 0);
  // Written again, the same text: a value survives any number of openings.
  DatiFoto di_nuovo;
  ScriviValoriNelloSlot(di_nuovo, v);
  EXPECT_EQ(di_nuovo.VariazioneColori, slot.VariazioneColori);
  EXPECT_EQ(di_nuovo.Riflette, slot.Riflette);

  // A comma in a stored value reads as the decimal separator, never as 112.
  slot.VariazioneColori = u"1,112;1;1"_qs;
  EXPECT_NEAR(ValoriDaSlot(slot).Rosso, 11.2, 1e-4);
  // Empty fields and missing parts are neutral.
  EXPECT_EQ(ValoriDaSlot(DatiFoto{}), ValoriFoto{});
  slot = DatiFoto{};
  slot.LumContrSatur = u"40"_qs;
  // Only the first part is given: 3 is read as a reflection of 1, and the missing second part as
  // 0.
  slot.Riflette = u"3"_qs;
  const ValoriFoto w = ValoriDaSlot(slot);
  EXPECT_EQ(w.Luminosita, 40);
  EXPECT_EQ(w.Contrasto, 0);
  EXPECT_EQ(w.RiflessoOrizz, 1);
  EXPECT_EQ(w.RiflessoVert, 0);
}

TEST(FormeMemorizzate, LaFotoPiazzataLeggeIValoriComeIlDialogo) {
  // A value stored with a decimal comma draws the same as the dialog reads it.
  DatiFoto slot;
  // Red 100 * 1.5 gives 150 and blue 100 * 0.5 gives 50 in the pixel, while the dialog reads the
  // same factors as +50 and -50.
  slot.VariazioneColori = u"1,5;1;0,5"_qs;
  slot.LumContrSatur = u" 0; 0; 0"_qs;
  imaging::ImageCanvas tela;
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(qRgb(100, 100, 100));
  tela.SetCurrentImage(img);
  ApplicaModificheFoto(tela, slot);
  EXPECT_EQ(tela.CurrentImage().pixel(1, 1), qRgb(150, 100, 50));
  const ValoriFoto v = ValoriDaSlot(slot);
  EXPECT_FLOAT_EQ(v.Rosso, 50);
  EXPECT_FLOAT_EQ(v.Blu, -50);
}

// Left of column 87 the value is x - 90 and the mark x - 3; right of it they are x - 88 and x - 2.
// Column 87 itself gives 0 with the mark at 87. So 86 gives -4, 89 gives 1, and the values -3 to
// -1 cannot be clicked.
TEST(ClicSullaScala, TabellaDelleColonne) {
  struct Caso {
    int x;
    double valore;
    int tacca;
  };
  const Caso casi[] = {
      {0, -90, -3}, {2, -88, -1}, {84, -6, 81}, {85, -5, 82},   {86, -4, 83},   {87, 0, 87},
      {88, 0, 86},  {89, 1, 87},  {92, 4, 90},  {175, 87, 173}, {183, 95, 181},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.x);
    const ClicScala r = ClicSullaScala(c.x);
    EXPECT_EQ(r.valore, c.valore);
    EXPECT_EQ(r.tacca, c.tacca);
  }
  // No click comes near the bounds, and none passes them even on a wider scale.
  EXPECT_EQ(ClicSullaScala(400).valore, 100);
  EXPECT_EQ(ClicSullaScala(-50).valore, -100);
}

// A step that would pass -100 or 100 gives no value instead of the bound. EXPECT_FALSE tests for
// that absence, not for the number zero.
TEST(PassoRiga, LimitiEFrazioni) {
  EXPECT_EQ(PassoRiga(Riga::Luminosita, 0, +1), 1);
  EXPECT_EQ(PassoRiga(Riga::Luminosita, 99, +1), 100);
  EXPECT_FALSE(PassoRiga(Riga::Luminosita, 100, +1));
  EXPECT_FALSE(PassoRiga(Riga::Contrasto, -100, -1));
  EXPECT_EQ(PassoRiga(Riga::Contrasto, -100, +1), -99);
  EXPECT_DOUBLE_EQ(*PassoRiga(Riga::Rosso, 12.5, +1), 13.5);
  EXPECT_FALSE(PassoRiga(Riga::Blu, 100, +1));
  // The mark follows the value and stays on its scale.
  EXPECT_EQ(TaccaDelValore(Riga::Luminosita, 0), 88);
  EXPECT_EQ(TaccaDelValore(Riga::Luminosita, -88), 0);
  // -100 + 88 would be -12, so the mark stops at 0; at the other end 188 is held at 174.
  EXPECT_EQ(TaccaDelValore(Riga::Luminosita, -100), 0);
  EXPECT_EQ(TaccaDelValore(Riga::Luminosita, 100), 174);
  EXPECT_EQ(TaccaDelValore(Riga::Rosso, 95), 182);
  EXPECT_EQ(TaccaCentrata(Riga::Contrasto), 87);
  EXPECT_EQ(TaccaCentrata(Riga::Verde), 91);
}

// Contrast is rounded to a whole number with halves going to the even one, so 12,5 gives 12 and
// 13,5 gives 14, while the typed text stays as it is; a colour keeps its fraction. Out of range,
// the text is rewritten to the bound as well. An empty box counts as 0 only with invio set, and
// not in every row: Saturazione takes 0, Blu takes nothing.
TEST(ApplicaCasella, TabellaDelleCaselle) {
  struct Caso {
    Riga riga;
    const char* testo;
    bool invio;
    const char* testoDopo;
    std::optional<double> valore;
  };
  const Caso casi[] = {
      {Riga::Luminosita, "150", true, "100", 100},
      {Riga::Luminosita, "-250", true, "-100", -100},
      {Riga::Contrasto, "12,5", true, "12,5", 12},
      {Riga::Contrasto, "13,5", true, "13,5", 14},
      {Riga::Rosso, "12,5", true, "12,5", 12.5},
      {Riga::Verde, "11.2", true, "11.2", 11.2},
      {Riga::Verde, "11,2", false, "11,2", 11.2},
      {Riga::Saturazione, "", true, "0", 0},
      {Riga::Saturazione, "", false, "", std::nullopt},
      {Riga::Blu, "", true, "", std::nullopt},
      {Riga::Luminosita, "-", true, "-", std::nullopt},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    const EsitoCasella e = ApplicaCasella(c.riga, QString::fromLatin1(c.testo), c.invio);
    EXPECT_EQ(e.testo, QString::fromLatin1(c.testoDopo));
    ASSERT_EQ(e.valore.has_value(), c.valore.has_value());
    if (e.valore) {
      EXPECT_NEAR(*e.valore, *c.valore, 1e-5);
    }
  }
  // Backspace and codes from the run 44 to 57, which holds the comma, minus, point, slash and
  // digits; 43 and 58 in the next list lie just outside it.
  for (int k : {8, 44, 45, 46, 47, 48, 57}) EXPECT_TRUE(CarattereAmmesso(k)) << k;
  for (int k : {32, 43, 65, 97, 13, 58, 0}) EXPECT_FALSE(CarattereAmmesso(k)) << k;
}

// A note is a type and a ratio separated by a bar. NotaDopo replaces the type, keeps the ratio
// without its spaces, and adds the bar when it was missing.
TEST(NotaRitocco, TipoERapporto) {
  EXPECT_EQ(NotaDopo(u""_qs, ParolaRitaglio), u"ritaglio|"_qs);
  EXPECT_EQ(NotaDopo(u"ritaglio"_qs, ParolaRitaglio), u"ritaglio|"_qs);
  EXPECT_EQ(NotaDopo(u"occhi rossi|1,25"_qs, ParolaRitaglio), u"ritaglio|1,25"_qs);
  EXPECT_EQ(NotaDopo(u"ritaglio| 1,25 "_qs, ParolaOcchiRossi), u"occhi rossi|1,25"_qs);
  EXPECT_EQ(NotaDopo(u"|0,8"_qs, ParolaOcchiRossi), u"occhi rossi|0,8"_qs);
  EXPECT_EQ(TipoNota(u" ritaglio |1"_qs), u"ritaglio"_qs);
  EXPECT_EQ(TipoNota(u"|1"_qs), QString());
}

// The margin is 50 pixels, or a quarter of the side where that is smaller: 80 / 4 = 20 and 150 / 4
// = 37. The second QPoint is inclusive, so the right edge is 1600 - 50 - 1 = 1549.
TEST(SelezioneRitaglio, IniziaDentroLaFoto) {
  EXPECT_EQ(SelezioneIniziale(QSize(1600, 1200)), QRect(QPoint(50, 50), QPoint(1549, 1149)));
  EXPECT_EQ(MisureInMillimetri(SelezioneIniziale(QSize(1600, 1200))), QSize(127, 93));
  EXPECT_EQ(SelezioneIniziale(QSize(80, 60)), QRect(QPoint(20, 15), QPoint(59, 44)));
  EXPECT_EQ(SelezioneIniziale(QSize(1000, 150)), QRect(QPoint(50, 37), QPoint(949, 112)));
  for (const QSize s : {QSize(1, 1), QSize(3, 2), QSize(80, 60), QSize(199, 4000)}) {
    const QRect r = SelezioneIniziale(s);
    EXPECT_TRUE(QRect(QPoint(0, 0), s).contains(r) || r.isEmpty())
        << s.width() << "x" << s.height();
  }
  // Typed millimetres: the corner stays, the size is rounded and kept inside the picture.
  const QSize foto(1600, 1200);
  // One millimetre is 300 / 25.4 = 11.81 pixels, so 12.5 mm is 147.6, rounded to 148.
  EXPECT_EQ(SelezioneDigitata(QRect(50, 50, 10, 10), 12.5, 10, foto), QRect(50, 50, 148, 118));
  EXPECT_EQ(SelezioneDigitata(QRect(50, 50, 10, 10), 12, 10, foto), QRect(50, 50, 142, 118));
  EXPECT_EQ(SelezioneDigitata(QRect(1500, 1100, 10, 10), 500, 500, foto),
            QRect(1500, 1100, 100, 100));
  // The corner itself is pulled to 1599, 0, which leaves a width of one pixel.
  EXPECT_EQ(SelezioneDigitata(QRect(5000, -3, 10, 10), 5, 5, foto), QRect(1599, 0, 1, 59));
  EXPECT_TRUE(SelezioneDigitata(QRect(50, 50, 10, 10), 0, -4, foto).isEmpty());
}

TEST(DimensioneRidotta, PerRapportoEFormato) {
  // 752 / 1.5 = 501.3 gives the height; a portrait ratio is fixed by its height instead, 652 *
  // 0.75 = 489 wide.
  EXPECT_EQ(DimensioneRidotta(QSize(4606, 3071), false, 1.5f, {}), QSize(752, 501));
  EXPECT_EQ(DimensioneRidotta(QSize(3000, 4000), false, 0.75f, {}), QSize(489, 652));
  // Between 1 and 752 / 652: 752 wide, higher than the preview.
  EXPECT_EQ(DimensioneRidotta(QSize(1100, 1000), false, 1.1f, {}), QSize(752, 684));
  EXPECT_EQ(DimensioneRidotta(QSize(300, 200), false, 1.5f, {}), QSize(752, 501));
  // With the flag set the picture's own ratio counts: 2000 / 1000 at 652 high is 1304 wide. The
  // ratio passed here is 0 and cannot give that result.
  EXPECT_EQ(DimensioneRidotta(QSize(2000, 1000), true, 0, u"vert"_qs), QSize(1304, 652));
  EXPECT_EQ(DimensioneRidotta(QSize(2000, 1000), true, 0, u"quad"_qs), QSize(2000, 1000));
}

class ConCartelle : public prova::ConTempHome {
 protected:
  // Only path strings are set here; a test that writes a copy has to make CopiaFoto itself.
  void SetUp() override {
    ConTempHome::SetUp();
    resetFondazione();
    fondazione().PercorsoDati = casa->percorso(u"Documents/QUARNELO4");
    fondazione().PercorsoLavoro = fondazione().PercorsoDati + u"/progetti/Temp"_qs;
    fondazione().PercorsoFotoOrigine = fondazione().PercorsoLavoro + u"/FotoOrigine"_qs;
  }
  void TearDown() override {
    resetFondazione();
    ConTempHome::TearDown();
  }
};

TEST_F(ConCartelle, LaCopiaStaInCopiaFotoColNomeDellOrigine) {
  DatiFoto slot;
  slot.NomeFotoOrigine = u"\\foto__copia_2.jpg"_qs;
  const QString lavoro = fondazione().PercorsoLavoro;
  EXPECT_EQ(CopiaElaborataDelloSlot(slot), lavoro + u"/CopiaFoto/foto__copia_2.jpg"_qs);
  EXPECT_EQ(FotoOrigineDelloSlot(slot), lavoro + u"/FotoOrigine/foto__copia_2.jpg"_qs);
  EXPECT_EQ(ImmagineDiPartenza(slot), FotoOrigineDelloSlot(slot));
  // The type before the bar is empty, so the ratio alone does not select the edited copy.
  slot.ParamRitaglio = u"|1,3"_qs;
  EXPECT_EQ(ImmagineDiPartenza(slot), FotoOrigineDelloSlot(slot));
  slot.ParamRitaglio = u"occhi rossi|1,3"_qs;
  EXPECT_EQ(ImmagineDiPartenza(slot), CopiaElaborataDelloSlot(slot));
  // A stored name that is not one file name never leads a write anywhere.
  for (const char* nome : {"\\..\\FotoOrigine\\a.jpg", "\\sub/a.jpg", "", "\\..", "\\/etc/x.jpg"}) {
    slot.NomeFotoOrigine = QString::fromLatin1(nome);
    EXPECT_TRUE(CopiaElaborataDelloSlot(slot).isEmpty()) << nome;
    // Declared inside the loop, so a message from an earlier name cannot satisfy the check below.
    QString errore;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_FALSE(ScriviCopiaElaborata(slot, img, errore)) << nome;
    EXPECT_FALSE(errore.isEmpty());
  }
}

TEST_F(ConCartelle, ScritturaDellaCopia) {
  DatiFoto slot;
  slot.NomeFotoOrigine = u"\\a.jpg"_qs;
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(qRgb(10, 200, 30));
  QString errore;
  // No "CopiaFoto" folder: refused, nothing made.
  EXPECT_FALSE(ScriviCopiaElaborata(slot, img, errore));
  ASSERT_TRUE(QDir().mkpath(fondazione().PercorsoLavoro + u"/CopiaFoto"_qs));
  EXPECT_FALSE(ScriviCopiaElaborata(slot, QImage(), errore));
  EXPECT_FALSE(QFile::exists(CopiaElaborataDelloSlot(slot)));
  ASSERT_TRUE(ScriviCopiaElaborata(slot, img, errore)) << errore.toStdString();
  const QImage letta(CopiaElaborataDelloSlot(slot));
  EXPECT_EQ(letta.size(), QSize(40, 30));
  EXPECT_NEAR(qGreen(letta.pixel(20, 15)), 200, 3);
  // 300 dots per inch over 0.0254 m per inch is 11811 dots per metre.
  EXPECT_EQ(letta.dotsPerMeterX(), qRound(300 / 0.0254));
}

// Only the extension comes from the given path, with its case kept; the folder is PercorsoDati
// whatever the source. The dot in /x.y/ must not be taken for the start of the extension.
TEST_F(ConCartelle, FileFotoTempTieneLEstensioneIntera) {
  const QString dati = fondazione().PercorsoDati;
  EXPECT_EQ(FileFotoTemp(dati + u"/Provv.JPG"_qs), dati + u"/fotoTemp.JPG"_qs);
  EXPECT_EQ(FileFotoTemp(u"/x/y/foto.jpeg"_qs), dati + u"/fotoTemp.jpeg"_qs);
  EXPECT_EQ(FileFotoTemp(u"/x.y/foto.png"_qs), dati + u"/fotoTemp.png"_qs);
}

// The position counts the filled slots before the given one, so slots 1, 2 and 5 give 0, 1 and 2.
TEST(Visore, PosizioneNellaStrisciaEPagine) {
  DatiPagina p;
  for (int s : {1, 2, 5}) p.Foto[size_t(s)].NomeFotoLocale = u"\\f"_qs + QString::number(s);
  EXPECT_EQ(PosizioneNellaStriscia(p, 1), 0);
  EXPECT_EQ(PosizioneNellaStriscia(p, 2), 1);
  EXPECT_EQ(PosizioneNellaStriscia(p, 5), 2);
  EXPECT_EQ(PosizioneNellaStriscia(p, 3), 0);  // an empty slot: the first photo
  EXPECT_EQ(PosizioneNellaStriscia(p, 0), 0);
  EXPECT_EQ(PosizioneNellaStriscia(p, 21), 0);

  // Reused by every call below, so both functions must write it in each case, also when the page
  // does not change.
  bool r = false;
  EXPECT_EQ(PaginaSuccessiva(5, 24, r), 6);
  EXPECT_TRUE(r);
  EXPECT_EQ(PaginaSuccessiva(22, 24, r), 22);  // the last album page
  EXPECT_FALSE(r);
  EXPECT_EQ(PaginaSuccessiva(1, 24, r), 2);  // from the cover on
  EXPECT_TRUE(r);
  EXPECT_EQ(PaginaPrecedente(4, r), 3);
  EXPECT_TRUE(r);
  EXPECT_EQ(PaginaPrecedente(3, r), 3);  // the first album page
  EXPECT_FALSE(r);
  EXPECT_EQ(PaginaPrecedente(1, r), 1);
  EXPECT_FALSE(r);
}

}  // namespace
}  // namespace q4
