// The print commands of the lab's edition driven from the page editor: the options dialogs
// answered as the user answers them, the render run, and what the window shows of the page
// once the print is done or given up.
#include <gtest/gtest.h>

#include <QEvent>
#include <QFileInfo>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "album/DatiAlbum.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/ComandiEdizione.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/pointer.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/shell/Apertura.h"
#include "print/FormAnteprimaVideo.h"
#include "print/FormPagineAccoppiate.h"
#include "print/FormStampa.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ConfrontoStampa.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/support/LimiteFile.h"

namespace q4::prova {
namespace {

using Fine = FineStampa;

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

class StampaDallEditor : public ProvaFinestra {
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

  // The dialogs of the print answered for `fine`; `vedi` looks at the first before it is
  // answered.
  void Risposte(Fine fine, std::function<void(FormPagineAccoppiate&)> vedi = {}) {
    altraModale = RisposteStampa(fine, std::move(vedi));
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

class Stampa : public StampaDallEditor,
               public ::testing::WithParamInterface<std::tuple<const char*, Fine>> {};

// The same steps through the JPEG command (false) and the PDF command (true).
class Comando : public StampaDallEditor, public ::testing::WithParamInterface<bool> {};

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

// A new paper thickness confirmed in the first dialog prints nothing: the JPEG command says
// the cover must be seen again and opens the cover editor, the PDF command ends without a word.
// Both keep the new thickness and give the page its panels back.
TEST_P(Comando, SpessoreCambiatoGiroDellaCopertinaSoloConIJpg) {
  const bool pdf = GetParam();
  FormAlbum_libero& f = AlbumSalvato();
  ASSERT_FALSE(HasFatalFailure());
  int copertina = 0;
  f.ApriCopertina = [&copertina] {
    ++copertina;
    fondazione().DialogoAnnullato = Vero;
  };
  altraModale = [](ui::Form& w) {
    if (auto* d = dynamic_cast<FormPagineAccoppiate*>(&w)) {
      d->TexSpessore->selectAll();
      QTest::keyClicks(d->TexSpessore, QStringLiteral("0,3"));
      QTest::mouseClick(d->Pictok, Qt::LeftButton);
    } else {
      w.Unload();
    }
  };
  QTest::mouseClick(pdf ? f.PictStampaPDF : f.PictStampa, Qt::LeftButton);
  QStringList righe;
  for (const Modale& m : modali)
    if (m.finestra == u"FormMsg") righe << m.riga1;
  if (pdf) {
    EXPECT_TRUE(righe.isEmpty()) << righe.join(u'|').toStdString();
    EXPECT_EQ(copertina, 0);
  } else {
    EXPECT_EQ(righe, QStringList{QStringLiteral("Hai modificato lo spessore della carta!")});
    EXPECT_EQ(copertina, 1);
  }
  EXPECT_EQ(Finestre(), (QStringList{QStringLiteral("FormPagineAccoppiate")} +
                         (pdf ? QStringList() : QStringList{QStringLiteral("FormMsg")})));
  EXPECT_FLOAT_EQ(album().SpessoreCarta, 0.3f);
  EXPECT_TRUE(f.PictPagina->Visible());
  EXPECT_TRUE(f.PictOpzioniEffetti->Visible());
  EXPECT_TRUE(f.LabNomeFoto->Visible());

  // The album stays as saved: the next print starts, the new thickness shown, and prints.
  modali.clear();
  QString mostrato;
  Risposte(pdf ? Fine::Pdf : Fine::Jpg,
           [&mostrato](FormPagineAccoppiate& d) { mostrato = d.TexSpessore->Text(); });
  QTest::mouseClick(pdf ? f.PictStampaPDF : f.PictStampa, Qt::LeftButton);
  for (const Modale& m : modali) EXPECT_NE(m.riga1, QStringLiteral("Devi prima salvare l'album!"));
  EXPECT_EQ(mostrato, QStringLiteral("0,3"));
  EXPECT_TRUE(Finestre().contains(QStringLiteral("FormAnteprimaVideo")))
      << Finestre().join(u' ').toStdString();
  EXPECT_TRUE(QFileInfo::exists(casa->desktop() +
                                QStringLiteral("/album di QUARNELO4/JPG/vacanze/pagina_01.jpg")));
}

// What the page editor shows while each command runs. The JPEG command hides the photo's name
// line before its dialogs and the photo delete button through the job; the PDF command keeps
// the name line through its dialogs and leaves the button alone. The copies move the bar of the
// editor's progress panel record by record up to full; the render shows the hourglass and the
// message after it the plain pointer. The two buttons tell what they make.
TEST_P(Comando, QuelloCheLaFinestraMostraDuranteLaStampa) {
  const bool pdf = GetParam();
  FormAlbum_libero& f = AlbumSalvato();
  ASSERT_FALSE(HasFatalFailure());
  Passa(f.PictStampa);
  EXPECT_EQ(f.PictStampa->toolTip(), QStringLiteral("crea le immagini JPG per il minilab"));
  Passa(f.PictStampaPDF);
  EXPECT_EQ(f.PictStampaPDF->toolTip(),
            QStringLiteral("crea le immagini per il visualizzatore PDF"));
  f.PictCancella_Foto->SetVisible(true);
  ASSERT_TRUE(f.LabNomeFoto->Visible());
  // Every move of the inner bar until the render comes up.
  struct Barra : QObject {
    std::vector<int> posti;
    bool attenta = true;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (attenta && e->type() == QEvent::Move) posti.push_back(static_cast<QWidget*>(o)->x());
      return false;
    }
  } barra;
  f.PictBarrettaInterna->installEventFilter(&barra);
  struct Visto {
    bool nome = false, cancella = false;
  };
  std::map<QString, Visto> visti;
  altraModale = [&](ui::Form& w) {
    barra.attenta = false;
    visti[w.objectName()] = {f.LabNomeFoto->isVisible(), f.PictCancella_Foto->isVisible()};
    if (auto* d = dynamic_cast<FormPagineAccoppiate*>(&w)) {
      QTest::mouseClick(d->Pictok, Qt::LeftButton);
      barra.attenta = true;
    } else if (auto* s = dynamic_cast<FormStampa*>(&w)) {
      QTest::mouseClick(s->Pict_Pagine, Qt::LeftButton);
      QTest::mouseClick(s->PictOK, Qt::LeftButton);
      barra.attenta = true;
    } else if (auto* r = dynamic_cast<FormAnteprimaVideo*>(&w)) {
      ui::testing::Activate(*r);
    } else {
      w.Unload();
    }
  };
  QTest::mouseClick(pdf ? f.PictStampaPDF : f.PictStampa, Qt::LeftButton);
  f.PictBarrettaInterna->removeEventFilter(&barra);

  ASSERT_EQ(Finestre(),
            (QStringList{QStringLiteral("FormPagineAccoppiate"), QStringLiteral("FormStampa"),
                         QStringLiteral("FormAnteprimaVideo"), QStringLiteral("FormMsg")}));
  EXPECT_EQ(visti[QStringLiteral("FormPagineAccoppiate")].nome, pdf);
  EXPECT_EQ(visti[QStringLiteral("FormStampa")].nome, pdf);
  EXPECT_FALSE(visti[QStringLiteral("FormAnteprimaVideo")].nome);
  EXPECT_EQ(visti[QStringLiteral("FormAnteprimaVideo")].cancella, pdf);
  EXPECT_EQ(modali[2].puntatore, ui::MousePointer::Hourglass);
  EXPECT_NE(modali[3].puntatore, ui::MousePointer::Hourglass) << modali[3].riga1.toStdString();
  EXPECT_TRUE(modali[3].riga1.startsWith(u"creazione fotolibro eseguita correttamente."));
  // Emptied first (no move when it stood empty), then one step for each of the 16 album
  // pages, records 3 to 18 of the 18 the bar counts, full at the last.
  const int larghezza = f.PictBarrettaInterna->ScaleWidth();
  if (!barra.posti.empty() && barra.posti.front() == -larghezza)
    barra.posti.erase(barra.posti.begin());
  ASSERT_EQ(barra.posti.size(), 16u) << testing::PrintToString(barra.posti);
  EXPECT_EQ(barra.posti.front(), -larghezza + int(std::lround(larghezza * 3 / 18.0)));
  for (std::size_t i = 1; i < barra.posti.size(); ++i)
    EXPECT_GT(barra.posti[i], barra.posti[i - 1]) << i;
  EXPECT_EQ(barra.posti.back(), 0);
  EXPECT_TRUE(f.LabNomeFoto->Visible());
  EXPECT_NE(ui::ScreenPointer(), ui::MousePointer::Hourglass);
}

// The photos are there but the disk refuses their print copies (a file-size limit, as a nearly
// full disk): nothing prints, the message says the photos could not be written rather than that
// they are missing, and the list names each with the system's cause.
TEST_P(Comando, CopieDiStampaCheIlDiscoRifiuta) {
  const bool pdf = GetParam();
  FormAlbum_libero& f = AlbumSalvato();
  ASSERT_FALSE(HasFatalFailure());
  std::optional<LimiteFile> limite;
  QStringList elenco;
  altraModale = [&](ui::Form& w) {
    if (auto* d = dynamic_cast<FormPagineAccoppiate*>(&w)) {
      QTest::mouseClick(d->Pictok, Qt::LeftButton);
    } else if (auto* s = dynamic_cast<FormStampa*>(&w)) {
      QTest::mouseClick(s->PictOK, Qt::LeftButton);
      // From here to the list of what failed, the copies are all the command writes.
      limite.emplace(2048);
      ASSERT_TRUE(limite->attivo());
    } else {
      limite.reset();
      const StatoProgetto& p = progetto();
      for (int i = 1; i <= p.NumeroErrori; ++i) elenco << p.ElencoErrori[std::size_t(i)].Testo;
      w.Unload();
    }
  };
  QTest::mouseClick(pdf ? f.PictStampaPDF : f.PictStampa, Qt::LeftButton);
  limite.reset();
  ASSERT_EQ(Finestre(),
            (QStringList{QStringLiteral("FormPagineAccoppiate"), QStringLiteral("FormStampa"),
                         QStringLiteral("FormMsg"), QStringLiteral("FormMsgError")}));
  EXPECT_EQ(modali[2].riga1, QStringLiteral("ATTENZIONE: la stampa NON è stata eseguita."));
  EXPECT_EQ(modali[2].riga2,
            QStringLiteral("Le foto di stampa non si sono potute scrivere: nell'elenco che segue "
                           "quali."));
  ASSERT_EQ(elenco.size(), 3) << elenco.join(u'\n').toStdString();
  for (const QString& riga : elenco)
    EXPECT_TRUE(riga.contains(u"(disco pieno)")) << riga.toStdString();
  EXPECT_FALSE(
      QFileInfo::exists(casa->desktop() + QStringLiteral("/album di QUARNELO4/JPG/vacanze")));

  // A photo of page 2 whose stored crop cannot be made besides: the message tells both.
  album().Pagine[4].Foto[1].ParamRitaglio = QStringLiteral("500;40;100;400");
  modali.clear();
  elenco.clear();
  QTest::mouseClick(pdf ? f.PictStampaPDF : f.PictStampa, Qt::LeftButton);
  ASSERT_EQ(modali.size(), 4u) << Finestre().join(u' ').toStdString();
  EXPECT_EQ(modali[2].riga2,
            QStringLiteral("Mancano foto di stampa e altre non si sono potute scrivere: "
                           "nell'elenco che segue quali."));
  ASSERT_EQ(elenco.size(), 3) << elenco.join(u'\n').toStdString();
  EXPECT_TRUE(elenco[2].contains(u"foto03.jpg")) << elenco[2].toStdString();
  EXPECT_TRUE(elenco[2].contains(u"non valido")) << elenco[2].toStdString();
}

INSTANTIATE_TEST_SUITE_P(JpgEPdf, Comando, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Pdf" : "Jpg");
                         });

}  // namespace
}  // namespace q4::prova
