/*
 * Runs the dialogs as a small state machine: each case calls the hooks of one step and names the
 * next, until a path returns the kind of album or Nessuna. Only the current step and the printer
 * flag are kept here; what the user chose is asked again through Vale wherever the path divides.
 */
#include "filecmds/NuovoAlbum.h"

namespace q4 {

namespace {
// Calling an empty std::function throws, so an empty dialog counts as cancelled, an empty question
// as no, and an empty action is skipped.
bool Esegui(const std::function<bool()>& f) { return f ? f() : false; }
bool Vale(const std::function<bool()>& f) { return f && f(); }
void Fai(const std::function<void()>& f) {
  if (f) f();
}
}  // namespace

StradaNuovoAlbum SequenzaNuovoAlbum(const PassiNuovoAlbum& p) {
  enum Passo {
    Formato,
    Stampante,
    Composizione,
    NomeLibero,
    Preset,
    Preparazione,
    NomeAuto,
    Effetti,
    FotoAuto,
    FotoProvini
  };
  Passo passo = Formato;
  bool chiestoStampante = false;
  for (;;) {
    switch (passo) {
      case Formato:
        if (!Esegui(p.Formato)) {
          Fai(p.NascondiLista);
          return StradaNuovoAlbum::Nessuna;
        }
        passo = Stampante;
        break;
      case Stampante:
        // Cleared on every entry: after a return to the format step the album may have become
        // square, and a cancelled composition must then go to the format, not to a printer dialog
        // that was not shown.
        chiestoStampante = false;
        if (!Vale(p.Quadrato)) {
          if (!Esegui(p.Stampante)) {
            Fai(p.TogliUltimaRiga);
            passo = Formato;
            break;
          }
          chiestoStampante = true;
        }
        passo = Vale(p.Provini) ? Preset : Composizione;
        break;
      case Composizione:
        Fai(p.PrimaDellaComposizione);
        if (!Esegui(p.Composizione)) {
          Fai(p.TogliUltimaRiga);
          passo = chiestoStampante ? Stampante : Formato;
          break;
        }
        passo = Vale(p.Automatica) ? Preparazione : NomeLibero;
        break;
      case NomeLibero:
        if (!Esegui(p.Nome)) {
          Fai(p.TogliUltimaRiga);
          passo = Composizione;
          break;
        }
        passo = Preparazione;
        break;
      case Preset:
        Fai(p.PresetProvini);
        passo = Preparazione;
        break;
      case Preparazione:
        // Going back past this step and forward again repeats it, so the hook must bear several
        // calls in one sequence.
        Fai(p.Preparazione);
        if (Vale(p.Provini))
          passo = FotoProvini;
        else if (Vale(p.Automatica))
          passo = NomeAuto;
        else
          return StradaNuovoAlbum::Libera;
        break;
      case NomeAuto:
        if (!Esegui(p.Nome)) {
          Fai(p.TogliUltimaRiga);
          passo = Composizione;
          break;
        }
        passo = Effetti;
        break;
      case Effetti:
        if (!Esegui(p.Effetti)) {
          Fai(p.TogliUltimaRiga);
          passo = NomeAuto;
          break;
        }
        passo = FotoAuto;
        break;
      case FotoAuto:
        if (!Esegui(p.Foto)) {
          Fai(p.FotoAnnullate);
          passo = Effetti;
          break;
        }
        return StradaNuovoAlbum::Automatica;
      case FotoProvini: {
        // The result is held back because OpzioniProvini has to run before a cancel is dealt with.
        const bool scelte = Esegui(p.Foto);
        Fai(p.OpzioniProvini);
        if (!scelte) {
          Fai(p.FotoAnnullate);
          passo = Stampante;
          break;
        }
        return StradaNuovoAlbum::Provini;
      }
    }
  }
}

}  // namespace q4
