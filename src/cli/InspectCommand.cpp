/*
 * Implements the inspect command: it adds one link to a TDownloadList the way "Add" on the
 * downloader tab does, and prints the item that results. TDownloaderSetup does the start-up and
 * the check that exactly one link was given; after a failed add it also supplies the main log
 * lines that explain why. Formats and subtitles are printed with indexes that count from 0.
 */
#include "InspectCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "DownloaderSetup.h"
#include "ExitCode.h"
#include "downloader/DownloadList.h"
#include "tools/ImageResizer.h"

#include <QFileInfo>

namespace brivantor {

namespace {

QString linkTypeName(TLinkType type) {
    // Any link type other than soundcloud prints as "general".
    return type == TLinkType::soundcloud ? QStringLiteral("soundcloud") : QStringLiteral("general");
}

QString thumbnailLine(const QString& path) {
    // A path that is empty or is not a regular file prints as "none", and the JPEG size is never
    // read for it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QStringLiteral("Thumbnail: none");
    const auto [width, height] = TImageResizer::JpegSize(path);
    return QStringLiteral("Thumbnail: %1 (%2x%3, %4 bytes)")
        .arg(path)
        .arg(width)
        .arg(height)
        .arg(QFileInfo(path).size());
}

void printItem(const TDownloadItem& item) {
    TCliOutput::Line(QStringLiteral("Link: ") + item.Link);
    TCliOutput::Line(QStringLiteral("Type: ") + linkTypeName(item.LinkType));
    TCliOutput::Line(QStringLiteral("File name: ") + item.OutputFileName);
    // The format index counts from 0, so it can be compared directly with the preselected
    // FormatIndex printed below.
    for (int index = 0; index < item.Formats.size(); ++index)
        TCliOutput::Line(QStringLiteral("Format %1: code %2, %3 (extension %4)")
                             .arg(index)
                             .arg(item.FormatIntegers.value(index), item.Formats.at(index),
                                  item.OutputExtensions.value(index)));
    TCliOutput::Line(QStringLiteral("Preselected format: %1").arg(item.FormatIndex));
    for (int index = 0; index < item.Subtitles.size(); ++index)
        TCliOutput::Line(
            QStringLiteral("Subtitle %1: %2").arg(index).arg(item.Subtitles.at(index)));
    TCliOutput::Line(thumbnailLine(item.ImagePath));
}

} // namespace

QString TInspectCommand::description() const {
    return QStringLiteral(
        "Inspects a link as \"Add\" on the Video Downloader tab does and prints what it finds: "
        "the link type, the file name, every format with its code and extension, the "
        "preselected format, the subtitles and the thumbnail. With --user the password is read "
        "from the first line of standard input and never stands on a command line.\nExit code 0 "
        "when the link was added; 1 when it was not (the reason on stderr) or the start-up "
        "failed; 2 for a usage error; 130 when stopped by Ctrl+C, SIGTERM or SIGHUP.");
}

void TInspectCommand::DefineOptions(TCommandOptions& options) const {
    TDownloaderSetup::AddCredentialOptions(options);
    options.TakeSources();
}

int TInspectCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TDownloaderSetup setup(context);
    TDownloadList list;
    // The setup returns an exit code when the command must end now, and nullopt when the add
    // should go on.
    if (const std::optional<int> exitCode = setup.BeginWithOneLink(*this, options, list))
        return *exitCode;
    // Surrounding whitespace is trimmed off the link before it is added.
    const bool added = list.AddDownloadLink(options.sources().first().trimmed());
    // A stop is checked before the result, so that an add broken off by a signal ends with 130
    // rather than 1.
    if (setup.stopped())
        return ExitStopped;
    if (!added) {
        // The reason for the refusal is taken from the main log and copied to stderr.
        for (const QString& line : setup.MainLogText())
            TCliOutput::ErrorLine(line);
        return ExitFailed;
    }
    // After a successful add into the new, empty list, the first item is the one just added.
    printItem(list.items().first());
    return ExitOk;
}

} // namespace brivantor
