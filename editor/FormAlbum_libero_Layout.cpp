// The layout of the main window (restored at its design size or maximised, for the album
// format, the printer type and the side of the page), the navigator band, and the chrome of a
// window without a system frame: dragging, maximising, minimising, the caption.
#include <cmath>

#include "album/DatiAlbum.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

namespace {

// Rounds to the nearest pixel, halves away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain
// cast would give 2 and -2.
int Px(double v) { return static_cast<int>(std::lround(v)); }

bool Massimizzata(const ui::Form& f) { return f.State() == ui::WindowState::Maximized; }

}  // namespace

// Left edge of the page canvas on an even page, from the odd-page left S. With S = 100, a laser
// printer, "orizz" and a restored window it is 100 - 37 + 5 = 68; without laser, "vert" gives 100
// - 28 + 2 = 74. An unknown format gives no value, so the caller can leave the canvas where it is.
std::optional<float> SinistraTelaPaginaPari(bool laser, const QString& formato, bool massimizzata,
                                            float S) {
  const float k = laser ? 37 : 28;
  float scarto = 0;
  if (formato == QLatin1String("orizz"))
    scarto = laser ? (massimizzata ? -10 : 5) : (massimizzata ? -19 : -5);
  else if (formato == QLatin1String("vert"))
    scarto = laser ? (massimizzata ? -4 : 8) : (massimizzata ? -9 : 2);
  else if (formato == QLatin1String("quad"))
    scarto = laser ? (massimizzata ? -10 : 2) : (massimizzata ? -20 : -12);
  else
    return std::nullopt;
  return S - k + scarto;
}

