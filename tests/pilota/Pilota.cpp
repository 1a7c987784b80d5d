// The program as a person at the screen uses it, for the tests that start it as a process of its
// own (with a file-size limit, another locale): main() is the program's own, app/main.cpp built
// here under another name, and runs unchanged; this file only plays the user. It answers every
// window the program shows modally and writes what it met to standard output, one line each:
//   "FINESTRA <name>"                      a modal window
//   "MSG<TAB><line 1><TAB><line 2>"        the message window, "\r" in the lines shown as "\r"
//   "PILOTA <what>"                        a step of the script, or why it could not go on
//
// Q4_COPIONE says what the user does once the main window waits for him:
//   (empty)  leaves through the exit button;
//   "salva"  makes a new free album "Vacanze" (horizontal, laser), saves it, leaves.
//   "senzathread"  makes the same album; from then on the system gives the program no thread
//            beyond those it runs (tests/support/ThreadContati.h: the test starts it so that
//            the limit binds it); the photos of the folder Q4_FOTO come into the photo strip,
//            the first goes onto the page, the user goes to the next page and back, opens the
//            colour dialog on the photo and gives it more red, saves and leaves.
//   "limite" the program started under a limit on its threads (the test sets it): once the
//            window is up, as many threads as Qt makes itself later come, all at once, as Qt
//            makes them; then the same as "senzathread", its threads left as they are.
// Every question is answered with OK. The offscreen platform has no window system to end the main
// loop when the program asks to end (ui::Headless() leaves that to the caller): the user's script
// ends it with the program's own exit code.
#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "album/DatiAlbum.h"
#include "cover/FormCopertina.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormParametriStoria.h"
#include "filecmds/FinestreFile.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgInput.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormNuovoAlbum.h"
#include "intake/FormSceltaNuovoAlbum.h"
#include "photoedit/FormModifica_foto.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"
#include "platform/fs/CancellaDopo.h"
#include "platform/threads/Threads.h"
#include "project/FileDatiAlbum.h"
#include "tests/support/ThreadContati.h"

int MainDelProgramma();

