/*
 * Lets the user pick a single photo: the tree loads a folder into the thumbnail strip, a click
 * records an index, and OK turns that index into a file name. The result travels through shared
 * state: Form_Load clears it, PictOK_Click fills it in, and ScegliUnaFoto reads it once the modal
 * dialog has closed. Loading a folder lets events run, so occupato_ makes the handlers for OK,
 * closing, rotation and folder changes do nothing until it has finished.
 */
#include "intake/FormSceltaFoto.h"

#include "album/RoutineFoto.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/BloccoInput.h"
#include "intake/CaricaFotoCartella.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/keys.h"
#include "platform/forms/pointer.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

FormSceltaFoto::FormSceltaFoto() : FinestraDialogo(QStringLiteral("FormSceltaFoto")) {
  CnTreeView1 = new ui::CnTreeView(this, QStringLiteral("CnTreeView1"));
  CnTreeView1->Move(12, 47, 316, 600);
  CnTreeView1->SelChanged = [this](const QString& p) { CnTreeView1_SelChanged(p); };
  ImageEnMultiX1 = new imaging::ThumbStrip(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX1->resize(670, 600);
  ImageEnMultiX1->ThumbClick = [this](int i) { IndiceFotoScelta = i; };
  ImageEnMultiX1->StripMouseDown = [this](int button, int, int, int) {
    // Mnu_ruota is created further down in this constructor; that is no problem, since the lambda
    // looks it up only when the strip is pressed.
    if (!occupato_ && button == 1) Mnu_ruota->Popup(ui::PopupMenu::Align::Center);
  };
  ImageEnMultiX1->StripMouseMove = [this](int, int, int) { pulsanti_mod_Norm(); };
  // A canvas with no place in the window, which both rotations hand to RuotaFotoMiniatura.
  ImageEnX2 = std::make_unique<imaging::ImageCanvas>();

  const PannelloProgresso pannello = CreaPannelloProgresso(this, 329, 288);
  Picture2 = pannello.Picture2;
  LabCaricamentiInCorso = pannello.LabCaricamentiInCorso;
  Barra = pannello.Barra;

  Label1 = new ui::Label(this, QStringLiteral("Label1"));
  Label1->SetFontName(QStringLiteral("Arial"));
  Label1->SetFontSize(9);
  Label1->SetFontBold(true);
  Label1->SetAlignment(ui::Alignment::Right);
  Label1->Move(870, 652, 130, 18);
  Label1->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
  // The two labels form one shadowed text: the black one, created first and so lying underneath,
  // sits one pixel to the right of the white one. They must therefore always get the same caption.
  LabPercorso2 = new ui::Label(this, QStringLiteral("LabPercorso2"));
  LabPercorso = new ui::Label(this, QStringLiteral("LabPercorso"));
  for (ui::Label* l : {LabPercorso2, LabPercorso}) {
    l->SetCaption(QStringLiteral("Label2"));
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontSize(9);
    l->SetFontBold(true);
  }
  LabPercorso->SetForeColor(Qt::white);
  LabPercorso2->SetForeColor(Qt::black);
  LabPercorso->Move(14, 660, 480, 18);
  LabPercorso2->Move(15, 660, 480, 18);

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictOK->SetToolTipText(QStringLiteral("conferma"));
  PictOK->Click = [this] { PictOK_Click(); };
  GialloAlPassaggio(PictOK, QStringLiteral("PictOK_giallo"));
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  // Closes on the press, without waiting for the click. RisultatoDialogo keeps the 0 from
  // Form_Load, so this counts as no choice.
  PictAnnulla->MouseDown = [this](int, int, double, double) {
    if (!occupato_) Unload();
  };
  GialloAlPassaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_Giallo"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata ed esce senza salvare le scelte"));
  PictEsci->Click = [this] { PictEsci_Click(); };
  GialloAlPassaggio(PictEsci, QStringLiteral("PictEsci_press"));
  PictRuota = new ui::PictureBox(this, QStringLiteral("PictRuota"));
  PictRuota->Move(600, 0, 40, 30);
  PictRuota->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictRuota_Press")));
  PictRuota_sx = new ui::PictureBox(this, QStringLiteral("PictRuota_sx"));
  PictRuota_sx->Move(550, 0, 40, 30);
  PictRuota_sx->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictRuota_sx_Press")));
  PictRuota->Click = [this] { PictRuota_Click(); };
  PictRuota_sx->Click = [this] { PictRuota_sx_Click(); };

  Mnu_ruota = std::make_unique<ui::PopupMenu>(QStringLiteral("Mnu_ruota"), QStringLiteral("ruota"));
  Mnu_orario =
      Mnu_ruota->Add(QStringLiteral("Mnu_orario"), QStringLiteral("ruota di 90° in senso orario"));
  Mnu_antiorario = Mnu_ruota->Add(QStringLiteral("Mnu_antiorario"),
                                  QStringLiteral("ruota di 90° in senso antiorario"));
  // The menu shares its handlers with the two rotation buttons. Form_Load hides those buttons, so
  // the menu is how the user reaches a rotation.
  Mnu_orario->Click = [this] { PictRuota_Click(); };
  Mnu_antiorario->Click = [this] { PictRuota_sx_Click(); };
}

