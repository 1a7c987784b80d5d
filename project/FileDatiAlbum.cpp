/*
 * Turns an album's data into the text of its project file and back. ScriviDatiAlbum builds quoted
 * Cp1252 lines in a fixed order: header, one block for each page, then a three-line trailer;
 * SalvaDatiAlbum hands the finished bytes to the atomic writer. CaricaDatiAlbum refuses links and
 * oversized files, then LeggiDatiAlbum checks version, counts and page ends before it reads
 * fields. Fields are found by line position, not by label, so writer and reader must agree on the
 * number and order of lines. Free text passes through ProteggiValore on the way out and
 * RipristinaValore on the way in, so that it cannot break the lines or their "|" parts.
 */
#include "project/FileDatiAlbum.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/StatoFondazione.h"
#include "platform/fs/FileAtomico.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Numeri.h"
#include "platform/text/Righe.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

using text::CStrDouble;
using text::CStrLong;
using text::CStrSingle;
using text::ParolaBooleana;

// First character of a value that holds escapes. A value without it is taken literally, so the
// backslash of a plain name such as "\nuovo.jpg" is not mistaken for an escape.
constexpr QChar SegnoProtetto = QChar(0x0001);

// ---- labels -------------------------------------------------------------------------------

const QString kVersione = QStringLiteral("nr versione          |");
// The reader takes what follows the first "|" of a line as the value, so a label holds one "|"
// only, as its last character.
const QString kCodice = QStringLiteral("codice fotolibro     |");
const QString kProvino = QStringLiteral("flag se provino      |");
const QString kPagine = QStringLiteral("nr pagina del libro  |");
const QString kStile = QStringLiteral("stile della pagina   |");
const QString kSfondo = QStringLiteral("cartella sfondo scelto      |");
const QString kModello = QStringLiteral("numero modello della pagina |");
// The one label the reader compares: the line that ends a page must equal it exactly once its
// quotes are removed.
const QString kFine = QStringLiteral("FINE PAGINA");

// The labels of a photo slot after their prefix (two digits or four blanks).
const QString kFoto[19] = {
    QStringLiteral("\u00b0) nome FOTO origine   |"), QStringLiteral("nome foto locale     |"),
    QStringLiteral("pos X                |"),        QStringLiteral("pos Y                |"),
    QStringLiteral("altezza              |"),        QStringLiteral("larghezza            |"),
    QStringLiteral("riflette             |"),        QStringLiteral("variazione colori    |"),
    QStringLiteral("lum. contr. satur    |"),        QStringLiteral("grigio               |"),
    QStringLiteral("orientamento         |"),        QStringLiteral("rotazione            |"),
    QStringLiteral("nr cornice           |"),        QStringLiteral("nr maschera          |"),
    QStringLiteral("flag ombra           |"),        QStringLiteral("param ritaglio       |"),
    QStringLiteral("flag bloccaggio      |"),        QStringLiteral("rapporto dim. foto   |"),
    QStringLiteral("valore trasparenza   |"),
};
// The index is the line's offset inside the slot, the same offset LeggiDatiAlbum adds to the
// slot's first line. Adding or moving an entry shifts every line after it and changes the lines in
// a page block.
const QString kTesto[11] = {
    QStringLiteral("\u00b0) pos X TESTO    |"), QStringLiteral("pos Y           |"),
    QStringLiteral("altezza         |"),        QStringLiteral("larghezza       |"),
    QStringLiteral("testo           |"),        QStringLiteral("dimensione      |"),
    QStringLiteral("flag grassetto  |"),        QStringLiteral("flag italico    |"),
    QStringLiteral("font            |"),        QStringLiteral("colore          |"),
    QStringLiteral("allineamento    |"),
};
// Found by position as the three lines after the last page's end marker.
const QString kCoda[3] = {
    QStringLiteral("     orientamento album       |"),
    QStringLiteral("     spessore carta           |"),
    QStringLiteral("     flag A4=true 20x30=false |"),
};
const QString kQuattroBlank = QStringLiteral("    ");

QString DueCifre(int n) { return QString::number(n).rightJustified(2, u'0'); }
// Whatever differs from Falso is written as true, so a flag need not hold one particular true
// value.
QString Bool(Flag f) { return ParolaBooleana(f != Falso); }

// ---- protection ---------------------------------------------------------------------------

bool DaProteggere(QStringView v) {
  // A value that really begins with the mark must be escaped too, or the reader would drop that
  // first character and decode the rest.
  if (v.startsWith(SegnoProtetto)) return true;
  // Line ends and quotes would disturb the split into items, and "|" would move the parts of the
  // line.
  for (QChar c : v)
    if (c == u'\r' || c == u'\n' || c == u'"' || c == u'|') return true;
  // A character outside Cp1252 would be lost when Scrittore encodes the text, so it is written as
  // an escape of plain characters.
  return !text::RappresentabileCp1252(v);
}

