// The cover canvas: its build from the cover's files or record, its save, the read-back, and
// the mouse and keys on it.
#include <QSize>
#include <algorithm>
#include <cmath>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "album/SfondoPagina.h"
#include "cover/FormCopertina.h"
#include "cover/GeometriaCopertina.h"
#include "cover/StatoCopertina.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/PannelloStoria.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/TestoPremuto.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/AggiornaDati.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/ModelliSfondo.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/ComandiFoto.h"
#include "editing/photos/MisuraFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/FormIngrandisciFoto.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

int Pari(double v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0; }

const QString Segnaposto = QStringLiteral("inserisci il testo e trascinalo per posizionarlo");

bool Freccia(int k) {
  return k == ui::vk::Left || k == ui::vk::Up || k == ui::vk::Right || k == ui::vk::Down;
}

// A file of the cover that its reader refused, and the name it was set aside under (empty when
// it could not be); `troppoGrande` when it is larger than a page file can be, which no save
// carries.
struct FileRifiutato {
  QString file, motivo, messoDaParte;
  bool livelli = false;
  bool troppoGrande = false;
};

// The cover's files that exist but will not read, told once the cover is built: what they held,
// why each was refused, what the cover is built from instead, and where each is kept.
void DiIFileRifiutati(const std::vector<FileRifiutato>& rifiutati, ui::Form* finestra) {
  if (rifiutati.empty()) return;
  const bool livelli = std::any_of(rifiutati.begin(), rifiutati.end(),
                                   [](const FileRifiutato& r) { return r.livelli; });
  const bool oggetti = std::any_of(rifiutati.begin(), rifiutati.end(),
                                   [](const FileRifiutato& r) { return !r.livelli; });
  QString riga1 = livelli && oggetti ? QStringLiteral(
                                           "ATTENZIONE: le foto e i testi della copertina non si "
                                           "possono leggere!")
                  : livelli ? QStringLiteral(
                                  "ATTENZIONE: le foto della copertina non si possono "
                                  "leggere!")
                            : QStringLiteral(
                                  "ATTENZIONE: i testi della copertina non si possono "
                                  "leggere!");
  QStringList tenuti, grandi;
  bool persi = false;
  for (const FileRifiutato& r : rifiutati) {
    riga1 += u'\r' + MotivoNelLavoro(r.motivo);
    if (r.messoDaParte.isEmpty())
      persi = true;
    else
      (r.troppoGrande ? grandi : tenuti)
          << QStringLiteral("''") + r.messoDaParte + QStringLiteral("''");
  }
  QString riga2 = livelli ? QStringLiteral("La copertina è ricostruita dai dati dell'album.")
                          : QStringLiteral("La copertina si apre senza quei testi.");
  if (tenuti.size() == 1)
    riga2 += QStringLiteral(" Il file è stato messo da parte come ") + tenuti[0] +
             QStringLiteral(
                 " nella cartella di lavoro: non viene sovrascritto e il salvataggio "
                 "lo porta nella cartella dell'album, per ripararlo a mano.");
  else if (!tenuti.isEmpty())
    riga2 += QStringLiteral(" I file sono stati messi da parte come ") +
             tenuti.join(QStringLiteral(" e ")) +
             QStringLiteral(
                 " nella cartella di lavoro: non vengono sovrascritti e il salvataggio "
                 "li porta nella cartella dell'album, per ripararli a mano.");
  if (grandi.size() == 1)
    riga2 += QStringLiteral(
                 " Il file, troppo grande per una copertina, è stato messo da parte "
                 "come ") +
             grandi[0] +
             QStringLiteral(
                 " nella cartella di lavoro: il salvataggio non lo porta nella cartella "
                 "dell'album.");
  else if (!grandi.isEmpty())
    riga2 += QStringLiteral(
                 " I file, troppo grandi per una copertina, sono stati messi da parte "
                 "come ") +
             grandi.join(QStringLiteral(" e ")) +
             QStringLiteral(
                 " nella cartella di lavoro: il salvataggio non li porta nella cartella "
                 "dell'album.");
  if (persi)
    riga2 += QStringLiteral(" Non è stato possibile mettere da parte il file illeggibile.");
  MostraDueRighe(riga1, riga2, false, finestra);
}

}  // namespace

