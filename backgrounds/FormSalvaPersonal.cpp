/*
 * Runs three dialogs: the export of the personal backgrounds, their import, and the naming of a
 * new folder. The two copy windows share a base that owns the folder tree, the path label, the
 * help picture and the progress bar, while each derived window attaches its own click to
 * PictSalva. The selected folder travels from the tree to PercorsoCorrente and the label, and the
 * save handlers read it back from the label. They run the copy in place, with Avanza as its
 * progress callback, and hand the result to FineCopia, which reports and closes. The naming dialog
 * returns its answer through shared state: the name in sfondiPersonali(), accepted or cancelled in
 * fondazione().DialogoAnnullato.
 */
#include "backgrounds/FormSalvaPersonal.h"

#include <QDir>

#include "album/SfondiPersonali.h"
#include "backgrounds/ArchivioSfondi.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/keys.h"
#include "platform/forms/pointer.h"
#include "platform/shell/Attesa.h"

namespace q4 {

// ---- what both windows share ------------------------------------------------------------------

FinestraCopiaSfondi::FinestraCopiaSfondi(const QString& nome, const QString& titolo)
    : FinestraDialogo(nome) {
  SetCaption(titolo);
  SetKeyPreview(true);
  CnTreeView1 = new ui::CnTreeView(this, QStringLiteral("CnTreeView1"));
  CnTreeView1->Move(15, 52, 435, 372);
  CnTreeView1->SelChanged = [this](const QString& p) { CnTreeView1_SelChanged(p); };
  Label2 = new ui::Label(this, QStringLiteral("Label2"));
  Label2->Move(15, 434, 120, 16);
  Label2->SetCaption(QStringLiteral("percorso:"));
  LabPercorso = new ui::Label(this, QStringLiteral("LabPercorso"));
  LabPercorso->Move(15, 452, 435, 40);
  LabPercorso->SetBorderStyle(1);

  Pict_aiuto = new ui::PictureBox(this, QStringLiteral("Pict_aiuto"));
  // The help covers the whole tree with a small margin: the tree spans 15 to 450 across and 52 to
  // 424 down, the picture 10 to 455 and 48 to 428. While it is visible on top, a click in that
  // area closes the help and does not select a folder.
  Pict_aiuto->Move(10, 48, 445, 380);
  // `nome` is the name the derived window passes in, so each window looks up its help picture in
  // its own archive.
  Pict_aiuto->SetPicture(Immagine(ArchivioFinestra(nome), QStringLiteral("Pict_aiuto")));
  Pict_aiuto->Click = [this] { Pict_aiuto_Click(); };
  Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
  Timer1->SetEnabled(false);
  Timer1->SetInterval(30000);
  Timer1->Tick = [this] { Timer1_Timer(); };

  const PannelloPagine pannello = CreaPannelloPagine(this, 23, 241);
  Picture6 = pannello.Picture6;
  LabPagine = pannello.LabPagine;

  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  GialloAlPassaggio(PictChiudi, QStringLiteral("PictEsci_Giallo"));
  PictInfo = CreaPulsante(QStringLiteral("PictInfo"), QStringLiteral("PictInfo_press"), 24, 22);
  PictInfo->SetToolTipText(QStringLiteral("informazioni su esporta sfondi"));
  PictInfo->Click = [this] { PictInfo_Click(); };
  // No Click is attached here: the derived constructors do it, because export and import run
  // different copies. A new window built on this base must attach its own.
  PictSalva = CreaPulsante(QStringLiteral("PictSalva"), QStringLiteral("PictSalva_Press"), 92, 31);
  PictSalva->SetToolTipText(QStringLiteral("salva gli sfondi"));
  GialloAlPassaggio(PictSalva, QStringLiteral("PictSalva_Giallo"));
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->SetToolTipText(QStringLiteral("chiude la videata senza salvare"));
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  GialloAlPassaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  PictAnnulla->MouseDown = [this](int, int, double, double) {
    MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  };
  // The labels run the same reset as the form's own mouse move, so a highlighted button returns to
  // its normal picture also when the pointer leaves it towards a label.
  for (ui::Label* l : {Label2, LabPercorso})
    l->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

// Zeroing KeyCode, which arrives by reference, marks the key as used. Escape takes the path of the
// close button and so leaves DialogoAnnullato as it stands.
void FinestraCopiaSfondi::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    PictChiudi_Click();
  }
}

