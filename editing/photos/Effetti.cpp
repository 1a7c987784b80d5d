/*
 * Builds the masked or framed photo on the page canvas's layer FotoCorrente. The entry points
 * first write the orientation folder into the shared SottocartellaCornice, from which NomeEffetto
 * then builds the file's relative name, so that order must stay. Both mask routines end in
 * ApplicaMaschera, which starts again from the screen copy. MetteCornice chooses by the files it
 * finds: a shape goes through ApplicaMaschera before the overlay is merged, while a fillet without
 * a shape file takes its own path and returns early.
 */
#include "editing/photos/Effetti.h"

#include <optional>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/RoutineFoto.h"
#include "editing/photos/ComuniFoto.h"
#include "editing/photos/Filetto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

constexpr double BordoCornice = 16;  // the frame picture's border, in its own pixels

// Pads to at least two digits, as the effect files are named: 3 gives "03", 12 stays "12".
QString DueCifre(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The relative name of an effect file without extension: orientation folder, category, number.
QString NomeEffetto(const QString& descrittore) {
  // Reads SottocartellaCornice as it stands now, so the caller must have set it for the current
  // slot. "fiori\3" becomes that folder followed by "/fiori/03".
  return fondazione().SottocartellaCornice + QLatin1Char('/') + CategoriaDescrittore(descrittore) +
         QLatin1Char('/') + DueCifre(NumeroDescrittore(descrittore));
}

// The screen copy reloaded with its edits, the grey picture at `file` made its alpha at the copy's
// own size, then the masked photo scaled to the slot's box.
void ApplicaMaschera(FinestraPagina& f, const QString& file) {
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  DatiFoto* slot = SlotFotoCorrente();
  const int L = album().FotoCorrente;
  // Layer 0 is refused, as is a number the canvas does not have; the picture is then left
  // untouched.
  if (!slot || L < 1 || L >= canvas.LayersCount()) return;
  canvas.LayersCurrent(L);
  const QString anteprima = AnteprimaFoto(slot->NomeFotoLocale);
  // An unreadable copy keeps the picture the layer holds.
  if (!anteprima.isEmpty() && canvas.LoadFromFile(anteprima)) {
    canvas.LayersSetResampleFilter(L, 0);
    ApplicaModificheFoto(canvas, *slot);
  }
  // An empty path skips only the shape: the reload above and the scaling below still take place.
  if (!file.isEmpty()) {
    // The scratch object of one mask: made here, gone at the end of the call.
    imaging::ImageCanvas appoggio;
    // Linked before the load, so that the grey picture and the steps on it reach the page canvas's
    // alpha; unlinked below even when the load fails.
    appoggio.SetExternalBitmapAlpha(&canvas);
    canvas.LayersSetResampleFilter(L, 0);
    if (appoggio.LoadFromFile(file)) {
      appoggio.Resample(canvas.ImageWidth(), canvas.ImageHeight(), 1);
      appoggio.BitmapPixelFormat(3);
      appoggio.LayersSetResampleFilter(0, 0);
    }
    appoggio.SetExternalBitmapAlpha(nullptr);
  }
  LasciaScorrereEventi();
  // The side passed as -1 follows from the picture's ratio, so a portrait photo is fitted by its
  // height and the others by their width.
  if (slot->Orientamento == u"V") {
    if (const auto h = Pixel(slot->Altezza)) canvas.Resample(-1, *h);
  } else {
    if (const auto w = Pixel(slot->Larghezza)) canvas.Resample(*w, -1);
  }
  canvas.LayersSetResampleFilter(L, 0);
}

// The fillet of the photo w x h: on a scratch canvas the photo at its size on the white ground
// of the fillet, then the whole brought back to the fillet's width.
void ComponiFiletto(FinestraPagina& f, imaging::ImageCanvas& x3, const DatiFoto& slot, int numero,
                    int w, int h) {
  const std::optional<Filetto> filetto = FilettoDelNumero(numero, slot.Orientamento);
  if (!filetto) return;
  const std::optional<MisureFiletto> m = MisureDelFiletto(*filetto, QSize(w, h));
  if (!m) return;

  x3.RemoveAllLayers();
  x3.LayersCurrent(0);
  x3.LayersSetPosX(0, 0);
  x3.LayersSetPosY(0, 0);
  x3.RemoveAllObjects();
  QImage fondo(m->fondo, QImage::Format_RGB32);
  fondo.fill(ColoreFiletto);
  x3.SetCurrentImage(fondo);
  x3.LayersSetResampleFilter(0, 0);
  const int foto = x3.LayersAdd();
  const QString anteprima = AnteprimaFoto(slot.NomeFotoLocale);
  // Up to this return only the scratch canvas has been changed; the page canvas keeps its picture.
  if (anteprima.isEmpty() || !x3.LoadFromFile(anteprima)) return;
  x3.LayersSetResampleFilter(foto, 0);
  ApplicaModificheFoto(x3, slot);
  x3.LayersSetWidth(foto, m->foto.width());
  x3.LayersSetHeight(foto, m->foto.height());
  x3.LayersFixSizes(foto);
  x3.LayersSetPosX(foto, m->foto.x());
  x3.LayersSetPosY(foto, m->foto.y());
  x3.MergeAllLayers();
  LasciaScorrereEventi();

  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  x3.AssignFrom(canvas);
  canvas.LayersSetResampleFilter(album().FotoCorrente, 0);
  if (const auto v = Pixel(m->larghezza)) canvas.Resample(*v, -1);
  LasciaScorrereEventi();
}

}  // namespace

