#pragma once

#include "QCalendarWidgetBase.h"

class QTimeEdit;

// The month calendar with a time row under it: a time edit, "现在" and
// "Sure". Both buttons emit the chosen date and time in local time; the
// receiver closes the popup that holds it.
class QCalendarDateTimeWidget : public QCalendarWidgetBase {
    Q_OBJECT
public:
    explicit QCalendarDateTimeWidget(QWidget* parent = nullptr);

    // Selects the day and sets the time row.
    void setDateTime(const QDateTime& dt);

signals:
    void signalSetCalendarTime(QDateTime data);

private slots:
    void onbtnClicked();

private:
    void addTimeRow();

    QTimeEdit* m_pTimeEdit = nullptr;
};
