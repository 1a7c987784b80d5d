// The copies of the photo intake as they land on disk: sizes, orientation, names, date order,
// damaged and hostile files, and the same bytes on one thread or many.
#include <sys/stat.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <algorithm>
#include <cstdlib>

#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "intake/AmmissioneFoto.h"
#include "intake/ControlliFoto.h"
#include "intake/CopiaFoto.h"
#include "intake/DateFoto.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/Resampler.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/threads/Threads.h"
#include "tests/intake/Intake.h"

namespace q4::prova {
namespace {

using Copie = ConIntake;

// ---- sizes -------------------------------------------------------------------------------------

struct CasoDimensione {
  QSize origine, copia;
};

// Only the long side decides. Above 4606 it is brought down to 4606, below 1600 up to 1600, and in
// between, both limits included, the size stays. The short side follows in proportion and is
// rounded: 6000x4000 gives 4000 * 4606 / 6000 = 3070.67, so 3071, and 1200x800 gives 1066.67, so
// 1067.
TEST_F(Copie, TheLongSideIsBroughtInto1600To4606) {
  const CasoDimensione casi[] = {
      {{6000, 4000}, {4606, 3071}}, {{1200, 800}, {1600, 1067}},  {{3000, 2000}, {3000, 2000}},
      {{3000, 6000}, {2303, 4606}}, {{2000, 3000}, {2000, 3000}}, {{5000, 5000}, {4606, 4606}},
      {{1600, 900}, {1600, 900}},   {{4606, 3000}, {4606, 3000}}, {{900, 1600}, {900, 1600}},
      {{3000, 4606}, {3000, 4606}}, {{800, 800}, {1600, 1600}},   {{100, 1000}, {160, 1600}},
  };
  for (const CasoDimensione& c : casi)
    EXPECT_EQ(DimensioneCopia(c.origine), c.copia)
        << c.origine.width() << "x" << c.origine.height();
}

// Sizes are worked out on the stored picture and the turn comes on top: 1200x800 with orientation
// 6 becomes 1600x1067, then 1067x1600. The very flat 5000x100 shows the short side going below any
// minimum, 100 * 4606 / 5000 = 92.12, so 92.
TEST_F(Copie, ACopyIsResizedUprightAt300DpiWithoutExif) {
  struct Caso {
    QSize origine;
    int orientamento;
    QSize attesa;
  } casi[] = {
      {{1200, 800}, 1, {1600, 1067}},
      {{5000, 100}, 1, {4606, 92}},
      {{1200, 800}, 6, {1067, 1600}},
  };
  for (const Caso& c : casi) {
    const QString src = cartella(QStringLiteral("a")) + u"/p.jpg"_qs;
    ASSERT_TRUE(ScriviFoto(src, c.origine.width(), c.origine.height(), c.orientamento,
                           QStringLiteral("2011:01:02 03:04:05")));
    const QString dst = fotoOrigine() + u"/p.jpg"_qs;
    QString errore;
    ASSERT_TRUE(CopiaUnaFoto(src, dst, errore)) << errore.toStdString();
    QImageReader r(dst);
    EXPECT_EQ(r.format(), "jpeg");
    EXPECT_EQ(r.size(), c.attesa);
    const QImage img = r.read();
    // Qt holds the resolution as whole dots per metre, 11811 for 300 dpi, which converts back to
    // 299.9994; hence the rounding before the comparison.
    EXPECT_EQ(std::lround(img.dotsPerMeterX() * 0.0254), 300);
    imaging::ImageParams p;
    ASSERT_TRUE(imaging::ProbeImageFile(dst, p, errore));
    // A file without EXIF probes as orientation 1, so a viewer that honours the tag won't turn the
    // already upright copy a second time.
    EXPECT_EQ(p.exifOrientation, 1);
    EXPECT_TRUE(p.exifDateTimeOriginal.isEmpty()) << "the copy carries no EXIF";
    EXPECT_FALSE(Leggi(dst).contains("Exif"));
  }
}

// The compressed picture of a JPEG: its bytes from the first start of scan to the first end
// marker after it.
QByteArray Scansioni(const QByteArray& jpeg) {
  // Inside compressed data a 0xFF byte is followed by a zero or a restart marker, so the first FF
  // D9 after the scan begins is the real end marker. The slice keeps both markers. Without either
  // of them the result is empty, so two files lacking a scan would compare equal; callers have to
  // rule that out.
  const qsizetype sos = jpeg.indexOf("\xFF\xDA");
  const qsizetype fine = sos < 0 ? -1 : jpeg.indexOf("\xFF\xD9", sos);
  return fine < 0 ? QByteArray() : jpeg.mid(sos, fine + 2 - sos);
}

// Covers the shortcut for a JPEG that needs no change: 2000x1500 lies within 1600 to 4606 and has
// orientation 1, so the compressed picture is carried over and only what surrounds it changes. The
// second half takes away one condition at a time, size, orientation, then format, and expects a
// new encoding each time.
TEST_F(Copie, APhotoNeitherResizedNorTurnedIsCopiedAsItsOwnBytes) {
  const QString c = cartella(QStringLiteral("proprie"));
  // A phone-sized photo, upright, with its shooting date and a second picture after its end.
  const QString telefono = c + u"/telefono.jpg"_qs;
  ASSERT_TRUE(ScriviFoto(telefono, Trama(2000, 1500), 1, u"2021:08:09 10:11:12"_qs));
  const QByteArray originale = Leggi(telefono);
  // The bytes added after the end marker form a second start and end marker with text between.
  // Since they finish with FF D9 too, the endsWith check below would pass even if they were kept;
  // the search for the text is what shows they were dropped.
  ASSERT_TRUE(Scrivi(telefono, originale + QByteArray("\xFF\xD8 seconda foto \xFF\xD9")));
  const QString copia = fotoOrigine() + u"/telefono.jpg"_qs;
  QString errore;
  QImage miniatura;
  ASSERT_TRUE(CopiaUnaFoto(telefono, copia, errore, QSize(240, 240), &miniatura))
      << errore.toStdString();
  const QByteArray scritta = Leggi(copia);
  // Guards the comparison that follows, which would also hold between two empty results.
  ASSERT_FALSE(Scansioni(originale).isEmpty());
  EXPECT_EQ(Scansioni(scritta), Scansioni(originale)) << "the compressed picture as it was";
  EXPECT_TRUE(scritta.endsWith("\xFF\xD9"));
  EXPECT_FALSE(scritta.contains("seconda foto"));
  // The copy loses the EXIF block and the trailing picture and may gain only a small header, so 64
  // bytes over the original is ample room.
  EXPECT_LT(scritta.size(), originale.size() + 64);
  // What a copy promises: 300 dpi, no EXIF, so its date key is the file's as for any copy.
  QImageReader r(copia);
  EXPECT_EQ(r.format(), "jpeg");
  EXPECT_EQ(r.size(), QSize(2000, 1500));
  const QImage letta = r.read();
  EXPECT_EQ(std::lround(letta.dotsPerMeterX() * 0.0254), 300);
  EXPECT_FALSE(scritta.contains("Exif"));
  imaging::ImageParams p;
  ASSERT_TRUE(imaging::ProbeImageFile(copia, p, errore));
  EXPECT_TRUE(p.exifDateTimeOriginal.isEmpty());
  EXPECT_FALSE(ChiaveDataFoto(copia).startsWith(u"2021:08:09"_qs));
  imaging::LoadedImage a, b;
  // Decodes both files in full: equal compressed bytes alone would not show that the tables needed
  // to decode them came across unchanged as well.
  ASSERT_TRUE(imaging::ReadImageFile(telefono, a, errore));
  ASSERT_TRUE(imaging::ReadImageFile(copia, b, errore));
  EXPECT_TRUE(a.image == b.image) << "the very pixels";
  // 2000x1500 fitted into 240x240 keeps its 4:3 shape: 240 wide, 1500 * 240 / 2000 = 180 high. The
  // shortcut still has to deliver the thumbnail although the copy itself needs no resizing.
  EXPECT_EQ(miniatura.size(), QSize(240, 180)) << "the thumbnail for the strips, as ever";

  // Resized, turned or not a JPEG: written anew, as every copy was.
  struct Caso {
    const char* nome;
    QSize origine;
    int orientamento;  // 0: a PNG
    QSize attesa;
  } casi[] = {
      {"piccola.jpg", {1200, 800}, 1, {1600, 1067}},
      {"girata.jpg", {2000, 1500}, 6, {1500, 2000}},
      {"png.jpg", {2000, 1500}, 0, {2000, 1500}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const QString src = c + u'/' + QLatin1String(k.nome);
    const QImage trama = Trama(k.origine.width(), k.origine.height());
    // Orientation 0 saves PNG data under a .jpg name. Its size would need no change, so the format
    // has to be told from the content, not from the extension, for the copy to come out as a JPEG.
    ASSERT_TRUE(k.orientamento ? ScriviFoto(src, trama, k.orientamento) : trama.save(src, "PNG"));
    const QString dst = fotoOrigine() + u'/' + QLatin1String(k.nome);
    ASSERT_TRUE(CopiaUnaFoto(src, dst, errore)) << errore.toStdString();
    QImageReader q(dst);
    EXPECT_EQ(q.format(), "jpeg");
    EXPECT_EQ(q.size(), k.attesa);
    // A different compressed picture is the sign that the photo was encoded again and not carried
    // over.
    EXPECT_NE(Scansioni(Leggi(dst)), Scansioni(Leggi(src)));
  }
}

// ---- orientation ---------------------------------------------------------------------------

struct CasoOrientamento {
  // The value written into the source's EXIF block; the stored picture itself is RGBW in every
  // case, as the row for orientation 1 shows.
  int orientamento;
  const char* upright;  // quadrants TL TR BL BR once upright
};

class Orientamenti : public ConIntake, public ::testing::WithParamInterface<CasoOrientamento> {};

// Follows one small photo through each way it can reach the screen: the copy, the thumbnail made
// along with it and the strip's own reading of the source. An 80x60 source is enlarged to
// 1600x1200, and orientations 5 to 8 swap the sides to 1200x1600, so the long side is 1600 in all
// eight cases.
TEST_P(Orientamenti, CopyAndThumbnailAreUpright) {
  const CasoOrientamento c = GetParam();
  const QString src = cartella(QStringLiteral("o")) + u"/o.jpg"_qs;
  ASSERT_TRUE(ScriviFoto(src, 80, 60, c.orientamento));
  imaging::ImageParams p;
  QString errore;
  ASSERT_TRUE(imaging::ProbeImageFile(src, p, errore));
  EXPECT_EQ(p.exifOrientation, c.orientamento);

  const QString dst = fotoOrigine() + u"/o.jpg"_qs;
  ASSERT_TRUE(CopiaUnaFoto(src, dst, errore)) << errore.toStdString();
  const QImage copia(dst);
  EXPECT_EQ(Quadranti(copia), QString::fromLatin1(c.upright));
  EXPECT_EQ(std::max(copia.width(), copia.height()), LatoMinimoCopia);
  // However the copy is made, it is the photo decoded whole, resampled, turned and written at
  // quality 100 and 300 dpi, to the byte.
  imaging::LoadedImage li;
  ASSERT_TRUE(imaging::ReadImageFile(src, li, errore));
  // The size comes from the stored picture, before any turn, and the resampling comes before the
  // turn as well. The reference has to keep this order: the comparison is byte for byte, so a
  // difference of one rounding step in one pixel would fail it.
  const QSize d = DimensioneCopia(li.image.size());
  const QImage attesa = imaging::ApplyExifOrientation(
      imaging::ResampledHighQuality(li.image, d.width(), d.height()), c.orientamento);
  const QString riferimento = cartella(QStringLiteral("rif")) + u"/o.jpg"_qs;
  ASSERT_TRUE(
      imaging::WriteImageFile(riferimento, attesa, QualitaCopia, DpiCopia, Qt::white, errore));
  EXPECT_EQ(Leggi(dst), Leggi(riferimento));
  // The thumbnail that comes with the copy is upright too, of the copy's proportions.
  QImage miniatura;
  const QString altra = fotoOrigine() + u"/o2.jpg"_qs;
  ASSERT_TRUE(CopiaUnaFoto(src, altra, errore, QSize(48, 48), &miniatura));
  // 1600x1200 gives 48x36 and 1200x1600 gives 36x48, so a thumbnail with swapped sides is caught
  // before its colours are looked at.
  EXPECT_EQ(miniatura.size(), copia.size().scaled(48, 48, Qt::KeepAspectRatio));
  EXPECT_EQ(Quadranti(miniatura), QString::fromLatin1(c.upright));

  // The strip gets the source, not the copy, so here the orientation has to be applied while
  // reading the file.
  imaging::ThumbStripModel strip;
  strip.ThumbAutoOrientation(true);
  ASSERT_TRUE(strip.ThumbInsertFile(0, src));
  EXPECT_EQ(Quadranti(strip.ThumbPicture(0)), QString::fromLatin1(c.upright));
}

// Worked through for 6, a quarter turn clockwise of RG over BW: the bottom left B goes to the top
// left, the top left R to the top right, the bottom right W to the bottom left and the top right G
// to the bottom right, which reads BRWG.
INSTANTIATE_TEST_SUITE_P(DaUnoAOtto, Orientamenti,
                         ::testing::Values(CasoOrientamento{1, "RGBW"}, CasoOrientamento{2, "GRWB"},
                                           CasoOrientamento{3, "WBGR"}, CasoOrientamento{4, "BWRG"},
                                           CasoOrientamento{5, "RBGW"}, CasoOrientamento{6, "BRWG"},
                                           CasoOrientamento{7, "WGBR"},
                                           CasoOrientamento{8, "GWRB"}));

// ---- the preview's reduction ------------------------------------------------------------------

// Asked for, the copy pass hands on the copy reduced to the preview's box, upright, with the
// copy's own header values: what a read of the copy for that box would give, without the copy
// read again. The read-ahead serves it once, and a copy written again since is read anew.
TEST_F(Copie, TheCopyPassHandsThePreviewItsReductionOfTheCopy) {
  const QString c = cartella(QStringLiteral("anteprima"));
  const QStringList sorgenti{c + u"/dritta.jpg"_qs, c + u"/girata.jpg"_qs};
  ASSERT_TRUE(ScriviFoto(sorgenti[0], 1200, 900));
  ASSERT_TRUE(ScriviFoto(sorgenti[1], 1200, 900, 6));
  const QStringList dest{fotoOrigine() + u"/dritta.jpg"_qs, fotoOrigine() + u"/girata.jpg"_qs};
  OpzioniCopia o;
  // The width rules and the height of 1 does not bind: the reduction covers the box with the
  // proportions kept. 1600x1200 becomes 700x525, and the turned 1200x1600 becomes 700x933, from
  // 933.3.
  o.anteprima = QSize(700, 1);
  std::vector<EsitoCopia> esiti = CopiaFoto(sorgenti, dest, o);
  ASSERT_EQ(esiti.size(), 2u);
  const QSize attese[] = {{700, 525}, {700, 933}};
  const char* quadranti[] = {"RGBW", "BRWG"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(esiti[i].ok) << esiti[i].errore.toStdString();
    const imaging::LoadedImage& a = esiti[i].anteprima;
    EXPECT_EQ(a.image.size(), attese[i]);
    EXPECT_EQ(Quadranti(a.image), QString::fromLatin1(quadranti[i]));
    const QSize copia = QImageReader(dest[qsizetype(i)]).size();
    // The header values speak of the copy on disk, 1600x1200 or 1200x1600 after the turn, and not
    // of the reduced image they travel with.
    EXPECT_EQ(QSize(a.params.width, a.params.height), copia);
    EXPECT_EQ(a.params.format, QByteArray("jpeg"));
    EXPECT_EQ(a.params.exifOrientation, 1);
    EXPECT_EQ(a.params.jpegComponents, 3);
  }

  // Kept apart because esiti[0].anteprima is handed to OfferReadAhead next, and the picture read
  // back is compared with this one.
  const QImage offerta = esiti[0].anteprima.image;
  imaging::OfferReadAhead(dest[0], 700, 1, esiti[0].anteprima);
  imaging::OfferReadAhead(dest[1], 700, 1, esiti[1].anteprima);
  imaging::LoadedImage letta;
  QString errore;
  ASSERT_TRUE(imaging::ReadImageFileForSize(dest[0], 700, 1, letta, errore));
  EXPECT_EQ(letta.image, offerta);
  EXPECT_EQ(letta.params.width, 1600);
  // The same request again, now with the offer used up. The width tells the two sources apart: the
  // offered picture is exactly 700 wide, while a decoded copy comes at half its 1600, a reduction
  // the JPEG decoder can make by itself and still wide enough for 700.
  ASSERT_TRUE(imaging::ReadImageFileForSize(dest[0], 700, 1, letta, errore));
  EXPECT_EQ(letta.image.width(), 800) << "taken once, then the copy is decoded for the box";
  // The second copy written again with another picture after the offer.
  ASSERT_TRUE(ScriviFoto(dest[1] + u".nuova"_qs, 2000, 1000));
  // QFile::rename does not replace an existing file, so the old copy has to go first. The path
  // ends up the same as the one offered, with another file behind it.
  ASSERT_TRUE(QFile::remove(dest[1]));
  ASSERT_TRUE(QFile::rename(dest[1] + u".nuova"_qs, dest[1]));
  ASSERT_TRUE(imaging::ReadImageFileForSize(dest[1], 700, 1, letta, errore));
  // 2000 is the new picture's width; the stale offer would have reported 1200.
  EXPECT_EQ(letta.params.width, 2000);
  // Whatever is still held for reading ahead must not reach the tests that follow.
  imaging::DiscardReadAhead();
}

// ---- colours --------------------------------------------------------------------------------

int Scarto(QRgb a, QRgb b) {
  // The largest difference in a single channel, so an error in one colour is not averaged away by
  // two good ones.
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// A camera-sized photo of colour bands, reduced and turned; a picture with transparency,
// enlarged and laid on white. The copies show each colour where it belongs, and no channel
// takes from its neighbour's band.
TEST_F(Copie, CopiesKeepTheirColoursWithoutBleedingAndLayTransparencyOnWhite) {
  // Sixteen bands of 300 columns, the four colours in turn. Reduced by 4606 / 4800 the picture is
  // 4606x1152, from 1151.5, and the turn makes it 1152x4606 with the bands lying across. Red and
  // blue both hold 20 of green, so the rows between their centres, 143 to 430, may not show more
  // than 30: a higher value means that green leaked in from another band or from wrong channel
  // arithmetic.
  const QRgb bande[] = {qRgb(230, 20, 20), qRgb(20, 20, 230), qRgb(20, 200, 40),
                        qRgb(128, 128, 128)};
  QImage fasce(4800, 1200, QImage::Format_RGB32);
  for (int x = 0; x < 4800; ++x)
    for (int y = 0; y < 1200; ++y) fasce.setPixel(x, y, bande[(x / 300) % 4]);
  const QString src = cartella(QStringLiteral("colori")) + u"/fasce.jpg"_qs;
  ASSERT_TRUE(ScriviFoto(src, fasce, 6));
  const QString dst = fotoOrigine() + u"/fasce.jpg"_qs;
  QString errore;
  ASSERT_TRUE(CopiaUnaFoto(src, dst, errore)) << errore.toStdString();
  const QImage copia(dst);
  ASSERT_EQ(copia.size(), QSize(1152, 4606)) << "reduced, then a quarter turn clockwise";
  // The same factor the copy was reduced by, used to carry source columns over to rows of the
  // copy.
  const double k = 4606.0 / 4800;
  for (int b = 0; b < 16; ++b) {
    // Stored column x lies on the turned copy's row x.
    const int centro = int((b * 300 + 150) * k);
    // Sampled mid-band, away from the edges where resampling mixes neighbours: band 0 at row 143,
    // band 15 at row 4462. Column 576 is the middle of the copy and column 40 is close to its left
    // side. The margin of 4 allows for JPEG losses.
    EXPECT_LE(Scarto(copia.pixel(576, centro), bande[b % 4]), 4) << "band " << b;
    EXPECT_LE(Scarto(copia.pixel(40, centro), bande[b % 4]), 4) << "band " << b;
  }
  // Across the edges between red and blue no green appears.
  for (int y = int(150 * k); y < int(450 * k); ++y) ASSERT_LE(qGreen(copia.pixel(576, y)), 30) << y;

  // Half-transparent blue beside opaque red, straight alpha, enlarged to the least copy size.
  QImage trasparente(800, 400, QImage::Format_ARGB32);
  // Left half opaque red, right half blue with alpha 128. The copy is twice as large, so its
  // column 400 shows source column 200, which is red, and column 1200 shows column 600, which is
  // blue.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 800; ++x)
      trasparente.setPixel(x, y, x < 400 ? qRgba(230, 20, 20, 255) : qRgba(20, 20, 230, 128));
  const QString png = cartella(QStringLiteral("colori")) + u"/velo.png"_qs;
  ASSERT_TRUE(trasparente.save(png, "PNG"));
  const QString dpng = fotoOrigine() + u"/velo.jpg"_qs;
  ASSERT_TRUE(CopiaUnaFoto(png, dpng, errore)) << errore.toStdString();
  const QImage velo(dpng);
  ASSERT_EQ(velo.size(), QSize(1600, 800));
  EXPECT_LE(Scarto(velo.pixel(400, 400), qRgb(230, 20, 20)), 4);
  // 128/255 of the blue over white.
  EXPECT_LE(Scarto(velo.pixel(1200, 400), qRgb(137, 137, 242)), 4);
  // The expected colour is 20 * 128/255 + 255 * 127/255 = 137 for red and green, and 230 * 128/255
  // + 127 = 242 for blue. This point lies close to the top right corner, where pixels mixed in
  // from outside the picture would show.
  EXPECT_LE(Scarto(velo.pixel(1590, 10), qRgb(137, 137, 242)), 4);
}

// ---- date keys ---------------------------------------------------------------------------------

TEST_F(Copie, DateKeysComeFromAValidExifDateElseFromTheFileInLocalTime) {
  // A date with distinct digits in every field, so that swapped fields or a shift to UTC would
  // change the key. The key is the fourteen digits of year, month, day, hour, minute and second
  // without separators, and sorts as text in time order.
  const QDateTime modifica(QDate(2015, 3, 4), QTime(5, 6, 7));
  struct Caso {
    const char* exif;
    QString attesa;
  } casi[] = {
      {"2012:05:06 07:08:09", QStringLiteral("20120506070809")},
      {"2012:13:45 99:00:00", QStringLiteral("20150304050607")},
      {"0000:00:00 00:00:00", QStringLiteral("20150304050607")},
      {"    ", QStringLiteral("20150304050607")},
      {"", QStringLiteral("20150304050607")},
  };
  int k = 0;
  for (const Caso& c : casi) {
    const QString p = cartella(QStringLiteral("d")) + QStringLiteral("/%1.jpg").arg(k++);
    // The impossible month 13, the all-zero date, the blanks and the empty text all have to fall
    // through to the file's own date.
    ASSERT_TRUE(ScriviFoto(p, 16, 16, 0, QString::fromLatin1(c.exif)));
    QFile f(p);
    // setFileTime needs an open file, and ReadWrite opens it without emptying it. The time is set
    // after the photo is written, as the writing would otherwise renew it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modifica, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(ChiaveDataFoto(p), c.attesa) << c.exif;
  }
  // A file that is no photo at all is ordered by its date too.
  const QString testo = cartella(QStringLiteral("d")) + u"/t.jpg"_qs;
  ASSERT_TRUE(Scrivi(testo, "non sono una foto"));
  // This file keeps the time at which the test wrote it, so only the length of its key can be
  // foretold.
  EXPECT_EQ(ChiaveDataFoto(testo).size(), 14);
}

// The input is neither in time order nor in name order. The two photos of 2011 go in as b, a and
// must come out as a, b: a sort that merely kept equal keys in their input order would fail.
TEST_F(Copie, DateOrderIsTimeOrderWithEqualKeysByPath) {
  const QString c = cartella(QStringLiteral("ord"));
  ASSERT_TRUE(ScriviFoto(c + u"/z.jpg"_qs, 16, 16, 0, QStringLiteral("2012:01:01 00:00:00")));
  ASSERT_TRUE(ScriviFoto(c + u"/y.jpg"_qs, 16, 16, 0, QStringLiteral("2010:06:01 10:00:00")));
  ASSERT_TRUE(ScriviFoto(c + u"/b.jpg"_qs, 16, 16, 0, QStringLiteral("2011:01:01 00:00:00")));
  ASSERT_TRUE(ScriviFoto(c + u"/a.jpg"_qs, 16, 16, 0, QStringLiteral("2011:01:01 00:00:00")));
  // No EXIF date: the file's date, 2010-06-01 09:00, between the others.
  ASSERT_TRUE(ScriviFoto(c + u"/x.jpg"_qs, 16, 16));
  QFile f(c + u"/x.jpg"_qs);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(
      f.setFileTime(QDateTime(QDate(2010, 6, 1), QTime(9, 0)), QFileDevice::FileModificationTime));
  f.close();
  const QStringList ordine = OrdinaPerData(
      {c + u"/z.jpg"_qs, c + u"/y.jpg"_qs, c + u"/b.jpg"_qs, c + u"/a.jpg"_qs, c + u"/x.jpg"_qs});
  EXPECT_EQ(ordine, (QStringList{c + u"/x.jpg"_qs, c + u"/y.jpg"_qs, c + u"/a.jpg"_qs,
                                 c + u"/b.jpg"_qs, c + u"/z.jpg"_qs}));
}

TEST_F(Copie, DateOrderOfManyPhotosIsTheSameOnOneWorkerOrMany) {
  // Enough photos for the headers to be read on several workers; dates that run against the
  // names, ties broken by path, and a photo with no EXIF date going by its file's.
  const QString c = cartella(QStringLiteral("molte"));
  QStringList foto;
  for (int i = 0; i < 48; ++i) {
    const QString p = c + QStringLiteral("/f%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    // The month falls as the number rises: f00 to f03 share December, f44 to f47 January, so four
    // neighbours tie and the path decides between them. Numbers 3, 10, 17 and so on by sevens get
    // no EXIF date.
    const QString data =
        i % 7 == 3
            ? QString()
            : QStringLiteral("2015:%1:01 10:00:00").arg(1 + (47 - i) / 4, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(ScriviFoto(p, 16, 16, 0, data));
    foto << p;
  }
  // Of the photos without EXIF only f03 gets a set date, in mid-June among the others' months. The
  // rest keep the time of writing, which is why the expected order is computed and not written
  // out.
  QFile f(foto[3]);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(
      f.setFileTime(QDateTime(QDate(2015, 6, 15), QTime(9, 0)), QFileDevice::FileModificationTime));
  f.close();
  // The order as the keys tell it, one photo at a time.
  std::vector<std::pair<QString, QString>> attese;
  // Pairs compare by key first and by path second, which is the order asked of OrdinaPerData.
  for (const QString& p : foto) attese.emplace_back(ChiaveDataFoto(p), p);
  std::sort(attese.begin(), attese.end());
  QStringList attesa;
  for (const auto& a : attese) attesa << a.second;
  // If the photos were already in order, a function returning its input would pass.
  ASSERT_NE(attesa, foto);
  // `origine` asked once a photo, on the caller's thread.
  const Qt::HANDLE chiamante = QThread::currentThreadId();
  const QByteArray prima = qgetenv("QUARNELO4_THREAD_COPIA");
  for (const char* lavoratori : {"1", "4", "12"}) {
    SCOPED_TRACE(lavoratori);
    qputenv("QUARNELO4_THREAD_COPIA", lavoratori);
    int chieste = 0;
    bool altrove = false;
    // The callback stands for the lookup of a photo's source path and here returns the path
    // unchanged. Its counters are plain variables, which is right only while the calls stay on the
    // caller's thread; the count of 48 also shows that it is not called again for each comparison.
    EXPECT_EQ(OrdinaPerData(foto,
                            [&](const QString& p) {
                              ++chieste;
                              altrove |= QThread::currentThreadId() != chiamante;
                              return p;
                            }),
              attesa);
    EXPECT_EQ(chieste, 48);
    EXPECT_FALSE(altrove);
  }
  // Puts the variable back for the tests that follow; when it had no value before it is removed,
  // not left set to an empty text.
  qputenv("QUARNELO4_THREAD_COPIA", prima);
  if (prima.isEmpty()) qunsetenv("QUARNELO4_THREAD_COPIA");
}

// ---- names -----------------------------------------------------------------------------------

TEST_F(Copie, CopyNamesAreCleanedAndUniqueInTheFolderAndInTheBatch) {
  // The one name really present in the folder. It clashes with the MARE.jpg of a later case, so
  // names are compared without regard to case against the disk as well as within a batch. The
  // other sources need not exist, since only their names are used, and no case leaves a file for
  // the next.
  ASSERT_TRUE(Scrivi(fotoOrigine() + u"/mare.jpg"_qs, "x"));
  const QString lungo = QString(250, u'n') + u".jpg"_qs;
  struct Caso {
    QStringList sorgenti;
    QStringList attesi;
  } casi[] = {
      {{u"/a/IMG_1.jpg"_qs, u"/b/IMG_1.jpg"_qs}, {u"IMG_1.jpg"_qs, u"IMG_1__copia_1.jpg"_qs}},
      {{u"/a/Foto.JPG"_qs, u"/b/foto.jpg"_qs}, {u"Foto.JPG"_qs, u"foto__copia_1.jpg"_qs}},
      {{u"/a/s.jpg"_qs, u"/a/s.jpg"_qs, u"/a/s.jpg"_qs},
       {u"s.jpg"_qs, u"s__copia_1.jpg"_qs, u"s__copia_2.jpg"_qs}},
      {{u"/a/MARE.jpg"_qs}, {u"MARE__copia_1.jpg"_qs}},
      {{u"/a/città è.jpg"_qs}, {u"cittx x.jpg"_qs}},
      {{u"/a/a|b\"c\\d.jpg"_qs}, {u"axbxcxd.jpg"_qs}},
      {{u"/a/日本.jpg"_qs, u"/a/😀.jpg"_qs}, {u"xx.jpg"_qs, u"x.jpg"_qs}},
      {{u"/a/ tab\tz .jpg"_qs}, {u"xtabxzx.jpg"_qs}},
      {{u"/a/"_qs + lungo}, {QString(150, u'n') + u".jpg"_qs}},
      {{u"/a/€uro.jpg"_qs}, {u"€uro.jpg"_qs}},
  };
  // Characters outside the accepted set become an x, one for each character and not for each
  // UTF-16 unit: the emoji takes two units and gives a single x. Spaces are replaced at either end
  // but kept inside, the backslash is an ordinary character to replace and not a folder separator,
  // and 250 letters are cut to 150 before the extension.
  for (const Caso& c : casi)
    EXPECT_EQ(ScegliNomiCopie(c.sorgenti), c.attesi) << c.sorgenti.join(',').toStdString();
}

// ---- files the intake takes or passes over -------------------------------------------------

TEST_F(Copie, OnlyExactExtensionsOfAdmittedFilesAreListed) {
  // Eight files are written here and four more entries made below, which gives the twelve counted
  // in voci: it counts every entry of the folder, taken or not. The empty photo is among those
  // passed over.
  const QString c = cartella(QStringLiteral("elenco"));
  for (const char* n :
       {"a.JPG", "b.jpeg", "c.png", "d.psd", "e.jpg.txt", "f.Jpg", "g", "vuota.jpg"})
    ASSERT_TRUE(
        Scrivi(c + u'/' + QString::fromLatin1(n), std::string_view(n) == "vuota.jpg" ? "" : "x"));
  QDir().mkpath(c + u"/cartella.jpg"_qs);
  // Entries with a good extension that are not plain files. Opening a pipe with no writer would
  // block and /dev/zero would never end, so they must be left out without being read. A link to a
  // plain file is taken, under the link's own name.
  ASSERT_EQ(mkfifo(QFile::encodeName(c + u"/tubo.jpg"_qs).constData(), 0600), 0);
  QFile::link(QStringLiteral("/dev/zero"), c + u"/zero.jpg"_qs);
  QFile::link(c + u"/a.JPG"_qs, c + u"/collegata.jpg"_qs);
  int voci = 0;
  QStringList nomi;
  for (const QString& p : ElencaFotoCartella(c, false, &voci)) nomi << QFileInfo(p).fileName();
  EXPECT_EQ(nomi, (QStringList{u"a.JPG"_qs, u"collegata.jpg"_qs, u"f.Jpg"_qs}));
  EXPECT_EQ(voci, 12);
  nomi.clear();
  // The flag adds PNG and PSD; .jpeg stays out either way.
  for (const QString& p : ElencaFotoCartella(c, true)) nomi << QFileInfo(p).fileName();
  EXPECT_EQ(nomi,
            (QStringList{u"a.JPG"_qs, u"c.png"_qs, u"collegata.jpg"_qs, u"d.psd"_qs, u"f.Jpg"_qs}));
}

// A file name and the function that makes the file at the path it is given. The functions refer to
// byte arrays local to the test and must run while those exist.
struct CasoOstile {
  const char* nome;
  std::function<void(const QString& percorso)> crea;
};

// Runs twelve bad files through one batch, each between two copies of the same good photo, so that
// a failure that spills over to a neighbour shows. The two good sizes matter: 64x48 has to be
// decoded and enlarged, while 2000x1500 could be carried over without decoding, and damage must be
// found on both ways.
TEST_F(Copie, HostileFilesAreToldAndLeaveNoFileWhileTheOthersAreCopied) {
  const QString c = cartella(QStringLiteral("ostili"));
  QByteArray buona, grande;
  {
    ASSERT_TRUE(ScriviFoto(c + u"/buona.jpg"_qs, Trama(64, 48)));
    buona = Leggi(c + u"/buona.jpg"_qs);
    ASSERT_TRUE(ScriviFoto(c + u"/grande.jpg"_qs, Trama(2000, 1500)));
    grande = Leggi(c + u"/grande.jpg"_qs);
    // Only its bytes are needed, as the raw material for the damaged files.
    QFile::remove(c + u"/grande.jpg"_qs);
  }
  QByteArray casuale(4096, 0);
  // A fixed formula and not a random source, so every run sees the same bytes. The first is 13,
  // which no JPEG starts with.
  for (int i = 0; i < casuale.size(); ++i) casuale[i] = char((i * 7919 + 13) & 0xFF);
  const CasoOstile casi[] = {
      {"vuota.jpg", [](const QString& p) { Scrivi(p, {}); }},
      {"casuale.jpg", [&](const QString& p) { Scrivi(p, casuale); }},
      {"tagliata.jpg", [&](const QString& p) { Scrivi(p, buona.left(buona.size() / 2)); }},
      // Whole markers, damaged data: one that the copy would enlarge, one it would keep as is.
      {"rimescolata.jpg", [&](const QString& p) { Scrivi(p, JpegScansioneRimescolata(buona)); }},
      {"meta_con_fine.jpg", [&](const QString& p) { Scrivi(p, JpegMetaConFine(buona)); }},
      {"rimescolata_grande.jpg",
       [&](const QString& p) { Scrivi(p, JpegScansioneRimescolata(grande)); }},
      {"meta_con_fine_grande.jpg", [&](const QString& p) { Scrivi(p, JpegMetaConFine(grande)); }},
      {"gigante.jpg", [](const QString& p) { Scrivi(p, JpegConDimensioni(65535, 65535)); }},
      {"tubo.jpg", [](const QString& p) { mkfifo(QFile::encodeName(p).constData(), 0600); }},
      {"zero.jpg", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }},
      {"sparita.jpg", [](const QString& p) { QFile::link(p + u".manca"_qs, p); }},
      {"cartella.jpg", [](const QString& p) { QDir().mkpath(p); }},
  };
  QStringList sorgenti, destinazioni;
  for (const CasoOstile& k : casi) {
    const QString p = c + u'/' + QString::fromLatin1(k.nome);
    k.crea(p);
    // Gives 12 * 2 sources, and the good one added after the loop makes 25: the good ones are 13.
    sorgenti << c + u"/buona.jpg"_qs << p;
  }
  sorgenti << c + u"/buona.jpg"_qs;
  for (int i = 0; i < sorgenti.size(); ++i)
    destinazioni << fotoOrigine() + QStringLiteral("/copia_%1.jpg").arg(i);
  const std::vector<EsitoCopia> esiti = CopiaFoto(sorgenti, destinazioni);
  ASSERT_EQ(esiti.size(), size_t(sorgenti.size()));
  for (int i = 0; i < sorgenti.size(); ++i) {
    const bool buonaQui = sorgenti[i].endsWith(u"buona.jpg"_qs);
    EXPECT_EQ(esiti[size_t(i)].ok, buonaQui) << sorgenti[i].toStdString();
    // A failed photo must leave nothing at its destination, not even a partly written copy.
    EXPECT_EQ(QFileInfo::exists(destinazioni[i]), buonaQui) << sorgenti[i].toStdString();
    if (!buonaQui) {
      EXPECT_FALSE(esiti[size_t(i)].errore.isEmpty());
      // Only the data tell the damaged ones: their header reads.
      const bool daiDati = sorgenti[i].endsWith(u"tagliata.jpg"_qs) ||
                           sorgenti[i].contains(u"rimescolata"_qs) ||
                           sorgenti[i].contains(u"meta_con_fine"_qs);
      // The truncated and scrambled files still have a header that reads, so FotoLeggibile accepts
      // them and only the copy finds them out. The others are already refused by it, the one
      // declaring 65535x65535 included.
      EXPECT_EQ(FotoLeggibile(sorgenti[i]), daiDati) << sorgenti[i].toStdString();
      if (daiDati) {
        EXPECT_TRUE(esiti[size_t(i)].errore.contains(u"danneggiat"_qs))
            << esiti[size_t(i)].errore.toStdString();
      }
    }
  }
  // Nothing but the copies in the folder: no temporary file was left behind.
  EXPECT_EQ(fileOrigine().size(), 13);
}

TEST_F(Copie, DamagedExifBlocksEndAndTheirPhotosAreStillCopied) {
  // Offsets that loop back: the reading ends, the one well-formed entry is kept.
  const QString giro = cartella(QStringLiteral("exif")) + u"/giro.jpg"_qs;
  ASSERT_TRUE(Scrivi(giro, JpegExifCircolare()));
  imaging::ImageParams params;
  QString errore;
  ASSERT_TRUE(imaging::ProbeImageFile(giro, params, errore)) << errore.toStdString();
  // The orientation entry comes before the looping pointer in the directory, and its value has to
  // survive even though the pointer leads nowhere new.
  EXPECT_EQ(params.exifOrientation, 6);
  EXPECT_TRUE(params.exifDateTimeOriginal.isEmpty());
  EXPECT_TRUE(CopiaUnaFoto(giro, fotoOrigine() + u"/giro.jpg"_qs, errore)) << errore.toStdString();
  EXPECT_EQ(Quadranti(QImage(fotoOrigine() + u"/giro.jpg"_qs)), u"BRWG"_qs);

  // A block whose first directory lies beyond its end: upright, no date.
  QByteArray rotto = JpegExifCircolare();
  const qsizetype tiff = rotto.indexOf("II*");
  ASSERT_GT(tiff, 0);
  // Overwrites the four bytes that hold the offset of the first directory, low byte first: 00 FF
  // FF 7F reads as 0x7FFFFF00, about two thousand million, far beyond the end of the block.
  rotto[tiff + 4] = char(0x00), rotto[tiff + 5] = char(0xFF), rotto[tiff + 6] = char(0xFF),
               rotto[tiff + 7] = char(0x7F);
  const QString fuori = cartella(QStringLiteral("exif")) + u"/fuori.jpg"_qs;
  ASSERT_TRUE(Scrivi(fuori, rotto));
  ASSERT_TRUE(imaging::ProbeImageFile(fuori, params, errore)) << errore.toStdString();
  EXPECT_EQ(params.exifOrientation, 1);
  EXPECT_TRUE(params.exifDateTimeOriginal.isEmpty());
  EXPECT_TRUE(CopiaUnaFoto(fuori, fotoOrigine() + u"/fuori.jpg"_qs, errore))
      << errore.toStdString();
  // With the directory out of reach the 6 is never seen, so the copy shows the picture as stored,
  // where the photo before came out turned.
  EXPECT_EQ(Quadranti(QImage(fotoOrigine() + u"/fuori.jpg"_qs)), u"RGBW"_qs);
}

// ---- limits and threads ------------------------------------------------------------------------

TEST_F(Copie, TheMegapixelCountIsReadFromTheHeader) {
  // 9000 * 9000 is 81 million pixels and 10000 * 8000 is exactly 80 million, so the two lie on
  // either side of the limit named in the message. A file whose header can't be read counts as 0.
  const QString c = cartella(QStringLiteral("mp"));
  ASSERT_TRUE(Scrivi(c + u"/81.jpg"_qs, JpegConDimensioni(9000, 9000)));
  ASSERT_TRUE(Scrivi(c + u"/80.jpg"_qs, JpegConDimensioni(10000, 8000)));
  ASSERT_TRUE(Scrivi(c + u"/no.jpg"_qs, "testo"));
  EXPECT_EQ(controllaDimensioniMax(c + u"/81.jpg"_qs), 81);
  EXPECT_EQ(controllaDimensioniMax(c + u"/80.jpg"_qs), 80);
  EXPECT_EQ(controllaDimensioniMax(c + u"/no.jpg"_qs), 0);
  // The text is compared to the character, with the carriage return between its two sentences and
  // the two spaces before the last word.
  EXPECT_EQ(MessaggioFotoTroppoGrande(81),
            u"Questa foto é troppo grande: 81Mega pixel!\rLa foto non deve superare i 80Mega  "_qs
            u"pixel"_qs);
}

// Each photo has its own size, from 300x200 to 559x277, and its own orientation from 1 to 8, so
// copies that ended up under the wrong name or shared a buffer would differ from those of the
// single thread.
TEST_F(Copie, ManyThreadsWriteTheBytesOfOneThread) {
  const QString c = cartella(QStringLiteral("thread"));
  QStringList sorgenti;
  for (int i = 0; i < 8; ++i) {
    const QString p = c + QStringLiteral("/f%1.jpg").arg(i);
    ASSERT_TRUE(ScriviFoto(p, 300 + 37 * i, 200 + 11 * i, 1 + i % 8));
    sorgenti << p;
  }
  QStringList uno, molti;
  for (int i = 0; i < sorgenti.size(); ++i) {
    uno << fotoOrigine() + QStringLiteral("/uno_%1.jpg").arg(i);
    molti << fotoOrigine() + QStringLiteral("/molti_%1.jpg").arg(i);
  }
  OpzioniCopia unThread;
  unThread.thread = 1;
  StatisticheCopia s1, s4;
  std::vector<int> avanzamento;
  // Called with the number of photos done so far. The checks ask for counts that never fall and
  // end at 8, not for a call at each step.
  unThread.progresso = [&](int fatte) { avanzamento.push_back(fatte); };
  CopiaFoto(sorgenti, uno, unThread, &s1);
  OpzioniCopia quattro;
  quattro.thread = 4;
  CopiaFoto(sorgenti, molti, quattro, &s4);
  EXPECT_EQ(s1.thread, 1);
  // Certain with one worker. With four the peak depends on timing, so it is not checked.
  EXPECT_EQ(s1.massimoInLavoro, 1);
  EXPECT_EQ(s4.thread, 4);
  ASSERT_FALSE(avanzamento.empty());
  EXPECT_EQ(avanzamento.back(), 8);
  EXPECT_TRUE(std::is_sorted(avanzamento.begin(), avanzamento.end()));
  for (int i = 0; i < sorgenti.size(); ++i) {
    const QByteArray a = Leggi(uno[i]), b = Leggi(molti[i]);
    // Leggi gives an empty array for a missing file, and two missing copies would compare equal.
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a, b) << i;
  }
}

// Workers the system gives no thread for (its stand-in here refusing every thread after the
// first few, or from the first): the copy is done by those it had, or by the caller with none,
// the same bytes, every photo told to the progress.
TEST_F(Copie, WorkersTheSystemRefusesLeaveTheCopiesToTheOthersOrToTheCaller) {
  const QString c = cartella(QStringLiteral("negati"));
  QStringList sorgenti, tutti;
  for (int i = 0; i < 8; ++i) {
    sorgenti << c + QStringLiteral("/f%1.jpg").arg(i);
    ASSERT_TRUE(ScriviFoto(sorgenti.last(), 300 + 37 * i, 200 + 11 * i, 1 + i % 8));
    tutti << fotoOrigine() + QStringLiteral("/tutti_%1.jpg").arg(i);
  }
  OpzioniCopia quattro;
  quattro.thread = 4;
  // The reference copies, made before any thread is refused.
  CopiaFoto(sorgenti, tutti, quattro);
  for (const int dati : {0, 3}) {
    SCOPED_TRACE(dati);
    QStringList dest;
    for (int i = 0; i < sorgenti.size(); ++i)
      dest << fotoOrigine() + QStringLiteral("/negati%1_%2.jpg").arg(dati).arg(i);
    std::vector<int> avanzamento;
    // Refers to the vector of this turn, while the options outlive it; each turn therefore sets
    // the callback anew before it copies.
    quattro.progresso = [&](int fatte) { avanzamento.push_back(fatte); };
    StatisticheCopia s;
    // With 0 no thread is granted and the caller does the work, counted as one worker; with 3 at
    // most three of the four asked for can start. The refusal is lifted right after the copy,
    // before the checks, so that an ASSERT leaving the test early can't carry it into the next
    // one.
    threads::testing::FailThreadsAfter(dati);
    const auto esiti = CopiaFoto(sorgenti, dest, quattro, &s);
    threads::testing::FailThreadsAfter(-1);
    for (const auto& e : esiti) EXPECT_TRUE(e.ok) << e.errore.toStdString();
    if (dati == 0) {
      EXPECT_EQ(s.thread, 1);
    }
    EXPECT_LE(s.thread, std::max(1, dati));
    ASSERT_FALSE(avanzamento.empty());
    EXPECT_EQ(avanzamento.back(), 8);
    for (int i = 0; i < sorgenti.size(); ++i) EXPECT_EQ(Leggi(dest[i]), Leggi(tutti[i])) << i;
  }
}

TEST_F(Copie, TheEnvironmentSettingForcesTheWorkersOfACopyThatNamesNone) {
  const QString c = cartella(QStringLiteral("ambiente"));
  QStringList sorgenti, dest;
  for (int i = 0; i < 4; ++i) {
    sorgenti << c + QStringLiteral("/f%1.jpg").arg(i);
    ASSERT_TRUE(ScriviFoto(sorgenti.last(), 300, 200));
    dest << fotoOrigine() + QStringLiteral("/amb_%1.jpg").arg(i);
  }
  const QByteArray prima = qgetenv("QUARNELO4_THREAD_COPIA");
  // qgetenv gives an empty array both for an unset variable and for one set to nothing, so the
  // difference is kept apart for the restore at the end.
  const bool impostata = qEnvironmentVariableIsSet("QUARNELO4_THREAD_COPIA");
  struct Caso {
    const char* valore;  // nullptr: unset
    // 0 stands for a value that forces nothing: the variable is unset, is zero or is not a number.
    int attesi;
  } casi[] = {{"1", 1}, {"3", 3}, {"0", 0}, {"tanti", 0}, {nullptr, 0}};
  for (const Caso& k : casi) {
    if (k.valore)
      qputenv("QUARNELO4_THREAD_COPIA", k.valore);
    else
      qunsetenv("QUARNELO4_THREAD_COPIA");
    // 0: one worker a core, as many as there are photos at most
    const int attesi =
        k.attesi > 0 ? k.attesi : std::min(4, std::max(1, QThread::idealThreadCount()));
    StatisticheCopia s;
    // The empty options name no number of workers, which is what lets the variable count. The same
    // destinations are used in every turn, so the copies also have to replace files already there.
    const auto esiti = CopiaFoto(sorgenti, dest, {}, &s);
    EXPECT_EQ(s.thread, attesi) << (k.valore ? k.valore : "unset");
    for (const auto& e : esiti) EXPECT_TRUE(e.ok);
    // a copy that names its workers keeps them
    OpzioniCopia due;
    due.thread = 2;
    CopiaFoto(sorgenti, dest, due, &s);
    EXPECT_EQ(s.thread, 2);
  }
  if (impostata)
    qputenv("QUARNELO4_THREAD_COPIA", prima);
  else
    qunsetenv("QUARNELO4_THREAD_COPIA");
}

TEST_F(Copie, TheMemoryBudgetLimitsThePhotosInWork) {
  const QString c = cartella(QStringLiteral("budget"));
  QStringList sorgenti, dest;
  for (int i = 0; i < 6; ++i) {
    sorgenti << c + QStringLiteral("/f%1.jpg").arg(i);
    ASSERT_TRUE(ScriviFoto(sorgenti.last(), 400, 300));
    dest << fotoOrigine() + QStringLiteral("/f%1.jpg").arg(i);
  }
  OpzioniCopia o;
  o.thread = 6;
  // What one photo needs plus one byte. The photos are alike, so a second would need almost as
  // much again and has to wait, although six workers were asked for.
  o.memoria = MemoriaCopia(QSize(400, 300), QFileInfo(sorgenti[0]).size(), true) + 1;
  StatisticheCopia s;
  const auto esiti = CopiaFoto(sorgenti, dest, o, &s);
  EXPECT_EQ(s.massimoInLavoro, 1) << "one photo fits the budget at a time";
  // Waiting for memory must only delay a photo, never drop it.
  for (const auto& e : esiti) EXPECT_TRUE(e.ok);
}

}  // namespace
}  // namespace q4::prova