void FinestraCopiaSfondi::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// Keeps the field and the label in step. The label is more than display: the save handlers take
// the folder to copy from its caption.
void FinestraCopiaSfondi::CnTreeView1_SelChanged(const QString& percorso) {
  PercorsoCorrente = percorso;
  LabPercorso->SetCaption(percorso);
}

void FinestraCopiaSfondi::Timer1_Timer() {
  Pict_aiuto->SetVisible(false);
  // Only running out of time marks the help as seen; a click on the picture hides it without the
  // mark. The Form_Load of both copy windows reads the mark to decide whether the help opens by
  // itself.
  sfondiPersonali().AiutoBackupVisto = true;
  Timer1->SetEnabled(false);
}

void FinestraCopiaSfondi::Pict_aiuto_Click() {
  Timer1->SetEnabled(false);
  Pict_aiuto->SetVisible(false);
}

void FinestraCopiaSfondi::PictInfo_Click() {
  Pict_aiuto->SetVisible(true);
  Pict_aiuto->ZOrder(0);
  // Off and on again restarts the countdown, so help asked for while the timer is already running
  // gets the full interval and not just what was left of it.
  Timer1->SetEnabled(false);
  Timer1->SetEnabled(true);
}

void FinestraCopiaSfondi::PictAnnulla_Click() {
  // Set here explicitly because the naming dialog writes the same flag and leaves it Falso after
  // an accepted name.
  fondazione().DialogoAnnullato = Vero;
  Unload();
}

void FinestraCopiaSfondi::PictChiudi_Click() { Unload(); }

// A call with `fatti` 0 opens a new format: it sets the label, empties the bar and works out the
// step from that format's total. Later calls depend on those two stored values, so each format has
// to start with 0. The inner bar starts hidden to the left and slides in: with a width of 200 and
// a step of 4, 25 files done put it at -200 + 100 = -100, half in view.
void FinestraCopiaSfondi::Avanza(const QString& etichetta, int fatti, int totale) {
  if (fatti == 0) {
    LabPagine->SetCaption(etichetta);
    larghezzaBarra_ = AzzeraBarraProgresso(*this);
    passo_ = PassoBarraProgresso(*this, totale);
  } else if (auto* interna = findChild<ui::PictureBox*>(QStringLiteral("PictBarrettaInterna"))) {
    interna->SetLeft(static_cast<int>(-larghezzaBarra_ + passo_ * static_cast<float>(fatti)));
  }
  // The copy runs inside the click handler, so pending events, repainting included, get their turn
  // here. The save handlers disable the window beforehand, which keeps a second click from
  // starting another copy in the middle of this one.
  ui::DoEvents();
}

// Undoes what the save handlers set up (panel, disabled window, hourglass) before showing the
// message, then closes the window whatever the outcome. Files that failed to copy and entries the
// restore refused are counted apart, and a run can have both.
void FinestraCopiaSfondi::FineCopia(const EsitoCopiaSfondi& esito) {
  Picture6->SetVisible(false);
  setEnabled(true);
  SetMousePointer(ui::MousePointer::Default);
  if (esito.falliti == 0 && esito.scartati == 0) {
    MostraDueRighe(QStringLiteral("copia effettuata con successo!"), QString());
  } else if (esito.scartati == 0) {
    MostraDueRighe(QStringLiteral("ATTENZIONE: %1 file non sono stati copiati.").arg(esito.falliti),
                   esito.primoErrore);
  } else {
    // What the restore left in the backup, named, the first few of a long list.
    constexpr int mostrati = 6;
    // A list shorter than the limit is taken whole. With 9 names the first 6 are shown, followed
    // by "... e altri 3".
    QStringList nomi = esito.nomiScartati.mid(0, mostrati);
    if (esito.nomiScartati.size() > mostrati)
      nomi.append(QStringLiteral("... e altri %1").arg(esito.nomiScartati.size() - mostrati));
    QString riga1 = QStringLiteral(
                        "ATTENZIONE: %1 file della cartella scelta non sono sfondi "
                        "e non sono stati ripristinati:")
                        .arg(esito.scartati);
    // With both kinds of trouble the failures go first, and the opening "ATTENZIONE: " is cut from
    // the second sentence so that it appears once. The error text is filled in by the last arg(),
    // so a "%1" inside it is not taken for a placeholder.
    if (esito.falliti > 0)
      riga1 = QStringLiteral("ATTENZIONE: %1 file non sono stati copiati (%2).\r")
                  .arg(esito.falliti)
                  .arg(esito.primoErrore) +
              riga1.mid(QStringLiteral("ATTENZIONE: ").size());
    MostraDueRighe(riga1, nomi.join(u'\r'));
  }
  Unload();
}

