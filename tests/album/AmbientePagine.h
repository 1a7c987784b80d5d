#pragma once
// A small album for the page-building tests: a temporary home with its working folder, the
// landscape laser geometry, an album of six album pages (records 1 to 10) whose pages have the
// background "Pittorico\" 1, three canvases standing in for the page editor's, and the photos'
// previews made on disk on demand.
#include <QColor>
#include <QImage>
#include <QString>
#include <memory>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

class AmbientePagine : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts a photo into slot `slot` of record `record`: a w x h preview of one colour in the working
  // folder ("\foto<slot>_<record>_<slot>.jpg"), orientation and ratio from its size, a box of
  // `larghezza` canvas pixels at (x, y).
  DatiFoto& MettiFoto(int record, int slot, QColor colore, int x, int y, int larghezza = 150,
                      int w = 60, int h = 40);
  // The pixel (x, y) of layer `livello` of a layers file on disk; an invalid colour when the file
  // cannot be read or the point lies outside the layer's picture.
  static QColor PixelDelFile(const QString& fileLivelli, int livello, int x, int y);
  // The pixel of the installation's background picture at the page size, as the canvas shows it.
  static QColor PixelModello(const QString& categoria, int numero, int x, int y);

  imaging::ImageCanvas x1, x2, xPagina;
  FinestraPagina finestra;
  QString lavoro;  // the working folder
};

// The grey the canvas gives a colour, and its sepia.
QColor Grigio(QColor c);
QColor Seppia(QColor c);
// A colour as a background toned grey, sepia (which wins when both are set) or not at all.
QColor Tonato(QColor c, bool grigio, bool seppia);
// Colours alike within `tolleranza` on each channel (JPEG pictures).
bool Simile(QColor a, QColor b, int tolleranza = 6);

}  // namespace q4::prova
