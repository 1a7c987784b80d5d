// The Windows-1252 codec and the line and date helpers of stored text files.
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/text/Cp1252.h"
#include "platform/text/Righe.h"

using namespace q4::text;

namespace {

// Pins the byte mapping between QString and single-byte text, then how text is cut into lines and
// joined again, and how a date and time is written. The codec tests look at raw bytes as well as
// the round trip, so two errors that cancel out still show. The tests share no state and can run
// in any order.
TEST(Cp1252, TestoItalianoAndataERitorno) {
  const QString testo =
      QStringLiteral("01°) nome FOTO origine   |Città è più bella: 25 € à é ò ù ì «»");
  const QByteArray byte = CodificaCp1252(testo);
  ASSERT_EQ(byte.size(), testo.size());
  EXPECT_EQ(static_cast<unsigned char>(byte[2]), 0xB0);  // the degree sign of the slot lines
  EXPECT_TRUE(byte.contains("Citt\xE0 \xE8 pi\xF9"));
  EXPECT_TRUE(byte.contains("\x80"));  // euro
  EXPECT_TRUE(byte.contains("\xE9 \xF2 \xF9 \xEC \xAB\xBB"));
  EXPECT_EQ(DecodificaCp1252(byte), testo);
  EXPECT_TRUE(RappresentabileCp1252(testo));
}

TEST(Cp1252, CaratteriMancantiDiventanoPuntoInterrogativo) {
  EXPECT_EQ(CodificaCp1252(u"aΩb"), QByteArray("a?b"));
  // The emoji is a surrogate pair, two QChars, yet gives one question mark, so the bytes can be
  // fewer than the QChars.
  EXPECT_EQ(CodificaCp1252(QStringLiteral("x\U0001F600y")),
            QByteArray("x?y"));  // one per character
  EXPECT_EQ(CodificaCp1252(u"ā"), QByteArray("?"));
  EXPECT_EQ(CodificaCp1252(u"‘’“”–—…™"), QByteArray("\x91\x92\x93\x94\x96\x97\x85\x99"));
  EXPECT_FALSE(RappresentabileCp1252(u"Ω"));
}

TEST(Cp1252, OgniByteSopravviveAllaDecodificaERicodifica) {
  QByteArray tutti;
  for (int b = 0; b < 256; ++b) tutti.append(static_cast<char>(b));
  const QString decodificato = DecodificaCp1252(tutti);
  EXPECT_EQ(decodificato.size(), 256);
  EXPECT_EQ(decodificato[0x80], QChar(0x20AC));
  // Windows-1252 assigns no character to 0x81; decoding it to the same code number is what lets
  // all 256 bytes encode back unchanged.
  EXPECT_EQ(decodificato[0x81], QChar(0x81));
  EXPECT_EQ(decodificato[0x9F], QChar(0x178));
  EXPECT_EQ(CodificaCp1252(decodificato), tutti);
}

// A line end closes a line and opens none: "a\r\nb\r\n" gives two lines, while "\r\n" alone gives
// one empty line. CRLF counts once, so "\r\r\n" is two ends.
TEST(Righe, DivisioneAdOgniFineRiga) {
  const std::pair<QString, QStringList> casi[] = {
      {QStringLiteral("a\r\nb\r\n"), {"a", "b"}},
      {QStringLiteral("a\nb"), {"a", "b"}},
      {QStringLiteral("a\rb\r\r\n"), {"a", "b", ""}},
      {QStringLiteral(""), {}},
      {QStringLiteral("\r\n"), {""}},
      {QStringLiteral("\"x\"\r\n\"y\""), {"\"x\"", "\"y\""}},
  };
  for (const auto& [testo, righe] : casi)
    EXPECT_EQ(DividiRighe(testo), righe) << testo.toStdString();
  // Every line gets CRLF, the last included, and a stray CR inside a line is kept.
  EXPECT_EQ(UnisciRigheCrLf({"a", "", "b\r"}), u"a\r\n\r\nb\r\r\n");
}

TEST(Righe, DataOraComeLaScriveIlSistema) {
  // The hour has no leading zero, while day, month, minutes and seconds are padded to two digits.
  EXPECT_EQ(TestoDataOra(QDateTime(QDate(2008, 12, 25), QTime(9, 5, 30))), u"25/12/2008 9.05.30");
  EXPECT_EQ(TestoDataOra(QDateTime(QDate(2011, 2, 3), QTime(0, 0, 0))), u"03/02/2011 0.00.00");
  EXPECT_EQ(TestoDataOra(QDateTime(QDate(2024, 7, 1), QTime(23, 59, 9))), u"01/07/2024 23.59.09");
}

}  // namespace
