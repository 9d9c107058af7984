/*
 * Implements the checks the tools run before building a job. Each check shows its message through
 * TUserPrompt and returns false. Refuse always returns false, so a check can be written as
 * "condition || Refuse(...)". Inputs chains the checks for files, output name and codecs and stops
 * at the first failure. DecodableImage runs FFmpeg once on the image with a pixel cap and a
 * timeout. It accepts only when FFmpeg exits with 0 and prints a framemd5 row. DurationMs reads
 * MediaInfo's general Duration and turns unknown or non-positive values into 0.
 */
#include "tools/ToolChecks.h"

#include "cmdline/CommandLineText.h"
#include "platform/ConsoleProcess.h"
#include "platform/MediaInfoLibrary.h"
#include "platform/UserPrompt.h"
#include "tools/ToolCodecFragments.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace brivantor {

bool TToolChecks::Refuse(TUserPrompt& prompt, const QString& text) {
    prompt.message(QStringLiteral("Error"), text, TMessageIcon::Error);
    return false;
}

bool TToolChecks::FileExists(TUserPrompt& prompt, const QString& path, const QString& message) {
    // isFile is false for a folder as well as a missing path.
    return QFileInfo(path).isFile() || Refuse(prompt, message);
}

bool TToolChecks::OutputName(TUserPrompt& prompt, const QString& name) {
    // A name of only spaces counts as empty.
    return !name.trimmed().isEmpty() ||
           Refuse(prompt, QStringLiteral("Enter a valid output name."));
}

bool TToolChecks::Inputs(TUserPrompt& prompt, std::initializer_list<TRequiredFile> files,
                         const QString& outputName, const ConversionSettings& settings) {
    for (const TRequiredFile& file : files) {
        if (!FileExists(prompt, file.Path, file.Message))
            return false;
    }
    return OutputName(prompt, outputName) && Codecs(prompt, settings);
}

bool TToolChecks::CommandLine(TUserPrompt& prompt, const QString& command, const QString& error) {
    if (!command.isEmpty())
        return true;
    return Refuse(prompt, error.isEmpty() ? QStringLiteral("Cannot create command line.") : error);
}

bool TToolChecks::Codecs(TUserPrompt& prompt, const ConversionSettings& settings) {
    if (!TToolCodecFragments::UsableVideoCodec(settings)) {
        // These are shown as warnings, unlike the error box Refuse shows.
        prompt.message(QStringLiteral("Warning"), QStringLiteral("Select an video encoder."),
                       TMessageIcon::Warning);
        return false;
    }
    if (!TToolCodecFragments::UsableAudioCodec(settings)) {
        prompt.message(QStringLiteral("Warning"), QStringLiteral("Select an audio encoder."),
                       TMessageIcon::Warning);
        return false;
    }
    return true;
}

bool TToolChecks::DecodableImage(const QString& ffmpegPath, const QString& inputOptions,
                                 const QString& image) {
    QString error;
    if (!TCommandLineText::CanCarryPaths({image}, error))
        return false;
    // One frame, decoded and hashed to standard output: a hash row is printed only for a frame
    // that was decoded.
    TConsoleProcess ffmpeg;
    ffmpeg.setProgram(ffmpegPath);
    // "-max_pixels" comes before the input options and "-i", so it limits the decoder of this
    // input.
    ffmpeg.setCommandLine(QStringLiteral(" -nostdin -v error -max_pixels ") +
                          QString::number(ImagePixelBudget) + inputOptions +
                          QStringLiteral(" -i ") + TCommandLineText::Quoted(image) +
                          QStringLiteral(" -an -sn -frames:v 1 -f framemd5 -"));
    // Stays -1 if finished is never emitted, which fails the check below.
    int exitCode = -1;
    QObject::connect(&ffmpeg, &TConsoleProcess::finished,
                     [&exitCode](int code) { exitCode = code; });
    if (!ffmpeg.run())
        return false;
    // On timeout the process is killed and waited for, so no FFmpeg is left running.
    if (!ffmpeg.waitForFinished(ImageCheckMs)) {
        ffmpeg.kill();
        ffmpeg.waitForFinished();
        return false;
    }
    // A framemd5 row begins with the stream index, then the timestamp, for example "0, 0, 0, 1,
    // …"; comment lines start with "#".
    static const QRegularExpression hashRow(QStringLiteral("^0,\\s*-?\\d+,"));
    if (exitCode != 0)
        return false;
    for (const QString& line : ffmpeg.consoleOutput()) {
        if (hashRow.match(line).hasMatch())
            return true;
    }
    return false;
}

bool TToolChecks::ImageDecodes(TUserPrompt& prompt, const QString& ffmpegPath,
                               const QString& inputOptions, const QString& image) {
    return DecodableImage(ffmpegPath, inputOptions, image) ||
           Refuse(prompt, QStringLiteral("Cannot read the image file."));
}

qint64 TToolChecks::DurationMs(const QString& path) {
    const QString text = TMediaInfoLibrary::instance().get(path, TMediaInfoStream::General, 0,
                                                           QStringLiteral("Duration"));
    bool ok = false;
    const double ms = text.toDouble(&ok);
    // MediaInfo may give a fraction such as "12345.6", which becomes 12345. Text that is not a
    // number, 0 or a negative value gives 0.
    return ok && ms > 0 ? static_cast<qint64>(ms) : 0;
}

} // namespace brivantor
