#include "uikit/QRCodePixmap.h"
#include "uikit/VnDlgQRCode.h"
#include "uikit/VnFramelessDialog.h"

#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a QR reader makes of the picture, as a camera would read it.
QString decoded(const QPixmap& picture)
{
    QTemporaryDir dir;
    // Readers want the quiet zone the dialog's white page gives the code.
    QImage page(picture.width() + 80, picture.height() + 80, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawPixmap(40, 40, picture);
    }
    const QString path = dir.filePath(QStringLiteral("code.png"));
    if (!page.save(path))
        return QStringLiteral("<not saved>");
    QProcess reader;
    reader.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), path });
    if (!reader.waitForFinished(30000))
        return QStringLiteral("<no answer>");
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(QRCode, VersionTwoCodeIsA250PixelPictureOfTenPixelModulesThatReadsBack)
{
    const QString text = QStringLiteral("WIFI:S:vorn-demo;P:cam12345;;");
    const QPixmap picture = makeQRCodePixmap(text);
    ASSERT_EQ(picture.size(), QSize(250, 250)) << "25 modules of 10 pixels";
    const QImage image = picture.toImage();
    // The top-left finder: a black ring, a white ring, a black core; no quiet zone.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(35, 35), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(75, 5), QColor(Qt::white)) << "the separator after the finder";
    EXPECT_EQ(decoded(picture), text);
}

TEST(QRCode, EmptyTextGivesNoPicture)
{
    EXPECT_TRUE(makeQRCodePixmap(QString()).isNull());

    VnDlgQRCode dialog;
    dialog.setQRCodeText(QString());
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("lab_QRCode"))->pixmap(Qt::ReturnByValue).isNull());
}

TEST(QRCode, DialogShowsTheCodeWithItsInstructionsAndClosesByItsButton)
{
    VnFramelessDialog<VnDlgQRCode> frame;
    VnDlgQRCode* dialog = frame.content();
    EXPECT_EQ(dialog->size(), QSize(452, 411));
    dialog->setQRCodeText(QStringLiteral("vorn"));
    const auto* code = dialog->findChild<QLabel*>(QStringLiteral("lab_QRCode"));
    EXPECT_EQ(code->pixmap(Qt::ReturnByValue).size(), QSize(250, 250));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("请使用相机识别二维码"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("label_2"))->text(), QStringLiteral("连接过程大约需要1~2分钟"));

    QSignalSpy closed(dialog, &VnDlgQRCode::signalClose);
    frame.show();
    dialog->findChild<QPushButton*>(QStringLiteral("pBtn_Close"))->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame.isVisible());
}
