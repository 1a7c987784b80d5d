// The start of the program as its users meet it: a first start, the refusals, the working
// folder a previous run left behind, the first activation with its history question, and the
// ways the program ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>
#include <string>

#include "album/DatiAlbum.h"
#include "app/Avvio.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/CartellaLavoroAvvio.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormParametriStoria.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "online/StatoOnline.h"
#include "pdfwriter/clsScrittorePDF.h"
#include "platform/shell/Apertura.h"
#include "platform/shell/CartelleSpeciali.h"
#include "platform/shell/IstanzaUnica.h"
#include "platform/shell/Locale.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/support/Immutabile.h"
#include "texts/StatoTesti.h"

namespace q4::prova {
namespace {

class Avvio : public ProvaFinestra {
 protected:
  // The program started again on the same home, after the end of the run under test.
  void ProssimoAvvio() {
    resetForms();
    resetAlbum();
    resetEditor();
    resetStatoPagine();
    AzzeraTerminaProgramma();
    modali.clear();
    Carica();
  }
};

// Whether another start could take the single-instance lock now (it is given back at once).
bool LockLibero() {
  shell::IstanzaUnica altra(QStringLiteral("QUARNELO4"));
  return altra.Acquisisci() == shell::IstanzaUnica::Stato::Unica;
}

QStringList Voci(const QString& cartella) {
  return QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

TEST_F(Avvio, PrimaVoltaSenzaAlbumConLaDomandaSullaStoria) {
  FormAlbum_libero& f = Carica();
  ASSERT_FALSE(ProgrammaTerminato());
  EXPECT_TRUE(modali.empty());

  // The data folder and its projects folder are made; no working folder yet.
  EXPECT_TRUE(QFileInfo(Dati() + QStringLiteral("/progetti")).isDir());
  EXPECT_FALSE(QFileInfo::exists(Lavoro()));

  // Design size, not maximised yet.
  EXPECT_EQ(f.ScaleWidth(), 1130);
  EXPECT_EQ(f.ScaleHeight(), 743);
  EXPECT_EQ(f.State(), ui::WindowState::Normal);

  // The editing area is hidden, Save disabled, the page buttons hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{
           f.PictPagina, f.ImageEnX1, f.ImageEnMultiX1, f.Pict_Navigatore, f.PictPannellino[0],
           f.PictPannellino[3], f.PictEffetti[1], f.PictEffetti[2], f.Pict_pagina_Ini,
           f.Pict_pagina_Fin, f.PictTestoPagina, f.Pic_contenitore_puls_foto, f.Picture5})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_FALSE(f.PictSalva->Enabled());
  EXPECT_TRUE(f.Pict_pann_chiuso->Visible());

  // The file commands of this edition: New and Open, on one row; Export on the other panel.
  EXPECT_TRUE(f.PictNuovo->Visible());
  EXPECT_TRUE(f.PictElenco->Visible());
  EXPECT_FALSE(f.PictImporta->Visible());
  EXPECT_EQ(f.PictNuovo->Top(), f.PictElenco->Top());
  EXPECT_FALSE(f.PictStampa->Visible());
  EXPECT_FALSE(f.PictStampaPDF->Visible());
  EXPECT_TRUE(f.PictEsporta->Visible());

