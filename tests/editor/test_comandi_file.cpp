// The file commands of the main window as the user runs them: save under a name, close, open
// from the album list, export, and the cases where nothing may change.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "autocompose/FormEffetti.h"
#include "autocompose/FormNuovoAutoComponi.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/GruppoPagine.h"
#include "editing/pages/StatoPagine.h"
#include "editor/CartellaLavoroAvvio.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "filecmds/FinestreFile.h"
#include "foundation/Forms.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormCancellaFotoNavig.h"
#include "intake/FormCartelle.h"
#include "intake/FormNuovoAlbum.h"
#include "intake/FormSceltaNuovoAlbum.h"
#include "platform/forms/form.h"
#include "platform/forms/pointer.h"
#include "project/FileDatiAlbum.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/platform/zip/Supporto.h"
#include "tests/support/Immutabile.h"
#include "tests/support/PermessiComeUtente.h"

namespace q4::prova {
namespace {

class ComandiFile : public ProvaFinestra {
 protected:
  // A new album of 16 pages with one photo on its first page, shown in the window.
  FormAlbum_libero& AlbumNuovo(const QString& formato = QStringLiteral("orizz")) {
    FormAlbum_libero& f = Avvia();
    modali.clear();
    AlbumInMemoria(16, 3);
    album().FormatoAlbum = formato;
    album().TipoStampante = Vero;
    EXPECT_TRUE(CreaCartelleLavoro().riuscito());
    f.ImpostaFormatoPagina();
    for (DatiPagina& p : album().Pagine) {
      p.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
      p.NumeroModello = 1;
    }
    MareSullaPrimaPagina();
    f.ControllaAlbumAperto();
    f.Oggettivisibili_SI_NO(Vero);
    f.PulsantiNavigPagine();
    album().AlbumModificato = Vero;
    return f;
  }
  // The next name window is confirmed with `nome` typed over what it shows.
  void NomeConfermato(const QString& nome) {
    altraModale = [this, nome](ui::Form& w) {
      if (auto* s = dynamic_cast<FormSalva*>(&w)) {
        s->TextNomeAlbum->SetText(nome);
        QTest::mouseClick(s->PictSalva, Qt::LeftButton);
        altraModale = nullptr;
        return;
      }
      w.Unload();
    };
  }
  QString Album(const QString& nome) const { return Dati() + QStringLiteral("/progetti/") + nome; }

