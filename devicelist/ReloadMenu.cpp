/*
 * Gives each reload menu its single entry, built in the member initializer before endEntries adds
 * the spacer. The frame is sized to that one entry alone.
 */
#include "ReloadMenu.h"

#include <QPushButton>

namespace {

constexpr int kTextMargin = 73;

} // namespace

ReloadMenu::ReloadMenu(const QString& objectName, QWidget* parent)
    : PopupMenu(objectName, QMargins(0, 10, 0, 10), parent)
    , m_reloadEntry(
          addEntry(QStringLiteral("pBtn_Videotape"), QStringLiteral(":/Oravin/Assets/Image/HomeMenu/ico_sx_hover.png")))
{
    endEntries();
    setWindowTitle(objectName);
}

void ReloadMenu::setIndex(const QModelIndex&)
{
    resize(0, 0);
    adjustMenuSize();
}

void ReloadMenu::adjustMenuSize()
{
    resize(measuredSize({ m_reloadEntry }, kTextMargin));
}
