#pragma once
// The file-command dialogs under test: a temporary home with its data folder, every shared state
// reset, an installation folder of the test's own, and a modal hook that answers the message
// dialog and hands every other dialog to the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>

#include "album/DatiAlbum.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "project/StatoProgetto.h"
#include "tests/support/RispostaMessaggio.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

using MessaggioVisto = ModaliDiProva::Messaggio;

class AmbienteFile : public ConTempHome, protected ModaliDiProva {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    resetForms();
    resetFondazione();
    resetAlbum();
    resetProgetto();
    precedente_ = qgetenv("QUARNELO4_PROGRAMMA");
    installazione = casa->percorso(u"installazione");
    QDir().mkpath(installazione);
    qputenv("QUARNELO4_PROGRAMMA", installazione.toUtf8());
    StatoFondazione& f = fondazione();
    f.PercorsoDati = casa->documenti() + QStringLiteral("/QUARNELO4");
    f.PercorsoLavoro = f.PercorsoDati + QStringLiteral("/progetti/Temp");
    QDir().mkpath(f.PercorsoLavoro);
    InstallaModali();
  }
  void TearDown() override {
    TogliModali();
    resetForms();
    qputenv("QUARNELO4_PROGRAMMA", precedente_);
    ConTempHome::TearDown();
  }

  QString progetti() const { return fondazione().PercorsoDati + QStringLiteral("/progetti"); }

  QString installazione;

 private:
  QByteArray precedente_;
};

inline QByteArray LeggiFile(const QString& p) {
  QFile f(p);
  if (!f.open(QIODevice::ReadOnly)) return "<mancante>";
  return f.readAll();
}

inline void ScriviFile(const QString& p, const QByteArray& d) {
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(d);
}

}  // namespace q4::prova
