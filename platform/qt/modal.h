// Qt's own dialogs (the file dialogs, message boxes, and any other QDialog the layer shows) run
// modally the way DialogBox runs a dialog: from the platform's modal loop, owned by a window of
// the program, which is disabled meanwhile. The main window still paints through that loop.
#pragma once

#include "platform.h"

#include <QPointer>

#include <utility>

class QDialog;
class QWidget;

namespace zelk::qt {

// The Qt widget to parent a dialog owned by `owner` to (its top-level window), or nullptr.
QWidget* ownerWidget(HWND owner);

// Shows `dialog` (made with ownerWidget(owner) as its parent) modal to its owner, disables the
// owner, and runs the platform's modal loop until the dialog finishes; then enables the owner
// again and gives it back the activation. The dialog's result (QDialog::Accepted, Rejected or
// what it was done with), or -1 when WM_QUIT came first or the dialog was deleted meanwhile.
// The dialog stays alive for the caller to read its answer.
int runModalDialog(QDialog& dialog, HWND owner);

// A dialog made on the heap with its owner's window as parent: that window may be destroyed while
// the dialog runs and take the dialog along, so it is freed here only while it lives.
template <typename D>
class OwnedDialog {
public:
    template <typename... Args>
    explicit OwnedDialog(Args&&... args) : dialog_(new D(std::forward<Args>(args)...)) {}
    ~OwnedDialog() { delete dialog_.data(); }
    OwnedDialog(const OwnedDialog&) = delete;
    OwnedDialog& operator=(const OwnedDialog&) = delete;
    D& operator*() const { return *dialog_; }
    D* operator->() const { return dialog_.data(); }

private:
    QPointer<D> dialog_;
};

// Closes every pop-up menu open (the menu bar's and TrackPopupMenu's), innermost first.
void closeMenus();

// The innermost dialog that runModalDialog runs, or nullptr.
QDialog* activeModalDialog();

}  // namespace zelk::qt
