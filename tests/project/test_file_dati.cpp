// The project text file "dati.txt": its layout byte for byte, the round trip of every field, the
// reader's readings of older and odd values, and the files it refuses.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/Cp1252.h"
#include "platform/text/Righe.h"
#include "project/FileDatiAlbum.h"
#include "project/Versione.h"
#include "tests/project/Supporto.h"

using namespace q4;
using namespace q4::prova;

namespace {

// ---- the layout, written out by hand ---------------------------------------------------------

// Lines in Windows-1252 (the degree sign is the byte 0xB0), each quoted and ended by CR LF.
class Righe {
 public:
  Righe& operator<<(const std::string& riga) {
    byte_ += '"';
    byte_ += riga;
    byte_ += "\"\r\n";
    ++conta_;
    return *this;
  }
  QByteArray byte() const { return QByteArray::fromStdString(byte_); }
  int conta() const { return conta_; }

 private:
  std::string byte_;
  int conta_ = 0;
};

std::string Due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void FotoVuota(Righe& r, int s) {
  r << Due(s) + "\xB0) nome FOTO origine   |"
    << "    nome foto locale     |"
    << "    pos X                |0"
    << "    pos Y                |0"
    << "    altezza              |0"
    << "    larghezza            |0"
    << "    riflette             |"
    << "    variazione colori    |"
    << "    lum. contr. satur    |"
    << "    grigio               |Falso"
    << "    orientamento         |"
    << "    rotazione            |0"
    << "    nr cornice           |"
    << "    nr maschera          |"
    << "    flag ombra           |0"
    << "    param ritaglio       |"
    << "    flag bloccaggio      |Falso"
    << "    rapporto dim. foto   |0"
    << "    valore trasparenza   |0";
}

void TestoVuoto(Righe& r, int t) {
  r << Due(t) + "\xB0) pos X TESTO    |0"
    << "    pos Y           |0"
    << "    altezza         |0"
    << "    larghezza       |0"
    << "    testo           |"
    << "    dimensione      |0"
    << "    flag grassetto  |Falso"
    << "    flag italico    |Falso"
    << "    font            |"
    << "    colore          |0"
    << "    allineamento    |0";
}

void Separatore(Righe& r, int p) {
  r << std::string(38, ' ') + "---------- Inizio pagina " + std::to_string(p) + " -------------";
}

void PaginaVuota(Righe& r, int p) {
  Separatore(r, p);
  r << "cartella sfondo scelto      |"
    << "numero modello della pagina |0";
  for (int s = 1; s <= 20; ++s) FotoVuota(r, s);
  for (int t = 1; t <= 20; ++t) TestoVuoto(r, t);
  r << "FINE PAGINA";
}

// Four records; the front cover holds one photo and one text.
DatiFileAlbum Piccolo() {
  DatiFileAlbum d;
  d.Versione = QStringLiteral("4.3.8");
  d.NumeroPagine = 4;
  d.StileVersioni = QStringLiteral("  - 4.3.8");
  d.Pagine.assign(5, DatiPagina{});
  DatiPagina& c = d.Pagine[1];
  c.Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  c.NumeroModello = 2;
  DatiFoto& f = c.Foto[1];
  f.NomeFotoOrigine = QStringLiteral("\\IMG_0001.jpg");
  f.NomeFotoLocale = QStringLiteral("\\IMG_0001_1_1.jpg");
  f.PosX = 120;
  f.PosY = -35;
  f.Altezza = 300;
  f.Larghezza = 450.5f;
  f.Riflette = QStringLiteral("0;1");
  f.VariazioneColori = QStringLiteral("1;1;1");
  f.LumContrSatur = QStringLiteral("0;10;-5");
  f.Grigio = Vero;
  f.Orientamento = QStringLiteral("O");
  f.Rotazione = 12.5f;
  f.Cornice = QStringLiteral("filetti\\01");
  f.Ombra = 1;
  f.ParamRitaglio = QStringLiteral("ritaglio|1,5");
  f.RapportoDim = 1.5f;
  f.Trasparenza = 255;
  f.IndiceElenco = 7;  // never saved
  DatiTesto& t = c.Testi[1];
  t.PosX = 40;
  t.PosY = 60;
  t.Altezza = 35;
  t.Larghezza = 200.25f;
  t.Testo = QStringLiteral("Buon compleanno|1|0");
  t.Dimensione = 19;
  t.Grassetto = Vero;
  t.Font = QStringLiteral("Liberation Sans");
  t.Colore = 16777215;
  t.Allineamento = 2;
  d.FormatoAlbum = QStringLiteral("orizz");
  d.SpessoreCarta = 0.2f;
  d.TipoStampante = Falso;
  return d;
}

QByteArray PiccoloAMano() {
  Righe r;
  r << "nr versione          |4.3.8"
    << "codice fotolibro     |"
    << "flag se provino      |Falso"
    << "nr pagina del libro  |4"
    << "stile della pagina   |  - 4.3.8";
  Separatore(r, 1);
  r << "cartella sfondo scelto      |copertina\\ | 255 | False | False"
    << "numero modello della pagina |2";
  r << "01\xB0) nome FOTO origine   |\\IMG_0001.jpg"
    << "    nome foto locale     |\\IMG_0001_1_1.jpg"
    << "    pos X                |120"
    << "    pos Y                |-35"
    << "    altezza              |300"
    << "    larghezza            |450,5"
    << "    riflette             |0;1"
    << "    variazione colori    |1;1;1"
    << "    lum. contr. satur    |0;10;-5"
    << "    grigio               |Vero"
    << "    orientamento         |O"
    << "    rotazione            |12,5"
    << "    nr cornice           |filetti\\01"
    << "    nr maschera          |"
    << "    flag ombra           |1"
    << "    param ritaglio       |ritaglio|1,5"
    << "    flag bloccaggio      |Falso"
    << "    rapporto dim. foto   |1,5"
    << "    valore trasparenza   |255";
  for (int s = 2; s <= 20; ++s) FotoVuota(r, s);
  r << "01\xB0) pos X TESTO    |40"
    << "    pos Y           |60"
    << "    altezza         |35"
    << "    larghezza       |200,25"
    << "    testo           |Buon compleanno|1|0"
    << "    dimensione      |19"
    << "    flag grassetto  |Vero"
    << "    flag italico    |Falso"
    << "    font            |Liberation Sans"
    << "    colore          |16777215"
    << "    allineamento    |2";
  for (int t = 2; t <= 20; ++t) TestoVuoto(r, t);
  r << "FINE PAGINA";
  for (int p = 2; p <= 4; ++p) PaginaVuota(r, p);
  r << "     orientamento album       |orizz"
    << "     spessore carta           |0,2"
    << "     flag A4=true 20x30=false |Falso";
  EXPECT_EQ(r.conta(), 2424);
  return r.byte();
}

TEST(FileDatiAlbum, IlFileScrittoCoincideBytePerByteColTracciato) {
  const QByteArray atteso = PiccoloAMano();
  const QByteArray scritto = ScriviDatiAlbum(Piccolo());
  ASSERT_EQ(scritto.size(), atteso.size());
  // The first differing line, for a readable failure.
  const QList<QByteArray> a = atteso.split('\n'), s = scritto.split('\n');
  for (qsizetype i = 0; i < std::min(a.size(), s.size()); ++i)
    ASSERT_EQ(s[i].toStdString(), a[i].toStdString()) << "riga " << i + 1;
  EXPECT_EQ(scritto, atteso);
}

// Accented letters are single bytes of the code page; a value that would break its line, or
// that the code page cannot hold, is written protected (a leading 0x01, backslash escapes) and
// only that value: the lines around it stay as they always were.
TEST(FileDatiAlbum, AccentiEValoriProtettiHannoIByteAttesi) {
  DatiFileAlbum d = Piccolo();
  DatiFoto& f = d.Pagine[1].Foto[1];
  f.NomeFotoOrigine = QStringLiteral("\\Citt\u00e0 20\u00b0.jpg");
  f.Rotazione = 1.0f / 3.0f;
  DatiTesto& t = d.Pagine[1].Testi[1];
  t.Testo = QStringLiteral("\u00c8 \"festa\" | s\u00ec\r\n2\u00b0|1|0");
  t.Font = QStringLiteral("\u03a9mega");
  const QList<QByteArray> righe = ScriviDatiAlbum(d).split('\n');
  ASSERT_EQ(righe.size(), 2424 + 1);
  auto riga = [&](int numero) { return righe[numero - 1].toStdString(); };
  EXPECT_EQ(riga(9), "\"01\xB0) nome FOTO origine   |\\Citt\xE0 20\xB0.jpg\"\r");
  EXPECT_EQ(riga(10), "\"    nome foto locale     |\\IMG_0001_1_1.jpg\"\r");
  EXPECT_EQ(riga(20), "\"    rotazione            |0,333333343267441\"\r");
  EXPECT_EQ(riga(393), "\"    testo           |\x01\xC8 \\qfesta\\q \\p s\xEC\\r\\n2\xB0|1|0\"\r");
  EXPECT_EQ(riga(397), "\"    font            |\x01\\u{3a9}mega\"\r");
  EXPECT_EQ(riga(398), "\"    colore          |16777215\"\r");

  const LetturaDatiAlbum l = LeggiDatiAlbum(ScriviDatiAlbum(d));
  ASSERT_TRUE(l.riuscita) << l.Errore.Motivo.toStdString();
  EXPECT_EQ(l.Dati.Pagine[1].Foto[1].NomeFotoOrigine, f.NomeFotoOrigine);
  EXPECT_EQ(l.Dati.Pagine[1].Foto[1].Rotazione, f.Rotazione);
  EXPECT_EQ(l.Dati.Pagine[1].Testi[1].Testo, t.Testo);
  EXPECT_EQ(l.Dati.Pagine[1].Testi[1].Font, t.Font);
}

TEST(FileDatiAlbum, SalvaSostituisceIlFileInteroEFallisceSenzaCartella) {
  TempHome casa;
  const QString percorso = casa.percorso(u"album/dati.txt");
  EXPECT_EQ(SalvaDatiAlbum(percorso, Piccolo()).numero, fs::PercorsoNonTrovato);
  ASSERT_TRUE(QDir().mkpath(casa.percorso(u"album")));
  Scrivi(percorso, QByteArray("vecchio contenuto molto più lungo di quello che resterà? no"));
  ASSERT_TRUE(SalvaDatiAlbum(percorso, Piccolo()).riuscito());
  EXPECT_EQ(Leggi(percorso), PiccoloAMano());
}

// ---- round trip ---------------------------------------------------------------------------------

TEST(FileDatiAlbum, OgniCampoDiOgniRecordTornaUgualeAncheConTestiDifficili) {
  DatiFileAlbum d = AlbumPieno(6);
  d.AlbumProvini = Vero;
  d.CodiceFotografo = QStringLiteral("codice \"strano\" | con barra");
  const QByteArray byte = ScriviDatiAlbum(d);

  // Whatever the texts hold, the file keeps its line count and one quoted value a line.
  const QStringList righe = text::DividiRighe(text::DecodificaCp1252(byte));
  ASSERT_EQ(righe.size(), RigheDatiAlbum(6));
  for (const QString& r : righe) {
    ASSERT_TRUE(r.startsWith(u'"') && r.endsWith(u'"')) << r.toStdString();
    ASSERT_FALSE(r.mid(1, r.size() - 2).contains(u'"')) << r.toStdString();
  }

  const LetturaDatiAlbum l = LeggiDatiAlbum(byte);
  ASSERT_TRUE(l.riuscita) << l.Errore.Riga << ": " << l.Errore.Motivo.toStdString();
  EXPECT_EQ(l.VersioneAlbum, (Versione{4, 3, 8}));
  EXPECT_EQ(l.RigaVersioneAlbum, QStringLiteral("nr versione          |4.3.8"));
  const DatiFileAlbum& r = l.Dati;
  EXPECT_EQ(r.Versione, d.Versione);
  EXPECT_EQ(r.CodiceFotografo, d.CodiceFotografo);
  EXPECT_EQ(r.AlbumProvini, Vero);
  EXPECT_EQ(r.NumeroPagine, 6);
  EXPECT_EQ(r.StileVersioni, d.StileVersioni);
  EXPECT_EQ(r.FormatoAlbum, QStringLiteral("vert"));
  EXPECT_EQ(r.SpessoreCarta, 0.25f);
  EXPECT_EQ(r.TipoStampante, Vero);
  ASSERT_EQ(r.Pagine.size(), d.Pagine.size());
  for (int p = 1; p <= 6; ++p) {
    SCOPED_TRACE(p);
    const DatiPagina& a = d.Pagine[static_cast<std::size_t>(p)];
    const DatiPagina& b = r.Pagine[static_cast<std::size_t>(p)];
    EXPECT_EQ(b.Sfondo, a.Sfondo);
    EXPECT_EQ(b.NumeroModello, a.NumeroModello);
    for (int k = 1; k <= UltimoSlot; ++k) {
      SCOPED_TRACE(k);
      const DatiFoto& fa = a.Foto[static_cast<std::size_t>(k)];
      const DatiFoto& fb = b.Foto[static_cast<std::size_t>(k)];
      EXPECT_EQ(fb.Rotazione, fa.Rotazione);  // with all its decimals
      EXPECT_TRUE(fb == fa) << fb.NomeFotoOrigine.toStdString();
      const DatiTesto& ta = a.Testi[static_cast<std::size_t>(k)];
      const DatiTesto& tb = b.Testi[static_cast<std::size_t>(k)];
      EXPECT_EQ(tb.Testo, ta.Testo);
      EXPECT_TRUE(tb == ta);
    }
  }
  EXPECT_TRUE(r == d);
  // A second save of what was read gives the same bytes: nothing grows from save to save.
  EXPECT_EQ(ScriviDatiAlbum(r), byte);
}

TEST(FileDatiAlbum, UnValoreSenzaCaratteriSpecialiSiScriveComeSempre) {
  const QStringList semplici = {QString(), QStringLiteral("Buon compleanno"),
                                QStringLiteral("Città è già più 20° € ©"),
                                QStringLiteral("a \\ b \\n"), QStringLiteral("  blank  ")};
  for (const QString& v : semplici) {
    EXPECT_EQ(ProteggiValore(v), v);
    EXPECT_EQ(RipristinaValore(v), v);
  }
  const QStringList speciali = {QStringLiteral("a|b"),        QStringLiteral("\"x\""),
                                QStringLiteral("uno\r\ndue"), QStringLiteral("\n"),
                                QStringLiteral("\u0151"),     QStringLiteral("\U0001F600 ok"),
                                QStringLiteral("\x01inizio"), QStringLiteral("\\p\\q\\\\|")};
  for (const QString& v : speciali) {
    const QString p = ProteggiValore(v);
    EXPECT_NE(p, v);
    EXPECT_FALSE(p.contains(u'|') || p.contains(u'"') || p.contains(u'\r') || p.contains(u'\n'));
    EXPECT_TRUE(text::RappresentabileCp1252(p));
    EXPECT_EQ(RipristinaValore(p), v);
  }
}

TEST(FileDatiAlbum, LaRotazioneSiScriveConISuoiDecimali) {
  struct Caso {
    float valore;
    const char* testo;  // nullptr: only that it reads back equal
  };
  const Caso casi[] = {
      {0, "0"},        {12.7f, "12,7"}, {-12.3f, "-12,3"},      {359.5f, "359,5"},
      {-0.5f, "-0,5"}, {90, "90"},      {12.3456789f, nullptr}, {-0.123456789f, nullptr},
      {1e-7f, nullptr}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.valore);
    const QString t = TestoRotazione(c.valore);
    if (c.testo) {
      EXPECT_EQ(t, QString::fromLatin1(c.testo));
    }
    EXPECT_FALSE(t.contains(u'.'));
    DatiFileAlbum d = Piccolo();
    d.Pagine[1].Foto[1].Rotazione = c.valore;
    const LetturaDatiAlbum l = LeggiDatiAlbum(ScriviDatiAlbum(d));
    ASSERT_TRUE(l.riuscita);
    EXPECT_EQ(l.Dati.Pagine[1].Foto[1].Rotazione, c.valore);
  }
}

