#include "TalkReceiver.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QtEndian>

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace democloud {

namespace {

// Samples per second of G.711; each A-law sample is one byte, so 8000 received bytes make one
// second in seconds().
constexpr int kSampleRate = 8000;
// Size of the plain PCM WAV header: the RIFF chunk header (12), the fmt chunk (24) and the data
// chunk header (8).
constexpr int kWavHeaderBytes = 44;
// Attempt count used both for finding a free port pair and for opening the input.
constexpr int kPortTries = 20;

// A UDP socket on 127.0.0.1 at the port (0: any); -1 when it is taken.
int bindUdp(int port, int* bound)
{
    // Binding to port 0 lets the system pick a port; getsockname reads back the port actually
    // bound, which goes to *bound only on success.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    *bound = ntohs(address.sin_port);
    return fd;
}

// An even port whose next one is free as well (RTP and RTCP), on 127.0.0.1.
int freePortPair()
{
    for (int i = 0; i < kPortTries; ++i) {
        int port = 0;
        const int first = bindUdp(0, &port);
        if (first < 0)
            continue;
        ::close(first);
        // Rounds down to even for RTP, e.g. 50001 becomes 50000, then checks that both 50000 and
        // 50001 bind.
        port &= ~1;
        int unused = 0;
        const int rtp = bindUdp(port, &unused);
        const int rtcp = rtp >= 0 ? bindUdp(port + 1, &unused) : -1;
        // Both probe sockets are closed again because the FFmpeg input binds the ports itself; 0
        // is returned when every try fails.
        for (const int fd : { rtp, rtcp })
            if (fd >= 0)
                ::close(fd);
        if (rtp >= 0 && rtcp >= 0)
            return port;
    }
    return 0;
}

QByteArray wavHeader(std::int64_t dataBytes)
{
    QByteArray header(kWavHeaderBytes, '\0');
    char* h = header.data();
    auto put32 = [h](int at, quint32 value) { qToLittleEndian<quint32>(value, h + at); };
    auto put16 = [h](int at, quint16 value) { qToLittleEndian<quint16>(value, h + at); };
    memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data, e.g.
    // 16036 for one second of 16000 data bytes.
    put32(4, quint32(36 + dataBytes));
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // mono
    put32(24, kSampleRate);
    // For 16-bit mono the byte rate is 8000 × 2 = 16000 and each frame is 2 bytes.
    put32(28, kSampleRate * 2);
    put16(32, 2);
    put16(34, 16);
    memcpy(h + 36, "data", 4);
    put32(40, quint32(dataBytes));
    return header;
}

} // namespace

TalkReceiver::~TalkReceiver()
{
    stop();
}

bool TalkReceiver::start(const QString& wavPath, const std::string& suite, const std::string& key, std::string* error)
{
    // Stopping first lets a receiver be started again; the header goes out now with a zero data
    // size and finishWav corrects it.
    stop();
    m_wav.setFileName(wavPath);
    if (!m_wav.open(QIODevice::WriteOnly | QIODevice::Truncate) || m_wav.write(wavHeader(0)) != kWavHeaderBytes) {
        *error = "cannot write " + wavPath.toStdString() + ": " + m_wav.errorString().toStdString();
        m_wav.close();
        return false;
    }
    m_wavBytes = 0;
    bool opened = false;
    // Another process may take the port between the look and the bind.
    for (int i = 0; i < kPortTries && !opened; ++i) {
        const int port = freePortPair();
        opened = port > 0 && openInput(port, suite, key, error);
        if (opened)
            m_port = port;
    }
    // On failure the half-made file is removed and no thread runs, so a later stop does nothing.
    if (!opened) {
        m_wav.close();
        m_wav.remove();
        return false;
    }
    m_stop = false;
    m_bytes = 0;
    // m_stop and m_bytes are reset before the thread starts, since the thread reads both from then
    // on.
    m_thread = std::thread(&TalkReceiver::receive, this);
    return true;
}

bool TalkReceiver::openInput(int port, const std::string& suite, const std::string& key, std::string* error)
{
    // Payload type 8 is the static RTP type for PCMA; the a=crypto line gives the srtp protocol
    // its suite and key.
    const QByteArray sdp = QStringLiteral("v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=talk\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                                          "m=audio %1 RTP/SAVP 8\r\na=rtpmap:8 PCMA/8000\r\n"
                                          "a=crypto:1 %2 inline:%3\r\n")
                               .arg(port)
                               .arg(QString::fromStdString(suite), QString::fromStdString(key))
                               .toUtf8();
    // The SDP reaches FFmpeg as a base64 data URL, so no file is needed.
    const std::string url = "data:application/sdp;base64," + sdp.toBase64().toStdString();
    m_input = avformat_alloc_context();
    // The callback returns nonzero while m_stop is set, which aborts blocking FFmpeg reads; this
    // is how stop ends a thread waiting for packets.
    m_input->interrupt_callback.callback
        = [](void* stop) { return int(static_cast<std::atomic<bool>*>(stop)->load()); };
    m_input->interrupt_callback.opaque = &m_stop;
    AVDictionary* options = nullptr;
    // The data URL leads FFmpeg through each of these protocols, and each must be whitelisted for
    // the open to succeed.
    av_dict_set(&options, "protocol_whitelist", "data,udp,rtp,srtp,crypto", 0);
    av_dict_set(&options, "localaddr", "127.0.0.1", 0);
    // Packets are written as they come; a late one is not worth the wait.
    av_dict_set(&options, "reorder_queue_size", "0", 0);
    const int result = avformat_open_input(&m_input, url.c_str(), av_find_input_format("sdp"), &options);
    av_dict_free(&options);
    // Exactly one stream is required because the decoder is set up from streams[0] alone.
    if (result < 0 || m_input->nb_streams != 1) {
        *error = "the call's SRTP input did not open";
        avformat_close_input(&m_input);
        return false;
    }
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PCM_ALAW);
    m_decoder = avcodec_alloc_context3(codec);
    if (avcodec_parameters_to_context(m_decoder, m_input->streams[0]->codecpar) < 0
        || avcodec_open2(m_decoder, codec, nullptr) < 0) {
        *error = "no A-law decoder";
        avcodec_free_context(&m_decoder);
        avformat_close_input(&m_input);
        return false;
    }
    return true;
}

