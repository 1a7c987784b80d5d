#include "project/Apertura.h"
#include "texts/CreaTesto.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "album/AiutiFinestra.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/SfondoPagina.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/PagineNascoste.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/controls.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "project/CartellaTemp.h"
#include "project/NomeAlbum.h"
#include "project/StatoProgetto.h"
#include "project/Versione.h"

namespace q4 {

namespace {

QStringList FileConEstensioni(const QString& cartella, std::initializer_list<const char16_t*> est) {
  QStringList scelti;
  for (const QString& f : fondazione().FileSystem.Files(cartella).valore) {
    if (FileCopiaCopertina(f)) continue;  // a backup of a cover editor once open, no album file
    const QString coda = f.right(4).toLower();
    for (const char16_t* e : est)
      if (coda == QStringView(e)) {
        scelti.append(f);
        break;
      }
  }
  return scelti;
}

// The files `nomi` of the album's folder `cartella` (`sotto` within the album: empty, or
// "FotoOrigine") the copy takes. A file larger than any part of the program reads stays behind,
// noted in `r`: a page is built from its record, a thumbnail or a preview made again, a photo is
// missing as a lost one is.
QStringList Copiabili(const QString& cartella, const QString& sotto, const QStringList& nomi,
                      EsitoCopiaLavoro& r) {
  QStringList scelti;
  for (const QString& n : nomi) {
    if (const QString motivo = MotivoFileTroppoGrande(cartella + u'/' + n); !motivo.isEmpty())
      r.lasciati.push_back({sotto.isEmpty() ? n : sotto + u'/' + n, motivo});
    else
      scelti.append(n);
  }
  return scelti;
}

// The album's file left in its folder by the copy (Copiabili) named as the working folder's file
// `file`; null when it was copied.
const FileLasciato* Lasciato(const EsitoCopiaLavoro& copia, const QString& file) {
  if (file.isEmpty()) return nullptr;
  const QString nome = QFileInfo(file).fileName();
  for (const FileLasciato& l : copia.lasciati)
    if (l.nome == nome) return &l;
  return nullptr;
}

QString RigaLasciato(const FileLasciato& l) { return l.nome + QStringLiteral(": ") + l.motivo; }

// Why a layers file of the working folder did not read, as its reader tells; empty when it reads
// now.
QString MotivoLivelliNonLetti(const QString& file) {
  imaging::ImageCanvas prova;
  prova.SetFileLimits(LimitiFilePagina());
  if (prova.LayersLoadFromFile(file)) return {};
  return MotivoNelLavoro(prova.LastError());
}

// "la copertina", "la pagina 2", "le pagine 2, 3 e 5" of the records, the cover first; with `di`
// each joined to "di" ("della copertina e delle pagine 2 e 3").
QString ElencoPagine(std::vector<int> record, bool di) {
  std::sort(record.begin(), record.end());
  QStringList parti;
  QStringList numeri;
  for (const int r : record) {
    if (r == 1)
      parti << (di ? QStringLiteral("della copertina") : QStringLiteral("la copertina"));
    else
      numeri << QString::number(r - 2);
  }
  if (numeri.size() == 1) {
    parti << (di ? QStringLiteral("della pagina ") : QStringLiteral("la pagina ")) + numeri[0];
  } else if (!numeri.isEmpty()) {
    const QString ultimo = numeri.takeLast();
    parti << (di ? QStringLiteral("delle pagine ") : QStringLiteral("le pagine ")) +
                 numeri.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
  }
  return parti.join(QStringLiteral(" e "));
}

bool Plurale(const std::vector<int>& record) { return record.size() > 1; }

QString Maiuscola(QString t) {
  if (!t.isEmpty()) t[0] = t[0].toUpper();
  return t;
}

// The off-screen page builder reads the confirmation when it rebuilds an old album's pages:
// without it they would be rebuilt without their texts.
void ConfermaVecchioAlbum(Flag confermato) { progetto().VecchioAlbumConfermato = confermato; }

// Stops at the first copy that fails.
bool CopiaElenco(const QString& da, const QString& a, const QStringList& file,
                 const Avanzamento& avanzamento, EsitoCopiaLavoro& r) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const int passi = static_cast<int>(file.size());
  avanzamento.barra(0, passi);
  for (int i = 0; i < passi; ++i) {
    const QString& nome = file[i];
    // A file of an album is never a link: one is not followed out of the album.
    if (const fs::Esito e =
            fsys.CopyFile(da + u'/' + nome, a + u'/' + nome, true, fs::Collegamento::Rifiuta);
        e.fallito()) {
      r.riuscita = false;
      r.esito = e;
      r.file = nome;
      return false;
    }
    avanzamento.barra(i + 1, passi);
    avanzamento.eventi();
  }
  return true;
}

}  // namespace