// ---- backup ---------------------------------------------------------------------------------

FormSalvaPersonal::FormSalvaPersonal()
    : FinestraCopiaSfondi(QStringLiteral("FormSalvaPersonal"),
                          QStringLiteral("Esporta gli sfondi personali")) {
  PictNuovaCartella = CreaPulsante(QStringLiteral("PictNuovaCartella"),
                                   QStringLiteral("PictNuovaCartella_press"), 92, 31);
  PictNuovaCartella->SetToolTipText(
      QStringLiteral("apre la videata per creare una nuova cartella"));
  PictNuovaCartella->Click = [this] { PictNuovaCartella_Click(); };
  PictNuovaCartella->MouseMove = [this](int, int, double, double) {
    MostraImmagine(PictNuovaCartella, QStringLiteral("PictNuovaCartella_giallo"));
  };
  GialloAlPassaggio(PictInfo, QStringLiteral("PictInfo_Giallo"));
  PictSalva->Click = [this] { PictSalva_Click(); };
}

void FormSalvaPersonal::Form_Load() {
  ImpostaCornice(6980, 8520);
  fondazione().FormAttivo = QStringLiteral("FormSalvaPersonal");
  // The answer starts as cancelled; PictSalva_Click turns it to Falso just before the copy begins.
  fondazione().DialogoAnnullato = Vero;
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  PosizionaPulsanteChiudi(*this, *PictInfo, 2);
  const int top = TopPulsantiBasso(*this, *PictAnnulla);
  PictSalva->Move(15, top - 1);
  // Each button is placed from the one before it, with a gap of 10: at a width of 92, PictAnnulla
  // lands at 15 + 92 + 10 = 117 and PictNuovaCartella at 219. The order of these moves therefore
  // matters.
  PictAnnulla->Move(15 + PictSalva->Width() + 10, top);
  PictNuovaCartella->Move(PictAnnulla->Left() + PictAnnulla->Width() + 10, top);
  PercorsoCorrente = LeggeCartellaSpeciale(5);
  aggiornaPath();
  Pict_aiuto->SetVisible(!sfondiPersonali().AiutoBackupVisto);
  Pict_aiuto->ZOrder(0);
  // Starts the countdown that hides the help. Timer1_Timer switches the timer off again, so it
  // fires once.
  Timer1->SetEnabled(true);
  CnTreeView1->SetFocus();
}

void FormSalvaPersonal::Form_Activate() { CnTreeView1->SetFocus(); }

void FormSalvaPersonal::pulsanti_mod_Norm() {
  MostraImmagine(PictInfo, QStringLiteral("PictInfo_press"));
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  MostraImmagine(PictSalva, QStringLiteral("PictSalva_Press"));
  MostraImmagine(PictNuovaCartella, QStringLiteral("PictNuovaCartella_press"));
}

void FormSalvaPersonal::aggiornaPath() {
  ui::DoEvents();
  CnTreeView1->SetCurrentFolder(PercorsoCorrente);
  // Written here directly, so that the caption the save reads is right even if the tree reports no
  // change of selection.
  LabPercorso->SetCaption(PercorsoCorrente);
  CnTreeView1->SetFocus();
  ui::DoEvents();
}

void FormSalvaPersonal::PictNuovaCartella_Click() {
  StatoSfondiPersonali& s = sfondiPersonali();
  s.PercorsoPadre = PercorsoCorrente;
  // The naming dialog and the line that builds the new path both append the name directly, so the
  // parent must end with "/": "/home/u" becomes "/home/u/", then "/home/u/backup".
  if (!s.PercorsoPadre.endsWith(u'/')) s.PercorsoPadre += u'/';
  forms().FormSalvaNomeCartella().ShowModal(this);
  // Leaves before PercorsoCorrente is touched, so a cancelled name keeps the folder selected until
  // now.
  if (fondazione().DialogoAnnullato) return;
  PercorsoCorrente = s.PercorsoPadre + s.NomeNuovaCartella;
  ui::DoEvents();
  fondazione().FileSystem.CreateFolder(PercorsoCorrente);
  ui::DoEvents();
  shell::Attendi(1000);
  ui::DoEvents();
  CnTreeView1->SetFocus();
  CnTreeView1_SelChanged(PercorsoCorrente);
  // CnTreeView1_SelChanged overwrites PercorsoCorrente, so a selection reported while the tree
  // moves could replace the new folder. The copy keeps its path, and the explicit call after the
  // move puts it back.
  const QString scelto = PercorsoCorrente;
  CnTreeView1->SetCurrentFolder(scelto);
  CnTreeView1_SelChanged(scelto);
  aggiornaPath();
}

