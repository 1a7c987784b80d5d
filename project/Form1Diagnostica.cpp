/*
 * Shows one layer's stored and live data in two columns and steps through the layers of a canvas.
 * A refresh runs through VediFoto: the editor mode picks the canvas, Riempi reads the layer's name
 * string and box from it, and RigheDiagnostica turns these and the page record into text rows.
 * VediFoto then sets the picture, the labels and the title. LivelloMostrato is the layer on view
 * and UltimoLivello the wrap limit for the two buttons, taken from the canvas during a fill. A
 * missing canvas or record travels on as null and ends as empty cells.
 */
#include "project/Form1Diagnostica.h"

#include "album/FinestraPagina.h"
#include "album/SfondoPagina.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"

namespace q4::diagnostica {

namespace {

// ImpostaTitolo adds a page number to this title; ApriDiagnosticaPagina sets it bare.
const QString TitoloPagina =
    QStringLiteral("compara i parametri delle foto registrati nella pagina");
const QString TitoloCopertina =
    QStringLiteral("compara i parametri delle foto registrati nella copertina");

// Twips of the design as the window's pixels.
int Px(double twips) { return ui::TwipsToPixels(twips); }

// Strips spaces only, so a tab or a line break at either end stays, which QString::trimmed would
// remove. For "  ab " i stops at 2 and j at 4, giving "ab"; for a text of spaces i meets j and the
// result is empty.
QString SenzaBlank(const QString& t) {
  qsizetype i = 0, j = t.size();
  while (i < j && t.at(i) == u' ') ++i;
  while (j > i && t.at(j - 1) == u' ') --j;
  return t.mid(i, j - i);
}

QString Booleano(Flag f) { return text::ParolaBooleana(f != Falso); }

// The live value of a field, by how its row reads it; empty when the string lacks the field.
enum class Lettura { Testo, Rifilato, Numero, Single };
// Only the upper bound of n is checked, so a caller must not pass a negative index. Numero and
// Single convert the text to a number and back, so that the cell shows the number in its plain
// form and not as it was typed into the string; a Single that does not convert gives an empty
// cell.
QString Campo(const QStringList& campi, int n, Lettura come) {
  if (n >= campi.size()) return {};
  const QString& c = campi.at(n);
  switch (come) {
    case Lettura::Testo:
      return c;
    case Lettura::Rifilato:
      return SenzaBlank(c);
    case Lettura::Numero:
      return text::CStrDouble(text::Val(SenzaBlank(c)));
    case Lettura::Single:
      if (const auto v = text::CSng(c)) return text::CStrSingle(*v);
      return {};
  }
  return {};
}

// Tests the page count before asking for the record, so that callers get null when no album is
// open and must check for it.
const DatiPagina* RecordMostrato() {
  const StatoAlbum& a = album();
  if (a.NumeroPagine <= 0) return nullptr;
  return RecordPagina(a.PaginaCorrente);
}

// A source set in SorgentiDiagnostica wins even when it returns null; the page editor's own view
// is tried only when no source is set.
imaging::ImageCanvas* CanvasDellaPagina() {
  SorgentiDiagnostica& s = sorgentiDiagnostica();
  if (s.CanvasPagina) return s.CanvasPagina();
  if (const FinestraPagina* vista = statoPagine().VistaEditorPagine) return vista->ImageEnX1;
  return nullptr;
}

imaging::ImageCanvas* CanvasDellaCopertina() {
  SorgentiDiagnostica& s = sorgentiDiagnostica();
  return s.CanvasCopertina ? s.CanvasCopertina() : nullptr;
}

}  // namespace

// One instance for the whole program, built at the first call, so a caller may set a source at any
// time without depending on the order in which other statics are built.
SorgentiDiagnostica& sorgentiDiagnostica() {
  static SorgentiDiagnostica s;
  return s;
}

// Table driven: each entry pairs a label with the way to read the stored value and the way to read
// the live one. The entries stand in display order, while their field numbers follow the data
// string, where fields 0 to 14 are each used once.
std::vector<RigaDiagnostica> RigheDiagnostica(int livello, const DatiPagina* record,
                                              const QStringList& campi, const RiquadroCanvas& box) {
  struct Riga {
    const char* tipo;
    // The entries are lambdas without captures, which convert to plain function pointers; one that
    // captured something would not compile here.
    QString (*memorizzato)(const DatiFoto&);
    int campo;  // -1: the box
    Lettura lettura;
    // When set, the live value comes from this member of the box and campo is not read. An entry
    // with campo -1 must set it, because Campo would otherwise index the list with -1.
    double RiquadroCanvas::*misura;
  };
  static const Riga righe[] = {
      {"foto origine", [](const DatiFoto& f) { return f.NomeFotoOrigine; }, 0, Lettura::Rifilato,
       nullptr},
      {"foto anteprima", [](const DatiFoto& f) { return f.NomeFotoLocale; }, 1, Lettura::Rifilato,
       nullptr},
      {"posizione    X", [](const DatiFoto& f) { return text::CStrLong(f.PosX); }, -1,
       Lettura::Testo, &RiquadroCanvas::PosX},
      {"posizione    Y", [](const DatiFoto& f) { return text::CStrLong(f.PosY); }, -1,
       Lettura::Testo, &RiquadroCanvas::PosY},
      {"altezza      H", [](const DatiFoto& f) { return text::CStrSingle(f.Altezza); }, -1,
       Lettura::Testo, &RiquadroCanvas::Altezza},
      {"larghezza    W", [](const DatiFoto& f) { return text::CStrSingle(f.Larghezza); }, -1,
       Lettura::Testo, &RiquadroCanvas::Larghezza},
      {"rapporto dim.", [](const DatiFoto& f) { return text::CStrSingle(f.RapportoDim); }, 13,
       Lettura::Single, nullptr},
      {"orientamento", [](const DatiFoto& f) { return f.Orientamento; }, 11, Lettura::Rifilato,
       nullptr},
      {"rotazione", [](const DatiFoto& f) { return text::CStrSingle(f.Rotazione); }, 7,
       Lettura::Numero, nullptr},
      {"riflette", [](const DatiFoto& f) { return f.Riflette; }, 2, Lettura::Rifilato, nullptr},
      {"colori", [](const DatiFoto& f) { return f.VariazioneColori; }, 3, Lettura::Rifilato,
       nullptr},
      {"lum. sat. contr.", [](const DatiFoto& f) { return f.LumContrSatur; }, 4, Lettura::Rifilato,
       nullptr},
      {"grigio", [](const DatiFoto& f) { return Booleano(f.Grigio); }, 5, Lettura::Rifilato,
       nullptr},
      {"ombra", [](const DatiFoto& f) { return text::CStrLong(f.Ombra); }, 8, Lettura::Numero,
       nullptr},
      {"maschera", [](const DatiFoto& f) { return f.Maschera; }, 9, Lettura::Rifilato, nullptr},
      {"cornice", [](const DatiFoto& f) { return f.Cornice; }, 10, Lettura::Rifilato, nullptr},
      {"ritaglio | rapporto con rotazione", [](const DatiFoto& f) { return f.ParamRitaglio; }, 12,
       Lettura::Rifilato, nullptr},
      {"foto bloccata", [](const DatiFoto& f) { return Booleano(f.Bloccata); }, 6,
       Lettura::Rifilato, nullptr},
      {"trasparenza", [](const DatiFoto& f) { return text::CStrLong(f.Trasparenza); }, 14,
       Lettura::Numero, nullptr},
  };

  std::vector<RigaDiagnostica> lista;
  // The background has no photo slot, so its two rows replace the first two of the table. The
  // labels from entry 2 on follow with dashes, 2 + 17 rows, which keeps the list as long as for a
  // photo layer.
  if (livello == 0) {
    lista.push_back({QStringLiteral("Sfondo | Trasparenza | Scala di grigio | Seppia"),
                     record ? record->Sfondo : QString(), Campo(campi, 0, Lettura::Testo)});
    lista.push_back({QStringLiteral("Nr sfondo"),
                     record ? text::CStrDouble(record->NumeroModello) : QString(),
                     Campo(campi, 1, Lettura::Rifilato)});
    for (std::size_t r = 2; r < std::size(righe); ++r)
      lista.push_back({QString::fromUtf8(righe[r].tipo), QStringLiteral("-"), QStringLiteral("-")});
    return lista;
  }

  // The range test guards the index into Foto. Outside 1 to UltimoSlot the pointer stays null and
  // the live column is still filled.
  const DatiFoto* slot = record && livello >= 1 && livello <= UltimoSlot
                             ? &record->Foto[std::size_t(livello)]
                             : nullptr;
  for (const Riga& r : righe) {
    const QString vivo =
        r.misura ? text::CStrDouble(box.*(r.misura)) : Campo(campi, r.campo, r.lettura);
    lista.push_back({QString::fromUtf8(r.tipo), slot ? r.memorizzato(*slot) : QString(), vivo});
  }
  return lista;
}

// Levels from 1 up take the slot's preview; anything lower takes the background. The result is a
// path only: apart from the personal background in the working folder, no file is looked for here.
QString ImmagineLivello(int livello, const DatiPagina* record) {
  if (!record) return {};
  const StatoFondazione& f = fondazione();
  if (livello >= 1) {
    if (livello > UltimoSlot) return {};
    const QString& locale = record->Foto[std::size_t(livello)].NomeFotoLocale;
    return f.PercorsoLavoro.isEmpty() ? QString() : fs::UnisciPercorso(f.PercorsoLavoro, locale);
  }
  // Sfondo holds several parts joined by "|" and the category is the first, so "fiori\|50" gives
  // "fiori\".
  const QString categoria = record->Sfondo.section(u'|', 0, 0);
  const QString numero = NumeroDueCifre(record->NumeroModello) + QStringLiteral(".jpg");
  if (categoria.contains(QLatin1String("personalizzati"))) {
    // The working folder's image is used only if the file exists; otherwise control falls through
    // to the program's folder.
    if (!f.PercorsoSfondiPersNav.isEmpty()) {
      const QString nav = f.PercorsoSfondiPersNav + u'/' + numero;
      if (f.FileSystem.FileExists(nav)) return nav;
    }
    return PercorsoProgrammaLettura(f.PercorsoModelliPagina +
                                    QStringLiteral("personalizzati\\nav\\") + numero);
  }
  // No separator is put between category and "nav\", so the category must carry its own: "fiori\"
  // leads to "fiori\nav\".
  return PercorsoProgrammaLettura(f.PercorsoModelliPagina + SenzaBlank(categoria) +
                                  QStringLiteral("nav\\") + numero);
}

// ---- the window -----------------------------------------------------------------------------

Form1::Form1() {
  setObjectName(QStringLiteral("Form1"));
  // An ordinary window with the system's title bar and close box.
  setWindowFlags(Qt::Window);
  SetStartUpPosition(ui::StartUpPosition::CenterScreen);

  ListView1 = new ui::ListView(this, QStringLiteral("ListView1"));
  ListView1->Move(Px(75), Px(60), Px(12725), Px(6120));
  // Double clicks on the list go to the control and not to the form, so it needs its own handler
  // for the refresh.
  ListView1->DblClick = [this] { ListView1_DblClick(); };

  ImageEnMultiX1 = new Striscia(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX1->Move(0, 0, Px(2220), Px(2220));

  Frame1 = new ui::PictureBox(this, QStringLiteral("Frame1"));
  Frame1->Move(0, 0, Px(2160), Px(675));
  // The buttons and Label2 are children of Frame1 and placed relative to it, so Form_Resize moves
  // only the frame.
  Command1 = new ui::CommandButton(Frame1, QStringLiteral("Command1"));
  Command1->SetCaption(QStringLiteral("<<<<"));
  Command1->Move(0, 0, Px(915), Px(330));
  Command1->Click = [this] { Command1_Click(); };
  Command2 = new ui::CommandButton(Frame1, QStringLiteral("Command2"));
  Command2->SetCaption(QStringLiteral(">>>>"));
  Command2->Move(Px(1230), Px(-15), Px(915), Px(330));
  Command2->Click = [this] { Command2_Click(); };
  Label2 = new ui::Label(Frame1, QStringLiteral("Label2"));
  Label2->Move(Px(60), Px(435), Px(2055), Px(195));
  Label2->SetAlignment(ui::Alignment::Center);

  Label1 = new ui::Label(this, QStringLiteral("Label1"));
  Label1->Move(0, 0, Px(3405), Px(360));
  Label1->SetAlignment(ui::Alignment::Right);

  Label3 = new ui::Label(this, QStringLiteral("Label3"));
  Label3->SetFontName(QStringLiteral("Arial"));
  Label3->SetFontSize(12);
  Label3->SetFontBold(true);
  Label3->SetForeColor(QColor(192, 0, 0));
  Label3->SetAlignment(ui::Alignment::Right);
  Label3->SetAutoSize(true);
  Label3->SetCaption(QStringLiteral("doppio click per Aggiornare la lista"));
}

void Form1::Form_Load() {
  // 1.
  SetWidth(Px(15225));
  SetHeight(Px(6600));

  // 2: the first column does not show; rows stay in the order they are written.
  const int larghezza = ListView1->Width() * ui::TwipsPerPixel;
  // Clearing first keeps a second load from adding the columns again.
  ListView1->ClearColumns();
  ListView1->AddColumn(QString(), 0);
  ListView1->AddColumn(QStringLiteral("Tipo"), Px(4050), ui::Alignment::Right);
  ListView1->AddColumn(QStringLiteral("File dati"), Px((larghezza - 2080) / 2.0));
  ListView1->AddColumn(QStringLiteral("ImagenEx"), Px((larghezza - 2080) / 2.0));
  ListView1->SetSorted(false);

  // 3: one 138 x 138 picture on white.
  ImageEnMultiX1->StripUpdatesEnabled(false);
  // The settings up to SelectedThumb are made while strip updates are off; the call that turns
  // them on again must stay last.
  ImageEnMultiX1->ThumbWidth(138);
  ImageEnMultiX1->ThumbHeight(138);
  ImageEnMultiX1->StripSettingE(1);
  ImageEnMultiX1->StripFlagA(false);
  ImageEnMultiX1->StripFlagF(true);
  ImageEnMultiX1->StripSettingG(12);
  ImageEnMultiX1->StripSettingA(1);
  ImageEnMultiX1->ThumbGapX(0);
  ImageEnMultiX1->ThumbGapY(0);
  ImageEnMultiX1->StripSettingC(1);
  ImageEnMultiX1->StripFlagG(true);
  ImageEnMultiX1->StripColor(QStringLiteral("255,255,255"));
  ImageEnMultiX1->StripSettingD(3);
  ImageEnMultiX1->SetStripColor(QStringLiteral("255,255,255"));
  ImageEnMultiX1->StripSettingH(1);
  ImageEnMultiX1->StripFlagD(true);
  ImageEnMultiX1->StripSettingF(1);
  ImageEnMultiX1->SelectedThumb(0);
  ImageEnMultiX1->StripUpdatesEnabled(true);

  // 4 - 6.
  LivelloMostrato = album().FotoCorrente;
  // Needs the columns, the strip and LivelloMostrato set above, since it writes rows, inserts the
  // picture and reads the level.
  VediFoto();
  Label3->Move(Px(100), ListView1->Height() + Px(120));
}

void Form1::Form_Resize() {
  // 1: the window's smallest size.
  if (Width() < Px(14000)) SetWidth(Px(14000));
  if (Height() < Px(6500)) SetHeight(Px(6500));
  // Read after the minimum is applied, so the layout below uses the corrected size. W and H are
  // twips, because the design distances subtracted from them are twips too.
  const int W = Width() * ui::TwipsPerPixel;
  const int H = Height() * ui::TwipsPerPixel;

  // 2 - 5.
  ListView1->SetWidth(Px(W - 2500));
  // At the smallest window, 14000 by 6500 twips, the list gets 11500 by 6020, leaving room for the
  // picture at the right and Label3 below.
  ListView1->SetHeight(Px(H - 480));
  const int larghezzaLista = ListView1->Width() * ui::TwipsPerPixel;
  ImageEnMultiX1->SetWidth(Px(2220));
  ImageEnMultiX1->SetHeight(ImageEnMultiX1->Width());
  ImageEnMultiX1->Move(ListView1->Width() + Px(200), Px(H - 2220 - 270));
  Label1->Move(Width() - Label1->Width() - Px(200), Px(H - 270));
  // Uses the strip's new Top, so it must follow the strip's Move.
  Frame1->Move(Width() - Frame1->Width() - Px(100), ImageEnMultiX1->Top() - Px(800));

  // 6, 7.
  ListView1->SetColumnWidth(0, 0);
  ListView1->SetColumnWidth(1, Px(4500));
  ListView1->SetColumnWidth(2, Px((larghezzaLista - 3300) / 2.0));
  ListView1->SetColumnWidth(3, Px((larghezzaLista - 1080) / 2.0));
  Label3->Move((Width() - Label3->Width()) / 2, ListView1->Height() + Px(120));

  // 8.
  ImpostaTitolo();
}

void Form1::Form_DblClick() { VediFoto(); }
void Form1::ListView1_DblClick() { VediFoto(); }

// LivelloMostrato is signed, so it can pass through -1 before the test: with UltimoLivello 5,
// layer 0 goes to -1 and then to 5.
void Form1::Command1_Click() {
  --LivelloMostrato;
  if (LivelloMostrato < 0) LivelloMostrato = UltimoLivello;
  VediFoto();
}

// The mirror of Command1_Click: with UltimoLivello 5, layer 5 goes to 6 and then to 0. The test is
// "greater than", so a level left beyond the end of a canvas that lost layers also returns to 0.
void Form1::Command2_Click() {
  ++LivelloMostrato;
  if (LivelloMostrato > UltimoLivello) LivelloMostrato = 0;
  VediFoto();
}

void Form1::pagineSingola(int livello) { Riempi(CanvasDellaPagina(), livello); }
void Form1::pagineCopertina(int livello) { Riempi(CanvasDellaCopertina(), livello); }

void Form1::Riempi(imaging::ImageCanvas* canvas, int livello) {
  // visualizzaLista only appends, so the old rows must go first, also when there is no canvas.
  ListView1->ClearRows();
  QString dati;
  if (canvas) {
    // UltimoLivello is 8 bits wide: 256 layers give 255, the largest value it holds, while 257
    // would wrap to 0. Outside the range the earlier limit stays.
    if (canvas->LayersCount() >= 1 && canvas->LayersCount() <= 256)
      UltimoLivello = static_cast<std::uint8_t>(canvas->LayersCount() - 1);
    // A layer the canvas does not have gives no string and leaves the box of the last fill.
    if (livello >= 0 && livello < canvas->LayersCount()) {
      // The layer's name doubles as its data record, with the fields joined by "[".
      dati = canvas->LayersGetName(livello);
      PosXCanvas = canvas->LayersGetPosX(livello);
      PosYCanvas = canvas->LayersGetPosY(livello);
      LarghezzaCanvas = canvas->LayersGetWidth(livello);
      AltezzaCanvas = canvas->LayersGetHeight(livello);
    }
  }
  // Splitting an empty text would give one empty field; the test passes a list without fields
  // instead, which Campo reads as missing.
  visualizzaLista(livello, dati.isEmpty() ? QStringList() : dati.split(u'['));
}

// The box is built by position, in the order of RiquadroCanvas: height comes before width.
// Swapping the two would still compile and would exchange the H and W rows.
void Form1::visualizzaLista(int livello, const QStringList& campi) {
  for (const RigaDiagnostica& r :
       RigheDiagnostica(livello, RecordMostrato(), campi,
                        {PosXCanvas, PosYCanvas, AltezzaCanvas, LarghezzaCanvas}))
    ListView1->AddRow(QString(), {r.Tipo, r.FileDati, r.ImagenEx});
}

// The number shown is the record index less 2, so record 3 appears as page 1. In any other mode
// the caption stays as it is.
void Form1::ImpostaTitolo() {
  const QString& modo = fondazione().EditorAttivo;
  if (modo == QLatin1String("Singola"))
    SetCaption(TitoloPagina + u' ' + QString::number(album().PaginaCorrente - 2));
  else if (modo == QLatin1String("Copertina"))
    SetCaption(TitoloCopertina);
}

void Form1::VediFoto() {
  const QString& modo = fondazione().EditorAttivo;
  // 1. No editor has set a mode the window knows: the list stays as it is.
  if (modo == QLatin1String("Copertina"))
    pagineCopertina(LivelloMostrato);
  else if (modo == QLatin1String("Singola"))
    pagineSingola(LivelloMostrato);

  // 2 - 4.
  const DatiPagina* record = RecordMostrato();
  // Emptied before the insert, so the strip holds one picture at most, and none when the layer has
  // no image path.
  ImageEnMultiX1->ThumbClear();
  const QString immagine = ImmagineLivello(LivelloMostrato, record);
  if (!immagine.isEmpty()) ImageEnMultiX1->ThumbInsertFile(ImageEnMultiX1->ThumbCount(), immagine);
  // Level 0 is allowed here and reads element 0 of Foto. Beyond UltimoSlot, or without a record,
  // the label keeps its earlier text.
  if (record && LivelloMostrato >= 0 && LivelloMostrato <= UltimoSlot)
    Label1->SetCaption(record->Foto[std::size_t(LivelloMostrato)].NomeFotoLocale);
  Label2->SetCaption(LivelloMostrato > 0
                         ? QStringLiteral("foto del livello ") + QString::number(LivelloMostrato)
                         : QStringLiteral("     sfondo"));

  // 5 - 7.
  ImpostaTitolo();
  if (imaging::ImageCanvas* pagina = CanvasDellaPagina()) pagina->LayersCurrent(0);
  // Comes last, so that events handled during this call find the refresh finished.
  ui::DoEvents();
}

// The last two calls bring the window to the front when it is already open behind the editor,
// where Show alone may leave it.
void ApriDiagnosticaPagina() {
  Form1& w = forms().Form1();
  w.pagineSingola(album().FotoCorrente);
  w.SetCaption(TitoloPagina);
  w.Show();
  w.raise();
  w.activateWindow();
}

// Rows and caption are set before ShowModal, because the call returns only once the window is
// closed.
void ApriDiagnosticaCopertina() {
  Form1& w = forms().Form1();
  w.pagineCopertina(album().FotoCorrente);
  w.SetCaption(TitoloCopertina);
  w.ShowModal();
}

}  // namespace q4::diagnostica
