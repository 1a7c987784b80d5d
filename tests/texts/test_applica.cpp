// A confirmed text change carried out by its scope: one text fitted again, the texts of the
// same kind on the page, every album page; the files written, pages that cannot be read left
// alone and named, and the refresh of a text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "tests/texts/AmbienteTesti.h"
#include "texts/ApplicaTesto.h"
#include "texts/StatoTesti.h"

using namespace q4;
using namespace q4::prova;

namespace {

// The objects are born with boxes no fitting would give, 5 by 5 for the multi-line kind 11 and 7
// by 7 for the turned line, kind 6. A size that is still 5 or 7 therefore proves that a text was
// left alone.
class Applica : public AmbienteTesti {
 protected:
  int Multi(imaging::ImageCanvas& t, const QString& testo, const char* font = "Arial",
            const char* altezza = "20") {
    return Oggetto(t, {{"KIND", "11"},
                       {"TEXT", testo},
                       {"FONTNAME", font},
                       {"FONTHEIGHT", altezza},
                       {"PENCOLOR", "0,0,0"},
                       {"TEXTALIGN", "0"},
                       {"WIDTH", "5"},
                       {"HEIGHT", "5"}});
  }
  int Linea(imaging::ImageCanvas& t, const QString& testo, const char* angolo = "-30") {
    return Oggetto(t, {{"KIND", "6"},
                       {"TEXT", testo},
                       {"FONTNAME", "Arial"},
                       {"FONTHEIGHT", "20"},
                       {"FONTANGLE", angolo},
                       {"PENCOLOR", "0,0,0"},
                       {"WIDTH", "7"},
                       {"HEIGHT", "7"}});
  }
  static QDateTime Modificato(const QString& f) { return QFileInfo(f).lastModified(); }
};

}  // namespace

TEST_F(Applica, TestoAdattaSoloIlTestoScelto) {
  const int linea = Linea(tela, QStringLiteral("Ciao Mondo"));
  const int altro = Multi(tela, QStringLiteral("Ciao\nMondo"));
  album().AmbitoTesto = QStringLiteral("testo");
  const EsitoTesti e = ApplicaParamTesto(tela, linea);
  EXPECT_EQ(e, EsitoTesti{});
  EXPECT_EQ(P(tela, linea, "WIDTH"), QStringLiteral("104"));  // turned by -30: the angle 30
  EXPECT_EQ(P(tela, linea, "HEIGHT"), QStringLiteral("71"));
  // Still the size it was born with: the scope "testo" does not reach the other texts of the page.
  EXPECT_EQ(P(tela, altro, "WIDTH"), QStringLiteral("5"));
  imaging::ImageCanvas letta;
  // The change is also written to the file of the current page, 3, and that file must hold the
  // whole canvas, the untouched text included.
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(3)));
  EXPECT_EQ(Proprieta(letta), Proprieta(tela));
}

