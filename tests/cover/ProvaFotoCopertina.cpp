// The cover's photos and its own history, as the user meets them in the cover editor: steps
// recorded into "StoriaCopertina" and brought back from the history list, the photo strip and the
// previews and processed copies following.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <map>

#include "album/CopertinaTemp.h"
#include "album/DatiAlbum.h"
#include "album/LivelliCanvas.h"
#include "album/StringaDatiLivello.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/text/Numeri.h"
#include "tests/cover/ProvaCopertina.h"

namespace q4::prova {
namespace {

QByteArray Leggi(const QString& percorso) {
  QFile f(percorso);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<manca>");
  return f.readAll();
}

// What the user finds of the cover: its layers, texts, the previews and processed copies of its
// photos, the photo strip and the record's photos.
struct StatoCopertinaVista {
  QStringList livelli;
  QStringList testi;
  std::map<QString, QByteArray> file;
  QStringList striscia;
  QStringList record;
  bool operator==(const StatoCopertinaVista&) const = default;
};

void PrintTo(const StatoCopertinaVista& s, std::ostream* os) {
  *os << "livelli " << s.livelli.join(QStringLiteral("; ")).toStdString() << " testi "
      << s.testi.join(QStringLiteral(",")).toStdString() << " striscia "
      << s.striscia.join(QStringLiteral(",")).toStdString() << " record "
      << s.record.join(QStringLiteral(",")).toStdString() << " file";
  for (const auto& [k, v] : s.file) *os << " " << k.toStdString() << "=" << v.size();
}

// The entries of the history list.
QStringList Voci(const FormCopertina& c) {
  QStringList v;
  for (int i = 0; i < c.List2->ListCount(); ++i) v << c.List2->List(i);
  return v;
}

class StoriaDellaCopertina : public ProvaCopertina {
 protected:
  QString L(const QString& nome) const { return Lavoro() + u'/' + nome; }

  // The cover made before, then opened as the page editor's cover command opens it: the cover's
  // backup in record 2 first.
  FormCopertina& Apri() {
    CopiaCopertinaTemp();
    return ApriCopertina();
  }

  StatoCopertinaVista Stato(FormCopertina& c) {
    StatoCopertinaVista s;
    imaging::ImageCanvas& tela = *c.ImageEnX1;
    for (int i = 1; i < tela.LayersCount(); ++i)
      s.livelli << QStringLiteral("%1 %2,%3 %4x%5")
                       .arg(tela.LayersGetName(i))
                       .arg(tela.LayersGetPosX(i))
                       .arg(tela.LayersGetPosY(i))
                       .arg(tela.LayersGetWidth(i))
                       .arg(tela.LayersGetHeight(i));
    for (int i = 0; i < tela.ObjectsCount(); ++i)
      s.testi << tela.GetObjectProperty(i, QStringLiteral("TEXT"));
    for (const FotoDelLivello& d : FotoDeiLivelli(tela)) {
      s.file[d.anteprima] = Leggi(L(d.anteprima.mid(1)));
      s.file["CopiaFoto" + d.origine] = Leggi(L("CopiaFoto/" + d.origine.mid(1)));
    }
    for (int i = 0; i < c.ImageEnMultiX1->ThumbCount(); ++i)
      s.striscia << QFileInfo(c.ImageEnMultiX1->ThumbFileName(i)).fileName();
    s.striscia.sort();
    for (int k = 1; k <= 20; ++k) {
      const DatiFoto& d = album().Pagine[1].Foto[size_t(k)];
      if (!d.NomeFotoOrigine.isEmpty())
        s.record << QStringLiteral("%1 %2,%3").arg(d.NomeFotoOrigine).arg(d.PosX).arg(d.PosY);
    }
    return s;
  }

