// The edit, red-eye and crop commands with stand-in dialogs that do what the photo-editing
// dialogs do on OK and on cancel.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/ComandiFoto.h"
#include "foundation/StatoFondazione.h"
#include "tests/editing/photos/AmbienteFoto.h"

namespace q4::prova {
namespace {

// Green is the source and red a dialog's result, so one pixel of the layer tells which picture is
// being shown.
const QColor Verde(40, 180, 60), Rosso(200, 40, 40);

// Each test starts with one framed green photo on layer 1 and the history running. The commands
// open their dialogs through the hooks of ff, which lead to Dialogo; a test steers it with ok,
// guasto and risultato, then looks at the slot, the layer's string, the screen copy and the number
// of history steps.
class Modifica : public AmbienteFoto {
 protected:
  void SetUp() override {
    AmbienteFoto::SetUp();
    statoCanvas().StoriaAttiva = Vero;
    CreaCartellaSoria(pagina);
    ASSERT_EQ(Piazza(QStringLiteral("foto.jpg"), 1200, 800, Verde), 1);
    Slot(1).Larghezza = 300;
    Slot(1).Cornice = QStringLiteral("legno\\01");
    Rivesti(1);
    // Read last, so the steps made by placing and dressing the photo are not counted by Passi.
    base = statoCanvas().NumeroPasso;
    ff.FormRitaglio = [this] { Dialogo(QStringLiteral("ritaglio|")); };
    ff.FormModifica_OcchiRossi = [this] { Dialogo(QStringLiteral("occhi rossi|")); };
  }

