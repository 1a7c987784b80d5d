#pragma once
// Inside the windows layer: the hooks as ShowModal and Popup read them.

#include "platform/forms/testhook.h"

namespace ui::detail {
testing::ModalHook CurrentModalHook();
testing::PopupHook CurrentPopupHook();
// A modal or a menu that no hook answered while nobody is at the screen.
void Unhandled(const QString& what);
}  // namespace ui::detail
