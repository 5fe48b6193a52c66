/*
 * Builds the date-only picker on the shared calendar base: the picker look, a top navigation bar
 * whose clicks return through onbtnClicked, and a bottom bar with Now and Sure. Now only moves the
 * selection to the clock's today. Sure emits the selected day with the current time of day at the
 * playback manager's device offset, then emits the base's activated signal with the same day.
 */
#include "QCalendarDateWidget.h"

#include "KitFont.h"

#include "media/VnPlaybackVideoMgr.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The devices' time zone, as hours east of UTC.
int playbackOffsetHours()
{
    // Read at each press of Sure, so a change in the devices' zone applies to the next pick.
    return Base::CSingleton<VnPlaybackVideoMgr>::Instance().deviceOffsetHours();
}

} // namespace

QCalendarDateWidget::QCalendarDateWidget(QWidget* parent)
    : QCalendarWidgetBase(parent)
{
    applyPickerLook();
    // Spacing 4, buttons with borders, a label in the kit font and no parent event filter, unlike
    // the date-time picker's bar.
    addTopBar({ QStringLiteral("QWidget#CalendarTopWidget{background-color:#FFFFFF;border-bottom:2px solid #F5F5F5;}"),
                  4, false, kitFontSheet(12), false },
        SLOT(onbtnClicked()));
    addBottomBar();
    connect(this, &QCalendarWidget::currentPageChanged, this, &QCalendarDateWidget::updateDataLabel);
}

void QCalendarDateWidget::addBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CalendarBottomWidget"));
    bar->setFixedHeight(40);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bar->setStyleSheet(
        QStringLiteral("QWidget#CalendarBottomWidget{background-color:#FFFFFF;border-top:2px solid #F5F5F5;}"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    // %1 appears in all three states, and .arg fills each occurrence with the same font rule.
    const QString look = QStringLiteral("QPushButton{background:rgba(60,189,255,1);border-style:solid;"
                                        "border-radius:4px;color:#FFFFFF;%1}"
                                        "QPushButton:hover{background:rgba(60,189,255,0.8);border-style:solid;"
                                        "border-radius:4px;color:#FFFFFF;%1}"
                                        "QPushButton:pressed{background:rgba(60,189,255,1);border-style:solid;"
                                        "border-radius:4px;color:#FFFFFF;%1}")
                             .arg(kitFontSheet(12));
    auto* sure = new QPushButton(tr("Sure"), bar);
    sure->setObjectName(QStringLiteral("CalendarEnsureBtn"));
    auto* today = new QPushButton(tr("Now"), bar);
    today->setObjectName(QStringLiteral("CalendarTodayBtn"));
    for (QPushButton* button : { sure, today }) {
        button->setFixedSize(40, 22);
        button->setStyleSheet(look);
    }
    row->addStretch();
    row->addWidget(today);
    row->addWidget(sure);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
    connect(sure, &QPushButton::clicked, this, &QCalendarDateWidget::onSure);
    // A changed selection fires the base's selectionChanged handler, which repaints the old cell
    // and moves focus to the frame.
    connect(today, &QPushButton::clicked, this, [this] { setSelectedDate(now().date()); });
}

void QCalendarDateWidget::onbtnClicked()
{
    navigate(sender());
}

void QCalendarDateWidget::onSure()
{
    // With an offset of 8 hours and now() at 02:00 UTC this gives 10:00 at +08:00. The date is
    // then replaced, so the day is the selected one and the time stays 10:00.
    QDateTime picked = now().toOffsetFromUtc(playbackOffsetHours() * 3600);
    picked.setDate(selectedDate());
    emit signalSetCalendarTime(picked);
    emit activated(selectedDate());
}
