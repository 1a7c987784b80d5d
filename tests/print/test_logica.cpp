// The rules of a print job without a window: records, print-copy names, the bleed, sizes,
// pairing, the spine, the background path and the texts at print size.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/imaging/ImageCanvas.h"
#include "print/FormPagineAccoppiate.h"
#include "print/FormStampa.h"
#include "print/LogicaStampa.h"
#include "print/RenderStampa.h"

namespace q4 {
namespace {

TEST(RecordDelLavoro, CopieEPagineDalloStessoIntervallo) {
  // 20 album pages: records 2 (inside front cover) to 22.
  EXPECT_EQ(RecordDelLavoro(24, false, 0, 0).primo, 2);
  EXPECT_EQ(RecordDelLavoro(24, false, 0, 0).ultimo, 22);
  EXPECT_EQ(RecordDelLavoro(24, true, 5, 7).primo, 7);
  EXPECT_EQ(RecordDelLavoro(24, true, 5, 7).ultimo, 9);
  EXPECT_EQ(RecordDelLavoro(24, true, 0, 0).ultimo, 2);
  // A range past the album is held to it.
  EXPECT_EQ(RecordDelLavoro(24, true, 18, 40).ultimo, 22);
}

TEST(NomeCopiaStampa, UnNomePerScrittoreELettori) {
  struct Caso {
    const char* origine;
    const char* locale;
    const char* atteso;
  } const casi[] = {
      {"\\IMG_0001.JPG", "\\IMG_0001_3_2.JPG", "IMG_0001_3_2.jpg"},
      {"\\foto.jpeg", "\\foto_4_1.jpeg", "foto_4_1.jpeg"},  // not "..peg"
      {"\\scan.TIFF", "\\scan_5_3.jpg", "scan_5_3.tiff"},
      {"\\a.b.png", "\\a.b_6_1.png", "a.b_6_1.png"},
  };
  for (const Caso& c : casi) {
    DatiFoto s;
    s.NomeFotoOrigine = QString::fromLatin1(c.origine);
    s.NomeFotoLocale = QString::fromLatin1(c.locale);
    EXPECT_EQ(NomeCopiaStampa(s), QString::fromLatin1(c.atteso)) << c.origine;
  }
  EXPECT_TRUE(NomeCopiaStampa(DatiFoto{}).isEmpty());
  EXPECT_EQ(TipoRitaglio(QStringLiteral(" Ritaglio |1,5")), QStringLiteral("ritaglio"));
}

TEST(RettangoloRitaglio, InPixelDellaFoto) {
  const auto r = RettangoloRitaglio(QStringLiteral("70;40;560;400"), 2100);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->left(), 210);
  EXPECT_EQ(r->top(), 120);
  EXPECT_EQ(r->left() + r->width(), 1680);
  EXPECT_EQ(r->top() + r->height(), 1200);
  EXPECT_FALSE(RettangoloRitaglio(QStringLiteral("70;40;560"), 2100));
  EXPECT_FALSE(RettangoloRitaglio(QStringLiteral("500;40;100;400"), 2100));
}

TEST(AbbondanzaDelLavoro, RegolaPerFormatoEStampante) {
  struct Caso {
    const char* laser;
    const char* foto;
    const char* mm;
    const char* formato;
    bool tipoLaser;
    std::optional<int> atteso;  // nothing: a bleed the print does not make, no job
  } const casi[] = {
      {"SI", "NO", "3", "orizz", true, 36},
      {"SI", "NO", "3", "orizz", false, 0},
      {"NO", "SI", "3", "vert", false, 36},
      {"NO", "SI", "3", "vert", true, 0},
      {"NO", "SI", "3", "quad", true, 36},
      {"SI", "NO", "2", "quad", false, 24},
      {"NO", "NO", "3", "quad", true, 0},
      {"SI", "SI", "", "orizz", true, 0},
      {"SI", "SI", "abc", "orizz", true, 0},
      {"SI", "NO", "100", "orizz", true, 1200},
      // Past the widest bleed, or below none: never printed as another bleed.
      {"SI", "NO", "3100", "orizz", true, std::nullopt},
      {"SI", "NO", "101", "orizz", true, std::nullopt},
      {"NO", "SI", "-3", "quad", true, std::nullopt},
      // The bleed off for the printer: the line is not read.
      {"SI", "NO", "3100", "orizz", false, 0},
  };
  for (const Caso& c : casi) {
    ParametriAbb p;
    p.righe = {QString::fromLatin1(c.laser), QString::fromLatin1(c.foto), QStringLiteral("SI"),
               QStringLiteral("60"),         QString::fromLatin1(c.mm),   QStringLiteral("alta")};
    EXPECT_EQ(AbbondanzaDelLavoro(p, QString::fromLatin1(c.formato), c.tipoLaser), c.atteso)
        << c.laser << c.foto << c.mm << c.formato << c.tipoLaser;
  }
  // Digits too many to read are a bleed past any bound too.
  EXPECT_EQ(AbbondanzaMillimetri(QString(400, u'9')), std::nullopt);
  EXPECT_EQ(AbbondanzaMillimetri(QStringLiteral("abc")), 0);
}

TEST(MisurePaginaStampa, FormatiStampantiEScambio) {
  struct Caso {
    const char* formato;
    bool laser, invertito;
    int w, h;
  } const casi[] = {
      {"orizz", true, false, 3508, 2480}, {"orizz", false, false, 3602, 2398},
      {"orizz", true, true, 3602, 2398},  {"orizz", false, true, 3508, 2480},
      {"vert", true, false, 2480, 3508},  {"vert", false, false, 2398, 3602},
      {"vert", true, true, 2398, 3602},   {"quad", true, true, 3508, 3508},
  };
  for (const Caso& c : casi) {
    const MisurePagina m = MisurePaginaStampa(QString::fromLatin1(c.formato), c.laser, c.invertito);
    EXPECT_EQ(m.larghezza, c.w) << c.formato << c.laser << c.invertito;
    EXPECT_EQ(m.altezza, c.h) << c.formato << c.laser << c.invertito;
  }
  // Sheets keep the whole page: (2W + 2b) x (H + 2b).
  EXPECT_EQ(MisuraFoglio(MisurePaginaStampa(QStringLiteral("orizz"), true, false), 36),
            QSize(7088, 2552));
}

TEST(TaglioSfondoStampa, IlRettangoloCresciutoDallAbbondanza) {
  const MisurePagina m = MisurePaginaStampa(QStringLiteral("orizz"), true, false);
  // Without bleed: the page rectangle itself, 47.5 taken as 48.
  TaglioSfondo t = TaglioSfondoStampa(m, 0, QSize(3602, 2480));
  EXPECT_EQ(t.scalato, QSize(3602, 2480));
  EXPECT_EQ(t.taglio, QRect(48, 0, 3508, 2480));
  // With bleed the page keeps its place and scale in the background, grown by b on every side:
  // at the sides what lies past the page's part, at top and bottom past the picture's edge.
  t = TaglioSfondoStampa(m, 36, QSize(3602, 2480));
  EXPECT_EQ(t.scalato, QSize(3602, 2480));
  EXPECT_EQ(t.taglio, QRect(48 - 36, -36, 3508 + 72, 2480 + 72));
  // Vertical laser: the part at row 48, the bleed past the picture at the sides.
  t = TaglioSfondoStampa(MisurePaginaStampa(QStringLiteral("vert"), true, false), 36,
                         QSize(2480, 3602));
  EXPECT_EQ(t.scalato, QSize(2480, 3602));
  EXPECT_EQ(t.taglio, QRect(-36, 48 - 36, 2480 + 72, 3508 + 72));
  // A personal background made at 3602 x 2573 is the page the editor shows, whole: stretched to
  // 3508 x 2480, nothing of it cut away; its bleed lies all past it.
  t = TaglioSfondoStampa(m, 0, QSize(3602, 2573), true);
  EXPECT_EQ(t.scalato, QSize(3508, 2480));
  EXPECT_EQ(t.taglio, QRect(0, 0, 3508, 2480));
  t = TaglioSfondoStampa(m, 36, QSize(3602, 2573), true);
  EXPECT_EQ(t.scalato, QSize(3508, 2480));
  EXPECT_EQ(t.taglio, QRect(-36, -36, 3508 + 72, 2480 + 72));
  // One made exactly at the page's size is the page as it is.
  const MisurePagina q = MisurePaginaStampa(QStringLiteral("quad"), true, false);
  t = TaglioSfondoStampa(q, 0, QSize(3508, 3508), true);
  EXPECT_EQ(t.scalato, QSize(3508, 3508));
  EXPECT_EQ(t.taglio, QRect(0, 0, 3508, 3508));
  t = TaglioSfondoStampa(q, 36, QSize(3508, 3508));
  EXPECT_EQ(t.scalato, QSize(3508, 3508));
  EXPECT_EQ(t.taglio, QRect(-36, -36, 3508 + 72, 3508 + 72));
}

// The photographic page takes the laser page's part of the background, stretched to its own
// size as the editor stretches the page picture over its canvas; a personal background's part is
// its whole picture. The format swap to the photographic page takes the same. A bleed grows the
// page's place in the same stretched background: the page itself stays where it is without.
TEST(TaglioSfondoStampa, LaPaginaFotograficaPrendeLaParteDellEditor) {
  for (const MisurePagina& f : {MisurePaginaStampa(QStringLiteral("orizz"), false, false),
                                MisurePaginaStampa(QStringLiteral("orizz"), true, true)}) {
    EXPECT_EQ(QSize(f.larghezza, f.altezza), QSize(3602, 2398));
    // Without bleed: the background stretched by 3602 / 3508 and 2398 / 2480, the part's left
    // edge (column 48) with it.
    const TaglioSfondo senza = TaglioSfondoStampa(f, 0, QSize(3602, 2480));
    EXPECT_NEAR(senza.scalato.width(), 3602.0 * 3602 / 3508, 1);
    EXPECT_EQ(senza.scalato.height(), 2398);
    EXPECT_NEAR(senza.taglio.left(), 48.0 * 3602 / 3508, 1);
    EXPECT_EQ(senza.taglio.top(), 0);
    EXPECT_EQ(senza.taglio.size(), QSize(3602, 2398));
    // With bleed the same stretch, the page where it was, grown by b: 49 columns past the part
    // at the left, 48 at the right, none above and below.
    TaglioSfondo t = TaglioSfondoStampa(f, 36, QSize(3602, 2480));
    EXPECT_EQ(t.scalato, senza.scalato);
    EXPECT_EQ(t.taglio, senza.taglio.adjusted(-36, -36, 36, 36));
    EXPECT_GE(t.taglio.left(), 0);
    EXPECT_LE(t.taglio.right(), t.scalato.width() - 1);
    // A personal background made at 3602 x 2573: the whole picture is the page.
    t = TaglioSfondoStampa(f, 0, QSize(3602, 2573), true);
    EXPECT_EQ(t.scalato, QSize(3602, 2398));
    EXPECT_EQ(t.taglio, QRect(0, 0, 3602, 2398));
    t = TaglioSfondoStampa(f, 36, QSize(3602, 2573), true);
    EXPECT_EQ(t.scalato, QSize(3602, 2398));
    EXPECT_EQ(t.taglio, QRect(-36, -36, 3674, 2470));
  }
  // Vertical: the part at row 48 of 2480 x 3602, stretched to 2398 x 3602.
  const MisurePagina v = MisurePaginaStampa(QStringLiteral("vert"), false, false);
  const TaglioSfondo t = TaglioSfondoStampa(v, 0, QSize(2480, 3602));
  EXPECT_EQ(t.scalato.width(), 2398);
  EXPECT_NEAR(t.scalato.height(), 3602.0 * 3602 / 3508, 1);
  EXPECT_NEAR(t.taglio.top(), 48.0 * 3602 / 3508, 1);
  EXPECT_EQ(t.taglio.size(), QSize(2398, 3602));
  const TaglioSfondo con = TaglioSfondoStampa(v, 36, QSize(2480, 3602));
  EXPECT_EQ(con.scalato, t.scalato);
  EXPECT_EQ(con.taglio, t.taglio.adjusted(-36, -36, 36, 36));
  EXPECT_EQ(TaglioSfondoStampa(v, 0, QSize(2572, 3602), true).taglio, QRect(0, 0, 2398, 3602));
}

// The workers of a job: one a core while its memory holds them, so a lab machine of 15 cores
// draws on all of them within the render's 2 GB; fewer with less memory, down to one; never
// more than the job's tasks.
TEST(LavoratoriStampa, OgniCoreFinCheLaMemoriaLiTiene) {
  LavoroStampa L;
  L.formato = QStringLiteral("orizz");
  L.laser = true;
  L.abbondanza = 36;
  const qint64 mb = qint64(1) << 20;
  L.thread = 15;
  L.memoria = 1900 * mb;
  EXPECT_EQ(LavoratoriStampa(L, 37), 15);
  EXPECT_EQ(LavoratoriStampa(L, 5), 5);
  L.memoria = 50 * mb;
  EXPECT_EQ(LavoratoriStampa(L, 37), 1);
  int prima = 1;
  for (const qint64 m : {300, 600, 1000, 1400, 1900}) {
    L.memoria = m * mb;
    const int n = LavoratoriStampa(L, 37);
    EXPECT_GE(n, prima) << m << " MB";
    prima = n;
  }
  L.memoria = 1000 * mb;
  EXPECT_LT(LavoratoriStampa(L, 37), 10);
  // A larger page takes more of the memory: the square format's pages are larger.
  L.memoria = 1900 * mb;
  L.thread = 64;
  const int orizzontali = LavoratoriStampa(L, 200);
  L.formato = QStringLiteral("quad");
  EXPECT_LT(LavoratoriStampa(L, 200), orizzontali);
}

TEST(CoppieFogli, AccoppiamentoPariEDispari) {
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(CoppieFogli(4, 0), (V{{0, 1}, {2, 3}, {4, -1}}));
  EXPECT_EQ(CoppieFogli(4, 1), (V{{0, 1}, {2, 3}, {4, -1}}));
  EXPECT_EQ(CoppieFogli(4, 2), (V{{1, 2}, {3, 4}}));
  EXPECT_EQ(CoppieFogli(5, 2), (V{{1, 2}, {3, 4}, {5, -1}}));
  EXPECT_EQ(CoppieFogli(5, 0), (V{{0, 1}, {2, 3}, {4, 5}}));
  EXPECT_EQ(CoppieFogli(20, 2).size(), 10u);
  EXPECT_EQ(CoppieFogli(20, 0).size(), 11u);
  EXPECT_EQ(NomeFileFoglio(1, 2), QStringLiteral("pagina_01 e 02.jpg"));
  EXPECT_EQ(NomeFilePagina(0), QStringLiteral("pagina_00.jpg"));
  EXPECT_EQ(NomeFilePagina(102), QStringLiteral("pagina_102.jpg"));
}

TEST(Copertina, DorsoEMisure) {
  EXPECT_NEAR(LarghezzaDorso(0.2, 24, 2), 47.24576, 1e-4);
  EXPECT_NEAR(LarghezzaDorso(0.2, 24, 1), 70.86864, 1e-4);
  EXPECT_NEAR(LarghezzaDorso(0.2, 25, 2), 23.62288 + 11.81144 * 0.2 * 10.5, 1e-4);
  EXPECT_EQ(MisuraCopertina(QStringLiteral("orizz"), true, false), QSize(7016, 2480));
  EXPECT_EQ(MisuraCopertina(QStringLiteral("orizz"), true, true), QSize(7205, 2398));
  EXPECT_EQ(MisuraCopertina(QStringLiteral("vert"), false, false), QSize(4796, 3602));
  EXPECT_EQ(MisuraCopertina(QStringLiteral("quad"), false, true), QSize(7088, 3544));
  // PDF paper: the picture's pixels at 300 dpi.
  EXPECT_EQ(CartaPdf(QSize(7063, 2480)), QSizeF(1695.12, 595.2));
}

TEST(SceltaModello, PercorsoDelloSfondoDiStampa) {
  DatiPagina p;
  p.Sfondo = QStringLiteral("Pittorico\\ | 120 | True | False");
  const TabellaSfondiPersonali vuota(3);
  const auto fine = [](const QString& percorso) { return percorso.section(u'/', -3).toLower(); };
  EXPECT_EQ(fine(sceltaModello(5, p, QStringLiteral("vert"), 0, vuota)),
            QStringLiteral("modelli stampa/pittorico/05.jpg"));
  EXPECT_TRUE(sceltaModello(5, p, QStringLiteral("vert"), 0, vuota).contains(u"Modello_V"));
  EXPECT_EQ(fine(sceltaModello(123, p, QStringLiteral("orizz"), 0, vuota)),
            QStringLiteral("modelli stampa/pittorico/123.jpg"));
  EXPECT_TRUE(sceltaModello(0, p, QStringLiteral("orizz"), 0, vuota).endsWith(u"modello_0_0.jpg"));
  EXPECT_TRUE(sceltaModello(0, p, QStringLiteral("vert"), 30, vuota).endsWith(u"modello_0_30.jpg"));
  EXPECT_TRUE(sceltaModello(0, p, QStringLiteral("quad"), 0, vuota).endsWith(u"modello_0.jpg"));
  // The generated files are there.
  EXPECT_TRUE(QFileInfo(sceltaModello(5, p, QStringLiteral("vert"), 0, vuota)).isFile());
  EXPECT_TRUE(QFileInfo(sceltaModello(0, p, QStringLiteral("vert"), 30, vuota)).isFile());

  // A personal background: its row's print folder and name; none without a row.
  DatiPagina pers;
  pers.Sfondo = QStringLiteral("personalizzati\\ | 255 | False | False");
  TabellaSfondiPersonali t(3);
  t[1] = {QStringLiteral("/n/"), QStringLiteral("123456789.jpg"), QStringLiteral("P"), {}, {},
          QStringLiteral("/p/"), QStringLiteral("/album/stampa/")};
  EXPECT_EQ(sceltaModello(123456789, pers, QStringLiteral("orizz"), 0, t),
            QStringLiteral("/album/stampa/123456789.jpg"));
  EXPECT_TRUE(sceltaModello(99, pers, QStringLiteral("orizz"), 0, t).isEmpty());
  EXPECT_TRUE(sceltaModello(0, pers, QStringLiteral("orizz"), 0, t).endsWith(u"modello_0_0.jpg"));
  EXPECT_TRUE(SfondoStampaPersonale(123456789, pers));
  EXPECT_FALSE(SfondoStampaPersonale(0, pers));
  // "Personalizzati" with a capital is a category like any other.
  pers.Sfondo = QStringLiteral("Personalizzati\\ | 255");
  EXPECT_TRUE(sceltaModello(3, pers, QStringLiteral("orizz"), 0, t).endsWith(u"/03.jpg"));
  EXPECT_FALSE(SfondoStampaPersonale(3, pers));
}

// The texts of a page and of the cover alike: scaled and moved by the bleed, a memo box brought
// in by what the canvas's letter margin (2 pixels at any size) lacks at print size, its line
// spacing scaled; a single line keeps its scaled box. Each edge of a box is taken down, the font
// size is kept as it scales, fraction and all.
TEST(ScriveTesto, ValoriDiStampa) {
  CaricaTabellaFont();
  DivideTabellaFont();
  for (const auto stampa : {scriveTesto, scriveTestoCopertina}) {
    imaging::ImageCanvas c;
    const auto oggetto = [&c](const char* tipo, const char* font) {
      const int i = c.AddObject();
      c.SetObjectProperty(i, QStringLiteral("KIND"), QString::fromLatin1(tipo));
      c.SetObjectProperty(i, QStringLiteral("FONTNAME"), QString::fromLatin1(font));
      c.SetObjectProperty(i, QStringLiteral("FONTHEIGHT"), QStringLiteral("20"));
      c.SetObjectProperty(i, QStringLiteral("LEFT"), QStringLiteral("100"));
      c.SetObjectProperty(i, QStringLiteral("TOP"), QStringLiteral("50"));
      c.SetObjectProperty(i, QStringLiteral("WIDTH"), QStringLiteral("200"));
      c.SetObjectProperty(i, QStringLiteral("HEIGHT"), QStringLiteral("40"));
      c.SetObjectProperty(i, QStringLiteral("MEMOLINESPACE"), QStringLiteral("3"));
      c.SetObjectProperty(i, QStringLiteral("TEXT"), QStringLiteral("Ciao"));
      c.SetObjectProperty(i, QStringLiteral("FONTBOLD"), QStringLiteral("1"));
      c.SetObjectProperty(i, QStringLiteral("FONTANGLE"), QStringLiteral("30"));
      return i;
    };
    const int memo = oggetto("11", " ARIAL ");
    const int riga = oggetto("0", "Arial");
    c.SetObjectProperty(memo, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("0"));
    stampa(c, 5.0, 36);
    const auto v = [&c](int i, const char* k) {
      return c.GetObjectProperty(i, QString::fromLatin1(k));
    };
    // The memo's box at 100 x 5 + 2 x (5 - 1), with the bleed.
    const struct {
      int oggetto;
      const char *chiave, *valore;
    } valori[] = {
        {memo, "LEFT", "544"},         {memo, "TOP", "294"},        {memo, "WIDTH", "984"},
        {memo, "HEIGHT", "184"},       {memo, "FONTHEIGHT", "100"}, {memo, "MEMOBORDERSTYLE", "5"},
        {memo, "MEMOLINESPACE", "15"}, {riga, "LEFT", "536"},       {riga, "TOP", "286"},
        {riga, "WIDTH", "1000"},       {riga, "HEIGHT", "200"},     {riga, "MEMOLINESPACE", "3"},
    };
    for (const auto& x : valori)
      EXPECT_EQ(v(x.oggetto, x.chiave), QLatin1String(x.valore)) << x.oggetto << " " << x.chiave;
    for (const int i : {memo, riga}) {
      EXPECT_EQ(v(i, "TEXT"), QStringLiteral("Ciao"));
      EXPECT_EQ(v(i, "FONTBOLD"), QStringLiteral("1"));
      EXPECT_EQ(v(i, "FONTANGLE"), QStringLiteral("30"));
      EXPECT_EQ(v(i, "FONTNAME").trimmed().toLower(), QStringLiteral("arial"));
    }
    // A box's fraction is dropped, never carried: 4.2 x 33 = 138.6 gives 138; its far edge is
    // taken down where it falls, 4.2 x (3 + 33) = 151.2 from 4.2 x 3 = 12.6, so the box is 151 - 12
    // wide. The font keeps its scaled size, 4.2 x 13 = 54.6.
    imaging::ImageCanvas d;
    for (const char* sinistra : {"0", "3"}) {
      const int i = d.AddObject();
      d.SetObjectProperty(i, QStringLiteral("KIND"), QStringLiteral("6"));
      d.SetObjectProperty(i, QStringLiteral("LEFT"), QString::fromLatin1(sinistra));
      d.SetObjectProperty(i, QStringLiteral("WIDTH"), QStringLiteral("33"));
      d.SetObjectProperty(i, QStringLiteral("FONTHEIGHT"), QStringLiteral("13"));
    }
    stampa(d, 4.2, 0);
    EXPECT_EQ(d.GetObjectProperty(0, QStringLiteral("WIDTH")), QStringLiteral("138"));
    EXPECT_EQ(d.GetObjectProperty(1, QStringLiteral("LEFT")), QStringLiteral("12"));
    EXPECT_EQ(d.GetObjectProperty(1, QStringLiteral("WIDTH")), QStringLiteral("139"));
    EXPECT_EQ(d.GetObjectProperty(0, QStringLiteral("FONTHEIGHT")), QStringLiteral("54,6"));
  }
  EXPECT_EQ(SelezionaCoefic(QStringLiteral("Arial")), QString());
  EXPECT_EQ(LeggeDatiFonts(), 0);
}

TEST(Dialoghi, SpessoreEIntervallo) {
  EXPECT_EQ(LeggiSpessore(QStringLiteral("0,3")), 0.3);
  EXPECT_EQ(LeggiSpessore(QStringLiteral("0.3")), 0.3);
  EXPECT_FALSE(LeggiSpessore(QString()));
  EXPECT_FALSE(LeggiSpessore(QStringLiteral("0/2")));
  EXPECT_FALSE(LeggiSpessore(QStringLiteral("-0,2")));
  EXPECT_FALSE(LeggiSpessore(QStringLiteral("0")));
  EXPECT_EQ(LeggiSpessore(QStringLiteral("10")), 10.0);  // the thickest paper taken
  EXPECT_FALSE(LeggiSpessore(QStringLiteral("10,5")));
  EXPECT_FALSE(LeggiSpessore(QStringLiteral("15")));
  EXPECT_TRUE(ControllaIntervallo(QStringLiteral("1"), QStringLiteral("20"), 20).valido());
  EXPECT_TRUE(ControllaIntervallo(QStringLiteral("0"), QStringLiteral("2"), 20).valido());
  const ErroreIntervallo rovescio =
      ControllaIntervallo(QStringLiteral("5"), QStringLiteral("3"), 20);
  EXPECT_EQ(rovescio.riga2, QStringLiteral("più grande di quello finale!"));
  EXPECT_EQ(rovescio.campo, 1);
  const ErroreIntervallo oltre = ControllaIntervallo(QStringLiteral("1"), QStringLiteral("21"), 20);
  EXPECT_EQ(oltre.riga2, QStringLiteral("più grande di  20"));
  EXPECT_EQ(oltre.campo, 2);
  // An empty first box reads 0; an empty last box is a missing page.
  EXPECT_TRUE(ControllaIntervallo(QString(), QStringLiteral("3"), 20).valido());
  EXPECT_EQ(ControllaIntervallo(QStringLiteral("1"), QString(), 20).campo, 2);
}

}  // namespace
}  // namespace q4
