#include "project/EsportaImporta.h"

#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include "album/CopertinaTemp.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "project/ArchivioZip.h"
#include "project/NomeAlbum.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

namespace stdfs = std::filesystem;

stdfs::path Nativo(const QString& p) { return stdfs::path(QFile::encodeName(p).toStdString()); }

bool EsisteVoce(const QString& p) {
  std::error_code ec;
  const stdfs::file_status st = stdfs::symlink_status(Nativo(p), ec);
  return stdfs::exists(st) || stdfs::is_symlink(st);
}

QString SenzaSeparatoreFinale(QString cartella) {
  while (cartella.size() > 1 && (cartella.endsWith(u'/') || cartella.endsWith(u'\\')))
    cartella.chop(1);
  return cartella;
}

int NumeroDaErrno(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case EISDIR:
      return fs::AutorizzazioneNegata;
    case ENOENT:
    case ENOTDIR:
      return fs::PercorsoNonTrovato;
    case ENOSPC:
    case EDQUOT:
      return fs::DiscoPieno;
    default:
      return fs::ErroreAccessoPercorso;
  }
}

// A name of our own in `cartella`, hidden, not in use.
QString NomeTemporaneo(const QString& cartella, const QString& radice) {
  static std::atomic<unsigned> contatore{0};
  for (;;) {
    const QString p = cartella + u'/' + u'.' + radice + u'-' +
                      QString::number(QCoreApplication::applicationPid()) + u'-' +
                      QString::number(++contatore);
    if (!EsisteVoce(p)) return p;
  }
}

// The hidden folder an import unpacks into in "progetti": "." + this + "-<process>-<number>".
const QString RadiceImportazione = QStringLiteral("importazione");

// A reason as the window can show it. The names in it may come from a hostile archive: a control
// or format character (a line break, a direction override that would disguise a name) is shown
// as "?", and a reason longer than a few lines keeps its start and its end, where the archive's
// reason stands, around "…".
QString MotivoLeggibile(const QString& motivo) {
  constexpr qsizetype meta = 150;
  QList<uint> punti = motivo.toUcs4();
  for (uint& c : punti) {
    const QChar::Category k = QChar::category(static_cast<char32_t>(c));
    if (k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
        k == QChar::Separator_Paragraph)
      c = u'?';
  }
  if (punti.size() > 2 * meta + 1) {
    punti = punti.first(meta) + QList<uint>{0x2026} + punti.last(meta);
  }
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(punti.constData()), punti.size());
}

// A failed export's or import's message: the warning, then why on its own line (the disk full
// said as such), then that nothing was done. `motivo` is already readable.
QString RigaErrore(const QString& avviso, const QString& motivo, bool discoPieno) {
  const QString perche =
      discoPieno ? QStringLiteral("Il disco è pieno: liberare spazio e riprovare.") : motivo;
  return avviso + (perche.isEmpty() ? QString() : u'\r' + perche) + u'\r' +
         QStringLiteral("Operazione non riuscita!");
}

EsitoArchivio ErroreEsportazione(const QString& nome, const QString& motivo,
                                 bool discoPieno = false) {
  EsitoArchivio r;
  r.dettaglio = MotivoLeggibile(motivo);
  r.messaggio = {
      QStringLiteral("Esportazione del fotolibro ") + nome,
      RigaErrore(QStringLiteral("ATTENZIONE: si è verificato un errore nell'esportazione!"),
                 r.dettaglio, discoPieno)};
  return r;
}

EsitoArchivio ErroreSpostamento(const fs::Esito& e) {
  EsitoArchivio r;
  r.messaggio = {QStringLiteral("Si è verificato l'errore: ") + e.descrizione(),
                 QStringLiteral("Risolvi prima il problema e riprova!")};
  r.dettaglio = e.percorso;
  return r;
}

// The import's failure: `dettaglio` keeps the reason as it was shown.
void ImpostaErroreImportazione(EsitoImportazione& r, const QString& nome, const QString& motivo,
                               bool discoPieno = false) {
  r.riuscita = false;
  r.dettaglio = MotivoLeggibile(motivo);
  r.messaggio = {
      QStringLiteral("Importazione del fotolibro ") + nome,
      RigaErrore(QStringLiteral("ATTENZIONE: si è verificato un errore nell'importazione!"),
                 r.dettaglio, discoPieno)};
}

// A failed step of the import: why, then where.
void ImpostaErroreImportazione(EsitoImportazione& r, const QString& nome, const fs::Esito& e,
                               const QString& dove) {
  ImpostaErroreImportazione(r, nome, e.descrizione() + QStringLiteral(": ") + dove,
                            e.numero == fs::DiscoPieno);
}

