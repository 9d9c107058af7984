// The download chain fed with the download tool's output: the format table, the file name and the
// subtitle list a link query printed. Whatever the output holds, every line of the chain splits
// into as many arguments as the same chain built with plain values, an argument is an option
// exactly where the plain chain has one, "-f", "--audio-format" and "--sub-lang" carry exactly the
// value read, and the link stays the last argument after "--".
//
// Input: the chosen format as one byte, the chosen subtitle as one byte (its low bit also picks
// the soundcloud kind of line), then the format query's output, a NUL, the file-name query's
// output, a NUL, the subtitle query's output.
#include "FuzzSupport.h"
#include "downloader/DownloadChain.h"
#include "downloader/DownloaderParsers.h"
#include "platform/ArgumentLine.h"

using namespace brivantor;
using brivantor::fuzz::describe;
using brivantor::fuzz::require;

namespace {

const QString kLink = QStringLiteral("http://127.0.0.1:8765/r/video");

TDownloadChainSettings chainSettings() {
    TDownloadChainSettings settings;
    settings.OutputFolder = QStringLiteral("/nonexistent/out");
    settings.YoutubedlPath = QStringLiteral("/t/youtube-dl");
    settings.FFmpegPath = QStringLiteral("/t/ffmpeg");
    settings.Mp4BoxPath = QStringLiteral("/t/MP4Box");
    settings.RenamePath = QStringLiteral("/t/renametool");
    settings.TempFolder = QStringLiteral("/nonexistent/tmp");
    return settings;
}

QStringList argvOf(const TDownloadStep& step) {
    const std::optional<QStringList> argv = step.ProgramPath.isEmpty()
                                                ? TArgumentLine::splitCommand(step.CommandLine)
                                                : TArgumentLine::split(step.CommandLine);
    require(argv.has_value(), "every line of the chain splits", [&] { return step.CommandLine; });
    return *argv;
}

// The value after `option`, or null when the line has no such option.
QString valueAfter(const QStringList& argv, const QString& option) {
    const qsizetype at = argv.indexOf(option);
    return at >= 0 && at + 1 < argv.size() ? argv.at(at + 1) : QString();
}

void checkStep(const TDownloadStep& step, const TDownloadStep& plainStep) {
    const QStringList argv = argvOf(step);
    const QStringList plain = argvOf(plainStep);
    const auto details = [&] {
        return step.CommandLine + QStringLiteral("\n") + describe(argv) +
               QStringLiteral("\n--- plain:\n") + describe(plain);
    };
    require(argv.size() == plain.size(), "a value read from the tool stays one argument", details);
    for (qsizetype index = 0; index < argv.size(); ++index)
        require(argv.at(index).startsWith(QLatin1Char('-')) ==
                    plain.at(index).startsWith(QLatin1Char('-')),
                "a value read from the tool is never an option", details);
    if (step.Label == QLatin1String("[Downloading]"))
        require(argv.size() >= 2 && argv.at(argv.size() - 2) == QLatin1String("--") &&
                    argv.last() == kLink,
                "the link is the last argument, after \"--\"", details);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const QList<QByteArray> outputs = fuzz::bytesOf(data + 2, size - 2).split('\0');
    const TFormatTable table = ParseFormatTable(fuzz::consoleLines(outputs.value(0)));
    if (table.FormatList.isEmpty())
        return 0;
    const QStringList subtitles = ParseSubtitles(fuzz::consoleLines(outputs.value(2)));

    TDownloadEntry entry;
    entry.Link = kLink;
    entry.FileName = ParseFileName(fuzz::consoleLines(outputs.value(1)));
    entry.Formats = table.FormatList;
    entry.FormatCodes = table.FormatInts;
    entry.FormatIndex = data[0] % table.FormatList.size();
    if (subtitles.size() > 1 && data[1] >= 0x80)
        entry.Subtitle = subtitles.at(1 + data[1] % (subtitles.size() - 1));
    entry.Type = (data[1] & 1) != 0 ? TLinkType::soundcloud : TLinkType::general;

    const TDownloadChainSettings settings = chainSettings();
    const TDownloadChain chain = TDownloadChainBuilder::Build(entry, 0, settings);
    if (!chain.Error.isEmpty())
        return 0;

    // The same entry with plain values: the site's audio codes kept (they choose the companion),
    // every other code, the name and the language replaced.
    TDownloadEntry plainEntry = entry;
    plainEntry.FileName = QStringLiteral("name");
    for (qsizetype index = 0; index < plainEntry.FormatCodes.size(); ++index) {
        const QString code = plainEntry.FormatCodes.at(index);
        if (code != QLatin1String("140") && code != QLatin1String("171"))
            plainEntry.FormatCodes[index] = QStringLiteral("c") + QString::number(index);
    }
    if (!entry.Subtitle.isEmpty())
        plainEntry.Subtitle = QStringLiteral("xx");
    const TDownloadChain plain = TDownloadChainBuilder::Build(plainEntry, 0, settings);
    require(plain.Error.isEmpty(), "the plain chain is built", [&] { return plain.Error; });
    require(chain.Steps.size() == plain.Steps.size(), "the values read change no step", [&] {
        QStringList lines;
        for (const TDownloadStep& step : chain.Steps)
            lines << step.CommandLine;
        return describe(lines);
    });
    for (qsizetype index = 0; index < chain.Steps.size(); ++index)
        checkStep(chain.Steps.at(index), plain.Steps.at(index));

    const QStringList download = argvOf(chain.Steps.first());
    const QString option = entry.Type == TLinkType::soundcloud ? QStringLiteral("--audio-format")
                                                               : QStringLiteral("-f");
    require(valueAfter(download, option) == entry.FormatCode(),
            "the format option carries exactly the code read", [&] { return describe(download); });
    require(valueAfter(download, QStringLiteral("--sub-lang")) == entry.Subtitle.toLower(),
            "the language option carries exactly the language read",
            [&] { return describe(download); });
    if (chain.Steps.size() > 1 && chain.Steps.at(1).Label == QLatin1String("[Downloading]")) {
        const std::optional<TCompanionAudio> audio = TDownloadChainBuilder::CompanionAudio(
            entry.Formats, entry.FormatCodes, entry.FormatIndex);
        const QStringList companion = argvOf(chain.Steps.at(1));
        require(audio && valueAfter(companion, QStringLiteral("-f")) == audio->Code,
                "the companion's format option carries exactly the code read",
                [&] { return describe(companion); });
    }
    return 0;
}
