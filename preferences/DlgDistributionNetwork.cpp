/*
 * Builds a fixed-size form that takes a Wi-Fi name and password, checks them on click, and turns
 * them into a QR code shown in a modal dialog. The constructor builds the widgets, hides the error
 * line, limits what the password field accepts and wires the buttons by their object names.
 * slotGenerateQRCode validates the fields in order and builds the QR text. It then asks the owner
 * to close the form through signalClose and runs the QR dialog through a replaceable runner, which
 * by default blocks in exec until the user closes it.
 */
#include "DlgDistributionNetwork.h"

#include "foundation/WifiQrText.h"
#include "provider/sharedata/Language.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/VnDlgQRCode.h"
#include "uikit/VnFramelessDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace {

// WPA takes 8 to 63 printable characters, blanks among them; typing may pass through shorter ones.
constexpr int kShortestPassword = 8;
// Printable ASCII only, at most 63 characters. The minimum of 8 is checked on click instead, so
// the field accepts shorter input while typing. Since only ASCII passes, the character count
// equals the UTF-8 byte count.
const char* const kPasswordPattern = "^[\\x20-\\x7E]{0,63}$";

const char* const kStyle = R"(
#DlgDistributionNetwork { background: #FAFAFA; }
#fm_Center { background: #FFFFFF; border-top: 1px solid #E5E5E5; border-bottom: 1px solid #E5E5E5; }
QLineEdit { border: 1px solid #CCCCCC; border-radius: 4px; font-size: 14px; color: #333333;
  padding-left: 10px; padding-right: 10px; }
#lab_Name, #lab_Password { font-size: 14px; color: #666666; }
#lab_Verify { font-size: 16px; color: #333333; }
#lab_ErrorDesc { font-size: 12px; color: #FF4A40; }
#pBtn_Close { border: none; image: url(:/Oravin/Assets/Image/ico_close.png); }
#pBtn_Close:hover { image: url(:/Oravin/Assets/Image/ico_close_hover.png); }
#pBtn_Tip { border: none; image: url(":/Oravin/Assets/Image/LanPlay/ico_que mark.png"); }
#pBtn_GenerateQRCode { background: rgba(60, 189, 255, 255); border-radius: 18px; color: #FFFFFF; font-size: 14px; }
#pBtn_GenerateQRCode:hover { background: rgba(60, 189, 255, 204); }
#pBtn_Cancel { background: #FFFFFF; border-radius: 18px; border: 1px solid #DDDDDD; color: #666666; font-size: 14px; }
#pBtn_Cancel:hover { border-color: #00A4FF; color: #00A4FF; }
#pBtn_Cancel:pressed { border-color: #0093E5; color: #0093E5; }
)";

// The content is unused here; a replacement runner receives it as well.
void runModally(QDialog& frame, VnDlgQRCode&)
{
    frame.exec();
}

QWidget* mainWindow()
{
    // The dialog is centred on the top-level window with this object name; the result is nullptr
    // when no such window exists.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("OravinClass"))
            return widget;
    }
    return nullptr;
}

QLineEdit* field(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Every field gets the same fixed size, so the rows line up.
    edit->setFixedSize(218, 30);
    return edit;
}

QHBoxLayout* fieldRow(QLabel* label, QLineEdit* edit, int top)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->setContentsMargins(0, top, 0, 0);
    // The label takes the stretch and aligns right, so each label ends where its edit starts.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label, 1);
    row->addWidget(edit);
    return row;
}

} // namespace

DlgDistributionNetwork::DlgDistributionNetwork(QWidget* parent)
    : QFrame(parent)
    , m_raiseTimer(new QTimer(this))
    , m_runQRCode(runModally)
{
    // buildForm creates the members the following lines use, so it must run first.
    buildForm();
    m_error->hide();
    m_errorIcon->hide();
    m_password->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(kPasswordPattern)), m_password));
    // Fires once, 50 ms after each QR dialog is shown, to raise it a second time.
    m_raiseTimer->setInterval(50);
    m_raiseTimer->setSingleShot(true);
    // The buttons are found by the object names buildForm gives them, so a renamed button no
    // longer connects.
    connect(findChild<QPushButton*>(QStringLiteral("pBtn_GenerateQRCode")), &QPushButton::clicked, this,
        &DlgDistributionNetwork::slotGenerateQRCode);
    // Close and Cancel only ask the owner to close the form; nothing here hides it.
    for (const char* name : { "pBtn_Close", "pBtn_Cancel" })
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this,
            &DlgDistributionNetwork::signalClose);
}