TEST_F(Applica, PaginaToccaSoloITestiDelloStessoTipo) {
  // Font and height differ from those of the other text although their toggles stay off, so a
  // value copied without its toggle would show below.
  const int scelto = Multi(tela, QStringLiteral("Ciao\nMondo"), "Georgia", "30");
  tela.SetObjectProperty(scelto, QStringLiteral("PENCOLOR"), QStringLiteral("255,0,0"));
  tela.SetObjectProperty(scelto, QStringLiteral("TEXTALIGN"), QStringLiteral("2"));
  const int altro = Multi(tela, QStringLiteral("Ciao\nMondo"));
  const int linea = Linea(tela, QStringLiteral("girato"));
  // The whole property list is kept, not just the colour, so that any change to a text of another
  // kind is caught, a new box included.
  const QStringList lineaPrima = [&] {
    QStringList l;
    for (const auto& [k, v] : tela.ObjectAt(linea).props) l.append(k + u'=' + v);
    return l;
  }();
  album().AmbitoTesto = QStringLiteral("pagina");
  testi().ApplicaColore = Vero;
  testi().ApplicaAllineamento = Vero;
  ApplicaParamTesto(tela, scelto);
  EXPECT_EQ(P(tela, altro, "PENCOLOR"), QStringLiteral("255,0,0"));
  EXPECT_EQ(P(tela, altro, "TEXTALIGN"), QStringLiteral("2"));
  EXPECT_EQ(P(tela, altro, "FONTNAME"), QStringLiteral("Arial"));  // the font toggle is off
  EXPECT_EQ(P(tela, altro, "FONTHEIGHT"), QStringLiteral("20"));
  // Fitted with its own height and font: Arial at 20.
  EXPECT_EQ(P(tela, altro, "WIDTH"), QStringLiteral("69"));
  // Three lines of 1.3 * 20 = 26, the two of the text and one more. The width comes from "Mondo",
  // 5.5 rounded to 6: 20 / 1.9 * 6 / 1.1 + 20 / 1.7 = 69.2.
  EXPECT_EQ(P(tela, altro, "HEIGHT"), QStringLiteral("78"));
  QStringList lineaDopo;
  for (const auto& [k, v] : tela.ObjectAt(linea).props) lineaDopo.append(k + u'=' + v);
  EXPECT_EQ(lineaDopo, lineaPrima);
}

TEST_F(Applica, PaginaDaUnaLineaGirataTieneLAngoloDiOgnunaEAdattaOgniBox) {
  // Both lines are already in Arial, so copying the font changes no name; what is left to see is
  // that each box is fitted again with its own angle.
  const int scelta = Linea(tela, QStringLiteral("Ciao Mondo"), "0");
  const int altra = Linea(tela, QStringLiteral("Ciao Mondo"), "-90");
  const int multi = Multi(tela, QStringLiteral("x"));
  album().AmbitoTesto = QStringLiteral("pagina");
  testi().ApplicaCarattere = Vero;
  ApplicaParamTesto(tela, scelta);
  EXPECT_EQ(P(tela, scelta, "WIDTH"), QStringLiteral("140"));
  EXPECT_EQ(P(tela, altra, "FONTANGLE"), QStringLiteral("-90"));
  // The same text at angle 0 is 140 wide. Upright it is 30 wide and 152 high, so using the chosen
  // text's angle 0 here would give 140 again.
  EXPECT_EQ(P(tela, altra, "WIDTH"), QStringLiteral("30"));
  EXPECT_EQ(P(tela, altra, "HEIGHT"), QStringLiteral("152"));
  EXPECT_EQ(P(tela, multi, "WIDTH"), QStringLiteral("5"));
}

TEST_F(Applica, LaDimensioneCopiataSiFermaAlMassimoDelFontEIlBoxLaUsa) {
  // 48 is allowed for a text of a taller font; Arial allows 40 on a horizontal album.
  const int scelto = Multi(tela, QStringLiteral("x"), "Arial", "48");
  const int altro = Multi(tela, QStringLiteral("Ciao\nMondo"), "Arial", "20");
  album().AmbitoTesto = QStringLiteral("pagina");
  testi().ApplicaDimensione = Vero;
  ApplicaParamTesto(tela, scelto);
  EXPECT_EQ(P(tela, altro, "FONTHEIGHT"), QStringLiteral("40"));
  // The box is that of the height written, 40.
  EXPECT_EQ(P(tela, altro, "WIDTH"), QString::number(qRound(40 / 1.9 * 6 / 1.1 + 40 / 1.7)));
  // 3 * 1.3 * 40 = 156. A box fitted before the height was cut would come from 48 and be 187 high.
  EXPECT_EQ(P(tela, altro, "HEIGHT"), QString::number(qRound(3 * 1.3 * 40)));
}

