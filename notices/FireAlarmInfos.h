#pragma once

#include "provider/logbase/CSingleton.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

class QDataWidgetMapper;
class QStandardItemModel;

// The process-wide list of pushed fire alarms, one row per device key with
// the newest row first, and the one cursor through it that every fire-alarm
// view shows: the views map their widgets to columns of the shared mapper and
// follow its announcements. Memory only; emptied at log-out. GUI thread only.
class FireAlarmInfos : public QObject, public Base::CSingleton<FireAlarmInfos> {
    Q_OBJECT
    friend class Base::CSingleton<FireAlarmInfos>;

public:
    enum Column {
        ColKind = 0, // "0" form A, "1" form B
        ColDeviceName = 1,
        ColDeviceType = 2,
        ColProtectionStatus = 3,
        ColVoltageStatus = 4,
        ColSignalStrength = 5,
        ColUserName = 6,
        ColLocation = 7,
        ColEmergencyContacts = 8,
        ColAlarmContents = 9,
        ColDeviceKey = 10,
        ColTimeMs = 11,
        ColTimeText = 12,
        ColContent = 13,
        ColumnCount = 14
    };

    ~FireAlarmInfos() override;

    // A pushed alarm of either form names its detector, its time and what
    // happened; one that does not is no alarm to show.
    static bool isComplete(const QJsonObject& json);

    // Views add their widget mappings here once, when they are built.
    QDataWidgetMapper* getMapper() const;
    // Column 0 of the current row as a number; 0 without a current row.
    int currentAlarmType() const;
    // Empty without a current row or item.
    QString currentColumnText(int column) const;

    QStandardItemModel* model() const;
    int currentRow() const { return m_currentRow; }

signals:
    // The cursor moved to currIndex; Total is the number of rows then.
    void signalEnableBtns(int currIndex, int Total);
    // Right after every signalEnableBtns: column 1 of the new current row.
    void signalChangeDeviceName(QString deviceName);

public slots:
    // One pushed alarm of either form becomes (or moves to) row 0 and current.
    void setAlarmInfos(QJsonObject json);
    // The device opened from the device list becomes row 0 and current.
    void attachmentDevice(QString deviceId, QString deviceName);
    // Moves to a valid index; otherwise re-announces the current row (or the first).
    void setCurrentIndex(int index);
    void slotPrevious();
    void slotNext();
    void Remove();
    void changeIndex(QStandardItemModel* m, QDataWidgetMapper* mp, int index);
    void Clear();
    void Reflash();

private:
    FireAlarmInfos();

    // Row 0 holds the key's row afterwards: moved there, or new with this name.
    void raiseRow(const QString& key, const QString& name);
    void setText(int column, const QString& text);
    void announce(int row);
    void clearModel();

    QStandardItemModel* m_model;
    QDataWidgetMapper* m_mapper;
    int m_currentRow = -1;
};
