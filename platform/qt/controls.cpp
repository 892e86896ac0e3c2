/*
 * Builds Qt widgets for the controls of the program's dialogs and reports what happens in them
 * back to the program. createControl picks a wrapper by control kind; the QtControl base places
 * the widget and installs the dialog's key filter, then the derived constructor styles and fills
 * it before connecting signals, so the initial contents are not reported. Later changes come in
 * through the overrides, and edits, selections and clicks go out through user::controlInput under
 * the control's hwnd. Single-line boxes use FittingLineEdit, whose validator cuts input that does
 * not fit before it is accepted. The other back end methods answer questions of size, position and
 * activation.
 */
#include "platform/qt/controls.h"

#include "platform/qt/convert.h"
#include "platform/qt/dialog.h"
#include "platform/qt/window.h"
#include "platform/user/window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QValidator>
#include <QWindow>

#include <algorithm>

namespace zelk::qt {
namespace {

using user::ControlDesc;
using user::ControlKind;
namespace input = user::controlInput;

// QLineEdit keeps this many pixels free on each side of its text.
constexpr int kLineEditMargin = 2;

// The program's multi-line text ends its lines with CR LF; Qt's with LF.
QString fromProgramLines(std::string_view text) {
    QString s = toQString(text);
    // Only the pair is replaced; a CR standing alone stays in the text.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

std::string toProgramLines(const QString& text) {
    QString s = text;
    // Separators become LF first, so that the next step turns them into CR LF too. The text must
    // hold no CR LF yet: "a\nb" becomes "a\r\nb", but a pair already there would get a second CR.
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return fromQString(s);
}

Qt::Alignment horizontalAlignment(DWORD style, bool isStatic) {
    // The low two bits hold the alignment; a value that is neither center nor right counts as
    // left.
    const DWORD a = style & 0x03;
    if (a == (isStatic ? SS_CENTER : ES_CENTER)) return Qt::AlignHCenter;
    if (a == (isStatic ? SS_RIGHT : ES_RIGHT)) return Qt::AlignRight;
    return Qt::AlignLeft;
}

void frameFor(QFrame& frame, DWORD style) {
    if (style & WS_BORDER) {
        frame.setFrameStyle(QFrame::Box | QFrame::Plain);
        frame.setLineWidth(1);
    } else {
        frame.setFrameStyle(QFrame::NoFrame);
    }
}

// Without the style bit the bar stays off even when the contents overflow; `shown` is the policy
// used when the bit is set.
Qt::ScrollBarPolicy barPolicy(DWORD style, DWORD bar, Qt::ScrollBarPolicy shown) {
    return (style & bar) ? shown : Qt::ScrollBarAlwaysOff;
}

}  // namespace

// The widget must already have the client widget as its parent, since the rectangle is relative to
// it. Right and bottom are exclusive: left 10 and right 60 make a width of 50.
QtControl::QtControl(const ControlDesc& desc, QWidget* widget) : hwnd_(desc.hwnd), widget_(widget) {
    widget->setGeometry(desc.rect.left, desc.rect.top, desc.rect.right - desc.rect.left,
                        desc.rect.bottom - desc.rect.top);
    widget->setEnabled(!(desc.style & WS_DISABLED));
    // Set explicitly, because a child added to a parent that is already on screen stays hidden
    // until it is shown.
    widget->setVisible(desc.style & WS_VISIBLE);
    // The filter is a child of this control and goes with it.
    widget->installEventFilter(new DialogKeyFilter(hwnd_, this));
}

QtControl::~QtControl() {
    if (!widget_) return;
    // No report may come from a widget on its way out; it may be inside its own handler now.
    widget_->blockSignals(true);
    // The derived part is already destroyed here, and the connected handlers read its members, as
    // the list's selectedRow() does, so none may run from now on.
    QObject::disconnect(widget_, nullptr, this, nullptr);
    widget_->hide();
    widget_->deleteLater();
}

void QtControl::setEnabled(bool enabled) {
    if (widget_) widget_->setEnabled(enabled);
}

void QtControl::takeFocus() {
    if (widget_) widget_->setFocus(Qt::TabFocusReason);
}

namespace {

class SingleLineEdit final : public QtControl {
public:
    // The base is built first, so widget_ is set when edit() reads it, and the cast holds because
    // the widget was made right here.
    SingleLineEdit(const ControlDesc& desc, QWidget* parent)
        : QtControl(desc, new FittingLineEdit(desc.style & ES_AUTOHSCROLL, parent)), edit_(edit()) {
        edit_->setFrame(desc.style & WS_BORDER);
        edit_->setAlignment(horizontalAlignment(desc.style, false) | Qt::AlignVCenter);
        edit_->setReadOnly(desc.style & ES_READONLY);
        // Click focus keeps the box out of Qt's own Tab order, while takeFocus() can still give it
        // the focus.
        edit_->setFocusPolicy(Qt::ClickFocus);
        edit_->setProgramText(toQString(desc.text));
        // Connected after the first text is set. A later setText() that changes the text does emit
        // this signal, so it is reported just as typing is.
        QObject::connect(edit_, &QLineEdit::textChanged, this,
                         [this](const QString& text) { input::textEdited(hwnd_, fromQString(text)); });
    }
    void setText(std::string_view text) override { edit_->setProgramText(toQString(text)); }
    void takeFocus() override {
        QtControl::takeFocus();
        // Qt selects the text only when a focus event arrives; this also covers a box that already
        // has the focus.
        edit_->selectAll();
    }

private:
    FittingLineEdit* edit() const { return static_cast<FittingLineEdit*>(widget_.data()); }
    FittingLineEdit* edit_;
};

class MultiLineEdit final : public QtControl {
public:
    MultiLineEdit(const ControlDesc& desc, QWidget* parent)
        : QtControl(desc, new QPlainTextEdit(parent)), edit_(static_cast<QPlainTextEdit*>(widget_.data())) {
        frameFor(*edit_, desc.style);
        // A box that may not scroll sideways wraps at its width, breaking inside a word when the
        // word alone is too long for a line.
        const bool wraps = !(desc.style & ES_AUTOHSCROLL);
        edit_->setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit_->setVerticalScrollBarPolicy(barPolicy(desc.style, WS_VSCROLL, Qt::ScrollBarAlwaysOn));
        edit_->setHorizontalScrollBarPolicy(barPolicy(desc.style, WS_HSCROLL, Qt::ScrollBarAlwaysOn));
        edit_->setReadOnly(desc.style & ES_READONLY);
        edit_->setTabChangesFocus(false);
        edit_->setFocusPolicy(Qt::ClickFocus);
        edit_->setPlainText(fromProgramLines(desc.text));
        QObject::connect(edit_, &QPlainTextEdit::textChanged, this,
                         [this] { input::textEdited(hwnd_, toProgramLines(edit_->toPlainText())); });
        // Qt asks the filter installed last first, so this one sees Ctrl+Enter and Ctrl+Tab before
        // the dialog's key filter from the base constructor.
        edit_->installEventFilter(this);
    }
    // Enter and Tab belong to the dialog; with Ctrl they are typed into the box.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || edit_->isReadOnly()) return QtControl::eventFilter(watched, event);
        const auto* k = static_cast<QKeyEvent*>(event);
        // Ctrl must be the only modifier: plain Enter or Ctrl+Shift+Tab returns false and goes on
        // to the dialog's filter.
        if (k->modifiers() != Qt::ControlModifier) return false;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            edit_->insertPlainText(QStringLiteral("\n"));
        else if (k->key() == Qt::Key_Tab)
            edit_->insertPlainText(QStringLiteral("\t"));
        else
            return false;
        return true;
    }
    void setText(std::string_view text) override {
        edit_->setPlainText(fromProgramLines(text));
        edit_->verticalScrollBar()->setValue(0);
    }
    // Everything selected, with the caret and the view at the start of the text.
    void takeFocus() override {
        QtControl::takeFocus();
        // The anchor goes to the end and the caret back to the start: with five characters, anchor
        // 5 and position 0. Selecting in the other direction would leave the caret at the end and
        // scroll the view there.
        QTextCursor all(edit_->document());
        all.movePosition(QTextCursor::End);
        all.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
        edit_->setTextCursor(all);
    }

private:
    QPlainTextEdit* edit_;
};

class ListBox final : public QtControl {
public:
    ListBox(const ControlDesc& desc, QWidget* parent)
        : QtControl(desc, new QListWidget(parent)), list_(static_cast<QListWidget*>(widget_.data())) {
        frameFor(*list_, desc.style);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_->setTextElideMode(Qt::ElideNone);
        // With equal row heights, the first row's height can stand for them all, as visibleRows()
        // takes it.
        list_->setUniformItemSizes(true);
        list_->setVerticalScrollBarPolicy(barPolicy(desc.style, WS_VSCROLL, Qt::ScrollBarAsNeeded));
        list_->setHorizontalScrollBarPolicy(barPolicy(desc.style, WS_HSCROLL, Qt::ScrollBarAsNeeded));
        list_->setFocusPolicy(Qt::ClickFocus);
        // The row is read when the signal comes; losing the selection is reported as -1.
        QObject::connect(list_, &QListWidget::itemSelectionChanged, this,
                         [this] { input::selectionChanged(hwnd_, selectedRow()); });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { input::doubleClicked(hwnd_); });
    }
    // What the program does to the list is no news to it: only the user's changes are reported.
    void insertItem(int index, std::string_view text) override {
        // Only the list's own signals are held back, and only until the end of this scope; its
        // model still tells the view to redraw.
        const QSignalBlocker quiet(list_);
        list_->insertItem(index, toQString(text));
    }
    void resetContent() override {
        // Clearing a list with a selected row would otherwise report a selection of -1.
        const QSignalBlocker quiet(list_);
        list_->clear();
    }
    void setSelection(int index) override {
        const QSignalBlocker quiet(list_);
        if (index < 0) {
            // The current row is kept apart from the selection, so both are cleared.
            list_->clearSelection();
            list_->setCurrentRow(-1);
            return;
        }
        list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list_->scrollToItem(list_->item(index));
    }
    int visibleRows() const override {
        // An empty list has no row to measure, so the answer is then 1. Otherwise only whole rows
        // count, and at least one: a viewport 100 high with rows of 16 gives 6.
        const int row = list_->count() > 0 ? list_->sizeHintForRow(0) : 0;
        return row > 0 ? std::max(1, list_->viewport()->height() / row) : 1;
    }

private:
    int selectedRow() const {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        return selected.isEmpty() ? -1 : list_->row(selected.front());
    }

