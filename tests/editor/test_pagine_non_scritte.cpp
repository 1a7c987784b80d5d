// Page files that cannot be written (a full disk, here a file-size limit under the ~480 KB of a
// page's layers file): the user is told, once, and no save carries page files that are missing or
// older than the pages into the album.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <optional>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "filecmds/FinestreFile.h"
#include "intake/FormNuovoAlbum.h"
#include "intake/FormSceltaNuovoAlbum.h"
#include "platform/forms/form.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/editor/ProvaCanvas.h"
#include "tests/support/LimiteFile.h"

namespace q4::prova {
namespace {

// Room for a thumbnail and a preview, not for a page's layers file.
constexpr rlim_t kSenzaPostoPerLaPagina = 200 * 1024;

class PagineNonScritte : public ProvaCanvas {
 protected:
  // The answers of a free new album named "mare" of the proposed page count (its photo-folder
  // dialog left), and of the name window of a save.
  void RisposteAlbumLibero() {
    altraModale = [](ui::Form& w) {
      if (auto* d = dynamic_cast<FormFormatoPagina*>(&w))
        QTest::mouseClick(d->Pict_O_off, Qt::LeftButton);
      else if (auto* d = dynamic_cast<FormTipoStampante*>(&w))
        QTest::mouseClick(d->Pict_Laser, Qt::LeftButton);
      else if (auto* d = dynamic_cast<FormTipoComposizione*>(&w))
        QTest::mouseClick(d->PictCompLibera, Qt::LeftButton);
      else if (auto* d = dynamic_cast<FormNuovoAlbum*>(&w)) {
        d->TexNomeAlbum->SetText(QStringLiteral("mare"));
        QTest::mouseClick(d->PictOK, Qt::LeftButton);
      } else if (auto* d = dynamic_cast<FormSalva*>(&w)) {
        QTest::mouseClick(d->PictSalva, Qt::LeftButton);
      } else {
        w.Unload();
      }
    };
  }

  // The messages shown since the last call, "line 1 | line 2" each; the other windows left out.
  // None comes under the hourglass.
  QStringList Messaggi() {
    QStringList m;
    for (const Modale& d : modali) {
      if (d.finestra != u"FormMsg") continue;
      m << d.riga1 + QStringLiteral(" | ") + d.riga2;
      EXPECT_NE(d.puntatore, ui::MousePointer::Hourglass) << m.back().toStdString();
    }
    modali.clear();
    return m;
  }
  bool FinestraMostrata(const QString& nome) const {
    for (const Modale& d : modali)
      if (d.finestra == nome) return true;
    return false;
  }

  QString Salvato(const QString& nome = {}) const {
    return Dati() + QStringLiteral("/progetti/mare") + (nome.isEmpty() ? QString() : u'/' + nome);
  }

  // The photo on the canvas's layer 1, where the page shows it.
  QPoint PosizioneFoto() const {
    return {f->ImageEnX1->LayersGetPosX(1), f->ImageEnX1->LayersGetPosY(1)};
  }

