/*
 * Turns the layer's Windows-1252 text into Qt strings and back, with UTF-16 as the step between,
 * so bytes are never read as UTF-8.
 */
#include "platform/qt/convert.h"

#include "platform/kernel/codepage.h"

namespace zelk::qt {

QString toQString(std::string_view text) {
    const std::u16string wide = kernel::fromWindows1252(text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string fromQString(const QString& text) {
    return kernel::toWindows1252(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

}  // namespace zelk::qt
