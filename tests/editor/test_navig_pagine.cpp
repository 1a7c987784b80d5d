// The page strip and the page commands of the main window on a small album built on disk: the
// strip's captions and sources, the four page buttons, the go-to box, the page count and the page
// move, with what lands in the records and the working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <array>
#include <cstdlib>
#include <map>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/fs/CancellaDopo.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/support/CaselleProva.h"

namespace q4::prova {
namespace {

QByteArray Leggi(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class NavigPagine : public ProvaFinestra {
 protected:
  // An open album of `pagine` album pages, every album page built with its files, the strips
  // filled and album page 1 shown.
  FormAlbum_libero& ConAlbum(int pagine = 16) {
    FormAlbum_libero& f = AvviaAlbumOrizzontale(pagine, [](int p) { return 1 + p % 3; });
    StatoAlbum& a = album();
    for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
      a.PaginaCorrente = static_cast<std::int16_t>(p);
      CostruisceLaPagina(f.FinestraDiPagina());
    }
    f.PosizionaNavigatore();
    f.riempiListaFoto();
    f.riempiNavigatore();
    Mostra(f, 1);
    a.AlbumModificato = Falso;
    modali.clear();
    return f;
  }
  // The program's own use of the go-to box.
  static void Mostra(FormAlbum_libero& f, int paginaAlbum) {
    f.TextPagina->SetText(QString::number(paginaAlbum));
    int invio = 13;
    f.TextPagina_KeyPress(invio);
  }
  static QString Didascalia(FormAlbum_libero& f, int i) {
    return f.ImageEnMultiX2->ThumbGetText(i, 2);
  }
};

TEST_F(NavigPagine, FillCaptionsEveryRecordFromTheInsideCovers) {
  FormAlbum_libero& f = ConAlbum();
  const int N = album().NumeroPagine;
  ASSERT_EQ(f.ImageEnMultiX2->ThumbCount(), N - 2);
  EXPECT_EQ(Didascalia(f, 0), QStringLiteral("copertina interna (sx)"));
  EXPECT_EQ(Didascalia(f, 1), QStringLiteral("pagina 1 (dx)"));
  EXPECT_EQ(Didascalia(f, 2), QStringLiteral("pagina 2 (sx)"));
  EXPECT_EQ(Didascalia(f, N - 3), QStringLiteral("copertina interna (dx)"));
  f.riempiNavigatore();
  EXPECT_EQ(album().PaginaCorrente, N - 1);
  // No scratch thumbnails anywhere, no notice: every page had its thumbnail or its pictures.
  EXPECT_TRUE(QDir(QFileInfo(PercorsoProgrammaScrittura(u"x")).absolutePath())
                  .entryList({"prova_*"}, QDir::Files)
                  .isEmpty());
  EXPECT_TRUE(modali.empty());
}

// Filled again over what it held, the strip has one cell a page, each with its caption, the
// cells it held beyond the pages gone and nothing selected.
TEST_F(NavigPagine, FilledAgainTheStripHoldsThePagesAloneAndNothingSelected) {
  FormAlbum_libero& f = ConAlbum();
  const int N = album().NumeroPagine;
  imaging::ThumbStripModel& striscia = *f.ImageEnMultiX2;
  QImage verde(60, 40, QImage::Format_RGB32);
  verde.fill(Qt::green);
  for (int extra = 0; extra < 2; ++extra) {
    striscia.ThumbSetPicture(striscia.ThumbCount(), verde);
    striscia.ThumbSetText(striscia.ThumbCount() - 1, 2, QStringLiteral("avanzo"));
  }
  striscia.SelectedThumb(3);
  striscia.ThumbSetText(1, 2, QStringLiteral("vecchia"));
  f.riempiNavigatore();
  ASSERT_EQ(striscia.ThumbCount(), N - 2);
  EXPECT_EQ(striscia.SelectedCount(), 0);
  EXPECT_EQ(Didascalia(f, 1), QStringLiteral("pagina 1 (dx)"));
  EXPECT_EQ(Didascalia(f, N - 3), QStringLiteral("copertina interna (dx)"));
  for (int i = 0; i < striscia.ThumbCount(); ++i)
    EXPECT_NE(Didascalia(f, i), QStringLiteral("avanzo"));
}

TEST_F(NavigPagine, SavedThumbnailIsUsedAndAMissingOneIsDrawn) {
  FormAlbum_libero& f = ConAlbum();
  // A saved thumbnail of one flat colour stands for page 2; page 3 has none and is drawn.
  QImage rosso(60, 40, QImage::Format_RGB32);
  rosso.fill(Qt::red);
  ASSERT_TRUE(rosso.save(MiniaturaPagina(4), "JPEG", 95));
  ASSERT_TRUE(QFile::remove(MiniaturaPagina(5)));
  f.riempiNavigatore();
  const QImage salvata = f.ImageEnMultiX2->ThumbPicture(2);
  ASSERT_FALSE(salvata.isNull());
  EXPECT_GT(qRed(salvata.pixel(salvata.width() / 2, salvata.height() / 2)), 200);
  EXPECT_LT(qGreen(salvata.pixel(salvata.width() / 2, salvata.height() / 2)), 60);
  const QImage disegnata = f.ImageEnMultiX2->ThumbPicture(3);
  ASSERT_FALSE(disegnata.isNull());
  // Drawn at the page's size divided by 4.3.
  EXPECT_NEAR(disegnata.width(), fondazione().PaginaLarghezza / 4.3, 3);
  EXPECT_TRUE(modali.empty());
}

TEST_F(NavigPagine, PagesThatCannotBeDrawnAreReportedOnce) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  for (int p : {5, 7}) {
    ASSERT_TRUE(QFile::remove(MiniaturaPagina(p)));
    a.Pagine[std::size_t(p)].Sfondo = QStringLiteral("Inesistente\\ | 255 | False | False");
  }
  f.riempiNavigatore();
  ASSERT_EQ(modali.size(), 1U);
  EXPECT_EQ(modali[0].riga1,
            QStringLiteral("Non è stato possibile creare la miniatura di queste pagine:"));
  EXPECT_EQ(modali[0].riga2, QStringLiteral("pagina 3 (dx), pagina 5 (dx)"));
  // The strip is whole all the same.
  EXPECT_EQ(f.ImageEnMultiX2->ThumbCount(), a.NumeroPagine - 2);
}

TEST_F(NavigPagine, PageButtonsFromEachKindOfRecord) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  const int N = a.NumeroPagine;
  struct Caso {
    void (FormAlbum_libero::*comando)();
    int da, a;
    int direzione;  // -1: as it was
  };
  const Caso casi[] = {{&FormAlbum_libero::Pict_pagina_Ini_Click, 1, 1, -1},
                       {&FormAlbum_libero::Pict_pagina_Giu_Click, 1, 1, -1},
                       {&FormAlbum_libero::Pict_pagina_Su_Click, N, N, -1},
                       {&FormAlbum_libero::Pict_pagina_Ini_Click, 9, 2, -1},
                       {&FormAlbum_libero::Pict_pagina_Fin_Click, 1, N - 1, -1},
                       {&FormAlbum_libero::Pict_pagina_Giu_Click, 2, 1, 0},
                       {&FormAlbum_libero::Pict_pagina_Su_Click, N - 1, N, 1},
                       {&FormAlbum_libero::Pict_pagina_Su_Click, 5, 6, 1},
                       {&FormAlbum_libero::Pict_pagina_Giu_Click, 6, 5, 0}};
  for (const Caso& c : casi) {
    a.PaginaCorrente = static_cast<std::int16_t>(c.da);
    statoPagine().DirezionePagina = Vero;
    (f.*c.comando)();
    EXPECT_EQ(a.PaginaCorrente, c.a) << "da " << c.da;
    if (c.direzione >= 0)
      EXPECT_EQ(statoPagine().DirezionePagina, ComeFlag(c.direzione == 1)) << c.da;
    else
      EXPECT_EQ(statoPagine().DirezionePagina, Vero) << c.da;
    EXPECT_FALSE(navigatori().CambioPaginaForzato);
    EXPECT_FALSE(navigatori().PaginaLasciataNota);
  }
  // The shown album page's thumbnail is selected, and the box shows its number.
  a.PaginaCorrente = 7;
  f.Pict_pagina_Su_Click();
  EXPECT_EQ(f.ImageEnMultiX2->SelectedThumb(), 6);
  EXPECT_EQ(f.TextPagina->Text(), QStringLiteral("6"));
}

