#pragma once

#include <QFont>
#include <QString>

// Style-sheet declarations of the kit's Chinese face at a pixel size: the
// Windows name first, then the CJK face Linux has.
inline QString kitFontSheet(int pixelSize)
{
    return QStringLiteral("font-size:%1px;font-family:\"微软雅黑\",\"Noto Sans CJK SC\";").arg(pixelSize);
}

// The application's font at a pixel size, for what delegates paint.
inline QFont pixelFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}
