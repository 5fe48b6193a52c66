/*
 * Turns fire-alarm pushes of two JSON forms into rows of one shared QStandardItemModel and keeps
 * the shared QDataWidgetMapper's cursor on them. readPush reads either form into a PushedAlarm.
 * setAlarmInfos and attachmentDevice bring the device's row to the top with raiseRow, overwrite
 * columns of row 0 with setText, then call toFirst. The mapper's currentIndexChanged reaches
 * announce, which stores m_currentRow and emits the two signals the views follow. Remove,
 * changeIndex and Clear shrink the model, and a log-out empties it.
 */
#include "FireAlarmInfos.h"

#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "media/VnPlaybackVideoMgr.h"

#include <QDataWidgetMapper>
#include <QDateTime>
#include <QList>
#include <QStandardItem>
#include <QStandardItemModel>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// On the devices' clock, as the pushed texts of the other form and the rest of the client show times.
QString deviceClockText(qint64 ms)
{
    return VnPlaybackVideoMgr::deviceTime(ms).toString(kTimeFormat);
}

// kind is 0 for the form without "type" and 1 for the form with it; timeMs is what ColTimeMs
// stores for either form.
struct PushedAlarm {
    QString key;
    QString name;
    QString timeText;
    QString content;
    int kind = 0;
    qint64 timeMs = 0;
};

// Every value is read as text; a missing key or another JSON type reads as empty.
PushedAlarm readPush(const QJsonObject& json)
{
    const auto text = [&json](const char* key) { return ZRTools::GetJsonString(json, QLatin1String(key)); };
    PushedAlarm alarm;
    // An empty or absent "type" selects form A: its time text is kept as sent, and timeMs is the
    // local arrival time, not the alarm's.
    if (text("type").isEmpty()) {
        alarm.key = text("mac");
        alarm.name = text("deviceName");
        alarm.timeText = text("alarmTime");
        alarm.content = text("alarmContent");
        alarm.timeMs = QDateTime::currentMSecsSinceEpoch();
        return alarm;
    }
    // Form B parses "eventTime" as decimal milliseconds; text such as "abc" fails to parse and
    // gives 0, and the shown time is then computed from 0. The name joins "orgName", a space and
    // "macName", so both empty still gives " ".
    alarm.kind = 1;
    alarm.key = text("macId");
    alarm.name = text("orgName") + QLatin1Char(' ') + text("macName");
    bool ok = false;
    alarm.timeMs = text("eventTime").toLongLong(&ok, 10);
    if (!ok)
        alarm.timeMs = 0;
    alarm.timeText = deviceClockText(alarm.timeMs);
    alarm.content = text("alarmName");
    return alarm;
}

} // namespace

bool FireAlarmInfos::isComplete(const QJsonObject& json)
{
    const PushedAlarm alarm = readPush(json);
    // Form A needs a non-empty time text; form B needs a parsed time above 0, so an "eventTime" of
    // "0" or "abc" rejects the push.
    const bool timed = alarm.kind == 0 ? !alarm.timeText.isEmpty() : alarm.timeMs > 0;
    return !alarm.key.isEmpty() && timed && !alarm.content.isEmpty();
}

// The model starts with 0 rows, so toFirst finds no row and m_currentRow stays -1 until the first
// push.
FireAlarmInfos::FireAlarmInfos()
    : m_model(new QStandardItemModel(0, ColumnCount, this))
    , m_mapper(new QDataWidgetMapper(this))
{
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, &FireAlarmInfos::announce);
    connect(&CSignalCtrlMsg::Instance(), &CSignalCtrlMsg::signalLogout, this, &FireAlarmInfos::clearModel);
    m_mapper->setModel(m_model);
    m_mapper->toFirst();
}

FireAlarmInfos::~FireAlarmInfos()
{
    clearModel();
}

QDataWidgetMapper* FireAlarmInfos::getMapper() const
{
    return m_mapper;
}

QStandardItemModel* FireAlarmInfos::model() const
{
    return m_model;
}

int FireAlarmInfos::currentAlarmType() const
{
    // Reads the text stored in ColKind: "1" gives 1, and a missing item or empty text gives 0.
    return currentColumnText(ColKind).toInt();
}

QString FireAlarmInfos::currentColumnText(int column) const
{
    if (m_currentRow < 0 || m_currentRow >= m_model->rowCount())
        return QString();
    const QStandardItem* item = m_model->item(m_currentRow, column);
    return item ? item->text() : QString();
}

