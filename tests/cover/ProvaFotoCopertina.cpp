// The cover's photos and its own history, as the user meets them in the cover editor: steps
// recorded into "StoriaCopertina" and brought back from the history list, the photo strip and the
// previews and processed copies following.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <map>
#include <tuple>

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
#include "platform/forms/keys.h"
#include "platform/forms/testhook.h"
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

// The history panel: its button and the popup's entry show and hide it, never with the history
// off; its title drags it, kept inside the window.
TEST_F(StoriaDellaCopertina, IlPannelloDellaStoria) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  FormCopertina& c = Apri();
  ASSERT_FALSE(c.Pict_Storia->Visible());
  c.Pict_p_storia_Click();
  EXPECT_TRUE(c.Pict_Storia->Visible());
  c.Mnu_storia->Click();
  EXPECT_FALSE(c.Pict_Storia->Visible());
  c.Mnu_storia->Click();
  c.Pict_chiudiStoria_Click();
  EXPECT_FALSE(c.Pict_Storia->Visible());
  c.Picture11_MouseDown(ui::LeftButton, 0, 10, 10);
  c.Picture11_MouseMove(ui::LeftButton, 0, 5000, 10);
  EXPECT_EQ(c.Pict_Storia->Left(), c.ScaleWidth() - c.Pict_Storia->Width());
  c.Picture11_MouseMove(ui::LeftButton, 0, 10, -5000);
  EXPECT_EQ(c.Pict_Storia->Top(), 30);
  const int sinistra = c.Pict_Storia->Left();
  c.Picture11_MouseMove(0, 0, -300, 10);  // no button held: the panel stays
  EXPECT_EQ(c.Pict_Storia->Left(), sinistra);
  statoCanvas().StoriaAttiva = Falso;
  c.Pict_p_storia_Click();
  c.Mnu_storia->Click();
  EXPECT_FALSE(c.Pict_Storia->Visible());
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

