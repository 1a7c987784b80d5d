#include "project/SalvaLibro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "album/FilePagina.h"
#include "album/RoutineFoto.h"
#include "album/SfondiPersonali.h"
#include "backgrounds/ArchivioSfondi.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/FileAtomico.h"
#include "platform/fs/Percorsi.h"
#include "project/ControlloGenerale.h"
#include "project/EsportaImporta.h"
#include "project/FileDatiAlbum.h"
#include "project/NomeAlbum.h"
#include "project/StatoProgetto.h"
#include "project/Versione.h"

namespace q4 {

namespace {

namespace stdfs = std::filesystem;

stdfs::path Nativo(const QString& p) { return stdfs::path(QFile::encodeName(p).toStdString()); }
QString DaNativo(const stdfs::path& p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

bool FinisceCon(const QString& nome, std::initializer_list<const char16_t*> estensioni) {
  const QString coda = nome.right(4).toLower();
  for (const char16_t* e : estensioni)
    if (coda == QStringView(e)) return true;
  return false;
}

// A folder column of the table followed by a file name, whatever separator ends the folder.
QString NellaCartella(const QString& cartella, const QString& nome) {
  QString c = cartella;
  while (c.endsWith(u'/') || c.endsWith(u'\\')) c.chop(1);
  return fs::UnisciPercorso(c, nome);
}

// `percorso` relative to the working folder, when it lies inside it.
std::optional<QString> RelativoAlLavoro(const QString& percorso) {
  const QString lavoro = fondazione().PercorsoLavoro;
  if (percorso.isEmpty() || lavoro.isEmpty()) return std::nullopt;
  const QString rel = QDir(lavoro).relativeFilePath(percorso);
  if (rel.isEmpty() || rel == u"." || rel.startsWith(QStringLiteral("..")) ||
      QDir::isAbsolutePath(rel))
    return std::nullopt;
  return rel;
}

// True when every file of the tree `da` stands in `a` with the same size. Linked folders are
// not entered (the copy keeps them as links).
// Every file of the tree `da` but those `lascia` names has its copy of the same size in `a`.
fs::Esito StessoAlbero(const QString& da, const QString& a,
                       const std::function<bool(const QString&)>& lascia) {
  std::error_code ec;
  const stdfs::path radice = Nativo(da);
  stdfs::recursive_directory_iterator it(radice, ec);
  if (ec) return fs::Esito::Errore(fs::PercorsoNonTrovato, da);
  for (const stdfs::recursive_directory_iterator fine; it != fine; it.increment(ec)) {
    if (ec) return fs::Esito::Errore(fs::ErroreAccessoPercorso, da);
    const stdfs::file_status st = it->symlink_status(ec);
    if (stdfs::is_symlink(st)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!stdfs::is_regular_file(st) || (lascia && lascia(DaNativo(it->path())))) continue;
    const stdfs::path meta = Nativo(a) / it->path().lexically_relative(radice);
    const auto misura = stdfs::file_size(it->path(), ec);
    if (ec) return fs::Esito::Errore(fs::ErroreAccessoPercorso, DaNativo(it->path()));
    const auto copiata = stdfs::file_size(meta, ec);
    if (ec || copiata != misura)
      return fs::Esito::Errore(fs::ErroreAccessoPercorso, DaNativo(meta));
  }
  return {};
}

fs::Esito StessoFile(const QString& da, const QString& a) {
  const QFileInfo sorgente(da), copia(a);
  if (!copia.exists() || !copia.isFile() || copia.size() != sorgente.size())
    return fs::Esito::Errore(fs::ErroreAccessoPercorso, a);
  return {};
}

// A page shows the processed copy of this name: a slot of its photo whose note names a
// processing.
bool CopiaMostrata(const QString& nome, const std::vector<DatiPagina>& pagine, int numeroPagine) {
  for (int r = 1; r <= numeroPagine && r < static_cast<int>(pagine.size()); ++r)
    for (const DatiFoto& d : pagine[static_cast<std::size_t>(r)].Foto)
      if (QStringView(d.NomeFotoOrigine).mid(1) == nome && d.NomeFotoOrigine.startsWith(u'\\') &&
          FotoElaborata(d.ParamRitaglio))
        return true;
  return false;
}

const QString MotivoMemoria =
    QStringLiteral("memoria insufficiente (chiudere gli altri programmi aperti e riprovare)");

Messaggio MessaggioFallito(const QString& nome, const QString& tipo, const QString& file) {
  QString riga1 = QStringLiteral(
                      "ATTENZIONE: si é verificato un errore durante il salvataggio "
                      "dell'album ''") +
                  nome + QStringLiteral("''!") + u'\r' + QStringLiteral("tipo errore:  ") + tipo;
  if (!file.isEmpty()) riga1 += u'\r' + QStringLiteral("file:  ") + file;
  return {riga1, QStringLiteral("Il salvataggio NON è stato eseguito: l'album salvato in "
                                "precedenza e il lavoro in corso sono rimasti come prima.")};
}

// The save refused while album pages have files that could not be written: their files in the
// working folder are not what the pages showed, and the saved album would lack the user's work.
std::optional<Messaggio> RifiutoPagineNonScritte(const QString& nome) {
  const auto& segnate = album().PagineNonScritte;
  if (segnate.empty()) return std::nullopt;
  const std::vector<int> pagine = PagineNonScritteInOrdine();
  const int causa = CausaPagineNonScritte(pagine);
  return MessaggioFallito(
      nome,
      DescrizionePagineNonScritte(pagine) +
          (causa == fs::DiscoPieno ? QStringLiteral(" (liberare spazio sul disco e riprovare)")
           : causa == fs::MemoriaInsufficiente
               ? QStringLiteral(
                     " (memoria insufficiente: chiudere gli altri programmi aperti e riprovare)")
               : QString()),
      segnate.begin()->second.file);
}

// The working folder's personal-background folders of the format, relative to it.
struct CartelleSfondi {
  QString nav, pagina, stampa;
  bool valide = false;
};
CartelleSfondi CartelleSfondiDelFormato() {
  const StatoFondazione& f = fondazione();
  CartelleSfondi c;
  const auto nav = RelativoAlLavoro(f.PercorsoSfondiPersNav);
  const auto pagina = RelativoAlLavoro(f.PercorsoSfondiPersPagina);
  const auto stampa = RelativoAlLavoro(f.PercorsoSfondiPersStampa);
  if (nav && pagina && stampa) {
    c = {*nav, *pagina, *stampa, true};
  }
  return c;
}

// The collection's three pictures of a "G" row: the row's own folders when it has them, else
// the format's collection folders of the program folder (the user's overlay first).
std::array<QString, 3> OrigineSfondoGenerale(const RigaSfondoPersonale& riga) {
  const QString nome = riga[ColNomeFile];
  const QString sotto = fondazione().SottocartellaModello;
  auto cartella = [&](int colonna, const QString& relativo) {
    if (!riga[static_cast<std::size_t>(colonna)].isEmpty())
      return NellaCartella(riga[static_cast<std::size_t>(colonna)], nome);
    return PercorsoProgrammaLettura(sotto + relativo + nome);
  };
  return {cartella(ColCartellaNav, QStringLiteral("/modelli pagina/personalizzati/nav/")),
          cartella(ColCartellaPagina, QStringLiteral("/modelli pagina/personalizzati/pagina/")),
          cartella(ColCartellaStampa, QStringLiteral("/Modelli stampa/personalizzati/"))};
}

// In a new album folder once everything is in it; hidden, so no listing of the album shows it.
const QString MarcaCompleto = QStringLiteral(".salvataggio completo");

const QString PrefissoNuovo = QStringLiteral(".salvataggio ");
const QString PrefissoPrecedente = QStringLiteral(".precedente ");

bool DatiSiRileggono(const QString& cartella) {
  return CaricaDatiAlbum(cartella + QStringLiteral("/dati.txt")).riuscita;
}

}  // namespace

QString CartellaNuovoSalvataggio(const QString& progetti, const QString& nome) {
  return progetti + u'/' + PrefissoNuovo + nome;
}
QString CartellaSalvataggioPrecedente(const QString& progetti, const QString& nome) {
  return progetti + u'/' + PrefissoPrecedente + nome;
}

QStringList RipristinaSalvataggiInterrotti(const QString& percorsoDati, QStringList* collegamenti) {
  QStringList ripristinati;
  if (percorsoDati.isEmpty()) return ripristinati;
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const QString progetti = CartellaProgetti(percorsoDati);
  // The hidden folders are not listed by the file-system object: read the folder directly
  // (links to nothing too, so that they are told).
  const QStringList voci = QDir(progetti).entryList(
      QDir::Dirs | QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  // A link is never acted through: renamed or emptied, it would move or delete what lies
  // outside "progetti". It stays as it is, and is told.
  const auto collegamento = [&](const QString& percorso) {
    if (!QFileInfo(percorso).isSymLink()) return false;
    const QString nome = QFileInfo(percorso).fileName();
    if (collegamenti && !collegamenti->contains(nome)) collegamenti->append(nome);
    return true;
  };
  QStringList nomi;
  for (const QString& v : voci) {
    if (CartellaImportazione(v)) {
      // What a stopped import unpacked: never an album, and as large as its archive.
      if (!collegamento(progetti + u'/' + v) && ImportazioneAbbandonata(v))
        CancellaCartellaInProgetti(progetti + u'/' + v, percorsoDati, true);
      continue;
    }
    for (const QString& prefisso : {PrefissoNuovo, PrefissoPrecedente})
      if (v.startsWith(prefisso) && v.size() > prefisso.size()) {
        const QString nome = v.mid(prefisso.size());
        if (!nomi.contains(nome)) nomi.append(nome);
      }
  }
  for (const QString& nome : nomi) {
    // Only a name that could name an album is acted on.
    if (MotivoCartellaAlbumNonValida(nome)) continue;
    const QString finale = progetti + u'/' + nome;
    const QString nuovo = CartellaNuovoSalvataggio(progetti, nome);
    const QString precedente = CartellaSalvataggioPrecedente(progetti, nome);
    // Each is looked at: every link of the three is told.
    const bool linkFinale = collegamento(finale);
    const bool linkNuovo = collegamento(nuovo);
    const bool linkPrecedente = collegamento(precedente);
    if (linkFinale || linkNuovo || linkPrecedente) continue;
    const bool nuovoCompleto = fsys.FolderExists(nuovo) &&
                               QFileInfo::exists(nuovo + u'/' + MarcaCompleto) &&
                               DatiSiRileggono(nuovo);
    if (!QFileInfo::exists(finale)) {
      if (nuovoCompleto && fsys.MoveFolder(nuovo, finale).riuscito()) {
        fsys.DeleteFile(finale + u'/' + MarcaCompleto, true);
        ripristinati.append(nome);
      } else if (fsys.FolderExists(precedente) && DatiSiRileggono(precedente) &&
                 fsys.MoveFolder(precedente, finale).riuscito()) {
        ripristinati.append(nome);
      }
    }
    // What is left is a copy the album no longer needs, or a new one never finished.
    if (fsys.FolderExists(finale)) {
      if (QFileInfo::exists(finale + u'/' + MarcaCompleto))
        fsys.DeleteFile(finale + u'/' + MarcaCompleto, true);
      if (fsys.FolderExists(precedente)) CancellaCartellaInProgetti(precedente, percorsoDati, true);
      if (fsys.FolderExists(nuovo)) CancellaCartellaInProgetti(nuovo, percorsoDati, true);
    } else if (fsys.FolderExists(nuovo) && !nuovoCompleto) {
      CancellaCartellaInProgetti(nuovo, percorsoDati, true);
    }
  }
  return ripristinati;
}

Messaggio MessaggioCollegamentiInProgetti(const QStringList& collegamenti) {
  QStringList citati;
  for (const QString& c : collegamenti) citati << QStringLiteral("''") + c + QStringLiteral("''");
  return {QStringLiteral("ATTENZIONE: nella cartella ''progetti'' ci sono dei collegamenti dove il "
                         "programma tiene i suoi salvataggi: ") +
              citati.join(QStringLiteral(", ")),
          QStringLiteral("Il programma non li usa e li lascia come sono: toglierli a mano.")};
}

QStringList AlbumSalvati(const QString& percorsoDati) {
  RipristinaSalvataggiInterrotti(percorsoDati);
  QStringList album = fondazione().FileSystem.SubFolders(CartellaProgetti(percorsoDati)).valore;
  // The working folder lives there too, and is no album.
  album.removeIf([](const QString& n) { return MotivoCartellaAlbumNonValida(n).has_value(); });
  return album;
}

bool FileDaSalvare(const QString& nome) {
  return FinisceCon(nome, {u".iev", u".lyr", u".jpg", u".png", u".psd"});
}

bool FotoOrigineDaSalvare(const QString& nome) {
  return FinisceCon(nome, {u".jpg", u".png", u".psd"});
}

void SegnaSfondiPersonaliInUso(TabellaSfondiPersonali& tabella,
                               const std::vector<DatiPagina>& pagine, int numeroPagine) {
  const int righe = NumeroRigheSfondi(tabella);
  const int ultimo = std::min(numeroPagine, static_cast<int>(pagine.size()) - 1);
  for (int p = 1; p <= ultimo; ++p) {
    const DatiPagina& pagina = pagine[static_cast<std::size_t>(p)];
    // Every record, covers included: a background marked in use too many is only kept.
    if (!pagina.Sfondo.contains(QStringLiteral("personal"), Qt::CaseInsensitive)) continue;
    for (int r = 1; r <= righe; ++r) {
      RigaSfondoPersonale& riga = tabella[static_cast<std::size_t>(r)];
      const std::optional<double> numero = NumeroNomeSfondo(riga[ColNomeFile]);
      if (numero && *numero == pagina.NumeroModello) riga[ColInUso] = QStringLiteral("U");
    }
  }
}

SistemazioneSfondi SistemaSfondiPersonali(const TabellaSfondiPersonali& tabella) {
  SistemazioneSfondi s;
  const int righe = NumeroRigheSfondi(tabella);
  for (int r = 1; r <= righe; ++r) {
    const RigaSfondoPersonale& riga = tabella[static_cast<std::size_t>(r)];
    // Only a plain file name is acted on: a folder part could reach outside the three folders.
    const QString& nome = riga[ColNomeFile];
    if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') || nome == u"." ||
        nome == u"..")
      continue;
    const bool inUso = !riga[ColInUso].isEmpty();
    if (!inUso && riga[ColOrigine] == u"P") s.DaTogliere.push_back(r);
    if (inUso && riga[ColOrigine] == u"G") s.DaCopiare.push_back(r);
  }
  return s;
}

namespace {

// How far a save got, for a save the memory stopped.
struct PassiSalvataggio {
  QString nuovo, finale, precedente;
  bool avviato = false;      // the progress shown and the window busy
  int paginaMostrata = 0;    // the album page shown again at the end
  bool accantonato = false;  // the album saved before stepped aside
  bool salvato = false;      // the new album has the album's name
};

// The end of a save that began: the progress hidden, the window free, the page shown again.
void FineSalvataggio(const ServiziSalvataggio& s, int paginaMostrata) {
  s.avanzamento.pannello(false);
  if (s.Occupato) s.Occupato(false);
  if (s.MostraPagina) s.MostraPagina(paginaMostrata);
}

EsitoSalvataggio SalvaPassoPasso(const ServiziSalvataggio& s, PassiSalvataggio& passi) {
  StatoFondazione& f = fondazione();
  StatoAlbum& al = album();
  StatoProgetto& pr = progetto();
  const fs::FileSystem& fsys = f.FileSystem;
  const Avanzamento& a = s.avanzamento;
  EsitoSalvataggio r;

  if (s.NascondiLineeGuida) s.NascondiLineeGuida();

  const QString nome = al.NomeAlbum;
  // The name typed is checked whole by the save command; here it must name one folder of
  // "progetti" and never the working folder.
  if (const auto motivo = MotivoCartellaAlbumNonValida(nome)) {
    r.esito = fs::Esito::Errore(fs::ChiamataNonValida, nome);
    r.messaggio = MessaggioNomeAlbumNonValido(nome, *motivo);
    al.AlbumModificato = Vero;
    if (s.MostraMessaggio) s.MostraMessaggio(r.messaggio);
    return r;
  }
  const QString progetti = CartellaProgetti(f.PercorsoDati);
  const QString finale = progetti + u'/' + nome;
  // Names of our own beside it: hidden, and no album name begins with "." (it is refused).
  const QString nuovo = CartellaNuovoSalvataggio(progetti, nome);
  const QString precedente = CartellaSalvataggioPrecedente(progetti, nome);
  passi.nuovo = nuovo;
  passi.finale = finale;
  passi.precedente = precedente;

  if (std::optional<Messaggio> rifiuto = RifiutoPagineNonScritte(nome)) {
    r.esito = fs::Esito::Errore(
        fs::ErroreAccessoPercorso,
        fs::UnisciPercorso(f.PercorsoLavoro, al.PagineNonScritte.begin()->second.file));
    r.messaggio = std::move(*rifiuto);
    al.AlbumModificato = Vero;
    if (s.MostraMessaggio) s.MostraMessaggio(r.messaggio);
    return r;
  }

  // A save interrupted between its two renames left the album under a hidden name.
  RipristinaSalvataggiInterrotti(f.PercorsoDati);

  if (fsys.FolderExists(finale) && s.ChiediSovrascrivi &&
      !s.ChiediSovrascrivi({QStringLiteral("L'album esiste già! Vuoi sovrascriverlo?"), {}})) {
    r.annullato = true;
    return r;
  }

  const int paginaMostrata = al.PaginaCorrente - 2;
  a.eventi();
  a.pannello(true);
  const int passiPrimi = al.NumeroPagine + 10;
  a.barra(0, passiPrimi);
  if (s.Occupato) s.Occupato(true);
  passi.avviato = true;
  passi.paginaMostrata = paginaMostrata;

  auto fine = [&] {
    passi.avviato = false;
    FineSalvataggio(s, paginaMostrata);
  };
  auto fallisci = [&](const fs::Esito& e, const QString& tipo = {}) {
    CancellaCartellaInProgetti(nuovo, f.PercorsoDati, true);
    r.esito = e;
    QString perche = tipo;
    if (perche.isEmpty())
      perche = e.numero == fs::DiscoPieno
                   ? QStringLiteral("il disco è pieno (liberare spazio sul disco e riprovare)")
               : e.numero == fs::MemoriaInsufficiente ? MotivoMemoria
                                                      : e.descrizione();
    r.messaggio = MessaggioFallito(
        nome, perche, e.percorso.isEmpty() ? QString() : QFileInfo(e.percorso).fileName());
    al.AlbumModificato = Vero;
    fine();
    if (s.MostraMessaggio) s.MostraMessaggio(r.messaggio);
    return r;
  };

  if (s.costruisceTesti) s.costruisceTesti();
  a.barra(1, passiPrimi);

  // A fresh folder beside the saved album.
  if (fsys.FolderExists(nuovo) || fsys.FileExists(nuovo)) {
    if (const fs::Esito e = CancellaCartellaInProgetti(nuovo, f.PercorsoDati, true); e.fallito())
      return fallisci(e);
  }
  if (const fs::Esito e = fsys.CreateFolder(nuovo); e.fallito()) return fallisci(e);
  a.eventi();

  a.barra(2, passiPrimi);
  const QString stile = EstendiStileVersioni(pr.StileVersioni, pr.VersioneAlbumAperto);
  DatiFileAlbum dati = DatiFileAlbumCorrente();
  dati.StileVersioni = stile;
  const QByteArray contenuto = ScriviDatiAlbum(dati);
  const QString fileDati = nuovo + QStringLiteral("/dati.txt");
  if (const fs::Esito e = fs::ScriviFileAtomico(fileDati, contenuto); e.fallito())
    return fallisci(e);
  a.barra(al.NumeroPagine + 2, passiPrimi);
  a.eventi();
  // The file must read back as written, and be one the open accepts.
  {
    const fs::Risultato<QByteArray> letto = fs::LeggiFile(fileDati);
    if (letto.fallito()) return fallisci(letto.esito);
    if (letto.valore != contenuto)
      return fallisci(fs::Esito::Errore(fs::ErroreAccessoPercorso, fileDati));
    const LetturaDatiAlbum rilettura = LeggiDatiAlbum(letto.valore);
    if (!rilettura.riuscita)
      return fallisci(fs::Esito::Errore(fs::ErroreAccessoPercorso, fileDati),
                      QStringLiteral("i dati dell'album non si rileggono (riga ") +
                          QString::number(rilettura.Errore.Riga) + QStringLiteral(": ") +
                          rilettura.Errore.Motivo + u')');
  }

  TabellaSfondiPersonali& tabella = sfondiPersonali().SfondiPersonaliAlbum;
  SegnaSfondiPersonaliInUso(tabella, al.Pagine, al.NumeroPagine);
  a.barra(al.NumeroPagine + 4, passiPrimi);

  // Files copied one by one, each checked; a phase per kind of file.
  auto copiaElenco = [&](const QString& da, const QString& in, const QStringList& nomi) {
    const int passi = static_cast<int>(nomi.size());
    a.barra(0, passi);
    for (int i = 0; i < passi; ++i) {
      const QString sorgente = da + u'/' + nomi[i];
      const QString copia = in + u'/' + nomi[i];
      if (fs::Esito e = fsys.CopyFile(sorgente, copia, true, fs::Collegamento::Rifiuta);
          e.fallito()) {
        if (e.percorso.isEmpty()) e.percorso = sorgente;
        return e;
      }
      if (const fs::Esito e = StessoFile(sorgente, copia); e.fallito()) return e;
      a.barra(i + 1, passi);
      a.eventi();
    }
    a.eventi();
    return fs::Esito{};
  };
  // A file larger than any part of the program reads (a page file beyond a page, a picture
  // beyond the largest one) is damaged input, no file of the album: it is not carried.
  const auto troppoGrande = [](const QString& file) {
    return !MotivoFileTroppoGrande(file).isEmpty();
  };
  auto scegli = [&](const QString& cartella, std::initializer_list<const char16_t*> est) {
    QStringList scelti;
    for (const QString& n : fsys.Files(cartella).valore)
      if (FinisceCon(n, est) && !troppoGrande(cartella + u'/' + n)) scelti.append(n);
    return scelti;
  };

  const QString lavoro = f.PercorsoLavoro;
  a.didascalia(QStringLiteral("salva le anteprime..."));
  if (const fs::Esito e = copiaElenco(lavoro, nuovo, scegli(lavoro, {u".iev"})); e.fallito())
    return fallisci(e);
  if (const fs::Esito e = copiaElenco(lavoro, nuovo, scegli(lavoro, {u".lyr"})); e.fallito())
    return fallisci(e);
  if (const fs::Esito e = copiaElenco(lavoro, nuovo, scegli(lavoro, {u".jpg", u".png", u".psd"}));
      e.fallito())
    return fallisci(e);

  a.didascalia(QStringLiteral("salva le foto originali..."));
  const QString origine = QStringLiteral("/FotoOrigine");
  const QStringList originali = scegli(lavoro + origine, {u".jpg", u".png", u".psd"});
  // No edit changes a source photo: a working copy of another size than the one this album has
  // saved is not that photo (a copy cut short) and must never take its place.
  if (QDir::cleanPath(pr.PercorsoAlbum) == QDir::cleanPath(finale)) {
    for (const QString& n : originali) {
      const QFileInfo salvata(finale + origine + u'/' + n);
      const QFileInfo inLavoro(lavoro + origine + u'/' + n);
      if (!salvata.isFile() || salvata.size() == inLavoro.size()) continue;
      // A photo deleted as unused and a new one taken in under its name: the new one is saved.
      if (pr.FotoOrigineCancellate.contains(n, Qt::CaseInsensitive)) continue;
      // An album before 4.3.0 kept the two copies of a photo in each other's folder: the open
      // swapped them, so the saved processed copy is this one.
      const QFileInfo scambiata(finale + QStringLiteral("/CopiaFoto/") + n);
      if (scambiata.isFile() && scambiata.size() == inLavoro.size()) continue;
      return fallisci(fs::Esito::Errore(fs::ErroreAccessoPercorso, inLavoro.filePath()),
                      QStringLiteral("la foto originale ''") + n +
                          QStringLiteral("'' della cartella di lavoro (") +
                          QString::number(inLavoro.size()) +
                          QStringLiteral(" byte) non è quella salvata nell'album (") +
                          QString::number(salvata.size()) +
                          QStringLiteral(" byte): chiudere l'album senza salvare e riaprirlo"));
    }
  }
  if (const fs::Esito e = fsys.CreateFolder(nuovo + origine); e.fallito()) return fallisci(e);
  if (const fs::Esito e = copiaElenco(lavoro + origine, nuovo + origine, originali); e.fallito())
    return fallisci(e);

  const int passiFinali = al.NumeroPagine + 8;
  a.barra(al.NumeroPagine + 6, passiFinali);
  auto copiaCartella = [&](const QString& rel,
                           const std::function<bool(const QString&)>& lascia = {}) {
    if (!fsys.FolderExists(lavoro + rel)) return fs::Esito{};
    if (const fs::Esito e = fsys.CopyFolder(lavoro + rel, nuovo + rel, true, lascia); e.fallito())
      return e;
    return StessoAlbero(lavoro + rel, nuovo + rel, lascia);
  };
  // An empty or undecodable processed copy that a page shows is no photo to save over the
  // album's: the save stops and names it.
  const QString elaborate = QStringLiteral("/CopiaFoto");
  for (const QString& n : fsys.Files(lavoro + elaborate).valore) {
    if (!CopiaMostrata(n, al.Pagine, al.NumeroPagine)) continue;
    const QString file = lavoro + elaborate + u'/' + n;
    if (const QString difetto = DifettoFileImmagine(file); !difetto.isEmpty())
      return fallisci(fs::Esito::Errore(fs::ErroreAccessoPercorso, file),
                      QStringLiteral("il file della foto elaborata ''") + n +
                          QStringLiteral("'' ") + difetto +
                          QStringLiteral(": ripristinare la foto nella pagina col pulsante "
                                         "''Ripristina'' e rifare il ritaglio"));
  }
  if (const fs::Esito e = copiaCartella(elaborate, troppoGrande); e.fallito()) return fallisci(e);
  a.barra(al.NumeroPagine + 7, passiFinali);

  // The personal backgrounds: the album keeps those its pages use.
  if (const fs::Esito e = copiaCartella(QStringLiteral("/SfondiPersonali")); e.fallito())
    return fallisci(e);
  const SistemazioneSfondi sistemazione = SistemaSfondiPersonali(tabella);
  const CartelleSfondi cartelle = CartelleSfondiDelFormato();
  if (cartelle.valide) {
    const std::array<QString, 3> relative{cartelle.nav, cartelle.pagina, cartelle.stampa};
    for (int riga : sistemazione.DaTogliere) {
      const QString file = tabella[static_cast<std::size_t>(riga)][ColNomeFile];
      for (const QString& rel : relative) {
        const QString copia = fs::UnisciPercorso(nuovo, rel + u'/' + file);
        if (fsys.FileExists(copia)) fsys.DeleteFile(copia, true);
      }
    }
    for (int riga : sistemazione.DaCopiare) {
      const RigaSfondoPersonale& r0 = tabella[static_cast<std::size_t>(riga)];
      const std::array<QString, 3> sorgenti = OrigineSfondoGenerale(r0);
      for (std::size_t k = 0; k < 3; ++k) {
        // A picture the collection no longer has cannot travel with the album.
        if (!fsys.FileExists(sorgenti[k])) continue;
        const QString cartella = fs::UnisciPercorso(nuovo, relative[k]);
        if (!QDir().mkpath(cartella))
          return fallisci(fs::Esito::Errore(fs::AutorizzazioneNegata, cartella));
        const QString copia = cartella + u'/' + r0[ColNomeFile];
        if (fs::Esito e = fsys.CopyFile(sorgenti[k], copia, true); e.fallito()) return fallisci(e);
        if (const fs::Esito e = StessoFile(sorgenti[k], copia); e.fallito()) return fallisci(e);
      }
    }
  }
  a.barra(al.NumeroPagine + 8, passiFinali);
  a.eventi();

  // The new album is whole: marked so, a start-up after a stop in the swap may put it back.
  if (const fs::Esito e = fs::ScriviFileAtomico(nuovo + u'/' + MarcaCompleto, QByteArray());
      e.fallito())
    return fallisci(e);

  // The swap: the saved album steps aside, the new one takes its name, the old one goes.
  const bool esisteva = fsys.FolderExists(finale);
  if (esisteva) {
    if (const fs::Esito e = fsys.MoveFolder(finale, precedente); e.fallito()) return fallisci(e);
    passi.accantonato = true;
  }
  if (s.FermaTraISpostamenti && s.FermaTraISpostamenti()) return r;
  if (const fs::Esito e = fsys.MoveFolder(nuovo, finale); e.fallito()) {
    if (esisteva) fsys.MoveFolder(precedente, finale);
    return fallisci(e);
  }
  passi.salvato = true;
  // The album is saved: what the save keeps in memory.
  pr.PercorsoAlbum = finale;
  pr.CodiceFotografoAlbum = pr.CodiceFotografo;
  pr.StileVersioni = stile;
  pr.FotoOrigineCancellate.clear();
  pr.PercorsoFotoStampa = finale + QStringLiteral("/FotoStampa");
  fsys.DeleteFile(finale + u'/' + MarcaCompleto, true);
  // A copy left behind is hidden, and the next start-up or save removes it.
  if (esisteva) CancellaCartellaInProgetti(precedente, f.PercorsoDati, true);
  a.eventi();

  // The working folder settled as the album folder now is.
  if (cartelle.valide) {
    const std::array<QString, 3> cartelleLavoro{f.PercorsoSfondiPersNav, f.PercorsoSfondiPersPagina,
                                                f.PercorsoSfondiPersStampa};
    for (int riga : sistemazione.DaTogliere) {
      const QString file = tabella[static_cast<std::size_t>(riga)][ColNomeFile];
      for (const QString& c : cartelleLavoro) fsys.DeleteFile(c + u'/' + file);
    }
    for (int riga : sistemazione.DaCopiare) {
      const RigaSfondoPersonale& r0 = tabella[static_cast<std::size_t>(riga)];
      const std::array<QString, 3> sorgenti = OrigineSfondoGenerale(r0);
      for (std::size_t k = 0; k < 3; ++k) {
        if (!fsys.FileExists(sorgenti[k])) continue;
        QDir().mkpath(cartelleLavoro[k]);
        fsys.CopyFile(sorgenti[k], cartelleLavoro[k] + u'/' + r0[ColNomeFile], true);
      }
    }
  }
  if (s.RiempiArraySfondiPersonali) s.RiempiArraySfondiPersonali();
  if (s.RiempiElencoSfondi) s.RiempiElencoSfondi();
  a.eventi();

  al.AlbumModificato = Falso;
  r.riuscito = true;
  fine();
  return r;
}

}  // namespace

EsitoSalvataggio SalvaIlLibro(const ServiziSalvataggio& s) {
  PassiSalvataggio passi;
  try {
    return SalvaPassoPasso(s, passi);
  } catch (const std::bad_alloc&) {
  }
  // The memory ran out. Before the new album took the album's name, the album saved before keeps
  // it and the new folder goes; after, the album is saved and only the settling of the working
  // folder is left undone, which the album opened again has.
  EsitoSalvataggio r;
  r.riuscito = passi.salvato;
  album().AlbumModificato = passi.salvato ? Falso : Vero;
  try {
    const QString nome = album().NomeAlbum;
    if (!passi.salvato) {
      if (!passi.nuovo.isEmpty())
        CancellaCartellaInProgetti(passi.nuovo, fondazione().PercorsoDati, true);
      const fs::FileSystem& fsys = fondazione().FileSystem;
      if (passi.accantonato && !fsys.FolderExists(passi.finale))
        fsys.MoveFolder(passi.precedente, passi.finale);
      r.esito = fs::Esito::Errore(fs::MemoriaInsufficiente, QString());
      r.messaggio = MessaggioFallito(nome, MotivoMemoria, QString());
    } else {
      r.messaggio = {QStringLiteral("L'album ''") + nome +
                         QStringLiteral("'' è stato salvato, ma la memoria non è bastata per "
                                        "finire di aggiornare il lavoro in corso."),
                     QStringLiteral("Chiudere gli altri programmi aperti, poi chiudere l'album "
                                    "e riaprirlo.")};
    }
    if (passi.avviato) FineSalvataggio(s, passi.paginaMostrata);
    if (s.MostraMessaggio) s.MostraMessaggio(r.messaggio);
  } catch (const std::bad_alloc&) {
    // Not even that could be done: what is left beside the album goes at the next save or
    // start-up.
  }
  return r;
}

namespace {

// The window given back after the save.
void RiattivaDopoSalvataggio(const ServiziComandoSalva& s) {
  if (s.TimerSalvataggio) s.TimerSalvataggio(65000);
  if (s.MostraCanvas) s.MostraCanvas(true);
  if (s.Oggetti_Attivi) s.Oggetti_Attivi();
  if (s.MostraNomeAlbum) s.MostraNomeAlbum();
}

EsitoComandoSalva ComandoSalvaPassoPasso(const ServiziComandoSalva& s, bool& disattivato) {
  StatoAlbum& al = album();
  EsitoComandoSalva r;

  // Writing the page's files is no save: the album stays marked as changed until it is saved.
  {
    const Flag modificato = al.AlbumModificato;
    // The save itself tells of page files that still cannot be written, once.
    const AvvisoPagineNonScritte taciuto(false);
    if (s.salvaNavigPagina) s.salvaNavigPagina();
    if (s.RiscriviPagineNonScritte) s.RiscriviPagineNonScritte();
    al.AlbumModificato = modificato;
  }
  if (std::optional<Messaggio> rifiuto = RifiutoPagineNonScritte(al.NomeAlbum)) {
    r.pagineNonScritte = true;
    r.messaggio = std::move(*rifiuto);
    // The pages' builds leave the busy pointer, as the check does, for the command to restore.
    if (s.salvataggio.Occupato) s.salvataggio.Occupato(false);
    if (s.salvataggio.MostraMessaggio) s.salvataggio.MostraMessaggio(r.messaggio);
    return r;
  }
  {
    const Flag modificato = al.AlbumModificato;
    const bool problemi = s.ControlloGenerale ? s.ControlloGenerale() : ControlloGenerale();
    // The check marks the album changed when it repaired something; it never clears the mark.
    if (al.AlbumModificato == Falso) al.AlbumModificato = modificato;
    // The check leaves the busy pointer to its caller.
    if (s.salvataggio.Occupato) s.salvataggio.Occupato(false);
    if (problemi) {
      r.controlloFallito = true;
      return r;
    }
  }

  const QString nomePrecedente = al.NomeAlbum;
  if (s.ChiediNomeAlbum) {
    const std::optional<QString> nome = s.ChiediNomeAlbum();
    if (!nome) {
      r.annullato = true;
      return r;
    }
    // A new name is checked whole; the album's own name, kept to save it again, is the name of
    // its folder already (an imported album carries the time "h.m.s" in it).
    const bool nomeProprio = *nome == al.NomeAlbum && !progetto().PercorsoAlbum.isEmpty();
    if (const auto motivo =
            nomeProprio ? MotivoCartellaAlbumNonValida(*nome) : MotivoNomeAlbumNonValido(*nome)) {
      r.messaggio = MessaggioNomeAlbumNonValido(*nome, *motivo);
      if (s.salvataggio.MostraMessaggio) s.salvataggio.MostraMessaggio(r.messaggio);
      r.annullato = true;
      return r;
    }
    al.NomeAlbum = *nome;
  }

  disattivato = true;
  if (s.Oggetti_Disattivi) s.Oggetti_Disattivi();
  if (s.MostraCanvas) s.MostraCanvas(false);
  s.salvataggio.avanzamento.didascalia(QStringLiteral("salvataggio in corso"));
  if (s.TimerSalvataggio) s.TimerSalvataggio(0);
  const EsitoSalvataggio esito = SalvaIlLibro(s.salvataggio);
  if (!esito.riuscito) al.NomeAlbum = nomePrecedente;
  disattivato = false;
  RiattivaDopoSalvataggio(s);
  r.salvato = esito.riuscito;
  r.annullato = esito.annullato;
  r.messaggio = esito.messaggio;
  if (esito.riuscito && s.controlloTipologia) s.controlloTipologia();
  return r;
}

}  // namespace

EsitoComandoSalva EseguiComandoSalva(const ServiziComandoSalva& s) {
  const QString nome = album().NomeAlbum;
  bool disattivato = false;
  try {
    return ComandoSalvaPassoPasso(s, disattivato);
  } catch (const std::bad_alloc&) {
  }
  // The memory ran out around the save (the page's files, the check, the window): nothing was
  // saved (the save takes its own care), and the window is given back as the command found it.
  EsitoComandoSalva r;
  try {
    album().NomeAlbum = nome;
    if (s.salvataggio.Occupato) s.salvataggio.Occupato(false);
    if (disattivato) RiattivaDopoSalvataggio(s);
    r.messaggio = MessaggioFallito(nome, MotivoMemoria, QString());
    if (s.salvataggio.MostraMessaggio) s.salvataggio.MostraMessaggio(r.messaggio);
  } catch (const std::bad_alloc&) {
  }
  return r;
}

}  // namespace q4
