// A new album composed from camera photos as the user's folders hold them: 3:2 and 4:3 landscape
// shots, portraits stored turned with their EXIF orientation or stored upright, squares, shots
// turned upside down, one file name in two folders, each with its shooting date. The picker's
// OK copies them onto the editor's photo strip in date order, the composition spreads them over
// the pages; every page keeps a template line of its own key, every photo lands upright. And
// what goes wrong on the way: a key without a line, a photo that cannot be copied.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <map>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "autocompose/AutoComponi.h"
#include "autocompose/ConfermaSceltaAuto.h"
#include "autocompose/Distribuzione.h"
#include "autocompose/ModelliComposizione.h"
#include "autocompose/StatoComposizione.h"
#include "editing/navigators/OrientamentoPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "tests/autocompose/ProvaComposizione.h"
#include "tests/support/FotoProva.h"

namespace q4::prova {
namespace {

// One shot: where the camera left it, how it stands upright, how it was stored.
struct Scatto {
  QString percorso;
  int larghezza, altezza;  // upright
  int orientamento;        // EXIF: 0 none, 1, 3, 6, 8
  QString data;            // "2023:07:dd hh:00:00"
};

// The stored picture of an upright one for an EXIF orientation: what the camera writes.
QImage ComeRegistrata(const QImage& dritta, int orientamento) {
  switch (orientamento) {
    case 3:
      return dritta.transformed(QTransform().rotate(180));
    case 6:  // shown turned a quarter clockwise
      return dritta.transformed(QTransform().rotate(-90));
    case 8:  // shown turned a quarter anticlockwise
      return dritta.transformed(QTransform().rotate(90));
    default:
      return dritta;
  }
}

// A file path stored with "\" separators, under a folder.
QString Sotto(const QString& cartella, const QString& nomeMemorizzato) {
  QString n = nomeMemorizzato;
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return cartella + (n.startsWith(u'/') ? n : QLatin1Char('/') + n);
}

// The picture of a file as stored, with no EXIF turn applied on reading.
QImage Grezza(const QString& file) {
  QImageReader r(file);
  r.setAutoTransform(false);
  return r.read();
}

class Fotocamera : public Composizione {
 protected:
  // The 40 shots in three folders of the user's pictures, their dates in an order of their own.
  // Most are already of a copy's size, so the copy keeps their bytes or only turns them; the
  // shots turned left and upside down are small, so their copies are enlarged and turned in one
  // pass, the way of a camera's photos brought to the copy's size.
  void Scatti() {
    struct Tipo {
      int quanti, w, h, orientamento;
    };
    const Tipo tipi[] = {
        {12, 1800, 1200, 1},  // 3:2 landscape
        {8, 1600, 1200, 0},   // 4:3 landscape, no orientation tag
        {6, 1200, 1800, 6},   // portrait, camera turned right
        {4, 400, 600, 8},     // portrait, camera turned left
        {2, 600, 400, 3},     // upside down
        {4, 1600, 1600, 1},   // square
        {4, 1200, 1600, 1},   // 4:3 portrait stored upright
    };
    const QString cartelle[] = {casa->percorso(u"Pictures/Vacanze 2023"),
                                casa->percorso(u"Pictures/Mare"),
                                casa->percorso(u"Pictures/Montagna")};
    int i = 0;
    for (const Tipo& t : tipi)
      for (int k = 0; k < t.quanti; ++k, ++i) {
        const int ora = (i * 17) % 40;  // every shot its own hour, not in name order
        Scatto s{
            cartelle[i % 3] + QStringLiteral("/DSC_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')),
            t.w, t.h, t.orientamento,
            QStringLiteral("2023:07:%1 %2:00:00")
                .arg(1 + ora / 24, 2, 10, QLatin1Char('0'))
                .arg(ora % 24, 2, 10, QLatin1Char('0'))};
        // One name in two folders.
        if (i == 5 || i == 30)
          s.percorso = cartelle[i == 5 ? 0 : 1] + QStringLiteral("/IMG_0001.jpg");
        ASSERT_TRUE(ScriviFoto(s.percorso, ComeRegistrata(Quadranti(t.w, t.h), t.orientamento),
                               t.orientamento, s.data))
            << s.percorso.toStdString();
        scatti.push_back(s);
      }
  }

  QStringList Percorsi() const {
    QStringList p;
    for (const Scatto& s : scatti) p.append(s.percorso);
    return p;
  }

  // The shots' base names in shooting-date order.
  QStringList NomiInOrdineDiData() const {
    std::vector<Scatto> ordine = scatti;
    std::sort(ordine.begin(), ordine.end(),
              [](const Scatto& a, const Scatto& b) { return a.data < b.data; });
    QStringList n;
    for (const Scatto& s : ordine) n.append(QFileInfo(s.percorso).completeBaseName());
    return n;
  }

  // The new album prepared as the new-album command prepares it, then the picker's OK.
  void Prepara(int pagine, const QString& formato, bool laser, const QString& categoria,
               int perPagina) {
    Album(pagine, formato, laser);
    navigatori().CategoriaLayout = categoria;
    nuovoAlbum().PagineRichieste = static_cast<std::int16_t>(pagine);
    nuovoAlbum().FotoPerPagina = static_cast<std::uint8_t>(perPagina);
  }
  bool OK(const QStringList& scelte) {
    SceltaAuto s;
    s.nomeAlbum = QStringLiteral("vacanze");
    s.scelte = scelte;
    s.perData = true;
    return ConfermaSceltaAuto(s, striscia);
  }

  // Every photo placed on the pages 1 to `pagine`, in page and slot order.
  std::vector<const DatiFoto*> Posate(int pagine) const {
    std::vector<const DatiFoto*> v;
    for (int k = 1; k <= pagine; ++k) {
      const DatiPagina& p = album().Pagine[size_t(k + 2)];
      for (int s : SlotUsati(p)) v.push_back(&p.Foto[size_t(s)]);
    }
    return v;
  }

  // A placed photo upright in its copy and in its preview, with the letter of its upright shape.
  void Dritta(const DatiFoto& f) const {
    const StatoFondazione& fo = fondazione();
    for (const QString& file : {Sotto(fo.PercorsoFotoOrigine, f.NomeFotoOrigine),
                                Sotto(fo.PercorsoLavoro, f.NomeFotoLocale)}) {
      const QImage im = Grezza(file);
      ASSERT_FALSE(im.isNull()) << file.toStdString();
      EXPECT_EQ(Quadranti(im), QStringLiteral("RGBW")) << file.toStdString();
      const QString lettera = std::abs(im.width() - im.height()) <= 5 ? QStringLiteral("Q")
                              : im.width() > im.height()              ? QStringLiteral("O")
                                                                      : QStringLiteral("V");
      EXPECT_EQ(f.Orientamento, lettera) << file.toStdString();
    }
  }

  std::vector<Scatto> scatti;
};

struct CasoFotocamera {
  const char* formato;
  bool laser;
  const char* categoria;
  int perPagina, pagine;
};

class AlbumDaFotocamera : public Fotocamera,
                          public ::testing::WithParamInterface<CasoFotocamera> {};

TEST_P(AlbumDaFotocamera, EveryPageOnALineOfItsKeyEveryPhotoUprightInDateOrder) {
  const CasoFotocamera c = GetParam();
  Scatti();
  Prepara(c.pagine, QString::fromLatin1(c.formato), c.laser, QString::fromLatin1(c.categoria),
          c.perPagina);
  ASSERT_TRUE(OK(Percorsi()));
  for (const ElencoMostrato& e : elenchi)  // at most the low-quality notice, answered OK
    EXPECT_FALSE(e.riga1.contains(QStringLiteral("copiate"))) << e.riga1.toStdString();
  ASSERT_EQ(striscia.ThumbCount(), 40);
  AutoComponi(fc);

  EXPECT_EQ(striscia.ThumbCount(), 0);
  int totale = 0;
  for (int k = 1; k <= c.pagine; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    const int n = int(SlotUsati(p).size());
    EXPECT_GE(n, 1) << "pagina " << k;
    EXPECT_LE(n, c.perPagina) << "pagina " << k;
    QStringList lettere;
    for (int s : SlotUsati(p)) lettere.append(p.Foto[size_t(s)].Orientamento);
    EXPECT_EQ(ChiaveOrientamento(p), ChiaveDaLettere(lettere)) << "pagina " << k;
    EXPECT_TRUE(SuUnaRigaDellaChiave(p))
        << "pagina " << k << " " << ChiaveOrientamento(p).toStdString();
    EXPECT_TRUE(QFileInfo::exists(FileLivelliPagina(k + 2))) << "pagina " << k;
    totale += n;
  }
  EXPECT_EQ(totale, 40);

  // In shooting-date order, each photo once, upright, the two of one name kept apart.
  const std::vector<const DatiFoto*> posate = Posate(c.pagine);
  const QStringList attesi = NomiInOrdineDiData();
  ASSERT_EQ(posate.size(), size_t(attesi.size()));
  QStringList nomi;
  for (std::size_t i = 0; i < posate.size(); ++i) {
    EXPECT_TRUE(posate[i]->NomeFotoOrigine.startsWith(QLatin1Char('\\') + attesi[int(i)]))
        << i << " " << posate[i]->NomeFotoOrigine.toStdString();
    nomi.append(posate[i]->NomeFotoOrigine);
    Dritta(*posate[i]);
  }
  nomi.removeDuplicates();
  EXPECT_EQ(nomi.size(), 40);
  int verticali = 0;
  for (const DatiFoto* f : posate) verticali += f->Orientamento == u"V";
  EXPECT_EQ(verticali, 14);

  const DatiPagina& copertina = album().Pagine[1];
  EXPECT_EQ(copertina.Sfondo, QStringLiteral("copertina\\ | 255 | False | False"));
  EXPECT_EQ(copertina.NumeroModello, 2);
  EXPECT_TRUE(fine.empty()) << fine.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(FormatiStampanti, AlbumDaFotocamera,
                         ::testing::Values(CasoFotocamera{"orizz", true, "classici\\", 3, 14},
                                           CasoFotocamera{"orizz", false, "classici\\", 3, 14},
                                           CasoFotocamera{"orizz", true, "fantasia\\", 6, 8},
                                           CasoFotocamera{"orizz", false, "fantasia\\", 6, 8},
                                           CasoFotocamera{"vert", true, "classici\\", 3, 14},
                                           CasoFotocamera{"vert", false, "classici\\", 3, 14},
                                           CasoFotocamera{"vert", true, "fantasia\\", 6, 8},
                                           CasoFotocamera{"vert", false, "fantasia\\", 6, 8},
                                           CasoFotocamera{"quad", true, "classici\\", 3, 14},
                                           CasoFotocamera{"quad", false, "classici\\", 3, 14},
                                           CasoFotocamera{"quad", true, "fantasia\\", 6, 8},
                                           CasoFotocamera{"quad", false, "fantasia\\", 6, 8}));

TEST_F(Fotocamera, AKeyWithoutALineGetsTheGridAndTheMessageNamesFileFolderAndPages) {
  Scatti();
  Prepara(14, QStringLiteral("orizz"), false, QStringLiteral("classici\\"), 3);
  ASSERT_TRUE(OK(Percorsi()));
  // The installation's file for three photos, in the user's overlay with its all-landscape
  // lines alone.
  const QString file = FileModelloComposizione(3);
  ASSERT_TRUE(file.endsWith(QStringLiteral("/Layout_3/dati_Lab.txt"))) << file.toStdString();
  QFile installato(PercorsoProgrammaLettura(file));
  ASSERT_TRUE(installato.open(QIODevice::ReadOnly));
  QByteArray soloO3;
  for (const QByteArray& riga : installato.readAll().split('\n'))
    if (riga.contains(";O3;")) soloO3 += riga + '\n';
  ASSERT_FALSE(soloO3.isEmpty());
  QFile ridotto(PercorsoProgrammaScrittura(file));
  ASSERT_TRUE(ridotto.open(QIODevice::WriteOnly));
  ridotto.write(soloO3);
  ridotto.close();

  AutoComponi(fc);
  EXPECT_EQ(striscia.ThumbCount(), 0);
  int totale = 0;
  std::map<QString, QStringList> senzaRiga;  // key -> album pages
  for (int k = 1; k <= 14; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    const std::vector<int> sl = SlotUsati(p);
    ASSERT_GE(sl.size(), 1u) << "pagina " << k;
    totale += int(sl.size());
    const QString chiave = ChiaveOrientamento(p);
    if (sl.size() == 3 && chiave != u"O3") {
      senzaRiga[chiave].append(QString::number(k));
      // on the grid: inside the page, apart from each other
      std::vector<QRect> box;
      for (int s : sl) {
        const DatiFoto& f = p.Foto[size_t(s)];
        const QRect r(f.PosX, f.PosY, int(f.Larghezza), int(f.Altezza));
        EXPECT_TRUE(QRect(0, 0, fondazione().MinimoFoto[0], fondazione().MinimoFoto[1]).contains(r))
            << "pagina " << k;
        for (const QRect& o : box) EXPECT_FALSE(o.intersects(r)) << "pagina " << k;
        box.push_back(r);
      }
    } else {
      EXPECT_TRUE(SuUnaRigaDellaChiave(p)) << "pagina " << k;
    }
  }
  EXPECT_EQ(totale, 40);
  ASSERT_FALSE(senzaRiga.empty());  // 14 portraits among 40: some page of three holds one
  ASSERT_EQ(fine.size(), 1u);
  for (const auto& [chiave, pagine] : senzaRiga) {
    const QString riga =
        QStringLiteral(
            "nessun layout ''%1'' nel file ''dati_Lab.txt'' della cartella "
            "''Layout_3'': %2 %3")
            .arg(chiave, pagine.size() == 1 ? QStringLiteral("pagina") : QStringLiteral("pagine"),
                 pagine.join(QStringLiteral(", ")));
    EXPECT_TRUE(fine[0].contains(riga)) << fine[0].toStdString() << "\n" << riga.toStdString();
  }
}

TEST_F(Fotocamera, APhotoThatCannotBeCopiedIsNamedAndTheOthersFillEveryPage) {
  Scatti();
  // One shot cut short on the card: its header reads, its picture does not.
  const QString tagliata = scatti[17].percorso;
  {
    QFile f(tagliata);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 3));
  }
  Prepara(14, QStringLiteral("vert"), true, QStringLiteral("classici\\"), 3);
  ASSERT_TRUE(OK(Percorsi()));
  ASSERT_FALSE(elenchi.empty());
  EXPECT_EQ(elenchi.back().riga1,
            QStringLiteral("Queste foto non possono essere lette o copiate:"));
  EXPECT_EQ(elenchi.back().foto, QStringList{tagliata});
  EXPECT_EQ(striscia.ThumbCount(), 39);
  EXPECT_EQ(composizione().FotoSelezionate, 39);

