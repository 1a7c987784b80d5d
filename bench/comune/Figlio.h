#pragma once
// A measure run in a process of its own: the benchmark starts itself again with "--fase <name>
// <folder>", and the child hands its figures back on one line of its standard output. The line is
// written by std::to_chars and read by std::from_chars, so the two agree whatever locale either
// runs in: printf in the program's own locale writes a decimal comma that a reader expecting "."
// would stop at.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <system_error>

namespace figlio {

// The child's figures on one line, separated by blanks, "." as the decimal point, each the
// shortest text that reads back to the same value.
template <class... Cifre>
void Stampa(Cifre... cifre) {
  std::string riga;
  char buf[32];
  for (const double v : {double(cifre)...}) {
    if (!riga.empty()) riga += ' ';
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    riga.append(buf, r.ptr);
  }
  riga += '\n';
  std::fputs(riga.c_str(), stdout);
  std::fflush(stdout);
}

// The figures of such a line. A field that is not wholly a number is left out, so a line that
// lost a figure comes back short of it.
inline QList<double> Leggi(const QByteArray& riga) {
  QList<double> cifre;
  for (const QByteArray& campo : riga.simplified().split(' ')) {
    double v = 0;
    const char* fine = campo.constData() + campo.size();
    const std::from_chars_result r = std::from_chars(campo.constData(), fine, v);
    if (!campo.isEmpty() && r.ec == std::errc() && r.ptr == fine) cifre << v;
  }
  return cifre;
}

// The phase `nome` on `cartella` in a child; its figures, what it wrote to standard error passed
// on.
inline QList<double> Esegui(const QString& nome, const QString& cartella) {
  QProcess p;
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fase"), nome, cartella});
  p.waitForFinished(-1);
  std::fputs(p.readAllStandardError().constData(), stderr);
  return Leggi(p.readAllStandardOutput());
}

}  // namespace figlio
