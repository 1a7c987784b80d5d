/*
 * Builds the album that the check tests run against and records what the check reports. State
 * lives both in process-wide objects, reached through calls such as album() and progetto(), and in
 * the fixture's own canvases, so it is reset before and after each test. A test places photos with
 * Foto, builds the pages with CostruisciPagine, may delete files, then runs Controlla and reads
 * mostrati.
 */
#include "tests/project/AmbienteControllo.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "album/FilePagina.h"
#include "album/GeometriaFormato.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/pointer.h"
#include "tests/support/AlbumDiProva.h"

namespace q4::prova {

namespace {

// The folder is created first because QImage::save does not make missing directories. JPEG is
// lossy, so colours read back may differ slightly from the fill.
bool ScriviFoto(const QString& percorso, QSize misura, QColor colore) {
  QDir().mkpath(QFileInfo(percorso).absolutePath());
  QImage img(misura, QImage::Format_RGB32);
  img.fill(colore);
  return img.save(percorso, "JPEG", 90);
}

}  // namespace

void AmbienteControllo::SetUp() {
  ConTempHome::SetUp();
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  resetProgetto();
  resetForms();
  // This follows the resets because the paths set from here on live partly in the state they
  // clear.
  lavoro = PreparaCartelleLavoro(*casa);
  ASSERT_FALSE(lavoro.isEmpty());
  fondazione().PercorsoDesktop = casa->desktop();
  ASSERT_TRUE(QDir().mkpath(lavoro + QStringLiteral("/CopiaFoto")));
  PreparaAlbumOrizzontale(8);

  finestra = FinestraPagina{};
  // The window only borrows the fixture's canvases, so they must outlive its use.
  finestra.ImageEnX1 = &x1;
  finestra.ImageEnX2 = &x2;
  finestra.ImageEnXPagina = &xPagina;
}

void AmbienteControllo::TearDown() {
  ui::SetScreenPointer(ui::MousePointer::Default);
  resetForms();
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  resetProgetto();
  ConTempHome::TearDown();
}

DatiFoto& AmbienteControllo::Foto(int record, int slot, const QString& nome, QSize origine,
                                  const QString& nota, QSize copia, QColor colore,
                                  QColor coloreCopia) {
  DatiFoto& f = album().Pagine[std::size_t(record)].Foto[std::size_t(slot)];
  f.NomeFotoOrigine = QStringLiteral("\\") + nome + QStringLiteral(".jpg");
  // Photo "a" in record 3, slot 2 becomes "\a_3_2.jpg"; Anteprima drops the leading backslash to
  // form the disk path.
  f.NomeFotoLocale = QStringLiteral("\\%1_%2_%3.jpg").arg(nome).arg(record).arg(slot);
  f.ParamRitaglio = nota;
  f.RapportoDim = float(origine.width()) / float(origine.height());
  f.Orientamento = origine.width() >= origine.height() ? QStringLiteral("O") : QStringLiteral("V");
  f.Larghezza = 120;
  // The width is fixed and the height follows the ratio: 60 x 40 gives 1.5, hence 120 x 80.
  f.Altezza = 120 / f.RapportoDim;
  f.PosX = static_cast<std::int16_t>(20 * slot);
  f.PosY = static_cast<std::int16_t>(10 * slot);
  f.Trasparenza = 255;
  EXPECT_TRUE(ScriviFoto(Origine(nome), origine, colore));
  EXPECT_TRUE(ScriviFoto(Anteprima(f), QSize(30, 20), colore));
  // A default QSize is invalid, so no copy is written unless the test gives a size.
  if (copia.isValid()) {
    EXPECT_TRUE(ScriviFoto(Copia(nome), copia, coloreCopia));
  }
  return f;
}

void AmbienteControllo::CostruisciPagine(int corrente) {
  StatoAlbum& a = album();
  statoPagine().RicostruisciDaRecord = Vero;
  // With eight records this covers 3 to 6, leaving out two at either end.
  for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(finestra);
  }
  statoPagine().RicostruisciDaRecord = Falso;
  a.PaginaCorrente = static_cast<std::int16_t>(corrente);
  CostruisceLaPagina(finestra);
  a.FotoCorrente = 0;
}

QString AmbienteControllo::Origine(const QString& nome) const {
  return lavoro + QStringLiteral("/FotoOrigine/") + nome + QStringLiteral(".jpg");
}
QString AmbienteControllo::Copia(const QString& nome) const {
  return lavoro + QStringLiteral("/CopiaFoto/") + nome + QStringLiteral(".jpg");
}
QString AmbienteControllo::Anteprima(const DatiFoto& f) const {
  return lavoro + QStringLiteral("/") + f.NomeFotoLocale.mid(1);
}
bool AmbienteControllo::Rimuovi(const QString& percorso) { return QFile::remove(percorso); }

bool AmbienteControllo::Controlla() {
  ServiziControllo s;
  // Rows are copied at the moment of showing, since the project state can change afterwards; they
  // count from 1. Showings accumulate over repeated calls.
  s.MostraElencoErrori = [this] {
    const StatoProgetto& pr = progetto();
    Mostrato m{pr.FaseControllo, pr.ControlloInCorso, {}};
    for (int k = 1; k <= pr.NumeroErrori; ++k)
      m.righe.push_back(pr.ElencoErrori.at(std::size_t(k)));
    mostrati.push_back(m);
  };
  return ControlloGenerale(finestra, s);
}

QStringList AmbienteControllo::NomiLivelli(const QString& fileLivelli) {
  imaging::ImageCanvas c;
  // An unreadable file and one without layers both give an empty list.
  if (!c.LayersLoadFromFile(fileLivelli)) return {};
  return NomiLivelli(c);
}

QStringList AmbienteControllo::NomiLivelli(const imaging::ImageCanvas& canvas) {
  QStringList nomi;
  for (int i = 0; i < canvas.LayersCount(); ++i) nomi << canvas.LayersGetName(i);
  return nomi;
}

}  // namespace q4::prova
