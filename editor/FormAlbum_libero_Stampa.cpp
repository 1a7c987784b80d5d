// The page editor's two print commands: the JPEG files for the lab and the PDF. Each checks the
// saved album, asks the print options, writes the print copies of the photos and has the
// render window draw the set; then the editor gets its panels and its page back.
#include <optional>

#include "album/ProgressoPagine.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/pointer.h"
#include "print/CopieStampa.h"
#include "print/FormAnteprimaVideo.h"
#include "print/FormPagineAccoppiate.h"
#include "print/FormStampa.h"
#include "print/LogicaStampa.h"
#include "print/StatoStampa.h"
#include "project/ControlloGenerale.h"
#include "project/FormMsgError.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// The print dialogs in turn; false when one of them ended the command. `pdf`: the PDF command.
bool ChiediOpzioni(FormAlbum_libero& w, bool pdf) {
  StatoFondazione& f = fondazione();
  statoPagine().PagineAccoppiate = Falso;
  stampa().IntervalloScelto = Falso;
  stampa().SoloCopertina = Falso;
  forms().FormPagineAccoppiate().ShowModal(&w);
  if (f.DialogoAnnullato != Falso) {
    // A new thickness changes the spine: the JPEG command has the cover seen again before
    // anything prints; the PDF command ends without a word.
    if (!pdf && album().SpessoreConfermato != Falso) {
      MostraDueRighe(
          QStringLiteral("Hai modificato lo spessore della carta!"),
          QStringLiteral("Devi rivedere la copertina\rper riposizionare foto e scritte."), false,
          &w);
      w.PictCopertina_Click();
    }
    return false;
  }
  if (statoPagine().PagineAccoppiate == Falso) {
    forms().FormStampa().ShowModal(&w);
    if (f.DialogoAnnullato != Falso) return false;
  }
  return true;
}

}  // namespace

void FormAlbum_libero::CollegaComandiStampa() {
  PictStampa->Click = [this] { PictStampa_Click(); };
  PictStampaPDF->Click = [this] { PictStampaPDF_Click(); };
  PictStampa->SetToolTipText(QStringLiteral("crea le immagini JPG per il minilab"));
  PictStampaPDF->SetToolTipText(QStringLiteral("crea le immagini per il visualizzatore PDF"));
}

bool FormAlbum_libero::SalvaRitagli() {
  const StatoStampa& s = stampa();
  if (s.SoloCopertina != Falso) return true;
  const RecordLavoro r = RecordDelLavoro(album().NumeroPagine, s.IntervalloScelto != Falso,
                                         s.StampaDaPagina, s.StampaAPagina);
  const CartelleCopie c{progetto().PercorsoFotoStampa, fondazione().PercorsoFotoOrigine,
                        fondazione().PercorsoLavoro};
  ui::MouseBusy occupato;
  LabCaricamentiInCorso->SetCaption(
      QStringLiteral("preparazione anteprima foto della pagina 1 in corso ...."));
  ui::DoEvents();
  if (Picture5) Picture5->SetVisible(true);
  // The bar counts the records of the whole album, so a range fills only its share of it.
  ProgressoPagine barra(FinestraDiPagina(), album().NumeroPagine - 2);
  const CopieNonFatte errori =
      CreaCopieStampa(album().Pagine, r.primo, r.ultimo, c, true, [this, &barra](int record) {
        barra.Passo(record);
        ui::DoEvents();
        LabCaricamentiInCorso->SetCaption(
            QStringLiteral("preparazione anteprima foto della pagina ") +
            QString::number(record - 2) + QStringLiteral(" in corso ...."));
        ui::DoEvents();
        return stampa().StampaAnnullata == Falso;
      });
  if (Picture5) Picture5->SetVisible(false);
  occupato.Revert();
  if (errori.isEmpty()) return true;
  // A photo that is there but whose copy the disk refused is not missing.
  const bool mancano = errori.nonScritte < errori.righe.size();
  const QString cosa =
      !errori.nonScritte ? QStringLiteral("Mancano foto di stampa")
      : mancano ? QStringLiteral("Mancano foto di stampa e altre non si sono potute scrivere")
                : QStringLiteral("Le foto di stampa non si sono potute scrivere");
  MostraDueRighe(QStringLiteral("ATTENZIONE: la stampa NON è stata eseguita."),
                 cosa + QStringLiteral(": nell'elenco che segue quali."), false, this);
  SvuotaElencoErrori();
  for (const QString& e : errori.righe) AggiungiErrore(e);
  progetto().ControlloInCorso = Falso;
  forms().FormMsgError().ShowModal(this);
  return false;
}

