// The page files of an album page: layers file, objects file and navigator thumbnail written from
// the canvas; nothing for the cover records; the album stays unsaved across page saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <functional>
#include <iterator>
#include <optional>

#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/PagineNascoste.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/album/AmbientePagine.h"
#include "tests/support/LimiteFile.h"
#include "tests/support/RispostaMessaggio.h"

using namespace q4;
using q4::prova::AmbientePagine;

namespace {

const QColor Arancio(230, 140, 40);
const QColor Rosso(220, 20, 30);

class FilePagina : public AmbientePagine {
 protected:
  void SetUp() override {
    AmbientePagine::SetUp();
    for (int p = 2; p <= album().NumeroPagine - 1; ++p)
      striscia.ThumbSetPicture(p - 2, QImage(10, 10, QImage::Format_RGB32));
    finestra.ImageEnMultiX2 = &striscia;
  }

  // A page of one colour with one photo layer in front.
  void PaginaSullaTela(QColor sfondo, int fotoX, int fotoY) {
    x1.Clear();
    x1.RemoveAllLayers();
    x1.RemoveAllObjects();
    QImage im(669, 473, QImage::Format_RGB32);
    im.fill(sfondo);
    x1.SetCurrentImage(im);
    x1.LayersSetName(0, StringaDatiLivelloSfondo(album().Pagine[3].Sfondo, 1));
    const int l = x1.LayersAdd();
    QImage foto(100, 80, QImage::Format_RGB32);
    foto.fill(Rosso);
    x1.SetCurrentImage(foto);
    x1.LayersSetPosX(l, fotoX);
    x1.LayersSetPosY(l, fotoY);
    x1.LayersSetName(l, StringaDatiLivelloIniziale());
    const int t = x1.AddObject();
    x1.SetObjectProperty(t, QStringLiteral("TEXT"), QStringLiteral("Estate 2023"));
    x1.SetObjectProperty(t, QStringLiteral("LEFT"), QStringLiteral("300"));
    x1.SetObjectProperty(t, QStringLiteral("TOP"), QStringLiteral("400"));
  }

  imaging::ThumbStripModel striscia;
};

QByteArray Contenuto(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(FilePagina, FirstAlbumPageGetsItsThreeFilesAndItsThumbnail) {
  PaginaSullaTela(Arancio, 200, 150);
  salvaNavigPagina(finestra);
  EXPECT_TRUE(QFile::exists(lavoro + QStringLiteral("/pagina 3.lyr")));
  EXPECT_TRUE(QFile::exists(lavoro + QStringLiteral("/pagina 3.iev")));
  const QString nav = lavoro + QStringLiteral("/Nav_pagina 3.jpg");
  ASSERT_TRUE(QFile::exists(nav));

  // W = Int(668.957 + 10) = 678 wide, the page's 669 x 473 scaled to that width.
  const QImage miniatura(nav);
  EXPECT_EQ(miniatura.size(), QSize(678, 479));
  EXPECT_EQ(MisuraMiniatura(fondazione().PaginaLarghezza, fondazione().PaginaAltezza),
            QSize(678, 479));
  EXPECT_NEAR(miniatura.dotsPerMeterX(), 11811, 2);  // 300 dpi
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(20, 20), Arancio));
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(256, 193), Rosso));
  // Strip entry 1 shows record 3.
  EXPECT_EQ(striscia.ThumbPicture(1).size().width(), 240);
  EXPECT_TRUE(prova::Simile(striscia.ThumbPicture(1).pixelColor(5, 5), Arancio, 12));

  imaging::ImageCanvas letto;
  ASSERT_TRUE(letto.LoadFromFileIEV(FileOggettiPagina(3)));
  EXPECT_EQ(letto.ObjectsCount(), 1);
  EXPECT_EQ(letto.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Estate 2023"));
}

