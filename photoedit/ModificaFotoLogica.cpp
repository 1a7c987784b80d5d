/*
 * Converts a photo slot's stored text fields into bounded numbers and back, and does the
 * arithmetic behind the scales, entry boxes, crop rectangle and page steps. ValoriDaSlot reads the
 * fields into a ValoriFoto, the row functions work out or change one value at a time, and
 * ScriviValoriNelloSlot turns the result back into text. The retouch note chooses between source
 * photo and processed copy, so a copy has to be on disk before its note is set. Apart from the
 * folders and mode read from fondazione(), results depend on the arguments and the image files.
 */
#include "photoedit/ModificaFotoLogica.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "album/AnteprimeFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// Rounds by the current floating-point mode, by default halves to even: 2.5 gives 2 and 3.5 gives
// 4.
double ArrotondaPari(double v) { return std::nearbyint(v); }

// The parts of a stored field "a;b;c" read by the one number reader; a missing part is 0.
double Parte(const QString& campo, int i) {
  const QStringList parti = campo.split(u';');
  if (i >= parti.size()) return 0;
  const double v = ValoreNumero(parti[i]);
  // Infinity and NaN become 0 here because callers clamp and cast the result to int, and a NaN
  // would pass through the clamp.
  return std::isfinite(v) ? v : 0;
}

QString UnisciTre(const QString& a, const QString& b, const QString& c) {
  return a + u';' + b + u';' + c;
}

}  // namespace

bool InModoSfondi() { return fondazione().ModificaSfondo == ModoSfondi; }

// ---- the colour and tone values ---------------------------------------------------------------

ValoriFoto ValoriDaSlot(const DatiFoto& slot) {
  ValoriFoto v;
  if (!slot.LumContrSatur.isEmpty()) {
    v.Luminosita = int(std::clamp(ArrotondaPari(Parte(slot.LumContrSatur, 0)), -100.0, 100.0));
    v.Contrasto = int(std::clamp(ArrotondaPari(Parte(slot.LumContrSatur, 1)), -100.0, 100.0));
    v.Saturazione = int(std::clamp(ArrotondaPari(Parte(slot.LumContrSatur, 2)), -100.0, 100.0));
  }
  if (!slot.VariazioneColori.isEmpty()) {
    // Coefficients back to values: 1.21 gives 21 (in single precision, as they were written).
    const auto valore = [&](int i) {
      // Coefficient 1 is neutral and gives 0; 0 gives -100, and 2 or more is held at 100.
      return std::clamp(float(Parte(slot.VariazioneColori, i)) * 100.0f - 100.0f, -100.0f, 100.0f);
    };
    v.Rosso = valore(0);
    v.Verde = valore(1);
    v.Blu = valore(2);
  }
  v.Grigio = slot.Grigio != Falso;
  if (!slot.Riflette.isEmpty()) {
    // Only the parity of the rounded number counts, whatever its sign: 1, -1 and 3 mean mirrored,
    // 0 and 2 not.
    v.RiflessoOrizz = std::fmod(std::fabs(ArrotondaPari(Parte(slot.Riflette, 0))), 2.0) != 0;
    v.RiflessoVert = std::fmod(std::fabs(ArrotondaPari(Parte(slot.Riflette, 1))), 2.0) != 0;
  }
  return v;
}

// Inverse of the conversion in ValoriDaSlot: 21 gives 1.21, 0 gives the neutral 1 and -100 gives
// 0.
float CoefficienteColore(float valore) { return (valore + 100.0f) * 0.01f; }

// All four fields are overwritten even for neutral values, so an empty colour field comes back as
// three coefficients of 1. The retouch note and the photo names are not touched.
void ScriviValoriNelloSlot(DatiFoto& slot, const ValoriFoto& v) {
  slot.Riflette = text::StrLong(v.RiflessoOrizz) + u';' + text::StrLong(v.RiflessoVert);
  slot.VariazioneColori = UnisciTre(text::StrSingle(CoefficienteColore(v.Rosso)),
                                    text::StrSingle(CoefficienteColore(v.Verde)),
                                    text::StrSingle(CoefficienteColore(v.Blu)));
  slot.LumContrSatur = UnisciTre(text::StrLong(v.Luminosita), text::StrLong(v.Contrasto),
                                 text::StrLong(v.Saturazione));
  slot.Grigio = ComeFlag(v.Grigio);
}

DatiFoto SlotConValori(const DatiFoto& slot, const ValoriFoto& v) {
  DatiFoto copia = slot;
  ScriviValoriNelloSlot(copia, v);
  return copia;
}

void ValoriGrigio(ValoriFoto& v) {
  v.Grigio = true;
  v.Luminosita = v.Contrasto = v.Saturazione = 0;
  v.Rosso = v.Verde = v.Blu = 0;
}

