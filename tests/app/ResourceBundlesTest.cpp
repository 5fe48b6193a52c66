/*
 * Registers the resource bundles and reads from them directly. The stylesheet must open and have
 * content. The Chinese translation file must load into a QTranslator and translate a login text.
 */
#include "app/VnApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <gtest/gtest.h>

#include <utility>

TEST(ResourceBundles, StyleSheetAndChineseTranslationsAreReachable)
{
    VnApplication::RegisterResourceBundles();

    QFile qss(QStringLiteral(":/Assets/Qss/Oravin.qss"));
    ASSERT_TRUE(qss.open(QIODevice::ReadOnly));
    EXPECT_FALSE(qss.readAll().trimmed().isEmpty());

    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/Oravin/Assets/transtrator/vms_zh.qm")));
    EXPECT_EQ(translator.translate("WgtLogin", "Get the verification code"), QStringLiteral("获取验证码"));

    // Texts written in Chinese still need their entry: without one a translator returns nothing.
    const std::pair<const char*, const char*> kept[] = {
        { "ZRSuspectAlertDlg", "积分只能是不小于0的整数" },
        { "ZRSuspectAlertDlg", "积分修改成功" },
        { "ZRSuspectAlertDlg", "积分修改失败，请稍后重试" },
        { "DigitalStoreSettingsWidget", "微信通知设置失败，请稍后重试" },
    };
    // Each text must come back unchanged, which proves the file holds an entry for it rather than
    // none.
    for (const auto& [context, text] : kept)
        EXPECT_EQ(translator.translate(context, text), QString::fromUtf8(text)) << context;
}
