/*
 * Builds a fixed-height strip with a caption and an Open button, sizes its width from the caption,
 * and hides it through a single-shot 8 s timer that ShowToast starts.
 */
#include "WgtDownloadAlreadySave.h"

#include "SavedFileOpenButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kShowMs = 8000;

} // namespace

WgtDownloadAlreadySave::WgtDownloadAlreadySave(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("WgtDownloadAlreadySave"));
    setWindowTitle(tr("WgtDownloadAlreadySave"));
    resize(285, 48);
    setFixedHeight(48);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(12);
    layout->setContentsMargins(16, 0, 16, 0);
    auto* desc = new QLabel(tr("Video saved to local album"), this);
    desc->setObjectName(QStringLiteral("lab_Desc"));
    layout->addWidget(desc);
    m_open = new SavedFileOpenButton(this);
    layout->addWidget(m_open);

    setStyleSheet(QStringLiteral("QFrame#WgtDownloadAlreadySave{background-color:#403E41;}"
                                 "QLabel#lab_Desc{color:#FFFFFF;font-size:12px;}"));
    // The label's font comes from the style sheet, so measure it once that applies.
    desc->ensurePolished();
    // E.g. a caption 180 px wide gives a 280 px strip; the 100 px covers the 56 px button, 12 px
    // spacing and 32 px of margins.
    setFixedWidth(desc->fontMetrics().horizontalAdvance(desc->text()) + 100);

    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kShowMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void WgtDownloadAlreadySave::SetFilePath(const QString& path)
{
    m_open->setPath(path);
}

void WgtDownloadAlreadySave::ShowToast()
{
    show();
    // Starting a running single-shot timer begins the 8 s over, so a second save prolongs the
    // showing.
    m_hideTimer.start();
}
