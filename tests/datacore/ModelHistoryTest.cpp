/*
 * Exercises ModelHistory, a list of recent devices shown as a header row followed by rows of
 * entries, which it mirrors into VnDataBase under the current user's phone number. Tests add,
 * remove, rename and load entries, then compare the entries, the row layout and the roles with the
 * stored rows read back through the database singleton. Every fixture carries a ModelCheck, and
 * most tests end by asserting that it found nothing.
 */
#include "datacore/ModelHistory.h"
#include "ModelCheck.h"
#include "cloud/ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// When no name is given, the name is "Cam " plus the id, so camera("a") is named "Cam a".
CameraInfo camera(const QString& id, const QString& name = QString(), const QString& shareId = QString())
{
    CameraInfo info;
    info.deviceId = id;
    info.name = name.isEmpty() ? QStringLiteral("Cam ") + id : name;
    info.shareId = shareId;
    return info;
}

// Reads the stored history for user directly from the database singleton, in stored order, as
// device ids.
QStringList storedIds(const QString& user)
{
    std::vector<_StruHistoryInfo> rows;
    EXPECT_TRUE(Base::CSingleton<VnDataBase>::Instance().QueryAllHistory(user, rows));
    QStringList ids;
    for (const auto& row : rows)
        ids << vn::ReadFixedText(row.deviceId);
    return ids;
}

QStringList modelIds(const ModelHistory& model)
{
    QStringList ids;
    for (const auto& entry : model.entries())
        ids << entry.deviceId;
    return ids;
}

// Entries are handed out as pointers inside a QVariant; a null pointer means the role exists but
// the slot is empty.
const HISTORY_ITEM_INFO* entryAt(const ModelHistory& model, int row, int role)
{
    return model.data(model.index(row, 0), role).value<const HISTORY_ITEM_INFO*>();
}

class ModelHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test is its own user, so stored rows never mix.
        user = QStringLiteral("139%1").arg(++s_counter, 8, 10, QLatin1Char('0'));
        // The phone number is the user the model stores under; the counter gives 139 plus eight
        // digits, so the first test uses 13900000001.
        Base::CSingleton<ZRHttpData>::Instance().setPhone(user);
    }
    // Clearing the phone keeps later code from writing under this test's user.
    void TearDown() override { Base::CSingleton<ZRHttpData>::Instance().setPhone(QString()); }

    static int s_counter;
    QString user;
    ModelHistory model;
    // Declared after model, so the checker attaches to a built model and is destroyed before it.
    vntest::ModelCheck check { &model };
};
int ModelHistoryTest::s_counter = 0;