// After a restore no photo is chosen, and nothing of the photo chosen before stays on view: not
// its tools, its angle, its boxes or its name under the cover.
TEST_F(StoriaDellaCopertina, DopoUnRipristinoNullaDellaFotoSceltaPrimaRestaInVista) {
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  ASSERT_NO_FATAL_FAILURE(CopertinaFattaPrima());
  FormCopertina& c = Apri();
  Trascina(c, QPoint(60, 50), QPoint(80, 60));
  Clic(c, QPoint(80, 60));
  ASSERT_EQ(album().FotoCorrente, 1);
  ASSERT_TRUE(c.Pic_contenitore_puls_foto->Visible());
  ASSERT_TRUE(c.Pict_rotazione->Visible());
  ASSERT_FALSE(c.Text_X->Text().isEmpty());
  ASSERT_TRUE(c.LabNomeFoto->Caption().contains(QStringLiteral("foto")));
  Scegli(c, 0);
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_FALSE(c.Pic_contenitore_puls_foto->Visible());
  EXPECT_FALSE(c.Pict_rotazione->Visible());
  for (ui::TextBox* t : {c.Text_X, c.Text_Y, c.Text_L, c.Text_A})
    EXPECT_TRUE(t->Text().isEmpty()) << t->objectName().toStdString();
  EXPECT_FALSE(c.LabNomeFoto->Caption().contains(QStringLiteral("foto")))
      << c.LabNomeFoto->Caption().toStdString();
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

// In an album made by the automatic composition the click takes only its own thumbnail off the
// strip, not the one that moves into its place.
TEST_F(FotoDellaCopertina, ComposizioneAutomaticaTogliUnaSolaMiniatura) {
  FormCopertina& c = Apri();
  for (const char* n : {"c1.jpg", "c2.jpg", "c3.jpg"})
    ASSERT_NO_FATAL_FAILURE(Miniatura(c, QString::fromLatin1(n), 300, 200));
  foto().ComposizioneAutomatica = Vero;
  c.ImageEnMultiX1_ThumbClick(0);
  EXPECT_EQ(Slot(1).NomeFotoOrigine, QStringLiteral("\\c1.jpg"));
  ASSERT_EQ(c.ImageEnMultiX1->ThumbCount(), 2);
  EXPECT_EQ(Miniature(c, QStringLiteral("c2.jpg")), 1);
  EXPECT_EQ(Miniature(c, QStringLiteral("c3.jpg")), 1);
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

// While a layer is rebuilt the canvas takes no click: one that arrives meanwhile selects
// nothing; afterwards the canvas takes clicks again.
TEST_F(FotoDellaCopertina, UnClicDuranteLAggiornamentoNonArriva) {
  FormCopertina& c = Apri();
  ASSERT_NO_FATAL_FAILURE(Miniatura(c, QStringLiteral("u.jpg"), 300, 200));
  ASSERT_NO_FATAL_FAILURE(Miniatura(c, QStringLiteral("w.jpg"), 300, 200));
  ClicMiniatura(c, QStringLiteral("u.jpg"));
  ClicMiniatura(c, QStringLiteral("w.jpg"));
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  tela.LayersSetPosX(2, 400);
  Slot(2).PosX = 400;
  album().FotoCorrente = 1;
  tela.LayersCurrent(1);
  const double z = c.ImageEnX1->Zoom() / 100.0;
  const QPointF punto(450 * z, 60 * z);
  QWidget* w = c.ImageEnX1;
  QCoreApplication::postEvent(
      w, new QMouseEvent(QEvent::MouseButtonPress, punto, w->mapToGlobal(punto), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      w, new QMouseEvent(QEvent::MouseButtonRelease, punto, w->mapToGlobal(punto), Qt::LeftButton,
                         Qt::NoButton, Qt::NoModifier));
  c.aggiornaLivello();
  ui::DoEvents();
  EXPECT_EQ(album().FotoCorrente, 1);
  EXPECT_TRUE(c.ImageEnX1->isEnabled());
  Clic(c, QPoint(450, 60));
  EXPECT_EQ(album().FotoCorrente, 2);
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

// ---- the photo tools of the cover ---------------------------------------------------------------

class StrumentiFotoCopertina : public FotoDellaCopertina {
 protected:
  // Photos placed from the strip, the last one selected.
  FormCopertina& ConFoto(std::initializer_list<std::tuple<const char*, int, int>> foto) {
    FormCopertina& c = Apri();
    for (const auto& [n, w, h] : foto) Miniatura(c, QString::fromLatin1(n), w, h);
    for (const auto& [n, w, h] : foto) ClicMiniatura(c, QString::fromLatin1(n));
    return c;
  }
  void Scegli(FormCopertina& c, int k) {
    album().FotoCorrente = static_cast<std::uint8_t>(k);
    c.ImageEnX1->LayersCurrent(k);
  }
  // The data string of layer k in the layers file of history step `passo`.
  QString LivelliDelPasso(FormCopertina& c, int passo, int k) {
    imaging::ImageCanvas letto;
    EXPECT_TRUE(letto.LayersLoadFromFile(FileLivelliPasso(c.FinestraDiPagina(), passo)));
    return letto.LayersGetName(k);
  }
  QString UltimaVoce(const FormCopertina& c) {
    return c.List2->ListCount() ? c.List2->List(c.List2->ListCount() - 1) : QString();
  }
};

// The restore: the corner kept (a negative one becomes 10), every effect and the lock gone, a
// newly placed photo's box, the album modified, one step.
TEST_F(StrumentiFotoCopertina, RipristinoDellaFoto) {
  struct Caso {
    const char* nome;
    int x, y;
    int xDopo, yDopo;
    bool tutto;  // a frame, mask, shadow, 30 degrees, opacity 120, lock
  };
  const Caso casi[] = {
      {"negativo", -35, 60, 10, 60, false},
      {"a zero", 0, 40, 0, 40, false},
      // The shadow grew the picture 5 pixels up and left of the photo, whose corner is kept.
      {"con ogni effetto", 70, 50, 75, 55, true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    FormCopertina& c = ConFoto({{"r.jpg", 400, 300}});
    DatiFoto& d = Slot(1);
    d.PosX = static_cast<std::int16_t>(k.x);
    d.PosY = static_cast<std::int16_t>(k.y);
    d.Larghezza = 400;
    d.Altezza = 300;
    if (k.tutto) {
      d.Cornice = QStringLiteral("legno\\01");
      d.Maschera = QStringLiteral("classiche\\1");
      d.Ombra = 1;
      d.Rotazione = 30;
      d.Trasparenza = 120;
      d.Bloccata = Vero;
      d.Grigio = Vero;
      d.Riflette = QStringLiteral("1;0");
    }
    c.aggiornaLivello();
    album().AlbumModificato = Falso;
    Scegli(c, 1);
    c.Pict_ripristina_Click();
    EXPECT_EQ(c.ImageEnX1->LayersCount(), 2);
    EXPECT_EQ(d.PosX, k.xDopo);
    EXPECT_EQ(d.PosY, k.yDopo);
    EXPECT_EQ(c.ImageEnX1->LayersGetPosX(1), k.xDopo);
    EXPECT_EQ(c.ImageEnX1->LayersGetPosY(1), k.yDopo);
    EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), 180);
    EXPECT_EQ(c.ImageEnX1->LayersGetHeight(1), 135);
    DatiFoto atteso = d;
    atteso.Riflette = atteso.VariazioneColori = atteso.LumContrSatur = atteso.Cornice =
        atteso.Maschera = atteso.ParamRitaglio = QString();
    atteso.Grigio = atteso.Bloccata = Falso;
    atteso.Rotazione = 0;
    atteso.Ombra = 0;
    atteso.Trasparenza = 255;
    EXPECT_EQ(d, atteso);
    EXPECT_EQ(d.Orientamento, QStringLiteral("O"));
    for (int campo : {2, 3, 4, 8, 9, 10, 12})
      EXPECT_EQ(Campo(c, 1, campo), QString()) << "field " << campo;
    EXPECT_EQ(Campo(c, 1, CampoBloccata), QStringLiteral("False"));
    EXPECT_EQ(Campo(c, 1, CampoGrigio), QStringLiteral("False"));
    EXPECT_EQ(Campo(c, 1, CampoRotazione), QStringLiteral("0"));
    EXPECT_EQ(Campo(c, 1, CampoTrasparenza), QStringLiteral("255"));
    EXPECT_EQ(Campo(c, 1, CampoOrientamento), QStringLiteral("O"));
    EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(1), 255);
    EXPECT_FALSE(c.ImageEnX1->LayersGetLocked(1));
    EXPECT_EQ(album().AlbumModificato, Vero);
    EXPECT_EQ(UltimaVoce(c), QStringLiteral("ripristina"));
    c.Unload();
    resetForms();
    resetStatoCopertina();
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  }
}

// One processed copy serves every placement of a source photo: restoring the cover's cropped
// photo deletes it only when no album page shows its crop; the cover draws the source either way.
TEST_F(StrumentiFotoCopertina, IlRipristinoTieneLaCopiaDiUnAltraPagina) {
  for (bool altrove : {true, false}) {
    SCOPED_TRACE(altrove ? "page 5 shows the crop" : "page 5 shows the photo uncropped");
    FormCopertina& c = ConFoto({{"m.jpg", 300, 200}});
    const QString copia = L(QStringLiteral("CopiaFoto/m.jpg"));
    QImage blu(150, 200, QImage::Format_RGB32);
    blu.fill(QColor(30, 30, 220));
    ASSERT_TRUE(blu.save(copia));
    Slot(1).ParamRitaglio = QStringLiteral("ritaglio|");
    DatiFoto& pagina = album().Pagine[5].Foto[1];
    pagina = Slot(1);
    pagina.NomeFotoLocale = QStringLiteral("\\m_5_1.jpg");
    pagina.ParamRitaglio = altrove ? QStringLiteral("ritaglio|") : QString();
    Scegli(c, 1);
    c.Pict_ripristina_Click();
    EXPECT_EQ(QFileInfo::exists(copia), altrove);
    const QColor p = c.ImageEnX1->LayerAt(1).image.pixelColor(10, 10);
    EXPECT_GT(p.red(), 150) << "the cover draws the source photo";
    EXPECT_EQ(Slot(1).ParamRitaglio, QString());
    EXPECT_EQ(pagina.ParamRitaglio, altrove ? QStringLiteral("ritaglio|") : QString());
    EXPECT_EQ(QImage(L(QStringLiteral("m_1_1.jpg"))).width(), 300);
    c.Unload();
    resetForms();
    resetStatoCopertina();
    ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  }
}

// The crop: a 400-pixel photo cropped square stands square, its preview never enlarged; a cancel
// records nothing.
TEST_F(StrumentiFotoCopertina, RitaglioQuadratoEAnnullato) {
  FormCopertina& c = ConFoto({{"k.jpg", 400, 600}});
  Scegli(c, 1);
  bool annulla = true;
  c.SostitutoRitaglio = [&] {
    if (annulla) return;  // DialogoAnnullato stays true
    QImage q(400, 400, QImage::Format_RGB32);
    q.fill(QColor(20, 160, 20));
    ASSERT_TRUE(q.save(L(QStringLiteral("CopiaFoto/k.jpg"))));
    Slot(1).ParamRitaglio = QStringLiteral("ritaglio|");
    aggiornaLayerStringa(*c.ImageEnX1, CampoParamRitaglio, Slot(1).ParamRitaglio);
    fondazione().DialogoAnnullato = Falso;
  };
  const QStringList prima = Voci(c);
  c.Pict_ritaglio_Click();
  EXPECT_EQ(Voci(c), prima);
  EXPECT_EQ(Slot(1).Orientamento, QStringLiteral("V"));
  annulla = false;
  const float altezza = Slot(1).Altezza;
  c.Pict_ritaglio_Click();
  EXPECT_EQ(UltimaVoce(c), QStringLiteral("Ritaglio"));
  const QImage anteprima(L(QStringLiteral("k_1_1.jpg")));
  EXPECT_EQ(anteprima.size(), QSize(400, 400));
  EXPECT_EQ(Slot(1).Orientamento, QStringLiteral("Q"));
  EXPECT_EQ(Slot(1).RapportoDim, 1.f);
  EXPECT_EQ(Slot(1).Altezza, altezza);
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), c.ImageEnX1->LayersGetHeight(1));
  EXPECT_EQ(Campo(c, 1, CampoOrientamento), QStringLiteral("Q"));
  EXPECT_TRUE(QFileInfo::exists(
      L(QStringLiteral("StoriaCopertina/passo_%1/CopiaFoto/k.jpg").arg(c.List2->ListCount()))));
}

