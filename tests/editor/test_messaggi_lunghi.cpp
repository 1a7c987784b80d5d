// The longest messages the start-up builds, shown in the message window with paths of many
// lengths: every line of each text is drawn, no text runs into the other or under a button, and
// the window stays inside the screen. The texts are found on the window's own rendering.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "editor/CartellaLavoroAvvio.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/shell/CartelleSpeciali.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

// A path of exactly `n` characters under /home, its folder names of several lengths.
QString PercorsoLungo(int n, bool conSpazi) {
  // Starts from 12 characters and adds names in turn until the length is reached, then cuts. For
  // 40 the steps give 12, 22 and 45, and the cut leaves a path ending in "fotografie_di_fam".
  QString p = QStringLiteral("/home/utente");
  const QStringList nomi = {QStringLiteral("Documenti"), QStringLiteral("fotografie_di_famiglia"),
                            conSpazi ? QStringLiteral("vacanze al mare") : QStringLiteral("mare"),
                            QStringLiteral("2024"), QStringLiteral("album-di-prova-numero")};
  for (int i = 0; p.size() < n; ++i) p += QLatin1Char('/') + nomi[i % nomi.size()];
  p.truncate(n);
  // The cut can fall just after a slash. Replacing it keeps the length at n and avoids a path that
  // ends in a separator.
  if (p.endsWith(QLatin1Char('/'))) p[n - 1] = QLatin1Char('x');
  return p;
}

// The two lines go into the message window as they are; the name is used just to tell the failing
// case in the trace.
struct Messaggio {
  QString nome, riga1, riga2;
};

// The refusals and notices whose texts carry a path, built by the program's own routines.
std::vector<Messaggio> Messaggi(const QString& percorso) {
  std::vector<Messaggio> m;
  // The outcomes are filled in by hand, so no folder has to be locked or recovered for real; the
  // program's routine then writes the two lines through its last arguments.
  EsitoCartellaLavoro bloccata;
  bloccata.caso = EsitoCartellaLavoro::Caso::Bloccata;
  bloccata.errore = fs::Esito::Errore(fs::AutorizzazioneNegata, percorso);
  Messaggio b{QStringLiteral("cartella bloccata"), {}, {}};
  MessaggioCartellaLavoro(bloccata, percorso + QStringLiteral("/QUARNELO4/progetti/Temp"), b.riga1,
                          b.riga2);
  m.push_back(b);
  EsitoCartellaLavoro recuperata;
  recuperata.caso = EsitoCartellaLavoro::Caso::Recuperata;
  // The recovered case takes its path from this field, so the path argument of the call below is
  // left empty.
  recuperata.spostataIn =
      percorso + QStringLiteral("/QUARNELO4/lavoro non salvato 2024-12-18 19.55.03 (2)");
  Messaggio r{QStringLiteral("recupero"), {}, {}};
  MessaggioCartellaLavoro(recuperata, {}, r.riga1, r.riga2);
  m.push_back(r);
  Messaggio p{QStringLiteral("cartella dei progetti"), {}, {}};
  MessaggioCartellaProgetti(percorso + QStringLiteral("/QUARNELO4/progetti"), p.riga1, p.riga2);
  m.push_back(p);
  return m;
}

// The rows and columns where the widget's own drawing (with every other child hidden) has ink.
struct Inchiostro {
  // Rows of the window, counted from the top; -1 stands for no ink found.
  int alto = -1, basso = -1, pixel = 0;
};

// Grabs the window twice, with just this child shown and with no child at all, and counts the dark
// pixels that differ. The background is the same in both pictures and so drops out, and the result
// is where the text is really drawn, not where the label's box lies.
Inchiostro InchiostroDi(FormMsg& f, QWidget* solo) {
  std::vector<std::pair<QWidget*, bool>> figli;
  for (QWidget* w : f.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The child's own hidden flag is saved, because it is what setHidden restores afterwards; the
    // checks that follow need the window as it was.
    figli.emplace_back(w, w->isHidden());
    w->setHidden(w != solo);
  }
  const QImage con = f.grab().toImage();
  solo->setHidden(true);
  const QImage senza = f.grab().toImage();
  for (auto& [w, nascosto] : figli) w->setHidden(nascosto);
  Inchiostro i;
  for (int y = 0; y < con.height(); ++y)
    for (int x = 0; x < con.width(); ++x)
      if (con.pixel(x, y) != senza.pixel(x, y) && qGray(con.pixel(x, y)) < 110) {
        ++i.pixel;
        // Rows are read from top to bottom, so the first hit fixes the upper edge and the last one
        // leaves the lower edge.
        if (i.alto < 0) i.alto = y;
        i.basso = y;
      }
  return i;
}

