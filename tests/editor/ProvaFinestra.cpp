/*
 * Runs the program's main window in a temporary home and gives tests the means to fill an album,
 * save it, open it again and work its controls. SetUp and TearDown both clear the shared state,
 * and between them a modal hook records the dialogs in `modali` and answers them from
 * `risposteMsg`, from `altraModale` or by a default. A test loads the window with Carica or Avvia,
 * or with AvviaAlbumOrizzontale, which also lays out the records that the photo helpers then fill.
 * The free functions below the class compare button pictures, send input as Qt events and turn a
 * layers file into comparable text.
 */
#include "tests/editor/ProvaFinestra.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include "album/DatiAlbum.h"
#include "cover/StatoCopertina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editor/CartellaLavoroAvvio.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormParametriStoria.h"
#include "editor/StatoEditor.h"
#include "filecmds/FinestreFile.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgInput.h"
#include "foundation/Forms.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "online/StatoOnline.h"
#include "platform/forms/controls.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/shell/CartelleSpeciali.h"
#include "platform/shell/Locale.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/support/RispostaMessaggio.h"
#include "texts/StatoTesti.h"

namespace q4::prova {

namespace {

// Runs at both ends of a test, so neither what an earlier test left nor what this one changed
// reaches the next window.
void Azzera() {
  resetForms();
  resetFondazione();
  resetAlbum();
  resetEditor();
  resetStatoPagine();
  resetStatoCanvas();
  // A click on a photo fills the masks strip for its orientation; the next test's window must
  // not start with that strip.
  resetNavigatori();
  resetProgetto();
  resetTesti();
  resetOnline();
  resetStatoCopertina();
  AzzeraTerminaProgramma();
  AzzeraImmaginiMancanti();
  // No value means no replacement: folder operations put in by a test do not outlive it.
  ImpostaOperazioniCartellaPerProva(std::nullopt);
  shell::AzzeraCartelleSpecialiPerProva();
}

}  // namespace

void ProvaFinestra::SetUp() {
  ConTempHome::SetUp();
  Azzera();
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral(","));
  ui::testing::SetModalHook([this](ui::Form& f) {
    // The activation the window system reports when a dialog shows.
    QApplication::processEvents();
    // Read before any answer is given, since the answer lets the program go on and change the
    // pointer.
    const ui::MousePointer puntatore = ui::ScreenPointer();
    // Holds the two lines when the form was a message and has been answered; otherwise it is empty
    // and the form goes on to the answers below. Messages therefore do not reach `altraModale`.
    if (auto righe = RispondiMessaggio(f, risposteMsg)) {
      modali.push_back({QStringLiteral("FormMsg"), righe->first, righe->second, puntatore});
      return;
    }
    // Recorded before it is answered, so a dialog opened by the answer comes after this one in
    // `modali`.
    modali.push_back({f.objectName(), {}, {}, puntatore});
    // Once set, it replaces all the defaults below and has to close whatever dialog it is given,
    // including those it does not expect.
    if (altraModale) {
      altraModale(f);
      return;
    }
    if (auto* n = dynamic_cast<FormMsgInput*>(&f)) {
      QTest::mousePress(n->PictOK, Qt::LeftButton);
    } else if (auto* p = dynamic_cast<FormParametriStoria*>(&f)) {
      QTest::mouseClick(p->PictOK, Qt::LeftButton);
    } else {
      // Other dialogs are unloaded without pressing any of their buttons; a test that needs one
      // confirmed sets `altraModale`.
      f.Unload();
    }
  });
}

// The modal hook holds `this`, so it is removed before the fixture goes away. The temporary home
// is taken down last, after the forms and states that worked in it are reset.
void ProvaFinestra::TearDown() {
  ui::testing::SetModalHook({});
  ui::testing::SetPopupHook({});
  Azzera();
  shell::ImpostaSeparatoreDecimalePerProva(std::nullopt);
  ConTempHome::TearDown();
}

FormAlbum_libero& ProvaFinestra::Carica() { return forms().FormAlbum_libero(); }

FormAlbum_libero& ProvaFinestra::Avvia() {
  // Has to be on disk before Carica, because the window's start-up runs while it loads. A file the
  // test has already written is found here and kept.
  if (!QFileInfo::exists(PercorsoProgrammaLettura(QStringLiteral("StoriaSiNo.dat"))))
    ScriviFileProgramma(QStringLiteral("StoriaSiNo.dat"), "1\r\n");
  FormAlbum_libero& f = Carica();
  f.Show();
  // Lets an activation sent by the platform arrive first, so that the check below does not give
  // the window a second one.
  ui::DoEvents();
  // The window system raises the first activation when the window shows; a platform that does
  // not is given it here, as the system would.
  if (fondazione().StatoFinestre[0]) ui::testing::Activate(f);
  return f;
}

