#include "platform/gdi/stretch.h"

#include "platform/gdi/state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace zelk::gdi {

namespace {

constexpr int kMaxExtent = 32768;

// Four pixels in one 16-byte register (every x86-64), or eight in a 32-byte one (AVX2).
typedef Pixel Quad __attribute__((vector_size(16)));
typedef Pixel Oct __attribute__((vector_size(32)));

Quad loadQuad(const Pixel* p) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}

void storeQuad(Pixel* p, Quad q) { std::memcpy(p, &q, sizeof q); }

struct Span {
    int first = 0;
    int count = 0;
    bool operator==(const Span&) const = default;
};

// Extents are at most 32767, so the products stay below 2^31.
Span spanOf(int d, int sourceExtent, int destinationExtent) {
    int first = d * sourceExtent / destinationExtent;
    int end = (d + 1) * sourceExtent / destinationExtent;
    return {first, std::max(end - first, 1)};
}

// The spans of destination pixels d, d + 1, ... in turn, as spanOf gives them, with the
// divisions done once: each step adds the whole and the rest of S / D to the span's end.
class SpanWalk {
public:
    SpanWalk(int d, int sourceExtent, int destinationExtent)
        : first_(d * sourceExtent / destinationExtent),
          end_((d + 1) * sourceExtent / destinationExtent),
          endRest_((d + 1) * sourceExtent % destinationExtent),
          whole_(sourceExtent / destinationExtent),
          rest_(sourceExtent % destinationExtent),
          extent_(destinationExtent) {}

    Span span() const { return {first_, std::max(end_ - first_, 1)}; }

    void next() {
        first_ = end_;
        end_ += whole_;
        endRest_ += rest_;
        if (endRest_ >= extent_) {
            endRest_ -= extent_;
            ++end_;
        }
    }

private:
    int first_, end_, endRest_, whole_, rest_, extent_;
};

// Shrinking: a run of destination columns copied from `length` source pixels, then, when
// `merged` is 2 or more, one destination pixel that ANDs the next `merged` source pixels.
struct Piece {
    int destination, source, length, merged;
};

enum class ColumnMode { Copy, Repeat, Pieces };

// How the visible destination columns take their pixels from a line of `sourceWidth` source
// columns starting at `sourceFirst`. Enlarging repeats source pixel j over the destination
// columns [runStart[j], runStart[j + 1]); `longestRun` picks how wide each store may be.
struct ColumnPlan {
    ColumnMode mode = ColumnMode::Copy;
    int width = 0;
    int sourceFirst = 0;
    int sourceWidth = 0;
    int pieces = 0;
    int longestRun = 0;
};

