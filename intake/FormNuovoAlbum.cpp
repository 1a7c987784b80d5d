/*
 * Builds the new-album dialog, connects its controls and keeps the page count, the photo figures
 * and the arrow pictures in step. The count is held twice, in the shared PagineRichieste and in
 * the caption of LabPag; MostraPagine writes both, and ContaFoto must follow it because it works
 * from the caption. Form_Load marks the dialog as cancelled, and PictOK_Click withdraws the mark
 * only once the name has passed its checks and the working folder is ready. The outcome is left in
 * the shared state for whoever opened the dialog.
 */
#include "intake/FormNuovoAlbum.h"
#include "editing/photos/StatoFoto.h"

#include <QDir>
#include <algorithm>

#include "editing/pages/StatoPagine.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/keys.h"
#include "platform/text/Numeri.h"
#include "project/NomeAlbum.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// Gives bold 9-point Arial and a fixed height of 18. A caller wanting something else changes the
// returned label, as is done for Label4; labels whose text stays fixed need no pointer kept.
ui::Label* Etichetta(QWidget* padre, const char* nome, const QString& testo, int l, int t, int w) {
  auto* e = new ui::Label(padre, QString::fromLatin1(nome));
  e->SetCaption(testo);
  e->SetFontName(QStringLiteral("Arial"));
  e->SetFontSize(9);
  e->SetFontBold(true);
  e->Move(l, t, w, 18);
  return e;
}

void MostraMessaggio(const QString& riga1, const QString& riga2) { MostraDueRighe(riga1, riga2); }

}  // namespace

