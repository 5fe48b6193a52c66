#pragma once

#include "provider/player/PlayerRecords.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class AlarmEventModel;
class AlarmVideoItemWidget;
class QGridLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class WgtPlayBack;

// One page of a device's alarm events as a scrolling grid, five rows to a
// line, with a "load more" button above and below. A left press on a row's
// thumbnail opens the one pop-up player over the list. Every new list
// replaces the whole content. GUI thread only.
class AlarmVediosSubPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowsPerLine = 5;
    static constexpr int kLoadMoreHeight = 80;

    explicit AlarmVediosSubPage(QWidget* parent = nullptr, WgtPlayBack* player = nullptr);
    ~AlarmVediosSubPage() override;

    void setEventItems(const QString& deviceId, const EventList& items);
    // The rows take the records over.
    void setZrEventItems(const QString& deviceId, QList<AlarmEventModel*> items);
    void showLoadMoreUp(bool show);
    void showLoadMoreDown(bool show);
    void closePlayer();

    QWidget* content() const { return m_content; }
    QList<AlarmVideoItemWidget*> rows() const;
    QPushButton* loadMoreUp() const { return m_btnUp; }
    QPushButton* loadMoreDown() const { return m_btnDown; }
    WgtPlayBack* player() const { return m_player; }

signals:
    void signalLoadMore(bool down);

public slots:
    void onLoadMoreAlarmVideo();
    void onStart2Play(EventItem& item);
    void onStart2ZrPlay(qulonglong startTime, qulonglong endTime);

private:
    void initScrollArea();
    void resetContent(int width, int height);
    QPushButton* loadMoreButton(const char* name, const QString& text, int fontPx);
    void placeOverList();
    void showLoadMore(QPushButton* button, bool show);

    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QPushButton* m_btnUp = nullptr;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_btnDown = nullptr;
    std::unique_ptr<WgtPlayBack> m_ownPlayer;
    WgtPlayBack* m_player = nullptr;
    QString m_deviceId;
};
