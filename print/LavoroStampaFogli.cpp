// The files the print job writes and reads back, the sheets of facing pages written straight
// from their pages' rows, and the PDF files: the cover's of its one picture, the album's filled
// while the job runs.
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <utility>

#include "print/LavoroStampaInterno.h"

namespace q4::stampa {

namespace {

constexpr int kQualita = 100;
constexpr int kDpi = 300;

// `n` pixels of row y of the page from column x0 into `riga`; white where the page has none.
void RigaDiPagina(QRgb* riga, const QImage* pagina, int x0, int y, int n) {
  int copiati = 0;
  if (pagina && y < pagina->height() && x0 < pagina->width()) {
    copiati = std::min(n, pagina->width() - x0);
    std::memcpy(riga, reinterpret_cast<const QRgb*>(pagina->constScanLine(y)) + x0,
                size_t(copiati) * sizeof(QRgb));
  }
  std::fill(riga + copiati, riga + n, QRgb(0xffffffff));
}

}  // namespace

bool Rileggi(Contesto& c, const QString& percorso, QSize misura,
             const imaging::WrittenBytes& scritti, QByteArray* byte, QString& errore) {
  const qint64 inizio = c.cronologia.Ora();
  QSize riletta;
  if (!imaging::ReadBackJpeg(percorso, byte, riletta, errore, &scritti)) return false;
  if (riletta != misura) {
    errore = QStringLiteral("misura riletta diversa");
    return false;
  }
  c.cronologia.Segna(QFileInfo(percorso).fileName() + QStringLiteral(": rilettura"), inizio);
  return true;
}

bool Scrivi(Contesto& c, const QImage& im, const QString& percorso, imaging::WrittenBytes& scritti,
            QString& errore, const Codificato& codificato) {
  const qint64 inizio = c.cronologia.Ora();
  // Pages and the cover come opaque: the page itself when it is RGB32 already.
  const QImage righe = im.convertToFormat(QImage::Format_RGB32);
  if (!imaging::WriteJpegStripes(
          percorso, righe.width(), righe.height(), kQualita, kDpi,
          [&righe](int y0, int n, const imaging::JpegRows& sink) {
            return sink(righe.constScanLine(y0), righe.bytesPerLine(), n);
          },
          errore, &scritti, c.strisce, codificato))
    return false;
  c.cronologia.Segna(QFileInfo(percorso).fileName() + QStringLiteral(": scrittura"), inizio);
  return true;
}

bool ScriviFoglio(Contesto& c, const PaginaPronta* sinistra, const PaginaPronta* destra,
                  const QString& percorso, QSize& misura, imaging::WrittenBytes& scritti,
                  QString& errore, const Codificato& codificato) {
  const int b = c.L.abbondanza;
  misura = MisuraFoglio(c.misure, b);
  const int W = misura.width(), H = misura.height(), meta = c.misure.larghezza + b;
  // A page's picture's rows are copied as they are stored: 32 bits, opaque.
  const auto righeDi = [](const PaginaPronta* p) {
    return p && !p->parti ? p->immagine.convertToFormat(QImage::Format_RGB32) : QImage();
  };
  const QImage sx = righeDi(sinistra), dx = righeDi(destra);
  // Columns [x0, x0 + n) of a half's page into columns [da, da + n) of the band at its row y0.
  const auto mezzo = [](QImage& banda, const PaginaPronta* p, const QImage& righe, int da, int x0,
                        int n, int y0) {
    if (p && p->parti) {
      RighePagina(*p->parti, banda, da, x0, n, y0);
      return;
    }
    for (int i = 0; i < banda.height(); ++i)
      RigaDiPagina(reinterpret_cast<QRgb*>(banda.scanLine(i)) + da, p ? &righe : nullptr, x0,
                   y0 + i, n);
  };
  const qint64 inizio = c.cronologia.Ora();
  const bool scritto = imaging::WriteJpegStripes(
      percorso, W, H, kQualita, kDpi,
      [&](int da, int quante, const imaging::JpegRows& righe) {
        // Bands of rows that stay in the processor's cache from their making to their coding.
        constexpr int kBanda = 32;
        std::vector<QRgb> banda(size_t(W) * kBanda);
        for (int y0 = da; y0 < da + quante; y0 += kBanda) {
          const int n = std::min(kBanda, da + quante - y0);
          QImage rb(reinterpret_cast<uchar*>(banda.data()), W, n, qsizetype(W) * 4,
                    QImage::Format_RGB32);
          mezzo(rb, sinistra, sx, 0, 0, meta, y0);
          mezzo(rb, destra, dx, meta, b, W - meta, y0);
          if (!righe(rb.constBits(), rb.bytesPerLine(), n)) return false;
        }
        return true;
      },
      errore, &scritti, c.strisce, codificato);
  if (!scritto) return false;
  c.cronologia.Segna(QFileInfo(percorso).fileName() + QStringLiteral(": scrittura"), inizio);
  return true;
}

bool ScriviPdf(const QString& percorso, const std::vector<std::pair<QByteArray, QSize>>& pagine,
               const LavoroStampa& L, const QString& creatore, QString& errore) {
  imaging::ImagePdf pdf;
  if (!pdf.Open(percorso, errore)) return false;
  pdf.SetCreator(creatore);
  pdf.SetProducer(L.produttorePdf);
  for (const auto& [byte, misura] : pagine) {
    const QSizeF carta = CartaPdf(misura);
    pdf.SetPaperSize(carta.width(), carta.height());
    if (!pdf.AddJpeg(byte, errore)) return false;
  }
  return pdf.Close(errore);
}

bool PdfInCorso::Apri(const QString& percorso, const QString& creatore, const LavoroStampa& L,
                      size_t pagine, QString& errore) {
  attese_.resize(pagine);
  if (!pdf_.Open(percorso, errore)) return false;
  pdf_.SetCreator(creatore);
  pdf_.SetProducer(L.produttorePdf);
  return true;
}

void PdfInCorso::Lascia(size_t i, imaging::BytePieces byte, QSize misura) {
  std::lock_guard<std::mutex> g(m_);
  attese_[i] = {std::move(byte), misura};
}

bool PdfInCorso::Pronta() {
  std::lock_guard<std::mutex> g(m_);
  return prossima_ < attese_.size() && attese_[prossima_];
}

bool PdfInCorso::ScriviLaProssima(Cronologia& cronologia) {
  std::optional<std::pair<imaging::BytePieces, QSize>> p;
  {
    std::lock_guard<std::mutex> g(m_);
    if (prossima_ >= attese_.size() || !attese_[prossima_]) return false;
    p.swap(attese_[prossima_]);
  }
  const qint64 inizio = cronologia.Ora();
  if (errore_.isEmpty()) {
    const QSizeF carta = CartaPdf(p->second);
    pdf_.SetPaperSize(carta.width(), carta.height());
    pdf_.AddJpeg(p->first, errore_);
  }
  cronologia.Segna(QStringLiteral("pagina %1 del pdf: nel pdf").arg(prossima_ + 1), inizio);
  ++prossima_;
  return true;
}

bool PdfInCorso::Chiudi(Cronologia& cronologia, QString& errore) {
  while (ScriviLaProssima(cronologia)) {
  }
  if (errore_.isEmpty() && prossima_ < attese_.size()) errore_ = QStringLiteral("pagine mancanti");
  if (!errore_.isEmpty()) {
    errore = errore_;
    return false;
  }
  return pdf_.Close(errore);
}

}  // namespace q4::stampa
