// The page canvas's interaction on the page editor: the typed position, size and angle of the
// selected photo, the guide lines, the selection and the wiring of the canvas's events. The
// logic lives in editing/canvas; these handlers read the controls, call it and write back.
#include <QApplication>
#include <QLineEdit>
#include <QLineF>
#include <QRectF>
#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "album/SfondoPagina.h"
#include "editing/canvas/BarreOpacita.h"
#include "editing/canvas/Calamita.h"
#include "editing/canvas/LineeGuida.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/PannelloStoria.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/canvas/TestoPremuto.h"
#include "editing/pages/AggiornaDati.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/MisuraFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/FormIngrandisciFoto.h"
#include "platform/forms/keys.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/NumberText.h"
#include "platform/text/Numeri.h"
#include "texts/CreaTesto.h"
#include "texts/PerTestoAttiva.h"

namespace q4 {

namespace {

// Runs what the button's click runs, when its command is there.
void PremiPulsante(ui::PictureBox* pulsante) {
  if (pulsante && pulsante->Click) pulsante->Click();
}

// True when the view point lies on one of the eight grips of photo layer `i`, where a press
// starts the canvas's resize of that layer (a turned or locked layer has no grips). The reach
// is the canvas's own: 5 view pixels around each grip.
bool SuUnaPresa(const imaging::ImageCanvas& tela, int i, int x, int y) {
  if (i < 1 || i >= tela.LayersCount() || tela.LayersGetRotation(i) != 0 || tela.LayersGetLocked(i))
    return false;
  const double sx = tela.LayersGetPosX(i), sy = tela.LayersGetPosY(i);
  const QPointF a = tela.CanvasToView(QPointF(sx, sy));
  const QPointF b =
      tela.CanvasToView(QPointF(sx + tela.LayersGetWidth(i), sy + tela.LayersGetHeight(i)));
  const QRectF r(a, b);
  const QPointF prese[8] = {
      r.topLeft(),     {r.center().x(), r.top()},    r.topRight(),   {r.right(), r.center().y()},
      r.bottomRight(), {r.center().x(), r.bottom()}, r.bottomLeft(), {r.left(), r.center().y()}};
  for (const QPointF& g : prese)
    if (QLineF(g, QPointF(x, y)).length() <= 5.0) return true;
  return false;
}

}  // namespace

// ---- the measure boxes ------------------------------------------------------------------------

void FormAlbum_libero::MisureXY_legge() { q4::MisureXY_legge(ServiziFoto); }
void FormAlbum_libero::MisureWH_legge() { q4::MisureWH_legge(ServiziFoto); }
void FormAlbum_libero::MisureXY_Applica() { q4::MisureXY_Applica(ServiziFoto); }
void FormAlbum_libero::MisureWH_Applica() { q4::MisureWH_Applica(ServiziFoto); }
void FormAlbum_libero::EtichettaFotoSelezionata() { q4::EtichettaFotoSelezionata(ServiziFoto); }
void FormAlbum_libero::Text_X_Invio() { ApplicaPosizioneDigitata(ServiziFoto, Text_X, true); }
void FormAlbum_libero::Text_Y_Invio() { ApplicaPosizioneDigitata(ServiziFoto, Text_Y, false); }
void FormAlbum_libero::Text_L_Invio() { ApplicaDimensioneDigitata(ServiziFoto, Text_L, true); }
void FormAlbum_libero::Text_A_Invio() { ApplicaDimensioneDigitata(ServiziFoto, Text_A, false); }
void FormAlbum_libero::TextGradi_Invio() { q4::TextGradi_Invio(ServiziFoto); }

// ---- the guide lines ---------------------------------------------------------------------------

void FormAlbum_libero::SpostaLineeGuida() {
  const StatoAlbum& a = album();
  const int testo = static_cast<int>(statoCanvas().TestoCorrente);
  const std::optional<BoxGuide> box = BoxSelezione(*ImageEnX1, a.FotoCorrente, testo);
  if (!box) return;
  const PosizioneGuide g =
      GuideSulBox(box->sinistra, box->alto, box->larghezza, box->altezza, editor().ZoomPagina,
                  a.PaginaCorrente, PictPagina->Left(), PictPagina->Top());
  PictLineetta_Oz[0]->SetTop(int(std::lround(g.altoOz0)));
  PictLineetta_Oz[1]->SetTop(int(std::lround(g.altoOz1)));
  PictLineetta_Vt[0]->SetLeft(int(std::lround(g.sinistraVt0)));
  PictLineetta_Vt[1]->SetLeft(int(std::lround(g.sinistraVt1)));
}

// ---- the selection ---------------------------------------------------------------------------

void FormAlbum_libero::ImageEnX1_CambioSelezione() {
  statoCanvas().OggettoSelezionato = 0;
  MostraFotoScelta();
}

void FormAlbum_libero::MostraFotoScelta() {
  MisureWH_legge();
  MisureXY_legge();
  Pict_rotazione->SetVisible(false);
  if (album().FotoCorrente == 0) return;
  Pict_rotazione->SetVisible(true);
  if (const DatiFoto* slot = SlotFotoCorrente()) TextGradi->SetText(TestoGradi(slot->Rotazione));
}

void FormAlbum_libero::PulsantiDellaFoto(const DatiFoto& slot) {
  Pict_trasparenza->SetVisible(slot.Cornice.isEmpty() && slot.Bloccata == Falso);
  if (slot.Bloccata != Falso)
    PulsantiFotoBloccata();
  else
    PulsantiFotoSbloccata();
}

// ---- the mouse on the page canvas
// ----------------------------------------------------------------

void FormAlbum_libero::ImageEnX1_CanvasMouseDown(int Button, int, int X, int Y) {
  StatoAlbum& a = album();
  StatoCanvas& c = statoCanvas();
  imaging::ImageCanvas& tela = *ImageEnX1;
  ListaScelte->SetVisible(false);
  c.TrascinaCanvas = Vero;
  PerTestoAttiva();
  const int testo = static_cast<int>(statoCanvas().TestoCorrente);
  if (tela.CanvasStateFlag()) {
    if (tela.GetObjectProperty(testo, QStringLiteral("KIND")) == u"6")
      tela.SetObjectProperty(testo, QStringLiteral("HEIGHT"),
                             tela.GetObjectProperty(testo, QStringLiteral("WIDTH")));
    return;
  }
  if (a.FotoCorrente > tela.LayersCount() - 1) return;
  // Ctrl held: a press on a photo chooses it, as a plain press does, so that the photo the
  // tools and Canc act on is the one that shows its grips; a press on a grip of the chosen photo
  // or off every photo keeps the chosen one for the canvas's resize.
  const int sottoCtrl = c.TastoCtrl != Falso ? tela.LayersAtPos(X, Y) : -1;
  if (c.TastoCtrl != Falso &&
      (sottoCtrl < 1 || sottoCtrl > UltimoSlot || SuUnaPresa(tela, a.FotoCorrente, X, Y))) {
    for (int i = 1; i < tela.LayersCount(); ++i) tela.LayersSetSelected(i, false);
    tela.LayersSetSelected(a.FotoCorrente, true);
    c.FotoPremuta = a.FotoCorrente;
    c.LivelloPremuto = Vero;
    statoCanvas().LarghezzaPrima = static_cast<float>(tela.LayersGetWidth(a.FotoCorrente));
    // The current text stays: the release measures its move from where it stands now, not from
    // where an earlier press found it (a restore may have put it elsewhere since).
    InizioTesto(tela, testo);
    return;
  }
  tela.DeselectObjects();
  tela.RotationOptionB(false);
  tela.RotationOptionA(2);
  c.LivelloPremuto = Vero;
  if (statoCanvas().TastoAlt == Falso)
    tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
  if (c.RotazioneInCorso != Falso) return;

  const int colpito = tela.LayersAtPos(X, Y);
  TestoPremuto(tela, X, Y, statoCanvas().TestoCorrente);
  if (statoCanvas().TastoAlt == Falso) {
    const bool foto = colpito > 0;
    tela.SetInteractionOption(QStringLiteral("MOVELAYERS"),
                              foto ? QStringLiteral("1") : QStringLiteral("0"));
    tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"),
                              foto ? QStringLiteral("0") : QStringLiteral("1"));
    if (foto) c.OggettoSelezionato = -1;
  }
  if (colpito >= 0 && colpito <= UltimoSlot) a.FotoCorrente = static_cast<std::uint8_t>(colpito);
  tela.LayersCurrent(colpito);
  if (colpito > 0)
    Pict_ApplicaFoto_Click();
  else
    Pict_ApplicaPagina_Click();

