// Opening an album with the page building the window lends it: an album of an older version,
// written in the older forms of its lines, comes back with its photos and texts rebuilt on every
// page, no page file made up for a record without one, and the window given back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QWidget>

#include "album/FilePagina.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/controls.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Cp1252.h"
#include "project/Apertura.h"
#include "project/FileDatiAlbum.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/project/AmbienteControllo.h"
#include "texts/CreaTesto.h"

using namespace q4;
using namespace q4::prova;

namespace {

class AperturaPagine : public AmbienteControllo {
 protected:
  void SetUp() override {
    AmbienteControllo::SetUp();
    CaricaTabellaFont();
    DivideTabellaFont();
    finestra.Finestra = &window;
    finestra.LabNomeFoto = &nomeFoto;
  }
  QString cartellaAlbum() const {
    return fondazione().PercorsoDati + QStringLiteral("/progetti/Vecchio");
  }

  // "dati.txt" as an older program left it: the version line, a background line that names
  // the category alone, and no paper thickness.
  QByteArray DatiVecchi(const QString& versione) const {
    DatiFileAlbum d = DatiFileAlbumCorrente();
    d.Versione = versione;
    d.StileVersioni.clear();
    QList<QByteArray> righe = ScriviDatiAlbum(d).split('\n');
    auto metti = [&](int numero, const char* testo) {
      righe[numero - 1] = QByteArray("\"") + testo + "\"\r";
    };
    metti(5 + 604 * 2 + 2, "cartella sfondo scelto      |Pittorico\\");
    metti(5 + 604 * 8 + 2, "     spessore carta           |Falso");
    return righe.join('\n');
  }

