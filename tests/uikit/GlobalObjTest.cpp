/*
 * Checks the GlobalObj singleton's lookups. Error codes map to texts, and unknown codes fall back
 * to a default. Small index tables give quality, playback type, speed and duration texts, with
 * empty strings outside their range. Playback types can be looked up again from their shown text,
 * with 0 for no match. The split button's style sheet is built from a grid count, and the shared
 * static pixmaps are filled once instance() has run.
 */
#include "uikit/GlobalObj.h"

#include <gtest/gtest.h>

// Code 512 lies inside the player's range but has no row of its own, so it gets the same default
// text as 0. The two 0x7E... codes share a single text.
TEST(GlobalObj, ErrorTextsFallBackAndShareTheirRows)
{
    const GlobalObj& texts = GlobalObj::instance();
    const struct {
        int code;
        QString text;
    } rows[] = {
        { 512, QStringLiteral("默认错误") }, // inside the player's range, but without a row
        { 0, QStringLiteral("默认错误") },
        { 513, QStringLiteral("该时间段内没有录像") },
        { 533, QStringLiteral("设备已删除") },
        { 523, QStringLiteral("设备已经删除") },
        { 0x7E00500B, QStringLiteral("初始化失败，请重试") },
        { 0x7E008003, QStringLiteral("初始化失败，请重试") },
        { 0x7F000002, QStringLiteral("数据解析失败，请重试") },
        { 536, QStringLiteral("初始化失败， 请重试") },
        { 545, QStringLiteral("自定义流媒体协议错误，请重试") },
    };
    for (const auto& row : rows)
        EXPECT_EQ(texts.GetErrorText(row.code), row.text) << row.code;
}

TEST(GlobalObj, LookupsGiveTheShownTextsAndNothingForUnknownKeys)
{
    const GlobalObj& texts = GlobalObj::instance();
    EXPECT_EQ(texts.GetQualityText(1), QStringLiteral("高清"));
    EXPECT_EQ(texts.GetPlaybackTypeText(1), QStringLiteral("云端"));
    EXPECT_EQ(texts.GetPlaybackTypeText(2), QStringLiteral("存储卡"));
    EXPECT_EQ(texts.GetSpeedText(0), QStringLiteral("0.25x"));
    EXPECT_EQ(texts.GetDurationText(5), QStringLiteral("180s"));
    // Each table returns an empty string past its last entry and, for playback type and duration,
    // at index 0.
    EXPECT_TRUE(texts.GetQualityText(3).isEmpty());
    EXPECT_TRUE(texts.GetSpeedText(5).isEmpty());
    EXPECT_TRUE(texts.GetPlaybackTypeText(0).isEmpty());
    EXPECT_TRUE(texts.GetDurationText(0).isEmpty());

    // Matched against the shown (translated) texts only.
    EXPECT_EQ(texts.GetPlaybackTypeByText(QStringLiteral("云端")), 1);
    EXPECT_EQ(texts.GetPlaybackTypeByText(QStringLiteral("存储卡")), 2);
    // Only the shown texts match, so an English label gives 0, the same as an empty string.
    EXPECT_EQ(texts.GetPlaybackTypeByText(QStringLiteral("Cloud playback")), 0);
    EXPECT_EQ(texts.GetPlaybackTypeByText(QString()), 0);
}

TEST(GlobalObj, SplitButtonStyleNamesTheGridsPictures)
{
    // The exact style sheet text, tabs and newlines included; the grid count appears in both the
    // plain and the checked image paths.
    EXPECT_EQ(GlobalObj::instance().GetSplitButtonStyle(3),
        QStringLiteral("QPushButton{\n\tborder-image:url(:/Oravin/Assets/Image/ico_Split3.png);\n}\n"
                       "QPushButton:checked{\n\tborder-image:url(:/Oravin/Assets/Image/ico_Split3_checked.png);\n"
                       "\tbackground-color:lightgray ;\n}\n"));
    // Both the plain and the _checked picture for every grid count from 1 to 5 must load from the
    // resources.
    for (int n = 1; n <= 5; ++n) {
        for (const char* suffix : { "", "_checked" }) {
            const QString path = QStringLiteral(":/Oravin/Assets/Image/ico_Split%1%2.png").arg(n).arg(suffix);
            EXPECT_FALSE(QPixmap(path).isNull()) << qPrintable(path);
        }
    }
}

TEST(GlobalObj, SharedPicturesAreLoadedOnceTheInstanceExists)
{
    // Called first because the static pictures checked below are only expected to be filled once
    // the instance exists.
    GlobalObj::instance();
    const GlobalObj::PixmapPtr pictures[]
        = { GlobalObj::s_pixDownArrow, GlobalObj::s_pixMore, GlobalObj::s_pixRightArrow, GlobalObj::s_pixDevList,
              GlobalObj::s_pixOrg, GlobalObj::s_pixCam, GlobalObj::s_pixCamOffline, GlobalObj::s_pixMl,
              GlobalObj::s_pixMlNon, GlobalObj::s_pixMensuo, GlobalObj::s_pixMensuoNor, GlobalObj::s_pixSpec,
              GlobalObj::s_pixEdit, GlobalObj::s_pixTpms, GlobalObj::s_pixPlay, GlobalObj::s_pixLogTp,
              GlobalObj::s_pixHistory, GlobalObj::s_pixPolling, GlobalObj::s_pixVerified, GlobalObj::s_pixYangan,
              GlobalObj::s_pixYanganOffline, GlobalObj::s_pixShare, GlobalObj::s_pixNoSupport };
    int index = 0;
    for (const GlobalObj::PixmapPtr& picture : pictures) {
        // ASSERT stops the test before a null pointer would be dereferenced; index tells which
        // entry of the list failed.
        ASSERT_TRUE(picture) << index;
        EXPECT_FALSE(picture->isNull()) << index;
        ++index;
    }
    // Exactly five device pictures, each keyed by a name that is printed if its pixmap fails to
    // load.
    EXPECT_EQ(GlobalObj::s_mapDevicePicture.size(), 5);
    for (auto it = GlobalObj::s_mapDevicePicture.cbegin(); it != GlobalObj::s_mapDevicePicture.cend(); ++it)
        EXPECT_FALSE(it.value()->isNull()) << qPrintable(it.key());
}
