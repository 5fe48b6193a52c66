/*
 * Builds the date-time picker on the shared calendar base. It applies the base's look and top
 * navigation bar, then adds a time row under the days with a time edit and two buttons. Navigation
 * clicks come back through onbtnClicked, which hands the sender to navigate, and page changes
 * refresh the month label. "Sure" joins the selected day and the edited time in the picker's
 * clock. The other button emits the clock's current time. Both go out through
 * signalSetCalendarTime.
 */
#include "QCalendarDateTimeWidget.h"

#include "KitFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

QPushButton* timeRowButton(QWidget* row, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, row);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(45, 30);
    // The normal rule is scoped to this button's object name. The hover rule shows the same blue
    // at 80 percent opacity.
    button->setStyleSheet(QStringLiteral("#%1{background:rgba(60,189,255,1);border-style:solid;border-radius:4px;"
                                         "color:#FFFFFF;font-size:12px;}"
                                         "QPushButton:hover{background:rgba(60,189,255,0.8);color:#FFFFFF;}")
                              .arg(QLatin1String(name)));
    return button;
}

} // namespace

QCalendarDateTimeWidget::QCalendarDateTimeWidget(QWidget* parent)
    : QCalendarWidgetBase(parent)
{
    applyPickerLook();
    initTopWidget();
    initBottomWidget();
    connect(this, &QCalendarWidget::currentPageChanged, this, &QCalendarDateTimeWidget::updateDataLabel);
    connect(this, &QCalendarWidget::clicked, this, &QCalendarDateTimeWidget::onUpdateHMSmmTime);
}

void QCalendarDateTimeWidget::onUpdateHMSmmTime(QDate)
{
}

void QCalendarDateTimeWidget::initTopWidget()
{
    // Spacing -1 keeps the row's default gap, because addTopBar sets spacing only for values of 0
    // or more. The last true installs the parent's event filter on the four navigation buttons.
    addTopBar({ QStringLiteral("background-color:#FFFFFF;border-bottom:2px solid #F5F5F5"), -1, true,
                  QStringLiteral("font-size:12px;"), true },
        SLOT(onbtnClicked()));
}

void QCalendarDateTimeWidget::initBottomWidget()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CalendarTimeEidtWidget"));
    bar->setFixedHeight(44);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bar->setStyleSheet(QStringLiteral("QWidget#CalendarTimeEidtWidget{background-color:#FFFFFF;"
                                      "border-top:2px solid #F5F5F5;border-bottom:2px solid #F5F5F5;}"));
    // The bar is filtered only if the picker already has a parent here; a picker built without one
    // gets no filter.
    if (parentWidget())
        bar->installEventFilter(parentWidget());
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);

    auto* title = new QLabel(tr("Time  "), bar);
    title->setObjectName(QStringLiteral("CalendarTitleLabel"));
    title->setStyleSheet(QStringLiteral("#CalendarTitleLabel{font-size:12px;}"));
    m_pTimeEdit = new QTimeEdit(bar);
    m_pTimeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_pTimeEdit->setFixedSize(80, 30);
    m_pTimeEdit->setStyleSheet(
        QStringLiteral("QTimeEdit{border:1px solid #CCCCCC;border-radius:4px;padding-left:6px;%1"
                       "color:rgba(153,153,153,1);}"
                       "QTimeEdit:focus{border:1px solid #3CBDFF;}"
                       "QTimeEdit::up-button{subcontrol-origin:border;subcontrol-position:top right;width:14px;"
                       "border:none;}"
                       "QTimeEdit::down-button{subcontrol-origin:border;subcontrol-position:bottom right;width:14px;"
                       "border:none;}"
                       "QTimeEdit::up-arrow{image:url(:/Image/timeedit_up.png);}"
                       "QTimeEdit::down-arrow{image:url(:/Image/timeedit_down.png);}")
            .arg(kitFontSheet(12)));
    QPushButton* nowButton = timeRowButton(bar, "CalendarNowBtn", QStringLiteral("现在"));
    QPushButton* sure = timeRowButton(bar, "CalendarEnsureBtn", tr("Sure"));

    row->addWidget(title);
    row->addWidget(m_pTimeEdit);
    row->addItem(new QSpacerItem(20, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(nowButton);
    row->addWidget(sure);
    // Set after the items are added, this spacing still governs every gap in the row, replacing
    // the 0 set above.
    row->setSpacing(8);
    row->addStretch();
    // Added last, the bar sits under the day table.
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);

    connect(sure, &QPushButton::clicked, this, [this] {
        // Read back with the same HH:mm:ss format as the display: 09:05:30 gives QTime(9, 5, 30).
        const QTime time = QTime::fromString(m_pTimeEdit->text(), QStringLiteral("HH:mm:ss"));
        // dateTimeAt builds the value at the UTC offset when one is set, and in local time
        // otherwise.
        emit signalSetCalendarTime(dateTimeAt(selectedDate(), time));
    });
    connect(nowButton, &QPushButton::clicked, this, [this] { emit signalSetCalendarTime(now()); });
}

void QCalendarDateTimeWidget::setDateTime(const QDateTime& dt)
{
    // The value is converted to the picker's clock first, so the selected day and the time row
    // show the devices' time. 23:30 UTC with an offset of 3600 shows the next day at 00:30.
    const QDateTime shown = inClock(dt);
    setSelectedDate(shown.date());
    m_pTimeEdit->setTime(shown.time());
}

void QCalendarDateTimeWidget::onbtnClicked()
{
    // sender() is the clicked navigation button; navigate ignores any other object.
    navigate(sender());
}