// ---- the reader's readings
// ------------------------------------------------------------------------

// A valid file as lines (without quotes), to change one and read it back.
QStringList RigheDi(const DatiFileAlbum& d) {
  QStringList righe = text::DividiRighe(text::DecodificaCp1252(ScriviDatiAlbum(d)));
  for (QString& r : righe) r = r.mid(1, r.size() - 2);
  return righe;
}
QByteArray Unisci(const QStringList& righe) {
  QString t;
  for (const QString& r : righe) t += u'"' + r + QStringLiteral("\"\r\n");
  return text::CodificaCp1252(t);
}
// Line numbers (1-based) of record 1.
constexpr int RigaSfondo = 7, RigaModello = 8, PrimaFoto = 9;
constexpr int PrimoTesto = PrimaFoto + 380;
constexpr int RigaCoda = 5 + 604 * 4 + 1;

LetturaDatiAlbum ConRiga(int numero, const QString& testo) {
  QStringList righe = RigheDi(Piccolo());
  righe[numero - 1] = testo;
  return LeggiDatiAlbum(Unisci(righe));
}

TEST(FileDatiAlbum, IlLettoreRileggeIValoriComeSempre) {
  struct Caso {
    const char* descrizione;
    int riga;
    const char* testo;
    std::function<void(const LetturaDatiAlbum&)> verifica;
  };
  const auto& foto = [](const LetturaDatiAlbum& l) -> const DatiFoto& {
    return l.Dati.Pagine[1].Foto[1];
  };
  const auto& testo = [](const LetturaDatiAlbum& l) -> const DatiTesto& {
    return l.Dati.Pagine[1].Testi[1];
  };
  const std::vector<Caso> casi = {
      {"older background line: the category alone", RigaSfondo,
       "cartella sfondo scelto      |Pittorico\\",
       [](auto& l) {
         EXPECT_EQ(l.Dati.Pagine[1].Sfondo, QStringLiteral("Pittorico\\ | 255 | False | False"));
       }},
      {"empty category", RigaSfondo, "cartella sfondo scelto      | | 100 | True | True",
       [](auto& l) {
         EXPECT_EQ(l.Dati.Pagine[1].Sfondo, QStringLiteral("|  255 | False | False"));
       }},
      {"empty background line", RigaSfondo, "cartella sfondo scelto      ",
       [](auto& l) {
         EXPECT_EQ(l.Dati.Pagine[1].Sfondo, QStringLiteral("|  255 | False | False"));
       }},
      {"background parts missing", RigaSfondo, "cartella sfondo scelto      |Mare\\ | 120",
       [](auto& l) {
         EXPECT_EQ(l.Dati.Pagine[1].Sfondo, QStringLiteral("Mare\\ | 120| False | False"));
       }},
      {"model number read as a plain number", RigaModello, "numero modello della pagina |3,7",
       [](auto& l) { EXPECT_EQ(l.Dati.Pagine[1].NumeroModello, 3); }},
      {"photo position in the user's form, rounded half to even", PrimaFoto + 2,
       "    pos X                |12,5", [&](auto& l) { EXPECT_EQ(foto(l).PosX, 12); }},
      {"photo position 13,5", PrimaFoto + 2, "    pos X                |13,5",
       [&](auto& l) { EXPECT_EQ(foto(l).PosX, 14); }},
      {"a position with a point is no number", PrimaFoto + 2, "    pos X                |12.5",
       [&](auto& l) { EXPECT_EQ(foto(l).PosX, 0); }},
      {"a height that is no number", PrimaFoto + 4, "    altezza              |alto",
       [&](auto& l) { EXPECT_EQ(foto(l).Altezza, 0); }},
      {"grey flag in English", PrimaFoto + 9, "    grigio               |TRUE",
       [&](auto& l) { EXPECT_EQ(foto(l).Grigio, Vero); }},
      {"shadow beyond a byte", PrimaFoto + 14, "    flag ombra           |300",
       [&](auto& l) { EXPECT_EQ(foto(l).Ombra, 0); }},
      {"empty crop note", PrimaFoto + 15, "    param ritaglio       |",
       [&](auto& l) { EXPECT_EQ(foto(l).ParamRitaglio, QStringLiteral("|1")); }},
      {"crop note without ratio", PrimaFoto + 15, "    param ritaglio       |ritaglio",
       [&](auto& l) { EXPECT_EQ(foto(l).ParamRitaglio, QStringLiteral("ritaglio|1")); }},
      {"crop note with an empty ratio", PrimaFoto + 15, "    param ritaglio       |ritaglio|",
       [&](auto& l) { EXPECT_EQ(foto(l).ParamRitaglio, QStringLiteral("ritaglio|")); }},
      {"text position read as a plain number", PrimoTesto, "01\u00b0) pos X TESTO    |12,9",
       [&](auto& l) { EXPECT_EQ(testo(l).PosX, 12); }},
      {"text of fewer than three parts stays empty", PrimoTesto + 4, "    testo           |ciao|1",
       [&](auto& l) { EXPECT_EQ(testo(l).Testo, QString()); }},
      {"text of more parts keeps three", PrimoTesto + 4, "    testo           |a|b|c|d",
       [&](auto& l) { EXPECT_EQ(testo(l).Testo, QStringLiteral("a|b|c")); }},
      {"alignment read as a plain number", PrimoTesto + 10, "    allineamento    |1,9",
       [&](auto& l) { EXPECT_EQ(testo(l).Allineamento, 1); }},
      {"colour", PrimoTesto + 9, "    colore          |8421504",
       [&](auto& l) { EXPECT_EQ(testo(l).Colore, 8421504.0); }},
      {"unknown format", RigaCoda, "     orientamento album       |panoramico",
       [](auto& l) { EXPECT_EQ(l.Dati.FormatoAlbum, QStringLiteral("orizz")); }},
      {"thickness falso", RigaCoda + 1, "     spessore carta           |FALSO",
       [](auto& l) { EXPECT_EQ(l.Dati.SpessoreCarta, 0.2f); }},
      {"thickness 0", RigaCoda + 1, "     spessore carta           |0",
       [](auto& l) { EXPECT_EQ(l.Dati.SpessoreCarta, 0.2f); }},
      {"thickness no number", RigaCoda + 1, "     spessore carta           |spesso",
       [](auto& l) { EXPECT_EQ(l.Dati.SpessoreCarta, 0.2f); }},
      {"thickness 0,3", RigaCoda + 1, "     spessore carta           |0,3",
       [](auto& l) { EXPECT_EQ(l.Dati.SpessoreCarta, 0.3f); }},
      {"printer VERO", RigaCoda + 2, "     flag A4=true 20x30=false |VERO",
       [](auto& l) { EXPECT_EQ(l.Dati.TipoStampante, Vero); }},
      {"printer true", RigaCoda + 2, "     flag A4=true 20x30=false |true",
       [](auto& l) { EXPECT_EQ(l.Dati.TipoStampante, Vero); }},
      {"printer -1 is not a word", RigaCoda + 2, "     flag A4=true 20x30=false |-1",
       [](auto& l) { EXPECT_EQ(l.Dati.TipoStampante, Falso); }},
      {"labels do not matter", 3, "qualunque etichetta|Vero",
       [](auto& l) { EXPECT_EQ(l.Dati.AlbumProvini, Vero); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.descrizione);
    const LetturaDatiAlbum l = ConRiga(c.riga, QString::fromUtf8(c.testo));
    ASSERT_TRUE(l.riuscita) << l.Errore.Riga << ": " << l.Errore.Motivo.toStdString();
    c.verifica(l);
  }
}

TEST(FileDatiAlbum, UnaRigaVuotaInFondoEUnFileSenzaVirgoletteSiLeggono) {
  QByteArray byte = ScriviDatiAlbum(Piccolo());
  EXPECT_TRUE(LeggiDatiAlbum(byte + "\r\n\r\n").riuscita);
  // Lines ended by LF alone, as an editor may save them.
  QByteArray soloLf = byte;
  soloLf.replace("\r\n", "\n");
  const LetturaDatiAlbum l = LeggiDatiAlbum(soloLf);
  ASSERT_TRUE(l.riuscita);
  EXPECT_TRUE(l.Dati == LeggiDatiAlbum(byte).Dati);
}

// Older programs wrote a multi-line text as it stood, its line breaks inside the quoted item:
// the item runs on to the line that closes its quote, and every field after it stays in place.
TEST(FileDatiAlbum, UnTestoSuPiuRigheDiUnVecchioFileSiRileggeIntero) {
  const QString multiriga = QStringLiteral("Buon\r\ncompleanno\r\n\r\na tutti \"noi\"|11|0");
  for (const char* fine : {"\r\n", "\n"}) {
    SCOPED_TRACE(fine);
    QStringList righe = RigheDi(Piccolo());
    righe[PrimoTesto + 4 - 1] = QStringLiteral("    testo           |") + multiriga;
    QByteArray byte = Unisci(righe);
    if (QByteArray(fine) == "\n") byte.replace("\r\n", "\n");
    const LetturaDatiAlbum l = LeggiDatiAlbum(byte);
    ASSERT_TRUE(l.riuscita) << l.Errore.Riga << ": " << l.Errore.Motivo.toStdString();
    QString atteso = multiriga;
    if (QByteArray(fine) == "\n") atteso.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const DatiTesto& t = l.Dati.Pagine[1].Testi[1];
    EXPECT_EQ(t.Testo, atteso);
    EXPECT_EQ(t.Dimensione, 19);  // the next line is still the size
    EXPECT_EQ(t.Font, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(l.Dati.FormatoAlbum, QStringLiteral("orizz"));
    EXPECT_EQ(l.Dati.SpessoreCarta, 0.2f);
    // Saved again, the text keeps to one line of the file and reads back the same.
    const QByteArray nuovo = ScriviDatiAlbum(l.Dati);
    EXPECT_EQ(nuovo.count('\n'), RigheDatiAlbum(4));
    const LetturaDatiAlbum r = LeggiDatiAlbum(nuovo);
    ASSERT_TRUE(r.riuscita);
    EXPECT_EQ(r.Dati.Pagine[1].Testi[1].Testo, atteso);
  }
  // A quote that never closes leaves a file of the wrong length: refused, not read astray.
  QStringList righe = RigheDi(Piccolo());
  QByteArray rotto = Unisci(righe);
  rotto.replace("\"FINE PAGINA\"\r\n\"     orientamento", "\"FINE PAGINA\r\n\"     orientamento");
  EXPECT_FALSE(LeggiDatiAlbum(rotto).riuscita);
}

// ---- files refused ------------------------------------------------------------------------------

TEST(FileDatiAlbum, UnFileDanneggiatoORischiosoERifiutatoConLaRiga) {
  struct Caso {
    const char* descrizione;
    std::function<QByteArray()> file;
    int riga;            // expected line, 0 for the file as a whole
    const char* parola;  // a word the reason holds
  };
  auto cambia = [](int riga, const char* testo) {
    return [=] {
      QStringList r = RigheDi(Piccolo());
      r[riga - 1] = QString::fromUtf8(testo);
      return Unisci(r);
    };
  };
  const std::vector<Caso> casi = {
      {"empty file", [] { return QByteArray(); }, 0, "vuoto"},
      {"three lines", [] { return QByteArray("\"a|1\"\r\n\"b\"\r\n\"c\"\r\n"); }, 0, "incompleto"},
      {"no version value", cambia(1, "nr versione          |"), 1, "versione"},
      {"no version line form", cambia(1, "versione 4.3.8"), 1, "versione"},
      {"version of two parts", cambia(1, "nr versione          |4.3"), 1, "4.3"},
      {"version not numbers", cambia(1, "nr versione          |4.x.8"), 1, "4.x.8"},
      {"record count too small", cambia(4, "nr pagina del libro  |3"), 4, "pagine"},
      {"record count too large", cambia(4, "nr pagina del libro  |30000"), 4, "pagine"},
      {"record count no number", cambia(4, "nr pagina del libro  |molte"), 4, "pagine"},
      {"record count with decimals", cambia(4, "nr pagina del libro  |4.5"), 4, "pagine"},
      {"record count not matching the lines", cambia(4, "nr pagina del libro  |5"), 0, "righe"},
      {"a line missing",
       [] {
         QStringList r = RigheDi(Piccolo());
         r.removeAt(500);
         return Unisci(r);
       },
       0, "righe"},
      {"block end moved", cambia(5 + 604 * 2, "FINE"), 5 + 604 * 2, "FINE PAGINA"},
      {"source photo climbing out",
       cambia(PrimaFoto, "01\u00b0) nome FOTO origine   |\\..\\..\\..\\.ssh\\id_rsa"), PrimaFoto,
       "nome"},
      {"source photo with a slash",
       cambia(PrimaFoto, "01\u00b0) nome FOTO origine   |\\sotto/foto.jpg"), PrimaFoto, "nome"},
      {"source photo ..", cambia(PrimaFoto, "01\u00b0) nome FOTO origine   |\\.."), PrimaFoto,
       "nome"},
      {"preview in a subfolder", cambia(PrimaFoto + 1, "    nome foto locale     |\\a\\b.jpg"),
       PrimaFoto + 1, "nome"},
      {"frame climbing out", cambia(PrimaFoto + 12, "    nr cornice           |..\\..\\x\\01"),
       PrimaFoto + 12, "effetto"},
      {"mask in two folders", cambia(PrimaFoto + 13, "    nr maschera          |a\\b\\1"),
       PrimaFoto + 13, "effetto"},
      {"background category climbing out",
       cambia(RigaSfondo, "cartella sfondo scelto      |..\\ | 255 | False | False"), RigaSfondo,
       "sfondo"},
      {"background category of two folders",
       cambia(RigaSfondo, "cartella sfondo scelto      |a\\b\\ | 255 | False | False"), RigaSfondo,
       "sfondo"},
      {"background category absolute",
       cambia(RigaSfondo, "cartella sfondo scelto      |/etc | 255 | False | False"), RigaSfondo,
       "sfondo"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.descrizione);
    const LetturaDatiAlbum l = LeggiDatiAlbum(c.file());
    EXPECT_FALSE(l.riuscita);
    EXPECT_EQ(l.Errore.Riga, c.riga);
    EXPECT_TRUE(l.Errore.Motivo.contains(QString::fromUtf8(c.parola)))
        << l.Errore.Motivo.toStdString();
    const Messaggio m = MessaggioDatiDanneggiati(QStringLiteral("Nozze"), l.Errore);
    EXPECT_TRUE(m.MsgRiga1.contains(QStringLiteral("''Nozze''")));
    EXPECT_TRUE(m.MsgRiga2.contains(l.Errore.Motivo));
  }
}

TEST(FileDatiAlbum, IlNumeroDiPagineEControllatoSuiLimitiDati) {
  const LimitiPagine limiti{16, 60, 1, 1000};
  struct Caso {
    int pagine;
    bool provini, letto;
  };
  for (const Caso c : {Caso{0, false, false}, Caso{2, false, false}, Caso{15, false, false},
                       Caso{16, false, true}, Caso{60, false, true}, Caso{61, false, false},
                       Caso{0, true, false}, Caso{1, true, true}, Caso{61, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.pagine << (c.provini ? " contact sheets" : ""));
    DatiFileAlbum d = prova::AlbumPieno(c.pagine + 4);
    d.AlbumProvini = c.provini ? Vero : Falso;
    const LetturaDatiAlbum l = LeggiDatiAlbum(ScriviDatiAlbum(d), limiti);
    EXPECT_EQ(l.riuscita, c.letto) << l.Errore.Motivo.toStdString();
    if (!c.letto) {
      EXPECT_EQ(l.Errore.Riga, 4);
      EXPECT_TRUE(l.Errore.Motivo.contains(QStringLiteral("fuori dai limiti")));
    }
    // Without limits of its own the reader takes what the file format holds.
    EXPECT_TRUE(LeggiDatiAlbum(ScriviDatiAlbum(d)).riuscita);
  }
}

TEST(FileDatiAlbum, UnFileMancanteOTroppoGrandeERifiutato) {
  TempHome casa;
  EXPECT_FALSE(CaricaDatiAlbum(casa.percorso(u"nessuno/dati.txt")).riuscita);
  const QString grande = casa.percorso(u"dati.txt");
  {
    QFile f(grande);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(DimensioneMassimaDati + 1));
  }
  const LetturaDatiAlbum l = CaricaDatiAlbum(grande);
  EXPECT_FALSE(l.riuscita);
  EXPECT_TRUE(l.Errore.Motivo.contains(QStringLiteral("grande")));
}

}  // namespace
