// What the main window lends to the long jobs of project storage: the open and the save of an
// album run their window steps through these services.
#include <algorithm>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/GeometriaFormato.h"
#include "backgrounds/ArchivioSfondi.h"
#include "cover/CopertinaDalRecord.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "project/Apertura.h"
#include "project/ControlloForzato.h"
#include "project/ControlloGenerale.h"
#include "project/Form1Diagnostica.h"
#include "project/FormMsgError.h"
#include "project/SalvaLibro.h"
#include "texts/ApplicaTesto.h"
#include "texts/Caratteri.h"
#include "texts/CreaTesto.h"

namespace q4 {

namespace {

// The message dialog: OK alone, or OK and Annulla; true for OK.
bool Chiedi(const Messaggio& m, bool conAnnulla, ui::Form* proprietario) {
  return MostraDueRighe(m.MsgRiga1, m.MsgRiga2, conAnnulla, proprietario);
}

}  // namespace

void FormAlbum_libero::Command1_Click() { diagnostica::ApriDiagnosticaPagina(); }

void FormAlbum_libero::Mnu_controllo_Click() {
  ServiziControlloForzato s;
  s.Conferma = [this](const Messaggio& m) { return Chiedi(m, true, this); };
  s.Clessidra = [this](bool occupato) {
    SetMousePointer(occupato ? ui::MousePointer::Hourglass : ui::MousePointer::Default);
  };
  s.salvaNavigPagina = [this] { salvaNavigPagina(finestraPagina_); };
  // Through the scratch canvas, so the page on screen keeps its own texts.
  s.costruisceTesti = [this] { costruisceTesti(*ImageEnX2); };
  s.ricostruisceTesti = [this] { SegnalaEsitoTesti(ricostruisceTesti(*ImageEnX2)); };
  controlloForzato(s);
}

void FormAlbum_libero::ImpostaFormatoPagina() {
  FinestraFormatoPagina fp;
  fp.LarghezzaInterna = static_cast<float>(ScaleWidth());
  fp.AltezzaInternaNavigatore = static_cast<float>(PictNavigatoreBasso->ScaleHeight());
  fp.AltezzaNavigatore = static_cast<float>(PictNavigatoreBasso->Height());
  fp.PosizionaTela = [this](float alto, float sinistra, float larghezza, float altezza) {
    ImageEnX1->Move(static_cast<int>(sinistra), static_cast<int>(alto), static_cast<int>(larghezza),
                    static_cast<int>(altezza));
    return static_cast<float>(ImageEnX1->Width());
  };
  q4::ImpostaFormatoPagina(fp);
}

ServiziApertura FormAlbum_libero::ServiziAperturaFinestra() {
  ServiziApertura s;
  s.ConfermaAvviso = [this](const Messaggio& m) { return Chiedi(m, false, this); };
  s.MostraMessaggio = [this](const Messaggio& m) { Chiedi(m, false, this); };
  s.MostraElencoErrori = [] { forms().FormMsgError().ShowModal(); };
  // The navigator first: the page geometry reads its height, and the album opened may be of
  // another format than the one before.
  s.ImpostaFormatoPagina = [this] {
    PosizionaNavigatore();
    ImpostaFormatoPagina();
  };
  s.SvuotaStrisce = [this] {
    ImageEnMultiX1->ThumbClear();
    ImageEnMultiX2->ThumbClear();
  };
  s.CostruisceLaPagina = [this](int record) {
    album().PaginaCorrente = static_cast<std::int16_t>(record);
    return q4::CostruisceLaPagina(finestraPagina_);
  };
  s.CostruisceESalvaLaCopertina = [] { q4::CostruisceESalvaLaCopertina(); };
  s.PreparaSfondiPersonali = [this] {
    NuovoNomePersonalizzate();
    RiempiArraySfondiPersonali();
    RiempiElencoSfondi();
  };
  s.RiempiNavigatori = [this] { RiempiNavigatori(); };
  s.RicostruiscePosFoto = [] { RicostruiscePosFoto(album().FotoAlbum); };
  s.MostraPagina = [this] {
    ImageEnX1->SetVisible(true);
    PictPagina->SetVisible(true);
    controlloTipologia();
    StatoAlbum& a = album();
    const QString t = TextPagina->Text().trimmed();
    a.PaginaCorrente = static_cast<std::int16_t>(t.toInt() + 2);
    if (a.PaginaCorrente > a.NumeroPagine - 2)
      a.PaginaCorrente = static_cast<std::int16_t>(a.NumeroPagine - 2);
    statoPagine().DirezionePagina = Falso;
    PulsantiNavigPagine();
    AvvisaCaratteriSostituiti(CaratteriDellAlbum());
  };
  s.avanzamento = AvanzamentoFinestra();
  return s;
}

ServiziSalvataggio FormAlbum_libero::ServiziSalvataggioFinestra() {
  ServiziSalvataggio s;
  s.NascondiLineeGuida = [this] {
    for (auto* l : PictLineetta_Oz) l->SetVisible(false);
    for (auto* l : PictLineetta_Vt) l->SetVisible(false);
  };
  s.ChiediSovrascrivi = [this](const Messaggio& m) { return Chiedi(m, true, this); };
  s.MostraMessaggio = [this](const Messaggio& m) { Chiedi(m, false, this); };
  s.costruisceTesti = [this] {
    // A page whose objects file cannot be read keeps the texts of its slots; the user is told.
    const QList<int> illeggibili = PagineTestiIlleggibili(*ImageEnX2);
    costruisceTesti(*ImageEnX2);
    SegnalaTestiIlleggibili(illeggibili);
  };
  s.Occupato = [this](bool occupato) {
    SetMousePointer(occupato ? ui::MousePointer::Hourglass : ui::MousePointer::Default);
    // The album check leaves its hourglass over the whole program: the work done, it goes.
    if (!occupato) ui::SetScreenPointer(ui::MousePointer::Default);
    setEnabled(!occupato);
  };
  s.MostraPagina = [this](int paginaAlbum) {
    StatoAlbum& a = album();
    const QString ambito = a.AmbitoFoto;
    TextPagina->SetText(QString::number(paginaAlbum));
    // The very record that was on view, the covers and inside covers too: held to the album
    // pages as the go-to box is, a save on the inside back cover or the back cover would end on
    // the last album page.
    a.PaginaCorrente =
        static_cast<std::int16_t>(std::clamp(paginaAlbum + 2, 1, int(a.NumeroPagine)));
    statoPagine().DirezionePagina = Falso;
    PulsantiNavigPagine();
    // The page comes back afresh, no photo chosen on it, but a save is no change of page: the
    // scope the user chose stays, where showing the page again would set the page scope.
    a.FotoCorrente = 0;
    a.AmbitoFoto = ambito;
    pulsanti_mod_foto_Norm();
    MisureXY_legge();
    MisureWH_legge();
    AvvisaCaratteriSostituiti(CaratteriDellAlbum());
  };
  s.RiempiArraySfondiPersonali = [] { RiempiArraySfondiPersonali(); };
  s.RiempiElencoSfondi = [this] { RiempiElencoSfondi(); };
  s.avanzamento = AvanzamentoFinestra();
  return s;
}

}  // namespace q4
