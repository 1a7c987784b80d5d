/*
 * Chooses the pictures of the photo tool buttons from a table, according to the set asked for and
 * the state of the current photo's slot. Both public set functions run the same loop and differ
 * only in the table column they read. Drawing goes through the window's MostraPulsante callback,
 * and without it no picture is set. The hover function resets the pictures first and then
 * highlights a single button.
 */
#include "editing/photos/PulsantiFoto.h"

#include <QString>

#include "album/DatiAlbum.h"
#include "editing/photos/FinestraFoto.h"

namespace q4 {

namespace {

// When a row of the table applies.
enum class Se { Sempre, ConNota, SenzaNota, FotoBloccata, FotoSbloccata };

// One button's picture in each set, with the condition for using the row. The button is a pointer
// to member, so one table serves every FinestraFoto.
struct ImmagineBlocco {
  ui::PictureBox* FinestraFoto::*pulsante;
  const char* bloccata;   // the picture of the locked set; null: the set leaves the button
  const char* sbloccata;  // the picture of the unlocked set; null: likewise
  Se condizione = Se::Sempre;
  bool bis = false;  // the picture is of FormPulsantiBis
};

// A button may have several rows, whose conditions or null names keep them from competing within a
// set. The locked set on an unlocked photo therefore leaves the delete and lock buttons as they
// are.
const ImmagineBlocco ImmaginiBlocco[] = {
    {&FinestraFoto::Pict_allineaSU, "Pict_allineaSU_Norm", "Pict_allineaSU_press"},
    {&FinestraFoto::Pict_allineaGiu, "Pict_allineaGiu_norm", "Pict_allineaGiu_press"},
    {&FinestraFoto::Pict_allineaSX, "Pict_allineaSX_norm", "Pict_allineaSX_press"},
    {&FinestraFoto::Pict_allineaDX, "Pict_allineaDX_norm", "Pict_allineaDX_press"},
    {&FinestraFoto::Pict_occhiRossi, "PictOcchio_Norm", "PictOcchio_press"},
    {&FinestraFoto::Pict_modificaFoto, "Pict_modificaFoto_Norm", "Pict_modificaFoto_press"},
    {&FinestraFoto::Pict_cancellaFoto, "Pict_cancella_norm", nullptr, Se::FotoBloccata},
    {&FinestraFoto::Pict_cancellaFoto, nullptr, "Pict_cancella_press"},
    {&FinestraFoto::Pict_ombra_OFF, "PictOmbra_OFF_norm", "PictOmbra_OFF_Press"},
    {&FinestraFoto::Pict_ombra, "PictOmbra_norm", "PictOmbra_press"},
    {&FinestraFoto::Pict_ruota_off, "PictRuota_off_norm", "PictRuota_off_Press", Se::Sempre, true},
    {&FinestraFoto::Pict_ruota, "PictRuota_norm", "PictRuota_Press", Se::Sempre, true},
    {&FinestraFoto::Pict_ritaglio, "Pic_ritaglio_off_norm", "Pic_ritaglio_off_press", Se::ConNota},
    {&FinestraFoto::Pict_ritaglio, "Pic_ritaglio_norm", "Pic_ritaglio_press", Se::SenzaNota},
    {&FinestraFoto::Pict_BloccaFoto, "Pict_blocca_OFF_press", "Pict_blocca_OFF_press",
     Se::FotoBloccata},
    {&FinestraFoto::Pict_BloccaFoto, nullptr, "Pict_blocca_press", Se::FotoSbloccata},
};

void MostraInsieme(FinestraFoto& ff, bool insiemeBloccato) {
  if (!ff.MostraPulsante) return;
  const DatiFoto* slot = SlotFotoCorrente();
  const bool bloccata = !slot || slot->Bloccata != Falso;
  // Only the text before the first "|" counts: "a|b" has a note, "|b" has none.
  const bool nota = slot && !slot->ParamRitaglio.section(u'|', 0, 0).isEmpty();
  for (const ImmagineBlocco& r : ImmaginiBlocco) {
    const char* nome = insiemeBloccato ? r.bloccata : r.sbloccata;
    if (!nome) continue;
    switch (r.condizione) {
      case Se::Sempre:
        break;
      case Se::ConNota:
        // Here continue moves on to the next row, while break only leaves the switch and lets the
        // row be drawn.
        if (!nota) continue;
        break;
      case Se::SenzaNota:
        if (nota) continue;
        break;
      case Se::FotoBloccata:
        if (!bloccata) continue;
        break;
      case Se::FotoSbloccata:
        if (bloccata) continue;
        break;
    }
    // A window without this button holds null in the member and the row is passed over.
    if (ui::PictureBox* p = ff.*r.pulsante) ff.MostraPulsante(p, QString::fromLatin1(nome), r.bis);
  }
}

}  // namespace

void PulsantiFotoBloccata(FinestraFoto& ff) { MostraInsieme(ff, true); }
void PulsantiFotoSbloccata(FinestraFoto& ff) { MostraInsieme(ff, false); }

void PassaggioStrumentoFoto(FinestraFoto& ff, ui::PictureBox* pulsante, const QString& giallo,
                            const QString& grigio, bool bis) {
  // Runs before the scope test, so the previous highlight is cleared even when no new one follows.
  if (ff.pulsanti_mod_foto_Norm) ff.pulsanti_mod_foto_Norm();
  if (album().AmbitoFoto != QLatin1String("foto") || !ff.MostraPulsante) return;
  const DatiFoto* slot = SlotFotoCorrente();
  const bool bloccata = !slot || slot->Bloccata != Falso;
  // A tool without a grey picture shows `giallo` even on a locked photo.
  ff.MostraPulsante(pulsante, bloccata && !grigio.isEmpty() ? grigio : giallo, bis);
}

}  // namespace q4