EsitoCopiaLavoro CopiaAlbumInLavoro(const QString& album, const QString& lavoro,
                                    const Avanzamento& a) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  EsitoCopiaLavoro r;
  const auto primoLivello = [&](std::initializer_list<const char16_t*> est) {
    return Copiabili(album, QString(), FileConEstensioni(album, est), r);
  };
  a.didascalia(QStringLiteral("copia le anteprime... "));
  if (!CopiaElenco(album, lavoro, primoLivello({u".iev"}), a, r) ||
      !CopiaElenco(album, lavoro, primoLivello({u".lyr"}), a, r))
    return r;
  a.barra(70, 100);
  if (!CopiaElenco(album, lavoro, primoLivello({u".jpg", u".png", u".psd"}), a, r)) return r;

  // A folder of the album that is a link is not followed out of it.
  const auto collegata = [&](const QString& rel) {
    if (!QFileInfo(album + rel).isSymLink()) return false;
    r.riuscita = false;
    r.esito = fs::Esito::Errore(fs::FileNonOrdinario, album + rel);
    r.file = rel.mid(1);
    return true;
  };
  a.didascalia(QStringLiteral("copia le foto originali... "));
  const auto foto = [&](const QString& rel) {
    return Copiabili(album + rel, rel.mid(1), fsys.Files(album + rel).valore, r);
  };
  const QString origine = QStringLiteral("/FotoOrigine");
  if (collegata(origine) || !CopiaElenco(album + origine, lavoro + origine, foto(origine), a, r))
    return r;

  a.didascalia(QStringLiteral("copia le foto originali modificate"));
  a.dettaglio(QStringLiteral("(foto tagliate, occhi rossi ecc...) "));
  const QString copia = QStringLiteral("/CopiaFoto");
  if (collegata(copia)) return r;
  const bool copiate = CopiaElenco(album + copia, lavoro + copia, foto(copia), a, r);
  a.dettaglio(QString(12, u' '));
  if (!copiate) return r;

  const QString sfondi = QStringLiteral("/SfondiPersonali");
  if (fsys.FolderExists(album + sfondi))
    if (const fs::Esito e = fsys.CopyFolder(album + sfondi, lavoro + sfondi, true); e.fallito()) {
      r.riuscita = false;
      r.esito = e;
      r.file = QFileInfo(e.percorso).fileName();
    }
  return r;
}

Messaggio MessaggioCopiaInLavoroFallita(const EsitoCopiaLavoro& copia) {
  if (copia.esito.numero == fs::FileNonOrdinario)
    return {QStringLiteral("ATTENZIONE: l'album è danneggiato: ''") + copia.file +
                QStringLiteral("'' non è un file ma un collegamento o un file speciale!"),
            QStringLiteral("Il caricamento del fotolibro viene annullato. L'album salvato non è "
                           "stato modificato.")};
  if (copia.esito.numero == fs::DiscoPieno)
    return {QStringLiteral("ATTENZIONE: il disco è pieno! Non è stato possibile copiare "
                           "l'album nella cartella temporanea (file ''") +
                copia.file + QStringLiteral("'')."),
            QStringLiteral("Il caricamento del fotolibro viene annullato: liberare spazio sul "
                           "disco e riprovare. L'album salvato non è stato modificato.")};
  return {QStringLiteral("ATTENZIONE: non è stato possibile copiare il file ''") + copia.file +
              QStringLiteral("'' nella cartella temporanea!") + u'\r' +
              QStringLiteral("tipo errore:  ") + copia.esito.descrizione(),
          QStringLiteral("Il caricamento del fotolibro viene annullato. L'album salvato non è "
                         "stato modificato.")};
}

