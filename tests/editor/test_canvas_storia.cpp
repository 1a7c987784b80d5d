// The page history: what a step holds, what a restore gives back, and the files of other pages
// and of other photos it leaves alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/CancellaDopo.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/editor/ProvaCanvas.h"
#include "tests/support/Immutabile.h"
#include "tests/support/LimiteFile.h"

namespace q4::prova {
namespace {

QByteArray Leggi(const QString& percorso) {
  QFile f(percorso);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<manca>");
  return f.readAll();
}

void Scrivi(const QString& percorso, const QByteArray& dati) {
  QDir().mkpath(QFileInfo(percorso).path());
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(dati);
}

// A small JPEG of its own for each label: a processed copy or a preview a step can hold.
QByteArray Jpeg(const char* etichetta) {
  QImage img(16, 12, QImage::Format_RGB32);
  img.fill(QColor::fromRgb(qHash(QByteArray(etichetta)) & 0xffffff));
  QByteArray dati;
  QBuffer b(&dati);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "JPEG");
  return dati;
}

// Two pictures of one size: the shorter padded after its end, where a JPEG reader stops.
std::pair<QByteArray, QByteArray> DellaStessaMisura(const char* a, const char* b) {
  QByteArray x = Jpeg(a), y = Jpeg(b);
  EXPECT_NE(x, y);
  if (x.size() < y.size()) x.append(y.size() - x.size(), '\0');
  if (y.size() < x.size()) y.append(x.size() - y.size(), '\0');
  return {x, y};
}

// A file written beside `percorso`, given the time of last change of `tempo` to the nanosecond
// and renamed into place, as a writer within one tick of the file system's clock leaves it.
void ScriviAllIstante(const QString& percorso, const QByteArray& dati, const QString& tempo) {
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(tempo).constData(), &st), 0);
  const QString nuovo = percorso + QStringLiteral(".nuovo");
  Scrivi(nuovo, dati);
  const struct timespec tempi[2] = {{0, UTIME_OMIT}, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(nuovo).constData(), tempi, 0), 0);
  std::filesystem::rename(nuovo.toStdString(), percorso.toStdString());
}

// A step's record with its lines changed by `cambia` and its closing CRC made again, so that it
// reads as whole.
void RiscriviRegistro(const QString& registro,
                      const std::function<void(QList<QByteArray>&)>& cambia) {
  QList<QByteArray> righe = Leggi(registro).split('\n');
  ASSERT_GE(righe.size(), 2);
  righe.removeLast();  // after the last newline
  ASSERT_TRUE(righe.last().startsWith("crc "));
  righe.removeLast();
  cambia(righe);
  QByteArray corpo = righe.join('\n') + '\n';
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(corpo.constData()), uInt(corpo.size()));
  corpo += "crc " + QByteArray::number(quint32(crc), 16).rightJustified(8, '0') + '\n';
  Scrivi(registro, corpo);
}

// What the user would find of the page: its layers, texts, the previews and processed copies of
// its photos, the photo strip and the record's photo names.
struct StatoPagina {
  QStringList livelli;
  QStringList testi;
  std::map<QString, QByteArray> file;
  QStringList striscia;
  QStringList record;
  bool operator==(const StatoPagina&) const = default;
};

void PrintTo(const StatoPagina& s, std::ostream* os) {
  *os << "livelli " << s.livelli.join(QStringLiteral("; ")).toStdString() << " testi "
      << s.testi.join(QStringLiteral(",")).toStdString() << " striscia "
      << s.striscia.join(QStringLiteral(",")).toStdString() << " record "
      << s.record.join(QStringLiteral(",")).toStdString() << " file";
  for (const auto& [k, v] : s.file) *os << " " << k.toStdString() << "=" << v.toStdString();
}

// The ways a step's files go: its number used again by a new branch, the oldest step of a full
// history dropped, a cleared history deleted where it stands.
enum class Come { Riuso, PiuVecchio, SulPosto };
struct ModoDiTogliere {
  const char* nome;
  Come come;
};
const ModoDiTogliere kModiDiTogliere[] = {
    {"numero riusato", Come::Riuso},
    {"passo più vecchio tolto", Come::PiuVecchio},
    {"storia cancellata sul posto", Come::SulPosto},
};

class StoriaPagina : public ProvaCanvas {
 protected:
  QString L(const QString& nome) const { return fondazione().PercorsoLavoro + "/" + nome; }
  imaging::ThumbStripModel& Striscia() { return *f->ImageEnMultiX1; }

