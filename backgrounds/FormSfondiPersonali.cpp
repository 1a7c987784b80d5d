/*
 * Runs the window where the user browses, deletes and creates personal backgrounds. A working
 * table holds the collection's rows; riempieListaSfondi turns them into thumbnails, and a click on
 * one loads its page-size file into the canvas. A new background starts from a photo, with a
 * selection held to the page's proportions, or from a plain colour, and becomes a row when
 * Pict_salva_Click writes it. SfondoNonSalvato and CreazioneInCorso tell browsing from creating.
 * After a deletion or a save the working rows are copied back into the album's table, and the main
 * window's list is refreshed through a hook.
 */
#include "backgrounds/FormSfondiPersonali.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/SfondiPersonali.h"
#include "backgrounds/ArchivioSfondi.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormSceltaFoto.h"
#include "platform/forms/keys.h"
#include "platform/forms/pointer.h"
#include "platform/fs/Percorsi.h"

namespace q4 {

namespace {

// Rounds to one decimal: 1.46 becomes 14.6, then 15, then 1.5. Two values that round alike give
// the same integer divided by ten, hence the identical double, so the result can be compared with
// ==.
double UnDecimale(double v) { return std::nearbyint(v * 10.0) / 10.0; }

// Takes a picture from this window's own archive; Applica's pictures come from another one and do
// not pass here.
QPixmap Figura(const QString& nome) {
  return Immagine(ArchivioFinestra(QStringLiteral("FormSfondiPersonali")), nome);
}

}  // namespace

// One shared set of hooks, built at the first call. A hook may be empty, so the code here tests
// each before calling it.
EntrateSfondiPersonali& entrateSfondiPersonali() {
  static EntrateSfondiPersonali e;
  return e;
}

// Accepts a selection whose proportions match the page's to one decimal. For a page of 1.33, a
// selection of 400 x 300 gives 1.333 and passes, since both round to 1.3; 420 x 300 gives 1.4 and
// is refused. An empty or inverted selection is refused before the division.
bool RapportoSelezioneAccettato(double rapportoPagina, double larghezza, double altezza) {
  if (altezza <= 0 || larghezza <= 0) return false;
  return UnDecimale(rapportoPagina) == UnDecimale(larghezza / altezza);
}

// Works in the picture's own pixels, whatever the zoom. A photo of 4000 x 3000 on a page box of
// 500 x 400 gives the scale min(8, 7.5) = 7.5, so the selection is 3750 x 3000 at x = 125, y = 0.
// Any size of zero or less gives a null rectangle.
QRect SelezioneIniziale(int larghezzaImmagine, int altezzaImmagine, int larghezzaPagina,
                        int altezzaPagina) {
  if (larghezzaImmagine <= 0 || altezzaImmagine <= 0 || larghezzaPagina <= 0 || altezzaPagina <= 0)
    return QRect();
  // The largest box of the page's proportions that the picture holds.
  const double s = std::min(double(larghezzaImmagine) / larghezzaPagina,
                            double(altezzaImmagine) / altezzaPagina);
  // The clamp keeps at least one pixel and never passes the picture's edge. A picture 1 pixel wide
  // on a page of 400 x 300 has the scale 0.0025: the height would be floor(0.75) = 0 and becomes
  // 1.
  const int w = std::clamp(int(std::floor(larghezzaPagina * s)), 1, larghezzaImmagine);
  const int h = std::clamp(int(std::floor(altezzaPagina * s)), 1, altezzaImmagine);
  const int x = (larghezzaImmagine - w) / 2;
  const int y = (altezzaImmagine - h) / 2;
  return QRect(x, y, w, h);
}

// Builds the controls and wires their events; positions and sizes that depend on the album's
// format wait for Form_Load.
FormSfondiPersonali::FormSfondiPersonali()
    : FinestraDialogo(QStringLiteral("FormSfondiPersonali")) {
  SetCaption(QStringLiteral("Sfondi personali"));
  SetKeyPreview(true);
  // Rows are used from index 1, so row 0 stays empty and the last usable index is
  // RigheSfondiPersonali - 1.
  SfondiPersonaliGestione = TabellaSfondiPersonali(std::size_t(RigheSfondiPersonali));

  ImageEnMultiX1 = new StrisciaSfondi(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX1->Move(10, 51, 229, 651);
  ImageEnMultiX1->ThumbWidth(110);
  ImageEnMultiX1->ThumbHeight(200);
  ImageEnMultiX1->ThumbGapX(4);
  ImageEnMultiX1->ThumbGapY(14);
  ImageEnMultiX1->ThumbClick = [this](int i) { ImageEnMultiX1_ThumbClick(i); };
  Label2 = new ui::Label(this, QStringLiteral("Label2"));
  Label2->Move(50, 345, 180, 20);
  Label2->SetCaption(QStringLiteral("creare un nuovo sfondo"));
  // The label lies under the strip's area and behind it. It comes into view when
  // riempieListaSfondi moves the empty strip out of the window.
  Label2->lower();

  PictPagina = new ui::PictureBox(this, QStringLiteral("PictPagina"));
  PictPagina->SetBackColor(QColor(224, 224, 224));
  ImageEnX1 = new TelaSfondo(PictPagina);
  ImageEnX1->setObjectName(QStringLiteral("ImageEnX1"));
  ImageEnX1->CanvasMouseDown = [this](int b, int s, int x, int y) {
    ImageEnX1_CanvasMouseDown(b, s, x, y);
  };
  ImageEnX1->CanvasMouseUp = [this](int b, int s, int x, int y) {
    ImageEnX1_CanvasMouseUp(b, s, x, y);
  };
  Picture2 = new ui::PictureBox(PictPagina, QStringLiteral("Picture2"));
  Picture2->SetPicture(Figura(QStringLiteral("Picture2")));
  Picture2->SetAutoSize(true);
  Picture2->lower();

  Pic_contenitore_puls_foto = new ui::PictureBox(this, QStringLiteral("Pic_contenitore_puls_foto"));
  Pic_contenitore_puls_foto->Move(278, 77, 410, 33);
  Picture1 = new ui::PictureBox(Pic_contenitore_puls_foto, QStringLiteral("Picture1"));
  Picture1->SetPicture(Figura(QStringLiteral("Picture1")));
  Picture1->SetAutoSize(true);
  Picture1->Move(0, 4);
  // The button changes parent before Move, because its position counts inside the container and
  // not inside the form.
  Pict_modificaFoto = CreaPulsante(QStringLiteral("Pict_modificaFoto"),
                                   QStringLiteral("Pict_modificaFoto_Norm"), 30, 30);
  Pict_modificaFoto->setParent(Pic_contenitore_puls_foto);
  Pict_modificaFoto->Move(100, 1);
  Pict_modificaFoto->SetToolTipText(QStringLiteral("modifica lo sfondo"));
  Pict_modificaFoto->Click = [this] { Pict_modificaFoto_Click(); };
  // Turns yellow only while there is an unsaved background, the same condition under which
  // Pict_modificaFoto_Click does something.
  Pict_modificaFoto->MouseMove = [this](int, int, double, double) {
    if (SfondoNonSalvato)
      MostraImmagine(Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_giallo"));
  };

  PictPannello = new ui::PictureBox(this, QStringLiteral("PictPannello"));
  PictPannello->Move(263, 671, 752, 38);
  // Makes a button of the lower bar. The tooltip is read as UTF-8, since it may hold accented
  // letters, and an empty one sets no tooltip.
  const auto pulsante = [this](const char* nome, const char* immagine, const char* suggerimento) {
    ui::PictureBox* p =
        CreaPulsante(QString::fromLatin1(nome), QString::fromLatin1(immagine), 92, 31);
    p->setParent(PictPannello);
    if (*suggerimento) p->SetToolTipText(QString::fromUtf8(suggerimento));
    return p;
  };
  Pict_Nuovo = pulsante("Pict_Nuovo", "PictNuovo_norm", "seleziona una foto per un nuovo sfondo");
  Pict_salva = pulsante("Pict_salva", "PictSalva_norm", "salva lo sfondo creato");
  PictCancella = pulsante("PictCancella", "PictCancella_norm", "");
  // Applica's pictures are FormPulsantiBis's.
  PictApplicaSfondi = new ui::PictureBox(PictPannello, QStringLiteral("PictApplicaSfondi"));
  PictApplicaSfondi->Move(0, 0, 92, 31);
  PictApplicaSfondi->SetAutoSize(true);
  PictApplicaSfondi->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictApplica_norm")));
  PictApplicaSfondi->SetToolTipText(QStringLiteral("applica la selezione fatta della foto"));
  PictOK = pulsante("PictOK", "PictOK_press", "");
  // Positions in the bar, from its twips.
  Pict_Nuovo->Move(2, 0);
  Pict_salva->Move(82, 1);
  // Same place as Pict_salva: the two take turns, Cancella while browsing and Salva while a new
  // background is pending. Code that shows one must hide the other.
  PictCancella->Move(82, 1);
  PictApplicaSfondi->Move(162, 1);
  PictOK->Move(637, 1);
  PictApplicaSfondi->SetVisible(false);
  Pict_Nuovo->Click = [this] { Pict_Nuovo_Click(); };
  Pict_salva->Click = [this] { Pict_salva_Click(); };
  PictCancella->Click = [this] { PictCancella_Click(); };
  PictOK->Click = [this] { PictOK_Click(); };
  const auto passaggio = [this](ui::PictureBox* p, const char* giallo) {
    GialloAlPassaggio(p, QString::fromLatin1(giallo));
  };
  passaggio(Pict_Nuovo, "PictNuovo_Giallo");
  passaggio(Pict_salva, "PictSalva_Giallo");
  passaggio(PictCancella, "PictCancella_Giallo");
  // Wired by hand and not through passaggio, because the yellow picture comes from
  // ImmaginePulsantiBis. The other buttons go back to normal first.
  PictApplicaSfondi->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    PictApplicaSfondi->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictApplica_giallo")));
  };
  passaggio(PictOK, "PictOK_giallo");
  // A move over the bar's empty area turns off the yellow of the button just left. The next line
  // copies this handler, so it must be assigned first.
  PictPannello->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
  Pic_contenitore_puls_foto->MouseMove = PictPannello->MouseMove;

  // The panel that asks what to start from: Picture4 a colour, Picture5 a photo, Picture7 to give
  // up. It stays hidden until Pict_Nuovo_Click.
  Picture3 = new ui::PictureBox(this, QStringLiteral("Picture3"));
  Picture3->Move(412, 257, 364, 243);
  Picture3->SetBackColor(QColor(236, 236, 236));
  Picture3->SetBorderStyle(1);
  PictTipoSfondo = new ui::PictureBox(Picture3, QStringLiteral("PictTipoSfondo"));
  PictTipoSfondo->SetPicture(Figura(QStringLiteral("PictTipoSfondo")));
  PictTipoSfondo->SetAutoSize(true);
  PictTipoSfondo->Move(0, 0);
  Picture4 = new ui::PictureBox(Picture3, QStringLiteral("Picture4"));
  Picture4->SetPicture(Figura(QStringLiteral("Picture4")));
  Picture4->SetAutoSize(true);
  Picture4->Move(32, 60);
  Picture4->SetToolTipText(QStringLiteral("finestra colori "));
  Picture4->Click = [this] { Picture4_Click(); };
  Picture5 = new ui::PictureBox(Picture3, QStringLiteral("Picture5"));
  Picture5->SetPicture(Figura(QStringLiteral("Picture5")));
  Picture5->SetAutoSize(true);
  Picture5->Move(32, 118);
  Picture5->SetToolTipText(QStringLiteral("seleziona una foto per un nuovo sfondo"));
  Picture5->Click = [this] { Picture5_Click(); };
  Picture7 = CreaPulsante(QStringLiteral("Picture7"), QStringLiteral("PictAnnulla_norm"), 92, 31);
  Picture7->setParent(Picture3);
  Picture7->Move(136, 196);
  Picture7->Click = [this] { Picture7_Click(); };
  Picture3->SetVisible(false);

  const PannelloPagine pannello = CreaPannelloPagine(this, 421, 307);
  Picture6 = pannello.Picture6;
  LabPagine = pannello.LabPagine;

  PictRiattiva = new ui::PictureBox(this, QStringLiteral("PictRiattiva"));
  PictRiattiva->SetPicture(Figura(QStringLiteral("PictRiattiva")));
  PictRiattiva->SetAutoSize(true);
  PictRiattiva->Move(491, 633);
  PictRiattiva->Click = [this] { PictRiattiva_Click(); };
  PictRiattiva->SetVisible(false);

  PictChiudiElenco =
      CreaPulsante(QStringLiteral("PictChiudiElenco"), QStringLiteral("PictEsci_Giallo"), 24, 22);
  PictChiudiElenco->Click = [this] { PictChiudiElenco_Click(); };
  passaggio(PictChiudiElenco, "PictEsci_press");
}

QString FormSfondiPersonali::DatiOCartella(const QString& nome) const {
  return fs::UnisciPercorso(fondazione().PercorsoDati, nome);
}

// Prepares the folders, the working table and the page-shaped canvas. The order matters at the
// end: filling the list also loads the first background, which needs the canvas already sized.
void FormSfondiPersonali::Form_Load() {
  StatoFondazione& f = fondazione();
  f.FormAttivo = QStringLiteral("FormSfondiPersonali");
  ImpostaCornice(1024 * 15, 716 * 15);
  // The collection's folders of the format, where the user's backgrounds are written.
  for (int t = 0; t < 3; ++t) {
    // The "/x" is only a placeholder file name: absolutePath drops it and leaves the folder to
    // create. An empty path means there is nowhere to write, and that folder is skipped.
    const QString c = PercorsoProgrammaScrittura(CartellaCollezione(f.SottocartellaModello, t) +
                                                 QStringLiteral("/x"));
    if (!c.isEmpty()) QDir().mkpath(QFileInfo(c).absolutePath());
  }

  const TabellaSfondiPersonali& album = sfondiPersonali().SfondiPersonaliAlbum;
  const int righe = NumeroRigheSfondi(album);
  // A collection of more than 200 (a restored backup) is listed whole too.
  if (SfondiPersonaliGestione.size() < std::size_t(righe) + 2)
    SfondiPersonaliGestione.resize(std::size_t(righe) + 2);
  // Splits the album's table by origin: the "P" rows are only counted, the "G" rows are copied and
  // packed from row 1. With P, P, G, G the count is 2 and working rows 1 and 2 are album rows 3
  // and 4. AggiornaElencoPrincipale writes back right after that count, so it relies on the "P"
  // rows standing first.
  NumeroSfondiAlbum = 0;
  int n = 0;
  for (int r = 1; r <= righe; ++r) {
    const RigaSfondoPersonale& riga = album[std::size_t(r)];
    if (riga[ColOrigine] == u"P") ++NumeroSfondiAlbum;
    if (riga[ColOrigine] == u"G") SfondiPersonaliGestione[std::size_t(++n)] = riga;
  }

  PosizionaPulsanteChiudi(*this, *PictChiudiElenco, 1);

  const QString& formato = q4::album().FormatoAlbum;
  const BoxPagina box = BoxPaginaFormato(formato);
  const MisuraStampaSfondo stampa = MisuraStampa(formato);
  LarghezzaStampaSfondo = stampa.larghezza;
  AltezzaStampaSfondo = stampa.altezza;
  // The frame is 6 pixels larger than the page box and the canvas sits at 3, 3, which leaves a
  // 3-pixel border on each side. The canvas therefore has exactly the page's proportions, on which
  // the zoom and the first selection rely.
  PictPagina->Move(box.sinistra, 121, box.larghezza + 6, box.altezza + 6);
  ImageEnX1->Move(3, 3, box.larghezza, box.altezza);
  RapportoPagina = float(box.larghezza) / float(box.altezza);
  // The page size is kept as it was at opening and handed to ScriviNuovoSfondo when a background
  // is saved.
  PaginaLarghezzaLoad = int(std::nearbyint(f.PaginaLarghezza));
  PaginaAltezzaLoad = int(std::nearbyint(f.PaginaAltezza));
  Picture2->Move((PictPagina->Width() - Picture2->Width()) / 2,
                 (PictPagina->Height() - Picture2->Height()) / 2);
  // Must be false before the list is filled, or the click on the first thumbnail would ask about
  // unsaved work.
  SfondoNonSalvato = false;

  ImageEnX1->SelectionFlagA(true);
  ImageEnX1->SelectionFlagB(true);
  ImageEnX1->SelectionFlagC(true);
  ImageEnX1->LayersSetLocked(0, false);

  // Browsing: nothing to save until a new background is loaded.
  Pict_salva->SetVisible(false);
  PictApplicaSfondi->SetVisible(false);
  riempieListaSfondi();
}

// Escape closes the window only while key preview is on. Pict_Nuovo_Click turns it off, so the key
// does not close the window from under the choice panel.
void FormSfondiPersonali::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape && KeyPreview()) {
    KeyCode = 0;
    Unload();
  }
}