TEST_F(Applica, IlFontCopiatoPortaISuoiFattoriNelBox) {
  const int scelto = Multi(tela, QStringLiteral("x"), "Georgia", "20");
  const int altro = Multi(tela, QStringLiteral("Ciao\nMondo"), "Arial", "20");
  album().AmbitoTesto = QStringLiteral("pagina");
  testi().ApplicaCarattere = Vero;
  ApplicaParamTesto(tela, scelto);
  EXPECT_EQ(P(tela, altro, "FONTNAME"), QStringLiteral("Georgia"));
  // The expected box comes from fitting an equal text directly on a second canvas, so the test
  // needs no numbers for Georgia and checks only that both ways agree.
  imaging::ImageCanvas atteso;
  const int i = Multi(atteso, QStringLiteral("Ciao\nMondo"), "Georgia", "20");
  AdattaBoxTesto(atteso, i);
  EXPECT_EQ(P(tela, altro, "WIDTH"), P(atteso, i, "WIDTH"));
  EXPECT_EQ(P(tela, altro, "HEIGHT"), P(atteso, i, "HEIGHT"));
}

TEST_F(Applica, AlbumScriveOgniPaginaConISuoiTestiESaltaQuelleIlleggibili) {
  // Every album page 3..22 has its own text; the page shown is 5.
  album().PaginaCorrente = 5;
  for (int r = 3; r <= 22; ++r) {
    imaging::ImageCanvas p;
    // The order matters: the checks below read the multi-line text as object 0 and the turned line
    // as object 1.
    Multi(p, QStringLiteral("pagina %1").arg(r), "Arial", "20");
    Linea(p, QStringLiteral("linea %1").arg(r));
    ASSERT_TRUE(p.SaveToFileIEV(FileOggettiPagina(r)));
  }
  // The page shown is worked on in the canvas, so the canvas must first hold what the file of page
  // 5 holds, or the check of its text would fail.
  ASSERT_TRUE(tela.LoadFromFileIEV(FileOggettiPagina(5)));
  album().AmbitoTesto = QStringLiteral("album");
  testi().ApplicaAllineamento = Vero;
  tela.SetObjectProperty(0, QStringLiteral("TEXTALIGN"), QStringLiteral("1"));
  // A clean album: all 20 pages written, each with its own texts.
  EXPECT_EQ(ApplicaParamTesto(tela, 0), EsitoTesti{});
  for (int r = 3; r <= 22; ++r) {
    imaging::ImageCanvas letta;
    ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(r)));
    EXPECT_EQ(P(letta, 0, "TEXTALIGN"), QStringLiteral("1")) << r;
    EXPECT_EQ(P(letta, 0, "TEXT"), QStringLiteral("pagina %1").arg(r));
  }
  // Only the colour is to be applied in the second run.
  testi().ApplicaAllineamento = Falso;
  // Page 12's file is damaged: it must come out as it was.
  QFile danno(FileOggettiPagina(12));
  // WriteOnly truncates the file, so these five bytes are all that is left of the page.
  ASSERT_TRUE(danno.open(QIODevice::WriteOnly));
  danno.write("rotto");
  danno.close();
  // These records lie outside 3..22. Their texts are of the same kind as the chosen one, so only
  // the range of the walk can keep them from being changed.
  for (int r : {1, 2, 23, 24}) {
    imaging::ImageCanvas c;
    Multi(c, QStringLiteral("copertina"), "Arial", "20");
    ASSERT_TRUE(c.SaveToFileIEV(FileOggettiPagina(r)));
  }
  // Kept as raw bytes, so that even a rewrite with equal texts but different bytes would be
  // noticed.
  const QByteArray copertinaPrima = [] {
    QFile f(FileOggettiPagina(1));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();

  testi().ApplicaColore = Vero;
  tela.SetObjectProperty(0, QStringLiteral("PENCOLOR"), QStringLiteral("9,8,7"));
  int eventi = 0;
  const EsitoTesti e = ApplicaParamTesto(tela, 0, [&] {
    ++eventi;
    EXPECT_EQ(album().PaginaCorrente, 5);  // the walk keeps its own index
  });
  EXPECT_EQ(e.pagineNonLette, QList<int>{12});
  EXPECT_TRUE(e.pagineNonScritte.isEmpty());
  EXPECT_EQ(eventi, 18);  // the 20 pages less the one shown and the damaged one
  EXPECT_EQ(album().PaginaCorrente, 5);
  for (int r = 3; r <= 22; ++r) {
    SCOPED_TRACE(r);
    imaging::ImageCanvas letta;
    // The damaged file must still fail to load: had the walk saved over it, an empty or half-read
    // page would now load here.
    if (r == 12) {
      EXPECT_FALSE(letta.LoadFromFileIEV(FileOggettiPagina(12)));
      continue;
    }
    ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(r)));
    ASSERT_EQ(letta.ObjectsCount(), 2);
    EXPECT_EQ(P(letta, 0, "TEXT"), QStringLiteral("pagina %1").arg(r));
    EXPECT_EQ(P(letta, 0, "PENCOLOR"), QStringLiteral("9,8,7"));
    EXPECT_EQ(P(letta, 1, "TEXT"), QStringLiteral("linea %1").arg(r));
    EXPECT_EQ(P(letta, 1, "PENCOLOR"), QStringLiteral("0,0,0"));  // another kind
  }
  QFile copertina(FileOggettiPagina(1));
  ASSERT_TRUE(copertina.open(QIODevice::ReadOnly));
  EXPECT_EQ(copertina.readAll(), copertinaPrima);

  SegnalaEsitoTesti(e);
  ASSERT_EQ(messaggi.size(), 1u);
  // The user's page 1 is record 3, so record 12 is named as page 10.
  EXPECT_EQ(messaggi[0].riga2, QStringLiteral("pagine: 10"));
}

