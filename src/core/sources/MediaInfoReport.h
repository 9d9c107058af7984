#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brivantor {

// One row of the report table: the text before the first ":" and the text after it, both as
// MediaInfo wrote them (alignment blanks kept); a heading has the whole line and no value.
struct TReportRow {
    QString field;
    QString value;
    bool operator==(const TReportRow& other) const = default;
};

// MediaInfo's standard text report of one file, as the "Properties" window shows and saves it.
class TMediaInfoReport {
public:
    // The report of the file at `path`; empty when there is no file or MediaInfo gives nothing.
    static TMediaInfoReport FromFile(const QString& path);
    static TMediaInfoReport FromText(const QString& text);
    // The table rows of report lines: a line with ":" splits at its first ":", another non-empty
    // line is a heading, an empty line gives no row.
    static QList<TReportRow> SplitLines(const QStringList& lines);

    bool isEmpty() const { return FText.isEmpty(); }
    // The report exactly as MediaInfo returned it.
    QString text() const { return FText; }
    const QStringList& lines() const { return FLines; }
    const QList<TReportRow>& rows() const { return FRows; }

    // The name the save dialog proposes: the product's name followed by "FileInfo.txt".
    static QString SaveFileName(const QString& productName);
    // Writes the report, unchanged, to a file; false with `errorText` set when that failed.
    bool Save(const QString& path, QString* errorText = nullptr) const;

private:
    QString FText;
    QStringList FLines;
    QList<TReportRow> FRows;
};

} // namespace brivantor
