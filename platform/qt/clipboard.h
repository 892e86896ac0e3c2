// Where the clipboard's reads come from: on X a reader of the layer's own (xselection.h), which
// never waits on the main thread; elsewhere (the offscreen platform, Wayland) QClipboard.
#pragma once

#include "platform/qt/xselection.h"

#include <functional>

namespace zelk::qt {

class ClipboardSource {
public:
    virtual ~ClipboardSource() = default;
    // Starts a read; `done` runs on the main thread, once, when it ends, unless cancel() comes
    // first. It may run before start returns. False when no read could start.
    virtual bool start(std::function<void(SelectionText)> done) = 0;
    virtual void cancel() = 0;
};

// How long an owner has to hand its text over, the whole of it.
inline constexpr std::chrono::milliseconds kClipboardPatience{2000};

// The source reads use from now on; nullptr gives back the platform's own.
void setClipboardSource(ClipboardSource* source);

}  // namespace zelk::qt
