#include "platform/qt/modal_testing.h"

#include "platform.h"

#include <utility>

namespace {
std::function<int(QDialog&)> g_answer;
}  // namespace

// The linker's --wrap sends every call of zelk::qt::runModal(QDialog&, HWND) here.
extern "C" int __real__ZN4zelk2qt8runModalER7QDialogt(QDialog& dialog, HWND owner);
extern "C" int __wrap__ZN4zelk2qt8runModalER7QDialogt(QDialog& dialog, HWND owner) {
    return g_answer ? g_answer(dialog) : __real__ZN4zelk2qt8runModalER7QDialogt(dialog, owner);
}

namespace zelk::qt {

void answerDialogsWith(std::function<int(QDialog&)> answer) { g_answer = std::move(answer); }

}  // namespace zelk::qt
