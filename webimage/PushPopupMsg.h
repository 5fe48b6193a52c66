#pragma once

#include <QObject>
#include <QString>

// The common part of a pushed pop-up message: what kind, when, from which device.
class PushPopupMsg : public QObject {
    Q_OBJECT
public:
    explicit PushPopupMsg(QObject* parent = nullptr);

    qint32 recordKind = 0;
    qint64 pushTime = 0;
    QString macId;
    QString macName;
};
