// The generated page backgrounds and fixed page images: every name the page building reads is
// there at the size of the page editor's geometry, and no picture is a flat colour; what the
// print job takes of each print background the build generated is the page background the editor
// shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "data/generatori.h"
#include "print/MisureStampa.h"

namespace {

class ModelliPagina : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cartella_ = new QTemporaryDir;
    riuscito_ = cartella_->isValid() && q4data::GeneraModelliPagina(cartella_->path());
  }
  static void TearDownTestSuite() {
    delete cartella_;
    cartella_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(riuscito_); }
  static QImage Leggi(const QString& relativo) { return QImage(cartella_->filePath(relativo)); }

  static QTemporaryDir* cartella_;
  static bool riuscito_;
};
QTemporaryDir* ModelliPagina::cartella_ = nullptr;
bool ModelliPagina::riuscito_ = false;

// The spread of the grey over a grid of probes: a flat picture gives 0.
double Varieta(const QImage& im) {
  double somma = 0, quadrati = 0;
  int n = 0;
  for (int y = 0; y < im.height(); y += 7)
    for (int x = 0; x < im.width(); x += 7) {
      const double g = qGray(im.pixel(x, y));
      somma += g;
      quadrati += g * g;
      ++n;
    }
  const double media = somma / n;
  return std::sqrt(std::max(0.0, quadrati / n - media * media));
}

struct Formato {
  const char* cartella;
  QSize pagina, fondinoLaser, fondinoFoto;
};
const Formato kFormati[] = {
    {"Modello_O", {669, 473}, {714, 490}, {716, 464}},
    {"Modello_V", {421, 596}, {461, 612}, {440, 612}},
    {"Modello_Q", {493, 493}, {538, 508}, {538, 508}},
};

