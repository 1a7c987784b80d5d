// A driver for looking at the page canvas on a real display: an album made here is saved and
// opened through project storage into the shown window, which then runs until it is closed, for
// mouse and keys from outside (xdotool). Runs only with Q4_GUIDA_SCHERMO set (and a platform
// such as xcb); skipped in every ordinary run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "album/DatiAlbum.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class GuidaSchermo : public ProvaFinestra {};

QImage Foto(int w, int h, QColor a, QColor b) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  p.fillRect(img.rect(), g);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QRect(w / 4, h / 4, w / 2, h / 2));
  return img;
}

TEST_F(GuidaSchermo, UnAlbumApertoSulloSchermoFinoAllaChiusura) {
  if (qEnvironmentVariableIsEmpty("Q4_GUIDA_SCHERMO"))
    GTEST_SKIP() << "only with Q4_GUIDA_SCHERMO set, on a real display";
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  album().TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  struct Posta {
    const char* nome;
    int x, y, w, h;
    QColor a, b;
  };
  const Posta foto[] = {{"mare", 60, 50, 240, 160, QColor(20, 90, 200), QColor(120, 220, 255)},
                        {"monte", 380, 120, 200, 150, QColor(30, 140, 40), QColor(230, 200, 60)},
                        {"sera", 150, 280, 180, 135, QColor(200, 60, 30), QColor(250, 190, 90)}};
  int slot = 1;
  for (const Posta& p : foto) {
    const QImage img = Foto(p.w * 2, p.h * 2, p.a, p.b);
    const QString nome = QString::fromLatin1(p.nome);
    ASSERT_TRUE(img.save(Lavoro() + "/FotoOrigine/" + nome + ".jpg"));
    ASSERT_TRUE(img.save(Lavoro() + "/" + nome + "_3_" + QString::number(slot) + ".jpg"));
    DatiFoto& d = album().Pagine[3].Foto[size_t(slot)];
    d.NomeFotoOrigine = "\\" + nome + ".jpg";
    d.NomeFotoLocale = "\\" + nome + "_3_" + QString::number(slot) + ".jpg";
    d.PosX = static_cast<std::int16_t>(p.x);
    d.PosY = static_cast<std::int16_t>(p.y);
    d.Larghezza = static_cast<float>(p.w);
    d.Altezza = static_cast<float>(p.h);
    d.Orientamento = QStringLiteral("O");
    d.RapportoDim = float(p.w) / float(p.h);
    d.Trasparenza = 255;
    ++slot;
  }
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  f.PulsantiNavigPagine();
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  f.PulsantiNavigPagine();

  // The page-count panel stands in for the page commands, which come with the navigators.
  f.PictPagine->Click = [&f] { f.Pict_SchedaPagine->SetVisible(true); };
  f.Pict_cancellaFoto->Click = [] {};
  while (f.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace
}  // namespace q4::prova
