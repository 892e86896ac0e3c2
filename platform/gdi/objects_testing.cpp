/*
 * Adds up the tables' live counts, which leave stock objects out.
 */
#include "platform/gdi/objects_testing.h"

#include "platform/gdi/state.h"

namespace zelk::gdi {

int liveObjectCount() { return pens().live() + bitmaps().live() + deviceContexts().live() + fonts().live(); }

}  // namespace zelk::gdi
