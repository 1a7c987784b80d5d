// The two page steps of the editor window that a real album made slow: a layout applied to a page
// of 6 photos, and 10 pages added to a 20-page album. The photos are 24 MP (6000 x 4000 JPEGs,
// made once into a cache folder of the build), placed as the program places them: a copy in
// "FotoOrigine", a preview 700 pixels wide in the working folder (each page's previews with
// pixels of its own), every page built from its record with its page files. Both steps run
// headless on the real window, history on, as a user would have it; the working folder is in
// /dev/shm where there is one, so that a disk shared with other work does not decide the figures.
//
// Each step is set beside the same work done bare (libjpeg-turbo, QImage and QPainter,
// libdeflate and plain file writes, nothing of the program called), by turns of the three sides
// in an order that changes from turn to turn, the medians of the turns compared on wall time, the
// time the user waits, each side's processor time printed beside it (the program reads a page's
// previews side by side, which costs more processor time than reading them one after the other):
//   A layout: a turn is the strip's three layouts tried in a row on a page of its own. Bare: the
//     page's 6 previews read and decoded once a turn; then at each layout each photo brought to
//     the box the layout gives it by the nearest pixel (a turned photo to its box before the turn,
//     then turned by bilinear samples into the box it takes turned), as the page brings its
//     photos; the 6 pictures packed by libdeflate at level 1 into one zlib stream each, one
//     picture to a worker of Qt's pool; the page's layers file and objects file written; the
//     history step written (a copy of both files, its previews as second names of the previous
//     step's, its record of the files' sizes and CRCs); the page's thumbnail made (the photos
//     drawn on a copy of the page's background, brought to the thumbnail's size by the nearest
//     pixel) and written as a JPEG at quality 100. Target: 1.25.
//   10 pages added: a turn is as many additions as take 200 ms or more, each taken away again
//     untimed, set beside the bare decode of the shown page's 6 previews in turns as long. Target:
//     2. Beside it, without a target, the same work done bare: the empty page's layers file (its
//     background packed already, as the page shown holds it), objects file and thumbnail made
//     and written once and given to the other nine pages as second names of the same files, as
//     the program gives them, and the shown page's history started again: its step 1 written,
//     its previews copied.
// Beside the layouts, the old figure against the bare decode of the page's previews three times a
// turn is printed without a target. The bare side's inputs are the pages' preview
// files, the cells the program's layouts give (taken from an untimed first application on a page
// of its own, and held to every later one) and each page's background as the page shows it,
// packed untimed: neither side decodes or packs a background in its turn. What the bare side
// makes is checked against the program's on that first page and on the first addition: its
// pictures and its thumbnails at probe points, its layers files read back by the program's own
// reader with the same boxes and sizes and within a few per cent of the program's size, its
// history steps holding the same files. The program exits 1 when a check fails, 2 when a target
// is missed. Run with no argument; Q4_BENCH_GIRI=N takes more turns.
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <libdeflate.h>

#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "bench/comune/RenderNudo.h"
#include "bench/comune/Turni.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/FileLayout.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"
#include "platform/fs/CancellaDopo.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/shell/Locale.h"

