#pragma once

#include "foundation/MediaTypes.h"
#include "provider/player/PlayerRecords.h"
#include "uikit/WgtPopup.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class AlarmEventModel;
class AlarmVediosSubPage;
class NoAlarmVideoSubPage;
class NoDevicesSubPage;
class PlaybackVedioSDKManager;
class QAction;
class QCalendarDateTimeWidget;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QThreadPool;
class WgtPlayBack;
class ZRAlarmVedioPresenter;

// The main window's alarm-video page: a device's alarm events of one type
// within at most seven days, page by page, with thumbnails; a click on one
// plays its clip in the pop-up player. SDK devices ask the player library on
// a one-thread pool and page by time; second-platform devices go through the
// presenter and page by alarm id. GUI thread only.
class AlarmVedioPage : public QWidget {
    Q_OBJECT
public:
    enum SubPage { NoDevicePage = 0, ListPage = 1, NoAlarmPage = 2 };
    static constexpr qint64 kMaxSpanMs = 604800000;
    static constexpr qint64 kClampedSpanMs = 604799000;
    // Asks the player library for one page of events; runs on the page's pool.
    using SdkRequest
        = std::function<int(const QString& deviceId, const QDateTime& start, const QDateTime& end, int type)>;

    explicit AlarmVedioPage(QWidget* parent = nullptr, WgtPlayBack* player = nullptr);
    ~AlarmVedioPage() override;

    // For the main window.
    void resetPage();
    void setDeviceId(const QString& deviceId);
    void closePlayback();

    // For the presenter.
    void setEventTypes(const QList<QPair<QString, int>>& types);
    // Takes the records over.
    void showZrAlarmVideos(const QString& deviceId, QList<AlarmEventModel*> records);
    // The query got no usable answer: what is shown stays, and the user is told.
    void showZrAlarmFailure(const QString& deviceId);
    void setLoadMoreUpVisible(bool visible);
    void setLoadMoreDownVisible(bool visible);

    // For tests.
    QString deviceId() const { return mDeviceId; }
    void setSdkRequest(SdkRequest request) { m_sdkRequest = std::move(request); }
    ZRAlarmVedioPresenter* presenter() const { return mpPresenter; }
    AlarmVediosSubPage* list() const { return m_list; }
    QThreadPool* threadPool() const { return mpThreadPool; }
    QDateTime startDateTime() const { return mStartDateTime; }
    QDateTime endDateTime() const { return mEndDateTime; }
    const std::vector<std::pair<qint64, qint64>>& pageRanges() const { return mPageRanges; }
    int currentSubPage() const;

signals:
    void signalShowLoadMore(int show);

public slots:
    void onFinishedAlarmVideoEvents(QString deviceId, EventList eventList);
    void onStartTime(bool triggered);
    void onEndTime(bool triggered);
    void onButtonSearchAlarmVideos();
    void onUpdateDateTime(QDateTime dateTime);
    void onLoadMore(bool isDown);
    void onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E deviceStatus);
    void onShowLoadMore(int showCode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildForm(WgtPlayBack* player);
    void initControls();
    void initConnections();
    void getAlarmVideos(const QDateTime& start, const QDateTime& end);
    void requestEventList(const QString& deviceId, const QDateTime& start, const QDateTime& end, int type);
    void setCurrentAlarmVideoStartAndEndTime(const EventList& events);
    void showAlarmVideos(const QString& deviceId, const EventList& events);
    void applyAlarmVideoEvents(const QString& deviceId, const EventList& eventList);
    void keepSdkPaging();
    void loadMore4Sdk(bool isDown);
    void loadMore4ZR(bool isDown);
    void updateLoadMoreUp();
    void showCalendar(QLineEdit* edit, const QDateTime& value);
    static void setDateTimeText(QLineEdit* edit, const QDateTime& value);
    void resetDateTimes();
    void addEventType(const QString& text, int code);
    void clearEventTypes();
    void setCurrentSubPage(int page);
    int selectedTypeCode() const;

    QWidget* m_AlarmVedioPage = nullptr;
    QComboBox* cbEvents = nullptr;
    QLineEdit* leStartTime = nullptr;
    QLineEdit* leEndTime = nullptr;
    QPushButton* btnSearch = nullptr;
    QStackedWidget* Pages = nullptr;
    NoDevicesSubPage* page_0 = nullptr;
    AlarmVediosSubPage* m_list = nullptr;
    NoAlarmVideoSubPage* page_2 = nullptr;

    QListWidget* mpEventListWidget = nullptr;
    QAction* mpStartAction = nullptr;
    QAction* mpEndAction = nullptr;
    WgtPopup<QCalendarDateTimeWidget>* mpCalendarPopup = nullptr;
    bool mEditingStart = false;
    QDateTime mStartDateTime;
    QDateTime mEndDateTime;
    qint64 mCurrentStartTime = 0;
    qint64 mCurrentEndTime = 0;
    bool mIsDown = true;
    std::vector<std::pair<qint64, qint64>> mPageRanges;
    QString mDeviceId;
    int mFactoryType = -1;
    EventList mCurrentEvents;
    // The list of the SDK request in flight, shown once its result code says it did not fail,
    // and the paging as it was before the request, put back when it failed.
    std::optional<EventList> m_sdkReply;
    bool m_sdkInFlight = false;
    struct SdkPaging {
        EventList events;
        std::vector<std::pair<qint64, qint64>> ranges;
        qint64 start = 0;
        qint64 end = 0;
        bool isDown = true;
    };
    SdkPaging m_sdkPagingBefore;
    PlaybackVedioSDKManager* mpSDKManager = nullptr;
    QThreadPool* mpThreadPool = nullptr;
    ZRAlarmVedioPresenter* mpPresenter = nullptr;
    SdkRequest m_sdkRequest;
};
