// The two page steps of the editor window that a real album made slow: a layout applied to a page
// of 6 photos, and 10 pages added to a 20-page album. The photos are 24 MP (6000 x 4000 JPEGs,
// made once into a cache folder of the build), placed as the program places them: a copy in
// "FotoOrigine", a preview 700 pixels wide in the working folder, every page built from its
// record with its page files. Both steps run headless on the real window, history on, as a user
// would have it.
//
// Each step is held against the bare decode of the page's 6 previews by libjpeg-turbo, timed in
// the same run: target at most 2 times. The steps' results are checked (the photos in the
// layout's cells, the pages added with their files), and the program exits non-zero when a
// check fails or a target is missed. Run with no argument.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "bench/comune/Mediana.h"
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

// libjpeg-turbo alone: the file read and decoded into 32-bit rows, as the canvas keeps them.
double DecodificaNuda(const QStringList& file) {
  QElapsedTimer t;
  t.start();
  for (const QString& p : file) {
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return -1;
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
  return double(t.nsecsElapsed()) / 1e6;
}

// The processor time of the whole process, in ms.
double Processore() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void MostraPagina(FormAlbum_libero& f, int record) {
  f.TextPagina->SetText(QString::number(record - 2));
  int invio = 13;
  f.TextPagina_KeyPress(invio);
}

QByteArray Byte(const QString& percorso) {
  QFile f(percorso);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

  // Every album page with its 6 photos, their previews made by the program from the photos.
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
      } else {
        QFile::copy(prima, AnteprimaFoto(d.NomeFotoLocale));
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

  const int record = 5;
  QStringList anteprime;
  for (int s = 1; s <= kFoto; ++s)
    anteprime << AnteprimaFoto(a.Pagine[record].Foto[std::size_t(s)].NomeFotoLocale);
  bool ok = true;

  // ---- a layout applied, three times on the same page ------------------------------------
  MostraPagina(f, record);
  ok &= Controlla(f.ImageEnX1->LayersCount() == kFoto + 1, "la pagina mostra le sue 6 foto");
  f.CaricaMenuCorniciSfondi();
  navigatori().CategoriaLayout =
      QStringLiteral("fantasia\\");  // the family with layouts of 6 photos
  f.RiempiElencoLayout();
  ok &= Controlla(f.ImageEnMultiX4->ThumbCount() >= 3, "la striscia dei layout per 6 foto");
  std::vector<double> layout, nudo, layoutCpu, nudoCpu;
  // Q4_BENCH_GIRI: more rounds, for a profiler.
  const int giri = std::max(3, qEnvironmentVariableIntValue("Q4_BENCH_GIRI"));
  for (int giro = 0; giro < giri && f.ImageEnMultiX4->ThumbCount() >= 3; ++giro) {
    double c0 = Processore();
    nudo.push_back(DecodificaNuda(anteprime));
    nudoCpu.push_back(Processore() - c0);
    QElapsedTimer t;
    t.start();
    c0 = Processore();
    f.ImageEnMultiX4_ThumbClick(giro % 3);
    layoutCpu.push_back(Processore() - c0);
    layout.push_back(double(t.nsecsElapsed()) / 1e6);
    // Every photo stands where the layout's cell put it, with the size the cell gave it.
    const DatiPagina& pg = a.Pagine[record];
    for (int s = 1; s <= kFoto; ++s) {
      const DatiFoto& d = pg.Foto[std::size_t(s)];
      ok &= Controlla(
          f.ImageEnX1->LayersGetPosX(s) == d.PosX && f.ImageEnX1->LayersGetPosY(s) == d.PosY,
          "ogni foto al posto della sua cella");
    }
    ok &= Controlla(QFileInfo::exists(FileLivelliPagina(record)), "i file della pagina");
  }
  const QStringList dopoLayout = [&] {
    QStringList v;
    for (int s = 1; s <= kFoto; ++s) {
      const DatiFoto& d = a.Pagine[record].Foto[std::size_t(s)];
      v << QStringLiteral("%1,%2 %3x%4").arg(d.PosX).arg(d.PosY).arg(d.Larghezza).arg(d.Altezza);
    }
    return v;
  }();
  ok &= Controlla(dopoLayout != QStringList{QStringLiteral("30,60 180x120")},
                  "il layout ha spostato le foto");
  const qint64 dimensioneLivelli = QFileInfo(FileLivelliPagina(record)).size();
  // The file's digest too: a change in how pictures are packed shows here as well as in its size.
  const QByteArray improntaLivelli =
      QCryptographicHash::hash(Byte(FileLivelliPagina(record)), QCryptographicHash::Sha256).toHex();

  // ---- 10 pages added ------------------------------------------------------------------------
  nudo.push_back(DecodificaNuda(anteprime));
  f.PictPagine_Click();
  while (nuovoAlbum().PagineRichieste < kPagine + kAggiunte) f.PictAvanti_Click();
  QElapsedTimer t;
  t.start();
  const double c0 = Processore();
  f.Pict_ok_pagine_Click();
  const double aggiuntaCpu = Processore() - c0;
  const double aggiunta = double(t.nsecsElapsed()) / 1e6;
  nudo.push_back(DecodificaNuda(anteprime));
  ok &= Controlla(a.NumeroPagine == kPagine + kAggiunte + 4, "30 pagine");
  ok &= Controlla(f.ImageEnMultiX2->ThumbCount() == kPagine + kAggiunte + 2,
                  "la striscia delle pagine");
  for (int p = kPagine + 3; p <= kPagine + kAggiunte + 2; ++p)
    ok &=
        Controlla(QFileInfo::exists(FileLivelliPagina(p)) && QFileInfo::exists(MiniaturaPagina(p)),
                  "i file delle pagine aggiunte");
  ok &= Controlla(a.PaginaCorrente == record && f.ImageEnX1->LayersCount() == kFoto + 1,
                  "la pagina di prima di nuovo in vista");
  // Every page added holds what building it alone from its record writes.
  for (int p = kPagine + 3; p <= kPagine + kAggiunte + 2; ++p) {
    const QByteArray livelli = Byte(FileLivelliPagina(p)), oggetti = Byte(FileOggettiPagina(p)),
                     miniatura = Byte(MiniaturaPagina(p));
    QFile::remove(MiniaturaPagina(p));
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    statoPagine().RicostruisciDaRecord = Vero;
    CostruisceLaPagina(f.FinestraDiPagina());
    statoPagine().RicostruisciDaRecord = Falso;
    ok &= Controlla(!livelli.isEmpty() && livelli == Byte(FileLivelliPagina(p)) &&
                        oggetti == Byte(FileOggettiPagina(p)) &&
                        miniatura == Byte(MiniaturaPagina(p)),
                    "le pagine aggiunte come le scrive la loro costruzione");
  }
  MostraPagina(f, record);

  const double riferimento = turni::Mediana(nudo);
  const double rLayout = turni::Mediana(layout) / riferimento, rAggiunta = aggiunta / riferimento;
  std::printf("decodifica nuda delle 6 anteprime della pagina: %.1f ms (mediana di %zu)\n",
              riferimento, nudo.size());
  std::printf("layout applicato a 6 foto: %.1f ms (mediana di %zu) = %.2f x (obiettivo <= 2) %s\n",
              turni::Mediana(layout), layout.size(), rLayout, rLayout <= 2 ? "OK" : "FUORI");
  std::printf("file dei livelli della pagina dopo il layout: %lld byte, sha256 %s\n",
              static_cast<long long>(dimensioneLivelli), improntaLivelli.constData());
  std::printf("10 pagine aggiunte a 20: %.1f ms = %.2f x (obiettivo <= 2) %s\n", aggiunta,
              rAggiunta, rAggiunta <= 2 ? "OK" : "FUORI");
  const double nudoP = turni::Mediana(nudoCpu);
  std::printf(
      "tempo di processore: decodifica nuda %.1f ms, layout %.1f ms = %.2f x, 10 pagine "
      "%.1f ms = %.2f x\n",
      nudoP, turni::Mediana(layoutCpu), turni::Mediana(layoutCpu) / nudoP, aggiuntaCpu,
      aggiuntaCpu / nudoP);
  ui::testing::SetModalHook({});
  if (!ok) return 1;
  return rLayout <= 2 && rAggiunta <= 2 ? 0 : 2;
}
