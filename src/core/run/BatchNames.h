#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace brivantor {

// Names a conversion batch makes up: the MP4 file a chain muxes into and the stamp of an
// exported script.
class TBatchNames {
public:
    // `path` with its extension replaced by `extension`, in the folder of `path`; when a file of
    // that name exists, the first free name with "_1", "_2", ... before the extension.
    static QString MuxOutputName(const QString& path, const QString& extension);
    // `text` without blanks, "/", ":" and "\"; the text unchanged when nothing would be left.
    static QString ScriptStamp(const QString& text);
    // A start time as the user's locale writes a date and a time with seconds (no time zone).
    static QString StartTimeText(const QDateTime& time, const QLocale& locale = QLocale());
};

} // namespace brivantor
