#pragma once

#include <QPixmap>
#include <QString>

// The text as a version-2 QR code (level L, 8-bit mode), one black or white
// pixel per module and no quiet zone, scaled to 250 pixels wide. A null pixmap
// for an empty text or a text the code cannot hold.
QPixmap makeQRCodePixmap(const QString& text);