// Only builds and connects the controls; the starting values are set by Form_Load.
FormNuovoAlbum::FormNuovoAlbum() : FinestraDialogo(QStringLiteral("FormNuovoAlbum")) {
  Etichetta(this, "LabNome", QStringLiteral("nome dell'album"), 40, 55, 300);
  TexNomeAlbum = new ui::TextBox(this, QStringLiteral("TexNomeAlbum"));
  TexNomeAlbum->Move(40, 75, 310, 26);
  TexNomeAlbum->SetAlignment(ui::Alignment::Center);
  TexNomeAlbum->SetFontName(QStringLiteral("Arial"));
  TexNomeAlbum->SetFontSize(11);
  TexNomeAlbum->SetFontBold(true);
  TexNomeAlbum->SetBorderStyle(0);
  TexNomeAlbum->SetBackColor(QColor(224, 224, 224));
  // Codes below 32 are control characters, such as 8 for Backspace, and pass untouched so that
  // editing still works. Setting KeyAscii to 0 drops the character.
  TexNomeAlbum->KeyPress = [](int& KeyAscii) {
    if (KeyAscii >= 32 && TastoVietato(QChar(char16_t(KeyAscii)))) KeyAscii = 0;
  };
  // Text that arrives otherwise (pasted) is held to the same rule as typing.
  TexNomeAlbum->Change = [this] {
    const QString t = TexNomeAlbum->Text();
    QString pulito;
    for (const QChar c : t)
      if (!TastoVietato(c)) pulito += c;
    // Writing back only when something was removed also stops a repeat: if SetText raises Change
    // again, the text is already clean and nothing more is written.
    if (pulito != t) {
      // The caret is read before SetText replaces the text, then moved back by the number of
      // characters removed: ten characters with two dropped and the caret at 10 give 8. With the
      // caret at 1 the result would be -1, so it is held at 0.
      const int cursore = std::max(0, TexNomeAlbum->SelStart() - int(t.size() - pulito.size()));
      TexNomeAlbum->SetText(pulito);
      TexNomeAlbum->SetSelStart(std::min(cursore, int(pulito.size())));
    }
  };
  TexNomeAlbum->GotFocus = [this] { TexNomeAlbum->selectAll(); };
  TexNomeAlbum->MouseDown = [](int, int, double, double) {
    fondazione().FormAttivo = QStringLiteral("nome dell'album");
  };

  Etichetta(this, "LabPagine", QStringLiteral("numero pagine"), 40, 115, 150);
  PictIndietro =
      CreaPulsante(QStringLiteral("PictIndietro"), QStringLiteral("Pict_pagina_Giu_press"), 26, 26);
  PictIndietro->Move(190, 110);
  PictIndietro->SetToolTipText(QStringLiteral("numero precedente"));
  LabPag = Etichetta(this, "LabPag", QStringLiteral("16"), 222, 115, 40);
  LabPag->SetAlignment(ui::Alignment::Center);
  LabPag->SetToolTipText(QStringLiteral("elenco delle pagine"));
  // Under the back button, whose picture reaches into it: a click on the button's edge counts
  // down, it does not open the list.
  LabPag->ZOrder(1);
  PictAvanti =
      CreaPulsante(QStringLiteral("PictAvanti"), QStringLiteral("Pict_pagina_Su_press"), 26, 26);
  PictAvanti->Move(266, 110);
  PictAvanti->SetToolTipText(QStringLiteral("numero successivo"));
  PictIndietro->Click = [this] { PictIndietro_Click(); };
  PictAvanti->Click = [this] { PictAvanti_Click(); };
  // The conditions are evaluated when called, not when connected, so they follow the current count
  // and the minimum that Form_Load sets later. An arrow already at its limit does not light up.
  GialloAlPassaggio(PictIndietro, QStringLiteral("Pict_pagina_Giu_Giallo"),
                    [this] { return nuovoAlbum().PagineRichieste != MinimoPagine; });
  GialloAlPassaggio(PictAvanti, QStringLiteral("Pict_pagina_Su_Giallo"),
                    [this] { return nuovoAlbum().PagineRichieste != fondazione().PagineMassime; });

  pagine = std::make_unique<ui::PopupMenu>(QStringLiteral("pagine"), QStringLiteral("pagine"));
  MenuNumeroPagine.contenitore = pagine.get();
  // The menu starts with one entry because Form_Load reads front(), which needs a list that is not
  // empty.
  MenuNumeroPagine.Mn_pagine.push_back(
      pagine->Add(QStringLiteral("Mn_pagine"), QStringLiteral("16")));
  MenuNumeroPagine.Mn_pagine_Click = [this](int i) { Mn_pagine_Click(i); };
  LabPag->MouseUp = [this](int Button, int, double, double) {
    if (Button == ui::LeftButton || Button == ui::RightButton)
      pagine->Popup(ui::PopupMenu::Align::Center);
  };

  Etichetta(this, "LabMinTitolo", QStringLiteral("Min. foto"), 170, 150, 80);
  Etichetta(this, "LabMaxTitolo", QStringLiteral("Max. foto"), 260, 150, 80);
  Etichetta(this, "LabFantasia", QStringLiteral("Layout fantasia"), 40, 172, 130);
  Etichetta(this, "LabClassico", QStringLiteral("Layout classico"), 40, 194, 130);
  LabMin = Etichetta(this, "LabMin", QString(), 170, 172, 80);
  LabMax = Etichetta(this, "LabMax", QString(), 260, 172, 80);
  LabMin_classico = Etichetta(this, "LabMin_classico", QString(), 170, 194, 80);
  LabMax_classico = Etichetta(this, "LabMax_classico", QString(), 260, 194, 80);

  PictLogo = new ui::PictureBox(this, QStringLiteral("PictLogo"));
  PictLogo->Move(40, 222, 250, 20);
  Pict_pagina_finale = new ui::PictureBox(PictLogo, QStringLiteral("Pict_pagina_finale"));
  Pict_pagina_finale->Move(2, 2, 16, 16);
  MostraImmagine(Pict_pagina_finale, QStringLiteral("PictCheck_norm"));
  Label4 = Etichetta(PictLogo, "Label4", QStringLiteral("logo nella pagina finale"), 22, 1, 220);
  Label4->SetFontBold(false);
  // The box and the label lie on top of PictLogo and receive their own clicks, so all three lead
  // to the same toggle.
  PictLogo->Click = [this] { PictLogo_Click(); };
  Pict_pagina_finale->Click = [this] { PictLogo_Click(); };
  Label4->Click = [this] { PictLogo_Click(); };

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  GialloAlPassaggio(PictOK, QStringLiteral("PictOK_giallo"));
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->SetToolTipText(QStringLiteral("chiude la videata e annulla tutte le scelte"));
  PictAnnulla->Click = [this] { PictEsci_Click(); };
  GialloAlPassaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata"));
  PictEsci->Click = [this] { PictEsci_Click(); };
  PictEsci->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

FormNuovoAlbum::~FormNuovoAlbum() = default;

void FormNuovoAlbum::Form_Load() {
  StatoFondazione& f = fondazione();
  ImpostaCornice(5865, 4785);
  PictAngolo->Move(381, 309);
  PictFineDX->Move(381, 0);
  PictFineBasso->Move(0, 309);
  f.FormAttivo = QStringLiteral("FormNuovoAlbum");
  f.DialogoAnnullato = Vero;
  foto().ComposizioneAutomatica = Falso;
  PictOK->Move(100, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(200, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  PictLogo->SetVisible(false);

  CaricaMenuPagine(MenuNumeroPagine);
  // The first menu entry sets the minimum. It is clamped before the narrowing to eight bits, which
  // would otherwise wrap: 300 would become 44 instead of 255.
  MinimoPagine = std::uint8_t(
      std::clamp(text::Val(MenuNumeroPagine.Mn_pagine.front()->Caption()), 0.0, 255.0));
  MostraPagine(MinimoPagine);
  TexNomeAlbum->SetText(QStringLiteral("reraridad"));
  statoPagine().PaginaFinale = Falso;
  nuovoAlbum().FotoPerPagina = 6;
  // Must come last: it uses the caption, PaginaFinale and FotoPerPagina, all set just above.
  ContaFoto();
}

void FormNuovoAlbum::Form_Activate() {
  // The preset name is selected whole, so the first character typed replaces it.
  TexNomeAlbum->SetFocus();
  TexNomeAlbum->selectAll();
}

void FormNuovoAlbum::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    // The key is cleared before the handler runs, so it is already used up if the handler closes
    // the dialog.
    KeyCode = 0;
    PictEsci_Click();
  } else if (KeyCode == ui::vk::Return) {
    KeyCode = 0;
    PictOK_Click();
  }
}

void FormNuovoAlbum::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// Undoes the yellow pictures once the pointer has moved off a button. Each arrow gets its "norm"
// picture when the count stands at that arrow's limit and its "press" picture otherwise.
void FormNuovoAlbum::pulsanti_mod_Norm() {
  MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
  const std::int16_t n = nuovoAlbum().PagineRichieste;
  MostraImmagine(PictAvanti, n == fondazione().PagineMassime
                                 ? QStringLiteral("Pict_pagina_Su_norm")
                                 : QStringLiteral("Pict_pagina_Su_press"));
  MostraImmagine(PictIndietro, n == MinimoPagine ? QStringLiteral("Pict_pagina_Giu_norm")
                                                 : QStringLiteral("Pict_pagina_Giu_press"));
}

void FormNuovoAlbum::MostraPagine(int n) {
  nuovoAlbum().PagineRichieste = std::int16_t(n);
  LabPag->SetCaption(QString::number(n));
}

void FormNuovoAlbum::ContaFoto() {
  StatoNuovoAlbum& s = nuovoAlbum();
  const int n = int(text::Val(LabPag->Caption()));
  // The figures below use p - 1, so without the final-page option all n pages count: 16 pages give
  // a minimum of 16 and maxima of 16 * 6 = 96 and 16 * 3 = 48. With the option one page drops out:
  // 15, 90 and 45.
  const int p = statoPagine().PaginaFinale != Falso ? n : n + 1;
  s.PagineDialogo = std::int16_t(p);
  LabMin->SetCaption(QString::number(p - 1));
  LabMin_classico->SetCaption(QString::number(p - 1));
  LabMax->SetCaption(QString::number((p - 1) * s.FotoPerPagina));
  LabMax_classico->SetCaption(QString::number((p - 1) * 3));
}

void FormNuovoAlbum::Mn_pagine_Click(int indice) {
  // Checked here because operator[] does not check its index. The page count is then read from the
  // entry's caption and not worked out from the index, so the entries need not be evenly spaced.
  if (indice < 0 || indice >= int(MenuNumeroPagine.Mn_pagine.size())) return;
  MostraPagine(int(text::Val(MenuNumeroPagine.Mn_pagine[size_t(indice)]->Caption())));
  ContaFoto();
  pulsanti_mod_Norm();
}

void FormNuovoAlbum::PictAvanti_Click() {
  const StatoFondazione& f = fondazione();
  int n = nuovoAlbum().PagineRichieste + f.PassoPagine;
  // With a step of 4 and a maximum of 100, 98 goes to 102 and is held at 100. The minimum is
  // applied last, so it wins should the two limits ever cross. The explicit int is needed because
  // MinimoPagine has another type.
  n = std::max<int>(std::min<int>(n, f.PagineMassime), MinimoPagine);
  MostraPagine(n);
  ContaFoto();
}

void FormNuovoAlbum::PictIndietro_Click() {
  const StatoFondazione& f = fondazione();
  int n = nuovoAlbum().PagineRichieste - f.PassoPagine;
  // The subtraction is done in int, so going below the minimum cannot wrap: 18 less a step of 4
  // gives 14, which a minimum of 16 raises to 16.
  n = std::max<int>(std::min<int>(n, f.PagineMassime), MinimoPagine);
  MostraPagine(n);
  ContaFoto();
}

void FormNuovoAlbum::PictLogo_Click() {
  // Whatever differs from Falso counts as on, so the field always ends up as one of the two
  // constants.
  statoPagine().PaginaFinale = statoPagine().PaginaFinale != Falso ? Falso : Vero;
  const bool on = statoPagine().PaginaFinale != Falso;
  MostraImmagine(Pict_pagina_finale,
                 on ? QStringLiteral("PictCheck_press") : QStringLiteral("PictCheck_norm"));
  Label4->SetFontBold(on);
}

void FormNuovoAlbum::PictOK_Click() {
  StatoFondazione& f = fondazione();
  // Trimmed first, so a name made only of spaces counts as empty, and the trimmed form is the one
  // checked and stored.
  const QString nome = TexNomeAlbum->Text().trimmed();
  if (nome.isEmpty()) {
    MostraMessaggio(QStringLiteral("Devi inserire il nome dell'album!"), QString());
    return;
  }
  // The typing filter judges one character at a time; this check sees the finished name. A refusal
  // leaves the dialog open with the text as it was.
  if (const auto motivo = MotivoNomeAlbumNonValido(nome)) {
    const q4::Messaggio m = MessaggioNomeAlbumNonValido(nome, *motivo);
    MostraMessaggio(m.MsgRiga1, m.MsgRiga2);
    return;
  }
  // A new album starts from an empty working folder; without one it cannot start at all.
  const fs::Esito esito = CreaCartelleLavoro();
  // The folder is prepared only after the name checks, so a refused name leaves it untouched. When
  // the outcome carries no path, the message names the working folder itself.
  if (esito.fallito()) {
    MostraMessaggio(
        QStringLiteral("Non è possibile preparare la cartella di lavoro:"),
        QDir::toNativeSeparators(esito.percorso.isEmpty() ? f.PercorsoLavoro : esito.percorso));
    return;
  }
  // The album holds four pages more than the label shows: 16 on the label are stored as 20, and
  // the next line takes the 4 off again so that PagineRichieste matches the label.
  album().NumeroPagine = std::int16_t(int(text::Val(LabPag->Caption())) + 4);
  nuovoAlbum().PagineRichieste = std::int16_t(album().NumeroPagine - 4);
  const QString riga = QStringLiteral("nr. pagine: ") + LabPag->Caption();
  AggiungiRigaScelte(riga);
  progetto().RigheInfoAlbum[6] = riga;
  album().NomeAlbum = nome;
  // Reached only when all has succeeded; each earlier return leaves the dialog open and still
  // marked as cancelled.
  f.DialogoAnnullato = Falso;
  Unload();
}

// Serves the close button, the cancel button and Esc. DialogoAnnullato needs no change here, as it
// is still Vero from Form_Load.
void FormNuovoAlbum::PictEsci_Click() {
  foto().ComposizioneAutomatica = Falso;
  Unload();
}

}  // namespace q4
