// A drive of the intake on a real display, for looking at it: run only when Q4_INTAKE_XVFB names
// a folder for the screenshots (QT_QPA_PLATFORM=xcb, DISPLAY set); skipped otherwise. It makes
// camera-like 24 MP photos among damaged ones, shows the photo-folder dialog and the four
// new-album dialogs, drives them with QTest and writes a screenshot of the screen at each step
// ("import -window root").
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <thread>

#include "editor/FormAlbum_libero.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormCartelle.h"
#include "intake/FormNuovoAlbum.h"
#include "intake/FormSceltaNuovoAlbum.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/intake/Intake.h"

namespace q4::prova {
namespace {

class Schermo : public ConIntake {
 protected:
  void SetUp() override {
    cartellaFoto = qEnvironmentVariable("Q4_INTAKE_XVFB");
    if (cartellaFoto.isEmpty()) GTEST_SKIP() << "set Q4_INTAKE_XVFB to a folder to drive";
    ConIntake::SetUp();
    ui::testing::SetHeadless(false);
    ui::testing::SetModalHook({});
  }
  void TearDown() override {
    if (cartellaFoto.isEmpty()) return;
    ui::testing::SetHeadless(std::nullopt);
    ConIntake::TearDown();
  }
  void Foto(const QString& nome) {
    QApplication::processEvents();
    QProcess::execute(QStringLiteral("import"),
                      {u"-window"_qs, u"root"_qs, cartellaFoto + u'/' + nome + u".png"_qs});
  }
  // Runs `passo` once the event loop is back (inside the modal loop of the dialog shown next).
  static void Poi(int ms, std::function<void()> passo) { QTimer::singleShot(ms, qApp, passo); }
  QString cartellaFoto;
};

TEST_F(Schermo, IntakeOfCameraPhotos) {
  const QString vac = cartella(u"vacanze"_qs), altra = cartella(u"altra"_qs);
  struct F {
    const char* nome;
    int o;
    const char* data;
  } foto[] = {{"IMG_0001.jpg", 1, "2019:07:04 10:00:00"},
              {"IMG_0002.jpg", 3, "2019:07:01 09:00:00"},
              {"IMG_0003.jpg", 6, "2019:07:03 12:00:00"},
              {"IMG_0004.jpg", 8, "2019:07:02 18:00:00"}};
  std::vector<std::thread> t;
  for (const F& f : foto)
    t.emplace_back([&, f] {
      ScriviFoto(vac + u'/' + QString::fromLatin1(f.nome), 6000, 4000, f.o,
                 QString::fromLatin1(f.data));
    });
  t.emplace_back(
      [&] { ScriviFoto(altra + u"/IMG_0001.jpg"_qs, 6000, 4000, 1, u"2019:06:30 08:00:00"_qs); });
  for (auto& x : t) x.join();
  QFile::copy(altra + u"/IMG_0001.jpg"_qs, vac + u"/IMG_0001_b.jpg"_qs);
  const QByteArray intera = Leggi(vac + u"/IMG_0002.jpg"_qs);
  Scrivi(vac + u"/IMG_0005.jpg"_qs, intera.left(intera.size() / 2));
  // Damaged as a bad card read leaves photos: markers whole, data scrambled or stopped half way.
  Scrivi(vac + u"/IMG_0006.jpg"_qs, JpegScansioneRimescolata(intera));
  Scrivi(vac + u"/IMG_0007.jpg"_qs, JpegMetaConFine(intera));
  Scrivi(vac + u"/appunti.jpg"_qs, "la lista della spesa");
  QFile::remove(vac + u"/IMG_0001_b.jpg"_qs);

  forms().FormAlbum_libero();    // loaded, not shown: its strip receives the copies
  QDir().mkpath(fotoOrigine());  // the working folder, where a turned photo's copy goes
  FormCartelle& f = forms().FormCartelle();
  Poi(200, [&] {
    f.CnTreeView1->SetCurrentFolder(vac);
    QTest::qWait(1500);
    Foto(u"1_cartella"_qs);
    QTest::mouseClick(f.Pict_ordina, Qt::LeftButton);
    QTest::mouseClick(f.Pict_tutte_giu, Qt::LeftButton, {}, QPoint(5, 5));
    f.CnTreeView1->SetCurrentFolder(altra);
    QTest::qWait(800);
    f.ImageEnMultiX1_ThumbClick(0);
    f.ImageEnMultiX1_ThumbDblClick(0);
    f.ImageEnMultiX2->SelectedThumb(4);  // IMG_0004, after the three damaged of 1 July
    f.ImageEnMultiX2_ThumbClick(4);
    QTest::mouseClick(f.PictRuota, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(1500);
    Foto(u"2_scelte"_qs);
    // The orientation question, then the copy with its bar, then the notice.
    Poi(600, [&] {
      if (FormMsg* m = forms().FormMsg.peek()) {
        Foto(u"3_domanda"_qs);
        m->Check1->SetValue(1);
        Poi(150, [&] {
          Foto(u"4_copia"_qs);
          Poi(2500, [&] {
            if (FormMsgFotoMin* a = forms().FormMsgFotoMin.peek()) {
              Foto(u"5_avviso"_qs);
              QTest::mouseClick(a->PictOK, Qt::LeftButton, {}, QPoint(5, 5));
            }
          });
        });
        QTest::mouseClick(m->PictOK, Qt::LeftButton, {}, QPoint(5, 5));
      }
    });
    QTest::mouseClick(f.PictOK, Qt::LeftButton, {}, QPoint(5, 5));
  });
  f.ShowModal();
  QTest::qWait(500);
  std::printf("copies: %s\n", fileOrigine().join(u", "_qs).toLocal8Bit().constData());

  // The four new-album dialogs.
  Poi(300, [&] {
    Foto(u"7_formato"_qs);
    QTest::mouseClick(forms().FormFormatoPagina().Pict_O_off, Qt::LeftButton, {}, QPoint(20, 20));
  });
  forms().FormFormatoPagina().ShowModal();
  Poi(300, [&] {
    Foto(u"8_stampante"_qs);
    QTest::mouseClick(forms().FormTipoStampante().Pict_fotografica, Qt::LeftButton, {},
                      QPoint(20, 20));
  });
  forms().FormTipoStampante().ShowModal();
  Poi(300, [&] {
    Foto(u"9_composizione"_qs);
    QTest::mouseClick(forms().FormTipoComposizione().PictCompLibera, Qt::LeftButton, {},
                      QPoint(20, 20));
  });
  forms().FormTipoComposizione().ShowModal();
  Poi(300, [&] {
    FormNuovoAlbum& n = forms().FormNuovoAlbum();
    QTest::keyClicks(n.TexNomeAlbum, u"Estate 2019"_qs);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(n.PictAvanti, Qt::LeftButton, {}, QPoint(5, 5));
    Foto(u"10_nome"_qs);
    QTest::keyClick(&n, Qt::Key_Return);
  });
  forms().FormNuovoAlbum().ShowModal();
  Foto(u"11_fine"_qs);
  std::printf("album: %s, %d pages\n", album().NomeAlbum.toLocal8Bit().constData(),
              album().NumeroPagine - 4);
}

}  // namespace
}  // namespace q4::prova
