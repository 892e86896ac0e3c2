// Virtual-key codes the back end puts in WM_KEYDOWN / WM_KEYUP, in the platform's values.
#pragma once

#include "platform.h"

namespace zelk::user::vk {

inline constexpr WORD Back = 0x08;
inline constexpr WORD Tab = 0x09;
inline constexpr WORD Return = 0x0D;
inline constexpr WORD Shift = 0x10;
inline constexpr WORD Control = 0x11;
inline constexpr WORD Menu = 0x12;  // Alt
inline constexpr WORD Escape = 0x1B;
inline constexpr WORD Space = 0x20;
inline constexpr WORD Prior = 0x21;
inline constexpr WORD Next = 0x22;
inline constexpr WORD End = 0x23;
inline constexpr WORD Home = 0x24;
inline constexpr WORD Left = 0x25;
inline constexpr WORD Up = 0x26;
inline constexpr WORD Right = 0x27;
inline constexpr WORD Down = 0x28;
inline constexpr WORD Insert = 0x2D;
inline constexpr WORD Delete = 0x2E;
inline constexpr WORD Apps = 0x5D;  // the Menu key
// Digits and letters are their upper-case ASCII codes, '0' to '9' and 'A' to 'Z'.
inline constexpr WORD F1 = 0x70;  // F1 to F12 follow one by one

}  // namespace zelk::user::vk

namespace zelk::user {

// Key messages carry the Shift, Ctrl and Alt keys held at the time in these bits of lParam,
// above the 32 the platform defines, as FSHIFT, FCONTROL and FALT, for TranslateAccelerator.
inline constexpr int kKeyModifierShift = 40;
inline constexpr BYTE kKeyModifiers = FSHIFT | FCONTROL | FALT;

}  // namespace zelk::user
