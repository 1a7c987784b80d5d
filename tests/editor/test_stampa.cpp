// The print commands of the lab's edition driven from the page editor: the options dialogs
// answered as the user answers them, the render run, and what the window shows of the page
// once the print is done or given up.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <memory>
#include <string>
#include <tuple>

#include "album/DatiAlbum.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/ComandiEdizione.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/shell/Apertura.h"
#include "print/FormAnteprimaVideo.h"
#include "print/FormPagineAccoppiate.h"
#include "print/FormStampa.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

// How the print ends: done as JPEG or as PDF (single pages, album page 1 alone), or given up in
// the range dialog with Annulla or in the pairing dialog with its close button.
enum class Fine { Jpg, Pdf, AnnullaIntervallo, ChiudeAccoppiate };

std::string NomeFine(Fine f) {
  switch (f) {
    case Fine::Jpg:
      return "Jpg";
    case Fine::Pdf:
      return "Pdf";
    case Fine::AnnullaIntervallo:
      return "AnnullaIntervallo";
    case Fine::ChiudeAccoppiate:
      return "ChiudeAccoppiate";
  }
  return {};
}

class Stampa : public ProvaFinestra,
               public ::testing::WithParamInterface<std::tuple<const char*, Fine>> {
 protected:
  void SetUp() override {
    ProvaFinestra::SetUp();
    auto registro = std::make_unique<shell::RegistroAperture>();
    aperture = registro.get();
    shell::ImpostaApritore(std::move(registro));
  }
  void TearDown() override {
    shell::ImpostaApritore(nullptr);
    ProvaFinestra::TearDown();
  }

  // A saved album of 16 pages, two photos on album page 1 and one on page 2, opened again on
  // page 1 with the lab's print buttons.
  FormAlbum_libero& AlbumSalvato() {
    FormAlbum_libero& f = Avvia();
    AlbumInMemoria(16, 3);
    StatoAlbum& a = album();
    a.TipoStampante = Vero;
    EXPECT_FALSE(CreaCartelleLavoro().fallito());
    f.ImpostaFormatoPagina();
    f.PosizionaNavigatore();
    for (int p = 1; p <= a.NumeroPagine; ++p) {
      a.Pagine[std::size_t(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
      a.Pagine[std::size_t(p)].NumeroModello = 1 + p % 3;
    }
    ScriviFotoDiProva(3);
    PosaFoto(3, 1, 1, 40, 30);
    PosaFoto(3, 2, 2, 300, 120);
    PosaFoto(4, 1, 3, 60, 50);
    for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
      a.PaginaCorrente = static_cast<std::int16_t>(p);
      CostruisceLaPagina(f.FinestraDiPagina());
    }
    a.PaginaCorrente = 3;
    SalvaChiudiRiapri(f);
    ComandiEdizione laboratorio;
    laboratorio.EdizioneClienti = false;
    laboratorio.StampaAbilitata = true;
    f.controlloButtonStampa(laboratorio);
    modali.clear();
    return f;
  }

  // The pointer on the middle of photo layer `k`: pressed and released there, or passing over.
  static QPoint SullaFoto(FormAlbum_libero& f, int k) {
    const imaging::ImageCanvas& c = *f.ImageEnX1;
    const QPointF v = c.CanvasToView(QPointF(c.LayersGetPosX(k) + c.LayersGetWidth(k) / 2.0,
                                             c.LayersGetPosY(k) + c.LayersGetHeight(k) / 2.0));
    return v.toPoint();
  }

  // The dialogs of the print answered for `fine`; the render form runs its job as it comes up.
  void Risposte(Fine fine) {
    altraModale = [fine](ui::Form& w) {
      if (auto* d = dynamic_cast<FormPagineAccoppiate*>(&w)) {
        QTest::mouseClick(fine == Fine::ChiudeAccoppiate ? d->PictChiudi : d->Pictok,
                          Qt::LeftButton);
      } else if (auto* s = dynamic_cast<FormStampa*>(&w)) {
        if (fine == Fine::AnnullaIntervallo) {
          QTest::mouseClick(s->PictAnnulla, Qt::LeftButton);
          return;
        }
        QTest::mouseClick(s->Pict_Pagine, Qt::LeftButton);
        s->TextA->SetText(QStringLiteral("1"));
        QTest::mouseClick(s->PictOK, Qt::LeftButton);
      } else if (auto* r = dynamic_cast<FormAnteprimaVideo*>(&w)) {
        ui::testing::Activate(*r);
      } else {
        w.Unload();
      }
    };
  }

  static QStringList Misure(FormAlbum_libero& f) {
    return {f.Text_X->Text(), f.Text_Y->Text(), f.Text_L->Text(), f.Text_A->Text()};
  }

  QStringList Finestre() const {
    QStringList v;
    for (const Modale& m : modali) v << m.finestra;
    return v;
  }

  shell::RegistroAperture* aperture = nullptr;
};

// A photo of album page 1 chosen, the scope set, then a print. Done, the page comes back afresh
// with no photo chosen, as a page change shows it: the boxes are empty, the line under the page
// tells the page's background and a place typed moves no photo. Given up, the window stays as it
// was: the boxes and the line still tell the chosen photo.
TEST_P(Stampa, LeCaselleELaRigaSottoLaPaginaDiconoLaPaginaDopoLaStampa) {
  const QString ambito = QString::fromLatin1(std::get<0>(GetParam()));
  const Fine fine = std::get<1>(GetParam());
  const bool fatta = fine == Fine::Jpg || fine == Fine::Pdf;
  FormAlbum_libero& f = AlbumSalvato();
  ASSERT_FALSE(HasFatalFailure());
  StatoAlbum& a = album();
  ASSERT_EQ(a.PaginaCorrente, 3);
  ASSERT_EQ(f.ImageEnX1->LayersCount(), 3);
  const QString rigaDellaPagina = f.LabNomeFoto->Caption();
  ASSERT_TRUE(rigaDellaPagina.contains(QStringLiteral("sfondo: Pittorico")))
      << rigaDellaPagina.toStdString();

  // The second photo pressed and released, the pointer left over it; then the scope.
  const QPoint p = SullaFoto(f, 2);
  f.ImageEnX1->MouseDown(0, 0, p.x(), p.y());
  f.ImageEnX1->MouseUp(0, 0, p.x(), p.y());
  f.ImageEnX1->MouseMove(0, p.x(), p.y());
  if (ambito == u"pagina") QTest::mouseClick(f.Pict_ApplicaPagina, Qt::LeftButton);
  if (ambito == u"album") QTest::mouseClick(f.Pict_ApplicaAlbum, Qt::LeftButton);
  ASSERT_EQ(a.AmbitoFoto, ambito);
  ASSERT_EQ(a.FotoCorrente, 2);
  // The press marks the album changed and a print asks for a saved album: the mark goes, so the
  // print starts with the photo chosen.
  a.AlbumModificato = Falso;
  const QStringList misurePrima = Misure(f);
  const QString rigaPrima = f.LabNomeFoto->Caption();
  ASSERT_NE(misurePrima[0], QString());
  ASSERT_TRUE(rigaPrima.contains(QStringLiteral("foto02.jpg"))) << rigaPrima.toStdString();
  const int xFoto = f.ImageEnX1->LayersGetPosX(2);
  const int xSlot = a.Pagine[3].Foto[2].PosX;

  Risposte(fine);
  QTest::mouseClick(fine == Fine::Pdf ? f.PictStampaPDF : f.PictStampa, Qt::LeftButton);

  const QString stampe = casa->desktop() + QStringLiteral("/album di QUARNELO4/JPG/vacanze");
  EXPECT_EQ(Finestre().contains(QStringLiteral("FormAnteprimaVideo")), fatta)
      << Finestre().join(u' ').toStdString();
  EXPECT_EQ(QFileInfo::exists(stampe + QStringLiteral("/pagina_01.jpg")), fatta);
  EXPECT_EQ(!aperture->aperti.isEmpty(), fatta) << "the output folder opened";
  if (fine == Fine::Pdf) {
    EXPECT_TRUE(QFileInfo::exists(stampe + QStringLiteral("/vacanze.pdf")));
  }
  EXPECT_EQ(a.PaginaCorrente, 3);
  EXPECT_TRUE(f.LabNomeFoto->Visible());
  if (!fatta) {
    EXPECT_EQ(Misure(f), misurePrima);
    EXPECT_EQ(f.LabNomeFoto->Caption(), rigaPrima);
    EXPECT_EQ(a.FotoCorrente, 2);
    return;
  }
  EXPECT_EQ(Misure(f), QStringList(4, QString()));
  EXPECT_EQ(f.LabNomeFoto->Caption(), rigaDellaPagina);
  EXPECT_EQ(a.FotoCorrente, 0);
  EXPECT_EQ(f.ImageEnX1->LayersCurrent(), 0);
  f.Text_X->setFocus();
  f.Text_X->SetText(QString());
  QTest::keyClicks(f.Text_X, QStringLiteral("40"));
  QTest::keyClick(f.Text_X, Qt::Key_Return);
  EXPECT_EQ(f.ImageEnX1->LayersGetPosX(2), xFoto);
  EXPECT_EQ(a.Pagine[3].Foto[2].PosX, xSlot);
}

INSTANTIATE_TEST_SUITE_P(AmbitoEFine, Stampa,
                         ::testing::Combine(::testing::Values("foto", "pagina", "album"),
                                            ::testing::Values(Fine::Jpg, Fine::Pdf,
                                                              Fine::AnnullaIntervallo,
                                                              Fine::ChiudeAccoppiate)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, Fine>>& i) {
                           return std::string(std::get<0>(i.param)) + "_" +
                                  NomeFine(std::get<1>(i.param));
                         });

}  // namespace
}  // namespace q4::prova