Messaggio MessaggioFileNonPresi(const FileNonPresi& n) {
  QString riga1 =
      n.motivi.size() == 1
          ? QStringLiteral("ATTENZIONE: un file dell'album non si può leggere!")
          : QStringLiteral("ATTENZIONE: alcuni file dell'album non si possono leggere!");
  for (const QString& m : n.motivi) riga1 += u'\r' + m;
  QStringList frasi;
  if (!n.ricostruite.empty())
    frasi << Maiuscola(ElencoPagine(n.ricostruite, false)) +
                 (Plurale(n.ricostruite) ? QStringLiteral(" sono ricostruite")
                                         : QStringLiteral(" è ricostruita")) +
                 QStringLiteral(" dai dati dell'album.");
  if (!n.testi.empty())
    frasi << QStringLiteral("I testi ") + ElencoPagine(n.testi, true) +
                 QStringLiteral(" sono ripresi dai dati dell'album.");
  if (!n.miniature.empty())
    frasi << (Plurale(n.miniature) ? QStringLiteral("Le miniature ")
                                   : QStringLiteral("La miniatura ")) +
                 ElencoPagine(n.miniature, true) +
                 (Plurale(n.miniature) ? QStringLiteral(" sono rifatte.")
                                       : QStringLiteral(" è rifatta."));
  if (n.lasciati)
    frasi << QStringLiteral(
        "I file troppo grandi non sono stati copiati e il salvataggio non li conserva "
        "nell'album.");
  frasi << QStringLiteral("Controllare l'album e salvarlo.");
  return {riga1, frasi.join(u' ')};
}

EsitoScambio ScambiaFotoCopiate(const QString& lavoro, const QString& percorsoDati) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const QString copia = lavoro + QStringLiteral("/CopiaFoto/");
  const QString origine = lavoro + QStringLiteral("/FotoOrigine/");
  const QString appoggio = lavoro + QStringLiteral("/CartellaTemp");
  EsitoScambio r;
  auto ferma = [&](const QString& nome, const fs::Esito& e) {
    r.riuscito = false;
    r.esito = e;
    r.messaggio = {
        QStringLiteral("ATTENZIONE: durante l'aggiornamento delle foto dell'album si è "
                       "verificato un errore!") +
            u'\r' + QStringLiteral("tipo errore:  ") + e.descrizione(),
        QStringLiteral("La foto ''") + nome +
            QStringLiteral(
                "'' non è stata spostata: il caricamento del fotolibro viene annullato.")};
  };
  if (!fsys.FolderExists(appoggio)) {
    if (const fs::Esito e = fsys.CreateFolder(appoggio); e.fallito()) {
      ferma(QStringLiteral("CartellaTemp"), e);
      return r;
    }
  }
  const QString tmp = appoggio + u'/';
  for (const QString& nome : fsys.Files(copia).valore) {
    if (const fs::Esito e = fsys.MoveFile(copia + nome, tmp + nome); e.fallito()) {
      ferma(nome, e);
      return r;
    }
    // A processed copy without its namesake simply goes to "FotoOrigine".
    const bool conOrigine = fsys.FileExists(origine + nome);
    if (conOrigine) {
      if (const fs::Esito e = fsys.MoveFile(origine + nome, copia + nome); e.fallito()) {
        fsys.MoveFile(tmp + nome, copia + nome);
        ferma(nome, e);
        return r;
      }
    }
    if (const fs::Esito e = fsys.MoveFile(tmp + nome, origine + nome); e.fallito()) {
      if (conOrigine) fsys.MoveFile(copia + nome, origine + nome);
      fsys.MoveFile(tmp + nome, copia + nome);
      ferma(nome, e);
      return r;
    }
  }
  CancellaCartellaInProgetti(appoggio, percorsoDati);
  return r;
}

Messaggio MessaggioAperturaRifiutata(const Messaggio& motivo, const QString& albumAperto) {
  const QString ora = albumAperto.isEmpty() ? QStringLiteral("Nessun album è aperto.")
                                            : QStringLiteral("L'album ''") + albumAperto +
                                                  QStringLiteral("'' resta aperto.");
  return {motivo.MsgRiga1, motivo.MsgRiga2.isEmpty() ? ora : motivo.MsgRiga2 + u'\r' + ora};
}