TEST_F(NavigPagine, ThePageLeftIsWrittenOnlyWhenTheAlbumChanged) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  Mostra(f, 3);  // record 5
  const QByteArray prima = Leggi(FileLivelliPagina(5));
  CreaFile(FileLivelliPagina(5), "segno");
  a.AlbumModificato = Falso;
  f.Pict_pagina_Su_Click();
  EXPECT_EQ(Leggi(FileLivelliPagina(5)), QByteArray("segno")) << "unchanged album: not written";
  f.Pict_pagina_Giu_Click();
  a.AlbumModificato = Vero;
  f.Pict_pagina_Su_Click();
  EXPECT_NE(Leggi(FileLivelliPagina(5)), QByteArray("segno")) << "changed album: written";
  EXPECT_FALSE(prima.isEmpty());
}

TEST_F(NavigPagine, GoToBoxKeysClampingAndTheUsersEnter) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  for (int tasto : {int('a'), int(' '), int('-'), int(','), int('.')}) {
    int k = tasto;
    f.TextPagina_KeyPress(k);
    EXPECT_EQ(k, 0) << tasto;
  }
  for (int tasto : {int('0'), int('7'), 8}) {
    int k = tasto;
    f.TextPagina_KeyPress(k);
    EXPECT_EQ(k, tasto);
  }
  Mostra(f, 99);
  EXPECT_EQ(a.PaginaCorrente, a.NumeroPagine - 2);
  EXPECT_EQ(f.TextPagina->Text(), QStringLiteral("16"));
  f.TextPagina->SetText(QString());
  int invio = 13;
  f.TextPagina_KeyPress(invio);
  EXPECT_EQ(a.PaginaCorrente, 2);

  // The program's Enter does not write the page left; the user's does.
  Mostra(f, 4);  // record 6
  CreaFile(FileLivelliPagina(6), "segno");
  a.AlbumModificato = Vero;
  Mostra(f, 5);
  EXPECT_EQ(Leggi(FileLivelliPagina(6)), QByteArray("segno"));
  Mostra(f, 4);
  CreaFile(FileLivelliPagina(6), "segno");
  a.AlbumModificato = Vero;
  f.TextPagina->setFocus();
  f.TextPagina->selectAll();
  QTest::keyClicks(f.TextPagina, QStringLiteral("5x"));
  EXPECT_EQ(f.TextPagina->Text(), QStringLiteral("5"));
  QTest::keyClick(f.TextPagina, Qt::Key_Return);
  EXPECT_EQ(a.PaginaCorrente, 7);
  EXPECT_NE(Leggi(FileLivelliPagina(6)), QByteArray("segno"));
}

