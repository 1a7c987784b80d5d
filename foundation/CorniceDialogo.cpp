/*
 * Builds the frame shared by the dialogs and does the dragging, button placing and progress bars.
 * A press on the title bar stores the grip point in fondazione(), and later moves shift the window
 * by the distance from it, so a drag needs the press first. The constructor leaves the edge pieces
 * at 0, 0; a derived dialog brings them into place through ImpostaCornice once it knows its size.
 */
#include "foundation/CorniceDialogo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/keys.h"

#include <QEvent>

namespace q4 {

namespace {

// Limits the value before the cast, which would be undefined out of range: 2.5 gives 2, 3.5 gives
// 4, 40000 gives 32767, and NaN or an infinity gives 0.
std::int16_t Intero16(double v) {
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(v);  // the default rounding: halves to even
  return static_cast<std::int16_t>(std::clamp(r, double(std::numeric_limits<std::int16_t>::min()),
                                              double(std::numeric_limits<std::int16_t>::max())));
}

// The same rounding for window positions, with limits that fit an int.
int Intero(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(v), -1.0e9, 1.0e9));
}

// findChild searches all descendants, so a bar inside a panel is found from the window too. The
// result is null when no PictureBox has the name.
ui::PictureBox* Barra(QWidget& finestra, const char* nome) {
  return finestra.findChild<ui::PictureBox*>(QString::fromLatin1(nome));
}

std::int16_t Azzera(QWidget& finestra, const char* nome) {
  ui::PictureBox* interna = Barra(finestra, nome);
  if (!interna) return 0;
  const int larghezza = interna->ScaleWidth();
  // Shifted left by its own width, the inner bar lies wholly outside the outer one: an inner width
  // of 264 gives left = -264.
  interna->SetLeft(-larghezza);
  return Intero16(larghezza);
}

}  // namespace

void AfferraFinestra(double x, double y) {
  fondazione().TrascinaX = Intero16(x);
  fondazione().TrascinaY = Intero16(y);
}

void TrascinaFinestra(double x, double y, QWidget& finestra) {
  // A widget that is not a ui::Form has no state to ask for and is moved in any case.
  if (auto* f = dynamic_cast<ui::Form*>(&finestra); f && f->State() != ui::WindowState::Normal)
    return;
  const StatoFondazione& s = fondazione();
  const QPoint prima = finestra.pos();
  // The pointer is measured within the title bar, which travels with the window, so the distance
  // from the grip point is what is still to be moved: grip 30, pointer 42 and window at 100 give
  // 112.
  const int sinistra = Intero(x - s.TrascinaX + prima.x());
  finestra.move(sinistra, prima.y());
  const int alto = Intero(y - s.TrascinaY + finestra.pos().y());
  finestra.move(finestra.pos().x(), alto);
  // Other handlers can run inside this call, so nothing is done with the window after it.
  ui::DoEvents();
}

void PosizionaPulsanteChiudi(QWidget& finestra, QWidget& pulsante, std::uint8_t n) {
  // The button must already have its final width. In a window 600 wide, buttons of 30 go to 565
  // for n = 1 and 530 for n = 2, 5 pixels apart.
  pulsante.move(finestra.width() - n * pulsante.width() - 5 * n, 5);
}

std::int16_t TopPulsantiBasso(QWidget& finestra, QWidget& pulsante) {
  return Intero16(finestra.height() - pulsante.height() - 15);
}

std::int16_t AzzeraBarraProgresso(QWidget& finestra) {
  return Azzera(finestra, "PictBarrettaInterna");
}

std::int16_t AzzeraBarraProgresso2(QWidget& finestra) {
  return Azzera(finestra, "PictBarrettaInterna_2");
}

float PassoBarraProgresso(QWidget& finestra, std::int32_t n) {
  ui::PictureBox* interna = Barra(finestra, "PictBarrettaInterna");
  // The test on n prevents a division by zero. The step keeps its fraction: 264 over 40 items is
  // 6.6, where a rounded 7 would run to 280.
  if (!interna || n == 0) return 0;
  return static_cast<float>(interna->ScaleWidth()) / static_cast<float>(n);
}

