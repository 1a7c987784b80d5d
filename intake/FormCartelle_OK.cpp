// The OK step of the photo-folder dialog: the checks, the questions, the copies and the strips.
#include <QDir>
#include <QFileInfo>

#include "album/FinestraPagina.h"
#include "editing/navigators/StrisciaFoto.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/NomeEstensione.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/BloccoInput.h"
#include "intake/ControlliFoto.h"
#include "intake/CopiaFoto.h"
#include "intake/DateFoto.h"
#include "intake/FormCartelle.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/pointer.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

// The notice listing photos, with OK alone when `soloOk`.
void AvvisoFoto(const QString& riga1, const QString& riga2, const QStringList& foto, bool soloOk) {
  MostraFotoFuoriMisura(riga1, riga2, foto, soloOk);
}

// Turns the minimum-size check round: true here means the photo belongs on the low-quality list.
bool BassaQualita(const QString& foto) { return !controllaDimensioniMinima(foto); }

// The copy appended to a photo strip, captioned with its name less its extension.
void Accoda(imaging::ThumbStripModel& striscia, const QString& copia, const QImage& miniatura) {
  // The count before the insertion is also the index the new thumbnail gets, so the same n serves
  // both the insertion and the caption: with three thumbnails there (0 to 2), the copy becomes
  // number 3.
  const int n = striscia.ThumbCount();
  // A ready-made thumbnail is requested only when the page editor has its strip. Without one the
  // strip is given the file name alone.
  if (miniatura.isNull())
    striscia.ThumbInsertFile(n, copia);
  else
    striscia.ThumbInsertFile(n, copia, miniatura);
  striscia.ThumbSetText(n, 2, BaseNomeFile(copia));
}

}  // namespace

