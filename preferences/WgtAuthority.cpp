/*
 * Builds an overlay that centres a two-page stack in a 3 x 3 grid of expanding spacers.
 * setCurrentIndex picks the page. The apply button on page 0 emits signalLoadAuth with 0, and the
 * link in page 1's notice emits it with 1. Both clicks reach their slots only through
 * connectSlotsByName, which matches the object names "pushButton" and "textBrowser", so renaming
 * either widget cuts its signal.
 */
#include "WgtAuthority.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>

namespace {

const char* const kStyle = R"(
#WgtAuthority { background: rgba(62, 62, 62, 200); border-radius: 4px; }
#pushButton { background: rgb(24, 144, 255); color: #FFFFFF; border: none; padding: 0 16px; }
#page_2 { background: rgb(255, 251, 230); }
#textBrowser { background: transparent; border: none; }
)";

// %1 takes the explanatory sentence and %2 the link text. The href "#" only makes the text
// clickable; the click itself is handled by the slot.
const char* const kNotice
    = R"(<p style="line-height:26px; margin:0;"><span style="font-family:'Microsoft YaHei','Noto Sans CJK SC'; font-size:14px; color:rgba(0,0,0,0.44);">%1</span></p>
<p style="line-height:26px; margin:0;"><a href="#" style="color:#007af4; text-decoration:underline; font-size:14px;">%2</a></p>)";

} // namespace

WgtAuthority::WgtAuthority(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtAuthority"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QLatin1String(kStyle));
    resize(620, 422);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // Spacers above, left of, right of and below cell (1, 1) expand equally, so the stack stays in
    // the middle at any overlay size.
    grid->addItem(new QSpacerItem(20, 117, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(139, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addItem(new QSpacerItem(139, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(20, 117, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedWidget"));
    // Capped at 140 so the vertical spacers share the rest of the height, for example of the
    // initial 422.
    m_pages->setMaximumHeight(140);
    grid->addWidget(m_pages, 1, 1);

    auto* applyPage = new QWidget(m_pages);
    applyPage->setObjectName(QStringLiteral("page"));
    auto* applyGrid = new QGridLayout(applyPage);
    applyGrid->setSpacing(0);
    applyGrid->setContentsMargins(0, 0, 0, 0);
    auto* apply = new QPushButton(tr("申请视频查看权限"), applyPage);
    apply->setObjectName(QStringLiteral("pushButton"));
    apply->setMinimumHeight(40);
    apply->setMaximumWidth(160);
    applyGrid->addWidget(apply);
    m_pages->addWidget(applyPage);

    auto* endedPage = new QWidget(m_pages);
    endedPage->setObjectName(QStringLiteral("page_2"));
    endedPage->setAttribute(Qt::WA_StyledBackground);
    auto* endedGrid = new QGridLayout(endedPage);
    endedGrid->setContentsMargins(0, 15, 0, 0);
    auto* icon = new QLabel(endedPage);
    icon->setObjectName(QStringLiteral("label"));
    icon->setMaximumSize(40, 40);
    icon->setScaledContents(true);
    // Word wrap and alignment only matter if the label shows text; with a pixmap set, the 40 x 40
    // cap and scaling decide its look.
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setWordWrap(true);
    icon->setPixmap(QPixmap(QStringLiteral(":/Oravin/Assets/Image/Authority/ico_preview_end.png")));
    endedGrid->addWidget(icon, 0, 0);
    auto* heading = new QLabel(tr("视频试看结束"), endedPage);
    heading->setObjectName(QStringLiteral("label_2"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    endedGrid->addWidget(heading, 0, 1);
    auto* notice = new QTextBrowser(endedPage);
    notice->setObjectName(QStringLiteral("textBrowser"));
    notice->setMinimumSize(310, 100);
    // The link only announces the wish; the browser must not follow "#".
    notice->setOpenLinks(false);
    // The arguments fill %1 and %2 in order, so swapping them would put the sentence inside the
    // link.
    notice->setHtml(QString::fromUtf8(kNotice).arg(
        tr("尊敬的管理员，为了保护用户的隐私，完整视频需提交认证资料申请视频查看权限后观看。"), tr("立即申请")));
    endedGrid->addWidget(notice, 1, 1);
    m_pages->addWidget(endedPage);

    // Page 0, the apply button, shows until a caller switches pages.
    m_pages->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(this);
}

void WgtAuthority::setCurrentIndex(int index)
{
    m_pages->setCurrentIndex(index);
}

void WgtAuthority::on_pushButton_clicked()
{
    // The number tells the receiver which control asked; the page itself does nothing more.
    emit signalLoadAuth(0);
}

void WgtAuthority::on_textBrowser_anchorClicked(const QUrl&)
{
    emit signalLoadAuth(1);
}

void WgtAuthority::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the whole rectangle in opaque gray; this fill is what shows behind the pages.
    painter.fillRect(rect(), QColor(62, 62, 62));
}
