/*
 * Shows member alerts one at a time, lets the user page through them and edit the shown member's
 * points. AppendAlerts plays the sound, prepends the batch and shows or refreshes the dialog.
 * showEvent and paging fill the widgets through _setValues, which also sets m_points and
 * m_memberId for the editor. slotSaveAll sends the new points and remembers successful saves per
 * member until "确认". Hiding the dialog drops every alert.
 */
#include "ZRSuspectAlertDlg.h"
#include "ui_ZRSuspectAlertDlg.h"

#include "DigitalStoreSettings.h"

#include "foundation/SoundManager.h"
#include "provider/logbase/LogBase.h"
#include "storeclient/DigitalStoreManager.h"
#include "uikit/OpaqueFrame.h"
#include "uikit/ZRToastDlg.h"
#include "webimage/MemberInfoModel.h"
#include "webimage/ZRWebImage.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>

#include <limits>

namespace {

constexpr const char* kTag = "Dud";
constexpr int kNoticeMs = 2000;
constexpr QSize kNoticeSize(200, 35);
constexpr int kNoticePadding = 12;
constexpr int kFadeInMs = 500;

// Clears first because the web picture arrives later.
void loadPicture(const QString& url, QLabel* label)
{
    // Blank until the record's own picture is there: never the previous member's.
    label->clear();
    ZRWebImage::loadToLabel(url, label, Qt::IgnoreAspectRatio, true);
}

} // namespace

ZRSuspectAlertDlg::ZRSuspectAlertDlg(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ZRSuspectAlertDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // The background picture's card lies inside an eight-pixel shadow.
    new OpaqueFrame(this, [this] { return rect().adjusted(7, 7, -7, -7); });
    // Points are whole numbers from 0: anything else would reach the store as 0.
    ui->lineEdit_points->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), ui->lineEdit_points));
    ui->label_lookupFailed->setText(tr("会员信息加载失败"));
    ui->label_lookupFailed->setStyleSheet(QStringLiteral("color: #F56C6C;"));
    ui->label_lookupFailed->hide();
    // The points editor starts hidden and only the edit button opens it.
    _hideEditor();
    connect(ui->m_pBtnLeft, &QPushButton::clicked, this, &ZRSuspectAlertDlg::slotClickedLeftBtn);
    connect(ui->m_pBtnRight, &QPushButton::clicked, this, &ZRSuspectAlertDlg::slotClickedRightBtn);
    connect(ui->pBtn_Sure, &QPushButton::clicked, this, &ZRSuspectAlertDlg::slotClickedSure);
    connect(ui->btn_edit, &QPushButton::clicked, this, &ZRSuspectAlertDlg::slotClickedEditButton);
    connect(ui->btn_save, &QPushButton::clicked, this, &ZRSuspectAlertDlg::slotSaveAll);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &ZRSuspectAlertDlg::slotCancel);
    // Owned here and deleted in the destructor; the default player keeps a copy of the pointer,
    // and tests may replace the player.
    m_pSoundManager = new SoundManager;
    m_playSound = [sound = m_pSoundManager](const QString& file) {
        sound->setSoundFile(file);
        sound->play();
    };
}

ZRSuspectAlertDlg::~ZRSuspectAlertDlg()
{
    delete m_pSoundManager;
}

void ZRSuspectAlertDlg::AppendAlerts(Alerts alerts)
{
    // Plays once per batch, before anything is shown, even when the batch is empty.
    playAlertSound();
    for (const auto& alert : alerts) {
        // Prepending in order puts the batch reversed on top: [a, b] onto [x] gives [b, a, x].
        m_alertList.prepend(alert);
        VN_LOG_INFO(kTag, "SuspectAlertDlg success!");
    }
    m_curIndex = 0;
    // Showing fills the dialog (showEvent): filled here too, each picture was fetched twice.
    if (isVisible())
        _setValues(0, false);
    else
        show();
}

