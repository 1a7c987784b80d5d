#pragma once
// FormAlbum_libero: the page editor, the program's main window and start form.
//
// Borderless, with its own title buttons, title texts and panels. Its parts:
//   - title area: the drag strip Lab_spostaFinestra, the album title Label1, the clock
//     LabDataOra, the version LabelVersione and the title button bar Pict_pulsanti_alto
//     (info, maximise/restore, minimise, exit);
//   - file-command panels on the right: Pict_pann_chiuso (New, Open, Import) while no album is
//     open, over Pict_pann_aperto (Save, Close, Export, the two print buttons and the page
//     navigation Pict_Navigatore);
//   - the tool column PictStrumenti under them: the information list ListaScelte, the photo
//     tool panel, the scope dots, the page panels, the text buttons, the background options
//     and the page tools;
//   - the page frame PictPagina with the frame image ImageEnXPagina and the page canvas
//     ImageEnX1;
//   - the navigator band PictNavigatoreBasso with the six thumbnail strips and their tabs;
//   - the history panel Pict_Storia, the progress box Picture5, the guide lines.
//
// The start-up (Form_Load) is the start-up of the whole program; the first activation
// maximises the window. The handlers of the commands that other subsystems own (new, open,
// save, the photo tools, the page commands, ...) are wired by them onto the buttons; the popup
// entries that forward to a button run whatever that button's Click does.
//
// Positions are pixels of the container; window sizes in twips are divided by 15.
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "album/FinestraPagina.h"
#include "editing/photos/FinestraFoto.h"
#include "editor/ComandiEdizione.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/RoutineFile.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/popupmenu.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/Avanzamento.h"
#include "project/Versione.h"

namespace q4 {

namespace shell {
class IstanzaUnica;
}
struct ServiziApertura;
struct ServiziSalvataggio;
enum class OperaEffetto;

// The imaging controls of the window, with the placement and visibility of a control.
using TelaImmagine = ui::ControlBase<imaging::ImageCanvasWidget>;
using StrisciaMiniature = ui::ControlBase<imaging::ThumbStrip>;

// A strip out of view, off the navigator band along its length.
void FuoriVista(StrisciaMiniature* s);

class FormAlbum_libero : public ui::Form {
 public:
  FormAlbum_libero();
  ~FormAlbum_libero() override;

  // Design size of the client area: 16950 x 11145 twips.
  static constexpr int LarghezzaProgetto = 1130;
  static constexpr int AltezzaProgetto = 743;

  // ---- title area ------------------------------------------------------------------------
  ui::Label* Lab_spostaFinestra;
  ui::Label* Label1;      // the album name
  ui::Label* LabDataOra;  // the clock
  ui::Label* LabelVersione;
  ui::PictureBox* Picture3;  // repainted with the title area; holds nothing
  ui::PictureBox* Pict_pulsanti_alto;
  ui::PictureBox* PictInfo;
  ui::PictureBox* Pict_windows;
  ui::PictureBox* PictRiduci;
  ui::PictureBox* PictEsci;
  ui::PictureBox* PictAlaFarfalla;

  // ---- file-command panels ---------------------------------------------------------------
  ui::PictureBox* Pict_pann_chiuso;
  ui::PictureBox* Picture1;  // header of the closed-album panel
  ui::PictureBox* PictNuovo;
  ui::PictureBox* PictElenco;
  ui::PictureBox* PictImporta;
  ui::PictureBox* Pict_pann_aperto;
  ui::PictureBox* Line2;
  ui::PictureBox* PictStampa;
  ui::PictureBox* PictStampaPDF;
  ui::PictureBox* PictSalva;
  ui::PictureBox* PictChiudi;
  ui::PictureBox* PictEsporta;
  ui::PictureBox* Pict_Navigatore;
  ui::PictureBox* Pict_pagina_Ini;
  ui::PictureBox* Pict_pagina_Giu;
  ui::PictureBox* Pict_pagina_Su;
  ui::PictureBox* Pict_pagina_Fin;
  ui::PictureBox* PictTestoPagina;
  ui::TextBox* TextPagina;

