#pragma once
// FormCopertina: the cover editor, shown modally by the page editor's cover command.
//
// One canvas ImageEnX1 holds the back cover, the spine and the front cover of record 1, over
// the template ImageEnXPagina of the whole printed cover; the red marker Shape3 shows the
// spine. Around it: the top bar (drag strip, size and exit buttons), the OK panel, the tool
// column with the photo tools, the background options, the texts and the history button, the
// navigator panel with the photo, background, mask and frame strips and their tabs, the history
// panel and the progress box.
//
// The window fills one FinestraPagina and one FinestraFoto with its own controls, so the page
// routines of editing/ and album/ work on the cover as they do on a page. The commands of the
// cover photos, texts and history and of the cover effects and tools are wired onto these
// controls by their own code; until then their handlers do nothing.
#include <QSize>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "album/FinestraPagina.h"
#include "editing/photos/FinestraFoto.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/popupmenu.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

class FormCopertina : public ui::Form {
 public:
  using TelaImmagine = ui::ControlBase<imaging::ImageCanvasWidget>;
  using StrisciaMiniature = ui::ControlBase<imaging::ThumbStrip>;

  FormCopertina();
  ~FormCopertina() override;

  // The outer size the load gives the window: 15240 x 11070 twips.
  static constexpr int LarghezzaProgetto = 1016;
  static constexpr int AltezzaProgetto = 738;

  // ---- top bar and chrome -------------------------------------------------------------------
  ui::Label* Lab_spostaFinestra;
  ui::PictureBox* Pict_pulsanti_alto;
  ui::PictureBox* Pict_windows;  // hidden: the size command
  ui::PictureBox* PictEsci;      // hidden: runs Annulla
  ui::PictureBox* PictAlaFarfalla;
  ui::CommandButton* Command1;  // hidden: the layer diagnostic (Ctrl+F12)

  // ---- OK panel -------------------------------------------------------------------------------
  ui::PictureBox* Pict_pann_chiuso;
  ui::PictureBox* Pict_ok_pagine;
  ui::PictureBox* PictAnnulla;

  // ---- tool column ----------------------------------------------------------------------------
  ui::PictureBox* PictOpzioniiFine;
  ui::PictureBox* PictStrumenti;
  ui::PictureBox* PictStrumentiFine;
  ui::PictureBox* Pic_contenitore_puls_foto;
  ui::PictureBox* Pict_allineaSU;
  ui::PictureBox* Pict_allineaGiu;
  ui::PictureBox* Pict_allineaSX;
  ui::PictureBox* Pict_allineaDX;
  ui::PictureBox* Pict_PortaSu;
  ui::PictureBox* Pict_PortaGiu;
  ui::PictureBox* Pict_ripristina;
  ui::PictureBox* Pict_ritaglio;
  ui::PictureBox* Pict_ruota;
  ui::PictureBox* Pict_ruota_off;
  ui::PictureBox* Pict_modificaFoto;
  ui::PictureBox* Pict_occhiRossi;
  ui::PictureBox* Pict_cancellaFoto;
  ui::PictureBox* Pict_BloccaFoto;
  ui::PictureBox* Pict_ombra;
  ui::PictureBox* Pict_ombra_OFF;
  ui::PictureBox* Pict_ingrandisce;
  ui::PictureBox* Pict_riduce;
  ui::PictureBox* PictBassaQualita;
  ui::PictureBox* PictMisureFoto;
  ui::TextBox* Text_X;
  ui::TextBox* Text_Y;
  ui::TextBox* Text_L;
  ui::TextBox* Text_A;
  ui::PictureBox* Pict_trasparenza;
  ui::HScrollBar* HScroll1;
  ui::Label* LabPerCento;
  ui::PictureBox* Pict_rotazione;
  ui::TextBox* TextGradi;
  ui::PictureBox* Pict_trasparenza_sfondo;
  ui::Label* Label1;  // the heading of the background options
  ui::HScrollBar* HScroll2;
  ui::Label* LabPerCento_sfondo;
  ui::PictureBox* PictGrigio;
  ui::PictureBox* PictSeppia;
  ui::PictureBox* Pict_pann_testo;
  ui::PictureBox* Pict_Testo;
  ui::PictureBox* Pict_TestoRuotato;
  ui::Label* Label9;
  ui::PictureBox* Picture7;
  ui::PictureBox* PictCaricaFoto;
  ui::PictureBox* PictCancellaEffetto;
  ui::PictureBox* Pict_p_storia;

