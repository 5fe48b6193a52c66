#pragma once

#include <QCalendarWidget>
#include <QDateTime>

#include <functional>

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
    // Where the computer's local time comes from; tests pin it.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

protected:
    // How a picker dresses its top bar.
    struct TopBarLook {
        QString barSheet;
        int spacing; // -1 keeps the layout's default
        bool borderlessButtons;
        QString labelSheet;
        bool filteredByParent; // the popup frame follows the buttons' focus
    };

    QDateTime now() const { return m_now(); }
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
    QPushButton* m_prevYear = nullptr;
    QPushButton* m_prevMonth = nullptr;
    QPushButton* m_nextYear = nullptr;
    QPushButton* m_nextMonth = nullptr;
    QLabel* m_monthLabel = nullptr;
};
