// The single-page rebuilds from the record: the migration of an album of an older version, with
// its texts re-created from the text slots once the notice is confirmed, and the rebuild after a
// layout, with its progress panel.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "album/FilePagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/PagineNascoste.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/Apertura.h"
#include "project/StatoProgetto.h"
#include "tests/album/AmbientePagine.h"

using namespace q4;
using q4::prova::AmbientePagine;

namespace {

// A page is rebuilt from its record without being edited, and the tests then read the files this
// leaves behind. The fixture fills record 3 with one photo and two text slots, with a free slot
// between them. CostruisceLaPaginaNascosta101 turns the slots into text objects only when the
// album's confirmation flag is set, while CostruisceLaPaginaNascosta reports progress through the
// window's label and panel. Both put the flag RicostruisciDaRecord back to Falso when it was set
// before the call.
class PagineNascoste : public AmbientePagine {
 protected:
  void SetUp() override {
    AmbientePagine::SetUp();
    CaricaTabellaFont();
    DivideTabellaFont();
    MettiFoto(3, 1, QColor(200, 30, 30), 40, 50);
    DatiTesto& t1 = album().Pagine[3].Testi[1];
    // Slots as an album of that version stores them: text, kind and angle; the place in
    // fifteenths of a pixel.
    t1.Testo = QStringLiteral("Natale in montagna|11|0");
    // The spaces and the lower case are deliberate: the font must still be recognised, and its
    // name is carried over exactly as stored.
    t1.Font = QStringLiteral(" arial ");
    t1.Dimensione = 24.7f;
    t1.PosX = 525;
    t1.PosY = 2210;
    t1.Colore = 255 + 256 * 128;
    t1.Grassetto = Vero;
    t1.Allineamento = 0;
    // Slot 2 stays free, so the text of slot 3 becomes the second object, index 1.
    DatiTesto& t3 = album().Pagine[3].Testi[3];
    // The text contains the separator itself. Only the last two parts are kind and angle, so this
    // reads as text "Nonna|Luisa", kind 6 and angle -10.
    t3.Testo = QStringLiteral("Nonna|Luisa|6|-10");
    t3.Font = QStringLiteral("Carattere Perduto");
  }

  // Each call loads the objects file of page p into a new canvas owned by the caller, who judges
  // the result by the number of objects.
  static std::unique_ptr<imaging::ImageCanvas> Oggetti(int p) {
    auto c = std::make_unique<imaging::ImageCanvas>();
    c->LoadFromFileIEV(FileOggettiPagina(p));
    return c;
  }
};

TEST_F(PagineNascoste, OlderAlbumGetsItsTextsBackFromTheSlotsOnceConfirmed) {
  progetto().VecchioAlbumConfermato = Vero;
  statoPagine().RicostruisciDaRecord = Vero;
  CostruisceLaPaginaNascosta101(finestra, TestiVecchioAlbum);
  EXPECT_EQ(statoPagine().RicostruisciDaRecord, Falso);
  imaging::ImageCanvas letto;
  ASSERT_TRUE(letto.LayersLoadFromFile(FileLivelliPagina(3)));
  // The background and the one photo.
  EXPECT_EQ(letto.LayersCount(), 2);
  EXPECT_TRUE(QFile::exists(MiniaturaPagina(3)));

  const auto testi = Oggetti(3);
  ASSERT_EQ(testi->ObjectsCount(), 2);
  const auto p = [&](int i, const char* k) {
    return testi->GetObjectProperty(i, QString::fromLatin1(k));
  };
  EXPECT_EQ(p(0, "TEXT"), QStringLiteral("Natale in montagna"));
  EXPECT_EQ(p(0, "KIND"), QStringLiteral("11"));
  // 525 / 15 is 35; the top, 2210 / 15, is 147.33 and is cut to 147.
  EXPECT_EQ(p(0, "LEFT"), QStringLiteral("35"));
  EXPECT_EQ(p(0, "TOP"), QStringLiteral("147"));
  // The size 24.7 is cut, not rounded.
  EXPECT_EQ(p(0, "FONTHEIGHT"), QStringLiteral("24"));
  EXPECT_EQ(p(0, "FONTNAME"), QStringLiteral(" arial "));
  EXPECT_EQ(p(0, "FONTBOLD"), QStringLiteral("1"));
  EXPECT_EQ(p(0, "TEXTALIGN"), QStringLiteral("0"));
  EXPECT_EQ(p(1, "TEXT"), QStringLiteral("Nonna|Luisa"));
  // A font that cannot be found is replaced by Arial, and the message list checked below names the
  // lost one.
  EXPECT_EQ(p(1, "FONTNAME"), QStringLiteral("Arial"));
  ASSERT_EQ(fondazione().MsgElenco.size(), 2);
  // The message counts in album pages, and record 3 is page 1. The recognised font " arial "
  // causes no entry.
  EXPECT_EQ(fondazione().MsgElenco[1], QStringLiteral("pag. 1 'Carattere Perduto'"));
  // Text objects count from 0, so this is the last one created.
  EXPECT_EQ(statoCanvas().TestoCorrente, 1);
}

// Nothing is set before the call, so the texts stay in their slots and the missing font is not
// reported either.
TEST_F(PagineNascoste, WithoutTheConfirmationThePagesHaveNoTexts) {
  CostruisceLaPaginaNascosta101(finestra, TestiVecchioAlbum);
  EXPECT_EQ(Oggetti(3)->ObjectsCount(), 0);
  EXPECT_TRUE(fondazione().MsgElenco.isEmpty());
  // The covers and their inner sides are not album pages, so the rebuild must leave them without a
  // layers file.
  for (int r : {1, 2, 9, 10}) {
    album().PaginaCorrente = static_cast<std::int16_t>(r);
    CostruisceLaPaginaNascosta101(finestra, TestiVecchioAlbum);
    EXPECT_FALSE(QFile::exists(FileLivelliPagina(r))) << r;
  }
}

TEST_F(PagineNascoste, LayoutRebuildShowsItsProgressAndGivesTheCaptionBack) {
  ui::Label pagine(nullptr), caricamenti(nullptr);
  ui::PictureBox pannello(nullptr);
  // The label shows something else before the rebuild, and this caption has to be back on it
  // afterwards.
  pagine.SetCaption(QStringLiteral("righe 12"));
  finestra.LabPagine = &pagine;
  finestra.LabCaricamentiInCorso = &caricamenti;
  finestra.Picture5 = &pannello;
  // A second photo at 300 makes the layers tell apart: three in all, the last of them at that
  // position.
  MettiFoto(3, 2, QColor(30, 30, 200), 300, 60);
  statoPagine().RicostruisciDaRecord = Vero;
  CostruisceLaPaginaNascosta(finestra);
  EXPECT_EQ(pagine.Caption(), QStringLiteral("righe 12"));
  EXPECT_EQ(caricamenti.Caption(), QStringLiteral("costruzione layout in corso...."));
  // The progress text stays on its label; it is the panel that disappears.
  EXPECT_TRUE(pannello.isHidden());
  EXPECT_EQ(statoPagine().RicostruisciDaRecord, Falso);
  EXPECT_EQ(album().FotoCorrente, 2);
  imaging::ImageCanvas letto;
  ASSERT_TRUE(letto.LayersLoadFromFile(FileLivelliPagina(3)));
  EXPECT_EQ(letto.LayersCount(), 3);
  EXPECT_EQ(letto.LayersGetPosX(2), 300);
  EXPECT_TRUE(QFile::exists(MiniaturaPagina(3)));
}

}  // namespace
