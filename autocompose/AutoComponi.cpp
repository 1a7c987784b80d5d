#include "autocompose/AutoComponi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "album/AiutiFinestra.h"
#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/ProgressoPagine.h"
#include "album/StringaDatiLivello.h"
#include "autocompose/Distribuzione.h"
#include "autocompose/ModelliComposizione.h"
#include "autocompose/OpzioniEffetti.h"
#include "autocompose/StatoComposizione.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/FinestraFoto.h"
#include "editing/photos/InserisciFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/StatoProgetto.h"
#include "texts/CreaTesto.h"

namespace q4 {
namespace {

const QString kSfondoFisso = QStringLiteral(" | 255 | False | False");

void Chiama(const std::function<void()>& f) {
  if (f) f();
}

// The count of item `indice` (1 up) of a category menu; 0 when the menu has no such line.
int Conteggio(const std::vector<std::uint8_t>& numeri, int indice) {
  if (indice < 1 || indice >= static_cast<int>(numeri.size())) return 0;
  return numeri[static_cast<std::size_t>(indice)];
}

// Takes the front photo of the strip onto the page. A photo the insertion refuses leaves the
// strip all the same, so one bad file cannot hold up every page after it. The slot it took,
// or 0.
int InserisciPrima(FinestraFoto& ff) {
  imaging::ThumbStripModel* striscia = ff.ImageEnMultiX1;
  if (!striscia || striscia->ThumbCount() == 0) return 0;
  foto().IndiceFotoElenco = 0;
  const int prima = striscia->ThumbCount();
  const bool inserita = InserisciLaFoto(ff);
  // The insertion takes the photo out of the strip itself while the composition flag is up.
  if (striscia->ThumbCount() == prima) striscia->ThumbRemove(0);
  return inserita ? album().FotoCorrente : 0;
}

// The previews of the photos the next pages take, decoded ahead on every core while this page
// is built; a window of a few photos a core, so the pictures in hand stay few.
void AnticipaAnteprime(const imaging::ThumbStripModel* striscia, QSet<QString>& chieste) {
  if (!striscia) return;
  const int finestra =
      std::min(striscia->ThumbCount(), 2 * std::max(QThread::idealThreadCount(), 6));
  QStringList nuove;
  for (int i = 0; i < finestra; ++i) {
    const QString p = striscia->ThumbFileName(i);
    if (!chieste.contains(p)) {
      chieste.insert(p);
      nuove.append(p);
    }
  }
  AnticipaAnteprimeFoto(nuove);
}

void CopiaSfondoPersonale(double numero) {
  const StatoFondazione& f = fondazione();
  const QString nn = NomeFileVoce(numero);
  const std::pair<QString, QString> copie[] = {
      {f.PercorsoModelliPagina + QStringLiteral("personalizzati/nav/") + nn,
       f.PercorsoSfondiPersNav},
      {f.PercorsoModelliPagina + QStringLiteral("personalizzati/pagina/") + nn,
       f.PercorsoSfondiPersPagina},
      {f.PercorsoModelliStampa + QStringLiteral("personalizzati/") + nn,
       f.PercorsoSfondiPersStampa},
  };
  for (const auto& [da, cartella] : copie) {
    if (cartella.isEmpty()) continue;
    const QString sorgente = PercorsoProgrammaLettura(da);
    if (!QFileInfo(sorgente).isFile()) continue;
    QDir().mkpath(cartella);
    const QString meta = QDir(cartella).filePath(nn);
    QFile::remove(meta);
    QFile::copy(sorgente, meta);
  }
}

// The background the effects ask for, on the current record.
void SfondoDellaPagina(DatiPagina& pagina, GeneratoreCasuale& caso) {
  const StatoComposizione& s = composizione();
  const QString categoria = album().CategoriaSfondi;
  if (s.TuttaPagina != Falso) {
    pagina.NumeroModello = 1;
    pagina.Sfondo = categoria + kSfondoFisso;
  }
  if (s.SfondoAuto == Falso) return;
  if (s.NumeroSfondoAuto > 0) {
    pagina.Sfondo = categoria + kSfondoFisso;
    pagina.NumeroModello = s.NumeroSfondoAuto;
    if (categoria.contains(u"personalizzati")) CopiaSfondoPersonale(s.NumeroSfondoAuto);
    return;
  }
  const int m = caso.Estrai(Conteggio(navigatori().NumeriSfondi, s.IndiceCategoriaAuto[0]));
  if (m == 0) return;  // an empty category gives no background
  pagina.Sfondo = categoria + kSfondoFisso;
  pagina.NumeroModello = m;
}

// Mask, frame and shadow of the effects on the photo of slot `slot` (the current layer).
void EffettiFoto(imaging::ImageCanvas& tela, DatiFoto& foto, GeneratoreCasuale& caso,
                 bool primaDelPosto) {
  const StatoComposizione& s = composizione();
  if (s.OmbraAuto != Falso) {
    foto.Ombra = 1;
    aggiornaLayerStringa(tela, CampoOmbra, QStringLiteral("1"));
  }
  if (primaDelPosto) return;
  if (s.MascheraAuto != Falso) {
    const int m =
        s.NumeroMascheraAuto >= 1
            ? s.NumeroMascheraAuto
            : caso.Estrai(Conteggio(navigatori().NumeriMaschere, s.IndiceCategoriaAuto[1]));
    if (m > 0) {
      foto.Maschera = navigatori().CategoriaMaschere + QString::number(m);
      aggiornaLayerStringa(tela, CampoMaschera, foto.Maschera);
    }
  }
  if (s.CorniceAuto != Falso) {
    const int m =
        s.NumeroCorniceAuto >= 1
            ? s.NumeroCorniceAuto
            : caso.Estrai(Conteggio(navigatori().NumeriCornici, s.IndiceCategoriaAuto[2]));
    if (m > 0) {
      foto.Cornice = navigatori().CategoriaCornici + QString::number(m);
      aggiornaLayerStringa(tela, CampoCornice, foto.Cornice);
    }
  }
}

// The page built from its record on the canvas and its files written, layer 0 carrying the
// page's background.
void CostruisceESalva(FinestraPagina& fp) {
  imaging::ImageCanvas& tela = *fp.ImageEnX1;
  tela.RemoveAllObjects();
  LasciaScorrereEventi();
  const Flag daRecord = statoPagine().RicostruisciDaRecord;
  statoPagine().RicostruisciDaRecord = Vero;
  CostruisceLaPagina(fp);
  statoPagine().RicostruisciDaRecord = daRecord;
}

void SalvaLivelli(imaging::ImageCanvas& tela, const DatiPagina& pagina) {
  tela.LayersCurrent(0);
  album().FotoCorrente = 0;
  azzeraEffettiLayer(tela);
  aggiornaLayerStringa(tela, CampoDescrittoreSfondo, pagina.Sfondo);
  aggiornaLayerStringa(tela, CampoNumeroModello, QString::number(pagina.NumeroModello));
  LasciaScorrereEventi();
  SalvaLivelliPagina_lyr(tela);
}

void Posiziona(imaging::ImageCanvas& tela, int livello, const BoxFoto& b) {
  tela.LayersCurrent(livello);
  tela.LayersSetPosX(livello, b.x);
  tela.LayersSetPosY(livello, b.y);
  tela.LayersSetWidth(livello, b.larghezza);
  tela.LayersSetHeight(livello, b.altezza);
  AggiornaCoordinateFoto(tela);
}

}  // namespace

void AutoCalcolaPagine(FinestraComposizione& f, int primaPagina, int numeroPagine) {
  if (!f.foto || !f.foto->pagina || !f.foto->pagina->ImageEnX1) return;
  FinestraFoto& ff = *f.foto;
  FinestraPagina& fp = *ff.pagina;
  imaging::ImageCanvas& tela = *fp.ImageEnX1;
  StatoComposizione& s = composizione();
  StatoAlbum& a = album();
  GeneratoreCasuale& caso = generatoreComposizione();
  const StatoFondazione& fond = fondazione();
  const int W = fond.MinimoFoto[0], H = fond.MinimoFoto[1];

  Mostra(fp.PictPagina, true);
  Mostra(fp.Picture5, true);
  statoPagine().OperazioneInCorso = Vero;
  ProgressoPagine barra(fp, std::max(numeroPagine, 1));
  MostraCanvas(&tela, false);
  PagineSenzaModello mancanti;
  QSet<QString> anticipate;

  for (int i = 1; i <= numeroPagine; ++i) {
    const int k = primaPagina + i - 1;
    statoPagine().OperazioneInCorso = Vero;
    LasciaScorrereEventi();
    barra.Passo(k);
    tela.RemoveAllLayers();
    tela.RemoveAllObjects();
    LasciaScorrereEventi();
    a.PaginaCorrente = static_cast<std::int16_t>(k + 2);
    DatiPagina* pagina = RecordCorrente();
    if (!pagina) continue;
    const int n = i < static_cast<int>(s.NumeroFotoPagina.size())
                      ? s.NumeroFotoPagina[static_cast<std::size_t>(i)]
                      : 0;
    ScriviEtichetta(fp.LabPagine,
                    QStringLiteral("pagina %1 - %2 foto nella pagina ").arg(k).arg(n));

    AnticipaAnteprime(ff.ImageEnMultiX1, anticipate);
    // The photos of the page, in strip order, and their orientation letters.
    std::vector<int> slot;
    QStringList lettere;
    for (int j = 1; j <= n; ++j) {
      const int L = InserisciPrima(ff);
      if (L <= 0) continue;
      slot.push_back(L);
      lettere.append(pagina->Foto[static_cast<std::size_t>(L)].Orientamento);
    }
    const int m = static_cast<int>(slot.size());
    const QString chiave = ChiaveDaLettere(lettere);

    SfondoDellaPagina(*pagina, caso);

    if (s.TuttaPagina != Falso) {
      for (int L : slot) {
        LasciaScorrereEventi();
        const double r = pagina->Foto[static_cast<std::size_t>(L)].RapportoDim;
        Posiziona(tela, L, BoxTuttaPagina(a.FormatoAlbum, W, H, r));
      }
    } else if (m > 0) {
      const SceltaModello scelta = ScegliModello(m, chiave, caso);
      LasciaScorrereEventi();
      std::vector<QStringList> celle(static_cast<std::size_t>(m));
      bool tutte = false;
      if (scelta.esito == EsitoModello::Trovato) {
        std::vector<QString> tipi;
        for (const CellaLayout& c : scelta.riga.celle)
          tipi.push_back(TipoCella(c.larghezza, c.altezza));
        const std::vector<int> presi = AssegnaFotoCelle(tipi, lettere);
        for (std::size_t c = 0; c < presi.size(); ++c)
          if (presi[c] > 0)
            celle[static_cast<std::size_t>(presi[c] - 1)] = scelta.riga.celle[c].testi;
        tutte = std::all_of(celle.begin(), celle.end(),
                            [](const QStringList& c) { return !c.isEmpty(); });
      } else {
        mancanti.Aggiungi(scelta, chiave, k);
      }
      // A page no line serves wholly gets the grid, never a half-placed template.
      if (!tutte)
        for (int j = 0; j < m; ++j)
          celle[static_cast<std::size_t>(j)] =
              CellaGriglia(m, j + 1, W, H,
                           pagina->Foto[static_cast<std::size_t>(slot[static_cast<std::size_t>(j)])]
                               .RapportoDim);
      for (int j = 0; j < m; ++j) {
        LasciaScorrereEventi();
        const int L = slot[static_cast<std::size_t>(j)];
        DatiFoto& foto = pagina->Foto[static_cast<std::size_t>(L)];
        a.FotoCorrente = static_cast<std::uint8_t>(L);
        tela.LayersCurrent(L);
        EffettiFoto(tela, foto, caso, true);
        AdattaMisureLayout(tela, celle[static_cast<std::size_t>(j)], L);
        EffettiFoto(tela, foto, caso, false);
      }
    }

    CostruisceESalva(fp);
    SalvaLivelli(tela, *pagina);
  }

  ScartaAnteprimeAnticipate();
  MostraCanvas(&tela, true);
  ScriviEtichetta(fp.LabPagine, QString());
  Chiama(f.RiempiElencoEffettiCornici);
  statoPagine().OperazioneInCorso = Falso;
  s.MessaggioFine = mancanti.Messaggio();
}

namespace {

struct PostoProvino {
  int x, y, testoX, testoY;
};
// The photos' corners in canvas pixels; the captions' in fifteenths of a pixel, as the text
// creation reads a slot: each caption lands at the left edge of its cell, just below the photo.
constexpr PostoProvino kPosti[9] = {
    {35, 16, 525, 2210},  {243, 16, 3645, 2210},  {451, 16, 6748, 2210},
    {35, 164, 525, 4430}, {243, 164, 3645, 4430}, {451, 164, 6748, 4430},
    {35, 312, 525, 6645}, {243, 312, 3645, 6645}, {451, 312, 6748, 6645},
};

}  // namespace

void AutoCalcolaProvini(FinestraComposizione& f, int primaPagina, int numeroPagine) {
  (void)numeroPagine;
  if (!f.foto || !f.foto->pagina || !f.foto->pagina->ImageEnX1) return;
  FinestraFoto& ff = *f.foto;
  FinestraPagina& fp = *ff.pagina;
  imaging::ImageCanvas& tela = *fp.ImageEnX1;
  StatoComposizione& s = composizione();
  StatoAlbum& a = album();
  const QString cornice = navigatori().CategoriaCornici + QString::number(s.NumeroCorniceAuto);
  // The sheets run to the last album page: a reserved page left over from an automatic album
  // abandoned after its effects dialog must not shift them.
  const int ultima = std::max<int>(NumeroPagineAlbum(a.NumeroPagine), 0);

  Mostra(fp.PictPagina, true);
  Mostra(fp.Picture5, true);
  statoPagine().OperazioneInCorso = Vero;
  ProgressoPagine barra(fp, std::max<int>(static_cast<int>(s.NumeroFotoPagina.size()) - 1, 1));
  MostraCanvas(&tela, false);

  for (int k = primaPagina; k <= ultima; ++k) {
    LasciaScorrereEventi();
    barra.Passo(k);
    tela.RemoveAllLayers();
    tela.RemoveAllObjects();
    a.PaginaCorrente = static_cast<std::int16_t>(k + 2);
    DatiPagina* pagina = RecordCorrente();
    if (!pagina) continue;
    const int n = k < static_cast<int>(s.NumeroFotoPagina.size())
                      ? std::min<int>(s.NumeroFotoPagina[static_cast<std::size_t>(k)], 9)
                      : 0;
    ScriviEtichetta(fp.LabPagine,
                    QStringLiteral("pagina %1 - %2 foto nella pagina ").arg(k).arg(n));
    pagina->Sfondo = QStringLiteral("Pittorico\\") + kSfondoFisso;
    pagina->NumeroModello = s.NumeroSfondoAuto;

    // Only positions that hold a photo get a frame, a lock and a caption.
    std::vector<std::pair<int, int>> posti;  // position, slot
    for (int i = 1; i <= n; ++i) {
      const int L = InserisciPrima(ff);
      if (L <= 0) break;
      posti.emplace_back(i, L);
      DatiFoto& foto = pagina->Foto[static_cast<std::size_t>(L)];
      foto.Cornice = cornice;
      foto.Bloccata = Vero;
      tela.LayersCurrent(L);
      aggiornaLayerStringa(tela, CampoCornice, cornice);
      aggiornaLayerStringa(tela, CampoBloccata, QStringLiteral("True"));
      LasciaScorrereEventi();
      a.FotoCorrente = static_cast<std::uint8_t>(L);
      const PostoProvino& p = kPosti[i - 1];
      AdattaMisureLayout(tela,
                         {QString::number(p.x), QString::number(p.y), QStringLiteral("193"),
                          QStringLiteral("129"), QStringLiteral("0")},
                         L);
    }

    CostruisceESalva(fp);

    for (const auto& [i, L] : posti) {
      const PostoProvino& p = kPosti[i - 1];
      DatiTesto& t = pagina->Testi[static_cast<std::size_t>(i)];
      t.PosX = static_cast<std::int16_t>(p.testoX);
      t.PosY = static_cast<std::int16_t>(p.testoY);
      QString nome = pagina->Foto[static_cast<std::size_t>(L)].NomeFotoOrigine;
      if (nome.startsWith(u'\\')) nome.remove(0, 1);
      t.Testo = nome + QStringLiteral("|11|0");
      t.Font = QStringLiteral("Arial");
      t.Dimensione = 8;
      t.Colore = 255;
      t.Allineamento = 0;
      CreaILtesto(tela, a.PaginaCorrente, i);
    }
    salvaNavigPagina(fp);
    SalvaLivelli(tela, *pagina);
  }

  MostraCanvas(&tela, true);
  ScriviEtichetta(fp.LabPagine, QString());
  statoPagine().OperazioneInCorso = Falso;
}

namespace {

// The run, its closing messages aside.
void Componi(FinestraComposizione& f) {
  FinestraPagina& fp = *f.foto->pagina;
  imaging::ImageCanvas& tela = *fp.ImageEnX1;
  StatoComposizione& s = composizione();
  StatoAlbum& a = album();
  StatoNuovoAlbum& na = nuovoAlbum();
  const bool provini = progetto().AlbumProvini != Falso;

  statoPagine().OperazioneInCorso = Vero;
  a.AlbumModificato = Falso;
  s.MessaggioFine.clear();
  Chiama(f.RiempiArraySfondiPersonali);
  Chiama(f.RiempiElencoSfondi);
  Chiama(f.riempiNavigatore);
  MostraCanvas(&tela, false);
  Mostra(fp.PictPagina, false);
  Chiama(f.Oggetti_Disattivi);
  ScriviEtichetta(fp.LabCaricamentiInCorso,
                  QStringLiteral("autocomposizione fotolibro in corso..."));
  LasciaScorrereEventi();
  Chiama(f.Pict_pagina_Ini_Click);

  // A contact-sheet album has no reserved pages, whatever an abandoned album left behind.
  if (provini) {
    a.TestoInizio = 0;
    a.TestoFine = 0;
  }
  const int pagineAlbum = std::max(na.PagineDialogo - 1, 0);
  const int daRiempire = std::max(pagineAlbum - a.TestoInizio - a.TestoFine, 0);
  const int prima = a.TestoInizio + 1;
  foto().ComposizioneAutomatica = Vero;

  if (!provini) {
    // Full-page photos are one a page.
    const int perPagina = s.TuttaPagina != Falso ? 1 : na.FotoPerPagina;
    s.NumeroFotoPagina =
        DistribuisciFoto(s.FotoSelezionate, daRiempire, perPagina, generatoreComposizione());
    if (a.TestoInizio == 1) {
      a.PaginaCorrente = 3;
      if (DatiPagina* p = RecordCorrente()) {
        p->Sfondo = QStringLiteral("Pittorico\\") + kSfondoFisso;
        p->NumeroModello = 1;
        tela.LayersCurrent(0);
        azzeraEffettiLayer(tela);
        aggiornaLayerStringa(tela, CampoDescrittoreSfondo, p->Sfondo);
        aggiornaLayerStringa(tela, CampoNumeroModello, QStringLiteral("1"));
      }
    }
    foto().IndiceFotoElenco = 0;
    AutoCalcolaPagine(f, prima, daRiempire);
  } else {
    s.NumeroFotoPagina.assign(static_cast<std::size_t>(std::max<int>(na.PagineDialogo, 0)) + 1, 0);
    int resto = s.FotoSelezionate;
    for (int p = 1; p <= na.PagineDialogo && resto > 0; ++p) {
      s.NumeroFotoPagina[static_cast<std::size_t>(p)] = 9;
      resto -= 9;
    }
    AutoCalcolaProvini(f, prima, daRiempire);
  }

  if (a.TestoFine == 1) {
    a.PaginaCorrente = static_cast<std::int16_t>(a.NumeroPagine - 2);
    if (DatiPagina* p = RecordCorrente()) {
      p->Sfondo = QStringLiteral("Pittorico\\") + kSfondoFisso;
      p->NumeroModello = 1;
      a.FotoCorrente = 0;
      tela.RemoveAllLayers();
      tela.RemoveAllObjects();
      CostruisceESalva(fp);
      SalvaLivelli(tela, *p);
    }
  }
  if (DatiPagina* copertina = RecordPagina(1)) {
    copertina->Sfondo = QStringLiteral("copertina\\") + kSfondoFisso;
    copertina->NumeroModello = 2;
  }
  ScriviEtichetta(fp.LabCaricamentiInCorso,
                  QStringLiteral("autocomposizione caricamento foto in corso...."));
  a.TestoInizio = 0;
  a.TestoFine = 0;
  progetto().PercorsoFotoStampa =
      QDir(fondazione().PercorsoDati)
          .filePath(QStringLiteral("progetti/") + a.NomeAlbum + QStringLiteral("/FotoStampa"));
  Mostra(fp.Picture5, false);
  foto().ComposizioneAutomatica = Falso;
  Chiama(f.MostraNavigatorePagine);
  MostraCanvas(&tela, true);
  Mostra(fp.PictPagina, true);
  MostraCanvas(fp.ImageEnXPagina, true);
  LasciaScorrereEventi();
  // The controls stay disabled: the new-album command brings them up to date for the album.
  statoPagine().OperazioneInCorso = Falso;
}

}  // namespace

void AutoComponi(FinestraComposizione& f) {
  if (!f.foto || !f.foto->pagina || !f.foto->pagina->ImageEnX1) return;
  {
    // Page files that cannot be written are told once, when the pages are made.
    const AvvisoPagineNonScritte avviso;
    // What the run took for its pages goes back to the system when it ends, before anything is
    // told, as a print's does: the album composed holds only what its pages show.
    const imaging::JobMemory memoria;
    Componi(f);
  }
  const QString& fine = composizione().MessaggioFine;
  if (!fine.isEmpty() && f.MostraMessaggio) f.MostraMessaggio(fine);
}

}  // namespace q4