// The colour edit and the red eyes through their dialogs: a cancel changes nothing, an OK draws
// the result and records one step; the red-eye result shows from its processed copy, which the
// step keeps. A locked photo opens neither dialog.
TEST_F(StrumentiFotoCopertina, ModificaEOcchiRossi) {
  FormCopertina& c = ConFoto({{"e.jpg", 300, 200}});
  Scegli(c, 1);
  bool conferma = false;
  int aperture = 0;
  c.SostitutoModificaFoto = [&] {
    ++aperture;
    if (!conferma) return;
    Slot(1).Grigio = Vero;
    fondazione().DialogoAnnullato = Falso;
  };
  c.SostitutoOcchiRossi = [&] {
    ++aperture;
    if (!conferma) return;
    QImage blu(300, 200, QImage::Format_RGB32);
    blu.fill(QColor(30, 30, 220));
    ASSERT_TRUE(blu.save(L(QStringLiteral("CopiaFoto/e.jpg"))));
    Slot(1).ParamRitaglio = QStringLiteral("occhi rossi|");
    aggiornaLayerStringa(*c.ImageEnX1, CampoParamRitaglio, Slot(1).ParamRitaglio);
    fondazione().DialogoAnnullato = Falso;
  };
  const QStringList prima = Voci(c);
  c.Pict_modificaFoto_Click();
  c.Pict_occhiRossi_Click();
  EXPECT_EQ(aperture, 2);
  EXPECT_EQ(Voci(c), prima);

  conferma = true;
  c.Pict_modificaFoto_Click();
  EXPECT_EQ(UltimaVoce(c), QStringLiteral("modifica colori FOTO"));
  EXPECT_EQ(c.List2->ListCount(), prima.size() + 1);
  QColor p = c.ImageEnX1->LayerAt(1).image.pixelColor(20, 20);
  EXPECT_NEAR(p.red(), p.blue(), 8) << "drawn grey";
  Slot(1).Grigio = Falso;
  c.Pict_occhiRossi_Click();
  EXPECT_EQ(UltimaVoce(c), QStringLiteral("occhi rossi"));
  p = c.ImageEnX1->LayerAt(1).image.pixelColor(20, 20);
  EXPECT_GT(p.blue(), 180) << "the corrected copy is drawn";
  EXPECT_TRUE(QFileInfo::exists(
      L(QStringLiteral("StoriaCopertina/passo_%1/CopiaFoto/e.jpg").arg(c.List2->ListCount()))));

  Slot(1).Bloccata = Vero;
  aperture = 0;
  c.Pict_modificaFoto_Click();
  c.Pict_occhiRossi_Click();
  c.Pict_ritaglio_Click();
  EXPECT_EQ(aperture, 0);
}