void FormSalvaPersonal::PictSalva_Click() {
  // Disabled before the copy starts, since Avanza lets events through while it runs; FineCopia
  // enables the window again.
  setEnabled(false);
  SetMousePointer(ui::MousePointer::Hourglass);
  Picture6->SetVisible(true);
  Picture6->ZOrder(0);
  fondazione().DialogoAnnullato = Falso;
  PercorsoScelto = LabPercorso->Caption().trimmed();
  const EsitoCopiaSfondi esito =
      BackupSfondi(PercorsoScelto, [this](const FormatoSfondi& f, int fatti, int totale) {
        Avanza(f.etichetta, fatti, totale);
      });
  FineCopia(esito);
}

// ---- restore --------------------------------------------------------------------------------

FormSalvaPersonalRestore::FormSalvaPersonalRestore()
    : FinestraCopiaSfondi(QStringLiteral("FormSalvaPersonalRestore"),
                          QStringLiteral("Importa gli sfondi personali")) {
  PictSalva->Click = [this] { PictSalva_Click(); };
}

void FormSalvaPersonalRestore::misureMin() {
  ImpostaCornice(6980, 8520);
  const int top = TopPulsantiBasso(*this, *PictSalva);
  PictAnnulla->Move(15, top + 1);
  PictSalva->Move(15 + PictAnnulla->Width() + 10, top);
}

void FormSalvaPersonalRestore::Form_Load() {
  misureMin();
  // The import registers under the export window's name, so FormAttivo holds the same value for
  // both copy windows.
  fondazione().FormAttivo = QStringLiteral("FormSalvaPersonal");
  fondazione().DialogoAnnullato = Vero;
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  PosizionaPulsanteChiudi(*this, *PictInfo, 2);
  // The system's "c:" stands for the top of the user's folders here.
  PercorsoCorrente = CnTreeView1->RootFolder();
  aggiornaPath();
  Pict_aiuto->SetVisible(!sfondiPersonali().AiutoBackupVisto);
  Pict_aiuto->ZOrder(0);
}

void FormSalvaPersonalRestore::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  MostraImmagine(PictSalva, QStringLiteral("PictSalva_Press"));
}

void FormSalvaPersonalRestore::aggiornaPath() {
  ui::DoEvents();
  CnTreeView1->SetCurrentFolder(PercorsoCorrente);
  LabPercorso->SetCaption(PercorsoCorrente);
  ui::DoEvents();
}

void FormSalvaPersonalRestore::PictSalva_Click() {
  setEnabled(false);
  SetMousePointer(ui::MousePointer::Hourglass);
  PercorsoScelto = LabPercorso->Caption().trimmed();
  // Tested before the panel appears and before DialogoAnnullato changes. This exit does not reach
  // FineCopia, so it must enable the window and restore the pointer itself; the window stays open
  // for another choice.
  if (!ContieneBackupSfondi(PercorsoScelto)) {
    MostraDueRighe(QStringLiteral("ATTENZIONE:"),
                   QStringLiteral("la cartella scelta NON contiene sfondi!"));
    setEnabled(true);
    SetMousePointer(ui::MousePointer::Default);
    return;
  }
  Picture6->SetVisible(true);
  Picture6->ZOrder(0);
  fondazione().DialogoAnnullato = Falso;
  const EsitoCopiaSfondi esito =
      RipristinaSfondi(PercorsoScelto, [this](const FormatoSfondi& f, int fatti, int totale) {
        Avanza(f.etichetta, fatti, totale);
      });
  FineCopia(esito);
}

// ---- the name of a new folder ---------------------------------------------------------------