// The ink of a text drawn on one line, with nothing cut: what the window must show of it.
int InchiostroIntero(const QFont& font, const QString& testo) {
  int totale = 0;
  // Each line is measured on its own image, with no wrapping, so the total does not depend on the
  // window's width. The darkness limit of 110 is the one used on the window, which makes the two
  // counts comparable.
  for (const QString& riga : TestoEtichetta(testo).split(QLatin1Char('\n'))) {
    const QFontMetrics fm(font);
    // The extra 20 and 10 pixels leave a margin of 10 at the sides and 5 above and below, so that
    // no glyph is cut at the border.
    QImage img(fm.horizontalAdvance(riga) + 20, fm.height() + 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, 5 + fm.ascent(), riga);
    // The painter has to finish before the image's pixels are read.
    p.end();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 110) ++totale;
  }
  return totale;
}

class MessaggiLunghi : public ConTempHome {
 protected:
  void SetUp() override {
    // The temporary home comes first, so that whatever the resets touch is already inside it.
    ConTempHome::SetUp();
    resetFondazione();
    resetForms();
  }
  void TearDown() override {
    // Undone in the opposite order, with the temporary home last. The special folders are reset
    // too, because one test replaces one of them and the next must not inherit it.
    ui::testing::SetModalHook({});
    resetForms();
    resetFondazione();
    shell::AzzeraCartelleSpecialiPerProva();
    ConTempHome::TearDown();
  }

  // Shows the message and checks what the user would see of it.
  void Controlla(const QString& riga1, const QString& riga2) {
    // The message window takes its texts and its buttons from this shared state, so it is filled
    // in before ShowModal.
    StatoFondazione& s = fondazione();
    s.MsgRiga1 = riga1;
    s.MsgRiga2 = riga2;
    s.MsgConAnnulla = Falso;
    // All the checks run inside the hook; without this flag a window that did not open would pass
    // unnoticed.
    bool mostrato = false;
    ui::testing::ScopedModalHook hook([&](ui::Form& modale) {
      auto& f = dynamic_cast<FormMsg&>(modale);
      mostrato = true;
      const QRect schermo =
          (f.screen() ? f.screen() : QGuiApplication::primaryScreen())->availableGeometry();
      EXPECT_TRUE(schermo.contains(f.frameGeometry()))
          << "window " << f.height() << " high on a screen of " << schermo.height();
      const Inchiostro uno = InchiostroDi(f, f.Label1);
      const Inchiostro due = InchiostroDi(f, f.Label2);
      ASSERT_GT(uno.pixel, 0);
      EXPECT_GE(uno.alto, 41) << "below the title bar";
      EXPECT_GE(uno.pixel, InchiostroIntero(f.Label1->font(), riga1) * 9 / 10)
          << "every character of line 1 is drawn";
      // An empty second line leaves no ink, so its checks are skipped and the first line becomes
      // the last text above the buttons.
      if (!riga2.isEmpty()) {
        ASSERT_GT(due.pixel, 0);
        EXPECT_LT(uno.basso, due.alto) << "line 1 ends above line 2";
        EXPECT_GE(due.pixel, InchiostroIntero(f.Label2->font(), riga2) * 9 / 10)
            << "every character of line 2 is drawn";
      }
      const int ultimo = riga2.isEmpty() ? uno.basso : due.basso;
      EXPECT_LT(ultimo, f.PictOK->y()) << "no text under the buttons";
      EXPECT_LT(f.PictOK->geometry().bottom(), f.PictFineBasso->y()) << "OK above the edge";
      // Return presses OK and lets ShowModal come back, so it must stay after the checks.
      QTest::keyClick(&f, Qt::Key_Return);
    });
    forms().FormMsg().ShowModal();
    EXPECT_TRUE(mostrato);
  }
};

TEST_F(MessaggiLunghi, OgniRigaSiLeggeConPercorsiDiOgniLunghezza) {
  // Four lengths, with and without spaces, and three messages each make 24 windows. Spaces matter
  // because they give a line places to wrap, which a long run of characters lacks.
  for (int n : {40, 58, 80, 200})
    for (bool spazi : {false, true}) {
      const QString percorso = PercorsoLungo(n, spazi);
      ASSERT_EQ(percorso.size(), n);
      for (const Messaggio& m : Messaggi(percorso)) {
        SCOPED_TRACE(m.nome.toStdString() + ", path of " + std::to_string(n) +
                     (spazi ? " with spaces" : ""));
        Controlla(m.riga1, m.riga2);
      }
    }
}

