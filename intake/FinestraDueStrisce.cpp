/*
 * Runs a window with two thumbnail strips: the photos of the folder picked in the tree fill the
 * first, and the user moves them to a second strip of chosen ones and back, sorts the first by
 * date and turns photos in the second. A move appends to one strip and then removes from the
 * other. Long jobs raise occupato_, block input and drive the progress bar while window events
 * run; the handlers here that load, move, sort or turn photos return at once when Occupato says
 * so. Loads and moves call ControllaNrFoto once the strips have changed, and moves then end with
 * DopoSpostamento.
 */
#include "intake/FinestraDueStrisce.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "album/RoutineFoto.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"
#include "intake/BloccoInput.h"
#include "intake/CaricaFotoCartella.h"
#include "intake/DateFoto.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/keys.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

// The rest and pointer pictures of the rotate buttons are on the second picture window.
void MostraBis(ui::PictureBox* p, const QString& nome) { p->SetPicture(ImmaginePulsantiBis(nome)); }

}  // namespace

// Builds the controls and ties their events to the handlers; the strips get no place or look here,
// which is the work of ImpostaStriscia. The widgets are made with the window, or a panel in it, as
// parent, while ImageEnX2 and Mnu_ruota are made without one and are held by unique_ptr.
FinestraDueStrisce::FinestraDueStrisce(const QString& nome) : FinestraDialogo(nome) {
  CnTreeView1 = new ui::CnTreeView(this, QStringLiteral("CnTreeView1"));
  CnTreeView1->Move(12, 65, 295, 581);
  CnTreeView1->SelChanged = [this](const QString& p) { CnTreeView1_SelChanged(p); };

  ImageEnMultiX1 = new imaging::ThumbStrip(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX2 = new imaging::ThumbStrip(this);
  ImageEnMultiX2->setObjectName(QStringLiteral("ImageEnMultiX2"));
  ImageEnX2 = std::make_unique<imaging::ImageCanvas>();

  // The click and double-click handlers work as a pair: the first stores the index, the second
  // ignores its own argument and uses the stored one. Both must stay connected.
  ImageEnMultiX1->ThumbClick = [this](int i) { ImageEnMultiX1_ThumbClick(i); };
  ImageEnMultiX1->ThumbDblClick = [this](int i) { ImageEnMultiX1_ThumbDblClick(i); };
  ImageEnMultiX1->StripSelectionCleared = [this] { MostraRuota(false); };
  ImageEnMultiX1->StripMouseMove = [this](int, int, int) { pulsanti_mod_Norm(); };
  ImageEnMultiX2->ThumbClick = [this](int i) { ImageEnMultiX2_ThumbClick(i); };
  ImageEnMultiX2->ThumbDblClick = [this](int i) { ImageEnMultiX2_ThumbDblClick(i); };
  ImageEnMultiX2->StripMouseDown = [this](int b, int s, int x, int y) {
    ImageEnMultiX2_StripMouseDown(b, s, x, y);
  };
  ImageEnMultiX2->StripMouseMove = [this](int, int, int) { pulsanti_mod_Norm(); };

  Pict_giu = CreaPulsante(QStringLiteral("Pict_giu"), QStringLiteral("Pict_giu_norm"), 40, 24);
  Pict_giu->SetToolTipText(QStringLiteral("aggiunge una o più  foto selezionate"));
  Pict_giu->Move(640, 330);
  Pict_giu->Click = [this] { Pict_giu_Click(); };
  // The condition is a lambda so that it reads the current total whenever it is asked, not the
  // total at construction.
  GialloAlPassaggio(Pict_giu, QStringLiteral("Pict_giu_giallo"),
                    [this] { return TotaleFotoCartella > 0; });
  Pict_su = CreaPulsante(QStringLiteral("Pict_su"), QStringLiteral("Pict_su_norm"), 40, 24);
  Pict_su->SetToolTipText(QStringLiteral("toglie una o più foto selezionate"));
  Pict_su->Move(640, 650);
  Pict_su->Click = [this] { Pict_su_Click(); };
  GialloAlPassaggio(Pict_su, QStringLiteral("Pict_su_giallo"),
                    [this] { return TotaleFotoScelte > 0; });

  const auto casella = [this](const char* nome, int l, int t) {
    auto* c = CreaPulsante(QString::fromLatin1(nome), QStringLiteral("PictCheck_norm"), 16, 16);
    c->Move(l, t);
    c->SetToolTipText(QStringLiteral("seleziona tutte le foto"));
    return c;
  };
  const auto didascalia = [this](const char* nome, int l, int t) {
    auto* d = new ui::Label(this, QString::fromLatin1(nome));
    d->SetCaption(QStringLiteral("seleziona tutte le foto"));
    d->SetFontName(QStringLiteral("Arial"));
    d->SetFontSize(9);
    d->Move(l, t, 150, 18);
    d->SetToolTipText(QStringLiteral("seleziona tutte le foto"));
    return d;
  };
  Pict_tutte_giu = casella("Pict_tutte_giu", 317, 333);
  Picture6_0 = didascalia("Picture6_0", 337, 333);
  Pict_tutte_su = casella("Pict_tutte_su", 317, 652);
  Picture6_1 = didascalia("Picture6_1", 337, 652);
  // Box and caption share one handler, so a click on the words does the same as a click on the
  // box.
  Pict_tutte_giu->Click = [this] { Pict_tutte_giu_Click(); };
  Picture6_0->Click = [this] { Pict_tutte_giu_Click(); };
  Pict_tutte_su->Click = [this] { Pict_tutte_su_Click(); };
  Picture6_1->Click = [this] { Pict_tutte_su_Click(); };

  // PictOrdina is the panel and Pict_ordina the check box inside it. Box and label are children of
  // the panel, so their positions are relative to it and hiding the panel hides all three; each of
  // them takes the click, as the children cover part of the panel.
  PictOrdina = new ui::PictureBox(this, QStringLiteral("PictOrdina"));
  PictOrdina->Move(720, 330, 200, 22);
  PictOrdina->SetToolTipText(QStringLiteral("ordina le foto per data di scatto"));
  Pict_ordina = new ui::PictureBox(PictOrdina, QStringLiteral("Pict_ordina"));
  Pict_ordina->Move(3, 3, 16, 16);
  Pict_ordina->SetPicture(ImmaginePulsanti(QStringLiteral("PictCheck_norm")));
  LabOrdina = new ui::Label(PictOrdina, QStringLiteral("LabOrdina"));
  LabOrdina->SetCaption(QStringLiteral("ordina le foto per data di scatto"));
  LabOrdina->SetFontName(QStringLiteral("Arial"));
  LabOrdina->SetFontSize(9);
  LabOrdina->Move(22, 3, 176, 18);
  PictOrdina->Click = [this] { Pict_ordina_Click(); };
  Pict_ordina->Click = [this] { Pict_ordina_Click(); };
  LabOrdina->Click = [this] { Pict_ordina_Click(); };

  const PannelloProgresso pannello = CreaPannelloProgresso(this, 0, 0);
  Picture2 = pannello.Picture2;
  LabCaricamentiInCorso = pannello.LabCaricamentiInCorso;
  Barra = pannello.Barra;
  LabCaricamentiInCorso->SetCaption(QStringLiteral("ordinamento per data ...."));

  PictRuota = new ui::PictureBox(this, QStringLiteral("PictRuota"));
  PictRuota->Move(420, 690, 40, 30);
  MostraBis(PictRuota, QStringLiteral("PictRuota_Press"));
  PictRuota->SetToolTipText(QStringLiteral("ruota di 90° in senso orario"));
  PictRuota->Click = [this] { PictRuota_Click(); };
  // The reset comes first: pulsanti_mod_Norm puts the resting picture on this button too, so if it
  // ran after the yellow one it would wipe it at once.
  PictRuota->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    MostraBis(PictRuota, QStringLiteral("PictRuota_giallo"));
  };
  PictRuota_sx = new ui::PictureBox(this, QStringLiteral("PictRuota_sx"));
  PictRuota_sx->Move(370, 690, 40, 30);
  MostraBis(PictRuota_sx, QStringLiteral("PictRuota_sx_Press"));
  PictRuota_sx->SetToolTipText(QStringLiteral("ruota di 90° in senso antiorario"));
  PictRuota_sx->Click = [this] { PictRuota_sx_Click(); };
  PictRuota_sx->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    MostraBis(PictRuota_sx, QStringLiteral("PictRuota_sx_GIALLO"));
  };

  // The menu entries run the button handlers, so a turn follows the same path and the same busy
  // test from either place.
  Mnu_ruota = std::make_unique<ui::PopupMenu>(QStringLiteral("Mnu_ruota"), QStringLiteral("Ruota"));
  Mnu_orario =
      Mnu_ruota->Add(QStringLiteral("Mnu_orario"), QStringLiteral("ruota di 90° in senso orario"));
  Mnu_antiorario = Mnu_ruota->Add(QStringLiteral("Mnu_antiorario"),
                                  QStringLiteral("ruota di 90° in senso antiorario"));
  Mnu_orario->Click = [this] { PictRuota_Click(); };
  Mnu_antiorario->Click = [this] { PictRuota_sx_Click(); };

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictOK->SetToolTipText(
      QStringLiteral("conferma le foto selezionate e ritorna alle pagine dell'album"));
  PictOK->Click = [this] { PictOK_Click(); };
  GialloAlPassaggio(PictOK, QStringLiteral("PictOK_giallo"));
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->SetToolTipText(QStringLiteral("annulla tutte le operazioni di autocomposizione"));
  GialloAlPassaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata ed esce senza salvare le scelte"));
  PictEsci->Click = [this] { PictEsci_Click(); };
  // This button has no yellow picture: passing over it only puts the others back to rest.
  PictEsci->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