  // The answers to the new-album dialogs: the format ('O', 'V', 'Q', 'P' contact sheets, whose
  // button the dialog keeps hidden) and the printer; then a
  // free album named `nome` (the photo-folder dialog left), or with `annulla` every dialog from
  // the name back to the format cancelled; `automatica` takes the automatic road instead, the
  // effects as offered and every photo of a folder of 16.
  void RisposteNuovo(char formato, bool laser, const QString& nome, bool automatica = false,
                     bool annulla = false) {
    altraModale = [=, this](ui::Form& w) {
      if (auto* d = dynamic_cast<FormFormatoPagina*>(&w)) {
        if (annulla && formatoChiesto_) {
          QTest::mouseClick(d->PictChiudi, Qt::LeftButton);
          return;
        }
        formatoChiesto_ = true;
        if (formato == 'P') {
          d->Pict_Provini_Click();
          return;
        }
        QTest::mouseClick(formato == 'O'   ? d->Pict_O_off
                          : formato == 'V' ? d->Pict_V_off
                                           : d->Pict_Q_off,
                          Qt::LeftButton);
      } else if (auto* d = dynamic_cast<FormTipoStampante*>(&w)) {
        if (annulla && stampanteChiesta_) {
          QTest::mouseClick(d->PictEsci, Qt::LeftButton);
          return;
        }
        stampanteChiesta_ = true;
        QTest::mouseClick(laser ? d->Pict_Laser : d->Pict_fotografica, Qt::LeftButton);
      } else if (auto* d = dynamic_cast<FormTipoComposizione*>(&w)) {
        if (annulla && composizioneChiesta_) {
          QTest::mouseClick(d->PictEsci, Qt::LeftButton);
          return;
        }
        composizioneChiesta_ = true;
        QTest::mouseClick(automatica ? d->PictAutocomp : d->PictCompLibera, Qt::LeftButton);
      } else if (auto* d = dynamic_cast<FormNuovoAlbum*>(&w)) {
        if (annulla) {
          QTest::mouseClick(d->PictAnnulla, Qt::LeftButton);
          return;
        }
        d->TexNomeAlbum->SetText(nome);
        QTest::mouseClick(d->PictOK, Qt::LeftButton);
      } else if (auto* d = dynamic_cast<FormEffetti*>(&w)) {
        QTest::mouseClick(d->PictOK, Qt::LeftButton);
      } else if (auto* d = dynamic_cast<FormNuovoAutoComponi*>(&w)) {
        d->CnTreeView1->SetCurrentFolder(cartellaFotoAuto_);
        QApplication::processEvents();
        QTest::mouseClick(d->Pict_tutte_giu, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(d->PictOK, Qt::LeftButton, {}, QPoint(5, 5));
      } else if (auto* d = dynamic_cast<FormSalva*>(&w)) {
        d->TextNomeAlbum->SetText(nome);
        QTest::mouseClick(d->PictSalva, Qt::LeftButton);
      } else if (auto* d = dynamic_cast<FormApri*>(&w)) {
        for (int i = 0; i < d->List1->ListCount(); ++i)
          if (d->List1->List(i) == nome) d->List1->SetListIndex(i);
        QTest::mouseClick(d->PictApri, Qt::LeftButton);
      } else {
        w.Unload();
      }
    };
    formatoChiesto_ = stampanteChiesta_ = composizioneChiesta_ = false;
    if (automatica && !annulla && cartellaFotoAuto_.isEmpty()) {
      // The photos the picker offers: enough for the least album.
      cartellaFotoAuto_ = casa->percorso(u"Pictures/auto");
      QDir().mkpath(cartellaFotoAuto_);
      for (int k = 1; k <= 16; ++k)
        EXPECT_TRUE(
            FotoSfumata(k, 720, 540).save(cartellaFotoAuto_ + QStringLiteral("/a%1.jpg").arg(k)));
    }
  }
  // A free album made, saved under its name and closed.
  void NuovoSalvatoEChiuso(FormAlbum_libero& f, char formato, bool laser, const QString& nome) {
    RisposteNuovo(formato, laser, nome);
    QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
    ASSERT_EQ(album().AlbumAperto, Vero);
    QTest::mouseClick(f.PictSalva, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(Album(nome) + u"/dati.txt"_qs));
    QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
    ASSERT_EQ(album().AlbumAperto, Falso);
  }

 private:
  // With `annulla`, each dialog answered the first time and cancelled the next.
  bool formatoChiesto_ = false, stampanteChiesta_ = false, composizioneChiesta_ = false;
  QString cartellaFotoAuto_;
};

int Px(double v) { return static_cast<int>(std::lround(v)); }

bool Bianco(QRgb c) { return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235; }

// The near-white rows of `img` in column x from row y down.
int RigheBianche(const QImage& img, int x, int y) {
  int n = 0;
  while (y + n < img.height() && Bianco(img.pixel(x, y + n))) ++n;
  return n;
}

// The page on view at the sizes of its own format: the canvas, the frame and the frame picture
// at the format's geometry times the window's zoom, the frame picture shown whole, and under the
// page no more white than the picture's own paper edge.
void PaginaDelSuoFormato(FormAlbum_libero& f) {
  const StatoFondazione& g = fondazione();
  const double Z = editor().ZoomPagina;
  EXPECT_EQ(f.ImageEnX1->size(), QSize(Px(g.PaginaLarghezza * Z), Px(g.PaginaAltezza * Z)));
  EXPECT_EQ(f.PictPagina->size(),
            QSize(Px(g.CornicePaginaLarghezza * Z), Px(g.CornicePaginaAltezza * Z)));
  EXPECT_EQ(f.ImageEnXPagina->size(), QSize(Px(g.FondinoLarghezza * Z), Px(g.FondinoAltezza * Z)));
  EXPECT_DOUBLE_EQ(f.ImageEnX1->Zoom(), 100 * Z);
  EXPECT_DOUBLE_EQ(f.ImageEnXPagina->Zoom(), 100 * Z);

  const QImage immagine(PercorsoImmagineFissa(album().PaginaCorrente));
  ASSERT_FALSE(immagine.isNull());
  const QImage vista = f.PictPagina->grab().toImage();
  const int x = f.ImageEnX1->x() + f.ImageEnX1->width() / 2;
  const int sotto = f.ImageEnX1->y() + f.ImageEnX1->height();
  const int xImmagine = static_cast<int>(x / Z);
  const int carta = RigheBianche(immagine, xImmagine, static_cast<int>(std::ceil(sotto / Z)));
  EXPECT_LE(RigheBianche(vista, x, sotto), static_cast<int>(std::ceil(carta * Z)) + 1);
  // The frame's last row and column are the picture's edge (the desk), not paper cut short nor
  // a light line where the picture falls short of its box.
  EXPECT_FALSE(Bianco(vista.pixel(x, vista.height() - 1)));
  for (int y : {vista.height() / 4, vista.height() / 2, 3 * vista.height() / 4})
    EXPECT_FALSE(Bianco(vista.pixel(vista.width() - 1, y))) << y;
  EXPECT_FALSE(Bianco(immagine.pixel(xImmagine, immagine.height() - 1)));
}

TEST_F(ComandiFile, SalvaChiudiEApriDallElenco) {
  FormAlbum_libero& f = AlbumNuovo();
  NomeConfermato(QStringLiteral("vacanze"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_TRUE(QFileInfo::exists(Album(u"vacanze"_qs) + u"/dati.txt"_qs));
  EXPECT_EQ(album().AlbumModificato, Falso);
  EXPECT_EQ(f.Label1->Caption(), u"vacanze");

  // Nothing changed since: closed without a question, the working folder emptied.
  modali.clear();
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  EXPECT_TRUE(modali.empty());
  EXPECT_EQ(album().AlbumAperto, Falso);
  EXPECT_TRUE(album().NomeAlbum.isEmpty());
  EXPECT_TRUE(progetto().PercorsoAlbum.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Lavoro() + u"/FotoOrigine/mare.jpg"_qs));
  EXPECT_TRUE(f.Pict_pann_chiuso->isVisible());

  // Opened again from the list: the album on page 1.
  altraModale = [](ui::Form& w) {
    if (auto* a = dynamic_cast<FormApri*>(&w)) {
      ASSERT_EQ(a->List1->Text(), u"vacanze");
      QTest::mouseClick(a->PictApri, Qt::LeftButton);
      return;
    }
    w.Unload();
  };
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  EXPECT_EQ(album().AlbumAperto, Vero);
  EXPECT_EQ(album().NomeAlbum, u"vacanze");
  EXPECT_EQ(album().PaginaCorrente, 3);
  EXPECT_EQ(f.TextPagina->Text(), u"1");
  EXPECT_GE(f.ImageEnX1->LayersCount(), 2);
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + u"/FotoOrigine/mare.jpg"_qs));
  EXPECT_TRUE(f.isEnabled());
  // The album check's busy pointer is gone once the album is there.
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Default);
}

// What the user sees around the page: the canvas, the line under it and the "applica a" panel.
struct VistaPagina {
  bool pagina, canvas, riga, opzioni;
  QString didascalia;
  bool operator==(const VistaPagina&) const = default;
};
void PrintTo(const VistaPagina& v, std::ostream* os) {
  *os << "pagina " << v.pagina << " canvas " << v.canvas << " riga " << v.riga << " opzioni "
      << v.opzioni << " \"" << v.didascalia.toStdString() << '"';
}
VistaPagina Vista(const FormAlbum_libero& f) {
  return {f.PictPagina->Visible(), f.ImageEnX1->Visible(), f.LabNomeFoto->Visible(),
          f.PictOpzioniEffetti->Visible(), f.LabNomeFoto->Caption()};
}

TEST_F(ComandiFile, UnaSovrascritturaRifiutataNonEUnSalvataggio) {
  FormAlbum_libero& f = AlbumNuovo();
  NomeConfermato(QStringLiteral("vacanze"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  const QByteArray primo = [&] {
    QFile d(Album(u"vacanze"_qs) + u"/dati.txt"_qs);
    d.open(QIODevice::ReadOnly);
    return d.readAll();
  }();
  album().Pagine[3].Foto[1].PosX = 90;
  album().AlbumModificato = Vero;
  // A photo of the page chosen, in the page scope.
  ASSERT_GT(f.ImageEnX1->LayersCount(), 1);
  album().FotoCorrente = 1;
  f.ImageEnX1->LayersCurrent(1);
  album().AmbitoFoto = QStringLiteral("pagina");
  const VistaPagina prima = Vista(f);
  ASSERT_TRUE(prima.riga && prima.opzioni) << ::testing::PrintToString(prima);
  NomeConfermato(QStringLiteral("vacanze"));
  modali.clear();
  risposteMsg = {false};  // "L'album esiste già! Vuoi sovrascriverlo?": Annulla
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, u"L'album esiste già! Vuoi sovrascriverlo?");
  EXPECT_EQ(album().AlbumModificato, Vero);
  // The window as before the command: the page, its line and its "applica a" panel, the same
  // photo chosen in the same scope.
  EXPECT_EQ(Vista(f), prima);
  EXPECT_TRUE(f.isEnabled());
  EXPECT_EQ(album().FotoCorrente, 1);
  EXPECT_EQ(f.ImageEnX1->LayersCurrent(), 1);
  EXPECT_EQ(album().AmbitoFoto, QStringLiteral("pagina"));
  QFile d(Album(u"vacanze"_qs) + u"/dati.txt"_qs);
  ASSERT_TRUE(d.open(QIODevice::ReadOnly));
  EXPECT_EQ(d.readAll(), primo);

  // So the close asks.
  modali.clear();
  risposteMsg = {false};
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, u"Hai fatto delle modifiche e non hai salvato il lavoro!");
  EXPECT_EQ(album().AlbumAperto, Vero);  // Annulla: still open
}

// Photos deleted in the delete-photos window, after its warning that the deletion cannot be
// undone, are a change of the album: the close asks before it drops them, and a save leaves them
// gone from the saved album. The window closed without a deletion changes nothing.
TEST_F(ComandiFile, LeFotoCancellateSonoUnaModificaDaSalvare) {
  FormAlbum_libero& f = AlbumNuovo();
  const QString origine = Lavoro() + u"/FotoOrigine/"_qs;
  for (int k = 1; k <= 2; ++k)
    ASSERT_TRUE(FotoSfumata(k, 80, 60).save(origine + QStringLiteral("libera%1.jpg").arg(k)));
  NomeConfermato(QStringLiteral("vacanze"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  const QString salvate = Album(u"vacanze"_qs) + u"/FotoOrigine/"_qs;
  ASSERT_TRUE(QFileInfo::exists(salvate + u"libera1.jpg"_qs));
  ASSERT_EQ(album().AlbumModificato, Falso);
  f.riempiListaFoto();
  f.PremiPannellino(2);
  ASSERT_TRUE(f.PictCancella_Foto->isVisible());

  const auto cancellaFoto = [&](bool cancella) {
    altraModale = [cancella](ui::Form& w) {
      auto* d = dynamic_cast<FormCancellaFotoNavig*>(&w);
      if (!d) {
        w.Unload();
        return;
      }
      EXPECT_EQ(d->ImageEnMultiX1->ThumbCount(), 2);
      if (cancella) {
        QTest::mouseClick(d->PictTutte, Qt::LeftButton);
        QTest::mouseClick(d->Pict_cancella_tutto, Qt::LeftButton);
      } else {
        QTest::mouseClick(d->PictEsci, Qt::LeftButton);
      }
    };
    modali.clear();
    QTest::mouseClick(f.PictCancella_Foto, Qt::LeftButton, {}, QPoint(5, 5));
    altraModale = nullptr;
  };
  cancellaFoto(false);
  EXPECT_EQ(album().AlbumModificato, Falso);
  EXPECT_TRUE(QFileInfo::exists(origine + u"libera1.jpg"_qs));

  cancellaFoto(true);
  ASSERT_EQ(modali.size(), 2u);
  EXPECT_EQ(modali[1].riga2,
            u"Attenzione perché non é possibile annullare questa cancellazione!"_qs);
  EXPECT_FALSE(forms().FormCancellaFotoNavig.loaded());
  EXPECT_FALSE(QFileInfo::exists(origine + u"libera1.jpg"_qs));
  EXPECT_FALSE(QFileInfo::exists(origine + u"libera2.jpg"_qs));
  EXPECT_EQ(album().AlbumModificato, Vero);

  modali.clear();
  risposteMsg = {false};
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, u"Hai fatto delle modifiche e non hai salvato il lavoro!"_qs);
  EXPECT_EQ(album().AlbumAperto, Vero);

  NomeConfermato(QStringLiteral("vacanze"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);  // over the album saved before
  EXPECT_EQ(album().AlbumModificato, Falso);
  EXPECT_TRUE(QFileInfo::exists(salvate + u"mare.jpg"_qs));
  EXPECT_FALSE(QFileInfo::exists(salvate + u"libera1.jpg"_qs));
  EXPECT_FALSE(QFileInfo::exists(salvate + u"libera2.jpg"_qs));
}

// Every other way the save command ends without a save gives the page back as it was too.
TEST_F(ComandiFile, UnSalvataggioNonFattoLasciaLaPaginaComEra) {
  struct Caso {
    const char* nome;
    const char* nomeAlbum;  // confirmed in the name window; nullptr: the window is closed
    bool fotoPerduta;       // a source photo of the working folder that cannot be copied
    const char* messaggio;  // the start of the last message shown, or nullptr
  };
  const Caso casi[] = {
      {"finestra del nome chiusa", nullptr, false, nullptr},
      {"nome rifiutato", "../fuori", false, nullptr},
      {"salvataggio fallito", "vacanze", true,
       "ATTENZIONE: si é verificato un errore durante il salvataggio"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    FormAlbum_libero& f = AlbumNuovo();
    const QString perduta = Lavoro() + u"/FotoOrigine/rotta.jpg"_qs;
    if (c.fotoPerduta) {
      ASSERT_TRUE(QFile::link(Lavoro() + u"/nessuna.jpg"_qs, perduta));
    }
    const VistaPagina prima = Vista(f);
    ASSERT_TRUE(prima.riga && prima.opzioni) << ::testing::PrintToString(prima);
    if (c.nomeAlbum)
      NomeConfermato(QString::fromUtf8(c.nomeAlbum));
    else
      altraModale = [](ui::Form& w) { w.Unload(); };
    modali.clear();
    QTest::mouseClick(f.PictSalva, Qt::LeftButton);
    QFile::remove(perduta);
    EXPECT_FALSE(QFileInfo::exists(Album(u"vacanze"_qs)));
    EXPECT_EQ(album().AlbumModificato, Vero);
    if (c.messaggio) {
      ASSERT_FALSE(modali.empty());
      EXPECT_TRUE(modali.back().riga1.startsWith(QString::fromUtf8(c.messaggio)))
          << modali.back().riga1.toStdString();
    }
    EXPECT_EQ(Vista(f), prima);
    EXPECT_TRUE(f.isEnabled());
  }
}

// The scope dot that shows pressed, or nothing.
QString PuntinoPremuto(const FormAlbum_libero& f) {
  for (const ui::PictureBox* p : {f.Pict_ApplicaFoto, f.Pict_ApplicaPagina, f.Pict_ApplicaAlbum})
    if (HaImmagine(p, QStringLiteral("Pict_applica_press"), true)) return p->objectName();
  return {};
}

// The frame's picture at a grid of probe points, the same as `prima` within a small tolerance.
bool StessaVista(const QImage& prima, const QImage& dopo) {
  if (prima.size() != dopo.size()) return false;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j) {
      const QPoint p(prima.width() * i / 6, prima.height() * j / 6);
      const QRgb a = prima.pixel(p), b = dopo.pixel(p);
      if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
          std::abs(qBlue(a) - qBlue(b)) > 8)
        return false;
    }
  return true;
}

// A save shows again the page that was on view, whichever kind of page it is: the page box, the
// strip's choice, the canvas (hidden on the covers, whose fixed picture the frame shows), the
// "applica a" panel with the scope the user chose, and the picture in the frame are those of
// before. A photo chosen is chosen no longer: the page is shown afresh.
// The album check before a save shows the hourglass over the program: the name is asked, and the
// program left after the save, with the normal pointer.
TEST_F(ComandiFile, DopoIlControlloDelSalvataggioIlPuntatoreTornaNormale) {
  FormAlbum_libero& f = AlbumNuovo();
  NomeConfermato(QStringLiteral("Nozze"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_TRUE(QFileInfo::exists(Album(QStringLiteral("Nozze")) + u"/dati.txt"_qs));
  const auto nome = std::find_if(modali.begin(), modali.end(),
                                 [](const Modale& m) { return m.finestra == u"FormSalva"; });
  ASSERT_NE(nome, modali.end());
  EXPECT_NE(nome->puntatore, ui::MousePointer::Hourglass);
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Default);
}

TEST_F(ComandiFile, UnSalvataggioMostraDiNuovoLaPaginaInVista) {
  FormAlbum_libero& f = AlbumNuovo();
  const int N = album().NumeroPagine;
  // Every album page with its files, as the new-album command leaves them: the album opens as it
  // was saved (a page without its files would be made again by the open, the album then changed).
  for (int p = N - 2; p >= 3; --p) {
    album().PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(f.FinestraDiPagina());
  }
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  ASSERT_EQ(album().PaginaCorrente, 3);
  enum class Scelta { Nessuna, AmbitoAlbum, AmbitoPagina, Foto };
  struct Caso {
    const char* nome;
    void (FormAlbum_libero::*comando)();  // nullptr: the page typed in the box
    int da;                               // the record before the command
    int record;                           // the record on view, before the save and after it
    Scelta scelta;                        // what the user chose on the page before the save
  };
  const Caso casi[] = {
      {"copertina interna (prima pagina)", &FormAlbum_libero::Pict_pagina_Ini_Click, 5, 2,
       Scelta::Nessuna},
      {"copertina interna di retro (ultima pagina)", &FormAlbum_libero::Pict_pagina_Fin_Click, 5,
       N - 1, Scelta::Nessuna},
      {"copertina", &FormAlbum_libero::Pict_pagina_Giu_Click, 2, 1, Scelta::Nessuna},
      {"retro", &FormAlbum_libero::Pict_pagina_Su_Click, N - 1, N, Scelta::Nessuna},
      {"pagina 1 dalla casella", nullptr, 5, 3, Scelta::Nessuna},
      {"pagina 1, la sua foto scelta", nullptr, 5, 3, Scelta::Foto},
      {"pagina 2, ambito album", &FormAlbum_libero::Pict_pagina_Su_Click, 3, 4,
       Scelta::AmbitoAlbum},
      {"copertina interna, ambito pagina", &FormAlbum_libero::Pict_pagina_Ini_Click, 4, 2,
       Scelta::AmbitoPagina},
      {"ultima pagina dell'album", nullptr, 5, N - 2, Scelta::Nessuna},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Saved: leaving the record set here writes nothing of the canvas into its files.
    ASSERT_EQ(album().AlbumModificato, Falso);
    album().PaginaCorrente = static_cast<std::int16_t>(c.da);
    if (c.comando) {
      (f.*c.comando)();
    } else {
      f.TextPagina->SetText(QString::number(c.record - 2));
      f.TextPagina_InvioUtente();
    }
    ui::DoEvents();
    ASSERT_EQ(album().PaginaCorrente, c.record);
    const QString casella = f.TextPagina->Text();
    const int miniatura = f.ImageEnMultiX2->SelectedThumb();
    const bool canvas = f.ImageEnX1->Visible();
    // The album pages on the canvas; the covers not.
    ASSERT_EQ(canvas, c.record >= 3 && c.record <= N - 2);
    const QImage vista = f.PictPagina->grab().toImage();
    switch (c.scelta) {
      case Scelta::Nessuna:
        break;
      case Scelta::AmbitoAlbum:
        f.Pict_ApplicaAlbum_Click();
        break;
      case Scelta::AmbitoPagina:
        f.Pict_ApplicaPagina_Click();
        break;
      case Scelta::Foto:
        ASSERT_GT(f.ImageEnX1->LayersCount(), 1);
        album().FotoCorrente = 1;
        f.ImageEnX1->LayersCurrent(1);
        album().AmbitoFoto = QStringLiteral("foto");
        f.pulsanti_mod_foto_Norm();
        ASSERT_EQ(PuntinoPremuto(f), u"Pict_ApplicaFoto");
        break;
    }
    const VistaPagina prima = Vista(f);
    const QString ambito = album().AmbitoFoto;
    const QString puntino = c.scelta == Scelta::Foto ? QString() : PuntinoPremuto(f);

    NomeConfermato(QStringLiteral("vacanze"));
    modali.clear();
    risposteMsg = {true};  // "L'album esiste già! Vuoi sovrascriverlo?": OK
    QTest::mouseClick(f.PictSalva, Qt::LeftButton);
    ui::DoEvents();
    ASSERT_FALSE(modali.empty());
    EXPECT_EQ(modali.back().riga1, u"L'album esiste già! Vuoi sovrascriverlo?");
    EXPECT_EQ(album().AlbumModificato, Falso);

    EXPECT_EQ(album().PaginaCorrente, c.record);
    EXPECT_EQ(f.TextPagina->Text(), casella);
    EXPECT_EQ(f.ImageEnMultiX2->SelectedThumb(), miniatura);
    EXPECT_EQ(f.ImageEnX1->Visible(), canvas);
    EXPECT_EQ(Vista(f).pagina, prima.pagina);
    EXPECT_EQ(Vista(f).opzioni, prima.opzioni);
    EXPECT_EQ(album().AmbitoFoto, ambito);
    EXPECT_EQ(PuntinoPremuto(f), puntino);
    EXPECT_EQ(album().FotoCorrente, 0);
    EXPECT_EQ(f.ImageEnX1->LayersCurrent(), 0);
    EXPECT_TRUE(StessaVista(vista, f.PictPagina->grab().toImage()))
        << "the frame shows another page";
    EXPECT_TRUE(f.isEnabled());
  }
}

// The save fills the backgrounds strip again, whatever tab is pressed: the strip in view after it
// is still the one of the tab pressed, the backgrounds strip only under its own tab.
TEST_F(ComandiFile, DopoUnSalvataggioSiVedeLaStrisciaDellaLinguettaPremuta) {
  for (const char* formato : {"orizz", "vert"}) {
    SCOPED_TRACE(formato);
    FormAlbum_libero& f = AlbumNuovo(QString::fromLatin1(formato));
    ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
    ASSERT_EQ(album().FormatoAlbum, QLatin1String(formato));
    f.MostraFormCartelle = [] {};  // an empty photo strip would ask for photos
    const QPoint posto(navigatori().StrisciaSinistra, navigatori().StrisciaAlto);
    const auto inVista = [&posto](StrisciaMiniature* s) {
      return s->Visible() && s->pos() == posto;
    };
    const struct {
      int linguetta;
      StrisciaMiniature* striscia;
    } casi[] = {
        {2, f.ImageEnMultiX1}, {0, f.ImageEnMultiX4}, {1, f.ImageEnMultiX2}, {3, f.ImageEnMultiX3}};
    for (const auto& c : casi) {
      SCOPED_TRACE(c.linguetta);
      f.PremiPannellino(c.linguetta);
      ASSERT_TRUE(inVista(c.striscia));
      NomeConfermato(QStringLiteral("vacanze"));
      risposteMsg = {true};  // "L'album esiste già! Vuoi sovrascriverlo?": OK
      QTest::mouseClick(f.PictSalva, Qt::LeftButton);
      ui::DoEvents();
      ASSERT_EQ(album().AlbumModificato, Falso);
      EXPECT_TRUE(inVista(c.striscia));
      EXPECT_EQ(inVista(f.ImageEnMultiX3), c.linguetta == 3);
      EXPECT_GT(f.ImageEnMultiX3->ThumbCount(), 0) << "filled all the same";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(ComandiFile, UnNomeIncollatoConUnSeparatoreERifiutato) {
  FormAlbum_libero& f = AlbumNuovo();
  NomeConfermato(QStringLiteral("../fuori"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  EXPECT_FALSE(QFileInfo::exists(Dati() + u"/fuori"_qs));
  EXPECT_FALSE(QFileInfo::exists(Album(u"../fuori"_qs)));
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_EQ(album().NomeAlbum, u"vacanze");
  bool detto = false;
  for (const Modale& m : modali) detto |= m.finestra == u"FormMsg";
  EXPECT_TRUE(detto);

  // A name too long for the disk's names is refused for what it is, not as a failed save.
  modali.clear();
  NomeConfermato(QString(260, u'v'));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_EQ(album().NomeAlbum, u"vacanze");
  std::vector<QString> righe;
  for (const Modale& m : modali)
    if (m.finestra == u"FormMsg") righe.push_back(m.riga1 + u" / "_qs + m.riga2);
  EXPECT_EQ(righe, std::vector<QString>{u"ATTENZIONE: il nome dell'album non è valido! / Il nome "
                                        u"dell'album è troppo lungo: al massimo 65 caratteri, ne "
                                        u"ha 260."_qs});
  EXPECT_EQ(QDir(Dati() + u"/progetti"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{u"Temp"_qs});
}

TEST_F(ComandiFile, UnaperturaAnnullataLasciaLAlbumComEra) {
  FormAlbum_libero& f = AlbumNuovo();
  album().AlbumModificato = Falso;
  QDir().mkpath(Album(u"senza dati"_qs));
  struct Caso {
    const char* scelta;  // nullptr: the list is cancelled
  };
  for (const Caso c : {Caso{nullptr}, Caso{"senza dati"}}) {
    altraModale = [c](ui::Form& w) {
      auto* a = dynamic_cast<FormApri*>(&w);
      if (a && c.scelta) {
        for (int i = 0; i < a->List1->ListCount(); ++i)
          if (a->List1->List(i) == QString::fromUtf8(c.scelta)) a->List1->SetListIndex(i);
        QTest::mouseClick(a->PictApri, Qt::LeftButton);
        return;
      }
      w.Unload();
    };
    QTest::mouseClick(f.PictElenco, Qt::LeftButton);
    EXPECT_EQ(album().AlbumAperto, Vero) << (c.scelta ? c.scelta : "annullato");
    EXPECT_EQ(album().NomeAlbum, u"vacanze");
    EXPECT_TRUE(f.isEnabled());
  }
  EXPECT_TRUE(modali.back().riga1.contains(u"NON  esiste!"_qs));
}

// Every file of a folder, by its path inside it, with its bytes.
std::map<QString, QByteArray> ContenutoCartella(const QString& cartella) {
  std::map<QString, QByteArray> m;
  QDirIterator it(cartella, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    QFile f(p);
    m[QDir(cartella).relativeFilePath(p)] =
        it.fileInfo().isDir() ? QByteArray("<cartella>")
                              : (f.open(QIODevice::ReadOnly) ? f.readAll() : "<non si legge>");
  }
  return m;
}

// A saved album's project file made into another that the open refuses.
struct CasoRifiutato {
  const char* nome;
  QByteArray (*dati)(const QByteArray& salvato);
  bool messaggio;  // the storage's message is shown (the version notice is a message of its own)
};

QByteArray RigaCambiata(const QByteArray& salvato, int riga, const QByteArray& valore) {
  QList<QByteArray> righe = salvato.split('\n');
  QByteArray& r = righe[riga - 1];
  r = r.left(r.indexOf('|') + 1) + valore + "\"\r";
  return righe.join('\n');
}

const CasoRifiutato kRifiutati[] = {
    {"no project", [](const QByteArray&) { return QByteArray("non è un progetto"); }, true},
    {"cut short", [](const QByteArray& d) { return d.left(d.size() / 2); }, true},
    {"a record count the file does not hold",
     [](const QByteArray& d) { return RigaCambiata(d, 4, "21"); }, true},
    {"an older album, its notice closed",
     [](const QByteArray& d) { return RigaCambiata(d, 1, "4.1.0"); }, false},
};

class AperturaRifiutata : public ComandiFile,
                          public ::testing::WithParamInterface<CasoRifiutato> {};

// The album chosen in the list cannot be opened: the album on screen stays open with its unsaved
// edit and its working folder byte for byte, the message says why and that it stays open, and
// the list comes again for another choice.
TEST_P(AperturaRifiutata, LasciaApertoLAlbumConLaSuaModifica) {
  const CasoRifiutato& c = GetParam();
  FormAlbum_libero& f = AlbumNuovo();
  NomeConfermato(QStringLiteral("vacanze"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_EQ(album().AlbumModificato, Falso);
  // An unsaved edit: the photo moved through its X box.
  album().FotoCorrente = 1;
  f.ImageEnX1->LayersCurrent(1);
  f.Pic_contenitore_puls_foto->SetVisible(true);
  f.MisureXY_legge();
  f.Text_X->setFocus();
  f.Text_X->SetText(QString());
  QTest::keyClicks(f.Text_X, QStringLiteral("54"));
  QTest::keyClick(f.Text_X, Qt::Key_Return);
  const int x = f.ImageEnX1->LayersGetPosX(1);
  ASSERT_NE(x, 40);
  ASSERT_EQ(album().Pagine[3].Foto[1].PosX, x);
  ASSERT_EQ(album().AlbumModificato, Vero);

  QFile salvato(Album(u"vacanze"_qs) + u"/dati.txt"_qs);
  ASSERT_TRUE(salvato.open(QIODevice::ReadOnly));
  CreaFile(Album(u"rotto"_qs) + u"/dati.txt"_qs, c.dati(salvato.readAll()));
  CreaFile(Album(u"rotto"_qs) + u"/FotoOrigine/a.jpg"_qs, "foto");
  const std::map<QString, QByteArray> lavoro = ContenutoCartella(Lavoro());
  ASSERT_FALSE(lavoro.empty());
  const VistaPagina prima = Vista(f);
  ASSERT_TRUE(prima.pagina && prima.canvas) << ::testing::PrintToString(prima);
  int elenchi = 0;
  altraModale = [&elenchi](ui::Form& w) {
    if (auto* a = dynamic_cast<FormApri*>(&w); a && ++elenchi == 1) {
      for (int i = 0; i < a->List1->ListCount(); ++i)
        if (a->List1->List(i) == u"rotto") a->List1->SetListIndex(i);
      QTest::mouseClick(a->PictApri, Qt::LeftButton);
      return;
    }
    w.Unload();  // the second list: left without a choice
  };
  modali.clear();
  // "NON hai salvato il lavoro!": OK; the version notice, where there is one: closed.
  risposteMsg = {true, false};
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);

  std::vector<QString> finestre;
  for (const Modale& m : modali) finestre.push_back(m.finestra);
  EXPECT_EQ(finestre,
            (std::vector<QString>{u"FormMsg"_qs, u"FormApri"_qs, u"FormMsg"_qs, u"FormApri"_qs}));
  ASSERT_EQ(modali.size(), 4u);
  EXPECT_EQ(modali[0].riga1, u"NON hai salvato il lavoro!");
  if (c.messaggio) {
    const Messaggio storage = MessaggioDatiDanneggiati(
        u"rotto"_qs, CaricaDatiAlbum(Album(u"rotto"_qs) + u"/dati.txt"_qs).Errore);
    EXPECT_EQ(modali[2].riga1, storage.MsgRiga1);
    EXPECT_EQ(modali[2].riga2, storage.MsgRiga2 + u"\rL'album ''vacanze'' resta aperto."_qs);
  } else {
    EXPECT_TRUE(modali[2].riga1.contains(u"antecedente"_qs)) << modali[2].riga1.toStdString();
  }
  // The album on screen, open with its edit.
  EXPECT_EQ(album().AlbumAperto, Vero);
  EXPECT_EQ(album().NomeAlbum, u"vacanze");
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_EQ(progetto().PercorsoAlbum, Album(u"vacanze"_qs));
  EXPECT_EQ(f.Label1->Caption(), u"vacanze");
  EXPECT_EQ(Vista(f), prima);
  EXPECT_EQ(f.ImageEnX1->LayersGetPosX(1), x);
  EXPECT_EQ(album().Pagine[3].Foto[1].PosX, x);
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(ContenutoCartella(Lavoro()) == lavoro) << "the working folder changed";
  // So the close still asks before it drops the edit.
  modali.clear();
  risposteMsg = {false};
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, u"Hai fatto delle modifiche e non hai salvato il lavoro!");
  EXPECT_EQ(album().AlbumAperto, Vero);
}

INSTANTIATE_TEST_SUITE_P(Casi, AperturaRifiutata, ::testing::ValuesIn(kRifiutati),
                         [](const auto& i) {
                           std::string n = i.param.nome;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// With no album on screen, a refused open says so.
TEST_F(ComandiFile, UnAperturaRifiutataSenzaAlbumInVistaLoDice) {
  FormAlbum_libero& f = Avvia();
  CreaFile(Album(u"rotto"_qs) + u"/dati.txt"_qs, "non è un progetto");
  CreaFile(Album(u"rotto"_qs) + u"/FotoOrigine/a.jpg"_qs, "foto");
  int elenchi = 0;
  altraModale = [&elenchi](ui::Form& w) {
    if (auto* a = dynamic_cast<FormApri*>(&w); a && ++elenchi == 1) {
      QTest::mouseClick(a->PictApri, Qt::LeftButton);
      return;
    }
    w.Unload();
  };
  modali.clear();
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  ASSERT_EQ(modali.size(), 3u);
  EXPECT_TRUE(modali[1].riga2.endsWith(u"\rNessun album è aperto."_qs))
      << modali[1].riga2.toStdString();
  EXPECT_EQ(album().AlbumAperto, Falso);
  EXPECT_TRUE(album().NomeAlbum.isEmpty());
  EXPECT_TRUE(f.Pict_pann_chiuso->isVisible());
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(QFileInfo::exists(Album(u"rotto"_qs) + u"/FotoOrigine/a.jpg"_qs));
}

// A contact-sheet album has no layouts, photos to place or masks: their tabs are hidden, on the
// new album and when it is opened from the list alike, and shown again for the next album.
TEST_F(ComandiFile, UnAlbumDiProviniNonMostraLayoutFotoEMaschere) {
  FormAlbum_libero& f = Avvia();
  auto schede = [&f] {
    return std::vector<bool>{f.PictPannellino[0]->isVisible(), f.PictPannellino[1]->isVisible(),
                             f.PictPannellino[2]->isVisible(), f.PictPannellino[3]->isVisible(),
                             f.PictEffetti[1]->isVisible(),    f.PictEffetti[2]->isVisible()};
  };
  const std::vector<bool> provini{false, true, false, true, true, false};
  RisposteNuovo('P', true, u"provini"_qs, true);
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  ASSERT_EQ(album().AlbumAperto, Vero);
  ASSERT_EQ(progetto().AlbumProvini, Vero);
  EXPECT_EQ(schede(), provini) << "new";

  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_TRUE(QFileInfo::exists(Album(u"provini"_qs) + u"/dati.txt"_qs));
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  ASSERT_EQ(album().AlbumAperto, Falso);
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  ASSERT_EQ(album().NomeAlbum, u"provini");
  ASSERT_EQ(progetto().AlbumProvini, Vero);
  EXPECT_EQ(schede(), provini) << "opened";

  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  ASSERT_NO_FATAL_FAILURE(NuovoSalvatoEChiuso(f, 'O', true, u"vacanze"_qs));
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  ASSERT_EQ(album().NomeAlbum, u"vacanze");
  EXPECT_EQ(schede(), std::vector<bool>(6, true)) << "an album of pages";
}

// Right after its print refresh the open applies the edition's rule for Export: shown when the
// rule is on; when it is off, hidden unless in the test mode.
TEST_F(ComandiFile, LAperturaMostraEsportaSecondoLEdizione) {
  struct Caso {
    bool dopoApertura, prove, mostrato;
  };
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(NuovoSalvatoEChiuso(f, 'O', true, u"vacanze"_qs));
  for (const Caso c :
       {Caso{true, false, true}, Caso{false, false, false}, Caso{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << "rule " << c.dopoApertura << ", test mode " << c.prove);
    f.Edizione.EsportaDopoApertura = c.dopoApertura;
    fondazione().FlagProve[0] = c.prove;
    QTest::mouseClick(f.PictElenco, Qt::LeftButton);
    ASSERT_EQ(album().AlbumAperto, Vero);
    EXPECT_EQ(f.PictEsporta->Visible(), c.mostrato);
    QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  }
}

TEST_F(ComandiFile, EsportareSoloUnAlbumSalvato) {
  FormAlbum_libero& f = AlbumNuovo();
  modali.clear();
  QTest::mouseClick(f.PictEsporta, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, u"Devi prima salvare l'album!");

  NomeConfermato(QStringLiteral("vacanze"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  const QString cartella = casa->percorso(u"chiavetta");
  QDir().mkpath(cartella);
  // The folder window left without OK exports nothing.
  altraModale = [](ui::Form& w) { w.Unload(); };
  QTest::mouseClick(f.PictEsporta, Qt::LeftButton);
  EXPECT_FALSE(QFileInfo::exists(cartella + u"/vacanze.zip"_qs));

  altraModale = [cartella](ui::Form& w) {
    if (auto* p = dynamic_cast<FormPercorso*>(&w)) {
      p->CnTreeView1->SetCurrentFolder(cartella);
      QTest::mouseClick(p->PictOk, Qt::LeftButton);
      return;
    }
    w.Unload();
  };
  QTest::mouseClick(f.PictEsporta, Qt::LeftButton);
  const QString zip = cartella + u"/vacanze.zip"_qs;
  ASSERT_TRUE(QFileInfo::exists(zip));
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Default);
  // Imported back, the archive is the saved album: its "dati.txt" and every file alike.
  altraModale = [zip](ui::Form& w) {
    if (auto* c = dynamic_cast<FormScegliAlbum*>(&w)) {
      c->CnTreeView1->SetCurrentFolder(QFileInfo(zip).absolutePath());
      QTest::mouseClick(c->PictOk, Qt::LeftButton);
      return;
    }
    w.Unload();
  };
  const QStringList prima =
      QDir(Dati() + u"/progetti"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  QTest::mouseClick(f.PictImporta, Qt::LeftButton);
  QStringList nuovi = QDir(Dati() + u"/progetti"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& n : prima) nuovi.removeAll(n);
  ASSERT_EQ(nuovi.size(), 1);
  const QString importato = Dati() + u"/progetti/"_qs + nuovi[0];
  EXPECT_TRUE(nuovi[0].startsWith(u"vacanze"_qs));
  QDirIterator it(Album(u"vacanze"_qs), QDir::Files, QDirIterator::Subdirectories);
  int file = 0;
  while (it.hasNext()) {
    const QString p = it.next();
    const QString rel = QDir(Album(u"vacanze"_qs)).relativeFilePath(p);
    QFile a(p), b(importato + u'/' + rel);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << rel.toStdString();
    EXPECT_EQ(a.readAll(), b.readAll()) << rel.toStdString();
    ++file;
  }
  EXPECT_GT(file, 3);
  EXPECT_EQ(progetto().PercorsoAlbum, Album(u"vacanze"_qs));  // the open album keeps its folder

  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (!unzip.isEmpty()) {
    QProcess p;
    p.start(unzip, {QStringLiteral("-t"), zip});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
  }
}

// Each folder window opens with its buttons at rest, the pictures the mouse leaves on them: the
// archive chooser's are not the export window's.
// An archive refused at the import says why, on the line under the warning.
TEST_F(ComandiFile, UnArchivioRifiutatoDiceIlPerche) {
  FormAlbum_libero& f = Avvia();
  const QString cartella = casa->percorso(u"chiavetta");
  ASSERT_TRUE(QDir().mkpath(cartella));
  zip::prova::CreaArchivio(
      QFile::encodeName(cartella + u"/Ricordi.zip"_qs).toStdString(),
      {{"dati.txt", "d"}, {"FotoOrigine/a.jpg", "a"}, {"../../evil.txt", "x"}});
  altraModale = [cartella](ui::Form& w) {
    if (auto* c = dynamic_cast<FormScegliAlbum*>(&w)) {
      c->CnTreeView1->SetCurrentFolder(cartella);
      QTest::mouseClick(c->PictOk, Qt::LeftButton);
      return;
    }
    w.Unload();
  };
  modali.clear();
  QTest::mouseClick(f.PictImporta, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1, u"Importazione del fotolibro Ricordi");
  EXPECT_EQ(modali.back().riga2,
            u"ATTENZIONE: si è verificato un errore nell'importazione!\r"
            "L'archivio contiene un elemento non accettato: \"../../evil.txt\" (percorso che "
            "risale con \"..\"). Nessun file è stato estratto.\r"
            "Operazione non riuscita!"_qs);
  EXPECT_EQ(QDir(Dati() + u"/progetti"_qs)
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{});
}

TEST_F(ComandiFile, LeFinestreCartellaSiApronoConIPulsantiARiposo) {
  Avvia();
  const auto aRiposo = [](FinestraCartella& w, const char* chiudi, const char* ok,
                          const char* annulla) {
    SCOPED_TRACE(w.objectName().toStdString());
    EXPECT_TRUE(HaImmagine(w.PictChiudiElenco, QString::fromLatin1(chiudi)));
    EXPECT_TRUE(HaImmagine(w.PictOk, QString::fromLatin1(ok)));
    EXPECT_TRUE(HaImmagine(w.PictAnnulla, QString::fromLatin1(annulla)));
    w.Unload();
  };
  altraModale = [&](ui::Form& form) {
    if (auto* w = dynamic_cast<FormPercorso*>(&form))
      aRiposo(*w, "PictEsci_Giallo", "PictOK_press", "PictAnnulla_Press");
    else if (auto* w = dynamic_cast<FormScegliAlbum*>(&form))
      aRiposo(*w, "PictEsci_press", "PictOK_norm", "PictAnnulla_norm");
    else
      form.Unload();
  };
  forms().FormPercorso().ShowModal();
  forms().FormScegliAlbum().ShowModal();
  altraModale = {};
}

TEST_F(ComandiFile, UnAlbumNuovoLiberoDiVentiPagine) {
  FormAlbum_libero& f = Avvia();
  modali.clear();
  std::vector<QString> viste;
  altraModale = [&](ui::Form& w) {
    viste.push_back(w.objectName());
    if (auto* d = dynamic_cast<FormFormatoPagina*>(&w)) {
      QTest::mouseClick(d->Pict_O_off, Qt::LeftButton);
    } else if (auto* d = dynamic_cast<FormTipoStampante*>(&w)) {
      QTest::mouseClick(d->Pict_Laser, Qt::LeftButton);
    } else if (auto* d = dynamic_cast<FormTipoComposizione*>(&w)) {
      QTest::mouseClick(d->PictCompLibera, Qt::LeftButton);
    } else if (auto* d = dynamic_cast<FormNuovoAlbum*>(&w)) {
      // The three choices made so far all read in the list, none scrolled away.
      EXPECT_EQ(f.ListaScelte->ListCount(), 3);
      EXPECT_GE(f.ListaScelte->height(), 16 * 4);
      d->TexNomeAlbum->SetText(QStringLiteral("mare"));
      while (d->LabPag->Caption().toInt() < 20) QTest::mouseClick(d->PictAvanti, Qt::LeftButton);
      QTest::mouseClick(d->PictOK, Qt::LeftButton);
    } else {
      w.Unload();  // the photo-folder dialog: left for now
    }
  };
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  ASSERT_GE(viste.size(), 5u);
  EXPECT_EQ(viste[0], u"FormFormatoPagina");
  EXPECT_EQ(viste[1], u"FormTipoStampante");
  EXPECT_EQ(viste[2], u"FormTipoComposizione");
  EXPECT_EQ(viste[3], u"FormNuovoAlbum");
  EXPECT_EQ(viste[4], u"FormCartelle");
  const StatoAlbum& a = album();
  EXPECT_EQ(a.AlbumAperto, Vero);
  EXPECT_EQ(a.AlbumModificato, Vero);
  EXPECT_EQ(a.NomeAlbum, u"mare");
  ASSERT_EQ(a.NumeroPagine, 24);
  EXPECT_EQ(a.Pagine[1].Sfondo, u"copertina\\ | 255 | False | False");
  EXPECT_EQ(a.Pagine[1].NumeroModello, 2);
  for (int r = 3; r <= 24; ++r) EXPECT_EQ(a.Pagine[std::size_t(r)].NumeroModello, 1) << r;
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + u"/pagina 3.lyr"_qs));
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + u"/pagina 22.lyr"_qs));
  EXPECT_FALSE(QFileInfo::exists(Lavoro() + u"/pagina 23.lyr"_qs));
  EXPECT_FALSE(f.ListaScelte->isVisible());
  EXPECT_TRUE(progetto().PercorsoAlbum.isEmpty());
}

// Every file name under a folder, by its path inside it.
QStringList FileSotto(const QString& cartella) {
  QStringList nomi;
  QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) nomi.append(QDir(cartella).relativeFilePath(it.next()));
  nomi.sort();
  return nomi;
}

class ChiusuraNonCancellata : public ComandiFile, public ::testing::WithParamInterface<bool> {};

// A file of the closed album's working folder that the system will not delete (a history step's
// record made immutable, which stops even root): the close says so and moves the folder aside,
// the record still with the files it tells of; the next album, free or automatic, starts in an
// empty folder, and nothing of the first reaches its pages, its photo strip or its save.
TEST_P(ChiusuraNonCancellata, NullaPassaAlProssimoAlbum) {
  const bool automatica = GetParam();
  FormAlbum_libero& f = AlbumNuovo();
  NomeConfermato(u"primo"_qs);
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_EQ(album().AlbumModificato, Falso);
  ASSERT_GE(f.ImageEnX1->LayersCount(), 2);
  SalvaPassiStoria(f.FinestraDiPagina(), u"sposta FOTO"_qs);
  const QString passo = QDir(Lavoro()).relativeFilePath(CartellaPasso(f.FinestraDiPagina(), 1));
  const QString livelliPasso =
      QDir(Lavoro()).relativeFilePath(FileLivelliPasso(f.FinestraDiPagina(), 1));
  const QString registro = passo + u"/registro.txt"_qs;
  ASSERT_TRUE(QFileInfo::exists(Lavoro() + u'/' + registro));
  ASSERT_TRUE(QFileInfo::exists(Lavoro() + u'/' + livelliPasso));
  ASSERT_TRUE(FileSotto(Lavoro()).contains(u"FotoOrigine/mare.jpg"_qs));
  ImmutabileFinoAllaFine blocco(Lavoro() + u'/' + registro);
  if (!blocco.attivo()) GTEST_SKIP() << "immutable files not available here";

  modali.clear();
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  EXPECT_FALSE(ProgrammaTerminato());
  EXPECT_EQ(album().AlbumAperto, Falso);
  EXPECT_TRUE(f.Pict_pann_chiuso->isVisible());
  EXPECT_FALSE(QFileInfo::exists(Lavoro()));
  const QStringList messe = CartelleRecupero(Dati());
  ASSERT_EQ(messe.size(), 1u);
  const QString altrove = Dati() + u'/' + messe[0];
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1,
            u"ATTENZIONE: la cartella di lavoro dell'album chiuso non si può cancellare del "
            "tutto (tipo errore:  Autorizzazione negata, su "_qs +
                QDir::toNativeSeparators(altrove + u'/' + registro) + u")."_qs)
      << modali[0].riga1.toStdString();
  EXPECT_EQ(modali[0].riga2, u"È stata spostata nella cartella:\r"_qs +
                                 QDir::toNativeSeparators(altrove) +
                                 u"\rIl prossimo album parte da una cartella di lavoro vuota."_qs);
  const QStringList rimasti = FileSotto(altrove);
  EXPECT_TRUE(rimasti.contains(registro));
  EXPECT_TRUE(rimasti.contains(livelliPasso)) << "the record keeps the files it tells of";

  // The next album, made and saved.
  modali.clear();
  RisposteNuovo('O', true, u"Altro"_qs, automatica);
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  ASSERT_EQ(album().AlbumAperto, Vero);
  for (const Modale& m : modali)
    EXPECT_FALSE(m.riga2.contains(u"non mescolare"_qs)) << m.riga1.toStdString();
  if (!automatica) {
    EXPECT_EQ(f.ImageEnMultiX1->ThumbTotal(), 0) << "no photo in the strip";
    EXPECT_EQ(f.ImageEnX1->LayersCount(), 1) << "nothing on its first page";
  }
  for (const QString& file : FileSotto(Lavoro())) {
    EXPECT_FALSE(file.contains(u"mare"_qs)) << file.toStdString();
    if (file.endsWith(u".lyr"_qs)) {
      EXPECT_FALSE(LivelliDelFile(Lavoro() + u'/' + file).join(u' ').contains(u"mare"_qs))
          << file.toStdString();
    }
  }
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_TRUE(QFileInfo::exists(Album(u"Altro"_qs) + u"/dati.txt"_qs));
  const QStringList salvati = FileSotto(Album(u"Altro"_qs));
  for (const QString& file : salvati) EXPECT_FALSE(file.contains(u"mare"_qs)) << file.toStdString();
  const LetturaDatiAlbum salvato = CaricaDatiAlbum(Album(u"Altro"_qs) + u"/dati.txt"_qs);
  for (const DatiPagina& pagina : salvato.Dati.Pagine)
    for (const DatiFoto& foto : pagina.Foto)
      EXPECT_FALSE(foto.NomeFotoOrigine.contains(u"mare"_qs));
}

INSTANTIATE_TEST_SUITE_P(Casi, ChiusuraNonCancellata, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "automatico" : "libero"; });

// A closed album's working folder that can be neither deleted nor moved (the projects folder
// refuses every change, to whoever runs the test): the close says where and why, and the program
// ends rather than let the next album start on it.
TEST_F(ComandiFile, UnaCartellaDiLavoroCheNonSiCancellaNeSiSpostaChiudeIlProgramma) {
  FormAlbum_libero& f = AlbumNuovo();
  album().AlbumModificato = Falso;
  const QString progetti = Dati() + u"/progetti"_qs;
  PermessiComeUtente comeUtente;
  if (!comeUtente.attivo(casa->percorso(u""))) GTEST_SKIP() << "permissions not binding here";
  ASSERT_EQ(::chmod(QFile::encodeName(progetti).constData(), 0555), 0);
  modali.clear();
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  ::chmod(QFile::encodeName(progetti).constData(), 0755);

  EXPECT_TRUE(ProgrammaTerminato());
  EXPECT_EQ(CodiceUscita(), 1);
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1,
            u"ATTENZIONE: la cartella di lavoro dell'album chiuso non si può né cancellare né "
            "spostare:\r"_qs +
                QDir::toNativeSeparators(Lavoro()) + u"\rtipo errore:  Autorizzazione negata"_qs);
  EXPECT_EQ(modali[0].riga2,
            u"Il programma verrà chiuso senza toccarla. Spostare a mano la "
            "cartella, poi riavviare il programma."_qs);
  EXPECT_TRUE(CartelleRecupero(Dati()).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Lavoro() + u"/FotoOrigine/mare.jpg"_qs));
}

// With no album open, a working folder left with a file the system will not delete: the new
// album does not start on it, says why before its first question, and leaves the folder alone.
TEST_F(ComandiFile, UnNuovoAlbumNonParteDaUnaCartellaDiLavoroRimasta) {
  FormAlbum_libero& f = Avvia();
  const QString vecchia = Lavoro() + u"/FotoOrigine/vecchia.jpg"_qs;
  CreaFile(vecchia, "foto di un altro album");
  ImmutabileFinoAllaFine blocco(vecchia);
  if (!blocco.attivo()) GTEST_SKIP() << "immutable files not available here";
  RisposteNuovo('O', true, u"Altro"_qs);
  modali.clear();
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].finestra, u"FormMsg");
  EXPECT_EQ(modali[0].riga2,
            u"L'operazione viene annullata per non mescolare i file di due "
            "album: chiudere il programma e riprovare."_qs);
  EXPECT_EQ(album().AlbumAperto, Falso);
  EXPECT_TRUE(f.Pict_pann_chiuso->isVisible());
  EXPECT_TRUE(QFileInfo::exists(vecchia));
}

TEST_F(ComandiFile, UnFormatoAnnullatoLasciaLoStatoSenzaAlbum) {
  FormAlbum_libero& f = Avvia();
  int formati = 0;
  altraModale = [&formati](ui::Form& w) {
    if (auto* d = dynamic_cast<FormFormatoPagina*>(&w)) {
      ++formati;
      QTest::mouseClick(d->PictChiudi, Qt::LeftButton);
      return;
    }
    w.Unload();
  };
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  EXPECT_EQ(formati, 1);
  EXPECT_EQ(album().AlbumAperto, Falso);
  EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);
  EXPECT_FALSE(f.ListaScelte->isVisible());
  EXPECT_TRUE(f.Pict_pann_chiuso->isVisible());
}

TEST_F(ComandiFile, LaPaginaHaLeMisureDelSuoFormatoDopoUnAlbumDiUnAltro) {
  FormAlbum_libero& f = Avvia();
  modali.clear();
  ASSERT_EQ(f.State(), ui::WindowState::Maximized);
  ASSERT_GT(editor().ZoomPagina, 1.05f);  // the test screen is taller than the design size

  // What the measure boxes held for a photo of the album before.
  const auto misureVecchie = [&f] {
    for (ui::TextBox* t : {f.Text_X, f.Text_Y, f.Text_L, f.Text_A}) t->SetText(u"99"_qs);
  };
  const auto misureVuote = [&f] {
    for (ui::TextBox* t : {f.Text_X, f.Text_Y, f.Text_L, f.Text_A})
      EXPECT_TRUE(t->Text().isEmpty()) << t->objectName().toStdString();
  };

  // A fresh horizontal album.
  ASSERT_NO_FATAL_FAILURE(NuovoSalvatoEChiuso(f, 'O', true, u"mare"_qs));
  misureVecchie();
  RisposteNuovo('O', false, u"gita"_qs);
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  ASSERT_EQ(album().FormatoAlbum, u"orizz");
  {
    SCOPED_TRACE("nuovo orizzontale");
    PaginaDelSuoFormato(f);
    misureVuote();
  }
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);

  // After a square one, a horizontal album opened from the list and one made new.
  ASSERT_NO_FATAL_FAILURE(NuovoSalvatoEChiuso(f, 'Q', true, u"quadro"_qs));
  misureVecchie();
  RisposteNuovo('O', true, u"mare"_qs);
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  ASSERT_EQ(album().NomeAlbum, u"mare");
  ASSERT_EQ(album().FormatoAlbum, u"orizz");
  {
    SCOPED_TRACE("orizzontale aperto dopo un quadrato");
    PaginaDelSuoFormato(f);
    misureVuote();
    EXPECT_EQ(f.LabNomeFoto->Top(), f.PictPagina->Top() + f.PictPagina->Height() - 2);
  }
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);

