#include "app/VnApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(ResourceBundles, StyleSheetAndChineseTranslationsAreReachable)
{
    VnApplication::RegisterResourceBundles();

    QFile qss(QStringLiteral(":/Assets/Qss/Oravin.qss"));
    ASSERT_TRUE(qss.open(QIODevice::ReadOnly));
    EXPECT_FALSE(qss.readAll().trimmed().isEmpty());

    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/Oravin/Assets/transtrator/vms_zh.qm")));
    EXPECT_EQ(translator.translate("WgtLogin", "Get the verification code"), QStringLiteral("获取验证码"));
}
