// The navigators of the main window: the navigator tabs and the masks and frames tabs, each
// bringing its strip into view, the category menus they open, the photo strip's fill and its
// buttons, and the start-up and wiring of every strip and page command. Beside them what the
// strips and the page commands share: the message dialog and a page rebuilt with its texts.
//
// The rules these handlers follow live in editing/navigators/ and are tested there; here the
// controls are read and written around them.

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "backgrounds/ArchivioSfondi.h"
#include "backgrounds/FormSfondiPersonali.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/navigators/ComandiPagina.h"
#include "editing/navigators/FileLayout.h"
#include "editing/navigators/MenuCategorie.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/navigators/StrisciaFoto.h"
#include "editing/pages/PagineNascoste.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/ComandiFoto.h"
#include "editing/photos/Effetti.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormAlbum_libero_NavigatoriInterno.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormCancellaFotoNavig.h"
#include "intake/FormCartelle.h"
#include "platform/fs/FileAtomico.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

using namespace interno_navigatori;

namespace interno_navigatori {

// Hands both lines to MostraDueRighe, whose last argument is the owner window, and returns its
// answer unchanged.
bool ChiediMsg(ui::Form* proprietario, const QString& riga1, const QString& riga2,
               bool conAnnulla) {
  return MostraDueRighe(riga1, riga2, conAnnulla, proprietario);
}

// Rebuilds the current page without losing its text objects. The objects file is read into memory
// before CostruisceLaPaginaNascosta runs, compared with what is on disk afterwards, put back if it
// differs, and loaded again into the canvas. The page number is taken once at the start, so the
// same file is used before and after the rebuild.
void RicostruisciConTesti(FinestraPagina& finestra) {
  const int p = album().PaginaCorrente;
  const QString iev = FileOggettiPagina(p);
  QByteArray testi, dopo;
  QString errore;
  // A missing or unreadable objects file makes this false. The page is then rebuilt, but nothing
  // is written back or reloaded.
  const bool conTesti =
      fondazione().FileSystem.FileExists(iev) && imaging::ReadObjectsFile(iev, testi, errore);
  CostruisceLaPaginaNascosta(finestra);
  if (conTesti) {
    // The bytes are compared so that a file the rebuild left alone is not rewritten. One that can
    // no longer be read counts as changed.
    if (!imaging::ReadObjectsFile(iev, dopo, errore) || dopo != testi) {
      fs::FileInSostituzione scritto(iev);
      if (scritto.Apri()) {
        scritto.Scrivi(testi.constData(), testi.size());
        scritto.Conferma();
      }
    }
    // The canvas is reloaded even when the file needed no rewriting, because the rebuild has run
    // since the objects were last read. A window without a canvas skips only this step.
    if (finestra.ImageEnX1) finestra.ImageEnX1->LoadFromFileIEV(iev);
  }
}

}  // namespace interno_navigatori

// Parks a strip outside the window instead of hiding it: its visible flag stays as it was and only
// one coordinate changes, the left one for a vertical album and the top one otherwise.
// MostraStriscia sets both coordinates, so it brings the strip back whichever axis was used.
void FuoriVista(StrisciaMiniature* s) {
  if (AlbumVerticale())
    s->SetLeft(-1000);
  else
    s->SetTop(-1000);
}

// ---- tabs -------------------------------------------------------------------------------------

namespace {

// The strips sit in slots 1 to 6 of ImageEnMultiX, so the loop does not start from 0.
void NascondiStrisce(FormAlbum_libero& w) {
  for (int k = 1; k <= 6; ++k) FuoriVista(w.ImageEnMultiX[static_cast<size_t>(k)]);
}

// Callers park all the strips first, since this one moves only its own and every strip uses the
// same position. It also takes the keyboard focus away from whatever control had it.
void MostraStriscia(StrisciaMiniature* s) {
  s->SetVisible(true);
  s->Move(navigatori().StrisciaSinistra, navigatori().StrisciaAlto);
  s->raise();
  s->SetFocus();
}

// A category menu opened at the tab's right edge, at the height of the pointer.
void MenuAlBordo(ui::PopupMenu& menu, QWidget* linguetta, double Y) {
  // The point is worked out in the tab's own coordinates and then turned into screen coordinates.
  // With a tab 40 pixels wide and Y at 12.7, the menu opens at the tab's point (40, 12).
  menu.PopupAt(linguetta->mapToGlobal(QPoint(linguetta->width(), static_cast<int>(Y))));
}

}  // namespace

