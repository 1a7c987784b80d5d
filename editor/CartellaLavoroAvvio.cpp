/*
 * Decides what becomes of a working folder left behind and words the result for the user.
 * PreparaCartellaLavoro drives it: SistemaCartellaLavoro deletes the folder or moves it aside,
 * then TogliCartelleRecuperoVecchie thins out the folders moved aside earlier. Both write into one
 * EsitoCartellaLavoro, which MessaggioCartellaLavoro turns into two lines. The name that
 * CartellaRecupero writes must stay readable by the pattern in CartelleRecupero, or old folders
 * are no longer found. Whole folders are deleted and moved through OperazioniCartella, so a test
 * can make either step fail.
 */
#include "editor/CartellaLavoroAvvio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace q4 {

namespace {

QString Unisci(const QString& cartella, const QString& nome) {
  return QDir(cartella).filePath(nome);
}

// True when the tree holds at least one file other than the clean-close mark and the partial
// copies a stop left.
bool ContieneFile(const QString& cartella) {
  // Hidden and system files count as content, so a folder holding just those is not taken for
  // empty. Subfolders are searched, but empty ones do not count, and linked folders are not
  // entered.
  QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    if (it.fileName() != QLatin1String(MarcaChiusuraRegolare) && !fs::CopiaParziale(it.fileName()))
      return true;
  }
  return false;
}

std::optional<OperazioniCartella>& OperazioniDiProva() {
  static std::optional<OperazioniCartella> op;
  return op;
}

}  // namespace

// The functions made here hold fs by reference, so it must outlive the returned object. Operations
// put in place by a test are returned as a copy.
OperazioniCartella OperazioniCartellaInUso(const fs::FileSystem& fs) {
  if (OperazioniDiProva()) return *OperazioniDiProva();
  OperazioniCartella op;
  op.Cancella = [&fs](const QString& c) { return CancellaAlberoLavoro(fs, c); };
  op.Sposta = [&fs](const QString& da, const QString& a) { return fs.MoveFolder(da, a); };
  return op;
}

void ImpostaOperazioniCartellaPerProva(std::optional<OperazioniCartella> op) {
  OperazioniDiProva() = std::move(op);
}

QString CartellaRecupero(const fs::FileSystem& fs, const QString& percorsoDati,
                         const QDateTime& quando) {
  // Dots stand between hours, minutes and seconds because Windows allows no colon in a file name.
  const QString base = QStringLiteral("lavoro non salvato ") +
                       quando.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
  QString percorso = Unisci(percorsoDati, base);
  // The name is exact to the second, so two folders can ask for the same one. With the plain name
  // and " (2)" both taken, the loop stops at " (3)". A file of that name blocks it as a folder
  // does.
  for (int n = 2; fs.FolderExists(percorso) || fs.FileExists(percorso); ++n)
    percorso = Unisci(percorsoDati, base + QStringLiteral(" (%1)").arg(n));
  return percorso;
}

QStringList CartelleRecupero(const QString& percorsoDati) {
  // At most six digits are accepted in the brackets, so toInt cannot overflow. The pattern is
  // compiled once and kept.
  static const QRegularExpression nome(
      QStringLiteral("^lavoro non salvato (\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2})(?: "
                     "\\((\\d{1,6})\\))?$"));
  struct Voce {
    QDateTime quando;
    int numero;
    QString nome;
  };
  std::vector<Voce> voci;
  const QFileInfoList elenco =
      QDir(percorsoDati).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QFileInfo& i : elenco) {
    // The clean-up deletes from this list, so a link must not get into it.
    if (i.isSymLink()) continue;
    const QRegularExpressionMatch m = nome.match(i.fileName());
    if (!m.hasMatch()) continue;
    const QDateTime quando =
        QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    // A name can fit the pattern and still hold an impossible date, such as month 13. It is left
    // out, and so never deleted.
    if (!quando.isValid()) continue;
    // The plain name counts as number 1, which puts it before the " (2)" of the same second.
    voci.push_back({quando, m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), i.fileName()});
  }
  // Compares numbers, not text: as text, "(10)" would come before "(2)" and the wrong folder would
  // pass for the oldest.
  std::sort(voci.begin(), voci.end(), [](const Voce& a, const Voce& b) {
    return a.quando != b.quando ? a.quando < b.quando : a.numero < b.numero;
  });
  QStringList nomi;
  for (const Voce& v : voci) nomi.append(v.nome);
  return nomi;
}

