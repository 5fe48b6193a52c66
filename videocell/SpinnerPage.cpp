/*
 * Builds a centred row of spinner and text from a Look filled in by the subclass, and drives a
 * QMovie on the spinner label. The movie is made in the first showEvent from the stored file name.
 * It is started on every show and stopped on every hide, so a hidden page never keeps animating.
 */
#include "SpinnerPage.h"

#include "CentredRow.h"
#include "uikit/FormBackground.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

SpinnerPage::SpinnerPage(const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_spinnerFile(look.spinnerFile)
{
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(look.windowTitle);
    resize(look.size);
    setStyleSheet(look.styleSheet);
    QFrame* background = addFormBackground(this, false);
    // The Look gives one outer margin, used on all four sides.
    layout()->setContentsMargins(look.outerMargin, look.outerMargin, look.outerMargin, look.outerMargin);
    auto* row = new QHBoxLayout(background);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    m_spinner = new QLabel(background);
    m_spinner->setObjectName(QStringLiteral("lab_Waiting"));
    m_spinner->setFixedSize(look.spinnerSize, look.spinnerSize);
    m_spinner->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(background);
    m_text->setObjectName(QStringLiteral("lab_PleaseWait"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setTextFormat(Qt::PlainText);
    addCentred(row, { m_spinner, m_text });
    // The text is set after addCentred, and the label uses plain text format, so the Look's text
    // shows exactly as given.
    m_text->setText(look.text);
}

void SpinnerPage::setTipText(const QString& text)
{
    m_text->setText(text);
}

void SpinnerPage::showEvent(QShowEvent* event)
{
    if (!m_movie) {
        // The page owns the movie. An empty format lets QMovie work the format out from the file.
        m_movie = new QMovie(m_spinnerFile, QByteArray(), this);
        m_spinner->setMovie(m_movie);
        m_movie->start();
    }
    // Covers every later show, because hideEvent has stopped the movie.
    if (m_movie->state() != QMovie::Running)
        m_movie->start();
    QWidget::showEvent(event);
}

void SpinnerPage::hideEvent(QHideEvent* event)
{
    if (m_movie)
        m_movie->stop();
    QWidget::hideEvent(event);
}
