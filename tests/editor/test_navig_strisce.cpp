// The navigator tabs, the category menus and the strips' clicks of the main window: which strip a
// tab shows and on which records, the menus built from their files, the toning, masks and frames
// over their scopes, the layouts applied, and the cover command.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QTest>
#include <cmath>
#include <new>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/SfondiPersonali.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/outofmemory.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"

// Readable places in test failures.
static void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << ',' << p.y(); }

namespace q4::prova {
namespace {

QByteArray Leggi(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
}

QStringList Menu(const ui::MenuItem* m) {
  QStringList c;
  for (int i = 0; i < m->Count(); ++i) c.append(m->Item(i)->Caption());
  return c;
}

class NavigStrisce : public ProvaFinestra {
 protected:
  void TearDown() override {
    resetNavigatori();
    ProvaFinestra::TearDown();
  }
  FormAlbum_libero& ConAlbum() {
    FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int) { return 1; });
    f.PosizionaNavigatore();
    return f;
  }
  // A photo on slot `slot` of record `record` (its copy and its preview on disk); the page is
  // then built again from its record.
  DatiFoto& Foto(int record, int slot, const QString& nome, int w = 80, int h = 60) {
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(QColor(40 * slot % 255, 120, 200));
    im.save(fondazione().PercorsoFotoOrigine + QLatin1Char('/') + nome, "JPEG", 90);
    const QString locale =
        QStringLiteral("%1_%2_%3.jpg").arg(nome.left(nome.size() - 4)).arg(record).arg(slot);
    im.save(Lavoro() + QLatin1Char('/') + locale, "JPEG", 90);
    DatiFoto& d = album().Pagine[std::size_t(record)].Foto[std::size_t(slot)];
    d.NomeFotoOrigine = QLatin1Char('\\') + nome;
    d.NomeFotoLocale = QLatin1Char('\\') + locale;
    d.Orientamento = w > h ? QStringLiteral("O") : QStringLiteral("V");
    d.RapportoDim = float(w) / float(h);
    d.Larghezza = 120;
    d.Altezza = 120 / d.RapportoDim;
    d.PosX = static_cast<std::int16_t>(20 * slot);
    d.PosY = static_cast<std::int16_t>(20 * slot);
    d.Trasparenza = 255;
    return d;
  }
  void Costruisci(FormAlbum_libero& f, int record) {
    album().PaginaCorrente = static_cast<std::int16_t>(record);
    statoPagine().RicostruisciDaRecord = Vero;
    CostruisceLaPagina(f.FinestraDiPagina());
    statoPagine().RicostruisciDaRecord = Falso;
  }
  static void Mostra(FormAlbum_libero& f, int record) {
    f.TextPagina->SetText(QString::number(record - 2));
    int invio = 13;
    f.TextPagina_KeyPress(invio);
  }
  // The album with a photo and its files on the front cover, album page 3 shown.
  FormAlbum_libero& ConCopertina() {
    FormAlbum_libero& f = ConAlbum();
    Foto(1, 1, QStringLiteral("fronte.jpg"));
    CreaFile(FileLivelliPagina(1), "livelli copertina");
    CreaFile(FileOggettiPagina(1), "testi copertina");
    Mostra(f, 5);
    return f;
  }
  bool InVista(StrisciaMiniature* s) { return s->Top() > 0 && s->Visible(); }
  // Record `record` shown with one text on it, its files written; the objects file's bytes.
  QByteArray ConTesto(FormAlbum_libero& f, int record, const QString& testo) {
    Mostra(f, record);
    const int i = f.ImageEnX1->AddObject();
    f.ImageEnX1->SetObjectProperty(i, QStringLiteral("TEXT"), testo);
    salvaNavigPagina(f.FinestraDiPagina());
    return Leggi(FileOggettiPagina(record));
  }
};

TEST_F(NavigStrisce, PersonalBackgroundsAreNamedByTheirFileAndAClickFindsTheirRow) {
  FormAlbum_libero& f = ConAlbum();
  // The album's own copy and one of the program's collection, each a thumbnail and a page-size
  // picture in its folders.
  const QString base = Lavoro() + QStringLiteral("/sfondi/");
  TabellaSfondiPersonali t(4);
  const auto riga = [&](int r, const QString& nome, const char* origine) {
    const QString cartella = base + QString::fromLatin1(origine);
    for (const char* taglia : {"/nav/", "/pagina/"}) {
      QDir().mkpath(cartella + QString::fromLatin1(taglia));
      QImage im(60, 42, QImage::Format_RGB32);
      im.fill(QColor(30 * r, 90, 160));
      ASSERT_TRUE(im.save(cartella + QString::fromLatin1(taglia) + nome, "JPEG"));
    }
    RigaSfondoPersonale& x = t[std::size_t(r)];
    x[ColCartellaNav] = cartella + QStringLiteral("/nav/");
    x[ColNomeFile] = nome;
    x[ColOrigine] = QString::fromLatin1(origine);
    x[ColCartellaPagina] = cartella + QStringLiteral("/pagina/");
    x[ColCartellaStampa] = cartella + QStringLiteral("/stampa/");
  };
  riga(1, QStringLiteral("600000001.jpg"), "P");
  riga(2, QStringLiteral("600000002.jpg"), "G");
  sfondiPersonali().SfondiPersonaliAlbum = t;
  album().CategoriaSfondi = QStringLiteral("personalizzati\\");
  f.RiempiElencoSfondi();
  // Under each picture the background's name, as the backgrounds window shows it.
  ASSERT_EQ(f.ImageEnMultiX3->ThumbCount(), 2);
  EXPECT_EQ(f.ImageEnMultiX3->ThumbGetText(0, 2), QStringLiteral("600000001.jpg"));
  EXPECT_EQ(f.ImageEnMultiX3->ThumbGetText(1, 2), QStringLiteral("600000002.jpg"));
  // The collection's thumbnail gone: the message names that background's picture.
  ASSERT_TRUE(QFile::remove(base + QStringLiteral("G/nav/600000002.jpg")));
  modali.clear();
  f.ImageEnMultiX3->ThumbClick(1);
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.endsWith(base + QStringLiteral("G/pagina/600000002.jpg")))
      << modali[0].riga1.toStdString();
}

TEST_F(NavigStrisce, EffectTabsOnlyOnAlbumPages) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  StatoEditor& e = editor();
  const int N = a.NumeroPagine;
  ui::testing::ScopedPopupHook menu([](ui::PopupMenu&, QMenu& m) { ui::testing::DismissMenu(m); });
  for (int r : {1, 2, N - 1, N, 3, N - 2}) {
    Mostra(f, r);
    a.PaginaCorrente = static_cast<std::int16_t>(r);
    f.PremiPannellino(1);
    ASSERT_TRUE(InVista(f.ImageEnMultiX2));
    f.PremiPannellino(3);
    const bool album = r >= 3 && r <= N - 2;
    EXPECT_EQ(InVista(f.ImageEnMultiX3), album) << r;
    EXPECT_FALSE(InVista(f.ImageEnMultiX2)) << "the strip shown before is hidden, " << r;
    EXPECT_EQ(e.StatoPannellino[3], Vero) << r;
    EXPECT_EQ(statoPagine().PannelloAttivo,
              album ? QStringLiteral("sfondi") : QStringLiteral("navigatore"));
  }
  // With the final page the inside back cover takes backgrounds too.
  statoPagine().PaginaFinale = Vero;
  a.PaginaCorrente = static_cast<std::int16_t>(N - 1);
  f.PremiPannellino(3);
  EXPECT_TRUE(InVista(f.ImageEnMultiX3));
}

