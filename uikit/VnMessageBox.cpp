/*
 * A message-box panel, meant to sit in a frameless dialog, with a title row (title and close
 * button), an icon and a wrapping text, and three buttons. setContent chooses the layout.
 * Text-only messages hide the icon, centre the text and use the left Cancel button. Other types
 * show their icon, use the right Cancel button and lower the maximum height to 150. Every button
 * goes through finish, which stores the result (0 for confirm, 1 for close or cancel) and then
 * emits signalClose.
 */
#include "VnMessageBox.h"

#include "FormBackground.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rules are keyed by object name, so renaming a widget drops its look.
const char* const kStyle = R"(
QWidget#fm_Background { background: #FFFFFF; border-radius: 4px; }
QPushButton#pBtn_Close { border-image: url(:/UICommon/Assert/Image/close.png); }
QPushButton#pBtn_Confirm { background: #00A4FF; border-style: outset; border-radius: 5px; color: #FFFFFF;
    font: 12px; padding: 6px; }
QPushButton#pBtn_Confirm:hover { background: #60C6FF; }
QPushButton#pBtn_Confirm:pressed { background: #0093E5; }
QPushButton#pBtn_Cancel, QPushButton#pBtn_Cancel_2 { background: #FFFFFF; border-radius: 5px;
    border: 1px solid #DDDDDD; font: 12px; color: #666666; }
QPushButton#pBtn_Cancel:hover, QPushButton#pBtn_Cancel_2:hover { border: 1px solid #00A4FF; color: #00A4FF; }
QPushButton#pBtn_Cancel:pressed, QPushButton#pBtn_Cancel_2:pressed { border: 1px solid #0093E5; color: #0093E5; }
QLabel#lab_Title { font: 18px; }
QLabel#lab_Desc { color: #666666; font: 14px; }
)";

// Built once on first use. A type missing from the table gives an empty path and so a null pixmap.
const QMap<int, QString>& iconTable()
{
    static const QMap<int, QString> table {
        { MsgSuccess, QStringLiteral(":/UICommon/Assert/Image/ico_msg_suc.png") },
        { MsgWarning, QStringLiteral(":/UICommon/Assert/Image/ico_msg_warn.png") },
        { MsgError, QStringLiteral(":/UICommon/Assert/Image/ico_msg_err.png") },
    };
    return table;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Every button is fixed at 56×30.
    b->setFixedSize(56, 30);
    return b;
}

} // namespace

VnMessageBox::VnMessageBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VnMessageBox"));
    setWindowTitle(tr("VnMessageBox"));
    resize(420, 200);
    setMaximumSize(420, 200);
    setStyleSheet(QLatin1String(kStyle));

    QFrame* background = addFormBackground(this);

    auto* column = new QVBoxLayout(background);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    column->setContentsMargins(26, 0, 13, 0);

    m_top = new QWidget(background);
    m_top->setObjectName(QStringLiteral("wgt_Top"));
    m_top->setFixedHeight(41);
    auto* topRow = new QHBoxLayout(m_top);
    topRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    topRow->setSpacing(0);
    topRow->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(tr("Title"), m_top);
    m_title->setObjectName(QStringLiteral("lab_Title"));
    m_title->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignBottom);
    m_close = new QPushButton(m_top);
    m_close->setObjectName(QStringLiteral("pBtn_Close"));
    m_close->setFixedSize(13, 12);
    topRow->addWidget(m_title);
    topRow->addWidget(m_close);
    column->addWidget(m_top);

    auto* messageRow = new QHBoxLayout();
    messageRow->setObjectName(QStringLiteral("horizontalLayout"));
    messageRow->setSpacing(8);
    m_icon = new QLabel(background);
    m_icon->setObjectName(QStringLiteral("lab_Icon"));
    m_icon->setFixedSize(22, 20);
    // Shows the success icon until setContent sets another.
    m_icon->setPixmap(QPixmap(iconTable().value(MsgSuccess)));
    m_desc = new QLabel(tr("Are you sure"), background);
    m_desc->setObjectName(QStringLiteral("lab_Desc"));
    m_desc->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    m_desc->setWordWrap(true);
    // Texts come from callers and servers: shown as they are, never as markup.
    m_desc->setTextFormat(Qt::PlainText);
    m_title->setTextFormat(Qt::PlainText);
    messageRow->addWidget(m_icon);
    messageRow->addWidget(m_desc);
    column->addLayout(messageRow);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttonRow->setSpacing(16);
    const QMargins defaults = buttonRow->contentsMargins();
    // Keeps the default left margin and sets the other three sides to 16.
    buttonRow->setContentsMargins(defaults.left(), 16, 16, 16);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cancelLeft = button("pBtn_Cancel_2", tr("Cancel"), background);
    m_confirm = button("pBtn_Confirm", tr("Confirm"), background);
    m_cancelRight = button("pBtn_Cancel", tr("Cancel"), background);
    buttonRow->addWidget(m_cancelLeft);
    buttonRow->addWidget(m_confirm);
    buttonRow->addWidget(m_cancelRight);
    column->addLayout(buttonRow);

    // Confirm gives result 0; close and both Cancel buttons give result 1.
    connect(m_confirm, &QPushButton::clicked, this, [this] { finish(0); });
    for (QPushButton* no : { m_close, m_cancelLeft, m_cancelRight })
        connect(no, &QPushButton::clicked, this, [this] { finish(1); });
}

void VnMessageBox::finish(int result)
{
    // The result is stored before the signal, so receivers can read it.
    m_result = result;
    emit signalClose();
}

QWidget* VnMessageBox::titleWidget() const
{
    return m_top;
}

void VnMessageBox::setContent(int type, const QString& title, const QString& text, bool showCancel)
{
    m_desc->setText(text);
    m_title->setText(title);
    // Text-only messages never show the right Cancel button. Their layout returns before the
    // maximum size is lowered, so they keep 420×200.
    if (type == MsgTextOnly) {
        m_icon->hide();
        m_desc->setAlignment(Qt::AlignCenter);
        m_cancelRight->hide();
        m_cancelLeft->setVisible(showCancel);
        return;
    }
    m_icon->setPixmap(QPixmap(iconTable().value(type)));
    m_cancelLeft->hide();
    m_cancelRight->setVisible(showCancel);
    // The lower maximum height is never restored by a later call.
    setMaximumSize(420, 150);
}

void VnMessageBox::setCancelVisible(bool visible)
{
    // Both Cancel buttons are shown or hidden together, which overrides the single one that
    // setContent chose.
    m_cancelLeft->setVisible(visible);
    m_cancelRight->setVisible(visible);
}

void VnMessageBox::setCloseVisible(bool visible)
{
    m_close->setVisible(visible);
}
