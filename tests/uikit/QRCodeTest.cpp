/*
 * Tests the QR code picture maker and the dialog that shows it. makeQRCodePixmap is checked for
 * its size, the modules of the top-left finder and a round trip through a reader. It must also
 * give a null pixmap for empty text. VnDlgQRCode is checked inside VnFramelessDialog for its size
 * and labels, and its close button must emit signalClose once and hide the frame.
 */
#include "tests/support/QrCodeReader.h"
#include "uikit/QRCodePixmap.h"
#include "uikit/VnDlgQRCode.h"
#include "uikit/VnFramelessDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(QRCode, VersionTwoCodeIsA250PixelPictureOfTenPixelModulesThatReadsBack)
{
    const QString text = QStringLiteral("WIFI:S:vorn-demo;P:cam12345;;");
    const QPixmap picture = makeQRCodePixmap(text);
    // A version 2 code is 25 by 25 modules; at 10 pixels each that makes 250 pixels, with no
    // border added.
    ASSERT_EQ(picture.size(), QSize(250, 250)) << "25 modules of 10 pixels";
    const QImage image = picture.toImage();
    // The top-left finder: a black ring, a white ring, a black core; no quiet zone.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(35, 35), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(75, 5), QColor(Qt::white)) << "the separator after the finder";
    EXPECT_EQ(QString::fromUtf8(vntest::readQRCode(picture)), text);
}

TEST(QRCode, EmptyTextGivesNoPicture)
{
    EXPECT_TRUE(makeQRCodePixmap(QString()).isNull());

    VnDlgQRCode dialog;
    dialog.setQRCodeText(QString());
    // Empty text reaching the dialog must leave its code label without a picture.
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