  // ---- tool column -----------------------------------------------------------------------
  ui::PictureBox* PictOpzioniiFine;
  ui::PictureBox* PictStrumenti;
  ui::PictureBox* PictStrumentiFine;
  ui::ListBox* ListaScelte;
  // photo tool panel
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
  ui::PictureBox* PictMisureFoto;  // the typed position and size in millimetres
  ui::TextBox* Text_X;
  ui::TextBox* Text_Y;
  ui::TextBox* Text_L;
  ui::TextBox* Text_A;
  ui::PictureBox* Pict_trasparenza;  // the photo opacity
  ui::HScrollBar* HScroll1;
  ui::Label* LabPerCento;
  ui::PictureBox* Pict_rotazione;  // the typed angle
  ui::TextBox* TextGradi;
  // scope dots
  ui::PictureBox* Picture2;
  ui::PictureBox* PictOpzioniEffetti;
  ui::PictureBox* Pict_ApplicaFoto;
  ui::PictureBox* Pict_ApplicaPagina;
  ui::PictureBox* Pict_ApplicaAlbum;
  ui::Label* Label3;
  ui::Label* Label6;
  ui::Label* Label7;
  // page panels
  ui::PictureBox* Pict_SchedaOpzioni;
  ui::PictureBox* PictSpostaPagine;
  ui::PictureBox* PictPagine;
  ui::PictureBox* Pict_NaviPagineSX;
  ui::PictureBox* Pict_NaviPagineDX;
  ui::PictureBox* Pict_SchedaPagine;
  ui::Label* LabPag;
  ui::PictureBox* PictIndietro;
  ui::PictureBox* PictAvanti;
  ui::Label* LabMessaggio;
  ui::PictureBox* Pict_ok_pagine;
  // texts
  ui::PictureBox* Pict_pann_testo;
  ui::PictureBox* Pict_Testo;
  ui::PictureBox* Pict_TestoRuotato;
  ui::Label* Label9;
  // background options
  ui::PictureBox* Pict_trasparenza_sfondo;
  ui::Label* LabOpzioniSfondo;  // the heading of the background options
  ui::HScrollBar* HScroll2;
  ui::Label* LabPerCento_sfondo;
  ui::PictureBox* PictGrigio;
  ui::Label* Picture9;
  ui::PictureBox* PictSeppia;
  ui::Label* Picture10;
  // page tools
  ui::PictureBox* PictCaricaFoto;
  ui::PictureBox* PictCancellaEffetto;
  ui::PictureBox* PictCopertina;
  ui::PictureBox* Pict_GestionePagine;
  ui::PictureBox* Pict_p_storia;

  // ---- navigator band --------------------------------------------------------------------
  ui::PictureBox* PictNavigatoreBasso;
  ui::PictureBox* PictNavigatoreBassoFine;
  ui::PictureBox* PictCancella_Foto;
  ui::PictureBox* PictPannellinoGrigio;
  // 1 photos, 2 pages, 3 backgrounds, 4 layouts, 5 masks, 6 frames (0 unused).
  std::array<StrisciaMiniature*, 7> ImageEnMultiX{};
  StrisciaMiniature* ImageEnMultiX1 = nullptr;
  StrisciaMiniature* ImageEnMultiX2 = nullptr;
  StrisciaMiniature* ImageEnMultiX3 = nullptr;
  StrisciaMiniature* ImageEnMultiX4 = nullptr;
  StrisciaMiniature* ImageEnMultiX5 = nullptr;
  StrisciaMiniature* ImageEnMultiX6 = nullptr;
  // Tabs: 0 layouts, 1 pages, 2 photos, 3 backgrounds; effects 1 frames, 2 masks (0 unused).
  std::array<ui::PictureBox*, 4> PictPannellino{};
  std::array<ui::PictureBox*, 3> PictEffetti{};

  // ---- page area --------------------------------------------------------------------------
  ui::PictureBox* PictPagina;
  TelaImmagine* ImageEnXPagina;
  TelaImmagine* ImageEnX1;
  ui::Label* LabNomeFoto;
  std::array<ui::PictureBox*, 3> PictLineetta_Oz{};
  std::array<ui::PictureBox*, 3> PictLineetta_Vt{};
  // Scratch canvases, never shown.
  std::unique_ptr<imaging::ImageCanvas> ImageEnX2;
  std::unique_ptr<imaging::ImageCanvas> ImageEnX3;
  // The scratch canvas the mask application makes; released when the window closes.
  std::unique_ptr<imaging::ImageCanvas> ImmagineAppoggio;

