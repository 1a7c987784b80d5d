// The personal backgrounds on disk: the table of the open album's format, the old numbered
// names moved to names of seconds, the in-use test, deletion, new names and the backup layout.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <functional>

#include "album/SfondiPersonali.h"
#include "backgrounds/ArchivioSfondi.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "tests/support/FotoProva.h"
#include "tests/support/TempHome.h"

// Readable sizes in test failures.
static void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }

using namespace q4;
using namespace q4::prova;

namespace {

// Makes the parent folders too, so tests can name a file anywhere below the test home. The default
// bytes are no real picture: that is enough where only names and places matter, but not for a
// restore, which looks at the content. A failed ASSERT leaves this helper only, not the test that
// called it.
void Scrivi(const QString& file, const QByteArray& dati = "jpg") {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
  f.write(dati);
}

// A missing file reads as a marker text, so a comparison can tell it from an empty file and the
// failure message shows which it was.
QByteArray Leggi(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<manca>");
  return f.readAll();
}

// The same colour and size give the same bytes each time, which lets tests compare a restored file
// with a fresh call instead of keeping the original.
QByteArray Jpeg(QColor colore, QSize misura = QSize(60, 40)) {
  QImage img(misura, QImage::Format_RGB32);
  img.fill(colore);
  QByteArray dati;
  QBuffer b(&dati);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "JPEG");
  return dati;
}

// Opened ReadWrite because setFileTime needs an open file and WriteOnly would cut the content to
// nothing.
void Data(const QString& file, const QDateTime& quando) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

// Local time, because SecondiDal2008 counts on the local clock; the expected numbers then hold
// whatever the time zone of the machine.
QDateTime Locale(int anno, int mese, int giorno, int h = 0, int m = 0, int s = 0) {
  return QDateTime(QDate(anno, mese, giorno), QTime(h, m, s), Qt::LocalTime);
}

// A page names its background in two parts: the folder in Sfondo and the file's number in
// NumeroModello. The number alone says nothing, since the same one can occur under "Pittorico\".
DatiPagina PaginaCon(const QString& sfondo, double numero) {
  DatiPagina p;
  p.Sfondo = sfondo;
  p.NumeroModello = numero;
  return p;
}

// A test home with an installation folder of its own, so the collection is only what the test
// puts there and in the overlay.
class Archivio : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    // The variable belongs to the whole process, so its value is kept here for TearDown to put
    // back; otherwise later tests would look for the installation in a folder of this test.
    precedente_ = qgetenv("QUARNELO4_PROGRAMMA");
    installazione = casa->percorso(u"installazione");
    QDir().mkpath(installazione);
    qputenv("QUARNELO4_PROGRAMMA", installazione.toUtf8());
    lavoro = casa->percorso(u"lavoro");
    // The table of backgrounds is shared state too: without the reset a test could see the rows
    // another one left there.
    resetSfondiPersonali();
  }
  void TearDown() override {
    qputenv("QUARNELO4_PROGRAMMA", precedente_);
    ConTempHome::TearDown();
  }
  // The tests work on three roots: the installation, the user's overlay and the open album.
  // Installata and Utente take the same relative path, so one path from CartellaCollezione can be
  // tried in both.
  QString Installata(const QString& rel) const { return installazione + u'/' + rel; }
  QString Utente(const QString& rel) const { return CartellaSovrapposta() + u'/' + rel; }
  QString Album(const QString& rel) const {
    return lavoro + QStringLiteral("/SfondiPersonali/") + rel;
  }

  // The three files of a background of the collection, in the installation or the overlay.
  void Collezione(bool utente, const QString& modello, const QString& nome) {
    // The indices 0 to 2 are the sizes that TagliaNav, TagliaPagina and TagliaStampa name, one
    // folder each.
    for (int t = 0; t < 3; ++t) {
      const QString rel = CartellaCollezione(modello, t) + u'/' + nome;
      Scrivi(utente ? Utente(rel) : Installata(rel));
    }
  }
  void CopiaAlbum(const QString& formato, const QString& nome) {
    for (const char* t : {"nav", "pagina", "stampa"})
      Scrivi(Album(formato + u'/' + QString::fromLatin1(t) + u'/' + nome));
  }
  // The records count from 1: index 0 is a placeholder, and the last argument is the highest index
  // in use, not the size. The default of one empty record therefore passes 0, an album with no
  // pages to look at.
  TabellaSfondiPersonali Tabella(const std::vector<DatiPagina>& pagine = {DatiPagina{}}) {
    return CostruisciTabellaSfondi(Album(u"orizzontali/nav"_qs), Album(u"orizzontali/pagina"_qs),
                                   Album(u"orizzontali/stampa"_qs), u"/Modello_O"_qs, pagine,
                                   static_cast<int>(pagine.size()) - 1);
  }

  QString installazione, lavoro;

 private:
  QByteArray precedente_;
};