// Each "|"-part of a value made of parts protected on its own, so the parts stay where the
// reader looks for them.
QString ProteggiParti(const QString& valore) {
  // The split comes before the protection: escaping the whole value would turn its separators into
  // "\p" and leave the reader a single part. A part that needs no escape stays unmarked, so the
  // mark can appear in the middle of a line.
  QStringList parti = valore.split(u'|');
  for (QString& p : parti) p = ProteggiValore(p);
  return parti.join(u'|');
}

// The slot text: the text itself (which may hold "|"), then its kind and angle, the last two
// parts. Each of the three is protected on its own.
QString ProteggiTestoSlot(const QString& testo) {
  // The search runs from the end because only the text in front may hold bars. In "a|b|norm|0" the
  // last bar is at 8 and the one before at 3, so the parts are "a|b", "norm" and "0", and only the
  // first needs escaping.
  const qsizetype ultima = testo.lastIndexOf(u'|');
  // With the last bar at 0 the search would start from -1, which lastIndexOf takes as the last
  // character, and find the same bar again.
  const qsizetype penultima = ultima > 0 ? testo.lastIndexOf(u'|', ultima - 1) : -1;
  if (penultima < 0) return ProteggiValore(testo);
  return ProteggiValore(QStringView(testo).left(penultima)) + u'|' +
         ProteggiValore(QStringView(testo).mid(penultima + 1, ultima - penultima - 1)) + u'|' +
         ProteggiValore(QStringView(testo).mid(ultima + 1));
}

// ---- writing ------------------------------------------------------------------------------

class Scrittore {
 public:
  // Adds the quotes and a CR LF on any platform but escapes nothing, so callers must pass values
  // that are already protected.
  void Riga(const QString& testo) {
    testo_ += u'"';
    testo_ += testo;
    testo_ += QStringLiteral("\"\r\n");
  }
  QByteArray Byte() const { return text::CodificaCp1252(testo_); }

 private:
  QString testo_;
};

// Writes the nineteen lines of one photo slot. Riga only appends, so the calls must run through 0
// to 18 in order, without gaps, to match the offsets used in reading.
void ScriviFoto(Scrittore& s, int slot, const DatiFoto& f) {
  // Only the first line of a slot carries its number; the others start with four blanks.
  auto riga = [&](int i, const QString& valore) {
    s.Riga((i == 0 ? DueCifre(slot) : kQuattroBlank) + kFoto[i] + valore);
  };
  riga(0, ProteggiValore(f.NomeFotoOrigine));
  riga(1, ProteggiValore(f.NomeFotoLocale));
  riga(2, CStrLong(f.PosX));
  riga(3, CStrLong(f.PosY));
  riga(4, CStrSingle(f.Altezza));
  riga(5, CStrSingle(f.Larghezza));
  riga(6, ProteggiValore(f.Riflette));
  riga(7, ProteggiValore(f.VariazioneColori));
  riga(8, ProteggiValore(f.LumContrSatur));
  riga(9, Bool(f.Grigio));
  riga(10, ProteggiValore(f.Orientamento));
  riga(11, TestoRotazione(f.Rotazione));
  riga(12, ProteggiValore(f.Cornice));
  riga(13, ProteggiValore(f.Maschera));
  riga(14, CStrLong(f.Ombra));
  // The next fields mix plain numbers with text. The crop note is protected part by part, since
  // LeggiRitaglio looks for its two parts by splitting the line.
  riga(15, ProteggiParti(f.ParamRitaglio));
  riga(16, Bool(f.Bloccata));
  riga(17, CStrSingle(f.RapportoDim));
  riga(18, CStrLong(f.Trasparenza));
}

// Eleven lines for one text slot, under the same order rule as ScriviFoto.
void ScriviTesto(Scrittore& s, int slot, const DatiTesto& t) {
  auto riga = [&](int i, const QString& valore) {
    s.Riga((i == 0 ? DueCifre(slot) : kQuattroBlank) + kTesto[i] + valore);
  };
  riga(0, CStrLong(t.PosX));
  riga(1, CStrLong(t.PosY));
  riga(2, CStrSingle(t.Altezza));
  riga(3, CStrSingle(t.Larghezza));
  riga(4, ProteggiTestoSlot(t.Testo));
  riga(5, CStrSingle(t.Dimensione));
  riga(6, Bool(t.Grassetto));
  riga(7, Bool(t.Italico));
  riga(8, ProteggiValore(t.Font));
  riga(9, CStrDouble(t.Colore));
  riga(10, CStrLong(t.Allineamento));
}

// ---- reading ------------------------------------------------------------------------------