// ---- building and saving -----------------------------------------------------------------------

void FormCopertina::CostruisceLaPagina() {
  StatoAlbum& a = album();
  StatoCopertina& c = statoCopertina();
  DatiPagina* r = RecordPagina(1);
  if (!r) return;
  const fs::FileSystem& fsys = fondazione().FileSystem;
  // The cover canvas reads and writes its files within what a cover can hold.
  ImageEnX1->SetFileLimits(LimitiFilePagina());
  // A cover file that exists but will not read is set aside before anything is built: the
  // canvas writes its objects file at the first release of the mouse, and OK both files, and
  // neither may take the place of the only copy of what the refused file held.
  std::vector<FileRifiutato> rifiutati;
  const auto rifiuta = [&](const QString& file, const QString& motivo, bool livelli) {
    const bool grande = FilePaginaTroppoGrande(file);
    rifiutati.push_back({file, motivo, MettiDaParte(file), livelli, grande});
  };
  if (const QString oggetti = FileOggettiPagina(1); fsys.FileExists(oggetti)) {
    imaging::ImageCanvas prova;
    prova.SetFileLimits(LimitiFilePagina());
    if (!prova.LoadFromFileIEV(oggetti)) rifiuta(oggetti, prova.LastError(), false);
  }
  const bool conFile = c.CaricaDaFile != Falso && fsys.FileExists(FileLivelliPagina(1));
  const bool daiFile = conFile && CaricaDaiFilePagina(finestraPagina_, *r, 1);
  if (conFile && !daiFile) rifiuta(FileLivelliPagina(1), ImageEnX1->LastError(), true);
  if (daiFile) {
    imaging::ImageCanvas& tela = *ImageEnX1;
    // The layers file keeps the background as wide as the spine was when it was written; a
    // paper thickness changed since (the print dialog asks for it) makes this album's spine
    // wider or narrower, and the print draws the background over the whole cover of this
    // spine. So the background is put again at this cover's size, from its own picture, toned
    // as its descriptor says; its level and data string stay those of the file.
    const QSize misura = MisuraSfondo();
    if (tela.LayersGetWidth(0) != misura.width() || tela.LayersGetHeight(0) != misura.height()) {
      const QString nome = tela.LayersGetName(0);
      SfondoTonato(
          finestraPagina_, *r,
          PercorsoSfondoRecord(r->Sfondo, r->NumeroModello, finestraPagina_.SfondiPersonaliAlbum),
          true, misura);
      tela.LayersSetName(0, nome);
    }
    // The layers file keeps the selection the photos had when it was written: a reopened cover
    // starts with no photo chosen, as one built from its record.
    for (int i = 0; i < tela.LayersCount(); ++i) tela.LayersSetSelected(i, false);
    tela.LayersCurrent(-1);
    DiIFileRifiutati(rifiutati, this);
    return;
  }

  // A cover never made, or one whose layers file is gone or unreadable: from the record.
  c.FlagVisibilitaLivelli = Vero;
  finestraPagina_.ScartoInserimento = 0;
  if (r->NumeroModello == 0) r->NumeroModello = 2;
  a.ModelloCorrente = r->NumeroModello;
  if (r->Sfondo.isEmpty()) r->Sfondo = QStringLiteral("pittorico\\ | 255 | False | False");
  a.FotoCorrente = 0;
  const StatoFondazione& f = fondazione();
  CostruisceDalRecord(
      finestraPagina_, *r, 1,
      PercorsoSfondoRecord(r->Sfondo, a.ModelloCorrente, finestraPagina_.SfondiPersonaliAlbum),
      QSize(Pari(f.CopertinaLarghezza + c.LarghezzaDorso), Pari(f.CopertinaAltezza)));
  c.FlagVisibilitaLivelli = Falso;
  DiIFileRifiutati(rifiutati, this);
}

