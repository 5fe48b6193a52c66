#include "MendedRecordingsNotice.h"

#include "foundation/CSignalCtrlMsg.h"
#include "uikit/CommonUIProxy.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <utility>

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
    // Not modal: the window goes on filling behind it.
    CommonUIProxy::openNoticeBox(1, title(), text(files), m_window);
}

QString MendedRecordingsNotice::title()
{
    return tr("Notice");
}

QString MendedRecordingsNotice::text(const QStringList& files)
{
    const QString first = QDir::toNativeSeparators(files.value(0));
    if (files.size() <= 1)
        return tr("The client ended while recording; what was recorded has been kept as %1").arg(first);
    // The notice holds a few lines: the folder (all are in the record folder), one name and the count.
    const QFileInfo file(files.first());
    return tr("The client ended while recording; what was recorded has been kept in %1 as %2 and %3 more files")
        .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName())
        .arg(files.size() - 1);
}