// The go-to box taken with a click, or after Ctrl+A, holds what is typed: "12" typed where it shows
// 20 goes to page 12, not 2120 or 20.
TEST_F(NavigPagine, TheGoToBoxHoldsWhatIsTypedAfterAClickOrCtrlA) {
  FormAlbum_libero& f = ConAlbum(24);
  struct Caso {
    const char* come;
    QString (*digita)(ui::TextBox*, const QString&);
  } const casi[] = {{"clic", DigitatoDopoClic}, {"Ctrl+A", DigitatoDopoCtrlA}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.come);
    Mostra(f, 20);
    ASSERT_EQ(f.TextPagina->Text(), QStringLiteral("20"));
    EXPECT_EQ(c.digita(f.TextPagina, QStringLiteral("1-2,x")), QStringLiteral("12"));
    QTest::keyClick(f.TextPagina, Qt::Key_Return);
    EXPECT_EQ(album().PaginaCorrente, 14);
  }
}

TEST_F(NavigPagine, AddingPagesBuildsThemFromTheShownPage) {
  FormAlbum_libero& f = ConAlbum(16);
  StatoAlbum& a = album();
  Mostra(f, 2);  // record 4, model 2
  a.Pagine[4].Sfondo = QStringLiteral(" | 128 | True | False");
  a.Pagine[4].NumeroModello = 0;
  a.Pagine[19].Foto[1].NomeFotoOrigine = QStringLiteral("\\resto.jpg");
  f.PictPagine_Click();
  f.PictAvanti_Click();
  EXPECT_EQ(f.LabMessaggio->Caption(), QStringLiteral("verranno aggiunte n. 2  pagine"));
  f.Pict_ok_pagine_Click();
  EXPECT_EQ(a.NumeroPagine, 22);
  for (int r = 19; r <= 22; ++r) {
    EXPECT_EQ(a.Pagine[std::size_t(r)].Sfondo, QStringLiteral("Pittorico\\ | 128 | True | False"))
        << r;
    EXPECT_EQ(a.Pagine[std::size_t(r)].NumeroModello, 2) << r;
    EXPECT_TRUE(a.Pagine[std::size_t(r)].Foto[1].NomeFotoOrigine.isEmpty()) << r;
  }
  EXPECT_TRUE(QFileInfo::exists(FileLivelliPagina(19)));
  EXPECT_TRUE(QFileInfo::exists(MiniaturaPagina(20)));
  EXPECT_EQ(f.ImageEnMultiX2->ThumbCount(), 20);
  EXPECT_EQ(a.PaginaCorrente, 4);
  EXPECT_EQ(nuovoAlbum().PagineRichieste, 18);
  EXPECT_EQ(a.AlbumModificato, Vero);
  EXPECT_FALSE(f.Pict_SchedaPagine->Visible());
}