// The file's items, one a line. Older programs wrote a multi-line text as it stood, so its item
// runs over several lines: a line that opens a quote and does not close it goes on with the
// next ones, line ends kept, up to the line that closes it. A file whose lines all close their
// quotes (every file this program writes) is split at its line ends alone.
QStringList ElementiDelFile(QStringView testo) {
  // For example, the lines "abc and def" (the quotes are in the file) become one item holding abc,
  // the line end and def, while a line that closes its own quote becomes an item at once.
  QStringList elementi;
  QString aperto;  // an item still open, with the line ends it holds
  bool inCorso = false;
  const qsizetype n = testo.size();
  qsizetype inizio = 0;
  // The length test makes a lone quote count as opening an item, not as both opening and closing
  // it.
  auto chiusa = [](QStringView r) { return r.size() >= 2 && r.back() == u'"'; };
  while (inizio < n) {
    qsizetype fine = inizio;
    while (fine < n && testo[fine] != u'\r' && testo[fine] != u'\n') ++fine;
    const QStringView riga = testo.mid(inizio, fine - inizio);
    // CR LF is passed as one line end; taken as two it would add an empty item and upset the line
    // count.
    qsizetype dopo = fine;  // past the line end: CR LF, CR or LF
    if (dopo < n && testo[dopo] == u'\r') ++dopo;
    if (dopo < n && testo[dopo] == u'\n') ++dopo;
    const QStringView terminatore = testo.mid(fine, dopo - fine);
    if (inCorso) {
      aperto += riga;
      // The first later line that ends in a quote closes the item, even when that quote is all it
      // holds.
      if (!riga.isEmpty() && riga.back() == u'"') {
        elementi.append(aperto);
        aperto.clear();
        inCorso = false;
      } else {
        aperto += terminatore;
      }
    } else if (riga.startsWith(u'"') && !chiusa(riga) && dopo < n) {
      // An item can stay open only if something follows it; an unclosed quote on the last line is
      // kept as an ordinary line.
      aperto = riga.toString();
      aperto += terminatore;
      inCorso = true;
    } else {
      elementi.append(riga.toString());
    }
    inizio = dopo;
  }
  // A quote never closed: the lines stay what they are, and the count tells the file is broken.
  if (inCorso) elementi.append(text::DividiRighe(aperto));
  return elementi;
}

// The text between the quotes of a stored line.
QString TraVirgolette(QStringView riga) {
  // Only the outer pair is removed. The length test keeps a lone quote from being taken as both
  // ends.
  if (riga.size() >= 2 && riga.front() == u'"' && riga.back() == u'"')
    return riga.mid(1, riga.size() - 2).toString();
  return riga.toString();
}

// The range is tested after rounding and before the cast, because converting an out-of-range
// double to an integer is undefined in C++. Nothing is clamped: 40000 gives no value.
std::optional<std::int16_t> Intero16(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  const double r = std::nearbyint(v);  // half to even, as the runtime rounds
  if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(r);
}
std::optional<std::uint8_t> Byte8(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);
  // Tested on the rounded value, so 255.4 is accepted as 255 while 255.5 rounds to 256 and is
  // refused.
  if (r < 0 || r > 255) return std::nullopt;
  return static_cast<std::uint8_t>(r);
}

// The conversions of the reader; a value that does not convert leaves the field as it is.
void LocaleIntero(QStringView v, std::int16_t& campo) {
  // Two things can leave the field untouched: text that does not convert and a number that does
  // not fit in 16 bits.
  if (const auto d = text::CDbl(v))
    if (const auto i = Intero16(*d)) campo = *i;
}
void LocaleByte(QStringView v, std::uint8_t& campo) {
  if (const auto d = text::CDbl(v))
    if (const auto b = Byte8(*d)) campo = *b;
}
void LocaleSingle(QStringView v, float& campo) {
  if (const auto f = text::CSng(v)) campo = *f;
}
void LocaleDouble(QStringView v, double& campo) {
  if (const auto d = text::CDbl(v)) campo = *d;
}
void Booleano(QStringView v, Flag& campo) {
  if (const auto b = text::CBool(v)) campo = ComeFlag(*b);
}
// Unlike CDbl, Val returns a plain number with no sign of failure, so here only a result that is
// not finite or does not fit leaves the field alone.
void PianoIntero(QStringView v, std::int16_t& campo) {
  if (const auto i = Intero16(text::Val(v))) campo = *i;
}
void PianoByte(QStringView v, std::uint8_t& campo) {
  if (const auto b = Byte8(text::Val(v))) campo = *b;
}

// The line is split before escapes are decoded, since decoding can bring back a "|" that belongs
// to the value: a stored "a\pb" behind the mark must come out as "a|b", not be cut at "a".
QString Valore(QStringView riga) { return RipristinaValore(splittaDati(riga)); }

