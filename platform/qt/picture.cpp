// WriteBitmapPNG: a bitmap's pixels as a PNG picture, through a file the program made with
// _lcreat, so the picture replaces the named file whole, or not at all, as a track file does.
#include "platform.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cerrno>

BOOL WriteBitmapPNG(HFILE hFile, HBITMAP hBitmap) {
    const zelk::gdi::Surface* s = zelk::gdi::bitmapSurface(hBitmap);
    if (!s) {
        zelk::kernel::failWrite(hFile, EINVAL);
        return FALSE;
    }
    const QImage image(reinterpret_cast<const uchar*>(s->pixels.data()), s->width, s->height,
                       static_cast<qsizetype>(s->width) * 4, QImage::Format_RGB32);
    // The whole picture is made before a byte is written; one that cannot be made spoils the
    // file, so that _lclose keeps the old one.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image) || bytes.size() > 0x7FFFFFFF) {
        zelk::kernel::failWrite(hFile, ENOMEM);
        return FALSE;
    }
    const LONG size = static_cast<LONG>(bytes.size());
    return _hwrite(hFile, bytes.constData(), size) == size ? TRUE : FALSE;
}