void ValoriSeppia(ValoriFoto& v) {
  // Has to come first: it zeroes the colours, so called after the assignments it would wipe the
  // tint.
  ValoriGrigio(v);
  v.Rosso = 1.4f * 15.0f;  // 21
  v.Verde = 1.4f * 8.0f;   // 11.2
  v.Blu = 0;
}

// ---- the adjustment rows ----------------------------------------------------------------------

int LarghezzaScala(Riga r) { return RigaDiTono(r) ? 176 : 184; }

double ValoreDellaRiga(const ValoriFoto& v, Riga r) {
  switch (r) {
    case Riga::Luminosita:
      return v.Luminosita;
    case Riga::Contrasto:
      return v.Contrasto;
    case Riga::Saturazione:
      return v.Saturazione;
    case Riga::Rosso:
      return v.Rosso;
    case Riga::Verde:
      return v.Verde;
    case Riga::Blu:
      return v.Blu;
  }
  return 0;
}

void ImpostaValoreRiga(ValoriFoto& v, Riga r, double valore) {
  // A non-finite value leaves the row as it was; past this point the cast to int is within range.
  if (!std::isfinite(valore)) return;
  const double x = std::clamp(valore, -ValoreMassimo, ValoreMassimo);
  const int intero = int(ArrotondaPari(x));
  switch (r) {
    case Riga::Luminosita:
      v.Luminosita = intero;
      break;
    case Riga::Contrasto:
      v.Contrasto = intero;
      break;
    case Riga::Saturazione:
      v.Saturazione = intero;
      break;
    case Riga::Rosso:
      v.Rosso = float(x);
      break;
    case Riga::Verde:
      v.Verde = float(x);
      break;
    case Riga::Blu:
      v.Blu = float(x);
      break;
  }
}

// The two sides use different offsets, as the traces show: x = 80 gives -10 with the mark at 77, x
// = 100 gives 12 with the mark at 98. On the left the mark follows the held value, on the right it
// follows the click itself.
ClicScala ClicSullaScala(int x) {
  constexpr int c = CentroBarretta;
  if (x < c) {
    const double valore = std::max(double(x - c - 3), -ValoreMassimo);
    return {valore, c + int(valore)};
  }
  if (x > c) {
    const double valore = std::min(double(x - c - LarghezzaTacca / 2), ValoreMassimo);
    return {valore, x - LarghezzaTacca};
  }
  return {0, c};
}

// Gives 87 for a tone row, equal to CentroBarretta, and 91 for the wider colour rows.
int TaccaCentrata(Riga r) { return (LarghezzaScala(r) - LarghezzaTacca) / 2; }

int TaccaDelValore(Riga r, double valore) {
  const int w = LarghezzaScala(r);
  const double x = w / 2 + (std::isfinite(valore) ? ArrotondaPari(valore) : 0);
  // The mark stops before the value does: on a tone row 100 would land on 188 and is held at 174,
  // -100 on -12 and is held at 0. Clamping precedes the cast.
  return int(std::clamp(x, 0.0, double(w - LarghezzaTacca)));
}

std::optional<double> PassoRiga(Riga r, double valore, int passo) {
  const double nuovo = std::clamp(valore + passo, -ValoreMassimo, ValoreMassimo);
  // Compared after clamping, so a partial last step still counts: 99.5 plus 1 gives 100, and only
  // the next call returns nothing.
  if (nuovo == valore) return std::nullopt;
  if (RigaDiTono(r)) return ArrotondaPari(nuovo);
  // Passed through float so the step yields exactly what ValoriFoto can hold for a colour.
  return double(float(nuovo));
}

QString TestoValore(Riga r, double valore) {
  if (RigaDiTono(r)) return text::CStrLong((long long)ArrotondaPari(valore));
  return text::CStrSingle(float(valore));
}

QString TestoValoreMemorizzato(Riga r, double valore) {
  if (RigaDiTono(r)) return text::StrLong((long long)ArrotondaPari(valore)).trimmed();
  return text::StrSingle(float(valore)).trimmed();
}

// Text and value are settled separately: "150" becomes "100" with value 100, while "12,6" in a
// tone row keeps its text and yields 13. An empty colour box, or an empty tone box left without
// Enter, comes back unchanged with no value.
EsitoCasella ApplicaCasella(Riga r, const QString& testo, bool invio) {
  EsitoCasella e{testo, std::nullopt};
  if (invio && RigaDiTono(r) && testo.trimmed().isEmpty()) e.testo = QStringLiteral("0");
  const std::optional<double> letto = LeggiNumero(e.testo);
  if (!letto || !std::isfinite(*letto)) return e;
  double v = *letto;
  if (v > ValoreMassimo) {
    e.testo = QStringLiteral("100");
    v = ValoreMassimo;
  } else if (v < -ValoreMassimo) {
    e.testo = QStringLiteral("-100");
    v = -ValoreMassimo;
  }
  e.valore = RigaDiTono(r) ? ArrotondaPari(v) : double(float(v));
  return e;
}

