#pragma once
// The photo commands without a window: a temporary home with its working folder, the landscape
// laser geometry, an album of six album pages shown on record 5, the page canvas and its scratch
// canvas, the photo strip, and the message dialog answered as the user would.
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "editing/photos/FinestraFoto.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

class AmbienteFoto : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A source photo of one colour in "FotoOrigine"; its path.
  QString Sorgente(const QString& nome, int w, int h, QColor colore = QColor(40, 120, 200));
  // The source photo made, put into the strip and placed on the page shown; the new slot's index
  // (0 when the insertion refused it).
  int Piazza(const QString& nome, int w = 60, int h = 40, QColor colore = QColor(40, 120, 200));
  DatiFoto& Slot(int k, int record = 0);
  // Layer k dressed again from its slot, its data string written from the slot first, as the
  // commands that change a slot do.
  void Rivesti(int k);
  // The colour of layer `livello` at a point of its picture.
  QColor Pixel(int livello, int x, int y) const;

  imaging::ImageCanvas x1, x2, x3;
  imaging::ThumbStripModel striscia;
  FinestraPagina pagina;
  FinestraFoto ff;
  double zoom = 1;  // the page view's zoom
  QString lavoro;
  std::vector<QString> messaggi;       // first line of each message shown
  std::vector<bool> risposte;          // OK (true) or Annulla for the next messages; OK when empty
  std::vector<QString> altreFinestre;  // the other modal forms shown, by name
};

// A file made with its folders.
void CreaFile(const QString& percorso, const QByteArray& contenuto = "x");

// Colours alike within `tolleranza` on each channel (JPEG pictures).
bool Simile(QColor a, QColor b, int tolleranza = 12);

}  // namespace q4::prova
