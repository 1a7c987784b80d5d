// The lab print shows each photo where the page shows it: photos with fillet frames of several
// thicknesses, landscape and portrait, and photos with a shadow inside the page and running past
// its right and bottom edges. The editor builds the page, the lab's print command prints it, and
// the print cut down to the page canvas is set against the page.
#include <gtest/gtest.h>

#include <QSize>
#include <vector>

#include "editor/FormAlbum_libero.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/editor/ConfrontoStampa.h"

namespace q4::prova {
namespace {

struct FotoDellaPagina {
  const char* nome;
  QSize sorgente;
  int x, y;
  float lato;  // the width of a landscape photo, the height of a portrait one
  const char* cornice;
  const char* maschera;
  int ombra;
};

class StampaDellaPagina : public StampaComeLaPagina {
 protected:
  // The photos on album page 1, printed; each one's content on the print within a page pixel of
  // where the page shows it and at its scale within 0.5 %.
  void StampaEConfronta(const std::vector<FotoDellaPagina>& foto) {
    FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int p) { return 1 + p % 3; });
    int slot = 0;
    for (const FotoDellaPagina& d : foto)
      ASSERT_NO_FATAL_FAILURE(PosaFotoDiColori(3, ++slot, d.sorgente, d.x, d.y, d.lato,
                                               QString::fromUtf8(d.cornice),
                                               QString::fromUtf8(d.maschera), d.ombra));
    const QImage stampa = StampaDallEditor(f);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(stampa.isNull()) << "no print of album page 1";
    const QImage ridotta = StampaAllaScalaDellaPagina(stampa);
    ASSERT_FALSE(ridotta.isNull()) << "the print is not a page";
    const imaging::ImageCanvas& c = *f.ImageEnX1;
    ASSERT_EQ(c.LayersCount(), int(foto.size()) + 1);
    for (size_t i = 0; i < foto.size(); ++i) {
      SCOPED_TRACE(foto[i].nome);
      const ConfrontoFoto r = Confronta(c, int(i) + 1, ridotta);
      EXPECT_GE(r.puntiX, 50) << r.Descrizione();
      EXPECT_GE(r.puntiY, 50) << r.Descrizione();
      EXPECT_NEAR(r.puntiStampaX, r.puntiX, 2) << r.Descrizione();
      EXPECT_NEAR(r.puntiStampaY, r.puntiY, 2) << r.Descrizione();
      EXPECT_LE(r.posto, 1.0) << r.Descrizione();
      EXPECT_LE(std::abs(r.scalaX), 0.005) << r.Descrizione();
      EXPECT_LE(std::abs(r.scalaY), 0.005) << r.Descrizione();
    }
  }
};

// The fillet prints as the page composes it: the photo shrunk inside its white border, where the
// print once laid the border over the photo at its full size and cut its edges away. A portrait
// fillet is a little wider than its photo; one has a shadow as well; the page takes the photo
// afresh for a fillet, without the mask its slot holds.
TEST_F(StampaDellaPagina, IFilettiStannoDoveLaPaginaLiMostra) {
  StampaEConfronta(
      {{"orizzontale, filetto 1", {2400, 1800}, 10, 10, 300, "filetti\\01", "", 0},
       {"orizzontale, filetto 4", {2400, 1800}, 340, 10, 300, "filetti\\04", "", 0},
       {"verticale, filetto 3", {1800, 2400}, 20, 240, 226, "filetti\\03", "", 0},
       {"verticale, filetto 2 e ombra", {1800, 2400}, 340, 240, 226, "filetti\\2", "", 1},
       {"filetto 3 e maschera", {2400, 1800}, 520, 250, 140, "filetti\\3", "classiche\\1", 0}});
}

// A photo's shadow takes the same share of it on the print as on the page, whatever its print
// copy's resolution: the large photos that run past the page's edge, whose copies often hold
// fewer pixels than their box takes on the print, printed smaller and off their place.
TEST_F(StampaDellaPagina, LeFotoConOmbraStannoDoveLaPaginaLeMostra) {
  StampaEConfronta({{"oltre il bordo destro", {1000, 750}, 468, 10, 300, "", "", 1},
                    {"oltre il bordo in basso", {1000, 750}, 10, 300, 300, "", "", 1},
                    {"dentro la pagina", {1000, 750}, 150, 10, 260, "", "", 1},
                    {"verticale oltre il bordo destro", {600, 800}, 560, 260, 200, "", "", 1}});
}

}  // namespace
}  // namespace q4::prova
