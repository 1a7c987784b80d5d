// The album list, the name window, the export folder window and the archive chooser, driven as
// the user drives them.
#include "filecmds/FinestreFile.h"
#include "tests/filecmds/Ambiente.h"
#include "tests/project/Supporto.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Each test hands Dentro a function for one dialog type before calling ShowModal. That function
// drives the dialog while it is open, and the checks after ShowModal read what it left in the
// shared state and in the recorded messages. The order matters: a dialog shown before its Dentro
// call would have nothing to drive it.
class Finestre : public AmbienteFile {
 protected:
  // With conDati false the folder is left without its dati.txt, for the case of an album folder
  // that holds no album data.
  void Album(const QString& nome, bool conDati = true) {
    QDir().mkpath(progetti() + u'/' + nome);
    if (conDati) ScriviFile(progetti() + u'/' + nome + u"/dati.txt"_qs, "x");
  }
  // Rows are taken in list order, so a comparison with the result checks the sorting as well as
  // the names.
  QStringList Elenco(FormApri& w) {
    QStringList l;
    for (int i = 0; i < w.List1->ListCount(); ++i) l << w.List1->List(i);
    return l;
  }
};

TEST_F(Finestre, LElencoMostraGliAlbumMaiLaCartellaDiLavoro) {
  Album(u"Nozze"_qs);
  Album(u"Vacanze"_qs, false);
  // SetUp has already made "Temp" under the same folder. Where the file system tells case apart
  // both spellings exist, and neither may be listed.
  QDir().mkpath(progetti() + u"/TEMP"_qs);
  Dentro<FormApri>([&](FormApri& w) {
    EXPECT_EQ(Elenco(w), (QStringList{u"Nozze"_qs, u"Vacanze"_qs}));
    EXPECT_EQ(w.List1->ListIndex(), 1);  // the last one
    // Return takes the selected row, so the album name checked below must be that of row 1, even
    // though its folder has no dati.txt.
    QTest::keyClick(&w, Qt::Key_Return);
  });
  forms().FormApri().ShowModal();
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(album().NomeAlbum, u"Vacanze");
}

