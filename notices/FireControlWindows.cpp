/*
 * Owns the fire-control dialog and its collapsed bar, both parented to the main window and built
 * on the first showDialog. create places them, then wires the dialog's pickup to the bar, the
 * bar's expand to the dialog, and the record list's device-name signal to the bar. Later calls
 * only show the dialog, hide the bar and re-announce the current record.
 */
#include "FireControlWindows.h"

#include "CFireCtrMsglDlg.h"
#include "CHideFireCtrMsglDlg.h"
#include "FireAlarmInfos.h"

namespace {

// Where the bar first stands, from the main window's top left.
const QPoint kBarOffset(350, 100);

} // namespace

FireControlWindows::FireControlWindows(QWidget* mainWindow)
    : m_mainWindow(mainWindow)
{
}

void FireControlWindows::create()
{
    m_dialog = new CFireCtrMsglDlg(m_mainWindow);
    m_dialog->setManual();
    m_bar = new CHideFireCtrMsglDlg(m_mainWindow);
    if (m_mainWindow) {
        m_bar->move(m_mainWindow->pos() + kBarOffset);
        // A dialog without a position of its own would open wherever the window system puts it.
        const QRect main = m_mainWindow->geometry();
        m_dialog->move(main.center() - QPoint(m_dialog->width() / 2, m_dialog->height() / 2));
    }
    FireAlarmInfos& alarms = FireAlarmInfos::Instance();
    // UniqueConnection keeps the shared singleton from connecting twice to the same bar.
    QObject::connect(&alarms, &FireAlarmInfos::signalChangeDeviceName, m_bar.data(),
        &CHideFireCtrMsglDlg::slotChangeDeviceName, Qt::UniqueConnection);
    QObject::connect(m_dialog.data(), &CFireCtrMsglDlg::signalPickup, m_bar.data(), &CHideFireCtrMsglDlg::slotPickup);
    QObject::connect(m_bar.data(), &CHideFireCtrMsglDlg::signalExpand, m_dialog.data(), &CFireCtrMsglDlg::slotExpand);
}

void FireControlWindows::showDialog()
{
    if (!m_dialog)
        create();
    if (m_mainWindow) {
        // Shows the main window again in its current maximized or normal state, which brings it
        // back if it was minimized.
        if (m_mainWindow->isMaximized())
            m_mainWindow->showMaximized();
        else
            m_mainWindow->showNormal();
    }
    m_bar->hide();
    m_dialog->show();
    // -1 is no valid row, so the current record is announced again, or the first row when there is
    // none.
    FireAlarmInfos::Instance().setCurrentIndex(-1);
}
