// The alarm-video page with the player library and the second platform's
// alarm list replaced by fakes: the seven-day range, event types per device
// kind, paging of both kinds and the search button's state.
#include "FakeEventListCore.h"
#include "devicerecords/AlarmEventModel.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "playback/AlarmVedioPage.h"
#include "playback/AlarmVediosSubPage.h"
#include "playback/AlarmVideoItemWidget.h"
#include "playback/WgtPlayBack.h"
#include "playback/ZRAlarmVedioPresenter.h"
#include "provider/sharedata/Language.h"
#include "tests/support/LocalConfigReset.h"
#include "tests/uikit/UiTestHelpers.h"
#include "uikit/QCalendarDateTimeWidget.h"
#include "uikit/ZRToastDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The three devices SetUp puts into the camera cache, with factory types 0, 3 and 4;
// TheEventTypesFollowTheDeviceKind shows each type leading to different behaviour.
const QString kSdk = QStringLiteral("sdk-alarm-0001");
const QString kZr = QStringLiteral("zr-alarm-0001");
const QString kSmoke = QStringLiteral("smoke-alarm-0001");

// Writes to the shared camera cache that the page reads by id; TearDown clears it so tests don't
// see each other's devices.
void addCamera(const QString& id, int type)
{
    CameraInfo info;
    info.deviceId = id;
    info.factoryType = type;
    SetCameraInfo(id, info);
}

// The player library's event list: newest first, at most 30, the list
// reported before the request returns, 1 when older events remain.
class FakeSdkLibrary {
public:
    // Starts are sorted newest first, so the first 30 in range are the newest 30.
    explicit FakeSdkLibrary(std::vector<qint64> starts)
        : m_starts(std::move(starts))
    {
        std::sort(m_starts.rbegin(), m_starts.rend());
    }
    int operator()(const QString& id, const QDateTime& start, const QDateTime& end, int type)
    {
        {
            // The call runs on the page's thread pool while the test reads requests afterwards,
            // hence the lock.
            QMutexLocker lock(&m_mutex);
            requests.append({ start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch(), type });
        }
        if (failing) {
            // As the library does: an empty list first, then the failure.
            emit CSignalCtrlMsg::Instance().signalEventListFinish(id, EventList());
            return -1;
        }
        EventList events;
        int inRange = 0;
        // The range is half-open, [start, end): an event starting exactly at end is left out, so a
        // down request ending at the oldest shown start does not repeat it.
        for (qint64 s : m_starts) {
            if (s < start.toMSecsSinceEpoch() || s >= end.toMSecsSinceEpoch())
                continue;
            if (++inRange <= 30)
                events.push_back({ "ev-" + std::to_string(s), "Motion", "", "", 1, s, s + 10000 });
        }
        emit CSignalCtrlMsg::Instance().signalEventListFinish(id, events);
        // Worked: all 75 starts in range give the newest 30 and return 1, while a range holding 15
        // returns 0.
        return inRange > 30 ? 1 : 0;
    }
    struct Request {
        qint64 start;
        qint64 end;
        int type;
    };
    // Read only after settled() has waited for the pool.
    QList<Request> requests;
    bool failing = false;

private:
    QMutex m_mutex;
    std::vector<qint64> m_starts;
};

