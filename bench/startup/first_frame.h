// The first-frame hook: called as the first frame that holds the program's own pixels is painted.
#pragma once

extern "C" void zelk_first_frame_shown();

// The descriptor the hook writes its report to, as the harness names it in the environment
// of the program under test; without it the report goes to standard output.
inline constexpr const char* kFirstFrameFdVariable = "ZELK_FIRST_FRAME_FD";
