#pragma once
// The lab print of a page set against the page as the editor builds it. The album's pages are
// built by the editor's own page building, saved, opened again and printed through the lab's
// print command; the print of album page 1 is cut down to the page canvas's pixels, and the
// photos on it, each of whose points tells its place by its colour, are found on both and
// compared.
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

#include "tests/editor/ProvaFinestra.h"

namespace ui {
class Form;
}

namespace q4 {

namespace imaging {
class ImageCanvas;
}
class FormPagineAccoppiate;

namespace prova {

// How a print from the editor ends: done as JPEG or as PDF (single pages, album page 1 alone), or
// given up in the range dialog with Annulla or in the pairing dialog with its close button.
enum class FineStampa { Jpg, Pdf, AnnullaIntervallo, ChiudeAccoppiate };
// The answers to the print's dialogs for `fine`, for the modal hook (`altraModale`); the render
// window runs its job as it comes up. `vedi` looks at the first dialog before it is answered.
std::function<void(ui::Form&)> RisposteStampa(FineStampa fine,
                                              std::function<void(FormPagineAccoppiate&)> vedi = {});

// A photo whose every point tells where it lies in it by its colour: its red grows evenly from
// the left edge to the right, its green from the top to the bottom, it has no blue. The page
// draws its photos resampled to the nearest pixel, which shifts a sharp edge by up to a pixel;
// colours that change evenly are found within a fraction of one.
QImage FotoDiColori(int w, int h);

// How the content of such a photo stands on the print against the page, along a row and a column
// through the part of it the page shows: the print's place of each end of that part, and its
// scale, from the line its colours follow on each picture.
struct ConfrontoFoto {
  int puntiX = 0, puntiY = 0;  // the photo's pixels the lines were drawn through, on the page
  int puntiStampaX = 0, puntiStampaY = 0;  // and on the print, between the same ends
  double posto = 0;               // the largest distance of an end from its place, page pixels
  double scalaX = 0, scalaY = 0;  // the print's size of the photo over the page's, less 1
  std::string Descrizione() const;
};

class StampaComeLaPagina : public ProvaFinestra {
 protected:
  // A photo of colours (FotoDiColori) of `sorgente` pixels (landscape "O" or portrait "V" by its
  // sides) in slot `slot` of record `record`, at (x, y), `lato` wide ("O") or high ("V"), with a
  // frame, a mask and a shadow; its source and its preview (700 wide) written as the intake
  // writes them.
  void PosaFotoDiColori(int record, int slot, QSize sorgente, int x, int y, float lato,
                        const QString& cornice = {}, const QString& maschera = {}, int ombra = 0);
  // The editor builds every album page from its record, the album is saved, closed and opened
  // again on album page 1, and that page is printed alone as JPEG through the lab's print
  // command: its print read back, a null picture when there is none.
  QImage StampaDallEditor(FormAlbum_libero& f);
  // The print of a page without its bleed, brought down to the page canvas's pixels.
  static QImage StampaAllaScalaDellaPagina(const QImage& stampa);
  // Photo layer k of the editor's page canvas against the print cut down: its content on the
  // page as the canvas draws it and on the print.
  static ConfrontoFoto Confronta(const imaging::ImageCanvas& pagina, int k, const QImage& stampa);
};

}  // namespace prova
}  // namespace q4