  if (Button == 1) {  // the canvas numbers the right button 1
    tela.LayersCurrent(colpito);
    const std::uint8_t scelta = a.FotoCorrente;
    MostraMenuOpzioni();
    // An entry that changed the choice (a restore or a delete leaves no photo chosen) is what
    // the window shows now: the rest of the press would show the clicked photo's tools again
    // with no photo chosen behind them.
    if (a.FotoCorrente != scelta || tela.LayersCurrent() != colpito) {
      EseguiRichiestePagine();
      return;
    }
  }
  a.AlbumModificato = Vero;
  FinestraPagina& finestra = FinestraDiPagina();

  if (colpito < 1) {
    tela.LayersSetLocked(std::max(colpito, 0), true);
    tela.ClearSelection();
    a.FotoCorrente = 0;
    c.FotoPremuta = 0;
    if (DatiPagina* pagina = RecordCorrente()) {
      // The bar shows the stored level; its handler then records no step.
      finestra.SfondoSenzaStoria = Vero;
      const QStringList parti = pagina->Sfondo.split(QLatin1Char('|'));
      const double livello = parti.size() > 1 ? text::Val(parti[1]) : 0;
      ImpostaBarraSfondo(finestra, std::clamp(int(livello), 0, 255));
      finestra.SfondoSenzaStoria = Falso;
    }
    ui::DoEvents();
    if (finestra.TipoOggetto == u"foto") {
      Pic_contenitore_puls_foto->SetVisible(false);
      Pict_trasparenza_sfondo->SetVisible(true);
      Pict_SchedaOpzioni->SetVisible(false);
      // The popup's page entries chosen over the background take effect now, as over a photo.
      EseguiRichiestePagine();
      return;
    }
  } else {
    a.FotoCorrente = static_cast<std::uint8_t>(colpito);
    statoCanvas().LarghezzaPrima = static_cast<float>(tela.LayersGetWidth(colpito));
    statoCanvas().LarghezzaDopo = statoCanvas().LarghezzaPrima;
    c.FotoPremuta = a.FotoCorrente;
    Pict_SchedaPagine->SetVisible(false);
    if (const DatiFoto* slot = SlotFotoCorrente()) PulsantiDellaFoto(*slot);
    SpostaLineeGuida();
    // The guides last while the press does and go at its release. The right button's popup
    // has closed by now and took the release with it: that press is over and shows none.
    if (Button != 1) {
      for (int i = 0; i < 2; ++i) {
        PictLineetta_Oz[size_t(i)]->SetVisible(true);
        PictLineetta_Vt[size_t(i)]->SetVisible(true);
      }
    }
  }

