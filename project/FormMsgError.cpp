/*
 * Picks, encodes and shows the lines of an error list. Three free functions work on the lines
 * handed to them: one finds the pictures that belong beside them, one turns them into bytes, one
 * writes those bytes to a file. The window takes its lines from progetto() on load and fills the
 * list with them and, in the wide layout, the strip; a click on a thumbnail leads back to a list
 * row. Lines count from index 1 up to the stated number, and index 0 is skipped throughout. The
 * result of the dialog and the failure message travel through the shared fields of fondazione().
 */
#include "project/FormMsgError.h"

#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/keys.h"
#include "platform/fs/FileAtomico.h"
#include "platform/text/Cp1252.h"

namespace q4 {

namespace {

const QString Jpg = QStringLiteral(".jpg");

// The piece of a line between its first colon and the next one (or the end); nothing for a line
// without a colon.
std::optional<QString> PezzoFoto(const QString& testo) {
  // section() gives an empty string when there is no colon, just as it does for "x:", so the
  // missing colon is told apart here. "Pag. 3: rosa.jpg: manca" gives " rosa.jpg", with the blank
  // left for the caller to trim.
  if (!testo.contains(u':')) return std::nullopt;
  return testo.section(u':', 1, 1);
}

// A preview's name without ".jpg" and its last two "_" parts; nothing when it has fewer.
std::optional<QString> BaseAnteprima(const QString& nome) {
  // Cuts four characters unseen: the caller must have checked that the name ends in ".jpg".
  QString resto = nome.left(nome.size() - 4);
  // Cutting from the right keeps any "_" of the photo's own name: "rosa_al_mare_3_2" becomes
  // "rosa_al_mare_3", then "rosa_al_mare". A name like "rosa_3" runs out of "_" on the second pass
  // and gives nothing.
  for (int volta = 0; volta < 2; ++volta) {
    const qsizetype u = resto.lastIndexOf(u'_');
    if (u < 0) return std::nullopt;
    resto.truncate(u);
  }
  return resto;
}

}  // namespace

std::vector<MiniaturaErrore> MiniatureElencoErrori(const std::vector<RigaErrore>& righe, int numero,
                                                   const QString& fase,
                                                   const QString& percorsoLavoro) {
  std::vector<MiniaturaErrore> miniature;
  const bool anteprime = fase == QLatin1String("ANTEPRIME");
  if (!anteprime && fase != QLatin1String("FOTOORIGINE") && fase != QLatin1String("COPIAFOTO"))
    return miniature;
  // An empty path would otherwise turn into "/FotoOrigine", a folder at the root of the file
  // system.
  if (percorsoLavoro.isEmpty()) return miniature;
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const QString cartella =
      anteprime ? percorsoLavoro + QStringLiteral("/FotoOrigine") : percorsoLavoro;

  for (int k = 1; k <= numero && static_cast<std::size_t>(k) < righe.size(); ++k) {
    const RigaErrore& riga = righe[static_cast<std::size_t>(k)];
    // The colon test below is not enough to drop the notices: the preview rebuild adds one that
    // ends in a colon, and it carries no page.
    if (riga.Pagina.isEmpty()) continue;
    const std::optional<QString> pezzo = PezzoFoto(riga.Testo);
    if (!pezzo) continue;
    // Listed anew for each line, as the folder may change while the window is open.
    const QStringList nomi = fsys.Entries(cartella).valore;
    if (anteprime) {
      const QString foto = pezzo->trimmed();
      // The match is exact, letter case included. A photo named by two lines is added twice, each
      // time with the caption of its own line.
      for (const QString& n : nomi)
        if (n.endsWith(Jpg) && n == foto) miniature.push_back({cartella + u'/' + n, riga.Testo});
    } else {
      // The extension goes first, then the blanks: " rosa.jpg" becomes " rosa", then "rosa", the
      // form that BaseAnteprima gives for "rosa_3_2.jpg".
      const QString base = pezzo->left(pezzo->size() - 4).trimmed();
      for (const QString& n : nomi) {
        if (!n.endsWith(Jpg)) continue;
        const std::optional<QString> b = BaseAnteprima(n);
        // There is no stop at the first match: a photo with previews for several slots gives one
        // picture for each, all with this line's caption.
        if (b && *b == base) miniature.push_back({cartella + u'/' + n, riga.Testo});
      }
    }
  }
  return miniature;
}

QByteArray TestoElencoErrori(const std::vector<RigaErrore>& righe, int numero) {
  QByteArray byte;
  // Same bounds as the loop that fills the list on screen, so the file holds the lines the user
  // sees. With no lines the result is empty, and an empty file is written.
  for (int k = 1; k <= numero && static_cast<std::size_t>(k) < righe.size(); ++k) {
    byte += text::CodificaCp1252(righe[static_cast<std::size_t>(k)].Testo);
    byte += "\r\r\n";
  }
  return byte;
}

fs::Esito ScriviElencoErrori(const QString& percorsoDesktop, const std::vector<RigaErrore>& righe,
                             int numero) {
  // Refused before the path is joined, since an empty folder would put the file at the root. The
  // caller gets an ordinary failed Esito and shows it like any other.
  if (percorsoDesktop.isEmpty()) return fs::Esito::Errore(fs::PercorsoNonTrovato);
  return fs::ScriviFileAtomico(percorsoDesktop + u'/' + NomeFileElencoErrori,
                               TestoElencoErrori(righe, numero));
}

// ---- the window -----------------------------------------------------------------------------

FormMsgError::FormMsgError() : FinestraDialogo(QStringLiteral("FormMsgError")) {
  Label1 = new ui::Label(this, QStringLiteral("Label1"));
  Label1->Move(36, 67, 747, 25);
  Label1->SetCaption(QStringLiteral("LISTA ERRORI "));
  Label1->SetFontName(QStringLiteral("Arial"));
  Label1->SetFontSize(12);
  Label1->SetFontBold(true);
  Label1->SetForeColor(Qt::black);
  Label1->SetAlignment(ui::Alignment::Center);
  Label1->SetTransparent(true);
  Label1->MouseMove = [this](int b, int s, double x, double y) { Label1_MouseMove(b, s, x, y); };

  List1 = new ui::ListBox(this, QStringLiteral("List1"));
  List1->Move(34, 92, 715, 244);
  List1->SetFontName(QStringLiteral("MS Sans Serif"));
  List1->SetFontSize(9.75);
  // A line longer than the list is wide goes on below itself, whole (a file's path among it),
  // rather than cut at the edge.
  List1->setWordWrap(true);
  List1->setTextElideMode(Qt::ElideNone);
  List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lays the rows out again when the list is resized, so the wrapping follows the new width.
  List1->setResizeMode(QListView::Adjust);

  Label3 = new ui::Label(this, QStringLiteral("Label3"));
  Label3->Move(767, 72, 138, 18);
  Label3->SetCaption(QStringLiteral("anteprime"));
  Label3->SetFontName(QStringLiteral("MS Sans Serif"));
  Label3->SetFontSize(8.25);
  Label3->SetFontBold(true);
  Label3->SetAlignment(ui::Alignment::Center);

  ImageEnMultiX1 = new Striscia(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX1->Move(763, 92, 152, 243);
  ImageEnMultiX1->ThumbClick = [this](int idx) { ImageEnMultiX1_ThumbClick(idx); };

  Label2 = new ui::Label(this, QStringLiteral("Label2"));
  Label2->Move(542, 351, 353, 16);
  Label2->SetAlignment(ui::Alignment::Right);
  Label2->MouseMove = [this](int b, int s, double x, double y) { Label2_MouseMove(b, s, x, y); };

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_norm"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
  PictSalva = CreaPulsante(QStringLiteral("PictSalva"), QStringLiteral("PictSalva_norm"), 79, 31);
  PictSalva->SetToolTipText(QStringLiteral("salva l'elenco degli errori sulla scrivania"));
  PictSalva->Click = [this] { PictSalva_Click(); };
  PictSalva->MouseMove = [this](int b, int s, double x, double y) {
    PictSalva_MouseMove(b, s, x, y);
  };
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  PictChiudi->MouseMove = [this](int b, int s, double x, double y) {
    PictChiudi_MouseMove(b, s, x, y);
  };
}

void FormMsgError::Form_Load() {
  const StatoProgetto& pr = progetto();
  // Compared with Falso, so any other value of the flag selects the wide layout.
  const bool largo = pr.ControlloInCorso != Falso;

  // 1: the layout.
  ImpostaCornice(largo ? 14115 : 11750, 6290);
  // The list ends at 34 + 715 = 749, inside the narrow border at 775. The strip ends at 763 + 152
  // = 915 and needs the wide border at 933, which is why it is hidden together with its two labels
  // in the narrow layout.
  const int bordo = largo ? 933 : 775;
  PictFineDX->Move(bordo, 0);
  PictAngolo->Move(bordo, 410);
  PictFineBasso->Move(0, 411);
  PictOK->SetLeft(largo ? 374 : 308);
  PictSalva->SetLeft(largo ? 478 : 413);
  ImageEnMultiX1->SetVisible(largo);
  Label3->SetVisible(largo);
  Label2->SetVisible(largo);

  // 2: the pictures of the photos the lines name.
  ImageEnMultiX1->ThumbClear();
  if (largo) {
    for (const MiniaturaErrore& m : MiniatureElencoErrori(
             pr.ElencoErrori, pr.NumeroErrori, pr.FaseControllo, fondazione().PercorsoLavoro)) {
      // The count before the insertion is the index the new picture will have.
      const int i = ImageEnMultiX1->ThumbCount();
      ImageEnMultiX1->ThumbInsertFile(i, m.File);
      // Text 2 is the one ImageEnMultiX1_ThumbClick reads back into Label2; the two numbers must
      // stay equal.
      ImageEnMultiX1->ThumbSetText(i, 2, m.Didascalia);
    }
  }

  // 3: the strip: 110 x 110 thumbnails, 10-pixel gaps, one column, captions under them.
  ImageEnMultiX1->StripFlagF(true);
  ImageEnMultiX1->StripSettingG(12);
  ImageEnMultiX1->StripSettingA(1);
  ImageEnMultiX1->ThumbGapX(10);
  ImageEnMultiX1->ThumbGapY(10);
  ImageEnMultiX1->StripSettingC(0);
  ImageEnMultiX1->StripFlagG(true);
  ImageEnMultiX1->StripColor(QStringLiteral("128,128,128"));
  ImageEnMultiX1->StripSettingD(1);
  ImageEnMultiX1->SetStripColor(QStringLiteral("240,240,240"));
  ImageEnMultiX1->StripSettingH(1);
  ImageEnMultiX1->StripFlagC(false);
  ImageEnMultiX1->StripFlagB(true);
  ImageEnMultiX1->ThumbWidth(110);
  ImageEnMultiX1->ThumbHeight(110);
  ImageEnMultiX1->StripSettingE(1);

  // 4: the buttons and the list.
  Label2->SetCaption(QString());
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  PictOK->SetVisible(true);
  PictOK->SetTop(TopPulsantiBasso(*this, *PictOK));
  PictSalva->SetTop(TopPulsantiBasso(*this, *PictSalva));
  // Line k of the error list becomes row k - 1 here. The thumbnail click counts on this, so no
  // other row may be added before or between them.
  List1->Clear();
  for (int k = 1; k <= pr.NumeroErrori && static_cast<std::size_t>(k) < pr.ElencoErrori.size(); ++k)
    List1->AddItem(pr.ElencoErrori[static_cast<std::size_t>(k)].Testo);
}

void FormMsgError::Form_KeyDown(int& KeyCode, int) {
  // Worked out before KeyCode is cleared below. Closing by key leaves RisultatoDialogo as it was,
  // like PictChiudi_Click and unlike the OK button.
  const bool chiude = KeyCode == ui::vk::Escape || KeyCode == ui::vk::Return;
  // Every key stops here, so the list never moves its selection by keyboard.
  KeyCode = 0;
  if (chiude) Unload();
}

void FormMsgError::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// Puts the resting picture back on all three buttons; for PictChiudi that is "PictEsci_press",
// despite the name. It is called from the move handlers of the window, the labels and the buttons,
// so a highlight goes away wherever the pointer moves next.
void FormMsgError::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_norm"));
  MostraImmagine(PictSalva, QStringLiteral("PictSalva_norm"));
}

void FormMsgError::PictOK_Click() {
  fondazione().RisultatoDialogo = -1;
  Unload();
}

void FormMsgError::PictSalva_Click() {
  StatoFondazione& f = fondazione();
  const StatoProgetto& pr = progetto();
  const fs::Esito esito = ScriviElencoErrori(f.PercorsoDesktop, pr.ElencoErrori, pr.NumeroErrori);
  if (esito.riuscito()) {
    f.RisultatoDialogo = -1;
    Unload();
    return;
  }
  // The user is told, and the list stays on screen for another try.
  const Flag foto = f.MsgMostraFoto, file = f.MsgMostraFile, elenco = f.MsgConElenco;
  // The message window is driven by fields shared through fondazione(). These three are cleared
  // for a plain two-line message, after their values were kept above, so that whoever set them
  // finds them unchanged.
  f.MsgMostraFoto = f.MsgMostraFile = f.MsgConElenco = Falso;
  f.MsgRiga1 = QStringLiteral(
      "ATTENZIONE: l'elenco degli errori non é stato salvato sulla "
      "scrivania!");
  f.MsgRiga2 = QStringLiteral("tipo errore:  ") + esito.descrizione();
  f.MsgConAnnulla = Falso;
  forms().FormMsg().ShowModal();
  // Put back after ShowModal has returned, because the message needs the cleared values while it
  // is up.
  f.MsgMostraFoto = foto;
  f.MsgMostraFile = file;
  f.MsgConElenco = elenco;
}

void FormMsgError::PictChiudi_Click() { Unload(); }

void FormMsgError::ImageEnMultiX1_ThumbClick(int idx) {
  Label2->SetCaption(ImageEnMultiX1->ThumbGetText(idx, 2));
  // The check writes four lines ahead of its first photo line, so thumbnail 0 is list line 5.
  const int posizione = idx + 4;
  // A position past the last row leaves the selection alone: with 6 rows, thumbnail 1 selects row
  // 5, while thumbnail 2 would give 6 and is ignored.
  if (posizione >= 0 && posizione < List1->ListCount()) List1->SetListIndex(posizione);
}

void FormMsgError::PictOK_MouseMove(int, int, double, double) {
  // The reset comes first: it also touches this button, so in the reverse order the highlight
  // would be lost at once. The other two buttons' handlers keep the same order.
  pulsanti_mod_Norm();
  MostraImmagine(PictOK, QStringLiteral("PictOK_giallo"));
}

void FormMsgError::PictSalva_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictSalva, QStringLiteral("PictSalva_Giallo"));
}

void FormMsgError::PictChiudi_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_Giallo"));
}

// The labels take their own mouse moves, so they reset the buttons just as the bare window does.
void FormMsgError::Label1_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }
void FormMsgError::Label2_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

}  // namespace q4