  void Scegli(FormCopertina& c, int voce) { c.List2->SetListIndex(voce); }
  // Photo k selected as a press on it selects it.
  void Seleziona(FormCopertina& c, int k) {
    album().FotoCorrente = static_cast<std::uint8_t>(k);
    c.ImageEnX1->LayersCurrent(k);
  }
  int Striscia(const FormCopertina& c, const QString& nome) {
    int n = 0;
    for (int i = 0; i < c.ImageEnMultiX1->ThumbCount(); ++i)
      n += c.ImageEnMultiX1->ThumbFileName(i).endsWith(u'/' + nome);
    return n;
  }
};

// Each step goes into the cover's own folder, numbered by the cover's own counter; the page
// editor's history is not touched.
TEST_F(StoriaDellaCopertina, IPassiVannoInStoriaCopertinaENonInStoria) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  // The page editor's history holds a step of its own, which the cover must leave alone.
  CreaFile(L(QStringLiteral("Storia/pagina 1.lyr")), "pagina");
  statoCanvas().NumeroPasso = 7;
  FormCopertina& c = Apri();
  Trascina(c, QPoint(60, 50), QPoint(90, 70));
  ASSERT_EQ(Voci(c), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta FOTO")}));
  EXPECT_EQ(statoCopertina().NumeroPassoCopertina, 2);
  EXPECT_EQ(statoCanvas().NumeroPasso, 7);
  for (const char* f : {"pagina 1.lyr", "pagina 1.iev", "pagina 2.lyr", "pagina 2.iev",
                        "passo_2/ANTEPRIME/foto01_1_1.jpg"})
    EXPECT_TRUE(QFileInfo::exists(L(QStringLiteral("StoriaCopertina/") + QString::fromLatin1(f))))
        << f;
  QStringList inStoria;
  for (QDirIterator it(L(QStringLiteral("Storia")), QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();)
    inStoria << QFileInfo(it.next()).fileName();
  EXPECT_EQ(inStoria, QStringList{QStringLiteral("pagina 1.lyr")});
  EXPECT_EQ(Leggi(L(QStringLiteral("Storia/pagina 1.lyr"))), QByteArray("pagina"));
}

// A restore brings back the recorded cover whatever order the entries are chosen in, and each
// restore marks the album modified.
TEST_F(StoriaDellaCopertina, OgniPassoRipristinatoInOgniOrdineRidaLaCopertinaRegistrata) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = Apri();
  std::vector<StatoCopertinaVista> registrati{Stato(c)};
  // Moves of the three photos, one a step, and one photo deleted back to the strip.
  const QPoint mosse[][2] = {{{60, 50}, {80, 60}},    {{280, 60}, {300, 90}},
                             {{450, 80}, {430, 100}}, {{80, 60}, {100, 40}},
                             {{300, 90}, {320, 120}}, {{430, 100}, {470, 110}}};
  for (const auto& m : mosse) {
    Trascina(c, m[0], m[1]);
    registrati.push_back(Stato(c));
  }
  Seleziona(c, 2);
  risposteMsg = {true};
  c.Pict_cancellaFoto_Click();
  registrati.push_back(Stato(c));
  ASSERT_EQ(c.List2->ListCount(), int(registrati.size()));
  ASSERT_EQ(Striscia(c, QStringLiteral("foto02.jpg")), 1);

  for (int voce : {0, 7, 3, 1, 6, 2, 7, 5, 0, 4}) {
    SCOPED_TRACE(voce);
    album().AlbumModificato = Falso;
    Scegli(c, voce);
    EXPECT_EQ(Stato(c), registrati[size_t(voce)]);
    EXPECT_EQ(album().AlbumModificato, Vero);
  }
}

// A photo that leaves the cover in a restore comes back to the strip once, though the cover's
// backup (record 2) still names it; one that comes onto the cover leaves the strip.
TEST_F(StoriaDellaCopertina, UnaFotoCheLasciaLaCopertinaTornaNellaStrisciaUnaVolta) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = Apri();
  ASSERT_EQ(album().Pagine[2].Foto[3].NomeFotoOrigine, QStringLiteral("\\foto03.jpg"));
  Seleziona(c, 3);
  risposteMsg = {true};
  c.Pict_cancellaFoto_Click();
  ASSERT_EQ(Voci(c), (QStringList{QStringLiteral("apri"), QStringLiteral("cancella foto")}));
  ASSERT_EQ(Striscia(c, QStringLiteral("foto03.jpg")), 1);

