/*
 * Keeps the undo steps of the shown page as numbered files on disk and brings one of them back
 * onto the canvas. Recording derives the step number from the list's selection, clears whatever
 * stood under that number and writes the canvas and the photo files; restoring reads the same
 * layout and also settles the photo strip. Both learn which files belong to the page from the
 * layer names alone, through FotoDeiLivelli. List entries and file numbers must change together,
 * or a selected entry would bring back another step.
 */
#include "editor/canvas/StoriaPagina.h"

#include <QSet>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/StringaDatiLivello.h"
#include "editor/StatoEditor.h"
#include "editor/canvas/StatoCanvas.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

QString NelLavoro(const QString& relativo) {
  return fs::UnisciPercorso(fondazione().PercorsoLavoro, relativo);
}

const fs::FileSystem& Fs() { return fondazione().FileSystem; }

// The file name of a stored "\name", or nothing for a name that is no plain file name (a
// damaged string must not lead a copy out of its folder).
QString NomeFile(const QString& nome) {
  if (AnteprimaFoto(nome).isEmpty()) return {};
  // "\a.jpg" becomes "a.jpg", which can be joined to a folder as a relative name.
  QString n = nome.trimmed();
  while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
  return n;
}

// The name is joined unchanged, so callers pass one that has already come through NomeFile.
QString CopiaElaborata(const QString& nome) {
  return NelLavoro(QStringLiteral("CopiaFoto/") + nome);
}

// Every file and the folder of step k.
void RimuoviPasso(int passo) {
  const fs::FileSystem& fsys = Fs();
  // Each part is tested by itself, so a step that was written only in part is cleared as well.
  if (fsys.FileExists(FileLivelliPasso(passo))) fsys.DeleteFile(FileLivelliPasso(passo), true);
  if (fsys.FileExists(FileOggettiPasso(passo))) fsys.DeleteFile(FileOggettiPasso(passo), true);
  if (fsys.FolderExists(CartellaPasso(passo))) fsys.DeleteFolder(CartellaPasso(passo), true);
}

// Step `da` takes the number `a` (a free number).
void RinumeraPasso(int da, int a) {
  const fs::FileSystem& fsys = Fs();
  // A part missing under the old number is simply missing under the new one. Nothing is deleted at
  // the target, which is why it must be free.
  if (fsys.FileExists(FileLivelliPasso(da)))
    fsys.MoveFile(FileLivelliPasso(da), FileLivelliPasso(a));
  if (fsys.FileExists(FileOggettiPasso(da)))
    fsys.MoveFile(FileOggettiPasso(da), FileOggettiPasso(a));
  if (fsys.FolderExists(CartellaPasso(da))) fsys.MoveFolder(CartellaPasso(da), CartellaPasso(a));
}

// Drops step 1 and moves steps 2 to `ultimo` down one number.
void TogliPassoPiuVecchio(int ultimo) {
  // The order matters: removing step 1 frees its number for step 2, whose move frees 2 for step 3,
  // and so on upwards. With ultimo 100 the steps end as 1 to 99 and number 100 is free. Going
  // downwards would move a step onto one still in use.
  RimuoviPasso(1);
  for (int k = 2; k <= ultimo; ++k) RinumeraPasso(k, k - 1);
}

// A file copied over whatever stands at the destination.
bool Copia(const QString& da, const QString& a) {
  const fs::FileSystem& fsys = Fs();
  // The destination goes before the copy is tried, so the caller first checks that the source
  // exists.
  if (fsys.FileExists(a)) fsys.DeleteFile(a, true);
  return fsys.CopyFile(da, a, true).riuscito();
}

bool Sposta(const QString& da, const QString& a) {
  const fs::FileSystem& fsys = Fs();
  if (fsys.FileExists(a)) fsys.DeleteFile(a, true);
  return fsys.MoveFile(da, a).riuscito();
}

