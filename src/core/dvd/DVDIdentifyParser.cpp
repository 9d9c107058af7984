#include "dvd/DVDIdentifyParser.h"

#include "app/TimeHelpers.h"
#include "platform/OutsideValue.h"

#include <QRegularExpression>
#include <algorithm>

namespace brivantor {

namespace {

const QString kTitleCountMarker = QStringLiteral("ID_DVD_TITLES=");
const QString kAudioMarker = QStringLiteral("audio stream");
const QString kSubtitleMarker = QStringLiteral("subtitle ( sid ):");
const QString kChaptersMarker = QStringLiteral("CHAPTERS:");

QString removed(QString text, const QString& what) {
    return text.remove(what);
}

QString lengthMarker(int titleIndex) {
    return QStringLiteral("ID_DVD_TITLE_%1_LENGTH=").arg(titleIndex);
}

QString chapterCountMarker(int titleIndex) {
    return QStringLiteral("ID_DVD_TITLE_%1_CHAPTERS=").arg(titleIndex);
}

// MPlayer writes no "CHAPTERS:" line for a title of a single chapter; its count says there is
// one, starting where the title starts.
bool hasChapters(const QStringList& lines, int titleIndex) {
    const QString marker = chapterCountMarker(titleIndex);
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(marker))
            return removed(line, marker).toInt() > 0;
    }
    return false;
}

// "audio stream: 0 format: ac3 (mono) language: en aid: 128." gives "AC3 (MONO), EN" and "128".
// The language is two bytes of the disc printed raw, so it may hold ":" or anything else: the id
// is read from the line's fixed end (" aid: N."), the language between the last "language:" and
// it, and the format between "format:" and the language. A line without that end is unreadable.
bool readAudioStream(const QString& line, TTitle& title) {
    static const QRegularExpression trailingId(QStringLiteral("\\baid: *(\\d+)\\.$"));
    const QRegularExpressionMatch id = trailingId.match(line);
    if (!id.hasMatch() || !TOutsideValue::IsSafeId(id.captured(1)))
        return false;
    const QString head = line.left(id.capturedStart());
    const QString formatMarker = QStringLiteral("format:");
    const QString languageMarker = QStringLiteral("language:");
    const qsizetype language = head.lastIndexOf(languageMarker);
    const qsizetype format = head.indexOf(formatMarker);
    if (language < 0 || format < 0 || format > language)
        return false;
    const qsizetype formatStart = format + formatMarker.size();
    const QString formatText = head.mid(formatStart, language - formatStart).trimmed();
    const QString languageText = head.mid(language + languageMarker.size()).trimmed();
    title.AudioStreams.append(
        {(formatText + QStringLiteral(", ") + languageText).toUpper().trimmed(), id.captured(1)});
    return true;
}

// "subtitle ( sid ): 0 language: en" gives "EN" and "0". The id is the number MPlayer prints
// after the marker; the language (raw bytes of the disc) is the rest of the line.
bool readSubtitleStream(const QString& line, TTitle& title) {
    static const QRegularExpression stream(
        QStringLiteral("^subtitle \\( sid \\): *(\\d+) +language:(.*)$"));
    const QRegularExpressionMatch match = stream.match(line);
    if (!match.hasMatch() || !TOutsideValue::IsSafeId(match.captured(1)))
        return false;
    title.SubtitleStreams.append({match.captured(2).toUpper().trimmed(), match.captured(1)});
    return true;
}

// "CHAPTERS: 00:00:00.000,00:00:01.000,00:00:02.000," lists every chapter's start; the label
// shares its part with the first one.
void readChapters(const QString& line, TTitle& title) {
    QStringList parts = line.split(QLatin1Char(','));
    parts.first().remove(0, kChaptersMarker.size());
    parts.first() = parts.first().trimmed();
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            title.Chapters.append(part);
    }
}

// A chapter start to whole seconds: the text before its decimal point must be "HH:MM:SS".
int chapterStart(const QString& chapter) {
    return TimeToInt(chapter.left(chapter.size() - 4));
}

QString unreadable(const QString& line) {
    return QStringLiteral("Cannot read the DVD stream line \"%1\"").arg(line);
}

} // namespace

int ParseDVDTitleCount(const QStringList& lines) {
    int count = 0;
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (!line.startsWith(kTitleCountMarker))
            continue;
        bool ok = false;
        const int value = removed(line, kTitleCountMarker).toInt(&ok);
        count = ok && value > 0 ? value : 0;
    }
    return count;
}

QString ParseDVDTitleInfo(const QStringList& lines, int titleIndex, TTitle& title) {
    const QString marker = lengthMarker(titleIndex);
    QString error;
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(marker)) {
            title.DurationStr = removed(line, marker);
            break;
        }
    }
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        bool read = true;
        if (line.startsWith(kAudioMarker))
            read = readAudioStream(line, title);
        else if (line.startsWith(kSubtitleMarker))
            read = readSubtitleStream(line, title);
        else if (line.startsWith(kChaptersMarker))
            readChapters(line, title);
        if (!read && error.isEmpty())
            error = unreadable(line);
    }
    if (title.Chapters.isEmpty() && hasChapters(lines, titleIndex))
        title.Chapters << QStringLiteral("00:00:00.000");
    title.ChapterDurations = ChapterLengths(title.Chapters, title.DurationInt());
    return error;
}

QList<int> ChapterLengths(const QStringList& chapters, int titleSeconds) {
    QList<int> lengths;
    for (qsizetype k = 0; k < chapters.size(); ++k) {
        const int end = k + 1 < chapters.size() ? chapterStart(chapters.at(k + 1)) : titleSeconds;
        lengths.append(std::max(0, end - chapterStart(chapters.at(k))));
    }
    return lengths;
}

} // namespace brivantor
