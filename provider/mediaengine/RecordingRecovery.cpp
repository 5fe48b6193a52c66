#include "RecordingRecovery.h"

#include "FdAvio.h"
#include "FreeFileName.h"
#include "Mp4Recorder.h"
#include "NewFile.h"
#include "provider/logbase/LogBase.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vnmedia {

namespace {

constexpr const char* kTag = "MediaEngine";
constexpr const char* kWorkSuffix = ".recovering";
// Work and target names tried per leftover; each one taken (a planted entry) moves on.
constexpr int kNameAttempts = 100;

std::mutex g_observerMutex;
std::function<void(const QString&)> g_observer; // under g_observerMutex

// Closes the descriptor, which also drops its lock.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A file read through its descriptor from the start, never through its name.
struct Input {
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;

    bool open(int fd)
    {
        if (::lseek(fd, 0, SEEK_SET) != 0 || !(io = FdAvio::open(fd, false)) || !(format = avformat_alloc_context()))
            return false;
        format->pb = io;
        return avformat_open_input(&format, nullptr, nullptr, nullptr) >= 0; // frees the context on failure
    }
    ~Input()
    {
        avformat_close_input(&format);
        FdAvio::close(&io);
    }
};

// Whether the file carries the recorder's mark; a browser's or another program's ".part" does not.
bool isOwnLeftover(int fd)
{
    Input input;
    if (!input.open(fd))
        return false;
    const AVDictionaryEntry* comment = av_dict_get(input.format->metadata, "comment", nullptr, 0);
    return comment && qstrcmp(comment->value, Mp4Recorder::kMark) == 0;
}

// Copies every whole packet of the leftover into the work file; false when none could be read.
bool remux(int source, int target)
{
    struct stat st {};
    Input input;
    if (::fstat(source, &st) != 0 || !input.open(source))
        return false;
    const long long size = st.st_size;
    AVFormatContext* output = nullptr;
    AVIOContext* io = nullptr;
    std::vector<int> map(input.format->nb_streams, -1);
    bool ok = avformat_find_stream_info(input.format, nullptr) >= 0
        && avformat_alloc_output_context2(&output, nullptr, "mp4", nullptr) >= 0;
    for (unsigned i = 0; ok && i < input.format->nb_streams; ++i) {
        const AVCodecParameters* par = input.format->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* stream = avformat_new_stream(output, nullptr);
        ok = stream && avcodec_parameters_copy(stream->codecpar, par) >= 0;
        if (ok) {
            stream->codecpar->codec_tag = 0;
            stream->time_base = input.format->streams[i]->time_base;
            map[i] = stream->index;
        }
    }
    ok = ok && output->nb_streams > 0 && (io = FdAvio::open(target, true));
    if (ok) {
        output->pb = io;
        output->flags |= AVFMT_FLAG_CUSTOM_IO;
        ok = avformat_write_header(output, nullptr) >= 0;
    }
    int written = 0;
    AVPacket* packet = av_packet_alloc();
    while (ok && av_read_frame(input.format, packet) >= 0) {
        const int index = map[size_t(packet->stream_index)];
        // The fragment cut by the crash ends at the end of the file: its last sample is partial.
        const bool cut = packet->pos >= 0 && packet->pos + packet->size >= size;
        if (index >= 0 && !cut && !(packet->flags & AV_PKT_FLAG_CORRUPT)) {
            av_packet_rescale_ts(
                packet, input.format->streams[packet->stream_index]->time_base, output->streams[index]->time_base);
            packet->stream_index = index;
            packet->pos = -1;
            ok = av_interleaved_write_frame(output, packet) >= 0;
            written += ok ? 1 : 0;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (io) {
        ok = written > 0 && av_write_trailer(output) >= 0 && ok;
        FdAvio::close(&io);
        ok = ok && ::fsync(target) == 0;
        output->pb = nullptr;
    }
    avformat_free_context(output);
    return ok && written > 0;
}

QString workName(const QString& partPath, int n)
{
    return n == 0 ? partPath + kWorkSuffix : QStringLiteral("%1-%2%3").arg(partPath).arg(n).arg(kWorkSuffix);
}

// Work files that a mending of this leftover left when its process ended. Only plain files
// are ours: a link of such a name is left as it is, whatever it points to.
void removeStaleWork(const QString& partPath)
{
    const QFileInfo part(partPath);
    const QRegularExpression pattern(QStringLiteral("^%1(-\\d+)?%2$")
                                         .arg(QRegularExpression::escape(part.fileName()),
                                             QRegularExpression::escape(QLatin1String(kWorkSuffix))));
    const QDir dir = part.dir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::System)) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (pattern.match(name).hasMatch() && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.constData());
    }
}