FormSceltaFoto::~FormSceltaFoto() = default;

void FormSceltaFoto::Form_Load() {
  StatoFondazione& f = fondazione();
  ui::MouseBusy clessidra;
  ImpostaCornice(15360, 10755);
  f.FormAttivo = QStringLiteral("FormSceltaFoto");
  // The shared state outlives the dialog, so an earlier choice must be cleared or it would still
  // be there after a cancel.
  nuovoAlbum().FotoScelta.clear();
  Picture2->raise();
  f.RisultatoDialogo = 0;
  Picture2->Move(329, 288);
  Picture2->SetVisible(false);

  imaging::ThumbStrip& s = *ImageEnMultiX1;
  s.ThumbWidth(105);
  s.ThumbHeight(100);
  s.StripSettingE(6);
  s.move(338, 47);
  s.StripFlagF(true);
  s.StripSettingG(0);
  s.StripSettingA(1);
  s.ThumbGapX(4);
  s.ThumbGapY(4);
  s.StripSettingC(0);
  s.StripFlagG(false);
  s.StripColor(QStringLiteral("255,255,255"));
  s.StripSettingD(3);
  s.SetStripColor(QStringLiteral("220,220,220"));
  s.StripSettingH(1);
  s.StripFlagD(true);
  s.StripFlagE(false);

  CnTreeView1->SetCurrentFolder(QStringLiteral("C:\\"));
  ControllaNrFoto();
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  const int alto = TopPulsantiBasso(*this, *PictOK);
  PictOK->Move(814, alto);
  PictRuota->SetTop(TopPulsantiBasso(*this, *PictRuota));
  PictRuota_sx->SetTop(TopPulsantiBasso(*this, *PictRuota_sx));
  PictAnnulla->Move(908, alto + 1);

  if (!f.PercorsoLavoro.isEmpty()) {
    const QString temp = fs::UnisciPercorso(f.PercorsoLavoro, u"FotoTemp");
    // The folder is created when it is missing or has just been deleted, which leaves it empty. If
    // the deletion fails, the creation is skipped and the existing folder stays.
    if (!f.FileSystem.FolderExists(temp) || f.FileSystem.DeleteFolder(temp, true).riuscito())
      f.FileSystem.CreateFolder(temp);
  }
  PictRuota->SetVisible(false);
  PictRuota_sx->SetVisible(false);
}

void FormSceltaFoto::ControllaNrFoto() {
  StatoNuovoAlbum& s = nuovoAlbum();
  s.FotoSelezionate = std::int16_t(ImageEnMultiX1->ThumbTotal());
  Label1->SetCaption(QStringLiteral("totale foto = ") + QString::number(s.FotoSelezionate));
  // Hiding the button does not block the Return key, which calls PictOK_Click directly; that
  // method therefore checks for a photo itself.
  PictOK->SetVisible(s.FotoSelezionate != 0);
}

