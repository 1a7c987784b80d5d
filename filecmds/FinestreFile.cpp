/*
 * Runs the windows for choosing a saved album, naming an album, and picking an export folder or an
 * archive to import. The choice is left in shared state: the first two windows use
 * DialogoAnnullato and the album's name, the folder windows RisultatoDialogo and CartellaScelta.
 * Loading a window presets the cancelled value, so closing it without confirming counts as a
 * cancel. The caller must read the result after the window closes and carry out the opening,
 * saving, export or import; deleting an album is the one job done here.
 */
#include "filecmds/FinestreFile.h"

#include <QDir>
#include <QFileInfo>

#include "album/DatiAlbum.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/keys.h"
#include "platform/forms/pointer.h"
#include "project/NomeAlbum.h"
#include "project/SalvaLibro.h"

namespace q4 {

namespace {

// The pointer over a button: every button back at rest, then its own picture.
void Giallo(FinestraDialogo* w, ui::PictureBox* p, const QString& immagine,
            std::function<bool()> quando = {}) {
  // The picture name and the condition are copied into the handler because it runs long after this
  // call. The condition is asked at every move, so a button follows the current state of its
  // window; without one the picture always changes.
  p->MouseMove = [w, p, immagine, quando](int, int, double, double) {
    w->pulsanti_mod_Norm();
    if (!quando || quando()) p->SetPicture(ImmaginePulsanti(immagine));
  };
}

}  // namespace

QStringList ElencoAlbumSalvati(const QString& percorsoDati) { return AlbumSalvati(percorsoDati); }

// ---- the album list ---------------------------------------------------------------------------

FormApri::FormApri() : FinestraDialogo(QStringLiteral("FormApri")) {
  SetCaption(QStringLiteral("Apri un fotolibro"));
  SetKeyPreview(true);
  Label4 = new ui::Label(this, QStringLiteral("Label4"));
  Label4->Move(20, 50, 200, 18);
  Label4->SetCaption(QStringLiteral("Elenco"));
  List1 = new ui::ListBox(this, QStringLiteral("List1"));
  List1->Move(20, 70, 446, 260);
  List1->SetFontName(QStringLiteral("Arial"));
  List1->SetFontSize(9.75);
  List1->DblClick = [this] { PictApri_Click(); };
  // Return opens the selected album and Escape cancels. The key is zeroed whatever it was, so a
  // typed letter goes no further.
  List1->KeyPress = [this](int& k) {
    if (k == 27) {
      fondazione().DialogoAnnullato = Vero;
      Unload();
    } else if (k == 13) {
      PictApri_Click();
    }
    k = 0;
  };
  PictApri = CreaPulsante(QStringLiteral("PictApri"), QStringLiteral("PictElenco_norm"), 79, 31);
  PictApri->SetToolTipText(QStringLiteral("apre quarnelo selezionato"));
  PictApri->Click = [this] { PictApri_Click(); };
  PictApri->MouseDown = [this](int, int, double, double) {
    MostraImmagine(PictApri, QStringLiteral("PictElenco_Press"));
  };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_norm"), 92, 31);
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictCancella =
      CreaPulsante(QStringLiteral("PictCancella"), QStringLiteral("PictCancella_norm"), 92, 31);
  PictCancella->SetToolTipText(QStringLiteral("cancella quarnelo selezionato"));
  PictCancella->Click = [this] { PictCancella_Click(); };
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictAnnulla_Click(); };
  // With an empty list the open and delete buttons do not light up. ElencoVuoto is read when the
  // pointer moves, not now, so a list emptied by a deletion counts at once.
  Giallo(this, PictApri, QStringLiteral("PictElenco_giallo"), [this] { return !ElencoVuoto; });
  Giallo(this, PictCancella, QStringLiteral("PictCancella_Giallo"),
         [this] { return !ElencoVuoto; });
  Giallo(this, PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  Giallo(this, PictChiudi, QStringLiteral("PictEsci_Giallo"));
  // The pointer can go from a button straight onto the label or the list, so these put the buttons
  // back at rest as the bare window does.
  Label4->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
  List1->MouseMove = Label4->MouseMove;
}

void FormApri::Form_Load() {
  ImpostaCornice(7290, 5835);
  fondazione().FormAttivo = QStringLiteral("FormApri");
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  const int top = TopPulsantiBasso(*this, *PictApri);
  PictApri->Move(151, top);
  PictAnnulla->Move(231, top + 1);
  PictCancella->Move(350, top);
  // Opening an album clears this; the cancel and close buttons simply unload and leave it set.
  fondazione().DialogoAnnullato = Vero;
  ApreLIsta();
}

void FormApri::Form_Activate() { List1->SetFocus(); }

void FormApri::Form_KeyDown(int& KeyCode, int) {
  // Copied first, because the caller's key is zeroed before the tests below.
  const int k = KeyCode;
  KeyCode = 0;  // the selection changes with the mouse alone
  if (k == ui::vk::Escape) {
    Unload();
  } else if (k == ui::vk::Return) {
    PictApri_Click();
  } else if (k == ui::vk::Delete) {
    PictCancella_Click();
  }
}

void FormApri::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormApri::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_norm"));
  // With an empty list the two buttons are hidden and ApreLIsta has already given them their
  // resting pictures.
  if (!ElencoVuoto) {
    MostraImmagine(PictApri, QStringLiteral("PictElenco_norm"));
    MostraImmagine(PictCancella, QStringLiteral("PictCancella_norm"));
  }
}