  // Every button in its rest picture.
  EXPECT_TRUE(HaImmagine(f.PictNuovo, QStringLiteral("PictNuovo_norm")));
  EXPECT_TRUE(HaImmagine(f.PictElenco, QStringLiteral("PictElenco_norm")));
  EXPECT_TRUE(HaImmagine(f.PictEsci, QStringLiteral("PictEsci_press")));
  EXPECT_TRUE(HaImmagine(f.PictInfo, QStringLiteral("PictInfo_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_windows, QStringLiteral("Pict_windows_press")));
  EXPECT_TRUE(HaImmagine(f.PictRiduci, QStringLiteral("PictRiduci_press")));
  EXPECT_TRUE(HaImmagine(f.PictEsporta, QStringLiteral("PictEsporta_norm")));

  // The values the start-up fixes.
  EXPECT_EQ(statoCanvas().TestoCorrente, -1);
  EXPECT_EQ(album().FormatoAlbum, QStringLiteral("orizz"));
  EXPECT_EQ(statoPagine().PagineAccoppiate, Vero);
  EXPECT_EQ(testi().DimensioneNuovoTesto, 20);
  EXPECT_EQ(testi().FontNuovoTesto, QStringLiteral("Arial"));
  EXPECT_EQ(testi().ColoreNuovoTesto, QStringLiteral("0,0,0"));
  EXPECT_EQ(online().Edizione, QStringLiteral("Clienti"));
  EXPECT_EQ(statoPagine().PannelloAttivo, QStringLiteral("foto"));
  EXPECT_EQ(statoPagine().OperazioneInCorso, Vero);
  EXPECT_EQ(f.ImageEnX1->DpiX(), 300);
  EXPECT_EQ(f.ImageEnX1->SystemDPI(), 300);
  EXPECT_EQ(fondazione().PercorsoLavoro, Lavoro());
  EXPECT_EQ(fondazione().PercorsoFotoOrigine, Lavoro() + QStringLiteral("/FotoOrigine"));
  EXPECT_TRUE(foto().PercorsoCornici.endsWith(QStringLiteral("/Effetti/cornici/")));
  EXPECT_EQ(foto().PercorsoNavCornici, foto().PercorsoCornici + QStringLiteral("navigatore/"));
  EXPECT_EQ(fondazione().NumeroFont, 207);
  EXPECT_EQ(fondazione().LarghezzaFinestra, 1130);
  EXPECT_EQ(f.LabelVersione->Caption(), QStringLiteral("4.3.8 "));
  EXPECT_FALSE(f.Mnu_infoAlbum->Enabled());
  EXPECT_FALSE(f.Mnu_parametriStampa->Visible());
  EXPECT_FALSE(f.BackRest->Visible());

  // First activation: maximised, then the notice and the history question, answered "attiva".
  altraModale = [](ui::Form& m) {
    if (auto* p = dynamic_cast<FormParametriStoria*>(&m)) {
      EXPECT_FALSE(p->StoriaScelta);  // no file: "disattiva" preselected
      QTest::mouseClick(p->Pict_attiva, Qt::LeftButton);
      QTest::mouseClick(p->PictOK, Qt::LeftButton);
    } else {
      m.Unload();
    }
  };
  f.Show();
  ui::DoEvents();
  if (fondazione().StatoFinestre[0]) f.Form_Activate();
  EXPECT_EQ(f.State(), ui::WindowState::Maximized);
  EXPECT_EQ(fondazione().StatoFinestre[0], Falso);
  ASSERT_EQ(modali.size(), 2u);
  EXPECT_EQ(modali[0].finestra, QStringLiteral("FormMsgInput"));
  EXPECT_EQ(modali[1].finestra, QStringLiteral("FormParametriStoria"));
  QFile storia(PercorsoProgrammaLettura(QStringLiteral("StoriaSiNo.dat")));
  ASSERT_TRUE(storia.open(QIODevice::ReadOnly));
  EXPECT_EQ(storia.readAll(), QByteArray("1\r\n"));
  EXPECT_EQ(statoCanvas().StoriaAttiva, Vero);
  // The row is laid out for the history at once: "Storia" beside "Gestione", not over it; the
  // button shows with the album's tools.
  EXPECT_FALSE(f.Pict_p_storia->Visible());
  EXPECT_EQ(f.PictCopertina->Left(), 28);
  EXPECT_EQ(f.Pict_GestionePagine->Left(), 28 + f.PictCopertina->Width() + 4);
  EXPECT_EQ(f.Pict_p_storia->Left(),
            f.Pict_GestionePagine->Left() + f.Pict_GestionePagine->Width() + 4);
  EXPECT_TRUE(HaImmagine(f.Picture1, QStringLiteral("PictOpzioneAlbum"), true));
  EXPECT_EQ(fondazione().EditorAttivo, QStringLiteral("Singola"));

  // A later activation asks nothing and does not maximise again.
  modali.clear();
  f.Form_Activate();
  EXPECT_TRUE(modali.empty());
  EXPECT_EQ(f.State(), ui::WindowState::Maximized);

  // On an album page the history button shows beside the page management button.
  AlbumInMemoria(20, 5);
  f.MostraPaginaCorrente();
  EXPECT_TRUE(f.Pict_p_storia->isVisible());
  EXPECT_TRUE(f.Pict_GestionePagine->isVisible());
  EXPECT_FALSE(f.Pict_p_storia->geometry().intersects(f.Pict_GestionePagine->geometry()));
}

struct CasoStoria {
  const char* file;  // nullptr: no file
  bool domanda;
  Flag storia;
  int sinistraCopertina;
  int sinistraGestione;
  bool pulsanteStoria;
};

class AvvioStoria : public ProvaFinestra, public ::testing::WithParamInterface<CasoStoria> {};

TEST_P(AvvioStoria, LaRigaDellaStoriaSegueIlFile) {
  const CasoStoria& c = GetParam();
  if (c.file) ScriviFileProgramma(QStringLiteral("StoriaSiNo.dat"), c.file);
  FormAlbum_libero& f = Carica();
  EXPECT_EQ(f.PictCopertina->Left(), c.sinistraCopertina);
  EXPECT_EQ(f.Pict_GestionePagine->Left(), c.sinistraGestione);
  if (c.pulsanteStoria) {
    EXPECT_EQ(f.Pict_p_storia->Left(), c.sinistraGestione + 57 + 4);
  }
  // With no album open the row of page tools is hidden, the history button with it.
  EXPECT_TRUE(f.Pict_p_storia->isHidden());
  f.Show();
  ui::DoEvents();
  if (fondazione().StatoFinestre[0]) f.Form_Activate();
  EXPECT_EQ(!modali.empty(), c.domanda);
  EXPECT_EQ(statoCanvas().StoriaAttiva, c.storia);
  EXPECT_TRUE(f.Pict_p_storia->isHidden());
  EXPECT_TRUE(f.PictCopertina->isHidden());
  // It shows with the album's tools, on an album page.
  AlbumInMemoria(20, 5);
  f.MostraPaginaCorrente();
  EXPECT_FALSE(f.PictCopertina->isHidden());
  EXPECT_EQ(!f.Pict_p_storia->isHidden(), c.pulsanteStoria);
}

INSTANTIATE_TEST_SUITE_P(Casi, AvvioStoria,
                         ::testing::Values(CasoStoria{"1\r\n", false, Vero, 28, 104, true},
                                           CasoStoria{"0\r\n", false, Falso, 50, 128, false},
                                           CasoStoria{"7\r\n", false, Falso, 50, 128, false},
                                           // the question answered with the preselected "disattiva"
                                           CasoStoria{nullptr, true, Falso, 50, 128, false}));

TEST_F(Avvio, ModoProvaNellaVersioneENeiComandi) {
  ScriviFileProgramma(QStringLiteral("ProveN.txt"), "");
  FormAlbum_libero& f = Carica();
  EXPECT_EQ(fondazione().FlagProve[0], Vero);
  EXPECT_EQ(fondazione().FlagProve[1], Falso);
  EXPECT_EQ(f.LabelVersione->Caption(), QStringLiteral("4.3.8   versione prove nostre"));
  EXPECT_TRUE(f.BackRest->Visible());
  EXPECT_TRUE(f.serPersonal->Visible());
  EXPECT_TRUE(f.Mnu_salvaPersonal->Visible());
  f.controlloButtonStampa();
  EXPECT_TRUE(f.PictEsporta->Visible());
}

TEST_F(Avvio, SenzaVirgolaDecimaleNonParte) {
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"));
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral("."));
  Carica();
  EXPECT_TRUE(ProgrammaTerminato());
  EXPECT_EQ(CodiceUscita(), 1);
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1,
            QStringLiteral("ATTENZIONE: questo software funziona solo col separatore decimale di "
                           "sistama impostato a '','' (virgola)."));
  EXPECT_EQ(modali[0].riga2,
            QStringLiteral("Avviare il programma col formato dei numeri italiano "
                           "(LC_NUMERIC=it_IT.UTF-8) oppure col comando di avvio del README "
                           "(bash scripts/start)."));
  // Nothing was touched: the earlier run's working folder is still there.
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + QStringLiteral("/pagina 3.lyr")));
}

