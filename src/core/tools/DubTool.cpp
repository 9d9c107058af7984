#include "tools/DubTool.h"

#include "cmdline/CommandLineText.h"
#include "platform/MediaInfoLibrary.h"
#include "platform/PrivateFolder.h"
#include "settings/ConversionSettings.h"
#include "tools/DubBuilder.h"
#include "tools/ToolChecks.h"

#include <QDir>
#include <QTemporaryFile>

namespace brivantor {

namespace {

QString formatOf(const QString& path, TMediaInfoStream stream) {
    return TMediaInfoLibrary::instance().get(path, stream, 0, QStringLiteral("Format")).trimmed();
}

} // namespace

std::optional<TToolPlan> TDubTool::Prepare(const ConversionSettings& settings,
                                           const TDubRequest& request) {
    // The codec checks ask for encoders though nothing is encoded: the window has always
    // refused a dub while the converter is set to copy.
    if (!TToolChecks::Inputs(FPrompt,
                             {{request.Audio, QStringLiteral("Cannot find the audio file.")},
                              {request.Video, QStringLiteral("Cannot find the video file.")}},
                             request.OutputName, settings))
        return std::nullopt;
    if (TDubBuilder::Extension(request.Format).isEmpty()) {
        TToolChecks::Refuse(FPrompt, QStringLiteral("Choose a format: ") +
                                         TDubBuilder::FormatNames().join(QStringLiteral(", ")) +
                                         QLatin1Char('.'));
        return std::nullopt;
    }
    const QString videoFormat = formatOf(request.Video, TMediaInfoStream::Video);
    const QString refusal = TDubBuilder::ContainerRefusal(
        request.Format, videoFormat, formatOf(request.Audio, TMediaInfoStream::Audio));
    if (!refusal.isEmpty()) {
        TToolChecks::Refuse(FPrompt, refusal);
        return std::nullopt;
    }
    const qint64 videoMs = TToolChecks::DurationMs(request.Video);
    TToolPlan plan = TToolPlan::IntoOutputFolder(
        QStringLiteral("Dubbing:"), QStringLiteral("Finished dubbing."), request.OutputName,
        TDubBuilder::Extension(request.Format), settings.OutputFolder, videoMs);
    // The output may end with the shorter of the two.
    plan.ExpectedSeconds = qMin(videoMs, TToolChecks::DurationMs(request.Audio)) / 1000.0;
    // The paths are checked before the temporary file is made, so a refusal leaves nothing.
    QString error;
    const QString tempFile =
        TCommandLineText::CanCarryPaths(
            {request.Video, request.Audio, plan.Output, FContext.TempFolder}, error)
            ? MakeTempFile()
            : QString();
    if (!TToolChecks::CommandLine(FPrompt, tempFile, error))
        return std::nullopt;
    if (!FContext.PrintOnly)
        plan.TempFiles = {tempFile};
    const QString information = QStringLiteral("Dubbing");
    plan.Jobs = {
        FContext.Job(TProcessType::ffmpeg, TDubBuilder::CopyVideoCommand(request.Video, tempFile),
                     information, request.Video, plan.Seconds(), tempFile),
        FContext.Job(TProcessType::ffmpeg,
                     TDubBuilder::MuxCommand(request.Audio, tempFile, request.Format, plan.Output,
                                             videoFormat == QLatin1String("AVC")),
                     information, request.Video, plan.Seconds(), plan.Output)};
    return plan;
}

// A unique name in the program's temporary folder, so no file of the user's is touched and two
// dubs never share it.
QString TDubTool::MakeTempFile() {
    const QString pattern = FContext.TempFolder + QStringLiteral("dub-XXXXXX.mkv");
    if (FContext.PrintOnly)
        return pattern;
    if (!TPrivateFolder::Verify(FContext.TempFolder))
        return {};
    QTemporaryFile file(pattern);
    if (!file.open())
        return {};
    file.setAutoRemove(false);
    return file.fileName();
}

} // namespace brivantor
