#include "editing/canvas/StoriaPagina.h"

#include <fcntl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/RoutineFoto.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/StatoCanvas.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/fs/CancellaDopo.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

QString NelLavoro(const QString& relativo) {
  return fs::UnisciPercorso(fondazione().PercorsoLavoro, relativo);
}

const fs::FileSystem& Fs() { return fondazione().FileSystem; }

// Where cleared histories wait to be deleted: a hidden folder beside the working folder, on its
// file system but outside it, so that nothing that reads, copies or empties the working folder
// ever meets a history half deleted.
QString CestinoStorie() {
  const QFileInfo lavoro(QDir::cleanPath(fondazione().PercorsoLavoro));
  return lavoro.absolutePath() + QStringLiteral("/.storie da cancellare");
}

// The window's step counter and shown entry: its own, or the page editor's.
std::int16_t& NumeroPasso(const FinestraPagina& finestra) {
  return finestra.NumeroPassoStoria ? *finestra.NumeroPassoStoria : statoCanvas().NumeroPasso;
}
int& VoceMostrata(const FinestraPagina& finestra) {
  return finestra.VoceStoriaMostrata ? *finestra.VoceStoriaMostrata : statoCanvas().VoceMostrata;
}

// The file name of a stored "\name", or nothing for a name that is no plain file name (a
// damaged string must not lead a copy out of its folder).
QString NomeFile(const QString& nome) {
  if (AnteprimaFoto(nome).isEmpty()) return {};
  QString n = nome.trimmed();
  while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
  return n;
}

QString CopiaElaborata(const QString& nome) {
  return NelLavoro(QStringLiteral("CopiaFoto/") + nome);
}

// Every file and the folder of step k.
void RimuoviPasso(const FinestraPagina& finestra, int passo) {
  const fs::FileSystem& fsys = Fs();
  if (fsys.FileExists(FileLivelliPasso(finestra, passo)))
    fsys.DeleteFile(FileLivelliPasso(finestra, passo), true);
  if (fsys.FileExists(FileOggettiPasso(finestra, passo)))
    fsys.DeleteFile(FileOggettiPasso(finestra, passo), true);
  if (fsys.FolderExists(CartellaPasso(finestra, passo)))
    fsys.DeleteFolder(CartellaPasso(finestra, passo), true);
}

// Step `da` takes the number `a` (a free number).
void RinumeraPasso(const FinestraPagina& finestra, int da, int a) {
  const fs::FileSystem& fsys = Fs();
  if (fsys.FileExists(FileLivelliPasso(finestra, da)))
    fsys.MoveFile(FileLivelliPasso(finestra, da), FileLivelliPasso(finestra, a));
  if (fsys.FileExists(FileOggettiPasso(finestra, da)))
    fsys.MoveFile(FileOggettiPasso(finestra, da), FileOggettiPasso(finestra, a));
  if (fsys.FolderExists(CartellaPasso(finestra, da)))
    fsys.MoveFolder(CartellaPasso(finestra, da), CartellaPasso(finestra, a));
}

// Drops step 1 and moves steps 2 to `ultimo` down one number.
void TogliPassoPiuVecchio(const FinestraPagina& finestra, int ultimo) {
  RimuoviPasso(finestra, 1);
  for (int k = 2; k <= ultimo; ++k) RinumeraPasso(finestra, k, k - 1);
}

std::function<void(const QString&)>& PuntoPerProva() {
  static std::function<void(const QString&)> punto;
  return punto;
}
void Punto(const char* nome) {
  if (PuntoPerProva()) PuntoPerProva()(QString::fromLatin1(nome));
}

namespace sf = std::filesystem;
sf::path Nativo(const QString& p) { return sf::path(QFile::encodeName(p).toStdString()); }

// A file copied over whatever stands at the destination, through a hidden name beside it and a
// rename: the destination is the old file or the new one, never a half.
bool Copia(const QString& da, const QString& a) {
  const fs::FileSystem& fsys = Fs();
  const QFileInfo meta(a);
  const QString appoggio = meta.absolutePath() + QStringLiteral("/.storia ") + meta.fileName();
  if (fsys.FileExists(appoggio)) fsys.DeleteFile(appoggio, true);
  if (fsys.CopyFile(da, appoggio, true).fallito()) return false;
  std::error_code ec;
  sf::rename(Nativo(appoggio), Nativo(a), ec);
  if (ec) fsys.DeleteFile(appoggio, true);
  return !ec;
}

