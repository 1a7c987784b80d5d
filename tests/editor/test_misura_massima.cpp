// A photo never grows past what its page's files hold with the other photos: a size typed in the
// boxes is refused with the largest the photo may have, the held grow button stops there and says
// so, a layout's cell filled by a panorama is kept within it; the page is then written and the
// album saves and opens again whole.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/canvas/Misure.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/MisuraFoto.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class MisuraMassima : public ProvaFinestra {
 protected:
  // The album's pages built with their files and the page strip filled, record `record` shown.
  void Costruisci(FormAlbum_libero& f, int record) {
    StatoAlbum& a = album();
    for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
      a.PaginaCorrente = static_cast<std::int16_t>(p);
      CostruisceLaPagina(f.FinestraDiPagina());
    }
    f.PosizionaNavigatore();
    f.riempiNavigatore();
    Vai(f, record);
    a.AmbitoFoto = QStringLiteral("foto");
    modali.clear();
  }
  // The user types the album page into the go-to box and presses Enter.
  static void Vai(FormAlbum_libero& f, int record) {
    f.TextPagina->SetText(QString::number(record - 2));
    f.TextPagina_InvioUtente();
  }
  // A click on the page at canvas pixels.
  static void Clic(FormAlbum_libero& f, int x, int y) {
    const QPointF v = f.ImageEnX1->CanvasToView(QPointF(x, y));
    f.ImageEnX1->MouseMove(0, int(v.x()), int(v.y()));
    f.ImageEnX1->MouseDown(0, 0, int(v.x()), int(v.y()));
    f.ImageEnX1->MouseUp(0, 0, int(v.x()), int(v.y()));
  }
  static void Digita(ui::TextBox* casella, const QString& testo) {
    casella->setFocus();
    casella->SetText(QString());
    QTest::keyClicks(casella, testo);
    QTest::keyClick(casella, Qt::Key_Return);
  }
  // The messages shown since the last call, "line 1 | line 2" each.
  QStringList Messaggi() {
    QStringList m;
    for (const Modale& d : modali)
      if (d.finestra == u"FormMsg") m << d.riga1 + QStringLiteral(" | ") + d.riga2;
    modali.clear();
    return m;
  }
  // The page's files are written as the page shows: another page shown says nothing of them.
  void PaginaScritta(FormAlbum_libero& f, int record, int altra) {
    EXPECT_EQ(f.ImageEnX1->LayersFileFault(), QString());
    Vai(f, altra);
    const QStringList detti = Messaggi();
    EXPECT_TRUE(detti.isEmpty()) << detti.join(u'\n').toStdString();
    EXPECT_FALSE(PaginaNonScritta(record));
    Vai(f, record);
  }
  // Record 3 shown with a panorama reaching 27690 pixels left of the page and a landscape photo
  // 1700 pixels wide at (x, 100): the union of the boxes may be 30000 pixels wide.
  void PanoramaEFoto(FormAlbum_libero& f) {
    StatoAlbum& a = album();
    ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(2));
    ASSERT_NO_FATAL_FAILURE(PosaFoto(3, 1, 1, -27690, 20));
    DatiFoto& panorama = a.Pagine[3].Foto[1];
    panorama.RapportoDim = 40;
    panorama.Larghezza = 27700;
    panorama.Altezza = 27700 / 40.f;
    ASSERT_NO_FATAL_FAILURE(PosaFoto(3, 2, 2, x, 100, 1700));
    Costruisci(f, 3);
    ASSERT_EQ(f.ImageEnX1->LayersCount(), 3);
    ASSERT_EQ(f.ImageEnX1->LayersGetWidth(1), 27700);
    ASSERT_EQ(f.ImageEnX1->LayersGetWidth(2), 1700);
  }
  const int x = 500;
  QString Salvato(const QString& file) const {
    return Dati() + QStringLiteral("/progetti/") + album().NomeAlbum + u'/' + file;
  }
};

