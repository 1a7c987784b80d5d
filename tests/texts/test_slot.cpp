// The text slots of the page records and the page objects files: the copy into the slots at
// save, the rebuild of the files from the slots, the covers left alone, damaged files, and a
// whole album saved and opened again with the same texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "project/Apertura.h"
#include "project/FileDatiAlbum.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/texts/AmbienteTesti.h"
#include "texts/CreaTesto.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Gives the tests a shortcut to write a page's objects file and one to reach a text slot of the
// album in memory. The environment class beneath it supplies the rest, such as the captured
// messages.
class Slot : public AmbienteTesti {
 protected:
  // Page `record`'s objects file holding the objects of `t`.
  void ScriviPagina(int record, imaging::ImageCanvas& t) {
    // A fatal assertion in a helper returns from the helper alone: the failure is recorded, but
    // the calling test goes on with its next line.
    ASSERT_TRUE(t.SaveToFileIEV(FileOggettiPagina(record)));
  }
  // The result is a reference into the live album, so a test can plant a value through it as well
  // as read what the copy left there.
  DatiTesto& S(int record, int slot) {
    return album().Pagine[static_cast<std::size_t>(record)].Testi[static_cast<std::size_t>(slot)];
  }
  // The scratch canvas handed to the copy and to the rebuild. No test reads results from it; they
  // load the file into a canvas of their own.
  imaging::ImageCanvas appoggio;
};

}  // namespace

