// The cover's background and effects: the background model, its toning and opacity, the
// backgrounds, masks and frames strips with their category menus, the tabs of the navigator
// panel and the effect removal. The handlers read the window and call the logic of
// cover/EffettiCopertina and of the page routines in editing/ on the cover's window views.
#include <QWidget>
#include <cmath>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/SfondiPersonali.h"
#include "cover/EffettiCopertina.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "editing/canvas/BarreOpacita.h"
#include "editing/navigators/EffettiNavigatore.h"
#include "editing/navigators/MenuCategorie.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/navigators/StrisceEffetti.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/Effetti.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormCartelle.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// A category menu opened at the tab's right edge, at the height of the pointer.
void MenuAlBordo(ui::PopupMenu& menu, QWidget* linguetta, double Y) {
  // Y arrives in the tab's own coordinates, so mapToGlobal turns the point into a screen position
  // for the popup. The cast drops the fraction: on a tab 40 wide, a press at Y 12.7 opens the menu
  // from local point (40, 12).
  menu.PopupAt(linguetta->mapToGlobal(QPoint(linguetta->width(), static_cast<int>(Y))));
}

// The strip is raised over its panel; the caption above it, which reaches over the strips' top
// edge on a low screen, is raised after it so it stays readable.
void MostraStriscia(QWidget* s, QWidget* didascalia) {
  const StatoCopertina& c = statoCopertina();
  s->setVisible(true);
  // Every strip goes to this same place, so the tab handlers send all four out of view before they
  // call here; otherwise two strips would lie on top of each other.
  s->move(c.LeftNavigatori, c.TopNavigatori);
  s->raise();
  didascalia->raise();
  s->setFocus();
}

}  // namespace

// The measures are read again at each call, so a changed spine width or cover size reaches the
// next redraw without anything to refresh.
QSize FormCopertina::MisuraSfondo() const {
  const StatoFondazione& f = fondazione();
  return MisuraSfondoCopertina(f.CopertinaLarghezza, statoCopertina().LarghezzaDorso,
                               f.CopertinaAltezza);
}

// ---- the background model --------------------------------------------------------------------

void FormCopertina::AggiornaModelloNumero(int numero, bool sceltoDallUtente) {
  // FileSfondoScelto goes in beside the category and the number, so whoever changes the chosen
  // file must do so before calling this method, as ImageEnMultiX3_ThumbClick does.
  const QString file = FileSfondoCopertina(album().CategoriaSfondi, numero, FileSfondoScelto);
  // The opening's own application records nothing: its history starts afresh with "apri".
  PassoCopertina passo;
  // Without a user's choice the callback stays empty, and the empty value itself is passed on. The
  // flag travels separately as well, so both must keep telling the same story.
  if (sceltoDallUtente) passo = [this](const QString& p) { SalvaPassiStoria(p); };
  q4::AggiornaModelloCopertina(finestraPagina_, numero, file, MisuraSfondo(), sceltoDallUtente,
                               passo);
}

// Unlike AggiornaModelloNumero, this path hands over a history callback each time, because it is
// reached from the clicks on the two toning buttons.
void FormCopertina::AggiornaModelloGrigioSeppia() {
  q4::AggiornaModelloGrigioSeppiaCopertina(
      finestraPagina_, MisuraSfondo(), [this](const QString& passo) { SalvaPassiStoria(passo); });
}

// ---- the backgrounds strip and its menu ------------------------------------------------------

void FormCopertina::RiempiElencoSfondiCopertina() {
  const StatoCopertina& c = statoCopertina();
  // The q4:: qualifier is needed: the member of the same name hides the free function, and an
  // unqualified call would find the member, which takes no arguments.
  q4::RiempiElencoSfondiCopertina(*ImageEnMultiX3, ImageEnMultiX3, LabCaricamentiInCorso,
                                  c.LeftNavigatori, c.TopNavigatori);
}

void FormCopertina::ImageEnMultiX3_ThumbClick(int k) {
  SetMousePointer(ui::MousePointer::Hourglass);
  const QString file = ImageEnMultiX3->ThumbFileName(k);
  // In a category whose name contains "personalizzati" the previously chosen file is left as it
  // was. The assignment has to come before the model update, which reads FileSfondoScelto to work
  // out the file.
  if (!album().CategoriaSfondi.contains(QStringLiteral("personalizzati"))) FileSfondoScelto = file;
  // Thumbnails are indexed from 0 and models from 1, so thumbnail 0 applies model 1. The true
  // marks a choice by the user, which gives the update its history callback.
  AggiornaModelloNumero(k + 1, true);
  SetMousePointer(ui::MousePointer::Default);
}

