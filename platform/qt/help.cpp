/*
 * Shows help topics in a browser window with contents, history and a word search. Topic names
 * become URLs of a private scheme, and HelpBrowser answers only those, with a topic's text or a
 * search page built on the spot. Search keeps no index: it follows links from the contents topic
 * each time, so a topic that no chain of links reaches is not found. QtHelpViewer reuses the
 * window in g_window until the user closes it or quit() removes it; closing also hands the
 * keyboard back.
 */
#include "platform/qt/help.h"

#include "platform/qt/app_internal.h"
#include "platform/qt/modal.h"
#include "platform/qt/window.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextDocument>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>

namespace zelk::qt {
namespace {

constexpr const char* kScheme = "zelkhelp";
constexpr const char* kSearchPath = "/search";
constexpr int kWidth = 480;
constexpr int kHeight = 560;

// The window that requests reuse, or null. It is cleared before the window is deleted, so a
// request never meets one on its way out.
HelpWindow* g_window = nullptr;

// "a.htm#b" gives "a.htm"; "#b" gives an empty string, by which linksOf() knows a link within the
// topic.
QString resourceOf(const QString& topic) { return topic.section(QLatin1Char('#'), 0, 0); }

// A missing topic and an empty one both give an empty string, and callers treat both as missing.
QString topicText(const QString& topic) {
    const std::optional<std::string> text = kernel::findHelpTopic(resourceOf(topic).toStdString());
    return text ? QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())) : QString();
}

// The topics a topic links to, without anchors; links inside the topic itself are left out.
std::vector<QString> linksOf(const QString& html) {
    // Matches href in lower case with its value in double quotes, blanks around the equals sign
    // allowed.
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""));
    std::vector<QString> out;
    for (auto it = href.globalMatch(html); it.hasNext();) {
        const QString target = resourceOf(it.next().captured(1));
        if (!target.isEmpty()) out.push_back(target);
    }
    return out;
}

struct TopicWords {
    QString title;
    QString text;  // lower case
};

// Laid out as a document first, so a search meets the text a reader sees and not tag names or
// attributes.
TopicWords wordsOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return {doc.metaInformation(QTextDocument::DocumentTitle), doc.toPlainText().toLower()};
}

}  // namespace

// "a.htm#b" becomes "zelkhelp:/a.htm#b", whose path and fragment topicOf() joins again without the
// slash.
QUrl HelpBrowser::urlOf(const QString& topic) {
    return QUrl(QString::fromLatin1(kScheme) + QStringLiteral(":/") + topic);
}

QString HelpBrowser::topicOf(const QUrl& url) {
    if (url.path() == QLatin1String(kSearchPath)) return QStringLiteral("search");
    QString topic = url.path().mid(1);
    if (url.hasFragment()) topic += QLatin1Char('#') + url.fragment();
    return topic;
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // Nothing outside the help file is ever loaded: no file, no network.
    if (type != QTextDocument::HtmlResource || name.scheme() != QLatin1String(kScheme)) return {};
    if (name.path() == QLatin1String(kSearchPath))
        return searchPage(QUrlQuery(name).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
    const QString text = topicText(name.path().mid(1));
    // An invalid variant, unlike an empty string, says that there is no such document.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Walks the links breadth first, so topics come out in order of their distance from the contents.
std::vector<QString> HelpBrowser::allTopics() const {
    std::vector<QString> found;
    std::deque<QString> waiting{resourceOf(QString::fromStdString(file_.contents))};
    while (!waiting.empty()) {
        const QString topic = waiting.front();
        waiting.pop_front();
        // Topics link back to each other; without this test the walk would never end. The same
        // topic may wait in the queue several times, but is kept once.
        if (std::find(found.begin(), found.end(), topic) != found.end()) continue;
        const QString html = topicText(topic);
        // A link to a topic that does not exist is dropped here.
        if (html.isEmpty()) continue;
        found.push_back(topic);
        for (const QString& next : linksOf(html)) waiting.push_back(next);
    }
    return found;
}

QString HelpBrowser::searchPage(const QString& words) const {
    // "Foo  bar" becomes "foo" and "bar". Both sides are in lower case, and parts of words match
    // too: "art" finds "start".
    const QStringList wanted = words.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString list;
    for (const QString& topic : allTopics()) {
        const TopicWords t = wordsOf(topicText(topic));
        const bool all =
            std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) { return t.text.contains(w); });
        // all_of is true for an empty list, so without the second test a blank search would list
        // all topics. Both arguments go into one arg() call, so a "%1" inside a title is not
        // replaced.
        if (all && !wanted.isEmpty())
            list += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(topic, t.title.toHtmlEscaped());
    }
    // The words were typed by the user and go into HTML, so "<" must show as a character and not
    // open a tag.
    const QString asked = words.simplified().toHtmlEscaped();
    QString page = QStringLiteral("<html><head><title>Search</title></head><body><h2>Search</h2>");
    if (wanted.isEmpty())
        page += QStringLiteral("<p>Type one or more words in the Search field and press Enter.</p>");
    else if (list.isEmpty())
        page += QStringLiteral("<p>No topic holds all of the words <b>%1</b>.</p>").arg(asked);
    else
        page += QStringLiteral("<p>Topics that hold all of the words <b>%1</b>:</p><ul>%2</ul>").arg(asked, list);
    return page + QStringLiteral("</body></html>");
}

