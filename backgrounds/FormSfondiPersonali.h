#pragma once
// FormSfondiPersonali: the collection of personal backgrounds of the open album's format. It
// lists them in its strip, shows one at page size, deletes the one shown unless a page uses it,
// and makes a new one from a photo or a plain colour, cut at the page's proportions and saved in
// three sizes.
//
// The photo chooser, the colour picker and the photo edit dialog belong to other parts of the
// program; the window reaches them through entrateSfondiPersonali(), each empty until the
// program sets it (the command then does nothing).
#include <QColor>
#include <functional>
#include <optional>

#include "album/RoutineFoto.h"
#include "foundation/CorniceDialogo.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

struct EntrateSfondiPersonali {
  // The photo chooser: the full path of the photo chosen, none when cancelled.
  std::function<std::optional<QString>()> ScegliFoto;
  // The colour picker with this window as its target, opened on the canvas's colour: the colour
  // chosen, none when cancelled.
  std::function<std::optional<QColor>(QColor attuale)> ScegliColore;
  // The photo edit dialog on the working image: the edited image's file, none when cancelled.
  std::function<std::optional<QString>(const QString& immagine)> ModificaColori;
  // The page editor's backgrounds strip, filled again after a change.
  std::function<void()> RiempiElencoSfondi;
};
EntrateSfondiPersonali& entrateSfondiPersonali();

// The selection kept at the page box's proportions: the two ratios, each rounded to one decimal
// (halves to even), agree.
bool RapportoSelezioneAccettato(double rapportoPagina, double larghezza, double altezza);
// The starting selection: the largest box of the page box's proportions inside the picture,
// centred on it.
QRect SelezioneIniziale(int larghezzaImmagine, int altezzaImmagine, int larghezzaPagina,
                        int altezzaPagina);

using TelaSfondo = ui::ControlBase<imaging::ImageCanvasWidget>;
using StrisciaSfondi = ui::ControlBase<imaging::ThumbStrip>;

class FormSfondiPersonali : public FinestraDialogo {
 public:
  FormSfondiPersonali();

  ui::PictureBox* PictChiudiElenco;
  StrisciaSfondi* ImageEnMultiX1;
  ui::Label* Label2;
  ui::PictureBox* PictPagina;
  TelaSfondo* ImageEnX1;
  ui::PictureBox* Picture2;
  ui::PictureBox* Pic_contenitore_puls_foto;
  ui::PictureBox* Picture1;
  ui::PictureBox* Pict_modificaFoto;
  ui::PictureBox* PictPannello;
  ui::PictureBox* Pict_Nuovo;
  ui::PictureBox* Pict_salva;
  ui::PictureBox* PictCancella;
  ui::PictureBox* PictApplicaSfondi;
  ui::PictureBox* PictOK;
  ui::PictureBox* Picture3;  // the chooser of a new background's kind
  ui::PictureBox* PictTipoSfondo;
  ui::PictureBox* Picture4;  // "Sfondo colorato"
  ui::PictureBox* Picture5;  // "Sfondo fotografico"
  ui::PictureBox* Picture7;  // "Annulla"
  ui::PictureBox* Picture6;  // progress
  ui::Label* LabPagine;
  ui::PictureBox* PictRiattiva;

  // The window's table: the collection's rows of the album table, and the ones saved here.
  TabellaSfondiPersonali SfondiPersonaliGestione;
  std::int16_t RigaSfondo = 0;
  std::int16_t NumeroSfondiAlbum = 0;
  bool SfondoNonSalvato = false;
  bool CreazioneInCorso = false;
  QString FotoScelta;
  QString TipoNuovoSfondo;
  float RapportoFoto = 0;
  float RapportoPagina = 0;
  float RapportoSelezione = 0;
  QRect SelezioneMemorizzata;
  double ScalaX = 1, ScalaY = 1;  // picture pixels per view pixel of the fitted picture
  int LarghezzaStampaSfondo = 0, AltezzaStampaSfondo = 0;
  int PaginaLarghezzaLoad = 0, PaginaAltezzaLoad = 0;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void Form_Unload(int& Cancel) override;
  void pulsanti_mod_Norm() override;

  void riempieListaSfondi();
  void AggiornaElencoPrincipale();
  void ImageEnMultiX1_ThumbClick(int indice);
  void PictCancella_Click();
  void PictOK_Click();
  void PictChiudiElenco_Click();
  void Pict_Nuovo_Click();
  void Picture7_Click();
  void Picture5_Click();
  void Picture4_Click();
  void Pict_modificaFoto_Click();
  void ImageEnX1_CanvasMouseDown(int Button, int Shift, int X, int Y);
  void ImageEnX1_CanvasMouseUp(int Button, int Shift, int X, int Y);
  void PictRiattiva_Click();
  void Ridimensiona();
  void Pict_salva_Click();

 private:
  void Abilita(bool on);
  void Passo(int n);
  void MettiSelezione();
  // The whole picture fitted into the page box and centred in it.
  void AdattaAllaVista();
  QString DatiOCartella(const QString& nome) const;
  std::int16_t larghezzaBarra_ = 0;
  float passo_ = 0;
};

}  // namespace q4