    QListWidget* list_;
};

class PushButton final : public QtControl {
public:
    PushButton(const ControlDesc& desc, QWidget* parent)
        : QtControl(desc, new QPushButton(parent)), button_(static_cast<QPushButton*>(widget_.data())) {
        // Inside a QDialog, Qt would otherwise let the button with the focus become the default
        // one.
        button_->setAutoDefault(false);
        // The button's type is a number in the low four bits, not a flag, so it is compared whole.
        button_->setDefault((desc.style & 0x0F) == BS_DEFPUSHBUTTON);
        button_->setFocusPolicy(Qt::ClickFocus);
        button_->setText(toQString(desc.text));
        QObject::connect(button_, &QPushButton::clicked, this, [this] { input::clicked(hwnd_); });
    }
    // The mnemonic's "&" stays in the text, since a Qt button reads that mark itself.
    void setText(std::string_view text) override { button_->setText(toQString(text)); }

private:
    QPushButton* button_;
};

// Text, a framed text, or a black frame. Clicks go through it to whatever lies below.
class StaticControl final : public QtControl {
public:
    StaticControl(const ControlDesc& desc, QWidget* parent)
        : QtControl(desc, new QLabel(parent)),
          label_(static_cast<QLabel*>(widget_.data())),
          blackFrame_((desc.style & 0x0F) == SS_BLACKFRAME) {
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setFocusPolicy(Qt::NoFocus);
        // Left to detect the format, QLabel would read text that looks like markup as rich text.
        label_->setTextFormat(Qt::PlainText);
        // QLabel indents framed text by half an "x" on its aligned sides; the platform's text starts at the border.
        label_->setIndent(0);
        label_->setMargin(0);
        if (blackFrame_) {
            label_->setFrameStyle(QFrame::Box | QFrame::Plain);
            label_->setLineWidth(1);
            // A plain frame is drawn in the WindowText color, so setting that to black makes the
            // frame black under any color scheme.
            QPalette black = label_->palette();
            black.setColor(QPalette::WindowText, Qt::black);
            label_->setPalette(black);
            return;
        }
        frameFor(*label_, desc.style);
        label_->setWordWrap(true);
        label_->setAlignment(horizontalAlignment(desc.style, true) | Qt::AlignTop);
        // blackFrame_ is set in the initializer list, before this call tests it. A black frame has
        // returned above and never shows text.
        setText(desc.text);
    }
    void setText(std::string_view text) override {
        // The mnemonic mark is taken out because a QLabel without a buddy would show "&" as an
        // ordinary character.
        if (!blackFrame_) label_->setText(toQString(user::withoutMnemonic(text)));
    }

private:
    QLabel* label_;
    bool blackFrame_;
};

}  // namespace

