#include "foundation/ArchiviPulsanti.h"

#include <QDir>
#include <QHash>
#include <QtGlobal>
#include <memory>

#include "foundation/CartellaProgramma.h"
#include "platform/forms/controls.h"

namespace q4 {

namespace {

QStringList& mancanti() {
  static QStringList m;
  return m;
}

void segnala(const QString& voce, const QString& errore) {
  if (mancanti().contains(voce)) return;
  mancanti().append(voce);
  qWarning("%s", qPrintable(errore));
}

ui::PictureStore& archivio(const QString& nome) {
  // Kept for the whole run and never destroyed: its pixmaps must not outlive the application
  // object in a destructor that runs after main() has returned.
  static auto* archivi = new QHash<QString, std::shared_ptr<ui::PictureStore>>;
  auto it = archivi->find(nome);
  if (it == archivi->end()) {
    auto nuovo = std::make_shared<ui::PictureStore>(nome);
    QString errore;
    const QString cartella = QString::fromStdString(CartellaInstallazione().string());
    if (!nuovo->Load(cartella, &errore)) segnala(nome + QStringLiteral("/"), errore);
    it = archivi->insert(nome, std::move(nuovo));
  }
  return **it;
}

}  // namespace

ui::PictureStore& FormPulsanti() { return archivio(QStringLiteral("FormPulsanti")); }
ui::PictureStore& FormPulsantiBis() { return archivio(QStringLiteral("FormPulsantiBis")); }
ui::PictureStore& ArchivioCornice() { return archivio(QStringLiteral("CorniceDialogo")); }
ui::PictureStore& ArchivioFinestra(const QString& nomeFinestra) { return archivio(nomeFinestra); }

QPixmap Immagine(const ui::PictureStore& archivio, const QString& nome) {
  QString errore;
  QPixmap p = archivio.Picture(nome, &errore);
  if (p.isNull()) segnala(archivio.StoreName() + QLatin1Char('/') + nome, errore);
  return p;
}

void MostraPulsante(ui::PictureBox* pulsante, const QString& nome, bool bis) {
  if (!pulsante) return;
  const QPixmap p = bis ? ImmaginePulsantiBis(nome) : ImmaginePulsanti(nome);
  // The reset runs on every pointer move: the same picture again need not repaint.
  if (!p.isNull() && p.cacheKey() == pulsante->Picture().cacheKey()) return;
  pulsante->SetPicture(p);
}

QStringList ImmaginiMancanti() { return mancanti(); }
void AzzeraImmaginiMancanti() { mancanti().clear(); }

}  // namespace q4
