/*
 * Runs a print job from a modal window and reports how it ended. AvviaStampa checks the bleed,
 * asks before files are replaced or removed, then shows the window, whose first activation runs
 * the whole job and closes it. The job's settings are gathered from the application's shared
 * state, and its outcome travels back the same way, through the fields of stampa() that
 * AvviaStampa reads once the window is gone. Cancelling is a request: the button and the window's
 * close both set a flag in progresso_, and the window stays until the job has returned.
 */
#include "print/FormAnteprimaVideo.h"

#include <QDir>
#include <QFileInfo>

#include "album/SfondiPersonali.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/ParametriStampa.h"
#include "foundation/StatoFondazione.h"
#include "online/ImpostazioniServer.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/ImageOps.h"
#include "platform/shell/Apertura.h"
#include "print/CopieStampa.h"
#include "print/StatoStampa.h"
#include "project/FormMsgError.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// The texts and the Cancel option pass through shared state, so they must be set before ShowModal.
// A caller that offers Cancel reads the answer from RisultatoDialogo right after, before another
// message is shown.
void Messaggio(const QString& r1, const QString& r2, ui::Form* su, bool annulla = false) {
  StatoFondazione& f = fondazione();
  f.MsgRiga1 = r1;
  f.MsgRiga2 = r2;
  f.MsgConAnnulla = ComeFlag(annulla);
  forms().FormMsg().ShowModal(su);
}

// The refusal of a job whose bleed, as the print parameters set it for the album, the print does
// not make; empty when it makes it.
QString AbbondanzaRifiutata() {
  const ParametriAbb par = LeggiParametriAbb();
  if (AbbondanzaDelLavoro(par, album().FormatoAlbum, album().TipoStampante != Falso)) return {};
  return AbbondanzaNonStampabile(par.righe[4]);
}

// The files named one by one, the first few of a long list and how many more.
QString ElencoFile(const QStringList& nomi) {
  // With 8 names the text lists the first six and ends in " e altri 2". The callers pass no empty
  // list, which would give a bare "i file ".
  constexpr int kNominati = 6;
  QString testo = nomi.size() == 1 ? QStringLiteral("il file ") : QStringLiteral("i file ");
  testo += nomi.mid(0, kNominati).join(QStringLiteral(", "));
  if (nomi.size() > kNominati)
    testo += QStringLiteral(" e altri ") + QString::number(nomi.size() - kNominati);
  return testo;
}

}  // namespace

QString CartellaJpgStampe() {
  return fondazione().PercorsoDesktop + QStringLiteral("/album di QUARNELO4/JPG");
}

QString CartellaStampeAlbum() { return CartellaJpgStampe() + u'/' + album().NomeAlbum; }

void RipulisciStampeInterrotte(const QString& nomeAlbum) {
  // Without a desktop path the folder would resolve to "/album di QUARNELO4/JPG", at the root of
  // the drive, and the cleanup would work there.
  if (fondazione().PercorsoDesktop.isEmpty()) return;
  RipulisciLavoriInterrotti(CartellaJpgStampe(), nomeAlbum);
}

