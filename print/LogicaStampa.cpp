#include "print/LogicaStampa.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "album/SfondoPagina.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/NomeEstensione.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/TextObjects.h"
#include "platform/text/Numeri.h"

namespace q4 {

RecordLavoro RecordDelLavoro(int numeroPagine, bool intervallo, int daPagina, int aPagina) {
  RecordLavoro r{2, numeroPagine - 2};
  if (intervallo) {
    r.primo = std::max(r.primo, daPagina + 2);
    r.ultimo = std::min(r.ultimo, aPagina + 2);
  }
  return r;
}

// ---- print copies -------------------------------------------------------------------------

QString EstensioneCopiaStampa(const QString& nomeFotoOrigine) {
  return DividiNomeFile(nomeFotoOrigine).estensione.mid(1).toLower();
}

QString NomeCopiaStampa(const DatiFoto& slot) {
  if (slot.NomeFotoLocale.isEmpty()) return {};
  const QString base = BaseNomeFile(slot.NomeFotoLocale);
  if (base.isEmpty()) return {};
  const QString estensione = EstensioneCopiaStampa(slot.NomeFotoOrigine);
  return estensione.isEmpty() ? base : base + u'.' + estensione;
}

QString TipoRitaglio(const QString& paramRitaglio) {
  return paramRitaglio.section(u'|', 0, 0).trimmed().toLower();
}

std::optional<QRect> RettangoloRitaglio(const QString& tipo, int larghezzaFoto) {
  const QStringList parti = tipo.split(u';');
  if (parti.size() < 4 || larghezzaFoto <= 0) return std::nullopt;
  const double k = larghezzaFoto / 700.0;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<double> n = text::NumeroDecimale(parti[i]);
    if (!n) return std::nullopt;
    v[i] = int(std::floor(k * *n));
  }
  if (v[2] <= v[0] || v[3] <= v[1]) return std::nullopt;
  return QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
}

// ---- the bleed, the sizes -----------------------------------------------------------------

std::optional<int> AbbondanzaDelLavoro(const ParametriAbb& parametri, const QString& formato,
                                       bool laser) {
  const bool vale = formato == u"quad"
                        ? (parametri.AbbondanzaLaser() || parametri.AbbondanzaFotografica())
                        : (laser ? parametri.AbbondanzaLaser() : parametri.AbbondanzaFotografica());
  if (!vale) return 0;
  const std::optional<double> mm = AbbondanzaMillimetri(parametri.righe[4]);
  if (!mm) return std::nullopt;
  return int(std::nearbyint(*mm * 12));
}

QSize MisuraFoglio(const MisurePagina& m, int b) {
  return {2 * m.larghezza + 2 * b, m.altezza + 2 * b};
}

std::vector<std::pair<int, int>> CoppieFogli(int pagineAlbum, int opzione) {
  std::vector<std::pair<int, int>> coppie;
  for (int nn = opzione == 2 ? 1 : 0; nn <= pagineAlbum; nn += 2)
    coppie.emplace_back(nn, nn + 1 <= pagineAlbum ? nn + 1 : -1);
  return coppie;
}

QSizeF CartaPdf(QSize pixel) {
  return {pixel.width() * 72.0 / 300.0, pixel.height() * 72.0 / 300.0};
}

QString CreatorePdfSenzaEdizione(const QString& creatoreFogli) {
  if (!creatoreFogli.isEmpty() && creatoreFogli.back().isDigit()) return creatoreFogli.chopped(1);
  return creatoreFogli;
}

// ---- the cover ----------------------------------------------------------------------------

double LarghezzaDorso(double spessoreCarta, int numeroPagine, int paginePerFoglio) {
  constexpr double PixelPerMm = 11.81144;
  const double fogli = paginePerFoglio > 0 ? double(numeroPagine - 4) / paginePerFoglio : 0;
  return float(2 * PixelPerMm + PixelPerMm * spessoreCarta * fogli);
}

QSize MisuraCopertina(const QString& formato, bool laser, bool invertito) {
  if (formato == u"quad") return {7088, 3544};
  const bool tipoLaser = invertito ? !laser : laser;
  if (formato == u"vert") return tipoLaser ? QSize(4961, 3508) : QSize(4796, 3602);
  return tipoLaser ? QSize(7016, 2480) : QSize(7205, 2398);
}

int LarghezzaSchermoCopertina(const QString& formato) { return formato == u"vert" ? 500 : 640; }

// ---- the print background -----------------------------------------------------------------

namespace {

QString CartellaFormato(const QString& formato) {
  if (formato == u"vert") return QStringLiteral("Modello_V");
  if (formato == u"quad") return QStringLiteral("Modello_Q");
  return QStringLiteral("Modello_O");
}

}  // namespace

bool SfondoStampaPersonale(double numero, const DatiPagina& pagina) {
  return numero != 0 && pagina.Sfondo.contains(u"personalizzati");
}

