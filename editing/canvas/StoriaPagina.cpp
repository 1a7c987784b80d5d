#include "editing/canvas/StoriaPagina.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/RoutineFoto.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/RegistroPasso.h"
#include "editing/canvas/StatoCanvas.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/fs/CancellaDopo.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

using storia::FileDelPasso;
using storia::IdentitaFile;
using storia::Impronta;
using storia::ImprontaFile;
using storia::ImprontaLivelli;
using storia::LeggiRegistro;
using storia::RegistroPasso;
using storia::ScriviRegistro;
using storia::TieneIlPasso;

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
// The steps dropped from the front of the window's history since it was cleared, counted round
// PassiMassimiStoria. The file numbers 1 to PassiMassimiStoria form a ring: step k's files take
// the number k places on from that many, so that dropping the oldest step renames nothing (a
// full history renamed every one of its steps at each new one) and the newest takes the number
// the oldest left.
int& PassiTolti(const FinestraPagina& finestra) {
  return statoCanvas().PassiToltiStoria[CartellaStoria(finestra)];
}
QString NumeroFile(const FinestraPagina& finestra, int passo) {
  if (passo < 1 || passo > PassiMassimiStoria) return QString::number(passo);
  return QString::number((passo - 1 + PassiTolti(finestra)) % PassiMassimiStoria + 1);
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

QString FileRegistro(const QString& cartellaPasso) {
  return fs::UnisciPercorso(cartellaPasso, u"registro.txt");
}

// The record of a step that is going goes first: a stop halfway then leaves files no record
// tells of, never a record that tells of files gone. False when the record stays: the files it
// tells of must then stay with it.
fs::Esito TogliRegistroEsito(const QString& cartellaPasso) {
  const QString registro = FileRegistro(cartellaPasso);
  return Fs().FileExists(registro) ? Fs().DeleteFile(registro, true) : fs::Esito::Ok();
}
bool TogliRegistro(const QString& cartellaPasso) {
  return TogliRegistroEsito(cartellaPasso).riuscito();
}

// Every file and the folder of step k; nothing when its record will not go.
bool RimuoviPasso(const FinestraPagina& finestra, int passo) {
  const fs::FileSystem& fsys = Fs();
  if (!TogliRegistro(CartellaPasso(finestra, passo))) return false;
  if (fsys.FileExists(FileLivelliPasso(finestra, passo)))
    fsys.DeleteFile(FileLivelliPasso(finestra, passo), true);
  if (fsys.FileExists(FileOggettiPasso(finestra, passo)))
    fsys.DeleteFile(FileOggettiPasso(finestra, passo), true);
  if (fsys.FolderExists(CartellaPasso(finestra, passo)))
    fsys.DeleteFolder(CartellaPasso(finestra, passo), true);
  return true;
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
  return Fs().ReplaceFile(da, a, true).riuscito();
}

// Drops step 1 with its files: no file is renamed, the ring of file numbers turns by one, so that
// each other step keeps its files under their number while it becomes the step one place earlier,
// and the number step 1 left is the next step's. Its files go into its folder and the folder out
// of the history, to be deleted on a worker: deleting a large file waits for the disk while its
// bytes are being written out. False, and nothing changed, when its record will not go.
bool TogliPassoPiuVecchio(const FinestraPagina& finestra) {
  const QString cartella = CartellaPasso(finestra, 1);
  const fs::FileSystem& fsys = Fs();
  if (!TogliRegistro(cartella)) return false;
  if (fsys.FolderExists(cartella)) {
    for (const QString& file : {FileLivelliPasso(finestra, 1), FileOggettiPasso(finestra, 1)})
      if (fsys.FileExists(file))
        Sposta(file, fs::UnisciPercorso(cartella, QFileInfo(file).fileName()));
    fs::CancellaDopo(cartella, CestinoStorie());
  }
  RimuoviPasso(finestra, 1);  // what could not be sent away
  PassiTolti(finestra) = (PassiTolti(finestra) + 1) % PassiMassimiStoria;
  return true;
}

// A file copied whole: false when the copy could not be made or came out of another size.
bool CopiaIntera(const QString& da, const QString& a) {
  if (Fs().CopyFile(da, a, true).fallito()) return false;
  std::error_code ec;
  const auto copiata = sf::file_size(Nativo(a), ec);
  if (ec) return false;
  const auto sorgente = sf::file_size(Nativo(da), ec);
  return !ec && copiata == sorgente;
}

// A working file into a step folder at `passo`, with what the step records of it; nothing when
// the step could not get the file whole. When the working file is still the very file the step
// before took (`delPrecedente`, its entry in that step's record, for its file `precedente`), the
// two steps share that step's file through a hard link instead of a second copy. The history
// never links a working file, only its own files to one another, and writes its own files only
// by deleting and writing anew: a file shared by steps never changes under one of them,
// whatever rewrites the working files, and deleting one step's name for it leaves the others'.
std::optional<FileDelPasso> CopiaNelPasso(const QString& lavoro, const QString& passo,
                                          const QString& precedente,
                                          const FileDelPasso* delPrecedente) {
  FileDelPasso r;
  r.preso = IdentitaFile(lavoro);
  if (r.preso.isEmpty()) return std::nullopt;
  if (delPrecedente && delPrecedente->preso == r.preso) {
    std::error_code ec;
    sf::create_hard_link(Nativo(precedente), Nativo(passo), ec);
    if (!ec) {
      const auto misura = sf::file_size(Nativo(passo), ec);
      if (!ec && quint64(delPrecedente->impronta.misura) == misura) {
        r.impronta = delPrecedente->impronta;
        return r;
      }
      sf::remove(Nativo(passo), ec);
    }
  }
  // Where the file system refuses a link (another volume, too many links), a copy.
  if (!CopiaIntera(lavoro, passo)) return std::nullopt;
  r.impronta = ImprontaFile(passo);
  if (!r.impronta.valida()) return std::nullopt;
  return r;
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
    if (!CopiaIntera(sorgente, fs::UnisciPercorso(nuova, nome)))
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
  return NelLavoro(finestra.NomeStoria + QStringLiteral("/pagina ") + NumeroFile(finestra, passo) +
                   QStringLiteral(".lyr"));
}

QString FileOggettiPasso(const FinestraPagina& finestra, int passo) {
  return NelLavoro(finestra.NomeStoria + QStringLiteral("/pagina ") + NumeroFile(finestra, passo) +
                   QStringLiteral(".iev"));
}

QString CartellaPasso(const FinestraPagina& finestra, int passo) {
  return NelLavoro(finestra.NomeStoria + QStringLiteral("/passo_") + NumeroFile(finestra, passo));
}

fs::Esito CancellaStoriaSulPosto(const QString& storia) {
  const fs::FileSystem& fsys = Fs();
  QSet<QString> tenuti;
  fs::Esito rimasto;
  for (const QString& passo : fsys.SubFolders(storia, u"passo_*").valore) {
    const fs::Esito e = TogliRegistroEsito(fs::UnisciPercorso(storia, passo));
    if (e.riuscito()) continue;
    if (rimasto.riuscito()) rimasto = e;
    const QString numero = passo.mid(6);
    tenuti << passo << QStringLiteral("pagina ") + numero + QStringLiteral(".lyr")
           << QStringLiteral("pagina ") + numero + QStringLiteral(".iev");
  }
  if (tenuti.isEmpty()) return fsys.DeleteFolder(storia, true);
  std::vector<sf::path> via;
  std::error_code ec;
  for (sf::directory_iterator it(Nativo(storia), ec), fine; !ec && it != fine; it.increment(ec))
    if (!tenuti.contains(QFile::decodeName(QByteArray::fromStdString(it->path().filename()))))
      via.push_back(it->path());
  for (const sf::path& p : via) sf::remove_all(p, ec);
  return rimasto;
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
      CancellaStoriaSulPosto(storia);
    fsys.CreateFolder(storia);
    fsys.CreateFolder(fs::UnisciPercorso(storia, u"ANTEPRIME"));
  }
  NumeroPasso(finestra) = 0;
  VoceMostrata(finestra) = -1;
  statoCanvas().PassiToltiStoria.erase(CartellaStoria(finestra));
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

  // A step whose number cannot be made free is not offered: the record of the step that held the
  // number would not go, and it keeps the files it tells of.
  const auto nonOfferto = [&] {
    if (List2) VoceMostrata(finestra) = List2->ListCount() - 1;
    s.SalvataggioPasso = Falso;
  };
  int passo = 0;
  if (List2) {
    passo = List2->ListCount() == 0 ? 1 : List2->ListIndex() + 2;
    for (int i = List2->ListCount() - 1; i >= passo - 1; --i) List2->RemoveItem(i);
    if (passo > PassiMassimiStoria) {
      if (!TogliPassoPiuVecchio(finestra)) return nonOfferto();
      List2->RemoveItem(0);
      passo = PassiMassimiStoria;
    }
  } else {
    passo = NumeroPasso(finestra) + 1;
    if (passo > PassiMassimiStoria) {
      if (!TogliPassoPiuVecchio(finestra)) return nonOfferto();
      passo = PassiMassimiStoria;
    }
  }

  // A number used again by a dropped branch starts clean: nothing of that branch comes back.
  if (!RimuoviPasso(finestra, passo)) return nonOfferto();
  const fs::FileSystem& fsys = Fs();
  if (!fsys.FolderExists(CartellaStoria(finestra))) fsys.CreateFolder(CartellaStoria(finestra));
  bool completo = canvas.LayersSaveToFile(FileLivelliPasso(finestra, passo), 1);
  completo = canvas.SaveToFileIEV(FileOggettiPasso(finestra, passo)) && completo;
  RegistroPasso registro;
  registro.foto = FotoDeiLivelli(canvas);
  if (completo) {
    registro.livelli = ImprontaLivelli(FileLivelliPasso(finestra, passo));
    registro.oggetti = ImprontaFile(FileOggettiPasso(finestra, passo));
    completo = registro.livelli.valida() && registro.oggetti.valida();
  }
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
  const std::optional<RegistroPasso> registroPrima =
      prima.isEmpty() ? std::nullopt : LeggiRegistro(FileRegistro(prima));
  // A working file into the step, at `dove` inside its folder ("ANTEPRIME/name"); one that is not
  // there is recorded as missing.
  const auto prendi = [&](const QString& lavoro, const QString& dove) {
    if (registro.file.count(dove) || registro.mancanti.contains(dove)) return true;  // shown twice
    if (!fsys.FileExists(lavoro)) {
      registro.mancanti.insert(dove);
      return true;
    }
    const FileDelPasso* suo = nullptr;
    if (registroPrima)
      if (const auto it = registroPrima->file.find(dove); it != registroPrima->file.end())
        suo = &it->second;
    const std::optional<FileDelPasso> preso =
        CopiaNelPasso(lavoro, fs::UnisciPercorso(cartella, dove),
                      prima.isEmpty() ? QString() : fs::UnisciPercorso(prima, dove), suo);
    if (preso) registro.file[dove] = *preso;
    return preso.has_value();
  };
  for (const FotoDelLivello& f : registro.foto) {
    if (!completo) break;
    const QString anteprima = NomeFile(f.anteprima);
    if (!anteprima.isEmpty())
      completo = prendi(NelLavoro(anteprima), QStringLiteral("ANTEPRIME/") + anteprima);
    const QString origine = NomeFile(f.origine);
    if (completo && !origine.isEmpty())
      completo = prendi(CopiaElaborata(origine), QStringLiteral("CopiaFoto/") + origine);
  }
  completo = completo && ScriviRegistro(FileRegistro(cartella), registro);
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

// A step as a restore finds it: the file that keeps it from being restored and why (nothing for
// a whole step), the photos its layers name, and its record, which vouches for its files.
struct PassoControllato {
  QString file, difetto;
  std::vector<FotoDelLivello> foto;
  RegistroPasso registro;
};

// What is wrong with a file of a step, given what the step recorded of it and `intero`, the
// reading of the whole file as what it stands for. A file that holds the bytes recorded is whole
// without being read as such; one that differs is read to tell a damaged file from one that was
// changed.
QString DifettoNelPasso(const QString& file, const Impronta& registrata,
                        const std::function<bool()>& intero) {
  if (QString d = DifettoFile(file); !d.isEmpty()) return d;
  if (ImprontaFile(file) == registrata) return {};
  if (!intero()) return QStringLiteral("non si legge");
  return QStringLiteral("è stato cambiato");
}

// The record tells of the very layers file it vouches for: the photos it lists are those the
// layers name, in their order, it tells of every preview and processed copy of them, held or
// missing, and of nothing else, and of none both ways. A record edited since (a photo line or a
// file line dropped or renamed and its closing CRC made again) is not the step's: without its line
// a preview the step lacks would pass for one it never took, and the page before's would stay.
bool RegistroDeiLivelli(const RegistroPasso& registro, const std::vector<FotoDelLivello>& foto) {
  if (registro.foto.size() != foto.size()) return false;
  QSet<QString> nomi;
  for (size_t i = 0; i < foto.size(); ++i) {
    const FotoDelLivello &a = registro.foto[i], &b = foto[i];
    if (a.origine != b.origine || a.anteprima != b.anteprima || a.elaborata != b.elaborata)
      return false;
    if (const QString n = NomeFile(b.anteprima); !n.isEmpty())
      nomi.insert(QStringLiteral("ANTEPRIME/") + n);
    if (const QString n = NomeFile(b.origine); !n.isEmpty())
      nomi.insert(QStringLiteral("CopiaFoto/") + n);
  }
  for (const auto& voce : registro.file)
    if (!nomi.contains(voce.first) || registro.mancanti.contains(voce.first)) return false;
  for (const QString& dove : registro.mancanti)
    if (!nomi.contains(dove)) return false;
  for (const QString& dove : nomi)
    if (!registro.file.count(dove) && !registro.mancanti.contains(dove)) return false;
  return true;
}

// Every file of step `passo` a restore would take, checked against the step's record. Every step
// is recorded with its record, written last, so a step without one whole, or with one that does
// not tell of its layers file, was left half made or was damaged since: nothing of it vouches for
// the pictures under its names. The step's layers end in `letto` (its file limits those of the
// canvas they are for), and the photos come from them: the layers file is what the restore puts
// on the canvas.
PassoControllato ControllaPasso(const FinestraPagina& finestra, int passo,
                                imaging::ImageCanvas& letto) {
  PassoControllato r;
  const QString cartella = CartellaPasso(finestra, passo);
  const QString registro = FileRegistro(cartella);
  const std::optional<RegistroPasso> registrato = LeggiRegistro(registro);
  if (!registrato) {
    r.file = registro;
    r.difetto = DifettoFile(registro);
    if (r.difetto.isEmpty()) r.difetto = QStringLiteral("non si legge");
    return r;
  }
  r.registro = *registrato;
  const QString livelli = FileLivelliPasso(finestra, passo);
  const QString oggetti = FileOggettiPasso(finestra, passo);
  bool caricati = false;
  r.difetto = DifettoNelPasso(livelli, r.registro.livelli,
                              [&] { return caricati = letto.LayersLoadFromFile(livelli); });
  if (r.difetto.isEmpty() && !caricati && !letto.LayersLoadFromFile(livelli))
    r.difetto = QStringLiteral("non si legge");
  if (!r.difetto.isEmpty()) {
    r.file = livelli;
    return r;
  }
  r.foto = FotoDeiLivelli(letto);
  if (!RegistroDeiLivelli(r.registro, r.foto)) {
    r.file = registro;
    r.difetto = QStringLiteral("non corrisponde ai livelli del passo");
    return r;
  }
  r.difetto =
      DifettoNelPasso(oggetti, r.registro.oggetti, [&] { return letto.LoadFromFileIEV(oggetti); });
  if (!r.difetto.isEmpty()) {
    r.file = oggetti;
    return r;
  }
  // A preview or copy the step holds, at `dove` inside its folder ("ANTEPRIME/name"): the one
  // its record tells of, whole.
  const auto immagine = [&](const QString& dove) {
    const QString file = fs::UnisciPercorso(cartella, dove);
    const auto it = r.registro.file.find(dove);
    if (it != r.registro.file.end()) {
      r.difetto = DifettoNelPasso(file, it->second.impronta,
                                  [&] { return DifettoFileImmagine(file).isEmpty(); });
    } else {
      r.difetto = DifettoFile(file);
      if (r.difetto.isEmpty()) r.difetto = QStringLiteral("non è nel registro del passo");
    }
    if (!r.difetto.isEmpty()) r.file = file;
    return r.difetto.isEmpty();
  };
  const auto presente = [&](const QString& dove) {
    std::error_code ec;
    return r.registro.file.count(dove) > 0 ||
           sf::exists(sf::symlink_status(Nativo(fs::UnisciPercorso(cartella, dove)), ec));
  };
  for (const FotoDelLivello& f : r.foto) {
    // A preview the step did not take is looked for where it was set aside, or made again by
    // the album check; one it holds must be whole.
    if (const QString n = NomeFile(f.anteprima); !n.isEmpty()) {
      const QString dove = QStringLiteral("ANTEPRIME/") + n;
      if (presente(dove) && !immagine(dove)) return r;
    }
    if (const QString n = NomeFile(f.origine); !n.isEmpty()) {
      const QString dove = QStringLiteral("CopiaFoto/") + n;
      if ((f.elaborata || presente(dove)) && !immagine(dove)) return r;
    }
  }
  return r;
}

// What the step recorded of its file at `dove` ("ANTEPRIME/name"), null for nothing.
const Impronta* RegistrataNelPasso(const PassoControllato& passo, const QString& dove) {
  const auto it = passo.registro.file.find(dove);
  return it == passo.registro.file.end() ? nullptr : &it->second.impronta;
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

  // Every file of the step is looked at before anything of the page changes; its layers, read
  // there, are the ones put on the canvas.
  imaging::ImageCanvas letto;
  letto.SetFileLimits(canvas.GetFileLimits());
  PassoControllato controllato = ControllaPasso(finestra, passo, letto);
  if (!controllato.file.isEmpty()) {
    esito.file = controllato.file;
    esito.difetto = controllato.difetto;
    return esito;
  }
  Punto("passo controllato");
  const std::vector<FotoDelLivello> prima = FotoDeiLivelli(canvas);
  const std::vector<FotoDelLivello>& dopo = controllato.foto;

  // The processed copies: the step's where it holds one that differs; none for a photo the
  // step shows unprocessed or that leaves the page, unless another page shows that copy. The
  // photos are those the step's layers name, so a copy the restored page shows always stays.
  std::map<QString, QString> cambi;
  const QString delPasso = fs::UnisciPercorso(CartellaPasso(finestra, passo), u"CopiaFoto");
  QSet<QString> nelPasso;
  for (const FotoDelLivello& f : dopo) {
    const QString n = NomeFile(f.origine);
    if (n.isEmpty()) continue;
    nelPasso.insert(n);
    const QString sua = fs::UnisciPercorso(delPasso, n);
    if (fsys.FileExists(sua)) {
      if (!TieneIlPasso(sua, CopiaElaborata(n),
                        RegistrataNelPasso(controllato, QStringLiteral("CopiaFoto/") + n)))
        cambi[n] = sua;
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

  // The page: the texts, which a file changed since the check can still refuse (the copies then
  // go back), then the layers already read.
  if (!canvas.LoadFromFileIEV(FileOggettiPasso(finestra, passo))) {
    const QString copie = NelLavoro(QStringLiteral("CopiaFoto"));
    if (!scambio.vecchia.isEmpty() && ScambiaCartelle(copie, scambio.vecchia))
      fsys.DeleteFolder(scambio.vecchia, true);
    else if (scambio.creata)
      fsys.DeleteFolder(copie, true);
    esito.file = FileOggettiPasso(finestra, passo);
    esito.difetto = QStringLiteral("non si legge");
    return esito;
  }
  canvas.LayersCopyFrom(letto);
  esito.caricato = true;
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
      if (!TieneIlPasso(copia, NelLavoro(n),
                        RegistrataNelPasso(controllato, QStringLiteral("ANTEPRIME/") + n)))
        Copia(copia, NelLavoro(n));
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