  AutoComponi(fc);
  EXPECT_EQ(striscia.ThumbCount(), 0);
  int totale = 0;
  for (int k = 1; k <= 14; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    const int n = int(SlotUsati(p).size());
    EXPECT_GE(n, 1) << "pagina " << k;
    EXPECT_LE(n, 3) << "pagina " << k;
    EXPECT_TRUE(SuUnaRigaDellaChiave(p)) << "pagina " << k;
    totale += n;
  }
  EXPECT_EQ(totale, 39);
  for (const DatiFoto* f : Posate(14))
    EXPECT_FALSE(f->NomeFotoOrigine.contains(QFileInfo(tagliata).completeBaseName()));
  EXPECT_TRUE(fine.empty());
}

TEST_F(Fotocamera, RandomEffectsOfAnEmptyCategoryPutNothingAndTheRunGoesOn) {
  Scatti();
  Prepara(8, QStringLiteral("quad"), true, QStringLiteral("fantasia\\"), 6);
  ASSERT_TRUE(OK(Percorsi()));
  // A random background and a random mask, of categories whose menu lines count no item.
  StatoComposizione& s = composizione();
  s.SfondoAuto = Vero;
  s.NumeroSfondoAuto = 0;
  s.MascheraAuto = Vero;
  s.NumeroMascheraAuto = 0;
  s.IndiceCategoriaAuto = {2, 2, 1};
  navigatori().NumeriSfondi = {0, 8, 0};
  navigatori().NumeriMaschere = {0, 2, 0};
  album().CategoriaSfondi = QStringLiteral("Onde\\");
  AutoComponi(fc);
  EXPECT_EQ(striscia.ThumbCount(), 0);
  int totale = 0;
  for (int k = 1; k <= 8; ++k) {
    const DatiPagina& p = album().Pagine[size_t(k + 2)];
    EXPECT_EQ(p.Sfondo, QStringLiteral("Pittorico\\ | 255 | False | False")) << "pagina " << k;
    EXPECT_EQ(p.NumeroModello, 1) << "pagina " << k;
    const std::vector<int> sl = SlotUsati(p);
    EXPECT_GE(sl.size(), 1u) << "pagina " << k;
    for (int j : sl) EXPECT_TRUE(p.Foto[size_t(j)].Maschera.isEmpty()) << "pagina " << k;
    EXPECT_TRUE(SuUnaRigaDellaChiave(p)) << "pagina " << k;
    totale += int(sl.size());
  }
  EXPECT_EQ(totale, 40);
  EXPECT_TRUE(fine.empty());
}

}  // namespace
}  // namespace q4::prova
