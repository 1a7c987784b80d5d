// Page files beyond what a page holds: a file of gigabytes (the sparse zeros of a truncate, no
// disk taken) in a saved album or in the working folder is neither copied by the open nor carried
// by the save, and a page file holding more than a page can (layers, texts, a text's length) is
// refused by the page's canvas with its reason; either way the page shows what its record holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cctype>
#include <string>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/support/LimiteFile.h"

namespace q4::prova {
namespace {

constexpr qint64 kMega = qint64(1) << 20;
constexpr qint64 kQuarantaGiga = qint64(40) << 30;
// The room a nearly full disk leaves: far less than any file of gigabytes, far more than the
// album's own files.
constexpr rlim_t kSpazioLibero = 32 * kMega;

// What a folder holds, its subfolders included: the largest file, and the bytes on disk.
struct Occupazione {
  QString piuGrande;
  qint64 dimensione = 0;
  qint64 disco = 0;
};
Occupazione OccupazioneDi(const QString& cartella) {
  Occupazione o;
  QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    struct stat st {};
    if (::stat(QFile::encodeName(f).constData(), &st) != 0) continue;
    o.disco += qint64(st.st_blocks) * 512;
    if (qint64(st.st_size) > o.dimensione) {
      o.dimensione = qint64(st.st_size);
      o.piuGrande = QFileInfo(f).fileName();
    }
  }
  return o;
}

class FilePaginaGrandi : public ProvaFinestra {
 protected:
  // An album of 16 pages whose first page holds a red photo at 40, 30 and a text, built and shown
  // on the canvas, its page files written.
  FormAlbum_libero& AlbumConFotoETesto() {
    FormAlbum_libero& f = Avvia();
    AlbumInMemoria(16, 3);
    album().TipoStampante = Vero;
    EXPECT_TRUE(CreaCartelleLavoro().riuscito());
    f.ImpostaFormatoPagina();
    MareSullaPrimaPagina();
    DatiTesto& t = album().Pagine[3].Testi[1];
    t.Testo = QStringLiteral("Estate 2024|11|0");
    t.Font = QStringLiteral("Arial");
    t.Dimensione = 22;
    t.PosX = 300;
    t.PosY = 200;
    t.Larghezza = 220;
    t.Altezza = 42;
    f.ControllaAlbumAperto();
    f.Oggettivisibili_SI_NO(Vero);
    f.PulsantiNavigPagine();
    modali.clear();
    return f;
  }

  QString CartellaAlbum() const { return Dati() + QStringLiteral("/progetti/vacanze"); }

  // The file made `dimensione` bytes long, what it held kept at its head and the rest holes;
  // false when the disk gives the holes room (a test of files of gigabytes cannot run there).
  static bool Rado(const QString& percorso, qint64 dimensione) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadWrite) || !f.resize(dimensione)) return false;
    f.close();
    struct stat st {};
    return ::stat(QFile::encodeName(percorso).constData(), &st) == 0 &&
           qint64(st.st_blocks) * 512 < 4 * kMega;
  }

  // Album page 1 as its record holds it: the background and the red photo at 40, 30, the text.
  void PaginaDalRecord(FormAlbum_libero& f) {
    const imaging::ImageCanvas& c = *f.ImageEnX1;
    ASSERT_EQ(c.LayersCount(), 2);
    EXPECT_EQ(c.LayersGetPosX(1), 40);
    EXPECT_EQ(c.LayersGetPosY(1), 30);
    const QImage foto = c.LayerAt(1).image;
    ASSERT_FALSE(foto.isNull());
    const QColor colore = foto.pixelColor(foto.width() / 2, foto.height() / 2);
    EXPECT_NEAR(colore.red(), 220, 12);
    EXPECT_NEAR(colore.green(), 30, 12);
    ASSERT_EQ(c.ObjectsCount(), 1);
    const QString testo = c.GetObjectProperty(0, QStringLiteral("TEXT"));
    EXPECT_TRUE(testo == u"Estate 2024")
        << testo.left(40).toStdString() << " (" << testo.size() << " characters)";
  }

  // No file in the folder larger than the room the disk leaves, and little on disk.
  void NienteDiGrande(const QString& cartella) {
    const Occupazione o = OccupazioneDi(cartella);
    EXPECT_LT(o.dimensione, qint64(kSpazioLibero))
        << o.piuGrande.toStdString() << " in " << cartella.toStdString();
    EXPECT_LT(o.disco, qint64(kSpazioLibero)) << cartella.toStdString();
  }
};

