// The generated button pictures: every name the windows ask for is on disk at its size, the
// states of a button are told apart at a glance, captions are whole, and the output is the same
// on every run.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "data/generatore.h"
#include "data/manifesto.h"

using q4data::Aspetto;
using q4data::Genere;
using q4data::ManifestoPulsanti;
using q4data::PercorsoImmagine;
using q4data::VocePulsante;

namespace {

// One generated program folder shared by the read-only tests.
class Generati : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cartella_ = new QTemporaryDir;
    ASSERT_TRUE(cartella_->isValid());
    riuscito_ = q4data::GeneraTutto(cartella_->path());
  }
  static void TearDownTestSuite() {
    delete cartella_;
    cartella_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(riuscito_); }

  static QString Cartella() { return cartella_->path(); }
  static QImage Leggi(const VocePulsante& v) {
    return QImage(PercorsoImmagine(Cartella(), v)).convertToFormat(QImage::Format_RGB32);
  }

  static QTemporaryDir* cartella_;
  static bool riuscito_;
};
QTemporaryDir* Generati::cartella_ = nullptr;
bool Generati::riuscito_ = false;

bool Giallo(QColor c) { return c.red() > 200 && c.green() > 160 && c.blue() < 120; }
bool Chiaro(QColor c) { return qGray(c.rgb()) > 190; }
int Distanza(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
         std::abs(a.blue() - b.blue());
}

// The colour most of the face shows, leaving out the two-pixel rim: captions and signs cover
// less of a button than its face does.
QColor ColoreDellaFaccia(const QImage& im) {
  QHash<QRgb, int> conta;
  for (int y = 2; y < im.height() - 2; ++y)
    for (int x = 2; x < im.width() - 2; ++x) ++conta[im.pixel(x, y)];
  QRgb migliore = 0;
  int massimo = -1;
  for (auto it = conta.constBegin(); it != conta.constEnd(); ++it)
    if (it.value() > massimo || (it.value() == massimo && it.key() < migliore)) {
      massimo = it.value();
      migliore = it.key();
    }
  return QColor(migliore);
}

QColor Centro(const QImage& im) { return QColor(im.pixel(im.width() / 2, im.height() / 2)); }

bool HaFaccia(Genere g) {
  return g == Genere::Pulsante || g == Genere::PulsanteVerticale || g == Genere::Icona ||
         g == Genere::IconaBarrata || g == Genere::Linguetta || g == Genere::LinguettaVerticale;
}

// The colour that tells the state of the picture: where a user's eye goes first.
QColor Sonda(const VocePulsante& v, const QImage& im) {
  switch (v.genere) {
    case Genere::Punto:
      return Centro(im);
    case Genere::Regolazione:
      return QColor(im.pixel(1, 1));
    default:
      return ColoreDellaFaccia(im);
  }
}

std::string Nome(const VocePulsante& v) { return std::string(v.archivio) + "/" + v.nome; }

TEST_F(Generati, EveryNamedPictureIsOnDiskAtItsSize) {
  for (const VocePulsante& v : ManifestoPulsanti()) {
    const QImage im(PercorsoImmagine(Cartella(), v));
    ASSERT_FALSE(im.isNull()) << Nome(v);
    EXPECT_EQ(im.size(), QSize(v.larghezza, v.altezza)) << Nome(v);
  }
}

