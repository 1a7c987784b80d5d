#include "texts/CreaTesto.h"

#include <algorithm>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/RoutineFoto.h"
#include "editing/canvas/StatoCanvas.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "texts/DialogoTesto.h"

namespace q4 {

namespace {

QString Intero(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e15) return QStringLiteral("0");
  return QString::number(static_cast<long long>(v));
}

// A property's leading number ("." as decimal point); 0 when it starts with none.
double Numero(const imaging::ImageCanvas& c, int i, const char* chiave) {
  const double v = text::Val(c.GetObjectProperty(i, QString::fromLatin1(chiave)).trimmed());
  return std::isfinite(v) ? v : 0;
}

// A whole value that must fit a 16-bit field; 0 when it does not.
std::int16_t Corto(double v) {
  return v >= -32768 && v <= 32767 ? static_cast<std::int16_t>(v) : std::int16_t{0};
}

bool Verita(const imaging::ImageCanvas& c, int i, const char* chiave) {
  return text::CBool(c.GetObjectProperty(i, QString::fromLatin1(chiave))).value_or(false);
}

// "r,g,b" of a colour number, as every text object keeps it.
QString ColoreOggetto(double colore) {
  return ColoreInStringa(static_cast<float>(colore)).replace(u';', u',');
}

}  // namespace

void CreaILtesto(imaging::ImageCanvas& canvas, int record, int slot) {
  DatiPagina* pagina = RecordPagina(record);
  if (!pagina) return;
  const DatiTesto* t = SlotTesto(*pagina, slot);
  if (!t) return;
  StatoFondazione& fond = fondazione();

  // The slot holds the text with its kind and angle ("TEXT|KIND|FONTANGLE"): the object takes
  // the text alone, or a save would store the kind and angle into the text again each time.
  const QString testo = PartiSlotTesto(t->Testo).value(0);
  const double s = std::trunc(static_cast<double>(t->Dimensione));
  const double scala = fond.ScalaTesto != 0 ? fond.ScalaTesto : 1.0;
  QString font = t->Font;
  if (CercaRigaFont(font) < 0) {
    if (fond.MsgElenco.isEmpty()) fond.MsgElenco.append(QString());
    fond.MsgElenco.append(QStringLiteral("pag. ") + QString::number(record - 2) +
                          QStringLiteral(" '") + font + QStringLiteral("'"));
    font = QStringLiteral("Arial");
  }

  const int i = canvas.AddObject();
  statoCanvas().TestoCorrente = static_cast<float>(i);
  const auto imposta = [&](const char* chiave, const QString& valore) {
    canvas.SetObjectProperty(i, QString::fromLatin1(chiave), valore);
  };
  imposta("PUTMEMO", QStringLiteral("1"));
  imposta("KIND", QStringLiteral("11"));
  imposta("MEMOBORDERSTYLE", QStringLiteral("5"));
  imposta("MEMOCHARSBRUSHSTYLE", QStringLiteral("1"));
  imposta("MEMOLINESPACE", QStringLiteral("0"));
  imposta("FONTHEIGHT", Intero(std::nearbyint(s / scala)));
  imposta("FONTNAME", font);
  imposta("HEIGHT", Intero(s + 20));
  imposta("WIDTH", Intero(std::floor(testo.size() * ((s + 10) / scala / 2.2))));
  // A slot read here holds its place in fifteenths of a canvas pixel (the older albums' slots
  // and the contact-sheet captions), where the save stores the box in pixels.
  imposta("LEFT", Intero(std::floor(t->PosX / 15.0)));
  imposta("TOP", Intero(std::floor(t->PosY / 15.0)));
  imposta("TEXT", testo);
  imposta("TEXTALIGN", QString::number(t->Allineamento));
  // A text object keeps its colour as "r,g,b": the reader of the objects file splits it at ",".
  imposta("PENCOLOR", ColoreOggetto(t->Colore));
  if (t->Grassetto != Falso) imposta("FONTBOLD", QStringLiteral("1"));
  if (t->Italico != Falso) imposta("FONTITALIC", QStringLiteral("1"));
  imposta("TEXT", testo);
  canvas.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("0"));
  // The text dialog's opening, unseen, fits the box to the lines and the font; the provisional
  // box above stays only where that cannot run.
  DialogoTesto(LegamePagina(canvas)).Apri();
}

