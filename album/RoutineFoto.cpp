#include "album/RoutineFoto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "album/SfondiPersonali.h"
#include "album/SfondoPagina.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/form.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// The three leading numbers of a field "a;b;c", read as the photo edit dialog reads them (either
// decimal separator); a missing part is 0.
std::array<double, 3> TreParti(const QString& campo) {
  std::array<double, 3> v{};
  const QStringList parti = campo.split(u';');
  for (std::size_t i = 0; i < v.size() && i < std::size_t(parti.size()); ++i) {
    const double x = text::NumeroDecimale(parti[qsizetype(i)]).value_or(0);
    v[i] = std::isfinite(x) ? x : 0;
  }
  return v;
}

bool Dispari(double v) { return std::fmod(std::nearbyint(v), 2.0) != 0; }

// A brightness, contrast or saturation value: a whole number held to -100..100.
int Regolazione(double v) { return static_cast<int>(std::clamp(std::nearbyint(v), -100.0, 100.0)); }

// The background number with at least two digits, as the file names carry it (the one rule
// the page builders use too). A text that is no number stays as it is.
QString NumeroTestoDueCifre(const QString& numero) {
  const std::optional<double> v = text::CDbl(numero);
  if (!v || !std::isfinite(*v) || std::fabs(*v) >= 1e15) return numero;
  return NumeroDueCifre(*v);
}

// The longest file name a turned copy gets, its extension kept.
constexpr qsizetype LunghezzaMassimaNome = 150;

QString NomeAccorciato(const QString& base, const QString& estensione) {
  if (base.size() + estensione.size() <= LunghezzaMassimaNome) return base + estensione;
  if (estensione.size() >= LunghezzaMassimaNome)
    return (base + estensione).left(LunghezzaMassimaNome);
  return base.left(LunghezzaMassimaNome - estensione.size()) + estensione;
}

bool StessaCartella(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Where the turned copy of `foto` goes in `cartella`: its own name when free, else a copy name
// of its own; a copy already in the folder is turned again in place.
QString DestinazioneCopia(const QString& foto, const QString& cartella) {
  const QFileInfo info(foto);
  if (StessaCartella(info.absolutePath(), cartella)) return info.absoluteFilePath();
  const QString nome = info.fileName();
  const qsizetype punto = nome.lastIndexOf(u'.');
  const QString base = punto > 0 ? nome.left(punto) : nome;
  const QString estensione = punto > 0 ? nome.mid(punto) : QString();
  QString candidato = NomeAccorciato(base, estensione);
  for (long long k = 1; fs::RisolviMaiuscole(cartella, candidato).trovato; ++k)
    candidato = NomeAccorciato(base + QStringLiteral("__copia_") + QString::number(k), estensione);
  return fs::UnisciPercorso(cartella, candidato);
}

}  // namespace

// ---- stored photo edits -----------------------------------------------------------------------

QString AnteprimaFotoCorrente() {
  const DatiFoto* foto = SlotFotoCorrente();
  return foto ? fs::UnisciPercorso(fondazione().PercorsoLavoro, foto->NomeFotoLocale) : QString();
}

void ApplicaModificheFoto(imaging::ImageCanvas& immagine, const DatiFoto& foto) {
  if (foto.Grigio != Falso) immagine.ConvertToGray();
  if (!foto.Riflette.isEmpty()) {
    const auto [orizzontale, verticale, nessuno] = TreParti(foto.Riflette);
    (void)nessuno;
    if (Dispari(verticale)) immagine.Flip(1);
    if (Dispari(orizzontale)) immagine.Flip(0);
  }
  if (!foto.VariazioneColori.isEmpty()) {
    const auto [r, g, b] = TreParti(foto.VariazioneColori);
    if (r + g + b != 0) immagine.WhiteBalance_coef(r, g, b);
  }
  if (!foto.LumContrSatur.isEmpty()) {
    const auto parti = TreParti(foto.LumContrSatur);
    const int luminosita = Regolazione(parti[0]);
    const int contrasto = Regolazione(parti[1]);
    const int saturazione = Regolazione(parti[2]);
    // Any value away from 0 is a change, also when they add up to 0 (10;-10;0).
    if (luminosita != 0 || contrasto != 0 || saturazione != 0)
      immagine.AdjustBrightnessContrastSaturation(luminosita, contrasto, saturazione);
  }
  ui::DoEvents();
}

