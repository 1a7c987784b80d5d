// The order of the new-album dialogs and their steps back, as one table: for each road, which
// dialog comes next after a cancel and which choice line goes.
#include <gtest/gtest.h>

#include <QStringList>
#include <deque>

#include "filecmds/NuovoAlbum.h"

using namespace q4;

namespace {

// A scripted user: the answer of each dialog in turn (true a choice, false a cancel); the log
// shows every dialog and every line taken off.
struct Utente {
  QString formato = QStringLiteral("orizz");
  bool provini = false, automatica = false;
  // Answers are taken from the front. Once the list runs out every further dialog is accepted, so
  // a case can stop at its last cancel.
  std::deque<bool> risposte;
  QStringList registro;
  int righe = 0;

  // Logs the dialog before answering, so a cancelled dialog appears in the log too. A line is
  // counted only when the dialog is accepted and is one that adds a line.
  bool Rispondi(const char* nome, bool aggiungeRiga) {
    registro << QString::fromLatin1(nome);
    const bool si = risposte.empty() ? true : risposte.front();
    if (!risposte.empty()) risposte.pop_front();
    if (si && aggiungeRiga) ++righe;
    return si;
  }
  // The callbacks hold a pointer to this object, so the Utente must outlive the PassiNuovoAlbum
  // returned here and stay where it is.
  PassiNuovoAlbum Passi() {
    PassiNuovoAlbum p;
    p.Formato = [this] { return Rispondi("formato", true); };
    p.Stampante = [this] { return Rispondi("stampante", true); };
    p.Composizione = [this] { return Rispondi("composizione", true); };
    p.Nome = [this] { return Rispondi("nome", true); };
    // Effects and photos add no choice line. That is why a cancel at the effects expects "-riga
    // nome": the line taken off is the one the name added.
    p.Effetti = [this] { return Rispondi("effetti", false); };
    p.Foto = [this] { return Rispondi("foto", false); };
    p.Quadrato = [this] { return formato == u"quad"; };
    p.Provini = [this] { return provini; };
    p.Automatica = [this] { return automatica; };
    // Nothing stops the count from going below zero here; the test looks at it once the sequence
    // has ended.
    p.TogliUltimaRiga = [this] {
      registro << QStringLiteral("-riga");
      --righe;
    };
    p.NascondiLista = [this] { registro << QStringLiteral("nascondi"); };
    p.Preparazione = [this] { registro << QStringLiteral("prepara"); };
    // The preset is not a dialog: it takes no answer from the script, yet it adds a line as an
    // accepted dialog would.
    p.PresetProvini = [this] {
      registro << QStringLiteral("preset");
      ++righe;
    };
    // Logs the same word as NascondiLista, so an expected log shows that the list is hidden, not
    // which of the two callbacks did it.
    p.FotoAnnullate = [this] { registro << QStringLiteral("nascondi"); };
    return p;
  }
};

// Filled by position in kCasi, so a field added or moved here must be matched in the rows of the
// table.
struct Caso {
  const char* nome;
  const char* formato;
  bool provini, automatica;
  std::vector<bool> risposte;
  StradaNuovoAlbum strada;
  const char* registro;
};

class Sequenza : public ::testing::TestWithParam<Caso> {};

// Runs the whole sequence against the scripted answers, then compares the road it returns and the
// space-joined log of dialogs and side steps, order included.
TEST_P(Sequenza, OgniAnnullamentoTornaIndietroDiUnPasso) {
  const Caso& c = GetParam();
  Utente u;
  u.formato = QString::fromLatin1(c.formato);
  u.provini = c.provini;
  u.automatica = c.automatica;
  // Rispondi removes answers as it goes, so the user gets a copy and the shared table stays as it
  // is.
  u.risposte.assign(c.risposte.begin(), c.risposte.end());
  EXPECT_EQ(SequenzaNuovoAlbum(u.Passi()), c.strada);
  EXPECT_EQ(u.registro.join(u' '), QString::fromLatin1(c.registro));
  EXPECT_GE(u.righe, 0);
}

// In "nome_annullato", for example, three dialogs are accepted (3 lines), the name is refused and
// one line goes (2), then composition and name are accepted (4).
const Caso kCasi[] = {
    {"libera",
     "orizz",
     false,
     false,
     {},
     StradaNuovoAlbum::Libera,
     "formato stampante composizione nome prepara"},
    {"formato_annullato",
     "orizz",
     false,
     false,
     {false},
     StradaNuovoAlbum::Nessuna,
     "formato nascondi"},
    {"stampante_annullata",
     "vert",
     false,
     false,
     {true, false, true, true, true, true},
     StradaNuovoAlbum::Libera,
     "formato stampante -riga formato stampante composizione nome prepara"},
    {"composizione_annullata",
     "orizz",
     false,
     false,
     {true, true, false, true, true, true},
     StradaNuovoAlbum::Libera,
     "formato stampante composizione -riga stampante composizione nome prepara"},
    {"nome_annullato",
     "orizz",
     false,
     false,
     {true, true, true, false, true, true},
     StradaNuovoAlbum::Libera,
     "formato stampante composizione nome -riga composizione nome prepara"},
    // A square album has no printer step: cancelling the composition goes back to the format.
    {"quadrato",
     "quad",
     false,
     false,
     {true, false, true, true, true},
     StradaNuovoAlbum::Libera,
     "formato composizione -riga formato composizione nome prepara"},
    {"automatica",
     "orizz",
     false,
     true,
     {},
     StradaNuovoAlbum::Automatica,
     "formato stampante composizione prepara nome effetti foto"},
    {"automatica_nome_annullato",
     "orizz",
     false,
     true,
     {true, true, true, false},
     StradaNuovoAlbum::Automatica,
     "formato stampante composizione prepara nome -riga composizione prepara nome effetti foto"},
    {"automatica_effetti_annullati",
     "orizz",
     false,
     true,
     {true, true, true, true, false},
     StradaNuovoAlbum::Automatica,
     "formato stampante composizione prepara nome effetti -riga nome effetti foto"},
    // The photo step's cancel takes no line off and hides the list.
    {"automatica_foto_annullate",
     "orizz",
     false,
     true,
     {true, true, true, true, true, false},
     StradaNuovoAlbum::Automatica,
     "formato stampante composizione prepara nome effetti foto nascondi effetti foto"},
    {"provini",
     "orizz",
     true,
     false,
     {},
     StradaNuovoAlbum::Provini,
     "formato stampante preset prepara foto"},
    {"provini_foto_annullate",
     "orizz",
     true,
     false,
     {true, true, false},
     StradaNuovoAlbum::Provini,
     "formato stampante preset prepara foto nascondi stampante preset prepara foto"},
};

// The case name becomes part of the gtest name, so it must be unique and hold no spaces or dashes;
// hence the underscores.
INSTANTIATE_TEST_SUITE_P(Strade, Sequenza, ::testing::ValuesIn(kCasi),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