namespace {

// Of the folders moved aside, the newest are kept, the one just made always among them even
// when a clock set back dates it before the others. One that cannot be deleted stops none of
// the others.
void TogliCartelleRecuperoVecchie(const fs::FileSystem& fs, const OperazioniCartella& op,
                                  const QString& percorsoDati, const QString& appenaFatta,
                                  EsitoCartellaLavoro& r) {
  QStringList vecchie = CartelleRecupero(percorsoDati);
  const QString nuova = appenaFatta.isEmpty() ? QString() : QFileInfo(appenaFatta).fileName();
  int tenute = CartelleRecuperoTenute;
  // The folder just made leaves the list and takes one of the three places. With four older ones
  // beside it, tenute is 2 and the loop deletes the two oldest, leaving two plus the new one. When
  // nothing was moved aside, nuova is empty, matches no name, and three older ones stay.
  if (vecchie.removeAll(nuova) > 0) --tenute;
  for (qsizetype i = 0; i + tenute < vecchie.size(); ++i) {
    const QString cartella = Unisci(percorsoDati, vecchie[i]);
    const fs::Esito e = op.Cancella(cartella);
    // The disk decides, not the reported outcome: a folder that is gone counts as deleted even
    // after an error. One still there after a reported success is listed with a general access
    // error, so the user always gets a reason.
    if (!fs.FolderExists(cartella))
      r.tolte.append(vecchie[i]);
    else
      r.nonTolte.push_back(
          {vecchie[i], e.fallito() ? e : fs::Esito::Errore(fs::ErroreAccessoPercorso, cartella)});
  }
}

EsitoCartellaLavoro SistemaCartellaLavoro(const fs::FileSystem& fs, const OperazioniCartella& op,
                                          const QString& percorsoLavoro,
                                          const QString& percorsoDati, const QDateTime& adesso) {
  using Caso = EsitoCartellaLavoro::Caso;
  EsitoCartellaLavoro r;
  if (percorsoLavoro.isEmpty() || !fs.FolderExists(percorsoLavoro)) return r;

  const bool regolare =
      fs.FileExists(Unisci(percorsoLavoro, QString::fromLatin1(MarcaChiusuraRegolare)));
  // With the mark present the tree is not searched: whatever it holds was already saved or given
  // up.
  if (regolare || !ContieneFile(percorsoLavoro)) {
    // Nothing unsaved is in it: delete it, read-only files included.
    const fs::Esito e = op.Cancella(percorsoLavoro);
    // An error is ignored when the folder is gone all the same.
    if (e.riuscito() || !fs.FolderExists(percorsoLavoro)) {
      r.caso = Caso::Cancellata;
      return r;
    }
    // Kept while the move is tried: it turns the case into Spostata, and it is the reason shown if
    // the move fails too.
    r.errore = e;
  }

  // Kept whole: a rename inside the data folder, which never copies or half-deletes anything.
  const QString destinazione = CartellaRecupero(fs, percorsoDati, adesso);
  const fs::Esito m = op.Sposta(percorsoLavoro, destinazione);
  if (m.riuscito()) {
    // Recuperata is left for a folder that held files and had no mark, where no deletion was
    // tried.
    r.caso = regolare || r.errore.fallito() ? Caso::Spostata : Caso::Recuperata;
    r.spostataIn = destinazione;
    // The folder the user is sent to holds the session's files, not the hidden halves of the
    // copies the stop cut short.
    fs::TogliCopieParziali(destinazione);
    return r;
  }
  r.caso = Caso::Bloccata;
  // The deletion's error, when there is one, wins over the move's.
  if (r.errore.riuscito()) r.errore = m;
  return r;
}

}  // namespace

EsitoCartellaLavoro PreparaCartellaLavoro(const fs::FileSystem& fs, const OperazioniCartella& op,
                                          const QString& percorsoLavoro,
                                          const QString& percorsoDati, const QDateTime& adesso) {
  // The working folder is settled first, because the clean-up needs the name of the folder just
  // made to spare it.
  EsitoCartellaLavoro r = SistemaCartellaLavoro(fs, op, percorsoLavoro, percorsoDati, adesso);
  // A program that must stop touches nothing more.
  if (r.caso != EsitoCartellaLavoro::Caso::Bloccata)
    TogliCartelleRecuperoVecchie(fs, op, percorsoDati, r.spostataIn, r);
  return r;
}