ControlloApertura ControllaAlbumDaAprire(const QString& nome, const QString& percorsoDati,
                                         const std::function<bool(const Messaggio&)>& conferma) {
  ControlloApertura c;
  // The album chosen is a folder of "progetti" already: its name needs only to stay inside it.
  if (const auto motivo = MotivoCartellaAlbumNonValida(nome)) {
    c.messaggio = MessaggioNomeAlbumNonValido(nome, *motivo);
    return c;
  }
  c.lettura =
      CaricaDatiAlbum(CartellaProgetti(percorsoDati) + u'/' + nome + QStringLiteral("/dati.txt"),
                      LimitiPagineApertura());
  if (!c.lettura.riuscita) {
    c.messaggio = MessaggioDatiDanneggiati(nome, c.lettura.Errore);
    return c;
  }
  const AvvisoVersione avviso = AvvisoPerVersione(c.lettura.VersioneAlbum, c.lettura.Dati.Versione);
  if (avviso.tipo != TipoAvvisoVersione::Nessuno) {
    if (conferma && !conferma(avviso.messaggio)) return c;
    c.vecchioConfermato = avviso.tipo == TipoAvvisoVersione::Precedente;
  }
  c.accettata = true;
  return c;
}

void ElencoErroriApertura(bool copiaFotoMancante) {
  SvuotaElencoErrori();
  AggiungiErrore(QStringLiteral(
      "ATTENZIONE: durante il caricamento del fotolibro si è verificato un ERRORE!"));
  AggiungiErrore(copiaFotoMancante
                     ? QStringLiteral("Il sistema non ha consentito di copiare le foto nella "
                                      "cartella temporanea 'CopiaFoto' (Ritagli/Occhi rossi)")
                     : QStringLiteral("Il sistema non ha consentito di copiare nella cartella "
                                      "temporanea le foto Originali."));
  AggiungiErrore(
      QStringLiteral("(Tipo di errore poco frequente che non pregiudica il progetto originale)"));
  AggiungiErrore(QString());
  AggiungiErrore(QStringLiteral("IL CARICAMENTO DEL RERARIDAD PERCIO' VIENE ANNULLATO!"));
  AggiungiErrore(QString());
  AggiungiErrore(QString());
  AggiungiErrore(QStringLiteral("SOLUZIONE >>>>>>>>>>>>>:"));
  AggiungiErrore(QStringLiteral("- CARICARE NUOVAMENTE IL PROGETTO"));
}

QString RigaInfoFormato(const QString& formato, bool provini) {
  QString nome;
  if (provini)
    nome = QStringLiteral("provino");
  else if (formato == u"vert")
    nome = QStringLiteral("verticale");
  else if (formato == u"quad")
    nome = QStringLiteral("quadrato");
  else
    nome = QStringLiteral("orizzontale");
  return QStringLiteral("formato album      : ") + nome;
}

Messaggio MessaggioFontMancanti() {
  return {QStringLiteral("ATTENZIONE: i seguenti fonts non sono presenti su questo PC! ") + u'\r' +
              QStringLiteral("Verranno sostituiti con il carattere 'Arial' !") + u'\r',
          QString()};
}

void ImpostaModelloStampa(bool laser, const QString& formato) {
  StatoProgetto& p = progetto();
  const bool lab = !laser && formato != u"quad";
  p.SuffissoLayout = lab ? QStringLiteral("_Lab") : QString();
  p.NumeroModelloStampa = lab ? 30 : 0;
}