// A page whose files cannot be written is told once, when they first fail, and again only once
// they were written in between; while a build of many pages runs, one message at its end names
// the first file that failed and how many pages, leaving out a page written again meanwhile and
// one told before. The cover tells its own failures.
TEST_F(FilePagina, PageFilesThatCannotBeWrittenAreToldOnce) {
  prova::ModaliDiProva modali;
  modali.InstallaModali();
  PaginaSullaTela(Arancio, 200, 150);
  int x = 200;
  // Each write is of a page moved a little: a file that holds the bytes already is not written.
  const auto scrivi = [&](int record, bool conPosto) {
    x1.LayersSetPosX(1, ++x);
    std::optional<prova::LimiteFile> limite;
    if (!conPosto) limite.emplace(64);
    return SalvaLivelliPagina_lyr(x1, record);
  };
  const auto detti = [&] {
    QStringList m;
    for (const auto& d : modali.messaggi) m << d.riga1 + QStringLiteral(" | ") + d.riga2;
    modali.messaggi.clear();
    return m;
  };

  EXPECT_FALSE(scrivi(3, false));
  QStringList m = detti();
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].contains(QStringLiteral("della pagina 1 "))) << m[0].toStdString();
  EXPECT_TRUE(m[0].contains(QStringLiteral("pagina 3.lyr"))) << m[0].toStdString();
  EXPECT_FALSE(m[0].contains(lavoro)) << m[0].toStdString();  // the file by its name alone
  EXPECT_FALSE(scrivi(3, false));
  EXPECT_TRUE(detti().isEmpty());
  EXPECT_TRUE(PaginaNonScritta(3));
  EXPECT_TRUE(scrivi(3, true));
  EXPECT_FALSE(PaginaNonScritta(3));
  EXPECT_TRUE(detti().isEmpty());
  EXPECT_FALSE(scrivi(3, false));
  EXPECT_EQ(detti().size(), 1);
  EXPECT_FALSE(scrivi(1, false));
  EXPECT_TRUE(detti().isEmpty());

  {
    const AvvisoPagineNonScritte avviso;
    for (int r : {5, 4, 6, 3}) EXPECT_FALSE(scrivi(r, false)) << r;
    EXPECT_TRUE(scrivi(6, true));
    EXPECT_TRUE(detti().isEmpty());
  }
  m = detti();
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].contains(QStringLiteral("di 2 pagine"))) << m[0].toStdString();
  EXPECT_TRUE(m[0].contains(QStringLiteral("pagina 3: "))) << m[0].toStdString();
  EXPECT_TRUE(m[0].contains(QStringLiteral("pagina 5.lyr"))) << m[0].toStdString();

  // One whose caller tells the user itself says nothing, and the pages stay marked.
  {
    const AvvisoPagineNonScritte taciuto(false);
    EXPECT_FALSE(scrivi(7, false));
  }
  EXPECT_TRUE(detti().isEmpty());
  EXPECT_TRUE(PaginaNonScritta(7));
  prova::ModaliDiProva::TogliModali();
}

// A page whose text is longer than its objects file takes (one set by code, no box makes it)
// keeps its photos: the layers file is written, the objects file is left as it was, and the
// message names the text as the reason and says the photos were saved. The cover's two files
// stay as they were, its editor keeping the cover. Neither file of the page was written.
TEST_F(FilePagina, ATextTheObjectsFileCannotTakeLeavesThePhotosWritten) {
  prova::ModaliDiProva modali;
  modali.InstallaModali();
  x1.SetFileLimits(LimitiFilePagina());
  for (const int record : {3, 1}) {
    SCOPED_TRACE(record);
    PaginaSullaTela(Arancio, 200, 150);
    ASSERT_TRUE(SalvaLivelliPagina_lyr(x1, record)) << x1.LastError().toStdString();
    const QByteArray livelli = Contenuto(FileLivelliPagina(record));
    const QByteArray oggetti = Contenuto(FileOggettiPagina(record));
    modali.messaggi.clear();

    x1.LayersSetPosX(1, 260);
    x1.SetObjectProperty(0, QStringLiteral("TEXT"),
                         QString(LimitiFilePagina().valueLength + 1, u'x'));
    EXPECT_FALSE(SalvaLivelliPagina_lyr(x1, record));
    EXPECT_EQ(Contenuto(FileOggettiPagina(record)), oggetti);
    if (record == 1) {
      EXPECT_EQ(Contenuto(FileLivelliPagina(record)), livelli);
      continue;
    }
    EXPECT_TRUE(PaginaNonScritta(record));
    imaging::ImageCanvas letta;
    ASSERT_TRUE(letta.LayersLoadFromFile(FileLivelliPagina(record)))
        << letta.LastError().toStdString();
    ASSERT_EQ(letta.LayersCount(), 2);
    EXPECT_EQ(letta.LayersGetPosX(1), 260);
    ASSERT_EQ(modali.messaggi.size(), 1u);
    const QString detto = modali.messaggi[0].riga1;
    for (const char* parte :
         {"pagina 3.iev", "valore di TEXT troppo lungo: 65535 caratteri, al massimo 65534",
          "Le foto della pagina sono state salvate: accorciare il testo."})
      EXPECT_TRUE(detto.contains(QString::fromUtf8(parte))) << detto.toStdString();
  }
  prova::ModaliDiProva::TogliModali();
}

