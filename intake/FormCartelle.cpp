/*
 * Completes the two-strip dialog for gathering photos from folders: it adds the counters and the
 * folder path, sets the sizes and decides which commands the counts allow. The base constructor
 * must have made the shared controls before this one moves them. Form_Load then prepares the
 * folder for turned copies, lays out the strips, opens the first folder and only afterwards
 * counts. ModoNuovoAlbum is set for as long as the form is loaded and cleared by Form_Unload.
 */
#include "intake/FormCartelle.h"

#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/pointer.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

FormCartelle::FormCartelle() : FinestraDueStrisce(QStringLiteral("FormCartelle")) {
  const auto conteggio = [this](const char* nome, int t) {
    auto* l = new ui::Label(this, QString::fromLatin1(nome));
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontSize(9);
    l->SetFontBold(true);
    l->SetAlignment(ui::Alignment::Right);
    l->Move(880, t, 130, 18);
    l->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
    return l;
  };
  Label1 = conteggio("Label1", 333);
  Label2 = conteggio("Label2", 652);

  LabPercorso2 = new ui::Label(this, QStringLiteral("LabPercorso2"));
  LabPercorso = new ui::Label(this, QStringLiteral("LabPercorso"));
  for (ui::Label* l : {LabPercorso2, LabPercorso}) {
    l->SetCaption(QStringLiteral("percorso cartelle"));
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontSize(9);
    l->SetFontBold(true);
  }
  LabPercorso->SetForeColor(Qt::white);
  LabPercorso2->SetForeColor(Qt::black);
  LabPercorso->Move(14, 700, 480, 18);
  LabPercorso2->Move(15, 701, 480, 18);
  // A caption lies on the dialog's ground: the rotate buttons that share its row show over it
  // and take a click anywhere on their face. The shadow stays under the white text.
  LabPercorso->ZOrder(1);
  // Sent to the back after LabPercorso, so it ends up below it; in the reverse order the black
  // text would cover the white.
  LabPercorso2->ZOrder(1);

  PictAnnulla->MouseDown = [this](int, int, double, double) { PictAnnulla_MouseDown(); };
  // The add and give-back buttons left of the date switch, which shares their bar.
  Pict_giu->Move(590, 330);
  Pict_su->Move(590, 650);
}

FormCartelle::~FormCartelle() = default;

void FormCartelle::Form_Load() {
  StatoFondazione& f = fondazione();
  f.FormAttivo = QStringLiteral("FormCartelle");
  f.ModoNuovoAlbum = QStringLiteral("NuovoAlbum");
  ui::MouseBusy clessidra;
  ImpostaCornice(15285, 11100);
  PictAngolo->Move(1011, 732);
  PictFineDX->Move(1011, 0);
  PictFineBasso->Move(0, 732);
  Picture2->raise();
  Picture2->SetVisible(false);
  f.RisultatoDialogo = 0;

  // The turned copies of this showing go to an empty "FotoTemp".
  if (!f.PercorsoLavoro.isEmpty()) {
    // An existing folder is deleted whole, and it is created again only if that succeeded or it
    // was not there. When the deletion fails the old folder stays in use with whatever is left in
    // it, and loading goes on.
    const QString temp = fs::UnisciPercorso(f.PercorsoLavoro, u"FotoTemp");
    if (!f.FileSystem.FolderExists(temp) || f.FileSystem.DeleteFolder(temp, true).riuscito())
      f.FileSystem.CreateFolder(temp);
  }

  // The strips end at 65 + 262 = 327 and 357 + 289 = 646, each 6 pixels above its counter at 333
  // and 652. A change of height here means moving the counters and arrow buttons set in the
  // constructor.
  ImpostaStriscia(*ImageEnMultiX1, 317, 65, 695, 262, 108, 110, 4, QStringLiteral("220,220,220"));
  ImpostaStriscia(*ImageEnMultiX2, 317, 357, 695, 289, 108, 110, 4, QStringLiteral("220,220,220"));

  // The switch starts on so its step turns it off and loads the tree's folder.
  OrdinaPerData = Vero;
  controllaCheckOrdina();
  CnTreeView1->SetCurrentFolder(QStringLiteral("C:\\"));
  ControllaNrFoto();
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  PictOK->Move(810, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(908, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  PictRuota->SetTop(TopPulsantiBasso(*this, *PictRuota));
  PictRuota_sx->SetTop(TopPulsantiBasso(*this, *PictRuota_sx));
  Picture2->Move((ScaleWidth() - Picture2->Width()) / 2, (ScaleHeight() - Picture2->Height()) / 2);
  TutteScelte = Falso;
  TutteCartella = Falso;
  MostraImmagine(Pict_tutte_giu, QStringLiteral("PictCheck_norm"));
  MostraImmagine(Pict_tutte_su, QStringLiteral("PictCheck_norm"));
  MostraRuota(false);
}

void FormCartelle::Form_Unload(int&) { fondazione().ModoNuovoAlbum.clear(); }

// Both labels carry the same text one pixel apart, so they must change together or the shadow
// would show another path.
void FormCartelle::CartellaCaricata(const QString& path) {
  LabPercorso->SetCaption(path);
  LabPercorso2->SetCaption(path);
}

// Takes the counts from the strips and derives the rest from them, so it has to run after any
// change to either. With 12 photos in the folder and none chosen, the last indexes become 11 and
// -1, the date switch shows, OK is hidden and only the add button looks active. The first chosen
// photo hides the switch and brings up OK.
void FormCartelle::ControllaNrFoto() {
  TotaleFotoCartella = ImageEnMultiX1->ThumbTotal();
  TotaleFotoScelte = ImageEnMultiX2->ThumbTotal();
  UltimaFotoCartella = TotaleFotoCartella - 1;
  UltimaFotoScelta = TotaleFotoScelte - 1;
  PictOrdina->SetVisible(TotaleFotoScelte == 0);
  Label1->SetCaption(QStringLiteral("totale foto = ") + QString::number(TotaleFotoCartella));
  Label2->SetCaption(QStringLiteral("totale foto = ") + QString::number(TotaleFotoScelte));
  PictOK->SetVisible(false);
  MostraImmagine(Pict_giu, QStringLiteral("Pict_giu_norm"));
  MostraImmagine(Pict_su, QStringLiteral("Pict_su_norm"));
  if (TotaleFotoCartella > 0) MostraImmagine(Pict_giu, QStringLiteral("Pict_giu_press"));
  if (TotaleFotoScelte >= 1) {
    PictOK->SetVisible(true);
    MostraImmagine(Pict_su, QStringLiteral("Pict_su_press"));
  }
}

void FormCartelle::PictEsci_Click() {
  // A click during a long step is dropped, not kept for later: closing now would unload the form
  // while that step still works on its strips.
  if (Occupato()) return;
  fondazione().RisultatoDialogo = 0;
  Unload();
}

void FormCartelle::PictAnnulla_MouseDown() {
  if (Occupato()) return;
  fondazione().RisultatoDialogo = 0;
  Unload();
}

}  // namespace q4