namespace {

using namespace q4;

// The address space the process has mapped, in bytes (0 when it cannot be read).
rlim_t SpazioMappato() {
  QFile stato(QStringLiteral("/proc/self/status"));
  if (!stato.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& riga : stato.readAll().split('\n'))
    if (riga.startsWith("VmSize:"))
      return rlim_t(riga.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
  return 0;
}

// The most address space the script lets the program have (RLIM_INFINITY: no limit of its own).
rlim_t gSpazio = RLIM_INFINITY;

bool MettiLimiteSpazio(rlim_t byte) {
  rlimit r{};
  if (::getrlimit(RLIMIT_AS, &r) != 0) return false;
  r.rlim_cur = byte == RLIM_INFINITY ? r.rlim_max : std::min(byte, r.rlim_max);
  return ::setrlimit(RLIMIT_AS, &r) == 0;
}

// From now on the system maps the process no more than `margine` bytes beyond what it has mapped
// (less than that when negative); RLIM_INFINITY takes the limit away.
bool LimitaSpazio(rlim_t margine, bool inMeno = false) {
  const rlim_t ora = SpazioMappato();
  gSpazio = margine == RLIM_INFINITY ? RLIM_INFINITY
            : inMeno                 ? (ora > margine ? ora - margine : 0)
                                     : ora + margine;
  return MettiLimiteSpazio(gSpazio);
}

// While it lives, what the script does for itself (what it writes, the texts it reads) takes
// none of the memory the limit leaves the program.
class FuoriDalLimite {
 public:
  FuoriDalLimite() { MettiLimiteSpazio(RLIM_INFINITY); }
  ~FuoriDalLimite() { MettiLimiteSpazio(gSpazio); }
  FuoriDalLimite(const FuoriDalLimite&) = delete;
  FuoriDalLimite& operator=(const FuoriDalLimite&) = delete;
};

void Scrivi(const QString& riga) {
  const FuoriDalLimite fuori;
  std::fputs(riga.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

QString Riga(QString s) { return s.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', u' '); }

const QString kAlbum = QStringLiteral("Vacanze");

void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// The user at each modal window.
void Rispondi(ui::Form& f) {
  QApplication::processEvents();
  if (auto* m = dynamic_cast<FormMsg*>(&f)) {
    {
      const FuoriDalLimite fuori;
      Scrivi(QStringLiteral("MSG\t") + Riga(fondazione().MsgRiga1) + u'\t' +
             Riga(fondazione().MsgRiga2));
    }
    Clic(m->PictOK);
    return;
  }
  {
    const FuoriDalLimite fuori;
    Scrivi(QStringLiteral("FINESTRA ") + f.objectName());
  }
  if (auto* n = dynamic_cast<FormMsgInput*>(&f)) {
    QTest::mousePress(n->PictOK, Qt::LeftButton);
  } else if (auto* s = dynamic_cast<FormParametriStoria*>(&f)) {
    Clic(s->PictOK);
  } else if (auto* d = dynamic_cast<FormFormatoPagina*>(&f)) {
    Clic(d->Pict_O_off);
  } else if (auto* d = dynamic_cast<FormTipoStampante*>(&f)) {
    Clic(d->Pict_Laser);
  } else if (auto* d = dynamic_cast<FormTipoComposizione*>(&f)) {
    Clic(d->PictCompLibera);
  } else if (auto* d = dynamic_cast<FormNuovoAlbum*>(&f)) {
    d->TexNomeAlbum->SetText(kAlbum);
    Clic(d->PictOK);
  } else if (auto* d = dynamic_cast<FormSalva*>(&f)) {
    d->TextNomeAlbum->SetText(kAlbum);
    Clic(d->PictSalva);
  } else if (auto* d = dynamic_cast<FormModifica_foto*>(&f)) {
    for (int i = 0; i < 3; ++i) Clic(d->RigaDi(Riga::Rosso).piu);
    Clic(d->PictOk);
  } else if (auto* d = dynamic_cast<FormCopertina*>(&f)) {
    Clic(d->Pict_ok_pagine);
  }
  // Any other window (the photo folders of a new album) the user closes.
  if (f.isVisible()) f.Unload();
}

void Fine() {
  if (!ProgrammaTerminato()) {
    Scrivi(QStringLiteral("PILOTA il programma non è finito con l'uscita"));
    QCoreApplication::exit(3);
    return;
  }
  QCoreApplication::exit(CodiceUscita());
}

// The photos of the folder Q4_FOTO into the photo strip, the first onto the page shown. False when
// a step could not be taken (told on standard output).
bool FotoSullaPagina(FormAlbum_libero& finestra) {
  const QDir foto(qEnvironmentVariable("Q4_FOTO"));
  for (const QString& nome : foto.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
    QFile::copy(foto.filePath(nome), fondazione().PercorsoFotoOrigine + u'/' + nome);
  finestra.riempiListaFoto();
  Scrivi(QStringLiteral("PILOTA foto nella striscia: ") +
         QString::number(finestra.ImageEnMultiX1->ThumbCount()));
  if (finestra.ImageEnMultiX1->ThumbCount() == 0) return false;
  finestra.ImageEnMultiX1->ThumbClick(0);
  Scrivi(QStringLiteral("PILOTA foto sulla pagina %1: livelli %2")
             .arg(album().PaginaCorrente)
             .arg(finestra.ImageEnX1->LayersCount()));
  return true;
}

// A click in the middle of the page's photo chooses it.
void ScegliFoto(FormAlbum_libero& finestra) {
  imaging::ImageCanvas& tela = *finestra.ImageEnX1;
  if (tela.LayersCount() < 2) return;
  const QPointF centro(tela.LayersGetPosX(1) + tela.LayersGetWidth(1) / 2.0,
                       tela.LayersGetPosY(1) + tela.LayersGetHeight(1) / 2.0);
  QTest::mouseClick(finestra.ImageEnX1, Qt::LeftButton, {},
                    finestra.ImageEnX1->CanvasToView(centro).toPoint());
}

// The threads Qt makes itself once the window is up (its connection to the session's bus, the
// folder tree's reader, the network's): how many of them run, held all at once.
int ThreadDiQt() {
  // What the start left to delete is let go first: it runs on a thread of its own meanwhile.
  fs::AttendiCancellazioni();
  std::mutex m;
  std::condition_variable cv;
  int partiti = 0;
  bool via = false;
  std::vector<std::unique_ptr<QThread>> tutti;
  for (int i = 0; i < threads::kQtsOwn; ++i) {
    tutti.emplace_back(QThread::create([&] {
      std::unique_lock g(m);
      ++partiti;
      cv.notify_all();
      cv.wait(g, [&] { return via; });
    }));
    tutti.back()->start();
  }
  int visti = 0;
  {
    std::unique_lock g(m);
    // A thread the system refused is not running, its work never run.
    cv.wait(g, [&] {
      return partiti == std::count_if(tutti.begin(), tutti.end(),
                                      [](const auto& t) { return t->isRunning(); });
    });
    visti = partiti;
    via = true;
  }
  cv.notify_all();
  for (const auto& t : tutti) t->wait();
  return visti;
}

// The album open: the photos into the strip and onto the page, a page change and back, the colour
// dialog on the photo; first, with `limita`, the program held to the threads it runs. False when
// a step could not be taken (told on standard output).
bool Lavoro(FormAlbum_libero& finestra, bool limita) {
  if (limita) {
    if (!prova::LimitaThread()) {
      Scrivi(QStringLiteral("PILOTA il limite dei thread non si mette"));
      return false;
    }
    Scrivi(QStringLiteral("PILOTA nessun thread in più: ") +
           QString::number(prova::ThreadDelProcesso()));
  }
  if (!FotoSullaPagina(finestra)) return false;
  const int pagina = album().PaginaCorrente;
  Clic(finestra.Pict_pagina_Su);
  Scrivi(QStringLiteral("PILOTA pagina %1").arg(album().PaginaCorrente));
  Clic(finestra.Pict_pagina_Giu);
  Scrivi(QStringLiteral("PILOTA pagina %1: livelli %2")
             .arg(album().PaginaCorrente)
             .arg(finestra.ImageEnX1->LayersCount()));
  if (album().PaginaCorrente != pagina || finestra.ImageEnX1->LayersCount() < 2) return false;
  ScegliFoto(finestra);
  Scrivi(QStringLiteral("PILOTA foto scelta: %1").arg(album().FotoCorrente));
  Clic(finestra.Pict_modificaFoto);
  const DatiFoto& slot =
      album().Pagine[size_t(pagina)].Foto[size_t(std::max<int>(1, album().FotoCorrente))];
  Scrivi(QStringLiteral("PILOTA colori: ") + slot.VariazioneColori);
  return true;
}

// What the album's folder holds now: the digest of its "dati.txt", whether the open reads it,
// and the folders a save left beside it.
QString AlbumSalvato() {
  const QString progetti = fondazione().PercorsoDati + QStringLiteral("/progetti");
  const QString dati = progetti + u'/' + kAlbum + QStringLiteral("/dati.txt");
  QFile file(dati);
  const QByteArray byte = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  const QStringList accanto = QDir(progetti).entryList(
      {u".*"_qs + kAlbum}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  return QStringLiteral("dati %1, si rilegge %2, accanto %3")
      .arg(QString::fromLatin1(QCryptographicHash::hash(byte, QCryptographicHash::Md5).toHex()),
           CaricaDatiAlbum(dati).riuscita ? u"sì"_qs : u"no"_qs, QString::number(accanto.size()));
}

// The album open with a photo on its page and saved; then, for each margin of Q4_MARGINI
// (megabytes, with blanks between; a negative one less than the program has mapped), the address
// space held to what the program has mapped plus that margin while the user gives the photo more
// red, goes to the next page and back, opens the cover editor and leaves it with OK, and saves.
// After each margin, the limit taken away, the state the window was left in and what the album
// folder holds; at the end one more save.
bool SenzaMemoria(FormAlbum_libero& finestra) {
  if (!FotoSullaPagina(finestra)) return false;
  const auto stato = [&](const QString& quando) {
    const FuoriDalLimite fuori;
    Scrivi(QStringLiteral("PILOTA %1: pagina %2, finestra %3, salvato %4, %5")
               .arg(quando)
               .arg(album().PaginaCorrente - 2)
               .arg(finestra.isEnabled() && finestra.PictSalva->isEnabled() ? u"attiva"_qs
                                                                            : u"inattiva"_qs)
               .arg(album().AlbumModificato == Falso ? u"sì"_qs : u"no"_qs)
               .arg(AlbumSalvato()));
  };
  Clic(finestra.PictSalva);
  stato(QStringLiteral("primo salvataggio"));
  const int pagina = album().PaginaCorrente;
  for (const QString& m : qEnvironmentVariable("Q4_MARGINI").split(u' ', Qt::SkipEmptyParts)) {
    Scrivi(QStringLiteral("PILOTA margine ") + m);
    const double mb = m.toDouble();
    if (!LimitaSpazio(rlim_t(std::abs(mb) * 1024 * 1024), mb < 0)) {
      Scrivi(QStringLiteral("PILOTA il limite della memoria non si mette"));
      return false;
    }
    ScegliFoto(finestra);
    Clic(finestra.Pict_modificaFoto);
    Scrivi(QStringLiteral("PILOTA pagina dopo"));
    Clic(finestra.Pict_pagina_Su);
    Scrivi(QStringLiteral("PILOTA pagina prima"));
    Clic(finestra.Pict_pagina_Giu);
    Scrivi(QStringLiteral("PILOTA copertina"));
    Clic(finestra.PictCopertina);
    Scrivi(QStringLiteral("PILOTA salva"));
    Clic(finestra.PictSalva);
    LimitaSpazio(RLIM_INFINITY);
    stato(QStringLiteral("dopo il margine ") + m);
    // The next margin starts from the page the album was saved on.
    if (album().PaginaCorrente != pagina) Clic(finestra.Pict_pagina_Giu);
  }
  ScegliFoto(finestra);
  Clic(finestra.Pict_modificaFoto);
  Clic(finestra.PictSalva);
  stato(QStringLiteral("ultimo salvataggio"));
  return true;
}

void Copione() {
  // Events the start-up lets run come here too: the user starts once the main loop waits.
  if (QThread::currentThread()->loopLevel() == 0) {
    QTimer::singleShot(0, Copione);
    return;
  }
  FormAlbum_libero& finestra = forms().FormAlbum_libero();
  const QByteArray copione = qgetenv("Q4_COPIONE");
  if (copione == "limite")
    Scrivi(QStringLiteral("PILOTA thread di Qt: %1 di %2").arg(ThreadDiQt()).arg(threads::kQtsOwn));
  if (copione == "salva" || copione == "senzathread" || copione == "limite" ||
      copione == "senzamemoria") {
    Scrivi(QStringLiteral("PILOTA nuovo album"));
    Clic(finestra.PictNuovo);
    if (album().AlbumAperto == Falso) {
      Scrivi(QStringLiteral("PILOTA nessun album aperto"));
      QCoreApplication::exit(3);
      return;
    }
    if (copione == "senzamemoria"
            ? !SenzaMemoria(finestra)
            : copione != "salva" && !Lavoro(finestra, copione == "senzathread")) {
      QCoreApplication::exit(3);
      return;
    }
    if (copione != "senzamemoria") {
      Scrivi(QStringLiteral("PILOTA salva"));
      Clic(finestra.PictSalva);
    }
  } else if (!copione.isEmpty()) {
    Scrivi(QStringLiteral("PILOTA copione sconosciuto: ") + QString::fromLatin1(copione));
    QCoreApplication::exit(3);
    return;
  }
  Scrivi(QStringLiteral("PILOTA esci"));
  Clic(finestra.PictEsci);
  Fine();
}

// As the application object is made, before main() loads any window.
void Prepara() {
  ui::testing::SetModalHook(Rispondi);
  QTimer::singleShot(0, Copione);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Prepara)

int main() { return MainDelProgramma(); }