void ApplicaModificheFoto(imaging::ImageCanvas& immagine) {
  const DatiFoto* foto = SlotFotoCorrente();
  if (foto == nullptr) return;
  ApplicaModificheFoto(immagine, *foto);
}

QString CartellaOrientamento() {
  const DatiFoto* foto = SlotFotoCorrente();
  if (foto != nullptr && foto->Orientamento == u"V") return QStringLiteral("/Verticali");
  return QStringLiteral("/Orizzontali");
}

// ---- personal backgrounds ---------------------------------------------------------------------

std::int16_t CercaRigaSfondo(const QString& numero, const TabellaSfondiPersonali& tabella) {
  const QString nome = NumeroTestoDueCifre(numero) + QStringLiteral(".jpg");
  const std::size_t fine =
      std::min<std::size_t>(tabella.size(), std::numeric_limits<std::int16_t>::max());
  for (std::size_t i = 1; i < fine; ++i) {
    if (tabella[i][ColCartellaNav].isEmpty()) return 0;
    if (tabella[i][ColNomeFile] == nome) return static_cast<std::int16_t>(i);
  }
  return 0;
}

std::int16_t CercaRigaSfondo(const QString& numero) {
  return CercaRigaSfondo(numero, sfondiPersonali().SfondiPersonaliAlbum);
}

QString PercorsoSfondoPersonale(const TabellaSfondiPersonali& tabella, int riga) {
  if (riga < 1 || std::size_t(riga) >= tabella.size()) return {};
  const RigaSfondoPersonale& r = tabella[std::size_t(riga)];
  if (r[ColNomeFile].isEmpty()) return {};
  return r[ColCartellaPagina] + r[ColNomeFile];
}

// ---- page geometry and colours ------------------------------------------------------------

bool FuoriPagina(double sinistra, double alto, double larghezza, double altezza) {
  const StatoFondazione& f = fondazione();
  return FuoriPagina(sinistra, alto, larghezza, altezza, f.PaginaLarghezza, f.PaginaAltezza);
}

bool FuoriPagina(double sinistra, double alto, double larghezza, double altezza,
                 double areaLarghezza, double areaAltezza) {
  if (!std::isfinite(sinistra) || !std::isfinite(alto) || !std::isfinite(larghezza) ||
      !std::isfinite(altezza))
    return true;
  return sinistra + larghezza < 0 || alto + altezza < 0 || sinistra > areaLarghezza ||
         alto > areaAltezza;
}

QString ColoreInStringa(double colore) {
  const double intero = std::nearbyint(colore);
  if (!std::isfinite(intero) || intero < std::numeric_limits<std::int32_t>::min() ||
      intero > std::numeric_limits<std::int32_t>::max())
    return QStringLiteral("0;0;0");
  const auto n = static_cast<std::int32_t>(intero);
  const int rosso = n & 255;
  const int verde = (n / 256) & 255;
  const int blu = (n / 65536) & 255;
  return QString::number(rosso) + u';' + QString::number(verde) + u';' + QString::number(blu);
}

float StringaInColore(std::int16_t rosso, std::int16_t verde, std::int16_t blu) {
  return static_cast<float>(double(blu) * 65536 + double(verde) * 256 + double(rosso));
}

// ---- picture files -----------------------------------------------------------------------

QString DifettoFile(const QString& percorso) {
  namespace sf = std::filesystem;
  std::error_code ec;
  const sf::path p(QFile::encodeName(percorso).toStdString());
  // Not followed, never opened: a link could lead anywhere, a FIFO would block the read.
  if (percorso.isEmpty() || !sf::is_regular_file(sf::symlink_status(p, ec)))
    return QStringLiteral("manca");
  const auto misura = sf::file_size(p, ec);
  if (ec) return QStringLiteral("non si legge");
  if (misura == 0) return QStringLiteral("è vuoto");
  return {};
}

