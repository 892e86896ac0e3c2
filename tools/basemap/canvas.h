// The base map's pixel grid, its colour indices and the geometry every part of the generator shares.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::basemap {

inline constexpr int kWidth = 565;
inline constexpr int kHeight = 375;
inline constexpr int kMapLastX = 549;  // map area x 0..549
inline constexpr int kMapLastY = 357;  // map area y 0..357
inline constexpr int kMapWidth = kMapLastX + 1;
inline constexpr int kMapHeight = kMapLastY + 1;
inline constexpr double kPixelsPerDegree = 13.8;
inline constexpr double kWestEdge = 100.0;  // degrees west at x = 0
inline constexpr double kNorthEdge = 40.0;  // degrees north at y = 0

// Colour indices of the standard 16-colour table, named by what they paint on the map.
enum Colour : std::uint8_t {
    kBlack = 0,
    kDarkGreen = 2,
    kGrey = 7,
    kLightGrey = 8,
    kGreen = 10,
    kYellow = 11,
    kBlue = 12,
    kMagenta = 13,
    kCyan = 14,
};

struct Rgb {
    std::uint8_t r, g, b;
};

// Indices 7 and 8 are dark grey and light grey, in that order, as the map's colour roles need.
inline constexpr std::array<Rgb, 16> kPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// A picture of colour indices, row 0 at the top.
class Canvas {
public:
    Canvas(int width, int height, std::uint8_t fill)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, std::uint8_t colour) { pixels_[index(x, y)] = colour; }
    void fill(int x0, int y0, int x1, int y1, std::uint8_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, colour);
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// Pixel columns of the meridians 99..61 W; the drawn lines of 80, 75, 70 and 65 W stand one pixel left.
inline int meridianX(int k) {
    const int x = 138 * k / 10;
    return (k == 20 || k == 25 || k == 30 || k == 35) ? x - 1 : x;
}

// Pixel rows of the parallels 39..15 N.
inline int parallelY(int k) { return 138 * k / 10; }

}  // namespace zelk::basemap
