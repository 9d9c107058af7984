/*
 * Checks a video-to-GIF request and turns it into a two-job plan for TToolRun, and keeps the
 * request's fields in the settings file's gif section. Prepare runs its checks in a fixed order,
 * each stopping with its own message or question: temp folder, source presence and readability,
 * field values, paths on a command line, overwrite, then the destination folder and a private run
 * folder. The frames, and when needed the GIF itself, go into that run folder. The plan names this
 * folder so the run removes it at the end, and a GIF written there is moved to the destination
 * once it passes.
 */
#include "tools/VideoToGifTool.h"

#include "app/TimeHelpers.h"
#include "cmdline/CommandLineText.h"
#include "platform/MediaInfoLibrary.h"
#include "platform/PrivateFolder.h"
#include "platform/UserPrompt.h"
#include "settings/FrameSize.h"
#include "settings/SettingsFile.h"
#include "tools/ToolChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace brivantor {

namespace {

const QString kSection = QStringLiteral("gif");

int wholeMs(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Anything that is not a positive number reads as 0, the unknown length; fractions of a
    // millisecond are dropped.
    return ok && value > 0 ? static_cast<int>(value) : 0;
}

} // namespace

void TGifRequest::Load(const TSettingsFile& file) {
    Width = file.readString(kSection, QStringLiteral("width"), QStringLiteral("320"));
    Height = file.readString(kSection, QStringLiteral("height"), QStringLiteral("240"));
    KeepAspect = file.readBool(kSection, QStringLiteral("AR"), false);
    MemoryMB = file.readString(kSection, QStringLiteral("mem"), QStringLiteral("1024"));
    Delay = file.readString(kSection, QStringLiteral("delay"), QStringLiteral("10"));
    FramesPerSecond = file.readString(kSection, QStringLiteral("fps2"), QStringLiteral("10"));
}

void TGifRequest::Save(TSettingsFile& file) const {
    file.writeString(kSection, QStringLiteral("width"), Width);
    file.writeString(kSection, QStringLiteral("height"), Height);
    file.writeBool(kSection, QStringLiteral("AR"), KeepAspect);
    file.writeString(kSection, QStringLiteral("mem"), MemoryMB);
    file.writeString(kSection, QStringLiteral("delay"), Delay);
    file.writeString(kSection, QStringLiteral("fps2"), FramesPerSecond);
}

int TVideoToGifTool::SourceDurationMs(const QString& path) {
    const TMediaInfoLibrary& info = TMediaInfoLibrary::instance();
    const QString count = info.get(path, TMediaInfoStream::Video, 0, QStringLiteral("StreamCount"));
    // The video stream's length is used only when MediaInfo gives a numeric stream count other
    // than "0"; otherwise the general length is used, as for a file with no picture.
    if (IsStringNumeric(count) && count != QLatin1String("0"))
        return wholeMs(info.get(path, TMediaInfoStream::Video, 0, QStringLiteral("Duration")));
    return wholeMs(info.get(path, TMediaInfoStream::General, 0, QStringLiteral("Duration")));
}

bool TVideoToGifTool::ReadableSource(const QString& path) {
    QFile file(path);
    // An empty or unopenable file fails before MediaInfo is asked.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    return SourceDurationMs(path) > 0;
}

QString TVideoToGifTool::ProposedDestination(const QString& source) {
    return TCommandLineText::ChangeFileExt(source, QStringLiteral(".gif"));
}

int TVideoToGifTool::FrameHeight(const TGifRequest& request) {
    if (!request.KeepAspect)
        return request.Height.toInt();
    const int sourceWidth = GetWidth(request.Source).toInt();
    const int sourceHeight = GetHeight(request.Source).toInt();
    // A source without a known picture size gives 0, which CheckFields lets through when the
    // aspect is kept.
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return 0;
    // The 64-bit product avoids overflow. Width 320 from a 1920 × 1080 source gives 320 × 1080 /
    // 1920 = 180.
    return static_cast<int>(static_cast<qint64>(request.Width.toInt()) * sourceHeight /
                            sourceWidth);
}