bool FormCopertina::SalvaLivelliPagina_lyr() { return q4::SalvaLivelliPagina_lyr(*ImageEnX1, 1); }

void FormCopertina::AggiornaDati() { q4::AggiornaDati(finestraPagina_); }

void FormCopertina::SalvaOggettiCopertina() { ImageEnX1->SaveToFileIEV(FileOggettiPagina(1)); }

// ---- the photo delete ---------------------------------------------------------------------------

void FormCopertina::Pict_cancellaFoto_Click() { q4::Pict_cancellaFoto_Click(finestraFoto_); }

// ---- mouse --------------------------------------------------------------------------------------

void FormCopertina::ImageEnX1_CanvasMouseDown(int Button, int /*Shift*/, int X, int Y) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  StatoAlbum& a = album();
  StatoCanvas& sc = statoCanvas();
  StatoCopertina& c = statoCopertina();
  const int testo = static_cast<int>(testi().TestoCorrenteCopertina);

  if (tela.CanvasStateFlag()) {
    if (tela.GetObjectProperty(testo, QStringLiteral("KIND")) == u"6")
      tela.SetObjectProperty(testo, QStringLiteral("HEIGHT"),
                             tela.GetObjectProperty(testo, QStringLiteral("WIDTH")));
    return;
  }
  int sotto = tela.LayersAtPos(X, Y);
  if (a.FotoCorrente > tela.LayersCount() - 1) return;

  if (sc.TastoCtrl != Falso) {
    // Ctrl held: the grips resize the selected photo, whatever lies under the pointer.
    for (int i = 1; i < tela.LayersCount(); ++i) tela.LayersSetSelected(i, false);
    tela.LayersSetSelected(a.FotoCorrente, true);
    c.LivelloPremuto = a.FotoCorrente;
    c.MousePremuto = Vero;
    statoCanvas().LarghezzaPrima = static_cast<float>(tela.LayersGetWidth(a.FotoCorrente));
    // The current text stays: the release measures its move from where it stands now, not from
    // where an earlier press found it (a restore may have put it elsewhere since).
    InizioTesto(tela, testo);
    return;
  }
  tela.DeselectObjects();
  tela.RotationOptionB(false);
  tela.RotationOptionA(2);
  c.MousePremuto = Vero;
  if (statoCanvas().TastoAlt == Falso)
    tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
  if (sc.RotazioneInCorso != Falso) return;

  sotto = tela.LayersAtPos(X, Y);
  // The text pressed is the current one: the keys, the keypad's turn and the double click work
  // on it, not on the text made last.
  TestoPremuto(tela, X, Y, testi().TestoCorrenteCopertina);
  if (statoCanvas().TastoAlt == Falso) {
    if (sotto > 0) {
      tela.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));
      tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("0"));
      sc.OggettoSelezionato = -1;
    } else {
      tela.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("0"));
      tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("1"));
    }
  }
  foto().PassoRidimensiona = 0;

  // The canvas selects the layer under the pointer, as the imaging control does on a press.
  if (Button != 1) tela.LayersCurrent(sotto < 0 ? 0 : sotto);
  if (Button == 1) {  // the canvas numbers the right button 1
    // The menu is the clicked photo's (none over the background); what the chosen entry did
    // to the layers is what the rest of the press finds.
    tela.LayersCurrent(sotto < 0 ? 0 : sotto);
    a.FotoCorrente = static_cast<std::uint8_t>(sotto < 1 ? 0 : sotto);
    if (ControllaOpzioniMenu) ControllaOpzioniMenu();
    MnuOpzioni->Popup();
    sotto = tela.LayersCurrent();
  }
  a.AlbumModificato = Vero;

  if (sotto < 1) {
    // The background: it cannot be dragged; its panel and level show.
    tela.LayersSetLocked(sotto < 0 ? 0 : sotto, true);
    tela.ClearSelection();
    a.FotoCorrente = 0;
    finestraPagina_.SfondoSenzaStoria = Vero;
    if (const DatiPagina* r = RecordPagina(1))
      HScroll2->SetValue(Pari(text::Val(r->Sfondo.section(u'|', 1, 1))));
    finestraPagina_.SfondoSenzaStoria = Falso;
    ui::DoEvents();
    Pic_contenitore_puls_foto->SetVisible(false);
    Pict_trasparenza_sfondo->SetVisible(true);
    return;
  }

  a.FotoCorrente = static_cast<std::uint8_t>(sotto);
  statoCanvas().LarghezzaPrima = static_cast<float>(tela.LayersGetWidth(sotto));
  statoCanvas().LarghezzaDopo = statoCanvas().LarghezzaPrima;
  c.LivelloPremuto = static_cast<std::uint8_t>(sotto);
  DatiFoto* slot = SlotFotoCorrente();
  if (!slot) return;
  Pict_trasparenza->SetVisible(slot->Cornice.isEmpty() && slot->Bloccata == Falso);
  PictBassaQualita->SetVisible(false);
  if (slot->Bloccata != Falso)
    PulsantiFotoBloccata();
  else
    PulsantiFotoSbloccata();
  Pic_contenitore_puls_foto->SetVisible(true);
  Pict_trasparenza_sfondo->SetVisible(false);
  if (MisureWH_legge) MisureWH_legge();
  if (MisureXY_legge) MisureXY_legge();
  if (SpostaLineeGuida) SpostaLineeGuida();
  sc.MouseGiuCanvas = Vero;
  if (slot->Trasparenza == 0) slot->Trasparenza = 255;
  HScroll1->SetValue(slot->Trasparenza);
  AttivaPulsanti_basso();
  sc.MouseGiuCanvas = Falso;
  ImageEnX1->setFocus(Qt::MouseFocusReason);
  ui::DoEvents();
}

