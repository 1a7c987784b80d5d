// The album check: what each phase lists and in which words, the previews made again, the
// refused writes, the processing notes completed, the canvas given back its page, nothing
// written outside the working folder, and the photo-list positions.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <map>

#include "album/FilePagina.h"
#include "album/StringaDatiLivello.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/pointer.h"
#include "tests/project/AmbienteControllo.h"
#include "tests/project/Supporto.h"

namespace q4::prova {
namespace {

// Builds small albums through the fixture, damages their files or records, runs the album check
// and compares what it shows and what it leaves behind. Foto fills a slot and its files,
// CostruisciPagine then writes the page files, and the damage comes after it. Lists shown during
// the check land in mostrati with the phase of that moment, so the order of mostrati is the order
// of the phases. Results are read from album(), progetto() and statoPagine(), state shared with
// the checked code. Record 1 is the cover, shown as page -1, and record r from 3 on is page r - 2.
QString Blank(int n, const char* t) { return QString(n, u' ') + QString::fromUtf8(t); }

using Righe = std::vector<RigaErrore>;

const QString Grave = QStringLiteral(
    "ATTENZIONE: durante la verifica é stato riscontrato un GRAVE ERRORE in alcune pagine!");
const QString Errore = QStringLiteral(
    "ATTENZIONE: durante la verifica é stato riscontrato un ERRORE in alcune pagine!");
const QString Soluzione = QStringLiteral("SOLUZIONE >>>>>>>>>>>>>:");

RigaErrore R(const QString& t, const QString& p = {}) { return {t, p}; }
// The page number goes in first, so a per cent sign in the file name could not be taken for a
// place marker. The same number is repeated in Pagina.
RigaErrore LineaFoto(int pagina, const char* nome) {
  return {QStringLiteral("pagina %1 - foto:  %2").arg(pagina).arg(QString::fromUtf8(nome)),
          QString::number(pagina)};
}

// Colours alike within a tolerance on each channel (JPEG pictures).
bool Simile(QColor a, QColor b, int tolleranza) {
  // Alpha is not compared. With a tolerance of 12, a blue channel of 243 still matches 255 and one
  // of 242 does not.
  return std::abs(a.red() - b.red()) <= tolleranza &&
         std::abs(a.green() - b.green()) <= tolleranza &&
         std::abs(a.blue() - b.blue()) <= tolleranza;
}

void StessaLista(const Righe& atteso, const Righe& visto) {
  ASSERT_EQ(visto.size(), atteso.size());
  for (std::size_t i = 0; i < atteso.size(); ++i) {
    EXPECT_EQ(visto[i].Testo, atteso[i].Testo) << "line " << i + 1;
    EXPECT_EQ(visto[i].Pagina, atteso[i].Pagina) << "line " << i + 1;
  }
}

class ControlloGeneraleTest : public AmbienteControllo {};

// ---- an album without problems ---------------------------------------------------------------

TEST_F(ControlloGeneraleTest, AlbumSenzaProblemiNonMostraNullaETieneLoStatoModificato) {
  Foto(1, 1, QStringLiteral("copertina"));
  Foto(3, 1, QStringLiteral("uno"), {60, 40}, QStringLiteral("ritaglio|1"), {30, 20});
  Foto(4, 1, QStringLiteral("due"), {60, 40}, QStringLiteral("occhi rossi|1"), {60, 40});
  CostruisciPagine(4);
  // Run with the flag both ways: a check that finds nothing must neither set it nor clear it.
  // Starting with Falso alone would miss a check that clears it.
  for (const Flag modificato : {Falso, Vero}) {
    album().AlbumModificato = modificato;
    mostrati.clear();
    EXPECT_FALSE(Controlla());
    EXPECT_TRUE(mostrati.empty());
    EXPECT_EQ(album().AlbumModificato, modificato);
    EXPECT_EQ(album().PaginaCorrente, 4);
    EXPECT_EQ(progetto().NumeroErrori, 0);
    // The phase and the in-progress flag are left at their last values when the check ends;
    // OperazioneInCorso is the one that is taken back.
    EXPECT_EQ(progetto().FaseControllo, QStringLiteral("COPIAFOTO"));
    EXPECT_EQ(progetto().ControlloInCorso, Vero);
    EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);
  }
}

// ---- every phase with its own list -----------------------------------------------------------

TEST_F(ControlloGeneraleTest, OgniFaseElencaIsuoiProblemiNellOrdineDellePagine) {
  const DatiFoto& cop = Foto(1, 1, QStringLiteral("cop"));
  Foto(3, 1, QStringLiteral("a"));
  const DatiFoto& b = Foto(3, 2, QStringLiteral("b"));
  const DatiFoto& c = Foto(4, 1, QStringLiteral("c"));
  // The note is matched without regard to case: RITAGLIO counts as a crop and d is listed among
  // the missing crops.
  Foto(5, 1, QStringLiteral("d"), {60, 40}, QStringLiteral("RITAGLIO|0,5"));
  Foto(5, 2, QStringLiteral("e"), {60, 40}, QStringLiteral("occhi rossi|1"));
  // A note naming both treatments, with no copy on disk, puts f in both of the last two lists.
  Foto(6, 1, QStringLiteral("f"), {60, 40}, QStringLiteral("ritaglio e occhi rossi"));
  // Record 2 and the last two records are never looked at.
  for (int r : {2, 7, 8}) {
    const DatiFoto& x =
        Foto(r, 1, QStringLiteral("mai%1").arg(r), {60, 40}, QStringLiteral("ritaglio"));
    Rimuovi(Anteprima(x));
    Rimuovi(Origine(QStringLiteral("mai%1").arg(r)));
    // These records lack their preview, source photo, cropped copy and background, so they would
    // show in four of the lists if they were examined.
    album().Pagine[std::size_t(r)].Sfondo.clear();
  }
  CostruisciPagine(4);
  Rimuovi(Anteprima(cop));
  Rimuovi(Anteprima(b));
  Rimuovi(Anteprima(c));
  Rimuovi(Origine(QStringLiteral("c")));
  album().Pagine[1].Sfondo.clear();
  // Spaces before the first bar count as no background, even though the other fields are filled
  // in; record 4 is then listed as page 2.
  album().Pagine[4].Sfondo = QStringLiteral("   | 255 | False | False");
  // Cleared here so that the Vero found after the check can only come from the check.
  album().AlbumModificato = Falso;

  EXPECT_TRUE(Controlla());
  ASSERT_EQ(mostrati.size(), 5u);

  EXPECT_EQ(mostrati[0].FaseControllo, QStringLiteral("ANTEPRIME"));
  EXPECT_EQ(mostrati[0].ControlloInCorso, Vero);
  StessaLista(
      {R(Grave), R({}), R(QStringLiteral("Mancano nella cartella ''\\Temp\\'' le seguenti foto:")),
       R({}), LineaFoto(-1, "cop.jpg"), LineaFoto(1, "b.jpg"), LineaFoto(2, "c.jpg"), R({}),
       R(Soluzione), R(Blank(22, "VIENE AVVIATA LA RICOSTRUZIONE DELLE ANTEPRIME MANCANTI."))},
      mostrati[0].righe);

  EXPECT_EQ(mostrati[1].FaseControllo, QStringLiteral("ANTEPRIME"));
  EXPECT_EQ(mostrati[1].ControlloInCorso, Falso);
  StessaLista({R(QStringLiteral("ATTENZIONE: durante la verifica é stato riscontrato un ERRORE!")),
               R({}), R(QStringLiteral("Mancano alcuni dati relativi allo sfondo nelle pagine:")),
               R({}), R(QStringLiteral(" -  Copertina ")),
               R(QStringLiteral(" -  pagina 2"), QStringLiteral("2")), R({}), R(Soluzione),
               R(Blank(30, "INSERIRE DI NUOVO LO SFONDO NELLE PAGINE SOPRA ELENCATE.")),
               R(Blank(18,
                       "(nell'anteprima della pagina lo sfondo é ancora visibile quindi "
                       "facilmente rintracciabile)"))},
              mostrati[1].righe);

  EXPECT_EQ(mostrati[2].FaseControllo, QStringLiteral("FOTOORIGINE"));
  EXPECT_EQ(mostrati[2].ControlloInCorso, Vero);
  // Of the three photos without a preview, c alone also lacks its source, so cop and b can be made
  // again and c cannot.
  StessaLista(
      {R(Grave), R({}),
       R(QStringLiteral("Mancano nella cartella ''\\FotoOrigine\\'' le seguenti foto:")), R({}),
       LineaFoto(2, "c.jpg"), R({}), R(Soluzione),
       R(Blank(22,
               "RICARICARE LE FOTO MANCANTI COL PULSANTE ''CARICA FOTO'' E CONTROLLARE LE "
               "PAGINE!")),
       R(Blank(22, "E' OPPORTUNO CANCELLARE DALLA PAGINA LE ANTEPRIME DELLE FOTO SEGNALATE,")),
       R(Blank(22, "QUINDI INSERIRLE DI NUOVO DAL NAVIGATORE DELLE FOTO!"))},
      mostrati[2].righe);

  EXPECT_EQ(mostrati[3].FaseControllo, QStringLiteral("COPIAFOTO"));
  StessaLista(
      {R(Errore), R({}),
       R(QStringLiteral("Mancano nella cartella ''\\CopiaFoto\\'' le seguenti foto ritagliate:")),
       R({}), LineaFoto(3, "d.jpg"), LineaFoto(4, "f.jpg"), R({}), R(Soluzione),
       R(Blank(22,
               "RIPRISTINARE LE FOTO NELLE PAGINE SOPRA ELENCATE, COL PULSANTE "
               "''Ripristina'',")),
       R(Blank(22, "E RIFARE IL RITAGLIO!"))},
      mostrati[3].righe);

  EXPECT_EQ(mostrati[4].FaseControllo, QStringLiteral("COPIAFOTO"));
  StessaLista(
      {R(Errore), R({}),
       R(QStringLiteral("Mancano nella cartella ''\\CopiaFoto\\'' le seguenti foto col trattamento "
                        "'corregge Occhi Rossi':")),
       R({}), LineaFoto(3, "e.jpg"), LineaFoto(4, "f.jpg"), R({}), R(Soluzione),
       R(Blank(22,
               "RIPRISTINARE LE FOTO NELLE PAGINE SOPRA ELENCATE COL PULSANTE "
               "''Ripristina'',")),
       R(Blank(22, "E RIFARE IL TRATTAMENTO ''CORREGGE OCCHI ROSSI''."))},
      mostrati[4].righe);

  // The previews whose photo is there were made again; the one without its photo was not.
  EXPECT_TRUE(QFileInfo::exists(Anteprima(cop)));
  EXPECT_TRUE(QFileInfo::exists(Anteprima(b)));
  EXPECT_FALSE(QFileInfo::exists(Anteprima(c)));
  for (int r : {2, 7, 8})
    EXPECT_FALSE(QFileInfo::exists(Anteprima(album().Pagine[std::size_t(r)].Foto[1])));

  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_EQ(album().PaginaCorrente, 4);
  EXPECT_EQ(progetto().NumeroErrori, 0);
  EXPECT_EQ(progetto().FaseControllo, QStringLiteral("COPIAFOTO"));
  EXPECT_EQ(progetto().ControlloInCorso, Vero);
}

TEST_F(ControlloGeneraleTest, AnteprimeMancantiSoloNellePagineDannoIlTitoloDelleAnteprime) {
  // Slots 1 and 2 of the record stay empty: a gap before a photo must not end the search.
  const DatiFoto& a = Foto(5, 3, QStringLiteral("sola"));
  CostruisciPagine(3);
  Rimuovi(Anteprima(a));
  // The window's own controls: its enabled state, the progress panel, bar and caption.
  QWidget finestraEditor;
  const BarraProgresso barra = CreaBarraProgresso(&finestraEditor);
  ui::PictureBox pannello(&finestraEditor, QStringLiteral("Picture5"));
  ui::Label didascalia(&finestraEditor, QStringLiteral("LabCaricamentiInCorso"));
  pannello.SetVisible(false);
  finestra.Finestra = &finestraEditor;
  finestra.Picture5 = &pannello;
  finestra.PictBarrettaInterna = barra.PictBarrettaInterna;
  finestra.LabCaricamentiInCorso = &didascalia;
  bool disabilitata = false;
  ServiziControllo s;
  // The callback runs in the middle of the check, the moment when the disabled window and
  // OperazioneInCorso at Vero can be seen. The caption still speaks of the verification here and
  // of the rebuild at the end, so the previews are made after the list has been shown.
  s.MostraElencoErrori = [&] {
    disabilitata = !finestraEditor.isEnabled() && statoPagine().OperazioneInCorso == Vero;
    EXPECT_EQ(didascalia.Caption(), QStringLiteral("verifica dati ...."));
    // Lines are counted from 1 in ElencoErrori: entry 0 is skipped, and it has to exist for
    // begin() + 1 to be valid.
    mostrati.push_back({progetto().FaseControllo,
                        progetto().ControlloInCorso,
                        {progetto().ElencoErrori.begin() + 1, progetto().ElencoErrori.end()}});
  };
  EXPECT_TRUE(ControlloGenerale(finestra, s));
  ASSERT_EQ(mostrati.size(), 1u);
  ASSERT_GE(mostrati[0].righe.size(), 5u);
  // With no preview missing on the cover, the third line speaks of the previews of the photos, not
  // of the photos themselves.
  EXPECT_EQ(
      mostrati[0].righe[2].Testo,
      QStringLiteral("Mancano nella cartella ''\\Temp\\'' le anteprime delle seguenti foto:"));
  EXPECT_EQ(mostrati[0].righe[4].Testo, QStringLiteral("pagina 3 - foto:  sola.jpg"));
  EXPECT_TRUE(QFileInfo::exists(Anteprima(a)));

  EXPECT_TRUE(disabilitata);
  EXPECT_TRUE(finestraEditor.isEnabled());
  EXPECT_FALSE(pannello.Visible());
  // The bar ran to its end over the lines; the caption keeps the last job's text; the busy
  // pointer is left for the caller.
  EXPECT_EQ(barra.PictBarrettaInterna->Left(), 0);
  EXPECT_EQ(didascalia.Caption(), QStringLiteral("ricostruzione delle anteprime ...."));
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Hourglass);
  EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);
}