  // After a vertical one, whose navigator lies at the side, a horizontal album opened: its
  // navigator along the bottom and the page of its own height.
  ASSERT_NO_FATAL_FAILURE(NuovoSalvatoEChiuso(f, 'V', true, u"ritratti"_qs));
  RisposteNuovo('O', false, u"gita"_qs);
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  ASSERT_EQ(album().NomeAlbum, u"gita");
  {
    SCOPED_TRACE("orizzontale aperto dopo un verticale");
    EXPECT_EQ(f.PictNavigatoreBasso->size(), QSize(3000, 153));
    EXPECT_EQ(f.PictNavigatoreBasso->Top(), f.ScaleHeight() - 153);
    EXPECT_FLOAT_EQ(fondazione().PaginaAltezza, 448);
    PaginaDelSuoFormato(f);
  }
  // And the vertical one opened after it: the page beside its navigator.
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  RisposteNuovo('V', true, u"ritratti"_qs);
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  ASSERT_EQ(album().FormatoAlbum, u"vert");
  {
    SCOPED_TRACE("verticale aperto dopo un orizzontale");
    EXPECT_EQ(f.PictNavigatoreBasso->size(), QSize(209, 1500));
    EXPECT_EQ(f.PictPagina->Left(), Px((f.ScaleWidth() - f.PictPagina->Width()) / 2.0 -
                                       f.PictStrumenti->Width() / 2.0 + 209 / 2.0));
    PaginaDelSuoFormato(f);
  }
}

