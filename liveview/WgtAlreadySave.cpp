/*
 * A frameless tool-window card that paints a rounded grey area with the preview stretched or
 * centred in it, then lets QLabel paint. Two single-shot timers drive it: one hides the card 5 s
 * after ShowToast, the other retries loading the snapshot file until it loads or the attempts run
 * out. SetPicImage resets the retry state and tries at once; SetPic only sets the Open button's
 * path.
 */
#include "WgtAlreadySave.h"

#include "SavedFileOpenButton.h"
#include "provider/logbase/LogBase.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kShowMs = 5000;
constexpr int kPictureWaitMs = 10;

} // namespace

WgtAlreadySave::WgtAlreadySave(QWidget* parent)
    : QLabel(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_fallback(QStringLiteral(":/Oravin/Assets/Image/ico_log_tp.png"))
{
    buildForm();
    setScaledContents(true);

    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kShowMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    m_pictureTimer.setSingleShot(true);
    m_pictureTimer.setInterval(kPictureWaitMs);
    connect(&m_pictureTimer, &QTimer::timeout, this, &WgtAlreadySave::loadPicture);

    connect(m_close, &QPushButton::clicked, this, [this] {
        hide();
        m_hideTimer.stop();
    });
}

void WgtAlreadySave::buildForm()
{
    setObjectName(QStringLiteral("WgtAlreadySave"));
    setWindowTitle(tr("WgtAlreadySave"));
    setFixedSize(240, 150);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    top->setSpacing(6);
    top->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("pBtn_Close"));
    m_close->setFixedSize(26, 26);
    m_close->setCursor(Qt::PointingHandCursor);
    top->addWidget(m_close);
    layout->addLayout(top);
    layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("wgt_Transparent"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(37);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout"));
    barLayout->setSpacing(0);
    barLayout->setContentsMargins(13, 0, 13, 0);
    auto* desc = new QLabel(tr("Saved successfully"), bar);
    desc->setObjectName(QStringLiteral("lab_Desc"));
    barLayout->addWidget(desc);
    m_open = new SavedFileOpenButton(bar);
    barLayout->addWidget(m_open);
    layout->addWidget(bar);

    setStyleSheet(QStringLiteral("QLabel#WgtAlreadySave{border:2px solid #FFFFFF;background-color:#FFFFFF;}"
                                 "QLabel#lab_Desc{color:#FFFFFF;}"
                                 "QWidget#wgt_Transparent{background-color:rgba(0,0,0,64);}"
                                 "QPushButton#pBtn_Close{border-image:url(:/Oravin/Assets/Image/ico_close.png);}"));
}

void WgtAlreadySave::SetPic(const QString& path)
{
    VN_LOG_DEBUG("Dud", "Pic: {}", path);
    m_open->setPath(path);
}

void WgtAlreadySave::SetPicImage(const QString& file)
{
    VN_LOG_DEBUG("Dud", "PicImage: {}", file);
    m_pictureFile = file;
    // Clearing the old picture makes the fallback show until the new file loads; stopping the
    // timer drops a retry still pending for an earlier file.
    m_picture = QPixmap();
    m_pictureAttempts = 0;
    m_pictureTimer.stop();
    loadPicture();
    update();
}

void WgtAlreadySave::setPictureWait(int intervalMs, int attempts)
{
    m_pictureTimer.setInterval(intervalMs);
    m_maxPictureAttempts = attempts;
}

// A snapshot is reported while its file may still be on its way: look again
// a little later rather than wait in the paint.
void WgtAlreadySave::loadPicture()
{
    if (m_pictureFile.isEmpty())
        return;
    QPixmap picture;
    if (QFileInfo::exists(m_pictureFile))
        picture.load(m_pictureFile);
    // With the defaults, 100 retries 10 ms apart, about 1 s in all. E.g. a file that appears after
    // 35 ms fails at 0, 10, 20 and 30 ms and loads at 40 ms, on the fourth retry.
    if (picture.isNull() && m_pictureAttempts < m_maxPictureAttempts) {
        ++m_pictureAttempts;
        m_pictureTimer.start();
        return;
    }
    if (picture.isNull())
        VN_LOG_DEBUG("Dud", "no picture to preview after {} attempts: {}", m_pictureAttempts, m_pictureFile);
    // After the last failed attempt a null pixmap is stored, so the preview falls back.
    m_picture = picture;
    update();
}

const QPixmap& WgtAlreadySave::preview() const
{
    // A null pixmap has width 0, so any failed load shows the fallback.
    return m_picture.width() > 0 ? m_picture : m_fallback;
}

void WgtAlreadySave::ShowToast()
{
    hide();
    // The countdown is stopped and started again, so each new save gets a full 5 s.
    m_hideTimer.stop();
    show();
    m_hideTimer.start();
}

void WgtAlreadySave::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so it ends before QLabel::paintEvent paints the same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::transparent);
        painter.setBrush(QColor(0xED, 0xED, 0xED));
        // The 2 px inset leaves the 2 px style-sheet border visible.
        const QRect area = rect().adjusted(2, 2, -2, -2);
        painter.drawRoundedRect(area, 2, 2);
        const QPixmap& picture = preview();
        // Only a picture wider than the area is stretched to fill it, height included; a narrower
        // one keeps its size and is centred, even when taller.
        if (picture.width() > area.width()) {
            painter.drawPixmap(area, picture);
        } else {
            QRect place(QPoint(), picture.size());
            place.moveCenter(area.center());
            painter.drawPixmap(place, picture);
        }
    }
    QLabel::paintEvent(event);
}

void WgtAlreadySave::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    // Clears a pixmap set on the label itself; the preview kept in m_picture stays.
    setPixmap(QPixmap());
}
