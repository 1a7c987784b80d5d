/*
 * Puts the composition services in a known starting state and reads their result back from the
 * page records. SetUp resets the shared state, makes the folders, installs the hook that answers
 * modal forms and wires the fixture's canvases and strip into the structures the run receives. A
 * test then calls Album and Foto to build its input and starts the run on `fc`. SlotUsati and
 * SuUnaRigaDellaChiave check what the run wrote, and TearDown undoes the hook and the settings
 * that would outlive the fixture.
 */
#include "tests/autocompose/ProvaComposizione.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <cmath>

#include "album/GeometriaFormato.h"
#include "autocompose/Distribuzione.h"
#include "autocompose/ModelliComposizione.h"
#include "autocompose/StatoComposizione.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"
#include "platform/shell/Locale.h"
#include "project/StatoProgetto.h"
#include "tests/support/AlbumDiProva.h"
#include "tests/support/RispostaMessaggio.h"

namespace q4::prova {
namespace {

// The state behind these resets lives outside the fixture, so without them a test would start from
// what the previous one left.
void Azzera() {
  resetForms();
  resetAlbum();
  resetFondazione();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  resetFoto();
  resetNavigatori();
  resetProgetto();
  resetNuovoAlbum();
  resetComposizione();
}

}  // namespace

void Composizione::SetUp() {
  ConTempHome::SetUp();
  Azzera();
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral(","));
  const QString lavoro = PreparaCartelleLavoro(*casa);
  // An empty path means the folders could not be made; a fatal failure here skips the test body,
  // while TearDown still runs.
  ASSERT_FALSE(lavoro.isEmpty());
  ASSERT_TRUE(QDir().mkpath(lavoro + QStringLiteral("/CopiaFoto")));
  generatoreComposizione().Semina(2024);
  ui::testing::SetModalHook([this](ui::Form& form) {
    QApplication::processEvents();
    if (const auto righe = RispondiMessaggio(form, risposte)) {
      messaggi.push_back(righe->first);
      return;
    }
    if (auto* elenco = dynamic_cast<FormMsgFotoMin*>(&form)) {
      // The list is read from index 1, its first entry not being a photo, and it is copied before
      // the click answers the form.
      elenchi.push_back({fondazione().MsgRiga1, fondazione().FotoFuoriMisura.mid(1)});
      QTest::mouseClick(elenco->PictOK, Qt::LeftButton);
      return;
    }
    // A form of another kind is unloaded at once, since nobody is there to close it and the run
    // would wait on it.
    form.Unload();
  });
  pagina.ImageEnX1 = &x1;
  pagina.ImageEnX2 = &x2;
  ff.pagina = &pagina;
  ff.ImageEnX3 = &x3;
  ff.ImageEnMultiX1 = &striscia;
  fc.foto = &ff;
  fc.MostraMessaggio = [this](const QString& m) { fine.push_back(m); };
}

// The modal hook and the wiring from SetUp stay in place. The draws are seeded again with the same
// number, so a second run can be compared with the first. The strip keeps the thumbs it still
// holds, so the run before should have used them up.
void Composizione::Ricomincia() {
  Azzera();
  const QString lavoro = PreparaCartelleLavoro(*casa);
  ASSERT_TRUE(QDir(lavoro).removeRecursively());
  ASSERT_EQ(PreparaCartelleLavoro(*casa), lavoro);
  ASSERT_TRUE(QDir().mkpath(lavoro + QStringLiteral("/CopiaFoto")));
  generatoreComposizione().Semina(2024);
  for (imaging::ImageCanvas* c : {&x1, &x2, &x3}) {
    c->Clear();
    c->RemoveAllLayers();
    c->RemoveAllObjects();
  }
  messaggi.clear();
  fine.clear();
  risposte.clear();
  elenchi.clear();
}

void Composizione::TearDown() {
  // The hook goes first because it captures `this`, which does not outlive the test.
  ui::testing::SetModalHook({});
  Azzera();
  shell::ImpostaSeparatoreDecimalePerProva(std::nullopt);
  ConTempHome::TearDown();
}