void FormApri::ApreLIsta() {
  List1->Clear();
  for (const QString& n : ElencoAlbumSalvati(fondazione().PercorsoDati)) List1->AddItem(n);
  // The method also runs after a deletion, so the buttons are first brought back to full use and
  // then switched off if no album is left.
  PictApri->SetEnabled(true);
  PictCancella->SetEnabled(true);
  PictApri->SetVisible(true);
  PictCancella->SetVisible(true);
  ElencoVuoto = false;
  if (List1->ListCount() == 0) {
    PictApri->SetEnabled(false);
    PictCancella->SetEnabled(false);
    PictApri->SetVisible(false);
    PictCancella->SetVisible(false);
    ElencoVuoto = true;
    MostraImmagine(PictApri, QStringLiteral("PictElenco_norm"));
    MostraImmagine(PictCancella, QStringLiteral("PictCancella_norm"));
  }
  // Selects the last album. With an empty list this is -1, no selection, which the open and delete
  // actions both test for.
  List1->SetListIndex(List1->ListCount() - 1);
  nuovoAlbum().ChiediTipoStampante = Falso;
}

void FormApri::PictApri_Click() {
  fondazione().DialogoAnnullato = Falso;
  // With nothing selected the name becomes empty although the window counts as confirmed, so the
  // caller has to handle an empty name. Both values are set before the window unloads.
  album().NomeAlbum = List1->ListIndex() >= 0 ? List1->Text() : QString();
  Unload();
}

void FormApri::PictCancella_Click() {
  // The Delete key also leads here, even while the button is hidden, so the selection and the
  // visibility are tested again.
  if (List1->ListIndex() < 0 || !PictCancella->Visible()) return;
  MostraImmagine(PictCancella, QStringLiteral("PictCancella_Press"));
  // Kept in a member because cancella reads the name from there after the question.
  AlbumDaCancellare = List1->Text();
  // The open album is refused before any question is asked. The names are compared exactly,
  // including upper and lower case.
  if (AlbumDaCancellare == album().NomeAlbum) {
    MostraDueRighe(QStringLiteral("Non puoi cancellare l'album!") + AlbumDaCancellare,
                   QStringLiteral("E' aperto!"), false, this);
    return;
  }
  MostraDueRighe(QStringLiteral("Vuoi veramente cancellare l'album:"), AlbumDaCancellare, true,
                 this);
  MostraImmagine(PictCancella, QStringLiteral("PictCancella_norm"));
  // Only -1 counts as consent; any other way out of the question leaves the album alone.
  if (fondazione().RisultatoDialogo == -1) cancella();
}

