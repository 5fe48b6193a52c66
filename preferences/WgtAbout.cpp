/*
 * Builds the fixed-size about page in code. A title bar holds the caption centred between a blank
 * button and the close button, and a body holds two logo pictures and two text lines, the first
 * being the running executable's version. A click on the close button reaches on_pBtnClose_clicked
 * only through connectSlotsByName, which matches the "pBtnClose" object name. That slot only emits
 * signalClose, so the owner decides what closing means.
 */
#include "WgtAbout.h"

#include "foundation/FileVersion.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The selectors are object names set in the constructor; renaming a widget silently drops its
// style.
const char* const kStyle = R"(
#wgtTitle { background: #FAFAFA; border-bottom: 1px solid #E5E5E5; }
#pushButton { border: none; }
#labelTitle { font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 16px; color: #333333; }
#pBtnClose { border: none; image: url(:/Oravin/Assets/Image/close.png); }
#pBtnClose:hover { background: #F5F5F5; }
#wgtBody { background: #FFFFFF; }
#lab_Version { font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 12px; color: #333333; }
#label_3 { font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 11px; color: #333333; }
)";

// Scaled contents stretch the pixmap to the label's fixed size, so the 165 x 24 label shows its
// picture at exactly that size, whatever size the file has.
QLabel* picture(const QString& name, const QString& path, const QSize& size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(size);
    label->setPixmap(QPixmap(path));
    label->setScaledContents(true);
    return label;
}

} // namespace

WgtAbout::WgtAbout(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtAbout"));
    setFixedSize(354, 335);
    setStyleSheet(QLatin1String(kStyle));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("wgtTitle"));
    // A plain QWidget paints its style sheet background only with this attribute set.
    title->setAttribute(Qt::WA_StyledBackground);
    title->setFixedHeight(47);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setSpacing(6);
    // A blank twin of the close button keeps the title in the middle.
    auto* balance = new QPushButton(title);
    balance->setObjectName(QStringLiteral("pushButton"));
    // Same 26 x 26 as the close button. With the caption's stretch of 1 between the two, the
    // caption's centre is the bar's centre.
    balance->setFixedSize(26, 26);
    balance->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(balance);
    auto* caption = new QLabel(tr("关于"), title);
    caption->setObjectName(QStringLiteral("labelTitle"));
    caption->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(caption, 1);
    auto* close = new QPushButton(title);
    close->setObjectName(QStringLiteral("pBtnClose"));
    close->setFixedSize(26, 26);
    titleRow->addWidget(close);
    column->addWidget(title);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("wgtBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setSpacing(16);
    // The top margin of 35 sets the logos down from the title bar.
    bodyColumn->setContentsMargins(9, 35, 9, 9);
    auto* logos = new QWidget(body);
    logos->setObjectName(QStringLiteral("widget_2"));
    auto* logoGrid = new QGridLayout(logos);
    logoGrid->setObjectName(QStringLiteral("gridLayout_2"));
    logoGrid->setVerticalSpacing(16);
    // Row 0 holds the square logo and row 1 the wide one, each centred in its cell.
    logoGrid->addWidget(picture(QStringLiteral("labelLogo"), QStringLiteral(":/Oravin/Assets/Image/logo.png"),
                            QSize(60, 60), logos),
        0, 0, Qt::AlignCenter);
    logoGrid->addWidget(picture(QStringLiteral("label"), QStringLiteral(":/Oravin/Assets/Image/logo/ico_logo.png"),
                            QSize(165, 24), logos),
        1, 0, Qt::AlignCenter);
    bodyColumn->addWidget(logos);

    auto* texts = new QWidget(body);
    texts->setObjectName(QStringLiteral("widget_3"));
    auto* textGrid = new QGridLayout(texts);
    textGrid->setObjectName(QStringLiteral("gridLayout"));
    textGrid->setSpacing(6);
    textGrid->setContentsMargins(9, 9, 9, 36);
    auto* version = new QLabel(texts);
    version->setObjectName(QStringLiteral("lab_Version"));
    version->setAlignment(Qt::AlignCenter);
    // Read at each construction from the file at applicationFilePath(), so the label shows the
    // version of the binary that is running.
    version->setText(QStringLiteral("Version ")
        + QString::fromStdString(GetFileVersionString(QCoreApplication::applicationFilePath().toStdString())));
    textGrid->addWidget(version, 0, 0);
    auto* notice = new QLabel(tr("Copyright © vornVms 版权所有"), texts);
    notice->setObjectName(QStringLiteral("label_3"));
    notice->setAlignment(Qt::AlignCenter);
    textGrid->addWidget(notice, 1, 0);
    bodyColumn->addWidget(texts);
    bodyColumn->addStretch();
    // Stretch 1 gives the body all the height left under the 47-high title within the fixed 335.
    column->addWidget(body, 1);

    setWindowFlags(Qt::FramelessWindowHint);
    // Must stay last: it connects slots to children by their object names, so those children must
    // already exist. Here it joins pBtnClose to on_pBtnClose_clicked.
    QMetaObject::connectSlotsByName(this);
}

void WgtAbout::on_pBtnClose_clicked()
{
    emit signalClose();
}
