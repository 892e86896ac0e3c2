// Test only (zelk_gdi_objects_testing; the program never links it): how many drawing objects
// are alive, so tests see that none outlives a call.
#pragma once

namespace zelk::gdi {

// Pens, bitmaps, fonts and device contexts alive now.
int liveObjectCount();

}  // namespace zelk::gdi
