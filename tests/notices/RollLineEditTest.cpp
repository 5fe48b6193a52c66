// The marquee line edit: a text too wide for the field scrolls one character
// per repaint and starts again; a text that fits stands still.
#include "notices/RollLineEdit.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage paintOnce(RollLineEdit& edit)
{
    return edit.grab().toImage();
}

class RollLineEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.resize(200, 30);
        edit.setReadOnly(true);
    }
    RollLineEdit edit;
    const QString longText = QStringLiteral("Warehouse smoke detector, second floor, north corner");
};

TEST_F(RollLineEditTest, WideTextScrollsOneCharacterPerRepaintThenStartsAgain)
{
    edit.setText(longText);
    QImage previous = paintOnce(edit);
    EXPECT_EQ(edit.scrollOffset(), 1);
    for (int step = 2; step <= longText.size(); ++step) {
        const QImage now = paintOnce(edit);
        EXPECT_EQ(edit.scrollOffset(), step);
        if (step < 6) {
            EXPECT_NE(now, previous) << "step " << step;
        }
        previous = now;
    }
    // The step that painted the empty tail starts the text again.
    paintOnce(edit);
    EXPECT_EQ(edit.scrollOffset(), 0);
    paintOnce(edit);
    EXPECT_EQ(edit.scrollOffset(), 1);
}

TEST_F(RollLineEditTest, TextThatFitsStandsStillAndStopsTheScrolling)
{
    edit.setText(longText);
    for (int i = 0; i < 5; ++i)
        paintOnce(edit);
    ASSERT_EQ(edit.scrollOffset(), 5);

    edit.setText(QStringLiteral("Kitchen"));
    const QImage first = paintOnce(edit);
    EXPECT_EQ(edit.scrollOffset(), 0);
    EXPECT_EQ(paintOnce(edit), first);
    EXPECT_EQ(edit.scrollOffset(), 0);
}

// A shorter text that is still too wide restarts instead of scrolling into nothing.
TEST_F(RollLineEditTest, ShorterWideTextAfterALongScrollStartsAgain)
{
    edit.setText(longText + longText);
    for (int i = 0; i < longText.size() + 10; ++i)
        paintOnce(edit);
    edit.setText(longText);
    paintOnce(edit);
    EXPECT_EQ(edit.scrollOffset(), 0);
    paintOnce(edit);
    EXPECT_EQ(edit.scrollOffset(), 1);
}

TEST_F(RollLineEditTest, AShownFieldScrollsByItself)
{
    edit.setText(longText);
    edit.show();
    QTRY_VERIFY_WITH_TIMEOUT(edit.scrollOffset() >= 3, 3000);
}

} // namespace
