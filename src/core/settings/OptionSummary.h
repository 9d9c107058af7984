#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brivantor {

struct ConversionSettings;
struct ProgramSettings;

// One top-level node of a summary tree and its child lines.
struct TSummaryNode {
    QString caption;
    QStringList lines;

    bool operator==(const TSummaryNode&) const = default;
};

using TSummary = QList<TSummaryNode>;

// The "Option summary:" trees as plain data: the nodes "Video", "Audio" and "Subtitle" in this
// order, each with its lines.
class TOptionSummary {
public:
    // The main window's summary of the next conversion.
    static TSummary UpdateSummary(const ConversionSettings& settings,
                                  const ProgramSettings& program);
    // The converting view's summary of a run that has started.
    static TSummary UpdateRunSummary(const ConversionSettings& settings,
                                     const ProgramSettings& program);

private:
    static QStringList VideoLines(const ConversionSettings& settings, bool runSummary);
    static QStringList QualityLines(const ConversionSettings& settings);
    static QStringList PictureLines(const ConversionSettings& settings);
    static QStringList AudioLines(const ConversionSettings& settings);
    static QStringList SubtitleLines(const ConversionSettings& settings,
                                     const ProgramSettings& program);
};

} // namespace brivantor
