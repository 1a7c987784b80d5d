#pragma once
// The picture stores every window takes its button pictures from: FormPulsanti and
// FormPulsantiBis (the button states), and the frame that all dialogs share (title bar, edge
// strips, corner, background, progress bar) with the pictures some windows keep for
// themselves. Each store is read from "<program folder>/pulsanti/<store>/" on first use and
// stays loaded for the run.
//
// A picture name the store does not hold gives a null picture: the button then shows nothing,
// the run goes on, and the name is reported (a warning, and ImmaginiMancanti()).
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "platform/forms/picturestore.h"

namespace ui {
class PictureBox;
}

namespace q4 {

ui::PictureStore& FormPulsanti();
ui::PictureStore& FormPulsantiBis();
// The frame pictures of the dialogs: PictTitoloFinestra, PictFineDX, PictFineBasso,
// PictAngolo, Sfondo, PictBarrettaEsterna, PictBarrettaInterna.
ui::PictureStore& ArchivioCornice();
// The pictures a window keeps for itself, in the store named after the window
// ("FormMsgRotate", "FormCRTLavviso", ...).
ui::PictureStore& ArchivioFinestra(const QString& nomeFinestra);

// The picture of that name from the store, reporting a missing or unreadable one.
QPixmap Immagine(const ui::PictureStore& archivio, const QString& nome);
inline QPixmap ImmaginePulsanti(const QString& nome) { return Immagine(FormPulsanti(), nome); }
inline QPixmap ImmaginePulsantiBis(const QString& nome) {
  return Immagine(FormPulsantiBis(), nome);
}
inline QPixmap ImmagineCornice(const QString& nome) { return Immagine(ArchivioCornice(), nome); }

// The name of the i-th picture of an indexed family, as the stores name them: "PictX(3)".
inline QString Indice(const char* famiglia, int i) {
  return QString::fromLatin1(famiglia) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

// The picture of a store into a button: FormPulsanti, or FormPulsantiBis with `bis`. Every
// window shows its buttons so; nothing for a null button.
void MostraPulsante(ui::PictureBox* pulsante, const QString& nome, bool bis = false);

// "store/name" of every picture asked for and not found since the start (or the last clear).
QStringList ImmaginiMancanti();
void AzzeraImmaginiMancanti();

}  // namespace q4