void ZRSuspectAlertDlg::_setValues(int index, bool withSavedPoints)
{
    // Every page change closes the editor, dropping unsaved input; a bad index or null record
    // leaves the rest of the display as it was.
    _hideEditor();
    if (index < 0 || index >= m_alertList.size())
        return;
    m_curIndex = index;
    const std::shared_ptr<MemberInfoModel> record = m_alertList.at(index);
    if (!record)
        return;
    loadPicture(record->picUrl, ui->leftImg);
    loadPicture(record->personPicUrl, ui->rightImg);
    ui->label_name->setText(record->memberName);
    ui->label_phone->setText(record->phone);
    // A new alert passes false, so it shows the record's own points even if this member's points
    // were saved earlier.
    const bool saved = withSavedPoints && m_editedPoints.contains(record->memberId);
    m_points = saved ? m_editedPoints.value(record->memberId) : int(record->points);
    // The store keeps points as unsigned.
    ui->label_points->setText(saved ? QString::number(m_points) : QString::number(quint32(record->points)));
    // Points nobody read are no 0, and there is no member to give others to.
    ui->label_lookupFailed->setVisible(record->detailsMissing);
    ui->btn_edit->setVisible(!record->detailsMissing);
    // m_points is still set from the record, but no points are shown.
    if (record->detailsMissing)
        ui->label_points->clear();
    VN_LOG_INFO(kTag, "m_points={}", m_points);
    // Used as the target of the next save.
    m_memberId = record->memberId;
    _updatePageInfo();
}

void ZRSuspectAlertDlg::_updatePageInfo()
{
    // With 3 alerts at index 0: "1/3", left disabled, right enabled.
    ui->m_pBtnLeft->setEnabled(m_curIndex > 0);
    ui->m_pBtnRight->setEnabled(m_curIndex < m_alertList.size() - 1);
    ui->m_pLabelPage->setText(QStringLiteral("%1/%2").arg(m_curIndex + 1).arg(m_alertList.size()));
}

void ZRSuspectAlertDlg::_hideEditor()
{
    ui->lineEdit_points->hide();
    ui->btn_save->hide();
    ui->btn_cancel->hide();
}

bool ZRSuspectAlertDlg::editorShown() const
{
    return !ui->lineEdit_points->isHidden();
}

void ZRSuspectAlertDlg::slotClickedLeftBtn()
{
    // Disabled first; at the first alert it stays disabled.
    ui->m_pBtnLeft->setEnabled(false);
    if (m_curIndex == 0)
        return;
    _setValues(m_curIndex - 1, true);
    ui->m_pBtnLeft->setEnabled(m_curIndex > 0);
}

void ZRSuspectAlertDlg::slotClickedRightBtn()
{
    ui->m_pBtnRight->setEnabled(false);
    if (m_curIndex >= m_alertList.size() - 1)
        return;
    _setValues(m_curIndex + 1, true);
    ui->m_pBtnRight->setEnabled(m_curIndex < m_alertList.size() - 1);
}

void ZRSuspectAlertDlg::slotClickedSure()
{
    // Forgets saved points; accept hides the dialog, and hideEvent then drops the alerts.
    m_editedPoints.clear();
    accept();
}

void ZRSuspectAlertDlg::slotClickedEditButton()
{
    // Prefilled with the points shown, or the saved points for this member.
    ui->lineEdit_points->setText(QString::number(m_points));
    ui->lineEdit_points->show();
    ui->btn_save->show();
    ui->btn_cancel->show();
    ui->lineEdit_points->setFocus();
}

