// Photo file names made safe and unique in the source-photo folder, the characters refused in
// album and folder names, and the doubling of quotes in user texts.
#include <gtest/gtest.h>
#include <QDir>
#include <QStringList>
#include <set>

#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "tests/foundation/FixtureRoutine.h"

namespace q4 {
namespace {

class NomiFile : public prova::ConCartelleRoutine {
 protected:
  // Makes the source-photo folder hold exactly these entries (a name ending in "/" is a folder).
  void Contenuto(const QStringList& voci) {
    QDir(fotoOrigine()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(fotoOrigine()));
    for (const QString& v : voci) {
      if (v.endsWith(u'/'))
        ASSERT_TRUE(QDir().mkpath(fotoOrigine() + u'/' + v));
      else
        ASSERT_TRUE(prova::ScriviFile(fotoOrigine() + u'/' + v, "x"));
    }
  }
  static QStringList Copie(const QString& base, int da, int a, const QString& estensione) {
    QStringList l;
    for (int i = da; i <= a; ++i)
      l << base + QStringLiteral("__copia_") + QString::number(i) + estensione;
    return l;
  }
};

struct CasoUnico {
  const char* descrizione;
  QStringList contenuto;
  QString nome;
  QString atteso;
};

TEST_F(NomiFile, NomeFileUnicoSuUnaTabellaDiCartelle) {
  const QStringList fino99 =
      QStringList{QStringLiteral("a.jpg")} + Copie(u"a"_qs, 1, 99, u".jpg"_qs);
  const CasoUnico casi[] = {
      {"free name", {u"IMG_0001.jpg"_qs}, u"IMG_0002.jpg"_qs, u"IMG_0002.jpg"_qs},
      {"taken name", {u"IMG_0001.jpg"_qs}, u"IMG_0001.jpg"_qs, u"IMG_0001__copia_1.jpg"_qs},
      {"taken in another letter case",
       {u"IMG_0001.jpg"_qs},
       u"img_0001.JPG"_qs,
       u"img_0001__copia_1.JPG"_qs},
      {"copies 1 to 3 exist",
       QStringList{u"IMG_0001.jpg"_qs} + Copie(u"IMG_0001"_qs, 1, 3, u".jpg"_qs),
       u"IMG_0001.jpg"_qs, u"IMG_0001__copia_4.jpg"_qs},
      {"gaps are not filled",
       {u"a.jpg"_qs, u"a__copia_2.jpg"_qs, u"a__copia_7.jpg"_qs},
       u"a.jpg"_qs,
       u"a__copia_8.jpg"_qs},
      {"copy 99 exists", fino99, u"a.jpg"_qs, u"a__copia_100.jpg"_qs},
      // Read from two digits, copy 100 would give 10 and the next name 100, which exists.
      {"copy 100 exists", fino99 + QStringList{u"a__copia_100.jpg"_qs}, u"a.jpg"_qs,
       u"a__copia_101.jpg"_qs},
      {"copies far past 99", QStringList{u"a.jpg"_qs} + Copie(u"a"_qs, 1, 130, u".jpg"_qs),
       u"a.jpg"_qs, u"a__copia_131.jpg"_qs},
      // The highest number seen is 1, but copy 2 exists in other letters: the next free one.
      {"next number taken in another case",
       {u"a.jpg"_qs, u"a__copia_1.jpg"_qs, u"A__COPIA_2.jpg"_qs},
       u"a.jpg"_qs,
       u"a__copia_3.jpg"_qs},
      {"copy number taken by a folder",
       {u"a.jpg"_qs, u"a__copia_1.jpg"_qs, u"a__copia_2.jpg/"_qs},
       u"a.jpg"_qs,
       u"a__copia_3.jpg"_qs},
      {"a folder of that name", {u"b.jpg/"_qs}, u"b.jpg"_qs, u"b__copia_1.jpg"_qs},
      {"a hidden file of that name", {u".x.jpg"_qs}, u".x.jpg"_qs, u".x__copia_1.jpg"_qs},
  };
  for (const CasoUnico& c : casi) {
    SCOPED_TRACE(c.descrizione);
    Contenuto(c.contenuto);
    const QString r = NomeFileUnico(c.nome);
    EXPECT_EQ(r, c.atteso);
    // Whatever the case, the answer is free in the folder, letter case aside.
    if (c.nome.compare(c.atteso, Qt::CaseInsensitive) == 0) continue;
    for (const QString& v :
         QDir(fotoOrigine()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      EXPECT_NE(v.compare(r, Qt::CaseInsensitive), 0) << v.toStdString();
    }
  }
}

TEST_F(NomiFile, NomeFileUnicoELiberoAncheNellAlbumSalvato) {
  // "a.jpg" was deleted from the working folder; the saved album still holds it and two copies.
  Contenuto({u"b.jpg"_qs});
  const QString salvate = casa->percorso(u"progetti/Nozze/FotoOrigine");
  ASSERT_TRUE(QDir().mkpath(salvate));
  for (const char* n : {"a.jpg", "a__copia_1.jpg", "a__copia_3.jpg"})
    ASSERT_TRUE(prova::ScriviFile(salvate + u'/' + QString::fromLatin1(n), "salvata"));
  EXPECT_EQ(NomeFileUnico(u"a.jpg"_qs, {}, salvate), u"a__copia_4.jpg"_qs);
  EXPECT_EQ(NomeFileUnico(u"b.jpg"_qs, {}, salvate), u"b__copia_1.jpg"_qs);
  EXPECT_EQ(NomeFileUnico(u"c.jpg"_qs, {}, salvate), u"c.jpg"_qs);
  // An album never saved has no such folder.
  EXPECT_EQ(NomeFileUnico(u"a.jpg"_qs, {}, casa->percorso(u"nessuno")), u"a.jpg"_qs);
}

TEST_F(NomiFile, NomeFileUnicoSenzaCartellaRestituisceIlNome) {
  ASSERT_FALSE(QDir(fotoOrigine()).exists());
  EXPECT_EQ(NomeFileUnico(u"IMG_0001.jpg"_qs), u"IMG_0001.jpg"_qs);
  fondazione().PercorsoDati.clear();
  EXPECT_EQ(NomeFileUnico(u"IMG_0001.jpg"_qs), u"IMG_0001.jpg"_qs);
}

TEST_F(NomiFile, PulisceNomeFileSostituisceNellaBaseSoltanto) {
  Contenuto({});
  const std::pair<QString, QString> casi[] = {
      {u"Città è.jpg"_qs, u"Cittx x.jpg"_qs},
      {u"£éèòçà°§ì.png"_qs, u"xxxxxxxxx.png"_qs},
      {u"perché.jpg"_qs, u"perchx.jpg"_qs},
      // Letters that are not in the list stay, and the match is exact (capital È stays).
      {u"più ÈÀ.jpg"_qs, u"più ÈÀ.jpg"_qs},
      // The last four characters are the extension and stay as they are.
      {u"caffè.jpè"_qs, u"caffx.jpè"_qs},
      {u"plain.jpg"_qs, u"plain.jpg"_qs},
  };
  for (const auto& [nome, atteso] : casi)
    EXPECT_EQ(PulisceNomeFile(nome), atteso) << nome.toStdString();
}

TEST_F(NomiFile, PulisceNomeFileRendeUnicoIlNomePulito) {
  Contenuto({u"Cittx.jpg"_qs});
  EXPECT_EQ(PulisceNomeFile(u"Città.jpg"_qs), u"Cittx__copia_1.jpg"_qs);
}

TEST(CarattereVietato, I17CaratteriEBastaSuTuttiICodici) {
  const std::set<int> vietati = {33, 34, 37, 39, 42, 44, 46, 47, 58,
                                 59, 60, 62, 63, 91, 92, 93, 124};
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(CarattereVietato(std::uint8_t(c)), vietati.count(c) == 1) << "code " << c;
  // The characters the name boxes must keep.
  for (const char16_t c : std::u16string_view(u"-_()=@&#aZ09 "))
    EXPECT_FALSE(CarattereVietato(std::uint8_t(c)));
  for (const char16_t c : std::u16string_view(u"àèéìòù"))
    EXPECT_FALSE(CarattereVietato(std::uint8_t(c)));
}

TEST(CarattereVietato, UnTastoOltre255ERifiutatoSenzaTroncarlo) {
  EXPECT_TRUE(TastoVietato('!'));
  EXPECT_TRUE(TastoVietato('|'));
  EXPECT_FALSE(TastoVietato('a'));
  EXPECT_FALSE(TastoVietato(0xE8));  // è
  // 289 would be 33 ("!") cut to eight bits, 353 would be 97 ("a"): both refused as they are.
  EXPECT_TRUE(TastoVietato(289));
  EXPECT_TRUE(TastoVietato(353));
  EXPECT_TRUE(TastoVietato(0x20AC));  // €
  EXPECT_TRUE(TastoVietato(-1));
}

TEST(CarattereVietato, UnCarattereDigitatoValeIlSuoCodiceNellaCodifica) {
  const std::pair<char16_t, bool> casi[] = {
      {u'a', false},
      {u'-', false},
      {u' ', false},
      {u'\b', false},  // backspace still works
      {u'è', false},
      {u'ù', false},
      {u'ç', false},
      // Codes below 256 in the code page, although their Unicode numbers are higher.
      {u'€', false},
      {u'’', false},
      {u'“', false},
      {u'–', false},
      {u'!', true},
      {u'|', true},
      {u'\\', true},
      {u'?', true},
      // Letters the album files cannot hold.
      {u'Ω', true},
      {u'ж', true},
      {u'中', true},
      // Half of a pair that makes one character beyond the 16-bit range.
      {char16_t(0xD83D), true},
  };
  for (const auto& [c, vietato] : casi)
    EXPECT_EQ(TastoVietato(QChar(c)), vietato) << "U+" << std::hex << int(c);
}

TEST(RaddoppiaVirgolette, OgniVirgolettaDiventaDueApostrofi) {
  const std::pair<QString, QString> casi[] = {
      {u""_qs, u""_qs},
      {u"senza virgolette"_qs, u"senza virgolette"_qs},
      {u"\""_qs, u"''"_qs},
      {u"il \"mare\" d'estate"_qs, u"il ''mare'' d'estate"_qs},
      {u"\"\"\""_qs, u"''''''"_qs},
  };
  for (const auto& [testo, atteso] : casi) EXPECT_EQ(RaddoppiaVirgolette(testo), atteso);
}

}  // namespace
}  // namespace q4
