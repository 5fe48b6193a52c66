#include "DropDownMenu.h"

#include "uikit/OpaqueFrame.h"

#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The border image's shadow, outside its white face.
constexpr int kShadowWidth = 7;

// Right-to-left entries mirror the padding and draw their leading blanks on the
// left; the small right padding lines their text up with the left-to-right ones.
const char* const kStyle = R"(
#%1 { border-image: url(:/Image/back.png) 8 8 8 8; border-width: 8px; }
QPushButton { background: transparent; font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 14px;
  color: #333333; text-align: left; padding-left: 16px; padding-right: 3px; border-style: solid; }
QPushButton:hover { background: #F3F6F9; }
QPushButton:pressed { background: #F5F5F5; }
)";

} // namespace

DropDownMenu::DropDownMenu(const QString& objectName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setStyleSheet(QString::fromLatin1(kStyle).arg(objectName));
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::SubWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    m_opaque = new OpaqueFrame(
        this, [this] { return rect().adjusted(kShadowWidth, kShadowWidth, -kShadowWidth, -kShadowWidth); });
    setFocus();
}

void DropDownMenu::buildColumn(int headRoom, const QMargins& columnMargins)
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(8, 8, 8, 8);
    // The menus size themselves; their entries may yield a few pixels of their minimum.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    if (headRoom > 0)
        layout->addItem(new QSpacerItem(95, headRoom, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("widget"));
    m_entries = new QVBoxLayout(column);
    m_entries->setObjectName(QStringLiteral("verticalLayout_2"));
    m_entries->setSpacing(6);
    m_entries->setContentsMargins(columnMargins);
    layout->addWidget(column);
}

QPushButton* DropDownMenu::addEntry(const char* name, const QString& text, std::function<void()> announce)
{
    auto* button = new QPushButton(text, m_entries->parentWidget());
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(32);
    m_entries->addWidget(button);
    if (announce)
        connect(button, &QPushButton::clicked, this,
            [this, announce = std::move(announce)] { announceThenHide(announce); });
    return button;
}

void DropDownMenu::announceThenHide(const std::function<void()>& announce)
{
    // A receiver that waits in an event loop may see the menu replaced meanwhile.
    QPointer<DropDownMenu> self(this);
    announce();
    if (self)
        hide();
}

void DropDownMenu::focusOutEvent(QFocusEvent* event)
{
    // A click on the menu's own frame must not close it.
    if (QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos()))
        setFocus();
    else
        hide();
    QWidget::focusOutEvent(event);
}

void DropDownMenu::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Without a compositor the frame paints the face itself and the shadow is cut away.
    if (m_opaque->isActive())
        return;
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
