/*
 * Puts the design texts on whichever controls a window hands over. A table pairs each tooltip with
 * a member of ControlliConTesto, so one loop serves both windows. Captions and opacity bars are
 * set after it, each behind its own null check, while the lock button's tooltip is worked out on
 * demand.
 */
#include "editing/photos/TestiStrumenti.h"

#include <QWidget>

#include "platform/forms/controls.h"

namespace q4 {

namespace {

struct Suggerimento {
  // A pointer to a member, not to a widget: it is resolved against the struct passed in, so the
  // constant table is tied to no window.
  QWidget* ControlliConTesto::*controllo;
  const char* testo;
};

const char* const kRuota =
    "ruota la  foto selezionate (spostarsi col mouse sugli angoli della foto e ruotare)";

const Suggerimento kSuggerimenti[] = {
    {&ControlliConTesto::Pict_allineaSU, "allinea in alto "},
    {&ControlliConTesto::Pict_allineaGiu, "allinea in basso"},
    {&ControlliConTesto::Pict_allineaSX, "allinea a sinistra"},
    {&ControlliConTesto::Pict_allineaDX, "allinea a destra"},
    {&ControlliConTesto::Pict_PortaSu, "porta avanti la foto selezionata"},
    {&ControlliConTesto::Pict_PortaGiu, "porta dietro la foto selezionata"},
    {&ControlliConTesto::Pict_ingrandisce, "ingrandisce la foto selezionata"},
    {&ControlliConTesto::Pict_riduce, "riduce la foto selezionata"},
    {&ControlliConTesto::Pict_ripristina,
     "ripristina la foto originale e toglie tutti gli effetti"},
    {&ControlliConTesto::Pict_ritaglio, "ritaglia la  foto selezionate"},
    {&ControlliConTesto::Pict_modificaFoto, "modifica la foto selezionata"},
    {&ControlliConTesto::Pict_occhiRossi, "toglie gli occhi rossi alla foto selezionata"},
    {&ControlliConTesto::Pict_ruota, kRuota},
    {&ControlliConTesto::Pict_ruota_off, kRuota},
    {&ControlliConTesto::Pict_BloccaFoto, "blocca/sblocca la foto selezionata"},
    {&ControlliConTesto::Pict_cancellaFoto, "cancella la foto selezionata"},
    {&ControlliConTesto::Pict_p_storia, "visualizza i passi della storia delle operazione"},
    {&ControlliConTesto::Pict_chiudiStoria, "chiude la lista della storia"},
    {&ControlliConTesto::PictCaricaFoto, "importa le foto da una o più cartelle a scelta"},
    {&ControlliConTesto::PictCancellaEffetto,
     "rimuove la maschera o la cornice alla foto selezionata"},
};

// The range goes in before the value, so that 10 already lies within 0 to 255 when it is set.
void BarraOpacita(ui::HScrollBar* b) {
  if (!b) return;
  b->SetMin(0);
  b->SetMax(255);
  b->SetSmallChange(2);
  b->SetLargeChange(10);
  b->SetValue(10);
}

}  // namespace

void TestiDiProgetto(const ControlliConTesto& c) {
  // c.*s.controllo reads as c.*(s.controllo); a null result is a control the window lacks. The
  // texts are UTF-8 because some hold accented letters.
  for (const Suggerimento& s : kSuggerimenti)
    if (QWidget* w = c.*s.controllo) w->setToolTip(QString::fromUtf8(s.testo));
  // ControlliComuni does not fill this one: a window that wants the heading sets it itself.
  if (c.TitoloSfondo) {
    c.TitoloSfondo->SetCaption(QStringLiteral("opzioni per lo sfondo"));
    c.TitoloSfondo->SetFontName(QStringLiteral("Arial"));
    c.TitoloSfondo->SetFontSize(8.25);
    c.TitoloSfondo->SetFontItalic(true);
    c.TitoloSfondo->SetTransparent(true);
  }
  for (ui::Label* l : {c.LabPerCento, c.LabPerCento_sfondo})
    if (l) l->SetCaption(QStringLiteral("100%"));
  BarraOpacita(c.HScroll1);
  BarraOpacita(c.HScroll2);
}

// Names the action and not the state: a locked photo gives "sblocca".
QString SuggerimentoBloccaFoto(bool bloccata) {
  return bloccata ? QStringLiteral("sblocca la foto selezionata")
                  : QStringLiteral("blocca la foto selezionata");
}

}  // namespace q4