// Counts the paint events the widgets of one window receive.
class ConteggioDipinti : public QObject {
 public:
  explicit ConteggioDipinti(QWidget* finestra) : finestra_(finestra) {
    qApp->installEventFilter(this);
  }
  ~ConteggioDipinti() override { qApp->removeEventFilter(this); }
  int n = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::Paint && w && w->window() == finestra_) ++n;
    return false;
  }

 private:
  QWidget* finestra_;
};

TEST_F(NavigPagine, AddingPagesLeavesTheWindowEnabledAndPainting) {
  // The page canvas and the page strip are held while the pages are built; the window around
  // them is not, so whatever the window system asks of it on the way is painted, and it paints
  // once the step is over.
  FormAlbum_libero& f = ConAlbum(16);
  Mostra(f, 2);
  f.PictPagine_Click();
  f.PictAvanti_Click();
  f.PictAvanti_Click();
  ConteggioDipinti dipinti(&f);
  f.Pict_ok_pagine_Click();
  EXPECT_EQ(album().NumeroPagine, 24);
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(f.updatesEnabled());
  dipinti.n = 0;
  f.update();
  QApplication::processEvents();
  EXPECT_GT(dipinti.n, 0);
}

// The names in a folder, hidden ones too, and those of its folders below it ("a/b").
QStringList Albero(const QString& cartella) {
  QStringList v;
  const QDir d(cartella);
  for (const QString& n :
       d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    v << n;
    if (QFileInfo(d.filePath(n)).isDir())
      for (const QString& sotto : Albero(d.filePath(n))) v << n + u'/' + sotto;
  }
  return v;
}

TEST_F(NavigPagine, AddingPagesStartsTheShownPagesHistoryAfreshAndKeepsItsFiles) {
  FormAlbum_libero& f = ConAlbum(16);
  Mostra(f, 2);  // record 4, its history started with "apri"
  SalvaPassiStoria(f.FinestraDiPagina(), QStringLiteral("sposta FOTO"));
  SalvaPassiStoria(f.FinestraDiPagina(), QStringLiteral("ruota"));
  ASSERT_EQ(f.List2->ListCount(), 3);
  const QString storia = Lavoro() + QStringLiteral("/Storia");
  ASSERT_TRUE(QFileInfo::exists(storia + QStringLiteral("/passo_3")));
  const QStringList livelli = LivelliDelFile(FileLivelliPagina(4));
  const QByteArray oggetti = Leggi(FileOggettiPagina(4));
  const QStringList storiaNuova = [&] {
    // What a page shown afresh has in its history: its first step alone.
    Mostra(f, 2);
    return Albero(storia);
  }();
  SalvaPassiStoria(f.FinestraDiPagina(), QStringLiteral("sposta FOTO"));
  // What lies beside the working folder, histories cleared so far deleted.
  const auto accanto = [&] {
    fs::AttendiCancellazioni();
    QStringList v = QDir(QFileInfo(Lavoro()).absolutePath())
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    v.removeAll(QFileInfo(Lavoro()).fileName());
    return v;
  };
  const QStringList primaAccanto = accanto();

  f.PictPagine_Click();
  f.PictAvanti_Click();
  f.Pict_ok_pagine_Click();
  ASSERT_EQ(album().NumeroPagine, 22);
  ASSERT_EQ(album().PaginaCorrente, 4);
  EXPECT_EQ(f.List2->ListCount(), 1);
  EXPECT_EQ(f.List2->List(0), QStringLiteral("apri"));
  EXPECT_EQ(Albero(storia), storiaNuova) << "the old steps are gone from the history folder";
  EXPECT_EQ(LivelliDelFile(FileLivelliPagina(4)), livelli);
  EXPECT_EQ(Leggi(FileOggettiPagina(4)), oggetti);
  // Once the old history is deleted, nothing of it is left beside the working folder.
  EXPECT_EQ(accanto(), primaAccanto);
}