TEST_F(ModelHistoryTest, RowsHoldTwoEntriesUnderAHeader)
{
    // Row 0 is the header: it is present even with no entries and answers no entry role.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(model.data(model.index(0, 0), ModelHistory::LeftEntryRole).isValid());

    model.AddHistoryRecord(camera("a"));
    EXPECT_EQ(model.rowCount(), 2);
    ASSERT_NE(entryAt(model, 1, ModelHistory::LeftEntryRole), nullptr);
    EXPECT_EQ(entryAt(model, 1, ModelHistory::LeftEntryRole)->deviceId, QStringLiteral("a"));
    const QVariant right = model.data(model.index(1, 0), ModelHistory::RightEntryRole);
    EXPECT_TRUE(right.isValid());
    EXPECT_EQ(right.value<const HISTORY_ITEM_INFO*>(), nullptr);

    // Each add goes to the front, so after b the order is b, a and a moves to the right slot of
    // row 1.
    model.AddHistoryRecord(camera("b"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(entryAt(model, 1, ModelHistory::RightEntryRole)->deviceId, QStringLiteral("a"));
    model.AddHistoryRecord(camera("c"));
    // Three entries at two per row need 1 + ceil(3/2) = 3 rows, with a alone on row 2.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(entryAt(model, 2, ModelHistory::LeftEntryRole)->deviceId, QStringLiteral("a"));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::DisplayRole).isValid());

    // Grid delegates address entries by column.
    EXPECT_EQ(model.recordAt(model.index(1, 0), 2, 3).value<const HISTORY_ITEM_INFO*>()->deviceId, QStringLiteral("a"));
    // recordAt lays entries out by the column count it is given, here 3. Row 1 holds entries 0 to
    // 2 (c, b, a), so column 2 is a. Row 2 would start at entry 3, which does not exist, and the
    // header row holds no entry.
    EXPECT_FALSE(model.recordAt(model.index(2, 0), 0, 3).isValid());
    EXPECT_FALSE(model.recordAt(model.index(0, 0), 0, 3).isValid());
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelHistoryTest, RowsHoldAsManyEntriesAsTheViewHasColumns)
{
    // e is added first and a last, so the reading order is a, b, c, d, e.
    for (const char* id : { "e", "d", "c", "b", "a" })
        model.AddHistoryRecord(camera(id));
    const struct {
        int perRow;
        int rows;
    } layouts[] = { { 1, 6 }, { 3, 3 }, { 5, 2 }, { 7, 2 }, { 2, 4 } };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.perRow);
        model.setEntriesPerRow(layout.perRow);
        EXPECT_EQ(model.rowCount(), layout.rows);
        // Every entry in reading order, once, and no row without one.
        QStringList seen;
        for (int row = 1; row < model.rowCount(); ++row) {
            // Every row after the header must hold at least its first entry, so no row is empty.
            const QVariant first = model.recordAt(model.index(row, 0), 0, layout.perRow);
            ASSERT_TRUE(first.isValid());
            for (int column = 0; column < layout.perRow; ++column) {
                const QVariant entry = model.recordAt(model.index(row, 0), column, layout.perRow);
                if (entry.isValid())
                    seen << entry.value<const HISTORY_ITEM_INFO*>()->deviceId;
            }
        }
        EXPECT_EQ(seen, QStringList({ "a", "b", "c", "d", "e" }));
    }
    // A count of zero does not take effect, and entriesPerRow stays at 2.
    model.setEntriesPerRow(0);
    EXPECT_EQ(model.entriesPerRow(), 2);
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelHistoryTest, AddingMovesToTheFrontAndKeepsTwenty)
{
    for (int i = 0; i < 20; ++i)
        model.AddHistoryRecord(camera(QString::number(i)));
    EXPECT_EQ(model.entries().size(), 20);
    // Re-adding an existing id moves it to the front and takes the new name, without growing the
    // list.
    model.AddHistoryRecord(camera("5", "renamed"));
    EXPECT_EQ(model.entries().size(), 20);
    EXPECT_EQ(model.entries().front().deviceId, QStringLiteral("5"));
    EXPECT_EQ(model.entries().front().name, QStringLiteral("renamed"));
    EXPECT_EQ(model.entries().back().deviceId, QStringLiteral("0"));

    // A new id on a full list of 20 pushes out the oldest entry, 0.
    model.AddHistoryRecord(camera("new"));
    EXPECT_EQ(model.entries().size(), 20);
    EXPECT_EQ(model.entries().front().deviceId, QStringLiteral("new"));
    EXPECT_FALSE(modelIds(model).contains("0"));
    // The header plus 20 entries at two per row gives 1 + 10 = 11 rows.
    EXPECT_EQ(model.rowCount(), 11);
    // The stored rows follow the list, newest first.
    EXPECT_EQ(storedIds(user), modelIds(model));
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelHistoryTest, RemovingTheLastEntryIsStored)
{
    model.AddHistoryRecord(camera("a"));
    model.AddHistoryRecord(camera("b"));
    model.DelHistoryRecord(camera("a"));
    EXPECT_EQ(storedIds(user), QStringList({ "b" }));
    // Removing the last entry still writes, leaving no stored rows; the empty-model test below is
    // the contrast.
    model.DelHistoryRecord(camera("b"));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(storedIds(user), QStringList());
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelHistoryTest, AnEmptyModelLeavesStoredRowsAlone)
{
    // Before the stored rows are loaded the model is empty; a removal then must not wipe them.
    model.AddHistoryRecord(camera("a"));
    model.clear();
    // With the model cleared, neither removing an unknown id nor an explicit save may replace the
    // stored a with an empty list.
    model.DelHistoryRecord(camera("zzz"));
    model.SaveToDatabase();
    EXPECT_EQ(storedIds(user), QStringList({ "a" }));
}

