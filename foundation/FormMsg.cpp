/*
 * Shows a modal message whose content, mode and answer all travel through fondazione(). The
 * routines at the end fill in the texts and the Annulla switch, show the window and, where the
 * answer matters, compare RisultatoDialogo with -1. Form_Load reads those values afresh at each
 * load, resets the answer to 0, arranges the controls for the text, picture or list mode and lets
 * AdattaAlTesto make room for long texts. The button handlers then write the answer, if they have
 * one, and unload the window.
 */
#include "foundation/FormMsg.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TestoMessaggio.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvasWidget.h"

namespace q4 {

namespace {

// The value of ModoNuovoAlbum that Form_Load compares with to offer the tick box or to answer by
// itself.
const QString NuovoAlbum = QStringLiteral("NuovoAlbum");

// What the editor window under the messages repaints when a message comes up over it.
std::function<void()>& RidisegnoDietroMessaggio() {
  // A local static is built at the first call, and the reference returned lets
  // ImpostaRidisegnoDietroMessaggio and Form_Activate work on the same function object.
  static std::function<void()> ridisegno;
  return ridisegno;
}

}  // namespace

QString TestoEtichetta(const QString& testo) {
  QString t = testo;
  // The pairs must go first. Replacing single carriage returns before them would turn "\r\n" into
  // two line breaks; this way "a\r\nb\rc" becomes three lines.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

FormMsg::FormMsg() : FinestraDialogo(QStringLiteral("FormMsg")) {
  Label1 = new TestoMessaggio(this, QStringLiteral("Label1"));
  Label2 = new TestoMessaggio(this, QStringLiteral("Label2"));
  for (ui::Label* l : {Label1, Label2}) {
    l->SetTransparent(true);
    l->SetAlignment(ui::Alignment::Center);
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontBold(true);
    l->SetForeColor(Qt::black);
    // The boxes run past the buttons: they lie behind every other control.
    l->ZOrder(1);
  }
  // The labels cover much of the surface, so they need handlers of their own to put the buttons
  // back to rest when the mouse leaves a button for the text.
  Label1->MouseMove = [this](int b, int s, double x, double y) { Label1_MouseMove(b, s, x, y); };
  Label2->MouseMove = [this](int b, int s, double x, double y) { Label2_MouseMove(b, s, x, y); };

  Check1 = new ui::CheckBox(this, QStringLiteral("Check1"));
  Check1->SetCaption(QStringLiteral("non visualizzare più per questa sessione di lavoro"));
  Check1->SetFontName(QStringLiteral("Arial"));
  Check1->SetFontSize(11.25);
  Check1->SetFontItalic(true);
  Check1->Move(13, 220, 401, 19);
  Check1->SetVisible(false);
  Check1->Click = [this] { Check1_Click(); };

  List1 = new ui::ListBox(this, QStringLiteral("List1"));
  List1->Move(50, 110, 313, 95);
  List1->SetVisible(false);
  // The list only shows its lines. Given the focus as the window comes up, it would choose
  // its first line by itself; a click still gives it the focus.
  List1->setFocusPolicy(Qt::ClickFocus);

  ImageEnX1 = new imaging::ImageCanvasWidget(this);
  ImageEnX1->setObjectName(QStringLiteral("ImageEnX1"));
  ImageEnX1->setGeometry(160, 232, 86, 74);
  ImageEnX1->SetViewSize(86, 74);
  ImageEnX1->ViewFlagA(true);  // a picture is fitted into the box
  ImageEnX1->setVisible(false);

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_norm"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_norm"), 92, 31);
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictAnnulla->MouseMove = [this](int b, int s, double x, double y) {
    PictAnnulla_MouseMove(b, s, x, y);
  };
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  PictChiudi->MouseMove = [this](int b, int s, double x, double y) {
    PictChiudi_MouseMove(b, s, x, y);
  };
}