BarraProgresso CreaBarraProgresso(QWidget* finestra, const QString& suffisso) {
  BarraProgresso b;
  b.PictBarrettaEsterna =
      new ui::PictureBox(finestra, QStringLiteral("PictBarrettaEsterna") + suffisso);
  b.PictBarrettaEsterna->Move(0, 0, 247, 13);
  b.PictBarrettaEsterna->SetPicture(ImmagineCornice(QStringLiteral("PictBarrettaEsterna")));
  // As a child of the outer bar, the inner one is clipped to it, which is what lets a shift to the
  // left empty the bar. The suffix goes into the control names only; both bars use the same
  // pictures.
  b.PictBarrettaInterna =
      new ui::PictureBox(b.PictBarrettaEsterna, QStringLiteral("PictBarrettaInterna") + suffisso);
  // At left 0 the bar shows full until AzzeraBarraProgresso shifts it away.
  b.PictBarrettaInterna->Move(0, 0, 264, 15);
  b.PictBarrettaInterna->SetPicture(ImmagineCornice(QStringLiteral("PictBarrettaInterna")));
  return b;
}

PannelloProgresso CreaPannelloProgresso(QWidget* finestra, int left, int top) {
  PannelloProgresso p;
  p.Picture2 = new ui::PictureBox(finestra, QStringLiteral("Picture2"));
  p.Picture2->Move(left, top, 300, 64);
  p.Picture2->SetBorderStyle(1);
  p.Picture2->SetBackColor(QColor(235, 235, 235));
  p.LabCaricamentiInCorso = new ui::Label(p.Picture2, QStringLiteral("LabCaricamentiInCorso"));
  p.LabCaricamentiInCorso->SetFontName(QStringLiteral("Arial"));
  p.LabCaricamentiInCorso->SetFontSize(9);
  p.LabCaricamentiInCorso->SetAlignment(ui::Alignment::Center);
  p.LabCaricamentiInCorso->Move(10, 8, 280, 18);
  p.Barra = CreaBarraProgresso(p.Picture2);
  // Centres the bar in the panel: (300 - 247) / 2 = 26.5, taken as 26.
  p.Barra.PictBarrettaEsterna->Move(26, 36);
  return p;
}

PannelloPagine CreaPannelloPagine(QWidget* finestra, int left, int top) {
  PannelloPagine p;
  p.Picture6 = new ui::PictureBox(finestra, QStringLiteral("Picture6"));
  p.Picture6->Move(left, top, 404, 120);
  p.Picture6->SetBackColor(QColor(224, 224, 224));
  p.Picture6->SetBorderStyle(1);
  p.LabPagine = new ui::Label(p.Picture6, QStringLiteral("LabPagine"));
  p.LabPagine->Move(10, 24, 384, 24);
  p.LabPagine->SetAlignment(ui::Alignment::Center);
  p.LabPagine->SetFontName(QStringLiteral("Arial"));
  p.LabPagine->SetFontSize(12);
  p.LabPagine->SetFontItalic(true);
  const BarraProgresso barra = CreaBarraProgresso(finestra);
  barra.PictBarrettaEsterna->setParent(p.Picture6);
  // setParent puts a widget at 0, 0 of its new parent, so the move has to come after it.
  barra.PictBarrettaEsterna->Move(78, 70);
  p.Picture6->SetVisible(false);
  return p;
}

// ---- FinestraDialogo ----------------------------------------------------------------------

FinestraDialogo::FinestraDialogo(const QString& nome) {
  setObjectName(nome);
  // A dialog has no button of its own in the task bar.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  SetKeyPreview(true);
  SetStartUpPosition(ui::StartUpPosition::CenterScreen);
  SetPicture(ImmagineCornice(QStringLiteral("Sfondo")));

  PictTitoloFinestra = new ui::PictureBox(this, QStringLiteral("PictTitoloFinestra"));
  PictTitoloFinestra->SetAutoSize(true);
  PictTitoloFinestra->SetPicture(ImmagineCornice(QStringLiteral("PictTitoloFinestra")));
  // Without a picture there is nothing to size the bar by, and it still has to be large enough to
  // hold the title and be grabbed.
  if (PictTitoloFinestra->Picture().isNull()) PictTitoloFinestra->Move(0, 0, 3000, 41);
  // The handler is looked up as a virtual call at each press, so an override in a derived dialog
  // is the one that runs.
  PictTitoloFinestra->MouseDown = [this](int b, int s, double x, double y) {
    PictTitoloFinestra_MouseDown(b, s, x, y);
  };
  PictTitoloFinestra->MouseMove = [this](int b, int s, double x, double y) {
    PictTitoloFinestra_MouseMove(b, s, x, y);
  };

  LabTitoloFinestra = new ui::Label(PictTitoloFinestra, QStringLiteral("LabTitoloFinestra"));
  QFont carattere(QStringLiteral("DejaVu Sans"));
  carattere.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  carattere.setPixelSize(13);
  carattere.setBold(true);
  LabTitoloFinestra->setFont(carattere);
  LabTitoloFinestra->SetForeColor(QColor(0xe6, 0xee, 0xf8));
  LabTitoloFinestra->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  LabTitoloFinestra->setWordWrap(false);
  LabTitoloFinestra->Move(12, 0, 900, 41);
  // Presses and moves go on to the title bar beneath, which drags the window.
  LabTitoloFinestra->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Set after the label exists, because the title reaches it through changeEvent.
  SetCaption(QStringLiteral("QUARNELO4"));

  const auto pezzo = [this](const char* nome, int l, int a) {
    auto* p = new ui::PictureBox(this, QString::fromLatin1(nome));
    p->Move(0, 0, l, a);
    p->SetAutoSize(true);
    p->SetPicture(ImmagineCornice(QString::fromLatin1(nome)));
    return p;
  };
  PictFineDX = pezzo("PictFineDX", 8, 2000);
  PictFineBasso = pezzo("PictFineBasso", 3000, 8);
  PictAngolo = pezzo("PictAngolo", 8, 8);
}

