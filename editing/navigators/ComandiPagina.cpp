/*
 * Works out page destinations, captions and limits from record numbers alone, and carries out the
 * removal and the move of pages on the shared album records and their files. A move renames the
 * files first and exchanges the records last, so a failed rename leaves only renames to undo. A
 * removal reads the names held in the slots before clearing them, and shortens the page array as
 * its last step.
 */
#include "editing/navigators/ComandiPagina.h"

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

std::optional<DestinazionePagina> DestinazioneComando(ComandoPagina comando, int corrente,
                                                      int numeroPagine) {
  switch (comando) {
    case ComandoPagina::Prima:
      if (corrente <= 1) return std::nullopt;
      // The first-page command leads to the inside front cover, not to record 1; given on record 2
      // it leads to record 2 again.
      return DestinazionePagina{2, std::nullopt};
    case ComandoPagina::Indietro:
      if (corrente <= 1) return std::nullopt;
      return DestinazionePagina{corrente - 1, false};
    case ComandoPagina::Avanti:
      if (corrente >= numeroPagine) return std::nullopt;
      return DestinazionePagina{corrente + 1, true};
    case ComandoPagina::Ultima:
      // This command is refused nowhere: from back cover N it steps back to N - 1.
      return DestinazionePagina{numeroPagine - 1, std::nullopt};
  }
  return std::nullopt;
}

bool TastoPaginaAmmesso(int keyAscii) {
  return keyAscii == 8 || keyAscii == 13 || (keyAscii >= '0' && keyAscii <= '9');
}

int RecordDellaCasella(const QString& testo, int numeroPagine) {
  // Only digits reach the box, but a number too long for an int is still the last page.
  const QString t = testo.trimmed();
  // The cap of 1,000,000 is applied at every digit, so n * 10 cannot overflow however long the
  // number is.
  long long n = 0;
  for (const QChar c : t) {
    if (!c.isDigit()) break;
    n = std::min<long long>(n * 10 + c.digitValue(), 1'000'000);
  }
  // With 20 pages, "5" gives record 7, while "40" gives 42 and is cut to 18.
  return static_cast<int>(std::min<long long>(n + 2, numeroPagine - 2));
}

QString DidascaliaPagina(int record, int numeroPagine) {
  // Odd records are right-hand pages: with 20 pages, record 3 is "pagina 1 (dx)" and record 19
  // "copertina interna (dx)".
  const QString lato = record % 2 != 0 ? QStringLiteral(" (dx)") : QStringLiteral(" (sx)");
  if (record == 2 || record == numeroPagine - 1) return QStringLiteral("copertina interna") + lato;
  return QStringLiteral("pagina ") + QString::number(record - 2) + lato;
}

QString DidascaliaPaginaSpostata(int indice) {
  // The index is two less than its record and so has the same parity, which puts the page on the
  // same side as DidascaliaPagina does.
  return QStringLiteral("pagina ") + QString::number(indice) +
         (indice % 2 == 0 ? QStringLiteral("(sx)") : QStringLiteral("(dx)"));
}

bool PaginaConEffetti(int record, int numeroPagine, bool paginaFinale) {
  // With 20 pages the last record accepted is 19 when there is a final page and 18 when there is
  // none.
  const int k = paginaFinale ? 0 : 1;
  return record > 2 && record < numeroPagine - k;
}

ModelloPagineAggiunte ModelloPerPagineAggiunte(const QString& descrittore, double modello) {
  ModelloPagineAggiunte m{descrittore, modello < 1 ? 2.0 : modello};
  const QStringList parti = descrittore.split(u'|');
  const QString categoria = parti.value(0).trimmed();
  if (categoria.isEmpty() || categoria == u"\\") {
    QStringList resto = parti.mid(1);
    while (resto.size() < 3) resto.append(QString());
    m.sfondo = QStringLiteral("Pittorico\\ |") + resto.join(u'|');
  }
  return m;
}