  const StatoEditor& se = editor();
  if (finestra.TipoOggetto == u"foto" && colpito > 0 && se.RichiestaAggiungiPagine == Falso &&
      se.RichiestaSpostaPagina == Falso) {
    Pic_contenitore_puls_foto->SetVisible(true);
    Pict_SchedaOpzioni->SetVisible(false);
    Pict_trasparenza_sfondo->SetVisible(false);
    MisureWH_legge();
    MisureXY_legge();
  } else {
    Pict_SchedaOpzioni->SetVisible(false);
    Pic_contenitore_puls_foto->SetVisible(false);
    Pict_trasparenza_sfondo->SetVisible(true);
    EseguiRichiestePagine();
  }

  c.MouseGiuCanvas = Vero;
  if (DatiPagina* pagina = RecordCorrente()) {
    if (pagina->Foto[0].Trasparenza == 0) pagina->Foto[0].Trasparenza = 255;
    if (const DatiFoto* slot = SlotFotoCorrente()) HScroll1->SetValue(slot->Trasparenza);
  }
  if (a.FotoCorrente == 0 && tela.LayersCurrent() == 0) {
    tela.LayersSetTransparency(0, 255);
    tela.LayersSetSelected(0, false);
    return;
  }
  AttivaPulsanti_basso();
  c.MouseGiuCanvas = Falso;
  ui::DoEvents();
}

void FormAlbum_libero::ImageEnX1_CanvasMouseMove(int, int X, int Y) {
  StatoCanvas& c = statoCanvas();
  imaging::ImageCanvas& tela = *ImageEnX1;
  if (c.TrascinaCanvas != Falso) SetMousePointer(ui::MousePointer::Custom);
  const int sotto = std::max(0, tela.LayersAtPos(X, Y));
  if (c.LivelloPremuto != Falso) {
    c.LivelloTrascinato = Vero;
    statoCanvas().LarghezzaDopo = static_cast<float>(tela.LayersGetWidth(c.FotoPremuta));
  } else {
    LabNomeFoto->SetCaption(TestoNomeSotto(tela.LayersGetName(sotto), sotto,
                                           tela.LayersGetWidth(sotto), tela.LayersGetHeight(sotto),
                                           fondazione().MmPerPixel));
  }
  SpostaLineeGuida();
  MisureXY_legge();
  MisureWH_legge();
  Pict_Storia->raise();
}