TEST_F(Finestre, LElencoRimetteAlPostoUnSalvataggioInterrotto) {
  // A save stopped between its two renames: the saved album stepped aside, nothing in its place.
  QDir().mkpath(progetti() + u"/.precedente Nozze"_qs);
  ScriviFile(progetti() + u"/.precedente Nozze/dati.txt"_qs, ScriviDatiAlbum(AlbumPieno(4)));
  Album(u"Gita"_qs);
  Dentro<FormApri>([&](FormApri& w) {
    // The interrupted album is already listed under its plain name before any key is pressed, so
    // the folder is put back while the window opens. Leaving with Esc must not undo that.
    EXPECT_EQ(Elenco(w), (QStringList{u"Gita"_qs, u"Nozze"_qs}));
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  forms().FormApri().ShowModal();
  EXPECT_TRUE(QFileInfo::exists(progetti() + u"/Nozze/dati.txt"_qs));
  EXPECT_FALSE(QFileInfo::exists(progetti() + u"/.precedente Nozze"_qs));
}

TEST_F(Finestre, LElencoVuotoNascondeApriECancella) {
  // The working folder made by SetUp is present here, so the list counts as empty although
  // "progetti" itself is not.
  Dentro<FormApri>([&](FormApri& w) {
    EXPECT_TRUE(w.ElencoVuoto);
    EXPECT_FALSE(w.PictApri->isVisible());
    EXPECT_FALSE(w.PictCancella->isVisible());
    QTest::keyClick(&w, Qt::Key_Delete);  // nothing to delete
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  forms().FormApri().ShowModal();
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  EXPECT_TRUE(messaggi.empty());
}

TEST_F(Finestre, CancellareUnAlbumDopoLaDomandaMaiQuelloAperto) {
  Album(u"Aperto"_qs);
  Album(u"Vecchio"_qs);
  // A file in a subfolder makes the deletion prove that it removes the whole tree and not just
  // dati.txt.
  ScriviFile(progetti() + u"/Vecchio/FotoOrigine/a.jpg"_qs, "foto");
  album().NomeAlbum = QStringLiteral("Aperto");
  // One answer for each message expected, in order: the refusal for the open album, then the
  // question about the other.
  risposte = {true, true};
  Dentro<FormApri>([&](FormApri& w) {
    w.List1->SetListIndex(0);
    QTest::mouseClick(w.PictCancella, Qt::LeftButton);  // the open one: refused
    w.List1->SetListIndex(1);
    QTest::mouseClick(w.PictCancella, Qt::LeftButton);
    EXPECT_EQ(Elenco(w), QStringList{u"Aperto"_qs});
  });
  forms().FormApri().ShowModal();
  ASSERT_EQ(messaggi.size(), 2u);
  EXPECT_EQ(messaggi[0].riga1, u"Non puoi cancellare l'album!Aperto");
  EXPECT_EQ(messaggi[0].riga2, u"E' aperto!");
  EXPECT_EQ(messaggi[1].riga1, u"Vuoi veramente cancellare l'album:");
  EXPECT_FALSE(QFileInfo::exists(progetti() + u"/Vecchio"_qs));
  EXPECT_TRUE(QFileInfo::exists(progetti() + u"/Aperto/dati.txt"_qs));
}

TEST_F(Finestre, UnAlbumCheNonSiPuoCancellareEDetto) {
  Album(u"Vecchio"_qs);
  // A link standing for the album folder leads outside "progetti": never followed.
  const QString fuori = casa->percorso(u"fuori");
  ScriviFile(fuori + u"/importante.txt"_qs, "non toccare");
  // The link sorts before "Vecchio", which is why row 0 is the one selected below.
  QFile::link(fuori, progetti() + u"/Collegato"_qs);
  Dentro<FormApri>([&](FormApri& w) {
    w.List1->SetListIndex(0);  // "Collegato"
    ASSERT_EQ(w.List1->Text(), u"Collegato");
    QTest::mouseClick(w.PictCancella, Qt::LeftButton);
  });
  forms().FormApri().ShowModal();
  // The question comes first and the failure notice second, so the user is told even after having
  // confirmed.
  ASSERT_EQ(messaggi.size(), 2u);
  EXPECT_TRUE(messaggi[1].riga1.startsWith(u"ATTENZIONE: non è stato possibile cancellare"_qs));
  // LeggiFile gives "<mancante>" for a file it cannot open, so a target deleted through the link
  // would fail here too.
  EXPECT_EQ(LeggiFile(fuori + u"/importante.txt"_qs), "non toccare");
}

TEST_F(Finestre, IlNomeDelFotolibro) {
  album().NomeAlbum = QStringLiteral("Nozze");
  Dentro<FormSalva>([&](FormSalva& w) {
    EXPECT_EQ(w.TextNomeAlbum->Text(), u"Nozze");
    w.TextNomeAlbum->setFocus();
    w.TextNomeAlbum->selectAll();
    // The characters / ? " * are dropped as they are typed while blanks stay in the box. The outer
    // blanks go only on confirming: "  Mare2024  " is stored as "Mare2024".
    QTest::keyClicks(w.TextNomeAlbum, QStringLiteral("  Mare/?\"2024*  "));
    EXPECT_EQ(w.TextNomeAlbum->Text(), u"  Mare2024  ");
    QTest::keyClick(w.TextNomeAlbum, Qt::Key_Return);
  });
  forms().FormSalva().ShowModal();
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(album().NomeAlbum, u"Mare2024");

  // Blanks alone are never a name; Esc leaves as cancelled.
  Dentro<FormSalva>([&](FormSalva& w) {
    w.TextNomeAlbum->SetText(QStringLiteral("   "));
    QTest::mouseClick(w.PictSalva, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  forms().FormSalva().ShowModal();
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  EXPECT_EQ(album().NomeAlbum, u"Mare2024");
}

TEST_F(Finestre, LaCartellaDellEsportazione) {
  const QString cartella = casa->percorso(u"chiavetta");
  QDir().mkpath(cartella);
  Dentro<FormPercorso>([&](FormPercorso& w) {
    // The choice lives in shared state, so it is emptied once the window is open to make the first
    // OK find nothing chosen.
    fondazione().CartellaScelta.clear();
    QTest::mouseClick(w.PictOk, Qt::LeftButton);  // nothing chosen yet
    EXPECT_TRUE(w.isVisible());
    w.CnTreeView1->SetCurrentFolder(cartella);
    EXPECT_EQ(w.LabPercorso->Caption(), cartella);
    QTest::mouseClick(w.PictOk, Qt::LeftButton);
  });
  forms().FormPercorso().ShowModal();
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga1, u"Devi scegliere un percorso valido!");
  // -1 marks a confirmed choice and 0, checked below, a cancelled one.
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
  EXPECT_EQ(fondazione().CartellaScelta, cartella);

  Dentro<FormPercorso>([&](FormPercorso& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  forms().FormPercorso().ShowModal();
  EXPECT_EQ(fondazione().RisultatoDialogo, 0);
}

// The buttons on the bottom edge cover none of the folder windows' lists and boxes.
TEST_F(Finestre, IPulsantiDelleFinestreCartellaNonCopronoNulla) {
  // QWidget geometry is relative to the parent, so the comparison is meaningful for widgets
  // sharing one. Rectangles that merely touch do not intersect. The closing Esc ends each window
  // before the next is shown.
  const auto controlla = [](FinestraCartella& w, std::vector<QWidget*> altri) {
    for (QWidget* p : {static_cast<QWidget*>(w.PictOk), static_cast<QWidget*>(w.PictAnnulla)})
      for (QWidget* a : altri)
        EXPECT_FALSE(p->geometry().intersects(a->geometry()))
            << qPrintable(w.objectName() + u' ' + p->objectName() + u'/' + a->objectName());
    QTest::keyClick(&w, Qt::Key_Escape);
  };
  Dentro<FormPercorso>([&](FormPercorso& w) {
    controlla(w, {w.CnTreeView1, w.Label4, w.LabPercorso});
  });
  forms().FormPercorso().ShowModal();
  Dentro<FormScegliAlbum>([&](FormScegliAlbum& w) {
    controlla(w, {w.CnTreeView1, w.Label4, w.LabPercorso, w.Label5, w.File1});
  });
  forms().FormScegliAlbum().ShowModal();
}

TEST_F(Finestre, LArchivioScelto) {
  const QString con = casa->percorso(u"archivi");
  const QString senza = casa->percorso(u"vuota");
  ScriviFile(con + u"/Nozze.zip"_qs, "PK");
  // The upper-case extension must count as an archive and the .txt must not, which gives the two
  // rows expected below.
  ScriviFile(con + u"/Zeta.ZIP"_qs, "PK");
  ScriviFile(con + u"/nota.txt"_qs, "x");
  QDir().mkpath(senza);
  Dentro<FormScegliAlbum>([&](FormScegliAlbum& w) {
    w.CnTreeView1->SetCurrentFolder(senza);
    EXPECT_FALSE(w.PictOk->isVisible());
    QTest::keyClick(&w, Qt::Key_Return);  // a folder without archives is no choice
    EXPECT_TRUE(w.isVisible());
    w.CnTreeView1->SetCurrentFolder(con);
    EXPECT_EQ(w.File1->ListCount(), 2);
    EXPECT_TRUE(w.PictOk->isVisible());
    // Entering a folder with archives chooses the first one without a click.
    EXPECT_EQ(fondazione().CartellaScelta, con + u"/Nozze.zip"_qs);
    w.File1->SetListIndex(1);
    // Calling the handler directly stands for a click on row 1. The chosen path must then keep the
    // file's own spelling, "Zeta.ZIP".
    w.File1_Click();
    QTest::keyClick(&w, Qt::Key_Return);
  });
  forms().FormScegliAlbum().ShowModal();
  // The single message comes from Return in the folder without archives; the later Return confirms
  // silently.
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga1, u"Devi scegliere un percorso valido!");
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
  EXPECT_EQ(fondazione().CartellaScelta, con + u"/Zeta.ZIP"_qs);
}

}  // namespace
