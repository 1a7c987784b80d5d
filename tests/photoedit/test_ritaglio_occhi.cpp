// The crop and red-eye dialogs on a placed photo: where the selection starts, the mouse and the
// typed sizes, crops that add up, the note and the layer string after OK, the processed copy
// written before the note (and never over the source), a copy that cannot be written, the
// cover's canvas, the red lowered inside the circle only, and the copy through save and open.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "album/LivelliCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/FormModifica_OcchiRossi.h"
#include "photoedit/FormRitaglio.h"
#include "photoedit/ModificaFotoLogica.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "project/Apertura.h"
#include "project/SalvaLibro.h"
#include "tests/foundation/dialoghi.h"
#include "tests/photoedit/Ambiente.h"
#include "tests/support/CaselleProva.h"

namespace q4::prova {
namespace {

QRect Selezione(const imaging::ImageCanvas& c) {
  return QRect(QPoint(c.SelectionLeft(), c.SelectionTop()),
               QPoint(c.SelectionRight() - 1, c.SelectionBottom() - 1));
}

void Trascina(imaging::ImageCanvas& c, QPoint da, QPoint a, int shift = 0) {
  c.MouseDown(0, shift, da.x(), da.y());
  c.MouseMove(shift, (da.x() + a.x()) / 2, (da.y() + a.y()) / 2);
  c.MouseMove(shift, a.x(), a.y());
  c.MouseUp(0, shift, a.x(), a.y());
}

class RitaglioTest : public AmbienteFoto {
 protected:
  void SetUp() override {
    AmbienteFoto::SetUp();
    MettiFoto(5, 1, u"foto1.jpg"_qs, FotoSimile(1600, 1200));
    tela = TelaPagina(1);
  }
  DatiFoto& Slot() { return *SlotFotoCorrente(); }
  QString Copia() { return CopiaElaborataDelloSlot(Slot()); }
  std::unique_ptr<imaging::ImageCanvas> tela;
};

TEST_F(RitaglioTest, ApreDentroLaFotoETagliaColMouse) {
  Con<FormRitaglio>([&](FormRitaglio& d) {
    EXPECT_EQ(fondazione().FotoInLavoro, FotoOrigineDelloSlot(Slot()));
    EXPECT_EQ(Selezione(*d.ImageEnX1), QRect(QPoint(50, 50), QPoint(1549, 1149)));
    EXPECT_EQ(d.Tx_X->Text(), u"127"_qs);
    EXPECT_EQ(d.Tx_Y->Text(), u"93"_qs);
    EXPECT_EQ(d.LabMessaggio->Caption(),
              u"Per mantenere le proporzioni del ritaglio\ntenere premuto il tasto 'Alt'"_qs);
    // OK before Applica does nothing.
    Clic(d.PictOK);
    EXPECT_TRUE(d.isVisible());
    // A new rectangle drawn with the mouse (the view shows the photo fitted, about 42 %).
    const double z = d.ImageEnX1->Zoom() / 100;
    Trascina(*d.ImageEnX1, QPoint(int(10 * z), int(10 * z)), QPoint(int(810 * z), int(610 * z)));
    const QRect s = Selezione(*d.ImageEnX1);
    EXPECT_NEAR(s.left(), 10, 3);
    EXPECT_NEAR(s.width(), 800, 4);
    EXPECT_NEAR(s.height(), 600, 4);
    // The boxes follow the selection.
    EXPECT_EQ(d.Tx_X->Text().toInt(), qRound(s.width() / 11.81));
    // A drag past the picture stays inside it.
    Trascina(*d.ImageEnX1, QPoint(int(1500 * z), int(1100 * z)), QPoint(5000, 5000));
    EXPECT_TRUE(QRect(0, 0, 1600, 1200).contains(Selezione(*d.ImageEnX1)));
    Trascina(*d.ImageEnX1, QPoint(int(10 * z), int(10 * z)), QPoint(int(810 * z), int(610 * z)));
    Clic(d.PictApplica);
    EXPECT_FALSE(d.ImageEnX1->HasSelection());
    EXPECT_EQ(d.ImageEnX1->ImageWidth(), s.width());
    Clic(d.PictOK);
  });
  ASSERT_TRUE(forms().FormRitaglio().Apri(tela.get()));
  EXPECT_EQ(Slot().ParamRitaglio, u"ritaglio|"_qs);
  EXPECT_EQ(CampoLivello(*tela, 1, 12), u"ritaglio|"_qs);
  const QImage copia(Copia());
  ASSERT_FALSE(copia.isNull());
  EXPECT_NEAR(copia.width(), 800, 4);
  EXPECT_NEAR(copia.height(), 600, 4);
  // The copy's top left is the source's pixel (10, 10) onwards.
  const QImage sorgente = FotoSimile(1600, 1200);
  EXPECT_NEAR(qRed(copia.pixel(100, 300)), qRed(sorgente.pixel(110, 310)), 12);
}

TEST_F(RitaglioTest, MisureDigitateERitagliCheSiSommano) {
  Con<FormRitaglio>([&](FormRitaglio& d) {
    d.Tx_X->setFocus();
    d.Tx_X->selectAll();
    QTest::keyClicks(d.Tx_X, u"12,5x "_qs);
    EXPECT_EQ(d.Tx_X->Text(), u"12,5"_qs);  // letters and blanks cannot be typed
    QTest::keyClick(d.Tx_X, Qt::Key_Return);
    EXPECT_EQ(d.ImageEnX1->SelectionLeft(), 50);
    EXPECT_EQ(d.ImageEnX1->SelectionRight() - d.ImageEnX1->SelectionLeft(), 148);
    EXPECT_EQ(d.ImageEnX1->SelectionBottom() - d.ImageEnX1->SelectionTop(), 1098);
    EXPECT_EQ(d.focusWidget(), d.Tx_Y);
    // A typed size beyond the picture stays inside it.
    d.Tx_Y->selectAll();
    QTest::keyClicks(d.Tx_Y, u"500"_qs);
    QTest::keyClick(d.Tx_Y, Qt::Key_Return);
    EXPECT_EQ(d.ImageEnX1->SelectionBottom(), 1200);
    // Two crops add up: 1600 x 1200 to 1000 x 800, then to 400 x 300 of it.
    d.ImageEnX1->SetSelectionRect(100, 100, 1100, 900);
    Clic(d.PictApplica);
    d.ImageEnX1->SetSelectionRect(0, 0, 400, 300);
    Clic(d.PictApplica);
    EXPECT_EQ(d.ImageEnX1->ImageWidth(), 400);
    EXPECT_EQ(d.ImageEnX1->ImageHeight(), 300);
    Clic(d.PictOK);
  });
  ASSERT_TRUE(forms().FormRitaglio().Apri(tela.get()));
  EXPECT_EQ(QImage(Copia()).size(), QSize(400, 300));
}

// Ctrl+A selects a size box's whole text, as in every text box of the desktop, so what is typed
// next replaces it; the box's filter still drops a letter.
TEST_F(RitaglioTest, CtrlASceglieTuttoIlTestoDelleMisure) {
  Con<FormRitaglio>([&](FormRitaglio& d) {
    QApplication::processEvents();  // the dialog becomes the active window
    for (ui::TextBox* t : {d.Tx_X, d.Tx_Y}) {
      SCOPED_TRACE(t->objectName().toStdString());
      ASSERT_GE(t->Text().size(), 2);
      EXPECT_EQ(DigitatoDopoCtrlA(t, u"25x"_qs), u"25"_qs);
    }
    Clic(d.PictAnnulla);
  });
  EXPECT_FALSE(forms().FormRitaglio().Apri(tela.get()));
}

TEST_F(RitaglioTest, RipristinaEdEscNonScrivonoNulla) {
  Con<FormRitaglio>([&](FormRitaglio& d) {
    d.ImageEnX1->SetSelectionRect(0, 0, 100, 100);
    Clic(d.PictApplica);
    Clic(d.Pict_ripristina);
    EXPECT_EQ(d.ImageEnX1->ImageWidth(), 1600);
    EXPECT_EQ(Selezione(*d.ImageEnX1), QRect(QPoint(50, 50), QPoint(1549, 1149)));
    EXPECT_FALSE(d.RitaglioApplicato);
    Clic(d.PictOK);
    EXPECT_TRUE(d.isVisible());
    Clic(d.PictApplica);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_FALSE(forms().FormRitaglio().Apri(tela.get()));
  EXPECT_EQ(Slot().ParamRitaglio, QString());
  EXPECT_FALSE(QFile::exists(Copia()));
}

TEST_F(RitaglioTest, DopoGliOcchiRossiPartiDallaCopia) {
  // The processed copy already holds a red-eye correction: a blue picture of its own.
  QImage corretta(1600, 1200, QImage::Format_RGB32);
  corretta.fill(qRgb(20, 40, 200));
  ASSERT_TRUE(corretta.save(Copia(), "JPG", 95));
  Slot().ParamRitaglio = u"occhi rossi|1,25"_qs;
  Con<FormRitaglio>([&](FormRitaglio& d) {
    EXPECT_EQ(fondazione().FotoInLavoro, Copia());
    d.ImageEnX1->SetSelectionRect(0, 0, 300, 200);
    Clic(d.PictApplica);
    Clic(d.PictOK);
  });
  ASSERT_TRUE(forms().FormRitaglio().Apri(tela.get()));
  EXPECT_EQ(Slot().ParamRitaglio, u"ritaglio|1,25"_qs);
  EXPECT_EQ(CampoLivello(*tela, 1, 12), u"ritaglio|1,25"_qs);
  const QImage copia(Copia());
  EXPECT_EQ(copia.size(), QSize(300, 200));
  EXPECT_NEAR(qBlue(copia.pixel(150, 100)), 200, 6);
}

TEST_F(RitaglioTest, CopiaFotoDiSolaLetturaLasciaTuttoComEra) {
  QImage vecchia(64, 48, QImage::Format_RGB32);
  vecchia.fill(Qt::yellow);
  ASSERT_TRUE(vecchia.save(Copia(), "JPG", 90));
  const QByteArray prima = Contenuto(Copia());
  Slot().ParamRitaglio = u"ritaglio|0,9"_qs;
  const QString stringa = tela->LayersGetName(1);
  if (!RendiSolaLettura(Copie())) GTEST_SKIP() << "no read-only folder on this system";
  Con<FormRitaglio>([&](FormRitaglio& d) {
    d.ImageEnX1->SetSelectionRect(0, 0, 30, 20);
    Clic(d.PictApplica);
    Clic(d.PictOK);
  });
  const bool ok = forms().FormRitaglio().Apri(tela.get());
  RendiScrivibile(Copie());
  EXPECT_FALSE(ok);
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  ASSERT_EQ(messaggi.size(), 1);
  EXPECT_EQ(messaggi[0], u"ATTENZIONE: non è stato possibile salvare la foto elaborata!"_qs);
  EXPECT_EQ(Slot().ParamRitaglio, u"ritaglio|0,9"_qs);
  EXPECT_EQ(tela->LayersGetName(1), stringa);
  EXPECT_EQ(Contenuto(Copia()), prima);
  EXPECT_EQ(QDir(Copie()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(RitaglioTest, UnaFotoPiccolaHaLaSelezioneDentro) {
  MettiFoto(5, 2, u"piccola.jpg"_qs, FotoSimile(80, 60));
  album().FotoCorrente = 2;
  Con<FormRitaglio>([&](FormRitaglio& d) {
    EXPECT_EQ(Selezione(*d.ImageEnX1), QRect(QPoint(20, 15), QPoint(59, 44)));
    Clic(d.PictApplica);
    Clic(d.PictOK);
  });
  ASSERT_TRUE(forms().FormRitaglio().Apri(tela.get()));
  EXPECT_EQ(QImage(CopiaElaborataDelloSlot(*SlotFotoCorrente())).size(), QSize(40, 30));
}

TEST_F(RitaglioTest, UnaFotoIllegibileNonScriveUnaCopiaVuota) {
  ScriviByteOrigine(u"rotta.jpg"_qs, QByteArray("\xFF\xD8 non una foto"));
  Slot().NomeFotoOrigine = u"\\rotta.jpg"_qs;
  Con<FormRitaglio>([&](FormRitaglio& d) {
    EXPECT_FALSE(d.FotoCaricata);
    Clic(d.PictApplica);
    EXPECT_FALSE(d.RitaglioApplicato);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_FALSE(forms().FormRitaglio().Apri(tela.get()));
  EXPECT_TRUE(QDir(Copie()).entryList(QDir::Files).isEmpty());
}

TEST_F(RitaglioTest, DallaCopertinaScriveLaTelaDellaCopertina) {
  MettiFoto(1, 1, u"copertina.jpg"_qs, FotoSimile(400, 300));
  statoPagine().CopertinaAperta = Vero;
  album().PaginaCorrente = 1;
  auto copertina = TelaPagina(1);
  album().PaginaCorrente = 5;  // the dialog takes the cover record itself
  const QString pagina = tela->LayersGetName(1);
  Con<FormRitaglio>([&](FormRitaglio& d) {
    Clic(d.PictApplica);
    Clic(d.PictOK);
  });
  ASSERT_TRUE(forms().FormRitaglio().Apri(copertina.get()));
  EXPECT_EQ(album().PaginaCorrente, 1);
  EXPECT_EQ(RecordPagina(1)->Foto[1].ParamRitaglio, u"ritaglio|"_qs);
  EXPECT_EQ(CampoLivello(*copertina, 1, 12), u"ritaglio|"_qs);
  EXPECT_EQ(tela->LayersGetName(1), pagina);
  EXPECT_EQ(RecordPagina(5)->Foto[1].ParamRitaglio, QString());
}

TEST_F(RitaglioTest, LaCopiaPassaPerSalvataggioEApertura) {
  Con<FormRitaglio>([&](FormRitaglio& d) {
    d.ImageEnX1->SetSelectionRect(0, 0, 500, 400);
    Clic(d.PictApplica);
    Clic(d.PictOK);
  });
  ASSERT_TRUE(forms().FormRitaglio().Apri(tela.get()));
  const QByteArray copia = Contenuto(Copia());
  // Saved into an album folder and opened again into an emptied working folder.
  album().NomeAlbum = u"Prova"_qs;
  const EsitoSalvataggio salvato = SalvaIlLibro();
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString()
                                << salvato.messaggio.MsgRiga2.toStdString();
  const QString album = Dati() + u"/progetti/Prova"_qs;
  EXPECT_EQ(Contenuto(album + u"/CopiaFoto/foto1.jpg"_qs), copia);
  // The open empties the working folder and makes its folders again before copying.
  QDir(Copie()).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(Copie()));
  CopiaAlbumInLavoro(album, Lavoro());
  EXPECT_EQ(Contenuto(Copia()), copia);
  EXPECT_EQ(QImage(Copia()).size(), QSize(500, 400));
}

// ---- red eyes ---------------------------------------------------------------------------------

class OcchiRossiTest : public AmbienteFoto {
 protected:
  void SetUp() override {
    AmbienteFoto::SetUp();
    MettiFoto(5, 1, u"occhi.png"_qs, FotoOcchiRossi(600, 400, 20));
    tela = TelaPagina(1);
  }
  DatiFoto& Slot() { return *SlotFotoCorrente(); }
  QString Copia() { return CopiaElaborataDelloSlot(Slot()); }
  std::unique_ptr<imaging::ImageCanvas> tela;
};

TEST_F(OcchiRossiTest, IlRossoCalaDentroIlCerchioSoltanto) {
  fondazione().FotoInLavoro = u"/altrove/qualsiasi.jpg"_qs;  // the dialog takes the slot's image
  Con<FormModifica_OcchiRossi>([&](FormModifica_OcchiRossi& d) {
    EXPECT_EQ(d.FotoDaCorreggere, FotoOrigineDelloSlot(Slot()));
    EXPECT_TRUE(d.ImageEnX1->InteractionOption(u"SELECTCIRCLE"_qs));
    // Applica without a selection changes nothing.
    const QImage prima = d.ImageEnX1->CurrentImage();
    Clic(d.PictApplica);
    EXPECT_EQ(d.ImageEnX1->CurrentImage(), prima);
    // A circle drawn with the mouse over the left eye.
    const double z = d.ImageEnX1->Zoom() / 100;
    Trascina(*d.ImageEnX1, QPoint(int(170 * z), int(170 * z)), QPoint(int(230 * z), int(230 * z)));
    EXPECT_TRUE(d.ImageEnX1->SelectionIsCircle());
    Clic(d.PictApplica);
    // Space moves the photo in the view, the next key brings the circle back.
    QTest::keyClick(d.ImageEnX1, Qt::Key_Space);
    EXPECT_TRUE(d.ImageEnX1->InteractionOption(u"SCROLL"_qs));
    QTest::keyClick(d.ImageEnX1, Qt::Key_A);
    EXPECT_TRUE(d.ImageEnX1->InteractionOption(u"SELECTCIRCLE"_qs));
    QTest::keyClick(&d, Qt::Key_Return);  // Enter is OK
  });
  ASSERT_TRUE(forms().FormModifica_OcchiRossi().Apri(tela.get()));
  EXPECT_EQ(Slot().ParamRitaglio, u"occhi rossi|"_qs);
  EXPECT_EQ(CampoLivello(*tela, 1, 12), u"occhi rossi|"_qs);
  const QImage copia(Copia());
  ASSERT_EQ(copia.size(), QSize(600, 400));
  EXPECT_LT(qRed(copia.pixel(200, 200)), 100);          // the corrected pupil
  EXPECT_EQ(qRed(copia.pixel(400, 200)), 210);          // the other eye, outside the circle
  EXPECT_EQ(copia.pixel(50, 50), qRgb(225, 180, 150));  // the face
}

TEST_F(OcchiRossiTest, DopoUnRitaglioPartiDallaCopia) {
  // A crop made earlier: the copy is the right half of the photo, holding the second eye.
  const QImage ritagliata = FotoOcchiRossi(600, 400, 20).copy(300, 0, 300, 400);
  ASSERT_TRUE(ritagliata.save(Copia(), "PNG"));
  Slot().ParamRitaglio = u"ritaglio|1,25"_qs;
  Con<FormModifica_OcchiRossi>([&](FormModifica_OcchiRossi& d) {
    EXPECT_EQ(d.FotoDaCorreggere, Copia());
    d.ImageEnX1->SetSelectionRect(80, 180, 120, 220);
    Clic(d.PictApplica);
    Clic(d.PictOK);
  });
  ASSERT_TRUE(forms().FormModifica_OcchiRossi().Apri(tela.get()));
  EXPECT_EQ(Slot().ParamRitaglio, u"occhi rossi|1,25"_qs);
  const QImage copia(Copia());
  EXPECT_EQ(copia.size(), QSize(300, 400));  // the crop stays
  EXPECT_LT(qRed(copia.pixel(100, 200)), 100);
}

TEST_F(OcchiRossiTest, OkSenzaCorrezioneEAnnullamenti) {
  Con<FormModifica_OcchiRossi>([&](FormModifica_OcchiRossi& d) { Clic(d.PictAnnulla); });
  EXPECT_FALSE(forms().FormModifica_OcchiRossi().Apri(tela.get()));
  Con<FormModifica_OcchiRossi>([&](FormModifica_OcchiRossi& d) {
    d.ImageEnX1->SetSelectionRect(170, 170, 230, 230);
    Clic(d.PictApplica);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_FALSE(forms().FormModifica_OcchiRossi().Apri(tela.get()));
  EXPECT_EQ(Slot().ParamRitaglio, QString());
  EXPECT_FALSE(QFile::exists(Copia()));
  // OK without any Applica still writes the shown photo and sets the kind.
  Con<FormModifica_OcchiRossi>([&](FormModifica_OcchiRossi& d) { Clic(d.PictOK); });
  ASSERT_TRUE(forms().FormModifica_OcchiRossi().Apri(tela.get()));
  EXPECT_EQ(Slot().ParamRitaglio, u"occhi rossi|"_qs);
  EXPECT_EQ(QImage(Copia()).pixel(200, 200), qRgb(210, 30, 30));
}

TEST_F(OcchiRossiTest, CopiaNonScrivibile) {
  if (!RendiSolaLettura(Copie())) GTEST_SKIP() << "no read-only folder on this system";
  Con<FormModifica_OcchiRossi>([&](FormModifica_OcchiRossi& d) { Clic(d.PictOK); });
  const bool ok = forms().FormModifica_OcchiRossi().Apri(tela.get());
  RendiScrivibile(Copie());
  EXPECT_FALSE(ok);
  EXPECT_EQ(messaggi.size(), 1);
  EXPECT_EQ(Slot().ParamRitaglio, QString());
  EXPECT_EQ(CampoLivello(*tela, 1, 12), QString());
}

}  // namespace
}  // namespace q4::prova
