#pragma once
// What the photo picker of an automatic album decides without its window: the photo limits of
// the page count, the checks of its OK (name, count, size, format class), the layout family of
// the chosen photos and the copy pass into "FotoOrigine", which uses the intake's date key and
// one-photo copy.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace q4 {

// The least and the most photos the distribution can place: one a page to fill at least, up to
// FotoPerPagina on each; the pages kept for a text hold none. `pagineMassime` above 0 also caps
// the most at ten a page of the largest album (a contact-sheet count can pass that album).
struct LimitiFoto {
  int pagineDaRiempire = 0;
  int minimo = 0;
  int massimo = 0;
};
LimitiFoto CalcolaLimitiFoto(int pagineDialogo, int fotoPerPagina, int testoInizio, int testoFine,
                             int pagineMassime = 0);
// The same for the album the new-album dialogs describe (full-page photos are one a page),
// capped by PagineMassime.
LimitiFoto LimitiFotoAlbum();

// The format class of a photo of that size: "10x15 (3:2)" when short / long side rounds to
// 0.67, "10x13 (4:3)" at 0.75, "vario" for any other (and a square one).
enum class ClasseFormato { Foto10x15, Foto10x13, Vario };
ClasseFormato ClasseDelFormato(QSize dimensione);

struct ConteggioFormati {
  int foto10x15 = 0, foto10x13 = 0, vario = 0;
  void Aggiungi(ClasseFormato c);
  // No question when every photo is of one of the two photo classes.
  bool Misto() const;
  // The lines of the mixed-format question.
  QString Righe() const;
  // "Layout10x15" when the 3:2 photos outnumber the others, else empty.
  QString Famiglia() const;
};

// The first check of OK that stops or asks, in order: the album name (checked whole), too few
// photos (a question only in full-page composition: blank pages are added), too many.
struct EsitoControllo {
  enum Tipo { Passa, Ferma, Domanda } tipo = Passa;
  QString riga1, riga2;
};
EsitoControllo ControllaSceltaFoto(const QString& nomeAlbum, int foto, const LimitiFoto& limiti,
                                   bool tuttaPagina);

// The copy pass: the chosen photos (in date order when asked, by the intake's key) copied on
// every core under cleaned unique names into "FotoOrigine". `copie` receives the copies made, in
// album order; `scartate` the photos that could not be read or written, which are left out, and
// `motivi` why, beside them.
// Given a box, `miniature` holds each copy's thumbnail of that size (beside `copie`), made from
// the pixels in hand so the strip need not decode the copies again.
struct EsitoCopiaScelte {
  QStringList copie;
  QStringList scartate;
  QStringList motivi;
  std::vector<QImage> miniature;
};
// `origine` names the file whose date a photo goes by (a turned copy: the photo it was made from).
EsitoCopiaScelte CopiaFotoScelte(const QStringList& scelte, bool perData,
                                 const std::function<void(int fatte)>& progresso = {},
                                 const std::function<QString(const QString&)>& origine = {},
                                 QSize boxMiniature = {});

// The reductions of a contact-sheet album, in "FotoTemp" of the working folder: each photo
// upright, a portrait one turned to landscape, resampled once straight to a long side of 1600
// pixels, under a name no other reduction of the batch has (same-named photos of two folders
// stay two). The reductions in the order of `scelte`; a photo that cannot be read gives an
// empty entry.
QStringList RiduzioniProvini(const QStringList& scelte);

}  // namespace q4
