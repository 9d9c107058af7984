#include "sources/FileInfoExtractor.h"

#include "log/AppLog.h"
#include "platform/ArgumentLine.h"
#include "platform/ConsoleProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <utility>

namespace brivantor {

namespace {

const QString kNoDuration = QStringLiteral("00:00:00.00");

// Keeps the text before `marker`, or all of it when the marker is absent.
QString cutBefore(const QString& text, QChar marker) {
    const qsizetype position = text.indexOf(marker);
    return position < 0 ? text : text.left(position);
}

// The first `count` characters; none when `count` is not positive.
QString firstChars(const QString& text, qsizetype count) {
    return count > 0 ? text.left(count) : QString();
}

// MPlayer's own id lines are short; a longer line can only come from a tag, and FFmpeg cuts the
// tag texts it lists after 255 characters, so it could not be recognised there.
constexpr qsizetype kMaxIdLineLength = 64;

// The lines that begin one of MPlayer's stream records.
bool startsStreamRecord(const QString& line) {
    return line.startsWith(QLatin1String("ID_SUBTITLE_ID=")) ||
           line.startsWith(QLatin1String("ID_AUDIO_ID=")) ||
           line.startsWith(QLatin1String("ID_VIDEO_ID="));
}

// A line as FFmpeg lists tag text: without the backspace, vertical tab and form feed it drops.
QString asFFmpegListsIt(const QString& line) {
    QString text = line;
    text.remove(QChar(0x08)).remove(QChar(0x0b)).remove(QChar(0x0c));
    return text.trimmed();
}

struct TExtensionRow {
    std::initializer_list<const char*> words;
    const char* extension;
};

} // namespace

TFileInfoExtractor::TFileInfoExtractor(const QString& FFmpegPath, const QString& MEncoderPath,
                                       QObject* parent)
    : QObject(parent), FMencoderProcess(new TConsoleProcess(this)),
      FFFMpegProcess(new TConsoleProcess(this)), FDurationStr(kNoDuration) {
    FFFMpegProcess->setProgram(FFmpegPath);
    FMencoderProcess->setProgram(MEncoderPath);
    for (TConsoleProcess* process : {FFFMpegProcess, FMencoderProcess}) {
        process->setPriority(TProcessPriority::Idle);
        process->setCaptureMode(TCaptureMode::Merged);
    }
    connect(FFFMpegProcess, &TConsoleProcess::finished, this,
            &TFileInfoExtractor::FFMpegProcessTerminate);
    connect(FMencoderProcess, &TConsoleProcess::finished, this,
            &TFileInfoExtractor::FMEncoderProcessTerminate);
}

TFileInfoExtractor::~TFileInfoExtractor() = default;

QString TFileInfoExtractor::FFmpegCommandLine(const QString& fileName) {
    return QStringLiteral("-y -i ") + TArgumentLine::quoted(fileName);
}

QString TFileInfoExtractor::MPlayerCommandLine(const QString& fileName) {
    return QStringLiteral(" -identify -frames 0 -vo null -ao null ") +
           TArgumentLine::quoted(fileName);
}

void TFileInfoExtractor::Reset(const QString& fileName) {
    FAudioStreams.clear();
    FAudioIndexes.clear();
    FSubtitleFiles.clear();
    FSubtitleTracks.clear();
    FSubtitleTrackIndexes.clear();
    FAudioExtensions.clear();
    FAudioMencoderIndexes.clear();
    FFFmpegVideoIndex = -1;
    FFFmpegVideoCount = 0;
    FFFmpegSubtitleCount = 0;
    FFFmpegAttachedPictures.clear();
    FVideoPixelFormat.clear();
    FVideoAspect = 0;
    FInputFormat.clear();
    FMencoderVideoIndex = -1;
    FDurationStr = kNoDuration;
    FFileName = fileName;
    FErrorString.clear();
    FParseError.clear();
    FTagEndings.clear();
    FMPlayerOutputWaits = false;
}

bool TFileInfoExtractor::Start(const QString& FileName) {
    Reset(FileName);
    FindSubtitleFiles();
    FFFMpegProcess->setCommandLine(FFmpegCommandLine(FileName));
    FMencoderProcess->setCommandLine(MPlayerCommandLine(FileName));
    if (!FFFMpegProcess->run()) {
        FErrorString = FFFMpegProcess->errorString();
        FFFMpegStatus = TStatus::Done;
        FMEncoderStatus = TStatus::Done;
        return false;
    }
    FFFMpegStatus = TStatus::Reading;
    if (!FMencoderProcess->run()) {
        // FFmpeg is already running: end it and let its handler clear the busy state, so that
        // nothing of this failed start is left behind.
        FErrorString = FMencoderProcess->errorString();
        FMEncoderStatus = TStatus::Done;
        FStarting = true;
        FFFMpegProcess->kill();
        FFFMpegProcess->waitForFinished();
        FStarting = false;
        return false;
    }
    FMEncoderStatus = TStatus::Reading;
    return true;
}

void TFileInfoExtractor::Stop() {
    FFFMpegProcess->kill();
    FMencoderProcess->kill();
}

void TFileInfoExtractor::FindSubtitleFiles() {
    const QFileInfo file(FFileName);
    if (!file.isFile())
        return;
    const QString stem = file.dir().filePath(file.completeBaseName());
    for (const char* extension : {".srt", ".idx", ".ass", ".sub"}) {
        const QString candidate = stem + QLatin1String(extension);
        if (QFileInfo(candidate).isFile())
            FSubtitleFiles.append(candidate);
    }
}

QString TFileInfoExtractor::AudioCodecExtension(const QString& codec) {
    static const std::array<TExtensionRow, 9> rows{{
        {{"vorbis"}, ".ogg"},
        {{"mp3", "lame", "mpeg", "mpa1l3"}, ".mp3"},
        {{"aac"}, ".m4a"},
        {{"truehd"}, ".thd"},
        {{"ac3"}, ".ac3"},
        {{"wav", "pcm"}, ".wav"},
        {{"mp2", "mpa1l2"}, ".mp2"},
        {{"amr"}, ".amr"},
        {{"flac"}, ".flac"},
    }};
    const QString text = codec.trimmed();
    for (const TExtensionRow& row : rows) {
        for (const char* word : row.words) {
            if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                return QLatin1String(row.extension);
        }
    }
    return {};
}

// MPlayer's output is read against FFmpeg's tag texts, so when MPlayer ends first its output
// waits (its process keeps it) until FFmpeg's is parsed.
void TFileInfoExtractor::FFMpegProcessTerminate() {
    FFFMpegStatus = TStatus::Reading;
    ParseFFmpegOutput(FFFMpegProcess->consoleOutput());
    if (std::exchange(FMPlayerOutputWaits, false))
        ParseMPlayerOutput(FMencoderProcess->consoleOutput());
    FFFMpegStatus = TStatus::Done;
    finishHandler();
}

void TFileInfoExtractor::FMEncoderProcessTerminate() {
    FMEncoderStatus = TStatus::Reading;
    if (FFFMpegStatus == TStatus::Done)
        ParseMPlayerOutput(FMencoderProcess->consoleOutput());
    else
        FMPlayerOutputWaits = true;
    FMEncoderStatus = TStatus::Done;
    finishHandler();
}

void TFileInfoExtractor::finishHandler() {
    if (!IsBusy() && !FStarting)
        Q_EMIT done();
}

bool TFileInfoExtractor::toIndex(const QString& text, int& value) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok) {
        value = number;
        return true;
    }
    FParseError = QStringLiteral("'%1' is not a valid integer value").arg(text);
    AddToLog(0, QStringLiteral("Error while reading the streams of ") + FFileName +
                    QStringLiteral(": ") + FParseError);
    return false;
}