void DlgDistributionNetwork::buildForm()
{
    setObjectName(QStringLiteral("DlgDistributionNetwork"));
    setWindowTitle(QStringLiteral("DlgDistributionNetwork"));
    resize(397, 276);
    // The width is fixed at 397, and the height may only be 275 or 276.
    setMinimumSize(397, 275);
    setMaximumSize(397, 276);
    setStyleSheet(QLatin1String(kStyle));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_title = new QWidget(this);
    m_title->setObjectName(QStringLiteral("wgt_Title"));
    m_title->setFixedHeight(47);
    auto* titleRow = new QHBoxLayout(m_title);
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(56, 0, 20, 0);
    // Stretches on both sides centre the caption and its tip between the left margin and the close
    // button.
    titleRow->addStretch();
    auto* caption = new QLabel(tr("Scanning Distribution Network"), m_title);
    caption->setObjectName(QStringLiteral("lab_Verify"));
    caption->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(caption);
    titleRow->addSpacing(5);
    auto* tipHolder = new QWidget(m_title);
    tipHolder->setObjectName(QStringLiteral("widget"));
    tipHolder->setFixedWidth(12);
    auto* tipColumn = new QVBoxLayout(tipHolder);
    tipColumn->setContentsMargins(0, 0, 0, 6);
    auto* tip = new QPushButton(tipHolder);
    tip->setObjectName(QStringLiteral("pBtn_Tip"));
    tip->setFixedSize(12, 12);
    tip->setToolTip(tr("Only supports 2.4G WIFI"));
    tipColumn->addWidget(tip);
    titleRow->addWidget(tipHolder);
    titleRow->addStretch();
    auto* close = new QPushButton(m_title);
    close->setObjectName(QStringLiteral("pBtn_Close"));
    close->setFixedSize(26, 26);
    titleRow->addWidget(close);
    column->addWidget(m_title);

    auto* centre = new QFrame(this);
    centre->setObjectName(QStringLiteral("fm_Center"));
    centre->setFixedHeight(163);
    auto* fields = new QVBoxLayout(centre);
    fields->setSpacing(0);
    fields->setContentsMargins(0, 0, 38, 0);
    auto* nameLabel = new QLabel(tr("Wifi name"), centre);
    nameLabel->setObjectName(QStringLiteral("lab_Name"));
    m_name = field("lEdt_Name", centre);
    fields->addLayout(fieldRow(nameLabel, m_name, 33));
    auto* passwordLabel = new QLabel(tr("Wifi password"), centre);
    passwordLabel->setObjectName(QStringLiteral("lab_Password"));
    m_password = field("lEdt_Password", centre);
    m_password->setEchoMode(QLineEdit::Password);
    fields->addLayout(fieldRow(passwordLabel, m_password, 24));
    auto* errorRow = new QHBoxLayout;
    errorRow->setSpacing(6);
    errorRow->setContentsMargins(99, 10, 0, 0);
    m_errorIcon = new QLabel(centre);
    m_errorIcon->setObjectName(QStringLiteral("lab_IcoError"));
    m_errorIcon->setFixedSize(14, 14);
    m_errorIcon->setScaledContents(true);
    m_errorIcon->setPixmap(QPixmap(QStringLiteral(":/Oravin/Assets/Image/HomeMenu/ico_tips.png")));
    errorRow->addWidget(m_errorIcon);
    // This is placeholder text; showError replaces it before the label is ever shown.
    m_error = new QLabel(tr("Default error"), centre);
    m_error->setObjectName(QStringLiteral("lab_ErrorDesc"));
    errorRow->addWidget(m_error, 1);
    fields->addLayout(errorRow);
    fields->addStretch();
    column->addWidget(centre);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->setContentsMargins(0, 14, 0, 14);
    buttons->addStretch();
    // The constructor finds both buttons by these names, so these strings and its lookups must
    // stay the same.
    for (const auto& [name, text] : { std::pair { "pBtn_GenerateQRCode", tr("Generate QR Code") },
             std::pair { "pBtn_Cancel", tr("Cancel") } }) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(140, 36);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);
}

void DlgDistributionNetwork::showError(const QString& text)
{
    // Once shown, the error stays until another error replaces its text; no code here hides it
    // again.
    m_error->setText(text);
    m_error->show();
    m_errorIcon->show();
}

void DlgDistributionNetwork::slotGenerateQRCode()
{
    // Any name is accepted except an empty one.
    const std::string name = m_name->text().toUtf8().toStdString();
    if (name.empty()) {
        showError(tr("Wifi name is empty"));
        return;
    }
    const QString password = m_password->text();
    if (password.isEmpty()) {
        showError(tr("Wifi password is empty"));
        return;
    }
    // The checks run in order, and only the first failure is shown; an empty name, for example,
    // hides a too-short password. A 7-character password is refused here, while 8 passes.
    if (password.size() < kShortestPassword) {
        showError(tr("The Wifi password has 8 to 63 characters"));
        return;
    }
    // The index is 0 when the language setting is exactly "chinese" and 1 for anything else.
    const int languageIndex = std::strcmp(vn::GetLanguage(), "chinese") == 0 ? 0 : 1;
    const std::string text = BuildWifiQrText(name, password.toUtf8().toStdString(), languageIndex, 0, 0);

    // The frame lives on this stack only while the runner blocks and is destroyed when the slot
    // returns.
    VnFramelessDialog<VnDlgQRCode> frame;
    frame.setResizable(false);
    frame.content()->setQRCodeText(QString::fromUtf8(text.c_str()));
    CommonUIProxy::moveToCenter(&frame, mainWindow());
    // The owner is asked to close the form before the QR dialog runs.
    emit signalClose();
    frame.raise();
    // Once more after the window manager has placed it.
    const QMetaObject::Connection raising = connect(m_raiseTimer, &QTimer::timeout, &frame, &QWidget::raise);
    m_raiseTimer->start();
    m_runQRCode(frame, *frame.content());
    // Drops the connection so the timer carries nothing into the next click.
    disconnect(raising);
}