// Refuses nothing: validate() gets the text and the caret by reference before the line edit
// accepts them, so limit() shortens the input in place and the result is always acceptable.
class FittingLineEdit::Limit final : public QValidator {
public:
    explicit Limit(FittingLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& text, int& cursor) const override {
        edit_->limit(text, cursor);
        return Acceptable;
    }

private:
    FittingLineEdit* edit_;
};

FittingLineEdit::FittingLineEdit(bool autoHScroll, QWidget* parent) : QLineEdit(parent), autoHScroll_(autoHScroll) {
    setValidator(new Limit(this));
    // Runs after validation, so during limit() accepted_ still holds the text from before the
    // edit. Being the first connection, it is also up to date before SingleLineEdit's report goes
    // out.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

// Sets the text with the limit switched off, so the program's text is kept whole even when it is
// too wide or holds line breaks. The flag must be down again afterwards, or typing would go
// unlimited.
void FittingLineEdit::setProgramText(const QString& text) {
    programText_ = true;
    setText(text);
    programText_ = false;
}

int FittingLineEdit::visibleTextWidth() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // With contents 100 wide and no text margins, 96 remain, and fits() then accepts text up to 95
    // wide, leaving one pixel for the caret.
    return contents.marginsRemoved(textMargins()).width() - 2 * kLineEditMargin;
}

