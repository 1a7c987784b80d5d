/*
 * Holds the option logic of the effects dialog: each click changes both the view state v and the
 * shared composition, album and navigator state, so the two must move together. Carica has to run
 * first, as it takes the menus and resets options and previews. After that most paths set
 * ElencoAttivo and then call RiempiElenco, which asks for the strip to be filled again and
 * rewrites that list's label. Frame, mask and shadow exclude one another, and full page turns all
 * three off. Choices are written to the shared state at once, while OK marks the dialog as not
 * cancelled.
 */
#include "autocompose/OpzioniEffetti.h"

#include <QFileInfo>
#include <cmath>

#include "album/DatiAlbum.h"
#include "autocompose/StatoComposizione.h"
#include "editing/navigators/EffettiNavigatore.h"
#include "editing/navigators/FileLayout.h"
#include "editing/navigators/MenuCategorie.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"

namespace q4 {
namespace {

// Categories are stored with a trailing "\", while folder paths and labels need the bare name:
// "Onde\" becomes "Onde". Several trailing bars of either kind are all removed.
QString SenzaBarra(QString c) {
  while (c.endsWith(u'\\') || c.endsWith(u'/')) c.chop(1);
  return c;
}

// Numbers the entries from 1 in file order, before a caller drops or renames any. A menu that
// could not be read gives an empty list, and Carica then leaves the category of backgrounds or
// layouts as it was.
std::vector<MenuEffetti::Voce> Copia(const std::optional<std::vector<VoceCategoria>>& voci) {
  std::vector<MenuEffetti::Voce> m;
  if (!voci) return m;
  for (std::size_t k = 0; k < voci->size(); ++k)
    m.push_back({(*voci)[k].didascalia, true, static_cast<int>(k + 1)});
  return m;
}

}  // namespace

MenuEffetti CaricaMenuCorniciSfondi() {
  MenuEffetti m;
  m.cornici = Copia(LeggiMenuCategorie(FileMenuCornici()));
  m.maschere = Copia(LeggiMenuCategorie(FileMenuMaschere()));
  m.layout = Copia(LeggiMenuCategorie(FileMenuLayout()));
  for (MenuEffetti::Voce v : Copia(LeggiMenuCategorie(FileMenuSfondi()))) {
    if (VoceSfondiPersonali(v.didascalia)) continue;
    if (CategoriaCopertina(v.didascalia)) v.abilitata = false;
    // The new caption is more than a label: Mnu_sfondi_Click stores it as the category and
    // compares against it to set v.Casuale.
    if (CategoriaPersonale(v.didascalia)) v.didascalia = QStringLiteral("personalizzati");
    m.sfondi.push_back(v);
  }
  return m;
}

// Bars, outer spaces and letter case are set aside, so "filetti\" finds "Filetti". The first match
// wins, and the result is the stored posizione, not the index in the vector.
int PosizioneCategoria(const std::vector<MenuEffetti::Voce>& menu, const QString& categoria) {
  const QString cercata = SenzaBarra(categoria).trimmed();
  for (const MenuEffetti::Voce& v : menu)
    if (v.didascalia.trimmed().compare(cercata, Qt::CaseInsensitive) == 0) return v.posizione;
  return 0;
}

QString DidascaliaMiniatura(const QString& file) { return QFileInfo(file).completeBaseName(); }

// The number passes through a 64-bit integer, so a long one is written out digit by digit, never
// with an exponent; 7 is padded to "07.jpg".
QString NomeFileVoce(double numero) {
  return QStringLiteral("%1.jpg").arg(static_cast<qint64>(numero), 2, 10, QLatin1Char('0'));
}

// Takes the list as an argument instead of reading ElencoAttivo, because previews are also looked
// up for lists that are not the active one. The path depends on the category current at the time
// of the call, so a category must be set before its folder or preview is asked for.
QString OpzioniEffetti::Cartella(const QString& elenco) const {
  const StatoFondazione& f = fondazione();
  QString rel;
  if (elenco == u"sfondo")
    rel = f.SottocartellaModello + QStringLiteral("/Modelli Pagina/") +
          SenzaBarra(album().CategoriaSfondi).trimmed() + QStringLiteral("/nav");
  else if (elenco == u"maschera")
    // The masks ship as pictures of each page shape; the landscape ones stand for the set.
    rel = QStringLiteral("/Effetti/maschere/") + CartellaOrientamentoMaschere(QStringLiteral("O")) +
          SenzaBarra(navigatori().CategoriaMaschere);
  else if (elenco == u"cornice")
    rel =
        QStringLiteral("/Effetti/cornici/navigatore/") + SenzaBarra(navigatori().CategoriaCornici);
  else if (elenco == u"layout")
    rel = f.SottocartellaModello + QStringLiteral("/Modelli Pagina/") +
          SetLayoutDellaCategoria(navigatori().CategoriaLayout);
  else
    return QString();
  return PercorsoProgrammaLettura(rel);
}

QString OpzioniEffetti::CartellaElenco() const { return Cartella(v.ElencoAttivo); }

// Gives an empty path when the item has no file, which the view takes as a hidden preview.
QString OpzioniEffetti::Voce(const QString& elenco, double numero) const {
  const QString f = Cartella(elenco) + QLatin1Char('/') + NomeFileVoce(numero);
  return QFileInfo(f).isFile() ? f : QString();
}

void OpzioniEffetti::Carica(MenuEffetti m) {
  menu = std::move(m);
  v = VistaEffetti{};
  StatoComposizione& s = composizione();
  s.TuttaPagina = Falso;
  s.MascheraAuto = s.CorniceAuto = s.OmbraAuto = Falso;
  s.NumeroMascheraAuto = s.NumeroCorniceAuto = 1;
  album().TestoInizio = 0;
  album().TestoFine = 0;
  statoPagine().PaginaFinale = Falso;
  fondazione().FormAttivo = QStringLiteral("FormEffetti");
  // The dialog counts as cancelled from the start; OK alone reverses this, so any other way of
  // closing needs no extra work here.
  fondazione().DialogoAnnullato = Vero;
  // The first categories are stored before the positions, the preview and the list below, which
  // all read them.
  if (!menu.sfondi.empty())
    album().CategoriaSfondi = menu.sfondi.front().didascalia.trimmed() + QLatin1Char('\\');
  if (!menu.layout.empty())
    navigatori().CategoriaLayout = menu.layout.front().didascalia + QLatin1Char('\\');
  // The positions of the categories shown, also those the editor keeps for masks and frames:
  // a random pick is bounded by the count of the category actually chosen.
  s.IndiceCategoriaAuto = {
      std::max(PosizioneCategoria(menu.sfondi, album().CategoriaSfondi), 1),
      std::max(PosizioneCategoria(menu.maschere, navigatori().CategoriaMaschere), 1),
      std::max(PosizioneCategoria(menu.cornici, navigatori().CategoriaCornici), 1)};
  v.EffettiAbilitati = true;
  v.Sfondo = true;
  s.SfondoAuto = Vero;
  v.TabSfondi = true;
  v.Casuale = true;
  s.NumeroSfondoAuto = 1;
  v.AnteprimaSfondo = Voce(QStringLiteral("sfondo"), 1);
  // Every category label names the folder without its trailing "\".
  v.CartellaLayout =
      QStringLiteral("(") + SenzaBarra(navigatori().CategoriaLayout) + QStringLiteral(")");
  v.ElencoAttivo = QStringLiteral("sfondo");
  RiempiElenco();
  v.CartellaCornice = v.CartellaMaschera = QStringLiteral("()");
}

// Only raises the request and shows the strip; the window does the filling and then clears Riempi.
// ElencoAttivo must already be set, since it also decides which label is rewritten. The other
// labels keep their text.
void OpzioniEffetti::RiempiElenco() {
  v.Riempi = true;
  v.Striscia = true;
  const auto tra = [](const QString& c) {
    return QStringLiteral("(") + SenzaBarra(c).trimmed() + QStringLiteral(")");
  };
  if (v.ElencoAttivo == u"sfondo")
    v.CartellaSfondo = tra(album().CategoriaSfondi);
  else if (v.ElencoAttivo == u"maschera")
    v.CartellaMaschera = tra(navigatori().CategoriaMaschere);
  else if (v.ElencoAttivo == u"cornice")
    v.CartellaCornice = tra(navigatori().CategoriaCornici);
  else if (v.ElencoAttivo == u"layout")
    v.CartellaLayout = tra(navigatori().CategoriaLayout);
}

void OpzioniEffetti::Click_sfondi() {
  // The background option stays on: the tick only brings the backgrounds list back.
  v.ElencoAttivo = QStringLiteral("sfondo");
  RiempiElenco();
  v.Casuale = true;
  composizione().NumeroSfondoAuto = 1;
}

// Does nothing when the frame is already off, so the number and label survive a repeated call.
// Otherwise it leaves the number at 0 and the label at "( )"; callers that want another value must
// set it afterwards.
void OpzioniEffetti::SpegniCornice() {
  StatoComposizione& s = composizione();
  if (s.CorniceAuto == Falso) return;
  s.CorniceAuto = Falso;
  s.NumeroCorniceAuto = 0;
  v.Cornice = false;
  v.TabCornici = false;
  v.AnteprimaCornice.clear();
  v.CartellaCornice = QStringLiteral("( )");
  v.CorniceCasuale = false;
}

void OpzioniEffetti::SpegniMaschera() {
  StatoComposizione& s = composizione();
  if (s.MascheraAuto == Falso) return;
  s.MascheraAuto = Falso;
  s.NumeroMascheraAuto = 0;
  v.Maschera = false;
  v.TabMaschere = false;
  v.AnteprimaMaschera.clear();
  v.CartellaMaschera = QStringLiteral("( )");
  v.MascheraCasuale = false;
}

void OpzioniEffetti::SpegniOmbra() {
  composizione().OmbraAuto = Falso;
  v.Ombra = false;
}

// Switches the frame on or off. The list is filled before the test so that, when switching off,
// SpegniCornice has the last word on the label and "( )" stays. When switching on, mask and shadow
// go off first, then the frame's list and first preview come up.
void OpzioniEffetti::Click_cornici() {
  StatoComposizione& s = composizione();
  if (!v.EffettiAbilitati) return;
  v.ElencoAttivo = QStringLiteral("cornice");
  RiempiElenco();
  if (s.CorniceAuto != Falso) {
    SpegniCornice();
    v.Casuale = false;
    // Back to the backgrounds, which the strip lists again.
    v.ElencoAttivo = QStringLiteral("sfondo");
    RiempiElenco();
  } else {
    SpegniMaschera();
    SpegniOmbra();
    s.CorniceAuto = Vero;
    v.Cornice = true;
    v.TabCornici = true;
    v.Casuale = true;
    v.ElencoAttivo = QStringLiteral("cornice");
    RiempiElenco();
    v.AnteprimaCornice = Voce(QStringLiteral("cornice"), 1);
  }
  // Needed on both branches: SpegniCornice leaves 0, the same number Casuale stores for a random
  // pick, so a frame switched on again starts from item 1.
  s.NumeroCorniceAuto = 1;
  v.MascheraCasuale = false;
}

// Mirrors Click_cornici with the roles of frame and mask exchanged; a change to the order of steps
// in one belongs in the other too.
void OpzioniEffetti::Click_maschere() {
  StatoComposizione& s = composizione();
  if (!v.EffettiAbilitati) return;
  v.ElencoAttivo = QStringLiteral("maschera");
  RiempiElenco();
  if (s.MascheraAuto != Falso) {
    SpegniMaschera();
    v.Casuale = false;
    v.ElencoAttivo = QStringLiteral("sfondo");
    RiempiElenco();
  } else {
    SpegniCornice();
    SpegniOmbra();
    s.MascheraAuto = Vero;
    v.Maschera = true;
    v.TabMaschere = true;
    v.Casuale = true;
    v.ElencoAttivo = QStringLiteral("maschera");
    RiempiElenco();
    v.AnteprimaMaschera = Voce(QStringLiteral("maschera"), 1);
  }
  s.NumeroMascheraAuto = 1;
  v.CorniceCasuale = false;
}

// The shadow has no list of its own. Switching it on brings back the backgrounds, since the frame
// or mask list may belong to an option just turned off; switching it off refills whichever list is
// active.
void OpzioniEffetti::Click_ombra() {
  StatoComposizione& s = composizione();
  if (!v.EffettiAbilitati) return;
  if (s.OmbraAuto != Falso) {
    SpegniOmbra();
    RiempiElenco();
    return;
  }
  SpegniCornice();
  SpegniMaschera();
  s.OmbraAuto = Vero;
  v.Ombra = true;
  v.ElencoAttivo = QStringLiteral("sfondo");
  RiempiElenco();
  v.CorniceCasuale = v.MascheraCasuale = false;
}

void OpzioniEffetti::Click_tuttaPagina() {
  StatoComposizione& s = composizione();
  if (s.TuttaPagina == Falso) {
    s.TuttaPagina = Vero;
    v.TuttaPagina = true;
    SpegniCornice();
    SpegniMaschera();
    SpegniOmbra();
    // From here the frame, mask and shadow clicks return at once, until full page is switched off
    // again.
    v.EffettiAbilitati = false;
    // Cleared after the calls above, because those write "( )" into the label of an option that
    // was on.
    v.CartellaCornice.clear();
    v.CartellaMaschera.clear();
  } else {
    s.TuttaPagina = Falso;
    v.TuttaPagina = false;
    v.EffettiAbilitati = true;
    v.ElencoAttivo = QStringLiteral("sfondo");
    RiempiElenco();
    v.SfondoCasuale = false;
    s.NumeroMascheraAuto = 1;
    v.AnteprimaSfondo = Voce(QStringLiteral("sfondo"), 1);
    s.NumeroSfondoAuto = 1;
  }
  // The background tick stays ticked through both, and the option with it.
  s.SfondoAuto = Vero;
  v.Sfondo = true;
}

// Any nonzero value goes to 0 and 0 goes to 1, and the tick is then read back from the album so
// that both agree.
void OpzioniEffetti::Click_testoInizio() {
  album().TestoInizio = album().TestoInizio ? 0 : 1;
  v.Inizio = album().TestoInizio == 1;
}

void OpzioniEffetti::Click_testoFine() {
  album().TestoFine = album().TestoFine ? 0 : 1;
  v.Fine = album().TestoFine == 1;
}

void OpzioniEffetti::Mnu_sfondi_Click(int indice) {
  if (indice < 0 || indice >= static_cast<int>(menu.sfondi.size())) return;
  const MenuEffetti::Voce& voce = menu.sfondi[static_cast<std::size_t>(indice)];
  if (!voce.abilitata) return;
  album().CategoriaSfondi = voce.didascalia.trimmed() + QLatin1Char('\\');
  // The three slots are 0 for backgrounds, 1 for masks and 2 for frames, the order Carica fills
  // them in. The value is the menu line, which may differ from indice once entries have been
  // skipped.
  composizione().IndiceCategoriaAuto[0] = voce.posizione;
  v.Casuale = voce.didascalia.trimmed() != u"personalizzati";
  v.ElencoAttivo = QStringLiteral("sfondo");
  RiempiElenco();
}

void OpzioniEffetti::Mnu_maschere_Click(int indice) {
  if (indice < 0 || indice >= static_cast<int>(menu.maschere.size())) return;
  const MenuEffetti::Voce& voce = menu.maschere[static_cast<std::size_t>(indice)];
  navigatori().CategoriaMaschere = voce.didascalia + QLatin1Char('\\');
  composizione().IndiceCategoriaAuto[1] = voce.posizione;
  v.ElencoAttivo = QStringLiteral("maschera");
  RiempiElenco();
}

void OpzioniEffetti::Mnu_Cornice_Click(int indice) {
  if (indice < 0 || indice >= static_cast<int>(menu.cornici.size())) return;
  const MenuEffetti::Voce& voce = menu.cornici[static_cast<std::size_t>(indice)];
  navigatori().CategoriaCornici = voce.didascalia + QLatin1Char('\\');
  composizione().IndiceCategoriaAuto[2] = voce.posizione;
  v.ElencoAttivo = QStringLiteral("cornice");
  RiempiElenco();
}

// Unlike the other three menus this one records no position: only the category matters to the
// layouts, and the composition draws its own line from their data files.
void OpzioniEffetti::Mnu_Layout_Click(int indice) {
  if (indice < 0 || indice >= static_cast<int>(menu.layout.size())) return;
  navigatori().CategoriaLayout =
      menu.layout[static_cast<std::size_t>(indice)].didascalia + QLatin1Char('\\');
  v.ElencoAttivo = QStringLiteral("layout");
  RiempiElenco();
}

// Refreshes one label or preview and leaves the active list and the chosen numbers alone. An index
// outside 0 to 3 changes nothing.
void OpzioniEffetti::Tab(int indice) {
  switch (indice) {
    case 0:
      v.CartellaLayout =
          QStringLiteral("(") + SenzaBarra(navigatori().CategoriaLayout) + QStringLiteral(")");
      break;
    case 1:
      v.AnteprimaCornice = Voce(QStringLiteral("cornice"), 1);
      break;
    case 2:
      v.AnteprimaMaschera = Voce(QStringLiteral("maschera"), 1);
      break;
    case 3:
      v.AnteprimaSfondo =
          Voce(QStringLiteral("sfondo"), album().CategoriaSfondi == u"Onde\\" ? 7 : 1);
      break;
    default:
      break;
  }
}

void OpzioniEffetti::Miniatura(const QString& didascalia) {
  bool ok = false;
  // A personal background's number is long (seconds since 2008): read whole, as a double.
  const double numero = didascalia.trimmed().toDouble(&ok);
  // Captions that are not whole numbers from 0 up are ignored, so "07" gives 7 while "abc" or
  // "1.5" changes nothing.
  if (!ok || numero < 0 || numero != std::floor(numero)) return;
  // Frame and mask numbers are stored in 16 bits, so larger ones stop at 32767. Backgrounds use
  // the full double instead: 583920114 is kept whole there.
  const int n = numero <= 32767 ? static_cast<int>(numero) : 32767;
  StatoComposizione& s = composizione();
  if (v.ElencoAttivo == u"cornice") {
    s.NumeroCorniceAuto = static_cast<std::int16_t>(n);
    v.AnteprimaCornice = Voce(v.ElencoAttivo, n);
    v.CorniceCasuale = false;
  } else if (v.ElencoAttivo == u"sfondo") {
    s.NumeroSfondoAuto = numero;
    v.AnteprimaSfondo = Voce(v.ElencoAttivo, numero);
    v.SfondoCasuale = false;
  } else if (v.ElencoAttivo == u"maschera") {
    s.NumeroMascheraAuto = static_cast<std::int16_t>(n);
    v.AnteprimaMaschera = Voce(v.ElencoAttivo, n);
    v.MascheraCasuale = false;
  }
}

// A random choice is stored as number 0, with the preview emptied and the strip hidden, as there
// is no item to pick. The layouts list has no such choice and returns with the strip unchanged.
void OpzioniEffetti::Casuale() {
  StatoComposizione& s = composizione();
  if (v.ElencoAttivo == u"sfondo") {
    s.NumeroSfondoAuto = 0;
    v.SfondoCasuale = true;
    v.AnteprimaSfondo.clear();
  } else if (v.ElencoAttivo == u"maschera") {
    s.NumeroMascheraAuto = 0;
    v.MascheraCasuale = true;
    v.AnteprimaMaschera.clear();
    if (s.MascheraAuto == Falso) v.TabMaschere = false;
  } else if (v.ElencoAttivo == u"cornice") {
    s.NumeroCorniceAuto = 0;
    v.CorniceCasuale = true;
    v.AnteprimaCornice.clear();
    if (s.CorniceAuto == Falso) v.TabCornici = false;
  } else {
    return;
  }
  v.Striscia = false;
}

// Clicking a preview reopens its list only while that option is on; otherwise the active list
// stays.
void OpzioniEffetti::Anteprima(int indice) {
  const StatoComposizione& s = composizione();
  if (indice == 2 && s.SfondoAuto != Falso)
    v.ElencoAttivo = QStringLiteral("sfondo");
  else if (indice == 3 && s.MascheraAuto != Falso)
    v.ElencoAttivo = QStringLiteral("maschera");
  else if (indice == 4 && s.CorniceAuto != Falso)
    v.ElencoAttivo = QStringLiteral("cornice");
  else
    return;
  RiempiElenco();
}

void OpzioniEffetti::OK() {
  StatoComposizione& s = composizione();
  fondazione().DialogoAnnullato = Falso;
  // A number below 1 is replaced only with the background off; with it on, the 0 of a random
  // choice must get through to the composition.
  if (s.NumeroSfondoAuto < 1 && s.SfondoAuto == Falso) s.NumeroSfondoAuto = 1;
}

}  // namespace q4
