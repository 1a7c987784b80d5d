/*
 * Sets up and clears the small album that the navigator tests change. The base class runs first in
 * SetUp, since the working folders are made in its temporary home, and last in TearDown. The
 * global states are reset on both sides of a test, so nothing one test writes there reaches the
 * next. The paths kept in lavoro and origine drive the helpers: Colloca writes a photo and its
 * preview through both, then makes one slot of album() name them.
 */
#include "tests/editing/navigators/AmbienteNavigatori.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "album/GeometriaFormato.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "project/StatoProgetto.h"
#include "tests/support/AlbumDiProva.h"

namespace q4::prova {

void AmbienteNavigatori::SetUp() {
  ConTempHome::SetUp();
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  resetProgetto();
  lavoro = PreparaCartelleLavoro(*casa);
  ASSERT_FALSE(lavoro.isEmpty());
  origine = fondazione().PercorsoFotoOrigine;
  PreparaAlbumOrizzontale(20);
  album().AlbumAperto = Vero;
}

void AmbienteNavigatori::TearDown() {
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  resetProgetto();
  ConTempHome::TearDown();
}

bool AmbienteNavigatori::ScriviJpeg(const QString& percorso, int w, int h, QColor colore) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colore);
  return img.save(percorso, "JPEG", 90);
}

QString AmbienteNavigatori::FotoOrigine(const QString& nome, int w, int h) {
  const QString p = origine + QLatin1Char('/') + nome;
  EXPECT_TRUE(ScriviJpeg(p, w, h));
  return p;
}

DatiFoto& AmbienteNavigatori::Colloca(int record, int slot, const QString& nome, int w, int h) {
  FotoOrigine(nome, w, h);
  const QString base = nome.left(nome.lastIndexOf(u'.'));
  const QString ext = nome.mid(nome.lastIndexOf(u'.'));
  // Record and slot in the name keep previews of one photo apart: "a.jpg" in record 5, slot 2
  // becomes "a_5_2.jpg". The name must contain a dot.
  const QString locale = QStringLiteral("%1_%2_%3%4").arg(base).arg(record).arg(slot).arg(ext);
  ScriviJpeg(lavoro + QLatin1Char('/') + locale, w, h);
  DatiFoto& f =
      album().Pagine[static_cast<std::size_t>(record)].Foto[static_cast<std::size_t>(slot)];
  f.NomeFotoOrigine = QLatin1Char('\\') + nome;
  f.NomeFotoLocale = QLatin1Char('\\') + locale;
  f.Orientamento = w > h ? QStringLiteral("O") : w < h ? QStringLiteral("V") : QStringLiteral("Q");
  f.RapportoDim = static_cast<float>(w) / static_cast<float>(h);
  f.Larghezza = 150;
  // The height follows from the fixed width: 40 x 30 pixels give a ratio of 1.333, so 150 / 1.333
  // = 112.5.
  f.Altezza = 150 / f.RapportoDim;
  f.Trasparenza = 255;
  return f;
}

void AmbienteNavigatori::FileLavoro(const QString& nome, const QByteArray& contenuto) {
  QFile f(lavoro + QLatin1Char('/') + nome);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenuto);
}

void AmbienteNavigatori::CreaFileVuoto(const QString& percorso, const QByteArray& contenuto) {
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenuto);
}

}  // namespace q4::prova
