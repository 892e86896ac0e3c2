// The system calls under the platform's file calls, made to fail on purpose, one kind at a time.
// A test links zelk_system_faults, whose link options hand the linker's --wrap of each call to it.
#pragma once

namespace zelk::test {

// Every later call of `call` ("write", "fsync", "rename", "mkstemp" or "open") fails with `err`
// until stopFailing(); a write fails only on a file, never on the standard streams.
void failCalls(const char* call, int err);
void stopFailing();

}  // namespace zelk::test