TEST_F(NavigPagine, AddedPagesHoldWhatBuildingEachFromItsRecordWrites) {
  FormAlbum_libero& f = ConAlbum(16);
  StatoAlbum& a = album();
  Mostra(f, 2);
  // A page added over an objects file left in the working folder shows its texts.
  imaging::ImageCanvas testi;
  testi.SetObjectProperty(testi.AddObject(), QStringLiteral("TEXT"), QStringLiteral("rimasto"));
  ASSERT_TRUE(testi.SaveToFileIEV(FileOggettiPagina(22)));
  const QByteArray rimasto = Leggi(FileOggettiPagina(22));
  f.PictPagine_Click();
  for (int i = 0; i < 3; ++i) f.PictAvanti_Click();
  f.Pict_ok_pagine_Click();
  ASSERT_EQ(a.NumeroPagine, 26);
  EXPECT_EQ(Leggi(FileOggettiPagina(22)), rimasto);
  EXPECT_NE(Leggi(FileOggettiPagina(21)), rimasto);
  // Every page's files as the step left them, before any page is built again: building one
  // page again leaves the others' files as they were, whatever they share.
  std::map<int, std::array<QByteArray, 3>> lasciati;
  for (int r = 19; r <= 24; ++r)
    lasciati[r] = {Leggi(FileLivelliPagina(r)), Leggi(FileOggettiPagina(r)),
                   Leggi(MiniaturaPagina(r))};
  for (int r = 19; r <= 24; ++r) {
    SCOPED_TRACE(r);
    const auto& [livelli, oggetti, miniatura] = lasciati[r];
    ASSERT_FALSE(livelli.isEmpty());
    ASSERT_FALSE(miniatura.isEmpty());
    // The same page built alone from its record, its thumbnail drawn afresh.
    ASSERT_TRUE(QFile::remove(MiniaturaPagina(r)));
    a.PaginaCorrente = static_cast<std::int16_t>(r);
    statoPagine().RicostruisciDaRecord = Vero;
    CostruisceLaPagina(f.FinestraDiPagina());
    statoPagine().RicostruisciDaRecord = Falso;
    EXPECT_EQ(Leggi(FileLivelliPagina(r)), livelli);
    EXPECT_EQ(Leggi(FileOggettiPagina(r)), oggetti);
    EXPECT_EQ(Leggi(MiniaturaPagina(r)), miniatura);
  }
}

TEST_F(NavigPagine, RemovingPagesAsksThenGivesThePhotosBack) {
  FormAlbum_libero& f = ConAlbum(20);
  StatoAlbum& a = album();
  CreaFile(fondazione().PercorsoFotoOrigine + QStringLiteral("/via.jpg"));
  a.Pagine[20].Foto[1].NomeFotoOrigine = QStringLiteral("\\via.jpg");
  a.Pagine[20].Foto[1].NomeFotoLocale = QStringLiteral("\\via_20_1.jpg");
  CreaFile(Lavoro() + QStringLiteral("/via_20_1.jpg"));
  f.riempiListaFoto();
  ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 0);
  Mostra(f, 18);  // record 20, which goes
  f.PictPagine_Click();
  for (int i = 0; i < 2; ++i) f.PictIndietro_Click();
  EXPECT_EQ(f.LabMessaggio->Caption(), QStringLiteral("verranno CANCELLATE n. 4  pagine"));

  // Annulla: records and files stay, the panel stays open.
  risposteMsg = {false};
  f.Pict_ok_pagine_Click();
  ASSERT_EQ(modali.size(), 1U);
  EXPECT_EQ(modali[0].riga1, QStringLiteral("Vuoi veramente eliminare le ultime \n 4 pagine?"));
  EXPECT_EQ(modali[0].riga2,
            QStringLiteral("ATTENZIONE:\nSE CONFERMI NON SARA' PIU' POSSIBILE TORNARE INDIETRO!"));
  EXPECT_EQ(a.NumeroPagine, 24);
  EXPECT_TRUE(QFileInfo::exists(FileLivelliPagina(22)));
  EXPECT_TRUE(f.Pict_SchedaPagine->Visible());
  EXPECT_EQ(a.AlbumModificato, Vero);

  risposteMsg = {true};
  f.Pict_ok_pagine_Click();
  EXPECT_EQ(a.NumeroPagine, 20);
  EXPECT_EQ(a.Pagine.size(), 21U);
  EXPECT_FALSE(QFileInfo::exists(FileLivelliPagina(22)));
  EXPECT_FALSE(QFileInfo::exists(Lavoro() + QStringLiteral("/via_20_1.jpg")));
  // The photo is back in the strip, with FotoAlbum and the counter.
  ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
  EXPECT_EQ(f.ImageEnMultiX1->ThumbGetText(0, 2), QStringLiteral("via.jpg"));
  EXPECT_EQ(album().FotoAlbum.value(1),
            fondazione().PercorsoFotoOrigine + QStringLiteral("/via.jpg"));
  EXPECT_EQ(album().NumeroFotoInserite, 1);
  EXPECT_EQ(f.ImageEnMultiX2->ThumbCount(), 18);
  // The page shown is gone: the new last album page is shown.
  EXPECT_EQ(a.PaginaCorrente, 18);
}

