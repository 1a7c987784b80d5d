/*
 * Fills the mask and frame strips from numbered pictures on disk, and puts the clicked effect on
 * the current photo or takes its effects away. A click passes the checks, disables the window,
 * reads the number from the thumbnail's caption, then writes the descriptor to the album slot and
 * to the canvas layer's strings before aggiornaLivello runs and a history step is saved. The slot
 * and the layer strings both carry the effect, so they have to change together. The current photo,
 * the categories and the mask letter come from the shared album() and navigatori() states.
 */
#include "editing/navigators/StrisceEffetti.h"

#include <QWidget>
#include <algorithm>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/SfondoPagina.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/EffettiNavigatore.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/Effetti.h"
#include "editing/photos/FinestraFoto.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CMouseBusy.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

// The strip filled with the numbered pictures of `cartella`, then shown with its first one
// selected at the corner of the strip rectangle.
void RiempiNumerate(FinestraFoto& ff, imaging::ThumbStripModel& striscia, QWidget* controllo,
                    const QString& cartella) {
  // The file count sets the range of names, so the pictures must be numbered from 01 without gaps:
  // three files means 01.jpg, 02.jpg and 03.jpg are asked for.
  const int quanti = ContaFileEstensione(QStringLiteral(".jpg"), cartella + QLatin1Char('/'));
  for (int i = 1; i <= quanti; ++i) {
    const int idx = striscia.ThumbCount();
    striscia.ThumbInsertFile(
        idx, cartella + QLatin1Char('/') + NumeroDueCifre(i) + QStringLiteral(".jpg"));
    // The click methods read this caption back as the effect's number.
    striscia.ThumbSetText(idx, 2, NumeroDueCifre(i));
  }
  Mostra(controllo, false);
  if (striscia.ThumbCount() > 0) striscia.SelectedThumb(0);
  Mostra(controllo, true);
  if (controllo)
    controllo->move(ff.SinistraStriscia ? ff.SinistraStriscia() : controllo->x(),
                    ff.AltoStriscia ? ff.AltoStriscia() : controllo->y());
}

QWidget* Controllo(const FinestraFoto& ff, int striscia) {
  // Strips are numbered from 1 and the array from 0: strip 5 is element 4.
  return ff.pagina ? ff.pagina->ImageEnMultiX[static_cast<size_t>(striscia - 1)] : nullptr;
}

}  // namespace

void RiempiElencoEffettiMaschere(FinestraFoto& ff, const QString& categoriaMaschere) {
  if (!ff.ImageEnMultiX5) return;
  StatoNavigatori& nav = navigatori();
  const StatoAlbum& a = album();
  ff.ImageEnMultiX5->ThumbClear();
  if (const DatiFoto* slot = SlotFotoCorrente(); slot && a.FotoCorrente > 0)
    nav.LetteraMaschere = slot->Orientamento.toUpper();
  // With letter "V" the folder is "/Effetti/maschere/pagine/verticali/" and the category; an
  // unknown letter adds no orientation folder.
  const QString cartella = PercorsoProgrammaLettura(
      QStringLiteral("/Effetti/maschere/") + CartellaOrientamentoMaschere(nav.LetteraMaschere) +
      categoriaMaschere);
  RiempiNumerate(ff, *ff.ImageEnMultiX5, Controllo(ff, 5), cartella);
}

void RiempiElencoEffettiCornici(FinestraFoto& ff) {
  if (!ff.ImageEnMultiX6) return;
  ui::DoEvents();
  ff.ImageEnMultiX6->ThumbClear();
  ff.ImageEnMultiX6->ThumbAutoOrientation(false);
  const QString cartella = PercorsoProgrammaLettura(QStringLiteral("/Effetti/cornici/navigatore/") +
                                                    navigatori().CategoriaCornici);
  RiempiNumerate(ff, *ff.ImageEnMultiX6, Controllo(ff, 6), cartella);
}

void MascheraAllaFoto(FinestraFoto& ff, const QString& categoria, int numero) {
  DatiFoto* slot = SlotFotoCorrente();
  if (!slot || !ff.pagina || !ff.pagina->ImageEnX1) return;
  imaging::ImageCanvas& tela = *ff.pagina->ImageEnX1;
  const QString descrittore = DescrittoreMaschera(categoria, numero);
  ApplicaMascheraAlloSlot(*slot, descrittore);
  // The layer strings repeat what the slot just received: the mask descriptor goes into 9, and 10,
  // which carries a frame, is emptied because the two exclude each other.
  aggiornaLayerStringa(tela, 8, QStringLiteral("0"));
  aggiornaLayerStringa(tela, 10, QString());
  aggiornaLayerStringa(tela, 9, descrittore);
  StatoFondazione& f = fondazione();
  // The flag is off only during the refresh, and the caller's value is put back afterwards.
  const Flag elenco = f.MsgConElenco;
  f.MsgConElenco = Falso;
  aggiornaLivello(*ff.pagina);
  f.MsgConElenco = elenco;
  Mostra(ff.Pict_trasparenza, true);
  SalvaPassiStoria(*ff.pagina, PassoStoriaMaschera(categoria, numero));
}

