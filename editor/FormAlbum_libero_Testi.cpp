// The texts of the page editor: the two insert commands of the text panel, the stacking of
// the selected text, the panels around text work, and the window entries the canvas
// commands use.
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "backgrounds/FormSfondiPersonali.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/text/Numeri.h"
#include "texts/ApplicaTesto.h"
#include "texts/Caratteri.h"
#include "texts/FormSceltaColori.h"
#include "texts/FormTesti.h"
#include "texts/PerTestoAttiva.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

const QString kSegnaposto = QStringLiteral("inserisci il testo e trascinalo per posizionarlo");
constexpr int kTestiPerPagina = 20;

int Quasi(double v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0; }

int Corrente() { return static_cast<int>(std::lround(statoCanvas().TestoCorrente)); }

// The colour of a new text: white on the painted background model, else the new-text colour.
QString ColoreNuovo() {
  const StatoAlbum& a = album();
  if (const DatiPagina* p = RecordPagina(a.PaginaCorrente))
    if (p->NumeroModello == 2 && p->Sfondo.toLower() == u"pittorico\\")
      return QStringLiteral("255,255,255");
  return testi().ColoreNuovoTesto;
}

double Scala() {
  const float s = fondazione().ScalaTesto;
  return s != 0 ? s : 1.0;
}

}  // namespace

void FormAlbum_libero::CollegaTesti() {
  InstallaRisolutoreFont();
  Pict_Testo->Click = [this] { Pict_Testo_Click(); };
  Pict_TestoRuotato->Click = [this] { Pict_TestoRuotato_Click(); };
  Label9->Click = [this] { Label9_Click(); };
  Mn_PrimoPiano->Click = [this] { Mn_PrimoPiano_Click(); };
  Mn_ultimoPiano->Click = [this] { Mn_UltimoPiano_Click(); };
  MnDm.push_back(MnDimFont->Add(QStringLiteral("MnDm"), QStringLiteral("1")));
  MnDm[0]->Click = [this] { MnDm_Click(0); };

  // The personal backgrounds take their plain colour from the colour picker, with no text as
  // its target: the colour comes back in ColoreScelto.
  entrateSfondiPersonali().ScegliColore = [](QColor attuale) -> std::optional<QColor> {
    StatoTesti& t = testi();
    t.BersaglioColori = {};
    t.ColoreScelto = attuale.red() + attuale.green() * 256 + attuale.blue() * 65536;
    fondazione().FormAttivo = QStringLiteral("FormSfondiPersonali");
    forms().FormSceltaColori().ShowModal();
    if (fondazione().DialogoAnnullato != Falso) return std::nullopt;
    const std::int32_t c = t.ColoreScelto;
    return QColor(c & 255, (c / 256) & 255, (c / 65536) & 255);
  };
}

bool FormAlbum_libero::MostraFormTesti() {
  forms().FormTesti().ShowModal(this);
  // The window would give the focus back to the button that opened the dialog: the arrow keys
  // that move the text belong to the canvas.
  ImageEnX1->setFocus(Qt::OtherFocusReason);
  return fondazione().DialogoAnnullato == Falso;
}

int FormAlbum_libero::AggiungeOggettoTesto() {
  imaging::ImageCanvas& tela = *ImageEnX1;
  if (tela.ObjectsCount() >= kTestiPerPagina) {
    // The page keeps its texts in 20 slots: a 21st would be lost at the next save.
    MostraDueRighe(QStringLiteral("Non puoi inserire più di 20 testi nella pagina!"), QString(),
                   false, this);
    return -1;
  }
  album().AlbumModificato = Vero;
  const int i = tela.AddObject();
  statoCanvas().TestoCorrente = static_cast<float>(i);
  return i;
}

void FormAlbum_libero::ApreDialogoNuovoTesto(const QString& passo) {
  PictOpzioniiFine->SetVisible(false);
  PictNavigatoreBasso->ZOrder(0);
  MostraFormTesti();
  DopoDialogoTesto(passo);
}

void FormAlbum_libero::Pict_Testo_Click() {
  imaging::ImageCanvas& tela = *ImageEnX1;
  const int i = AggiungeOggettoTesto();
  if (i < 0) return;
  const auto imposta = [&](const char* k, const QString& v) {
    tela.SetObjectProperty(i, QString::fromLatin1(k), v);
  };
  imposta("PENCOLOR", ColoreNuovo());
  imposta("PUTMEMO", QStringLiteral("1"));
  imposta("KIND", QStringLiteral("11"));
  imposta("MEMOBORDERSTYLE", QStringLiteral("5"));
  imposta("MEMOCHARSBRUSHSTYLE", QStringLiteral("1"));
  imposta("MEMOLINESPACE", QStringLiteral("0"));
  imposta("FONTHEIGHT", QString::number(Quasi(testi().DimensioneNuovoTesto / Scala())));
  imposta("FONTNAME", testi().FontNuovoTesto);
  imposta("TOP", QStringLiteral("10"));
  imposta("TEXT", kSegnaposto);
  ApreDialogoNuovoTesto(QStringLiteral("testo multilinea"));
}

void FormAlbum_libero::InserisceTestoDaEtichetta() { Pict_Testo_Click(); }