  // An album photo: its source file and, in the strip, its thumbnail.
  void Origine(const QString& nome) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QDir().mkpath(L(QStringLiteral("FotoOrigine")));
    img.save(L(QStringLiteral("FotoOrigine/") + nome + QStringLiteral(".jpg")));
    const int n = Striscia().ThumbCount();
    Striscia().ThumbInsertFile(n,
                               L(QStringLiteral("FotoOrigine/") + nome + QStringLiteral(".jpg")));
    Striscia().ThumbSetText(n, 2, nome + QStringLiteral(".jpg"));
  }
  // The photo placed in the next slot, as the insertion leaves it: its thumbnail gone.
  void Inserisci(int slot, const QString& nome, int x) {
    Foto(slot, x, 60, 120, 80, QColor(40 * slot, 90, 200), nome);
    for (int i = Striscia().ThumbCount() - 1; i >= 0; --i)
      if (Striscia().ThumbFileName(i).endsWith("/" + nome + ".jpg")) Striscia().ThumbRemove(i);
  }
  // The last photo taken off the page, as the deletion leaves it: back in the strip.
  void Togli() {
    imaging::ImageCanvas& tela = *f->ImageEnX1;
    const int l = tela.LayersCount() - 1;
    const QString nome = RecordCorrente()->Foto[size_t(l)].NomeFotoOrigine.mid(1);
    tela.LayersRemove(l);
    SvuotaSlotFoto(RecordCorrente()->Foto[size_t(l)]);
    const int n = Striscia().ThumbCount();
    Striscia().ThumbInsertFile(n, L(QStringLiteral("FotoOrigine/") + nome));
    QFile::remove(L(nome));
    tela.LayersCurrent(0);
  }

  StatoPagina Stato() {
    StatoPagina s;
    imaging::ImageCanvas& tela = *f->ImageEnX1;
    // The background's string is the record's business (the rebuild completes it).
    for (int i = 0; i < tela.LayersCount(); ++i)
      s.livelli << QStringLiteral("%1 %2,%3 %4x%5")
                       .arg(i == 0 ? QString() : tela.LayersGetName(i))
                       .arg(tela.LayersGetPosX(i))
                       .arg(tela.LayersGetPosY(i))
                       .arg(tela.LayersGetWidth(i))
                       .arg(tela.LayersGetHeight(i));
    for (int i = 0; i < tela.ObjectsCount(); ++i)
      s.testi << tela.GetObjectProperty(i, QStringLiteral("TEXT"));
    for (const FotoDelLivello& d : FotoDeiLivelli(tela)) {
      s.file[d.anteprima] = Leggi(L(d.anteprima.mid(1)));
      s.file["CopiaFoto" + d.origine] = Leggi(L("CopiaFoto/" + d.origine.mid(1)));
    }
    for (int i = 0; i < Striscia().ThumbCount(); ++i)
      s.striscia << QFileInfo(Striscia().ThumbFileName(i)).fileName();
    s.striscia.sort();
    for (const DatiFoto& d : RecordCorrente()->Foto)
      if (!d.NomeFotoOrigine.isEmpty()) s.record << d.NomeFotoOrigine;
    return s;
  }

  void Passo(const QString& azione) {
    f->List2->SetListIndex(f->List2->ListCount() - 1);
    SalvaPassiStoria(f->FinestraDiPagina(), azione);
  }
  void Ripristina(int indice) { f->List2->SetListIndex(indice); }
  // A page of one processed photo with the steps of its moves that the way of dropping `come`
  // needs: a full history to drop the oldest of, three steps otherwise.
  FinestraPagina& PassiDiUnaFoto(Come come) {
    Pagina();
    Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
    Elaborata(1);
    Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 1"));
    const int passi = come == Come::PiuVecchio ? PassiMassimiStoria : 3;
    for (int k = 1; k <= passi; ++k) {
      f->ImageEnX1->LayersSetPosX(1, k);
      Passo(QStringLiteral("passo %1").arg(k));
    }
    return f->FinestraDiPagina();
  }
  // Where cleared histories wait to be deleted.
  QString Cestino() const {
    return QFileInfo(fondazione().PercorsoLavoro).absolutePath() + "/.storie da cancellare";
  }
  // Before step 2 goes by a new branch, the first step restored; before a history is deleted
  // where it stands, a file put where cleared histories wait, which keeps it from going there.
  void PreparaATogliere(Come come) {
    if (come == Come::Riuso) Ripristina(0);
    if (come != Come::SulPosto) return;
    fs::AttendiCancellazioni();
    QDir(Cestino()).removeRecursively();
    Scrivi(Cestino(), "un file");
  }
  // What drops the steps: a move recorded, or the history cleared.
  void TogliPassi(Come come) {
    if (come == Come::SulPosto) {
      CreaCartellaSoria(f->FinestraDiPagina());
      QFile::remove(Cestino());
    } else {
      f->ImageEnX1->LayersSetPosX(1, 500);
      SalvaPassiStoria(f->FinestraDiPagina(), QStringLiteral("sposta FOTO"));
    }
  }
  // The photo of the slot shown processed: its note in the slot and in its layer's string.
  void Elaborata(int slot) {
    RecordCorrente()->Foto[size_t(slot)].ParamRitaglio = QStringLiteral("ritaglio|1,5");
    album().FotoCorrente = static_cast<std::uint8_t>(slot);
    aggiornaLayerStringa(*f->ImageEnX1, CampoParamRitaglio, QStringLiteral("ritaglio|1,5"));
    album().FotoCorrente = 0;
  }
};

TEST_F(StoriaPagina, DieciPassiRipristinatiInOgniOrdineDannoLaPaginaRegistrata) {
  Pagina();
  for (const char* n : {"mare_5_1", "monte_5_2", "lago_5_3", "citta_5_4"}) Origine(n);
  std::vector<StatoPagina> attesi;
  const auto registra = [&](const QString& azione) {
    Passo(azione);
    attesi.push_back(Stato());
  };
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  registra(QStringLiteral("apri"));
  Inserisci(1, QStringLiteral("mare_5_1"), 40);
  registra(QStringLiteral("inserisce foto"));
  Inserisci(2, QStringLiteral("monte_5_2"), 300);
  Scrivi(L("CopiaFoto/monte_5_2.jpg"), Jpeg("ritaglio 1"));
  registra(QStringLiteral("Ritaglio"));
  tela.LayersSetPosX(1, 70);
  registra(QStringLiteral("sposta FOTO"));
  Scrivi(L("CopiaFoto/monte_5_2.jpg"), Jpeg("ritaglio 2"));
  Scrivi(L("monte_5_2.jpg"), Jpeg("anteprima ritagliata"));
  registra(QStringLiteral("Ritaglio"));
  Testo(200, 300, QStringLiteral("buon compleanno"));
  registra(QStringLiteral("testo ruotato"));
  Togli();
  registra(QStringLiteral("cancella foto"));
  Inserisci(2, QStringLiteral("lago_5_3"), 320);
  Scrivi(L("CopiaFoto/lago_5_3.jpg"), Jpeg("occhi rossi"));
  registra(QStringLiteral("occhi rossi"));
  Inserisci(3, QStringLiteral("citta_5_4"), 500);
  registra(QStringLiteral("inserisce foto"));
  tela.LayersSetWidth(3, 90);
  registra(QStringLiteral("ridimensiona -"));
  ASSERT_EQ(f->List2->ListCount(), 10);

  std::vector<int> ordine = {3, 9, 0, 6, 2, 8, 1, 5, 7, 4, 9, 0, 2};
  for (int k : ordine) {
    SCOPED_TRACE(k);
    album().AlbumModificato = Falso;
    Ripristina(k);
    EXPECT_EQ(Stato(), attesi[size_t(k)]);
    EXPECT_EQ(album().AlbumModificato, Vero);
  }
  // A photo that leaves the page by a restore takes its processed copy along; the step that
  // shows it again brings the copy back.
  Ripristina(0);
  EXPECT_FALSE(QFileInfo::exists(L("CopiaFoto/monte_5_2.jpg")));
  Ripristina(4);
  EXPECT_EQ(Leggi(L("CopiaFoto/monte_5_2.jpg")), Jpeg("ritaglio 2"));
  Ripristina(2);
  EXPECT_EQ(Leggi(L("CopiaFoto/monte_5_2.jpg")), Jpeg("ritaglio 1"));
}