// First builds the sentence about older folders, then adds it to the message of the case. Both
// lines are cleared at the start, so two empty lines mean there is nothing to show.
void MessaggioCartellaLavoro(const EsitoCartellaLavoro& esito, const QString& percorsoLavoro,
                             QString& riga1, QString& riga2, MomentoCartellaLavoro momento) {
  using Caso = EsitoCartellaLavoro::Caso;
  const QChar cr(13);
  riga1.clear();
  riga2.clear();
  QStringList parti;
  if (!esito.tolte.isEmpty())
    parti.append((esito.tolte.size() == 1 ? QStringLiteral("è stata cancellata la cartella ")
                                          : QStringLiteral("sono state cancellate le cartelle ")) +
                 QStringLiteral("''") + esito.tolte.join(QStringLiteral("'', ''")) +
                 QStringLiteral("''"));
  if (!esito.nonTolte.empty()) {
    QStringList nomi;
    for (const EsitoCartellaLavoro::NonTolta& n : esito.nonTolte) {
      // The bracket opened here is closed when the name is appended, after the optional path.
      QString nome = QStringLiteral("''") + n.nome + QStringLiteral("'' (tipo errore:  ") +
                     n.errore.descrizione();
      // Where the deletion stopped, when that is inside the folder.
      if (!n.errore.percorso.isEmpty() && QFileInfo(n.errore.percorso).fileName() != n.nome)
        nome += QStringLiteral(", su ") + QDir::toNativeSeparators(n.errore.percorso);
      nomi.append(nome + u')');
    }
    parti.append((esito.nonTolte.size() == 1
                      ? QStringLiteral("non è stato possibile cancellare del tutto la cartella ")
                      : QStringLiteral("non è stato possibile cancellare del tutto le cartelle ")) +
                 nomi.join(QStringLiteral(", ")));
  }
  QString tolte;
  if (!parti.isEmpty())
    tolte = QStringLiteral(
                "Si tengono solo le %1 cartelle più recenti di questo tipo, per non "
                "occupare spazio sul disco: ")
                .arg(CartelleRecuperoTenute) +
            parti.join(QStringLiteral("; ")) + u'.';
  const bool chiusura = momento == MomentoCartellaLavoro::Chiusura;
  if (chiusura && (esito.caso == Caso::Recuperata || esito.caso == Caso::Spostata)) {
    riga1 = QStringLiteral(
        "ATTENZIONE: la cartella di lavoro dell'album chiuso non si può cancellare del tutto");
    if (esito.errore.fallito()) {
      riga1 += QStringLiteral(" (tipo errore:  ") + esito.errore.descrizione();
      // The entry that refused, where it is now, for the user who wants to remove it by hand.
      QString dove = esito.errore.percorso;
      // The error names a path under the old place, so its start is exchanged for the new folder:
      // "lavoro/1/a.jpg" becomes "1/a.jpg" inside spostataIn. The slash added to the prefix keeps
      // a neighbour such as "lavoro2" from matching.
      if (const QString prima = QDir::cleanPath(percorsoLavoro) + u'/';
          !esito.spostataIn.isEmpty() && dove.startsWith(prima))
        dove = QDir(esito.spostataIn).filePath(dove.mid(prima.size()));
      if (!dove.isEmpty()) riga1 += QStringLiteral(", su ") + QDir::toNativeSeparators(dove);
      riga1 += u')';
    }
    riga1 += u'.';
    riga2 = QStringLiteral("È stata spostata nella cartella:") + cr +
            QDir::toNativeSeparators(esito.spostataIn) + cr +
            QStringLiteral("Il prossimo album parte da una cartella di lavoro vuota.");
    if (!tolte.isEmpty()) riga2 += cr + tolte;
    return;
  }
  switch (esito.caso) {
    case Caso::Assente:
    case Caso::Cancellata:
      // These two cases are silent unless older folders were deleted or refused to go; then that
      // sentence becomes the message.
      if (tolte.isEmpty()) return;
      riga1 = QStringLiteral(
                  "Le cartelle di lavoro delle sessioni non chiuse correttamente erano più di %1.")
                  .arg(CartelleRecuperoTenute);
      riga2 = tolte;
      return;
    case Caso::Recuperata:
      riga1 = QStringLiteral(
          "ATTENZIONE: l'ultima sessione di lavoro non è stata chiusa correttamente.");
      riga2 = QStringLiteral(
                  "Le modifiche non salvate non si possono recuperare: riaprendo l'album lo "
                  "si ritrova com'era all'ultimo salvataggio.") +
              cr +
              QStringLiteral(
                  "I file delle pagine di quella sessione (livelli, testi, anteprime e foto) "
                  "sono stati conservati nella cartella:") +
              cr + QDir::toNativeSeparators(esito.spostataIn);
      if (!tolte.isEmpty()) riga2 += cr + tolte;
      return;
    case Caso::Spostata:
      riga1 = QStringLiteral(
          "ATTENZIONE: la cartella di lavoro della sessione precedente non si può cancellare.");
      riga2 = QStringLiteral("È stata spostata nella cartella:") + cr +
              QDir::toNativeSeparators(esito.spostataIn);
      if (!tolte.isEmpty()) riga2 += cr + tolte;
      return;
    // No sentence on older folders here: PreparaCartellaLavoro skips the clean-up in this case.
    case Caso::Bloccata:
      riga1 = (chiusura ? QStringLiteral("ATTENZIONE: la cartella di lavoro dell'album chiuso "
                                         "non si può né cancellare né spostare:")
                        : QStringLiteral("ATTENZIONE: la cartella di lavoro della sessione "
                                         "precedente non si può né cancellare né spostare:")) +
              cr + QDir::toNativeSeparators(percorsoLavoro) + cr +
              QStringLiteral("tipo errore:  ") + esito.errore.descrizione();
      riga2 = QStringLiteral(
          "Il programma verrà chiuso senza toccarla. Spostare a mano la cartella, poi "
          "riavviare il programma.");
      return;
  }
}

void MessaggioCartellaProgetti(const QString& progetti, QString& riga1, QString& riga2) {
  riga1 = QStringLiteral("ATTENZIONE: non è stato possibile creare la cartella dei progetti:") +
          QChar(13) + QDir::toNativeSeparators(progetti);
  riga2 = QStringLiteral("Il programma non può funzionare senza questa cartella e verrà chiuso.");
}

}  // namespace q4