TEST_F(FilePagina, PreviewOfAPlacedPhotoLiesInTheWorkingFolderItself) {
  struct Caso {
    const char* nome;
    const char* atteso;  // relative to the working folder; empty: no preview
  };
  const Caso casi[] = {
      {"\\Spiaggia, agosto_3_1.jpg", "Spiaggia, agosto_3_1.jpg"},
      {"senza barra_4_2.png", "senza barra_4_2.png"},
      {"\\..\\..\\segreto.jpg", ""},
      {"\\FotoOrigine\\altra.jpg", ""},
      {"\\..", ""},
      {"/etc/passwd", ""},
      {"", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString atteso = QString::fromUtf8(c.atteso);
    EXPECT_EQ(AnteprimaFoto(QString::fromUtf8(c.nome)),
              atteso.isEmpty() ? QString() : lavoro + QStringLiteral("/") + atteso);
  }
  fondazione().PercorsoLavoro.clear();  // no album open: no working folder to look into
  EXPECT_TRUE(AnteprimaFoto(QStringLiteral("\\foto_3_1.jpg")).isEmpty());
}

TEST_F(FilePagina, CoverRecordsWriteNothingAndHideTheCanvas) {
  imaging::ImageCanvasWidget tela;
  tela.show();
  finestra.ImageEnX1 = &tela;
  for (int p : {1, 2, 9, 10}) {
    SCOPED_TRACE(p);
    album().PaginaCorrente = static_cast<std::int16_t>(p);
    tela.setVisible(true);
    salvaNavigPagina(finestra);
    EXPECT_TRUE(tela.isHidden());
    SalvaLivelliPagina_lyr(tela);
    EXPECT_FALSE(QFile::exists(FileLivelliPagina(p)));
    EXPECT_FALSE(QFile::exists(FileOggettiPagina(p)));
    EXPECT_FALSE(QFile::exists(MiniaturaPagina(p)));
  }
}

TEST_F(FilePagina, PageSavesLeaveTheAlbumUnsaved) {
  album().AlbumModificato = Vero;
  for (int p : {3, 4, 8}) {
    album().PaginaCorrente = static_cast<std::int16_t>(p);
    PaginaSullaTela(Arancio, 10, 10);
    salvaNavigPagina(finestra);
    ASSERT_TRUE(QFile::exists(MiniaturaPagina(p)));
    EXPECT_NE(album().AlbumModificato, Falso) << "after the files of record " << p;
  }
  // Nor do they mark an unchanged album as changed.
  album().AlbumModificato = Falso;
  salvaNavigPagina(finestra);
  EXPECT_EQ(album().AlbumModificato, Falso);

  // The builders write page files too: a page shown again, a page built from its record, every
  // page rebuilt, a page of a series without its files.
  album().AlbumModificato = Vero;
  MettiFoto(5, 1, Rosso, 20, 20);
  const std::function<void()> scritture[] = {
      [&] {
        album().PaginaCorrente = 5;
        CostruisceLaPagina(finestra);
      },
      [&] {
        album().PaginaCorrente = 5;
        statoPagine().RicostruisciDaRecord = Vero;
        CostruisceLaPagina(finestra);
      },
      [&] { CostruisceLePagineNascoste(finestra); },
      [&] {
        album().PaginaCorrente = 6;
        statoPagine().CostruzioneInSerie = Vero;
        salvaNavigPagina(finestra);
        statoPagine().CostruzioneInSerie = Falso;
      },
  };
  for (std::size_t i = 0; i < std::size(scritture); ++i) {
    scritture[i]();
    EXPECT_NE(album().AlbumModificato, Falso) << "after writing " << i;
  }
  EXPECT_TRUE(QFile::exists(FileLivelliPagina(6)));
}

TEST_F(FilePagina, WhileAnAlbumOpensTheThumbnailComesFromTheFilesOnDisk) {
  PaginaSullaTela(Arancio, 200, 150);
  salvaNavigPagina(finestra);
  const QByteArray livelli = Contenuto(FileLivelliPagina(3));
  QFile::remove(MiniaturaPagina(3));

  PaginaSullaTela(Qt::darkGreen, 200, 150);
  fondazione().MsgConElenco = Vero;
  salvaNavigPagina(finestra);
  EXPECT_EQ(Contenuto(FileLivelliPagina(3)), livelli);
  const QImage miniatura(MiniaturaPagina(3));
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(20, 20), Arancio));
}