bool CarattereAmmesso(int keyAscii) { return keyAscii == 8 || (keyAscii >= 44 && keyAscii <= 57); }

// ---- the retouch note and the processed copy --------------------------------------------------

QString TipoNota(const QString& nota) { return nota.section(u'|', 0, 0).trimmed(); }

// Only the part between the first and second bar survives: with `tipo` "ritaglio", "x|1,25|y"
// becomes "ritaglio|1,25".
QString NotaDopo(const QString& vecchia, const QString& tipo) {
  const qsizetype barra = vecchia.indexOf(u'|');
  const QString rapporto = barra < 0 ? QString() : vecchia.mid(barra + 1).section(u'|', 0, 0);
  return tipo + u'|' + rapporto.trimmed();
}

QString FotoOrigineDelloSlot(const DatiFoto& slot) {
  return FileNellaCartella(fondazione().PercorsoFotoOrigine, slot.NomeFotoOrigine);
}

// The path depends on the photo's name alone, so slots with the same NomeFotoOrigine share one
// copy.
QString CopiaElaborataDelloSlot(const DatiFoto& slot) {
  return FileNellaCartella(PercorsoCopiaFoto(), slot.NomeFotoOrigine);
}

// The note alone decides and the disk is not consulted: a note set without its copy would point to
// a missing or outdated file.
QString ImmagineDiPartenza(const DatiFoto& slot) {
  return TipoNota(slot.ParamRitaglio).isEmpty() ? FotoOrigineDelloSlot(slot)
                                                : CopiaElaborataDelloSlot(slot);
}

bool ScriviCopiaElaborata(const DatiFoto& slot, const QImage& immagine, QString& errore) {
  if (immagine.isNull()) {
    errore = QStringLiteral("nessuna immagine da salvare");
    return false;
  }
  const QString destinazione = CopiaElaborataDelloSlot(slot);
  if (destinazione.isEmpty()) {
    errore = QStringLiteral("nome della foto non valido: %1").arg(slot.NomeFotoOrigine);
    return false;
  }
  // The copy lies directly inside "CopiaFoto", never through a link, never anywhere else.
  const QString cartella = QFileInfo(PercorsoCopiaFoto()).canonicalFilePath();
  // The parent folder is compared, not the file, because a first copy does not exist yet and would
  // have no canonical path. Both sides are canonical, so different spellings of one folder match;
  // a missing folder gives an empty path and is refused.
  const QFileInfo info(destinazione);
  if (cartella.isEmpty() || QFileInfo(info.absolutePath()).canonicalFilePath() != cartella ||
      info.isSymLink()) {
    errore = QStringLiteral("cartella delle copie non valida: %1").arg(destinazione);
    return false;
  }
  return imaging::WriteImageFile(destinazione, immagine, 100, 300, Qt::white, errore);
}

// ---- the background mode ----------------------------------------------------------------------

QString FileFotoTemp(const QString& fotoInLavoro) {
  const QString nome = QFileInfo(fotoInLavoro).fileName();
  // The last dot counts: "a.b.png" gives "fotoTemp.png", and a name without a dot gives
  // "fotoTemp.".
  const qsizetype punto = nome.lastIndexOf(u'.');
  const QString estensione = punto < 0 ? QString() : nome.mid(punto + 1);
  return QDir(fondazione().PercorsoDati).filePath(QStringLiteral("fotoTemp.") + estensione);
}

// ---- the reduced copy -------------------------------------------------------------------------

QSize DimensioneRidotta(QSize foto, bool sfondo, float rapportoDim, const QString& formato) {
  if (foto.isEmpty()) return foto;
  bool perLarghezza;
  if (sfondo) {
    if (formato == QLatin1String("orizz"))
      perLarghezza = true;
    else if (formato == QLatin1String("vert"))
      perLarghezza = false;
    else
      return foto;
  } else {
    perLarghezza = rapportoDim >= 1;
  }
  // The -1 marks the side to be derived from the photo's ratio: 3000 x 2000 by width becomes 752
  // wide and about 501 high.
  return perLarghezza ? imaging::ResolveSize(foto, LarghezzaAnteprimaModifica, -1)
                      : imaging::ResolveSize(foto, -1, AltezzaAnteprimaModifica);
}

