// The kinds the desktop tells from the MIME types ZELKMAP installs, read back as a desktop reads
// them: the shared-mime-info tool compiles them beside the system's own, and Qt's MIME database
// (the one KDE uses; GLib's follows the same rules) names each fixture's type.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const fs::path kSystemTypes = "/usr/share/mime/packages/freedesktop.org.xml";

class MimeTypes : public ::testing::Test {
protected:
    static inline fs::path root;

    static void SetUpTestSuite() {
        if (!fs::exists(ZELK_UPDATE_MIME) || !fs::exists(kSystemTypes)) return;
        std::string templ = (fs::temp_directory_path() / "zelk-mime-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        root = templ;
        const fs::path source = std::getenv("ZELK_SOURCE_DIR");
        fs::create_directories(root / "share/mime/packages");
        fs::copy_file(kSystemTypes, root / "share/mime/packages/freedesktop.org.xml");
        fs::copy_file(source / "res/zelkmap-mime.xml", root / "share/mime/packages/zelkmap.xml");
        const std::string command = std::string(ZELK_UPDATE_MIME) + " " + (root / "share/mime").string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Only these types: the system's own installed ones play no part.
        ::setenv("XDG_DATA_DIRS", (root / "share").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "none").c_str(), 1);
    }
    static void TearDownTestSuite() {
        if (!root.empty()) fs::remove_all(root);
    }
    void SetUp() override {
        if (root.empty()) GTEST_SKIP() << "shared-mime-info is not installed";
    }
    static fs::path put(const std::string& name, const std::string& bytes) {
        const fs::path p = root / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

constexpr const char* kHurdat2 =
    "AL011851,            UNNAMED,     14,\n"
    "18510625, 0000,  , HU, 28.0N,  94.8W,  80, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, -999, "
    "-999, -999, -999\n";
constexpr const char* kBDeck =
    "AL, 09, 2008090106,   , BEST,   0, 172N,  370W,  30, 1006, TD,   0,    ,    0,    0,    0,    0, 1011,  250,"
    "  90,   0,   0,   L,   0,    ,   0,   0,     INVEST, D,\n";

TEST_F(MimeTypes, EachKindIsToldByItsNameOrItsContent) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* type;
    };
    const std::vector<Case> cases = {
        {"andrew.trk", "ZELKMAP track 1\nAndrew\n", "application/x-zelkmap-track"},
        {"andrew-renamed", "ZELKMAP track 1\nAndrew\n", "application/x-zelkmap-track"},
        {"bal092008.dat", kBDeck, "text/x-atcf-bdeck"},
        {"katrina-bdeck", kBDeck, "text/x-atcf-bdeck"},
        {"hurdat2-nepac", std::string("EP") + (kHurdat2 + 2), "text/x-hurdat2"},
        {"hurdat2-atlantic", kHurdat2, "text/x-hurdat2"},
        // A .txt is plain text by its name alone: the desktop reads no content then.
        {"hurdat2-1851-2023-051124.txt", kHurdat2, "text/plain"},
        {"notes.txt", "AL or not\n", "text/plain"},
        {"notes", "ALMOST a header,\n", "text/plain"},
        {"results.dat", kBDeck, "text/x-atcf-bdeck"},
    };
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QMimeDatabase db;
    for (const Case& k : cases) {
        const fs::path p = put(k.name, k.bytes);
        EXPECT_EQ(db.mimeTypeForFile(QString::fromStdString(p.string())).name().toStdString(), k.type) << k.name;
    }
    for (const char* type : {"application/x-zelkmap-track", "text/x-hurdat2", "text/x-atcf-bdeck"})
        EXPECT_TRUE(db.mimeTypeForName(type).inherits("text/plain")) << type << ": other programs read it as text";
}

}  // namespace