// The names and places other parts of the program reach for, spelt as the windows spell them.
TEST_F(Generati, PicturesLieWhereTheWindowsLookForThem) {
  const struct {
    const char* percorso;
    QSize misura;
  } casi[] = {
      {"pulsanti/FormPulsanti/PictOK_giallo.png", {92, 31}},
      {"pulsanti/FormPulsanti/PictAnnulla_Giallo.png", {92, 31}},
      {"pulsanti/FormPulsanti/PictEsci_press.png", {24, 22}},
      {"pulsanti/FormPulsanti/PictRiduci_NORM.png", {24, 22}},
      {"pulsanti/FormPulsanti/PictEsci_Storia_norm.png", {25, 26}},
      {"pulsanti/FormPulsanti/PictPannellino_vert_norm(2).png", {25, 81}},
      {"pulsanti/FormPulsanti/PictPannellino_Vert_Press(3).png", {25, 81}},
      {"pulsanti/FormPulsanti/PictEffetti_off(0).png", {81, 25}},
      {"pulsanti/FormPulsanti/Pict_lum_meno_pass.png", {19, 18}},
      {"pulsanti/FormPulsanti/Pict_giallo.png", {17, 16}},
      {"pulsanti/FormPulsantiBis/Pict_applica_press.png", {19, 20}},
      {"pulsanti/FormPulsantiBis/PictRuota_sx_GIALLO.png", {32, 30}},
      {"pulsanti/FormPulsantiBis/MANO_WEB.png", {32, 32}},
      {"pulsanti/CorniceDialogo/PictTitoloFinestra.png", {3000, 41}},
      {"pulsanti/CorniceDialogo/PictBarrettaInterna.png", {264, 15}},
  };
  for (const auto& c : casi) {
    const QImage im(QDir(Cartella()).filePath(QString::fromUtf8(c.percorso)));
    ASSERT_FALSE(im.isNull()) << c.percorso;
    EXPECT_EQ(im.size(), c.misura) << c.percorso;
  }
}

TEST_F(Generati, EachStateShowsItsLook) {
  for (const VocePulsante& v : ManifestoPulsanti()) {
    if (v.aspetto == Aspetto::Fisso) continue;
    const QImage im = Leggi(v);
    ASSERT_FALSE(im.isNull()) << Nome(v);
    const QColor c = Sonda(v, im);
    const std::string n = Nome(v) + " " + c.name().toStdString();
    if (v.aspetto == Aspetto::Giallo) {
      EXPECT_TRUE(Giallo(c)) << n;
      continue;
    }
    if (v.genere != Genere::Regolazione) {
      EXPECT_FALSE(Giallo(c)) << n;
    }
    if (HaFaccia(v.genere) || v.genere == Genere::Punto) {
      if (v.aspetto == Aspetto::Normale) {
        EXPECT_TRUE(Chiaro(c)) << n;
      } else if (v.aspetto == Aspetto::Premuto) {
        EXPECT_LT(qGray(c.rgb()), 150) << n;
      } else if (v.aspetto == Aspetto::Spento) {
        EXPECT_LT(c.hsvSaturation(), 30) << n;  // grey, whatever colour the button has
      }
    }
    if (v.genere == Genere::Regolazione) {
      EXPECT_FALSE(Giallo(c)) << n;  // no yellow frame at rest, even on the yellow row
    }
  }
}

// Two states of one button never look alike: same kind, caption and sign, another look.
TEST_F(Generati, TheStatesOfAButtonDiffer) {
  QMap<std::tuple<int, QString, int>, QList<const VocePulsante*>> famiglie;
  for (const VocePulsante& v : ManifestoPulsanti())
    if (v.aspetto != Aspetto::Fisso)
      famiglie[{static_cast<int>(v.genere), QString::fromUtf8(v.testo),
                static_cast<int>(v.simbolo)}]
          .append(&v);
  int confronti = 0;
  for (const auto& voci : famiglie)
    for (int i = 0; i < voci.size(); ++i)
      for (int j = i + 1; j < voci.size(); ++j) {
        const VocePulsante& a = *voci[i];
        const VocePulsante& b = *voci[j];
        if (a.aspetto == b.aspetto) continue;
        ++confronti;
        EXPECT_GT(Distanza(Sonda(a, Leggi(a)), Sonda(b, Leggi(b))), 90)
            << Nome(a) << " / " << Nome(b);
      }
  EXPECT_GT(confronti, 0);
}

// "PictRiduci_NORM" holds the same image as the mouse-over picture "PictRiduci_Giallo".
TEST_F(Generati, MinimiseNormIsTheMouseOverImage) {
  const QString store = QDir(Cartella()).filePath("pulsanti/FormPulsanti/");
  EXPECT_EQ(QImage(store + "PictRiduci_NORM.png"), QImage(store + "PictRiduci_Giallo.png"));
  EXPECT_NE(QImage(store + "PictRiduci_NORM.png"), QImage(store + "PictRiduci_press.png"));
}

