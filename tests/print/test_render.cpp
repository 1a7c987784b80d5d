// The lab render on a small album: what lands in the output folder, probed at a few pixels, the
// same files from one and from eight workers, and every failure leaving the folder as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "album/FilePagina.h"
#include "album/SfondoPagina.h"
#include "album/StringaDatiLivello.h"
#include "backgrounds/ArchivioSfondi.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/threads/Threads.h"
#include "print/CopieStampa.h"
#include "print/FormAnteprimaVideo.h"
#include "print/LavoroStampaInterno.h"
#include "print/RenderStampa.h"
#include "tests/support/AlbumDiProva.h"
#include "tests/support/FotoProva.h"
#include "tests/support/LimiteFile.h"
#include "tests/support/PermessiComeUtente.h"
#include "tests/support/ServerOnlineProva.h"
#include "tests/support/TempHome.h"
#include "tests/support/ThreadContati.h"

namespace q4 {
namespace {

bool Rosso(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(casa.valido());
    resetAlbum();
    resetFondazione();
    lavoro = prova::PreparaCartelleLavoro(casa);
    ASSERT_FALSE(lavoro.isEmpty());
    prova::PreparaAlbumOrizzontale(8);  // 4 album pages
    CaricaTabellaFont();
    DivideTabellaFont();
    album_ = lavoro + QStringLiteral("/../Album");
    QDir().mkpath(album_ + QStringLiteral("/FotoStampa"));
    L.pagine = album().Pagine;
    L.numeroPagine = album().NumeroPagine;
    L.formato = QStringLiteral("orizz");
    L.laser = true;
    L.scalaStampa = fondazione().ScalaStampa;
    L.nomeAlbum = QStringLiteral("prova stampa");
    L.percorsoLavoro = lavoro;
    L.percorsoAlbum = album_;
    L.percorsoFotoStampa = album_ + QStringLiteral("/FotoStampa");
    L.cartellaStampe = casa.desktop() + QStringLiteral("/album di QUARNELO4/JPG/prova stampa");
    L.record = RecordDelLavoro(L.numeroPagine, false, 0, 0);
    L.sfondiPersonali = TabellaSfondiPersonali(3);
    L.thread = 2;
  }

  // A photo of quadrants in slot 1 of record `r`, at (x, y) w x h on the page canvas.
  void MettiFoto(int r, int x, int y, int w, int h, const QString& cornice = {},
                 const QString& maschera = {}) {
    MettiFotoNelloSlot(r, 1, x, y, w, h, cornice, maschera);
  }

  // The same in slot i; the record's layers file holds every slot filled so far.
  void MettiFotoNelloSlot(int r, int i, int x, int y, int w, int h, const QString& cornice = {},
                          const QString& maschera = {}) {
    DatiFoto& s = L.pagine[size_t(r)].Foto[size_t(i)];
    s.NomeFotoOrigine = QStringLiteral("\\foto%1.jpg").arg(r);
    s.NomeFotoLocale = QStringLiteral("\\foto%1_%1_%2.jpg").arg(r).arg(i);
    s.Orientamento = QStringLiteral("O");
    s.RapportoDim = float(w) / h;
    s.Trasparenza = 255;
    s.Cornice = cornice;
    s.Maschera = maschera;
    ASSERT_TRUE(prova::ScriviFoto(L.percorsoFotoStampa + u'/' + NomeCopiaStampa(s), 600, 480));
    posti_[r][i] = QRect(x, y, w, h);
    imaging::ImageCanvas c;
    c.SetCurrentImage(QImage(669, 473, QImage::Format_RGB32));
    for (const auto& [slot, q] : posti_[r]) {
      const int k = c.LayersAdd();
      c.SetCurrentImage(prova::Quadranti(60, 48));
      c.LayersSetPosX(k, q.x());
      c.LayersSetPosY(k, q.y());
      c.LayersSetWidth(k, q.width());
      c.LayersSetHeight(k, q.height());
      c.LayersSetName(k, StringaDatiLivelloDaSlot(L.pagine[size_t(r)].Foto[size_t(slot)]));
    }
    ASSERT_TRUE(c.LayersSaveToFile(lavoro + QStringLiteral("/pagina %1.lyr").arg(r)));
  }

  // The job on one worker, then on eight: the same files, byte for byte; the second run's
  // outcome in `otto`, its files in the output folder.
  void UgualiDaUnoEDaOtto(EsitoStampa& otto) {
    L.thread = 1;
    const EsitoStampa uno = EseguiLavoroStampa(L);
    ASSERT_TRUE(uno.riuscito) << uno.errori.join(u'\n').toStdString();
    const QByteArray a = Impronta(L.cartellaStampe);
    ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
    L.thread = 8;
    otto = EseguiLavoroStampa(L);
    ASSERT_TRUE(otto.riuscito) << otto.errori.join(u'\n').toStdString();
    EXPECT_EQ(uno.file, otto.file);
    EXPECT_EQ(a, Impronta(L.cartellaStampe));
  }

  // The album and the job for the photographic printer (or the laser one) in that format, the
  // page editor's geometry set for it; the editor's page canvas.
  QSize AlbumFotografico(const QString& formato, bool laser = false) {
    album().FormatoAlbum = formato;
    album().TipoStampante = laser ? Vero : Falso;
    prova::ImpostaFormatoDiProva();
    L.formato = formato;
    L.laser = laser;
    L.numeroModelloStampa = laser ? 0 : 30;
    L.scalaStampa = fondazione().ScalaStampa;
    return {qRound(fondazione().PaginaLarghezza), qRound(fondazione().PaginaAltezza)};
  }

  // The page printed with and without bleed against the editor's page background (below).
  void SfondoDellEditorConESenzaAbbondanza(bool laser);

  // Bleed and crop marks, paired sheets, the cover and the PDFs, the high-quality filter.
  void FogliCopertinaEPdf() {
    L.abbondanza = 36;
    L.crocini = true;
    L.accoppiate = true;
    L.opzioneAccoppiamento = 1;
    L.copertina = true;
    L.pdf = true;
    L.filtro = 11;
  }

  // Pages 1 and 2 and the cover with several photos each: a frame, a mask, a turned photo with
  // its shadow, a half-transparent one; sheets, cover and PDFs.
  void AlbumDiPiuFoto() {
    MettiFotoNelloSlot(3, 1, 20, 10, 300, 240, QStringLiteral("legno\\1"));
    MettiFotoNelloSlot(3, 2, 340, 10, 300, 240, {}, QStringLiteral("classiche\\1"));
    MettiFotoNelloSlot(3, 3, 20, 250, 300, 200);
    MettiFotoNelloSlot(3, 4, 360, 260, 260, 190);
    L.pagine[3].Foto[3].Ombra = 1;
    L.pagine[3].Foto[3].Rotazione = 12;
    L.pagine[3].Foto[4].Trasparenza = 128;
    MettiFotoNelloSlot(4, 1, -30, 50, 300, 240, QStringLiteral("filetti\\3"));
    MettiFotoNelloSlot(4, 2, 300, 30, 320, 250);
    MettiFotoNelloSlot(4, 3, 120, 300, 200, 160);
    MettiFotoNelloSlot(1, 1, 50, 40, 200, 160);
    MettiFotoNelloSlot(1, 2, 300, 60, 200, 160);
    FogliCopertinaEPdf();
  }

  QImage Leggi(const QString& nome) {
    QImageReader r(L.cartellaStampe + u'/' + nome);
    return r.read();
  }

  static QByteArray Impronta(const QString& cartella) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& f : QDir(cartella).entryList(QDir::Files, QDir::Name)) {
      QFile file(cartella + u'/' + f);
      if (!file.open(QIODevice::ReadOnly)) return {};
      h.addData(f.toUtf8());
      h.addData(file.readAll());
    }
    return h.result();
  }

  // The hidden folders of the album's jobs beside the output folder.
  QStringList Nascoste() const {
    const QDir padre(QFileInfo(L.cartellaStampe).absolutePath());
    return padre.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QStringLiteral(".prova stampa."));
  }

  // No hidden folder of the album's jobs is left beside the output folder, nor beside the
  // folder it leads to as a link, nor inside it.
  void NienteAvanzi() {
    EXPECT_EQ(Nascoste(), QStringList());
    const QFileInfo reale(QFileInfo(L.cartellaStampe).canonicalFilePath());
    if (reale.filePath().isEmpty()) return;
    static const QRegularExpression serie(
        QStringLiteral("^\\..*\\.(in_corso|precedente)\\.[0-9a-f]{8}$"));
    for (const QString& dove : {reale.absolutePath(), reale.filePath()})
      EXPECT_EQ(
          QDir(dove).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(serie),
          QStringList())
          << dove.toStdString();
  }

  // Every file below the folder, hidden ones and those of subfolders too, with its bytes.
  static std::map<QString, QByteArray> Contenuto(const QString& cartella) {
    std::map<QString, QByteArray> m;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      QFile file(f);
      m[QDir(cartella).relativeFilePath(f)] =
          file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illeggibile>");
    }
    return m;
  }

  // What a user keeps among the prints: a note, a hidden file, a subfolder with an order.
  void FileDellUtente() {
    const std::pair<const char*, const char*> file[] = {
        {"nota del cliente.txt", "ritirare giovedì"},
        {".impostazioni", "x=1"},
        {"ordini cliente/ordine 12.txt", "2 copie"},
    };
    for (const auto& [nome, testo] : file) {
      const QString percorso = L.cartellaStampe + u'/' + QString::fromUtf8(nome);
      QDir().mkpath(QFileInfo(percorso).path());
      QFile f(percorso);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(testo);
    }
  }

  // The earlier set the jobs below meet: a full job of the album of AlbumDaInterrompere, then
  // the user's files among its prints; what the folder then holds, in `prima`.
  void SerieDiPrima(std::map<QString, QByteArray>& prima) {
    AlbumDaInterrompere(false);
    const EsitoStampa intero = EseguiLavoroStampa(L);
    ASSERT_TRUE(intero.riuscito) << intero.errori.join(u'\n').toStdString();
    ASSERT_EQ(intero.file, (QStringList{"copertina.jpg", "pagina_01.jpg", "pagina_02.jpg",
                                        "pagina_03.jpg", "pagina_04.jpg"}));
    ASSERT_NO_FATAL_FAILURE(FileDellUtente());
    prima = Contenuto(L.cartellaStampe);
  }

  // A range job over the earlier set of SerieDiPrima: it puts in place only the pages it draws,
  // each over its namesake, and the other pages, the cover and the user's files stay as they
  // were.
  void IntervalloSullaSerie(const std::map<QString, QByteArray>& prima) {
    AlbumDaInterrompere(true);
    const EsitoStampa intervallo = EseguiLavoroStampa(L);
    ASSERT_TRUE(intervallo.riuscito) << intervallo.errori.join(u'\n').toStdString();
    EXPECT_EQ(intervallo.file, (QStringList{"pagina_02.jpg", "pagina_03.jpg"}));
    const auto dopo = Contenuto(L.cartellaStampe);
    ASSERT_EQ(dopo.size(), prima.size());
    for (const auto& [nome, byte] : prima) {
      ASSERT_TRUE(dopo.count(nome)) << nome.toStdString();
      if (nome == u"pagina_02.jpg") {
        EXPECT_NE(dopo.at(nome), byte) << "the page drawn again with its new photo";
      } else if (nome != u"pagina_03.jpg") {
        EXPECT_EQ(dopo.at(nome), byte) << nome.toStdString();
      }
    }
    EXPECT_TRUE(Rosso(Leggi(QStringLiteral("pagina_02.jpg"))
                          .pixel(int(150 * L.scalaStampa), int(150 * L.scalaStampa))));
  }

  // What a job killed while its files went in place leaves in `dove` for the output folder of
  // that name, swept at the program's start: the earlier page set aside comes back over the new
  // one, and the hidden folders go. `dove` is where the job made them (beside the folder a link
  // leads to, or inside a folder that is a disk of its own).
  void UccisoMentreMetteAPosto(const QString& dove, const QString& nome) {
    const auto scrivi = [](const QString& percorso, const QByteArray& byte) {
      QDir().mkpath(QFileInfo(percorso).path());
      QFile f(percorso);
      return f.open(QIODevice::WriteOnly) && f.write(byte) == byte.size();
    };
    const QString precedente =
        dove + QStringLiteral("/.") + nome + QStringLiteral(".precedente.0a1b2c3d");
    const QString lavoro =
        dove + QStringLiteral("/.") + nome + QStringLiteral(".in_corso.0a1b2c3d");
    std::map<QString, QByteArray> atteso = Contenuto(L.cartellaStampe);
    ASSERT_TRUE(atteso.count(QStringLiteral("pagina_01.jpg")));
    ASSERT_TRUE(scrivi(precedente + QStringLiteral("/pagina_01.jpg"),
                       atteso[QStringLiteral("pagina_01.jpg")]));
    ASSERT_TRUE(scrivi(precedente + QStringLiteral("/.nomi"), "+pagina_01.jpg\n+pagina_02.jpg\n"));
    ASSERT_TRUE(scrivi(L.cartellaStampe + QStringLiteral("/pagina_01.jpg"), "nuova 1"));
    ASSERT_TRUE(scrivi(lavoro + QStringLiteral("/pagina_02.jpg"), "nuova 2"));
    RipulisciLavoriInterrotti(QFileInfo(L.cartellaStampe).absolutePath());
    EXPECT_EQ(Contenuto(L.cartellaStampe), atteso);
    EXPECT_FALSE(QFileInfo::exists(precedente));
    EXPECT_FALSE(QFileInfo::exists(lavoro));
  }

  // The album of the interrupted jobs: photos on album page 1 and the cover. `cambiato`: the job
  // killed on the way, pages 2 and 3 with a photo new on page 2.
  void AlbumDaInterrompere(bool cambiato) {
    MettiFoto(3, 20, 10, 300, 240);
    MettiFoto(1, 50, 40, 200, 160);
    L.copertina = !cambiato;
    if (!cambiato) return;
    MettiFoto(4, 100, 100, 200, 160);
    L.record = RecordDelLavoro(L.numeroPagine, true, 2, 3);
  }

 public:
  prova::TempHome casa;
  QString lavoro, album_;
  LavoroStampa L;

 private:
  std::map<int, std::map<int, QRect>> posti_;  // by record and slot
};

TEST_F(Render, PaginaConAbbondanzaEFotoInOrigine) {
  MettiFoto(3, 0, 0, 200, 160);
  L.abbondanza = 36;
  L.record = RecordDelLavoro(L.numeroPagine, true, 1, 1);
  const EsitoStampa e = EseguiLavoroStampa(L);
  ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
  EXPECT_EQ(e.file, QStringList{QStringLiteral("pagina_01.jpg")});
  const QImage p = Leggi(QStringLiteral("pagina_01.jpg"));
  ASSERT_FALSE(p.isNull());
  // W + 2b by H + 2b, at 300 dpi.
  EXPECT_EQ(p.size(), QSize(3508 + 72, 2480 + 72));
  EXPECT_NEAR(p.dotsPerMeterX() * 0.0254, 300, 1);
  // The photo at (0, 0) of the page lands at (b, b): red from there, the bleed before it not.
  EXPECT_TRUE(Rosso(p.pixel(36 + 6, 36 + 6)));
  EXPECT_FALSE(Rosso(p.pixel(30, 30)));
  EXPECT_FALSE(Rosso(p.pixel(36 + 6, 30)));
  NienteAvanzi();
}