TEST_F(Applica, UnAmbitoSconosciutoNonCambiaNiente) {
  const int i = Multi(tela, QStringLiteral("Ciao"));
  const QStringList prima = Proprieta(tela);
  album().AmbitoTesto = QStringLiteral("Pagina");  // the comparison is exact
  EXPECT_EQ(ApplicaParamTesto(tela, i), EsitoTesti{});
  EXPECT_EQ(Proprieta(tela), prima);
  // Nor is the page written: the file of page 3 does not exist before the call and must not exist
  // after it.
  EXPECT_FALSE(QFile::exists(FileOggettiPagina(3)));
}

TEST_F(Applica, UnaScritturaFallitaSiDiceNelRisultato) {
  const int i = Multi(tela, QStringLiteral("Ciao"));
  // A folder standing at the file's path makes the write fail whatever the rights of the user
  // running the tests. The scope is not set here; it is the one the reset leaves.
  ASSERT_TRUE(QDir().mkpath(FileOggettiPagina(3)));
  EXPECT_EQ(ApplicaParamTesto(tela, i).pagineNonScritte, QList<int>{3});
}

TEST_F(Applica, AggiornaTestoRiscriveIlTestoComE) {
  const int i = Multi(tela, QStringLiteral("Ciao MONDO"));
  // The two flags are tried one way and then the other; in neither case may the letters of the
  // text change case.
  testi().MaiuscoleMinuscole = {Vero, Falso};
  aggiornaTesto(tela, i);
  EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("Ciao MONDO"));
  EXPECT_EQ(album().AlbumModificato, Vero);
  testi().MaiuscoleMinuscole = {Falso, Vero};
  aggiornaTesto(tela, i);
  EXPECT_EQ(P(tela, i, "TEXT"), QStringLiteral("Ciao MONDO"));

  // The calls above set the flag, so it is cleared first; an index of -1 names no text and must
  // leave the album unmodified.
  album().AlbumModificato = Falso;
  aggiornaTesto(tela, -1);
  EXPECT_EQ(album().AlbumModificato, Falso);
}
