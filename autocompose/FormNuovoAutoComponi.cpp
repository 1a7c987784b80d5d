#include "autocompose/FormNuovoAutoComponi.h"

#include <QDir>

#include "album/DatiAlbum.h"
#include "autocompose/ConfermaSceltaAuto.h"
#include "autocompose/SceltaFotoAuto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/CaricaFotoCartella.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/controls.h"
#include "platform/forms/foldertree.h"
#include "platform/forms/keys.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

ui::Label* Etichetta(QWidget* padre, const char* nome, const QString& testo, int l, int t, int w) {
  auto* e = new ui::Label(padre, QString::fromLatin1(nome));
  e->SetCaption(testo);
  e->SetFontName(QStringLiteral("Arial"));
  e->SetFontSize(9);
  e->Move(l, t, w, 18);
  return e;
}

}  // namespace

FormNuovoAutoComponi::FormNuovoAutoComponi()
    : FinestraDialogo(QStringLiteral("FormNuovoAutoComponi")) {
  CnTreeView1 = new ui::CnTreeView(this, QStringLiteral("CnTreeView1"));
  CnTreeView1->setGeometry(12, 50, 220, 420);
  CnTreeView1->SelChanged = [this](const QString& c) { CnTreeView1_SelChanged(c); };
  ImageEnMultiX1 = new imaging::ThumbStrip(this);
  ImageEnMultiX1->setObjectName(QStringLiteral("ImageEnMultiX1"));
  ImageEnMultiX1->setGeometry(240, 50, 300, 420);
  ImageEnMultiX1->MultiSelectEnabled(true);
  ImageEnMultiX2 = new imaging::ThumbStrip(this);
  ImageEnMultiX2->setObjectName(QStringLiteral("ImageEnMultiX2"));
  ImageEnMultiX2->setGeometry(600, 50, 300, 420);
  ImageEnMultiX2->MultiSelectEnabled(true);

  PictAggiungi =
      CreaPulsante(QStringLiteral("PictAggiungi"), QStringLiteral("PictAvanti_press"), 40, 30);
  PictAggiungi->Move(550, 150);
  PictAggiungi->SetToolTipText(QStringLiteral("aggiunge le foto selezionate"));
  PictAggiungi->Click = [this] { PictAggiungi_Click(false); };
  PictAggiungiTutte =
      CreaPulsante(QStringLiteral("PictAggiungiTutte"), QStringLiteral("PictAvanti_press"), 40, 30);
  PictAggiungiTutte->Move(550, 190);
  PictAggiungiTutte->SetToolTipText(QStringLiteral("aggiunge tutte le foto della cartella"));
  PictAggiungiTutte->Click = [this] { PictAggiungi_Click(true); };
  PictTogli =
      CreaPulsante(QStringLiteral("PictTogli"), QStringLiteral("PictIndietro_press"), 40, 30);
  PictTogli->Move(550, 240);
  PictTogli->SetToolTipText(QStringLiteral("toglie le foto selezionate"));
  PictTogli->Click = [this] { PictTogli_Click(); };
  Pict_ordina = new ui::PictureBox(this, QStringLiteral("Pict_ordina"));
  Pict_ordina->Move(600, 480, 16, 16);
  Pict_ordina->SetBorderStyle(1);
  Pict_ordina->Click = [this] { Pict_ordina_Click(); };
  Etichetta(this, "LabOrdina", QStringLiteral("ordina per data di scatto"), 622, 479, 200)->Click =
      [this] { Pict_ordina_Click(); };

  Etichetta(this, "LabNome", QStringLiteral("nome dell'album"), 12, 480, 150);
  TexNomeAlbum = new ui::TextBox(this, QStringLiteral("TexNomeAlbum"));
  TexNomeAlbum->Move(12, 500, 220, 24);
  LabPag = Etichetta(this, "LabPag", QString(), 240, 480, 120);
  LabMin = Etichetta(this, "LabMin", QString(), 240, 500, 120);
  LabMax = Etichetta(this, "LabMax", QString(), 370, 500, 120);
  LabFoto = Etichetta(this, "LabFoto", QString(), 600, 500, 200);
  LabCaricamentiInCorso = Etichetta(this, "LabCaricamentiInCorso", QString(), 240, 530, 300);

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->Click = [this] { Unload(); };
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->Click = [this] { Unload(); };
  StrisciaEditor = []() -> imaging::ThumbStripModel* {
    return forms().FormAlbum_libero().ImageEnMultiX1;
  };
}

