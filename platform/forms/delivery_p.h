#pragma once
// Inside the windows layer: the span in which an event for a form or one of its controls is
// being delivered, or a handler of theirs runs. A form its slot let go of is deleted only when
// no such span is open (see form.cpp), so no frame below — Qt's activation handling included —
// is left holding a deleted window.

namespace ui::detail {

class DeliveryScope {
 public:
  DeliveryScope();
  ~DeliveryScope();
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;
};

}  // namespace ui::detail