// Lock, delete and order: the lock recorded before the change as on the page, a locked photo
// kept from the delete, a deleted photo at the strip's end, the slots closing up.
TEST_F(StrumentiFotoCopertina, BloccoCancellazioneEOrdine) {
  FormCopertina& c = ConFoto({{"a.jpg", 300, 200}, {"b.jpg", 300, 200}, {"d.jpg", 300, 200}});
  Scegli(c, 2);
  c.Pict_BloccaFoto_Click();
  EXPECT_EQ(UltimaVoce(c), QStringLiteral("blocca FOTO"));
  EXPECT_EQ(Slot(2).Bloccata, Vero);
  EXPECT_EQ(Campo(c, 2, CampoBloccata), QStringLiteral("True"));
  EXPECT_TRUE(c.ImageEnX1->LayersGetLocked(2));
  // The step keeps the cover as it stood before the lock, as the page's does.
  EXPECT_EQ(PartiStringaDatiLivello(LivelliDelPasso(c, c.List2->ListCount(), 2)).value(6),
            QStringLiteral("False"));

  // Delete (button and key) refused while locked; the lock travels with its photo.
  modali.clear();
  c.Pict_cancellaFoto_Click();
  Tasto(c, ui::vk::Delete);
  EXPECT_EQ(c.ImageEnX1->LayersCount(), 4);
  EXPECT_TRUE(modali.empty());
  c.Pict_PortaSu_Click();
  EXPECT_EQ(Slot(3).NomeFotoOrigine, QStringLiteral("\\b.jpg"));
  EXPECT_EQ(Slot(3).Bloccata, Vero);
  EXPECT_EQ(Slot(2).Bloccata, Falso);
  c.Pict_BloccaFoto_Click();
  EXPECT_EQ(UltimaVoce(c), QStringLiteral("sblocca FOTO"));
  EXPECT_EQ(Campo(c, 3, CampoBloccata), QStringLiteral("False"));
  EXPECT_FALSE(c.ImageEnX1->LayersGetLocked(3));

  // Photo 2 (now "d") deleted after the question showing its picture.
  Scegli(c, 2);
  risposteMsg = {true};
  modali.clear();
  c.Pict_cancellaFoto_Click();
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1,
            QStringLiteral("confermi la cancellazione della foto selezionata??"));
  EXPECT_EQ(c.ImageEnX1->LayersCount(), 3);
  EXPECT_EQ(Slot(2).NomeFotoOrigine, QStringLiteral("\\b.jpg"));
  EXPECT_TRUE(Slot(3).NomeFotoOrigine.isEmpty());
  const int n = c.ImageEnMultiX1->ThumbCount();
  ASSERT_GT(n, 0);
  EXPECT_TRUE(c.ImageEnMultiX1->ThumbFileName(n - 1).endsWith(u"/d.jpg"));
  EXPECT_EQ(c.ImageEnMultiX1->ThumbGetText(n - 1, 2), QStringLiteral("d.jpg"));
  EXPECT_EQ(UltimaVoce(c), QStringLiteral("cancella foto"));

  // The only photo left deleted by the key: the background alone and selected.
  c.ImageEnX1->LayersRemove(2);
  SvuotaSlotFoto(Slot(2));
  Scegli(c, 1);
  risposteMsg = {true};
  Tasto(c, ui::vk::Delete);
  EXPECT_EQ(c.ImageEnX1->LayersCount(), 1);
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_EQ(c.ImageEnX1->LayersCurrent(), 0);
}

