// MessageBox on QMessageBox: the classic buttons, icons, default button and Escape rule.
#include "platform.h"

#include "platform/qt/app.h"
#include "platform/qt/convert.h"
#include "platform/qt/modal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace zelk::qt {
namespace {

struct ButtonId {
    QMessageBox::StandardButton button;
    int id;
};

std::vector<ButtonId> buttonsOf(UINT type) {
    using B = QMessageBox;
    switch (type & 0x000F) {
    case MB_OKCANCEL: return {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}};
    case MB_YESNO: return {{B::Yes, IDYES}, {B::No, IDNO}};
    case MB_RETRYCANCEL: return {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}};
    default: return {{B::Ok, IDOK}};
    }
}

QMessageBox::Icon iconOf(UINT type) {
    switch (type & 0x00F0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Escape and the window's close give Cancel where there is one, OK where it is the only way
// out, and nothing otherwise (Yes and No must be chosen), as on the classic platform.
class NoEscape final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Close) {
            e->ignore();  // a close event is accepted until told otherwise
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) return true;
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace
}  // namespace zelk::qt

int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, UINT wType) {
    using namespace zelk::qt;
    if (!started()) {
        // A start without windows of its own (a later start telling why it failed) brings the
        // window system up for this box alone, when there is one to bring up.
        if (hWndParent || !windowSystemAvailable()) return 0;
        start();
        const int answer = MessageBox(0, lpText, lpCaption, wType);
        stop();
        return answer;
    }
    QPointer<QMessageBox> box = new QMessageBox(ownerWidget(hWndParent));
    box->setTextFormat(Qt::PlainText);  // a file name with "<b>" in it is shown as it is
    box->setText(toQString(lpText ? lpText : ""));
    box->setWindowTitle(toQString(lpCaption ? lpCaption : "Error"));
    box->setIcon(iconOf(wType));
    const std::vector<ButtonId> buttons = buttonsOf(wType);
    QAbstractButton* escape = nullptr;
    for (const ButtonId& b : buttons) {
        QAbstractButton* made = box->addButton(b.button);
        if (b.id == IDCANCEL || (b.id == IDOK && buttons.size() == 1)) escape = made;
    }
    const std::size_t def = std::min<std::size_t>((wType & 0x0F00) >> 8, buttons.size() - 1);
    box->setDefaultButton(buttons[def].button);
    if (escape)
        box->setEscapeButton(escape);
    else
        box->installEventFilter(new NoEscape(box));

    const int result = runModalDialog(*box, hWndParent);
    int id = 0;
    if (box && result != -1) {
        const QMessageBox::StandardButton chosen = box->standardButton(box->clickedButton());
        for (const ButtonId& b : buttons)
            if (b.button == chosen) id = b.id;
    }
    delete box.data();
    return id;
}
