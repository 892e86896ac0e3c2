// The system calls under the platform's file calls, made to fail on purpose, one kind at a time.
// A test links zelk_system_faults, whose link options hand the linker's --wrap of each call to it.
#pragma once

#include <functional>

namespace zelk::test {

// Every later call of `call` ("write", "fsync", "rename", "mkstemp" or "open") fails with `err`
// until stopFailing(); a write fails only on a file, never on the standard streams.
void failCalls(const char* call, int err);
void stopFailing();
// `watch` sees each later open (its path and flags) just before it happens, until it is reset
// with an empty one; it may change the file system meanwhile.
void watchOpens(std::function<void(const char* path, int flags)> watch);

}  // namespace zelk::test