// What the navigator band and the tool column's end show: where each piece is, whether it shows,
// and the band as drawn.
struct VistaNavigatore {
  std::vector<QRect> posti;
  std::vector<bool> visibili;
  QImage banda;
  QString formato;
  Flag stampante;
  bool operator==(const VistaNavigatore&) const = default;
};

VistaNavigatore Navigatore(FormAlbum_libero& f) {
  VistaNavigatore v;
  std::vector<QWidget*> pezzi{f.PictNavigatoreBasso, f.PictNavigatoreBassoFine,
                              f.PictPannellinoGrigio, f.PictStrumentiFine, f.PictCancella_Foto};
  for (int k = 1; k <= 6; ++k) pezzi.push_back(f.ImageEnMultiX[static_cast<size_t>(k)]);
  for (QWidget* t : f.PictPannellino) pezzi.push_back(t);
  pezzi.push_back(f.PictEffetti[1]);
  pezzi.push_back(f.PictEffetti[2]);
  // The buttons hanging from the column's end.
  for (QWidget* b : std::initializer_list<QWidget*>{
           f.PictCaricaFoto, f.PictCancellaEffetto, f.Pict_pann_testo, f.Pict_rotazione,
           f.PictCopertina, f.Pict_GestionePagine, f.Pict_p_storia})
    pezzi.push_back(b);
  for (QWidget* w : pezzi) {
    v.posti.push_back(w->geometry());
    v.visibili.push_back(w->isVisible());
  }
  v.banda = f.PictNavigatoreBasso->grab().toImage();
  v.formato = album().FormatoAlbum;
  v.stampante = album().TipoStampante;
  return v;
}

