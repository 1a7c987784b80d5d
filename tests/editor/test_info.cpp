// The album information box: what it lists for a new and for an opened album, how it opens
// and how it goes away; the album title and the clock.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/InfoAlbum.h"
#include "editor/StatoEditor.h"
#include "platform/forms/testhook.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class Info : public ProvaFinestra {
 protected:
  QStringList Righe(FormAlbum_libero& f) {
    QStringList r;
    for (int i = 0; i < f.ListaScelte->ListCount(); ++i) r << f.ListaScelte->List(i);
    return r;
  }
  void Foto(int record, int slot) {
    album().Pagine[static_cast<size_t>(record)].Foto[static_cast<size_t>(slot)].NomeFotoOrigine =
        QStringLiteral("\\f%1_%2.jpg").arg(record).arg(slot);
  }
};

TEST_F(Info, SenzaAlbumF5NonFaNulla) {
  FormAlbum_libero& f = Avvia();
  QTest::keyClick(&f, Qt::Key_F5);
  EXPECT_FALSE(f.ListaScelte->Visible());
  EXPECT_EQ(f.ListaScelte->ListCount(), 0);
  f.Mnu_infoAlbum_Click();
  EXPECT_FALSE(f.ListaScelte->Visible());
  EXPECT_FALSE(f.Timer4->Running());
}

TEST_F(Info, UnAlbumNuovoHaOttoRighe) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(20);
  progetto().AlbumNuovo = Vero;
  progetto().RigheInfoAlbum[1] = QStringLiteral("formato: orizzontale");
  navigatori().CategoriaLayout = QStringLiteral("classico\\");
  album().TipoStampante = Vero;
  Foto(1, 1);  // front cover: not counted
  Foto(2, 3);  // inside front cover: not counted
  Foto(5, 1);
  Foto(5, 2);
  Foto(23, 4);  // inside back cover: counted
  Foto(24, 1);  // back cover: counted
  f.ImageEnMultiX1->ThumbSetPicture(0, QImage(8, 8, QImage::Format_RGB32));
  f.ImageEnMultiX1->ThumbSetPicture(1, QImage(8, 8, QImage::Format_RGB32));

  QTest::keyClick(&f, Qt::Key_F5);
  ASSERT_TRUE(f.ListaScelte->Visible());
  EXPECT_EQ(Righe(f), (QStringList{QStringLiteral("INFORMAZIONI SULL'ALBUM IN CORSO: "), QString(),
                                   QStringLiteral("formato: orizzontale"),
                                   QStringLiteral("tipo stampante     : laser"),
                                   QStringLiteral("nr. pagine            : 20"),
                                   QStringLiteral("nr. foto inserite     : 4"),
                                   QStringLiteral("nr. foto rimanenti  : 2"),
                                   QStringLiteral("tipo layout            : 4:3 classico")}));
  EXPECT_EQ(f.ListaScelte->Height(), 144);
  EXPECT_EQ(f.Timer4->Interval(), 10000);

  // F5 again hides it; a third time shows it with a fresh countdown.
  QTest::keyClick(&f, Qt::Key_F5);
  EXPECT_FALSE(f.ListaScelte->Visible());
  f.Timer4->SetInterval(0);
  QTest::keyClick(&f, Qt::Key_F5);
  EXPECT_TRUE(f.ListaScelte->Visible());
  EXPECT_TRUE(f.Timer4->Running());
  // Ten seconds later it hides itself, once.
  f.Timer4->Fire();
  EXPECT_FALSE(f.ListaScelte->Visible());
  EXPECT_FALSE(f.Timer4->Running());
}

TEST_F(Info, UnAlbumApertoHaLeDueVersioni) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16);
  progetto().AlbumNuovo = Falso;
  progetto().RigheInfoAlbum[1] = QStringLiteral("formato album      : verticale");
  navigatori().FamigliaLayout = QStringLiteral("Layout10x15");
  navigatori().CategoriaLayout = QStringLiteral("moderno\\");
  progetto().VersioneIniziale = QStringLiteral(" 4.2.0 ");
  progetto().RigaVersioneAlbum = QStringLiteral("nr versione          | 4.3.5 |x");
  f.Mnu_infoAlbum_Click();
  ASSERT_TRUE(f.ListaScelte->Visible());
  const QStringList r = Righe(f);
  ASSERT_EQ(r.size(), 10);
  EXPECT_EQ(r[1], QStringLiteral("versione iniziale   : 4.2.0"));
  EXPECT_EQ(r[2], QStringLiteral("versione ultima    : 4.3.5"));
  EXPECT_EQ(r[5], QStringLiteral("tipo stampante     : fotografica"));
  EXPECT_EQ(r[9], QStringLiteral("tipo layout            : 3:2 moderno"));
  EXPECT_EQ(f.ListaScelte->Height(), 176);
  // A click on the list closes it and stops the countdown.
  f.ListaScelte->SetListIndex(0);
  EXPECT_FALSE(f.ListaScelte->Visible());
  EXPECT_FALSE(f.Timer4->Running());
}

TEST_F(Info, SenzaCategoriaLaRigaDelLayoutMancaMaLAltezzaResta) {
  std::array<QString, 7> righe;
  DatiInfoAlbum d;
  d.numeroPagine = 24;
  d.rigaVersioneAlbum = QStringLiteral("senza barre");
  const ContenutoInfoAlbum c = VediInfoRighe(righe, d);
  EXPECT_EQ(c.righe.size(), 9);
  EXPECT_EQ(c.altezza, 176);
  EXPECT_EQ(c.righe[2], QStringLiteral("versione ultima    : "));
  EXPECT_EQ(righe[3], QStringLiteral("nr. pagine            : 20"));
}