TEST_F(Avvio, UnaSecondaIstanzaNonParte) {
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"));
  shell::IstanzaUnica prima(QStringLiteral("QUARNELO4"));
  ASSERT_EQ(prima.Acquisisci(), shell::IstanzaUnica::Stato::Unica);
  Carica();
  EXPECT_TRUE(ProgrammaTerminato());
  EXPECT_EQ(CodiceUscita(), 1);
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1, QStringLiteral("Il programma è già aperto"));
  EXPECT_EQ(modali[0].riga2, QString());
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + QStringLiteral("/pagina 3.lyr")));
  EXPECT_EQ(Voci(Dati()), QStringList{QStringLiteral("progetti")});
}

TEST_F(Avvio, UnaCartellaSpecialeMancanteFermaIlProgramma) {
  shell::ImpostaCartellaSpecialePerProva(shell::CartellaSpeciale::Documenti, QString());
  Carica();
  EXPECT_TRUE(ProgrammaTerminato());
  EXPECT_EQ(CodiceUscita(), 1);
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.contains(QStringLiteral("dei documenti")))
      << modali[0].riga1.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Dati()));
}

// The system names the data folder, but it cannot be made there (a file stands in the way): the
// message says it could not be created, and where.
TEST_F(Avvio, UnaCartellaSpecialeCheNonSiPuoCreareLoDiceConIlPercorso) {
  CreaFile(casa->home() + QStringLiteral("/bloccata"));
  const QString dati = casa->home() + QStringLiteral("/bloccata/dati/QUARNELO4");
  shell::ImpostaCartellaSpecialePerProva(shell::CartellaSpeciale::DatiApplicazione, dati);
  Carica();
  EXPECT_TRUE(ProgrammaTerminato());
  EXPECT_EQ(CodiceUscita(), 1);
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1,
            QStringLiteral("ATTENZIONE: non è stato possibile creare la cartella dei dati delle "
                           "applicazioni dell'utente:") +
                QChar(13) + QDir::toNativeSeparators(dati));
  EXPECT_TRUE(modali[0].riga2.contains(QStringLiteral("verrà chiuso")));
  EXPECT_TRUE(LockLibero());
}

