#pragma once
// A fixture for the file-layer tests: a folder "prova" in the test's own home, and short ways
// to name, write and look for files under it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "tests/support/TempHome.h"

namespace q4::prova {

class ConCartellaProva : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    base = casa->percorso(u"prova");
    ASSERT_TRUE(QDir().mkpath(base));
  }
  QString p(const QString& rel) const { return base + u'/' + rel; }
  void Scrivi(const QString& rel, const QByteArray& contenuto = "x") {
    QDir().mkpath(QFileInfo(p(rel)).absolutePath());
    QFile f(p(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
  }
  bool C(const QString& rel) const { return QFileInfo::exists(p(rel)); }
  QString base;
};

}  // namespace q4::prova