  // A new free album made with room, a photo placed on its first page and shown there.
  void AlbumConUnaFoto() {
    f = &Avvia();
    RisposteAlbumLibero();
    QTest::mouseClick(f->PictNuovo, Qt::LeftButton);
    ASSERT_EQ(album().AlbumAperto, Vero);
    ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(1));
    ASSERT_NO_FATAL_FAILURE(PosaFoto(3, 1, 1, 40, 30));
    album().PaginaCorrente = 3;
    statoPagine().RicostruisciDaRecord = Vero;
    f->PulsantiNavigPagine();
    statoPagine().RicostruisciDaRecord = Falso;
    ASSERT_EQ(f->ImageEnX1->LayersCount(), 2);
    ASSERT_EQ(PosizioneFoto(), QPoint(40, 30));
    modali.clear();
  }
};

// The pages of a new album made on a full disk: one message at the end of the build, naming the
// first page file that failed and how many pages; with room again the save writes every page and
// the saved album has them all.
TEST_F(PagineNonScritte, UnAlbumNuovoSulDiscoPienoLoDiceUnaVoltaEIlSalvataggioScriveLePagine) {
  f = &Avvia();
  modali.clear();
  RisposteAlbumLibero();
  {
    LimiteFile limite(kSenzaPostoPerLaPagina);
    ASSERT_TRUE(limite.attivo());
    QTest::mouseClick(f->PictNuovo, Qt::LeftButton);
  }
  ASSERT_EQ(album().AlbumAperto, Vero);
  const int pagine = NumeroPagineAlbum(album().NumeroPagine);
  ASSERT_GT(pagine, 1);
  const QStringList detti = Messaggi();
  ASSERT_EQ(detti.size(), 1) << detti.join(u'\n').toStdString();
  EXPECT_TRUE(detti[0].contains(QString::number(pagine) + QStringLiteral(" pagine")))
      << detti[0].toStdString();
  EXPECT_TRUE(detti[0].contains(QStringLiteral("pagina 3.lyr"))) << detti[0].toStdString();
  EXPECT_TRUE(detti[0].contains(QStringLiteral("(disco pieno)"))) << detti[0].toStdString();
  EXPECT_TRUE(detti[0].contains(QStringLiteral(
      " | Liberare spazio sul disco: il salvataggio dell'album scriverà di nuovo queste pagine.")))
      << detti[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(FileLivelliPagina(3)));

  // The user frees the disk and saves.
  QTest::mouseClick(f->PictSalva, Qt::LeftButton);
  EXPECT_TRUE(Messaggi().isEmpty());
  ASSERT_TRUE(QFileInfo::exists(Salvato(QStringLiteral("dati.txt"))));
  EXPECT_EQ(album().AlbumModificato, Falso);
  for (int r = 3; r <= album().NumeroPagine - 2; ++r) {
    SCOPED_TRACE(r);
    const QString n = QString::number(r);
    EXPECT_TRUE(QFileInfo(Salvato(QStringLiteral("pagina ") + n + QStringLiteral(".lyr"))).size());
    EXPECT_TRUE(QFileInfo::exists(Salvato(QStringLiteral("pagina ") + n + QStringLiteral(".iev"))));
    // The page strip has each page's picture again.
    EXPECT_TRUE(QFileInfo::exists(MiniaturaPagina(r)));
  }
}

// A photo moved on a full disk: told once when the page is left and its files fail; the page
// still shows it moved; no save succeeds while its files cannot be written, and the first save
// with room carries the move into the album.
TEST_F(PagineNonScritte, UnaFotoSpostataSulDiscoPienoNonSiPerde) {
  ASSERT_NO_FATAL_FAILURE(AlbumConUnaFoto());
  const QByteArray fileDiPrima = [] {
    QFile file(FileLivelliPagina(3));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_FALSE(fileDiPrima.isEmpty());
  QPoint spostata;
  {
    LimiteFile limite(kSenzaPostoPerLaPagina);
    ASSERT_TRUE(limite.attivo());
    Trascina(100, 80, 160, 120);
    spostata = PosizioneFoto();
    ASSERT_NE(spostata, QPoint(40, 30));
    f->ImageEnMultiX2_ThumbClick(2);  // to the second page
    const QStringList detti = Messaggi();
    ASSERT_EQ(detti.size(), 1) << detti.join(u'\n').toStdString();
    EXPECT_TRUE(detti[0].contains(QStringLiteral("pagina 1 "))) << detti[0].toStdString();
    EXPECT_TRUE(detti[0].contains(QStringLiteral("pagina 3.lyr"))) << detti[0].toStdString();
    EXPECT_TRUE(detti[0].contains(QStringLiteral("disco pieno"))) << detti[0].toStdString();

    // Back on the page (the second page, left, cannot be written either, and says so) the photo
    // is where it was moved, though its file still holds it where it was; left again, still
    // without room, nothing new is said.
    f->ImageEnMultiX2_ThumbClick(1);
    const QStringList seconda = Messaggi();
    ASSERT_EQ(seconda.size(), 1) << seconda.join(u'\n').toStdString();
    EXPECT_TRUE(seconda[0].contains(QStringLiteral("pagina 4.lyr"))) << seconda[0].toStdString();
    ASSERT_EQ(album().PaginaCorrente, 3);
    EXPECT_EQ(PosizioneFoto(), spostata);
    f->ImageEnMultiX2_ThumbClick(2);
    const QStringList dopo = Messaggi();
    EXPECT_TRUE(dopo.isEmpty()) << dopo.join(u'\n').toStdString();

    // A save without room: refused, saying so and naming the file, before the name is asked.
    QTest::mouseClick(f->PictSalva, Qt::LeftButton);
    EXPECT_FALSE(FinestraMostrata(QStringLiteral("FormSalva")));
    const QStringList rifiuto = Messaggi();
    ASSERT_EQ(rifiuto.size(), 1) << rifiuto.join(u'\n').toStdString();
    EXPECT_TRUE(rifiuto[0].contains(QStringLiteral("Il salvataggio NON è stato eseguito")))
        << rifiuto[0].toStdString();
    EXPECT_TRUE(rifiuto[0].contains(QStringLiteral("pagina 3.lyr"))) << rifiuto[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Salvato()));
    EXPECT_EQ(album().AlbumModificato, Vero);
  }

  // With room the save writes the page first and saves it as it shows.
  QTest::mouseClick(f->PictSalva, Qt::LeftButton);
  EXPECT_TRUE(Messaggi().isEmpty());
  ASSERT_TRUE(QFileInfo::exists(Salvato(QStringLiteral("dati.txt"))));
  const QStringList livelli = LivelliDelFile(Salvato(QStringLiteral("pagina 3.lyr")));
  ASSERT_EQ(livelli.size(), 2);
  EXPECT_TRUE(livelli[1].startsWith(QStringLiteral("%1,%2 ").arg(spostata.x()).arg(spostata.y())))
      << livelli[1].toStdString();

  // Opened again, the page shows the photo moved.
  QTest::mouseClick(f->PictChiudi, Qt::LeftButton);
  ASSERT_EQ(album().AlbumAperto, Falso);
  album().NomeAlbum = QStringLiteral("mare");
  f->ApriAlbumScelto(Falso, QString());
  ASSERT_EQ(album().AlbumAperto, Vero);
  EXPECT_EQ(album().Pagine[3].Foto[1].PosX, spostata.x());
  EXPECT_EQ(album().Pagine[3].Foto[1].PosY, spostata.y());
}

// Each cause of a page file that cannot be written is told as what it is, with what the user can
// do about it: the disk is full, the memory lacked, or the file is in the way; the save refused
// says the same, and with the cause gone the save writes the page.
enum class Causa { DiscoPieno, Memoria, FileProtetto };

struct CasoCausa {
  const char* nome;
  Causa causa;
  const char* motivo;   // in the reason, which names the file
  const char* rimedio;  // the second line of the message when the page is left
  const char* rifiuto;  // at the end of the save's refusal
};

void PrintTo(const CasoCausa& c, std::ostream* os) { *os << c.nome; }

class CausaPagineNonScritte : public PagineNonScritte,
                              public testing::WithParamInterface<CasoCausa> {
 protected:
  void TearDown() override {
    imaging::ImpostaGuastoPackerPerProva({});
    PagineNonScritte::TearDown();
  }
  void Guasta(Causa c) {
    switch (c) {
      case Causa::DiscoPieno:
        limite.emplace(kSenzaPostoPerLaPagina);
        ASSERT_TRUE(limite->attivo());
        break;
      case Causa::Memoria:
        imaging::ImpostaGuastoPackerPerProva(
            [](imaging::GuastoPacker g) { return g == imaging::GuastoPacker::Memoria; });
        break;
      case Causa::FileProtetto:
        // A folder stands where the page's layers file goes.
        ASSERT_TRUE(QFile::remove(FileLivelliPagina(3)));
        ASSERT_TRUE(QDir().mkpath(FileLivelliPagina(3)));
        break;
    }
  }
  void Ripara(Causa c) {
    limite.reset();
    imaging::ImpostaGuastoPackerPerProva({});
    if (c == Causa::FileProtetto) {
      ASSERT_TRUE(QDir(FileLivelliPagina(3)).removeRecursively());
    }
  }
  std::optional<LimiteFile> limite;
};

TEST_P(CausaPagineNonScritte, IlMessaggioDiceLaCausaEIlRimedio) {
  const CasoCausa& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(AlbumConUnaFoto());
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  const int larghezza = tela.LayersGetWidth(1);
  ASSERT_NO_FATAL_FAILURE(Guasta(c.causa));
  // The photo's corner dragged outwards: a picture the page's file has not held yet.
  const QPoint angolo = PosizioneFoto() + QPoint(larghezza - 1, tela.LayersGetHeight(1) - 1);
  Trascina(angolo.x(), angolo.y(), angolo.x() + 40, angolo.y() + 30);
  ASSERT_GT(tela.LayersGetWidth(1), larghezza);
  f->ImageEnMultiX2_ThumbClick(2);
  const QStringList detti = Messaggi();
  ASSERT_EQ(detti.size(), 1) << detti.join(u'\n').toStdString();
  EXPECT_TRUE(detti[0].contains(QStringLiteral("pagina 3.lyr"))) << detti[0].toStdString();
  EXPECT_TRUE(detti[0].contains(QString::fromUtf8(c.motivo))) << detti[0].toStdString();
  EXPECT_TRUE(detti[0].endsWith(QStringLiteral(" | ") + QString::fromUtf8(c.rimedio)))
      << detti[0].toStdString();
  if (c.causa != Causa::DiscoPieno) {
    EXPECT_FALSE(detti[0].contains(QStringLiteral("spazio"))) << detti[0].toStdString();
  }

  QTest::mouseClick(f->PictSalva, Qt::LeftButton);
  const QStringList rifiuto = Messaggi();
  ASSERT_EQ(rifiuto.size(), 1) << rifiuto.join(u'\n').toStdString();
  EXPECT_TRUE(
      rifiuto[0].contains(QString::fromUtf8(c.motivo) + QString::fromUtf8(c.rifiuto) + u'\r'))
      << rifiuto[0].toStdString();
  if (c.causa != Causa::DiscoPieno) {
    EXPECT_FALSE(rifiuto[0].contains(QStringLiteral("spazio"))) << rifiuto[0].toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(Salvato()));

  ASSERT_NO_FATAL_FAILURE(Ripara(c.causa));
  QTest::mouseClick(f->PictSalva, Qt::LeftButton);
  EXPECT_TRUE(Messaggi().isEmpty());
  ASSERT_TRUE(QFileInfo::exists(Salvato(QStringLiteral("dati.txt"))));
  EXPECT_FALSE(PaginaNonScritta(3));
}

INSTANTIATE_TEST_SUITE_P(
    Cause, CausaPagineNonScritte,
    testing::Values(
        CasoCausa{"disco_pieno", Causa::DiscoPieno, "(disco pieno)",
                  "Liberare spazio sul disco: il salvataggio dell'album scriverà di nuovo la "
                  "pagina.",
                  " (liberare spazio sul disco e riprovare)"},
        CasoCausa{"memoria", Causa::Memoria, "non scritto: memoria insufficiente",
                  "Memoria insufficiente: chiudere gli altri programmi aperti; il salvataggio "
                  "dell'album scriverà di nuovo la pagina.",
                  " (memoria insufficiente: chiudere gli altri programmi aperti e riprovare)"},
        CasoCausa{"file_protetto", Causa::FileProtetto, "(autorizzazione negata)",
                  "Il salvataggio dell'album proverà di nuovo a scrivere la pagina.", ""}),
    [](const testing::TestParamInfo<CasoCausa>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace q4::prova
