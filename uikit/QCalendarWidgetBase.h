#pragma once

#include <QCalendarWidget>
#include <QDateTime>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// A month calendar that paints its own day cells (a blue disc for the
// selected day, blue text on white for today, grey for days that cannot be
// picked) and sizes its day table to fill it; the base of the kit's pickers,
// which also share its top bar. GUI thread only.
class QCalendarWidgetBase : public QCalendarWidget {
public:
    explicit QCalendarWidgetBase(QWidget* parent = nullptr);

    // Every pickable day gets a small red dot.
    void setMarkRange() { m_bMarkRange = true; }
    // Days outside the shown month, after today or before the minimum are grey.
    void setGreyOutside(bool grey) { m_bGreyOutside = grey; }
    // Where the current time comes from; tests pin it.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    // Its days, today and "now" are those of this UTC offset (the devices'), not the computer's.
    void setUtcOffset(int seconds) { m_utcOffset = seconds; }
    // Now, today, and a day's time, in the calendar's clock.
    QDateTime now() const;
    QDate today() const { return now().date(); }
    QDateTime dateTimeAt(const QDate& date, const QTime& time) const;
    // The same moment in the calendar's clock.
    QDateTime inClock(const QDateTime& time) const;

protected:
    // How a picker dresses its top bar.
    struct TopBarLook {
        QString barSheet;
        int spacing; // -1 keeps the layout's default
        bool borderlessButtons;
        QString labelSheet;
        bool filteredByParent; // the popup frame follows the buttons' focus
    };

    // The common look: fixed size, Chinese locale, single-letter day names in grey, no focus frames.
    void applyPickerLook();
    // The year and month navigation above the day table; its buttons go to the
    // slot named (string-based, a slot of the picker).
    void addTopBar(const TopBarLook& look, const char* navigationSlot);
    // Turns the page as the clicked navigation button says.
    void navigate(QObject* button);
    // The month label, and which days are grey, follow the shown page.
    void updateDataLabel(int year, int month);

    void resizeEvent(QResizeEvent* event) override;
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override;

private:
    int m_shownMonth = 0;
    QDate m_lastSelectedDate;
    bool m_bMarkRange = false;
    bool m_bGreyOutside = true;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    std::optional<int> m_utcOffset;
    QPushButton* m_prevYear = nullptr;
    QPushButton* m_prevMonth = nullptr;
    QPushButton* m_nextYear = nullptr;
    QPushButton* m_nextMonth = nullptr;
    QLabel* m_monthLabel = nullptr;
};
