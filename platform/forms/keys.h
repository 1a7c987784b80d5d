#pragma once
// Key and mouse codes as the windows of the program see them.
//
// Key events carry the system's virtual-key codes (65 'A', 13 Enter, 27 Esc, 37..40 arrows,
// 107 numeric-pad plus, 112.. F1..) and a shift state that adds 1 Shift, 2 Ctrl, 4 Alt.
// Mouse events carry a button code that adds 1 left, 2 right, 4 middle, the same shift state
// and the position in pixels of the control. The handlers compare with equality, so these
// are plain ints, not Qt flags.

#include <Qt>

class QKeyEvent;
class QMouseEvent;

namespace ui {

// Virtual-key codes the program tests by name.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27;
constexpr int Space = 32, Prior = 33, Next = 34, End = 35, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int Numpad0 = 96, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111;
constexpr int F1 = 112;  // F1 .. F24 are 112 .. 135
constexpr int F5 = 116, F12 = 123;
}  // namespace vk

constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;
constexpr int LeftButton = 1, RightButton = 2, MiddleButton = 4;

// The virtual-key code of a Qt key; numeric-pad keys (KeypadModifier) get their own codes.
// 0 for a key the system has no code for.
int VirtualKey(int qtKey, Qt::KeyboardModifiers mods);
int VirtualKey(const QKeyEvent& e);
// 1 Shift + 2 Ctrl + 4 Alt.
int ShiftState(Qt::KeyboardModifiers mods);
// Sum of the buttons held (1 left, 2 right, 4 middle).
int ButtonCode(Qt::MouseButtons buttons);
int ButtonCode(Qt::MouseButton button);

}  // namespace ui
