/*
 * Edits brightness, contrast, saturation, colour balance, grey, sepia and mirrors as numbers in
 * Valori, and redraws a reduced copy of the photo from them. Each control changes Valori, then
 * calls coloraFoto, which goes back to the untouched snapshot and applies all the values at once.
 * Boxes and marks only display Valori and are updated separately. Nothing outside the dialog
 * receives the values until OK, which stores them in the slot and the layer string or, for a
 * background, draws them into the full image. Minus and plus repeat through a timer that must be
 * stopped before the dialog closes or resets.
 */
#include "photoedit/FormModifica_foto.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>

#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "editing/canvas/Misure.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// The fixed layout of one adjustment row. The first five texts are object names, the next two are
// picture names; the highlighted picture of a button is the same name with "_pass" added.
struct DisegnoRiga {
  const char* scala;
  const char* tacca;
  const char* meno;
  const char* piu;
  const char* casella;
  const char* immagineMeno;
  const char* immaginePiu;
  int y;           // top of the scale and of its buttons
  int xScala;      // left of the scale
  QRect casella_;  // the entry box
  QColor da, a;    // the scale's colours, left to right
};

// Indexed by Riga, so the order here must follow that enumeration: a swapped pair would put one
// row's labels and colours on another row's value. The colour rows run between opposites, red from
// cyan to red, which is why their minus buttons carry the picture of the opposite colour.
const DisegnoRiga kRighe[NumeroRighe] = {
    {"Pict_luminosita", "Pict_pulsante_luminosita", "Pict_lum_meno", "Pict_lum_piu",
     "TextLuminosita", "Pict_lum_meno", "Pict_lum_piu", 76, 38, QRect(135, 55, 65, 17),
     QColor(20, 20, 20), QColor(245, 245, 245)},
    {"Pict_Contrasto", "Pict_pulsante_Contrasto", "Pict_Contr_meno", "Pict_Contr_piu",
     "TextContrasto", "Pict_Contr_meno", "Pict_Contr_piu", 131, 38, QRect(135, 111, 65, 18),
     QColor(128, 128, 128), QColor(0, 0, 0)},
    {"Pict_Saturazione", "Pict_pulsante_Saturazione", "Pict_satur_meno", "Pict_satur_piu",
     "TextSaturazione", "Pict_satur_meno", "Pict_satur_piu", 186, 38, QRect(135, 166, 65, 17),
     QColor(140, 140, 140), QColor(230, 40, 160)},
    {"Pict_Rosso", "Pict_pulsante_rosso", "Rosso_meno", "Rosso_piu", "TextRosso", "Pict_cyan",
     "Pict_rosso", 295, 30, QRect(93, 269, 43, 18), QColor(0, 200, 220), QColor(220, 20, 20)},
    {"Pict_Verde", "Pict_pulsante_Verde", "Verde_meno", "Verde_piu", "TextVerde", "Pict_magenta",
     "Pict_verde", 326, 30, QRect(141, 269, 43, 18), QColor(210, 0, 200), QColor(20, 190, 40)},
    {"Pict_Blu", "Pict_pulsante_Blu", "Blu_meno", "Blu_piu", "TextBlu", "Pict_giallo", "Pict_blu",
     357, 30, QRect(189, 269, 43, 18), QColor(235, 220, 0), QColor(20, 40, 220)},
};

// The scale picture: a band running from the colour a step lowers to the colour it raises.
QPixmap ImmagineScala(int larghezza, QColor da, QColor a) {
  QPixmap p(larghezza, 16);
  QPainter pt(&p);
  QLinearGradient g(0, 0, larghezza, 0);
  g.setColorAt(0, da);
  g.setColorAt(1, a);
  pt.fillRect(p.rect(), g);
  pt.setPen(QColor(90, 90, 90));
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size. For a
  // picture 100 wide and 16 high the rectangle becomes 99 by 15, and the outline covers columns 0
  // to 99 and rows 0 to 15; unreduced, those two edges would fall outside.
  pt.drawRect(p.rect().adjusted(0, 0, -1, -1));
  return p;
}

QPixmap ImmagineTacca() {
  QPixmap p(LarghezzaTacca, 16);
  p.fill(Qt::black);
  return p;
}