  // ---- history panel and progress box -----------------------------------------------------
  ui::PictureBox* Pict_Storia;
  ui::PictureBox* Picture11;
  ui::PictureBox* Pict_chiudiStoria;
  ui::ListBox* List2;
  ui::PictureBox* Picture5;
  ui::PictureBox* PictTitoloFinestra;
  ui::Label* LabCaricamentiInCorso;
  ui::PictureBox* PictBarrettaEsterna;
  ui::PictureBox* PictBarrettaInterna;
  ui::Label* LabPagine;
  ui::CommandButton* Command1;  // hidden; Ctrl+F12

  // ---- timers -------------------------------------------------------------------------------
  ui::Timer* Timer1;
  ui::Timer* Timer4;  // hides the information list
  ui::Timer* Timer5;  // the clock
  ui::Timer* TimerSalvataggio;

  // ---- menus (hidden, used as popups only) -------------------------------------------------
  std::unique_ptr<ui::PopupMenu> MnuOpzioni;  // the canvas popup, caption "OpzioneFoto"
  ui::MenuItem *Mn_opzione_Nuovo, *Mn_opzione_Apri, *Mn7, *Mnu_controllo, *Mnuyt,
      *Mn_opzione_chiudi, *Mn_opzione_Salva, *Mn6, *Mn_opzione_Importa, *Mn_opzione_Esporta, *Mn9,
      *Mn_opzione_VediFoto, *Mn_opzione_Ritaglio, *Mn_opzione_Ruota, *Mn_opzione_RuotaOFF,
      *Mn_opzione_Ombra, *Mn_opzione_ombraOFF, *Mn_opzione_TogliMaschera, *Mn_opzione_TogliCornice,
      *Mn_opzione_Modifica, *Mn_opzione_Occhi, *Mn1, *Mn_opzione_PortaPrimo, *Mn_opzione_PortaSu,
      *Mn_opzione_PortaGIU, *Mn_opzione_PortaFondo, *Mn2, *Mn_opzione_Ripristina,
      *Mn_opzione_blocca, *Mn_opzione_Sblocca, *Mn_opzione_PrimaPagina, *Mn_opzione_PaginaAvanti,
      *Mn_opzione_PaginaIndietro, *Mn_opzione_ultimaPagina, *Myt, *Mn_opzione_AggiungiPagine,
      *Mn_opzione_SpostaPagina, *Mn8, *Mn_opzione_StampaJPG, *Mn_opzione_StampaPDF, *reta, *Mn4,
      *Mnu_storia, *Mn12, *Mn_PrimoPiano, *Mn_ultimoPiano;
  std::unique_ptr<ui::PopupMenu> mnInfo;  // the info menu, caption "info"
  ui::MenuItem *Mnu_infoAlbum, *Mnur, *info_redim, *sd5, *Mnu_parametriStampa, *Mnu_parametriStoria,
      *serPersonal, *Mnu_righelli, *Mnn, *BackRest, *Mnu_salvaPersonal, *Mnu_ripristinaPersonal;
  std::unique_ptr<ui::PopupMenu> pagine;     // the page-count menu, caption "Mn"
  MenuPagine MenuConteggioPagine;            // its entries Mn_pagine
  std::unique_ptr<ui::PopupMenu> MnDimFont;  // font sizes of the texts
  // Category menus of the navigator tabs.
  std::unique_ptr<ui::PopupMenu> Menu_Cornice, Menu_maschere, Menu_sfondi, Menu_Layout;

  // ---- events of the window ---------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void Form_Terminate() override;
  void Form_Resize() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseDown(int Button, int Shift, double X, double Y) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;

  // ---- exit --------------------------------------------------------------------------------
  void PictEsci_Click();
  void PictEsci_MouseMove(int Button, int Shift, double X, double Y);

  // ---- online services (FormAlbum_libero_Online.cpp): no command of the window calls them --
  void ApreAffiliazione();
  void ApreSitoWeb();
  void ControlloAggSoftware(bool MostraMessaggi);

  // ---- album-open state and enablement ------------------------------------------------------
  void ControllaAlbumAperto();
  void Oggettivisibili_SI_NO(Flag visibili);
  void Oggetti_Disattivi();
  void Oggetti_Attivi();
  void PulsantiNavigPagine();
  // The page display of the current record (AggiornaGruppoPagine).
  void MostraPaginaCorrente();