// 9999 mm typed as the width, or the height, of one photo of a page of 20, or a size past what the
// boxes count: refused, saying how large it may be, which is as large as the boxes would take; the
// photo as it was; a size within it taken. The page and the album are written, and the album
// opens with its 20 photos.
TEST_F(MisuraMassima, NoveMetriDigitatiSonoRifiutatiELAlbumSiSalvaIntero) {
  FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int) { return 1; });
  StatoAlbum& a = album();
  ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(20));
  const int colonna = int(fondazione().PaginaLarghezza) / 5,
            riga = int(fondazione().PaginaAltezza) / 4;
  const auto angolo = [&](int slot) {
    return QPoint(5 + (slot - 1) % 5 * colonna, 5 + (slot - 1) / 5 * riga);
  };
  for (int slot = 1; slot <= 20; ++slot)
    ASSERT_NO_FATAL_FAILURE(
        PosaFoto(3, slot, slot, angolo(slot).x(), angolo(slot).y(), float(colonna - 20)));
  Costruisci(f, 3);
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  ASSERT_EQ(tela.LayersCount(), 21);
  const double mm = fondazione().MmPerPixel;

  Clic(f, angolo(5).x() + 20, angolo(5).y() + 20);
  ASSERT_EQ(a.FotoCorrente, 5);
  const DatiFoto prima = a.Pagine[3].Foto[5];
  const int larghezza = tela.LayersGetWidth(5), altezza = tela.LayersGetHeight(5);
  const int massima =
      LarghezzaMassimaFoto(tela, 5, QPoint(prima.PosX, prima.PosY), FormaDellaFoto(prima));
  ASSERT_GT(massima, 10 * larghezza);
  ASSERT_LT(massima, imaging::kMaxSide);

  // 30000 mm is past what a box's pixels count, and so is the width 14000 mm of height give.
  for (const auto& [casella, testo] : {std::pair{f.Text_L, "9999"},
                                       {f.Text_A, "9999"},
                                       {f.Text_L, "14000"},
                                       {f.Text_A, "14000"},
                                       {f.Text_L, "30000"},
                                       {f.Text_A, "30000"}}) {
    SCOPED_TRACE(casella->objectName().toStdString() + " " + testo);
    Digita(casella, QString::fromLatin1(testo));
    const QStringList detti = Messaggi();
    ASSERT_EQ(detti.size(), 1) << detti.join(u'\n').toStdString();
    EXPECT_TRUE(detti[0].startsWith(
        QStringLiteral("ATTENZIONE: la foto non può essere così grande! | Con le altre foto di "
                       "questa pagina può essere larga al massimo ")))
        << detti[0].toStdString();
    // What it says is the most the boxes take: the width and the height given, and no more.
    const QRegularExpressionMatch n =
        QRegularExpression(QStringLiteral("larga al massimo (\\d+) mm e alta al massimo (\\d+) mm"))
            .match(detti[0]);
    ASSERT_TRUE(n.hasMatch()) << detti[0].toStdString();
    const int L = n.captured(1).toInt(), A = n.captured(2).toInt();
    const auto daLarghezza = [&](int v) { return *PixelDimensione(QString::number(v), mm); };
    const auto daAltezza = [&](int v) {
      return *LarghezzaDaAltezza(*PixelDimensione(QString::number(v), mm), prima.RapportoDim);
    };
    EXPECT_LE(daLarghezza(L), massima);
    EXPECT_GT(daLarghezza(L + 1), massima);
    EXPECT_LE(daAltezza(A), massima);
    EXPECT_GT(daAltezza(A + 1), massima);
    // The photo, its slot and its boxes as they were.
    EXPECT_EQ(a.Pagine[3].Foto[5], prima);
    EXPECT_EQ(tela.LayersGetWidth(5), larghezza);
    EXPECT_EQ(tela.LayersGetHeight(5), altezza);
    EXPECT_EQ(f.Text_L->Text(), TestoMillimetri(prima.Larghezza, mm));
    EXPECT_EQ(f.Text_A->Text(), TestoMillimetri(prima.Altezza, mm));
  }

  // A size the page holds is taken.
  Digita(f.Text_L, QStringLiteral("120"));
  EXPECT_TRUE(Messaggi().isEmpty());
  const int nuova = *PixelDimensione(QStringLiteral("120"), mm);
  EXPECT_EQ(tela.LayersGetWidth(5), nuova);
  ASSERT_NO_FATAL_FAILURE(PaginaScritta(f, 3, 4));

  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f)) << Messaggi().join(u'\n').toStdString();
  int posate = 0;
  for (int slot = 1; slot <= 20; ++slot)
    if (!a.Pagine[3].Foto[std::size_t(slot)].NomeFotoOrigine.isEmpty()) ++posate;
  EXPECT_EQ(posate, 20);
  EXPECT_EQ(a.Pagine[3].Foto[5].Larghezza, nuova);
  EXPECT_EQ(LivelliDelFile(Salvato(QStringLiteral("pagina 3.lyr"))).size(), 21);
  Vai(f, 3);
  EXPECT_EQ(f.ImageEnX1->LayersCount(), 21);
  EXPECT_EQ(f.ImageEnX1->LayersGetWidth(5), nuova);
}

