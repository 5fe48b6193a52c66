#pragma once

#include <QFrame>
#include <QTime>

class QListView;
class QPushButton;

// The time picker: up to three columns (hours, minutes, seconds) that scroll
// and snap their values into a highlighted centre band, with confirm and
// cancel below. A column with a count below 1 is hidden and its part of the
// time never changes. GUI thread only.
class QScrollTime : public QFrame {
    Q_OBJECT
public:
    QScrollTime(bool showCurrentTime, int hourRows, int minuteRows, int secondRows, QWidget* parent = nullptr);
    ~QScrollTime() override;

    // An invalid time only resets the edited time to 00:00:00.
    void setTime(const QTime& time);
    // "HH:mm:ss" made of the shown columns, without a trailing ":".
    QString timeFormat() const { return formatOf(m_hour.visible, m_minute.visible, m_second.visible); }
    static QString formatOf(bool hours, bool minutes, bool seconds);
    QTime editedTime() const { return m_editedTime; }
    QTime confirmedTime() const { return m_confirmedTime; }
    QRect selectionBand() const { return m_selectionBand; }

signals:
    void signalCancelClicked(QTime time, QString format);
    void signalConfirmClicked();
    void timeChanged(QTime time, QString format);

private slots:
    void slotTimeClicked(const QModelIndex& index);
    void slotTimeChangedByScorll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Column {
        QListView* list = nullptr;
        bool visible = false;
    };
    void setupUi();
    void setupColumn(Column& column, int count, const char* delegateName);
    void scrollToTime(const QTime& time);
    void scrollListToRow(QListView* list, int row);
    Column* columnOf(const QObject* list);

    Column m_hour;
    Column m_minute;
    Column m_second;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QTime m_confirmedTime;
    QTime m_editedTime;
    QRect m_selectionBand;
};