void FinestraDialogo::changeEvent(QEvent* e) {
  // The title can change before the constructor has made the label, hence the null test.
  if (e->type() == QEvent::WindowTitleChange && LabTitoloFinestra)
    LabTitoloFinestra->SetCaption(Caption());
  ui::Form::changeEvent(e);
}

void FinestraDialogo::ImpostaCornice(int larghezzaTwips, int altezzaTwips) {
  PictTitoloFinestra->Move(0, 0);
  // The size comes before PosizionaBordi, which reads it back: 9000 twips make 600 pixels.
  SetWidth(ui::TwipsToPixels(larghezzaTwips));
  SetHeight(ui::TwipsToPixels(altezzaTwips));
  PosizionaBordi();
}

// Nothing here follows a resize, so this must be called again after one. At an inner size of 600 x
// 400 the corner goes to 592, 392.
void FinestraDialogo::PosizionaBordi() {
  PictAngolo->Move(ScaleWidth() - 8, ScaleHeight() - 8);
  PictFineDX->Move(ScaleWidth() - 8, 0);
  PictFineBasso->Move(0, ScaleHeight() - 8);
  // Both strips run through the corner, so its piece is raised above them.
  PictAngolo->ZOrder(0);
}

ui::PictureBox* FinestraDialogo::CreaPulsante(const QString& nomeControllo, const QString& immagine,
                                              int larghezza, int altezza) {
  auto* p = new ui::PictureBox(this, nomeControllo);
  p->Move(0, 0, larghezza, altezza);
  p->SetAutoSize(true);
  MostraImmagine(p, immagine);
  return p;
}

void FinestraDialogo::MostraImmagine(ui::PictureBox* pulsante, const QString& immagine) {
  pulsante->SetPicture(ImmaginePulsanti(immagine));
}

void FinestraDialogo::GialloAlPassaggio(ui::PictureBox* pulsante, const QString& giallo,
                                        std::function<bool()> quando) {
  // This replaces any earlier MouseMove of the button. The condition is asked at each move, not
  // when the handler is set, so it follows the window's present state.
  pulsante->MouseMove = [this, pulsante, giallo, quando = std::move(quando)](int, int, double,
                                                                             double) {
    pulsanti_mod_Norm();
    if (!quando || quando()) MostraImmagine(pulsante, giallo);
  };
}

ui::Label* FinestraDialogo::CreaDidascaliaNonMostrare(int left, int top) {
  auto* l = new ui::Label(this, QStringLiteral("Label2"));
  l->SetCaption(QStringLiteral("non visualizzare più"));
  l->SetFontName(QStringLiteral("Arial"));
  l->SetFontSize(11.25);
  l->SetFontItalic(true);
  l->SetAutoSize(true);
  l->Move(left, top);
  return l;
}

void FinestraDialogo::TastiOkEsc(int& KeyCode, const std::function<void()>& ok) {
  if (KeyCode == ui::vk::Return)
    ok();
  else if (KeyCode == ui::vk::Escape)
    Unload();
  // Cleared for every key, not just the two handled, so a window whose controls need typing cannot
  // pass all its keys through here.
  KeyCode = 0;
}

void FinestraDialogo::PictTitoloFinestra_MouseDown(int, int, double X, double Y) {
  AfferraFinestra(X, Y);
}

void FinestraDialogo::PictTitoloFinestra_MouseMove(int Button, int, double X, double Y) {
  // Runs with no mouse button held too: a pointer that slides from a picture button onto the title
  // bar must not leave that button lit.
  pulsanti_mod_Norm();
  if (Button == ui::LeftButton) TrascinaFinestra(X, Y, *this);
}

}  // namespace q4
