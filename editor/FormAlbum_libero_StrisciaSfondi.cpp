// The backgrounds strip of the main window: its fill from the category chosen (or from the
// personal backgrounds), the background a click puts on the page, and the grey and sepia toning
// of the background.
#include "album/DatiAlbum.h"
#include "album/SfondiPersonali.h"
#include "editing/navigators/EffettiNavigatore.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/ModelliSfondo.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormAlbum_libero_NavigatoriInterno.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

using namespace interno_navigatori;

// ---- backgrounds and toning -------------------------------------------------------------------

void FormAlbum_libero::RiempiElencoSfondi() {
  // Empties the strip first, then takes one of two sources: the picture files of a folder, or the
  // rows of the personal backgrounds table. The selection, the placing and the hiding at the end
  // are shared by both.
  const StatoFondazione& f = fondazione();
  const QString categoria = album().CategoriaSfondi;
  LabCaricamentiInCorso->SetCaption(QStringLiteral("caricamento modelli...."));
  ImageEnMultiX3->ThumbAutoOrientation(false);
  ImageEnMultiX3->ThumbClear();
  // Events run here so that the caption can be painted before the pictures are loaded.
  ui::DoEvents();
  if (!categoria.contains(QStringLiteral("personalizzati"))) {
    // The category is joined with no separator on either side, so it must bring its own at the
    // end.
    const QString cartella = PercorsoProgrammaLettura(
        QString(f.PercorsoModelliPagina + categoria + QStringLiteral("nav/")));
    // A folder that cannot be listed adds nothing, and the strip stays empty.
    const auto elenco = f.FileSystem.Files(cartella);
    if (!elenco.fallito())
      for (const QString& nome : ModelliDellaCartella(elenco.valore))
        ImageEnMultiX3->ThumbInsertFile(ImageEnMultiX3->ThumbCount(),
                                        cartella + QLatin1Char('/') + nome);
  } else {
    const TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
    const int m = NumeroRigheSfondi(t);
    auto aggiungi = [&](int r) {
      const RigaSfondoPersonale& riga = t[static_cast<std::size_t>(r)];
      const int i = ImageEnMultiX3->ThumbCount();
      ImageEnMultiX3->ThumbInsertFile(i, riga[ColCartellaNav] + riga[ColNomeFile]);
      // Under the picture its name; the row rides in a slot not shown.
      ImageEnMultiX3->ThumbSetText(i, 2, riga[ColNomeFile]);
      // For row 7 the slot holds "7|" followed by folder and file name. The click handler reads
      // the number back from what stands before the first bar, so the two must change together.
      ImageEnMultiX3->ThumbSetText(
          i, 0, QString::number(r) + QLatin1Char('|') + riga[ColCartellaNav] + riga[ColNomeFile]);
    };
    int aggiunte = 0;
    for (int r = 1; r <= m; ++r) {
      const RigaSfondoPersonale& riga = t[static_cast<std::size_t>(r)];
      // Rows of origin P not marked C go in first, in table order.
      if (riga[ColOrigine] == u"P" && riga[ColCancellato] != u"C") {
        aggiungi(r);
        ++aggiunte;
      }
    }
    // With rows 1 and 2 taken by the first pass, aggiunte is 2: this pass starts at row 3 and
    // drops a row there whose file name equals that of row 1 or 2.
    for (int r = aggiunte + 1; r <= m; ++r) {
      const RigaSfondoPersonale& riga = t[static_cast<std::size_t>(r)];
      if (riga[ColCancellato] == u"C") continue;
      bool omonimo = false;
      for (int q = 1; q <= aggiunte; ++q)
        if (t[static_cast<std::size_t>(q)][ColNomeFile] == riga[ColNomeFile]) omonimo = true;
      if (!omonimo) aggiungi(r);
    }
  }
  ImageEnMultiX3->SetVisible(false);
  // Thumbnail 0 exists only when something was inserted.
  if (ImageEnMultiX3->ThumbCount() > 0) ImageEnMultiX3->SelectedThumb(0);
  ImageEnMultiX3->SetVisible(true);
  ImageEnMultiX3->Move(navigatori().StrisciaSinistra, navigatori().StrisciaAlto);
  // The save fills it again under whatever tab is pressed: there it waits out of view, or it
  // would come in front of that tab's strip.
  if (editor().StatoPannellino[3] == Falso) FuoriVista(ImageEnMultiX3);
}

void FormAlbum_libero::ImageEnMultiX3_ThumbClick(int index) {
  StatoAlbum& a = album();
  ListaScelte->SetVisible(false);
  SetMousePointer(ui::MousePointer::Hourglass);
  const QString file = ImageEnMultiX3->ThumbFileName(index);
  a.ModelloCorrente = NumeroDelFile(file);
  QString nome = file;
  if (a.CategoriaSfondi.contains(QStringLiteral("personalizzati"))) {
    // A slot with no number before the bar gives row 0. The path found from the row serves only
    // the message below.
    const int riga = ImageEnMultiX3->ThumbGetText(index, 0).section(u'|', 0, 0).toInt();
    nome = PercorsoSfondoPersonale(sfondiPersonali().SfondiPersonaliAlbum, riga);
  }
  // The file is looked for only from page 3 on and when the thumbnail has a name; otherwise the
  // click goes straight to AggiornaModello.
  if (a.PaginaCorrente >= 3 && !file.isEmpty() && !fondazione().FileSystem.FileExists(file)) {
    ChiediMsg(this,
              QStringLiteral("Si è verificato l'errore 'File non trovato' nello sfondo: ") + nome,
              QStringLiteral("Provare ad inserire un altro sfondo"), false);
  } else {
    AggiornaModello(finestraPagina_);
  }
  SetMousePointer(ui::MousePointer::Default);
}

// Both toning buttons go through CambiaTono with the two flags in the same order, grey then sepia;
// only the tone asked for differs.
void FormAlbum_libero::PictGrigio_Click() {
  CambiaTono(ServiziFoto, Tono::Grigio, statoPagine().SfondoGrigio, statoPagine().SfondoSeppia);
}

void FormAlbum_libero::PictSeppia_Click() {
  CambiaTono(ServiziFoto, Tono::Seppia, statoPagine().SfondoGrigio, statoPagine().SfondoSeppia);
}

}  // namespace q4