// The crop note: element 1, "|", then element 2, or "1" when there is none.
void LeggiRitaglio(QStringView riga, QString& campo) {
  // Part 0 is the label, so a line with the label and "X" alone gives "X|1".
  const QList<QStringView> parti = riga.split(u'|');
  if (parti.size() < 2) return;
  campo = RipristinaValore(parti[1]) + u'|' +
          (parti.size() > 2 ? RipristinaValore(parti[2]) : QStringLiteral("1"));
}

// The slot text: elements 1, 2 and 3 joined with "|"; fewer leave the field as it is.
void LeggiTestoSlot(QStringView riga, QString& campo) {
  const QList<QStringView> parti = riga.split(u'|');
  // Four parts are the label plus the three of the text; a text's own bars do not add to them when
  // it was written by ProteggiTestoSlot.
  if (parti.size() < 4) return;
  campo = RipristinaValore(parti[1]) + u'|' + RipristinaValore(parti[2]) + u'|' +
          RipristinaValore(parti[3]);
}

bool HaControllo(QStringView t) {
  for (QChar c : t)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return false;
}

// One file name, with or without its leading "\": no other separator, not "." or "..".
bool NomeFileValido(const QString& nome) {
  // An empty name is accepted, so a slot without a file does not refuse the album.
  if (nome.isEmpty()) return true;
  QStringView n(nome);
  // Only one leading backslash is dropped: "\foto.jpg" passes, while "\" alone, "\\foto.jpg" and
  // "a\foto.jpg" are refused.
  if (n.startsWith(u'\\')) n = n.mid(1);
  if (n.isEmpty() || n == u"." || n == u"..") return false;
  if (n.contains(u'\\') || n.contains(u'/')) return false;
  return !HaControllo(n);
}

// A frame or mask: one category folder, "\" and the number; or empty.
bool EffettoValido(const QString& effetto) {
  if (effetto.isEmpty()) return true;
  if (effetto.contains(u'/') || HaControllo(effetto)) return false;
  // "Legno\12" gives two parts and passes; a third part would be a deeper path and is refused.
  const QStringList parti = effetto.split(u'\\');
  if (parti.size() > 2) return false;
  for (const QString& p : parti)
    if (p.trimmed() == u"." || p.trimmed() == u"..") return false;
  return true;
}

// The background category: one folder name with its trailing "\", or empty.
bool CategoriaValida(const QString& sfondo) {
  QString categoria = sfondo.section(u'|', 0, 0).trimmed();
  if (categoria.endsWith(u'\\')) categoria.chop(1);
  if (categoria.isEmpty()) return true;
  if (categoria.contains(u'\\') || categoria.contains(u'/') || HaControllo(categoria)) return false;
  return categoria != u"." && categoria != u"..";
}

QString Citato(const QString& s) { return QStringLiteral("''") + s + QStringLiteral("''"); }

// The result is taken by value and returned with what was read so far, such as the version, so a
// caller still has it after a refusal. A riga of 0 means the error belongs to the file as a whole.
LetturaDatiAlbum Rifiuto(LetturaDatiAlbum l, int riga, const QString& motivo) {
  l.riuscita = false;
  l.Errore = {riga, motivo};
  return l;
}

}  // namespace

// ---- protection -----------------------------------------------------------------------------

QString ProteggiValore(QStringView valore) {
  // A value that needs no escape is written unchanged, so ordinary names stay readable in the
  // file.
  if (!DaProteggere(valore)) return valore.toString();
  QString r;
  r.reserve(valore.size() + 8);
  r += SegnoProtetto;
  for (qsizetype i = 0; i < valore.size(); ++i) {
    const QChar c = valore[i];
    char32_t punto = c.unicode();
    qsizetype lunghezza = 1;
    if (c.isHighSurrogate() && i + 1 < valore.size() && valore[i + 1].isLowSurrogate()) {
      punto = QChar::surrogateToUcs4(c, valore[i + 1]);
      lunghezza = 2;
    }
    const QStringView carattere = valore.mid(i, lunghezza);
    // Done before the switch because its continue statements go straight to the loop's own
    // increment.
    i += lunghezza - 1;
    switch (punto) {
      // Once a value is marked, its own backslashes must be doubled, or the reader would decode
      // them: a"b\c is stored, after the mark, as a\qb\\c.
      case u'\\':
        r += QStringLiteral("\\\\");
        continue;
      case u'\r':
        r += QStringLiteral("\\r");
        continue;
      case u'\n':
        r += QStringLiteral("\\n");
        continue;
      case u'"':
        r += QStringLiteral("\\q");
        continue;
      case u'|':
        r += QStringLiteral("\\p");
        continue;
      default:
        break;
    }
    if (punto == SegnoProtetto.unicode() || !text::RappresentabileCp1252(carattere))
      r += QStringLiteral("\\u{") + QString::number(static_cast<uint>(punto), 16) + u'}';
    else
      r += carattere;
  }
  return r;
}