TEST_F(NavigStrisce, FramesAndMasksTabsRefuseAPageWithoutPhotos) {
  FormAlbum_libero& f = ConAlbum();
  StatoEditor& e = editor();
  Costruisci(f, 5);
  Mostra(f, 5);
  f.PremiPannellino(1);
  f.PictEffetti_MouseDown(2, ui::LeftButton, 0, 0, 0);
  EXPECT_EQ(e.StatoEffetti[2], Falso);
  EXPECT_TRUE(InVista(f.ImageEnMultiX2));
  EXPECT_TRUE(modali.empty());
  // A PNG photo refuses with the message, a JPEG one opens the masks strip.
  Foto(5, 1, QStringLiteral("logo.png"));
  Costruisci(f, 5);
  Mostra(f, 5);
  album().FotoCorrente = 1;
  f.PictEffetti_MouseDown(2, 3, 0, 0, 0);
  ASSERT_EQ(modali.size(), 1U);
  EXPECT_EQ(modali[0].riga1, QStringLiteral("NON puoi applicare la MASCHERA a questa immagine!"));
  album().Pagine[5].Foto[1].NomeFotoOrigine = QStringLiteral("\\logo.jpg");
  f.PictEffetti_MouseDown(2, 3, 0, 0, 0);  // a middle button: the strip, no menu
  EXPECT_EQ(e.StatoEffetti[2], Vero);
  EXPECT_TRUE(InVista(f.ImageEnMultiX5));
  EXPECT_EQ(statoPagine().PannelloAttivo, QStringLiteral("maschere"));
}

// A click on a photo of the page refills the masks strip for that photo. Under the photos tab the
// masks strip stays out of view, where it lay behind the photo strip and showed as a grey band
// round the delete button; under the masks tab it is in view at the strips' place, listing the
// masks for the photo. The frames strip's fill likewise shows it under its own tab only.
TEST_F(NavigStrisce, AStripFilledUnderAnotherTabStaysOutOfView) {
  FormAlbum_libero& f = ConAlbum();
  Foto(5, 1, QStringLiteral("a.jpg"));          // landscape
  Foto(5, 2, QStringLiteral("b.jpg"), 60, 80);  // upright
  Foto(7, 1, QStringLiteral("c.jpg"));
  QFile::copy(fondazione().PercorsoFotoOrigine + QStringLiteral("/c.jpg"),
              fondazione().PercorsoFotoOrigine + QStringLiteral("/libera.jpg"));
  Costruisci(f, 5);
  Mostra(f, 5);
  f.riempiListaFoto();
  ASSERT_GT(f.ImageEnMultiX1->ThumbCount(), 0);
  navigatori().CategoriaMaschere = QStringLiteral("classiche\\");
  navigatori().CategoriaCornici = QStringLiteral("legno\\");
  const QPoint posto(navigatori().StrisciaSinistra, navigatori().StrisciaAlto);
  const auto clic = [&f](int x, int y) {
    const QPointF v = f.ImageEnX1->CanvasToView(QPointF(x, y));
    f.ImageEnX1->MouseDown(0, 0, int(v.x()), int(v.y()));
    f.ImageEnX1->MouseUp(0, 0, int(v.x()), int(v.y()));
  };
  f.PremiPannellino(2);
  ASSERT_TRUE(InVista(f.ImageEnMultiX1));
  ASSERT_TRUE(f.PictCancella_Foto->Visible());
  clic(40, 40);
  ASSERT_EQ(album().FotoCorrente, 1);
  ASSERT_EQ(f.ImageEnMultiX5->ThumbCount(), 2) << "filled for the photo all the same";
  EXPECT_TRUE(f.ImageEnMultiX5->ThumbFileName(0).contains(QStringLiteral("/orizzontali/"),
                                                          Qt::CaseInsensitive));
  EXPECT_FALSE(InVista(f.ImageEnMultiX5));
  EXPECT_TRUE(InVista(f.ImageEnMultiX1));
  EXPECT_EQ(f.ImageEnMultiX1->pos(), posto);
  f.RiempiElencoEffettiCornici();
  ASSERT_EQ(f.ImageEnMultiX6->ThumbCount(), 2);
  EXPECT_FALSE(InVista(f.ImageEnMultiX6));
  // The masks tab: a click on the other photo refills the strip in view for it.
  f.PictEffetti_MouseDown(2, 3, 0, 0, 0);  // the middle button: no menu
  ASSERT_TRUE(InVista(f.ImageEnMultiX5));
  clic(50, 60);
  ASSERT_EQ(album().FotoCorrente, 2);
  EXPECT_TRUE(InVista(f.ImageEnMultiX5));
  EXPECT_EQ(f.ImageEnMultiX5->pos(), posto);
  EXPECT_TRUE(f.ImageEnMultiX5->ThumbFileName(0).contains(QStringLiteral("/verticali/"),
                                                          Qt::CaseInsensitive));
  // The frames tab and its fill from its menu.
  f.PictEffetti_MouseDown(1, 3, 0, 0, 0);
  f.RiempiElencoEffettiCornici();
  EXPECT_TRUE(InVista(f.ImageEnMultiX6));
  EXPECT_EQ(f.ImageEnMultiX6->pos(), posto);
}

TEST_F(NavigStrisce, ThePhotosTabOnAnEmptyStripOpensThePhotoDialog) {
  FormAlbum_libero& f = ConAlbum();
  int dialoghi = 0;
  f.MostraFormCartelle = [&] { ++dialoghi; };
  f.riempiListaFoto();
  f.PremiPannellino(2);
  EXPECT_EQ(dialoghi, 1);
  EXPECT_TRUE(InVista(f.ImageEnMultiX1));
  EXPECT_FALSE(f.PictCancella_Foto->Visible());
  Foto(7, 1, QStringLiteral("a.jpg"));
  QFile::copy(fondazione().PercorsoFotoOrigine + QStringLiteral("/a.jpg"),
              fondazione().PercorsoFotoOrigine + QStringLiteral("/b.jpg"));
  f.riempiListaFoto();
  ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);  // a.jpg is placed
  f.PremiPannellino(2);
  EXPECT_EQ(dialoghi, 1);
  EXPECT_TRUE(f.PictCancella_Foto->Visible());
  // The load-photos button: only an OK of the dialog marks the album changed.
  album().AlbumModificato = Falso;
  f.MostraFormCartelle = [] { fondazione().RisultatoDialogo = 0; };
  f.PictCaricaFoto_Click();
  EXPECT_EQ(album().AlbumModificato, Falso);
  f.MostraFormCartelle = [] { fondazione().RisultatoDialogo = -1; };
  f.PictCaricaFoto_Click();
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_EQ(statoPagine().PannelloAttivo, QStringLiteral("foto"));
}