// A restore shows no photo selected: the photo tools go, and the angle box with them, so no
// angle typed there turns a photo the page does not show as chosen.
TEST_F(StoriaPagina, DopoUnRipristinoNessunoStrumentoDiFotoRestaInVista) {
  Pagina();
  Origine(QStringLiteral("a"));
  Passo(QStringLiteral("apri"));
  Inserisci(1, QStringLiteral("a"), 30);
  Passo(QStringLiteral("inserisce foto"));
  album().FotoCorrente = 1;
  f->ImageEnX1->LayersCurrent(1);
  f->ImageEnX1_CambioSelezione();
  f->Pic_contenitore_puls_foto->SetVisible(true);
  f->LabNomeFoto->SetCaption(QStringLiteral("   foto: a.jpg"));
  album().AmbitoFoto = QStringLiteral("foto");
  f->pulsanti_mod_foto_Norm();
  ASSERT_TRUE(f->Pict_rotazione->Visible());
  ASSERT_TRUE(HaImmagine(f->Pict_ApplicaFoto, QStringLiteral("Pict_applica_press"), true));
  Ripristina(0);
  EXPECT_FALSE(f->Pic_contenitore_puls_foto->Visible());
  EXPECT_FALSE(f->Pict_rotazione->Visible());
  // Nor does the scope dot or the line under the page say a photo is chosen, before the mouse
  // moves on.
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_TRUE(HaImmagine(f->Pict_ApplicaFoto, QStringLiteral("Pict_applica_norm"), true));
  EXPECT_TRUE(f->LabNomeFoto->Caption().startsWith(QStringLiteral("   sfondo: ")))
      << f->LabNomeFoto->Caption().toStdString();
}

TEST_F(StoriaPagina, UnaCopiaCheNonRiesceNonPerdeNullaELoDice) {
  Pagina();
  Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
  Foto(2, 300, 60, 120, 80, Qt::blue, QStringLiteral("monte_5_2"));
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("mare 1"));
  Scrivi(L("CopiaFoto/monte_5_2.jpg"), Jpeg("monte 1"));
  Passo(QStringLiteral("apri"));
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("mare 2"));
  QFile::remove(L("CopiaFoto/monte_5_2.jpg"));
  QDir().mkpath(L("CopiaFoto/monte_5_2.jpg"));  // where the step's copy must go, a folder stands
  Passo(QStringLiteral("Ritaglio"));
  Ripristina(0);
  EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("mare 2")) << "the copies stayed as they were";
  EXPECT_FALSE(QFileInfo::exists(L("CopiaFoto_temp")));
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().finestra, QStringLiteral("FormMsg"));
  EXPECT_TRUE(modali.back().riga2.contains(QStringLiteral("rimaste come erano")));
  // Once the way is clear the same step restores.
  QDir(L("CopiaFoto/monte_5_2.jpg")).removeRecursively();
  modali.clear();
  Ripristina(1);
  Ripristina(0);
  EXPECT_TRUE(modali.empty());
  EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("mare 1"));
  EXPECT_EQ(Leggi(L("CopiaFoto/monte_5_2.jpg")), Jpeg("monte 1"));
}

TEST_F(StoriaPagina, LeAnteprimeDiAltrePagineRestanoDoveSono) {
  Pagina();  // record 5
  Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
  // Previews of other pages whose names carry "_5_", and another page's processed copy.
  Scrivi(L("foto_5_3.jpg"), "pagina 3");
  Scrivi(L("x__copia_5_2_1.jpg"), "pagina 2");
  Scrivi(L("CopiaFoto/foto_5_3.jpg"), "elaborata di pagina 3");
  Passo(QStringLiteral("apri"));
  EXPECT_FALSE(
      QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), 1) + "/ANTEPRIME/foto_5_3.jpg"));
  EXPECT_FALSE(
      QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), 1) + "/CopiaFoto/foto_5_3.jpg"));
  EXPECT_TRUE(
      QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), 1) + "/ANTEPRIME/mare_5_1.jpg"));
  f->ImageEnX1->LayersSetPosX(1, 90);
  Passo(QStringLiteral("sposta FOTO"));
  Scrivi(L("foto_5_3.jpg"), "pagina 3, cambiata");
  Ripristina(0);
  Ripristina(1);
  EXPECT_EQ(Leggi(L("foto_5_3.jpg")), "pagina 3, cambiata");
  EXPECT_EQ(Leggi(L("x__copia_5_2_1.jpg")), "pagina 2");
  EXPECT_EQ(Leggi(L("CopiaFoto/foto_5_3.jpg")), "elaborata di pagina 3");
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 90);
}

TEST_F(StoriaPagina, UnNumeroDiPassoRiusatoRipartePulito) {
  Pagina();
  Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
  Passo(QStringLiteral("apri"));
  Foto(2, 300, 60, 120, 80, Qt::blue, QStringLiteral("monte_5_2"));
  Scrivi(L("CopiaFoto/monte_5_2.jpg"), Jpeg("ritaglio"));
  Passo(QStringLiteral("inserisce foto"));
  Passo(QStringLiteral("Ritaglio"));
  ASSERT_TRUE(
      QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), 2) + "/ANTEPRIME/monte_5_2.jpg"));
  Ripristina(0);
  f->ImageEnX1->LayersSetPosX(1, 90);
  SalvaPassiStoria(f->FinestraDiPagina(), QStringLiteral("sposta FOTO"));
  EXPECT_EQ(Storia(), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta FOTO")}));
  EXPECT_FALSE(
      QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), 2) + "/ANTEPRIME/monte_5_2.jpg"));
  EXPECT_FALSE(
      QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), 2) + "/CopiaFoto/monte_5_2.jpg"));
  EXPECT_TRUE(
      QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), 2) + "/ANTEPRIME/mare_5_1.jpg"));
}

// What goes from some folders (deleted or moved out), in the order it went: "folder/name", the
// folders named relative to where they lie.
class Osservatore {
 public:
  Osservatore(const QString& radice, const QStringList& cartelle)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const QString& c : cartelle) {
      const int wd = ::inotify_add_watch(fd_, QFile::encodeName(radice + u'/' + c).constData(),
                                         IN_DELETE | IN_MOVED_FROM);
      if (wd >= 0) nomi_[wd] = c;
    }
  }
  ~Osservatore() { ::close(fd_); }
  Osservatore(const Osservatore&) = delete;
  Osservatore& operator=(const Osservatore&) = delete;
  bool Pronto() const { return fd_ >= 0 && !nomi_.empty(); }
  QStringList Tolti() {
    QStringList tolti;
    alignas(inotify_event) char dati[1 << 16];
    for (ssize_t n; (n = ::read(fd_, dati, sizeof dati)) > 0;)
      for (const char* p = dati; p < dati + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len > 0 && nomi_.count(e->wd))
          tolti << (nomi_[e->wd].isEmpty() ? QString() : nomi_[e->wd] + u'/') +
                       QFile::decodeName(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    return tolti;
  }

 private:
  int fd_;
  std::map<int, QString> nomi_;
};