void FormCopertina::Mnu_sfondi_Click(int Index) {
  SpuntaSola(Mnu_sfondi, Index);
  // The caption is trimmed and closed with a backslash, so "Fiori " is stored as "Fiori\". It is
  // stored before the refill, and a later click on a thumbnail works out its file from it.
  album().CategoriaSfondi = Didascalia(Mnu_sfondi, Index).trimmed() + QLatin1Char('\\');
  RiempiElencoSfondiCopertina();
}

// ---- category menus ---------------------------------------------------------------------------

void FormCopertina::CaricaMenuCopertina() {
  StatoNavigatori& n = navigatori();
  // The three number lists are emptied before the menus are loaded, so that loading the menus
  // again does not start from the numbers of the previous load.
  n.NumeriCornici.clear();
  n.NumeriMaschere.clear();
  n.NumeriSfondi.clear();
  // The first entry becomes the current category, with a backslash added. A load that yields
  // nothing, or an empty list, leaves the category as it was; front() is reached only after the
  // empty check.
  if (const auto voci = CaricaMenuCategorie(*Menu_Cornice, QStringLiteral("Mnu_Cornice"),
                                            FileMenuCornici(), Mnu_Cornice, n.NumeriCornici,
                                            [this](int i) { Mnu_Cornice_Click(i); }))
    if (!voci->empty()) n.CategoriaCornici = voci->front().didascalia + QLatin1Char('\\');
  if (CaricaMenuCategorie(*Menu_sfondi, QStringLiteral("Mnu_sfondi"), FileMenuSfondi(), Mnu_sfondi,
                          n.NumeriSfondi, [this](int i) { Mnu_sfondi_Click(i); })) {
    // Backgrounds do not simply take the first entry: the category comes from
    // AbilitaCategorieCopertina, which works on the menu entries just loaded and so must follow
    // the load. An empty answer keeps the album's present category.
    const QString categoria = AbilitaCategorieCopertina(Mnu_sfondi);
    if (!categoria.isEmpty()) album().CategoriaSfondi = categoria;
  }
  if (const auto voci = CaricaMenuCategorie(*Menu_maschere, QStringLiteral("Mnu_maschere"),
                                            FileMenuMaschere(), Mnu_maschere, n.NumeriMaschere,
                                            [this](int i) { Mnu_maschere_Click(i); }))
    if (!voci->empty()) n.CategoriaMaschere = voci->front().didascalia + QLatin1Char('\\');
}

void FormCopertina::Mnu_Cornice_Click(int Index) {
  SpuntaSola(Mnu_Cornice, Index);
  // The category is set before the refill so that the strip is filled after the change of choice.
  // The caption is used untrimmed here, unlike in the backgrounds menu.
  navigatori().CategoriaCornici = Didascalia(Mnu_Cornice, Index) + QLatin1Char('\\');
  RiempiElencoEffettiCornici();
}

void FormCopertina::Mnu_maschere_Click(int Index) {
  SpuntaSola(Mnu_maschere, Index);
  navigatori().CategoriaMaschere = Didascalia(Mnu_maschere, Index) + QLatin1Char('\\');
  // This is the callable set in CollegaEffetti, and it reads CategoriaMaschere when it runs, hence
  // the assignment above it. The strip stays in view after a menu choice because
  // PictEffetti_MouseDown set EffettoPremuto[2] before opening the menu.
  if (RiempiElencoEffettiMaschere) RiempiElencoEffettiMaschere();
}

// ---- masks and frames -------------------------------------------------------------------------

void FormCopertina::RiempiElencoEffettiCornici() { q4::RiempiElencoEffettiCornici(finestraFoto_); }

void FormCopertina::ImageEnMultiX5_ThumbClick(int r) {
  ClicMascheraFoto(finestraFoto_, *ImageEnMultiX5, r, statoCopertina().TopNavigatori);
}

void FormCopertina::ImageEnMultiX6_ThumbClick(int r) {
  // AlbumProvini is a flag compared with Falso, so any other value counts as true.
  ClicCorniceFoto(finestraFoto_, *ImageEnMultiX6, r, statoCopertina().TopNavigatori,
                  progetto().AlbumProvini != Falso);
}

void FormCopertina::PictCancellaEffetto_Click() {
  // When no effect was removed the handler stops here: Picture5 keeps its state and the history
  // gains no step.
  if (!TogliEffettiFoto(finestraFoto_)) return;
  Picture5->SetVisible(false);
  ImageEnX1->update();
  SalvaPassiStoria(QStringLiteral("togli effetti"));
}

