/*
 * Prepares an album for the cover tests and drives the cover window as a user would, with mouse
 * and key events. AlbumCopertina comes first, since it sets the format and the folders that the
 * rest relies on; ApriCopertina then gives the window that the gestures and the closing methods
 * take. Gestures are given in canvas points and turned into screen pixels by the current zoom.
 * CopertinaFattaPrima runs a whole cycle of its own, from placing photos to closing with OK, for
 * tests that need an existing cover.
 */
#include "tests/cover/ProvaCopertina.h"
#include "editing/canvas/StatoCanvas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/GeometriaFormato.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "editor/StatoEditor.h"
#include "foundation/Forms.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"

namespace q4::prova {

void ProvaCopertina::AlbumCopertina(const char* formato, bool laser, int pagineAlbum) {
  AlbumInMemoria(pagineAlbum, 3);
  StatoAlbum& a = album();
  a.FormatoAlbum = QString::fromLatin1(formato);
  a.TipoStampante = laser ? Vero : Falso;
  StatoFondazione& f = fondazione();
  f.PercorsoDati = Dati();
  f.PercorsoLavoro = Lavoro();
  f.PercorsoFotoOrigine = Lavoro() + QStringLiteral("/FotoOrigine");
  f.PaginePerFoglio = laser ? 2 : 1;
  a.SpessoreCarta = 0.2f;
  ASSERT_TRUE(QDir().mkpath(Dati() + QStringLiteral("/progetti")));
  // It takes no arguments, so the paths assigned above must already be in place.
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  statoCanvas().StoriaAttiva = Vero;
}

FormCopertina& ProvaCopertina::ApriCopertina() {
  FormCopertina& c = forms().FormCopertina();
  c.Show();
  ui::DoEvents();
  // Showing the window may not activate it, for instance without a real desktop. The flag tells
  // whether it has happened, so the activation is not run twice.
  if (statoCopertina().GiaAttivata == Falso) ui::testing::Activate(c);
  return c;
}

// Unloaded forms are deleted here, so `c` must not be used after this call.
void ProvaCopertina::ChiudiConOk(FormCopertina& c) {
  c.Pict_ok_pagine_Click();
  ui::DeleteUnloadedForms();
}

// Does not delete the unloaded forms, so that code of the window still running does not lose it.
// When cancelling, the yes must be queued before the click that asks for it.
void ProvaCopertina::ChiudiDallInterno(FormCopertina& c, bool ok) {
  if (ok) {
    c.Pict_ok_pagine_Click();
  } else {
    risposteMsg = {true};
    c.PictAnnulla_Click();
  }
}

void ProvaCopertina::CopertinaFattaPrima() {
  DatiPagina& r = album().Pagine[1];
  r.Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  r.NumeroModello = 2;
  // An ASSERT in a helper leaves just that helper; this wrapper stops the present method as well.
  ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(4));
  // Places on the landscape cover, the same share of a narrower one.
  ImpostaFormatoCopertina();
  // Needs the cover format set just above. Only horizontal places and widths are scaled: at a
  // width of 320, k is 0.5 and x(250) gives 125.
  const double k = fondazione().CopertinaLarghezza / 640.0;
  const auto x = [k](int v) { return static_cast<int>(v * k); };
  ASSERT_NO_FATAL_FAILURE(PosaFoto(1, 1, 1, x(40), 30, static_cast<float>(150 * k)));
  ASSERT_NO_FATAL_FAILURE(PosaFoto(1, 2, 2, x(250), 40, static_cast<float>(120 * k)));
  ASSERT_NO_FATAL_FAILURE(PosaFoto(1, 3, 3, x(420), 60, static_cast<float>(150 * k)));
  FormCopertina& c = ApriCopertina();
  const int t = c.ImageEnX1->AddObject();
  c.ImageEnX1->SetObjectProperty(t, QStringLiteral("TEXT"), QStringLiteral("Estate 2024"));
  c.ImageEnX1->SetObjectProperty(t, QStringLiteral("LEFT"), QString::number(x(400)));
  c.ImageEnX1->SetObjectProperty(t, QStringLiteral("TOP"), QStringLiteral("180"));
  ChiudiConOk(c);
  // The next opening must start as if no cover window had been shown before.
  resetStatoCopertina();
  // The page editor's cover command gives the page shown back.
  album().PaginaCorrente = 3;
  album().FotoCorrente = 0;
}

namespace {

// At a zoom of 50 the canvas point (101, 40) becomes (51, 20), since halves round away from zero.
QPoint Schermo(const FormCopertina& c, QPoint p) {
  const double z = c.ImageEnX1->Zoom() / 100.0;
  return QPoint(static_cast<int>(std::lround(p.x() * z)), static_cast<int>(std::lround(p.y() * z)));
}

// `tasto` is the button that changed and `tenuti` those held afterwards: a move has no changed
// button, a release none held. Delivery is immediate, so the event can live on the stack.
void Invia(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton tasto,
           Qt::MouseButtons tenuti) {
  QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), tasto, tenuti, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

void ProvaCopertina::Trascina(FormCopertina& c, QPoint da, QPoint a) {
  QWidget* w = c.ImageEnX1;
  Invia(w, QEvent::MouseButtonPress, Schermo(c, da), Qt::LeftButton, Qt::LeftButton);
  // A stop halfway gives the canvas two moves, as in a real drag, rather than one jump.
  const QPoint meta = (da + a) / 2;
  Invia(w, QEvent::MouseMove, Schermo(c, meta), Qt::NoButton, Qt::LeftButton);
  Invia(w, QEvent::MouseMove, Schermo(c, a), Qt::NoButton, Qt::LeftButton);
  Invia(w, QEvent::MouseButtonRelease, Schermo(c, a), Qt::LeftButton, Qt::NoButton);
  ui::DoEvents();
}

void ProvaCopertina::Clic(FormCopertina& c, QPoint punto, Qt::MouseButton tasto) {
  QWidget* w = c.ImageEnX1;
  Invia(w, QEvent::MouseButtonPress, Schermo(c, punto), tasto, tasto);
  Invia(w, QEvent::MouseButtonRelease, Schermo(c, punto), tasto, Qt::NoButton);
  ui::DoEvents();
}

void ProvaCopertina::DoppioClicSu(FormCopertina& c, QPoint punto) {
  QWidget* w = c.ImageEnX1;
  const QPoint p = Schermo(c, punto);
  Invia(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  Invia(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  // Qt reports the second press of a double click as its own event type, so there is no second
  // plain press.
  Invia(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  Invia(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  ui::DoEvents();
}

// The form sees the key first and may set its copy to 0, which keeps it from the canvas. The
// release starts again from the original code.
void ProvaCopertina::Tasto(FormCopertina& c, int codice, int shift) {
  int k = codice;
  c.Form_KeyDown(k, shift);
  if (k != 0 && c.ImageEnX1->CanvasKeyDown) c.ImageEnX1->CanvasKeyDown(k, shift);
  int su = codice;
  c.Form_KeyUp(su, shift);
  if (c.ImageEnX1->CanvasKeyUp) c.ImageEnX1->CanvasKeyUp(codice, shift);
}

// A file that cannot be opened gives the same empty result as an empty one, so comparing two
// contents does not prove that the files exist.
QByteArray ProvaCopertina::Contenuto(const QString& percorso) {
  QFile f(percorso);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cover is page 1 of the work folder.
QString ProvaCopertina::FileCopertina(const char* estensione) const {
  return Lavoro() + QStringLiteral("/pagina 1.") + QString::fromLatin1(estensione);
}

}  // namespace q4::prova