void TFileInfoExtractor::ParseFFmpegOutput(const QStringList& lines) {
    collectTagEndings(lines);
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        TLineResult result = TLineResult::Skipped;
        if (line.left(8) == QLatin1String("Stream #")) {
            if (line.contains(QLatin1String("Audio:"), Qt::CaseInsensitive)) {
                result = parseAudioStream(line);
            } else if (line.contains(QLatin1String(": Video:"), Qt::CaseInsensitive)) {
                ++FFFmpegVideoCount;
                const bool attached = isAttachedPicture(line);
                FFFmpegAttachedPictures.append(attached);
                if (!attached)
                    result = parseVideoStream(line);
            } else if (line.contains(QLatin1String(": Subtitle:"), Qt::CaseInsensitive)) {
                ++FFFmpegSubtitleCount;
            }
        } else if (line.left(10) == QLatin1String("Duration: ")) {
            parseDuration(line);
        } else if (line.startsWith(QLatin1String("Input #0, ")) && FInputFormat.isEmpty()) {
            parseInputFormat(line);
        }
        if (result == TLineResult::Failed)
            return;
    }
}

// "Stream #0:1(eng): Audio: aac (LC), 48000 Hz, ..." gives the label "ENG, AAC (LC), 48000 HZ,
// ...", the index 1 and the extension ".m4a".
TFileInfoExtractor::TLineResult TFileInfoExtractor::parseAudioStream(const QString& line) {
    const QString text = line.mid(8);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    QString language =
        open >= 0 && close > open ? text.mid(open + 1, close - open - 1).toUpper() : QString();
    QString prefix = open >= 0 ? text.left(open).trimmed() : QString();
    if (prefix.isEmpty()) {
        const qsizetype audioMark = text.indexOf(QLatin1String(": Audio:"));
        language = QStringLiteral("Und");
        prefix = firstChars(text, audioMark + 1).trimmed();
        if (audioMark < 0 || prefix.isEmpty())
            return TLineResult::Skipped;
    }
    const QStringList numbers = prefix.split(QLatin1Char(':'));
    if (numbers.size() < 2)
        return TLineResult::Skipped;
    const qsizetype audio = text.indexOf(QLatin1String("Audio:"), 0, Qt::CaseInsensitive);
    const QString description = text.mid(audio + 7).trimmed().toUpper();
    const qsizetype comma = description.indexOf(QLatin1Char(','));
    if (comma < 0)
        return TLineResult::Skipped;
    int index = 0;
    if (!toIndex(cutBefore(numbers.at(1), QLatin1Char('[')), index))
        return TLineResult::Failed;
    FAudioExtensions.append(AudioCodecExtension(description.left(comma).toLower()));
    FAudioIndexes.append(index);
    FAudioStreams.append(language + QStringLiteral(", ") + description);
    return TLineResult::Used;
}

