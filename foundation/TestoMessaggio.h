#pragma once
// TestoMessaggio: the text of a message dialog, read whole. A text whose words fit its box is
// drawn as any label draws it; one with a word wider than the box (a long path) breaks after its
// separators, or anywhere when even that is not enough, so nothing runs out of the box. The
// dialog asks how tall the text is in the box's width and grows to hold it.
#include "platform/forms/controls.h"

namespace q4 {

class TestoMessaggio : public ui::Label {
 public:
  using ui::Label::Label;

  // The height the text takes in the box's width.
  int AltezzaTesto() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QRect Misura() const;
  bool ParoleStanno() const;
};

// The text height of a TestoMessaggio, 0 for any other label.
int AltezzaTesto(const ui::Label* l);

}  // namespace q4
