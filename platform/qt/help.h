// The help window behind WinHelp: one QTextBrowser with Contents, Back, Forward and a search
// field, showing the topics of a help file in the program's resources.
#pragma once

#include "platform/user/help.h"

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;

namespace zelk::qt {

// Topics load from the resources; "search?q=words" is the page of topics holding all the words.
class HelpBrowser final : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}
    void setHelpFile(const kernel::HelpFile& file) { file_ = file; }
    QVariant loadResource(int type, const QUrl& name) override;

    // Every topic reachable from the contents, in the order found.
    std::vector<QString> allTopics() const;
    // A topic's name as a URL of this browser, and back.
    static QUrl urlOf(const QString& topic);
    static QString topicOf(const QUrl& url);

private:
    QString searchPage(const QString& words) const;
    kernel::HelpFile file_;
};

class HelpWindow final : public QWidget {
public:
    HelpWindow();
    ~HelpWindow() override;

    void showTopic(const kernel::HelpFile& file, const std::string& topic, QWidget* beside);
    // The window that asked for help last: it gets the keyboard back when the help window closes.
    void setAsker(HWND asker) { asker_ = asker; }
    void search(const QString& words);

    HelpBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return search_; }
    QPushButton* contentsButton() const { return contents_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }
    // The topic shown, "name" or "name#anchor"; "search" for the search page.
    QString topic() const { return HelpBrowser::topicOf(browser_->source()); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void placeBeside(QWidget* beside);
    void giveBackKeyboard() const;

    HWND asker_ = 0;
    kernel::HelpFile file_;
    HelpBrowser* browser_;
    QLineEdit* search_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* forward_;
};

// The help window while it is open, else nullptr.
HelpWindow* helpWindow();

class QtHelpViewer final : public user::HelpViewer {
public:
    ~QtHelpViewer() override { quit(); }
    bool show(const std::string& helpFile, const kernel::HelpFile& file, const std::string& topic, HWND near,
              HWND asker) override;
    void quit() override;
};

}  // namespace zelk::qt