const char* const MesiBrevi[12] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                   "lug", "ago", "set", "ott", "nov", "dic"};

}  // namespace

// ---- export ---------------------------------------------------------------------------------

EsitoArchivio EsportaAlbum(const Esportazione& e) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const Avanzamento& a = e.avanzamento;
  const QString cartella = SenzaSeparatoreFinale(e.CartellaScelta);
  progetto().CartellaEsportazione = cartella + u'/' + e.NomeAlbum;
  const QString destinazione = progetto().CartellaEsportazione + QStringLiteral(".zip");

  if (const auto motivo = MotivoCartellaAlbumNonValida(e.NomeAlbum)) {
    EsitoArchivio r;
    r.messaggio = MessaggioNomeAlbumNonValido(e.NomeAlbum, *motivo);
    return r;
  }
  // The album folder is the saved one in "progetti", and the archive goes beside it there.
  if (!DentroProgetti(e.PercorsoAlbum, e.PercorsoDati) || !fsys.FolderExists(e.PercorsoAlbum))
    return ErroreEsportazione(
        e.NomeAlbum, QStringLiteral("Cartella dell'album non trovata: ") + e.PercorsoAlbum);
  if (cartella.isEmpty() || !fsys.FolderExists(cartella))
    return ErroreSpostamento(fs::Esito::Errore(fs::PercorsoNonTrovato, cartella));

  if (EsisteVoce(destinazione) && e.ChiediSovrascrivi && !e.ChiediSovrascrivi(destinazione)) {
    EsitoArchivio r;
    r.annullata = true;
    return r;
  }

  a.didascalia(QStringLiteral("copia temporanea del fotolibro in corso....."));
  a.barra(0, 1);
  a.eventi();
  a.pannello(true);
  a.eventi();
  a.barra(1, 30);  // a first piece of the bar shows
  a.eventi();
  a.didascalia(QStringLiteral("esportazione fotolibro in cartella compressa in corso....."));

  const QString archivio = e.PercorsoAlbum + QStringLiteral(".zip");
  // An archive left beside the album by an earlier attempt is no export of this one.
  if (fsys.FileExists(archivio)) fsys.DeleteFile(archivio, true);
  const zip::Risultato z = ZIP_cartella(e.PercorsoAlbum, a);
  if (!z.ok()) {
    a.pannello(false);
    return ErroreEsportazione(e.NomeAlbum, QString::fromStdString(z.errore),
                              z.esito == zip::Esito::DiscoPieno);
  }

  // Into the chosen folder under a hidden name first, then over the target in one rename, so
  // an archive already there stays until the new one is whole beside it.
  auto fallito = [&](const fs::Esito& errore, const QString& daTogliere) {
    if (!daTogliere.isEmpty()) fsys.DeleteFile(daTogliere, true);
    a.pannello(false);
    return ErroreSpostamento(errore);
  };
  const QString temporaneo = NomeTemporaneo(cartella, e.NomeAlbum + QStringLiteral(".zip"));
  if (const fs::Esito m = fsys.MoveFile(archivio, temporaneo); m.fallito())
    return fallito(m, fsys.FileExists(archivio) ? archivio : temporaneo);
  if (EsisteVoce(destinazione)) {
    if (fsys.FolderExists(destinazione) || fsys.IsReadOnly(destinazione))
      return fallito(fs::Esito::Errore(fs::AutorizzazioneNegata, destinazione), temporaneo);
  }
  std::error_code ec;
  stdfs::rename(Nativo(temporaneo), Nativo(destinazione), ec);
  if (ec) return fallito(fs::Esito::Errore(NumeroDaErrno(ec.value()), destinazione), temporaneo);

  a.pannello(false);
  EsitoArchivio r;
  r.riuscita = true;
  r.messaggio = {
      QStringLiteral("Esportazione del fotolibro ''") + e.NomeAlbum + QStringLiteral("''"),
      QStringLiteral("Operazione conclusa con successo!")};
  return r;
}

// ---- import ---------------------------------------------------------------------------------

bool CartellaImportazione(const QString& nome) {
  return nome.startsWith(u'.' + RadiceImportazione + u'-');
}

bool ImportazioneAbbandonata(const QString& nome) {
  bool ok = false;
  const qint64 processo =
      nome.mid(RadiceImportazione.size() + 2).section(u'-', 0, 0).toLongLong(&ok);
  if (!ok || processo <= 0 || processo == QCoreApplication::applicationPid()) return true;
  return ::kill(static_cast<pid_t>(processo), 0) != 0 && errno == ESRCH;
}

