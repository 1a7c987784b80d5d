// The render window's bars and captions for where a job stands: the first bar over the pages,
// sheets and cover, the second over the photos the workers have drawn.
#include <gtest/gtest.h>

#include "print/FormAnteprimaVideo.h"
#include "tests/support/TempHome.h"

namespace q4 {
namespace {

TEST(FinestraStampa, LeBarreSeguonoPagineEFotoDeiLavoratori) {
  prova::TempHome casa;
  ASSERT_TRUE(casa.valido());
  FormAnteprimaVideo f;
  f.Load();
  ASSERT_TRUE(f.Barra1.PictBarrettaInterna && f.Barra2.PictBarrettaInterna);
  const int w1 = f.Barra1.PictBarrettaInterna->Width();
  const int w2 = f.Barra2.PictBarrettaInterna->Width();
  ASSERT_GT(w2, 0);
  EXPECT_EQ(f.Barra2.PictBarrettaInterna->Left(), -w2);  // empty before the job
  struct Caso {
    int fatti, totale, foto, fotoTotale;
    int sinistra1, sinistra2;  // the inner bars' left edges
    const char* didascalia;    // the photo caption
  } const casi[] = {
      {0, 10, 0, 8, -w1, -w2, "foto elaborate  0 su  8"},
      {5, 10, 2, 8, -w1 + w1 / 2, -w2 + w2 / 4, "foto elaborate  2 su  8"},
      {9, 10, 8, 8, -w1 + w1 * 9 / 10, 0, "foto elaborate  8 su  8"},
      {10, 10, 9, 8, 0, 0, "foto elaborate  8 su  8"},  // never past its end
  };
  for (const Caso& k : casi) {
    ProgressoStampa p;
    p.fatti = k.fatti;
    p.totale = k.totale;
    p.fotoFatte = k.foto;
    p.fotoTotale = k.fotoTotale;
    f.MostraAvanzamento(p);
    EXPECT_EQ(f.Barra1.PictBarrettaInterna->Left(), k.sinistra1) << k.fatti;
    EXPECT_EQ(f.Barra2.PictBarrettaInterna->Left(), k.sinistra2) << k.foto;
    EXPECT_EQ(f.LabCaricamentiInCorso->Caption(), QString::fromLatin1(k.didascalia));
  }
  // A job without photos leaves the second bar empty and its caption as it was.
  ProgressoStampa vuoto;
  vuoto.totale = 3;
  const QString prima = f.LabCaricamentiInCorso->Caption();
  f.MostraAvanzamento(vuoto);
  EXPECT_EQ(f.Barra2.PictBarrettaInterna->Left(), -w2);
  EXPECT_EQ(f.LabCaricamentiInCorso->Caption(), prima);
  f.Unload();
}

}  // namespace
}  // namespace q4