// A control character counts for no room: a tab measured as a tab stop would cut a pasted text to
// nothing, and the program is to see what was pasted, its control characters too.
int FittingLineEdit::textWidth(const QString& text) const {
    // Works on a copy, so the control characters are left out of the measure but stay in the text.
    QString shown = text;
    shown.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
    return qRound(QFontMetricsF(font()).horizontalAdvance(shown));
}

// QLineEdit scrolls its text once the text and the one-pixel caret are wider than its line.
bool FittingLineEdit::fits(const QString& text) const { return textWidth(text) + 1 <= visibleTextWidth(); }

// What was just typed or pasted ends at the caret: that is the part that gets cut.
void FittingLineEdit::limit(QString& text, int& cursor) const {
    if (programText_) return;
    const qsizetype lineBreak = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    // Everything from the first line break up to the caret goes: "ab\ncdef" with the caret at 5
    // becomes "abef" with the caret at 2. A break at or after the caret is left alone.
    if (lineBreak >= 0 && lineBreak < cursor) {
        text.remove(lineBreak, cursor - lineBreak);
        cursor = static_cast<int>(lineBreak);
    }
    // A box that scrolls sideways has no limit on its width.
    if (autoHScroll_) return;
    // An edit may always keep the width the text had before, so a program text that is too wide
    // can still be edited. With room for 95 and a text of 120, deleting down to 110 cuts nothing,
    // while typing up to 128 is cut back to 120.
    const int before = textWidth(accepted_);
    while (cursor > 0 && !fits(text) && textWidth(text) > before) {
        // A character outside the basic plane takes two units; both go together, so no half of a
        // pair is left behind.
        const bool pair = cursor > 1 && text[cursor - 1].isLowSurrogate() && text[cursor - 2].isHighSurrogate();
        const int n = pair ? 2 : 1;
        text.remove(cursor - n, n);
        cursor -= n;
    }
}