TEST_F(NavigStrisce, APhotoPlacedFromTheStripLeavesFotoAlbumWithTheStrip) {
  FormAlbum_libero& f = ConAlbum();
  const QString origine = fondazione().PercorsoFotoOrigine;
  QImage im(120, 90, QImage::Format_RGB32);
  im.fill(Qt::darkCyan);
  for (const char* nome : {"uno.jpg", "due.jpg", "tre.jpg"})
    ASSERT_TRUE(im.save(origine + QLatin1Char('/') + QString::fromLatin1(nome), "JPEG", 90));
  Costruisci(f, 5);
  Mostra(f, 5);
  f.riempiListaFoto();
  ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 3);
  const QString resta0 = f.ImageEnMultiX1->ThumbFileName(0);
  const QString resta2 = f.ImageEnMultiX1->ThumbFileName(2);
  f.ImageEnMultiX1->ThumbClick(1);
  ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 2);
  EXPECT_EQ(album().FotoAlbum, (QStringList{QString(), resta0, resta2}));
  EXPECT_EQ(album().NumeroFotoInserite, 2);
  // The placed photo is now named by a record: a new fill leaves it out too.
  f.riempiListaFoto();
  EXPECT_EQ(album().FotoAlbum, (QStringList{QString(), resta0, resta2}));
}

TEST_F(NavigStrisce, ACategoryMenuOpensForTheUserOnly) {
  FormAlbum_libero& f = ConAlbum();
  Mostra(f, 5);
  QStringList aperti;
  ui::testing::ScopedPopupHook menu([&](ui::PopupMenu& p, QMenu& m) {
    aperti.append(p.Name());
    ui::testing::DismissMenu(m);
  });
  f.PremiPannellino(0);
  f.PremiPannellino(3);
  EXPECT_TRUE(aperti.isEmpty());
  f.PictPannellino_MouseDown(0, ui::RightButton, 0, 0, 10);
  f.PictPannellino_MouseDown(3, ui::LeftButton, 0, 0, 10);
  f.PictPannellino_MouseDown(1, ui::LeftButton, 0, 0, 10);  // pages: no menu
  EXPECT_EQ(aperti, (QStringList{"Menu_Layout", "Menu_sfondi"}));
}

TEST_F(NavigStrisce, MenusFromTheirFiles) {
  FormAlbum_libero& f = ConAlbum();
  StatoNavigatori& n = navigatori();
  ScriviFileProgramma(QStringLiteral("Effetti/MenuCornici.txt"), "filetti|12\r\nclassiche|8\r\n");
  ScriviFileProgramma(QStringLiteral("Effetti/MenuMaschere.txt"), "prima|2\r\nseconda|3\r\n");
  ScriviFileProgramma(QStringLiteral("Modello_O/MenuSfondi.txt"),
                      " Fiori |4\r\nPittorico|8\r\ncopertina rossa|3\r\nmio personalizzati|0\r\n");
  navigatori().CategoriaMaschere.clear();
  f.CaricaMenuCorniciSfondi();
  ASSERT_EQ(f.Mnu_Cornice.size(), 2U);
  EXPECT_EQ(f.Mnu_Cornice[1]->Caption(), QStringLiteral("classiche"));
  EXPECT_EQ(n.NumeriCornici, (std::vector<std::uint8_t>{0, 12, 8}));
  EXPECT_EQ(n.CategoriaCornici, QStringLiteral("filetti\\"));
  EXPECT_EQ(navigatori().CategoriaMaschere, QStringLiteral("seconda\\"));
  EXPECT_EQ(album().CategoriaSfondi, QStringLiteral("Fiori\\"));
  ASSERT_EQ(f.Mnu_sfondi.size(), 4U);
  EXPECT_FALSE(f.Mnu_sfondi[2]->Enabled());
  EXPECT_TRUE(f.Mnu_sfondi[0]->Enabled());
  // A chosen masks category survives the next build.
  f.Mnu_maschere_Click(0);
  EXPECT_EQ(navigatori().CategoriaMaschere, QStringLiteral("prima\\"));
  EXPECT_TRUE(f.Mnu_maschere[0]->Checked());
  // Another format's shorter file: no entry left past its end, every entry enabled again.
  ScriviFileProgramma(QStringLiteral("Modello_O/MenuSfondi.txt"),
                      "copertina blu|1\r\nPittorico|8\r\n");
  f.CaricaMenuCorniciSfondi();
  ASSERT_EQ(f.Mnu_sfondi.size(), 2U);
  EXPECT_TRUE(f.Mnu_sfondi[0]->Enabled());  // a cover category on the first line stays enabled
  EXPECT_EQ(Menu(f.Menu_sfondi.get()), (QStringList{"copertina blu", "Pittorico"}));
  EXPECT_EQ(navigatori().CategoriaMaschere, QStringLiteral("prima\\"));
  // The personal-backgrounds entry leaves the category and refills the strip after its dialog.
  ScriviFileProgramma(QStringLiteral("Modello_O/MenuSfondi.txt"),
                      "Pittorico|8\r\ngestione sfondi personalizzati|0\r\n");
  f.CaricaMenuCorniciSfondi();
  int dialoghi = 0;
  f.MostraFormSfondiPersonali = [&] { ++dialoghi; };
  f.Mnu_sfondi_Click(1);
  EXPECT_EQ(dialoghi, 1);
  EXPECT_EQ(album().CategoriaSfondi, QStringLiteral("Pittorico\\"));
  EXPECT_EQ(f.ImageEnMultiX3->ThumbCount(), 8);
}

TEST_F(NavigStrisce, LayoutStylesUnderEitherPhotoFormat) {
  FormAlbum_libero& f = ConAlbum();
  f.CaricaMenuCorniciSfondi();  // the installation's "classico" and "fantasia"
  ASSERT_EQ(f.Mnu_Layout.size(), 2U);
  f.Mnu_Layout10x15_Click(1);
  EXPECT_EQ(navigatori().CategoriaLayout, QStringLiteral("fantasia\\"));
  EXPECT_EQ(navigatori().FamigliaLayout, QStringLiteral("Layout10x15"));
  f.Mnu_Layout_Click(1);
  EXPECT_EQ(navigatori().CategoriaLayout, QStringLiteral("fantasia\\"));
  EXPECT_TRUE(navigatori().FamigliaLayout.isEmpty());
}

TEST_F(NavigStrisce, GreyAndSepiaWriteTheDescriptor) {
  FormAlbum_libero& f = ConAlbum();
  Costruisci(f, 5);
  Mostra(f, 5);
  DatiPagina& p = album().Pagine[5];
  f.PictGrigio_Click();
  EXPECT_EQ(p.Sfondo, QStringLiteral("Pittorico\\ | 255 | True | False"));
  EXPECT_TRUE(HaImmagine(f.PictGrigio, QStringLiteral("Pict_applica_press"), true));
  f.PictSeppia_Click();
  EXPECT_EQ(p.Sfondo, QStringLiteral("Pittorico\\ | 255 | false | True"));
  EXPECT_TRUE(HaImmagine(f.PictGrigio, QStringLiteral("Pict_applica_norm"), true));
  EXPECT_TRUE(HaImmagine(f.PictSeppia, QStringLiteral("Pict_applica_press"), true));
  f.PictSeppia_Click();
  EXPECT_EQ(p.Sfondo, QStringLiteral("Pittorico\\ | 255 | False | False"));
  EXPECT_EQ(album().AlbumModificato, Vero);
  // A background chosen in the strip: its number becomes the page's model.
  f.RiempiElencoSfondi();
  ASSERT_EQ(f.ImageEnMultiX3->ThumbCount(), 8);
  album().AmbitoFoto = QStringLiteral("pagina");
  f.ImageEnMultiX3_ThumbClick(2);
  EXPECT_EQ(p.NumeroModello, 3);
}