QPixmap ImmagineAnteprima(const char* nome) {
  return Immagine(ArchivioFinestra(QStringLiteral("FormModifica_foto")), QString::fromLatin1(nome));
}

}  // namespace

FormModifica_foto::FormModifica_foto() : FinestraDialogo(QStringLiteral("FormModifica_foto")) {
  ImageEnX1 = new imaging::ImageCanvasWidget(this);
  ImageEnX1->setObjectName(QStringLiteral("ImageEnX1"));
  ImageEnX1->setGeometry(257, 50, 752, 652);
  ImageEnX1->SetViewSize(752, 652);
  ImageEnX1->CanvasMouseMove = [this](int, int, int) { pulsanti_mod_Norm(); };

  const auto pulsante = [this](const char* nome, const char* normale, const char* giallo, bool bis,
                               int l, int a, const char* suggerimento) {
    ui::PictureBox* p = pulsanti_.Crea(*this, nome, normale, giallo, bis, l, a);
    // The hints contain accented letters ("modalità"), so they are read as UTF-8; a null hint sets
    // none.
    if (suggerimento) p->SetToolTipText(QString::fromUtf8(suggerimento));
    return p;
  };
  Pict_seppia = pulsante("Pict_seppia", "PictSeppia_norm", "PictSeppia_giallo", true, 114, 31,
                         "trasforma la foto nella modalità seppia");
  Pict_grigio = pulsante("Pict_grigio", "PictGrigio_norm", "PictGrigio_giallo", true, 114, 31,
                         "trasforma la foto nella modalità scala di grigio");
  PictRifletti_Orizz =
      pulsante("PictRifletti_Orizz", "PictRifletti_Orizz_norm", "PictRifletti_Orizz_Giallo", true,
               32, 30, "riflette orizzontalmente la foto selezionata");
  PictRifletti_Vert =
      pulsante("PictRifletti_Vert", "PictRifletti_Vert_norm", "PictRifletti_Vert_Giallo", true, 32,
               30, "riflette verticalmente la foto selezionata");
  Pict_ripristina =
      pulsante("Pict_ripristina", "PictRipristinaFoto_norm", "PictRipristinaFoto_giallo", true, 114,
               31, "ricarica nella finestra la foto originale");
  PictAnnulla = pulsante("PictAnnulla", "PictAnnulla_Press", "PictAnnulla_Giallo", false, 92, 31,
                         "annulla ed esce senza salvare");
  PictOk = pulsante("PictOk", "PictOK_press", "PictOK_giallo", false, 92, 31,
                    "conferma le modifiche alla foto");
  PictEsci = pulsante("PictEsci", "PictEsci_press", "PictEsci_Giallo", false, 24, 22, nullptr);

  PictAnteprima = new ui::PictureBox(this, QStringLiteral("PictAnteprima"));
  PictAnteprima->Move(79, 604, 23, 24);
  PictAnteprima->SetAutoSize(true);
  PictAnteprima->SetPicture(ImmagineAnteprima("PictAnt_ON"));
  PictAnteprima->SetToolTipText(QStringLiteral("visualizza/nasconde le modifiche fatte alla foto"));
  Label2 = new ui::Label(this, QStringLiteral("Label2"));
  Label2->SetCaption(QStringLiteral("anteprima"));
  Label2->SetFontName(QStringLiteral("Arial"));
  Label2->SetFontSize(10);
  Label2->SetAlignment(ui::Alignment::Center);
  Label2->Move(104, 607, 101, 25);

  Pict_seppia->Click = [this] { Pict_seppia_Click(); };
  Pict_grigio->Click = [this] { Pict_grigio_Click(); };
  PictRifletti_Orizz->Click = [this] { PictRifletti_Orizz_Click(); };
  PictRifletti_Vert->Click = [this] { PictRifletti_Vert_Click(); };
  Pict_ripristina->Click = [this] { Pict_ripristina_Click(); };
  PictAnteprima->Click = [this] { PictAnteprima_Click(); };
  // The caption acts as part of the switch: a click on it toggles the preview as the picture does.
  Label2->Click = [this] { PictAnteprima_Click(); };
  PictOk->Click = [this] { PictOK_Click(); };
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictEsci->Click = [this] { PictEsci_Click(); };

  for (int i = 0; i < NumeroRighe; ++i) {
    const DisegnoRiga& d = kRighe[i];
    // The handlers below outlive the loop, so they capture this row by value and not the loop's
    // counter.
    const Riga r = Riga(i);
    RigaRegolazione& riga = Righe[size_t(i)];
    const int w = LarghezzaScala(r);
    riga.scala = new ui::PictureBox(this, QString::fromLatin1(d.scala));
    riga.scala->Move(d.xScala, d.y, w, 16);
    riga.scala->SetPicture(ImmagineScala(w, d.da, d.a));
    // The mark is a child of the scale, so its left is measured from the scale's own left edge, in
    // the same coordinates as the x of a press on the scale.
    riga.tacca = new ui::PictureBox(riga.scala, QString::fromLatin1(d.tacca));
    riga.tacca->Move(TaccaCentrata(r), 0, LarghezzaTacca, 16);
    riga.tacca->SetPicture(ImmagineTacca());
    // A press on the mark is the mark's, not the scale's: it changes nothing.
    riga.tacca->setAttribute(Qt::WA_NoMousePropagation);
    riga.tacca->MouseDown = [](int, int, double, double) {};
    riga.tacca->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
    riga.scala->MouseDown = [this, r](int, int, double x, double) { Scala_MouseDown(r, x); };
    riga.scala->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };

    // "Pict_cyan" gives "Pict_cyan_pass". The joined string is a temporary that lives until the
    // end of the statement, so its pointer is good only during this call.
    riga.meno = pulsante(d.meno, d.immagineMeno, (std::string(d.immagineMeno) + "_pass").c_str(),
                         false, 17, 16, nullptr);
    riga.piu = pulsante(d.piu, d.immaginePiu, (std::string(d.immaginePiu) + "_pass").c_str(), false,
                        17, 16, nullptr);
    riga.meno->setToolTip({});
    riga.piu->setToolTip({});
    riga.meno->Move(15, d.y);
    riga.piu->Move(221, d.y);
    // Press and release are handled apart, instead of a click, so that holding the button repeats
    // the step until it is let go.
    riga.meno->MouseDown = [this, r](int, int, double, double) { Pulsante_MouseDown(r, -1); };
    riga.piu->MouseDown = [this, r](int, int, double, double) { Pulsante_MouseDown(r, +1); };
    riga.meno->MouseUp = [this](int, int, double, double) { Pulsante_MouseUp(); };
    riga.piu->MouseUp = [this](int, int, double, double) { Pulsante_MouseUp(); };

    riga.casella = new ui::TextBox(this, QString::fromLatin1(d.casella));
    riga.casella->setGeometry(d.casella_);
    riga.casella->SetBorderStyle(0);
    riga.casella->SetAlignment(ui::Alignment::Center);
    riga.casella->SetFontName(QStringLiteral("Arial"));
    riga.casella->SetFontSize(12);
    riga.casella->SetText(QStringLiteral("0"));
    // The handler needs only the box, so it captures this pointer and not the whole row.
    ui::TextBox* casella = riga.casella;
    riga.casella->GotFocus = [casella] { casella->selectAll(); };
    riga.casella->KeyPress = [this, r](int& k) { Casella_KeyPress(r, k); };
    riga.casella->LostFocus = [this, r] { Casella_LostFocus(r); };
    riga.casella->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
    CollegaCasellaNumero(riga.casella, TipoNumero::Decimale);
  }

  // The names of the rows, beside their boxes.
  const auto didascalia = [this](const QString& testo, int x, int y) {
    auto* l = new ui::Label(this);
    l->SetCaption(testo);
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontSize(9);
    l->SetAutoSize(true);
    l->Move(x, y);
    l->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
  };
  didascalia(QStringLiteral("luminosità"), 38, 56);
  didascalia(QStringLiteral("contrasto"), 38, 112);
  didascalia(QStringLiteral("saturazione"), 38, 167);
  didascalia(QStringLiteral("colori"), 30, 270);

  TimerRipetizione = new ui::Timer(this, QStringLiteral("TimerRipetizione"));
  TimerRipetizione->SetInterval(50);
  // Idle until a minus or plus button is pressed; Pulsante_MouseDown starts it and
  // FermaRipetizione stops it.
  TimerRipetizione->SetEnabled(false);
  TimerRipetizione->Tick = [this] { TimerRipetizione_Timer(); };
}

