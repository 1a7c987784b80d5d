/*
 * Keeps the data string stored as a canvas layer's name in step with the photo slot it describes.
 * Single-field rewrites go through aggiornaLayerStringa, which addresses layer FotoCorrente, while
 * the reset to the default string and the sepia test address the canvas's own current layer.
 * Saving and restoring the photo parameters passes through the window, so a save has to come
 * before the restore that relies on it.
 */
#include "album/LivelliCanvas.h"

#include "album/AiutiFinestra.h"
#include "album/FinestraPagina.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageOps.h"

namespace q4 {

namespace {

bool LivelloValido(const imaging::ImageCanvas& canvas, int livello) {
  return livello >= 0 && livello < canvas.LayersCount();
}

}  // namespace

void aggiornaLayerStringa(imaging::ImageCanvas& canvas, int campo, const QString& dato) {
  const int livello = album().FotoCorrente;
  if (!LivelloValido(canvas, livello)) return;
  const QString stringa = canvas.LayersGetName(livello);
  if (stringa.isEmpty()) return;
  QString origine, locale;
  // Without a current slot both names stay empty and the rewrite still goes ahead.
  if (const DatiFoto* slot = SlotFotoCorrente()) {
    origine = slot->NomeFotoOrigine;
    locale = slot->NomeFotoLocale;
  }
  canvas.LayersSetName(livello, RiscriviCampoLivello(stringa, campo, dato, origine, locale));
}

void aggiornaLayerStringa_Sposta(imaging::ImageCanvas& ImageEnX2, int campo, const QString& dato) {
  aggiornaLayerStringa(ImageEnX2, campo, dato);
}

void azzeraEffettiLayer(imaging::ImageCanvas& canvas) {
  const int livello = canvas.LayersCurrent();
  if (!LivelloValido(canvas, livello)) return;
  canvas.LayersSetName(livello, StringaDatiLivelloIniziale());
}

void AggiornaDatiStringaLayer(imaging::ImageCanvas& canvas) {
  // The reset writes to the canvas's current layer but the loop below writes to layer
  // FotoCorrente, so callers need the two to be the same layer. The reset also comes first because
  // a layer with an empty name would be skipped by every field rewrite.
  azzeraEffettiLayer(canvas);
  const DatiFoto* slot = SlotFotoCorrente();
  if (!slot) return;
  // Taken whole first: a rewrite of field 0 must not change what the later fields read.
  const DatiFoto copia = *slot;
  for (int campo = 0; campo < NumeroCampiLivello; ++campo)
    aggiornaLayerStringa(canvas, campo, TestoCampoSlot(copia, campo));
}

std::vector<LivelloCanvas> LivelliDelCanvas(const imaging::ImageCanvas& canvas) {
  std::vector<LivelloCanvas> livelli;
  const int conteggio = canvas.LayersCount();
  livelli.reserve(static_cast<std::size_t>(conteggio));
  for (int i = 0; i < conteggio; ++i) {
    livelli.push_back({canvas.LayersGetName(i),
                       {canvas.LayersGetPosX(i), canvas.LayersGetPosY(i), canvas.LayersGetWidth(i),
                        canvas.LayersGetHeight(i)}});
  }
  return livelli;
}

void TonaSfondo(imaging::ImageCanvas& canvas, bool grigio, bool seppia) {
  if (grigio) canvas.ConvertToGray();
  if (seppia) {
    canvas.ConvertToGray();
    canvas.WhiteBalance_coef(1.21, 1.112, 1.0);
  }
}

bool SfondoGiaInSeppia(const imaging::ImageCanvas& canvas) {
  const QImage attuale = canvas.CurrentImage();
  if (attuale.isNull()) return false;
  // The toning keeps the grey in the blue channel: tone that grey again and compare.
  QImage grigio = attuale.convertToFormat(
      attuale.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  for (int y = 0; y < grigio.height(); ++y) {
    QRgb* riga = reinterpret_cast<QRgb*>(grigio.scanLine(y));
    for (int x = 0; x < grigio.width(); ++x) {
      const int b = qBlue(riga[x]);
      riga[x] = qRgba(b, b, b, qAlpha(riga[x]));
    }
  }
  // These coefficients must match those in TonaSfondo, or a toned background would no longer be
  // recognised.
  imaging::WhiteBalanceCoef(grigio, 1.21, 1.112, 1.0);
  // QImage equality also compares the formats, so the original is converted to the working format
  // first. One differing pixel is enough to answer false.
  return grigio == attuale.convertToFormat(grigio.format());
}

void salvaParametriFoto(FinestraPagina& f) {
  // With no current slot the values saved earlier stay in the window.
  if (const DatiFoto* slot = SlotFotoCorrente()) f.ParametriSalvati = ParametriDelSlot(*slot);
}

void ripristinaParametriFoto(FinestraPagina& f) {
  DatiFoto* slot = SlotFotoCorrente();
  if (!slot) return;
  slot->Riflette = f.ParametriSalvati.Riflette;
  slot->VariazioneColori = f.ParametriSalvati.VariazioneColori;
  slot->LumContrSatur = f.ParametriSalvati.LumContrSatur;
  slot->Grigio = f.ParametriSalvati.Grigio;
  // The slot is already restored here, so a window without a canvas still gets its slot values
  // back. The loop then reads its texts from that restored slot, which keeps string and slot in
  // agreement.
  if (!f.ImageEnX1) return;
  for (int campo : {CampoRiflette, CampoVariazioneColori, CampoLumContrSatur, CampoGrigio})
    aggiornaLayerStringa(*f.ImageEnX1, campo, TestoCampoSlot(*slot, campo));
}

}  // namespace q4