void FormCartelle::PictOK_Click() {
  // The loops below let events run through DoEvents, so a second OK could arrive before the first
  // has ended. A busy dialog drops it.
  if (Occupato()) return;
  StatoFondazione& f = fondazione();
  const QStringList scelte = FotoScelte();
  if (scelte.isEmpty()) return;

  // 1-2. Headers: which photos can be read at all, and none beyond the size limit.
  QStringList illeggibili, leggibili;
  QString troppoGrande;
  std::int32_t megapixel = 0;
  f.FotoFuoriMisura = QStringList(1);
  f.StatoIntake[1] = Falso;
  // Every path through the loop must reach the matching decrement, which is why an oversized photo
  // leaves it with break and not with return. The inner scope releases the input block before the
  // count drops, and both happen before a notice opens and needs an answer.
  ++occupato_;
  {
    BloccoInput blocco;
    LabCaricamentiInCorso->SetCaption(QStringLiteral("controlla la dimensione delle foto"));
    Barra_(int(scelte.size()));
    MostraPannello(true);
    ui::DoEvents();
    for (int i = 0; i < scelte.size(); ++i) {
      Passo(i + 1);
      IndiceMiniatura = i;
      f.FotoInLavoro = scelte[i];
      // An unreadable photo does not stop the run: it is set aside and reported at the end,
      // together with the copies that failed.
      if (!FotoLeggibile(f.FotoInLavoro)) {
        illeggibili << f.FotoInLavoro;
        continue;
      }
      // A single photo over the limit ends the whole OK. The break leaves megapixel at that
      // photo's value, which the notice then quotes; a photo exactly at the limit passes.
      megapixel = controllaDimensioniMax(f.FotoInLavoro);
      if (megapixel > LimiteMegapixel) {
        troppoGrande = f.FotoInLavoro;
        break;
      }
      leggibili << f.FotoInLavoro;
      ui::DoEvents();
    }
  }
  --occupato_;
  MostraPannello(false);
  if (!troppoGrande.isEmpty()) {
    AvvisoFoto(MessaggioFotoTroppoGrande(megapixel),
               QStringLiteral("Riduci la foto prima di inserirla nel fotolibro."), {troppoGrande},
               true);
    return;
  }

  // 3-4. Low quality: the user may stop here.
  QStringList basse;
  // Only readable photos are measured; the unreadable ones already have their own list.
  for (const QString& p : leggibili)
    if (BassaQualita(p)) basse << p;
  if (!basse.isEmpty()) {
    AvvisoFoto(QStringLiteral("Queste immagini sono di bassa qualità!") + u'\r' +
                   QStringLiteral("Il risultato nella stampa può essere insoddisfacente"),
               QStringLiteral("scegli OK se vuoi caricarle ugualmente."), basse, false);
    // The answer comes back through the shared RisultatoDialogo: 0 returns to the open dialog with
    // nothing copied, and any other value goes on.
    if (f.RisultatoDialogo == 0) return;
  }

  // 5. The orientation question, which the tick box can confirm for the rest of the run.
  if (!MostraDueRighe(
          QStringLiteral("Hai controllato l'orientamento delle foto?") + u'\r' +
              QStringLiteral(
                  "Le foto mal orientate influenzeranno negativamente il layout della pagina!"),
          QStringLiteral(
              "''OK'' per confermare, ''Annulla'' per controllare ed eseguire l'orientamento!"),
          true))
    return;

  // 6-9. From here there is no way back: order, names, copies on every core.
  QStringList copiate, fallite = illeggibili;
  // fallite already starts with the unreadable photos, so one closing notice covers them and the
  // failed copies.
  ++occupato_;
  {
    BloccoInput blocco;
    ui::MouseBusy clessidra;
    PulsantiInattivi();
    PictEsci->SetVisible(false);
    MostraPannello(true);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("ordinamento per data ...."));
    ui::DoEvents();
    // The member OrdinaPerData, the user's option, hides the free function of the same name inside
    // this class, so the call needs the q4:: prefix. With the option off, the photos keep the
    // order in which they were chosen.
    const QStringList ordine =
        OrdinaPerData != Falso
            ? q4::OrdinaPerData(leggibili, [this](const QString& p) { return OrigineData(p); })
            : leggibili;
    // From here ordine, nomi, destinazioni and later esiti run in parallel: index i means the same
    // photo in each. Sorting or filtering one alone would pair photos with the wrong copies.
    const QStringList nomi = ScegliNomiCopie(ordine);
    QStringList destinazioni;
    for (const QString& n : nomi)
      destinazioni << QDir::toNativeSeparators(fs::UnisciPercorso(f.PercorsoFotoOrigine, n));
    if (!f.PercorsoFotoOrigine.isEmpty()) QDir().mkpath(f.PercorsoFotoOrigine);

    const int totale = int(ordine.size());
    Barra_(totale);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("copia delle foto in corso...."));
    ui::DoEvents();
    OpzioniCopia opzioni;
    // Thumbnails are requested at twice the strip's size: a strip of 105 by 100 asks for 210 by
    // 200.
    const FinestraPagina* editorPagine = statoPagine().VistaEditorPagine;
    if (editorPagine && editorPagine->ImageEnMultiX1)
      opzioni.miniatura = QSize(editorPagine->ImageEnMultiX1->ThumbWidth() * 2,
                                editorPagine->ImageEnMultiX1->ThumbHeight() * 2);
    // fatte counts the finished copies while the label names the next one, held at the total: of 5
    // photos, after 2 it says 3, and after 5 it stays at 5. The lambda holds references to locals,
    // so it must not be called once this block has ended.
    opzioni.progresso = [&](int fatte) {
      Passo(fatte);
      LabCaricamentiInCorso->SetCaption(QStringLiteral("copia delle foto ") + u' ' +
                                        QString::number(std::min(fatte + 1, totale)) +
                                        QStringLiteral(" in corso...."));
      ui::DoEvents();
    };
    const std::vector<EsitoCopia> esiti = CopiaFoto(ordine, destinazioni, opzioni);

    // The copies reach the strips in copy order, shown as stored (they are upright).
    imaging::ThumbStripModel* copertina = nullptr;
    if (statoPagine().CopertinaAperta != Falso && nuovoAlbum().StrisciaFotoCopertina)
      copertina = nuovoAlbum().StrisciaFotoCopertina();
    if (editorPagine && editorPagine->ImageEnMultiX1)
      editorPagine->ImageEnMultiX1->ThumbAutoOrientation(false);
    if (copertina) copertina->ThumbAutoOrientation(false);
    // A failed copy is listed under its source name and skipped, so it reaches neither the strips
    // nor the album; the others carry on.
    for (size_t i = 0; i < esiti.size(); ++i) {
      if (!esiti[i].ok) {
        fallite << ordine[qsizetype(i)];
        continue;
      }
      const QString& copia = destinazioni[qsizetype(i)];
      f.FotoInLavoro = ordine[qsizetype(i)];
      if (editorPagine && editorPagine->ImageEnMultiX1) {
        Accoda(*editorPagine->ImageEnMultiX1, copia, esiti[i].miniatura);
        if (QWidget* striscia = editorPagine->ImageEnMultiX[0]) striscia->setVisible(true);
      }
      // This stands outside the strip test because the album must record the copy even when no
      // page editor is open.
      album().FotoAlbum.append(copia);
      if (copertina) Accoda(*copertina, copia, esiti[i].miniatura);
      TogliSolaLettura(copia);
      copiate << copia;
    }
    MostraPannello(false);
  }
  --occupato_;
  // Only the copies that succeeded are added: 10 chosen with 2 failures raises the number by 8.
  album().NumeroFotoInserite = std::int16_t(album().NumeroFotoInserite + copiate.size());

  if (!fallite.isEmpty())
    AvvisoFoto(QStringLiteral("Queste foto non sono state caricate:") + u'\r' +
                   QStringLiteral("il file è illeggibile, danneggiato o non si può scrivere."),
               copiate.isEmpty() ? QString()
                                 : QStringLiteral("Le altre foto sono state caricate nell'album."),
               fallite, true);
  // Set after the last notice, because the notices answer through this same field and would
  // overwrite it. When no copy succeeded the dialog still closes, but with 0.
  f.RisultatoDialogo = copiate.isEmpty() ? 0 : -1;
  Unload();
}

}  // namespace q4