// The name is written only when raiseRow creates the row, so an existing device keeps its first
// name. Kind and time are stored as text; columns 2 to 9 are not written here.
void FireAlarmInfos::setAlarmInfos(QJsonObject json)
{
    const PushedAlarm alarm = readPush(json);
    raiseRow(alarm.key, alarm.name);
    setText(ColTimeText, alarm.timeText);
    setText(ColContent, alarm.content);
    setText(ColKind, QString::number(alarm.kind));
    setText(ColTimeMs, QString::number(alarm.timeMs));
    m_mapper->toFirst();
}

// Writes neither ColKind nor ColTimeMs, so a new row reads as kind 0 and an existing row keeps
// what its last push stored.
void FireAlarmInfos::attachmentDevice(QString deviceId, QString deviceName)
{
    raiseRow(deviceId, deviceName);
    setText(ColTimeText, deviceClockText(QDateTime::currentMSecsSinceEpoch()));
    setText(ColContent, tr("View the alarm information"));
    m_mapper->toFirst();
}

void FireAlarmInfos::raiseRow(const QString& key, const QString& name)
{
    // Linear search; the first row whose key matches wins.
    int found = -1;
    for (int row = 0; row < m_model->rowCount() && found < 0; ++row) {
        const QStandardItem* item = m_model->item(row, ColDeviceKey);
        if (item && item->text() == key)
            found = row;
    }
    if (found < 0) {
        // The new row is empty until setText fills it, because setText always writes row 0.
        m_model->insertRow(0);
        setText(ColDeviceKey, key);
        setText(ColDeviceName, name);
    } else if (found > 0) {
        // takeRow removes the row's items and inserts them at 0; a row already at 0 stays where it
        // is.
        m_model->insertRow(0, m_model->takeRow(found));
    }
}

void FireAlarmInfos::setText(int column, const QString& text)
{
    // Replaces any item in that cell of row 0, so the old text is dropped rather than edited.
    m_model->setItem(0, column, new QStandardItem(text));
}

void FireAlarmInfos::setCurrentIndex(int index)
{
    // showDialog passes -1, which takes one of the fallbacks: the first row when no row was
    // announced yet, else the stored row again.
    if (index >= 0 && index < m_model->rowCount())
        m_mapper->setCurrentIndex(index);
    else if (m_currentRow < 0)
        m_mapper->toFirst();
    else
        m_mapper->setCurrentIndex(m_currentRow);
}

void FireAlarmInfos::slotPrevious()
{
    m_mapper->toPrevious();
}

void FireAlarmInfos::slotNext()
{
    m_mapper->toNext();
}

void FireAlarmInfos::Remove()
{
    changeIndex(m_model, m_mapper, m_currentRow);
}

// Removing the only row empties the model and asks the alarm window to close. Otherwise the same
// index is selected, now holding the next row, unless the last row was removed: with 3 rows,
// removing 2 selects 1, and removing 0 selects 0 (the old row 1).
void FireAlarmInfos::changeIndex(QStandardItemModel* m, QDataWidgetMapper* mp, int index)
{
    if (!m || !mp || index < 0 || index >= m->rowCount())
        return;
    const int rows = m->rowCount();
    if (rows == 1) {
        m->clear();
        m->setColumnCount(ColumnCount);
        emit CSignalCtrlMsg::Instance().signalAlarmWgtClose();
        return;
    }
    m->removeRow(index);
    mp->setCurrentIndex(index == rows - 1 ? index - 1 : index);
    // Reloads the mapped widgets from the model after the row change.
    mp->revert();
}

void FireAlarmInfos::Clear()
{
    clearModel();
    // Unlike the log-out clear, this also resets the cursor; toFirst finds no row, so nothing is
    // announced.
    m_currentRow = -1;
    m_mapper->toFirst();
}

void FireAlarmInfos::Reflash()
{
    // Re-announces the current row so views refresh; without a valid row it does nothing.
    if (m_currentRow >= 0 && m_currentRow < m_model->rowCount())
        setCurrentIndex(m_currentRow);
}

void FireAlarmInfos::announce(int row)
{
    m_currentRow = row;
    emit signalEnableBtns(row, m_model->rowCount());
    const QStandardItem* name = m_model->item(row, ColDeviceName);
    emit signalChangeDeviceName(name ? name->text() : QString());
}

// The log-out clear keeps the cursor's value; the next push moves it to row 0.
void FireAlarmInfos::clearModel()
{
    // clear() also drops the column count, which the mapper's column mappings rely on.
    m_model->clear();
    m_model->setColumnCount(ColumnCount);
}
