/*
 * Builds a dark tip dialog: a row centred by two expanding spacers holds a 28-pixel icon, picked
 * from a fixed table by type, and the plain text. The window is then sized to fit the text. A
 * single-shot timer set to the duration accepts the dialog. showEvent starts that timer and
 * centres the tip on its parent, and any mouse press accepts at once.
 */
#include "VnTip.h"

#include "CommonUIProxy.h"
#include "FormBackground.h"
#include "OpaqueFrame.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QTimer>

namespace {

const QMap<int, QString>& iconTable()
{
    static const QMap<int, QString> table {
        { VnTip::Success, QStringLiteral(":/UICommon/Assert/Image/ico_tip_suc.png") },
        { VnTip::Failure, QStringLiteral(":/UICommon/Assert/Image/ico_tip_err.png") },
    };
    return table;
}

} // namespace

VnTip::VnTip(int type, const QString& text, int durationMs, QWidget* parent)
    : QDialog(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("VnTip"));
    setWindowTitle(tr("VnTip"));
    // Only a first size for building the layout; the width is set again from the text further
    // down.
    resize(248, 72);
    setStyleSheet(QStringLiteral("QFrame#fm_Background{background:#E63D3B3D;border-radius:4px;}"
                                 "QLabel#lab_Desc{color:#FFFFFF;font:14px;}"));
    QFrame* background = addFormBackground(this);
    auto* row = new QHBoxLayout(background);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(12);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* icon = new QLabel(background);
    icon->setObjectName(QStringLiteral("lab_Ico"));
    icon->setFixedSize(28, 28);
    auto* desc = new QLabel(background);
    desc->setObjectName(QStringLiteral("lab_Desc"));
    desc->setTextFormat(Qt::PlainText);
    row->addWidget(icon, 0, Qt::AlignHCenter);
    row->addWidget(desc, 0, Qt::AlignHCenter);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Gives the translucent window an opaque fill in the panel's own colour, so its rounded
    // corners do not turn black where no compositor blends it.
    new OpaqueFrame(
        this, [this] { return rect(); }, OpaqueFrame::Look::plain(QColor(0x3D, 0x3B, 0x3D)));
    // For example, a text 142 pixels wide gives a tip 142 + 106 = 248 pixels wide, with the height
    // fixed at 72.
    resize(widthFor(text), 72);

    m_timer->setSingleShot(true);
    m_timer->setInterval(durationMs);
    connect(m_timer, &QTimer::timeout, this, &QDialog::accept);

    desc->setText(text);
    // A type outside the table looks up an empty path, so the icon label stays empty.
    icon->setPixmap(QPixmap(iconTable().value(type)));
}

int VnTip::widthFor(const QString& text)
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    // The 14-pixel application font matches the lab_Desc style sheet, so the measured width fits
    // the drawn text.
    return QFontMetrics(font).horizontalAdvance(text) + 106;
}

int VnTip::durationMs() const
{
    return m_timer->interval();
}

void VnTip::mousePressEvent(QMouseEvent* event)
{
    // Modal while it shows: a long tip must not hold the window for its whole time.
    event->accept();
    accept();
}

void VnTip::showEvent(QShowEvent* event)
{
    // A zero or negative duration starts no timer, so the tip stays until it is clicked or hidden.
    // Each showing restarts the full time.
    if (m_timer->interval() > 0)
        m_timer->start();
    if (QWidget* owner = parentWidget())
        CommonUIProxy::moveToCenter(this, owner);
    QDialog::showEvent(event);
}