// Rows count from 1 up to and including NumeroRigheSfondi, so the loops below start at 1.
QString Riga(const TabellaSfondiPersonali& t, int r, int c) {
  return t[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

TEST_F(Archivio, TabellaCopieDellAlbumPrimaPoiLaCollezioneUnaVoltaPerNome) {
  CopiaAlbum(u"orizzontali"_qs, u"600000000.jpg"_qs);
  Collezione(false, u"Modello_O"_qs, u"600000000.jpg"_qs);
  Collezione(false, u"Modello_O"_qs, u"600000001.jpg"_qs);
  Collezione(true, u"Modello_O"_qs, u"600000001.jpg"_qs);  // the user's copy wins
  Collezione(true, u"Modello_O"_qs, u"600000002.jpg"_qs);
  Collezione(false, u"Modello_V"_qs, u"600000009.jpg"_qs);  // another format: not listed

  const TabellaSfondiPersonali t = Tabella();
  // One row for the album's copy and three for the collection. 600000001 lies in both installation
  // and overlay but counts once, while 600000000 counts twice, because the album's copy and the
  // collection's are listed separately.
  ASSERT_EQ(NumeroRigheSfondi(t), 4);
  EXPECT_EQ(Riga(t, 1, ColOrigine), u"P");
  EXPECT_EQ(Riga(t, 1, ColCartellaNav), Album(u"orizzontali/nav/"_qs));
  EXPECT_EQ(Riga(t, 1, ColCartellaStampa), Album(u"orizzontali/stampa/"_qs));
  QStringList collezione;
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(Riga(t, r, ColOrigine), u"G");
    collezione << Riga(t, r, ColNomeFile);
    // Each folder column names the folder where that size of the file really lies.
    for (int c : {ColCartellaNav, ColCartellaPagina, ColCartellaStampa})
      EXPECT_TRUE(QFileInfo::exists(Riga(t, r, c) + Riga(t, r, ColNomeFile)));
  }
  // Sorted before comparing, because the order within the collection is not part of what this test
  // promises.
  collezione.sort();
  EXPECT_EQ(collezione,
            (QStringList{u"600000000.jpg"_qs, u"600000001.jpg"_qs, u"600000002.jpg"_qs}));
  for (int r = 2; r <= 4; ++r) {
    if (Riga(t, r, ColNomeFile) == u"600000001.jpg") {
      EXPECT_TRUE(Riga(t, r, ColCartellaPagina).startsWith(CartellaSovrapposta()));
    }
    if (Riga(t, r, ColNomeFile) == u"600000000.jpg") {
      EXPECT_TRUE(Riga(t, r, ColCartellaPagina).startsWith(installazione));
    }
  }
  // A lookup by name finds the album's own copy first.
  EXPECT_EQ(CercaRigaSfondo(u"600000000"_qs, t), 1);
}

TEST_F(Archivio, SegniInUsoSoloSulleCopieDellAlbumConNomeEsatto) {
  CopiaAlbum(u"orizzontali"_qs, u"600000000.jpg"_qs);
  CopiaAlbum(u"orizzontali"_qs, u"123.JPG"_qs);
  Collezione(false, u"Modello_O"_qs, u"600000005.jpg"_qs);
  // Only the first name earns the mark. The others each miss by one thing: the letter case of the
  // extension, a file that is still only in the collection, or a number under a folder that is not
  // the personal one.
  const std::vector<DatiPagina> pagine{
      DatiPagina{},
      PaginaCon(u"personalizzati\\"_qs, 600000000),
      PaginaCon(u"personalizzati\\"_qs, 600000000),  // two pages, one row
      PaginaCon(u"personalizzati\\"_qs, 123),        // "123.jpg" is not "123.JPG"
      PaginaCon(u"personalizzati\\"_qs, 600000005),  // the collection's: no copy yet
      PaginaCon(u"Pittorico\\"_qs, 600000000),
  };
  const TabellaSfondiPersonali t = Tabella(pagine);
  ASSERT_EQ(NumeroRigheSfondi(t), 3);
  for (int r = 1; r <= 3; ++r) {
    const QString nome = Riga(t, r, ColNomeFile);
    EXPECT_EQ(Riga(t, r, ColInUso), nome == u"600000000.jpg" ? u"U" : u"") << nome.toStdString();
  }
}

TEST_F(Archivio, LaTabellaTieneTuttaLaCollezioneOltreLeDuecentoRighe) {
  // Only the thumbnail is written for these files, and that is enough for a row: the table is
  // listed from the nav folders.
  for (int i = 0; i < 150; ++i)
    Scrivi(Album(QStringLiteral("orizzontali/nav/%1.jpg").arg(700000000 + i)));
  for (int i = 0; i < 100; ++i)
    Scrivi(Installata(CartellaCollezione(u"Modello_O"_qs, TagliaNav) +
                      QStringLiteral("/%1.jpg").arg(800000000 + i)));
  const TabellaSfondiPersonali t = Tabella();
  ASSERT_EQ(NumeroRigheSfondi(t), 250);
  int p = 0, g = 0;
  for (int r = 1; r <= 250; ++r) (Riga(t, r, ColOrigine) == u"P" ? p : g)++;
  EXPECT_EQ(p, 150);
  EXPECT_EQ(g, 100);
  // The album's copies first; the last of the collection is found by its number.
  EXPECT_EQ(Riga(t, 150, ColOrigine), u"P");
  // Row 250 is 150 album copies plus the hundredth of the collection, 800000099, so a table cut
  // short at any point would miss it.
  EXPECT_EQ(CercaRigaSfondo(u"800000099"_qs, t), 250);
}

TEST_F(Archivio, ControllaSfondoEsisteVedeSoloLaCollezioneNonCancellata) {
  CopiaAlbum(u"orizzontali"_qs, u"600000000.jpg"_qs);
  Collezione(false, u"Modello_O"_qs, u"600000001.jpg"_qs);
  Collezione(false, u"Modello_O"_qs, u"600000002.jpg"_qs);
  sfondiPersonali().SfondiPersonaliAlbum = Tabella();
  // Row 1 is the album's copy, so row 3 is one of the two of the collection, here marked as
  // deleted.
  sfondiPersonali().SfondiPersonaliAlbum[3][ColCancellato] = u"C"_qs;
  EXPECT_FALSE(ControllaSfondoExiste(u"600000000.jpg"_qs));  // a "P" row
  // Which name sits in row 3 is left open, so the two answers are added: exactly one of the
  // backgrounds must still be found.
  EXPECT_EQ(ControllaSfondoExiste(u"600000001.jpg"_qs) + ControllaSfondoExiste(u"600000002.jpg"_qs),
            1);
}

TEST(NomiSfondi, SecondiDal2008InOraLocale) {
  // 2008 to 2024 is 16 years with 4 leap days, 5844 days, and 5844 * 86400 = 504921600. The other
  // expected names of 1 January 2024 in these tests come from this number.
  EXPECT_EQ(SecondiDal2008(Locale(2024, 1, 1)), 504921600);
  EXPECT_EQ(SecondiDal2008(Locale(2008, 1, 1, 0, 16, 40)), 1000);
  EXPECT_EQ(SecondiDal2008(Locale(2007, 12, 31, 23, 59, 59)), -1);
  // The name is read as a number, so the leading zero is lost; a page that holds 7 can therefore
  // mean "07.jpg".
  EXPECT_EQ(ValoreNomeSfondo(u"07.jpg"_qs), 7);
  EXPECT_EQ(ValoreNomeSfondo(u"abc.jpg"_qs), 0);
  EXPECT_EQ(ValoreNomeSfondo(u"1500.jpg"_qs), 1500);
  // The name an older version gave a background dated before 2008.
  EXPECT_EQ(ValoreNomeSfondo(u"-89467200.jpg"_qs), -89467200);
  EXPECT_EQ(NumeroNomeSfondo(u"-89467200.jpg"_qs), -89467200);
  // ValoreNomeSfondo answers 0 for a name without a number, the same as for a real zero;
  // NumeroNomeSfondo gives no value, so the caller can tell them apart.
  EXPECT_FALSE(NumeroNomeSfondo(u"abc.jpg"_qs).has_value());
  EXPECT_FALSE(NumeroNomeSfondo(u"-.jpg"_qs).has_value());
}

TEST_F(Archivio, UnNomeNuovoContaFinoAEssereLiberoNelleTreCartelle) {
  const QString a = Album(u"a"_qs), b = Album(u"b"_qs), c = Album(u"c"_qs);
  QDir().mkpath(a);
  QDir().mkpath(b);
  Scrivi(c + u"/504921600.jpg"_qs);
  Scrivi(b + u"/504921601.JPG"_qs);  // letter case ignored
  // 504921600 is taken in c and 504921601 in b, so the count goes on to 504921602: a name must be
  // free in all the folders, since the three sizes of a background share it.
  EXPECT_EQ(NomeSfondoLibero(504921600, {a, b, c}), u"504921602.jpg");
  EXPECT_EQ(NomeSfondoLibero(504921700, {a, b, c}), u"504921700.jpg");
  // Before 2008 (and in its first 1000 seconds) the lowest free current name.
  Scrivi(a + u"/1000.jpg"_qs);
  // Numbers under 1000 are reserved for the old numbering, so a negative value or 999 starts from
  // 1000 instead. That is taken in folder a, which leaves 1001; without a in the list, 1000 itself
  // is free.
  EXPECT_EQ(NomeSfondoLibero(-89467200, {a, b, c}), u"1001.jpg");
  EXPECT_EQ(NomeSfondoLibero(999, {a, b, c}), u"1001.jpg");
  EXPECT_EQ(NomeSfondoLibero(-89467200, {b, c}), u"1000.jpg");
}

class Rinomina : public Archivio {
 protected:
  // The page folder stands first, and its file is the one whose date gives the new name.
  std::array<QString, 3> Cartelle() const {
    return {Album(u"orizzontali/pagina"_qs), Album(u"orizzontali/nav"_qs),
            Album(u"orizzontali/stampa"_qs)};
  }
  // Only the page file is dated; the other two keep the time of the test run. A rename that read
  // its date from either of them would give a different number and fail the checks.
  void Vecchio(const QString& nome, const QDateTime& quando) {
    CopiaAlbum(u"orizzontali"_qs, nome);
    Data(Album(u"orizzontali/pagina/"_qs + nome), quando);
  }
  // Lists files only, sorted by name, so a folder placed in the way of a move does not appear in
  // the result.
  QStringList In(const QString& cartella) const {
    return QDir(Album(cartella)).entryList(QDir::Files, QDir::Name);
  }
};

TEST_F(Rinomina, UnVecchioNumeroPrendeISecondiNelleTreCartelleEConLeSuePagine) {
  Vecchio(u"07.jpg"_qs, Locale(2024, 1, 1));
  Vecchio(u"1500.jpg"_qs, Locale(2024, 1, 2));
  Vecchio(u"abc.jpg"_qs, Locale(2024, 1, 3));
  std::vector<DatiPagina> pagine{DatiPagina{}, PaginaCon(u"personalizzati\\"_qs, 7),
                                 PaginaCon(u"Pittorico\\"_qs, 7),
                                 PaginaCon(u"personalizzati\\"_qs, 1500)};
  const EsitoRinomina e = SalvaNomePersonalizzate(Cartelle(), &pagine, 3);
  EXPECT_EQ(e.rinominati, 2);
  EXPECT_TRUE(e.falliti.isEmpty());
  // 07.jpg gets the seconds of 1 January. 1500.jpg stays, since from 1000 up a name counts as
  // current whatever its date. abc.jpg has no number and is renamed as well: 504921600 + 2 * 86400
  // = 505094400. Hence two renamed.
  const QStringList attesi{u"1500.jpg"_qs, u"504921600.jpg"_qs, u"505094400.jpg"_qs};
  for (const char* c : {"orizzontali/nav", "orizzontali/pagina", "orizzontali/stampa"})
    EXPECT_EQ(In(QString::fromLatin1(c)), attesi) << c;
  EXPECT_EQ(pagine[1].NumeroModello, 504921600);
  EXPECT_EQ(pagine[2].NumeroModello, 7);  // not a personal background
  EXPECT_EQ(pagine[3].NumeroModello, 1500);
}

TEST_F(Rinomina, UnoSfondoDatatoPrimaDel2008PrendeIlPrimoNomeLiberoEUnoSoloEMaiPiu) {
  struct Caso {
    const char* descrizione;
    QString vecchio;
    double numero;  // what the pages named it by
    QDateTime quando;
  };
  // In each case the date gives less than 1000, so the seconds cannot serve as a name: 30 seconds
  // into 2008 would give "30.jpg", which the next opening would take for an old number and rename
  // again. The page's number follows the file each time, also from a negative one: -89467200 is
  // noon of 1 March 2005.
  const Caso casi[] = {
      {"2005", u"5.jpg"_qs, 5, Locale(2005, 3, 1, 12, 0, 0)},
      {"1980, the lowest date an archive holds", u"06.jpg"_qs, 6, Locale(1980, 1, 1)},
      {"named by an older version with the minus sign", u"-89467200.jpg"_qs, -89467200,
       Locale(2005, 3, 1, 12, 0, 0)},
      {"in the first seconds of 2008", u"08.jpg"_qs, 8, Locale(2008, 1, 1, 0, 0, 30)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.descrizione);
    // The cases share one album folder; without emptying it the 1000.jpg of the case before would
    // push the next one to 1001.
    QDir(Album(QString())).removeRecursively();
    Vecchio(c.vecchio, c.quando);
    std::vector<DatiPagina> pagine{DatiPagina{}, PaginaCon(u"personalizzati\\"_qs, c.numero)};
    const EsitoRinomina e = SalvaNomePersonalizzate(Cartelle(), &pagine, 1);
    EXPECT_EQ(e.rinominati, 1);
    for (const char* t : {"orizzontali/nav", "orizzontali/pagina", "orizzontali/stampa"})
      EXPECT_EQ(In(QString::fromLatin1(t)), QStringList{u"1000.jpg"_qs}) << t;
    EXPECT_EQ(pagine[1].NumeroModello, 1000);
    // The next open finds a current name: nothing moves again.
    EXPECT_EQ(SalvaNomePersonalizzate(Cartelle(), &pagine, 1).rinominati, 0);
    EXPECT_EQ(In(u"orizzontali/pagina"_qs), QStringList{u"1000.jpg"_qs});
    EXPECT_EQ(pagine[1].NumeroModello, 1000);
  }
}

TEST_F(Archivio, AllAvvioLaCollezioneSegueLaStessaRegola) {
  // The collection of the overlay holds an old background dated 2005 and one dated 1980.
  for (const QString& nome : {u"5.jpg"_qs, u"6.jpg"_qs}) {
    Collezione(true, u"Modello_V"_qs, nome);
    // In the collection it is the thumbnail that carries the date, where the album's rename reads
    // the page file.
    Data(Utente(CartellaCollezione(u"Modello_V"_qs, TagliaNav) + u'/' + nome),
         nome == u"5.jpg" ? Locale(2005, 3, 1) : Locale(1980, 1, 1));
  }
  ControllaSfondiPersonalizzati();
  // Both files predate 2008 and so compete for 1000; the second takes 1001. All three folders must
  // show the same pair, or the sizes of a background would no longer belong together.
  for (int t = 0; t < 3; ++t)
    EXPECT_EQ(
        QDir(Utente(CartellaCollezione(u"Modello_V"_qs, t))).entryList(QDir::Files, QDir::Name),
        (QStringList{u"1000.jpg"_qs, u"1001.jpg"_qs}))
        << t;
}

TEST_F(Rinomina, DueVecchiDelloStessoSecondoRestanoDueSfondi) {
  Vecchio(u"07.jpg"_qs, Locale(2024, 1, 1));
  Vecchio(u"08.jpg"_qs, Locale(2024, 1, 1));
  QFile::remove(Album(u"orizzontali/nav/08.jpg"_qs));  // a size it lacks does not stop it
  std::vector<DatiPagina> pagine{DatiPagina{}, PaginaCon(u"personalizzati\\"_qs, 7),
                                 PaginaCon(u"personalizzati\\"_qs, 8)};
  SalvaNomePersonalizzate(Cartelle(), &pagine, 2);
  // Both dates give 504921600, so one of the two has to move on to another number. Which one is
  // left open; what counts is that each page still leads to a file of its own.
  EXPECT_NE(pagine[1].NumeroModello, pagine[2].NumeroModello);
  // NumeroModello is a double, and QString::number would write a large one with an exponent, such
  // as 5.04922e+08; the cast to qint64 gives the plain digits of the file name.
  for (const DatiPagina& p : {pagine[1], pagine[2]})
    EXPECT_TRUE(QFileInfo::exists(Album(u"orizzontali/pagina/"_qs) +
                                  QString::number(qint64(p.NumeroModello)) + u".jpg"_qs));
  // Two print files remain, so neither background was moved over the other.
  EXPECT_EQ(In(u"orizzontali/stampa"_qs).size(), 2);
}

TEST_F(Rinomina, UnoSpostamentoFallitoLasciaFileERecordComErano) {
  Vecchio(u"07.jpg"_qs, Locale(2024, 1, 1));
  // Something that is not a file stands where the print size would go.
  QDir().mkpath(Album(u"orizzontali/stampa/504921600.jpg"_qs));
  std::vector<DatiPagina> pagine{DatiPagina{}, PaginaCon(u"personalizzati\\"_qs, 7)};
  const EsitoRinomina e = SalvaNomePersonalizzate(Cartelle(), &pagine, 1);
  EXPECT_EQ(e.falliti, QStringList{u"07.jpg"_qs});
  for (const char* c : {"orizzontali/nav", "orizzontali/pagina", "orizzontali/stampa"})
    EXPECT_EQ(In(QString::fromLatin1(c)), QStringList{u"07.jpg"_qs}) << c;
  // The page keeps its old number because its files kept their old name; changing one without the
  // other would leave the page without a background.
  EXPECT_EQ(pagine[1].NumeroModello, 7);
}

TEST(InUso, SiProvaSulleRecordCoperteComprese) {
  const std::vector<DatiPagina> pagine{DatiPagina{}, PaginaCon(u"personalizzati\\"_qs, 7),
                                       PaginaCon(u"Pittorico\\"_qs, 9)};
  // The comparison here is by value, so "07.jpg" matches the record's 7. The marks of the table
  // are stricter and want the exact file name.
  EXPECT_TRUE(SfondoUsatoNelleRecord(u"07.jpg"_qs, pagine, 2));  // the cover, by number
  EXPECT_FALSE(SfondoUsatoNelleRecord(u"09.jpg"_qs, pagine, 2));
  // The last argument bounds the search: with 0 no record is looked at, although record 1 does use
  // the background.
  EXPECT_FALSE(SfondoUsatoNelleRecord(u"07.jpg"_qs, pagine, 0));
}

TEST_F(Archivio, CancellaSoloDallUtenteENonDallInstallazione) {
  Collezione(false, u"Modello_O"_qs, u"600000001.jpg"_qs);
  Collezione(true, u"Modello_O"_qs, u"600000002.jpg"_qs);
  // A background that exists only in the installation has its own outcome, distinct from a
  // failure, and its files stay where they are.
  EXPECT_EQ(CancellaSfondoCollezione(u"Modello_O"_qs, u"600000001.jpg"_qs).esito,
            EsitoCancellazione::SoloInstallazione);
  EXPECT_TRUE(QFileInfo::exists(
      Installata(CartellaCollezione(u"Modello_O"_qs, TagliaStampa) + u"/600000001.jpg"_qs)));
  EXPECT_EQ(CancellaSfondoCollezione(u"Modello_O"_qs, u"600000002.jpg"_qs).esito,
            EsitoCancellazione::Cancellato);
  for (int t = 0; t < 3; ++t)
    EXPECT_FALSE(
        QFileInfo::exists(Utente(CartellaCollezione(u"Modello_O"_qs, t) + u"/600000002.jpg"_qs)));
  // The name must be a plain file name: one that leads out of the folder is refused before it can
  // reach another file.
  EXPECT_EQ(CancellaSfondoCollezione(u"Modello_O"_qs, u"../x.jpg"_qs).esito,
            EsitoCancellazione::Fallito);
}

TEST_F(Archivio, UnNuovoSfondoHaLeTreMisureEUnNomeLibero) {
  QImage foto(700, 500, QImage::Format_RGB32);
  foto.fill(QColor(200, 40, 40));
  // The name is taken in the installation, not in the overlay where the new file goes; it still
  // counts, since both are listed as one collection.
  Collezione(false, u"Modello_O"_qs, u"504921600.jpg"_qs);  // the second is taken
  const EsitoNuovoSfondo e =
      ScriviNuovoSfondo(foto, u"Modello_O"_qs, MisuraStampa(u"orizz"_qs), 692, 490, 504921600, 0);
  ASSERT_TRUE(e.riuscito) << e.errore.toStdString();
  EXPECT_EQ(e.nome, u"504921601.jpg");
  EXPECT_TRUE(e.file.stampa.startsWith(CartellaSovrapposta()));
  // The cut is enlarged until both sides reach the print size. Here the width decides: 3602 * 500
  // / 700 = 2573, while fitting the height of 2480 would give a width of only 3472.
  EXPECT_EQ(QImage(e.file.stampa).size(), QSize(3602, 2573));
  EXPECT_EQ(QImage(e.file.pagina).size(), QSize(692, 490));
  // The thumbnail has the proportions of the 692 x 490 page, not of the photo: 136 * 490 / 692 is
  // 96, where 700 x 500 would give 97.
  EXPECT_EQ(QImage(e.file.nav).width(), 136);
  EXPECT_EQ(QImage(e.file.nav).height(), 96);
  const QColor probe = QImage(e.file.pagina).pixelColor(300, 200);
  EXPECT_NEAR(probe.red(), 200, 8);
  EXPECT_NEAR(probe.green(), 40, 8);
}

// The print-size file keeps the cut's proportions: the smallest size at least the format's
// print size both ways, whatever the cut's shape (the renderer brings it to the page).
TEST_F(Archivio, LaMisuraDiStampaTieneLeProporzioniDelTaglio) {
  struct Caso {
    const char* formato;
    const char* modello;
    QSize taglio, stampa;
  };
  // The larger of the two scale factors wins. For 800 x 500 the height needs 2480 / 500 = 4.96,
  // and 800 * 4.96 = 3968 is above the 3602 asked for. For 350 x 600 the width needs 2480 / 350,
  // which makes the height 4251. The side that decides lands exactly on the format's size, the
  // other one at or above it.
  const Caso casi[] = {
      {"orizz", "Modello_O", {800, 500}, {3968, 2480}},  // wider than the page: the height fits
      {"vert", "Modello_V", {357, 500}, {2572, 3602}},
      {"vert", "Modello_V", {350, 600}, {2480, 4251}},  // taller than the page: the width fits
      {"quad", "Modello_Q", {500, 500}, {3508, 3508}},
      {"quad", "Modello_Q", {510, 500}, {3578, 3508}},
  };
  // Raised before each use, so every case asks for a second of its own.
  qint64 secondi = 504921600;
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string(k.formato) + " " + std::to_string(k.taglio.width()));
    QImage taglio(k.taglio, QImage::Format_RGB32);
    taglio.fill(QColor(40, 120, 200));
    const EsitoNuovoSfondo e =
        ScriviNuovoSfondo(taglio, QString::fromLatin1(k.modello),
                          MisuraStampa(QString::fromLatin1(k.formato)), 692, 490, ++secondi, 0);
    ASSERT_TRUE(e.riuscito) << e.errore.toStdString();
    EXPECT_EQ(QImage(e.file.stampa).size(), k.stampa);
    EXPECT_EQ(QImage(e.file.pagina).size(), QSize(692, 490)) << "the page size exactly";
  }
}