  // ---- navigator panel ------------------------------------------------------------------------
  ui::PictureBox* PictNavigatoreBasso;
  ui::PictureBox* PictNavigatoreBassoFine;
  ui::PictureBox* PictPannellinoGrigio;
  StrisciaMiniature* ImageEnMultiX1;  // photos
  StrisciaMiniature* ImageEnMultiX3;  // backgrounds
  StrisciaMiniature* ImageEnMultiX5;  // masks
  StrisciaMiniature* ImageEnMultiX6;  // frames
  // Tabs as the page editor numbers them; the cover has 2 (photos) and 3 (backgrounds), and the
  // effects 1 (frames) and 2 (masks). The others stay null.
  std::array<ui::PictureBox*, 4> PictPannellino{};
  std::array<ui::PictureBox*, 3> PictEffetti{};

  // ---- the cover --------------------------------------------------------------------------------
  TelaImmagine* ImageEnXPagina;  // the template of the whole printed cover
  TelaImmagine* ImageEnX1;       // the cover canvas
  QWidget* Shape3;               // the red spine marker over the canvas
  ui::Label* LabNomeFoto;
  std::unique_ptr<imaging::ImageCanvas> ImageEnX2;  // scratch, never shown
  std::unique_ptr<imaging::ImageCanvas> ImageEnX3;
  std::unique_ptr<imaging::ImageCanvas> ImmagineAppoggio;

  // ---- history panel and progress box ----------------------------------------------------------
  ui::PictureBox* Pict_Storia;
  ui::PictureBox* Picture11;
  ui::PictureBox* Pict_chiudiStoria;
  ui::ListBox* List2;
  ui::PictureBox* Picture5;
  ui::PictureBox* PictTitoloFinestra;
  ui::Label* LabCaricamentiInCorso;
  ui::PictureBox* PictBarrettaEsterna = nullptr;
  ui::PictureBox* PictBarrettaInterna = nullptr;
  ui::Label* LabPagine;

  // ---- the photo popup
  // ----------------------------------------------------------------------------
  std::unique_ptr<ui::PopupMenu> MnuOpzioni;
  ui::MenuItem *Mn_opzione_VediFoto, *Mn_opzione_Ritaglio, *Mn_opzione_Ruota, *Mn_opzione_RuotaOFF,
      *Mn_opzione_Ombra, *Mn_opzione_ombraOFF, *Mn_opzione_TogliMaschera, *Mn_opzione_TogliCornice,
      *Mn_opzione_Modifica, *Mn_opzione_Occhi, *Mn_opzione_PortaPrimo, *Mn_opzione_PortaSu,
      *Mn_opzione_PortaGIU, *Mn_opzione_PortaFondo, *Mn_opzione_Ripristina, *Mn_opzione_blocca,
      *Mn_opzione_Sblocca, *Mn_opzione_Cancella, *Mnu_storia;

  // ---- window events
  // ------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override {}
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyUp(int& KeyCode, int Shift) override;
  void Form_MouseDown(int Button, int Shift, double X, double Y) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;

  // ---- opening and closing
  // ------------------------------------------------------------------------
  void Pict_ok_pagine_Click();
  void PictAnnulla_Click();
  void PictEsci_Click();
  void Command1_Click();

  // ---- geometry and window size
  // -------------------------------------------------------------------
  void dimensioniOriginali();
  void dimensioniExtend();
  void Pict_windows_Click();
  // The spine marker placed for the zoom in force.
  void PosizionaMarcatore();