// ---- previews made again --------------------------------------------------------------------

struct CasoAnteprima {
  const char* nome;
  QSize origine;
  QString nota;
  QSize copia;  // invalid: no processed copy
  QSize attesa;
  QColor colore;  // of the picture it was made from
};

// GoogleTest finds this by argument lookup and prints the case name in a failure in place of the
// raw bytes of the struct.
void PrintTo(const CasoAnteprima& c, std::ostream* os) { *os << c.nome; }

class AnteprimaRicostruita : public AmbienteControllo,
                             public ::testing::WithParamInterface<CasoAnteprima> {};

TEST_P(AnteprimaRicostruita, AllaMisuraEDallaFotoGiusta) {
  const CasoAnteprima& c = GetParam();
  // The source is blue and the processed copy red, so the pixel in the middle tells which of the
  // two the preview was made from.
  const DatiFoto& f =
      Foto(3, 1, QStringLiteral("foto"), c.origine, c.nota, c.copia, Qt::blue, Qt::red);
  CostruisciPagine(3);
  Rimuovi(Anteprima(f));
  EXPECT_TRUE(Controlla());

  QImageReader lettore(Anteprima(f));
  EXPECT_EQ(lettore.size(), c.attesa);
  const QImage img = lettore.read();
  ASSERT_FALSE(img.isNull());
  EXPECT_TRUE(Simile(img.pixelColor(img.width() / 2, img.height() / 2), c.colore, 12));
  // Written at 300 dpi.
  EXPECT_NEAR(img.dotsPerMeterX(), 11811, 2);
}