  // ---- album information box ----------------------------------------------------------------
  void VediInfo();
  void Mnu_infoAlbum_Click();
  void ListaScelte_Click();
  void Timer4_Timer();
  void Timer5_Timer();
  void TimerSalvataggio_Timer();
  void PictInfo_MouseDown(int Button, int Shift, double X, double Y);
  void PictInfo_MouseMove(int Button, int Shift, double X, double Y);
  void info_redim_Click();
  void allineaNomeReraridad();

  // ---- edition switch -----------------------------------------------------------------------
  // The settings the three procedures below apply: this build's; a test may set others.
  ComandiEdizione Edizione = EdizioneInUso;
  void controlloTipologia();
  void controlloButtonStampa();
  // The open command's rule right after its print refresh.
  void ApplicaEsportaDopoApertura();
  // The same three with the settings given.
  void controlloTipologia(const ComandiEdizione& c);
  void controlloButtonStampa(const ComandiEdizione& c);
  void ApplicaEsportaDopoApertura(const ComandiEdizione& c);

  // ---- canvas popup and info menu ------------------------------------------------------------
  void ControllaOpzioniMenu();
  // ControllaOpzioniMenu, then the popup at the pointer; returns once the chosen entry ran.
  void MostraMenuOpzioni();
  void ImageEnX1_CanvasMouseDown(int Button, int Shift, int X, int Y);
  void ImageEnXPagina_CanvasMouseDown(int Button, int Shift, int X, int Y);
  void PictPagina_MouseDown(int Button, int Shift, double X, double Y);
  void PictPagina_MouseMove(int Button, int Shift, double X, double Y);
  void Mn_opzione_AggiungiPagine_Click();
  void Mn_opzione_SpostaPagina_Click();
  // After the popup: the page-panel commands its two page entries asked for, then both
  // requests cleared.
  void EseguiRichiestePagine();
  // "controllo generale dell'album con ricostruzione forzata delle pagine".
  void Mnu_controllo_Click();
  void Mnu_storia_Click();
  void Mnu_parametriStoria_Click();
  void Mnu_righelli_Click();
  void righelli();
  void Mn_pagine_Click(int Index);
  void contaListaPagine();
  void PictStrumenti_MouseDown(int Button, int Shift, double X, double Y);
  void Pict_pann_chiuso_MouseDown(int Button, int Shift, double X, double Y);
  void Pict_pann_aperto_MouseDown(int Button, int Shift, double X, double Y);
  void Pict_pann_chiuso_MouseMove(int Button, int Shift, double X, double Y);
  void Pict_pann_aperto_MouseMove(int Button, int Shift, double X, double Y);
  void PictStrumenti_MouseMove(int Button, int Shift, double X, double Y);

  // ---- picture buttons --------------------------------------------------------------------
  void pulsanti_mod_foto_Norm();
  void PulsantiFotoBloccata();
  void PulsantiFotoSbloccata();
  // The opacity bar and the lock buttons as the chosen photo's slot says.
  void PulsantiDellaFoto(const DatiFoto& slot);
  void AttivaPulsanti_basso();
  void disattivaPulsanti_basso();
  void grupponavigatori(Flag stato);
  void gruppoPulsantiAlti_SINO(Flag dato);
  // The scope dots: the scope of the next photo command.
  void Pict_ApplicaFoto_Click();
  void Pict_ApplicaPagina_Click();
  void Pict_ApplicaAlbum_Click();

  // ---- layout and chrome ------------------------------------------------------------------
  void Pict_windows_Click();
  void dimensioniExtend();
  void dimensioniOriginali();
  // The canvas, the frame and the frame picture placed from the page geometry in force at the
  // window's zoom (ZoomPaginaEsteso while maximised, 1 otherwise), the pictures shown at that
  // zoom: after every change of format nothing of the previous album's sizes stays.
  void PosizionaPagina();
  // The strip's delete button, drawn and placed for the album's format.
  void PosizionaCancellaFoto();
  // The buttons of the tool column that hang from its end piece PictStrumentiFine (the photo
  // loading, effect removal, cover, page management and history buttons, the rotation box and
  // the text row), placed from where that piece stands.
  void PosizionaPulsantiStrumenti();
  void PosizionaPagina(double Z);
  void adattaPagina();
  void AdattaLineette();
  void SpostaPannelloTesto(double& x, double& y, ui::PictureBox* pannello);
  void PosizionaNavigatore();
  void Pict_windows_MouseMove(int Button, int Shift, double X, double Y);
  void PictRiduci_Click();
  void PictRiduci_MouseMove(int Button, int Shift, double X, double Y);
  void Titolo_MouseDown(int Button, int Shift, double X, double Y);
  void Titolo_MouseMove(int Button, int Shift, double X, double Y);

