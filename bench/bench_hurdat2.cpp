// A full-size HURDAT2 file (1,900 storms, about 55,000 lines, made at run time from the shared
// sample's storms with new ids) read and indexed, and the picker's line made for every storm;
// beside it the same file read by pandas, in the same run.
// Run: bash scripts/bench-hurdat2.sh (installs python3-pandas), or build-test/bench/bench_hurdat2.
// Counters: ms (the median read), extra_kib (the most memory in use beyond the file's own bytes),
// pandas_ms (the median of pandas' reads) and ratio (pandas_ms over ms).
#include "files/hurdat2.h"
#include "files/stormlist.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every allocation is counted, so the memory a read needs is known.
std::size_t g_live = 0;
std::size_t g_peak = 0;

constexpr int kStorms = 1900;
constexpr int kPickLineChars = 96;

std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Storm i is sample storm i % 7 with its first 1 to 69 positions, the year and number making a
// new id; that gives the whole archive's shape: 1,900 storms in about 55,000 lines.
std::string MakeFullSizeFile() {
    const std::string sample = ReadWhole(ZELK_HURDAT2_SAMPLE);
    STORMINDEX storms;
    FILEERROR error{};
    if (!IndexHurdat2(sample.data(), static_cast<long>(sample.size()), &storms, &error)) return {};
    std::string out;
    out.reserve(7u << 20);
    for (int i = 0; i < kStorms; ++i) {
        const STORMENTRY& s = storms.pStorms[i % storms.nStorms];
        const int nYear = 1851 + i / 11;
        const unsigned nPositions =
            std::min<unsigned>(static_cast<unsigned>(s.nPositions), 1 + static_cast<unsigned>(i * 7919) % 69);
        char szHeader[64];
        std::snprintf(szHeader, sizeof szHeader, "%.2s%02d%04d,%19.*s,%7u,\n", s.pId, i % 11 + 1, nYear,
                      static_cast<int>(s.cbName), s.pName, nPositions);
        out += szHeader;
        std::size_t at = sample.find('\n', static_cast<std::size_t>(s.nOffset)) + 1;
        for (unsigned n = 0; n < nPositions; ++n) {
            const std::size_t end = sample.find('\n', at);
            char szYear[5];
            std::snprintf(szYear, sizeof szYear, "%04d", nYear);
            out.append(szYear, 4).append(sample, at + 4, end + 1 - (at + 4));
            at = end + 1;
        }
    }
    FreeHurdat2Index(&storms);
    return out;
}

const std::string& FullSizeFile() {
    static const std::string text = MakeFullSizeFile();
    return text;
}

