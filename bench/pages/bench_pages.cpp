// The two page steps of the editor window that a real album made slow: a layout applied to a page
// of 6 photos, and 10 pages added to a 20-page album. The photos are 24 MP (6000 x 4000 JPEGs,
// made once into a cache folder of the build), placed as the program places them: a copy in
// "FotoOrigine", a preview 700 pixels wide in the working folder (each page's previews with
// pixels of its own), every page built from its record with its page files. Both steps run
// headless on the real window, history on, as a user would have it.
//
// Each step is held against the bare decode of the page's 6 previews by libjpeg-turbo, by turns
// in the same run (a turn of the layout: the strip's three layouts tried on a page of its own;
// a turn of the pages: 10 added, then taken away untimed), the medians of the turns compared,
// wall time and processor time each: target at most 2 times for both. Beside the layout, the
// part no build can do without: the previews decoded and the pictures packed (by libdeflate at
// level 1, as the layers file packs them), bare, and the same packing by zlib at level 1. The
// steps' results are checked (the photos in the layout's cells, the pages added with their files,
// as building each alone writes them), and the program exits non-zero when a check fails or a
// target is missed. Run with no argument.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

extern "C" {
#include <jpeglib.h>
}

#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "bench/comune/Turni.h"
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
constexpr int kW = 6000, kH = 4000;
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

// libjpeg-turbo alone: the file read and decoded into 32-bit rows, as the canvas keeps them.
bool DecodificaNuda(const QStringList& file) {
  for (const QString& p : file) {
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(b.constData()),
                 static_cast<unsigned long>(b.size()));
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d);
    std::vector<unsigned char> pixel(std::size_t(d.output_width) * d.output_height * 4);
    while (d.output_scanline < d.output_height) {
      JSAMPROW riga = pixel.data() + std::size_t(d.output_scanline) * d.output_width * 4;
      jpeg_read_scanlines(&d, &riga, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
  }
  return true;
}

void MostraPagina(FormAlbum_libero& f, int record) {
  f.TextPagina->SetText(QString::number(record - 2));
  int invio = 13;
  f.TextPagina_KeyPress(invio);
}

