/*
 * Holds the recent-play history as a flat list shown as a grid: header row 0, then rows of
 * m_perRow entries. Delegates receive pointers into that list. Adding, deleting and renaming
 * change the list in memory, reset or signal the views, then rewrite the logged-in user's stored
 * rows through SaveToDatabase. A load from the database replaces the list without writing back.
 * Entries are matched by device id.
 */
#include "ModelHistory.h"

#include "cloud/ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/logbase/LogBase.h"

namespace {

QString loggedInUser()
{
    // The phone number of the cloud session is the user key of the stored history; an empty value
    // means nobody is logged in.
    return Base::CSingleton<ZRHttpData>::Instance().phone();
}

QVariant entryPointer(const HISTORY_ITEM_INFO* entry)
{
    // The variant carries a pointer into m_entries, so it holds only until the list next changes.
    return QVariant::fromValue(entry);
}

} // namespace

ModelHistory::ModelHistory(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ModelHistory::rowCount(const QModelIndex& parent) const
{
    // A list: entries have no children of their own.
    if (parent.isValid())
        return 0;
    // Rounds up to whole rows and adds the header row: 5 entries at 2 per row give 3 + 1 = 4 rows,
    // and an empty list still has the header.
    return (m_entries.size() + m_perRow - 1) / m_perRow + 1;
}

void ModelHistory::setEntriesPerRow(int count)
{
    // Counts below one are ignored, since rowCount divides by this value; unchanged counts are
    // ignored too. A new count changes which entries every row spans, so the model resets.
    if (count < 1 || count == m_perRow)
        return;
    beginResetModel();
    m_perRow = count;
    endResetModel();
}

QVariant ModelHistory::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() == 0)
        return {};
    // Row 1 starts at entry 0; with 2 per row, row 3 holds entries 4 and 5.
    const int left = m_perRow * (index.row() - 1);
    if (role == LeftEntryRole)
        return left < m_entries.size() ? entryPointer(&m_entries[left]) : QVariant();
    if (role == RightEntryRole)
        return entryPointer(m_perRow > 1 && left + 1 < m_entries.size() ? &m_entries[left + 1] : nullptr);
    return {};
}

QVariant ModelHistory::recordAt(const QModelIndex& index, int column, int columnCount) const
{
    if (!index.isValid() || index.row() == 0 || column < 0 || column >= columnCount)
        return {};
    // Uses the view's column count, not m_perRow: row 2, column 1 of 3 columns is entry 4.
    const int at = (index.row() - 1) * columnCount + column;
    if (at >= m_entries.size())
        return {};
    return entryPointer(&m_entries[at]);
}

HISTORY_ITEM_INFO ModelHistory::entryOf(const CameraInfo& device)
{
    HISTORY_ITEM_INFO entry;
    entry.name = device.name;
    entry.deviceId = device.deviceId;
    entry.shareId = device.shareId;
    return entry;
}

int ModelHistory::indexOf(const QString& deviceId) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].deviceId == deviceId)
            return i;
    }
    return -1;
}

void ModelHistory::AddHistoryRecord(const CameraInfo& device)
{
    const HISTORY_ITEM_INFO entry = entryOf(device);
    VN_LOG_INFO("VnDataCore", "AddHistoryRecord,Name:{},DeviceId:{}", entry.name, entry.deviceId);
    beginResetModel();
    const int existing = indexOf(entry.deviceId);
    // A known device is moved to the front without growing the list. A new device drops the last
    // (oldest) entry once 20 are held, so adding never grows the list past kMaxEntries.
    if (existing >= 0)
        m_entries.removeAt(existing);
    else if (m_entries.size() >= kMaxEntries)
        m_entries.removeLast();
    m_entries.prepend(entry);
    endResetModel();
    // Saved after the views are reset, so a failed write still leaves the in-memory list changed.
    SaveToDatabase();
}

void ModelHistory::DelHistoryRecord(const CameraInfo& device)
{
    const HISTORY_ITEM_INFO entry = entryOf(device);
    VN_LOG_INFO("VnDataCore", "DelHistoryRecord,Name:{},DeviceId:{}", entry.name, entry.deviceId);
    const int existing = indexOf(entry.deviceId);
    beginResetModel();
    if (existing >= 0)
        m_entries.removeAt(existing);
    endResetModel();
    // Removing the last entry must reach the store too, or it returns at the next login.
    if (existing >= 0 && m_entries.isEmpty()) {
        const QString user = loggedInUser();
        if (!user.isEmpty())
            Base::CSingleton<VnDataBase>::Instance().DeleteHistoryDataByUserId(user);
        return;
    }
    // Also reached when the device was not listed; the stored rows are then rewritten with the
    // unchanged list.
    SaveToDatabase();
}

void ModelHistory::renameDevice(const QString& deviceId, const QString& newName)
{
    const int at = indexOf(deviceId);
    if (at < 0)
        return;
    m_entries[at].name = newName;
    // Entry 3 at 2 per row sits in grid row 3 / 2 + 1 = 2, so only that row is redrawn.
    const QModelIndex changed = index(at / m_perRow + 1, 0);
    emit dataChanged(changed, changed);
    SaveToDatabase();
}

void ModelHistory::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void ModelHistory::SaveToDatabase()
{
    // An empty list here means nothing was loaded yet; the stored rows stay.
    if (m_entries.isEmpty())
        return;
    const QString user = loggedInUser();
    if (user.isEmpty()) {
        VN_LOG_WARN("VnDataCore", "no user logged in; history not stored");
        return;
    }
    std::vector<_StruHistoryInfo> rows;
    rows.reserve(std::size_t(m_entries.size()));
    for (const HISTORY_ITEM_INFO& entry : m_entries) {
        _StruHistoryInfo row;
        vn::WriteFixedText(row.userId, user);
        vn::WriteFixedText(row.name, entry.name);
        vn::WriteFixedText(row.deviceId, entry.deviceId);
        vn::WriteFixedText(row.text, entry.text);
        vn::WriteFixedText(row.shareId, entry.shareId);
        rows.push_back(row);
    }
    // One transaction: a failed write leaves the stored list as it was, never half of each.
    if (!Base::CSingleton<VnDataBase>::Instance().ReplaceHistory(user, rows))
        VN_LOG_ERROR("VnDataCore", "history not stored; the stored list stays as it was");
}

void ModelHistory::slotAddHistoryFromDb(std::vector<StruHistoryInfo> aVecUserI)
{
    beginResetModel();
    m_entries.clear();
    for (const StruHistoryInfo& row : aVecUserI) {
        HISTORY_ITEM_INFO entry;
        entry.name = vn::ReadFixedText(row.name);
        entry.deviceId = vn::ReadFixedText(row.deviceId);
        entry.text = vn::ReadFixedText(row.text);
        entry.shareId = vn::ReadFixedText(row.shareId);
        // The device cache's share id is filled from the stored row only when the cache has none,
        // so a cached value is never replaced.
        CameraInfo info = GetCameraInfo(entry.deviceId);
        if (info.shareId.isEmpty()) {
            info.shareId = entry.shareId;
            SetCameraInfo(entry.deviceId, info);
        }
        // Entries keep the order of the given rows, and nothing is written back during a load.
        m_entries.append(entry);
    }
    endResetModel();
}
