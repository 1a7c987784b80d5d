/*
 * Builds the surroundings in which the photo commands run without a window, and clears them
 * afterwards. The commands work on program-wide state and on two window structures that point to
 * the canvases and strip owned by the fixture. A test places a photo through the strip and the
 * real insertion, changes its slot in the album, then has the layer drawn again from that slot.
 * Modal forms are answered by a hook, so a command that opens one returns at once.
 */
#include "tests/editing/photos/AmbienteFoto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdlib>

#include "album/GeometriaFormato.h"
#include "album/LivelliCanvas.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/InserisciFoto.h"
#include "editing/photos/StatoFoto.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"
#include "platform/shell/Locale.h"
#include "tests/support/AlbumDiProva.h"
#include "tests/support/RispostaMessaggio.h"

namespace q4::prova {

namespace {
// Runs before and after each test, because this state is global and would otherwise pass from one
// test to the next.
void Azzera() {
  resetForms();
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  resetFoto();
}
}  // namespace

void AmbienteFoto::SetUp() {
  ConTempHome::SetUp();
  Azzera();
  // A fixed decimal comma keeps the results independent of the machine's locale; the tear-down
  // lifts it.
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral(","));
  lavoro = PreparaCartelleLavoro(*casa);
  ASSERT_FALSE(lavoro.isEmpty());
  ASSERT_TRUE(QDir().mkpath(lavoro + QStringLiteral("/CopiaFoto")));
  const QString programma = QString::fromStdString(CartellaInstallazione().string());
  foto().PercorsoCornici = programma + QStringLiteral("/Effetti/cornici/");
  foto().PercorsoMaschere = programma + QStringLiteral("/Effetti/maschere/");

  PreparaAlbumOrizzontale(10);
  StatoAlbum& a = album();
  a.PaginaCorrente = 5;
  a.AlbumAperto = Vero;
  a.AmbitoFoto = QStringLiteral("foto");

  QImage fondo(669, 473, QImage::Format_RGB32);
  fondo.fill(Qt::white);
  x1.SetCurrentImage(fondo);
  pagina.ImageEnX1 = &x1;
  pagina.ImageEnX2 = &x2;
  // The zoom is read at each call, so a test can change it midway.
  pagina.ZoomPagina = [this] { return zoom; };
  pagina.PaginaLarghezza = [] { return double(fondazione().PaginaLarghezza); };
  ff.pagina = &pagina;
  ff.ImageEnX3 = &x3;
  ff.ImageEnMultiX1 = &striscia;

  // A message is answered from risposte and its first line noted; another form is noted by name
  // and unloaded.
  ui::testing::SetModalHook([this](ui::Form& form) {
    QApplication::processEvents();
    if (auto righe = RispondiMessaggio(form, risposte)) {
      messaggi.push_back(righe->first);
      return;
    }
    altreFinestre.push_back(form.objectName());
    form.Unload();
  });
}

void AmbienteFoto::TearDown() {
  // The hook holds a pointer to this fixture, so it must go before the fixture does.
  ui::testing::SetModalHook({});
  Azzera();
  shell::ImpostaSeparatoreDecimalePerProva(std::nullopt);
  ConTempHome::TearDown();
}

QString AmbienteFoto::Sorgente(const QString& nome, int w, int h, QColor colore) {
  QImage im(w, h, QImage::Format_RGB32);
  im.fill(colore);
  const QString percorso = fondazione().PercorsoFotoOrigine + QLatin1Char('/') + nome;
  EXPECT_TRUE(im.save(percorso, nullptr, 95));
  return percorso;
}

// The photo goes to the strip's end, at index count - 1, and leaves it once placed; on a refusal
// it stays there.
int AmbienteFoto::Piazza(const QString& nome, int w, int h, QColor colore) {
  const QString percorso = Sorgente(nome, w, h, colore);
  striscia.ThumbInsertFile(striscia.ThumbCount(), percorso);
  foto().IndiceFotoElenco = static_cast<std::int16_t>(striscia.ThumbCount() - 1);
  if (!InserisciLaFoto(ff)) return 0;
  striscia.ThumbRemove(foto().IndiceFotoElenco);
  return album().FotoCorrente;
}

// Record 0 means the page shown. The reference is to the album's own slot, so writing to it
// changes the album.
DatiFoto& AmbienteFoto::Slot(int k, int record) {
  const int r = record == 0 ? album().PaginaCorrente : record;
  return album().Pagine[static_cast<size_t>(r)].Foto[static_cast<size_t>(k)];
}

void AmbienteFoto::Rivesti(int k) {
  album().FotoCorrente = static_cast<std::uint8_t>(k);
  x1.LayersCurrent(k);
  AggiornaDatiStringaLayer(x1);
  aggiornaLivello(pagina);
}

// A point outside the picture gives an invalid colour, which Simile never accepts.
QColor AmbienteFoto::Pixel(int livello, int x, int y) const {
  const QImage& im = x1.LayerAt(livello).image;
  if (x < 0 || y < 0 || x >= im.width() || y >= im.height()) return {};
  return QColor::fromRgba(im.pixel(x, y));
}

void CreaFile(const QString& percorso, const QByteArray& contenuto) {
  QDir().mkpath(QFileInfo(percorso).absolutePath());
  QFile f(percorso);
  if (f.open(QIODevice::WriteOnly)) f.write(contenuto);
}

bool Simile(QColor a, QColor b, int t) {
  return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= t &&
         std::abs(a.green() - b.green()) <= t && std::abs(a.blue() - b.blue()) <= t &&
         std::abs(a.alpha() - b.alpha()) <= t;
}

}  // namespace q4::prova
