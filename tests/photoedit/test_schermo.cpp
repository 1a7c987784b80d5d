// A page with photos on the real screen, for looking at the photo dialogs under Xvfb with the
// real mouse and keys. Runs only when Q4_SCHERMO_FOTO is set (with QT_QPA_PLATFORM=xcb and a
// display); skipped otherwise. The page is a window of its own: a click picks a photo, "M"
// opens the colour and tone dialog, "R" the crop, "O" the red eyes, a double click the enlarged
// view; after a confirmed dialog the photo is drawn again from its slot, as the editors do. Esc
// on the page ends the run.
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/FormIngrandisciFoto.h"
#include "photoedit/FormModifica_OcchiRossi.h"
#include "photoedit/FormModifica_foto.h"
#include "photoedit/FormRitaglio.h"
#include "photoedit/ModificaFotoLogica.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ImageFiles.h"
#include "tests/photoedit/Ambiente.h"

namespace q4::prova {
namespace {

class PaginaDiProva : public ui::Form {
 public:
  PaginaDiProva() {
    setObjectName(QStringLiteral("PaginaDiProva"));
    setWindowTitle(QStringLiteral("pagina di prova"));
    resize(820, 560);
    SetKeyPreview(true);
    tela = new imaging::ImageCanvasWidget(this);
    tela->setGeometry(20, 20, 780, 520);
    tela->SetViewSize(780, 520);
    QImage fondo(780, 520, QImage::Format_RGB32);
    fondo.fill(QColor(238, 232, 220));
    tela->SetCurrentImage(fondo);
    tela->CanvasMouseDown = [this](int, int, int x, int y) {
      const int l = tela->LayersAtPos(x, y);
      if (l > 0) {
        album().FotoCorrente = std::uint8_t(l);
        tela->LayersCurrent(l);
      }
    };
    tela->CanvasDblClick = [this] {
      if (album().FotoCorrente > 0) forms().FormIngrandisciFoto().Apri();
    };
  }

  void AggiungiFoto(int slot, QRect box) {
    while (tela->LayersCount() <= slot) tela->LayersAdd();
    tela->LayersCurrent(slot);
    tela->LayersSetPosX(slot, box.x());
    tela->LayersSetPosY(slot, box.y());
    album().FotoCorrente = std::uint8_t(slot);
    AggiornaDatiStringaLayer(*tela);
    Ridisegna(slot, box);
  }

  // The photo drawn again from its slot: its preview (its processed copy after a crop or a
  // red-eye correction) with the stored edits, the box's height kept.
  void Ridisegna(int slot, QRect box = {}) {
    const DatiFoto& f = RecordPagina(album().PaginaCorrente)->Foto[size_t(slot)];
    const QString origine = TipoNota(f.ParamRitaglio).isEmpty()
                                ? fs::UnisciPercorso(fondazione().PercorsoLavoro, f.NomeFotoLocale)
                                : CopiaElaborataDelloSlot(f);
    QImage img;
    QString errore;
    if (!imaging::ReadThumbnail(origine, 700, 700, false, img, errore)) return;
    imaging::ImageCanvas x2;
    x2.SetCurrentImage(img);
    ApplicaModificheFoto(x2, f);
    const int h = box.isEmpty() ? tela->LayersGetHeight(slot) : box.height();
    tela->LayersCurrent(slot);
    tela->SetCurrentImage(x2.CurrentImage());
    tela->LayersSetHeight(slot, h);
    tela->LayersSetWidth(slot, int(h * double(img.width()) / img.height()));
    tela->UpdateView();
  }

  void Form_KeyDown(int& k, int) override {
    const int s = album().FotoCorrente;
    if (k == ui::vk::Escape) {
      k = 0;
      Hide();
      return;
    }
    if (s == 0) return;
    DatiFoto& f = RecordPagina(album().PaginaCorrente)->Foto[size_t(s)];
    StatoFondazione& fo = fondazione();
    fo.FotoLocaleInLavoro = fs::UnisciPercorso(fo.PercorsoLavoro, f.NomeFotoLocale);
    fo.ModificaSfondo.clear();
    bool ok = false;
    if (k == 'M') {
      fo.FotoInLavoro = FotoOrigineDelloSlot(f);
      ok = forms().FormModifica_foto().Apri(tela);
    } else if (k == 'R') {
      ok = forms().FormRitaglio().Apri(tela);
    } else if (k == 'O') {
      ok = forms().FormModifica_OcchiRossi().Apri(tela);
    } else {
      return;
    }
    k = 0;
    if (ok) Ridisegna(s);
  }

  imaging::ImageCanvasWidget* tela;
};

class SchermoTest : public AmbienteFoto {};

TEST_F(SchermoTest, PaginaConFoto) {
  if (qEnvironmentVariableIsEmpty("Q4_SCHERMO_FOTO") || ui::Headless())
    GTEST_SKIP() << "only on a real display, with Q4_SCHERMO_FOTO set";
  MettiFoto(5, 1, u"paesaggio.jpg"_qs, FotoSimile(1600, 1067));
  MettiFoto(5, 2, u"ritratto.jpg"_qs, FotoOcchiRossi(1200, 800, 40));
  MettiFoto(5, 3, u"campagna.jpg"_qs, FotoSimile(1200, 1200).mirrored(true, false));
  MettiFoto(3, 1, u"prima.jpg"_qs, FotoOcchiRossi(900, 600, 30));
  MettiFoto(6, 1, u"sesta.jpg"_qs, FotoSimile(800, 1200));
  auto* pagina = new PaginaDiProva;
  pagina->AggiungiFoto(1, QRect(30, 40, 330, 220));
  pagina->AggiungiFoto(2, QRect(400, 40, 345, 230));
  pagina->AggiungiFoto(3, QRect(240, 290, 210, 210));
  album().FotoCorrente = 0;
  pagina->Show();
  QEventLoop ciclo;
  QObject::connect(pagina, &QObject::destroyed, &ciclo, &QEventLoop::quit);
  while (pagina->isVisible()) ciclo.processEvents(QEventLoop::WaitForMoreEvents);
  delete pagina;
}

}  // namespace
}  // namespace q4::prova