void FormAlbum_libero::ImageEnX1_CanvasMouseUp(int, int, int, int) {
  StatoAlbum& a = album();
  StatoCanvas& c = statoCanvas();
  imaging::ImageCanvas& tela = *ImageEnX1;
  ui::DoEvents();
  if (a.FotoCorrente > tela.LayersCount() - 1) return;
  c.MouseGiuCanvas = Falso;
  c.TrascinaCanvas = Falso;
  for (int i = 0; i < tela.ObjectsCount(); ++i) {
    tela.SetObjectProperty(i, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("5"));
    tela.SetObjectProperty(i, QStringLiteral("PENSTYLE"), QStringLiteral("5"));
  }
  const int testo = static_cast<int>(statoCanvas().TestoCorrente);
  if (const auto l = text::CDbl(tela.GetObjectProperty(testo, QStringLiteral("LEFT"))))
    c.TestoSinistraDopo = static_cast<float>(*l);
  if (const auto t = text::CDbl(tela.GetObjectProperty(testo, QStringLiteral("TOP"))))
    c.TestoAltoDopo = static_cast<float>(*t);
  tela.SetObjectProperty(testo, QStringLiteral("BRUSHSTYLE"), QStringLiteral("1"));
  if (tela.CanvasStateFlag()) return;
  for (int i = 0; i < 2; ++i) {
    PictLineetta_Oz[size_t(i)]->SetVisible(false);
    PictLineetta_Vt[size_t(i)]->SetVisible(false);
  }
  const int foto = a.FotoCorrente;
  if (foto > 0 && FuoriPagina(tela.LayersGetPosX(foto), tela.LayersGetPosY(foto),
                              tela.LayersGetWidth(foto), tela.LayersGetHeight(foto))) {
    c.CancellaSenzaConferma = Vero;
    PremiPulsante(Pict_cancellaFoto);
    c.CancellaSenzaConferma = Falso;
    return;
  }
  if (c.LivelloPremuto != Falso && c.LivelloTrascinato != Falso) {
    a.AlbumModificato = Vero;
    EtichettaFotoSelezionata();
  }
  c.LivelloPremuto = Falso;
  c.LivelloTrascinato = Falso;
  ui::DoEvents();

  DatiFoto* slot = SlotFotoCorrente();
  const bool rotazione = c.RotazioneInCorso != Falso;
  if (rotazione && slot) {
    c.RotazioneInCorso = Falso;
    slot->Altezza = static_cast<float>(tela.LayersGetHeight(foto));
    slot->Larghezza = static_cast<float>(tela.LayersGetWidth(foto));
    slot->PosX = static_cast<std::int16_t>(tela.LayersGetPosX(foto));
    slot->PosY = static_cast<std::int16_t>(tela.LayersGetPosY(foto));
    slot->Rotazione = static_cast<float>(slot->Rotazione + tela.LayersGetRotation(foto));
    tela.SetInteractionOption(QStringLiteral("ROTATELAYERS"), QStringLiteral("0"));
    tela.LayersSetTransparency(tela.LayersCurrent(), slot->Trasparenza);
    tela.RotationOptionB(true);
    a.AlbumModificato = Vero;
    ui::DoEvents();
    if (tela.LayersGetHeight(foto) != 0)
      slot->ParamRitaglio = slot->ParamRitaglio.section(QLatin1Char('|'), 0, 0) +
                            QStringLiteral("|") +
                            text::CStrDouble(static_cast<double>(tela.LayersGetWidth(foto)) /
                                             tela.LayersGetHeight(foto));
    aggiornaLayerStringa(tela, CampoParamRitaglio, slot->ParamRitaglio);
    aggiornaLayerStringa(tela, CampoRotazione, text::StrSingle(slot->Rotazione));
    TextGradi->SetText(TestoGradi(slot->Rotazione));
  }
  // A photo dragged larger than its page's files can hold with the others stops at the largest.
  LimitaRiquadroLivello(tela, foto);
  tela.LayersFixSizes();

  bool mosso = false;
  if (slot) {
    statoCanvas().LarghezzaPrima = slot->Larghezza;
    const int x0 = slot->PosX, y0 = slot->PosY;
    slot->PosX = static_cast<std::int16_t>(tela.LayersGetPosX(foto));
    slot->PosY = static_cast<std::int16_t>(tela.LayersGetPosY(foto));
    slot->Altezza = static_cast<float>(tela.LayersGetHeight(foto));
    slot->Larghezza = static_cast<float>(tela.LayersGetWidth(foto));
    statoCanvas().LarghezzaDopo = slot->Larghezza;
    mosso = !rotazione && (std::abs(slot->PosX - x0) > 2 || std::abs(slot->PosY - y0) > 2);
  }
  SalvaOggettiPagina();
  if (!rotazione && std::abs(statoCanvas().LarghezzaDopo - statoCanvas().LarghezzaPrima) > 2 &&
      c.FotoPremuta != 0) {
    SalvaPassiStoria(FinestraDiPagina(), statoCanvas().LarghezzaDopo > statoCanvas().LarghezzaPrima
                                             ? QStringLiteral("ridimensiona +")
                                             : QStringLiteral("ridimensiona -"));
    a.FotoCorrente = c.FotoPremuta;
    a.AlbumModificato = Vero;
    StatoFondazione& fo = fondazione();
    const Flag elenco = fo.MsgConElenco;
    fo.MsgConElenco = Vero;
    aggiornaLivello(FinestraDiPagina());
    fo.MsgConElenco = elenco;
    tela.LoadFromFileIEV(FileOggettiPagina(a.PaginaCorrente));
    statoCanvas().LarghezzaPrima = statoCanvas().LarghezzaDopo;
    c.LivelloPremuto = Falso;
    c.TastoCtrl = Falso;
    mosso = false;  // a resize is never a move as well
  }
  if (mosso) SalvaPassiStoria(FinestraDiPagina(), QStringLiteral("sposta FOTO"));
  if (std::abs(c.TestoSinistraPrima - c.TestoSinistraDopo) > 2 ||
      std::abs(c.TestoAltoPrima - c.TestoAltoDopo) > 2)
    SalvaPassiStoria(FinestraDiPagina(), QStringLiteral("sposta TESTO"));
  // A text move is counted once: the next gesture starts from where this one ended.
  c.TestoSinistraPrima = c.TestoSinistraDopo;
  c.TestoAltoPrima = c.TestoAltoDopo;

  tela.LayersSetSelected(tela.LayersCurrent(), true);
  if (DatiPagina* pagina = RecordCorrente()) {
    if (pagina->Foto[0].Trasparenza == 0) pagina->Foto[0].Trasparenza = 255;
    if (a.FotoCorrente > 0) {
      if (const DatiFoto* s = SlotFotoCorrente())
        tela.LayersSetTransparency(a.FotoCorrente, s->Trasparenza);
    }
  }
  c.LivelloTrascinato = Falso;
  tela.LayersSetSelected(0, false);
  a.AlbumModificato = Vero;
  c.TastoCtrl = Falso;
  if (statoCanvas().TestoCorrente > -1) SalvaOggettiPagina();
  if (const DatiFoto* s = SlotFotoCorrente())
    MostraPulsante(Pict_BloccaFoto, s->Bloccata != Falso ? QStringLiteral("Pict_blocca_OFF_press")
                                                         : QStringLiteral("Pict_blocca_press"));
  IlluminaLIvelli(tela);
  RiempiElencoEffettiMaschere();
  tela.UpdateView();
}