TEST_F(ModelHistoryTest, UsersKeepTheirOwnRows)
{
    model.AddHistoryRecord(camera("mine"));
    const QString first = user;
    const QString second = first + "9";
    // Switching the phone changes the user the next write lands under, while the first user's rows
    // stay as they were.
    Base::CSingleton<ZRHttpData>::Instance().setPhone(second);
    model.clear();
    model.AddHistoryRecord(camera("theirs"));
    EXPECT_EQ(storedIds(first), QStringList({ "mine" }));
    EXPECT_EQ(storedIds(second), QStringList({ "theirs" }));
}

TEST_F(ModelHistoryTest, LoadingRowsFillsMissingShareIds)
{
    // The camera info cache is global, so it is cleared before the test and after it.
    ClearCameraInfo();
    CameraInfo known = camera("known", "Known", "");
    // known has no share id, while shared already has one.
    SetCameraInfo("known", known);
    CameraInfo shared = camera("shared", "Shared", "keep");
    SetCameraInfo("shared", shared);

    std::vector<StruHistoryInfo> rows(3);
    const char* ids[] = { "known", "shared", "absent" };
    for (int i = 0; i < 3; ++i) {
        vn::WriteFixedText(rows[std::size_t(i)].deviceId, QString::fromLatin1(ids[i]));
        vn::WriteFixedText(rows[std::size_t(i)].name, QStringLiteral("name %1").arg(i));
        vn::WriteFixedText(rows[std::size_t(i)].shareId, QStringLiteral("row-share-%1").arg(i));
        vn::WriteFixedText(rows[std::size_t(i)].text, QStringLiteral("text %1").arg(i));
    }
    // Rows keep the order given. The cache takes a row's share id only where it has none, and
    // absent, which the cache does not know, also gets its row's share id.
    model.slotAddHistoryFromDb(rows);
    EXPECT_EQ(modelIds(model), QStringList({ "known", "shared", "absent" }));
    EXPECT_EQ(model.entries().at(0).text, QStringLiteral("text 0"));
    EXPECT_EQ(GetCameraInfo("known").shareId, QStringLiteral("row-share-0"));
    EXPECT_EQ(GetCameraInfo("shared").shareId, QStringLiteral("keep"));
    EXPECT_EQ(GetCameraInfo("absent").shareId, QStringLiteral("row-share-2"));
    // Loading alone writes nothing.
    EXPECT_EQ(storedIds(user), QStringList());
    ClearCameraInfo();
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelHistoryTest, RenamesReachViewsAndStore)
{
    model.AddHistoryRecord(camera("a"));
    model.AddHistoryRecord(camera("b"));
    model.AddHistoryRecord(camera("c"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The entries are c, b, a, so a is entry 2: row 1 + 2/2 = 2, left slot. The new name carries
    // quotes and non-ASCII text that must round-trip through the store.
    model.renameDevice("a", QString::fromUtf8("后门 \"B\""));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 2);
    EXPECT_EQ(entryAt(model, 2, ModelHistory::LeftEntryRole)->name, QString::fromUtf8("后门 \"B\""));
    std::vector<_StruHistoryInfo> rows;
    Base::CSingleton<VnDataBase>::Instance().QueryAllHistory(user, rows);
    ASSERT_EQ(rows.size(), 3u);
    // Stored rows are newest first, so a is the third.
    EXPECT_EQ(vn::ReadFixedText(rows[2].name), QString::fromUtf8("后门 \"B\""));
    // An id that is not in the list changes nothing and emits no signal.
    model.renameDevice("missing", "x");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelHistoryTest, LongNamesAreStoredWholeUpToTheFieldSize)
{
    const QString exact = QString(35, QChar(0x6444)) + "ab"; // 107 bytes of UTF-8
    const QString tooLong = QString(40, QChar(0x6444)); // 120 bytes
    model.AddHistoryRecord(camera("exact", exact));
    model.AddHistoryRecord(camera("long", tooLong));
    std::vector<_StruHistoryInfo> rows;
    Base::CSingleton<VnDataBase>::Instance().QueryAllHistory(user, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(vn::ReadFixedText(rows[1].name), exact);
    // exact was added first, so it is the second stored row. The 120-byte name is cut to 35 whole
    // characters, 105 bytes, to fit the field.
    EXPECT_EQ(vn::ReadFixedText(rows[0].name), QString(35, QChar(0x6444)));
}

} // namespace