// Each case makes a round trip: an object with the given properties goes to a file, from the file
// to slot 1, and from the slot back to a new file.
TEST_F(Slot, OgniCampoDelloSlotDallOggettoEDiNuovoNellOggetto) {
  struct Caso {
    const char* nome;
    // The properties given to the object before its page is saved, as name and value.
    std::vector<std::pair<const char*, QString>> oggetto;
    std::function<void(const DatiTesto&)> slot;
    // Only the properties listed here are compared after the rebuild, so a case names just those
    // it is about.
    std::vector<std::pair<const char*, QString>> ricostruito;
  };
  // A colour is stored as red + 256 * green + 65536 * blue: "255,128,0" gives 255 + 32768 = 33023,
  // and "1,2,3" gives 1 + 512 + 196608 = 197121. The slot's text holds the text, kind and angle
  // joined by "|". Since the text may hold a bar itself, the two last fields have to be told from
  // the right: "a|b|6|-12,5" comes back as "a|b", "6" and "-12,5".
  const Caso casi[] = {
      {"arancio",
       {{"TEXT", "Ciao"}, {"KIND", "11"}, {"FONTANGLE", "0"}, {"PENCOLOR", "255,128,0"}},
       [](const DatiTesto& t) { EXPECT_EQ(t.Colore, 33023); },
       {{"PENCOLOR", "255,128,0"}}},
      {"1,2,3",
       {{"TEXT", "x"}, {"KIND", "11"}, {"FONTANGLE", "0"}, {"PENCOLOR", "1,2,3"}},
       [](const DatiTesto& t) { EXPECT_EQ(t.Colore, 197121); },
       {{"PENCOLOR", "1,2,3"}}},
      {"blu",
       {{"TEXT", "x"}, {"KIND", "11"}, {"FONTANGLE", "0"}, {"PENCOLOR", "0,0,255"}},
       [](const DatiTesto& t) { EXPECT_EQ(t.Colore, 16711680); },
       {{"PENCOLOR", "0,0,255"}}},
      {"misure",
       {{"TEXT", "x"},
        {"KIND", "11"},
        {"FONTANGLE", "0"},
        {"LEFT", "10.7"},
        {"TOP", "10.5"},
        {"HEIGHT", "35.9"},
        {"WIDTH", "120.2"}},
       [](const DatiTesto& t) {
         // The left side, height and width lose their fraction (10.7 gives 10, where rounding
         // would give 11). The top alone is rounded, as this case and the next show with 10.5 and
         // 11.5.
         EXPECT_EQ(t.PosX, 10);
         EXPECT_EQ(t.PosY, 10);  // halves to the even neighbour
         EXPECT_EQ(t.Altezza, 35);
         EXPECT_EQ(t.Larghezza, 120);
       },
       {{"LEFT", "10"}, {"TOP", "10"}, {"HEIGHT", "35"}, {"WIDTH", "120"}}},
      {"alto 11.5",
       {{"TEXT", "x"}, {"KIND", "11"}, {"FONTANGLE", "0"}, {"TOP", "11.5"}},
       [](const DatiTesto& t) { EXPECT_EQ(t.PosY, 12); },
       {{"TOP", "12"}}},
      {"barra nel testo",
       {{"TEXT", "a|b"}, {"KIND", "6"}, {"FONTANGLE", "-12,5"}},
       [](const DatiTesto& t) { EXPECT_EQ(t.Testo, QStringLiteral("a|b|6|-12,5")); },
       {{"TEXT", "a|b"}, {"KIND", "6"}, {"FONTANGLE", "-12,5"}}},
      {"grassetto corsivo a destra",
       {{"TEXT", "x"},
        {"KIND", "11"},
        {"FONTANGLE", "0"},
        {"FONTBOLD", "1"},
        {"FONTITALIC", "1"},
        {"TEXTALIGN", "1"},
        {"FONTNAME", "Georgia"},
        {"FONTHEIGHT", "26"}},
       [](const DatiTesto& t) {
         // The object holds its flags as the text "1", the slot as Vero; the rebuild must turn
         // them into "1" again.
         EXPECT_EQ(t.Grassetto, Vero);
         EXPECT_EQ(t.Italico, Vero);
         EXPECT_EQ(t.Allineamento, 1);
         EXPECT_EQ(t.Font, QStringLiteral("Georgia"));
         EXPECT_EQ(t.Dimensione, 26);
       },
       {{"FONTBOLD", "1"},
        {"FONTITALIC", "1"},
        {"TEXTALIGN", "1"},
        {"FONTNAME", "Georgia"},
        {"FONTHEIGHT", "26"}}},
      {"testo vuoto",
       {{"TEXT", ""}, {"KIND", "11"}, {"FONTANGLE", "0"}},
       [](const DatiTesto& t) { EXPECT_EQ(t.Testo, QStringLiteral("|11|0")); },
       {{"TEXT", ""}, {"KIND", "11"}}},
  };
  // The cases share one album and one page: each writes record 5 again, and the copy must replace
  // what the previous case left in slot 1.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    imaging::ImageCanvas pagina;
    Oggetto(pagina, c.oggetto);
    ScriviPagina(5, pagina);
    costruisceTesti(appoggio);
    c.slot(S(5, 1));
    EXPECT_TRUE(S(5, 2).Testo.isEmpty());

    // With the file gone, what is loaded below can only come from the slots; otherwise the file
    // written above could satisfy the checks by itself.
    ASSERT_TRUE(QFile::remove(FileOggettiPagina(5)));
    const EsitoTesti esito = ricostruisceTesti(appoggio);
    EXPECT_TRUE(esito.pagineNonScritte.isEmpty());
    imaging::ImageCanvas letta;
    ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(5)));
    // This holds for the empty text too: its slot reads "|11|0", which is not empty, so the slot
    // counts as used and gives an object back.
    ASSERT_EQ(letta.ObjectsCount(), 1);
    for (const auto& [k, v] : c.ricostruito) EXPECT_EQ(P(letta, 0, k), v) << k;
  }
}