void FormAlbum_libero::ImageEnXPagina_CanvasMouseMove(int, int, int) {
  if (statoCanvas().TrascinaCanvas != Falso) SetMousePointer(ui::MousePointer::Custom);
}

void FormAlbum_libero::SalvaOggettiPagina() {
  ImageEnX1->SaveToFileIEV(FileOggettiPagina(album().PaginaCorrente));
}

// ---- double click, canvas keys, text objects ----------------------------------------------------

void FormAlbum_libero::ImageEnX1_DoppioClic() {
  StatoAlbum& a = album();
  imaging::ImageCanvas& tela = *ImageEnX1;
  if (a.FotoCorrente > 0 && statoCanvas().TastoAlt == Falso) {
    if (SostitutoIngrandisciFoto)
      SostitutoIngrandisciFoto();
    else
      forms().FormIngrandisciFoto().Apri();
    return;
  }
  const int testo = static_cast<int>(statoCanvas().TestoCorrente);
  if (testo < 0 || tela.ObjectsCount() < 1) return;
  // The rollback is this double click's texts: the file of an earlier one never comes back.
  const QString memo = fs::UnisciPercorso(fondazione().PercorsoLavoro, u"MemoTesto.iev");
  const fs::FileSystem& fsys = fondazione().FileSystem;
  if (fsys.FileExists(memo)) fsys.DeleteFile(memo, true);
  const bool salvato = tela.SaveToFileIEV(memo);
  statoPagine().OperazioneInCorso = Vero;
  fondazione().DialogoAnnullato = Vero;
  if (SostitutoFormTesti)
    SostitutoFormTesti();
  else
    MostraFormTesti();
  const QString scritto = tela.GetObjectProperty(testo, QStringLiteral("TEXT"));
  if (scritto.compare(TestoSegnaposto(), Qt::CaseInsensitive) == 0 ||
      fondazione().DialogoAnnullato != Falso) {
    if (salvato) tela.LoadFromFileIEV(memo);
  } else {
    if (SostitutoApplicaParamTesto)
      SostitutoApplicaParamTesto();
    else
      ApplicaParamTesto();
    SalvaPassiStoria(FinestraDiPagina(), QStringLiteral("testo modificato"));
  }
  for (int volta = 0; volta < 2; ++volta) {
    tela.SetObjectProperty(testo, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("0"));
    tela.SetObjectProperty(testo, QStringLiteral("BRUSHSTYLE"), QStringLiteral("1"));
    tela.DeselectObjects();
    ImageEnX1_CambioSelezione();
  }
  statoPagine().OperazioneInCorso = Falso;
}

void FormAlbum_libero::ImageEnX1_CanvasKeyDown(int& KeyCode, int) {
  if (KeyCode != ui::vk::Delete) return;
  ImageEnX1->RemoveSelectedObjects();
  // Saved at once: a later rebuild of a photo reloads the texts from this file.
  SalvaOggettiPagina();
  SalvaPassiStoria(FinestraDiPagina(), QStringLiteral("cancella testo"));
}

void FormAlbum_libero::ImageEnX1_CanvasObjectsChanged() { statoCanvas().OggettoSelezionato = -1; }

void FormAlbum_libero::ImageEnX1_CanvasObjectCreated(int indice) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  statoCanvas().TestoCorrente = static_cast<float>(indice);
  statoCanvas().OggettoSelezionato = static_cast<float>(indice);
  if (tela.GetObjectProperty(indice, QStringLiteral("KIND")) == u"11") {
    tela.SetObjectProperty(indice, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("0"));
    tela.ObjectStyleTriple(0, 0, 0);
  } else {
    tela.ObjectStyleTriple(5, 2, 2);
  }
}

// ---- the window's keys --------------------------------------------------------------------------