FormModifica_foto::~FormModifica_foto() = default;

// Apertura comes before ShowModal, so the reduced copy and the values are ready when the window
// appears. The activation that follows finds aperto_ set and leaves them alone. The canvas is
// borrowed and must outlive the modal call.
bool FormModifica_foto::Apri(imaging::ImageCanvas* canvas) {
  canvas_ = canvas;
  Apertura();
  ShowModal();
  return fondazione().DialogoAnnullato == Falso;
}

// ---- lifecycle --------------------------------------------------------------------------------

void FormModifica_foto::Form_Load() {
  // Stays cancelled unless OK reaches its end, so the ways out that only close make Apri return
  // false.
  fondazione().DialogoAnnullato = Vero;
  fondazione().FormAttivo = QStringLiteral("FormModifica_foto");
  ImpostaCornice(15360, 10740);
  SetStartUpPosition(ui::StartUpPosition::CenterOwner);
  PictRifletti_Orizz->Move(139, 506);
  PictRifletti_Vert->Move(192, 506);
  Pict_grigio->Move(130, 396);
  Pict_seppia->Move(14, 396);
  Pict_ripristina->Move(66, 556);
  PictOk->SetLeft(127);
  PictAnnulla->SetLeft(32);
  centraBarrette();
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  PictOk->SetTop(TopPulsantiBasso(*this, *PictOk));
  PictAnnulla->SetTop(TopPulsantiBasso(*this, *PictAnnulla) + 1);
}