// Record 4 holds more texts than a page has slots, while the four cover records must pass through
// both directions unchanged.
TEST_F(Slot, UnaPaginaDi23TestiNeTieneVentiEICopertineRestanoComErano) {
  imaging::ImageCanvas pagina;
  // The texts run from "t0" to "t22"; the last three find no slot.
  for (int i = 0; i < 23; ++i)
    Oggetto(pagina, {{"TEXT", QStringLiteral("t%1").arg(i)}, {"KIND", "11"}, {"FONTANGLE", "0"}});
  ScriviPagina(4, pagina);
  // The covers: their slots hold texts and their files exist; neither is touched.
  for (int r : {1, 2, 23, 24}) {
    // The slot and the file of a cover hold different texts on purpose: a copy in either direction
    // would make them alike and be noticed.
    S(r, 1).Testo = QStringLiteral("copertina|11|0");
    imaging::ImageCanvas c;
    Oggetto(c, {{"TEXT", "file di copertina"}});
    ScriviPagina(r, c);
  }
  // The bytes are taken before the copy and the rebuild run, so the comparison at the end covers
  // both.
  const QByteArray frontePrima = [&] {
    QFile f(FileOggettiPagina(1));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  costruisceTesti(appoggio);
  // Slots count from 1 and objects from 0: slot 1 holds "t0" and slot 20 holds "t19".
  for (int s = 1; s <= 20; ++s)
    EXPECT_EQ(S(4, s).Testo, QStringLiteral("t%1|11|0").arg(s - 1)) << s;
  for (int r : {1, 2, 23, 24}) EXPECT_EQ(S(r, 1).Testo, QStringLiteral("copertina|11|0"));

  // The rebuild replaces the file of 23 objects with one made from the slots, so the three texts
  // without a slot are gone from it.
  ricostruisceTesti(appoggio);
  imaging::ImageCanvas letta;
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(4)));
  EXPECT_EQ(letta.ObjectsCount(), 20);
  QFile fronte(FileOggettiPagina(1));
  ASSERT_TRUE(fronte.open(QIODevice::ReadOnly));
  EXPECT_EQ(fronte.readAll(), frontePrima);
  // An album page with no texts gets a file with no objects.
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(6)));
  EXPECT_EQ(letta.ObjectsCount(), 0);
}

// A file that cannot be read must not cost the page its texts: its slots keep the last saved
// values, and the good page after it is still copied.
TEST_F(Slot, UnFileDegliOggettiRovinatoTieneISuoiSlotEVieneNominato) {
  S(7, 1).Testo = QStringLiteral("salvato prima|11|0");
  S(7, 1).Font = QStringLiteral("Arial");
  QFile f(FileOggettiPagina(7));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("non un file degli oggetti");
  f.close();
  imaging::ImageCanvas buona;
  Oggetto(buona, {{"TEXT", "nuovo"}, {"KIND", "11"}, {"FONTANGLE", "0"}});
  ScriviPagina(8, buona);

  // The result holds record numbers, not the page numbers shown to the user.
  EXPECT_EQ(PagineTestiIlleggibili(appoggio), QList<int>{7});
  costruisceTesti(appoggio);
  EXPECT_EQ(S(7, 1).Testo, QStringLiteral("salvato prima|11|0"));
  EXPECT_EQ(S(8, 1).Testo, QStringLiteral("nuovo|11|0"));

  SegnalaTestiIlleggibili({7});
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_TRUE(messaggi[0].riga1.contains(QStringLiteral("non si possono leggere")));
  EXPECT_EQ(messaggi[0].riga2, QStringLiteral("pagine: 5"));  // album page 5 is record 7
  // An empty list shows no message, so the count stays at the one shown before.
  SegnalaTestiIlleggibili({});
  EXPECT_EQ(messaggi.size(), 1u);
}

