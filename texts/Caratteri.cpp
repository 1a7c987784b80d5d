#include "texts/Caratteri.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "album/DatiAlbum.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/TextObjects.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

struct Cache {
  std::set<QString> famiglie;  // installed families, lower case
  // Tells a list not yet read from one that was read and found empty.
  bool pronte = false;
  std::map<QString, FacciaFont> facce;  // by name as written
};

Cache& cache() {
  static Cache c;
  return c;
}

bool Installata(const QString& famiglia) {
  Cache& c = cache();
  // The families are read at the first question and not before, then kept until the cache is
  // emptied.
  if (!c.pronte) {
    for (const QString& f : QFontDatabase::families()) c.famiglie.insert(f.toLower());
    c.pronte = true;
  }
  return c.famiglie.count(famiglia.toLower()) > 0;
}

// Families of the font table drawn best by a serif stand-in; every other name takes DejaVu Sans.
constexpr const char* kGraziati[] = {"abbey medium extended",
                                     "amadeus regular",
                                     "angsana new",
                                     "aparajita",
                                     "constantia",
                                     "david",
                                     "debussy",
                                     "dilleniaupc",
                                     "ecuyerdax",
                                     "english 111 vivace bt",
                                     "estrangelo edessa",
                                     "generic uncials 'snowcapped'",
                                     "georgia",
                                     "initials with curls",
                                     "iskoola pota",
                                     "iskoolapota",
                                     "kalinga",
                                     "kokila",
                                     "manuskriptgotisch",
                                     "masquerade",
                                     "microsoft himalaya",
                                     "microsoft yi baiti",
                                     "mongolian baiti",
                                     "narkisim",
                                     "palatino linotype",
                                     "plantagenet cherokee",
                                     "riordonfancy",
                                     "sakkal majalla",
                                     "shonar bangla",
                                     "simplified arabic",
                                     "sylfaen",
                                     "times and times again",
                                     "traditional arabic",
                                     "utsaah",
                                     "vani",
                                     "vijaya"};

bool Graziato(const QString& base) {
  // The table is in lower case, so the name must be too; the match is on the whole name, not a
  // part of it.
  const QString b = base.toLower();
  for (const char* g : kGraziati)
    if (b == QLatin1String(g)) return true;
  return false;
}

}  // namespace

FacciaFont ScegliFaccia(const QString& nomeFont) {
  const QString nome = nomeFont.trimmed();
  Cache& c = cache();
  // The key is the trimmed name with its case kept: "Arial" and "arial" get an entry each, with
  // the same kind of result.
  if (auto it = c.facce.find(nome); it != c.facce.end()) return it->second;

  FacciaFont f;
  QStringList base;
  QString nomeParole = nome;
  if (nomeParole.endsWith(QLatin1String("-Bold"), Qt::CaseInsensitive)) {
    // Five characters are the length of "-Bold": "Georgia-Bold" leaves "Georgia" with the bold
    // flag set.
    nomeParole.chop(5);
    f.grassetto = true;
  }
  // Style words are taken out wherever they stand: "Georgia Grassetto Corsivo" leaves the base
  // "Georgia" with bold and italic set.
  for (const QString& parola : nomeParole.split(u' ', Qt::SkipEmptyParts)) {
    const QString p = parola.toLower();
    if (p == u"grassetto" || p == u"bold")
      f.grassetto = true;
    else if (p.startsWith(u"corsiv") || p == u"italic")
      f.corsivo = true;
    else
      base.append(parola);
  }
  const QString radice = base.join(u' ');

  // The full name is tried first, because an installed family may have a style word in its own
  // name. The flags found above are then dropped, or the style would be applied twice.
  if (!nome.isEmpty() && Installata(nome)) {
    f = FacciaFont{nome, false, false, false, false};
  } else if (!radice.isEmpty() && Installata(radice)) {
    f.famiglia = radice;
  } else {
    f.sostituito = true;
    const QString r = radice.toLower();
    if (r == u"arial") {
      f.famiglia = QStringLiteral("Liberation Sans");
      // The Liberation families have the same letter widths as the fonts they replace, so a text
      // keeps its measure: no wider box and no warning is needed.
      f.gemello = true;
    } else if (r == u"times new roman") {
      f.famiglia = QStringLiteral("Liberation Serif");
      f.gemello = true;
    } else if (r == u"courier new") {
      f.famiglia = QStringLiteral("Liberation Mono");
      f.gemello = true;
    } else {
      f.famiglia =
          Graziato(radice) ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans");
    }
  }
  c.facce.emplace(nome, f);
  return f;
}