// A mask over the page passes over a locked photo; taking the effects off the page reaches it
// too. The page's texts and the other pages stay as they were.
TEST_F(NavigStrisce, MaskOverThePageKeepsLockedPhotosAndTexts) {
  FormAlbum_libero& f = ConAlbum();
  Foto(5, 1, QStringLiteral("a.jpg"));
  DatiFoto& bloccata = Foto(5, 2, QStringLiteral("b.jpg"));
  bloccata.Bloccata = Vero;
  bloccata.Maschera = QStringLiteral("fantasia\\2");
  Foto(5, 3, QStringLiteral("c.jpg"), 60, 80);
  Foto(6, 1, QStringLiteral("d.jpg")).Cornice = QStringLiteral("legno\\01");
  Costruisci(f, 6);
  Costruisci(f, 5);
  const QByteArray testi = ConTesto(f, 5, QStringLiteral("testi della pagina cinque"));
  ASSERT_TRUE(testi.contains("testi della pagina cinque"));
  // The masks strip is filled for the orientation of a chosen photo, the upright third one: the
  // page shown through the go-to box has none chosen.
  navigatori().CategoriaMaschere = QStringLiteral("classiche\\");
  album().FotoCorrente = 3;
  f.RiempiElencoEffettiMaschere();
  ASSERT_GT(f.ImageEnMultiX5->ThumbCount(), 0);
  album().AmbitoFoto = QStringLiteral("pagina");
  album().FotoCorrente = 0;
  statoCanvas().StoriaAttiva = Falso;
  f.ImageEnMultiX5_ThumbClick(0);
  const DatiPagina& p = album().Pagine[5];
  EXPECT_EQ(p.Foto[1].Maschera, QStringLiteral("classiche\\1"));
  EXPECT_EQ(p.Foto[2].Maschera, QStringLiteral("fantasia\\2"))
      << "a locked photo keeps its effects";
  EXPECT_EQ(p.Foto[3].Maschera, QStringLiteral("classiche\\1"));
  EXPECT_TRUE(album().Pagine[6].Foto[1].Maschera.isEmpty()) << "other pages are left";
  EXPECT_EQ(Leggi(FileOggettiPagina(5)), testi);
  EXPECT_TRUE(modali.empty()) << "no question with the history off";
  EXPECT_TRUE(f.isEnabled());

  // Removing over the page: every photo loses its mask, the locked one too, in the records and
  // in the page's layers file; the frame of the other page stays.
  ASSERT_TRUE(LivelliDelFile(FileLivelliPagina(5)).join(u' ').contains(u"fantasia\\2"));
  album().AmbitoFoto = QStringLiteral("pagina");
  f.PictCancellaEffetto_Click();
  for (int s : {1, 2, 3}) EXPECT_TRUE(p.Foto[std::size_t(s)].Maschera.isEmpty()) << s;
  EXPECT_EQ(p.Foto[2].Bloccata, Vero) << "the photo stays locked";
  const QString livelli = LivelliDelFile(FileLivelliPagina(5)).join(u' ');
  EXPECT_FALSE(livelli.contains(u"fantasia\\") || livelli.contains(u"classiche\\"))
      << livelli.toStdString();
  EXPECT_EQ(album().Pagine[6].Foto[1].Cornice, QStringLiteral("legno\\01"));
  EXPECT_EQ(Leggi(FileOggettiPagina(5)), testi);
}

TEST_F(NavigStrisce, FramesOverTheAlbumAfterTheQuestion) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  Foto(1, 1, QStringLiteral("copertina.jpg"));
  Foto(5, 1, QStringLiteral("a.jpg")).Maschera = QStringLiteral("classiche\\2");
  Foto(9, 1, QStringLiteral("b.jpg")).Ombra = 1;
  Foto(18, 1, QStringLiteral("c.jpg"));
  for (int r : {5, 9, 18}) Costruisci(f, r);
  const QByteArray testi = ConTesto(f, 9, QStringLiteral("testi nove"));
  Mostra(f, 5);
  navigatori().CategoriaCornici = QStringLiteral("legno\\");
  f.ImageEnMultiX6->ThumbClear();
  f.ImageEnMultiX6->ThumbInsertFile(0, QString());
  f.ImageEnMultiX6->ThumbSetText(0, 2, QStringLiteral("100"));
  a.AmbitoFoto = QStringLiteral("album");
  statoCanvas().StoriaAttiva = Vero;
  // Annulla: nothing changes.
  risposteMsg = {false};
  f.ImageEnMultiX6_ThumbClick(0);
  ASSERT_EQ(modali.size(), 1U);
  EXPECT_EQ(modali[0].riga1, QStringLiteral("ATTENZIONE: questa é un'azione cumulativa tutti i "
                                            "passi della storia verranno cancellati!"));
  EXPECT_EQ(a.Pagine[5].Foto[1].Maschera, QStringLiteral("classiche\\2"));
  risposteMsg = {true};
  f.ImageEnMultiX6_ThumbClick(0);
  // The whole number of the frame, every album page from 3 to the last, no cover.
  for (int r : {5, 18}) {
    EXPECT_EQ(a.Pagine[std::size_t(r)].Foto[1].Cornice, QStringLiteral("legno\\100")) << r;
    EXPECT_TRUE(a.Pagine[std::size_t(r)].Foto[1].Maschera.isEmpty()) << r;
  }
  EXPECT_EQ(a.Pagine[9].Foto[1].Cornice, QStringLiteral("legno\\100"));
  EXPECT_EQ(a.Pagine[9].Foto[1].Ombra, 0);
  EXPECT_TRUE(a.Pagine[1].Foto[1].Cornice.isEmpty());
  EXPECT_EQ(Leggi(FileOggettiPagina(9)), testi);
  EXPECT_EQ(a.PaginaCorrente, 5) << "the page shown before is shown again";
  // Removing over the album takes frames and masks away again, from a locked photo too.
  a.Pagine[18].Foto[1].Bloccata = Vero;
  EXPECT_EQ(a.AmbitoFoto, QStringLiteral("pagina")) << "the page shown again sets the page scope";
  a.AmbitoFoto = QStringLiteral("album");
  f.PictCancellaEffetto_Click();
  EXPECT_TRUE(a.Pagine[5].Foto[1].Cornice.isEmpty());
  EXPECT_TRUE(a.Pagine[9].Foto[1].Cornice.isEmpty());
  EXPECT_TRUE(a.Pagine[18].Foto[1].Cornice.isEmpty());
  EXPECT_EQ(a.Pagine[18].Foto[1].Bloccata, Vero);
  EXPECT_EQ(Leggi(FileOggettiPagina(9)), testi);
}