QString NomeDaArchivio(const QString& archivio) {
  const qsizetype barra = std::max(archivio.lastIndexOf(u'/'), archivio.lastIndexOf(u'\\'));
  const QString file = archivio.mid(barra + 1);
  return file.left(std::max<qsizetype>(0, file.size() - 4));
}

QString NomeConDataOra(const QString& nome, const QDateTime& quando) {
  const QDate d = quando.date();
  const QTime t = quando.time();
  return nome + u'-' + QString::number(d.day()).rightJustified(2, u'0') + u'-' +
         QString::fromLatin1(MesiBrevi[d.month() - 1]) + u'-' + QString::number(d.year()) + u'-' +
         QString::number(t.hour()) + u'.' + QString::number(t.minute()) + u'.' +
         QString::number(t.second());
}

EsitoImportazione importaAlbum(const Importazione& i) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const Avanzamento& a = i.avanzamento;
  EsitoImportazione r;
  QString nome = NomeDaArchivio(i.Archivio);

  if (!fsys.FileExists(i.Archivio)) {
    ImpostaErroreImportazione(r, nome, QStringLiteral("L'archivio non esiste: ") + i.Archivio);
    return r;
  }
  // The name comes from outside: checked whole, as a typed name would be.
  if (const auto motivo = MotivoNomeAlbumNonValido(nome)) {
    r.messaggio = MessaggioNomeAlbumNonValido(
        nome, *motivo + QStringLiteral(" Rinominare l'archivio e riprovare l'importazione."));
    return r;
  }
  const QString progetti = CartellaProgetti(i.PercorsoDati);
  if (!fsys.FolderExists(progetti)) {
    if (!fsys.FolderExists(i.PercorsoDati)) fsys.CreateFolder(i.PercorsoDati);
    fsys.CreateFolder(progetti);
  }
  if (EsisteVoce(progetti + u'/' + nome))
    nome = NomeConDataOra(nome, i.Adesso.isValid() ? i.Adesso : QDateTime::currentDateTime());
  const QString finale = progetti + u'/' + nome;
  if (EsisteVoce(finale)) {
    ImpostaErroreImportazione(r, nome, QStringLiteral("Esiste già: ") + finale);
    return r;
  }

  // A fresh hidden folder of our own: what the archive holds lands there and nowhere else, and
  // goes as a whole when the archive is refused.
  const QString temporanea = NomeTemporaneo(progetti, RadiceImportazione);
  // The hidden folder is the album's folder in the making: a reason names it so.
  auto inChiaro = [&](QString motivo) { return motivo.replace(temporanea, finale); };
  if (const fs::Esito c = fsys.CreateFolder(temporanea); c.fallito()) {
    ImpostaErroreImportazione(r, nome, c, inChiaro(c.percorso));
    return r;
  }
  auto scarta = [&]() {
    CancellaCartellaInProgetti(temporanea, i.PercorsoDati, true);
    a.pannello(false);
  };

  const zip::Risultato z = Unzip_Cartella(i.Archivio, temporanea, a, i.ChiediSostituzione);
  if (!z.ok()) {
    scarta();
    ImpostaErroreImportazione(r, nome, inChiaro(QString::fromStdString(z.errore)),
                              z.esito == zip::Esito::DiscoPieno);
    return r;
  }
  if (!fsys.FileExists(temporanea + QStringLiteral("/dati.txt")) ||
      !fsys.FolderExists(temporanea + QStringLiteral("/FotoOrigine"))) {
    scarta();
    r.messaggio = {QStringLiteral("Il file importato NON è un fotolibro!"),
                   QStringLiteral("Controllare e riprovare l'importazione")};
    return r;
  }
  TogliCopieCopertina(temporanea);
  if (const fs::Esito m = fsys.MoveFolder(temporanea, finale); m.fallito()) {
    scarta();
    ImpostaErroreImportazione(r, nome, m, inChiaro(m.percorso));
    return r;
  }

  // Fonts travel with an album only for the lab's own tests, and never into the system: they
  // are loaded into this run of the program and gone when it ends.
  if (i.ModoProve) {
    const QString fonts = finale + QStringLiteral("/fonts");
    for (const QString& file : fsys.Files(fonts).valore) {
      if (file.endsWith(QStringLiteral("txt"), Qt::CaseInsensitive)) continue;
      if (QFontDatabase::addApplicationFont(fonts + u'/' + file) >= 0) r.FontCaricati.append(file);
      a.eventi();
    }
  }

  a.pannello(false);
  r.riuscita = true;
  r.NomeAlbum = nome;
  r.PercorsoAlbum = finale;
  r.messaggio = {
      QStringLiteral("Operazione conclusa con successo!"),
      QStringLiteral("L'album ''") + nome + QStringLiteral("'' è presente nell'elenco.")};
  return r;
}

}  // namespace q4