// Switches between maximised and restored, then lays out the whole window again. Later steps read
// positions set by earlier ones: the window state first, then the right column, the band, the
// page, and last the labels and guide lines that hang on the page.
void FormAlbum_libero::Pict_windows_Click() {
  StatoEditor& e = editor();
  const StatoAlbum& a = album();
  const StatoFondazione& f = fondazione();

  // Remembered before hiding, so a page that was already hidden isn't brought up by the layout.
  const bool paginaVisibile = PictPagina->Visible();
  PictNavigatoreBasso->SetVisible(false);
  PictPagina->SetVisible(false);

  // With SoloRiposiziona raised the window keeps its state and is just laid out again. The flag is
  // used up here, so the next call switches state as usual.
  if (e.SoloRiposiziona) {
    e.SoloRiposiziona = Falso;
  } else if (Massimizzata(*this)) {
    LabNomeFoto->SetFontSize(8);
    dimensioniOriginali();
    MostraPulsante(PictRiduci, QStringLiteral("PictRiduci_press"));
    PictRiduci->SetEnabled(true);
  } else {
    LabNomeFoto->SetFontSize(10);
    dimensioniExtend();
    MostraPulsante(PictRiduci, QStringLiteral("PictRiduci_NORM"));
    // PictRiduci can be used in the restored window and is disabled in the maximised one.
    PictRiduci->SetEnabled(false);
  }
  // Read after the switch, because changing the window state changes the client size.
  const int W = ScaleWidth();
  const int H = ScaleHeight();

  // A panel left beyond the right edge by a larger window is pulled back in: with W = 1000 and a
  // width of 300 it goes to 650.
  if (Pict_Storia->Left() > W) Pict_Storia->SetLeft(W - Pict_Storia->Width() - 50);

  LabNomeFoto->SetTop(-50);
  LabNomeFoto->SetVisible(false);
  Label1->SetVisible(false);
  if (paginaVisibile) PictPagina->SetVisible(true);

  // The column on the right.
  Pict_pulsanti_alto->Move(W - Pict_pulsanti_alto->Width(), 0);
  Pict_pann_aperto->SetLeft(W - Pict_pann_aperto->Width());
  Pict_pann_chiuso->SetLeft(W - Pict_pann_chiuso->Width());
  PictOpzioniiFine->Move(Pict_pann_chiuso->Left(), 170);
  // The tools column starts 2 pixels above the bottom of PictOpzioniiFine, so the two pieces
  // overlap and leave no gap.
  PictStrumenti->Move(W - PictStrumenti->Width(),
                      PictOpzioniiFine->Top() + PictOpzioniiFine->Height() - 2);
  PictStrumentiFine->SetLeft(PictStrumenti->Left());
  PictAlaFarfalla->SetLeft(Pict_pann_aperto->Left() - PictAlaFarfalla->Width());

  // The navigator band.
  if (a.FormatoAlbum == QLatin1String("vert")) {
    PictStrumentiFine->SetTop(H - 8);
    PictNavigatoreBasso->Move(0, 85);
    // The end piece is counted from the top of the band, so the band must be moved first. With H =
    // 768 and an end piece 10 high, its top is 768 - 10 - 85 = 673; the photo strip then gets 635
    // and the other strips 670.
    PictNavigatoreBassoFine->Move(
        0, H - PictNavigatoreBassoFine->Height() - PictNavigatoreBasso->Top());
    const int t = PictNavigatoreBassoFine->Top();
    ImageEnMultiX1->SetHeight(t - 3 - 35);
    for (int k = 2; k <= 6; ++k) ImageEnMultiX[static_cast<size_t>(k)]->SetHeight(t - 3);
  } else {
    PictStrumentiFine->SetTop(H - PictNavigatoreBasso->Height() - 10);
    PictNavigatoreBasso->Move(0, H - PictNavigatoreBasso->Height());
    PictNavigatoreBassoFine->SetLeft(W - PictNavigatoreBassoFine->Width());
    // With W = 1024 and a margin of 95 the photo strip is 899 wide and the others 929. The 30
    // pixels less are at the end where the delete button lies.
    ImageEnMultiX1->SetWidth(W - navigatori().StrisciaMargine - 30);
    for (int k = 2; k <= 6; ++k)
      ImageEnMultiX[static_cast<size_t>(k)]->SetWidth(W - navigatori().StrisciaMargine);
  }

  // These two calls read the end pieces' positions, so they must follow the branch above.
  PosizionaCancellaFoto();
  PosizionaPulsantiStrumenti();
  ui::DoEvents();

  // For the three known formats adattaPagina computes the left again; the value set here stands
  // just for any other format.
  if (Massimizzata(*this))
    PictPagina->SetLeft((PictAlaFarfalla->Left() - ImageEnXPagina->Width()) / 2);
  else
    PictPagina->SetLeft(Px(f.CornicePaginaSinistra));
  adattaPagina();

  Picture5->Move((W - Picture5->Width()) / 2, (H - Picture5->Height()) / 2);

  // Placed after adattaPagina, since the label hangs from the page's final left and bottom edges.
  LabNomeFoto->Move(PictPagina->Left(), PictPagina->Top() + PictPagina->Height() - 2);
  if (paginaVisibile) PictPagina->SetVisible(true);
  AdattaLineette();

  for (QWidget* w : std::initializer_list<QWidget*>{Picture3, Pict_pulsanti_alto, PictEsci,
                                                    PictRiduci, Pict_windows, PictInfo})
    w->update();
  PictNavigatoreBasso->SetVisible(true);

  LabDataOra->Move(Pict_pann_aperto->Left() - Pict_pann_aperto->Width() + 30, 10);
  Lab_spostaFinestra->SetWidth(W);
  allineaNomeReraridad();
  Label1->SetVisible(true);

  // Replaces the visibility adattaPagina chose by page number: here the label shows when an open
  // album has a name.
  LabNomeFoto->SetVisible(!a.NomeAlbum.isEmpty() && a.AlbumAperto != Falso);

  ui::DoEvents();
  SetMousePointer(ui::MousePointer::Default);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Picture11, Pict_chiudiStoria, Pict_Storia, List2})
    w->update();
  Pict_Storia->ZOrder(0);

  // AdattaLineette leaves the third line of each pair of arrays alone, so the centre lines are set
  // here, once the page stands still. The cast drops fractions: 100 + 5 + 401 / 2 = 305.5 becomes
  // 305.
  PictLineetta_Vt[2]->SetLeft(
      static_cast<int>(PictPagina->Left() + ImageEnX1->Left() + ImageEnX1->Width() / 2.0f));
  PictLineetta_Oz[2]->SetTop(
      static_cast<int>(PictPagina->Top() + ImageEnX1->Top() + ImageEnX1->Height() / 2.0f));
  ui::DoEvents();
}