// Sets every position and visibility again rather than relying on what an earlier message left.
// The order matters: the height comes before the bottom buttons, and the modes come before
// AdattaAlTesto, which works on the final captions and tops.
void FormMsg::Form_Load() {
  StatoFondazione& s = fondazione();
  // 1, 2: the frame; the window is taller in the picture modes.
  List1->SetVisible(false);
  const bool immagine = s.MsgMostraFoto != Falso || s.MsgMostraFile != Falso;
  // In twips, 15 to the pixel: 6000 gives 400 pixels for the picture modes, 4110 gives 274 for the
  // others.
  ImpostaCornice(6090, immagine ? 6000 : 4110);

  // 3: the tick box of the new-album flow.
  Check1->SetVisible(false);
  const bool nuovoAlbum = s.ModoNuovoAlbum == NuovoAlbum;
  if (nuovoAlbum && s.NonMostrareSessione == Falso) {
    Check1->SetVisible(true);
    Check1->SetTop(220);
    // 300 twips more than the plain height, so 20 pixels for the tick box. The borders were placed
    // for the old height and have to be placed again.
    SetHeight(ui::TwipsToPixels(4410));
    PosizionaBordi();
  }

  // 4, 5: the two lines.
  Label1->SetCaption(TestoEtichetta(s.MsgRiga1));
  Label2->SetCaption(TestoEtichetta(s.MsgRiga2));
  // With AutoComponiAperto set the first text starts higher, at 57 instead of 99, in a box of
  // limited height; the 810 of the other boxes runs far past the window.
  if (s.AutoComponiAperto != Falso)
    Label1->Move(10, 57, 376, 121);
  else
    Label1->Move(10, 99, 376, 810);
  Label2->Move(10, 150, 376, 810);
  Label2->SetVisible(true);

  // 6: the close button, first from the right.
  PictChiudi->SetLeft(360);
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);

  // 7, 8: the bottom buttons.
  PictOK->SetVisible(true);
  PictOK->SetLeft(112);
  PictAnnulla->SetLeft(206);
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_norm"));
  PictAnnulla->SetVisible(true);
  if (s.MsgConAnnulla == Falso) {
    PictAnnulla->SetVisible(false);
    // OK alone takes the middle of the pair: together the buttons span 112 to 298, centred on 205,
    // and 159 + 46 is 205 as well.
    PictOK->SetLeft(159);
  }
  PictOK->SetTop(TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->SetTop(TopPulsantiBasso(*this, *PictAnnulla) + 1);

  // 9, 10.
  s.RisultatoDialogo = 0;
  // The font size has to be set before AdattaAlTesto measures the texts.
  Label1->SetFontSize(11);
  Label2->SetFontSize(11);

  // 11 - 13: the picture modes. A picture that cannot be read leaves the box empty.
  ImageEnX1->setVisible(false);
  if (s.MsgMostraFoto != Falso) {
    Label1->SetTop(81);
    Label2->SetTop(120);
    ImageEnX1->setVisible(true);
    // An empty path is not handed to the loader; the box is shown empty.
    if (!s.MsgFotoMostrata.isEmpty()) ImageEnX1->LoadFromFile(s.MsgFotoMostrata);
  }
  // With both picture switches set, this block runs last and its file is the one loaded last.
  if (s.MsgMostraFile != Falso) {
    Label1->SetTop(81);
    Label2->SetTop(120);
    ImageEnX1->setVisible(true);
    ImageEnX1->LoadFromFile(s.MsgFile);
  }
  ImageEnX1->LayersSetResampleFilter(ImageEnX1->LayersCurrent(), 0);

  // 14: the list mode; entry 0 is never shown.
  if (s.MsgConElenco != Falso) {
    List1->Clear();
    // Starts at 1, so a list that is empty or holds just entry 0 gives no lines.
    for (qsizetype i = 1; i < s.MsgElenco.size(); ++i) List1->AddItem(s.MsgElenco.at(i).trimmed());
    List1->Move(50, 110);
    List1->SetVisible(true);
    Label1->SetTop(55);
    // The list takes the place of the second text; AdattaAlTesto leaves a hidden Label2 out of its
    // sums.
    Label2->SetVisible(false);
  }

  // 15.
  ImageEnX1->move(160, ImageEnX1->y());

  AdattaAlTesto();

  // 16: the new-album flow's questions are answered by the tick given once.
  if (nuovoAlbum && s.NonMostrareSessione != Falso) {
    // Has to come after the reset to 0 above, or the automatic OK would be lost.
    s.RisultatoDialogo = -1;
    Unload();
  }
}