// A picture wider than 700 is reduced to that width and its height follows: 1400 by 1050 gives
// 525, and 900 by 600 gives 466.67, rounded to 467. Height has no limit of its own, as 1000 by
// 1500 gives 700 by 1050. At 700 or less the size is kept, not enlarged. A copy of 800 by 400
// gives 700 by 350, whatever the size of its 1600 by 1200 source.
INSTANTIATE_TEST_SUITE_P(
    Misure, AnteprimaRicostruita,
    ::testing::Values(CasoAnteprima{"larga", {1400, 1050}, {}, {}, {700, 525}, Qt::blue},
                      CasoAnteprima{"giusta", {700, 400}, {}, {}, {700, 400}, Qt::blue},
                      CasoAnteprima{"stretta", {300, 200}, {}, {}, {300, 200}, Qt::blue},
                      CasoAnteprima{"verticale", {1000, 1500}, {}, {}, {700, 1050}, Qt::blue},
                      CasoAnteprima{"ritagliata",
                                    {1600, 1200},
                                    QStringLiteral("ritaglio|1"),
                                    {800, 400},
                                    {700, 350},
                                    Qt::red},
                      CasoAnteprima{"occhi_rossi",
                                    {900, 600},
                                    QStringLiteral("occhi rossi|1"),
                                    {900, 600},
                                    {700, 467},
                                    Qt::red}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ControlloGeneraleTest, LaStessaFotoInDueSlotHaEntrambeLeAnteprime) {
  const DatiFoto& uno = Foto(3, 1, QStringLiteral("doppia"));
  DatiFoto& due = album().Pagine[3].Foto[2];
  due = uno;
  // The slots now share one source photo and differ in their preview name; work done once per
  // source photo would leave the second preview missing.
  due.NomeFotoLocale = QStringLiteral("\\doppia_3_2.jpg");
  CostruisciPagine(3);
  Rimuovi(Anteprima(uno));
  Rimuovi(Anteprima(due));
  EXPECT_TRUE(Controlla());
  EXPECT_TRUE(QFileInfo::exists(Anteprima(uno)));
  EXPECT_TRUE(QFileInfo::exists(Anteprima(due)));
}

// ---- a working folder that refuses the writes ------------------------------------------------

// Makes the folder refuse new files to whoever runs the test; false when it cannot.
bool NegaScrittura(const QString& cartella) {
  ::chmod(QFile::encodeName(cartella).constData(), 0555);
  // Root passes over permission bits, so for it the folder still counts as writable after the
  // chmod; the immutable flag is then tried and the result checked again.
  if (!QFileInfo(cartella).isWritable()) return true;
  return Immutabile(cartella, true) && !QFileInfo(cartella).isWritable();
}

void PermettiScrittura(const QString& cartella) {
  // The flag goes first: the mode of an immutable folder cannot be changed.
  Immutabile(cartella, false);
  ::chmod(QFile::encodeName(cartella).constData(), 0755);
}

TEST_F(ControlloGeneraleTest, OgniAnteprimaRifiutataAggiungeLeOttoRigheERiapreLaFinestra) {
  const DatiFoto& uno = Foto(3, 1, QStringLiteral("uno"));
  const DatiFoto& due = Foto(3, 2, QStringLiteral("due"));
  CostruisciPagine(3);
  Rimuovi(Anteprima(uno));
  Rimuovi(Anteprima(due));
  if (!NegaScrittura(lavoro)) GTEST_SKIP() << "the working folder cannot be made read-only here";
  // Kept in a variable so that the folder is writable again before an assertion can end the test.
  const bool risultato = Controlla();
  PermettiScrittura(lavoro);

  EXPECT_TRUE(risultato);
  // One list for the phase, then one for each of the two refused previews: a refusal does not stop
  // the rebuild of the next.
  ASSERT_EQ(mostrati.size(), 3u);
  const Righe permesso = {
      R(QStringLiteral("ATTENZIONE: durante la ricostruzione delle anteprime si è verificato un "
                       "GRAVE ERRORE!")),
      R({}),
      R(QStringLiteral("Il sistema ha negato l'autorizzazione al salvataggio di un'anteprima.")),
      R({}),
      R({}),
      R(Soluzione),
      R(Blank(22, "CHIUDERE IL PROGRAMMA,")),
      R(Blank(22, "RIAPRIRLO E PROVARE A CARICARE DI NUOVO IL RERARIDAD"))};
  const Righe fase = mostrati[0].righe;
  // Four lines of heading, two photos, then a blank, the solution title and its advice make 9; the
  // eight lines of each refusal bring the next lists to 17 and 25.
  ASSERT_EQ(fase.size(), 9u);
  Righe attesa = fase;
  for (std::size_t volta = 1; volta <= 2; ++volta) {
    attesa.insert(attesa.end(), permesso.begin(), permesso.end());
    StessaLista(attesa, mostrati[volta].righe);
    EXPECT_EQ(mostrati[volta].FaseControllo, QStringLiteral("ANTEPRIME"));
  }
  EXPECT_FALSE(QFileInfo::exists(Anteprima(uno)));
  EXPECT_FALSE(QFileInfo::exists(Anteprima(due)));
  EXPECT_EQ(album().PaginaCorrente, 3);
}

// ---- nothing written outside the working folder ----------------------------------------------

// Every file under the folder (links too) with its size and time, except those under `tranne`.
std::map<QString, QString> Fotografia(const QString& cartella, const QString& tranne) {
  // Keyed by path, so two snapshots compare equal whatever order the iterator used. Contents are
  // not compared: a rewrite shows through size or modification time.
  std::map<QString, QString> file;
  // System is needed for dangling links, which Qt leaves out of a listing without it; Hidden
  // brings in names with a leading dot.
  QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    // The added slash keeps a neighbour such as Temp2 from being left out along with Temp. The
    // folder itself is left out too, because its time changes when files are made in it.
    if (p.startsWith(tranne + u'/') || p == tranne) continue;
    const QFileInfo i(p);
    file[p] =
        QString::number(i.size()) + u' ' + QString::number(i.lastModified().toMSecsSinceEpoch());
  }
  return file;
}