// A crop made on an album page is the processed copy of its source photo: the same photo placed
// on the cover without a crop and deleted from it leaves the page's crop file as it was; the
// cover's own screen copy, which nothing else names, goes.
TEST_F(StrumentiFotoCopertina, LaCancellazioneTieneIlRitaglioDiUnaPagina) {
  FormCopertina& c = ConFoto({{"mare.jpg", 300, 200}});
  ASSERT_EQ(Slot(1).NomeFotoOrigine, QStringLiteral("\\mare.jpg"));
  ASSERT_TRUE(Slot(1).ParamRitaglio.isEmpty());
  DatiFoto& pagina3 = album().Pagine[3].Foto[1];
  pagina3 = Slot(1);
  pagina3.NomeFotoLocale = QStringLiteral("\\mare_3_1.jpg");
  pagina3.ParamRitaglio = QStringLiteral("ritaglio|1,5");
  const QString ritaglio = L(QStringLiteral("CopiaFoto/mare.jpg"));
  CreaFile(ritaglio, "il ritaglio della pagina 3");
  const QString anteprima = L(Slot(1).NomeFotoLocale.mid(1));
  ASSERT_TRUE(QFileInfo::exists(anteprima));

  Scegli(c, 1);
  risposteMsg = {true};
  c.Pict_cancellaFoto_Click();
  ASSERT_EQ(c.ImageEnX1->LayersCount(), 1);
  ASSERT_TRUE(QFileInfo::exists(ritaglio));
  EXPECT_EQ(Contenuto(ritaglio), QByteArray("il ritaglio della pagina 3"));
  EXPECT_EQ(pagina3.ParamRitaglio, QStringLiteral("ritaglio|1,5"));
  EXPECT_FALSE(QFileInfo::exists(anteprima));
}