// What the program does on opening the file: the index, then one picker line for each storm.
// The caller frees the index.
std::size_t ReadAndFillPicker(const std::string& text, STORMINDEX* pStorms, std::vector<char>& lines) {
    FILEERROR error{};
    if (!IndexHurdat2(text.data(), static_cast<long>(text.size()), pStorms, &error)) return 0;
    lines.resize(static_cast<std::size_t>(pStorms->nStorms) * kPickLineChars);
    for (int i = 0; i < pStorms->nStorms; ++i)
        FormatStormLine(&pStorms->pStorms[i], lines.data() + static_cast<std::size_t>(i) * kPickLineChars,
                        kPickLineChars);
    return static_cast<std::size_t>(pStorms->nStorms);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ReadMs(const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    STORMINDEX storms;
    std::vector<char> lines;
    benchmark::DoNotOptimize(ReadAndFillPicker(text, &storms, lines));
    benchmark::ClobberMemory();
    FreeHurdat2Index(&storms);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The pandas script's timed reads of the file, in milliseconds; empty when it cannot run.
std::vector<double> PandasMs(const std::string& path, int nReads) {
    const std::string command = "/usr/bin/python3 " ZELK_PANDAS_SCRIPT " " + path + " " + std::to_string(nReads);
    std::vector<double> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    double seconds;
    while (std::fscanf(pipe, "%lf", &seconds) == 1) out.push_back(seconds * 1000.0);
    return pclose(pipe) == 0 ? out : std::vector<double>{};
}

void ReadIndexAndPickerLines(benchmark::State& state) {
    const std::string& text = FullSizeFile();
    for (auto _ : state) {
        // from nothing, as on each File > Open
        STORMINDEX storms;
        std::vector<char> lines;
        benchmark::DoNotOptimize(ReadAndFillPicker(text, &storms, lines));
        FreeHurdat2Index(&storms);
    }
    // The most memory in use at once beyond the file: what new counts, and the index's own block
    // (C memory from realloc, which new does not see), at its last and largest size.
    STORMINDEX storms;
    std::vector<char> lines;
    const std::size_t before = g_live;
    g_peak = g_live;
    ReadAndFillPicker(text, &storms, lines);
    const std::size_t index = storms.pStorms ? malloc_usable_size(storms.pStorms) : 0;
    state.counters["extra_kib"] = static_cast<double>(g_peak - before + index) / 1024.0;
    state.counters["storms"] = static_cast<double>(storms.nStorms);
    FreeHurdat2Index(&storms);
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.counters["file_mb"] = static_cast<double>(text.size()) / 1e6;
}

// Rounds of pandas' reads and ours in turn, so both see the same machine.
void VersusPandas(benchmark::State& state) {
    const std::string& text = FullSizeFile();
    char path[] = "/tmp/zelk-hurdat2-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        state.SkipWithError("the full-size file could not be written");
        return;
    }
    close(fd);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const std::vector<double> round = PandasMs(path, 3);
        if (round.empty()) {
            state.SkipWithError("pandas did not run: bash scripts/bench-hurdat2.sh installs python3-pandas");
            break;
        }
        theirs.insert(theirs.end(), round.begin(), round.end());
        std::vector<double> mine;
        for (int i = 0; i < 21; ++i) mine.push_back(ReadMs(text));
        ours.push_back(Median(mine));
        state.SetIterationTime(ours.back() / 1000.0);
    }
    unlink(path);
    if (ours.empty() || theirs.empty()) return;
    state.counters["ms"] = Median(ours);
    state.counters["pandas_ms"] = Median(theirs);
    state.counters["ratio"] = Median(theirs) / Median(ours);
}

// A season shown from the full-size file once the picker's list is made: 30 storms of 2030
// (copies of the sample's) put after the archive's, then the year read from the index.
void ReadSeasonOfThirty(benchmark::State& state) {
    const std::string& archive = FullSizeFile();
    std::string text = archive;
    FILEERROR error{};
    STORMINDEX storms;
    if (!IndexHurdat2(archive.data(), static_cast<long>(archive.size()), &storms, &error)) {
        state.SkipWithError("the full-size file did not index");
        return;
    }
    for (int n = 0; n < 30; ++n) {
        const STORMENTRY& s = storms.pStorms[n % 7];
        const std::size_t from = static_cast<std::size_t>(s.nOffset);
        const std::size_t to = static_cast<std::size_t>(storms.pStorms[n % 7 + 1].nOffset);
        std::string storm = archive.substr(from, to - from);
        char szId[16];
        std::snprintf(szId, sizeof szId, "AL%02d2030", n + 1);
        storm.replace(0, 8, szId);
        text += storm;
    }
    FreeHurdat2Index(&storms);
    if (!IndexHurdat2(text.data(), static_cast<long>(text.size()), &storms, &error)) {
        state.SkipWithError("the file with the season did not index");
        return;
    }
    static SEASON season;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadHurdat2Season(text.data(), static_cast<long>(text.size()), &storms,
                                                   storms.nStorms - 1, &season, &error));
        benchmark::ClobberMemory();
    }
    state.counters["file_mb"] = static_cast<double>(text.size()) / 1e6;
    state.counters["storms"] = season.nStorms;
    state.counters["positions"] = season.nPoints;
    FreeHurdat2Index(&storms);
}

int g_rounds = 5;

}  // namespace

// Counted as the allocator holds them: each block's usable size.
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    g_live += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_live);
    return p;
}

// GCC takes the free below for a mismatch, not seeing that this delete replaces the library's.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (p) g_live -= malloc_usable_size(p);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

int main(int argc, char** argv) {
    // --hurdat2_rounds=N: the rounds of pandas and ours (default 5).
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (std::sscanf(argv[i], "--hurdat2_rounds=%d", &g_rounds) != 1) argv[kept++] = argv[i];
    argc = kept;
    benchmark::RegisterBenchmark("ReadIndexAndPickerLines", ReadIndexAndPickerLines)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadSeasonOfThirty", ReadSeasonOfThirty)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("VersusPandas", VersusPandas)
        ->Iterations(g_rounds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
