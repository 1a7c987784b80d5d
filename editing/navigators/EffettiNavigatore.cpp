/*
 * Builds the file names, descriptors and history names of numbered masks and frames, and writes
 * masks, frames and page tones into the album's records. A mask and a frame exclude each other on
 * a slot, so setting one clears the other, after the shadow has been taken out. Grey and sepia are
 * the third and fourth "|" fields of the background descriptor; CambiaTono switches them there,
 * brings the caller's flags and the two buttons into line, and then starts the page update.
 */
#include "editing/navigators/EffettiNavigatore.h"

#include <cmath>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/SfondoPagina.h"
#include "editing/pages/ModelliSfondo.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/FinestraFoto.h"
#include "platform/text/Numeri.h"

namespace q4 {

QString DueCifre(int n) { return NumeroDueCifre(n); }

QStringList FileNumerati(int quanti) {
  QStringList f;
  for (int i = 1; i <= quanti; ++i) f.append(DueCifre(i) + QStringLiteral(".jpg"));
  return f;
}

QStringList ModelliDellaCartella(const QStringList& nomi) {
  QStringList f;
  for (const QString& n : nomi) {
    if (n == u"." || n == u".." || !n.right(3).toLower().endsWith(u"jpg")) continue;
    // The name is made again from the number it starts with, so any text after the digits is lost:
    // "12_blu.jpg" is listed as "12.jpg".
    f.append(DueCifre(static_cast<int>(text::Val(n))) + QStringLiteral(".jpg"));
  }
  return f;
}

double NumeroDelFile(const QString& percorso) {
  const qsizetype sep = std::max(percorso.lastIndexOf(u'/'), percorso.lastIndexOf(u'\\'));
  return text::Val(QStringView(percorso).mid(sep + 1));
}

QString CartellaOrientamentoMaschere(const QString& lettera) {
  const QString l = lettera.toUpper();
  if (l == u"V") return QStringLiteral("pagine/verticali/");
  if (l == u"O") return QStringLiteral("pagine/orizzontali/");
  if (l == u"Q") return QStringLiteral("pagine/quadrate/");
  return QString();
}

// A mask's descriptor takes the plain number, a frame's the DueCifre form; the history names use
// DueCifre for both.
QString DescrittoreMaschera(const QString& categoria, int numero) {
  return categoria + QString::number(numero);
}
QString DescrittoreCornice(const QString& categoria, int numero) {
  return categoria + DueCifre(numero);
}

int NumeroDidascalia(const QString& didascalia) {
  // nearbyint, in the default rounding mode, takes a half to the even neighbour: 2.5 gives 2 and
  // 3.5 gives 4.
  return static_cast<int>(std::nearbyint(text::Val(didascalia)));
}

QString PassoStoriaMaschera(const QString& categoria, int numero) {
  return categoria + QStringLiteral(" nr. ") + DueCifre(numero);
}
QString PassoStoriaCornice(const QString& categoria, int numero) {
  return QStringLiteral("cornice ") + categoria + QStringLiteral(" nr. ") + DueCifre(numero);
}

// The layer is dressed again (or its page built again) from the record, whose corner is the
// grown layer's while the photo has a shadow: the shadow goes with that corner moved back to the
// photo's own, or the photo would move up and left by the shadow's reach.
void ApplicaMascheraAlloSlot(DatiFoto& slot, const QString& descrittore) {
  OmbraNelRecord(slot, 0);
  slot.Cornice.clear();
  slot.Maschera = descrittore;
}

void ApplicaCorniceAlloSlot(DatiFoto& slot, const QString& descrittore) {
  OmbraNelRecord(slot, 0);
  slot.Maschera.clear();
  slot.Cornice = descrittore;
}

bool FotoPngPsd(const QString& nomeFotoOrigine) {
  const QString n = nomeFotoOrigine.toLower();
  return n.contains(u".png") || n.contains(u".psd");
}

std::vector<int> SlotDellAmbito(const DatiPagina& pagina, OperaEffetto opera) {
  std::vector<int> slot;
  for (int k = 1; k <= UltimoSlot; ++k) {
    const DatiFoto& f = pagina.Foto[static_cast<std::size_t>(k)];
    if (f.NomeFotoLocale.isEmpty()) continue;
    // Locked photos and PNG or PSD sources are passed over only when an effect is being applied;
    // for other operations every filled slot is in scope.
    if (opera == OperaEffetto::Applica && (f.Bloccata != Falso || FotoPngPsd(f.NomeFotoOrigine)))
      continue;
    slot.push_back(k);
  }
  return slot;
}

Tonalita TonalitaDelDescrittore(const QString& descrittore) {
  const QStringList p = descrittore.split(u'|');
  // value() gives an empty text for a field that is not there, so a descriptor with fewer than
  // four fields can be read without a length check.
  return {text::FlagTrue(p.value(2)), text::FlagTrue(p.value(3))};
}

namespace {
QString Testa(const QString& descrittore) {
  const QStringList p = descrittore.split(u'|');
  return p.value(0).trimmed() + QStringLiteral(" | ") + p.value(1).trimmed();
}
}  // namespace

QString DescrittoreDopoGrigio(const QString& descrittore) {
  const bool era = TonalitaDelDescrittore(descrittore).grigio;
  return Testa(descrittore) +
         (era ? QStringLiteral(" | False | False") : QStringLiteral(" | True | False"));
}

QString DescrittoreDopoSeppia(const QString& descrittore) {
  const bool era = TonalitaDelDescrittore(descrittore).seppia;
  return Testa(descrittore) +
         (era ? QStringLiteral(" | False | False") : QStringLiteral(" | false | True"));
}

void CambiaTono(FinestraFoto& ff, Tono tono, Flag& grigio, Flag& seppia,
                const std::function<void()>& ricarica) {
  DatiPagina* pagina = RecordCorrente();
  if (!pagina || !ff.pagina) return;
  const bool inGrigio = tono == Tono::Grigio;
  const Tonalita t = TonalitaDelDescrittore(pagina->Sfondo);
  // Read before the descriptor is rewritten below. The record decides whether the tone was on, not
  // the caller's flags, which are only written.
  const bool era = inGrigio ? t.grigio : t.seppia;
  pagina->Sfondo =
      inGrigio ? DescrittoreDopoGrigio(pagina->Sfondo) : DescrittoreDopoSeppia(pagina->Sfondo);
  (inGrigio ? grigio : seppia) = ComeFlag(!era);
  ui::PictureBox* questo = inGrigio ? ff.pagina->PictGrigio : ff.pagina->PictSeppia;
  ui::PictureBox* altro = inGrigio ? ff.pagina->PictSeppia : ff.pagina->PictGrigio;
  const auto mostra = [&ff](ui::PictureBox* p, const char* nome) {
    if (ff.MostraPulsante) ff.MostraPulsante(p, QString::fromLatin1(nome), true);
  };
  if (era) {
    mostra(questo, "Pict_applica_norm");
  } else {
    (inGrigio ? seppia : grigio) = Falso;
    mostra(questo, "Pict_applica_press");
    mostra(altro, "Pict_applica_norm");
  }
  // Set before the update, so that `ricarica` or the standard update already runs with no photo
  // slot current, slots being numbered from 1.
  album().FotoCorrente = 0;
  if (ricarica)
    ricarica();
  else
    AggiornaModelloGrigioSeppia(*ff.pagina);
}

}  // namespace q4