// Defaulted here, where ImageCanvas.h is included, because deleting ImageEnX2 through its
// unique_ptr needs the complete type.
FinestraDueStrisce::~FinestraDueStrisce() = default;

// Gives a strip its place, thumbnail size and background from the arguments, and every other
// setting the same for whichever strip is passed. The one gap value serves both across and down.
void FinestraDueStrisce::ImpostaStriscia(imaging::ThumbStrip& s, int l, int t, int w, int h,
                                         int larghezza, int altezza, int gap,
                                         const QString& fondo) {
  s.ThumbWidth(larghezza);
  s.ThumbHeight(altezza);
  s.StripSettingE(6);
  s.setGeometry(l, t, w, h);
  s.StripFlagF(true);
  s.StripSettingG(0);
  s.StripSettingA(1);
  s.ThumbGapX(gap);
  s.ThumbGapY(gap);
  s.StripSettingC(0);
  s.StripFlagG(false);
  s.StripColor(QStringLiteral("255,255,255"));
  s.StripSettingD(3);
  s.SetStripColor(fondo);
  s.StripSettingH(1);
  s.StripFlagD(true);
  // The arrow buttons move the selected photos: Ctrl+click and Shift+click take several.
  s.StripFlagE(true);
  s.ThumbAutoOrientation(true);
  s.ThumbKeepDamaged(true);  // a damaged photo stays in view; the OK step tells it
}