// A step's files go record first, whether its number is used again by a new branch, the oldest
// step of a full history is dropped, or a cleared history is deleted where it stands: a stop
// after any one deletion leaves no record that tells of a file gone.
TEST_F(StoriaPagina, UnPassoCheSiToglieCancellaPerPrimoIlRegistro) {
  for (const ModoDiTogliere& c : kModiDiTogliere) {
    SCOPED_TRACE(c.nome);
    FinestraPagina& vista = PassiDiUnaFoto(c.come);
    // The steps whose files go.
    std::vector<int> tolti = {2};
    if (c.come == Come::PiuVecchio) tolti = {1};
    if (c.come == Come::SulPosto) tolti = {1, 2, 3};
    QStringList cartelle{QString()}, registri, livelli;
    for (int k : tolti) {
      const QString passo = QFileInfo(CartellaPasso(vista, k)).fileName();
      ASSERT_TRUE(QFileInfo::exists(CartellaPasso(vista, k) + "/registro.txt"));
      cartelle << passo << passo + "/ANTEPRIME" << passo + "/CopiaFoto";
      registri << passo + "/registro.txt";
      livelli << QFileInfo(FileLivelliPasso(vista, k)).fileName();
    }
    PreparaATogliere(c.come);
    Osservatore osservatore(CartellaStoria(vista), cartelle);
    ASSERT_TRUE(osservatore.Pronto());
    TogliPassi(c.come);
    const QStringList andati = osservatore.Tolti();

    ASSERT_GE(andati.size(), registri.size());
    QStringList primi = andati.mid(0, registri.size());
    primi.sort();
    EXPECT_EQ(primi, registri) << andati.join(u", ").toStdString();
    for (const QString& l : livelli) EXPECT_TRUE(andati.contains(l)) << l.toStdString();
  }
}

// A step's record that will not go (made immutable from outside the program) keeps the step's
// files with it, whether its number is used again, the oldest step of a full history is dropped,
// or a cleared history is deleted where it stands: no record is left telling of files gone or
// changed. The step that needed the number is not offered; once the record can go, it is.
TEST_F(StoriaPagina, UnRegistroCheNonSiCancellaTieneIFileDelSuoPasso) {
  for (const ModoDiTogliere& c : kModiDiTogliere) {
    SCOPED_TRACE(c.nome);
    FinestraPagina& vista = PassiDiUnaFoto(c.come);
    const int tenuto = c.come == Come::PiuVecchio ? 1 : 2;
    const QString cartella = CartellaPasso(vista, tenuto);
    const QString registro = cartella + "/registro.txt";
    // The record and every file it tells of, as they are.
    std::map<QString, QByteArray> suoi;
    for (const QString& file :
         {registro, FileLivelliPasso(vista, tenuto), FileOggettiPasso(vista, tenuto)})
      suoi[file] = Leggi(file);
    for (const QByteArray& riga : Leggi(registro).split('\n'))
      if (riga.startsWith("file ")) {
        const QString dove =
            cartella + u'/' +
            QString::fromUtf8(QByteArray::fromPercentEncoding(riga.mid(riga.indexOf('\t') + 1)));
        suoi[dove] = Leggi(dove);
      }
    ASSERT_EQ(suoi.size(), 5u) << "the record, the two files, the preview and the copy";
    const QString altro = CartellaPasso(vista, tenuto == 1 ? 2 : 1);
    const QStringList prima = Storia();
    PreparaATogliere(c.come);
    {
      if (!Immutabile(registro, true)) GTEST_SKIP() << "immutable files not available here";
      // Made deletable again wherever it went.
      struct Sblocca {
        int fd;
        ~Sblocca() {
          int flag = 0;
          if (::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0) {
            flag &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flag);
          }
          ::close(fd);
        }
      } sblocca{::open(QFile::encodeName(registro).constData(), O_RDONLY | O_CLOEXEC)};
      TogliPassi(c.come);
    }

    for (const auto& [file, dati] : suoi) EXPECT_EQ(Leggi(file), dati) << file.toStdString();
    if (c.come == Come::Riuso) {
      EXPECT_EQ(Storia(), QStringList{QStringLiteral("passo 1")});
    } else if (c.come == Come::PiuVecchio) {
      EXPECT_EQ(Storia(), prima);
    } else {
      EXPECT_EQ(Storia(), QStringList());
      EXPECT_FALSE(QFileInfo::exists(altro)) << "the steps whose records went are gone";
    }
    // With the record free to go, the step is recorded and restores.
    f->ImageEnX1->LayersSetPosX(1, 600);
    Passo(QStringLiteral("sposta FOTO"));
    EXPECT_EQ(Storia().value(Storia().size() - 1), QStringLiteral("sposta FOTO"));
    f->ImageEnX1->LayersSetPosX(1, 700);
    const EsitoRipristino esito =
        RipristinaPasso(vista, f->ImageEnMultiX1, f->List2->ListCount(), album().PaginaCorrente);
    EXPECT_TRUE(esito.caricato) << esito.file.toStdString() << " " << esito.difetto.toStdString();
    EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 600);
  }
}

TEST_F(StoriaPagina, IlPasso101TogliIlPrimoEGliAltriRipristinanoAncora) {
  Pagina();
  Foto(1, 0, 60, 120, 80);
  for (int k = 1; k <= PassiMassimiStoria + 1; ++k) {
    f->ImageEnX1->LayersSetPosX(1, k);
    Passo(QStringLiteral("passo %1").arg(k));
  }
  EXPECT_EQ(f->List2->ListCount(), PassiMassimiStoria);
  EXPECT_EQ(f->List2->List(0), QStringLiteral("passo 2"));
  EXPECT_EQ(f->List2->List(PassiMassimiStoria - 1), QStringLiteral("passo 101"));
  EXPECT_FALSE(QFileInfo::exists(FileLivelliPasso(f->FinestraDiPagina(), PassiMassimiStoria + 1)));
  EXPECT_FALSE(QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), PassiMassimiStoria + 1)));
  for (int indice : {0, 49, 99}) {
    Ripristina(indice);
    EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), indice + 2) << indice;
  }
}