QString DomandaRimozionePagine(int pagine) {
  return QStringLiteral("Vuoi veramente eliminare le ultime \n ") + QString::number(pagine) +
         QStringLiteral(" pagine?");
}

void RimuoviUltimePagine(
    int nuovoNumeroPagine,
    const std::function<void(const QString& percorso, const QString& nome)>& rimessa) {
  StatoAlbum& a = album();
  const StatoFondazione& f = fondazione();
  // Element 0 of the array is not a page, hence the - 1. Going from 24 pages to 20, the loop
  // clears records 19 to 22.
  const int vecchio = static_cast<int>(a.Pagine.size()) - 1;
  for (int i = nuovoNumeroPagine - 1; i <= vecchio - 2; ++i) {
    DatiPagina* pagina = RecordPagina(i);
    if (!pagina && i >= 1 && i < static_cast<int>(a.Pagine.size()))
      pagina = &a.Pagine[static_cast<std::size_t>(i)];
    if (!pagina) continue;
    for (int k = 1; k <= UltimoSlot; ++k) {
      DatiFoto& slot = pagina->Foto[static_cast<std::size_t>(k)];
      if (slot.NomeFotoOrigine.isEmpty()) continue;
      const QString anteprima = AnteprimaFoto(slot.NomeFotoLocale);
      if (!anteprima.isEmpty()) f.FileSystem.DeleteFile(anteprima);
      // Drops the leading backslash of the stored "\name". A name that still holds a separator
      // after that is not handed to `rimessa`, but its slot is cleared all the same.
      const QString nome = slot.NomeFotoOrigine.mid(1);
      if (rimessa && !nome.isEmpty() && !nome.contains(u'/') && !nome.contains(u'\\'))
        rimessa(f.PercorsoFotoOrigine + QLatin1Char('/') + nome, nome);
      SvuotaSlotFoto(slot);
    }
    for (int k = 1; k <= UltimoSlot; ++k)
      SvuotaSlotTesto(pagina->Testi[static_cast<std::size_t>(k)]);
    for (const QString& file : {MiniaturaPagina(i), FileLivelliPagina(i), FileOggettiPagina(i)})
      if (!file.isEmpty()) f.FileSystem.DeleteFile(file);
  }
  // These two records take the places of inside back cover and back cover in the shorter album, so
  // they must not keep the model of the album pages they were.
  for (int r : {nuovoNumeroPagine - 1, nuovoNumeroPagine})
    if (r >= 1 && r < static_cast<int>(a.Pagine.size()))
      a.Pagine[static_cast<std::size_t>(r)].NumeroModello = 0;
  RidimensionaPagine(static_cast<std::int16_t>(nuovoNumeroPagine));
}

bool SpostamentoAmmesso(int corrente, int numeroPagine, bool avanti) {
  // The limits keep the neighbour among the album pages too: with 20 pages, record 17 can go
  // forward to 18, but 18 cannot, since 19 is the inside back cover.
  if (avanti) return !(corrente >= numeroPagine - 2 || corrente <= 2);
  return !(corrente > numeroPagine - 2 || corrente <= 3);
}

void ScambiaRecordPagina(int c, int d) {
  DatiPagina* pc = RecordPagina(c);
  DatiPagina* pd = RecordPagina(d);
  if (!pc || !pd || pc == pd) return;
  std::swap(pc->NumeroModello, pd->NumeroModello);
  std::swap(pc->Sfondo, pd->Sfondo);
  for (int k = 1; k <= UltimoSlot; ++k) {
    DatiFoto& fc = pc->Foto[static_cast<std::size_t>(k)];
    DatiFoto& fd = pd->Foto[static_cast<std::size_t>(k)];
    // Each record keeps its own photo-list index.
    const auto ic = fc.IndiceElenco, id = fd.IndiceElenco;
    // The slots are exchanged whole and the two saved indexes written back afterwards, so a field
    // added to DatiFoto moves with the page unless it is restored here as well.
    std::swap(fc, fd);
    fc.IndiceElenco = ic;
    fd.IndiceElenco = id;
    std::swap(pc->Testi[static_cast<std::size_t>(k)], pd->Testi[static_cast<std::size_t>(k)]);
  }
}

