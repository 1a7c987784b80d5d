/*
 * Packs an album folder into a ZIP and unpacks one, turning the library's messages into progress
 * on the window. Both directions run alike: caption, bar reset and panel first, then the blocking
 * library call, whose print callback moves the bar, and last the detail line is cleared whatever
 * the result. The library's result goes back to the caller unchanged.
 */
#include "project/ArchivioZip.h"

#include <QFile>
#include <filesystem>
#include <memory>

namespace q4 {

namespace {

std::filesystem::path Nativo(const QString& p) {
  return std::filesystem::path(QFile::encodeName(p).toStdString());
}

// The print callback of both directions: the detail line and one step of the bar.
zip::StampaMessaggio Stampa(const Avanzamento& a, int passi) {
  // The count is shared because std::function may copy the callback; copies holding their own int
  // would each count separately.
  auto conta = std::make_shared<int>(0);
  // `a` is held by reference, so the callback must not outlive the call that made it.
  return [&a, passi, conta](const zip::MessaggioZip& m) {
    if (const auto etichetta = EtichettaMessaggioZip(QString::fromStdString(m.testo))) {
      a.dettaglio(*etichetta);
      a.eventi();
    }
    a.barra(++*conta, passi);
    a.eventi();
  };
}

}  // namespace

std::optional<QString> EtichettaMessaggioZip(const QString& messaggio) {
  if (!messaggio.contains(QStringLiteral("adding")) &&
      !messaggio.contains(QStringLiteral("inflating")))
    return std::nullopt;
  // "adding: FotoOrigine/a.jpg" gives "a.jpg". Without a "/", lastIndexOf returns -1 and the whole
  // message is taken from position 0. The cut to 50 comes before the trim.
  return messaggio.mid(messaggio.lastIndexOf(u'/') + 1).left(50).trimmed();
}

QString DomandaSostituzione(const QString& file) {
  return QStringLiteral("Overwrite ") + file + u'?';
}

QString TitoloDomandaSostituzione() {
  return QStringLiteral("Modulo_zip_UnZip - File already exists");
}

zip::Risultato ZIP_cartella(const QString& percorsoAlbum, const Avanzamento& a) {
  a.didascalia(QStringLiteral("Esportazione del fotolibro in corso....."));
  a.barra(0, PassiCompressione);
  a.eventi();
  a.pannello(true);
  zip::OpzioniZip opzioni;
  opzioni.ricorsione = true;
  opzioni.radice = Nativo(percorsoAlbum);
  zip::FunzioniZip funzioni;
  funzioni.StampaMessaggioZip = Stampa(a, PassiCompressione);
  const zip::Risultato r = zip::ZpArchive(
      Nativo(percorsoAlbum), Nativo(percorsoAlbum + QStringLiteral(".zip")), opzioni, funzioni);
  a.dettaglio(QString());
  return r;
}

zip::Risultato Unzip_Cartella(
    const QString& archivio, const QString& cartella, const Avanzamento& a,
    const std::function<zip::Sostituzione(const QString& file)>& chiediSostituzione) {
  a.didascalia(QStringLiteral("Importazione del fotolibro in corso....."));
  a.barra(0, PassiEstrazione);
  a.eventi();
  a.pannello(true);
  zip::OpzioniUnzip opzioni;
  opzioni.chiediPrimaDiSostituire = true;
  opzioni.sovrascriviTutto = false;
  zip::FunzioniUnzip funzioni;
  funzioni.StampaMessaggioZip = Stampa(a, PassiEstrazione);
  if (chiediSostituzione)
    funzioni.ChiediSostituzione = [&chiediSostituzione](const std::filesystem::path& file) {
      // Undoes the encoding of Nativo, so the question shows the name as Qt text.
      return chiediSostituzione(QFile::decodeName(QByteArray::fromStdString(file.string())));
    };
  const zip::Risultato r =
      zip::Wiz_SingleEntryUnzip(Nativo(archivio), Nativo(cartella), opzioni, funzioni);
  a.dettaglio(QString());
  return r;
}

}  // namespace q4
