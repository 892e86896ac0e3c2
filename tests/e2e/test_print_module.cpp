// The program as it ships: its print code is a module, loaded with Qt's print support only when
// File > Print is first chosen, and a whole job goes through it to a PDF file.
#include "tests/e2e/session.h"
#include "tests/platform/qt/pdf_page.h"
#include "tests/platform/qt/print_to_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

using namespace zelk;
using namespace zelk::test;

namespace {

bool printSupportLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libQt6PrintSupport") != std::string::npos) return true;
    return false;
}

class PrintModule : public ProgramTest {};

TEST_F(PrintModule, QtsPrintSupportComesWithTheFirstPrintAndTheJobGoesThroughIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("settings"))));
    const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
    Script script;
    bool loadedAtStart = true, loadedInTheDialog = false;
    script.onMain([&] {
        loadedAtStart = printSupportLoaded();
        clickBar("&File");
    });
    script.onPopup([] { clickPopupItem("&Print..."); });
    script.onCommon([&] {
        loadedInTheDialog = printSupportLoaded();
        EXPECT_EQ(commonTitle(), "Print");
        printToFile(pdf);
    });
    script.onMain([&] { closeGivingUpChanges(script); });
    EXPECT_EQ(runProgram(), 1);
    EXPECT_EQ(script.stepsLeft(), 0u);

    EXPECT_FALSE(loadedAtStart) << "the window came up without Qt's print support";
    EXPECT_TRUE(loadedInTheDialog);
    const QImage page = pdfPage(pdf);
    ASSERT_FALSE(page.isNull()) << "no page in " << pdf.toStdString();
    int ink = 0;
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4) ink += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10000) << "the map on the page";
}

}  // namespace
