#pragma once

#include "provider/player/PlayerRecords.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class AlarmEventModel;
class QLabel;
class QThumbnailLabel;

// One alarm event in the alarm list: its thumbnail, a name, the time and a
// type icon. A left press on the thumbnail asks for the event's clip. Rows
// of SDK devices hold an event of the player library, rows of second-platform
// devices own one alarm record. GUI thread only; pictures load on the global
// pool and arrive through the event hub.
class AlarmVideoItemWidget : public QWidget {
    Q_OBJECT
public:
    // A second-platform row; setZrItemData fills it.
    explicit AlarmVideoItemWidget(QWidget* parent);
    // An SDK row, whose thumbnail starts loading at once.
    AlarmVideoItemWidget(QWidget* parent, EventItem item, const QString& deviceId);
    ~AlarmVideoItemWidget() override;

    // Takes the record over; a null record does nothing.
    void setZrItemData(AlarmEventModel* record);
    const EventItem& item() const { return m_item; }
    AlarmEventModel* record() const { return m_record; }
    QThumbnailLabel* picture() const { return m_lbPicture; }
    QString nameText() const;
    QString timeText() const;

signals:
    void signalStart2Play(EventItem& item);
    void signalStart2ZrPlay(qulonglong startTime, qulonglong endTime);

public slots:
    void onThumbnailArrived2(QString eventId, QPixmap pixmap);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void listenForThumbnails();
    void loadZrThumbnail();
    void setThumbnail(const QPixmap& pixmap);

    EventItem m_item;
    AlarmEventModel* m_record = nullptr;
    QThumbnailLabel* m_lbPicture = nullptr;
    QLabel* m_lbName = nullptr;
    QLabel* m_lbTime = nullptr;
    QLabel* m_lbTypeIcon = nullptr;
};
