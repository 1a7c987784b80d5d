/*
 * Edits one text object of a canvas through a link that supplies the canvas, the index of the
 * current object and a redraw step. Apri runs first: it loads the object's properties into the
 * dialog's fields and fills the font and size lists that the later choices index. Edits go
 * straight to the object, and those that can change its extent pass through CalcolaBoxTesto, which
 * measures the lines and stores a new box. The font row, the new text defaults and the dialog
 * result live in state shared with the rest of the program, so a second opening overwrites them.
 */
#include "texts/DialogoTesto.h"

#include <algorithm>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "texts/ApplicaTesto.h"
#include "texts/Caratteri.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

double Numero(const QString& testo) {
  const double v = text::Val(testo.trimmed());
  return std::isfinite(v) ? v : 0;
}

int Intero(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
  return static_cast<int>(std::nearbyint(v));
}

// Drops the fraction and gives 0 outside the 16-bit range, rather than a wrapped number.
std::int16_t Corto(double v) {
  return v >= -32768 && v <= 32767 ? static_cast<std::int16_t>(std::trunc(v)) : std::int16_t{0};
}

// A scale of 0 counts as 1, or every size in the list would come out as 0.
double Scala() {
  const float s = fondazione().ScalaTesto;
  return s != 0 ? s : 1.0;
}

}  // namespace

// The index is looked up at each call, not stored, so the link follows TestoCorrente when another
// text becomes current. The canvas is held by address and must outlive the link.
LegameTesto LegamePagina(imaging::ImageCanvas& tela) {
  LegameTesto l;
  l.tela = &tela;
  l.indice = [] { return static_cast<int>(std::lround(statoCanvas().TestoCorrente)); };
  l.aggiorna = [t = &tela] {
    aggiornaTesto(*t, static_cast<int>(std::lround(statoCanvas().TestoCorrente)));
  };
  return l;
}

// The canvas registered in StatoTesti wins over the one of the open page editor. With neither, the
// link is empty, and Leggi and Scrivi then do nothing.
LegameTesto LegamePagina() {
  if (testi().TelaPagina) return LegamePagina(*testi().TelaPagina);
  if (const FinestraPagina* f = statoPagine().VistaEditorPagine; f && f->ImageEnX1)
    return LegamePagina(*f->ImageEnX1);
  return {};
}

LegameTesto LegameCopertina() {
  LegameTesto l;
  imaging::ImageCanvas* tela = testi().TelaCopertina;
  if (!tela) return l;
  l.tela = tela;
  l.indice = [] { return static_cast<int>(std::lround(testi().TestoCorrenteCopertina)); };
  // The registered cover callback is looked up at each refresh, so one set after the link was made
  // is still used.
  l.aggiorna = [tela] {
    if (testi().AggiornaTestoCopertina)
      testi().AggiornaTestoCopertina();
    else
      aggiornaTesto(*tela, static_cast<int>(std::lround(testi().TestoCorrenteCopertina)));
  };
  return l;
}

QString TestoDaCasella(const QString& casella) {
  QString t = casella;
  // Existing CR LF pairs are folded to LF first, otherwise the next step would turn them into CR
  // CR LF. "a\r\nb\nc" becomes "a\r\nb\r\nc".
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\n', QStringLiteral("\r\n"));
  return t;
}