EsitoSpostamento SpostaPaginaConFile(
    int c, int d, const std::function<fs::Esito(const QString&, const QString&)>& sposta) {
  const StatoFondazione& f = fondazione();
  auto muovi = [&](const QString& da, const QString& a) {
    return sposta ? sposta(da, a) : f.FileSystem.MoveFile(da, a);
  };
  // Checked before any file is touched, because ScambiaRecordPagina returns silently when a record
  // is missing and the files would by then have changed places.
  if (!RecordPagina(c) || !RecordPagina(d)) return {false, QString()};
  const QString lavoro = f.PercorsoLavoro + QLatin1Char('/');
  struct Terna {
    QString c, d, temp;
    bool puoMancare;  // the navigator thumbnail, drawn only once the page has been shown
  };
  const Terna terne[3] = {{FileLivelliPagina(c), FileLivelliPagina(d),
                           lavoro + QStringLiteral("pagina temp.lyr"), false},
                          {FileOggettiPagina(c), FileOggettiPagina(d),
                           lavoro + QStringLiteral("pagina temp.iev"), false},
                          {MiniaturaPagina(c), MiniaturaPagina(d),
                           lavoro + QStringLiteral("Nav_pagina temp.jpg"), true}};
  // Everything checked before the first rename, so a refusal changes nothing.
  for (const Terna& t : terne) {
    if (!t.puoMancare)
      for (const QString& file : {t.c, t.d})
        if (!f.FileSystem.FileExists(file)) return {false, file};
    // A folder counts as well as a file, since either would stand in the way of the rename. The
    // thumbnail's temporary name is checked even though the thumbnails themselves may be missing.
    if (f.FileSystem.FileExists(t.temp) || f.FileSystem.FolderExists(t.temp))
      return {false, t.temp};
  }
  // Holds the renames done so far, across all three kinds of file. They are undone from the last
  // to the first because each one took a name the one before had freed: after d to temp and c to
  // d, d must go back to c before temp can go back to d.
  std::vector<std::pair<QString, QString>> fatti;
  auto annulla = [&] {
    for (auto it = fatti.rbegin(); it != fatti.rend(); ++it) muovi(it->second, it->first);
  };
  for (const Terna& t : terne) {
    // Each file follows its page; a thumbnail that one page lacks leaves the other page without.
    const bool haC = f.FileSystem.FileExists(t.c), haD = f.FileSystem.FileExists(t.d);
    std::vector<std::pair<QString, QString>> passi;
    if (haC && haD)
      passi = {{t.d, t.temp}, {t.c, t.d}, {t.temp, t.c}};
    else if (haC)
      passi = {{t.c, t.d}};
    else if (haD)
      passi = {{t.d, t.c}};
    for (const auto& [da, a] : passi) {
      if (muovi(da, a).fallito()) {
        annulla();
        // The file named is the source of the failed rename, which in the third step is the
        // temporary name.
        return {false, da};
      }
      fatti.emplace_back(da, a);
    }
  }
  // Reached only after every rename has succeeded.
  ScambiaRecordPagina(c, d);
  ScambiaPagineNonScritte(c, d);
  return {true, QString()};
}

QStringList MessaggioSpostamentoFallito(const QString& file) {
  // Without a separator both searches give -1, and mid(0) keeps the whole name.
  const qsizetype sep = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
  return {QStringLiteral("Non è stato possibile spostare la pagina: ") + file.mid(sep + 1),
          QStringLiteral("La pagina è rimasta al suo posto.")};
}

}  // namespace q4