TEST_F(StoriaPagina, ConLaStoriaSpentaNessunPasso) {
  Pagina();
  statoCanvas().StoriaAttiva = Falso;
  SalvaPassiStoria(f->FinestraDiPagina(), QStringLiteral("sposta FOTO"));
  EXPECT_EQ(f->List2->ListCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(FileLivelliPasso(f->FinestraDiPagina(), 1)));
  f->List2->AddItem(QStringLiteral("vecchio"));
  CreaCartellaSoria(f->FinestraDiPagina());
  EXPECT_EQ(f->List2->ListCount(), 0);
  EXPECT_TRUE(QFileInfo::exists(CartellaStoria(f->FinestraDiPagina()) + "/ANTEPRIME"));
}

TEST_F(StoriaPagina, UnFileInvariatoECondivisoTraPassiEUnoCambiatoNo) {
  Pagina();
  Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 1"));
  Passo(QStringLiteral("apri"));
  Passo(QStringLiteral("sposta FOTO"));
  const auto inode = [](const QString& p) {
    return std::filesystem::hard_link_count(p.toStdString());
  };
  EXPECT_EQ(inode(CartellaPasso(f->FinestraDiPagina(), 2) + "/CopiaFoto/mare_5_1.jpg"), 2u);
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 2"));  // rewritten in place
  Passo(QStringLiteral("Ritaglio"));
  EXPECT_EQ(inode(CartellaPasso(f->FinestraDiPagina(), 3) + "/CopiaFoto/mare_5_1.jpg"), 1u);
  EXPECT_EQ(Leggi(CartellaPasso(f->FinestraDiPagina(), 2) + "/CopiaFoto/mare_5_1.jpg"),
            Jpeg("ritaglio 1"));
  // Back to step 1, then the working copy rewritten in place: the steps keep theirs.
  Ripristina(0);
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 3"));
  EXPECT_EQ(Leggi(CartellaPasso(f->FinestraDiPagina(), 1) + "/CopiaFoto/mare_5_1.jpg"),
            Jpeg("ritaglio 1"));
  Ripristina(2);
  EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("ritaglio 2"));
}

// The same file on disk: one inode.
bool StessoInode(const QString& a, const QString& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a.toStdString(), b.toStdString(), ec) && !ec;
}

// Many steps of moves keep one copy of each processed copy and preview, however many steps show
// it and whichever of them go: the steps the full list drops, the steps of a dropped branch.
TEST_F(StoriaPagina, PassiDiSpostamentiTengonoUnaCopiaSolaDiOgniFile) {
  Pagina();
  Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
  Elaborata(1);
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 1"));
  const int passi = PassiMassimiStoria + 5;
  for (int k = 1; k <= passi; ++k) {
    f->ImageEnX1->LayersSetPosX(1, k);
    Passo(QStringLiteral("sposta FOTO"));
  }
  fs::AttendiCancellazioni();
  ASSERT_EQ(f->List2->ListCount(), PassiMassimiStoria);
  FinestraPagina& vista = f->FinestraDiPagina();
  // The dropped steps' own files are gone: one layers file and one step folder for each entry.
  const QDir storia(CartellaStoria(vista));
  EXPECT_EQ(storia.entryList({QStringLiteral("pagina *.lyr")}, QDir::Files).size(),
            PassiMassimiStoria);
  EXPECT_EQ(storia.entryList({QStringLiteral("passo_*")}, QDir::Dirs).size(), PassiMassimiStoria);
  const QString copia1 = CartellaPasso(vista, 1) + "/CopiaFoto/mare_5_1.jpg";
  const QString anteprima1 = CartellaPasso(vista, 1) + "/ANTEPRIME/mare_5_1.jpg";
  for (int k = 2; k <= PassiMassimiStoria; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(StessoInode(CartellaPasso(vista, k) + "/CopiaFoto/mare_5_1.jpg", copia1));
    EXPECT_TRUE(StessoInode(CartellaPasso(vista, k) + "/ANTEPRIME/mare_5_1.jpg", anteprima1));
  }
  // The history's files are its own: rewriting the working ones leaves them alone.
  EXPECT_FALSE(StessoInode(L("CopiaFoto/mare_5_1.jpg"), copia1));
  EXPECT_FALSE(StessoInode(L("mare_5_1.jpg"), anteprima1));
  // The steps the full list dropped took their names for the file, not the file.
  EXPECT_EQ(Leggi(copia1), Jpeg("ritaglio 1"));
  EXPECT_EQ(std::filesystem::hard_link_count(copia1.toStdString()),
            std::uintmax_t(PassiMassimiStoria));

  // The working copy rewritten in place, then a step: that step holds the new bytes alone, and a
  // restore of an older step brings the old ones back.
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 2"));
  Passo(QStringLiteral("Ritaglio"));
  const QString copiaUltima = CartellaPasso(vista, PassiMassimiStoria) + "/CopiaFoto/mare_5_1.jpg";
  const QString copiaPrima = CartellaPasso(vista, 1) + "/CopiaFoto/mare_5_1.jpg";
  EXPECT_FALSE(StessoInode(copiaUltima, copiaPrima));
  EXPECT_EQ(Leggi(copiaUltima), Jpeg("ritaglio 2"));
  EXPECT_EQ(Leggi(copiaPrima), Jpeg("ritaglio 1"));
  Ripristina(0);
  EXPECT_TRUE(modali.empty());
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), passi - PassiMassimiStoria + 2);
  EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("ritaglio 1"));

  // A branch dropped: from step 10 a new step takes number 11; the steps before keep the file.
  Ripristina(9);
  f->ImageEnX1->LayersSetPosX(1, 500);
  SalvaPassiStoria(vista, QStringLiteral("sposta FOTO"));
  ASSERT_EQ(f->List2->ListCount(), 11);
  EXPECT_EQ(Leggi(CartellaPasso(vista, 10) + "/CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 1"));
  Ripristina(1);
  EXPECT_TRUE(modali.empty());
  EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("ritaglio 1"));
  Ripristina(10);
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 500);
}