void FormModifica_foto::Form_Activate() {
  // The activation that follows the question of OK must not open the photo again.
  if (!aperto_) Apertura();
}

// Prepares the photo once. The reduced copy must exist before azzeraVariabili puts it in the view.
// Switching the preview off and then calling its click handler leaves it on and draws again; that
// drawing also sets ModificheFatte, which azzeraVariabili had just cleared.
void FormModifica_foto::Apertura() {
  if (aperto_) return;
  aperto_ = true;
  RiduciFoto();
  azzeraVariabili();
  AnteprimaAttiva = false;
  PictAnteprima_Click();
}

void FormModifica_foto::Form_Unload(int&) {
  // A repeat may still be armed: it must not tick into a closed dialog.
  FermaRipetizione();
}

void FormModifica_foto::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    // Escape takes the way of the close button, so a running repeat is stopped too.
    PictEsci_Click();
  }
}

void FormModifica_foto::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormModifica_foto::pulsanti_mod_Norm() { pulsanti_.TuttiNormali(); }

// ---- procedures -------------------------------------------------------------------------------

const DatiFoto& FormModifica_foto::SlotDiBase() const {
  // A background has no slot, and a photo's slot may be absent; both get the member with default
  // values, so callers need not test. The result is a reference to that member or to the slot
  // itself, not a copy.
  if (InModoSfondi()) return neutro_;
  const DatiFoto* slot = SlotFotoCorrente();
  return slot ? *slot : neutro_;
}

void FormModifica_foto::RiduciFoto() {
  const QString& foto = fondazione().FotoInLavoro;
  // The part after the last dot, without the dot: "mare.estate.jpg" gives "jpg".
  EstensioneFoto = QFileInfo(foto).suffix();
  QString errore;
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  ridotta_ =
      q4::RiduciFoto(foto, InModoSfondi(), SlotDiBase().RapportoDim, album().FormatoAlbum, errore);
}

