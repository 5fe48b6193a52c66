#include "uikit/UiKitSetup.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

// The Windows font names in the client's texts and style sheets draw Chinese with a CJK face.
TEST(FontSubstitution, WindowsChineseFontNamesUseTheCjkFace)
{
    uikit::InstallFontSubstitutions();
    for (const QString& family : { QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑") }) {
        SCOPED_TRACE(family.toStdString());
        const QFont font(family);
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Noto Sans CJK SC"));
        for (const QChar c : QStringLiteral("确定取消加载中"))
            EXPECT_TRUE(QFontMetrics(font).inFont(c));
    }
}
