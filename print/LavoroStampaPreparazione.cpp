// What a print job draws and where: its records, sheets and PDF pictures, the pictures with the
// parts they take, the workers and memory it runs on, and its folders.
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "album/StringaDatiLivello.h"
#include "foundation/Lavoratori.h"
#include "platform/fs/FileSystem.h"
#include "platform/imaging/ImageOps.h"
#include "print/LavoroStampaInterno.h"

namespace q4::stampa {

// True only for the last record a job draws, N - 2 (22 of 24). The index test runs first, so
// pagine is read for that record alone.
bool PaginaFinaleSemplice(const LavoroStampa& L, int record) {
  return record == L.numeroPagine - 2 &&
         (L.pagine[size_t(record)].NumeroModello == 0 || L.paginaFinale);
}

int FotoDelRecordDaDisegnare(const LavoroStampa& L, int record) {
  // The bounds test must come before PaginaFinaleSemplice, which indexes pagine unchecked. Record
  // 1, the cover, skips the final-page rule and has its photos counted.
  if (record < 1 || record >= int(L.pagine.size()) ||
      (record > 1 && PaginaFinaleSemplice(L, record)))
    return 0;
  int n = 0;
  for (int i = 1; i <= UltimoSlot; ++i)
    if (!L.pagine[size_t(record)].Foto[size_t(i)].NomeFotoLocale.isEmpty()) ++n;
  return n;
}

// The records a job draws: the range, less the inside front cover where nothing takes it (option
// 2 of paired pages joins it to no sheet; a JPEG job of single pages with the cover does not
// keep its file).
std::vector<int> RecordDaDisegnare(const LavoroStampa& L) {
  std::vector<int> pagine;
  if (!L.conPagine) return pagine;
  for (int r = L.record.primo; r <= L.record.ultimo; ++r) {
    if (r == 2 && L.accoppiate && L.opzioneAccoppiamento == 2) continue;
    if (r == 2 && !L.accoppiate && L.copertina && !L.pdf) continue;
    pagine.push_back(r);
  }
  return pagine;
}

// A sheet is kept when either half is in the range, and its pair still names the half outside.
// Pages 3 to 4 from page 0 keep (2, 3) and (4, 5), while RecordDaDisegnare gives only records 5
// and 6.
std::vector<std::pair<int, int>> FogliDelLavoro(const LavoroStampa& L) {
  std::vector<std::pair<int, int>> coppie;
  if (!L.accoppiate || !L.conPagine) return coppie;
  for (const auto& [s, d] :
       CoppieFogli(NumeroPagineAlbum(L.numeroPagine), L.opzioneAccoppiamento)) {
    const bool sIn = s + 2 >= L.record.primo && s + 2 <= L.record.ultimo;
    // A missing partner is -1; without the sign test it would be compared as record 1.
    const bool dIn = d >= 0 && d + 2 >= L.record.primo && d + 2 <= L.record.ultimo;
    if (sIn || dIn) coppie.emplace_back(s, d);
  }
  return coppie;
}

// The album's PDF takes the sheets, or the pages when they are not paired.
size_t PagineDelPdf(const LavoroStampa& L) {
  if (!L.pdf) return 0;
  return L.accoppiate ? FogliDelLavoro(L).size() : RecordDaDisegnare(L).size();
}

// Named by record, not by album page: page 1 has "pagina 3.lyr", while its Disegno is called
// "pagina 1".
QString FileLivelli(const LavoroStampa& L, int record) {
  return L.percorsoLavoro + QStringLiteral("/pagina ") + QString::number(record) +
         QStringLiteral(".lyr");
}

// The scale of the cover's background, photos and texts: the cover canvas's own. The cover
// keeps the album's printer whatever size the pages and sheets are swapped to.
double ScalaCopertina(const LavoroStampa& L) {
  const QSize base = MisuraCopertina(L.formato, L.laser, false);
  // The cast keeps the fraction: a vertical laser cover gives 4961 / 500 = 9.922, not 9.
  return double(base.width()) / LarghezzaSchermoCopertina(L.formato);
}

// The cover's canvas: back and front cover, spine and bleed.
QSize AreaCopertina(const LavoroStampa& L) {
  const QSize base = MisuraCopertina(L.formato, L.laser, false);
  const double dorso = LarghezzaDorso(L.spessoreCarta, L.numeroPagine, L.paginePerFoglio);
  // The spine's fraction is added before the width is made whole. A square cover with a 47.25
  // pixel spine and a bleed of 36 comes to 7207.25 wide before Pixel, and 3616 high.
  return {Pixel(base.width() + dorso + 2 * L.abbondanza), base.height() + 2 * L.abbondanza};
}

// On success the working folder exists, while cartellaPrecedente is only a name in the same place
// with the same id. On failure errore is filled; id may already be set.
bool PreparaCartelle(const LavoroStampa& L, QString& id, QString& cartellaLavoro,
                     QString& cartellaPrecedente, QString& errore) {
  const QString padre = QFileInfo(L.cartellaStampe).absolutePath();
  if (!QDir().mkpath(padre)) {
    errore = QStringLiteral("la cartella ") + padre + QStringLiteral(" non si può creare");
    return false;
  }
  // What a job killed before this one left for the output folder goes first.
  RipulisciLavoriInterrotti(padre, QFileInfo(L.cartellaStampe).fileName());
  const std::vector<PostoSerie> posti = PostiDelleSerie(L.cartellaStampe);
  id = NuovoIdLavoro();
  // Declared outside the loop because the error message needs the result of the last attempt.
  fs::Esito e;
  for (const PostoSerie& posto : posti) {
    cartellaLavoro = CartellaNascosta(posto, "in_corso", id);
    e = fs::FileSystem().CreateFolder(cartellaLavoro);
    if (e.riuscito()) {
      cartellaPrecedente = CartellaNascosta(posto, "precedente", id);
      return true;
    }
  }
  cartellaLavoro.clear();
  // The last folder tried is the one that refused: inside, the output folder itself.
  errore = QStringLiteral("nella cartella ") +
           (posti.back().dentro ? L.cartellaStampe : posti.back().dove) +
           QStringLiteral(" non si può scrivere") + fs::Perche(e);
  return false;
}

// Appends one Disegno for each record and one for the cover, and lets drawings with the same
// background share one entry of sfondi.
void PreparaDisegni(const LavoroStampa& L, const MisurePagina& misure,
                    const std::vector<int>& pagine, std::vector<std::unique_ptr<Disegno>>& disegni,
                    std::vector<SfondoComune>& sfondi) {
  const auto aggiungi = [&](int record, const DatiPagina* conLeFoto, double S, QString nome,
                            QString file, bool personale, bool copertina, QSize misura) {
    auto k = std::make_unique<Disegno>();
    k->record = record;
    k->copertina = copertina;
    k->pagina = conLeFoto;
    k->S = S;
    k->fileLivelli = FileLivelli(L, record);
    k->nome = std::move(nome);
    for (int i = 1; i <= UltimoSlot; ++i) {
      // Empty slots are skipped, so a position in foto is not a slot number: photos in slots 1 and
      // 4 become foto[0] and foto[1].
      if (!conLeFoto || conLeFoto->Foto[size_t(i)].NomeFotoLocale.isEmpty()) continue;
      const DatiFoto& slot = conLeFoto->Foto[size_t(i)];
      FotoParte& f = k->foto.emplace_back();
      f.lunga = slot.Ombra == 1 || slot.Rotazione != 0;
      f.effetti = EffettiDellaFoto(slot);
    }
    // Read from the record itself, since conLeFoto is null for a plain final page.
    const DescrittoreSfondo d = LeggiDescrittoreSfondo(L.pagine[size_t(record)].Sfondo);
    // The same file needs separate entries when its grey, sepia, kind or size differ. This must
    // run before file is moved from below.
    const auto stesso = [&](const SfondoComune& s) {
      return s.file == file && s.grigio == d.Grigio && s.seppia == d.Seppia &&
             s.personale == personale && s.copertina == copertina && s.misura == misura;
    };
    auto it = std::find_if(sfondi.begin(), sfondi.end(), stesso);
    if (it == sfondi.end()) {
      SfondoComune s;
      s.file = std::move(file);
      s.grigio = d.Grigio;
      s.seppia = d.Seppia;
      s.personale = personale;
      s.copertina = copertina;
      s.misura = misura;
      sfondi.push_back(std::move(s));
      // push_back may move the vector's storage, so the iterator is taken again.
      it = sfondi.end() - 1;
    }
    // Counts the drawings that use this background: three pages alike leave one entry with 3. They
    // hold its index, which stays good as sfondi grows.
    ++it->daPrendere;
    k->sfondo = int(it - sfondi.begin());
    disegni.push_back(std::move(k));
  };
  const QSize areaPagina(misure.larghezza + 2 * L.abbondanza, misure.altezza + 2 * L.abbondanza);
  for (const int r : pagine) {
    const bool finale = PaginaFinaleSemplice(L, r);
    const DatiPagina& p = L.pagine[size_t(r)];
    // Number 0 makes sceltaModello choose the blank background, whatever model the record names.
    const double numero = finale ? 0 : p.NumeroModello;
    aggiungi(r, finale ? nullptr : &p, L.scalaStampa, QStringLiteral("pagina %1").arg(r - 2),
             sceltaModello(numero, p, L.formato, L.numeroModelloStampa, L.sfondiPersonali),
             SfondoStampaPersonale(numero, p), false, areaPagina);
  }
  if (L.copertina) {
    const DatiPagina& p = L.pagine[1];
    aggiungi(1, &p, ScalaCopertina(L), QStringLiteral("copertina"),
             sceltaModello(p.NumeroModello, p, L.formato, L.numeroModelloStampa, L.sfondiPersonali),
             false, true, AreaCopertina(L));
  }
}

// Each file is listed once, the .psd ones first, otherwise in order of first use: a.png, b.psd,
// a.png gives b.psd, a.png.
QStringList EffettiDelLavoro(const LavoroStampa& L,
                             const std::vector<std::unique_ptr<Disegno>>& disegni) {
  QStringList psd, altri;
  const auto aggiungi = [&](const QString& f) {
    if (f.isEmpty()) return;
    QStringList& l = f.endsWith(u".psd", Qt::CaseInsensitive) ? psd : altri;
    if (!l.contains(f)) l << f;
  };
  for (const auto& k : disegni)
    for (const FotoParte& f : k->foto)
      for (const QString& e : f.effetti) aggiungi(e);
  // Without a bleed no cut marks are listed, even when crocini is set.
  if (L.abbondanza > 0 && L.crocini)
    for (const char* segno : kSegniDiTaglio) aggiungi(FileSegnoDiTaglio(segno));
  return psd + altri;
}

MemoriaStampa PianoMemoria(const LavoroStampa& L, int compiti) {
  MemoriaStampa m;
  const MisurePagina misure =
      MisurePaginaStampa(L.formato, L.laser, L.invertito && L.formato != u"quad");
  // Bytes at 4 a pixel, multiplied in 64 bits from the start. A 2500 x 3500 area takes 35,000,000,
  // and 3.1 times that, 108,500,000, is reckoned for each worker.
  m.pagina = qint64(misure.larghezza + 2 * L.abbondanza) * (misure.altezza + 2 * L.abbondanza) * 4;
  m.perLavoratore = m.pagina * 31 / 10;
  constexpr qint64 kMemoriaMassimaStampa = qint64(1900) << 20;
  // A memory figure set on the job is taken as it is; only the default is capped at 1900 MiB.
  m.budget = L.memoria > 0 ? L.memoria : std::min(MemoriaCopiaPredefinita(), kMemoriaMassimaStampa);
  m.fisso = qint64(imaging::LargeBuffersKeptAtMost()) + 2 * m.pagina;
  const int thread = std::max(1, L.thread > 0 ? L.thread : ThreadStampaPredefiniti());
  // The outer max gives one worker even when the fixed part exceeds the budget; the inner one
  // prevents a division by zero.
  const int perMemoria =
      int(std::max<qint64>(1, (m.budget - m.fisso) / std::max<qint64>(1, m.perLavoratore)));
  // With 1,000,000,000 bytes left at 108,500,000 each, memory allows 9; 4 threads and 3 tasks
  // bring it to 3. The upper bound is at least 1 because clamp needs ordered limits, so no tasks
  // still gives one worker.
  m.lavoratori = std::clamp(std::min(thread, perMemoria), 1, std::max(1, compiti));
  return m;
}

}  // namespace q4::stampa

namespace q4 {

int ThreadStampaPredefiniti() { return ThreadCopiaPredefiniti(); }

// Works the whole plan out again from the job, so it agrees with PianoMemoria for the same task
// count and settings.
int LavoratoriStampa(const LavoroStampa& L, int compiti) {
  return stampa::PianoMemoria(L, compiti).lavoratori;
}

}  // namespace q4
