// The cover backup kept in record 2 and in "pagina cop.lyr" / "pagina cop.iev" while the cover
// editor is open: a cancel gives back record 1 and its files exactly, a confirm keeps the edit.
#include <gtest/gtest.h>

#include <QFile>

#include "album/CopertinaTemp.h"
#include "album/FilePagina.h"
#include "foundation/StatoFondazione.h"
#include "tests/album/AmbientePagine.h"

using namespace q4;
using q4::prova::AmbientePagine;

namespace {

QByteArray Contenuto(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Scrivi(const QString& file, const QByteArray& dati) {
  QFile f(file);
  return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

class Copertina : public AmbientePagine {
 protected:
  void SetUp() override {
    AmbientePagine::SetUp();
    DatiPagina& c = Cover();
    c.Sfondo = QStringLiteral("copertina\\ | 230 | False | True");
    c.NumeroModello = 12;
    c.CampoLibero = QStringLiteral("libero");
    for (int k = 0; k <= UltimoSlot; ++k) {
      DatiFoto& f = c.Foto[static_cast<std::size_t>(k)];
      f.NomeFotoOrigine = QStringLiteral("\\copertina%1.jpg").arg(k);
      f.NomeFotoLocale = QStringLiteral("\\copertina%1_1_%1.jpg").arg(k);
      f.PosX = static_cast<std::int16_t>(k * 7);
      f.PosY = -3;
      f.Larghezza = 120.5f;
      f.Altezza = 80.25f;
      f.Riflette = QStringLiteral("1;0");
      f.Rotazione = -4.5f;
      f.Cornice = QStringLiteral("Legno\\2");
      f.Ombra = 1;
      f.ParamRitaglio = QStringLiteral("ritaglio|1,5");
      f.Orientamento = QStringLiteral("O");
      f.RapportoDim = 1.5f;
      f.Trasparenza = 240;
      f.IndiceElenco = static_cast<std::uint8_t>(k + 1);
      f.Bloccata = Vero;
      DatiTesto& t = c.Testi[static_cast<std::size_t>(k)];
      t.Testo = QStringLiteral("Il nostro matrimonio|11|0");
      t.Font = QStringLiteral("Liberation Serif");
      t.Colore = 255;
      t.PosX = static_cast<std::int16_t>(k);
    }
    ASSERT_TRUE(Scrivi(FileLivelliPagina(1), "livelli della copertina"));
    ASSERT_TRUE(Scrivi(FileOggettiPagina(1), "testi della copertina"));
  }

  DatiPagina& Cover() { return album().Pagine[1]; }
  DatiPagina& Interno() { return album().Pagine[2]; }

  // What the cover editor does meanwhile: it moves a photo, changes a text, the background,
  // the background layer's slot, and saves the cover's files.
  void ModificaCopertina() {
    Cover().Foto[3].PosX = 400;
    Cover().Foto[0].Trasparenza = 17;
    Cover().Testi[2].Testo = QStringLiteral("Un altro titolo|11|0");
    Cover().Sfondo = QStringLiteral("copertina\\ | 255 | True | False");
    Cover().NumeroModello = 3;
    ASSERT_TRUE(Scrivi(FileLivelliPagina(1), "livelli cambiati"));
    ASSERT_TRUE(Scrivi(FileOggettiPagina(1), "testi cambiati"));
  }

  void ControllaInternoVuoto(const DatiTesto& testoCopiato) {
    EXPECT_TRUE(Interno().Sfondo.isEmpty());
    EXPECT_EQ(Interno().NumeroModello, 0);
    for (int k = 1; k <= UltimoSlot; ++k) {
      const DatiFoto& f = Interno().Foto[static_cast<std::size_t>(k)];
      EXPECT_TRUE(f.NomeFotoOrigine.isEmpty());
      EXPECT_EQ(f.Trasparenza, 255);
      EXPECT_EQ(f.IndiceElenco, 0);
      EXPECT_EQ(f.Bloccata, Falso);
    }
    EXPECT_EQ(Interno().Testi[2], testoCopiato);  // the texts stay as copied
    EXPECT_FALSE(QFile::exists(FileLivelliCopertinaTemp()));
    EXPECT_FALSE(QFile::exists(FileOggettiCopertinaTemp()));
  }
};

TEST_F(Copertina, CancelGivesBackRecordOneAndItsFilesExactly) {
  const DatiPagina prima = Cover();
  const QByteArray livelli = Contenuto(FileLivelliPagina(1));
  const QByteArray oggetti = Contenuto(FileOggettiPagina(1));

  CopiaCopertinaTemp();
  EXPECT_EQ(Contenuto(FileLivelliCopertinaTemp()), livelli);
  EXPECT_EQ(Contenuto(FileOggettiCopertinaTemp()), oggetti);
  EXPECT_EQ(Interno().Sfondo, prima.Sfondo);
  EXPECT_EQ(Interno().Foto[5].PosX, prima.Foto[5].PosX);
  EXPECT_EQ(Interno().Foto[5].IndiceElenco, 0);  // the photo-list index is not part of it

  ModificaCopertina();
  RipristinaCopertina();
  CancellaCopertinaTemp();

  DatiPagina atteso = prima;
  atteso.Foto[0].Trasparenza = 17;  // the background layer's slot is outside the backup
  EXPECT_EQ(Cover(), atteso);
  EXPECT_EQ(Contenuto(FileLivelliPagina(1)), livelli);
  EXPECT_EQ(Contenuto(FileOggettiPagina(1)), oggetti);
  ControllaInternoVuoto(prima.Testi[2]);
}

TEST_F(Copertina, ConfirmKeepsTheEditAndDropsTheBackup) {
  const DatiTesto testo = Cover().Testi[2];
  CopiaCopertinaTemp();
  ModificaCopertina();
  const DatiPagina modificata = Cover();
  CancellaCopertinaTemp();
  EXPECT_EQ(Cover(), modificata);
  EXPECT_EQ(Contenuto(FileLivelliPagina(1)), QByteArray("livelli cambiati"));
  ControllaInternoVuoto(testo);
}

TEST_F(Copertina, FirstCoverEditWithoutCoverFiles) {
  QFile::remove(FileLivelliPagina(1));
  QFile::remove(FileOggettiPagina(1));
  const DatiPagina prima = Cover();
  CopiaCopertinaTemp();
  EXPECT_FALSE(QFile::exists(FileLivelliCopertinaTemp()));
  ModificaCopertina();  // the cover editor saved its files meanwhile
  RipristinaCopertina();
  CancellaCopertinaTemp();
  EXPECT_EQ(Cover().Sfondo, prima.Sfondo);
  EXPECT_EQ(Cover().Foto[3].PosX, prima.Foto[3].PosX);
  // The files the cancelled edit wrote go: the cover had none before it.
  EXPECT_FALSE(QFile::exists(FileLivelliPagina(1)));
  EXPECT_FALSE(QFile::exists(FileOggettiPagina(1)));
}

}  // namespace