void FormCopertina::ImageEnX1_CanvasMouseMove(int /*Shift*/, int X, int Y) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  StatoCopertina& c = statoCopertina();
  const int sotto = tela.LayersAtPos(X, Y);
  const int sel = sotto <= 0 ? 0 : sotto;
  LabNomeFoto->SetCaption(QString());
  LabNomeFoto->SetCaption(TestoNomeSotto(tela.LayersGetName(sel), sel, tela.LayersGetWidth(sel),
                                         tela.LayersGetHeight(sel),
                                         fondazione().MmPerPixelCopertina));
  if (c.MousePremuto != Falso) {
    c.MouseSpostato = Vero;
    statoCanvas().LarghezzaDopo = static_cast<float>(tela.LayersGetWidth(c.LivelloPremuto));
  }
  foto().PuntoInserimentoX = static_cast<std::int16_t>(X);
  foto().PuntoInserimentoY = static_cast<std::int16_t>(Y);
  if (SpostaLineeGuida) SpostaLineeGuida();
  if (MisureXY_legge) MisureXY_legge();
  if (MisureWH_legge) MisureWH_legge();
}

void FormCopertina::ImageEnX1_CanvasMouseUp(int, int, int, int) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  StatoAlbum& a = album();
  StatoCanvas& sc = statoCanvas();
  StatoCopertina& c = statoCopertina();
  const int testo = static_cast<int>(testi().TestoCorrenteCopertina);

  ui::DoEvents();
  if (a.FotoCorrente > tela.LayersCount() - 1) return;
  sc.MouseGiuCanvas = Falso;
  for (int i = 0; i < tela.ObjectsCount(); ++i) {
    tela.SetObjectProperty(i, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("5"));
    tela.SetObjectProperty(i, QStringLiteral("PENSTYLE"), QStringLiteral("5"));
  }
  if (testo >= 0 && testo < tela.ObjectsCount()) {
    sc.TestoSinistraDopo =
        static_cast<float>(text::Val(tela.GetObjectProperty(testo, QStringLiteral("LEFT"))));
    sc.TestoAltoDopo =
        static_cast<float>(text::Val(tela.GetObjectProperty(testo, QStringLiteral("TOP"))));
  }
  if (tela.CanvasStateFlag()) return;

  const int k = a.FotoCorrente;
  if (k > 0 &&
      controlloFuoriCampo(tela.LayersGetPosX(k), tela.LayersGetPosY(k), tela.LayersGetWidth(k),
                          tela.LayersGetHeight(k), c.LarghezzaDorso)) {
    // Dropped wholly off the cover: the photo goes back to the strip, without a question
    // unless it carries a crop or red-eye result.
    c.MousePremuto = Falso;
    c.MouseSpostato = Falso;
    CancellaFotoFuoriPagina(finestraFoto_);
    return;
  }
  c.MousePremuto = Falso;
  c.MouseSpostato = Falso;
  ui::DoEvents();

  DatiFoto* slot = k > 0 ? SlotFotoCorrente() : nullptr;
  if (sc.RotazioneInCorso != Falso && slot) {
    sc.RotazioneInCorso = Falso;
    slot->Altezza = static_cast<float>(tela.LayersGetHeight(k));
    slot->Larghezza = static_cast<float>(tela.LayersGetWidth(k));
    slot->PosX = static_cast<std::int16_t>(tela.LayersGetPosX(k));
    slot->PosY = static_cast<std::int16_t>(tela.LayersGetPosY(k));
    slot->Rotazione = slot->Rotazione + static_cast<float>(tela.LayersGetRotation(k));
    tela.SetInteractionOption(QStringLiteral("ROTATELAYERS"), QStringLiteral("0"));
    tela.LayersSetTransparency(tela.LayersCurrent(), slot->Trasparenza);
    tela.RotationOptionB(true);
    a.AlbumModificato = Vero;
    ui::DoEvents();
    const int h = tela.LayersGetHeight(k);
    if (h != 0)
      slot->ParamRitaglio = slot->ParamRitaglio.section(u'|', 0, 0) + QStringLiteral("|") +
                            text::CStrDouble(static_cast<double>(tela.LayersGetWidth(k)) / h);
    aggiornaLayerStringa(tela, CampoParamRitaglio, slot->ParamRitaglio);
    aggiornaLayerStringa(tela, CampoRotazione, text::CStrSingle(slot->Rotazione));
  }
  // A photo dragged larger than the cover's files can hold with the others stops at the largest.
  LimitaRiquadroLivello(tela, k);
  tela.LayersFixSizes();

  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (slot) {
    statoCanvas().LarghezzaPrima = slot->Larghezza;
    x0 = slot->PosX;
    y0 = slot->PosY;
    slot->PosX = static_cast<std::int16_t>(tela.LayersGetPosX(k));
    slot->PosY = static_cast<std::int16_t>(tela.LayersGetPosY(k));
    slot->Altezza = static_cast<float>(tela.LayersGetHeight(k));
    slot->Larghezza = static_cast<float>(tela.LayersGetWidth(k));
    statoCanvas().LarghezzaDopo = slot->Larghezza;
    x1 = slot->PosX;
    y1 = slot->PosY;
  }
  SalvaOggettiCopertina();

  if (slot && std::abs(statoCanvas().LarghezzaDopo - statoCanvas().LarghezzaPrima) > 2 &&
      c.LivelloPremuto > 0) {
    SalvaPassiStoria(statoCanvas().LarghezzaDopo > statoCanvas().LarghezzaPrima
                         ? QStringLiteral("ridimensiona +")
                         : QStringLiteral("ridimensiona -"));
    a.FotoCorrente = c.LivelloPremuto;
    a.AlbumModificato = Vero;
    c.FlagVisibilitaLivelli = Vero;
    StatoFondazione& f = fondazione();
    const Flag elenco = f.MsgConElenco;
    f.MsgConElenco = Vero;
    SetEnabled(false);
    if (aggiornaLivello) aggiornaLivello();
    ui::DoEvents();
    SetEnabled(true);
    f.MsgConElenco = elenco;
    tela.LoadFromFileIEV(FileOggettiPagina(1));
    statoCanvas().LarghezzaPrima = statoCanvas().LarghezzaDopo;
    sc.TastoCtrl = Falso;
    x1 = x0;
    y1 = y0;
  }
  if (slot && (std::abs(x1 - x0) > 2 || std::abs(y1 - y0) > 2))
    SalvaPassiStoria(QStringLiteral("sposta FOTO"));
  if (std::abs(sc.TestoSinistraPrima - sc.TestoSinistraDopo) > 2 ||
      std::abs(sc.TestoAltoPrima - sc.TestoAltoDopo) > 2) {
    SalvaPassiStoria(QStringLiteral("sposta TESTO"));
    sc.TestoSinistraPrima = sc.TestoSinistraDopo;
    sc.TestoAltoPrima = sc.TestoAltoDopo;
  }
  if (tela.LayersCurrent() >= 0) tela.LayersSetSelected(tela.LayersCurrent(), true);
  if (DatiPagina* r = RecordPagina(1))
    if (r->Foto[0].Trasparenza == 0) r->Foto[0].Trasparenza = 255;
  if (slot) tela.LayersSetTransparency(k, slot->Trasparenza);
  a.AlbumModificato = Vero;
  MostraPulsante(Pict_BloccaFoto, slot && slot->Bloccata != Falso
                                      ? QStringLiteral("Pict_blocca_OFF_press")
                                      : QStringLiteral("Pict_blocca_press"));
  if (RiempiElencoEffettiMaschere) RiempiElencoEffettiMaschere();
  tela.UpdateView();
  if (IlluminaLIvelli) IlluminaLIvelli();
}

