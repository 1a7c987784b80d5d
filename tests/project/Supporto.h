// Fixtures of the project-storage tests: a temporary home with the data folder and "progetti",
// albums made field by field, files written and read back, and the immutable flag the kernel
// honours even for root (tests/support/Immutabile.h).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <filesystem>

#include "album/DatiAlbum.h"
#include "foundation/StatoFondazione.h"
#include "project/FileDatiAlbum.h"
#include "project/StatoProgetto.h"
#include "tests/support/Immutabile.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

namespace stdfs = std::filesystem;

inline stdfs::path Nativo(const QString& p) {
  return stdfs::path(QFile::encodeName(p).toStdString());
}

inline void Scrivi(const QString& percorso, const QByteArray& dati) {
  QDir().mkpath(QFileInfo(percorso).absolutePath());
  QFile f(percorso);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
  ASSERT_EQ(f.write(dati), dati.size());
}

inline QByteArray Leggi(const QString& percorso) {
  QFile f(percorso);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<mancante>");
  return f.readAll();
}

// The data folder of the temporary home set as the program's, with "progetti" made.
class AmbienteProgetto : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    ASSERT_TRUE(casa->valido());
    resetFondazione();
    resetAlbum();
    resetProgetto();
    StatoFondazione& f = fondazione();
    f.PercorsoDati = casa->documenti() + QStringLiteral("/QUARNELO4");
    f.PercorsoLavoro = f.PercorsoDati + QStringLiteral("/progetti/Temp");
    f.PercorsoFotoOrigine = f.PercorsoLavoro + QStringLiteral("/FotoOrigine");
    ASSERT_TRUE(QDir().mkpath(progetti()));
  }
  void TearDown() override {
    resetFondazione();
    resetAlbum();
    resetProgetto();
    ConTempHome::TearDown();
  }
  QString dati() const { return fondazione().PercorsoDati; }
  QString progetti() const { return dati() + QStringLiteral("/progetti"); }
  QString lavoro() const { return fondazione().PercorsoLavoro; }
};

// A photo slot with every saved field set, different for each page and slot.
inline DatiFoto FotoPiena(int p, int k) {
  DatiFoto f;
  f.NomeFotoOrigine = QStringLiteral("\\Città %1-%2.jpg").arg(p).arg(k);
  f.NomeFotoLocale = QStringLiteral("\\Città %1-%2_%1_%2.jpg").arg(p).arg(k);
  f.PosX = static_cast<std::int16_t>(10 * k - 7 * p);
  f.PosY = static_cast<std::int16_t>(-3 * k + p);
  f.Altezza = 100.5f + static_cast<float>(k);
  f.Larghezza = 150.25f + static_cast<float>(p);
  f.Riflette = QStringLiteral("1;0");
  f.VariazioneColori = QStringLiteral("1,2;0,9;1");
  f.LumContrSatur = QStringLiteral("10;-20;%1").arg(k);
  f.Grigio = (k % 2) ? Vero : Falso;
  f.Rotazione = 12.3456789f * static_cast<float>(k) - static_cast<float>(p) - 0.5f;
  f.Cornice = QStringLiteral("filetti\\%1").arg(k, 2, 10, QChar(u'0'));
  f.Maschera = QStringLiteral("ovali\\%1").arg(p);
  f.Ombra = static_cast<std::uint8_t>(k % 2);
  f.ParamRitaglio =
      (k % 3 == 0) ? QStringLiteral("occhi rossi|1,25") : QStringLiteral("ritaglio|0,75");
  f.Orientamento = (k % 2) ? QStringLiteral("O") : QStringLiteral("V");
  f.RapportoDim = 1.5f;
  f.Trasparenza = static_cast<std::int16_t>(200 + k);
  f.Bloccata = (k % 2) ? Falso : Vero;
  return f;
}

// A text slot with every field set; its text carries accents, the degree sign, line breaks,
// double quotes, "|", a character outside Windows-1252 and the protection mark itself.
inline DatiTesto TestoPieno(int p, int k) {
  DatiTesto t;
  t.PosX = static_cast<std::int16_t>(20 * k + p);
  t.PosY = static_cast<std::int16_t>(-k);
  t.Altezza = 40.5f;
  t.Larghezza = 300 + static_cast<float>(k);
  t.Testo = QStringLiteral(
                "Buon \"compleanno\" %1° | già\r\nseconda riga\nterza\r quarta "
                "\u0151\u20ac \\n \x01 fine|%2|%3")
                .arg(p)
                .arg(k % 3)
                .arg(-15 * k);
  t.Dimensione = 19.5f;
  t.Grassetto = (k % 2) ? Vero : Falso;
  t.Italico = (k % 2) ? Falso : Vero;
  t.Font = QStringLiteral("Liberation Serif");
  t.Colore = 65536.0 * k + 256.0 * p + 7;
  t.Allineamento = static_cast<std::uint8_t>(k % 3);
  return t;
}

// An album of `record` records, every saved field of every record set.
inline DatiFileAlbum AlbumPieno(int record, const QString& versione = QStringLiteral("4.3.8")) {
  DatiFileAlbum d;
  d.Versione = versione;
  d.CodiceFotografo = QStringLiteral("FOTO-123");
  d.AlbumProvini = Falso;
  d.NumeroPagine = static_cast<std::int16_t>(record);
  d.StileVersioni = QStringLiteral("  - 4.3.8");
  d.Pagine.assign(static_cast<std::size_t>(record) + 1, DatiPagina{});
  for (int p = 1; p <= record; ++p) {
    DatiPagina& r = d.Pagine[static_cast<std::size_t>(p)];
    r.Sfondo = p == 1 ? QStringLiteral("copertina\\ | 255 | False | False")
                      : QStringLiteral("Pittorico\\ | %1 | True | False").arg(100 + p);
    r.NumeroModello = p;
    for (int k = 1; k <= UltimoSlot; ++k) {
      r.Foto[static_cast<std::size_t>(k)] = FotoPiena(p, k);
      r.Testi[static_cast<std::size_t>(k)] = TestoPieno(p, k);
    }
  }
  d.FormatoAlbum = QStringLiteral("vert");
  d.SpessoreCarta = 0.25f;
  d.TipoStampante = Vero;
  return d;
}

}  // namespace q4::prova
