#pragma once

#include <QString>

// Which device of the inspection side list is selected, keyed by display id.
// Used from the GUI thread; each function holds one recursive lock throughout.

void SetDeviceMark(const QString& key, bool flag);
void ClearDeviceMarks();
// Unselects the current key but keeps it as the current key.
void ClearSelectedDeviceMark();
bool IsDeviceSelectedMark(const QString& key);
// Moves the selection to the key. When the current key has left the map,
// nothing changes until ClearDeviceMarks runs.
void SetSelectedDeviceMark(const QString& key);
