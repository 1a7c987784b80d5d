// Photos turned upright from their EXIF orientation, and the turn of a picker's thumbnail into
// a copy in the working folder's "FotoTemp".
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "album/RoutineFoto.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/foundation/FixtureRoutine.h"

namespace q4 {
namespace {

using imaging::ImageCanvas;
using imaging::ThumbStripModel;

const QRgb Rosso = qRgb(255, 0, 0), Verde = qRgb(0, 255, 0), Blu = qRgb(0, 0, 255),
           Bianco = qRgb(255, 255, 255);
constexpr int Tolleranza = 40;

struct Stored {
  QImage immagine;
  int orientamento = 0;
};

// The picture as stored in the file (no EXIF turn) and the orientation it claims.
Stored Leggi(const QString& percorso) {
  imaging::LoadedImage li;
  QString errore;
  if (!imaging::ReadImageFile(percorso, li, errore)) return {};
  return {li.image, li.params.exifOrientation};
}

// The colours at the centres of the four quadrants: top left, top right, bottom left, bottom
// right.
void AttendeQuadranti(const QImage& img, QRgb tl, QRgb tr, QRgb bl, QRgb br) {
  const int w = img.width(), h = img.height();
  EXPECT_TRUE(prova::Vicino(prova::Pixel(img, w / 4, h / 4), tl, Tolleranza)) << "top left";
  EXPECT_TRUE(prova::Vicino(prova::Pixel(img, 3 * w / 4, h / 4), tr, Tolleranza)) << "top right";
  EXPECT_TRUE(prova::Vicino(prova::Pixel(img, w / 4, 3 * h / 4), bl, Tolleranza)) << "bottom left";
  EXPECT_TRUE(prova::Vicino(prova::Pixel(img, 3 * w / 4, 3 * h / 4), br, Tolleranza))
      << "bottom right";
}

class RotazioneFoto : public prova::ConCartelleRoutine {
 protected:
  // A 40 x 30 photo in four quadrants, with an EXIF orientation when one is given.
  QString Foto(const QString& relativo, int orientamento = 0) {
    const QString p = casa->percorso(relativo);
    EXPECT_TRUE(prova::SalvaJpeg(prova::Quadranti(40, 30), p));
    if (orientamento > 0) {
      EXPECT_TRUE(prova::ScriviOrientamentoExif(p, orientamento));
    }
    return p;
  }
};

TEST_F(RotazioneFoto, Orientamento6GiraADestra) {
  const QString p = Foto(u"foto/sei.jpg"_qs, 6);
  ASSERT_EQ(Leggi(p).orientamento, 6);
  ImageCanvas tela;
  EXPECT_EQ(RuotaFotoDaExif(tela, p), -90.0f);
  const Stored s = Leggi(p);
  EXPECT_EQ(s.immagine.size(), QSize(30, 40));
  // Turned a quarter clockwise: the top left corner goes to the top right.
  AttendeQuadranti(s.immagine, Blu, Rosso, Bianco, Verde);
  // Upright now: a viewer must not turn it again.
  EXPECT_EQ(s.orientamento, 1);
  EXPECT_EQ(RuotaFotoDaExif(tela, p), 0.0f);
}

TEST_F(RotazioneFoto, Orientamento8GiraASinistra) {
  const QString p = Foto(u"foto/otto.jpg"_qs, 8);
  ImageCanvas tela;
  EXPECT_EQ(RuotaFotoDaExif(tela, p), 90.0f);
  const Stored s = Leggi(p);
  EXPECT_EQ(s.immagine.size(), QSize(30, 40));
  // A quarter anticlockwise: the top right corner goes to the top left.
  AttendeQuadranti(s.immagine, Verde, Bianco, Rosso, Blu);
  EXPECT_EQ(s.orientamento, 1);
}

TEST_F(RotazioneFoto, AltriOrientamentiLascianoIlFileComE) {
  for (const int o : {0, 1, 3, 5}) {
    SCOPED_TRACE(o);
    const QString p = Foto(u"foto/altro.jpg"_qs, o);
    const QByteArray prima = prova::LeggiBytes(p);
    ImageCanvas tela;
    EXPECT_EQ(RuotaFotoDaExif(tela, p), 0.0f);
    EXPECT_EQ(prova::LeggiBytes(p), prima);
  }
}

TEST_F(RotazioneFoto, FileMancanteODanneggiato) {
  ImageCanvas tela;
  EXPECT_EQ(RuotaFotoDaExif(tela, casa->percorso(u"foto/mancante.jpg")), 0.0f);
  EXPECT_FALSE(QFileInfo::exists(casa->percorso(u"foto/mancante.jpg")));

  // The header says 6, the picture data stop halfway: the angle is read, the file stays whole.
  const QString p = Foto(u"foto/tronca.jpg"_qs, 6);
  QByteArray dati = prova::LeggiBytes(p);
  dati.chop(dati.size() / 3);
  ASSERT_TRUE(prova::ScriviFile(p, dati));
  EXPECT_EQ(RuotaFotoDaExif(tela, p), -90.0f);
  EXPECT_EQ(prova::LeggiBytes(p), dati);

  // Not a picture at all.
  ASSERT_TRUE(prova::ScriviFile(casa->percorso(u"foto/testo.jpg"), "non una foto"));
  EXPECT_EQ(RuotaFotoDaExif(tela, casa->percorso(u"foto/testo.jpg")), 0.0f);
  EXPECT_EQ(prova::LeggiBytes(casa->percorso(u"foto/testo.jpg")), QByteArray("non una foto"));
}

// ---- the picker's thumbnail -------------------------------------------------------------------

class RotazioneMiniatura : public RotazioneFoto {
 protected:
  void SetUp() override {
    RotazioneFoto::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CreaCartelleLavoro().riuscito());
    striscia.ThumbAutoOrientation(false);
  }
  void Aggiungi(const QString& percorso) {
    const int n = striscia.ThumbCount();
    striscia.ThumbInsertFile(n, percorso);
    striscia.ThumbSetText(n, 2, QFileInfo(percorso).fileName());
  }
  QString FotoTemp() const { return lavoro() + u"/FotoTemp"_qs; }
  // The strip's files in order; under each picture its file name.
  QStringList FileStriscia() const {
    QStringList l;
    for (int i = 0; i < striscia.ThumbCount(); ++i) {
      l << striscia.ThumbFileName(i);
      EXPECT_EQ(striscia.ThumbGetText(i, 2), QFileInfo(l.back()).fileName());
    }
    return l;
  }