struct CasoAnnullato {
  const char* nome;
  char primo;  // the album closed before the new one ('-': none since the start)
  char formato;
  bool laser, automatica;
};

class NuovoAnnullato : public ComandiFile, public ::testing::WithParamInterface<CasoAnnullato> {};

TEST_P(NuovoAnnullato, LasciaLaFinestraComEra) {
  const CasoAnnullato& c = GetParam();
  FormAlbum_libero& f = Avvia();
  if (c.primo != '-') {
    ASSERT_NO_FATAL_FAILURE(NuovoSalvatoEChiuso(f, c.primo, true, u"prima"_qs));
  }
  modali.clear();
  const VistaNavigatore prima = Navigatore(f);
  const bool info = f.Mnu_infoAlbum->Enabled();

  // Every choice up to the name made, then every dialog cancelled back to the format.
  RisposteNuovo(c.formato, c.laser, u"nuovo"_qs, c.automatica, true);
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  std::vector<QString> viste;
  for (const Modale& m : modali) viste.push_back(m.finestra);
  ASSERT_GE(std::count(viste.begin(), viste.end(), u"FormNuovoAlbum"_qs), 1) << "the name asked";
  ASSERT_EQ(std::count(viste.begin(), viste.end(), u"FormFormatoPagina"_qs), 2);

  EXPECT_EQ(album().AlbumAperto, Falso);
  EXPECT_EQ(progetto().AlbumNuovo, Falso);
  EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);
  EXPECT_FALSE(f.ListaScelte->isVisible());
  EXPECT_EQ(f.Mnu_infoAlbum->Enabled(), info);
  const VistaNavigatore dopo = Navigatore(f);
  EXPECT_EQ(dopo.formato, prima.formato);
  EXPECT_EQ(dopo.stampante, prima.stampante);
  EXPECT_EQ(dopo.posti, prima.posti);
  EXPECT_EQ(dopo.visibili, prima.visibili);
  EXPECT_TRUE(dopo.banda == prima.banda) << "the navigator band drawn as before";
}

