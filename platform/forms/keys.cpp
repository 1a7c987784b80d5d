/*
 * Turns Qt's key, modifier and mouse button values into the plain integers the handlers compare. A
 * key event is split into key and modifiers and handed to the translation by key, which tries the
 * numeric pad first, then the ranges of letters, digits and function keys, then single keys. Shift
 * state and button code are worked out apart from this, as sums of bits. Nothing is stored between
 * calls.
 */
#include "platform/forms/keys.h"

#include <QKeyEvent>

namespace ui {

int VirtualKey(int k, Qt::KeyboardModifiers mods) {
  // Qt gives pad keys the same key values as the main block, so the modifier has to be looked at
  // first: Key_5 gives 96 + 5 = 101 on the pad, but 53 on the main block.
  if (mods & Qt::KeypadModifier) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return vk::Numpad0 + (k - Qt::Key_0);
    switch (k) {
      case Qt::Key_Asterisk:
        return vk::Multiply;
      case Qt::Key_Plus:
        return vk::Add;
      case Qt::Key_Minus:
        return vk::Subtract;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return vk::Decimal;
      case Qt::Key_Slash:
        return vk::Divide;
      case Qt::Key_Enter:
        return vk::Return;
      default:
        break;  // navigation keys of the pad read as the plain ones
    }
  }
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  // Relies on both number series being unbroken: Key_F5 gives 112 + 4 = 116.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both give 9, and the shift state tells them apart.
    case Qt::Key_Backtab:
      return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vk::Return;
    case Qt::Key_Shift:
      return vk::Shift;
    case Qt::Key_Control:
      return vk::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return vk::Menu;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return vk::Escape;
    case Qt::Key_Space:
      return vk::Space;
    case Qt::Key_PageUp:
      return vk::Prior;
    case Qt::Key_PageDown:
      return vk::Next;
    case Qt::Key_End:
      return vk::End;
    case Qt::Key_Home:
      return vk::Home;
    case Qt::Key_Left:
      return vk::Left;
    case Qt::Key_Up:
      return vk::Up;
    case Qt::Key_Right:
      return vk::Right;
    case Qt::Key_Down:
      return vk::Down;
    case Qt::Key_Print:
      return 44;
    case Qt::Key_Insert:
      return vk::Insert;
    case Qt::Key_Delete:
      return vk::Delete;
    case Qt::Key_Meta:
      return 91;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    // Punctuation keys of the main block, by the codes of the US layout.
    case Qt::Key_Semicolon:
      return 186;
    // Reached only for a plus off the pad, since the pad's plus has already returned 107.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return 187;
    case Qt::Key_Comma:
      return 188;
    case Qt::Key_Minus:
      return 189;
    case Qt::Key_Period:
      return 190;
    case Qt::Key_Slash:
      return 191;
    case Qt::Key_QuoteLeft:
      return 192;
    case Qt::Key_BracketLeft:
      return 219;
    case Qt::Key_Backslash:
      return 220;
    case Qt::Key_BracketRight:
      return 221;
    case Qt::Key_Apostrophe:
      return 222;
    case Qt::Key_Less:
      return 226;
    default:
      // No case above returns 0, so it can be told from every translated key.
      return 0;
  }
}

int VirtualKey(const QKeyEvent& e) { return VirtualKey(e.key(), e.modifiers()); }

int ShiftState(Qt::KeyboardModifiers m) {
  // Shift and Ctrl together give 1 + 2 = 3; other modifiers, such as the keypad's, add nothing.
  return (m & Qt::ShiftModifier ? ShiftMask : 0) | (m & Qt::ControlModifier ? CtrlMask : 0) |
         (m & Qt::AltModifier ? AltMask : 0);
}

int ButtonCode(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? LeftButton : 0) | (b & Qt::RightButton ? RightButton : 0) |
         (b & Qt::MiddleButton ? MiddleButton : 0);
}

int ButtonCode(Qt::MouseButton b) { return ButtonCode(Qt::MouseButtons(b)); }

}  // namespace ui
