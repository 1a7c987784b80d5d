#pragma once
// The cover's geometry as plain values: the spine from the page count and the paper, the two
// layouts of the cover window (template, canvas and zoom), the red spine marker and the test of
// the cover area. No window: the cover editor places its controls from these.
#include <QRectF>
#include <QString>

namespace q4 {

// The spine: the bracket 23.62 + 11.81 x t x (N - 4) / p in print pixels (double precision, kept
// as single) and that times RapportoCopertina in canvas pixels.
struct Dorso {
  float parentesi = 0;
  float larghezza = 0;
};
Dorso CalcolaDorso(int numeroPagine, float spessoreCarta, int paginePerFoglio,
                   float rapportoCopertina);
// The spine of the open album in canvas pixels: its page count and paper, the pages a sheet of
// its printer holds and the cover's scale (ImpostaFormatoCopertina).
float LarghezzaDorsoAlbum();

// The cover geometry a layout reads (ImpostaFormatoCopertina's values and the spine).
struct MisureCopertinaFinestra {
  float larghezza = 0, altezza = 0;              // CopertinaLarghezza, CopertinaAltezza
  float sinistra = 100, alto = 100;              // CopertinaSinistra, CopertinaAlto
  float telaioLarghezza = 0, telaioAltezza = 0;  // the template without the spine
  float dorso = 0;                               // LarghezzaDorso
};
MisureCopertinaFinestra MisureCopertinaCorrenti(float dorso);

// One layout of the window: template and canvas in window pixels, the zoom.
struct DisposizioneCopertina {
  QRectF modello;
  QRectF tela;
  float zoom = 1;
};
// The template and canvas sizes of the normal layout (zoom 1) or of the maximised one (zoom
// W2 / W1 + 0.22), then both centred in the window of W x H as the size command does: for
// "vert" on the window less 30, for the other formats beside the tool column of `strumenti`
// pixels; "quad" 50 pixels higher with the canvas 6 lower inside the template.
DisposizioneCopertina DisponiCopertina(const MisureCopertinaFinestra& m, bool massimizzata,
                                       double larghezzaNormale, double W, double H,
                                       const QString& formato, double strumenti);

// The red spine marker inside the canvas control, in its pixels: about 1 % wider than the
// spine at the zoom, centred on the canvas.
struct Marcatore {
  double sinistra = 0, larghezza = 0;
};
Marcatore MarcatoreDorso(float larghezzaCopertina, float dorso, float zoom);

// True when the box lies wholly outside the cover area (both covers and the spine); a box that
// touches an edge is inside.
bool controlloFuoriCampo(double sinistra, double alto, double larghezza, double altezza,
                         float dorso);

}  // namespace q4
