#include "texts/CreaTesto.h"

#include <cmath>

#include "album/DatiAlbum.h"
#include "editor/StatoEditor.h"
#include "foundation/RoutineFoto.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

namespace {

QString Intero(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e15) return QStringLiteral("0");
  return QString::number(static_cast<long long>(v));
}

}  // namespace

void CreaILtesto(imaging::ImageCanvas& canvas, int record, int slot) {
  DatiPagina* pagina = RecordPagina(record);
  if (!pagina) return;
  const DatiTesto* t = SlotTesto(*pagina, slot);
  if (!t) return;
  StatoFondazione& fond = fondazione();

  const QString testo = t->Testo;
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
  editor().TestoCorrente = static_cast<float>(i);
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
  imposta("LEFT", Intero(std::floor(t->PosX / 15.0)));
  imposta("TOP", Intero(std::floor(t->PosY / 15.0)));
  imposta("TEXT", testo);
  imposta("TEXTALIGN", QString::number(t->Allineamento));
  // A text object keeps its colour as "r,g,b": the reader of the objects file splits it at ","
  // (the colour string of the shared routines joins the parts with ";").
  imposta("PENCOLOR", ColoreInStringa(t->Colore).replace(u';', u','));
  if (t->Grassetto != Falso) imposta("FONTBOLD", QStringLiteral("1"));
  if (t->Italico != Falso) imposta("FONTITALIC", QStringLiteral("1"));
  imposta("TEXT", testo);
  canvas.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("0"));
}

}  // namespace q4
