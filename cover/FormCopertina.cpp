// The design of the cover editor, its load, first activation, OK, Annulla and unload, the two
// layouts and the panels.
#include "cover/FormCopertina.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "album/CopertinaTemp.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/GeometriaFormato.h"
#include "cover/EffettiCopertina.h"
#include "cover/GeometriaCopertina.h"
#include "cover/StatoCopertina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/AggiornaDati.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/PulsantiStrumentiFoto.h"
#include "editing/photos/StatoFoto.h"
#include "editing/photos/TestiStrumenti.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/ControlliFinestra.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "project/Form1Diagnostica.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

// The cover editor keeps painting glitches behind a message that comes up over it: its panels
// are painted again, in the order they lie over each other. Each repaint is done at once, so
// no pending events are let run here: this runs inside the window system's activation, which
// must not be entered again. Nothing is hidden for good: a question answered Annulla leaves the
// cover as it was, the photo tools of the photo chosen included.
void RidisegnaDietroMessaggio(QWidget* copertina) {
  // A cover that is not on screen is left alone; the hide and show further down would otherwise
  // act on a window nobody sees.
  if (!copertina->isVisible()) return;
  // Panels are looked up by object name, so the names listed below must match those set in
  // CreaControlli. A name that finds nothing is passed over silently: renaming a control there
  // drops it from the repaint without an error.
  const auto figlio = [copertina](const char* nome) {
    return copertina->findChild<QWidget*>(QString::fromLatin1(nome));
  };
  const auto ridisegna = [&](std::initializer_list<const char*> nomi) {
    for (const char* n : nomi)
      if (QWidget* w = figlio(n)) w->repaint();
  };
  // The larger groups and the navigator's tabs go first, then the controls lying on the tool
  // column, so that what lies on top is painted last.
  ridisegna({"Pic_contenitore_puls_foto", "PictNavigatoreBasso", "PictPannellino(2)",
             "PictPannellino(3)", "PictEffetti(1)", "PictEffetti(2)"});
  ridisegna({"Pict_trasparenza_sfondo", "Pict_pann_testo", "Pict_p_storia", "Pict_TestoRuotato",
             "PictCaricaFoto", "PictCancellaEffetto", "PictMisureFoto", "Pict_trasparenza",
             "Pict_ok_pagine", "Label9", "Picture7"});
  if (QWidget* w = figlio("PictNavigatoreBasso")) {
    w->hide();
    w->show();
    w->repaint();
  }
  // The history panel comes last because it lies over the other panels: Form_Activate and
  // Pict_windows_Click raise it.
  ridisegna({"Pict_Storia", "Picture11", "List2", "Pict_chiudiStoria"});
}

// Rounds to the nearest pixel with a half going away from zero, so 522.5 gives 523 where Pari
// gives 522. Screen positions use this one, the template's picture size uses Pari. A NaN or
// infinite value gives 0.
int Px(double v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0; }
// CLng: the nearest whole number, a half to the even one.
int Pari(double v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0; }

QPixmap ImmagineFinestra(const char* nome) {
  return Immagine(ArchivioFinestra(QStringLiteral("FormCopertina")), QString::fromLatin1(nome));
}

