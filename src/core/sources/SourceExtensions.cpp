/*
 * Knows which file extensions count as sources and builds the "Add File" dialog filter from a
 * fixed table of captions and semicolon-separated masks. The extension list is built once on first
 * use and shared by reference. Matching lower-cases only the path's suffix, because the list
 * itself is stored in lower case.
 */
#include "sources/SourceExtensions.h"

#include <QFileInfo>

namespace brivantor {

namespace {

// One caption and its masks, as the "Add File" dialog offers them.
struct TFilterGroup {
    // Caption shown in the dialog's file type menu.
    const char* caption;
    // Masks separated by ';'. A trailing ';' leaves an empty piece, which fileDialogFilter drops.
    const char* masks;
};

const TFilterGroup kFilterGroups[] = {
    {"All Supported",
     "*.flv;*.m2v;*.avi;*.mkv;*.mpeg;*.mpg;*.mov;*.wmv;*.mp4;*.m4v;*.dat;*.vob;*.mp3;*.wav;*.aac;"
     "*.m4a;*.m4b;*.ac3;*.ogg;*.flac;*.mp2;*.webm;*.m2ts;*.avs;*.rmvb;*.spx;*.mts;*.mxf;*.ts;"},
    {"Video Files",
     "*.flv;*.m2v;*.avi;*.mkv;*.mpeg;*.mpg;*.mov;*.wmv;*.mp4;*.m4v;*.dat;*.vob;*.rmvb;*.mts;*.mxf"},
    {"Audio Files", "*.mp3;*.wav;*.aac;*.m4a;*.m4b;*.ac3;*.ogg;*.flac;*.mp2;*.opus;*.spx"},
    {"All Files", "*.*"},
};

} // namespace

const QStringList& TSourceExtensions::list() {
    // Built once, on the first call, and kept for the program's life, so callers may hold the
    // returned reference.
    static const QStringList extensions{
        QStringLiteral(".avi"),  QStringLiteral(".wmv"),  QStringLiteral(".vob"),
        QStringLiteral(".dat"),  QStringLiteral(".mp4"),  QStringLiteral(".mpeg"),
        QStringLiteral(".mpg"),  QStringLiteral(".mov"),  QStringLiteral(".mkv"),
        QStringLiteral(".flv"),  QStringLiteral(".m4v"),  QStringLiteral(".m2v"),
        QStringLiteral(".mp3"),  QStringLiteral(".wav"),  QStringLiteral(".aac"),
        QStringLiteral(".m4a"),  QStringLiteral(".m4b"),  QStringLiteral(".ac3"),
        QStringLiteral(".ogg"),  QStringLiteral(".flac"), QStringLiteral(".mp2"),
        QStringLiteral(".webm"), QStringLiteral(".m2ts"), QStringLiteral(".mts"),
        QStringLiteral(".rmvb"), QStringLiteral(".opus"), QStringLiteral(".spx"),
        QStringLiteral(".mxf"),  QStringLiteral(".ts")};
    return extensions;
}

bool TSourceExtensions::matches(const QString& path) {
    // QFileInfo's suffix is the text after the last dot, so "movie.part.MKV" gives "MKV", which is
    // then looked up as ".mkv".
    const QString suffix = QFileInfo(path).suffix();
    // A path without a suffix is refused before the lookup.
    return !suffix.isEmpty() && list().contains(QLatin1Char('.') + suffix.toLower());
}

QString TSourceExtensions::fileDialogFilter() {
    QStringList filters;
    for (const TFilterGroup& group : kFilterGroups) {
        QStringList masks = QString::fromLatin1(group.masks).split(QLatin1Char(';'));
        // Drops the empty mask left by a trailing ';', so no stray space ends up before ')'.
        masks.removeAll(QString());
        // Each group becomes "Caption (*.a *.b)", for example "All Files (*.*)".
        filters.append(QLatin1String(group.caption) + QStringLiteral(" (") +
                       masks.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    // Groups are joined with ";;", the separator Qt's file dialogs expect between filters.
    return filters.join(QStringLiteral(";;"));
}

} // namespace brivantor