// page is a unique_ptr so a test can rebuild it and TearDown can delete it before the camera cache
// is cleared. The player is declared earlier, so it outlives the page.
class AlarmPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addCamera(kSdk, 0);
        addCamera(kZr, 3);
        addCamera(kSmoke, 4);
        page = std::make_unique<AlarmVedioPage>(nullptr, &player);
        page->resize(1700, 1000);
    }
    void TearDown() override
    {
        page.reset();
        ClearCameraInfo();
    }

    // Finds a page child by object name; null if no child has that name.
    template <typename T> T* child(const char* name) const { return page->findChild<T*>(QLatin1String(name)); }
    QPushButton* search() const { return child<QPushButton>("btnSearch"); }
    QStringList comboTexts() const
    {
        QStringList texts;
        auto* combo = child<QComboBox>("cbEvents");
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    QList<int> comboCodes() const
    {
        QList<int> codes;
        auto* combo = child<QComboBox>("cbEvents");
        for (int i = 0; i < combo->count(); ++i)
            codes << combo->itemData(i, Qt::UserRole).toInt();
        return codes;
    }
    // The first row's event start, or 0.
    qint64 firstRowStart() const
    {
        const auto rows = page->list()->rows();
        // Takes the largest startTime over all rows, so row order doesn't matter; an empty list
        // leaves 0.
        qint64 newest = 0;
        for (AlarmVideoItemWidget* row : rows)
            newest = std::max<qint64>(newest, row->item().startTime);
        return newest;
    }
    // The pool's request has run and what it reported has arrived.
    bool settled()
    {
        // Allows five seconds for the pooled request; false if it is still running.
        if (!page->threadPool()->waitForDone(5000))
            return false;
        // Delivers the signals the pool thread queued to the page.
        QApplication::processEvents();
        // The button comes back on when the reply is handled, so enabled means the page is done
        // with it.
        return search()->isEnabled();
    }
    static QString toastText()
    {
        // Returns the first non-empty label of any visible toast, or an empty string when none is
        // up.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* toast = qobject_cast<ZRToastDlg*>(w); toast && toast->isVisible())
                for (QLabel* label : toast->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        return label->text();
        return QString();
    }
    static void closeToasts()
    {
        // Closes every toast, visible or not, so the next case starts with none.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* toast = qobject_cast<ZRToastDlg*>(w))
                toast->close();
        QApplication::processEvents();
    }

    FakeEventListCore core;
    WgtPlayBack player { nullptr, &core };
    std::unique_ptr<AlarmVedioPage> page;
};

TEST_F(AlarmPageTest, ThePickedRangeIsAtMostSevenDaysLessOneSecond)
{
    const QDateTime end = page->endDateTime();
    struct Case {
        bool start;
        qint64 pickedFromOther; // ms from the other bound, signed in time order
        qint64 expectedFromOther;
        bool toast;
    };
    // Seven days are 604800000 ms, so the longest range is 604799000. A start 604800000 or
    // 604801000 before the end is clamped to 604799000 and shows the toast. A start 60000 after
    // the end becomes the end, for a difference of 0 with no toast. The end cases mirror this.
    const Case cases[] = {
        { true, -604799000, -604799000, false }, { true, -604800000, -604799000, true },
        { true, -604801000, -604799000, true }, { true, 60000, 0, false }, // after the end: the start becomes the end
        { false, 604799000, 604799000, false }, { false, 604800000, 604799000, true },
        { false, -60000, 0, false }, // before the start: the end becomes the start
    };
    for (const Case& c : cases) {
        closeToasts();
        if (c.start) {
            page->onStartTime(true);
            // The start is picked relative to the current end, so end minus start is the negated
            // offset: −604799000 gives 604799000.
            page->onUpdateDateTime(page->endDateTime().addMSecs(c.pickedFromOther));
            EXPECT_EQ(page->endDateTime().toMSecsSinceEpoch() - page->startDateTime().toMSecsSinceEpoch(),
                -c.expectedFromOther);
            // The start field shows the stored start in yyyy.MM.dd hh:mm:ss form.
            EXPECT_EQ(child<QLineEdit>("leStartTime")->text(),
                page->startDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
        } else {
            page->onEndTime(true);
            page->onUpdateDateTime(page->startDateTime().addMSecs(c.pickedFromOther));
            EXPECT_EQ(page->endDateTime().toMSecsSinceEpoch() - page->startDateTime().toMSecsSinceEpoch(),
                c.expectedFromOther);
        }
        EXPECT_EQ(toastText(), c.toast ? QStringLiteral("最大查询告警设置时间为7天") : QString())
            << c.start << " " << c.pickedFromOther;
        // Picking starts no query.
        EXPECT_TRUE(search()->isEnabled());
    }
    closeToasts();
    (void)end;
}

TEST_F(AlarmPageTest, ThePickersDayNamesFollowTheInterfaceLanguage)
{
    // Reads the locale of the page's date-time picker.
    const auto pickerLanguage = [this] { return page->findChild<QCalendarDateTimeWidget*>()->locale().language(); };
    EXPECT_EQ(pickerLanguage(), QLocale::Chinese);

    // The page is rebuilt after the language change, and the new picker's locale follows it.
    vn::SetLanguage("english");
    page = std::make_unique<AlarmVedioPage>(nullptr, &player);
    EXPECT_EQ(pickerLanguage(), QLocale::English);
    // Restores the stored config so later tests start in the default language.
    vntest::resetLocalConfig();
}

TEST_F(AlarmPageTest, TheEventTypesFollowTheDeviceKind)
{
    // Both fetchers answer 0 at once and report nothing, so choosing a device fills the combo
    // without any real request.
    page->setSdkRequest([](const QString&, const QDateTime&, const QDateTime&, int) { return 0; });
    page->presenter()->setFetcher([](auto&&...) { return 0; });
    EXPECT_EQ(comboTexts(), QStringList { "所有事件" });

    page->setDeviceId(kSdk);
    EXPECT_EQ(comboTexts(),
        QStringList({ "所有事件", "移动侦测", "声音侦测", "人脸", "徘徊", "门铃（已接听）", "门铃（未接听）",
            "高空抛物", "电瓶车" }));
    // SDK codes are not contiguous, and the all-events entry has code 0.
    EXPECT_EQ(comboCodes(), QList<int>({ 0, 1, 2, 3, 13, 18, 19, 64, 65 }));

    page->setDeviceId(kZr);
    EXPECT_EQ(
        comboTexts(), QStringList({ "所有事件", "移动侦测", "声音告警", "人脸侦测", "人形侦测", "区域入侵", "门铃" }));
    // Second-platform codes run 1 to 7, with the all-events entry at 1; alarmTypeQuery takes the
    // same codes.
    EXPECT_EQ(comboCodes(), QList<int>({ 1, 2, 3, 4, 5, 6, 7 }));

    // A smoke detector is no camera: nothing is asked and the combo stays.
    child<QComboBox>("cbEvents")->setCurrentIndex(2);
    page->setDeviceId(kSmoke);
    EXPECT_EQ(comboCodes(), QList<int>({ 1, 2, 3, 4, 5, 6, 7 }));
    // Choosing a non-camera device leaves the search button off.
    EXPECT_FALSE(search()->isEnabled());
}

TEST_F(AlarmPageTest, TheSecondPlatformQueryStrings)
{
    // Code 1 joins every type with commas, while codes 2 and 7 give one type each. Codes outside 1
    // to 7, such as 0 and 8, give an empty string.
    EXPECT_EQ(ZRAlarmVedioPresenter::alarmTypeQuery(1),
        QStringLiteral("MoveDetection,VOICE,FACE,PEOPLE,ALERT,LOCK_DOORBELL"));
    EXPECT_EQ(ZRAlarmVedioPresenter::alarmTypeQuery(2), QStringLiteral("MoveDetection"));
    EXPECT_EQ(ZRAlarmVedioPresenter::alarmTypeQuery(7), QStringLiteral("LOCK_DOORBELL"));
    EXPECT_EQ(ZRAlarmVedioPresenter::alarmTypeQuery(0), QString());
    EXPECT_EQ(ZRAlarmVedioPresenter::alarmTypeQuery(8), QString());
}

TEST_F(AlarmPageTest, SdkEventsPageDownAndUpByTimeRanges)
{
    // 75 events, one an hour, all within today so far.
    const qint64 dayStart = page->startDateTime().toMSecsSinceEpoch();
    const qint64 now = page->endDateTime().toMSecsSinceEpoch();
    std::vector<qint64> starts;
    // Runs from now − 1 h down to now − 75 h inclusive, since the bound lies one ms past it: 75
    // starts, newest first.
    for (qint64 t = now - 3600000; t > now - 75 * 3600000LL - 1; t -= 3600000)
        starts.push_back(t);
    // The range must hold them all.
    page->onStartTime(true);
    // Moving the start four days back, 96 h, covers the oldest start at now − 75 h.
    page->onUpdateDateTime(QDateTime::fromMSecsSinceEpoch(now - 4 * 86400000LL));
    (void)dayStart;
    FakeSdkLibrary library(starts);
    page->setSdkRequest(
        [&library](const QString& id, const QDateTime& s, const QDateTime& e, int t) { return library(id, s, e, t); });
    AlarmVediosSubPage* list = page->list();

    page->setDeviceId(kSdk);
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::ListPage);
    // The library returned 1, so the down button shows; up stays hidden on the first page.
    EXPECT_EQ(list->rows().size(), 30);
    EXPECT_EQ(firstRowStart(), starts[0]);
    EXPECT_FALSE(list->loadMoreDown()->isHidden());
    EXPECT_TRUE(list->loadMoreUp()->isHidden());

    // A second click before the answer asks nothing more.
    list->loadMoreDown()->click();
    // The second click comes before settled(), while the first request is still pending.
    list->loadMoreDown()->click();
    ASSERT_TRUE(settled());
    // There are two requests in all: the search and one page down.
    EXPECT_EQ(library.requests.size(), 2);
    EXPECT_EQ(page->pageRanges().size(), 2u);
    // The down range runs from the search start up to the oldest shown start, exclusive, so page
    // two begins at starts[30].
    EXPECT_EQ(library.requests.last().end, starts[29]) << "down asks up to the oldest event on screen";
    EXPECT_EQ(library.requests.last().start, page->startDateTime().toMSecsSinceEpoch());
    EXPECT_EQ(firstRowStart(), starts[30]);
    EXPECT_FALSE(list->loadMoreUp()->isHidden());

    list->loadMoreDown()->click();
    ASSERT_TRUE(settled());
    // 75 − 60 leaves 15 rows; the library returned 0, so down hides.
    EXPECT_EQ(list->rows().size(), 15);
    EXPECT_EQ(firstRowStart(), starts[60]);
    EXPECT_TRUE(list->loadMoreDown()->isHidden());
    EXPECT_EQ(page->pageRanges().size(), 3u);

    list->loadMoreUp()->click();
    ASSERT_TRUE(settled());
    // Up asks again for the range that held page two, from its oldest start, starts[59], to its
    // newest end, which is starts[30] plus the 10 s each fake event lasts.
    EXPECT_EQ(library.requests.last().start, starts[59]);
    EXPECT_EQ(library.requests.last().end, starts[30] + 10000);
    EXPECT_EQ(firstRowStart(), starts[30]);
    EXPECT_FALSE(list->loadMoreUp()->isHidden());

    list->loadMoreUp()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(firstRowStart(), starts[0]);
    // Back on the first page, up hides and only the first range stays.
    EXPECT_TRUE(list->loadMoreUp()->isHidden());
    EXPECT_EQ(page->pageRanges().size(), 1u);
}

TEST_F(AlarmPageTest, SdkRepliesOfOtherDevicesOrFailuresOnlyFreeTheSearchButton)
{
    FakeSdkLibrary library({});
    // Each request now sends an empty list and returns −1.
    library.failing = true;
    page->setSdkRequest(
        [&library](const QString& id, const QDateTime& s, const QDateTime& e, int t) { return library(id, s, e, t); });
    QString told;
    // Registered before the search so the modal tip is read and accepted when it opens.
    vntest::whenModal([&](QWidget* tip) {
        told = tip->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text();
        static_cast<QDialog*>(tip)->accept();
    });
    page->setDeviceId(kSdk);
    // The empty list of a failed request is not "no alarms": the failure is told, and the button does not stay dead.
    ASSERT_TRUE(settled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
    EXPECT_EQ(told, QStringLiteral("获取告警信息失败，请检查网络后重新搜索"));
    // A failed first search leaves the page on NoDevicePage rather than NoAlarmPage.
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::NoDevicePage);

    // Turned off by hand so the next reply's effect on it can be seen.
    search()->setEnabled(false);
    // A list for a device not shown, even one with three events, only enables the button.
    emit CSignalCtrlMsg::Instance().signalEventListFinish(QStringLiteral("other"), EventList(3));
    EXPECT_TRUE(search()->isEnabled());
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::NoDevicePage);

    // A successful empty reply for the shown device means no alarms, and no paging range is kept.
    emit CSignalCtrlMsg::Instance().signalEventListFinish(kSdk, EventList());
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::NoAlarmPage);
    EXPECT_TRUE(page->pageRanges().empty());
}

