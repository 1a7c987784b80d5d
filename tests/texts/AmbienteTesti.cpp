/*
 * Puts the text tests into a known state and gives them the means to act on it: text objects made
 * from property lists, dumps of a canvas for comparison, and mouse events. The state under test is
 * global, so SetUp resets it before filling it and TearDown resets it again. While a test runs, a
 * hook answers the modal dialogs: messages are recorded in `messaggi`, and other forms go to the
 * test's own `modale`.
 */
#include "tests/texts/AmbienteTesti.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/forms/testhook.h"
#include "project/StatoProgetto.h"
#include "tests/support/AlbumDiProva.h"
#include "texts/Caratteri.h"
#include "texts/StatoTesti.h"

namespace q4::prova {

void AmbienteTesti::SetUp() {
  ConTempHome::SetUp();
  // A fatal failure in SetUp keeps the test body from running, but TearDown still runs.
  ASSERT_TRUE(casa->valido());
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  resetProgetto();
  resetTesti();
  lavoro = PreparaCartelleLavoro(*casa);
  ASSERT_FALSE(lavoro.isEmpty());
  StatoFondazione& f = fondazione();
  CaricaTabellaFont();
  DivideTabellaFont();
  f.ScalaTesto = 1;
  f.ScalaStampa = 4.5;

  StatoAlbum& a = album();
  a.NumeroPagine = 24;
  InizializzaReraRidad();
  a.FormatoAlbum = QStringLiteral("orizz");
  a.AlbumAperto = Vero;
  a.PaginaCorrente = 3;
  testi().FontNuovoTesto = QStringLiteral("Arial");
  testi().ColoreNuovoTesto = QStringLiteral("0,0,0");
  testi().DimensioneNuovoTesto = 20;
  statoCanvas().TestoCorrente = -1;

  testi().TelaPagina = &tela;
  testi().TelaCopertina = &coperta;
  InstallaRisolutoreFont();

  ui::testing::SetModalHook([this](ui::Form& form) {
    if (auto* m = dynamic_cast<FormMsg*>(&form)) {
      const StatoFondazione& fo = fondazione();
      // Copied before OK is pressed, so the record does not depend on what closing does. The list
      // counts from 1: mid(1) drops element 0, and elenco[0] is its first line.
      messaggi.push_back({fo.MsgRiga1, fo.MsgRiga2,
                          fo.MsgConElenco != Falso ? fo.MsgElenco.mid(1) : QStringList()});
      m->PictOK_Click();
      return;
    }
    if (modale) {
      modale(form);
      return;
    }
    // The failure is not fatal, so the form must still be closed for the test to go on.
    ADD_FAILURE() << "unexpected dialog " << form.objectName().toStdString();
    form.Unload();
  });
}

void AmbienteTesti::TearDown() {
  // The hook holds `this`, so it goes before the fixture does.
  ui::testing::SetModalHook({});
  resetForms();
  resetTesti();
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  resetProgetto();
  ConTempHome::TearDown();
}

int AmbienteTesti::Oggetto(imaging::ImageCanvas& t,
                           const std::vector<std::pair<const char*, QString>>& proprieta) {
  const int i = t.AddObject();
  for (const auto& [k, v] : proprieta) t.SetObjectProperty(i, QString::fromLatin1(k), v);
  return i;
}

QString AmbienteTesti::P(const imaging::ImageCanvas& t, int i, const char* chiave) {
  return t.GetObjectProperty(i, QString::fromLatin1(chiave));
}

QStringList AmbienteTesti::Proprieta(const imaging::ImageCanvas& t) {
  QStringList l;
  for (int i = 0; i < t.ObjectsCount(); ++i) {
    l.append(QStringLiteral("oggetto %1").arg(i));
    for (const auto& [k, v] : t.ObjectAt(i).props) l.append(k + u'=' + v);
  }
  return l;
}

void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }

void Premi(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Muovi(QWidget* w, QPoint p, bool premuto) {
  // In a move the changed button is always NoButton; a drag shows only in the buttons held.
  QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton,
                premuto ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Rilascia(QWidget* w, QPoint p) {
  // The buttons held are those left after the release, hence none.
  QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace q4::prova
