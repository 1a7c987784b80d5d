// The affiliation dialog, driven as the user drives it, against the stand-in server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "online/FormAperturaAffilia.h"
#include "online/ModuleCollegaSito.h"
#include "online/StatoOnline.h"
#include "platform/settings/Impostazioni.h"
#include "project/StatoProgetto.h"
#include "tests/online/ProvaOnline.h"

namespace q4::prova {
namespace {

const QString kCodice = QStringLiteral("123456789012");
const QString kErrato = QStringLiteral(
    "ATTENZIONE: il codice di affiliazione é errato!\rNessun fotografo é registrato con questo "
    "codice");
const QString kConnessione = QStringLiteral(
    "ATTENZIONE: errore di connessione! Al momento la connessione al server non è disponibile.");
const QString kVerifica = QStringLiteral(
    "Impossibile verificare se il codice inserito é esatto!\rVuoi continuare ugualmente?");

// Both pictures become QImage first, because its == compares the content of the images.
bool Mostra(const ui::PictureBox* b, const char* nome) {
  return b->Picture().toImage() == ImmaginePulsanti(QString::fromLatin1(nome)).toImage();
}

// The pointer passes over the control, no button held.
void Passa(QWidget* controllo) {
  const QPointF p(controllo->width() / 2.0, controllo->height() / 2.0);
  // The event goes straight to the control, without moving the real pointer and without any leave
  // event for the control the pointer was on before. Delivery is synchronous, so a test can check
  // the picture on the next line.
  QMouseEvent e(QEvent::MouseMove, p, controllo->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(controllo, &e);
}

// The default "<nessuno>" tells a missing key from a code stored as an empty string.
QString Memorizzato() {
  return settings::GetSetting(QStringLiteral("Velmord4"), QStringLiteral("Setting"),
                              QStringLiteral("CodReg"), QStringLiteral("<nessuno>"))
      .valore;
}

class Affiliazione : public ProvaOnline {
 protected:
  void SetUp() override {
    ProvaOnline::SetUp();
    ImpostaEdizione();
    // The blanks around the name are deliberate: the success message is expected to show it
    // without them.
    server->fotografi[kCodice] = QStringLiteral("  Foto Rossi & Figli ");
    ImpostaServer();
  }
  // Types key by key, so each character goes through the box's key handling; SetText, used
  // elsewhere, puts the whole text in at once.
  static void Digita(FormAperturaAffilia& d, const QString& testo) {
    QTest::keyClicks(d.TextCodiceInserito, testo);
  }
  // The affiliation requests the server received, their raw queries.
  QStringList QueryAffiliazione() const {
    // Selected by path because a confirmed code makes two requests, the version's and the code's,
    // and both land in the same list.
    QStringList q;
    for (const RichiestaRicevuta& r : server->server.ricevute)
      if (r.percorso == u"/_xml/affiliazione.asp") q.append(r.queryGrezza);
    return q;
  }
};

TEST_F(Affiliazione, SenzaCodiceMemorizzato) {
  ApriDialogo([&](FormAperturaAffilia& d) {
    EXPECT_EQ(d.Width(), 430);
    EXPECT_EQ(d.Height(), 413);
    EXPECT_EQ(fondazione().FormAttivo, QStringLiteral("FormAperturaAffilia"));
    // The flag already says cancelled while the dialog is open. A stored code turns it to Falso,
    // so leaving in another way needs no further step to count as cancelled.
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
    EXPECT_EQ(d.PictEsci->Left(), 430 - d.PictEsci->Width() - 5);
    EXPECT_EQ(d.PictEsci->Top(), 5);
    EXPECT_EQ(d.PictOK->Left(), 111);
    EXPECT_EQ(d.PictAnnulla->Left(), 203);
    // The buttons hang from the bottom edge: OK ends 15 above the height of 413, and Annulla sits
    // 1 lower than OK.
    EXPECT_EQ(d.PictOK->Top(), 413 - d.PictOK->Height() - 15);
    EXPECT_EQ(d.PictAnnulla->Top(), d.PictOK->Top() + 1);
    EXPECT_EQ(d.Label1->Caption(), TestoEtichetta(TestoNonAffiliato()));
    EXPECT_TRUE(d.Label1->Caption().startsWith(QStringLiteral("ATTENZIONE:\n")));
    // Four line breaks make five lines, the first being "ATTENZIONE:" alone.
    EXPECT_EQ(d.Label1->Caption().count(u'\n'), 4);
    EXPECT_EQ(d.TextCodiceInserito->Text(), QString());
    EXPECT_FALSE(d.PictOK->Enabled());
    EXPECT_TRUE(Mostra(d.PictOK, "PictOK_off"));
    EXPECT_TRUE(Mostra(d.PictAnnulla, "PictAnnulla_Press"));
    EXPECT_TRUE(Mostra(d.PictEsci, "PictEsci_press"));
    // The site's host, with the hand pointer.
    EXPECT_EQ(d.LabSito->Caption(), QStringLiteral("127.0.0.1"));
    // BitmapCursor means a cursor made from a picture, not Qt's built-in PointingHandCursor.
    EXPECT_EQ(d.LabSito->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(d.LabSito->ForeColor(), QColor(0, 0, 255));
    QTest::mouseClick(d.PictAnnulla, Qt::LeftButton);
  });
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  // Opening and cancelling the dialog sends nothing; requests start with the confirmation of a
  // code.
  EXPECT_TRUE(server->server.ricevute.empty());
}

TEST_F(Affiliazione, ConUnCodiceMemorizzato) {
  ASSERT_TRUE(SalvaCodiceAffiliazione(kCodice).riuscito());
  // Saving writes the settings file but leaves the project's copy of the code as it was, so the
  // load has to follow before the dialog opens.
  LeggeCodiceAffiliazione();
  ApriDialogo([&](FormAperturaAffilia& d) {
    EXPECT_EQ(d.Label1->Caption(), QStringLiteral("OPZIONE:\nmodifica il codice del fotografo!"));
    EXPECT_EQ(d.TextCodiceInserito->Text(), kCodice);
    // The whole code is selected, so the first key typed replaces it.
    EXPECT_EQ(d.TextCodiceInserito->SelText(), kCodice);
    EXPECT_TRUE(d.PictOK->Enabled());
    EXPECT_TRUE(Mostra(d.PictOK, "PictOK_press"));
    QTest::mouseClick(d.PictEsci, Qt::LeftButton);
  });
}

TEST_F(Affiliazione, IlRiquadroPrendeSoloCifre) {
  ApriDialogo([&](FormAperturaAffilia& d) {
    // Of "12a b3-4,5.x" the letters, the blank, the hyphen, the comma and the point are dropped,
    // which leaves 12345.
    Digita(d, QStringLiteral("12a b3-4,5.x"));
    EXPECT_EQ(d.TextCodiceInserito->Text(), QStringLiteral("12345"));
    // A paste keeps the digits of what was pasted, in their place.
    d.TextCodiceInserito->SetText(QString());
    // 15 characters: twelve digits, two blanks and a line break. If the length were judged before
    // filtering, the paste would be taken for too long a code.
    QGuiApplication::clipboard()->setText(QStringLiteral("1234 5678 9012\n"));
    QTest::keyClick(d.TextCodiceInserito, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.TextCodiceInserito->Text(), kCodice);
    EXPECT_TRUE(d.PictOK->Enabled());
    EXPECT_TRUE(d.CodiceCompleto);
    // A 13th digit disables OK, Backspace enables it again.
    Digita(d, QStringLiteral("3"));
    // The box does not stop at twelve digits. The thirteenth is accepted and OK goes off, so the
    // user sees that the code is too long instead of silently losing a digit.
    EXPECT_FALSE(d.PictOK->Enabled());
    EXPECT_TRUE(Mostra(d.PictOK, "PictOK_off"));
    QTest::keyClick(d.TextCodiceInserito, Qt::Key_Backspace);
    EXPECT_TRUE(d.PictOK->Enabled());
    // Text put in by any other way is filtered too.
    d.TextCodiceInserito->SetText(QStringLiteral("ab12\r\n34"));
    // The line break inside the text goes as well, and the digits on its two sides join up.
    EXPECT_EQ(d.TextCodiceInserito->Text(), QStringLiteral("1234"));
    // Esc does nothing.
    QTest::keyClick(d.TextCodiceInserito, Qt::Key_Escape);
    // Esc is sent to the text box and then to the form itself, so that neither route may close the
    // dialog.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(forms().FormAperturaAffilia.loaded());
    EXPECT_TRUE(d.isVisible());
    QTest::mouseClick(d.PictAnnulla, Qt::LeftButton);
  });
  EXPECT_EQ(Memorizzato(), QStringLiteral("<nessuno>"));
}

TEST_F(Affiliazione, InvioSoloConDodiciCifre) {
  ApriDialogo([&](FormAperturaAffilia& d) {
    // One digit short: Return must neither send a request nor show a message.
    Digita(d, kCodice.left(11));
    QTest::keyClick(d.TextCodiceInserito, Qt::Key_Return);
    EXPECT_TRUE(server->server.ricevute.empty());
    EXPECT_TRUE(messaggi.empty());
    // The last digit completes the code, and the same key now confirms it.
    Digita(d, kCodice.right(1));
    QTest::keyClick(d.TextCodiceInserito, Qt::Key_Return);
  });
  // Checked after ApriDialogo returns, since the confirmation has by then closed the dialog and
  // the message is recorded.
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(
      messaggi[0].riga1,
      QStringLiteral("Affiliazione col fotografo 'Foto Rossi & Figli' registrata con successo!"));
  EXPECT_EQ(messaggi[0].riga2, QString());
  EXPECT_FALSE(messaggi[0].conAnnulla);
}

TEST_F(Affiliazione, UnCodiceDigitatoConSpaziVaComeDodiciCifre) {
  ApriDialogo([&](FormAperturaAffilia& d) {
    // The four blanks never reach the box, so the request carries the bare digits and no %20.
    Digita(d, QStringLiteral(" 1234 5678 9012 "));
    QTest::mouseClick(d.PictOK, Qt::LeftButton);
  });
  // The version request first, then the code's; each with the access value.
  ASSERT_EQ(server->server.ricevute.size(), 2u);
  EXPECT_EQ(server->server.ricevute[0].percorso,
            QStringLiteral("/_xml/controllaversioneinternet.asp"));
  // Comparing whole lists also proves that the code was asked for once.
  EXPECT_EQ(QueryAffiliazione(),
            QStringList{QStringLiteral("xx=PROVA123&CodiceAffiliazione=") + kCodice});
  EXPECT_EQ(Memorizzato(), kCodice);
  EXPECT_EQ(progetto().CodiceFotografo, kCodice);
  // The one sign to the caller that a code was accepted; the cancelling tests find Vero here.
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_FALSE(forms().FormAperturaAffilia.loaded());
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_TRUE(messaggi[0].riga1.contains(QStringLiteral("'Foto Rossi & Figli'")));
  // The access value travels in the query and must not turn up in what the user reads.
  for (const Messaggio& m : messaggi)
    EXPECT_FALSE((m.riga1 + m.riga2).contains(QStringLiteral("PROVA123")));
}

// While a request runs the dialog takes no input; afterwards it takes it again.
TEST_F(Affiliazione, DuranteLaRichiestaIlDialogoNonPrendeInput) {
  std::vector<bool> attivi;
  // Copied before it is replaced, so that the wrapper can note the state of the controls and still
  // give the server's usual answer.
  const ServerProva::Risponditore originale = server->server.risponditore;
  server->server.risponditore = [&](const RichiestaRicevuta& r) {
    if (FormAperturaAffilia* d = forms().FormAperturaAffilia.peek())
      for (QWidget* w : std::initializer_list<QWidget*>{d->PictOK, d->PictAnnulla, d->PictEsci,
                                                        d->TextCodiceInserito})
        attivi.push_back(w->isEnabled());
    return originale(r);
  };
  ApriDialogo([&](FormAperturaAffilia& d) {
    // An unregistered code keeps the dialog open after the answer, which lets the test see the
    // controls and the pointer restored.
    Digita(d, QStringLiteral("999999999999"));
    QTest::mouseClick(d.PictOK, Qt::LeftButton);
    EXPECT_TRUE(d.PictOK->isEnabled());
    EXPECT_TRUE(d.TextCodiceInserito->isEnabled());
    EXPECT_EQ(d.Pointer(), ui::MousePointer::Default);
    QTest::mouseClick(d.PictAnnulla, Qt::LeftButton);
  });
  // The version request and the affiliation request each add four entries, so 2 x 4 = 8, all
  // false. A control left active in either request would show up as a true.
  EXPECT_EQ(attivi, std::vector<bool>(8, false));  // two requests, four controls each
}

TEST_F(Affiliazione, UnCodiceSconosciuto) {
  ApriDialogo([&](FormAperturaAffilia& d) {
    Digita(d, QStringLiteral("999999999999"));
    QTest::mouseClick(d.PictOK, Qt::LeftButton);
    // A failed ASSERT returns from the lambda alone, not from the test; the dialog then stays open
    // and ApriDialogo reports that too.
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].riga1, kErrato);
    EXPECT_EQ(messaggi[0].riga2, QString());
    EXPECT_FALSE(messaggi[0].conAnnulla);
    // Still open with the code, ready for another try.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.TextCodiceInserito->Text(), QStringLiteral("999999999999"));
    EXPECT_TRUE(d.PictOK->Enabled());
    EXPECT_TRUE(d.PictAnnulla->isEnabled());
    QTest::mouseClick(d.PictAnnulla, Qt::LeftButton);
  });
  // A code the server denies is stored neither in the settings nor in the project, though it stays
  // in the box.
  EXPECT_EQ(Memorizzato(), QStringLiteral("<nessuno>"));
  EXPECT_EQ(progetto().CodiceFotografo, QString());
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
}

// The server cannot be reached, or answers with something no recordset: the question whether
// to store the code unverified; its answer decides.
TEST_F(Affiliazione, SenzaServerLaDomanda) {
  // `prepara` runs after the common settings are restored, so each case changes just what it
  // needs. `rispostaNonValida` separates a server that answered with something unusable from one
  // that did not answer, because the first adds a sentence to the message.
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    bool rispostaNonValida;
  };
  const Caso casi[] = {
      {"server irraggiungibile", [&] { ImpostaServer(IndirizzoChiuso()); }, false},
      {"una pagina HTML",
       [&] {
         server->altraRisposta = [](const RichiestaRicevuta&) {
           return ServerProva::Http(200, "<html><body>errore</body></html>", "text/html");
         };
       },
       true},
      {"il codice di accesso sbagliato",
       [&] { server->codiceAccesso = QStringLiteral("ALTRO000"); }, true},
  };
  for (const Caso& c : casi) {
    // Three cases with two answers each make six runs inside one fixture, so the state that SetUp
    // would renew is put back by hand below.
    for (bool ok : {false, true}) {
      SCOPED_TRACE(std::string(c.nome) + (ok ? ", OK" : ", Annulla"));
      // A run answered with OK leaves a code stored, which must go before the next one. The
      // deletion may fail when there is nothing to delete, so an absent code is accepted as well.
      ASSERT_TRUE(settings::DeleteSetting(QStringLiteral("Velmord4"), QStringLiteral("Setting"))
                      .riuscito() ||
                  Memorizzato() == QStringLiteral("<nessuno>"));
      progetto().CodiceFotografo.clear();
      messaggi.clear();
      server->altraRisposta = {};
      server->codiceAccesso = QStringLiteral("PROVA123");
      ImpostaServer();
      c.prepara();
      // One answer is enough for both runs: after OK the second window, the success message, gets
      // the default OK because the list is used up.
      risposte = {ok};
      ApriDialogo([&](FormAperturaAffilia& d) {
        Digita(d, kCodice);
        QTest::mouseClick(d.PictOK, Qt::LeftButton);
        // By now an OK run has two messages and an Annulla run has one, hence "at least"; the
        // exact number is checked after the dialog.
        ASSERT_GE(messaggi.size(), 1u);
        const QString riga1 =
            c.rispostaNonValida
                ? kConnessione + QStringLiteral("\rIl server ha dato una risposta non valida.")
                : kConnessione;
        EXPECT_EQ(messaggi[0].riga1, riga1);
        EXPECT_EQ(messaggi[0].riga2, kVerifica);
        EXPECT_TRUE(messaggi[0].conAnnulla);
        // Annulla leaves the dialog open for another try, so the test must close it. After OK it
        // has closed by itself.
        if (!ok) {
          EXPECT_TRUE(d.isVisible());
          QTest::mouseClick(d.PictAnnulla, Qt::LeftButton);
        }
      });
      if (ok) {
        EXPECT_EQ(Memorizzato(), kCodice);
        EXPECT_EQ(progetto().CodiceFotografo, kCodice);
        ASSERT_EQ(messaggi.size(), 2u);
        // The name between the quotes is empty because no server supplied one: the code was stored
        // unverified.
        EXPECT_EQ(messaggi[1].riga1,
                  QStringLiteral("Affiliazione col fotografo '' registrata con successo!"));
      } else {
        EXPECT_EQ(Memorizzato(), QStringLiteral("<nessuno>"));
        EXPECT_EQ(progetto().CodiceFotografo, QString());
        EXPECT_EQ(messaggi.size(), 1u);
      }
    }
  }
}

// A settings file that cannot be written: the user is told, nothing is taken as stored.
TEST_F(Affiliazione, UnCodiceCheNonSiPuoMemorizzare) {
  // An older code is stored first, so that the settings file exists and the test can tell the old
  // value kept from a new one written.
  ASSERT_TRUE(SalvaCodiceAffiliazione(QStringLiteral("000000000001")).riuscito());
  LeggeCodiceAffiliazione();
  QFile ini(settings::PercorsoImpostazioni(QStringLiteral("Velmord4")));
  ASSERT_TRUE(ini.setPermissions(QFile::ReadOwner));
  ApriDialogo([&](FormAperturaAffilia& d) {
    // Replaces the whole text already in the box, so the filled-in older code cannot mix with the
    // new one.
    d.TextCodiceInserito->SetText(kCodice);
    QTest::mouseClick(d.PictOK, Qt::LeftButton);
    // The failure message stands alone: the server knows the code, yet no success is announced
    // when the storing fails.
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].riga1,
              QStringLiteral("ATTENZIONE: non è stato possibile memorizzare il codice di "
                             "affiliazione!"));
    EXPECT_FALSE(messaggi[0].riga2.isEmpty());
    EXPECT_TRUE(d.isVisible());
    QTest::mouseClick(d.PictAnnulla, Qt::LeftButton);
  });
  // Made writable again so that later steps do not meet a read-only file.
  ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  // The older code survives in the file and in the project alike; taking the new one in memory
  // alone would make the two disagree.
  EXPECT_EQ(Memorizzato(), QStringLiteral("000000000001"));
  EXPECT_EQ(progetto().CodiceFotografo, QStringLiteral("000000000001"));
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
}