// The lock button's tooltip says what a click will do to the photo under the pointer: it follows
// each lock and unlock.
TEST_F(StrumentiFotoCopertina, IlSuggerimentoDelLucchettoSegueIlBlocco) {
  FormCopertina& c = ConFoto({{"a.jpg", 300, 200}, {"b.jpg", 300, 200}});
  Scegli(c, 2);
  EXPECT_EQ(c.Pict_BloccaFoto->toolTip(), QStringLiteral("blocca/sblocca la foto selezionata"));
  Passa(c.Pict_BloccaFoto);
  EXPECT_EQ(c.Pict_BloccaFoto->toolTip(), QStringLiteral("blocca la foto selezionata"));
  for (const char* atteso : {"sblocca la foto selezionata", "blocca la foto selezionata"}) {
    QTest::mouseClick(c.Pict_BloccaFoto, Qt::LeftButton);
    Passa(c.Pict_BloccaFoto);
    EXPECT_EQ(c.Pict_BloccaFoto->toolTip(), QString::fromLatin1(atteso));
  }
  ASSERT_EQ(Slot(2).Bloccata, Falso);
  // The photo below, locked by its record, is told apart from the unlocked one.
  Slot(1).Bloccata = Vero;
  Scegli(c, 1);
  Passa(c.Pict_BloccaFoto);
  EXPECT_EQ(c.Pict_BloccaFoto->toolTip(), QStringLiteral("sblocca la foto selezionata"));
}

