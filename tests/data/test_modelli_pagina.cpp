// The generated page backgrounds and fixed page images: every name the page building reads is
// there at the size of the page editor's geometry, and no picture is a flat colour.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "data/generatore.h"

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

}  // namespace
