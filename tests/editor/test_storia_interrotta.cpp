// A step's recording and a restore killed at aimed moments (kill -9 of a child process that runs
// them), then a restart: the saved album is as it was, and the working photos the start-up keeps
// aside are whole: those of before the kill, or, once the restore has put its copies in place,
// exactly the step's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <csignal>
#include <map>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editor/CartellaLavoroAvvio.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/SalvaLibro.h"
#include "tests/editor/ProvaCanvas.h"

namespace q4::prova {
namespace {

// What the child is told: the working folder, what it runs and where it stops.
constexpr const char* kLavoro = "Q4_STORIA_FIGLIO_LAVORO";
constexpr const char* kAzione = "Q4_STORIA_FIGLIO_AZIONE";
constexpr const char* kPunto = "Q4_STORIA_FIGLIO_PUNTO";
// The page on the canvas when the child starts, beside the working folder's own files.
const QString kTelaLivelli = QStringLiteral("tela prova.lyr");
const QString kTelaOggetti = QStringLiteral("tela prova.iev");

using Contenuti = std::map<QString, QByteArray>;

QByteArray Leggi(const QString& percorso) {
  QFile f(percorso);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<manca>");
  return f.readAll();
}

// Every file of a tree (hidden ones too) with what it holds.
Contenuti Albero(const QString& radice) {
  Contenuti m;
  QDirIterator it(radice, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    m[QDir(radice).relativeFilePath(p)] = Leggi(p);
  }
  return m;
}

// The photos of a working folder: source photos, processed copies and the previews beside the
// page files.
Contenuti FotoDiLavoro(const QString& lavoro) {
  Contenuti m;
  for (const char* sotto : {"FotoOrigine", "CopiaFoto"}) {
    const QDir d(lavoro + u'/' + QLatin1String(sotto));
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden))
      m[QLatin1String(sotto) + u'/' + n] = Leggi(d.filePath(n));
  }
  const QDir d(lavoro);
  for (const QString& n : d.entryList({QStringLiteral("*.jpg")}, QDir::Files))
    if (!n.startsWith(QStringLiteral("Nav_pagina"))) m[n] = Leggi(d.filePath(n));
  return m;
}

void Scrivi(const QString& percorso, const QImage& img) {
  QDir().mkpath(QFileInfo(percorso).path());
  ASSERT_TRUE(img.save(percorso, "JPEG"));
}

