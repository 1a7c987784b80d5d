#pragma once
// One generator per kind of installation data; GeneraTutto runs them in turn. Each writes under
// the program folder `cartella`, reports what failed on stderr and returns false on failure.
#include <QString>

#include "data/manifesto.h"

namespace q4data {

// The button pictures of the picture stores and of the windows that keep their own.
bool GeneraPulsanti(const QString& cartella);
// The frame every dialog shares, the progress bar and the panel backgrounds.
bool GeneraCornici(const QString& cartella);
// The page backgrounds of each format ("Modello_O", "Modello_V", "Modello_Q": "Modelli Pagina/
// <category>/pagina" and "/nav"), the fixed page images ("Fondini"), the default page picture
// ("modello pagina/Modello_pagina.jpg") and the print and personal background folders.
bool GeneraModelliPagina(const QString& cartella);
// The illustrations the notices show ("FormMsgRotate", "FormCRTLavviso", "FormMsgInput":
// "pulsanti/<window>/Picture<n>.png"), the manifest's Genere::Illustrazione entries.
bool GeneraImmaginiDialoghi(const QString& cartella);
// The frames and masks of the photo layers and their category menus ("Effetti": "cornici",
// "maschere", "MenuCornici.txt", "MenuMaschere.txt").
bool GeneraEffetti(const QString& cartella);
// What the navigator strips of each format read: the backgrounds and layouts menus, the
// backgrounds of built page thumbnails ("Fondini/COPERTINA-NAV-INTERNA.jpg", "modello pagina/
// Modello_navigatore.jpg") and the layout templates ("Modelli Pagina/[Layout10x15/]Layout" and
// "LayoutClassico", "Layout_<n>/dati.txt", "dati_Lab.txt", "<number>.jpg").
bool GeneraNavigatori(const QString& cartella);
// The installation settings of the online services ("ServerOnline.ini"), with no server address.
bool GeneraImpostazioniServer(const QString& cartella);
// What only the lab print reads, each format's and effect's picture at print size: the print
// backgrounds of every page-background category ("Modelli stampa/<category>/<nn>.jpg"), the
// blank print pages ("modello_0_0.jpg", "modello_0_30.jpg", "modello_0.jpg") and the blank
// sheet templates ("vuoto-doppio_0.jpg", "vuoto-doppio_30.jpg").
bool GeneraModelliStampa(const QString& cartella);
// The print frames, masks and shadow ("Effetti/cornici/stampa", "Effetti/maschere/stampa") and
// the crop-mark strips ("Effetti/Rif alto.jpg", "Rif basso", "Rif SX", "Rif DX").
bool GeneraEffettiStampa(const QString& cartella);
// Removes pictures under "pulsanti/" that the manifest no longer names, so an old build leaves
// nothing behind.
bool TogliImmaginiAvanzate(const QString& cartella);

// Frame and panel pictures are drawn by GeneraCornici, illustrations by GeneraImmaginiDialoghi,
// every other picture by GeneraPulsanti.
bool DiCornice(Genere genere);

}  // namespace q4data