// A file of a step that is whole but no longer the one the step wrote (put back from another
// step, or a file shared by several steps rewritten in place) restores nothing, as a damaged one.
TEST_F(StoriaPagina, UnFileCambiatoDopoIlPassoNonRipristinaNulla) {
  struct Caso {
    const char* nome;
    const char* file;  // inside "Storia"
    const char* da;    // the file it is replaced with, inside "Storia"; nullptr: another picture
    bool sulPosto;     // rewritten in place: every step sharing it sees the change
  };
  const Caso casi[] = {
      {"copia", "passo_1/CopiaFoto/mare_5_1.jpg", nullptr, false},
      {"copia condivisa riscritta", "passo_1/CopiaFoto/monte_5_2.jpg", nullptr, true},
      {"anteprima", "passo_1/ANTEPRIME/monte_5_2.jpg", nullptr, false},
      {"livelli", "pagina 1.lyr", "pagina 2.lyr", false},
      {"oggetti", "pagina 1.iev", "pagina 2.iev", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Pagina();
    Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
    Foto(2, 300, 60, 120, 80, Qt::blue, QStringLiteral("monte_5_2"));
    Elaborata(1);
    Elaborata(2);
    Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("mare 1"));
    Scrivi(L("CopiaFoto/monte_5_2.jpg"), Jpeg("monte 1"));
    Testo(200, 300, QStringLiteral("prima"));
    Passo(QStringLiteral("apri"));
    imaging::ImageCanvas& tela = *f->ImageEnX1;
    tela.LayersSetPosX(2, 330);
    tela.SetObjectProperty(0, QStringLiteral("TEXT"), QStringLiteral("dopo"));
    Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("mare 2"));
    Passo(QStringLiteral("Ritaglio"));
    const QString storia = CartellaStoria(f->FinestraDiPagina()) + u'/';
    const QString cambiato = storia + QString::fromUtf8(c.file);
    if (c.sulPosto) {
      ASSERT_TRUE(StessoInode(cambiato, storia + "passo_2/CopiaFoto/monte_5_2.jpg"));
      Scrivi(cambiato, Jpeg("un'altra"));
    } else {
      const QByteArray altro = c.da ? Leggi(storia + QString::fromUtf8(c.da)) : Jpeg("un'altra");
      ASSERT_TRUE(QFile::remove(cambiato));
      Scrivi(cambiato, altro);
    }
    const StatoPagina prima = Stato();
    modali.clear();
    Ripristina(0);

    EXPECT_EQ(Stato(), prima);
    EXPECT_EQ(tela.LayersGetPosX(2), 330);
    EXPECT_EQ(tela.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("dopo"));
    EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("mare 2"));
    ASSERT_EQ(modali.size(), 1u);
    EXPECT_EQ(modali[0].riga1,
              QStringLiteral("ATTENZIONE: il passo 1 della Storia (''apri'') NON è stato "
                             "ripristinato:\ril file ''") +
                  QString::fromUtf8(c.file) + QStringLiteral("'' è stato cambiato."));
    if (c.sulPosto) {
      // The step after, which shares the file, is refused as well.
      const EsitoRipristino esito =
          RipristinaPasso(f->FinestraDiPagina(), f->ImageEnMultiX1, 2, album().PaginaCorrente);
      EXPECT_FALSE(esito.caricato);
      EXPECT_EQ(esito.file, storia + "passo_2/CopiaFoto/monte_5_2.jpg");
      EXPECT_EQ(esito.difetto, QStringLiteral("è stato cambiato"));
    }
  }
}

// A processed copy or preview rewritten within one tick of the file system's clock keeps its
// size and time of last change; undoing and redoing still give back each step's own bytes.
TEST_F(StoriaPagina, UnFileRiscrittoNelloStessoIstanteTornaQuelloDelPasso) {
  struct Caso {
    const char* nome;
    const char* lavoro;  // in the working folder
    const char* passo;   // in the step folder
  };
  const Caso casi[] = {
      {"copia elaborata", "CopiaFoto/mare_5_1.jpg", "CopiaFoto/mare_5_1.jpg"},
      {"anteprima", "mare_5_1.jpg", "ANTEPRIME/mare_5_1.jpg"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Pagina();
    Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
    Elaborata(1);
    const auto [prima, dopo] = DellaStessaMisura("ritaglio 1", "ritaglio 2");
    const QString lavoro = L(QString::fromUtf8(c.lavoro));
    Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("copia"));
    Scrivi(lavoro, prima);
    Passo(QStringLiteral("apri"));
    const QString delPasso1 = CartellaPasso(f->FinestraDiPagina(), 1) + u'/' + c.passo;
    ASSERT_EQ(Leggi(delPasso1), prima);
    ScriviAllIstante(lavoro, dopo, delPasso1);
    Passo(QStringLiteral("Ritaglio"));
    ASSERT_EQ(Leggi(CartellaPasso(f->FinestraDiPagina(), 2) + u'/' + c.passo), dopo);

    Ripristina(0);
    EXPECT_EQ(Leggi(lavoro), prima);
    Ripristina(1);
    EXPECT_EQ(Leggi(lavoro), dopo);
    EXPECT_TRUE(modali.empty());
  }
}