TEST_F(ControlloGeneraleTest, LaRicostruzioneNonScriveMaiFuoriDallaCartellaDiLavoro) {
  const DatiFoto& buona = Foto(3, 1, QStringLiteral("buona"));
  DatiFoto& su = Foto(3, 2, QStringLiteral("su"));
  DatiFoto& desktop = Foto(3, 3, QStringLiteral("desk"));
  DatiFoto& legame = Foto(4, 1, QStringLiteral("legame"));
  DatiFoto& origineFuori = Foto(4, 2, QStringLiteral("altrove"));
  CostruisciPagine(3);
  Rimuovi(Anteprima(buona));
  Rimuovi(Anteprima(su));
  Rimuovi(Anteprima(desktop));
  Rimuovi(Anteprima(legame));
  Rimuovi(Anteprima(origineFuori));
  // Names that lead out of the working folder, and a dangling link inside it.
  su.NomeFotoLocale = QStringLiteral("\\..\\su.jpg");
  desktop.NomeFotoLocale = QStringLiteral("\\..\\..\\..\\..\\Desktop\\desk.jpg");
  const QString bersaglio = casa->home() + QStringLiteral("/fuori_dal_lavoro.jpg");
  // The old preview had to be removed first, since QFile::link fails on an existing name. Writing
  // through this link would create the file it points to, which does not exist yet.
  ASSERT_TRUE(QFile::link(bersaglio, Anteprima(legame)));
  origineFuori.NomeFotoOrigine = QStringLiteral("\\..\\..\\altrove.jpg");
  // A real photo is put under progetti for the name to lead to, so the path does not fail merely
  // for want of a file.
  ASSERT_TRUE(QFile::copy(Origine(QStringLiteral("altrove")),
                          fondazione().PercorsoDati + QStringLiteral("/progetti/altrove.jpg")));
  const auto prima = Fotografia(casa->home(), lavoro);

  EXPECT_TRUE(Controlla());

  EXPECT_EQ(Fotografia(casa->home(), lavoro), prima);
  EXPECT_TRUE(QFileInfo::exists(Anteprima(buona)));
  EXPECT_FALSE(QFileInfo::exists(bersaglio));
  EXPECT_FALSE(QFileInfo::exists(lavoro + QStringLiteral("/../su.jpg")));
  EXPECT_FALSE(QFileInfo::exists(casa->desktop() + QStringLiteral("/desk.jpg")));
  // The hostile names are listed as missing all the same.
  ASSERT_FALSE(mostrati.empty());
  // Photo lines carry a page, the others do not. The five are buona, su, desk, legame and altrove.
  int righeFoto = 0;
  for (const RigaErrore& r : mostrati[0].righe) righeFoto += r.Pagina.isEmpty() ? 0 : 1;
  EXPECT_EQ(righeFoto, 5);
}

