#pragma once
// The layout templates of the installation (the file "dati.txt" / "dati_Lab.txt" of a layout
// folder): where they stand, one line read into its number, key and boxes, a whole file read.
// The layouts strip and the automatic composition read them through here.
//
// A line: number ";" key ";" boxes joined by "|", each box "x;y;w;h;angle" (x, y, w, h in page
// canvas pixels, the angle in degrees). The folder of n photos:
//   SottocartellaModello "/Modelli Pagina/" [family "/"] set "/Layout_" n
// with the family "Layout10x15" or none and the set "Layout" or "LayoutClassico".
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace q4 {

inline constexpr QStringView SetLayoutFantasia = u"Layout";
inline constexpr QStringView SetLayoutClassico = u"LayoutClassico";
inline constexpr QStringView FamigliaLayout10x15 = u"Layout10x15";

struct CellaLayout {
  QStringList testi;  // the five stored fields, as AdattaMisureLayout takes them
  double x = 0, y = 0, larghezza = 0, altezza = 0;
  double angolo = 0;
  // "O" when wider than high, "V" when higher than wide, empty for a square box.
  QString Classe() const;
};

struct RigaLayout {
  QString numeroTesto;  // the first field, blanks trimmed
  int numero = 0;       // the same read as a number (to the nearest whole)
  QString chiave;       // the second field, unchanged
  std::vector<CellaLayout> celle;
};

// The set a category lists from: "Layout" when it contains "fantasia", else "LayoutClassico".
QString SetLayoutDellaCategoria(const QString& categoriaLayout);

// The layout folder for n photos, relative to the program folder (for PercorsoProgrammaLettura),
// in the album format of SottocartellaModello.
QString CartellaLayoutRelativa(const QString& famiglia, const QString& set, int n);
// The data file in it: "dati" + SuffissoLayout + ".txt".
QString FileDatiLayoutRelativo(const QString& famiglia, const QString& set, int n,
                               const QString& suffisso);

// One line; nothing when it lacks its two leading ";"-separated fields. Boxes that do not hold
// five numbers are left out.
std::optional<RigaLayout> LeggiRigaLayout(QStringView riga);

// Every line of a data file that parses. False when the file cannot be opened.
bool LeggiFileLayout(const QString& percorso, std::vector<RigaLayout>& righe);

// A box's class against the slots' classes ("O" for "O" and "Q", "V"): for each box in order
// the lowest slot of its class no earlier box took, or 0 when none is left. `classiSlot`(k - 1)
// is slot k's class.
std::vector<int> AssegnaCelle(const std::vector<CellaLayout>& celle, const QStringList& classiSlot);

}  // namespace q4