  // A stand-in of the crop and red-eye dialogs: with `ok` it writes `risultato` as the processed
  // copy (garbage when `guasto`), the note and field 12, and ends with a result.
  void Dialogo(const QString& tipo) {
    StatoFondazione& f = fondazione();
    // Cancelled until proven otherwise: the flag is cleared on the last line, so both the early
    // return and a failed save, where ASSERT_TRUE leaves the function, end as a cancel.
    f.DialogoAnnullato = Vero;
    aperta = f.FotoInLavoro;
    // A crop of a photo that already has a note opens the processed copy. This has to be found
    // before the note is rewritten below, because HaNota reads that same note.
    if (tipo == u"ritaglio|" && HaNota()) aperta = lavoro + QStringLiteral("/CopiaFoto/foto.jpg");
    if (!ok) return;
    DatiFoto& s = Slot(1);
    // The word before the first bar is replaced and what follows it is kept: "ritaglio|1,5"
    // becomes "occhi rossi|1,5", and an empty note becomes "ritaglio|".
    s.ParamRitaglio = tipo + s.ParamRitaglio.section(u'|', 1).trimmed();
    aggiornaLayerStringa(x1, CampoParamRitaglio, s.ParamRitaglio);
    // The source and its processed copy share the file name, so a second pass over the copy writes
    // to the same path again.
    const QString copia =
        lavoro + QStringLiteral("/CopiaFoto/") + QFileInfo(f.FotoInLavoro).fileName();
    if (guasto)
      CreaFile(copia, "non una foto");
    else
      ASSERT_TRUE(risultato.save(copia));
    f.DialogoAnnullato = Falso;
  }
  // A note counts when there is a word before the bar; "|1,5" is no note.
  bool HaNota() { return !Slot(1).ParamRitaglio.section(u'|', 0, 0).trimmed().isEmpty(); }
  // The raw bytes of the file, so even a new encoding of the same picture would count as a change.
  QByteArray Anteprima() {
    QFile f(AnteprimaFoto(Slot(1).NomeFotoLocale));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  int Passi() const { return statoCanvas().NumeroPasso - base; }

  bool ok = true, guasto = false;
  QImage risultato;
  QString aperta;
  int base = 0;
};

QImage Tinta(int w, int h, QColor c) {
  QImage im(w, h, QImage::Format_RGB32);
  im.fill(c);
  return im;
}

TEST_F(Modifica, UnRitaglioVerticaleCambiaLetteraRapportoECopiaSchermo) {
  // 400 x 600 turns a lying photo into an upright one: the letter goes from "O" to "V" and the
  // ratio from 1.5 to 0.667.
  risultato = Tinta(400, 600, Rosso);
  x1.LayersCurrent(1);
  const float larghezzaPrima = Slot(1).Larghezza;
  float larghezzaMostrata = -1;
  // Takes the width at the moment the boxes are filled, which shows that the slot already holds
  // its final value by then; -1 would remain if the hook were not called.
  ff.MisureWH_legge = [&] { larghezzaMostrata = Slot(1).Larghezza; };
  Pict_ritaglio_Click(ff);
  const DatiFoto& s = Slot(1);
  // An upright crop keeps the height and narrows the photo; the boxes are filled with that.
  EXPECT_NE(s.Larghezza, larghezzaPrima);
  EXPECT_EQ(s.Larghezza, x1.LayersGetWidth(1));
  EXPECT_EQ(larghezzaMostrata, s.Larghezza);
  EXPECT_EQ(aperta, fondazione().PercorsoFotoOrigine + QStringLiteral("/foto.jpg"));
  EXPECT_EQ(s.ParamRitaglio, QStringLiteral("ritaglio|"));
  EXPECT_EQ(s.Orientamento, QStringLiteral("V"));
  EXPECT_NEAR(s.RapportoDim, 400.0 / 600, 1e-6);
  // The screen copy keeps the processed copy's own size: never enlarged to the box.
  EXPECT_EQ(QImageReader(AnteprimaFoto(s.NomeFotoLocale)).size(), QSize(400, 600));
  EXPECT_TRUE(Simile(Pixel(1, x1.LayersGetWidth(1) / 2, x1.LayersGetHeight(1) / 2), Rosso));
  const CampiLivello campi = CampiDaStringa(x1.LayersGetName(1));
  EXPECT_EQ(campi[CampoOrientamento], QStringLiteral("V"));
  EXPECT_EQ(campi[CampoCornice], QStringLiteral("legno\\01"));
  EXPECT_EQ(campi[CampoRotazione], QStringLiteral("0"));
  EXPECT_EQ(campi[CampoOmbra], QStringLiteral("0"));
  // The ratio is held as a float and written with seven significant digits and a decimal comma.
  EXPECT_EQ(campi[CampoRapportoDim], QStringLiteral("0,6666667"));
  EXPECT_EQ(Passi(), 1);
  // The history's copy of the screen copy follows.
  QFile storia(CartellaStoria(pagina) + QStringLiteral("/ANTEPRIME") +
               QStringLiteral("/foto_5_1.jpg"));
  ASSERT_TRUE(storia.open(QIODevice::ReadOnly));
  EXPECT_EQ(storia.readAll(), Anteprima());
}

TEST_F(Modifica, UnRitaglioAnnullatoNonCambiaNulla) {
  ok = false;
  const DatiFoto prima = Slot(1);
  const QByteArray copia = Anteprima();
  x1.LayersCurrent(1);
  Pict_ritaglio_Click(ff);
  EXPECT_EQ(Slot(1), prima);
  EXPECT_EQ(Anteprima(), copia);
  EXPECT_EQ(Passi(), 0);
}

TEST_F(Modifica, NienteRitaglioPerPngOFuoriAmbito) {
  int aperture = 0;
  ff.FormRitaglio = [&aperture] { ++aperture; };
  // Just the name in the slot changes, while the file on disk stays a JPEG: the refusal goes by
  // the extension of the source's name.
  Slot(1).NomeFotoOrigine = QStringLiteral("\\foto.png");
  x1.LayersCurrent(1);
  Pict_ritaglio_Click(ff);
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0], QStringLiteral("NON puoi applicare il RITAGLIO a questa immagine!"));
  // The name is put right again, so that each of the following refusals has one cause. These are
  // silent: the message count stays at 1.
  Slot(1).NomeFotoOrigine = QStringLiteral("\\foto.jpg");
  for (const char* ambito : {"pagina", "album"}) {
    album().AmbitoFoto = QString::fromLatin1(ambito);
    Pict_ritaglio_Click(ff);
    Pict_occhiRossi_Click(ff);
  }
  album().AmbitoFoto = QStringLiteral("foto");
  Slot(1).Bloccata = Vero;
  Pict_ritaglio_Click(ff);
  EXPECT_EQ(aperture, 0);
  EXPECT_EQ(messaggi.size(), 1u);
}

TEST_F(Modifica, OcchiRossiSullaSorgenteOSullaCopiaElaborata) {
  // Never processed: the dialog opens the source; a wide result gives a 700-pixel screen copy.
  risultato = Tinta(1400, 900, Rosso);
  x1.LayersCurrent(1);
  Pict_occhiRossi_Click(ff);
  EXPECT_EQ(fondazione().FotoInLavoro,
            fondazione().PercorsoFotoOrigine + QStringLiteral("/foto.jpg"));
  EXPECT_EQ(Slot(1).ParamRitaglio, QStringLiteral("occhi rossi|"));
  EXPECT_EQ(QImageReader(AnteprimaFoto(Slot(1).NomeFotoLocale)).size(), QSize(700, 450));
  EXPECT_EQ(Passi(), 1);

  // A cropped photo: the dialog opens the processed copy, so the correction keeps the crop.
  Slot(1).ParamRitaglio = QStringLiteral("ritaglio|1,5");
  risultato = Tinta(300, 200, Verde);
  Pict_occhiRossi_Click(ff);
  EXPECT_EQ(fondazione().FotoInLavoro, lavoro + QStringLiteral("/CopiaFoto/foto.jpg"));
  EXPECT_EQ(Slot(1).ParamRitaglio, QStringLiteral("occhi rossi|1,5"));
  // A narrow result is not enlarged.
  EXPECT_EQ(QImageReader(AnteprimaFoto(Slot(1).NomeFotoLocale)).size(), QSize(300, 200));
  EXPECT_EQ(Passi(), 2);
}

TEST_F(Modifica, UnaCopiaElaborataIlleggibileTieneLaVecchiaCopiaSchermo) {
  // The dialog ends with a result, yet the file it leaves cannot be decoded. The command has to
  // notice this before it replaces the screen copy or adds a history step.
  guasto = true;
  const QByteArray copia = Anteprima();
  x1.LayersCurrent(1);
  Pict_occhiRossi_Click(ff);
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0], QStringLiteral("impossibile leggere la foto foto.jpg"));
  EXPECT_EQ(Anteprima(), copia);
  EXPECT_EQ(Passi(), 0);
  // The crop goes the same way and adds its own message, the second.
  Pict_ritaglio_Click(ff);
  EXPECT_EQ(messaggi.size(), 2u);
  EXPECT_EQ(Anteprima(), copia);
  EXPECT_EQ(Passi(), 0);
}

