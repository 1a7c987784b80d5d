// The album records: layout of the records, a fresh album, clearing and copying slots.
#include <gtest/gtest.h>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"

using namespace q4;

namespace {

// The tests work on the one global album, which is reset before and after each of them so that no
// state passes from test to test. Most fill every slot of every record, copy the records, run one
// operation and compare everything with the copy, so a write in the wrong place shows up as well
// as a missing one. The expected cleared slots are spelled out by hand instead of being taken from
// the code under test. The record array is one longer than the number of records, because record 0
// exists but is not used.
class Album : public ::testing::Test {
 protected:
  void SetUp() override { resetAlbum(); }
  void TearDown() override { resetAlbum(); }
};

// The number goes into names, position, sizes and list index, so no two slots are equal. For n = 4
// the place is 40, -20 and the size 154.25 by 104.5.
DatiFoto FotoPiena(int n) {
  DatiFoto f;
  f.NomeFotoOrigine = QStringLiteral("\\foto%1.jpg").arg(n);
  // Qt replaces both marks with the same argument, which gives foto4_3_4.jpg for n = 4.
  f.NomeFotoLocale = QStringLiteral("\\foto%1_3_%1.jpg").arg(n);
  f.PosX = static_cast<std::int16_t>(10 * n);
  f.PosY = static_cast<std::int16_t>(-5 * n);
  // Halves and quarters are exact in a float, so comparing the slots needs no tolerance.
  f.Altezza = 100.5f + n;
  f.Larghezza = 150.25f + n;
  f.Riflette = QStringLiteral("1;0");
  f.VariazioneColori = QStringLiteral("1;1;1");
  f.LumContrSatur = QStringLiteral("10;-20;0");
  f.Grigio = Vero;
  f.Rotazione = -12.5f;
  f.Cornice = QStringLiteral("Classiche\\3");
  f.Maschera = QStringLiteral("Ovali\\2");
  f.Ombra = 1;
  f.ParamRitaglio = QStringLiteral("ritaglio|1,5");
  f.Orientamento = QStringLiteral("O");
  f.RapportoDim = 1.5f;
  // Neither the 0 of a new slot nor the 255 of a cleared one, so both kinds of reset can be seen.
  f.Trasparenza = 200;
  f.IndiceElenco = static_cast<std::uint8_t>(n);
  f.Bloccata = Vero;
  return f;
}

// Texts of different slots differ in PosX alone, which is enough for a comparison to notice a
// mix-up.
DatiTesto TestoPieno(int n) {
  DatiTesto t;
  t.PosX = static_cast<std::int16_t>(n);
  t.PosY = 7;
  t.Altezza = 30;
  t.Larghezza = 200;
  t.Testo = QStringLiteral("Buon compleanno, Niccolò|0|0");
  t.Dimensione = 24;
  t.Grassetto = Vero;
  t.Italico = Vero;
  t.Font = QStringLiteral("Liberation Serif");
  t.Colore = 255;
  t.Allineamento = 0;
  return t;
}

// An album of `pagine` album pages with every slot of every record filled.
void AlbumPieno(int pagine) {
  StatoAlbum& a = album();
  // Four records hold the covers and their inner sides. AlbumPieno(2) therefore gives NumeroPagine
  // 6 and an array of 7.
  a.NumeroPagine = static_cast<std::int16_t>(pagine + 4);
  a.Pagine.assign(static_cast<std::size_t>(a.NumeroPagine) + 1, DatiPagina{});
  for (DatiPagina& p : a.Pagine) {
    p.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    p.NumeroModello = 7;
    // Slot 0 and record 0 are filled too, so the tests can tell whether an operation leaves them
    // alone.
    for (int k = 0; k <= UltimoSlot; ++k) {
      p.Foto[k] = FotoPiena(k);
      p.Testi[k] = TestoPieno(k);
    }
  }
}

// A cleared photo slot differs from a newly built one in its opacity only: 255 instead of 0.
DatiFoto FotoSvuotata() {
  DatiFoto f;
  f.Trasparenza = 255;
  return f;
}

// A cleared text slot is not a zeroed one either: size, colour and alignment have starting values
// of their own.
DatiTesto TestoSvuotato() {
  DatiTesto t;
  t.Dimensione = 19;
  t.Colore = 4210752;
  t.Allineamento = 2;
  return t;
}

}  // namespace

