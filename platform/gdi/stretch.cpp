#include "platform/gdi/stretch.h"

#include "platform/gdi/state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace zelk::gdi {

namespace {

constexpr int kMaxExtent = 32768;

struct Span {
    int first = 0;
    int count = 0;
    bool operator==(const Span&) const = default;
};

Span spanOf(int d, int sourceExtent, int destinationExtent) {
    auto first = static_cast<int>(std::int64_t{d} * sourceExtent / destinationExtent);
    auto end = static_cast<int>(std::int64_t{d + 1} * sourceExtent / destinationExtent);
    return {first, std::max(end - first, 1)};
}

// A run of destination columns: `count` 1 copies `length` source pixels; more ANDs `count`
// source pixels into one destination pixel.
struct Piece {
    int destination, source, length, count;
};

enum class ColumnMode { Copy, Gather, Pieces };

// How the visible destination columns take their pixels from a line of source columns
// starting at `sourceFirst`.
struct ColumnPlan {
    ColumnMode mode = ColumnMode::Copy;
    int width = 0;
    int sourceFirst = 0;
    int sourceWidth = 0;
    int pieces = 0;
};

// Fixed storage for one call at a time; the program draws from one thread.
struct Scratch {
    std::array<int, kMaxExtent> column;
    std::array<Piece, kMaxExtent> piece;
    std::array<Pixel, kMaxExtent> combined;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

ColumnPlan planColumns(int firstColumn, int width, int sourceExtent, int destinationExtent) {
    ColumnPlan plan{ColumnMode::Copy, width, firstColumn, width, 0};
    if (sourceExtent == destinationExtent) return plan;
    Span start = spanOf(firstColumn, sourceExtent, destinationExtent);
    Span last = spanOf(firstColumn + width - 1, sourceExtent, destinationExtent);
    plan.sourceFirst = start.first;
    plan.sourceWidth = last.first + last.count - start.first;
    Scratch& s = scratch();
    if (destinationExtent > sourceExtent) {
        plan.mode = ColumnMode::Gather;
        for (int i = 0; i < width; ++i)
            s.column[i] = spanOf(firstColumn + i, sourceExtent, destinationExtent).first - start.first;
        return plan;
    }
    plan.mode = ColumnMode::Pieces;
    for (int i = 0; i < width; ++i) {
        Span span = spanOf(firstColumn + i, sourceExtent, destinationExtent);
        int source = span.first - start.first;
        Piece* previous = plan.pieces > 0 ? &s.piece[plan.pieces - 1] : nullptr;
        if (span.count == 1 && previous != nullptr && previous->count == 1 &&
            previous->source + previous->length == source) {
            ++previous->length;
        } else {
            s.piece[plan.pieces++] = Piece{i, source, 1, span.count};
        }
    }
    return plan;
}

void applyColumns(const ColumnPlan& plan, const Pixel* line, Pixel* out) {
    const Scratch& s = scratch();
    switch (plan.mode) {
    case ColumnMode::Copy:
        std::memcpy(out, line, static_cast<std::size_t>(plan.width) * sizeof(Pixel));
        break;
    case ColumnMode::Gather:
        for (int i = 0; i < plan.width; ++i) out[i] = line[s.column[i]];
        break;
    case ColumnMode::Pieces:
        for (int p = 0; p < plan.pieces; ++p) {
            const Piece& piece = s.piece[p];
            const Pixel* from = line + piece.source;
            if (piece.count == 1) {
                std::memcpy(out + piece.destination, from, static_cast<std::size_t>(piece.length) * sizeof(Pixel));
                continue;
            }
            Pixel v = from[0];
            for (int k = 1; k < piece.count; ++k) v &= from[k];
            out[piece.destination] = v;
        }
        break;
    }
}

// The source line of a destination row: one source row, or several ANDed together.
const Pixel* sourceLine(const Surface& source, int x, int width, Span rows) {
    const Pixel* first = source.row(rows.first) + x;
    if (rows.count == 1) return first;
    Pixel* combined = scratch().combined.data();
    std::copy(first, first + width, combined);
    for (int r = 1; r < rows.count; ++r) {
        const Pixel* row = source.row(rows.first + r) + x;
        for (int i = 0; i < width; ++i) combined[i] &= row[i];
    }
    return combined;
}

}  // namespace

void stretchPixels(Surface& destination, Box to, Box visible, const Surface& source, Box from) {
    visible = visible.intersect(to).intersect(boundsOf(destination));
    if (visible.empty()) return;
    ColumnPlan plan = planColumns(visible.left - to.left, visible.width(), from.width(), to.width());
    int sourceX = from.left + plan.sourceFirst;
    std::size_t rowBytes = static_cast<std::size_t>(plan.width) * sizeof(Pixel);
    Span previous{};
    for (int y = visible.top; y < visible.bottom; ++y) {
        Span rows = spanOf(y - to.top, from.height(), to.height());
        Pixel* out = destination.row(y) + visible.left;
        if (y > visible.top && rows == previous) {
            std::memcpy(out, destination.row(y - 1) + visible.left, rowBytes);
            continue;
        }
        applyColumns(plan, sourceLine(source, sourceX, plan.sourceWidth, {from.top + rows.first, rows.count}), out);
        previous = rows;
    }
}

}  // namespace zelk::gdi

using namespace zelk::gdi;

namespace {

// A 16-bit origin and extent as one box; false for a negative extent (mirroring is not drawn).
bool boxOf(int x, int y, int w, int h, Box& box) {
    auto x16 = static_cast<int16_t>(x), y16 = static_cast<int16_t>(y);
    auto w16 = static_cast<int16_t>(w), h16 = static_cast<int16_t>(h);
    box = {x16, y16, x16 + w16, y16 + h16};
    return w16 >= 0 && h16 >= 0;
}

}  // namespace

// Refused: a raster operation other than SRCCOPY, a negative extent, a source rectangle not
// wholly inside the source surface, and a source overlapping the destination on one surface.
BOOL StretchBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int XSrc, int YSrc,
                int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    DeviceContext* to = deviceContexts().find(hDestDC);
    DeviceContext* from = deviceContexts().find(hSrcDC);
    Surface* destination = to != nullptr ? drawSurface(*to) : nullptr;
    Surface* source = from != nullptr ? drawSurface(*from) : nullptr;
    Box toBox, fromBox;
    bool extentsOk = boxOf(X, Y, nWidth, nHeight, toBox) && boxOf(XSrc, YSrc, nSrcWidth, nSrcHeight, fromBox);
    if (destination == nullptr || source == nullptr || dwRop != SRCCOPY || !extentsOk) return FALSE;
    bool inside = fromBox.left >= 0 && fromBox.top >= 0 && fromBox.right <= source->width &&
                  fromBox.bottom <= source->height;
    if (!inside) return FALSE;
    if (toBox.empty() || fromBox.empty()) return TRUE;
    Box visible = drawableBox(*to, *destination).intersect(toBox);
    if (destination == source && !visible.intersect(fromBox).empty()) return FALSE;
    stretchPixels(*destination, toBox, visible, *source, fromBox);
    return TRUE;
}