void FormAlbum_libero::PosizionaPulsantiStrumenti() {
  // The tool-column buttons hang from the end piece: its window top is used as a top inside
  // the column.
  PictStrumentiFine->ZOrder(0);
  // With the end piece at 700, PictCaricaFoto goes to 490 and Pict_rotazione to 390. Whoever moves
  // PictStrumentiFine must call this again, or the buttons stay at the old height.
  const int t = PictStrumentiFine->Top();
  PictCaricaFoto->SetTop(t - 210);
  PictCancellaEffetto->SetTop(t - 210);
  Pict_pann_testo->SetTop(t - 280);
  Pict_rotazione->SetTop(t - 310);
  PictCopertina->SetTop(t - 240);
  Pict_GestionePagine->SetTop(t - 240);
  Pict_p_storia->SetTop(t - 240);
}

void FormAlbum_libero::PosizionaCancellaFoto() {
  // Lying along the strip's end in a horizontal album, under the strip in a vertical one: the
  // button takes the size of its picture for the format, so its caption reads whole.
  const bool vert = album().FormatoAlbum == QLatin1String("vert");
  MostraPulsante(PictCancella_Foto, vert ? QStringLiteral("PictCancella_orizz_norm")
                                         : QStringLiteral("PictCancella_vert_norm"));
  // Without a picture the button keeps its size. The resize comes before the moves because both
  // places are computed from the button's own height or width.
  if (!PictCancella_Foto->Picture().isNull())
    PictCancella_Foto->resize(PictCancella_Foto->Picture().size());
  // The button overlaps the end piece by 2 pixels: with the end piece at 673 and a height of 30
  // its top is 645.
  if (vert)
    PictCancella_Foto->Move(44, PictNavigatoreBassoFine->Top() - PictCancella_Foto->Height() + 2);
  else
    PictCancella_Foto->Move(
        ScaleWidth() - PictNavigatoreBassoFine->Width() - PictCancella_Foto->Width() + 5, 10);
}

// Maximises the window and takes the page zoom from the growth in height: from 768 to 1080 it is
// 1.40625. Start from the restored window; from one already maximised both heights are equal and
// the zoom comes out as 1.
void FormAlbum_libero::dimensioniExtend() {
  StatoEditor& e = editor();
  const StatoFondazione& f = fondazione();
  const double h0 = ScaleHeight();
  SetWindowState(ui::WindowState::Maximized);
  const double h1 = ScaleHeight();
  // A window with no height yet gives zoom 1 instead of a division by zero.
  e.ZoomPaginaEsteso = static_cast<float>(h0 > 0 ? h1 / h0 : 1);
  PosizionaPagina(e.ZoomPaginaEsteso);
  PictPagina->SetLeft(Px(ScaleWidth() - f.CornicePaginaSinistra - PictPagina->Width() - 50));
  // adattaPagina scales by ZoomPagina, so it must be up to date before that method runs.
  e.ZoomPagina = e.ZoomPaginaEsteso;
  ui::DoEvents();
}

// Goes back to the design size at zoom 1. ZoomPaginaEsteso keeps its value from the last
// maximising.
void FormAlbum_libero::dimensioniOriginali() {
  SetWindowState(ui::WindowState::Normal);
  PosizionaPagina(1);
  PictPagina->SetLeft(Px(fondazione().CornicePaginaSinistra));
  editor().ZoomPagina = 1;
  ui::DoEvents();
}

