/*
 * Supplies synthetic photos and a fixture that gives each photo dialog test a fresh global state,
 * a working folder and an open album. A test writes its source photos through the fixture, which
 * keeps their bytes in impronte_; MettiFoto also fills the album slot that TelaPagina later turns
 * into a canvas layer. Message dialogs are answered from a queue before the test's own handler
 * sees a form. TearDown compares the source folder with impronte_, reports unhandled UI actions
 * and then clears the global state again.
 */
#include "tests/photoedit/Ambiente.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <cmath>

#include "album/LivelliCanvas.h"
#include "album/StringaDatiLivello.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/ModificaFotoLogica.h"
#include "tests/support/AlbumDiProva.h"

namespace q4::prova {

QImage FotoSimile(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double fx = double(x) / w, fy = double(y) / h;
      // The sine argument runs from 0 to just under 4, so blue stays between about 14 and 190, and
      // no channel needs clamping.
      int r = int(40 + 180 * fx), g = int(60 + 150 * fy), b = int(90 + 100 * std::sin(3 * fx + fy));
      if (fy < 0.2) r = 150 + int(80 * fx), g = 190, b = 235;                     // sky
      if (fx > 0.8 && fy > 0.8) r = 20, g = 25, b = 30;                           // dark corner
      if (fx > 0.1 && fx < 0.3 && fy > 0.5 && fy < 0.7) r = 200, g = 40, b = 50;  // red patch
      img.setPixel(x, y, qRgb(r, g, b));
    }
  return img;
}

QImage FotoOcchiRossi(int w, int h, int raggio) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(qRgb(225, 180, 150));
  QPainter p(&img);
  // Without this the default pen would draw a dark outline around each pupil.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 30, 30));
  p.drawEllipse(QPoint(w / 3, h / 2), raggio, raggio);
  p.drawEllipse(QPoint(2 * w / 3, h / 2), raggio, raggio);
  return img;
}

bool RendiSolaLettura(const QString& cartella) {
  QFile::setPermissions(cartella, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  // Mode bits do not stop root from creating files, so root also needs the immutable flag.
  if (geteuid() == 0) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), cartella});
  // Success is judged by trying to create a file, not by the calls above; if that works, the
  // folder is made writable again before false is returned.
  QFile prova(QDir(cartella).filePath(QStringLiteral(".prova")));
  if (!prova.open(QIODevice::WriteOnly)) return true;
  prova.close();
  prova.remove();
  RendiScrivibile(cartella);
  return false;
}