INSTANTIATE_TEST_SUITE_P(
    Casi, NuovoAnnullato,
    ::testing::Values(CasoAnnullato{"VerticaleAutomaticoAllAvvio", '-', 'V', true, true},
                      CasoAnnullato{"QuadratoAutomaticoDopoUnOrizzontale", 'O', 'Q', true, true},
                      CasoAnnullato{"OrizzontaleAutomaticoDopoUnVerticale", 'V', 'O', false, true},
                      CasoAnnullato{"VerticaleLiberoDopoUnOrizzontale", 'O', 'V', false, false}),
    [](const auto& i) { return std::string(i.param.nome); });

// The buttons that hang from the end of the tool column, by name and top inside the column.
std::vector<std::pair<QString, int>> PulsantiAppesi(const FormAlbum_libero& f) {
  std::vector<std::pair<QString, int>> v;
  for (const ui::PictureBox* b :
       {f.PictCaricaFoto, f.PictCancellaEffetto, f.Pict_pann_testo, f.Pict_rotazione,
        f.PictCopertina, f.Pict_GestionePagine, f.Pict_p_storia})
    v.emplace_back(b->objectName(), b->Top());
  return v;
}

// The scope dots of the "applica a" panel as drawn: photo, page, album; lit or not. And whether
// the panel shows.
struct VistaAmbito {
  bool pannello;
  std::vector<bool> accesi;
  bool operator==(const VistaAmbito&) const = default;
};
void PrintTo(const VistaAmbito& v, std::ostream* os) {
  *os << (v.pannello ? "pannello, punti" : "senza pannello, punti");
  for (bool a : v.accesi) *os << ' ' << a;
}
VistaAmbito Ambito(const FormAlbum_libero& f) {
  VistaAmbito v{f.PictOpzioniEffetti->isVisible(), {}};
  for (const ui::PictureBox* p : {f.Pict_ApplicaFoto, f.Pict_ApplicaPagina, f.Pict_ApplicaAlbum})
    v.accesi.push_back(HaImmagine(p, QStringLiteral("Pict_applica_press"), true));
  return v;
}

