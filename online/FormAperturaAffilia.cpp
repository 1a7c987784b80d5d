/*
 * Checks a typed photographer's code with the server, stores it and reloads it into the project
 * state. Form_Load fills the box from that state and marks the dialog as cancelled; only a
 * completed save in PictOK_Click clears that mark, so each other way out counts as a cancel. Key,
 * change and mouse handlers lead to ContrLung, which decides from the box's text whether OK can be
 * pressed. PictOK_Click asks for the server version first, since the flags that request leaves in
 * online() tell whether the affiliation request is worth sending. Occupato brackets both requests
 * and has to be released before a message is shown.
 */
#include "online/FormAperturaAffilia.h"

#include <QPainter>

#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/StatoFondazione.h"
#include "online/ImpostazioniServer.h"
#include "online/ModuleCollegaSito.h"
#include "online/StatoOnline.h"
#include "platform/forms/keys.h"
#include "platform/forms/pointer.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

constexpr int kCifreCodice = 12;
const QColor kBlu(0x00, 0x00, 0xff);
const QColor kRosso(0xff, 0x00, 0x00);
const QColor kGrigioChiaro(0xe0, 0xe0, 0xe0);
const QColor kGrigio(0x80, 0x80, 0x80);

// The rounded frame around the code box, drawn for its size.
QPixmap Riquadro(int larghezza, int altezza) {
  QPixmap p(larghezza, altezza);
  // A new pixmap starts with undefined content; clearing it keeps the corners outside the rounded
  // outline see-through.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(kGrigio, 1));
  g.setBrush(kGrigioChiaro);
  // The half-pixel inset centres the 1-wide pen on whole pixels: for a width of 277 the outline
  // runs from 0.5 to 276.5, so it covers columns 0 to 276 and no edge is cut off.
  g.drawRoundedRect(QRectF(0.5, 0.5, larghezza - 1, altezza - 1), 8, 8);
  return p;
}

// The font, size and centring the three labels share. Bold, colour and wrapping are set by the
// constructor afterwards.
ui::Label* Etichetta(QWidget* finestra, const char* nome) {
  auto* l = new ui::Label(finestra, QString::fromLatin1(nome));
  l->SetFontName(QStringLiteral("Arial"));
  l->SetFontSize(12);
  l->SetAlignment(ui::Alignment::Center);
  return l;
}

// Compares with the ASCII digits instead of asking QChar::isDigit, which also accepts the digits
// of other scripts. "12-3a4" gives "1234"; text without digits gives an empty string.
QString SoloCifre(const QString& testo) {
  QString cifre;
  for (const QChar c : testo)
    if (c >= u'0' && c <= u'9') cifre += c;
  return cifre;
}

// An answer that says the server knows no photographer for the code: a recordset that was read
// and holds no name for it. Anything else that gave no name is a failed connection.
bool NessunFotografo(const net::RispostaRecordset& r) {
  // To be asked only once the name was found empty: letto() is also true for an answer that does
  // hold a name.
  return r.letto() || r.esito == net::EsitoRecordset::NessunaRiga ||
         r.esito == net::EsitoRecordset::NessunCampo;
}

}  // namespace

QString TestoNonAffiliato() {
  return QStringLiteral(
      "ATTENZIONE:\rnon sei affiliato a nessun fotografo!\rVuoi affiliarti adesso?\rRichiedi il "
      "codice al tuo fotografo\rOppure collegati al sito:");
}

QString TestoAffiliato() { return QStringLiteral("OPZIONE:\rmodifica il codice del fotografo!"); }

