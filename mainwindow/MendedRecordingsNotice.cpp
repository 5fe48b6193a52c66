#include "MendedRecordingsNotice.h"

#include "foundation/CSignalCtrlMsg.h"
#include "uikit/CommonUIProxy.h"

#include <QDir>
#include <QWidget>

#include <utility>

namespace {

// Files named one a line; more than these are counted.
constexpr int kNamedFiles = 5;

} // namespace

MendedRecordingsNotice::MendedRecordingsNotice(QWidget* window, std::function<QStringList()> takeMended)
    : QObject(window)
    , m_window(window)
    , m_takeMended(std::move(takeMended))
{
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalRecordingsMended, this,
        &MendedRecordingsNotice::check);
}

void MendedRecordingsNotice::check()
{
    m_untold += m_takeMended();
    if (m_untold.isEmpty() || !m_window->isVisible())
        return;
    const QStringList files = std::exchange(m_untold, QStringList());
    CommonUIProxy::showNoticeBox(1, title(), text(files), m_window);
}

QString MendedRecordingsNotice::title()
{
    return tr("Notice");
}

QString MendedRecordingsNotice::text(const QStringList& files)
{
    QStringList lines;
    for (int i = 0; i < files.size() && i < kNamedFiles; ++i)
        lines << QDir::toNativeSeparators(files.at(i));
    if (files.size() > kNamedFiles)
        lines << tr("and %1 more").arg(files.size() - kNamedFiles);
    return tr("The client ended while recording; what was recorded has been kept as:") + QLatin1Char('\n')
        + lines.join(QLatin1Char('\n'));
}
