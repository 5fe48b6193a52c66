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
// line where they fit, with a "load more" button above and below. A left press on a row's
// thumbnail opens the one pop-up player over the list. Every new list
// replaces the whole content. GUI thread only.
class AlarmVediosSubPage : public QWidget {
    Q_OBJECT
public:
    // Up to five rows to a line, fewer where the page is too narrow for them.
    static constexpr int kRowsPerLine = 5;
    static constexpr int kLoadMoreHeight = 80;
    // Rows are 280 x 188 where the page has room and narrow with it down to the least width.
    static constexpr int kMaxRowWidth = 280;
    static constexpr int kMinRowWidth = 150;

    // The rows to a line and the size of each row in a list of the given width.
    static int columnsFor(int listWidth);
    static QSize rowSize(int listWidth);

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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kGridSpacing = 14;
    static constexpr int kGridMargin = 20;
    static constexpr int kScrollBarWidth = 15;
    static constexpr int kRowTextHeight = 36;
    static constexpr int kRowPictureInset = 22;
    static constexpr int kPictureHeight = 152;
    static constexpr int kLineGap = 17;
    static constexpr int kListFooter = 50;

    void initScrollArea();
    void resetContent();
    // Rows and content follow the list's width and the shown buttons.
    void fitRows();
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