  Scegli(c, 0);
  EXPECT_EQ(c.ImageEnX1->LayersCount(), 4);
  EXPECT_EQ(Striscia(c, QStringLiteral("foto03.jpg")), 0);
  for (int volta = 0; volta < 2; ++volta) {
    Scegli(c, 1);
    EXPECT_EQ(c.ImageEnX1->LayersCount(), 3);
    EXPECT_EQ(Striscia(c, QStringLiteral("foto03.jpg")), 1);
    EXPECT_TRUE(album().Pagine[1].Foto[3].NomeFotoOrigine.isEmpty());
  }
}

// A processed copy of an album page's photo is no business of the cover's history: a restore
// leaves it as it is, and a step keeps only the copies of the cover's photos.
TEST_F(StoriaDellaCopertina, LeCopieDellePagineDellAlbumRestanoComeSono) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  ASSERT_NO_FATAL_FAILURE(PosaFoto(5, 1, 4, 40, 40));
  album().Pagine[5].Foto[1].ParamRitaglio = QStringLiteral("ritaglio|");
  CreaFile(L(QStringLiteral("CopiaFoto/foto04.jpg")), "ritaglio della pagina");
  FormCopertina& c = Apri();
  Trascina(c, QPoint(60, 50), QPoint(90, 70));
  EXPECT_FALSE(
      QFileInfo::exists(L(QStringLiteral("StoriaCopertina/passo_2/CopiaFoto/foto04.jpg"))));
  Scegli(c, 0);
  Scegli(c, 1);
  EXPECT_EQ(Leggi(L(QStringLiteral("CopiaFoto/foto04.jpg"))), QByteArray("ritaglio della pagina"));
}

// A step that cannot be brought back changes nothing of the cover and tells the user which step
// and which file; the list goes back to the entry the cover stands at.
TEST_F(StoriaDellaCopertina, UnPassoGuastoNonCambiaNullaELoDice) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = Apri();
  Trascina(c, QPoint(60, 50), QPoint(90, 70));
  const StatoCopertinaVista prima = Stato(c);
  ASSERT_TRUE(QFile::remove(L(QStringLiteral("StoriaCopertina/pagina 1.lyr"))));
  modali.clear();
  album().AlbumModificato = Falso;
  Scegli(c, 0);
  EXPECT_EQ(Stato(c), prima);
  EXPECT_EQ(album().AlbumModificato, Falso);
  EXPECT_EQ(c.List2->ListIndex(), 1);
  ASSERT_FALSE(modali.empty());
  EXPECT_TRUE(modali.back().riga1.contains(u"passo 1")) << modali.back().riga1.toStdString();
  EXPECT_TRUE(modali.back().riga1.contains(u"pagina 1.lyr")) << modali.back().riga1.toStdString();
  // The next step follows the entry the cover stands at.
  Trascina(c, QPoint(90, 70), QPoint(100, 80));
  EXPECT_EQ(Voci(c), (QStringList{QStringLiteral("apri"), QStringLiteral("sposta FOTO"),
                                  QStringLiteral("sposta FOTO")}));
}

