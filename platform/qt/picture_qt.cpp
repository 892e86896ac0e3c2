// SaveBitmapFile: a bitmap's pixels as a PNG file, through a temporary file renamed into place.
#include "platform.h"
#include "platform/gdi/surface.h"
#include "platform/qt/convert.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

// Encodes the surface's pixels straight from memory into a QSaveFile, whose commit() alone puts
// the result under the given name; a failure before that leaves an existing file as it was.
BOOL SaveBitmapFile(HBITMAP hBitmap, LPCSTR lpszFileName) {
    const zelk::gdi::Surface* s = zelk::gdi::bitmapSurface(hBitmap);
    if (!s || !lpszFileName || !*lpszFileName) return FALSE;
    // The image borrows the pixels without a copy; a row takes width * 4 bytes, so 400 for a width
    // of 100.
    const QImage image(reinterpret_cast<const uchar*>(s->pixels.data()), s->width, s->height,
                       static_cast<qsizetype>(s->width) * 4, QImage::Format_RGB32);
    QSaveFile file(zelk::qt::toQString(lpszFileName));
    if (!file.open(QIODevice::WriteOnly)) return FALSE;
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return FALSE;
    }
    return file.commit() ? TRUE : FALSE;
}