TEST_F(NavigPagine, CountStaysBetweenTheLimits) {
  FormAlbum_libero& f = ConAlbum(16);
  f.PictPagine_Click();
  f.PictIndietro_Click();
  EXPECT_EQ(nuovoAlbum().PagineRichieste, 16);
  EXPECT_FALSE(f.Pict_ok_pagine->Visible());
  EXPECT_EQ(f.LabMessaggio->Caption(), QString());
  for (int i = 0; i < 40; ++i) f.PictAvanti_Click();
  EXPECT_EQ(nuovoAlbum().PagineRichieste, fondazione().PagineMassime);
}

TEST_F(NavigPagine, MoveForwardAndBackWithFilesAndCaptions) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  Mostra(f, 5);  // record 7
  a.Pagine[7].Testi[1].Testo = QStringLiteral("sette|0|0");
  const QByteArray lyr7 = Leggi(FileLivelliPagina(7)), lyr8 = Leggi(FileLivelliPagina(8));
  f.Pict_NaviPagineDX_Click();
  EXPECT_EQ(a.PaginaCorrente, 8);
  EXPECT_EQ(f.TextPagina->Text(), QStringLiteral("6"));
  EXPECT_EQ(Didascalia(f, 5), QStringLiteral("pagina 5(dx)"));
  EXPECT_EQ(Didascalia(f, 6), QStringLiteral("pagina 6(sx)"));
  EXPECT_EQ(f.ImageEnMultiX2->SelectedThumb(), 6);
  EXPECT_EQ(a.Pagine[8].Testi[1].Testo, QStringLiteral("sette|0|0"));
  EXPECT_EQ(Leggi(FileLivelliPagina(8)), lyr7);
  EXPECT_EQ(Leggi(FileLivelliPagina(7)), lyr8);
  EXPECT_EQ(a.AlbumModificato, Vero);
  f.Pict_NaviPagineSX_Click();
  EXPECT_EQ(a.PaginaCorrente, 7);
  EXPECT_EQ(a.Pagine[7].Testi[1].Testo, QStringLiteral("sette|0|0"));
  EXPECT_EQ(Leggi(FileLivelliPagina(7)), lyr7);
  EXPECT_TRUE(QDir(Lavoro()).entryList({"*temp*"}, QDir::Files).isEmpty());
}

TEST_F(NavigPagine, MovesRefusedAtTheEndsAndWhenAFileIsTaken) {
  FormAlbum_libero& f = ConAlbum();
  StatoAlbum& a = album();
  const DatiPagina prima3 = a.Pagine[3];
  Mostra(f, 1);
  f.Pict_NaviPagineSX_Click();  // the first album page goes no further back
  EXPECT_EQ(a.PaginaCorrente, 3);
  Mostra(f, 16);
  f.Pict_NaviPagineDX_Click();  // the last goes no further forward
  EXPECT_EQ(a.PaginaCorrente, 18);
  a.PaginaCorrente = 2;
  f.Pict_NaviPagineDX_Click();
  EXPECT_EQ(a.PaginaCorrente, 2);
  EXPECT_TRUE(modali.empty());

  // A temporary name left by an earlier failure: the user is told, nothing moves.
  CreaFile(Lavoro() + QStringLiteral("/pagina temp.iev"), "vecchio");
  Mostra(f, 1);
  a.Pagine[4].Testi[1].Testo = QStringLiteral("quattro|0|0");
  const DatiPagina prima4 = a.Pagine[4];
  const QByteArray lyr3 = Leggi(FileLivelliPagina(3));
  f.Pict_NaviPagineDX_Click();
  ASSERT_EQ(modali.size(), 1U);
  EXPECT_EQ(modali[0].riga1,
            QStringLiteral("Non è stato possibile spostare la pagina: pagina temp.iev"));
  EXPECT_EQ(modali[0].riga2, QStringLiteral("La pagina è rimasta al suo posto."));
  EXPECT_EQ(a.PaginaCorrente, 3);
  EXPECT_EQ(a.Pagine[3], prima3);
  EXPECT_EQ(a.Pagine[4], prima4);
  EXPECT_EQ(Leggi(FileLivelliPagina(3)), lyr3);
  EXPECT_EQ(Didascalia(f, 1), QStringLiteral("pagina 1 (dx)"));
  EXPECT_TRUE(f.isEnabled());
}

