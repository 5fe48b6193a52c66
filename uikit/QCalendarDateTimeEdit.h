#pragma once

#include <QDateTime>
#include <QLineEdit>

#include <functional>

class BackPaintWidget;
class QCalendarDateTimeWidget;

// A read-only field showing a date and time, with a calendar button at its
// right end; a press opens the date-time picker in a popup under the field
// and the picked value is written back. GUI thread only.
class QCalendarDateTimeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit QCalendarDateTimeEdit(QWidget* parent = nullptr);
    ~QCalendarDateTimeEdit() override;

    void setDateTime(const QDateTime& dt);
    // Local time; invalid when the text does not match the format.
    QDateTime dateTime() const;
    // Day names of the popup in English.
    void setEnglishLocale();
    // Whether the calendar button caps the popup at today, and whether the
    // popup greys the days it does not offer.
    void setDisableFuture(bool disable);
    // The clock of the devices the chosen time is for: the popup's today, its
    // cap and its greyed days follow it (the computer's clock by default).
    void setUtcOffset(int seconds);
    // Where the current time comes from (tests).
    void setClock(std::function<QDateTime()> now);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void hideCalendarTimeWidget();

private:
    void initCalendarTimeWidget();
    void showCalendarTimeWidget();

    QCalendarDateTimeWidget* m_pCalendar = nullptr;
    BackPaintWidget* m_pCalendarFrame = nullptr;
    bool m_bDisableFuture = true;
    QString m_strFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
};