TEST_F(Avvio, UnaCartellaDeiProgettiCheNonSiPuoCreareFermaIlProgrammaESciogliIlBlocco) {
  CreaFile(Dati() + QStringLiteral("/progetti"), "non una cartella");
  Carica();
  EXPECT_TRUE(ProgrammaTerminato());
  EXPECT_EQ(CodiceUscita(), 1);
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.contains(QStringLiteral("cartella dei progetti")));
  EXPECT_TRUE(LockLibero()) << "a refused start leaves no lock behind";
}

// ---- the working folder the previous run left ---------------------------------------------------

TEST_F(Avvio, IlLavoroDiUnaSessioneInterrottaVieneMessoDaParte) {
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"), "livelli");
  CreaFile(Lavoro() + QStringLiteral("/FotoOrigine/mare.jpg"), "foto");
  Carica();
  ASSERT_FALSE(ProgrammaTerminato());
  EXPECT_FALSE(QFileInfo::exists(Lavoro()));
  const QStringList recuperate =
      QDir(Dati()).entryList({QStringLiteral("lavoro non salvato *")}, QDir::Dirs);
  ASSERT_EQ(recuperate.size(), 1);
  const QString dove = Dati() + QLatin1Char('/') + recuperate[0];
  QFile foto(dove + QStringLiteral("/FotoOrigine/mare.jpg"));
  ASSERT_TRUE(foto.open(QIODevice::ReadOnly));
  EXPECT_EQ(foto.readAll(), QByteArray("foto"));
  // Where the folder is, what it holds and what it does not: the records were in memory, so the
  // album opens as last saved.
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.startsWith(QStringLiteral("ATTENZIONE:")));
  EXPECT_EQ(modali[0].riga2,
            QStringLiteral("Le modifiche non salvate non si possono recuperare: riaprendo l'album "
                           "lo si ritrova com'era all'ultimo salvataggio.\rI file delle pagine di "
                           "quella sessione (livelli, testi, anteprime e foto) sono stati "
                           "conservati nella cartella:\r") +
                QDir::toNativeSeparators(dove));
}

