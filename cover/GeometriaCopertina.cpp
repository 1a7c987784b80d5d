/*
 * Works out the cover window's measurements as plain numbers, without moving any control. The
 * spine width comes first: the layout, the marker and the outside test all take it as an argument
 * and add it to the cover's own width. The figures of the open album and of its format are read
 * from album() and fondazione() at each call, so nothing is cached here and a changed page count
 * shows at the next call.
 */
#include "cover/GeometriaCopertina.h"

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

// With N = 24, t = 1 and p = 4 the bracket is 23.62 + 11.81 * 20 / 4 = 82.67, and a rapporto of
// 0.5 makes the spine 41.335 wide. A p of zero or less counts as 1, which keeps the division
// valid. The product is already double when it is divided by p, so no integer division cuts it.
Dorso CalcolaDorso(int N, float t, int p, float rapporto) {
  Dorso d;
  if (p <= 0) p = 1;
  // The sheets are not rounded: an odd page count on the laser printer gives half a sheet.
  const double parentesi = 23.62 + 11.81 * static_cast<double>(t) * (N - 4) / p;
  d.parentesi = static_cast<float>(parentesi);
  d.larghezza = rapporto * d.parentesi;
  return d;
}

float LarghezzaDorsoAlbum() {
  const StatoAlbum& a = album();
  const StatoFondazione& f = fondazione();
  return CalcolaDorso(a.NumeroPagine, a.SpessoreCarta, f.PaginePerFoglio, f.RapportoCopertina)
      .larghezza;
}

MisureCopertinaFinestra MisureCopertinaCorrenti(float dorso) {
  const StatoFondazione& f = fondazione();
  MisureCopertinaFinestra m;
  m.larghezza = f.CopertinaLarghezza;
  m.altezza = f.CopertinaAltezza;
  m.sinistra = f.CopertinaSinistra;
  m.alto = f.CopertinaAlto;
  m.telaioLarghezza = f.CopertinaTelaioLarghezza;
  m.telaioAltezza = f.CopertinaTelaioAltezza;
  m.dorso = dorso;
  return m;
}

DisposizioneCopertina DisponiCopertina(const MisureCopertinaFinestra& m, bool massimizzata,
                                       double larghezzaNormale, double W, double H,
                                       const QString& formato, double strumenti) {
  DisposizioneCopertina d;
  float z = 1;
  // A window grown from 1000 to 1500 gives 1.5 + 0.22 = 1.72. Without a positive normal width the
  // zoom stays 1, even when maximised.
  if (massimizzata && larghezzaNormale > 0) z = static_cast<float>(W / larghezzaNormale) + 0.22f;
  d.zoom = z;
  const double mw = (m.telaioLarghezza + m.dorso) * static_cast<double>(z);
  const double mh = m.telaioAltezza * static_cast<double>(z);
  const double cw = (m.larghezza + m.dorso) * static_cast<double>(z);
  const double ch = m.altezza * static_cast<double>(z);
  const bool quad = formato == QLatin1String("quad");
  const double a = quad ? 6 : 0;
  const double b = quad ? 50 : 0;
  // With W = 1000, mw = 600 and strumenti = 80, "vert" starts at 400 / 2 - 30 = 170 and the other
  // formats at 320 / 2 = 160.
  const double ml = formato == QLatin1String("vert") ? (W - mw) / 2 - 30 : (W - mw - strumenti) / 2;
  const double mt = H / 2 - mh / 2 - b;
  d.modello = QRectF(ml, mt, mw, mh);
  // The canvas is centred across the template but sits 6 % of the template's height above its
  // middle: with mh = 500 and ch = 400 it starts 50 - 30 = 20 below the template's top, or 26 for
  // "quad".
  d.tela = QRectF(ml + (mw - cw) / 2, mt + a + (mh - ch) / 2 - mh * 6 / 100, cw, ch);
  return d;
}

Marcatore MarcatoreDorso(float larghezzaCopertina, float dorso, float zoom) {
  // In twips of the canvas the marker is 15.15152 x zoom x spine wide (15 / 0.99), centred.
  Marcatore m;
  // A spine of 40 at zoom 1 gives 606.06 twips, or 40.4 pixels at 15 twips each. On a cover 560
  // wide the marker starts at (4500 - 303.03) / 15 = 279.8.
  const double larghezzaTwips = 15.15152 * (static_cast<double>(zoom) * dorso);
  const double sinistraTwips =
      (static_cast<double>(larghezzaCopertina) + dorso) * 15 * zoom / 2 - larghezzaTwips / 2;
  m.larghezza = larghezzaTwips / 15;
  m.sinistra = sinistraTwips / 15;
  return m;
}

bool controlloFuoriCampo(double sinistra, double alto, double larghezza, double altezza,
                         float dorso) {
  const StatoFondazione& f = fondazione();
  return FuoriPagina(sinistra, alto, larghezza, altezza,
                     static_cast<double>(f.CopertinaLarghezza) + dorso, f.CopertinaAltezza);
}

}  // namespace q4
