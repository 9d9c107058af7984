// Probe output: FFmpeg's stream list and MPlayer's identify lines. The audio lists stay paired
// (one label, one FFmpeg index and one extension per audio stream; one id per subtitle track), and
// a media tag, which both tools print as it is stored, adds no stream and no id; where MPlayer
// lists no more ids of a kind than FFmpeg lists streams of it, it hides and changes none either.
//
// Input: FFmpeg's output, a NUL byte, MPlayer's output, and optionally a NUL byte and the value of
// a tag to put into both.
#include "FuzzSupport.h"
#include "sources/FileInfoExtractor.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

using namespace brivantor;
using brivantor::fuzz::describe;
using brivantor::fuzz::require;

namespace {

struct TProbeResult {
    QStringList audioStreams;
    QList<int> audioIndexes;
    QStringList audioExtensions;
    QList<int> audioMencoderIndexes;
    QStringList subtitleTracks;
    QList<int> subtitleIndexes;
    int ffmpegVideo = -1;
    int mencoderVideo = -1;
    QString duration;
    bool parseFailed = false;
    QString pixelFormat;
    QString inputFormat;
    double aspect = 0;

    bool operator==(const TProbeResult&) const = default;
};

TProbeResult probe(const QStringList& ffmpegLines, const QStringList& mplayerLines) {
    static TFileInfoExtractor extractor(QStringLiteral("ffmpeg"), QStringLiteral("mplayer"));
    extractor.Reset(QStringLiteral("/media/clip.mkv"));
    extractor.ParseFFmpegOutput(ffmpegLines);
    extractor.ParseMPlayerOutput(mplayerLines);
    fuzz::forgetLog();
    return {extractor.AudioStreams(),     extractor.AudioIndexes(),
            extractor.AudioExtensions(),  extractor.AudioMencoderIndexes(),
            extractor.SubtitleTracks(),   extractor.SubtitleTrackIndexes(),
            extractor.FFmpegVideoID(),    extractor.MEncoderVideoID(),
            extractor.DurationStr(),      !extractor.parseError().isEmpty(),
            extractor.VideoPixelFormat(), extractor.InputFormat(),
            extractor.VideoAspect()};
}

QString describe(const TProbeResult& result) {
    QStringList numbers;
    for (const QList<int>* list :
         {&result.audioIndexes, &result.audioMencoderIndexes, &result.subtitleIndexes}) {
        QStringList texts;
        for (const int number : *list)
            texts << QString::number(number);
        numbers << texts.join(QLatin1Char(','));
    }
    return QStringLiteral("audio: %1\nextensions: %2\nsubtitles: %3\nids (ffmpeg audio, "
                          "mplayer audio, subtitles): %4\nvideo %5/%6, duration %7")
        .arg(describe(result.audioStreams), describe(result.audioExtensions),
             describe(result.subtitleTracks), describe(numbers))
        .arg(result.ffmpegVideo)
        .arg(result.mencoderVideo)
        .arg(result.duration);
}

void checkPaired(const TProbeResult& result) {
    require(result.audioStreams.size() == result.audioIndexes.size() &&
                result.audioStreams.size() == result.audioExtensions.size(),
            "each audio stream has one label, one index and one extension",
            [&] { return describe(result); });
    require(result.subtitleTracks.size() == result.subtitleIndexes.size(),
            "each subtitle track has one id", [&] { return describe(result); });
}

// The pixel and container format names choose fixes of a line: only FFmpeg's own name shapes
// come through, whatever a file name or a tag holds; the aspect is a plain positive number.
void checkNames(const TProbeResult& result) {
    static const QRegularExpression pixel(QStringLiteral("^[a-z0-9_]*$"));
    static const QRegularExpression container(QStringLiteral("^[a-z0-9_,]*$"));
    require(pixel.match(result.pixelFormat).hasMatch() &&
                container.match(result.inputFormat).hasMatch(),
            "format names are FFmpeg's names",
            [&] { return result.pixelFormat + QLatin1Char('|') + result.inputFormat; });
    require(std::isfinite(result.aspect) && result.aspect >= 0, "the aspect is a number",
            [&] { return QString::number(result.aspect); });
}

// FFmpeg prints a tag in its input's "Metadata:" block, its further lines after a blank name.
QStringList withFFmpegTag(QStringList lines, const QStringList& value) {
    const qsizetype block = lines.indexOf(QStringLiteral("  Metadata:"));
    if (block < 0)
        return {};
    QStringList tag{QStringLiteral("    comment         : ") + value.first()};
    for (qsizetype i = 1; i < value.size(); ++i)
        tag << QStringLiteral("                    : ") + value[i];
    for (qsizetype i = 0; i < tag.size(); ++i)
        lines.insert(block + 1 + i, tag[i]);
    return lines;
}

// MPlayer prints a tag raw twice: under "Clip info:" and as the value of an id line.
QStringList withMPlayerTag(QStringList lines, const QStringList& value) {
    const qsizetype block = lines.indexOf(QStringLiteral("Clip info:"));
    if (block < 0)
        return {};
    QStringList tag{QStringLiteral(" comment: ") + value.first()};
    tag += value.mid(1);
    tag << QStringLiteral("ID_CLIP_INFO_NAME9=comment");
    tag << QStringLiteral("ID_CLIP_INFO_VALUE9=") + value.first();
    tag += value.mid(1);
    for (qsizetype i = 0; i < tag.size(); ++i)
        lines.insert(block + 1 + i, tag[i]);
    return lines;
}

// A tag whose own lines copy MPlayer's tag lines cannot be told from them; any other text can.
bool isPlainTag(const QStringList& value) {
    for (const QString& line : value) {
        if (line.trimmed().startsWith(QLatin1String("ID_CLIP_INFO")) ||
            line.trimmed() == QLatin1String("Clip info:"))
            return false;
    }
    return true;
}

// The ids of every line of MPlayer's output that begins with `mark`, read as loosely as the probe
// reads any of them (the control characters FFmpeg leaves out of tag text removed).
QSet<int> printedIds(const QStringList& lines, const QString& mark) {
    QSet<int> ids;
    for (QString line : lines) {
        line = line.remove(QChar(0x08)).remove(QChar(0x0b)).remove(QChar(0x0c)).trimmed();
        bool number = false;
        const int id = line.mid(mark.size()).trimmed().toInt(&number, 10);
        if (number && line.startsWith(mark))
            ids.insert(id);
    }
    return ids;
}

template <typename Part, typename Whole> bool within(const Part& part, const Whole& whole) {
    return std::all_of(part.cbegin(), part.cend(),
                       [&](const auto& item) { return whole.contains(item); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts = fuzz::bytesOf(data, size).split('\0');
    const QStringList ffmpegLines = fuzz::consoleLines(parts.value(0));
    const QStringList mplayerLines = fuzz::consoleLines(parts.value(1));
    const TProbeResult plain = probe(ffmpegLines, mplayerLines);
    checkPaired(plain);
    checkNames(plain);
    if (parts.size() < 3)
        return 0;
    const QStringList tag = fuzz::consoleLines(parts[2]);
    if (!isPlainTag(tag))
        return 0;
    const QStringList ffmpegTagged = withFFmpegTag(ffmpegLines, tag);
    const QStringList mplayerTagged = withMPlayerTag(mplayerLines, tag);
    if (ffmpegTagged.isEmpty() || mplayerTagged.isEmpty())
        return 0;
    const TProbeResult tagged = probe(ffmpegTagged, mplayerTagged);
    const auto differences = [&] {
        return describe(plain) + QStringLiteral("\n--- with the tag:\n") + describe(tagged);
    };
    require(tagged.audioStreams == plain.audioStreams &&
                tagged.audioIndexes == plain.audioIndexes &&
                tagged.audioExtensions == plain.audioExtensions &&
                tagged.ffmpegVideo == plain.ffmpegVideo && tagged.duration == plain.duration,
            "a media tag changes nothing FFmpeg lists", differences);
    // A tag that repeats a real stream's id line cannot be told from it; the probe then counts
    // such lines only as far as FFmpeg's streams of that kind leave room. Where MPlayer lists no
    // more ids of a kind than that, the tag changes nothing; where it lists more, which of them
    // fill the room may change, but every id kept is one MPlayer printed and none is new.
    const QSet<int> audioIds = printedIds(mplayerLines, QStringLiteral("ID_AUDIO_ID="));
    const QSet<int> subtitleIds = printedIds(mplayerLines, QStringLiteral("ID_SUBTITLE_ID="));
    const QSet<int> videoIds = printedIds(mplayerLines, QStringLiteral("ID_VIDEO_ID="));
    // An id line MPlayer's output cannot hold ends the reading; where a tag could have printed
    // it, it is passed over instead and the ids after it are read.
    if (plain.parseFailed) {
        require(within(tagged.audioMencoderIndexes, audioIds) &&
                    within(tagged.subtitleIndexes, subtitleIds) &&
                    (tagged.mencoderVideo == -1 || videoIds.contains(tagged.mencoderVideo)),
                "a media tag adds no id", differences);
        return 0;
    }
    if (audioIds.size() <= plain.audioIndexes.size()) {
        require(tagged.audioMencoderIndexes == plain.audioMencoderIndexes,
                "a media tag hides no audio id that FFmpeg's streams leave room for", differences);
    } else {
        require(within(tagged.audioMencoderIndexes, audioIds), "a media tag adds no audio id",
                differences);
    }
    if (subtitleIds.size() <= plain.subtitleIndexes.size()) {
        require(within(tagged.subtitleTracks, plain.subtitleTracks) &&
                    within(tagged.subtitleIndexes, plain.subtitleIndexes),
                "a media tag adds no subtitle track", differences);
    } else {
        require(within(tagged.subtitleIndexes, subtitleIds), "a media tag adds no subtitle id",
                differences);
    }
    require(tagged.mencoderVideo == plain.mencoderVideo || tagged.mencoderVideo == -1 ||
                (videoIds.size() > 1 && videoIds.contains(tagged.mencoderVideo)),
            "a media tag changes no video id", differences);
    return 0;
}