// At most 100 steps: the 101st drops the oldest, and the steps kept still restore.
TEST_F(StoriaDellaCopertina, IlPasso101TogliIlPiuVecchio) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = Apri();
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  for (int k = 2; k <= 101; ++k) {
    tela.LayersSetPosX(1, k);
    c.SalvaPassiStoria(QStringLiteral("passo %1").arg(k));
  }
  ASSERT_EQ(c.List2->ListCount(), 100);
  EXPECT_EQ(c.List2->List(0), QStringLiteral("passo 2"));
  EXPECT_EQ(c.List2->List(99), QStringLiteral("passo 101"));
  EXPECT_FALSE(QFileInfo::exists(L(QStringLiteral("StoriaCopertina/pagina 101.lyr"))));
  Scegli(c, 0);
  EXPECT_EQ(tela.LayersGetPosX(1), 2);
  Scegli(c, 50);
  EXPECT_EQ(tela.LayersGetPosX(1), 52);
}

// ---- photos placed from the strip -----------------------------------------------------------

class FotoDellaCopertina : public ProvaCopertina {
 protected:
  void SetUp() override {
    ProvaCopertina::SetUp();
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
    foto().PercorsoCornici = PercorsoProgrammaLettura(u"Effetti/cornici") + u'/';
  }
  QString L(const QString& nome) const { return Lavoro() + u'/' + nome; }
  // A source photo of one colour in "FotoOrigine", appended to the cover's strip.
  void Miniatura(FormCopertina& c, const QString& nome, int w, int h,
                 QColor colore = QColor(200, 40, 40)) {
    const QString file = fondazione().PercorsoFotoOrigine + u'/' + nome;
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(colore);
    ASSERT_TRUE(im.save(file, nome.endsWith(u".jpeg") ? "JPEG" : nullptr));
    const int n = c.ImageEnMultiX1->ThumbCount();
    c.ImageEnMultiX1->ThumbInsertFile(n, file);
    c.ImageEnMultiX1->ThumbSetText(n, 2, nome);
  }
  // A click on the strip's thumbnail of that file.
  void ClicMiniatura(FormCopertina& c, const QString& nome) {
    for (int i = 0; i < c.ImageEnMultiX1->ThumbCount(); ++i)
      if (c.ImageEnMultiX1->ThumbFileName(i).endsWith(u'/' + nome)) {
        c.ImageEnMultiX1_ThumbClick(i);
        return;
      }
    ADD_FAILURE() << "no thumbnail " << nome.toStdString();
  }
  int Miniature(const FormCopertina& c, const QString& nome) {
    int n = 0;
    for (int i = 0; i < c.ImageEnMultiX1->ThumbCount(); ++i)
      n += c.ImageEnMultiX1->ThumbFileName(i).endsWith(u'/' + nome);
    return n;
  }
  DatiFoto& Slot(int k) { return album().Pagine[1].Foto[size_t(k)]; }
  QString Campo(const FormCopertina& c, int k, int campo) {
    return PartiStringaDatiLivello(c.ImageEnX1->LayersGetName(k)).value(campo);
  }
  FormCopertina& Apri() {
    FormCopertina& c = ApriCopertina();
    statoCopertina().ZoomCopertina = 1;
    return c;
  }
};