// ---- the processing notes --------------------------------------------------------------------

TEST_F(ControlloGeneraleTest, LeNoteDiElaborazioneSonoCompletateDallaMisuraDellaCopia) {
  // No note, and a copy as large as its source: equal sizes lead to occhi rossi, different ones to
  // ritaglio, as with the 30 by 40 copy of m.
  Foto(1, 1, QStringLiteral("k"), {60, 40}, {}, {60, 40});
  Foto(3, 1, QStringLiteral("g"), {60, 40}, {}, {60, 40});
  // A note with its first part empty: the copy is 40 by 30 against a source of 60 by 40, so it
  // counts as cropped, and the word goes before the bar to give ritaglio|1.
  Foto(3, 2, QStringLiteral("h"), {60, 40}, QStringLiteral("|1"), {40, 30});
  Foto(3, 3, QStringLiteral("i"), {60, 40}, QStringLiteral(" Occhi Rossi|2"), {60, 40});
  Foto(4, 1, QStringLiteral("corrente"));
  Foto(4, 2, QStringLiteral("corrente2"));
  Foto(5, 1, QStringLiteral("m"), {60, 40}, {}, {30, 40});
  Foto(6, 1, QStringLiteral("n"), {60, 40}, {}, {60, 40});
  CostruisciPagine(4);
  album().FotoCorrente = 2;
  // The cover's layer file, which the repair leaves as it is.
  imaging::ImageCanvas cop;
  cop.LayersAdd();
  // The name is built from the slot while its note is still empty, so a repair of this file would
  // change its bytes.
  cop.LayersSetName(1, StringaDatiLivelloDaSlot(album().Pagine[1].Foto[1]));
  ASSERT_TRUE(cop.LayersSaveToFile(FileLivelliPagina(1)));
  const QByteArray livelliCopertina = Leggi(FileLivelliPagina(1));
  // A page without a layers file gets the note in its record alone.
  ASSERT_TRUE(Rimuovi(FileLivelliPagina(6)));
  const QStringList pagina4 = NomiLivelli(FileLivelliPagina(4));
  // A base layer and one for each of the two photos, so the photo of slot s is at index s.
  ASSERT_EQ(pagina4.size(), 3);

  EXPECT_FALSE(Controlla());
  EXPECT_TRUE(mostrati.empty());

  const auto nota = [](int r, int s) {
    return album().Pagine[std::size_t(r)].Foto[std::size_t(s)].ParamRitaglio;
  };
  EXPECT_EQ(nota(1, 1), QStringLiteral("occhi rossi"));
  EXPECT_EQ(nota(3, 1), QStringLiteral("occhi rossi"));
  EXPECT_EQ(nota(3, 2), QStringLiteral("ritaglio|1"));
  EXPECT_EQ(nota(3, 3), QStringLiteral(" Occhi Rossi|2"));
  EXPECT_EQ(nota(5, 1), QStringLiteral("ritaglio"));
  EXPECT_EQ(nota(6, 1), QStringLiteral("occhi rossi"));

  // The layers carry the new notes in their files; the cover's file and the file-less page stay.
  const QStringList pagina3 = NomiLivelli(FileLivelliPagina(3));
  ASSERT_EQ(pagina3.size(), 4);
  EXPECT_EQ(CampiDaStringa(pagina3[1])[CampoParamRitaglio], QStringLiteral("occhi rossi"));
  EXPECT_EQ(CampiDaStringa(pagina3[2])[CampoParamRitaglio], QStringLiteral("ritaglio|1"));
  // The layer string gives the note back without the leading space that the record still holds.
  EXPECT_EQ(CampiDaStringa(pagina3[3])[CampoParamRitaglio], QStringLiteral("Occhi Rossi|2"));
  const QStringList pagina5 = NomiLivelli(FileLivelliPagina(5));
  ASSERT_EQ(pagina5.size(), 2);
  EXPECT_EQ(CampiDaStringa(pagina5[1])[CampoParamRitaglio], QStringLiteral("ritaglio"));
  EXPECT_EQ(Leggi(FileLivelliPagina(1)), livelliCopertina);
  EXPECT_FALSE(QFileInfo::exists(FileLivelliPagina(6)));

  // The canvas shows the current page again, with its slot selected as before, so saving the
  // current page writes its own layers and not those of the last repaired page.
  EXPECT_EQ(album().PaginaCorrente, 4);
  EXPECT_EQ(album().FotoCorrente, 2);
  EXPECT_EQ(NomiLivelli(x1), pagina4);
  salvaNavigPagina(finestra);
  EXPECT_EQ(NomiLivelli(FileLivelliPagina(4)), pagina4);
  EXPECT_EQ(CampiDaStringa(NomiLivelli(FileLivelliPagina(4))[1])[CampoNomeFotoOrigine],
            QStringLiteral("\\corrente.jpg"));
}