// A frame or a mask from the strips takes the shadow away from every photo it reaches, in each
// scope, and each photo stays where it stood (the place stored for a photo is its layer's
// corner, which the shadow grew 5 pixels up and left): on the page shown, on another album page
// built again from its record, and in the album saved and opened again. A photo without a
// shadow does not move; one the scope does not reach keeps its shadow and its corner.
struct EffettoNellAmbito {
  const char* ambito;
  bool cornice;  // a frame, else a mask
  bool ombra;    // the photos had their shadows
};

void PrintTo(const EffettoNellAmbito& c, std::ostream* os) {
  *os << c.ambito << (c.cornice ? " frame" : " mask") << (c.ombra ? " shadow" : "");
}

class EffectOnShadowedPhotos : public NavigStrisce,
                               public testing::WithParamInterface<EffettoNellAmbito> {};

TEST_P(EffectOnShadowedPhotos, EveryPhotoStaysWhereItStood) {
  const EffettoNellAmbito& caso = GetParam();
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  // Two photos on records 5 and 7, their layers' corners at 20,20 and 40,40.
  for (int r : {5, 7}) {
    Foto(r, 1, QStringLiteral("a%1.jpg").arg(r)).Ombra = caso.ombra ? 1 : 0;
    Foto(r, 2, QStringLiteral("b%1.jpg").arg(r), 60, 80).Ombra = caso.ombra ? 1 : 0;
    Costruisci(f, r);
  }
  Mostra(f, 5);
  ASSERT_EQ(a.PaginaCorrente, 5);
  const QString ambito = QString::fromLatin1(caso.ambito);
  const auto raggiunta = [&](int r, int k) {
    return ambito == u"album" || (r == 5 && (ambito == u"pagina" || k == 1));
  };
  // Where the layer of slot k of record r stands after the click: the photo's own place once
  // reached (5.1 pixels from the grown corner, to the nearest pixel), else where it was.
  const auto angolo = [&](int r, int k) {
    const int d = raggiunta(r, k) && caso.ombra ? 5 : 0;
    return QPoint(20 * k + d, 20 * k + d);
  };
  const auto ombra = [&](int r, int k) { return !raggiunta(r, k) && caso.ombra ? 1 : 0; };
  const auto verifica = [&](int r, const char* dove) {
    for (int k : {1, 2}) {
      const DatiFoto& s = a.Pagine[std::size_t(r)].Foto[std::size_t(k)];
      EXPECT_EQ(s.Ombra, ombra(r, k)) << dove << ", record " << r << ", slot " << k;
      EXPECT_EQ(QPoint(s.PosX, s.PosY), angolo(r, k)) << dove << ", record " << r << ", slot " << k;
      if (a.PaginaCorrente == r) {
        EXPECT_EQ(QPoint(f.ImageEnX1->LayersGetPosX(k), f.ImageEnX1->LayersGetPosY(k)),
                  angolo(r, k))
            << dove << ", the canvas of record " << r << ", layer " << k;
      }
    }
  };

  StrisciaMiniature& striscia = caso.cornice ? *f.ImageEnMultiX6 : *f.ImageEnMultiX5;
  striscia.ThumbClear();
  striscia.ThumbInsertFile(0, QString());
  striscia.ThumbSetText(0, 2, QStringLiteral("01"));
  navigatori().CategoriaCornici = QStringLiteral("legno\\");
  navigatori().CategoriaMaschere = QStringLiteral("classiche\\");
  statoCanvas().StoriaAttiva = Falso;
  a.AmbitoFoto = ambito;
  a.FotoCorrente = 1;
  f.ImageEnX1->LayersCurrent(1);
  if (caso.cornice)
    f.ImageEnMultiX6_ThumbClick(0);
  else
    f.ImageEnMultiX5_ThumbClick(0);
  const QString effetto = a.Pagine[5].Foto[1].Cornice + a.Pagine[5].Foto[1].Maschera;
  ASSERT_EQ(effetto, caso.cornice ? QStringLiteral("legno\\01") : QStringLiteral("classiche\\1"));
  ASSERT_EQ(a.PaginaCorrente, 5);
  verifica(5, "after the click");
  verifica(7, "after the click");
  // The page left as the user leaves it, its work written into its files.
  const auto cambia = [&f](int r) {
    f.TextPagina->SetText(QString::number(r - 2));
    f.TextPagina_InvioUtente();
  };
  cambia(7);
  ASSERT_EQ(a.PaginaCorrente, 7);
  verifica(7, "page shown");

  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  for (int r : {5, 7}) {
    cambia(r);
    ASSERT_EQ(a.PaginaCorrente, r);
    verifica(r, "opened again");
  }
}

INSTANTIATE_TEST_SUITE_P(
    , EffectOnShadowedPhotos,
    testing::Values(
        EffettoNellAmbito{"foto", true, true}, EffettoNellAmbito{"foto", false, true},
        EffettoNellAmbito{"foto", true, false}, EffettoNellAmbito{"foto", false, false},
        EffettoNellAmbito{"pagina", true, true}, EffettoNellAmbito{"pagina", false, true},
        EffettoNellAmbito{"pagina", true, false}, EffettoNellAmbito{"pagina", false, false},
        EffettoNellAmbito{"album", true, true}, EffettoNellAmbito{"album", false, true},
        EffettoNellAmbito{"album", true, false}, EffettoNellAmbito{"album", false, false}),
    [](const auto& info) {
      return std::string(info.param.ambito) + (info.param.cornice ? "_cornice" : "_maschera") +
             (info.param.ombra ? "_ombra" : "");
    });

// The go-to box shows another page with the layouts strip in view: the strip lists that page's
// layouts, so the layout clicked is the one its thumbnail shows.
TEST_F(NavigStrisce, TheGoToBoxListsTheLayoutsOfThePageItShows) {
  FormAlbum_libero& f = ConAlbum();
  const auto elenco = [&f] {
    QStringList l;
    for (int i = 0; i < f.ImageEnMultiX4->ThumbCount(); ++i)
      l << f.ImageEnMultiX4->ThumbFileName(i);
    return l;
  };
  for (int slot : {1, 2, 3}) Foto(7, slot, QStringLiteral("t%1.jpg").arg(slot));
  Costruisci(f, 7);
  salvaNavigPagina(f.FinestraDiPagina());
  Foto(5, 1, QStringLiteral("a.jpg"));
  Foto(5, 2, QStringLiteral("b.jpg"));
  Costruisci(f, 5);
  salvaNavigPagina(f.FinestraDiPagina());
  f.CaricaMenuCorniciSfondi();
  f.PremiPannellino(0);
  ASSERT_TRUE(InVista(f.ImageEnMultiX4));
  const QStringList due = elenco();
  ASSERT_FALSE(due.isEmpty());

  Mostra(f, 7);
  ASSERT_EQ(album().PaginaCorrente, 7);
  ASSERT_EQ(f.ImageEnX1->LayersCount() - 1, 3);
  const QStringList tre = elenco();
  EXPECT_NE(tre, due) << "the strip still lists the two-photo layouts";
  f.RiempiElencoLayout();
  EXPECT_EQ(tre, elenco()) << "the three-photo layouts, as the layouts tab lists them";
  EXPECT_TRUE(InVista(f.ImageEnMultiX4));
}