TEST(MisureSfondi, StampaEBoxPerFormato) {
  // These are the bounds that the expected print sizes of the test above are worked out from, so a
  // change here moves those numbers too.
  EXPECT_EQ(MisuraStampa(u"vert"_qs).larghezza, 2480);
  EXPECT_EQ(MisuraStampa(u"vert"_qs).altezza, 3602);
  EXPECT_EQ(MisuraStampa(u"quad"_qs).altezza, 3508);
  EXPECT_EQ(BoxPaginaFormato(u"vert"_qs).larghezza, 357);
  EXPECT_EQ(BoxPaginaFormato(u"quad"_qs).sinistra, 376);
}

// ---- backup and restore ----------------------------------------------------------------------

TEST_F(Archivio, BackupDellaCollezioneIntera) {
  Collezione(false, u"Modello_O"_qs, u"600000001.jpg"_qs);
  // The extension is accepted in capitals and the copy keeps it as it is, which the check on
  // "verticali/stampa" relies on.
  Collezione(true, u"Modello_V"_qs, u"600000002.JPG"_qs);
  const QString nav = CartellaCollezione(u"Modello_O"_qs, TagliaNav);
  // This file, the hidden one and the folder with a picture's name must be passed over without a
  // word: they count neither as copied nor as failed.
  Scrivi(Installata(nav + u"/x.jpeg"_qs));
  Scrivi(Installata(nav + u"/.nascosto.jpg"_qs));
  QDir().mkpath(Installata(nav + u"/sotto.jpg"_qs));
  const QString verso = casa->percorso(u"backup");
  QDir().mkpath(verso);
  // A file already in the destination and unknown to the collection; the backup adds to the folder
  // and does not clear it.
  Scrivi(verso + u"/orizzontali/nav/vecchio.jpg"_qs);

  int chiamate = 0;
  const EsitoCopiaSfondi e =
      BackupSfondi(verso, [&](const FormatoSfondi&, int, int) { ++chiamate; });
  EXPECT_EQ(e.falliti, 0);
  // Two backgrounds of three files each, one from the installation and one from the overlay: the
  // backup takes both parts of the collection.
  EXPECT_EQ(e.copiati, 6);
  // "quadrati" has no backgrounds here and still gets its three folders, so a backup has the same
  // layout whatever it holds.
  for (const char* f : {"orizzontali", "verticali", "quadrati"})
    for (const char* t : {"nav", "pagina", "stampa"})
      EXPECT_TRUE(
          QFileInfo(verso + QStringLiteral("/%1/%2").arg(QLatin1String(f), QLatin1String(t)))
              .isDir());
  EXPECT_EQ(QDir(verso + u"/orizzontali/nav"_qs).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{u"600000001.jpg"_qs, u"vecchio.jpg"_qs}));
  EXPECT_TRUE(QFileInfo::exists(verso + u"/verticali/stampa/600000002.JPG"_qs));
  EXPECT_GT(chiamate, 0);
  EXPECT_TRUE(ContieneBackupSfondi(verso));
  // One format's folder is not a backup: the test looks for the format folders directly below the
  // path given.
  EXPECT_FALSE(ContieneBackupSfondi(verso + u"/orizzontali"_qs));

  // Twice into one folder: replaced, nothing lost.
  EXPECT_EQ(BackupSfondi(verso, {}).falliti, 0);
}

