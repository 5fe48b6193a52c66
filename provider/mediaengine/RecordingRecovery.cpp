#include "RecordingRecovery.h"

#include "FreeFileName.h"
#include "Mp4Recorder.h"
#include "provider/logbase/LogBase.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace vnmedia {

namespace {

constexpr const char* kTag = "MediaEngine";
constexpr const char* kWorkSuffix = ".recovering";

// Whether the file carries the recorder's mark; a browser's or another program's ".part" does not.
bool isOwnLeftover(const QString& path)
{
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return false;
    const AVDictionaryEntry* comment = av_dict_get(input->metadata, "comment", nullptr, 0);
    const bool own = comment && qstrcmp(comment->value, Mp4Recorder::kMark) == 0;
    avformat_close_input(&input);
    return own;
}

// Copies every whole packet of the leftover into `target`; false when none could be read.
bool remux(const QString& source, const QString& target)
{
    const qint64 size = QFileInfo(source).size();
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(source).constData(), nullptr, nullptr) < 0)
        return false;
    AVFormatContext* output = nullptr;
    std::vector<int> map(input->nb_streams, -1);
    bool ok = avformat_find_stream_info(input, nullptr) >= 0
        && avformat_alloc_output_context2(&output, nullptr, "mp4", QFile::encodeName(target).constData()) >= 0;
    for (unsigned i = 0; ok && i < input->nb_streams; ++i) {
        const AVCodecParameters* par = input->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* stream = avformat_new_stream(output, nullptr);
        ok = stream && avcodec_parameters_copy(stream->codecpar, par) >= 0;
        if (ok) {
            stream->codecpar->codec_tag = 0;
            stream->time_base = input->streams[i]->time_base;
            map[i] = stream->index;
        }
    }
    ok = ok && output->nb_streams > 0
        && avio_open(&output->pb, QFile::encodeName(target).constData(), AVIO_FLAG_WRITE) >= 0
        && avformat_write_header(output, nullptr) >= 0;
    int written = 0;
    AVPacket* packet = av_packet_alloc();
    while (ok && av_read_frame(input, packet) >= 0) {
        const int index = map[size_t(packet->stream_index)];
        // The fragment cut by the crash ends at the end of the file: its last sample is partial.
        const bool cut = packet->pos >= 0 && packet->pos + packet->size >= size;
        if (index >= 0 && !cut && !(packet->flags & AV_PKT_FLAG_CORRUPT)) {
            av_packet_rescale_ts(
                packet, input->streams[packet->stream_index]->time_base, output->streams[index]->time_base);
            packet->stream_index = index;
            packet->pos = -1;
            ok = av_interleaved_write_frame(output, packet) >= 0;
            written += ok ? 1 : 0;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (output && output->pb) {
        ok = written > 0 && av_write_trailer(output) >= 0 && ok;
        avio_closep(&output->pb);
    }
    avformat_free_context(output);
    avformat_close_input(&input);
    return ok && written > 0;
}

} // namespace

QStringList RecordingRecovery::recoverFolder(const QString& folder)
{
    QStringList recovered;
    if (folder.isEmpty())
        return recovered;
    const QDir dir(folder);
    const QString part = QLatin1String(Mp4Recorder::kPartSuffix);
    // Copies a crash cut short, named after their leftover, which is still there to mend.
    for (const QString& stale : dir.entryList({ QStringLiteral("*") + part + kWorkSuffix }, QDir::Files)) {
        const QString leftover = dir.filePath(stale.left(stale.size() - int(qstrlen(kWorkSuffix))));
        if (isOwnLeftover(leftover))
            QFile::remove(dir.filePath(stale));
    }
    for (const QString& name : dir.entryList({ QStringLiteral("*") + part }, QDir::Files)) {
        const QString made = recoverFile(dir.filePath(name));
        if (!made.isEmpty())
            recovered.append(made);
    }
    return recovered;
}

QString RecordingRecovery::recoverFile(const QString& partPath)
{
    const QString suffix = QLatin1String(Mp4Recorder::kPartSuffix);
    if (!partPath.endsWith(suffix) || !QFile::exists(partPath))
        return QString();
    if (!isOwnLeftover(partPath)) {
        VN_LOG_INFO(kTag, "{} is no recording of this client; left as it is", partPath);
        return QString();
    }
    const QString target = FreeFileName::find(partPath.left(partPath.size() - suffix.size()));
    const QString work = partPath + kWorkSuffix;
    if (!remux(partPath, work) || !QFile::rename(work, target)) {
        QFile::remove(work);
        VN_LOG_WARN(kTag, "recording {} cannot be mended; kept as it is", partPath);
        return QString();
    }
    QFile::remove(partPath);
    VN_LOG_INFO(kTag, "recording {} mended as {}", partPath, target);
    return target;
}

} // namespace vnmedia