  // ---- building and saving the cover
  // -------------------------------------------------------------- From the page files when the
  // cover may be and its layers file reads, else from record 1.
  void CostruisceLaPagina();
  // The cover's page files written; false (with nothing closed) when either could not be.
  bool SalvaLivelliPagina_lyr();
  void AggiornaDati();

  // ---- canvas mouse events
  // ------------------------------------------------------------------------
  void ImageEnX1_CanvasMouseDown(int Button, int Shift, int X, int Y);
  void ImageEnX1_CanvasMouseMove(int Shift, int X, int Y);
  void ImageEnX1_CanvasMouseUp(int Button, int Shift, int X, int Y);
  void ImageEnX1_DoppioClicCopertina();
  void ImageEnX1_CanvasSelectionChanged();
  // The boxes and the angle box of the chosen photo, or emptied and hidden with none chosen.
  void MostraFotoScelta();
  void ImageEnX1_CanvasObjectsChanged();
  void ImageEnX1_CanvasObjectCreated(int indice);
  void ImageEnXPagina_CanvasMouseDown(int Button, int Shift, int X, int Y);

  // ---- canvas keys ------------------------------------------------------------------------------
  void ImageEnX1_CanvasKeyDown(int& KeyCode, int Shift);
  void ImageEnX1_CanvasKeyUp(int KeyCode, int Shift);

  // ---- panels -----------------------------------------------------------------------------------
  void PosizionaNavigatore();
  void riempiListaFoto();
  void AttivaPulsanti_basso();
  void disattivaPulsanti_basso();
  void pulsanti_mod_foto_Norm();
  void PulsantiFotoBloccata();
  void PulsantiFotoSbloccata();
  void Oggettivisibili_SI_NO(bool visibili);
  // The drag bars: a press keeps the pointer, a left-button move drags the window, a double
  // click is the size command.
  void BarraTrascina_MouseDown(int Button, int Shift, double X, double Y);
  void BarraTrascina_MouseMove(QWidget* barra, int Button, int Shift, double X, double Y);
  void PictPannellino_MouseMove(int Index);

  // ---- the cover history (its files are those of the shared page history while the cover is
  // open; the page editor starts its own again after the cover closes) ----------------------------
  void SalvaPassiStoria(const QString& azione);
  void List2_Click();
  // The panel: shown and hidden by its button and the popup's entry (nothing with the history
  // off), hidden by its close button, dragged by its title.
  void Pict_p_storia_Click();
  void Pict_chiudiStoria_Click();
  void Picture11_MouseDown(int Button, int Shift, double X, double Y);
  void Picture11_MouseMove(int Button, int Shift, double X, double Y);
  void SpostaFinestraStoria(double X, double Y);

  // ---- commands of the cover photos, texts, history, effects and tools -------------------------
  // Their code wires them; while empty, the command does nothing.
  std::function<void()> AggiornaModello;              // the record's background applied
  std::function<void()> RiempiElencoSfondi;           // the backgrounds strip filled
  std::function<void()> RiempiElencoEffettiMaschere;  // the masks strip for the selected photo
  std::function<void()> CaricaMenuCorniciSfondi;      // the category menus
  std::function<void()> ControllaOpzioniMenu;         // the popup's entries enabled for the photo
  std::function<void()> SpostaLineeGuida;             // the guide lines on the selected photo
  std::function<void()> MisureXY_legge;               // the position boxes read from the photo
  std::function<void()> MisureWH_legge;               // the size boxes
  std::function<void()> IlluminaLIvelli;              // every photo layer at its own opacity
  std::function<void()> aggiornaLivello;              // slot FotoCorrente applied to its layer

  // Stand-ins a test may put in place of the text dialog and of the enlarged view.
  std::function<void()> SostitutoFormTesti;
  std::function<void()> SostitutoIngrandisciFoto;