void FormSfondiPersonali::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormSfondiPersonali::Form_Unload(int&) { SfondoNonSalvato = false; }

void FormSfondiPersonali::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudiElenco, QStringLiteral("PictEsci_Giallo"));
  MostraImmagine(PictCancella, QStringLiteral("PictCancella_norm"));
  MostraImmagine(Pict_Nuovo, QStringLiteral("PictNuovo_norm"));
  MostraImmagine(Pict_salva, QStringLiteral("PictSalva_norm"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
  MostraImmagine(Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_Norm"));
}

// Locks or frees the strip and both button bars together, so that nothing else can be started
// while the choice panel is open.
void FormSfondiPersonali::Abilita(bool on) {
  ImageEnMultiX1->setEnabled(on);
  PictPannello->SetEnabled(on);
  Pic_contenitore_puls_foto->SetEnabled(on);
}

// Slides the inner bar in from the left: with a width of 300 and a step of 30, n = 4 puts it at
// -180, with 120 pixels in view. DoEvents lets the bar repaint, but it also runs other pending
// events in the middle of the caller's work.
void FormSfondiPersonali::Passo(int n) {
  if (auto* interna = findChild<ui::PictureBox*>(QStringLiteral("PictBarrettaInterna")))
    interna->SetLeft(int(-larghezzaBarra_ + passo_ * float(n)));
  ui::DoEvents();
}

// ---- the list -------------------------------------------------------------------------------

void FormSfondiPersonali::riempieListaSfondi() {
  // Rebuilds the strip from the working table and leaves the first background selected and loaded.
  // A caller that wants another one selected must do it afterwards.
  ImageEnMultiX1->ThumbClear();
  ui::DoEvents();
  ImageEnMultiX1->StripUpdatesEnabled(false);
  const int righe = NumeroRigheSfondi(SfondiPersonaliGestione);
  for (int r = 1; r <= righe; ++r) {
    const RigaSfondoPersonale& riga = SfondiPersonaliGestione[std::size_t(r)];
    // Deleted rows stay in the table with their mark and are passed over here, so the numbers of
    // the other rows do not change.
    if (riga[ColOrigine] != u"G" || riga[ColCancellato] == u"C") continue;
    const int k = ImageEnMultiX1->ThumbCount();
    // A file that cannot be inserted gets no thumbnail, and the next row takes the same index k.
    // Thumbnail index and row number can thus differ, which is why the row travels in slot 0.
    if (!ImageEnMultiX1->ThumbInsertFile(k, riga[ColCartellaNav] + riga[ColNomeFile])) continue;
    // Under the picture its name; the row and the page-size file ride in a slot not shown.
    ImageEnMultiX1->ThumbSetText(k, 2, riga[ColNomeFile]);
    // Row 5 gives "5|" followed by the path of the page-size file; ImageEnMultiX1_ThumbClick takes
    // the two apart again.
    ImageEnMultiX1->ThumbSetText(
        k, 0, QString::number(r) + u'|' + riga[ColCartellaPagina] + riga[ColNomeFile]);
  }
  ImageEnMultiX1->StripUpdatesEnabled(true);
  if (ImageEnMultiX1->ThumbTotal() > 0) {
    ImageEnMultiX1->SelectedThumb(0);
    ImageEnMultiX1_ThumbClick(0);
    ImageEnMultiX1->SetLeft(10);
    PictCancella->SetVisible(true);
  } else {
    // With nothing to show, the strip goes out of view and uncovers Label2, and there is nothing
    // to delete.
    ImageEnMultiX1->SetLeft(-1000);
    PictCancella->SetVisible(false);
  }
  ui::DoEvents();
}

// Writes the working rows back behind the album's own: with NumeroSfondiAlbum at 3, working row 1
// goes to album row 4. Rows marked as deleted are copied too, so the album's table learns of the
// deletion. The loop stops before it would write past the table.
void FormSfondiPersonali::AggiornaElencoPrincipale() {
  TabellaSfondiPersonali& album = sfondiPersonali().SfondiPersonaliAlbum;
  int n = NumeroSfondiAlbum;
  const int righe = NumeroRigheSfondi(SfondiPersonaliGestione);
  for (int i = 1; i <= righe; ++i) {
    ++n;
    if (n >= RigheSfondiPersonali || std::size_t(n) >= album.size()) break;
    album[std::size_t(n)] = SfondiPersonaliGestione[std::size_t(i)];
  }
}

// Leaves any creation in progress and returns to browsing. If the user does not want to drop
// unsaved work, nothing is touched.
void FormSfondiPersonali::ImageEnMultiX1_ThumbClick(int indice) {
  if (SfondoNonSalvato &&
      !MostraDueRighe(QStringLiteral("Attenzione: non hai ancora salvato questo sfondo!"),
                      QStringLiteral("Vuoi annullare il lavoro in corso?"), true))
    return;
  RigaSfondo = std::int16_t(indice);
  ImageEnX1->BackgroundColor(QColor(255, 255, 255));
  ImageEnX1->Clear();
  ImageEnX1->RemoveAllLayers();
  SfondoNonSalvato = false;
  CreazioneInCorso = false;
  PictRiattiva->SetVisible(false);
  PictOK->SetVisible(true);
  // From "7|folder/name.jpg" come row 7 and the path; joining the rest with the separator keeps
  // whole a path that contains one. RigaSfondo must end as the table row, not the thumbnail's
  // index: with row 2 deleted, the thumbnail at index 1 belongs to row 3, and PictCancella_Click
  // would otherwise act on the wrong background.
  const QStringList parti = ImageEnMultiX1->ThumbGetText(indice, 0).split(u'|');
  if (parti.size() >= 2) {
    FotoScelta = parti.mid(1).join(u'|');
    RigaSfondo = std::int16_t(parti[0].toInt());
  }
  ImageEnX1->Clear();
  ImageEnX1->LoadFromFile(FotoScelta);
  ImageEnX1->LayersSetResampleFilter(
      ImageEnX1->LayersCurrent() < 0 ? 0 : ImageEnX1->LayersCurrent(), 0);
  AdattaAllaVista();
  ImageEnX1->SetVisible(true);
  MostraImmagine(Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_Norm"));
  PictCancella->SetVisible(true);
  Pict_Nuovo->SetVisible(true);
  PictApplicaSfondi->SetVisible(false);
  Pict_salva->SetVisible(false);
  ImageEnX1->ClearSelection();
  // Browsing allows no selection with the mouse; Picture5_Click turns it on again for a new photo.
  ImageEnX1->SetInteractionOption(QStringLiteral("SELECTRECT"), QStringLiteral("0"));
  ImageEnX1->SelectionFlagA(false);
  ImageEnX1->SelectionFlagB(false);
  Pic_contenitore_puls_foto->SetEnabled(true);
}

// Deletes the background selected in the strip, after checking that it is not in use and asking
// the user. The row is marked, not removed.
void FormSfondiPersonali::PictCancella_Click() {
  const int r = RigaSfondo;
  // Row 0 and numbers past the table are no background.
  if (r < 1 || std::size_t(r) >= SfondiPersonaliGestione.size()) return;
  // A reference into the table, used until the end of the deletion: the table must not be resized
  // in between.
  RigaSfondoPersonale& riga = SfondiPersonaliGestione[std::size_t(r)];
  const StatoAlbum& al = album();
  // In use means a page of the open album names it, saved into the album or not.
  if (riga[ColInUso] == u"U" ||
      SfondoUsatoNelleRecord(riga[ColNomeFile], al.Pagine, al.NumeroPagine)) {
    MostraDueRighe(QStringLiteral("ATTENZIONE: impossibile cancellare!"),
                   QStringLiteral("Questo sfondo é usato nel progetto."));
    return;
  }
  StatoFondazione& f = fondazione();
  // The message window reads these fields to show the picture in question. The flag is lowered
  // right after the answer, so that later messages appear without it.
  f.MsgFile = riga[ColCartellaNav] + riga[ColNomeFile];
  f.MsgMostraFile = Vero;
  const bool si =
      MostraDueRighe(QStringLiteral("Vuoi veramente cancellare questo sfondo?"), QString(), true);
  f.MsgMostraFile = Falso;
  if (!si) return;

  Picture6->SetVisible(true);
  Picture6->ZOrder(0);
  larghezzaBarra_ = AzzeraBarraProgresso(*this);
  passo_ = PassoBarraProgresso(*this, 7);
  LabPagine->SetCaption(QStringLiteral("eliminazione sfondo"));
  Passo(1);
  const RisultatoCancellazione esito =
      CancellaSfondoCollezione(f.SottocartellaModello, riga[ColNomeFile]);
  Passo(2);
  Passo(3);
  Passo(4);
  // Marked only when the deletion succeeded in full; after a failure the row stays and can be
  // tried again.
  if (esito.esito == EsitoCancellazione::Cancellato) riga[ColCancellato] = QStringLiteral("C");
  Passo(5);
  // The progress panel is hidden before the message so that it does not stay in front of the
  // window. A background that belongs to the installation gets its own explanation; the other
  // failures show the error and the path.
  if (esito.esito != EsitoCancellazione::Cancellato) {
    Picture6->SetVisible(false);
    if (esito.esito == EsitoCancellazione::SoloInstallazione)
      MostraDueRighe(QStringLiteral("ATTENZIONE: impossibile cancellare!"),
                     QStringLiteral("Questo sfondo fa parte dell'installazione del programma."));
    else
      MostraDueRighe(QStringLiteral("ATTENZIONE: lo sfondo non è stato cancellato!"),
                     esito.errore.descrizione() + QStringLiteral(": ") + esito.errore.percorso);
    // Some of its files may be gone: the list shows what is left.
    AggiornaElencoPrincipale();
    RiempiArraySfondiPersonali();
    if (entrateSfondiPersonali().RiempiElencoSfondi) entrateSfondiPersonali().RiempiElencoSfondi();
    return;
  }
  // The mark is already set, so the deleted background drops out of the strip. The refill selects
  // the first thumbnail and the lines below move to the last; if none is left, the canvas is
  // emptied of the deleted picture.
  riempieListaSfondi();
  ui::DoEvents();
  if (ImageEnMultiX1->ThumbTotal() > 0) {
    ImageEnMultiX1->SelectedThumb(ImageEnMultiX1->ThumbTotal() - 1);
    ImageEnMultiX1_ThumbClick(ImageEnMultiX1->ThumbTotal() - 1);
  } else {
    ImageEnX1->Clear();
    ImageEnX1->RemoveAllLayers();
  }
  AggiornaElencoPrincipale();
  Passo(6);
  RiempiArraySfondiPersonali();
  Passo(7);
  if (entrateSfondiPersonali().RiempiElencoSfondi) entrateSfondiPersonali().RiempiElencoSfondi();
  Picture6->SetVisible(false);
}

void FormSfondiPersonali::PictOK_Click() { Unload(); }
void FormSfondiPersonali::PictChiudiElenco_Click() { Unload(); }

// ---- making a new one -----------------------------------------------------------------------

void FormSfondiPersonali::Pict_Nuovo_Click() {
  // Opens the choice panel as if it were modal: everything else is disabled and Escape no longer
  // closes the window. Picture7_Click undoes all three steps.
  Picture3->SetVisible(true);
  Picture3->ZOrder(0);
  SetKeyPreview(false);
  Abilita(false);
}

void FormSfondiPersonali::Picture7_Click() {
  Picture3->SetVisible(false);
  Abilita(true);
  SetKeyPreview(true);
}

void FormSfondiPersonali::MettiSelezione() {
  // Right and bottom are computed as left + width and top + height, because QRect::right() and
  // bottom() return one pixel less.
  ImageEnX1->SetSelectionRect(SelezioneMemorizzata.left(), SelezioneMemorizzata.top(),
                              SelezioneMemorizzata.left() + SelezioneMemorizzata.width(),
                              SelezioneMemorizzata.top() + SelezioneMemorizzata.height());
  ui::DoEvents();
}

// Shows the whole picture, centred. A picture of 3000 x 2000 in a canvas of 600 x 600 gets a zoom
// of 20%, so it is 600 x 400 on screen, and the view is set to 0, -100: the negative offset leaves
// 100 pixels free above. ScalaX and ScalaY become 5, the picture's pixels for each one on screen.
void FormSfondiPersonali::AdattaAllaVista() {
  const int w = ImageEnX1->ImageWidth(), h = ImageEnX1->ImageHeight();
  const int vw = ImageEnX1->Width(), vh = ImageEnX1->Height();
  if (w <= 0 || h <= 0 || vw <= 0 || vh <= 0) return;
  ImageEnX1->Zoom(100.0 * std::min(double(vw) / w, double(vh) / h));
  const double z = ImageEnX1->Zoom() / 100.0;
  ImageEnX1->SetViewXY(-int(std::lround((vw - w * z) / 2)), -int(std::lround((vh - h * z) / 2)));
  ScalaX = ScalaY = 1.0 / z;
}

// Starts a new background from a photo, chosen through the hook if there is one, otherwise through
// ScegliUnaFoto.
void FormSfondiPersonali::Picture5_Click() {
  std::optional<QString> foto;
  if (entrateSfondiPersonali().ScegliFoto)
    foto = entrateSfondiPersonali().ScegliFoto();
  else
    foto = ScegliUnaFoto();
  Picture3->SetVisible(false);
  ui::DoEvents();
  ImageEnX1->Clear();
  ImageEnX1->RemoveAllLayers();
  if (foto && !foto->isEmpty()) {
    larghezzaBarra_ = AzzeraBarraProgresso(*this);
    passo_ = PassoBarraProgresso(*this, 3);
    LabPagine->SetCaption(QStringLiteral("inserimento sfondo"));
    TipoNuovoSfondo = QStringLiteral("foto");
    Picture6->SetVisible(true);
    Picture6->ZOrder(0);
    CreazioneInCorso = true;
    SfondoNonSalvato = true;
    PictRiattiva->SetVisible(true);
    ImageEnX1->SetVisible(false);
    Passo(1);
    // Everything is done on a working copy, so rotation and cropping never touch the user's own
    // photo. The copy overwrites the one from the previous attempt.
    const QString lavoro = DatiOCartella(QStringLiteral("Provv.JPG"));
    fondazione().FileSystem.CopyFile(*foto, lavoro, true);
    FotoScelta = lavoro;
    if (ImageEnX1->LoadFromFile(lavoro)) {
      // EXIF values 6 and 8 mark photos stored on their side, turned opposite ways, so each gets a
      // quarter turn in its own direction. The properties are reset before saving, otherwise the
      // upright pixels could keep a tag that asks for another turn.
      const int orientamento = ImageEnX1->GetIOProperty(QStringLiteral("EXIF_Orientation")).toInt();
      if (orientamento == 8) ImageEnX1->ROTATE(90);
      if (orientamento == 6) ImageEnX1->ROTATE(-90);
      ImageEnX1->IOPropertyResetInfo();
      ImageEnX1->SaveToFile(lavoro);
    }
    ImageEnX1->Clear();
    Passo(2);
    // Loaded again from the working file, so that the sizes read below are those of the picture
    // after any rotation.
    ImageEnX1->LoadFromFile(lavoro);
    ImageEnX1->LayersSetResampleFilter(0, 0);
    const int w = ImageEnX1->ImageWidth(), h = ImageEnX1->ImageHeight();
    RapportoFoto = h > 0 ? float(w) / float(h) : 1;
    PictCancella->SetVisible(false);
    Pict_salva->SetVisible(true);
    ImageEnX1->SetVisible(true);
    ImageEnX1->SetInteractionOption(QStringLiteral("SELECTRECT"), QStringLiteral("1"));
    ImageEnX1->SelectionFlagA(true);
    ImageEnX1->SelectionFlagB(true);
    ImageEnX1->SelectionFlagC(true);
    // The whole photo in view; the selection, in its own pixels, at the page's proportions.
    AdattaAllaVista();
    // The canvas has the size of the page box and so supplies the proportions. This is the
    // rectangle MettiSelezione returns to whenever a selection is refused.
    SelezioneMemorizzata = SelezioneIniziale(w, h, ImageEnX1->Width(), ImageEnX1->Height());
    Passo(3);
    MettiSelezione();
    Picture6->SetVisible(false);
  }
  Abilita(true);
  PictOK->SetVisible(false);
}

// Starts a new background from a plain colour. Without the colour hook, or if no colour is chosen,
// none is created.
void FormSfondiPersonali::Picture4_Click() {
  fondazione().FormAttivo = QStringLiteral("FormSfondiPersonali");
  ImageEnX1->Clear();
  std::optional<QColor> colore;
  if (entrateSfondiPersonali().ScegliColore)
    colore = entrateSfondiPersonali().ScegliColore(ImageEnX1->BackgroundColor());
  Picture3->SetVisible(false);
  ui::DoEvents();
  if (colore) {
    larghezzaBarra_ = AzzeraBarraProgresso(*this);
    passo_ = PassoBarraProgresso(*this, 3);
    LabPagine->SetCaption(QStringLiteral("inserimento sfondo"));
    TipoNuovoSfondo = QStringLiteral("colori");
    Picture6->SetVisible(true);
    Picture6->ZOrder(0);
    CreazioneInCorso = true;
    Passo(1);
    const BoxPagina box = BoxPaginaFormato(album().FormatoAlbum);
    ImageEnX1->RemoveAllLayers();
    // With no picture loaded there are no pixels to colour, so the canvas takes the size of the
    // page box.
    if (ImageEnX1->ImageWidth() == 0 || ImageEnX1->ImageHeight() == 0) {
      ImageEnX1->ImageWidth(box.larghezza);
      ImageEnX1->ImageHeight(box.altezza);
    }
    // The colour has to be set before Clear, which empties the canvas to it; the result then goes
    // into the same working file a photo uses.
    ImageEnX1->BackgroundColor(*colore);
    ui::DoEvents();
    ImageEnX1->Clear();
    FotoScelta = DatiOCartella(QStringLiteral("Provv.JPG"));
    Passo(2);
    ImageEnX1->SaveToFile(FotoScelta);
    SfondoNonSalvato = true;
    RapportoFoto = float(ImageEnX1->ImageWidth()) / float(std::max(1, ImageEnX1->ImageHeight()));
    Passo(3);
    Ridimensiona();
    AdattaAllaVista();
    ImageEnX1->SetVisible(true);
    PictCancella->SetVisible(false);
    Pict_salva->SetVisible(true);
    Picture6->SetVisible(false);
  }
  Abilita(true);
  PictOK->SetVisible(false);
}

// Works only on an unsaved background: one already in the collection is not changed. The hook gets
// the working file and returns the file to load; no answer leaves the canvas as it is.
void FormSfondiPersonali::Pict_modificaFoto_Click() {
  if (!SfondoNonSalvato || !entrateSfondiPersonali().ModificaColori) return;
  const std::optional<QString> modificata = entrateSfondiPersonali().ModificaColori(FotoScelta);
  if (!modificata) {
    SetMousePointer(ui::MousePointer::Default);
    return;
  }
  Pict_salva->SetVisible(true);
  ImageEnX1->LoadFromFile(*modificata);
  ImageEnX1->LayersSetResampleFilter(0, 0);
  // The returned picture may have another size, so its proportions and the zoom are worked out
  // again.
  RapportoFoto = float(ImageEnX1->ImageWidth()) / float(std::max(1, ImageEnX1->ImageHeight()));
  AdattaAllaVista();
  ImageEnX1->SetVisible(true);
}

// Puts the stored selection back on a left click or on a click outside it; only another button
// pressed inside leaves the selection alone. Does nothing while browsing or with a plain colour.
void FormSfondiPersonali::ImageEnX1_CanvasMouseDown(int Button, int, int X, int Y) {
  if (TipoNuovoSfondo != u"foto" || !CreazioneInCorso) return;
  // The selection is in picture pixels, so the point is converted first. floor keeps a point just
  // off the edge outside: -0.3 becomes -1, where a plain cast would give 0.
  const QPointF punto = ImageEnX1->ViewToCanvas(QPointF(X, Y));
  const bool dentro =
      ImageEnX1->HitTestSelection(int(std::floor(punto.x())), int(std::floor(punto.y())));
  if (!dentro || Button == ui::LeftButton) MettiSelezione();
}

// Checks the selection once the mouse is released and goes back to the stored one if its
// proportions are not the page's. An accepted selection is not stored, so PictRiattiva still
// returns to the first one.
void FormSfondiPersonali::ImageEnX1_CanvasMouseUp(int, int, int, int) {
  if (TipoNuovoSfondo != u"foto" || !CreazioneInCorso) return;
  const double w = ImageEnX1->SelectionRight() - ImageEnX1->SelectionLeft();
  const double h = ImageEnX1->SelectionBottom() - ImageEnX1->SelectionTop();
  RapportoSelezione = h > 0 ? float(w / h) : 0;
  if (!RapportoSelezioneAccettato(RapportoPagina, w, h)) MettiSelezione();
}

void FormSfondiPersonali::PictRiattiva_Click() { MettiSelezione(); }

// Enlarges or reduces until the picture covers the print size, keeping its proportions; -1 leaves
// that side to follow. For a print of 3000 x 2000, a picture of 500 x 400 first becomes 2500 x
// 2000, too narrow, and then 3000 x 2400. What exceeds the print size is not cut here.
void FormSfondiPersonali::Ridimensiona() {
  const int filtro = fondazione().FiltroRicampionamento;
  const int W = LarghezzaStampaSfondo, H = AltezzaStampaSfondo;
  if (RapportoFoto >= 1) {
    ImageEnX1->Resample(-1, H, filtro);
    if (ImageEnX1->ImageWidth() < W) ImageEnX1->Resample(W, -1, filtro);
  } else {
    ImageEnX1->Resample(W, -1, filtro);
    if (H > ImageEnX1->ImageHeight()) ImageEnX1->Resample(-1, H, filtro);
  }
}

// Checks everything that can refuse the save before the picture is touched, then crops, writes the
// files and adds the row.
void FormSfondiPersonali::Pict_salva_Click() {
  StatoFondazione& f = fondazione();
  // Only a photo needs a selection; a plain colour is saved without one.
  if (!ImageEnX1->HasSelection() && TipoNuovoSfondo == u"foto") {
    MostraDueRighe(QStringLiteral("ATTENZIONE:"),
                   QStringLiteral("NON hai fatto nessuna selezione!"));
    MettiSelezione();
    return;
  }
  // The new row goes to the count plus one, so the count must be below RigheSfondiPersonali - 1
  // for that index to lie inside the table.
  if (NumeroRigheSfondi(SfondiPersonaliGestione) >= RigheSfondiPersonali - 1) {
    MostraDueRighe(QStringLiteral("ATTENZIONE: impossibile salvare lo sfondo!"),
                   QStringLiteral("Ci sono già 200 sfondi personali: cancellane qualcuno."));
    return;
  }
  // The name is the time of a scratch file: without it no name can be made.
  const QString t = DatiOCartella(QStringLiteral("progetti/temp.jpg"));
  QImage prova(8, 8, QImage::Format_RGB32);
  prova.fill(Qt::white);
  if (!prova.save(t, "JPG")) {
    MostraDueRighe(QStringLiteral("ATTENZIONE: impossibile salvare lo sfondo!"),
                   QStringLiteral("Non si può scrivere il file ") + t);
    return;
  }
  // The date is read before the scratch file is removed, and the file is removed before the result
  // is tested, so that no exit below leaves it behind.
  const auto data = f.FileSystem.DateLastModified(t);
  QFile::remove(t);
  if (data.fallito()) {
    MostraDueRighe(QStringLiteral("ATTENZIONE: impossibile salvare lo sfondo!"),
                   QStringLiteral("Non si può leggere la data del file ") + t);
    return;
  }

  Picture6->SetVisible(true);
  Picture6->ZOrder(0);
  SetKeyPreview(true);
  larghezzaBarra_ = AzzeraBarraProgresso(*this);
  passo_ = PassoBarraProgresso(*this, 10);
  LabPagine->SetCaption(QStringLiteral("salvataggio sfondo"));
  ui::DoEvents();
  Passo(1);
  ImageEnX1->CropToSelection();
  ui::DoEvents();
  // Taken after the crop, so ScriviNuovoSfondo receives only the chosen part.
  const QImage scelta = ImageEnX1->CurrentImage();
  Passo(2);
  ImageEnX1->SaveToFile(FotoScelta);
  ImageEnX1->ClearSelection();
  Passo(3);
  const EsitoNuovoSfondo esito = ScriviNuovoSfondo(
      scelta, f.SottocartellaModello, {LarghezzaStampaSfondo, AltezzaStampaSfondo},
      PaginaLarghezzaLoad, PaginaAltezzaLoad, SecondiDal2008(data.valore), f.FiltroRicampionamento);
  Passo(7);
  // On failure the table has not been touched yet and SfondoNonSalvato stays true, so leaving the
  // background still asks first.
  if (!esito.riuscito) {
    Picture6->SetVisible(false);
    MostraDueRighe(QStringLiteral("ATTENZIONE: lo sfondo non è stato salvato!"),
                   QStringLiteral("Non si può scrivere ") + esito.errore);
    MettiSelezione();
    return;
  }
  const int riga = NumeroRigheSfondi(SfondiPersonaliGestione) + 1;
  SfondiPersonaliGestione[std::size_t(riga)] = RigaNuovoSfondo(esito);
  // Cleared before the list is refilled: riempieListaSfondi clicks the first thumbnail, and the
  // question about unsaved work would appear for a background just saved.
  SfondoNonSalvato = false;
  Passo(8);
  riempieListaSfondi();
  AggiornaElencoPrincipale();
  Passo(9);
  RiempiArraySfondiPersonali();
  Passo(10);
  if (entrateSfondiPersonali().RiempiElencoSfondi) entrateSfondiPersonali().RiempiElencoSfondi();
  CreazioneInCorso = false;
  PictRiattiva->SetVisible(false);
  PictOK->SetVisible(true);
  Picture6->SetVisible(false);
  // The new row is the last of the table, so its thumbnail is the last of the strip; selecting it
  // shows the user what was saved.
  if (ImageEnMultiX1->ThumbTotal() > 0) {
    ImageEnMultiX1->SelectedThumb(ImageEnMultiX1->ThumbTotal() - 1);
    ImageEnMultiX1_ThumbClick(ImageEnMultiX1->ThumbTotal() - 1);
  }
}

}  // namespace q4