QImage Tinta(QColor c) {
  QImage img(48, 32, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

void CopiaAlbero(const QString& da, const QString& a) {
  QDirIterator it(da, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QString meta = a + u'/' + QDir(da).relativeFilePath(p);
    QDir().mkpath(QFileInfo(meta).path());
    ASSERT_TRUE(QFile::copy(p, meta)) << meta.toStdString();
  }
}

// The child: runs the recording or the restore on the working folder it is given and is killed
// by the hook at the aimed moment. Run alone it has nothing to do.
TEST(StoriaInterrottaFiglio, Esegue) {
  const QString lavoro = qEnvironmentVariable(kLavoro);
  if (lavoro.isEmpty()) GTEST_SKIP() << "run by StoriaInterrotta.UccisaEDopoRiavviata";
  const QString azione = qEnvironmentVariable(kAzione);
  const QString punto = qEnvironmentVariable(kPunto);
  fondazione().PercorsoLavoro = lavoro;
  statoCanvas().StoriaAttiva = Vero;
  statoCanvas().NumeroPasso = 2;
  imaging::ImageCanvas tela;
  FinestraPagina finestra;
  finestra.ImageEnX1 = &tela;
  ASSERT_TRUE(tela.LayersLoadFromFile(lavoro + u'/' + kTelaLivelli));
  ASSERT_TRUE(tela.LoadFromFileIEV(lavoro + u'/' + kTelaOggetti));
  ImpostaPuntoStoriaPerProva([punto](const QString& p) {
    if (p == punto) std::raise(SIGKILL);
  });
  if (azione == u"registra")
    SalvaPassiStoria(finestra, QStringLiteral("sposta FOTO"));
  else
    RipristinaPasso(finestra, nullptr, 1, 5);
  ImpostaPuntoStoriaPerProva({});
  FAIL() << "the moment " << punto.toStdString() << " never came";
}

class StoriaInterrotta : public ProvaCanvas {};

TEST_F(StoriaInterrotta, UccisaEDopoRiavviata) {
  Pagina();
  const QString lavoro = Lavoro();
  for (const char* n : {"mare_5_1", "monte_5_2"})
    Scrivi(lavoro + QStringLiteral("/FotoOrigine/%1.jpg").arg(QLatin1String(n)), Tinta(Qt::gray));
  // The album saved once (the save shows its page again: the page is set up afterwards).
  const EsitoSalvataggio salvato = SalvaIlLibro(f->ServiziSalvataggioFinestra());
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  const QString cartellaAlbum = Dati() + QStringLiteral("/progetti/vacanze");
  const Contenuti albumPrima = Albero(cartellaAlbum);
  ASSERT_TRUE(albumPrima.count(QStringLiteral("FotoOrigine/mare_5_1.jpg")));

  Pagina();
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  Foto(1, 40, 60, 120, 80, Qt::red, QStringLiteral("mare_5_1"));
  Foto(2, 300, 60, 120, 80, Qt::blue, QStringLiteral("monte_5_2"));
  const auto elaborata = [&](int slot) {
    RecordCorrente()->Foto[size_t(slot)].ParamRitaglio = QStringLiteral("ritaglio|1,5");
    album().FotoCorrente = static_cast<std::uint8_t>(slot);
    aggiornaLayerStringa(tela, CampoParamRitaglio, QStringLiteral("ritaglio|1,5"));
    album().FotoCorrente = 0;
  };
  // Step 1: the sea cropped once. Step 2: cropped again, the mountain cropped, moved, a text.
  elaborata(1);
  Scrivi(lavoro + QStringLiteral("/CopiaFoto/mare_5_1.jpg"), Tinta(QColor(200, 0, 0)));
  f->List2->SetListIndex(-1);
  SalvaPassiStoria(f->FinestraDiPagina(), QStringLiteral("apri"));
  const Contenuti copiePasso1 = [&] {
    Contenuti m;
    for (const auto& [k, v] : FotoDiLavoro(lavoro))
      if (k.startsWith(QStringLiteral("CopiaFoto/"))) m[k] = v;
    return m;
  }();
  elaborata(2);
  Scrivi(lavoro + QStringLiteral("/CopiaFoto/mare_5_1.jpg"), Tinta(QColor(120, 0, 0)));
  Scrivi(lavoro + QStringLiteral("/CopiaFoto/monte_5_2.jpg"), Tinta(QColor(0, 0, 120)));
  Scrivi(lavoro + QStringLiteral("/monte_5_2.jpg"), Tinta(QColor(0, 0, 90)));
  tela.LayersSetPosX(2, 330);
  Testo(200, 300, QStringLiteral("ciao"));
  SalvaPassiStoria(f->FinestraDiPagina(), QStringLiteral("Ritaglio"));
  ASSERT_EQ(f->List2->ListCount(), 2);

  // The page on the canvas put where the child finds it.
  ASSERT_TRUE(tela.LayersSaveToFile(lavoro + u'/' + kTelaLivelli, 1));
  ASSERT_TRUE(tela.SaveToFileIEV(lavoro + u'/' + kTelaOggetti));
  const Contenuti fotoPrima = FotoDiLavoro(lavoro);
  ASSERT_EQ(fotoPrima.count(QStringLiteral("CopiaFoto/monte_5_2.jpg")), 1u);
  const QString intatto = casa->percorso(u"lavoro intatto");
  ASSERT_NO_FATAL_FAILURE(CopiaAlbero(lavoro, intatto));

  struct Caso {
    const char* azione;
    const char* punto;
    bool copieDelPasso;  // killed once the restore's copies are in place
  };
  const Caso casi[] = {
      {"registra", "livelli scritti", false},     {"registra", "file copiati", false},
      {"ripristina", "passo controllato", false}, {"ripristina", "copie preparate", false},
      {"ripristina", "copie scambiate", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.azione) + " / " + c.punto);
    ASSERT_TRUE(QDir(lavoro).removeRecursively());
    ASSERT_NO_FATAL_FAILURE(CopiaAlbero(intatto, lavoro));

    QProcess figlio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLavoro), lavoro);
    env.insert(QString::fromLatin1(kAzione), QString::fromLatin1(c.azione));
    env.insert(QString::fromLatin1(kPunto), QString::fromLatin1(c.punto));
    figlio.setProcessEnvironment(env);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=StoriaInterrottaFiglio.Esegue")});
    ASSERT_TRUE(figlio.waitForFinished(120000));
    ASSERT_EQ(figlio.exitStatus(), QProcess::CrashExit) << figlio.readAll().toStdString();

    // The restart: the working folder of a run that did not end is kept aside whole.
    const fs::FileSystem& fsys = fondazione().FileSystem;
    const EsitoCartellaLavoro riavvio = PreparaCartellaLavoro(
        fsys, OperazioniCartellaInUso(fsys), lavoro, Dati(), QDateTime::currentDateTime());
    ASSERT_EQ(riavvio.caso, EsitoCartellaLavoro::Caso::Recuperata);
    EXPECT_FALSE(QFileInfo::exists(lavoro));
    EXPECT_EQ(Albero(cartellaAlbum), albumPrima);
    Contenuti atteso = fotoPrima;
    if (c.copieDelPasso) {
      for (auto it = atteso.begin(); it != atteso.end();)
        it = it->first.startsWith(QStringLiteral("CopiaFoto/")) ? atteso.erase(it) : ++it;
      atteso.insert(copiePasso1.begin(), copiePasso1.end());
    }
    EXPECT_EQ(FotoDiLavoro(riavvio.spostataIn), atteso);
    ASSERT_TRUE(QDir(riavvio.spostataIn).removeRecursively());
  }
}

}  // namespace
}  // namespace q4::prova
