/*
 * Builds the error page: an icon button and a plain-text label, centred between stretches in a
 * rounded dark frame. The icon's picture comes from style sheet rules keyed on the button's status
 * property, so setIconStatus sets that property and then applies the sheet again. The full message
 * is kept in m_message. The label shows only its elided form, worked out again in setErrorInfo and
 * on every resize.
 */
#include "WgtVideoError.h"

#include "CentredRow.h"
#include "uikit/FormBackground.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// The icon's fixed side. It is also subtracted from the width left for the text.
constexpr int kIconSize = 44;
// Width held back from the text on top of the icon. For example, a 488 px page leaves 488-44-24 =
// 420 px for the message.
constexpr int kTextInset = 24;

} // namespace

WgtVideoError::WgtVideoError(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtVideoError"));
    setWindowTitle(tr("WgtVideoError"));
    resize(488, 222);
    setStyleSheet(QStringLiteral(
        "WgtVideoError{border:none;}"
        "QFrame#fm_Background{background:#3e3e3e;border:none;border-radius:5px;}"
        "QLabel#lab_Error{color:#999999;font:14px;background:transparent;}"
        "QPushButton#pBtnIcon[status=\"error\"]{image:url(:/Oravin/Assets/Image/Common/ico_warning.png);}"
        "QPushButton#pBtnIcon[status=\"play_finish\"]{image:url(:/Oravin/Assets/Image/Common/ico_msg.png);}"));
    QFrame* background = addFormBackground(this);
    layout()->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* column = new QVBoxLayout(background);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(8);
    m_icon = new QPushButton(background);
    m_icon->setObjectName(QStringLiteral("pBtnIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    // Its own sheet, so that setting it again makes the "status" rules match anew.
    m_icon->setStyleSheet(QStringLiteral("background:transparent;border-style:solid;"));
    m_label = new QLabel(background);
    m_label->setObjectName(QStringLiteral("lab_Error"));
    // No wrapping: elideMessage cuts a long message to one line instead.
    m_label->setWordWrap(false);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    m_message = tr("Error");
    m_label->setText(m_message);
    addCentred(row, { m_icon, m_label });
    column->addStretch();
    column->addLayout(row);
    column->addStretch();
    // The page starts with the message icon until setErrorInfo chooses otherwise.
    setIconStatus("play_finish");
}

void WgtVideoError::setErrorInfo(const QString& message, bool playFinished)
{
    m_message = message;
    setIconStatus(playFinished ? "play_finish" : "error");
    elideMessage();
}

void WgtVideoError::resizeEvent(QResizeEvent* event)
{
    elideMessage();
    QWidget::resizeEvent(event);
}

void WgtVideoError::setIconStatus(const char* status)
{
    m_icon->setProperty("status", QString::fromLatin1(status));
    // Applying the same sheet again makes the style test the status selectors anew; without this
    // the icon would keep its old picture.
    m_icon->setStyleSheet(m_icon->styleSheet());
}

void WgtVideoError::elideMessage()
{
    const int available = width() - kIconSize - kTextInset;
    // Polishing first applies the sheet's 14px font, so fontMetrics measures in the font the label
    // will paint with.
    m_label->ensurePolished(); // the style sheet's font
    // Elided from the stored full text, never from the label's current text, so a wider page shows
    // the whole message again.
    m_label->setText(m_label->fontMetrics().elidedText(m_message, Qt::ElideRight, available));
}