// Picks the zoom from the window state. ZoomPaginaEsteso is worked out in dimensioniExtend, so a
// maximised window must have come through there.
void FormAlbum_libero::PosizionaPagina() {
  PosizionaPagina(Massimizzata(*this) ? editor().ZoomPaginaEsteso : 1.0);
}

// Each box is computed from its stored design measures, not from its present size, so rounding
// doesn't add up when the window is switched many times. The left of PictPagina is kept, and
// callers set it themselves.
void FormAlbum_libero::PosizionaPagina(double Z) {
  const StatoFondazione& f = fondazione();
  ImageEnX1->Move(Px(f.PaginaSinistra * Z), Px(f.PaginaAlto * Z), Px(f.PaginaLarghezza * Z),
                  Px(f.PaginaAltezza * Z));
  PictPagina->Move(PictPagina->Left(), Px(f.CornicePaginaAlto * Z),
                   Px(f.CornicePaginaLarghezza * Z), Px(f.CornicePaginaAltezza * Z));
  ImageEnXPagina->Move(Px(f.FondinoSinistra * Z), Px(f.FondinoAlto * Z), Px(f.FondinoLarghezza * Z),
                       Px(f.FondinoAltezza * Z));
  // The page and its frame picture are shown at the zoom of their boxes: a canvas point p is on
  // screen at p x ZoomPagina, as the guide lines and the photo insertion count.
  ImageEnX1->Zoom(100 * Z);
  ImageEnXPagina->Zoom(100 * Z);
}

// Sets the canvas inside its frame for the current page, then centres the frame. It needs the
// sizes PosizionaPagina gave, and must run again when the page changes between odd and even.
void FormAlbum_libero::adattaPagina() {
  const StatoAlbum& a = album();
  const StatoFondazione& f = fondazione();
  const StatoEditor& e = editor();
  const int p = a.PaginaCorrente;
  const int N = a.NumeroPagine;
  const bool massimizzata = Massimizzata(*this);

  LabNomeFoto->SetVisible(false);
  // In an album of 20 pages the label shows on pages 3 to 18.
  if (p > 2 && p < N - 1) LabNomeFoto->SetVisible(true);

  const float S = f.PaginaSinistra * e.ZoomPagina;
  // On the first and last page the canvas keeps the left it already has.
  if (p != 1 && p != N) {
    // With a design left of 60 and zoom 1.5, an odd page goes to 90. An even one, laser and
    // "orizz", goes to (60 - 37 + 5) x 1.5 = 42. The restored-window offsets are asked for even
    // when maximised, because the zoom is applied afterwards.
    if (p % 2 != 0) {
      ImageEnX1->SetLeft(Px(S));
    } else if (auto s = SinistraTelaPaginaPari(a.TipoStampante != Falso, a.FormatoAlbum, false,
                                               f.PaginaSinistra)) {
      // The design-size place at the window's zoom, as the frame picture is drawn, so the page
      // stays over its paper whatever the screen's height.
      ImageEnX1->SetLeft(Px(*s * e.ZoomPagina));
    }
  }

  PictPagina->SetTop(Px(f.CornicePaginaAlto * e.ZoomPagina));

  const QString& formato = a.FormatoAlbum;
  const bool orizzQuad = formato == QLatin1String("orizz") || formato == QLatin1String("quad");
  if (orizzQuad || formato == QLatin1String("vert")) {
    // Centres the page in the width less the tools column, and in a vertical album less the band
    // as well. With a window of 1400, a page of 900 and tools of 200 the left is 150; a band 209
    // wide makes it 254.5, which becomes 255 maximised and 249 restored.
    double sinistra = (ScaleWidth() - PictPagina->Width()) / 2.0 - PictStrumenti->Width() / 2.0;
    if (!orizzQuad) sinistra += PictNavigatoreBasso->Width() / 2.0;
    if (!massimizzata) sinistra -= 6;
    PictPagina->SetLeft(Px(sinistra));
  }
  ui::DoEvents();
  // The guide lines take their place from PictPagina, so they follow once its left is final.
  AdattaLineette();
}