void FormApri::cancella() {
  const StatoFondazione& f = fondazione();
  const QString cartella = CartellaProgetti(f.PercorsoDati) + u'/' + AlbumDaCancellare;
  // A folder that is already gone is no error: the list is just filled again, and the entry
  // disappears if the album is no longer found.
  if (f.FileSystem.FolderExists(cartella)) {
    // Only a folder of "progetti" is ever removed, and what could not be is said.
    const fs::Esito e = CancellaCartellaInProgetti(cartella, f.PercorsoDati);
    ui::DoEvents();
    // The message names the path at which the deletion failed, which may lie deeper than the
    // album's own folder.
    if (e.fallito())
      MostraDueRighe(QStringLiteral("ATTENZIONE: non è stato possibile cancellare l'album ") +
                         AlbumDaCancellare,
                     e.descrizione() + QStringLiteral(": ") + e.percorso, false, this);
  }
  SetMousePointer(ui::MousePointer::Default);
  // The list is filled again from the data folder instead of losing one entry, so an album that
  // could not be deleted can still appear.
  ApreLIsta();
}

// DialogoAnnullato still has the value set by Form_Load, so unloading is enough.
void FormApri::PictAnnulla_Click() { Unload(); }

// ---- the album name ---------------------------------------------------------------------------

FormSalva::FormSalva() : FinestraDialogo(QStringLiteral("FormSalva")) {
  SetCaption(QStringLiteral("Salva il fotolibro"));
  SetKeyPreview(true);
  Label1 = new ui::Label(this, QStringLiteral("Label1"));
  Label1->Move(28, 70, 320, 20);
  Label1->SetCaption(QStringLiteral("nome del fotolibro"));
  TextNomeAlbum = new ui::TextBox(this, QStringLiteral("TextNomeAlbum"));
  TextNomeAlbum->Move(28, 100, 314, 22);
  TextNomeAlbum->SetBorderStyle(0);
  TextNomeAlbum->SetBackColor(QColor(0xe0, 0xe0, 0xe0));
  TextNomeAlbum->SetForeColor(QColor(64, 64, 64));
  TextNomeAlbum->SetFontName(QStringLiteral("Arial"));
  TextNomeAlbum->SetFontSize(8.25);
  TextNomeAlbum->SetFontBold(true);
  TextNomeAlbum->KeyPress = [this](int& k) { TextNomeAlbum_KeyPress(k); };
  // The whole name is selected, so typing replaces the proposed one.
  TextNomeAlbum->GotFocus = [this] { TextNomeAlbum->selectAll(); };
  TextNomeAlbum->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
  PictSalva = CreaPulsante(QStringLiteral("PictSalva"), QStringLiteral("PictSalva_Press"), 92, 31);
  PictSalva->SetToolTipText(QStringLiteral("salva il folotibro col nome scelto"));
  PictSalva->Click = [this] { PictSalva_Click(); };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->SetToolTipText(QStringLiteral("chiude la videata senza salvare"));
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictAnnulla->MouseDown = [this](int, int, double, double) {
    MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  };
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { Unload(); };
  // Reads the text at each pointer move: with an empty name the save and cancel buttons do not
  // light up.
  const auto pieno = [this] { return !TextNomeAlbum->Text().isEmpty(); };
  Giallo(this, PictSalva, QStringLiteral("PictSalva_Giallo"), pieno);
  Giallo(this, PictAnnulla, QStringLiteral("PictAnnulla_Giallo"), pieno);
  Giallo(this, PictChiudi, QStringLiteral("PictEsci_press"));
}

