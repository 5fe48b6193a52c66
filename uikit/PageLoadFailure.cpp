/*
 * Builds the load-failure panel: a centred, word-wrapped, plain-text label and a Reload button
 * stacked between two stretches, styled by one sheet keyed on object names. causeText maps a Cause
 * to its sentence, setCause writes that sentence into the label, and text reads it back. The
 * button's click is passed on unchanged as signalReload.
 */
#include "PageLoadFailure.h"

#include "KitFont.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PageLoadFailure::PageLoadFailure(QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("m_loadFailure"));
    // Without this attribute a plain QWidget subclass would not paint the sheet's background-color
    // rule.
    setAttribute(Qt::WA_StyledBackground);
    // The label's rule takes kitFontSheet(14) through %1, and the button's rule takes
    // kitFontSheet(12) through %2.
    setStyleSheet(QStringLiteral("PageLoadFailure { background-color: #FFFFFF; }"
                                 "QLabel#lab_Failure { color: #666666; %1 }"
                                 "QPushButton#pBtn_Reload { background: #00A4FF; border-radius: 5px; color: #FFFFFF;"
                                 " padding: 6px 24px; %2 }"
                                 "QPushButton#pBtn_Reload:hover { background: #60C6FF; }"
                                 "QPushButton#pBtn_Reload:pressed { background: #0093E5; }")
                      .arg(kitFontSheet(14), kitFontSheet(12)));
    m_text->setObjectName(QStringLiteral("lab_Failure"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    // Plain text keeps a translated message from being read as rich text.
    m_text->setTextFormat(Qt::PlainText);
    auto* reload = new QPushButton(tr("Reload"), this);
    reload->setObjectName(QStringLiteral("pBtn_Reload"));
    reload->setCursor(Qt::PointingHandCursor);
    connect(reload, &QPushButton::clicked, this, &PageLoadFailure::signalReload);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 0, 40, 0);
    column->setSpacing(20);
    column->addStretch();
    column->addWidget(m_text);
    column->addWidget(reload, 0, Qt::AlignHCenter);
    column->addStretch();
}

QString PageLoadFailure::causeText(Cause cause)
{
    switch (cause) {
    case ServerError:
        return tr("The page could not be loaded: the server answered with an error.");
    case Unreachable:
        return tr("The page could not be loaded: the server could not be reached. Please check the network connection.");
    case Certificate:
        return tr("The page could not be loaded: the server's certificate is not valid.");
    case TooManyRedirects:
        return tr("The page could not be loaded: the server redirected too many times.");
    case NoAnswer:
        // NoAnswer, and any value outside the enum, leaves the switch and gets the timeout
        // sentence below.
        break;
    }
    return tr("The page did not answer in time.");
}

void PageLoadFailure::setCause(Cause cause)
{
    m_text->setText(causeText(cause));
}

QString PageLoadFailure::text() const
{
    return m_text->text();
}
