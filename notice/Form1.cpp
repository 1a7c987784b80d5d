#include "notice/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace avviso {

namespace {
constexpr int TwipsPerPixel = 15;
QRect DaTwips(int left, int top, int width, int height) {
  return QRect(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
               height / TwipsPerPixel);
}
}  // namespace

const char* const Form1::TestoAvviso =
    "Per evitare conflitti durante la procedura d'installazione, disattivare "
    "temporaneamente l'antivirus prima di proseguire con l'installazione di questo software.";

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setWindowTitle("avviso");
  setWindowIcon(IconaProgramma());
  // 6510 x 2775 twips is the room the label and the button are laid out in (the button ends at
  // 2625 twips), so it is the size of the inside of the window, below the title bar.
  setFixedSize(6510 / TwipsPerPixel, 2775 / TwipsPerPixel);

  Label1 = new QLabel(this);
  Label1->setGeometry(DaTwips(330, 300, 5805, 1530));
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setWordWrap(true);
  QFont fl;
  // Garamond is rarely installed on Linux; an old-style serif of the same colour stands in.
  fl.setFamilies({"Garamond", "EB Garamond", "P052", "Liberation Serif"});
  fl.setPointSize(12);
  fl.setBold(true);
  fl.setStyleHint(QFont::Serif);
  Label1->setFont(fl);
  QPalette pl = Label1->palette();
  pl.setColor(QPalette::WindowText, QColor(192, 0, 0));
  Label1->setPalette(pl);

  Command1 = new QPushButton("CONTINUA", this);
  Command1->setGeometry(DaTwips(2025, 2025, 2520, 600));
  QFont fb("Arial", 12, QFont::Bold);
  fb.setStyleHint(QFont::SansSerif);
  Command1->setFont(fb);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    move(a.center() - QPoint(width() / 2, height() / 2));
  }
  Form_Load();
}

void Form1::Form_Load() { Label1->setText(QString::fromUtf8(TestoAvviso)); }

void Form1::Command1_Click() { QCoreApplication::exit(0); }

void Form1::closeEvent(QCloseEvent* e) {
  e->accept();
  QCoreApplication::exit(0);
}

QIcon IconaProgramma() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath tri;
  tri.moveTo(16, 2);
  tri.lineTo(30, 29);
  tri.lineTo(2, 29);
  tri.closeSubpath();
  p.fillPath(tri, QColor(192, 0, 0));
  p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(16, 11, 16, 20);
  p.drawPoint(16, 25);
  return QIcon(pm);
}

}  // namespace avviso