TEST_F(NavigStrisce, ALayoutFromTheSetTheStripWasFilledFrom) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  Foto(5, 1, QStringLiteral("a.jpg")).Bloccata = Vero;
  Foto(5, 2, QStringLiteral("b.jpg"), 60, 80);
  Costruisci(f, 5);
  const QByteArray testi = ConTesto(f, 5, QStringLiteral("testi"));
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout = QStringLiteral("la mia fantasia\\");  // listed from "Layout"
  f.RiempiElencoLayout();
  ASSERT_GT(f.ImageEnMultiX4->ThumbCount(), 0);
  EXPECT_EQ(navigatori().SetLayoutElenco, QStringLiteral("Layout"));
  const QString nome = f.ImageEnMultiX4->ThumbGetText(0, 2);
  EXPECT_TRUE(nome.endsWith(QStringLiteral(".jpg")));
  f.ImageEnMultiX4_ThumbClick(0);
  // The first line of the O1V1 key in "Layout/Layout_2" gives the boxes.
  std::vector<QStringList> celle;
  QFile dati(PercorsoProgrammaLettura(u"Modello_O/Modelli Pagina/Layout/Layout_2/dati.txt"));
  ASSERT_TRUE(dati.open(QIODevice::ReadOnly));
  QString riga;
  for (const QByteArray& r : dati.readAll().split('\n'))
    if (QString::fromLatin1(r).section(u';', 0, 0) == nome.left(nome.size() - 4))
      riga = QString::fromLatin1(r).trimmed();
  ASSERT_FALSE(riga.isEmpty());
  const QStringList box = riga.section(u';', 2).split(u'|');
  const QStringList primo = box[0].split(u';'), secondo = box[1].split(u';');
  const DatiPagina& p = a.Pagine[5];
  EXPECT_EQ(p.Foto[1].PosX, primo[0].toInt());
  EXPECT_EQ(p.Foto[2].PosY, secondo[1].toInt());
  EXPECT_NEAR(p.Foto[2].Altezza, secondo[3].toDouble(), 1);
  EXPECT_EQ(p.Foto[1].Bloccata, Falso) << "a layout unlocks every photo";
  EXPECT_EQ(Leggi(FileOggettiPagina(5)), testi);
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(f.updatesEnabled()) << "the window paints again";
}

// After a layout the first photo is the chosen one, with its handles: the boxes, the angle box and
// the line under the page are its own, not those of the photo the user clicked before the layout.
TEST_F(NavigStrisce, AfterALayoutTheBoxesTheAngleAndTheNameLineAreTheFirstPhotos) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  Foto(5, 1, QStringLiteral("a.jpg"));
  Foto(5, 2, QStringLiteral("b.jpg"), 60, 80).Rotazione = -15;
  Costruisci(f, 5);
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  // The user clicks the second photo where the first one does not reach.
  const QPointF v = tela.CanvasToView(QPointF(100, 150));
  const int vx = int(std::lround(v.x())), vy = int(std::lround(v.y()));
  tela.MouseMove(0, vx, vy);
  tela.MouseDown(0, 0, vx, vy);
  tela.MouseUp(0, 0, vx, vy);
  ASSERT_EQ(a.FotoCorrente, 2);
  ASSERT_EQ(f.TextGradi->Text(), QStringLiteral("15"));
  ASSERT_TRUE(f.LabNomeFoto->Caption().contains(QStringLiteral("foto: b.jpg")))
      << f.LabNomeFoto->Caption().toStdString();
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
  f.RiempiElencoLayout();
  ASSERT_GT(f.ImageEnMultiX4->ThumbCount(), 0);
  f.ImageEnMultiX4_ThumbClick(0);
  ASSERT_EQ(a.FotoCorrente, 1);
  ASSERT_EQ(tela.LayersCurrent(), 1);
  EXPECT_TRUE(f.Pict_rotazione->Visible());
  // The box shows the angle the other way round, as the user types it.
  const DatiFoto& prima = a.Pagine[5].Foto[1];
  const float gradi = prima.Rotazione;
  ASSERT_EQ(gradi, std::trunc(gradi));
  EXPECT_EQ(f.TextGradi->Text(), QString::number(gradi == 0 ? 0 : -gradi));
  const double mm = fondazione().MmPerPixel;
  const auto inMm = [mm](double px) { return QString::number(std::nearbyint(px * mm)); };
  EXPECT_EQ((QStringList{f.Text_X->Text(), f.Text_Y->Text(), f.Text_L->Text(), f.Text_A->Text()}),
            (QStringList{inMm(prima.PosX), inMm(prima.PosY), inMm(prima.Larghezza),
                         inMm(prima.Altezza)}));
  // The line under the page names that photo with the size it has in its cell.
  EXPECT_EQ(f.LabNomeFoto->Caption(), QStringLiteral("   foto: a.jpg          mm = L. ") +
                                          inMm(tela.LayersGetWidth(1)) + QStringLiteral(" x H. ") +
                                          inMm(tela.LayersGetHeight(1)));
}

// What was on the canvas when the layout was clicked, not yet saved, reaches the page; its three
// files end as building the page alone from its record in the new cells writes them.
TEST_F(NavigStrisce, ALayoutKeepsTheUnsavedEditsAndLeavesThePageFilesAsItsBuildWritesThem) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  Foto(5, 1, QStringLiteral("a.jpg"));
  Foto(5, 2, QStringLiteral("b.jpg"), 60, 80);
  Costruisci(f, 5);
  ConTesto(f, 5, QStringLiteral("prima"));
  // Edited on the canvas since the page was saved: the text and the place of the second photo.
  f.ImageEnX1->SetObjectProperty(0, QStringLiteral("TEXT"), QStringLiteral("dopo"));
  f.ImageEnX1->LayersCurrent(2);
  a.FotoCorrente = 2;
  f.ImageEnX1->LayersSetPosX(2, 333);
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
  f.RiempiElencoLayout();
  ASSERT_GT(f.ImageEnMultiX4->ThumbCount(), 0);
  f.ImageEnMultiX4_ThumbClick(0);
  const QByteArray livelli = Leggi(FileLivelliPagina(5)), oggetti = Leggi(FileOggettiPagina(5)),
                   miniatura = Leggi(MiniaturaPagina(5));
  EXPECT_TRUE(oggetti.contains("TEXT=dopo"));
  ASSERT_NE(a.Pagine[5].Foto[2].PosX, 333) << "the layout placed the photo in its cell";
  ASSERT_FALSE(livelli.isEmpty());
  ASSERT_TRUE(QFile::remove(MiniaturaPagina(5)));
  // Built again alone, with its texts from its objects file.
  statoPagine().RicostruisciDaRecord = Vero;
  CostruisceLaPagina(f.FinestraDiPagina());
  statoPagine().RicostruisciDaRecord = Falso;
  // The same page, whatever photo is current or selected now.
  EXPECT_EQ(imaging::LayersFileAsDrawn(Leggi(FileLivelliPagina(5))),
            imaging::LayersFileAsDrawn(livelli));
  EXPECT_EQ(Leggi(FileOggettiPagina(5)), oggetti);
  EXPECT_EQ(Leggi(MiniaturaPagina(5)), miniatura);
}