// Called twice for one print: by AvviaStampa, to learn which files the job would touch, and by
// Esegui, for the job itself. The user's consent covers the first record, so the state read here
// must not change between the two calls.
LavoroStampa PreparaLavoroStampa() {
  const StatoAlbum& a = album();
  const StatoFondazione& f = fondazione();
  const StatoProgetto& p = progetto();
  const StatoStampa& s = stampa();
  LavoroStampa L;
  L.pagine = a.Pagine;
  L.numeroPagine = a.NumeroPagine;
  L.formato = a.FormatoAlbum;
  L.laser = a.TipoStampante != Falso;
  L.albumPrima421 = p.AlbumPrima421 != Falso;
  L.paginaFinale = statoPagine().PaginaFinale != Falso;
  L.albumProvini = p.AlbumProvini != Falso;
  L.numeroModelloStampa = p.NumeroModelloStampa;
  L.sfondiPersonali = sfondiPersonali().SfondiPersonaliAlbum;
  L.scalaStampa = f.ScalaStampa;
  // A factor of 0 means none is set and becomes 1, which leaves sizes as they are; 0.95 passes
  // unchanged. The same holds for the next factor, while scalaStampa above is taken as it stands.
  L.fattoreTestoStampa = f.FattoreTestoStampa != 0 ? f.FattoreTestoStampa : 1;
  L.fattoreStampaFormato = f.FattoreStampaFormato != 0 ? f.FattoreStampaFormato : 1;
  L.spessoreCarta = a.SpessoreCarta;
  L.paginePerFoglio = L.laser ? 2 : 1;
  L.nomeAlbum = a.NomeAlbum;
  L.percorsoLavoro = f.PercorsoLavoro;
  L.percorsoAlbum = p.PercorsoAlbum;
  L.percorsoFotoStampa = p.PercorsoFotoStampa;
  L.cartellaStampe = CartellaStampeAlbum();
  L.conPagine = s.SoloCopertina == Falso;
  L.record = RecordDelLavoro(a.NumeroPagine, s.IntervalloScelto != Falso, s.StampaDaPagina,
                             s.StampaAPagina);
  L.accoppiate = statoPagine().PagineAccoppiate != Falso;
  L.opzioneAccoppiamento = s.OpzioneAccoppiamento;
  L.copertina = s.StampaCopertina != Falso;
  L.pdf = s.StampaPDF != Falso;
  // The inverted format is ignored for "quad" albums, even when the flag is set.
  L.invertito = s.FormatoStampaInvertito != Falso && a.FormatoAlbum != u"quad";
  const ParametriAbb par = LeggiParametriAbb();
  // A bleed the print does not make stops the job before it starts (AbbondanzaRifiutata).
  L.abbondanza = AbbondanzaDelLavoro(par, a.FormatoAlbum, L.laser).value_or(0);
  L.crocini = par.Crocini();
  L.filtro = FiltroDiQualita(par.Qualita());
  // The producer of the PDF files: the maker's web address, as the installation sets it, in
  // capital letters.
  L.produttorePdf = IndirizzoSito(LeggeImpostazioniServer()).toUpper();
  return L;
}

FormAnteprimaVideo::FormAnteprimaVideo() : FinestraDialogo(QStringLiteral("FormAnteprimaVideo")) {
  SetCaption(QStringLiteral("Stampa del fotolibro"));
  PictMessaggio = new ui::Label(this, QStringLiteral("PictMessaggio"));
  PictMessaggio->Move(20, 50, 340, 24);
  PictMessaggio->SetAlignment(ui::Alignment::Center);
  PictMessaggio->SetFontName(QStringLiteral("Arial"));
  PictMessaggio->SetFontSize(12);
  PictMessaggio->SetFontBold(true);
  PictMessaggio->SetCaption(QStringLiteral("Preparazione delle foto"));
  Picture1 = new ui::PictureBox(this, QStringLiteral("Picture1"));
  Picture1->Move(20, 80, 340, 120);
  // Labels made here are children of Picture1, so it must exist before the first call, and the y
  // given is measured inside it.
  auto etichetta = [this](const char* nome, const char* testo, int y) {
    auto* l = new ui::Label(Picture1, QString::fromLatin1(nome));
    l->Move(0, y, 340, 20);
    l->SetAlignment(ui::Alignment::Center);
    l->SetFontName(QStringLiteral("Arial"));
    l->SetFontSize(12);
    l->SetFontItalic(true);
    l->SetForeColor(QColor(64, 64, 64));
    l->SetCaption(QString::fromLatin1(testo));
    return l;
  };
  LabUnita = etichetta("LabUnita", "preparazione pagina", 4);
  Barra1 = CreaBarraProgresso(Picture1);
  Barra1.PictBarrettaEsterna->Move(46, 30, 247, 13);
  LabCaricamentiInCorso = etichetta("LabCaricamentiInCorso", "elaborazione foto in corso....", 56);
  Barra2 = CreaBarraProgresso(Picture1, QStringLiteral("_2"));
  Barra2.PictBarrettaEsterna->Move(46, 82, 247, 13);
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictAnnulla_norm"), 92, 31);
  PictEsci->SetToolTipText(QStringLiteral("annulla la composizione delle pagine"));
  PictEsci->Click = [this] { PictEsci_Click(); };
  GialloAlPassaggio(PictEsci, QStringLiteral("PictAnnulla_Giallo"));
}