// A failed write is reported by its record number and does not stop the rebuild.
TEST_F(Slot, UnFileCheNonSiPuoScrivereVieneNominato) {
  S(9, 1).Testo = QStringLiteral("testo|11|0");
  // A folder where the file should be: the write fails.
  ASSERT_TRUE(QDir().mkpath(FileOggettiPagina(9)));
  const EsitoTesti esito = ricostruisceTesti(appoggio);
  // The list holds record 9 alone, so no other page failed along with it.
  EXPECT_EQ(esito.pagineNonScritte, QList<int>{9});
  SegnalaEsitoTesti(esito);
  ASSERT_EQ(messaggi.size(), 1u);
  // The message counts album pages, two less than the record: 9 becomes 7.
  EXPECT_EQ(messaggi[0].riga2, QStringLiteral("pagine: 7"));
}

// The save writes every free text slot of the album pages cleared (size, colour and alignment 0),
// whether the page's objects file was read, held no text or is missing; the covers' slots keep
// the values a new album gave them. What "dati.txt" holds is read back from the file.
TEST_F(Slot, IPostiLiberiDellePagineSiSalvanoAzzeratiQuelliDelleCopertineNo) {
  album().NomeAlbum = QStringLiteral("Viaggio");
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  imaging::ImageCanvas pagina;
  Oggetto(pagina, {{"TEXT", "Ciao"}, {"KIND", "11"}, {"FONTANGLE", "0"}, {"FONTHEIGHT", "24"}});
  ScriviPagina(5, pagina);
  imaging::ImageCanvas vuota;
  // Saving an empty canvas gives a file that can be read but holds no text, which is a different
  // case from the missing file of record 7.
  ScriviPagina(6, vuota);
  // Page 7 has no objects file, but a text its record held from the last save.
  S(7, 1).Testo = QStringLiteral("salvato prima|11|0");
  S(7, 1).Dimensione = 30;
  // The slot starts with the initial size, so finding it cleared in the saved file shows that the
  // save did it.
  ASSERT_EQ(S(5, 2).Dimensione, DimensioneTestoIniziale);  // what the page had before

  ServiziSalvataggio servizi;
  // The save reaches the copy into the slots through this callback, which borrows the fixture's
  // scratch canvas.
  servizi.costruisceTesti = [this] { costruisceTesti(appoggio); };
  const EsitoSalvataggio salvato = SalvaIlLibro(servizi);
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  // The file is read into a separate structure, so values still in the album in memory cannot
  // satisfy the checks.
  const LetturaDatiAlbum l =
      CaricaDatiAlbum(progetto().PercorsoAlbum + QStringLiteral("/dati.txt"));
  ASSERT_TRUE(l.riuscita) << l.Errore.Motivo.toStdString();
  const auto slot = [&](int r, int k) -> const DatiTesto& {
    return l.Dati.Pagine[static_cast<std::size_t>(r)].Testi[static_cast<std::size_t>(k)];
  };
  EXPECT_EQ(slot(5, 1).Testo, QStringLiteral("Ciao|11|0"));
  EXPECT_EQ(slot(5, 1).Dimensione, 24);
  EXPECT_EQ(slot(7, 1).Testo, QStringLiteral("salvato prima|11|0"));
  EXPECT_EQ(slot(7, 1).Dimensione, 30);
  // Records 3 to 22 are the album pages. Records 5 and 7 have a text in slot 1, so their free
  // slots start at 2.
  for (int r = 3; r <= 22; ++r)
    for (int k = (r == 5 || r == 7) ? 2 : 1; k <= UltimoSlot; ++k)
      EXPECT_EQ(slot(r, k), DatiTesto{}) << "record " << r << " slot " << k;
  for (int r : {1, 2, 23, 24})
    for (int k = 1; k <= UltimoSlot; ++k) {
      SCOPED_TRACE("record " + std::to_string(r) + " slot " + std::to_string(k));
      EXPECT_TRUE(slot(r, k).Testo.isEmpty());
      EXPECT_EQ(slot(r, k).Dimensione, DimensioneTestoIniziale);
      EXPECT_EQ(slot(r, k).Colore, ColoreTestoIniziale);
      EXPECT_EQ(slot(r, k).Allineamento, AllineamentoTestoIniziale);
    }
}

