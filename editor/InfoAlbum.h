#pragma once
// The album information box: the summary of the open album that the main window shows in its
// list ListaScelte (printer, pages, photos placed and left, versions, layout kind).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "album/DatiAlbum.h"

namespace q4 {

// The photos placed: over the records 3 to numeroPagine and their slots 1 to 20, the slots
// that name a source photo. The front cover and the inside front cover do not count, nor the
// background slot 0.
int ContaFotoInserite(const std::vector<DatiPagina>& pagine, int numeroPagine);

// The version that last saved the album: the text between the first and the second "|" of
// the first line of "dati.txt" (to the end without a second "|"; empty without any).
QString VersioneUltimoSalvataggio(const QString& rigaVersioneAlbum);

struct ContenutoInfoAlbum {
  QStringList righe;  // the lines of the list, in order
  int altezza = 0;    // the list's height in pixels
};

struct DatiInfoAlbum {
  Flag tipoStampante = Falso;
  int numeroPagine = 0;
  int fotoInserite = 0;
  int fotoRimanenti = 0;  // thumbnails left in the photo strip
  Flag albumNuovo = Falso;
  QString versioneIniziale;
  QString rigaVersioneAlbum;
  QString famigliaLayout;
  QString categoriaLayout;
};

// Rewrites lines 2, 3, 4 and 6 of righeInfo and gives the list's content: the header, the two
// version lines (not for an album made in this run), an empty line, lines 1, 2, 3, 4 and 6,
// the layout line. The list starts 32 pixels high and grows by 16 for every line after the
// first, the layout line included even when an empty category keeps it out.
ContenutoInfoAlbum VediInfoRighe(std::array<QString, 7>& righeInfo, const DatiInfoAlbum& dati);

// The clock caption: "ddd dd mmm yyyy - hh:mm:ss" with the locale's short day and month names.
QString TestoDataOra(const QDateTime& quando);

}  // namespace q4