// With bleed, the page's background is the print background at the page's own scale and place,
// grown by b on every side: at the left and right of the laser page what lies past the page's
// part of the file (its columns 12 to 47 and 3556 to 3591), above and below it the file's top and
// bottom rows drawn on outward, for the part reaches them. Every probe, in the bleed and inside
// the trim, matches the file decoded whole, within what the page's own JPEG coding moves.
TEST_F(Render, SfondoConAbbondanzaOltreLaParteDellaPagina) {
  const int b = 36;
  L.abbondanza = b;
  L.pagine[4].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
  L.record = RecordDelLavoro(L.numeroPagine, true, 2, 2);
  const EsitoStampa e = EseguiLavoroStampa(L);
  ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
  const QImage pagina = Leggi(NomeFilePagina(2));
  ASSERT_EQ(pagina.size(), QSize(3508 + 2 * b, 2480 + 2 * b));

  const DatiPagina& dati = L.pagine[4];
  const QString file =
      sceltaModello(dati.NumeroModello, dati, L.formato, L.numeroModelloStampa, L.sfondiPersonali);
  imaging::LoadedImage li;
  QString errore;
  ASSERT_TRUE(imaging::ReadImageFile(file, li, errore)) << errore.toStdString();
  ASSERT_EQ(li.image.size(), QSize(3602, 2480));
  // Pixel (x, y) of the page with its bleed: the file's (x - b + 48, y - b), the row held inside
  // the file.
  const auto atteso = [&](QPoint q) {
    return li.image.pixel(q.x() - b + 48, std::clamp(q.y() - b, 0, li.image.height() - 1));
  };
  std::vector<QPoint> punti;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j)
      punti.emplace_back((pagina.width() - 1) * i / 8, (pagina.height() - 1) * j / 8);
  // Inside each bleed strip and on the trim.
  for (const int t : {0, 7, 18, 29, 35, 36}) {
    punti.emplace_back(t, 1300);
    punti.emplace_back(pagina.width() - 1 - t, 900);
    punti.emplace_back(1700, t);
    punti.emplace_back(2100, pagina.height() - 1 - t);
  }
  for (const QPoint q : punti) {
    const QRgb a = atteso(q), v = pagina.pixel(q);
    EXPECT_NEAR(qRed(v), qRed(a), 4) << q.x() << "," << q.y();
    EXPECT_NEAR(qGreen(v), qGreen(a), 4) << q.x() << "," << q.y();
    EXPECT_NEAR(qBlue(v), qBlue(a), 4) << q.x() << "," << q.y();
  }
}

// ---- the photographic page shows the editor's background ----------------------------------

// The mean colour of the 3 x 3 pixels about (x, y), held inside the picture.
std::array<double, 3> MediaIntorno(const QImage& im, int x, int y) {
  std::array<double, 3> m{};
  int n = 0;
  for (int j = std::max(0, y - 1); j <= std::min(im.height() - 1, y + 1); ++j)
    for (int i = std::max(0, x - 1); i <= std::min(im.width() - 1, x + 1); ++i, ++n) {
      const QRgb c = im.pixel(i, j);
      m[0] += qRed(c);
      m[1] += qGreen(c);
      m[2] += qBlue(c);
    }
  for (double& v : m) v /= n;
  return m;
}

// Where the darkest run among the first `quanti` pixels from `da` on in steps of `passo` lies (a
// frame line, where the picture has one near there): its first and last step.
std::pair<int, int> PiuScuro(const QImage& im, QPoint da, QPoint passo, int quanti) {
  const auto grigio = [&](QPoint q) {
    const QRgb c = im.pixel(q);
    return qRed(c) + qGreen(c) + qBlue(c);
  };
  int minimo = 256 * 3;
  for (int k = 0; k < quanti; ++k) minimo = std::min(minimo, grigio(da + passo * k));
  int primo = 0;
  while (grigio(da + passo * primo) > minimo + 30) ++primo;
  int ultimo = primo;
  while (ultimo + 1 < quanti && grigio(da + passo * (ultimo + 1)) <= minimo + 30) ++ultimo;
  return {primo, ultimo};
}

// The frame lines of a page picture: on each side (top, bottom, left, right), along four lines
// across it, how far the middle of the darkest run near that edge lies from it, in pixels of the
// picture (from the edge to the run's middle, pixels taken whole); the middle pixel of each, in
// `punti` when asked.
std::vector<double> LineeDiCornice(const QImage& im, std::vector<QPoint>* punti = nullptr) {
  std::vector<double> d;
  const int w = im.width(), h = im.height(), bordo = std::min(w, h) / 12;
  for (int i = 1; i <= 4; ++i) {
    const int x = w * i / 5, y = h * i / 5;
    const std::pair<QPoint, QPoint> lati[] = {
        {{x, 2}, {0, 1}}, {{x, h - 3}, {0, -1}}, {{2, y}, {1, 0}}, {{w - 3, y}, {-1, 0}}};
    for (const auto& [da, passo] : lati) {
      const auto [primo, ultimo] = PiuScuro(im, da, passo, bordo);
      d.push_back(2 + (primo + ultimo + 1) / 2.0);
      if (punti) punti->push_back(da + passo * ((primo + ultimo) / 2));
    }
  }
  return d;
}

// The probes of a page picture: a grid over it, and its frame lines.
std::vector<QPoint> PuntiDiProva(const QImage& im) {
  std::vector<QPoint> p;
  for (int i = 1; i < 10; ++i)
    for (int j = 1; j < 10; ++j) p.emplace_back(im.width() * i / 10, im.height() * j / 10);
  LineeDiCornice(im, &p);
  return p;
}

// The frame lines of `stampata` (a page at print size) lie where those of `riferimento` do,
// within `tolleranza` pixels of `riferimento` (the editor's screen: one of its pixels), each side
// taken at its own scale.
void LineeAlloStessoPosto(const QImage& stampata, const QImage& riferimento, const char* cosa,
                          double tolleranza = 1.0) {
  const std::vector<double> s = LineeDiCornice(stampata), e = LineeDiCornice(riferimento);
  const char* lati[] = {"alto", "basso", "sinistra", "destra"};
  for (size_t i = 0; i < s.size(); ++i) {
    const bool orizzontale = i % 4 >= 2;
    const double scala = orizzontale ? double(stampata.width()) / riferimento.width()
                                     : double(stampata.height()) / riferimento.height();
    EXPECT_NEAR(s[i] / scala, e[i], tolleranza)
        << cosa << ": linea " << lati[i % 4] << " " << i / 4 + 1 << " a " << s[i]
        << " pixel di stampa dal bordo, " << e[i] * scala << " nel riferimento";
  }
}