QString sceltaModello(double numero, const DatiPagina& pagina, const QString& formato,
                      int numeroModelloStampa, const TabellaSfondiPersonali& tabella) {
  const QString stampa = CartellaFormato(formato) + QStringLiteral("/modelli stampa/");
  if (numero == 0) {
    return PercorsoProgrammaLettura(
        stampa + (formato == u"quad"
                      ? QStringLiteral("modello_0.jpg")
                      : QStringLiteral("modello_0_%1.jpg").arg(numeroModelloStampa)));
  }
  if (SfondoStampaPersonale(numero, pagina)) {
    const int riga = CercaRigaSfondo(text::CStrDouble(numero), tabella);
    if (riga <= 0 || std::size_t(riga) >= tabella.size()) return {};
    const RigaSfondoPersonale& r = tabella[std::size_t(riga)];
    if (r[ColNomeFile].isEmpty()) return {};
    return QString(r[ColCartellaStampa] + r[ColNomeFile]).replace(u'\\', u'/');
  }
  QString categoria = pagina.Sfondo.section(u'|', 0, 0).trimmed();
  if (categoria.isEmpty()) return {};
  categoria.replace(u'\\', u'/');
  if (!categoria.endsWith(u'/')) categoria += u'/';
  return PercorsoProgrammaLettura(stampa + categoria + NumeroDueCifre(numero) +
                                  QStringLiteral(".jpg"));
}

// ---- texts --------------------------------------------------------------------------------

namespace {

double NumeroProprieta(const imaging::ImageCanvas& c, int i, const char* chiave) {
  const QString t = c.GetObjectProperty(i, QString::fromLatin1(chiave));
  return text::NumeroDecimale(t).value_or(0);
}

QString Intero(double v) { return QString::number(qint64(std::floor(v))); }

}  // namespace

void scriveTesto(imaging::ImageCanvas& c, double s, int b) {
  // The canvas keeps a box's letters its fixed margin inside the box at any size: at print size
  // the box is brought in by what that margin lacks against the screen's, scaled, so its lines
  // start, wrap and end where the editor shows them.
  const double rientro = imaging::kMemoMargin * (s - 1);
  for (int i = 0; i < c.ObjectsCount(); ++i) {
    const bool memo = c.GetObjectProperty(i, QStringLiteral("KIND")) == u"11";
    const double fh = NumeroProprieta(c, i, "FONTHEIGHT");
    double l = NumeroProprieta(c, i, "LEFT") * s, t = NumeroProprieta(c, i, "TOP") * s,
           w = NumeroProprieta(c, i, "WIDTH") * s, h = NumeroProprieta(c, i, "HEIGHT") * s;
    if (memo) {
      c.SetObjectProperty(i, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("5"));
      // The lines as far apart as the screen's, scaled: the font table's print spacing would
      // put each line lower than the editor shows it.
      c.SetObjectProperty(i, QStringLiteral("MEMOLINESPACE"),
                          Intero(NumeroProprieta(c, i, "MEMOLINESPACE") * s));
      l += rientro;
      t += rientro;
      w = std::max(1.0, w - 2 * rientro);
      h = std::max(1.0, h - 2 * rientro);
    }
    // A single line keeps its scaled box: it turns about the box's centre, and a wider box
    // would move a centred, right-aligned or turned line off the place the screen shows.
    // The size scaled as it is: the canvas draws a fraction of a size, and a whole one would
    // print a line up to half a per cent wider or narrower than the screen shows it.
    c.SetObjectProperty(i, QStringLiteral("FONTHEIGHT"), text::CStrDouble(fh * s));
    // Each edge of the box taken down on its own, so the far edge and the centre stand within a
    // pixel of their place too.
    const double sinistra = std::floor(l), alto = std::floor(t);
    c.SetObjectProperty(i, QStringLiteral("LEFT"), QString::number(b + qint64(sinistra)));
    c.SetObjectProperty(i, QStringLiteral("TOP"), QString::number(b + qint64(alto)));
    c.SetObjectProperty(i, QStringLiteral("WIDTH"), Intero(std::floor(l + w) - sinistra));
    c.SetObjectProperty(i, QStringLiteral("HEIGHT"), Intero(std::floor(t + h) - alto));
    c.SetObjectProperty(i, QStringLiteral("TEXT"), c.GetObjectProperty(i, QStringLiteral("TEXT")));
  }
}

void scriveTestoCopertina(imaging::ImageCanvas& c, double s, int b) { scriveTesto(c, s, b); }

QString SelezionaCoefic(const QString& stile) {
  static const char* const liste[9] = {"1.5,1.57,1.5,1.5", "1.85,1.9,0,0", "1.55,1.55,1.57,1.57",
                                       "1.65,0,0,0",       "1.57,0,0,0",   "1.77,1.77,1.77,1.77",
                                       "1.57,1.57,0,0",    "1.45,1.5,0,0", "1.55,1.55,1.55,1.55"};
  const StatoFondazione& f = fondazione();
  for (int i = 1; i <= f.NumeroFont && std::size_t(i) < f.RigheFont.size(); ++i) {
    if (f.RigheFont[std::size_t(i)].section(u',', 0, 0).trimmed() == stile)
      return i <= 9 ? QString::fromLatin1(liste[i - 1]) : QString();
  }
  return {};
}

void salvaDatiFonts() {}

int LeggeDatiFonts() { return 0; }

}  // namespace q4