int NumeroDescrittore(const QString& descrittore, bool* valido) {
  const bool ha = descrittore.contains(u'\\');
  if (valido) *valido = ha;
  // A descriptor without a backslash gives 0, which `valido` tells apart from a number that really
  // is 0.
  if (!ha) return 0;
  return static_cast<int>(text::Val(descrittore.section(u'\\', 1, 1).trimmed()));
}

QString CategoriaDescrittore(const QString& descrittore) {
  // Without a backslash this is the whole text, so callers test for the backslash first.
  return descrittore.section(u'\\', 0, 0);
}

void metteMaschera(FinestraPagina& f) {
  if (foto().NumeroEffetto == 0 || !f.ImageEnX1) return;
  const DatiFoto* slot = SlotFotoCorrente();
  if (!slot) return;
  fondazione().SottocartellaCornice = CartellaOrientamento();
  QString file;
  // "pagine" is joined to the orientation folder without a slash: a folder "Orizzontali" gives
  // "pagineOrizzontali", so masks and frame shapes have separate folders.
  if (slot->Maschera.contains(u'\\'))
    file = FileEffetto(
        foto().PercorsoMaschere,
        QStringLiteral("pagine") + NomeEffetto(slot->Maschera) + QStringLiteral(".jpg"));
  ApplicaMaschera(f, file);
}

// Unlike metteMaschera it does not look at NumeroEffetto; MetteCornice has done so before calling
// it.
void metteMascheraCornice(FinestraPagina& f) {
  if (!f.ImageEnX1) return;
  const DatiFoto* slot = SlotFotoCorrente();
  if (!slot) return;
  fondazione().SottocartellaCornice = CartellaOrientamento();
  QString file;
  if (slot->Cornice.contains(u'\\'))
    file = FileEffetto(foto().PercorsoCornici, NomeEffetto(slot->Cornice) + QStringLiteral(".jpg"));
  ApplicaMaschera(f, file);
}