// The descriptor is built from `numero`, while `voce` serves only the history step's name.
void CorniceAllaFoto(FinestraFoto& ff, const QString& categoria, int numero, int voce) {
  DatiFoto* slot = SlotFotoCorrente();
  if (!slot || !ff.pagina || !ff.pagina->ImageEnX1) return;
  imaging::ImageCanvas& tela = *ff.pagina->ImageEnX1;
  const QString descrittore = DescrittoreCornice(categoria, numero);
  ApplicaCorniceAlloSlot(*slot, descrittore);
  aggiornaLayerStringa(tela, 8, QStringLiteral("0"));
  aggiornaLayerStringa(tela, 9, QString());
  aggiornaLayerStringa(tela, 10, descrittore);
  aggiornaLayerStringa(tela, 14, QStringLiteral("255"));
  aggiornaLivello(*ff.pagina);
  SalvaPassiStoria(*ff.pagina, PassoStoriaCornice(categoria, voce));
}

namespace {

// The checks both clicks share after their own first ones: the slot within the canvas's layers,
// not locked (unless allowed), a photo layer current.
bool FotoPronta(FinestraFoto& ff, bool bloccataAmmessa) {
  const StatoAlbum& a = album();
  imaging::ImageCanvas* tela = ff.pagina ? ff.pagina->ImageEnX1 : nullptr;
  // Layers count from 0, so with four layers the highest photo accepted is 3.
  if (!tela || a.FotoCorrente > tela->LayersCount() - 1) return false;
  // The list is hidden even when a later check refuses the click.
  Mostra(ff.ListaScelte, false);
  const DatiFoto* slot = SlotFotoCorrente();
  if (!slot || (slot->Bloccata != Falso && !bloccataAmmessa)) return false;
  return tela->LayersCurrent() >= 1 && a.FotoCorrente != 0;
}

// Uses ff.pagina without a test, so it may run only after FotoPronta has accepted the click. The
// frames strip is moved to `alto` after a mask click too, keeping its horizontal place.
void ChiudiClic(FinestraFoto& ff, int alto) {
  Mostra(ff.pagina->Picture5, false);
  if (QWidget* cornici = Controllo(ff, 6)) cornici->move(cornici->x(), alto);
  if (ff.MostraPulsante)
    ff.MostraPulsante(ff.Pict_ombra, QStringLiteral("PictOmbra_norm"), false);
  else if (ff.Pict_ombra)
    ff.Pict_ombra->SetPicture(ImmaginePulsanti(QStringLiteral("PictOmbra_norm")));
}

}  // namespace

bool ClicMascheraFoto(FinestraFoto& ff, const imaging::ThumbStripModel& striscia, int indice,
                      int alto) {
  if (controllaPNG_PSB(QStringLiteral("la MASCHERA"), QString())) return false;
  if (album().FotoCorrente == 0 || !FotoPronta(ff, false)) return false;
  {
    CMouseBusy occupato;
    // Disabled before DoEvents, so that pending input cannot start a second click on the window
    // while this one is under way.
    Abilita(ff.pagina->Finestra, false);
    // Taken before DoEvents, so the number stays the clicked one whatever the pending events do to
    // the strip.
    const int numero = NumeroDidascalia(striscia.ThumbGetText(indice, 2));
    ui::DoEvents();
    StatoAlbum& a = album();
    a.AlbumModificato = Vero;
    ff.pagina->ImageEnX1->LayersSetVisible(a.FotoCorrente, false);
    MascheraAllaFoto(ff, navigatori().CategoriaMaschere, numero);
    ChiudiClic(ff, alto);
  }
  Abilita(ff.pagina->Finestra, true);
  ui::DoEvents();
  return true;
}

bool ClicCorniceFoto(FinestraFoto& ff, const imaging::ThumbStripModel& striscia, int indice,
                     int alto, bool bloccataAmmessa) {
  if (controllaPNG_PSB(QStringLiteral("la CORNICE"), QString())) return false;
  // `bloccataAmmessa` lifts only the lock test; the other checks still hold. Masks have no such
  // exception.
  if (album().FotoCorrente == 0 || !FotoPronta(ff, bloccataAmmessa)) return false;
  {
    CMouseBusy occupato;
    Abilita(ff.pagina->Finestra, false);
    album().AlbumModificato = Vero;
    // The whole number of the caption: frame 100 is 100, not 10.
    const int numero = NumeroDidascalia(striscia.ThumbGetText(indice, 2));
    // Thumbnails count from 0, so the history gets the position plus one, while the descriptor
    // gets the caption's number.
    CorniceAllaFoto(ff, navigatori().CategoriaCornici, numero, indice + 1);
    Mostra(ff.Pict_trasparenza, false);
    ChiudiClic(ff, alto);
  }
  Abilita(ff.pagina->Finestra, true);
  return true;
}

bool TogliEffettiFoto(FinestraFoto& ff) {
  if (!ff.pagina || !ff.pagina->ImageEnX1) return false;
  imaging::ImageCanvas& tela = *ff.pagina->ImageEnX1;
  const int corrente = tela.LayersCurrent();
  // Clamped before narrowing to eight bits: a current layer of -1 becomes 0. The current photo is
  // thus updated even when the method then returns false.
  album().FotoCorrente = static_cast<std::uint8_t>(std::clamp(corrente, 0, UltimoSlot));
  if (corrente < 1) return false;
  // Without a slot record nothing is cleared, yet the result is still true: it tells that a layer
  // from 1 up was current.
  if (DatiFoto* slot = SlotFotoCorrente()) {
    slot->Cornice.clear();
    slot->Maschera.clear();
    aggiornaLayerStringa(tela, 9, QString());
    aggiornaLayerStringa(tela, 10, QString());
    aggiornaLivello(*ff.pagina);
  }
  return true;
}

}  // namespace q4