TEST_F(Album, RecordLayoutForSeveralPageCounts) {
  using T = TipoRecord;
  struct Caso {
    int numeroPagine;
    std::vector<T> attesi;  // records 0 .. numeroPagine + 1
  };
  const std::vector<Caso> casi = {
      {4, {T::Nessuno, T::Copertina, T::InternoCopertina, T::InternoRetro, T::Retro, T::Nessuno}},
      {5,
       {T::Nessuno, T::Copertina, T::InternoCopertina, T::PaginaAlbum, T::InternoRetro, T::Retro,
        T::Nessuno}},
      {8,
       {T::Nessuno, T::Copertina, T::InternoCopertina, T::PaginaAlbum, T::PaginaAlbum,
        T::PaginaAlbum, T::PaginaAlbum, T::InternoRetro, T::Retro, T::Nessuno}},
  };
  for (const Caso& c : casi) {
    // The loop below indexes this list by record number, so a wrong length has to stop the test
    // first.
    ASSERT_EQ(c.attesi.size(), static_cast<std::size_t>(c.numeroPagine) + 2);
    // The loop runs from 0 to one past the last record, which covers the numbers on both sides
    // that belong to no record.
    for (int r = 0; r <= c.numeroPagine + 1; ++r) {
      EXPECT_EQ(TipoDelRecord(r, c.numeroPagine), c.attesi[static_cast<std::size_t>(r)])
          << "record " << r << " of " << c.numeroPagine;
      EXPECT_EQ(EPaginaAlbum(r, c.numeroPagine),
                c.attesi[static_cast<std::size_t>(r)] == T::PaginaAlbum);
    }
  }
  // An album of 20 pages: records 3 to 22 are the album pages 1 to 20.
  EXPECT_EQ(NumeroPagineAlbum(24), 20);
  // Two records come before the first album page, so page and record always differ by 2.
  EXPECT_EQ(RecordDellaPaginaAlbum(1), 3);
  EXPECT_EQ(RecordDellaPaginaAlbum(20), 22);
  EXPECT_EQ(PaginaAlbumDelRecord(22), 20);
  EXPECT_EQ(TipoDelRecord(22, 24), T::PaginaAlbum);
  EXPECT_EQ(TipoDelRecord(23, 24), T::InternoRetro);
  EXPECT_EQ(TipoDelRecord(-1, 24), T::Nessuno);
}

TEST_F(Album, FreshAlbumOfSixteenPages) {
  AlbumPieno(3);  // what an album closed earlier left behind
  StatoAlbum& a = album();
  // The values set here differ from those of a fresh album, so each of them has to be reset for
  // the checks to pass.
  a.AlbumModificato = Vero;
  a.SpessoreCarta = 0.5f;
  a.SpessoreConfermato = Vero;
  a.NumeroFotoInserite = 12;
  a.AmbitoTesto = QStringLiteral("album");
  // This is the input of the call: 16 album pages and the 4 cover records.
  a.NumeroPagine = 20;

  InizializzaReraRidad();

  ASSERT_EQ(a.Pagine.size(), 21u);
  // The walk through the records leaves the last one current.
  EXPECT_EQ(a.PaginaCorrente, 20);
  EXPECT_EQ(a.AlbumModificato, Falso);
  EXPECT_FLOAT_EQ(a.SpessoreCarta, 0.2f);
  EXPECT_EQ(a.SpessoreConfermato, Falso);
  EXPECT_EQ(a.NumeroFotoInserite, 0);
  EXPECT_EQ(a.AmbitoTesto, QStringLiteral("testo"));
  // AlbumPieno had filled record 0 as well, so finding it empty shows that the array was made
  // anew.
  EXPECT_EQ(a.Pagine[0], DatiPagina{});  // record 0 is never touched
  for (int p = 1; p <= 20; ++p) {
    const DatiPagina& pg = a.Pagine[static_cast<std::size_t>(p)];
    EXPECT_TRUE(pg.Sfondo.isEmpty());
    EXPECT_EQ(pg.NumeroModello, 0);
    // Slot 0 stays as dimensioned: opacity 0, not 255.
    EXPECT_EQ(pg.Foto[0], DatiFoto{}) << "record " << p;
    EXPECT_EQ(pg.Testi[0], DatiTesto{}) << "record " << p;
    for (int k = 1; k <= UltimoSlot; ++k) {
      EXPECT_EQ(pg.Foto[k], FotoSvuotata()) << "record " << p << " slot " << k;
      EXPECT_EQ(pg.Testi[k], TestoSvuotato()) << "record " << p << " slot " << k;
    }
  }
}

TEST_F(Album, FreshAlbumWithoutRecords) {
  StatoAlbum& a = album();
  for (std::int16_t n : {std::int16_t{0}, std::int16_t{-3}}) {
    // The previous pass emptied the album, so it is filled again for each count.
    AlbumPieno(2);
    a.NumeroPagine = n;
    a.PaginaCorrente = 4;
    InizializzaReraRidad();
    // A count of zero or below still leaves record 0 in the array.
    ASSERT_EQ(a.Pagine.size(), 1u) << n;
    EXPECT_EQ(a.Pagine[0], DatiPagina{});
    EXPECT_EQ(a.PaginaCorrente, 4);  // no record to walk
    EXPECT_EQ(RecordPagina(1), nullptr);
  }
}

