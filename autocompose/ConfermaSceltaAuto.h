#pragma once
// The OK of the photo picker of an automatic album, without its window: the checks (name,
// counts, a photo above 80 megapixels, mixed formats, low quality, orientation), each through
// the message dialogs, then the copy pass into "FotoOrigine" appended to the page editor's
// photo strip, and the hand-over the composition reads. The picker's form calls it with its
// chosen photos; it reads headers only until the copy.
#include <QString>
#include <QStringList>
#include <functional>

namespace q4 {

namespace imaging {
class ThumbStripModel;
}

struct SceltaAuto {
  QString nomeAlbum;
  QStringList scelte;  // the chosen photos, in the order the user arranged them
  bool perData = false;
  // The picker's commands off (false) while a pass runs and on again after a stop.
  std::function<void(bool attivi)> comandi;
  std::function<void(int fatte, int di)> progresso;
  // A pass starts: its caption and the number of its steps.
  std::function<void(const QString& didascalia, int passi)> fase;
  // The file whose shooting date a chosen photo goes by (a turned copy: the photo it was made
  // from); empty: its own.
  std::function<QString(const QString&)> origine;
};

// True when the photos were copied and the composition may run (DialogoAnnullato False).
// False when a check stopped or the user answered Annulla (everything as he left it), or when
// no photo could be copied.
bool ConfermaSceltaAuto(const SceltaAuto& scelta, imaging::ThumbStripModel& strisciaEditor);

}  // namespace q4
