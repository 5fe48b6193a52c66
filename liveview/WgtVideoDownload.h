#pragma once

#include <QDateTime>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QCalendarDateTimeEdit;

// The window for saving a stretch of recorded video on the computer: a start
// time, a duration in two drop-down lists and a tip about split files. The
// download itself does not exist yet: a valid choice is answered with a tip
// that says so, and the window stays open. It lives in a modal frame that its
// owner keeps and shows again; signalClose() hides that frame. GUI thread only.
class WgtVideoDownload : public QWidget {
    Q_OBJECT
public:
    // The devices' time zone, at which the start time is read.
    static constexpr int kDeviceOffsetSecs = 28800;

    explicit WgtVideoDownload(QWidget* parent = nullptr);
    ~WgtVideoDownload() override;

    // The instant 0 shows the start of the last confirm, or five minutes ago.
    void setStartTime(const QDateTime& start);
    // Rebuilds both duration lists for the current permission; at every showing.
    void initDurationLists();

    // The start of the last confirm, read at the devices' time zone; null after the close button.
    QDateTime rememberedStartTime() const { return m_startTime; }

public: // for tests
    // Where the computer's local time comes from.
    void setClock(std::function<QDateTime()> now);

signals:
    void signalClose();
    // The chosen stretch holds no recording: the waiting ends with a tip saying so.
    void signalShowNoVideo();

public slots:
    void slotSaveTolocal();
    void textAreaChanged();
    // A playback position (milliseconds since the epoch) as the remembered
    // start; 0 changes nothing.
    void slotSetCurrentPlaybackTime(qlonglong ms);

private:
    void setupUi();
    void resetPickers();
    bool hoursForm() const;
    // The chosen duration in milliseconds; -1 when the texts do not parse.
    qint64 durationMs() const;

    QLabel* m_labelHour = nullptr;
    QLabel* m_labelMinute = nullptr;
    QComboBox* m_comboHour = nullptr;
    QComboBox* m_comboMinute = nullptr;
    QCalendarDateTimeEdit* m_startEdit = nullptr;
    QTextEdit* m_tip = nullptr;
    QPushButton* m_saveToCloud = nullptr;
    QDateTime m_startTime;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};