// The processed copies of the photos on the page before the restore or in the step exchanged
// for the step's. False when they stay as they were.
bool ScambiaCopieElaborate(const QSet<QString>& foto, const QSet<QString>& fotoPasso, int passo) {
  const fs::FileSystem& fsys = Fs();
  const QString copie = NelLavoro(QStringLiteral("CopiaFoto"));
  const QString parte = NelLavoro(QStringLiteral("CopiaFoto_temp"));
  if (!fsys.FolderExists(copie)) fsys.CreateFolder(copie);
  // A folder left by an interrupted exchange is dropped, so that a rollback can put back nothing
  // but files of this one.
  if (fsys.FolderExists(parte)) fsys.DeleteFolder(parte, true);
  fsys.CreateFolder(parte);

  // These two lists record what has really been done, and rimetti undoes exactly that: first the
  // copies taken from the step, then the files set aside. A name can be in both lists, so its
  // place must be free before the old file returns.
  QStringList messeDaParte, copiate;
  const auto rimetti = [&] {
    for (const QString& n : copiate) fsys.DeleteFile(CopiaElaborata(n), true);
    for (const QString& n : messeDaParte) Sposta(fs::UnisciPercorso(parte, n), CopiaElaborata(n));
    fsys.DeleteFolder(parte, true);
  };
  LasciaScorrereEventi();
  // The set holds the names of the page and of the step together, so the places the step's copies
  // will take are emptied first. A photo for which the step kept no processed copy therefore ends
  // up without one.
  for (const QString& n : foto) {
    if (!fsys.FileExists(CopiaElaborata(n))) continue;
    if (!fsys.MoveFile(CopiaElaborata(n), fs::UnisciPercorso(parte, n)).riuscito()) {
      rimetti();
      return false;
    }
    messeDaParte << n;
  }
  LasciaScorrereEventi();
  const QString delPasso = fs::UnisciPercorso(CartellaPasso(passo), u"CopiaFoto");
  for (const QString& n : fotoPasso) {
    const QString sorgente = fs::UnisciPercorso(delPasso, n);
    // A missing file is normal here: the photo had no processed copy when the step was recorded.
    if (!fsys.FileExists(sorgente)) continue;
    if (!fsys.CopyFile(sorgente, CopiaElaborata(n), true).riuscito()) {
      rimetti();
      return false;
    }
    copiate << n;
  }
  LasciaScorrereEventi();
  fsys.DeleteFolder(parte, true);
  return true;
}