void FormAlbum_libero::Form_KeyDown(int& KeyCode, int Shift) {
  StatoAlbum& a = album();
  StatoCanvas& c = statoCanvas();
  imaging::ImageCanvas& tela = *ImageEnX1;
  const bool aperto = a.AlbumAperto != Falso;
  // Only a key the window acted on is consumed: every other key reaches the focused control.
  ui::DoEvents();
  if (KeyCode == ui::vk::F5 && Shift == ui::CtrlMask) SetEnabled(true);
  if (KeyCode == 82 && Shift == ui::CtrlMask) {  // Ctrl+R
    righelli();
    KeyCode = 0;
    ui::DoEvents();
    return;
  }
  statoCanvas().PassoFrecce = 1;
  if (Shift == ui::CtrlMask) {
    if (KeyCode == 83 && PictSalva->Visible() && PictSalva->Enabled() && aperto) {
      PremiPulsante(PictSalva);  // Ctrl+S
      KeyCode = 0;
      return;
    }
    if ((KeyCode == 87 || KeyCode == 81) && aperto && PictChiudi->Visible() &&
        PictChiudi->Enabled()) {
      PremiPulsante(PictChiudi);  // Ctrl+W, Ctrl+Q
      KeyCode = 0;
      return;
    }
    if (KeyCode == 65 && PictElenco->Visible() && !aperto) {
      PremiPulsante(PictElenco);  // Ctrl+A
      KeyCode = 0;
      return;
    }
  }
  if (KeyCode == ui::vk::F5 && aperto) {
    ListaScelte->SetVisible(!ListaScelte->Visible());
    KeyCode = 0;
    if (ListaScelte->Visible()) {
      ListaScelte->raise();
      VediInfo();
    }
    ui::DoEvents();
    return;
  }
  if (KeyCode == ui::vk::F12 && Shift == ui::CtrlMask) {
    Command1_Click();
    KeyCode = 0;
    return;
  }
  if (KeyCode == 90 && Shift == ui::CtrlMask) {  // Ctrl+Z
    const int n = List2->ListCount();
    if (n > 0) {
      List2->SetListIndex(List2->ListIndex() == n - 1 ? n - 2 : n - 1);
      KeyCode = 0;
    }
    return;
  }
  if (KeyCode == 90 && Shift == ui::AltMask) {  // Alt+Z: one step back, as the keys' help says
    if (List2->ListIndex() > 0) List2->SetListIndex(List2->ListIndex() - 1);
    KeyCode = 0;
    return;
  }
  if (Shift == ui::AltMask && tela.ObjectsCount() >= 1 && a.FotoCorrente == 0) {
    if (KeyCode == ui::vk::Prior) {
      if (Mn_ultimoPiano->Click) Mn_ultimoPiano->Click();
      KeyCode = 0;
      return;
    }
    if (KeyCode == ui::vk::Next) {
      if (Mn_PrimoPiano->Click) Mn_PrimoPiano->Click();
      KeyCode = 0;
      return;
    }
  }
  if (Shift == ui::AltMask && statoCanvas().TastoAlt == Falso) {
    statoCanvas().TastoAlt = Vero;
    tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("0"));
    tela.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("0"));
    tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("1"));
    return;
  }
  const int testo = static_cast<int>(statoCanvas().TestoCorrente);
  if (Shift == ui::AltMask && tela.GetObjectProperty(testo, QStringLiteral("KIND")) == u"6") {
    const bool meno = KeyCode == ui::vk::Subtract, piu = KeyCode == ui::vk::Add;
    if (meno || piu) {
      const double angolo =
          text::CDbl(tela.GetObjectProperty(testo, QStringLiteral("FONTANGLE"))).value_or(0);
      tela.SetObjectProperty(testo, QStringLiteral("FONTANGLE"),
                             text::CStrDouble(angolo + (meno ? 1 : -1)));
      SalvaOggettiPagina();
      KeyCode = 0;
      // Only a text that turned has a step to record at the key-up.
      c.TestoRuotatoTastiera = Vero;
    }
  }
  if (KeyCode == ui::vk::Control && FinestraDiPagina().TipoOggetto == u"foto" &&
      a.FotoCorrente >= 1) {
    tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
    c.TastoCtrl = Vero;
    ui::DoEvents();
    return;
  }
  // Delete typed in an entry box edits the box; elsewhere it takes the selected photo away.
  const bool inCasella = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
  if (KeyCode == ui::vk::Delete && !inCasella && tela.LayersCurrent() >= 1 &&
      FinestraDiPagina().TipoOggetto == u"foto") {
    PremiPulsante(Pict_cancellaFoto);
    KeyCode = 0;
  }
}

void FormAlbum_libero::Form_KeyUp(int& KeyCode, int) {
  StatoCanvas& c = statoCanvas();
  imaging::ImageCanvas& tela = *ImageEnX1;
  // The arrows' steps are the canvas's key-up's, recorded only when it moves something: the key
  // may go to another control, or find nothing to move.
  if (tela.ObjectsCount() >= 1 && c.TestoRuotatoTastiera != Falso &&
      (KeyCode == ui::vk::Add || KeyCode == ui::vk::Subtract)) {
    c.TestoRuotatoTastiera = Falso;
    SalvaPassiStoria(FinestraDiPagina(), QStringLiteral("ruota TESTO"));
  }
  statoCanvas().TastoAlt = Falso;
  if (FinestraDiPagina().TipoOggetto != u"foto") {
    tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("0"));
    tela.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("0"));
    tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("1"));
  } else {
    for (int i = 1; i < tela.LayersCount(); ++i) tela.LayersSetSelected(i, true);
    tela.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
    tela.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));
    tela.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("0"));
  }
  c.TastoCtrl = Falso;
  ui::DoEvents();
}

