#pragma once
// The rules of the effects dialog of an automatic album, free of its window: the four category
// menus copied from the page editor's, the options and how they exclude one another, the list
// the thumbnail strip shows, the previews, the random choice and a picked thumbnail. Everything
// it decides lands in the hand-over (composizione(), and the categories where their owners keep
// them); the window only shows the state `v` and forwards the clicks.
#include <QString>
#include <vector>

namespace q4 {

struct MenuEffetti {
  struct Voce {
    QString didascalia;
    bool abilitata = true;
    int posizione = 0;  // the line of the page editor's menu (1 up): the index of its counts
  };
  std::vector<Voce> sfondi, maschere, cornici, layout;
};

// The menus from the installation's menu files. Backgrounds: every category but the entry that
// opens the personal-backgrounds dialog; a cover category is listed disabled; the personal
// category is captioned "personalizzati". Entries are found by caption, wherever they stand.
MenuEffetti CaricaMenuCorniciSfondi();

// The line (1 up) of the category `categoria` ("filetti\", letter case ignored) in a menu; 0
// when the menu does not hold it.
int PosizioneCategoria(const std::vector<MenuEffetti::Voce>& menu, const QString& categoria);

// A thumbnail file's caption: its name without folder and extension ("07").
QString DidascaliaMiniatura(const QString& file);
// The file of item `numero` of a list: the number with at least two digits, ".jpg" ("07.jpg",
// "583920114.jpg" for a personal background).
QString NomeFileVoce(double numero);

struct VistaEffetti {
  QString ElencoAttivo;  // "sfondo", "maschera", "cornice" or "layout"
  bool Sfondo = false, Maschera = false, Cornice = false, Ombra = false, TuttaPagina = false;
  bool Inizio = false, Fine = false;
  bool EffettiAbilitati = true;  // the frame, mask and shadow ticks and labels
  bool TabSfondi = false, TabMaschere = false, TabCornici = false;
  bool Striscia = true, Casuale = false;
  // The strip to be cleared and filled again with ElencoAttivo's list (and shown); the window
  // clears it once done.
  bool Riempi = false;
  bool SfondoCasuale = false, MascheraCasuale = false, CorniceCasuale = false;
  // The preview files; empty when the preview is hidden and emptied.
  QString AnteprimaSfondo, AnteprimaMaschera, AnteprimaCornice;
  QString CartellaSfondo, CartellaMaschera, CartellaCornice, CartellaLayout;  // "(Onde)"
};

class OpzioniEffetti {
 public:
  MenuEffetti menu;
  VistaEffetti v;

  // The opening state: the background on with the first category and item 1, frame, mask,
  // shadow, full page and the page ticks off, every number 1, the categories' menu positions.
  void Carica(MenuEffetti m);

  void Click_sfondi();
  void Click_cornici();
  void Click_maschere();
  void Click_ombra();
  void Click_tuttaPagina();
  void Click_testoInizio();
  void Click_testoFine();
  void Mnu_sfondi_Click(int indice);
  void Mnu_maschere_Click(int indice);
  void Mnu_Cornice_Click(int indice);
  void Mnu_Layout_Click(int indice);
  void Tab(int indice);  // 0 layouts, 1 frames, 2 masks, 3 backgrounds
  void Miniatura(const QString& didascalia);
  void Casuale();
  void Anteprima(int indice);  // 2 background, 3 mask, 4 frame preview clicked
  void OK();

  // The folder the strip lists for ElencoAttivo (absolute); empty for none.
  QString CartellaElenco() const;

 private:
  QString Cartella(const QString& elenco) const;
  QString Voce(const QString& elenco, double numero) const;
  void SpegniCornice();
  void SpegniMaschera();
  void SpegniOmbra();
  // The strip filled with ElencoAttivo's list: shown, its label naming the category without
  // its trailing "\".
  void RiempiElenco();
};

}  // namespace q4