// A processed copy that is empty or cannot be decoded is as good as missing: its photo is listed
// in the phase of its processing, and no note is completed from it.
TEST_F(ControlloGeneraleTest, UnaCopiaElaborataVuotaOIlleggibileContaComeMancante) {
  Foto(3, 1, QStringLiteral("d"), {60, 40}, QStringLiteral("ritaglio|0,5"), {60, 40});
  Foto(3, 2, QStringLiteral("e"), {60, 40}, QStringLiteral("occhi rossi|1"), {60, 40});
  Foto(4, 1, QStringLiteral("g"), {60, 40}, QStringLiteral("ritaglio|1"), {50, 40});
  // Without a note there is no treatment to list k under; its empty copy has no size to compare,
  // so the note stays empty.
  Foto(5, 1, QStringLiteral("k"), {60, 40}, {}, {60, 40});
  CostruisciPagine(4);
  Scrivi(Copia(QStringLiteral("d")), "");
  Scrivi(Copia(QStringLiteral("e")), "non è una foto");
  Scrivi(Copia(QStringLiteral("k")), "");

  EXPECT_TRUE(Controlla());
  ASSERT_EQ(mostrati.size(), 2u);
  EXPECT_EQ(
      mostrati[0].righe[2].Testo,
      QStringLiteral("Mancano nella cartella ''\\CopiaFoto\\'' le seguenti foto ritagliate:"));
  EXPECT_EQ(mostrati[0].righe[4].Testo, LineaFoto(1, "d.jpg").Testo);
  EXPECT_EQ(mostrati[0].righe[5].Testo, QString());
  EXPECT_EQ(mostrati[1].righe[4].Testo, LineaFoto(1, "e.jpg").Testo);
  EXPECT_EQ(mostrati[1].righe[5].Testo, QString());
  EXPECT_TRUE(album().Pagine[5].Foto[1].ParamRitaglio.isEmpty());
}