void FormAlbum_libero::CanvasKeyUp(int KeyCode, int) {
  StatoAlbum& a = album();
  StatoCanvas& c = statoCanvas();
  imaging::ImageCanvas& tela = *ImageEnX1;
  ui::DoEvents();
  if (c.OggettoSelezionato > 0) return;
  const bool freccia = KeyCode >= ui::vk::Left && KeyCode <= ui::vk::Down;
  const int passo = statoCanvas().PassoFrecce;
  const int dx = KeyCode == ui::vk::Left ? -passo : KeyCode == ui::vk::Right ? passo : 0;
  const int dy = KeyCode == ui::vk::Up ? -passo : KeyCode == ui::vk::Down ? passo : 0;
  if (c.OggettoSelezionato == -1 || a.FotoCorrente >= 1) {
    DatiFoto* slot = SlotFotoCorrente();
    if (slot && slot->Bloccata != Falso) return;
    if ((a.FotoCorrente == 0 && c.TastoCtrl == Falso) || !freccia) {
      statoCanvas().PassoFrecce = 0;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      PictLineetta_Oz[size_t(i)]->SetVisible(true);
      PictLineetta_Vt[size_t(i)]->SetVisible(true);
    }
    SpostaLineeGuida();
    MisureXY_legge();
    const int foto = a.FotoCorrente;
    if (foto < tela.LayersCount() && (dx != 0 || dy != 0)) {
      // The step holds the page as it was before the move.
      SalvaPassiStoria(FinestraDiPagina(), QStringLiteral("sposta FOTO"));
      if (dx != 0) tela.LayersSetPosX(foto, tela.LayersGetPosX(foto) + dx);
      if (dy != 0) tela.LayersSetPosY(foto, tela.LayersGetPosY(foto) + dy);
      if (slot) {
        if (KeyCode == ui::vk::Left || KeyCode == ui::vk::Right)
          slot->PosX = static_cast<std::int16_t>(tela.LayersGetPosX(foto));
        else
          slot->PosY = static_cast<std::int16_t>(tela.LayersGetPosY(foto));
      }
    }
    statoCanvas().PassoFrecce = 0;
    return;
  }
  const int testo = static_cast<int>(statoCanvas().TestoCorrente);
  if (!freccia || passo == 0 || testo < 0 || testo >= tela.ObjectsCount()) return;
  SalvaPassiStoria(FinestraDiPagina(), QStringLiteral("sposta TESTO"));
  const QString chiave = dx != 0 ? QStringLiteral("LEFT") : QStringLiteral("TOP");
  const double v = text::CDbl(tela.GetObjectProperty(testo, chiave)).value_or(0);
  tela.SetObjectProperty(testo, chiave, text::CStrDouble(v + (dx != 0 ? dx : dy)));
  // Saved at once: a later rebuild of a photo reloads the texts from this file.
  SalvaOggettiPagina();
}

// ---- the opacity bars
// -----------------------------------------------------------------------------

// A drag of a bar follows the thumb on the canvas, the record and the label, and is one step,
// recorded by the Change that ends it.
void FormAlbum_libero::HScroll1_Change() { ApplicaOpacitaFoto(FinestraDiPagina(), true); }
void FormAlbum_libero::HScroll1_Scroll() { ApplicaOpacitaFoto(FinestraDiPagina(), false); }
void FormAlbum_libero::HScroll2_Change() {
  ApplicaOpacitaSfondo(FinestraDiPagina(), HScroll2->Value());
}
void FormAlbum_libero::HScroll2_Scroll() {
  ApplicaOpacitaSfondo(FinestraDiPagina(), HScroll2->Value(), false);
}

// ---- pushing against an edge --------------------------------------------------------------------

void FormAlbum_libero::calamita(const QString& direzione) { q4::calamita(ServiziFoto, direzione); }

void FormAlbum_libero::Pict_allineaSU_Click() { calamita(QStringLiteral("su")); }
void FormAlbum_libero::Pict_allineaGiu_Click() { calamita(QStringLiteral("giu")); }
void FormAlbum_libero::Pict_allineaSX_Click() { calamita(QStringLiteral("sx")); }
void FormAlbum_libero::Pict_allineaDX_Click() { calamita(QStringLiteral("dx")); }

// ---- the history panel
// ------------------------------------------------------------------------------

void FormAlbum_libero::List2_Click() {
  if (statoCanvas().SalvataggioPasso != Falso) return;
  const int s = List2->ListIndex();
  if (s < 0) return;
  SetEnabled(false);
  List2->SetEnabled(false);
  SetMousePointer(ui::MousePointer::Hourglass);
  StatoAlbum& a = album();
  const EsitoRipristino esito =
      RipristinaPasso(FinestraDiPagina(), ImageEnMultiX1, s + 1, a.PaginaCorrente);
  StatoCanvas& c = statoCanvas();
  if (esito.caricato) {
    // The page comes back with no photo shown chosen: the angle box goes with the photo tools.
    Pic_contenitore_puls_foto->SetVisible(false);
    Pict_rotazione->SetVisible(false);
    AggiornaDati(FinestraDiPagina());
    pulsanti_mod_foto_Norm();  // and the scope dots say so
    if (const DatiPagina* pagina = RecordCorrente())
      LabNomeFoto->SetCaption(DidascaliaSfondo(*pagina).value_or(QString()));
    a.AlbumModificato = Vero;
    c.VoceMostrata = s;
  } else if (c.VoceMostrata < List2->ListCount()) {
    // Nothing was restored: the page and the list stay where they stood, and the next step
    // follows that entry.
    c.SalvataggioPasso = Vero;
    List2->SetListIndex(c.VoceMostrata);
    c.SalvataggioPasso = Falso;
  }
  List2->SetEnabled(true);
  SetEnabled(true);
  // The keys let go while the restore ran (the releases of Ctrl+Z) may not reach the window (a
  // disabled window drops them): their key-up runs now, or the Ctrl mode would outlast its key and
  // take the next press on the page for a Ctrl press (a click on the background would not show its
  // panel).
  if (ModoSenzaTasto(ui::ShiftState(QGuiApplication::queryKeyboardModifiers()))) {
    int tasto = 0;
    Form_KeyUp(tasto, 0);
  }
  SetMousePointer(ui::MousePointer::Default);
  const MessaggioRipristino m =
      MessaggioRipristinoNonRiuscito(FinestraDiPagina(), esito, s + 1, List2->List(s));
  if (!m.riga1.isEmpty()) {
    StatoFondazione& f = fondazione();
    f.MsgRiga1 = m.riga1;
    f.MsgRiga2 = m.riga2;
    f.MsgConAnnulla = Falso;
    forms().FormMsg().ShowModal();
  }
}