void FormAnteprimaVideo::Form_Load() {
  // The frame comes first: the button is centred on the width the window has at that point.
  ImpostaCornice(5850, 4200);
  PictEsci->Move((Width() - PictEsci->Width()) / 2, TopPulsantiBasso(*this, *PictEsci));
  AzzeraBarraProgresso(*this);
  AzzeraBarraProgresso2(*this);
}

void FormAnteprimaVideo::Form_Activate() {
  // The window can be activated again while the job pumps events or after a message; without this
  // flag a second job would start inside the first.
  if (avviato_) return;
  avviato_ = true;
  Esegui();
  // Esegui has cleared inCorso_ by now, so Form_Unload lets the window go and ShowModal returns to
  // AvviaStampa.
  Unload();
}

void FormAnteprimaVideo::Form_Unload(int& Cancel) {
  // The job stops first; the window goes once it has.
  if (inCorso_) {
    // Closing during a job becomes a cancel request. Setting Cancel keeps the window, and the
    // objects the job is using, alive until Esegui returns.
    progresso_.annulla = true;
    Cancel = 1;
    return;
  }
  occupato_.reset();
}

void FormAnteprimaVideo::PictEsci_Click() {
  // Only raises the flag; the job ends when the code running it notices. The caption below stays
  // because MostraAvanzamento writes no texts once the flag is set.
  progresso_.annulla = true;
  LabUnita->SetCaption(QStringLiteral("annullamento in corso...."));
}

void FormAnteprimaVideo::Aggiorna() {
  MostraAvanzamento(progresso_);
  // The job runs inside this window's own activation, so clicks on the cancel button and repaints
  // get through only when events are pumped here.
  ui::DoEvents();
}

void FormAnteprimaVideo::MostraAvanzamento(const ProgressoStampa& p) {
  const auto sposta = [](BarraProgresso& barra, int fatti, int totale) {
    if (!barra.PictBarrettaInterna) return;
    const int w = barra.PictBarrettaInterna->Width();
    // The inner bar slides in from the left: with a width of 200 and 5 of 20 done, its left edge
    // is at -200 + 50 = -150. A total of 0 leaves it fully out, at -200, with no division by zero.
    // The product is made in 64 bits because width times count could pass the range of int.
    barra.PictBarrettaInterna->SetLeft(
        -w + int(qint64(w) * std::clamp(fatti, 0, totale) / std::max(1, totale)));
  };
  const int totale = std::max(1, p.totale.load());
  const int fatti = p.fatti.load();
  sposta(Barra1, fatti, totale);
  // The second bar: the photos drawn at print size inside the workers, of all the job draws.
  const int fotoTotale = p.fotoTotale.load();
  // Capped so that neither the bar nor the text shows more photos than the total.
  const int foto = std::min(p.fotoFatte.load(), fotoTotale);
  sposta(Barra2, foto, fotoTotale);
  if (!p.annulla) {
    // Shows the page being worked on, not those finished: 3 done of 20 gives "pagina n. 4 su 20",
    // and at 20 done it stays at 20.
    LabUnita->SetCaption(QStringLiteral("pagina n. ") +
                         QString::number(std::min(fatti + 1, totale)) + QStringLiteral(" su ") +
                         QString::number(totale));
    if (fotoTotale > 0)
      LabCaricamentiInCorso->SetCaption(QStringLiteral("foto elaborate  ") + QString::number(foto) +
                                        QStringLiteral(" su ") + u' ' +
                                        QString::number(fotoTotale));
    static const char* const fasi[] = {"Composizione delle pagine", "Unione pagine in corso....",
                                       "Creazion file PDF", "Salvataggio delle stampe"};
    PictMessaggio->SetCaption(QString::fromLatin1(fasi[std::clamp(p.fase.load(), 0, 3)]));
  }
}

