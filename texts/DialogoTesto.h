#pragma once
// The work of the text dialogs without their window: the opening on a text object, the font
// and size lists, the box computation and every command, on the text a binding names (the
// page canvas's selected text, or the cover's). FormTesti and FormTestiCopertina show it;
// CreaILtesto runs the opening and the box computation alone, with no window.
//
// Every command writes the edited object at once. The opening changes nothing of the object
// but its fitted box: its font, size and angle are taken into the lists and the rotation as
// they are, without running the reactions of a choice.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "texts/AdattaBox.h"
#include "texts/StatoTesti.h"

namespace q4 {

// The page canvas's selected text (TestoCorrente), refreshed by the page's aggiornaTesto.
LegameTesto LegamePagina(imaging::ImageCanvas& tela);
// The page editor's canvas: testi().TelaPagina when set, else the loaded window's ImageEnX1;
// empty while there is neither.
LegameTesto LegamePagina();
// The cover canvas's selected text (TestoCorrenteCopertina), refreshed by the cover editor's
// refresh, or by the texts' own when the cover editor gave none.
LegameTesto LegameCopertina();

// The text of a multi-line box as the object keeps it (lines joined by CR LF), and back.
QString TestoDaCasella(const QString& casella);
QString TestoPerCasella(const QString& oggetto);

class DialogoTesto {
 public:
  explicit DialogoTesto(LegameTesto legame);

  const LegameTesto& Legame() const { return legame_; }
  bool Multilinea() const { return TipoTesto == u"11"; }

  // ---- opening and the box --------------------------------------------------------------
  void Apri();
  void CalcolaBoxTesto();

  // ---- commands ---------------------------------------------------------------------------
  void TestoCambiato(const QString& testo);  // the text as the object keeps it
  void SceltaFont(int indice);               // an entry of ElencoFont
  void SceltaDimensione(int indice);         // an entry of ElencoDimensioni
  void Allinea(int codice);                  // 0 left, 2 centre, 1 right
  void Grassetto();
  void Corsivo();
  // The case button on `testo` with the selection [inizio, inizio + lunghezza): the selected
  // characters in upper case in the lower-case mode, in lower case in the other; the mode
  // flips. Returns the new text (the caller puts it in the box, which reports the change).
  QString CambiaCaso(const QString& testo, int inizio, int lunghezza);
  // The rotation bar's value (-90 to 90): the text turns by its negative.
  void Ruota(int valore);
  // Enter in the rotation box: its leading number rounded; false, and nothing changed, when
  // it lies outside -90 to 90.
  bool RuotaDaCasella(const QString& casella);
  void Ombra();
  void ScegliAmbito(const QString& ambito);  // "testo" clears the toggles
  void InvertiCarattere();
  void InvertiDimensione();
  void InvertiAllineamento();
  void InvertiColore();
  void MemoBordoAttivo();  // the dialog's activation: the box shows its border
  // OK: the text and its box written once more, the new-text defaults, the dialog confirmed.
  void Conferma();

  // ---- what the window shows ------------------------------------------------------------
  QString TestoInModifica;
  QString NomeFont;
  QString DimensioneFont;  // the height as text
  QString TipoTesto;
  int AllineamentoTesto = 0;
  QStringList ElencoFont;
  int IndiceFont = -1;
  QStringList ElencoDimensioni;
  int IndiceDimensione = -1;
  // The tuning boxes: the factors of the current font, as the table writes them.
  QString TextLarghezza, TextInterlinea, TextMaiuscole;
  int AngoloTesto = 0;     // the rotation bar
  QString TestoRotazione;  // the rotation box
  std::int32_t NumeroRighe = 1;
  QStringList RigheTesto;
  int LarghezzaCalcolata = 0;  // Label4
  int AltezzaStampa = 0;       // LabAltStampa

 private:
  QString Leggi(const char* chiave) const;
  void Scrivi(const char* chiave, const QString& valore);
  void RiempiDimensioni(bool tieniAltezza);
  void TuningDaRiga(int riga);
  FattoriFont Fattori() const;

  LegameTesto legame_;
};

}  // namespace q4
