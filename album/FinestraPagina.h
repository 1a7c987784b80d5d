#pragma once
// What the page building uses of the page editor window: its canvases and strips, the controls
// it shows, hides, enables or writes, the window routines it calls, and the window's form-level
// values. The window fills one of these with its own controls once and forwards to the routines
// of this folder in one line each (CostruisceLaPagina(pagina)); a test fills only what it needs
// and runs without a window. A control left null or a routine left empty is skipped, as a
// failing statement is; only the page canvas ImageEnX1 is needed by every routine.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "album/StringaDatiLivello.h"

class QWidget;

namespace ui {
class Label;
class ListBox;
class PictureBox;
class HScrollBar;
class TextBox;
}  // namespace ui

namespace q4 {

namespace imaging {
class ImageCanvas;
class ThumbStripModel;
}  // namespace imaging

struct FinestraPagina {
  // ---- canvases and strips -----------------------------------------------------------------
  imaging::ImageCanvas* ImageEnX1 = nullptr;           // the page canvas
  imaging::ImageCanvas* ImageEnX2 = nullptr;           // the hidden scratch canvas
  imaging::ImageCanvas* ImageEnXPagina = nullptr;      // the fixed page image behind the canvas
  imaging::ThumbStripModel* ImageEnMultiX2 = nullptr;  // the page strip: record p is entry p - 2
  imaging::ThumbStripModel* ImageEnMultiX1 = nullptr;  // the photo strip
  // The six strips (photos, pages, backgrounds, layouts, masks, frames) as controls: disabled
  // while a page is built, moved in and out of view.
  std::array<QWidget*, 6> ImageEnMultiX{};

  // ---- controls ------------------------------------------------------------------------------
  QWidget* Finestra = nullptr;  // the window itself: enabled state, progress bar
  QWidget* PictPagina = nullptr;
  QWidget* PictNavigatoreBasso = nullptr;
  QWidget* Picture5 = nullptr;  // the progress panel
  QWidget* PictOpzioniEffetti = nullptr;
  ui::PictureBox* PictBarrettaInterna = nullptr;
  ui::PictureBox* PictGrigio = nullptr;
  ui::PictureBox* PictSeppia = nullptr;
  ui::Label* LabNomeFoto = nullptr;
  ui::Label* LabCaricamentiInCorso = nullptr;
  ui::Label* LabPagine = nullptr;
  ui::Label* LabPerCento_sfondo = nullptr;
  ui::HScrollBar* HScroll2 = nullptr;  // the background opacity bar, 0 to 255
  ui::TextBox* TextPagina = nullptr;
  ui::ListBox* List2 = nullptr;        // the history list
  ui::ListBox* ListaScelte = nullptr;  // the information list of the tool column
  QWidget* Pict_Testo = nullptr;
  QWidget* Pict_TestoRuotato = nullptr;
  QWidget* PictCancellaEffetto = nullptr;
  QWidget* PictCopertina = nullptr;
  QWidget* Pict_p_storia = nullptr;
  QWidget* Pict_GestionePagine = nullptr;
  QWidget* PictCaricaFoto = nullptr;
  // The guide lines PictLineetta_Oz(0), PictLineetta_Oz(1), PictLineetta_Vt(0), PictLineetta_Vt(1).
  std::array<QWidget*, 4> LineeGuida{};

  // ---- the window's own routines -------------------------------------------------------------
  std::function<void()> adattaPagina;         // fits page panel, canvas and frame to the record
  std::function<void()> PulsantiNavigPagine;  // shows the current page again (page buttons)
  std::function<void()> PosizionaNavigatore;  // lays the navigator strips out for the format
  std::function<void()> riempiListaFoto;      // the photo strip filled again from FotoAlbum
  // HScroll2's Change handler as the window wires it; empty: the background bar's steps run
  // directly (HScroll2_Change of the canvas interaction).
  std::function<void()> HScroll2_Change;

  // ---- form-level values ---------------------------------------------------------------------
  // The others (OperazioneInCorso, CostruzioneInSerie, RicostruisciDaRecord, SfondoGrigio, ...)
  // are page building's shared values in statoPagine().
  Flag SfondoSenzaStoria = Falso;      // the background bar records no history step
  QString TipoOggetto;                 // "foto" once an album page is built
  std::int16_t ScartoInserimento = 0;  // offset of the next photo dropped from the photo strip
  // The four edit values of a slot kept around a rebuild of its layer (salvaParametriFoto).
  ParametriFoto ParametriSalvati;
  // The personal backgrounds of the album (kept by the personal backgrounds); null: none.
  const TabellaSfondiPersonali* SfondiPersonaliAlbum = nullptr;

  // ---- what only this window has: another window gives its own -------------------------------
  // The canvas's zoom on screen (ZoomPagina of the page editor); empty or 0: 1.
  std::function<double()> ZoomPagina;
  // The history folder inside the working folder.
  QString NomeStoria = QStringLiteral("Storia");
  // The width of the window's canvas in canvas pixels (the page editor's PaginaLarghezza, the
  // cover's both covers and spine); empty: 0.
  std::function<double()> PaginaLarghezza;
  // The photo opacity bar, 0 to 255, and its per-cent label.
  ui::HScrollBar* HScroll1 = nullptr;
  ui::Label* LabPerCento = nullptr;
  // The window's own history counters: the number of its newest step and the list entry its
  // canvas stands at. Null: the page editor's, in the canvas interaction's state.
  std::int16_t* NumeroPassoStoria = nullptr;
  int* VoceStoriaMostrata = nullptr;
  // A record holding a set-aside copy of the one shown (the cover's backup in record 2): a
  // history restore does not count its photos as placed. 0: none.
  int RecordAccantonato = 0;
  // Width and height of a photo this close in pixels make it square ("Q"): the page takes 5,
  // the cover none.
  int TolleranzaQuadrata = 5;
  // A locked photo layer is shown after its rebuild (the cover); the page keeps it hidden.
  bool MostraBloccataDopoRebuild = false;

  double Zoom() const {
    const double z = ZoomPagina ? ZoomPagina() : 1.0;
    return z != 0 ? z : 1.0;
  }
  double LarghezzaPagina() const { return PaginaLarghezza ? PaginaLarghezza() : 0.0; }
};

}  // namespace q4