void FormCopertina::ImageEnX1_DoppioClicCopertina() {
  imaging::ImageCanvas& tela = *ImageEnX1;
  const StatoAlbum& a = album();
  StatoFondazione& f = fondazione();
  if (a.FotoCorrente > 0 && statoCanvas().TastoAlt == Falso) {
    if (SostitutoIngrandisciFoto)
      SostitutoIngrandisciFoto();
    else
      forms().FormIngrandisciFoto().ShowModal(this);
    return;
  }
  const int testo = static_cast<int>(testi().TestoCorrenteCopertina);
  if (tela.ObjectsCount() < 1 || testo < 0 || testo >= tela.ObjectsCount()) return;
  const QString copia = f.PercorsoLavoro + QStringLiteral("/MemoTesto.iev");
  tela.SaveToFileIEV(copia);
  MostraFormTestiCopertina();
  const QString scritto = tela.GetObjectProperty(testo, QStringLiteral("TEXT")).toLower();
  const bool annullato = scritto == Segnaposto || f.DialogoAnnullato != Falso;
  if (annullato) tela.LoadFromFileIEV(copia);
  SalvaOggettiCopertina();
  if (!annullato) SalvaPassiStoria(QStringLiteral("testo modificato"));
  // The text shown plain and not selected, as the dialog leaves it; no key is sent for it.
  StileTestoDopoDialogo(testo);
  ImageEnX1_CanvasSelectionChanged();
  tela.DeselectObjects();
  tela.UpdateView();
}

