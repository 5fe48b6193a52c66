#pragma once

#include <QLineEdit>
#include <QTime>

class BackPaintWidget;
class QScrollTime;

// A read-only field showing a time of day; a left press opens the scrolling
// time picker in a popup under it. The popup is built at the first opening
// and reads the column counts then. GUI thread only.
class QCalendarTimeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit QCalendarTimeEdit(QWidget* parent = nullptr);
    ~QCalendarTimeEdit() override;

    // Columns with a count of 0 or less are hidden. Sets the text: the current
    // time, or 00:00:00 in the format of the shown columns.
    void setTimeColumns(bool showCurrentTime, int hourRows, int minuteRows, int secondRows);
    // Hands the time to the picker; the text stays.
    void setTime(const QTime& time);

signals:
    void signalSetTime();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void hideScrollTimeWidget();

private:
    void createScrollTime();
    void showScrollTime();

    bool m_showCurrentTime = true;
    int m_hourRows = 24;
    int m_minuteRows = 60;
    int m_secondRows = 60;
    QScrollTime* m_scrollTime = nullptr;
    BackPaintWidget* m_popupFrame = nullptr;
};