QByteArray Contenuto(const QString& percorso) {
  QFile f(percorso);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of the page's photo layers in the form the layers file keeps them (opaque or
// premultiplied colour, grey), each with the length of its pixels and of its rows.
struct Righe {
  QByteArray byte;
  int pixel = 4;
  qsizetype riga = 0;
};

std::vector<Righe> RigheDeiLivelli(const imaging::ImageCanvas& tela) {
  std::vector<Righe> righe;
  for (int k = 1; k < tela.LayersCount(); ++k) {
    QImage im = tela.LayerAt(k).image;
    if (im.isNull()) continue;
    if (im.format() != QImage::Format_RGB32 && im.format() != QImage::Format_Grayscale8)
      im = im.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Righe r;
    r.pixel = im.format() == QImage::Format_Grayscale8 ? 1 : 4;
    r.riga = qsizetype(im.width()) * r.pixel;
    r.byte = QByteArray(r.riga * im.height(), Qt::Uninitialized);
    for (int y = 0; y < im.height(); ++y)
      std::memcpy(r.byte.data() + qsizetype(y) * r.riga, im.constScanLine(y), std::size_t(r.riga));
    righe.push_back(std::move(r));
  }
  return righe;
}

// The packing no layers file of the page in its new cells can do without, bare, on one thread:
// the rows gathered untimed, then packed by libdeflate at level 1 into one zlib stream each, as
// the file keeps them.
turni::Tempo ImpacchettaNudo(const std::vector<Righe>& righe) {
  QByteArray fuori;
  libdeflate_compressor* c = libdeflate_alloc_compressor(1);
  const turni::Tempo t = turni::Misura([&] {
    for (const Righe& r : righe) {
      fuori.resize(qsizetype(libdeflate_zlib_compress_bound(c, std::size_t(r.byte.size()))));
      fuori.truncate(
          qsizetype(libdeflate_zlib_compress(c, r.byte.constData(), std::size_t(r.byte.size()),
                                             fuori.data(), std::size_t(fuori.size()))));
    }
  });
  libdeflate_free_compressor(c);
  return t;
}

// The same rows through zlib alone at its fastest level, as the layers file packed them before
// its own writer: what that writer saves.
turni::Tempo ImpacchettaZlib(const std::vector<Righe>& righe) {
  QByteArray fuori;
  return turni::Misura([&] {
    for (const Righe& r : righe) {
      uLongf n = compressBound(uLong(r.byte.size()));
      fuori.resize(qsizetype(n));
      compress2(reinterpret_cast<Bytef*>(fuori.data()), &n,
                reinterpret_cast<const Bytef*>(r.byte.constData()), uLong(r.byte.size()), 1);
    }
  });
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

bool Controlla(bool ok, const char* cosa) {
  if (!ok) std::fprintf(stderr, "controllo non riuscito: %s\n", cosa);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUARNELO4_PROGRAMMA", Q4_PROGRAM_DIR);
  QTemporaryDir casa;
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
  // The previews of a page's photos, which the bare side decodes.
  const auto anteprime = [&](int r) {
    QStringList v;
    for (int s = 1; s <= kFoto; ++s)
      v << AnteprimaFoto(a.Pagine[std::size_t(r)].Foto[std::size_t(s)].NomeFotoLocale);
    return v;
  };
  const auto nuda = [&](int r) {
    const QStringList file = anteprime(r);
    bool letta = true;
    const turni::Tempo t = turni::Misura([&] { letta = DecodificaNuda(file); });
    ok &= Controlla(letta, "le anteprime lette");
    return t;
  };

  // ---- a layout applied ----------------------------------------------------------------------
  // Each turn is a page of its own, on which the three layouts of the strip are tried in a row,
  // as a user tries them: the first decodes the page's previews, every one packs the page's
  // pictures in their new cells. Each application is set beside the bare decode of the page's
  // previews, the order of the two sides changed from turn to turn; the work the page shown
  // left behind (its old history deleted on a worker) is over before the turn starts.
  const int primo = 3;
  MostraPagina(f, primo);
  ok &= Controlla(f.ImageEnX1->LayersCount() == kFoto + 1, "la pagina mostra le sue 6 foto");
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout =
      QStringLiteral("fantasia\\");  // the family with layouts of 6 photos
  f.RiempiElencoLayout();
  ok &= Controlla(f.ImageEnMultiX4->ThumbCount() >= 3, "la striscia dei layout per 6 foto");
  if (!ok) return 1;
  constexpr int kLayout = 3;
  // Q4_BENCH_GIRI: more turns (up to a page each), for a steadier figure or a profiler.
  const int turniLayout = std::clamp(qEnvironmentVariableIntValue("Q4_BENCH_GIRI"), 7, kPagine);
  turni::Lato layout, nudoLayout, pacchi, pacchiZlib;
  QByteArray improntaLivelli;
  qint64 dimensioneLivelli = 0;
  for (int turno = 0; turno < turniLayout; ++turno) {
    const int r = primo + turno;
    MostraPagina(f, r);
    fs::AttendiCancellazioni();
    turni::Tempo programma, nudo, pacco, paccoZlib;
    for (int j = 0; j < kLayout; ++j) {
      const QStringList prima = Caselle(a.Pagine[std::size_t(r)]);
      if (turno % 2 == 0) nudo += nuda(r);
      programma += turni::Misura([&] { f.ImageEnMultiX4_ThumbClick(j); });
      if (turno % 2 == 1) nudo += nuda(r);
      // Every photo stands where the layout's cell put it, with the size the cell gave it.
      const DatiPagina& pg = a.Pagine[std::size_t(r)];
      for (int s = 1; s <= kFoto; ++s) {
        const DatiFoto& d = pg.Foto[std::size_t(s)];
        ok &= Controlla(
            f.ImageEnX1->LayersGetPosX(s) == d.PosX && f.ImageEnX1->LayersGetPosY(s) == d.PosY,
            "ogni foto al posto della sua cella");
      }
      ok &= Controlla(Caselle(pg) != prima, "il layout ha spostato le foto");
      ok &= Controlla(QFileInfo::exists(FileLivelliPagina(r)), "i file della pagina");
      const std::vector<Righe> righe = RigheDeiLivelli(*f.ImageEnX1);
      pacco += ImpacchettaNudo(righe);
      paccoZlib += ImpacchettaZlib(righe);
    }
    if (r == primo) {
      dimensioneLivelli = QFileInfo(FileLivelliPagina(r)).size();
      // The file's digest too: a change in how pictures are packed shows here as well as in
      // its size.
      improntaLivelli =
          QCryptographicHash::hash(Contenuto(FileLivelliPagina(r)), QCryptographicHash::Sha256)
              .toHex();
    }
    layout.Aggiungi(programma);
    nudoLayout.Aggiungi(nudo);
    pacchi.Aggiungi(pacco);
    pacchiZlib.Aggiungi(paccoZlib);
  }

  // ---- 10 pages added ------------------------------------------------------------------------
  // Each turn adds 10 pages to the 20 beside the bare decode of the shown page's previews, and,
  // untimed, takes them away again.
  const int record = 5;
  MostraPagina(f, record);
  const int turniAggiunta = std::max(9, qEnvironmentVariableIntValue("Q4_BENCH_GIRI"));
  turni::Lato aggiunta, nudoAggiunta;
  for (int turno = 0; turno < turniAggiunta && ok; ++turno) {
    f.PictPagine_Click();
    while (nuovoAlbum().PagineRichieste < kPagine + kAggiunte) f.PictAvanti_Click();
    fs::AttendiCancellazioni();
    if (turno % 2 == 0) nudoAggiunta.Aggiungi(nuda(record));
    aggiunta.Aggiungi(turni::Misura([&] { f.Pict_ok_pagine_Click(); }));
    if (turno % 2 == 1) nudoAggiunta.Aggiungi(nuda(record));
    ok &= Controlla(a.NumeroPagine == kPagine + kAggiunte + 4, "30 pagine");
    ok &= Controlla(f.ImageEnMultiX2->ThumbCount() == kPagine + kAggiunte + 2,
                    "la striscia delle pagine");
    for (int p = kPagine + 3; p <= kPagine + kAggiunte + 2; ++p)
      ok &= Controlla(
          QFileInfo::exists(FileLivelliPagina(p)) && QFileInfo::exists(MiniaturaPagina(p)),
          "i file delle pagine aggiunte");
    ok &= Controlla(a.PaginaCorrente == record && f.ImageEnX1->LayersCount() == kFoto + 1,
                    "la pagina di prima di nuovo in vista");
    // Every page added holds what building it alone from its record writes.
    for (int p = kPagine + 3; p <= kPagine + kAggiunte + 2; ++p) {
      const QByteArray livelli = Contenuto(FileLivelliPagina(p)),
                       oggetti = Contenuto(FileOggettiPagina(p)),
                       miniatura = Contenuto(MiniaturaPagina(p));
      QFile::remove(MiniaturaPagina(p));
      a.PaginaCorrente = static_cast<std::int16_t>(p);
      statoPagine().RicostruisciDaRecord = Vero;
      CostruisceLaPagina(f.FinestraDiPagina());
      statoPagine().RicostruisciDaRecord = Falso;
      ok &= Controlla(!livelli.isEmpty() && livelli == Contenuto(FileLivelliPagina(p)) &&
                          oggetti == Contenuto(FileOggettiPagina(p)) &&
                          miniatura == Contenuto(MiniaturaPagina(p)),
                      "le pagine aggiunte come le scrive la loro costruzione");
    }
    MostraPagina(f, record);
    // The 10 pages taken away again, the question answered yes, for the next turn.
    f.PictPagine_Click();
    while (nuovoAlbum().PagineRichieste > kPagine) f.PictIndietro_Click();
    f.Pict_ok_pagine_Click();
    ok &= Controlla(a.NumeroPagine == kPagine + 4 &&
                        !QFileInfo::exists(FileLivelliPagina(kPagine + kAggiunte + 2)),
                    "le 10 pagine tolte di nuovo");
    MostraPagina(f, record);
  }

  // Both steps are held to the target on processor time too: the program packs a page's
  // pictures on every free core where the bare decode works on one, so on wall time alone a
  // quiet machine and a loaded one would give different verdicts.
  const turni::Confronto cLayout = turni::Confronta(layout, nudoLayout, true);
  const turni::Confronto cAggiunta = turni::Confronta(aggiunta, nudoAggiunta, true);
  turni::Stampa("3 layout provati su una pagina di 6 foto",
                "la decodifica nuda delle sue anteprime, 3 volte", cLayout, 2, layout.Turni());
  // What no build of the page in its new cells can do without: the previews decoded and the
  // photos' pictures packed, each bare; no target, it tells how far the layout is from its floor.
  const turni::Tempo pacco = pacchi.Mediane(), paccoZlib = pacchiZlib.Mediane();
  // The previews are decoded once a turn (the second and third layouts find them decoded), the
  // pictures packed at each layout.
  const double pavimento = pacco.processore + cLayout.nudo.processore / kLayout;
  std::printf(
      "  di cui non evitabile: l'impacchettamento nudo delle foto nelle loro celle (libdeflate al "
      "livello 1, un thread) %.1f ms (processore %.1f ms) = %.2f x la decodifica "
      "nuda (processore %.2f x); decodifica e impacchettamento nudi, processore %.2f x; il "
      "layout ne è %.2f x\n",
      pacco.parete, pacco.processore, pacco.parete / cLayout.nudo.parete,
      pacco.processore / cLayout.nudo.processore, pavimento / cLayout.nudo.processore,
      cLayout.programma.processore / pavimento);
  std::printf(
      "  le stesse righe con zlib al livello 1, come erano impacchettate prima: %.1f ms "
      "(processore %.1f ms) = %.2f x la decodifica nuda\n",
      paccoZlib.parete, paccoZlib.processore, paccoZlib.parete / cLayout.nudo.parete);
  std::printf("file dei livelli della pagina dopo i layout: %lld byte, sha256 %s\n",
              static_cast<long long>(dimensioneLivelli), improntaLivelli.constData());
  turni::Stampa("10 pagine aggiunte a 20", "la decodifica nuda delle 6 anteprime della pagina",
                cAggiunta, 2, aggiunta.Turni());
  ui::testing::SetModalHook({});
  if (!ok) return 1;
  return cLayout.Entro(2) && cAggiunta.Entro(2) ? 0 : 2;
}
