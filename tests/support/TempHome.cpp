/*
 * Builds a private folder tree under the system's temporary folder and points the process's
 * environment at it, noting each variable's earlier value. The destructor puts the values back,
 * then makes the tree writable and removes it. The environment belongs to the whole process, so
 * two homes alive together must end in the reverse order of their making.
 */
#include "tests/support/TempHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace q4::prova {
namespace {

namespace stdfs = std::filesystem;

// Only the last folder gets `permessi`; parents made on the way, such as ".local", keep the
// default mode. A folder already there is no failure.
bool CreaCartella(const QString& p, stdfs::perms permessi = stdfs::perms::owner_all) {
  std::error_code ec;
  stdfs::create_directories(QFile::encodeName(p).toStdString(), ec);
  if (ec) return false;
  stdfs::permissions(QFile::encodeName(p).toStdString(), permessi, ec);
  return !ec;
}

// Gives back write access everywhere below `radice`, so a test that protected a file or a
// folder does not keep its home from being removed.
void RendiScrivibile(const stdfs::path& radice) {
  std::error_code ec;
  // The root comes first, or it might not open for listing. Below it, each folder gets its rights
  // before the iterator steps into it.
  stdfs::permissions(radice, stdfs::perms::owner_all, stdfs::perm_options::add, ec);
  for (stdfs::recursive_directory_iterator it(radice, ec), fine; !ec && it != fine;
       it.increment(ec)) {
    std::error_code e2;
    // Changing permissions follows a link, which could reach a file outside the home.
    if (it->is_symlink(e2)) continue;
    stdfs::permissions(it->path(), stdfs::perms::owner_all, stdfs::perm_options::add, e2);
  }
}

}  // namespace

TempHome::TempHome() {
  QByteArray modello = QFile::encodeName(QDir::tempPath() + QStringLiteral("/q4casa-XXXXXX"));
  if (::mkdtemp(modello.data()) == nullptr) return;
  radice_ = QFile::decodeName(modello);
  // Set before the folders are made: documenti() and the other paths are built on it.
  home_ = radice_;
  bool ok = CreaCartella(documenti()) && CreaCartella(desktop()) && CreaCartella(config()) &&
            CreaCartella(datiApplicazione()) && CreaCartella(percorso(u".cache")) &&
            CreaCartella(percorso(u".local/state")) && CreaCartella(runtime());
  // Where the desktop's own tools read the documents and desktop folders.
  QFile dirs(config() + QStringLiteral("/user-dirs.dirs"));
  ok = ok && dirs.open(QIODevice::WriteOnly) &&
       dirs.write("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n") > 0;
  dirs.close();
  // The variables change even when a folder failed; valido() reports that, and the destructor
  // undoes them either way.
  Imposta("HOME", home_);
  Imposta("XDG_CONFIG_HOME", config());
  Imposta("XDG_DATA_HOME", datiApplicazione());
  Imposta("XDG_CACHE_HOME", percorso(u".cache"));
  Imposta("XDG_STATE_HOME", percorso(u".local/state"));
  Imposta("XDG_RUNTIME_DIR", runtime());
  Imposta("XDG_DOCUMENTS_DIR", documenti());
  Imposta("XDG_DESKTOP_DIR", desktop());
  Imposta("QUARNELO4_SENZA_ATTESE", QStringLiteral("1"));
  valido_ = ok;
}

TempHome::~TempHome() {
  // Backwards, so that a variable set twice would end with its first value. One that was not set
  // is removed, not left empty.
  for (auto it = ambientePrecedente_.rbegin(); it != ambientePrecedente_.rend(); ++it) {
    if (it->second)
      qputenv(it->first.constData(), *it->second);
    else
      qunsetenv(it->first.constData());
  }
  if (radice_.isEmpty()) return;
  const stdfs::path r = QFile::encodeName(radice_).toStdString();
  RendiScrivibile(r);
  std::error_code ec;
  stdfs::remove_all(r, ec);
}

void TempHome::Imposta(const char* nome, const QString& valore) {
  std::optional<QByteArray> prima;
  // qgetenv gives the same empty value for an unset variable and an empty one, so the two are told
  // apart here.
  if (qEnvironmentVariableIsSet(nome)) prima = qgetenv(nome);
  ambientePrecedente_.emplace_back(QByteArray(nome), std::move(prima));
  qputenv(nome, QFile::encodeName(valore));
}

QString TempHome::documenti() const { return percorso(u"Documents"); }
QString TempHome::desktop() const { return percorso(u"Desktop"); }
QString TempHome::config() const { return percorso(u".config"); }
QString TempHome::datiApplicazione() const { return percorso(u".local/share"); }
QString TempHome::runtime() const { return percorso(u".run"); }

QString TempHome::percorso(QStringView relativo) const {
  return home_ + u'/' + relativo.toString();
}

void ConTempHome::SetUp() {
  casa = std::make_unique<TempHome>();
  // A fatal failure here makes gtest skip the test's body, while TearDown still runs.
  ASSERT_TRUE(casa->valido()) << "temporary home not made";
}

void ConTempHome::TearDown() { casa.reset(); }

}  // namespace q4::prova
