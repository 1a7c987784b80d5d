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
  // Taken whole, whatever its length: a text longer than MaxLength (an older album's) stays as
  // it was, and the box then takes up to its length.
  void SetText(const QString& t);
  int SelStart() const;
  int SelLength() const;
  void SetSelection(int inizio, int lunghezza);
  void SetAlignment(ui::Alignment a);
  void SetBackColor(const QColor& c);

  // The most characters the box takes, counted as the text object keeps its text
  // (TestoDaCasella: each line break two, CR LF); 0 for no bound. What is typed, pasted or
  // dropped beyond it is cut off where it would go past, never in the middle of a line break.
  void SetMaxLength(int n);

 private:
  void TagliaOltreIlMassimo();

  int massimo_ = 0;
  qsizetype diPartenza_ = 0;  // the stored length of the text last set by code
  int inizioModifica_ = 0, aggiuntiModifica_ = 0;
  bool daCodice_ = false, tagliando_ = false;
};

}  // namespace q4
