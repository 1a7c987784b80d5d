// The composition run on the page editor's services without a window: photos taken from the
// front of the strip page after page, each page placed by a template line of its own key (or
// the whole page, or a grid when no line serves), the reserved pages, the cover, the files on
// disk, the closing message; and the contact sheets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <map>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/GeometriaFormato.h"
#include "autocompose/AutoComponi.h"
#include "autocompose/Distribuzione.h"
#include "autocompose/ModelliComposizione.h"
#include "autocompose/StatoComposizione.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/FinestraFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/shell/Locale.h"
#include "project/StatoProgetto.h"
#include "tests/autocompose/ProvaComposizione.h"

namespace q4::prova {
namespace {

TEST_F(Composizione, PagesTakeThePhotosFromTheFrontOfTheStripInOrder) {
  Album(3);
  Foto(6);
  navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
  // Index 0 is not a page: pages 1, 2 and 3 take 1, 3 and 2 photos, which together use up the 6 in
  // the strip.
  composizione().NumeroFotoPagina = {0, 1, 3, 2};
  AutoCalcolaPagine(fc, 1, 3);
  EXPECT_EQ(striscia.ThumbCount(), 0);
  const char* attesi[3][3] = {{"\\IMG_0001.jpg"},
                              {"\\IMG_0002.jpg", "\\IMG_0003.jpg", "\\IMG_0004.jpg"},
                              {"\\IMG_0005.jpg", "\\IMG_0006.jpg"}};
  const int quante[3] = {1, 3, 2};
  for (int k = 1; k <= 3; ++k) {
    // Album page k has its record at k + 2, after the cover and the record that follows it, so
    // page 1 is record 3.
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    const std::vector<int> s = SlotUsati(p);
    // Fatal, because the loop below indexes the used slots up to the expected count.
    ASSERT_EQ(int(s.size()), quante[k - 1]) << "pagina " << k;
    for (int j = 0; j < quante[k - 1]; ++j)
      EXPECT_EQ(p.Foto[size_t(s[size_t(j)])].NomeFotoOrigine, attesi[k - 1][j]);
    EXPECT_TRUE(SuUnaRigaDellaChiave(p)) << "pagina " << k;
    EXPECT_TRUE(QFileInfo::exists(FileLivelliPagina(k + 2))) << "pagina " << k;
  }
  EXPECT_TRUE(fine.empty());
  EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);
}

// One complete run: page format, printer kind, template category, the most photos a page may take,
// photos and pages in total, and whether the first and last pages are kept free of photos (1) or
// not (0).
struct CasoRun {
  const char* formato;
  bool laser;
  const char* categoria;
  int perPagina, foto, pagine, inizio, fine;
};

class RunCompleto : public Composizione, public ::testing::WithParamInterface<CasoRun> {};

// Unlike the test above, the photo counts per page are left to AutoComponi, so the checks are
// bounds and a total rather than exact numbers. With 57 photos on 12 pages, both ends reserved, 10
// pages of at most 6 offer 60 places.
TEST_P(RunCompleto, EveryPageFilledByItsKeyCountsAddUpCoverAndReservedPages) {
  const CasoRun c = GetParam();
  Album(c.pagine, QString::fromLatin1(c.formato), c.laser);
  Foto(c.foto);
  navigatori().CategoriaLayout = QString::fromLatin1(c.categoria);
  nuovoAlbum().FotoPerPagina = static_cast<std::uint8_t>(c.perPagina);
  album().TestoInizio = static_cast<std::uint8_t>(c.inizio);
  album().TestoFine = static_cast<std::uint8_t>(c.fine);
  AutoComponi(fc);

  EXPECT_EQ(striscia.ThumbCount(), 0);
  int totale = 0;
  for (int k = 1; k <= c.pagine; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    const int n = int(SlotUsati(p).size());
    // A reserved page must still have the background and model that Album gave it, which shows
    // that the run passed over it.
    const bool riservata = (k == 1 && c.inizio) || (k == c.pagine && c.fine);
    if (riservata) {
      EXPECT_EQ(n, 0) << "pagina " << k;
      EXPECT_EQ(p.Sfondo, QStringLiteral("Pittorico\\ | 255 | False | False"));
      EXPECT_EQ(p.NumeroModello, 1);
      continue;
    }
    EXPECT_GE(n, 1) << "pagina " << k;
    EXPECT_LE(n, c.perPagina) << "pagina " << k;
    EXPECT_TRUE(SuUnaRigaDellaChiave(p)) << "pagina " << k;
    EXPECT_TRUE(QFileInfo::exists(FileLivelliPagina(k + 2))) << "pagina " << k;
    totale += n;
  }
  // Together with the empty strip this shows that no photo was lost or placed twice in the count.
  EXPECT_EQ(totale, c.foto);
  // Record 1 is the cover. Album started it with another background and model 1, so these values
  // can only come from the run.
  const DatiPagina& copertina = album().Pagine[1];
  EXPECT_EQ(copertina.Sfondo, QStringLiteral("copertina\\ | 255 | False | False"));
  EXPECT_EQ(copertina.NumeroModello, 2);
  // The run uses up the two text page requests and the automatic flag, so they do not carry over
  // to the next album.
  EXPECT_EQ(album().TestoInizio, 0);
  EXPECT_EQ(album().TestoFine, 0);
  EXPECT_EQ(foto().ComposizioneAutomatica, Falso);
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_TRUE(fine.empty()) << fine.front().toStdString();
  EXPECT_TRUE(messaggi.empty());
}

// The previews of the pages are made ahead on the workers while the pages are filled in order:
// the album on several workers is the one-worker album, record for record and byte for byte.
TEST_F(Composizione, OnSeveralWorkersTheAlbumIsTheOneWorkerAlbumInRecordsAndFiles) {
  // What one run leaves behind: a line of text for each page and each used slot, and the bytes of
  // the files under the working folder, keyed by relative path.
  struct Esito {
    QStringList record;
    std::map<QString, QByteArray> file;
  };
  // Does a whole run with the given number of workers and collects its result. The variable is set
  // before the run and removed after it, so that later tests do not inherit it.
  const auto componi = [this](const char* lavoratori) {
    qputenv("QUARNELO4_THREAD_COPIA", lavoratori);
    Album(6);
    Foto(20, QStringLiteral("IMG_"), 20);  // 1200 x 800: each preview resampled to 700
    navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
    nuovoAlbum().FotoPerPagina = 6;
    AutoComponi(fc);
    qunsetenv("QUARNELO4_THREAD_COPIA");
    Esito fatto;
    // Goes over every record, the cover and the pages around the album included, not just the six
    // filled ones.
    for (int p = 1; p <= album().NumeroPagine; ++p) {
      const DatiPagina& d = album().Pagine[size_t(p)];
      fatto.record << QStringLiteral("%1 %2 %3").arg(p).arg(d.Sfondo).arg(d.NumeroModello);
      for (int k : SlotUsati(d)) {
        const DatiFoto& f = d.Foto[size_t(k)];
        fatto.record << QStringLiteral("%1.%2 %3 %4 %5 %6,%7 %8x%9 %10 %11 %12")
                            .arg(p)
                            .arg(k)
                            .arg(f.NomeFotoOrigine, f.NomeFotoLocale, f.Orientamento)
                            .arg(f.PosX)
                            .arg(f.PosY)
                            .arg(f.Larghezza)
                            .arg(f.Altezza)
                            .arg(f.RapportoDim)
                            .arg(f.Rotazione)
                            .arg(f.Maschera + f.Cornice);
      }
    }
    const QDir lavoro(fondazione().PercorsoLavoro);
    QDirIterator it(lavoro.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      // A file that cannot be opened is left out of the map, and the comparison of sizes below
      // then shows the difference if only one run lost it.
      if (f.open(QIODevice::ReadOnly))
        fatto.file[lavoro.relativeFilePath(f.fileName())] = f.readAll();
    }
    return fatto;
  };
  const Esito uno = componi("1");
  ASSERT_TRUE(fine.empty());
  // Same home, same seed and an emptied working folder: the number of workers is the one thing
  // that differs between the two runs.
  Ricomincia();
  const Esito molti = componi("4");
  EXPECT_EQ(striscia.ThumbCount(), 0);
  EXPECT_EQ(molti.record, uno.record);
  // More than 20 + 6 * 2 = 32 files must be there, so that two nearly empty folders cannot pass as
  // equal albums.
  ASSERT_GT(uno.file.size(), 20u + 6 * 2) << "the copies, the previews and the page files";
  // Equal counts, plus every name of the first run found in the second with the same bytes, make
  // the two sets of files identical.
  EXPECT_EQ(molti.file.size(), uno.file.size());
  for (const auto& [nome, byte] : uno.file) {
    const auto it = molti.file.find(nome);
    EXPECT_TRUE(it != molti.file.end() && it->second == byte) << nome.toStdString();
  }
}

// Each format runs with both printer kinds; Album gives the "_Lab" layouts to "orizz" and "vert"
// without laser, but not to "quad". In the last case 12 photos on 12 pages with at least one each
// leave exactly one per page.
INSTANTIATE_TEST_SUITE_P(Formati, RunCompleto,
                         ::testing::Values(CasoRun{"orizz", true, "fantasia\\", 6, 50, 20, 0, 0},
                                           CasoRun{"orizz", false, "classici\\", 3, 30, 12, 0, 0},
                                           CasoRun{"vert", true, "classici\\", 3, 20, 10, 1, 0},
                                           CasoRun{"vert", false, "fantasia\\", 6, 40, 10, 0, 1},
                                           CasoRun{"quad", true, "fantasia\\", 6, 57, 12, 1, 1},
                                           CasoRun{"quad", false, "classici\\", 3, 12, 12, 0, 0}));

TEST_F(Composizione, WithoutTemplatesEveryPageIsFilledOnAGridAndOneMessageNamesTheFile) {
  Album(4, QStringLiteral("orizz"), false);
  Foto(10);
  // No template folder has this family name, so no page finds a line to follow. The 10 photos
  // still fit, as 4 pages of at most 3 offer 12 places.
  navigatori().FamigliaLayout = QStringLiteral("Inesistente");
  navigatori().CategoriaLayout = QStringLiteral("classici\\");
  nuovoAlbum().FotoPerPagina = 3;
  AutoComponi(fc);
  EXPECT_EQ(striscia.ThumbCount(), 0);
  int totale = 0;
  for (int k = 1; k <= 4; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    const std::vector<int> s = SlotUsati(p);
    EXPECT_GE(s.size(), 1u);
    totale += int(s.size());
    // inside the page, apart from each other
    std::vector<QRect> box;
    for (int j : s) {
      const DatiFoto& f = p.Foto[size_t(j)];
      // Sizes are cut to whole pixels. A QRect's right and bottom edges belong to it, so boxes
      // that merely touch do not intersect.
      const QRect r(f.PosX, f.PosY, int(f.Larghezza), int(f.Altezza));
      EXPECT_TRUE(QRect(0, 0, fondazione().MinimoFoto[0], fondazione().MinimoFoto[1]).contains(r));
      for (const QRect& o : box) EXPECT_FALSE(o.intersects(r));
      box.push_back(r);
    }
  }
  EXPECT_EQ(totale, 10);
  // Four pages miss their template, yet the user is told once, at the end of the run.
  ASSERT_EQ(fine.size(), 1u);
  // The suffix comes from Album, which was called here for a format other than "quad" and without
  // laser.
  EXPECT_TRUE(fine[0].contains("''dati_Lab.txt''")) << fine[0].toStdString();
  EXPECT_TRUE(fine[0].contains("pagin")) << fine[0].toStdString();
}

TEST_F(Composizione, FullPagePhotosAndAnEmptyBackgroundCategoryDrawNothing) {
  Album(5);
  Foto(5);
  composizione().TuttaPagina = Vero;
  composizione().SfondoAuto = Vero;
  // Zero asks for a drawn background rather than a fixed one; the draw then has nothing to choose
  // from.
  composizione().NumeroSfondoAuto = 0;
  // The first entry picks the background category: index 1 of NumeriSfondi, which holds 0 models.
  composizione().IndiceCategoriaAuto = {1, 1, 1};
  navigatori().NumeriSfondi = {0, 0};  // the chosen category holds nothing
  album().CategoriaSfondi = QStringLiteral("Onde\\");
  nuovoAlbum().FotoPerPagina = 1;
  AutoComponi(fc);
  for (int k = 1; k <= 5; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    const std::vector<int> s = SlotUsati(p);
    ASSERT_EQ(s.size(), 1u);
    const DatiFoto& f = p.Foto[size_t(s[0])];
    // The expected box is worked out from each photo's own ratio, since the third of the five is
    // portrait and the others are landscape.
    const BoxFoto b = BoxTuttaPagina("orizz", fondazione().MinimoFoto[0],
                                     fondazione().MinimoFoto[1], f.RapportoDim);
    EXPECT_EQ(f.PosX, b.x);
    EXPECT_EQ(f.PosY, b.y);
    EXPECT_EQ(std::lround(f.Altezza), b.altezza);
    // the full-page background, with the model the full page sets
    EXPECT_EQ(p.Sfondo, QStringLiteral("Onde\\ | 255 | False | False"));
    EXPECT_EQ(p.NumeroModello, 1);
  }
}

TEST_F(Composizione, DrawnEffectsStayWithinTheirCategoriesAndAFixedOneIsKept) {
  Album(6);
  Foto(18);
  navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
  nuovoAlbum().FotoPerPagina = 6;
  StatoComposizione& s = composizione();
  s.SfondoAuto = Vero;
  s.MascheraAuto = Vero;
  s.CorniceAuto = Vero;
  // A number above zero fixes the frame, so each photo must get "filetti\3"; the background and
  // mask numbers stay at zero and are drawn.
  s.NumeroCorniceAuto = 3;
  // Backgrounds come from category 2, with 12 models, and masks from category 1, with 5. The
  // unused 4 belongs to background category 1.
  s.IndiceCategoriaAuto = {2, 1, 1};
  navigatori().NumeriSfondi = {0, 4, 12};
  navigatori().NumeriMaschere = {0, 5};
  navigatori().CategoriaCornici = QStringLiteral("filetti\\");
  navigatori().CategoriaMaschere = QStringLiteral("classiche\\");
  album().CategoriaSfondi = QStringLiteral("Onde\\");
  AutoComponi(fc);
  for (int k = 1; k <= 6; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    EXPECT_EQ(p.Sfondo, QStringLiteral("Onde\\ | 255 | False | False"));
    EXPECT_GE(p.NumeroModello, 1);
    EXPECT_LE(p.NumeroModello, 12);
    for (int j : SlotUsati(p)) {
      const DatiFoto& f = p.Foto[size_t(j)];
      EXPECT_EQ(f.Cornice, QStringLiteral("filetti\\3"));
      ASSERT_TRUE(f.Maschera.startsWith(QStringLiteral("classiche\\")));
      // "classiche\" is 10 characters long, so what follows is the model number: "classiche\5"
      // gives 5. Text that is not a number gives 0 and fails the lower bound.
      const int m = f.Maschera.mid(10).toInt();
      EXPECT_GE(m, 1);
      EXPECT_LE(m, 5);
    }
  }
}

// Twenty photos at nine per sheet fill two sheets and leave two on the third. The records are
// checked first, then the captions as read back from each sheet's objects file.
TEST_F(Composizione, ContactSheetsNineFramedCaptionedPhotosAndNothingOnEmptyPlaces) {
  Album(3);
  Foto(20);
  progetto().AlbumProvini = Vero;
  navigatori().CategoriaCornici = QStringLiteral("filetti\\");
  StatoComposizione& s = composizione();
  s.NumeroCorniceAuto = 1;
  s.NumeroSfondoAuto = 1;
  album().TestoInizio = 1;  // left over from an abandoned album: no shift
  nuovoAlbum().FotoPerPagina = 9;
  AutoComponi(fc);
  EXPECT_EQ(striscia.ThumbCount(), 0);
  const int quante[3] = {9, 9, 2};
  // Where each caption shows, in pixels, and what its slot holds, in fifteenths of a pixel.
  const QPoint didascalie[9] = {{35, 147},  {243, 147}, {449, 147}, {35, 295}, {243, 295},
                                {449, 295}, {35, 443},  {243, 443}, {449, 443}};
  // Divided by 15 and cut to whole pixels these give the points above: 6748 / 15 = 449.87 shows at
  // 449, and 2210 / 15 = 147.33 at 147.
  const QPoint quindicesimi[9] = {{525, 2210}, {3645, 2210}, {6748, 2210},
                                  {525, 4430}, {3645, 4430}, {6748, 4430},
                                  {525, 6645}, {3645, 6645}, {6748, 6645}};
  // Runs on across the sheets, so the second one starts at IMG_0010.jpg and the third at
  // IMG_0019.jpg.
  int numero = 1;
  for (int k = 1; k <= 3; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    const std::vector<int> sl = SlotUsati(p);
    ASSERT_EQ(int(sl.size()), quante[k - 1]) << "foglio " << k;
    EXPECT_EQ(p.Sfondo, QStringLiteral("Pittorico\\ | 255 | False | False"));
    for (int i = 0; i < quante[k - 1]; ++i, ++numero) {
      const DatiFoto& f = p.Foto[size_t(sl[size_t(i)])];
      const QString nome = QStringLiteral("IMG_%1.jpg").arg(numero, 4, 10, QLatin1Char('0'));
      EXPECT_EQ(f.NomeFotoOrigine, QStringLiteral("\\") + nome);
      EXPECT_EQ(f.Cornice, QStringLiteral("filetti\\1"));
      EXPECT_EQ(f.Bloccata, Vero);
      EXPECT_EQ(std::lround(f.Altezza), 129);
      // In the first row 147 - 131 = 16 is the photo's top; with a height of 129 it ends at 145,
      // two pixels above its caption.
      EXPECT_EQ(f.PosY, didascalie[i].y() - 131);
      // Text slots go by place from 1, so the caption of place i is at i + 1 whatever slot its
      // photo took.
      const DatiTesto& t = p.Testi[size_t(i + 1)];
      EXPECT_EQ(PartiSlotTesto(t.Testo).value(0), nome);
      EXPECT_EQ(t.Font, QStringLiteral("Arial"));
      EXPECT_EQ(t.Colore, 255);
      EXPECT_EQ(t.PosX, quindicesimi[i].x());
      EXPECT_EQ(t.PosY, quindicesimi[i].y());
    }
    // On the third sheet this covers places 3 to 9; on a full sheet it does not run.
    for (int i = quante[k - 1] + 1; i <= 9; ++i) {
      EXPECT_TRUE(p.Testi[size_t(i)].Testo.isEmpty()) << "foglio " << k << " posto " << i;
      EXPECT_TRUE(p.Foto[size_t(i)].Cornice.isEmpty());
    }
    // the captions are in the sheet's objects file, each under its photo: at the left edge of
    // the photo's cell, just below it
    imaging::ImageCanvas letto;
    // A fresh canvas loads the file, so the captions checked here are those on disk and not those
    // still in memory.
    ASSERT_TRUE(letto.LoadFromFileIEV(FileOggettiPagina(k + 2)));
    // Exactly one object per photo: an empty place must not leave even a blank caption in the
    // file.
    ASSERT_EQ(letto.ObjectsCount(), quante[k - 1]);
    for (int i = 0; i < quante[k - 1]; ++i) {
      SCOPED_TRACE(testing::Message() << "foglio " << k << " didascalia " << i + 1);
      const DatiFoto& f = p.Foto[size_t(sl[size_t(i)])];
      const int x = letto.GetObjectProperty(i, QStringLiteral("LEFT")).toInt();
      const int y = letto.GetObjectProperty(i, QStringLiteral("TOP")).toInt();
      EXPECT_EQ(QPoint(x, y), didascalie[i]);
      // Cells start at 35, 243 and 451. The third column's captions stand at 449, which is why the
      // check below allows two pixels.
      const int cella = 35 + 208 * (i % 3), fondoFoto = f.PosY + int(std::lround(f.Altezza));
      EXPECT_LE(std::abs(x - cella), 2);
      EXPECT_GE(y, fondoFoto);
      EXPECT_LE(y, fondoFoto + 5);
    }
  }
}

}  // namespace
}  // namespace q4::prova
