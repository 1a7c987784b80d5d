#pragma once
// What the intake tests stand on: a temporary home with the data and working folders set as the
// page editor's start-up sets them, every shared state fresh, a modal hook that records what the
// dialogs showed and answers them, and damaged photo files of several kinds (the quadrant
// photos with an EXIF orientation and shooting date are the shared FotoProva's).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "tests/support/FotoProva.h"
#include "tests/support/TempHome.h"

namespace ui {
class Form;
}

namespace q4::prova {

class ConIntake : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString dati() const;                         // Documents/QUARNELO4
  QString lavoro() const;                       // dati()/progetti/Temp
  QString fotoOrigine() const;                  // lavoro()/FotoOrigine
  QString cartella(const QString& nome) const;  // a folder of the user's, made on demand
  QStringList fileOrigine() const;              // the names in FotoOrigine, sorted

  // What the message dialogs (FormMsg, FormMsgFotoMin) showed: the form's name and the message
  // lines at that moment.
  struct Modale {
    QString finestra;
    QString riga1, riga2;
    QStringList foto;  // the photos a FormMsgFotoMin listed
    bool soloOk = false;
    int miniature = 0;  // the thumbnails a FormMsgFotoMin showed
  };
  std::vector<Modale> modali;
  // Answers of FormMsg and FormMsgFotoMin in order (true OK); OK once used up.
  std::vector<bool> risposte;
  // Called for the other modals; by default they are unloaded.
  std::function<void(ui::Form&)> altraModale;
};

QByteArray Leggi(const QString& percorso);
bool Scrivi(const QString& percorso, const QByteArray& byte);
// A small JPEG with an EXIF block whose IFD offsets point back to themselves.
QByteArray JpegExifCircolare();

}  // namespace q4::prova
