#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

// Process-wide string maps; the main window keeps values from embedded pages here.
class ZRDeviceCacheManager : public QObject {
    Q_OBJECT
public:
    static ZRDeviceCacheManager* Instance();

    void insert(const QString& key, const QString& value);
    // An absent key is added with an empty value.
    QString value(const QString& key);
    void insertA(const QString& key, const QString& value);
    QString valueA(const QString& key);

    void appendToList(const QString& key, const QString& value);
    QStringList list(const QString& key);
    void clearList(const QString& key);

private:
    ZRDeviceCacheManager() = default;
    void put(QMap<QString, QString>& map, const QString& key, const QString& value);
    QString get(QMap<QString, QString>& map, const QString& key);

    QMutex m_mutex;
    QMap<QString, QStringList> m_lists;
    QMap<QString, QString> m_mapA;
    QMap<QString, QString> m_map;
};