struct CasoColonna {
  const char* nome;
  char primo, formato;  // the album opened and closed before, and the new one's format
  bool automatica;
};

void PrintTo(const CasoColonna& c, std::ostream* os) { *os << c.nome; }

class ColonnaNuovo : public ComandiFile, public ::testing::WithParamInterface<CasoColonna> {};

// A new album's tool column is laid out for its own format, as an opened album's is, whatever
// the format of the album opened and closed before: the buttons under the measure boxes lie
// inside the column, none under the navigator band or halfway up; and one scope dot is lit, the
// one an opened album shows.
TEST_P(ColonnaNuovo, ComeDiUnAlbumAperto) {
  const CasoColonna& c = GetParam();
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(NuovoSalvatoEChiuso(f, c.primo, true, u"prima"_qs));
  RisposteNuovo(c.primo, true, u"prima"_qs);
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  ASSERT_EQ(album().NomeAlbum, u"prima");
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);

  // The new album; a free one's photo picker left without a photo.
  RisposteNuovo(c.formato, true, u"nuovo"_qs, c.automatica);
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  ASSERT_EQ(album().AlbumAperto, Vero);
  ASSERT_EQ(album().FormatoAlbum, c.formato == 'O'   ? u"orizz"
                                  : c.formato == 'V' ? u"vert"
                                                     : u"quad");
  const auto nuovo = PulsantiAppesi(f);
  const VistaAmbito ambitoNuovo = Ambito(f);
  const QString ambitoScelto = album().AmbitoFoto;
  EXPECT_EQ(std::count(ambitoNuovo.accesi.begin(), ambitoNuovo.accesi.end(), true), 1)
      << "one scope chosen";
  for (ui::PictureBox* b : {f.PictCaricaFoto, f.PictCancellaEffetto, f.Pict_pann_testo,
                            f.PictCopertina, f.Pict_GestionePagine, f.Pict_p_storia}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_TRUE(b->isVisible());
    // What shows at the button's middle is the button, not what lies over it.
    QWidget* sopra = f.childAt(b->mapTo(&f, b->rect().center()));
    EXPECT_TRUE(sopra == b || b->isAncestorOf(sopra))
        << (sopra ? sopra->objectName().toStdString() : "nulla");
    EXPECT_LE(b->mapTo(&f, QPoint(0, b->height())).y(), f.PictStrumentiFine->Top());
  }

  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_EQ(album().AlbumModificato, Falso);
  QTest::mouseClick(f.PictChiudi, Qt::LeftButton);
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);
  ASSERT_EQ(album().NomeAlbum, u"nuovo");
  EXPECT_EQ(nuovo, PulsantiAppesi(f));
  // The scope too: the one the dots show is the one the photo commands act on.
  EXPECT_EQ(ambitoNuovo, Ambito(f));
  EXPECT_EQ(ambitoScelto, album().AmbitoFoto);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ColonnaNuovo,
    ::testing::Values(CasoColonna{"OrizzontaleDopoUnVerticale", 'V', 'O', false},
                      CasoColonna{"VerticaleDopoUnOrizzontale", 'O', 'V', false},
                      CasoColonna{"QuadratoAutomaticoDopoUnVerticale", 'V', 'Q', true}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace q4::prova
