#include "platform/settings/Impostazioni.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include "platform/fs/FileAtomico.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Percorsi.h"

namespace q4::settings {

using fs::Esito;

namespace {

// At most this many bytes are read: a file of a few keys needs far fewer, and QSettings reads
// the file itself only once it passed this check.
constexpr qint64 DimensioneMassimaImpostazioni = 64 * 1024;

bool NomeValido(const QString& s) {
  return !s.trimmed().isEmpty() && !s.contains(u'/') && !s.contains(u'\\');
}

// The stored spelling of a name, matched without regard to case; the name itself when none.
QString Grafia(const QStringList& presenti, const QString& nome, bool* trovato = nullptr) {
  for (const QString& p : presenti)
    if (p == nome) {
      if (trovato) *trovato = true;
      return p;
    }
  for (const QString& p : presenti)
    if (p.compare(nome, Qt::CaseInsensitive) == 0) {
      if (trovato) *trovato = true;
      return p;
    }
  if (trovato) *trovato = false;
  return nome;
}

int NumeroStato(QSettings::Status s) {
  switch (s) {
    case QSettings::NoError:
      return fs::NessunErrore;
    case QSettings::AccessError:
      return fs::AutorizzazioneNegata;
    case QSettings::FormatError:
      return fs::ErroreAccessoPercorso;
  }
  return fs::ErroreAccessoPercorso;
}

// Whether the existing file can be read and parsed: 0, or the number for why not. QSettings
// keeps files it has parsed in a cache and would not report a damaged one a second time, so
// the check parses a fresh copy under a name of its own.
int ControllaLettura(const QString& file) {
  const QFileInfo fi(file);
  if (!fi.exists()) return fs::NessunErrore;
  if (fi.isDir()) return fs::AutorizzazioneNegata;
  const auto letto = fs::LeggiFileImpostazioni(file, DimensioneMassimaImpostazioni);
  if (letto.fallito()) return letto.esito.numero;
  const QByteArray& contenuto = letto.valore;
  QTemporaryFile copia(QDir::tempPath() + QStringLiteral("/q4impostazioni-XXXXXX.ini"));
  if (!copia.open() || copia.write(contenuto) != contenuto.size() || !copia.flush())
    return fs::ErroreAccessoPercorso;
  QSettings prova(copia.fileName(), QSettings::IniFormat);
  prova.allKeys();
  return NumeroStato(prova.status());
}

// Checks made before any change: the names, the folder, the file's read-only mark.
Esito PreparaScrittura(const QString& app, const QString& file) {
  if (!NomeValido(app)) return Esito::Errore(fs::ChiamataNonValida, app);
  if (file.isEmpty()) return Esito::Errore(fs::PercorsoNonTrovato);
  const QString cartella = QFileInfo(file).absolutePath();
  if (!QFileInfo(cartella).isDir() && !QDir().mkpath(cartella))
    return Esito::Errore(fs::PercorsoNonTrovato, cartella);
  if (const int n = ControllaLettura(file)) return Esito::Errore(n, file);
  if (QFileInfo::exists(file) && fs::FileSystem().IsReadOnly(file))
    return Esito::Errore(fs::AutorizzazioneNegata, file);
  return Esito::Ok();
}

}  // namespace

QString PercorsoImpostazioni(const QString& applicazione) {
  if (!NomeValido(applicazione)) return {};
  const QString cartella = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (cartella.isEmpty()) return {};
  const QString nome = applicazione + QStringLiteral(".ini");
  const fs::PercorsoRisolto r = fs::RisolviMaiuscole(cartella, nome);
  return r.trovato ? r.percorso : QDir(cartella).filePath(nome);
}

fs::Risultato<QString> GetSetting(const QString& applicazione, const QString& sezione,
                                  const QString& chiave, const QString& predefinito) {
  fs::Risultato<QString> r{predefinito, Esito::Ok()};
  if (!NomeValido(applicazione) || !NomeValido(sezione) || !NomeValido(chiave)) {
    r.esito = Esito::Errore(fs::ChiamataNonValida);
    return r;
  }
  const QString file = PercorsoImpostazioni(applicazione);
  if (file.isEmpty()) {
    r.esito = Esito::Errore(fs::PercorsoNonTrovato);
    return r;
  }
  if (!QFileInfo::exists(file)) return r;
  if (const int n = ControllaLettura(file)) {
    r.esito = Esito::Errore(n, file);
    return r;
  }
  QSettings s(file, QSettings::IniFormat);
  if (const int n = NumeroStato(s.status())) {
    r.esito = Esito::Errore(n, file);
    return r;
  }
  s.beginGroup(Grafia(s.childGroups(), sezione));
  bool trovata = false;
  const QString k = Grafia(s.childKeys(), chiave, &trovata);
  if (!trovata) return r;
  const QVariant v = s.value(k);
  // An unquoted value holding commas reads back as a list: it is still one text.
  r.valore =
      v.metaType().id() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
  return r;
}

Esito SaveSetting(const QString& applicazione, const QString& sezione, const QString& chiave,
                  const QString& valore) {
  if (!NomeValido(sezione) || !NomeValido(chiave)) return Esito::Errore(fs::ChiamataNonValida);
  const QString file = PercorsoImpostazioni(applicazione);
  if (const Esito e = PreparaScrittura(applicazione, file); e.fallito()) return e;
  QSettings s(file, QSettings::IniFormat);
  // A damaged file is left as it is rather than rewritten without what could not be read.
  if (const int n = NumeroStato(s.status())) return Esito::Errore(n, file);
  const QString g = Grafia(s.childGroups(), sezione);
  s.beginGroup(g);
  const QString k = Grafia(s.childKeys(), chiave);
  s.setValue(k, valore);
  s.endGroup();
  s.sync();
  if (const int n = NumeroStato(s.status())) return Esito::Errore(n, file);
  return Esito::Ok();
}

Esito DeleteSetting(const QString& applicazione, const QString& sezione, const QString& chiave) {
  if (!NomeValido(sezione) || (!chiave.isEmpty() && !NomeValido(chiave)))
    return Esito::Errore(fs::ChiamataNonValida);
  const QString file = PercorsoImpostazioni(applicazione);
  if (const Esito e = PreparaScrittura(applicazione, file); e.fallito()) return e;
  if (!QFileInfo::exists(file)) return Esito::Errore(fs::ChiamataNonValida, file);
  QSettings s(file, QSettings::IniFormat);
  if (const int n = NumeroStato(s.status())) return Esito::Errore(n, file);
  bool trovata = false;
  const QString g = Grafia(s.childGroups(), sezione, &trovata);
  if (!trovata) return Esito::Errore(fs::ChiamataNonValida, file);
  if (chiave.isEmpty()) {
    s.remove(g);
  } else {
    s.beginGroup(g);
    const QString k = Grafia(s.childKeys(), chiave, &trovata);
    if (!trovata) return Esito::Errore(fs::ChiamataNonValida, file);
    s.remove(k);
    s.endGroup();
  }
  s.sync();
  if (const int n = NumeroStato(s.status())) return Esito::Errore(n, file);
  return Esito::Ok();
}

}  // namespace q4::settings
