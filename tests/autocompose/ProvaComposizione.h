#pragma once
// The composition run under test without a window: a temporary home with the data and working
// folders, every shared state fresh, the page editor's canvases and photo strip as headless
// stand-ins, the random draws seeded, and a modal hook that answers the messages (OK unless the
// test queued otherwise) and keeps what they said.
#include <QString>
#include <QStringList>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "autocompose/AutoComponi.h"
#include "editing/photos/FinestraFoto.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

class Composizione : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An empty album of `pagine` album pages in a format, as the new-album command leaves it.
  void Album(int pagine, const QString& formato = QStringLiteral("orizz"), bool laser = true);
  // `n` photos in "FotoOrigine" and in the strip, in order: every third one portrait. `scala`
  // times 60 x 40 pixels, shaded across (a scale of 1 gives one plain colour).
  void Foto(int n, const QString& prefisso = QStringLiteral("IMG_"), int scala = 1);
  // Every state fresh again and the working folder emptied, the same home kept: a second run in
  // one test.
  void Ricomincia();

  // The photo slots of a page that hold a photo, in slot order.
  static std::vector<int> SlotUsati(const DatiPagina& p);
  // True when the page's photos stand where one line of its key puts them.
  static bool SuUnaRigaDellaChiave(const DatiPagina& p);

  imaging::ImageCanvas x1, x2, x3;
  imaging::ThumbStripModel striscia;
  FinestraPagina pagina;
  FinestraFoto ff;
  FinestraComposizione fc;
  // What FormMsg said (its first line), and the closing message of the run.
  std::vector<QString> messaggi, fine;
  // The answers to FormMsg in order (true OK); OK once used up.
  std::vector<bool> risposte;
  // What FormMsgFotoMin said: its first line and the photos it listed.
  struct ElencoMostrato {
    QString riga1;
    QStringList foto;
  };
  std::vector<ElencoMostrato> elenchi;
};

}  // namespace q4::prova
