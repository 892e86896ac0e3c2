// Text crossing into Qt: the layer's 8-bit text in one place.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zelk::qt {

QString toQString(std::string_view text);
std::string fromQString(const QString& text);

}  // namespace zelk::qt
