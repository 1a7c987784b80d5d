/*
 * Gives each intake test a clean program state inside a temporary home and answers the dialogs
 * that open while it runs. SetUp makes the home, clears the shared state through Azzera, then
 * points the fondazione() paths into that home and installs two hooks; TearDown takes the hooks
 * off first and the home last. The modal hook logs the message dialogs in modali and clicks the
 * button that risposte calls for. Free helpers read and write whole files and build a JPEG.
 */
#include "tests/intake/Intake.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/pages/StatoPagine.h"
#include "editor/CartellaLavoroAvvio.h"
#include "editor/FineProgramma.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/shell/CartelleSpeciali.h"
#include "platform/shell/Locale.h"
#include "project/StatoProgetto.h"

namespace q4::prova {

namespace {
void Azzera() {
  resetForms();
  AzzeraTerminaProgramma();
  ImpostaOperazioniCartellaPerProva(std::nullopt);
  shell::AzzeraCartelleSpecialiPerProva();
  shell::ImpostaSeparatoreDecimalePerProva(std::nullopt);
  resetFondazione();
  resetAlbum();
  resetEditor();
  resetStatoPagine();
  resetProgetto();
  resetNuovoAlbum();
  AzzeraImmaginiMancanti();
}
}  // namespace

void ConIntake::SetUp() {
  ConTempHome::SetUp();
  Azzera();
  // Has to follow Azzera, which puts this setting back to nullopt.
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral(","));
  StatoFondazione& f = fondazione();
  f.PercorsoDati = dati();
  f.PercorsoLavoro = lavoro();
  f.PercorsoFotoOrigine = fotoOrigine();
  ASSERT_TRUE(QDir().mkpath(fotoOrigine()));
  ui::testing::SetUnhandledAction([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
  ui::testing::SetModalHook([this](ui::Form& form) {
    QApplication::processEvents();
    const StatoFondazione& s = fondazione();
    // Uses up the front of risposte; an empty list means OK, so a test need only list answers up
    // to its last refusal.
    const auto risposta = [this] {
      bool ok = true;
      if (!risposte.empty()) {
        ok = risposte.front();
        risposte.erase(risposte.begin());
      }
      return ok;
    };
    if (auto* m = dynamic_cast<FormMsg*>(&form)) {
      modali.push_back(
          {QStringLiteral("FormMsg"), s.MsgRiga1, s.MsgRiga2, s.MsgElenco.mid(1), false});
      // risposta() is evaluated first, so a dialog that shows only OK still uses up one answer,
      // even a false one.
      QTest::mouseClick(risposta() || !m->PictAnnulla->isVisible() ? m->PictOK : m->PictAnnulla,
                        Qt::LeftButton);
      return;
    }
    if (auto* m = dynamic_cast<FormMsgFotoMin*>(&form)) {
      QStringList foto = s.FotoFuoriMisura.mid(1);
      modali.push_back({QStringLiteral("FormMsgFotoMin"), s.MsgRiga1, s.MsgRiga2, foto,
                        !m->PictAnnulla->isVisible(), m->ImageEnMultiX1->ThumbCount()});
      QTest::mouseClick(risposta() || !m->PictAnnulla->isVisible() ? m->PictOK : m->PictAnnulla,
                        Qt::LeftButton);
      return;
    }
    if (altraModale)
      altraModale(form);
    else
      form.Unload();
  });
}

void ConIntake::TearDown() {
  // The hook captures this, so it must be gone before the fixture is.
  ui::testing::SetModalHook({});
  ui::testing::SetUnhandledAction({});
  Azzera();
  ui::DeleteUnloadedForms();
  ConTempHome::TearDown();
}

QString ConIntake::dati() const { return casa->percorso(u"Documents/QUARNELO4"); }
QString ConIntake::lavoro() const { return dati() + QStringLiteral("/progetti/Temp"); }
QString ConIntake::fotoOrigine() const { return lavoro() + QStringLiteral("/FotoOrigine"); }
QString ConIntake::cartella(const QString& nome) const {
  const QString p = casa->percorso(u"Pictures/") + nome;
  QDir().mkpath(p);
  return p;
}
QStringList ConIntake::fileOrigine() const {
  return QDir(fotoOrigine()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Gives an empty array both for an empty file and for one that can't be opened.
QByteArray Leggi(const QString& percorso) {
  QFile f(percorso);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes missing parent folders and replaces what the file held; false if it won't open or takes
// fewer bytes.
bool Scrivi(const QString& percorso, const QByteArray& byte) {
  QDir().mkpath(QFileInfo(percorso).absolutePath());
  QFile f(percorso);
  return f.open(QIODevice::WriteOnly) && f.write(byte) == byte.size();
}

QByteArray JpegExifCircolare() {
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  Quadranti(16, 16).save(&buf, "JPG", 90);
  // TIFF, little-endian: IFD0 at 8 with an orientation 6, an Exif pointer and a next-IFD offset
  // that all lead back to IFD0.
  QByteArray tiff("II*\0\x08\0\0\0", 8);
  const auto u16 = [&](int v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
  const auto u32 = [&](int v) { u16(v & 0xFFFF), u16(v >> 16); };
  u16(2);
  // An entry is twelve bytes: tag, type, count, value. The 16-bit value 6 fills half of its
  // four-byte field, so a zero pads it.
  u16(0x0112), u16(3), u32(1), u16(6), u16(0);
  u16(0x8769), u16(4), u32(1), u32(8);
  u32(8);
  QByteArray app1("\xFF\xE1", 2);
  // The segment length counts its own two bytes and the six of the Exif signature: 38 + 8 = 46,
  // high byte first, unlike the TIFF data.
  const int len = int(tiff.size()) + 8;
  app1.append(char(len >> 8)).append(char(len & 0xFF)).append("Exif\0\0", 6).append(tiff);
  // Offset 2 is right after the start-of-image marker.
  b.insert(2, app1);
  return b;
}

}  // namespace q4::prova
