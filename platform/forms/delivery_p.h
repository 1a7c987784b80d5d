#pragma once
// Inside the windows layer, two spans.
// DeliveryScope: an event for a form or one of its controls is being delivered, or a handler of
// theirs runs. A form its slot let go of is deleted only when no such span is open (see
// form.cpp), so no frame below — Qt's activation handling included — is left holding a deleted
// window.
// InputLoopScope: a loop of its own takes the user's input (see below).

namespace ui::detail {

class DeliveryScope {
 public:
  DeliveryScope();
  ~DeliveryScope();
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;
};

// A loop of its own that takes input from the user (a modal window, a pop-up menu) for as long
// as it lives: the keys and clicks go to it even when it was opened from a key's handler, whose
// own loop keeps the input typed after that key waiting (see DoEvents).
class InputLoopScope {
 public:
  InputLoopScope();
  ~InputLoopScope();
  InputLoopScope(const InputLoopScope&) = delete;
  InputLoopScope& operator=(const InputLoopScope&) = delete;
};

}  // namespace ui::detail