// Builds the controls and ties their events to the methods below. What depends on the stored code
// or on the server settings, and the place of the buttons, waits for Form_Load.
FormAperturaAffilia::FormAperturaAffilia()
    : FinestraDialogo(QStringLiteral("FormAperturaAffilia")) {
  SetCaption(QStringLiteral("Affiliazione al fotografo"));
  // The dialog has no Esc or Enter of its own: Enter works only inside the code box.
  SetKeyPreview(false);

  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude il programma"));
  PictEsci->Click = [this] { PictEsci_Click(); };
  PictEsci->MouseMove = [this](int b, int s, double x, double y) {
    PictEsci_MouseMove(b, s, x, y);
  };

  Label1 = Etichetta(this, "Label1");
  Label1->Move(18, 72, 404, 104);
  Label1->SetFontBold(true);
  Label1->SetWordWrap(true);

  LabSito = Etichetta(this, "LabSito");
  LabSito->Move(149, 186, 135, 18);
  LabSito->SetForeColor(kBlu);
  {
    // The font is copied, changed and put back, so the family and size Etichetta chose stay and
    // only the underline is added.
    QFont f = LabSito->font();
    f.setUnderline(true);
    LabSito->setFont(f);
  }
  LabSito->SetAutoSize(true);
  LabSito->SetMousePointer(ui::MousePointer::Custom);
  LabSito->Click = [this] { LabSito_Click(); };

  Label2 = Etichetta(this, "Label2");
  Label2->Move(36, 251, 352, 18);
  Label2->SetFontBold(true);
  Label2->SetCaption(QStringLiteral("inserisci il codice ricevuto via E-mail o dal fotografo"));
  Label2->SetAutoSize(true);

  Shape1 = new ui::PictureBox(this, QStringLiteral("Shape1"));
  Shape1->Move(67, 278, 277, 29);
  Shape1->SetBackColor(Qt::transparent);
  Shape1->SetPicture(Riquadro(277, 29));

  TextCodiceInserito = new ui::TextBox(this, QStringLiteral("TextCodiceInserito"));
  // The box lies inside the frame of Shape1, 6 in from its left and right edges (73 - 67, and 344
  // - 338) and 5 down from its top. It has no border and the frame's own fill colour, so the two
  // look like one field.
  TextCodiceInserito->Move(73, 283, 265, 18);
  TextCodiceInserito->SetBorderStyle(0);
  TextCodiceInserito->SetBackColor(kGrigioChiaro);
  TextCodiceInserito->SetAlignment(ui::Alignment::Center);
  TextCodiceInserito->SetFontName(QStringLiteral("Arial"));
  TextCodiceInserito->SetFontSize(12);
  TextCodiceInserito->SetFontBold(true);
  TextCodiceInserito->GotFocus = [this] { TextCodiceInserito_GotFocus(); };
  // Both key handlers take the key by reference: setting it to 0 is how they swallow it.
  TextCodiceInserito->KeyPress = [this](int& k) { TextCodiceInserito_KeyPress(k); };
  TextCodiceInserito->KeyDown = [this](int& k, int s) { TextCodiceInserito_KeyDown(k, s); };
  TextCodiceInserito->Change = [this] { TextCodiceInserito_Change(); };

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_off"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictAnnulla->MouseMove = [this](int b, int s, double x, double y) {
    PictAnnulla_MouseMove(b, s, x, y);
  };
}