TEST_F(Info, LeVociDiMenuEIPannelliChiudonoLaLista) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16);
  f.Mnu_infoAlbum->SetEnabled(true);
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
    EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {QStringLiteral("informazioni sull'album ( F5 )")}));
  });
  QTest::mousePress(f.PictInfo, Qt::LeftButton);
  EXPECT_TRUE(f.ListaScelte->Visible());
  // A press on a navigator tab's panel, the canvas or the background hides it; the countdown
  // goes on and only hides it again.
  f.Oggettivisibili_SI_NO(Vero);
  f.ImageEnX1->MouseDown(0, 0, 5, 5);
  EXPECT_FALSE(f.ListaScelte->Visible());
  EXPECT_TRUE(f.Timer4->Running());
}

// A long album name is cut with "…" where it would run over the version, and shown whole again
// once it fits; the title still ends where the clock ends.
TEST_F(Info, UnNomeLungoNonCopreLaVersione) {
  FormAlbum_libero& f = Carica();
  editor().SoloRiposiziona = Vero;
  f.Pict_windows_Click();  // the window laid out at its own size
  const QString lungo = QStringLiteral("Le vacanze al mare di Nonna Wilma e dei suoi nipoti 2026");
  ASSERT_LE(lungo.size(), 65) << "a name the album takes";
  for (const QString& nome : {lungo, QStringLiteral("vacanze al mare"), lungo}) {
    SCOPED_TRACE(nome.toStdString());
    f.Label1->SetCaption(nome);
    f.allineaNomeReraridad();
    const QRect versione = f.LabelVersione->geometry(), titolo = f.Label1->geometry();
    EXPECT_EQ(titolo.right(), f.LabDataOra->geometry().right());
    EXPECT_LT(versione.right(), titolo.left()) << "the title starts after the version";
    const QFontMetrics fm(f.Label1->font());
    EXPECT_GE(titolo.width(), fm.horizontalAdvance(f.Label1->Caption())) << "drawn whole";
    if (fm.horizontalAdvance(nome) <= f.LabDataOra->geometry().right() - versione.right() - 20) {
      EXPECT_EQ(f.Label1->Caption(), nome);
    } else {
      EXPECT_TRUE(f.Label1->Caption().endsWith(QChar(0x2026)));
      EXPECT_TRUE(nome.startsWith(f.Label1->Caption().chopped(1)));
    }
  }
  EXPECT_NE(f.Label1->Caption(), lungo) << "this name is too long for the title's room";
}

TEST_F(Info, TitoloDellAlbumEOrologio) {
  FormAlbum_libero& f = Avvia();
  f.Label1->SetCaption(QStringLiteral("vacanze al mare"));
  f.allineaNomeReraridad();
  EXPECT_EQ(f.Label1->Left() + f.Label1->Width(), f.LabDataOra->Left() + f.LabDataOra->Width());
  EXPECT_EQ(f.LabDataOra->Caption(), QStringLiteral("ven 29 gen 2010 - 0.15"));
  const int destra = f.LabDataOra->Left() + f.LabDataOra->Width();
  f.Timer5->Fire();
  EXPECT_TRUE(f.LabDataOra->Caption().contains(QStringLiteral(" - ")));
  // The time is read whole on one line, the box's right edge kept.
  const QFontMetrics fm(f.LabDataOra->font());
  EXPECT_GE(f.LabDataOra->Width(), fm.horizontalAdvance(f.LabDataOra->Caption()));
  EXPECT_EQ(f.LabDataOra->Left() + f.LabDataOra->Width(), destra);
  // A box narrower than the time (a larger font, a wider day name) grows to the left to hold it.
  f.LabDataOra->SetWidth(60);
  f.LabDataOra->SetLeft(destra - 60);
  f.Timer5->Fire();
  EXPECT_GE(f.LabDataOra->Width(), fm.horizontalAdvance(f.LabDataOra->Caption()));
  EXPECT_EQ(f.LabDataOra->Left() + f.LabDataOra->Width(), destra);
  // Italian day and month names whatever the desktop's language.
  EXPECT_EQ(TestoDataOra(QDateTime(QDate(2010, 1, 29), QTime(0, 15, 7))),
            QStringLiteral("ven 29 gen 2010 - 00:15:07"));
  EXPECT_EQ(TestoDataOra(QDateTime(QDate(2026, 12, 19), QTime(16, 5, 30))),
            QStringLiteral("sab 19 dic 2026 - 16:05:30"));
}

TEST_F(Info, IlTimerDelSalvataggioContaSoltantoENonSalva) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16);
  album().AlbumModificato = Vero;
  statoPagine().OperazioneInCorso = Vero;
  f.TimerSalvataggio->SetInterval(65000);
  f.TimerSalvataggio->Fire();
  EXPECT_EQ(album().ContatoreSalvataggio, 0);
  statoPagine().OperazioneInCorso = Falso;
  for (int i = 0; i < 5; ++i) f.TimerSalvataggio->Fire();
  EXPECT_EQ(album().ContatoreSalvataggio, 0);  // back to 0 past 4
  f.TimerSalvataggio->Fire();
  EXPECT_EQ(album().ContatoreSalvataggio, 1);
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_FALSE(QFileInfo::exists(Dati() + QStringLiteral("/progetti/vacanze")));
}

}  // namespace
}  // namespace q4::prova
