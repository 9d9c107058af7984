/*
 * Collects the program paths and the temporary folder from the application core, and turns a
 * tool's command line into an encode job for the runner.
 */
#include "tools/ToolContext.h"

#include "app/AppCore.h"

namespace brivantor {

TToolContext TToolContext::of(const TAppCore& core, bool printOnly) {
    return {core.tools().FFFMpegPath, core.tools().FConvertPath, core.folders().FTempFolder,
            printOnly};
}

TEncodeJob TToolContext::Job(TProcessType type, const QString& commandLine,
                             const QString& information, const QString& source, int seconds,
                             const QString& output) const {
    TEncodeJob job;
    job.CommandLine = commandLine;
    // Every process type other than imagemagick runs FFmpeg.
    job.ProcessPath = type == TProcessType::imagemagick ? ConvertPath : FFmpegPath;
    job.ProcessType = type;
    job.SourceFileName = source;
    job.SourceDuration = seconds;
    job.EncodingInformation = information;
    // This stays empty by default, for a job that writes no single output file.
    job.EncodingOutputFilePath = output;
    return job;
}

} // namespace brivantor