TEST_F(FilePagina, PhotoOffTheLeftEdgeDoesNotShiftTheThumbnail) {
  PaginaSullaTela(Arancio, -50, -30);  // the photo covers page pixels 0..49 and 0..49
  salvaNavigPagina(finestra);
  const QImage miniatura(MiniaturaPagina(3));
  ASSERT_EQ(miniatura.size(), QSize(678, 479));
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(20, 20), Rosso));
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(75, 20), Arancio));
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(20, 75), Arancio));
}

TEST_F(FilePagina, TurnedPhotoStickingOutDoesNotShiftTheThumbnail) {
  // A photo turned on the canvas (not yet fixed into its picture) near the top left corner: its
  // turned outline sticks out of the page although its box does not.
  PaginaSullaTela(Arancio, 10, 10);
  x1.LayersSetRotation(1, 45);
  SalvaLivelliPagina_lyr(x1);
  salvaNavigPagina(finestra);
  const QImage miniatura(MiniaturaPagina(3));
  EXPECT_EQ(miniatura.size(), QSize(678, 479));
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(61, 51), Rosso));  // the photo's centre
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(600, 400), Arancio));
}

TEST_F(FilePagina, SelectedPhotoLayerStoresItsBoxInItsSlot) {
  MettiFoto(3, 1, Rosso, 0, 0);
  PaginaSullaTela(Arancio, 77, 88);
  x1.LayersSetWidth(1, 120);
  x1.LayersSetHeight(1, 80);
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  salvaNavigPagina(finestra);
  const DatiFoto& f = album().Pagine[3].Foto[1];
  EXPECT_EQ(f.PosX, 77);
  EXPECT_EQ(f.PosY, 88);
  EXPECT_EQ(f.Larghezza, 120);
  EXPECT_EQ(f.Altezza, 80);

  // With the background selected no slot is written.
  x1.LayersSetPosX(1, 5);
  x1.LayersCurrent(0);
  salvaNavigPagina(finestra);
  EXPECT_EQ(album().Pagine[3].Foto[1].PosX, 77);
}

// A page saved again as it was leaves its three files as they are (nothing written, nothing
// drawn); moved, it gets new files and a thumbnail that shows where the photo went, and the
// strip shows that thumbnail.
TEST_F(FilePagina, APageSavedUnchangedKeepsItsFilesAndAChangeRedrawsTheThumbnail) {
  auto inode = [](const QString& p) {
    struct stat st {};
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? long(st.st_ino) : -1;
  };
  const QString files[] = {FileLivelliPagina(3), FileOggettiPagina(3), MiniaturaPagina(3)};
  PaginaSullaTela(Arancio, 200, 150);
  salvaNavigPagina(finestra);
  std::vector<long> prima;
  for (const QString& f : files) prima.push_back(inode(f));
  PaginaSullaTela(Arancio, 200, 150);  // the same page made again on the canvas
  salvaNavigPagina(finestra);
  for (std::size_t i = 0; i < std::size(files); ++i)
    EXPECT_EQ(inode(files[i]), prima[i]) << files[i].toStdString();

  x1.LayersSetPosX(1, 450);
  salvaNavigPagina(finestra);
  EXPECT_NE(inode(FileLivelliPagina(3)), prima[0]);
  EXPECT_NE(inode(MiniaturaPagina(3)), prima[2]);
  const QImage miniatura(MiniaturaPagina(3));
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(256, 193), Arancio));
  EXPECT_TRUE(prova::Simile(miniatura.pixelColor(506, 193), Rosso));
  EXPECT_TRUE(prova::Simile(striscia.ThumbPicture(1).pixelColor(178, 68), Rosso, 30));

  // A thumbnail taken away is drawn again, though the page files did not change.
  ASSERT_TRUE(QFile::remove(MiniaturaPagina(3)));
  salvaNavigPagina(finestra);
  EXPECT_TRUE(prova::Simile(QImage(MiniaturaPagina(3)).pixelColor(506, 193), Rosso));
}