// Back to the state the slot holds, which need not be all zeros; a background starts from default
// values. The order matters: the snapshot is saved while the view shows the untouched copy, the
// preview is switched on before coloraFoto, which would otherwise stop after restoring, and
// ModificheFatte is cleared last because coloraFoto sets it.
void FormModifica_foto::azzeraVariabili() {
  ui::MouseBusy clessidra;
  ImageEnX1->LayersCurrent(0);
  ImageEnX1->SetCurrentImage(ridotta_);
  ImageEnX1->SnapshotSave();
  Valori = InModoSfondi() ? ValoriFoto{} : ValoriDaSlot(SlotDiBase());
  AnteprimaAttiva = true;
  PictAnteprima->SetPicture(ImmagineAnteprima("PictAnt_ON"));
  MostraValoriNelleCaselle();
  coloraFoto();
  ModificheFatte = false;
}

// Only the texts change here; the marks are moved by centraBarrette or TacchePerValori.
void FormModifica_foto::MostraValoriNelleCaselle() {
  for (int i = 0; i < NumeroRighe; ++i)
    Righe[size_t(i)].casella->SetText(
        TestoValoreMemorizzato(Riga(i), ValoreDellaRiga(Valori, Riga(i))));
}

// Starts from the snapshot each time, so adjustments never pile up: a value stepped from 0 to 1 to
// 2 is drawn as 2 on the untouched copy, not as 1 and then 2 on top of it. With the preview off
// the untouched copy stays in view, yet the change still counts for OK.
void FormModifica_foto::coloraFoto() {
  ui::MouseBusy clessidra;
  ModificheFatte = true;
  ImageEnX1->SnapshotRestore();
  if (!AnteprimaAttiva) return;
  // The placed photo, the print and the background are drawn through the same routine, from
  // the same stored text: the preview shows what OK stores.
  ApplicaModificheFoto(*ImageEnX1, SlotConValori(SlotDiBase(), Valori));
}

// Puts every mark at the centre of its scale without looking at Valori.
void FormModifica_foto::centraBarrette() {
  for (int i = 0; i < NumeroRighe; ++i) Righe[size_t(i)].tacca->SetLeft(TaccaCentrata(Riga(i)));
}

// Puts each mark where its current value lies, for commands that change several rows at once.
void FormModifica_foto::TacchePerValori() {
  for (int i = 0; i < NumeroRighe; ++i)
    Righe[size_t(i)].tacca->SetLeft(TaccaDelValore(Riga(i), ValoreDellaRiga(Valori, Riga(i))));
}

void FormModifica_foto::AccendiERidisegna() {
  // Forced off first so that the toggle always ends on, whatever the state was before; the toggle
  // then swaps the picture and redraws.
  AnteprimaAttiva = false;
  PictAnteprima_Click();
}

// ---- grey, sepia, mirrors, preview, restore ---------------------------------------------------

void FormModifica_foto::Pict_grigio_Click() {
  ui::MouseBusy clessidra;
  ValoriGrigio(Valori);
  // Writing a box does not change Valori. A box is read back only on Enter or when it loses the
  // focus, so the values have to be set on their own, as just above.
  for (const RigaRegolazione& r : Righe) r.casella->SetText(QStringLiteral("0"));
  coloraFoto();
  TacchePerValori();
}

void FormModifica_foto::Pict_seppia_Click() {
  ui::MouseBusy clessidra;
  // Unlike grey, sepia shows the rows' resulting values in the boxes, so they are read back from
  // Valori after this call.
  ValoriSeppia(Valori);
  for (int i = 0; i < NumeroRighe; ++i)
    Righe[size_t(i)].casella->SetText(TestoValore(Riga(i), ValoreDellaRiga(Valori, Riga(i))));
  coloraFoto();
  TacchePerValori();
}

void FormModifica_foto::PictRifletti_Orizz_Click() {
  // A switch, not a command: a second click takes the mirror away again. The preview is left on or
  // off as it was.
  Valori.RiflessoOrizz = Valori.RiflessoOrizz ? 0 : 1;
  coloraFoto();
}

void FormModifica_foto::PictRifletti_Vert_Click() {
  Valori.RiflessoVert = Valori.RiflessoVert ? 0 : 1;
  coloraFoto();
}

void FormModifica_foto::PictAnteprima_Click() {
  // The flag changes before the redraw, because coloraFoto reads it to decide whether to apply the
  // values or leave the untouched copy.
  AnteprimaAttiva = !AnteprimaAttiva;
  PictAnteprima->SetPicture(ImmagineAnteprima(AnteprimaAttiva ? "PictAnt_ON" : "PictAnt_off"));
  coloraFoto();
}

