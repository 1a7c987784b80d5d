#include "album/GeometriaFormato.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/Percorsi.h"

namespace q4 {

namespace {

// Page proportions: A4 (297 : 210) for the laser printer, 20x30 (305 : 203) for the
// photographic one.
constexpr double ProporzioneA4 = 1.41428571428571;
constexpr double Proporzione20x30 = 1.50246305418719;

// Every intermediate value is held in single precision before it is used, as in the variables
// that keep it, so the figures match the page editor's layout to the last digit.
float S(double v) { return static_cast<float>(v); }

// Whole pixels, halves to even. A value outside the 16-bit range leaves the target unchanged.
void ArrotondaA16(float v, std::int16_t& destinazione) {
  if (!std::isfinite(v)) return;
  const double r = std::nearbyint(static_cast<double>(v));
  if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
    return;
  destinazione = static_cast<std::int16_t>(r);
}

QString CartellaProgramma() { return QString::fromStdString(CartellaInstallazione().string()); }

// The model folder of the format in the installation data, and the album's personal
// backgrounds of the format in the working folder. The last folder is written "stampa", as the
// working-folder tree creates it, so the path names the folder on a case-sensitive file system.
void ImpostaCartelleFormato(StatoFondazione& f, const QString& sottocartella,
                            const QString& sfondi) {
  f.SottocartellaModello = sottocartella;
  f.PercorsoModello = fs::UnisciPercorso(CartellaProgramma(), sottocartella);
  const QString base =
      fs::UnisciPercorso(f.PercorsoLavoro, QStringLiteral("SfondiPersonali/") + sfondi);
  f.PercorsoSfondiPersNav = fs::UnisciPercorso(base, u"nav");
  f.PercorsoSfondiPersPagina = fs::UnisciPercorso(base, u"pagina");
  f.PercorsoSfondiPersStampa = fs::UnisciPercorso(base, u"stampa");
}

// Print pixels per canvas pixel; a page of no width leaves the scale as it was.
void ImpostaScalaStampa(StatoFondazione& f, double larghezzaStampa) {
  if (f.PaginaLarghezza != 0) f.ScalaStampa = larghezzaStampa / f.PaginaLarghezza;
}

void GeometriaOrizzontale(StatoFondazione& f, bool laser, float n, float m) {
  ImpostaCartelleFormato(f, QStringLiteral("/Modello_O"), QStringLiteral("orizzontali"));
  // The frame top comes from the laser page height, so both printers share it although the
  // photographic page is 25 px lower.
  const float altezzaLaser = S(736.0 - n - 80 - 30);
  f.PaginaAltezza = laser ? altezzaLaser : S(736.0 - n - 80 - 30 - 25);
  f.CornicePaginaAlto = S(40 + (736.0 - m - 41 - altezzaLaser) / 2);
  const double proporzioneCornice = laser ? 1.4567 : 1.54416;
  const float bordo = laser ? 17 : 16;
  f.PaginaSinistra = laser ? 36 : 35;
  f.PaginaLarghezza = S(f.PaginaAltezza * (laser ? ProporzioneA4 : Proporzione20x30));
  f.CornicePaginaAltezza = f.PaginaAltezza + bordo;
  f.CornicePaginaLarghezza = S(f.CornicePaginaAltezza * proporzioneCornice);
  f.FondinoAltezza = f.PaginaAltezza + bordo;
  f.FondinoLarghezza = S(f.FondinoAltezza * proporzioneCornice);
  ImpostaScalaStampa(f, laser ? 3508 : 3602);
  f.MmPerPixel = laser ? S(0.445) : S(0.445 + 0.009);
  f.PaginaAlto = 4;
  f.CornicePaginaSinistra = 10;
  f.FondinoSinistra = 0;
  f.FondinoAlto = 0;
  f.FattoreTestoStampa = S(1.7);
  f.FattoreStampaFormato = 5.5058;
}

// The portrait page has a fixed height: its navigator panel lies at the side.
void GeometriaVerticale(StatoFondazione& f, bool laser) {
  ImpostaCartelleFormato(f, QStringLiteral("/Modello_V"), QStringLiteral("verticali"));
  f.PaginaAltezza = 736 - 90 - 50;
  f.CornicePaginaAlto = S((695.0 - f.PaginaAltezza) / 2 + 40);
  const double proporzioneCornice = laser ? 1.3262 : 1.3924;
  f.PaginaLarghezza = S(f.PaginaAltezza / (laser ? ProporzioneA4 : Proporzione20x30));
  f.CornicePaginaSinistra = laser ? 0 : 10;
  f.CornicePaginaAltezza = f.PaginaAltezza + (laser ? 15 : 16);
  f.CornicePaginaLarghezza = S(f.CornicePaginaAltezza / proporzioneCornice);
  f.FondinoAltezza = f.PaginaAltezza + 16;
  f.FondinoLarghezza = S(f.FondinoAltezza / proporzioneCornice);
  ImpostaScalaStampa(f, laser ? 2480 : 2400);
  f.MmPerPixel = laser ? S(0.499) : S(0.499 + 0.009);
  f.PaginaSinistra = 32;
  f.PaginaAlto = 4;
  f.FondinoSinistra = 0;
  f.FondinoAlto = 0;
  f.FattoreTestoStampa = S(1.9);
  f.FattoreStampaFormato = 6.8;
}

// One square geometry for both printers.
void GeometriaQuadrata(StatoFondazione& f, float n, float m) {
  ImpostaCartelleFormato(f, QStringLiteral("/Modello_Q"), QStringLiteral("quadrati"));
  f.PaginaAltezza = S(736.0 - n - 90);
  f.CornicePaginaAlto = S(40 + (736.0 - m - 41 - f.PaginaAltezza) / 2);
  f.PaginaLarghezza = f.PaginaAltezza;
  f.CornicePaginaAltezza = f.PaginaAltezza + 15;
  f.CornicePaginaLarghezza = f.PaginaLarghezza + 43;
  f.FondinoAltezza = f.PaginaAltezza + 15;
  f.FondinoLarghezza = f.PaginaLarghezza + 45;
  ImpostaScalaStampa(f, 3508);
  f.MmPerPixel = S(0.6);
  f.PaginaSinistra = 37;
  f.PaginaAlto = 4;
  f.CornicePaginaSinistra = 0;
  f.FondinoSinistra = 0;
  f.FondinoAlto = 0;
  f.FattoreTestoStampa = S(2.2);
  f.FattoreStampaFormato = 7.0;
}

struct MisureCopertina {
  float larghezza, altezza, telaioLarghezza, telaioAltezza;
  double larghezzaStampa;  // back and front cover together, without the spine
};

}  // namespace

void ImpostaFormatoPagina(const FinestraFormatoPagina& finestra) {
  StatoFondazione& f = fondazione();
  const QString& formato = album().FormatoAlbum;
  const bool laser = album().TipoStampante != Falso;

  f.LarghezzaFinestra = finestra.LarghezzaInterna;
  f.PaginePerFoglio = laser ? 2 : 1;
  if (formato == u"orizz")
    GeometriaOrizzontale(f, laser, finestra.AltezzaInternaNavigatore, finestra.AltezzaNavigatore);
  else if (formato == u"vert")
    GeometriaVerticale(f, laser);
  else if (formato == u"quad")
    GeometriaQuadrata(f, finestra.AltezzaInternaNavigatore, finestra.AltezzaNavigatore);

  f.ScalaTesto = 1;
  ArrotondaA16(f.PaginaLarghezza, f.MinimoFoto[0]);
  ArrotondaA16(f.PaginaAltezza, f.MinimoFoto[1]);

  if (finestra.PosizionaTela) {
    const float larghezzaTela =
        finestra.PosizionaTela(f.PaginaAlto, f.PaginaSinistra, f.PaginaLarghezza, f.PaginaAltezza);
    f.LarghezzaCanvas = 15 * larghezzaTela;
  }

  f.PercorsoModelliStampa = f.SottocartellaModello + QStringLiteral("/modelli stampa/");
  f.PercorsoModelliPagina = f.SottocartellaModello + QStringLiteral("/Modelli Pagina/");
  f.PercorsoFondini = f.SottocartellaModello + QStringLiteral("/Fondini/");

  // A working folder that is not known yet is never created relative to the current folder.
  if (!f.PercorsoLavoro.isEmpty() && !f.FileSystem.FolderExists(f.PercorsoLavoro)) {
    if (f.FileSystem.CreateFolder(f.PercorsoLavoro).riuscito() && !f.PercorsoFotoOrigine.isEmpty())
      f.FileSystem.CreateFolder(f.PercorsoFotoOrigine);
    LasciaScorrereEventi();
  }
}

void ImpostaFormatoCopertina() {
  StatoFondazione& f = fondazione();
  const QString& formato = album().FormatoAlbum;
  const bool laser = album().TipoStampante != Falso;

  MisureCopertina c{};
  if (formato == u"orizz") {
    f.SottocartellaModello = QStringLiteral("/Modello_O");
    c = laser ? MisureCopertina{640, 225, 668, 279, 7016}
              : MisureCopertina{640, 213, 668, 266, 7205};
  } else if (formato == u"vert") {
    f.SottocartellaModello = QStringLiteral("/Modello_V");
    // The window lifts the canvas 6 % of the template's height above the template's middle,
    // which in these tall templates takes more of the room above the canvas than elsewhere: a
    // template 72 pixels taller than the laser cover (75 than the photographic one, 22 pixels
    // taller) puts the cover's top edge 10.44 pixels below the template's, as in the landscape
    // format, so the board under the cover shows a margin of desk above it.
    c = laser ? MisureCopertina{500, 354, 528, 426, 4961}
              : MisureCopertina{500, 376, 528, 451, 4796};
  } else if (formato == u"quad") {
    f.SottocartellaModello = QStringLiteral("/Modello_Q");
    c = MisureCopertina{640, 320, 668, 368, 7016};
  } else {
    return;
  }
  f.CopertinaLarghezza = c.larghezza;
  f.CopertinaAltezza = c.altezza;
  f.CopertinaSinistra = 100;
  f.CopertinaAlto = 100;
  f.CopertinaTelaioLarghezza = c.telaioLarghezza;
  f.CopertinaTelaioAltezza = c.telaioAltezza;
  f.ScalaStampaCopertina = c.larghezzaStampa / c.larghezza;
  f.RapportoCopertina = S(c.larghezza / c.larghezzaStampa);
  // The millimetres the cover's boxes and captions show are those of the print: a canvas pixel
  // is ScalaStampaCopertina print pixels at 11.81 to the millimetre.
  f.MmPerPixelCopertina = S(f.ScalaStampaCopertina / 11.81);
  f.PercorsoModelliPagina = f.SottocartellaModello + QStringLiteral("/Modelli Pagina/");
  f.PercorsoFondini = f.SottocartellaModello + QStringLiteral("/Fondini/");
}

}  // namespace q4
