/*
 * Offers the choice of pages and cover and hands the checked page range to the shared print state.
 * Form_Load marks the dialog as cancelled from the start, so each way out but a valid OK needs
 * only to unload. Scelta draws the three ticks, sets the cover flags at once and fills or disables
 * the two boxes, with Memorizza keeping the last usable range in the Memo fields. PictOK_Click
 * passes the boxes through ControllaIntervallo and stays open on an error; only then are the range
 * and the acceptance written.
 */
#include "print/FormStampa.h"

#include <optional>

#include "album/DatiAlbum.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/text/Numeri.h"
#include "print/StatoStampa.h"

namespace q4 {

namespace {

// The number a box's leading digits make, the blanks before them skipped; nothing when the
// box starts with no digit.
std::optional<int> Cifre(const QString& t) {
  // Six digits at most are taken, so toInt cannot overflow: "1234567" reads 123456, " 12a" reads
  // 12, and "a12" or "-3" reads nothing.
  const QString s = t.trimmed();
  qsizetype n = 0;
  while (n < s.size() && n < 6 && s[n] >= u'0' && s[n] <= u'9') ++n;
  if (n == 0) return std::nullopt;
  return s.left(n).toInt();
}

// The first page of the range: an empty box reads 0, the inside front cover.
int PrimaPagina(const QString& t) { return Cifre(t).value_or(0); }

}  // namespace

// The order of the tests decides the message. For 40 pages, "5" to "" lacks its last page, "5" to
// "3" points at the first box, "5" to "60" at the second. The first page needs no limit of its
// own: once it is not above the last, and the last is within the album, it is within too. "0" to
// "0" holds.
ErroreIntervallo ControllaIntervallo(const QString& da, const QString& a, int pagine) {
  const int d = PrimaPagina(da);
  const std::optional<int> f = Cifre(a);
  if (!f)
    return {QStringLiteral("ATTENZIONE: manca la pagina finale!"),
            QStringLiteral("Scrivi un numero da 0 a ") + QString::number(pagine), 2};
  if (*f < d)
    return {QStringLiteral("ATTENZIONE: il valore iniziale NON può essere"),
            QStringLiteral("più grande di quello finale!"), 1};
  if (*f > pagine)
    return {QStringLiteral("ATTENZIONE: il valore finale"),
            QStringLiteral("più grande di ") + text::StrLong(pagine), 2};
  return {};
}

FormStampa::FormStampa() : FinestraDialogo(QStringLiteral("FormStampa")) {
  SetCaption(QStringLiteral("Intervallo pagine"));
  SetKeyPreview(true);
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  auto etichetta = [this](const char* nome, const char* testo, int x, int y, int w) {
    auto* l = new ui::Label(this, QString::fromLatin1(nome));
    l->Move(x, y, w, 20);
    l->SetCaption(QString::fromUtf8(testo));
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontSize(10);
    l->SetFontBold(true);
    return l;
  };
  auto casella = [this](const char* nome, int x, int y) {
    auto* t = new ui::TextBox(this, QString::fromLatin1(nome));
    t->Move(x, y, 60, 26);
    t->SetAlignment(ui::Alignment::Center);
    t->SetFontName(QStringLiteral("Arial"));
    t->SetFontSize(12);
    t->SetFontBold(true);
    t->SetForeColor(QColor(64, 64, 64));
    t->SetBackColor(QColor(224, 224, 224));
    t->SetBorderStyle(0);
    return t;
  };
  Picture1 = etichetta("Picture1", "da pagina", 40, 62, 90);
  TextDA = casella("TextDA", 40, 86);
  Picture2 = etichetta("Picture2", "a pagina", 200, 62, 90);
  TextA = casella("TextA", 200, 86);

  Pict_opzioni = new ui::PictureBox(this, QStringLiteral("Pict_opzioni"));
  Pict_opzioni->Move(30, 130, 330, 110);
  Pict_opzioni->SetBorderStyle(1);
  Pict_opzioni->SetBackColor(QColor(236, 240, 246));
  // Gives back the tick and hands its caption out through `label`, as both need the same click
  // handler further down.
  auto scelta = [this](const char* nome, const char* nomeLabel, const char* testo, int y,
                       ui::Label*& label) {
    auto* p = new ui::PictureBox(Pict_opzioni, QString::fromLatin1(nome));
    p->Move(20, y, 19, 20);
    label = new ui::Label(Pict_opzioni, QString::fromLatin1(nomeLabel));
    label->Move(48, y + 1, 250, 20);
    label->SetCaption(QString::fromLatin1(testo));
    label->SetFontName(QStringLiteral("Arial"));
    label->SetFontSize(10);
    return p;
  };
  Pict_Pag_Copertina = scelta("Pict_Pag_Copertina", "Label1", "pagine e copertina", 10, Label1);
  Pict_Pagine = scelta("Pict_Pagine", "Label2", "stampa pagine", 42, Label2);
  Pict_Copertina = scelta("Pict_Copertina", "Label3", "stampa copertina", 74, Label3);

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_norm"), 92, 31);
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_norm"), 92, 31);

  Pict_Pag_Copertina->Click = [this] { Pict_Pag_Copertina_Click(); };
  Label1->Click = [this] { Pict_Pag_Copertina_Click(); };
  Pict_Pagine->Click = [this] { Pict_Pagine_Click(); };
  Label2->Click = [this] { Pict_Pagine_Click(); };
  Pict_Copertina->Click = [this] { Pict_Copertina_Click(); };
  Label3->Click = [this] { Pict_Copertina_Click(); };
  TextDA->KeyPress = [this](int& k) { TextDA_KeyPress(k); };
  TextA->KeyPress = [this](int& k) { TextA_KeyPress(k); };
  // Selecting the whole text on entry lets the first digit typed replace the old number.
  TextDA->GotFocus = [this] { TextDA->selectAll(); };
  TextA->GotFocus = [this] { TextA->selectAll(); };
  // Leaving a box stores the range, since Scelta refills both boxes from the Memo fields when the
  // choice changes.
  TextDA->LostFocus = [this] { Memorizza(); };
  TextA->LostFocus = [this] { Memorizza(); };
  PictOK->Click = [this] { PictOK_Click(); };
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictChiudi->Click = [this] { PictAnnulla_Click(); };
  GialloAlPassaggio(PictOK, QStringLiteral("PictOK_giallo"));
  GialloAlPassaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  M_tutt = std::make_unique<ui::PopupMenu>(QStringLiteral("M_tutt"), QStringLiteral("tutte"));
  M_tutt->Add(QStringLiteral("Mnu_tutte"), QStringLiteral("tutte le pagine"))->Click = [this] {
    Mnu_tutte_Click();
  };
  // One handler copied to the three controls; 2 is the right button, and the others do nothing
  // here.
  const auto menu = [this](int b, int, double, double) {
    if (b == 2) M_tutt->Popup();
  };
  Pict_opzioni->MouseDown = menu;
  Picture1->MouseDown = menu;
  Picture2->MouseDown = menu;
}

void FormStampa::Form_Load() {
  ImpostaCornice(5835, 5065);
  fondazione().FormAttivo = QStringLiteral("FormStampa");
  attivata_ = false;
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  // OK is 92 wide, so from 101 it ends at 193, where the cancel button begins; a change to either
  // width or place must keep the two in step.
  PictOK->Move(101, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(193, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  StatoStampa& s = stampa();
  // Raised before anything is chosen: closing by the cross, the cancel button or Escape then reads
  // as cancelled with no more work.
  fondazione().DialogoAnnullato = Vero;
  s.IntervalloScelto = Falso;
  s.SoloCopertina = Falso;
  // The range stays 0 to 0 with IntervalloScelto down until OK accepts one, so no range of an
  // earlier print is left standing.
  s.StampaDaPagina = 0;
  s.StampaAPagina = 0;
  TextDA->SetText(QStringLiteral("1"));
  TextA->SetText(QString::number(NumeroPagineAlbum(album().NumeroPagine)));
  // Comes between filling the boxes and the click below, because that click writes the boxes again
  // from the Memo fields.
  Memorizza();
  Pict_Pag_Copertina_Click();
}

void FormStampa::Form_Activate() {
  // The dialog is active again once a message about the range has closed, and the caret must
  // stay in the box that message put it in: only the opening puts it in the first box.
  if (attivata_) return;
  attivata_ = true;
  TextDA->SetFocus();
}

void FormStampa::Memorizza() {
  // A cover-only choice shows 0 to 0: the range kept before it stays.
  if (scelta_ == 3) return;
  const int d = PrimaPagina(TextDA->Text());
  const std::optional<int> a = Cifre(TextA->Text());
  // The Memo fields are bytes: 300 would wrap to 44, so a number above 255 leaves the kept one as
  // it was. An empty first box is kept as 0, an empty last box changes nothing.
  if (d <= 255) MemoDaPagina = std::uint8_t(d);
  if (a && *a <= 255) MemoAPagina = std::uint8_t(*a);
}

// The one place where a choice takes effect. 1 sets StampaCopertina alone, 2 neither flag, 3 both
// StampaCopertina and SoloCopertina.
void FormStampa::Scelta(int quale) {
  // Has to read the boxes before the zeros below replace their text, and while scelta_ still holds
  // the old choice, as Memorizza returns at once when it is 3.
  if (scelta_ != 3 && quale == 3) Memorizza();
  const QString si = QStringLiteral("Pict_applica_press"), no = QStringLiteral("Pict_applica_norm");
  Pict_Pag_Copertina->SetPicture(ImmaginePulsantiBis(quale == 1 ? si : no));
  Pict_Pagine->SetPicture(ImmaginePulsantiBis(quale == 2 ? si : no));
  Pict_Copertina->SetPicture(ImmaginePulsantiBis(quale == 3 ? si : no));
  stampa().StampaCopertina = ComeFlag(quale != 2);
  stampa().SoloCopertina = ComeFlag(quale == 3);
  if (quale == 3) {
    TextDA->SetText(QStringLiteral("0"));
    TextA->SetText(QStringLiteral("0"));
  } else {
    TextDA->SetText(QString::number(MemoDaPagina));
    TextA->SetText(QString::number(MemoAPagina));
  }
  // The cover alone has no page range, so its 0 to 0 cannot be typed over.
  TextDA->setEnabled(quale != 3);
  TextA->setEnabled(quale != 3);
  scelta_ = quale;
}

void FormStampa::Pict_Pag_Copertina_Click() { Scelta(1); }
void FormStampa::Pict_Pagine_Click() { Scelta(2); }
void FormStampa::Pict_Copertina_Click() { Scelta(3); }

void FormStampa::Mnu_tutte_Click() {
  // Whatever choice is ticked; with the cover alone the range is kept for a choice of pages.
  const int pagine = NumeroPagineAlbum(album().NumeroPagine);
  TextDA->SetText(QStringLiteral("1"));
  TextA->SetText(QString::number(pagine));
  // Written directly, since Memorizza would return at once with the cover alone ticked and the
  // menu need not make a box lose the focus.
  MemoDaPagina = 1;
  if (pagine >= 0 && pagine <= 255) MemoAPagina = std::uint8_t(pagine);
}

// Return moves on to the last page here, and in the second box it confirms, so a range can be
// typed and sent from the keyboard alone. Digits and backspace pass, and a code set to 0 drops the
// key.
void FormStampa::TextDA_KeyPress(int& KeyAscii) {
  if (KeyAscii == 13) {
    KeyAscii = 0;
    TextA->SetFocus();
    return;
  }
  if (KeyAscii != 8 && (KeyAscii < 48 || KeyAscii > 57)) KeyAscii = 0;
}

void FormStampa::TextA_KeyPress(int& KeyAscii) {
  if (KeyAscii == 13) {
    KeyAscii = 0;
    PictOK_Click();
    return;
  }
  if (KeyAscii != 8 && (KeyAscii < 48 || KeyAscii > 57)) KeyAscii = 0;
}

void FormStampa::PictOK_Click() {
  StatoStampa& s = stampa();
  // With the cover alone the boxes are not read at all, even if "tutte le pagine" has just filled
  // them: the range goes out as 0 to 0.
  if (scelta_ != 3) {
    const ErroreIntervallo e =
        ControllaIntervallo(TextDA->Text(), TextA->Text(), NumeroPagineAlbum(album().NumeroPagine));
    if (!e.valido()) {
      StatoFondazione& f = fondazione();
      f.MsgRiga1 = e.riga1;
      f.MsgRiga2 = e.riga2;
      f.MsgConAnnulla = Falso;
      // The focus moves after the modal message has closed, into the box that `campo` names;
      // Form_Activate leaves it there because attivata_ is already set.
      forms().FormMsg().ShowModal(this);
      (e.campo == 1 ? TextDA : TextA)->SetFocus();
      return;
    }
    // The check has already held both numbers to the album's page count before they are narrowed,
    // and an empty last box has been turned away, so the 0 of value_or is not reached.
    s.StampaDaPagina = std::int16_t(PrimaPagina(TextDA->Text()));
    s.StampaAPagina = std::int16_t(Cifre(TextA->Text()).value_or(0));
  } else {
    s.StampaDaPagina = 0;
    s.StampaAPagina = 0;
  }
  // The only line of the form that lowers the flag Form_Load raised; it must stay behind the range
  // check, or a refused range would count as accepted.
  fondazione().DialogoAnnullato = Falso;
  s.IntervalloScelto = Vero;
  Unload();
}

// Needs no flag of its own, as DialogoAnnullato has been up since the load. The cover flags keep
// what the last Scelta set, so the caller must test for the cancel first.
void FormStampa::PictAnnulla_Click() { Unload(); }

// Only Escape is taken here; Return belongs to the two boxes, where its meaning differs.
void FormStampa::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == 27) {
    KeyCode = 0;
    PictAnnulla_Click();
  }
}

// Passes a right click on the bare window to the handler the constructor gave Pict_opzioni, so the
// menu opens from one piece of code.
void FormStampa::Form_MouseDown(int Button, int, double, double) {
  if (Button == 2) Pict_opzioni->MouseDown(2, 0, 0, 0);
}

// Puts back the resting pictures after a hover; they must be the ones the constructor loads, or a
// button would change its look for good after the first pass of the mouse.
void FormStampa::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_norm"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_norm"));
}

}  // namespace q4
