// The photo picker driven as the user would: a folder chosen in the tree, all its photos added,
// one taken out, OK with its questions answered; the copies reach the editor's strip, the
// working folder stays and only its scratch folder is emptied.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include "album/DatiAlbum.h"
#include "autocompose/FormNuovoAutoComponi.h"
#include "autocompose/StatoComposizione.h"
#include "editor/StatoEditor.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/controls.h"
#include "platform/forms/foldertree.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/StatoProgetto.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

class Picker : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    Azzera();
    StatoFondazione& f = fondazione();
    f.PercorsoDati = casa->percorso(u"Documents/QUARNELO4");
    f.PercorsoLavoro = f.PercorsoDati + "/progetti/Temp";
    f.PercorsoFotoOrigine = f.PercorsoLavoro + "/FotoOrigine";
    ASSERT_TRUE(QDir().mkpath(f.PercorsoFotoOrigine));
    f.MinimoFoto = {100, 70};
    nuovoAlbum().PagineDialogo = 3;  // 2 pages
    nuovoAlbum().FotoPerPagina = 3;
    editor().PagineRichieste = 2;
    album().NomeAlbum = "gita";
  }
  void TearDown() override {
    ui::testing::SetModalHook({});
    Azzera();
    ConTempHome::TearDown();
  }
  static void Azzera() {
    resetForms();
    resetFondazione();
    resetAlbum();
    resetEditor();
    resetNuovoAlbum();
    resetProgetto();
    resetComposizione();
  }
};

TEST_F(Picker, AFolderAddedOnePhotoTakenOutAndOkCopiesIntoTheEditorsStrip) {
  const QString cartella = casa->percorso(u"Pictures/gita");
  ASSERT_TRUE(QDir().mkpath(cartella));
  for (int i = 1; i <= 4; ++i) {
    QImage im(300, 200, QImage::Format_RGB32);
    im.fill(QColor(i * 40, 80, 120));
    ASSERT_TRUE(im.save(cartella + QStringLiteral("/g%1.jpg").arg(i), "JPEG", 90));
  }
  const QString scarto = fondazione().PercorsoLavoro + "/FotoTemp/vecchia.jpg";
  QDir().mkpath(QFileInfo(scarto).absolutePath());
  QFile(scarto).open(QIODevice::WriteOnly);
  const QString lavoroAltro = fondazione().PercorsoLavoro + "/pagina3.lyr";
  QFile(lavoroAltro).open(QIODevice::WriteOnly);

  imaging::ThumbStripModel editorStriscia;
  int domande = 0;
  ui::testing::SetModalHook([&](ui::Form& form) {
    QApplication::processEvents();
    if (auto* m = dynamic_cast<FormMsg*>(&form)) {
      ++domande;
      QTest::mouseClick(m->PictOK, Qt::LeftButton);
      return;
    }
    if (auto* m = dynamic_cast<FormMsgFotoMin*>(&form)) {
      QTest::mouseClick(m->PictOK, Qt::LeftButton);
      return;
    }
    auto* p = dynamic_cast<FormNuovoAutoComponi*>(&form);
    ASSERT_NE(p, nullptr);
    p->StrisciaEditor = [&] { return &editorStriscia; };
    EXPECT_EQ(p->CnTreeView1->RootFolder(), QDir::homePath());
    EXPECT_FALSE(QFileInfo::exists(scarto));
    EXPECT_TRUE(QFileInfo::exists(lavoroAltro));
    p->CnTreeView1->SetCurrentFolder(cartella);
    QApplication::processEvents();
    ASSERT_EQ(p->ImageEnMultiX1->ThumbCount(), 4);
    QTest::mouseClick(p->PictAggiungiTutte, Qt::LeftButton);
    ASSERT_EQ(p->ImageEnMultiX2->ThumbCount(), 4);
    EXPECT_EQ(p->LabMax->Caption(), QStringLiteral("max. foto 6"));
    p->ImageEnMultiX2->SelectedThumb(1);
    QTest::mouseClick(p->PictTogli, Qt::LeftButton);
    ASSERT_EQ(p->ImageEnMultiX2->ThumbCount(), 3);
    QTest::mouseClick(p->PictOK, Qt::LeftButton);
  });
  forms().FormNuovoAutoComponi().ShowModal();
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  ASSERT_EQ(editorStriscia.ThumbCount(), 3);
  const QStringList attesi = {"g1.jpg", "g3.jpg", "g4.jpg"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(QFileInfo(editorStriscia.ThumbFileName(i)).fileName(), attesi[i]);
  EXPECT_EQ(composizione().FotoSelezionate, 3);
  EXPECT_GE(domande, 1);  // the orientation question
  EXPECT_TRUE(QFileInfo::exists(lavoroAltro));
}

}  // namespace
}  // namespace q4::prova