// The turn: the notice until its marker exists, none for a locked photo, the step at the press
// (as on the page); "Annulla Ruota" on the processing notes.
TEST_F(StrumentiFotoCopertina, RotazioneEAnnullaRuota) {
  CancellaFileProgramma(QStringLiteral("TestRotate.dat"));
  FormCopertina& c = ConFoto({{"t.jpg", 300, 200}});
  Scegli(c, 1);
  const auto avvisi = [&] {
    int n = 0;
    for (const Modale& m : modali) n += m.finestra == u"FormMsgRotate";
    return n;
  };
  modali.clear();
  c.Pict_ruota_Click();
  c.Pict_ruota_Click();
  EXPECT_EQ(avvisi(), 2);
  EXPECT_EQ(UltimaVoce(c), QStringLiteral("ruota"));
  ScriviFileProgramma(QStringLiteral("TestRotate.dat"), QByteArray());
  modali.clear();
  c.Pict_ruota_Click();
  EXPECT_EQ(avvisi(), 0);

  Slot(1).Bloccata = Vero;
  const QStringList prima = Voci(c);
  CancellaFileProgramma(QStringLiteral("TestRotate.dat"));
  modali.clear();
  c.Pict_ruota_Click();
  EXPECT_EQ(avvisi(), 0);
  EXPECT_EQ(Voci(c), prima);
  Slot(1).Bloccata = Falso;

  struct Caso {
    float rotazione;
    const char* prima;
    const char* dopo;  // nullptr: nothing happens
  };
  const Caso casi[] = {{30, "ritaglio|1,2", "ritaglio"}, {30, "|1,2", ""}, {0, "|1,2", nullptr}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.prima);
    Slot(1).Rotazione = k.rotazione;
    Slot(1).ParamRitaglio = QString::fromLatin1(k.prima);
    album().FotoCorrente = 1;
    aggiornaLayerStringa(*c.ImageEnX1, CampoParamRitaglio, Slot(1).ParamRitaglio);
    const QStringList voci = Voci(c);
    c.Pict_ruota_off_Click();
    if (!k.dopo) {
      EXPECT_EQ(Voci(c), voci);
      EXPECT_EQ(Slot(1).ParamRitaglio, QString::fromLatin1(k.prima));
      continue;
    }
    EXPECT_EQ(Slot(1).Rotazione, 0.f);
    EXPECT_EQ(Slot(1).ParamRitaglio, QString::fromLatin1(k.dopo));
    EXPECT_EQ(Campo(c, 1, CampoParamRitaglio), QString::fromLatin1(k.dopo));
    EXPECT_EQ(Campo(c, 1, CampoRotazione), QStringLiteral("0"));
    EXPECT_EQ(UltimaVoce(c), QStringLiteral("ruota NO"));
    ASSERT_EQ(c.ImageEnX1->ObjectsCount(), 0);
  }
}

// A turn with the mouse: the slot keeps the angle reached, the angle box shows its opposite to
// two decimals at most, as the page editor's box shows it, so that it fits in the box.
TEST_F(StrumentiFotoCopertina, UnaRotazioneColMouseMostraLAngoloInDueDecimali) {
  ScriviFileProgramma(QStringLiteral("TestRotate.dat"), QByteArray());
  FormCopertina& c = ConFoto({{"t.jpg", 300, 200}});
  imaging::ImageCanvas& tela = *c.ImageEnX1;
  Scegli(c, 1);
  c.Pict_ruota_Click();
  ASSERT_EQ(statoCanvas().RotazioneInCorso, Vero);
  const QPoint centro(tela.LayersGetPosX(1) + tela.LayersGetWidth(1) / 2,
                      tela.LayersGetPosY(1) + tela.LayersGetHeight(1) / 2);
  // From right of the centre to a point up and to the right of it: some 60 degrees.
  Trascina(c, centro + QPoint(tela.LayersGetWidth(1) / 3, 0), centro + QPoint(20, -37));
  EXPECT_EQ(statoCanvas().RotazioneInCorso, Falso);
  const float rotazione = Slot(1).Rotazione;
  ASSERT_GT(std::abs(rotazione), 30.f);
  ASSERT_NE(rotazione * 100, std::round(rotazione * 100)) << "a whole angle proves nothing";
  ASSERT_TRUE(c.Pict_rotazione->Visible());
  const QString gradi = c.TextGradi->Text();
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^-?[0-9]+(,[0-9]{1,2})?$")).match(gradi).hasMatch())
      << gradi.toStdString();
  EXPECT_NEAR(text::Val(QString(gradi).replace(u',', u'.')), -rotazione, 0.005)
      << gradi.toStdString();
}

