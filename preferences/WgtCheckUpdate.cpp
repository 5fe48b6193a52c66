/*
 * Builds the update window's no-update page from the shared parts in UpdatePageParts: the title
 * column, a centred logo, a status line, the current-version line and one button at the bottom
 * right. The close button and the Sure button are both wired straight to signalClose, so the page
 * only reports that it should go. The owner fills the text through setCurrentVersion and
 * setCheckFailed, in any order and as often as needed.
 */
#include "WgtCheckUpdate.h"

#include "UpdatePageParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WgtCheckUpdate::WgtCheckUpdate(QWidget* parent)
    : QWidget(parent)
    , m_currentVersion(new QLabel(this))
{
    setObjectName(QStringLiteral("WgtCheckUpdate"));
    setWindowTitle(QStringLiteral("WgtCheckUpdate"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(617, 332);
    // makeColumn always writes this, so it is non-null by the connects at the end.
    QPushButton* close = nullptr;
    QVBoxLayout* column = updatepage::makeColumn(this, "verticalLayout", QStringLiteral("检查更新"), 20, &close);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("wgtBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    bodyColumn->setSpacing(6);
    auto* logoRow = new QWidget(body);
    logoRow->setObjectName(QStringLiteral("widget"));
    logoRow->setFixedHeight(60);
    auto* logoLayout = new QHBoxLayout(logoRow);
    logoLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logoLayout->addStretch();
    logoLayout->addWidget(updatepage::makeLogo(logoRow));
    logoLayout->addStretch();
    bodyColumn->addWidget(logoRow);
    m_status = new QLabel(body);
    // Sets the default "no update" text before any check result arrives; m_status must exist
    // first.
    setCheckFailed(false);
    m_status->setObjectName(QStringLiteral("labelUpdateStatus"));
    m_status->setFixedHeight(25);
    m_status->setAlignment(Qt::AlignCenter);
    bodyColumn->addWidget(m_status);
    m_currentVersion->setParent(body);
    m_currentVersion->setObjectName(QStringLiteral("labelCurrVersion"));
    m_currentVersion->setFixedHeight(25);
    m_currentVersion->setAlignment(Qt::AlignCenter);
    bodyColumn->addWidget(m_currentVersion);
    column->addWidget(body);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("wgtBottom"));
    bottom->setFixedHeight(100);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    // Right and bottom margins of 50 keep the button 50 px in from the corner, and the stretch
    // before it pushes it to the right.
    bottomRow->setContentsMargins(0, 0, 50, 50);
    bottomRow->addStretch();
    auto* sure = new QPushButton(tr("Sure"), bottom);
    sure->setObjectName(QStringLiteral("pBtnSure"));
    sure->setFixedSize(122, 36);
    sure->setCursor(Qt::PointingHandCursor);
    bottomRow->addWidget(sure);
    column->addWidget(bottom);

    // The shared rules for the title, close button and logo come first, then this page's rules for
    // the body, the bottom and the Sure button, all by object name.
    setStyleSheet(updatepage::sharedStyle()
        + QStringLiteral(
            "QWidget#wgtBody{background:#FFFFFF;}"
            "QWidget#wgtBottom{background:#FFFFFF;border-bottom-left-radius:4px;border-bottom-right-radius:4px;}"
            "QLabel#labelUpdateStatus{font-family:\"微软雅黑\",\"Noto Sans CJK SC\";font-size:18px;color:#333333;}"
            "QLabel#labelCurrVersion{color:#333333;}"
            "QPushButton#pBtnSure{background:#00A4FF;border:1px solid #DDDDDD;border-radius:5px;color:#FFFFFF;"
            "font-size:15px;padding-left:8px;padding-right:8px;}"
            "QPushButton#pBtnSure:hover{background:#60C6FF;}"
            "QPushButton#pBtnSure:pressed{background:#0093E5;}"));
    updatepage::addShadow(this);

    // Plain signal-to-signal connects, so no slot or object-name matching is involved here.
    connect(close, &QPushButton::clicked, this, &WgtCheckUpdate::signalClose);
    connect(sure, &QPushButton::clicked, this, &WgtCheckUpdate::signalClose);
}

void WgtCheckUpdate::setCurrentVersion(const char* version)
{
    // version is decoded as UTF-8. The label shows the translated prefix, a colon and the version.
    m_currentVersion->setText(tr("current version") + QLatin1Char(':') + QString::fromUtf8(version));
}

void WgtCheckUpdate::setCheckFailed(bool failed)
{
    m_status->setText(failed ? tr("Failed to check for updates. Please check the network and try again.")
                             : tr("Did not find update."));
}
