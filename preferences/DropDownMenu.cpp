#include "DropDownMenu.h"

#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOption>

DropDownMenu::DropDownMenu(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::SubWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocus();
}

void DropDownMenu::addEntry(QPushButton* button, std::function<void()> announce)
{
    connect(button, &QPushButton::clicked, this, [this, announce = std::move(announce)] {
        // A receiver that waits in an event loop may see the menu replaced meanwhile.
        QPointer<DropDownMenu> self(this);
        announce();
        if (self)
            hide();
    });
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
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