void FormSceltaFoto::CnTreeView1_SelChanged(const QString& path) {
  // The loading lets events run, so another folder could be selected in the middle of it and start
  // a second load inside the first. Such a selection is dropped, not kept for later.
  if (occupato_) return;
  occupato_ = true;
  {
    BloccoInput blocco;
    // Hidden because the count behind it is about to change; ControllaNrFoto shows it again if the
    // new folder has photos.
    PictOK->SetVisible(false);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("caricamento anteprime in corso...."));
    CnTreeView1->SetVisible(false);
    Picture2->SetVisible(true);
    Picture2->raise();
    ImageEnMultiX1->setEnabled(false);
    CaricaFotoCartella(*this, *ImageEnMultiX1, path, Label1);
    // The index of an earlier folder would name another photo, or none, in this one.
    IndiceFotoScelta = 0;
    ImageEnMultiX1->setEnabled(true);
    // Waiting events run while occupato_ is still set, so the handlers that test it ignore clicks
    // left over from the loading.
    ui::DoEvents();
    Picture2->SetVisible(false);
  }
  occupato_ = false;
  nuovoAlbum().CartellaScelta = path;
  LabPercorso->SetCaption(path);
  LabPercorso2->SetCaption(path);
  ControllaNrFoto();
  CnTreeView1->SetVisible(true);
  ui::DoEvents();
}

void FormSceltaFoto::Form_KeyDown(int& KeyCode, int) {
  // The code is copied before KeyCode is cleared, and the clearing comes before the busy test, so
  // keys are swallowed during a loading too.
  const int k = KeyCode;
  KeyCode = 0;  // neither the tree nor the strip takes a key
  if (occupato_) return;
  if (k == ui::vk::Escape)
    PictEsci_Click();
  else if (k == ui::vk::Return)
    PictOK_Click();
}

void FormSceltaFoto::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormSceltaFoto::pulsanti_mod_Norm() {
  PictRuota->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictRuota_Press")));
  PictRuota_sx->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictRuota_sx_Press")));
  MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  // The close button works the other way round from the rest: yellow is its resting picture and
  // PictEsci_press the one shown under the pointer, as set in the constructor.
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_Giallo"));
}

void FormSceltaFoto::PictOK_Click() {
  if (occupato_) return;
  // The name is looked up only now, from the last index clicked. Loading a folder sets that index
  // to 0, so OK without any click returns the first photo.
  const QString foto = ImageEnMultiX1->ThumbFileName(IndiceFotoScelta);
  if (foto.isEmpty()) return;  // no photo there: nothing to return
  nuovoAlbum().FotoScelta = foto;
  // Both results must be in place before Unload, because ScegliUnaFoto reads them as soon as the
  // dialog has closed.
  fondazione().RisultatoDialogo = -1;
  Unload();
}

void FormSceltaFoto::PictEsci_Click() {
  if (occupato_) return;
  fondazione().RisultatoDialogo = 0;
  Unload();
}

void FormSceltaFoto::PictRuota_Click() {
  // An empty strip has no thumbnail even for index 0, so there is nothing to turn.
  if (occupato_ || ImageEnMultiX1->ThumbCount() == 0) return;
  ui::MouseBusy clessidra;
  // Positive angles turn anticlockwise here, so the clockwise menu entry passes -90 and the other
  // passes 90.
  RuotaFotoMiniatura(std::int16_t(IndiceFotoScelta), -90, *ImageEnMultiX1, *ImageEnX2);
  ImageEnMultiX1->StripUpdatesEnabled(true);
}

void FormSceltaFoto::PictRuota_sx_Click() {
  if (occupato_ || ImageEnMultiX1->ThumbCount() == 0) return;
  ui::MouseBusy clessidra;
  RuotaFotoMiniatura(std::int16_t(IndiceFotoScelta), 90, *ImageEnMultiX1, *ImageEnX2);
  ImageEnMultiX1->StripUpdatesEnabled(true);
}

// ShowModal returns only after the dialog has closed. A photo comes back only when the result is
// -1 and a name is present; every other case gives nullopt. The name is returned as a copy, so the
// clearing done at the next opening does not affect it.
std::optional<QString> ScegliUnaFoto() {
  forms().FormSceltaFoto().ShowModal();
  if (fondazione().RisultatoDialogo != -1 || nuovoAlbum().FotoScelta.isEmpty()) return std::nullopt;
  return nuovoAlbum().FotoScelta;
}

}  // namespace q4