std::unique_ptr<user::ControlView> QtControlBackend::createControl(user::BackendWindow dialog,
                                                                   const user::ControlDesc& desc) {
    QWidget* parent = clientWidget_ ? clientWidget_(dialog) : nullptr;
    if (!parent) return user::ControlBackend::createControl(dialog, desc);
    // The client widget has the keys while no control has the focus.
    if (user::isWindow(desc.hwnd) && !parent->findChild<DialogKeyFilter*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Installed once for each client widget, with the first control, and found again as its
        // direct child. It carries the dialog's handle, where a control's own filter carries the
        // control's.
        parent->installEventFilter(new DialogKeyFilter(user::view::parentOf(desc.hwnd), parent));
    }
    switch (desc.kind) {
    case ControlKind::Edit:
        if (desc.style & ES_MULTILINE) return std::make_unique<MultiLineEdit>(desc, parent);
        return std::make_unique<SingleLineEdit>(desc, parent);
    case ControlKind::ListBox: return std::make_unique<ListBox>(desc, parent);
    case ControlKind::Button: return std::make_unique<PushButton>(desc, parent);
    case ControlKind::Static: return std::make_unique<StaticControl>(desc, parent);
    }
    // A kind the switch does not list gets the base class's control.
    return user::ControlBackend::createControl(dialog, desc);
}

user::DialogBaseUnits QtControlBackend::baseUnits() {
    const QFontMetrics fm(QApplication::font());
    const int letters = fm.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // The average letter width, rounded to the nearest pixel: the 52 letters are divided by 26 and
    // then halved, so a total of 390 gives 15, then 16 / 2 = 8.
    return user::DialogBaseUnits{(letters / 26 + 1) / 2, fm.height()};
}

POINT QtControlBackend::clientOrigin(HWND window) {
    const user::BackendWindow native = user::view::nativeOf(window);
    QWidget* client = native && clientWidget_ ? clientWidget_(native) : nullptr;
    if (!client) return user::ControlBackend::clientOrigin(window);
    const QPoint p = client->mapToGlobal(QPoint(0, 0));
    // POINT is filled with 16-bit values, so the screen position must lie within -32768 to 32767.
    return POINT{static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())};
}

user::ClientSize QtControlBackend::outerSize(HWND owner, DWORD style, user::ClientSize client) {
    // WS_CAPTION is more than one bit and shares one with WS_BORDER, so the whole mask is
    // compared; a window with only a border takes this branch.
    if ((style & WS_CAPTION) != WS_CAPTION) {
        // Without a caption the back end draws the frame itself, inside the window.
        const int frame = drawnFrameWidth(style);
        // A drawn frame of 3 around a client area of 200 by 100 gives 206 by 106.
        return {client.width + 2 * frame, client.height + 2 * frame};
    }
    // A caption comes from the window system, which reports it only for a window it has framed:
    // the owner's frame stands for the dialog's.
    const TopLevel* top = topLevelOf(user::view::nativeOf(owner));
    // Without an owner that has a native window the margins are zero and the client size comes
    // back unchanged. Margins of 1 left, right and bottom and 30 on top turn 200 by 100 into 202
    // by 131.
    const QMargins m = top && top->windowHandle() ? top->windowHandle()->frameMargins() : QMargins();
    return {client.width + m.left() + m.right(), client.height + m.top() + m.bottom()};
}

void QtControlBackend::activate(HWND window) {
    const user::BackendWindow native = user::view::nativeOf(window);
    if (QWidget* client = native && clientWidget_ ? clientWidget_(native) : nullptr) {
        // Activation belongs to the top-level window, not to the client widget inside it; a window
        // without a client widget is passed over.
        client->window()->activateWindow();
    }
}

}  // namespace zelk::qt