QString TestoPerCasella(const QString& oggetto) {
  QString t = oggetto;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

DialogoTesto::DialogoTesto(LegameTesto legame) : legame_(std::move(legame)) {}

QString DialogoTesto::Leggi(const char* chiave) const {
  if (legame_.vuoto()) return {};
  return legame_.tela->GetObjectProperty(legame_.Indice(), QString::fromLatin1(chiave));
}

// An index outside the canvas's objects drops the write silently, so callers need no check of
// their own.
void DialogoTesto::Scrivi(const char* chiave, const QString& valore) {
  if (legame_.vuoto()) return;
  const int i = legame_.Indice();
  if (i < 0 || i >= legame_.tela->ObjectsCount()) return;
  legame_.tela->SetObjectProperty(i, QString::fromLatin1(chiave), valore);
}

// The factors are kept as text and parsed at each use, so a changed value takes effect at the next
// box calculation. Text that starts with no number counts as 0.
FattoriFont DialogoTesto::Fattori() const {
  return FattoriFont{Numero(TextLarghezza), Numero(TextInterlinea), Numero(TextMaiuscole)};
}

void DialogoTesto::TuningDaRiga(int riga) {
  TextLarghezza = CellaFont(riga, 2);
  TextInterlinea = CellaFont(riga, 3);
  TextMaiuscole = CellaFont(riga, 6);
}

// Builds the size list from whole points times the text scale. With tieniAltezza the object's
// height is kept and merely selected; without it the height must be a list entry, and choosing one
// writes it to the object and refits the box.
void DialogoTesto::RiempiDimensioni(bool tieniAltezza) {
  StatoTesti& t = testi();
  const double S = Scala();
  // The bound applies to the points before scaling: at a scale of 1.5 the one-line limit of 100
  // ends the list at 150.
  const int massimo =
      Multilinea() ? AltezzaMassimaFont(fondazione().RigaFontCorrente, album().FormatoAlbum) : 100;
  // The list starts at the first point whose scaled size rounds to 8: at a scale of 1.5 that is 5
  // (7.5 gives 8). Where none of 1 to 20 does, as at a scale of 5, it starts at 6.
  t.PrimoPunto = 6;
  for (int i = 1; i <= 20; ++i)
    if (Intero(i * S) == 8) {
      t.PrimoPunto = i;
      break;
    }
  ElencoDimensioni.clear();
  for (int i = t.PrimoPunto; i <= massimo; ++i)
    ElencoDimensioni.append(QString::number(Intero(i * S)));

  IndiceDimensione = -1;
  if (tieniAltezza) {
    // The height as the object has it: an entry of its own when the list lacks it.
    const QString altezza = DimensioneFont.trimmed();
    // Scales below 1 can repeat an entry (at 0.5 both 15 and 16 points give 8); the last one is
    // taken, as in the numeric search below.
    IndiceDimensione = static_cast<int>(ElencoDimensioni.lastIndexOf(altezza));
    if (IndiceDimensione < 0) {
      const double v = Numero(altezza);
      // The new entry goes after those not larger than it, keeping the list ascending: 11 enters
      // 8, 9, 10, 12 at position 3.
      int posto = 0;
      while (posto < ElencoDimensioni.size() && Numero(ElencoDimensioni[posto]) <= v) ++posto;
      ElencoDimensioni.insert(posto, altezza);
      IndiceDimensione = posto;
    }
    // Returning here leaves the object's height unwritten, so opening a text does not resize its
    // font.
    return;
  }
  const double v = Numero(DimensioneFont);
  for (int i = 0; i < ElencoDimensioni.size(); ++i)
    if (Numero(ElencoDimensioni[i]) == v) IndiceDimensione = i;
  // A height the list lacks falls to the last and largest entry, for example when the new font's
  // maximum is lower than the old height.
  if (IndiceDimensione < 0) IndiceDimensione = static_cast<int>(ElencoDimensioni.size()) - 1;
  if (IndiceDimensione >= 0) SceltaDimensione(IndiceDimensione);
}

// Loads the current object and refits its box. The order matters: the font row gives the factors
// and the size limit, and both must be set before the sizes are listed and the lines measured.
void DialogoTesto::Apri() {
  StatoFondazione& f = fondazione();
  StatoTesti& t = testi();
  f.FormAttivo = QStringLiteral("Formtesti");
  // The dialog counts as cancelled from the start; Conferma alone clears this here, so closing in
  // another way needs no code.
  f.DialogoAnnullato = Vero;
  f.RisultatoDialogo = 0;
  t.MaiuscoleMinuscole = {Vero, Falso};
  ScegliAmbito(QStringLiteral("testo"));

  testi().ColoreNuovoTesto = Leggi("PENCOLOR");
  TestoInModifica = Leggi("TEXT");
  NomeFont = Leggi("FONTNAME");
  DimensioneFont = Leggi("FONTHEIGHT").trimmed();
  TipoTesto = Leggi("KIND");
  AllineamentoTesto = Intero(Numero(Leggi("TEXTALIGN")));
  t.LarghezzaTesto = Corto(Numero(Leggi("WIDTH")));
  t.AltezzaTesto = Corto(Numero(Leggi("HEIGHT")));

  // List positions equal font table rows, which SceltaFont relies on when it stores its index as
  // the row.
  ElencoFont.clear();
  for (int r = 0; r < f.NumeroFont; ++r) ElencoFont.append(CellaFont(r, 0));
  // The row found ignoring letter case; the name stays as the object writes it.
  const std::int16_t riga = CercaRigaFont(NomeFont);
  // A name the table lacks leaves the row as it was, and the factors then come from that row while
  // NomeFont stays the object's.
  if (riga >= 0) f.RigaFontCorrente = riga;
  IndiceFont = f.RigaFontCorrente < ElencoFont.size() ? f.RigaFontCorrente : -1;
  TuningDaRiga(f.RigaFontCorrente);
  RiempiDimensioni(true);

  if (Multilinea()) {
    NumeroRighe = CalcolaLenLinee(TestoInModifica, Numero(TextMaiuscole)).numero;
  } else {
    NumeroRighe = 1;
    // The object keeps the angle with the opposite sign: 30 there shows as -30 here. The test for
    // 0 avoids a negative zero in the box, and the clamp holds AngoloTesto within -90 to 90.
    const double angolo = LeggiAngolo(Leggi("FONTANGLE"));
    TestoRotazione = text::CStrDouble(angolo == 0 ? 0.0 : -angolo);
    AngoloTesto = std::clamp(Intero(-angolo), -90, 90);
  }
  CalcolaBoxTesto();
  album().AlbumModificato = Vero;
}

// Stores the text and then the box. A one-line text gets back the width and height Apri read; a
// multi-line one is measured from its lines, the font's factors and the chosen height.
void DialogoTesto::CalcolaBoxTesto() {
  Scrivi("TEXT", TestoInModifica);
  if (!Multilinea()) {
    Scrivi("WIDTH", QString::number(testi().LarghezzaTesto));
    Scrivi("HEIGHT", QString::number(testi().AltezzaTesto));
    return;
  }
  const double v = Numero(DimensioneFont);
  const RigheMisurate m = CalcolaLenLinee(TestoInModifica, Numero(TextMaiuscole));
  RigheTesto = m.righe;
  NumeroRighe = m.numero;
  QSize box = BoxMultilinea(v, m.pesoMassimo, m.numero, Fattori(), Scala());
  if (!legame_.vuoto()) {
    const int i = legame_.Indice();
    if (i >= 0 && i < legame_.tela->ObjectsCount()) {
      // Measured in the font and height the dialog has chosen, which a font choice writes to
      // the object only after its sizes have fitted the box.
      imaging::TextObject oggetto = legame_.tela->ObjectAt(i);
      oggetto.Set(QStringLiteral("FONTNAME"), NomeFont);
      oggetto.Set(QStringLiteral("FONTHEIGHT"), DimensioneFont);
      box.setWidth(std::max(box.width(), LarghezzaSostituto(oggetto)));
    }
  }
  LarghezzaCalcolata = box.width();
  Scrivi("WIDTH", QString::number(box.width()));
  Scrivi("HEIGHT", QString::number(box.height()));
  AltezzaStampa = static_cast<int>(std::trunc(fondazione().ScalaStampa * v));
}

void DialogoTesto::TestoCambiato(const QString& testo) {
  TestoInModifica = testo;
  CalcolaBoxTesto();
}

// The row, factors and name are set before RiempiDimensioni, because that call ends in
// CalcolaBoxTesto, which measures with all three.
void DialogoTesto::SceltaFont(int indice) {
  if (indice < 0 || indice >= ElencoFont.size()) return;
  StatoFondazione& f = fondazione();
  IndiceFont = indice;
  f.RigaFontCorrente = static_cast<std::int16_t>(indice);
  TuningDaRiga(indice);
  NomeFont = ElencoFont[indice];
  RiempiDimensioni(false);
  Scrivi("FONTNAME", NomeFont);
  const QString testo = Leggi("TEXT");
  Scrivi("FONTHEIGHT", DimensioneFont);
  Scrivi("TEXT", testo);
  album().AlbumModificato = Vero;
  AvvisaCaratteriSostituiti({NomeFont});
}

void DialogoTesto::SceltaDimensione(int indice) {
  if (indice < 0 || indice >= ElencoDimensioni.size()) return;
  IndiceDimensione = indice;
  DimensioneFont = ElencoDimensioni[indice];
  const QString testo = Leggi("TEXT");
  Scrivi("FONTHEIGHT", DimensioneFont);
  Scrivi("TEXT", testo);
  album().AlbumModificato = Vero;
  CalcolaBoxTesto();
}

void DialogoTesto::Allinea(int codice) {
  Scrivi("TEXTALIGN", QString::number(codice));
  AllineamentoTesto = codice;
  CalcolaBoxTesto();
}

// The box is refitted after the write, so the object handed to LarghezzaSostituto already carries
// the new weight.
void DialogoTesto::Grassetto() {
  StatoTesti& t = testi();
  t.GrassettoAttivo = !t.GrassettoAttivo;
  Scrivi("FONTBOLD", t.GrassettoAttivo ? QStringLiteral("1") : QStringLiteral("0"));
  CalcolaBoxTesto();
}

void DialogoTesto::Corsivo() {
  StatoTesti& t = testi();
  t.CorsivoAttivo = !t.CorsivoAttivo;
  Scrivi("FONTITALIC", t.CorsivoAttivo ? QStringLiteral("1") : QStringLiteral("0"));
}

// Alternates between upper and lower case, starting with upper after Apri; the turn passes even
// when the selection is empty. The changed text is returned and not written to the object, and it
// can be longer than before ("ß" becomes "SS").
QString DialogoTesto::CambiaCaso(const QString& testo, int inizio, int lunghezza) {
  StatoTesti& t = testi();
  const bool maiuscolo = t.MaiuscoleMinuscole[0] != Falso;
  t.MaiuscoleMinuscole =
      maiuscolo ? std::array<Flag, 2>{Falso, Vero} : std::array<Flag, 2>{Vero, Falso};
  inizio = std::clamp(inizio, 0, static_cast<int>(testo.size()));
  // Bounded by what follows the corrected start, so the upper limit cannot be negative: with 5
  // characters and start 3, a length of 10 becomes 2.
  lunghezza = std::clamp(lunghezza, 0, static_cast<int>(testo.size()) - inizio);
  const QString parte = testo.mid(inizio, lunghezza);
  QString nuovo = testo;
  nuovo.replace(inizio, lunghezza, maiuscolo ? parte.toUpper() : parte.toLower());
  return nuovo;
}

void DialogoTesto::Ruota(int valore) {
  AngoloTesto = valore;
  Scrivi("FONTANGLE", QString::number(-valore));
  Scrivi("TEXT", TestoInModifica);
  TestoRotazione = QString::number(valore);
}

// Returns false for a value outside -90 to 90 and leaves the angle alone. Rounding comes before
// the range test, so 90.4 is taken as 90 and 90.6 is refused. An unchanged angle returns true
// without writing again.
bool DialogoTesto::RuotaDaCasella(const QString& casella) {
  const double v = text::Val(casella);
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
  const double r = std::nearbyint(v);
  if (r < -90 || r > 90) return false;
  if (static_cast<int>(r) != AngoloTesto) Ruota(static_cast<int>(r));
  return true;
}

// Anything other than "1", an empty property included, counts as no shadow and turns it on.
void DialogoTesto::Ombra() {
  Scrivi("SOFTSHADOW",
         Leggi("SOFTSHADOW").trimmed() == u"1" ? QStringLiteral("0") : QStringLiteral("1"));
  if (legame_.aggiorna) legame_.aggiorna();
}

// The "testo" scope clears the four apply flags; another scope keeps those already chosen.
void DialogoTesto::ScegliAmbito(const QString& ambito) {
  album().AmbitoTesto = ambito;
  if (ambito != u"testo") return;
  StatoTesti& t = testi();
  t.ApplicaCarattere = t.ApplicaDimensione = t.ApplicaAllineamento = t.ApplicaColore = Falso;
}

namespace {
void Inverti(Flag& f) { f = f != Falso ? Falso : Vero; }
}  // namespace

void DialogoTesto::InvertiCarattere() { Inverti(testi().ApplicaCarattere); }
void DialogoTesto::InvertiDimensione() { Inverti(testi().ApplicaDimensione); }
void DialogoTesto::InvertiAllineamento() { Inverti(testi().ApplicaAllineamento); }
void DialogoTesto::InvertiColore() { Inverti(testi().ApplicaColore); }

void DialogoTesto::MemoBordoAttivo() { Scrivi("MEMOBORDERSTYLE", QStringLiteral("0")); }

// Refits the box, then leaves the object's colour, size and font as the defaults for the next new
// text. RisultatoDialogo goes from the 0 set at opening to -1.
void DialogoTesto::Conferma() {
  // The double quotes stay as typed: the project file escapes them itself.
  CalcolaBoxTesto();
  StatoFondazione& f = fondazione();
  f.DialogoAnnullato = Falso;
  testi().ColoreNuovoTesto = Leggi("PENCOLOR");
  testi().DimensioneNuovoTesto = static_cast<float>(Intero(Numero(Leggi("FONTHEIGHT"))));
  // A valid index gives the name as the font table spells it, which can differ in letter case from
  // the object's.
  testi().FontNuovoTesto =
      IndiceFont >= 0 && IndiceFont < ElencoFont.size() ? ElencoFont[IndiceFont] : NomeFont;
  f.RisultatoDialogo = -1;
}

}  // namespace q4