void FormSalva::Form_Load() {
  ImpostaCornice(5565, 3885);
  fondazione().FormAttivo = QStringLiteral("FormSalva");
  // The current album's name is proposed, so saving under the same name takes a single Return.
  TextNomeAlbum->SetText(album().NomeAlbum);
  // Set before the user can act: the close button and Escape unload without touching it, and so
  // count as a cancel.
  fondazione().DialogoAnnullato = Vero;
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  const int top = TopPulsantiBasso(*this, *PictSalva);
  PictSalva->Move(114, top);
  PictAnnulla->Move(202, top + 1);
}

void FormSalva::Form_Activate() {
  TextNomeAlbum->SetFocus();
  TextNomeAlbum->selectAll();
}

void FormSalva::Form_KeyDown(int& KeyCode, int) {
  // Only Escape is consumed. Zeroing every key, as the album list does, would stop the typing in
  // the text box.
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    Unload();
  }
}

void FormSalva::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormSalva::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  // The untrimmed text decides here: a name of spaces alone keeps the buttons visible, while
  // PictSalva_Click trims it and does nothing.
  const bool pieno = !TextNomeAlbum->Text().isEmpty();
  if (pieno) {
    MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
    MostraImmagine(PictSalva, QStringLiteral("PictSalva_Press"));
  }
  // Visibility is settled here, when the pointer moves, and not at each keystroke. Return in the
  // text box saves without needing the button.
  PictAnnulla->SetVisible(pieno);
  PictSalva->SetVisible(pieno);
}

void FormSalva::TextNomeAlbum_KeyPress(int& KeyAscii) {
  // Return is zeroed so that it saves and does not also reach the text.
  if (KeyAscii == 13) {
    KeyAscii = 0;
    PictSalva_Click();
    return;
  }
  // Codes below 32 pass through untouched; Backspace (8), for instance, must still work.
  if (KeyAscii < 32) return;  // editing keys
  // The range is tested first, so TastoVietato is asked only about codes 32 to 255. The euro sign,
  // 8364, is dropped without asking.
  if (KeyAscii > 255 || TastoVietato(KeyAscii)) KeyAscii = 0;
}

void FormSalva::PictSalva_Click() {
  const QString nome = TextNomeAlbum->Text().trimmed();
  // The saver must never receive an empty name.
  if (nome.isEmpty()) return;
  fondazione().DialogoAnnullato = Falso;
  // The trimmed name is stored, so " Mare " becomes "Mare". An empty one has already returned,
  // leaving the window open and the album's name as it was.
  album().NomeAlbum = nome;
  Unload();
}

void FormSalva::PictAnnulla_Click() {
  fondazione().DialogoAnnullato = Vero;
  Unload();
}

// ---- the folder windows -----------------------------------------------------------------------

FinestraCartella::FinestraCartella(const QString& nome, const QString& titolo)
    : FinestraDialogo(nome) {
  SetCaption(titolo);
  SetKeyPreview(true);
  // Controls common to both folder windows are made here without a place; the constructor of each
  // derived window positions the tree and labels, and its Form_Load the buttons.
  CnTreeView1 = new ui::CnTreeView(this, QStringLiteral("CnTreeView1"));
  Label4 = new ui::Label(this, QStringLiteral("Label4"));
  Label4->SetCaption(QStringLiteral("percorso"));
  LabPercorso = new ui::Label(this, QStringLiteral("LabPercorso"));
  LabPercorso->SetBorderStyle(1);
  LabPercorso->SetBackColor(Qt::white);
  PictOk = CreaPulsante(QStringLiteral("PictOk"), QStringLiteral("PictOK_press"), 92, 31);
  PictOk->SetToolTipText(QStringLiteral("conferma la scelta della cartella selezionata"));
  // The handler runs at the click, when the object is complete, so it reaches the derived window's
  // PictOk_Click. A direct call in this constructor could not.
  PictOk->Click = [this] { PictOk_Click(); };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictChiudiElenco =
      CreaPulsante(QStringLiteral("PictChiudiElenco"), QStringLiteral("PictEsci_Giallo"), 24, 22);
  PictChiudiElenco->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudiElenco->Click = [this] { PictAnnulla_Click(); };
}

