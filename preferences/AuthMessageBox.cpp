/*
 * Builds a frameless, fixed-size prompt with an icon, a title, a wrapping description and two
 * buttons, all styled by object name through one sheet. Each button records its answer and closes
 * the dialog. The caller fills the texts with setContent and setConfirmText and reads result()
 * afterwards.
 */
#include "AuthMessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The selectors match the object names set below, so renaming a widget drops its look.
const char* const kStyle = R"(
#fm_Background { background: #FFFFFF; border-radius: 4px; }
#lab_Title { font-size: 18px; }
#lab_Desc { font-size: 14px; color: #666666; }
#pBtn_Confirm { background: #00A4FF; border: 1px solid #DDDDDD; border-radius: 5px; color: #FFFFFF; font-size: 13px; }
#pBtn_Confirm:hover { background: #60C6FF; }
#pBtn_Confirm:pressed { background: #0093E5; }
#pBtn_Cancel { background: #FFFFFF; border: 1px solid #DDDDDD; border-radius: 5px; color: #666666; font-size: 13px; }
#pBtn_Cancel:hover { border-color: #00A4FF; color: #00A4FF; }
#pBtn_Cancel:pressed { border-color: #0093E5; color: #0093E5; }
)";

} // namespace

AuthMessageBox::AuthMessageBox(QWidget* parent)
    : QDialog(parent)
{
    // Without the native frame, the white rounded frame built below is the only border shown.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("AuthMessageBox"));
    setWindowTitle(QStringLiteral("AuthMessageBox"));
    setFixedSize(424, 200);
    setStyleSheet(QLatin1String(kStyle));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QFrame(this);
    background->setObjectName(QStringLiteral("fm_Background"));
    background->setFrameShape(QFrame::StyledPanel);
    background->setFrameShadow(QFrame::Raised);
    outer->addWidget(background);
    auto* column = new QVBoxLayout(background);
    column->setSpacing(0);
    column->setContentsMargins(20, 15, 20, 10);

    auto* top = new QWidget(background);
    top->setObjectName(QStringLiteral("wgt_Top"));
    top->setFixedHeight(41);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(6);
    auto* icon = new QLabel(top);
    icon->setObjectName(QStringLiteral("label"));
    icon->setFixedSize(25, 25);
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap(QStringLiteral(":/UICommon/Assert/Image/ico_tip.png")));
    topRow->addWidget(icon);
    // Callers may pass what a server said: never read as markup.
    m_title = new QLabel(QStringLiteral("Title"), top);
    m_title->setObjectName(QStringLiteral("lab_Title"));
    m_title->setTextFormat(Qt::PlainText);
    topRow->addWidget(m_title, 1);
    column->addWidget(top);

    m_text = new QLabel(QStringLiteral("Are you sure"), background);
    m_text->setObjectName(QStringLiteral("lab_Desc"));
    m_text->setTextFormat(Qt::PlainText);
    // Long text wraps within the fixed width, and the label takes the spare height of the column.
    m_text->setWordWrap(true);
    column->addWidget(m_text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->setContentsMargins(0, 0, 16, 16);
    // The stretch pushes both buttons to the right edge.
    buttons->addStretch();
    auto* cancel = new QPushButton(tr("我知道了"), background);
    cancel->setObjectName(QStringLiteral("pBtn_Cancel"));
    cancel->setFixedSize(65, 30);
    buttons->addWidget(cancel);
    m_confirm = new QPushButton(tr("立刻认证"), background);
    m_confirm->setObjectName(QStringLiteral("pBtn_Confirm"));
    m_confirm->setFixedHeight(30);
    // The button has only a minimum width, so a longer text from setConfirmText widens it instead
    // of being cut.
    m_confirm->setMinimumWidth(65);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, [this] {
        // This equals the member's default, so closing the dialog any other way reads the same as
        // this button.
        m_result = 1;
        close();
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // 0 is the only answer that means the user chose to certify now.
        m_result = 0;
        close();
    });
}

void AuthMessageBox::setContent(const QString& title, const QString& text)
{
    // Both texts are shown as plain text, as the constructor set, so markup in them appears
    // literally.
    m_title->setText(title);
    m_text->setText(text);
}

void AuthMessageBox::setConfirmText(const QString& text)
{
    m_confirm->setText(text);
}
