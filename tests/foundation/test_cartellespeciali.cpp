// The user's special folders, the refusal to start without them, and the decimal separator.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/shell/CartelleSpeciali.h"
#include "platform/shell/Locale.h"
#include "tests/foundation/FixtureRoutine.h"

namespace q4 {
namespace {

using CartelleSpeciali = prova::ConCartelleRoutine;
using shell::CartellaSpeciale;

// The first argument picks the folder: 5 is documents, 0 the desktop, 26 the application data.
TEST_F(CartelleSpeciali, LeTreCartelleDellUtente) {
  EXPECT_EQ(LeggeCartellaSpeciale(5, 0), casa->documenti());
  EXPECT_EQ(LeggeCartellaSpeciale(0, 0), casa->desktop());
  EXPECT_EQ(LeggeCartellaSpeciale(26, 0), casa->datiApplicazione());
}

TEST_F(CartelleSpeciali, SenzaPercorsoDalSistemaIlRisultatoEVuoto) {
  // An empty string set here stands for a system that gives no path. It is still an override,
  // unlike the state after AzzeraCartelleSpecialiPerProva.
  shell::ImpostaCartellaSpecialePerProva(CartellaSpeciale::Documenti, QString());
  EXPECT_EQ(LeggeCartellaSpeciale(5, 0), QString());
  // A path of blanks is no path either.
  shell::ImpostaCartellaSpecialePerProva(CartellaSpeciale::Documenti, QString(255, u' '));
  EXPECT_EQ(LeggeCartellaSpeciale(5, 0), QString());
  // A number the program does not use.
  EXPECT_EQ(LeggeCartellaSpeciale(7, 0), QString());
}

TEST_F(CartelleSpeciali, LAvvioLeggeLeTreCartelle) {
  QString riga1, riga2;
  // The two strings are outputs for the refusal message; on success the first stays empty.
  ASSERT_TRUE(LeggeCartelleSpecialiAvvio(riga1, riga2));
  EXPECT_TRUE(riga1.isEmpty());
  const StatoFondazione& f = fondazione();
  EXPECT_EQ(f.PercorsoAppData, casa->datiApplicazione());
  EXPECT_EQ(f.PercorsoDesktop, casa->desktop());
  EXPECT_EQ(f.PercorsoDati, casa->documenti());
}

// One start-up refusal: the folder withheld and the word by which the message must name it.
struct CasoMancante {
  CartellaSpeciale quale;
  const char* parola;
};

TEST_F(CartelleSpeciali, LAvvioRifiutaDiPartireSenzaUnaCartella) {
  const CasoMancante casi[] = {{CartellaSpeciale::Documenti, "documenti"},
                               {CartellaSpeciale::Desktop, "desktop"},
                               {CartellaSpeciale::DatiApplicazione, "dati delle applicazioni"}};
  for (const CasoMancante& c : casi) {
    SCOPED_TRACE(c.parola);
    // Clears the override of the previous pass, so that exactly one folder is missing each time
    // and the message can be matched to it.
    shell::AzzeraCartelleSpecialiPerProva();
    shell::ImpostaCartellaSpecialePerProva(c.quale, QString());
    // A marker value. In the second and third pass the documents folder is available, yet
    // PercorsoDati must stay "prima": a refusal for any of the three folders leaves it unwritten.
    fondazione().PercorsoDati = u"prima"_qs;
    QString riga1, riga2;
    EXPECT_FALSE(LeggeCartelleSpecialiAvvio(riga1, riga2));
    EXPECT_TRUE(riga1.startsWith(u"ATTENZIONE: "_qs)) << riga1.toStdString();
    EXPECT_TRUE(riga1.contains(QString::fromUtf8(c.parola))) << riga1.toStdString();
    EXPECT_TRUE(riga2.contains(u"verrà chiuso"_qs)) << riga2.toStdString();
    // Nothing is built on a folder that is not there.
    EXPECT_EQ(fondazione().PercorsoDati, u"prima"_qs);
  }
}

TEST_F(CartelleSpeciali, UnaCartellaNominataMaMaiCreataVieneCreata) {
  const QString scrivania = casa->percorso(u"Scrivania");
  ASSERT_FALSE(QFileInfo::exists(scrivania));
  // The system names a folder that does not exist on disk. The plain read has to come before the
  // start-up, because the start-up creates the folder and the empty answer could no longer be
  // seen.
  shell::ImpostaCartellaSpecialePerProva(CartellaSpeciale::Desktop, scrivania);
  EXPECT_EQ(LeggeCartellaSpeciale(0, 0), QString());  // the plain read does not make it
  QString riga1, riga2;
  EXPECT_TRUE(LeggeCartelleSpecialiAvvio(riga1, riga2)) << riga1.toStdString();
  EXPECT_TRUE(QFileInfo(scrivania).isDir());
  EXPECT_EQ(fondazione().PercorsoDesktop, scrivania);
}

TEST(SeparatoreDecimale, SoloLaVirgolaDaSolaVa) {
  // The match is exact: a doubled comma or a comma followed by a blank is refused, with no
  // trimming.
  const std::pair<QString, bool> casi[] = {
      {u","_qs, true},   {u"."_qs, false}, {u",,"_qs, false},
      {u", "_qs, false}, {u""_qs, false},  {u"٫"_qs, false},  // the Arabic decimal separator
  };
  for (const auto& [separatore, atteso] : casi) {
    shell::ImpostaSeparatoreDecimalePerProva(separatore);
    EXPECT_EQ(SeparatoreDecimaleVirgola(), atteso) << separatore.toStdString();
    // The raw setting comes back unchanged even when it is not a comma; only
    // SeparatoreDecimaleVirgola judges it.
    EXPECT_EQ(LeggeImpostazioneLocale(0, 14), separatore);
  }
  // These tests have no fixture to undo the override, so each removes its own at the end; nullopt
  // takes it off, while an empty string would be one more separator.
  shell::ImpostaSeparatoreDecimalePerProva(std::nullopt);
}

// Item 14, the decimal separator, is answered for locales 0, 0x400 and 0x800. Another locale such
// as 0x410, or another item such as 0x1001, gives an empty string even with the override in place.
TEST(SeparatoreDecimale, AltreImpostazioniNonCiSono) {
  shell::ImpostaSeparatoreDecimalePerProva(u","_qs);
  EXPECT_EQ(LeggeImpostazioneLocale(0x400, 14), u","_qs);
  EXPECT_EQ(LeggeImpostazioneLocale(0x800, 14), u","_qs);
  EXPECT_EQ(LeggeImpostazioneLocale(0x410, 14), QString());
  EXPECT_EQ(LeggeImpostazioneLocale(0, 0x1001), QString());
  shell::ImpostaSeparatoreDecimalePerProva(std::nullopt);
}

}  // namespace
}  // namespace q4
