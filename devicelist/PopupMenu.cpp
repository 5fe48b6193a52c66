/*
 * Supplies the shared popup-menu frame. The constructor styles the frame and gives it an unspaced
 * vertical layout. Subclasses then call addEntry per entry and endEntries once, and size the frame
 * with measuredSize. closePopup and ownerWindow reach the popup window and its owner through the
 * parent chain.
 */
#include "PopupMenu.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kBaseHeight = 10;
constexpr int kIconSize = 24;

} // namespace

PopupMenu::PopupMenu(const QString& objectName, const QMargins& margins, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The frame rule is keyed by object name, so the white background applies to this frame and
    // not to other frames inside it.
    setStyleSheet(QStringLiteral("QFrame#%1{background:#FFFFFF;}"
                                 "QPushButton{background:#FFFFFF;border:0px;text-align:left;padding-left:11px;}"
                                 "QPushButton:hover{background:#F3F6F9;}")
                      .arg(objectName));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(margins);
}

QSize PopupMenu::measuredSize(const QList<QPushButton*>& entries, int textMargin)
{
    int height = kBaseHeight;
    int widest = 0;
    for (QPushButton* entry : entries) {
        // A disabled entry adds neither height nor width; an enabled but hidden entry still
        // counts.
        if (!entry->isEnabled())
            continue;
        entry->setFixedHeight(kEntryHeight);
        widest = qMax(widest, QFontMetrics(entry->font()).horizontalAdvance(entry->text()));
        height += kEntryHeight;
    }
    // For example, two entries whose widest text is 60 pixels, with a margin of 73, give max(150,
    // 133) = 150 wide and 10 + 60 = 70 high.
    return QSize(qMax(kMinimumWidth, widest + textMargin), height);
}

QPushButton* PopupMenu::addEntry(const QString& objectName, const QString& iconPath)
{
    auto* entry = new QPushButton(this);
    entry->setObjectName(objectName);
    entry->setFixedHeight(kEntryHeight);
    if (!iconPath.isEmpty())
        entry->setIcon(QIcon(iconPath));
    entry->setIconSize(QSize(kIconSize, kIconSize));
    layout()->addWidget(entry);
    return entry;
}

void PopupMenu::endEntries()
{
    static_cast<QVBoxLayout*>(layout())->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void PopupMenu::closePopup()
{
    if (QWidget* popup = parentWidget())
        popup->close();
}

QWidget* PopupMenu::ownerWindow() const
{
    QWidget* popup = parentWidget();
    // The popup window's own parent is taken as the owner, and its top-level window is what is
    // answered.
    QWidget* owner = popup ? popup->parentWidget() : nullptr;
    return owner ? owner->window() : nullptr;
}