// A file moved over whatever file stands at the destination, in one rename.
bool Sposta(const QString& da, const QString& a) {
  std::error_code ec;
  if (sf::is_directory(sf::symlink_status(Nativo(a), ec))) return false;
  sf::rename(Nativo(da), Nativo(a), ec);
  return !ec;
}

// Two files taken as the same: the same size and time of last change (a copy keeps the time
// of its source, and every writer of these files gives them a new one).
bool StessoFile(const QString& a, const QString& b) {
  namespace sf = std::filesystem;
  std::error_code ec;
  const sf::path pa = sf::path(a.toStdU16String()), pb = sf::path(b.toStdU16String());
  if (!sf::is_regular_file(pa, ec) || !sf::is_regular_file(pb, ec)) return false;
  const auto da = sf::file_size(pa, ec);
  if (ec) return false;
  const auto db = sf::file_size(pb, ec);
  if (ec || da != db) return false;
  const auto ta = sf::last_write_time(pa, ec);
  if (ec) return false;
  const auto tb = sf::last_write_time(pb, ec);
  return !ec && ta == tb;
}

// A working file into a step folder. When the step before holds the same file unchanged (the
// same size and time of last change: copies keep the time), the two steps share it through a
// hard link instead of a second copy. Only the history writes its own files, always by
// deleting and writing anew, so a shared file never changes under a step.
// False when the step could not get the file whole.
bool CopiaNelPasso(const QString& lavoro, const QString& passo, const QString& precedente) {
  if (!precedente.isEmpty() && StessoFile(precedente, lavoro)) {
    std::error_code ec;
    std::filesystem::create_hard_link(std::filesystem::path(precedente.toStdU16String()),
                                      std::filesystem::path(passo.toStdU16String()), ec);
    if (!ec) return true;
  }
  if (Fs().CopyFile(lavoro, passo, true).fallito()) return false;
  std::error_code ec;
  const auto copiata = sf::file_size(Nativo(passo), ec);
  if (ec) return false;
  const auto sorgente = sf::file_size(Nativo(lavoro), ec);
  return !ec && copiata == sorgente;
}

