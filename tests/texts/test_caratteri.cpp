// The fonts of the texts on this computer: the family itself when installed, else a stand-in
// (a metric twin for Arial, Times New Roman and Courier New); the notice that names the fonts
// drawn by a different face, once per run; the stored name never changes; the box of a text
// drawn by a stand-in holds each of its lines in that face.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "platform/imaging/TextObjects.h"
#include "project/FileDatiAlbum.h"
#include "tests/support/RigheDisegnate.h"
#include "tests/texts/AmbienteTesti.h"
#include "texts/ApplicaTesto.h"
#include "texts/Caratteri.h"
#include "texts/CreaTesto.h"
#include "texts/DialogoTesto.h"
#include "texts/StatoTesti.h"

using namespace q4;
using namespace q4::prova;

namespace {

class Caratteri : public AmbienteTesti {
 protected:
  void SetUp() override {
    AmbienteTesti::SetUp();
    // Runs after the base SetUp, which resets the shared states and installs the font resolver.
    AggiornaCaratteriInstallati();
  }
  // Asks Qt directly instead of the code under test. The whole name must match, apart from case:
  // "Arial Black" does not count as "Arial".
  static bool Installato(const QString& famiglia) {
    return QFontDatabase::families().contains(famiglia, Qt::CaseInsensitive);
  }
};

}  // namespace

TEST_F(Caratteri, OgniNomeHaLaSuaFaccia) {
  struct Caso {
    QString nome, famiglia;
    bool grassetto, corsivo, gemello;
  };
  // The style is read from the end of the name, in Italian or English, after a blank or a hyphen,
  // and even in the spelling "corsivio". Only the Liberation faces count as twins; the DejaVu ones
  // are merely similar.
  const Caso casi[] = {
      {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), false, false, true},
      {QStringLiteral("Arial Grassetto Corsivo"), QStringLiteral("Liberation Sans"), true, true,
       true},
      {QStringLiteral("Times New Roman Grassetto corsivio"), QStringLiteral("Liberation Serif"),
       true, true, true},
      {QStringLiteral("Courier New Corsivo"), QStringLiteral("Liberation Mono"), false, true, true},
      {QStringLiteral("Calibri Bold Italic"), QStringLiteral("DejaVu Sans"), true, true, false},
      {QStringLiteral("Georgia"), QStringLiteral("DejaVu Serif"), false, false, false},
      {QStringLiteral("IskoolaPota-Bold"), QStringLiteral("DejaVu Serif"), true, false, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome.toStdString());
    // Strips the style words to get the family: three words for "Times New Roman Grassetto
    // corsivio", one for "Calibri Bold Italic", which gives "Calibri".
    const QString base = c.nome.section(u' ', 0, c.nome.startsWith(u"Times") ? 2 : 0);
    if (Installato(c.nome) || Installato(base)) continue;  // the font itself draws here
    const FacciaFont f = ScegliFaccia(c.nome);
    EXPECT_EQ(f.famiglia, c.famiglia);
    EXPECT_EQ(f.grassetto, c.grassetto);
    EXPECT_EQ(f.corsivo, c.corsivo);
    EXPECT_TRUE(f.sostituito);
    EXPECT_EQ(f.gemello, c.gemello);
  }
  // An installed family draws itself.
  const FacciaFont dejavu = ScegliFaccia(QStringLiteral("DejaVu Sans"));
  // There is no guard here: DejaVu Sans has to be installed wherever the tests run.
  EXPECT_FALSE(dejavu.sostituito);
  EXPECT_EQ(dejavu.famiglia, QStringLiteral("DejaVu Sans"));
}

