#pragma once

#include "run/EncodeJob.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brivantor {

struct ConversionSettings;

// Everything one run of a tool needs once its checks have passed: the jobs, the file the last job
// writes and how it is judged, and what the run makes that must go again.
struct TToolPlan {
    // The heading of the run's block on the "Others" log page ("Watermark", "Dubbing:" ...).
    QString LogHeading;
    QString FinishedMessage;
    QList<TEncodeJob> Jobs;
    // The file the last job writes.
    QString Output;
    // Where `Output` is moved once it passed the output test; empty when it stays.
    QString Destination;
    // The least length the output's streams must roughly play; 0 tests presence and size only.
    double ExpectedSeconds = 0;
    // Length of the encoded stretch in whole seconds as text, for the percentage ("0": none).
    QString Duration = QStringLiteral("0");
    // Files the run makes on the way; deleted at its end, however it ends.
    QStringList TempFiles;
    // The run's private folder; removed with all it holds at the end.
    QString RunFolder;

    // The plan of a tool that writes one file into the output folder: `Output` is `outputName`
    // with `extension`, made unique there, and its percentage and output test are measured by
    // `lengthMs`.
    static TToolPlan IntoOutputFolder(const QString& logHeading, const QString& finishedMessage,
                                      const QString& outputName, const QString& extension,
                                      const QString& outputFolder, qint64 lengthMs);
    // `Duration` as a number of seconds.
    int Seconds() const { return Duration.toInt(); }
    // The user's own FFmpeg options in `settings` may cut the output short on purpose: the output
    // test then expects what they keep, and nothing when they end it by a frame count.
    void ExpectUserCut(const ConversionSettings& settings);
};

} // namespace brivantor
