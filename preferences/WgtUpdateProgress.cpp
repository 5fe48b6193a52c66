/*
 * Builds the update window's progress page and turns download figures into bar values. The bar
 * runs from 0 to 100; slotSetProgress passes each figure through barValueFor and drops those it
 * rejects, so the bar keeps its last good value. The close button first emits signalStopDownLoad,
 * then calls the exit function when setForceUpdate marked the update as forced and setExitApp
 * supplied one, and finally closes the page.
 */
#include "WgtUpdateProgress.h"

#include "UpdatePageParts.h"
#include "provider/logbase/LogBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char kTag[] = "VnUpdate";

} // namespace

WgtUpdateProgress::WgtUpdateProgress(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QProgressBar)
{
    setObjectName(QStringLiteral("WgtUpdateProgress"));
    setWindowTitle(QStringLiteral("WgtUpdateProgress"));
    // Fixed at 332 high, taller than the manager's 312 minimum, so the manager grows to fit it.
    setFixedSize(617, 332);
    QPushButton* close = nullptr;
    QVBoxLayout* column = updatepage::makeColumn(this, "verticalLayout", tr("版本更新"), 19, &close);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    auto* grid = new QGridLayout(body);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(9, 45, 9, 56);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(updatepage::makeLogo(body), 0, 1);
    auto* line = new QLabel(tr("新版本下载中"), body);
    line->setObjectName(QStringLiteral("label"));
    line->setFixedHeight(25);
    line->setAlignment(Qt::AlignCenter);
    grid->addWidget(line, 1, 0, 1, 3);
    auto* barRow = new QWidget(body);
    barRow->setObjectName(QStringLiteral("widget_2"));
    auto* barLayout = new QHBoxLayout(barRow);
    barLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    barLayout->setSpacing(6);
    barLayout->addStretch();
    // The bar is created in the initialiser list without a parent and is handed to its row here,
    // so the row owns it.
    m_bar->setParent(barRow);
    m_bar->setObjectName(QStringLiteral("pBarUpdate"));
    m_bar->setFixedSize(360, 14);
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar{border:1px solid #42A9FF;border-radius:7px;font-family:\"微软雅黑\",\"Noto Sans CJK SC\";"
        "font-size:10px;color:#333333;background:#FFFFFF;}"
        "QProgressBar::chunk{border-radius:5px;margin:1px;"
        "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #6FD0FF,stop:1 #3CA3FF);}"));
    barLayout->addWidget(m_bar);
    barLayout->addStretch();
    grid->addWidget(barRow, 2, 0, 1, 3);
    column->addWidget(body);

    setStyleSheet(updatepage::sharedStyle()
        + QStringLiteral(
            "QWidget#widget{background:#FFFFFF;border-bottom-left-radius:4px;border-bottom-right-radius:4px;}"
            "QLabel#label{font-family:\"微软雅黑\",\"Noto Sans CJK SC\";font-size:18px;color:#333333;}"));
    updatepage::addShadow(this);
    connect(close, &QPushButton::clicked, this, &WgtUpdateProgress::onCloseClicked);
}

void WgtUpdateProgress::setForceUpdate(bool force)
{
    m_force = force;
}

void WgtUpdateProgress::setExitApp(std::function<void()> exitApp)
{
    m_exitApp = std::move(exitApp);
}

int WgtUpdateProgress::progress() const
{
    return m_bar->value();
}

int WgtUpdateProgress::barValueFor(double percent)
{
    // The cast is only defined for finite values in range.
    if (!std::isfinite(percent) || percent < 0.0 || percent > 100.0)
        return -1;
    // Truncates toward zero: 42.9 gives 42 and 99.99 gives 99, so only exactly 100.0 fills the
    // bar; NaN, infinity, -0.5 and 100.5 were turned into -1 above.
    return int(percent);
}

void WgtUpdateProgress::slotSetProgress(double nProgress)
{
    VN_LOG_DEBUG(kTag, "#slotSetProgress# {}", nProgress);
    const int value = barValueFor(nProgress);
    // A rejected figure is still logged above but leaves the bar unchanged.
    if (value < 0)
        return;
    m_bar->setValue(value);
    // Paints at once rather than waiting for the event loop, so the bar moves even while the
    // caller keeps the GUI thread busy.
    m_bar->repaint();
}

void WgtUpdateProgress::onCloseClicked()
{
    // The stop goes out before the exit function runs, so the detail page's slotStopDownLoad can
    // stop the download while the client is still up.
    emit signalStopDownLoad();
    if (m_force && m_exitApp)
        m_exitApp();
    // The page is only closed, not destroyed; the manager's showProgressPage shows it again.
    close();
}