void FormAlbum_libero::Pict_TestoRuotato_Click() {
  imaging::ImageCanvas& tela = *ImageEnX1;
  const int i = AggiungeOggettoTesto();
  if (i < 0) return;
  const auto imposta = [&](const char* k, const QString& v) {
    tela.SetObjectProperty(i, QString::fromLatin1(k), v);
  };
  const double d = testi().DimensioneNuovoTesto;
  imposta("KIND", QStringLiteral("6"));
  imposta("PENCOLOR", ColoreNuovo());
  imposta("FONTANGLE", QStringLiteral("-10"));
  imposta("MEMOBORDERSTYLE", QStringLiteral("5"));
  imposta("FONTNAME", testi().FontNuovoTesto);
  imposta("TEXTALIGN", QStringLiteral("0"));
  imposta("LEFT", QStringLiteral("10"));
  imposta("TOP", QStringLiteral("10"));
  imposta("HEIGHT", QString::number(Quasi(d + 15)));
  imposta("WIDTH", QString::number(static_cast<long long>(std::floor(48 * d / 3))));
  imposta("TEXT", kSegnaposto);
  imposta("FONTHEIGHT", QString::number(Quasi(d / Scala())));
  ApreDialogoNuovoTesto(QStringLiteral("testo ruotato"));
}

void FormAlbum_libero::Label9_Click() { Pict_TestoRuotato_Click(); }

void FormAlbum_libero::DopoDialogoTesto(const QString& passo) {
  imaging::ImageCanvas& tela = *ImageEnX1;
  const int i = Corrente();
  tela.SetObjectProperty(i, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("5"));
  const QString testo = tela.GetObjectProperty(i, QStringLiteral("TEXT"));
  if (fondazione().DialogoAnnullato != Falso || testo.toLower() == kSegnaposto) {
    tela.RemoveObject(i);
    statoCanvas().TestoCorrente -= 1;
    return;
  }
  // Adds the scope's work; the page file is written once more with what the canvas holds.
  EsitoTesti esito;
  {
    const bool album = q4::album().AmbitoTesto == u"album";
    if (album) setEnabled(false);
    esito = q4::ApplicaParamTesto(
        tela, i, album ? std::function<void()>(ui::DoEvents) : std::function<void()>());
    if (album) setEnabled(true);
  }
  const int pagina = q4::album().PaginaCorrente;
  if (!tela.SaveToFileIEV(FileOggettiPagina(pagina)) && !esito.pagineNonScritte.contains(pagina))
    esito.pagineNonScritte.append(pagina);
  SegnalaEsitoTesti(esito);
  SalvaPassiStoria(FinestraDiPagina(), passo);
  // The creation left the new object's index as the canvas's last report, which keeps the arrow
  // keys off every text; the kept text is the chosen one, as after a double click on it.
  ImageEnX1_CambioSelezione();
}

void FormAlbum_libero::ApplicaParamTesto() {
  const bool album = q4::album().AmbitoTesto == u"album";
  // The album walk lets events run between pages: no command may start in its middle.
  if (album) setEnabled(false);
  const EsitoTesti esito =
      q4::ApplicaParamTesto(*ImageEnX1, Corrente(),
                            album ? std::function<void()>(ui::DoEvents) : std::function<void()>());
  if (album) setEnabled(true);
  SegnalaEsitoTesti(esito);
}

void FormAlbum_libero::aggiornaTesto() { q4::aggiornaTesto(*ImageEnX1, Corrente()); }

void FormAlbum_libero::Mn_PrimoPiano_Click() {
  if (statoCanvas().TestoCorrente < 0) return;
  const int i = Corrente();
  if (i >= ImageEnX1->ObjectsCount()) return;
  ImageEnX1->ObjectBringToFront(i, -1);
  statoCanvas().TestoCorrente = static_cast<float>(ImageEnX1->ObjectsCount() - 1);
}

void FormAlbum_libero::Mn_UltimoPiano_Click() {
  if (statoCanvas().TestoCorrente < 0) return;
  const int i = Corrente();
  if (i >= ImageEnX1->ObjectsCount()) return;
  ImageEnX1->ObjectSendToBack(i, -1);
  statoCanvas().TestoCorrente = 0;
}

void FormAlbum_libero::PerTestoAttiva() {
  q4::PerTestoAttiva(Pict_pann_aperto, PictStrumenti, PictNavigatoreBasso);
}

void FormAlbum_libero::PerTestoDisattiva() {
  Pict_pann_aperto->SetEnabled(false);
  PictStrumenti->SetEnabled(false);
}

void FormAlbum_libero::DisattivaPerTesto() {
  List2->SetForeColor(QColor(0xA5, 0xA5, 0xA6));
  Pict_pann_aperto->SetEnabled(false);
  PictStrumenti->SetEnabled(false);
}

void FormAlbum_libero::RipristinaPulsantiDaEtichetta() { pulsanti_mod_foto_Norm(); }

void FormAlbum_libero::MnDm_Click(int Index) {
  for (int i = 0; i <= 72 && i < static_cast<int>(MnDm.size()); ++i)
    MnDm[static_cast<std::size_t>(i)]->SetChecked(false);
  if (Index < 0 || Index >= static_cast<int>(MnDm.size())) return;
  MnDm[static_cast<std::size_t>(Index)]->SetChecked(true);
  ValoreDimFont = text::Val(MnDm[static_cast<std::size_t>(Index)]->Caption());
}

}  // namespace q4