void FormModifica_foto::Pict_ripristina_Click() {
  // The repeat goes first, or a later tick would step a value that has just been reset.
  FermaRipetizione();
  azzeraVariabili();
  centraBarrette();
}

// ---- OK and cancel ----------------------------------------------------------------------------

void FormModifica_foto::PictOK_Click() {
  FermaRipetizione();
  StatoFondazione& f = fondazione();
  // The flag is clear when nothing has been redrawn since a restore. There is then nothing to
  // store, and the dialog closes as cancelled.
  if (!ModificheFatte) {
    f.DialogoAnnullato = Vero;
    Chiudi();
    return;
  }
  if (!AnteprimaAttiva) {
    f.MsgRiga1 = QStringLiteral(
        "ATTENZIONE: l'anteprima è disattivata quindi non si vedono le modifiche effettuate!");
    f.MsgRiga2 = QStringLiteral("Confermi ugualmente le modifiche alla foto?");
    f.MsgConAnnulla = Vero;
    forms().FormMsg().ShowModal(this);
    // A zero answer goes back to the dialog with values and view as they were; no data has been
    // written yet.
    if (f.RisultatoDialogo == 0) return;
  }
  ui::MouseBusy clessidra;
  if (InModoSfondi()) {
    // The full image, edited through the same routine as the preview, into the scratch file.
    const QString sorgente = fondazione().FotoLocaleInLavoro.isEmpty()
                                 ? f.FotoInLavoro
                                 : fondazione().FotoLocaleInLavoro;
    imaging::LoadedImage piena;
    QString errore;
    bool scritta = imaging::ReadImageFile(sorgente, piena, errore);
    if (scritta) {
      // A separate canvas takes the full-size image, since the one on screen holds only the
      // reduced copy. The base is the neutral data, the same that SlotDiBase gives the preview of
      // a background.
      imaging::ImageCanvas tela;
      tela.SetCurrentImage(piena.image);
      ApplicaModificheFoto(tela, SlotConValori(neutro_, Valori));
      scritta = imaging::WriteImageFile(FileFotoTemp(f.FotoInLavoro), tela.CurrentImage(), 100, 300,
                                        Qt::white, errore);
    }
    // Reading and writing share this exit: whichever failed has set the error text shown in the
    // second row, and the dialog ends as cancelled.
    if (!scritta) {
      f.MsgRiga1 =
          QStringLiteral("ATTENZIONE: non è stato possibile salvare l'immagine modificata!");
      f.MsgRiga2 = errore;
      f.MsgConAnnulla = Falso;
      forms().FormMsg().ShowModal(this);
      f.DialogoAnnullato = Vero;
      Chiudi();
      return;
    }
  } else if (DatiFoto* slot = SlotFotoCorrente()) {
    // The slot is written first and the layer fields are then taken from it, so both hold the same
    // texts. Without a canvas only the slot changes.
    ScriviValoriNelloSlot(*slot, Valori);
    if (canvas_) {
      const DatiFoto scritto = *slot;
      aggiornaLayerStringa(*canvas_, 2, scritto.Riflette);
      aggiornaLayerStringa(*canvas_, 3, scritto.VariazioneColori);
      aggiornaLayerStringa(*canvas_, 4, scritto.LumContrSatur);
      // The flag goes into the layer string as the text of a boolean; any value other than Falso
      // counts as true.
      aggiornaLayerStringa(*canvas_, 5, text::CStrBool(scritto.Grigio != Falso));
    }
  }
  // The failed and refused cases have already returned, so this is the one place that makes Apri
  // return true.
  f.DialogoAnnullato = Falso;
  Chiudi();
}

// There is nothing to undo: the edits live in Valori, and the slot is untouched until OK.
void FormModifica_foto::PictAnnulla_Click() { Chiudi(); }
void FormModifica_foto::PictEsci_Click() { Chiudi(); }

void FormModifica_foto::Chiudi() {
  // Form_Unload stops the repeat as well, which covers an unload that does not pass through here;
  // stopping twice does no harm.
  FermaRipetizione();
  Unload();
}