bool PostoSuUnaPagina(const QString& origine, int pagina) {
  StatoAlbum& a = album();
  for (int r = 1; r <= a.NumeroPagine && r < int(a.Pagine.size()); ++r) {
    // The slots of the shown record still describe the page before the restore, so counting them
    // would keep a photo that has just left the page out of the strip.
    if (r == pagina) continue;
    for (const DatiFoto& d : a.Pagine[size_t(r)].Foto)
      if (d.NomeFotoOrigine.trimmed().compare(origine, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString NomeMiniatura(const imaging::ThumbStripModel& striscia, int i) {
  // "C:\x\a.jpg" gives "\a.jpg", the form of the source names in the layers, so the two can be
  // compared directly.
  QString p = striscia.ThumbFileName(i);
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QStringLiteral("\\") + p.section(QLatin1Char('/'), -1);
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

QString CartellaPasso(int passo) {
  return NelLavoro(QStringLiteral("Storia/passo_") + QString::number(passo));
}

void CreaCartellaSoria(ui::ListBox* List2) {
  const fs::FileSystem& fsys = Fs();
  // Without a working folder there is nowhere to keep a history.
  if (!fondazione().PercorsoLavoro.isEmpty()) {
    const QString storia = CartellaStoria();
    if (fsys.FolderExists(storia)) fsys.DeleteFolder(storia, true);
    fsys.CreateFolder(storia);
    fsys.CreateFolder(fs::UnisciPercorso(storia, u"ANTEPRIME"));
  }
  // The counter and the list are reset even when there is no working folder.
  statoCanvas().NumeroPasso = 0;
  if (List2) List2->Clear();
}

std::vector<FotoDelLivello> FotoDeiLivelli(const imaging::ImageCanvas& canvas) {
  std::vector<FotoDelLivello> foto;
  // Layer 0 is left out, so entry i - 1 of the result belongs to layer i. Layers without a source
  // still get an entry, which keeps that relation.
  for (int i = 1; i < canvas.LayersCount(); ++i) {
    const QStringList parti = PartiStringaDatiLivello(canvas.LayersGetName(i));
    FotoDelLivello f;
    if (!parti.isEmpty() && !parti[0].isEmpty()) {
      f.origine = parti[0];
      if (parti.size() > 1) f.anteprima = parti[1];
    }
    foto.push_back(f);
  }
  return foto;
}

void SalvaPassiStoria(imaging::ImageCanvas& canvas, ui::ListBox* List2, const QString& azione) {
  StatoCanvas& s = statoCanvas();
  if (editor().StoriaAttiva == Falso) return;
  if (fondazione().PercorsoLavoro.isEmpty()) return;
  LasciaScorrereEventi();
  s.SalvataggioPasso = Vero;

  int passo = 0;
  if (List2) {
    // With five entries and the third selected (index 2) the new step is 4: entries 4 and 3 are
    // removed and the new one takes index 3. With no selection (index -1) the step is 1 and the
    // whole list goes.
    passo = List2->ListCount() == 0 ? 1 : List2->ListIndex() + 2;
    for (int i = List2->ListCount() - 1; i >= passo - 1; --i) List2->RemoveItem(i);
    // With 100 entries and the last selected, passo is 101: the first entry and the files of step
    // 1 go, steps 2 to 100 move down, and the new step is recorded as 100.
    if (passo > PassiMassimiStoria) {
      List2->RemoveItem(0);
      TogliPassoPiuVecchio(passo - 1);
      passo = PassiMassimiStoria;
    }
    List2->AddItem(azione);
  } else {
    // Without a list there is no selection to branch from, so the counter left by the previous
    // recording decides.
    passo = s.NumeroPasso + 1;
    if (passo > PassiMassimiStoria) {
      TogliPassoPiuVecchio(passo - 1);
      passo = PassiMassimiStoria;
    }
  }
  s.NumeroPasso = static_cast<std::int16_t>(passo);

  // A number used again by a dropped branch starts clean: nothing of that branch comes back.
  RimuoviPasso(passo);
  const fs::FileSystem& fsys = Fs();
  if (!fsys.FolderExists(CartellaStoria())) fsys.CreateFolder(CartellaStoria());
  canvas.LayersSaveToFile(FileLivelliPasso(passo), 1);
  canvas.SaveToFileIEV(FileOggettiPasso(passo));
  // The entry is selected while SalvataggioPasso is still set; otherwise the list's Click could
  // restore in the middle of a recording.
  if (List2) List2->SetListIndex(List2->ListCount() - 1);
  s.SalvataggioPasso = Falso;

  const QString cartella = CartellaPasso(passo);
  fsys.CreateFolder(cartella);
  const QString anteprime = fs::UnisciPercorso(cartella, u"ANTEPRIME");
  const QString copie = fs::UnisciPercorso(cartella, u"CopiaFoto");
  fsys.CreateFolder(anteprime);
  fsys.CreateFolder(fs::UnisciPercorso(cartella, u"ORIGINALI"));
  fsys.CreateFolder(copie);
  for (const FotoDelLivello& f : FotoDeiLivelli(canvas)) {
    const QString anteprima = NomeFile(f.anteprima);
    // Previews lie directly in the working folder, processed copies in its "CopiaFoto". A photo
    // that lacks either file is recorded without it.
    if (!anteprima.isEmpty() && fsys.FileExists(NelLavoro(anteprima)))
      fsys.CopyFile(NelLavoro(anteprima), fs::UnisciPercorso(anteprime, anteprima), true);
    const QString origine = NomeFile(f.origine);
    if (!origine.isEmpty() && fsys.FileExists(CopiaElaborata(origine)))
      fsys.CopyFile(CopiaElaborata(origine), fs::UnisciPercorso(copie, origine), true);
  }
}

EsitoRipristino RipristinaPasso(imaging::ImageCanvas& canvas, imaging::ThumbStripModel* striscia,
                                int passo, int pagina) {
  EsitoRipristino esito;
  const fs::FileSystem& fsys = Fs();
  // The photos of the old page must be read before the load replaces the layers; the strip and the
  // files are settled by comparing the two lists.
  const std::vector<FotoDelLivello> prima = FotoDeiLivelli(canvas);
  // A missing or unreadable layers file ends the restore before the strip or any photo file is
  // touched.
  if (!fsys.FileExists(FileLivelliPasso(passo)) ||
      !canvas.LayersLoadFromFile(FileLivelliPasso(passo)))
    return esito;
  esito.caricato = true;
  canvas.LoadFromFileIEV(FileOggettiPasso(passo));
  const std::vector<FotoDelLivello> dopo = FotoDeiLivelli(canvas);

  QSet<QString> origineDopo, anteprimeDopo, origineTutte;
  for (const FotoDelLivello& f : dopo) {
    if (f.origine.isEmpty()) continue;
    origineDopo.insert(f.origine);
    if (!f.anteprima.isEmpty()) anteprimeDopo.insert(f.anteprima);
  }

  // The photo strip: what the step places leaves it, what left the page comes back to it.
  if (striscia) {
    // Backwards, because removing a thumbnail shifts the indexes of those after it.
    for (int i = striscia->ThumbCount() - 1; i >= 0; --i)
      if (origineDopo.contains(NomeMiniatura(*striscia, i))) striscia->ThumbRemove(i);
    for (const FotoDelLivello& f : prima) {
      if (f.origine.isEmpty() || origineDopo.contains(f.origine)) continue;
      if (PostoSuUnaPagina(f.origine, pagina)) continue;
      bool presente = false;
      // The strip is searched again for every photo, so one that two layers of the old page named
      // comes back once.
      for (int i = 0; i < striscia->ThumbCount() && !presente; ++i)
        presente = NomeMiniatura(*striscia, i) == f.origine;
      const QString nome = NomeFile(f.origine);
      if (presente || nome.isEmpty()) continue;
      // The old count is the index after the last thumbnail, so the photo is appended and its text
      // is set at the same index.
      const int n = striscia->ThumbCount();
      striscia->ThumbInsertFile(n, fs::UnisciPercorso(fondazione().PercorsoLavoro,
                                                      QStringLiteral("FotoOrigine/") + nome));
      striscia->ThumbSetText(n, 2, nome);
    }
  }

  // The processed copies.
  QSet<QString> copieTutte, copiePasso;
  for (const FotoDelLivello& f : prima)
    if (const QString n = NomeFile(f.origine); !n.isEmpty()) copieTutte.insert(n);
  for (const FotoDelLivello& f : dopo)
    if (const QString n = NomeFile(f.origine); !n.isEmpty())
      copieTutte.insert(n), copiePasso.insert(n);
  // A failed exchange does not stop the restore: the canvas is already at the step, and the caller
  // learns of it from copieScambiate.
  esito.copieScambiate = ScambiaCopieElaborate(copieTutte, copiePasso, passo);

  // The previews: those the page named and the step does not are set aside, those the step
  // names come from the step (or back from where they were set aside).
  const QString daParte = fs::UnisciPercorso(CartellaStoria(), u"ANTEPRIME");
  if (!fsys.FolderExists(daParte)) fsys.CreateFolder(daParte);
  for (const FotoDelLivello& f : prima) {
    const QString n = NomeFile(f.anteprima);
    // A preview that the step also names stays in place here; the next loop may still replace it.
    if (n.isEmpty() || anteprimeDopo.contains(f.anteprima)) continue;
    if (fsys.FileExists(NelLavoro(n))) Sposta(NelLavoro(n), fs::UnisciPercorso(daParte, n));
    LasciaScorrereEventi();
  }
  const QString delPasso = fs::UnisciPercorso(CartellaPasso(passo), u"ANTEPRIME");
  for (const QString& a : anteprimeDopo) {
    const QString n = NomeFile(a);
    if (n.isEmpty()) continue;
    const QString copia = fs::UnisciPercorso(delPasso, n);
    // The step's own copy wins even over a file already in place, which may have changed since. It
    // is copied, not moved, so the step can be restored again. Without it a file in place is kept,
    // and one set aside earlier is the last resort.
    if (fsys.FileExists(copia))
      Copia(copia, NelLavoro(n));
    else if (!fsys.FileExists(NelLavoro(n)) && fsys.FileExists(fs::UnisciPercorso(daParte, n)))
      Sposta(fs::UnisciPercorso(daParte, n), NelLavoro(n));
    LasciaScorrereEventi();
  }
  return esito;
}

}  // namespace q4
