#pragma once
// The cover editor under test: an album in memory with its working folders, the cover editor
// opened on it (loaded, shown, through its first activation), a cover made before, and the
// pointer on the cover canvas in canvas pixels.
#include <QByteArray>
#include <QPoint>
#include <QString>

#include "tests/editor/ProvaFinestra.h"

namespace q4 {

class FormCopertina;

namespace prova {

class ProvaCopertina : public ProvaFinestra {
 protected:
  // An album of `pagineAlbum` pages in the format and for the printer, its working folders
  // made, history on.
  void AlbumCopertina(const char* formato = "orizz", bool laser = true, int pagineAlbum = 24);
  // The cover editor opened modelessly, as its modal show would open it.
  FormCopertina& ApriCopertina();
  // Closed by its OK (the files written) and the window gone.
  void ChiudiConOk(FormCopertina& c);
  // Closed from inside its modal show: by its OK, or by its Annulla with the question answered
  // OK.
  void ChiudiDallInterno(FormCopertina& c, bool ok);
  // Record 1 with the cover background, photos 1 to 3 at three places and one text, built and
  // confirmed with OK once: "pagina 1.lyr" and "pagina 1.iev" in the working folder.
  void CopertinaFattaPrima();

  // A press, a move and a release of the left button on the canvas, from `da` to `a` in canvas
  // pixels.
  void Trascina(FormCopertina& c, QPoint da, QPoint a);
  void Clic(FormCopertina& c, QPoint punto, Qt::MouseButton tasto = Qt::LeftButton);
  // A double click of the left button at `punto`, as the window system sends it: a press and a
  // release, then the double click and its release.
  void DoppioClicSu(FormCopertina& c, QPoint punto);
  // A key pressed and released as the window and the canvas get it (the window first).
  void Tasto(FormCopertina& c, int codice, int shift = 0);

  static QByteArray Contenuto(const QString& percorso);
  QString FileCopertina(const char* estensione) const;
};

}  // namespace prova
}  // namespace q4