// The panels of the tool column's middle that are on screen.
std::vector<QWidget*> PannelliVisti(FormAlbum_libero& f) {
  std::vector<QWidget*> v;
  for (QWidget* w : std::initializer_list<QWidget*>{
           f.Pic_contenitore_puls_foto, f.Pict_trasparenza_sfondo, f.Pict_SchedaOpzioni})
    if (w->isVisible()) v.push_back(w);
  return v;
}

QStringList Misure(FormAlbum_libero& f) {
  return {f.Text_X->Text(), f.Text_Y->Text(), f.Text_L->Text(), f.Text_A->Text()};
}

void MisureVecchie(FormAlbum_libero& f) {
  for (ui::TextBox* t : {f.Text_X, f.Text_Y, f.Text_L, f.Text_A}) t->SetText(QStringLiteral("99"));
}

TEST_F(NavigPagine, AfterAddingPagesThePhotoToolsComeBackAloneWithNoStaleValues) {
  FormAlbum_libero& f = ConAlbum(16);
  album().FotoCorrente = 0;
  MisureVecchie(f);  // what another page left in the boxes
  QTest::mouseClick(f.Pict_GestionePagine, Qt::LeftButton);
  ASSERT_EQ(PannelliVisti(f), std::vector<QWidget*>{f.Pict_SchedaOpzioni});
  QTest::mouseClick(f.PictPagine, Qt::LeftButton);
  QTest::mouseClick(f.PictAvanti, Qt::LeftButton);
  QTest::mouseClick(f.Pict_ok_pagine, Qt::LeftButton);
  ASSERT_EQ(album().NumeroPagine, 22);
  // One panel, the photo tools, their boxes empty with no photo selected.
  EXPECT_EQ(PannelliVisti(f), std::vector<QWidget*>{f.Pic_contenitore_puls_foto});
  EXPECT_FALSE(f.Pict_SchedaPagine->isVisible());
  EXPECT_EQ(Misure(f), QStringList(4, QString()));
  // The pages tab shows the page card alone.
  f.PremiPannellino(1);
  EXPECT_EQ(PannelliVisti(f), std::vector<QWidget*>{f.Pict_SchedaOpzioni});
}

