// A driver for looking at the texts on a real display, skipped unless Q4_GUIDA_TESTI names a
// folder: it opens a saved album as a new user, shows the window and runs the program until
// the file "salva" appears in that folder, then saves the album, opens it again and runs until
// "fine" appears. While it runs it writes the screen centres of the controls of the windows
// shown into "controlli.txt", for the tool that clicks them; after the reopening it writes the
// texts of the page into "testi.txt". Q4_GUIDA_FOTO fills the page with that many photos.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <algorithm>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/FormMsg.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "tests/editor/ProvaFinestra.h"
#include "texts/CasellaMultilinea.h"
#include "texts/FormSceltaColori.h"
#include "texts/FormTesti.h"
#include "texts/ImmaginiColori.h"

namespace q4::prova {
namespace {

class GuidaTesti : public ProvaFinestra {};

void Centro(QTextStream& out, const QString& nome, QWidget* w) {
  if (!w || !w->isVisible()) return;
  const QPoint c = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
  out << nome << ' ' << c.x() << ' ' << c.y() << '\n';
}

void ScriviControlli(const QString& file) {
  QFile f(file + QStringLiteral(".tmp"));
  if (!f.open(QIODevice::WriteOnly)) return;
  QTextStream out(&f);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* m = dynamic_cast<FormAlbum_libero*>(w)) {
      Centro(out, QStringLiteral("Pict_Testo"), m->Pict_Testo);
      Centro(out, QStringLiteral("Pict_TestoRuotato"), m->Pict_TestoRuotato);
      Centro(out, QStringLiteral("ImageEnX1"), m->ImageEnX1);
      for (int i = 0; i < m->ImageEnX1->ObjectsCount(); ++i) {
        const QRectF b = m->ImageEnX1->ObjectAt(i).Box();
        const QPointF v = m->ImageEnX1->CanvasToView(b.center());
        const QPoint g = m->ImageEnX1->mapToGlobal(v.toPoint());
        out << "oggetto" << i << ' ' << g.x() << ' ' << g.y() << '\n';
      }
    }
    if (auto* d = dynamic_cast<FormTesti*>(w)) {
      Centro(out, QStringLiteral("Text1"), d->Text1);
      Centro(out, QStringLiteral("Text2"), d->Text2);
      Centro(out, QStringLiteral("PictOK"), d->PictOK);
      Centro(out, QStringLiteral("PictAnnulla"), d->PictAnnulla);
      Centro(out, QStringLiteral("PictAllinea_Centro"), d->PictAllinea_Centro);
      Centro(out, QStringLiteral("Pict_tavolozza"), d->Pict_tavolozza);
      Centro(out, QStringLiteral("HScroll2"), d->HScroll2);
      Centro(out, QStringLiteral("TextRuotaTesto"), d->TextRuotaTesto);
      Centro(out, QStringLiteral("Pict_ApplicaPagina"), d->Pict_ApplicaPagina);
      Centro(out, QStringLiteral("Pict_Carattere"), d->Pict_Carattere);
      const auto riga = [&](ui::ListBox* l, const QString& nome, const QString& testo) {
        for (int i = 0; i < l->ListCount(); ++i)
          if (l->List(i) == testo) {
            l->scrollToItem(l->item(i));
            const QRect r = l->visualItemRect(l->item(i));
            const QPoint g = l->viewport()->mapToGlobal(r.center());
            out << nome << ' ' << g.x() << ' ' << g.y() << '\n';
          }
      };
      riga(d->List2, QStringLiteral("font_Georgia"), QStringLiteral("Georgia"));
      riga(d->List_DIM, QStringLiteral("dim_28"), QStringLiteral("28"));
    }
    if (auto* s = dynamic_cast<FormSceltaColori*>(w)) {
      const QPoint g = s->PictColori->mapToGlobal(RettangoloCampione(3, 4).center());
      out << "campione_blu " << g.x() << ' ' << g.y() << '\n';
      Centro(out, QStringLiteral("ColoriOK"), s->PictOK);
    }
    if (auto* m = dynamic_cast<FormMsg*>(w)) Centro(out, QStringLiteral("MsgOK"), m->PictOK);
  }
  f.close();
  QFile::remove(file);
  QFile::rename(file + QStringLiteral(".tmp"), file);
}