// Inverse of ProteggiValore. It never fails: a malformed escape is kept as text instead of
// refusing the value.
QString RipristinaValore(QStringView valore) {
  if (!valore.startsWith(SegnoProtetto)) return valore.toString();
  QString r;
  r.reserve(valore.size());
  for (qsizetype i = 1; i < valore.size(); ++i) {
    const QChar c = valore[i];
    // A backslash that ends the value has nothing to escape and is kept.
    if (c != u'\\' || i + 1 >= valore.size()) {
      r += c;
      continue;
    }
    const QChar e = valore[i + 1];
    if (e == u'\\') {
      r += u'\\';
    } else if (e == u'r') {
      r += u'\r';
    } else if (e == u'n') {
      r += u'\n';
    } else if (e == u'q') {
      r += u'"';
    } else if (e == u'p') {
      r += u'|';
    } else if (e == u'u' && i + 2 < valore.size() && valore[i + 2] == u'{') {
      const qsizetype chiusa = valore.indexOf(u'}', i + 3);
      bool ok = false;
      const uint punto = chiusa > 0 ? valore.mid(i + 3, chiusa - i - 3).toUInt(&ok, 16) : 0;
      // Without a brace, with bad digits or past the last Unicode code point, only the backslash
      // is added here; the loop then copies the rest as ordinary characters.
      if (!ok || punto > 0x10FFFF) {
        r += c;
        continue;
      }
      const char32_t p32 = punto;
      r += QString::fromUcs4(&p32, 1);
      // Stops on the brace, and the loop's increment steps past it; going on to the increment
      // below would swallow the next character.
      i = chiusa;
      continue;
    } else {
      r += c;  // not an escape of ours: kept as it stands
      continue;
    }
    // Skips the letter of a two-character escape.
    ++i;
  }
  return r;
}

// Uses the short form only if it reads back as the same float, otherwise the longer text of the
// double, so repeated saving and opening does not make the angle drift.
QString TestoRotazione(float rotazione) {
  const QString breve = CStrSingle(rotazione);
  const auto letto = text::CSng(breve);
  if (letto && *letto == rotazione) return breve;
  return CStrDouble(static_cast<double>(rotazione));
}

// ---- writing --------------------------------------------------------------------------------

QByteArray ScriviDatiAlbum(const DatiFileAlbum& d) {
  Scrittore s;
  s.Riga(kVersione + ProteggiValore(d.Versione));
  s.Riga(kCodice + ProteggiValore(d.CodiceFotografo));
  s.Riga(kProvino + Bool(d.AlbumProvini));
  s.Riga(kPagine + CStrLong(d.NumeroPagine));
  s.Riga(kStile + ProteggiValore(d.StileVersioni));
  const DatiPagina vuota{};
  // Pages and slots count from 1 and element 0 is not written. Pages the vector lacks are written
  // as blank ones, so the file always matches its count: with NumeroPagine 10 and a vector of 8,
  // pages 8 to 10 are blank.
  for (int p = 1; p <= d.NumeroPagine; ++p) {
    const DatiPagina& r = static_cast<std::size_t>(p) < d.Pagine.size()
                              ? d.Pagine[static_cast<std::size_t>(p)]
                              : vuota;
    // The reader does not look at this separator's text, but it counts as the first line of the
    // block and cannot be left out.
    s.Riga(QString(38, u' ') + QStringLiteral("---------- Inizio pagina ") + CStrLong(p) +
           QStringLiteral(" -------------"));
    s.Riga(kSfondo + ProteggiParti(r.Sfondo));
    s.Riga(kModello + CStrDouble(r.NumeroModello));
    for (int k = 1; k <= UltimoSlot; ++k) ScriviFoto(s, k, r.Foto[static_cast<std::size_t>(k)]);
    for (int k = 1; k <= UltimoSlot; ++k) ScriviTesto(s, k, r.Testi[static_cast<std::size_t>(k)]);
    s.Riga(kFine);
  }
  s.Riga(kCoda[0] + ProteggiValore(d.FormatoAlbum));
  s.Riga(kCoda[1] + CStrSingle(d.SpessoreCarta));
  s.Riga(kCoda[2] + Bool(d.TipoStampante));
  return s.Byte();
}

DatiFileAlbum DatiFileAlbumCorrente() {
  const StatoAlbum& a = album();
  const StatoProgetto& p = progetto();
  DatiFileAlbum d;
  // The version stored is that of the running program, not the one the album was opened with, so
  // saving an album restamps it.
  d.Versione = TestoVersione(VersioneProgramma);
  d.CodiceFotografo = p.CodiceFotografo;
  d.AlbumProvini = p.AlbumProvini;
  d.NumeroPagine = a.NumeroPagine;
  d.StileVersioni = p.StileVersioni;
  d.Pagine = a.Pagine;
  d.FormatoAlbum = a.FormatoAlbum;
  d.SpessoreCarta = a.SpessoreCarta;
  d.TipoStampante = a.TipoStampante;
  return d;
}

