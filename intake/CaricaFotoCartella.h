#pragma once
// The one routine that fills a photo dialog's strip with the photos of a folder: the photo-folder
// dialog, the single photo chooser and the automatic-composition picker call it.
#include <QString>

class QWidget;

namespace ui {
class Label;
}

namespace q4 {

namespace imaging {
class ThumbStripModel;
}

// Empties `Striscia` and appends one thumbnail per photo of `Cartella` (ElencaFotoCartella: by
// name, exact extensions, admitted files only), each shown upright by its EXIF orientation and
// captioned with its bare file name (a full path would be clipped to its folders). Moves the bar
// "PictBarrettaInterna" of `Finestra` (when it has one) and writes "tot. foto " and the running
// count into `Contatore`, letting window events run after each photo; at the end shows the window's
// "Pict_ordina" when it has one. FotoCaricate becomes 0. `Scopo` names the caller's purpose and is
// not used. The thumbnails' pictures are decoded on worker threads, so the strip fills at once.
void CaricaFotoCartella(QWidget& Finestra, imaging::ThumbStripModel& Striscia,
                        const QString& Cartella, ui::Label* Contatore, const QString& Scopo = {});

}  // namespace q4