TEST_F(Modifica, LaModificaColoriRidisegnaSoloDopoUnCambio) {
  bool cambia = false;
  ff.FormModifica_foto = [this, &cambia] {
    EXPECT_EQ(fondazione().FotoLocaleInLavoro, AnteprimaFoto(Slot(1).NomeFotoLocale));
    EXPECT_TRUE(fondazione().ModificaSfondo.isEmpty());
    EXPECT_EQ(statoPagine().OperazioneInCorso, Vero);
    fondazione().DialogoAnnullato = Vero;
    if (!cambia) return;  // OK without any change counts as cancelled
    Slot(1).Grigio = Vero;
    aggiornaLayerStringa(x1, CampoGrigio, QStringLiteral("True"));
    fondazione().DialogoAnnullato = Falso;
  };
  x1.LayersCurrent(1);
  Pict_modificaFoto_Click(ff);
  EXPECT_EQ(Passi(), 0);
  EXPECT_TRUE(Simile(Pixel(1, 150, 100), Verde));
  cambia = true;
  Pict_modificaFoto_Click(ff);
  EXPECT_EQ(Passi(), 1);
  const QColor c = Pixel(1, 150, 100);
  EXPECT_TRUE(std::abs(c.red() - c.green()) < 6 && std::abs(c.green() - c.blue()) < 6);
  EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);
}

TEST_F(Modifica, SenzaIlDialogoIlComandoNonFaNulla) {
  ff.FormRitaglio = nullptr;
  ff.FormModifica_OcchiRossi = nullptr;
  const DatiFoto prima = Slot(1);
  x1.LayersCurrent(1);
  Pict_ritaglio_Click(ff);
  Pict_occhiRossi_Click(ff);
  Pict_modificaFoto_Click(ff);
  EXPECT_EQ(Slot(1), prima);
  EXPECT_EQ(Passi(), 0);
}

}  // namespace
}  // namespace q4::prova