std::optional<TToolPlan> TVideoToGifTool::Prepare(const TGifRequest& request) {
    // A printed plan creates nothing, so the temp folder is not checked.
    if (!FContext.PrintOnly && !TPrivateFolder::Verify(FContext.TempFolder)) {
        TToolChecks::Refuse(FPrompt, QStringLiteral("Cannot create temp folder."));
        return std::nullopt;
    }
    if (!TToolChecks::FileExists(FPrompt, request.Source,
                                 QStringLiteral("Cannot find source file.")))
        return std::nullopt;
    if (!ReadableSource(request.Source)) {
        TToolChecks::Refuse(FPrompt, QStringLiteral("Cannot read the video file."));
        return std::nullopt;
    }
    if (!CheckFields(request))
        return std::nullopt;
    QString pathError;
    // All paths that appear on the command lines are checked together, including the temp folder
    // that holds the run folder.
    if (!TCommandLineText::CanCarryPaths({request.Source, request.Destination, FContext.TempFolder},
                                         pathError)) {
        TToolChecks::Refuse(FPrompt, pathError);
        return std::nullopt;
    }
    // The question comes before the memory warning and before any folder is made, so a No leaves
    // nothing behind.
    const bool replacing = QFileInfo::exists(request.Destination);
    if (replacing && !ConfirmOverwrite(request.Destination))
        return std::nullopt;
    // This is only a warning: the run goes on whatever the estimate.
    WarnAboutMemory(request);
    if (!MakeDestinationFolder(request.Destination))
        return std::nullopt;
    const QString runFolder = MakeRunFolder();
    if (runFolder.isEmpty()) {
        TToolChecks::Refuse(FPrompt, QStringLiteral("Cannot create temp folder."));
        return std::nullopt;
    }

    // A name ImageMagick reads as a pattern, or a file being replaced, is written in the run
    // folder first and moved once it passed.
    const bool viaRunFolder = replacing || TVideoToGifBuilder::NameIsPattern(request.Destination);
    TGifChoices choices;
    choices.Source = request.Source;
    // When the GIF must not be written in place, it is written under a fixed plain name in the run
    // folder.
    choices.GifFile = viaRunFolder ? runFolder + QStringLiteral("output.gif") : request.Destination;
    choices.FrameFolder = runFolder;
    choices.Width = request.Width;
    choices.Height = request.Height;
    choices.KeepAspect = request.KeepAspect;
    choices.MemoryMB = request.MemoryMB;
    choices.Delay = request.Delay;
    choices.FramesPerSecond = request.FramesPerSecond.toInt();
    choices.StartMs = request.StartMs;
    // CheckFields has already made sure this is above 0.
    choices.DurationMs = request.EndMs - request.StartMs;

    TToolPlan plan;
    plan.LogHeading = QStringLiteral("Video to GIF:");
    plan.FinishedMessage = QStringLiteral("Finished converting to gif.");
    plan.Output = choices.GifFile;
    plan.Destination = viaRunFolder ? request.Destination : QString();
    // A printed plan's folder is only a pattern, so it is kept out of the cleanup.
    plan.RunFolder = FContext.PrintOnly ? QString() : runFolder;
    // The stretch's whole seconds serve as both jobs' durations and as the percentage base.
    const int seconds = choices.DurationMs / 1000;
    plan.Jobs = {FContext.Job(TProcessType::ffmpeg, TVideoToGifBuilder::FramesCommand(choices),
                              QStringLiteral("Video to image sequence"), request.Source, seconds),
                 FContext.Job(TProcessType::imagemagick, TVideoToGifBuilder::GifCommand(choices),
                              QStringLiteral("Image sequence to gif"), request.Source, seconds,
                              choices.GifFile)};
    plan.Duration = QString::number(seconds);
    return plan;
}