// A personal background made as the personal backgrounds window makes it from a selection of
// the page box's shape: a warm-to-cool sweep with a dark frame line near its edges and a dark
// spot off centre. Its row of the album's table, as the renderer finds it.
RigaSfondoPersonale SfondoPersonaleFatto(const QString& formato, QSize tela) {
  const BoxPagina box = BoxPaginaFormato(formato);
  QImage scelta(box.larghezza, box.altezza, QImage::Format_RGB32);
  {
    QPainter p(&scelta);
    QLinearGradient g(0, 0, scelta.width(), scelta.height());
    g.setColorAt(0, QColor(220, 150, 60));
    g.setColorAt(1, QColor(60, 120, 210));
    p.fillRect(scelta.rect(), g);
    p.setPen(QPen(QColor(30, 30, 30), 6));
    p.drawRect(scelta.rect().adjusted(14, 14, -15, -15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(scelta.width() * 0.3, scelta.height() * 0.7), 20, 20);
  }
  const EsitoNuovoSfondo e =
      ScriviNuovoSfondo(scelta, fondazione().SottocartellaModello, MisuraStampa(formato),
                        tela.width(), tela.height(), 504921600, 0);
  EXPECT_TRUE(e.riuscito) << e.errore.toStdString();
  return RigaNuovoSfondo(e);
}

// A pixel of the bleed `fuori` is the trim's pixel `bordo` it draws on, within what the page's
// JPEG coding moves.
void BordoRipetuto(const QImage& im, QPoint fuori, QPoint bordo, const char* lato) {
  const QRgb f = im.pixel(fuori), d = im.pixel(bordo);
  EXPECT_TRUE(std::abs(qRed(f) - qRed(d)) <= 6 && std::abs(qGreen(f) - qGreen(d)) <= 6 &&
              std::abs(qBlue(f) - qBlue(d)) <= 6)
      << lato << " " << fuori.x() << "," << fuori.y() << ": " << std::hex << f << " sul bordo "
      << d;
}

// A page, printed, its bleed cut off, is the page printed without bleed, and brought down to the
// editor's page canvas it is the page background the editor shows there: a model background (the
// frame line of "Classico" where the screen shows it) and a personal one, horizontal and
// vertical, on the photographic printer and on the laser one (where a personal background, made
// in proportions a little other than the page's, is the whole picture the editor shows too). The
// bleed only adds to the page: where the page's part reaches the print background's edge (across
// its short side, and all round a personal background) it draws that edge on outward.
void Render::SfondoDellEditorConESenzaAbbondanza(bool laser) {
  for (const char* formato : {"orizz", "vert"}) {
    for (const bool personale : {false, true}) {
      const std::string nome = std::string(formato) + (laser ? " laser" : " fotografica") +
                               (personale ? " personale" : " Classico");
      SCOPED_TRACE(nome);
      const QString f = QString::fromLatin1(formato);
      const QSize tela = AlbumFotografico(f, laser);
      L.record = RecordDelLavoro(L.numeroPagine, true, 1, 1);
      DatiPagina& pagina = L.pagine[3];
      if (personale) {
        L.sfondiPersonali[1] = SfondoPersonaleFatto(f, tela);
        pagina.Sfondo = QStringLiteral("personalizzati\\ | 255 | False | False");
        pagina.NumeroModello = L.sfondiPersonali[1][ColNomeFile].chopped(4).toDouble();
      } else {
        pagina.Sfondo = QStringLiteral("Classico\\ | 255 | False | False");
        pagina.NumeroModello = 2;
      }
      imaging::ImageCanvas editor;
      ASSERT_TRUE(CaricaSfondoPagina(
          editor, PercorsoSfondoRecord(pagina.Sfondo, pagina.NumeroModello, &L.sfondiPersonali)));
      const QImage schermo = editor.CurrentImage().convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(schermo.size(), tela);
      const MisurePagina m = MisurePaginaStampa(f, laser, false);
      const int b = 36;
      std::map<int, QImage> stampate;
      for (const int abbondanza : {0, b}) {
        L.abbondanza = abbondanza;
        QDir(L.cartellaStampe).removeRecursively();
        const EsitoStampa e = EseguiLavoroStampa(L);
        ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
        stampate[abbondanza] = Leggi(NomeFilePagina(1));
        ASSERT_EQ(stampate[abbondanza].size(),
                  QSize(m.larghezza + 2 * abbondanza, m.altezza + 2 * abbondanza));
      }
      const QImage& senza = stampate[0];
      const QImage rifilata = stampate[b].copy(b, b, m.larghezza, m.altezza);
      for (const auto& [cosa, stampata] :
           {std::pair<const char*, const QImage*>{"senza abbondanza", &senza},
            {"con abbondanza, rifilata", &rifilata}}) {
        SCOPED_TRACE(cosa);
        const QImage vista =
            stampata->scaled(tela, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (const QPoint q : PuntiDiProva(schermo)) {
          const auto a = MediaIntorno(schermo, q.x(), q.y()), v = MediaIntorno(vista, q.x(), q.y());
          for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(v[size_t(c)], a[size_t(c)], 12) << q.x() << "," << q.y();
        }
        LineeAlloStessoPosto(*stampata, schermo, cosa);
      }
      // The trimmed page is the page without bleed, frame lines and all.
      LineeAlloStessoPosto(rifilata,
                           senza.scaled(tela, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                           "rifilata contro senza abbondanza");
      for (const QPoint q : PuntiDiProva(senza)) {
        const auto a = MediaIntorno(senza, q.x(), q.y()), v = MediaIntorno(rifilata, q.x(), q.y());
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(v[size_t(c)], a[size_t(c)], 6) << "rifilata " << q.x() << "," << q.y();
      }
      // Where the page's part reaches the picture's edge the bleed is that edge drawn on: the
      // outermost rows or columns of the bleed are the trim's first.
      const QImage& con = stampate[b];
      const bool orizzontale = m.larghezza > m.altezza;
      for (int i = 1; i <= 9; ++i) {
        const int x = con.width() * i / 10, y = con.height() * i / 10, W = con.width() - 1,
                  H = con.height() - 1;
        if (personale || orizzontale) {
          BordoRipetuto(con, {x, 1}, {x, b}, "alto");
          BordoRipetuto(con, {x, H - 1}, {x, H - b}, "basso");
        }
        if (personale || !orizzontale) {
          BordoRipetuto(con, {1, y}, {b, y}, "sinistra");
          BordoRipetuto(con, {W - 1, y}, {W - b, y}, "destra");
        }
      }
    }
  }
}

TEST_F(Render, LaPaginaStampataMostraLoSfondoDellEditor) {
  SfondoDellEditorConESenzaAbbondanza(false);
}

TEST_F(Render, LaPaginaLaserMostraLoSfondoDellEditor) { SfondoDellEditorConESenzaAbbondanza(true); }

// The cover printed with bleed and trimmed is the cover printed without: its background
// stretched over the cover inside the trim, as the cover editor stretches it over its canvas,
// and its edge drawn on outward into the bleed. (A page background with frame lines shows where
// the background lies.)
TEST_F(Render, LaCopertinaConAbbondanzaRifilataELaCopertinaSenza) {
  L.pagine[1].Sfondo = QStringLiteral("Classico\\ | 255 | False | False");
  L.pagine[1].NumeroModello = 2;
  L.copertina = true;
  L.conPagine = false;
  const int b = 36;
  std::map<int, QImage> copertine;
  for (const int abbondanza : {0, b}) {
    L.abbondanza = abbondanza;
    QDir(L.cartellaStampe).removeRecursively();
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
    copertine[abbondanza] = Leggi(QStringLiteral("copertina.jpg"));
    ASSERT_FALSE(copertine[abbondanza].isNull());
  }
  const QImage& senza = copertine[0];
  ASSERT_EQ(copertine[b].size(), senza.size() + QSize(2 * b, 2 * b));
  const QImage rifilata = copertine[b].copy(QRect(QPoint(b, b), senza.size()));
  // Within 2 print pixels, a fifth of a pixel of the cover canvas.
  LineeAlloStessoPosto(rifilata, senza, "copertina", 2);
  for (const QPoint q : PuntiDiProva(senza)) {
    const auto a = MediaIntorno(senza, q.x(), q.y()), v = MediaIntorno(rifilata, q.x(), q.y());
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[size_t(c)], a[size_t(c)], 6) << q.x() << "," << q.y();
  }
  const QImage& con = copertine[b];
  for (int i = 1; i <= 9; ++i) {
    const int x = con.width() * i / 10, y = con.height() * i / 10;
    BordoRipetuto(con, {x, 1}, {x, b}, "alto");
    BordoRipetuto(con, {x, con.height() - 2}, {x, con.height() - 1 - b}, "basso");
    BordoRipetuto(con, {1, y}, {b, y}, "sinistra");
    BordoRipetuto(con, {con.width() - 2, y}, {con.width() - 1 - b, y}, "destra");
  }
}

TEST_F(Render, CrociniSullaLineaEFogliConLaPaginaIntera) {
  MettiFoto(3, 0, 0, 200, 160);
  MettiFoto(4, 0, 0, 200, 160);
  L.abbondanza = 36;
  L.crocini = true;
  L.accoppiate = true;
  L.opzioneAccoppiamento = 2;
  const EsitoStampa e = EseguiLavoroStampa(L);
  ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
  // Option 2 over 4 pages: sheets 1-2 and 3-4, no stray inside front cover, no single page.
  EXPECT_EQ(e.file, (QStringList{QStringLiteral("pagina_01 e 02.jpg"),
                                 QStringLiteral("pagina_03 e 04.jpg")}));
  const QImage f = Leggi(QStringLiteral("pagina_01 e 02.jpg"));
  ASSERT_EQ(f.size(), QSize(2 * 3508 + 72, 2480 + 72));
  // Crop marks on the trim lines in the top bleed: x = b (left page) and x = 2W + b (right).
  EXPECT_LT(qGray(f.pixel(36, 4)), 100);
  EXPECT_LT(qGray(f.pixel(2 * 3508 + 36, 4)), 100);
  // The right page starts at W + b with its own photo at its page origin (no inner bleed).
  EXPECT_TRUE(Rosso(f.pixel(3508 + 36 + 6, 36 + 6)));
  EXPECT_FALSE(Rosso(f.pixel(3508 + 36 - 6, 36 + 6)));
  EXPECT_TRUE(Rosso(f.pixel(36 + 6, 36 + 6)));
}

// A bleed narrower than the mark strips are long (1 mm): the marks stay in the bleed and the
// photo inside the trim is untouched next to them.
TEST_F(Render, CrociniNonEntranoNellaPagina) {
  MettiFoto(3, 0, 0, 200, 160);
  L.abbondanza = 12;
  L.crocini = true;
  L.record = RecordDelLavoro(L.numeroPagine, true, 1, 1);
  const EsitoStampa e = EseguiLavoroStampa(L);
  ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
  const QImage p = Leggi(QStringLiteral("pagina_01.jpg"));
  ASSERT_EQ(p.size(), QSize(3508 + 24, 2480 + 24));
  EXPECT_LT(qGray(p.pixel(12, 4)), 100);  // the top-left mark, on the trim line in the bleed
  EXPECT_LT(qGray(p.pixel(4, 12)), 100);
  for (const QPoint q : {QPoint(13, 15), QPoint(14, 16), QPoint(15, 13), QPoint(16, 14)})
    EXPECT_TRUE(Rosso(p.pixel(q))) << q.x() << "," << q.y() << " " << std::hex << p.pixel(q);
}

bool Verde(QRgb c) { return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60; }
bool Bianco(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

// Every sheet of a paired job, by pairing (which album pages go left: even ones, or odd ones
// with option 2), printer and an even or odd page count: the left page keeps its content up to
// its inner trim line (a photo past its right edge, green there), the right page starts on that
// line with its own page origin (a photo at (0, 0), red), and a half without page is white.
TEST_F(Render, FogliPerdonoLAbbondanzaInternaAlLoroPosto) {
  struct Caso {
    int opzione;
    bool laser;
    int numeroPagine;  // 8: album pages 0..4; 9: 0..5
  } const casi[] = {
      {0, true, 8}, {1, false, 8}, {2, true, 8}, {2, false, 9}, {0, false, 9}, {1, true, 9},
  };
  const int b = 36;
  for (const Caso& k : casi) {
    const std::string nome = "opzione " + std::to_string(k.opzione) +
                             (k.laser ? " laser " : " fotografica ") +
                             std::to_string(k.numeroPagine);
    prova::PreparaAlbumOrizzontale(k.numeroPagine);
    L.pagine = album().Pagine;
    L.numeroPagine = k.numeroPagine;
    L.record = RecordDelLavoro(L.numeroPagine, false, 0, 0);
    L.laser = k.laser;
    L.abbondanza = b;
    L.accoppiate = true;
    L.opzioneAccoppiamento = k.opzione;
    L.thread = 4;
    const auto coppie = CoppieFogli(k.numeroPagine - 4, k.opzione);
    QStringList attesi;
    for (const auto& [s, d] : coppie) {
      MettiFoto(s + 2, 469, 0, 300, 160);  // its right half past the right edge
      if (d >= 0) MettiFoto(d + 2, 0, 0, 200, 160);
      attesi << NomeFileFoglio(s, s + 1);
    }
    QDir(L.cartellaStampe).removeRecursively();
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << nome << ": " << e.errori.join(u'\n').toStdString();
    EXPECT_EQ(e.file, attesi) << nome;
    const MisurePagina m = MisurePaginaStampa(QStringLiteral("orizz"), k.laser, false);
    const int W = m.larghezza, H = m.altezza;
    for (const auto& [s, d] : coppie) {
      const QImage f = Leggi(NomeFileFoglio(s, s + 1));
      ASSERT_EQ(f.size(), QSize(2 * W + 2 * b, H + 2 * b)) << nome << " " << s;
      // The inside front cover (page 0) prints white.
      const QRgb interno = f.pixel(W + b - 6, b + 6);
      EXPECT_TRUE(s == 0 ? Bianco(interno) : Verde(interno)) << nome << " sinistra " << s;
      if (d >= 0) {
        EXPECT_TRUE(Rosso(f.pixel(W + b + 6, b + 6))) << nome << " destra " << d;
        EXPECT_FALSE(Rosso(f.pixel(W + b - 6, b + 6))) << nome << " destra " << d;
      } else {
        for (const QPoint q : {QPoint(W + b + 6, b + 6), QPoint(W + b + W / 2, b + H / 2),
                               QPoint(2 * W + 2 * b - 2, H + 2 * b - 2)})
          EXPECT_TRUE(Bianco(f.pixel(q))) << nome << " metà vuota " << q.x() << "," << q.y();
      }
    }
  }
}

TEST_F(Render, UnoEOttoLavoratoriDannoGliStessiFile) {
  MettiFoto(3, 20, 10, 300, 240, QStringLiteral("legno\\1"));
  MettiFoto(4, -30, 50, 300, 240, {}, QStringLiteral("classiche\\1"));
  MettiFoto(5, 100, 100, 200, 160, QStringLiteral("filetti\\3"));
  L.pagine[5].Foto[1].Ombra = 1;
  L.pagine[5].Foto[1].Rotazione = 12;
  MettiFoto(1, 50, 40, 200, 160);
  FogliCopertinaEPdf();
  const int poolPrima = QThreadPool::globalInstance()->maxThreadCount();
  EsitoStampa otto;
  ASSERT_NO_FATAL_FAILURE(UgualiDaUnoEDaOtto(otto));
  // The workers may run on Qt's shared pool: it is left as the job found it.
  EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), poolPrima);
  EXPECT_TRUE(otto.file.contains(QStringLiteral("copertina.jpg")));
  EXPECT_TRUE(otto.file.contains(QStringLiteral("copertina.pdf")));
  EXPECT_TRUE(otto.file.contains(QStringLiteral("prova stampa.pdf")));
  // The cover: back and front cover, spine, bleed.
  const QImage c = Leggi(QStringLiteral("copertina.jpg"));
  EXPECT_EQ(c.size(), QSize(qRound(7016 + LarghezzaDorso(0.2, 8, 2) + 72), 2480 + 72));
}

// A photographic album's backgrounds, stretched and scaled for each page, come out the same from
// one worker and from eight: a model on two pages, a "Classico" page and a personal one, with
// bleed, crop marks and sheets.
TEST_F(Render, SfondiFotograficiUgualiDaUnoEDaOttoLavoratori) {
  L.sfondiPersonali[1] = SfondoPersonaleFatto(L.formato, AlbumFotografico(L.formato));
  L.pagine[4].Sfondo = QStringLiteral("Classico\\ | 255 | False | False");
  L.pagine[4].NumeroModello = 3;
  L.pagine[5].Sfondo = QStringLiteral("personalizzati\\ | 200 | False | True");
  L.pagine[5].NumeroModello = L.sfondiPersonali[1][ColNomeFile].chopped(4).toDouble();
  MettiFoto(3, 20, 10, 300, 240);
  L.abbondanza = 36;
  L.crocini = true;
  L.accoppiate = true;
  L.opzioneAccoppiamento = 1;
  L.filtro = 11;
  EsitoStampa otto;
  ASSERT_NO_FATAL_FAILURE(UgualiDaUnoEDaOtto(otto));
  EXPECT_EQ(Leggi(NomeFileFoglio(2, 3)).size(), QSize(2 * 3602 + 72, 2398 + 72));
}

// Pages of several photos on more workers than pages: the photos of a page are made by other
// workers than the one that puts the page together, and the files are still those of one worker.
TEST_F(Render, FotoFatteDaAltriLavoratoriDannoGliStessiFile) {
  AlbumDiPiuFoto();
  L.copertina = false;  // the pages' photos are the case, not the cover's stretched background
  L.thread = 1;
  const EsitoStampa uno = EseguiLavoroStampa(L);
  ASSERT_TRUE(uno.riuscito) << uno.errori.join(u'\n').toStdString();
  const QByteArray a = Impronta(L.cartellaStampe);
  // The half-transparent photo lies over the page's green background: neither its red nor the
  // plain green shows there.
  const QImage foglio = Leggi(NomeFileFoglio(0, 1));
  const double S = L.scalaStampa;
  const MisurePagina m = MisurePaginaStampa(QStringLiteral("orizz"), true, false);
  const QRgb mezzo = foglio.pixel(m.larghezza + 36 + int(370 * S), 36 + int(270 * S));
  EXPECT_GT(qRed(mezzo), 100);
  EXPECT_GT(qGreen(mezzo), 60);
  for (const int n : {3, 8}) {
    ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
    L.thread = n;
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << n << ": " << e.errori.join(u'\n').toStdString();
    EXPECT_EQ(uno.file, e.file) << n;
    EXPECT_EQ(a, Impronta(L.cartellaStampe)) << n;
    if (n < 8) continue;
    // Eight workers over a few pictures: photos of a page are made beside the page's own
    // worker, as the job's timeline tells (a photo of record r, "foto<r>_...", belongs to
    // album page r - 2, or to the cover for record 1).
    std::map<QString, int> lavoratoreDi;
    for (const TempoCompito& t : e.tempi) lavoratoreDi[t.compito] = t.lavoratore;
    int altrui = 0;
    const QRegularExpression foto(QStringLiteral("^foto(\\d+)_\\d+_\\d+\\.jpg: al suo posto$"));
    for (const TempoCompito& t : e.tempi) {
      const QRegularExpressionMatch m = foto.match(t.compito);
      if (!m.hasMatch()) continue;
      const int r = m.captured(1).toInt();
      const QString compito =
          r == 1 ? QStringLiteral("copertina") : QStringLiteral("pagina ") + NomeFilePagina(r - 2);
      ASSERT_TRUE(lavoratoreDi.count(compito)) << compito.toStdString();
      if (lavoratoreDi[compito] != t.lavoratore) ++altrui;
    }
    EXPECT_GT(altrui, 0);
  }
}

// A photo that cannot be made fails its page whoever made it, with the first failing photo in
// slot order named, and the output folder stays as it was; so does Cancel while others' photos
// are being made.
TEST_F(Render, FotoFalliteOAnnullateDaAltriLavoratori) {
  AlbumDiPiuFoto();
  L.thread = 8;
  const QString vecchio = L.cartellaStampe + QStringLiteral("/pagina_01.jpg");
  const auto copia = [&](int r, int i) {
    return L.percorsoFotoStampa + u'/' + NomeCopiaStampa(L.pagine[size_t(r)].Foto[size_t(i)]);
  };
  struct Caso {
    const char* nome;
    std::vector<std::pair<int, int>> senzaCopia;  // record, slot
    int slotSenzaLivello;                         // of record 3; 0 none
    const char* attesa;
    const char* nonAttesa;
  } const casi[] = {
      {"l'ultima foto", {{3, 4}}, 0, "foto3_3_4", nullptr},
      {"la seconda prima della quarta", {{3, 4}, {3, 2}}, 0, "foto3_3_2", "foto3_3_4"},
      {"un livello mancante", {}, 3, "manca la foto foto3_3_3", nullptr},
      {"la copertina", {{1, 2}}, 0, "foto1_1_2", nullptr},
  };
  for (const Caso& c : casi) {
    AlbumDiPiuFoto();
    // The job of the picture the case breaks alone: the cover, or album page 1 in its sheet.
    const bool copertina = !c.senzaCopia.empty() && c.senzaCopia.front().first == 1;
    L.conPagine = !copertina;
    L.copertina = copertina;
    L.record = RecordDelLavoro(L.numeroPagine, true, 1, 1);
    QDir().mkpath(L.cartellaStampe);
    QFile f(vecchio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("lavoro di prima");
    f.close();
    for (const auto& [r, i] : c.senzaCopia) ASSERT_TRUE(QFile::remove(copia(r, i)));
    if (c.slotSenzaLivello > 0) {
      // The layers file loses that photo's layer; the slot still names it.
      DatiFoto tenuta = L.pagine[3].Foto[size_t(c.slotSenzaLivello)];
      L.pagine[3].Foto[size_t(c.slotSenzaLivello)].NomeFotoLocale = QStringLiteral("\\altra.jpg");
      MettiFotoNelloSlot(3, 1, 20, 10, 300, 240, QStringLiteral("legno\\1"));
      L.pagine[3].Foto[size_t(c.slotSenzaLivello)] = tenuta;
    }
    const EsitoStampa e = EseguiLavoroStampa(L);
    EXPECT_FALSE(e.riuscito) << c.nome;
    const QString errori = e.errori.join(u' ');
    EXPECT_TRUE(errori.contains(QString::fromLatin1(c.attesa)))
        << c.nome << ": " << errori.toStdString();
    if (c.nonAttesa) {
      EXPECT_FALSE(errori.contains(QString::fromLatin1(c.nonAttesa)))
          << c.nome << ": " << errori.toStdString();
    }
    EXPECT_EQ(QDir(L.cartellaStampe).entryList(QDir::Files), QStringList{"pagina_01.jpg"})
        << c.nome;
    NienteAvanzi();
  }

  AlbumDiPiuFoto();
  L.conPagine = true;  // album page 1 in its sheet, as above
  L.copertina = false;
  ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
  ProgressoStampa p;
  const EsitoStampa e = EseguiLavoroStampa(L, &p, [&] {
    if (p.fotoFatte > 0) p.annulla = true;
  });
  EXPECT_TRUE(e.annullato);
  EXPECT_FALSE(QFileInfo::exists(L.cartellaStampe));
  NienteAvanzi();
}

// Pages that draw the same background file share one background made once; each page still
// shows its own tone and opacity and only its own photos, byte for byte the page drawn alone.
TEST_F(Render, SfondoComuneATuttePagineConIlLoroTono) {
  MettiFoto(3, 20, 10, 300, 240);
  const QString descrittori[] = {
      QStringLiteral("Pittorico\\ | 255 | False | False"),  // with the photo
      QStringLiteral("Pittorico\\ | 255 | True | False"),   // grey
      QStringLiteral("Pittorico\\ | 128 | False | False"),  // half opaque
      QStringLiteral("Pittorico\\ | 255 | False | False"),  // plain, after the others
  };
  for (int r = 3; r <= 6; ++r) L.pagine[size_t(r)].Sfondo = descrittori[r - 3];
  L.thread = 4;
  const EsitoStampa insieme = EseguiLavoroStampa(L);
  ASSERT_TRUE(insieme.riuscito) << insieme.errori.join(u'\n').toStdString();
  std::map<int, QByteArray> file;
  for (int pg = 1; pg <= 4; ++pg) {
    QFile f(L.cartellaStampe + u'/' + NomeFilePagina(pg));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pg;
    file[pg] = f.readAll();
  }
  const double S = L.scalaStampa;
  const QPoint foto(int(100 * S), int(100 * S));  // inside the photo of page 1
  const QImage conFoto = Leggi(NomeFilePagina(1)), grigia = Leggi(NomeFilePagina(2)),
               mezza = Leggi(NomeFilePagina(3)), semplice = Leggi(NomeFilePagina(4));
  EXPECT_TRUE(Rosso(conFoto.pixel(foto)));
  EXPECT_FALSE(Rosso(semplice.pixel(foto)));
  const QPoint fondo(int(500 * S), int(400 * S));  // background only, on every page
  const QRgb colore = semplice.pixel(fondo), grigio = grigia.pixel(fondo);
  ASSERT_GT(std::abs(qRed(colore) - qBlue(colore)), 20) << "the background has a colour";
  EXPECT_NEAR(qRed(grigio), qBlue(grigio), 3);
  EXPECT_NE(mezza.pixel(fondo), colore);
  // Each page alone, from a job with no other page to share its background with.
  for (int pg = 1; pg <= 4; ++pg) {
    ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
    L.record = RecordDelLavoro(L.numeroPagine, true, pg, pg);
    const EsitoStampa sola = EseguiLavoroStampa(L);
    ASSERT_TRUE(sola.riuscito) << pg << ": " << sola.errori.join(u'\n').toStdString();
    QFile f(L.cartellaStampe + u'/' + NomeFilePagina(pg));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pg;
    EXPECT_EQ(f.readAll(), file[pg]) << "pagina " << pg;
  }
}

// Backgrounds shared by pages far apart are held for their later pages while the memory budget
// has room for them beside the workers' share, however few the workers; on a tight budget they
// are let go and made again for their later pages. The files are the same either way.
TEST_F(Render, SfondiComuniTenutiSeLaMemoriaLiTieneELasciatiAltrimenti) {
  prova::PreparaAlbumOrizzontale(10);  // album pages 1..6, records 3..8
  L.pagine = album().Pagine;
  L.numeroPagine = 10;
  L.record = RecordDelLavoro(L.numeroPagine, false, 0, 0);
  for (int r = 3; r <= 8; ++r) L.pagine[size_t(r)].NumeroModello = 1 + (r - 3) % 3;
  MettiFoto(5, 20, 10, 300, 240);
  const auto sfondiFatti = [](const EsitoStampa& e) {
    std::map<QString, int> volte;
    for (const TempoCompito& t : e.tempi)
      if (t.compito.startsWith(QStringLiteral("sfondo "))) ++volte[t.compito];
    return volte;
  };
  L.thread = 4;
  const EsitoStampa ampio = EseguiLavoroStampa(L);
  ASSERT_TRUE(ampio.riuscito) << ampio.errori.join(u'\n').toStdString();
  const QByteArray atteso = Impronta(L.cartellaStampe);

  ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
  L.memoria = 1;  // one worker, and room for little beside it
  const EsitoStampa stretto = EseguiLavoroStampa(L);
  ASSERT_TRUE(stretto.riuscito) << stretto.errori.join(u'\n').toStdString();
  EXPECT_EQ(stretto.threadUsati, 1);
  EXPECT_EQ(stretto.file, ampio.file);
  EXPECT_EQ(Impronta(L.cartellaStampe), atteso);
  // Three background files over six pages: some made more than once.
  int fatti = 0;
  for (const auto& [sfondo, volte] : sfondiFatti(stretto)) fatti += volte;
  EXPECT_EQ(sfondiFatti(stretto).size(), 3u);
  EXPECT_GT(fatti, 3);

  // One worker on the budget the machine gives: each background made once.
  ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
  L.memoria = 0;
  L.thread = 1;
  const EsitoStampa uno = EseguiLavoroStampa(L);
  ASSERT_TRUE(uno.riuscito) << uno.errori.join(u'\n').toStdString();
  EXPECT_EQ(uno.threadUsati, 1);
  EXPECT_EQ(Impronta(L.cartellaStampe), atteso);
  EXPECT_EQ(sfondiFatti(uno), (std::map<QString, int>{{QStringLiteral("sfondo 01.jpg"), 1},
                                                      {QStringLiteral("sfondo 02.jpg"), 1},
                                                      {QStringLiteral("sfondo 03.jpg"), 1}}));
}

// The pages of a sheet whose photos lie on their background as they are go into the sheet from
// their parts, row band by row band as it is coded: each sheet is the very file the pages' whole
// pictures give, with texts (a memo with its soft shadow, a turned line) across many bands, crop
// marks, a mask, a frame, half-transparent photos and photos past the right and bottom edges,
// and letters past their boxes. A page with a photo past its left edge, or turned, or a
// background smaller than the page, comes whole as before.
TEST_F(Render, IFogliFattiDallePartiSonoQuelliDellePagineIntere) {
  AlbumDiPiuFoto();
  L.copertina = false;  // the sheets are the case
  MettiFotoNelloSlot(5, 1, 20, 10, 300, 240, {}, QStringLiteral("classiche\\1"));
  MettiFotoNelloSlot(5, 2, 340, 10, 300, 240);
  MettiFotoNelloSlot(5, 3, 500, 300, 300, 240);  // past the right and bottom edges
  L.pagine[5].Foto[2].Trasparenza = 90;
  MettiFotoNelloSlot(6, 1, 0, 0, 320, 250, QStringLiteral("legno\\1"));
  MettiFotoNelloSlot(6, 2, 330, 200, 300, 240);
  L.pagine[6].Foto[2].Trasparenza = 200;
  struct Testo {
    const char* kind;
    QString testo;
    const char* font;
    bool corsivo;
    int x, y, w, h, angolo;
    bool ombra;
  };
  for (int r = 3; r <= 6; ++r) {
    std::vector<Testo> pagina = {
        {"11", QStringLiteral("Al mare con i nonni, l'estate del 2024, pagina %1").arg(r), "Arial",
         false, 40 + r, 180, 230, 120, 0, true},
        {"6", QStringLiteral("Ricordi"), "Arial", false, 420, 330 + r, 160, 30, 35, false}};
    if (r == 5) {
      // The highest text has accents stacked above what the font's metrics bound: only the
      // texts drawn over the whole page keep them. Then a script font's swashes past its box,
      // italic letters leaning past a line's box, a turned line longer than its box.
      pagina.push_back({"6", QString::fromUtf8("Ciao e\u0301\u0301\u0301\u0301"), "Z003", false,
                        300, 40, 120, 30, 0, false});
      pagina.push_back({"11", QStringLiteral("Jolanda, Giorgio e Filippo, quell'estate al mare"),
                        "Z003", false, 60, 320, 200, 70, 0, false});
      pagina.push_back(
          {"6", QStringLiteral("ffff fiordi"), "Times New Roman", true, 400, 100, 40, 25, 0, true});
      pagina.push_back({"6", QStringLiteral("Estate al mare 2024"), "Arial", false, 560, 250, 50,
                        20, 80, false});
    }
    // The lowest text: its last line starts in its box and hangs below it, no letter touching
    // the box, so only the letters' own bounds keep it.
    if (r == 6)
      pagina.push_back({"11", QStringLiteral("Estate 2024\nancora mare"), "Arial", false, 200, 400,
                        200, 33, 0, false});
    imaging::ImageCanvas testi;
    for (const Testo& t : pagina) {
      const int i = testi.AddObject();
      const std::pair<const char*, QString> valori[] = {
          {"KIND", QString::fromLatin1(t.kind)},
          {"TEXT", t.testo},
          {"FONTNAME", QString::fromLatin1(t.font)},
          {"FONTITALIC", QString::fromLatin1(t.corsivo ? "1" : "0")},
          {"FONTHEIGHT", QStringLiteral("24")},
          {"LEFT", QString::number(t.x)},
          {"TOP", QString::number(t.y)},
          {"WIDTH", QString::number(t.w)},
          {"HEIGHT", QString::number(t.h)},
          {"FONTANGLE", QString::number(t.angolo)},
          {"SOFTSHADOW", QString::fromLatin1(t.ombra ? "1" : "0")},
          {"PENCOLOR", QStringLiteral("200,30,90")}};
      for (const auto& [k, v] : valori) testi.SetObjectProperty(i, QString::fromLatin1(k), v);
    }
    ASSERT_TRUE(testi.SaveToFileIEV(lavoro + QStringLiteral("/pagina %1.iev").arg(r)));
  }
  L.thread = 4;
  const EsitoStampa e = EseguiLavoroStampa(L);
  ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
  std::set<QString> passi;
  for (const TempoCompito& t : e.tempi) passi.insert(t.compito);
  EXPECT_TRUE(passi.count(QStringLiteral("pagina 3: in parti")));
  EXPECT_TRUE(passi.count(QStringLiteral("pagina 4: in parti")));
  EXPECT_TRUE(passi.count(QStringLiteral("pagina 2: livelli uniti")));  // past the left edge

  // The same pages as whole pictures, as a job makes its single pages, and their sheets.
  using namespace stampa;
  Contesto c{L, MisurePaginaStampa(L.formato, L.laser, false), {}, {}, {}, nullptr, {}, {}};
  std::vector<std::unique_ptr<Disegno>> disegni;
  std::vector<SfondoComune> sfondi;
  PreparaDisegni(L, c.misure, RecordDaDisegnare(L), disegni, sfondi);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::map<int, PaginaPronta> intere;  // by album page
  QImage fondo5;                       // record 5's background and photos, kept for below
  std::vector<FotoPronta> foto5;
  for (const std::unique_ptr<Disegno>& d : disegni) {
    if (d->copertina) continue;
    QString errore;
    QImage fondo =
        FaiSfondo(c, sfondi[size_t(d->sfondo)], dir.filePath(QStringLiteral("t.jpg")), errore);
    ASSERT_FALSE(fondo.isNull()) << errore.toStdString();
    std::vector<FotoPronta> foto(d->foto.size());
    for (size_t i = 0; i < foto.size(); ++i)
      ASSERT_TRUE(FaiFoto(c, *d, int(i), foto[i], errore)) << errore.toStdString();
    if (d->record == 5) {
      fondo5 = fondo.copy();
      foto5 = foto;
    }
    intere[d->record - 2].immagine =
        ComponiPagina(c, d->record, std::move(fondo), std::move(foto), errore);
    ASSERT_FALSE(intere[d->record - 2].immagine.isNull()) << errore.toStdString();
  }
  // The bytes of the sheet of those two halves, written here.
  const auto foglio = [&](const PaginaPronta* sx, const PaginaPronta* dx, const QString& nome) {
    QSize misura;
    imaging::WrittenBytes scritti;
    QString errore;
    QFile f(dir.filePath(nome));
    if (!ScriviFoglio(c, sx, dx, f.fileName(), misura, scritti, errore) ||
        !f.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << nome.toStdString() << ": " << errore.toStdString();
      return QByteArray();
    }
    return f.readAll();
  };
  const auto fogli = FogliDelLavoro(L);
  ASSERT_FALSE(fogli.empty());
  for (const auto& [s, d] : fogli) {
    const QString nome = NomeFileFoglio(s, s + 1);
    SCOPED_TRACE(nome.toStdString());
    const auto meta = [&](int pagina) { return intere.count(pagina) ? &intere[pagina] : nullptr; };
    QFile stampato(L.cartellaStampe + u'/' + nome);
    ASSERT_TRUE(stampato.open(QIODevice::ReadOnly));
    EXPECT_TRUE(foglio(meta(s), d >= 0 ? meta(d) : nullptr, nome) == stampato.readAll());
  }

  // A background smaller than the page (a job makes none): the page of a sheet is put together
  // whole, and its sheet is the one its whole picture gives.
  ASSERT_FALSE(fondo5.isNull());
  const QImage piccolo = fondo5.copy(0, 0, fondo5.width() - 300, fondo5.height() - 200);
  QString errore;
  const PaginaPronta delFoglio = ComponiPaginaDelFoglio(c, 5, piccolo, false, foto5, errore);
  PaginaPronta intera;
  intera.immagine = ComponiPagina(c, 5, piccolo, foto5, errore);
  ASSERT_TRUE(delFoglio.Fatta() && intera.Fatta()) << errore.toStdString();
  EXPECT_TRUE(foglio(&delFoglio, nullptr, QStringLiteral("piccolo.jpg")) ==
              foglio(&intera, nullptr, QStringLiteral("piccolo intero.jpg")));
}

// A frame and a mask are brought to a photo's size once a job: a page is the same file whether
// or not pages before it used them on photos of its size or of another.
TEST_F(Render, CorniciEMaschereRiusateDannoLaStessaPagina) {
  for (const int r : {3, 4, 5})
    MettiFoto(r, 20, 10, 300, 240, QStringLiteral("legno\\1"), QStringLiteral("classiche\\1"));
  ASSERT_TRUE(prova::ScriviFoto(L.percorsoFotoStampa + u'/' + NomeCopiaStampa(L.pagine[3].Foto[1]),
                                640, 512));
  L.filtro = 11;
  L.thread = 1;
  L.record = RecordDelLavoro(L.numeroPagine, true, 3, 3);
  const EsitoStampa sola = EseguiLavoroStampa(L);
  ASSERT_TRUE(sola.riuscito) << sola.errori.join(u'\n').toStdString();
  QFile f(L.cartellaStampe + QStringLiteral("/pagina_03.jpg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray attesa = f.readAll();
  f.close();
  ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
  L.record = RecordDelLavoro(L.numeroPagine, true, 1, 3);
  const EsitoStampa dopo = EseguiLavoroStampa(L);
  ASSERT_TRUE(dopo.riuscito) << dopo.errori.join(u'\n').toStdString();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), attesa);
  // The frame and the mask are there: the photo's corner is the frame's, not the photo's red.
  const QImage p = Leggi(QStringLiteral("pagina_03.jpg"));
  const double S = L.scalaStampa;
  EXPECT_FALSE(Rosso(p.pixel(int(20 * S) + 4, int(10 * S) + 4)));
}

// The second bar counts the photos the workers draw: every photo the job puts on a page or on
// the cover, and only those (the plain last page draws none of its own), seen only growing by
// the window thread and full at the end.
TEST_F(Render, AvanzamentoDelleFotoDaiLavoratori) {
  MettiFoto(1, 50, 40, 200, 160);
  MettiFoto(3, 20, 10, 300, 240, QStringLiteral("legno\\1"));
  MettiFoto(4, -30, 50, 300, 240, {}, QStringLiteral("classiche\\1"));
  MettiFoto(6, 100, 100, 200, 160);  // the last album page, drawn plain
  L.paginaFinale = true;
  L.copertina = true;
  L.thread = 3;
  ProgressoStampa p;
  std::vector<std::pair<int, int>> visti;
  const EsitoStampa e = EseguiLavoroStampa(
      L, &p, [&] { visti.emplace_back(p.fotoFatte.load(), p.fotoTotale.load()); });
  ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
  // The cover's photo, page 1's and page 2's; not the last page's.
  EXPECT_EQ(p.fotoTotale.load(), 3);
  EXPECT_EQ(p.fotoFatte.load(), 3);
  int prima = 0;
  for (const auto& [fatte, totale] : visti) {
    EXPECT_EQ(totale, 3);
    EXPECT_GE(fatte, prima);
    EXPECT_LE(fatte, totale);
    prima = fatte;
  }
}

// The box of the dark pixels of `im` inside `dove`.
QRect Inchiostro(const QImage& im, const QRect& dove) {
  QRect r;
  for (int y = std::max(0, dove.top()); y <= std::min(im.height() - 1, dove.bottom()); ++y)
    for (int x = std::max(0, dove.left()); x <= std::min(im.width() - 1, dove.right()); ++x)
      if (qGray(im.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
  return r;
}

// The texts of a page and of the cover print where the editor's screen shows them, brought to
// the print's scale as the editor's zoom draws them: a memo box (its letters kept inside the
// box's margin, its lines wrapped as on the screen), a centred line and a line turned for the
// spine, each within a few print pixels of the screen's place and at its size, with the bleed.
TEST_F(Render, ITestiStannoDoveLoSchermoLiMostra) {
  struct Testo {
    const char* kind;
    const char* testo;
    int fh, x, y, w, h, angolo, allinea;
  } const testi[] = {
      {"11", "Il nostro album di famiglia, l'estate al mare", 20, 100, 50, 150, 90, 0, 0},
      {"6", "Estate 2024", 18, 400, 150, 200, 30, 0, 2},
      {"6", "Vacanze", 14, 270, 100, 160, 24, 90, 0},
  };
  struct Dove {
    const char* nome;
    bool copertina;
  } const dove[] = {{"pagina", false}, {"copertina", true}};
  for (const Dove& d : dove) {
    SCOPED_TRACE(d.nome);
    L.abbondanza = 36;
    L.conPagine = !d.copertina;
    L.copertina = d.copertina;
    L.record = RecordDelLavoro(L.numeroPagine, true, 1, 1);
    const int record = d.copertina ? 1 : 3;
    L.pagine[size_t(record)].NumeroModello = 0;  // a white picture
    imaging::ImageCanvas schermo;
    QImage tela(d.copertina ? QSize(660, 226) : QSize(669, 473), QImage::Format_RGB32);
    tela.fill(Qt::white);
    schermo.SetCurrentImage(tela);
    for (const Testo& t : testi) {
      const int i = schermo.AddObject();
      const auto metti = [&](const char* k, const QString& v) {
        schermo.SetObjectProperty(i, QString::fromLatin1(k), v);
      };
      metti("KIND", QString::fromLatin1(t.kind));
      metti("TEXT", QString::fromUtf8(t.testo));
      metti("FONTNAME", QStringLiteral("Arial"));
      metti("FONTHEIGHT", QString::number(t.fh));
      metti("LEFT", QString::number(t.x));
      metti("TOP", QString::number(t.y));
      metti("WIDTH", QString::number(t.w));
      metti("HEIGHT", QString::number(t.h));
      metti("FONTANGLE", QString::number(t.angolo));
      metti("TEXTALIGN", QString::number(t.allinea));
      metti("MEMOLINESPACE", QStringLiteral("0"));
    }
    // The cover's objects file is the saved album's, a page's the working folder's.
    ASSERT_TRUE(schermo.SaveToFileIEV(d.copertina ? album_ + QStringLiteral("/pagina 1.iev")
                                                  : lavoro + QStringLiteral("/pagina 3.iev")));
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
    const QImage stampa =
        Leggi(d.copertina ? QStringLiteral("copertina.jpg") : QStringLiteral("pagina_01.jpg"));
    ASSERT_FALSE(stampa.isNull());
    // The editor's screen at the print's scale, its origin at the bleed.
    const double S = d.copertina ? 7016.0 / 640 : L.scalaStampa;
    QImage atteso(stampa.size(), QImage::Format_RGB32);
    atteso.fill(Qt::white);
    {
      QPainter p(&atteso);
      p.translate(L.abbondanza, L.abbondanza);
      p.scale(S, S);
      schermo.Paint(p);
    }
    for (const Testo& t : testi) {
      SCOPED_TRACE(t.testo);
      // Around the object's box, turned or not, and no other's letters.
      const int lato = int((std::max(t.w, t.h) / 2.0 + 10) * S);
      const QRect intorno(int(L.abbondanza + (t.x + t.w / 2.0) * S) - lato,
                          int(L.abbondanza + (t.y + t.h / 2.0) * S) - lato, 2 * lato, 2 * lato);
      const QRect a = Inchiostro(atteso, intorno), v = Inchiostro(stampa, intorno);
      ASSERT_FALSE(a.isEmpty());
      ASSERT_FALSE(v.isEmpty());
      EXPECT_NEAR(v.left(), a.left(), 4);
      EXPECT_NEAR(v.top(), a.top(), 4);
      EXPECT_NEAR(v.right(), a.right(), 4);
      EXPECT_NEAR(v.bottom(), a.bottom(), 4);
    }
  }
}

// A page's files holding more than a page can are refused by the print as by the page's own
// canvas: twenty-one texts in its objects file print none of them (the record holds none, so the
// page is refused naming the file), and twenty-two layers in its layers file stop the page,
// naming the file. The print took both as they stood.
TEST_F(Render, IFileDiUnaPaginaOltreLaPaginaSonoRifiutati) {
  L.record = RecordDelLavoro(L.numeroPagine, true, 1, 1);
  L.pagine[3].NumeroModello = 0;  // a white picture
  MettiFoto(3, 20, 10, 200, 160);
  imaging::ImageCanvas testi;
  for (int i = 0; i < 21; ++i) {
    const int o = testi.AddObject();
    const auto metti = [&](const char* k, const QString& v) {
      testi.SetObjectProperty(o, QString::fromLatin1(k), v);
    };
    metti("KIND", QStringLiteral("6"));
    metti("TEXT", QStringLiteral("MMMM"));
    metti("FONTNAME", QStringLiteral("Arial"));
    metti("FONTHEIGHT", QStringLiteral("40"));
    metti("LEFT", QStringLiteral("350"));
    metti("TOP", QStringLiteral("250"));
    metti("WIDTH", QStringLiteral("250"));
    metti("HEIGHT", QStringLiteral("80"));
  }
  ASSERT_TRUE(testi.SaveToFileIEV(lavoro + QStringLiteral("/pagina 3.iev")));
  const EsitoStampa conTesti = EseguiLavoroStampa(L);
  EXPECT_FALSE(conTesti.riuscito);
  EXPECT_TRUE(conTesti.errori.join(u'\n').contains(QStringLiteral("pagina 3.iev")))
      << conTesti.errori.join(u'\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(L.cartellaStampe + QStringLiteral("/pagina_01.jpg")))
      << "the texts of the refused file printed";

  imaging::ImageCanvas livelli;
  ASSERT_TRUE(livelli.LayersLoadFromFile(lavoro + QStringLiteral("/pagina 3.lyr")));
  while (livelli.LayersCount() < 22) {
    livelli.LayersAdd();
    livelli.SetCurrentImage(QImage(8, 8, QImage::Format_RGB32));
  }
  ASSERT_TRUE(livelli.LayersSaveToFile(lavoro + QStringLiteral("/pagina 3.lyr")));
  const EsitoStampa conLivelli = EseguiLavoroStampa(L);
  EXPECT_FALSE(conLivelli.riuscito);
  EXPECT_TRUE(conLivelli.errori.join(u'\n').contains(QStringLiteral("pagina 3.lyr")))
      << conLivelli.errori.join(u'\n').toStdString();
}

// An objects file that cannot be read, cut to half or with a byte changed, of a page or of the
// cover: the picture prints the texts the editor shows, which it builds from the record's text
// slots; where the record holds none either, the picture is refused with the reason, and the
// job fails naming the page or the cover. Pages of a sheet are put together as their parts.
TEST_F(Render, UnFileDegliOggettiIlleggibileStampaITestiDelRecordOSiRifiuta) {
  using namespace stampa;
  struct Caso {
    const char* nome;
    bool copertina, tagliato, nelRecord;
  } const casi[] = {
      {"pagina, file tagliato, testo nel record", false, true, true},
      {"pagina, file danneggiato, testo nel record", false, false, true},
      {"pagina, file tagliato, record senza testi", false, true, false},
      {"pagina, file danneggiato, record senza testi", false, false, false},
      {"copertina, file tagliato, testo nel record", true, true, true},
      {"copertina, file danneggiato, testo nel record", true, false, true},
      {"copertina, file tagliato, record senza testi", true, true, false},
      {"copertina, file danneggiato, record senza testi", true, false, false},
  };
  L.abbondanza = 36;
  DatiTesto venti;
  venti.Testo = QStringLiteral("Venti foto|11|0");
  venti.Font = QStringLiteral("Arial");
  venti.Dimensione = 20;
  venti.Grassetto = Vero;
  venti.PosX = 100;
  venti.PosY = 50;
  venti.Larghezza = 200;
  venti.Altezza = 40;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const int record = k.copertina ? 1 : 3;
    const QString file = k.copertina ? album_ + QStringLiteral("/pagina 1.iev")
                                     : lavoro + QStringLiteral("/pagina 3.iev");
    // The objects file the editor saved with the text, then spoilt.
    DatiPagina& pagina = L.pagine[size_t(record)];
    pagina.Testi[1] = venti;
    imaging::ImageCanvas salvato;
    ASSERT_EQ(OggettiDaiTesti(salvato, pagina), 0);
    ASSERT_TRUE(salvato.SaveToFileIEV(file));
    if (!k.nelRecord) pagina.Testi[1] = DatiTesto{};
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      if (k.tagliato) {
        ASSERT_TRUE(f.resize(f.size() / 2));
      } else {
        QByteArray b = f.readAll();
        b[b.size() / 2] = char(b[b.size() / 2] ^ 0x04);
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(b), b.size());
      }
    }
    imaging::ImageCanvas letto;
    ASSERT_FALSE(letto.LoadFromFileIEV(file));

    Contesto c{L, MisurePaginaStampa(L.formato, L.laser, false), {}, {}, {}, nullptr, {}, {}};
    const QSize area = k.copertina ? AreaCopertina(L)
                                   : QSize(c.misure.larghezza + 2 * L.abbondanza,
                                           c.misure.altezza + 2 * L.abbondanza);
    QImage bianco(area, QImage::Format_RGB32);
    bianco.fill(Qt::white);
    QString errore;
    std::vector<QImage> stampe;
    if (k.copertina) {
      stampe.push_back(ComponiCopertina(c, bianco, {}, errore));
    } else {
      stampe.push_back(ComponiPagina(c, record, bianco, {}, errore));
      const PaginaPronta delFoglio = ComponiPaginaDelFoglio(c, record, bianco, true, {}, errore);
      QImage righe(area, QImage::Format_RGB32);
      if (delFoglio.parti) RighePagina(*delFoglio.parti, righe, 0, 0, area.width(), 0);
      stampe.push_back(delFoglio.parti ? righe : delFoglio.immagine);
    }
    const QString nome = k.copertina ? QStringLiteral("copertina: ") : QStringLiteral("pagina 1: ");
    if (!k.nelRecord) {
      for (const QImage& stampa : stampe) EXPECT_TRUE(stampa.isNull());
      EXPECT_TRUE(errore.startsWith(nome + QStringLiteral("file degli oggetti ") + file))
          << errore.toStdString();
      continue;
    }
    EXPECT_EQ(errore, QString());
    // The text as the editor showed it when it saved the file, at the print's scale.
    const double S = k.copertina ? ScalaCopertina(L) : L.scalaStampa;
    QImage atteso(area, QImage::Format_RGB32);
    atteso.fill(Qt::white);
    {
      QPainter p(&atteso);
      p.translate(L.abbondanza, L.abbondanza);
      p.scale(S, S);
      salvato.Paint(p);
    }
    const QRect intorno(L.abbondanza + int(80 * S), L.abbondanza + int(30 * S), int(240 * S),
                        int(80 * S));
    const QRect a = Inchiostro(atteso, intorno);
    ASSERT_FALSE(a.isEmpty());
    for (const QImage& stampa : stampe) {
      ASSERT_EQ(stampa.size(), area);
      const QRect v = Inchiostro(stampa, intorno);
      EXPECT_FALSE(v.isEmpty()) << "the text is missing";
      if (v.isEmpty()) continue;
      EXPECT_NEAR(v.left(), a.left(), 4);
      EXPECT_NEAR(v.top(), a.top(), 4);
      EXPECT_NEAR(v.right(), a.right(), 4);
      EXPECT_NEAR(v.bottom(), a.bottom(), 4);
    }
  }

  // The whole job of page 1 whose texts are lost fails, naming it, and puts nothing in place.
  L.pagine[3].Testi[1] = DatiTesto{};
  L.record = RecordDelLavoro(L.numeroPagine, true, 1, 1);
  const EsitoStampa e = EseguiLavoroStampa(L);
  EXPECT_FALSE(e.riuscito);
  ASSERT_EQ(e.errori.size(), 1) << e.errori.join(u'\n').toStdString();
  EXPECT_TRUE(e.errori[0].startsWith(QStringLiteral("pagina 1: file degli oggetti ")))
      << e.errori[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(L.cartellaStampe + QStringLiteral("/pagina_01.jpg")));
}

// The PDF files' producer is the maker's site as the installation's settings give it, in
// capitals (none when no address is set); the sheets' PDF is made by "quarnelo4", the single
// pages' and the cover's by "quarnelo".
TEST_F(Render, ProduttoreECreatoreDeiPdf) {
  const auto leggi = [&](const QString& nome) {
    QFile f(L.cartellaStampe + u'/' + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  MettiFoto(3, 20, 10, 300, 240);
  L.pdf = true;
  // The cover's PDF, whose producer is the album's and whose creator never follows the sheets',
  // is printed beside paired sheets with a producer and beside single pages without one.
  struct Caso {
    const char* indirizzo;  // IndirizzoServer, nullptr: no settings file
    bool accoppiate, copertina;
    const char* produttore;  // nullptr: none written
    const char* creatore;
  } const casi[] = {
      {"https://www.esempio-lab.it/", false, false, "WWW.ESEMPIO-LAB.IT", "quarnelo"},
      {" https://Stampe.Esempio.com/servizi/ ", true, true, "STAMPE.ESEMPIO.COM", "quarnelo4"},
      {"", true, false, nullptr, "quarnelo4"},
      {nullptr, false, true, nullptr, "quarnelo"},
  };
  for (const Caso& k : casi) {
    const QString ini = PercorsoProgrammaScrittura(QStringLiteral("ServerOnline.ini"));
    QFile::remove(ini);
    if (k.indirizzo) {
      ASSERT_TRUE(prova::ScriviImpostazioniServer(QString::fromLatin1(k.indirizzo), {}));
    }
    const QString produttore = PreparaLavoroStampa().produttorePdf;
    EXPECT_EQ(produttore, k.produttore ? QString::fromLatin1(k.produttore) : QString())
        << k.indirizzo;
    L.produttorePdf = produttore;
    L.accoppiate = k.accoppiate;
    L.opzioneAccoppiamento = 2;
    L.copertina = k.copertina;
    QDir(L.cartellaStampe).removeRecursively();
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
    const QByteArray album = leggi(QStringLiteral("prova stampa.pdf"));
    const QByteArray copertina = leggi(QStringLiteral("copertina.pdf"));
    ASSERT_FALSE(album.isEmpty());
    ASSERT_EQ(copertina.isEmpty(), !k.copertina);
    EXPECT_TRUE(album.contains("/Creator (" + QByteArray(k.creatore) + ")")) << k.indirizzo;
    if (k.copertina) {
      EXPECT_TRUE(copertina.contains("/Creator (quarnelo)")) << k.indirizzo;
    }
    for (const QByteArray& pdf : k.copertina ? QList{album, copertina} : QList{album}) {
      if (k.produttore)
        EXPECT_TRUE(pdf.contains("/Producer (" + QByteArray(k.produttore) + ")")) << k.indirizzo;
      else
        EXPECT_FALSE(pdf.contains("/Producer")) << k.indirizzo;
    }
  }
}

// The JPEG pictures of a PDF, in page order, each with its page's box in points.
std::vector<std::pair<QByteArray, QByteArray>> PagineDelPdf(const QByteArray& pdf) {
  std::vector<std::pair<QByteArray, QByteArray>> pagine;
  std::vector<QByteArray> box;
  const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+ [0-9.]+)\\]"));
  for (auto m = mediaBox.globalMatch(QString::fromLatin1(pdf)); m.hasNext();)
    box.push_back(m.next().captured(1).toLatin1());
  const QRegularExpression immagine(
      QStringLiteral("/Filter /DCTDecode[^>]*/Length ([0-9]+) >>\nstream\n"));
  const QString testo = QString::fromLatin1(pdf);
  size_t i = 0;
  for (auto m = immagine.globalMatch(testo); m.hasNext(); ++i) {
    const QRegularExpressionMatch x = m.next();
    pagine.emplace_back(pdf.mid(x.capturedEnd(), x.captured(1).toLongLong()),
                        i < box.size() ? box[i] : QByteArray());
  }
  return pagine;
}

// The album's PDF, written while the workers draw, holds each sheet (or single page) as its
// file stands, in page order, on paper of its own size; the cover's PDF holds the cover.
// What the lab's tools say of a PDF: empty when qpdf checks it clean and poppler renders every
// page with nothing on its standard error (a JPEG it cannot decode whole is reported there).
QString ProblemiDelPdf(const QString& pdf) {
  QProcess q;
  q.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
  q.waitForFinished(120000);
  const QString qpdf = QString::fromUtf8(q.readAllStandardOutput() + q.readAllStandardError());
  if (q.exitCode() != 0 || qpdf.contains(u"WARNING")) return QStringLiteral("qpdf: ") + qpdf;
  QTemporaryDir dir;
  QProcess r;
  r.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
           dir.filePath(QStringLiteral("p"))});
  r.waitForFinished(120000);
  const QString errori = QString::fromUtf8(r.readAllStandardError());
  if (r.exitCode() != 0 || !errori.isEmpty()) return QStringLiteral("pdftoppm: ") + errori;
  return {};
}