// Where the photos of slots 1 to 3 of a record stand.
QString Posti(const DatiPagina& p) {
  QStringList v;
  for (int s = 1; s <= 3; ++s)
    v << QStringLiteral("%1,%2").arg(p.Foto[std::size_t(s)].PosX).arg(p.Foto[std::size_t(s)].PosY);
  return v.join(u' ');
}

TEST_F(NavigStrisce, ALayoutDrawsThePagesThumbnailAsItsFilesDoAndItsUndoGivesThePageBack) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  Foto(5, 1, QStringLiteral("a.jpg"));
  Foto(5, 2, QStringLiteral("b.jpg"));
  Foto(5, 3, QStringLiteral("c.jpg"), 60, 80);
  Costruisci(f, 5);
  f.riempiNavigatore();
  const QByteArray testi = ConTesto(f, 5, QStringLiteral("testi"));
  SalvaPassiStoria(f.FinestraDiPagina(), QStringLiteral("testo modificato"));
  const QStringList livelliPrima = LivelliDelFile(FileLivelliPagina(5));
  const QString prima = Posti(a.Pagine[5]);
  ASSERT_EQ(f.List2->ListCount(), 2);  // "apri", "testo modificato"
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
  f.RiempiElencoLayout();
  ASSERT_GT(f.ImageEnMultiX4->ThumbCount(), 0);
  f.ImageEnMultiX4_ThumbClick(0);
  const QString dopo = Posti(a.Pagine[5]);
  ASSERT_NE(dopo, prima) << "the layout moved the photos";
  EXPECT_EQ(Leggi(FileOggettiPagina(5)), testi);

  // The thumbnail written is the one the page files draw, and the strip shows that picture.
  const QByteArray miniatura = Leggi(MiniaturaPagina(5));
  const QImage mostrata = f.ImageEnMultiX2->ThumbPicture(3);
  ASSERT_TRUE(QFile::remove(MiniaturaPagina(5)));
  {
    MiniatureRimandate dalleFile(f.FinestraDiPagina());
    salvaNavigPagina(f.FinestraDiPagina());
  }
  EXPECT_EQ(Leggi(MiniaturaPagina(5)), miniatura);
  const QImage letta = QImage(MiniaturaPagina(5))
                           .scaled(mostrata.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(mostrata.isNull());
  ASSERT_EQ(mostrata.size(), letta.size());
  const QImage m = mostrata.convertToFormat(QImage::Format_RGB32);
  // The strip may show the picture as drawn, before its JPEG: the same page, within the
  // encoder's rounding.
  double scarto = 0;
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) {
      const QRgb p = m.pixel(x, y), q = letta.pixel(x, y);
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
        scarto += std::abs(d);
      }
    }
  scarto /= 3.0 * m.width() * m.height();
  EXPECT_LE(scarto, 1);

  // One history step for the layout; going back to the step before gives the page back.
  ASSERT_EQ(f.List2->ListCount(), 3);
  EXPECT_EQ(f.List2->List(2), QStringLiteral("layout"));
  f.List2->SetListIndex(1);
  const QString ripristinata = Posti(a.Pagine[5]);
  EXPECT_EQ(ripristinata, prima);
  salvaNavigPagina(f.FinestraDiPagina());
  EXPECT_EQ(LivelliDelFile(FileLivelliPagina(5)), livelliPrima);
  EXPECT_EQ(Leggi(FileOggettiPagina(5)), testi);
}

// The page editor shows the covers as their fixed picture alone, while its canvas still holds the
// layers of the page left. A layout clicked in the strip there changes neither cover record nor
// the cover's files, and the canvas with the page left stays hidden: on the inside front cover
// reached by the go-to box, whose strip still lists the layouts of the page left, and on the
// front cover reached by the previous-page button, whose layouts tab fills the strip there.
struct LayoutSullaCopertina {
  const char* nome;
  int record;  // 2: by the go-to box, the layouts strip in view; 1: then back a page, its tab
};

void PrintTo(const LayoutSullaCopertina& c, std::ostream* os) { *os << c.nome; }

class LayoutOnACover : public NavigStrisce,
                       public testing::WithParamInterface<LayoutSullaCopertina> {};

