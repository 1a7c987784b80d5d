#pragma once
// The main window under test: a temporary home, every shared state reset, the decimal comma,
// and a modal hook that answers the program's dialogs as the user would.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/forms/pointer.h"
#include "tests/support/TempHome.h"

class QWidget;

namespace ui {
class Form;
class HScrollBar;
class Label;
class PictureBox;
}  // namespace ui

namespace q4 {

class FormAlbum_libero;

namespace prova {

// A gradient photo numbered `n` in its middle, `w` × `h`: the photos the screen drivers and the
// window tests write.
QImage FotoSfumata(int n, int w, int h);

class ProvaFinestra : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The window loaded: its start-up has run, it is not shown.
  FormAlbum_libero& Carica();
  // Loaded, shown and through its first activation; "StoriaSiNo.dat" holds 1 unless the test
  // wrote it otherwise or removed it.
  FormAlbum_libero& Avvia();

  // A file of the program folder's overlay, as the program writes it there.
  void ScriviFileProgramma(const QString& nome, const QByteArray& contenuto);
  void CancellaFileProgramma(const QString& nome);

  // What the dialogs showed: the form's name, for FormMsg its two lines, and the pointer over
  // the program as it came up.
  struct Modale {
    QString finestra;
    QString riga1, riga2;
    ui::MousePointer puntatore = ui::MousePointer::Default;
  };
  std::vector<Modale> modali;
  // The answer to each FormMsg, in order: true OK, false Annulla; OK once the list is used up.
  std::vector<bool> risposteMsg;
  // Called for a modal other than FormMsg; by default it closes it with its OK.
  std::function<void(ui::Form&)> altraModale;

  // A red photo, "mare.jpg", 160 x 120 at 40, 30 on the first album page's record, its source
  // and preview in the working folder (call through ASSERT_NO_FATAL_FAILURE).
  void MareSullaPrimaPagina();
  // An open album of `pagineAlbum` pages in memory (no files), on record `pagina`.
  void AlbumInMemoria(int pagineAlbum = 20, int pagina = 5);
  // The window started with an open horizontal laser album of `pagineAlbum` pages in memory, on
  // record 3, its working folders made and every record on the plain pictorial background with
  // page model `modello(record)`; no page built yet.
  FormAlbum_libero& AvviaAlbumOrizzontale(int pagineAlbum, const std::function<int(int)>& modello);
  // The album in memory saved as NomeAlbum, closed (the working folder gone, no album in memory,
  // the canvas emptied) and opened again by that name onto the window on page 1, as the open
  // command does it. A step that fails fails the test (call through ASSERT_NO_FATAL_FAILURE).
  void SalvaChiudiRiapri(FormAlbum_libero& f);
  // The same without the save: the album as it was last saved opened again.
  void ChiudiRiapri(FormAlbum_libero& f);
  // The save command clicked, its window answered with the album's own name; the album then
  // counts as saved (call through ASSERT_NO_FATAL_FAILURE).
  void SalvaColComando(FormAlbum_libero& f);

  // The photos of the screen drivers and of the window tests: `n` gradient photos
  // "fotoNN.jpg" (every fourth one upright) in the source-photo folder, and a placed photo:
  // slot `slot` of record `record` given photo `numero` with its preview, at (x, y), `larghezza`
  // wide (upright ones 140 high), opaque. Call after the working folders exist.
  void ScriviFotoDiProva(int n);
  void PosaFoto(int record, int slot, int numero, int x, int y, float larghezza = 190);

  // The working folder of the test home: Documents/QUARNELO4/progetti/Temp.
  QString Lavoro() const;
  QString Dati() const;
};

// True when the button shows that picture of FormPulsanti (FormPulsantiBis with `bis`).
bool HaImmagine(const ui::PictureBox* pulsante, const QString& nome, bool bis = false);
// The name of the picture a button shows, found among the names given; empty when none.
QString ImmagineDi(const ui::PictureBox* pulsante, const QStringList& nomi, bool bis = false);

// The opacity panels as the window makes them: "100%" beside each bar, the bars from 0 to 255
// in steps of 2 and 10, at 10.
void PannelliOpacitaDiProgetto(std::initializer_list<ui::Label*> didascalie,
                               std::initializer_list<ui::HScrollBar*> barre);

// The pointer passes over the control, no button held.
void Passa(QWidget* controllo);
// A press of the right button on the control.
void PremiDestro(QWidget* controllo);
// A click of the left button in the middle of the control, as the window system sends it: to its
// window at that place, so the control under the pointer gets it, and the focus when it takes one.
void ClicSulloSchermo(QWidget* controllo);
// A key pressed and released as the keyboard sends it: to the control that has the focus in the
// active window (the window itself when none has it).
void TastoSulloSchermo(Qt::Key tasto, Qt::KeyboardModifiers mod = Qt::NoModifier);

// A key of the history (Ctrl+Z, Alt+Z) pressed on the window with its modifier, as the keyboard
// sends them. The restore it starts disables the window and lets events run: the releases in
// `rilasci`, which the user makes meanwhile, are typed then, and reach the window once the key's
// handling is over. False when no restore ran.
bool TastoDellaStoria(QWidget& finestra, Qt::Key modificatore, Qt::KeyboardModifiers tenuti,
                      const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& rilasci);

// A file made with its folders.
void CreaFile(const QString& percorso, const QByteArray& contenuto = "x");

// What a page's layers file shows, one text a layer: its box, turn and pictures, and the name
// of each photo layer; a file that cannot be read gives "<non si legge>".
QStringList LivelliDelFile(const QString& percorso);

}  // namespace prova
}  // namespace q4