void FinestraCartella::Form_KeyDown(int& KeyCode, int) {
  const int k = KeyCode;
  KeyCode = 0;
  if (k == ui::vk::Escape)
    PictAnnulla_Click();
  else if (k == ui::vk::Return && dynamic_cast<FormScegliAlbum*>(this))
    PictOk_Click();
}

void FinestraCartella::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FinestraCartella::PictAnnulla_Click() {
  // Zero tells the caller that nothing was chosen. CartellaScelta may still hold a path, so
  // RisultatoDialogo has to be tested first.
  fondazione().RisultatoDialogo = 0;
  Unload();
}

FormPercorso::FormPercorso()
    : FinestraCartella(QStringLiteral("FormPercorso"), QStringLiteral("Esporta il fotolibro")) {
  CnTreeView1->Move(15, 50, 370, 410);
  Label4->Move(15, 466, 200, 16);
  LabPercorso->Move(15, 484, 370, 36);
  // The handler is attached in the constructor, so it is already in place when Form_Load sets the
  // starting folder.
  CnTreeView1->SelChanged = [this](const QString& p) { CnTreeView1_SelChanged(p); };
  Giallo(this, PictOk, QStringLiteral("PictOK_giallo"));
  Giallo(this, PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  Giallo(this, PictChiudiElenco, QStringLiteral("PictEsci_press"));
}

void FormPercorso::Form_Load() {
  StatoFondazione& f = fondazione();
  f.FormAttivo = QStringLiteral("FormPercorso");
  // Preset to cancelled; PictOk_Click turns it into -1 after its check.
  f.RisultatoDialogo = 0;
  ImpostaCornice(6105, 8625);
  PosizionaPulsanteChiudi(*this, *PictChiudiElenco, 1);
  const int top = TopPulsantiBasso(*this, *PictOk);
  PictOk->Move(110, top);
  PictAnnulla->Move(210, top + 1);
  // The top of the user's folders stands for the system's "C:\".
  CnTreeView1->SetCurrentFolder(CnTreeView1->RootFolder());
}

void FormPercorso::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudiElenco, QStringLiteral("PictEsci_Giallo"));
  MostraImmagine(PictOk, QStringLiteral("PictOK_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
}

void FormPercorso::CnTreeView1_SelChanged(const QString& percorso) {
  // Stored without a check: the folder is tested when OK is pressed, as it may vanish in the
  // meantime.
  fondazione().CartellaScelta = percorso;
  LabPercorso->SetCaption(percorso);
}

void FormPercorso::PictOk_Click() {
  const QString& scelta = fondazione().CartellaScelta;
  // Covers both no choice at all and a folder that no longer exists. The window stays open after
  // the message, so the user can choose again.
  if (scelta.isEmpty() || !QFileInfo(scelta).isDir()) {
    MostraDueRighe(QStringLiteral("Devi scegliere un percorso valido!"), QString(), false, this);
    return;
  }
  fondazione().RisultatoDialogo = -1;
  Unload();
}

FormScegliAlbum::FormScegliAlbum()
    : FinestraCartella(QStringLiteral("FormScegliAlbum"), QStringLiteral("Importa un fotolibro")) {
  CnTreeView1->Move(15, 50, 300, 300);
  Label4->Move(15, 356, 200, 16);
  LabPercorso->Move(15, 374, 300, 36);
  Label5 = new ui::Label(this, QStringLiteral("Label5"));
  Label5->Move(330, 50, 250, 16);
  Label5->SetCaption(QStringLiteral("fotolibri esportati"));
  File1 = new ui::FileListBox(this, QStringLiteral("File1"));
  File1->Move(330, 70, 250, 320);
  // The list shows zip archives alone, so an archive with another extension cannot be picked.
  File1->SetPattern(QStringLiteral("*.zip"));
  File1->Click = [this] { File1_Click(); };
  CnTreeView1->SelChanged = [this](const QString& p) { CnTreeView1_SelChanged(p); };
  Giallo(this, PictOk, QStringLiteral("PictOK_giallo"));
  Giallo(this, PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  Giallo(this, PictChiudiElenco, QStringLiteral("PictEsci_Giallo"));
  // The shared frame gave the buttons the export window's resting pictures: this window's own.
  pulsanti_mod_Norm();
}

void FormScegliAlbum::Form_Load() {
  StatoFondazione& f = fondazione();
  f.FormAttivo = QStringLiteral("FormScegliAlbum");
  ImpostaCornice(9060, 6705);
  f.RisultatoDialogo = 0;
  const int top = TopPulsantiBasso(*this, *PictOk);
  PictOk->Move(380, top);
  PictAnnulla->Move(472, top + 1);
  PosizionaPulsanteChiudi(*this, *PictChiudiElenco, 1);
  CnTreeView1->SetCurrentFolder(CnTreeView1->RootFolder());
  // Cleared after the tree is set, because the tree's handler writes the same field. Confirming
  // then takes an archive chosen or listed afterwards.
  f.CartellaScelta.clear();
}

void FormScegliAlbum::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudiElenco, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictOk, QStringLiteral("PictOK_norm"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_norm"));
}

void FormScegliAlbum::CnTreeView1_SelChanged(const QString& percorso) {
  StatoFondazione& f = fondazione();
  if (!QFileInfo(percorso).isDir()) {
    // A folder that cannot be read: the tree goes back to the one the list shows.
    if (!cartellaElencata_.isEmpty()) CnTreeView1->SetCurrentFolder(cartellaElencata_);
    return;
  }
  f.CartellaScelta = percorso;
  LabPercorso->SetCaption(percorso);
  // The list must be refilled before its count and index are read below, or they would describe
  // the previous folder.
  File1->SetPath(percorso);
  // Recorded only for a folder that passed the test, so a later failure returns to one that was
  // readable.
  cartellaElencata_ = percorso;
  if (File1->ListCount() > 0) File1->SetListIndex(0);
  // Replaces the folder stored above with the path of the selected archive: "/a" with "x.zip"
  // first gives "/a/x.zip". A folder without archives gives an empty text, and OK is hidden.
  f.CartellaScelta = File1->ListIndex() >= 0 ? percorso + u'/' + File1->FileName() : QString();
  PictOk->SetVisible(File1->ListIndex() >= 0);
}

void FormScegliAlbum::File1_Click() {
  // A click on the empty part of the list may select nothing, and then the earlier choice stands.
  if (File1->ListIndex() < 0) return;
  // The same field holds a folder in the export window and an archive here, so its reader must
  // know which window was shown.
  fondazione().CartellaScelta = CnTreeView1->CurrentFolder() + u'/' + File1->FileName();
  PictOk->SetVisible(true);
}

void FormScegliAlbum::PictOk_Click() {
  // Only an archive of the list is confirmed.
  const QString& scelta = fondazione().CartellaScelta;
  // Return leads here even while OK is hidden, so the selection is tested again. The file test
  // catches an archive removed after it was listed.
  if (File1->ListIndex() < 0 || scelta.isEmpty() || !QFileInfo(scelta).isFile()) {
    MostraDueRighe(QStringLiteral("Devi scegliere un percorso valido!"), QString(), false, this);
    return;
  }
  // Set only after the tests; with -1 the caller finds the full path of an existing archive in
  // CartellaScelta.
  fondazione().RisultatoDialogo = -1;
  Unload();
}

}  // namespace q4