// The whole content is built in memory before the writer is called.
fs::Esito SalvaDatiAlbum(const QString& percorso, const DatiFileAlbum& dati) {
  return fs::ScriviFileAtomico(percorso, ScriviDatiAlbum(dati));
}

// ---- reading --------------------------------------------------------------------------------

QString splittaDati(QStringView riga) {
  // Gives the part between the first and second "|", still escaped, or everything after the first
  // when there is no second. A line without a bar gives an empty string.
  const qsizetype prima = riga.indexOf(u'|');
  if (prima < 0) return {};
  const qsizetype seconda = riga.indexOf(u'|', prima + 1);
  return (seconda < 0 ? riga.mid(prima + 1) : riga.mid(prima + 1, seconda - prima - 1)).toString();
}

QString SfondoDaRiga(QStringView riga) {
  // Split first and decode afterwards, so that a bar restored inside a part does not create a new
  // one.
  const QList<QStringView> parti = riga.split(u'|');
  QStringList p;
  for (const QStringView& x : parti) p.append(RipristinaValore(x));
  // An older project: the category alone.
  if (p.size() == 2) return p[1] + QStringLiteral(" | 255 | False | False");
  // With no category the result begins with "|", which leaves the category part empty for
  // CategoriaValida to accept.
  if (p.size() < 2 || p[1].trimmed().isEmpty()) return QStringLiteral("|  255 | False | False");
  // The parts are joined as they stand, so the blanks around them stay what the writer wrote.
  auto parte = [&](int i, const QString& predefinito) {
    return i < p.size() && !p[i].trimmed().isEmpty() ? p[i] : predefinito;
  };
  return p[1] + u'|' + parte(2, QStringLiteral(" 255 ")) + u'|' +
         parte(3, QStringLiteral(" False ")) + u'|' + parte(4, QStringLiteral(" False"));
}

LimitiPagine LimitiPagineApertura() {
  const StatoFondazione& f = fondazione();
  LimitiPagine l;
  // The page-count setting bounds only the commands that make or add pages: an album made under
  // a higher setting opens after it was lowered, up to what the project file can hold.
  if (f.PagineMinime > 0) {
    // When the setting is zero or negative, the defaults of LimitiPagine stay. The maximums are
    // not touched in either case.
    l.Minime = f.PagineMinime;
    l.MinimeProvini = 1;
  }
  return l;
}

