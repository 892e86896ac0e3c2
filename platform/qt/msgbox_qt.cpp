// MessageBox on QMessageBox, run from the platform's modal loop.
#include "platform.h"
#include "platform/qt/convert.h"
#include "platform/qt/modal_qt.h"

#include <QMessageBox>

// The box has only an OK button, so runModal's result is ignored and every way out gives IDOK. A
// null caption becomes "Error", a null text an empty one.
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    QMessageBox box((uType & MB_ICONEXCLAMATION) ? QMessageBox::Warning : QMessageBox::NoIcon, zelk::qt::toQString(lpCaption ? lpCaption : "Error"),
                    zelk::qt::toQString(lpText ? lpText : ""), QMessageBox::Ok, zelk::qt::ownerWidget(hWnd));
    zelk::qt::runModal(box, hWnd);
    return IDOK;
}
