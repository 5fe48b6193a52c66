/*
 * Builds the fixed 452×411 QR-code panel: a title row holding only a close button, a 250×250 code
 * label, and two centred instruction lines between stretching spacers. Clicking close emits
 * signalClose, and VnFramelessDialog turns that signal into accept(). setQRCodeText renders the
 * text into the label's pixmap.
 */
#include "VnDlgQRCode.h"

#include "QRCodePixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* centredLabel(QWidget* parent, const char* name, QVBoxLayout* layout)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    layout->addWidget(label, 0, Qt::AlignHCenter);
    return label;
}

} // namespace

VnDlgQRCode::VnDlgQRCode(QWidget* parent)
    : QFrame(parent)
{
    // A name already set is kept, but then the "QFrame#VnDlgQRCode" background rule in the style
    // sheet no longer matches.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VnDlgQRCode"));
    // Minimum and maximum are both set to this size, so the panel never resizes.
    resize(452, 411);
    setMinimumSize(452, 411);
    setMaximumSize(452, 411);
    setStyleSheet(
        QStringLiteral("QFrame#VnDlgQRCode{background:#FFFFFF;}"
                       "QLabel{font:14px;color:#666666;}"
                       "QPushButton#pBtn_Close{border-image:url(:/Oravin/Assets/Image/ico_close.png);}"
                       "QPushButton#pBtn_Close:hover{border-image:url(:/Oravin/Assets/Image/ico_close_hover.png);}"));

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(4);
    column->setContentsMargins(0, 0, 0, 0);

    m_title = new QWidget(this);
    m_title->setObjectName(QStringLiteral("wgt_Title"));
    auto* titleRow = new QHBoxLayout(m_title);
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(0);
    // Only the bottom margin keeps the layout's default.
    titleRow->setContentsMargins(1, 10, 10, titleRow->contentsMargins().bottom());
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* close = new QPushButton(m_title);
    close->setObjectName(QStringLiteral("pBtn_Close"));
    close->setFixedSize(26, 26);
    titleRow->addWidget(close);
    column->addWidget(m_title);

    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The label is fixed at 250×250, and the pixmap from setQRCodeText is shown at whatever size
    // it comes in.
    m_code = centredLabel(this, "lab_QRCode", column);
    m_code->setFixedSize(250, 250);
    column->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    QLabel* aim = centredLabel(this, "label", column);
    QLabel* wait = centredLabel(this, "label_2", column);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    setWindowTitle(tr("VnDlgQRCode"));
    aim->setText(tr("Please align the QR code to the camera"));
    wait->setText(tr("The connection takes about 1 to 2 minutes,please wait"));
    connect(close, &QPushButton::clicked, this, &VnDlgQRCode::signalClose);
}

void VnDlgQRCode::setQRCodeText(const QString& text)
{
    // Each call replaces the previous code.
    m_code->setPixmap(makeQRCodePixmap(text));
}