TEST_P(LayoutOnACover, LeavesTheCoverRecordsTheirFilesAndTheHiddenCanvasAlone) {
  const LayoutSullaCopertina& caso = GetParam();
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  ui::testing::ScopedPopupHook menu([](ui::PopupMenu&, QMenu& m) { ui::testing::DismissMenu(m); });
  // Album page 3 (record 5) and the front cover both hold two landscape photos: the cover's key
  // is one of those the layouts for the page's two photo layers carry.
  Foto(5, 1, QStringLiteral("a.jpg"));
  Foto(5, 2, QStringLiteral("b.jpg"));
  Costruisci(f, 5);
  Foto(1, 1, QStringLiteral("fronte.jpg")).PosX = 777;
  Foto(1, 2, QStringLiteral("retro.jpg")).PosX = 888;
  CreaFile(FileLivelliPagina(1), "livelli copertina");
  CreaFile(FileOggettiPagina(1), "testi copertina");
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
  const auto vai = [&](int paginaAlbum) {  // the user types the page and Enter
    f.TextPagina->setFocus();
    f.TextPagina->selectAll();
    QTest::keyClicks(f.TextPagina, QString::number(paginaAlbum));
    QTest::keyClick(f.TextPagina, Qt::Key_Return);
  };
  vai(3);
  ASSERT_EQ(a.PaginaCorrente, 5);
  ASSERT_EQ(f.ImageEnX1->LayersCount(), 3);
  if (caso.record == 2) {
    QTest::mouseClick(f.PictPannellino[0], Qt::LeftButton);
    ASSERT_GT(f.ImageEnMultiX4->ThumbCount(), 0) << "the page's layouts are listed";
  }
  vai(0);
  ASSERT_EQ(a.PaginaCorrente, 2);
  if (caso.record == 1) {
    QTest::mouseClick(f.Pict_pagina_Giu, Qt::LeftButton);
    ASSERT_EQ(a.PaginaCorrente, 1);
    QTest::mouseClick(f.PictPannellino[0], Qt::LeftButton);
    EXPECT_EQ(f.ImageEnMultiX4->ThumbCount(), 0) << "the cover lists no layout";
  }
  ASSERT_TRUE(InVista(f.ImageEnMultiX4));
  ASSERT_FALSE(f.ImageEnX1->Visible()) << "a cover shows its fixed picture alone";
  const DatiPagina copertina = a.Pagine[1], interna = a.Pagine[2];
  const QString posti = Posti(copertina);

  f.ImageEnMultiX4->StripScrollTo(0, 0);
  QTest::mouseClick(f.ImageEnMultiX4->viewport(), Qt::LeftButton, {},
                    f.ImageEnMultiX4->ThumbRect(0).center());
  EXPECT_EQ(a.PaginaCorrente, caso.record);
  EXPECT_EQ(Posti(a.Pagine[1]), posti);
  EXPECT_TRUE(a.Pagine[1] == copertina) << "the front cover record is as it was";
  EXPECT_TRUE(a.Pagine[2] == interna) << "the inside front cover record is as it was";
  EXPECT_EQ(Leggi(FileLivelliPagina(1)), QByteArray("livelli copertina"));
  EXPECT_EQ(Leggi(FileOggettiPagina(1)), QByteArray("testi copertina"));
  EXPECT_FALSE(f.ImageEnX1->Visible()) << "the page left does not show over the cover";
  EXPECT_TRUE(f.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    NavigStrisce, LayoutOnACover,
    testing::Values(LayoutSullaCopertina{"inside_front_cover_by_the_go_to_box", 2},
                    LayoutSullaCopertina{"front_cover_by_the_previous_page_button", 1}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(NavigStrisce, CoverCancelledLeavesRecordAndFilesAsTheyWere) {
  FormAlbum_libero& f = ConCopertina();
  StatoAlbum& a = album();
  a.FotoCorrente = 0;
  const DatiPagina prima = a.Pagine[1];
  // The stand-in of the cover editor: edits record 1 and its files, keeps a history, cancels.
  f.ApriCopertina = [this] {
    EXPECT_EQ(statoPagine().CopertinaAperta, Vero);
    album().Pagine[1].Foto[1].PosX = 333;
    album().Pagine[1].Sfondo = QStringLiteral("cambiato");
    CreaFile(FileLivelliPagina(1), "modificato");
    CreaFile(FileOggettiPagina(1), "modificato");
    CreaFile(Lavoro() + QStringLiteral("/StoriaCopertina/passo 1.lyr"));
    fondazione().DialogoAnnullato = Vero;
  };
  f.PictCopertina_Click();
  EXPECT_EQ(a.Pagine[1], prima);
  EXPECT_EQ(Leggi(FileLivelliPagina(1)), QByteArray("livelli copertina"));
  EXPECT_EQ(Leggi(FileOggettiPagina(1)), QByteArray("testi copertina"));
  EXPECT_FALSE(QFileInfo::exists(Lavoro() + QStringLiteral("/StoriaCopertina")));
  EXPECT_FALSE(QFileInfo::exists(FileLivelliCopertinaTemp()));
  EXPECT_TRUE(a.Pagine[2].Foto[1].NomeFotoOrigine.isEmpty());
  EXPECT_EQ(a.PaginaCorrente, 5);
  EXPECT_EQ(statoPagine().CopertinaAperta, Falso);

  // Confirmed: the cover editor's work stays.
  f.ApriCopertina = [] {
    album().Pagine[1].Foto[1].PosX = 444;
    CreaFile(FileLivelliPagina(1), "nuova copertina");
    fondazione().DialogoAnnullato = Falso;
  };
  f.PictCopertina_Click();
  EXPECT_EQ(a.Pagine[1].Foto[1].PosX, 444);
  EXPECT_EQ(Leggi(FileLivelliPagina(1)), QByteArray("nuova copertina"));
  EXPECT_FALSE(QFileInfo::exists(FileLivelliCopertinaTemp()));
  EXPECT_EQ(a.PaginaCorrente, 5);
}

// A cover editor the memory stops while it works (here after it changed the cover) counts as
// cancelled: the record and the files are as before, the backup is gone, the page is shown again
// and the command is refused with "memoria insufficiente" and what to do; the next open works.
TEST_F(NavigStrisce, CoverEditorStoppedByTheMemoryIsCancelledAndTold) {
  FormAlbum_libero& f = ConCopertina();
  StatoAlbum& a = album();
  const DatiPagina prima = a.Pagine[1];
  ui::SetOutOfMemoryNotice(AvvisoMemoriaInsufficiente);
  f.ApriCopertina = [] {
    album().Pagine[1].Foto[1].PosX = 333;
    CreaFile(FileLivelliPagina(1), "modificato");
    fondazione().DialogoAnnullato = Falso;
    throw std::bad_alloc();
  };
  modali.clear();
  EXPECT_NO_THROW(QTest::mouseClick(f.PictCopertina, Qt::LeftButton));
  ui::SetOutOfMemoryNotice({});
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1,
            QStringLiteral("ATTENZIONE: memoria insufficiente, l'operazione è stata interrotta."));
  EXPECT_EQ(modali[0].riga2, QStringLiteral("Chiudere gli altri programmi aperti e riprovare."));
  EXPECT_EQ(a.Pagine[1], prima);
  EXPECT_EQ(Leggi(FileLivelliPagina(1)), QByteArray("livelli copertina"));
  EXPECT_FALSE(QFileInfo::exists(FileLivelliCopertinaTemp()));
  EXPECT_EQ(a.PaginaCorrente, 5);
  EXPECT_EQ(statoPagine().CopertinaAperta, Falso);
  EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);

  f.ApriCopertina = [] {
    CreaFile(FileLivelliPagina(1), "nuova copertina");
    fondazione().DialogoAnnullato = Falso;
  };
  QTest::mouseClick(f.PictCopertina, Qt::LeftButton);
  EXPECT_EQ(Leggi(FileLivelliPagina(1)), QByteArray("nuova copertina"));
}

// A cancelled cover edit whose layers file cannot be given back (the edit left a folder in the
// way of its name) tells the user which file, why and where its backup is; that backup stays
// byte for byte after the command, and the objects file goes back as usual.
TEST_F(NavigStrisce, CoverCancelThatCannotGiveAFileBackSaysSoAndKeepsTheBackup) {
  FormAlbum_libero& f = ConCopertina();
  f.ApriCopertina = [] {
    QFile::remove(FileLivelliPagina(1));
    CreaFile(FileLivelliPagina(1) + QStringLiteral("/dentro"), "x");
    CreaFile(FileOggettiPagina(1), "modificato");
    fondazione().DialogoAnnullato = Vero;
  };
  modali.clear();
  f.PictCopertina_Click();
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.contains(QStringLiteral("''pagina 1.lyr''")))
      << modali[0].riga1.toStdString();
  EXPECT_TRUE(modali[0].riga1.contains(QStringLiteral("Autorizzazione negata")))
      << modali[0].riga1.toStdString();
  EXPECT_FALSE(modali[0].riga1.contains(QStringLiteral("pagina 1.iev")));
  EXPECT_TRUE(modali[0].riga2.contains(QDir::toNativeSeparators(FileLivelliCopertinaTemp())))
      << modali[0].riga2.toStdString();
  EXPECT_EQ(Leggi(FileLivelliCopertinaTemp()), QByteArray("livelli copertina"));
  EXPECT_EQ(Leggi(FileOggettiPagina(1)), QByteArray("testi copertina"));
  EXPECT_FALSE(QFileInfo::exists(FileOggettiCopertinaTemp()));
  EXPECT_EQ(statoPagine().CopertinaAperta, Falso);
}

}  // namespace
}  // namespace q4::prova
