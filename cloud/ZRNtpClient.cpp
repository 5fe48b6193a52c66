/*
 * Queries an SNTP server over UDP and also carries static helpers for HTTP dates and the
 * in-process clock offset. getDateTime aborts any earlier exchange and connects the socket to the
 * configured server on port 123. The connected signal then runs sendData, which writes one 48-byte
 * request, and readyRead runs readData, which keeps the last datagram, parses its transmit time,
 * disconnects and emits receiveTime when that time is valid. Every query of the one instance
 * shares its single socket, so only one exchange is in flight at a time.
 */
#include "ZRNtpClient.h"

#include "platform/ClockOffset.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QStringList>
#include <QUdpSocket>
#include <QtEndian>

#include <memory>

namespace {

constexpr quint16 kNtpPort = 123;
constexpr int kNtpPacketSize = 48;
// Seconds between the NTP epoch of 1900 and the Unix epoch: 25567 days (70 years with 17 leap
// days) of 86400 seconds each.
constexpr qint64 kSecsFrom1900To1970 = 2208988800LL;

} // namespace

ZRNtpClient* ZRNtpClient::instance()
{
    // Made on first use from any thread; released when the program ends.
    static const std::unique_ptr<ZRNtpClient> s_instance(new ZRNtpClient());
    return s_instance.get();
}

// The server comes from the ntpServer setting, read once here; setNtpIP can replace it later.
ZRNtpClient::ZRNtpClient()
    : m_ntpServer(Base::CSingleton<VnLocalConfig>::Instance().GetString("ntpServer", "pool.ntp.org"))
    , m_udpSocket(new QUdpSocket(this))
{
    connect(m_udpSocket, &QUdpSocket::connected, this, &ZRNtpClient::sendData);
    connect(m_udpSocket, &QUdpSocket::readyRead, this, &ZRNtpClient::readData);
}

QString ZRNtpClient::httpDateToString(const QString& text)
{
    static const char* const kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

    QString plain = text;
    plain.remove(',');
    // With the commas gone, the text must split into exactly six pieces: weekday, day, month,
    // year, time, zone. KeepEmptyParts makes a doubled space change the count, and the text is
    // then rejected.
    const QStringList pieces = plain.split(' ', Qt::KeepEmptyParts);
    if (pieces.size() != 6)
        return QString();

    QString month;
    for (int i = 0; i < 12; ++i) {
        // Matched by containment, case-insensitively, so a month piece such as OCT or October also
        // gives 10.
        if (pieces[2].contains(QLatin1String(kMonths[i]), Qt::CaseInsensitive)) {
            month = QString::asprintf("%02d", i + 1);
            break;
        }
    }
    if (month.isEmpty())
        return QString();

    QString day = pieces[1];
    if (day.size() == 1)
        day.prepend('0');
    return pieces[3] + "-" + month + "-" + day + " " + pieces[4];
}

bool ZRNtpClient::setLocalClock(const QDateTime& time)
{
    if (!time.isValid()) {
        VN_LOG_ERROR("VnDataCore", "invalid time, clock offset unchanged");
        return false;
    }
    // The machine's own time zone interprets both sides, as the local clock would.
    const QDateTime now = QDateTime::currentDateTime();
    // The offset is how far the given time lies ahead of now: a time 1500 ms ahead records 1500,
    // and a time behind records a negative value.
    platform::setClockOffsetMs(now.msecsTo(time));
    return true;
}

QByteArray ZRNtpClient::buildRequest(quint32 secsSince1900)
{
    QByteArray packet(kNtpPacketSize, '\0');
    packet[0] = char(0x1B); // leap 0, version 3, mode 3 (client)
    packet[1] = 0; // stratum
    packet[2] = 4; // poll
    packet[3] = char(0xFA); // precision -6
    packet[5] = 1;
    packet[9] = 1;
    // Only the seconds of the transmit timestamp at byte 40 are set; the fraction bytes 44 to 47
    // stay zero.
    qToBigEndian<quint32>(secsSince1900, reinterpret_cast<uchar*>(packet.data() + 40));
    return packet;
}

QDateTime ZRNtpClient::parseReply(const QByteArray& datagram)
{
    if (datagram.size() < 8)
        return QDateTime();
    // In a 48-byte reply the last eight bytes are the transmit timestamp. Only its 32-bit seconds
    // part is read, so the result has whole-second precision.
    const auto* transmit = reinterpret_cast<const uchar*>(datagram.constData() + datagram.size() - 8);
    const qint64 secs1900 = qFromBigEndian<quint32>(transmit);
    return QDateTime::fromSecsSinceEpoch(secs1900 - kSecsFrom1900To1970);
}

void ZRNtpClient::readData()
{
    QByteArray last;
    while (m_udpSocket->hasPendingDatagrams()) {
        QByteArray datagram(int(m_udpSocket->pendingDatagramSize()), '\0');
        const qint64 read = m_udpSocket->readDatagram(datagram.data(), datagram.size());
        // A failed read is skipped. If no read succeeds, last stays empty and parseReply returns
        // an invalid time, so nothing is emitted but the socket still disconnects.
        if (read >= 0) {
            datagram.truncate(int(read));
            last = datagram;
        }
    }
    const QDateTime dateTime = parseReply(last);
    m_udpSocket->disconnectFromHost();
    if (dateTime.isValid())
        emit receiveTime(dateTime);
}

void ZRNtpClient::sendData()
{
    // The current time is shifted to the 1900 epoch and cut to 32 bits for the transmit field.
    const qint64 secs1900 = QDateTime::currentSecsSinceEpoch() + kSecsFrom1900To1970;
    m_udpSocket->write(buildRequest(quint32(secs1900)));
}

void ZRNtpClient::setTime_t(uint secsSince1Jan1970UTC)
{
    Q_UNUSED(secsSince1Jan1970UTC)
}

void ZRNtpClient::setNtpIP(QString ntpIP)
{
    if (ntpIP != m_ntpServer)
        m_ntpServer = ntpIP;
}

void ZRNtpClient::getDateTime()
{
    // abort drops a pending connection or an unread reply, so a repeated call starts a fresh
    // exchange.
    m_udpSocket->abort();
    m_udpSocket->connectToHost(m_ntpServer, kNtpPort, QIODevice::ReadWrite);
}