// The photo placed from the strip: its preview at most 700 wide, the letter of its sides (no
// tolerance on the cover), a box 180 on its long side, its names, its data string and one step.
TEST_F(FotoDellaCopertina, PiazzamentoPerMisuraDellaFoto) {
  struct Caso {
    const char* nome;
    int w, h;
    int anteprimaW;  // the preview's width
    const char* lettera;
    int lw, lh;  // the layer's box
  };
  const Caso casi[] = {
      {"a700.jpg", 700, 500, 700, "O", 180, 129},    {"a701.jpg", 701, 500, 700, "O", 180, 128},
      {"q998.jpg", 1000, 998, 700, "O", 180, 180},   {"q1000.jpg", 1000, 1000, 700, "Q", 180, 180},
      {"q180.jpg", 180, 180, 180, "Q", 180, 180},    {"o3000.jpg", 3000, 2000, 700, "O", 180, 120},
      {"v2000.jpg", 2000, 3000, 700, "V", 120, 180},
  };
  FormCopertina& c = Apri();
  for (const Caso& k : casi) ASSERT_NO_FATAL_FAILURE(Miniatura(c, k.nome, k.w, k.h));
  int slot = 0;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const QString nome = QString::fromLatin1(k.nome);
    const int passi = c.List2->ListCount();
    ClicMiniatura(c, nome);
    ++slot;
    ASSERT_EQ(c.ImageEnX1->LayersCount(), slot + 1);
    const DatiFoto& d = Slot(slot);
    const QString base = nome.left(nome.size() - 4);
    EXPECT_EQ(d.NomeFotoOrigine, u'\\' + nome);
    EXPECT_EQ(d.NomeFotoLocale, QStringLiteral("\\%1_1_%2.jpg").arg(base).arg(slot));
    const QImage anteprima(L(d.NomeFotoLocale.mid(1)));
    EXPECT_EQ(anteprima.width(), k.anteprimaW);
    EXPECT_EQ(d.Orientamento, QString::fromLatin1(k.lettera));
    EXPECT_EQ(c.ImageEnX1->LayersGetWidth(slot), k.lw);
    EXPECT_EQ(c.ImageEnX1->LayersGetHeight(slot), k.lh);
    EXPECT_EQ(d.Larghezza, float(k.lw));
    EXPECT_EQ(Campo(c, slot, CampoNomeFotoOrigine), d.NomeFotoOrigine);
    EXPECT_EQ(Campo(c, slot, CampoNomeFotoLocale), d.NomeFotoLocale);
    EXPECT_EQ(Campo(c, slot, CampoOrientamento), d.Orientamento);
    EXPECT_EQ(c.List2->ListCount(), passi + 1);
    EXPECT_EQ(c.List2->List(c.List2->ListCount() - 1), QStringLiteral("inserisce foto"));
    EXPECT_EQ(Miniature(c, nome), 0) << "a placed photo leaves the strip";
  }
}

// Three clicks cascade by 10 pixels from the corner; the point is divided by the cover's zoom.
TEST_F(FotoDellaCopertina, LeFotoScendonoInDiagonaleEIlPuntoSegueLoZoom) {
  FormCopertina& c = Apri();
  for (const char* n : {"f1.jpg", "f2.jpg", "IMG_0012.jpg", "f4.jpg"})
    ASSERT_NO_FATAL_FAILURE(Miniatura(c, QString::fromLatin1(n), 300, 200));
  ClicMiniatura(c, QStringLiteral("f1.jpg"));
  ClicMiniatura(c, QStringLiteral("f2.jpg"));
  ClicMiniatura(c, QStringLiteral("IMG_0012.jpg"));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(c.ImageEnX1->LayersGetPosX(k), 10 * k) << k;
    EXPECT_EQ(c.ImageEnX1->LayersGetPosY(k), 10 * k) << k;
  }
  EXPECT_EQ(Slot(3).NomeFotoOrigine, QStringLiteral("\\IMG_0012.jpg"));
  EXPECT_EQ(Slot(3).NomeFotoLocale, QStringLiteral("\\IMG_0012_1_3.jpg"));
  statoCopertina().ZoomCopertina = 2;
  ClicMiniatura(c, QStringLiteral("f4.jpg"));
  EXPECT_EQ(c.ImageEnX1->LayersGetPosX(4), 20);
  EXPECT_EQ(c.ImageEnX1->LayersGetPosY(4), 20);
}