// Fixed storage for one call at a time; the program draws from one thread.
struct Scratch {
    std::array<int, kMaxExtent + 1> runStart;
    std::array<Piece, kMaxExtent> piece;
    std::array<Pixel, kMaxExtent> combined;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

void planRepeat(ColumnPlan& plan, int firstColumn, int sourceExtent, int destinationExtent) {
    int* runStart = scratch().runStart.data();
    int j = 0;
    runStart[0] = 0;
    SpanWalk walk(firstColumn, sourceExtent, destinationExtent);
    for (int i = 1; i < plan.width; ++i) {
        walk.next();
        int source = walk.span().first - plan.sourceFirst;
        if (source == j) continue;
        runStart[++j] = i;
        plan.longestRun = std::max(plan.longestRun, i - runStart[j - 1]);
    }
    runStart[j + 1] = plan.width;
    plan.longestRun = std::max(plan.longestRun, plan.width - runStart[j]);
}

void planPieces(ColumnPlan& plan, int firstColumn, int sourceExtent, int destinationExtent) {
    Piece* piece = nullptr;
    SpanWalk walk(firstColumn, sourceExtent, destinationExtent);
    for (int i = 0; i < plan.width; ++i, walk.next()) {
        Span span = walk.span();
        bool open = piece != nullptr && piece->merged == 0;
        if (open && span.count == 1) {
            ++piece->length;
        } else if (open) {
            piece->merged = span.count;
        } else {
            piece = &scratch().piece[plan.pieces++];
            int source = span.first - plan.sourceFirst;
            *piece = span.count == 1 ? Piece{i, source, 1, 0} : Piece{i, source, 0, span.count};
        }
    }
}

ColumnPlan planColumns(int firstColumn, int width, int sourceExtent, int destinationExtent) {
    ColumnPlan plan{ColumnMode::Copy, width, firstColumn, width, 0, 1};
    if (sourceExtent == destinationExtent) return plan;
    Span start = spanOf(firstColumn, sourceExtent, destinationExtent);
    Span last = spanOf(firstColumn + width - 1, sourceExtent, destinationExtent);
    plan.sourceFirst = start.first;
    plan.sourceWidth = last.first + last.count - start.first;
    plan.mode = destinationExtent > sourceExtent ? ColumnMode::Repeat : ColumnMode::Pieces;
    if (plan.mode == ColumnMode::Repeat) {
        planRepeat(plan, firstColumn, sourceExtent, destinationExtent);
    } else {
        planPieces(plan, firstColumn, sourceExtent, destinationExtent);
    }
    return plan;
}

// Each run is stored `Quads` registers wide from its start; the overshoot lies inside the next
// run, which is stored after it. Runs too close to the row's end are filled exactly.
template <int Quads>
void repeatRuns(const ColumnPlan& plan, const Pixel* line, Pixel* out) {
    // held apart from the plan: a pixel store could alias its ints and force a reload per run
    const int* runStart = scratch().runStart.data();
    const int width = plan.width, sourceWidth = plan.sourceWidth;
    int j = 0;
    for (; Quads > 0 && j < sourceWidth && runStart[j] + 4 * Quads <= width; ++j) {
        Quad q = Quad{} + line[j];
        for (int k = 0; k < Quads; ++k) storeQuad(out + runStart[j] + 4 * k, q);
    }
    for (; j < sourceWidth; ++j) std::fill(out + runStart[j], out + runStart[j + 1], line[j]);
}

void repeatColumns(const ColumnPlan& plan, const Pixel* line, Pixel* out) {
    if (plan.longestRun <= 4) {
        repeatRuns<1>(plan, line, out);
    } else if (plan.longestRun <= 8) {
        repeatRuns<2>(plan, line, out);
    } else {
        repeatRuns<0>(plan, line, out);
    }
}

// A destination row's source: one line, or two lines ANDed pixel by pixel (`Two`). Inlined
// into each kernel, so that no register wider than the caller's target crosses a call.
template <bool Two>
struct Lines {
    const Pixel* a;
    const Pixel* b;

