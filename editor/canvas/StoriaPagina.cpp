#include "editor/canvas/StoriaPagina.h"

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "editor/StatoEditor.h"
#include "editor/canvas/StatoCanvas.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

namespace {

QString NelLavoro(const QString& relativo) {
  return fs::UnisciPercorso(fondazione().PercorsoLavoro, relativo);
}

QString CartellaPasso(int passo) {
  return NelLavoro(QStringLiteral("Storia/passo_") + QString::number(passo));
}

}  // namespace

QString CartellaStoria() { return NelLavoro(QStringLiteral("Storia")); }

QString FileLivelliPasso(int passo) {
  return NelLavoro(QStringLiteral("Storia/pagina ") + QString::number(passo) +
                   QStringLiteral(".lyr"));
}

QString FileOggettiPasso(int passo) {
  return NelLavoro(QStringLiteral("Storia/pagina ") + QString::number(passo) +
                   QStringLiteral(".iev"));
}

void CreaCartellaSoria(ui::ListBox* List2) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  // Without a working folder there is nowhere to keep a history.
  if (!fondazione().PercorsoLavoro.isEmpty()) {
    const QString storia = CartellaStoria();
    if (fsys.FolderExists(storia)) fsys.DeleteFolder(storia);
    fsys.CreateFolder(storia);
    fsys.CreateFolder(fs::UnisciPercorso(storia, u"ANTEPRIME"));
  }
  statoCanvas().NumeroPasso = 0;
  if (List2) List2->Clear();
}

void SalvaPassiStoria(imaging::ImageCanvas& canvas, ui::ListBox* List2, const QString& azione) {
  StatoCanvas& s = statoCanvas();
  if (editor().StoriaAttiva == Falso) return;
  if (fondazione().PercorsoLavoro.isEmpty()) return;
  LasciaScorrereEventi();
  s.SalvataggioPasso = Vero;

  int passo = 0;
  if (List2) {
    passo = List2->ListCount() == 0 ? 1 : List2->ListIndex() + 2;
    for (int i = List2->ListCount() - 1; i >= passo - 1; --i) List2->RemoveItem(i);
    List2->AddItem(azione);
  } else {
    passo = s.NumeroPasso + 1;
  }
  s.NumeroPasso = static_cast<std::int16_t>(passo);

  canvas.LayersSaveToFile(FileLivelliPasso(passo), 1);
  canvas.SaveToFileIEV(FileOggettiPasso(passo));
  if (List2) List2->SetListIndex(List2->ListCount() - 1);
  s.SalvataggioPasso = Falso;

  const fs::FileSystem& fsys = fondazione().FileSystem;
  const QString cartella = CartellaPasso(passo);
  fsys.CreateFolder(cartella);
  fsys.CreateFolder(fs::UnisciPercorso(cartella, u"ANTEPRIME"));
  fsys.CreateFolder(fs::UnisciPercorso(cartella, u"ORIGINALI"));
  const QString copiaFoto = NelLavoro(QStringLiteral("CopiaFoto"));
  if (fsys.FolderExists(copiaFoto))
    fsys.CopyFolder(copiaFoto, fs::UnisciPercorso(cartella, u"CopiaFoto"), true);

  // The previews of the current page are named "<photo>_<page>_<slot>.<ext>".
  const QString pagina =
      QStringLiteral("_") + QString::number(album().PaginaCorrente) + QStringLiteral("_");
  const auto nomi = fsys.Files(fondazione().PercorsoLavoro, u"*.jpg");
  if (nomi.riuscito()) {
    for (const QString& nome : nomi.valore) {
      const QString minuscolo = nome.toLower();
      if (minuscolo.contains(QStringLiteral("nav_pagina")) || !minuscolo.contains(pagina)) continue;
      fsys.CopyFile(NelLavoro(nome),
                    fs::UnisciPercorso(cartella, QStringLiteral("ANTEPRIME/") + nome), true);
    }
  }
}

}  // namespace q4
