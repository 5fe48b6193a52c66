/*
 * Lays out a fixed-size frameless dialog with a title, a progress bar, an amount label and a
 * cancel button, and drives it from a FileDownload that it owns. start() begins the transfer and
 * shows the dialog; progressed updates the bar and the label; finished hides the dialog and passes
 * the outcome on as ended. The cancel button and Esc both go through reject(), which only asks the
 * download to cancel, so the dialog stays until finished arrives. failureCause reads the
 * download's result, HTTP status and write error, so it only means something once the transfer has
 * ended.
 */
#include "PageDownloadDialog.h"

#include "uikit/CommonUIProxy.h"
#include "uikit/DownloadFailureText.h"
#include "uikit/FormBackground.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The selectors match the object names set in the constructor; renaming a widget there drops its
// style.
const char* const kStyle = R"(
QWidget#fm_Background { background: #FFFFFF; border: 1px solid #DDDDDD; border-radius: 4px; }
QLabel#lab_Title { font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 14px; color: #333333; }
QLabel#lab_Amount { font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 12px; color: #666666; }
QProgressBar#pBar_Download { border: 1px solid #42A9FF; border-radius: 7px; background: #FFFFFF;
    font-size: 10px; color: #333333; }
QProgressBar#pBar_Download::chunk { border-radius: 5px; margin: 1px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #6FD0FF, stop:1 #3CA3FF); }
QPushButton#pBtn_Cancel { background: #FFFFFF; border-radius: 5px; border: 1px solid #DDDDDD;
    font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 12px; color: #666666; }
QPushButton#pBtn_Cancel:hover { border: 1px solid #00A4FF; color: #00A4FF; }
QPushButton#pBtn_Cancel:disabled { color: #BBBBBB; }
)";

QString sizeText(qint64 bytes)
{
    // The C locale keeps a dot as the decimal mark whatever the user's locale. One decimal with
    // 1024-based units turns 1536 bytes into "1.5 KB".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// "1.5 MB / 20.0 MB", or the bytes so far while the size is unknown.
QString amountText(qint64 received, qint64 total)
{
    // A total of zero or less is treated as unknown, so only the received size shows.
    if (total <= 0)
        return sizeText(received);
    return QStringLiteral("%1 / %2").arg(sizeText(received), sizeText(total));
}

} // namespace

PageDownloadDialog::PageDownloadDialog(const QString& fileName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_download(new FileDownload(this))
    , m_bar(new QProgressBar)
    , m_amount(new QLabel)
    , m_cancel(new QPushButton(tr("Cancel")))
{
    setObjectName(QStringLiteral("PageDownloadDialog"));
    setWindowTitle(tr("Downloading"));
    // Window-modal: only the parent's window is blocked, not the rest of the application.
    setWindowModality(Qt::WindowModal);
    setFixedSize(420, 150);
    setStyleSheet(QLatin1String(kStyle));

    QFrame* background = addFormBackground(this);
    auto* column = new QVBoxLayout(background);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(12);
    auto* title = new QLabel(background);
    title->setObjectName(QStringLiteral("lab_Title"));
    title->setTextFormat(Qt::PlainText);
    // The middle is elided to 370 pixels, which is the 420-pixel dialog less its two 24-pixel
    // margins, so the start and the extension of the name both stay visible; the tooltip keeps the
    // full name.
    title->setText(title->fontMetrics().elidedText(tr("Downloading %1").arg(fileName), Qt::ElideMiddle, 370));
    title->setToolTip(fileName);
    column->addWidget(title);

    // The widgets made in the initialiser list have no parent until here; each is moved onto the
    // background frame before it joins the layout.
    m_bar->setParent(background);
    m_bar->setObjectName(QStringLiteral("pBar_Download"));
    m_bar->setFixedHeight(14);
    m_bar->setAlignment(Qt::AlignCenter);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    column->addWidget(m_bar);

    auto* row = new QHBoxLayout;
    m_amount->setParent(background);
    m_amount->setObjectName(QStringLiteral("lab_Amount"));
    m_amount->setText(amountText(0, 0));
    row->addWidget(m_amount, 1);
    m_cancel->setParent(background);
    m_cancel->setObjectName(QStringLiteral("pBtn_Cancel"));
    m_cancel->setFixedSize(72, 30);
    m_cancel->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_cancel);
    column->addLayout(row);

    // The cancel button takes the same path as Esc, which QDialog routes to reject.
    connect(m_cancel, &QPushButton::clicked, this, &PageDownloadDialog::reject);
    connect(m_download, &FileDownload::progressed, this, &PageDownloadDialog::setProgress);
    connect(m_download, &FileDownload::finished, this, &PageDownloadDialog::onFinished);
}

void PageDownloadDialog::start(const QString& url, const QString& localPath)
{
    m_download->start(url, localPath);
    // Centred on the parent's top-level window, not on the parent itself; with no parent the
    // dialog shows wherever it lands.
    if (parentWidget())
        CommonUIProxy::moveToCenter(this, parentWidget()->window());
    show();
}

QString PageDownloadDialog::failureCause(const QString& localPath) const
{
    return DownloadFailureText::cause(
        m_download->result(), m_download->httpStatus(), m_download->writeError(), localPath);
}

void PageDownloadDialog::setProgress(qint64 received, qint64 total)
{
    if (total > 0) {
        // Resets the range, because an earlier unknown size may have left the bar busy with range
        // 0 to 0.
        m_bar->setRange(0, 100);
        // The percentage is computed in 64 bits and clamped. For example, 1572864 bytes of
        // 20971520 gives 157286400 / 20971520 = 7. A received count above the total still shows
        // 100.
        m_bar->setValue(int(qBound<qint64>(0, received * 100 / total, 100)));
    } else {
        // The size is not known: the bar only shows that bytes come.
        m_bar->setRange(0, 0);
    }
    m_amount->setText(amountText(received, total));
}

void PageDownloadDialog::reject()
{
    // Nothing closes here: the dialog hides only when finished arrives. The button is disabled
    // meanwhile, so a second cancel cannot be sent.
    m_download->cancel();
    m_cancel->setEnabled(false);
    m_cancel->setText(tr("Cancelling"));
}

void PageDownloadDialog::onFinished(FileDownload::Outcome outcome)
{
    // The dialog is hidden, not deleted; whoever receives ended decides how long it lives.
    hide();
    emit ended(outcome);
}
