// The files of a print job's set and their way into the output folder: the names the job
// writes, replaces and takes out, the put-in-place over their namesakes, and the sweep of what a
// job killed on the way left beside the output folders.
//
// A job writes its files into a hidden folder beside the output folder,
// ".<album>.in_corso.<id>", and puts them in place only once every one is whole. When the output
// folder holds files already, each namesake the job replaces is first set aside in
// ".<album>.precedente.<id>", beside the list of the names the job puts in place or takes away;
// the list goes once every file is in, and with it the files set aside. A job killed on the way
// leaves those folders, and the next one (or the lab program's start) puts the earlier files back
// from them. Nothing else in the output folder is touched.
//
// Every file goes in place by a rename, which never crosses from one disk (one mount) to
// another, and the hidden folders go where they can be made: beside the output folder (beside a
// link to it when the link's folder is on the disk it leads to, else beside the folder it leads
// to, named after that one), else inside it; one that is a disk of its own, mounted there, has
// them inside. Inside, they are hidden folders of the output folder's own name, which no job
// writes or lists as a print.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <utility>
#include <vector>

#include "platform/fs/FileAtomico.h"
#include "platform/fs/FileSystem.h"
#include "print/LavoroStampaInterno.h"

namespace q4::stampa {

namespace {

const QString kElencoNomi = QStringLiteral(".nomi");

// A file, a link (even a broken one) or a folder under that name.
bool Esiste(const QString& percorso) {
  const QFileInfo fi(percorso);
  return fi.exists() || fi.isSymLink();
}

// Renames over a file of the target's name, as the system does.
bool Sposta(const QString& da, const QString& a) { return fs::RinominaSopra(da, a).riuscito(); }

// The hidden folder of `tipo` of the job `id` of the output folder named `cartella`, in `dove`.
QString NomeNascosto(const QString& dove, const QString& cartella, const char* tipo,
                     const QString& id) {
  return dove + QStringLiteral("/.") + cartella + u'.' + QString::fromLatin1(tipo) + u'.' + id;
}

std::function<void(const QString&)>& PuntoPerProva() {
  static std::function<void(const QString&)> p;
  return p;
}

// Undoes what a job put in place, from the list in `precedente`: each new file that went in
// leaves (one that has left the job's folder `lavoro`), each file set aside goes back. True when
// all is back (the two hidden folders then go); false leaves them for the next try.
bool RimettiLaSerie(const QString& cartella, const QString& precedente, const QString& lavoro) {
  const fs::Risultato<QByteArray> elenco = fs::LeggiFile(precedente + u'/' + kElencoNomi);
  if (elenco.fallito()) return false;
  const bool lavoroCE = QFileInfo(lavoro).isDir();
  bool tutto = true;
  for (const QString& riga : QString::fromUtf8(elenco.valore).split(u'\n', Qt::SkipEmptyParts)) {
    const QString nome = riga.mid(1);
    if (nome.isEmpty() || nome.contains(u'/') || nome == u"." || nome == u"..") continue;
    const QString visibile = cartella + u'/' + nome, vecchio = precedente + u'/' + nome;
    if (riga.front() == u'+' && lavoroCE && !Esiste(lavoro + u'/' + nome) && !Esiste(vecchio) &&
        Esiste(visibile) && !QFile::remove(visibile))
      tutto = false;
    if (Esiste(vecchio) && !Sposta(vecchio, visibile)) tutto = false;
  }
  if (!tutto) return false;
  QDir(precedente).removeRecursively();
  QDir(lavoro).removeRecursively();
  return true;
}

// The inside front cover's own file: after the cover it is not among the prints.
const QString kPaginaZero = NomeFilePagina(0);

}  // namespace

std::vector<PostoSerie> PostiDelleSerie(const QString& cartellaStampe) {
  const QFileInfo fi(cartellaStampe);
  // Missing, the folder is made by the rename of the whole set in its parent.
  if (!fi.isDir()) return {{fi.absolutePath(), fi.fileName(), false}};
  const QFileInfo reale(fi.isSymLink() ? fi.canonicalFilePath() : fi.absoluteFilePath());
  const PostoSerie dentro{reale.filePath(), reale.fileName(), true};
  if (fi.isSymLink() && fs::StessoMontaggio(fi.absolutePath(), reale.filePath()))
    return {{fi.absolutePath(), fi.fileName(), false}, dentro};
  if (fs::StessoMontaggio(reale.filePath(), reale.absolutePath()))
    return {{reale.absolutePath(), reale.fileName(), false}, dentro};
  return {dentro};
}

QString CartellaNascosta(const PostoSerie& posto, const char* tipo, const QString& id) {
  return NomeNascosto(posto.dove, posto.nome, tipo, id);
}

QString NuovoIdLavoro() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8); }