namespace {

using namespace q4;

constexpr int kFoto = 6;
constexpr int kPagine = 20;
constexpr int kAggiunte = 10;
constexpr int kLayout = 3;
constexpr int kW = 6000, kH = 4000;
constexpr int kDpi = 300;
constexpr double kObiettivoLayout = 1.25, kObiettivoAggiunta = 2;
constexpr double kTurnoMinimo = 200;  // ms of a turn of additions, each side
// Changing how the photos are made changes this, so an old cache is made again.
const char* const kVersioneCache = "foto-1";

QString Cache() { return QStringLiteral(Q4_BENCH_CACHE); }
QString NomeFoto(int i) { return QStringLiteral("DSC_%1.jpg").arg(i, 4, 10, QLatin1Char('0')); }

// A camera-like picture: smooth light with edges and grain, so the file and its decode cost what
// a camera photo's do.
void CreaFotoInCache() {
  QDir().mkpath(Cache());
  QFile segno(Cache() + QStringLiteral("/versione"));
  if (segno.open(QIODevice::ReadOnly) && segno.readAll() == kVersioneCache) return;
  segno.close();
  for (int i = 0; i < kFoto; ++i) {
    QImage im(kW, kH, QImage::Format_RGB32);
    std::uint32_t seme = 2654435761u * std::uint32_t(i + 1);
    for (int y = 0; y < kH; ++y) {
      QRgb* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
      for (int x = 0; x < kW; ++x) {
        seme = seme * 1664525u + 1013904223u;
        const int grana = int((seme >> 24) & 31) - 16;
        const int bordo = ((x / 300 + y / 200 + i) & 3) == 0 ? 40 : 0;
        riga[x] = qRgb(std::clamp(60 + x * 150 / kW + grana + bordo, 0, 255),
                       std::clamp(50 + y * 150 / kH + grana, 0, 255),
                       std::clamp(90 + 40 * i + grana - bordo, 0, 255));
      }
    }
    im.save(Cache() + QLatin1Char('/') + NomeFoto(i), "JPEG", 92);
  }
  if (segno.open(QIODevice::WriteOnly)) segno.write(kVersioneCache);
}

// The 6 photos of a page in two rows of three, as a user would have placed them.
void PosaFoto(DatiPagina& pagina, int record) {
  for (int s = 1; s <= kFoto; ++s) {
    DatiFoto& d = pagina.Foto[std::size_t(s)];
    const QString base = NomeFoto(s - 1).chopped(4);
    d.NomeFotoOrigine = QStringLiteral("\\") + NomeFoto(s - 1);
    d.NomeFotoLocale = QStringLiteral("\\%1_%2_%3.jpg").arg(base).arg(record).arg(s);
    d.Orientamento = QStringLiteral("O");
    d.RapportoDim = 1.5f;
    d.Larghezza = 180;
    d.Altezza = 120;
    d.PosX = static_cast<std::int16_t>(30 + 210 * ((s - 1) % 3));
    d.PosY = static_cast<std::int16_t>(60 + 200 * ((s - 1) / 3));
    d.Trasparenza = 255;
  }
}

// The preview `da` written again as `a` with pixels of page `p`'s own (half a turn on every
// other page, its light shifted, its rows moved along by a step of the page's), at the quality
// and density of a preview: the same work to decode and to pack as the first page's.
bool AnteprimaDiversa(const QString& da, const QString& a, int p) {
  QImage im(da);
  if (im.isNull()) return false;
  im = im.convertToFormat(QImage::Format_RGB32);
  if (p % 2) im = im.mirrored(true, true);
  const int passo = (p * 37) % im.width(), luce = p % 24 - 12;
  for (int y = 0; y < im.height(); ++y) {
    QRgb* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
    std::rotate(riga, riga + passo, riga + im.width());
    for (int x = 0; x < im.width(); ++x)
      riga[x] = qRgb(std::clamp(qRed(riga[x]) + luce, 0, 255),
                     std::clamp(qGreen(riga[x]) - luce, 0, 255), qBlue(riga[x]));
  }
  im.setDotsPerMeterX(11811);  // 300 dpi
  im.setDotsPerMeterY(11811);
  return im.save(a, "JPEG", 100);
}

void MostraPagina(FormAlbum_libero& f, int record) {
  f.TextPagina->SetText(QString::number(record - 2));
  int invio = 13;
  f.TextPagina_KeyPress(invio);
}

// ---- the same work done bare ----------------------------------------------------------------

// A layer of a page as the bare side writes it: its place, its picture (opaque, 32 bits a pixel,
// its rows one after the other), its name text, and the picture packed.
struct LivelloNudo {
  QPoint posto;
  QImage foto;
  QByteArray nome;
  QByteArray pacco;  // the rows as one zlib stream
  quint32 crc = 0;   // of the rows
};

// The rows of one picture packed by libdeflate at level 1, its compressor kept by its thread.
void Impacchetta(LivelloNudo& l) {
  struct Proprio {
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    ~Proprio() { libdeflate_free_compressor(c); }
  };
  thread_local Proprio proprio;
  const auto* righe = reinterpret_cast<const char*>(l.foto.constBits());
  const size_t n = size_t(l.foto.sizeInBytes());
  l.crc = quint32(libdeflate_crc32(0, righe, n));
  l.pacco.resize(qsizetype(libdeflate_zlib_compress_bound(proprio.c, n)));
  l.pacco.truncate(qsizetype(
      libdeflate_zlib_compress(proprio.c, righe, n, l.pacco.data(), size_t(l.pacco.size()))));
}

// The pictures packed side by side, one to a worker, the largest first: this thread takes the
// first, Qt's shared pool the others. The state the pool's tasks share is theirs too, so a task
// that ends after the wait touches nothing gone.
void ImpacchettaTutti(std::vector<LivelloNudo*> livelli) {
  std::stable_sort(livelli.begin(), livelli.end(), [](const LivelloNudo* a, const LivelloNudo* b) {
    return a->foto.sizeInBytes() > b->foto.sizeInBytes();
  });
  struct Fine {
    std::mutex m;
    std::condition_variable cv;
    size_t mancano = 0;
  };
  auto fine = std::make_shared<Fine>();
  fine->mancano = livelli.empty() ? 0 : livelli.size() - 1;
  for (size_t i = 1; i < livelli.size(); ++i)
    QThreadPool::globalInstance()->start([fine, l = livelli[i]] {
      Impacchetta(*l);
      std::lock_guard lock(fine->m);
      if (--fine->mancano == 0) fine->cv.notify_all();
    });
  if (!livelli.empty()) Impacchetta(*livelli[0]);
  std::unique_lock lock(fine->m);
  fine->cv.wait(lock, [&] { return fine->mancano == 0; });
}

template <class T>
void Metti(QByteArray& b, T v) {
  const T grande = qToBigEndian(v);
  b.append(reinterpret_cast<const char*>(&grande), sizeof grande);
}

// A layers file of these layers, the first the background: each layer's head, its packed rows,
// the rows' CRC, and the CRC of the whole file at the end, every number big-endian.
QByteArray FileLivelli(const std::vector<const LivelloNudo*>& livelli) {
  qsizetype n = 64;
  for (const LivelloNudo* l : livelli) n += 64 + l->nome.size() + l->pacco.size();
  QByteArray b;
  b.reserve(n);
  b.append("Q4LYR\r\n\x1A", 8);
  Metti<quint32>(b, 1);  // version
  Metti<quint32>(b, quint32(livelli.size()));
  Metti<qint32>(b, 0);  // current layer
  Metti<qint32>(b, kDpi);
  Metti<qint32>(b, kDpi);
  for (const LivelloNudo* l : livelli) {
    Metti<qint32>(b, l->posto.x());
    Metti<qint32>(b, l->posto.y());
    Metti<qint32>(b, l->foto.width());
    Metti<qint32>(b, l->foto.height());
    Metti<quint64>(b, 0);   // no turn: the bits of 0.0
    Metti<qint32>(b, 255);  // opacity
    b.append(char(4));      // visible
    Metti<qint32>(b, 0);    // resample filter
    Metti<quint32>(b, quint32(l->nome.size()));
    b.append(l->nome);
    // Opaque or premultiplied 32-bit rows.
    b.append(char(l->foto.format() == QImage::Format_RGB32 ? 1 : 2));
    Metti<qint32>(b, l->foto.width());
    Metti<qint32>(b, l->foto.height());
    Metti<quint32>(b, quint32(l->pacco.size()));
    b.append(l->pacco);
    Metti<quint32>(b, l->crc);
  }
  Metti<quint32>(b, quint32(libdeflate_crc32(0, b.constData(), size_t(b.size()))));
  return b;
}

// The objects file of a page without texts.
QByteArray FileOggetti() {
  QByteArray b = "Q4OGGETTI 1\noggetti 0\n";
  char crc[16];
  std::snprintf(crc, sizeof crc, "crc %08x\n",
                unsigned(libdeflate_crc32(0, b.constData(), size_t(b.size()))));
  return b + crc;
}

// The page's thumbnail: the photos drawn on a copy of the background, the page brought to the
// thumbnail's size by the nearest pixel, as the page's own thumbnail is.
QImage Miniatura(const LivelloNudo& sfondo, const std::vector<LivelloNudo>& foto, QSize misura) {
  QImage pagina = sfondo.foto;
  if (!foto.empty()) {
    QPainter p(&pagina);
    for (const LivelloNudo& l : foto) p.drawImage(l.posto, l.foto);
  }
  return pagina.scaled(misura, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool Scrivi(const QString& percorso, const QByteArray& byte) {
  return rendernudo::Scrivi(percorso, byte, false);
}

// The thumbnail's size for a page of w x h pixels: 10 pixels wider than the page's float width,
// whole, its height in proportion.
QSize MisuraMiniaturaNuda(double larghezzaPagina, QSize pagina) {
  const int w = int(std::floor(larghezzaPagina + 10));
  return {w, int(std::llround(double(w) * pagina.height() / pagina.width()))};
}

// A photo's cell in a layout: where its layer stands, its box (the photo turned within it), the
// photo's angle, its layer's name.
struct Cella {
  QPoint posto;
  QSize misura;
  double gradi = 0;
  QByteArray nome;
  bool operator==(const Cella& c) const {
    return posto == c.posto && misura == c.misura && gradi == c.gradi;
  }
};

// The box of a turned photo before its turn: the one whose turned bounds are its cell's box.
QSize PrimaDelGiro(const Cella& c) {
  const double r = c.gradi * M_PI / 180.0, co = std::abs(std::cos(r)), si = std::abs(std::sin(r));
  const double d = co * co - si * si, W = c.misura.width(), H = c.misura.height();
  return {std::max(1, int(std::lround((W * co - H * si) / d))),
          std::max(1, int(std::lround((H * co - W * si) / d)))};
}

// The photo layers of the canvas as cells, each photo's angle from its slot.
std::vector<Cella> CelleDellaTela(const imaging::ImageCanvas& tela, const DatiPagina& pagina) {
  std::vector<Cella> v;
  for (int k = 1; k < tela.LayersCount() && k <= kFoto; ++k)
    v.push_back({QPoint(tela.LayersGetPosX(k), tela.LayersGetPosY(k)),
                 QSize(tela.LayersGetWidth(k), tela.LayersGetHeight(k)),
                 pagina.Foto[std::size_t(k)].Rotazione, tela.LayersGetName(k).toUtf8()});
  return v;
}

// A page's background as the bare side holds it: the page's picture, place and name as the
// canvas shows them, packed (untimed: neither side packs it in its turn).
LivelloNudo SfondoDellaTela(const imaging::ImageCanvas& tela) {
  LivelloNudo s;
  s.posto = QPoint(tela.LayersGetPosX(0), tela.LayersGetPosY(0));
  s.foto = tela.LayerAt(0).image.convertToFormat(QImage::Format_RGB32);
  s.nome = tela.LayersGetName(0).toUtf8();
  Impacchetta(s);
  return s;
}

// The parts of a bare turn of layouts, each summed over the turn.
struct PartiNude {
  turni::Tempo decodifica, riduzione, pacchi, file, miniatura;
};

// What a bare turn of layouts made at each layout, kept for the checks.
struct UscitaNuda {
  std::vector<std::vector<LivelloNudo>> foto;  // each layout's photo layers
  std::vector<QImage> miniature;               // each layout's thumbnail, as written
};

// A preview in the bare history: its file, and its size and CRC once a step holds it.
struct AnteprimaNuda {
  QString file, nome;
  qint64 misura = -1;
  quint32 crc = 0;
};

std::vector<AnteprimaNuda> AnteprimeNude(const QStringList& file) {
  std::vector<AnteprimaNuda> v;
  for (const QString& f : file) v.push_back({f, QFileInfo(f).fileName()});
  return v;
}

// A history step written bare into `storia`, as a step lands on disk: its layers and objects
// files, its folder with its previews (second names of the previous step's where that holds them,
// copies otherwise) and its record of the files' sizes and CRCs.
bool PassoNudo(const QString& storia, int passo, const QByteArray& lyr, const QByteArray& iev,
               std::vector<AnteprimaNuda>& anteprime) {
  const QString file = storia + QStringLiteral("/pagina %1").arg(passo);
  const QString cartella = storia + QStringLiteral("/passo_%1").arg(passo);
  const QString prima = storia + QStringLiteral("/passo_%1/ANTEPRIME/").arg(passo - 1);
  bool ok = Scrivi(file + QStringLiteral(".lyr"), lyr) &&
            Scrivi(file + QStringLiteral(".iev"), iev) &&
            QDir().mkpath(cartella + QStringLiteral("/ANTEPRIME"));
  const auto riga = [](const char* cosa, qint64 n, quint32 crc) {
    char r[64];
    std::snprintf(r, sizeof r, "%s %lld %08x", cosa, static_cast<long long>(n), unsigned(crc));
    return QByteArray(r);
  };
  const auto crc = [](const QByteArray& b) {
    return quint32(libdeflate_crc32(0, b.constData(), size_t(b.size())));
  };
  QByteArray registro = "Q4PASSO 1\n" + riga("livelli", lyr.size(), crc(lyr)) + ' ' +
                        riga("oggetti", iev.size(), crc(iev)) + '\n';
  for (AnteprimaNuda& a : anteprime) {
    const QString qui = cartella + QStringLiteral("/ANTEPRIME/") + a.nome;
    if (a.misura >= 0 && passo > 1) {
      ok = ::link(QFile::encodeName(prima + a.nome).constData(),
                  QFile::encodeName(qui).constData()) == 0 &&
           ok;
    } else {
      const QByteArray b = rendernudo::Leggi(a.file);
      a.misura = b.size();
      a.crc = crc(b);
      ok = !b.isEmpty() && Scrivi(qui, b) && ok;
    }
    registro += riga("file", a.misura, a.crc) + ' ' + a.nome.toUtf8() + '\n';
  }
  char fine[32];
  std::snprintf(fine, sizeof fine, "crc %08x\n", unsigned(crc(registro)));
  registro += fine;
  return Scrivi(cartella + QStringLiteral("/registro.txt"), registro) && ok;
}

// The previews of one page read and decoded, then the three layouts made on it bare: the page's
// files, its history steps 2 to 4 (step 1, its previews copied, stands in `storia` already, as
// showing the page makes it) and its thumbnail written into `cartella` under the page's names.
// False when a file does not read or a write fails.
bool LayoutNudi(std::vector<AnteprimaNuda>& anteprime, const LivelloNudo& sfondo,
                const std::vector<std::vector<Cella>>& celle, const QString& cartella, int record,
                QSize misuraMiniatura, PartiNude& parti, UscitaNuda* uscita = nullptr) {
  std::vector<QImage> decodificate;
  parti.decodifica += turni::Misura([&] {
    for (const AnteprimaNuda& a : anteprime)
      decodificate.push_back(rendernudo::Decodifica(rendernudo::Leggi(a.file)));
  });
  bool ok = std::none_of(decodificate.begin(), decodificate.end(),
                         [](const QImage& d) { return d.isNull(); });
  const QString base = cartella + QStringLiteral("/pagina %1").arg(record);
  for (size_t j = 0; ok && j < celle.size(); ++j) {
    if (celle[j].size() > decodificate.size()) return false;
    std::vector<LivelloNudo> foto(celle[j].size());
    parti.riduzione += turni::Misura([&] {
      for (size_t k = 0; k < foto.size(); ++k) {
        foto[k].posto = celle[j][k].posto;
        foto[k].nome = celle[j][k].nome;
        const Cella& c = celle[j][k];
        // A turned photo is brought to its box before the turn, then turned by bilinear samples
        // into the box it takes turned, its bare corners transparent, as the page turns it.
        const QImage ridotta =
            decodificate[k].scaled(c.gradi == 0 ? c.misura : PrimaDelGiro(c), Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation);
        foto[k].foto = c.gradi == 0
                           ? ridotta
                           : rendernudo::GirataNellaScatola(ridotta, c.gradi, c.misura, false);
      }
    });
    parti.pacchi += turni::Misura([&] {
      std::vector<LivelloNudo*> daFare;
      for (LivelloNudo& l : foto) daFare.push_back(&l);
      ImpacchettaTutti(daFare);
    });
    parti.file += turni::Misura([&] {
      std::vector<const LivelloNudo*> livelli{&sfondo};
      for (const LivelloNudo& l : foto) livelli.push_back(&l);
      const QByteArray lyr = FileLivelli(livelli), iev = FileOggetti();
      ok = Scrivi(base + QStringLiteral(".lyr"), lyr) &&
           Scrivi(base + QStringLiteral(".iev"), iev) &&
           PassoNudo(cartella + QStringLiteral("/Storia"), int(j) + 2, lyr, iev, anteprime) && ok;
    });
    QImage miniatura;
    parti.miniatura += turni::Misura([&] {
      miniatura = Miniatura(sfondo, foto, misuraMiniatura);
      ok = Scrivi(cartella + QStringLiteral("/Nav_pagina %1.jpg").arg(record),
                  rendernudo::Codifica(miniatura, kDpi)) &&
           ok;
    });
    if (uscita) {
      uscita->foto.push_back(std::move(foto));
      uscita->miniature.push_back(
          QImage(cartella + QStringLiteral("/Nav_pagina %1.jpg").arg(record)));
    }
  }
  return ok;
}

// The files a bare addition gives the 10 pages, and the shown page's history step.
struct AggiuntaNuda {
  LivelloNudo sfondo;                   // the empty pages' background, packed
  QByteArray lyrMostrata, ievMostrata;  // the shown page's files, for its step
  QStringList anteprimeMostrata;        // and its previews
  int prima = 0;                        // the first record added
  QSize misuraMiniatura;
};

// The empty page's files made once and written, the other nine pages' made second names of
// them, as the program makes them; the shown page's history started again, its step 1 written
// with its previews copied.
bool AggiungiNude(const AggiuntaNuda& d, const QString& cartella) {
  const QByteArray lyr = FileLivelli({&d.sfondo}), iev = FileOggetti();
  const QByteArray jpg = rendernudo::Codifica(Miniatura(d.sfondo, {}, d.misuraMiniatura), kDpi);
  const auto nomi = [&](int r) {
    return std::array<QByteArray, 3>{
        QFile::encodeName(cartella + QStringLiteral("/pagina %1.lyr").arg(r)),
        QFile::encodeName(cartella + QStringLiteral("/pagina %1.iev").arg(r)),
        QFile::encodeName(cartella + QStringLiteral("/Nav_pagina %1.jpg").arg(r))};
  };
  const auto primi = nomi(d.prima);
  bool ok = rendernudo::Scrivi(QFile::decodeName(primi[0]), lyr, false) &&
            rendernudo::Scrivi(QFile::decodeName(primi[1]), iev, false) &&
            rendernudo::Scrivi(QFile::decodeName(primi[2]), jpg, false);
  for (int r = d.prima + 1; ok && r < d.prima + kAggiunte; ++r) {
    const auto altri = nomi(r);
    for (size_t i = 0; i < altri.size(); ++i)
      ok = ::link(primi[i].constData(), altri[i].constData()) == 0 && ok;
  }
  std::vector<AnteprimaNuda> anteprime = AnteprimeNude(d.anteprimeMostrata);
  return PassoNudo(cartella + QStringLiteral("/Storia"), 1, d.lyrMostrata, d.ievMostrata,
                   anteprime) &&
         ok;
}

// Everything the bare side wrote into its folder removed, its history folder left empty.
void Svuota(const QString& cartella) {
  QDir(cartella).removeRecursively();
  QDir().mkpath(cartella + QStringLiteral("/Storia"));
}

// The old figure's bare side: the previews read and decoded, nothing else.
bool DecodificaNuda(const QStringList& anteprime) {
  bool ok = true;
  for (const QString& a : anteprime)
    ok = !rendernudo::Decodifica(rendernudo::Leggi(a)).isNull() && ok;
  return ok;
}

// The photos' boxes of a page, as "x,y wxh" each.
QStringList Caselle(const DatiPagina& pagina) {
  QStringList v;
  for (int s = 1; s <= kFoto; ++s) {
    const DatiFoto& d = pagina.Foto[std::size_t(s)];
    v << QStringLiteral("%1,%2 %3x%4").arg(d.PosX).arg(d.PosY).arg(d.Larghezza).arg(d.Altezza);
  }
  return v;
}

// ---- the checks -----------------------------------------------------------------------------

bool Controlla(bool ok, const char* cosa) {
  if (!ok) std::fprintf(stderr, "controllo non riuscito: %s\n", cosa);
  return ok;
}

// Two pictures of the same thing at probe points every `passo` pixels: each probe within 4
// levels plus one and a half times the program's local slope (two turns of one photo place its
// edges a little apart, two encodes of one page ring apart).
bool StessaImmagine(const QImage& programma, const QImage& nuda, int passo, const char* cosa) {
  const rendernudo::EsitoSonde e = rendernudo::ConfrontaSonde(programma, nuda, passo, 4, 1.5);
  if (e.fuori > 0 || e.sonde == 0)
    std::fprintf(stderr,
                 "%s: %dx%d contro %dx%d, %d sonde su %d fuori, la peggiore di %.1f livelli a "
                 "%d,%d\n",
                 cosa, programma.width(), programma.height(), nuda.width(), nuda.height(), e.fuori,
                 e.sonde, e.peggiore, e.dove.x(), e.dove.y());
  return Controlla(e.fuori == 0 && e.sonde > 0, cosa);
}

// The bare layers file read back by the program's reader: the layers, boxes and picture sizes
// of the program's own file, its size within `scarto` of the program's.
bool StessoFileLivelli(const QString& programma, const QString& nudo, double scarto,
                       const char* cosa) {
  imaging::ImageCanvas a, b;
  bool ok = a.LayersLoadFromFile(programma) && b.LayersLoadFromFile(nudo) &&
            a.LayersCount() == b.LayersCount();
  for (int k = 0; ok && k < a.LayersCount(); ++k)
    ok = a.LayersGetPosX(k) == b.LayersGetPosX(k) && a.LayersGetPosY(k) == b.LayersGetPosY(k) &&
         a.LayersGetWidth(k) == b.LayersGetWidth(k) &&
         a.LayersGetHeight(k) == b.LayersGetHeight(k) &&
         a.LayerAt(k).image.size() == b.LayerAt(k).image.size();
  const double pa = double(QFileInfo(programma).size()), pb = double(QFileInfo(nudo).size());
  if (ok && std::abs(pb - pa) > scarto * pa)
    std::fprintf(stderr, "%s: %.0f byte contro i %.0f del programma\n", cosa, pb, pa);
  return Controlla(ok && std::abs(pb - pa) <= scarto * pa, cosa);
}

// The files of a history step (its two files, its record, its previews by name and size), as
// "name size" lines: the program's step and the bare one hold the same.
QStringList FileDelPasso(const QString& storia, int passo) {
  QStringList v;
  const QString cartella = storia + QStringLiteral("/passo_%1").arg(passo);
  for (const QString& f : {storia + QStringLiteral("/pagina %1.lyr").arg(passo),
                           storia + QStringLiteral("/pagina %1.iev").arg(passo),
                           cartella + QStringLiteral("/registro.txt")})
    v << QFileInfo(f).fileName() + (QFileInfo::exists(f) ? QString() : QStringLiteral(" manca"));
  const QDir a(cartella + QStringLiteral("/ANTEPRIME"));
  for (const QFileInfo& f : a.entryInfoList(QDir::Files, QDir::Name))
    v << f.fileName() + QLatin1Char(' ') + QString::number(f.size());
  return v;
}

// One line of a figure without a target.
void StampaVecchia(const char* cosa, const turni::Confronto& c) {
  std::printf("  %s: %.1f ms (processore %.1f ms); %.2f x, processore %.2f x (senza obiettivo)\n",
              cosa, c.nudo.parete, c.nudo.processore, c.Parete(), c.Processore());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUARNELO4_PROGRAMMA", Q4_PROGRAM_DIR);
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  QTemporaryDir casa(shm.isDir() && shm.isWritable()
                         ? QStringLiteral("/dev/shm/bench_pages-XXXXXX")
                         : QDir::tempPath() + QStringLiteral("/bench_pages-XXXXXX"));
  const QString home = casa.path();
  for (const char* d : {"Documents", "Desktop", ".config", ".local/share", ".cache", ".run"})
    QDir().mkpath(home + QLatin1Char('/') + QLatin1String(d));
  QFile::setPermissions(home + QStringLiteral("/.run"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/.run")).toLocal8Bit());
  qputenv("XDG_DOCUMENTS_DIR", (home + QStringLiteral("/Documents")).toLocal8Bit());
  qputenv("XDG_DESKTOP_DIR", (home + QStringLiteral("/Desktop")).toLocal8Bit());
  QApplication app(argc, argv);
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral(","));
  // Every message is answered OK, every other dialog closed, as a user who goes on would.
  ui::testing::SetModalHook([](ui::Form& m) {
    QApplication::processEvents();
    if (auto* msg = dynamic_cast<FormMsg*>(&m)) {
      msg->PictOK_Click();
      return;
    }
    m.Unload();
  });
  CreaFotoInCache();

  {
    QFile storia(PercorsoProgrammaScrittura(QStringLiteral("StoriaSiNo.dat")));
    if (storia.open(QIODevice::WriteOnly)) storia.write("1\r\n");
  }
  FormAlbum_libero& f = forms().FormAlbum_libero();
  f.Show();
  ui::DoEvents();
  if (fondazione().StatoFinestre[0]) f.Form_Activate();
  if (CreaCartelleLavoro().fallito()) {
    std::fprintf(stderr, "cartella di lavoro non creata\n");
    return 1;
  }
  StatoAlbum& a = album();
  StatoFondazione& fo = fondazione();
  a.FormatoAlbum = QStringLiteral("orizz");
  a.TipoStampante = Vero;
  f.ImpostaFormatoPagina();
  a.NumeroPagine = static_cast<std::int16_t>(kPagine + 4);
  InizializzaReraRidad();
  a.PaginaCorrente = 3;
  a.FotoCorrente = 0;
  a.AlbumAperto = Vero;
  a.NomeAlbum = QStringLiteral("vacanze");
  nuovoAlbum().PagineRichieste = static_cast<std::int16_t>(kPagine);
  for (int i = 0; i < kFoto; ++i)
    QFile::copy(Cache() + QLatin1Char('/') + NomeFoto(i),
                fo.PercorsoFotoOrigine + QLatin1Char('/') + NomeFoto(i));

  // Every album page with its 6 photos: the first page's previews made by the program from the
  // photos, every other page's made from those with pixels of its own, as an album's pages hold
  // photos of their own (pages holding the very same pictures would find them packed already).
  imaging::ImageCanvas x2;
  for (int p = 1; p <= a.NumeroPagine; ++p) {
    DatiPagina& pagina = a.Pagine[std::size_t(p)];
    pagina.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    pagina.NumeroModello = 1 + p % 3;
    if (p < 3 || p > a.NumeroPagine - 2) continue;
    PosaFoto(pagina, p);
    for (int s = 1; s <= kFoto; ++s) {
      const DatiFoto& d = pagina.Foto[std::size_t(s)];
      const QString prima = AnteprimaFoto(a.Pagine[3].Foto[std::size_t(s)].NomeFotoLocale);
      if (p == 3) {
        if (CreaAnteprimaFoto(x2, d) != EsitoAnteprima::Scritta) {
          std::fprintf(stderr, "anteprima non scritta\n");
          return 1;
        }
      } else if (!AnteprimaDiversa(prima, AnteprimaFoto(d.NomeFotoLocale), p)) {
        std::fprintf(stderr, "anteprima non scritta\n");
        return 1;
      }
    }
  }
  for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    statoPagine().RicostruisciDaRecord = Vero;
    CostruisceLaPagina(f.FinestraDiPagina());
  }
  statoPagine().RicostruisciDaRecord = Falso;
  f.PosizionaNavigatore();
  f.riempiListaFoto();
  f.riempiNavigatore();
  // The loading panel the page strip's fill shows is put away, as opening an album does once its
  // strips are filled: left in view, every progress step of a build would paint it.
  f.Picture5->SetVisible(false);

  bool ok = true;
  // The previews of a page's photos, slot by slot: the pictures of its photo layers.
  const auto anteprime = [&](int r) {
    QStringList v;
    for (int s = 1; s <= kFoto; ++s)
      v << AnteprimaFoto(a.Pagine[std::size_t(r)].Foto[std::size_t(s)].NomeFotoLocale);
    return v;
  };
  const QString nuda = home + QStringLiteral("/nudo");
  QDir().mkpath(nuda + QStringLiteral("/Storia"));
  const auto attendi = [] { fs::AttendiCancellazioni(); };
  // The bare history's first step of page r, untimed, as showing the page makes the program's.
  const auto PassoUnoNudo = [&](int r) {
    std::vector<AnteprimaNuda> v = AnteprimeNude(anteprime(r));
    ok &= Controlla(
        PassoNudo(nuda + QStringLiteral("/Storia"), 1, rendernudo::Leggi(FileLivelliPagina(r)),
                  rendernudo::Leggi(FileOggettiPagina(r)), v),
        "il primo passo nudo");
    return v;
  };

  // ---- a layout applied ----------------------------------------------------------------------
  const int primo = 3;
  MostraPagina(f, primo);
  ok &= Controlla(f.ImageEnX1->LayersCount() == kFoto + 1, "la pagina mostra le sue 6 foto");
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout =
      QStringLiteral("fantasia\\");  // the family with layouts of 6 photos
  f.RiempiElencoLayout();
  ok &= Controlla(f.ImageEnMultiX4->ThumbCount() >= kLayout, "la striscia dei layout per 6 foto");
  if (!ok) return 1;
  const QSize misuraPagina = f.ImageEnX1->LayerAt(0).image.size();
  const QSize misuraMiniatura = MisuraMiniaturaNuda(fo.PaginaLarghezza, misuraPagina);

  // The first page, untimed: the cells the program's layouts give, and what it makes of them,
  // against what the bare side makes of the same previews.
  std::vector<std::vector<Cella>> celle;
  {
    fs::AttendiCancellazioni();
    const LivelloNudo sfondo = SfondoDellaTela(*f.ImageEnX1);
    std::vector<std::vector<QImage>> fotoProgramma;
    std::vector<QImage> miniatureProgramma;
    std::vector<QString> fileProgramma;
    for (int j = 0; j < kLayout; ++j) {
      const QStringList prima = Caselle(a.Pagine[std::size_t(primo)]);
      f.ImageEnMultiX4_ThumbClick(j);
      ok &= Controlla(Caselle(a.Pagine[std::size_t(primo)]) != prima,
                      "il layout ha spostato le foto");
      celle.push_back(CelleDellaTela(*f.ImageEnX1, a.Pagine[std::size_t(primo)]));
      std::vector<QImage> foto;
      for (int k = 1; k < f.ImageEnX1->LayersCount(); ++k) {
        foto.push_back(f.ImageEnX1->LayerAt(k).image);
        ok &= Controlla(foto.back().size() == celle.back()[std::size_t(k - 1)].misura,
                        "ogni foto portata alla sua casella");
      }
      fotoProgramma.push_back(foto);
      miniatureProgramma.push_back(QImage(MiniaturaPagina(primo)));
      const QString copia = home + QStringLiteral("/programma %1.lyr").arg(j);
      QFile::remove(copia);
      ok &= Controlla(QFile::copy(FileLivelliPagina(primo), copia), "i file della pagina");
      fileProgramma.push_back(copia);
    }
    attendi();
    ok &= Controlla(celle.size() == kLayout && celle[0].size() == kFoto, "le celle dei layout");
    PartiNude parti;
    UscitaNuda uscita;
    std::vector<AnteprimaNuda> passi = PassoUnoNudo(primo);
    ok &= Controlla(LayoutNudi(passi, sfondo, celle, nuda, primo, misuraMiniatura, parti, &uscita),
                    "il lavoro nudo scrive i suoi file");
    for (int j = 0; ok && j < kLayout; ++j) {
      for (int k = 0; k < kFoto; ++k)
        ok &= StessaImmagine(fotoProgramma[j][k], uscita.foto[j][k].foto, 8,
                             "le foto nude come quelle della pagina");
      ok &= Controlla(miniatureProgramma[j].size() == misuraMiniatura,
                      "la miniatura della misura nuda");
      ok &= StessaImmagine(miniatureProgramma[j], uscita.miniature[j], 12,
                           "la miniatura nuda come quella della pagina");
      // The bare layers file of the last layout stands in the bare folder; each layout's own is
      // written again for the check.
      std::vector<const LivelloNudo*> livelli{&sfondo};
      for (const LivelloNudo& l : uscita.foto[j]) livelli.push_back(&l);
      const QString mio = nuda + QStringLiteral("/controllo.lyr");
      ok &= Controlla(Scrivi(mio, FileLivelli(livelli)), "il file dei livelli nudo");
      ok &= StessoFileLivelli(fileProgramma[j], mio, 0.03,
                              "il file dei livelli nudo come quello della pagina");
      ok &= Controlla(FileDelPasso(CartellaStoria(f.FinestraDiPagina()), j + 2) ==
                          FileDelPasso(nuda + QStringLiteral("/Storia"), j + 2),
                      "il passo nudo come quello del programma");
    }
    std::printf("file dei livelli della pagina dopo i layout: %lld byte, sha256 %s\n",
                static_cast<long long>(QFileInfo(fileProgramma.back()).size()),
                QCryptographicHash::hash(rendernudo::Leggi(fileProgramma.back()),
                                         QCryptographicHash::Sha256)
                    .toHex()
                    .constData());
    Svuota(nuda);
  }
  if (!ok) return 1;

  // The timed turns, a page each: the program's three layouts, the bare side's on the same
  // previews and cells, the bare decode of the previews three times, in an order that changes
  // from turn to turn. The work the page shown left behind (its old history deleted on a worker)
  // is over before a turn starts, and the work a turn hands over is over before the next.
  // Q4_BENCH_GIRI: more turns (up to a page each), for a steadier figure or a profiler.
  const int turniLayout =
      std::clamp(qEnvironmentVariableIntValue("Q4_BENCH_GIRI"), 11, kPagine - 1);
  turni::Lato layout, nudoLayout, decodificaLayout;
  PartiNude parti;
  for (int turno = 0; turno < turniLayout && ok; ++turno) {
    const int r = primo + 1 + turno;
    MostraPagina(f, r);
    attendi();
    const LivelloNudo sfondo = SfondoDellaTela(*f.ImageEnX1);
    const QStringList file = anteprime(r);
    for (int k = 0; k < 3; ++k) {
      const int lato = (turno + k) % 3;
      if (lato == 0) {
        std::vector<std::vector<Cella>> date;
        layout.Aggiungi(turni::Misura([&] {
          for (int j = 0; j < kLayout; ++j) {
            f.ImageEnMultiX4_ThumbClick(j);
            date.push_back(CelleDellaTela(*f.ImageEnX1, a.Pagine[std::size_t(r)]));
          }
        }));
        attendi();
        // Every photo stands in the cell the first page's layouts gave it, as its slot says.
        ok &= Controlla(date == celle, "ogni layout dà le sue celle a ogni pagina");
        const DatiPagina& pg = a.Pagine[std::size_t(r)];
        for (int s = 1; s <= kFoto; ++s)
          ok &= Controlla(f.ImageEnX1->LayersGetPosX(s) == pg.Foto[std::size_t(s)].PosX &&
                              f.ImageEnX1->LayersGetPosY(s) == pg.Foto[std::size_t(s)].PosY,
                          "ogni foto al posto della sua cella");
        ok &= Controlla(QFileInfo::exists(FileLivelliPagina(r)), "i file della pagina");
      } else if (lato == 1) {
        std::vector<AnteprimaNuda> passi = PassoUnoNudo(r);
        bool scritti = false;
        nudoLayout.Aggiungi(turni::Misura(
            [&] { scritti = LayoutNudi(passi, sfondo, celle, nuda, r, misuraMiniatura, parti); }));
        ok &= Controlla(scritti, "il lavoro nudo scrive i suoi file");
        Svuota(nuda);
      } else {
        bool letti = false;
        decodificaLayout.Aggiungi(turni::Misura([&] {
          letti = true;
          for (int j = 0; j < kLayout; ++j) letti = DecodificaNuda(file) && letti;
        }));
        ok &= Controlla(letti, "le anteprime lette");
      }
    }
  }
  if (!ok) return 1;

  // ---- 10 pages added ------------------------------------------------------------------------
  // Each run adds 10 pages to the 20 and, untimed, takes them away again; the bare side writes
  // what the addition writes from what the page shown holds.
  const int record = 5;
  MostraPagina(f, record);
  attendi();
  const int primaAggiunta = kPagine + 3;
  AggiuntaNuda datiNudi;
  datiNudi.sfondo = SfondoDellaTela(*f.ImageEnX1);
  datiNudi.prima = primaAggiunta;
  datiNudi.misuraMiniatura = misuraMiniatura;
  const QStringList fileMostrata = anteprime(record);
  datiNudi.anteprimeMostrata = fileMostrata;
  const auto preparaAggiunta = [&] {
    f.PictPagine_Click();
    while (nuovoAlbum().PagineRichieste < kPagine + kAggiunte) f.PictAvanti_Click();
    attendi();
  };
  const auto aggiungi = [&] { f.Pict_ok_pagine_Click(); };
  // What the first addition wrote, which every later one must write again.
  std::vector<QByteArray> scrittiPrima;
  const auto scrittiDallAggiunta = [&] {
    std::vector<QByteArray> v;
    for (int p = primaAggiunta; p < primaAggiunta + kAggiunte; ++p)
      for (const QString& n : {FileLivelliPagina(p), FileOggettiPagina(p), MiniaturaPagina(p)})
        v.push_back(rendernudo::Leggi(n));
    return v;
  };
  // The addition as the user sees it and as it lands on disk.
  const auto controllaAggiunta = [&] {
    ok &= Controlla(a.NumeroPagine == kPagine + kAggiunte + 4, "30 pagine");
    ok &= Controlla(f.ImageEnMultiX2->ThumbCount() == kPagine + kAggiunte + 2,
                    "la striscia delle pagine");
    ok &= Controlla(a.PaginaCorrente == record && f.ImageEnX1->LayersCount() == kFoto + 1,
                    "la pagina di prima di nuovo in vista");
    ok &=
        Controlla(scrittiDallAggiunta() == scrittiPrima, "ogni aggiunta scrive i file della prima");
  };
  // The 10 pages taken away again, the question answered yes, for the next run.
  const auto togliAggiunta = [&] {
    MostraPagina(f, record);
    f.PictPagine_Click();
    while (nuovoAlbum().PagineRichieste > kPagine) f.PictIndietro_Click();
    f.Pict_ok_pagine_Click();
    ok &= Controlla(a.NumeroPagine == kPagine + 4 &&
                        !QFileInfo::exists(FileLivelliPagina(kPagine + kAggiunte + 2)),
                    "le 10 pagine tolte di nuovo");
    MostraPagina(f, record);
    attendi();
  };
  const auto togli = [&] {
    attendi();
    controllaAggiunta();
    togliAggiunta();
  };

  // The first addition, untimed: every page added holds what building it alone from its record
  // writes, and the bare side writes the same from what the page shown holds.
  {
    preparaAggiunta();
    aggiungi();
    attendi();
    datiNudi.lyrMostrata = rendernudo::Leggi(FileLivelliPasso(f.FinestraDiPagina(), 1));
    datiNudi.ievMostrata = rendernudo::Leggi(FileOggettiPasso(f.FinestraDiPagina(), 1));
    ok &= Controlla(!datiNudi.lyrMostrata.isEmpty() && !datiNudi.ievMostrata.isEmpty(),
                    "il passo della pagina mostrata");
    scrittiPrima = scrittiDallAggiunta();
    controllaAggiunta();
    for (int p = primaAggiunta; p < primaAggiunta + kAggiunte; ++p) {
      const QByteArray livelli = rendernudo::Leggi(FileLivelliPagina(p)),
                       oggetti = rendernudo::Leggi(FileOggettiPagina(p)),
                       miniatura = rendernudo::Leggi(MiniaturaPagina(p));
      QFile::remove(MiniaturaPagina(p));
      a.PaginaCorrente = static_cast<std::int16_t>(p);
      statoPagine().RicostruisciDaRecord = Vero;
      CostruisceLaPagina(f.FinestraDiPagina());
      statoPagine().RicostruisciDaRecord = Falso;
      ok &= Controlla(!livelli.isEmpty() && livelli == rendernudo::Leggi(FileLivelliPagina(p)) &&
                          oggetti == rendernudo::Leggi(FileOggettiPagina(p)) &&
                          miniatura == rendernudo::Leggi(MiniaturaPagina(p)),
                      "le pagine aggiunte come le scrive la loro costruzione");
    }
    ok &= Controlla(AggiungiNude(datiNudi, nuda), "l'aggiunta nuda scrive i suoi file");
    ok &= Controlla(FileDelPasso(CartellaStoria(f.FinestraDiPagina()), 1) ==
                        FileDelPasso(nuda + QStringLiteral("/Storia"), 1),
                    "il passo nudo come quello del programma");
    for (int p = primaAggiunta; p < primaAggiunta + kAggiunte; ++p) {
      const QString lyr = nuda + QStringLiteral("/pagina %1.lyr").arg(p);
      ok &= StessoFileLivelli(FileLivelliPagina(p), lyr, 0.01,
                              "il file dei livelli nudo come quello della pagina aggiunta");
      ok &= Controlla(rendernudo::Leggi(nuda + QStringLiteral("/pagina %1.iev").arg(p)) ==
                          rendernudo::Leggi(FileOggettiPagina(p)),
                      "il file degli oggetti nudo come quello della pagina aggiunta");
      const QImage miniatura(MiniaturaPagina(p));
      ok &= Controlla(miniatura.size() == misuraMiniatura, "la miniatura della misura nuda");
      ok &= StessaImmagine(miniatura, QImage(nuda + QStringLiteral("/Nav_pagina %1.jpg").arg(p)),
                           12, "la miniatura nuda come quella della pagina aggiunta");
    }
    Svuota(nuda);
    togliAggiunta();
  }
  if (!ok) return 1;

  const int turniAggiunta = std::max(9, qEnvironmentVariableIntValue("Q4_BENCH_GIRI"));
  turni::Lato aggiunta, nudoAggiunta, decodificaAggiunta;
  int volteProgramma = 0, volteNudo = 0, volteDecodifica = 0;
  for (int turno = 0; turno < turniAggiunta && ok; ++turno)
    for (int k = 0; k < 3; ++k) {
      const int lato = (turno + k) % 3;
      int volte = 0;
      if (lato == 0) {
        aggiunta.Aggiungi(
            turni::TurnoDiAlmeno(kTurnoMinimo, preparaAggiunta, aggiungi, togli, &volte));
        volteProgramma += volte;
      } else if (lato == 1) {
        bool scritti = true;
        nudoAggiunta.Aggiungi(turni::TurnoDiAlmeno(
            kTurnoMinimo, [] {}, [&] { scritti = AggiungiNude(datiNudi, nuda) && scritti; },
            [&] { Svuota(nuda); }, &volte));
        ok &= Controlla(scritti, "l'aggiunta nuda scrive i suoi file");
        volteNudo += volte;
      } else {
        bool letti = true;
        decodificaAggiunta.Aggiungi(turni::TurnoDiAlmeno(
            kTurnoMinimo, [] {}, [&] { letti = DecodificaNuda(fileMostrata) && letti; }, [] {},
            &volte));
        ok &= Controlla(letti, "le anteprime lette");
        volteDecodifica += volte;
      }
    }
  ui::testing::SetModalHook({});
  if (!ok) return 1;

  // ---- the figures ---------------------------------------------------------------------------
  const turni::Confronto cLayout = turni::Confronta(layout, nudoLayout);
  turni::Stampa("3 layout provati su una pagina di 6 foto", "lo stesso lavoro nudo", cLayout,
                kObiettivoLayout, layout.Turni());
  const auto parte = [&](const turni::Tempo& t, int per) {
    return t.parete / double(nudoLayout.Turni() * per);
  };
  std::printf(
      "  il lavoro nudo, in media: decodifica delle 6 anteprime %.1f ms a turno; a ogni layout "
      "riduzioni %.2f ms, impacchettamento %.1f ms (processore %.1f ms), file della pagina e del "
      "passo %.2f ms, miniatura %.1f ms\n",
      parte(parti.decodifica, 1), parte(parti.riduzione, kLayout), parte(parti.pacchi, kLayout),
      parti.pacchi.processore / double(nudoLayout.Turni() * kLayout), parte(parti.file, kLayout),
      parte(parti.miniatura, kLayout));
  StampaVecchia("come prima, contro la decodifica nuda delle sue anteprime, 3 volte",
                turni::Confronta(layout, decodificaLayout, true));
  const turni::Confronto cAggiunta = turni::Confronta(aggiunta, decodificaAggiunta);
  turni::Stampa("10 pagine aggiunte a 20", "la decodifica nuda delle 6 anteprime della pagina",
                cAggiunta, kObiettivoAggiunta, aggiunta.Turni());
  std::printf(
      "  turni di almeno %.0f ms: %.1f aggiunte a turno, %.1f aggiunte nude, %.1f decodifiche\n",
      kTurnoMinimo, double(volteProgramma) / turniAggiunta, double(volteNudo) / turniAggiunta,
      double(volteDecodifica) / turniAggiunta);
  StampaVecchia("come prima, contro lo stesso lavoro nudo",
                turni::Confronta(aggiunta, nudoAggiunta, true));
  return cLayout.Entro(kObiettivoLayout) && cAggiunta.Entro(kObiettivoAggiunta) ? 0 : 2;
}
