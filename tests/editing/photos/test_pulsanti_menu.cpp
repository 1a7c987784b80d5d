// The photo tools' pictures by the lock and the crop note of the selected photo, and the photo
// entries of a canvas popup, on a view without a window.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "album/DatiAlbum.h"
#include "editing/photos/MenuFoto.h"
#include "editing/photos/PulsantiFoto.h"
#include "platform/forms/controls.h"
#include "platform/forms/popupmenu.h"
#include "tests/editing/photos/AmbienteFoto.h"

namespace q4::prova {
namespace {

// The picture boxes exist without a window. The hook MostraPulsante notes which picture each
// button was last given instead of drawing it, so a test reads the outcome from mostrati.
class PulsantiVista : public AmbienteFoto {
 protected:
  void SetUp() override {
    AmbienteFoto::SetUp();
    // The boxes are children of this widget, which deletes them when TearDown resets it.
    contenitore = std::make_unique<QWidget>();
    for (ui::PictureBox* FinestraFoto::*p :
         {&FinestraFoto::Pict_allineaSU, &FinestraFoto::Pict_allineaGiu,
          &FinestraFoto::Pict_allineaSX, &FinestraFoto::Pict_allineaDX,
          &FinestraFoto::Pict_occhiRossi, &FinestraFoto::Pict_modificaFoto,
          &FinestraFoto::Pict_cancellaFoto, &FinestraFoto::Pict_ombra_OFF,
          &FinestraFoto::Pict_ombra, &FinestraFoto::Pict_ruota, &FinestraFoto::Pict_ruota_off,
          &FinestraFoto::Pict_ritaglio, &FinestraFoto::Pict_BloccaFoto})
      ff.*p = new ui::PictureBox(contenitore.get());
    ff.MostraPulsante = [this](ui::PictureBox* p, const QString& nome, bool bis) {
      // A later call for the same button replaces the earlier name; the prefix keeps the flag
      // `bis` visible in the comparison.
      mostrati[p] = (bis ? QStringLiteral("bis:") : QString()) + nome;
    };
  }
  void TearDown() override {
    contenitore.reset();
    AmbienteFoto::TearDown();
  }
  // Fills the slot alone and places no layer: the button functions are tested on the album's data.
  void ConFoto(bool bloccata, const QString& nota) {
    album().FotoCorrente = 1;
    DatiFoto& s = Slot(1);
    s.NomeFotoOrigine = QStringLiteral("\\mare.jpg");
    s.Bloccata = ComeFlag(bloccata);
    s.ParamRitaglio = nota;
  }
  QString Immagine(ui::PictureBox* p) const {
    const auto i = mostrati.find(p);
    // A button that was never given a picture reads as "<nessuna>", which tells it apart from one
    // given an empty name.
    return i == mostrati.end() ? QStringLiteral("<nessuna>") : i->second;
  }
  std::unique_ptr<QWidget> contenitore;
  std::map<ui::PictureBox*, QString> mostrati;
};

TEST_F(PulsantiVista, FotoBloccataERitagliata) {
  ConFoto(true, QStringLiteral("ritaglio|1,5"));
  // In the pictures checked here, the locked set ends in "norm" and the unlocked one in "press".
  // The lock button is the exception: it ends in "press" in both, and "OFF" marks the locked
  // photo.
  PulsantiFotoBloccata(ff);
  EXPECT_EQ(Immagine(ff.Pict_ritaglio), QStringLiteral("Pic_ritaglio_off_norm"));
  EXPECT_EQ(Immagine(ff.Pict_BloccaFoto), QStringLiteral("Pict_blocca_OFF_press"));
  EXPECT_EQ(Immagine(ff.Pict_cancellaFoto), QStringLiteral("Pict_cancella_norm"));
  EXPECT_EQ(Immagine(ff.Pict_modificaFoto), QStringLiteral("Pict_modificaFoto_Norm"));
  EXPECT_EQ(Immagine(ff.Pict_ruota), QStringLiteral("bis:PictRuota_norm"));
  EXPECT_EQ(Immagine(ff.Pict_ombra_OFF), QStringLiteral("PictOmbra_OFF_norm"));
  EXPECT_EQ(Immagine(ff.Pict_allineaSU), QStringLiteral("Pict_allineaSU_Norm"));
  // The unlocked set on a locked photo keeps the lock button locked.
  PulsantiFotoSbloccata(ff);
  EXPECT_EQ(Immagine(ff.Pict_BloccaFoto), QStringLiteral("Pict_blocca_OFF_press"));
  EXPECT_EQ(Immagine(ff.Pict_ritaglio), QStringLiteral("Pic_ritaglio_off_press"));
}

TEST_F(PulsantiVista, IlSetBloccatoSuUnaFotoSbloccataLasciaBloccoECancella) {
  ConFoto(false, QString());
  PulsantiFotoBloccata(ff);
  // On a photo that is not locked this set gives no picture to the delete and lock buttons, so
  // they keep the one they had.
  EXPECT_EQ(Immagine(ff.Pict_cancellaFoto), QStringLiteral("<nessuna>"));
  EXPECT_EQ(Immagine(ff.Pict_BloccaFoto), QStringLiteral("<nessuna>"));
  EXPECT_EQ(Immagine(ff.Pict_ritaglio), QStringLiteral("Pic_ritaglio_norm"));
  // No slot to read: it counts as locked.
  album().PaginaCorrente = 0;
  PulsantiFotoBloccata(ff);
  EXPECT_EQ(Immagine(ff.Pict_BloccaFoto), QStringLiteral("Pict_blocca_OFF_press"));
}

TEST_F(PulsantiVista, FotoSbloccataIlRitaglioSegueLaNota) {
  // The word before the bar decides, whichever it is: a crop or a red-eye note gives the "off"
  // picture, while "|0,75" has a number but no word and counts as no note.
  const struct {
    const char* nota;
    const char* ritaglio;
  } casi[] = {{"", "Pic_ritaglio_press"},
              {"occhi rossi|1,33", "Pic_ritaglio_off_press"},
              {"ritaglio|0,75", "Pic_ritaglio_off_press"},
              {"|0,75", "Pic_ritaglio_press"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nota);
    ConFoto(false, QString::fromUtf8(c.nota));
    // Without this, a picture left by the case before could satisfy the checks.
    mostrati.clear();
    PulsantiFotoSbloccata(ff);
    EXPECT_EQ(Immagine(ff.Pict_ritaglio), QString::fromLatin1(c.ritaglio));
    EXPECT_EQ(Immagine(ff.Pict_BloccaFoto), QStringLiteral("Pict_blocca_press"));
    EXPECT_EQ(Immagine(ff.Pict_ombra), QStringLiteral("PictOmbra_press"));
    EXPECT_EQ(Immagine(ff.Pict_ruota_off), QStringLiteral("bis:PictRuota_off_Press"));
    EXPECT_EQ(Immagine(ff.Pict_cancellaFoto), QStringLiteral("Pict_cancella_press"));
    EXPECT_EQ(Immagine(ff.Pict_occhiRossi), QStringLiteral("PictOcchio_press"));
  }
}

// ---- the popup's photo entries ---------------------------------------------------------------

TEST(MenuFoto, LeVociSeguonoLaFotoScelta) {
  // Owns the entries while the menu structure holds plain pointers. These stay valid as the vector
  // grows, because the unique_ptrs move and the entries do not.
  std::vector<std::unique_ptr<ui::MenuItem>> voci;
  const auto voce = [&voci](const char* nome) {
    voci.push_back(std::make_unique<ui::MenuItem>(QString::fromLatin1(nome), QString()));
    return voci.back().get();
  };
  VociMenuFoto v;
  v.VediFoto = voce("VediFoto");
  v.Ruota = voce("Ruota");
  v.RuotaOFF = voce("RuotaOFF");
  v.Ombra = voce("Ombra");
  v.ombraOFF = voce("ombraOFF");
  v.TogliMaschera = voce("TogliMaschera");
  v.TogliCornice = voce("TogliCornice");
  v.blocca = voce("blocca");
  v.Sblocca = voce("Sblocca");
  v.Ripristina = voce("Ripristina");

  // A locked photo with a mask, a rotation and a shadow but no frame, so each on/off pair has one
  // entry enabled. The lock does not disable the entries that take away the mask, the rotation or
  // the shadow.
  DatiFoto slot;
  slot.Maschera = QStringLiteral("classiche\\1");
  slot.Bloccata = Vero;
  slot.Rotazione = 12;
  slot.Ombra = 1;
  AbilitaVociFoto(v, true, &slot);
  EXPECT_TRUE(v.VediFoto->Enabled());
  EXPECT_TRUE(v.Ripristina->Enabled());
  EXPECT_TRUE(v.TogliMaschera->Enabled());
  EXPECT_FALSE(v.TogliCornice->Enabled());
  EXPECT_FALSE(v.blocca->Enabled());
  EXPECT_TRUE(v.Sblocca->Enabled());
  EXPECT_FALSE(v.Ruota->Enabled());
  EXPECT_TRUE(v.RuotaOFF->Enabled());
  EXPECT_FALSE(v.Ombra->Enabled());
  EXPECT_TRUE(v.ombraOFF->Enabled());

  // A slot that cannot be read leaves every entry on; no photo selected turns every one off.
  AbilitaVociFoto(v, true, nullptr);
  for (const auto& m : voci) EXPECT_TRUE(m->Enabled()) << m->Name().toStdString();
  // The slot is the same as in the first call, so it is the flag alone that turns the entries off.
  AbilitaVociFoto(v, false, &slot);
  for (const auto& m : voci) EXPECT_FALSE(m->Enabled()) << m->Name().toStdString();
}

}  // namespace
}  // namespace q4::prova
