#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vntest {

// What a QR reader (zbarimg) makes of the picture, as a camera would read it,
// without the reader's own line end.
inline QByteArray readQRCode(const QPixmap& picture)
{
    QTemporaryDir dir;
    // Readers want the quiet zone a white page gives the code.
    QImage page(picture.width() + 80, picture.height() + 80, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawPixmap(40, 40, picture);
    }
    const QString path = dir.filePath(QStringLiteral("code.png"));
    if (!page.save(path))
        return "<not saved>";
    QProcess reader;
    reader.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), path });
    if (!reader.waitForFinished(30000))
        return "<no answer>";
    QByteArray out = reader.readAllStandardOutput();
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

} // namespace vntest
