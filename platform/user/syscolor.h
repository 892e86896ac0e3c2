// System colours: the classic platform's default scheme, read-only here.
#pragma once

#include "platform.h"

namespace zelk::user {

inline constexpr int kSysColorCount = 21;  // COLOR_SCROLLBAR to COLOR_BTNHIGHLIGHT

// The colour of a system colour index; black for an index outside the table.
COLORREF sysColor(int index);

// A class background field read the platform's way: a value from 1 to kSysColorCount is a
// system colour index plus one. False for 0 and for anything else (no brushes exist here).
bool backgroundColor(HBRUSH hbrBackground, COLORREF& out);

}  // namespace zelk::user
