#pragma once
// The edition switch: which file commands the main window offers. This build is the
// customers' edition: print to JPEG, print to PDF, import and the album print parameters are
// not offered (the commands behind them are complete), Export is. The settings are fixed when
// the program is built; nothing read at run time changes them.
namespace q4 {

struct ComandiEdizione {
  bool StampeVisibili = true;        // the print refresh shows both print buttons, hides Export
  bool SoloPDF = false;              // ... then hides the JPEG print button
  bool SoloJPG = false;              // ... then hides the PDF print button
  bool StampaAbilitata = false;      // ... then shows the JPEG print button; off: hides both
  bool EdizioneClienti = true;       // the customers' layout of the file-command panels
  bool SenzaImportaEsporta = false;  // neither import nor export
  bool EsportaDopoApertura = true;   // Export shown after an album is opened
};

// This build's settings: the customers' edition, or the lab's when built with
// Q4_EDIZIONE_LABORATORIO (the print buttons and the print parameters shown).
#ifdef Q4_EDIZIONE_LABORATORIO
inline constexpr ComandiEdizione EdizioneInUso{.StampaAbilitata = true, .EdizioneClienti = false};
#else
inline constexpr ComandiEdizione EdizioneInUso{};
#endif

}  // namespace q4
