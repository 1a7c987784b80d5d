#pragma once
// The hourglass over the whole program while an instance lives; Revert puts the previous
// pointer back earlier, and the end of the instance then changes nothing more.
#include "platform/forms/pointer.h"

namespace q4 {
using CMouseBusy = ui::MouseBusy;
}  // namespace q4
