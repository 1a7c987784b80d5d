/*
 * Fills a thumbnail strip with the files FotoCancellabili returns for the working folder and
 * deletes the selected ones after a modal confirmation. The constructor creates the controls and
 * wires their events; Form_Load then places them and ends by calling RiempiLista. The strip itself
 * holds the selection: the counter, the select-all step and the deletion read it from there. Both
 * long loops run under a BloccoInput and call DoEvents, so the progress bar moves while
 * Form_KeyDown swallows the keys. Questions and answers pass through the shared state of
 * fondazione(): texts and flags are set before FormMsg opens, RisultatoDialogo is read after it
 * closes.
 */
#include "intake/FormCancellaFotoNavig.h"

#include <QFileInfo>
#include <vector>

#include "album/FinestraPagina.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/BloccoInput.h"
#include "intake/FotoCancellabili.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/keys.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

FormCancellaFotoNavig::FormCancellaFotoNavig()
    : FinestraDialogo(QStringLiteral("FormCancellaFotoNavig")) {
  ImageEnMultiX1 = new imaging::ThumbStrip(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX1->ThumbClick = [this](int) {
    Label1->SetCaption(QStringLiteral("selezionate: ") +
                       QString::number(ImageEnMultiX1->SelectedCount()));
  };
  // The selection can change without a click on a thumbnail, so the counter is refreshed from this
  // event as well as from ThumbClick.
  ImageEnMultiX1->StripSelectionChanged = [this] {
    Label1->SetCaption(QStringLiteral("selezionate: ") +
                       QString::number(ImageEnMultiX1->SelectedCount()));
  };
  ImageEnMultiX1->StripMouseMove = [this](int, int, int) { pulsanti_mod_Norm(); };

  const auto etichetta = [this](const char* nome, int l) {
    auto* e = new ui::Label(this, QString::fromLatin1(nome));
    e->SetFontName(QStringLiteral("Arial"));
    e->SetFontSize(9);
    e->SetFontBold(true);
    e->Move(l, 684, 200, 18);
    return e;
  };
  Label1 = etichetta("Label1", 16);
  Label2 = etichetta("Label2", 230);

  const PannelloProgresso pannello = CreaPannelloProgresso(this, 0, 0);
  Picture2 = pannello.Picture2;
  LabCaricamentiInCorso = pannello.LabCaricamentiInCorso;
  Barra = pannello.Barra;

  Pict_cancella_tutto = CreaPulsante(QStringLiteral("Pict_cancella_tutto"),
                                     QStringLiteral("Pict_cancella_tutto_press"), 92, 31);
  Pict_cancella_tutto->SetToolTipText(QStringLiteral("elimina dalla lista le foto selezionate"));
  Pict_cancella_tutto->Click = [this] { Pict_cancella_tutto_Click(); };
  GialloAlPassaggio(Pict_cancella_tutto, QStringLiteral("Pict_cancella_tutto_giallo"));
  PictTutte = new ui::PictureBox(this, QStringLiteral("PictTutte"));
  // The size of its picture, wider than the other buttons': its caption shows whole.
  PictTutte->Move(0, 0, 120, 31);
  PictTutte->SetAutoSize(true);
  PictTutte->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictTutte_press")));
  PictTutte->Click = [this] { PictTutte_Click(); };
  // The pictures of this button come from ImmaginePulsantiBis, so it has its own hover handler
  // where the other buttons use GialloAlPassaggio; pulsanti_mod_Norm puts the normal picture back
  // from the same source.
  PictTutte->MouseMove = [this](int, int, double, double) {
    PictTutte->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictTutte_giallo")));
  };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->MouseDown = [this](int, int, double, double) { Unload(); };
  GialloAlPassaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata ed esce senza salvare le scelte"));
  PictEsci->Click = [this] { PictEsci_Click(); };
  PictEsci->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

void FormCancellaFotoNavig::Form_Load() {
  // Lives until Form_Load returns, so the busy pointer also covers the filling of the strip at the
  // end.
  ui::MouseBusy clessidra;
  StatoFondazione& f = fondazione();
  ImpostaCornice(15285, 11100);
  PictAngolo->Move(1011, 732);
  PictFineDX->Move(1011, 0);
  PictFineBasso->Move(0, 732);
  f.FormAttivo = QStringLiteral("FormCancellaFotoNavig");
  f.RisultatoDialogo = 0;
  Picture2->raise();
  Picture2->SetVisible(false);
  Picture2->Move((ScaleWidth() - Picture2->Width()) / 2, (ScaleHeight() - Picture2->Height()) / 2);

  imaging::ThumbStrip& s = *ImageEnMultiX1;
  s.ThumbWidth(130);
  s.ThumbHeight(110);
  s.ThumbGapX(8);
  s.ThumbGapY(8);
  // The strip ends at 61 + 614 = 675, which leaves 9 pixels above the two counters the constructor
  // placed at 684.
  s.setGeometry(16, 61, 985, 614);
  s.StripSettingE(7);
  s.StripFlagF(true);
  s.StripSettingG(12);
  s.StripSettingA(1);
  s.StripSettingC(0);
  s.StripFlagG(true);
  s.StripColor(QStringLiteral("255,255,255"));
  s.StripSettingD(3);
  s.SetStripColor(QStringLiteral("220,220,220"));
  s.StripSettingH(1);
  s.StripFlagD(true);
  s.StripFlagB(true);
  s.StripSettingF(4);
  // The photos to delete are taken several at once, by Ctrl+click and Shift+click.
  s.StripFlagE(true);

  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  Pict_cancella_tutto->Move(800, TopPulsantiBasso(*this, *Pict_cancella_tutto));
  PictAnnulla->Move(900, TopPulsantiBasso(*this, *PictAnnulla));
  // The wider select-all button keeps the others' gap of 8 pixels before the delete button.
  PictTutte->Move(Pict_cancella_tutto->Left() - 8 - PictTutte->Width(),
                  TopPulsantiBasso(*this, *PictTutte));
  RiempiLista();
}

void FormCancellaFotoNavig::RiempiLista() {
  StatoFondazione& f = fondazione();
  imaging::ThumbStrip& s = *ImageEnMultiX1;
  s.ThumbClear();
  s.ThumbAutoOrientation(true);
  const QStringList foto = FotoCancellabili(f.PercorsoLavoro);
  s.ThumbReadAhead(foto);
  // Starts with one empty entry, so the photos count from 1: three photos give four entries, and
  // thumbnail 0 is entry 1. Code that goes from a strip index to FotoAlbum must add 1.
  QStringList elenco(1);
  for (const QString& p : foto) {
    const int n = s.ThumbCount();
    s.ThumbInsertFile(n, p);
    s.ThumbSetText(n, 2, QFileInfo(p).fileName());
    elenco << p;
  }
  // While the dialog is open FotoAlbum is the list it shows.
  album().FotoAlbum = elenco;
  int nellaStriscia = 0;
  if (const FinestraPagina* e = statoPagine().VistaEditorPagine; e && e->ImageEnMultiX1)
    nellaStriscia = e->ImageEnMultiX1->ThumbCount();
  Label2->SetCaption(QStringLiteral("totale: ") + QString::number(nellaStriscia));
  s.setVisible(false);
  s.SelectedThumb(0);
  s.setVisible(true);
  Pict_cancella_tutto->SetVisible(s.ThumbCount() >= 1);
  Label1->SetCaption(QStringLiteral("selezionate: ") + QString::number(s.SelectedCount()));
}

// A key is used up by setting KeyCode to 0. While a BloccoInput is held this happens to every key,
// so neither Esc nor Delete can start a second step inside a running loop's DoEvents. Delete hides
// behind no visibility check: with nothing selected it ends at the count test of
// Pict_cancella_tutto_Click.
void FormCancellaFotoNavig::Form_KeyDown(int& KeyCode, int) {
  if (BloccoInput::Attivo()) {
    KeyCode = 0;
  } else if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    PictEsci_Click();
  } else if (KeyCode == ui::vk::Delete) {
    KeyCode = 0;
    Pict_cancella_tutto_Click();
  }
}

void FormCancellaFotoNavig::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// Undoes the hover pictures of all four buttons at once. It runs when the pointer moves over the
// form, the strip or the close button, so a button added with a hover picture needs its normal one
// restored here too.
void FormCancellaFotoNavig::pulsanti_mod_Norm() {
  MostraImmagine(Pict_cancella_tutto, QStringLiteral("Pict_cancella_tutto_press"));
  PictTutte->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictTutte_press")));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
}

void FormCancellaFotoNavig::PictTutte_Click() {
  imaging::ThumbStrip& s = *ImageEnMultiX1;
  {
    // DoEvents below handles waiting events in the middle of the loop; the lock has to be in place
    // before the first of them and goes away at the end of this block.
    BloccoInput blocco;
    s.MultiSelectEnabled(true);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("seleziona le foto"));
    Picture2->SetVisible(true);
    const float inizio = -float(AzzeraBarraProgresso(*this));
    const float passo = PassoBarraProgresso(*this, s.ThumbCount());
    for (int i = 0; i < s.ThumbCount(); ++i) {
      Label1->SetCaption(QStringLiteral("selezionate: ") + QString::number(i + 1));
      // Worked out from the start each time, so truncation does not add up. With a start of -200
      // and a step of 0.5, i = 4 gives -198, while adding a step truncated to 0 would never move
      // the bar.
      Barra.PictBarrettaInterna->SetLeft(int(inizio + passo * float(i)));
      // Thumbnails already selected are passed over; multiple selection was switched on above so
      // that each call adds to the selection, and it is switched off again after the loop.
      if (!s.ThumbIsSelected(i)) s.SelectedThumb(i);
      ui::DoEvents();
    }
    Label1->SetCaption(QStringLiteral("selezionate: ") + QString::number(s.ThumbCount()));
    s.MultiSelectEnabled(false);
    s.StripRefresh();
  }
  Picture2->SetVisible(false);
}