void FormCopertina::PictCancellaEffetto_MouseMove() {
  // The hover handlers call this before they light their own button; keep that order, so that the
  // highlight is the last picture set.
  pulsanti_mod_foto_Norm();
  PictCancellaEffetto->SetToolTipText(
      QStringLiteral("rimuove la maschera o la cornice alla foto selezionata"));
  MostraPulsante(PictCancellaEffetto, QStringLiteral("PictCancellaEffetto_giallo"), true);
}

// ---- background opacity and toning ------------------------------------------------------------

void FormCopertina::HScroll2_Change() { ApplicaOpacitaSfondo(finestraPagina_, HScroll2->Value()); }

// A drag shows its level as it goes; the Change at its end records the one step.
void FormCopertina::HScroll2_Scroll() {
  ApplicaOpacitaSfondo(finestraPagina_, HScroll2->Value(), false);
}

void FormCopertina::PictGrigio_Click() {
  // Both tone flags are passed whichever button was clicked, and the redraw goes in as a callback,
  // so CambiaTono decides when it runs.
  CambiaTono(finestraFoto_, Tono::Grigio, statoPagine().SfondoGrigio, statoPagine().SfondoSeppia,
             [this] { AggiornaModelloGrigioSeppia(); });
}

void FormCopertina::PictSeppia_Click() {
  CambiaTono(finestraFoto_, Tono::Seppia, statoPagine().SfondoGrigio, statoPagine().SfondoSeppia,
             [this] { AggiornaModelloGrigioSeppia(); });
}

void FormCopertina::PictGrigio_MouseMove() {
  pulsanti_mod_foto_Norm();
  // With the grey tone already on, the hover highlight is skipped and the button is left as the
  // call above set it.
  if (statoPagine().SfondoGrigio == Falso)
    MostraPulsante(PictGrigio, QStringLiteral("Pict_applica_giallo"), true);
}

void FormCopertina::PictSeppia_MouseMove() {
  pulsanti_mod_foto_Norm();
  if (statoPagine().SfondoSeppia == Falso)
    MostraPulsante(PictSeppia, QStringLiteral("Pict_applica_giallo"), true);
}

// ---- tabs -------------------------------------------------------------------------------------

