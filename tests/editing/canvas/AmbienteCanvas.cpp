/*
 * Builds a working page view from loose controls and shared program state, so that canvas routines
 * can run without a window. SetUp clears that state, prepares folders and album, then wires
 * canvases and controls into pagina and ff, which the tests hand to the routines. Foto then adds a
 * layer and fills its record slot with the same box, and Seleziona keeps both sides on the same
 * photo. TearDown clears the shared state again.
 */
#include "tests/editing/canvas/AmbienteCanvas.h"

#include <QImage>

#include "album/StringaDatiLivello.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editor/StatoEditor.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/shell/Locale.h"
#include "tests/support/AlbumDiProva.h"

namespace q4::prova {

namespace {
void Azzera() {
  resetForms();
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoCanvas();
}
}  // namespace

void AmbienteCanvas::SetUp() {
  ConTempHome::SetUp();
  Azzera();
  // Pins the decimal comma, so an angle of 12.5 reads back as "12,5" on any machine.
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral(","));
  lavoro = PreparaCartelleLavoro(*casa);
  ASSERT_FALSE(lavoro.isEmpty());
  PreparaAlbumOrizzontale(10);
  StatoAlbum& a = album();
  a.PaginaCorrente = 5;
  a.AlbumAperto = Vero;
  fondazione().MmPerPixel = 0.6f;

  QImage fondo(669, 473, QImage::Format_RGB32);
  fondo.fill(Qt::white);
  // Set before any layer is added, so the background is layer 0 and the first photo becomes layer
  // 1.
  x1.SetCurrentImage(fondo);

  contenitore = std::make_unique<QWidget>();
  QWidget* c = contenitore.get();
  Text_X = new ui::TextBox(c, QStringLiteral("Text_X"));
  Text_Y = new ui::TextBox(c, QStringLiteral("Text_Y"));
  Text_L = new ui::TextBox(c, QStringLiteral("Text_L"));
  Text_A = new ui::TextBox(c, QStringLiteral("Text_A"));
  TextGradi = new ui::TextBox(c, QStringLiteral("TextGradi"));
  HScroll1 = new ui::HScrollBar(c, QStringLiteral("HScroll1"));
  HScroll1->SetMax(255);
  LabPerCento = new ui::Label(c, QStringLiteral("LabPerCento"));
  LabNomeFoto = new ui::Label(c, QStringLiteral("LabNomeFoto"));
  List2 = new ui::ListBox(c, QStringLiteral("List2"));
  Pict_cancellaFoto = new ui::PictureBox(c, QStringLiteral("Pict_cancellaFoto"));

  // A second window's view: its own history folder, its own zoom.
  pagina.ImageEnX1 = &x1;
  pagina.ImageEnX2 = &x2;
  pagina.List2 = List2;
  pagina.LabNomeFoto = LabNomeFoto;
  pagina.HScroll1 = HScroll1;
  pagina.LabPerCento = LabPerCento;
  pagina.NomeStoria = QStringLiteral("StoriaProva");
  ff.pagina = &pagina;
  ff.Text_X = Text_X;
  ff.Text_Y = Text_Y;
  ff.Text_L = Text_L;
  ff.Text_A = Text_A;
  ff.TextGradi = TextGradi;
  ff.Pict_cancellaFoto = Pict_cancellaFoto;
  // A width still at -1 afterwards means the routine never reported it.
  ff.LarghezzaPrima = [this](float w) { larghezzaPrima = w; };
  ff.LarghezzaDopo = [this](float w) { larghezzaDopo = w; };

  statoCanvas().StoriaAttiva = Vero;
  // Comes last because it is handed the view, whose history name must already be set.
  CreaCartellaSoria(pagina);
}

void AmbienteCanvas::TearDown() {
  contenitore.reset();
  Azzera();
  shell::ImpostaSeparatoreDecimalePerProva(std::nullopt);
  ConTempHome::TearDown();
}

// The slot must equal the index the new layer gets: the slot's record is filled, but the layer's
// index is what ends up selected.
void AmbienteCanvas::Foto(int slot, int x, int y, int w, int h) {
  QImage im(w, h, QImage::Format_RGB32);
  im.fill(Qt::red);
  const int k = x1.LayersAdd();
  x1.LayersCurrent(k);
  x1.SetCurrentImage(im);
  x1.LayersSetPosX(k, x);
  x1.LayersSetPosY(k, y);
  x1.LayersSetWidth(k, w);
  x1.LayersSetHeight(k, h);
  DatiFoto& s = Slot(slot);
  s.NomeFotoOrigine = QStringLiteral("\\f%1.jpg").arg(slot);
  s.NomeFotoLocale = QStringLiteral("\\f%1_5_%1.jpg").arg(slot);
  s.PosX = static_cast<std::int16_t>(x);
  s.PosY = static_cast<std::int16_t>(y);
  s.Larghezza = static_cast<float>(w);
  s.Altezza = static_cast<float>(h);
  // Divides as double: 150 x 100 gives 1.5, where integer division would give 1.
  s.RapportoDim = static_cast<float>(double(w) / h);
  s.Orientamento = QStringLiteral("O");
  s.Trasparenza = 255;
  // The string is built from the slot, so every field must be filled first.
  x1.LayersSetName(k, StringaDatiLivelloDaSlot(s));
  Seleziona(k);
}

void AmbienteCanvas::Seleziona(int foto) {
  album().FotoCorrente = static_cast<std::uint8_t>(foto);
  x1.LayersCurrent(foto);
}

// Follows PaginaCorrente at the moment of the call.
DatiFoto& AmbienteCanvas::Slot(int k) {
  return album().Pagine[static_cast<size_t>(album().PaginaCorrente)].Foto[static_cast<size_t>(k)];
}

QStringList AmbienteCanvas::Storia() const {
  QStringList voci;
  for (int i = 0; i < List2->ListCount(); ++i) voci.append(List2->List(i));
  return voci;
}

}  // namespace q4::prova
