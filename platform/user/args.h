// How the window calls read their arguments, the platform's way.
#pragma once

#include "platform.h"

#include <cstdint>

namespace zelk::user {

// A resource or class name below 0x10000 is MAKEINTRESOURCE's integer, not a text.
inline bool isIntResource(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

// Integers passed as int are 16-bit on the platform.
inline int word(int v) { return static_cast<int16_t>(v); }

}  // namespace zelk::user