// Runs the program until `segnale` appears in the folder.
void Esegui(const QString& cartella, const QString& segnale) {
  QEventLoop ciclo;
  QTimer t;
  QObject::connect(&t, &QTimer::timeout, [&] {
    ScriviControlli(cartella + QStringLiteral("/controlli.txt"));
    if (QFileInfo::exists(cartella + u'/' + segnale)) ciclo.quit();
  });
  t.start(300);
  ciclo.exec();
}

TEST_F(GuidaTesti, AlbumConTestiSulloSchermo) {
  const QString cartella = qEnvironmentVariable("Q4_GUIDA_TESTI");
  if (cartella.isEmpty()) GTEST_SKIP() << "a driver for a real display";
  ui::testing::SetHeadless(false);
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  album().TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  QImage foto(160, 120, QImage::Format_RGB32);
  foto.fill(QColor(120, 170, 220));
  ASSERT_TRUE(foto.save(Lavoro() + QStringLiteral("/FotoOrigine/mare.jpg")));
  ASSERT_TRUE(foto.save(Lavoro() + QStringLiteral("/anteprima mare.jpg")));
  DatiFoto& d = album().Pagine[3].Foto[1];
  d.NomeFotoOrigine = QStringLiteral("\\mare.jpg");
  d.NomeFotoLocale = QStringLiteral("\\anteprima mare.jpg");
  d.PosX = 380;
  d.PosY = 200;
  d.Larghezza = 240;
  d.Altezza = 180;
  d.Orientamento = QStringLiteral("O");
  d.RapportoDim = 160.0f / 120.0f;
  d.Trasparenza = 255;
  // Q4_GUIDA_FOTO: the page holds that many photos instead (a full page holds 20).
  if (const int n = std::min(qEnvironmentVariableIntValue("Q4_GUIDA_FOTO"), 20); n > 0) {
    ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(n));
    for (int s = 1; s <= n; ++s)
      ASSERT_NO_FATAL_FAILURE(
          PosaFoto(3, s, s, 10 + 130 * ((s - 1) % 5), 10 + 115 * ((s - 1) / 5), 110));
  }
  DatiTesto& t = album().Pagine[3].Testi[1];
  t.Testo = QStringLiteral("Un altro testo|11|0");
  t.Font = QStringLiteral("Arial");
  t.Dimensione = 24;
  t.PosX = 40;
  t.PosY = 380;
  t.Larghezza = 200;
  t.Altezza = 60;
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  f.PulsantiNavigPagine();
  ASSERT_TRUE(SalvaIlLibro(f.ServiziSalvataggioFinestra()).riuscito);
  // Closed and opened again, as the open command does it; the text panel shown as the tool
  // panel shows it.
  const auto riapri = [&] {
    ASSERT_TRUE(CancellaCartellaTemp().riuscita);
    resetAlbum();
    f.ImageEnX1->RemoveAllObjects();
    f.ImageEnX1->RemoveAllLayers();
    album().NomeAlbum = QStringLiteral("vacanze");
    f.TextPagina->SetText(QStringLiteral("1"));
    ASSERT_TRUE(ApreReraRidad(f.ServiziAperturaFinestra()).riuscita);
    album().AlbumAperto = Vero;
    f.Oggettivisibili_SI_NO(Vero);
    f.Oggetti_Attivi();
    f.ControllaAlbumAperto();
    f.Pict_pann_testo->SetVisible(true);
    f.Pict_pann_testo->raise();
  };
  riapri();
  f.SetWindowState(ui::WindowState::Maximized);

  Esegui(cartella, QStringLiteral("salva"));

  ASSERT_TRUE(SalvaIlLibro(f.ServiziSalvataggioFinestra()).riuscito);
  riapri();
  {
    QFile out(cartella + QStringLiteral("/testi.txt"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QTextStream s(&out);
    for (int i = 0; i < f.ImageEnX1->ObjectsCount(); ++i) {
      s << "oggetto " << i << '\n';
      for (const auto& [k, v] : f.ImageEnX1->ObjectAt(i).props) s << "  " << k << '=' << v << '\n';
    }
    for (int k = 1; k <= 3; ++k) {
      const DatiTesto& x = album().Pagine[3].Testi[static_cast<std::size_t>(k)];
      s << "slot " << k << ": " << x.Testo << " | " << x.Font << " | " << x.Dimensione << " | "
        << x.Colore << " | " << x.Larghezza << 'x' << x.Altezza << '\n';
    }
  }
  Esegui(cartella, QStringLiteral("fine"));
  ui::testing::SetHeadless(std::nullopt);
}

}  // namespace
}  // namespace q4::prova