// The hidden partial files of copies a stop cut short (in the working folder and below it, one
// read-only as a copy of a read-only file is) are not kept with the session's files: the folder
// the user is sent to holds only those, and a folder holding nothing else is deleted.
TEST_F(Avvio, UnaCartellaMessaDaParteNonTieneCopieAMeta) {
  struct Caso {
    const char* nome;
    bool fileDellaSessione;
    bool nonSiCancella;  // a clean close whose folder cannot be deleted: moved aside
  };
  const Caso casi[] = {
      {"sessione interrotta", true, false},
      {"cartella che non si cancella", true, true},
      {"solo copie a metà", false, false},
  };
  const QStringList parziali = {QStringLiteral(".q4copia-4242-7"),
                                QStringLiteral("CopiaFoto/.q4copia-4242-8"),
                                QStringLiteral("Storia/passo_2/ANTEPRIME/.q4copia-4242-9"),
                                QStringLiteral("Storia/passo_2/CopiaFoto/.q4copia-977-1")};
  const QStringList sessione = {QStringLiteral("pagina 3.lyr"), QStringLiteral("mare_3_1.jpg"),
                                QStringLiteral("CopiaFoto/mare.jpg"),
                                QStringLiteral("Storia/passo_2/registro.txt")};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QDir(Dati()).removeRecursively();
    for (const QString& n : parziali) CreaFile(Lavoro() + u'/' + n, "a metà");
    QFile::setPermissions(Lavoro() + u'/' + parziali[1], QFile::ReadOwner);
    if (c.fileDellaSessione)
      for (const QString& n : sessione) CreaFile(Lavoro() + u'/' + n, n.toUtf8());
    if (c.nonSiCancella) {
      ASSERT_TRUE(SegnaChiusuraRegolare(Lavoro()));
      OperazioniCartella op = OperazioniCartellaInUso(fondazione().FileSystem);
      op.Cancella = [](const QString& d) { return fs::Esito::Errore(fs::AutorizzazioneNegata, d); };
      ImpostaOperazioniCartellaPerProva(op);
    }
    modali.clear();
    Carica();
    ImpostaOperazioniCartellaPerProva(std::nullopt);
    ASSERT_FALSE(ProgrammaTerminato());
    EXPECT_FALSE(QFileInfo::exists(Lavoro()));
    const QStringList recuperate =
        QDir(Dati()).entryList({QStringLiteral("lavoro non salvato *")}, QDir::Dirs);
    if (!c.fileDellaSessione) {
      EXPECT_TRUE(recuperate.isEmpty());
      EXPECT_TRUE(modali.empty());
      resetForms();
      continue;
    }
    ASSERT_EQ(recuperate.size(), 1);
    const QString dove = Dati() + u'/' + recuperate[0];
    ASSERT_EQ(modali.size(), 1u);
    EXPECT_TRUE(modali[0].riga2.endsWith(QDir::toNativeSeparators(dove)))
        << modali[0].riga2.toStdString();
    QStringList tenuti;
    QDirIterator it(dove, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) tenuti << QDir(dove).relativeFilePath(it.next());
    tenuti.removeAll(QString::fromLatin1(MarcaChiusuraRegolare));
    tenuti.sort();
    QStringList attesi = sessione;
    attesi.sort();
    EXPECT_EQ(tenuti, attesi);
    for (const QString& n : sessione) {
      QFile file(dove + u'/' + n);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << n.toStdString();
      EXPECT_EQ(file.readAll(), n.toUtf8());
    }
    resetForms();
  }
}