void FormCopertina::StileTestoDopoDialogo(int i) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  if (i < 0 || i >= tela.ObjectsCount()) return;
  tela.SetObjectProperty(i, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("0"));
  tela.SetObjectProperty(i, QStringLiteral("BRUSHSTYLE"), QStringLiteral("1"));
}

void FormCopertina::ImageEnX1_CanvasSelectionChanged() {
  statoCanvas().OggettoSelezionato = 0;
  MostraFotoScelta();
}

void FormCopertina::MostraFotoScelta() {
  if (MisureWH_legge) MisureWH_legge();
  if (MisureXY_legge) MisureXY_legge();
  Pict_rotazione->SetVisible(false);
  const DatiFoto* slot = album().FotoCorrente > 0 ? SlotFotoCorrente() : nullptr;
  if (!slot) return;
  Pict_rotazione->SetVisible(true);
  TextGradi->SetText(TestoGradi(slot->Rotazione));
}

void FormCopertina::ImageEnX1_CanvasObjectsChanged() { statoCanvas().OggettoSelezionato = -1; }

void FormCopertina::ImageEnX1_CanvasObjectCreated(int n) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  testi().TestoCorrenteCopertina = static_cast<float>(n);
  statoCanvas().OggettoSelezionato = static_cast<float>(n);
  StatoTesti& t = testi();
  t.LarghezzaTesto =
      static_cast<std::int16_t>(text::Val(tela.GetObjectProperty(n, QStringLiteral("WIDTH"))));
  t.AltezzaTesto =
      static_cast<std::int16_t>(text::Val(tela.GetObjectProperty(n, QStringLiteral("HEIGHT"))));
  if (tela.GetObjectProperty(n, QStringLiteral("KIND")) == u"11") {
    tela.SetObjectProperty(n, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("0"));
    tela.ObjectStyleTriple(0, 0, 0);
  } else {
    tela.ObjectStyleTriple(5, 2, 2);
  }
}

