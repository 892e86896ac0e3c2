// Dialog controls as real Qt widgets, and the dialog font's base units.
#pragma once

#include "platform/user/controls.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace zelk::qt {

// The Qt back end of dialogs. `clientWidget` finds the widget that shows a native window's client
// area; controls become its children, placed in its coordinates.
class QtControlBackend final : public user::ControlBackend {
public:
    using ClientWidgetOf = std::function<QWidget*(user::BackendWindow)>;
    explicit QtControlBackend(ClientWidgetOf clientWidget) : clientWidget_(std::move(clientWidget)) {}

    std::unique_ptr<user::ControlView> createControl(user::BackendWindow dialog,
                                                     const user::ControlDesc& desc) override;
    // From the application font: the platform's rule, half of the rounded-up average of the
    // widths of "a".."z" and "A".."Z" over 26, and the font's height.
    user::DialogBaseUnits baseUnits() override;
    POINT clientOrigin(HWND window) override;
    user::ClientSize outerSize(HWND owner, DWORD style, user::ClientSize client) override;
    void activate(HWND window) override;

private:
    ClientWidgetOf clientWidget_;
};

// One control's widget: it shows what the layer says and reports what the user does.
class QtControl : public QObject, public user::ControlView {
public:
    QtControl(const user::ControlDesc& desc, QWidget* widget);
    ~QtControl() override;

    void setText(std::string_view) override {}
    void insertItem(int, std::string_view) override {}
    void resetContent() override {}
    void setSelection(int) override {}
    void setEnabled(bool enabled) override;
    void takeFocus() override;
    QWidget* widget() const { return widget_; }

protected:
    HWND hwnd_;
    QPointer<QWidget> widget_;
};

// A single-line edit that, without ES_AUTOHSCROLL, takes no more text than its visible width
// shows: typing stops, and a paste is cut, where the field is full. A line break ends a paste.
class FittingLineEdit final : public QLineEdit {
public:
    FittingLineEdit(bool autoHScroll, QWidget* parent);
    // Text set by the program is kept whole, even where it is wider than the field.
    void setProgramText(const QString& text);
    // The width the text may take without the field scrolling it.
    int visibleTextWidth() const;
    bool fits(const QString& text) const;

private:
    class Limit;
    void limit(QString& text, int& cursor) const;
    int textWidth(const QString& text) const;

    bool autoHScroll_;
    bool programText_ = false;
    QString accepted_;
};

}  // namespace zelk::qt