// A page saved again with only another photo current, selected or locked gets its layers file
// with those marks, and keeps its thumbnail as it was: drawing it afresh gives the same bytes.
TEST_F(FilePagina, APageSavedWithOnlyItsSelectionOrLocksChangedKeepsItsThumbnail) {
  auto inode = [](const QString& p) {
    struct stat st {};
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? long(st.st_ino) : -1;
  };
  PaginaSullaTela(Arancio, 200, 150);
  salvaNavigPagina(finestra);
  const long miniatura = inode(MiniaturaPagina(3));
  const QByteArray disegnata = Contenuto(MiniaturaPagina(3));
  const QByteArray livelli = Contenuto(FileLivelliPagina(3));
  ASSERT_FALSE(disegnata.isEmpty());

  x1.LayersCurrent(1);
  x1.LayersSetSelected(1, true);
  x1.LayersSetLocked(1, true);
  salvaNavigPagina(finestra);
  EXPECT_NE(Contenuto(FileLivelliPagina(3)), livelli);
  imaging::ImageCanvas letta;
  ASSERT_TRUE(letta.LayersLoadFromFile(FileLivelliPagina(3)));
  EXPECT_TRUE(letta.LayersGetLocked(1));
  EXPECT_TRUE(letta.LayersGetSelected(1));
  EXPECT_EQ(inode(MiniaturaPagina(3)), miniatura) << "not drawn again";
  EXPECT_TRUE(prova::Simile(striscia.ThumbPicture(1).pixelColor(5, 5), Arancio, 12));

  ASSERT_TRUE(QFile::remove(MiniaturaPagina(3)));
  salvaNavigPagina(finestra);
  EXPECT_EQ(Contenuto(MiniaturaPagina(3)), disegnata);
}

// The page's model is in its thumbnail only where the layers file does not read: a page saved
// again unchanged while another page's model is current (the last page built was another) keeps
// its thumbnail, and so do the pages alike that copy it.
TEST_F(FilePagina, APageSavedUnchangedUnderAnotherModelKeepsItsThumbnail) {
  auto inode = [](const QString& p) {
    struct stat st {};
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? long(st.st_ino) : -1;
  };
  album().CategoriaSfondi = QStringLiteral("Classico\\");
  album().ModelloCorrente = 2;
  PaginaSullaTela(Arancio, 200, 150);
  salvaNavigPagina(finestra);
  const long miniatura = inode(MiniaturaPagina(3));
  ASSERT_NE(miniatura, -1);

  album().ModelloCorrente = 5;
  PaginaSullaTela(Arancio, 200, 150);
  salvaNavigPagina(finestra);
  EXPECT_EQ(inode(MiniaturaPagina(3)), miniatura) << "not drawn again";

  album().PaginaCorrente = 4;
  salvaNavigPagina(finestra);
  EXPECT_EQ(Contenuto(MiniaturaPagina(4)), Contenuto(MiniaturaPagina(3))) << "copied";
  EXPECT_TRUE(prova::Simile(QImage(MiniaturaPagina(4)).pixelColor(256, 193), Rosso));
}

// A page strip filled again decodes only the thumbnails that changed, and shows each as it is
// on disk.
TEST_F(FilePagina, SavedThumbnailIsReadAgainOnlyWhenItChanged) {
  PaginaSullaTela(Arancio, 200, 150);
  salvaNavigPagina(finestra);
  const QImage a = MiniaturaSalvata(MiniaturaPagina(3));
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(MiniaturaSalvata(MiniaturaPagina(3)).cacheKey(), a.cacheKey()) << "the same file";
  x1.LayersSetPosX(1, 450);
  salvaNavigPagina(finestra);
  const QImage b = MiniaturaSalvata(MiniaturaPagina(3));
  EXPECT_NE(b.cacheKey(), a.cacheKey());
  EXPECT_TRUE(prova::Simile(b.pixelColor(506, 193), Rosso));
  ASSERT_TRUE(QFile::remove(MiniaturaPagina(3)));
  EXPECT_TRUE(MiniaturaSalvata(MiniaturaPagina(3)).isNull());
}

