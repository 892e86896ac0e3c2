#include "tools/icon-png/icon_png.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

namespace zelk::iconpng {
namespace {

// The icon's first kSize by kSize image; a null image when it has none.
QImage pickImage(QImageReader& reader) {
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) continue;
        const QImage image = reader.read();
        if (image.width() == kSize && image.height() == kSize) return image;
    }
    return {};
}

std::string writePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return "cannot write " + path.toStdString();
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) return "cannot encode PNG: " + writer.errorString().toStdString();
    // Written under a temporary name and renamed: a failed build leaves no half-written icon.
    if (!file.commit()) return "cannot write " + path.toStdString();
    return {};
}

}  // namespace

std::string convertIcoToPng(const std::string& icoPath, const std::string& pngPath) {
    QImageReader reader(QString::fromStdString(icoPath), "ico");
    if (!reader.canRead()) return icoPath + ": not a readable icon (" + reader.errorString().toStdString() + ")";
    const QImage image = pickImage(reader);
    if (image.isNull()) return icoPath + ": no " + std::to_string(kSize) + " by " + std::to_string(kSize) + " image";
    return writePng(image.convertToFormat(QImage::Format_ARGB32), QString::fromStdString(pngPath));
}

}  // namespace zelk::iconpng