TEST_F(Render, IlPdfTieneIFileInOrdine) {
  const auto leggi = [&](const QString& nome) {
    QFile f(L.cartellaStampe + u'/' + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  // Pages of different weight, so the workers finish them out of order.
  MettiFoto(3, 20, 10, 300, 240, QStringLiteral("legno\\1"));
  MettiFoto(4, 100, 100, 200, 160);
  MettiFoto(5, -30, 50, 300, 240, {}, QStringLiteral("classiche\\1"));
  MettiFoto(1, 50, 40, 200, 160);
  L.abbondanza = 36;
  L.crocini = true;
  L.pdf = true;
  L.thread = 8;
  for (const bool accoppiate : {true, false}) {
    L.accoppiate = accoppiate;
    L.opzioneAccoppiamento = 1;
    // The cover beside the single pages, where it takes the inside front cover's file away.
    L.copertina = !accoppiate;
    QDir(L.cartellaStampe).removeRecursively();
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
    QStringList attesi;
    if (accoppiate) {
      for (const auto& [s, d] : CoppieFogli(NumeroPagineAlbum(L.numeroPagine), 1))
        attesi << NomeFileFoglio(s, s + 1);
    } else {
      for (int r = L.record.primo; r <= L.record.ultimo; ++r) attesi << NomeFilePagina(r - 2);
    }
    const auto pagine = PagineDelPdf(leggi(QStringLiteral("prova stampa.pdf")));
    ASSERT_EQ(pagine.size(), size_t(attesi.size())) << accoppiate;
    for (int i = 0; i < attesi.size(); ++i) {
      // After the cover the inside front cover's own file is gone; its page stays in the PDF.
      const bool zero = attesi[i] == u"pagina_00.jpg";
      EXPECT_EQ(zero, QFileInfo::exists(L.cartellaStampe + u'/' + attesi[i]) == false);
      if (!zero) {
        EXPECT_EQ(pagine[size_t(i)].first, leggi(attesi[i])) << accoppiate << " " << i;
      }
      const QSizeF carta = CartaPdf(Leggi(zero ? NomeFilePagina(1) : attesi[i]).size());
      const QList<QByteArray> box = pagine[size_t(i)].second.split(' ');
      ASSERT_EQ(box.size(), 2) << accoppiate << " " << i;
      EXPECT_NEAR(box[0].toDouble(), carta.width(), 1e-3) << accoppiate << " " << i;
      EXPECT_NEAR(box[1].toDouble(), carta.height(), 1e-3) << accoppiate << " " << i;
    }
    const auto copertina = PagineDelPdf(leggi(QStringLiteral("copertina.pdf")));
    ASSERT_EQ(copertina.size(), L.copertina ? 1u : 0u);
    if (L.copertina) {
      EXPECT_EQ(copertina[0].first, leggi(QStringLiteral("copertina.jpg")));
    }
    // The pictures, coded in stripes behind restart markers, read whole in the lab's tools.
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
      for (const QString& pdf :
           {QStringLiteral("prova stampa.pdf"), QStringLiteral("copertina.pdf")}) {
        if (pdf == u"copertina.pdf" && !L.copertina) continue;
        EXPECT_EQ(ProblemiDelPdf(L.cartellaStampe + u'/' + pdf), QString())
            << pdf.toStdString() << " " << accoppiate;
      }
    }
  }
}

// Each failure ends with its message and the output folder as it was.
TEST_F(Render, OgniMancanzaLasciaLaCartellaComEra) {
  const QString vecchio = L.cartellaStampe + QStringLiteral("/pagina_01.jpg");
  struct Caso {
    const char* nome;
    std::function<void(Render&)> guasto;
    const char* parola;
  } const casi[] = {
      {"copia di stampa",
       [](Render& t) {
         QFile::remove(t.L.percorsoFotoStampa + u'/' + NomeCopiaStampa(t.L.pagine[3].Foto[1]));
       },
       "copia di stampa"},
      {"sfondo",
       [](Render& t) { t.L.pagine[4].Sfondo = QStringLiteral("Nessuna\\ | 255 | False | False"); },
       "sfondo di stampa"},
      {"livelli", [](Render& t) { QFile::remove(t.lavoro + QStringLiteral("/pagina 3.lyr")); },
       "file dei livelli"},
      {"cornice", [](Render& t) { t.L.pagine[3].Foto[1].Cornice = QStringLiteral("legno\\9"); },
       "cornice"},
      {"maschera",
       [](Render& t) { t.L.pagine[3].Foto[1].Maschera = QStringLiteral("classiche\\9"); },
       "maschera"},
  };
  for (const Caso& c : casi) {
    MettiFoto(3, 0, 0, 200, 160);
    L.pagine[4].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    L.pagine[3].Foto[1].Cornice.clear();
    QDir().mkpath(L.cartellaStampe);
    QFile f(vecchio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("lavoro di prima");
    f.close();
    ASSERT_NO_FATAL_FAILURE(FileDellUtente());
    const auto prima = Contenuto(L.cartellaStampe);
    c.guasto(*this);
    const EsitoStampa e = EseguiLavoroStampa(L);
    EXPECT_FALSE(e.riuscito) << c.nome;
    ASSERT_FALSE(e.errori.isEmpty()) << c.nome;
    EXPECT_TRUE(e.errori.join(u' ').contains(QString::fromLatin1(c.parola)))
        << c.nome << ": " << e.errori.join(u' ').toStdString();
    EXPECT_EQ(Contenuto(L.cartellaStampe), prima) << c.nome;
    QFile letto(vecchio);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), QByteArray("lavoro di prima")) << c.nome;
    NienteAvanzi();
  }
}