// The folders moved aside pile up no more: the start-up keeps the newest three, the one it has
// just made among them (whatever the date of the others), and names those it deleted, with or
// without a new one. What is not such a folder is left alone.
TEST_F(Avvio, DelleCartelleMesseDaParteRestanoLeTrePiuRecenti) {
  const QString v = QStringLiteral("lavoro non salvato 2020-05-01 08.00.00");
  const QString f = QStringLiteral("lavoro non salvato 2099-01-01 00.00.00");
  struct Caso {
    const char* nome;
    bool interrotta;  // the previous run left its working folder
    QStringList prima, tolte;
    int nuova;  // where the one just made stands among those left, oldest first
  };
  const Caso casi[] = {
      {"after a crash", true, {v, v + u" (2)"_qs, v + u" (10)"_qs, f}, {v, v + u" (2)"_qs}, 1},
      {"after a clean close", false, {v, v + u" (2)"_qs, v + u" (10)"_qs, f}, {v}, -1},
      {"after a crash, the clock set back", true, {f, f + u" (2)"_qs, f + u" (3)"_qs}, {f}, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QDir(Dati()).removeRecursively();
    const QStringList& prima = c.prima;
    for (const QString& n : prima) CreaFile(Dati() + u'/' + n + QStringLiteral("/pagina 3.lyr"));
    const QStringList estranee = {QStringLiteral("lavoro non salvato prova"),
                                  QStringLiteral("lavoro non salvato 2019-01-01 00.00.00 (x)")};
    for (const QString& n : estranee) CreaFile(Dati() + u'/' + n + QStringLiteral("/a.jpg"));
    CreaFile(Dati() + QStringLiteral("/lavoro non salvato 2019-02-01 00.00.00"), "un file");
    QDir().mkpath(casa->percorso(u"altrove"));
    ASSERT_TRUE(QFile::link(casa->percorso(u"altrove"),
                            Dati() + QStringLiteral("/lavoro non salvato 2019-03-01 00.00.00")));
    if (c.interrotta) CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"), "livelli");

    modali.clear();
    Carica();
    ASSERT_FALSE(ProgrammaTerminato());
    QStringList restano = CartelleRecupero(Dati());
    QStringList attese = prima;
    for (const QString& t : c.tolte) attese.removeAll(t);
    ASSERT_EQ(restano.size(), 3) << restano.join(u", "_qs).toStdString();
    if (c.nuova >= 0) {
      EXPECT_FALSE(prima.contains(restano[c.nuova])) << restano[c.nuova].toStdString();
      QFile livelli(Dati() + u'/' + restano[c.nuova] + u"/pagina 3.lyr"_qs);
      ASSERT_TRUE(livelli.open(QIODevice::ReadOnly));
      EXPECT_EQ(livelli.readAll(), QByteArray("livelli"));
      restano.removeAt(c.nuova);
    }
    EXPECT_EQ(restano, attese);
    for (const QString& n : estranee)
      EXPECT_TRUE(QFileInfo::exists(Dati() + u'/' + n + u"/a.jpg"_qs));
    EXPECT_TRUE(
        QFileInfo(Dati() + QStringLiteral("/lavoro non salvato 2019-02-01 00.00.00")).isFile());
    EXPECT_TRUE(
        QFileInfo(Dati() + QStringLiteral("/lavoro non salvato 2019-03-01 00.00.00")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(casa->percorso(u"altrove")));

    ASSERT_EQ(modali.size(), 1u);
    const QString nomi =
        (c.tolte.size() == 1 ? QStringLiteral("è stata cancellata la cartella ")
                             : QStringLiteral("sono state cancellate le cartelle ")) +
        u"''"_qs + c.tolte.join(u"'', ''"_qs) + u"''"_qs;
    EXPECT_TRUE(modali[0].riga2.endsWith(
        QStringLiteral("Si tengono solo le 3 cartelle più recenti di questo tipo, per non occupare "
                       "spazio sul disco: ") +
        nomi + u'.'))
        << modali[0].riga2.toStdString();
    resetForms();
  }
}

// An old folder that cannot be deleted whole (a file in it is immutable, which stops even root
// halfway through) is named with the reason and the file it stopped on, also when it is the only
// one to go; the folders after it still go and are named too.
TEST_F(Avvio, UnaCartellaVecchiaCheNonSiCancellaVieneNominataConIlMotivo) {
  const auto nome = [](int mese) {
    return QStringLiteral("lavoro non salvato 2020-%1-01 08.00.00").arg(mese, 2, 10, QChar(u'0'));
  };
  struct Caso {
    const char* nome;
    int cartelle;
    QString tolte;  // how the message names the folders deleted
  };
  const Caso casi[] = {
      {"two others deleted", 6,
       QStringLiteral("sono state cancellate le cartelle ''") + nome(2) + QStringLiteral("'', ''") +
           nome(3) + QStringLiteral("''; ")},
      {"the only one to go", 4, QString()},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QDir(Dati()).removeRecursively();
    for (int m = 1; m <= c.cartelle; ++m) CreaFile(Dati() + u'/' + nome(m) + u"/a.jpg"_qs);
    const QString ferma = Dati() + u'/' + nome(1) + QStringLiteral("/pagina 3.lyr");
    CreaFile(ferma, "livelli");
    if (!Immutabile(ferma, true)) GTEST_SKIP() << "immutable files not available here";
    struct Sblocca {
      QString file;
      ~Sblocca() { Immutabile(file, false); }
    } sblocca{ferma};

    modali.clear();
    Carica();
    ASSERT_FALSE(ProgrammaTerminato());
    // Halfway: the entry before the immutable one went, the immutable one stayed.
    EXPECT_FALSE(QFileInfo::exists(Dati() + u'/' + nome(1) + u"/a.jpg"_qs));
    EXPECT_TRUE(QFileInfo::exists(ferma));
    QStringList restano{nome(1)};
    for (int m = c.cartelle - 2; m <= c.cartelle; ++m) restano.append(nome(m));
    EXPECT_EQ(CartelleRecupero(Dati()), restano);
    ASSERT_EQ(modali.size(), 1u);
    EXPECT_EQ(modali[0].riga2,
              QStringLiteral("Si tengono solo le 3 cartelle più recenti di questo tipo, per non "
                             "occupare spazio sul disco: ") +
                  c.tolte +
                  QStringLiteral("non è stato possibile cancellare del tutto la cartella ''") +
                  nome(1) + QStringLiteral("'' (tipo errore:  Autorizzazione negata, su ") +
                  QDir::toNativeSeparators(ferma) + QStringLiteral(")."));
    resetForms();
  }
}

TEST_F(Avvio, UnaCartellaDiLavoroSenzaNullaDaSalvareVieneCancellata) {
  for (bool segnata : {true, false}) {
    SCOPED_TRACE(segnata ? "chiusura regolare" : "solo cartelle vuote");
    QDir().mkpath(Lavoro() + QStringLiteral("/SfondiPersonali/orizzontali/nav"));
    if (segnata) {
      CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"));
      ASSERT_TRUE(SegnaChiusuraRegolare(Lavoro()));
    }
    Carica();
    EXPECT_FALSE(ProgrammaTerminato());
    EXPECT_TRUE(modali.empty());
    EXPECT_FALSE(QFileInfo::exists(Lavoro()));
    EXPECT_EQ(Voci(Dati()), QStringList{QStringLiteral("progetti")});
    resetForms();
  }
}

TEST_F(Avvio, UnaCartellaCheNonSiCancellaVieneSpostata) {
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"));
  ASSERT_TRUE(SegnaChiusuraRegolare(Lavoro()));
  OperazioniCartella op = OperazioniCartellaInUso(fondazione().FileSystem);
  op.Cancella = [](const QString& c) { return fs::Esito::Errore(fs::AutorizzazioneNegata, c); };
  ImpostaOperazioniCartellaPerProva(op);
  Carica();
  EXPECT_FALSE(ProgrammaTerminato());
  EXPECT_FALSE(QFileInfo::exists(Lavoro()));
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.contains(QStringLiteral("non si può cancellare")));
  EXPECT_EQ(QDir(Dati()).entryList({QStringLiteral("lavoro non salvato *")}, QDir::Dirs).size(), 1);
}

TEST_F(Avvio, UnaCartellaCheNonSiCancellaNeSiSpostaFermaIlProgrammaSenzaToccarla) {
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"), "livelli");
  OperazioniCartella op;
  op.Cancella = [](const QString& c) { return fs::Esito::Errore(fs::AutorizzazioneNegata, c); };
  op.Sposta = [](const QString& da, const QString&) {
    return fs::Esito::Errore(fs::AutorizzazioneNegata, da);
  };
  ImpostaOperazioniCartellaPerProva(op);
  Carica();
  EXPECT_TRUE(ProgrammaTerminato());
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.contains(QDir::toNativeSeparators(Lavoro())));
  EXPECT_TRUE(modali[0].riga1.contains(QStringLiteral("Autorizzazione negata")));
  EXPECT_TRUE(modali[0].riga2.contains(QStringLiteral("verrà chiuso")));
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + QStringLiteral("/pagina 3.lyr")));
  EXPECT_EQ(CodiceUscita(), 1);
  EXPECT_TRUE(LockLibero()) << "a refused start leaves no lock behind";
}