void TalkReceiver::receive()
{
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // The loop ends on stop or on any read error, including the one the interrupt raises.
    while (!m_stop.load() && av_read_frame(m_input, packet) >= 0) {
        // m_bytes counts encoded payload bytes, one per A-law sample, not decoded bytes.
        m_bytes += packet->size;
        if (avcodec_send_packet(m_decoder, packet) == 0)
            while (avcodec_receive_frame(m_decoder, frame) == 0)
                writeSamples(reinterpret_cast<const std::int16_t*>(frame->data[0]), frame->nb_samples);
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
}

void TalkReceiver::writeSamples(const std::int16_t* samples, int count)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "WAV samples are little-endian, as the decoder's are here");
    // Two bytes per 16-bit sample; only fully written blocks add to m_wavBytes, which becomes the
    // header's data size.
    const qint64 size = qint64(count) * 2;
    if (m_wav.write(reinterpret_cast<const char*>(samples), size) == size)
        m_wavBytes += size;
}

void TalkReceiver::stop()
{
    // Nothing runs after a failed start or a second stop, so there is nothing to end.
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
    // The contexts are freed only after join because the thread uses them until it returns.
    avcodec_free_context(&m_decoder);
    avformat_close_input(&m_input);
    finishWav();
}

void TalkReceiver::finishWav()
{
    // The header is rewritten in place over the zero-size placeholder.
    if (m_wav.isOpen() && m_wav.seek(0))
        m_wav.write(wavHeader(m_wavBytes));
    m_wav.close();
}

double TalkReceiver::seconds() const
{
    // For example, 16000 received bytes give 2.0 seconds.
    return double(bytes()) / kSampleRate;
}

} // namespace democloud