  // The names of the pictures the window asked for and the stores did not hold.
  static QStringList ImmaginiMancanti();

  // What the page routines use of this window, filled once with its controls.
  FinestraPagina& FinestraDiPagina() { return finestraPagina_; }
  // The progress box, the step caption and the detail line, for the long jobs.
  Avanzamento AvanzamentoFinestra();
  // The window steps of opening and of saving an album.
  ServiziApertura ServiziAperturaFinestra();
  ServiziSalvataggio ServiziSalvataggioFinestra();
  // The page geometry of the album's format and printer type, the canvas placed by it.
  void ImpostaFormatoPagina();
  // Ctrl+F12: the layer diagnostic window for the selected slot.
  void Command1_Click();

  // ---- file commands ----------------------------------------------------------------------
  void PictNuovo_Click();
  void PictChiudi_Click();
  // The closed album's working folder deleted, or else moved aside as the start-up moves a
  // leftover, so that nothing of it reaches the next album; false when it can be neither (the
  // program then ends, after saying so).
  bool LiberaLavoroAllaChiusura();
  void PictElenco_Click();
  // The album list, then the album chosen opened; PictElenco_Click after its question.
  void ElencoEApertura();
  // Opens the album named in album().NomeAlbum, as chosen in the list, and shows its first
  // page; if it cannot be opened, what was on screen (apertoPrima, nomePrima) stays.
  void ApriAlbumScelto(Flag apertoPrima, const QString& nomePrima);
  void PictSalva_Click();
  void PictEsporta_Click();
  void PictImporta_Click();
  void Mnu_parametriStampa_Click();
  void CollegaComandiFile();
  // ---- print commands (JPEG for the lab, PDF) -----------------------------------------------
  void PictStampa_Click();
  void PictStampaPDF_Click();
  // The print copies of the job's pages; false when one could not be made (already told).
  bool SalvaRitagli();
  void CollegaComandiStampa();
  // The new album's two starts, after its dialogs.
  void AvvioAlbumLibero();
  void AvvioAlbumAutomatico();
  void PosizionaStrisceNuovoAlbum();
  // The automatic composition's options dialog, photo picker, contact-sheet options and run,
  // which the automatic composition fills in; while empty the automatic road stops at them.
  std::function<bool()> MostraFormEffetti;
  std::function<bool()> MostraFormNuovoAutoComponi;
  std::function<void()> OpzioniProvini;
  std::function<void()> EseguiAutoComponi;
  // ---- navigators and page commands -----------------------------------------------------------
  // The page strip: filled from the saved thumbnails or drawn from the records; a click is the
  // page change, which reads the page left back into its record and writes its files.
  void riempiNavigatore();
  void ImageEnMultiX2_ThumbClick(int index);
  // The four page buttons and the go-to box (album page n written into TextPagina, then Enter).
  void Pict_pagina_Ini_Click();
  void Pict_pagina_Giu_Click();
  void Pict_pagina_Su_Click();
  void Pict_pagina_Fin_Click();
  void TextPagina_KeyPress(int& KeyAscii);
  void TextPagina_GotFocus();
  // The user's Enter in the go-to box: the page left is written first, as the page change does.
  void TextPagina_InvioUtente();
  // The cover command; the cover editor runs through ApriCopertina (empty: nothing is shown,
  // and the cover stays as it was).
  void PictCopertina_Click();
  std::function<void()> ApriCopertina;
  // The grey and sepia flags and buttons from the shown record's descriptor.
  void TonoDalDescrittore();
  // Page count and page move.
  void Pict_GestionePagine_Click();
  // The tool column's middle holds one panel at a time: the photo tools (their boxes read from
  // the selection), the background options or the page options card.
  void MostraStrumentiFoto();
  void MostraSchedaOpzioni();
  void PictPagine_Click();
  void PictAvanti_Click();
  void PictIndietro_Click();
  void LabPag_MouseUp(int Button, int Shift, double X, double Y);
  void Pict_ok_pagine_Click();
  void spostaPaginaNav(const QString& dove);
  void Pict_NaviPagineDX_Click();
  void Pict_NaviPagineSX_Click();
  void PictSpostaPagine_Click();
  // Tabs: 0 layouts, 1 pages, 2 photos, 3 backgrounds; effects 1 frames, 2 masks.
  void PictPannellino_MouseDown(int Index, int Button, int Shift, double X, double Y);
  void PictEffetti_MouseDown(int Index, int Button, int Shift, double X, double Y);
  // A tab pressed by the program: PannelloDaCodice around the press, so no menu opens.
  void PremiPannellino(int Index);
  // After an album is opened: photo and page strips filled, the pages tab pressed.
  void RiempiNavigatori();
  // The photo strip and its two buttons. The photo-folder dialog and the photo-delete dialog
  // of the intake are reached through these two (empty: nothing is shown).
  void riempiListaFoto();
  void PictCaricaFoto_Click();
  void PictCancella_Foto_MouseDown(int Button, int Shift, double X, double Y);
  std::function<void()> MostraFormCartelle;
  std::function<void()> MostraFormCancellaFotoNavig;
  // Category menus; the personal-backgrounds dialog through MostraFormSfondiPersonali.
  void CaricaMenuCorniciSfondi();
  void Mnu_Cornice_Click(int Index);
  void Mnu_maschere_Click(int Index);
  void Mnu_sfondi_Click(int Index);
  void Mnu_Layout_Click(int Index);
  void Mnu_Layout10x15_Click(int Index);
  std::function<void()> MostraFormSfondiPersonali;
  std::vector<ui::MenuItem*> Mnu_Cornice, Mnu_maschere, Mnu_sfondi, Mnu_Layout, Mnu_Layout10x15;
  ui::MenuItem* M_10x15 = nullptr;  // "formato foto 3:2"
  ui::MenuItem* M_10x13 = nullptr;  // "formato foto 4:3"
  // Backgrounds, toning, layouts, masks and frames.
  void RiempiElencoSfondi();
  void ImageEnMultiX3_ThumbClick(int index);
  void PictGrigio_Click();
  void PictSeppia_Click();
  void RiempiElencoLayout();
  // The layouts strip is in view (its left above 0 in a vertical album, else its top).
  bool LayoutInVista() const;
  void ImageEnMultiX4_ThumbClick(int index);
  void RiempiElencoEffettiMaschere();
  void RiempiElencoEffettiCornici();
  void ImageEnMultiX5_ThumbClick(int index);
  void ImageEnMultiX6_ThumbClick(int index);
  void PictCancellaEffetto_Click();
  // The fill of the page strip reports the pages it could not draw once, here (empty: the
  // message dialog).
  std::function<void(const QStringList& pagine)> AvvisoMiniatureMancanti;
  // Their events wired, their start-up step.
  void CollegaNavigatori();
  void AvvioNavigatori();
  // The page change and the go-to box share this: the page left read back and written.
  void LasciaPagina(int pagina);
  // Masks, frames and effect removal over the page or album scope: `applica` on every slot the
  // scope reaches for `opera` (SlotDellAmbito), each page rebuilt with its texts kept.
  void ApplicaEffettoAmbito(const std::function<void(DatiFoto&, int slot)>& applica,
                            OperaEffetto opera);
  // ---- end of the navigators and page commands ----------------------------------------------