TEST_F(Album, FreshAlbumLaysTheNavigatorOut) {
  StatoAlbum& a = album();
  FinestraPagina finestra;
  int posizionamenti = 0;
  std::size_t recordVisti = 0;
  // The number of records is noted inside the callback, because only there can the order be seen:
  // called too early, it would find the 8 entries of AlbumPieno(3) instead of 21 or 1.
  finestra.PosizionaNavigatore = [&] {
    ++posizionamenti;
    recordVisti = a.Pagine.size();
  };
  for (std::int16_t n : {std::int16_t{20}, std::int16_t{0}}) {
    SCOPED_TRACE(n);
    // The counter starts again for each count, so one call per fresh album is what gets checked.
    posizionamenti = 0;
    AlbumPieno(3);
    a.NumeroPagine = n;
    InizializzaReraRidad(finestra);
    EXPECT_EQ(posizionamenti, 1);
    // The strips are laid out for the fresh album, after its records were made.
    EXPECT_EQ(recordVisti, static_cast<std::size_t>(n) + 1);
    if (n > 0) {
      EXPECT_EQ(a.Pagine.back().Foto[1], FotoSvuotata());
    }
  }
  finestra.PosizionaNavigatore = nullptr;  // a window without strips: the records all the same
  a.NumeroPagine = 8;
  InizializzaReraRidad(finestra);
  EXPECT_EQ(a.Pagine.size(), 9u);
}

// Valid numbers run from 1 to NumeroPagine for records, from 0 to 20 for photo slots, where 0 is
// the background, and from 1 to 20 for text slots. Anything else gives a null pointer.
TEST_F(Album, CheckedAccessToRecordsAndSlots) {
  AlbumPieno(2);  // NumeroPagine 6
  EXPECT_EQ(RecordPagina(0), nullptr);
  EXPECT_EQ(RecordPagina(7), nullptr);
  EXPECT_EQ(RecordPagina(-1), nullptr);
  ASSERT_NE(RecordPagina(6), nullptr);
  // The pointer leads into the array itself, not to a copy, so it must not be kept across a change
  // of the array's size.
  EXPECT_EQ(RecordPagina(6), &album().Pagine[6]);
  // NumeroPagine set ahead of the array (the new-album command sets it first).
  album().NumeroPagine = 30;
  // The array still ends at 6, so the check has to respect its real size and not only the count of
  // 30.
  EXPECT_EQ(RecordPagina(7), nullptr);
  album().NumeroPagine = 6;

  DatiPagina& p = album().Pagine[3];
  EXPECT_EQ(SlotFoto(p, 0), &p.Foto[0]);
  EXPECT_EQ(SlotFoto(p, 20), &p.Foto[20]);
  EXPECT_EQ(SlotFoto(p, 21), nullptr);
  EXPECT_EQ(SlotFoto(p, -1), nullptr);
  EXPECT_EQ(SlotTesto(p, 0), nullptr);
  EXPECT_EQ(SlotTesto(p, 1), &p.Testi[1]);
  EXPECT_EQ(SlotTesto(p, 21), nullptr);

  album().PaginaCorrente = 3;
  album().FotoCorrente = 20;
  EXPECT_EQ(SlotFotoCorrente(), &p.Foto[20]);
  album().FotoCorrente = 21;
  EXPECT_EQ(SlotFotoCorrente(), nullptr);
  album().FotoCorrente = 0;
  // Photo 0 is a valid slot, so the null result here is due to page 7 alone.
  album().PaginaCorrente = 7;
  EXPECT_EQ(SlotFotoCorrente(), nullptr);
}