TEST_F(Archivio, BackupContaIFileNonCopiati) {
  Collezione(false, u"Modello_O"_qs, u"600000001.jpg"_qs);
  Collezione(false, u"Modello_O"_qs, u"600000002.jpg"_qs);
  const QString verso = casa->percorso(u"backup");
  // A folder where a file should go cannot be replaced.
  QDir().mkpath(verso + u"/orizzontali/stampa/600000001.jpg"_qs);
  const EsitoCopiaSfondi e = BackupSfondi(verso, {});
  // Of the six files one is blocked and the other five still arrive. A backup goes file by file,
  // unlike a restore, which treats the three files of a background as one.
  EXPECT_EQ(e.falliti, 1);
  EXPECT_EQ(e.copiati, 5);
  EXPECT_TRUE(e.primoErrore.contains(u"600000001.jpg"_qs));
}

TEST_F(Archivio, RipristinoNellaCollezioneDellUtente) {
  const QString da = casa->percorso(u"backup");
  // Real pictures are needed here, because a restore refuses the placeholder bytes that Scrivi
  // writes by default.
  for (const char* t : {"nav", "pagina", "stampa"})
    Scrivi(da + QStringLiteral("/orizzontali/%1/600000001.jpg").arg(QLatin1String(t)),
           Jpeg(QColor(200, 20, 20)));
  // This background has its thumbnail alone. It is accepted because the collection has nothing
  // under that name, so no older sizes could get mixed with the new one.
  Scrivi(da + u"/verticali/nav/600000002.jpg"_qs, Jpeg(QColor(20, 200, 20)));
  QDir().mkpath(da + u"/quadrati/nav"_qs);
  // The first of these holds the placeholder bytes and has to be replaced; the second is missing
  // from the backup and has to survive it.
  Collezione(true, u"Modello_O"_qs, u"600000001.jpg"_qs);
  Collezione(true, u"Modello_O"_qs, u"600000009.jpg"_qs);
  ASSERT_TRUE(ContieneBackupSfondi(da));
  const EsitoCopiaSfondi e = RipristinaSfondi(da, {});
  EXPECT_EQ(e.falliti, 0);
  EXPECT_EQ(e.scartati, 0) << e.nomiScartati.join(u" / "_qs).toStdString();
  // Three files of the horizontal background and the single vertical thumbnail.
  EXPECT_EQ(e.copiati, 4);
  for (int t = 0; t < 3; ++t)
    EXPECT_EQ(Leggi(Utente(CartellaCollezione(u"Modello_O"_qs, t) + u"/600000001.jpg"_qs)),
              Jpeg(QColor(200, 20, 20)))
        << t;
  EXPECT_TRUE(QFileInfo::exists(
      Utente(CartellaCollezione(u"Modello_O"_qs, TagliaNav) + u"/600000009.jpg"_qs)));
  EXPECT_TRUE(QFileInfo::exists(
      Utente(CartellaCollezione(u"Modello_V"_qs, TagliaNav) + u"/600000002.jpg"_qs)));
  // Nothing of ours is left beside the pictures.
  for (int t = 0; t < 3; ++t)
    EXPECT_TRUE(QDir(Utente(CartellaCollezione(u"Modello_O"_qs, t)))
                    .entryList(QDir::Hidden | QDir::Files)
                    .filter(QRegularExpression(u"^\\."_qs))
                    .isEmpty());
}

