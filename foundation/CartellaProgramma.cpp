/*
 * Turns a relative program path into a real one by trying two roots, the user's overlay and the
 * installation. Reading takes the first root that has the name, writing uses the overlay alone,
 * and listing keeps both. Nothing is cached: the environment variable and the folders are looked
 * up again on each call.
 */
#include "foundation/CartellaProgramma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/fs/Percorsi.h"
#include "platform/shell/CartelleSpeciali.h"

namespace q4 {

namespace {

QString Installazione() {
  return QFile::decodeName(QByteArray::fromStdString(CartellaInstallazione().native()));
}

// Split after the conversion from the stored form and compared by whole component: "a/../b" is
// refused, while a name that merely contains two dots passes.
bool Rifiutato(QStringView relativo) {
  const QString r = fs::DaPercorsoMemorizzato(relativo);
  for (const QString& parte : r.split(u'/', Qt::SkipEmptyParts))
    if (parte == u"..") return true;
  return false;
}

}  // namespace

std::filesystem::path CartellaInstallazione() {
  // A variable set to nothing counts as not set. The fallback needs the QCoreApplication object to
  // exist already.
  const QByteArray env = qgetenv("QUARNELO4_PROGRAMMA");
  if (!env.isEmpty()) return std::filesystem::path(env.toStdString());
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

QString CartellaSovrapposta() {
  const auto dati = shell::LeggiCartellaSpeciale(shell::CartellaSpeciale::DatiApplicazione);
  if (dati.fallito() || dati.valore.isEmpty()) return {};
  return fs::UnisciPercorso(dati.valore, u"QUARNELO4/programma");
}

QString PercorsoProgrammaLettura(QStringView relativo) {
  if (Rifiutato(relativo)) return {};
  const QString sovrapposta = CartellaSovrapposta();
  if (!sovrapposta.isEmpty()) {
    const fs::PercorsoRisolto r = fs::RisolviMaiuscole(sovrapposta, relativo);
    if (r.trovato) return r.percorso;
  }
  const QString installazione = Installazione();
  const fs::PercorsoRisolto r = fs::RisolviMaiuscole(installazione, relativo);
  if (!r.percorso.isEmpty()) return r.percorso;
  return fs::UnisciPercorso(installazione, relativo);
}

QString PercorsoProgrammaScrittura(QStringView relativo) {
  if (Rifiutato(relativo)) return {};
  const QString sovrapposta = CartellaSovrapposta();
  if (sovrapposta.isEmpty()) return {};
  const fs::PercorsoRisolto r = fs::RisolviMaiuscole(sovrapposta, relativo);
  // A path that resolves to the overlay folder itself names no file, and the caller would
  // otherwise be handed a folder to write to.
  if (r.percorso.isEmpty() || r.percorso == sovrapposta) return {};
  const QString cartella = QFileInfo(r.percorso).path();
  if (!QDir().mkpath(cartella)) return {};
  return r.percorso;
}

QStringList CartelleProgrammaLettura(QStringView relativo) {
  QStringList cartelle;
  if (Rifiutato(relativo)) return cartelle;
  // Unlike in reading, an overlay folder does not hide the installed one, so a file name present
  // in both turns up in both listings.
  for (const QString& base : {CartellaSovrapposta(), Installazione()}) {
    if (base.isEmpty()) continue;
    const fs::PercorsoRisolto r = fs::RisolviMaiuscole(base, relativo);
    if (r.trovato && QFileInfo(r.percorso).isDir()) cartelle.append(r.percorso);
  }
  return cartelle;
}

}  // namespace q4
