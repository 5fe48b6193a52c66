#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

class QUdpSocket;

// Clock helpers of the cloud clients, plus an SNTP query that nothing starts.
class ZRNtpClient : public QObject {
    Q_OBJECT
public:
    static ZRNtpClient* instance();

    // "Wed, 21 Oct 2015 07:28:00 GMT" -> "2015-10-21 07:28:00"; empty when the text has another form.
    static QString httpDateToString(const QString& text);

    // Never touches the machine clock: records the difference to the local clock as the
    // in-process offset that request signing uses. False for an invalid time.
    static bool setLocalClock(const QDateTime& time);

    // One 48-byte SNTP client request carrying the given transmit time (seconds since 1900).
    static QByteArray buildRequest(quint32 secsSince1900);
    // Transmit time of an SNTP reply; invalid when the datagram is too short.
    static QDateTime parseReply(const QByteArray& datagram);

signals:
    void receiveTime(QDateTime dateTime);

public slots:
    void readData();
    void sendData();
    void setTime_t(uint secsSince1Jan1970UTC);
    void setNtpIP(QString ntpIP);
    void getDateTime();

private:
    ZRNtpClient();

    QString m_ntpServer;
    QUdpSocket* m_udpSocket;
};