// A caption is drawn and stays clear of the rim: a text too long for its button would spill
// into the columns (rows, for the upright captions) between rim and caption area.
TEST_F(Generati, CaptionsAreWholeInsideTheirButton) {
  for (const VocePulsante& v : ManifestoPulsanti()) {
    const bool orizzontale = v.genere == Genere::Pulsante || v.genere == Genere::Linguetta;
    const bool verticale =
        v.genere == Genere::PulsanteVerticale || v.genere == Genere::LinguettaVerticale;
    if (!(orizzontale || verticale) || !*v.testo) continue;
    const QImage im = Leggi(v);
    const QColor faccia = ColoreDellaFaccia(im);
    auto inchiostro = [&](int x, int y) { return Distanza(QColor(im.pixel(x, y)), faccia) > 150; };
    int totale = 0;
    bool fuori = false;
    for (int y = 1; y < im.height() - 1; ++y)
      for (int x = 1; x < im.width() - 1; ++x) {
        if (!inchiostro(x, y)) continue;
        ++totale;
        const int lungo = orizzontale ? x : y;
        const int misura = orizzontale ? im.width() : im.height();
        if (lungo <= 2 || lungo >= misura - 3) fuori = true;
      }
    EXPECT_GT(totale, 10) << Nome(v) << ": no caption";
    EXPECT_FALSE(fuori) << Nome(v) << ": caption cut off";
  }
}

QMap<QString, QByteArray> Contenuti(const QString& cartella) {
  QMap<QString, QByteArray> contenuti;
  QDirIterator it(cartella, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    QFile file(f);
    if (file.open(QIODevice::ReadOnly))
      contenuti.insert(QDir(cartella).relativeFilePath(f), file.readAll());
  }
  return contenuti;
}

TEST(GeneraTutto, TwoRunsWriteTheSameBytes) {
  QTemporaryDir a, b;
  ASSERT_TRUE(q4data::GeneraTutto(a.path()));
  ASSERT_TRUE(q4data::GeneraTutto(b.path()));
  const auto primo = Contenuti(a.path());
  const auto secondo = Contenuti(b.path());
  // The button pictures, and beside them the other kinds of installation data.
  const auto pulsanti = std::count_if(primo.keyBegin(), primo.keyEnd(), [](const QString& k) {
    return k.startsWith(QStringLiteral("pulsanti/"));
  });
  EXPECT_EQ(pulsanti, static_cast<qsizetype>(ManifestoPulsanti().size()));
  EXPECT_EQ(primo.keys(), secondo.keys());
  for (auto it = primo.constBegin(); it != primo.constEnd(); ++it)
    EXPECT_TRUE(it.value() == secondo.value(it.key())) << it.key().toStdString();
}

// A rebuild over an older program folder replaces every picture and drops the ones no window
// names any more; what is not a button picture is left alone.
TEST(GeneraTutto, ARebuildLeavesOnlyTheNamedPictures) {
  QTemporaryDir d;
  const QDir cartella(d.path());
  ASSERT_TRUE(cartella.mkpath("pulsanti/FormPulsanti"));
  const auto scrivi = [&](const QString& nome, const QByteArray& dati) {
    QFile f(cartella.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
  };
  scrivi("pulsanti/FormPulsanti/PictVecchia_norm.png", "x");
  scrivi("pulsanti/FormPulsanti/PictOK_norm.png", "non un'immagine");
  scrivi("ParamAbb.dat", "SI\r\n");

  ASSERT_TRUE(q4data::GeneraTutto(d.path()));
  EXPECT_FALSE(QFile::exists(cartella.filePath("pulsanti/FormPulsanti/PictVecchia_norm.png")));
  EXPECT_EQ(QImage(cartella.filePath("pulsanti/FormPulsanti/PictOK_norm.png")).size(),
            QSize(92, 31));
  EXPECT_TRUE(QFile::exists(cartella.filePath("ParamAbb.dat")));
}

TEST(GeneraTutto, AFolderThatCannotBeMadeIsAFailure) {
  QTemporaryDir d;
  QFile ostacolo(QDir(d.path()).filePath("file"));
  ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
  ostacolo.close();
  EXPECT_FALSE(q4data::GeneraTutto(QDir(d.path()).filePath("file/programma")));
}

}  // namespace