void FormAnteprimaVideo::Esegui() {
  occupato_ = std::make_unique<ui::MouseBusy>();
  fondazione().FormAttivo = QStringLiteral("FormAnteprimaVideo");
  StatoStampa& s = stampa();
  // The last job's outcome is cleared before anything can return, or AvviaStampa would report the
  // earlier result as this one's.
  s.UltimoLavoroRiuscito = false;
  s.UltimoLavoroAnnullato = false;
  s.UltimiErrori.clear();
  s.UltimiPdf.clear();
  if (const QString rifiuto = AbbondanzaRifiutata(); !rifiuto.isEmpty()) {
    // With neither success nor cancel set, AvviaStampa reports this as a failed print and lists
    // the text.
    s.UltimiErrori = {rifiuto};
    return;
  }
  LavoroStampa L = PreparaLavoroStampa();
  // Set before the first DoEvents below, so that closing the window from here on asks for a cancel
  // instead of unloading it.
  inCorso_ = true;
  // The cover's print copies join those the command made for the pages.
  if (L.copertina) {
    PictMessaggio->SetCaption(QStringLiteral("Preparazione delle foto"));
    LabCaricamentiInCorso->SetCaption(QStringLiteral("foto della copertina"));
    ui::DoEvents();
    const CartelleCopie c{progetto().PercorsoFotoStampa, fondazione().PercorsoFotoOrigine,
                          fondazione().PercorsoLavoro};
    // Record 1 alone is copied, and the folder is not emptied, since it holds the copies of the
    // pages. No callback is passed, so a cancel is noticed only after this call.
    Esito.errori = CreaCopieStampa(L.pagine, 1, 1, c, false).righe;
  }
  // The job starts only with every cover copy made. If copies failed and the user also cancelled,
  // the cancel is recorded too, and AvviaStampa then shows the cancel message without the error
  // list.
  if (Esito.errori.isEmpty() && !progresso_.annulla) {
    LabCaricamentiInCorso->SetCaption(QStringLiteral("elaborazione foto in corso...."));
    Esito = EseguiLavoroStampa(L, &progresso_, [this] { Aggiorna(); });
  } else if (progresso_.annulla) {
    Esito.annullato = true;
  }
  // Must be cleared before Form_Activate unloads the window, or the unload would be refused.
  inCorso_ = false;
  s.UltimoLavoroRiuscito = Esito.riuscito;
  s.UltimoLavoroAnnullato = Esito.annullato;
  s.UltimiErrori = Esito.errori;
  s.UltimiPdf = Esito.pdf;
  // The filter the job used stays for the run, as the print quality asks.
  fondazione().FiltroRicampionamento = std::uint8_t(L.filtro);
}