void MetteCornice(FinestraPagina& f) {
  if (foto().NumeroEffetto == 0 || !f.ImageEnX1) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  DatiFoto* slot = SlotFotoCorrente();
  const int L = album().FotoCorrente;
  if (!slot || L < 1 || L >= canvas.LayersCount()) return;
  // Comes before the descriptor is tested, so a slot without a frame becomes opaque too.
  slot->Trasparenza = 255;
  canvas.LayersSetTransparency(L, 255);
  fondazione().SottocartellaCornice = CartellaOrientamento();
  if (!slot->Cornice.contains(u'\\')) return;
  const QString categoria = CategoriaDescrittore(slot->Cornice);
  const QString nome = NomeEffetto(slot->Cornice);
  const QString& radice = foto().PercorsoCornici;

  // The box is read now because metteMascheraCornice reloads and rescales the layer; the overlay's
  // size and both positions are worked out from these values.
  const int w = canvas.LayersGetWidth(L), h = canvas.LayersGetHeight(L);
  const int x = canvas.LayersGetPosX(L), y = canvas.LayersGetPosY(L);

  // The shape file decides first: the category "filetti" is composed only when no ".jpg" exists
  // for it.
  if (FileEffetto(radice, nome + QStringLiteral(".jpg")).isEmpty()) {
    if (categoria == QLatin1String(CategoriaFiletti)) {
      imaging::ImageCanvas scratch;
      ComponiFiletto(f, scratch, *slot, NumeroDescrittore(slot->Cornice), w, h);
      return;
    }
  } else {
    metteMascheraCornice(f);
  }

  // The overlay: a ".psd" when there is one, else a ".png"; without either the photo stays as
  // it is (with its shape, for a mask-type frame).
  const QString psd = FileEffetto(radice, nome + QStringLiteral(".psd"));
  const QString png =
      psd.isEmpty() ? FileEffetto(radice, nome + QStringLiteral(".png")) : QString();
  if (psd.isEmpty() && png.isEmpty()) return;
  // From here the photo layer is hidden and is still hidden on return, whether or not the overlay
  // loads.
  canvas.LayersSetVisible(L, false);
  const int F = canvas.LayersAdd();
  canvas.LayersSetVisible(F, false);
  if (!canvas.LoadFromFile(psd.isEmpty() ? png : psd)) {
    canvas.LayersRemove(F);
    canvas.LayersCurrent(L);
    return;
  }
  canvas.LayersSetResampleFilter(F, 0);
  const double fw = canvas.LayersGetWidth(F), fh = canvas.LayersGetHeight(F);
  double mX = 0, mY = 0;
  // The frame's border brought to the photo's scale: a frame 800 wide on a photo 400 wide gives 16
  // / 2 = 8 pixels. An empty size would divide by zero, so the margins stay 0.
  if (fw > 0 && fh > 0 && w > 0 && h > 0) {
    mX = BordoCornice / (fw / w);
    mY = BordoCornice / (fh / h);
  }
  const double R = slot->RapportoDim;
  auto dimensiona = [&canvas](int livello, double larghezza, double altezza) {
    if (const auto v = Pixel(larghezza)) canvas.LayersSetWidth(livello, *v);
    if (const auto v = Pixel(altezza)) canvas.LayersSetHeight(livello, *v);
  };
  if (!psd.isEmpty()) {
    // R is width over height. A portrait photo of 300 x 400 with margins of 8 gets a frame of 300
    // x 392 and shrinks to 284 x 379; mX then grows to 8.8. Without a positive ratio both layers
    // keep their sizes.
    if (R > 0) {
      if (slot->Orientamento == u"V") {
        dimensiona(F, R * h, h - mY);
        dimensiona(L, w - 2 * mX, (w - 2 * mX) / R);
        mX += 10 * mX / 100;
      } else if (slot->Orientamento == u"O" || slot->Orientamento == u"Q") {
        dimensiona(F, w - mX, w / R);
        dimensiona(L, R * (h - 2 * mY), h - 2 * mY);
        // Only landscape photos get the extra tenth; square ones share the sizes above but keep
        // mY.
        if (slot->Orientamento == u"O") mY += 10 * mY / 100;
      }
    }
  } else {
    dimensiona(F, w, h);
    dimensiona(L, w, h);
    // Cancels the 2 added in the positions below, so a ".png" overlay lies exactly on the photo.
    mX = mY = 2;
  }
  canvas.LayersSetResampleFilter(F, 0);
  canvas.LayersFixSizes(L);
  canvas.LayersFixSizes(F);
  // With mX at 8.8 the frame starts about 7 pixels left of the photo, letting its border reach
  // outside.
  if (const auto v = Pixel(x + 2 - mX)) canvas.LayersSetPosX(F, *v);
  if (const auto v = Pixel(y + 2 - mY)) canvas.LayersSetPosY(F, *v);
  canvas.LayersSetPosX(L, x);
  canvas.LayersSetPosY(L, y);
  LasciaScorrereEventi();

  canvas.LayersMergePair(L, F);
  canvas.LayersCurrent(L);
  canvas.LayersSetResampleFilter(L, 0);
  canvas.LayersSetVisible(L, false);
  // The merged picture takes in the frame's overhang, so each side is set back to the slot's box
  // separately.
  if (const auto v = Pixel(slot->Larghezza)) canvas.LayersSetWidth(L, *v);
  if (const auto v = Pixel(slot->Altezza)) canvas.LayersSetHeight(L, *v);
  canvas.LayersFixSizes(L);
  LasciaScorrereEventi();
}

// Without a current slot the name is empty and the answer is false.
bool controllaPNG_PSB(const QString& testo, const QString& messaggio) {
  const DatiFoto* slot = SlotFotoCorrente();
  const QString nome = slot ? slot->NomeFotoOrigine.toLower() : QString();
  const bool trovato = nome.contains(u".png") || nome.contains(u".psd");
  if (messaggio.isEmpty() && trovato) {
    MessaggioFoto(QStringLiteral("NON puoi applicare ") + testo +
                  QStringLiteral(" a questa immagine!"));
    return true;
  }
  return messaggio == u"silent" && trovato;
}

}  // namespace q4