TEST_F(Slot, UnAlbumSalvatoERiapertoHaGliStessiTesti) {
  album().NomeAlbum = QStringLiteral("Viaggio");
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  // Texts on three pages, one holding "|", a double quote and a line break.
  std::map<int, QStringList> attesi;
  // The first album page, one in the middle and the last, so that an error at either end of the
  // range shows.
  for (int r : {3, 10, 22}) {
    imaging::ImageCanvas pagina;
    Oggetto(pagina, {{"TEXT", QStringLiteral("pag \"%1\" a|b\r\nriga due").arg(r)},
                     {"KIND", "11"},
                     {"FONTANGLE", "0"},
                     {"FONTNAME", "Calibri"},
                     {"FONTHEIGHT", "24"},
                     {"PENCOLOR", "12,34,56"},
                     {"LEFT", "40"},
                     {"TOP", "50"},
                     {"WIDTH", "200"},
                     {"HEIGHT", "90"},
                     {"TEXTALIGN", "2"},
                     {"FONTBOLD", "1"},
                     {"FONTITALIC", "0"}});
    // A second object of another kind, with a negative angle, checks that order, kind and angle
    // survive as well.
    Oggetto(pagina, {{"TEXT", "girato"}, {"KIND", "6"}, {"FONTANGLE", "-30"}});
    ScriviPagina(r, pagina);
  }
  ServiziSalvataggio s;
  s.costruisceTesti = [this] { costruisceTesti(appoggio); };
  const EsitoSalvataggio salvato = SalvaIlLibro(s);
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  // A copy by value, taken after the save has filled the slots: the reset below would otherwise
  // change the side compared against.
  const std::vector<DatiPagina> pagine = album().Pagine;

  resetAlbum();
  // The name is the one thing given to the album after the reset; the texts must come from what
  // was saved.
  album().NomeAlbum = QStringLiteral("Viaggio");
  const EsitoApertura aperto = ApreReraRidad();
  ASSERT_TRUE(aperto.riuscita) << aperto.messaggio.MsgRiga1.toStdString();
  for (int r = 3; r <= 22; ++r)
    EXPECT_TRUE(album().Pagine[static_cast<std::size_t>(r)].Testi ==
                pagine[static_cast<std::size_t>(r)].Testi)
        << r;
  // Fixed values are checked besides the comparison, which would also pass if both sides were
  // empty.
  EXPECT_EQ(album().Pagine[10].Testi[1].Font, QStringLiteral("Calibri"));
  EXPECT_EQ(album().Pagine[10].Testi[1].Testo, QStringLiteral("pag \"10\" a|b\r\nriga due|11|0"));

  // The forced rebuild makes the same objects again from the slots.
  const EsitoTesti esito = ricostruisceTesti(appoggio);
  EXPECT_TRUE(esito.pagineNonScritte.isEmpty());
  imaging::ImageCanvas letta;
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(10)));
  // Both objects come back in slot order, so index 0 is the framed text and index 1 the turned
  // one.
  ASSERT_EQ(letta.ObjectsCount(), 2);
  EXPECT_EQ(P(letta, 0, "TEXT"), QStringLiteral("pag \"10\" a|b\r\nriga due"));
  EXPECT_EQ(P(letta, 0, "FONTNAME"), QStringLiteral("Calibri"));
  EXPECT_EQ(P(letta, 0, "PENCOLOR"), QStringLiteral("12,34,56"));
  EXPECT_EQ(P(letta, 0, "WIDTH"), QStringLiteral("200"));
  EXPECT_EQ(P(letta, 0, "TEXTALIGN"), QStringLiteral("2"));
  EXPECT_EQ(P(letta, 0, "FONTBOLD"), QStringLiteral("1"));
  EXPECT_EQ(P(letta, 1, "FONTANGLE"), QStringLiteral("-30"));
  EXPECT_EQ(P(letta, 1, "KIND"), QStringLiteral("6"));
}
