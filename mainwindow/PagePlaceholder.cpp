#include "PagePlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>

PagePlaceholder::PagePlaceholder(QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(this))
{
    // Lets a style sheet paint the background of this plain QWidget.
    setAttribute(Qt::WA_StyledBackground);
    m_caption->setObjectName(QStringLiteral("lab_Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setStyleSheet(QStringLiteral("color: rgb(150,155,160); font-size: 14px;"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
}

QString PagePlaceholder::caption() const
{
    return m_caption->text();
}

void PagePlaceholder::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void PagePlaceholder::setContent(QWidget* content)
{
    m_caption->hide();
    // The margins are removed so the content fills the placeholder. The caption is hidden, not
    // removed, so caption() still returns its text.
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->addWidget(content);
}

void PagePlaceholder::setVideoMode(int mode)
{
    m_calls << QStringLiteral("setVideoMode(%1)").arg(mode);
}

void PagePlaceholder::switchMenu(int menuId)
{
    m_calls << QStringLiteral("switchMenu(%1)").arg(menuId);
}

void PagePlaceholder::setTabHeaderVisible(bool visible)
{
    // The boolean is written out, so the record reads "setTabHeaderVisible(true)" rather than a
    // number.
    m_calls
        << QStringLiteral("setTabHeaderVisible(%1)").arg(visible ? QStringLiteral("true") : QStringLiteral("false"));
}

void PagePlaceholder::slotMemberButton()
{
    m_calls << QStringLiteral("slotMemberButton()");
}