void Composizione::Album(int pagine, const QString& formato, bool laser) {
  StatoAlbum& a = album();
  a.FormatoAlbum = formato;
  a.TipoStampante = ComeFlag(laser);
  FinestraFormatoPagina fin;
  fin.LarghezzaInterna = 1130;
  fin.AltezzaInternaNavigatore = 153;
  fin.AltezzaNavigatore = 153;
  ImpostaFormatoPagina(fin);
  progetto().SuffissoLayout = laser || formato == u"quad" ? QString() : QStringLiteral("_Lab");
  // Four records more than the album pages: with 3 pages there are 7, the cover at 1 and the album
  // pages at 3, 4 and 5. Tests therefore find album page k at index k + 2.
  a.NumeroPagine = static_cast<std::int16_t>(pagine + 4);
  InizializzaReraRidad();
  for (int p = 1; p <= a.NumeroPagine; ++p) {
    a.Pagine[static_cast<size_t>(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[static_cast<size_t>(p)].NumeroModello = 1;
  }
  a.PaginaCorrente = 3;
  a.AlbumAperto = Vero;
  a.AmbitoFoto = QStringLiteral("foto");
  a.NomeAlbum = QStringLiteral("vacanze");
  QImage fondo(fondazione().MinimoFoto[0], fondazione().MinimoFoto[1], QImage::Format_RGB32);
  fondo.fill(Qt::white);
  x1.SetCurrentImage(fondo);
  nuovoAlbum().PagineDialogo = static_cast<std::int16_t>(pagine + 1);
  foto().ComposizioneAutomatica = Vero;
}

void Composizione::Foto(int n, const QString& prefisso, int scala) {
  for (int i = 1; i <= n; ++i) {
    const bool verticale = i % 3 == 0;
    QImage im((verticale ? 40 : 60) * scala, (verticale ? 60 : 40) * scala, QImage::Format_RGB32);
    im.fill(QColor(i * 5 % 255, 90, 160));
    // At scale 1 the condition fails at once and the plain fill stays.
    for (int y = 0; scala > 1 && y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x)
        im.setPixel(x, y, qRgb(i * 5 % 255, x * 255 / im.width(), (x + y) % 256));
    const QString p = fondazione().PercorsoFotoOrigine +
                      QStringLiteral("/%1%2.jpg").arg(prefisso).arg(i, 4, 10, QLatin1Char('0'));
    ASSERT_TRUE(im.save(p, nullptr, 95));
    striscia.ThumbInsertFile(striscia.ThumbCount(), p);
  }
  composizione().FotoSelezionate = static_cast<std::int16_t>(n);
}

std::vector<int> Composizione::SlotUsati(const DatiPagina& p) {
  // Slots count from 1, and a slot is in use when it names an original photo.
  std::vector<int> s;
  for (int k = 1; k <= UltimoSlot; ++k)
    if (!p.Foto[static_cast<size_t>(k)].NomeFotoOrigine.isEmpty()) s.push_back(k);
  return s;
}

// Rebuilds the key from the photos' orientation letters in slot order, reads the template file for
// that number of photos and tries the key's lines until one fits. Unturned cells are compared by
// rounded position and height, turned ones by angle alone. A template file that cannot be read
// gives false.
bool Composizione::SuUnaRigaDellaChiave(const DatiPagina& p) {
  QStringList lettere;
  for (int k : SlotUsati(p)) lettere.append(p.Foto[static_cast<size_t>(k)].Orientamento);
  const QString chiave = ChiaveDaLettere(lettere);
  std::vector<RigaLayout> righe;
  if (!LeggiFileLayout(PercorsoProgrammaLettura(FileModelloComposizione(int(lettere.size()))),
                       righe))
    return false;
  for (const RigaLayout& r : RigheDellaChiave(righe, chiave)) {
    std::vector<QString> tipi;
    for (const CellaLayout& c : r.celle) tipi.push_back(TipoCella(c.larghezza, c.altezza));
    const std::vector<int> presi = AssegnaFotoCelle(tipi, lettere);
    bool tutte = true;
    for (std::size_t c = 0; c < presi.size() && tutte; ++c) {
      // Entries are photo numbers from 1, with 0 for a cell left without a photo: {2, 1} compares
      // the first cell with the second used slot.
      if (presi[c] == 0) return false;
      const DatiFoto& f = p.Foto[static_cast<size_t>(SlotUsati(p)[size_t(presi[c] - 1)])];
      // A turned cell's photo is built turned: its box then bounds the turned picture.
      if (r.celle[c].angolo != 0)
        tutte = std::abs(f.Rotazione - r.celle[c].angolo) < 0.01;
      else
        tutte = f.PosX == std::lround(r.celle[c].x) && f.PosY == std::lround(r.celle[c].y) &&
                std::lround(f.Altezza) == std::lround(r.celle[c].altezza);
    }
    if (tutte) return true;
  }
  return false;
}

}  // namespace q4::prova