TEST_F(Render, CartellaNonCreabileEDiscoPieno) {
  MettiFoto(3, 0, 0, 200, 160);
  // The parent of the output folder is a file.
  const QString padre = QFileInfo(L.cartellaStampe).absolutePath();
  QDir().mkpath(QFileInfo(padre).absolutePath());
  {
    QFile f(padre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EsitoStampa e = EseguiLavoroStampa(L);
  EXPECT_FALSE(e.riuscito);
  ASSERT_FALSE(e.errori.isEmpty());
  EXPECT_TRUE(e.errori.first().contains(u"non si può creare"));
  QFile::remove(padre);

  // A full disk: the first page does not fit, nor the sheet it goes into. The error tells the
  // cause and the file the user looks for in the output folder: the page or the sheet the job
  // was making, never a work file of its own.
  QDir().mkpath(L.cartellaStampe);
  {
    QFile f(L.cartellaStampe + QStringLiteral("/pagina_01.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("prima");
  }
  const std::pair<bool, const char*> casi[] = {{false, "pagina_01.jpg"},
                                               {true, "pagina_00 e 01.jpg"}};
  for (const auto& [accoppiate, file] : casi) {
    SCOPED_TRACE(file);
    L.accoppiate = accoppiate;
    L.opzioneAccoppiamento = 1;
    {
      prova::LimiteFile limite(200 * 1024);
      ASSERT_TRUE(limite.attivo());
      e = EseguiLavoroStampa(L);
    }
    EXPECT_FALSE(e.riuscito);
    ASSERT_FALSE(e.errori.isEmpty());
    const QString errore = e.errori.join(u'\n');
    EXPECT_TRUE(errore.contains(L.cartellaStampe + u'/' + QString::fromUtf8(file) +
                                QStringLiteral(" (disco pieno)")))
        << errore.toStdString();
    EXPECT_FALSE(errore.contains(L.cartellaStampe + QStringLiteral("/."))) << errore.toStdString();
    EXPECT_FALSE(errore.contains(u".in_corso.")) << errore.toStdString();
    EXPECT_EQ(QDir(L.cartellaStampe).entryList(QDir::Files), QStringList{"pagina_01.jpg"});
    EXPECT_EQ(QFileInfo(L.cartellaStampe + QStringLiteral("/pagina_01.jpg")).size(), 5);
    NienteAvanzi();
  }
}

TEST_F(Render, AnnullaNonTocca) {
  MettiFoto(3, 0, 0, 200, 160);
  ProgressoStampa p;
  p.annulla = true;
  const EsitoStampa e = EseguiLavoroStampa(L, &p);
  EXPECT_TRUE(e.annullato);
  EXPECT_FALSE(e.riuscito);
  EXPECT_FALSE(QFileInfo::exists(L.cartellaStampe));
  NienteAvanzi();
}

// A job puts in place only the files it writes, each over its namesake: a range job after a
// full one keeps the other pages and the cover, and the user's note, hidden file and subfolder
// stay as they were.
TEST_F(Render, UnLavoroTieneIFileCheNonScrive) {
  std::map<QString, QByteArray> prima;
  ASSERT_NO_FATAL_FAILURE(SerieDiPrima(prima));
  ASSERT_NO_FATAL_FAILURE(IntervalloSullaSerie(prima));
  NienteAvanzi();
}

dev_t Dispositivo(const QString& percorso) {
  struct stat st {};
  return ::stat(QFile::encodeName(percorso).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

// An output folder that is a link to a folder on another disk: a full job into it, then a range
// job over it, both go in place there, keep the earlier prints and the user's files, leave the
// link a link and nothing hidden here or there; what a job killed there left is swept.
TEST_F(Render, UnaCartellaCollegataAUnAltroDisco) {
  QTemporaryDir altrove(QStringLiteral("/dev/shm/q4stampa-XXXXXX"));
  ASSERT_TRUE(altrove.isValid());
  const QString reale = altrove.path() + QStringLiteral("/stampe del cliente");
  const QString jpg = QFileInfo(L.cartellaStampe).absolutePath();
  ASSERT_TRUE(QDir().mkpath(reale));
  ASSERT_TRUE(QDir().mkpath(jpg));
  ASSERT_NE(Dispositivo(jpg), Dispositivo(reale)) << "the link must lead to another file system";
  ASSERT_TRUE(QFile::link(reale, L.cartellaStampe));
  std::map<QString, QByteArray> prima;
  ASSERT_NO_FATAL_FAILURE(SerieDiPrima(prima));
  ASSERT_NO_FATAL_FAILURE(IntervalloSullaSerie(prima));
  EXPECT_TRUE(QFileInfo(L.cartellaStampe).isSymLink());
  EXPECT_EQ(Contenuto(reale), Contenuto(L.cartellaStampe));
  NienteAvanzi();
  UccisoMentreMetteAPosto(altrove.path(), QStringLiteral("stampe del cliente"));
}

// An output folder that is a disk of its own, mounted there: the same.
TEST_F(Render, UnaCartellaCheEUnDiscoASe) {
  ASSERT_TRUE(QDir().mkpath(L.cartellaStampe));
  const QByteArray punto = QFile::encodeName(L.cartellaStampe);
  if (::mount("tmpfs", punto.constData(), "tmpfs", 0, "size=256m") != 0)
    GTEST_SKIP() << "no disk can be mounted here: " << std::strerror(errno);
  struct Smonta {
    QByteArray punto;
    ~Smonta() { ::umount2(punto.constData(), MNT_DETACH); }
  } smonta{punto};
  ASSERT_NE(Dispositivo(QFileInfo(L.cartellaStampe).absolutePath()), Dispositivo(L.cartellaStampe));
  std::map<QString, QByteArray> prima;
  ASSERT_NO_FATAL_FAILURE(SerieDiPrima(prima));
  ASSERT_NO_FATAL_FAILURE(IntervalloSullaSerie(prima));
  NienteAvanzi();
  UccisoMentreMetteAPosto(L.cartellaStampe, QStringLiteral("prova stampa"));
}

// The folder's write permission given back when the test is done with it.
struct RimettiPermessi {
  QString cartella;
  ~RimettiPermessi() {
    QFile::setPermissions(cartella, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
};

// An output folder that cannot be written, with earlier prints and the user's files in it: the
// job ends with the system's cause of the folder named, and the folder as it was.
TEST_F(Render, UnaCartellaCheNonSiPuoScrivere) {
  std::map<QString, QByteArray> prima;
  ASSERT_NO_FATAL_FAILURE(SerieDiPrima(prima));
  AlbumDaInterrompere(true);
  const QString cartella = L.cartellaStampe;
  const RimettiPermessi rimetti{cartella};
  ASSERT_TRUE(QFile::setPermissions(cartella, QFile::ReadOwner | QFile::ExeOwner));
  EsitoStampa e;
  {
    // Run as root, the job would write there all the same.
    prova::PermessiComeUtente utente;
    ASSERT_TRUE(utente.attivo(casa.home()));
    e = EseguiLavoroStampa(L);
  }
  EXPECT_FALSE(e.riuscito);
  const QString errore = e.errori.join(u'\n');
  EXPECT_TRUE(errore.contains(u"(autorizzazione negata)")) << errore.toStdString();
  EXPECT_TRUE(errore.contains(cartella)) << errore.toStdString();
  EXPECT_FALSE(errore.contains(u"in uso")) << errore.toStdString();
  EXPECT_EQ(Contenuto(cartella), prima);
  NienteAvanzi();

  // Its parent as well: the job's folders can be made neither beside it nor inside it, and the
  // message names the folder itself, not the parent.
  const QString padre = QFileInfo(cartella).absolutePath();
  const RimettiPermessi rimettiPadre{padre};
  ASSERT_TRUE(QFile::setPermissions(padre, QFile::ReadOwner | QFile::ExeOwner));
  {
    prova::PermessiComeUtente utente;
    e = EseguiLavoroStampa(L);
  }
  EXPECT_FALSE(e.riuscito);
  EXPECT_EQ(e.errori, QStringList{QStringLiteral("nella cartella ") + cartella +
                                  QStringLiteral(" non si può scrivere (autorizzazione negata)")});
  EXPECT_EQ(Contenuto(cartella), prima);
  NienteAvanzi();
}

// Output folders whose jobs' folders cannot be made beside them, each with an earlier set and
// the user's files, printed as a user: a link to a folder on this disk whose parent cannot be
// written (the sets go beside the link), a link to a folder on another disk whose parent cannot
// be written, and a folder whose own parent cannot be written (the sets go inside the folder).
// A full job and a range job go in place, with nothing hidden left among the prints; what a job
// killed there left is swept.
enum class Sbarrata { LinkQui, LinkAltrove, Cartella };

class SerieAltrove : public Render, public ::testing::WithParamInterface<Sbarrata> {};

TEST_P(SerieAltrove, ILavoriVannoAPostoEIlLoroAvanzoSiRipulisce) {
  const QString jpg = QFileInfo(L.cartellaStampe).absolutePath();
  ASSERT_TRUE(QDir().mkpath(jpg));
  QTemporaryDir altrove(QStringLiteral("/dev/shm/q4stampa-XXXXXX"));
  ASSERT_TRUE(altrove.isValid());
  QString reale = L.cartellaStampe, dove = L.cartellaStampe, nome = QStringLiteral("prova stampa");
  switch (GetParam()) {
    case Sbarrata::LinkQui:
      reale = casa.percorso(u"laboratorio/stampe");
      dove = jpg;
      break;
    case Sbarrata::LinkAltrove:
      reale = altrove.path() + QStringLiteral("/laboratorio/stampe");
      ASSERT_NE(Dispositivo(jpg), Dispositivo(altrove.path()));
      dove = reale;
      nome = QStringLiteral("stampe");
      break;
    case Sbarrata::Cartella:
      break;
  }
  ASSERT_TRUE(QDir().mkpath(reale));
  if (reale != L.cartellaStampe) {
    ASSERT_TRUE(QFile::link(reale, L.cartellaStampe));
  }
  const QString sbarrata = QFileInfo(reale).absolutePath();
  const RimettiPermessi rimetti{sbarrata};
  ASSERT_TRUE(QFile::setPermissions(sbarrata, QFile::ReadOwner | QFile::ExeOwner));
  prova::PermessiComeUtente utente;
  ASSERT_TRUE(utente.attivo(casa.home()));

  // Where each job's folders stand while its files go in place.
  QStringList doveLeSerie;
  ImpostaPuntoStampaPerProva([&](const QString& punto) {
    if (punto != u"elenco scritto") return;
    QStringList luoghi{jpg, sbarrata, reale};
    luoghi.removeDuplicates();
    for (const QString& d : luoghi)
      if (!QDir(d).entryList(QDir::Dirs | QDir::Hidden).filter(u".precedente.").isEmpty())
        doveLeSerie << d;
  });
  std::map<QString, QByteArray> prima;
  ASSERT_NO_FATAL_FAILURE(SerieDiPrima(prima));
  ASSERT_NO_FATAL_FAILURE(IntervalloSullaSerie(prima));
  ImpostaPuntoStampaPerProva({});
  EXPECT_EQ(doveLeSerie, QStringList(2, dove));
  EXPECT_EQ(QFileInfo(L.cartellaStampe).isSymLink(), reale != L.cartellaStampe);
  NienteAvanzi();
  UccisoMentreMetteAPosto(dove, nome);
}

INSTANTIATE_TEST_SUITE_P(Sbarrate, SerieAltrove,
                         ::testing::Values(Sbarrata::LinkQui, Sbarrata::LinkAltrove,
                                           Sbarrata::Cartella),
                         [](const ::testing::TestParamInfo<Sbarrata>& i) {
                           switch (i.param) {
                             case Sbarrata::LinkQui:
                               return std::string("LinkQui");
                             case Sbarrata::LinkAltrove:
                               return std::string("LinkAltrove");
                             case Sbarrata::Cartella:
                               break;
                           }
                           return std::string("Cartella");
                         });

// A failure while the files go in place one by one (the second new file gone from the hidden
// folder once the first is in): the first goes back out, every earlier file and the user's are as
// they were, nothing hidden is left.
TEST_F(Render, UnGuastoMentreIFileVannoAPostoRimetteQuelliDiPrima) {
  std::map<QString, QByteArray> prima;
  ASSERT_NO_FATAL_FAILURE(SerieDiPrima(prima));

  MettiFoto(4, 100, 100, 200, 160);
  QStringList visti;
  ImpostaPuntoStampaPerProva([&](const QString& punto) {
    visti << punto;
    if (punto != u"file messo" || visti.count(punto) > 1) return;
    const QStringList lavoro = Nascoste().filter(QStringLiteral(".in_corso."));
    ASSERT_EQ(lavoro.size(), 1);
    // The names go in order: the cover first, then the pages.
    QFile::remove(QFileInfo(L.cartellaStampe).absolutePath() + u'/' + lavoro.first() +
                  QStringLiteral("/pagina_01.jpg"));
  });
  const EsitoStampa e = EseguiLavoroStampa(L);
  ImpostaPuntoStampaPerProva({});
  EXPECT_FALSE(e.riuscito);
  EXPECT_TRUE(e.file.isEmpty());
  ASSERT_EQ(e.errori.size(), 1) << e.errori.join(u'\n').toStdString();
  EXPECT_TRUE(e.errori.first().contains(u"pagina_01.jpg")) << e.errori.first().toStdString();
  EXPECT_TRUE(e.errori.first().contains(L.cartellaStampe)) << e.errori.first().toStdString();
  EXPECT_GE(visti.count(QStringLiteral("file messo")), 1);
  EXPECT_EQ(Contenuto(L.cartellaStampe), prima);
  NienteAvanzi();
}

// What a kill leaves beside the output folder, swept: the album's set being written goes; the
// files a job set aside go back over what it had put in place (the list beside them tells which
// went in); an earlier set set aside whole comes back where the folder is missing, and goes
// where the folder stands. Other albums' folders, links and foreign names stay.
TEST_F(Render, LaRipulituraRimetteLeStampeDiPrima) {
  const QString jpg = QFileInfo(L.cartellaStampe).absolutePath();
  const auto scrivi = [](const QString& percorso, const QByteArray& byte) {
    QDir().mkpath(QFileInfo(percorso).path());
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(byte) == byte.size();
  };
  const QString album = L.cartellaStampe;
  const QString lavoro = jpg + QStringLiteral("/.prova stampa.in_corso.0a1b2c3d");
  const QString precedente = jpg + QStringLiteral("/.prova stampa.precedente.0a1b2c3d");
  // Killed halfway: pagina_01 and the new pagina_05 went in, pagina_02 not yet; the old
  // pagina_00 was taken out.
  ASSERT_TRUE(scrivi(album + QStringLiteral("/pagina_01.jpg"), "nuova 1"));
  ASSERT_TRUE(scrivi(album + QStringLiteral("/pagina_02.jpg"), "vecchia 2"));
  ASSERT_TRUE(scrivi(album + QStringLiteral("/pagina_05.jpg"), "nuova 5"));
  ASSERT_TRUE(scrivi(album + QStringLiteral("/nota.txt"), "mia"));
  ASSERT_TRUE(scrivi(precedente + QStringLiteral("/pagina_01.jpg"), "vecchia 1"));
  ASSERT_TRUE(scrivi(precedente + QStringLiteral("/pagina_00.jpg"), "vecchia 0"));
  ASSERT_TRUE(scrivi(precedente + QStringLiteral("/.nomi"),
                     "+pagina_01.jpg\n+pagina_02.jpg\n+pagina_05.jpg\n-pagina_00.jpg\n"));
  ASSERT_TRUE(scrivi(lavoro + QStringLiteral("/pagina_02.jpg"), "nuova 2"));
  // An older set set aside whole, its folder gone; another whose folder stands.
  const QString altro = jpg + QStringLiteral("/altro album");
  ASSERT_TRUE(
      scrivi(jpg + QStringLiteral("/.altro album.precedente.deadbeef/pagina_01.jpg"), "di prima"));
  ASSERT_TRUE(scrivi(jpg + QStringLiteral("/.terzo.precedente.00000001/pagina_01.jpg"), "vecchia"));
  ASSERT_TRUE(scrivi(jpg + QStringLiteral("/terzo/pagina_01.jpg"), "nuova"));
  ASSERT_TRUE(scrivi(jpg + QStringLiteral("/.terzo.in_corso.00000002/pagina_03.jpg"), "a metà"));
  // Not the program's: names of another form, and a link to a folder of the user's.
  ASSERT_TRUE(scrivi(jpg + QStringLiteral("/.prova stampa.altro.0a1b2c3d/x"), "x"));
  ASSERT_TRUE(scrivi(jpg + QStringLiteral("/.prova stampa.in_corso.zz/x"), "x"));
  ASSERT_TRUE(scrivi(casa.percorso(u"miei/foto.jpg"), "mia"));
  ASSERT_TRUE(QFile::link(casa.percorso(u"miei"),
                          jpg + QStringLiteral("/.prova stampa.in_corso.11111111")));

  // One album's sweep touches no other album's folders.
  RipulisciLavoriInterrotti(jpg, QStringLiteral("prova stampa"));
  EXPECT_EQ(Contenuto(album), (std::map<QString, QByteArray>{{"pagina_00.jpg", "vecchia 0"},
                                                             {"pagina_01.jpg", "vecchia 1"},
                                                             {"pagina_02.jpg", "vecchia 2"},
                                                             {"nota.txt", "mia"}}));
  EXPECT_FALSE(QFileInfo::exists(lavoro));
  EXPECT_FALSE(QFileInfo::exists(precedente));
  EXPECT_FALSE(QFileInfo::exists(altro));
  EXPECT_TRUE(QFileInfo::exists(jpg + QStringLiteral("/.terzo.in_corso.00000002")));

  // The program's start sweeps every album's.
  RipulisciLavoriInterrotti(jpg);
  EXPECT_EQ(Contenuto(altro), (std::map<QString, QByteArray>{{"pagina_01.jpg", "di prima"}}));
  EXPECT_EQ(Contenuto(jpg + QStringLiteral("/terzo")),
            (std::map<QString, QByteArray>{{"pagina_01.jpg", "nuova"}}));
  const QStringList restano =
      QDir(jpg).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  EXPECT_EQ(restano,
            (QStringList{".prova stampa.altro.0a1b2c3d", ".prova stampa.in_corso.11111111",
                         ".prova stampa.in_corso.zz", "altro album", "prova stampa", "terzo"}));
  EXPECT_EQ(Contenuto(casa.percorso(u"miei")),
            (std::map<QString, QByteArray>{{"foto.jpg", "mia"}}));
}

// The job run by the child of RenderInterrotto, killed at the moment it is told.
class RenderFiglio : public Render {};

TEST_F(RenderFiglio, Esegue) {
  const QString uscita = qEnvironmentVariable("Q4_STAMPA_FIGLIO_USCITA");
  if (uscita.isEmpty()) GTEST_SKIP() << "run by Render.UccisoEPoiUnNuovoLavoro";
  const QString punto = qEnvironmentVariable("Q4_STAMPA_FIGLIO_PUNTO");
  AlbumDaInterrompere(true);
  L.cartellaStampe = uscita;
  ImpostaPuntoStampaPerProva([punto](const QString& p) {
    if (p == punto) std::raise(SIGKILL);
  });
  const EsitoStampa e = EseguiLavoroStampa(L);
  ImpostaPuntoStampaPerProva({});
  FAIL() << "the moment " << punto.toStdString()
         << " never came: " << e.errori.join(u'\n').toStdString();
}

// A range job killed (kill -9 of a child process) at each of its aimed moments over a full
// earlier set and the user's files, then a new job: no hidden folder is left and the earlier
// prints are back, whole; killed once its files were all in place, the range job's pages stay.
TEST_F(Render, UccisoEPoiUnNuovoLavoro) {
  std::map<QString, QByteArray> prima;
  ASSERT_NO_FATAL_FAILURE(SerieDiPrima(prima));
  const QString tmp = casa.percorso(u"tmp");
  ASSERT_TRUE(QDir().mkpath(tmp));

  struct Caso {
    const char* punto;
    bool nuove;  // the killed job's pages in place
  } const casi[] = {{"file scritto", false},
                    {"serie scritta", false},
                    {"elenco scritto", false},
                    {"file messo", false},
                    {"serie a posto", true}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.punto);
    QProcess figlio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("Q4_STAMPA_FIGLIO_USCITA"), L.cartellaStampe);
    env.insert(QStringLiteral("Q4_STAMPA_FIGLIO_PUNTO"), QString::fromLatin1(k.punto));
    // The child's own home goes with this test's.
    env.insert(QStringLiteral("TMPDIR"), tmp);
    figlio.setProcessEnvironment(env);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=RenderFiglio.Esegue")});
    ASSERT_TRUE(figlio.waitForFinished(240000));
    ASSERT_EQ(figlio.exitStatus(), QProcess::CrashExit) << figlio.readAll().toStdString();
    EXPECT_FALSE(Nascoste().isEmpty()) << "killed with its hidden folders in place";

    // The next job, of album page 1 alone as it was, starts by putting things back.
    AlbumDaInterrompere(false);
    L.copertina = false;
    L.record = RecordDelLavoro(L.numeroPagine, true, 1, 1);
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
    NienteAvanzi();
    const auto dopo = Contenuto(L.cartellaStampe);
    ASSERT_EQ(dopo.size(), prima.size());
    for (const auto& [nome, byte] : prima) {
      ASSERT_TRUE(dopo.count(nome)) << nome.toStdString();
      const bool rifatta = k.nuove && (nome == u"pagina_02.jpg" || nome == u"pagina_03.jpg");
      if (!rifatta) {
        EXPECT_EQ(dopo.at(nome), byte) << nome.toStdString();
      }
    }
    if (k.nuove) {
      EXPECT_NE(dopo.at(QStringLiteral("pagina_02.jpg")),
                prima.at(QStringLiteral("pagina_02.jpg")));
      EXPECT_EQ(Leggi(QStringLiteral("pagina_03.jpg")).size(), QSize(3508, 2480));
      // Back to the earlier set for the next case.
      ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
      for (const auto& [nome, byte] : prima) {
        const QString f = L.cartellaStampe + u'/' + nome;
        QDir().mkpath(QFileInfo(f).path());
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(byte);
      }
    }
  }
  // The children's homes went with them.
  EXPECT_TRUE(QDir(tmp).removeRecursively());
}

// The printer swap changes the pages' and sheets' sizes, never the cover's: a cover photo on the
// bottom edge prints in the same rows, the cover the same size, byte for byte.
TEST_F(Render, LaCopertinaNonCambiaColFormatoInvertito) {
  // On the cover canvas (640 wide, 2480 / 10.9625 = 226 high) down to its bottom edge.
  MettiFotoNelloSlot(1, 1, 380, 146, 100, 80);
  const double S = 7016.0 / 640;
  L.copertina = true;
  L.conPagine = false;
  std::map<bool, QByteArray> copertine;
  for (const bool invertito : {false, true}) {
    L.invertito = invertito;
    QDir(L.cartellaStampe).removeRecursively();
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << invertito << ": " << e.errori.join(u'\n').toStdString();
    EXPECT_EQ(e.file, QStringList{"copertina.jpg"});
    const QImage c = Leggi(QStringLiteral("copertina.jpg"));
    EXPECT_EQ(c.size(), QSize(qRound(7016 + LarghezzaDorso(0.2, 8, 2)), 2480)) << invertito;
    // The photo where the editor shows it: its red quarter from its top, its blue one down to
    // the cover's bottom edge.
    EXPECT_TRUE(Rosso(c.pixel(int(400 * S), int(150 * S)))) << invertito;
    EXPECT_FALSE(Rosso(c.pixel(int(400 * S), int(142 * S)))) << invertito;
    const QRgb basso = c.pixel(int(400 * S), c.height() - 10);
    EXPECT_TRUE(qBlue(basso) > 200 && qRed(basso) < 60 && qGreen(basso) < 60)
        << invertito << " " << std::hex << basso;
    QFile f(L.cartellaStampe + QStringLiteral("/copertina.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    copertine[invertito] = f.readAll();
  }
  EXPECT_EQ(copertine[true], copertine[false]);
}

// After the cover "pagina_00.jpg" is not in the output folder: neither this job's (drawn for the
// single pages' PDF, which keeps it) nor an earlier job's; a job without the cover leaves it.
TEST_F(Render, DopoLaCopertinaNienteLaPaginaZero) {
  struct Caso {
    const char* nome;
    bool copertina, accoppiate, pdf;
    bool resta;
  } const casi[] = {
      {"pagine e copertina", true, false, false, false},
      {"pagine, copertina e pdf", true, false, true, false},
      {"fogli e copertina", true, true, false, false},
      {"pagine senza copertina", false, false, false, true},
  };
  const QString zero = L.cartellaStampe + QStringLiteral("/pagina_00.jpg");
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    QDir(L.cartellaStampe).removeRecursively();
    QDir().mkpath(L.cartellaStampe);
    {
      QFile f(zero);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("di un lavoro di prima");
    }
    L.copertina = k.copertina;
    L.accoppiate = k.accoppiate;
    L.opzioneAccoppiamento = 2;
    L.pdf = k.pdf;
    L.record = RecordDelLavoro(L.numeroPagine, true, 0, 1);
    const EsitoStampa e = EseguiLavoroStampa(L);
    ASSERT_TRUE(e.riuscito) << e.errori.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo::exists(zero), k.resta);
    EXPECT_EQ(e.file.contains(QStringLiteral("pagina_00.jpg")), k.resta && !k.accoppiate);
    if (k.pdf) {
      // The single pages' PDF still holds the inside front cover and album page 1.
      QFile f(L.cartellaStampe + QStringLiteral("/prova stampa.pdf"));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(PagineDelPdf(f.readAll()).size(), 2u);
    }
    NienteAvanzi();
  }
}

TEST_F(Render, CopieDiStampa) {
  DatiPagina& p = L.pagine[3];
  p.Foto[1].NomeFotoOrigine = QStringLiteral("\\IMG_0001.JPG");
  p.Foto[1].NomeFotoLocale = QStringLiteral("\\IMG_0001_3_1.JPG");
  p.Foto[2].NomeFotoOrigine = QStringLiteral("\\grande.jpg");
  p.Foto[2].NomeFotoLocale = QStringLiteral("\\grande_3_2.jpg");
  p.Foto[2].ParamRitaglio = QStringLiteral("70;40;560;400|1,5");
  ASSERT_TRUE(prova::ScriviFoto(fondazione().PercorsoFotoOrigine + QStringLiteral("/IMG_0001.JPG"),
                                40, 30));
  ASSERT_TRUE(prova::ScriviFoto(fondazione().PercorsoFotoOrigine + QStringLiteral("/grande.jpg"),
                                2100, 1400));
  const CartelleCopie c{L.percorsoFotoStampa, fondazione().PercorsoFotoOrigine, lavoro};
  QFile vecchia(L.percorsoFotoStampa + QStringLiteral("/vecchia.jpg"));
  ASSERT_TRUE(vecchia.open(QIODevice::WriteOnly));
  vecchia.close();
  EXPECT_TRUE(CreaCopieStampa(L.pagine, 3, 3, c, true).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(L.percorsoFotoStampa + QStringLiteral("/vecchia.jpg")));
  EXPECT_TRUE(QFileInfo(L.percorsoFotoStampa + QStringLiteral("/IMG_0001_3_1.jpg")).isFile());
  EXPECT_EQ(QImage(L.percorsoFotoStampa + QStringLiteral("/grande_3_2.jpg")).size(),
            QSize(1470, 1080));
  // A missing source is told.
  p.Foto[3].NomeFotoOrigine = QStringLiteral("\\manca.jpg");
  p.Foto[3].NomeFotoLocale = QStringLiteral("\\manca_3_3.jpg");
  const QStringList errori = CreaCopieStampa(L.pagine, 3, 3, c, true).righe;
  ASSERT_EQ(errori.size(), 1);
  EXPECT_TRUE(errori[0].contains(u"manca.jpg"));
}

// What each slot leaves in "FotoStampa": the source or its processed copy byte for byte, a
// stored crop cut and written again in the source's own format, or nothing and a line naming
// the photo. The cover's copies go beside the pages' without clearing the folder.
TEST_F(Render, CopieDiStampaCasoPerCaso) {
  enum Contenuto { Sorgente, Elaborata, Ritaglio, Niente };
  struct Caso {
    const char* nome;
    int record;
    const char* origine;
    const char* locale;
    const char* ritaglio;
    bool conSorgente, conElaborata;
    const char* atteso;  // the file in "FotoStampa"
    Contenuto contenuto;
    QSize misura;        // of a stored crop
    const char* errore;  // a word of the line, when the copy fails
  } const casi[] = {
      {"copia", 3, "\\a.JPG", "\\a_3_1.JPG", "", true, false, "a_3_1.jpg", Sorgente, QSize(), ""},
      {"nota senza tipo", 3, "\\b.jpg", "\\b_3_2.jpg", " |1,5", true, true, "b_3_2.jpg", Sorgente,
       QSize(), ""},
      {"ritaglio", 3, "\\c.jpg", "\\c_3_3.jpg", "ritaglio|1,5", true, true, "c_3_3.jpg", Elaborata,
       QSize(), ""},
      {"occhi rossi", 3, "\\d.jpg", "\\d_3_4.jpg", " Occhi Rossi |", true, true, "d_3_4.jpg",
       Elaborata, QSize(), ""},
      {"senza copia elaborata", 3, "\\e.jpg", "\\e_3_5.jpg", "ritaglio|", true, false, "", Niente,
       QSize(), "manca la copia elaborata "},
      {"rettangolo", 3, "\\f.jpg", "\\f_3_6.jpg", "70;40;560;400|1,5", true, false, "f_3_6.jpg",
       Ritaglio, QSize(1470, 1080), ""},
      {"rettangolo jpeg", 4, "\\g.jpeg", "\\g_4_1.jpeg", "0;0;350;350", true, false, "g_4_1.jpeg",
       Ritaglio, QSize(1050, 1050), ""},
      {"tiff", 4, "\\h.TIFF", "\\h_4_2.jpg", "", true, false, "h_4_2.tiff", Sorgente, QSize(), ""},
      {"rettangolo rovescio", 4, "\\i.jpg", "\\i_4_3.jpg", "500;40;100;400", true, false, "",
       Niente, QSize(), "non valido"},
      {"sorgente mancante", 5, "\\manca.jpg", "\\manca_5_1.jpg", "", false, false, "", Niente,
       QSize(), "manca.jpg"},
      {"copertina", 1, "\\k.jpg", "\\k_1_1.jpg", " RITAGLIO |2", true, true, "k_1_1.jpg", Elaborata,
       QSize(), ""},
  };

  const QString origine = fondazione().PercorsoFotoOrigine;
  const QString elaborate = lavoro + QStringLiteral("/CopiaFoto");
  const CartelleCopie cartelle{L.percorsoFotoStampa, origine, lavoro};
  const auto byte = [](const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  for (const Caso& k : casi) {
    QDir(origine).removeRecursively();
    QDir(elaborate).removeRecursively();
    QDir(L.percorsoFotoStampa).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(origine) && QDir().mkpath(elaborate) &&
                QDir().mkpath(L.percorsoFotoStampa));
    std::vector<DatiPagina> pagine(8);
    DatiFoto& slot = pagine[size_t(k.record)].Foto[1];
    slot.NomeFotoOrigine = QString::fromLatin1(k.origine);
    slot.NomeFotoLocale = QString::fromLatin1(k.locale);
    slot.ParamRitaglio = QString::fromLatin1(k.ritaglio);
    const QString nomeOrigine = slot.NomeFotoOrigine.mid(1);
    if (k.conSorgente) {
      ASSERT_TRUE(prova::ScriviFoto(origine + u'/' + nomeOrigine, 2100, 1400));
    }
    if (k.conElaborata) {
      ASSERT_TRUE(prova::ScriviFoto(elaborate + u'/' + nomeOrigine, 300, 200));
    }
    // A copy of an earlier job: the pages' run clears it, the cover's keeps it.
    const bool copertina = k.record == 1;
    QFile vecchia(L.percorsoFotoStampa + QStringLiteral("/vecchia.jpg"));
    ASSERT_TRUE(vecchia.open(QIODevice::WriteOnly));
    vecchia.close();
    const CopieNonFatte fatte =
        copertina ? CreaCopieStampa(pagine, 1, 1, cartelle, false)
                  : CreaCopieStampa(pagine, RecordDelLavoro(8, false, 0, 0).primo,
                                    RecordDelLavoro(8, false, 0, 0).ultimo, cartelle, true);
    const QStringList& errori = fatte.righe;
    QStringList attesi;
    if (*k.atteso) attesi << QString::fromLatin1(k.atteso);
    if (copertina) attesi << QStringLiteral("vecchia.jpg");
    attesi.sort();
    EXPECT_EQ(QDir(L.percorsoFotoStampa).entryList(QDir::Files, QDir::Name), attesi) << k.nome;
    if (*k.errore) {
      ASSERT_EQ(errori.size(), 1) << k.nome;
      EXPECT_EQ(fatte.nonScritte, 0) << k.nome << ": a photo missing, not a disk that refused";
      EXPECT_TRUE(errori[0].contains(QString::fromLatin1(k.errore)))
          << k.nome << ": " << errori[0].toStdString();
      // A missing processed copy is named by its own path: the source photo is there.
      if (k.conSorgente && !k.conElaborata && TipoRitaglio(slot.ParamRitaglio) == ParolaRitaglio) {
        EXPECT_TRUE(errori[0].contains(elaborate + u'/' + nomeOrigine)) << errori[0].toStdString();
      }
      continue;
    }
    EXPECT_TRUE(errori.isEmpty()) << k.nome << ": " << errori.join(u' ').toStdString();
    const QString scritto = L.percorsoFotoStampa + u'/' + QString::fromLatin1(k.atteso);
    switch (k.contenuto) {
      case Sorgente:
        EXPECT_EQ(byte(scritto), byte(origine + u'/' + nomeOrigine)) << k.nome;
        break;
      case Elaborata:
        EXPECT_EQ(byte(scritto), byte(elaborate + u'/' + nomeOrigine)) << k.nome;
        break;
      case Ritaglio: {
        QImageReader r(scritto);
        EXPECT_EQ(r.format(), QByteArray("jpeg")) << k.nome;
        const QImage im = r.read();
        EXPECT_EQ(im.size(), k.misura) << k.nome;
        EXPECT_EQ(prova::Quadranti(im).left(1), QStringLiteral("R")) << k.nome;
        break;
      }
      case Niente:
        break;
    }
  }
}

// Copies the disk refuses (a file-size limit, as a nearly full disk) though their photos are
// there: a plain copy, a processed one and a stored crop each name the photo and the system's
// cause in Italian, count as not written rather than missing, and leave no part of a file.
TEST_F(Render, CopieDiStampaSuUnDiscoPieno) {
  constexpr rlim_t kLimite = 2048;
  const QString origine = fondazione().PercorsoFotoOrigine;
  struct Caso {
    const char* origine;
    const char* ritaglio;
  } const casi[] = {
      {"copia.jpg", ""}, {"elaborata.jpg", "ritaglio|1,5"}, {"taglio.jpg", "0;0;560;400"}};
  std::vector<DatiPagina> pagine(8);
  for (int i = 1; i <= 3; ++i) {
    const Caso& k = casi[i - 1];
    DatiFoto& slot = pagine[3].Foto[size_t(i)];
    slot.NomeFotoOrigine = u'\\' + QString::fromLatin1(k.origine);
    slot.NomeFotoLocale = QStringLiteral("\\foto_3_%1.jpg").arg(i);
    slot.ParamRitaglio = QString::fromLatin1(k.ritaglio);
    const QString sorgente = origine + u'/' + QString::fromLatin1(k.origine);
    ASSERT_TRUE(prova::ScriviFoto(sorgente, 2100, 1400));
    ASSERT_TRUE(prova::ScriviFoto(
        lavoro + QStringLiteral("/CopiaFoto/") + QString::fromLatin1(k.origine), 2100, 1400));
    ASSERT_GT(QFileInfo(sorgente).size(), qint64(kLimite));
  }
  CopieNonFatte fatte;
  {
    prova::LimiteFile limite(kLimite);
    ASSERT_TRUE(limite.attivo());
    fatte = CreaCopieStampa(pagine, 3, 3, {L.percorsoFotoStampa, origine, lavoro}, true);
  }
  ASSERT_EQ(fatte.righe.size(), 3) << fatte.righe.join(u'\n').toStdString();
  EXPECT_EQ(fatte.nonScritte, 3);
  for (int i = 0; i < 3; ++i) {
    const QString& riga = fatte.righe[i];
    EXPECT_TRUE(riga.startsWith(QStringLiteral("pagina 1, foto %1: ").arg(i + 1)))
        << riga.toStdString();
    EXPECT_TRUE(riga.contains(QString::fromLatin1(casi[i].origine))) << riga.toStdString();
    EXPECT_TRUE(riga.contains(u"disco pieno")) << riga.toStdString();
  }
  EXPECT_EQ(QDir(L.percorsoFotoStampa).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// By hand, not in CI: 40-page albums of every format and printer with bleed and crop marks,
// single pages with the cover and the PDF, then paired sheets, into Q4_STAMPA_MANO/<format
// printer>.
TEST_F(Render, AMano40Pagine) {
  const QString uscita = qEnvironmentVariable("Q4_STAMPA_MANO");
  if (uscita.isEmpty()) GTEST_SKIP() << "by hand only";
  for (const char* formato : {"orizz", "vert", "quad"}) {
    for (const bool laser : {true, false}) {
      const QString f = QString::fromLatin1(formato);
      const QSize tela = f == u"orizz"  ? QSize(669, 473)
                         : f == u"vert" ? QSize(334, 473)
                                        : QSize(473, 473);
      const MisurePagina m = MisurePaginaStampa(f, laser, false);
      LavoroStampa J = L;
      J.numeroPagine = 44;
      J.pagine.assign(size_t(J.numeroPagine + 1), DatiPagina{});
      J.formato = f;
      J.laser = laser;
      J.scalaStampa = double(m.larghezza) / tela.width();
      J.nomeAlbum = f + (laser ? QStringLiteral(" laser") : QStringLiteral(" fotografica"));
      J.cartellaStampe = uscita + u'/' + J.nomeAlbum;
      J.abbondanza = 36;
      J.crocini = true;
      J.thread = 8;
      J.record = RecordDelLavoro(J.numeroPagine, false, 0, 0);
      for (int r = 1; r <= J.numeroPagine - 2; ++r) {
        DatiPagina& p = J.pagine[size_t(r)];
        p.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
        p.NumeroModello = 1 + r % 8;
        imaging::ImageCanvas c;
        c.SetCurrentImage(QImage(tela, QImage::Format_RGB32));
        for (int i = 1; i <= 2; ++i) {
          DatiFoto& s = p.Foto[size_t(i)];
          s.NomeFotoOrigine = QStringLiteral("\\m%1_%2.jpg").arg(r).arg(i);
          s.NomeFotoLocale = QStringLiteral("\\m%1_%2_%3.jpg").arg(r).arg(r).arg(i);
          s.Orientamento = QStringLiteral("O");
          s.RapportoDim = 1.25f;
          s.Trasparenza = 255;
          if (i == 2 && r % 3 == 0) s.Cornice = QStringLiteral("legno\\1");
          ASSERT_TRUE(
              prova::ScriviFoto(J.percorsoFotoStampa + u'/' + NomeCopiaStampa(s), 1000, 800));
          const int k = c.LayersAdd();
          c.SetCurrentImage(prova::Quadranti(50, 40));
          const int w = tela.width() * 2 / 5;
          c.LayersSetPosX(k, i == 1 ? -10 : tela.width() - w + 10);
          c.LayersSetPosY(k, i == 1 ? -10 : tela.height() - w * 4 / 5 + 10);
          c.LayersSetWidth(k, w);
          c.LayersSetHeight(k, w * 4 / 5);
          c.LayersSetName(k, StringaDatiLivelloDaSlot(s));
        }
        ASSERT_TRUE(c.LayersSaveToFile(lavoro + QStringLiteral("/pagina %1.lyr").arg(r)));
      }
      QDir(J.cartellaStampe).removeRecursively();
      J.copertina = true;
      J.pdf = true;
      EsitoStampa e = EseguiLavoroStampa(J);
      ASSERT_TRUE(e.riuscito) << J.nomeAlbum.toStdString() << e.errori.join(u'\n').toStdString();
      // The sheets beside them, in a folder of their own.
      J.cartellaStampe += QStringLiteral(" fogli");
      QDir(J.cartellaStampe).removeRecursively();
      J.copertina = false;
      J.accoppiate = true;
      J.opzioneAccoppiamento = 2;
      e = EseguiLavoroStampa(J);
      ASSERT_TRUE(e.riuscito) << J.nomeAlbum.toStdString() << e.errori.join(u'\n').toStdString();
    }
  }
}

// ---- threads the system refuses -------------------------------------------------------------

// A photo on the first page of the four, each page a file of its own read back when written: the
// job's smallest road through its workers, its reading thread and the effects read beside them.
class RenderSenzaThread : public Render {
 protected:
  void AlbumPiccolo() { MettiFoto(3, 20, 10, 300, 240, QStringLiteral("legno\\1")); }
};

// Workers refused from the first, or from a later one (the system's stand-in refusing every
// thread after the first `dati`): the job ends on those it had, on the caller with none, and
// writes the very files of a job that had them all; on threads of their own and on the shared
// pool.
TEST_F(RenderSenzaThread, ILavoratoriNegatiLascianoIlLavoroAQuelliAvuti) {
  AlbumPiccolo();
  struct Caso {
    int thread;  // the workers asked for (eight go on the shared pool where it has the cores)
    int dati;    // the threads given
  };
  for (const Caso k : {Caso{2, 0}, Caso{2, 1}, Caso{2, 3}, Caso{8, 0}, Caso{8, 2}}) {
    SCOPED_TRACE(testing::Message() << k.thread << " lavoratori, " << k.dati << " thread");
    L.thread = k.thread;
    ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
    const EsitoStampa tutti = EseguiLavoroStampa(L);
    ASSERT_TRUE(tutti.riuscito) << tutti.errori.join(u'\n').toStdString();
    const QByteArray atteso = Impronta(L.cartellaStampe);
    ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
    threads::testing::FailThreadsAfter(k.dati);
    const EsitoStampa pochi = EseguiLavoroStampa(L);
    threads::testing::FailThreadsAfter(-1);
    ASSERT_TRUE(pochi.riuscito) << pochi.errori.join(u'\n').toStdString();
    EXPECT_EQ(pochi.file, tutti.file);
    EXPECT_EQ(Impronta(L.cartellaStampe), atteso);
    EXPECT_EQ(pochi.threadUsati, std::max(1, std::min(k.dati, tutti.threadUsati)));
    EXPECT_EQ(Nascoste(), QStringList());
  }
}

// The child's part of the next test: the album above printed with no thread beyond those it
// runs, or one more; what it wrote told on standard output.
TEST_F(RenderSenzaThread, FiglioSottoUnLimiteDiThread) {
  bool letto = false;
  const int altri = qEnvironmentVariableIntValue("Q4_THREAD_DATI", &letto);
  if (!letto) GTEST_SKIP() << "run by RenderSenzaThread.SottoUnLimiteDiThread...";
  AlbumPiccolo();
  L.thread = 2;
  ASSERT_TRUE(prova::LimitaThread(altri));
  const EsitoStampa e = EseguiLavoroStampa(L);
  std::printf("ESITO %d %s\n", int(e.riuscito), qPrintable(e.errori.join(u'|')));
  std::printf("IMPRONTA %s\n", Impronta(L.cartellaStampe).toHex().constData());
  std::fflush(stdout);
}

// A job in a process the system gives no thread more, or only one more (its limit on threads
// reached, its address space too full for another thread's stack): the job ends and writes the
// files it writes with every thread, where the refused thread ended the program.
TEST_F(RenderSenzaThread, SottoUnLimiteDiThreadIlLavoroFinisceEScriveGliStessiFile) {
  AlbumPiccolo();
  L.thread = 2;
  ASSERT_TRUE(QDir(L.cartellaStampe).removeRecursively());
  const EsitoStampa tutti = EseguiLavoroStampa(L);
  ASSERT_TRUE(tutti.riuscito) << tutti.errori.join(u'\n').toStdString();
  const QByteArray atteso = Impronta(L.cartellaStampe).toHex();
  for (const int altri : {0, 1}) {
    SCOPED_TRACE(altri);
    const prova::FiglioAParte f = prova::EseguiFiglioAParte(
        QStringLiteral("RenderSenzaThread.FiglioSottoUnLimiteDiThread"),
        {{QStringLiteral("Q4_THREAD_DATI"), QString::number(altri)}}, 90000);
    const std::string racconto = f.racconto.toStdString();
    ASSERT_TRUE(f.finito) << racconto;
    ASSERT_EQ(f.stato, QProcess::NormalExit) << racconto;
    EXPECT_EQ(f.codice, 0) << racconto;
    EXPECT_TRUE(f.uscita.contains(QStringLiteral("ESITO 1 \n"))) << racconto;
    EXPECT_TRUE(f.uscita.contains(QStringLiteral("IMPRONTA ") + QString::fromLatin1(atteso)))
        << racconto;
  }
}

}  // namespace
}  // namespace q4