// The copy of all records taken beforehand lets the test confirm that one slot changed and that
// the other slots, texts and records did not.
TEST_F(Album, ClearingOnePhotoSlot) {
  AlbumPieno(2);
  StatoAlbum& a = album();
  a.PaginaCorrente = 3;
  const std::vector<DatiPagina> prima = a.Pagine;

  svuotaArrayFoto(4);
  for (int k = 0; k <= UltimoSlot; ++k)
    EXPECT_EQ(a.Pagine[3].Foto[k], k == 4 ? FotoSvuotata() : prima[3].Foto[k]) << k;
  EXPECT_EQ(a.Pagine[3].Testi, prima[3].Testi);
  for (int p : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(a.Pagine[p], prima[p]) << p;

  // The background slot is cleared too, and takes opacity 255.
  svuotaArrayFoto(0);
  EXPECT_EQ(a.Pagine[3].Foto[0], FotoSvuotata());
}

TEST_F(Album, ClearingOutOfRangeChangesNothing) {
  AlbumPieno(2);
  StatoAlbum& a = album();
  const std::vector<DatiPagina> prima = a.Pagine;
  // The page is valid here, so the slot number alone has to stop the call.
  a.PaginaCorrente = 3;
  for (int k : {-1, 21, 255, 300}) svuotaArrayFoto(k);
  EXPECT_EQ(a.Pagine, prima);
  // Now the other way round: the slot numbers are valid and the current page is not.
  for (std::int16_t p : {std::int16_t{0}, std::int16_t{7}, std::int16_t{-2}}) {
    a.PaginaCorrente = p;
    svuotaArrayFoto(1);
    svuotaArrayTesto();
    spostaFoto(1, 2);
  }
  EXPECT_EQ(a.Pagine, prima);
}

TEST_F(Album, ClearingTheTexts) {
  AlbumPieno(2);
  StatoAlbum& a = album();
  // Record 5 of 6 is an inner cover side, not an album page; the texts are cleared there just the
  // same.
  a.PaginaCorrente = 5;
  const std::vector<DatiPagina> prima = a.Pagine;
  svuotaArrayTesto();
  EXPECT_EQ(a.Pagine[5].Testi[0], prima[5].Testi[0]);  // slot 0 is never used
  for (int k = 1; k <= UltimoSlot; ++k) EXPECT_EQ(a.Pagine[5].Testi[k], TestoSvuotato()) << k;
  EXPECT_EQ(a.Pagine[5].Foto, prima[5].Foto);
  EXPECT_EQ(a.Pagine[4], prima[4]);
}

TEST_F(Album, MovingAPhotoSlot) {
  AlbumPieno(2);
  StatoAlbum& a = album();
  a.PaginaCorrente = 3;
  DatiPagina& p = a.Pagine[3];
  p.Foto[5] = FotoSvuotata();
  // Neither the 2 of the source nor the 5 this slot had when filled, so the origin of the index
  // afterwards is plain.
  p.Foto[5].IndiceElenco = 42;
  const DatiFoto sorgente = p.Foto[2];

  spostaFoto(2, 5);
  DatiFoto atteso = sorgente;
  atteso.IndiceElenco = 42;  // the photo-list index stays with the target slot
  EXPECT_EQ(p.Foto[5], atteso);
  // In spite of the method's name the source stays filled: the slot is copied, and clearing it is
  // left to the caller.
  EXPECT_EQ(p.Foto[2], sorgente);

  // A free source slot copies nothing; neither does a slot out of range.
  p.Foto[7] = FotoSvuotata();
  const DatiFoto bersaglio = p.Foto[8];
  spostaFoto(7, 8);
  EXPECT_EQ(p.Foto[8], bersaglio);
  const DatiPagina primaFuori = p;
  spostaFoto(2, 21);
  spostaFoto(21, 2);
  spostaFoto(-1, 3);
  // The calls use slots one beyond each end, once as the target and twice as the source.
  EXPECT_EQ(p, primaFuori);
}

// Growing from 8 to 10 adds empty records at the end, and shrinking to 5 drops records 6 to 10; in
// both cases the records that remain keep their content and number.
TEST_F(Album, ResizingKeepsTheRecordsThatStay) {
  AlbumPieno(4);  // 8 records
  StatoAlbum& a = album();
  const std::vector<DatiPagina> prima = a.Pagine;
  RidimensionaPagine(10);
  ASSERT_EQ(a.Pagine.size(), 11u);
  EXPECT_EQ(a.NumeroPagine, 10);
  for (int p = 0; p <= 8; ++p) EXPECT_EQ(a.Pagine[p], prima[p]) << p;
  EXPECT_EQ(a.Pagine[9], DatiPagina{});
  EXPECT_EQ(a.Pagine[10], DatiPagina{});
  RidimensionaPagine(5);
  ASSERT_EQ(a.Pagine.size(), 6u);
  for (int p = 0; p <= 5; ++p) EXPECT_EQ(a.Pagine[p], prima[p]) << p;
}

TEST_F(Album, ResetGivesTheStateOfAProgramStart) {
  AlbumPieno(2);
  album().AlbumAperto = Vero;
  album().NomeAlbum = QStringLiteral("Vacanze");
  album().FotoCorrente = 3;
  resetAlbum();
  const StatoAlbum& a = album();
  EXPECT_EQ(a.NumeroPagine, 0);
  // Even an album without pages has the unused record 0.
  EXPECT_EQ(a.Pagine.size(), 1u);
  EXPECT_EQ(a.AlbumAperto, Falso);
  EXPECT_TRUE(a.NomeAlbum.isEmpty());
  EXPECT_EQ(a.FotoCorrente, 0);
}