// Pages of the same files (pages just added, with one background) have one thumbnail, copied
// from another only while that one is as it was written; the strip shows each.
TEST_F(FilePagina, PagesAlikeShareAThumbnailOnlyFromOneUnchanged) {
  PaginaSullaTela(Arancio, 200, 150);
  for (int p : {3, 4}) {
    album().PaginaCorrente = static_cast<std::int16_t>(p);
    salvaNavigPagina(finestra);
  }
  ASSERT_FALSE(Contenuto(MiniaturaPagina(3)).isEmpty());
  EXPECT_EQ(Contenuto(MiniaturaPagina(4)), Contenuto(MiniaturaPagina(3)));
  EXPECT_TRUE(prova::Simile(striscia.ThumbPicture(2).pixelColor(5, 5), Arancio, 12));

  // Both replaced by another picture: neither is a source any more, page 5 draws its own.
  QImage blu(678, 479, QImage::Format_RGB32);
  blu.fill(Qt::blue);
  ASSERT_TRUE(blu.save(MiniaturaPagina(3)) && blu.save(MiniaturaPagina(4)));
  album().PaginaCorrente = 5;
  salvaNavigPagina(finestra);
  const QImage cinque(MiniaturaPagina(5));
  EXPECT_TRUE(prova::Simile(cinque.pixelColor(20, 20), Arancio));
  EXPECT_TRUE(prova::Simile(cinque.pixelColor(256, 193), Rosso));
  EXPECT_TRUE(prova::Simile(striscia.ThumbPicture(3).pixelColor(5, 5), Arancio, 12));
}

// A save while thumbnails wait writes the page files but draws no thumbnail; the next save after
// Riprendi draws it, once; one still owed when the wait ends is drawn then, from the files.
TEST_F(FilePagina, OwedThumbnailIsDrawnOnceAfterTheWait) {
  const auto inode = [](const QString& f) {
    struct stat st {};
    return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  PaginaSullaTela(Arancio, 200, 150);
  {
    MiniatureRimandate attesa(finestra);
    salvaNavigPagina(finestra);
    EXPECT_TRUE(QFile::exists(FileLivelliPagina(3)));
    EXPECT_FALSE(QFile::exists(MiniaturaPagina(3)));
    attesa.Riprendi();
    x1.LayersSetPosX(1, 450);
    salvaNavigPagina(finestra);
    ASSERT_TRUE(QFile::exists(MiniaturaPagina(3)));
  }
  const ino_t disegnata = inode(MiniaturaPagina(3));
  EXPECT_NE(disegnata, ino_t(0));
  EXPECT_TRUE(prova::Simile(QImage(MiniaturaPagina(3)).pixelColor(506, 193), Rosso));

  x1.LayersSetPosX(1, 100);
  {
    MiniatureRimandate attesa(finestra);
    salvaNavigPagina(finestra);
    EXPECT_EQ(inode(MiniaturaPagina(3)), disegnata) << "owed, not drawn";
  }
  EXPECT_NE(inode(MiniaturaPagina(3)), disegnata);
  const QImage dopo(MiniaturaPagina(3));
  EXPECT_TRUE(prova::Simile(dopo.pixelColor(150, 193), Rosso));
  EXPECT_TRUE(prova::Simile(dopo.pixelColor(506, 193), Arancio));
}

TEST_F(FilePagina, SeriesBuildMakesTheFilesOfAPageWithoutThem) {
  MettiFoto(4, 1, Rosso, 40, 50);
  album().PaginaCorrente = 4;
  statoPagine().CostruzioneInSerie = Vero;
  salvaNavigPagina(finestra);
  imaging::ImageCanvas letto;
  ASSERT_TRUE(letto.LayersLoadFromFile(FileLivelliPagina(4)));
  ASSERT_EQ(letto.LayersCount(), 2);
  EXPECT_EQ(letto.LayersGetPosX(1), 40);
  EXPECT_EQ(CampiDaStringa(letto.LayersGetName(1))[0], QStringLiteral("\\foto1.jpg"));
  EXPECT_TRUE(QFile::exists(FileOggettiPagina(4)));
  EXPECT_FALSE(QFile::exists(MiniaturaPagina(4)));
}

}  // namespace