  // ---- cover texts: the two new-text buttons and Label9, the scope of a new text's change, the
  // refresh the text dialog and the colour picker call, the hidden font-size menu --------------
  void Pict_Testo_Click();
  void Pict_TestoRuotato_Click();
  void Label9_Click();
  void Pict_Testo_MouseMove(int Button, int Shift, double X, double Y);
  void Pict_TestoRuotato_MouseMove(int Button, int Shift, double X, double Y);
  void Label9_MouseMove(int Button, int Shift, double X, double Y);
  void Pict_pann_testo_MouseMove(int Button, int Shift, double X, double Y);
  // The dialog's scope applied to the selected text (one text, the cover, every album page),
  // with a message naming the album pages it could not read or write.
  void ApplicaParamTesto();
  // The selected text written back and the cover's objects file written at once.
  void aggiornaTesto();
  void MnDm_Click(int Index);
  std::unique_ptr<ui::PopupMenu> MnDimFont;  // never shown
  std::vector<ui::MenuItem*> MnDm;
  float AngoloTestoRuotato = 0;  // the turn of a new single-line text

  // What the shared routines use of this window.
  FinestraPagina& FinestraDiPagina() { return finestraPagina_; }
  FinestraFoto& FinestraDiFoto() { return finestraFoto_; }

  // The delete of the selected photo, as the tool button, the Delete key and a drop off the
  // cover run it (asking first unless CancellaSenzaConferma is set).
  void Pict_cancellaFoto_Click();

  // ---- photo tools: typed measures, snapping, held resizing, button pictures, photo menu ----
  // The held enlarge and reduce tick on this timer until the button's release.
  ui::Timer* TimerRidimensiona = nullptr;
  void Text_X_Invio();
  void Text_Y_Invio();
  void Text_L_Invio();
  void Text_A_Invio();
  void TextGradi_Invio();
  void Pict_allineaSU_Click();
  void Pict_allineaGiu_Click();
  void Pict_allineaSX_Click();
  void Pict_allineaDX_Click();
  void Pict_ingrandisce_MouseDown(int Button, int Shift, double X, double Y);
  void Pict_ingrandisce_MouseUp(int Button, int Shift, double X, double Y);
  void Pict_riduce_MouseDown(int Button, int Shift, double X, double Y);
  void Pict_riduce_MouseUp(int Button, int Shift, double X, double Y);
  void TimerRidimensiona_Timer();
  // The photo tools disabled and the strips moved out of view, and both given back.
  void Oggetti_Disattivi();
  void Oggetti_Attivi();
  // The focus is in one of the five measure boxes: the keys are theirs, not the canvas's.
  bool TastoDiCasella() const;
  // ---- background and effects: the background model, its toning and opacity, the backgrounds,
  // masks and frames strips with their category menus, the tabs, the effect removal ----------
  std::unique_ptr<ui::PopupMenu> Menu_Cornice, Menu_sfondi, Menu_maschere;
  std::vector<ui::MenuItem*> Mnu_Cornice, Mnu_sfondi, Mnu_maschere;
  QString FileSfondoScelto;              // the background last picked in the backgrounds strip
  std::array<Flag, 3> EffettoPremuto{};  // the effect tab shown pressed: 1 frames, 2 masks
  std::uint8_t PannellinoAttivo = 0;     // the navigator tab last clicked
  ui::Label* Picture9 = nullptr;         // the grey toggle's label, a second grey button
  ui::Label* Picture10 = nullptr;        // the sepia toggle's label
  // A stand-in a test may put in place of the folder dialog an empty photos tab opens.
  std::function<void()> MostraFormCartelle;

