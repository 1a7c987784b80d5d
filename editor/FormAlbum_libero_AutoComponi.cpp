/*
 * Gathers the main window's photo services and refresh actions into one local structure of
 * callbacks, then hands it to the composing overload, which reaches the window through them.
 */
#include "autocompose/AutoComponi.h"
#include "backgrounds/ArchivioSfondi.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/keys.h"

namespace q4 {

void AutoComponi(FormAlbum_libero& w) {
  FinestraComposizione c;
  c.foto = &w.ServiziFoto;
  c.Oggetti_Disattivi = [&w] { w.Oggetti_Disattivi(); };
  c.RiempiArraySfondiPersonali = [] { RiempiArraySfondiPersonali(); };
  c.RiempiElencoSfondi = [&w] { w.RiempiElencoSfondi(); };
  c.riempiNavigatore = [&w] { w.riempiNavigatore(); };
  c.Pict_pagina_Ini_Click = [&w] { w.Pict_pagina_Ini_Click(); };
  c.RiempiElencoEffettiCornici = [&w] { w.RiempiElencoEffettiCornici(); };
  c.MostraNavigatorePagine = [&w] { w.PictPannellino_MouseDown(1, ui::LeftButton, 0, 0, 0); };
  c.MostraMessaggio = [&w](const QString& testo) {
    StatoFondazione& f = fondazione();
    // The last line goes to the second row, all before it to the first: "A\nB\nC" gives "A\nB" and
    // "C"; a text without a break leaves the first row empty.
    f.MsgRiga1 = testo.section(QLatin1Char('\n'), 0, -2);
    f.MsgRiga2 = testo.section(QLatin1Char('\n'), -1);
    f.MsgConAnnulla = Falso;
    forms().FormMsg().ShowModal(&w);
  };
  AutoComponi(c);
}

}  // namespace q4