// One page of second-platform records for the walk: ids p<page>-<i>, the
// last of page n is "a<n>".
class FakeAlarmService {
public:
    // lastId picks the page: empty means page 1 and a<n> means page n + 1. Pages before `pages`
    // hold 30 records and the last one holds lastPageSize. For example, pages 4 and lastId a2 give
    // page 3 with 30 records, the last one named a3.
    int operator()(
        const QString&, qint64, qint64, const QString& type, QList<AlarmEventModel*>& out, const QString& lastId)
    {
        lastIds << lastId;
        types << type;
        int pageNo = 1;
        if (lastId.startsWith(QLatin1Char('a')))
            pageNo = lastId.mid(1).toInt() + 1;
        const int count = pageNo < pages ? 30 : lastPageSize;
        for (int i = 0; i < count; ++i) {
            auto* r = new AlarmEventModel;
            // Only a page's last record gets an a-id; the walk test expects these as the next
            // lastId.
            r->alarmId
                = i == count - 1 ? QStringLiteral("a%1").arg(pageNo) : QStringLiteral("p%1-%2").arg(pageNo).arg(i);
            r->alarmTime = std::uint64_t(1714528800000LL + i);
            out << r;
            // Kept as QPointers so a test can count which records were deleted.
            made << r;
        }
        // inWait runs after the records are made and before the reply returns, standing for input
        // handled while the query waits.
        if (inWait)
            inWait();
        return 0;
    }
    QStringList lastIds;
    QStringList types;
    int pages = 3;
    int lastPageSize = 30;
    std::function<void()> inWait;
    QList<QPointer<AlarmEventModel>> made;
};