void FormAperturaAffilia::Form_Load() {
  StatoFondazione& f = fondazione();
  f.FormAttivo = QStringLiteral("FormAperturaAffilia");
  // Assumed cancelled from the start, so PictAnnulla_Click and PictEsci_Click need only unload.
  f.DialogoAnnullato = Vero;
  ImpostaCornice(6450, 6195);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  const int top = TopPulsantiBasso(*this, *PictOK);
  PictAnnulla->Move(203, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  PictOK->Move(111, top);

  const QString codice = progetto().CodiceFotografo;
  TextCodiceInserito->SetText(codice);
  ContrLung();  // also when the text did not change
  // A stored code shorter than 12 characters, an empty one included, counts as no affiliation and
  // gets the inviting text.
  Label1->SetCaption(TestoEtichetta(codice.trimmed().size() < kCifreCodice ? TestoNonAffiliato()
                                                                           : TestoAffiliato()));

  // The site's address: the host of the server's address.
  LabSito->SetCaption(IndirizzoSito(LeggeImpostazioniServer()));
  // Centred only after the caption is set, because an auto-sized label takes its width from its
  // text. In a form 430 wide, a label of 130 would start at 150.
  LabSito->SetLeft((ScaleWidth() - LabSito->Width()) / 2);
  LabSito->SetMouseIcon(ImmaginePulsantiBis(QStringLiteral("MANO_WEB")));
  Label2->SetLeft((ScaleWidth() - Label2->Width()) / 2);
}

// Giving the box the focus runs its GotFocus event, which selects the stored code, so the first
// digit typed replaces it.
void FormAperturaAffilia::Form_Activate() { TextCodiceInserito->SetFocus(); }

void FormAperturaAffilia::Form_MouseDown(int, int, double X, double Y) { AfferraFinestra(X, Y); }

// Moving over the bare form puts out the highlight a button left on. With the left button held,
// the window then follows from the point Form_MouseDown handed to AfferraFinestra.
void FormAperturaAffilia::Form_MouseMove(int Button, int, double X, double Y) {
  pulsanti_mod_Norm();
  if (Button == ui::LeftButton) TrascinaFinestra(X, Y, *this);
}

// Puts the pictures back to rest. OK goes through ContrLung because its rest picture depends on
// the code. The move handlers of the buttons call this first and then light their own, so no two
// stay lit.
void FormAperturaAffilia::pulsanti_mod_Norm() {
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
  ContrLung();
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
}

// Starts from the disabled state and turns OK on only for exactly 12 characters: 11 or 13 leave it
// off. It checks the length alone; that the characters are digits is the work of
// TextCodiceInserito_Change. It can be called at any time, as it depends on nothing but the box.
bool FormAperturaAffilia::ContrLung() {
  MostraImmagine(PictOK, QStringLiteral("PictOK_off"));
  PictOK->SetEnabled(false);
  CodiceCompleto = TextCodiceInserito->Text().trimmed().size() == kCifreCodice;
  if (CodiceCompleto) {
    MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
    PictOK->SetEnabled(true);
  }
  return CodiceCompleto;
}

// Reads the box again instead of taking a parameter, so the text must not change between
// PictOK_Click's own copy and this call; Occupato keeps the box disabled meanwhile.
net::RispostaRecordset FormAperturaAffilia::CodiceDIAffiliazione() {
  return RichiestaAffiliazione(TextCodiceInserito->Text());
}

void FormAperturaAffilia::TextCodiceInserito_GotFocus() { TextCodiceInserito->selectAll(); }

void FormAperturaAffilia::TextCodiceInserito_KeyPress(int& KeyAscii) {
  // Printable characters other than digits are dropped; editing keys (Backspace, Delete, the
  // Ctrl combinations) go on. Whatever else reaches the box is filtered by the change event.
  const bool cifra = KeyAscii >= '0' && KeyAscii <= '9';
  // Backspace arrives as 8 and Ctrl+C as 3, both below 32; 127 is Delete.
  const bool controllo = KeyAscii < 32 || KeyAscii == 127;
  if (!cifra && !controllo) KeyAscii = 0;
  // The key has not reached the text yet, so this still judges the old one; the change event that
  // follows brings OK up to date.
  CodiceCompleto = ContrLung();
}

void FormAperturaAffilia::TextCodiceInserito_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == 'V' && (Shift & ui::CtrlMask) != 0) {
    // The paste itself, so no platform's text for Ctrl+V is taken for a typed letter.
    TextCodiceInserito->paste();
    KeyCode = 0;
    // No ContrLung here: a paste that alters the text raises the change event, which calls it.
    return;
  }
  CodiceCompleto = ContrLung();
  if (KeyCode == ui::vk::Return) {
    // Enter is swallowed even when the code is incomplete, and before PictOK_Click, which may show
    // messages and unload the form.
    KeyCode = 0;
    if (CodiceCompleto) PictOK_Click();
  }
}

void FormAperturaAffilia::TextCodiceInserito_Change() {
  const QString testo = TextCodiceInserito->Text();
  const QString cifre = SoloCifre(testo);
  if (cifre != testo) {
    // Pasted or dropped text: only its digits stay, the cursor after what was put in.
    const int cursore = TextCodiceInserito->cursorPosition();
    // The new cursor place is the number of digits before the old one. Pasting "a5b" in the middle
    // of "1234" gives "12a5b34" with the cursor at 5; the 5 characters before it hold the digits
    // 1, 2 and 5, so the cursor goes to 3 in "12534".
    const int tolti = static_cast<int>(SoloCifre(testo.left(cursore)).size());
    TextCodiceInserito->SetText(cifre);  // runs this event again, on digits only
    TextCodiceInserito->setCursorPosition(tolti);
    // The nested run of this event has already called ContrLung for the cleaned text.
    return;
  }
  CodiceCompleto = ContrLung();
}