// Fits the first two lines of each direction to the canvas. On an odd page they start from the
// right side of the frame, 13 pixels in; on an even page, 5 pixels from its left.
void FormAlbum_libero::AdattaLineette() {
  const int p = album().PaginaCorrente;
  const int x = p % 2 != 0 ? PictPagina->Left() + PictPagina->ScaleWidth() - ImageEnX1->Width() - 13
                           : PictPagina->Left() + 5;
  for (int i = 0; i < 2; ++i) {
    PictLineetta_Oz[static_cast<size_t>(i)]->SetLeft(x);
    PictLineetta_Oz[static_cast<size_t>(i)]->SetWidth(ImageEnX1->Width());
    PictLineetta_Vt[static_cast<size_t>(i)]->SetTop(PictPagina->Top() + 5);
    PictLineetta_Vt[static_cast<size_t>(i)]->SetHeight(ImageEnX1->Height());
  }
}

void FormAlbum_libero::SpostaPannelloTesto(double& x, double& y, ui::PictureBox* pannello) {
  if (!pannello) return;
  const StatoFondazione& f = fondazione();
  // The panel moves by the distance from the point where it was grabbed: grabbed at 10, pointer
  // now at 25 and panel at 100 give 115. TrascinaX and TrascinaY must hold the grab point before
  // the drag starts.
  double sinistra = x - f.TrascinaX + pannello->Left();
  double alto = y - f.TrascinaY + pannello->Top();
  // Past the left edge the panel jumps to the middle of the window instead of stopping at the
  // border; the top edge works the same way on its own axis.
  if (sinistra < 0) sinistra = (ScaleWidth() - pannello->ScaleWidth()) / 2.0;
  if (alto < 0) alto = (ScaleHeight() - pannello->ScaleHeight()) / 2.0;
  pannello->Move(Px(sinistra), Px(alto));
  ui::DoEvents();
}

