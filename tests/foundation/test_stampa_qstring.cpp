// A failed comparison of texts reads as the texts, in every suite.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QString>
#include <QStringList>

namespace {

struct CasoStampa {
  const char* nome;
  QString testo;
  const char* stampato;
};

TEST(StampaQString, UnTestoSiLeggeComeTesto) {
  const CasoStampa casi[] = {
      {"accenti", QStringLiteral("perché è già così"), "\"perché è già così\""},
      {"vuoto", QString(), "\"\""},
      {"virgolette e barre", QStringLiteral("C:\\foto \"mare\""), "\"C:\\\\foto \\\"mare\\\"\""},
      {"a capo e tabulazioni", QStringLiteral("riga 1\r\nriga\t2"), "\"riga 1\\r\\nriga\\t2\""},
      {"caratteri di controllo", QStringLiteral("a") + QChar(1) + QChar(0x7f), "\"a\\x01\\x7f\""},
      {"fuori dal piano di base", QStringLiteral("foto 📷 ok"), "\"foto 📷 ok\""},
  };
  for (const CasoStampa& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(::testing::PrintToString(c.testo), c.stampato);
  }
}

// What the failure says, as whoever reads the test's output sees it: both texts, of a QString and
// of a list of them.
TEST(StampaQString, UnConfrontoFallitoNominaITesti) {
  const QString letto = QStringLiteral("Già fatto"), atteso = QStringLiteral("Già fatta");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(letto, atteso), "\"Già fatto\"");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(letto, atteso), "\"Già fatta\"");
  const QStringList righe{QStringLiteral("uno"), QStringLiteral("perché")};
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(righe, QStringList{QStringLiteral("uno")}),
                          "{ \"uno\", \"perché\" }");
}

}  // namespace
