// Page files beyond what a page holds: a file of gigabytes (the sparse zeros of a truncate, no
// disk taken) in a saved album or in the working folder is neither copied by the open nor carried
// by the save, and a page file holding more than a page can (layers, texts, a text's length) is
// refused by the page's canvas with its reason; either way the page shows what its record holds.
// An older album's text longer than the text box now takes is one a page file holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <cctype>
#include <cmath>
#include <string>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "cover/CopertinaDalRecord.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/ComandiEdizione.h"
#include "editor/FormAlbum_libero.h"
#include "filecmds/FinestreFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/zip/Zip.h"
#include "print/FormAnteprimaVideo.h"
#include "print/FormPagineAccoppiate.h"
#include "print/FormStampa.h"
#include "print/RenderStampa.h"
#include "project/CartellaTemp.h"
#include "project/FileDatiAlbum.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/support/LimiteFile.h"
#include "texts/DialogoTesto.h"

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

  // Every page on the pictorial background; album page 2 (record 4) holds the photo too and a
  // text of its own; every album page built, its files and thumbnail written.
  void OgniPaginaCostruita(FormAlbum_libero& f) {
    StatoAlbum& a = album();
    for (DatiPagina& p : a.Pagine) {
      p.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
      p.NumeroModello = 1;
    }
    a.Pagine[4].Foto[1] = a.Pagine[3].Foto[1];
    a.Pagine[4].Testi[1] = a.Pagine[3].Testi[1];
    a.Pagine[4].Testi[1].Testo = QStringLiteral("Mare 2023|11|0");
    for (int p = a.NumeroPagine - 2; p >= 3; --p) {
      a.PaginaCorrente = static_cast<std::int16_t>(p);
      CostruisceLaPagina(f.FinestraDiPagina());
    }
  }

  // Every album page built (OgniPaginaCostruita), the cover's files written from its record,
  // which holds a text, and the album saved.
  void SalvatoIntero(FormAlbum_libero& f) {
    ASSERT_NO_FATAL_FAILURE(OgniPaginaCostruita(f));
    ASSERT_NO_FATAL_FAILURE(CopertinaConTesto());
    const EsitoSalvataggio salvato = SalvaIlLibro(f.ServiziSalvataggioFinestra());
    ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  }

  // The cover's record holds a text, and its two files are written from that record.
  static void CopertinaConTesto() {
    DatiTesto& t = album().Pagine[1].Testi[1];
    t = album().Pagine[3].Testi[1];
    t.Testo = QStringLiteral("Copertina 2024|11|0");
    ASSERT_TRUE(CostruisceESalvaLaCopertina());
    ASSERT_EQ(TestiDelFile(FileOggettiPagina(1)), QStringList{QStringLiteral("Copertina 2024")});
  }

  // The texts of an objects file, read as the page's canvas reads it.
  static QStringList TestiDelFile(const QString& file) {
    imaging::ImageCanvas letta;
    letta.SetFileLimits(LimitiFilePagina());
    if (!letta.LoadFromFileIEV(file)) return {letta.LastError()};
    QStringList testi;
    for (int i = 0; i < letta.ObjectsCount(); ++i)
      testi << letta.GetObjectProperty(i, QStringLiteral("TEXT"));
    return testi;
  }

  // The messages the open gave of the album's files it could not take.
  std::vector<Modale> DettiDallApertura() const {
    std::vector<Modale> detti;
    for (const Modale& m : modali)
      if (m.riga1.startsWith(QStringLiteral("ATTENZIONE: un file dell'album")) ||
          m.riga1.startsWith(QStringLiteral("ATTENZIONE: alcuni file dell'album")))
        detti.push_back(m);
    return detti;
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
// texts, a cover file set aside as unreadable), or where a thumbnail, a source photo or a
// processed copy stands, are not carried by the save, which goes through on a disk with 32 MB
// free; the saved album opens again with its first page as it was. The save copied them whole
// into the album, or failed with the disk full.
TEST_F(FilePaginaGrandi, IlSalvataggioNonPortaNellAlbumIFileGrandi) {
  FormAlbum_libero& f = AlbumConFotoETesto();
  const QStringList grandi = {QStringLiteral("pagina 5.lyr"),
                              QStringLiteral("pagina 4.iev"),
                              QStringLiteral("pagina 1 illeggibile.lyr"),
                              QStringLiteral("Nav_pagina 6.jpg"),
                              QStringLiteral("FotoOrigine/IMG_0003.jpg"),
                              QStringLiteral("CopiaFoto/IMG_0003.jpg")};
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

// ---- a page file the open cannot take --------------------------------------------------------

enum class Guasto { Grande, Mancante, Illeggibile };

struct FileNonPreso {
  const char* nome;
  const char* file;  // the file of album page 2 (record 4) in the saved album
  Guasto guasto;     // 40 GB (the open leaves it in the album), gone, or bytes no reader takes
  // The open writes the page's files from what it built: the objects file the save carries holds
  // the page's text (from the record where the file did not read). False: the page keeps its
  // files, the unreadable objects file carried as it was.
  bool riscritta;
  // What the open's message says: why the file was not taken, and what it made of the page;
  // nothing when the open says nothing.
  const char* motivo;
  const char* fatto;
};

const FileNonPreso kFileNonPresi[] = {
    {"Livelli40GB", "pagina 4.lyr", Guasto::Grande, true,
     "\rpagina 4.lyr: il file è troppo grande (42949672960 byte, al massimo ",
     "La pagina 2 è ricostruita dai dati dell'album. I file troppo grandi"},
    {"Oggetti40GB", "pagina 4.iev", Guasto::Grande, true,
     "\rpagina 4.iev: il file è troppo grande (42949672960 byte, al massimo ",
     "I testi della pagina 2 sono ripresi dai dati dell'album. I file troppo grandi"},
    {"LivelliMancanti", "pagina 4.lyr", Guasto::Mancante, true,
     "\rfile dei livelli pagina 4.lyr: file inesistente o non leggibile",
     "La pagina 2 è ricostruita dai dati dell'album. Controllare"},
    {"LivelliIlleggibili", "pagina 4.lyr", Guasto::Illeggibile, true,
     "\rfile dei livelli pagina 4.lyr: non è un file dei livelli",
     "La pagina 2 è ricostruita dai dati dell'album. Controllare"},
    // The only copy of what its texts were: left as it stands until the page is shown.
    {"OggettiIlleggibili", "pagina 4.iev", Guasto::Illeggibile, false, nullptr, nullptr},
};

void PrintTo(const FileNonPreso& f, std::ostream* os) { *os << f.nome; }

// The pixels of the red photo.
int Rossi(const QImage& im) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const QColor c = im.pixelColor(x, y);
      if (c.red() > 170 && c.green() < 90 && c.blue() < 90) ++n;
    }
  return n;
}