// The opacity bar: the label by value, the layer, the slot and its field 14; a drag one step,
// recorded when it ends.
TEST_F(StrumentiFotoCopertina, OpacitaDellaFoto) {
  FormCopertina& c = ConFoto({{"o.jpg", 300, 200}});
  Scegli(c, 1);
  const std::pair<int, const char*> casi[] = {
      {255, "100%"}, {254, "99%"}, {128, "50%"}, {127, "49%"}, {3, "1%"}, {2, "0%"}, {0, "0%"}};
  for (const auto& [v, etichetta] : casi) {
    SCOPED_TRACE(v);
    const int passi = c.List2->ListCount();
    c.HScroll1->SetValue(50);
    c.HScroll1->SetValue(v);
    EXPECT_EQ(c.LabPerCento->Caption(), QString::fromLatin1(etichetta));
    EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(1), v);
    EXPECT_EQ(Slot(1).Trasparenza, v);
    EXPECT_EQ(Campo(c, 1, CampoTrasparenza), QString::number(v));
    EXPECT_EQ(UltimaVoce(c), QStringLiteral("opacità ") + QString::fromLatin1(etichetta));
    EXPECT_EQ(c.List2->ListCount(), passi + 2);
  }
  // A drag: its moves record nothing, its end one step.
  const int passi = c.List2->ListCount();
  c.HScroll1->setSliderDown(true);
  for (int v : {200, 180, 160}) {
    c.HScroll1->setSliderPosition(v);
    EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(1), v);
  }
  EXPECT_EQ(c.List2->ListCount(), passi);
  c.HScroll1->setSliderDown(false);
  EXPECT_EQ(c.List2->ListCount(), passi + 1);
  EXPECT_EQ(UltimaVoce(c), QStringLiteral("opacità 62%"));

  // The bar's arrows move it by 2 and a click in its track by 10, as the page's bar, each move
  // one step.
  const struct {
    QAbstractSlider::SliderAction azione;
    int valore;
    const char* voce;
  } mosse[] = {
      {QAbstractSlider::SliderSingleStepAdd, 162, "opacità 63%"},
      {QAbstractSlider::SliderSingleStepSub, 160, "opacità 62%"},
      {QAbstractSlider::SliderPageStepAdd, 170, "opacità 66%"},
      {QAbstractSlider::SliderPageStepSub, 160, "opacità 62%"},
  };
  for (const auto& m : mosse) {
    SCOPED_TRACE(m.voce);
    const int prima = c.List2->ListCount();
    c.HScroll1->triggerAction(m.azione);
    EXPECT_EQ(c.HScroll1->Value(), m.valore);
    EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(1), m.valore);
    EXPECT_EQ(c.List2->ListCount(), prima + 1);
    EXPECT_EQ(UltimaVoce(c), QString::fromUtf8(m.voce));
  }
}

// "Carica foto": with the dialog's OK the photos tab is pressed and its strip, with the new
// photos, comes into view over the one shown before; a cancelled dialog leaves everything.
TEST_F(StrumentiFotoCopertina, CaricaFotoMostraLaStrisciaDelleFoto) {
  FormCopertina& c = ConFoto({{"o.jpg", 300, 200}});
  ui::testing::ScopedPopupHook menu([](ui::PopupMenu&, QMenu& q) { q.close(); });
  const StatoCopertina& st = statoCopertina();
  const QPoint posto(st.LeftNavigatori, st.TopNavigatori);
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Annulla");
    c.PictPannellino_MouseDown(3, ui::MiddleButton, 0, 0, 0);
    ASSERT_EQ(c.ImageEnMultiX3->pos(), posto);
    album().AlbumModificato = Falso;
    const int prima = c.ImageEnMultiX1->ThumbTotal();
    {
      // The folder dialog's work with OK: a copy appended to the strip, the result -1.
      ui::testing::ScopedModalHook dialogo([&](ui::Form& f) {
        if (ok) {
          Miniatura(c, QStringLiteral("nuova.jpg"), 300, 200);
          fondazione().RisultatoDialogo = -1;
        }
        f.Hide();
      });
      c.PictCaricaFoto_Click();
    }
    EXPECT_EQ(c.ImageEnMultiX1->ThumbTotal(), prima + (ok ? 1 : 0));
    EXPECT_EQ(c.ImageEnMultiX1->pos() == posto, ok);
    EXPECT_EQ(c.ImageEnMultiX3->pos() == posto, !ok);
    EXPECT_EQ(st.PannellinoPremuto[2] == Vero, ok);
    EXPECT_EQ(album().AlbumModificato == Vero, ok);
  }
}

}  // namespace
}  // namespace q4::prova