// Works in two passes: first Label2 is pushed clear of Label1, then the topmost control under the
// texts is pushed clear of the last text. Both shifts add up in crescita, by which the window
// grows.
void FormMsg::AdattaAlTesto() {
  // The space kept between the two texts, and above what follows them.
  constexpr int kDistacco = 8;
  constexpr int kDistaccoSotto = 10;
  // What lies below the texts, moved down together when a text needs more room.
  std::vector<QWidget*> sotto;
  // isHidden() asks for the control's own state; isVisible() would also be false for a shown
  // control while the window itself is not up.
  for (QWidget* w : std::initializer_list<QWidget*>{List1, ImageEnX1, Check1, PictOK, PictAnnulla})
    if (!w->isHidden()) sotto.push_back(w);
  int crescita = 0;
  // Moves what starts at da or lower and leaves what stands higher where it is.
  const auto abbassa = [&](int da, int quanto) {
    for (QWidget* w : sotto)
      if (w->y() >= da) w->move(w->x(), w->y() + quanto);
  };

  const int altezza1 = AltezzaTesto(Label1);
  if (Label1->Height() < altezza1) Label1->SetHeight(altezza1);
  // Reckoned from the height of the text, not of the box, which can be 810 tall.
  int fine = Label1->Top() + altezza1;
  if (!Label2->isHidden() && !Label2->Caption().isEmpty()) {
    // With Label1 at 99 and a text 60 high, fine is 159; 159 + 8 - 150 makes 17, and Label2 goes
    // to 167. An empty first text asks for no gap.
    const int spazio = fine + (altezza1 > 0 ? kDistacco : 0) - Label2->Top();
    if (spazio > 0) {
      // Done before Label2 moves, because its old top decides which controls go along.
      abbassa(Label2->Top(), spazio);
      Label2->SetTop(Label2->Top() + spazio);
      crescita += spazio;
    }
    fine = Label2->Top() + AltezzaTesto(Label2);
  }
  // The largest int stands for "nothing below the texts", in which case the second push is
  // skipped.
  int primo = std::numeric_limits<int>::max();
  for (QWidget* w : sotto)
    if (w->y() >= Label1->Top()) primo = std::min(primo, w->y());
  if (primo != std::numeric_limits<int>::max() && fine + kDistaccoSotto > primo) {
    // With the text ending at 230 and the first control at 225, 230 + 10 - 225 moves the controls
    // down by 15.
    const int spazio = fine + kDistaccoSotto - primo;
    abbassa(primo, spazio);
    crescita += spazio;
  }
  if (crescita == 0) return;

  // The window grows by as much, within the screen.
  int alta = Height() + crescita;
  // screen() can be null; the primary screen is then used, and without that one the height stays
  // unlimited.
  if (QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen())
    alta = std::min(alta, schermo->availableGeometry().height());
  SetHeight(alta);
  PosizionaBordi();
  // The buttons are placed anew from the final height, which replaces the shift they got above:
  // when the screen cuts the growth short, that shift would be too large.
  PictOK->SetTop(TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->SetTop(TopPulsantiBasso(*this, *PictAnnulla) + 1);
}

void ImpostaRidisegnoDietroMessaggio(std::function<void()> ridisegna) {
  // Replaces the function held so far; an empty one switches the repaint off.
  RidisegnoDietroMessaggio() = std::move(ridisegna);
}

void FormMsg::Form_Activate() {
  // The function is tested before the call because calling an empty std::function throws.
  if (fondazione().EditorAttivo == QLatin1String("Copertina") && RidisegnoDietroMessaggio())
    RidisegnoDietroMessaggio()();
}

void FormMsg::Form_KeyDown(int& KeyCode, int) {
  TastiOkEsc(KeyCode, [this] { PictOK_Click(); });
}

void FormMsg::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormMsg::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_norm"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_norm"));
}

void FormMsg::PictOK_Click() {
  fondazione().RisultatoDialogo = -1;
  Unload();
}

void FormMsg::PictAnnulla_Click() {
  fondazione().RisultatoDialogo = 0;
  Unload();
}

// Writes no answer: the 0 set in Form_Load stands, so closing counts as Annulla.
void FormMsg::PictChiudi_Click() { Unload(); }

// Unticking sets the switch back to Falso. Form_Load reads it at the next message, so the one on
// screen still waits for its answer.
void FormMsg::Check1_Click() { fondazione().NonMostrareSessione = ComeFlag(Check1->Value() == 1); }

void FormMsg::PictOK_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictOK, QStringLiteral("PictOK_giallo"));
}

void FormMsg::PictAnnulla_MouseMove(int, int, double, double) {
  // The reset also takes the highlight off a neighbouring button the mouse has just left.
  pulsanti_mod_Norm();
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
}

void FormMsg::PictChiudi_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_Giallo"));
}

void FormMsg::Label1_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }
void FormMsg::Label2_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// ---- the shared routines ------------------------------------------------------------------

bool MostraDueRighe(const QString& riga1, const QString& riga2, bool conAnnulla,
                    ui::Form* proprietario) {
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = riga1;
  s.MsgRiga2 = riga2;
  s.MsgConAnnulla = ComeFlag(conAnnulla);
  s.RisultatoDialogo = 0;
  forms().FormMsg().ShowModal(proprietario);
  // Taken back so that Annulla is not offered by a later message that does not set the switch. The
  // answer is not touched by this and is read afterwards.
  s.MsgConAnnulla = Falso;
  return s.RisultatoDialogo == -1;
}

void MostraErroreAnnullato(const QString& descrizioneErrore) {
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = QStringLiteral("errore ") + descrizioneErrore;
  s.MsgRiga2 = QStringLiteral("operazione annullata");
  s.MsgConAnnulla = Falso;
  forms().FormMsg().ShowModal();
}

void AvvisoMemoriaInsufficiente() {
  // A second message would overwrite the texts and the answer of the one still open. The pointer
  // can be null, hence the test before isVisible().
  if (const FormMsg* aperta = forms().FormMsg.peek(); aperta && aperta->isVisible()) return;
  MostraDueRighe(
      QStringLiteral("ATTENZIONE: memoria insufficiente, l'operazione è stata interrotta."),
      QStringLiteral("Chiudere gli altri programmi aperti e riprovare."));
}

bool ChiediSovrascrivi(const QString& percorso) {
  StatoFondazione& s = fondazione();
  // No file means nothing to ask: the message values stay untouched.
  if (!s.FileSystem.FileExists(percorso)) return true;
  s.MsgRiga1 = QStringLiteral("L'album esiste già! Vuoi sovrascriverlo?");
  // Emptied because the window would otherwise show the second line of an earlier message.
  s.MsgRiga2.clear();
  s.MsgConAnnulla = Vero;
  forms().FormMsg().ShowModal();
  return s.RisultatoDialogo == -1;
}

}  // namespace q4