// ---- positions in the album photo list -------------------------------------------------------

TEST_F(ControlloGeneraleTest, RicostruiscePosFotoDaIlPostoNellElencoDelleFoto) {
  StatoAlbum& a = album();
  // The return type must be spelled out: without it the lambda would return a copy and the
  // assignments below would be lost.
  const auto slot = [&a](int r, int s) -> DatiFoto& {
    return a.Pagine[std::size_t(r)].Foto[std::size_t(s)];
  };
  slot(3, 1).NomeFotoOrigine = QStringLiteral("\\terza.jpg");
  slot(6, 4).NomeFotoOrigine = QStringLiteral("\\terza.jpg");  // placed twice
  slot(2, 1).NomeFotoOrigine = QStringLiteral("\\prima.jpg");  // record 2 counts here
  slot(8, 1).NomeFotoOrigine = QStringLiteral("\\prima.jpg");  // and so does the back cover
  slot(4, 1).NomeFotoOrigine = QStringLiteral("\\assente.jpg");
  slot(4, 2).NomeFotoOrigine = QStringLiteral("\\TERZA.jpg");  // the case counts
  slot(5, 1).NomeFotoOrigine = QStringLiteral("\\lontana.jpg");
  // 9 is the place of none of the photos used here, so a slot left alone can be told from one that
  // was written.
  for (auto [r, s] : {std::pair{4, 1}, {4, 2}, {5, 1}}) slot(r, s).IndiceElenco = 9;

  // Entry 0 is empty and places count from 1, which puts terza.jpg at 3. The comparison is on the
  // file name, since the slots hold no folder.
  QStringList elenco{QString(), QStringLiteral("/f/FotoOrigine/prima.jpg"),
                     QStringLiteral("/f/FotoOrigine/seconda.jpg"),
                     QStringLiteral("/f/FotoOrigine/terza.jpg")};
  while (elenco.size() < 300) elenco << QStringLiteral("/f/FotoOrigine/x%1.jpg").arg(elenco.size());
  elenco << QStringLiteral("/f/FotoOrigine/lontana.jpg");  // index 300: beyond a byte
  RicostruiscePosFoto(elenco);

  EXPECT_EQ(slot(3, 1).IndiceElenco, 3);
  EXPECT_EQ(slot(6, 4).IndiceElenco, 3);
  EXPECT_EQ(slot(2, 1).IndiceElenco, 1);
  EXPECT_EQ(slot(8, 1).IndiceElenco, 1);
  EXPECT_EQ(slot(4, 1).IndiceElenco, 9);
  EXPECT_EQ(slot(4, 2).IndiceElenco, 9);
  // Cut to eight bits, 300 would become 44 and point at another photo; the slot keeps its old 9
  // instead.
  EXPECT_EQ(slot(5, 1).IndiceElenco, 9);

  // An empty list, without even entry 0, leaves the position found before as it was.
  RicostruiscePosFoto({});
  EXPECT_EQ(slot(3, 1).IndiceElenco, 3);
}

}  // namespace
}  // namespace q4::prova
