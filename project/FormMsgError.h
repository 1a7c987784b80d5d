#pragma once
// FormMsgError: the modal window that lists the problems of the album check (and of a failed
// open), shows the photos that the lines name, and saves the list as "elenco errori
// reraridad.log" on the desktop when the user asks.
//
// It reads the problem list and its companions from progetto() when it loads (ElencoErrori,
// NumeroErrori, ControlloInCorso, FaseControllo) and changes neither the list nor the album; the
// caller reads nothing back. Narrow layout (ControlloInCorso False): the list alone; wide
// layout: a strip of the photos beside it.
#include <QByteArray>
#include <QString>
#include <vector>

#include "foundation/CorniceDialogo.h"
#include "platform/fs/Esito.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/StatoProgetto.h"

namespace q4 {

inline const QString NomeFileElencoErrori = QStringLiteral("elenco errori reraridad.log");

// One picture of the strip: the file and its caption (the text of the line that names it).
struct MiniaturaErrore {
  QString File;
  QString Didascalia;

  bool operator==(const MiniaturaErrore&) const = default;
};

// The pictures of the wide layout for the lines 1 to `numero` of `righe`, in the order of the
// lines, then of the folder listing. "ANTEPRIME": the line's photo in the working folder's
// "FotoOrigine"; "FOTOORIGINE" and "COPIAFOTO": every preview in the working folder itself whose
// name, without ".jpg" and its last two "_" parts (page and slot), is the photo's base name. Only
// names ending in ".jpg" (lower case) qualify; any other phase word gives none.
std::vector<MiniaturaErrore> MiniatureElencoErrori(const std::vector<RigaErrore>& righe, int numero,
                                                   const QString& fase,
                                                   const QString& percorsoLavoro);

// The bytes of the list file: each line's text in Windows-1252 followed by CR, then the line end
// CR LF (every line ends in 13, 13, 10).
QByteArray TestoElencoErrori(const std::vector<RigaErrore>& righe, int numero);
// Writes the list file on the desktop folder, replacing an older one whole.
fs::Esito ScriviElencoErrori(const QString& percorsoDesktop, const std::vector<RigaErrore>& righe,
                             int numero);

class FormMsgError : public FinestraDialogo {
 public:
  FormMsgError();

  using Striscia = ui::ControlBase<imaging::ThumbStrip>;

  ui::Label* Label1;
  ui::ListBox* List1;
  ui::Label* Label3;
  Striscia* ImageEnMultiX1;
  ui::Label* Label2;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictSalva;
  ui::PictureBox* PictChiudi;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void PictOK_Click();
  void PictSalva_Click();
  void PictChiudi_Click();
  void ImageEnMultiX1_ThumbClick(int idx);
  void PictOK_MouseMove(int Button, int Shift, double X, double Y);
  void PictSalva_MouseMove(int Button, int Shift, double X, double Y);
  void PictChiudi_MouseMove(int Button, int Shift, double X, double Y);
  void Label1_MouseMove(int Button, int Shift, double X, double Y);
  void Label2_MouseMove(int Button, int Shift, double X, double Y);
};

}  // namespace q4