FormNuovoAutoComponi::~FormNuovoAutoComponi() = default;

void FormNuovoAutoComponi::Form_Load() {
  ImpostaCornice(13800, 8700);
  PictOK->Move(700, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(800, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  fondazione().FormAttivo = QStringLiteral("FormNuovoAutoComponi");
  fondazione().DialogoAnnullato = Vero;
  // The user's own folders; the old system's "C:\" has no meaning here.
  CnTreeView1->SetRootFolder(QDir::homePath());
  // The working folder stays: only its scratch copies go.
  QDir temp(QDir(fondazione().PercorsoLavoro).filePath(QStringLiteral("FotoTemp")));
  if (!fondazione().PercorsoLavoro.isEmpty()) {
    temp.removeRecursively();
    QDir().mkpath(temp.path());
  }
  TexNomeAlbum->SetText(album().NomeAlbum);
  LabPag->SetCaption(QStringLiteral("pagine %1").arg(editor().PagineRichieste));
  aggiornaContatoreFoto();
  pulsanti_mod_Norm();
}

void FormNuovoAutoComponi::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    Unload();
  }
}

void FormNuovoAutoComponi::pulsanti_mod_Norm() {
  MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
  MostraImmagine(Pict_ordina, OrdinaPerData ? QStringLiteral("PictCheck_press")
                                            : QStringLiteral("PictCheck_norm"));
}

void FormNuovoAutoComponi::CnTreeView1_SelChanged(const QString& cartella) {
  PulsantiAttivi(false);
  CaricaFotoCartella(*this, *ImageEnMultiX1, cartella, nullptr);
  PulsantiAttivi(true);
}

void FormNuovoAutoComponi::PictAggiungi_Click(bool tutte) {
  for (int i = 0; i < ImageEnMultiX1->ThumbCount(); ++i)
    if (tutte || ImageEnMultiX1->ThumbIsSelected(i))
      ImageEnMultiX2->ThumbInsertFile(ImageEnMultiX2->ThumbCount(),
                                      ImageEnMultiX1->ThumbFileName(i));
  aggiornaContatoreFoto();
}

void FormNuovoAutoComponi::PictTogli_Click() {
  for (int i = ImageEnMultiX2->ThumbCount() - 1; i >= 0; --i)
    if (ImageEnMultiX2->ThumbIsSelected(i)) ImageEnMultiX2->ThumbRemove(i);
  aggiornaContatoreFoto();
}

void FormNuovoAutoComponi::Pict_ordina_Click() {
  OrdinaPerData = !OrdinaPerData;
  pulsanti_mod_Norm();
}

void FormNuovoAutoComponi::aggiornaContatoreFoto() {
  const LimitiFoto l = LimitiFotoAlbum();
  LabMin->SetCaption(QStringLiteral("min. foto %1").arg(l.minimo));
  LabMax->SetCaption(QStringLiteral("max. foto %1").arg(l.massimo));
  LabFoto->SetCaption(QStringLiteral("foto scelte %1").arg(ImageEnMultiX2->ThumbCount()));
}

void FormNuovoAutoComponi::PulsantiAttivi(bool attivi) {
  for (QWidget* w : std::initializer_list<QWidget*>{PictAggiungi, PictAggiungiTutte, PictTogli,
                                                    Pict_ordina, PictOK, PictAnnulla, CnTreeView1})
    w->setEnabled(attivi);
}

void FormNuovoAutoComponi::PictOK_Click() {
  imaging::ThumbStripModel* editorStriscia = StrisciaEditor ? StrisciaEditor() : nullptr;
  if (!editorStriscia) return;
  SceltaAuto s;
  s.nomeAlbum = TexNomeAlbum->Text();
  for (int i = 0; i < ImageEnMultiX2->ThumbCount(); ++i)
    s.scelte.append(ImageEnMultiX2->ThumbFileName(i));
  s.perData = OrdinaPerData;
  s.comandi = [this](bool on) { PulsantiAttivi(on); };
  s.progresso = [this](int fatte, int di) {
    LabCaricamentiInCorso->SetCaption(QStringLiteral("foto %1 di %2").arg(fatte).arg(di));
    ui::DoEvents();
  };
  if (ConfermaSceltaAuto(s, *editorStriscia)) Unload();
}

}  // namespace q4