// The start-up main() runs gives the PDF writer the system's opener: once the program is up, a
// finished file goes to the opener in use, here a recorder that starts no program, by its own
// name.
TEST_F(Avvio, LAvvioDaAlloScrittorePdfLApritoreDelSistema) {
  clsScrittorePDF::SetApriDocumentoPredefinito({});
  auto registro = std::make_unique<shell::RegistroAperture>();
  const shell::RegistroAperture* aperti = registro.get();
  shell::ImpostaApritore(std::move(registro));
  // Whatever the outcome, the next test finds neither the recorder nor the opener installed.
  struct Rimetti {
    ~Rimetti() {
      clsScrittorePDF::SetApriDocumentoPredefinito({});
      shell::ImpostaApritore(nullptr);
    }
  } rimetti;
  ScriviFileProgramma(QStringLiteral("StoriaSiNo.dat"), "1\r\n");
  ASSERT_TRUE(AvviaProgramma());
  EXPECT_TRUE(forms().FormAlbum_libero().Visible());
  const QString file = Dati() + QStringLiteral("/album città.pdf");
  {
    clsScrittorePDF pdf;
    std::string nome = QFile::encodeName(file).toStdString();
    pdf.BeginDoc(nome);
    pdf.EndDoc();
    pdf.OpenDoc();
  }
  EXPECT_EQ(aperti->aperti, QStringList{file});
}

TEST(CartellaRecupero, UnNomeGiaPresoPrendeIlNumeroSeguente) {
  TempHome casa;
  ASSERT_TRUE(casa.valido());
  const fs::FileSystem fsys;
  const QDateTime quando(QDate(2024, 12, 18), QTime(19, 55, 3));
  const QString primo = CartellaRecupero(fsys, casa.documenti(), quando);
  EXPECT_EQ(primo, casa.documenti() + QStringLiteral("/lavoro non salvato 2024-12-18 19.55.03"));
  QDir().mkpath(primo);
  EXPECT_EQ(CartellaRecupero(fsys, casa.documenti(), quando), primo + QStringLiteral(" (2)"));
}

// ---- the end of the program ------------------------------------------------------------------

