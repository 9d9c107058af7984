/*
 * Makes up names for a conversion batch using only string edits and file-system checks: a free
 * output name found by probing the disk, a stamp stripped of path and time separators, and a start
 * time in the user's locale. The three functions share no state and can be called in any order.
 */
#include "run/BatchNames.h"

#include "cmdline/CommandLineText.h"

#include <QFileInfo>

namespace brivantor {

QString TBatchNames::MuxOutputName(const QString& path, const QString& extension) {
    const QString candidate = TCommandLineText::ChangeFileExt(path, extension);
    if (!QFileInfo::exists(candidate))
        return candidate;
    const QString base = TCommandLineText::ChangeFileExt(path, QString());
    // The loop has no upper bound and stops at the first free name: with "a.avi" and ".mp4", if
    // "a.mp4" and "a_1.mp4" exist, the result is "a_2.mp4".
    for (int index = 1;; ++index) {
        const QString name = base + QLatin1Char('_') + QString::number(index) + extension;
        if (!QFileInfo::exists(name))
            return name;
    }
}

QString TBatchNames::ScriptStamp(const QString& text) {
    QString stamp = text;
    for (const QChar removed :
         {QLatin1Char(' '), QLatin1Char('/'), QLatin1Char(':'), QLatin1Char('\\')})
        stamp.remove(removed);
    // Returning the input keeps the stamp from being empty: " : " stays " : " rather than becoming
    // "".
    return stamp.isEmpty() ? text : stamp;
}

QString TBatchNames::StartTimeText(const QDateTime& time, const QLocale& locale) {
    // The long time format carries the seconds, and in most locales a time zone ("t"), which a
    // file name does without.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    // trimmed() drops the blank left where the zone was removed, so "HH:mm:ss t" becomes
    // "HH:mm:ss".
    return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time.time(), timeFormat.trimmed());
}

} // namespace brivantor
