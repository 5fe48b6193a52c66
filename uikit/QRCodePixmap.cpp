/*
 * Encodes the text with libqrencode and turns the module grid into a pixmap: one indexed pixel per
 * module, then scaled up without smoothing.
 */
#include "QRCodePixmap.h"

#include <QImage>

#include <memory>

#include <qrencode.h>

QPixmap makeQRCodePixmap(const QString& text)
{
    if (text.isEmpty())
        return QPixmap();
    // Text is UTF-8 throughout the client, so the reader gets the same bytes.
    const QByteArray bytes = text.toUtf8();
    // The unique_ptr frees the code with QRcode_free on every return path below.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 2, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return QPixmap();
    const int width = code->width;
    QImage image(width, width, QImage::Format_Indexed8);
    image.setColorTable({ qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 0) });
    image.fill(0);
    for (int i = 0; i < width; ++i) {
        uchar* line = image.scanLine(i);
        for (int j = 0; j < width; ++j)
            line[j] = (code->data[i * width + j] & 1) ? 1 : 0;
    }
    // Nearest-neighbour scaling keeps module edges sharp; a 25-module version-2 code becomes 250
    // pixels, ten per module.
    return QPixmap::fromImage(image.scaledToWidth(250, Qt::FastTransformation));
}