// The refusals change nothing: the 21st photo, a source that does not read. The thumbnail stays.
TEST_F(FotoDellaCopertina, IRifiutiNonCambianoNulla) {
  FormCopertina& c = Apri();
  for (int k = 1; k <= 21; ++k)
    ASSERT_NO_FATAL_FAILURE(Miniatura(c, QStringLiteral("p%1.jpg").arg(k), 60, 40));
  for (int k = 1; k <= 20; ++k) ClicMiniatura(c, QStringLiteral("p%1.jpg").arg(k));
  ASSERT_EQ(c.ImageEnX1->LayersCount(), 21);
  const int passi = c.List2->ListCount();
  modali.clear();
  ClicMiniatura(c, QStringLiteral("p21.jpg"));
  EXPECT_EQ(c.ImageEnX1->LayersCount(), 21);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, QStringLiteral("Non puoi inserire più di 20 foto!"));
  EXPECT_EQ(Miniature(c, QStringLiteral("p21.jpg")), 1);
  EXPECT_EQ(c.List2->ListCount(), passi);

  c.ImageEnX1->LayersRemove(20);
  SvuotaSlotFoto(Slot(20));
  CreaFile(fondazione().PercorsoFotoOrigine + QStringLiteral("/rotta.jpg"), "non è una foto");
  c.ImageEnMultiX1->ThumbInsertFile(
      c.ImageEnMultiX1->ThumbCount(),
      fondazione().PercorsoFotoOrigine + QStringLiteral("/rotta.jpg"));
  modali.clear();
  ClicMiniatura(c, QStringLiteral("rotta.jpg"));
  EXPECT_EQ(c.ImageEnX1->LayersCount(), 20);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, QStringLiteral("impossibile leggere la foto rotta.jpg"));
  EXPECT_EQ(Miniature(c, QStringLiteral("rotta.jpg")), 1);
  EXPECT_TRUE(Slot(20).NomeFotoOrigine.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(L(QStringLiteral("rotta_1_20.jpg"))));
}

// A photo whose name ends in ".jpeg" (or any letter case) is drawn again by every refresh:
// its edits show.
TEST_F(FotoDellaCopertina, UnaFotoJpegSiRidisegnaAOgniAggiornamento) {
  FormCopertina& c = Apri();
  ASSERT_NO_FATAL_FAILURE(Miniatura(c, QStringLiteral("a.jpeg"), 300, 200));
  ClicMiniatura(c, QStringLiteral("a.jpeg"));
  ASSERT_EQ(Slot(1).NomeFotoLocale, QStringLiteral("\\a_1_1.jpeg"));
  ASSERT_TRUE(QFileInfo::exists(L(QStringLiteral("a_1_1.jpeg"))));
  const QColor prima = c.ImageEnX1->LayerAt(1).image.pixelColor(90, 60);
  EXPECT_GT(prima.red(), 150);
  EXPECT_LT(prima.green(), 90);
  Slot(1).Grigio = Vero;
  album().FotoCorrente = 1;
  c.aggiornaLivello();
  const QColor dopo = c.ImageEnX1->LayerAt(1).image.pixelColor(90, 60);
  EXPECT_NEAR(dopo.red(), dopo.green(), 8) << "the grey edit is drawn";
  EXPECT_NEAR(dopo.green(), dopo.blue(), 8);
  EXPECT_TRUE(c.ImageEnX1->LayersGetVisible(1));
}

// ---- the layer refresh on the cover ---------------------------------------------------------