EsitoApertura ApreReraRidad(const ServiziApertura& s) {
  StatoFondazione& f = fondazione();
  StatoAlbum& al = album();
  StatoProgetto& pr = progetto();
  const Avanzamento& a = s.avanzamento;
  EsitoApertura esito;
  pr.AperturaFallita = Falso;
  if (s.Occupato) s.Occupato(true);
  // However the open ends, the window is given back and no confirmation outlives it.
  struct Fine {
    const ServiziApertura& s;
    ~Fine() {
      ConfermaVecchioAlbum(Falso);
      if (s.Occupato) s.Occupato(false);
    }
  } fine{s};
  auto rifiuta = [&](const Messaggio& m) {
    pr.AperturaFallita = Vero;
    esito.messaggio = m;
    return esito;
  };

  // Everything is read and checked, and the version notice answered, before the working folder
  // is touched.
  ConfermaVecchioAlbum(Falso);
  std::optional<ControlloApertura> letto;
  if (!s.ControlloFatto)
    letto = ControllaAlbumDaAprire(al.NomeAlbum, f.PercorsoDati, s.ConfermaAvviso);
  const ControlloApertura& controllo = s.ControlloFatto ? *s.ControlloFatto : *letto;
  if (!controllo.accettata) return rifiuta(controllo.messaggio);
  const LetturaDatiAlbum& lettura = controllo.lettura;
  const QString percorsoAlbum = CartellaProgetti(f.PercorsoDati) + u'/' + al.NomeAlbum;
  const DatiFileAlbum& dati = lettura.Dati;
  pr.RigaVersioneAlbum = lettura.RigaVersioneAlbum;
  al.FormatoAlbum = dati.FormatoAlbum;
  al.TipoStampante = dati.TipoStampante;
  if (controllo.vecchioConfermato) ConfermaVecchioAlbum(Vero);
  ImpostaModelloStampa(al.TipoStampante != Falso, al.FormatoAlbum);
  const PianoMigrazioni piano = MigrazioniPer(lettura.VersioneAlbum);

  // A fresh working folder; what is left of the old one stops the open.
  if (s.ImpostaFormatoPagina) s.ImpostaFormatoPagina();
  if (const EsitoPulizia pulizia = LiberaCartellaLavoro(a); !pulizia.riuscita)
    return rifiuta(pulizia.messaggio);
  if (const fs::Esito albero = CreaCartelleLavoro(); albero.fallito())
    return rifiuta({QStringLiteral("ATTENZIONE: non è stato possibile creare la cartella "
                                   "temporanea dell'album!") +
                        u'\r' + QStringLiteral("tipo errore:  ") + albero.descrizione(),
                    QStringLiteral("Il caricamento del fotolibro viene annullato.")});
  if (s.SvuotaStrisce) s.SvuotaStrisce();
  InizializzaReraRidad();
  a.pannello(true);
  a.barra(0, 1);
  a.didascalia(QStringLiteral("copia i file temporanei...."));
  al.AlbumModificato = Falso;
  pr.PercorsoAlbum = percorsoAlbum;
  pr.FotoOrigineCancellate.clear();
  a.barra(30, 100);
  const EsitoCopiaLavoro copia = CopiaAlbumInLavoro(percorsoAlbum, f.PercorsoLavoro, a);
  if (!copia.riuscita) {
    // Nothing half-copied may stay behind for a later save to take for the album.
    LiberaCartellaLavoro(a);
    CreaCartelleLavoro();
    a.pannello(false);
    return rifiuta(MessaggioCopiaInLavoroFallita(copia));
  }
  // What the open could not take, told once at its end. A file left in the album folder is no
  // longer in the album on screen: an export straight after would pack it whole.
  FileNonPresi nonPresi;
  for (const FileLasciato& l : copia.lasciati) nonPresi.motivi << RigaLasciato(l);
  nonPresi.lasciati = !copia.lasciati.empty();
  if (nonPresi.lasciati) esito.fileRifatti = true;

  // While the list mode is on, the page builders gather the missing fonts and make the
  // navigator thumbnails from the page files on disk without rewriting them.
  f.MsgConElenco = Vero;
  f.MsgElenco = QStringList{QString()};

  // The records.
  a.didascalia(QStringLiteral("caricamento parametri in corso.... "));
  a.dettaglio(QString());
  pr.AlbumProvini = dati.AlbumProvini;
  pr.StileVersioni = dati.StileVersioni;
  pr.VersioneIniziale = VersioneInizialeDa(dati.StileVersioni);
  al.NumeroPagine = dati.NumeroPagine;
  al.Pagine = dati.Pagine;
  al.PaginaCorrente = 1;
  a.barra(0, al.NumeroPagine);
  // While the list mode is on the builds write no page files: the files copied are the pages. A
  // page built from its record (its layers file left in the album as larger than a page reads,
  // missing from it, or unreadable), whose texts came from its record (its objects file left in
  // the album as too large), or whose thumbnail was left there, has no files here that hold it.
  struct SenzaFile {
    int pagina;
    std::vector<int> FileNonPresi::*come;
  };
  std::vector<SenzaFile> senzaFile;
  for (int p = 1; p <= al.NumeroPagine; ++p) {
    a.barra(p, al.NumeroPagine);
    al.PaginaCorrente = static_cast<std::int16_t>(p);
    if (piano.CostruisciInLettura && EPaginaAlbum(p, al.NumeroPagine) && s.CostruisceLaPagina) {
      const QString livelli = FileLivelliPagina(p);
      if (s.CostruisceLaPagina(p)) {
        senzaFile.push_back({p, &FileNonPresi::ricostruite});
        // Why, where the copy has not told it: the file is written again from here on.
        if (!Lasciato(copia, livelli))
          if (const QString motivo = MotivoLivelliNonLetti(livelli); !motivo.isEmpty())
            nonPresi.motivi << motivo;
      } else if (Lasciato(copia, FileOggettiPagina(p))) {
        senzaFile.push_back({p, &FileNonPresi::testi});
      } else if (Lasciato(copia, MiniaturaPagina(p))) {
        senzaFile.push_back({p, &FileNonPresi::miniature});
      }
    }
    a.eventi();
  }
  al.SpessoreCarta = dati.SpessoreCarta;

  if (s.ImpostaFormatoPagina) s.ImpostaFormatoPagina();
  a.didascalia(QStringLiteral("preparazione navigatore pagine...."));
  if (s.PreparaSfondiPersonali) s.PreparaSfondiPersonali();

  // Page files that cannot be written from here on are told once.
  std::optional<AvvisoPagineNonScritte> avviso;
  const bool livelliCopertina = Lasciato(copia, FileLivelliPagina(1)) != nullptr;
  const bool copertinaSenzaFile = livelliCopertina || Lasciato(copia, FileOggettiPagina(1));
  if (!senzaFile.empty() || copertinaSenzaFile || piano.RicostruisciPagine ||
      piano.RicostruisciDatiLivelli)
    avviso.emplace();
  // Those pages, and a cover one of whose files stayed in the album, built again now that the
  // album's personal backgrounds are known, and written as showing the page (or the cover
  // editor) writes them: a save or an export straight after the open then carries them whole,
  // and the print finds their layers.
  if (s.CostruisceESalvaLaPagina) {
    for (const SenzaFile& p : senzaFile) {
      al.PaginaCorrente = static_cast<std::int16_t>(p.pagina);
      s.CostruisceESalvaLaPagina(p.pagina);
      (nonPresi.*p.come).push_back(p.pagina);
      esito.fileRifatti = true;
      a.eventi();
    }
  }
  if (copertinaSenzaFile && s.CostruisceESalvaLaCopertina) {
    s.CostruisceESalvaLaCopertina();
    (livelliCopertina ? nonPresi.ricostruite : nonPresi.testi).push_back(1);
    esito.fileRifatti = true;
  }

  // Older albums brought up to date.
  if (piano.RicostruisciPagine) {
    a.didascalia(QStringLiteral("conversione navigatore pagine...."));
    a.pannello(true);
    for (int p = 1; p <= al.NumeroPagine; ++p) {
      a.barra(p, al.NumeroPagine);
      al.PaginaCorrente = static_cast<std::int16_t>(p);
      if (s.CostruisceLaPaginaNascosta101) s.CostruisceLaPaginaNascosta101(p);
      a.eventi();
    }
  }
  if (piano.RicostruisciDatiLivelli) {
    a.didascalia(QStringLiteral("aggiornamento dati delle foto...."));
    a.pannello(true);
    for (int p = 1; p <= al.NumeroPagine; ++p) {
      a.barra(p, al.NumeroPagine);
      al.PaginaCorrente = static_cast<std::int16_t>(p);
      if (s.RicostruisceDatiLayerFoto) s.RicostruisceDatiLayerFoto(p);
      a.eventi();
    }
  }
  avviso.reset();
  pr.AlbumPrima421 = ComeFlag(piano.AlbumPrima421);
  pr.VersioneAlbumAperto = piano.RicordaVersioneAperta ? dati.Versione : QString();
  if (piano.ScambiaFotoCopiate) {
    a.didascalia(QStringLiteral("elaborazione foto particolari ...."));
    a.pannello(true);
    a.barra(0, 1);
    const EsitoScambio scambio = ScambiaFotoCopiate(f.PercorsoLavoro, f.PercorsoDati);
    if (!scambio.riuscito) {
      f.MsgConElenco = Falso;
      a.pannello(false);
      return rifiuta(scambio.messaggio);
    }
  }

  // Navigators and the page shown.
  if (s.RiempiNavigatori) s.RiempiNavigatori();
  a.pannello(true);
  a.barra(0, al.NumeroPagine);
  a.didascalia(QStringLiteral("caricamento navigatore sfondi...."));
  pr.CartellaEsportazione = f.PercorsoLavoro;
  a.didascalia(QStringLiteral("caricamento navigatore foto...."));
  if (s.RicostruiscePosFoto) s.RicostruiscePosFoto();
  a.pannello(false);
  pr.PercorsoFotoStampa = pr.PercorsoAlbum + QStringLiteral("/FotoStampa");
  if (s.MostraPagina) s.MostraPagina();

  if (f.MsgElenco.size() > 1 && s.MostraMessaggio) s.MostraMessaggio(MessaggioFontMancanti());

  const bool copiaFoto = f.FileSystem.FolderExists(f.PercorsoLavoro + QStringLiteral("/CopiaFoto"));
  const bool origine = f.FileSystem.FolderExists(f.PercorsoFotoOrigine);
  if (copiaFoto && origine) {
    ConfermaVecchioAlbum(Falso);
    nuovoAlbum().PagineRichieste = static_cast<std::int16_t>(al.NumeroPagine - 4);
    f.MsgConElenco = Falso;
    progetto().RigheInfoAlbum[1] = RigaInfoFormato(al.FormatoAlbum, pr.AlbumProvini != Falso);
    progetto().AlbumNuovo = Falso;
    al.AlbumModificato = Falso;
    if (!nonPresi.vuoto() && s.MostraMessaggio) s.MostraMessaggio(MessaggioFileNonPresi(nonPresi));
    if (s.MostraNomeSfondo)
      if (const DatiPagina* pagina = RecordPagina(al.PaginaCorrente))
        if (const auto didascalia = DidascaliaSfondo(*pagina)) s.MostraNomeSfondo(*didascalia);
    esito.riuscita = true;
    return esito;
  }
  // The list mode ends with the open either way, so later messages show no stale list.
  f.MsgConElenco = Falso;
  ElencoErroriApertura(!copiaFoto && origine);
  if (s.MostraElencoErrori) s.MostraElencoErrori();
  a.pannello(false);
  pr.AperturaFallita = Vero;
  return esito;
}

}  // namespace q4