void FormAlbum_libero::Pict_p_storia_Click() {
  if (statoCanvas().StoriaAttiva == Falso) return;
  Pict_Storia->SetVisible(!Pict_Storia->Visible());
  if (Pict_Storia->Visible()) Pict_Storia->raise();
}

void FormAlbum_libero::Pict_chiudiStoria_Click() { Pict_Storia->SetVisible(false); }

void FormAlbum_libero::Picture11_MouseDown(int, int, double X, double Y) {
  StatoCanvas& c = statoCanvas();
  c.PannelloX = int(imaging::RoundEven(X));
  c.PannelloY = int(imaging::RoundEven(Y));
}

void FormAlbum_libero::Picture11_MouseMove(int Button, int, double X, double Y) {
  pulsanti_mod_foto_Norm();
  if (Button == ui::LeftButton) SpostaFinestraStoria(X, Y);
}

void FormAlbum_libero::SpostaFinestraStoria(double X, double Y) {
  const StatoCanvas& c = statoCanvas();
  const PosizionePannello p = PosizionePannelloStoria(
      X, Y, c.PannelloX, c.PannelloY, Pict_Storia->Left(), Pict_Storia->Top(), Pict_Storia->Width(),
      ScaleWidth(), ScaleHeight());
  Pict_Storia->SetLeft(p.sinistra);
  Pict_Storia->SetTop(p.alto);
  ui::DoEvents();
}

// ---- wiring -------------------------------------------------------------------------------------

void FormAlbum_libero::CollegaEventiCanvas() {
  imaging::ImageCanvas& tela = *ImageEnX1;
  tela.CanvasSelectionChanged = [this] { ImageEnX1_CambioSelezione(); };
  tela.CanvasMouseDown = [this](int b, int s, int x, int y) {
    ImageEnX1_CanvasMouseDown(b, s, x, y);
  };
  tela.CanvasMouseMove = [this](int s, int x, int y) { ImageEnX1_CanvasMouseMove(s, x, y); };
  tela.CanvasMouseUp = [this](int b, int s, int x, int y) { ImageEnX1_CanvasMouseUp(b, s, x, y); };
  tela.CanvasDblClick = [this] { ImageEnX1_DoppioClic(); };
  tela.CanvasKeyDown = [this](int& k, int s) { ImageEnX1_CanvasKeyDown(k, s); };
  tela.CanvasKeyUp = [this](int k, int s) { CanvasKeyUp(k, s); };
  tela.CanvasObjectsChanged = [this] { ImageEnX1_CanvasObjectsChanged(); };
  tela.CanvasObjectCreated = [this](int i) { ImageEnX1_CanvasObjectCreated(i); };
  ImageEnXPagina->CanvasMouseMove = [this](int s, int x, int y) {
    ImageEnXPagina_CanvasMouseMove(s, x, y);
  };

  HScroll1->SetSmallChange(2);
  HScroll1->SetLargeChange(10);
  HScroll2->SetSmallChange(2);
  HScroll2->SetLargeChange(10);
  HScroll1->Change = [this] { HScroll1_Change(); };
  HScroll1->Scroll = [this] { HScroll1_Scroll(); };
  HScroll2->Change = [this] { HScroll2_Change(); };
  HScroll2->Scroll = [this] { HScroll2_Scroll(); };
  FinestraDiPagina().HScroll2_Change = [this] { HScroll2_Change(); };

  Pict_allineaSU->Click = [this] { Pict_allineaSU_Click(); };
  Pict_allineaGiu->Click = [this] { Pict_allineaGiu_Click(); };
  Pict_allineaSX->Click = [this] { Pict_allineaSX_Click(); };
  Pict_allineaDX->Click = [this] { Pict_allineaDX_Click(); };

  List2->Click = [this] { List2_Click(); };
  Pict_p_storia->Click = [this] { Pict_p_storia_Click(); };
  Pict_chiudiStoria->Click = [this] { Pict_chiudiStoria_Click(); };
  Picture11->MouseDown = [this](int b, int s, double x, double y) {
    Picture11_MouseDown(b, s, x, y);
  };
  Picture11->MouseMove = [this](int b, int s, double x, double y) {
    Picture11_MouseMove(b, s, x, y);
  };

  // The five boxes: a focused box selects its text, Enter applies it, only the characters of a
  // number pass; leaving a box applies nothing.
  const auto casella = [this](ui::TextBox* t, void (FormAlbum_libero::*invio)()) {
    CollegaCasellaMisura(t, [this, invio] { (this->*invio)(); });
  };
  casella(Text_X, &FormAlbum_libero::Text_X_Invio);
  casella(Text_Y, &FormAlbum_libero::Text_Y_Invio);
  casella(Text_L, &FormAlbum_libero::Text_L_Invio);
  casella(Text_A, &FormAlbum_libero::Text_A_Invio);
  casella(TextGradi, &FormAlbum_libero::TextGradi_Invio);
}

}  // namespace q4