TEST_F(AlarmPageTest, SecondPlatformPagesWalkByTheLastAlarmIds)
{
    FakeAlarmService service;
    service.pages = 4;
    page->presenter()->setFetcher(std::ref(service));
    AlarmVediosSubPage* list = page->list();
    // Each step gives the lastId sent, the stack after the reply, and whether up shows. Down
    // pushes the new page's last id. Up pops one id and asks with the id before the current page,
    // or an empty id for the first page. Up shows only while the stack holds more than one id.
    const struct Step {
        bool search;
        bool down;
        QString lastId;
        QStringList stack;
        bool upShown;
    } steps[] = {
        { true, false, "", { "a1" }, false },
        { false, true, "a1", { "a1", "a2" }, true },
        { false, true, "a2", { "a1", "a2", "a3" }, true },
        { false, false, "a1", { "a1", "a2" }, true },
        { false, false, "", { "a1" }, false },
        { false, true, "a1", { "a1", "a2" }, true },
    };
    for (const Step& s : steps) {
        if (s.search)
            page->setDeviceId(kZr);
        else
            (s.down ? list->loadMoreDown() : list->loadMoreUp())->click();
        EXPECT_EQ(service.lastIds.last(), s.lastId);
        EXPECT_EQ(page->presenter()->lastIdStack(), s.stack);
        EXPECT_EQ(!list->loadMoreUp()->isHidden(), s.upShown) << s.lastId.toStdString();
        // With four pages the walk never reaches the last one, so every reply has 30 records and
        // down stays shown.
        EXPECT_FALSE(list->loadMoreDown()->isHidden()) << "30 records";
        EXPECT_EQ(list->rows().size(), 30);
        EXPECT_TRUE(search()->isEnabled());
    }
    // The first search uses combo code 1, the all-types query.
    EXPECT_EQ(service.types.first(), ZRAlarmVedioPresenter::alarmTypeQuery(1));
}