  // ---- photo layers ------------------------------------------------------------------------
  // What the photo commands use of this window, filled once with its controls. The entries of
  // later subsystems (the editing dialogs, the layouts and masks strips, the navigator tabs, the
  // guide lines and size boxes) are left empty here and filled by them; a command skips an
  // empty one.
  FinestraFoto ServiziFoto;
  ui::Timer* TimerRidimensiona = nullptr;  // one grow or shrink cycle a tick while held
  void CollegaFoto();
  void ImageEnMultiX1_ThumbClick(int index);
  void Pict_ripristina_Click();
  void Pict_PortaSu_Click();
  void Pict_PortaGiu_Click();
  void Mn_opzione_PortaPrimo_Click();
  void Mn_opzione_PortaFondo_Click();
  void Pict_ombra_Click();
  void Pict_ombra_OFF_Click();
  void Pict_BloccaFoto_Click();
  void Pict_cancellaFoto_Click();
  void Pict_ruota_Click();
  void Pict_ruota_off_Click();
  void Pict_ingrandisce_MouseDown(int Button, int Shift, double X, double Y);
  void Pict_ingrandisce_MouseUp(int Button, int Shift, double X, double Y);
  void Pict_riduce_MouseDown(int Button, int Shift, double X, double Y);
  void Pict_riduce_MouseUp(int Button, int Shift, double X, double Y);
  void TimerRidimensiona_Timer();
  void Pict_modificaFoto_Click();
  void Pict_occhiRossi_Click();
  void Pict_ritaglio_Click();
  // ---- end of photo layers -----------------------------------------------------------------

