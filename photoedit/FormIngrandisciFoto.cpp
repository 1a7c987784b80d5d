/*
 * Shows the photos of one album page in a modal window, with a thumbnail strip, a large zoomable
 * view and keys that change page. Apertura picks the page and leggeLaPagina fills the strip,
 * recording in SlotStriscia which album slot each thumbnail came from. MostraElemento then turns a
 * strip index back into a slot and loads its source photo. Zoom bar and view update each other,
 * and the shared flag seguendo_ stops one update from setting off the next. SlotStriscia must
 * match the strip item for item, so both are cleared and filled together.
 */
#include "photoedit/FormIngrandisciFoto.h"

#include <algorithm>
#include <cmath>

#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/ModificaFotoLogica.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {
// Under the default rounding mode halves go to the even neighbour: 34.5 gives 34 and 35.5 gives
// 36.
int ArrotondaPari(double v) { return int(std::nearbyint(v)); }
}  // namespace

FormIngrandisciFoto::FormIngrandisciFoto()
    : FinestraDialogo(QStringLiteral("FormIngrandisciFoto")) {
  ImageEnX1 = new imaging::ImageCanvasWidget(this);
  ImageEnX1->setObjectName(QStringLiteral("ImageEnX1"));
  ImageEnX1->setGeometry(9, 48, 997, 580);
  ImageEnX1->SetViewSize(997, 580);
  ImageEnX1->CanvasMouseMove = [this](int, int, int) { pulsanti_mod_Norm(); };
  ImageEnX1->CanvasViewChanged = [this] { ImageEnX1_ViewChange(); };

  ImageEnMultiX1 = new imaging::ThumbStrip(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX1->setGeometry(9, 641, 794, 65);
  ImageEnMultiX1->ThumbWidth(55);
  ImageEnMultiX1->ThumbHeight(55);
  ImageEnMultiX1->StripSettingE(0);  // one row
  ImageEnMultiX1->ThumbClick = [this](int k) { MostraElemento(k); };

  Pict_trasparenza = new ui::PictureBox(this, QStringLiteral("Pict_trasparenza"));
  Pict_trasparenza->Move(820, 663, 187, 19);
  HScroll1 = new ui::HScrollBar(Pict_trasparenza, QStringLiteral("HScroll1"));
  HScroll1->Move(31, 4, 131, 10);
  HScroll1->SetMin(1);
  HScroll1->SetMax(100);
  HScroll1->SetValue(100);
  HScroll1->SetSmallChange(20);
  HScroll1->SetLargeChange(2);
  // Attached only after the initial range and value are set: HScroll1_Change writes to
  // LabPerCento, which does not exist until the next statement.
  HScroll1->Change = [this] { HScroll1_Change(); };
  HScroll1->Scroll = [this] { HScroll1_Change(); };
  LabPerCento = new ui::Label(Pict_trasparenza, QStringLiteral("LabPerCento"));
  LabPerCento->SetFontName(QStringLiteral("Arial"));
  LabPerCento->SetFontSize(8);
  LabPerCento->Move(164, 2, 23, 15);
  LabPerCento->SetCaption(QStringLiteral("100%"));

  PictIndietro = CreaPulsanteFoto(this, QStringLiteral("PictIndietro"),
                                  QStringLiteral("Pict_pagina_Ini_press"), false, 34, 31);
  PictIndietro->SetToolTipText(QStringLiteral("pagina precedente"));
  PictIndietro->SetVisible(false);
  PictIndietro->Click = [this] { Indietro(); };
  LabPagina = new ui::Label(this, QStringLiteral("LabPagina"));
  LabPagina->SetFontName(QStringLiteral("Arial"));
  LabPagina->SetFontSize(12);
  LabPagina->SetFontBold(true);
  LabPagina->SetAlignment(ui::Alignment::Center);
  LabPagina->SetVisible(false);
  PictAvanti = CreaPulsanteFoto(this, QStringLiteral("PictAvanti"),
                                QStringLiteral("Pict_pagina_Fin_press"), false, 34, 31);
  PictAvanti->SetToolTipText(QStringLiteral("pagina successiva"));
  PictAvanti->SetVisible(false);
  PictAvanti->Click = [this] { Avanti(); };
  PictEsci = CreaPulsanteFoto(this, QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"),
                              false, 24, 22);
  PictEsci->Click = [this] { Unload(); };
  PictEsci->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

// Loads the page before the window is shown, so a later Form_Activate finds aperto_ set and does
// not load it again.
void FormIngrandisciFoto::Apri() {
  Apertura();
  ShowModal();
}

void FormIngrandisciFoto::Form_Load() {
  fondazione().FormAttivo = QStringLiteral("FormIngrandisciFoto");
  ImpostaCornice(15360, 10725);
  SetStartUpPosition(ui::StartUpPosition::CenterScreen);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  PictIndietro->Move(856, 671);
  LabPagina->Move(892, 677, 30, 20);
  PictAvanti->Move(922, 671);
}

void FormIngrandisciFoto::Form_Activate() {
  if (!aperto_) Apertura();
}

// Reached from both Apri and Form_Activate; aperto_ lets only the first call choose the page and
// read it.
void FormIngrandisciFoto::Apertura() {
  if (aperto_) return;
  aperto_ = true;
  PaginaVista = album().PaginaCorrente;
  leggeLaPagina();
}

void FormIngrandisciFoto::leggeLaPagina() {
  // A local object, so it lasts through the early returns below as well as the full load.
  ui::MouseBusy clessidra;
  // Everything from the previous page is dropped before the record is looked up, so a page without
  // a record or photos leaves an empty strip and view.
  ImageEnMultiX1->ThumbClear();
  ImageEnX1->LayersCurrent(0);
  ImageEnX1->SetCurrentImage(QImage());
  FotoMostrata.clear();
  SlotStriscia.clear();
  const DatiPagina* pagina = RecordPagina(PaginaVista);
  // The caption runs two behind the record number: record 3 is shown as page 1.
  LabPagina->SetCaption(text::CStrLong(PaginaVista - 2));
  if (!pagina) return;
  const QString& lavoro = fondazione().PercorsoLavoro;
  for (int s = 1; s <= UltimoSlot; ++s) {
    const DatiFoto& foto = pagina->Foto[size_t(s)];
    if (foto.NomeFotoLocale.isEmpty()) continue;
    // The count before insertion is the index the new item takes. With photos only in slots 2 and
    // 5, the items are 0 and 1, captioned 1 and 2, and SlotStriscia holds 2, 5.
    const int k = ImageEnMultiX1->ThumbCount();
    ImageEnMultiX1->ThumbInsertFile(k, fs::UnisciPercorso(lavoro, foto.NomeFotoLocale));
    ImageEnMultiX1->ThumbSetText(k, 2, text::CStrLong(k + 1));
    SlotStriscia.push_back(s);
  }
  if (SlotStriscia.empty()) return;
  // The selected slot, found at its own place in the strip (empty slots before it skipped).
  int k = PosizioneNellaStriscia(*pagina, album().FotoCorrente);
  // FotoCorrente may have no thumbnail on this page; the first photo is shown instead.
  if (k < 0 || k >= int(SlotStriscia.size())) k = 0;
  ImageEnMultiX1->SelectedThumb(k);
  MostraElemento(k);
}

void FormIngrandisciFoto::MostraElemento(int k) {
  const DatiPagina* pagina = RecordPagina(PaginaVista);
  // An index outside the strip leaves the current photo and zoom bar untouched.
  if (!pagina || k < 0 || k >= int(SlotStriscia.size())) return;
  // Always the source photo, as the file stands: a crop or a red-eye correction lives in the
  // processed copy and the stored colour edits on the slot, and the view shows neither.
  const QString foto = FotoOrigineDelloSlot(pagina->Foto[size_t(SlotStriscia[size_t(k)])]);
  ImageEnX1->ViewFlagA(true);
  ImageEnX1->LayersCurrent(0);
  if (!foto.isEmpty() && ImageEnX1->LoadFromFile(foto)) {
    FotoMostrata = foto;
  } else {
    ImageEnX1->SetCurrentImage(QImage());
    FotoMostrata.clear();
  }
  const double z = ImageEnX1->Zoom();
  // Raised while the bar gets its new range and value, so that HScroll1_Change does not zoom the
  // photo just loaded.
  seguendo_ = true;
  // The minimum sits one below the zoom read after loading: 35.4 gives 34, with a maximum of 200.
  // At 260 both ends become 259.
  HScroll1->SetMin(ArrotondaPari(z - 1));
  // A small photo fitted to the view may stand above 200 %: the bar still reaches it.
  HScroll1->SetMax(std::max(200, HScroll1->Min()));
  ImageEnX1->ViewFlagA(false);
  // The zoom is read again here because the view flag has changed since z was taken.
  HScroll1->SetValue(ArrotondaPari(ImageEnX1->Zoom() - 1));
  LabPerCento->SetCaption(text::CStrLong(HScroll1->Value()));
  seguendo_ = false;
}

void FormIngrandisciFoto::HScroll1_Change() {
  if (seguendo_) return;
  ImageEnX1->Zoom(HScroll1->Value());
  LabPerCento->SetCaption(text::CStrLong(HScroll1->Value()));
}

// Brings the bar and its label into line when the zoom changes in the view itself.
void FormIngrandisciFoto::ImageEnX1_ViewChange() {
  if (seguendo_) return;
  const double z = ImageEnX1->Zoom();
  // A zoom beyond the bar's range leaves bar and label as they were; with a range of 34 to 200, a
  // zoom of 250 is ignored here.
  if (z < HScroll1->Min() || z > HScroll1->Max()) return;
  seguendo_ = true;
  HScroll1->SetValue(ArrotondaPari(z));
  LabPerCento->SetCaption(text::CStrLong(HScroll1->Value()));
  seguendo_ = false;
}

void FormIngrandisciFoto::Avanti() {
  bool ricarica = false;
  // ricarica comes back true when the page has to be read again; otherwise the strip and the
  // chosen photo stay as they are.
  PaginaVista = PaginaSuccessiva(PaginaVista, album().NumeroPagine, ricarica);
  if (ricarica) leggeLaPagina();
}

void FormIngrandisciFoto::Indietro() {
  bool ricarica = false;
  PaginaVista = PaginaPrecedente(PaginaVista, ricarica);
  if (ricarica) leggeLaPagina();
}

void FormIngrandisciFoto::Form_KeyDown(int& KeyCode, int) {
  switch (KeyCode) {
    case ui::vk::Escape:
      // KeyCode is a reference, so the caller gets 0 back for each key handled here; other keys
      // pass unchanged.
      KeyCode = 0;
      Unload();
      break;
    case ui::vk::Right:
    case ui::vk::Down:
      KeyCode = 0;
      Avanti();
      break;
    case ui::vk::Left:
    case ui::vk::Up:
      KeyCode = 0;
      Indietro();
      break;
    default:
      break;
  }
}

// Picks the arrow pictures from PaginaVista: the "norm" one for back at record 3, and for forward
// when the record is two below NumeroPagine, such as 18 of 20.
void FormIngrandisciFoto::pulsanti_mod_Norm() {
  MostraImmagineFoto(PictEsci, QStringLiteral("PictEsci_press"), false);
  MostraImmagineFoto(PictIndietro,
                     PaginaVista == 3 ? QStringLiteral("Pict_pagina_Ini_norm")
                                      : QStringLiteral("Pict_pagina_Ini_press"),
                     false);
  MostraImmagineFoto(PictAvanti,
                     album().NumeroPagine == PaginaVista + 2
                         ? QStringLiteral("Pict_pagina_Fin_norm")
                         : QStringLiteral("Pict_pagina_Fin_press"),
                     false);
}

}  // namespace q4