// No counter here: SelezionaTutte tests the pointer and skips the running count when it is null.
// The calls pass true for the folder strip and false for the chosen one.
ui::Label* FinestraDueStrisce::ContatoreSelezione(bool) const { return nullptr; }

// Setting KeyCode to 0 uses the key up. While the window is busy every key is swallowed, Escape
// included, so the keyboard cannot start the exit handler in the middle of a load or a move.
void FinestraDueStrisce::Form_KeyDown(int& KeyCode, int) {
  if (Occupato()) {
    KeyCode = 0;
    return;
  }
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    PictEsci_Click();
  }
}

void FinestraDueStrisce::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// Puts every button back to its resting picture, which is what ends a yellow highlight: it runs
// when the pointer moves over the form or a strip. The arrows have two resting pictures, chosen by
// whether their source strip holds photos, so the totals must be up to date when this runs.
void FinestraDueStrisce::pulsanti_mod_Norm() {
  MostraBis(PictRuota, QStringLiteral("PictRuota_Press"));
  MostraBis(PictRuota_sx, QStringLiteral("PictRuota_sx_Press"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  MostraImmagine(Pict_giu, TotaleFotoCartella > 0 ? QStringLiteral("Pict_giu_press")
                                                  : QStringLiteral("Pict_giu_norm"));
  MostraImmagine(Pict_su, TotaleFotoScelte >= 1 ? QStringLiteral("Pict_su_press")
                                                : QStringLiteral("Pict_su_norm"));
}

// Undoes PulsantiInattivi and must name the same controls: one missing here would stay disabled
// after the first move. PictEsci is in neither list; the moves hide it instead.
void FinestraDueStrisce::PulsantiAttivi() {
  for (ui::PictureBox* p :
       {Pict_tutte_giu, Pict_giu, Pict_su, Pict_tutte_su, Pict_ordina, PictAnnulla, PictOK})
    p->SetEnabled(true);
}

void FinestraDueStrisce::PulsantiInattivi() {
  for (ui::PictureBox* p :
       {Pict_tutte_giu, Pict_giu, Pict_su, Pict_tutte_su, Pict_ordina, PictAnnulla, PictOK})
    p->SetEnabled(false);
}

void FinestraDueStrisce::MostraRuota(bool v) {
  PictRuota->SetVisible(v);
  PictRuota_sx->SetVisible(v);
}

// Must run before the first Passo of each loop, since it sets both the start and the step. The
// start is the negative of what AzzeraBarraProgresso returns: a result of 200 starts the bar at
// -200.
void FinestraDueStrisce::Barra_(int totale) {
  inizioBarra_ = -float(AzzeraBarraProgresso(*this));
  passoBarra_ = PassoBarraProgresso(*this, totale);
}

// The position is worked out afresh from the start for each k, not added up, so rounding does not
// pile up: from -200 with a step of 2.5, k = 3 gives -192.5, cut to -192.
void FinestraDueStrisce::Passo(int k) {
  Barra.PictBarrettaInterna->SetLeft(int(inizioBarra_ + passoBarra_ * float(k)));
}

// Raised each time it is shown, so that no sibling widget covers it.
void FinestraDueStrisce::MostraPannello(bool v) {
  Picture2->SetVisible(v);
  if (v) Picture2->raise();
}

QStringList FinestraDueStrisce::FotoScelte() const {
  QStringList l;
  for (int i = 0; i < ImageEnMultiX2->ThumbCount(); ++i) l << ImageEnMultiX2->ThumbFileName(i);
  return l;
}

// ---- taking photos between the strips ----------------------------------------------------

void FinestraDueStrisce::Prendi(const QString& foto, imaging::ThumbStrip& destinazione) {
  fondazione().FotoInLavoro = foto;
  // Every EXIF orientation shows upright, read from the header as the copies will be turned.
  destinazione.ThumbAutoOrientation(true);
  // The count before the insertion is the index the new photo gets, so picture and caption land on
  // the same thumbnail: with 4 photos present both use index 4. The photo stays in its old strip
  // until the caller removes it.
  const int n = destinazione.ThumbCount();
  destinazione.ThumbInsertFile(n, foto);
  destinazione.ThumbSetText(n, 2, QFileInfo(foto).fileName());
}

// Remembers the photo for the double click and hides the turn buttons, which act on the chosen
// strip only.
void FinestraDueStrisce::ImageEnMultiX1_ThumbClick(int i) {
  IndiceMiniatura = i;
  MostraRuota(false);
}

// Moves the photo at IndiceMiniatura. Its name is read before the removal, and an empty name ends
// the handler with both strips untouched. The photo is appended, so n is the last index of the
// chosen strip and IndiceScelta ends up on the photo just moved.
void FinestraDueStrisce::ImageEnMultiX1_ThumbDblClick(int) {
  if (Occupato()) return;
  const QString p = ImageEnMultiX1->ThumbFileName(IndiceMiniatura);
  if (p.isEmpty()) return;
  Prendi(p, *ImageEnMultiX2);
  const int n = ImageEnMultiX2->ThumbCount() - 1;
  ImageEnMultiX1->ThumbRemove(IndiceMiniatura);
  ControllaNrFoto();
  IndiceScelta = n;
  MostraRuota(false);
  DopoSpostamento();
}

void FinestraDueStrisce::ImageEnMultiX2_ThumbClick(int i) {
  // A Ctrl+click that took the photo out of the selection leaves the turn to the one still
  // selected.
  const imaging::ThumbStrip& s = *ImageEnMultiX2;
  // With photos 2 and 5 selected, a Ctrl+click that drops 5 arrives with i = 5, no longer
  // selected, while one selection remains; SelectedThumb then gives 2, and a turn acts on that.
  // With two or more still selected the turn buttons are hidden, as a turn takes a single photo.
  IndiceScelta = s.ThumbIsSelected(i) || s.SelectedCount() == 0 ? i : s.SelectedThumb();
  MostraRuota(true);
  if (ImageEnMultiX2->SelectedCount() >= 2) MostraRuota(false);
}

// The way back, working on IndiceScelta. The photo goes to the end of the folder strip, not to the
// place it had there by name or date.
void FinestraDueStrisce::ImageEnMultiX2_ThumbDblClick(int) {
  if (Occupato()) return;
  const QString p = ImageEnMultiX2->ThumbFileName(IndiceScelta);
  if (p.isEmpty()) return;
  Prendi(p, *ImageEnMultiX1);
  ImageEnMultiX2->ThumbRemove(IndiceScelta);
  ControllaNrFoto();
  DopoSpostamento();
}

// The menu opens only with exactly one photo selected, because its entries turn the single photo
// at IndiceScelta.
void FinestraDueStrisce::ImageEnMultiX2_StripMouseDown(int button, int, int, int) {
  if (Occupato() || button != 1 || ImageEnMultiX2->SelectedCount() != 1) return;
  Mnu_ruota->Popup(ui::PopupMenu::Align::Center);
}

// Appends the selected photos of `da` to `a` in strip order, then removes them from `da`; nothing
// is removed while the selection is still being read, so the indices stay valid. `ultima` is the
// last index looked at, not a count. The inner block ends `blocco` before occupato_ drops.
void FinestraDueStrisce::SpostaSelezionate(imaging::ThumbStrip& da, imaging::ThumbStrip& a,
                                           int ultima) {
  ++occupato_;
  {
    BloccoInput blocco;
    PulsantiInattivi();
    PictEsci->SetVisible(false);
    Barra_(ultima);
    ui::DoEvents();
    MostraPannello(true);
    QStringList prese;
    for (int i = 0; i <= ultima; ++i)
      if (da.ThumbIsSelected(i)) prese << da.ThumbFileName(i);
    a.ThumbAutoOrientation(true);  // as Prendi inserts them
    // The strip is told all the files to come at once, in the order in which the loop below
    // inserts them.
    a.ThumbReadAhead(prese);
    std::vector<int> spostate;
    for (int i = 0; i <= ultima; ++i) {
      Passo(i);
      if (da.ThumbIsSelected(i)) {
        spostate.push_back(i);
        Prendi(da.ThumbFileName(i), a);
      }
    }
    Barra_(int(spostate.size()));
    int k = 0;
    // Removed from the last index back, so that a removal shifts only photos already dealt with:
    // with 1 and 3 selected, taking out 1 first would move the other to index 2 and the second
    // removal would miss it.
    for (auto it = spostate.rbegin(); it != spostate.rend(); ++it) {
      Passo(++k);
      da.ThumbRemove(*it);
    }
    // Events that piled up during the move run while occupato_ is still raised, so a click among
    // them finds the window busy.
    ui::DoEvents();
  }
  --occupato_;
  MostraPannello(false);
  ControllaNrFoto();
  PulsantiAttivi();
  PictEsci->SetVisible(true);
  MostraRuota(false);
}

void FinestraDueStrisce::Pict_giu_Click() {
  if (Occupato()) return;
  // The sort panel is hidden before the move: switching the sort off reloads the whole folder,
  // which would put the moved photos back in the first strip as well.
  PictOrdina->SetVisible(false);
  SpostaSelezionate(*ImageEnMultiX1, *ImageEnMultiX2, UltimaFotoCartella);
  ImageEnMultiX2->DeselectAllThumbs();
  // The select-all state goes back with the selection. Left at Vero, the next click on the box
  // would take the deselecting branch of SelezionaTutte.
  TutteCartella = Falso;
  MostraImmagine(Pict_tutte_giu, QStringLiteral("PictCheck_norm"));
  DopoSpostamento();
}

void FinestraDueStrisce::Pict_su_Click() {
  if (Occupato()) return;
  SpostaSelezionate(*ImageEnMultiX2, *ImageEnMultiX1, UltimaFotoScelta);
  ImageEnMultiX1->DeselectAllThumbs();
  ImageEnMultiX2->DeselectAllThumbs();
  TutteScelte = Falso;
  MostraImmagine(Pict_tutte_su, QStringLiteral("PictCheck_norm"));
  DopoSpostamento();
}

// A switch on `stato`: when set, it only clears the selection and the box; otherwise it selects
// 0..ultima one by one. That second path leaves the progress panel showing, and the callers close
// it.
void FinestraDueStrisce::SelezionaTutte(imaging::ThumbStrip& striscia, Flag& stato,
                                        ui::PictureBox* casella, ui::Label* contatore, int ultima) {
  if (stato != Falso) {
    stato = Falso;
    MostraImmagine(casella, QStringLiteral("PictCheck_norm"));
    striscia.DeselectAllThumbs();
    return;
  }
  ++occupato_;
  {
    BloccoInput blocco;
    PulsantiInattivi();
    stato = Vero;
    // On for the length of the loop, which selects one photo after another with no key held, and
    // off again after it.
    striscia.MultiSelectEnabled(true);
    MostraImmagine(casella, QStringLiteral("PictCheck_press"));
    if (contatore) contatore->SetCaption(QStringLiteral("0"));
    striscia.DeselectAllThumbs();
    // `ultima` is an index, so there is one step more than its value: 9 means 10 photos, and the
    // counter ends at 10.
    Barra_(ultima + 1);
    MostraPannello(true);
    for (int i = 0; i <= ultima; ++i) {
      Passo(i);
      striscia.SelectedThumb(i);
      if (contatore) contatore->SetCaption(QString::number(i + 1));
      ui::DoEvents();
    }
    striscia.MultiSelectEnabled(false);
    PulsantiAttivi();
  }
  --occupato_;
}

void FinestraDueStrisce::Pict_tutte_giu_Click() {
  if (Occupato() || UltimaFotoCartella < 1) return;
  PictEsci->SetVisible(false);
  SelezionaTutte(*ImageEnMultiX1, TutteCartella, Pict_tutte_giu, ContatoreSelezione(true),
                 UltimaFotoCartella);
  // SelezionaTutte has already lowered occupato_ when it returns; otherwise this call would stop
  // at its busy test and move nothing. It also sets TutteCartella back to Falso.
  Pict_giu_Click();
  MostraPannello(false);
  PictEsci->SetVisible(true);
  ImageEnMultiX2->DeselectAllThumbs();
  MostraRuota(false);
}

void FinestraDueStrisce::Pict_tutte_su_Click() {
  if (Occupato() || UltimaFotoScelta < 1) return;
  PictEsci->SetVisible(false);
  SelezionaTutte(*ImageEnMultiX2, TutteScelte, Pict_tutte_su, ContatoreSelezione(false),
                 UltimaFotoScelta);
  // Closes the panel that SelezionaTutte left open; Pict_su_Click opens and closes it again for
  // the move itself.
  MostraPannello(false);
  Pict_su_Click();
  PictEsci->SetVisible(true);
  ImageEnMultiX2->DeselectAllThumbs();
  MostraRuota(false);
}

// ---- the sort switch and the folder tree -------------------------------------------------

void FinestraDueStrisce::Pict_ordina_Click() {
  if (Occupato()) return;
  // Both branches of controllaCheckOrdina let window events run, so the buttons are disabled
  // around the call.
  PulsantiInattivi();
  controllaCheckOrdina();
  PulsantiAttivi();
}

// OrdinaPerData is the window's flag here and hides the free function of that name in
// intake/DateFoto.h. The strip does not remember its name order, so switching the sort off loads
// the folder again, while switching it on rearranges the photos already in the strip.
void FinestraDueStrisce::controllaCheckOrdina() {
  if (OrdinaPerData != Falso) {
    Pict_ordina->SetPicture(ImmaginePulsanti(QStringLiteral("PictCheck_norm")));
    OrdinaPerData = Falso;
    LabCaricamentiInCorso->SetCaption(QStringLiteral("caricamento foto in corso...."));
    ++occupato_;
    {
      BloccoInput blocco;
      CaricaFotoCartella(*this, *ImageEnMultiX1, CnTreeView1->CurrentFolder(), ContatoreCartella());
    }
    --occupato_;
    ControllaNrFoto();
  } else {
    Pict_ordina->SetPicture(ImmaginePulsanti(QStringLiteral("PictCheck_press")));
    OrdinaPerData = Vero;
    OrdnaFoto();
  }
}

void FinestraDueStrisce::CnTreeView1_SelChanged(const QString& path) {
  // The load lets window events run; a second load started from one of them would empty the strip
  // that the first is still filling.
  if (Occupato()) return;
  ++occupato_;
  {
    BloccoInput blocco;
    CnTreeView1->SetVisible(false);
    PictOK->SetVisible(false);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("caricamento anteprime in corso...."));
    MostraPannello(true);
    PictEsci->SetVisible(false);
    ImageEnMultiX1->setEnabled(false);
    CaricaFotoCartella(*this, *ImageEnMultiX1, path, ContatoreCartella());
    ImageEnMultiX1->setEnabled(true);
    ui::DoEvents();
    MostraPannello(false);
  }
  --occupato_;
  nuovoAlbum().CartellaScelta = path;
  CartellaCaricata(path);
  // Before the sort, because OrdnaFoto takes its number of photos from TotaleFotoCartella and
  // returns at once when that is 0.
  ControllaNrFoto();
  if (OrdinaPerData != Falso) OrdnaFoto();
  CnTreeView1->SetVisible(true);
  PictEsci->SetVisible(true);
  ui::DoEvents();
}

// Sorts in two passes: it reads the date key of each photo in the strip, then clears the strip and
// fills it again in key order. The keys are read one at a time here, not through the free
// OrdinaPerData, which lets the caption and the bar follow each photo.
void FinestraDueStrisce::OrdnaFoto() {
  if (TotaleFotoCartella == 0) return;
  ++occupato_;
  {
    BloccoInput blocco;
    ui::MouseBusy clessidra;
    PictEsci->SetVisible(false);
    MostraPannello(true);
    PictOK->SetVisible(false);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("ordinamento anteprime in corso...."));
    ui::DoEvents();
    const int n = TotaleFotoCartella;
    Barra_(n);
    std::vector<std::pair<QString, QString>> voci;
    for (int i = 1; i <= n; ++i) {
      LabCaricamentiInCorso->SetCaption(QStringLiteral("ordinamento anteprima foto ") +
                                        QString::number(i) + QStringLiteral(" su ") +
                                        QString::number(n) + QStringLiteral(" in corso...."));
      Passo(i);
      ui::DoEvents();
      IndiceMiniatura = i - 1;
      fondazione().FotoInLavoro = ImageEnMultiX1->ThumbFileName(i - 1);
      // Key first and path second, so photos with equal times fall in path order. As text,
      // 20230501101500 comes before 20230501101501, and an empty key comes before any date.
      voci.emplace_back(ChiaveDataFoto(fondazione().FotoInLavoro), fondazione().FotoInLavoro);
    }
    std::stable_sort(voci.begin(), voci.end());
    MostraPannello(false);
    Barra_(int(voci.size()));
    // From here until the refill `voci` holds the only list of these photos, so the strip may be
    // cleared only after every name has been read from it.
    ImageEnMultiX1->ThumbClear();
    ImageEnMultiX1->ThumbAutoOrientation(true);
    QStringList ordinate;
    for (const auto& v : voci) ordinate << v.second;
    ImageEnMultiX1->ThumbReadAhead(ordinate);
    int i = 0;
    for (const auto& v : voci) {
      Passo(++i);
      fondazione().FotoInLavoro = v.second;
      const int k = ImageEnMultiX1->ThumbCount();
      ImageEnMultiX1->ThumbInsertFile(k, v.second);
      ImageEnMultiX1->ThumbSetText(k, 2, QFileInfo(v.second).fileName().left(100));
      ui::DoEvents();
    }
  }
  --occupato_;
  ControllaNrFoto();
  PictEsci->SetVisible(true);
}