// The structure is checked in full before the fields, so the line numbers computed later stay
// within the list. After that only a bad folder, file or effect name refuses the album; a number
// that does not convert keeps the field's default.
LetturaDatiAlbum LeggiDatiAlbum(QByteArrayView byte, const LimitiPagine& limiti) {
  LetturaDatiAlbum l;
  QStringList righe = ElementiDelFile(text::DecodificaCp1252(byte));
  // Blank lines after the trailer (an editor may leave one) are no part of the file.
  while (!righe.isEmpty() && righe.back().trimmed().isEmpty()) righe.removeLast();
  if (righe.isEmpty()) return Rifiuto(l, 0, QStringLiteral("il file è vuoto."));
  for (QString& r : righe) r = TraVirgolette(r);
  // No range check of its own: the header test below must come before the first use.
  auto riga = [&](int n) -> const QString& { return righe[n - 1]; };  // 1-based
  const int totale = static_cast<int>(righe.size());
  if (totale < RigheIntestazioneDati)
    return Rifiuto(l, 0,
                   QStringLiteral("il file è incompleto (") + QString::number(totale) +
                       QStringLiteral(" righe)."));

  // Version.
  l.RigaVersioneAlbum = riga(1);
  const QString versione = splittaDati(riga(1)).trimmed();
  if (!riga(1).contains(u'|') || versione.isEmpty())
    return Rifiuto(l, 1, QStringLiteral("manca il numero di versione del programma."));
  const auto letta = LeggiVersione(versione);
  if (!letta)
    return Rifiuto(l, 1,
                   QStringLiteral("il numero di versione ") + Citato(versione) +
                       QStringLiteral(" non è valido."));
  l.VersioneAlbum = *letta;
  l.Dati.Versione = Valore(riga(1));

  // Record count and line count.
  const QString numero = splittaDati(riga(4));
  const double quanti = text::Val(numero);
  // A fraction, an infinity or a value outside the limits is refused here, which makes the cast to
  // int below well defined.
  if (numero.trimmed().isEmpty() || quanti != std::floor(quanti) || quanti < RecordMinimiDati ||
      quanti > RecordMassimiDati)
    return Rifiuto(l, 4,
                   QStringLiteral("il numero delle pagine ") + Citato(numero) +
                       QStringLiteral(" non è valido (ammesso da ") +
                       QString::number(RecordMinimiDati) + QStringLiteral(" a ") +
                       QString::number(RecordMassimiDati) + QStringLiteral(")."));
  const int record = static_cast<int>(quanti);
  // The match must be exact, because one line too many or too few would make every later field
  // come from the wrong line.
  if (totale != RigheDatiAlbum(record))
    return Rifiuto(l, 0,
                   QStringLiteral("il file ha ") + QString::number(totale) +
                       QStringLiteral(" righe invece delle ") +
                       QString::number(RigheDatiAlbum(record)) + QStringLiteral(" attese per ") +
                       QString::number(record) + QStringLiteral(" pagine."));
  {
    // Read ahead of the other header fields because it selects which page limits apply.
    Flag provini = Falso;
    Booleano(splittaDati(riga(3)), provini);
    const int minime = provini != Falso ? limiti.MinimeProvini : limiti.Minime;
    const int massime = provini != Falso ? limiti.MassimeProvini : limiti.Massime;
    // The stored count is four higher than the number held against the limits: 24 records are an
    // album of 20 pages.
    const int pagine = record - 4;
    if (pagine < minime || pagine > massime)
      return Rifiuto(l, 4,
                     QStringLiteral("l'album ha ") + QString::number(pagine) +
                         QStringLiteral(" pagine, fuori dai limiti del programma (") +
                         (provini != Falso ? QStringLiteral("album di provini: ") : QString()) +
                         QStringLiteral("da ") + QString::number(minime) + QStringLiteral(" a ") +
                         QString::number(massime) + QStringLiteral(" pagine)."));
  }
  // All end markers are checked before any page is read, so a shifted block is reported at its own
  // line instead of filling fields with its neighbours' values.
  for (int p = 1; p <= record; ++p) {
    const int fine = RigheIntestazioneDati + RigheBloccoPagina * p;
    if (riga(fine) != kFine)
      return Rifiuto(l, fine,
                     QStringLiteral("manca ''FINE PAGINA'' alla fine della pagina ") +
                         QString::number(p) + u'.');
  }

  // Header.
  DatiFileAlbum& d = l.Dati;
  d.CodiceFotografo = Valore(riga(2));
  d.AlbumProvini = Falso;
  Booleano(splittaDati(riga(3)), d.AlbumProvini);
  d.NumeroPagine = static_cast<std::int16_t>(record);
  d.StileVersioni = Valore(riga(5));
  // One element more than the count, so that pages can be indexed from 1.
  d.Pagine.assign(static_cast<std::size_t>(record) + 1, DatiPagina{});

  for (int p = 1; p <= record; ++p) {
    DatiPagina& r = d.Pagine[static_cast<std::size_t>(p)];
    const int n0 = RigheIntestazioneDati + RigheBloccoPagina * (p - 1) + 1;  // the separator
    r.Sfondo = SfondoDaRiga(riga(n0 + 1));
    if (!CategoriaValida(r.Sfondo))
      return Rifiuto(l, n0 + 1,
                     QStringLiteral("la categoria dello sfondo ") +
                         Citato(r.Sfondo.section(u'|', 0, 0).trimmed()) +
                         QStringLiteral(" non è il nome di una cartella."));
    r.NumeroModello = text::Val(splittaDati(riga(n0 + 2)));
    // Runs through the whole block: 19 lines for each photo slot, then, without being reset, 11
    // for each text slot. These steps must equal the sizes of kFoto and kTesto.
    int n = n0 + 3;
    for (int k = 1; k <= UltimoSlot; ++k, n += 19) {
      DatiFoto& f = r.Foto[static_cast<std::size_t>(k)];
      // The raw part, for numbers and flags; text fields use Valore instead because they may be
      // escaped.
      auto v = [&](int i) { return splittaDati(riga(n + i)); };
      f.NomeFotoOrigine = Valore(riga(n));
      f.NomeFotoLocale = Valore(riga(n + 1));
      // Adding i to n makes the error name the exact line of the bad name.
      for (int i : {0, 1}) {
        const QString& nome = i == 0 ? f.NomeFotoOrigine : f.NomeFotoLocale;
        if (!NomeFileValido(nome))
          return Rifiuto(l, n + i,
                         QStringLiteral("il nome ") + Citato(nome) +
                             QStringLiteral(" non è il nome di un file della cartella."));
      }
      LocaleIntero(v(2), f.PosX);
      LocaleIntero(v(3), f.PosY);
      LocaleSingle(v(4), f.Altezza);
      LocaleSingle(v(5), f.Larghezza);
      f.Riflette = Valore(riga(n + 6));
      f.VariazioneColori = Valore(riga(n + 7));
      f.LumContrSatur = Valore(riga(n + 8));
      Booleano(v(9), f.Grigio);
      f.Orientamento = Valore(riga(n + 10));
      LocaleSingle(v(11), f.Rotazione);
      f.Cornice = Valore(riga(n + 12));
      f.Maschera = Valore(riga(n + 13));
      for (int i : {12, 13}) {
        const QString& effetto = i == 12 ? f.Cornice : f.Maschera;
        if (!EffettoValido(effetto))
          return Rifiuto(l, n + i,
                         QStringLiteral("l'effetto ") + Citato(effetto) +
                             QStringLiteral(" non è una cartella seguita da un numero."));
      }
      LocaleByte(v(14), f.Ombra);
      LeggiRitaglio(riga(n + 15), f.ParamRitaglio);
      Booleano(v(16), f.Bloccata);
      LocaleSingle(v(17), f.RapportoDim);
      LocaleIntero(v(18), f.Trasparenza);
    }
    for (int k = 1; k <= UltimoSlot; ++k, n += 11) {
      DatiTesto& t = r.Testi[static_cast<std::size_t>(k)];
      auto v = [&](int i) { return splittaDati(riga(n + i)); };
      PianoIntero(v(0), t.PosX);
      PianoIntero(v(1), t.PosY);
      LocaleSingle(v(2), t.Altezza);
      LocaleSingle(v(3), t.Larghezza);
      LeggiTestoSlot(riga(n + 4), t.Testo);
      LocaleSingle(v(5), t.Dimensione);
      Booleano(v(6), t.Grassetto);
      Booleano(v(7), t.Italico);
      t.Font = Valore(riga(n + 8));
      LocaleDouble(v(9), t.Colore);
      PianoByte(v(10), t.Allineamento);
    }
  }

  // Trailer, right after the last "FINE PAGINA".
  const int coda = RigheIntestazioneDati + RigheBloccoPagina * record + 1;
  // The comparison is case-sensitive, and any other text, an empty one included, falls back to
  // "orizz".
  d.FormatoAlbum = Valore(riga(coda));
  if (d.FormatoAlbum != u"orizz" && d.FormatoAlbum != u"vert" && d.FormatoAlbum != u"quad")
    d.FormatoAlbum = QStringLiteral("orizz");
  const QString spessore = splittaDati(riga(coda + 1));
  // Set before the conversion so that it survives a value that does not convert. The words for
  // false are kept away from the conversion, and a thickness of zero is replaced as well.
  d.SpessoreCarta = 0.2f;
  const QString minuscolo = spessore.toLower();
  if (minuscolo != u"false" && minuscolo != u"falso") LocaleSingle(spessore, d.SpessoreCarta);
  if (d.SpessoreCarta == 0) d.SpessoreCarta = 0.2f;
  // Only these two words, in any case, set the flag; unlike the other flags this one does not go
  // through CBool, so a number or an empty value counts as false.
  const QString stampante = splittaDati(riga(coda + 2)).toLower();
  d.TipoStampante = ComeFlag(stampante == u"vero" || stampante == u"true");

  // The only place where success is set; each earlier return goes through Rifiuto.
  l.riuscita = true;
  return l;
}