    [[gnu::always_inline]] Lines plus(int k) const { return {a + k, Two ? b + k : nullptr}; }
    [[gnu::always_inline]] Pixel at(int k) const { return Two ? a[k] & b[k] : a[k]; }
    // Through a reference: a 32-byte register returned by value would change the portable ABI.
    template <typename V>
    [[gnu::always_inline]] void load(V& v, int k) const {
        std::memcpy(&v, a + k, sizeof v);
        if constexpr (Two) {
            V w;
            std::memcpy(&w, b + k, sizeof w);
            v &= w;
        }
    }
};

// Pixels [0, n) of `from` stored at `to` in whole registers, the last one overlapping the one
// before it, so that nothing is read or written outside the run.
template <typename V, bool Two>
[[gnu::always_inline]] inline void copyRun(Pixel* to, Lines<Two> from, int n) {
    constexpr int kLanes = sizeof(V) / sizeof(Pixel);
    if (n < kLanes) {
        if constexpr (kLanes > 4) {
            if (n >= 4) return copyRun<Quad, Two>(to, from, n);
        }
        for (int k = 0; k < n; ++k) to[k] = from.at(k);
        return;
    }
    int k = 0;
    V v;
    for (; k + kLanes <= n; k += kLanes) {
        from.load(v, k);
        std::memcpy(to + k, &v, sizeof v);
    }
    if (k < n) {
        from.load(v, n - kLanes);
        std::memcpy(to + n - kLanes, &v, sizeof v);
    }
}

// A run of at least kLanes - 1 pixels before a merged one ends in a register whose top lane is the
// merged pixel: the lane ANDs the `merged` source pixels, the others keep the run's, in one store.
template <typename V, bool Two>
[[gnu::always_inline]] inline void runAndMerged(Pixel* to, Lines<Two> from, int length, int merged) {
    constexpr int kLanes = sizeof(V) / sizeof(Pixel);
    V keep = V{} - 1, v, w;
    keep[kLanes - 1] = 0;
    int base = length - (kLanes - 1);
    for (int k = 0; k < base; k += kLanes) {
        from.load(v, k);
        std::memcpy(to + k, &v, sizeof v);
    }
    from.load(v, base);
    for (int j = 1; j < merged; ++j) {
        from.load(w, base + j);
        v &= w | keep;
    }
    std::memcpy(to + base, &v, sizeof v);
}

template <typename V, bool Two>
[[gnu::always_inline]] inline void mergeColumns(const ColumnPlan& plan, Lines<Two> line, Pixel* out) {
    constexpr int kLanes = sizeof(V) / sizeof(Pixel);
    const Piece* pieces = scratch().piece.data();
    const int count = plan.pieces;
    for (int p = 0; p < count; ++p) {
        const Piece& piece = pieces[p];
        Lines<Two> from = line.plus(piece.source);
        Pixel* to = out + piece.destination;
        if (piece.merged != 0 && piece.length >= kLanes - 1) {
            runAndMerged<V>(to, from, piece.length, piece.merged);
            continue;
        }
        copyRun<V>(to, from, piece.length);
        if (piece.merged == 0) continue;
        Pixel v = from.at(piece.length);
        for (int k = 1; k < piece.merged; ++k) v &= from.at(piece.length + k);
        to[piece.length] = v;
    }
}

// Copying or shrinking the columns of one or two lines, with registers of type V.
template <typename V, bool Two>
[[gnu::always_inline]] inline void copyOrMerge(const ColumnPlan& plan, Lines<Two> line, Pixel* out) {
    if (plan.mode == ColumnMode::Copy) {
        copyRun<V>(out, line, plan.width);
    } else {
        mergeColumns<V>(plan, line, out);
    }
}

template <bool Two>
void copyOrMergePortable(const ColumnPlan& plan, Lines<Two> line, Pixel* out) {
    copyOrMerge<Quad>(plan, line, out);
}

// Stores into rows not yet cached cost by the instruction, so eight pixels a store beat four.
template <bool Two>
__attribute__((target("avx2"))) void copyOrMergeWide(const ColumnPlan& plan, Lines<Two> line, Pixel* out) {
    copyOrMerge<Oct>(plan, line, out);
}

void andRows(Pixel* to, const Pixel* a, const Pixel* b, int width) {
    int i = 0;
    for (; i + 4 <= width; i += 4) storeQuad(to + i, loadQuad(a + i) & loadQuad(b + i));
    for (; i < width; ++i) to[i] = a[i] & b[i];
}

// The columns of one line, or of the AND of two lines; enlarging repeats the AND of two lines.
template <bool Two>
void applyColumns(const ColumnPlan& plan, Lines<Two> line, Pixel* out, bool wide) {
    if (plan.mode == ColumnMode::Repeat) {
        const Pixel* repeated = line.a;
        if constexpr (Two) {
            andRows(scratch().combined.data(), line.a, line.b, plan.sourceWidth);
            repeated = scratch().combined.data();
        }
        repeatColumns(plan, repeated, out);
    } else if (wide) {
        copyOrMergeWide(plan, line, out);
    } else {
        copyOrMergePortable(plan, line, out);
    }
}

// One destination row from the source rows it covers; one or two rows go straight to the columns,
// more are ANDed into fixed storage first.
void stretchRow(const ColumnPlan& plan, const Surface& source, int x, Span rows, Pixel* out, bool wide) {
    const Pixel* first = source.row(rows.first) + x;
    if (rows.count == 1) {
        applyColumns<false>(plan, {first, nullptr}, out, wide);
        return;
    }
    const Pixel* second = source.row(rows.first + 1) + x;
    if (rows.count == 2) {
        applyColumns<true>(plan, {first, second}, out, wide);
        return;
    }
    Pixel* combined = scratch().combined.data();
    andRows(combined, first, second, plan.sourceWidth);
    for (int r = 2; r < rows.count; ++r) andRows(combined, combined, source.row(rows.first + r) + x, plan.sourceWidth);
    applyColumns<false>(plan, {combined, nullptr}, out, wide);
}

// An unscaled copy of whole rows of one surface onto whole rows of another: both lie back to back
// in memory, so the lot is one copy.
bool copiesWholeRows(const ColumnPlan& plan, const Surface& destination, const Surface& source, int sourceX, Box to,
                     Box from) {
    return plan.mode == ColumnMode::Copy && to.height() == from.height() && sourceX == 0 &&
           plan.width == destination.width && plan.width == source.width;
}

}  // namespace

