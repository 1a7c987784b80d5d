#pragma once
// The background opacity bar HScroll2 of the page editor: its value goes at once to the
// background layer of the page canvas, to the level of the shown record's background descriptor
// and to the background layer's data string, shows in per cent and records a history step.
#include <QString>

namespace q4 {

struct FinestraPagina;

// The label text of a bar value: the whole per cent of 255, then "%" (128 gives "50%").
QString TestoPercentuale(int valore);

// The Change (and Scroll) handler of HScroll2, with the bar's value.
void HScroll2_Change(FinestraPagina& finestra);
// The handler's steps for the value v: during a mouse press on the canvas only the label;
// otherwise FotoCorrente 0, layer 0's opacity, the level in Sfondo ("|v|" without blanks),
// fields 0 and 1 of layer 0's string, the label, and the step "opacità sfondo " + the label
// unless the window's SfondoSenzaStoria is set.
// `conPasso` false: a value of a drag in progress, whose step the Change at its end records.
void ApplicaOpacitaSfondo(FinestraPagina& finestra, int valore, bool conPasso = true);

// The photo opacity bar HScroll1 with the value v: during a mouse press on the canvas only the
// label; otherwise the selected photo's layer, its slot and field 14 of its string (" v"), the
// label, and the step "opacità " + the label when `conPasso`.
void ApplicaOpacitaFoto(FinestraPagina& finestra, bool conPasso);

// What the page code does when it sets the bar itself: the bar takes the value (its Change then
// runs when the value differs, as the window wires it) and the handler runs once more directly.
// Without a bar the handler's steps run with the value.
void ImpostaBarraSfondo(FinestraPagina& finestra, int valore);

}  // namespace q4