TEST_F(AlarmPageTest, AShortSecondPlatformPageHidesDownAndAnEmptyOneShowsNoAlarms)
{
    FakeAlarmService service;
    service.pages = 1;
    service.lastPageSize = 7;
    page->presenter()->setFetcher(std::ref(service));
    page->setDeviceId(kZr);
    EXPECT_EQ(page->list()->rows().size(), 7);
    // Seven records, fewer than 30, mean no further page.
    EXPECT_TRUE(page->list()->loadMoreDown()->isHidden());

    service.lastPageSize = 0;
    page->setDeviceId(kZr);
    // An empty first page clears the stack and shows no alarms.
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::NoAlarmPage);
    EXPECT_TRUE(page->presenter()->lastIdStack().isEmpty());
}

TEST_F(AlarmPageTest, ASearchWhileAQueryWaitsRunsAfterItAndEveryRecordHasOneOwner)
{
    FakeAlarmService service;
    page->presenter()->setFetcher(std::ref(service));
    addCamera(QStringLiteral("zr-alarm-0002"), 3);
    int nested = 0;
    // Runs inside the fetch; nested limits the device change to the first call.
    service.inWait = [&] {
        // Input handled while the first query waits: the button is off, a
        // double click on another device still comes through.
        EXPECT_FALSE(search()->isEnabled());
        if (nested++ == 0) {
            page->setDeviceId(QStringLiteral("zr-alarm-0002"));
            // Inside the first fetch only one call has been made, so the second query starts only
            // after the first returns.
            EXPECT_EQ(service.lastIds.size(), 1) << "the second query waits for the first";
        }
    };
    page->setDeviceId(kZr);
    // Two fetches ran: the first device's, then the second's, whose rows are shown.
    EXPECT_EQ(service.lastIds.size(), 2);
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::ListPage);
    EXPECT_EQ(page->list()->rows().size(), 30);
    EXPECT_TRUE(search()->isEnabled());
    // The first reply was for a device no longer shown: its records are gone,
    // the shown rows' records are alive.
    int alive = 0;
    for (const auto& record : service.made)
        alive += record.isNull() ? 0 : 1;
    // 60 records were made; the 30 from the discarded first reply are deleted.
    EXPECT_EQ(alive, 30);
    for (AlarmVideoItemWidget* row : page->list()->rows())
        EXPECT_EQ(row->record()->parent(), row);
}

TEST_F(AlarmPageTest, RemovingTheCurrentDeviceShowsTheChooseDevicePage)
{
    FakeAlarmService service;
    page->presenter()->setFetcher(std::ref(service));
    page->setDeviceId(kZr);
    ASSERT_EQ(page->currentSubPage(), AlarmVedioPage::ListPage);
    // Deleting another device and the current one going offline both leave the list shown.
    emit CSignalCtrlMsg::Instance().signalDeviceStatusChanged(kSdk, ZR_DEV_STATUS_DELETED);
    emit CSignalCtrlMsg::Instance().signalDeviceStatusChanged(kZr, ZR_DEV_STATUS_OFFLINE);
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::ListPage);
    // Unsharing the current device drops it and shows the choose-device page.
    emit CSignalCtrlMsg::Instance().signalDeviceStatusChanged(kZr, ZR_DEV_STATUS_UNSHARED);
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::NoDevicePage);

    page->resetPage();
    // resetPage puts the range start back at midnight.
    EXPECT_EQ(page->startDateTime().time(), QTime(0, 0));
    search()->click();
    // With no device chosen, a search stays on the choose-device page.
    EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::NoDevicePage);
}

} // namespace