// A new work file beside the leftover, open as the result; -1 when none can be made.
int createWork(const QString& partPath, QString& work)
{
    int fd = -1;
    for (int n = 0; n < kNameAttempts && fd < 0; ++n) {
        work = workName(partPath, n);
        fd = NewFile::create(work);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}

// Gives the finished work file a free name beside the leftover's; empty when it cannot.
QString publish(int fd, const QString& work, const QString& wanted)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString target = FreeFileName::find(wanted);
        if (NewFile::rename(fd, work, target))
            return target;
        if (errno != EEXIST)
            break;
    }
    return QString();
}

} // namespace

QStringList RecordingRecovery::recoverFolder(const QString& folder)
{
    QStringList recovered;
    if (folder.isEmpty())
        return recovered;
    const QDir dir(folder);
    const QString part = QLatin1String(Mp4Recorder::kPartSuffix);
    for (const QString& name : dir.entryList({ QStringLiteral("*") + part }, QDir::Files | QDir::System)) {
        const QString made = recoverFile(dir.filePath(name));
        if (!made.isEmpty())
            recovered.append(made);
    }
    return recovered;
}

QString RecordingRecovery::recoverFile(const QString& partPath)
{
    const QString suffix = QLatin1String(Mp4Recorder::kPartSuffix);
    if (!partPath.endsWith(suffix))
        return QString();
    Descriptor leftover { ::open(
        QFile::encodeName(partPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) };
    struct stat st {};
    if (leftover.fd < 0 || ::fstat(leftover.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (leftover.fd >= 0 || errno == ELOOP)
            VN_LOG_INFO(kTag, "{} is no plain file; left as it is", partPath);
        return QString();
    }
    // The recorder holds this lock while it writes; a mending holds it too, so two never meet.
    if (::flock(leftover.fd, LOCK_EX | LOCK_NB) != 0) {
        VN_LOG_INFO(kTag, "{} is still being written; left alone", partPath);
        return QString();
    }
    if (!isOwnLeftover(leftover.fd)) {
        VN_LOG_INFO(kTag, "{} is no recording of this client; left as it is", partPath);
        return QString();
    }
    std::function<void(const QString&)> observer;
    {
        std::lock_guard<std::mutex> lock(g_observerMutex);
        observer = g_observer;
    }
    if (observer)
        observer(partPath);
    removeStaleWork(partPath);
    QString work;
    Descriptor result { createWork(partPath, work) };
    const QString target = result.fd >= 0 && remux(leftover.fd, result.fd)
        ? publish(result.fd, work, partPath.left(partPath.size() - suffix.size()))
        : QString();
    if (target.isEmpty()) {
        if (result.fd >= 0)
            NewFile::remove(result.fd, work);
        VN_LOG_WARN(kTag, "recording {} cannot be mended; kept as it is", partPath);
        return QString();
    }
    NewFile::remove(leftover.fd, partPath);
    VN_LOG_INFO(kTag, "recording {} mended as {}", partPath, target);
    return target;
}

void RecordingRecovery::setMendingObserver(std::function<void(const QString&)> observer)
{
    std::lock_guard<std::mutex> lock(g_observerMutex);
    g_observer = std::move(observer);
}

} // namespace vnmedia
