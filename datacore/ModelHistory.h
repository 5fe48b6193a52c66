#pragma once

#include "devicerecords/CameraInfo.h"
#include "provider/database/DbRecords.h"

#include <cstdint>
#include <vector>

#include <QAbstractListModel>
#include <QList>

// One browsing-history entry; delegates receive it as "const HISTORY_ITEM_INFO*".
struct HISTORY_ITEM_INFO {
    std::int32_t hovered = 0;
    QString name;
    QString deviceId;
    QString text;
    QString shareId;
};
Q_DECLARE_METATYPE(const HISTORY_ITEM_INFO*)

// The devices played most recently, newest first, shown as many per row as
// the view has columns (two until it says) under a header row. Every change is written to the local database as the
// logged-in user's rows.
class ModelHistory : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 20;
    enum Role { LeftEntryRole = Qt::UserRole + 1, RightEntryRole = Qt::UserRole + 2 };

    explicit ModelHistory(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The entry at (row - 1) * columnCount + column, for grid delegates.
    QVariant recordAt(const QModelIndex& index, int column, int columnCount) const;
    // Entries per row; the view sets it whenever its width changes the number of cards a row holds.
    void setEntriesPerRow(int count);
    int entriesPerRow() const { return m_perRow; }
    const QList<HISTORY_ITEM_INFO>& entries() const { return m_entries; }

    // Moves the device to the front, or adds it there dropping the oldest beyond the limit.
    void AddHistoryRecord(const CameraInfo& device);
    void DelHistoryRecord(const CameraInfo& device);
    void renameDevice(const QString& deviceId, const QString& newName);
    // Empties the model without touching the stored rows (before a load).
    void clear();
    // Replaces the logged-in user's stored rows by the list.
    void SaveToDatabase();

public slots:
    void slotAddHistoryFromDb(std::vector<StruHistoryInfo> aVecUserI);

private:
    static HISTORY_ITEM_INFO entryOf(const CameraInfo& device);
    int indexOf(const QString& deviceId) const;

    QList<HISTORY_ITEM_INFO> m_entries;
    int m_perRow = 2;
};