// A failed ASSERT leaves just this function: the caller goes on unless it checks for fatal
// failures.
void ProvaFinestra::ScriviFileProgramma(const QString& nome, const QByteArray& contenuto) {
  const QString p = PercorsoProgrammaScrittura(nome);
  ASSERT_FALSE(p.isEmpty());
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(contenuto);
}

// The result of the removal is dropped, so a file that is not there is no error.
void ProvaFinestra::CancellaFileProgramma(const QString& nome) {
  QFile::remove(PercorsoProgrammaScrittura(nome));
}

void ProvaFinestra::SalvaChiudiRiapri(FormAlbum_libero& f) {
  const EsitoSalvataggio salvato = SalvaIlLibro(f.ServiziSalvataggioFinestra());
  // Stops here when the save fails, before ChiudiRiapri deletes the working folder the album still
  // depends on.
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  ChiudiRiapri(f);
}

// Takes over `altraModale` for the click and leaves it empty, so a test with an answer of its own
// sets it again afterwards. It is emptied before the final check, so a failure there does not
// leave this answer behind.
void ProvaFinestra::SalvaColComando(FormAlbum_libero& f) {
  altraModale = [](ui::Form& w) {
    if (auto* s = dynamic_cast<FormSalva*>(&w))
      QTest::mouseClick(s->PictSalva, Qt::LeftButton);  // the album's own name
    else
      w.Unload();
  };
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  altraModale = nullptr;
  ASSERT_EQ(album().AlbumModificato, Falso) << "saved";
}

void ProvaFinestra::ChiudiRiapri(FormAlbum_libero& f) {
  // Copied before resetAlbum, which clears the state it is read from.
  const QString nome = album().NomeAlbum;
  ASSERT_TRUE(CancellaCartellaTemp().riuscita);
  resetAlbum();
  f.Oggettivisibili_SI_NO(Falso);
  f.ImageEnX1->RemoveAllLayers();
  f.ImageEnX1->Clear();

  // Opened as the list's choice is: the open command's own steps, the page laid out as the
  // window stands.
  album().NomeAlbum = nome;
  f.ApriAlbumScelto(Falso, QString());
  ASSERT_EQ(progetto().AperturaFallita, Falso);
  ASSERT_EQ(album().AlbumAperto, Vero);
}

void ProvaFinestra::AlbumInMemoria(int pagineAlbum, int pagina) {
  StatoAlbum& a = album();
  // Four records more than the album's pages: 20 pages give 24 records. Album page 1 is record 3,
  // so the default record 5 is album page 3.
  a.NumeroPagine = static_cast<std::int16_t>(pagineAlbum + 4);
  InizializzaReraRidad();
  a.PaginaCorrente = static_cast<std::int16_t>(pagina);
  a.FotoCorrente = 0;
  a.AlbumAperto = Vero;
  a.NomeAlbum = QStringLiteral("vacanze");
  a.FormatoAlbum = QStringLiteral("orizz");
  nuovoAlbum().PagineRichieste = static_cast<std::int16_t>(pagineAlbum);
}

// Source and preview are the same 160 x 120 picture, so the slot's size and ratio hold for both.
// The working folders must exist already, or the saves fail.
void ProvaFinestra::MareSullaPrimaPagina() {
  QImage rossa(160, 120, QImage::Format_RGB32);
  rossa.fill(QColor(220, 30, 30));
  ASSERT_TRUE(rossa.save(Lavoro() + QStringLiteral("/FotoOrigine/mare.jpg")));
  ASSERT_TRUE(rossa.save(Lavoro() + QStringLiteral("/anteprima mare.jpg")));
  DatiFoto& foto = album().Pagine[3].Foto[1];
  foto.NomeFotoOrigine = QStringLiteral("\\mare.jpg");
  foto.NomeFotoLocale = QStringLiteral("\\anteprima mare.jpg");
  foto.PosX = 40;
  foto.PosY = 30;
  foto.Larghezza = 160;
  foto.Altezza = 120;
  foto.Orientamento = QStringLiteral("O");
  foto.RapportoDim = 160.0f / 120.0f;
  foto.Trasparenza = 255;
}