void AvviaStampa(ui::Form* finestra, const QString& tipo) {
  ui::MouseBusy occupato;
  // The caller's window may be null or have no such label; the caption is then left out.
  if (auto* l = finestra ? finestra->findChild<ui::Label*>(QStringLiteral("LabCaricamentiInCorso"))
                         : nullptr)
    l->SetCaption(QStringLiteral("preparazione stampe in corso...."));
  ui::DoEvents();
  // Printed with another bleed than the one set, the album would come out of the wrong size.
  if (const QString rifiuto = AbbondanzaRifiutata(); !rifiuto.isEmpty()) {
    StatoStampa& s = stampa();
    s.UltimoLavoroRiuscito = s.UltimoLavoroAnnullato = false;
    s.UltimiErrori = {rifiuto};
    occupato.Revert();
    Messaggio(rifiuto, MotivoAbbondanzaMassima(), finestra);
    return;
  }
  const QString cartella = CartellaStampeAlbum();
  // Files of an earlier job (or the user's) that this one writes again go only when the user
  // says so; every other file of the folder stays.
  RipulisciStampeInterrotte(album().NomeAlbum);
  // Serves only to work out the files touched; Esegui builds its own record for the job.
  const LavoroStampa L = PreparaLavoroStampa();
  const QStringList toccati = FileSostituitiDalLavoro(L), tolti = FileToltiDalLavoro(L);
  if (!toccati.isEmpty()) {
    QStringList sostituiti, via;
    // Splits the touched files by what happens to them: those also in `tolti` are removed, the
    // others are written again. With a.jpg in the first group and b.jpg in the second, the text
    // reads "sostituisce il file b.jpg e toglie il file a.jpg".
    for (const QString& f : toccati) (tolti.contains(f) ? via : sostituiti) << f;
    QString cosa;
    if (!sostituiti.isEmpty()) cosa = QStringLiteral("sostituisce ") + ElencoFile(sostituiti);
    if (!via.isEmpty())
      cosa += (cosa.isEmpty() ? QString() : QStringLiteral(" e ")) + QStringLiteral("toglie ") +
              ElencoFile(via);
    Messaggio(QStringLiteral("ATTENZIONE: nella cartella \"") + album().NomeAlbum +
                  QStringLiteral("\" la stampa ") + cosa + u'.',
              QStringLiteral("OK prosegue (gli altri file della cartella restano come sono), "
                             "Annulla lascia tutto com'è."),
              finestra, true);
    // Any answer but -1 stops here, before the window is shown. The outcome is set by hand because
    // Esegui, which would reset it, has not run.
    if (fondazione().RisultatoDialogo != -1) {
      stampa().UltimoLavoroRiuscito = false;
      stampa().UltimoLavoroAnnullato = true;
      stampa().UltimiErrori.clear();
      return;
    }
  }
  // Returns only when the window has unloaded, so the outcome read below is complete.
  forms().FormAnteprimaVideo().ShowModal(finestra);
  occupato.Revert();
  // The job handed back what it freed as it ended; what the window freed since goes back once
  // the user has closed its message.
  struct Rendi {
    // A destructor covers all three ways out below, success, cancel and failure, and runs after
    // the last message of each.
    ~Rendi() { imaging::GiveBackFreedMemory(); }
  } rendi;
  const StatoStampa& s = stampa();
  // Chooses only the wording of the message; whether PDF files are made depends on StampaPDF, read
  // in PreparaLavoroStampa.
  const bool pdf = tipo == u"PDF";
  if (s.UltimoLavoroRiuscito) {
    // The album's PDF and the cover's, each with its default program, as the job wrote them.
    for (const QString& f : s.UltimiPdf) shell::ApriConProgrammaPredefinito(f);
    Messaggio(QStringLiteral("creazione fotolibro eseguita correttamente.\r") +
                  (pdf ? QStringLiteral("file PDF pronti per la stampa!")
                       : QStringLiteral("file JPG pronti per la stampa!")),
              QStringLiteral("i file si trovano sul desktop nella cartella ''album di "
                             "QUARNELO4\\JPG''"),
              finestra);
    shell::ApriConProgrammaPredefinito(cartella);
    return;
  }
  const QString com_era = QFileInfo::exists(cartella)
                              ? QStringLiteral("la cartella \"") + album().NomeAlbum +
                                    QStringLiteral("\" è rimasta com'era")
                              : QStringLiteral("nessun file è stato scritto");
  // Tested before the failure branch, so a cancelled job shows no error list.
  if (s.UltimoLavoroAnnullato) {
    Messaggio(QStringLiteral("Stampa annullata: ") + com_era + u'.', {}, finestra);
    return;
  }
  Messaggio(QStringLiteral("ATTENZIONE: la stampa NON è stata eseguita, ") + com_era + u'.',
            QStringLiteral("Nell'elenco che segue ciò che non si è potuto fare."), finestra);
  // The error list is shared, so it is emptied first to keep entries from an earlier use out of
  // this one.
  SvuotaElencoErrori();
  for (const QString& e : s.UltimiErrori) AggiungiErrore(e);
  progetto().ControlloInCorso = Falso;
  forms().FormMsgError().ShowModal(finestra);
}

}  // namespace q4