// ---- turning ------------------------------------------------------------------------------

void FinestraDueStrisce::PictRuota_Click() {
  if (Occupato()) return;
  ui::MouseBusy clessidra;
  // The sign gives the direction: -90 is clockwise, and PictRuota_sx_Click passes 90 for the other
  // way.
  Ruota(-90);
}

void FinestraDueStrisce::PictRuota_sx_Click() {
  if (Occupato()) return;
  ui::MouseBusy clessidra;
  Ruota(90);
}

// Turns the photo at IndiceScelta. The strip may name another file there afterwards, so the name
// is read both before and after the turn.
void FinestraDueStrisce::Ruota(float angolo) {
  const QString prima = ImageEnMultiX2->ThumbFileName(IndiceScelta);
  RuotaFotoMiniatura(std::int16_t(IndiceScelta), angolo, *ImageEnMultiX2, *ImageEnX2);
  ImageEnMultiX2->StripUpdatesEnabled(true);
  // The turned copy carries no EXIF: for the date order it goes by the photo it was made from.
  const QString dopo = ImageEnMultiX2->ThumbFileName(IndiceScelta);
  // Stores the first photo, not the previous copy: if A was turned into B and B is now turned into
  // C, OrigineData(B) gives A and C is recorded under A, so one lookup is enough however many
  // turns were made.
  if (!prima.isEmpty() && dopo != prima) origineRuotate_[dopo] = OrigineData(prima);
}

// A photo with no entry is its own origin, so it can be asked for turned and unturned photos
// alike.
QString FinestraDueStrisce::OrigineData(const QString& foto) const {
  return origineRuotate_.value(foto, foto);
}

}  // namespace q4