class AperturaConFileGrande : public FilePaginaGrandi,
                              public ::testing::WithParamInterface<const char*> {};

// A saved album one of whose page files is 40 GB opens on a disk with 32 MB free, without a word
// of a full disk: the file stays in the album folder, the working folder takes nothing of it, and
// album page 1 shows what its record holds. The open copied the file whole, or failed with "il
// disco è pieno".
TEST_P(AperturaConFileGrande, NonLaCopiaELaPaginaVieneDalRecord) {
  FormAlbum_libero& f = AlbumConFotoETesto();
  const EsitoSalvataggio salvato = SalvaIlLibro(f.ServiziSalvataggioFinestra());
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  const QString grande = CartellaAlbum() + u'/' + QString::fromUtf8(GetParam());
  if (!Rado(grande, kQuarantaGiga)) GTEST_SKIP() << "no sparse files here";
  ASSERT_TRUE(CancellaCartellaTemp().riuscita);
  resetAlbum();
  f.Oggettivisibili_SI_NO(Falso);
  f.ImageEnX1->RemoveAllLayers();
  f.ImageEnX1->Clear();
  album().NomeAlbum = QStringLiteral("vacanze");
  modali.clear();
  {
    LimiteFile limite(kSpazioLibero);
    ASSERT_TRUE(limite.attivo());
    f.ApriAlbumScelto(Falso, QString());
  }
  for (const Modale& m : modali)
    EXPECT_FALSE(m.riga1.contains(QStringLiteral("disco"))) << m.riga1.toStdString();
  ASSERT_EQ(progetto().AperturaFallita, Falso);
  ASSERT_EQ(album().AlbumAperto, Vero);
  EXPECT_EQ(QFileInfo(grande).size(), kQuarantaGiga) << "the saved album keeps it";
  NienteDiGrande(Lavoro());
  album().PaginaCorrente = 3;
  CostruisceLaPagina(f.FinestraDiPagina());
  ASSERT_NO_FATAL_FAILURE(PaginaDalRecord(f));
}