TEST_F(MessaggiLunghi, LaCartellaSpecialeCheNonSiCreaSiLeggeConIlSuoPercorso) {
  // A plain file stands where a parent folder would be needed, so creating the folder below it
  // must fail.
  const QString file = casa->home() + QStringLiteral("/file");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The first 5 characters, "/home", are dropped, so 115 characters starting with "/utente" are
  // appended to the file's own path.
  const QString dati = file + PercorsoLungo(120, true).mid(5);
  shell::ImpostaCartellaSpecialePerProva(shell::CartellaSpeciale::DatiApplicazione, dati);
  QString riga1, riga2;
  ASSERT_FALSE(LeggeCartelleSpecialiAvvio(riga1, riga2));
  // The message shows the path with the platform's separators, so the comparison converts it in
  // the same way.
  ASSERT_TRUE(riga1.contains(QDir::toNativeSeparators(dati)));
  Controlla(riga1, riga2);
}

// In the picture and list modes a long text pushes the picture or the list down with the
// buttons; the picture box keeps its place beside them.
TEST_F(MessaggiLunghi, NeiModiConImmagineOElencoIlTestoLungoSpingeGiu) {
  // Character 13 breaks the line inside the text, so the label has a forced break as well as the
  // wrapping of the path.
  const QString lungo = QStringLiteral("ATTENZIONE: la foto indicata non si può leggere:") +
                        QChar(13) + PercorsoLungo(200, false);
  for (const bool elenco : {false, true}) {
    SCOPED_TRACE(elenco ? "list" : "picture");
    StatoFondazione& s = fondazione();
    s.MsgRiga1 = lungo;
    s.MsgRiga2 = elenco ? QString() : lungo;
    s.MsgConAnnulla = Vero;
    s.MsgMostraFile = ComeFlag(!elenco);
    // This file is not created by the test: the layout must hold even when there is no picture to
    // load.
    s.MsgFile = casa->home() + QStringLiteral("/manca.jpg");
    s.MsgConElenco = ComeFlag(elenco);
    s.MsgElenco = {QStringLiteral("mai"), QStringLiteral("una riga"), QStringLiteral("un'altra")};
    bool mostrato = false;
    ui::testing::ScopedModalHook hook([&](ui::Form& modale) {
      auto& f = dynamic_cast<FormMsg&>(modale);
      mostrato = true;
      const Inchiostro uno = InchiostroDi(f, f.Label1);
      // The control that follows the text in this mode, the one that a long text has to push down.
      QWidget* sotto = elenco ? static_cast<QWidget*>(f.List1) : static_cast<QWidget*>(f.ImageEnX1);
      if (elenco) {
        EXPECT_LT(uno.basso, sotto->y()) << "line 1 ends above the list";
      } else {
        const Inchiostro due = InchiostroDi(f, f.Label2);
        EXPECT_LT(uno.basso, due.alto);
        EXPECT_LT(due.basso, sotto->y()) << "line 2 ends above the picture";
      }
      // Compared with the lower edge of OK and not with its top, because the picture stands beside
      // the buttons and may overlap them in height.
      EXPECT_LT(sotto->geometry().bottom(), f.PictOK->y() + f.PictOK->height());
      EXPECT_EQ(f.PictAnnulla->y(), f.PictOK->y() + 1);
      EXPECT_LT(f.PictOK->geometry().bottom(), f.PictFineBasso->y());
      QTest::keyClick(&f, Qt::Key_Escape);
    });
    forms().FormMsg().ShowModal();
    EXPECT_TRUE(mostrato);
    s.MsgMostraFile = Falso;
    s.MsgConElenco = Falso;
  }
}

// A message that fits keeps the window's design size and places.
TEST_F(MessaggiLunghi, UnTestoCheStaLasciaLaFinestraComE) {
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = QStringLiteral("Il programma è già aperto");
  s.MsgRiga2 = QStringLiteral("Una seconda riga breve");
  ui::testing::ScopedModalHook hook([&](ui::Form& modale) {
    auto& f = dynamic_cast<FormMsg&>(modale);
    // The design measures: OK covers rows 228 to 258 of a window 274 high. Two short lines must
    // not start the stretching that the long texts need.
    EXPECT_EQ(f.size(), QSize(406, 274));
    EXPECT_EQ(f.Label2->Top(), 150);
    EXPECT_EQ(f.PictOK->geometry(), QRect(159, 228, 92, 31));
    QTest::keyClick(&f, Qt::Key_Return);
  });
  forms().FormMsg().ShowModal();
}

}  // namespace
}  // namespace q4::prova