QImage RiduciFoto(const QString& percorso, bool sfondo, float rapportoDim, const QString& formato,
                  QString& errore) {
  // Must pick the same side as DimensioneRidotta, which sets the final size below; otherwise the
  // decoded picture would be resampled along the wrong side.
  const bool perLarghezza = sfondo ? formato == QLatin1String("orizz") : rapportoDim >= 1;
  if (sfondo && !perLarghezza && formato != QLatin1String("vert")) {
    imaging::LoadedImage intera;  // a square album's background is not reduced
    if (!imaging::ReadImageFile(percorso, intera, errore)) return {};
    return intera.image;
  }
  // Decoded straight at the preview's width (or height): a JPEG scales in the DCT.
  const int maxW = perLarghezza ? LarghezzaAnteprimaModifica : imaging::kMaxSide;
  // The side that does not decide gets the general maximum, so it does not shrink the picture
  // further.
  const int maxH = perLarghezza ? imaging::kMaxSide : AltezzaAnteprimaModifica;
  QImage img;
  if (!imaging::ReadThumbnail(percorso, maxW, maxH, false, img, errore)) return {};
  // A smaller photo is enlarged to the preview's side.
  const QSize meta = DimensioneRidotta(img.size(), sfondo, rapportoDim, formato);
  // The target is computed from the decoded picture: 400 x 300 by width is enlarged to 752 x 564.
  if (img.size() != meta) img = imaging::Resampled(img, meta.width(), meta.height(), 0);
  return img;
}

// ---- the crop selection -----------------------------------------------------------------------

QRect SelezioneIniziale(QSize immagine) {
  const auto margine = [](int lato) { return lato < 200 ? lato / 4 : 50; };
  const int mx = margine(immagine.width()), my = margine(immagine.height());
  // QRect's corners are inclusive, hence the -1: a side of 1000 runs from 50 to 949, 900 pixels. A
  // side under 4 gets margin 0 and is selected whole.
  return QRect(QPoint(mx, my), QPoint(immagine.width() - mx - 1, immagine.height() - my - 1));
}

// Not exactly reversible: 900 pixels show as 76 mm, and 76 mm typed back through SelezioneDigitata
// gives 898 pixels.
QSize MisureInMillimetri(const QRect& s) {
  return QSize(int(ArrotondaPari(s.width() / PixelPerMillimetro)),
               int(ArrotondaPari(s.height() / PixelPerMillimetro)));
}

QRect SelezioneDigitata(const QRect& attuale, double larghezzaMm, double altezzaMm,
                        QSize immagine) {
  // The inner max keeps the clamp's bounds in order for an empty picture, where width - 1 would be
  // -1.
  const int l = std::clamp(attuale.left(), 0, std::max(immagine.width() - 1, 0));
  const int t = std::clamp(attuale.top(), 0, std::max(immagine.height() - 1, 0));
  const auto lato = [](double mm, int spazio) {
    if (!std::isfinite(mm) || mm <= 0) return 0;
    // Limited as a double before the cast, so a huge number cannot overflow int. With the left
    // edge at 50 in a picture 1000 wide, 100 mm asks for 1181 pixels and gets 950. Zero, negative
    // or non-finite input gives an empty side.
    return int(std::min(ArrotondaPari(mm * PixelPerMillimetro), double(spazio)));
  };
  const int w = lato(larghezzaMm, immagine.width() - l);
  const int h = lato(altezzaMm, immagine.height() - t);
  return QRect(l, t, w, h);
}

// ---- the viewer -------------------------------------------------------------------------------

int PosizioneNellaStriscia(const DatiPagina& pagina, int slot) {
  // The range test must precede the indexing. With slots 1, 3 and 4 filled, slot 4 gives 2; slot 1
  // also gives 0, so 0 does not prove that a slot is empty.
  if (slot < 1 || slot > UltimoSlot || pagina.Foto[size_t(slot)].NomeFotoLocale.isEmpty()) return 0;
  int k = 0;
  for (int s = 1; s < slot; ++s)
    if (!pagina.Foto[size_t(s)].NomeFotoLocale.isEmpty()) ++k;
  return k;
}

int PaginaSuccessiva(int vista, int numeroPagine, bool& ricarica) {
  const int ultima = numeroPagine - 2;
  // `ricarica` is written on every call. With 12 pages the last is 10: from 9 it moves to 10, from
  // 10 it stays.
  ricarica = vista < ultima;
  return ricarica ? vista + 1 : vista;
}

int PaginaPrecedente(int vista, bool& ricarica) {
  // From 4 it moves to 3; at 3 or below the page stays as it is.
  ricarica = vista > 3;
  return ricarica ? vista - 1 : vista;
}

}  // namespace q4
