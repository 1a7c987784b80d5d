#pragma once
// A handler that runs out of memory never ends the program.
//
// Every event the window system hands to the program's windows and controls (and every timer
// tick) reaches the program's handlers through Delivered: a handler that runs out of memory
// (std::bad_alloc) is stopped there, with everything it called, its command refused, and the
// notice the program set is shown once. No exception crosses Qt's frames or the event loop, and
// the program goes on with its next event. A command that must leave its data as they were
// takes its own care before the memory failure reaches this net (the save does).
//
// Header-only: the picture controls of platform/imaging use it without linking the windows
// layer.

#include <cstdio>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace ui {

// What the program does once a handler was stopped for want of memory (it tells the user what
// to do). Empty: nothing is shown.
using OutOfMemoryNotice = std::function<void()>;

namespace detail {
inline OutOfMemoryNotice& outOfMemoryNotice() {
  static OutOfMemoryNotice notice;
  return notice;
}
inline bool& outOfMemoryNoticeShown() {
  static bool shown = false;
  return shown;
}

// Shows the notice, once at a time: a failure met while the notice itself runs (its window
// cannot be made) is not told again over it, and one the notice cannot show goes to the
// terminal.
inline void TellOutOfMemory() noexcept {
  bool& shown = outOfMemoryNoticeShown();
  if (shown) return;
  const OutOfMemoryNotice& notice = outOfMemoryNotice();
  if (!notice) return;
  shown = true;
  try {
    notice();
  } catch (const std::bad_alloc&) {
    std::fputs("memoria insufficiente: il comando non è stato eseguito\n", stderr);
  }
  shown = false;
}
}  // namespace detail

inline void SetOutOfMemoryNotice(OutOfMemoryNotice notice) {
  detail::outOfMemoryNotice() = std::move(notice);
}

// Runs `deliver`, which hands one event to the program's handlers, and gives its result; when a
// handler ran out of memory, the notice is shown and `refused` is given instead.
template <class F, class R = std::invoke_result_t<F&>>
R Delivered(F&& deliver, R refused) noexcept {
  try {
    return deliver();
  } catch (const std::bad_alloc&) {
    detail::TellOutOfMemory();
    return refused;
  }
}

template <class F>
void Delivered(F&& deliver) noexcept {
  try {
    deliver();
  } catch (const std::bad_alloc&) {
    detail::TellOutOfMemory();
  }
}

}  // namespace ui
