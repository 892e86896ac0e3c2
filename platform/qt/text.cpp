#include "platform/qt/text.h"

#include "platform/gdi/printer.h"
#include "platform/qt/convert.h"

#include "platform/gdi/state.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace zelk::qt {

QFont deviceFont(int pixelHeight) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    return f;
}

namespace {

// The smallest pixel size at which the system's sans face stays legible drawn without smoothing.
constexpr int kSmallestLegiblePixels = 9;

// "Small Fonts" is the system's smallest legible font: the theme's own when it has one smaller than
// its general font (Qt's generic theme has none and answers with the general font), else the
// general font's face at 9 pixels. Any other face is asked for by name.
QFont faceFont(std::string_view face, int pixelHeight) {
    QFont f(toQString(face));
    int smallest = kSmallestLegiblePixels;
    if (face == "Small Fonts") {
        const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        f = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
        if (QFontInfo(f).pixelSize() >= QFontInfo(general).pixelSize()) f = general;
        else smallest = QFontInfo(f).pixelSize();
    }
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : smallest);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Qt renders the glyphs into the surface's own pixels, so what a page shows is still the
// surface, pixel for pixel; the layer has no font engine of its own.
class QtTextRenderer final : public gdi::TextRenderer {
public:
    POINT extent(std::string_view text, int pixelHeight) override {
        const QFontMetrics m(deviceFont(pixelHeight));
        return {static_cast<int16_t>(m.horizontalAdvance(toQString(text))), static_cast<int16_t>(m.height())};
    }
    void draw(gdi::Surface& s, gdi::Box clip, int x, int y, std::string_view text, int pixelHeight) override {
        QImage image(reinterpret_cast<uchar*>(s.pixels.data()), s.width, s.height, static_cast<qsizetype>(s.width) * 4,
                     QImage::Format_RGB32);
        QPainter p(&image);
        p.setClipRect(QRect(clip.left, clip.top, clip.width(), clip.height()));
        const QFont font = deviceFont(pixelHeight);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(x, y + QFontMetrics(font).ascent(), toQString(text));
    }
    // Each character drawn alone, without smoothing, into a cell of its own, and read back a bit a pixel.
    bool glyphs(std::string_view face, int pixelHeight, gdi::FontGlyphs& out) override {
        const QFont font = faceFont(face, pixelHeight);
        const QFontMetrics m(font);
        if (m.height() <= 0 || m.height() > gdi::kMaxGlyphPixels) return false;
        out.height = m.height();
        QImage cell(gdi::kMaxGlyphPixels * 2, gdi::kMaxGlyphPixels, QImage::Format_RGB32);
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            const QString text = c < 32 ? QString() : toQString(std::string_view(&ch, 1));
            const int advance = text.isEmpty() ? 0 : m.horizontalAdvance(text);
            out.advance[c] = static_cast<std::uint8_t>(std::min(advance, 255));
            cell.fill(Qt::white);
            {
                QPainter p(&cell);
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(0, m.ascent(), text);
            }
            for (int y = 0; y < gdi::kMaxGlyphPixels; ++y) {
                std::uint32_t bits = 0;
                for (int x = 0; x < gdi::kMaxGlyphPixels && x < advance; ++x)
                    if (qGray(cell.pixel(x, y)) < 128) bits |= std::uint32_t{1} << x;
                out.rows[c][y] = y < out.height ? bits : 0;
            }
        }
        return true;
    }
};

QtTextRenderer g_renderer;

}  // namespace

void installTextRenderer() { gdi::setTextRenderer(&g_renderer); }
void removeTextRenderer() { gdi::setTextRenderer(nullptr); }

}  // namespace zelk::qt