  QWidget window;
  ui::Label nomeFoto{nullptr};
};

TEST_F(AperturaPagine, UnAlbumDella410RitrovaFotoETestiInOgniPagina) {
  // Page 3 (album page 1) holds a photo and a text; the inside covers have no page files.
  Foto(3, 1, QStringLiteral("mare"), {80, 60});
  DatiTesto& t = album().Pagine[3].Testi[1];
  // Stored as that version stores a slot: text, kind and angle; the place in fifteenths of a
  // canvas pixel.
  t.Testo = QStringLiteral("Così è la vita|11|0");
  t.Font = QStringLiteral("Arial");
  t.Dimensione = 20;
  t.PosX = 2250;
  t.PosY = 6000;
  const QString album = cartellaAlbum();
  ASSERT_TRUE(QDir().mkpath(album + QStringLiteral("/FotoOrigine")));
  ASSERT_TRUE(QDir().mkpath(album + QStringLiteral("/CopiaFoto")));
  {
    QFile f(album + QStringLiteral("/dati.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(DatiVecchi(QStringLiteral("4.1.0")));
  }
  ASSERT_TRUE(QFile::copy(Origine(QStringLiteral("mare")),
                          album + QStringLiteral("/FotoOrigine/mare.jpg")));
  ASSERT_TRUE(QFile::copy(Anteprima(q4::album().Pagine[3].Foto[1]),
                          album + QStringLiteral("/mare_3_1.jpg")));
  resetAlbum();
  q4::album().NomeAlbum = QStringLiteral("Vecchio");

  ServiziApertura s;
  int avvisi = 0;
  bool disabilitataDuranteLAvviso = false;
  s.ConfermaAvviso = [&](const Messaggio&) {
    ++avvisi;
    disabilitataDuranteLAvviso =
        !window.isEnabled() && ui::ScreenPointer() == ui::MousePointer::Hourglass;
    return true;
  };
  s.MostraMessaggio = [](const Messaggio&) {};
  s.MostraPagina = [] { q4::album().PaginaCorrente = 3; };
  CompletaServiziApertura(s, finestra);
  const EsitoApertura e = ApreReraRidad(s);
  ASSERT_TRUE(e.riuscita) << e.messaggio.MsgRiga1.toStdString();
  EXPECT_EQ(avvisi, 1);
  EXPECT_TRUE(disabilitataDuranteLAvviso);

  // Every album page rebuilt off-screen from its record, its text made again from the slot.
  imaging::ImageCanvas oggetti;
  ASSERT_TRUE(oggetti.LoadFromFileIEV(FileOggettiPagina(3)));
  ASSERT_EQ(oggetti.ObjectsCount(), 1);
  EXPECT_EQ(oggetti.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Così è la vita"));
  EXPECT_EQ(oggetti.GetObjectProperty(0, QStringLiteral("LEFT")), QStringLiteral("150"));
  EXPECT_EQ(oggetti.GetObjectProperty(0, QStringLiteral("TOP")), QStringLiteral("400"));
  const QStringList livelli = NomiLivelli(FileLivelliPagina(3));
  ASSERT_EQ(livelli.size(), 2);
  EXPECT_TRUE(livelli[1].contains(QStringLiteral("\\mare.jpg"))) << livelli[1].toStdString();
  for (int p = 4; p <= 6; ++p) EXPECT_TRUE(QFile::exists(FileLivelliPagina(p))) << p;
  // The records that have no page files get none made up from an empty canvas.
  for (int p : {2, 7, 8}) EXPECT_FALSE(QFile::exists(FileLivelliPagina(p))) << p;

  // The older lines read as the program always read them.
  const StatoAlbum& a = q4::album();
  EXPECT_EQ(a.Pagine[3].Sfondo, QStringLiteral("Pittorico\\ | 255 | False | False"));
  EXPECT_EQ(a.SpessoreCarta, 0.2f);
  EXPECT_EQ(progetto().AlbumPrima421, Vero);

  // What the window shows and holds after the open.
  EXPECT_EQ(nomeFoto.Caption(), QStringLiteral("   sfondo: Pittorico   (tipo: 1)"));
  EXPECT_FALSE(nomeFoto.isHidden());
  const StatoEditor& ed = editor();
  EXPECT_EQ(nuovoAlbum().PagineRichieste, 4);
  EXPECT_EQ(progetto().RigheInfoAlbum[1], QStringLiteral("formato album      : orizzontale"));
  EXPECT_EQ(progetto().AlbumNuovo, Falso);
  EXPECT_EQ(ed.VecchioAlbumConfermato, Falso);
  EXPECT_EQ(progetto().VecchioAlbumConfermato, Falso);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Default);

  // Saved twice, the text is stored where it was shown, as every save stores a slot (its box in
  // pixels): it neither grows nor moves.
  for (int volta = 1; volta <= 2; ++volta) {
    SCOPED_TRACE(volta);
    ServiziSalvataggio ss;
    ss.costruisceTesti = [] {
      imaging::ImageCanvas appoggio;
      costruisceTesti(appoggio);
    };
    const EsitoSalvataggio salvato = SalvaIlLibro(ss);
    ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
    const LetturaDatiAlbum letto = CaricaDatiAlbum(album + QStringLiteral("/dati.txt"));
    ASSERT_TRUE(letto.riuscita);
    const DatiTesto& salvata = letto.Dati.Pagine[3].Testi[1];
    EXPECT_EQ(salvata.Testo, QStringLiteral("Così è la vita|11|0"));
    EXPECT_EQ(salvata.PosX, 150);
    EXPECT_EQ(salvata.PosY, 400);
    EXPECT_TRUE(letto.Dati.Pagine[3].Testi[2].Testo.isEmpty());
  }
}

TEST_F(AperturaPagine, UnaAperturaRifiutataRidaLaFinestraENessunaConferma) {
  const QString album = cartellaAlbum();
  ASSERT_TRUE(QDir().mkpath(album));
  {
    QFile f(album + QStringLiteral("/dati.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(DatiVecchi(QStringLiteral("4.1.0")).left(5000));  // cut short
  }
  q4::album().NomeAlbum = QStringLiteral("Vecchio");
  editor().VecchioAlbumConfermato = Vero;  // left over from elsewhere
  ServiziApertura s;
  CompletaServiziApertura(s, finestra);
  const EsitoApertura e = ApreReraRidad(s);
  EXPECT_FALSE(e.riuscita);
  EXPECT_EQ(progetto().AperturaFallita, Vero);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Default);
  EXPECT_EQ(editor().VecchioAlbumConfermato, Falso);
  EXPECT_TRUE(nomeFoto.Caption().isEmpty());
}

}  // namespace
