#pragma once
// Small shared routines for names, files and folders: cleaning a photo's file name and making it
// unique in the working folder's source-photo folder, counting files of one extension, the
// characters refused in album and folder names, the working-folder tree, the page-count menu
// from the print settings, the read-only mark, the user's special folders and the locale's
// decimal separator.
//
// They keep no state of their own: they read and write the shared values of fondazione()
// (PercorsoDati, PercorsoLavoro, PercorsoFotoOrigine, the page-count values). Nothing here
// throws or shows a message.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/fs/Esito.h"

namespace ui {
class MenuItem;
}

namespace q4 {

// ---- file names -------------------------------------------------------------------------------

// The name (with its extension, no folder) with each of "£éèòçà°§ì" in the part before its last
// four characters replaced by "x", then made unique by NomeFileUnico.
QString PulisceNomeFile(const QString& nome);
// The same replacement alone, without making the name unique.
QString SostituisceCaratteriNome(const QString& nome);

// A name under which nothing exists yet in the working folder's source-photo folder
// (PercorsoDati + "/progetti/Temp/FotoOrigine") nor in `fotoAlbumSalvato` (the saved album's
// "FotoOrigine", when the album was saved), letters compared without regard to case: the name
// itself when it is free, else its base (all but the last four characters), "__copia_", one
// more than the highest copy number found, and the last four characters. The number goes on up
// until the name is free, so no copy ever lands on an existing file. The names of `riservati`
// count as taken too: a batch chooses all its names before it writes one file.
QString NomeFileUnico(const QString& nome, const QStringList& riservati = {},
                      const QString& fotoAlbumSalvato = {});

// How many plain files the folder lists (hidden files and folders are not counted) whose last
// four characters, in lower case, equal `estensione` (".jpg"). `cartella` is a folder, with or
// without its final separator, or a folder followed by a name pattern ("…/nav/*.jpg").
// 0 for a missing folder.
std::int16_t ContaFileEstensione(const QString& estensione, const QString& cartella);

// The text with every double quote replaced by two apostrophes ('').
QString RaddoppiaVirgolette(const QString& testo);

// True for the 17 characters refused in album and folder names:
// ! " % ' * , . / : ; < > ? [ \ ] |
bool CarattereVietato(std::uint8_t codice);
// A key typed into a name box: refused when its character code does not fit in 8 bits or when
// CarattereVietato says so. The name boxes drop the key when this is true.
bool TastoVietato(int codiceCarattere);
// The same for a typed character as the window system gives it: its code is its byte in the
// code page of the album files (so "€" and the typographic quotes are codes below 256 and
// allowed); a character that code page does not hold has no such code and is refused.
bool TastoVietato(QChar carattere);

// ---- folders and files ----------------------------------------------------------------------

// Deletes the working folder PercorsoLavoro with its content, then creates it again with
// "FotoOrigine", "CopiaFoto", "SfondiPersonali" and, under that, "orizzontali", "verticali" and
// "quadrati", each with "nav", "pagina" and "stampa". A folder that cannot be deleted (it holds
// a read-only file) stays with what is left of it, and only the missing folders are made.
// Returns the first failure that left a folder of the tree missing; an empty or relative
// PercorsoLavoro touches nothing and gives 76.
fs::Esito CreaCartelleLavoro();

// Clears the read-only mark of the file when it carries one. Nothing for a missing file.
void TogliSolaLettura(const QString& percorso);

// ---- the page-count menu ----------------------------------------------------------------------

// A window's page-count menu: the menu its entries stand in, the control array Mn_pagine (entry
// 0 comes with the window's design) and the handler every entry's Click calls with its index.
struct MenuPagine {
  ui::MenuItem* contenitore = nullptr;
  std::vector<ui::MenuItem*> Mn_pagine;
  std::function<void(int indice)> Mn_pagine_Click;
};

// Sets PagineMenuPrimo and PagineMinime to 16, PagineMassimeParam and PagineMassime to the
// leading number of the fourth line of "ParamAbb.dat" (read from the program folder's overlay
// first), PassoPagine to 2, and rebuilds the menu: entry k shows 16 + 2k for every count up to
// PagineMassime; the entries of a longer list go. 60 stands for the count when the file, the
// line or the number is missing or 0, when the file cannot be read, and when the number offers
// no count (below 16) or does not fit a 16-bit whole number; a count above PagineMassimeAlbum,
// what a project file holds, is taken as that.
void CaricaMenuPagine(MenuPagine& finestra);

// ---- the user's system ----------------------------------------------------------------------

// The path of a special folder of the user: 26 application data, 0 desktop, 5 documents. EMPTY
// when the system has no path for it (or no such folder exists); `finestra` is not used.
QString LeggeCartellaSpeciale(std::int32_t numero, std::intptr_t finestra = 0);

// The three special folders the start-up needs: application data into PercorsoAppData, desktop
// into PercorsoDesktop, documents into PercorsoDati (which the start-up then extends with
// "/QUARNELO4"). False when one of them has no path: riga1 and riga2 then hold the message the
// start-up shows before it ends, and the shared values are left as they were.
bool LeggeCartelleSpecialiAvvio(QString& riga1, QString& riga2);

// A setting of the user's locale as text; the empty text when the system has none. The one
// setting the program reads is 14, the decimal separator. `locale` 0, 0x400 (the user's) and
// 0x800 (the system's) name the user's locale; other locales have no setting here.
QString LeggeImpostazioneLocale(std::int32_t locale, std::int32_t informazione);

// True when the decimal separator of the user's locale is exactly ",".
bool SeparatoreDecimaleVirgola();

// The folder "progetti" that holds the albums.
// PercorsoDati + "/progetti".
QString CartellaProgetti(const QString& percorsoDati);
// True when `percorso`, its links resolved, lies inside the "progetti" folder of `percorsoDati`
// and is not that folder itself.
bool DentroProgetti(const QString& percorso, const QString& percorsoDati);
// Deletes a folder with its content only when it lies inside "progetti"; otherwise nothing is
// touched and the result is 70 (permission denied) naming the folder.
fs::Esito CancellaCartellaInProgetti(const QString& percorso, const QString& percorsoDati,
                                     bool forza = false);

}  // namespace q4
