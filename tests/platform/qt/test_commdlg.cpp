// The common file dialogs and MessageBox as a program calls them and a user answers them: what
// each gives back, the classic rules for Escape and the default button, the names the dialog
// refuses, the folder remembered, and the owner disabled but still painted meanwhile.
#include "tests/dialogs/dialog_driver.h"
#include "tests/platform/qt/qt_dialogs.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace zelk;
using namespace zelk::test;

namespace {

// Each test starts with a fresh temporary folder and an OPENFILENAME that is valid as it stands,
// so a test changes only the fields it is about. The dialog calls do not return until they are
// answered, so the answers are queued on the driver first and run step by step inside the dialog's
// own loop.
class CommonDialogs : public QtDialogTest {
protected:
    CommonDriver driver;
    fs::path dir;
    char szFile[260] = "";
    char szTitle[64] = "";
    OPENFILENAME ofn{};

    void SetUp() override {
        QtDialogTest::SetUp();
        // mkdtemp writes the folder's real name over the six X's, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/zelk-commdlg-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = owner;
        // Pairs of description and pattern, each ended by a zero byte. The literal's own closing
        // zero makes two in a row, which ends the list.
        ofn.lpstrFilter = "ZELKMAP tracks (*.trk)\0*.trk\0All files (*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = szFile;
        ofn.nMaxFile = sizeof(szFile);
        ofn.lpstrFileTitle = szTitle;
        ofn.nMaxFileTitle = sizeof(szTitle);
        ofn.lpstrDefExt = "trk";
    }
    void TearDown() override {
        fs::remove_all(dir);
        QtDialogTest::TearDown();
    }
};

TEST_F(CommonDialogs, MessageBoxButtonsEscapeAndTheDefaultButton) {
    using B = QMessageBox;
    // NoButton and Default are not buttons a box can show, so they can stand for the two keys.
    // Enter follows the MB_DEFBUTTON flag: among Yes, No and Cancel, no flag gives IDYES,
    // MB_DEFBUTTON2 gives IDNO and MB_DEFBUTTON3 gives IDCANCEL. A lone OK button answers Escape
    // as well, with IDOK.
    const struct {
        UINT type;
        B::StandardButton press;  // NoButton: Escape; Default: Enter
        int result;
    } cases[] = {
        {MB_OK, B::NoButton, IDOK},
        {MB_OK | MB_ICONEXCLAMATION, B::Ok, IDOK},
        {MB_OKCANCEL, B::NoButton, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, B::Yes, IDYES},
        {MB_YESNOCANCEL, B::No, IDNO},
        {MB_YESNOCANCEL, B::NoButton, IDCANCEL},
        {MB_YESNOCANCEL, B::Default, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, B::Default, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, B::Default, IDCANCEL},
        {MB_ABORTRETRYIGNORE, B::Ignore, IDIGNORE},
        {MB_RETRYCANCEL, B::Retry, IDRETRY},
        {MB_YESNO, B::No, IDNO},
    };
    for (const auto& c : cases) {
        // The step may hold c by reference because it runs inside the MessageBox call of the same
        // round.
        driver.then([&c, this] {
            EXPECT_FALSE(user::isWindowEnabled(owner)) << "the owner is disabled";
            if (c.press == B::NoButton)
                pressEscape();
            else if (c.press == B::Default)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                pressButton(c.press);
        });
        EXPECT_EQ(MessageBox(owner, "Text", "Caption", c.type), c.result) << std::hex << c.type;
        EXPECT_TRUE(user::isWindowEnabled(owner));
    }
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

// Yes and No must be chosen: Escape and the window's close do nothing.
TEST_F(CommonDialogs, AYesNoBoxTakesNoEscape) {
    // Becomes true only if the third step still finds the box after both attempts to dismiss it.
    bool stillOpen = false;
    driver.then([] { pressEscape(); });
    driver.then([] { commonDialog()->close(); });
    driver.then([&] {
        stillOpen = messageBox() != nullptr;
        pressButton(QMessageBox::Yes);
    });
    EXPECT_EQ(MessageBox(owner, "Go on?", "ZELKMAP", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_TRUE(stillOpen);
}

// Shown as written, never read as markup; the owner paints through the platform's loop meanwhile.
TEST_F(CommonDialogs, MessageBoxShowsPlainTextOverAnOwnerThatStillPaints) {
    int paintsBefore = 0;
    driver.then([&] {
        QMessageBox* box = messageBox();
        ASSERT_NE(box, nullptr);
        // The program passes the degree sign as the single byte B0; read back from Qt as UTF-8 it
        // is the pair C2 B0.
        EXPECT_EQ(box->text().toStdString(), "Cannot open <b>x</b>.trk \xC2\xB0");
        // Under Qt's default, AutoText, the b tags could be taken for rich text and drop out of
        // the message.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->windowTitle().toStdString(), "ZELKMAP");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->parentWidget(), qt::ownerWidget(owner));
        // The count is taken before the invalidation and compared one step later, so that the
        // box's loop gets a turn in which to paint.
        paintsBefore = s_ownerPaints;
        InvalidateRect(owner, nullptr, TRUE);
    });
    driver.then([&] {
        EXPECT_GT(s_ownerPaints, paintsBefore) << "the owner was painted while the box was up";
        pressButton(QMessageBox::Ok);
    });
    EXPECT_EQ(MessageBox(owner, "Cannot open <b>x</b>.trk \xB0", "ZELKMAP", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

TEST_F(CommonDialogs, TheChosenNameAndItsPartsComeBackAndItsFolderIsUsedNext) {
    fs::create_directory(dir / "tracks");
    driver.then([&] {
        QFileDialog* d = fileDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "Save As");
        EXPECT_EQ(d->nameFilters().size(), 2);
        // As a Qt wildcard, *.* would match only names with a dot in them, so the pattern handed
        // to Qt is a plain *.
        EXPECT_EQ(d->nameFilters()[1].toStdString(), "All files (*.*) (*)") << "*.* is every file";
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        typeFileName((dir / "tracks" / "andrew").string());
    });
    ofn.nFilterIndex = 2;  // shown first, and written back as the one chosen
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    ASSERT_TRUE(GetSaveFileName(&ofn));
    // The name was typed as "andrew"; lpstrDefExt supplies the rest.
    const std::string chosen = (dir / "tracks" / "andrew.trk").string();
    EXPECT_EQ(std::string(szFile), chosen);
    EXPECT_EQ(std::string(szTitle), "andrew.trk");
    // Both offsets count from the start of szFile. Here the extension begins seven places after
    // the name: six letters and the dot.
    EXPECT_EQ(std::string(szFile + ofn.nFileOffset), "andrew.trk");
    EXPECT_EQ(std::string(szFile + ofn.nFileExtension), "trk");
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    std::string shownFolder;
    driver.then([&] {
        shownFolder = fileDialog()->directory().absolutePath().toStdString();
        pressEscape();
    });
    // With no name and no initial folder in ofn, the folder shown can only be the remembered one.
    // It was set by the save dialog and is read here by the open dialog.
    szFile[0] = 0;
    ofn.Flags = OFN_FILEMUSTEXIST;
    EXPECT_FALSE(GetOpenFileName(&ofn)) << "cancelled";
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
    EXPECT_EQ(shownFolder, (dir / "tracks").string()) << "the folder last used";
    EXPECT_TRUE(user::isWindowEnabled(owner));
}

// Each name is refused with a word to the user, and the dialog stays open for another.
TEST_F(CommonDialogs, NamesTheProgramCannotUseAreRefusedInTheDialog) {
    // The first name holds a character that Windows-1252 lacks. The second has 22 characters
    // before its folder is even counted, against a buffer of 20. The third is refused because
    // OFN_PATHMUSTEXIST is set below.
    const struct {
        std::string typed;
        DWORD nMaxFile;
        const char* words;
    } cases[] = {
        {(dir / "\xE5\x8F\xB0.trk").string(), 260, "Windows-1252"},
        {(dir / "a-rather-long-name.trk").string(), 20, "too long"},
        {(dir / "no-such-folder" / "a.trk").string(), 260, "does not exist"},
    };
    for (const auto& c : cases) {
        std::string warned;
        bool stayed = false;
        driver.then([&c] { typeFileName(c.typed); });
        driver.then([&] {
            warned = messageText();
            pressButton(QMessageBox::Ok);
        });
        // The warning is a box of its own over the file dialog, so a further step is needed to see
        // that the file dialog outlived it.
        driver.then([&] {
            stayed = fileDialog() != nullptr;
            pressEscape();
        });
        szFile[0] = 0;
        ofn.nMaxFile = c.nMaxFile;
        ofn.Flags = OFN_PATHMUSTEXIST;
        EXPECT_FALSE(GetSaveFileName(&ofn)) << c.typed;
        EXPECT_NE(warned.find(c.words), std::string::npos) << c.typed << ": " << warned;
        EXPECT_TRUE(stayed) << c.typed;
        EXPECT_EQ(std::string(szFile), "") << "nothing is written back";
    }
}

TEST_F(CommonDialogs, ABadStructureIsAnErrorWithoutADialog) {
    // No step is queued in this test, since the call has to return before any dialog appears.
    ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // The size is put right first, so that the null buffer is the only thing wrong and the new
    // error code replaces the old one.
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    EXPECT_FALSE(GetOpenFileName(nullptr));
}

}  // namespace

namespace {

// A dialog's native window must not turn the owner's client area (and menu bar) into native
// windows of their own: the owner's children stay what they were before any dialog ran.
TEST_F(CommonDialogs, ADialogLeavesTheOwnersChildrenWithoutNativeWindows) {
    const user::Window* w = user::findWindow(owner);
    ASSERT_TRUE(w && w->backend);
    QWidget* top = qt::topLevelOf(w->backend);
    ASSERT_NE(top, nullptr);
    auto nativeChildren = [top] {
        int n = 0;
        // internalWinId only reports a native window that exists; winId would create one and so
        // change what is being counted.
        for (const QWidget* c : top->findChildren<QWidget*>())
            n += !c->isWindow() && (c->internalWinId() != 0 || c->testAttribute(Qt::WA_NativeWindow));
        return n;
    };
    ASSERT_EQ(nativeChildren(), 0);
    driver.then([] { pressButton(QMessageBox::Ok); });
    EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK), IDOK);
    EXPECT_EQ(nativeChildren(), 0) << "after a message box";
    driver.then([] { pressEscape(); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(nativeChildren(), 0) << "after a file dialog";
    EXPECT_EQ(driver.stepsLeft(), 0u);
}

}  // namespace
