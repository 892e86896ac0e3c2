#include "platform/qt/text.h"

#include "platform/gdi/printer.h"
#include "platform/qt/convert.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace zelk::qt {
namespace {

QFont deviceFont(int pixelHeight) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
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
};

QtTextRenderer g_renderer;

}  // namespace

void installTextRenderer() { gdi::setTextRenderer(&g_renderer); }
void removeTextRenderer() { gdi::setTextRenderer(nullptr); }

}  // namespace zelk::qt
