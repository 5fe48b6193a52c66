/*
 * Checks that VnApplication::InstallTranslators makes both the client's own texts and Qt's widget
 * dialogs Chinese, and that this ends with the owner object. A non-native folder dialog is the
 * probe: its Cancel button text and look-in label are read back by object name.
 */
#include "app/VnApplication.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Qt's own folder dialog, as the settings page opens it, but drawn by Qt.
struct FolderDialogTexts {
    QString cancel;
    QString lookIn;
};

FolderDialogTexts folderDialogTexts()
{
    QFileDialog dialog(nullptr, QStringLiteral("x"));
    // DontUseNativeDialog makes Qt build its own child widgets, which findChild can then find as
    // "buttonBox" and "lookInLabel".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return { buttons->button(QDialogButtonBox::Cancel)->text(),
        dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text() };
}

} // namespace

TEST(Translations, TheClientsTextsAndQtsDialogsAreChinese)
{
    VnApplication::RegisterResourceBundles();
    {
        // The translators are installed with this owner, which is destroyed at the closing brace
        // below.
        QObject owner;
        VnApplication::InstallTranslators(&owner);
        const FolderDialogTexts texts = folderDialogTexts();
        EXPECT_EQ(texts.cancel, QStringLiteral("取消"));
        EXPECT_EQ(texts.lookIn, QStringLiteral("查找范围："));
        EXPECT_EQ(QCoreApplication::translate("WgtLogin", "Get the verification code"), QStringLiteral("获取验证码"));
    }
    // The translators leave with their owner.
    const FolderDialogTexts texts = folderDialogTexts();
    // With the owner gone, the same dialog and text show Qt's and the client's English again.
    EXPECT_EQ(texts.cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(QCoreApplication::translate("WgtLogin", "Get the verification code"),
        QStringLiteral("Get the verification code"));
}