INSTANTIATE_TEST_SUITE_P(FileDellAlbum, AperturaConFileGrande,
                         ::testing::Values("pagina 3.lyr", "pagina 3.iev", "pagina 1.lyr",
                                           "pagina 1 illeggibile.lyr"),
                         [](const auto& info) {
                           std::string n;
                           for (const char c : std::string(info.param))
                             n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

// Files of 40 GB in the working folder where page files stand (a page never shown, a page's
// texts, a cover file set aside as unreadable) are not carried by the save, which goes through on
// a disk with 32 MB free; the saved album opens again with its first page as it was. The save
// copied them whole into the album, or failed with the disk full.
TEST_F(FilePaginaGrandi, IlSalvataggioNonPortaNellAlbumIFileGrandi) {
  FormAlbum_libero& f = AlbumConFotoETesto();
  const QStringList grandi = {QStringLiteral("pagina 5.lyr"), QStringLiteral("pagina 4.iev"),
                              QStringLiteral("pagina 1 illeggibile.lyr")};
  for (const QString& n : grandi)
    if (!Rado(Lavoro() + u'/' + n, kQuarantaGiga)) GTEST_SKIP() << "no sparse files here";
  {
    LimiteFile limite(kSpazioLibero);
    ASSERT_TRUE(limite.attivo());
    const EsitoSalvataggio salvato = SalvaIlLibro(f.ServiziSalvataggioFinestra());
    ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  }
  for (const QString& n : grandi)
    EXPECT_FALSE(QFileInfo::exists(CartellaAlbum() + u'/' + n)) << n.toStdString();
  EXPECT_TRUE(QFileInfo::exists(CartellaAlbum() + QStringLiteral("/pagina 3.lyr")));
  NienteDiGrande(CartellaAlbum());

  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  NienteDiGrande(Lavoro());
  album().PaginaCorrente = 3;
  CostruisceLaPagina(f.FinestraDiPagina());
  ASSERT_NO_FATAL_FAILURE(PaginaDalRecord(f));
}

// ---- page files holding more than a page ------------------------------------------------------

struct FileOltre {
  const char* nome;
  bool livelli;  // the layers file, else the objects file
  void (*fai)(imaging::ImageCanvas&);
  const char* motivo;
};

void VentiduLivelli(imaging::ImageCanvas& c) {
  c.SetCurrentImage(QImage(669, 473, QImage::Format_RGB32));
  while (c.LayersCount() < 22) {
    c.LayersAdd();
    QImage foto(16, 12, QImage::Format_RGB32);
    foto.fill(Qt::green);
    c.SetCurrentImage(foto);
  }
}

void VentunTesti(imaging::ImageCanvas& c) {
  while (c.ObjectsCount() < 21)
    c.SetObjectProperty(c.AddObject(), QStringLiteral("TEXT"), QStringLiteral("di troppo"));
}

void TestoLunghissimo(imaging::ImageCanvas& c) {
  c.SetObjectProperty(c.AddObject(), QStringLiteral("TEXT"), QString(32768, u'x'));
}

const FileOltre kFileOltre[] = {
    {"TwentyTwoLayers", true, VentiduLivelli, "troppi livelli: 22, al massimo 21"},
    {"TwentyOneTexts", false, VentunTesti, "troppi oggetti: 21, al massimo 20"},
    {"TextLongerThanATextHolds", false, TestoLunghissimo,
     "valore di TEXT troppo lungo: 32768 caratteri, al massimo 32767"},
};

void PrintTo(const FileOltre& f, std::ostream* os) { *os << f.nome; }

class FileOltreLaPagina : public FilePaginaGrandi,
                          public ::testing::WithParamInterface<FileOltre> {};

// The page's canvas refuses such a file with its reason, and the page shows what its record
// holds: its photo where the record puts it, its one text. The canvas took the file as it stood.
TEST_P(FileOltreLaPagina, ERifiutatoELaPaginaVieneDalRecord) {
  const FileOltre& caso = GetParam();
  FormAlbum_libero& f = AlbumConFotoETesto();
  {
    imaging::ImageCanvas fatto;  // no page's bounds: it writes what no page holds
    caso.fai(fatto);
    ASSERT_TRUE(caso.livelli ? fatto.LayersSaveToFile(FileLivelliPagina(3), 1)
                             : fatto.SaveToFileIEV(FileOggettiPagina(3)))
        << fatto.LastError().toStdString();
  }
  album().PaginaCorrente = 3;
  statoPagine().RicostruisciDaRecord = Falso;
  CaricaDaiFilePagina(f.FinestraDiPagina(), album().Pagine[3], 3);
  EXPECT_TRUE(f.ImageEnX1->LastError().contains(QString::fromUtf8(caso.motivo)))
      << f.ImageEnX1->LastError().toStdString();
  CostruisceLaPagina(f.FinestraDiPagina());
  ASSERT_NO_FATAL_FAILURE(PaginaDalRecord(f));
}

INSTANTIATE_TEST_SUITE_P(Pagina, FileOltreLaPagina, ::testing::ValuesIn(kFileOltre),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace q4::prova