  // ==== canvas interaction and page history (FormAlbum_libero_Canvas.cpp) ================
  // The page canvas's mouse, keys, selection, double click and text objects.
  void ImageEnX1_CanvasMouseMove(int Shift, int X, int Y);
  void ImageEnX1_CanvasMouseUp(int Button, int Shift, int X, int Y);
  void ImageEnXPagina_CanvasMouseMove(int Shift, int X, int Y);
  void ImageEnX1_CambioSelezione();
  // The boxes and the angle box of the chosen photo, or emptied and hidden with none chosen.
  void MostraFotoScelta();
  // The typed position and size of the selected photo in millimetres, and their apply.
  // Both empty while no photo of the page on view is selected.
  void MisureXY_legge();
  void MisureWH_legge();
  void MisureXY_Applica();
  void MisureWH_Applica();
  // The info line after the selected photo changed size: its name and its new size.
  void EtichettaFotoSelezionata();
  // Enter in one of the five boxes.
  void Text_X_Invio();
  void Text_Y_Invio();
  void Text_L_Invio();
  void Text_A_Invio();
  void TextGradi_Invio();
  // The guide lines on the selection's edges.
  void SpostaLineeGuida();
  // The double click, the canvas's own keys and its text objects.
  void ImageEnX1_DoppioClic();
  void ImageEnX1_CanvasKeyDown(int& KeyCode, int Shift);
  void CanvasKeyUp(int KeyCode, int Shift);
  void ImageEnX1_CanvasObjectsChanged();
  void ImageEnX1_CanvasObjectCreated(int indice);
  void Form_KeyUp(int& KeyCode, int Shift) override;
  // The photo and background opacity bars: Scroll while the thumb is dragged, Change once.
  void HScroll1_Change();
  void HScroll1_Scroll();
  void HScroll2_Change();
  void HScroll2_Scroll();
  // The selected photo pushed against the nearest like edge: "su", "giu", "sx", "dx".
  void calamita(const QString& direzione);
  void Pict_allineaSU_Click();
  void Pict_allineaGiu_Click();
  void Pict_allineaSX_Click();
  void Pict_allineaDX_Click();
  // The history panel: the restore, opening, closing and dragging.
  void List2_Click();
  void Pict_p_storia_Click();
  void Pict_chiudiStoria_Click();
  void Picture11_MouseDown(int Button, int Shift, double X, double Y);
  void Picture11_MouseMove(int Button, int Shift, double X, double Y);
  void SpostaFinestraStoria(double X, double Y);

  // Stand-ins a test may put in place of the text dialog with its apply and of the enlarged
  // view; while empty the real ones run.
  std::function<void()> SostitutoFormTesti;
  std::function<void()> SostitutoApplicaParamTesto;
  std::function<void()> SostitutoIngrandisciFoto;

 private:
  void CollegaEventiCanvas();
  // The page's objects file written from the canvas.
  void SalvaOggettiPagina();

