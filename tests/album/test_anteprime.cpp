// The preview of a placed photo: made on the window thread, or taken from the worker that made
// it ahead.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "album/AnteprimeFoto.h"
#include "album/FilePagina.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/album/AmbientePagine.h"

using namespace q4;
using q4::prova::AmbientePagine;

namespace {

class Anteprime : public AmbientePagine {
 protected:
  // A camera-like photo of w x h in "FotoOrigine", and the slot that places it.
  DatiFoto Foto(const QString& nome, int w, int h) {
    QImage im(w, h, QImage::Format_RGB32);
    quint32 seme = 12345;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        seme = seme * 1664525u + 1013904223u;
        im.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, int(seme >> 24)));
      }
    im.save(fondazione().PercorsoFotoOrigine + u'/' + nome + QStringLiteral(".jpg"), "JPEG", 92);
    DatiFoto d;
    d.NomeFotoOrigine = QStringLiteral("\\%1.jpg").arg(nome);
    d.NomeFotoLocale = QStringLiteral("\\%1_3_1.jpg").arg(nome);
    return d;
  }
  static QByteArray Byte(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void TearDown() override {
    ScartaAnteprimeAnticipate();
    qunsetenv("QUARNELO4_THREAD_COPIA");
    AmbientePagine::TearDown();
  }
};

TEST_F(Anteprime, UnaAnteprimaFattaPrimaDaUnLavoratoreEQuellaCheScriveLaFinestra) {
  // A wide photo (reduced to 700 pixels) and a tall one; the scratch canvas then tells the
  // photo's own size, as the caller reads its orientation from it.
  struct Caso {
    const char* nome;
    int w, h, anteprimaW, anteprimaH;
  } const casi[] = {{"larga", 1600, 1200, 700, 525}, {"alta", 900, 1400, 700, 1089}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const DatiFoto slot = Foto(QString::fromLatin1(c.nome), c.w, c.h);
    const QString anteprima = AnteprimaFoto(slot.NomeFotoLocale);

    qputenv("QUARNELO4_THREAD_COPIA", "1");
    ASSERT_EQ(CreaAnteprimaFoto(x2, slot), EsitoAnteprima::Scritta);
    const QByteArray daSola = Byte(anteprima);
    ASSERT_FALSE(daSola.isEmpty());
    ASSERT_TRUE(QFile::remove(anteprima));

    qputenv("QUARNELO4_THREAD_COPIA", "3");
    AnticipaAnteprimeFoto({fondazione().PercorsoFotoOrigine + slot.NomeFotoOrigine});
    x2.SetCurrentImage(QImage(5, 5, QImage::Format_RGB32));  // whatever the canvas held before
    ASSERT_EQ(CreaAnteprimaFoto(x2, slot), EsitoAnteprima::Scritta);
    EXPECT_TRUE(Byte(anteprima) == daSola);
    EXPECT_EQ(x2.GetIOProperty(QStringLiteral("WIDTH")), QString::number(c.w));
    EXPECT_EQ(x2.GetIOProperty(QStringLiteral("HEIGHT")), QString::number(c.h));
    EXPECT_EQ(x2.LayersCount(), 1);
    EXPECT_EQ(x2.LayersGetWidth(0), c.anteprimaW);
    EXPECT_EQ(x2.LayersGetHeight(0), c.anteprimaH);
    ScartaAnteprimeAnticipate();
  }
}

}  // namespace
