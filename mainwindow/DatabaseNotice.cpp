/*
 * Tells the user once, in a notice box over the main window, when the local database reports
 * trouble. The store's listener posts each report to the GUI thread, and check() reads the current
 * trouble there. A report that arrives while the window is hidden shows nothing; only a later
 * report checks again. The destructor removes the listener.
 */
#include "DatabaseNotice.h"

#include "provider/database/VnDataBase.h"
#include "uikit/CommonUIProxy.h"

#include <QPointer>
#include <QWidget>

DatabaseNotice::DatabaseNotice(QWidget* window, VnDataBase& database)
    : QObject(window)
    , m_window(window)
    , m_database(database)
{
    // The store reports on its own thread; the notice is shown on this one.
    m_database.SetTroubleListener([self = QPointer<DatabaseNotice>(this)] {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->check();
            },
            Qt::QueuedConnection);
    });
}

DatabaseNotice::~DatabaseNotice()
{
    // Stops the store from calling a listener that would post to a destroyed notice.
    m_database.SetTroubleListener(nullptr);
}

void DatabaseNotice::check()
{
    const VnDataBase::Trouble trouble = m_database.CurrentTrouble();
    if (m_told || trouble == VnDataBase::Trouble::None || !m_window->isVisible())
        return;
    // Set before the box opens, so a report arriving while it is shown cannot open a second one.
    m_told = true;
    CommonUIProxy::showNoticeBox(1, title(), text(trouble), m_window);
}

QString DatabaseNotice::title()
{
    return tr("Notice");
}

QString DatabaseNotice::text(VnDataBase::Trouble trouble)
{
    // Any trouble other than NotSaved gets the damaged-and-restarted text.
    return trouble == VnDataBase::Trouble::NotSaved
        ? tr("The local database cannot be written (the disk may be full or the file read-only): the browsing "
             "history of this session will not be saved.")
        : tr("The local database was damaged and has been started afresh; the damaged file was kept beside it.");
}
