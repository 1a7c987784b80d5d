// The effects dialog as the user drives it: its opening ticks and strip, the ticks that
// exclude one another, Enter that confirms nothing, Esc and Annulla that cancel, OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "album/DatiAlbum.h"
#include "autocompose/FormEffetti.h"
#include "autocompose/StatoComposizione.h"
#include "editor/StatoEditor.h"
#include "editor/navigators/StatoNavigatori.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

class DialogoEffetti : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    Azzera();
    album().FormatoAlbum = QStringLiteral("vert");
    fondazione().SottocartellaModello = QStringLiteral("/Modello_V");
    navigatori().CategoriaCornici = QStringLiteral("filetti\\");
    editor().CategoriaMaschere = QStringLiteral("classiche\\");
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
    resetNavigatori();
    resetComposizione();
  }
  static bool Spuntata(const ui::PictureBox* p) { return p->property("spuntata").toBool(); }
  // Shows the dialog and lets `azione` drive it.
  void Mostra(const std::function<void(FormEffetti&)>& azione) {
    bool visto = false;
    ui::testing::SetModalHook([&](ui::Form& form) {
      QApplication::processEvents();
      auto* f = dynamic_cast<FormEffetti*>(&form);
      ASSERT_NE(f, nullptr);
      visto = true;
      azione(*f);
    });
    forms().FormEffetti().ShowModal();
    EXPECT_TRUE(visto);
  }
};

TEST_F(DialogoEffetti, OpensOnTheBackgroundAndTicksExcludeOneAnother) {
  Mostra([&](FormEffetti& f) {
    EXPECT_TRUE(Spuntata(f.PictSfondo));
    EXPECT_FALSE(Spuntata(f.PictMaschera));
    EXPECT_FALSE(Spuntata(f.PictCornice));
    EXPECT_FALSE(Spuntata(f.PictTuttaPagina));
    EXPECT_GT(f.ImageEnMultiX3->ThumbCount(), 0);
    EXPECT_EQ(f.ImageEnMultiX3->ThumbGetText(0, 2), QStringLiteral("01"));
    // a vertical album's background preview is narrower than high
    EXPECT_LT(f.Image2->width(), f.Image2->height());
    EXPECT_FALSE(f.Image2->isHidden());
    QTest::mouseClick(f.PictMaschera, Qt::LeftButton);
    EXPECT_TRUE(Spuntata(f.PictMaschera));
    QTest::mouseClick(f.LabelCornice, Qt::LeftButton);
    EXPECT_TRUE(Spuntata(f.PictCornice));
    EXPECT_FALSE(Spuntata(f.PictMaschera));
    EXPECT_TRUE(f.Image3->isHidden());
    QTest::mouseClick(f.PictTuttaPagina, Qt::LeftButton);
    EXPECT_FALSE(Spuntata(f.PictCornice));
    EXPECT_FALSE(f.PictCornice->isEnabled());
    QTest::mouseClick(f.Label7, Qt::LeftButton);
    EXPECT_TRUE(f.PictCornice->isEnabled());
    EXPECT_TRUE(Spuntata(f.PictSfondo));
    // a picked background thumbnail
    f.ImageEnMultiX3_ThumbClick(1);
    EXPECT_EQ(composizione().NumeroSfondoAuto, 2);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_FALSE(f.isHidden());  // Enter confirms nothing
    QTest::mouseClick(f.PictOK, Qt::LeftButton);
  });
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(composizione().SfondoAuto, Vero);
  EXPECT_EQ(composizione().CorniceAuto, Falso);
}

TEST_F(DialogoEffetti, EscAnnullaAndTheCloseButtonCancel) {
  const std::vector<std::function<void(FormEffetti&)>> modi = {
      [](FormEffetti& f) { QTest::keyClick(&f, Qt::Key_Escape); },
      [](FormEffetti& f) { QTest::mouseClick(f.PictAnnulla, Qt::LeftButton); },
      [](FormEffetti& f) { QTest::mouseClick(f.PictEsci, Qt::LeftButton); },
  };
  for (const auto& modo : modi) {
    Mostra([&](FormEffetti& f) {
      QTest::mouseClick(f.PictOmbra, Qt::LeftButton);
      modo(f);
    });
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
    ui::DeleteUnloadedForms();
  }
}

}  // namespace
}  // namespace q4::prova