void PassaDalPunto(const char* nome) {
  if (const auto& p = PuntoPerProva()) p(QString::fromLatin1(nome));
}

bool MettiAPosto(const QString& lavoro, const QString& precedente, const QString& cartella,
                 const QStringList& scritti, const QStringList& tolti, QString& errore) {
  const QFileInfo fi(cartella);
  if (!Esiste(cartella)) {
    // Nothing there to keep: the whole set takes the folder's place at once.
    const fs::Esito e = fs::RinominaSopra(lavoro, cartella);
    if (e.riuscito()) return true;
    errore = QStringLiteral("la cartella ") + cartella + QStringLiteral(" non si può creare") +
             fs::Perche(e);
    return false;
  }
  if (!fi.isDir()) {
    errore = cartella + QStringLiteral(" non è una cartella");
    return false;
  }
  QStringList nomi;  // "+name" goes in, "-name" goes out
  for (const QString& n : scritti) nomi << u'+' + n;
  for (const QString& n : tolti)
    if (!scritti.contains(n)) nomi << u'-' + n;
  for (const QString& n : nomi) {
    const QFileInfo v(cartella + u'/' + n.mid(1));
    if (v.isDir() && !v.isSymLink()) {
      errore = QStringLiteral("nella cartella ") + cartella +
               QStringLiteral(" c'è una cartella di nome ") + n.mid(1) +
               QStringLiteral(": la stampa non la sostituisce");
      return false;
    }
  }
  const auto nonAggiornabile = [&](const fs::Esito& e) {
    errore = QStringLiteral("la cartella ") + cartella + QStringLiteral(" non si può aggiornare") +
             fs::Perche(e);
  };
  if (const fs::Esito e = fs::FileSystem().CreateFolder(precedente); e.fallito()) {
    nonAggiornabile(e);
    return false;
  }
  const fs::Esito elenco =
      fs::ScriviFileAtomico(precedente + u'/' + kElencoNomi, nomi.join(u'\n').toUtf8() + '\n');
  if (elenco.fallito()) {
    QDir(precedente).removeRecursively();
    nonAggiornabile(elenco);
    return false;
  }
  PassaDalPunto("elenco scritto");
  QString guasto;
  fs::Esito perche;
  for (const QString& n : nomi) {
    const QString nome = n.mid(1), visibile = cartella + u'/' + nome;
    if (Esiste(visibile)) perche = fs::RinominaSopra(visibile, precedente + u'/' + nome);
    if (perche.riuscito() && n.front() == u'+')
      perche = fs::RinominaSopra(lavoro + u'/' + nome, visibile);
    if (perche.fallito()) {
      guasto = nome;
      break;
    }
    PassaDalPunto("file messo");
  }
  // The list gone, the new set stands: the files set aside may go.
  if (guasto.isEmpty()) perche = fs::FileSystem().DeleteFile(precedente + u'/' + kElencoNomi, true);
  if (perche.fallito()) {
    const bool rimessi = RimettiLaSerie(cartella, precedente, lavoro);
    if (guasto.isEmpty())
      nonAggiornabile(perche);
    else
      errore = QStringLiteral("il file ") + guasto + QStringLiteral(" della cartella ") + cartella +
               QStringLiteral(" non si può sostituire") + fs::Perche(perche);
    if (!rimessi)
      errore += QStringLiteral("; i file di prima sono in ") + precedente +
                QStringLiteral(" e la prossima stampa li rimette al loro posto");
    return false;
  }
  PassaDalPunto("serie a posto");
  QDir(precedente).removeRecursively();
  QDir(lavoro).removeRecursively();
  return true;
}