void RendiScrivibile(const QString& cartella) {
  // The flag goes first, because an immutable folder refuses a change of mode.
  if (geteuid() == 0) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), cartella});
  QFile::setPermissions(cartella, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray Contenuto(const QString& percorso) {
  QFile f(percorso);
  // An unreadable file and an empty one give the same empty result.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void AmbienteFoto::SetUp() {
  ConTempHome::SetUp();
  resetFondazione();
  resetAlbum();
  resetEditor();
  resetStatoPagine();
  resetForms();
  AzzeraImmaginiMancanti();
  ui::testing::SetUnhandledAction([this](const QString& w) { nonGestiti_ << w; });
  ASSERT_FALSE(PreparaCartelleLavoro(*casa).isEmpty());
  StatoFondazione& f = fondazione();
  QDir().mkpath(f.PercorsoLavoro + QStringLiteral("/CopiaFoto"));
  StatoAlbum& a = album();
  RidimensionaPagine(24);
  a.FormatoAlbum = QStringLiteral("orizz");
  a.AlbumAperto = Vero;
  a.PaginaCorrente = 5;
  a.FotoCorrente = 1;
}

void AmbienteFoto::TearDown() {
  hook_.reset();
  resetForms();
  ui::testing::SetUnhandledAction({});
  // The source photos are exactly as the test wrote them.
  for (auto it = impronte_.cbegin(); it != impronte_.cend(); ++it) {
    QFile file(it.key());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << it.key().toStdString();
    EXPECT_EQ(file.readAll(), it.value()) << "FotoOrigine changed: " << it.key().toStdString();
  }
  // The loop finds changed or deleted photos; the count finds files that were added.
  const QStringList presenti = QDir(Origine()).entryList(QDir::Files);
  EXPECT_EQ(presenti.size(), impronte_.size()) << presenti.join(',').toStdString();
  EXPECT_TRUE(nonGestiti_.isEmpty()) << nonGestiti_.join('\n').toStdString();
  resetEditor();
  resetStatoPagine();
  resetAlbum();
  resetFondazione();
  ConTempHome::TearDown();
}

QString AmbienteFoto::Lavoro() const { return fondazione().PercorsoLavoro; }
QString AmbienteFoto::Origine() const { return fondazione().PercorsoFotoOrigine; }
QString AmbienteFoto::Copie() const { return Lavoro() + QStringLiteral("/CopiaFoto"); }
QString AmbienteFoto::Dati() const { return fondazione().PercorsoDati; }

void AmbienteFoto::ScriviFotoOrigine(const QString& nome, const QImage& immagine) {
  const QString percorso = QDir(Origine()).filePath(nome);
  ASSERT_TRUE(immagine.save(percorso, nullptr, 95)) << percorso.toStdString();
  QFile file(percorso);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The bytes are read back since the encoder decides them; the pixels in memory would not do for
  // the comparison.
  impronte_[percorso] = file.readAll();
}

void AmbienteFoto::ScriviByteOrigine(const QString& nome, const QByteArray& byte) {
  const QString percorso = QDir(Origine()).filePath(nome);
  QFile file(percorso);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(byte);
  impronte_[percorso] = byte;
}

DatiFoto& AmbienteFoto::MettiFoto(int record, int slot, const QString& nome,
                                  const QImage& immagine) {
  ScriviFotoOrigine(nome, immagine);
  const QFileInfo info(nome);
  // With record 5 and slot 2, foto.jpg gives foto_5_2.jpg, so one photo used in two slots has two
  // previews.
  const QString anteprima = info.completeBaseName() + u'_' + QString::number(record) + u'_' +
                            QString::number(slot) + u'.' + info.suffix();
  // A picture narrower than 700 pixels keeps its width instead of being enlarged.
  immagine.scaledToWidth(std::min(700, immagine.width()))
      .save(QDir(Lavoro()).filePath(anteprima), nullptr, 90);
  DatiFoto& f = RecordPagina(record)->Foto[size_t(slot)];
  f.NomeFotoOrigine = u'\\' + nome;
  f.NomeFotoLocale = u'\\' + anteprima;
  f.RapportoDim = float(immagine.width()) / float(immagine.height());
  f.Orientamento =
      immagine.width() >= immagine.height() ? QStringLiteral("O") : QStringLiteral("V");
  f.Trasparenza = 255;
  return f;
}

std::unique_ptr<imaging::ImageCanvas> AmbienteFoto::TelaPagina(int ultimo) {
  auto tela = std::make_unique<imaging::ImageCanvas>();
  const int fotoCorrente = album().FotoCorrente;
  for (int i = 1; i <= ultimo; ++i) {
    tela->LayersAdd();
    // The data string is built for the current photo, so the loop moves FotoCorrente through the
    // slots, and the caller's value is put back afterwards.
    album().FotoCorrente = std::uint8_t(i);
    AggiornaDatiStringaLayer(*tela);
  }
  album().FotoCorrente = std::uint8_t(fotoCorrente);
  return tela;
}

QString AmbienteFoto::CampoLivello(const imaging::ImageCanvas& tela, int livello, int campo) const {
  const QStringList campi = tela.LayersGetName(livello).split(u'[');
  return campo < campi.size() ? campi[campo].trimmed() : QString();
}

// True means the form was a message and has been answered; Con then skips the test's handler.
bool AmbienteFoto::RispondiMsg(ui::Form& f) {
  auto* msg = dynamic_cast<FormMsg*>(&f);
  if (!msg) return false;
  messaggi << fondazione().MsgRiga1;
  const bool ok = risposteMsg.empty() ? true : risposteMsg.front();
  // Removed before the click, so a message opened by that click would take the next answer.
  if (!risposteMsg.empty()) risposteMsg.erase(risposteMsg.begin());
  if (ok)
    msg->PictOK_Click();
  else
    msg->PictAnnulla_Click();
  return true;
}

}  // namespace q4::prova