struct CasoUscita {
  const char* nome;
  bool albumAperto;
  bool modificato;
  bool conferma;  // the answer to the question, when there is one
  bool domanda;
  bool termina;
  bool lavoroRimane;
};

class Uscita : public ProvaFinestra, public ::testing::WithParamInterface<CasoUscita> {};

TEST_P(Uscita, IlPulsanteDiUscita) {
  const CasoUscita& c = GetParam();
  FormAlbum_libero& f = Avvia();
  modali.clear();
  if (c.albumAperto) CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"));
  album().AlbumAperto = ComeFlag(c.albumAperto);
  album().AlbumModificato = ComeFlag(c.modificato);
  risposteMsg = {c.conferma};
  QTest::mouseClick(f.PictEsci, Qt::LeftButton);
  ASSERT_EQ(!modali.empty(), c.domanda);
  if (c.domanda) {
    EXPECT_EQ(modali[0].riga1, QStringLiteral("NON hai salvato l'album!"));
    EXPECT_EQ(modali[0].riga2, QStringLiteral("Vuoi veramente uscire dal programma?"));
  }
  EXPECT_EQ(ProgrammaTerminato(), c.termina);
  EXPECT_EQ(QFileInfo::exists(Lavoro()), c.lavoroRimane);
  if (c.termina) {
    EXPECT_EQ(CodiceUscita(), 0) << "a normal exit is a success";
    EXPECT_TRUE(LockLibero());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Uscita,
    ::testing::Values(CasoUscita{"senzaAlbum", false, false, true, false, true, false},
                      CasoUscita{"albumSalvato", true, false, true, false, true, false},
                      CasoUscita{"modificheAnnulla", true, true, false, true, false, true},
                      CasoUscita{"modificheConferma", true, true, true, true, true, false}),
    [](const auto& i) { return std::string(i.param.nome); });

// The exit with a working folder the system will not let go: its grave message, then the end.
// The next start takes it for what it is, the folder of a clean exit that could not be deleted,
// and moves it aside without telling of a crash.
TEST_F(Avvio, UnUscitaCheNonCancellaIlLavoroNonSembraUnArrestoAlProssimoAvvio) {
  FormAlbum_libero& f = Avvia();
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"));
  const QString registro = Lavoro() + QStringLiteral("/Storia/passo_1/registro.txt");
  CreaFile(registro);
  ImmutabileFinoAllaFine blocco(registro);
  if (!blocco.attivo()) GTEST_SKIP() << "immutable files not available here";
  album().AlbumAperto = Vero;
  modali.clear();
  QTest::mouseClick(f.PictEsci, Qt::LeftButton);
  EXPECT_TRUE(ProgrammaTerminato());
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_TRUE(modali[0].riga1.startsWith(
      QStringLiteral("ATTENZIONE: si é verificato un grave errore durante la cancellazione della "
                     "cartella temporanea!")));

  ProssimoAvvio();
  EXPECT_FALSE(ProgrammaTerminato());
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1, QStringLiteral("ATTENZIONE: la cartella di lavoro della sessione "
                                            "precedente non si può cancellare."));
  EXPECT_FALSE(QFileInfo::exists(Lavoro()));
  EXPECT_EQ(CartelleRecupero(Dati()).size(), 1);
}

TEST_F(Avvio, LaChiusuraDelSistemaERifiutataConModificheNonSalvate) {
  FormAlbum_libero& f = Avvia();
  modali.clear();
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"));
  album().AlbumAperto = Vero;
  album().AlbumModificato = Vero;
  f.close();
  EXPECT_FALSE(ProgrammaTerminato());
  EXPECT_TRUE(forms().FormAlbum_libero.loaded());
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1, QStringLiteral("Devi prima salvare l'album!"));
  EXPECT_EQ(modali[0].riga2, QString());
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + QStringLiteral("/pagina 3.lyr")));
}

TEST_F(Avvio, DopoUnaChiusuraRegolareIlLavoroVieneCancellatoAlProssimoAvvio) {
  FormAlbum_libero& f = Avvia();
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"));
  album().AlbumAperto = Vero;
  f.close();
  EXPECT_TRUE(ProgrammaTerminato());
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + QStringLiteral("/pagina 3.lyr")));

  ProssimoAvvio();
  EXPECT_FALSE(ProgrammaTerminato());
  EXPECT_TRUE(modali.empty());
  EXPECT_FALSE(QFileInfo::exists(Lavoro()));
  EXPECT_EQ(Voci(Dati()), QStringList{QStringLiteral("progetti")});
}

}  // namespace
}  // namespace q4::prova