void FormCopertina::ImageEnXPagina_CanvasMouseDown(int Button, int, int, int) {
  if (Button != 1) return;
  if (ControllaOpzioniMenu) ControllaOpzioniMenu();
  MnuOpzioni->Popup();
}

// ---- keys
// ----------------------------------------------------------------------------------------

void FormCopertina::Form_KeyDown(int& K, int M) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  StatoAlbum& a = album();
  StatoCanvas& sc = statoCanvas();
  StatoCopertina& c = statoCopertina();
  const int testo = static_cast<int>(testi().TestoCorrenteCopertina);

  if (TastoDiCasella()) return;
  if (M == ui::CtrlMask && K == ui::vk::Space) Shape3->setVisible(Shape3->isHidden());
  if (M == ui::CtrlMask && K == ui::vk::F12) {
    Command1_Click();
    return;
  }
  if (M == ui::CtrlMask && K == 90) {
    // Undo: from the newest entry to the older one chosen last in this opening (or the step
    // before the newest), from any other entry back to the newest.
    const int n = List2->ListCount();
    if (n > 0) {
      if (List2->ListIndex() == n - 1) {
        const int piuVecchio =
            c.UltimoPassoScelto >= 0 && c.UltimoPassoScelto < n - 1 ? c.UltimoPassoScelto : n - 2;
        if (piuVecchio >= 0) List2->SetListIndex(piuVecchio);
      } else {
        List2->SetListIndex(n - 1);
      }
    }
    K = 0;
    return;
  }
  if (M == ui::AltMask && K == 90) {
    if (List2->ListIndex() > 0) List2->SetListIndex(List2->ListIndex() - 1);
    K = 0;
    return;
  }
  if (M == ui::AltMask && statoCanvas().TastoAlt == Falso) {
    statoCanvas().TastoAlt = Vero;
    tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("0"));
    tela.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("0"));
    tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("1"));
    return;
  }
  if (M == ui::AltMask && testo >= 0 && testo < tela.ObjectsCount() &&
      tela.GetObjectProperty(testo, QStringLiteral("KIND")) == u"6") {
    const double angolo = text::Val(tela.GetObjectProperty(testo, QStringLiteral("FONTANGLE")));
    if (K == ui::vk::Subtract || K == ui::vk::Add) {
      tela.SetObjectProperty(testo, QStringLiteral("FONTANGLE"),
                             text::CStrDouble(angolo + (K == ui::vk::Subtract ? 1 : -1)));
      SalvaOggettiCopertina();
      sc.TestoRuotatoTastiera = Vero;
    }
  }
  if (K == ui::vk::Control && a.FotoCorrente > 0) {
    tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
    sc.TastoCtrl = Vero;
    ui::DoEvents();
    return;
  }
  if (a.FotoCorrente > 0 && K == ui::vk::Delete && tela.LayersCurrent() > 0)
    Pict_cancellaFoto_Click();
  // The canvas deletes the selected texts on Delete when no photo is selected: that key reaches
  // it. Every other key is the window's; the arrows move at the key up.
  if (K == ui::vk::Delete && a.FotoCorrente == 0) return;
  K = 0;
}

