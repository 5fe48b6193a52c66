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
    // A click on a day keeps the time row as it is.
    void onUpdateHMSmmTime(QDate date);

private:
    void initTopWidget();
    void initBottomWidget();

    QTimeEdit* m_pTimeEdit = nullptr;
};
