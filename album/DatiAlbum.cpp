/*
 * Holds the process's single album and gives access to its records, which RecordPagina numbers
 * from 1, never handing out element 0 of the page list. Lookups return null for a number out of
 * range, and the current-record functions act on whatever PaginaCorrente names, so that is set
 * first. Record and slot pointers lead straight into the page list and must not be kept across a
 * reset, a new initialization or a resize.
 */
#include "album/DatiAlbum.h"

#include <algorithm>

#include "album/FinestraPagina.h"

namespace q4 {

namespace {
StatoAlbum& statoUnico() {
  static StatoAlbum stato;
  return stato;
}
}  // namespace

StatoAlbum& album() { return statoUnico(); }

void resetAlbum() { statoUnico() = StatoAlbum{}; }

TipoRecord TipoDelRecord(int record, int numeroPagine) {
  if (record < 1 || record > numeroPagine) return TipoRecord::Nessuno;
  // With fewer than 4 records the cover records overlap; the front cover and the back cover
  // take precedence, in that order, as the page views test them.
  if (record == 1) return TipoRecord::Copertina;
  if (record == numeroPagine) return TipoRecord::Retro;
  // With 3 records, record 2 passes both this test and the next; coming first, this one makes it
  // the inside front cover.
  if (record == 2) return TipoRecord::InternoCopertina;
  if (record == numeroPagine - 1) return TipoRecord::InternoRetro;
  return TipoRecord::PaginaAlbum;
}

DatiPagina* RecordPagina(int record) {
  StatoAlbum& a = album();
  if (record < 1 || record > a.NumeroPagine) return nullptr;
  // NumeroPagine can be set before the page list is sized to match, so the list's own length is
  // checked too.
  if (static_cast<std::size_t>(record) >= a.Pagine.size()) return nullptr;
  return &a.Pagine[static_cast<std::size_t>(record)];
}

DatiPagina* RecordCorrente() { return RecordPagina(album().PaginaCorrente); }

DatiFoto* SlotFoto(DatiPagina& pagina, int slot) {
  if (slot < 0 || slot > UltimoSlot) return nullptr;
  return &pagina.Foto[static_cast<std::size_t>(slot)];
}

DatiTesto* SlotTesto(DatiPagina& pagina, int slot) {
  if (slot < 1 || slot > UltimoSlot) return nullptr;
  return &pagina.Testi[static_cast<std::size_t>(slot)];
}

DatiFoto* SlotFotoCorrente() {
  DatiPagina* pagina = RecordCorrente();
  return pagina ? SlotFoto(*pagina, album().FotoCorrente) : nullptr;
}

void SvuotaSlotFoto(DatiFoto& f) {
  f.NomeFotoOrigine.clear();
  f.NomeFotoLocale.clear();
  f.PosX = 0;
  f.PosY = 0;
  f.Altezza = 0;
  f.Larghezza = 0;
  f.Riflette.clear();
  f.VariazioneColori.clear();
  f.LumContrSatur.clear();
  f.Grigio = Falso;
  f.IndiceElenco = 0;
  f.Bloccata = Falso;
  f.Rotazione = 0;
  f.Ombra = 0;
  f.Maschera.clear();
  f.Cornice.clear();
  f.Orientamento.clear();
  f.ParamRitaglio.clear();
  f.RapportoDim = 0;
  f.Trasparenza = 255;
}

void SvuotaSlotTesto(DatiTesto& t) {
  t.PosX = 0;
  t.PosY = 0;
  t.Altezza = 0;
  t.Larghezza = 0;
  t.Testo.clear();
  t.Grassetto = Falso;
  t.Italico = Falso;
  t.Colore = ColoreTestoIniziale;
  t.Allineamento = AllineamentoTestoIniziale;
  t.Font.clear();
  t.Dimensione = DimensioneTestoIniziale;
}

void InizializzaReraRidad() {
  StatoAlbum& a = album();
  a.AlbumModificato = Falso;
  a.SpessoreCarta = 0.2f;
  a.SpessoreConfermato = Falso;
  // NumeroPagine must already hold the new count: 4 gives 5 elements, and zero or less leaves just
  // element 0.
  const int n = std::max<int>(a.NumeroPagine, 0);
  a.Pagine.assign(static_cast<std::size_t>(n) + 1, DatiPagina{});
  a.PagineNonScritte.clear();
  a.AmbitoTesto = QStringLiteral("testo");
  a.NumeroFotoInserite = 0;
  album().ContatoreSalvataggio = 0;  // the save timer counts again from the new album
  // Slot 0 of each record keeps its fresh values (opacity 0): only slots 1 to 20 are cleared.
  for (int p = 1; p <= n; ++p) {
    // The clearing functions below work on the current record, so the loop moves it along; the
    // last record stays current afterwards.
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    for (int k = 1; k <= UltimoSlot; ++k) svuotaArrayFoto(k);
    svuotaArrayTesto();
  }
}

void InizializzaReraRidad(FinestraPagina& f) {
  InizializzaReraRidad();
  if (f.PosizionaNavigatore) f.PosizionaNavigatore();
}

void svuotaArrayFoto(int indice) {
  DatiPagina* pagina = RecordCorrente();
  if (!pagina) return;
  if (DatiFoto* f = SlotFoto(*pagina, indice)) SvuotaSlotFoto(*f);
}

void svuotaArrayTesto() {
  DatiPagina* pagina = RecordCorrente();
  if (!pagina) return;
  for (int k = 1; k <= UltimoSlot; ++k) SvuotaSlotTesto(*SlotTesto(*pagina, k));
}

// Copies rather than moves: the source slot stays filled. An empty source leaves the destination
// untouched, and the destination keeps its own IndiceElenco.
void spostaFoto(int Livello_da, int Livello_a) {
  DatiPagina* pagina = RecordCorrente();
  if (!pagina) return;
  DatiFoto* da = SlotFoto(*pagina, Livello_da);
  DatiFoto* a = SlotFoto(*pagina, Livello_a);
  if (!da || !a || da == a) return;
  if (da->NomeFotoOrigine.isEmpty()) return;
  const std::uint8_t indice = a->IndiceElenco;
  *a = *da;
  a->IndiceElenco = indice;
}

void RidimensionaPagine(std::int16_t numeroPagine) {
  StatoAlbum& a = album();
  a.NumeroPagine = numeroPagine;
  // Shrinking drops the records at the end. PaginaCorrente is not adjusted, so RecordCorrente
  // returns null if it lies beyond the new count.
  a.Pagine.resize(static_cast<std::size_t>(std::max<int>(numeroPagine, 0)) + 1);
  // A record that is no album page any more has no page files to write.
  std::erase_if(a.PagineNonScritte,
                [numeroPagine](const auto& p) { return !EPaginaAlbum(p.first, numeroPagine); });
}

// Either word anywhere in the note is enough, and capitals in the note do not matter.
// CreaAnteprimaFoto relies on this to choose between the processed copy and the original photo.
bool FotoElaborata(const QString& paramRitaglio) {
  const QString nota = paramRitaglio.toLower();
  return nota.contains(ParolaRitaglio) || nota.contains(ParolaOcchiRossi);
}

QStringList PartiSlotTesto(const QString& testo) {
  // The kind and the angle never hold "|": the text keeps every "|" before the last two.
  const qsizetype angolo = testo.lastIndexOf(u'|');
  if (angolo < 0) return {testo};
  const qsizetype kind = testo.lastIndexOf(u'|', angolo - 1);
  if (kind < 0) return {testo.left(angolo), testo.mid(angolo + 1)};
  // For "a|b|N|30" the last two separators are at 3 and 5, which gives "a|b", "N" and "30".
  return {testo.left(kind), testo.mid(kind + 1, angolo - kind - 1), testo.mid(angolo + 1)};
}

}  // namespace q4