TEST_F(ModelliPagina, BackgroundsOfEachFormatAndCategory) {
  for (const Formato& f : kFormati) {
    const QString base = QString::fromLatin1(f.cartella) + QStringLiteral("/Modelli Pagina/");
    for (const char* categoria : {"Pittorico", "Classico"}) {
      for (int n = 0; n <= 8; ++n) {
        const QString nome = QStringLiteral("%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE((base + categoria + "/" + nome).toStdString());
        const QImage pagina = Leggi(base + categoria + QStringLiteral("/pagina/") + nome);
        ASSERT_EQ(pagina.size(), f.pagina);
        EXPECT_GT(Varieta(pagina), 1.5);
        // 00 is the logo page: never offered in the backgrounds strip.
        const QImage nav = Leggi(base + categoria + QStringLiteral("/nav/") + nome);
        EXPECT_EQ(nav.isNull(), n == 0);
        if (n > 0) {
          EXPECT_EQ(nav.width(), 120);
        }
      }
    }
    EXPECT_EQ(Leggi(QString::fromLatin1(f.cartella) + "/modello pagina/Modello_pagina.jpg").size(),
              f.pagina);
    for (const char* vuota :
         {"/Modelli Pagina/personalizzati/pagina", "/Modelli Pagina/personalizzati/nav",
          "/Modelli stampa/personalizzati"})
      EXPECT_TRUE(QFileInfo(cartella_->filePath(QString::fromLatin1(f.cartella) + vuota)).isDir())
          << vuota;
  }
}

TEST_F(ModelliPagina, FixedPageImagesAtTheFrameSize) {
  for (const Formato& f : kFormati) {
    for (const char* nome : {"COPERTINA", "RETRO", "PRIMA", "ULTIMA"}) {
      const QString base = QString::fromLatin1(f.cartella) + "/Fondini/" + nome;
      SCOPED_TRACE(base.toStdString());
      const QImage laser = Leggi(base + ".jpg");
      const QImage foto = Leggi(base + " 20x30.jpg");
      EXPECT_EQ(laser.size(), f.fondinoLaser);
      EXPECT_EQ(foto.size(), f.fondinoFoto);
      EXPECT_GT(Varieta(laser), 1.5);
    }
  }
}

// How far apart two pictures of one size are: the mean over every pixel and channel, and the
// worst mean of a 16-pixel tile, both in hundredths of the full scale.
struct Scarto {
  double medio = 0, tessera = 0;
};
Scarto Confronta(const QImage& a, const QImage& b) {
  constexpr int kLato = 16;
  Scarto s;
  double totale = 0;
  for (int ty = 0; ty < a.height(); ty += kLato)
    for (int tx = 0; tx < a.width(); tx += kLato) {
      double somma = 0;
      int n = 0;
      for (int y = ty; y < std::min(ty + kLato, a.height()); ++y)
        for (int x = tx; x < std::min(tx + kLato, a.width()); ++x, ++n) {
          const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
          somma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
      totale += somma;
      s.tessera = std::max(s.tessera, somma / (3.0 * n) / 2.55);
    }
  s.medio = totale / (3.0 * a.width() * a.height()) / 2.55;
  return s;
}

// What the print job takes of each print background for a page (as the build generated them
// into the program folder, where the lab print reads them), beside the page background the
// editor shows on that printer's page canvas: the job's own cut of the background (scaled first
// where it says so) brought down to the canvas, and the page background stretched over the
// canvas as the editor loads it. On every printer it is that picture, its blots, strokes,
// rosettes, frames and waves where and as large as the editor shows them; what is left is the
// paper grain, spread over the larger picture. The cover's backgrounds are stretched whole over
// the cover, on either printer.
TEST_F(ModelliPagina, EveryPrinterTakesThePageTheEditorShows) {
  const QString programma = qEnvironmentVariable("QUARNELO4_PROGRAMMA");
  ASSERT_FALSE(programma.isEmpty());
  const QDir stampa(programma);
  const struct {
    const char* cartella;
    const char* formato;
    QSize misura;               // the print background the job reads
    QSize telaLaser, telaFoto;  // the editor's page canvas on each printer
  } formati[] = {
      {"Modello_O", "orizz", {3602, 2480}, {669, 473}, {673, 448}},
      {"Modello_V", "vert", {2480, 3602}, {421, 596}, {397, 596}},
      {"Modello_Q", "quad", {3508, 3508}, {493, 493}, {493, 493}},
  };
  for (const auto& f : formati) {
    const QString formato = QString::fromLatin1(f.cartella);
    for (const char* categoria : {"Pittorico", "Classico", "Onde", "copertina"}) {
      const bool copertina = QLatin1String(categoria) == QLatin1String("copertina");
      for (int n = 1; n <= 8; ++n) {
        const QString nome = QStringLiteral("%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
        const QString cat = QString::fromLatin1(categoria) + u'/';
        const QImage pagina = Leggi(formato + QStringLiteral("/Modelli Pagina/") + cat +
                                    QStringLiteral("pagina/") + nome);
        const QImage grande(
            stampa.filePath(formato + QStringLiteral("/Modelli stampa/") + cat + nome));
        ASSERT_FALSE(pagina.isNull()) << (formato + u'/' + cat + nome).toStdString();
        ASSERT_EQ(grande.size(), f.misura) << (formato + u'/' + cat + nome).toStdString();
        if (copertina) {
          const QImage ridotta =
              grande.scaled(pagina.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          const Scarto s = Confronta(ridotta, pagina);
          EXPECT_LT(s.medio, 1.0) << (formato + u'/' + cat + nome).toStdString();
          EXPECT_LT(s.tessera, 1.5) << (formato + u'/' + cat + nome).toStdString();
          continue;
        }
        for (const bool laser : {true, false}) {
          SCOPED_TRACE(
              (formato + u'/' + cat + nome + (laser ? " laser" : " fotografica")).toStdString());
          const q4::MisurePagina m =
              q4::MisurePaginaStampa(QString::fromLatin1(f.formato), laser, false);
          const q4::TaglioSfondo t = q4::TaglioSfondoStampa(m, 0, grande.size());
          const QImage scalato =
              t.scalato == grande.size()
                  ? grande
                  : grande.scaled(t.scalato, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          const QImage presa = scalato.copy(t.taglio);
          ASSERT_EQ(presa.size(), QSize(m.larghezza, m.altezza));
          const QSize tela = laser ? f.telaLaser : f.telaFoto;
          const Scarto s =
              Confronta(presa.scaled(tela, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                        pagina.scaled(tela, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
          EXPECT_LT(s.medio, 1.0);
          EXPECT_LT(s.tessera, 1.5);
        }
      }
    }
  }
}

}  // namespace