// Each call with true needs one with false on every path, or the dialog stays locked. On release
// OK is not simply enabled: ContrLung decides by the code.
void FormAperturaAffilia::Occupato(bool occupato) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{PictEsci, PictAnnulla, TextCodiceInserito, LabSito})
    w->setEnabled(!occupato);
  SetMousePointer(occupato ? ui::MousePointer::Hourglass : ui::MousePointer::Default);
  if (occupato)
    PictOK->SetEnabled(false);
  else
    ContrLung();
  // Lets the disabled controls and the hourglass be painted before the request starts. It comes
  // after the disabling, so a click handled here finds the buttons already off.
  ui::DoEvents();
}

void FormAperturaAffilia::PictOK_Click() {
  // Enter in the box arrives here too, so completeness is checked again before anything is sent.
  if (!ContrLung()) return;
  const QString codice = TextCodiceInserito->Text().trimmed();
  Occupato(true);
  LeggeVersioneServer();
  QString nome;
  // The flags LeggeVersioneServer has just set are copied, since the affiliation request may still
  // overturn them below.
  bool raggiunto = online().ServerRaggiungibile != Falso;
  bool rispostaNonValida = online().RispostaNonValida;
  if (raggiunto) {
    const net::RispostaRecordset r = CodiceDIAffiliazione();
    nome = r.valore.trimmed();
    if (nome.isEmpty()) {
      if (NessunFotografo(r)) {
        // Unlocked before the message, so the customer comes back to a usable box and can correct
        // the code. Nothing has been stored.
        Occupato(false);
        MostraDueRighe(QStringLiteral("ATTENZIONE: il codice di affiliazione é errato!\rNessun "
                                      "fotografo é registrato con questo codice"),
                       QString(), false, this);
        return;
      }
      // The server was there a moment ago and is not now: the same question as without it.
      raggiunto = false;
      // The reason now comes from this answer; the one copied above belonged to the version
      // request, which had succeeded.
      rispostaNonValida = r.rispostaNonValida();
    }
  }
  Occupato(false);
  // Without an answer the code can be stored unchecked, but only if the customer agrees; refusing
  // leaves the dialog open and the stored code as it was.
  if (!raggiunto) {
    QString riga1 = QStringLiteral(
        "ATTENZIONE: errore di connessione! Al momento la connessione al server non è "
        "disponibile.");
    if (rispostaNonValida) riga1 += u'\r' + RigaRispostaNonValida();
    if (!MostraDueRighe(riga1,
                        QStringLiteral("Impossibile verificare se il codice inserito é "
                                       "esatto!\rVuoi continuare ugualmente?"),
                        true, this))
      return;
  }
  const fs::Esito salvato = SalvaCodiceAffiliazione(codice);
  // A failed save keeps the dialog open and still marked as cancelled, and the code in memory is
  // not touched.
  if (salvato.fallito()) {
    MostraDueRighe(
        QStringLiteral("ATTENZIONE: non è stato possibile memorizzare il codice di affiliazione!"),
        salvato.descrizione(), false, this);
    return;
  }
  // Read back from the settings instead of assigned, so the project holds what a later start would
  // find.
  LeggeCodiceAffiliazione();
  MostraDueRighe(QStringLiteral("Affiliazione col fotografo '") + nome +
                     QStringLiteral("' registrata con successo!"),
                 QString(), false, this);
  fondazione().DialogoAnnullato = Falso;
  Unload();
}

void FormAperturaAffilia::PictAnnulla_Click() { Unload(); }
void FormAperturaAffilia::PictEsci_Click() { Unload(); }

void FormAperturaAffilia::LabSito_Click() {
  // Alternates between the two colours at each click: blue, red, blue again. The events are run
  // next so the change shows before the page is opened.
  LabSito->SetForeColor(LabSito->ForeColor() == kRosso ? kBlu : kRosso);
  ui::DoEvents();
  ApriPaginaSito(QStringLiteral("ita/fotografi.asp"));
}

void FormAperturaAffilia::PictOK_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  // The reset above has just re-evaluated the code, so Enabled() is current; a disabled OK keeps
  // its off picture under the pointer.
  if (PictOK->Enabled()) MostraImmagine(PictOK, QStringLiteral("PictOK_giallo"));
}

void FormAperturaAffilia::PictAnnulla_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
}

void FormAperturaAffilia::PictEsci_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
}

}  // namespace q4