void FormCancellaFotoNavig::Pict_cancella_tutto_Click() {
  StatoFondazione& f = fondazione();
  imaging::ThumbStrip& s = *ImageEnMultiX1;
  if (s.SelectedCount() == 0) return;
  f.MsgRiga1 = QStringLiteral("confermi la cancellazione delle foto selezionate?");
  f.MsgRiga2 = QStringLiteral("Attenzione perché non é possibile annullare questa cancellazione!");
  // The flag is shared by every message, so it is set back as soon as this one closes; otherwise
  // the next message would inherit it. Only an answer of -1 goes on to delete, and any other value
  // leaves files and selection as they were.
  f.MsgConAnnulla = Vero;
  forms().FormMsg().ShowModal();
  f.MsgConAnnulla = Falso;
  if (f.RisultatoDialogo != -1) return;

  QStringList nonCancellate;
  {
    BloccoInput blocco;
    Picture2->SetVisible(true);
    PictEsci->SetVisible(false);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("elabora le foto da cancellare"));
    // The selected indexes are gathered first and then worked through from the last to the first,
    // because removing a thumbnail shifts those after it. With 1, 3 and 4 selected the order is 4,
    // 3, 1; removing 1 first would turn 3 into 2 and the wrong photo would go.
    std::vector<int> scelte;
    for (int i = 0; i < s.ThumbCount(); ++i)
      if (s.ThumbIsSelected(i)) scelte.push_back(i);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("cancella le foto selezionate"));
    const float inizio = -float(AzzeraBarraProgresso(*this));
    const float passo = PassoBarraProgresso(*this, std::int32_t(scelte.size()));
    int k = 0;
    for (auto it = scelte.rbegin(); it != scelte.rend(); ++it) {
      // k is raised before use, so the first photo already moves the bar by one step and the last
      // one brings it to the full number of steps.
      Barra.PictBarrettaInterna->SetLeft(int(inizio + passo * float(++k)));
      f.FotoInLavoro = s.ThumbFileName(*it);
      // Photos are passed one at a time, so a list that comes back non-empty means this very file
      // is still there. Because the loop runs backwards, prepend returns the names to strip order:
      // if 4 and then 1 stay, the message lists 1 before 4.
      const QStringList rimaste = CancellaFotoProgetto({f.FotoInLavoro});
      // A file that stays keeps its thumbnail, so the list tells what is still there.
      if (rimaste.isEmpty())
        s.ThumbRemove(*it);
      else
        nonCancellate.prepend(f.FotoInLavoro);
      ui::DoEvents();
    }
    Label1->SetCaption(QStringLiteral("selezionate: ") + QString::number(s.SelectedCount()));
    Label2->SetCaption(QStringLiteral("totale: ") + QString::number(s.ThumbCount()));
    Picture2->SetVisible(false);
  }
  // The page editor may not be open and its callback may not be set, so both are tested. The call
  // is made after the loop, once for all the photos.
  if (const FinestraPagina* e = statoPagine().VistaEditorPagine; e && e->riempiListaFoto)
    e->riempiListaFoto();
  PictEsci->SetVisible(true);
  if (!nonCancellate.isEmpty()) {
    f.MsgRiga1 = QStringLiteral("Queste foto non sono state cancellate:");
    f.MsgRiga2 = QString();
    // The names follow an empty first entry, so they count from 1 as in RiempiLista.
    f.MsgElenco = QStringList{QString()} + nonCancellate;
    f.MsgConElenco = Vero;
    forms().FormMsg().ShowModal();
    f.MsgConElenco = Falso;
  }
  // Comes after the message, so the names of files that stayed are told while the dialog is still
  // open.
  if (s.ThumbCount() == 0) Unload();
}

void FormCancellaFotoNavig::PictEsci_Click() {
  fondazione().RisultatoDialogo = 0;
  Unload();
}

}  // namespace q4