void FormCopertina::PictPannellino_MouseDown(int Index, int Button, int, double, double Y) {
  // Index addresses arrays of four tabs, so anything outside 0 to 3 is refused before the first
  // change. Tabs 0 and 1 pass and show as pressed, but bring up no strip.
  if (Index < 0 || Index > 3) return;
  StatoCopertina& c = statoCopertina();
  const bool vert = AlbumVerticale();
  // After the range check the value is 0 to 3, so the narrowing to eight bits loses nothing.
  PannellinoAttivo = static_cast<std::uint8_t>(Index);
  EffettoPremuto[1] = Falso;
  EffettoPremuto[2] = Falso;
  StrisceFuoriVista({ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX5, ImageEnMultiX6}, vert);
  for (int j = 0; j < 4; ++j) {
    c.PannellinoPremuto[static_cast<size_t>(j)] = Falso;
    MostraPulsante(PictPannellino[static_cast<size_t>(j)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", j));
  }
  // The effect tabs count from 1: 1 is frames and 2 is masks, so slot 0 is not touched.
  for (int j = 1; j <= 2; ++j) {
    EffettoPremuto[static_cast<size_t>(j)] = Falso;
    MostraPulsante(PictEffetti[static_cast<size_t>(j)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", j));
  }
  // This follows the two loops because they clear every flag; set earlier, it would be wiped. From
  // here one panel tab is pressed and no effect tab is.
  c.PannellinoPremuto[static_cast<size_t>(Index)] = Vero;
  MostraPulsante(PictPannellino[static_cast<size_t>(Index)],
                 Indice(vert ? "PictPannellino_Vert_Press" : "PictPannellino_Press", Index));
  PictCaricaFoto->SetVisible(true);
  PictCancellaEffetto->SetVisible(true);
  if (Index == 2) {
    // An empty photo strip asks for photos first; the strip shows whatever the dialog ended.
    if (ImageEnMultiX1->ThumbTotal() == 0) {
      // A handler stored in MostraFormCartelle takes the place of the modal dialog. In both cases
      // the strip is shown once the call has returned.
      if (MostraFormCartelle)
        MostraFormCartelle();
      else
        forms().FormCartelle().ShowModal(this);
    }
    MostraStriscia(ImageEnMultiX1, LabNomeFoto);
  } else if (Index == 3) {
    MostraStriscia(ImageEnMultiX3, LabNomeFoto);
    // Another button, such as the middle one, shows the strip without its menu. The menu comes
    // last, when the strip is already in place.
    if (Button == ui::LeftButton || Button == ui::RightButton)
      MenuAlBordo(*Menu_sfondi, PictPannellino[3], Y);
  }
  ui::DoEvents();
}

void FormCopertina::PictEffetti_MouseDown(int Index, int Button, int, double, double Y) {
  if (Index != 1 && Index != 2) return;
  StatoCopertina& c = statoCopertina();
  const bool vert = AlbumVerticale();
  const QString nome = Index == 1 ? QStringLiteral("la CORNICE") : QStringLiteral("la MASCHERA");
  // These checks stand before any change, so a refusal leaves the tabs and strips as they were. An
  // image with one layer is refused, while one with two goes on.
  if (controllaPNG_PSB(nome, QString()) || ImageEnX1->LayersCount() < 2) return;
  // The panel tabs and effect tabs exclude each other, so pressing one kind releases the other.
  // PannellinoAttivo is not changed and keeps the last panel tab's number.
  for (auto& p : c.PannellinoPremuto) p = Falso;
  StrisceFuoriVista({ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX5, ImageEnMultiX6}, vert);
  PictCaricaFoto->SetVisible(true);
  PictCancellaEffetto->SetVisible(true);
  for (int j = 0; j < 4; ++j)
    MostraPulsante(PictPannellino[static_cast<size_t>(j)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", j));
  for (int j = 1; j <= 2; ++j) {
    EffettoPremuto[static_cast<size_t>(j)] = Falso;
    MostraPulsante(PictEffetti[static_cast<size_t>(j)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", j));
  }
  // Set after the loop that clears both flags. The masks refill also reads EffettoPremuto[2] to
  // decide whether its strip may stay in view.
  EffettoPremuto[static_cast<size_t>(Index)] = Vero;
  const QString premuta = Indice(vert ? "PictEffetti_Vert_press" : "PictEffetti_press", Index);
  MostraPulsante(PictEffetti[static_cast<size_t>(Index)], premuta);
  MostraPulsante(PictCancellaEffetto, QStringLiteral("PictCancellaEffetto_press"), true);
  // The numbers run crosswise: tab 1, frames, shows ImageEnMultiX6, and tab 2, masks, shows
  // ImageEnMultiX5. The menu below follows the same pairing.
  MostraStriscia(Index == 1 ? ImageEnMultiX6 : ImageEnMultiX5, LabNomeFoto);
  if (Button == ui::LeftButton || Button == ui::RightButton)
    MenuAlBordo(Index == 1 ? *Menu_Cornice : *Menu_maschere,
                PictEffetti[static_cast<size_t>(Index)], Y);
  ui::DoEvents();
}

void FormCopertina::PictEffetti_MouseMove(int Index) {
  if (Index != 1 && Index != 2) return;
  ui::PictureBox* tab = PictEffetti[static_cast<size_t>(Index)];
  tab->SetToolTipText(Index == 1 ? QStringLiteral("navigatore cornici")
                                 : QStringLiteral("navigatore maschere"));
  pulsanti_mod_foto_Norm();
  // A pressed tab keeps its pressed picture under the pointer; its tooltip has already been set
  // above.
  if (EffettoPremuto[static_cast<size_t>(Index)] != Falso) return;
  MostraPulsante(
      tab, Indice(AlbumVerticale() ? "PictEffetti_Vert_Giallo" : "PictEffetti_Giallo", Index));
}

// ---- wiring -----------------------------------------------------------------------------------

void FormCopertina::CollegaEffetti() {
  // The menus are created before anything can load them: CaricaMenuCopertina dereferences all
  // three, so it must not run before this method.
  Menu_Cornice = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_Cornice"));
  Menu_sfondi = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_sfondi"));
  Menu_maschere = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_maschere"));
  // findChild returns null when the window has no such child, which is why the uses of Picture9
  // and Picture10 below are guarded.
  Picture9 = findChild<ui::Label*>(QStringLiteral("Picture9"));
  Picture10 = findChild<ui::Label*>(QStringLiteral("Picture10"));

  // The strips in the order the page routines number them: photos, pages, backgrounds,
  // layouts, masks, frames.
  FinestraPagina& p = finestraPagina_;
  // The null entries hold the places of the pages and layouts strips, which are not set here.
  // Removing them would shift the others: backgrounds must stay at position 2, masks at 4 and
  // frames at 5.
  p.ImageEnMultiX = {ImageEnMultiX1, nullptr,        ImageEnMultiX3,
                     nullptr,        ImageEnMultiX5, ImageEnMultiX6};
  p.HScroll2_Change = [this] { HScroll2_Change(); };
  // A pointer to the shared member, not a copy, so later changes to the personal backgrounds are
  // seen through it.
  p.SfondiPersonaliAlbum = &sfondiPersonali().SfondiPersonaliAlbum;
  FinestraFoto& f = finestraFoto_;
  f.ImageEnMultiX5 = ImageEnMultiX5;
  f.ImageEnMultiX6 = ImageEnMultiX6;
  f.Pict_trasparenza = Pict_trasparenza;
  // The position is given as a function and read at each call, so the photo routines follow the
  // strips if their place changes after the wiring.
  f.AltoStriscia = [] { return int(statoCopertina().TopNavigatori); };
  f.SinistraStriscia = [] { return int(statoCopertina().LeftNavigatori); };

  // What the cover window calls at its load, its first activation and its mouse up.
  CaricaMenuCorniciSfondi = [this] { CaricaMenuCopertina(); };
  RiempiElencoEffettiMaschere = [this] {
    q4::RiempiElencoEffettiMaschere(finestraFoto_, navigatori().CategoriaMaschere);
    // The refill after a click on a photo leaves the strip in view only under its own tab.
    if (EffettoPremuto[2] == Falso) StrisceFuoriVista({ImageEnMultiX5}, AlbumVerticale());
  };
  AggiornaModello = [this] {
    // Without a record for page 1 nothing is applied.
    const DatiPagina* r = RecordPagina(1);
    // Opening the cover shows its stored background; only a background the user picks marks
    // the album modified.
    if (r) AggiornaModelloNumero(static_cast<int>(std::nearbyint(r->NumeroModello)), false);
  };
  RiempiElencoSfondi = [this] { RiempiElencoSfondiCopertina(); };

  ImageEnMultiX3->ThumbClick = [this](int k) { ImageEnMultiX3_ThumbClick(k); };
  ImageEnMultiX5->ThumbClick = [this](int r) { ImageEnMultiX5_ThumbClick(r); };
  ImageEnMultiX6->ThumbClick = [this](int r) { ImageEnMultiX6_ThumbClick(r); };
  HScroll2->Change = [this] { HScroll2_Change(); };
  // Change and Scroll stay on separate handlers, because the scroll one passes false to keep the
  // drag out of the history.
  HScroll2->Scroll = [this] { HScroll2_Scroll(); };
  PictGrigio->Click = [this] { PictGrigio_Click(); };
  PictSeppia->Click = [this] { PictSeppia_Click(); };
  PictGrigio->MouseMove = [this](int, int, double, double) { PictGrigio_MouseMove(); };
  PictSeppia->MouseMove = [this](int, int, double, double) { PictSeppia_MouseMove(); };
  for (QWidget* w : std::initializer_list<QWidget*>{PictGrigio, Picture9})
    if (w) w->setToolTip(QStringLiteral("applica o toglie la scala di grigio allo sfondo"));
  for (QWidget* w : std::initializer_list<QWidget*>{PictSeppia, Picture10})
    if (w) w->setToolTip(QStringLiteral("applica o toglie il seppia allo sfondo"));
  // When the label exists it shares the handlers of the grey button, so a click or a hover on
  // either does the same; the sepia pair below works alike.
  if (Picture9) {
    Picture9->Click = [this] { PictGrigio_Click(); };
    Picture9->MouseMove = [this](int, int, double, double) { PictGrigio_MouseMove(); };
  }
  if (Picture10) {
    Picture10->Click = [this] { PictSeppia_Click(); };
    Picture10->MouseMove = [this](int, int, double, double) { PictSeppia_MouseMove(); };
  }
  PictCancellaEffetto->Click = [this] { PictCancellaEffetto_Click(); };
  PictCancellaEffetto->MouseMove = [this](int, int, double, double) {
    PictCancellaEffetto_MouseMove();
  };
  // Only the photos tab and the backgrounds tab are wired here. The index is captured by value
  // because the loop variable is gone by the time the mouse is pressed.
  for (int i : {2, 3})
    PictPannellino[static_cast<size_t>(i)]->MouseDown =
        [this, i](int b, int s, double x, double y) { PictPannellino_MouseDown(i, b, s, x, y); };
  for (int i : {1, 2}) {
    PictEffetti[static_cast<size_t>(i)]->MouseDown = [this, i](int b, int s, double x, double y) {
      PictEffetti_MouseDown(i, b, s, x, y);
    };
    PictEffetti[static_cast<size_t>(i)]->MouseMove = [this, i](int, int, double, double) {
      PictEffetti_MouseMove(i);
    };
  }
}

}  // namespace q4