 public:
  // ==== end of canvas interaction and page history ========================================
  // ---- texts (FormAlbum_libero_Testi.cpp) ---------------------------------------------------
  // The insert commands of the text panel: a multi-line text, a single line that turns. Each
  // opens the text dialog on a new text; a text cancelled or left as the placeholder is
  // dropped, a confirmed one applied, saved and recorded in the history.
  void Pict_Testo_Click();
  void Pict_TestoRuotato_Click();
  void InserisceTestoDaEtichetta();
  void Label9_Click();
  // The selected text to the front, to the back (the popup entries, Alt+PageDown, Alt+PageUp);
  // the selection follows the text.
  void Mn_PrimoPiano_Click();
  void Mn_UltimoPiano_Click();
  void PerTestoAttiva();
  void PerTestoDisattiva();
  void DisattivaPerTesto();
  void RipristinaPulsantiDaEtichetta();
  void MnDm_Click(int Index);
  // The window entries of the texts for the canvas commands: the text dialog shown on
  // TestoCorrente (true when it ended with OK; the canvas has the focus after it), the dialog's
  // result applied to the selected text with its failures reported, and the refresh of the selected
  // text.
  bool MostraFormTesti();
  void ApplicaParamTesto();
  void aggiornaTesto();
  std::vector<ui::MenuItem*> MnDm;  // the items of MnDimFont
  double ValoreDimFont = 0;         // the caption of the MnDm item checked last

  // ---- personal backgrounds ---------------------------------------------------------------
  // ---- personal backgrounds ---------------------------------------------------------------
  // The refill of the backgrounds strip is the navigators' RiempiElencoSfondi.
  // The collection window behind the backgrounds menu, and the strip it refills.
  void CollegaSfondiPersonali();
  // The backup and the restore of the collection.
  void Mnu_salvaPersonal_Click();
  void Mnu_ripristinaPersonal_Click();

 private:
  void CreaControlli();
  void CreaMenu();
  void CollegaEventi();
  void CollegaPassaggi();
  void SistemaRigaStoria();
  // The start-up steps, each false when the program must end.
  bool AvvioControlli();
  void AvvioCartelle();
  void AvvioTela();
  void AvvioPosizioni();
  // Ends the program after the message of a refusal (a start refused, a working folder that can be
  // neither deleted nor moved): the single-instance lock released, a failure status.
  void RifiutaAvvio();
  // The movement of the pointer over a control: the reset, then its look under the pointer.
  void Passaggio(ui::PictureBox* pulsante, const QString& giallo, bool bis = false);
  void PassaggioStrumentoFoto(ui::PictureBox* pulsante, const QString& giallo,
                              const QString& chiaro, bool bis = false, bool bloccabile = true);

  void CollegaFinestraPagina();
  // The texts' events and the font resolver; the insert commands after their dialog.
  void CollegaTesti();
  void DopoDialogoTesto(const QString& passo);
  // A new text object on the page canvas, made current, the album marked changed; -1, after
  // telling the user, when the page already holds its 20 texts.
  int AggiungeOggettoTesto();
  // The text dialog over the new text, then what follows it (`passo` names the history step).
  void ApreDialogoNuovoTesto(const QString& passo);

  std::unique_ptr<shell::IstanzaUnica> istanza_;
  FinestraPagina finestraPagina_;
  // The album name as given and as the title shows it (cut to its room), for allineaNomeReraridad.
  QString nomeAlbumIntero_, nomeAlbumMostrato_;
};

// The automatic composition run on the page editor window, with the window's own services; the
// new-album command's entry after the picker's OK.
void AutoComponi(FormAlbum_libero& finestra);

// The left of the page canvas inside the page frame on an even record, for the printer (laser
// or photographic), the format and the window state, S being the scaled PaginaSinistra; no
// value for an unknown format (the canvas stays where it is).
std::optional<float> SinistraTelaPaginaPari(bool laser, const QString& formato, bool massimizzata,
                                            float S);

// The caption of the version label: the program version, one blank, and in test mode
// "  versione prove nostre".
QString EtichettaVersione(bool modoProva);
// The start-up renames the numbered personal backgrounds of the program's collection only in
// the version that stored them so, 4.1.1 (compared as a version, part by part).
bool RinominaSfondiCollezioneAllAvvio(const Versione& programma = VersioneProgramma);

// The print folders of the personal backgrounds: for "Modello_O", "Modello_V" and "Modello_Q"
// in that order, "Modelli stampa" and its "personalizzati" made where "Modelli stampa" is
// missing from the program folder; where it stands, nothing is made for that format.
void ControlloCartellePersonalizzate();

}  // namespace q4
