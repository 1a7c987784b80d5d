#pragma once
// The fonts of the texts on this computer. A text keeps the font table's name (a Windows font)
// in "FONTNAME", and so do the objects files and the project file; drawing resolves the name
// here, in one place: the family itself when it is installed (fonts the program loaded count),
// else a stand-in: Liberation Sans, Serif and Mono for Arial, Times New Roman and Courier New
// (the same metrics), DejaVu Sans or DejaVu Serif for the others by one table. Bold and italic
// also come from the name's words ("Grassetto", "Bold", "Corsivo", "Italic"). The boxes come
// from the font table, whose factors are those of the fonts themselves: where a stand-in other
// than a twin draws, a multi-line box is widened to what that face needs (LarghezzaSostituto).
#include <QFont>
#include <QString>
#include <QStringList>

namespace q4::imaging {
struct TextObject;
}

namespace q4 {

struct FacciaFont {
  QString famiglia;        // the family that draws the font
  bool grassetto = false;  // from the name's words
  bool corsivo = false;
  bool sostituito = false;  // a stand-in draws it
  bool gemello = false;     // the stand-in has the same metrics
};

FacciaFont ScegliFaccia(const QString& nomeFont);
// The face for a text object; bold and italic from the object or from the name.
QFont RisolviFont(const QString& nomeFont, bool grassetto, bool corsivo);
// The width a multi-line text object's box needs for each of its lines to stay whole when a
// stand-in other than a metric twin draws its font: the widest line in that face, with the
// box's margins and the room the box rule leaves after a line (H / 1.7). 0 when the font draws
// itself or through its twin, whose boxes the font table fits as they are.
int LarghezzaSostituto(const imaging::TextObject& testo);
// Sets RisolviFont as the imaging control's font resolver (at start-up).
void InstallaRisolutoreFont();
// Forgets what was found of the installed families (after fonts were loaded).
void AggiornaCaratteriInstallati();

// The message that names the fonts drawn with a stand-in other than a metric twin: once per
// run for each font; nothing when every font given is installed, has a twin or was named
// already. Shown through FormMsg with its list.
void AvvisaCaratteriSostituiti(const QStringList& nomiFont);
// The fonts of the open album's text slots, each once (as written first).
QStringList CaratteriDellAlbum();

}  // namespace q4
