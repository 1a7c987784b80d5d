#pragma once
// The picture buttons of the photo dialogs: each with its resting and its mouse-over picture,
// from FormPulsanti or FormPulsantiBis.
#include <QString>
#include <vector>

#include "platform/forms/controls.h"

namespace q4 {

class FinestraDialogo;

struct ImmaginiPulsante {
  ui::PictureBox* pulsante = nullptr;
  QString normale, giallo;
  bool bis = false;  // the pictures come from FormPulsantiBis
};

// A picture button of `finestra` showing its resting picture, sized to it (to the given size
// while the picture is missing).
ui::PictureBox* CreaPulsanteFoto(QWidget* finestra, const QString& nome, const QString& immagine,
                                 bool bis, int larghezza, int altezza);
void MostraImmagineFoto(ui::PictureBox* pulsante, const QString& immagine, bool bis);

// A set of buttons: every one back to its resting picture, or one showing its mouse-over one.
class PulsantiFoto {
 public:
  void Aggiungi(ui::PictureBox* p, const QString& normale, const QString& giallo, bool bis) {
    voci_.push_back({p, normale, giallo, bis});
  }
  // A button of `finestra` made and added at once: under the pointer every button of the window
  // goes back to rest and this one shows its mouse-over picture.
  ui::PictureBox* Crea(FinestraDialogo& finestra, const char* nome, const char* normale,
                       const char* giallo, bool bis, int larghezza, int altezza);
  void TuttiNormali() const;
  void Giallo(ui::PictureBox* p) const;

 private:
  std::vector<ImmaginiPulsante> voci_;
};

}  // namespace q4
