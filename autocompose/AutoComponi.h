#pragma once
// The composition of a new album, headless on the page editor's window services: the photos of
// the photo strip spread over the pages, each page given a template of its key (or the whole
// page, or a grid when no template serves), its background and effects, built and saved; the
// albums of contact sheets nine framed, captioned photos a sheet. The new-album command calls
// AutoComponi after the picker's OK; the window gives it its services once.
#include <QString>
#include <functional>

namespace q4 {

struct FinestraFoto;

struct FinestraComposizione {
  // The photo services of the window, with its page services (foto->pagina) and its photo
  // strip (foto->ImageEnMultiX1), the composition's queue.
  FinestraFoto* foto = nullptr;
  // The window's routines; an empty one is skipped.
  std::function<void()> Oggetti_Disattivi;
  std::function<void()> RiempiArraySfondiPersonali;
  std::function<void()> RiempiElencoSfondi;
  std::function<void()> riempiNavigatore;
  std::function<void()> Pict_pagina_Ini_Click;
  std::function<void()> RiempiElencoEffettiCornici;
  // The side panel on its page-navigator tab, with no pop-up menu.
  std::function<void()> MostraNavigatorePagine;
  // The closing message of a run that met pages without a template.
  std::function<void(const QString&)> MostraMessaggio;
};

// Fills album pages primaPagina to primaPagina + numeroPagine - 1 (album page 1 is record 3)
// with composizione().NumeroFotoPagina photos each, from the front of the photo strip.
void AutoCalcolaPagine(FinestraComposizione& f, int primaPagina, int numeroPagine);
// Fills contact sheets from album page primaPagina to the last page to fill: nine photos a
// sheet on a fixed grid, each framed, locked and captioned with its file name.
void AutoCalcolaProvini(FinestraComposizione& f, int primaPagina, int numeroPagine);
// The whole run on an album created empty, its photos in the strip in the order of use.
void AutoComponi(FinestraComposizione& f);

}  // namespace q4