TEST_F(FotoDellaCopertina, AggiornamentoDelLivello) {
  FormCopertina& c = Apri();
  ASSERT_NO_FATAL_FAILURE(Miniatura(c, QStringLiteral("o.jpg"), 300, 200));
  ASSERT_NO_FATAL_FAILURE(Miniatura(c, QStringLiteral("v.jpg"), 150, 200));
  ClicMiniatura(c, QStringLiteral("o.jpg"));
  ClicMiniatura(c, QStringLiteral("v.jpg"));
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  const auto rinnova = [&](int k) {
    album().FotoCorrente = static_cast<std::uint8_t>(k);
    c.aggiornaLivello();
  };
  {
    SCOPED_TRACE("\"O\": the width and the ratio");
    Slot(1).Larghezza = 300;
    Slot(1).RapportoDim = 1.5f;
    rinnova(1);
    EXPECT_EQ(tela.LayersGetWidth(1), 300);
    EXPECT_EQ(tela.LayersGetHeight(1), 200);
    EXPECT_EQ(Slot(1).Altezza, 200.f);
  }
  {
    SCOPED_TRACE("\"V\": the height and the ratio");
    Slot(2).Altezza = 200;
    Slot(2).RapportoDim = 0.75f;
    rinnova(2);
    EXPECT_EQ(tela.LayersGetWidth(2), 150);
    EXPECT_EQ(tela.LayersGetHeight(2), 200);
  }
  {
    SCOPED_TRACE("rotation 0 and 90");
    Slot(1).ParamRitaglio.clear();
    rinnova(1);
    EXPECT_EQ(Slot(1).ParamRitaglio, QString());
    EXPECT_EQ(Campo(c, 1, CampoParamRitaglio), QString());
    Slot(1).Rotazione = 90;
    rinnova(1);
    ASSERT_TRUE(Slot(1).ParamRitaglio.startsWith(u'|')) << Slot(1).ParamRitaglio.toStdString();
    const double rapporto = double(tela.LayersGetWidth(1)) / tela.LayersGetHeight(1);
    EXPECT_NEAR(text::Val(Slot(1).ParamRitaglio.mid(1).replace(u',', u'.')), rapporto, 1e-6);
    EXPECT_TRUE(Slot(1).ParamRitaglio.contains(u',')) << "written with the decimal comma";
    EXPECT_EQ(Campo(c, 1, CampoParamRitaglio), Slot(1).ParamRitaglio);
    Slot(1).Rotazione = 0;
  }
  {
    SCOPED_TRACE("a frame keeps the string");
    Slot(2).Cornice = QStringLiteral("legno\\01");
    album().FotoCorrente = 2;
    aggiornaLayerStringa(tela, CampoCornice, Slot(2).Cornice);
    const QString prima = tela.LayersGetName(2);
    rinnova(2);
    EXPECT_EQ(tela.LayersGetName(2), prima);
  }
  {
    SCOPED_TRACE("a locked photo stays in view on the cover");
    Slot(1).Bloccata = Vero;
    rinnova(1);
    EXPECT_TRUE(tela.LayersGetVisible(1));
  }
  {
    SCOPED_TRACE("the stored opacity of every photo");
    Slot(1).Trasparenza = 128;
    Slot(2).Trasparenza = 40;
    tela.LayersSetTransparency(1, 255);
    tela.LayersSetTransparency(2, 255);
    c.IlluminaLIvelli();
    EXPECT_EQ(tela.LayersGetTransparency(1), 128);
    EXPECT_EQ(tela.LayersGetTransparency(2), 40);
  }
}

// ---- the stacking order ---------------------------------------------------------------------

class OrdineDellaCopertina : public FotoDellaCopertina {
 protected:
  // n photos P1..Pn placed on the cover, slot and layer k photo k.
  FormCopertina& ConFoto(int n) {
    FormCopertina& c = Apri();
    for (int k = 1; k <= n; ++k) Miniatura(c, QStringLiteral("P%1.jpg").arg(k), 60 + k, 40);
    for (int k = 1; k <= n; ++k) ClicMiniatura(c, QStringLiteral("P%1.jpg").arg(k));
    for (int k = 1; k <= n; ++k) originali[Slot(k).NomeFotoOrigine] = Slot(k);
    return c;
  }
  // The photos on layers 1 to n by name ("P3,P1,..."), and every slot equal in all its fields
  // to the photo its layer shows.
  QString Ordine(const FormCopertina& c) {
    QStringList v;
    for (int k = 1; k < c.ImageEnX1->LayersCount(); ++k) {
      const QString origine = Campo(c, k, CampoNomeFotoOrigine);
      v << origine.mid(1).chopped(4);
      EXPECT_EQ(Slot(k), originali[origine]) << "slot " << k;
      EXPECT_EQ(Campo(c, k, CampoNomeFotoLocale), Slot(k).NomeFotoLocale) << "layer " << k;
    }
    return v.join(u',');
  }
  std::map<QString, DatiFoto> originali;
};

