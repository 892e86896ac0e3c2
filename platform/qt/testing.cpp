/*
 * Gives tests the widget behind a control, a hold on the settings-refusal flag and a clipboard
 * source they answer by hand. A HeldClipboard installs itself when built; start() then parks the
 * callback until answer(), neverAnswer() or cancel() empties it.
 */
#include "platform/qt/testing.h"

#include "platform/qt/controls.h"
#include "platform/qt/settings.h"
#include "platform/user/controls.h"

#include <utility>

namespace zelk::qt {

QWidget* controlWidget(HWND control) {
    const auto* view = dynamic_cast<const QtControl*>(user::controlView(control));
    return view ? view->widget() : nullptr;
}

void forgetSettingsRefusal() { g_settingsRefusalSaid = false; }

void holdSettingsRefusal() { g_settingsRefusalSaid = true; }

HeldClipboard::HeldClipboard() { setClipboardSource(this); }

HeldClipboard::~HeldClipboard() { setClipboardSource(nullptr); }

bool HeldClipboard::start(std::function<void(SelectionText)> done) {
    done_ = std::move(done);
    ++starts_;
    return true;
}

void HeldClipboard::cancel() { done_ = nullptr; }

void HeldClipboard::answer(const std::string& utf8) {
    SelectionText t;
    t.status = utf8.empty() ? SelectionText::Status::None : SelectionText::Status::Text;
    t.bytes = utf8;
    t.sent = utf8.size();
    // The callback leaves done_ before it runs, so a read it starts in turn keeps its own
    // callback; a second answer finds none and does nothing.
    if (auto done = std::exchange(done_, nullptr)) done(t);
}

void HeldClipboard::neverAnswer() {
    SelectionText t;
    t.status = SelectionText::Status::NoAnswer;
    if (auto done = std::exchange(done_, nullptr)) done(t);
}

}  // namespace zelk::qt