// A photo placed from the photo strip and chosen on an album page, then the page count changed:
// the page shown afterwards has no photo chosen, whether the page of the chosen photo went or
// stayed. Its boxes are empty, a place typed moves none of its photos and the photos tab leaves
// the scope on the page.
TEST_F(NavigPagine, AfterThePageCountChangesNoPhotoStaysChosen) {
  struct Caso {
    const char* nome;
    int pagineAlbumPrima;  // album pages when the photo is placed
    int paginaScelta;      // the album page it is placed and chosen on
    int passi;             // clicks of the count's + (above 0) or − (below 0)
  };
  const Caso casi[] = {
      {"removing the page of the chosen photo", 18, 17, -1},
      {"adding pages after the page of the chosen photo", 16, 16, +1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    FormAlbum_libero& f = ConAlbum(16);
    StatoAlbum& a = album();
    ScriviFotoDiProva(2);
    for (int k = 1; k <= 2; ++k)
      f.ImageEnMultiX1->ThumbInsertFile(
          k - 1, fondazione().PercorsoFotoOrigine +
                     QStringLiteral("/foto%1.jpg").arg(k, 2, 10, QChar(u'0')));
    const auto vai = [&](int paginaAlbum) {  // the user types the page and Enter
      f.TextPagina->setFocus();
      f.TextPagina->selectAll();
      QTest::keyClicks(f.TextPagina, QString::number(paginaAlbum));
      QTest::keyClick(f.TextPagina, Qt::Key_Return);
      ASSERT_EQ(a.PaginaCorrente, paginaAlbum + 2);
    };
    const auto conteggio = [&](int passi) {
      f.PictPagine_Click();
      for (int i = 0; i < std::abs(passi); ++i)
        passi > 0 ? f.PictAvanti_Click() : f.PictIndietro_Click();
      risposteMsg = {true};
      f.Pict_ok_pagine_Click();
    };
    if (c.pagineAlbumPrima != 16) conteggio((c.pagineAlbumPrima - 16) / 2);
    ASSERT_EQ(a.NumeroPagine, c.pagineAlbumPrima + 4);

    // Page 16 holds a photo of its own, the one chosen when pages are added; for the removal the
    // user then goes to page 17 and places the chosen photo there.
    ASSERT_NO_FATAL_FAILURE(vai(16));
    f.ImageEnMultiX1->ThumbClick(0);
    ASSERT_EQ(f.ImageEnX1->LayersCount(), 2);
    if (c.paginaScelta != 16) {
      ASSERT_NO_FATAL_FAILURE(vai(c.paginaScelta));
      f.ImageEnMultiX1->ThumbClick(0);
    }
    ASSERT_EQ(a.FotoCorrente, 1);
    ASSERT_NE(Misure(f)[0], QString());
    const int x16 = a.Pagine[18].Foto[1].PosX;

    conteggio(c.passi);
    ASSERT_EQ(a.NumeroPagine, c.pagineAlbumPrima + 2 * c.passi + 4);
    ASSERT_EQ(a.PaginaCorrente, 18);
    ASSERT_EQ(f.ImageEnX1->LayersCount(), 2);
    EXPECT_EQ(a.FotoCorrente, 0);
    EXPECT_EQ(f.ImageEnX1->LayersCurrent(), 0);
    EXPECT_EQ(Misure(f), QStringList(4, QString()));
    EXPECT_TRUE(f.LabNomeFoto->Caption().contains(QStringLiteral("sfondo:")))
        << f.LabNomeFoto->Caption().toStdString();
    const int xTela = f.ImageEnX1->LayersGetPosX(1);
    f.Text_X->setFocus();
    f.Text_X->SetText(QString());
    QTest::keyClicks(f.Text_X, QStringLiteral("40"));
    QTest::keyClick(f.Text_X, Qt::Key_Return);
    EXPECT_EQ(f.ImageEnX1->LayersGetPosX(1), xTela);
    EXPECT_EQ(a.Pagine[18].Foto[1].PosX, x16);
    f.PremiPannellino(2);
    EXPECT_EQ(a.AmbitoFoto, QStringLiteral("pagina"));
    EXPECT_TRUE(HaImmagine(f.Pict_ApplicaFoto, QStringLiteral("Pict_applica_norm"), true));
    TearDown();
    SetUp();
  }
}

TEST_F(NavigPagine, APageChangeEmptiesTheBoxesAndTellsTheNewPagesBackground) {
  FormAlbum_libero& f = ConAlbum(16);
  StatoAlbum& a = album();
  a.Pagine[4].Sfondo.clear();  // a page with no background category
  a.Pagine[5].NumeroModello = 7;
  f.Pic_contenitore_puls_foto->SetVisible(true);
  EXPECT_TRUE(f.LabNomeFoto->Caption().contains(QStringLiteral("Pittorico")));
  MisureVecchie(f);
  QTest::mouseClick(f.Pict_pagina_Su, Qt::LeftButton);
  ASSERT_EQ(a.PaginaCorrente, 4);
  EXPECT_EQ(Misure(f), QStringList(4, QString()));
  EXPECT_FALSE(f.LabNomeFoto->Caption().contains(QStringLiteral("Pittorico")))
      << f.LabNomeFoto->Caption().toStdString();
  QTest::mouseClick(f.Pict_pagina_Su, Qt::LeftButton);
  ASSERT_EQ(a.PaginaCorrente, 5);
  EXPECT_TRUE(f.LabNomeFoto->Caption().contains(QStringLiteral("(tipo: 7)")))
      << f.LabNomeFoto->Caption().toStdString();
  EXPECT_LE(PannelliVisti(f).size(), 1u);
}

// A page change sets the scope back to the photo, with no photo chosen on the new page: no scope
// dot shows pressed, where the one chosen before stayed.
TEST_F(NavigPagine, APageChangeLeavesNoScopeDotPressed) {
  FormAlbum_libero& f = ConAlbum(16);
  const QString premuto = QStringLiteral("Pict_applica_press");
  for (auto ambito :
       {&FormAlbum_libero::Pict_ApplicaPagina_Click, &FormAlbum_libero::Pict_ApplicaAlbum_Click}) {
    (f.*ambito)();
    ASSERT_TRUE(HaImmagine(f.Pict_ApplicaPagina, premuto, true) ||
                HaImmagine(f.Pict_ApplicaAlbum, premuto, true));
    const int prima = album().PaginaCorrente;
    QTest::mouseClick(f.Pict_pagina_Su, Qt::LeftButton);
    ASSERT_EQ(album().PaginaCorrente, prima + 1);
    EXPECT_EQ(album().AmbitoFoto, QStringLiteral("foto"));
    for (const ui::PictureBox* p : {f.Pict_ApplicaFoto, f.Pict_ApplicaPagina, f.Pict_ApplicaAlbum})
      EXPECT_FALSE(HaImmagine(p, premuto, true)) << p->objectName().toStdString();
  }
}

}  // namespace
}  // namespace q4::prova