FormSalvaNomeCartella::FormSalvaNomeCartella()
    : FinestraDialogo(QStringLiteral("FormSalvaNomeCartella")) {
  SetCaption(QStringLiteral("Nuova cartella"));
  SetKeyPreview(true);
  Picture1 = new ui::PictureBox(this, QStringLiteral("Picture1"));
  Picture1->Move(20, 60, 330, 30);
  Picture1->SetPicture(Immagine(ArchivioFinestra(QStringLiteral("FormSalvaNomeCartella")),
                                QStringLiteral("Picture1")));
  TextNomeCartella = new ui::TextBox(this, QStringLiteral("TextNomeCartella"));
  TextNomeCartella->Move(28, 104, 314, 22);
  TextNomeCartella->SetBorderStyle(0);
  TextNomeCartella->SetBackColor(QColor(224, 224, 224));
  TextNomeCartella->SetForeColor(QColor(64, 64, 64));
  TextNomeCartella->SetFontName(QStringLiteral("Arial"));
  TextNomeCartella->SetFontSize(8.25);
  TextNomeCartella->SetFontBold(true);
  TextNomeCartella->KeyPress = [this](int& k) { TextNomeCartella_KeyPress(k); };
  // Selecting the whole text lets the first key typed replace the proposed name.
  TextNomeCartella->GotFocus = [this] { TextNomeCartella->selectAll(); };
  TextNomeCartella->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };

  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  PictSalva = CreaPulsante(QStringLiteral("PictSalva"), QStringLiteral("PictSalva_Press"), 92, 31);
  PictSalva->SetToolTipText(QStringLiteral("salva il nome della cartella"));
  PictSalva->Click = [this] { PictSalva_Click(); };
  GialloAlPassaggio(PictSalva, QStringLiteral("PictSalva_Giallo"));
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->SetToolTipText(QStringLiteral("chiude la videata senza salvare"));
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  GialloAlPassaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
}

void FormSalvaNomeCartella::Form_Load() {
  ImpostaCornice(5565, 3885);
  fondazione().FormAttivo = QStringLiteral("FormSalva");
  TextNomeCartella->SetText(QStringLiteral("backup sfondi personali fotolibro"));
  fondazione().DialogoAnnullato = Vero;
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  const int top = TopPulsantiBasso(*this, *PictSalva);
  PictSalva->Move(114, top);
  PictAnnulla->Move(202, top + 1);
}

void FormSalvaNomeCartella::Form_Activate() {
  TextNomeCartella->SetFocus();
  TextNomeCartella->selectAll();
}

void FormSalvaNomeCartella::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    PictChiudi_Click();
  } else if (KeyCode == ui::vk::Return) {
    KeyCode = 0;
    PictSalva_Click();
  }
}

void FormSalvaNomeCartella::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormSalvaNomeCartella::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  MostraImmagine(PictSalva, QStringLiteral("PictSalva_Press"));
  PictAnnulla->SetVisible(true);
  PictSalva->SetVisible(true);
}

void FormSalvaNomeCartella::TextNomeCartella_KeyPress(int& KeyAscii) {
  if (KeyAscii == 13) {
    KeyAscii = 0;
    PictSalva_Click();
    return;
  }
  // Codes below 32 are control characters, such as Backspace (8), and must pass for editing to
  // work. Of the rest, a forbidden one is set to 0 and so dropped.
  if (KeyAscii >= 32 && TastoVietato(KeyAscii)) KeyAscii = 0;
}

// Checks the name itself first, then whether the parent already has such a folder; either refusal
// leaves the dialog open with the text intact. Nothing is created here: the name is stored and the
// flag set to Falso only after both checks, and PictNuovaCartella_Click then creates the folder.
void FormSalvaNomeCartella::PictSalva_Click() {
  const QString nome = TextNomeCartella->Text().trimmed();
  StatoSfondiPersonali& s = sfondiPersonali();
  // A pasted name is checked whole: the keys alone are filtered while typing.
  if (const auto motivo = MotivoNomeCartellaNonValido(nome)) {
    MostraDueRighe(QStringLiteral("ATTENZIONE:"), *motivo);
    return;
  }
  if (fondazione().FileSystem.FolderExists(s.PercorsoPadre + nome)) {
    MostraDueRighe(QStringLiteral("ATTENZIONE:"), QStringLiteral("la cartella esiste già."));
    return;
  }
  s.NomeNuovaCartella = nome;
  fondazione().DialogoAnnullato = Falso;
  Unload();
}

void FormSalvaNomeCartella::PictAnnulla_Click() {
  fondazione().DialogoAnnullato = Vero;
  Unload();
}

// Counts as a cancel without setting the flag: it still holds the Vero of Form_Load, because
// PictSalva_Click changes it only when it is about to close.
void FormSalvaNomeCartella::PictChiudi_Click() { Unload(); }

}  // namespace q4
