// Checks every pixel of a small surface against the expected picture, and prints both on failure.
#pragma once

#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

namespace zelk::test {

using zelk::gdi::Pixel;
using zelk::gdi::Surface;

// A surface of pseudo-random opaque pixels, the same for the same seed.
inline Surface patterned(int w, int h, std::uint32_t seed = 12345, int shift = 8) {
    Surface s;
    s.resize(w, h);
    for (Pixel& p : s.pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> shift);
    }
    return s;
}

inline std::string drawing(const Surface& s, Pixel paper) {
    std::ostringstream out;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) out << (s.at(x, y) == paper ? '.' : '#');
        out << '\n';
    }
    return out.str();
}

// Each pixel that `inked` marks must be `ink`, every other one `paper`.
inline ::testing::AssertionResult pixelsAre(const Surface& s, Pixel ink, Pixel paper,
                                            const std::function<bool(int, int)>& inked) {
    std::ostringstream wrong;
    int mismatches = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            Pixel want = inked(x, y) ? ink : paper;
            if (s.at(x, y) != want && mismatches++ < 8)
                wrong << " (" << x << "," << y << ")=" << std::hex << s.at(x, y) << std::dec;
        }
    if (mismatches == 0) return ::testing::AssertionSuccess();
    std::ostringstream want;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) want << (inked(x, y) ? '#' : '.');
        want << '\n';
    }
    return ::testing::AssertionFailure() << mismatches << " wrong pixels:" << wrong.str() << "\nexpected\n"
                                         << want.str() << "drawn\n"
                                         << drawing(s, paper);
}

inline ::testing::AssertionResult pixelsAre(const Surface& s, Pixel ink, Pixel paper, const std::vector<POINT>& inked) {
    return pixelsAre(s, ink, paper, [&](int x, int y) {
        return std::any_of(inked.begin(), inked.end(), [&](POINT p) { return p.x == x && p.y == y; });
    });
}

}  // namespace zelk::test