TEST_F(Caratteri, UnTestoInCalibriSiDisegnaColSostitutoEIlNomeResta) {
  if (Installato(QStringLiteral("Calibri"))) GTEST_SKIP() << "Calibri is installed here";
  const int i = Oggetto(tela, {{"KIND", "11"},
                               {"TEXT", "Ciao"},
                               {"FONTNAME", "Calibri"},
                               {"FONTHEIGHT", "30"},
                               {"FONTITALIC", "1"}});
  const QFont f = imaging::TextObjectFont(tela.ObjectAt(i));
  EXPECT_EQ(f.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(f.pixelSize(), 30);
  EXPECT_TRUE(f.italic());
  // Drawn, it leaves ink in its box.
  tela.SetObjectProperty(i, QStringLiteral("WIDTH"), QStringLiteral("120"));
  tela.SetObjectProperty(i, QStringLiteral("HEIGHT"), QStringLiteral("60"));
  QImage img(140, 80, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter p(&img);
    imaging::DrawTextObject(p, tela.ObjectAt(i));
  }
  int scuri = 0;
  // Each pixel darker than mid grey adds one; the white background adds nothing.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) scuri += qGray(img.pixel(x, y)) < 128;
  EXPECT_GT(scuri, 20);

  // The objects file and the project file still say "Calibri".
  ASSERT_TRUE(tela.SaveToFileIEV(FileOggettiPagina(3)));
  // A separate, empty canvas to work with, so `tela` is not handed over. The page must be saved
  // before this step, and the first text of a page lands in slot 1, not 0.
  imaging::ImageCanvas appoggio;
  costruisceTesti(appoggio);
  EXPECT_EQ(album().Pagine[3].Testi[1].Font, QStringLiteral("Calibri"));
  QFile oggetti(FileOggettiPagina(3));
  ASSERT_TRUE(oggetti.open(QIODevice::ReadOnly));
  EXPECT_TRUE(oggetti.readAll().contains("FONTNAME=Calibri"));
  EXPECT_TRUE(ScriviDatiAlbum(DatiFileAlbumCorrente()).contains("Calibri"));
}

TEST_F(Caratteri, LAvvisoNominaOgniFontUnaVoltaPerSessione) {
  if (Installato(QStringLiteral("Calibri")) || Installato(QStringLiteral("Georgia")))
    GTEST_SKIP() << "the fonts are installed here";
  // Four names, two to report: Arial is drawn by its metric twin, and "calibri" differs from the
  // first only in case.
  AvvisaCaratteriSostituiti({QStringLiteral("Calibri"), QStringLiteral("Arial"),
                             QStringLiteral("Georgia"), QStringLiteral("calibri")});
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga1,
            QStringLiteral("ATTENZIONE: questi caratteri non sono installati su questo computer e "
                           "vengono mostrati con un carattere simile:"));
  EXPECT_EQ(messaggi[0].riga2, QStringLiteral("Il fotolibro conserva i caratteri scelti."));
  // Arial has a twin; "calibri" was named already. The list ends with the second line, which
  // the window shows no other way beside a list.
  ASSERT_EQ(messaggi[0].elenco.size(), 4);
  EXPECT_EQ(messaggi[0].elenco[0], QStringLiteral("Calibri  (DejaVu Sans)"));
  EXPECT_EQ(messaggi[0].elenco[1], QStringLiteral("Georgia  (DejaVu Serif)"));
  EXPECT_EQ(messaggi[0].elenco[3], QStringLiteral("Il fotolibro conserva i caratteri scelti."));
  // Again in the same run: nothing new, no message.
  AvvisaCaratteriSostituiti({QStringLiteral("Calibri"), QStringLiteral("Times New Roman")});
  EXPECT_EQ(messaggi.size(), 1u);
  AvvisaCaratteriSostituiti({QStringLiteral("Calibri"), QStringLiteral("Verdana")});
  ASSERT_EQ(messaggi.size(), 2u);
  // One entry fewer than the first list: only Verdana is new, and Calibri is not named again.
  EXPECT_EQ(messaggi[1].elenco.size(), 3);
}

TEST_F(Caratteri, UnFontSceltoNelDialogoPortaLAvviso) {
  if (Installato(QStringLiteral("Calibri"))) GTEST_SKIP() << "Calibri is installed here";
  const int i = Oggetto(tela, {{"KIND", "11"}, {"TEXT", "Ciao"}, {"FONTNAME", "Arial"}});
  statoCanvas().TestoCorrente = static_cast<float>(i);
  DialogoTesto d(LegamePagina(tela));
  d.Apri();
  // The text is in Arial, so opening the dialog has nothing to report.
  EXPECT_TRUE(messaggi.empty());
  // The font is chosen by its position in the dialog's list, looked up by name so that the test
  // does not depend on the order of the list.
  d.SceltaFont(static_cast<int>(d.ElencoFont.indexOf(QStringLiteral("Calibri"))));
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(P(tela, i, "FONTNAME"), QStringLiteral("Calibri"));
  d.SceltaFont(static_cast<int>(d.ElencoFont.indexOf(QStringLiteral("Calibri"))));
  EXPECT_EQ(messaggi.size(), 1u);
  // The fonts of an opened album, each once.
  album().Pagine[4].Testi[1] = DatiTesto{};
  album().Pagine[4].Testi[1].Testo = QStringLiteral("x|11|0");
  album().Pagine[4].Testi[1].Font = QStringLiteral("Georgia");
  album().Pagine[5].Testi[2].Testo = QStringLiteral("y|11|0");
  album().Pagine[5].Testi[2].Font = QStringLiteral("georgia");
  // Two pages use the font in different case; it is listed once, spelled as on the earlier page.
  EXPECT_EQ(CaratteriDellAlbum(), QStringList{QStringLiteral("Georgia")});
}

