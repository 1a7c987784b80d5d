#include "photoedit/PulsantiFoto.h"

#include "foundation/ArchiviPulsanti.h"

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

void PulsantiFoto::TuttiNormali() const {
  for (const ImmaginiPulsante& v : voci_) MostraImmagineFoto(v.pulsante, v.normale, v.bis);
}

void PulsantiFoto::Giallo(ui::PictureBox* p) const {
  for (const ImmaginiPulsante& v : voci_)
    if (v.pulsante == p) MostraImmagineFoto(v.pulsante, v.giallo, v.bis);
}

}  // namespace q4