void FormCopertina::Form_KeyUp(int& /*K*/, int /*M*/) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  StatoCanvas& sc = statoCanvas();
  if (sc.TestoRuotatoTastiera != Falso) {
    sc.TestoRuotatoTastiera = Falso;
    SalvaPassiStoria(QStringLiteral("ruota TESTO"));
  }
  statoCanvas().TastoAlt = Falso;
  for (int i = 1; i < tela.LayersCount(); ++i) tela.LayersSetSelected(i, true);
  tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
  tela.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));
  tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("0"));
  sc.TastoCtrl = Falso;
  ui::DoEvents();
}

void FormCopertina::ImageEnX1_CanvasKeyDown(int& K, int /*Shift*/) {
  if (K != ui::vk::Delete) return;
  imaging::ImageCanvas& tela = *ImageEnX1;
  const int prima = tela.ObjectsCount();
  tela.RemoveSelectedObjects();
  if (tela.ObjectsCount() < prima) {
    testi().TestoCorrenteCopertina = -1;
    SalvaOggettiCopertina();
    SalvaPassiStoria(QStringLiteral("cancella testo"));
  }
}

void FormCopertina::ImageEnX1_CanvasKeyUp(int K, int /*Shift*/) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  StatoAlbum& a = album();
  const StatoCanvas& sc = statoCanvas();
  const int passo = statoCanvas().PassoFrecce;
  if (sc.OggettoSelezionato > 0 || !Freccia(K)) return;
  const int testo = static_cast<int>(testi().TestoCorrenteCopertina);
  if (sc.OggettoSelezionato != -1 && a.FotoCorrente == 0) {
    if (testo < 0 || testo >= tela.ObjectsCount()) return;
    const bool orizzontale = K == ui::vk::Left || K == ui::vk::Right;
    const QString chiave = orizzontale ? QStringLiteral("LEFT") : QStringLiteral("TOP");
    const int verso = K == ui::vk::Left || K == ui::vk::Up ? -1 : 1;
    const double v = text::Val(tela.GetObjectProperty(testo, chiave));
    tela.SetObjectProperty(testo, chiave, text::CStrDouble(v + verso * passo));
    SalvaOggettiCopertina();
    SalvaPassiStoria(QStringLiteral("sposta TESTO"));
    return;
  }
  const int k = a.FotoCorrente;
  DatiFoto* slot = k > 0 ? SlotFotoCorrente() : nullptr;
  if (!slot || slot->Bloccata != Falso || k >= tela.LayersCount()) return;
  if (SpostaLineeGuida) SpostaLineeGuida();
  if (MisureXY_legge) MisureXY_legge();
  const int verso = K == ui::vk::Left || K == ui::vk::Up ? -passo : passo;
  if (K == ui::vk::Left || K == ui::vk::Right) {
    tela.LayersSetPosX(k, tela.LayersGetPosX(k) + verso);
    slot->PosX = static_cast<std::int16_t>(tela.LayersGetPosX(k));
  } else {
    tela.LayersSetPosY(k, tela.LayersGetPosY(k) + verso);
    slot->PosY = static_cast<std::int16_t>(tela.LayersGetPosY(k));
  }
  tela.UpdateView();
  SalvaPassiStoria(QStringLiteral("sposta FOTO"));
}

}  // namespace q4
