// Content check of the user's shop name and the branch entrances.
#include "EndpointTest.h"

#include <QJsonArray>

namespace {

// Paths of the two endpoints under test; recorded requests and queued replies are looked up by
// them.
const QString kInfo = QStringLiteral("fusion/contentCheck/getContentInfo");
const QString kCommit = QStringLiteral("fusion/contentCheck/commitContent");

// Adds one helper that calls getContentInfo and keeps its return code and all three out-values
// together, so each case can see which of them the call changed.
class ContentEndpointsTest : public EndpointTest {
protected:
    // Out-parameters start with values a reply could not produce.
    struct ContentState {
        int result = 0;
        int checkResult = 99;
        QString enabled = QStringLiteral("old");
        QString latest = QStringLiteral("old");
    };

    static ContentState fetchState()
    {
        ContentState state;
        state.result = net().getContentInfo(state.checkResult, state.enabled, state.latest);
        return state;
    }
};

TEST_F(ContentEndpointsTest, ContentStateOfTheUser)
{
    const ContentState state = fetchState();
    ASSERT_EQ(state.result, 0);
    EXPECT_EQ(state.checkResult, 200);
    EXPECT_EQ(state.enabled, QStringLiteral("Demo Shop"));
    EXPECT_EQ(state.latest, QStringLiteral("Demo Shop"));
    // The request body carries the logged-in phone and service type "1" as compact JSON in this
    // key order.
    EXPECT_EQ(onlyRequest(kInfo).value("body").toString(),
        QStringLiteral("{\"phone\":\"%1\",\"svcType\":\"1\"}").arg(demoPhone()));
}

TEST_F(ContentEndpointsTest, ContentReplies)
{
    // Each case queues one reply for the next call, an envelope or, when empty, an HTTP error. For
    // example, "code as text" with "7" returns 7 and leaves every out-value as it started. "no
    // data" with code 0 sets checkResult to -1 and both texts to empty. "numeric text" turns "2"
    // into 2.
    const struct {
        const char* name;
        QJsonObject reply; // empty: HTTP error
        int result;
        int checkResult;
        const char* enabled;
        const char* latest;
    } cases[] = {
        { "no data", QJsonObject { { "code", 0 }, { "data", QJsonObject {} } }, 0, -1, "", "" },
        { "numeric text",
            QJsonObject { { "code", 0 },
                { "data",
                    QJsonObject { { "checkResult", "2" }, { "contentEnable", "a" }, { "latestContent", "b" } } } },
            0, 2, "a", "b" },
        { "rejected", QJsonObject { { "code", 0 }, { "data", QJsonObject { { "checkResult", 360 } } } }, 0, 360, "",
            "" },
        { "code as text", QJsonObject { { "code", "7" } }, 7, 99, "old", "old" },
        { "no usable reply", QJsonObject {}, ZRNetManager::kRequestFailed, 99, "old", "old" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queueEnvelopeOrError(kInfo, c.reply);
        const ContentState state = fetchState();
        EXPECT_EQ(state.result, c.result);
        EXPECT_EQ(state.checkResult, c.checkResult);
        EXPECT_EQ(state.enabled, QLatin1String(c.enabled));
        EXPECT_EQ(state.latest, QLatin1String(c.latest));
    }
}

TEST_F(ContentEndpointsTest, CommittedContentIsUnderReview)
{
    QString msg;
    // A committed name becomes the latest content with checkResult 0, while the enabled name stays
    // the one from before.
    ASSERT_EQ(net().commitContent(QStringLiteral("Neuer Laden & Co"), msg), 0);
    const ContentState state = fetchState();
    ASSERT_EQ(state.result, 0);
    EXPECT_EQ(state.checkResult, 0);
    EXPECT_EQ(state.enabled, QStringLiteral("Demo Shop"));
    EXPECT_EQ(state.latest, QStringLiteral("Neuer Laden & Co"));

    // An empty name is refused with 1002 and a message; an HTTP error on commit gives
    // kRequestFailed.
    EXPECT_EQ(net().commitContent(QString(), msg), 1002);
    EXPECT_FALSE(msg.isEmpty());
    queueHttpError(kCommit);
    EXPECT_EQ(net().commitContent(QStringLiteral("x"), msg), ZRNetManager::kRequestFailed);
}

TEST_F(ContentEndpointsTest, EntranceOfABranch)
{
    QJsonObject data;
    ASSERT_EQ(net().fetchEntrance(QStringLiteral("demo-branch"), data), 0);
    EXPECT_EQ(data.value("branchId").toString(), QStringLiteral("demo-branch"));
    EXPECT_EQ(data.value("entrances").toArray().size(), 1);
    // A refused branch must leave the caller's object as it was.
    QJsonObject untouched { { "kept", true } };
    EXPECT_EQ(net().fetchEntrance(QStringLiteral("elsewhere"), untouched), 1002);
    EXPECT_TRUE(untouched.value("kept").toBool());
}

} // namespace
