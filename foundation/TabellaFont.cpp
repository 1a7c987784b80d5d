/*
 * Turns a built-in list of font lines into the shared font table and answers lookups on it. The
 * lines are first copied into RigheFont, then cut into the trimmed cells of TabellaFont; after
 * that a font name gives a row number, and a row and column give one cell as text. The two build
 * steps must run in that order and before the first lookup; until then a search gives -1 and a
 * cell is empty. Both lists live in fondazione(), so a reset empties them and both steps have to
 * run again. Lines count from 1, rows from 0.
 */
#include "foundation/TabellaFont.h"

#include <QStringList>
#include <array>

#include "foundation/StatoFondazione.h"

namespace q4 {

namespace {

// The built-in lines, in the order of the text editor's font list. Fonts tuned one by one
// carry their own values. The others were filled from their family and kind:
// - an italic, bold or bold italic face takes the line height, the largest heights, the capital
//   weight and the last pair of its regular face, with a width factor 0.05 higher (italic),
//   0.15 lower (bold) or 0.10 lower (bold italic), since bold letters need a wider box;
// - a font without a family starts from the values of its kind (width, line height, heights,
//   capital weight, first of the last pair): text faces 1.10, 1.30, 40,36,28, 1.5, 0.500;
//   scripts 1.80, 1.30, 34,30,26, 2.2, 0.400; display faces 0.90, 1.20, 38,34,30, 1.3, 0.600;
//   Thai faces, whose letters are small for their height, 1.60, 1.20, 48,42,36, 1.4, 0.300;
//   other writing systems 1.30, 1.50, 40,36,30, 1.4, 0.500; a font clearly wider or narrower
//   than its kind gets its own width factor, and a few their own heights or line height;
// - the print line spacing is 0 for all of them, and the first of the last pair is 0.000 from
//   DokChampa on.
// clang-format off
constexpr std::array<const char*, NumeroFontIncorporati> RigheIncorporate = {
    "Abbey Medium Extended | abbey_m1.ttf |                          0.90 | 1.00 | 48,38,36 | 0 | 1.5 | 0.600 , 0.000 ",
    "AlphaRope | AlphaRope.ttf |                                     0.80 | 1.20 | 36,32,28 | 0 | 1.2 | 0.600 , 0.000 ",
    "Amadeus Regular | Amadeus Regular.ttf |                         1.20 | 1.30 | 36,32,28 | 5 | 1.4 | 0.400 , 0.000 ",
    "Andalus | andlso.ttf |                                          1.20 | 2.00 | 30,26,22 | 5 | 1.5 | 0.300 , 0.000 ",
    "Angelina | ANGELINA.TTF |                                       1.70 | 1.30 | 34,30,26 | 0 | 2.0 | 0.400 , 0.000 ",
    "Angsana New | angsa.ttf |                                       1.60 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Angsana New Corsivo | angsai.ttf |                              1.65 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Angsana New Grassetto | angsab.ttf |                            1.45 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Angsana New Grassetto Corsivo | angsaz.ttf |                    1.50 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Aparajita | aparaj.ttf |                                        1.30 | 1.40 | 40,36,30 | 0 | 1.4 | 0.500 , 0.000 ",
    "Aparajita Italic | aparaji.ttf |                                1.35 | 1.40 | 40,36,30 | 0 | 1.4 | 0.500 , 0.000 ",
    "Aparajita Bold | aparajb.ttf |                                  1.15 | 1.40 | 40,36,30 | 0 | 1.4 | 0.500 , 0.000 ",
    "Aparajita Bold Italic | aparajbi.ttf |                          1.20 | 1.40 | 40,36,30 | 0 | 1.4 | 0.500 , 0.000 ",
    "Arial | ARIAL.ttf |                                             1.10 | 1.30 | 40,36,28 | 6 | 1.5 | 0.500 , 0.000 ",
    "Arial Corsivo | ariali.ttf |                                    1.15 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Arial Grassetto | arialbd.ttf |                                 0.95 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Arial Grassetto Corsivo | arialbi.ttf |                         1.00 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Arial Black | ariblk.ttf |                                      0.80 | 1.30 | 36,32,26 | 0 | 1.5 | 0.500 , 0.000 ",
    "Awaken | Awaken.otf |                                           0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.600 , 0.000 ",
    "Bandy Regular | Bandy Regular.ttf |                             0.95 | 1.20 | 38,34,30 | 0 | 1.3 | 0.600 , 0.000 ",
    "Bauhaus Two | BAUHAUS2.TTF |                                    0.90 | 1.20 | 40,36,30 | 0 | 1.3 | 0.600 , 0.000 ",
    "BelindaRGUEZ | belindaRGUEZ.ttf |                               1.15 | 1.30 | 28,28,30 | 0 | 1.5 | 0.480 , 0.000 ",
    "Brave | BRAVE.otf |                                             0.85 | 1.20 | 40,36,32 | 0 | 1.0 | 0.500 , 0.000 ",
    "Browallia New | browa.ttf |                                     1.55 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Browallia New Italic | browai.ttf |                             1.60 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Browallia New Bold | browab.ttf |                               1.40 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Browallia New Bold Italic | browaz.ttf |                        1.45 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Cafeta | Cafeta.otf |                                           1.00 | 1.20 | 38,34,30 | 0 | 1.3 | 0.600 , 0.000 ",
    "Calibri | calibri.ttf |                                         1.25 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Calibri Italic | calibrii.ttf |                                 1.30 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Calibri Bold | calibrib.ttf |                                   1.10 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Calibri Bold Italic | calibriz.ttf |                            1.15 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Candara | Candara.ttf |                                         1.20 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Candara Italic | Candarai.ttf |                                 1.25 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Candara Bold | Candarab.ttf |                                   1.05 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Candara Bold Italic | Candaraz.ttf |                            1.10 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Casa Sans | Casa Sans.ttf |                                     0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.600 , 0.000 ",
    "ChopinScript | ChopinScript.ttf |                               1.90 | 1.40 | 34,30,26 | 0 | 2.4 | 0.400 , 0.000 ",
    "Circuit | CIRCUIT.TTF |                                         0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.600 , 0.000 ",
    "Comic Sans MS | comic.ttf |                                     1.00 | 1.30 | 38,34,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Comic Sans MS Grassetto | comicbd.ttf |                         0.85 | 1.30 | 38,34,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Consolas | consola.ttf |                                        0.95 | 1.30 | 36,32,26 | 0 | 1.2 | 0.500 , 0.000 ",
    "Consolas Italic | consolai.ttf |                                1.00 | 1.30 | 36,32,26 | 0 | 1.2 | 0.500 , 0.000 ",
    "Consolas Bold | consolab.ttf |                                  0.80 | 1.30 | 36,32,26 | 0 | 1.2 | 0.500 , 0.000 ",
    "Consolas Bold Italic | consolaz.ttf |                           0.85 | 1.30 | 36,32,26 | 0 | 1.2 | 0.500 , 0.000 ",
    "Constantia | constan.ttf |                                      1.15 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Constantia Italic | constani.ttf |                              1.20 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Constantia Bold | constanb.ttf |                                1.00 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Constantia Bold Italic | constanz.ttf |                         1.05 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Corbel | corbel.ttf |                                           1.20 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Corbel Italic | corbeli.ttf |                                   1.25 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Corbel Bold | corbelb.ttf |                                     1.05 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Corbel Bold Italic | corbelz.ttf |                              1.10 | 1.30 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Cordia New | cordia.ttf |                                       1.65 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Cordia New Italic | cordiai.ttf |                               1.70 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Cordia New Bold | cordiab.ttf |                                 1.50 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Cordia New Bold Italic | cordiaz.ttf |                          1.55 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Courier New | cour.ttf |                                        0.90 | 1.30 | 36,32,26 | 0 | 1.2 | 0.500 , 0.000 ",
    "Courier New Corsivo | couri.ttf |                               0.95 | 1.30 | 36,32,26 | 0 | 1.2 | 0.500 , 0.000 ",
    "Courier New Grassetto | courbd.ttf |                            0.75 | 1.30 | 36,32,26 | 0 | 1.2 | 0.500 , 0.000 ",
    "Courier New Grassetto Corsivo | courbi.ttf |                    0.80 | 1.30 | 36,32,26 | 0 | 1.2 | 0.500 , 0.000 ",
    "Craftopia Love | CRAFL___.TTF |                                 0.80 | 1.10 | 38,38,30 | 0 | 1.3 | 0.700 , 0.000 ",
    "Christmas Tree | XTREE.TTF |                                    0.52 | 1.00 | 48,38,30 | 0 | 1.0 | 0.900 , 0.000 ",
    "Crookers | crookers.ttf |                                       1.10 | 1.20 | 38,34,32 | 6 | 1.2 | 0.430 , 0.000 ",
    "DaunPenh | daunpenh.ttf |                                       1.20 | 1.80 | 40,36,30 | 0 | 1.4 | 0.500 , 0.000 ",
    "David | david.ttf |                                             1.20 | 1.40 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "David Bold | davidbd.ttf |                                      1.05 | 1.40 | 40,36,28 | 0 | 1.5 | 0.500 , 0.000 ",
    "Debussy | Debussy.ttf |                                         1.50 | 1.30 | 34,30,26 | 0 | 2.2 | 0.400 , 0.000 ",
    "DilleniaUPC | upcdl.ttf |                                       1.60 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "DilleniaUPC Corsivo | upcdi.ttf |                               1.65 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "DilleniaUPC Grassetto | upcdb.ttf |                             1.45 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "DilleniaUPC Grassetto Corsivo | upcdbi.ttf |                    1.50 | 1.20 | 48,42,36 | 0 | 1.4 | 0.300 , 0.000 ",
    "Disintegration | DISINTEG.TTF |                                 0.80 | 1.20 | 38,34,30 | 0 | 1.3 | 0.600 , 0.000 ",
    "DokChampa | dokchamp.ttf |                                      1.15 | 1.60 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Doris P Grassetto | Doris P Grassetto.ttf |                     0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Dymo | DYMO.TTF |                                               0.75 | 1.10 | 34,30,26 | 0 | 1.3 | 0.000 , 0.000 ",
    "Eastside Motel | EASTSIDE.TTF |                                 1.60 | 1.30 | 34,30,26 | 0 | 2.2 | 0.000 , 0.000 ",
    "Ebrima | ebrima.ttf |                                           1.10 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Ebrima Grassetto | ebrimabd.ttf |                               0.95 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "EcuyerDAX | EcuyerDAX.ttf |                                     1.00 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "English 111 Vivace BT | E111Viva.ttf |                          2.00 | 1.30 | 34,32,26 | 0 | 2.6 | 0.000 , 0.000 ",
    "Estrangelo Edessa | estre.ttf |                                 1.20 | 1.40 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Euphemia | euphemia.ttf |                                       1.00 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Evil Dead | EVILDEAD.TTF |                                      0.80 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Feedback Loud Grassetto | Feedback Loud.ttf |                   0.75 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Franklin Gothic Medium | framd.ttf |                            1.15 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Gabriola | Gabriola.ttf |                                       1.60 | 1.60 | 40,36,30 | 0 | 1.8 | 0.000 , 0.000 ",
    "Generic Uncials 'Snowcapped' | GenericUncials-Snowcapped.ttf |  0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Georgia | georgia.ttf |                                         1.10 | 1.30 | 40,34,30 | 0 | 1.5 | 0.000 , 0.000 ",
    "Georgia Corsivo | georgiai.ttf |                                1.15 | 1.30 | 40,34,30 | 0 | 1.5 | 0.000 , 0.000 ",
    "Georgia Grassetto | georgiab.ttf |                              0.95 | 1.30 | 40,34,30 | 4 | 1.5 | 0.000 , 0.000 ",
    "Georgia Grassetto Corsivo | georgiaz.ttf |                      1.00 | 1.30 | 40,34,30 | 0 | 1.5 | 0.000 , 0.000 ",
    "Ginko | Ginko.otf |                                             0.95 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Gisha | gisha.ttf |                                             1.10 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Gisha Grassetto | gishabd.ttf |                                 0.95 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Godzilla | GODZILLA.TTF |                                       0.70 | 1.20 | 36,32,28 | 0 | 1.3 | 0.000 , 0.000 ",
    "Harting Plain | HARTING.TTF |                                   0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "HeartFont | HEARTFNT.TTF |                                      0.70 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Honey Script Light | HoneyScript-Light.ttf |                    2.80 | 1.30 | 34,30,26 | 0 | 2.5 | 0.000 , 0.000 ",
    "Impact | impact.ttf |                                           1.30 | 1.30 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Initials With Curls | Initials With Curls.ttf |                 0.60 | 1.10 | 30,28,24 | 0 | 1.0 | 0.000 , 0.000 ",
    "Iskoola Pota | iskpota.ttf |                                    1.20 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "IskoolaPota-Bold | iskpotab.ttf |                               1.05 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "IrisUPC | upcil.ttf |                                           1.60 | 1.20 | 48,42,36 | 0 | 1.4 | 0.000 , 0.000 ",
    "IrisUPC Italic | upcii.ttf |                                    1.65 | 1.20 | 48,42,36 | 0 | 1.4 | 0.000 , 0.000 ",
    "IrisUPC Bold | upcib.ttf |                                      1.45 | 1.20 | 48,42,36 | 0 | 1.4 | 0.000 , 0.000 ",
    "IrisUPC Bold Italic | upcibi.ttf |                              1.50 | 1.20 | 48,42,36 | 0 | 1.4 | 0.000 , 0.000 ",
    "Kalinga | kalinga.ttf |                                         1.10 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Kalinga Bold | kalingab.ttf |                                   0.95 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Kingthings Bloone! | Kingthings Bloone.ttf |                    0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Khmer UI | KhmerUI.ttf |                                        1.10 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Khmer UI Grassetto | KhmerUIb.ttf |                             0.95 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Kokila | kokila.ttf |                                           1.40 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Kokila Italic | kokilai.ttf |                                   1.45 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Kokila Bold | kokilab.ttf |                                     1.25 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Kokila Bold Italic | kokilabi.ttf |                             1.30 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Landliebe | Landliebe.otf |                                     1.70 | 1.30 | 34,30,26 | 0 | 2.2 | 0.000 , 0.000 ",
    "Leelawadee | leelawad.ttf |                                     1.10 | 1.40 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Leelawadee Grassetto | leelawdb.ttf |                           0.95 | 1.40 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Levenim MT | lvnm.ttf |                                         1.05 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Levenim MT Bold | lvnmbd.ttf |                                  0.90 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Lilith Regular | Lilith Regular.ttf |                           1.60 | 1.30 | 34,30,26 | 0 | 2.2 | 0.000 , 0.000 ",
    "Lucida Console | lucon.ttf |                                    0.90 | 1.30 | 36,32,26 | 0 | 1.2 | 0.000 , 0.000 ",
    "Magrilinha All Caps | Magrilinha.ttf |                          0.80 | 1.20 | 38,34,30 | 0 | 1.0 | 0.000 , 0.000 ",
    "Maiandra GD | MAIAN.TTF |                                       1.10 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "ManuskriptGotisch | ManuskriptGotisch.ttf |                     1.40 | 1.30 | 34,30,26 | 0 | 2.0 | 0.000 , 0.000 ",
    "Masquerade | MASQUERA.TTF |                                     0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "MeltdownMF | MeltdownMF.ttf |                                   0.80 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Morgan Regular | Morgan Regular.ttf |                           0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Microsoft Himalaya | himalaya.ttf |                             1.80 | 1.20 | 48,42,36 | 0 | 1.4 | 0.000 , 0.000 ",
    "Microsoft PhagsPa | phagspa.ttf |                               1.10 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Microsoft PhagsPa Bold | phagspab.ttf |                         0.95 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Microsoft Sans Serif | micross.ttf |                            1.10 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "MIcrosoft Tai Le | taile.ttf |                                  1.15 | 1.40 | 36,32,26 | 0 | 1.3 | 0.000 , 0.000 ",
    "MIcrosoft Tai Le Bold | taileb.ttf |                            1.00 | 1.40 | 36,32,26 | 0 | 1.3 | 0.000 , 0.000 ",
    "Microsoft Yi Baiti | msyi.ttf |                                 1.40 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Miriam | mriam.ttf |                                            1.15 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Mongolian Baiti | monbaiti.ttf |                                1.30 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "MV Boli | mvboli.ttf |                                          1.00 | 1.50 | 38,34,28 | 0 | 1.6 | 0.000 , 0.000 ",
    "Narkisim | nrkis.ttf |                                          1.20 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Notepad Regular | Notepad Regular.ttf |                         1.30 | 1.30 | 34,30,26 | 0 | 2.2 | 0.000 , 0.000 ",
    "Nu-century-gothic Grassetto | Nu-century-gothic-bold.ttf |      0.95 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Nyala | nyala.ttf |                                             1.30 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "OctemberScript | OctemberScript.ttf |                           1.80 | 1.30 | 34,30,26 | 0 | 2.2 | 0.000 , 0.000 ",
    "Sakkal Majalla | majalla.ttf |                                  1.70 | 1.50 | 36,32,28 | 0 | 1.3 | 0.000 , 0.000 ",
    "Sakkal Majalla Grassetto | majallab.ttf |                       1.55 | 1.50 | 36,32,28 | 0 | 1.3 | 0.000 , 0.000 ",
    "Palatino Linotype | pala.ttf |                                  1.20 | 1.40 | 34,30,26 | 0 | 1.5 | 0.000 , 0.000 ",
    "Palatino Linotype Corsivo | palai.ttf |                         1.25 | 1.40 | 34,30,26 | 0 | 1.5 | 0.000 , 0.000 ",
    "Palatino Linotype Grassetto | palab.ttf |                       1.05 | 1.40 | 34,30,26 | 0 | 1.5 | 0.000 , 0.000 ",
    "Palatino Linotype Grassetto Corsivo | palabi.ttf |              1.10 | 1.40 | 34,30,26 | 0 | 1.5 | 0.000 , 0.000 ",
    "Plantagenet Cherokee | plantc.ttf |                             1.15 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "POSTOFFICE | POSTOFFI.TTF |                                     0.80 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Ren & Stimpy | RENSTIMP.TTF |                                   0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Riesling | Riesling.ttf |                                       1.50 | 1.30 | 34,30,26 | 0 | 2.2 | 0.000 , 0.000 ",
    "RiordonFancy | RiordonFancy.ttf |                               0.80 | 2.50 | 15,13,13 | 0 | 1.4 | 0.000 , 0.000 ",
    "Rod | rod.tff |                                                 0.80 | 1.10 | 46,38,30 | 0 | 1.1 | 0.000 , 0.000 ",
    "SaloonExt Th | SaloonExt Th.ttf |                               0.60 | 1.10 | 34,30,26 | 0 | 1.3 | 0.000 , 0.000 ",
    "Sciallo | Sciallo.otf |                                         1.60 | 1.30 | 34,30,26 | 0 | 2.2 | 0.000 , 0.000 ",
    "Segoe Script | segoesc.ttf |                                    0.95 | 1.40 | 36,32,28 | 0 | 1.8 | 0.000 , 0.000 ",
    "Segoe Script Bold | segoescb.ttf |                              0.80 | 1.40 | 36,32,28 | 0 | 1.8 | 0.000 , 0.000 ",
    "Sherwood Regular | Sherwood.ttf |                               1.40 | 1.30 | 34,30,26 | 0 | 2.0 | 0.000 , 0.000 ",
    "Shonar Bangla | Shonar.ttf |                                    1.30 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Shonar Bangla Bold | Shonarb.ttf |                              1.15 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Shruti | shruti.ttf |                                           1.10 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Shruti Bold | shrutib.ttf |                                     0.95 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Showguide Normal | Showguide.ttf |                              0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Simplified Arabic | simpo.ttf |                                 1.20 | 1.50 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Simplified Arabic Bold | simpbdo.ttf |                          1.05 | 1.50 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Sixties | SIXTIES.TTF |                                         0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "SolsticeOfSuffering | SolsticeOfSuffering.ttf |                 0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "StarshineMF | StarshineMF.ttf |                                 0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Sylfaen | sylfaen.ttf |                                         1.15 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Taco Salad | TACOSALA.TTF |                                     0.80 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Tahoma | tahoma.ttf |                                           1.05 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Tahoma Grassetto | tahomabd.ttf |                               0.90 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Thick Chocolate | Thick Chocolate.ttf |                         0.70 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Times and Times again | Times and Times again.ttf |             1.10 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Times New Roman | times.ttf |                                   1.35 | 1.40 | 40,34,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Times New Roman Corsivo | timesi.ttf |                          1.40 | 1.40 | 40,34,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Times New Roman Grassetto | timesbd.ttf |                       1.20 | 1.40 | 40,34,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Times New Roman Grassetto corsivio | timesbi.ttf |              1.25 | 1.40 | 40,34,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Traditional Arabic | trado.ttf |                                1.30 | 1.60 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Traditional Arabic Bold | tradbdo.ttf |                         1.15 | 1.60 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Trebuchet MS | trebuc.ttf |                                     1.10 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Trebuchet MS Corsivo | trebucit.ttf |                           1.15 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Trebuchet MS Grassetto | trebucbd.ttf |                         0.95 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Trebuchet MS Grassetto Corsivo | trebucbi.ttf |                 1.00 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Twinkle | TWINKLE.TTF |                                         0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Ubuntu-Title | Ubuntu-Title.ttf |                               0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Utsaah | utsaah.ttf |                                           1.30 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Utsaah Italic | utsaahi.ttf |                                   1.35 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Utsaah Bold | utsaahb.ttf |                                     1.15 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Utsaah Bold Italic | utsaahbi.ttf |                             1.20 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Vani | Vani.ttf |                                               1.00 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Vani Bold | Vanib.ttf |                                         0.85 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Verdana | verdana.ttf |                                         0.95 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Verdana Corsivo | verdanai.ttf |                                1.00 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Verdana Grassetto | verdanab.ttf |                              0.80 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Verdana Grassetto Corsivo | verdanaz.ttf |                      0.85 | 1.30 | 40,36,28 | 0 | 1.5 | 0.000 , 0.000 ",
    "Vijaya | vijaya.ttf |                                           1.50 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Vijaya Bold | vijayab.ttf |                                     1.35 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Vrinda | vrinda.ttf |                                           1.20 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "Vrinda Bold | vrindab.ttf |                                     1.05 | 1.50 | 40,36,30 | 0 | 1.4 | 0.000 , 0.000 ",
    "WinterNight DB | WinterNight DB.ttf |                           0.90 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Wood 2 | Wood 2.ttf |                                           0.40 | 1.10 | 34,28,26 | 0 | 1.5 | 0.000 , 0.000 ",
    "YellowSubmarine | YellowSubmarine.ttf |                         0.80 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
    "Z Dabble Down | Z Dabble Down.ttf |                             0.85 | 1.20 | 38,34,30 | 0 | 1.3 | 0.000 , 0.000 ",
};
// clang-format on

// Blanks only, as the lines are padded with them.
QStringView SenzaSpazi(QStringView s) {
  while (!s.isEmpty() && s.front() == u' ') s = s.mid(1);
  while (!s.isEmpty() && s.back() == u' ') s.chop(1);
  // The result is still a view into the caller's text, with only its ends moved inwards: "  Arial
  // " gives "Arial", and blanks between words stay. A text of blanks alone ends as an empty view,
  // because both loops test for emptiness before they look at a character. Nothing is copied, so
  // the result may be used only while the caller's string lives; the callers here turn it into a
  // QString at once. Tabs and other white space are not removed.
  return s;
}

}  // namespace

// First build step: fills RigheFont and NumeroFont from the constant lines. TabellaFont is not
// touched, so lookups go on answering from the old table, or from an empty one, until
// DivideTabellaFont has run too. A second call gives the same result as the first, since the list
// is assigned anew and not added to.
void CaricaTabellaFont() {
  // The reference stays good even across resetFondazione(), which assigns a fresh value to the
  // same object and does not replace the object. References to single rows or lines are another
  // matter: they end as soon as the vectors are assigned again.
  StatoFondazione& f = fondazione();
  // NumeroFont is an 8-bit value, so the built-in count has to stay at 255 or below. A count of
  // 256 would be stored as 0, the list below would then get a single entry, and the copy loop,
  // which runs over the constant array and not over NumeroFont, would write past its end. With 207
  // lines there is room for 48 more.
  f.NumeroFont = NumeroFontIncorporati;
  // One entry more than there are fonts, because the fonts stand at 1 to NumeroFont and entry 0
  // stays empty: 207 fonts need 208 entries. The assignment also wipes what an earlier call left,
  // and the list has its full length before the loop writes to it by index.
  f.RigheFont.assign(static_cast<std::size_t>(f.NumeroFont) + 1, QString());
  // The constant array counts from 0 and RigheFont from 1, hence the shift by one: the "Abbey
  // Medium Extended" line, at 0 in the array, lands in entry 1, and the last line lands in entry
  // NumeroFont. The array has exactly NumeroFontIncorporati places. A line added without raising
  // that number does not compile; a number raised without a line leaves a null pointer, which
  // becomes an empty string here and later a row without a name. The order of the lines decides
  // the row numbers, so a line put in the middle moves the row of each font after it.
  for (std::size_t i = 0; i < RigheIncorporate.size(); ++i)
    f.RigheFont[i + 1] = QString::fromLatin1(RigheIncorporate[i]);
}

// Second build step: cuts each line of RigheFont at its bars and stores the pieces, without their
// outer blanks, as a row of TabellaFont. Numbers stay text, so a cell such as "1.10" is kept as
// written and whoever needs the value has to convert it, with a point as decimal separator
// whatever the user's locale says. Called before CaricaTabellaFont it does no harm but leaves an
// empty table, as NumeroFont is then still 0.
void DivideTabellaFont() {
  // NumeroFont and RigheFont are only read here, and TabellaFont is the one value written.
  // RigaFontCorrente keeps its number, which goes on meaning the same font after a rebuild as long
  // as the lines have kept their order.
  StatoFondazione& f = fondazione();
  // The table gets its full number of rows at once, each with eight empty cells. That lets the
  // loop below fill rows by index, and it means a missing line or a line with too few pieces
  // leaves empty cells and not remains of an earlier build.
  f.TabellaFont.assign(f.NumeroFont, RigaTabellaFont{});
  // Starts at 1 to pass over the unused entry 0. With 207 fonts and 208 entries it takes entries 1
  // to 207. The second condition matters when NumeroFont and the list do not agree: with a shorter
  // list the loop stops at its end, and the rows left over stay empty.
  for (std::size_t i = 1; i <= f.NumeroFont && i < f.RigheFont.size(); ++i) {
    // Seven bars give eight pieces, one for each column. For "Arial" these are the name,
    // "ARIAL.ttf", "1.10", "1.30", "40,36,28", "6", "1.5" and "0.500 , 0.000", still with their
    // padding. The commas do not cut, so the three heights share one cell and so does the last
    // pair. Empty pieces are kept by split, so two bars in a row give an empty cell and do not
    // move the later columns to the left. A font name must not hold a bar itself. The list also
    // has to outlive the views taken from it in the loop below.
    const QStringList parti = f.RigheFont[i].split(u'|');
    // Line numbers start at 1 and row numbers at 0, so the row is one less than the line: "Arial"
    // is entry 14 of RigheFont and row 13 of the table. Code that holds a number from one of the
    // two lists must shift it before using it on the other.
    RigaTabellaFont& riga = f.TabellaFont[i - 1];
    // Both limits are needed: the first keeps a line with too many bars from writing past the
    // eight cells, its surplus pieces being dropped, and the second keeps a short line from
    // reading pieces it does not have. Only the outer blanks go, so the last cell of "Arial"
    // becomes "0.500 , 0.000" with the blanks around its comma still there, and code that splits
    // it has to cope with them. The text is copied into the cell because the pieces disappear at
    // the end of each round.
    for (int c = 0; c < ColonneFont && c < parti.size(); ++c)
      riga[static_cast<std::size_t>(c)] = SenzaSpazi(parti[c]).toString();
  }
}

// Gives the row of a font by its name, or -1 when no row has it. Upper and lower case count as
// equal and outer blanks are ignored, so " arial " finds row 13, but otherwise the whole name has
// to match: "Arial" does not stop at "Arial Black", and "Arial Bold" is not found because that
// face is listed as "Arial Grassetto". The file name in the second column is not searched. The
// answer is a position in the table and not a lasting key, so it should not outlive a change in
// the order of the lines.
std::int16_t CercaRigaFont(QStringView nomeFont) {
  // The wanted name is brought to its compared form once, before the loop, and each row's name
  // goes through the same two steps below. Both sides need the same treatment, otherwise an entry
  // such as "MIcrosoft Tai Le", with its second capital, could not be found from the usual
  // spelling.
  const QString cercato = SenzaSpazi(nomeFont).toString().toLower();
  // A reference, so the table of some two hundred rows is not copied for each search.
  const auto& tabella = fondazione().TabellaFont;
  // A plain walk from the top, so of two rows with the same name the first wins and the second
  // cannot be reached by name. Before the table is built, or after a reset, it has no rows and the
  // loop body does not run.
  for (std::size_t r = 0; r < tabella.size(); ++r) {
    // The cells already come trimmed from DivideTabellaFont; trimming again lets a row with padded
    // text match as well. An empty name equals only a row whose name is empty. The built-in lines
    // all carry a name, so an empty search gives -1 with them. The cast cannot cut off the row
    // number, since DivideTabellaFont makes at most 255 rows.
    if (SenzaSpazi(tabella[r][0]).toString().toLower() == cercato)
      return static_cast<std::int16_t>(r);
  }
  // Row 0 is a real font, so "not found" has to be a negative number, and callers must compare
  // with -1 or test for below 0, not for zero. Handing the -1 straight on to CellaFont is allowed
  // and gives an empty text.
  return -1;
}

// Reads one cell of the table as text, with both numbers counted from 0: CellaFont(13, 0) is
// "Arial", CellaFont(13, 2) its width factor "1.10" and CellaFont(13, 3) its line height "1.30". A
// place outside the table gives an empty string, the same answer as for a cell that is really
// empty, so a caller cannot tell the two apart.
QString CellaFont(int riga, int colonna) {
  // Fetched anew at each call, so the answer follows the last build of the table and no row is
  // remembered between calls.
  const auto& tabella = fondazione().TabellaFont;
  // The sign is tested while the number is still an int, so only values from 0 up reach the cast
  // to the unsigned type of size(). An empty table refuses row 0 as well, because 0 is not below
  // its size of 0. With 207 rows, 206 is the last one accepted.
  if (riga < 0 || static_cast<std::size_t>(riga) >= tabella.size()) return {};
  // Each row is an array of fixed length whose index operator makes no check of its own, so the
  // column has to be tested here: 0 to 7 pass, and 8 or -1 give the empty text.
  if (colonna < 0 || colonna >= ColonneFont) return {};
  // The cell is returned by value, so the caller gets a string of its own: changing it does not
  // alter the table, and it stays valid after a reset or a new build.
  return tabella[static_cast<std::size_t>(riga)][static_cast<std::size_t>(colonna)];
}

}  // namespace q4
