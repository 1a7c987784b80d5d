/*
 * Decides whether one-time notices still appear, by testing a flag for this run and then a marker
 * file on disk. Only a marker's presence counts; its content is not read.
 */
#include "foundation/Marcatori.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

bool EsisteMarcatore(const QString& nome) {
  const QString percorso = PercorsoProgrammaLettura(nome);
  return !percorso.isEmpty() && QFileInfo(percorso).isFile();
}

bool CreaMarcatore(const QString& nome) {
  const QString percorso = PercorsoProgrammaScrittura(nome);
  if (percorso.isEmpty()) return false;
  QFile f(percorso);
  // WriteOnly truncates, so writing a marker that already exists succeeds too.
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.close();
  return true;
}

bool AvvisoRotazioneDaMostrare() {
  return fondazione().NonMostrareRotazione == Falso &&
         !EsisteMarcatore(QString::fromLatin1(MarcatoreRotazione));
}

bool AvvisoTastiDaMostrare() {
  return fondazione().NonMostrareAvvisoTasti[0] == Falso &&
         !EsisteMarcatore(QString::fromLatin1(MarcatoreTasti));
}

}  // namespace q4
