/*
 * Builds MediaInfo's text report of a file, or of given text. It keeps that text unchanged and
 * splits a line-ending-normalized copy into lines and table rows. `Save` writes the unchanged text
 * back out.
 */
#include "sources/MediaInfoReport.h"

#include "platform/MediaInfoLibrary.h"

#include <QFileInfo>
#include <QSaveFile>

namespace brivantor {

TMediaInfoReport TMediaInfoReport::FromFile(const QString& path) {
    // Anything that is not a regular file (missing, a folder) gives an empty report, so `isEmpty`
    // is true.
    if (!QFileInfo(path).isFile())
        return {};
    return FromText(TMediaInfoLibrary::instance().inform(path));
}

TMediaInfoReport TMediaInfoReport::FromText(const QString& text) {
    TMediaInfoReport report;
    report.FText = text;
    // Only the copy used for splitting is normalized; CRLF and lone CR both become LF, so
    // "a\r\nb\rc" splits into three lines.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    report.FLines = normalized.split(QLatin1Char('\n'));
    // A report ends with a line break, which closes the last line and opens none.
    if (!report.FLines.isEmpty() && report.FLines.last().isEmpty())
        report.FLines.removeLast();
    report.FRows = SplitLines(report.FLines);
    return report;
}

QList<TReportRow> TMediaInfoReport::SplitLines(const QStringList& lines) {
    QList<TReportRow> rows;
    for (const QString& line : lines) {
        // Splits at the first colon, so a value holding colons stays whole: "Duration   :
        // 00:01:02" gives field "Duration   " and value " 00:01:02".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            rows.append({line.left(colon), line.mid(colon + 1)});
        else if (!line.isEmpty())
            rows.append({line, QString()});
    }
    return rows;
}

QString TMediaInfoReport::SaveFileName(const QString& productName) {
    return productName + QStringLiteral("FileInfo.txt");
}

bool TMediaInfoReport::Save(const QString& path, QString* errorText) const {
    // QSaveFile replaces the target only on a successful commit, so a failed open, write or commit
    // leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(FText.toUtf8()) < 0 || !file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

} // namespace brivantor