// Every step is recorded with its record. A step whose record is gone, is not whole, or does not
// tell of its layers file and of every preview and processed copy they name, held or missing
// (lines dropped, added or renamed and the closing CRC made again), vouches for none of its
// files: it restores nothing, however whole its pictures look, a foreign picture under the right
// name included, and the user is told which file.
TEST_F(StoriaPagina, UnPassoCheIlRegistroNonGarantisceNonRipristinaNulla) {
  using Righe = QList<QByteArray>;
  const auto togli = [](const char* inizio, const char* contiene) {
    return [=](Righe& righe) {
      const qsizetype prima = righe.size();
      righe.removeIf(
          [&](const QByteArray& r) { return r.startsWith(inizio) && r.contains(contiene); });
      ASSERT_EQ(righe.size(), prima - 1);
    };
  };
  const auto rinomina = [](const char* inizio, const char* da, const char* a) {
    return [=](Righe& righe) {
      int cambiate = 0;
      for (QByteArray& r : righe)
        if (r.startsWith(inizio) && r.contains(da)) {
          r.replace(da, a);
          ++cambiate;
        }
      ASSERT_EQ(cambiate, 1);
    };
  };
  const auto aggiungi = [](const char* riga) { return [=](Righe& righe) { righe.append(riga); }; };
  const QString registro = QStringLiteral("passo_1/registro.txt");
  const QString copia = QStringLiteral("passo_1/CopiaFoto/mare_5_1.jpg");
  const QString anteprima = QStringLiteral("passo_1/ANTEPRIME/monte_5_2.jpg");
  const QString nonCorrisponde = QStringLiteral("non corrisponde ai livelli del passo");
  struct Caso {
    const char* nome;
    std::function<void(const QString& registro)> guasta;
    bool scambiata;   // the step's processed copy replaced by another whole picture
    QString file;     // the one the message names, inside "Storia"
    QString difetto;  // what it says of it
  };
  const Caso casi[] = {
      {"registro tolto, copia scambiata", [](const QString& r) { ASSERT_TRUE(QFile::remove(r)); },
       true, registro, QStringLiteral("manca")},
      {"registro tolto", [](const QString& r) { ASSERT_TRUE(QFile::remove(r)); }, false, registro,
       QStringLiteral("manca")},
      {"registro vuoto", [](const QString& r) { Scrivi(r, {}); }, false, registro,
       QStringLiteral("è vuoto")},
      {"registro non intero, copia scambiata",
       [](const QString& r) {
         QByteArray dati = Leggi(r);
         char& cifra = dati[dati.indexOf("livelli ") + 8];  // the size of the layers file
         cifra = cifra == '9' ? '8' : '9';
         Scrivi(r, dati);
       },
       true, registro, QStringLiteral("non si legge")},
      {"riga della foto elaborata tolta, copia scambiata",
       [&](const QString& r) { RiscriviRegistro(r, togli("foto ", "mare_5_1")); }, true, registro,
       nonCorrisponde},
      {"riga della foto elaborata rinominata",
       [&](const QString& r) { RiscriviRegistro(r, rinomina("foto ", "mare_5_1", "altra_5_1")); },
       false, registro, nonCorrisponde},
      {"riga dell'altra foto tolta",
       [&](const QString& r) { RiscriviRegistro(r, togli("foto ", "monte_5_2")); }, false, registro,
       nonCorrisponde},
      {"riga di un'anteprima rinominata",
       [&](const QString& r) {
         RiscriviRegistro(r, rinomina("file ", "ANTEPRIME%2Fmonte_5_2", "ANTEPRIME%2Fx"));
       },
       false, registro, nonCorrisponde},
      {"riga della copia tolta, copia scambiata",
       [&](const QString& r) { RiscriviRegistro(r, togli("file ", "CopiaFoto%2Fmare_5_1")); }, true,
       registro, nonCorrisponde},
      {"riga di un'anteprima tolta",
       [&](const QString& r) { RiscriviRegistro(r, togli("file ", "ANTEPRIME%2Fmonte_5_2")); },
       false, registro, nonCorrisponde},
      // Without its line, a preview the step lacks would pass for one it never took, and the
      // page before's would stay.
      {"riga di un'anteprima tolta e anteprima tolta dal passo",
       [&](const QString& r) {
         RiscriviRegistro(r, togli("file ", "ANTEPRIME%2Fmonte_5_2"));
         ASSERT_TRUE(QFile::remove(QFileInfo(r).path() + "/ANTEPRIME/monte_5_2.jpg"));
       },
       false, registro, nonCorrisponde},
      {"riga di una copia che nessun livello nomina",
       [&](const QString& r) { RiscriviRegistro(r, aggiungi("manca CopiaFoto%2Faltra_5_1.jpg")); },
       false, registro, nonCorrisponde},
      {"anteprima del passo detta anche mancante",
       [&](const QString& r) { RiscriviRegistro(r, aggiungi("manca ANTEPRIME%2Fmonte_5_2.jpg")); },
       false, registro, nonCorrisponde},
      {"anteprima del passo detta mancante",
       [&](const QString& r) {
         RiscriviRegistro(r, [&](Righe& righe) {
           togli("file ", "ANTEPRIME%2Fmonte_5_2")(righe);
           righe.append("manca ANTEPRIME%2Fmonte_5_2.jpg");
         });
       },
       false, anteprima, QStringLiteral("non è nel registro del passo")},
      {"anteprima del registro tolta dal passo",
       [&](const QString& r) {
         ASSERT_TRUE(QFile::remove(QFileInfo(r).path() + "/ANTEPRIME/monte_5_2.jpg"));
       },
       false, anteprima, QStringLiteral("manca")},
      {"riga della copia che il passo non ha tolta",
       [&](const QString& r) { RiscriviRegistro(r, togli("manca ", "CopiaFoto%2Fmonte_5_2")); },
       false, registro, nonCorrisponde},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Pagina();
    Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
    Foto(2, 300, 60, 120, 80, Qt::blue, QStringLiteral("monte_5_2"));
    Elaborata(1);
    Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 1"));
    Passo(QStringLiteral("apri"));
    imaging::ImageCanvas& tela = *f->ImageEnX1;
    tela.LayersSetPosX(2, 330);
    Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 2"));
    Passo(QStringLiteral("Ritaglio"));

    const QString storia = CartellaStoria(f->FinestraDiPagina()) + u'/';
    ASSERT_NO_FATAL_FAILURE(c.guasta(storia + registro));
    if (c.scambiata) {
      ASSERT_TRUE(QFile::remove(storia + copia));
      Scrivi(storia + copia, Jpeg("un'altra foto"));
    }
    const StatoPagina prima = Stato();
    modali.clear();
    Ripristina(0);

    EXPECT_EQ(Stato(), prima);
    EXPECT_EQ(tela.LayersGetPosX(2), 330);
    EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("ritaglio 2"));
    EXPECT_EQ(modali.size(), 1u);
    if (modali.empty()) continue;
    EXPECT_EQ(modali[0].riga1,
              QStringLiteral("ATTENZIONE: il passo 1 della Storia (''apri'') NON è stato "
                             "ripristinato:\ril file ''") +
                  c.file + QStringLiteral("'' ") + c.difetto + u'.');
    EXPECT_EQ(modali[0].riga2, QStringLiteral("La pagina è rimasta com'era."));
  }
}

