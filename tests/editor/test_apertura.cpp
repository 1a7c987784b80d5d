// An album saved by project storage opens in the main window and its first page shows on the
// canvas.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "album/DatiAlbum.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class Apertura : public ProvaFinestra {};

TEST_F(Apertura, UnAlbumSalvatoSiApreConLaPrimaPaginaSullaTela) {
  FormAlbum_libero& f = Avvia();
  modali.clear();

  // A new album of 16 pages with one photo on its first page.
  AlbumInMemoria(16, 3);
  album().TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  QImage rossa(160, 120, QImage::Format_RGB32);
  rossa.fill(QColor(220, 30, 30));
  ASSERT_TRUE(rossa.save(Lavoro() + QStringLiteral("/FotoOrigine/mare.jpg")));
  ASSERT_TRUE(rossa.save(Lavoro() + QStringLiteral("/anteprima mare.jpg")));
  DatiFoto& foto = album().Pagine[3].Foto[1];
  foto.NomeFotoOrigine = QStringLiteral("\\mare.jpg");
  foto.NomeFotoLocale = QStringLiteral("\\anteprima mare.jpg");
  foto.PosX = 40;
  foto.PosY = 30;
  foto.Larghezza = 160;
  foto.Altezza = 120;
  foto.Orientamento = QStringLiteral("O");
  foto.RapportoDim = 160.0f / 120.0f;
  foto.Trasparenza = 255;
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  f.PulsantiNavigPagine();  // the page built, its files written
  ASSERT_GE(f.ImageEnX1->LayersCount(), 2);

  const EsitoSalvataggio salvato = SalvaIlLibro(f.ServiziSalvataggioFinestra());
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  const QString cartellaAlbum = Dati() + QStringLiteral("/progetti/vacanze");
  ASSERT_TRUE(QFileInfo::exists(cartellaAlbum + QStringLiteral("/dati.txt")));

  // Closed: the working folder goes, no album in memory.
  ASSERT_TRUE(CancellaCartellaTemp().riuscita);
  resetAlbum();
  f.Oggettivisibili_SI_NO(Falso);
  f.ImageEnX1->RemoveAllLayers();
  f.ImageEnX1->Clear();

  // Opened again, as the open command does it.
  album().NomeAlbum = QStringLiteral("vacanze");
  f.TextPagina->SetText(QStringLiteral("1"));
  const EsitoApertura aperto = ApreReraRidad(f.ServiziAperturaFinestra());
  ASSERT_TRUE(aperto.riuscita) << aperto.messaggio.MsgRiga1.toStdString();
  album().AlbumAperto = Vero;
  f.Oggettivisibili_SI_NO(Vero);
  f.Oggetti_Attivi();
  f.ControllaAlbumAperto();

  const StatoAlbum& a = album();
  EXPECT_EQ(a.NumeroPagine, 20);
  EXPECT_EQ(a.PaginaCorrente, 3);
  EXPECT_EQ(f.TextPagina->Text(), QStringLiteral("1"));
  EXPECT_FALSE(f.ImageEnX1->isHidden());
  EXPECT_FALSE(f.PictPagina->isHidden());
  EXPECT_TRUE(f.PictSalva->Enabled());
  // The photo on the canvas, where it was saved, with its own colours.
  ASSERT_GE(f.ImageEnX1->LayersCount(), 2);
  EXPECT_EQ(f.ImageEnX1->LayersGetPosX(1), 40);
  EXPECT_EQ(f.ImageEnX1->LayersGetPosY(1), 30);
  const QImage livello = f.ImageEnX1->LayerAt(1).image;
  ASSERT_FALSE(livello.isNull());
  const QColor c = livello.pixelColor(livello.width() / 2, livello.height() / 2);
  EXPECT_NEAR(c.red(), 220, 12);
  EXPECT_NEAR(c.green(), 30, 12);
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + QStringLiteral("/FotoOrigine/mare.jpg")));
}

}  // namespace
}  // namespace q4::prova
