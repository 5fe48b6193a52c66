/*
 * Builds the window for picking a stretch of recording to save, and checks what the user picks.
 * The constructor lays out the widgets and wires the buttons. The owner then calls setStartTime
 * and initDurationLists each time it shows the window. The two duration lists drive
 * textAreaChanged, which keeps the split-file tip current and enforces the longest choice. The OK
 * button runs slotSaveTolocal, which stores the picked start in m_startTime at kDeviceOffsetSecs
 * and rejects durations under ten seconds. m_startTime survives from one showing to the next until
 * the close button clears it, and m_now supplies the local time used when no start is remembered.
 */
#include "WgtVideoDownload.h"

#include "datacore/ZRPermissionsManager.h"
#include "provider/sharedata/Language.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/QCalendarDateTimeEdit.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTime>

#include <cstring>

namespace {

// Shortest duration OK accepts, in milliseconds. An unparsable duration, reported as -1, is also
// below it.
constexpr qint64 kShortestMs = 10000;
// Length of each file the tip says a long download is split into: 30 minutes.
constexpr int kSplitSecs = 1800;
// How far before now the picker starts when neither a start nor a remembered one is given.
constexpr int kDefaultLeadSecs = 300;

// Inserted at every %1 of the style sheet, so the labels, lists and edits share one font list.
const char kFace[] = "font-family:\"Microsoft YaHei\",\"Noto Sans CJK SC\";";

// QString::arg replaces every %1 in the sheet with the same font text, so one call fills them all.
QString look()
{
    const QString face = QString::fromLatin1(kFace);
    return QStringLiteral(
        "WgtVideoDownload{background-color:#ffffff;}"
        "QFrame#fm_Background{background-color:#FFFFFF;border-radius:4px;}"
        "QFrame#fm_Center{background-color:#FFFFFF;}"
        "QFrame#frame_Bottom{background-color:#FFFFFF;border:none;}"
        "QPushButton#pBtn_Close{border-image:url(:/Oravin/Assets/Image/close.png);}"
        "QPushButton#pBtn_Close:hover{border:1px solid #0093E5;}"
        "QPushButton#pBtn_SaveToCloud{background-color:#00A4FF;border-style:outset;border-radius:18px;"
        "color:#FFFFFF;font-size:14px;padding:6px;}"
        "QPushButton#pBtn_SaveToCloud:hover{background-color:#60C6FF;}"
        "QPushButton#pBtn_SaveToCloud:pressed{background-color:#0093E5;}"
        "QPushButton#pBtn_SaveToLocal{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #1aabff,stop:1 #2ec3fe);"
        "border-radius:4px;color:#FFFFFF;font-size:14px;font-weight:600;%1border:1px solid #DDDDDD;"
        "min-width:56px;min-height:28px;}"
        "QPushButton#pBtn_SaveToLocal:hover{border:1px solid #00A4FF;color:#FFFFFF;}"
        "QPushButton#pBtn_SaveToLocal:pressed{border:1px solid #0093E5;color:#FFFFFF;}"
        "QPushButton#pBtn_Cancle{background-color:#FFFFFF;border-radius:2px;color:#000000;border:1px solid #DDDDDD;"
        "font-size:14px;font-weight:400;%1min-width:56px;min-height:28px;}"
        "QPushButton#pBtn_Cancle:hover{border:1px solid #00A4FF;}"
        "QPushButton#pBtn_Cancle:pressed{border:1px solid #0093E5;}"
        "QLabel#lab_Title{font-size:18px;font-weight:600;%1color:#36414d;}"
        "QLabel#lab_StartTime,QLabel#lab_VideoTime{font-size:16px;font-weight:500;%1color:#36414c;}"
        "QLabel#label_h,QLabel#label_m{font-size:14px;font-weight:400;%1color:#5c6166;}"
        "QTextEdit#textEdit_Tip{font-size:12px;font-weight:400;%1color:#46bffc;}"
        "QComboBox{font-size:12px;font-weight:500;%1color:#adb9c7;}"
        "QComboBox QAbstractItemView::item{height:16px;font-size:10px;font-weight:400;color:#5c6166;}"
        "QComboBox::down-arrow{image:url(:/Oravin/Assets/Image/ico_down_arrow.png);}"
        "QLineEdit,QCalendarDateTimeEdit{height:30px;font-size:14px;font-weight:400;%1color:#5c6166;}"
        "QCalendarDateTimeEdit:hover{border:1px solid #46bffc;}")
        .arg(face);
}

// setWeight runs after setBold, so the weight passed in (75 or 62 here) is the one the font keeps.
QLabel* boldLabel(const QString& text, int weight, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setBold(true);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// The list has a fixed width of 68. Its three starting items are only placeholders until
// initDurationLists refills it.
QComboBox* durationCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMinimumSize(68, 30);
    combo->setMaximumWidth(68);
    combo->addItems({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    return combo;
}

// Refills the list with zero-padded numbers from 00 to count-1, each centred; a count of 5 gives
// 00 to 04. It ends on the first item, so a refilled duration starts at zero.
void fillTwoDigits(QComboBox* combo, int count)
{
    combo->clear();
    for (int i = 0; i < count; ++i) {
        combo->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        combo->setItemData(i, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    }
    combo->setMaxVisibleItems(5);
    combo->setCurrentIndex(0);
}

} // namespace

// setupUi must run first, because the connections below find the buttons by object name with
// findChild and use the member pointers it sets.
WgtVideoDownload::WgtVideoDownload(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    connect(findChild<QPushButton*>(QStringLiteral("pBtn_SaveToLocal")), &QPushButton::clicked, this,
        &WgtVideoDownload::slotSaveTolocal);
    // The language is compared as a C string, so only the exact text "english" switches the picker
    // to the English locale.
    if (std::strcmp(vn::GetLanguage(), "english") == 0)
        m_startEdit->setEnglishLocale();
    // Close forgets the remembered start, so the next setStartTime with instant 0 falls back to
    // five minutes ago. The duration lists keep their values.
    connect(findChild<QPushButton*>(QStringLiteral("pBtn_Close")), &QPushButton::clicked, this, [this] {
        m_startTime = QDateTime();
        emit signalClose();
    });
    // Cancel, unlike close, resets the duration and the tip but keeps the remembered start.
    connect(findChild<QPushButton*>(QStringLiteral("pBtn_Cancle")), &QPushButton::clicked, this, [this] {
        resetPickers();
        emit signalClose();
    });
    connect(this, &WgtVideoDownload::signalShowNoVideo, this, [this] {
        CommonUIProxy::hideWaiting();
        CommonUIProxy::showFailTip(tr("There was no video during that period."), this);
    });
    // Each change of either list reruns textAreaChanged, which keeps the tip in step and enforces
    // the four-hour cap.
    connect(m_comboHour, &QComboBox::currentTextChanged, this, &WgtVideoDownload::textAreaChanged);
    connect(m_comboMinute, &QComboBox::currentTextChanged, this, &WgtVideoDownload::textAreaChanged);
    m_tip->clear();
}

WgtVideoDownload::~WgtVideoDownload() = default;

// The white background frame sits in row 0 of an outer grid, and the expanding spacer below keeps
// it at the top. Inside it come the title row, the centre fields and the button row. Widgets the
// slots use are kept in members; the buttons are found later by object name.
void WgtVideoDownload::setupUi()
{
    setObjectName(QStringLiteral("WgtVideoDownload"));
    resize(480, 320);
    setMaximumSize(480, 320);
    setWindowTitle(tr("WgtVideoDownload"));

    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QFrame(this);
    background->setObjectName(QStringLiteral("fm_Background"));
    outer->addWidget(background, 0, 0);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);

    auto* frame = new QGridLayout(background);
    frame->setObjectName(QStringLiteral("gridLayout_5"));
    frame->setHorizontalSpacing(12);
    frame->setVerticalSpacing(0);
    frame->setContentsMargins(18, 24, 18, 0);
    frame->addWidget(boldLabel(tr("Video Download"), 75, background, "lab_Title"), 0, 0);
    auto* close = new QPushButton(background);
    close->setObjectName(QStringLiteral("pBtn_Close"));
    close->setFixedSize(14, 14);
    frame->addWidget(close, 0, 1);

    auto* centre = new QFrame(background);
    centre->setObjectName(QStringLiteral("fm_Center"));
    centre->setFrameShape(QFrame::StyledPanel);
    centre->setFrameShadow(QFrame::Raised);
    frame->addWidget(centre, 1, 0);
    auto* centreGrid = new QGridLayout(centre);
    centreGrid->setObjectName(QStringLiteral("gridLayout_3"));
    centreGrid->setSpacing(0);
    centreGrid->setContentsMargins(0, 20, 0, 0);
    auto* fields = new QGridLayout();
    fields->setObjectName(QStringLiteral("gridLayout"));
    fields->setSpacing(6);
    fields->setHorizontalSpacing(16);
    fields->setContentsMargins(24, 0, 0, 0);
    centreGrid->addLayout(fields, 0, 0);

    QLabel* startLabel = boldLabel(tr("Start Time"), 62, centre, "lab_StartTime");
    startLabel->setMinimumHeight(34);
    startLabel->setAlignment(Qt::AlignCenter);
    fields->addWidget(startLabel, 0, 0);
    m_startEdit = new QCalendarDateTimeEdit(centre);
    m_startEdit->setObjectName(QStringLiteral("lEdt_VideoStartTime"));
    // The start picker spans three columns, so it lines up over both duration pairs and the
    // trailing spacer.
    fields->addWidget(m_startEdit, 0, 1, 1, 3);
    fields->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    QLabel* lengthLabel = boldLabel(tr("Video Duration"), 62, centre, "lab_VideoTime");
    lengthLabel->setAlignment(Qt::AlignCenter);
    fields->addWidget(lengthLabel, 2, 0);

    // Puts a list beside its unit label. initDurationLists later renames these labels for the hour
    // or minute form.
    auto pair = [centre](QComboBox* combo, QLabel* label, const char* layoutName) {
        auto* row = new QHBoxLayout();
        row->setObjectName(QString::fromLatin1(layoutName));
        row->setSpacing(6);
        label->setScaledContents(true);
        row->addWidget(combo);
        row->addWidget(label);
        return row;
    };
    m_comboHour = durationCombo(centre, "comboBox_hour");
    m_labelHour = new QLabel(QStringLiteral("小时"), centre);
    m_labelHour->setObjectName(QStringLiteral("label_h"));
    fields->addLayout(pair(m_comboHour, m_labelHour, "horizontalLayout"), 2, 1);
    m_comboMinute = durationCombo(centre, "comboBox_min");
    m_labelMinute = new QLabel(QStringLiteral("分钟"), centre);
    m_labelMinute->setObjectName(QStringLiteral("label_m"));
    fields->addLayout(pair(m_comboMinute, m_labelMinute, "horizontalLayout_2"), 2, 2);
    fields->addItem(new QSpacerItem(60, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 3);

    // Read-only, frameless area for the split tip; only textAreaChanged and the clearing paths
    // write it.
    m_tip = new QTextEdit(centre);
    m_tip->setObjectName(QStringLiteral("textEdit_Tip"));
    m_tip->setMaximumHeight(100);
    m_tip->setFrameShape(QFrame::NoFrame);
    m_tip->setReadOnly(true);
    m_tip->setUndoRedoEnabled(false);
    fields->addWidget(m_tip, 3, 1, 1, 3);

    auto* bottom = new QFrame(background);
    bottom->setObjectName(QStringLiteral("frame_Bottom"));
    bottom->setFrameShape(QFrame::StyledPanel);
    bottom->setFrameShadow(QFrame::Raised);
    frame->addWidget(bottom, 2, 0);
    auto* buttons = new QGridLayout(bottom);
    buttons->setObjectName(QStringLiteral("gridLayout_4"));
    buttons->setHorizontalSpacing(16);
    buttons->setVerticalSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 24);
    buttons->addItem(new QSpacerItem(258, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    // The cloud button is built here, but initDurationLists hides it at every showing.
    m_saveToCloud = new QPushButton(tr("Save to cloud"), bottom);
    m_saveToCloud->setObjectName(QStringLiteral("pBtn_SaveToCloud"));
    buttons->addWidget(m_saveToCloud, 0, 1);
    auto* cancel = new QPushButton(tr("Cancel"), bottom);
    cancel->setObjectName(QStringLiteral("pBtn_Cancle"));
    cancel->setMinimumSize(58, 30);
    cancel->setMaximumSize(48, 32);
    buttons->addWidget(cancel, 0, 2);
    auto* confirm = new QPushButton(tr("OK"), bottom);
    confirm->setObjectName(QStringLiteral("pBtn_SaveToLocal"));
    confirm->setMinimumSize(58, 30);
    confirm->setMaximumSize(64, 32);
    buttons->addWidget(confirm, 0, 3);

    setStyleSheet(look());
}

// The long-clip permission chooses the form: 1 gives hours and minutes, any other value minutes
// and seconds.
bool WgtVideoDownload::hoursForm() const
{
    return Base::CSingleton<ZRPermissionsManager>::Instance().longClipPermission == 1;
}

// The picker gets the same clock, so its today matches the time this window uses for its default
// start. The copy kept here is taken before now is moved.
void WgtVideoDownload::setClock(std::function<QDateTime()> now)
{
    m_now = now;
    m_startEdit->setClock(std::move(now));
}

void WgtVideoDownload::setStartTime(const QDateTime& start)
{
    // The picker's today and cap are the devices' day, like the start itself.
    if (start.timeSpec() == Qt::OffsetFromUTC)
        m_startEdit->setUtcOffset(start.offsetFromUtc());
    // A start at instant 0 counts as no start.
    if (start.toMSecsSinceEpoch() != 0) {
        m_startEdit->setDateTime(start);
        return;
    }
    // With no remembered start and a clock reading 10:00:00, the picker shows 09:55:00.
    m_startEdit->setDateTime(m_startTime.isNull() ? m_now().addSecs(-kDefaultLeadSecs) : m_startTime);
}

void WgtVideoDownload::initDurationLists()
{
    // In the hours form the lists hold hours 00–04 and minutes 00–59. Otherwise they hold minutes
    // 00–09 and seconds 00–59, and the tip is cleared at once, since only the hours form splits.
    const bool hours = hoursForm();
    m_labelHour->setText(hours ? QStringLiteral("小时") : QStringLiteral("分钟"));
    m_labelMinute->setText(hours ? QStringLiteral("分钟") : QStringLiteral("秒"));
    if (!hours)
        m_tip->clear();
    {
        // Signals are blocked while both lists are cleared and refilled, so textAreaChanged never
        // runs on a half-built pair. It runs once afterwards, on the final 00:00 choice.
        const QSignalBlocker hourQuiet(m_comboHour);
        const QSignalBlocker minuteQuiet(m_comboMinute);
        fillTwoDigits(m_comboHour, hours ? 5 : 10);
        fillTwoDigits(m_comboMinute, 60);
    }
    textAreaChanged();
    m_saveToCloud->hide();
}

qint64 WgtVideoDownload::durationMs() const
{
    // Joins the two texts as "a:b", parses them with the form's pattern and counts from midnight.
    // For example, 01:30 gives 5,400,000 ms in the hours form and 90,000 ms in the other form.
    const QTime time
        = QTime::fromString(QStringLiteral("%1:%2").arg(m_comboHour->currentText(), m_comboMinute->currentText()),
            hoursForm() ? QStringLiteral("hh:mm") : QStringLiteral("mm:ss"));
    return time.isValid() ? QTime(0, 0).msecsTo(time) : -1;
}

void WgtVideoDownload::textAreaChanged()
{
    const bool hours = hoursForm();
    // 04:00 is the longest hours-form choice, so with 04 picked any minute other than 00 is forced
    // back to 00.
    if (hours && m_comboHour->currentText() == QLatin1String("04") && m_comboMinute->currentIndex() != 0) {
        // Setting the minutes runs this again with the forced choice.
        m_comboMinute->setCurrentIndex(0);
        return;
    }
    const qint64 seconds = durationMs() / 1000;
    // Only hours-form durations of 30 minutes or more get a tip; anything else, including -1 /
    // 1000 = 0, clears it.
    if (!hours || seconds < kSplitSecs) {
        m_tip->clear();
        return;
    }
    // 01:45 is 6300 s: 3 whole files of 30 minutes plus a remainder of 900 s, shown as 900 / 60 =
    // 15 minutes. 02:00 gives 4 files with no remainder, so the second wording is used.
    const qint64 whole = seconds / kSplitSecs;
    const qint64 rest = seconds % kSplitSecs;
    QString text = QStringLiteral("为确保下载成功，您的录像将会被分隔为:\n");
    if (rest > 0)
        text += QStringLiteral("%1个30分钟左右与1个%2分钟的视频文件").arg(whole).arg(rest / 60);
    else
        text += QStringLiteral("%1个30分钟左右的视频文件").arg(whole);
    m_tip->setPlainText(text);
}

void WgtVideoDownload::slotSaveTolocal()
{
    const QDateTime picked = m_startEdit->dateTime();
    // The picked date and time are kept as they read and labelled with the devices' offset, not
    // converted from the local zone: 09:55 stays 09:55. This happens before the duration check, so
    // even a rejected confirm updates the remembered start.
    m_startTime = QDateTime(picked.date(), picked.time(), Qt::OffsetFromUTC, kDeviceOffsetSecs);
    // A duration of -1 from unparsable texts is also below the limit and gets the same tip.
    if (durationMs() < kShortestMs) {
        CommonUIProxy::showFailTip(tr("Time can't be less than 10 seconds!"), this);
        return;
    }
    // Nothing can fetch and save a stretch of recording yet: say so rather than close as if it had.
    CommonUIProxy::showFailTip(tr("Downloading recordings is not available yet"), this);
}

void WgtVideoDownload::slotSetCurrentPlaybackTime(qlonglong ms)
{
    // The position replaces any start that a confirm left, read at the devices' offset.
    if (ms != 0)
        m_startTime = QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, kDeviceOffsetSecs);
}

void WgtVideoDownload::resetPickers()
{
    // Index 0 is 00 in both refilled lists. When an index actually changes, textAreaChanged
    // reruns, and the tip is cleared at the end either way.
    m_comboHour->setCurrentIndex(0);
    m_comboMinute->setCurrentIndex(0);
    m_tip->clear();
}