// A step with a file missing or damaged restores nothing: the page, its texts, its previews
// and processed copies, the strip and the list stay as they were, and the user is told which
// step and which file.
TEST_F(StoriaPagina, UnPassoConUnFileGuastoNonRipristinaNullaELoDice) {
  struct Caso {
    const char* nome;
    const char* file;  // inside "Storia"
    const char* dati;  // nullptr: the file is deleted
    const char* difetto;
  };
  const Caso casi[] = {
      {"copia mancante", "passo_1/CopiaFoto/mare_5_1.jpg", nullptr, "manca"},
      {"copia vuota", "passo_1/CopiaFoto/mare_5_1.jpg", "", "è vuoto"},
      {"copia illeggibile", "passo_1/CopiaFoto/mare_5_1.jpg", "non è una foto", "non si legge"},
      {"anteprima vuota", "passo_1/ANTEPRIME/monte_5_2.jpg", "", "è vuoto"},
      {"livelli mancanti", "pagina 1.lyr", nullptr, "manca"},
      {"livelli rovinati", "pagina 1.lyr", "Q4LIVELLI rovinato", "non si legge"},
      {"oggetti vuoti", "pagina 1.iev", "", "è vuoto"},
      {"oggetti rovinati", "pagina 1.iev",
       "Q4OGGETTI 1\noggetti 1\noggetto\nTEXT=", "non si legge"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Pagina();
    Origine(QStringLiteral("lago_5_3"));
    Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
    Foto(2, 300, 60, 120, 80, Qt::blue, QStringLiteral("monte_5_2"));
    Elaborata(1);
    Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 1"));
    Testo(200, 300, QStringLiteral("prima"));
    Passo(QStringLiteral("apri"));
    imaging::ImageCanvas& tela = *f->ImageEnX1;
    tela.LayersSetPosX(2, 330);
    tela.SetObjectProperty(0, QStringLiteral("TEXT"), QStringLiteral("dopo"));
    Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 2"));
    Passo(QStringLiteral("Ritaglio"));
    ASSERT_EQ(Storia(), (QStringList{QStringLiteral("apri"), QStringLiteral("Ritaglio")}));

    const QString rotto = CartellaStoria(f->FinestraDiPagina()) + u'/' + QString::fromUtf8(c.file);
    if (c.dati)
      Scrivi(rotto, QByteArray(c.dati));
    else
      ASSERT_TRUE(QFile::remove(rotto));
    const StatoPagina prima = Stato();
    album().AlbumModificato = Falso;
    modali.clear();
    Ripristina(0);

    EXPECT_EQ(Stato(), prima);
    EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("ritaglio 2"));
    EXPECT_EQ(tela.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("dopo"));
    EXPECT_EQ(tela.LayersGetPosX(2), 330);
    EXPECT_EQ(album().AlbumModificato, Falso);
    EXPECT_FALSE(QFileInfo::exists(L("CopiaFoto_temp")));
    EXPECT_EQ(f->List2->ListIndex(), 1) << "the list stays at the step the page stands at";
    ASSERT_EQ(modali.size(), 1u);
    EXPECT_EQ(modali[0].finestra, QStringLiteral("FormMsg"));
    EXPECT_EQ(modali[0].riga1,
              QStringLiteral("ATTENZIONE: il passo 1 della Storia (''apri'') NON è stato "
                             "ripristinato:\ril file ''") +
                  QString::fromUtf8(c.file) + QStringLiteral("'' ") + QString::fromUtf8(c.difetto) +
                  u'.');
    EXPECT_EQ(modali[0].riga2, QStringLiteral("La pagina è rimasta com'era."));
    // The next step follows the one the page stands at.
    Passo(QStringLiteral("sposta FOTO"));
    EXPECT_EQ(Storia(), (QStringList{QStringLiteral("apri"), QStringLiteral("Ritaglio"),
                                     QStringLiteral("sposta FOTO")}));
  }
}

// A step whose processed copy or preview cannot be written whole is not offered: the list and
// the files are those of the steps before, and the next step takes its number.
TEST_F(StoriaPagina, UnPassoCheNonPrendeUnaCopiaNonVieneOfferto) {
  Pagina();
  Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
  Elaborata(1);
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 1"));
  Passo(QStringLiteral("apri"));
  // A crop written anew, larger than what the disk can still take.
  QImage grande(700, 500, QImage::Format_RGB32);
  std::mt19937 caso(7);
  for (int y = 0; y < grande.height(); ++y)
    for (int x = 0; x < grande.width(); ++x) grande.setPixel(x, y, caso() & 0xffffff);
  ASSERT_TRUE(grande.save(L("CopiaFoto/mare_5_1.jpg"), "JPEG", 100));
  ASSERT_GT(QFileInfo(L("CopiaFoto/mare_5_1.jpg")).size(), 256 * 1024);
  {
    LimiteFile limite(200 * 1024);
    ASSERT_TRUE(limite.attivo());
    Passo(QStringLiteral("Ritaglio"));
  }
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("apri")});
  EXPECT_EQ(f->List2->ListIndex(), 0);
  EXPECT_FALSE(QFileInfo::exists(FileLivelliPasso(f->FinestraDiPagina(), 2)));
  EXPECT_FALSE(QFileInfo::exists(FileOggettiPasso(f->FinestraDiPagina(), 2)));
  EXPECT_FALSE(QFileInfo::exists(CartellaPasso(f->FinestraDiPagina(), 2)));
  // With room again the same action is a step, number 2, and restores.
  Passo(QStringLiteral("Ritaglio"));
  EXPECT_EQ(Storia(), (QStringList{QStringLiteral("apri"), QStringLiteral("Ritaglio")}));
  EXPECT_EQ(Leggi(CartellaPasso(f->FinestraDiPagina(), 2) + "/CopiaFoto/mare_5_1.jpg"),
            Leggi(L("CopiaFoto/mare_5_1.jpg")));
  Ripristina(0);
  EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("ritaglio 1"));
  EXPECT_TRUE(modali.empty());
}

// A photo that leaves the page by a restore leaves its processed copy in place when another
// page shows that copy.
TEST_F(StoriaPagina, UnaCopiaCheUnAltraPaginaMostraResta) {
  Pagina();
  Passo(QStringLiteral("apri"));
  Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
  Elaborata(1);
  Scrivi(L("CopiaFoto/mare_5_1.jpg"), Jpeg("ritaglio 1"));
  Passo(QStringLiteral("inserisce foto"));
  DatiFoto& altrove = album().Pagine[7].Foto[3];
  altrove.NomeFotoOrigine = QStringLiteral("\\mare_5_1.jpg");
  altrove.ParamRitaglio = QStringLiteral("ritaglio|1,5");
  Ripristina(0);
  EXPECT_EQ(f->ImageEnX1->LayersCount(), 1);
  EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("ritaglio 1"));
  // Shown nowhere else, it goes with the photo, and comes back with the step.
  altrove.ParamRitaglio.clear();
  Ripristina(1);
  Ripristina(0);
  EXPECT_FALSE(QFileInfo::exists(L("CopiaFoto/mare_5_1.jpg")));
  Ripristina(1);
  EXPECT_EQ(Leggi(L("CopiaFoto/mare_5_1.jpg")), Jpeg("ritaglio 1"));
}

}  // namespace
}  // namespace q4::prova
