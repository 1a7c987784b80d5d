/*
 * Lets the user switch the page history on or off and keeps the choice in a small settings file.
 * Loading the form reads the file into StoriaScelta, and clicks on the two boxes or their captions
 * change only that field and redraw both. OK copies the field to the canvas state, writes the file
 * and closes the form. The same two functions read and write the file, so its format is settled
 * here.
 */
#include "editor/FormParametriStoria.h"

#include <QSaveFile>

#include "editing/canvas/StatoCanvas.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/FileAtomico.h"

namespace q4 {

// Returns the whole number that opens the file, or -1 when the file cannot be read or does not
// start with a number. A stored -1 looks the same as a failure to the caller.
int LeggeStoriaSiNo() {
  const auto letto = fs::LeggiFileImpostazioni(
      PercorsoProgrammaLettura(QString::fromLatin1(FileStoriaSiNo)), DimensioneMassimaStoriaSiNo);
  if (letto.fallito()) return -1;
  // The first value of the file: what stands before the first comma or line end.
  const QByteArray& testo = letto.valore;
  const qsizetype fine = testo.indexOf('\n');
  // The line is cut at the line feed only; trimming removes the carriage return, so "1\r\n"
  // becomes "1".
  const QString riga =
      QString::fromLatin1(fine < 0 ? testo : testo.left(fine)).section(u',', 0, 0).trimmed();
  // Takes one optional sign and the digits after it, and ignores the rest: "1abc" gives 1. A sign
  // alone, or a number too large for an int, fails the conversion and gives -1.
  qsizetype n = 0;
  if (n < riga.size() && (riga[n] == u'-' || riga[n] == u'+')) ++n;
  while (n < riga.size() && riga[n].isDigit()) ++n;
  bool ok = false;
  const int v = riga.left(n).toInt(&ok);
  return ok ? v : -1;
}

bool ScriveStoriaSiNo(bool attiva) {
  const QString percorso = PercorsoProgrammaScrittura(QString::fromLatin1(FileStoriaSiNo));
  if (percorso.isEmpty()) return false;
  // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed save
  // leaves the old choice in place. An error in the write shows up as a false commit, which is why
  // the write itself is not tested.
  QSaveFile f(percorso);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(attiva ? "1\r\n" : "0\r\n");
  return f.commit();
}

FormParametriStoria::FormParametriStoria()
    : FinestraDialogo(QStringLiteral("FormParametriStoria")) {
  SetCaption(QStringLiteral("Parametri del fotolibro"));
  SetKeyPreview(true);
  Picture11 = new ui::PictureBox(this, QStringLiteral("Picture11"));
  Picture11->Move(30, 60, 321, 90);
  Picture11->SetBorderStyle(1);
  Picture11->SetBackColor(QColor(236, 240, 246));
  LabGestione = new ui::Label(Picture11, QStringLiteral("LabGestione"));
  LabGestione->Move(10, 8, 300, 18);
  LabGestione->SetCaption(QStringLiteral("gestione della storia"));
  LabGestione->SetFontName(QStringLiteral("Arial"));
  LabGestione->SetFontSize(10);
  LabGestione->SetFontBold(true);

  // Builds one choice inside Picture11, with positions relative to that panel: the box is
  // returned, the caption goes out through the reference. With x = 50 the box stands at 50 and the
  // caption at 72.
  auto scelta = [this](const char* nome, const char* didascalia, const char* nomeDidascalia, int x,
                       ui::Label*& etichetta) {
    auto* p = new ui::PictureBox(Picture11, QString::fromLatin1(nome));
    p->Move(x, 44, 16, 16);
    etichetta = new ui::Label(Picture11, QString::fromLatin1(nomeDidascalia));
    etichetta->Move(x + 22, 43, 90, 18);
    etichetta->SetCaption(QString::fromLatin1(didascalia));
    etichetta->SetFontName(QStringLiteral("Arial"));
    etichetta->SetFontSize(10);
    return p;
  };
  Pict_attiva = scelta("Pict_attiva", "attiva", "Picture13", 50, Picture13);
  Pict_disattiva = scelta("Pict_disattiva", "disattiva", "Picture15", 180, Picture15);

  Pict_attenzione = new ui::Label(this, QStringLiteral("Pict_attenzione"));
  Pict_attenzione->Move(30, 165, 321, 60);
  Pict_attenzione->SetCaption(
      QStringLiteral("attenzione:\nl'attivazione della storia può causare\nun rallentamento nella "
                     "disposizione delle foto"));
  Pict_attenzione->SetAlignment(ui::Alignment::Center);
  Pict_attenzione->SetForeColor(QColor(192, 0, 0));
  Pict_attenzione->SetFontName(QStringLiteral("Arial"));
  Pict_attenzione->SetFontSize(9);

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_norm"), 92, 31);
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_norm"), 92, 31);
  PictAnnulla->SetVisible(false);
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetVisible(false);

  // Box and caption share a handler, so a click on either one makes the choice.
  Pict_attiva->Click = [this] { Pict_attiva_Click(); };
  Picture13->Click = [this] { Pict_attiva_Click(); };
  Pict_disattiva->Click = [this] { Pict_disattiva_Click(); };
  Picture15->Click = [this] { Pict_disattiva_Click(); };
  PictOK->Click = [this] { PictOK_Click(); };
  PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
  // The panel and the warning cover part of the form, so they too put the OK button back to its
  // normal picture when the pointer moves over them.
  Picture11->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
  Pict_attenzione->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

void FormParametriStoria::Form_Load() {
  fondazione().FormAttivo = QStringLiteral("FormParametriStoria");
  fondazione().RisultatoDialogo = 0;
  // The frame is set before the two buttons are placed, since both placements work from the form.
  ImpostaCornice(5715, 4905);
  PictOK->Move(142, TopPulsantiBasso(*this, *PictOK));
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  // Only 1 counts as on: 0, any other number and the -1 of an unreadable file all show the history
  // as off.
  StoriaScelta = LeggeStoriaSiNo() == 1;
  MostraScelta();
}

void FormParametriStoria::Form_Unload(int&) { fondazione().StatoFinestre[2] = 0; }

void FormParametriStoria::Form_KeyDown(int& KeyCode, int) { KeyCode = 0; }

void FormParametriStoria::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormParametriStoria::pulsanti_mod_Norm() {
  MostraImmagine(PictOK, QStringLiteral("PictOK_norm"));
}

// Both pictures come from the one field, so exactly one box is ticked; call this after each change
// of StoriaScelta.
void FormParametriStoria::MostraScelta() {
  MostraImmagine(Pict_attiva, StoriaScelta ? QStringLiteral("PictCheck_press")
                                           : QStringLiteral("PictCheck_norm"));
  MostraImmagine(Pict_disattiva, StoriaScelta ? QStringLiteral("PictCheck_norm")
                                              : QStringLiteral("PictCheck_press"));
}

// Nothing outside the form changes until OK, so closing it another way keeps the earlier setting.
void FormParametriStoria::Pict_attiva_Click() {
  StoriaScelta = true;
  MostraScelta();
}

void FormParametriStoria::Pict_disattiva_Click() {
  StoriaScelta = false;
  MostraScelta();
}

void FormParametriStoria::PictOK_Click() {
  statoCanvas().StoriaAttiva = ComeFlag(StoriaScelta);
  // The choice holds for this run in any case; a file that cannot be written is told, since the
  // next start would not know it.
  if (!ScriveStoriaSiNo(StoriaScelta)) {
    StatoFondazione& f = fondazione();
    // The message form takes its lines from the shared state, so they are set before it is shown.
    f.MsgRiga1 = QStringLiteral("ATTENZIONE: la scelta non è stata memorizzata!");
    f.MsgRiga2 = QStringLiteral("Non si può scrivere il file ") +
                 PercorsoProgrammaScrittura(QString::fromLatin1(FileStoriaSiNo));
    f.MsgConAnnulla = Falso;
    forms().FormMsg().ShowModal(this);
  }
  // The form closes whether or not the file was written.
  Unload();
}

void FormParametriStoria::PictOK_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictOK, QStringLiteral("PictOK_giallo"));
}

}  // namespace q4
