// Formatting of 8-bit text the way the platform's wsprintf does it.
#pragma once

#include "platform.h"

#include <cstdarg>
#include <cstddef>

namespace zelk::user {

// The platform writes at most this many bytes, terminator included.
constexpr std::size_t kFormatLimit = 1024;

// Formats into `out` (room for `capacity` bytes, at most kFormatLimit are used) and returns the
// number of characters written before the terminator. Conversions: %s %c %d %i %u %x %X with the
// flags "-", "0", "#", a width, a precision, and the sizes "h" (16 bits, the default) and "l"
// (32 bits); "%%" is a percent sign. An unknown conversion is copied as it stands.
int formatText(char* out, std::size_t capacity, const char* format, va_list args);

}  // namespace zelk::user