QFont RisolviFont(const QString& nomeFont, bool grassetto, bool corsivo) {
  const FacciaFont f = ScegliFaccia(nomeFont);
  QFont font(f.famiglia);
  // A style asked for by the caller and one written in the name add up; neither can switch the
  // other off.
  font.setBold(grassetto || f.grassetto);
  font.setItalic(corsivo || f.corsivo);
  return font;
}

int LarghezzaSostituto(const imaging::TextObject& testo) {
  const FacciaFont faccia = ScegliFaccia(testo.Get(QStringLiteral("FONTNAME")));
  if (!faccia.sostituito || faccia.gemello) return 0;
  // The table's factors are those of the missing font, often narrower than its stand-in: the
  // box it gives would wrap a typed line in two. The face measured is the one the canvas draws.
  const QFont font = imaging::TextObjectFont(testo);
  // The print draws the same box many times larger, where the letters take the face's own
  // widths; a screen that rounds them may measure a line narrower: the wider of the two counts.
  QFont lineare = font;
  lineare.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF fm(font), fl(lineare);
  QString righe = testo.Get(QStringLiteral("TEXT"));
  // The pair goes first: replacing the single carriage return before it would turn one line break
  // into two.
  righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  righe.replace(u'\r', u'\n');
  double riga = 0;
  for (const QString& r : righe.split(u'\n'))
    riga = std::max({riga, fm.horizontalAdvance(r), fl.horizontalAdvance(r)});
  constexpr double kMargini = 4;  // the canvas keeps the letters 2 pixels inside each side
  const double H = testo.Number(QStringLiteral("FONTHEIGHT"));
  // Rounded up, so the box is never narrower than the text: a widest line of 100 with height 24
  // gives 100 + 4 + 14.12, so 119.
  const double larghezza = std::ceil(riga + kMargini + H / 1.7);
  if (!std::isfinite(larghezza)) return 0;
  return static_cast<int>(std::min(larghezza, 32767.0));
}

// Hands the choice of faces to the canvas, which then resolves font names by the same rules as the
// measure above.
void InstallaRisolutoreFont() { imaging::SetFontResolver(&RisolviFont); }

// Families and faces must be emptied together: a remembered face depends on the families installed
// when it was chosen. The next question reads the list again.
void AggiornaCaratteriInstallati() {
  Cache& c = cache();
  c.famiglie.clear();
  c.facce.clear();
  c.pronte = false;
}

void AvvisaCaratteriSostituiti(const QStringList& nomiFont) {
  StatoTesti& t = testi();
  QStringList nuovi;
  for (const QString& n : nomiFont) {
    const QString nome = n.trimmed();
    if (nome.isEmpty()) continue;
    const FacciaFont f = ScegliFaccia(nome);
    if (!f.sostituito || f.gemello) continue;
    // The insertion fails for a name already reported, in any case of letters, so a font is
    // announced once for as long as the set is kept.
    if (!t.CaratteriSegnalati.insert(nome.toLower()).second) continue;
    nuovi.append(nome + QStringLiteral("  (") + f.famiglia + u')');
  }
  if (nuovi.isEmpty()) return;
  StatoFondazione& fo = fondazione();
  fo.MsgRiga1 = QStringLiteral(
      "ATTENZIONE: questi caratteri non sono installati su questo computer e vengono mostrati "
      "con un carattere simile:");
  fo.MsgRiga2 = QStringLiteral("Il fotolibro conserva i caratteri scelti.");
  fo.MsgConAnnulla = Falso;
  // The window shows no second line beside a list: the reassurance closes the list.
  fo.MsgElenco = QStringList{QString()} + nuovi + QStringList{QString(), fo.MsgRiga2};
  fo.MsgConElenco = Vero;
  forms().FormMsg().ShowModal();
  // The message fields are shared by the whole program: left set, the list would appear again in
  // the next message.
  fo.MsgConElenco = Falso;
  fo.MsgElenco.clear();
}

QStringList CaratteriDellAlbum() {
  QStringList nomi;
  std::set<QString> visti;
  const StatoAlbum& a = album();
  // Slots are read from 1, leaving out index 0. Names come in page order, each once with its first
  // spelling. An object with an empty text still counts, since its slot holds "|11|0".
  for (const DatiPagina& p : a.Pagine)
    for (std::size_t s = 1; s < p.Testi.size(); ++s) {
      const DatiTesto& t = p.Testi[s];
      if (t.Testo.isEmpty() || t.Font.trimmed().isEmpty()) continue;
      if (visti.insert(t.Font.trimmed().toLower()).second) nomi.append(t.Font.trimmed());
    }
  return nomi;
}

}  // namespace q4
