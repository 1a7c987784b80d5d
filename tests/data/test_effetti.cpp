// The generated frames and masks: the category menus list what is there, the overlays have
// their window 16 pixels in, the PSD overlays read back with their transparency, the square
// masks are the landscape ones, a second run writes the same bytes, and every print mask is its
// screen mask at print size.
#include <gtest/gtest.h>

#include <Magick++.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "data/generatori.h"

namespace {

class Effetti : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cartella_ = new QTemporaryDir;
    riuscito_ = cartella_->isValid() && q4data::GeneraEffetti(cartella_->path());
  }
  static void TearDownTestSuite() {
    delete cartella_;
    cartella_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(riuscito_); }
  static QString Percorso(const QString& relativo) {
    return cartella_->filePath(QStringLiteral("Effetti/") + relativo);
  }
  static QStringList Righe(const QString& menu) {
    QFile f(Percorso(menu));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  static QTemporaryDir* cartella_;
  static bool riuscito_;
};
QTemporaryDir* Effetti::cartella_ = nullptr;
bool Effetti::riuscito_ = false;

int Jpg(const QString& cartella) {
  return int(QDir(cartella).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
}

TEST_F(Effetti, IMenuElencanoCioCheCE) {
  const QStringList cornici = Righe(QStringLiteral("MenuCornici.txt"));
  ASSERT_FALSE(cornici.isEmpty());
  EXPECT_EQ(cornici[0], QStringLiteral("filetti|8"));
  for (const QString& r : cornici) {
    const QString cat = r.section(u'|', 0, 0);
    const int n = r.section(u'|', 1, 1).toInt();
    EXPECT_EQ(Jpg(Percorso(QStringLiteral("cornici/navigatore/") + cat)), n) << qPrintable(cat);
    if (cat == u"filetti") continue;  // drawn by the program
    for (int i = 1; i <= n; ++i)
      for (const char* o : {"Orizzontali", "Verticali"}) {
        const QString base = Percorso(QStringLiteral("cornici/%1/%2/%3")
                                          .arg(QLatin1String(o), cat)
                                          .arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(QFile::exists(base + ".png") || QFile::exists(base + ".psd"))
            << qPrintable(base);
      }
  }
  const QStringList maschere = Righe(QStringLiteral("MenuMaschere.txt"));
  ASSERT_GE(maschere.size(), 2);  // the default is the second line
  for (const QString& r : maschere) {
    const QString cat = r.section(u'|', 0, 0);
    for (const char* o : {"Orizzontali", "Verticali", "quadrate"})
      EXPECT_EQ(Jpg(Percorso(QStringLiteral("maschere/pagine/%1/%2").arg(QLatin1String(o), cat))),
                r.section(u'|', 1, 1).toInt());
  }
}

TEST_F(Effetti, LeCorniciHannoLaFinestraSediciPixelDentro) {
  for (const char* f : {"legno/01.png", "dorate/02.png", "passepartout/01.png"}) {
    const QImage im(Percorso(QStringLiteral("cornici/Orizzontali/") + QLatin1String(f)));
    ASSERT_FALSE(im.isNull()) << f;
    EXPECT_EQ(im.size(), QSize(600, 400));
    EXPECT_GT(qAlpha(im.pixel(15, 200)), 200) << f;
    EXPECT_EQ(qAlpha(im.pixel(16, 200)), 0) << f;
    EXPECT_EQ(qAlpha(im.pixel(300, 200)), 0) << f;
    EXPECT_GT(qAlpha(im.pixel(300, 384)), 200) << f;
  }
  // The PSD overlays, read back through Magick++ with their transparency.
  Magick::InitializeMagick(nullptr);
  Magick::Image psd;
  psd.read(Percorso(QStringLiteral("cornici/Verticali/classiche/01.psd")).toStdString());
  Magick::Blob png;
  psd.magick("PNG");
  psd.write(&png);
  const QImage letta = QImage::fromData(static_cast<const uchar*>(png.data()), int(png.length()));
  ASSERT_EQ(letta.size(), QSize(400, 600));
  EXPECT_EQ(qAlpha(letta.pixel(200, 300)), 0);
  EXPECT_GT(qAlpha(letta.pixel(5, 300)), 230);
}

TEST_F(Effetti, LeSagomateHannoFormaGrigiaESovrapposizione) {
  const QImage forma(Percorso(QStringLiteral("cornici/Orizzontali/sagomate/01.jpg")));
  const QImage banda(Percorso(QStringLiteral("cornici/Orizzontali/sagomate/01.png")));
  ASSERT_FALSE(forma.isNull());
  ASSERT_FALSE(banda.isNull());
  EXPECT_LT(qGray(forma.pixel(11, 1)), 40);      // a bite of the stamp's edge
  EXPECT_GT(qGray(forma.pixel(300, 200)), 215);  // inside
  EXPECT_EQ(qAlpha(banda.pixel(300, 200)), 0);
  EXPECT_GT(qAlpha(banda.pixel(12, 100)), 200);
}

TEST_F(Effetti, LeMaschereSonoSfumateEQuadrateComeOrizzontali) {
  const QImage ovale(Percorso(QStringLiteral("maschere/pagine/Orizzontali/classiche/01.jpg")));
  ASSERT_FALSE(ovale.isNull());
  EXPECT_LT(qGray(ovale.pixel(2, 2)), 20);
  EXPECT_GT(qGray(ovale.pixel(300, 200)), 235);
  // Soft: between the black corner and the white centre some grey.
  bool grigio = false;
  for (int x = 0; x < 300 && !grigio; ++x)
    grigio = qGray(ovale.pixel(x, 200)) > 60 && qGray(ovale.pixel(x, 200)) < 190;
  EXPECT_TRUE(grigio);
  for (const char* m : {"classiche/01.jpg", "fantasia/03.jpg"}) {
    QFile o(Percorso(QStringLiteral("maschere/pagine/Orizzontali/") + QLatin1String(m)));
    QFile q(Percorso(QStringLiteral("maschere/pagine/quadrate/") + QLatin1String(m)));
    ASSERT_TRUE(o.open(QIODevice::ReadOnly) && q.open(QIODevice::ReadOnly));
    EXPECT_EQ(o.readAll(), q.readAll());
  }
}

TEST_F(Effetti, DueGiriScrivonoGliStessiByte) {
  QTemporaryDir altra;
  ASSERT_TRUE(altra.isValid() && q4data::GeneraEffetti(altra.path()));
  QDirIterator it(cartella_->filePath(QStringLiteral("Effetti")), QDir::Files,
                  QDirIterator::Subdirectories);
  int file = 0;
  while (it.hasNext()) {
    const QString p = it.next();
    QFile a(p), b(altra.path() + p.mid(cartella_->path().size()));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << qPrintable(p);
    EXPECT_EQ(QCryptographicHash::hash(a.readAll(), QCryptographicHash::Sha1),
              QCryptographicHash::hash(b.readAll(), QCryptographicHash::Sha1))
        << qPrintable(p);
    ++file;
  }
  EXPECT_GT(file, 50);
}

// A grey level of a mask that is neither clear nor cut: the soft edge.
bool Sfumato(QRgb c) { return qGray(c) > 25 && qGray(c) < 230; }

double QuotaSfumata(const QImage& im) {
  qint64 n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += Sfumato(im.pixel(x, y));
  return double(n) / (qint64(im.width()) * im.height());
}

// The print masks read by the renderer beside the screen masks the editor shows: brought down
// to the screen's size each must look like it (its soft edge as wide for its size, a torn edge
// torn alike), so the printed photo is cut as the page showed it.
TEST_F(Effetti, OgniMascheraDiStampaEQuellaDelloSchermoInGrande) {
  QTemporaryDir stampa;
  ASSERT_TRUE(stampa.isValid() && q4data::GeneraEffettiStampa(stampa.path()));
  int viste = 0;
  for (const QString& r : Righe(QStringLiteral("MenuMaschere.txt"))) {
    const QString cat = r.section(u'|', 0, 0);
    for (int n = 1; n <= r.section(u'|', 1, 1).toInt(); ++n)
      for (const char* o : {"Orizzontali", "Verticali"}) {
        const QString nome = QStringLiteral("%1/%2/%3.jpg")
                                 .arg(QLatin1String(o), cat)
                                 .arg(n, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(nome.toStdString());
        const QImage schermo(Percorso(QStringLiteral("maschere/pagine/") + nome));
        const QImage grande(stampa.filePath(QStringLiteral("Effetti/maschere/stampa/") + nome));
        ASSERT_FALSE(schermo.isNull());
        ASSERT_FALSE(grande.isNull());
        EXPECT_EQ(grande.size(), schermo.size() * 5);
        const QImage ridotta =
            grande.scaled(schermo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double differenza = 0;
        for (int y = 0; y < schermo.height(); ++y)
          for (int x = 0; x < schermo.width(); ++x)
            differenza += std::abs(qGray(ridotta.pixel(x, y)) - qGray(schermo.pixel(x, y)));
        differenza /= double(schermo.width()) * schermo.height();
        EXPECT_LT(differenza, 2.0);
        const double quota = QuotaSfumata(schermo);
        EXPECT_GT(quota, 0.02);
        EXPECT_NEAR(QuotaSfumata(ridotta), quota, 0.01);
        // At its own size the print mask is as soft for its size as the screen's.
        EXPECT_NEAR(QuotaSfumata(grande), quota, 0.01);
        ++viste;
      }
  }
  EXPECT_EQ(viste, 10);
}

}  // namespace