QList<int> PagineTestiIlleggibili(imaging::ImageCanvas& appoggio) {
  QList<int> illeggibili;
  const StatoAlbum& a = album();
  for (int n = 3; n <= a.NumeroPagine - 2; ++n) {
    const QString file = FileOggettiPagina(n);
    if (!fondazione().FileSystem.FileExists(file)) continue;
    appoggio.RemoveAllObjects();
    if (!appoggio.LoadFromFileIEV(file)) illeggibili.append(n);
  }
  appoggio.RemoveAllObjects();
  return illeggibili;
}

void SegnalaTestiIlleggibili(const QList<int>& pagine) {
  if (pagine.isEmpty()) return;
  QStringList numeri;
  for (int r : pagine) numeri.append(QString::number(r - 2));
  StatoFondazione& f = fondazione();
  f.MsgRiga1 = QStringLiteral(
      "ATTENZIONE: i testi di queste pagine non si possono leggere e sono stati salvati come "
      "erano all'ultimo salvataggio:");
  f.MsgRiga2 = QStringLiteral("pagine: ") + numeri.join(QStringLiteral(", "));
  f.MsgConAnnulla = Falso;
  forms().FormMsg().ShowModal();
}

void costruisceTesti(imaging::ImageCanvas& appoggio) {
  StatoAlbum& a = album();
  for (int n = 3; n <= a.NumeroPagine - 2; ++n) {
    DatiPagina* pagina = RecordPagina(n);
    if (!pagina) continue;
    appoggio.Clear();
    appoggio.RemoveAllLayers();
    appoggio.RemoveAllObjects();
    // A free slot is saved cleared, all zeros, rather than with the defaults of a new album's
    // slots: nothing reads more of a slot without a text than its empty text.
    const bool letto = appoggio.LoadFromFileIEV(FileOggettiPagina(n));
    for (int k = 1; k <= UltimoSlot; ++k) {
      DatiTesto& t = *SlotTesto(*pagina, k);
      // A page whose objects file is missing or cannot be read keeps the texts its record
      // holds: reading nothing would empty them.
      if (letto || t.Testo.isEmpty()) t = DatiTesto{};
    }
    if (!letto) continue;
    const int oggetti = std::min(appoggio.ObjectsCount(), UltimoSlot);
    for (int i = 0; i < oggetti; ++i) {
      DatiTesto& t = *SlotTesto(*pagina, i + 1);
      const auto testo = [&](const char* chiave) {
        return appoggio.GetObjectProperty(i, QString::fromLatin1(chiave));
      };
      t.Testo = testo("TEXT") + u'|' + testo("KIND") + u'|' + testo("FONTANGLE");
      t.Font = testo("FONTNAME");
      t.Dimensione = static_cast<float>(Numero(appoggio, i, "FONTHEIGHT"));
      t.PosX = Corto(std::floor(Numero(appoggio, i, "LEFT")));
      t.PosY = Corto(std::nearbyint(Numero(appoggio, i, "TOP")));
      t.Altezza = static_cast<float>(std::floor(Numero(appoggio, i, "HEIGHT")));
      t.Larghezza = static_cast<float>(std::floor(Numero(appoggio, i, "WIDTH")));
      t.Grassetto = ComeFlag(Verita(appoggio, i, "FONTBOLD"));
      t.Italico = ComeFlag(Verita(appoggio, i, "FONTITALIC"));
      const QStringList rgb = testo("PENCOLOR").split(u',');
      const auto parte = [&](int p) -> std::int16_t {
        if (p >= rgb.size()) return 0;
        const double v = std::nearbyint(text::Val(rgb[p].trimmed()));
        return v >= 0 && v <= 255 ? static_cast<std::int16_t>(v) : std::int16_t{0};
      };
      t.Colore = StringaInColore(parte(0), parte(1), parte(2));
      const double allineamento = std::nearbyint(Numero(appoggio, i, "TEXTALIGN"));
      t.Allineamento = allineamento >= 0 && allineamento <= 255
                           ? static_cast<std::uint8_t>(allineamento)
                           : std::uint8_t{0};
    }
  }
}

EsitoTesti ricostruisceTesti(imaging::ImageCanvas& tela) {
  EsitoTesti esito;
  StatoAlbum& a = album();
  for (int n = 3; n <= a.NumeroPagine - 2; ++n) {
    const DatiPagina* pagina = RecordPagina(n);
    if (!pagina) continue;
    const int ultimo = OggettiDaiTesti(tela, *pagina);
    if (ultimo >= 0) statoCanvas().TestoCorrente = static_cast<float>(ultimo);
    if (!tela.SaveToFileIEV(FileOggettiPagina(n))) esito.pagineNonScritte.append(n);
  }
  return esito;
}

}  // namespace q4