// "Stream #0:0: Video: ..." gives the FFmpeg video index 0; a later video stream wins.
TFileInfoExtractor::TLineResult TFileInfoExtractor::parseVideoStream(const QString& line) {
    const QString text = line.mid(8);
    const qsizetype videoMark = text.indexOf(QLatin1String(": Video:"), 0, Qt::CaseInsensitive);
    const QStringList numbers = text.left(videoMark).split(QLatin1Char(':'));
    if (numbers.size() != 2)
        return TLineResult::Skipped;
    const QString number = cutBefore(cutBefore(numbers.at(1), QLatin1Char('[')), QLatin1Char('('));
    if (!toIndex(number, FFFmpegVideoIndex))
        return TLineResult::Failed;
    FVideoPixelFormat = pixelFormat(text.mid(videoMark + 8));
    FVideoAspect = displayAspect(text.mid(videoMark + 8));
    return TLineResult::Used;
}

// "..., 720x576 [SAR 64:45 DAR 16:9], ..." gives 16/9; without a DAR, the frame's own shape
// (720x576 gives 1.25). 0 when neither is there.
double TFileInfoExtractor::displayAspect(const QString& description) {
    static const QRegularExpression dar(QStringLiteral("\\bDAR (\\d{1,6}):(\\d{1,6})\\b"));
    static const QRegularExpression frame(QStringLiteral(", (\\d{1,6})x(\\d{1,6})\\b"));
    for (const QRegularExpression* pattern : {&dar, &frame}) {
        const QRegularExpressionMatch match = pattern->match(description);
        if (!match.hasMatch())
            continue;
        const double width = match.captured(1).toDouble();
        const double height = match.captured(2).toDouble();
        if (width > 0 && height > 0)
            return width / height;
    }
    return 0;
}

// "Input #0, avi, from 'clip.avi':" gives "avi". The name is FFmpeg's own (letters, digits,
// "_" and ","); the file name after it is not read.
void TFileInfoExtractor::parseInputFormat(const QString& line) {
    const QString text = line.mid(10);
    const qsizetype from = text.indexOf(QLatin1String(", from "));
    const QString name = from < 0 ? QString() : text.left(from).trimmed();
    static const QRegularExpression formatName(QStringLiteral("^[a-z0-9_,]+$"));
    if (formatName.match(name).hasMatch())
        FInputFormat = name;
}

// FFmpeg marks a picture stored with audio (cover art) as "(attached pic)" at the end of its
// stream line.
bool TFileInfoExtractor::isAttachedPicture(const QString& line) {
    return line.endsWith(QLatin1String("(attached pic)"));
}

