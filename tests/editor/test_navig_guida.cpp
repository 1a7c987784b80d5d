// A driver for looking at the navigators on a real screen, not a test: skipped unless
// Q4_GUIDA_NAVIGATORI is set (run it with QT_QPA_PLATFORM=xcb under a display). It writes a
// 16-page album of the format in Q4_GUIDA_FORMATO ("orizz" by default) with photos, saves it
// through project storage, opens it again as the open command does and then keeps the window
// running, for the mouse and the keyboard, until the file named by Q4_GUIDA_FINE exists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "album/DatiAlbum.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class GuidaNavigatori : public ProvaFinestra {};

QImage FotoDiProva(int n, int w, int h) {
  QImage im(w, h, QImage::Format_RGB32);
  QPainter p(&im);
  const QColor cielo = QColor::fromHsv((n * 37) % 360, 90, 235);
  p.fillRect(im.rect(), cielo);
  p.setBrush(QColor::fromHsv((n * 37 + 120) % 360, 160, 150));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPoint(w / 2, h + h / 3), w * 2 / 3, h * 2 / 3);
  p.setBrush(QColor(255, 230, 120));
  p.drawEllipse(QPoint(w * 3 / 4, h / 4), h / 8, h / 8);
  p.setPen(QPen(Qt::white));
  QFont font = p.font();
  font.setPixelSize(h / 5);
  p.setFont(font);
  p.drawText(im.rect(), Qt::AlignCenter, QString::number(n));
  return im;
}

TEST_F(GuidaNavigatori, AlbumApertoPerLoSchermo) {
  if (qEnvironmentVariableIsEmpty("Q4_GUIDA_NAVIGATORI")) GTEST_SKIP() << "only on a display";
  ui::testing::SetModalHook({});
  const QString formato = qEnvironmentVariable("Q4_GUIDA_FORMATO", QStringLiteral("orizz"));
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  StatoAlbum& a = album();
  a.FormatoAlbum = formato;
  a.TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  f.PosizionaNavigatore();
  for (int p = 1; p <= a.NumeroPagine; ++p) {
    a.Pagine[std::size_t(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[std::size_t(p)].NumeroModello = 1 + p % 8;
  }
  const QString origine = fondazione().PercorsoFotoOrigine;
  for (int n = 1; n <= 12; ++n) {
    const bool verticale = n % 3 == 0;
    const QImage im = FotoDiProva(n, verticale ? 900 : 1200, verticale ? 1200 : 900);
    ASSERT_TRUE(im.save(origine + QStringLiteral("/foto%1.jpg").arg(n, 2, 10, QLatin1Char('0'))));
  }
  // Two photos on album page 1, one on page 2.
  struct Posata {
    int record, slot, foto, x, y;
  };
  for (const Posata& s :
       {Posata{3, 1, 1, 30, 30}, Posata{3, 2, 3, 300, 60}, Posata{4, 1, 2, 80, 50}}) {
    const QString nome = QStringLiteral("foto%1.jpg").arg(s.foto, 2, 10, QLatin1Char('0'));
    const QString locale = QStringLiteral("foto%1_%2_%3.jpg")
                               .arg(s.foto, 2, 10, QLatin1Char('0'))
                               .arg(s.record)
                               .arg(s.slot);
    const QImage im(origine + QLatin1Char('/') + nome);
    ASSERT_TRUE(im.scaledToWidth(im.width() > im.height() ? 700 : 525)
                    .save(Lavoro() + QLatin1Char('/') + locale));
    DatiFoto& d = a.Pagine[std::size_t(s.record)].Foto[std::size_t(s.slot)];
    d.NomeFotoOrigine = QLatin1Char('\\') + nome;
    d.NomeFotoLocale = QLatin1Char('\\') + locale;
    d.Orientamento = im.width() > im.height() ? QStringLiteral("O") : QStringLiteral("V");
    d.RapportoDim = float(im.width()) / float(im.height());
    d.Altezza = 160;
    d.Larghezza = 160 * d.RapportoDim;
    d.PosX = static_cast<std::int16_t>(s.x);
    d.PosY = static_cast<std::int16_t>(s.y);
    d.Trasparenza = 255;
  }
  for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(f.FinestraDiPagina());
  }
  a.PaginaCorrente = 3;
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  // What the open command and the canvas show around the navigators: the open album's panel
  // with the page buttons, the background options with grey and sepia.
  f.Pict_pann_chiuso->SetVisible(false);
  f.Pict_pann_aperto->SetVisible(true);
  f.Pict_trasparenza_sfondo->SetVisible(true);
  f.Pict_trasparenza_sfondo->raise();
  f.PremiPannellino(1);

  const QString fine = qEnvironmentVariable("Q4_GUIDA_FINE", QStringLiteral("/tmp/q4-guida-fine"));
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(fine) && t.elapsed() < 40 * 60 * 1000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace
}  // namespace q4::prova