  // Background `numero` of CategoriaSfondi on the cover; the album marked modified when the
  // user chose it.
  void AggiornaModelloNumero(int numero, bool sceltoDallUtente);
  void AggiornaModelloGrigioSeppia();
  void RiempiElencoSfondiCopertina();
  void ImageEnMultiX3_ThumbClick(int k);
  void CaricaMenuCopertina();
  void Mnu_sfondi_Click(int Index);
  void Mnu_Cornice_Click(int Index);
  void Mnu_maschere_Click(int Index);
  void RiempiElencoEffettiCornici();
  void ImageEnMultiX5_ThumbClick(int r);
  void ImageEnMultiX6_ThumbClick(int r);
  void HScroll2_Change();
  void HScroll2_Scroll();
  void PictGrigio_Click();
  void PictSeppia_Click();
  void PictGrigio_MouseMove();
  void PictSeppia_MouseMove();
  void PictPannellino_MouseDown(int Index, int Button, int Shift, double X, double Y);
  void PictEffetti_MouseDown(int Index, int Button, int Shift, double X, double Y);
  void PictEffetti_MouseMove(int Index);
  void PictCancellaEffetto_Click();
  void PictCancellaEffetto_MouseMove();

  // ---- photo commands: the strip, the photo tools and their popup entries, run by the shared
  // photo routines on the cover's views (FormCopertina_Foto.cpp) -------------------------------
  void ImageEnMultiX1_ThumbClick(int indice);
  void PictCaricaFoto_Click();
  void HScroll1_Change();
  void HScroll1_Scroll();
  void Pict_BloccaFoto_Click();
  void Pict_PortaSu_Click();
  void Pict_PortaGiu_Click();
  void Mn_opzione_PortaPrimo_Click();
  void Mn_opzione_PortaFondo_Click();
  void Pict_ombra_Click();
  void Pict_ombra_OFF_Click();
  void Pict_ripristina_Click();
  void Pict_ritaglio_Click();
  void Pict_modificaFoto_Click();
  void Pict_occhiRossi_Click();
  void Pict_ruota_Click();
  void Pict_ruota_off_Click();
  // Stand-ins a test may put in place of the photo dialogs (edit, red eye, crop); each leaves
  // DialogoAnnullato as its dialog would.
  std::function<void()> SostitutoModificaFoto, SostitutoOcchiRossi, SostitutoRitaglio;

 private:
  void CreaControlli();
  void CreaMenu();
  void CollegaEventi();
  void CollegaFinestre();
  void Passaggio(ui::PictureBox* pulsante, const QString& giallo, bool bis = false);
  // The photo commands wired onto their controls and the cover's photo views.
  void CollegaFoto();
  // The cover's texts written to its objects file.
  void SalvaOggettiCopertina();
  // A text object's style after the text dialog: no memo border, its brush, not selected.
  void StileTestoDopoDialogo(int indice);
  // background and effects: their controls' events and the window views' entries
  void CollegaEffetti();
  QSize MisuraSfondo() const;

  // The text buttons' events wired, and the cover's refresh handed to the text dialogs.
  void CollegaTesti();
  // The cover text dialog shown on the selected text (or the stand-in of a test); the canvas has
  // the focus when it returns.
  void MostraFormTestiCopertina();
  // A new text kept after its dialog becomes the text the arrow keys move.
  void TestoNuovoScelto();
  // The objects file was written while a new text's dialog was open.
  bool testiScrittiNelDialogo_ = false;

  FinestraPagina finestraPagina_;
  FinestraFoto finestraFoto_;

  // ---- photo tools (their wiring, the popup's entries, the hover pictures) -----------------
  void CollegaStrumenti();
  void ControllaOpzioniMenuCopertina();
  // The reset, then the tool's picture under the pointer: `grigio` (when given) for a locked
  // photo, `giallo` otherwise.
  void PassaggioStrumento(ui::PictureBox* pulsante, const QString& giallo,
                          const QString& grigio = {}, bool bis = false);
  struct StatoAttivi {
    bool strumenti = false, pannello = false, caricaFoto = false, cancellaEffetto = false;
    std::array<int, 4> alto{};
  } salvatiDisattivi_;
};

// Shows the cover editor modally (DialogoAnnullato true before: any close but OK cancels), its
// photo strip a copy of the page editor's.
void MostraCopertina(const imaging::ThumbStripModel* strisciaFotoEditore);

}  // namespace q4