// The two folders exchange their names in one step of the file system, so that a stop at any
// moment leaves the one or the other whole under the name. Where the file system cannot do
// that, three renames, each undone when the next fails.
bool ScambiaCartelle(const QString& a, const QString& b) {
  const QByteArray na = QFile::encodeName(a), nb = QFile::encodeName(b);
  if (::renameat2(AT_FDCWD, na.constData(), AT_FDCWD, nb.constData(), RENAME_EXCHANGE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  const QByteArray nc = QFile::encodeName(a + QStringLiteral(" scambio"));
  if (std::rename(na.constData(), nc.constData()) != 0) return false;
  if (std::rename(nb.constData(), na.constData()) != 0) {
    std::rename(nc.constData(), na.constData());
    return false;
  }
  if (std::rename(nc.constData(), nb.constData()) != 0) {
    std::rename(na.constData(), nb.constData());
    std::rename(nc.constData(), na.constData());
    return false;
  }
  return true;
}

// An entry of the working "CopiaFoto" carried into the new folder as it is: a file by a second
// link to it (a copy where the file system has none), a folder with what it holds.
bool Porta(const sf::path& da, const sf::path& a) {
  std::error_code ec;
  const sf::file_status st = sf::symlink_status(da, ec);
  if (ec) return false;
  if (sf::is_regular_file(st)) {
    sf::create_hard_link(da, a, ec);
    if (!ec) return true;
    ec.clear();
    sf::copy_file(da, a, ec);
    return !ec;
  }
  if (!sf::is_directory(st) && !sf::is_symlink(st)) return false;
  sf::copy(da, a,
           sf::copy_options::recursive | sf::copy_options::copy_symlinks |
               sf::copy_options::create_hard_links,
           ec);
  return !ec;
}

// The working "CopiaFoto" after the restore, made whole beside it ("CopiaFoto_temp") from the
// working copies and the step's, then exchanged for it in one step; the old one goes last.
// `cambi` holds, for each name the restore changes, the step's file that takes its place or
// nothing for a copy that goes. False when the copies stay as they were; `bloccata` names the
// entry that stopped it.
struct Scambio {
  bool riuscito = true;
  QString bloccata;
  QString vecchia;      // the old folder, to delete once the page is restored
  bool creata = false;  // there was no "CopiaFoto" before
};
Scambio PreparaEScambiaCopie(const std::map<QString, QString>& cambi) {
  Scambio r;
  if (cambi.empty()) return r;
  const fs::FileSystem& fsys = Fs();
  const QString copie = NelLavoro(QStringLiteral("CopiaFoto"));
  const QString nuova = NelLavoro(QStringLiteral("CopiaFoto_temp"));
  if (fsys.FolderExists(nuova) || fsys.FileExists(nuova)) fsys.DeleteFolder(nuova, true);
  const auto rinuncia = [&](const QString& voce) {
    if (fsys.FolderExists(nuova)) fsys.DeleteFolder(nuova, true);
    r.riuscito = false;
    r.bloccata = voce;
    return r;
  };
  if (fsys.CreateFolder(nuova).fallito()) return rinuncia(nuova);
  const bool esiste = fsys.FolderExists(copie);
  std::error_code ec;
  if (esiste) {
    for (sf::directory_iterator it(Nativo(copie), ec), fine; !ec && it != fine; it.increment(ec)) {
      const QString nome = QFile::decodeName(QByteArray::fromStdString(it->path().filename()));
      const auto cambio = cambi.find(nome);
      if (cambio != cambi.end()) {
        // Only a plain file is replaced or taken away: what else stands there stays.
        if (!sf::is_regular_file(it->symlink_status(ec))) return rinuncia(CopiaElaborata(nome));
        continue;
      }
      if (!Porta(it->path(), Nativo(nuova) / it->path().filename()))
        return rinuncia(CopiaElaborata(nome));
      LasciaScorrereEventi();
    }
    if (ec) return rinuncia(copie);
  }
  for (const auto& [nome, sorgente] : cambi) {
    if (sorgente.isEmpty()) continue;
    if (!CopiaNelPasso(sorgente, fs::UnisciPercorso(nuova, nome), QString()))
      return rinuncia(CopiaElaborata(nome));
    LasciaScorrereEventi();
  }
  Punto("copie preparate");
  if (esiste ? !ScambiaCartelle(copie, nuova) : fsys.MoveFolder(nuova, copie).fallito())
    return rinuncia(copie);
  Punto("copie scambiate");
  if (esiste)
    r.vecchia = nuova;
  else
    r.creata = true;
  return r;
}

// A photo of a record other than `pagina` shows the processed copy of this source photo.
bool ElaborataAltrove(const QString& origine, int pagina) {
  StatoAlbum& a = album();
  for (int r = 1; r <= a.NumeroPagine && r < int(a.Pagine.size()); ++r) {
    if (r == pagina) continue;
    for (const DatiFoto& d : a.Pagine[size_t(r)].Foto)
      if (d.NomeFotoOrigine.trimmed().compare(origine, Qt::CaseInsensitive) == 0 &&
          FotoElaborata(d.ParamRitaglio))
        return true;
  }
  return false;
}

// A photo placed on a record other than `pagina` and `accantonato` (a set-aside copy of it).
bool PostoSuUnaPagina(const QString& origine, int pagina, int accantonato) {
  StatoAlbum& a = album();
  for (int r = 1; r <= a.NumeroPagine && r < int(a.Pagine.size()); ++r) {
    if (r == pagina || (accantonato > 0 && r == accantonato)) continue;
    for (const DatiFoto& d : a.Pagine[size_t(r)].Foto)
      if (d.NomeFotoOrigine.trimmed().compare(origine, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString NomeMiniatura(const imaging::ThumbStripModel& striscia, int i) {
  QString p = striscia.ThumbFileName(i);
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QStringLiteral("\\") + p.section(QLatin1Char('/'), -1);
}

}  // namespace

QString CartellaStoria(const FinestraPagina& finestra) { return NelLavoro(finestra.NomeStoria); }

QString FileLivelliPasso(const FinestraPagina& finestra, int passo) {
  return NelLavoro(finestra.NomeStoria + QStringLiteral("/pagina ") + QString::number(passo) +
                   QStringLiteral(".lyr"));
}

QString FileOggettiPasso(const FinestraPagina& finestra, int passo) {
  return NelLavoro(finestra.NomeStoria + QStringLiteral("/pagina ") + QString::number(passo) +
                   QStringLiteral(".iev"));
}

QString CartellaPasso(const FinestraPagina& finestra, int passo) {
  return NelLavoro(finestra.NomeStoria + QStringLiteral("/passo_") + QString::number(passo));
}

void CreaCartellaSoria(FinestraPagina& finestra) {
  ui::ListBox* List2 = finestra.List2;
  const fs::FileSystem& fsys = Fs();
  // Without a working folder there is nowhere to keep a history.
  if (!fondazione().PercorsoLavoro.isEmpty()) {
    const QString storia = CartellaStoria(finestra);
    // The old history leaves its place in one rename and is deleted afterwards, out of the way
    // of the new one: clearing it is part of showing every page, and deleting its many small
    // files and folders took longer than building the page.
    if (fsys.FolderExists(storia) && !fs::CancellaDopo(storia, CestinoStorie()))
      fsys.DeleteFolder(storia, true);
    fsys.CreateFolder(storia);
    fsys.CreateFolder(fs::UnisciPercorso(storia, u"ANTEPRIME"));
  }
  NumeroPasso(finestra) = 0;
  VoceMostrata(finestra) = -1;
  if (List2) List2->Clear();
}

std::vector<FotoDelLivello> FotoDeiLivelli(const imaging::ImageCanvas& canvas) {
  std::vector<FotoDelLivello> foto;
  for (int i = 1; i < canvas.LayersCount(); ++i) {
    const QStringList parti = PartiStringaDatiLivello(canvas.LayersGetName(i));
    FotoDelLivello f;
    if (!parti.isEmpty() && !parti[0].isEmpty()) {
      f.origine = parti[0];
      if (parti.size() > 1) f.anteprima = parti[1];
      if (parti.size() > CampoParamRitaglio) f.elaborata = FotoElaborata(parti[CampoParamRitaglio]);
    }
    foto.push_back(f);
  }
  return foto;
}

void SalvaPassiStoria(FinestraPagina& finestra, const QString& azione) {
  if (!finestra.ImageEnX1) return;
  imaging::ImageCanvas& canvas = *finestra.ImageEnX1;
  ui::ListBox* List2 = finestra.List2;
  StatoCanvas& s = statoCanvas();
  if (statoCanvas().StoriaAttiva == Falso) return;
  if (fondazione().PercorsoLavoro.isEmpty()) return;
  LasciaScorrereEventi();
  s.SalvataggioPasso = Vero;

  int passo = 0;
  if (List2) {
    passo = List2->ListCount() == 0 ? 1 : List2->ListIndex() + 2;
    for (int i = List2->ListCount() - 1; i >= passo - 1; --i) List2->RemoveItem(i);
    if (passo > PassiMassimiStoria) {
      List2->RemoveItem(0);
      TogliPassoPiuVecchio(finestra, passo - 1);
      passo = PassiMassimiStoria;
    }
  } else {
    passo = NumeroPasso(finestra) + 1;
    if (passo > PassiMassimiStoria) {
      TogliPassoPiuVecchio(finestra, passo - 1);
      passo = PassiMassimiStoria;
    }
  }

  // A number used again by a dropped branch starts clean: nothing of that branch comes back.
  RimuoviPasso(finestra, passo);
  const fs::FileSystem& fsys = Fs();
  if (!fsys.FolderExists(CartellaStoria(finestra))) fsys.CreateFolder(CartellaStoria(finestra));
  bool completo = canvas.LayersSaveToFile(FileLivelliPasso(finestra, passo), 1);
  completo = canvas.SaveToFileIEV(FileOggettiPasso(finestra, passo)) && completo;
  Punto("livelli scritti");

  const QString cartella = CartellaPasso(finestra, passo);
  fsys.CreateFolder(cartella);
  const QString anteprime = fs::UnisciPercorso(cartella, u"ANTEPRIME");
  const QString copie = fs::UnisciPercorso(cartella, u"CopiaFoto");
  fsys.CreateFolder(anteprime);
  fsys.CreateFolder(fs::UnisciPercorso(cartella, u"ORIGINALI"));
  fsys.CreateFolder(copie);
  completo = completo && fsys.FolderExists(anteprime) && fsys.FolderExists(copie);
  const QString prima = passo > 1 ? CartellaPasso(finestra, passo - 1) : QString();
  const auto nelPrecedente = [&](const char* sotto, const QString& nome) {
    return prima.isEmpty() ? QString()
                           : fs::UnisciPercorso(prima, QString::fromLatin1(sotto) + u'/' + nome);
  };
  for (const FotoDelLivello& f : FotoDeiLivelli(canvas)) {
    if (!completo) break;
    const QString anteprima = NomeFile(f.anteprima);
    if (!anteprima.isEmpty() && fsys.FileExists(NelLavoro(anteprima)))
      completo = CopiaNelPasso(NelLavoro(anteprima), fs::UnisciPercorso(anteprime, anteprima),
                               nelPrecedente("ANTEPRIME", anteprima));
    const QString origine = NomeFile(f.origine);
    if (completo && !origine.isEmpty() && fsys.FileExists(CopiaElaborata(origine)))
      completo = CopiaNelPasso(CopiaElaborata(origine), fs::UnisciPercorso(copie, origine),
                               nelPrecedente("CopiaFoto", origine));
  }
  Punto("file copiati");

  // A step that lacks a file it should hold is never offered: its restore would give back a
  // page without that photo or preview.
  if (completo) {
    NumeroPasso(finestra) = static_cast<std::int16_t>(passo);
    if (List2) {
      List2->AddItem(azione);
      List2->SetListIndex(List2->ListCount() - 1);
      VoceMostrata(finestra) = List2->ListCount() - 1;
    }
  } else {
    RimuoviPasso(finestra, passo);
    // The entries after the selected one are gone all the same: the page is nearest the last.
    if (List2) VoceMostrata(finestra) = List2->ListCount() - 1;
  }
  s.SalvataggioPasso = Falso;
}

namespace {

// The file of step `passo` a restore cannot take, and why; nothing for a whole step. `letto`
// receives the step's layers and objects.
std::pair<QString, QString> DifettoDelPasso(const FinestraPagina& finestra, int passo,
                                            imaging::ImageCanvas& letto) {
  for (const QString& file :
       {FileLivelliPasso(finestra, passo), FileOggettiPasso(finestra, passo)}) {
    QString d = DifettoFile(file);
    if (d.isEmpty()) {
      const bool buono = file == FileLivelliPasso(finestra, passo) ? letto.LayersLoadFromFile(file)
                                                                   : letto.LoadFromFileIEV(file);
      if (!buono) d = QStringLiteral("non si legge");
    }
    if (!d.isEmpty()) return {file, d};
  }
  const QString cartella = CartellaPasso(finestra, passo);
  for (const FotoDelLivello& f : FotoDeiLivelli(letto)) {
    if (const QString n = NomeFile(f.anteprima); !n.isEmpty()) {
      const QString file = fs::UnisciPercorso(cartella, QStringLiteral("ANTEPRIME/") + n);
      std::error_code ec;
      // A preview the step lacks is looked for where it was set aside, or made again by the
      // album check; one it holds must be whole.
      if (sf::exists(sf::symlink_status(Nativo(file), ec)))
        if (const QString d = DifettoFileImmagine(file); !d.isEmpty()) return {file, d};
    }
    if (const QString n = NomeFile(f.origine); !n.isEmpty()) {
      const QString file = fs::UnisciPercorso(cartella, QStringLiteral("CopiaFoto/") + n);
      std::error_code ec;
      if (f.elaborata || sf::exists(sf::symlink_status(Nativo(file), ec)))
        if (const QString d = DifettoFileImmagine(file); !d.isEmpty()) return {file, d};
    }
  }
  return {};
}

}  // namespace

void ImpostaPuntoStoriaPerProva(std::function<void(const QString& punto)> punto) {
  PuntoPerProva() = std::move(punto);
}

EsitoRipristino RipristinaPasso(FinestraPagina& finestra, imaging::ThumbStripModel* striscia,
                                int passo, int pagina) {
  EsitoRipristino esito;
  if (!finestra.ImageEnX1) return esito;
  imaging::ImageCanvas& canvas = *finestra.ImageEnX1;
  const fs::FileSystem& fsys = Fs();

  // Every file of the step is looked at before anything of the page changes.
  imaging::ImageCanvas letto;
  if (const auto [file, difetto] = DifettoDelPasso(finestra, passo, letto); !file.isEmpty()) {
    esito.file = file;
    esito.difetto = difetto;
    return esito;
  }
  Punto("passo controllato");
  const std::vector<FotoDelLivello> prima = FotoDeiLivelli(canvas);
  const std::vector<FotoDelLivello> dopo = FotoDeiLivelli(letto);

  // The processed copies: the step's where it holds one that differs; none for a photo the
  // step shows unprocessed or that leaves the page, unless another page shows that copy.
  std::map<QString, QString> cambi;
  const QString delPasso = fs::UnisciPercorso(CartellaPasso(finestra, passo), u"CopiaFoto");
  QSet<QString> nelPasso;
  for (const FotoDelLivello& f : dopo) {
    const QString n = NomeFile(f.origine);
    if (n.isEmpty()) continue;
    nelPasso.insert(n);
    const QString sua = fs::UnisciPercorso(delPasso, n);
    if (fsys.FileExists(sua)) {
      if (!StessoFile(sua, CopiaElaborata(n))) cambi[n] = sua;
    } else if (fsys.FileExists(CopiaElaborata(n)) && !ElaborataAltrove(f.origine, pagina)) {
      cambi[n] = QString();
    }
  }
  for (const FotoDelLivello& f : prima) {
    const QString n = NomeFile(f.origine);
    if (n.isEmpty() || nelPasso.contains(n)) continue;
    if (fsys.FileExists(CopiaElaborata(n)) && !ElaborataAltrove(f.origine, pagina))
      cambi[n] = QString();
  }
  LasciaScorrereEventi();
  const Scambio scambio = PreparaEScambiaCopie(cambi);
  if (!scambio.riuscito) {
    esito.copieScambiate = false;
    esito.file = scambio.bloccata;
    return esito;
  }

  // The page: its texts kept aside, so that a refusal of the layers puts them back.
  const QString testiPrima = fs::UnisciPercorso(CartellaStoria(finestra), u"pagina prima.iev");
  const bool testiTenuti = canvas.SaveToFileIEV(testiPrima);
  const auto annullaCopie = [&] {
    const QString copie = NelLavoro(QStringLiteral("CopiaFoto"));
    if (!scambio.vecchia.isEmpty() && ScambiaCartelle(copie, scambio.vecchia))
      fsys.DeleteFolder(scambio.vecchia, true);
    else if (scambio.creata)
      fsys.DeleteFolder(copie, true);
  };
  if (!canvas.LoadFromFileIEV(FileOggettiPasso(finestra, passo))) {
    annullaCopie();
    esito.file = FileOggettiPasso(finestra, passo);
    esito.difetto = QStringLiteral("non si legge");
    return esito;
  }
  if (!canvas.LayersLoadFromFile(FileLivelliPasso(finestra, passo))) {
    if (testiTenuti) canvas.LoadFromFileIEV(testiPrima);
    annullaCopie();
    esito.file = FileLivelliPasso(finestra, passo);
    esito.difetto = QStringLiteral("non si legge");
    return esito;
  }
  esito.caricato = true;
  if (fsys.FileExists(testiPrima)) fsys.DeleteFile(testiPrima, true);
  if (!scambio.vecchia.isEmpty()) fsys.DeleteFolder(scambio.vecchia, true);
  LasciaScorrereEventi();

  QSet<QString> origineDopo, anteprimeDopo;
  for (const FotoDelLivello& f : dopo) {
    if (f.origine.isEmpty()) continue;
    origineDopo.insert(f.origine);
    if (!f.anteprima.isEmpty()) anteprimeDopo.insert(f.anteprima);
  }

  // The photo strip: what the step places leaves it, what left the page comes back to it.
  if (striscia) {
    for (int i = striscia->ThumbCount() - 1; i >= 0; --i)
      if (origineDopo.contains(NomeMiniatura(*striscia, i))) striscia->ThumbRemove(i);
    for (const FotoDelLivello& f : prima) {
      if (f.origine.isEmpty() || origineDopo.contains(f.origine)) continue;
      if (PostoSuUnaPagina(f.origine, pagina, finestra.RecordAccantonato)) continue;
      bool presente = false;
      for (int i = 0; i < striscia->ThumbCount() && !presente; ++i)
        presente = NomeMiniatura(*striscia, i) == f.origine;
      const QString nome = NomeFile(f.origine);
      if (presente || nome.isEmpty()) continue;
      const int n = striscia->ThumbCount();
      striscia->ThumbInsertFile(n, fs::UnisciPercorso(fondazione().PercorsoLavoro,
                                                      QStringLiteral("FotoOrigine/") + nome));
      striscia->ThumbSetText(n, 2, nome);
    }
  }

  // The previews: those the page named and the step does not are set aside, those the step
  // names come from the step (or back from where they were set aside).
  const QString daParte = fs::UnisciPercorso(CartellaStoria(finestra), u"ANTEPRIME");
  if (!fsys.FolderExists(daParte)) fsys.CreateFolder(daParte);
  for (const FotoDelLivello& f : prima) {
    const QString n = NomeFile(f.anteprima);
    if (n.isEmpty() || anteprimeDopo.contains(f.anteprima)) continue;
    if (fsys.FileExists(NelLavoro(n))) Sposta(NelLavoro(n), fs::UnisciPercorso(daParte, n));
    LasciaScorrereEventi();
  }
  const QString anteprimePasso = fs::UnisciPercorso(CartellaPasso(finestra, passo), u"ANTEPRIME");
  for (const QString& a : anteprimeDopo) {
    const QString n = NomeFile(a);
    if (n.isEmpty()) continue;
    const QString copia = fs::UnisciPercorso(anteprimePasso, n);
    if (fsys.FileExists(copia)) {
      if (!StessoFile(copia, NelLavoro(n))) Copia(copia, NelLavoro(n));
    } else if (!fsys.FileExists(NelLavoro(n)) && fsys.FileExists(fs::UnisciPercorso(daParte, n)))
      Sposta(fs::UnisciPercorso(daParte, n), NelLavoro(n));
    LasciaScorrereEventi();
  }
  return esito;
}

MessaggioRipristino MessaggioRipristinoNonRiuscito(const FinestraPagina& finestra,
                                                   const EsitoRipristino& esito, int passo,
                                                   const QString& azione) {
  if (esito.caricato && esito.copieScambiate) return {};
  const QString passoDetto = QStringLiteral("passo ") + QString::number(passo) +
                             QStringLiteral(" della Storia (''") + azione + QStringLiteral("'')");
  // The file as the user finds it: inside "Storia", or inside the working folder.
  QString file = QDir(CartellaStoria(finestra)).relativeFilePath(esito.file);
  if (file.startsWith(QStringLiteral("..")))
    file = QDir(fondazione().PercorsoLavoro).relativeFilePath(esito.file);
  if (!esito.copieScambiate)
    return {QStringLiteral("ATTENZIONE:\rnon è stato possibile riportare le foto elaborate al ") +
                passoDetto + u'.',
            QStringLiteral("La pagina e le foto elaborate sono rimaste come erano.\r(file: ") +
                file + u')'};
  return {QStringLiteral("ATTENZIONE: il ") + passoDetto +
              QStringLiteral(" NON è stato ripristinato:\ril file ''") + file +
              QStringLiteral("'' ") + esito.difetto + u'.',
          QStringLiteral("La pagina è rimasta com'era.")};
}

}  // namespace q4