QString DifettoFileImmagine(const QString& percorso, imaging::ImageParams* parametri) {
  if (QString d = DifettoFile(percorso); !d.isEmpty()) return d;
  imaging::LoadedImage letta;
  QString errore;
  if (!imaging::ReadImageFileForSize(percorso, 1, 1, letta, errore) || letta.image.isNull())
    return QStringLiteral("non si legge");
  if (parametri) *parametri = letta.params;
  return {};
}

// ---- turning photos -----------------------------------------------------------------------

float RuotaFotoDaExif(imaging::ImageCanvas& immagine, const QString& percorso) {
  float angolo = 0;
  if (immagine.ParamsFromFile(percorso)) {
    const double orientamento =
        text::Val(immagine.GetIOProperty(QStringLiteral("EXIF_Orientation")));
    if (orientamento == 8)
      angolo = 90;
    else if (orientamento == 6)
      angolo = -90;
  }
  if (angolo == 0) return 0;
  if (immagine.LoadFromFile(percorso)) {
    immagine.ROTATE(angolo);
    ui::DoEvents();
    immagine.FinishTransform();
    immagine.SaveToFile(percorso);
  }
  return angolo;
}

void RuotaFotoMiniatura(std::int16_t indice, float angolo, imaging::ThumbStripModel& striscia,
                        imaging::ImageCanvas& immagine) {
  striscia.StripUpdatesEnabled(false);
  if (indice < 0 || indice >= striscia.ThumbCount()) return;
  StatoFondazione& f = fondazione();
  f.FotoInLavoro = striscia.ThumbFileName(indice);
  const QString foto = f.FotoInLavoro;
  if (foto.isEmpty() || f.PercorsoLavoro.isEmpty()) return;

  const QString cartella = fs::UnisciPercorso(f.PercorsoLavoro, u"FotoTemp");
  if (!f.FileSystem.FolderExists(cartella)) f.FileSystem.CreateFolder(cartella);
  const QString destinazione = DestinazioneCopia(foto, cartella);
  if (destinazione != QFileInfo(foto).absoluteFilePath()) {
    f.FileSystem.CopyFile(foto, destinazione, true);
    TogliSolaLettura(destinazione);
  }

  immagine.Clear();
  immagine.RemoveAllLayers();
  immagine.LayersAdd();
  if (immagine.LoadFromFile(foto)) {
    immagine.LayersSetResampleFilter(immagine.LayersCurrent(), 0);
    ui::DoEvents();
    if (striscia.ThumbAutoOrientation()) {
      // Judged as read, so no value of the file is too large to turn into a whole number.
      const double orientamento =
          text::Val(immagine.GetIOProperty(QStringLiteral("EXIF_Orientation")));
      if (orientamento >= 2 && orientamento < 9)
        immagine.SetCurrentImage(
            imaging::ApplyExifOrientation(immagine.CurrentImage(), int(orientamento)));
    }
    immagine.ROTATE(angolo, true, 2);
    immagine.SaveToFile(destinazione);
    TogliSolaLettura(destinazione);
  }
  // Without a copy there is nothing to show in place of the photo: the strip stays as it was.
  if (!f.FileSystem.FileExists(destinazione)) return;

  // Only the new thumbnail moves: the rest of the selection is taken aside and given back.
  std::vector<int> altriScelti;
  for (int k = 0; k < striscia.ThumbCount(); ++k)
    if (k != indice && striscia.ThumbIsSelected(k)) altriScelti.push_back(k);
  const int n = striscia.ThumbCount();
  striscia.ThumbInsertFile(n, destinazione);
  striscia.ThumbSetText(n, 2, QFileInfo(destinazione).fileName());
  striscia.DeselectAllThumbs();
  striscia.SelectedThumb(n);
  striscia.MoveSelectedThumbsTo(indice);
  striscia.ThumbRemove(indice + 1);
  if (striscia.MultiSelectEnabled() && !altriScelti.empty()) {
    for (int k : altriScelti) striscia.SelectedThumb(k);
    striscia.SelectedThumb(indice);
  }
}

}  // namespace q4