TEST_F(Affiliazione, IlCollegamentoApreLaPaginaDeiFotografi) {
  ApriDialogo([&](FormAperturaAffilia& d) {
    QTest::mouseClick(d.LabSito, Qt::LeftButton);
    // Each click switches the colour, from blue to red and then back to blue, and opens the page
    // again, so two clicks leave two equal entries.
    EXPECT_EQ(d.LabSito->ForeColor(), QColor(255, 0, 0));
    QTest::mouseClick(d.LabSito, Qt::LeftButton);
    EXPECT_EQ(d.LabSito->ForeColor(), QColor(0, 0, 255));
    EXPECT_TRUE(d.isVisible());
    QTest::mouseClick(d.PictAnnulla, Qt::LeftButton);
  });
  const QString pagina = server->indirizzo() + QStringLiteral("ita/fotografi.asp");
  EXPECT_EQ(browser->aperti, (QStringList{pagina, pagina}));
}

TEST_F(Affiliazione, IPulsantiSottoIlPuntatore) {
  ApriDialogo([&](FormAperturaAffilia& d) {
    // OK has to be enabled to light up, so a complete code comes first.
    Digita(d, kCodice);
    Passa(d.PictOK);
    EXPECT_TRUE(Mostra(d.PictOK, "PictOK_giallo"));
    // Straight from OK onto Annulla: only Annulla lights up.
    Passa(d.PictAnnulla);
    EXPECT_TRUE(Mostra(d.PictAnnulla, "PictAnnulla_Giallo"));
    // Passa sends no leave event, so moving onto Annulla must itself put OK back to its normal
    // picture.
    EXPECT_TRUE(Mostra(d.PictOK, "PictOK_press"));
    QTest::mouseClick(d.PictAnnulla, Qt::LeftButton);
  });
}

}  // namespace
}  // namespace q4::prova