// The second part of a video description: "h264 (High) (avc1 / 0x31637661), yuv420p(tv,
// bt709), 1920x1080, ..." gives "yuv420p". Commas inside parentheses do not separate parts.
QString TFileInfoExtractor::pixelFormat(const QString& description) {
    int depth = 0;
    for (qsizetype i = 0; i < description.size(); ++i) {
        const QChar c = description.at(i);
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
        } else if (c == QLatin1Char(',') && depth == 0) {
            const QString part =
                cutBefore(cutBefore(description.mid(i + 1), QLatin1Char(',')), QLatin1Char('('))
                    .trimmed();
            static const QRegularExpression formatName(QStringLiteral("^[a-z0-9_]+$"));
            return formatName.match(part).hasMatch() ? part : QString();
        }
    }
    return {};
}

// "Duration: 00:01:02.03, start: ..." keeps "00:01:02"; "Duration: N/A, ..." gives "".
void TFileInfoExtractor::parseDuration(const QString& line) {
    const QString text = line.mid(10);
    const qsizetype start = text.indexOf(QLatin1String(", start:"));
    if (start >= 0) {
        FDurationStr = firstChars(text, start - 3);
        return;
    }
    const qsizetype bitrate = text.indexOf(QLatin1String(", bitrate"));
    if (bitrate >= 0)
        FDurationStr = firstChars(text, bitrate - 3);
}

// FFmpeg lists every tag of the file with each line of a value on a line of its own, indented
// and after ": ", and a carriage return as a blank. Any text from "ID_" to the end of such a line
// may stand alone on a line of MPlayer's output, which prints tags raw; those texts are kept so
// that MPlayer's lines can be told from them.
void TFileInfoExtractor::collectTagEndings(const QStringList& lines) {
    FTagEndings.clear();
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        for (qsizetype at = line.indexOf(QLatin1String("ID_"),
                                         qMax<qsizetype>(0, line.size() - kMaxIdLineLength));
             at >= 0; at = line.indexOf(QLatin1String("ID_"), at + 1)) {
            if (at == 0 || line.at(at - 1).isSpace())
                FTagEndings.insert(line.mid(at));
        }
    }
}

// A stream record MPlayer did not print itself: too long to be one of MPlayer's lines.
bool TFileInfoExtractor::isTagText(const QString& rawLine) const {
    return rawLine.size() > kMaxIdLineLength;
}

// A stream record whose text FFmpeg's listing shows as a line of a tag's value: MPlayer may have
// printed it, or the tag.
bool TFileInfoExtractor::mayBeTagText(const QString& rawLine) const {
    return FTagEndings.contains(asFFmpegListsIt(rawLine));
}

// MPlayer lists the file's tags between "Clip info:" and its count line "ID_CLIP_INFO_N="; the
// last count line closes the list, whatever the tags hold. Returns the line after it, or the end.
qsizetype TFileInfoExtractor::clipInfoEnd(const QStringList& lines, qsizetype start) {
    for (qsizetype i = lines.size() - 1; i > start; --i) {
        if (lines.at(i).trimmed().startsWith(QLatin1String("ID_CLIP_INFO_N=")))
            return i + 1;
    }
    return lines.size();
}

void TFileInfoExtractor::ParseMPlayerOutput(const QStringList& lines) {
    QList<TIdLine> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() == QLatin1String("Clip info:")) {
            i = clipInfoEnd(lines, i) - 1;
            continue;
        }
        if (!startsStreamRecord(asFFmpegListsIt(lines.at(i))) || isTagText(lines.at(i)))
            continue;
        TIdLine record;
        record.doubtful = mayBeTagText(lines.at(i));
        const TLineResult result = parseIdLine(lines, i, record);
        if (result == TLineResult::Used)
            found.append(record);
        else if (result == TLineResult::Failed)
            break;
    }
    keepIds(found);
}

TFileInfoExtractor::TLineResult TFileInfoExtractor::parseIdLine(const QStringList& lines,
                                                                qsizetype index, TIdLine& found) {
    const QString line = lines.at(index).trimmed();
    if (line.left(15) == QLatin1String("ID_SUBTITLE_ID="))
        return parseSubtitleId(lines, index, found);
    if (line.left(12) == QLatin1String("ID_AUDIO_ID=")) {
        found.kind = TIdKind::Audio;
        return readId(line.mid(12), found.doubtful, found.id);
    }
    if (line.left(12) == QLatin1String("ID_VIDEO_ID=")) {
        found.kind = TIdKind::Video;
        return readId(line.mid(12), found.doubtful, found.id);
    }
    return TLineResult::Skipped;
}

