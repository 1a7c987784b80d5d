#pragma once
// The multi-line text box of the text dialogs (both scroll bars): Change runs on every change
// of the text, typed or set by code; the selection is in characters from 0.
#include <QPlainTextEdit>

#include "platform/forms/control.h"

namespace q4 {

class CasellaMultilinea : public ui::Control<QPlainTextEdit> {
 public:
  explicit CasellaMultilinea(QWidget* parent, const QString& name = {});

  ui::Handler Change;

  QString Text() const { return toPlainText(); }
  void SetText(const QString& t) { setPlainText(t); }
  int SelStart() const;
  int SelLength() const;
  void SetSelection(int inizio, int lunghezza);
  void SetAlignment(ui::Alignment a);
  void SetBackColor(const QColor& c);
};

}  // namespace q4