void stretchPixels(Surface& destination, Box to, Box visible, const Surface& source, Box from) {
    visible = visible.intersect(to).intersect(boundsOf(destination));
    if (visible.empty()) return;
    ColumnPlan plan = planColumns(visible.left - to.left, visible.width(), from.width(), to.width());
    int sourceX = from.left + plan.sourceFirst;
    if (copiesWholeRows(plan, destination, source, sourceX, to, from)) {
        std::size_t pixels = static_cast<std::size_t>(visible.height()) * plan.width;
        std::memcpy(destination.row(visible.top), source.row(from.top + visible.top - to.top), pixels * sizeof(Pixel));
        return;
    }
    std::size_t rowBytes = static_cast<std::size_t>(plan.width) * sizeof(Pixel);
    Span previous{};
    bool wide = usesWideRegisters();
    SpanWalk walk(visible.top - to.top, from.height(), to.height());
    for (int y = visible.top; y < visible.bottom; ++y, walk.next()) {
        Span rows = walk.span();
        Pixel* out = destination.row(y) + visible.left;
        if (y > visible.top && rows == previous) {
            std::memcpy(out, destination.row(y - 1) + visible.left, rowBytes);
            continue;
        }
        stretchRow(plan, source, sourceX, {from.top + rows.first, rows.count}, out, wide);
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
BOOL StretchBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int XSrc, int YSrc, int nSrcWidth,
                int nSrcHeight, DWORD dwRop) {
    DeviceContext* to = deviceContexts().find(hDestDC);
    DeviceContext* from = deviceContexts().find(hSrcDC);
    Surface* destination = to != nullptr ? drawSurface(*to) : nullptr;
    Surface* source = from != nullptr ? drawSurface(*from) : nullptr;
    Box toBox, fromBox;
    bool extentsOk = boxOf(X, Y, nWidth, nHeight, toBox) && boxOf(XSrc, YSrc, nSrcWidth, nSrcHeight, fromBox);
    if (destination == nullptr || source == nullptr || dwRop != SRCCOPY || !extentsOk) return FALSE;
    bool inside =
        fromBox.left >= 0 && fromBox.top >= 0 && fromBox.right <= source->width && fromBox.bottom <= source->height;
    if (!inside) return FALSE;
    if (toBox.empty() || fromBox.empty()) return TRUE;
    Box visible = drawableBox(*to, *destination).intersect(toBox);
    if (destination == source && !visible.intersect(fromBox).empty()) return FALSE;
    stretchPixels(*destination, toBox, visible, *source, fromBox);
    return TRUE;
}