// A panorama reaching far left of the page leaves another photo room to grow only up to where the
// boxes of the page may end: the held grow button stops there and the release says why; the page
// is written.
TEST_F(MisuraMassima, IlPulsanteCheIngrandisceSiFermaDoveLaPaginaNonTienePiu) {
  FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int) { return 1; });
  StatoAlbum& a = album();
  ASSERT_NO_FATAL_FAILURE(PanoramaEFoto(f));
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  const int massima = LarghezzaMassimaFoto(tela, 2, {x, 100}, FormaDellaFoto(a.Pagine[3].Foto[2]));
  ASSERT_GT(massima, 1700 + 20);
  ASSERT_LT(massima, imaging::kMaxSide - 27690 - x);
  ASSERT_LT(massima, 3 * fondazione().PaginaLarghezza) << "not the button's own bound";

  Clic(f, x + 50, 150);
  ASSERT_EQ(a.FotoCorrente, 2);
  QTest::mousePress(f.Pict_ingrandisce, Qt::LeftButton);
  for (int i = 0; i < 200; ++i) f.TimerRidimensiona->Fire();
  EXPECT_EQ(tela.LayersGetWidth(2), massima);
  QTest::mouseRelease(f.Pict_ingrandisce, Qt::LeftButton);
  const QStringList detti = Messaggi();
  ASSERT_EQ(detti.size(), 1) << detti.join(u'\n').toStdString();
  EXPECT_TRUE(detti[0].startsWith(
      QStringLiteral("ATTENZIONE: la foto non può crescere di più! | Con le altre foto di questa "
                     "pagina può essere larga al massimo ")))
      << detti[0].toStdString();
  EXPECT_EQ(a.Pagine[3].Foto[2].Larghezza, massima);
  EXPECT_EQ(tela.LayersGetWidth(2), massima);
  ASSERT_NO_FATAL_FAILURE(PaginaScritta(f, 3, 4));

  // Below the bound the button grows the photo as ever, and says nothing.
  Clic(f, x + 50, 150);
  ASSERT_EQ(a.FotoCorrente, 2);
  QTest::mousePress(f.Pict_riduce, Qt::LeftButton);
  for (int i = 0; i < 10; ++i) f.TimerRidimensiona->Fire();
  QTest::mouseRelease(f.Pict_riduce, Qt::LeftButton);
  QTest::mousePress(f.Pict_ingrandisce, Qt::LeftButton);
  f.TimerRidimensiona->Fire();
  QTest::mouseRelease(f.Pict_ingrandisce, Qt::LeftButton);
  EXPECT_EQ(tela.LayersGetWidth(2), massima - 11 + 2);
  EXPECT_TRUE(Messaggi().isEmpty());
}

// A place typed for the photo that takes it so far from the panorama that the page's files could
// not hold the two: refused, saying so; a place within them is taken.
TEST_F(MisuraMassima, UnaPosizioneDigitataTroppoLontanaDalleAltreFotoERifiutata) {
  FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int) { return 1; });
  StatoAlbum& a = album();
  ASSERT_NO_FATAL_FAILURE(PanoramaEFoto(f));
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  Clic(f, x + 50, 150);
  ASSERT_EQ(a.FotoCorrente, 2);
  const double mm = fondazione().MmPerPixel;
  // Still on the page, but its right edge 30000 pixels from the panorama's left one.
  const QString lontano = TestoMillimetri(650, mm);
  ASSERT_LT(*PixelPosizione(lontano, mm), fondazione().PaginaLarghezza);
  ASSERT_GT(*PixelPosizione(lontano, mm) + 1700 + 27690, imaging::kMaxSide);
  Digita(f.Text_X, lontano);
  const QStringList detti = Messaggi();
  ASSERT_EQ(detti.size(), 1) << detti.join(u'\n').toStdString();
  EXPECT_TRUE(detti[0].startsWith(
      QStringLiteral("ATTENZIONE: la foto non può stare così lontano dalle altre! | ")))
      << detti[0].toStdString();
  EXPECT_EQ(tela.LayersGetPosX(2), x);
  EXPECT_EQ(a.Pagine[3].Foto[2].PosX, x);
  EXPECT_EQ(f.Text_X->Text(), TestoMillimetri(x, mm));

  const QString vicino = TestoMillimetri(560, mm);
  Digita(f.Text_X, vicino);
  EXPECT_TRUE(Messaggi().isEmpty());
  EXPECT_EQ(tela.LayersGetPosX(2), *PixelPosizione(vicino, mm));
  ASSERT_NO_FATAL_FAILURE(PaginaScritta(f, 3, 4));
}

// A panorama put into a layout's cell takes the cell's height and the width its ratio gives,
// wider than a page's file holds: it is dressed at the largest width that fits, and the page is
// written.
TEST_F(MisuraMassima, UnLayoutTieneLaFotoNelFileDellaPagina) {
  FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int) { return 1; });
  StatoAlbum& a = album();
  ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(1));
  ASSERT_NO_FATAL_FAILURE(PosaFoto(3, 1, 1, 40, 40));
  DatiFoto& panorama = a.Pagine[3].Foto[1];
  panorama.RapportoDim = 80;
  panorama.Larghezza = 400;
  panorama.Altezza = 5;
  Costruisci(f, 3);
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout = QStringLiteral("classico\\");
  f.RiempiElencoLayout();
  ASSERT_GT(f.ImageEnMultiX4->ThumbCount(), 0);
  f.ImageEnMultiX4_ThumbClick(0);
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  ASSERT_EQ(tela.LayersCount(), 2);
  // The cell's height asks for more than 30000 pixels of width.
  ASSERT_GT(tela.LayersGetPosY(1), 0);
  EXPECT_GT(tela.LayersGetWidth(1), 25000);
  EXPECT_LE(tela.LayersGetWidth(1) + tela.LayersGetPosX(1), imaging::kMaxSide);
  EXPECT_EQ(a.Pagine[3].Foto[1].Larghezza, tela.LayersGetWidth(1));
  ASSERT_NO_FATAL_FAILURE(PaginaScritta(f, 3, 4));
}

}  // namespace
}  // namespace q4::prova
