/*
 * Builds the dialogs' picture buttons and swaps their normal and yellow images as the mouse moves.
 * Crea registers each button in the list that TuttiNormali and Giallo search.
 */
#include "photoedit/PulsantiFoto.h"

#include "foundation/ArchiviPulsanti.h"
#include "foundation/CorniceDialogo.h"

namespace q4 {

void MostraImmagineFoto(ui::PictureBox* pulsante, const QString& immagine, bool bis) {
  pulsante->SetPicture(bis ? ImmaginePulsantiBis(immagine) : ImmaginePulsanti(immagine));
}

ui::PictureBox* CreaPulsanteFoto(QWidget* finestra, const QString& nome, const QString& immagine,
                                 bool bis, int larghezza, int altezza) {
  auto* p = new ui::PictureBox(finestra, nome);
  p->Move(0, 0, larghezza, altezza);
  p->SetAutoSize(true);
  MostraImmagineFoto(p, immagine, bis);
  return p;
}

ui::PictureBox* PulsantiFoto::Crea(FinestraDialogo& finestra, const char* nome, const char* normale,
                                   const char* giallo, bool bis, int larghezza, int altezza) {
  ui::PictureBox* p = CreaPulsanteFoto(&finestra, QString::fromLatin1(nome),
                                       QString::fromLatin1(normale), bis, larghezza, altezza);
  Aggiungi(p, QString::fromLatin1(normale), QString::fromLatin1(giallo), bis);
  // Resetting comes first: in the other order the reset could undo the highlight just set. The
  // handler keeps `this` and the dialog by reference, so both must live as long as it can fire.
  p->MouseMove = [this, &finestra, p](int, int, double, double) {
    finestra.pulsanti_mod_Norm();
    Giallo(p);
  };
  return p;
}

void PulsantiFoto::TuttiNormali() const {
  for (const ImmaginiPulsante& v : voci_) MostraImmagineFoto(v.pulsante, v.normale, v.bis);
}

// A button that was not registered matches no entry, and nothing changes.
void PulsantiFoto::Giallo(ui::PictureBox* p) const {
  for (const ImmaginiPulsante& v : voci_)
    if (v.pulsante == p) MostraImmagineFoto(v.pulsante, v.giallo, v.bis);
}

}  // namespace q4