TEST_F(Caratteri, IlBoxDiUnTestoColSostitutoTieneOgniRigaPerOgniVia) {
  // Each way a multi-line box is fitted, on the text `i` of the page canvas in `font`.
  const auto nuovoTesto = [&](const QString& testo, const QString& font) {
    // The box starts at 1 by 1, so a way that forgets to fit it cannot pass by luck.
    return Oggetto(tela, {{"KIND", "11"},
                          {"TEXT", testo},
                          {"FONTNAME", font},
                          {"FONTHEIGHT", "20"},
                          {"LEFT", "10"},
                          {"TOP", "10"},
                          {"WIDTH", "1"},
                          {"HEIGHT", "1"}});
  };
  // `adatta` returns the index of the text it fitted, so the same checks serve for each way.
  struct Via {
    const char* nome;
    std::function<int(const QString& testo, const QString& font)> adatta;
  };
  const Via vie[] = {
      {"the dialog, its font chosen, still open",
       [&](const QString& testo, const QString& font) {
         // Starts from another text in another font, so both changes go through the dialog.
         // Conferma is not called: the box must be right as soon as the font is chosen.
         const int i = nuovoTesto(QStringLiteral("x"), QStringLiteral("Arial"));
         statoCanvas().TestoCorrente = static_cast<float>(i);
         DialogoTesto d(LegamePagina(tela));
         d.Apri();
         d.TestoCambiato(testo);
         d.SceltaFont(static_cast<int>(d.ElencoFont.indexOf(font)));
         return i;
       }},
      {"the dialog, bold, confirmed",
       [&](const QString& testo, const QString& font) {
         const int i = nuovoTesto(testo, font);
         statoCanvas().TestoCorrente = static_cast<float>(i);
         DialogoTesto d(LegamePagina(tela));
         d.Apri();
         // The box must hold the lines in the bold face, while FONTNAME, checked below, keeps the
         // name without a style added.
         d.Grassetto();
         d.Conferma();
         return i;
       }},
      {"the slot of an older album",
       [&](const QString& testo, const QString& font) {
         DatiTesto& t = album().Pagine[5].Testi[1];
         t.Testo = testo + QStringLiteral("|11|0");
         t.Font = font;
         t.Dimensione = 20;
         CreaILtesto(tela, 5, 1);
         // The new text is the last object. If none was made on the emptied canvas this is -1,
         // which the check on the index below catches.
         return tela.ObjectsCount() - 1;
       }},
      {"the font given to the page's texts",
       [&](const QString& testo, const QString& font) {
         // The chosen text already has the font and only lends it; the index returned is that of
         // the other text, which receives it.
         const int scelto = nuovoTesto(QStringLiteral("x"), font);
         const int i = nuovoTesto(testo, QStringLiteral("Arial"));
         album().AmbitoTesto = QStringLiteral("pagina");
         testi().ApplicaCarattere = Vero;
         ApplicaParamTesto(tela, scelto);
         return i;
       }},
  };
  const QString casi[][2] = {
      {QStringLiteral("Buongiorno a tutti"), QStringLiteral("Aparajita")},
      {QStringLiteral("Ciao mare"), QStringLiteral("Aparajita Italic")},
      {QStringLiteral("Ciao mare\r\nBuongiorno a tutti"), QStringLiteral("Georgia")},
  };
  for (const Via& via : vie)
    for (const auto& [testo, font] : casi) {
      SCOPED_TRACE(std::string(via.nome) + " / " + font.toStdString());
      if (Installato(font.section(u' ', 0, 0))) continue;  // the font itself draws here
      tela.RemoveAllObjects();
      // Forgets the fonts already named, so each combination starts as in a fresh run.
      testi().CaratteriSegnalati.clear();
      const int i = via.adatta(testo, font);
      ASSERT_GE(i, 0);
      EXPECT_EQ(P(tela, i, "FONTNAME"), font);
      EXPECT_EQ(RigheDisegnate(tela.ObjectAt(i)), testo.count(u'\n') + 1)
          << "box " << P(tela, i, "WIDTH").toStdString();
    }
}