FormAlbum_libero& ProvaFinestra::AvviaAlbumOrizzontale(int pagineAlbum,
                                                       const std::function<int(int)>& modello) {
  FormAlbum_libero& f = Avvia();
  // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a
  // reference does not allow.
  EXPECT_FALSE(CreaCartelleLavoro().fallito());
  StatoAlbum& a = album();
  a.FormatoAlbum = QStringLiteral("orizz");
  a.TipoStampante = Vero;
  // Called once format and printer kind are set, since the page's measures are to be those of this
  // album.
  f.ImpostaFormatoPagina();
  AlbumInMemoria(pagineAlbum, 3);
  // Goes over every record and not just the album's pages: with 20 pages `modello` is asked for 1
  // to 24.
  for (int p = 1; p <= a.NumeroPagine; ++p) {
    a.Pagine[std::size_t(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[std::size_t(p)].NumeroModello = static_cast<std::int16_t>(modello(p));
  }
  return f;
}

// The start hue moves 47 degrees with each number and the end hue lies 160 further on: photo 1
// runs from 47 to 207, photo 8 from 16 to 176. As 47 and 360 share no factor, start hues repeat
// only after 360 photos.
QImage FotoSfumata(int n, int w, int h) {
  QImage im(w, h, QImage::Format_RGB32);
  QPainter p(&im);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, QColor::fromHsv((n * 47) % 360, 120, 240));
  g.setColorAt(1, QColor::fromHsv((n * 47 + 160) % 360, 160, 150));
  p.fillRect(im.rect(), g);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPixelSize(h / 4);
  p.setFont(font);
  p.drawText(im.rect(), Qt::AlignCenter, QString::number(n));
  return im;
}

namespace {

// Two digits at least, 7 giving "foto07.jpg". ScriviFotoDiProva and PosaFoto both take the name
// from here, so the one finds what the other wrote.
QString NomeFoto(int n) { return QStringLiteral("foto%1.jpg").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

void ProvaFinestra::ScriviFotoDiProva(int n) {
  const QString origine = fondazione().PercorsoFotoOrigine;
  for (int k = 1; k <= n; ++k) {
    const bool verticale = k % 4 == 0;
    ASSERT_TRUE(FotoSfumata(k, verticale ? 900 : 1200, verticale ? 1200 : 900)
                    .save(origine + QLatin1Char('/') + NomeFoto(k)));
  }
}

// Needs ScriviFotoDiProva called with at least `numero`, or the source picture is null and the
// check stops it. The slot is not touched until the preview is saved.
void ProvaFinestra::PosaFoto(int record, int slot, int numero, int x, int y, float larghezza) {
  const QString nome = NomeFoto(numero);
  // Record and slot are part of the name, so one photo placed twice has two previews: photo 4 in
  // slot 2 of record 3 gets "foto04_3_2.jpg".
  const QString locale =
      QStringLiteral("foto%1_%2_%3.jpg").arg(numero, 2, 10, QLatin1Char('0')).arg(record).arg(slot);
  const QImage im(fondazione().PercorsoFotoOrigine + QLatin1Char('/') + nome);
  ASSERT_FALSE(im.isNull());
  ASSERT_TRUE(im.scaledToWidth(700).save(Lavoro() + QLatin1Char('/') + locale));
  DatiFoto& d = album().Pagine[std::size_t(record)].Foto[std::size_t(slot)];
  d.NomeFotoOrigine = QLatin1Char('\\') + nome;
  d.NomeFotoLocale = QLatin1Char('\\') + locale;
  d.Orientamento = im.width() > im.height() ? QStringLiteral("O") : QStringLiteral("V");
  d.RapportoDim = float(im.width()) / float(im.height());
  d.Larghezza = larghezza;
  // A 1200 x 900 photo at the default 190 becomes 142.5 high. For an upright one `larghezza` is
  // ignored: the 900 x 1200 photos end up 105 x 140.
  d.Altezza = larghezza / d.RapportoDim;
  if (d.Orientamento == u"V") {
    d.Altezza = 140;
    d.Larghezza = 140 * d.RapportoDim;
  }
  d.PosX = static_cast<std::int16_t>(x);
  d.PosY = static_cast<std::int16_t>(y);
  d.Trasparenza = 255;
}

QString ProvaFinestra::Dati() const { return casa->documenti() + QStringLiteral("/QUARNELO4"); }
QString ProvaFinestra::Lavoro() const { return Dati() + QStringLiteral("/progetti/Temp"); }

// Compares the pixmaps' cache keys, so it asks for the very picture of the archive, and an equal
// copy does not count. Null pixmaps share the key 0, hence the first test: without it an unknown
// name would match a button with no picture.
bool HaImmagine(const ui::PictureBox* pulsante, const QString& nome, bool bis) {
  const QPixmap atteso = bis ? ImmaginePulsantiBis(nome) : ImmaginePulsanti(nome);
  return !atteso.isNull() && pulsante->Picture().cacheKey() == atteso.cacheKey();
}

// The first match wins, so the order of `nomi` matters when two names stand for the same picture.
QString ImmagineDi(const ui::PictureBox* pulsante, const QStringList& nomi, bool bis) {
  for (const QString& n : nomi)
    if (HaImmagine(pulsante, n, bis)) return n;
  return {};
}

void PannelliOpacitaDiProgetto(std::initializer_list<ui::Label*> didascalie,
                               std::initializer_list<ui::HScrollBar*> barre) {
  for (ui::Label* l : didascalie)
    EXPECT_EQ(l->Caption(), QStringLiteral("100%")) << l->objectName().toStdString();
  for (ui::HScrollBar* b : barre) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_EQ(b->Value(), 10);
    EXPECT_EQ(b->Min(), 0);
    EXPECT_EQ(b->Max(), 255);
    EXPECT_EQ(b->SmallChange(), 2);
    EXPECT_EQ(b->LargeChange(), 10);
  }
}

// The event goes straight to the control and is handled before this returns; the real pointer does
// not move.
void Passa(QWidget* controllo) {
  const QPointF p(controllo->width() / 2.0, controllo->height() / 2.0);
  QMouseEvent e(QEvent::MouseMove, p, controllo->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(controllo, &e);
}

void PremiDestro(QWidget* controllo) {
  QTest::mousePress(controllo, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
}

// Qt picks the receiver from the point in the window, so the check beforehand makes sure that it
// is this control. It also fails when a child of the control covers its centre.
void ClicSulloSchermo(QWidget* controllo) {
  QWidget* finestra = controllo->window();
  ASSERT_TRUE(finestra->windowHandle()) << "the window is not shown";
  const QPoint punto = controllo->mapTo(finestra, controllo->rect().center());
  ASSERT_EQ(finestra->childAt(punto), controllo) << "another control lies over it";
  QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, Qt::NoModifier, punto);
}

void TastoSulloSchermo(Qt::Key tasto, Qt::KeyboardModifiers mod) {
  ASSERT_TRUE(QApplication::activeWindow()) << "no window is active";
  // With no widget given, QTest looks for the one that has the focus; the cast picks the overload
  // for widgets over the one for windows.
  QTest::keyClick(static_cast<QWidget*>(nullptr), tasto, mod);
}

// For Ctrl+Z `modificatore` is the Control key and `tenuti` the Control modifier, which both
// presses carry. When no restore runs, the keys in `rilasci` are not released at all.
bool TastoDellaStoria(QWidget& finestra, Qt::Key modificatore, Qt::KeyboardModifiers tenuti,
                      const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& rilasci) {
  bool arrivati = false;
  ImpostaPuntoStoriaPerProva([&](const QString& punto) {
    // The history can report several points, and this one more than once; the releases are typed
    // at its first report alone.
    if (punto != u"passo controllato" || arrivati) return;
    arrivati = true;
    EXPECT_FALSE(finestra.isEnabled());
    for (const auto& [tasto, mod] : rilasci) QTest::keyRelease(&finestra, tasto, mod);
  });
  QTest::keyPress(&finestra, modificatore, tenuti);
  QTest::keyPress(&finestra, Qt::Key_Z, tenuti);
  // Removed before returning, because the function it was given refers to locals and parameters of
  // this call.
  ImpostaPuntoStoriaPerProva({});
  return arrivati;
}

// A file that cannot be opened is passed over without a word, so a test that depends on it has to
// notice its absence itself.
void CreaFile(const QString& percorso, const QByteArray& contenuto) {
  QDir().mkpath(QFileInfo(percorso).absolutePath());
  QFile f(percorso);
  if (f.open(QIODevice::WriteOnly)) f.write(contenuto);
}

QStringList LivelliDelFile(const QString& percorso) {
  imaging::ImageCanvas c;
  // One entry and not an empty list, so an unreadable file is not taken for one without layers.
  if (!c.LayersLoadFromFile(percorso)) return {QStringLiteral("<non si legge>")};
  QStringList v;
  for (int i = 0; i < c.LayersCount(); ++i) {
    const QImage& im = c.LayerAt(i).image;
    // Gathered row by row and hashed, so two layers of equal box and name but different pictures
    // give different texts. The hash is for comparing files within a run: Qt does not promise the
    // same value from one version to another.
    QByteArray pixel;
    for (int y = 0; y < im.height(); ++y)
      pixel.append(reinterpret_cast<const char*>(im.constScanLine(y)), im.bytesPerLine());
    // A photo at 40, 30 begins "40,30 160x120 r". Layer 0, the background, leaves its name empty,
    // so a change in that name alone does not show.
    v << QStringLiteral("%1,%2 %3x%4 r%5 %6 %7")
             .arg(c.LayersGetPosX(i))
             .arg(c.LayersGetPosY(i))
             .arg(c.LayersGetWidth(i))
             .arg(c.LayersGetHeight(i))
             .arg(c.LayersGetRotation(i))
             .arg(i > 0 ? c.LayersGetName(i) : QString())
             .arg(qHash(pixel));
  }
  return v;
}

}  // namespace q4::prova
