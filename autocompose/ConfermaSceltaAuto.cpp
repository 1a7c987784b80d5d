/*
 * Takes the photos chosen for an automatic album through a series of checks, copies them and puts
 * the copies on the editor's strip. Name and counts are checked first, then one parallel read of
 * the photos gathers what the later checks weigh in order, and the copying starts only after the
 * last question is accepted. The album's page count, name and photo count are written at the very
 * end, so a false return leaves those values alone. AutoComponi reads them afterwards to spread
 * the photos over the pages.
 */
#include "autocompose/ConfermaSceltaAuto.h"

#include <QHash>
#include <QtGlobal>
#include <algorithm>
#include <optional>
#include <vector>

#include "album/DatiAlbum.h"
#include "autocompose/SceltaFotoAuto.h"
#include "autocompose/StatoComposizione.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/navigators/StrisciaFoto.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/ControlliFoto.h"
#include "intake/CopiaFoto.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/StatoProgetto.h"

namespace q4 {
namespace {

bool Messaggio(const QString& riga1, const QString& riga2, bool conAnnulla) {
  return MostraDueRighe(riga1, riga2, conAnnulla);
}

// With soloOK true the callers ignore the result, as it is a plain notice; with false the result
// decides whether the run goes on.
bool ElencoFoto(const QString& riga1, const QString& riga2, const QStringList& foto, bool soloOK) {
  return MostraFotoFuoriMisura(riga1, riga2, foto, soloOK);
}

}  // namespace

// Once the commands are off, each early return must call comandi(true) first, or the picker would
// stay disabled. On success they are left off.
bool ConfermaSceltaAuto(const SceltaAuto& s, imaging::ThumbStripModel& striscia) {
  StatoFondazione& f = fondazione();
  const int n = static_cast<int>(s.scelte.size());
  const auto comandi = [&](bool attivi) {
    if (s.comandi) s.comandi(attivi);
  };
  const auto fase = [&](const QString& didascalia) {
    if (s.fase) s.fase(didascalia, n);
  };
  // Kept empty except around the orientation question below, which sets it and clears it again
  // before its answer is acted on.
  f.ModoNuovoAlbum.clear();
  const LimitiFoto limiti = LimitiFotoAlbum();
  const EsitoControllo c =
      ControllaSceltaFoto(s.nomeAlbum, n, limiti, composizione().TuttaPagina != Falso);
  // Both exits here come before comandi(false), so neither has to turn the commands back on.
  if (c.tipo == EsitoControllo::Ferma) {
    Messaggio(c.riga1, c.riga2, false);
    return false;
  }
  if (c.tipo == EsitoControllo::Domanda && !Messaggio(c.riga1, c.riga2, true)) return false;

  // The commands stay off through every pass, the check passes too.
  comandi(false);
  fase(QStringLiteral("controlla la dimensione delle foto"));
  // Each photo's header read once on every core; the checks then go through them in order.
  struct Intestazione {
    // The defaults stand when the header cannot be probed: such a photo counts as Vario and does
    // not stop the run here.
    std::int32_t megapixel = 0;
    ClasseFormato classe = ClasseFormato::Vario;
    bool piccola = false;
  };
  // Sized before the parallel pass, so each step writes only the element of its own index; growing
  // the vector inside the pass would make the threads collide.
  std::vector<Intestazione> intestazioni(static_cast<std::size_t>(std::max(n, 0)));
  PerOgniFoto(n, [&](int i) {
    const QString& foto = s.scelte[i];
    Intestazione& t = intestazioni[static_cast<std::size_t>(i)];
    t.megapixel = controllaDimensioniMax(foto);
    imaging::ImageParams p;
    QString errore;
    if (imaging::ProbeImageFile(foto, p, errore))
      t.classe = ClasseDelFormato(QSize(p.width, p.height));
    t.piccola = !controllaDimensioniMinima(foto);
  });
  // The tally serves twice: it decides whether the mixed-format question is asked, and its
  // Famiglia() becomes the layout family at the end.
  ConteggioFormati formati;
  for (int i = 0; i < n; ++i) {
    if (s.progresso) s.progresso(i + 1, n);
    const Intestazione& t = intestazioni[static_cast<std::size_t>(i)];
    // The limit itself is still accepted. The first photo above it, in the user's order, ends the
    // run, so only that one is shown.
    if (t.megapixel > LimiteMegapixel) {
      ElencoFoto(MessaggioFotoTroppoGrande(t.megapixel),
                 QStringLiteral("Riduci la foto prima di inserirla nel fotolibro."), {s.scelte[i]},
                 true);
      comandi(true);
      return false;
    }
    formati.Aggiungi(t.classe);
  }
  if (formati.Misto() &&
      !Messaggio(formati.Righe(),
                 QStringLiteral("Dopo la composizione dell'album controlla il layout delle "
                                "pagine!\rLa disposizione delle foto potrebbe non essere esatta."),
                 true)) {
    comandi(true);
    return false;
  }
  // Collected in full before asking, so the user answers once for all the small photos rather than
  // once for each.
  QStringList piccole;
  for (int i = 0; i < n; ++i)
    if (intestazioni[static_cast<std::size_t>(i)].piccola) piccole.append(s.scelte[i]);
  if (!piccole.isEmpty() &&
      !ElencoFoto(QStringLiteral("Queste immagini sono di bassa qualità!\rIl risultato nella "
                                 "stampa può essere insoddisfacente"),
                  QStringLiteral("scegli OK se vuoi inserirle ugualmente."), piccole, false)) {
    comandi(true);
    return false;
  }
  // Skipped for contact sheets, whose photos go on a fixed grid instead of a template chosen by
  // orientation.
  if (progetto().AlbumProvini == Falso) {
    f.ModoNuovoAlbum = QStringLiteral("NuovoAlbum");
    const bool ok = Messaggio(
        QStringLiteral("Hai controllato l'orientamento delle foto?\rLe foto mal orientate "
                       "influenzeranno negativamente il layout della pagina!"),
        QStringLiteral("''OK'' per confermare, ''Annulla'' per controllare ed eseguire "
                       "l'orientamento!"),
        true);
    f.ModoNuovoAlbum.clear();
    if (!ok) {
      comandi(true);
      return false;
    }
  }

  // Contact sheets are made from their reductions; a photo that cannot be reduced is told
  // with those that cannot be copied.
  QStringList sorgenti = s.scelte;
  // Holds the chosen photos, not their reductions, so the list shown later names files the user
  // knows.
  QStringList nonRidotte;
  QHash<QString, QString> origineRiduzioni;
  // What the reductions and the copies took on every core goes back to the system once they are
  // made, before anything is told, as a print's does.
  std::optional<imaging::JobMemory> memoria(std::in_place);
  if (progetto().AlbumProvini != Falso) {
    fase(QStringLiteral("riduce e ruota le foto ...."));
    const QStringList ridotte = RiduzioniProvini(s.scelte);
    sorgenti.clear();
    // Results match s.scelte by index and an empty entry means no reduction was made. With three
    // photos and an empty second result, sorgenti gets the first and third, and the second chosen
    // photo goes to nonRidotte.
    for (qsizetype i = 0; i < ridotte.size(); ++i) {
      if (ridotte[i].isEmpty()) {
        nonRidotte.append(s.scelte[i]);
        continue;
      }
      sorgenti.append(ridotte[i]);
      // A reduction carries no shooting date: it goes by the photo it was made from.
      origineRiduzioni.insert(ridotte[i], s.origine ? s.origine(s.scelte[i]) : s.scelte[i]);
    }
  }
  // Reductions are looked up first because s.origine knows the chosen photos, not the files made
  // from them here. Without that callback a photo goes by itself.
  const auto origine = [&](const QString& foto) {
    const auto it = origineRiduzioni.constFind(foto);
    if (it != origineRiduzioni.constEnd()) return *it;
    return s.origine ? s.origine(foto) : foto;
  };
  fase(QStringLiteral("copia delle foto in corso...."));
  // The strip's thumbnails come from the copies' pixels in hand, as the intake's do.
  EsitoCopiaScelte copia = CopiaFotoScelte(
      sorgenti, s.perData,
      [&](int fatte) {
        if (s.progresso) s.progresso(fatte, n);
      },
      origine, QSize(striscia.ThumbWidth() * 2, striscia.ThumbHeight() * 2));
  // Reset by hand because the function goes on to dialogs and the strip; waiting for the end of
  // scope would hold the memory while the user reads a message.
  memoria.reset();
  // The list tells the user which photos; why goes to the log.
  for (qsizetype i = 0; i < copia.scartate.size(); ++i)
    qWarning("foto non copiata: %s (%s)", qPrintable(copia.scartate[i]),
             qPrintable(i < copia.motivi.size() ? copia.motivi[i] : QString()));
  // Must follow the logging loop: motivi matches scartate by index only until the unreduced photos
  // are put in front.
  copia.scartate = nonRidotte + copia.scartate;
  if (!copia.scartate.isEmpty())
    ElencoFoto(QStringLiteral("Queste foto non possono essere lette o copiate:"),
               QStringLiteral("non verranno inserite nel fotolibro."), copia.scartate, true);
  // Some photos failing is only a notice; the run stops just when not one copy was made, before
  // the strip or the album is touched.
  if (copia.copie.isEmpty()) {
    comandi(true);
    return false;
  }
  for (qsizetype i = 0; i < copia.copie.size(); ++i) {
    // A missing or null thumbnail is not an error: the photo is then inserted by its file name
    // alone. The copies keep their order, which is the order in which the pages take them.
    const QImage& m =
        std::size_t(i) < copia.miniature.size() ? copia.miniature[std::size_t(i)] : QImage();
    if (m.isNull())
      striscia.ThumbInsertFile(striscia.ThumbCount(), copia.copie[i]);
    else
      striscia.ThumbInsertFile(striscia.ThumbCount(), copia.copie[i], m);
  }
  AllineaFotoAlbum(striscia);

  navigatori().FamigliaLayout = formati.Famiglia();
  // The extra records match the page numbering in AutoComponi, where album page k is record k + 2.
  // For 20 pages this gives 24, and the closing text page is found at 24 - 2 = 22, the record of
  // page 20.
  album().NumeroPagine = static_cast<std::int16_t>(nuovoAlbum().PagineRichieste + 4);
  album().NomeAlbum = s.nomeAlbum.trimmed();
  // Counts the copies, not the n chosen photos, so discarded ones are not dealt out to pages.
  composizione().FotoSelezionate = static_cast<std::int16_t>(copia.copie.size());
  f.DialogoAnnullato = Falso;
  return true;
}

}  // namespace q4