// An id MPlayer printed must be a number; a tag's text that is not one is passed over.
TFileInfoExtractor::TLineResult TFileInfoExtractor::readId(const QString& text, bool doubtful,
                                                           int& value) {
    if (!doubtful)
        return toIndex(text, value) ? TLineResult::Used : TLineResult::Failed;
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = number;
    return ok ? TLineResult::Used : TLineResult::Skipped;
}

// Every record MPlayer surely printed counts. Of the doubtful ones, as many count as FFmpeg's
// streams of their kind leave room for, in MPlayer's order: a tag repeating a real record hides
// nothing, and one inventing a record adds nothing where the real ones fill the room. MPlayer
// prints each id once, so no id counts twice; of several video ids the last one wins.
void TFileInfoExtractor::keepIds(const QList<TIdLine>& found) {
    for (const TIdKind kind : {TIdKind::Video, TIdKind::Audio, TIdKind::Subtitle}) {
        QSet<int> sure;
        for (const TIdLine& line : found) {
            if (line.kind == kind && !line.doubtful)
                sure.insert(line.id);
        }
        const qsizetype streams = kind == TIdKind::Video   ? FFFmpegVideoCount
                                  : kind == TIdKind::Audio ? FAudioIndexes.size()
                                                           : FFFmpegSubtitleCount;
        qsizetype room = streams - sure.size();
        QSet<int> kept;
        for (const TIdLine& line : found) {
            if (line.kind != kind || kept.contains(line.id))
                continue;
            if (line.doubtful) {
                if (sure.contains(line.id) || room <= 0)
                    continue;
                --room;
            }
            kept.insert(line.id);
            if (kind == TIdKind::Video) {
                // The n-th video id goes with FFmpeg's n-th video stream, as audio ids do.
                const qsizetype place = kept.size() - 1;
                const bool attached =
                    place < FFFmpegAttachedPictures.size() && FFFmpegAttachedPictures.at(place);
                if (!attached)
                    FMencoderVideoIndex = line.id;
            } else if (kind == TIdKind::Audio) {
                FAudioMencoderIndexes.append(line.id);
            } else {
                const QString name = line.numbered ? QStringLiteral("Subtitle ") +
                                                         QString::number(FSubtitleTracks.size() + 1)
                                                   : line.name;
                FSubtitleTrackIndexes.append(line.id);
                FSubtitleTracks.append((line.language + QStringLiteral(", ") + name).toUpper());
            }
        }
    }
}

// A subtitle id is listed only when a name line (its own "_NAME=" line or the demuxer's
// "[lavf] stream" line) follows it, after its "_LANG=" line when it has one. MPlayer prints no
// "_LANG=" line for a track without a language tag; such a track is "und", as FFmpeg calls it.
TFileInfoExtractor::TLineResult
TFileInfoExtractor::parseSubtitleId(const QStringList& lines, qsizetype index, TIdLine& found) {
    const QString id = lines.at(index).trimmed().mid(15);
    qsizetype nameIndex = index + 1;
    if (nameIndex >= lines.size())
        return TLineResult::Skipped;
    const QString languageLine = lines.at(nameIndex).trimmed();
    const QString languageMark = QStringLiteral("ID_SID_") + id + QStringLiteral("_LANG=");
    QString language = QStringLiteral("und");
    if (languageLine.startsWith(languageMark)) {
        language = languageLine.mid(languageMark.size());
        if (++nameIndex >= lines.size())
            return TLineResult::Skipped;
    }
    const QString nameLine = lines.at(nameIndex).trimmed();
    const QString nameMark = QStringLiteral("ID_SID_") + id + QStringLiteral("_NAME=");
    if (nameLine.startsWith(nameMark)) {
        found.name = nameLine.mid(nameMark.size());
    } else if (nameLine.left(14) == QLatin1String("[lavf] stream ")) {
        const qsizetype colon = nameLine.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const qsizetype comma = nameLine.indexOf(QLatin1Char(','), colon + 1);
            found.name =
                (comma < 0 ? nameLine.mid(colon + 1) : nameLine.mid(colon + 1, comma - colon - 1))
                    .trimmed();
        } else {
            found.numbered = true;
        }
    } else {
        return TLineResult::Skipped;
    }
    found.kind = TIdKind::Subtitle;
    found.language = language;
    return readId(id, found.doubtful, found.id);
}

} // namespace brivantor