// The red outline over the spine; it lets every pointer event through to the canvas.
class MarcatoreDorsoWidget : public QWidget {
 public:
  explicit MarcatoreDorsoWidget(QWidget* genitore) : QWidget(genitore) {
    setObjectName(QStringLiteral("Shape3"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a background of its own the widget leaves the canvas visible inside the outline.
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p;
    if (!p.begin(this)) return;  // no surface could be had (memory short)
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    // One pixel is taken off each side because drawRect with a one-pixel pen covers width plus one
    // columns: on a widget 10 wide the rectangle is 9 wide and its lines fall on columns 0 and 9,
    // both inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

// ---- design ---------------------------------------------------------------------------------

FormCopertina::FormCopertina()
    : ImageEnX2(std::make_unique<imaging::ImageCanvas>()),
      ImageEnX3(std::make_unique<imaging::ImageCanvas>()) {
  setObjectName(QStringLiteral("FormCopertina"));
  SetBackColor(SfondoFinestra);
  resize(LarghezzaProgetto, AltezzaProgetto);
  SetStartUpPosition(ui::StartUpPosition::CenterScreen);
  // The controls must exist before the rest: the event wiring sets handlers on them and
  // CollegaFinestre copies their pointers into the page and photo views. The calls after this one
  // would otherwise work on pointers not yet set.
  CreaControlli();
  CreaMenu();
  CollegaEventi();
  CollegaTesti();
  CollegaFinestre();
  CollegaFoto();
  CollegaStrumenti();
  CollegaEffetti();
}

FormCopertina::~FormCopertina() {
  // The dialogs of the texts and the intake must not reach a canvas or a strip that is gone.
  StatoTesti& t = testi();
  // Cleared only while it still points to this window's canvas, so a canvas registered by someone
  // else stays. Form_Unload does the same; repeating it here covers a window destroyed without
  // having been unloaded.
  if (t.TelaCopertina == ImageEnX1) t.TelaCopertina = nullptr;
  t.AggiornaTestoCopertina = nullptr;
}

// Builds the controls at their design places; Form_Load, PosizionaNavigatore and
// Pict_windows_Click move many of them afterwards. Each control is a child of the window or of a
// panel, which deletes it, so the pointers kept in the members own nothing. Among siblings the one
// made later lies on top, so the order of creation is also the stacking order until something is
// raised or lowered.
void FormCopertina::CreaControlli() {
  const int W = LarghezzaProgetto;
  const int H = AltezzaProgetto;

  // ---- the cover: template, canvas, marker, caption ------------------------------------------
  ImageEnXPagina = new TelaImmagine(this);
  ImageEnXPagina->setObjectName(QStringLiteral("ImageEnXPagina"));
  ImageEnXPagina->Move(100, 100, 668, 279);
  {
    QPalette sfondo = ImageEnXPagina->palette();
    sfondo.setColor(QPalette::Window, SfondoFinestra);
    ImageEnXPagina->setPalette(sfondo);
  }
  ImageEnX1 = new TelaImmagine(this);
  ImageEnX1->setObjectName(QStringLiteral("ImageEnX1"));
  ImageEnX1->Move(114, 110, 640, 225);
  // The marker is a child of the canvas: it moves with it, and PosizionaMarcatore gives its place
  // in canvas coordinates, with no window offset added.
  Shape3 = new MarcatoreDorsoWidget(ImageEnX1);
  LabNomeFoto = EtichettaArial8(this, "LabNomeFoto", 100, 390, 700, 18);
  LabNomeFoto->SetForeColor(TestoTitolo);

  // ---- navigator panel ---------------------------------------------------------------------
  PictNavigatoreBasso = Pannello(this, "PictNavigatoreBasso", 0, H - 153, 3000, 153);
  PictNavigatoreBassoFine =
      Pannello(PictNavigatoreBasso, "PictNavigatoreBassoFine", W - 10, 0, 10, 153);
  // The strips start hidden and parked above the panel at top -1000. PosizionaNavigatore later
  // gives the four the same rectangle, so which one is seen depends on visibility, stacking and
  // parking.
  auto striscia = [this](const char* nome) {
    auto* s = new StrisciaMiniature(PictNavigatoreBasso);
    s->setObjectName(QString::fromLatin1(nome));
    s->Move(89, -1000, 900, 138);
    s->SetVisible(false);
    return s;
  };
  ImageEnMultiX1 = striscia("ImageEnMultiX1");
  ImageEnMultiX3 = striscia("ImageEnMultiX3");
  ImageEnMultiX5 = striscia("ImageEnMultiX5");
  ImageEnMultiX6 = striscia("ImageEnMultiX6");
  // The array is indexed by the tab's own number, so slots 2 and 3 are the ones filled here. The
  // object name carries the same number, and RidisegnaDietroMessaggio finds the tabs by it.
  for (int i : {2, 3}) {
    auto* t = Pannello(PictNavigatoreBasso, "PictPannellino", 4, 0, 81, 25);
    t->setObjectName(Indice("PictPannellino", i));
    PictPannellino[static_cast<size_t>(i)] = t;
  }
  for (int i : {1, 2}) {
    auto* t = Pannello(PictNavigatoreBasso, "PictEffetti", 4, 0, 81, 25);
    t->setObjectName(Indice("PictEffetti", i));
    PictEffetti[static_cast<size_t>(i)] = t;
  }
  PictPannellinoGrigio = Pannello(PictNavigatoreBasso, "PictPannellinoGrigio", 5, 4, 82, 146);
  PictPannellinoGrigio->SetVisible(false);

  // ---- top bar, OK panel -----------------------------------------------------------------------
  Lab_spostaFinestra = EtichettaArial8(this, "Lab_spostaFinestra", 0, 0, W, 30);
  Lab_spostaFinestra->SetTransparent(true);
  // The drag bar is as wide as the window. At the bottom of the stacking order it takes the mouse
  // only where no other control covers it, so the panels at the top right keep their clicks.
  Lab_spostaFinestra->lower();
  PictAlaFarfalla = Pannello(this, "PictAlaFarfalla", W - 259 - 58, 0, 58, 100);
  PictAlaFarfalla->SetPicture(ImmagineFinestra("PictAlaFarfalla"));
  Pict_pulsanti_alto = Pannello(this, "Pict_pulsanti_alto", W - 259, 0, 259, 40);
  Pict_pulsanti_alto->SetPicture(ImmagineFinestra("Pict_pulsanti_alto"));
  Pict_windows = Pannello(Pict_pulsanti_alto, "Pict_windows", 200, 7, 24, 22);
  PictEsci = Pannello(Pict_pulsanti_alto, "PictEsci", 229, 7, 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude il programma"));
  // The size and exit buttons are kept out of sight: the window closes by OK or Annulla.
  Pict_windows->SetVisible(false);
  PictEsci->SetVisible(false);

  Pict_pann_chiuso = Pannello(this, "Pict_pann_chiuso", W - 261, 40, 261, 130);
  Pict_pann_chiuso->SetPicture(ImmagineFinestra("Pict_pann_chiuso"));
  auto* titolo = EtichettaArial8(Pict_pann_chiuso, "LabCopertina", 14, 12, 231, 20,
                                 QStringLiteral("copertina del fotolibro"));
  titolo->SetFontSize(10);
  titolo->SetFontBold(true);
  titolo->SetAlignment(ui::Alignment::Center);
  Pict_ok_pagine = Pannello(Pict_pann_chiuso, "Pict_ok_pagine", 32, 60, 92, 31);
  Pict_ok_pagine->SetToolTipText(QStringLiteral("conferma la scelta"));
  PictAnnulla = Pannello(Pict_pann_chiuso, "PictAnnulla", 136, 60, 92, 31);
  Command1 = new ui::CommandButton(this, QStringLiteral("Command1"));
  Command1->Move(0, 0, 20, 20);
  Command1->SetVisible(false);

  // ---- tool column ----------------------------------------------------------------------------
  PictOpzioniiFine = Pannello(this, "PictOpzioniiFine", W - 261, 170, 259, 10);
  PictOpzioniiFine->SetPicture(ImmagineFinestra("PictOpzioniiFine"));
  // Taller than the window needs: the window clips what goes beyond its edge, and
  // PictStrumentiFine is laid over the column as its visible foot. The column therefore needs no
  // new height when the window changes size.
  PictStrumenti = Pannello(this, "PictStrumenti", W - 259, 178, 259, 1500);
  PictStrumenti->SetPicture(ImmagineFinestra("PictStrumenti"));
  PictStrumentiFine = Pannello(this, "PictStrumentiFine", W - 259, H - 163, 259, 10);
  PictStrumentiFine->SetPicture(ImmagineFinestra("PictStrumentiFine"));

  Pic_contenitore_puls_foto = Gruppo(PictStrumenti, "Pic_contenitore_puls_foto", 0, 30, 259, 190);
  CreaPulsantiStrumentiFoto(*this);
  PictBassaQualita = Pannello(Pic_contenitore_puls_foto, "PictBassaQualita", 222, 72, 30, 30);
  PictBassaQualita->SetVisible(false);
  Pict_trasparenza = Pannello(Pic_contenitore_puls_foto, "Pict_trasparenza", 148, 72, 105, 30);
  HScroll1 = new ui::HScrollBar(Pict_trasparenza, QStringLiteral("HScroll1"));
  HScroll1->Move(3, 7, 68, 17);
  LabPerCento = EtichettaArial8(Pict_trasparenza, "LabPerCento", 73, 7, 30, 17);
  PictMisureFoto = Gruppo(Pic_contenitore_puls_foto, "PictMisureFoto", 0, 108, 259, 80);
  const char* misure[4][2] = {{"Text_X", "X"}, {"Text_Y", "Y"}, {"Text_L", "L"}, {"Text_A", "A"}};
  std::array<ui::TextBox*, 4> caselle{};
  // Two columns 125 apart and two rows 32 apart: X falls at (10, 6), Y at (135, 6), L at (10, 38)
  // and A at (135, 38). Each box starts 42 to the right of its label, so the right-hand ones end
  // at 237, inside the 259 of the group.
  for (int i = 0; i < 4; ++i) {
    const int x = 10 + (i % 2) * 125;
    const int y = 6 + (i / 2) * 32;
    auto* e = EtichettaArial8(PictMisureFoto, "LabMisura", x, y + 3, 40, 16,
                              QString::fromLatin1(misure[i][1]) + QStringLiteral(" mm"));
    e->setObjectName(QStringLiteral("LabMisura_") + QString::fromLatin1(misure[i][1]));
    caselle[static_cast<size_t>(i)] = Casella(PictMisureFoto, misure[i][0], x + 42, y, 60, 21);
  }
  Text_X = caselle[0];
  Text_Y = caselle[1];
  Text_L = caselle[2];
  Text_A = caselle[3];

  Pict_rotazione = Gruppo(PictStrumenti, "Pict_rotazione", 0, 230, 259, 28);
  EtichettaArial8(Pict_rotazione, "LabRotazione", 14, 6, 130, 16,
                  QStringLiteral("rotazione (gradi):"));
  TextGradi = Casella(Pict_rotazione, "TextGradi", 150, 3, 60, 21);
  Pict_rotazione->SetVisible(false);

  // This group covers rows 166 to 232 of the column and the photo group rows 30 to 220, so they
  // overlap, and this one, made later, lies on top. Form_Load leaves both hidden.
  Pict_trasparenza_sfondo = Gruppo(PictStrumenti, "Pict_trasparenza_sfondo", 0, 166, 259, 66);
  Label1 = EtichettaArial8(Pict_trasparenza_sfondo, "Label1", 70, 0, 150, 14);
  HScroll2 = new ui::HScrollBar(Pict_trasparenza_sfondo, QStringLiteral("HScroll2"));
  HScroll2->Move(14, 15, 180, 17);
  LabPerCento_sfondo =
      EtichettaArial8(Pict_trasparenza_sfondo, "LabPerCento_sfondo", 200, 15, 50, 17);
  PictGrigio = Pannello(Pict_trasparenza_sfondo, "PictGrigio", 30, 38, 19, 20);
  EtichettaArial8(Pict_trasparenza_sfondo, "Picture9", 52, 40, 60, 16, QStringLiteral("grigio"));
  PictSeppia = Pannello(Pict_trasparenza_sfondo, "PictSeppia", 140, 38, 19, 20);
  EtichettaArial8(Pict_trasparenza_sfondo, "Picture10", 162, 40, 60, 16, QStringLiteral("seppia"));
  Pict_trasparenza_sfondo->SetVisible(false);

  Pict_pann_testo = Gruppo(PictStrumenti, "Pict_pann_testo", 3, 321, 253, 28);
  Label9 = EtichettaArial8(Pict_pann_testo, "Label9", 11, 6, 130, 16,
                           QStringLiteral("inserisci un testo:"));
  // Picture7 is a sibling of the two text buttons, not their parent. Made before them, it lies
  // behind them; made after, it would cover them and take their clicks.
  Picture7 = Gruppo(Pict_pann_testo, "Picture7", 150, 0, 100, 28);
  Pict_Testo = Pannello(Pict_pann_testo, "Pict_Testo", 160, 2, 26, 24);
  Pict_TestoRuotato = Pannello(Pict_pann_testo, "Pict_TestoRuotato", 192, 2, 26, 24);

  PictCaricaFoto = Pannello(PictStrumenti, "PictCaricaFoto", 22, 370, 103, 28);
  PictCancellaEffetto = Pannello(PictStrumenti, "PictCancellaEffetto", 134, 370, 103, 28);
  Pict_p_storia = Pannello(PictStrumenti, "Pict_p_storia", 95, 340, 57, 29);

  // ---- history panel ------------------------------------------------------------------------
  Pict_Storia = Pannello(this, "Pict_Storia", W - 159 - 50, 70, 159, 493);
  Pict_Storia->SetPicture(ImmagineFinestra("Pict_Storia"));
  Picture11 = Gruppo(Pict_Storia, "Picture11", 0, 0, 134, 26);
  auto* titoloStoria =
      EtichettaArial8(Picture11, "LabStoria", 8, 5, 120, 16, QStringLiteral("storia delle azioni"));
  titoloStoria->SetFontBold(true);
  // The title lets mouse events through to Picture11 beneath it, so the heading strip reacts as
  // one piece.
  titoloStoria->setAttribute(Qt::WA_TransparentForMouseEvents);
  Pict_chiudiStoria = Pannello(Pict_Storia, "Pict_chiudiStoria", 134, 0, 25, 26);
  List2 = new ui::ListBox(Pict_Storia, QStringLiteral("List2"));
  List2->Move(5, 30, 149, 457);
  Pict_Storia->SetVisible(false);

  // ---- progress box --------------------------------------------------------------------------
  Picture5 = Pannello(this, "Picture5", (W - 409) / 2, (H - 206) / 2, 409, 206);
  Picture5->SetPicture(ImmagineFinestra("Picture5"));
  PictTitoloFinestra = Pannello(Picture5, "PictTitoloFinestra", 0, 0, 409, 41);
  PictTitoloFinestra->SetPicture(ImmagineCornice(QStringLiteral("PictTitoloFinestra")));
  LabCaricamentiInCorso = EtichettaArial8(Picture5, "LabCaricamentiInCorso", 20, 64, 369, 20);
  LabCaricamentiInCorso->SetAlignment(ui::Alignment::Center);
  LabCaricamentiInCorso->SetFontSize(10);
  LabCaricamentiInCorso->SetFontBold(true);
  const BarraProgresso barra = CreaBarraProgresso(Picture5);
  PictBarrettaEsterna = barra.PictBarrettaEsterna;
  PictBarrettaInterna = barra.PictBarrettaInterna;
  // The bar is centred in the box: (409 - 247) / 2 puts it at 81. The pointer is tested because
  // CreaBarraProgresso may hand back none.
  if (PictBarrettaEsterna) PictBarrettaEsterna->Move((409 - 247) / 2, 104);
  LabPagine = EtichettaArial8(Picture5, "LabPagine", 20, 136, 369, 18);
  LabPagine->SetAlignment(ui::Alignment::Center);
  Picture5->SetVisible(false);

  // The design texts, the page editor's for the controls both windows have.
  ControlliConTesto testi = ControlliComuni(*this);
  testi.Pict_ingrandisce = Pict_ingrandisce;
  testi.Pict_riduce = Pict_riduce;
  testi.Pict_ruota = Pict_ruota;
  testi.Pict_ruota_off = Pict_ruota_off;
  testi.Pict_BloccaFoto = Pict_BloccaFoto;
  testi.Pict_cancellaFoto = Pict_cancellaFoto;
  testi.Pict_p_storia = Pict_p_storia;
  testi.Pict_chiudiStoria = Pict_chiudiStoria;
  testi.TitoloSfondo = Label1;
  TestiDiProgetto(testi);
}

void FormCopertina::CreaMenu() {
  MnuOpzioni =
      std::make_unique<ui::PopupMenu>(QStringLiteral("MnuOpzioni"), QStringLiteral("OpzioneFoto"));
  // Names are plain ASCII, but a caption can hold an accented letter ("Porta Giù"), so captions
  // are read as UTF-8. Read as Latin-1 that letter would come out as two wrong characters.
  auto voce = [this](const char* nome, const char* testo) {
    return MnuOpzioni->Add(QString::fromLatin1(nome), QString::fromUtf8(testo));
  };
  Mn_opzione_VediFoto = voce("Mn_opzione_VediFoto", "Vedi le foto ingrandite");
  Mn_opzione_Ritaglio = voce("Mn_opzione_Ritaglio", "Ritaglio");
  Mn_opzione_Ruota = voce("Mn_opzione_Ruota", "Ruota");
  Mn_opzione_RuotaOFF = voce("Mn_opzione_RuotaOFF", "Annulla Ruota");
  Mn_opzione_Ombra = voce("Mn_opzione_Ombra", "Ombra");
  Mn_opzione_ombraOFF = voce("Mn_opzione_ombraOFF", "Togli Ombra");
  Mn_opzione_TogliMaschera = voce("Mn_opzione_TogliMaschera", "Togli maschera");
  Mn_opzione_TogliCornice = voce("Mn_opzione_TogliCornice", "Togli cornice");
  Mn_opzione_Modifica = voce("Mn_opzione_Modifica", "Modifica Foto");
  Mn_opzione_Occhi = voce("Mn_opzione_Occhi", "Occhi rossi");
  voce("Mn1", "-");
  Mn_opzione_PortaPrimo = voce("Mn_opzione_PortaPrimo", "In primo priano");
  Mn_opzione_PortaSu = voce("Mn_opzione_PortaSu", "Porta su");
  Mn_opzione_PortaGIU = voce("Mn_opzione_PortaGIU", "Porta Giù");
  Mn_opzione_PortaFondo = voce("Mn_opzione_PortaFondo", "In fondo");
  voce("Mn2", "-");
  Mn_opzione_Ripristina = voce("Mn_opzione_Ripristina", "Ripristina la foto originale");
  Mn_opzione_blocca = voce("Mn_opzione_blocca", "Blocca la foto");
  Mn_opzione_Sblocca = voce("Mn_opzione_Sblocca", "Sblocca la foto");
  Mn_opzione_Cancella = voce("Mn_opzione_cancella", "Cancella la foto");
  voce("ew3", "-");
  Mnu_storia = voce("Mnu_storia", "storia delle azioni");
  voce("dfr5", "-");
  // The text order entries: the cover binds neither them nor their keys.
  voce("Mn_PrimoPiano", "sposta il testo in primo piano   (ALT+PagSu)");
  voce("Mn_UltimoPiano", "sposta il testo in ultimo piano  (ALT+PagGiu)");
  // The menu entry and a double click on the canvas share one handler, so a change there reaches
  // both. The same holds for the delete entry and its button.
  Mn_opzione_VediFoto->Click = [this] { ImageEnX1_DoppioClicCopertina(); };
  Mn_opzione_Cancella->Click = [this] { Pict_cancellaFoto_Click(); };
}

// Sets the window's own handlers. The lambdas capture `this`, which is sound because the controls
// holding them are children of the window and go with it.
void FormCopertina::CollegaEventi() {
  Pict_ok_pagine->Click = [this] { Pict_ok_pagine_Click(); };
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictEsci->Click = [this] { PictEsci_Click(); };
  Pict_windows->Click = [this] { Pict_windows_Click(); };
  Command1->Click = [this] { Command1_Click(); };
  Pict_cancellaFoto->Click = [this] { Pict_cancellaFoto_Click(); };
  List2->Click = [this] { List2_Click(); };

  // Drag bars.
  for (ui::Label* barra : {Lab_spostaFinestra}) {
    barra->MouseDown = [this](int b, int s, double x, double y) {
      BarraTrascina_MouseDown(b, s, x, y);
    };
    // The bar is captured by value, since the loop variable is gone when the event arrives; the
    // handler needs it to set the pointer shape on the right control.
    barra->MouseMove = [this, barra](int b, int s, double x, double y) {
      BarraTrascina_MouseMove(barra, b, s, x, y);
    };
    barra->DblClick = [this] { Pict_windows_Click(); };
  }
  Pict_pulsanti_alto->MouseDown = [this](int b, int s, double x, double y) {
    BarraTrascina_MouseDown(b, s, x, y);
  };
  Pict_pulsanti_alto->MouseMove = [this](int b, int s, double x, double y) {
    BarraTrascina_MouseMove(Pict_pulsanti_alto, b, s, x, y);
  };
  Pict_pulsanti_alto->DblClick = [this] { Pict_windows_Click(); };
  PictAlaFarfalla->DblClick = [this] { Pict_windows_Click(); };

  // Hover.
  Pict_ok_pagine->MouseMove = [this](int, int, double, double) {
    Passaggio(Pict_ok_pagine, QStringLiteral("PictOK_giallo"));
  };
  PictAnnulla->MouseMove = [this](int, int, double, double) {
    Passaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  };
  PictEsci->MouseMove = [this](int, int, double, double) {
    Passaggio(PictEsci, QStringLiteral("PictEsci_Giallo"));
    PictEsci->SetMousePointer(ui::MousePointer::Default);
  };
  Pict_windows->MouseMove = [this](int, int, double, double) {
    SetMousePointer(ui::MousePointer::Default);
    Passaggio(Pict_windows, QStringLiteral("Pict_windows_giallo"));
  };
  Pict_pann_chiuso->MouseMove = [this](int, int, double, double) {
    Pict_pann_chiuso->SetMousePointer(ui::MousePointer::Default);
    pulsanti_mod_foto_Norm();
  };
  // The band and the tool column surround many of the buttons, so moving off a button onto them is
  // what puts it back to rest.
  for (ui::PictureBox* p : {PictNavigatoreBasso, PictStrumenti})
    p->MouseMove = [this](int, int, double, double) { pulsanti_mod_foto_Norm(); };
  for (int i : {2, 3})
    PictPannellino[static_cast<size_t>(i)]->MouseMove = [this, i](int, int, double, double) {
      PictPannellino_MouseMove(i);
    };

  // The canvas and the template.
  ImageEnX1->CanvasMouseDown = [this](int b, int s, int x, int y) {
    ImageEnX1_CanvasMouseDown(b, s, x, y);
  };
  ImageEnX1->CanvasMouseMove = [this](int s, int x, int y) { ImageEnX1_CanvasMouseMove(s, x, y); };
  ImageEnX1->CanvasMouseUp = [this](int b, int s, int x, int y) {
    ImageEnX1_CanvasMouseUp(b, s, x, y);
  };
  ImageEnX1->CanvasDblClick = [this] { ImageEnX1_DoppioClicCopertina(); };
  ImageEnX1->CanvasSelectionChanged = [this] { ImageEnX1_CanvasSelectionChanged(); };
  ImageEnX1->CanvasObjectsChanged = [this] { ImageEnX1_CanvasObjectsChanged(); };
  ImageEnX1->CanvasObjectCreated = [this](int n) { ImageEnX1_CanvasObjectCreated(n); };
  // The key code is passed by reference, so the handler can change it for whoever called; on key
  // up it is a plain value.
  ImageEnX1->CanvasKeyDown = [this](int& k, int s) { ImageEnX1_CanvasKeyDown(k, s); };
  ImageEnX1->CanvasKeyUp = [this](int k, int s) { ImageEnX1_CanvasKeyUp(k, s); };
  ImageEnXPagina->CanvasMouseDown = [this](int b, int s, int x, int y) {
    ImageEnXPagina_CanvasMouseDown(b, s, x, y);
  };
}

// Fills the two views through which the shared page and photo routines act on this window. The
// views hold plain pointers to controls and canvases the window owns, so they must not be used
// after it is gone. The photo view reaches the page view by pointer, hence what is changed in one
// is seen through the other.
void FormCopertina::CollegaFinestre() {
  FinestraPagina& p = finestraPagina_;
  p.ImageEnX1 = ImageEnX1;
  p.ImageEnX2 = ImageEnX2.get();
  p.ImageEnXPagina = ImageEnXPagina;
  // The cover has four strips for six slots: code that walks this list must allow for the two null
  // ones.
  p.ImageEnMultiX = {ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX5,
                     ImageEnMultiX6, nullptr,        nullptr};
  p.Finestra = this;
  p.PictNavigatoreBasso = PictNavigatoreBasso;
  p.Picture5 = Picture5;
  p.PictBarrettaInterna = PictBarrettaInterna;
  p.PictGrigio = PictGrigio;
  p.PictSeppia = PictSeppia;
  p.LabNomeFoto = LabNomeFoto;
  p.LabCaricamentiInCorso = LabCaricamentiInCorso;
  p.LabPagine = LabPagine;
  p.LabPerCento_sfondo = LabPerCento_sfondo;
  p.HScroll2 = HScroll2;
  p.List2 = List2;
  p.Pict_Testo = Pict_Testo;
  p.Pict_TestoRuotato = Pict_TestoRuotato;
  p.PictCancellaEffetto = PictCancellaEffetto;
  p.Pict_p_storia = Pict_p_storia;
  p.PictCaricaFoto = PictCaricaFoto;
  p.PosizionaNavigatore = [this] { PosizionaNavigatore(); };
  // The cover keeps a history of its own, apart from the page editor's; record 2 holds the
  // cover as it was opened, which is no placement of its photos.
  p.NomeStoria = QStringLiteral("StoriaCopertina");
  // These point straight into the cover's state, which lives outside the window: the history
  // routines read and write the cover's step number and shown entry there, and not a copy.
  p.NumeroPassoStoria = &statoCopertina().NumeroPassoCopertina;
  p.VoceStoriaMostrata = &statoCopertina().VoceStoriaMostrata;
  p.RecordAccantonato = 2;
  // Read at the moment of the call, so a change of window size after the wiring is seen; a number
  // stored here would stay at the zoom of construction.
  p.ZoomPagina = [] { return double(statoCopertina().ZoomCopertina); };
  // A cover photo is square only when its sides are equal, and a locked one stays in view.
  p.TolleranzaQuadrata = 0;
  p.MostraBloccataDopoRebuild = true;

  FinestraFoto& f = finestraFoto_;
  f.pagina = &finestraPagina_;
  f.ImageEnX3 = ImageEnX3.get();
  f.ImageEnMultiX1 = ImageEnMultiX1;
  f.Pic_contenitore_puls_foto = Pic_contenitore_puls_foto;
  f.Pict_BloccaFoto = Pict_BloccaFoto;
  f.Pict_ombra = Pict_ombra;
  f.TextGradi = TextGradi;
  f.MostraPulsante = [](ui::PictureBox* b, const QString& n, bool bis) {
    MostraPulsante(b, n, bis);
  };
  f.pulsanti_mod_foto_Norm = [this] { pulsanti_mod_foto_Norm(); };
  // These hooks are tested when they are called, not when they are wired: CollegaFinestre runs
  // before CollegaFoto, CollegaStrumenti and CollegaEffetti, so a hook may still be empty here and
  // be set later.
  f.SpostaLineeGuida = [this] {
    if (SpostaLineeGuida) SpostaLineeGuida();
  };
  f.MisureXY_legge = [this] {
    if (MisureXY_legge) MisureXY_legge();
  };
  f.MisureWH_legge = [this] {
    if (MisureWH_legge) MisureWH_legge();
  };
  f.MostraFotoScelta = [this] { MostraFotoScelta(); };
  f.RiempiElencoEffettiMaschere = [this] {
    if (RiempiElencoEffettiMaschere) RiempiElencoEffettiMaschere();
  };
}

// ---- load, activation, closing --------------------------------------------------------------

void FormCopertina::Form_Load() {
  // The hook keeps a pointer to this window, so Form_Unload must replace it with an empty one;
  // otherwise a message shown after closing would repaint through a window that may be gone.
  ImpostaRidisegnoDietroMessaggio([this] { RidisegnaDietroMessaggio(this); });
  StatoFondazione& f = fondazione();
  StatoAlbum& a = album();
  StatoCopertina& c = statoCopertina();

  // The format is set before the spine is worked out, the same order CostruisceESalvaLaCopertina
  // uses. The template, both layouts and the marker then start from the spine kept in
  // LarghezzaDorso.
  ImpostaFormatoCopertina();
  testi().TestoCorrenteCopertina = -1;
  c.LarghezzaDorso = LarghezzaDorsoAlbum();
  // The state outlives the window, so the flag is still set from the last opening. Cleared here,
  // it lets the next Form_Activate build the cover; left set, the window would open without it.
  c.GiaAttivata = Falso;
  c.UltimoPassoScelto = -1;
  // The cover is record 1: from here on, routines that work on the current page act on the cover.
  a.PaginaCorrente = 1;
  SetKeyPreview(true);
  f.FormAttivo = QStringLiteral("FormCopertina");
  // A Ctrl or Alt held while another window had the focus may be released there, and its key-up
  // would not arrive here; without this reset the key would count as still pressed.
  statoCanvas().TastoCtrl = Falso;
  statoCanvas().TastoAlt = Falso;

  // Placements, block 1.
  Picture11->Move(0, 0);
  Lab_spostaFinestra->Move(0, 0, ScaleWidth(), Lab_spostaFinestra->Height());
  PictPannellinoGrigio->SetVisible(false);
  Picture5->Move((ScaleWidth() - Picture5->Width()) / 2, (ScaleHeight() - Picture5->Height()) / 2);
  // Each row is a tab number and its top: tab 2 at 3, tab 3 at 50. PosizionaNavigatore, called
  // further down, sets the tabs again for the album's orientation.
  const int topTab[][2] = {{2, 3}, {3, 50}};
  for (const auto& t : topTab) PictPannellino[static_cast<size_t>(t[0])]->Move(4, t[1]);
  PictEffetti[2]->Move(4, 74);
  PictEffetti[1]->Move(4, 98);
  navigatori().FamigliaLayout.clear();
  statoCanvas().PassoFrecce = 1;
  statoPagine().NomeEditore = objectName();
  LabPagine->SetCaption(QString());
  PictTitoloFinestra->Move(0, 0);
  Pic_contenitore_puls_foto->SetBorderStyle(0);
  Pic_contenitore_puls_foto->Move(0, 30);
  Pict_pann_chiuso->SetTop(Pict_pulsanti_alto->Height());
  PictAlaFarfalla->SetTop(0);
  PictNavigatoreBassoFine->SetTop(0);
  Pict_pann_testo->SetVisible(true);

  // What the print and the new-album dialogs keep, the cover leaves alone: opening it changes
  // no page or print option.
  ImageEnX1->LayersCurrent(0);

  if (statoCanvas().StoriaAttiva == Falso) {
    Pict_p_storia->SetVisible(false);
    MostraPulsante(Pict_p_storia, QStringLiteral("Pict_storia_norm"));
  }
  Pict_pann_chiuso->SetBorderStyle(0);
  PictNavigatoreBasso->SetLeft(0);
  statoPagine().PannelloAttivo = QStringLiteral("foto");
  ImageEnX1->CanvasFlagA(false);
  Oggettivisibili_SI_NO(true);
  nuovoAlbum().ChiediTipoStampante = Falso;
  c.DimensioneTestoIniziale = 20;
  // With 15 twips to a pixel (96 dots an inch) this is 1016 by 738 pixels. It must precede
  // PosizionaNavigatore, which lays out the band from the window's current width and height.
  resize(ui::TwipsToPixels(15240), ui::TwipsToPixels(11070));
  SetMousePointer(ui::MousePointer::Default);

  // Canvas options.
  imaging::ImageCanvas& tela = *ImageEnX1;
  tela.SetSelectionColors(QStringLiteral("255,50,255"), QStringLiteral("255,255,255"));
  tela.ObjectStyleTriple(5, 2, 2);
  tela.SetInteractionOption(QStringLiteral("MEMOFORMATTEDSTRING"), QStringLiteral("1"));
  tela.SetDefaultObjectProperty(QStringLiteral("PENSTYLE"), QStringLiteral("5"));
  tela.SetDefaultObjectProperty(QStringLiteral("BRUSHSTYLE"), QStringLiteral("1"));
  tela.SetDefaultObjectProperty(QStringLiteral("TEXTAUTOSIZE"), QStringLiteral("1"));
  tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
  tela.SetDefaultObjectProperty(QStringLiteral("FONTLOCKED"), QStringLiteral("0"));
  tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("0"));
  tela.CanvasFlagC(true);
  tela.CanvasFlagB(true);
  tela.SetGripStyle(QStringLiteral("243,69,9"), QStringLiteral("243,69,9"), 0, 4, 1);

  PosizionaNavigatore();
  tela.SystemDPI(300);
  tela.SetDPI(300, 300);
  tela.RotationOptionA(2);
  tela.RotationOptionB(false);

  // The page editor's three categories are put aside here and given back in Form_Unload. This has
  // to happen before the menus are loaded and before record 1's own category overwrites
  // CategoriaSfondi below, or the page editor would come back with the cover's category.
  c.CategoriaSfondiEditore = a.CategoriaSfondi;
  c.CategoriaCorniciEditore = navigatori().CategoriaCornici;
  c.CategoriaMaschereEditore = navigatori().CategoriaMaschere;
  // An empty hook is skipped, since calling an empty std::function throws.
  if (CaricaMenuCorniciSfondi) CaricaMenuCorniciSfondi();
  if (RiempiElencoEffettiMaschere) RiempiElencoEffettiMaschere();
  tela.CanvasFlagE(true);
  Pict_trasparenza->SetBorderStyle(0);
  Pict_trasparenza->SetBackColor(QColor(255, 255, 255));
  ImageEnX1->SetVisible(true);
  ImageEnXPagina->SetVisible(true);

  // The template of the whole printed cover, as wide as this album's spine makes it.
  imaging::ImageCanvas& modello = *ImageEnXPagina;
  modello.LoadFromFile(
      PercorsoProgrammaLettura(f.PercorsoFondini + QStringLiteral("Copertina doppia.jpg")));
  // The width is summed first and rounded once: a frame of 1000 with a spine of 23.5 makes 1023.5,
  // hence 1024. Rounding the two parts apart could differ from that by a pixel.
  modello.Resample(Pari(f.CopertinaTelaioLarghezza + c.LarghezzaDorso),
                   Pari(f.CopertinaTelaioAltezza));
  modello.LayersFixSizes();

  Pic_contenitore_puls_foto->SetVisible(false);
  // Set for a cover that has a background in its record; the empty-descriptor branch below clears
  // it again, so the two must stay in this order.
  c.CaricaDaFile = Vero;
  Shape3->setVisible(true);
  for (StrisciaMiniature* s : {ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX5, ImageEnMultiX6})
    s->SetTop(-1000);
  // Leaves the window in its normal state, and the first activation depends on that:
  // Pict_windows_Click is a toggle, and from the normal state it goes to the maximized layout.
  dimensioniOriginali();
  for (StrisciaMiniature* s : {ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX5, ImageEnMultiX6})
    s->SetVisible(false);
  Pict_trasparenza_sfondo->Move(0, 166);
  Pict_trasparenza_sfondo->SetVisible(false);

  // Record 1's defaults.
  if (DatiPagina* r = RecordPagina(1)) {
    if (r->NumeroModello < 1) r->NumeroModello = 2;
    a.ModelloCorrente = r->NumeroModello;
    const QStringList campi = r->Sfondo.split(u'|');
    const bool vuoto = r->Sfondo.isEmpty();
    // An empty descriptor means the cover has no background yet: model and descriptor both get
    // their defaults, even if the record already had a model number, so that the two agree.
    if (vuoto) {
      c.CaricaDaFile = Falso;
      r->NumeroModello = 2;
      r->Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
      a.ModelloCorrente = 2;
    } else {
      a.CategoriaSfondi = campi.value(0).trimmed();
      if (campi.size() > 2)
        statoPagine().SfondoGrigio =
            campi[2].trimmed().compare(u"true", Qt::CaseInsensitive) == 0 ? Vero : Falso;
    }
  }
  Pict_Testo->SetVisible(fondazione().FlagProve[0] != Falso);
  if (statoCanvas().StoriaAttiva == Falso) {
    Pict_p_storia->SetVisible(false);
    MostraPulsante(Pict_p_storia, QStringLiteral("Pict_storia_norm"));
  }
  // Drawn after the descriptor has been read, because the button shows the grey flag set from it.
  MostraPulsante(PictGrigio,
                 statoPagine().SfondoGrigio != Falso ? QStringLiteral("Pict_applica_press")
                                                     : QStringLiteral("Pict_applica_norm"),
                 true);

  // What the dialogs of other subsystems find of this window while it is open.
  testi().TelaCopertina = ImageEnX1;
  testi().AggiornaTestoCopertina = [this] { aggiornaTesto(); };
  nuovoAlbum().StrisciaFotoCopertina = [this]() -> imaging::ThumbStripModel* {
    return ImageEnMultiX1;
  };
  diagnostica::sorgentiDiagnostica().CanvasCopertina = [this]() -> imaging::ImageCanvas* {
    return ImageEnX1;
  };
  pulsanti_mod_foto_Norm();
  // AggiornaModelloCopertina changes the record and layer 0 only in the scopes "foto" and
  // "pagina", so with another scope a background chosen in the strip would not reach the cover.
  a.AmbitoFoto = QStringLiteral("foto");
}

// Activation comes back each time the window regains the focus, for instance after a message. The
// lines before the flag test run every time; the building of the cover runs once per opening.
void FormCopertina::Form_Activate() {
  StatoCopertina& c = statoCopertina();
  fondazione().EditorAttivo = QStringLiteral("Copertina");
  Pict_Storia->raise();
  if (c.GiaAttivata != Falso) return;
  // Set before the work and not after it: riempiListaFoto and Pict_windows_Click let pending
  // events run, and an activation arriving among them would otherwise start the whole sequence a
  // second time.
  c.GiaAttivata = Vero;
  riempiListaFoto();
  // Switches from the normal state left by Form_Load to the maximized one. It comes before the
  // cover is built, so that the canvas already has its final size and zoom.
  Pict_windows_Click();
  if (AggiornaModello) AggiornaModello();
  CostruisceLaPagina();
  CreaCartellaSoria(finestraPagina_);
  List2->Clear();
  c.UltimoPassoScelto = -1;
  // The opening step is recorded after the cover is built and the list emptied, so the history
  // starts from the cover as it was opened.
  SalvaPassiStoria(QStringLiteral("apri"));
  if (RiempiElencoSfondi) RiempiElencoSfondi();
  // The photo strip is the one in view: the other strips wait out of it, as a tab leaves them
  // (the backgrounds' strip, just filled at the same place and wider, would show its end).
  StrisceFuoriVista({ImageEnMultiX3, ImageEnMultiX5, ImageEnMultiX6, nullptr}, AlbumVerticale());
  Pict_Storia->raise();
}

// Undoes what Form_Load registered outside the window and gives the page editor its categories
// back. It runs for OK and for Annulla alike, since both close through Unload.
void FormCopertina::Form_Unload(int& /*Cancel*/) {
  ImpostaRidisegnoDietroMessaggio({});
  album().CategoriaSfondi = statoCopertina().CategoriaSfondiEditore;
  navigatori().CategoriaCornici = statoCopertina().CategoriaCorniciEditore;
  navigatori().CategoriaMaschere = statoCopertina().CategoriaMaschereEditore;
  // Releases the helper image now instead of with the window object, which may live on after
  // unloading.
  ImmagineAppoggio.reset();
  StatoTesti& t = testi();
  if (t.TelaCopertina == ImageEnX1) t.TelaCopertina = nullptr;
  t.AggiornaTestoCopertina = nullptr;
  nuovoAlbum().StrisciaFotoCopertina = nullptr;
  diagnostica::sorgentiDiagnostica().CanvasCopertina = nullptr;
}

void FormCopertina::Pict_ok_pagine_Click() {
  StatoFondazione& f = fondazione();
  // The files are written before anything is closed, so a failure can still be reported over an
  // open cover with its changes in place.
  if (!SalvaLivelliPagina_lyr()) {
    // Nothing is closed on a failed save: the cover stays in the window, to be saved again or
    // cancelled, and the page editor puts the cover back as it was unless a later OK saves.
    f.DialogoAnnullato = Vero;
    MostraDueRighe(QStringLiteral("Impossibile salvare la copertina"),
                   QStringLiteral("i file della copertina non si possono scrivere nella cartella "
                                  "di lavoro: ") +
                       MotivoNelLavoro(ImageEnX1->LastError()),
                   false, this);
    return;
  }
  // Set before Unload, because the code that opened the window looks at the flag once the modal
  // call has returned.
  f.DialogoAnnullato = Falso;
  Unload();
}

void FormCopertina::PictAnnulla_Click() {
  // An answer of no returns at once: the window stays open and DialogoAnnullato keeps its value.
  if (!MostraDueRighe(QStringLiteral("ATTENZIONE:"),
                      QStringLiteral("Vuoi annullare le modifiche alla copertina?"), true, this))
    return;
  fondazione().DialogoAnnullato = Vero;
  Unload();
}

void FormCopertina::PictEsci_Click() { PictAnnulla_Click(); }

void FormCopertina::Command1_Click() { diagnostica::ApriDiagnosticaCopertina(); }

// ---- geometry and window size ------------------------------------------------------------------

void FormCopertina::dimensioniOriginali() {
  StatoCopertina& c = statoCopertina();
  SetWindowState(ui::WindowState::Normal);
  const MisureCopertinaFinestra m = MisureCopertinaCorrenti(c.LarghezzaDorso);
  // Template and canvas are both widened by the spine, so the canvas keeps its place inside the
  // template's frame whatever the album's thickness. The canvas sits 20 to the right and 12 below
  // the template's corner: a template at (100, 100) puts it at (120, 112).
  ImageEnXPagina->Move(Px(m.sinistra), Px(m.alto), Px(m.telaioLarghezza + m.dorso),
                       Px(m.telaioAltezza));
  ImageEnX1->Move(ImageEnXPagina->Left() + 20, ImageEnXPagina->Top() + 12,
                  Px(m.larghezza + m.dorso), Px(m.altezza));
  // The state keeps the zoom as a factor, the canvases take a percentage: 1 here is 100 there.
  // Both must change together, as the marker and the page view read the factor.
  c.ZoomCopertina = 1;
  ImageEnX1->Zoom(100);
  ImageEnXPagina->Zoom(100);
}

void FormCopertina::dimensioniExtend() {
  StatoCopertina& c = statoCopertina();
  // The width is read once before and once after maximizing, because the layout is worked out from
  // both; swapping these lines would make the two equal.
  const double W1 = ScaleWidth();
  SetWindowState(ui::WindowState::Maximized);
  const double W2 = ScaleWidth();
  const MisureCopertinaFinestra m = MisureCopertinaCorrenti(c.LarghezzaDorso);
  const DisposizioneCopertina d =
      DisponiCopertina(m, true, W1, W2, ScaleHeight(), album().FormatoAlbum, 0);
  const float z = d.zoom;
  // The sizes and the zoom are what counts here. Pict_windows_Click, which calls this, moves
  // template and canvas again to their centred places without changing their size.
  ImageEnXPagina->Move(Px(m.sinistra * z), Px(m.alto * z), Px(d.modello.width()),
                       Px(d.modello.height()));
  ImageEnX1->Move(ImageEnXPagina->Left() + 140, ImageEnXPagina->Top() + 10, Px(d.tela.width()),
                  Px(d.tela.height()));
  // A factor of 1.5 is kept as 1.5 and passed to the canvases as 150 per cent.
  c.ZoomCopertina = z;
  ImageEnX1->Zoom(100.0 * z);
  ImageEnXPagina->Zoom(100.0 * z);
}

// Toggles between the normal and the maximized layout, then places the panels from the window's
// new width and height. The size must change first, since W and H are read after it. Form_Activate
// also calls it, to bring the window to its opening layout.
void FormCopertina::Pict_windows_Click() {
  const StatoCopertina& c = statoCopertina();
  const bool vert = AlbumVerticale();
  // Kept hidden while it is moved and its strips resized, and shown again near the end, so the
  // steps in between are not seen.
  PictNavigatoreBasso->SetVisible(false);
  if (State() == ui::WindowState::Maximized) {
    LabNomeFoto->SetFontSize(8);
    dimensioniOriginali();
  } else {
    LabNomeFoto->SetFontSize(10);
    dimensioniExtend();
  }
  SetMousePointer(ui::MousePointer::Default);
  LabNomeFoto->SetTop(-50);
  LabNomeFoto->SetVisible(false);
  const int W = ScaleWidth();
  const int H = ScaleHeight();
  // Going back to a smaller window can leave the history panel beyond the right edge. In a window
  // 1016 wide the panel, 159 wide, is brought to 1016 - 159 - 50 = 807.
  if (Pict_Storia->Left() > W) Pict_Storia->SetLeft(W - Pict_Storia->Width() - 50);

  // Template and canvas centred, at the sizes the layout gave them.
  const MisureCopertinaFinestra m = MisureCopertinaCorrenti(c.LarghezzaDorso);
  // Worked out again now that the window has its new size, this time with the width of the tool
  // column, and used for the positions alone.
  const DisposizioneCopertina d =
      DisponiCopertina(m, State() == ui::WindowState::Maximized, LarghezzaProgetto, W, H,
                       album().FormatoAlbum, PictStrumenti->Width());
  ImageEnXPagina->Move(Px(d.modello.left()), Px(d.modello.top()));
  ImageEnX1->Move(Px(d.tela.left()), Px(d.tela.top()));
  Pic_contenitore_puls_foto->Refresh();

  // The right-hand panels hang from the window's right edge, each placed from the one before it:
  // the tool column starts 2 pixels up under its top border, 170 + 10 - 2 = 178, so no gap shows
  // between them.
  Pict_pulsanti_alto->Move(W - Pict_pulsanti_alto->Width(), 0);
  Pict_pann_chiuso->SetLeft(W - Pict_pann_chiuso->Width());
  PictOpzioniiFine->Move(Pict_pann_chiuso->Left(), 170);
  PictStrumenti->Move(W - PictStrumenti->Width(),
                      PictOpzioniiFine->Top() + PictOpzioniiFine->Height() - 2);
  PictStrumentiFine->SetLeft(PictStrumenti->Left());
  PictAlaFarfalla->SetLeft(Pict_pann_chiuso->Left() - PictAlaFarfalla->Width());

  const int margine = statoCopertina().MargineNavigatori;
  if (vert) {
    PictStrumentiFine->SetTop(H - 8);
    PictNavigatoreBasso->Move(0, 85);
    // The end piece is a child of the band, so its top is counted from the band's. With H 738, a
    // height of 10 and the band at 85 it goes to 643, which is 728 in the window: its foot meets
    // the window's edge.
    PictNavigatoreBassoFine->Move(
        0, H - PictNavigatoreBassoFine->Height() - PictNavigatoreBasso->Top());
    const int t = PictNavigatoreBassoFine->Top();
    ImageEnMultiX1->SetHeight(t - 38);
    for (StrisciaMiniature* s : {ImageEnMultiX3, ImageEnMultiX5, ImageEnMultiX6})
      s->SetHeight(t - 3);
  } else {
    PictStrumentiFine->SetTop(H - PictNavigatoreBasso->Height() - 10);
    PictNavigatoreBasso->Move(0, H - PictNavigatoreBasso->Height());
    PictNavigatoreBassoFine->SetLeft(W - PictNavigatoreBassoFine->Width());
    // MargineNavigatori is set in PosizionaNavigatore, which Form_Load has already run. With W
    // 1016 and a margin of 95 the photo strip is 891 wide and the other three 921.
    ImageEnMultiX1->SetWidth(W - margine - 30);
    for (StrisciaMiniature* s : {ImageEnMultiX3, ImageEnMultiX5, ImageEnMultiX6})
      s->SetWidth(W - margine);
  }
  PictStrumentiFine->raise();
  // The navigator lies over the tool column's foot, as in the page editor: the strips reach the
  // window's right edge with their last thumbnails and scroll arrow in view.
  PictNavigatoreBasso->raise();
  // The lower tools are hung from the column's foot. T is a window coordinate but their tops count
  // from the column, which starts at 178. In a horizontal album with H 738, T is 575: the load
  // button goes to 365 in the column, 543 in the window, and its 28 pixels end at 571, just above
  // the foot.
  const int T = PictStrumentiFine->Top();
  PictCaricaFoto->SetTop(T - 210);
  PictCancellaEffetto->SetTop(T - 210);
  Pict_pann_testo->SetTop(T - 295);
  Pict_rotazione->SetTop(T - 330);
  Pict_p_storia->SetLeft(95);
  ui::DoEvents();
  Picture5->Move((W - Picture5->Width()) / 2, (H - Picture5->Height()) / 2);
  Pict_pulsanti_alto->Refresh();
  PictNavigatoreBasso->SetVisible(true);
  // Placed after the layout has settled, because the marker is computed from the zoom that the
  // layout function stored.
  PosizionaMarcatore();
  ImageEnX1->SetVisible(true);
  // Under the template, but never over the navigator band below it: its light text would be
  // lost on the band's light ground. On a low screen it rises onto the template's dark edge.
  const int sottoModello = ImageEnXPagina->Top() + ImageEnXPagina->Height() + 5;
  const int fondo = vert ? H : PictNavigatoreBasso->Top();
  // The lower of the two tops is cut off at the band: with the band at 585 and a caption 18 high,
  // the caption's top does not go beyond 567.
  LabNomeFoto->Move(ImageEnXPagina->Left(), std::min(sottoModello, fondo - LabNomeFoto->Height()),
                    ImageEnXPagina->Width(), LabNomeFoto->Height());
  LabNomeFoto->SetVisible(true);
  LabNomeFoto->raise();
  Lab_spostaFinestra->SetWidth(W);
  ui::DoEvents();
  Pict_Storia->raise();
  SetMousePointer(ui::MousePointer::Default);
  Picture11->Refresh();
  Pict_chiudiStoria->Refresh();
}

void FormCopertina::PosizionaMarcatore() {
  const StatoCopertina& c = statoCopertina();
  // The marker follows the zoom, so it has to be placed again after each change of layout. Its
  // width is kept at 1 or more, since a spine that rounds to 0 pixels would give a widget with
  // nothing to draw.
  const Marcatore m =
      MarcatoreDorso(fondazione().CopertinaLarghezza, c.LarghezzaDorso, c.ZoomCopertina);
  // Top -100 and height 15000 twips: the whole height of the canvas and beyond.
  Shape3->setGeometry(Px(m.sinistra), ui::TwipsToPixels(-100), std::max(1, Px(m.larghezza)),
                      ui::TwipsToPixels(15000));
  Shape3->raise();
}

// ---- panels
// --------------------------------------------------------------------------------------

void FormCopertina::PosizionaNavigatore() {
  // Lays out the navigator for the album's orientation, down the left side for a vertical album
  // and along the foot for a horizontal one, and stores the strips' rectangle in the cover's
  // state, where riempiListaFoto finds it. It reads the window's size, so the window must have
  // been sized first.
  StatoCopertina& c = statoCopertina();
  const bool vert = AlbumVerticale();
  const int W = ScaleWidth();
  const int H = ScaleHeight();
  c.MargineNavigatori = 95;
  if (vert) {
    PictStrumentiFine->SetTop(H - 8);
    PictPannellinoGrigio->Move(0, 0);
    MostraPulsante(PictNavigatoreBasso, QStringLiteral("Pict_Navigatore_Vert"), true);
    MostraPulsante(PictNavigatoreBassoFine, QStringLiteral("Pict_Navigatore_Vert_fine"), true);
    PictNavigatoreBasso->Move(0, 100, 209, H - 100);
    PictNavigatoreBassoFine->Move(
        0, H - PictNavigatoreBassoFine->Height() - PictNavigatoreBasso->Top(), 209, 10);
  } else {
    PictPannellinoGrigio->Move(5, 4);
    MostraPulsante(PictNavigatoreBasso, QStringLiteral("Pict_Navigatore_Orizz"), true);
    MostraPulsante(PictNavigatoreBassoFine, QStringLiteral("Pict_Navigatore_Orizz_fine"), true);
    // At 3000 wide the band is clipped by the window, so a wider window needs only a new top,
    // which Pict_windows_Click gives it.
    PictNavigatoreBasso->Move(0, H - 153, 3000, 153);
    // Over the band at the height just given to it.
    PictStrumentiFine->SetTop(H - PictNavigatoreBasso->Height() - 10);
    PictNavigatoreBassoFine->Move(
        W - PictNavigatoreBassoFine->Width() - PictNavigatoreBasso->Left(), 0, 10, 153);
  }
  for (int i : {2, 3})
    MostraPulsante(PictPannellino[static_cast<size_t>(i)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", i));
  for (int i : {1, 2})
    MostraPulsante(PictEffetti[static_cast<size_t>(i)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", i));
  // Each tab takes its picture's size: the vertical layout's tabs stand upright.
  for (ui::PictureBox* t : {PictPannellino[2], PictPannellino[3], PictEffetti[1], PictEffetti[2]})
    if (!t->Picture().isNull()) t->resize(t->Picture().size());
  // After the two numbered tabs the effects follow in reverse: PictEffetti 2 comes before
  // PictEffetti 1 in both orientations. These places override the ones set in Form_Load.
  if (vert) {
    PictPannellino[2]->Move(5, 2);
    PictPannellino[3]->Move(5, 164);
    PictEffetti[2]->Move(5, 245);
    PictEffetti[1]->Move(5, 326);
  } else {
    PictPannellino[2]->Move(4, 3);
    PictPannellino[3]->Move(4, 50);
    PictEffetti[2]->Move(4, 74);
    PictEffetti[1]->Move(4, 98);
  }
  MostraPulsante(
      PictPannellinoGrigio,
      vert ? QStringLiteral("PictMascherina_Vert") : QStringLiteral("PictMascherina_Orizz"), true);
  if (vert) {
    c.LeftNavigatori = 40;
    c.TopNavigatori = 5;
    c.LarghezzaNavigatori = 160;
    c.AltezzaNavigatori = static_cast<std::int16_t>(PictNavigatoreBassoFine->Top());
  } else {
    c.LeftNavigatori = 89;
    c.TopNavigatori = 6;
    // A strip starting at 89 with width W - 95 ends 6 pixels before the window's right edge.
    c.LarghezzaNavigatori = static_cast<std::int16_t>(W - c.MargineNavigatori);
    c.AltezzaNavigatori = 138;
  }
  for (StrisciaMiniature* s : {ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX5, ImageEnMultiX6}) {
    // The four strips lie exactly over each other. Showing one therefore means raising it or
    // keeping the others out of view, as StrisceFuoriVista does.
    s->Move(c.LeftNavigatori, c.TopNavigatori, c.LarghezzaNavigatori, c.AltezzaNavigatori);
    // The strips look as the page editor's do (thumbnails lying on their side there too).
    const bool foto = s == ImageEnMultiX1;
    s->StripFlagC(!vert);
    s->StripFlagB(vert);
    s->StripSettingE(vert ? 1 : 0);
    if (!vert) s->StripSettingB(0);
    s->ThumbWidth(vert ? 130 : 156);
    s->ThumbHeight(105);
    s->ThumbGapX(vert && !foto ? 4 : 8);
    s->ThumbGapY(vert && !foto ? 14 : 8);
    s->StripFlagA(false);
    s->StripFlagF(true);
    s->StripSettingG(12);
    s->StripSettingA(1);
    s->StripSettingC(foto ? 1 : 0);
    s->StripFlagG(true);
    s->StripColor(QStringLiteral("128,128,128"));
    s->StripSettingD(3);
    s->SetStripColor(foto ? QStringLiteral("255,255,255") : QStringLiteral("108,108,108"));
    s->StripSettingH(1);
    s->StripFlagD(true);
    s->StripSettingF(foto ? 3 : 5);
    s->SelectedThumb(0);
  }
}

// Copies the page editor's photos into the cover's strip, then puts the photo strip and its tab in
// front. The source is the pointer MostraCopertina sets for as long as the window is open; when it
// is null the strip is simply left empty.
void FormCopertina::riempiListaFoto() {
  imaging::ThumbStripModel& copertina = *ImageEnMultiX1;
  copertina.ThumbClear();
  if (const imaging::ThumbStripModel* editore = statoCopertina().StrisciaFotoEditore) {
    for (int i = 0; i < editore->ThumbTotal(); ++i) {
      const int p = copertina.ThumbCount();
      const QString file = editore->ThumbFileName(i);
      const QString didascalia = editore->ThumbGetText(p, 2);
      // The picture the page editor's strip already decoded: nothing is read from the disk.
      copertina.ThumbInsertFile(p, file, editore->ThumbPicture(i));
      copertina.ThumbSetText(p, 2, didascalia);
    }
  }
  copertina.SelectedThumb(0);
  // The photo strip is the one shown when the window opens, at the strips' place, its tab
  // pressed and the backgrounds' tab at rest, whichever was chosen at the last opening.
  StatoCopertina& c = statoCopertina();
  ImageEnMultiX1->Move(c.LeftNavigatori, c.TopNavigatori);
  // Clearing the whole array first leaves tab 2 as the one marked pressed.
  // PictPannellino_MouseMove reads this array, so it must agree with the pictures drawn just
  // below.
  c.PannellinoPremuto = {};
  c.PannellinoPremuto[2] = Vero;
  PannellinoAttivo = 2;
  const bool vert = AlbumVerticale();
  MostraPulsante(PictPannellino[3],
                 Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", 3));
  MostraPulsante(PictPannellino[2],
                 Indice(vert ? "PictPannellino_Vert_Press" : "PictPannellino_Press", 2));
  ImageEnMultiX1->SetVisible(true);
  ImageEnMultiX1->raise();
  LabNomeFoto->raise();
  ui::DoEvents();
}

// Acts on the panel, and Qt disables the children with their parent: OK and Annulla are switched
// together without being named.
void FormCopertina::AttivaPulsanti_basso() { Pict_pann_chiuso->SetEnabled(true); }
void FormCopertina::disattivaPulsanti_basso() { Pict_pann_chiuso->SetEnabled(false); }

// Of the strips only the photo one follows the flag; the visibility of the other three is left as
// it is.
void FormCopertina::Oggettivisibili_SI_NO(bool v) {
  ImageEnX1->SetVisible(v);
  ImageEnMultiX1->SetVisible(v);
  for (int i : {2, 3}) PictPannellino[static_cast<size_t>(i)]->SetVisible(v);
  for (int i : {1, 2}) PictEffetti[static_cast<size_t>(i)]->SetVisible(v);
}

void FormCopertina::Passaggio(ui::PictureBox* pulsante, const QString& giallo, bool bis) {
  // The rest state comes first and the lit picture after it; the other way round the button would
  // be put out as soon as it was lit.
  pulsanti_mod_foto_Norm();
  MostraPulsante(pulsante, giallo, bis);
}

void FormCopertina::PictPannellino_MouseMove(int i) {
  // Indexed by the tab's number, so the order of the texts matters and `i` must lie between 0 and
  // 3. CollegaEventi wires tabs 2 and 3, which show the third and the fourth.
  static const char* suggerimenti[] = {
      "navigatore Layout pagina", "navigatore pagine del fotolibro", "navigatore foto importate",
      "navigatore dei modelli del tema scelto"};
  ui::PictureBox* tab = PictPannellino[static_cast<size_t>(i)];
  if (!tab) return;
  tab->SetToolTipText(QString::fromLatin1(suggerimenti[i]));
  pulsanti_mod_foto_Norm();
  // A pressed tab keeps its pressed picture under the pointer; only a tab at rest is lit. The
  // picture chosen depends on the orientation, as the upright tabs have images of their own.
  if (statoCopertina().PannellinoPremuto[static_cast<size_t>(i)] == Falso)
    MostraPulsante(
        tab, Indice(AlbumVerticale() ? "PictPannellino_vert_Giallo" : "PictPannellino_Giallo", i));
}

void FormCopertina::BarraTrascina_MouseDown(int /*Button*/, int /*Shift*/, double X, double Y) {
  AfferraFinestra(X, Y);
}

void FormCopertina::BarraTrascina_MouseMove(QWidget* barra, int Button, int /*Shift*/, double X,
                                            double Y) {
  // The moving pointer is offered only in the normal state, as a maximized window has nowhere to
  // be dragged.
  const ui::MousePointer p =
      State() == ui::WindowState::Maximized ? ui::MousePointer::Default : ui::MousePointer::SizeAll;
  // The handler gets a plain widget because both a label and a picture box serve as drag bars; the
  // cast that does not fit gives null and is skipped.
  if (auto* l = dynamic_cast<ui::Label*>(barra)) l->SetMousePointer(p);
  if (auto* pb = dynamic_cast<ui::PictureBox*>(barra)) pb->SetMousePointer(p);
  // The window follows only while the left button alone is down. The movement is measured from the
  // point AfferraFinestra was given on mouse down, so a bar needs both handlers wired.
  if (Button == ui::LeftButton) TrascinaFinestra(X, Y, *this);
}

void FormCopertina::Form_MouseDown(int /*Button*/, int /*Shift*/, double X, double Y) {
  AfferraFinestra(X, Y);
}

void FormCopertina::Form_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
}

void MostraCopertina(const imaging::ThumbStripModel* strisciaFotoEditore) {
  statoCopertina().StrisciaFotoEditore = strisciaFotoEditore;
  // Cancelled is the starting assumption: only a successful OK turns it to Falso, so a window
  // closed in some other way counts as cancelled.
  fondazione().DialogoAnnullato = Vero;
  // The call returns when the window has closed. The strip is borrowed for that time alone and
  // must stay alive until then; the pointer is cleared afterwards so that it cannot be used once
  // the page editor's strip is gone.
  forms().FormCopertina().ShowModal();
  statoCopertina().StrisciaFotoEditore = nullptr;
}

}  // namespace q4
