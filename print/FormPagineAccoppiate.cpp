/*
 * Lays out the dialog and writes most choices into the shared state at the click, not at OK.
 * Form_Load first puts that state back to single pages, no pairing and the album's own printer, so
 * the controls and the state start equal. Each click handler then changes its flag and redraws the
 * ticks or captions from it. The paper thickness alone waits for PictOK_Click, which checks it
 * through LeggiSpessore before the window may close. DialogoAnnullato is down from the load and
 * goes up when the window is closed without OK, or when OK brings a new thickness.
 */
#include "print/FormPagineAccoppiate.h"

#include <QRegularExpression>

#include "editing/pages/StatoPagine.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TestoMessaggio.h"
#include "platform/text/Numeri.h"
#include "print/StatoStampa.h"

namespace q4 {

// The pattern covers the whole text, so a sign, an exponent or a unit is refused before any
// conversion. "0,2" and "0.2" both pass it, "0,2 mm" and ",2" do not. The range is tested
// afterwards: "0" and "12" match the pattern and still give nothing, while "10" is accepted.
std::optional<double> LeggiSpessore(const QString& testo) {
  static const QRegularExpression numero(QStringLiteral("^\\s*\\d+([.,]\\d+)?\\s*$"));
  if (!numero.match(testo).hasMatch()) return std::nullopt;
  const std::optional<double> v = text::NumeroDecimale(testo);
  if (!v || *v <= 0 || *v > 10) return std::nullopt;
  return v;
}

namespace {

// Returns the label so that the caller can keep it when its caption changes or it takes clicks;
// for a fixed caption the result is dropped and the label stays with its parent.
ui::Label* Testo(QWidget* padre, const char* nome, const QString& testo, int x, int y, int w, int h,
                 bool grassetto = false) {
  auto* l = new ui::Label(padre, QString::fromLatin1(nome));
  l->Move(x, y, w, h);
  l->SetCaption(testo);
  l->SetFontName(QStringLiteral("Arial"));
  l->SetFontSize(9);
  l->SetFontBold(grassetto);
  return l;
}

// Makes the box without a picture: Spunta gives it one, first from Form_Load, so a tick added here
// needs its starting state set there too.
ui::PictureBox* NuovaSpunta(QWidget* padre, const char* nome, int x, int y) {
  auto* p = new ui::PictureBox(padre, QString::fromLatin1(nome));
  p->Move(x, y, 16, 16);
  return p;
}

}  // namespace

FormPagineAccoppiate::FormPagineAccoppiate()
    : FinestraDialogo(QStringLiteral("FormPagineAccoppiate")) {
  SetCaption(QStringLiteral("Opzione di stampa"));
  SetKeyPreview(true);
  PictChiudi =
      CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_Giallo"), 24, 22);

  Picture5 = new ui::PictureBox(this, QStringLiteral("Picture5"));
  Picture5->Move(20, 50, 320, 62);
  Picture5->SetBorderStyle(1);
  Picture5->SetBackColor(QColor(236, 240, 246));
  Testo(Picture5, "LabDorso", QStringLiteral("calcolo del dorso della copertina"), 10, 6, 300, 16,
        true);
  Testo(Picture5, "LabSpessore", QStringLiteral("spessore della carta mm."), 10, 32, 160, 16);
  TexSpessore = new ui::TextBox(Picture5, QStringLiteral("TexSpessore"));
  TexSpessore->Move(180, 28, 70, 22);
  TexSpessore->SetAlignment(ui::Alignment::Center);
  TexSpessore->SetFontName(QStringLiteral("Arial"));
  TexSpessore->SetFontSize(9.75);
  TexSpessore->SetFontBold(true);

  Picture3 = new ui::PictureBox(this, QStringLiteral("Picture3"));
  Picture3->Move(20, 122, 320, 62);
  Picture3->SetBorderStyle(1);
  Picture3->SetBackColor(QColor(236, 240, 246));
  Testo(Picture3, "LabFormato", QStringLiteral("formato dell'album:"), 10, 8, 140, 16);
  Testo(Picture3, "LabInvia", QStringLiteral("invia la stampa su:"), 10, 34, 140, 16);
  // Both captions stay empty until Form_Load, which knows the album's printer; VediFormato later
  // rewrites the second one alone.
  Pict_Attuale = Testo(Picture3, "Pict_Attuale", {}, 150, 8, 80, 16, true);
  Pict_stampa = Testo(Picture3, "Pict_stampa", {}, 150, 34, 80, 16, true);
  // Holds the tick and its word together, so that hiding this one box in Form_Load takes the whole
  // "modifica" choice away.
  Picture4 = new ui::PictureBox(Picture3, QStringLiteral("Picture4"));
  Picture4->Move(235, 30, 80, 22);
  Pict_flagModifica = NuovaSpunta(Picture4, "Pict_flagModifica", 0, 3);
  ui::Label* parola = Testo(Picture4, "LabModifica", QStringLiteral("modifica"), 20, 3, 60, 16);
  PictMessaggio = new TestoMessaggio(this, QStringLiteral("PictMessaggio"));
  PictMessaggio->Move(20, 188, 320, 36);
  PictMessaggio->SetCaption(
      QStringLiteral("attenzione:\nmodificando il formato di stampa le "
                     "proporzioni delle foto verranno leggermente modificate!"));
  PictMessaggio->SetFontName(QStringLiteral("Arial"));
  PictMessaggio->SetFontSize(9);
  PictMessaggio->SetForeColor(QColor(192, 0, 0));
  PictMessaggio->SetWordWrap(true);
  PictMessaggio->SetVisible(false);

  PictSingola = NuovaSpunta(this, "PictSingola", 40, 232);
  Picture1 = Testo(this, "Picture1", QStringLiteral("pagine singole"), 62, 232, 120, 16);
  PictDoppia = NuovaSpunta(this, "PictDoppia", 190, 232);
  Picture2 = Testo(this, "Picture2", QStringLiteral("pagine accoppiate"), 212, 232, 130, 16);
  for (QWidget* w : {static_cast<QWidget*>(PictSingola), static_cast<QWidget*>(Picture1)})
    w->setToolTip(QStringLiteral("stampa pagine singole"));
  for (QWidget* w : {static_cast<QWidget*>(PictDoppia), static_cast<QWidget*>(Picture2)})
    w->setToolTip(QStringLiteral("stampa le pagine accoppiate su un unico foglio"));

  PictOpzioni = new ui::PictureBox(this, QStringLiteral("PictOpzioni"));
  PictOpzioni->Move(20, 262, 320, 120);
  PictOpzioni->SetBorderStyle(1);
  PictOpzioni->SetBackColor(QColor(236, 240, 246));
  PictOpzioni->SetToolTipText(QStringLiteral("inizia la stampa accoppiata normalmente "));
  PictOpzione1 = NuovaSpunta(PictOpzioni, "PictOpzione1", 30, 14);
  PictOpzione1->SetToolTipText(
      QStringLiteral("inizia la stampa accoppiata con una pagina bianca a sinistra"));
  Testo(PictOpzioni, "LabOpzione1", QStringLiteral("0 e 1\n2 e 3\n4 e 5 ecc"), 56, 10, 90, 60);
  PictOpzione2 = NuovaSpunta(PictOpzioni, "PictOpzione2", 170, 14);
  PictOpzione2->SetToolTipText(QStringLiteral("inizia la stampa accoppiata normalmente "));
  Testo(PictOpzioni, "LabOpzione2", QStringLiteral("1 e 2\n3 e 4\n5 e 6 ecc."), 196, 10, 90, 60);

  Pictok = CreaPulsante(QStringLiteral("Pictok"), QStringLiteral("PictOK_norm"), 92, 31);

  // The warning wraps to more lines than its box holds in the font the machine gives: the box
  // takes them all and the rows under it move down by as much, into the room both window sizes
  // keep above OK.
  const int cresce = AltezzaTesto(PictMessaggio) - PictMessaggio->Height();
  // The growth is the text's height less the box's 36: a text of 60 gives 24, and the rows at 232
  // go to 256, the options box from 262 to 286. A row added under the warning must join this list
  // or the grown box will cover it.
  if (cresce > 0) {
    PictMessaggio->SetHeight(PictMessaggio->Height() + cresce);
    for (QWidget* w :
         std::initializer_list<QWidget*>{PictSingola, Picture1, PictDoppia, Picture2, PictOpzioni})
      w->move(w->x(), w->y() + cresce);
  }

  PictChiudi->Click = [this] { PictChiudi_Click(); };
  // Hovering swaps the picture here and pulsanti_mod_Norm puts the resting one back, so the names
  // in the two places must stay paired.
  PictChiudi->MouseMove = [this](int, int, double, double) {
    MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  };
  // Tick and caption share one handler, so a click on the words counts as one on the box.
  PictSingola->Click = [this] { PictSingola_Click(); };
  Picture1->Click = [this] { PictSingola_Click(); };
  PictDoppia->Click = [this] { PictDoppia_Click(); };
  Picture2->Click = [this] { PictDoppia_Click(); };
  PictOpzione1->Click = [this] { PictOpzione1_Click(); };
  PictOpzione2->Click = [this] { PictOpzione2_Click(); };
  Pict_flagModifica->Click = [this] { Pict_flagModifica_Click(); };
  Picture4->Click = [this] { Pict_flagModifica_Click(); };
  // The word is a control of its own, over its row: a click on it turns the swap over as one on
  // the row does.
  parola->Click = [this] { Pict_flagModifica_Click(); };
  TexSpessore->KeyPress = [this](int& k) { TexSpessore_KeyPress(k); };
  Pictok->Click = [this] { PictOK_Click(); };
  GialloAlPassaggio(Pictok, QStringLiteral("PictOK_giallo"));
}

void FormPagineAccoppiate::Spunta(ui::PictureBox* p, bool on) {
  MostraImmagine(p, on ? QStringLiteral("PictCheck_press") : QStringLiteral("PictCheck_norm"));
}

// The frame is set first because the button places are worked out from the window: OK is centred
// on the Width() the frame has just given. Each change between single and paired pages must pass
// here, or the buttons stay where the other height had them.
void FormPagineAccoppiate::Dimensioni(bool accoppiate) {
  ImpostaCornice(5445, accoppiate ? 7740 : 5550);
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  Pictok->Move((Width() - Pictok->Width()) / 2, TopPulsantiBasso(*this, *Pictok));
}

// Starts each opening from the same state whatever the last one left in the shared objects, and
// draws each tick to agree with the flag set beside it.
void FormPagineAccoppiate::Form_Load() {
  StatoFondazione& f = fondazione();
  StatoStampa& s = stampa();
  f.FormAttivo = QStringLiteral("FormPagineAccoppiate");
  // Lowered here because a plain OK never touches it: left up by an earlier dialog, it would make
  // an accepted choice read as cancelled.
  f.DialogoAnnullato = Falso;
  Dimensioni(false);
  statoPagine().PagineAccoppiate = Falso;
  Spunta(PictSingola, true);
  Spunta(PictDoppia, false);
  Spunta(Pict_flagModifica, false);
  PictOpzioni->SetVisible(false);
  s.OpzioneAccoppiamento = 0;
  // Comes after OpzioneAccoppiamento is set to 0, which it reads and shows as the first pairing
  // ticked.
  SpunteAccoppiamento();
  TexSpessore->SetText(text::CStrSingle(album().SpessoreCarta));
  s.FormatoStampaInvertito = Falso;
  album().SpessoreConfermato = Falso;
  const QString tipo =
      album().TipoStampante != Falso ? QStringLiteral("laser") : QStringLiteral("minilab");
  // With the swap just reset both captions name the same printer.
  Pict_Attuale->SetCaption(tipo);
  Pict_stampa->SetCaption(tipo);
  Picture4->SetVisible(album().FormatoAlbum != u"quad");
}

void FormPagineAccoppiate::riempiLista() {
  const bool accoppiate = statoPagine().PagineAccoppiate != Falso;
  Spunta(PictDoppia, accoppiate);
  Spunta(PictSingola, !accoppiate);
}

// Sets the flag before riempiLista, which draws the ticks from it. StampaCopertina goes down here,
// and FormStampa, the next dialog for single pages, sets it again from its own choice.
void FormPagineAccoppiate::PictSingola_Click() {
  statoPagine().PagineAccoppiate = Falso;
  riempiLista();
  PictOpzioni->SetVisible(false);
  stampa().StampaCopertina = Falso;
  Dimensioni(false);
  stampa().OpzioneAccoppiamento = 0;
}

// Paired pages take the cover along, since FormStampa with its cover choice belongs to single
// pages. The options box is shown together with the taller window that has room for it.
void FormPagineAccoppiate::PictDoppia_Click() {
  statoPagine().PagineAccoppiate = Vero;
  riempiLista();
  PictOpzioni->SetVisible(true);
  stampa().StampaCopertina = Vero;
  Dimensioni(true);
  // Single pages forgot the pairing picked before: the ticks show the one the sheets get now.
  SpunteAccoppiamento();
}

void FormPagineAccoppiate::SpunteAccoppiamento() {
  // Nothing picked is joined as "0 e 1".
  const bool unoEDue = stampa().OpzioneAccoppiamento == 2;
  // Values 0 and 1 both tick the first box. Picking "1 e 2", then single pages, then paired again
  // goes 2, 0, 0, so the tick returns to "0 e 1"; clicking paired twice in a row keeps the 2.
  Spunta(PictOpzione1, !unoEDue);
  Spunta(PictOpzione2, unoEDue);
}

void FormPagineAccoppiate::PictOpzione1_Click() {
  Spunta(PictOpzione1, true);
  Spunta(PictOpzione2, false);
  stampa().OpzioneAccoppiamento = 1;
}

void FormPagineAccoppiate::PictOpzione2_Click() {
  Spunta(PictOpzione1, false);
  Spunta(PictOpzione2, true);
  stampa().OpzioneAccoppiamento = 2;
}

// Flips the flag and draws the tick, the warning and the printer's name from its new value, so two
// clicks bring all three back.
void FormPagineAccoppiate::Pict_flagModifica_Click() {
  StatoStampa& s = stampa();
  s.FormatoStampaInvertito = ComeFlag(s.FormatoStampaInvertito == Falso);
  Spunta(Pict_flagModifica, s.FormatoStampaInvertito != Falso);
  PictMessaggio->SetVisible(s.FormatoStampaInvertito != Falso);
  VediFormato();
}

void FormPagineAccoppiate::VediFormato() {
  const bool laser = album().TipoStampante != Falso;
  const bool invertito = stampa().FormatoStampaInvertito != Falso;
  // The inequality is an exclusive or: a laser album stays "laser" until swapped, then reads
  // "minilab"; a minilab album with the swap on gives true and reads "laser". The album's
  // TipoStampante itself is left alone.
  Pict_stampa->SetCaption(laser != invertito ? QStringLiteral("laser") : QStringLiteral("minilab"));
}

// Return and backspace pass; a code set to 0 drops the key. The span from 44 to 57 holds the
// comma, the point and the digits, and also "-" and "/", which LeggiSpessore refuses at OK.
void FormPagineAccoppiate::TexSpessore_KeyPress(int& KeyAscii) {
  if (KeyAscii == 13 || KeyAscii == 8) return;
  if (KeyAscii < 44 || KeyAscii > 57) KeyAscii = 0;
}

void FormPagineAccoppiate::PictOK_Click() {
  const std::optional<double> v = LeggiSpessore(TexSpessore->Text());
  if (!v) {
    StatoFondazione& f = fondazione();
    f.MsgRiga1 = QStringLiteral("ATTENZIONE: lo spessore della carta non è valido!");
    f.MsgRiga2 =
        QStringLiteral("Scrivi un numero maggiore di 0 e non più grande di 10, per esempio 0,2");
    f.MsgConAnnulla = Falso;
    // Modal, so the focus goes back to the box only after the message has been read; the return
    // keeps the window open with the typed text in place.
    forms().FormMsg().ShowModal(this);
    TexSpessore->SetFocus();
    return;
  }
  // The typed double is narrowed before the comparison: 0.2 as a double is not equal to 0.2 as a
  // float, and an untouched box would look changed.
  if (float(*v) != album().SpessoreCarta) {
    album().SpessoreCarta = float(*v);
    album().SpessoreConfermato = Vero;
    // The album is left as saved, as every way out of a print before it draws: marked changed,
    // it would have the next print ask for a save first.
    fondazione().DialogoAnnullato = Vero;
  }
  Unload();
}

// Leaves the flags the clicks have written as they are; the caller must look at DialogoAnnullato
// before using them.
void FormPagineAccoppiate::PictChiudi_Click() {
  fondazione().DialogoAnnullato = Vero;
  Unload();
}

// Escape closes and Return confirms from whichever control has the focus, as SetKeyPreview lets
// the form see keys first. The code is zeroed before the handler runs, so the key is spent even if
// a message opens.
void FormPagineAccoppiate::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == 27) {
    KeyCode = 0;
    PictChiudi_Click();
    return;
  }
  if (KeyCode == 13) {
    KeyCode = 0;
    PictOK_Click();
  }
}

void FormPagineAccoppiate::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_Giallo"));
  MostraImmagine(Pictok, QStringLiteral("PictOK_norm"));
}

}  // namespace q4
