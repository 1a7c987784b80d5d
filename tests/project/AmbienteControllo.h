#pragma once
// A small open album for the tests of the album check: a temporary home with its working
// folder, the landscape laser geometry, eight records (album pages 3 to 6) on the background
// "Pittorico\" 1, the page canvases, and photos placed with their source photo, preview and
// processed copy on disk, so that a test removes on purpose what the check must find missing.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/ControlloGenerale.h"
#include "project/StatoProgetto.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

// What the error window had to show at one showing.
struct Mostrato {
  QString FaseControllo;
  Flag ControlloInCorso = Falso;
  std::vector<RigaErrore> righe;  // lines 1 to NumeroErrori
};

class AmbienteControllo : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A photo in slot `slot` of `record`: the source "FotoOrigine\<nome>.jpg" of w x h, its
  // preview "<nome>_<record>_<slot>.jpg" (a small one, as the intake makes), and with
  // `copia` a processed copy "CopiaFoto\<nome>.jpg" of the copy's size.
  DatiFoto& Foto(int record, int slot, const QString& nome, QSize origine = {60, 40},
                 const QString& nota = {}, QSize copia = {}, QColor colore = Qt::blue,
                 QColor coloreCopia = Qt::red);
  // Every album page built on the canvas from its record with its page files, then the page
  // `corrente` shown again from its files, as the editor shows it.
  void CostruisciPagine(int corrente);

  // Paths of the working folder.
  QString Origine(const QString& nome) const;  // FotoOrigine\nome.jpg
  QString Copia(const QString& nome) const;    // CopiaFoto\nome.jpg
  QString Anteprima(const DatiFoto& f) const;  // the slot's preview
  static bool Rimuovi(const QString& percorso);

  // Runs the check with the error window replaced by a recorder.
  bool Controlla();

  // The names of the layers of a layers file (empty list when it cannot be read).
  static QStringList NomiLivelli(const QString& fileLivelli);
  static QStringList NomiLivelli(const imaging::ImageCanvas& canvas);

  imaging::ImageCanvas x1, x2, xPagina;
  FinestraPagina finestra;
  QString lavoro;
  std::vector<Mostrato> mostrati;
};

}  // namespace q4::prova