// The link and size tests come before the read, so an oversized file is not loaded into memory. A
// missing file passes both and is reported through the failed read.
LetturaDatiAlbum CaricaDatiAlbum(const QString& percorso, const LimitiPagine& limiti) {
  LetturaDatiAlbum l;
  const QFileInfo info(percorso);
  // The project file of an album is never a link: one is not followed out of the album.
  if (info.isSymLink())
    return Rifiuto(l, 0, QStringLiteral("il file è un collegamento a un altro file."));
  if (info.exists() && info.isFile() && info.size() > DimensioneMassimaDati)
    return Rifiuto(l, 0,
                   QStringLiteral("il file è troppo grande (") + QString::number(info.size()) +
                       QStringLiteral(" byte)."));
  const fs::Risultato<QByteArray> byte = fs::LeggiFile(percorso);
  if (byte.fallito())
    return Rifiuto(l, 0,
                   QStringLiteral("il file non può essere letto (") + byte.esito.descrizione() +
                       QStringLiteral(")."));
  return LeggiDatiAlbum(byte.valore, limiti);
}

Messaggio MessaggioDatiDanneggiati(const QString& nomeAlbum, const ErroreDatiAlbum& errore) {
  Messaggio m;
  m.MsgRiga1 = QStringLiteral("ATTENZIONE: il file ''dati.txt'' dell'album ''") + nomeAlbum +
               QStringLiteral("'' è danneggiato: l'album non viene aperto!");
  m.MsgRiga2 = (errore.Riga > 0
                    ? QStringLiteral("Riga ") + QString::number(errore.Riga) + QStringLiteral(": ")
                    : QStringLiteral("Errore: ")) +
               errore.Motivo;
  return m;
}

}  // namespace q4