class FileNonPresoDallApertura : public FilePaginaGrandi,
                                 public ::testing::WithParamInterface<FileNonPreso> {};

// A saved album whose album page 2 has a page file the open cannot take, opened and saved at
// once with the save command, before the page is shown (the customer saves, or exports, without
// going to that page); then the lab opens the saved album and prints that page. The page strip
// shows the page's photo after the open, the export first asks for the save, the save carries a
// layers file the print reads with the photo where the record puts it, the page's text and a
// thumbnail with the photo, and the print puts the photo on the page. The open wrote no file
// for the page: the strip and the saved thumbnail showed the background alone, the export packed
// the album as it was, the save carried no layers file (or the unreadable one) and the print
// refused the job ("file dei livelli ... mancante o illeggibile").
TEST_P(FileNonPresoDallApertura, SalvataDopoLAperturaLaPaginaTieneLaSuaFoto) {
  const FileNonPreso& caso = GetParam();
  FormAlbum_libero& f = AlbumConFotoETesto();
  // Album page 2 (record 4) holds the photo and a text too; every page knows its background, as
  // the album check asks before a save or an export, and has its page files.
  StatoAlbum& a = album();
  ASSERT_NO_FATAL_FAILURE(OgniPaginaCostruita(f));
  const EsitoSalvataggio salvato = SalvaIlLibro(f.ServiziSalvataggioFinestra());
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  const QString livelli = CartellaAlbum() + QStringLiteral("/pagina 4.lyr");
  const QString oggetti = CartellaAlbum() + QStringLiteral("/pagina 4.iev");
  const QString miniatura = CartellaAlbum() + QStringLiteral("/Nav_pagina 4.jpg");
  ASSERT_GT(Rossi(QImage(miniatura)), 50) << "the photo shows in the saved thumbnail";

  const QString file = CartellaAlbum() + u'/' + QString::fromLatin1(caso.file);
  const QByteArray guasti = "questo non è un file della pagina";
  switch (caso.guasto) {
    case Guasto::Grande:
      if (!Rado(file, kQuarantaGiga)) GTEST_SKIP() << "no sparse files here";
      break;
    case Guasto::Mancante:
      ASSERT_TRUE(QFile::remove(file));
      break;
    case Guasto::Illeggibile: {
      QFile g(file);
      ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(g.write(guasti), guasti.size());
      break;
    }
  }
  modali.clear();
  ASSERT_NO_FATAL_FAILURE(ChiudiRiapri(f));
  ASSERT_NE(a.PaginaCorrente, 4) << "the open shows another page";
  EXPECT_GT(Rossi(f.ImageEnMultiX2->ThumbPicture(2)), 50) << "the photo shows in the page strip";
  // The open tells, once, which file it could not take and why, and what it made of the page.
  const std::vector<Modale> detti = DettiDallApertura();
  if (!caso.motivo) {
    EXPECT_TRUE(detti.empty()) << detti.front().riga1.toStdString();
  } else {
    ASSERT_EQ(detti.size(), 1u);
    EXPECT_TRUE(detti[0].riga1.contains(QString::fromUtf8(caso.motivo)))
        << detti[0].riga1.toStdString();
    EXPECT_TRUE(detti[0].riga2.startsWith(QString::fromUtf8(caso.fatto)))
        << detti[0].riga2.toStdString();
    EXPECT_TRUE(detti[0].riga2.endsWith(QStringLiteral("Controllare l'album e salvarlo.")))
        << detti[0].riga2.toStdString();
  }

  // The export packs the album folder as saved: where the page's files were made again it asks
  // for the save first.
  modali.clear();
  QTest::mouseClick(f.PictEsporta, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1 == QStringLiteral("Devi prima salvare l'album!"), caso.riscritta)
      << modali.back().finestra.toStdString() << ": " << modali.back().riga1.toStdString();

  modali.clear();
  ASSERT_NO_FATAL_FAILURE(SalvaColComando(f));
  NienteDiGrande(CartellaAlbum());
  // What the save carried (each check stops only this part: the print runs still).
  EXPECT_GT(Rossi(QImage(miniatura)), 50) << "the photo shows in the saved thumbnail";
  [&] {
    imaging::ImageCanvas letta;
    letta.SetFileLimits(LimitiFilePagina());
    ASSERT_TRUE(QFileInfo::exists(livelli) && letta.LayersLoadFromFile(livelli))
        << "album page 2 has a layers file the print can read";
    ASSERT_EQ(letta.LayersCount(), 2);
    EXPECT_EQ(letta.LayersGetPosX(1), 40);
    EXPECT_EQ(letta.LayersGetPosY(1), 30);
    const QImage foto = letta.LayerAt(1).image;
    EXPECT_NEAR(foto.pixelColor(foto.width() / 2, foto.height() / 2).red(), 220, 12);
    if (caso.riscritta) {
      ASSERT_TRUE(letta.LoadFromFileIEV(oggetti)) << letta.LastError().toStdString();
      ASSERT_EQ(letta.ObjectsCount(), 1);
      EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Mare 2023"));
    } else {
      QFile g(oggetti);
      ASSERT_TRUE(g.open(QIODevice::ReadOnly));
      EXPECT_EQ(g.readAll(), guasti);
    }
  }();

  // The lab opens the album as saved and prints album page 2.
  ASSERT_NO_FATAL_FAILURE(ChiudiRiapri(f));
  ComandiEdizione laboratorio;
  laboratorio.EdizioneClienti = false;
  laboratorio.StampaAbilitata = true;
  f.controlloButtonStampa(laboratorio);
  modali.clear();
  altraModale = [](ui::Form& w) {
    if (auto* d = dynamic_cast<FormPagineAccoppiate*>(&w)) {
      QTest::mouseClick(d->Pictok, Qt::LeftButton);
    } else if (auto* s = dynamic_cast<FormStampa*>(&w)) {
      QTest::mouseClick(s->Pict_Pagine, Qt::LeftButton);
      s->TextDA->SetText(QStringLiteral("2"));
      s->TextA->SetText(QStringLiteral("2"));
      QTest::mouseClick(s->PictOK, Qt::LeftButton);
    } else if (auto* r = dynamic_cast<FormAnteprimaVideo*>(&w)) {
      ui::testing::Activate(*r);
    } else {
      w.Unload();
    }
  };
  QTest::mouseClick(f.PictStampa, Qt::LeftButton);
  altraModale = nullptr;
  for (const Modale& m : modali)
    EXPECT_FALSE(m.riga1.contains(QStringLiteral("NON"))) << m.riga1.toStdString();
  QString errori;
  for (std::size_t i = 1; i < progetto().ElencoErrori.size(); ++i)
    errori += progetto().ElencoErrori[i].Testo + u'\n';
  const QImage stampa(CartellaStampeAlbum() + u'/' + NomeFilePagina(2));
  ASSERT_FALSE(stampa.isNull()) << "album page 2 printed; " << errori.toStdString();
  const LavoroStampa L = PreparaLavoroStampa();
  const auto inStampa = [&](double x, double y) {
    return QPoint(int(std::lround(x * L.scalaStampa)) + L.abbondanza,
                  int(std::lround(y * L.scalaStampa)) + L.abbondanza);
  };
  // The photo's middle and a point near each corner of it.
  for (const QPointF& q : {QPointF(120, 90), QPointF(50, 40), QPointF(190, 140)}) {
    const QColor c = stampa.pixelColor(inStampa(q.x(), q.y()));
    EXPECT_TRUE(c.red() > 170 && c.green() < 90 && c.blue() < 90)
        << q.x() << "," << q.y() << ": " << c.name().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Pagina, FileNonPresoDallApertura, ::testing::ValuesIn(kFileNonPresi),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- any file of the album larger than the program reads --------------------------------------

struct FileGrande {
  const char* nome;
  const char* file;   // within the saved album folder, made 40 GB
  const char* fatto;  // what the open's message says it made in its place, or null
  // What the working folder holds after the open and its check, where something is made again.
  void (*dopo)(const QString& lavoro);
};

void MiniaturaRifatta(const QString& lavoro) {
  EXPECT_GT(Rossi(QImage(lavoro + QStringLiteral("/Nav_pagina 4.jpg"))), 50)
      << "album page 2's thumbnail shows its photo";
}
void AnteprimaRifatta(const QString& lavoro) {
  EXPECT_GT(Rossi(QImage(lavoro + QStringLiteral("/anteprima mare.jpg"))), 50)
      << "the check made the photo's preview again from its source";
}
void NienteNelLavoro(const QString&) {}

const FileGrande kFileGrandi[] = {
    {"Miniatura", "Nav_pagina 4.jpg", "La miniatura della pagina 2 è rifatta.", MiniaturaRifatta},
    {"Anteprima", "anteprima mare.jpg", nullptr, AnteprimaRifatta},
    {"FotoOrigine", "FotoOrigine/IMG_0003.jpg", nullptr, NienteNelLavoro},
    {"CopiaFoto", "CopiaFoto/mare.jpg", nullptr, NienteNelLavoro},
    {"OggettiCopertina", "pagina 1.iev",
     "I testi della copertina sono ripresi dai dati dell'album.", NienteNelLavoro},
    {"LivelliCopertina", "pagina 1.lyr", "La copertina è ricostruita dai dati dell'album.",
     NienteNelLavoro},
};

void PrintTo(const FileGrande& f, std::ostream* os) { *os << f.nome; }

class FileGrandeNellAlbum : public FilePaginaGrandi,
                            public ::testing::WithParamInterface<FileGrande> {};

// A saved album one of whose files is 40 GB (a page's thumbnail, a photo's preview, a source
// photo, a processed copy, one of the cover's files) opens on a disk with 32 MB free: the file
// stays in the album folder, the user is told once which file and why and what was made in its
// place, the album counts as changed, and the save leaves the file out. The open copied it
// whole and ended with "il disco è pieno", or (the cover's objects file) left the album as saved,
// so the export packed the file whole.
TEST_P(FileGrandeNellAlbum, NonLoCopiaEDiceCosaHaRifatto) {
  const FileGrande& caso = GetParam();
  FormAlbum_libero& f = AlbumConFotoETesto();
  ASSERT_NO_FATAL_FAILURE(SalvatoIntero(f));
  const QString grande = CartellaAlbum() + u'/' + QString::fromUtf8(caso.file);
  if (!Rado(grande, kQuarantaGiga)) GTEST_SKIP() << "no sparse files here";

  LimiteFile limite(kSpazioLibero);
  ASSERT_TRUE(limite.attivo());
  modali.clear();
  ASSERT_NO_FATAL_FAILURE(ChiudiRiapri(f));
  for (const Modale& m : modali)
    EXPECT_FALSE(m.riga1.contains(QStringLiteral("disco"))) << m.riga1.toStdString();
  NienteDiGrande(Lavoro());
  const std::vector<Modale> detti = DettiDallApertura();
  ASSERT_EQ(detti.size(), 1u);
  // The one file and why, on one line.
  const QStringList righe = detti[0].riga1.split(u'\r');
  ASSERT_EQ(righe.size(), 2) << detti[0].riga1.toStdString();
  EXPECT_EQ(righe[0], QStringLiteral("ATTENZIONE: un file dell'album non si può leggere!"));
  EXPECT_TRUE(righe[1].startsWith(QString::fromUtf8(caso.file) +
                                  QStringLiteral(": il file è troppo grande (42949672960 byte, "
                                                 "al massimo ")))
      << righe[1].toStdString();
  const QString nonCopiati = QStringLiteral(
      "I file troppo grandi non sono stati copiati e il salvataggio non li "
      "conserva nell'album. Controllare l'album e salvarlo.");
  EXPECT_EQ(detti[0].riga2,
            caso.fatto ? QString::fromUtf8(caso.fatto) + u' ' + nonCopiati : nonCopiati);
  caso.dopo(Lavoro());
  EXPECT_EQ(TestiDelFile(FileOggettiPagina(1)), QStringList{QStringLiteral("Copertina 2024")})
      << "the cover keeps its text";
  for (const QString& foto : album().FotoAlbum)
    EXPECT_FALSE(foto.endsWith(QStringLiteral("IMG_0003.jpg"))) << "no such photo in the strip";

  // The album on screen is not the one saved: the export asks for the save, which leaves the
  // file out.
  EXPECT_EQ(album().AlbumModificato, Vero);
  modali.clear();
  QTest::mouseClick(f.PictEsporta, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, QStringLiteral("Devi prima salvare l'album!"));
  ASSERT_NO_FATAL_FAILURE(SalvaColComando(f));
  NienteDiGrande(CartellaAlbum());
  EXPECT_EQ(TestiDelFile(CartellaAlbum() + QStringLiteral("/pagina 1.iev")),
            QStringList{QStringLiteral("Copertina 2024")});
  EXPECT_GT(Rossi(QImage(CartellaAlbum() + QStringLiteral("/Nav_pagina 4.jpg"))), 50);
}

INSTANTIATE_TEST_SUITE_P(Album, FileGrandeNellAlbum, ::testing::ValuesIn(kFileGrandi),
                         [](const auto& info) { return std::string(info.param.nome); });

// A saved album with a 40 GB thumbnail, source photo and cover objects file, on a disk with
// 32 MB free: it opens with one message naming the three, asks for the save before the export,
// and once saved exports an archive of its own small files, the cover's text and album page 2's
// thumbnail in it and the photo left out. The open failed with the disk full.
TEST_F(FilePaginaGrandi, TreFileGrandiSiApronoESiEsportanoInPocoDisco) {
  FormAlbum_libero& f = AlbumConFotoETesto();
  ASSERT_NO_FATAL_FAILURE(SalvatoIntero(f));
  const QStringList grandi = {QStringLiteral("pagina 1.iev"), QStringLiteral("Nav_pagina 4.jpg"),
                              QStringLiteral("FotoOrigine/IMG_0003.jpg")};
  for (const QString& n : grandi)
    if (!Rado(CartellaAlbum() + u'/' + n, kQuarantaGiga)) GTEST_SKIP() << "no sparse files here";
  const QString chiavetta = casa->percorso(u"chiavetta");
  ASSERT_TRUE(QDir().mkpath(chiavetta));

  LimiteFile limite(kSpazioLibero);
  ASSERT_TRUE(limite.attivo());
  modali.clear();
  ASSERT_NO_FATAL_FAILURE(ChiudiRiapri(f));
  const std::vector<Modale> detti = DettiDallApertura();
  ASSERT_EQ(detti.size(), 1u);
  const QStringList righe = detti[0].riga1.split(u'\r');
  ASSERT_EQ(righe.size(), 4) << detti[0].riga1.toStdString();
  EXPECT_EQ(righe[0], QStringLiteral("ATTENZIONE: alcuni file dell'album non si possono leggere!"));
  for (const QString& n : grandi)
    EXPECT_EQ(
        righe.filter(n + QStringLiteral(": il file è troppo grande (42949672960 byte")).size(), 1)
        << n.toStdString();
  EXPECT_EQ(detti[0].riga2,
            QStringLiteral("I testi della copertina sono ripresi dai dati dell'album. La miniatura "
                           "della pagina 2 è rifatta. I file troppo grandi non sono stati copiati "
                           "e il salvataggio non li conserva nell'album. Controllare l'album e "
                           "salvarlo."));

  const auto esporta = [&] {
    altraModale = [chiavetta](ui::Form& w) {
      if (auto* p = dynamic_cast<FormPercorso*>(&w)) {
        p->CnTreeView1->SetCurrentFolder(chiavetta);
        QTest::mouseClick(p->PictOk, Qt::LeftButton);
        return;
      }
      w.Unload();
    };
    modali.clear();
    QTest::mouseClick(f.PictEsporta, Qt::LeftButton);
    altraModale = nullptr;
  };
  esporta();
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, QStringLiteral("Devi prima salvare l'album!"));
  const QString zip = chiavetta + QStringLiteral("/vacanze.zip");
  EXPECT_FALSE(QFileInfo::exists(zip));

  ASSERT_NO_FATAL_FAILURE(SalvaColComando(f));
  esporta();
  ASSERT_TRUE(QFileInfo::exists(zip));
  EXPECT_LT(QFileInfo(zip).size(), qint64(kSpazioLibero));
  const QString estratto = casa->percorso(u"estratto");
  const zip::Risultato r = zip::Wiz_SingleEntryUnzip(QFile::encodeName(zip).toStdString(),
                                                     QFile::encodeName(estratto).toStdString());
  ASSERT_TRUE(r.ok()) << r.errore;
  NienteDiGrande(estratto);
  EXPECT_EQ(TestiDelFile(estratto + QStringLiteral("/pagina 1.iev")),
            QStringList{QStringLiteral("Copertina 2024")});
  EXPECT_GT(Rossi(QImage(estratto + QStringLiteral("/Nav_pagina 4.jpg"))), 50);
  EXPECT_FALSE(QFileInfo::exists(estratto + QStringLiteral("/FotoOrigine/IMG_0003.jpg")));
  EXPECT_TRUE(QFileInfo::exists(estratto + QStringLiteral("/FotoOrigine/mare.jpg")));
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
  c.SetObjectProperty(c.AddObject(), QStringLiteral("TEXT"), QString(65535, u'x'));
}

const FileOltre kFileOltre[] = {
    {"TwentyTwoLayers", true, VentiduLivelli, "troppi livelli: 22, al massimo 21"},
    {"TwentyOneTexts", false, VentunTesti, "troppi oggetti: 21, al massimo 20"},
    {"TextLongerThanATextHolds", false, TestoLunghissimo,
     "valore di TEXT troppo lungo: 65535 caratteri, al massimo 65534"},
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

// An album saved while the multi-line box took any length, whose first page holds a text longer
// than the box now takes (31 000 characters on 2 214 lines, 33 214 as the files keep them), in
// its objects file and in its record, opens with that text whole, writes it with its page and
// saves it back whole, its photo kept. The open refused the objects file, then every write of
// the page's files, and the album's save was refused.
TEST_F(FilePaginaGrandi, IlTestoLungoDiUnAlbumDiPrimaSiApreESiSalvaIntero) {
  FormAlbum_libero& f = AlbumConFotoETesto();
  // Every page's files on disk, as a saved album has them: the open then has nothing else to
  // tell of.
  ASSERT_NO_FATAL_FAILURE(SalvatoIntero(f));
  QString casella;
  for (int n = 0; n < 2214; ++n) casella += QStringLiteral("Estate 2024, \n");
  casella += QStringLiteral("fine");
  ASSERT_EQ(casella.size(), 31000);
  const QString lungo = TestoDaCasella(casella);
  ASSERT_EQ(lungo.size(), 33214);
  // The album as the program wrote it then: the text in the page's objects file and its slot.
  {
    imaging::ImageCanvas fatto;  // no page's bounds
    const QString iev = CartellaAlbum() + QStringLiteral("/pagina 3.iev");
    ASSERT_TRUE(fatto.LoadFromFileIEV(iev)) << fatto.LastError().toStdString();
    ASSERT_EQ(fatto.ObjectsCount(), 1);
    fatto.SetObjectProperty(0, QStringLiteral("TEXT"), lungo);
    ASSERT_TRUE(fatto.SaveToFileIEV(iev)) << fatto.LastError().toStdString();
    const QString dati = CartellaAlbum() + QStringLiteral("/dati.txt");
    LetturaDatiAlbum letti = CaricaDatiAlbum(dati);
    ASSERT_TRUE(letti.riuscita) << letti.Errore.Motivo.toStdString();
    letti.Dati.Pagine[3].Testi[1].Testo = lungo + QStringLiteral("|11|0");
    ASSERT_FALSE(SalvaDatiAlbum(dati, letti.Dati).fallito());
  }
  const auto testo = [&] {
    return f.ImageEnX1->ObjectsCount() == 1
               ? f.ImageEnX1->GetObjectProperty(0, QStringLiteral("TEXT"))
               : QStringLiteral("<nessuno>");
  };
  const auto fotoAlSuoPosto = [&] {
    ASSERT_EQ(f.ImageEnX1->LayersCount(), 2);
    EXPECT_EQ(f.ImageEnX1->LayersGetPosX(1), 40);
    EXPECT_EQ(f.ImageEnX1->LayersGetPosY(1), 30);
  };

  modali.clear();
  ASSERT_NO_FATAL_FAILURE(ChiudiRiapri(f));
  EXPECT_TRUE(testo() == lungo) << testo().left(40).toStdString();
  ASSERT_NO_FATAL_FAILURE(fotoAlSuoPosto());
  // The page left and shown again after a change of the album writes its files.
  album().AlbumModificato = Vero;
  QTest::mouseClick(f.Pict_pagina_Su, Qt::LeftButton);
  QTest::mouseClick(f.Pict_pagina_Giu, Qt::LeftButton);
  ASSERT_EQ(album().PaginaCorrente, 3);
  EXPECT_TRUE(testo() == lungo) << testo().left(40).toStdString();
  for (const Modale& m : modali) EXPECT_NE(m.finestra, u"FormMsg") << m.riga1.toStdString();

  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  EXPECT_TRUE(testo() == lungo) << testo().left(40).toStdString();
  ASSERT_NO_FATAL_FAILURE(fotoAlSuoPosto());
  imaging::ImageCanvas letto;
  letto.SetFileLimits(LimitiFilePagina());
  ASSERT_TRUE(letto.LoadFromFileIEV(CartellaAlbum() + QStringLiteral("/pagina 3.iev")))
      << letto.LastError().toStdString();
  EXPECT_TRUE(letto.GetObjectProperty(0, QStringLiteral("TEXT")) == lungo);
  EXPECT_TRUE(album().Pagine[3].Testi[1].Testo.startsWith(lungo + u'|'));
}

}  // namespace
}  // namespace q4::prova