TEST_F(OrdineDellaCopertina, GliEsempiDellOrdine) {
  struct Caso {
    const char* nome;
    int livello;
    int comando;  // 0 front, 1 back, 2 "Porta su", 3 "Porta Giù"
    const char* ordine;
    const char* passo;  // nullptr: none
  };
  const Caso casi[] = {
      {"in primo piano il 2", 2, 0, "P1,P3,P4,P5,P2", "cambia livello 'primo piano'"},
      {"in fondo il 4", 4, 1, "P4,P1,P2,P3,P5", "cambia livello 'in fondo'"},
      {"porta su il 3", 3, 2, "P1,P2,P4,P3,P5", "cambia livello"},
      {"porta giù il 3", 3, 3, "P1,P3,P2,P4,P5", "cambia livello"},
      {"in primo piano il primo", 5, 0, "P1,P2,P3,P4,P5", "cambia livello 'primo piano'"},
      {"in fondo l'ultimo in fondo", 1, 1, "P1,P2,P3,P4,P5", "cambia livello 'in fondo'"},
      {"porta su quello in cima", 5, 2, "P1,P2,P3,P4,P5", nullptr},
      {"porta giù quello in fondo", 1, 3, "P1,P2,P3,P4,P5", nullptr},
      {"porta giù lo sfondo", 0, 3, "P1,P2,P3,P4,P5", nullptr},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    FormCopertina& c = ConFoto(5);
    const QStringList prima = Voci(c);
    album().FotoCorrente = static_cast<std::uint8_t>(k.livello);
    c.ImageEnX1->LayersCurrent(k.livello);
    switch (k.comando) {
      case 0:
        c.Mn_opzione_PortaPrimo_Click();
        break;
      case 1:
        c.Mn_opzione_PortaFondo_Click();
        break;
      case 2:
        c.Pict_PortaSu_Click();
        break;
      default:
        c.Pict_PortaGiu_Click();
        break;
    }
    EXPECT_EQ(Ordine(c), QString::fromLatin1(k.ordine));
    QStringList attese = prima;
    if (k.passo) attese << QString::fromUtf8(k.passo);
    EXPECT_EQ(Voci(c), attese);
    EXPECT_EQ(album().FotoCorrente, c.ImageEnX1->LayersCurrent());
    c.Unload();
    resetForms();
    resetStatoCopertina();
    originali.clear();
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  }
}

// With 20 photos: the first to the front, the last to the back, a locked one moved with its
// lock; every slot still mirrors its layer.
TEST_F(OrdineDellaCopertina, VentiFotoDavantiEDietro) {
  FormCopertina& c = ConFoto(20);
  Slot(1).Bloccata = Vero;
  originali[Slot(1).NomeFotoOrigine].Bloccata = Vero;
  album().FotoCorrente = 1;
  aggiornaLayerStringa(*c.ImageEnX1, CampoBloccata, QStringLiteral("True"));
  c.ImageEnX1->LayersCurrent(1);
  c.Mn_opzione_PortaPrimo_Click();
  QStringList attese;
  for (int k = 2; k <= 20; ++k) attese << QStringLiteral("P%1").arg(k);
  attese << QStringLiteral("P1");
  EXPECT_EQ(Ordine(c), attese.join(u','));
  EXPECT_EQ(Slot(20).Bloccata, Vero);
  c.ImageEnX1->LayersCurrent(19);
  album().FotoCorrente = 19;
  c.Mn_opzione_PortaFondo_Click();
  attese.move(18, 0);
  EXPECT_EQ(Ordine(c), attese.join(u','));
}

}  // namespace
}  // namespace q4::prova