void ZRSuspectAlertDlg::slotSaveAll()
{
    // m_saving turns away a second save, such as Enter pressed while the store call runs.
    if (!editorShown() || m_saving)
        return;
    bool isNumber = false;
    const int points = ui->lineEdit_points->text().toInt(&isNumber, 10);
    // toInt fails on empty text and on numbers beyond int; the validator rejects negative values.
    if (!isNumber || !ui->lineEdit_points->hasAcceptableInput()) {
        ZRToastDlg::showToast(tr("积分只能是不小于0的整数"), this);
        return;
    }
    // Kept for the reply: an alert pushed meanwhile may change what is shown.
    const QString memberId = m_memberId;
    const int shownBefore = m_points;
    // The new points are shown before the call and put back on failure, but only if the same
    // member is still shown.
    ui->label_points->setText(QString::number(points));
    m_points = points;
    _hideEditor();
    m_saving = true;
    ui->btn_edit->setEnabled(false);
    // The call returns before the code goes on; 0 is treated as success here and by
    // showPointsResult.
    const int result = DigitalStoreManager::Instance().updateMember(memberId, points);
    ui->btn_edit->setEnabled(true);
    m_saving = false;
    showPointsResult(this, result);
    if (result == 0) {
        // Kept per member, so paging back to this member shows the saved value.
        m_editedPoints.insert(memberId, points);
    } else if (m_memberId == memberId) {
        m_points = shownBefore;
        ui->label_points->setText(QString::number(shownBefore));
    }
}

void ZRSuspectAlertDlg::slotCancel()
{
    _hideEditor();
    ui->lineEdit_points->clear();
}

// Other keys are dropped without reaching the base handler.
void ZRSuspectAlertDlg::keyPressEvent(QKeyEvent* event)
{
    // Never the dialog's own handling: Esc does not close it and no default button fires.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && editorShown())
        slotSaveAll();
}

void ZRSuspectAlertDlg::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Every show starts at the newest alert and uses saved points.
void ZRSuspectAlertDlg::showEvent(QShowEvent* event)
{
    // Not the dialog's handling, which would centre it.
    QWidget::showEvent(event);
    m_curIndex = 0;
    _setValues(0, true);
}

void ZRSuspectAlertDlg::hideEvent(QHideEvent* event)
{
    // The alerts go, but saved points stay until "确认".
    m_alertList.clear();
    QDialog::hideEvent(event);
}

void ZRSuspectAlertDlg::playAlertSound()
{
    // An empty sound path plays nothing.
    const QString file = DigitalStoreSettings().alertSoundFile();
    if (!file.isEmpty())
        m_playSound(file);
}

// parent must not be null, since its geometry is read. The notice deletes itself when closed, and
// its child timer closes it after 2000 ms.
QDialog* ZRSuspectAlertDlg::showPointsResult(QWidget* parent, int result)
{
    auto* notice = new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
    notice->setObjectName(QStringLiteral("pointsResult"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setStyleSheet(QStringLiteral("background-color:#E1FFFF;"));
    auto* fade = new QPropertyAnimation(notice, "windowOpacity", notice);
    fade->setDuration(kFadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start();
    const QString text = result == 0 ? QStringLiteral("%1%2%3%4")
                                           .arg(QStringLiteral("<img src=':/Oravin/Assets/Image/checked.png'>"),
                                               QStringLiteral("  "), tr("积分修改成功"), QStringLiteral("!"))
                                     : QStringLiteral("%1%2").arg(tr("积分修改失败，请稍后重试"), QStringLiteral("!"));
    auto* label = new QLabel(text, notice);
    label->setObjectName(QStringLiteral("resultText"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("border:0px;font-size:15px;color:#333333;"));
    auto* layout = new QHBoxLayout(notice);
    // Small margins and a size from the text: the default margins left the line half its height.
    layout->setContentsMargins(kNoticePadding, kNoticePadding / 2, kNoticePadding, kNoticePadding / 2);
    layout->addWidget(label);
    label->ensurePolished(); // the style sheet's font size counts
    const QSize textSize = label->sizeHint();
    // At least 200 by 35: a label 250 wide gives a notice 274 wide, and a label 20 high still
    // gives 35.
    notice->setFixedSize(std::max(kNoticeSize.width(), textSize.width() + 2 * kNoticePadding),
        std::max(kNoticeSize.height(), textSize.height() + kNoticePadding));
    notice->show();
    // Moved after show, once the fixed size is in place, so the centring uses the final width.
    notice->move(parent->x() + parent->width() / 2 - notice->width() / 2, parent->y() + 400);
    auto* timer = new QTimer(notice);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, notice, &QDialog::close);
    timer->start(kNoticeMs);
    return notice;
}
