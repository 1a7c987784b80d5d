/*
 * Shows a message above and below a strip of thumbnails and returns whether OK was chosen.
 * MostraFotoFuoriMisura puts the texts, the photo paths and the OK-alone switch into fondazione(),
 * opens the window and reads the answer back from there. Form_Load fills the strip, sets the
 * texts, lets AdattaAlTesto settle the height and places the buttons last. The answer starts at 0
 * and only PictOK_Click changes it.
 */
#include "foundation/FormMsgFotoMin.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TestoMessaggio.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

FormMsgFotoMin::FormMsgFotoMin() : FinestraDialogo(QStringLiteral("FormMsgFotoMin")) {
  Label1 = new TestoMessaggio(this, QStringLiteral("Label1"));
  Label2 = new TestoMessaggio(this, QStringLiteral("Label2"));
  for (ui::Label* l : {Label1, Label2}) {
    l->SetTransparent(true);
    l->SetAlignment(ui::Alignment::Center);
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontSize(12);
    l->SetFontBold(true);
    l->SetForeColor(QColor(255, 0, 0));
    l->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
  }
  // Text, strip and text stand one under the other: 48 to 90, 94 to 290 and 296 to 338.
  // AdattaAlTesto counts on this order when it moves things down.
  Label1->Move(10, 48, 386, 42);
  Label2->Move(10, 296, 386, 42);

  ImageEnMultiX1 = new imaging::ThumbStrip(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX1->setGeometry(13, 94, 380, 196);

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictAnnulla->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  PictChiudi->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

void FormMsgFotoMin::Form_Load() {
  StatoFondazione& s = fondazione();
  s.FormAttivo = QStringLiteral("FormMsgFotoMin");
  ImpostaCornice(6090, 6000);

  imaging::ThumbStrip& strip = *ImageEnMultiX1;
  strip.ThumbWidth(90);
  strip.ThumbHeight(80);
  strip.ThumbGapX(10);
  strip.ThumbGapY(1);
  strip.StripColor(QStringLiteral("128,128,128"));
  strip.SetStripColor(QStringLiteral("240,240,240"));
  strip.StripFlagF(true);
  strip.StripSettingG(12);
  strip.StripSettingA(1);
  strip.StripSettingC(0);
  strip.StripFlagG(false);
  strip.StripSettingD(3);
  strip.StripSettingH(1);
  strip.StripFlagC(true);
  strip.ThumbKeepDamaged(true);  // a photo cut short is listed too, without picture
  // Entry 0 is never shown. A photo that cannot be read keeps its place and its caption.
  for (qsizetype i = 1; i < s.FotoFuoriMisura.size(); ++i) {
    const QString& percorso = s.FotoFuoriMisura.at(i);
    // The count before the insertion is the index of the new last thumbnail: path 1 goes to index
    // 0, path 2 to index 1. The caption needs the same index, so it is kept.
    const int indice = strip.ThumbCount();
    strip.ThumbInsertFile(indice, percorso);
    strip.ThumbSetText(indice, 2, QFileInfo(percorso).fileName());
  }

  Label1->SetCaption(TestoEtichetta(s.MsgRiga1));
  Label2->SetCaption(TestoEtichetta(s.MsgRiga2));
  // Has to run after the captions are set and before the bottom buttons are placed: it may change
  // the window's height and does not move the buttons itself.
  AdattaAlTesto();
  s.RisultatoDialogo = 0;

  PictChiudi->Move(360, 6);
  PictOK->SetLeft(116);
  PictAnnulla->SetLeft(209);
  PictOK->SetTop(TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->SetTop(PictOK->Top() + 1);
  PictAnnulla->SetVisible(true);
  // StatoIntake[1] asks for OK alone. At 15 twips to the pixel the window is 406 wide, and (406 -
  // 92) / 2 puts the button at 157, in the middle.
  if (s.StatoIntake[1] != Falso) {
    PictOK->SetLeft(157);
    PictAnnulla->SetVisible(false);
  }
}

void FormMsgFotoMin::AdattaAlTesto() {
  // Each text taller than its box takes the room it needs; what lies below moves down and the
  // window grows by as much, within the screen.
  int crescita = 0;
  // Makes one box as tall as its text and moves the controls listed with it. A box is not made
  // smaller: when the text fits, nothing changes.
  const auto cresce = [&](ui::Label* testo, std::initializer_list<QWidget*> sotto) {
    // A text 60 high in Label1's box of 42 needs 18 more: the strip goes from 94 to 112 and Label2
    // from 296 to 314.
    const int serve = AltezzaTesto(testo) - testo->Height();
    if (serve <= 0) return;
    testo->SetHeight(testo->Height() + serve);
    for (QWidget* w : sotto) w->move(w->x(), w->y() + serve);
    crescita += serve;
  };
  cresce(Label1, {ImageEnMultiX1, Label2});
  // Nothing to move here: the buttons below get their tops in Form_Load afterwards.
  cresce(Label2, {});
  if (crescita == 0) return;
  int alta = Height() + crescita;
  // Without a screen to ask, the height is not limited.
  if (QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen())
    alta = std::min(alta, schermo->availableGeometry().height());
  SetHeight(alta);
  // The borders follow the height just set.
  PosizionaBordi();
}

void FormMsgFotoMin::Form_KeyDown(int& KeyCode, int) {
  TastiOkEsc(KeyCode, [this] { PictOK_Click(); });
}

void FormMsgFotoMin::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// PictAnnulla is left out because no handler here changes its picture.
void FormMsgFotoMin::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
}

void FormMsgFotoMin::PictOK_Click() {
  fondazione().RisultatoDialogo = -1;
  Unload();
}

// Neither this nor the close button writes an answer, so the 0 from Form_Load stands.
void FormMsgFotoMin::PictAnnulla_Click() { Unload(); }
void FormMsgFotoMin::PictChiudi_Click() { Unload(); }

void FormMsgFotoMin::PictOK_MouseMove(int, int, double, double) {
  // Resetting after the yellow picture was set would wipe it out again.
  pulsanti_mod_Norm();
  MostraImmagine(PictOK, QStringLiteral("PictOK_giallo"));
}

bool MostraFotoFuoriMisura(const QString& riga1, const QString& riga2, const QStringList& foto,
                           bool soloOk) {
  StatoFondazione& f = fondazione();
  f.MsgRiga1 = riga1;
  f.MsgRiga2 = riga2;
  // The empty entry in front fills place 0, which Form_Load skips. Two photos make a list of three
  // and two thumbnails; without the entry the first photo would be missing.
  f.FotoFuoriMisura = QStringList{QString()} + foto;
  f.StatoIntake[1] = ComeFlag(soloOk);
  f.RisultatoDialogo = 0;
  forms().FormMsgFotoMin().ShowModal();
  // Back to Falso, so that the next use offers Annulla again unless it asks for OK alone.
  f.StatoIntake[1] = Falso;
  return f.RisultatoDialogo == -1;
}

}  // namespace q4