  ThumbStripModel striscia;
  ImageCanvas tela;
};

TEST_F(RotazioneMiniatura, LaCopiaGirataPrendeIlPostoDellaMiniatura) {
  const QString a = Foto(u"vacanze/mare.jpg"_qs), b = Foto(u"vacanze/monti.jpg"_qs);
  const QByteArray originale = prova::LeggiBytes(a);
  Aggiungi(a);
  Aggiungi(b);
  ASSERT_FALSE(QFileInfo::exists(FotoTemp()));

  RuotaFotoMiniatura(0, -90, striscia, tela);

  const QString copia = FotoTemp() + u"/mare.jpg"_qs;
  EXPECT_EQ(fondazione().FotoInLavoro, a);
  EXPECT_EQ(FileStriscia(), (QStringList{copia, b}));
  EXPECT_EQ(striscia.ThumbFileName(0), copia);
  EXPECT_EQ(striscia.SelectedThumb(), 0);
  EXPECT_EQ(striscia.SelectedCount(), 1);
  EXPECT_FALSE(striscia.StripUpdatesEnabled());
  const Stored s = Leggi(copia);
  EXPECT_EQ(s.immagine.size(), QSize(30, 40));
  AttendeQuadranti(s.immagine, Blu, Rosso, Bianco, Verde);
  EXPECT_EQ(striscia.ThumbPicture(0).width() < striscia.ThumbPicture(0).height(), true);
  EXPECT_EQ(prova::LeggiBytes(a), originale);  // the source photo is never touched
  EXPECT_FALSE(fondazione().FileSystem.IsReadOnly(copia));
}

TEST_F(RotazioneMiniatura, DueFotoConLoStessoNomeRestanoSeparate) {
  const QString a = Foto(u"estate/IMG_0001.jpg"_qs);
  const QString b = casa->percorso(u"inverno/IMG_0001.jpg");
  ASSERT_TRUE(prova::SalvaJpeg(prova::Quadranti(60, 20), b));
  Aggiungi(a);
  Aggiungi(b);
  RuotaFotoMiniatura(0, -90, striscia, tela);
  RuotaFotoMiniatura(1, 90, striscia, tela);
  const QString primaCopia = FotoTemp() + u"/IMG_0001.jpg"_qs;
  const QString secondaCopia = FotoTemp() + u"/IMG_0001__copia_1.jpg"_qs;
  EXPECT_EQ(FileStriscia(), (QStringList{primaCopia, secondaCopia}));
  // Each copy is its own photo turned.
  EXPECT_EQ(Leggi(primaCopia).immagine.size(), QSize(30, 40));
  EXPECT_EQ(Leggi(secondaCopia).immagine.size(), QSize(20, 60));
  AttendeQuadranti(Leggi(secondaCopia).immagine, Verde, Bianco, Rosso, Blu);
}

TEST_F(RotazioneMiniatura, UnaCopiaGiaGirataSiGiraAncoraAlSuoPosto) {
  const QString a = Foto(u"vacanze/mare.jpg"_qs);
  Aggiungi(a);
  RuotaFotoMiniatura(0, -90, striscia, tela);
  RuotaFotoMiniatura(0, -90, striscia, tela);
  const QString copia = FotoTemp() + u"/mare.jpg"_qs;
  EXPECT_EQ(FileStriscia(), QStringList{copia});
  EXPECT_EQ(QDir(FotoTemp()).entryList(QDir::Files), QStringList{u"mare.jpg"_qs});
  // Two quarter turns to the right: upside down.
  const Stored s = Leggi(copia);
  EXPECT_EQ(s.immagine.size(), QSize(40, 30));
  AttendeQuadranti(s.immagine, Bianco, Blu, Verde, Rosso);
}

TEST_F(RotazioneMiniatura, UnNomeLungoTieneLEstensione) {
  const QString lungo = QString(200, u'n') + u".jpg"_qs;
  const QString a = Foto(u"lunghi/"_qs + lungo);
  Aggiungi(a);
  RuotaFotoMiniatura(0, 90, striscia, tela);
  const QString copia = FileStriscia().value(0);
  const QString nome = QFileInfo(copia).fileName();
  EXPECT_EQ(nome.size(), 150);
  EXPECT_TRUE(nome.endsWith(u".jpg"_qs)) << nome.toStdString();
  EXPECT_EQ(QFileInfo(copia).path(), FotoTemp());
  EXPECT_EQ(Leggi(copia).immagine.size(), QSize(30, 40));
}

TEST_F(RotazioneMiniatura, LaFotoCheLaStrisciaMostraDrittaGiraDaDritta) {
  // Stored 40 x 30 with orientation 6: the strip shows it upright, 30 x 40, red at top right.
  const QString a = Foto(u"vacanze/exif.jpg"_qs, 6);
  striscia.ThumbAutoOrientation(true);
  Aggiungi(a);
  RuotaFotoMiniatura(0, 90, striscia, tela);  // a quarter to the left of what the user saw
  const Stored s = Leggi(FileStriscia().value(0));
  EXPECT_EQ(s.orientamento, 1);
  EXPECT_EQ(s.immagine.size(), QSize(40, 30));
  AttendeQuadranti(s.immagine, Rosso, Verde, Blu, Bianco);
}

TEST_F(RotazioneMiniatura, LaSceltaMultiplaRestaComEra) {
  const QString a = Foto(u"scelte/a.jpg"_qs), b = Foto(u"scelte/b.jpg"_qs),
                c = Foto(u"scelte/c.jpg"_qs);
  Aggiungi(a);
  Aggiungi(b);
  Aggiungi(c);
  striscia.MultiSelectEnabled(true);
  striscia.SelectedThumb(2);
  striscia.SelectedThumb(1);
  RuotaFotoMiniatura(1, -90, striscia, tela);
  // Only the turned thumbnail moved into its place; c is still chosen beside it.
  EXPECT_EQ(FileStriscia(), (QStringList{a, FotoTemp() + u"/b.jpg"_qs, c}));
  EXPECT_FALSE(striscia.ThumbIsSelected(0));
  EXPECT_TRUE(striscia.ThumbIsSelected(1));
  EXPECT_TRUE(striscia.ThumbIsSelected(2));
  EXPECT_EQ(striscia.SelectedThumb(), 1);
}

TEST_F(RotazioneMiniatura, SenzaCopiaLaStrisciaRestaComEra) {
  const QString a = Foto(u"vacanze/mare.jpg"_qs);
  Aggiungi(a);
  Aggiungi(casa->percorso(u"vacanze/sparita.jpg"));
  // An index outside the strip.
  for (const std::int16_t i : {std::int16_t(-1), std::int16_t(2), std::int16_t(300)}) {
    RuotaFotoMiniatura(i, -90, striscia, tela);
    EXPECT_EQ(FileStriscia(), (QStringList{a, casa->percorso(u"vacanze/sparita.jpg")}));
  }
  // A photo that is gone: nothing to copy, nothing to show.
  RuotaFotoMiniatura(1, -90, striscia, tela);
  EXPECT_EQ(FileStriscia(), (QStringList{a, casa->percorso(u"vacanze/sparita.jpg")}));
  EXPECT_EQ(striscia.ThumbCount(), 2);
  // Without a working folder no copy can be made either.
  ASSERT_TRUE(QDir(lavoro()).removeRecursively());
  RuotaFotoMiniatura(0, -90, striscia, tela);
  EXPECT_EQ(FileStriscia(), (QStringList{a, casa->percorso(u"vacanze/sparita.jpg")}));
  EXPECT_FALSE(QFileInfo::exists(lavoro()));
}

TEST_F(RotazioneMiniatura, UnaFotoIlleggibileLasciaLaCopiaAlSuoPosto) {
  // A file that is not a picture: the plain copy stands for the turned photo.
  const QString p = casa->percorso(u"vacanze/rotta.jpg");
  ASSERT_TRUE(prova::ScriviFile(p, "non una foto"));
  Aggiungi(p);
  RuotaFotoMiniatura(0, -90, striscia, tela);
  const QString copia = FotoTemp() + u"/rotta.jpg"_qs;
  EXPECT_EQ(FileStriscia(), QStringList{copia});
  EXPECT_EQ(prova::LeggiBytes(copia), QByteArray("non una foto"));
}

}  // namespace
}  // namespace q4