// The fields go onto the lines as typed, so each must be a plain number; the sizes and the rate
// must also be ones the tools can make, and keep the memory estimate far from overflowing.
bool TVideoToGifTool::CheckFields(const TGifRequest& request) {
    // The height must be a number only when it is typed, not when it comes from the source.
    const bool numbers = IsStringNumeric(request.Width) &&
                         (request.KeepAspect || IsStringNumeric(request.Height)) &&
                         IsStringNumeric(request.MemoryMB) && IsStringNumeric(request.Delay);
    if (!numbers)
        return TToolChecks::Refuse(
            FPrompt, QStringLiteral("Width, height, memory and delay must be whole numbers."));
    // A number too big for an int reads as 0. The height kept from the source's aspect is
    // unknown (0) for a source without a picture size; FFmpeg then works it out itself.
    const auto withinSide = [](int side) { return side > 0 && side <= MaxFrameSide; };
    // A kept-aspect height may be 0 but not above the limit; a typed one must be from 1 to
    // MaxFrameSide.
    const bool sized = withinSide(request.Width.toInt()) &&
                       (request.KeepAspect ? FrameHeight(request) <= MaxFrameSide
                                           : withinSide(FrameHeight(request)));
    if (!sized)
        return TToolChecks::Refuse(FPrompt, QStringLiteral("Width and height must be from 1 to "
                                                           "%1 pixels.")
                                                .arg(MaxFrameSide));
    const int rate = request.FramesPerSecond.toInt();
    // toInt is read before the numeric check, but its value is trusted only once that check has
    // passed.
    if (!IsStringNumeric(request.FramesPerSecond) || rate < 1 || rate > MaxFramesPerSecond)
        return TToolChecks::Refuse(FPrompt,
                                   QStringLiteral("Frames per second must be a whole number from 1 "
                                                  "to %1.")
                                       .arg(MaxFramesPerSecond));
    // An end at or before the start gives no frames to write.
    if (request.EndMs - request.StartMs <= 0)
        return TToolChecks::Refuse(
            FPrompt, QStringLiteral("The selected part of the video is empty: move the end "
                                    "slider past the start."));
    return true;
}

// A destination in a folder that does not exist yet gets it, as the other tools' output folder.
bool TVideoToGifTool::MakeDestinationFolder(const QString& destination) {
    // absolutePath is the folder that holds the destination; mkpath also succeeds when that folder
    // already exists.
    if (FContext.PrintOnly || QDir().mkpath(QFileInfo(destination).absolutePath()))
        return true;
    return TToolChecks::Refuse(FPrompt, QStringLiteral("Cannot create the folder of ") +
                                            destination + QLatin1Char('.'));
}

bool TVideoToGifTool::ConfirmOverwrite(const QString& destination) {
    return FPrompt.question(QStringLiteral("Confirm"),
                            destination + QStringLiteral(" already exists. Overwrite it?"));
}

void TVideoToGifTool::WarnAboutMemory(const TGifRequest& request) {
    // For example, 320 × 180 at 10 fps for 60 s is 600 frames × 57600 pixels × 8 bytes = 276480000
    // bytes. That is above the 268435456 allowed, so the warning says about 263 MB.
    const qint64 pixels = static_cast<qint64>(request.Width.toInt()) * FrameHeight(request);
    const qint64 needed = TVideoToGifBuilder::FrameCount(request.EndMs - request.StartMs,
                                                         request.FramesPerSecond.toInt()) *
                          pixels * BytesPerPixel;
    // A height of 0, unknown from the source, gives 0 pixels and so no warning.
    if (needed <= PolicyMemoryBytes)
        return;
    FPrompt.message(
        QStringLiteral("Warning"),
        QStringLiteral("The frames of this GIF need about %1 MB, more than the %2 MB ImageMagick "
                       "may use here: the GIF may come out cut short. Choose a shorter part or a "
                       "smaller size.")
            .arg(needed / (1024 * 1024))
            .arg(PolicyMemoryBytes / (1024 * 1024)),
        TMessageIcon::Warning);
}

QString TVideoToGifTool::MakeRunFolder() {
    const QString pattern = FContext.TempFolder + QStringLiteral("gif-XXXXXX");
    // A printed plan shows the unfilled pattern and creates no folder.
    if (FContext.PrintOnly)
        return pattern + QLatin1Char('/');
    // QTemporaryDir makes the folder readable by its owner alone.
    QTemporaryDir folder(pattern);
    if (!folder.isValid())
        return {};
    // The folder is kept after this object goes out of scope; TToolRun removes it through the
    // plan's RunFolder.
    folder.setAutoRemove(false);
    return folder.path() + QLatin1Char('/');
}

} // namespace brivantor