namespace {

void EseguiStampa(FormAlbum_libero& w, bool pdf) {
  StatoAlbum& a = album();
  if (statoPagine().OperazioneInCorso != Falso) return;
  const bool problemi = ControlloGenerale();
  // The check leaves its busy pointer to its caller: the dialogs that follow show the plain one.
  ui::SetScreenPointer(ui::MousePointer::Default);
  if (problemi) return;
  if (a.AlbumModificato != Falso || progetto().PercorsoAlbum.isEmpty()) {
    MostraDueRighe(QStringLiteral("Devi prima salvare l'album!"), QString(), false, &w);
    return;
  }
  stampa().StampaPDF = ComeFlag(pdf);
  // The JPEG command hides the photo's name line before its dialogs, the PDF command only once
  // they are answered.
  if (!pdf) w.LabNomeFoto->SetVisible(false);
  w.PictPagina->SetVisible(false);
  w.PictOpzioniEffetti->SetVisible(false);
  const auto rimetti = [&w] {
    w.PictPagina->SetVisible(true);
    w.PictOpzioniEffetti->SetVisible(true);
    w.LabNomeFoto->SetVisible(true);
  };
  if (!ChiediOpzioni(w, pdf)) {
    rimetti();
    return;
  }
  w.LabNomeFoto->SetVisible(false);
  // The JPEG command keeps the photo delete button hidden through the job; the PDF command
  // leaves it as it is.
  const bool cancellaVisibile = w.PictCancella_Foto->Visible();
  if (!pdf) w.PictCancella_Foto->SetVisible(false);
  const int pagina = a.PaginaCorrente - 2;
  statoPagine().OperazioneInCorso = Vero;
  stampa().StampaInCorso = Vero;
  ui::PictureBox* pulsante = pdf ? w.PictStampaPDF : w.PictStampa;
  MostraPulsante(pulsante, pdf ? QStringLiteral("PictStampa_PDF_Press")
                               : QStringLiteral("PictStampa_JPG_Press"));
  w.Oggetti_Disattivi();
  // The copies and the render each show the hourglass while they work, and the messages after
  // them the plain pointer; the JPEG command shows it again while it brings its page back.
  stampa().StampaAnnullata = Falso;
  if (w.SalvaRitagli()) AvviaStampa(&w, pdf ? QStringLiteral("PDF") : QStringLiteral("JPG"));
  std::optional<ui::MouseBusy> occupato;
  if (!pdf) occupato.emplace();
  stampa().StampaAnnullata = Falso;
  w.Oggetti_Attivi();
  MostraPulsante(pulsante, pdf ? QStringLiteral("PictStampa_PDF_norm")
                               : QStringLiteral("PictStampa_JPG_norm"));
  ui::DoEvents();
  if (!pdf) w.PictCancella_Foto->SetVisible(cancellaVisibile);
  rimetti();
  // The page that showed comes back.
  w.TextPagina->SetText(QString::number(pagina));
  int invio = 13;
  w.TextPagina_KeyPress(invio);
  statoPagine().OperazioneInCorso = Falso;
}

}  // namespace

void FormAlbum_libero::PictStampa_Click() { EseguiStampa(*this, false); }

void FormAlbum_libero::PictStampaPDF_Click() { EseguiStampa(*this, true); }

}  // namespace q4
