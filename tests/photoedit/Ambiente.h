#pragma once
// The photo dialogs under test: a temporary home with the working folder and its "FotoOrigine"
// and "CopiaFoto", an album in memory whose slots name photos made by the test, a page canvas
// whose layers carry the slots' data strings, and a modal hook that hands each dialog to the
// test. Every source photo is checked byte for byte at the end of each test: nothing of these
// dialogs may write into "FotoOrigine".
#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "album/DatiAlbum.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

// A photo-like picture: smooth colour gradients, a bright sky band, a dark corner and a
// saturated patch, so every adjustment moves the probes.
QImage FotoSimile(int larghezza, int altezza);
// The same with two red pupils on a face-coloured ground, at (w/3, h/2) and (2w/3, h/2),
// radius r.
QImage FotoOcchiRossi(int larghezza, int altezza, int raggio);

// Makes a folder refuse new files (its mode, and for root the immutable flag); false when
// this system cannot. RendiScrivibile undoes both.
bool RendiSolaLettura(const QString& cartella);
void RendiScrivibile(const QString& cartella);
QByteArray Contenuto(const QString& percorso);

class AmbienteFoto : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Lavoro() const;
  QString Origine() const;  // the working folder's "FotoOrigine"
  QString Copie() const;    // its "CopiaFoto"
  QString Dati() const;

  // Writes a source photo (JPEG by its name's extension, quality 95) and remembers its bytes.
  void ScriviFotoOrigine(const QString& nome, const QImage& immagine);
  void ScriviByteOrigine(const QString& nome, const QByteArray& byte);
  // Fills slot `slot` of record `record` with that photo ("\nome", preview "\base_r_s.jpg"
  // written into the working folder), ratio from the picture.
  DatiFoto& MettiFoto(int record, int slot, const QString& nome, const QImage& immagine);
  // A canvas with layers 0..ultimo, each photo layer carrying the data string of its slot of
  // record PaginaCorrente.
  std::unique_ptr<imaging::ImageCanvas> TelaPagina(int ultimo);
  QString CampoLivello(const imaging::ImageCanvas& tela, int livello, int campo) const;

  // The next modal of type T goes to `agisci`; FormMsg is answered by `risposteMsg` (true OK;
  // OK once the list is used up) and its lines are kept in `messaggi`.
  template <class T>
  void Con(std::function<void(T&)> agisci) {
    hook_.reset();  // the previous hook goes first, or it would be put back over this one
    hook_ = std::make_unique<ui::testing::ScopedModalHook>([this, agisci](ui::Form& f) {
      if (RispondiMsg(f)) return;
      T* d = dynamic_cast<T*>(&f);
      ASSERT_NE(d, nullptr) << f.objectName().toStdString();
      agisci(*d);
    });
  }
  std::vector<bool> risposteMsg;
  QStringList messaggi;

 private:
  bool RispondiMsg(ui::Form& f);
  std::unique_ptr<ui::testing::ScopedModalHook> hook_;
  QMap<QString, QByteArray> impronte_;
  QStringList nonGestiti_;
};

}  // namespace q4::prova