namespace {

// What jobs killed on the way left in `dove`: the hidden folders of the output folder of each
// name (of `nomeAlbum` alone when given), which is `dove`'s entry of that name, or with `dentro`
// `dove` itself.
void RipulisciIn(const QString& dove, const QString& nomeAlbum, bool dentro) {
  static const QRegularExpression nascosta(
      QStringLiteral("^\\.(.+)\\.(in_corso|precedente)\\.([0-9a-f]{8})$"));
  const QDir d(dove);
  // Never through a link: what lies behind it is not the program's.
  const QStringList voci =
      d.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const char* tipo : {"precedente", "in_corso"}) {
    for (const QString& v : voci) {
      const QRegularExpressionMatch m = nascosta.match(v);
      if (!m.hasMatch() || m.captured(2) != QLatin1String(tipo)) continue;
      const QString album = m.captured(1);
      if (!nomeAlbum.isEmpty() && album != nomeAlbum) continue;
      const QString percorso = d.filePath(v);
      if (!QFileInfo(percorso).isDir()) continue;  // gone with its pair already
      if (m.captured(2) == u"in_corso") {
        // Kept while the files it held may still be told from those set aside beside it.
        if (!QFileInfo::exists(NomeNascosto(dove, album, "precedente", m.captured(3)) + u'/' +
                               kElencoNomi))
          QDir(percorso).removeRecursively();
        continue;
      }
      const QString cartella = dentro ? dove : d.filePath(album);
      if (QFileInfo::exists(percorso + u'/' + kElencoNomi))
        RimettiLaSerie(cartella, percorso, NomeNascosto(dove, album, "in_corso", m.captured(3)));
      else if (!Esiste(cartella))
        Sposta(percorso, cartella);  // a whole earlier set, its place empty
      else
        QDir(percorso).removeRecursively();  // what a job that stood replaced
    }
  }
}

}  // namespace

}  // namespace q4::stampa

namespace q4 {

QString NomeFilePagina(int paginaAlbum) {
  return QStringLiteral("pagina_") + QString::number(paginaAlbum).rightJustified(2, u'0') +
         QStringLiteral(".jpg");
}

QString NomeFileFoglio(int sinistra, int destra) {
  return QStringLiteral("pagina_") + QString::number(sinistra).rightJustified(2, u'0') +
         QStringLiteral(" e ") + QString::number(destra).rightJustified(2, u'0') +
         QStringLiteral(".jpg");
}

QStringList FileScrittiDalLavoro(const LavoroStampa& L) {
  QStringList nomi;
  if (!L.accoppiate)
    for (const int r : stampa::RecordDaDisegnare(L))
      if (!(r == 2 && L.copertina)) nomi << NomeFilePagina(r - 2);
  for (const auto& [s, d] : stampa::FogliDelLavoro(L)) nomi << NomeFileFoglio(s, s + 1);
  if (L.copertina) nomi << QStringLiteral("copertina.jpg");
  if (L.copertina && L.pdf) nomi << QStringLiteral("copertina.pdf");
  if (stampa::PagineDelPdf(L) > 0) nomi << L.nomeAlbum + QStringLiteral(".pdf");
  return nomi;
}

QStringList FileToltiDalLavoro(const LavoroStampa& L) {
  return L.copertina ? QStringList{stampa::kPaginaZero} : QStringList{};
}

QStringList FileSostituitiDalLavoro(const LavoroStampa& L) {
  QStringList nomi;
  for (const QString& n : FileScrittiDalLavoro(L) + FileToltiDalLavoro(L))
    if (!nomi.contains(n) && stampa::Esiste(L.cartellaStampe + u'/' + n)) nomi << n;
  return nomi;
}

void RipulisciLavoriInterrotti(const QString& cartellaJpg, const QString& nomeAlbum) {
  stampa::RipulisciIn(cartellaJpg, nomeAlbum, false);
  // An output folder's jobs may have put their folders wherever they could be made when each
  // ran: beside a link to it, beside the folder it leads to, or inside it.
  const QDir d(cartellaJpg);
  const QString qui = QFileInfo(cartellaJpg).canonicalFilePath();
  const QStringList cartelle =
      nomeAlbum.isEmpty() ? d.entryList(QDir::Dirs | QDir::NoDotAndDotDot) : QStringList{nomeAlbum};
  for (const QString& c : cartelle) {
    const QFileInfo fi(d.filePath(c));
    if (!fi.isDir()) continue;
    const QFileInfo reale(fi.canonicalFilePath());
    std::vector<stampa::PostoSerie> posti{{reale.filePath(), reale.fileName(), true}};
    if (fs::StessoMontaggio(reale.filePath(), reale.absolutePath()))
      posti.push_back({reale.absolutePath(), reale.fileName(), false});
    for (const stampa::PostoSerie& p : posti)
      if (p.dentro || p.nome != c || QFileInfo(p.dove).canonicalFilePath() != qui)
        stampa::RipulisciIn(p.dove, p.nome, p.dentro);
  }
}

void ImpostaPuntoStampaPerProva(std::function<void(const QString& punto)> punto) {
  stampa::PuntoPerProva() = std::move(punto);
}

}  // namespace q4
