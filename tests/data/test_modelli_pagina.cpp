// The generated page backgrounds and fixed page images: every name the page building reads is
// there at the size of the page editor's geometry, and no picture is a flat colour; each print
// background is its page background at print size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "data/generatore.h"
#include "data/generatori.h"

namespace {

class ModelliPagina : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cartella_ = new QTemporaryDir;
    riuscito_ = cartella_->isValid() && q4data::GeneraTutto(cartella_->path());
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

// The print background the renderer reads for a page beside the page background the editor
// shows: the part the renderer cuts for the laser page (the cover's backgrounds are stretched
// whole over the cover), brought down to the page background's size, is that picture, its
// blots, strokes, rosettes, frames and waves where and as large as the page shows them. What is
// left is the paper grain, spread over the larger picture.
TEST_F(ModelliPagina, EachPrintBackgroundIsItsPageBackgroundAtPrintSize) {
  QTemporaryDir stampa;
  ASSERT_TRUE(stampa.isValid() && q4data::GeneraModelliStampa(stampa.path()));
  const struct {
    const char* cartella;
    QSize misura;  // the print background the renderer reads
    QRect pagina;  // where it cuts the laser page out of it
  } formati[] = {
      {"Modello_O", {3602, 2480}, {48, 0, 3508, 2480}},
      {"Modello_V", {2480, 3602}, {0, 48, 2480, 3508}},
      {"Modello_Q", {3508, 3508}, {0, 0, 3508, 3508}},
  };
  for (const auto& f : formati) {
    const QString formato = QString::fromLatin1(f.cartella);
    for (const char* categoria : {"Pittorico", "Classico", "Onde", "copertina"}) {
      const bool copertina = QLatin1String(categoria) == QLatin1String("copertina");
      for (int n = 1; n <= 8; ++n) {
        const QString nome = QStringLiteral("%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
        const QString cat = QString::fromLatin1(categoria) + u'/';
        SCOPED_TRACE((formato + u'/' + cat + nome).toStdString());
        const QImage pagina = Leggi(formato + QStringLiteral("/Modelli Pagina/") + cat +
                                    QStringLiteral("pagina/") + nome);
        const QImage grande(
            stampa.filePath(formato + QStringLiteral("/Modelli stampa/") + cat + nome));
        ASSERT_FALSE(pagina.isNull());
        ASSERT_EQ(grande.size(), f.misura);
        const QImage ridotta =
            grande.copy(copertina ? grande.rect() : f.pagina)
                .scaled(pagina.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const Scarto s = Confronta(ridotta, pagina);
        EXPECT_LT(s.medio, 1.0);
        EXPECT_LT(s.tessera, 1.5);
      }
    }
  }
}

}  // namespace
