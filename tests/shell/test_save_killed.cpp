// Nothing lost: the program's own Save, killed (SIGKILL) at random moments while it saves a
// track file again and again. Whenever it dies, the file on disk is whole and is either the
// version the last finished save wrote or the one it was writing.
#include "shell/DOCUMENT.h"
#include "tests/temp_folder.h"
#include "shell/FILECMDS.h"

#include "files/trackfile.h"
#include "track/track.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kTrials = 150;

// Version n of the track: a full table whose every record and whose name say n.
void fillVersion(int n) {
    ClearTrack();
    char record[TRACK_BUFFER_CHARS];
    for (int i = 0; i < TRACK_RECORD_ROWS; ++i) {
        std::snprintf(record, sizeof record, "2026%04d %04d %d.%04d %d.%04d", n % 10000, i, 60 + i % 40, n % 10000,
                      14 + i % 26, i);
        StoreRecord(i, record);
    }
    std::snprintf(record, sizeof record, "Save %d", n);
    StoreStormName(record);
}

std::string versionBytes(int n) {
    fillVersion(n);
    STORMROWS rows{};
    for (rows.nRecords = 0; rows.nRecords < TRACK_RECORD_ROWS && IsRecord(rows.nRecords); ++rows.nRecords)
        std::snprintf(rows.szRecords[rows.nRecords], TRACK_ROW_CHARS, "%s", szData[rows.nRecords]);
    std::snprintf(rows.szName, sizeof rows.szName, "%s", StormName());
    static char out[TRACKFILE_MAX_WRITE];
    FILEERROR error;
    const long cb = WriteTrackFile(&rows, out, sizeof out, &error);
    return cb > 0 ? std::string(out, static_cast<std::size_t>(cb)) : std::string();
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The child: opens the file as File > Open does, then saves versions 1, 2, 3... with Save,
// writing one byte to `done` after each save that succeeded. It ends only when killed.
[[noreturn]] void saveForever(const std::string& file, int done) {
    if (!OpenStormFile(0, file.c_str())) _exit(2);
    for (int n = 1;; ++n) {
        fillVersion(n);
        if (!SaveStormFile(0, FALSE)) _exit(3);
        const char byte = 1;
        if (write(done, &byte, 1) != 1) _exit(4);
    }
}

int savesReported(int done) {
    int n = 0;
    char buffer[256];
    for (ssize_t got; (got = read(done, buffer, sizeof buffer)) > 0;) n += static_cast<int>(got);
    return n;
}

TEST(SaveKilled, TheFileIsAlwaysTheOldOrTheNewVersionWhole) {
    const zelk::test::TempFolder temp("save-killed");
    const fs::path folder = temp.path();
    const fs::path file = folder / "storm.trk";
    std::mt19937 random(20261222);
    int caughtMidSave = 0, totalSaves = 0;
    std::set<std::string> leftovers;

    for (int trial = 0; trial < kTrials && !::testing::Test::HasFailure(); ++trial) {
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << versionBytes(0); }
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            saveForever(file.string(), pipeEnds[1]);
        }
        close(pipeEnds[1]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving program ended by itself, status " << status << ", trial " << trial;
        const int saved = savesReported(pipeEnds[0]);
        close(pipeEnds[0]);
        totalSaves += saved;

        const std::string now = contentsOf(file);
        EXPECT_TRUE(now == versionBytes(saved) || now == versionBytes(saved + 1))
            << "trial " << trial << ": after " << saved << " saves the file holds " << now.size() << " bytes:\n"
            << now.substr(0, 200);

        // A save cut off leaves its new file beside the old one; the old one is untouched.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != file && leftovers.insert(entry.path().filename().string()).second) ++caughtMidSave;
    }
    // The next save that finishes takes away what the killed ones left, and only that.
    ASSERT_TRUE(OpenStormFile(0, file.c_str()));
    fillVersion(kTrials);
    ASSERT_TRUE(SaveStormFile(0, FALSE));
    EXPECT_EQ(contentsOf(file), versionBytes(kTrials));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "the track alone is left";
    std::printf("%d kills, %d of them in the middle of a save, after %d saves in all\n", kTrials, caughtMidSave,
                totalSaves);
    EXPECT_GT(caughtMidSave, 0) << "no kill came in the middle of a save: the test proves nothing";
}

}  // namespace