// Dresses the navigator band for the album format: pictures, tabs, strip area and thumbnail
// settings. Call it when the format changes, since RimettiStriscia and Pict_windows_Click rely on
// the strip values stored here.
void FormAlbum_libero::PosizionaNavigatore() {
  const int W = ScaleWidth();
  const int H = ScaleHeight();
  const bool vert = album().FormatoAlbum == QLatin1String("vert");
  navigatori().StrisciaMargine = 95;
  // The tab tops from the top: photos, pages, backgrounds, masks, frames, layouts.
  ui::PictureBox* const linguette[6] = {PictPannellino[2], PictPannellino[1], PictPannellino[3],
                                        PictEffetti[2],    PictEffetti[1],    PictPannellino[0]};
  if (vert) {
    PictStrumentiFine->SetTop(H - 8);
    PictPannellinoGrigio->Move(0, 0);
    PictNavigatoreBasso->SetPicture(ImmaginePulsantiBis(QStringLiteral("Pict_Navigatore_Vert")));
    // The band has a fixed length of 1500, or 3000 when horizontal, and isn't fitted to the
    // window; the end piece marks where it closes.
    PictNavigatoreBasso->resize(209, 1500);
    PictNavigatoreBassoFine->SetPicture(
        ImmaginePulsantiBis(QStringLiteral("Pict_Navigatore_Vert_fine")));
    PictNavigatoreBassoFine->resize(209, 10);
    PictNavigatoreBasso->Move(0, 100);
    PictNavigatoreBassoFine->Move(
        0, H - PictNavigatoreBassoFine->Height() - PictNavigatoreBasso->Top());
  } else {
    PictPannellinoGrigio->Move(5, 4);
    navigatori().StrisciaMargine = 95;
    PictNavigatoreBasso->SetPicture(ImmaginePulsantiBis(QStringLiteral("Pict_Navigatore_Orizz")));
    PictNavigatoreBasso->resize(3000, 153);
    // Over the band at its horizontal height, not at the height a vertical band had.
    PictStrumentiFine->SetTop(H - PictNavigatoreBasso->Height() - 10);
    PictNavigatoreBassoFine->SetPicture(
        ImmaginePulsantiBis(QStringLiteral("Pict_Navigatore_Orizz_fine")));
    PictNavigatoreBassoFine->resize(10, 153);
    PictNavigatoreBasso->Move(0, H - PictNavigatoreBasso->Height());
    // At the right end of the band, counted from the band's own left, so the band is moved first.
    PictNavigatoreBassoFine->Move(
        W - PictNavigatoreBassoFine->Width() - PictNavigatoreBasso->Left(), 0);
  }
  for (int i = 0; i < 4; ++i) {
    ui::PictureBox* t = PictPannellino[static_cast<size_t>(i)];
    // The tabs are 25 by 81 in a vertical band and 81 by 25 in a horizontal one; the picture name
    // changes with them.
    t->resize(vert ? 25 : 81, vert ? 81 : 25);
    MostraPulsante(
        t, QString::fromLatin1(vert ? "PictPannellino_vert_norm(%1)" : "PictPannellino_norm(%1)")
               .arg(i));
  }
  for (int i = 1; i <= 2; ++i) {
    ui::PictureBox* t = PictEffetti[static_cast<size_t>(i)];
    t->resize(vert ? 25 : 81, vert ? 81 : 25);
    MostraPulsante(
        t, QString::fromLatin1(vert ? "PictEffetti_Vert_norm(%1)" : "PictEffetti_norm(%1)").arg(i));
  }
  static const int altiOrizz[6] = {3, 26, 50, 74, 98, 123};
  for (int i = 0; i < 6; ++i) {
    // In a vertical band the tabs touch, at 2, 83, 164 and so on in steps of 81. In a horizontal
    // one the tops come from the table, whose steps vary between 23 and 25.
    linguette[i]->SetTop(vert ? 2 + 81 * i : altiOrizz[i]);
    linguette[i]->SetLeft(vert ? 5 : 4);
  }
  PictPannellinoGrigio->SetPicture(ImmaginePulsantiBis(
      vert ? QStringLiteral("PictMascherina_Vert") : QStringLiteral("PictMascherina_Orizz")));
  // If the picture can't be found the piece keeps its present size instead of shrinking to
  // nothing.
  PictPannellinoGrigio->resize(PictPannellinoGrigio->Picture().isNull()
                                   ? PictPannellinoGrigio->size()
                                   : PictPannellinoGrigio->Picture().size());
  if (vert) {
    navigatori().StrisciaSinistra = 40;
    navigatori().StrisciaAlto = 5;
    navigatori().StrisciaLarghezza = 160;
    // Reads the band's top and the end piece's height, so it must follow their placing above. With
    // H = 768 it is 768 - 10 - 100 - 3 - 35 = 620, which has to fit in 16 bits.
    navigatori().StrisciaAltezza = static_cast<std::int16_t>(H - PictNavigatoreBassoFine->Height() -
                                                             PictNavigatoreBasso->Top() - 3 - 35);
  } else {
    navigatori().StrisciaSinistra = 89;
    navigatori().StrisciaAlto = 6;
    // A window 1024 wide leaves 1024 - 95 - 30 = 899, the same photo strip width
    // Pict_windows_Click computes.
    navigatori().StrisciaLarghezza =
        static_cast<std::int16_t>(W - navigatori().StrisciaMargine - 30);
    navigatori().StrisciaAltezza = 138;
  }

  // Strip 1 holds the photos and strip 2 the pages; the other four share one set of values. Each
  // strip gets the same place and size here, and the longer sizes for strips 2 to 6 come from
  // Pict_windows_Click.
  for (int k = 1; k <= 6; ++k) {
    StrisciaMiniature* s = ImageEnMultiX[static_cast<size_t>(k)];
    const bool foto = k == 1, pagine = k == 2;
    if (foto)
      s->Move(navigatori().StrisciaSinistra, navigatori().StrisciaAlto,
              navigatori().StrisciaLarghezza, navigatori().StrisciaAltezza);
    s->StripFlagC(!vert);
    s->StripFlagB(vert);
    s->StripSettingE(vert ? 1 : 0);
    if (!vert) s->StripSettingB(0);
    s->ThumbWidth(vert ? 130 : (pagine ? 170 : 156));
    s->ThumbHeight(105);
    // The horizontal gap is 8 for the photos. The pages get 4 in a vertical band and 0 in a
    // horizontal one; the remaining strips get 4 and 8.
    s->ThumbGapX(foto ? 8 : (pagine ? (vert ? 4 : 0) : (vert ? 4 : 8)));
    s->ThumbGapY(vert ? (foto ? 8 : (pagine ? 4 : 14)) : 8);
    s->StripFlagA(false);
    s->StripFlagF(true);
    s->StripSettingG(12);
    s->StripSettingA(1);
    s->StripSettingC(foto ? 1 : 0);
    s->StripFlagG(true);
    s->StripColor(QStringLiteral("128,128,128"));
    s->StripSettingD(3);
    s->SetStripColor(foto || pagine ? QStringLiteral("255,255,255")
                                    : QStringLiteral("108,108,108"));
    s->StripSettingH(1);
    s->StripFlagD(true);
    s->StripSettingF(foto ? 3 : 5);
    s->SelectedThumb(0);
    if (!foto)
      s->Move(navigatori().StrisciaSinistra, navigatori().StrisciaAlto,
              navigatori().StrisciaLarghezza, navigatori().StrisciaAltezza);
  }
  // The end piece stands where the format puts it: the buttons hanging from it come along, also
  // where no layout of the whole window follows (a new album, one given up).
  PosizionaPulsantiStrumenti();
}

