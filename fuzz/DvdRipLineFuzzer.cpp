// The DVD job builder and its rip lines fed with identify output. Whatever a disc prints, every
// MEncoder line of a job splits into the same number of arguments as the job of a plain disc
// with the same tracks and chapters (ids "128", "0", rising whole-second chapter starts): an id
// stays one argument and never an option; "-aid", "-sid" and "-chapter" carry digits, "-endpos"
// a length above 0. A chapter range whose end does not lie after its start is refused, never
// ripped to the end of the title.
//
// Input: the number of the described title as one byte, a byte choosing the settings (two pass,
// container) and the first track and chapter tried, then MPlayer's output.
#include "FuzzSupport.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "app/TimeHelpers.h"
#include "dvd/DVDIdentifyParser.h"
#include "dvd/DVDJob.h"
#include "dvd/DVDJobBuilder.h"
#include "dvd/DVDTitle.h"
#include "log/AppLog.h"
#include "platform/ArgumentLine.h"
#include "platform/UserPrompt.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <QDir>
#include <QRegularExpression>

using namespace brivantor;
using brivantor::fuzz::require;

namespace {

class TSilentPrompt : public TUserPrompt {
public:
    void message(const QString&, const QString&, TMessageIcon) override {}
    bool question(const QString&, const QString&) override { return false; }
};

TAppCore& core() {
    static TSilentPrompt prompt;
    static const TBranding branding;
    static TAppCore instance(
        prompt, branding,
        TAppCore::TSetup{fuzz::scratchFolder(),
                         TFolderRoots{fuzz::scratchFolder() + QStringLiteral("/data"),
                                      fuzz::scratchFolder() + QStringLiteral("/tmp"),
                                      fuzz::scratchFolder() + QStringLiteral("/docs")},
                         {}});
    return instance;
}

ConversionSettings settingsFor(std::uint8_t choice) {
    ConversionSettings settings;
    settings.VideoBitrate = QStringLiteral("1024");
    settings.VideoSizeListChange(0);
    settings.VideoAspectIndex = 0;
    settings.TwoPass = (choice & 1) != 0;
    settings.ContainerIndex = (choice & 2) != 0 ? ctMKV : ctAVI;
    settings.OutputFolder = fuzz::scratchFolder() + QStringLiteral("/out");
    return settings;
}

// The same title as a plain disc would describe it.
TTitle plainTitle(const TTitle& title) {
    TTitle plain;
    for (qsizetype k = 0; k < title.AudioStreams.size(); ++k)
        plain.AudioStreams.append({QStringLiteral("AC3 (STEREO), EN"), QString::number(128 + k)});
    for (qsizetype k = 0; k < title.SubtitleStreams.size(); ++k)
        plain.SubtitleStreams.append({QStringLiteral("EN"), QString::number(k)});
    for (qsizetype k = 0; k < title.Chapters.size(); ++k)
        plain.Chapters << IntegerToTime(static_cast<int>(k)) + QStringLiteral(".000");
    plain.ChapterDurations =
        ChapterLengths(plain.Chapters, static_cast<int>(title.Chapters.size()));
    plain.DurationStr = QString::number(title.Chapters.size() + 1);
    return plain;
}

std::unique_ptr<TDVDJob> build(ConversionSettings settings, const TTitle& title,
                               TDVDJobChoices choices) {
    static TSilentPrompt prompt;
    choices.Title = &title;
    TDVDJobBuilder builder(core(), prompt);
    builder.setProcessorCount(2);
    std::unique_ptr<TDVDJob> job = builder.DVDAddtoBatchBtnClick(settings, choices, {});
    fuzz::forgetLog();
    return job;
}

QStringList argv(const QString& line) {
    const std::optional<QStringList> split = TArgumentLine::split(line);
    require(split.has_value(), "a rip line splits into arguments", line);
    return *split;
}

void checkValues(const QStringList& arguments, const QString& line) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    for (qsizetype k = 0; k + 1 < arguments.size(); ++k) {
        const QString& option = arguments.at(k);
        const QString& value = arguments.at(k + 1);
        if (option == QLatin1String("-aid") || option == QLatin1String("-sid") ||
            option == QLatin1String("-chapter"))
            require(digits.match(value).hasMatch(), "an id or chapter is digits", line);
        if (option == QLatin1String("-endpos")) {
            bool ok = false;
            const double length = value.toDouble(&ok);
            require(ok && length > 0 && length < 1e12, "an end position is a length above 0", line);
        }
    }
}

void checkJob(const TDVDJob& job, const TDVDJob& plain) {
    require(job.CMDs.size() == plain.CMDs.size(), "the job has the plain disc's steps");
    for (qsizetype k = 0; k < job.CMDs.size(); ++k) {
        if (job.ProcessTypes.at(k) != TDVDProcessType::dvdmencoder)
            continue;
        const QStringList arguments = argv(job.CMDs.at(k));
        checkValues(arguments, job.CMDs.at(k));
        require(arguments.size() == argv(plain.CMDs.at(k)).size(),
                "a line has as many arguments as with a plain disc's values", [&] {
                    return job.CMDs.at(k) + QStringLiteral("\n--- plain:\n") + plain.CMDs.at(k);
                });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    static const bool folders = QDir().mkpath(fuzz::scratchFolder() + QStringLiteral("/out"));
    require(folders, "the output folder exists");
    const int titleIndex = data[0];
    const std::uint8_t choice = data[1];
    const QStringList lines = fuzz::consoleLines(fuzz::bytesOf(data + 2, size - 2));
    TTitle title;
    ParseDVDTitleInfo(lines, titleIndex, title);
    const TTitle plain = plainTitle(title);
    const ConversionSettings settings = settingsFor(choice);

    TDVDJobChoices choices;
    choices.DiscFolder = fuzz::scratchFolder() + QStringLiteral("/disc");
    choices.TitlePosition = 0;
    choices.TitleText = QStringLiteral("Title 1");
    choices.OutputName = QStringLiteral("movie");
    const int audioCount = static_cast<int>(title.AudioStreams.size());
    const int subtitleCount = static_cast<int>(title.SubtitleStreams.size());
    const int chapterCount = static_cast<int>(title.Chapters.size());
    // A few of the choices the page offers: every track once, and chapter ranges from a start
    // picked by the input.
    const int tries = std::max({audioCount, subtitleCount, chapterCount, 1});
    for (int k = 0; k < std::min(tries, 6); ++k) {
        choices.AudioTrack = audioCount > 0 ? (k + (choice >> 2)) % audioCount : -1;
        choices.SubtitleTrack = subtitleCount > 0 ? k % subtitleCount : -1;
        choices.StartChapter = chapterCount > 0 ? (k + (choice >> 4)) % chapterCount : -1;
        choices.EndChapter =
            chapterCount > 0 ? std::min(chapterCount - 1, choices.StartChapter + k % 2) : -1;
        const std::unique_ptr<TDVDJob> job = build(settings, title, choices);
        const std::unique_ptr<TDVDJob> plainJob = build(settings, plain, choices);
        require(plainJob != nullptr, "a plain disc's job is built");
        if (job)
            checkJob(*job, *plainJob);
    }
    return 0;
}