// Opens a tab from code through the same path as a left click. PannelloDaCodice is raised only
// around the call, so that the handler does not open a category menu that the user did not ask
// for.
void FormAlbum_libero::PremiPannellino(int Index) {
  StatoEditor& e = editor();
  e.PannelloDaCodice = Vero;
  PictPannellino_MouseDown(Index, ui::LeftButton, 0, 0, 0);
  e.PannelloDaCodice = Falso;
}

// Each press first goes back to a neutral state, with the strips parked, both groups of tabs drawn
// as not pressed and the side panels closed. Only then is the chosen tab marked and its strip
// shown: 0 for layouts, 1 for the page navigator, 2 for photos, 3 for backgrounds. Other indexes
// are ignored before anything changes.
void FormAlbum_libero::PictPannellino_MouseDown(int Index, int Button, int, double, double Y) {
  if (Index < 0 || Index > 3) return;
  StatoEditor& e = editor();
  const StatoAlbum& a = album();
  const bool vert = AlbumVerticale();
  e.UltimoPannellino = static_cast<std::uint8_t>(Index);
  ListaScelte->SetVisible(false);
  e.StatoEffetti[1] = Falso;
  e.StatoEffetti[2] = Falso;
  NascondiStrisce(*this);

  if (vert) {
    // The picture names run opposite to the album format: a vertical album takes the "orizz"
    // button and the other format the "vert" one. PictCancella_Foto_MouseDown pairs them the same
    // way, and the two must agree.
    MostraPulsante(PictCancella_Foto, QStringLiteral("PictCancella_orizz_norm"));
    // The button stands on the upper edge of the bottom bar and overlaps it by 2 pixels. With the
    // bar's top at 700 and a button 30 high, it is placed at 672 and ends at 702.
    PictCancella_Foto->Move(44, PictNavigatoreBassoFine->Top() - PictCancella_Foto->Height() + 2);
  } else {
    MostraPulsante(PictCancella_Foto, QStringLiteral("PictCancella_vert_norm"));
    PictCancella_Foto->Move(
        ScaleWidth() - PictNavigatoreBassoFine->Width() - PictCancella_Foto->Width() + 5, 10);
  }
  // With no photos in the strip there is nothing to delete, so the button is hidden.
  PictCancella_Foto->SetVisible(ImageEnMultiX1->ThumbTotal() > 0);
  if (PictCancella_Foto->Visible()) PictCancella_Foto->raise();
  // Each tab starts from the photo scope. The backgrounds tab calls Pict_ApplicaPagina_Click
  // further on, so for that tab the page scope is the one that remains.
  Pict_ApplicaFoto_Click();

  for (int i = 0; i < 4; ++i) {
    e.StatoPannellino[static_cast<size_t>(i)] = Falso;
    MostraPulsante(PictPannellino[static_cast<size_t>(i)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", i));
  }
  for (int i = 1; i <= 2; ++i) {
    e.StatoEffetti[static_cast<size_t>(i)] = Falso;
    MostraPulsante(PictEffetti[static_cast<size_t>(i)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", i));
  }
  // Set after the loops above, which clear every tab; done earlier, the pressed state and picture
  // would be wiped out.
  e.StatoPannellino[static_cast<size_t>(Index)] = Vero;
  MostraPulsante(PictPannellino[static_cast<size_t>(Index)],
                 Indice(vert ? "PictPannellino_Vert_Press" : "PictPannellino_Press", Index));
  PictCaricaFoto->SetVisible(true);
  Pict_SchedaOpzioni->SetVisible(false);
  Pict_SchedaPagine->SetVisible(false);
  // A category menu opens only for a real left or right press. PremiPannellino suppresses it
  // through the flag, while the entry given to ServiziFoto does not raise that flag, so there the
  // button value passed in decides.
  const bool menu =
      (Button == ui::LeftButton || Button == ui::RightButton) && e.PannelloDaCodice == Falso;

  switch (Index) {
    case 1:
      statoPagine().PannelloAttivo = QStringLiteral("navigatore");
      MostraSchedaOpzioni();
      MostraStriscia(ImageEnMultiX2);
      break;
    case 2:
      statoPagine().PannelloAttivo = QStringLiteral("foto");
      // An empty photo strip leads straight to the folder dialog. OperazioneInCorso stays raised
      // while the dialog is open, and AllineaFotoAlbum then brings FotoAlbum back in line with the
      // strip before it is shown.
      if (ImageEnMultiX1->ThumbTotal() == 0 && MostraFormCartelle) {
        statoPagine().OperazioneInCorso = Vero;
        MostraFormCartelle();
        statoPagine().OperazioneInCorso = Falso;
        AllineaFotoAlbum(*ImageEnMultiX1);
      }
      MostraStriscia(ImageEnMultiX1);
      PictCancellaEffetto->SetVisible(true);
      PictCopertina->SetVisible(true);
      Pict_GestionePagine->SetVisible(true);
      Pict_p_storia->SetVisible(statoCanvas().StoriaAttiva != Falso);
      break;
    case 3:
      // On a page that takes no effects the tab stays drawn as pressed, but no strip or menu
      // appears and PannelloAttivo keeps its earlier value.
      if (!PaginaConEffetti(a.PaginaCorrente, a.NumeroPagine, statoPagine().PaginaFinale != Falso))
        break;
      statoPagine().PannelloAttivo = QStringLiteral("sfondi");
      MostraStriscia(ImageEnMultiX3);
      PictOpzioniEffetti->SetVisible(true);
      Pict_ApplicaPagina_Click();
      // The page's scope leaves the background current on the canvas: no photo stays chosen
      // behind it, for the boxes to tell and a typed place to move.
      album().FotoCorrente = 0;
      MostraUltimaFotoScelta(ServiziFoto);
      if (menu) MenuAlBordo(*Menu_sfondi, PictPannellino[3], Y);
      break;
    case 0:
      // RiempiNavigatori does not fill the layout strip; it is filled here each time its tab
      // opens, before it comes into view.
      RiempiElencoLayout();
      statoPagine().PannelloAttivo = QStringLiteral("modelli");
      MostraStriscia(ImageEnMultiX4);
      if (menu) MenuAlBordo(*Menu_Layout, PictPannellino[0], Y);
      break;
    default:
      break;
  }
  ui::DoEvents();
}

void FormAlbum_libero::PictEffetti_MouseDown(int Index, int Button, int, double, double Y) {
  if (Index != 1 && Index != 2) return;
  StatoEditor& e = editor();
  const StatoAlbum& a = album();
  const bool vert = AlbumVerticale();
  // Recorded before the checks below, so even a press that they turn away changes UltimoEffetto.
  e.UltimoEffetto = static_cast<std::uint8_t>(Index);
  const QString nome = Index == 1 ? QStringLiteral("la CORNICE") : QStringLiteral("la MASCHERA");
  // This check and the next come before any tab or strip is touched. When either stops the press,
  // the tab and strip in use stay as they were.
  if (controllaPNG_PSB(nome, QString())) return;
  if (ImageEnX1->LayersCount() < 2) return;
  ListaScelte->SetVisible(false);
  for (auto& s : e.StatoPannellino) s = Falso;
  NascondiStrisce(*this);
  for (QWidget* w :
       std::initializer_list<QWidget*>{PictCaricaFoto, PictCancellaEffetto, PictCopertina,
                                       Pict_GestionePagine, Pict_ApplicaFoto})
    w->setVisible(true);
  Pict_p_storia->SetVisible(statoCanvas().StoriaAttiva != Falso);
  Pict_ApplicaFoto_Click();
  for (int i = 0; i < 4; ++i)
    MostraPulsante(PictPannellino[static_cast<size_t>(i)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", i));
  for (int i = 1; i <= 2; ++i) {
    e.StatoEffetti[static_cast<size_t>(i)] = Falso;
    MostraPulsante(PictEffetti[static_cast<size_t>(i)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", i));
  }
  e.StatoEffetti[static_cast<size_t>(Index)] = Vero;
  const QString premuta = Indice(vert ? "PictEffetti_Vert_press" : "PictEffetti_press", Index);
  MostraPulsante(PictEffetti[static_cast<size_t>(Index)], premuta);
  Pict_SchedaOpzioni->SetVisible(false);
  Pict_SchedaPagine->SetVisible(false);
  // When the page takes no effects, the tab remains pressed and all the strips remain parked, with
  // no menu opened.
  if (PaginaConEffetti(a.PaginaCorrente, a.NumeroPagine, statoPagine().PaginaFinale != Falso)) {
    statoPagine().PannelloAttivo =
        Index == 1 ? QStringLiteral("cornici") : QStringLiteral("maschere");
    // The strip numbers run against the tab numbers: tab 1, the frames, uses strip 6 and tab 2,
    // the masks, uses strip 5.
    MostraStriscia(Index == 1 ? ImageEnMultiX6 : ImageEnMultiX5);
    PictOpzioniEffetti->SetVisible(true);
    MostraPulsante(PictEffetti[static_cast<size_t>(Index)], premuta);
    // Unlike the navigator tabs, this test does not look at PannelloDaCodice, so any left or right
    // press that gets here opens the menu.
    if (Button == ui::LeftButton || Button == ui::RightButton)
      MenuAlBordo(Index == 1 ? *Menu_Cornice : *Menu_maschere,
                  PictEffetti[static_cast<size_t>(Index)], Y);
  }
  ui::DoEvents();
}

// ---- the photo strip --------------------------------------------------------------------------

void FormAlbum_libero::RiempiNavigatori() {
  // The menus follow the album's format; then every strip matches the working folder.
  CaricaMenuCorniciSfondi();
  // The fills take no category as an argument, so they must follow the menu load above, which sets
  // the current categories.
  RiempiElencoSfondi();
  RiempiElencoEffettiCornici();
  RiempiElencoEffettiMaschere();
  riempiListaFoto();
  riempiNavigatore();
  // Pressed from code once the strips are full, so the page navigator is the one left in view.
  PremiPannellino(1);
  Oggetti_Disattivi();
}

void FormAlbum_libero::riempiListaFoto() {
  // Waiting events are handled first, then the strip is hidden while it fills, so its intermediate
  // states are not shown.
  ui::DoEvents();
  ImageEnMultiX1->SetVisible(false);
  // The q4:: is required: inside this method the plain name finds the method itself, which takes
  // no strip.
  q4::riempiListaFoto(*ImageEnMultiX1);
  ImageEnMultiX1->SetVisible(true);
}

void FormAlbum_libero::PictCaricaFoto_Click() {
  StatoFondazione& f = fondazione();
  // Cleared before the dialog so that an answer left by an earlier one cannot be taken for this
  // one. Only -1 counts as confirmation; if the value stays 0, the method ends before marking the
  // album as modified.
  f.RisultatoDialogo = 0;
  statoPagine().OperazioneInCorso = Vero;
  if (MostraFormCartelle) MostraFormCartelle();
  statoPagine().OperazioneInCorso = Falso;
  Picture5->SetVisible(false);
  ui::DoEvents();
  // Done before the answer is checked, so the album's photos match the strip even when the dialog
  // was not confirmed.
  AllineaFotoAlbum(*ImageEnMultiX1);
  if (f.RisultatoDialogo != -1) return;
  q4::foto().ComposizioneAutomatica = Falso;
  album().AlbumModificato = Vero;
  PremiPannellino(2);
}

void FormAlbum_libero::PictCancella_Foto_MouseDown(int, int, double, double) {
  const bool vert = AlbumVerticale();
  MostraPulsante(PictCancella_Foto, vert ? QStringLiteral("PictCancella_orizz_press")
                                         : QStringLiteral("PictCancella_vert_press"));
  // The dialog runs inside the mouse press, so the button keeps its pressed picture until the
  // dialog returns. The strip is then realigned, and the button disappears if no photos remain.
  statoPagine().OperazioneInCorso = Vero;
  if (MostraFormCancellaFotoNavig) MostraFormCancellaFotoNavig();
  statoPagine().OperazioneInCorso = Falso;
  AllineaFotoAlbum(*ImageEnMultiX1);
  MostraPulsante(PictCancella_Foto, vert ? QStringLiteral("PictCancella_orizz_norm")
                                         : QStringLiteral("PictCancella_vert_norm"));
  PictCancella_Foto->SetVisible(ImageEnMultiX1->ThumbTotal() > 0);
}

// ---- category menus ---------------------------------------------------------------------------

void FormAlbum_libero::CaricaMenuCorniciSfondi() {
  // Reloads the four category menus and the number lists that go with them. Frames, backgrounds
  // and layouts return to the first category of their file on each load, whereas a masks category
  // already chosen is kept. The lists are emptied first, so numbers from the previous load are not
  // mixed with the new ones.
  StatoNavigatori& n = navigatori();
  n.NumeriCornici.clear();
  n.NumeriMaschere.clear();
  n.NumeriSfondi.clear();
  n.NumeriLayout.clear();

  // The category is stored as the caption followed by a backslash, so an entry "Fiori" gives
  // "Fiori\". A file that cannot be read, or that has no entries, leaves the earlier category in
  // place.
  if (const auto voci = CaricaMenuCategorie(*Menu_Cornice, QStringLiteral("Mnu_Cornice"),
                                            FileMenuCornici(), Mnu_Cornice, n.NumeriCornici,
                                            [this](int i) { Mnu_Cornice_Click(i); }))
    if (!voci->empty()) n.CategoriaCornici = voci->front().didascalia + QLatin1Char('\\');
  if (const auto voci =
          CaricaMenuCategorie(*Menu_sfondi, QStringLiteral("Mnu_sfondi"), FileMenuSfondi(),
                              Mnu_sfondi, n.NumeriSfondi, [this](int i) { Mnu_sfondi_Click(i); })) {
    // Cover categories stay listed in the menu but are disabled, so they cannot be picked as
    // backgrounds.
    for (std::size_t k = 1; k < Mnu_sfondi.size(); ++k)
      if (CategoriaCopertina(Mnu_sfondi[k]->Caption())) Mnu_sfondi[k]->SetEnabled(false);
    if (!voci->empty())
      album().CategoriaSfondi = voci->front().didascalia.trimmed() + QLatin1Char('\\');
  }
  // The file is read once and its entries fill both submenus, so the same index names the same
  // category in either. Mnu_Layout10x15_Click relies on this.
  if (const auto voci = LeggiMenuCategorie(FileMenuLayout())) {
    Menu_Layout->Clear();
    M_10x15 = Menu_Layout->Add(QStringLiteral("M_10x15"), QStringLiteral("formato foto 3:2"));
    M_10x13 = Menu_Layout->Add(QStringLiteral("M_10x13"), QStringLiteral("formato foto 4:3"));
    Mnu_Layout10x15 = VociDaFile(*M_10x15, QStringLiteral("Mnu_Layout10x15"), *voci,
                                 [this](int i) { Mnu_Layout10x15_Click(i); });
    Mnu_Layout = VociDaFile(*M_10x13, QStringLiteral("Mnu_Layout"), *voci,
                            [this](int i) { Mnu_Layout_Click(i); });
    n.NumeriLayout = NumeriDelMenu(*voci);
    if (!voci->empty()) navigatori().CategoriaLayout = voci->front().didascalia + QLatin1Char('\\');
  }
  const auto maschere =
      CaricaMenuCategorie(*Menu_maschere, QStringLiteral("Mnu_maschere"), FileMenuMaschere(),
                          Mnu_maschere, n.NumeriMaschere, [this](int i) { Mnu_maschere_Click(i); });
  // The masks are handled last, so this early return skips nothing but their default category.
  if (!maschere) return;
  // A masks category chosen earlier survives; the default is the second line.
  if (navigatori().CategoriaMaschere.trimmed().isEmpty() && maschere->size() > 1)
    navigatori().CategoriaMaschere = (*maschere)[1].didascalia + QLatin1Char('\\');
}

// The category is stored before the refill, which receives no argument telling it what was chosen.
void FormAlbum_libero::Mnu_Cornice_Click(int Index) {
  SpuntaSola(Mnu_Cornice, Index);
  navigatori().CategoriaCornici = Didascalia(Mnu_Cornice, Index) + QLatin1Char('\\');
  RiempiElencoEffettiCornici();
}

// This choice outlasts a reload of the menus, because CaricaMenuCorniciSfondi sets a default only
// when the masks category is blank.
void FormAlbum_libero::Mnu_maschere_Click(int Index) {
  navigatori().CategoriaMaschere = Didascalia(Mnu_maschere, Index) + QLatin1Char('\\');
  SpuntaSola(Mnu_maschere, Index);
  RiempiElencoEffettiMaschere();
}

// The family is cleared because an earlier choice from the 3:2 submenu would otherwise still apply
// to this 4:3 one.
void FormAlbum_libero::Mnu_Layout_Click(int Index) {
  navigatori().CategoriaLayout = Didascalia(Mnu_Layout, Index) + QLatin1Char('\\');
  navigatori().FamigliaLayout.clear();
  RiempiElencoLayout();
}

// Differs from Mnu_Layout_Click only in the family it sets. The caption can be read from
// Mnu_Layout because both submenus are built from the same entries in the same order.
void FormAlbum_libero::Mnu_Layout10x15_Click(int Index) {
  navigatori().CategoriaLayout = Didascalia(Mnu_Layout, Index) + QLatin1Char('\\');
  navigatori().FamigliaLayout = FamigliaLayout10x15.toString();
  RiempiElencoLayout();
}

// The personal entry opens a dialog and leaves CategoriaSfondi unchanged; any other entry becomes
// the current category. In both cases the strip is refilled.
void FormAlbum_libero::Mnu_sfondi_Click(int Index) {
  SpuntaSola(Mnu_sfondi, Index);
  const QString didascalia = Didascalia(Mnu_sfondi, Index);
  if (VoceSfondiPersonali(didascalia)) {
    statoPagine().OperazioneInCorso = Vero;
    // The personal-backgrounds dialog; a test may put its own in this entry.
    if (MostraFormSfondiPersonali)
      MostraFormSfondiPersonali();
    else
      forms().FormSfondiPersonali().ShowModal(this);
    // Refilled whatever the dialog's outcome, and while OperazioneInCorso is still raised.
    RiempiElencoSfondi();
    statoPagine().OperazioneInCorso = Falso;
    return;
  }
  // The caption is trimmed here, as it is when the menu is loaded, so " Mare " gives "Mare\" by
  // either route.
  album().CategoriaSfondi = didascalia.trimmed() + QLatin1Char('\\');
  RiempiArraySfondiPersonali();
  RiempiElencoSfondi();
}

// ---- start-up and wiring -----------------------------------------------------------------------

void FormAlbum_libero::AvvioNavigatori() {
  // The menus come first because loading them sets the default masks category when none has been
  // chosen. Of the strips, this method fills only the masks one directly.
  CaricaMenuCorniciSfondi();
  RiempiElencoEffettiMaschere();
}

// Connects the strips, tabs and page commands to their handlers. It must run after the photo strip
// and Pict_cancellaFoto have received their own click handlers, since it wraps those it finds and
// leaves empty ones alone. A second run would wrap the wrappers and repeat the realignment.
void FormAlbum_libero::CollegaNavigatori() {
  // The personal-backgrounds window refills the backgrounds strip after a change.
  // Reached through the window registry, so the entry never outlives the window it names.
  entrateSfondiPersonali().RiempiElencoSfondi = [] {
    // With no main window in existence, peek gives null and the call does nothing.
    if (FormAlbum_libero* w = forms().FormAlbum_libero.peek()) w->RiempiElencoSfondi();
  };
  // What the photo commands reach of the navigators.
  ServiziFoto.RiempiElencoLayout = [this] { RiempiElencoLayout(); };
  ServiziFoto.RiempiElencoEffettiMaschere = [this] { RiempiElencoEffettiMaschere(); };
  ServiziFoto.PictPannellino_MouseDown = [this](int indice, int pulsante) {
    PictPannellino_MouseDown(indice, pulsante, 0, 0, 0);
  };
  // Both positions are read at the moment of the call, so a strip moved after this wiring is still
  // reported correctly.
  ServiziFoto.AltoStriscia = [] { return int(navigatori().StrisciaAlto); };
  ServiziFoto.SinistraStriscia = [] { return int(navigatori().StrisciaSinistra); };
  // A photo placed from the strip: FotoAlbum and the counter follow the strip again.
  if (auto posa = ImageEnMultiX1->ThumbClick)
    ImageEnMultiX1->ThumbClick = [this, posa](int i) {
      // The earlier handler runs first, because the realignment has to see the strip as that
      // handler leaves it.
      posa(i);
      AllineaFotoAlbum(*ImageEnMultiX1);
    };
  // A photo deleted from the page comes back to the strip: the same.
  if (auto togli = Pict_cancellaFoto->Click)
    Pict_cancellaFoto->Click = [this, togli] {
      togli();
      AllineaFotoAlbum(*ImageEnMultiX1);
    };
  ImageEnMultiX2->ThumbClick = [this](int i) { ImageEnMultiX2_ThumbClick(i); };
  ImageEnMultiX3->ThumbClick = [this](int i) { ImageEnMultiX3_ThumbClick(i); };
  ImageEnMultiX4->ThumbClick = [this](int i) { ImageEnMultiX4_ThumbClick(i); };
  ImageEnMultiX5->ThumbClick = [this](int i) { ImageEnMultiX5_ThumbClick(i); };
  ImageEnMultiX6->ThumbClick = [this](int i) { ImageEnMultiX6_ThumbClick(i); };
  // Strip 1 is left out, so whatever mouse-move handler it already has stays in place.
  for (int k : {2, 3, 4, 5, 6})
    ImageEnMultiX[static_cast<size_t>(k)]->StripMouseMove = [this](int, int, int) {
      pulsanti_mod_foto_Norm();
    };

  Pict_pagina_Ini->Click = [this] { Pict_pagina_Ini_Click(); };
  Pict_pagina_Giu->Click = [this] { Pict_pagina_Giu_Click(); };
  Pict_pagina_Su->Click = [this] { Pict_pagina_Su_Click(); };
  Pict_pagina_Fin->Click = [this] { Pict_pagina_Fin_Click(); };
  const std::pair<ui::PictureBox*, const char*> pagine[] = {{Pict_pagina_Ini, "Pict_pagina_Ini"},
                                                            {Pict_pagina_Giu, "Pict_pagina_Giu"},
                                                            {Pict_pagina_Su, "Pict_pagina_Su"},
                                                            {Pict_pagina_Fin, "Pict_pagina_Fin"}};
  for (const auto& [p, nome] : pagine) {
    const QString base = QString::fromLatin1(nome);
    // The pointer and the name are copied into each handler, which outlives both the loop and the
    // local table. A reference to either would be left dangling.
    p->MouseDown = [p = p, base](int, int, double, double) {
      MostraPulsante(p, base + QStringLiteral("_press"));
    };
    p->MouseUp = [p = p, base](int, int, double, double) {
      MostraPulsante(p, base + QStringLiteral("_norm"));
    };
    if (p != Pict_pagina_Su) p->LostFocus = [this] { pulsanti_mod_foto_Norm(); };
  }
  TextPagina->KeyPress = [this](int& k) {
    // Key 13 is Enter. It is set to 0 through the reference, which consumes it, before the typed
    // page is acted on; every other key goes to the ordinary check.
    if (k == 13) {
      k = 0;
      TextPagina_InvioUtente();
    } else {
      TextPagina_KeyPress(k);
    }
  };
  TextPagina->GotFocus = [this] { TextPagina_GotFocus(); };
  CollegaCasellaNumero(TextPagina, TipoNumero::Naturale);
  PictCopertina->Click = [this] { PictCopertina_Click(); };
  ApriCopertina = [this] { MostraFormCopertina(ImageEnMultiX1); };

  Pict_GestionePagine->Click = [this] { Pict_GestionePagine_Click(); };
  PictPagine->Click = [this] { PictPagine_Click(); };
  PictAvanti->Click = [this] { PictAvanti_Click(); };
  PictIndietro->Click = [this] { PictIndietro_Click(); };
  LabPag->MouseUp = [this](int b, int s, double x, double y) { LabPag_MouseUp(b, s, x, y); };
  Pict_ok_pagine->Click = [this] { Pict_ok_pagine_Click(); };
  Pict_NaviPagineDX->Click = [this] { Pict_NaviPagineDX_Click(); };
  Pict_NaviPagineSX->Click = [this] { Pict_NaviPagineSX_Click(); };
  PictSpostaPagine->Click = [this] { PictSpostaPagine_Click(); };
  Pict_NaviPagineDX->SetToolTipText(
      QStringLiteral("sposta la pagina selezionata di una posizione avanti"));
  Pict_NaviPagineSX->SetToolTipText(
      QStringLiteral("sposta la pagina selezionata di una posizione indietro"));
  PictSpostaPagine->SetToolTipText(QStringLiteral("sposta una pagina in un'altra posizione"));

  for (int i = 0; i < 4; ++i)
    PictPannellino[static_cast<size_t>(i)]->MouseDown =
        [this, i](int b, int s, double x, double y) { PictPannellino_MouseDown(i, b, s, x, y); };
  // The effects tabs are numbered from 1, matching the only two indexes PictEffetti_MouseDown
  // accepts. The index is captured by value, so each tab keeps its own.
  for (int i = 1; i <= 2; ++i)
    PictEffetti[static_cast<size_t>(i)]->MouseDown = [this, i](int b, int s, double x, double y) {
      PictEffetti_MouseDown(i, b, s, x, y);
    };

  PictCaricaFoto->Click = [this] { PictCaricaFoto_Click(); };
  // These assignments overwrite whatever the two entries held, so a replacement dialog has to be
  // put in after this method has run.
  MostraFormCartelle = [] { forms().FormCartelle().ShowModal(); };
  MostraFormCancellaFotoNavig = [] { forms().FormCancellaFotoNavig().ShowModal(); };
  PictCaricaFoto->MouseDown = [this](int, int, double, double) {
    MostraPulsante(PictCaricaFoto, QStringLiteral("PictCaricaFoto_Press"));
  };
  PictCancella_Foto->MouseDown = [this](int b, int s, double x, double y) {
    PictCancella_Foto_MouseDown(b, s, x, y);
  };
  PictCancella_Foto->SetToolTipText(
      QStringLiteral("cancella definitivamente alcune foto dall'elenco"));

  PictGrigio->Click = [this] { PictGrigio_Click(); };
  // Picture9 and Picture10 run the same commands as PictGrigio and PictSeppia, and share their
  // tooltips below.
  Picture9->Click = [this] { PictGrigio_Click(); };
  PictSeppia->Click = [this] { PictSeppia_Click(); };
  Picture10->Click = [this] { PictSeppia_Click(); };
  for (QWidget* w : std::initializer_list<QWidget*>{PictGrigio, Picture9})
    w->setToolTip(QStringLiteral("applica o toglie la scala di grigio allo sfondo"));
  for (QWidget* w : std::initializer_list<QWidget*>{PictSeppia, Picture10})
    w->setToolTip(QStringLiteral("applica o toglie il seppia allo sfondo"));
  PictCancellaEffetto->Click = [this] { PictCancellaEffetto_Click(); };
}

}  // namespace q4
