#include "foundation/RoutineFile.h"

#include "foundation/ParametriStampa.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/form.h"
#include "platform/forms/popupmenu.h"
#include "platform/fs/FileAtomico.h"
#include "platform/fs/Percorsi.h"
#include "platform/shell/CartelleSpeciali.h"
#include "platform/shell/Locale.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Numeri.h"
#include "platform/text/Righe.h"

namespace q4 {

namespace {

constexpr QLatin1String SuffissoCopia("__copia_");

// A name's last four characters (its extension with the dot) and the rest. A name of four
// characters or fewer is all extension.
QString Base(const QString& nome) {
  return nome.size() > 4 ? nome.left(nome.size() - 4) : QString();
}
QString Estensione(const QString& nome) { return nome.right(4); }

// The copy number that ends a stem: the digits after its last "_"; 0 when there are none. Held
// below a billion so the next number always fits.
long long NumeroCopia(const QString& stem) {
  const qsizetype trattino = stem.lastIndexOf(u'_');
  if (trattino < 0) return 0;
  long long n = 0;
  for (qsizetype i = trattino + 1; i < stem.size() && stem[i].isDigit(); ++i) {
    const int cifra = stem[i].digitValue();
    if (cifra < 0) break;
    n = n * 10 + cifra;
    if (n >= 1'000'000'000) return 1'000'000'000;
  }
  return n;
}

}  // namespace

// ---- file names -------------------------------------------------------------------------------

QString SostituisceCaratteriNome(const QString& nome) {
  QString base = Base(nome);
  for (const QChar c : QStringView(u"£éèòçà°§ì")) base.replace(c, u'x');
  return base + Estensione(nome);
}

QString PulisceNomeFile(const QString& nome) {
  return NomeFileUnico(SostituisceCaratteriNome(nome));
}

QString NomeFileUnico(const QString& nome, const QStringList& riservati,
                      const QString& fotoAlbumSalvato) {
  const QString cartella =
      fs::UnisciPercorso(fondazione().PercorsoDati, u"progetti/Temp/FotoOrigine");
  if (cartella.isEmpty()) return nome;
  // Hidden entries count too: a copy must never land on any existing name.
  const auto elenco = [](const QString& c) {
    return QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };
  QStringList voci = elenco(cartella);
  // A name the saved album still holds (a photo deleted since the save) is taken too: the save
  // would take a new photo under it for a copy cut short of the saved one.
  if (!fotoAlbumSalvato.isEmpty()) voci += elenco(fotoAlbumSalvato);
  voci += riservati;
  if (voci.isEmpty()) return nome;

  QSet<QString> occupati;
  for (const QString& v : voci) occupati.insert(v.toCaseFolded());
  auto occupato = [&](const QString& n) { return occupati.contains(n.toCaseFolded()); };
  if (!occupato(nome)) return nome;

  // The highest copy number among the copies of every entry that bears the name.
  long long massimo = 0;
  for (const QString& e : voci) {
    if (e.compare(nome, Qt::CaseInsensitive) != 0) continue;
    const QString cercato = Base(e) + SuffissoCopia;
    for (const QString& v : voci) {
      const QString stem = Base(v);
      if (stem.contains(cercato)) massimo = std::max(massimo, NumeroCopia(stem));
    }
  }
  const QString base = Base(nome) + SuffissoCopia;
  const QString estensione = Estensione(nome);
  long long n = massimo + 1;
  QString candidato = base + QString::number(n) + estensione;
  while (occupato(candidato)) candidato = base + QString::number(++n) + estensione;
  return candidato;
}

std::int16_t ContaFileEstensione(const QString& estensione, const QString& cartella) {
  QString percorso = fs::DaPercorsoMemorizzato(cartella);
  QString modello = QStringLiteral("*");
  if (!percorso.endsWith(u'/')) {
    const qsizetype ultimo = percorso.lastIndexOf(u'/');
    const QString nome = percorso.mid(ultimo + 1);
    if (ultimo >= 0 && (nome.contains(u'*') || nome.contains(u'?'))) {
      modello = nome;
      percorso.truncate(ultimo + 1);
    }
  }
  if (percorso.isEmpty()) return 0;
  const auto elenco = fondazione().FileSystem.Files(percorso, modello);
  if (elenco.fallito()) return 0;
  long long n = 0;
  for (const QString& f : elenco.valore)
    if (f.right(4).toLower() == estensione) ++n;
  return static_cast<std::int16_t>(
      std::min<long long>(n, std::numeric_limits<std::int16_t>::max()));
}

QString RaddoppiaVirgolette(const QString& testo) {
  QString r = testo;
  r.replace(u'"', QStringLiteral("''"));
  return r;
}

bool CarattereVietato(std::uint8_t codice) {
  switch (codice) {
    case 33:   // !
    case 34:   // "
    case 37:   // %
    case 39:   // '
    case 42:   // *
    case 44:   // ,
    case 46:   // .
    case 47:   // /
    case 58:   // :
    case 59:   // ;
    case 60:   // <
    case 62:   // >
    case 63:   // ?
    case 91:   // [
    case 92:   // backslash
    case 93:   // ]
    case 124:  // |
      return true;
    default:
      return false;
  }
}

bool TastoVietato(int codiceCarattere) {
  if (codiceCarattere < 0 || codiceCarattere > 255) return true;
  return CarattereVietato(static_cast<std::uint8_t>(codiceCarattere));
}

bool TastoVietato(QChar carattere) {
  const QStringView c(&carattere, 1);
  if (!text::RappresentabileCp1252(c)) return true;
  const QByteArray codice = text::CodificaCp1252(c);
  return codice.size() != 1 || CarattereVietato(static_cast<std::uint8_t>(codice.at(0)));
}

// ---- folders and files ----------------------------------------------------------------------

fs::Esito CreaCartelleLavoro() {
  StatoFondazione& f = fondazione();
  const QString lavoro = f.PercorsoLavoro;
  // Never a folder made up from nothing: an unset working folder deletes and creates nothing.
  if (lavoro.isEmpty() || !QDir::isAbsolutePath(lavoro))
    return fs::Esito::Errore(fs::PercorsoNonTrovato, lavoro);
  const fs::FileSystem& fsys = f.FileSystem;
  if (fsys.FolderExists(lavoro)) {
    // The old tree goes only when it really is the working folder under "progetti": a
    // misconfigured path must never take a user's folder with it.
    CancellaCartellaInProgetti(lavoro, f.PercorsoDati);
    ui::DoEvents();
  }
  static constexpr std::u16string_view albero[] = {
      u"",
      u"FotoOrigine",
      u"CopiaFoto",
      u"SfondiPersonali",
      u"SfondiPersonali/orizzontali",
      u"SfondiPersonali/orizzontali/nav",
      u"SfondiPersonali/orizzontali/pagina",
      u"SfondiPersonali/orizzontali/stampa",
      u"SfondiPersonali/verticali",
      u"SfondiPersonali/verticali/nav",
      u"SfondiPersonali/verticali/pagina",
      u"SfondiPersonali/verticali/stampa",
      u"SfondiPersonali/quadrati",
      u"SfondiPersonali/quadrati/nav",
      u"SfondiPersonali/quadrati/pagina",
      u"SfondiPersonali/quadrati/stampa",
  };
  fs::Esito primo;
  for (const std::u16string_view rel : albero) {
    const QString cartella =
        fs::UnisciPercorso(lavoro, QStringView(rel.data(), qsizetype(rel.size())));
    if (fsys.FolderExists(cartella)) continue;
    const fs::Esito e = fsys.CreateFolder(cartella);
    if (e.fallito() && primo.riuscito()) primo = fs::Esito::Errore(e.numero, cartella);
  }
  ui::DoEvents();
  return primo;
}

void TogliSolaLettura(const QString& percorso) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  if (!fsys.IsReadOnly(percorso)) return;
  fsys.SetReadOnly(percorso, false);
  ui::DoEvents();
}

// ---- the page-count menu ----------------------------------------------------------------------

void CaricaMenuPagine(MenuPagine& finestra) {
  StatoFondazione& f = fondazione();
  f.PagineMenuPrimo = 16;
  f.PagineMinime = 16;

  const double letto = text::Val(LeggiParametriAbb().righe[3]);
  // Whole counts, halves to even, as the single-precision value keeps it. A count that offers
  // no page count or does not fit the 16-bit value is as good as none; it is judged before it
  // is narrowed, so no number of the file is too large for the value that keeps it.
  float massimo = 60;
  if (std::isfinite(letto) && std::fabs(letto) <= std::numeric_limits<std::int16_t>::max() + 1.0) {
    const float singolo = static_cast<float>(letto);
    const double intero = std::nearbyint(static_cast<double>(singolo));
    if (intero >= 16 && intero <= std::numeric_limits<std::int16_t>::max()) massimo = singolo;
  }
  massimo = std::min(massimo, float(PagineMassimeAlbum));
  f.PagineMassimeParam = massimo;
  f.PagineMassime = static_cast<std::int16_t>(std::nearbyint(static_cast<double>(massimo)));
  f.PassoPagine = 2;

  ui::MenuItem* contenitore = finestra.contenitore;
  if (contenitore == nullptr) return;
  auto& voci = finestra.Mn_pagine;
  ui::MenuItem* primo = voci.empty() ? nullptr : voci.front();
  for (std::size_t k = voci.size(); k-- > 1;)
    if (voci[k] != nullptr && voci[k] != primo) contenitore->Remove(voci[k]);
  voci.clear();
  if (primo == nullptr) primo = contenitore->Add(QStringLiteral("Mn_pagine"), QString());
  int posizione = -1;
  for (int i = 0; i < contenitore->Count(); ++i)
    if (contenitore->Item(i) == primo) posizione = i;

  for (int k = 0, pagine = 16; pagine <= f.PagineMassime; ++k, pagine += 2) {
    ui::MenuItem* voce = primo;
    if (k > 0) {
      voce = posizione >= 0
                 ? contenitore->Insert(posizione + k, QStringLiteral("Mn_pagine"), QString())
                 : contenitore->Add(QStringLiteral("Mn_pagine"), QString());
    }
    voce->SetCaption(QString::number(pagine));
    if (finestra.Mn_pagine_Click) {
      voce->Click = [clic = finestra.Mn_pagine_Click, k] { clic(k); };
    }
    voci.push_back(voce);
  }
}

// ---- the user's system ----------------------------------------------------------------------

QString LeggeCartellaSpeciale(std::int32_t numero, std::intptr_t /*finestra*/) {
  const auto r = shell::LeggiCartellaSpeciale(static_cast<int>(numero));
  return r.riuscito() ? r.valore : QString();
}

bool LeggeCartelleSpecialiAvvio(QString& riga1, QString& riga2) {
  struct Voce {
    shell::CartellaSpeciale quale;
    const char16_t* nome;
    QString percorso;
  };
  Voce voci[] = {
      {shell::CartellaSpeciale::DatiApplicazione, u"dei dati delle applicazioni", {}},
      {shell::CartellaSpeciale::Desktop, u"del desktop", {}},
      {shell::CartellaSpeciale::Documenti, u"dei documenti", {}},
  };
  for (Voce& v : voci) {
    auto r = shell::LeggiCartellaSpeciale(v.quale);
    // A folder the system names but that was never made (a new account without a desktop
    // folder) is made now; only a folder the system does not name at all stops the program.
    if (r.fallito() && !r.esito.percorso.isEmpty() && QDir().mkpath(r.esito.percorso))
      r = shell::LeggiCartellaSpeciale(v.quale);
    if (r.fallito() && !r.esito.percorso.isEmpty()) {
      // The system names the folder, but it cannot be made there: say so, and where.
      riga1 = QStringLiteral("ATTENZIONE: non è stato possibile creare la cartella ") +
              QString::fromUtf16(v.nome) + QStringLiteral(" dell'utente:") + QChar(13) +
              QDir::toNativeSeparators(r.esito.percorso);
      riga2 =
          QStringLiteral("Il programma non può funzionare senza questa cartella e verrà chiuso.");
      return false;
    }
    if (r.fallito() || r.valore.isEmpty()) {
      riga1 = QStringLiteral("ATTENZIONE: non è stato possibile trovare la cartella ") +
              QString::fromUtf16(v.nome) + QStringLiteral(" dell'utente.");
      riga2 =
          QStringLiteral("Il programma non può funzionare senza questa cartella e verrà chiuso.");
      return false;
    }
    v.percorso = r.valore;
  }
  StatoFondazione& f = fondazione();
  f.PercorsoAppData = voci[0].percorso;
  f.PercorsoDesktop = voci[1].percorso;
  f.PercorsoDati = voci[2].percorso;
  return true;
}

QString LeggeImpostazioneLocale(std::int32_t locale, std::int32_t informazione) {
  constexpr std::int32_t SeparatoreDecimaleLocale = 14;
  if (locale != 0 && locale != 0x400 && locale != 0x800) return {};
  if (informazione == SeparatoreDecimaleLocale) return shell::SeparatoreDecimale();
  return {};
}

bool SeparatoreDecimaleVirgola() { return LeggeImpostazioneLocale(0, 14) == u","; }

QString CartellaProgetti(const QString& percorsoDati) {
  return percorsoDati + QStringLiteral("/progetti");
}

bool DentroProgetti(const QString& percorso, const QString& percorsoDati) {
  namespace stdfs = std::filesystem;
  if (percorso.isEmpty() || percorsoDati.isEmpty()) return false;
  std::error_code ec;
  const stdfs::path progetti = stdfs::weakly_canonical(
      stdfs::path(QFile::encodeName(CartellaProgetti(percorsoDati)).toStdString()), ec);
  if (ec) return false;
  const stdfs::path cartella =
      stdfs::weakly_canonical(stdfs::path(QFile::encodeName(percorso).toStdString()), ec);
  if (ec) return false;
  const stdfs::path relativo = cartella.lexically_relative(progetti);
  if (relativo.empty() || relativo == ".") return false;
  return *relativo.begin() != "..";
}

fs::Esito CancellaCartellaInProgetti(const QString& percorso, const QString& percorsoDati,
                                     bool forza) {
  if (!DentroProgetti(percorso, percorsoDati))
    return fs::Esito::Errore(fs::AutorizzazioneNegata, percorso);
  return fondazione().FileSystem.DeleteFolder(percorso, forza);
}

}  // namespace q4
