// The file commands of the main window as the user runs them: save under a name, close, open
// from the album list, export, and the cases where nothing may change.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "album/DatiAlbum.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "filecmds/FinestreFile.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormCartelle.h"
#include "intake/FormNuovoAlbum.h"
#include "intake/FormSceltaNuovoAlbum.h"
#include "platform/forms/form.h"
#include "project/FileDatiAlbum.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class ComandiFile : public ProvaFinestra {
 protected:
  // A new album of 16 pages with one photo on its first page, shown in the window.
  FormAlbum_libero& AlbumNuovo() {
    FormAlbum_libero& f = Avvia();
    modali.clear();
    AlbumInMemoria(16, 3);
    album().TipoStampante = Vero;
    EXPECT_TRUE(CreaCartelleLavoro().riuscito());
    f.ImpostaFormatoPagina();
    QImage rossa(160, 120, QImage::Format_RGB32);
    rossa.fill(QColor(220, 30, 30));
    EXPECT_TRUE(rossa.save(Lavoro() + QStringLiteral("/FotoOrigine/mare.jpg")));
    EXPECT_TRUE(rossa.save(Lavoro() + QStringLiteral("/anteprima mare.jpg")));
    for (DatiPagina& p : album().Pagine) {
      p.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
      p.NumeroModello = 1;
    }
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
};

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
  NomeConfermato(QStringLiteral("vacanze"));
  modali.clear();
  risposteMsg = {false};  // "L'album esiste già! Vuoi sovrascriverlo?": Annulla
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  EXPECT_EQ(album().AlbumModificato, Vero);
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

TEST_F(ComandiFile, UnAperturaRifiutataLoDiceNonLasciaAlbumEMostraDiNuovoLElenco) {
  FormAlbum_libero& f = AlbumNuovo();
  NomeConfermato(QStringLiteral("vacanze"));
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  ASSERT_EQ(album().AlbumModificato, Falso);
  // An album whose project file is damaged.
  CreaFile(Album(u"rotto"_qs) + u"/dati.txt"_qs, "non è un progetto");
  CreaFile(Album(u"rotto"_qs) + u"/FotoOrigine/a.jpg"_qs, "foto");
  int elenchi = 0;
  altraModale = [&elenchi](ui::Form& w) {
    if (auto* a = dynamic_cast<FormApri*>(&w)) {
      if (++elenchi == 1) {
        for (int i = 0; i < a->List1->ListCount(); ++i)
          if (a->List1->List(i) == u"rotto") a->List1->SetListIndex(i);
        QTest::mouseClick(a->PictApri, Qt::LeftButton);
        return;
      }
    }
    w.Unload();  // the second list: left without a choice
  };
  modali.clear();
  QTest::mouseClick(f.PictElenco, Qt::LeftButton);

  // The storage's message, whole, between the two lists.
  std::vector<QString> finestre;
  for (const Modale& m : modali) finestre.push_back(m.finestra);
  EXPECT_EQ(finestre, (std::vector<QString>{u"FormApri"_qs, u"FormMsg"_qs, u"FormApri"_qs}));
  ASSERT_EQ(modali.size(), 3u);
  EXPECT_EQ(modali[1].riga1,
            u"ATTENZIONE: il file ''dati.txt'' dell'album ''rotto'' è "
            "danneggiato: l'album non viene aperto!"_qs);
  const Messaggio storage = MessaggioDatiDanneggiati(
      u"rotto"_qs, CaricaDatiAlbum(Album(u"rotto"_qs) + u"/dati.txt"_qs).Errore);
  EXPECT_EQ(modali[1].riga2, storage.MsgRiga2 + u"\rNessun album è aperto."_qs);
  // No album open, and the window says so.
  EXPECT_EQ(album().AlbumAperto, Falso);
  EXPECT_TRUE(album().NomeAlbum.isEmpty());
  EXPECT_TRUE(progetto().PercorsoAlbum.isEmpty());
  EXPECT_EQ(f.Label1->Caption(), QString());
  EXPECT_TRUE(f.Pict_pann_chiuso->isVisible());
  EXPECT_TRUE(f.isEnabled());
  // Both saved albums are as they were.
  EXPECT_TRUE(QFileInfo::exists(Album(u"vacanze"_qs) + u"/dati.txt"_qs));
  EXPECT_TRUE(QFileInfo::exists(Album(u"rotto"_qs) + u"/FotoOrigine/a.jpg"_qs));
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
  EXPECT_EQ(editor().OperazioneInCorso, Falso);
  EXPECT_FALSE(f.ListaScelte->isVisible());
  EXPECT_TRUE(f.Pict_pann_chiuso->isVisible());
}

}  // namespace
}  // namespace q4::prova