// ---- the adjustment rows ----------------------------------------------------------------------

void FormModifica_foto::Scala_MouseDown(Riga r, double X) {
  // The fraction of x is dropped, so 37.9 counts as 37. One call gives both the value and the
  // mark's place, and the mark uses that place directly instead of one worked out again from the
  // value.
  const ClicScala c = ClicSullaScala(int(X));
  ImpostaValoreRiga(Valori, r, c.valore);
  RigaDi(r).casella->SetText(TestoValore(r, ValoreDellaRiga(Valori, r)));
  // The click keeps the preview as it is: with the preview off the new value shows later.
  coloraFoto();
  RigaDi(r).tacca->SetLeft(c.tacca);
}

// The timer is switched on before the first step, not after it: at a bound PassoRipetuto stops the
// repeat, and enabling the timer afterwards would set it running again with no step to make.
void FormModifica_foto::Pulsante_MouseDown(Riga r, int passo) {
  FermaRipetizione();
  rigaPremuta_ = r;
  passoPremuto_ = passo;
  TimerRipetizione->SetEnabled(true);
  PassoRipetuto();
}

void FormModifica_foto::Pulsante_MouseUp() { FermaRipetizione(); }

void FormModifica_foto::TimerRipetizione_Timer() {
  // A zero step means the repeat was stopped, so a tick that still arrives changes nothing.
  if (passoPremuto_ != 0) PassoRipetuto();
}

// One step of the held button, used by the press and by each tick. It starts from the value in
// Valori, not from the box, so text typed but not yet applied does not enter the sum.
void FormModifica_foto::PassoRipetuto() {
  const Riga r = rigaPremuta_;
  const std::optional<double> nuovo = PassoRiga(r, ValoreDellaRiga(Valori, r), passoPremuto_);
  if (!nuovo) {
    // At the bound: nothing changes, and the repeat ends.
    FermaRipetizione();
    return;
  }
  ImpostaValoreRiga(Valori, r, *nuovo);
  // The box, and the mark below, read the value back from Valori, so they show what was stored.
  // Between them the preview is switched on, which a click on the scale does not do.
  RigaDi(r).casella->SetText(TestoValore(r, ValoreDellaRiga(Valori, r)));
  AccendiERidisegna();
  RigaDi(r).tacca->SetLeft(TaccaDelValore(r, ValoreDellaRiga(Valori, r)));
}

void FormModifica_foto::FermaRipetizione() {
  TimerRipetizione->SetEnabled(false);
  // Clearing the step along with the timer is what lets TimerRipetizione_Timer ignore a late tick.
  passoPremuto_ = 0;
}

void FormModifica_foto::Casella_KeyPress(Riga r, int& KeyAscii) {
  // Enter is consumed and applies the box at once; other characters that are not admitted are
  // zeroed and so do not reach the text.
  if (KeyAscii == 13) {
    KeyAscii = 0;
    ApplicaCasellaRiga(r, true);
    return;
  }
  if (!CarattereAmmesso(KeyAscii)) KeyAscii = 0;
}

void FormModifica_foto::Casella_LostFocus(Riga r) {
  // A box can also lose the focus while the dialog is closing; applying it then would redraw a
  // view on its way out.
  if (BeingDestroyed() || !Loaded()) return;
  ApplicaCasellaRiga(r, false);
}

// The text is judged by ApplicaCasella, which returns the text to show and, if there is one, the
// value to store. Without a value Valori stays as it was and the mark follows the returned text.
// The value must be stored before the redraw, which reads Valori. The preview ends switched on,
// both after Enter and after a loss of focus.
void FormModifica_foto::ApplicaCasellaRiga(Riga r, bool invio) {
  ui::TextBox* casella = RigaDi(r).casella;
  const EsitoCasella e = ApplicaCasella(r, casella->Text(), invio);
  if (e.testo != casella->Text()) casella->SetText(e.testo);
  if (e.valore) ImpostaValoreRiga(Valori, r, *e.valore);
  AccendiERidisegna();
  RigaDi(r).tacca->SetLeft(TaccaDelValore(r, e.valore ? *e.valore : ValoreNumero(e.testo)));
}

}  // namespace q4
