#pragma once

#include <QJsonObject>
#include <QObject>

// Reads a nested configuration record into a new child of owner; the record
// it replaces is deleted, so reading twice leaks nothing.
template <typename Record> Record* readConfigChild(QObject* owner, Record* previous, const QJsonObject& json)
{
    delete previous;
    auto* record = new Record(owner);
    record->fromJson(json);
    return record;
}
