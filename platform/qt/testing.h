// Test only (zelk_qt_testing, and zelk_qt_print_testing for the printer choice; the program never
// links them): the widgets behind controls, and forgetting the run's printer choice and what it
// said of its settings.
#pragma once

#include "platform.h"
#include "platform/qt/clipboard.h"

#include <string>

class QWidget;

namespace zelk::qt {

// The widget of a control, for tests that click and type on it; nullptr when the control has
// none (a bad handle, or the headless back end).
QWidget* controlWidget(HWND control);
// Forgets the run's printer choice, so the next use reads the settings again, as a new run would.
void forgetPrinterChoice();
// Forgets that the run said its choices cannot be kept, so the next refusal is said again.
void forgetSettingsRefusal();
// As though the run had said so already: a refusal then shows no message box.
void holdSettingsRefusal();

// While it lives, every clipboard read waits until the test answers it, as an owner that takes
// its time: with a text (UTF-8), or as one that never answers.
class HeldClipboard final : public ClipboardSource {
public:
    HeldClipboard();
    ~HeldClipboard() override;
    bool start(std::function<void(SelectionText)> done) override;
    void cancel() override;
    bool waiting() const { return static_cast<bool>(done_); }
    int starts() const { return starts_; }
    void answer(const std::string& utf8);
    void neverAnswer();

private:
    std::function<void(SelectionText)> done_;
    int starts_ = 0;
};

}  // namespace zelk::qt
