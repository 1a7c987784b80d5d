/*
 * Shows a DialogoTesto in a window: control events call its commands, and its public fields are
 * copied back into the controls by MostraStato, or the scope choices by MostraAmbito. Costruisci
 * creates and wires the controls once in the constructor, while dialogo_ exists only from
 * Form_Load on, so handlers that can fire earlier test it first. While controls are being filled
 * mostrando_ is true, which keeps their change handlers from sending the shown values back as new
 * commands. FormTestiCopertina reuses the window and supplies another text binding.
 */
#include "texts/FormTesti.h"

#include <cmath>

#include "album/DatiAlbum.h"
#include "editing/canvas/Misure.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/ControlliFinestra.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/keys.h"
#include "platform/imaging/ImageCanvas.h"
#include "texts/CasellaMultilinea.h"
#include "texts/FormSceltaColori.h"

namespace q4 {

namespace {

// At 15 twips to the pixel the window is 866 by 389 pixels; the control positions below are in
// pixels.
constexpr int kLarghezzaTwips = 12990;
constexpr int kAltezzaTwips = 5835;

// Same as Pulsanti below but for pictures obtained through ImmaginePulsantiBis. A null picture
// keeps the one already shown.
void Bis(ui::PictureBox* p, const QString& nome) {
  const QPixmap img = ImmaginePulsantiBis(nome);
  if (!img.isNull()) p->SetPicture(img);
}

void Pulsanti(ui::PictureBox* p, const QString& nome) {
  const QPixmap img = ImmaginePulsanti(nome);
  if (!img.isNull()) p->SetPicture(img);
}

}  // namespace

FormTesti::FormTesti() : FormTesti(QStringLiteral("FormTesti")) {}

// The binding is not asked for here: while the base part is being built, a virtual call would not
// reach the version of a derived window. Form_Load asks for it instead.
FormTesti::FormTesti(const QString& nome) : FinestraDialogo(nome) {
  SetKeyPreview(true);
  Costruisci();
}

FormTesti::~FormTesti() = default;

// Builds the controls, gives them their first values and wires the events last, so the values set
// here run no handler. The positions of PictOK, PictAnnulla and PictChiudi are left to Form_Load,
// because they depend on the window's final size.
void FormTesti::Costruisci() {
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata senza salvare"));
  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->SetToolTipText(QStringLiteral("chiude la videata senza salvare"));

  LabCarattere =
      EtichettaArial8(this, "LabCarattere", 12, 48, 250, 16, QStringLiteral("carattere"));
  List2 = new ui::ListBox(this, QStringLiteral("List2"));
  List2->Move(12, 66, 250, 270);

  Shape2 = Pannello(this, "Shape2", 270, 46, 576, 158);
  Shape2->SetBackColor(Qt::white);
  Shape2->SetBorderStyle(1);
  // Text1 and Text2 share the white panel, and the rotation panel also lies over the lower part of
  // Text1. MostraStato therefore shows either Text1 alone or Text2 with the rotation.
  Text1 = new CasellaMultilinea(this, QStringLiteral("Text1"));
  Text1->Move(274, 51, 568, 148);
  // As much as the single-line box takes, counted as the objects file keeps it: every text the
  // box takes is one the page's and the cover's files hold.
  Text1->SetMaxLength(ui::TextBox::kLongestText);
  Text2 = new ui::TextBox(this, QStringLiteral("Text2"));
  Text2->Move(274, 112, 568, 29);

  // The rotation of a single line, under its text box.
  Pict_pann_testo = Pannello(this, "Pict_pann_testo", 274, 150, 568, 40);
  LabRotazione = EtichettaArial8(Pict_pann_testo, "LabRotazione", 0, 2, 200, 14,
                                 QStringLiteral("rotazione (gradi)"));
  TextRuotaTesto = new ui::TextBox(Pict_pann_testo, QStringLiteral("TextRuotaTesto"));
  TextRuotaTesto->Move(0, 18, 50, 20);
  HScroll2 = new ui::HScrollBar(Pict_pann_testo, QStringLiteral("HScroll2"));
  HScroll2->Move(60, 20, 500, 17);
  // The same range that DialogoTesto accepts for a rotation; the bar and the box must agree on it,
  // since each is set from the other's result.
  HScroll2->SetMin(-90);
  HScroll2->SetMax(90);
  HScroll2->SetValue(0);
  Label6 =
      EtichettaArial8(this, "Label6", 274, 206, 568, 16,
                      QStringLiteral("il testo, una volta confermato, potrà essere ruotato con i "
                                     "tasti + e - della tastiera"));

  LabDimensione =
      EtichettaArial8(this, "LabDimensione", 274, 226, 70, 16, QStringLiteral("dimensione"));
  List_DIM = new ui::ListBox(this, QStringLiteral("List_DIM"));
  List_DIM->Move(274, 244, 70, 92);

  PictAllinea_SX = Pannello(this, "PictAllinea_SX", 356, 244, 32, 30);
  PictAllinea_SX->SetToolTipText(QStringLiteral("allineamento a sinistra di tutto il testo"));
  PictAllinea_Centro = Pannello(this, "PictAllinea_Centro", 392, 244, 32, 30);
  PictAllinea_Centro->SetToolTipText(QStringLiteral("allineamento centrale di tutto il testo"));
  PictAllinea_DX = Pannello(this, "PictAllinea_DX", 428, 244, 32, 30);
  PictAllinea_DX->SetToolTipText(QStringLiteral("allineamento a destra di tutto il testo"));
  Pict_miniscolo = Pannello(this, "Pict_miniscolo", 356, 282, 32, 30);
  Pict_miniscolo->SetToolTipText(
      QStringLiteral("trasforma il testo selezionato in MAIUSCOLO/minuscolo"));
  Pict_tavolozza = Pannello(this, "Pict_tavolozza", 392, 282, 32, 30);
  Pict_tavolozza->SetToolTipText(QStringLiteral("finestra colori per il testo"));

  // Beyond the window's right edge (13845 and 13920 twips).
  PicGrassetto = Pannello(this, "PicGrassetto", 923, 244, 32, 30);
  PicGrassetto->SetToolTipText(QStringLiteral("applica il grassetto a tutto il testo"));
  PicCorsivo = Pannello(this, "PicCorsivo", 928, 282, 32, 30);
  PicCorsivo->SetToolTipText(QStringLiteral("applica il corsivo a tutto il testo"));
  Pict_interllinea = Pannello(this, "Pict_interllinea", 928, 320, 32, 30);
  Pict_interllinea->SetToolTipText(QStringLiteral("imodifica l'interlinea al testo selezionato"));

  // The tuning panel is hidden here and again at each load, yet MostraStato keeps filling its
  // boxes and labels. The captions given to the boxes below last until that first filling.
  Picture1 = Pannello(this, "Picture1", 480, 226, 200, 120);
  TextLarghezza = new ui::TextBox(Picture1, QStringLiteral("TextLarghezza"));
  TextLarghezza->Move(0, 0, 60, 20);
  TextLarghezza->SetText(QStringLiteral("Larghezza"));
  TextInterlinea = new ui::TextBox(Picture1, QStringLiteral("TextInterlinea"));
  TextInterlinea->Move(0, 24, 60, 20);
  TextInterlinea->SetText(QStringLiteral("Interlinea"));
  TextMaiuscole = new ui::TextBox(Picture1, QStringLiteral("TextMaiuscole"));
  TextMaiuscole->Move(0, 48, 60, 20);
  TextMaiuscole->SetText(QStringLiteral("maiuscole"));
  Label4 = EtichettaArial8(Picture1, "Label4", 70, 0, 60, 16, QString());
  LabAltStampa = EtichettaArial8(Picture1, "LabAltStampa", 70, 24, 60, 16, QString());
  Label5 = EtichettaArial8(Picture1, "Label5", 70, 48, 130, 16,
                           QStringLiteral("Altezza font stampa < 210"));
  Pict_ombraTesto = Pannello(Picture1, "Pict_ombraTesto", 0, 74, 32, 30);
  Pict_ombraTesto->SetVisible(false);
  Picture1->SetVisible(false);

  // Occupies the same corner as Picture1, so the two panels are not meant to be visible together.
  PictOpzioniEffetti = Pannello(this, "PictOpzioniEffetti", 480, 226, 366, 46);
  EtichettaArial8(PictOpzioniEffetti, "LabApplica", 0, 0, 366, 14,
                  QStringLiteral("applica le modifiche a:"));
  // Makes a round choice with its label 23 pixels to the right and hands the label back through
  // the reference, so that a click on it can be wired like one on the picture.
  auto scelta = [this](const char* nome, const char* nomeEtichetta, const char* testo, int x,
                       ui::Label*& etichetta) {
    auto* p = Pannello(PictOpzioniEffetti, nome, x, 18, 19, 20);
    etichetta = EtichettaArial8(PictOpzioniEffetti, nomeEtichetta, x + 23, 21, 90, 16,
                                QString::fromUtf8(testo));
    return p;
  };
  Pict_ApplicaTesto =
      scelta("Pict_ApplicaTesto", "LabApplicaTesto", "questo testo", 0, LabApplicaTesto);
  Pict_ApplicaPagina =
      scelta("Pict_ApplicaPagina", "LabApplicaPagina", "testi della pagina", 120, LabApplicaPagina);
  Pict_ApplicaAlbum =
      scelta("Pict_ApplicaAlbum", "LabApplicaAlbum", "testi dell'album", 240, LabApplicaAlbum);
  Pict_ApplicaAlbum->SetToolTipText(
      QStringLiteral("applica i parametri scelti a tutti i testi dell'album"));

  Picture2 = Pannello(this, "Picture2", 480, 276, 366, 40);
  Picture2->SetBorderStyle(1);
  // The same pairing for the copy toggles. Both parts are direct children of Picture2, which
  // MostraAmbito relies on to show or hide them together; a toggle nested deeper would escape its
  // loop.
  auto copia = [this](const char* nome, const char* nomeEtichetta, const char* testo, int x,
                      ui::Label*& etichetta) {
    auto* p = Pannello(Picture2, nome, x, 12, 16, 16);
    etichetta =
        EtichettaArial8(Picture2, nomeEtichetta, x + 20, 12, 70, 16, QString::fromUtf8(testo));
    return p;
  };
  Pict_Carattere = copia("Pict_Carattere", "LabCarattereCopia", "carattere", 6, LabCarattereCopia);
  Pict_Dimensione =
      copia("Pict_Dimensione", "LabDimensioneCopia", "dimensione", 96, LabDimensioneCopia);
  Pict_Allineamento =
      copia("Pict_Allineamento", "LabAllineamentoCopia", "allineamento", 186, LabAllineamentoCopia);
  Pict_Colore = copia("Pict_Colore", "LabColoreCopia", "colore", 286, LabColoreCopia);

  // The menu starts with a single entry, whose caption Form_Load replaces before adding the
  // others.
  interl = std::make_unique<ui::PopupMenu>(QStringLiteral("interl"), QStringLiteral("interlinea"));
  Mn_interlinea.push_back(interl->Add(QStringLiteral("Mn_interlinea"), QStringLiteral("1")));

  // ---- events ----
  Text1->Change = [this] { Text1_Change(); };
  Text2->Change = [this] { Text2_Change(); };
  List2->Click = [this] { List2_Click(); };
  List_DIM->Click = [this] { List_DIM_Click(); };
  PictAllinea_SX->Click = [this] { PictAllinea_SX_Click(); };
  PictAllinea_Centro->Click = [this] { PictAllinea_Centro_Click(); };
  PictAllinea_DX->Click = [this] { PictAllinea_DX_Click(); };
  PicGrassetto->Click = [this] { PicGrassetto_Click(); };
  PicCorsivo->Click = [this] { PicCorsivo_Click(); };
  Pict_miniscolo->Click = [this] { Pict_miniscolo_Click(); };
  Pict_tavolozza->Click = [this] { Pict_tavolozza_Click(); };
  Pict_ombraTesto->Click = [this] { Pict_ombraTesto_Click(); };
  Pict_interllinea->MouseDown = [this](int b, int s, double x, double y) {
    Pict_interllinea_MouseDown(b, s, x, y);
  };
  // Dragging and the final change go to one handler. It ignores a value the dialog already has, so
  // the end of a drag does not turn the text a second time.
  HScroll2->Change = [this] { HScroll2_Change(); };
  HScroll2->Scroll = [this] { HScroll2_Change(); };
  TextRuotaTesto->KeyPress = [this](int& k) { TextRuotaTesto_KeyPress(k); };
  TextRuotaTesto->KeyDown = [this](int& k, int s) { TextRuotaTesto_KeyDown(k, s); };
  CollegaCasellaNumero(TextRuotaTesto, TipoNumero::Decimale);
  // The three boxes share a handler because Enter in one of them takes the values of all three.
  for (ui::TextBox* t : {TextLarghezza, TextInterlinea, TextMaiuscole})
    t->KeyPress = [this](int& k) { Tuning_KeyPress(k); };
  Pict_ApplicaTesto->Click = [this] { Pict_ApplicaTesto_Click(); };
  LabApplicaTesto->Click = [this] { Pict_ApplicaTesto_Click(); };
  Pict_ApplicaPagina->Click = [this] { Pict_ApplicaPagina_Click(); };
  LabApplicaPagina->Click = [this] { Pict_ApplicaPagina_Click(); };
  Pict_ApplicaAlbum->Click = [this] { Pict_ApplicaAlbum_Click(); };
  LabApplicaAlbum->Click = [this] { Pict_ApplicaAlbum_Click(); };
  Pict_Carattere->Click = [this] { Pict_Carattere_Click(); };
  Pict_Dimensione->Click = [this] { Pict_Dimensione_Click(); };
  Pict_Allineamento->Click = [this] { Pict_Allineamento_Click(); };
  Pict_Colore->Click = [this] { Pict_Colore_Click(); };
  PictOK->Click = [this] { PictOK_Click(); };
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictChiudi->Click = [this] { PictChiudi_Click(); };

  // The pointer over a button: the rest pictures, then its own under the pointer.
  const auto sopra = [this](ui::PictureBox* p, const QString& giallo, bool bis) {
    p->MouseMove = [this, p, giallo, bis](int, int, double, double) {
      pulsanti_mod_Norm();
      bis ? Bis(p, giallo) : Pulsanti(p, giallo);
    };
  };
  sopra(PictOK, QStringLiteral("PictOK_giallo"), false);
  sopra(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"), false);
  sopra(PictChiudi, QStringLiteral("PictEsci_Giallo"), false);
  sopra(PictAllinea_SX, QStringLiteral("PictAllinea_SX_Giallo"), false);
  sopra(PictAllinea_Centro, QStringLiteral("PictAllinea_Centro_Giallo"), false);
  sopra(PictAllinea_DX, QStringLiteral("PictAllinea_Dx_Giallo"), false);
  sopra(Pict_tavolozza, QStringLiteral("Pict_tavolozza_giallo"), false);
  sopra(PicGrassetto, QStringLiteral("Picfont_G_Giallo"), false);
  sopra(PicCorsivo, QStringLiteral("Picfont_C_Giallo"), false);
  sopra(Pict_ombraTesto, QStringLiteral("Pict_ombraTesto_giallo"), true);
  sopra(Pict_interllinea, QStringLiteral("Pict_interllinea_Norm"), true);
  // Wired apart from the others because its picture depends on the current case mode, which has to
  // be read at the time of the move and not when the window is built.
  Pict_miniscolo->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    Bis(Pict_miniscolo, testi().MaiuscoleMinuscole[0] != Falso
                            ? QStringLiteral("Pict_maiuscolo_miniscolo_norm")
                            : QStringLiteral("Pict_miniscolo_maiuscolo_norm"));
  };
  // Leaving a button for one of these panels puts the rest pictures back, as Form_MouseMove does
  // over the bare window.
  for (QWidget* w : {static_cast<QWidget*>(PictOpzioniEffetti), static_cast<QWidget*>(Picture2),
                     static_cast<QWidget*>(Shape2)})
    static_cast<ui::PictureBox*>(w)->MouseMove = [this](int, int, double, double) {
      pulsanti_mod_Norm();
    };
  // Also gives these buttons their first pictures.
  pulsanti_mod_Norm();
}

// Decides which text the window works on; it is the one point where the page and the cover windows
// differ in behaviour.
LegameTesto FormTesti::Legame() const { return LegamePagina(); }

// The frame is sized first, since the places of the buttons are computed from it. Then the dialog
// is created on the binding and opened, and only after Apri do its fields hold something
// MostraStato can show.
void FormTesti::Form_Load() {
  ImpostaCornice(kLarghezzaTwips, kAltezzaTwips);
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  PictOK->Move(640, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(745, TopPulsantiBasso(*this, *PictAnnulla));
  Picture1->SetVisible(false);

  // The line-spacing menu: "auto", then -10 to 10. No command reacts to them.
  Mn_interlinea[0]->SetCaption(QStringLiteral("auto"));
  for (int v = -10; v <= 10; ++v)
    Mn_interlinea.push_back(interl->Add(QStringLiteral("Mn_interlinea"), QString::number(v)));

  // A new dialog replaces the one of an earlier load, so no font, size or angle is carried over
  // from another text.
  dialogo_ = std::make_unique<DialogoTesto>(Legame());
  dialogo_->Apri();
  MostraStato();
  MostraAmbito();
  ui::DoEvents();
}

// Copies the whole dialog state into the controls. It needs dialogo_ to exist, and mostrando_
// stays true until the last control is set: a handler added for one of these controls must test
// the flag too, or showing a text would count as editing it.
void FormTesti::MostraStato() {
  const DialogoTesto& d = *dialogo_;
  mostrando_ = true;
  const bool multi = d.Multilinea();
  Text1->SetVisible(multi);
  Text2->SetVisible(!multi);
  Pict_pann_testo->SetVisible(!multi);
  Label6->SetVisible(!multi);
  // Alignment buttons belong to multi-line texts; a single line gets the rotation controls in
  // exchange.
  for (ui::PictureBox* p : {PictAllinea_SX, PictAllinea_Centro, PictAllinea_DX})
    p->SetVisible(multi);
  // The dialog's code is used directly as a ui::Alignment, so the two numberings have to stay the
  // same. The clamp keeps the cast within the known codes: a 5 would be shown as 2, the centre.
  const auto al = static_cast<ui::Alignment>(std::clamp(d.AllineamentoTesto, 0, 2));
  if (multi) {
    // The comparison is made in the box's own form, since the object joins its lines with CR LF.
    // Text that is already there is not set again, so a command that leaves it alone does not
    // disturb the cursor or the selection.
    if (Text1->Text() != TestoPerCasella(d.TestoInModifica))
      Text1->SetText(TestoPerCasella(d.TestoInModifica));
    Text1->SetAlignment(al);
    Text1->SetBackColor(Qt::white);
  } else {
    if (Text2->Text() != d.TestoInModifica) Text2->SetText(d.TestoInModifica);
    Text2->SetAlignment(al);
    Text2->SetBackColor(Qt::white);
    TextRuotaTesto->SetText(d.TestoRotazione);
    HScroll2->SetValue(d.AngoloTesto);
  }
  // Font names are reloaded when their number differs from the dialog's; the names themselves are
  // not compared, unlike the sizes below.
  if (List2->ListCount() != d.ElencoFont.size()) {
    List2->Clear();
    for (const QString& f : d.ElencoFont) List2->AddItem(f);
  }
  // The index is set after a possible refill, which would lose it. With -1, no entry chosen, item
  // returns null and nothing is scrolled.
  List2->SetListIndex(d.IndiceFont);
  if (QListWidgetItem* it = List2->item(d.IndiceFont)) List2->scrollToItem(it);
  // The size list is rebuilt only when its entries change (a font of another largest size).
  bool uguali = List_DIM->ListCount() == d.ElencoDimensioni.size();
  // The loop runs only if the counts are equal, so the index k is valid in both lists, and it
  // stops at the first difference.
  for (int k = 0; uguali && k < List_DIM->ListCount(); ++k)
    uguali = List_DIM->List(k) == d.ElencoDimensioni[k];
  if (!uguali) {
    List_DIM->Clear();
    for (const QString& s : d.ElencoDimensioni) List_DIM->AddItem(s);
  }
  List_DIM->SetListIndex(d.IndiceDimensione);
  if (QListWidgetItem* it = List_DIM->item(d.IndiceDimensione)) List_DIM->scrollToItem(it);
  TextLarghezza->SetText(d.TextLarghezza);
  TextInterlinea->SetText(d.TextInterlinea);
  TextMaiuscole->SetText(d.TextMaiuscole);
  Label4->SetCaption(QString::number(d.LarghezzaCalcolata));
  LabAltStampa->SetCaption(QString::number(d.AltezzaStampa));
  mostrando_ = false;
}

// Anything other than Falso is shown as checked.
void FormTesti::MostraCopia(ui::PictureBox* p, Flag stato) {
  Pulsanti(p,
           stato != Falso ? QStringLiteral("PictCheck_press") : QStringLiteral("PictCheck_norm"));
}

// Reads the scope from album() and the toggles from testi(), not from dialogo_, so it can be
// called after each scope command without touching the text controls.
void FormTesti::MostraAmbito() {
  const QString& ambito = album().AmbitoTesto;
  const auto punto = [](ui::PictureBox* p, bool scelto) {
    Bis(p, scelto ? QStringLiteral("Pict_applica_press") : QStringLiteral("Pict_applica_norm"));
  };
  punto(Pict_ApplicaTesto, ambito == u"testo");
  punto(Pict_ApplicaPagina, ambito == u"pagina");
  punto(Pict_ApplicaAlbum, ambito == u"album");
  // With the scope "testo" there are no other texts to copy to: the toggles disappear and their
  // panel turns grey. Any other value shows them.
  const bool copie = ambito != u"testo";
  Picture2->SetBackColor(copie ? QColor(255, 255, 255) : QColor(200, 200, 200));
  for (QWidget* w : Picture2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setVisible(copie);
  const StatoTesti& t = testi();
  MostraCopia(Pict_Carattere, t.ApplicaCarattere);
  MostraCopia(Pict_Dimensione, t.ApplicaDimensione);
  MostraCopia(Pict_Allineamento, t.ApplicaAllineamento);
  MostraCopia(Pict_Colore, t.ApplicaColore);
}

// OK, Annulla and the closing button all go through Unload, so the entry is cleared whichever of
// them was used.
void FormTesti::Form_Unload(int&) { fondazione().StatoFinestre[2] = Falso; }

void FormTesti::Form_Activate() {
  // The window can be activated before Form_Load has made the dialog.
  if (dialogo_) dialogo_->MemoBordoAttivo();
}

// Escape acts as the closing button; the key is set to 0 so that it goes no further.
void FormTesti::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    PictChiudi_Click();
  }
}

void FormTesti::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// The case button has two rest pictures, chosen by MaiuscoleMinuscole[0]. For that reason this is
// also called after the mode flips, not only on pointer moves.
void FormTesti::pulsanti_mod_Norm() {
  Pulsanti(PictChiudi, QStringLiteral("PictEsci_press"));
  Pulsanti(PictOK, QStringLiteral("PictOK_press"));
  Pulsanti(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  Bis(Pict_miniscolo, testi().MaiuscoleMinuscole[0] != Falso
                          ? QStringLiteral("Pict_maiuscolo_miniscolo_press")
                          : QStringLiteral("Pict_miniscolo_maiuscolo_press"));
  Pulsanti(PictAllinea_DX, QStringLiteral("PictAllinea_Dx_Press"));
  Pulsanti(PictAllinea_Centro, QStringLiteral("PictAllinea_Centro_Press"));
  Pulsanti(PictAllinea_SX, QStringLiteral("PictAllinea_SX_Press"));
  Pulsanti(Pict_tavolozza, QStringLiteral("Pict_tavolozza_press"));
}

// Each edit goes straight to the object, with the line breaks converted to its form. Only the
// width label is refreshed: a full MostraStato at each typed character would do needless work on
// the lists and the other boxes.
void FormTesti::Text1_Change() {
  if (mostrando_ || !dialogo_) return;
  dialogo_->TestoCambiato(TestoDaCasella(Text1->Text()));
  Label4->SetCaption(QString::number(dialogo_->LarghezzaCalcolata));
}

void FormTesti::Text2_Change() {
  if (mostrando_ || !dialogo_) return;
  // A single line has no breaks to convert, so the text goes as it is.
  dialogo_->TestoCambiato(Text2->Text());
}

// A new font can bring other sizes and other tuning factors, so the whole state is shown again.
// The guard covers the case where setting the index in MostraStato itself raises a click.
void FormTesti::List2_Click() {
  if (mostrando_ || !dialogo_) return;
  dialogo_->SceltaFont(List2->ListIndex());
  MostraStato();
}

void FormTesti::List_DIM_Click() {
  if (mostrando_ || !dialogo_) return;
  dialogo_->SceltaDimensione(List_DIM->ListIndex());
  MostraStato();
}

void FormTesti::PictAllinea_SX_Click() {
  dialogo_->Allinea(0);
  MostraStato();
}

void FormTesti::PictAllinea_Centro_Click() {
  // The codes do not follow the order of the buttons: 2 is the centre and 1 the right.
  dialogo_->Allinea(2);
  MostraStato();
}

void FormTesti::PictAllinea_DX_Click() {
  dialogo_->Allinea(1);
  MostraStato();
}

void FormTesti::PicGrassetto_Click() { dialogo_->Grassetto(); }

void FormTesti::PicCorsivo_Click() { dialogo_->Corsivo(); }

// The selection is read before the text is replaced, which can lose it, and put back afterwards.
// The text is passed in the box's own form so that the positions match: in the lower-case mode
// "Ciao mondo" with start 5 and length 5 becomes "Ciao MONDO", and the same five characters are
// selected again. CambiaCaso writes nothing to the object; that happens through the box's change
// handler.
void FormTesti::Pict_miniscolo_Click() {
  if (dialogo_->Multilinea()) {
    const int inizio = Text1->SelStart(), lunghezza = Text1->SelLength();
    const QString nuovo = dialogo_->CambiaCaso(Text1->Text(), inizio, lunghezza);
    if (nuovo != Text1->Text()) Text1->SetText(nuovo);  // its change reports the text
    Text1->SetSelection(inizio, lunghezza);
  } else {
    const int inizio = Text2->SelStart(), lunghezza = Text2->SelLength();
    const QString nuovo = dialogo_->CambiaCaso(Text2->Text(), inizio, lunghezza);
    if (nuovo != Text2->Text()) Text2->SetText(nuovo);
    Text2->setSelection(inizio, lunghezza);
  }
  // The mode has flipped even if no character changed, so the button's picture must follow.
  pulsanti_mod_Norm();
}

// Runs the colour picker on the edited text. The colour and the text are saved beforehand and put
// back if the picker is cancelled, while a confirmed colour is already on the object and just
// marks the album as modified.
void FormTesti::Pict_tavolozza_Click() {
  Pulsanti(Pict_tavolozza, QStringLiteral("Pict_tavolozza_press"));
  const LegameTesto& l = dialogo_->Legame();
  if (l.vuoto()) return;
  const int i = l.Indice();
  StatoFondazione& f = fondazione();
  const QString c0 = l.tela->GetObjectProperty(i, QStringLiteral("PENCOLOR"));
  const QString t0 = l.tela->GetObjectProperty(i, QStringLiteral("TEXT"));
  // The picker reports its outcome in the same flag that this dialog uses for its own. The value
  // is saved here and restored at the end, otherwise confirming a colour would look like
  // confirming the text.
  const Flag a0 = f.DialogoAnnullato;
  // Must be set before ShowModal, because the picker copies it while loading. It is emptied right
  // afterwards, so that a later opening with no target of its own does not write on this text.
  testi().BersaglioColori = l;
  forms().FormSceltaColori().ShowModal(this);
  testi().BersaglioColori = {};
  // The picker's own Annulla has already restored the colour, but this also covers a picker closed
  // without passing through its buttons, since its flag starts as cancelled.
  if (f.DialogoAnnullato != Falso) {
    l.tela->SetObjectProperty(i, QStringLiteral("PENCOLOR"), c0);
    l.tela->SetObjectProperty(i, QStringLiteral("TEXT"), t0);
  } else {
    album().AlbumModificato = Vero;
  }
  f.DialogoAnnullato = a0;
  ui::DoEvents();
}

void FormTesti::Pict_ombraTesto_Click() { dialogo_->Ombra(); }

void FormTesti::Pict_interllinea_MouseDown(int Button, int, double, double) {
  if (Button == 1 || Button == 2) interl->Popup(ui::PopupMenu::Align::Center);
}

// Turns the text and then updates the number box alone. The test against AngoloTesto drops
// repeated notifications of the same value, and mostrando_ covers the box while it is written.
void FormTesti::HScroll2_Change() {
  if (mostrando_ || !dialogo_) return;
  if (HScroll2->Value() == dialogo_->AngoloTesto) return;
  dialogo_->Ruota(HScroll2->Value());
  mostrando_ = true;
  TextRuotaTesto->SetText(dialogo_->TestoRotazione);
  mostrando_ = false;
}

// Enter and backspace pass; the other keys are limited to codes 44 to 57, that is comma, minus,
// point, slash and digits. Enter itself is handled in TextRuotaTesto_KeyDown.
void FormTesti::TextRuotaTesto_KeyPress(int& KeyAscii) {
  if (KeyAscii == 13 || KeyAscii == 8) return;
  if (KeyAscii < 44 || KeyAscii > 57) KeyAscii = 0;
}

// Enter takes the typed angle: "12.6" becomes 13, and the bar and the box are then both rewritten
// from the dialog, while "100" is refused and stays in the box as typed.
void FormTesti::TextRuotaTesto_KeyDown(int& KeyCode, int) {
  if (KeyCode != ui::vk::Return) return;
  const int prima = dialogo_->AngoloTesto;
  if (!dialogo_->RuotaDaCasella(TextRuotaTesto->Text())) return;  // out of range: nothing taken
  // The same angle after rounding needs no redraw; with 13 already in force, "13.2" leaves the
  // controls as they are.
  if (dialogo_->AngoloTesto == prima) return;
  // Without the flag, moving the bar would call HScroll2_Change in the middle of this update.
  mostrando_ = true;
  HScroll2->SetValue(dialogo_->AngoloTesto);
  TextRuotaTesto->SetText(dialogo_->TestoRotazione);
  mostrando_ = false;
}

// On Enter the three factors are copied as text into the dialog before the box is computed again,
// because CalcolaBoxTesto has no access to the window's controls. Until then a typed factor lives
// in the control alone, and the next MostraStato overwrites it.
void FormTesti::Tuning_KeyPress(int& KeyAscii) {
  if (KeyAscii != 13) return;
  dialogo_->TextLarghezza = TextLarghezza->Text();
  dialogo_->TextInterlinea = TextInterlinea->Text();
  dialogo_->TextMaiuscole = TextMaiuscole->Text();
  dialogo_->CalcolaBoxTesto();
  Label4->SetCaption(QString::number(dialogo_->LarghezzaCalcolata));
}

// The scope handlers refresh with MostraAmbito and leave the text controls alone. Going back to
// "testo" also clears the copy toggles, so they start unchecked when a wider scope is chosen
// later.
void FormTesti::Pict_ApplicaTesto_Click() {
  dialogo_->ScegliAmbito(QStringLiteral("testo"));
  MostraAmbito();
}

void FormTesti::Pict_ApplicaPagina_Click() {
  dialogo_->ScegliAmbito(QStringLiteral("pagina"));
  MostraAmbito();
}

void FormTesti::Pict_ApplicaAlbum_Click() {
  dialogo_->ScegliAmbito(QStringLiteral("album"));
  MostraAmbito();
}

// The toggle is flipped in the shared state and read back from there, so the check mark cannot
// drift from the stored value.
void FormTesti::Pict_Carattere_Click() {
  dialogo_->InvertiCarattere();
  MostraAmbito();
}

void FormTesti::Pict_Dimensione_Click() {
  dialogo_->InvertiDimensione();
  MostraAmbito();
}

void FormTesti::Pict_Allineamento_Click() {
  dialogo_->InvertiAllineamento();
  MostraAmbito();
}

void FormTesti::Pict_Colore_Click() {
  dialogo_->InvertiColore();
  MostraAmbito();
}

// Conferma comes before Unload, so the text, its box and the confirmation are in place by the time
// the caller continues.
void FormTesti::PictOK_Click() {
  dialogo_->Conferma();
  Unload();
}

// Closes without Conferma, so neither the final writing nor the new-text defaults take place.
void FormTesti::PictAnnulla_Click() { Unload(); }

void FormTesti::PictChiudi_Click() { Unload(); }

// Differs from the page window in its name and in the binding below; the controls and handlers are
// inherited.
FormTestiCopertina::FormTestiCopertina() : FormTesti(QStringLiteral("FormTestiCopertina")) {}

// Form_Load asks for this binding, so the commands of the inherited handlers act on the cover's
// text.
LegameTesto FormTestiCopertina::Legame() const { return LegameCopertina(); }

}  // namespace q4