HelpWindow::HelpWindow()
    : browser_(new HelpBrowser(this)),
      search_(new QLineEdit(this)),
      contents_(new QPushButton(QStringLiteral("&Contents"), this)),
      back_(new QPushButton(QStringLiteral("&Back"), this)),
      forward_(new QPushButton(QStringLiteral("&Forward"), this)) {
    setWindowFlag(Qt::Window);
    auto* label = new QLabel(QStringLiteral("&Search:"), this);
    label->setBuddy(search_);
    auto* bar = new QHBoxLayout;
    bar->addWidget(contents_);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addSpacing(8);
    bar->addWidget(label);
    bar->addWidget(search_, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(browser_, 1);
    // Tab goes along the row and into the page, where it moves from link to link.
    QWidget::setTabOrder(contents_, back_);
    QWidget::setTabOrder(back_, forward_);
    QWidget::setTabOrder(forward_, search_);
    QWidget::setTabOrder(search_, browser_);
    // Links are followed inside the browser, through loadResource(); external ones are not passed
    // to the desktop.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    // There is no history yet; the two signals below switch the buttons from here on.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    QObject::connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    QObject::connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    QObject::connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The contents topic is looked up at each click, since showTopic() may have changed the help
    // file.
    QObject::connect(contents_, &QPushButton::clicked, this,
                     [this] { browser_->setSource(HelpBrowser::urlOf(QString::fromStdString(file_.contents))); });
    QObject::connect(search_, &QLineEdit::returnPressed, this, [this] { search(search_->text()); });
    QObject::connect(browser_, &QTextBrowser::sourceChanged, this,
                     [this] { setWindowTitle(browser_->documentTitle()); });
    // Escape closes the window, wherever its focus is, as it closes a dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(kWidth, kHeight);
    setWmClass(*this);
}

void HelpWindow::showTopic(const kernel::HelpFile& file, const std::string& topic, QWidget* beside) {
    // The file is set before the source, because loading a search page or pressing Contents
    // depends on it.
    file_ = file;
    browser_->setHelpFile(file);
    // A window already open stays where the user has put it.
    if (!isVisible()) placeBeside(beside);
    browser_->setSource(HelpBrowser::urlOf(QString::fromStdString(topic)));
    show();
    raise();
    activateWindow();
}

// A search is a page with its words in the URL, so Back and Forward return to it like to a topic.
void HelpWindow::search(const QString& words) {
    QUrl url = HelpBrowser::urlOf(QStringLiteral("search"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), words);
    url.setQuery(query);
    browser_->setSource(url);
}

void HelpWindow::placeBeside(QWidget* beside) {
    if (!beside) return;
    const QRect frame = beside->frameGeometry();
    const QScreen* screen = beside->screen() ? beside->screen() : QGuiApplication::primaryScreen();
    // Not shown yet, this window's frame is taken to be as wide as the one beside it.
    const int outerWidth = width() + frame.width() - beside->width();
    // QRect::right() is the last column inside, so the next free one is one further.
    int x = frame.right() + 1;
    if (screen) {
        // Where the screen ends first, the window stays on it, over the main window's edge.
        const QRect room = screen->availableGeometry();
        // On a screen 1920 wide, an outer width of 500 at x = 1600 would end at 2100, so x becomes
        // 1420. The max() keeps the left edge visible when the window is wider than the screen.
        if (x + outerWidth > room.right() + 1) x = std::max(room.left(), room.right() + 1 - outerWidth);
    }
    move(x, frame.top());
}

HelpWindow::~HelpWindow() {
    // Deletion may come after a new window has been made, whose pointer must stay.
    if (g_window == this) g_window = nullptr;
}

// Closed by the user, the window is gone for WinHelp at once: the next request makes a new one.
void HelpWindow::closeEvent(QCloseEvent* e) {
    if (g_window == this) g_window = nullptr;
    QWidget::closeEvent(e);
    giveBackKeyboard();
}

// To the window that asked, if it still takes keys; else to the dialog that runs now, which the
// window system might not choose, leaving the keyboard in a disabled window.
void HelpWindow::giveBackKeyboard() const {
    if (QDialog* common = activeModalDialog()) {
        common->activateWindow();
        return;
    }
    HWND to = asker_;
    // The asker may be gone or disabled by a dialog opened since. If there is no active dialog
    // either, the asker's anchor window is tried, and if that fails nothing is activated.
    if (!user::isWindow(to) || !user::isWindowEnabled(to)) to = user::activeDialog();
    if (!user::isWindow(to)) to = user::helpAnchorOf(asker_);
    if (user::isWindow(to)) user::controlBackend().activate(to);
}

HelpWindow* helpWindow() { return g_window; }

// `near` decides only where a new window appears, `asker` who gets the keyboard back. Without a
// native window for `near`, no position is set.
bool QtHelpViewer::show(const std::string& helpFile, const kernel::HelpFile& file, const std::string& topic,
                        HWND near, HWND asker) {
    (void)helpFile;
    const user::Window* w = user::findWindow(near);
    TopLevel* beside = w && w->backend ? topLevelOf(w->backend) : nullptr;
    if (!g_window) {
        g_window = new HelpWindow;
        // Closing deletes the window, so nothing else has to free it.
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->setAsker(asker);
    g_window->showTopic(file, topic, beside);
    return true;
}

void QtHelpViewer::quit() {
    HelpWindow* w = g_window;
    if (!w) return;
    g_window = nullptr;
    // Hidden rather than closed: closeEvent() does not run, so no other window is activated during
    // the shutdown.
    w->hide();
    // Inside an event handler the window may still be in use further up the stack, so deletion
    // waits; otherwise it is deleted directly, without needing another turn of the event loop.
    if (eventDepth() > 0)
        w->deleteLater();
    else
        delete w;
}

}  // namespace zelk::qt