// A backup from outside: whatever is no background picture stays out, counted and named, and
// the collection gets nothing but pictures in its own folders.
TEST_F(Archivio, IlRipristinoPrendeSoloImmagini) {
  const QString da = casa->percorso(u"backup");
  for (const char* f : {"orizzontali/nav", "verticali/nav", "quadrati/nav"})
    QDir().mkpath(da + u'/' + QLatin1String(f));
  const QString nav = da + u"/orizzontali/nav/"_qs;
  // A good picture outside the backup, the target of the symbolic link below: the link must be
  // refused for what it is, as its content would pass.
  const QString fuori = casa->percorso(u"fuori.jpg");
  Scrivi(fuori, Jpeg(Qt::red));
  struct Caso {
    const char* nome;
    std::function<void(const QString&)> fai;
    const char* motivo;
  };
  const QByteArray buona = Jpeg(QColor(10, 90, 160));
  // The cut takes off the second half and leaves the header at the front, so the file still looks
  // like a JPEG of 400 x 300 and only decoding it shows the damage.
  QByteArray tronca = Jpeg(QColor(10, 90, 160), QSize(400, 300));
  tronca.chop(tronca.size() / 2);
  // Each entry builds one unfit file and names the reason expected for it. The pipe shows why the
  // kind of file must be looked at first: opening one that nobody writes to would block the
  // restore. The last three hold a good picture, so their name is the only thing wrong.
  const std::vector<Caso> casi = {
      {"600000010.jpg",
       [](const QString& p) {
         Scrivi(p, "");
         QFile f(p);
         // The LL keeps the product out of int, which 3 * 1024 * 1024 * 1024 = 3221225472 would
         // overflow.
         ASSERT_TRUE(f.resize(3LL * 1024 * 1024 * 1024));  // sparse: no disk is filled
       },
       "è troppo grande"},
      {"600000011.jpg", [](const QString& p) { Scrivi(p, ""); }, "è vuoto"},
      {"600000012.jpg", [](const QString& p) { Scrivi(p, "solo testo"); },
       "non è un'immagine JPEG"},
      {"600000013.jpg", [&](const QString& p) { ASSERT_TRUE(QFile::link(fuori, p)); },
       "non è un file"},
      {"600000014.jpg",
       [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
       "non è un file"},
      {"600000015.jpg", [](const QString& p) { QDir().mkpath(p); }, "non è un file"},
      {"600000016.jpg",
       [](const QString& p) {
         // A valid picture in the wrong format: the content decides, not the extension.
         QByteArray png;
         QBuffer b(&png);
         b.open(QIODevice::WriteOnly);
         QImage(20, 20, QImage::Format_RGB32).save(&b, "PNG");
         Scrivi(p, png);
       },
       "non è un'immagine JPEG"},
      {"600000017.jpg", [](const QString& p) { Scrivi(p, JpegConDimensioni(9000, 9000)); },
       "ha misure che nessuno sfondo ha"},
      {"600000018.jpg", [&](const QString& p) { Scrivi(p, tronca); }, "non si legge"},
      {"a\\b.jpg", [&](const QString& p) { Scrivi(p, buona); }, "non ha il nome di uno sfondo"},
      {"..jpg", [&](const QString& p) { Scrivi(p, buona); }, "non ha il nome di uno sfondo"},
      {"sfondo.jpg", [&](const QString& p) { Scrivi(p, buona); }, "non ha il nome di uno sfondo"},
  };
  // An ASSERT inside a lambda leaves only the lambda, so the failure has to be caught here to stop
  // the test before it runs on a half-built backup.
  for (const Caso& c : casi) ASSERT_NO_FATAL_FAILURE(c.fai(nav + QString::fromUtf8(c.nome)));
  Scrivi(nav + u"600000020.jpg"_qs, buona);

  const EsitoCopiaSfondi e = RipristinaSfondi(da, {});
  EXPECT_EQ(e.copiati, 1);
  // Refused files are counted in scartati alone; falliti is for files that were accepted and could
  // not be put in place.
  EXPECT_EQ(e.falliti, 0);
  EXPECT_EQ(e.scartati, static_cast<int>(casi.size()));
  for (const Caso& c : casi)
    EXPECT_TRUE(e.nomiScartati.contains(QStringLiteral("orizzontali/nav/") +
                                        QString::fromUtf8(c.nome) + QStringLiteral(": ") +
                                        QString::fromUtf8(c.motivo)))
        << c.nome << " | " << e.nomiScartati.join(u" / "_qs).toStdString();
  const QString collezione = Utente(CartellaCollezione(u"Modello_O"_qs, TagliaNav));
  // Hidden and System are included so that a leftover temporary file, a pipe or a broken link
  // would show up too.
  EXPECT_EQ(QDir(collezione)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{u"600000020.jpg"_qs});
  EXPECT_EQ(Leggi(collezione + u"/600000020.jpg"_qs), buona);
}

// The three files of a background go in together or not at all: a damaged one keeps the other
// two out, a size the backup lacks keeps the collection's whole background, and a file that
// cannot take its place puts back the ones already in.
TEST_F(Archivio, UnoSfondoSiRipristinaConITreFileOppureNo) {
  const QString da = casa->percorso(u"backup");
  for (const char* f : {"orizzontali/nav", "verticali/nav", "quadrati/nav"})
    QDir().mkpath(da + u'/' + QLatin1String(f));
  const auto inBackup = [&](const QString& nome, int t, const QByteArray& dati) {
    // The order must match the Taglia constants, since t picks the folder name here and the
    // collection's folder in inCollezione.
    static const char* taglie[] = {"nav", "pagina", "stampa"};
    Scrivi(da + QStringLiteral("/orizzontali/%1/").arg(QLatin1String(taglie[t])) + nome, dati);
  };
  const auto inCollezione = [&](const QString& nome, int t) {
    return Utente(CartellaCollezione(u"Modello_O"_qs, t) + u'/' + nome);
  };
  const QByteArray nuova = Jpeg(QColor(0, 160, 0));
  for (const char* n : {"600000031.jpg", "600000032.jpg", "600000033.jpg"})
    Collezione(true, u"Modello_O"_qs, QString::fromLatin1(n));  // "jpg" bytes: the old ones
  // 31: its print file is no picture.
  inBackup(u"600000031.jpg"_qs, TagliaNav, nuova);
  inBackup(u"600000031.jpg"_qs, TagliaPagina, nuova);
  inBackup(u"600000031.jpg"_qs, TagliaStampa, "rovinato");
  // 32: the backup holds its thumbnail alone.
  inBackup(u"600000032.jpg"_qs, TagliaNav, nuova);
  // 33: whole, but a folder stands where its print file goes.
  for (int t = 0; t < 3; ++t) inBackup(u"600000033.jpg"_qs, t, nuova);
  // The old file has to go first: mkpath cannot make a folder where a file stands.
  QFile::remove(inCollezione(u"600000033.jpg"_qs, TagliaStampa));
  QDir().mkpath(inCollezione(u"600000033.jpg"_qs, TagliaStampa));

  const EsitoCopiaSfondi e = RipristinaSfondi(da, {});
  EXPECT_EQ(e.copiati, 0);
  // All three files of 600000033 count as failed, although only the print file was blocked,
  // because the other two were taken back.
  EXPECT_EQ(e.falliti, 3);
  EXPECT_TRUE(e.primoErrore.contains(u"600000033.jpg"_qs)) << e.primoErrore.toStdString();
  // Three for 600000031, the damaged file and the two good ones refused with it, and one for the
  // lone thumbnail of 600000032.
  EXPECT_EQ(e.scartati, 4) << e.nomiScartati.join(u" / "_qs).toStdString();
  EXPECT_TRUE(
      e.nomiScartati.contains(u"orizzontali/stampa/600000031.jpg: non è un'immagine JPEG"_qs));
  EXPECT_TRUE(e.nomiScartati.contains(
      u"orizzontali/nav/600000031.jpg: un altro file dello stesso sfondo non è valido"_qs));
  EXPECT_TRUE(e.nomiScartati.contains(
      u"orizzontali/nav/600000032.jpg: mancano altri file dello stesso sfondo"_qs));
  // The old bytes must be there in all three sizes; a new thumbnail beside an old print file would
  // show the user one background and print another.
  for (const char* n : {"600000031.jpg", "600000032.jpg"})
    for (int t = 0; t < 3; ++t)
      EXPECT_EQ(Leggi(inCollezione(QString::fromLatin1(n), t)), QByteArray("jpg")) << n << t;
  // These two could have been replaced, so finding the old bytes shows that they were put back.
  // The print file is not checked, since this test itself put a folder in its place.
  EXPECT_EQ(Leggi(inCollezione(u"600000033.jpg"_qs, TagliaNav)), QByteArray("jpg"));
  EXPECT_EQ(Leggi(inCollezione(u"600000033.jpg"_qs, TagliaPagina)), QByteArray("jpg"));
  for (int t = 0; t < 3; ++t)
    EXPECT_TRUE(QDir(Utente(CartellaCollezione(u"Modello_O"_qs, t)))
                    .entryList(QDir::Hidden | QDir::Files)
                    .filter(QRegularExpression(u"^\\."_qs))
                    .isEmpty())
        << t;
}

TEST(NomeCartella, ControllatoIntero) {
  // The function returns a reason when the name is bad and nothing when it is good, hence the
  // false for the good ones. Spaces and "=" are allowed.
  for (const char* buono : {"backup sfondi personali fotolibro", "a=b", "  spazi  ", ""})
    EXPECT_FALSE(MotivoNomeCartellaNonValido(QString::fromUtf8(buono))) << buono;
  // The name is judged as a whole and not trimmed to something usable: a separator of either kind,
  // a colon, a question mark or a name made of dots alone is enough to refuse it.
  for (const char* cattivo : {"..", ".", "a/b", "a\\b", "x:y", "../../etc", "a?"})
    EXPECT_TRUE(MotivoNomeCartellaNonValido(QString::fromUtf8(cattivo))) << cattivo;
}

}  // namespace