namespace q4 {

void TestiVecchioAlbum(imaging::ImageCanvas& canvas, int record) {
  const DatiPagina* pagina = RecordPagina(record);
  if (!pagina || progetto().VecchioAlbumConfermato == Falso) return;
  for (int i = 1; i <= UltimoSlot; ++i)
    if (!pagina->Testi[static_cast<std::size_t>(i)].Testo.isEmpty()) CreaILtesto(canvas, record, i);
}

void CompletaServiziApertura(ServiziApertura& s, FinestraPagina& f) {
  FinestraPagina* fin = &f;
  auto suRecord = [](int record) { album().PaginaCorrente = static_cast<std::int16_t>(record); };
  if (!s.CostruisceLaPagina)
    s.CostruisceLaPagina = [fin, suRecord](int record) {
      suRecord(record);
      return CostruisceLaPagina(*fin);
    };
  if (!s.CostruisceESalvaLaPagina)
    s.CostruisceESalvaLaPagina = [fin, suRecord](int record) {
      suRecord(record);
      StatoFondazione& fo = fondazione();
      const Flag elenco = std::exchange(fo.MsgConElenco, Falso);
      // Built from its record, the page writes its files itself; loaded from its files (its
      // texts from its record), it is saved as it stands.
      if (!CostruisceLaPagina(*fin)) salvaNavigPagina(*fin);
      fo.MsgConElenco = elenco;
    };
  if (!s.CostruisceLaPaginaNascosta101)
    s.CostruisceLaPaginaNascosta101 = [fin, suRecord](int record) {
      suRecord(record);
      CostruisceLaPaginaNascosta101(*fin, TestiVecchioAlbum);
    };
  if (!s.RicostruisceDatiLayerFoto)
    s.RicostruisceDatiLayerFoto = [fin, suRecord](int record) {
      // The rewrite saves whatever the canvas holds: a record without layers (the inside covers)
      // would be given a file made from an empty canvas.
      if (!fin->ImageEnX1 || !QFileInfo::exists(FileLivelliPagina(record))) return;
      suRecord(record);
      RicostruisceDatiLayerFoto(*fin->ImageEnX1);
    };
  if (!s.MostraNomeSfondo)
    s.MostraNomeSfondo = [fin](const QString& didascalia) {
      ScriviEtichetta(fin->LabNomeFoto, didascalia);
      Mostra(fin->LabNomeFoto, true);
    };
  if (!s.Occupato)
    s.Occupato = [fin](bool occupato) {
      ui::SetScreenPointer(occupato ? ui::MousePointer::Hourglass : ui::MousePointer::Default);
      Abilita(fin->Finestra, !occupato);
    };
}

}  // namespace q4
