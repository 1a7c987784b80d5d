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
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "album/DatiAlbum.h"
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
#include "tests/support/ThreadContati.h"

int MainDelProgramma();

namespace {

using namespace q4;

void Scrivi(const QString& riga) {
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
    Scrivi(QStringLiteral("MSG\t") + Riga(fondazione().MsgRiga1) + u'\t' +
           Riga(fondazione().MsgRiga2));
    Clic(m->PictOK);
    return;
  }
  Scrivi(QStringLiteral("FINESTRA ") + f.objectName());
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
  const QDir foto(qEnvironmentVariable("Q4_FOTO"));
  for (const QString& nome : foto.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
    QFile::copy(foto.filePath(nome), fondazione().PercorsoFotoOrigine + u'/' + nome);
  finestra.riempiListaFoto();
  Scrivi(QStringLiteral("PILOTA foto nella striscia: ") +
         QString::number(finestra.ImageEnMultiX1->ThumbCount()));
  if (finestra.ImageEnMultiX1->ThumbCount() == 0) return false;
  finestra.ImageEnMultiX1->ThumbClick(0);
  const int pagina = album().PaginaCorrente;
  Scrivi(QStringLiteral("PILOTA foto sulla pagina %1: livelli %2")
             .arg(pagina)
             .arg(finestra.ImageEnX1->LayersCount()));
  Clic(finestra.Pict_pagina_Su);
  Scrivi(QStringLiteral("PILOTA pagina %1").arg(album().PaginaCorrente));
  Clic(finestra.Pict_pagina_Giu);
  Scrivi(QStringLiteral("PILOTA pagina %1: livelli %2")
             .arg(album().PaginaCorrente)
             .arg(finestra.ImageEnX1->LayersCount()));
  if (album().PaginaCorrente != pagina || finestra.ImageEnX1->LayersCount() < 2) return false;
  // A click in the middle of the photo chooses it.
  imaging::ImageCanvas& tela = *finestra.ImageEnX1;
  const QPointF centro(tela.LayersGetPosX(1) + tela.LayersGetWidth(1) / 2.0,
                       tela.LayersGetPosY(1) + tela.LayersGetHeight(1) / 2.0);
  QTest::mouseClick(finestra.ImageEnX1, Qt::LeftButton, {},
                    finestra.ImageEnX1->CanvasToView(centro).toPoint());
  Scrivi(QStringLiteral("PILOTA foto scelta: %1").arg(album().FotoCorrente));
  Clic(finestra.Pict_modificaFoto);
  const DatiFoto& slot =
      album().Pagine[size_t(pagina)].Foto[size_t(std::max<int>(1, album().FotoCorrente))];
  Scrivi(QStringLiteral("PILOTA colori: ") + slot.VariazioneColori);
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
  if (copione == "salva" || copione == "senzathread" || copione == "limite") {
    Scrivi(QStringLiteral("PILOTA nuovo album"));
    Clic(finestra.PictNuovo);
    if (album().AlbumAperto == Falso) {
      Scrivi(QStringLiteral("PILOTA nessun album aperto"));
      QCoreApplication::exit(3);
      return;
    }
    if (copione != "salva" && !Lavoro(finestra, copione == "senzathread")) {
      QCoreApplication::exit(3);
      return;
    }
    Scrivi(QStringLiteral("PILOTA salva"));
    Clic(finestra.PictSalva);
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
