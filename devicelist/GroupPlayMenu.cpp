/*
 * Ties a group row to the play entry. setIndex keeps the row and enables the entry when
 * playableDevices finds any child. playGroup hands those devices to GroupPlayback, lets the
 * subclass react, closes the popup, then tells of any devices left out.
 */
#include "GroupPlayMenu.h"

#include "GroupPlayback.h"
#include "playback/ProxyCheckDownloadStatus.h"

#include <QPushButton>

GroupPlayMenu::GroupPlayMenu(const QString& objectName, const QString& playEntryName, int textMargin, QWidget* parent)
    : PopupMenu(objectName, QMargins(0, 10, 0, 10), parent)
    , m_playEntry(addEntry(playEntryName, QStringLiteral(":/Oravin/Assets/Image/HomeMenu/ico_bfgfz.png")))
    , m_measured { m_playEntry }
    , m_textMargin(textMargin)
{
    setWindowTitle(objectName);
}

void GroupPlayMenu::setIndex(const QModelIndex& index)
{
    m_index = index;
    m_playEntry->setEnabled(!playableDevices(index).empty());
    adjustMenuSize();
}

void GroupPlayMenu::adjustMenuSize()
{
    resize(measuredSize(m_measured, m_textMargin));
}

void GroupPlayMenu::playGroup()
{
    if (!ProxyCheckDownloadStatus::Check())
        return;
    int leftOut = 0;
    if (m_index.isValid()) {
        leftOut = GroupPlayback::play(playableDevices(m_index));
        afterPlay();
    }
    // The window is fetched before the popup closes, and the not-started tip is shown over it
    // afterwards.
    QWidget* window = ownerWindow();
    closePopup();
    if (leftOut > 0)
        GroupPlayback::tellNotStarted(leftOut, window);
}
