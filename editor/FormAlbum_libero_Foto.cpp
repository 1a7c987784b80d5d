// The photo tools of the main window: their buttons and popup entries wired to the photo
// commands, the photo strip's click, the grow and shrink timer.
#include <QWidget>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/photos/ComandiFoto.h"
#include "editing/photos/InserisciFoto.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/FormModifica_OcchiRossi.h"
#include "photoedit/FormModifica_foto.h"
#include "photoedit/FormRitaglio.h"

namespace q4 {

// Fills ServiziFoto, the set of pointers and callbacks the free photo commands work through, then
// hooks the buttons to the members below. The controls must already exist, since their handlers
// are assigned through them here. Run it once: a second run would make another timer and wrap the
// Pict_ritaglio handler again.
void FormAlbum_libero::CollegaFoto() {
  FinestraFoto& f = ServiziFoto;
  f.pagina = &FinestraDiPagina();
  f.ImageEnX3 = ImageEnX3.get();
  f.ImageEnMultiX1 = ImageEnMultiX1;
  f.Pic_contenitore_puls_foto = Pic_contenitore_puls_foto;
  f.ListaScelte = ListaScelte;
  f.PictCancella_Foto = PictCancella_Foto;
  f.Pict_BloccaFoto = Pict_BloccaFoto;
  f.Pict_ombra = Pict_ombra;
  f.TextGradi = TextGradi;
  f.Text_X = Text_X;
  f.Text_Y = Text_Y;
  f.Text_L = Text_L;
  f.Text_A = Text_A;
  f.Pict_trasparenza = Pict_trasparenza;
  f.Pict_allineaSU = Pict_allineaSU;
  f.Pict_allineaGiu = Pict_allineaGiu;
  f.Pict_allineaSX = Pict_allineaSX;
  f.Pict_allineaDX = Pict_allineaDX;
  f.Pict_occhiRossi = Pict_occhiRossi;
  f.Pict_modificaFoto = Pict_modificaFoto;
  f.Pict_cancellaFoto = Pict_cancellaFoto;
  f.Pict_ombra_OFF = Pict_ombra_OFF;
  f.Pict_ruota = Pict_ruota;
  f.Pict_ruota_off = Pict_ruota_off;
  f.Pict_ritaglio = Pict_ritaglio;
  f.ImageEnMultiX5 = ImageEnMultiX5;
  f.ImageEnMultiX6 = ImageEnMultiX6;
  // The two widths go to the shared canvas state, not to this window, so these callbacks capture
  // nothing.
  f.LarghezzaPrima = [](float w) { statoCanvas().LarghezzaPrima = w; };
  f.LarghezzaDopo = [](float w) { statoCanvas().LarghezzaDopo = w; };
  // The photo editing dialogs, bound to the page canvas whose layer strings they write.
  f.FormModifica_foto = [this] { forms().FormModifica_foto().Apri(ImageEnX1); };
  f.FormModifica_OcchiRossi = [this] { forms().FormModifica_OcchiRossi().Apri(ImageEnX1); };
  f.FormRitaglio = [this] { forms().FormRitaglio().Apri(ImageEnX1); };
  f.pulsanti_mod_foto_Norm = [this] { pulsanti_mod_foto_Norm(); };
  f.SpostaLineeGuida = [this] { SpostaLineeGuida(); };
  f.MisureXY_legge = [this] { MisureXY_legge(); };
  // The selected photo's label is refreshed after the measures are read, so a command that asks
  // for a new reading gets both steps from one callback.
  f.MisureWH_legge = [this] {
    MisureWH_legge();
    EtichettaFotoSelezionata();
  };
  f.MostraFotoScelta = [this] { MostraFotoScelta(); };
  f.RiempiElencoEffettiMaschere = [this] { RiempiElencoEffettiMaschere(); };
  f.MostraPulsante = [](ui::PictureBox* p, const QString& nome, bool bis) {
    MostraPulsante(p, nome, bis);
  };
  // Puts one thumbnail strip back on its band. Valid numbers are 1 to 6; others are dropped before
  // they can index ImageEnMultiX.
  f.RimettiStriscia = [this](int i) {
    if (i < 1 || i > 6) return;
    // Strip 4 first goes through the panel's own mouse handler. PannelloDaCodice is up just for
    // that call, which lets code reading it tell this from a real press. The callback isn't set in
    // this method, hence the test before using it.
    if (i == 4 && ServiziFoto.PictPannellino_MouseDown) {
      editor().PannelloDaCodice = Vero;
      ServiziFoto.PictPannellino_MouseDown(0, 1);
      editor().PannelloDaCodice = Falso;
    }
    StrisciaMiniature* s = ImageEnMultiX[static_cast<size_t>(i)];
    // One coordinate is restored and the other is kept: a vertical album resets the left, for
    // example to 40, other formats reset the top, for example to 6, both as PosizionaNavigatore
    // set them. That method must therefore have run before.
    if (album().FormatoAlbum == QLatin1String("vert"))
      s->move(navigatori().StrisciaSinistra, s->y());
    else
      s->move(s->x(), navigatori().StrisciaAlto);
  };

  ImageEnMultiX1->ThumbClick = [this](int i) { ImageEnMultiX1_ThumbClick(i); };
  Pict_ripristina->Click = [this] { Pict_ripristina_Click(); };
  Pict_PortaSu->Click = [this] { Pict_PortaSu_Click(); };
  Pict_PortaGiu->Click = [this] { Pict_PortaGiu_Click(); };
  Mn_opzione_PortaPrimo->Click = [this] { Mn_opzione_PortaPrimo_Click(); };
  Mn_opzione_PortaFondo->Click = [this] { Mn_opzione_PortaFondo_Click(); };
  Pict_ombra->Click = [this] { Pict_ombra_Click(); };
  Pict_ombra_OFF->Click = [this] { Pict_ombra_OFF_Click(); };
  Pict_BloccaFoto->Click = [this] { Pict_BloccaFoto_Click(); };
  Pict_cancellaFoto->Click = [this] { Pict_cancellaFoto_Click(); };
  Pict_ruota->Click = [this] { Pict_ruota_Click(); };
  Pict_ruota_off->Click = [this] { Pict_ruota_off_Click(); };
  Pict_modificaFoto->Click = [this] { Pict_modificaFoto_Click(); };
  Pict_occhiRossi->Click = [this] { Pict_occhiRossi_Click(); };
  Pict_ritaglio->Click = [this] { Pict_ritaglio_Click(); };
  // Growing and shrinking use press and release instead of Click, because the timer has to run for
  // as long as the button is held down.
  Pict_ingrandisce->MouseDown = [this](int b, int s, double x, double y) {
    Pict_ingrandisce_MouseDown(b, s, x, y);
  };
  Pict_ingrandisce->MouseUp = [this](int b, int s, double x, double y) {
    Pict_ingrandisce_MouseUp(b, s, x, y);
  };
  Pict_riduce->MouseDown = [this](int b, int s, double x, double y) {
    Pict_riduce_MouseDown(b, s, x, y);
  };
  Pict_riduce->MouseUp = [this](int b, int s, double x, double y) {
    Pict_riduce_MouseUp(b, s, x, y);
  };

  TimerRidimensiona = new ui::Timer(this, QStringLiteral("TimerRidimensiona"));
  TimerRidimensiona->SetInterval(CicloRidimensiona);
  // The timer starts switched off; a press accepted by Ridimensiona_Premi turns it on.
  TimerRidimensiona->SetEnabled(false);
  TimerRidimensiona->Tick = [this] { TimerRidimensiona_Timer(); };

  // The rotation buttons and the angle box say what they do.
  Pict_ruota->MouseMove = [this](int, int, double, double) {
    PassaggioStrumentoFoto(Pict_ruota, QStringLiteral("PictRuota_giallo"),
                           QStringLiteral("PictRuota_norm"), true);
    // With a scope other than "foto" this handler leaves the tooltip text alone.
    if (album().AmbitoFoto == QLatin1String("foto"))
      Pict_ruota->SetToolTipText(QStringLiteral("ruota la foto selezionata"));
  };
  Pict_ruota_off->MouseMove = [this](int, int, double, double) {
    PassaggioStrumentoFoto(Pict_ruota_off, QStringLiteral("PictRuota_off_giallo"),
                           QStringLiteral("PictRuota_off_norm"), true);
    if (album().AmbitoFoto == QLatin1String("foto"))
      Pict_ruota_off->SetToolTipText(QStringLiteral("annulla la rotazione alla foto selezionata"));
  };
  Pict_rotazione->MouseMove = [this](int, int, double, double) {
    Pict_rotazione->SetToolTipText(
        QStringLiteral("numero positivo rotazione in senso orario, numero negativo antiorario"));
  };
  // The crop's tooltip is put right at the first yellow look.
  const auto passaggioRitaglio = Pict_ritaglio->MouseMove;
  // The handler already on the button is copied before being replaced and is called first, so its
  // effect is kept and this tooltip text is the last one written. It must be installed before
  // CollegaFoto runs, or the copy is empty and is skipped.
  Pict_ritaglio->MouseMove = [this, passaggioRitaglio](int b, int sh, double x, double y) {
    if (passaggioRitaglio) passaggioRitaglio(b, sh, x, y);
    const DatiFoto* s = SlotFotoCorrente();
    // The slot can be null, so it is tested before Bloccata is read; a locked photo keeps the
    // earlier text.
    if (album().AmbitoFoto == QLatin1String("foto") && s && s->Bloccata == Falso)
      Pict_ritaglio->SetToolTipText(QStringLiteral("ritaglia la  foto selezionata"));
  };

  // The shadow buttons light only where the command would act.
  auto fraseAmbito = [] {
    // The scope gives the end of the shadow tooltips: "pagina" turns "mette l'ombra " into "mette
    // l'ombra alle foto della pagina". An unknown scope adds nothing.
    const QString& a = album().AmbitoFoto;
    if (a == QLatin1String("foto")) return QStringLiteral("alla foto selezionata");
    if (a == QLatin1String("pagina")) return QStringLiteral("alle foto della pagina");
    if (a == QLatin1String("album")) return QStringLiteral("a tutte le foto dell'album");
    return QString();
  };
  Pict_ombra->MouseMove = [this, fraseAmbito](int, int, double, double) {
    // The buttons go back to their normal look before the test. Done after MostraPulsante, this
    // would wipe out the yellow look just given.
    pulsanti_mod_foto_Norm();
    const DatiFoto* s = SlotFotoCorrente();
    if (!s || !s->Cornice.isEmpty() || !s->Maschera.isEmpty() || s->Ombra != 0) return;
    MostraPulsante(Pict_ombra, QStringLiteral("PictOmbra_Giallo"));
    Pict_ombra->SetToolTipText(QStringLiteral("mette l'ombra ") + fraseAmbito());
  };
  Pict_ombra_OFF->MouseMove = [this, fraseAmbito](int, int, double, double) {
    pulsanti_mod_foto_Norm();
    const DatiFoto* s = SlotFotoCorrente();
    if (!s || !s->Cornice.isEmpty() || !s->Maschera.isEmpty()) return;
    MostraPulsante(Pict_ombra_OFF, QStringLiteral("PictOmbra_OFF_giallo"));
    Pict_ombra_OFF->SetToolTipText(QStringLiteral("annulla l'ombra ") + fraseAmbito());
  };
}

void FormAlbum_libero::ImageEnMultiX1_ThumbClick(int index) {
  ListaScelte->SetVisible(false);
  // On the covers and the inside covers a click places nothing.
  const StatoAlbum& a = album();
  // The page check is skipped while thumbnails are being removed, so a click can take a photo off
  // the strip from a cover too.
  if (foto().RimozioneMiniatura == Falso && !EPaginaAlbum(a.PaginaCorrente, a.NumeroPagine)) return;
  // The member hides the free function of the same name, so the q4:: prefix is needed to reach it.
  // The same holds for the one-line handlers below.
  const EsitoClicFoto esito = q4::ImageEnMultiX1_ThumbClick(ServiziFoto, index);
  // After a removal no photo was placed, so the name label and the delete button are left as the
  // command left them.
  if (esito.rimozione) return;
  // The current layer is read after the command, because placing a photo can change it. It doubles
  // as the index into the page's photo slots, so it must lie between 1 and UltimoSlot before use.
  const int L = ImageEnX1->LayersCurrent();
  DatiPagina* pagina = RecordCorrente();
  if (esito.posata && pagina && L >= 1 && L <= UltimoSlot) {
    const DatiFoto& slot = pagina->Foto[static_cast<size_t>(L)];
    // mid(1) drops the first character of the stored name and the rest is shown in capitals:
    // "#mare.jpg" would read "MARE.JPG".
    LabNomeFoto->SetCaption(QStringLiteral("foto: ") + slot.NomeFotoOrigine.mid(1).toUpper() +
                            FormatoFoto(AnteprimaFoto(slot.NomeFotoLocale), L));
  }
  // Reached also when nothing was placed, so the button follows the strip's count after each click
  // that isn't a removal.
  PictCancella_Foto->SetVisible(ImageEnMultiX1->ThumbTotal() > 0);
}
void FormAlbum_libero::Pict_ripristina_Click() { q4::Pict_ripristina_Click(ServiziFoto); }
void FormAlbum_libero::Pict_PortaSu_Click() { q4::Pict_PortaSu_Click(ServiziFoto); }
void FormAlbum_libero::Pict_PortaGiu_Click() { q4::Pict_PortaGiu_Click(ServiziFoto); }
void FormAlbum_libero::Mn_opzione_PortaPrimo_Click() {
  // The layer to move is passed explicitly, read at the moment the popup entry is chosen.
  LivelliFotoPrimoPiano(ServiziFoto, ImageEnX1->LayersCurrent());
}
void FormAlbum_libero::Mn_opzione_PortaFondo_Click() {
  LivelliFotoInFonfo(ServiziFoto, ImageEnX1->LayersCurrent());
}
void FormAlbum_libero::Pict_ombra_Click() { q4::Pict_ombra_Click(ServiziFoto); }
void FormAlbum_libero::Pict_ombra_OFF_Click() { q4::Pict_ombra_OFF_Click(ServiziFoto); }
void FormAlbum_libero::Pict_BloccaFoto_Click() { q4::Pict_BloccaFoto_Click(ServiziFoto); }
void FormAlbum_libero::Pict_cancellaFoto_Click() { q4::Pict_cancellaFoto_Click(ServiziFoto); }
void FormAlbum_libero::Pict_ruota_Click() { q4::Pict_ruota_Click(ServiziFoto); }
void FormAlbum_libero::Pict_ruota_off_Click() { q4::Pict_ruota_off_Click(ServiziFoto); }
void FormAlbum_libero::Pict_modificaFoto_Click() { q4::Pict_modificaFoto_Click(ServiziFoto); }
void FormAlbum_libero::Pict_occhiRossi_Click() { q4::Pict_occhiRossi_Click(ServiziFoto); }
void FormAlbum_libero::Pict_ritaglio_Click() { q4::Pict_ritaglio_Click(ServiziFoto); }

void FormAlbum_libero::Pict_ingrandisce_MouseDown(int, int, double, double) {
  // The flag is true for growing and false for shrinking, and must match between press and
  // release. If the press is refused the timer stays off.
  if (Ridimensiona_Premi(ServiziFoto, true)) TimerRidimensiona->SetEnabled(true);
}
void FormAlbum_libero::Pict_ingrandisce_MouseUp(int, int, double, double) {
  // The timer stops before the release is handled, so no further step follows the closing one. The
  // release call is made even when the press was refused.
  TimerRidimensiona->SetEnabled(false);
  Ridimensiona_Rilascia(ServiziFoto, true);
}
void FormAlbum_libero::Pict_riduce_MouseDown(int, int, double, double) {
  if (Ridimensiona_Premi(ServiziFoto, false)) TimerRidimensiona->SetEnabled(true);
}
void FormAlbum_libero::Pict_riduce_MouseUp(int, int, double, double) {
  // Same order as for growing: stop the ticks, then close the operation with the shrink flag.
  TimerRidimensiona->SetEnabled(false);
  Ridimensiona_Rilascia(ServiziFoto, false);
}
// The tick carries no direction; it has just ServiziFoto to pass on, so the direction must be
// settled by the press.
void FormAlbum_libero::TimerRidimensiona_Timer() { Ridimensiona_Ciclo(ServiziFoto); }

}  // namespace q4