// ---- chrome ----------------------------------------------------------------------------------

void FormAlbum_libero::Titolo_MouseDown(int, int, double X, double Y) { AfferraFinestra(X, Y); }

// The pointer shows whether the window can be dragged: the four-way arrow when restored, the plain
// one when maximised. Dragging counts from the point Titolo_MouseDown passed to AfferraFinestra,
// so the press must come first.
void FormAlbum_libero::Titolo_MouseMove(int Button, int, double X, double Y) {
  const ui::MousePointer puntatore =
      Massimizzata(*this) ? ui::MousePointer::Default : ui::MousePointer::SizeAll;
  for (ui::Label* l : {Lab_spostaFinestra, Label1, LabDataOra}) l->SetMousePointer(puntatore);
  Pict_pulsanti_alto->SetMousePointer(puntatore);
  if (Button == ui::LeftButton) TrascinaFinestra(X, Y, *this);
}

void FormAlbum_libero::Pict_windows_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
  // The reset comes before the yellow look, otherwise it would put this button back to normal too.
  pulsanti_mod_foto_Norm();
  MostraPulsante(Pict_windows, QStringLiteral("Pict_windows_giallo"));
}

void FormAlbum_libero::PictRiduci_Click() { SetWindowState(ui::WindowState::Minimized); }

void FormAlbum_libero::PictRiduci_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
  pulsanti_mod_foto_Norm();
  MostraPulsante(PictRiduci, QStringLiteral("PictRiduci_Giallo"));
}

void FormAlbum_libero::Form_MouseDown(int, int, double X, double Y) {
  // A press on the bare window also closes the open choice list before the drag point is taken.
  ListaScelte->SetVisible(false);
  AfferraFinestra(X, Y);
}

void FormAlbum_libero::Form_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
  // Moving onto the bare window gives the buttons back their normal look after a yellow one.
  pulsanti_mod_foto_Norm();
}

void FormAlbum_libero::Form_Resize() {
  // The caption is set just while the window is minimised, when the system may still show it;
  // otherwise it is emptied.
  SetCaption(State() == ui::WindowState::Minimized ? QStringLiteral("QUARNELO4") : QString());
}

}  // namespace q4
