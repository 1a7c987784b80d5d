/*
 * Lays an album page on the main window's canvas in memory and plays mouse gestures on it in
 * canvas pixels. Pagina must be called first: it sets the pointer `f` that the other helpers go
 * through. Foto then puts each photo in three places that have to agree, the slot of the current
 * record, the preview file and a canvas layer, while Testo adds an object and writes it to the
 * page's objects file. The gestures pass through Vista, which turns canvas pixels into view pixels
 * before the canvas's own handlers are called.
 */
#include "tests/editor/ProvaCanvas.h"

#include <QDir>
#include <QImage>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4::prova {

void ProvaCanvas::SetUp() { ProvaFinestra::SetUp(); }

FormAlbum_libero& ProvaCanvas::Pagina() {
  f = &Avvia();
  AlbumInMemoria(20, 5);
  f->Oggettivisibili_SI_NO(Vero);
  StatoFondazione& s = fondazione();
  s.MmPerPixel = 0.6f;
  QDir().mkpath(s.PercorsoLavoro);
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  tela.RemoveAllLayers();
  tela.RemoveAllObjects();
  QImage sfondo(int(s.PaginaLarghezza), int(s.PaginaAltezza), QImage::Format_RGB32);
  sfondo.fill(Qt::white);
  // No layer is added for the background: it goes on layer 0, and the layers Foto adds come after
  // it.
  tela.LayersCurrent(0);
  tela.SetCurrentImage(sfondo);
  tela.LayersSetName(0, QStringLiteral("Pittorico\\ | 255 | False | False [ 3"));
  RecordCorrente()->Sfondo = QStringLiteral("Pittorico\\ | 200 | False | False");
  SlotFoto(*RecordCorrente(), 0)->Trasparenza = 255;
  f->FinestraDiPagina().TipoOggetto = QStringLiteral("foto");
  // Comes last, so that the history starts from the page as laid out above.
  CreaCartellaSoria(f->FinestraDiPagina());
  return *f;
}

// Slots are to be filled in order from 1: the data string is written for the layer just added,
// whatever `slot` says. Without a name slot 2 gets "foto2.jpg"; two photos given the same name
// share one file, and the later call overwrites it.
void ProvaCanvas::Foto(int slot, int x, int y, int w, int h, QColor colore, const QString& nome) {
  const QString n = nome.isEmpty() ? QStringLiteral("foto%1").arg(slot) : nome;
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colore);
  img.save(fondazione().PercorsoLavoro + QStringLiteral("/") + n + QStringLiteral(".jpg"));
  DatiFoto& d = *SlotFoto(*RecordCorrente(), slot);
  d.NomeFotoOrigine = QStringLiteral("\\") + n + QStringLiteral(".jpg");
  d.NomeFotoLocale = QStringLiteral("\\") + n + QStringLiteral(".jpg");
  d.PosX = static_cast<std::int16_t>(x);
  d.PosY = static_cast<std::int16_t>(y);
  d.Larghezza = static_cast<float>(w);
  d.Altezza = static_cast<float>(h);
  d.Orientamento = QStringLiteral("O");
  d.RapportoDim = static_cast<float>(w) / static_cast<float>(h);
  d.Trasparenza = 255;
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  const int l = tela.LayersAdd();
  tela.SetCurrentImage(img);
  tela.LayersSetPosX(l, x);
  tela.LayersSetPosY(l, y);
  // The data string is made for the current photo, so the new layer is current just for that call;
  // afterwards photo and layer go back to 0, as Pagina left them.
  album().FotoCorrente = static_cast<std::uint8_t>(l);
  AggiornaDatiStringaLayer(tela);
  album().FotoCorrente = 0;
  tela.LayersCurrent(0);
}

int ProvaCanvas::Testo(int left, int top, const QString& testo) {
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  const int o = tela.AddObject();
  tela.SetObjectProperty(o, QStringLiteral("TEXT"), testo);
  tela.SetObjectProperty(o, QStringLiteral("LEFT"), QString::number(left));
  tela.SetObjectProperty(o, QStringLiteral("TOP"), QString::number(top));
  tela.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("80"));
  tela.SetObjectProperty(o, QStringLiteral("HEIGHT"), QStringLiteral("30"));
  tela.DeselectObjects();
  // Written with nothing selected and at once, so the page's file holds the new text as well as
  // the canvas.
  tela.SaveToFileIEV(FileOggettiPagina(album().PaginaCorrente));
  return o;
}

QPoint ProvaCanvas::Vista(int x, int y) const {
  const QPointF v = f->ImageEnX1->CanvasToView(QPointF(x, y));
  // Rounded to the nearest pixel instead of cut, so 10.6 gives 11 and -0.6 gives -1.
  return QPoint(int(std::lround(v.x())), int(std::lround(v.y())));
}

void ProvaCanvas::Premi(int x, int y, int pulsante) {
  const QPoint v = Vista(x, y);
  f->ImageEnX1->MouseDown(pulsante, 0, v.x(), v.y());
}

void ProvaCanvas::Muovi(int x, int y) {
  const QPoint v = Vista(x, y);
  f->ImageEnX1->MouseMove(0, v.x(), v.y());
}

void ProvaCanvas::Rilascia(int x, int y) {
  const QPoint v = Vista(x, y);
  f->ImageEnX1->MouseUp(0, 0, v.x(), v.y());
}

// A single move goes straight to the end point, with no steps between; a test that needs
// intermediate positions calls Premi, Muovi and Rilascia itself.
void ProvaCanvas::Trascina(int x0, int y0, int x1, int y1) {
  Premi(x0, y0);
  Muovi(x1, y1);
  Rilascia(x1, y1);
}

QStringList ProvaCanvas::Storia() const {
  QStringList voci;
  for (int i = 0; i < f->List2->ListCount(); ++i) voci << f->List2->List(i);
  return voci;
}

}  // namespace q4::prova
