#include "downloader/DownloadChain.h"

#include "cmdline/CommandLineText.h"
#include "cmdline/DownloadConvertCommand.h"
#include "downloader/DownloaderParsers.h"
#include "downloader/DownloaderQueries.h"
#include "platform/ArgumentLine.h"

#include <QFileInfo>

namespace brivantor {

namespace {

using Text = TCommandLineText;

const QString kOneEntry = QStringLiteral(" --no-playlist --playlist-start 1 --playlist-end 1");
const QString kTemplate = QStringLiteral("%(uploader)s - %(title)s");

QString container(const QString& format) {
    return GetExtension(format).trimmed();
}

// The companion extensions the site's own audio codes are saved with.
TCompanionAudio siteCompanion(const QString& format) {
    if (format.startsWith(QLatin1String("WEBM")))
        return {QStringLiteral("171"), QStringLiteral(".ogg")};
    if (format.startsWith(QLatin1String("FLV")))
        return {QStringLiteral("140"), QStringLiteral(".mp3")};
    return {QStringLiteral("140"), QStringLiteral(".m4a")};
}

QString videoExtension(const QString& format) {
    if (format.startsWith(QLatin1String("WEBM")))
        return QStringLiteral(".webm");
    if (format.startsWith(QLatin1String("3GP")))
        return QStringLiteral(".3gp");
    if (format.startsWith(QLatin1String("FLV")))
        return QStringLiteral(".flv");
    return QStringLiteral(".mp4");
}

// A value read from the tool's output that goes onto a line unquoted must stay one argument.
bool isPlainToken(const QString& text) {
    return !text.isEmpty() && !text.contains(QLatin1Char('"')) &&
           !text.contains(QLatin1Char(' ')) && !text.startsWith(QLatin1Char('-'));
}

QString ffmpegLocation(const TDownloadChainSettings& settings) {
    if (settings.FFmpegPath.isEmpty())
        return {};
    return QStringLiteral(" --ffmpeg-location ") + TArgumentLine::quoted(settings.FFmpegPath);
}

class TChainWriter {
public:
    TChainWriter(const TDownloadEntry& entry, int entryIndex,
                 const TDownloadChainSettings& settings, const QStringList& taken)
        : FEntry(entry), FIndex(entryIndex), FSettings(settings), FTaken(taken) {
        QString folder = settings.OutputFolder;
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        FDownloaded = Text::Join(folder, QStringLiteral("Downloaded"));
        FFormat = entry.Format();
        FChain.FinalFile =
            Text::Join(FDownloaded, TDownloadChainBuilder::OutputName(entry.FileName, FFormat));
    }

    TDownloadChain Build() {
        if (!Check())
            return FChain;
        AddDownload();
        if (FSettings.DashAudio && TDownloadChainBuilder::IsSplitVideo(FFormat))
            AddCompanionSteps();
        FChain.FilesToCheck << FChain.FinalFile;
        FChain.AudioExpected = FChain.AudioExpected || TDownloadChainBuilder::IsAudioOnly(FFormat);
        if (FSettings.Conversion != nullptr)
            AddConversion();
        if (FFormat.contains(QLatin1String("M4A, AUDIO, ONLY, DASH"), Qt::CaseInsensitive))
            AddRemux();
        if (FFormat.contains(QLatin1String("WEBM, AUDIO, ONLY, DASH"), Qt::CaseInsensitive))
            AddOggExtraction();
        return FChain;
    }

private:
    bool Fail(const QString& error) {
        FChain.Error = error;
        return false;
    }

    bool Check() {
        if (FFormat.isEmpty())
            return Fail(QStringLiteral("no format is chosen"));
        if (!isPlainToken(FEntry.FormatCode()))
            return Fail(QStringLiteral("the format code cannot be passed to the tool"));
        if (!FEntry.Subtitle.isEmpty() && !isPlainToken(FEntry.Subtitle))
            return Fail(QStringLiteral("the subtitle language cannot be passed to the tool"));
        const QString refusal = TDownloaderQueries::LinkRefusal(FEntry.Link);
        if (!refusal.isEmpty())
            return Fail(refusal);
        QString error;
        if (!Text::CanCarryPaths({FChain.FinalFile, FSettings.TempFolder}, error))
            return Fail(error);
        return true;
    }

    void Add(const QString& line, const QString& program, const QString& kind, const QString& label,
             const QString& result) {
        FChain.Steps.append({line, program, kind, label, !FChain.Steps.isEmpty(), result});
    }

    QString InDownloaded(const QString& name) const { return Text::Join(FDownloaded, name); }

    void AddDownload() {
        QString line = QLatin1Char(' ') + FSettings.Credentials + QStringLiteral(" -o ") +
                       Text::Quoted(InDownloaded(kTemplate + QStringLiteral(".%(ext)s"))) +
                       QStringLiteral(" -i") + kOneEntry;
        if (FEntry.Type == TLinkType::soundcloud)
            line += QStringLiteral(" -x --audio-format ") + FEntry.FormatCode();
        else
            line += QStringLiteral(" -f ") + FEntry.FormatCode();
        if (!FEntry.Subtitle.isEmpty())
            line += QStringLiteral(" --write-sub --sub-lang ") + FEntry.Subtitle.toLower();
        line += QStringLiteral(" -v -c -w") + ffmpegLocation(FSettings) +
                TDownloaderQueries::Link(FEntry.Link);
        Add(line, FSettings.YoutubedlPath, QStringLiteral("5"), QStringLiteral("[Downloading]"),
            FChain.FinalFile);
    }

    void AddCompanionSteps() {
        const std::optional<TCompanionAudio> audio = TDownloadChainBuilder::CompanionAudio(
            FEntry.Formats, FEntry.FormatCodes, FEntry.FormatIndex);
        if (!audio || !isPlainToken(audio->Code)) {
            FChain.Note = QStringLiteral("No audio-only format to fetch with \"") +
                          FEntry.FileName + QStringLiteral("\"; it is downloaded without audio.");
            return;
        }
        FChain.AudioExpected = true;
        const QString videoExt = videoExtension(FFormat);
        const QString audioFile = InDownloaded(FEntry.FileName + audio->Extension);
        const QString videoFile = InDownloaded(FEntry.FileName + videoExt);
        const QString muxed = InDownloaded(FEntry.FileName + QStringLiteral("_muxed") + videoExt);
        // The extension follows the closing quote and joins the same argument.
        Add(FSettings.Credentials + QStringLiteral(" -o ") + Text::Quoted(InDownloaded(kTemplate)) +
                audio->Extension + QStringLiteral(" -i") + kOneEntry + QStringLiteral(" -f ") +
                audio->Code + QStringLiteral(" -c -w") + ffmpegLocation(FSettings) +
                TDownloaderQueries::Link(FEntry.Link),
            FSettings.YoutubedlPath, QStringLiteral("5"), QStringLiteral("[Downloading]"),
            FChain.FinalFile);
        Add(QStringLiteral(" -y -i ") + Text::Quoted(videoFile) + QStringLiteral(" -i ") +
                Text::Quoted(audioFile) + QStringLiteral(" -c:a copy -c:v copy ") +
                Text::Quoted(muxed),
            FSettings.FFmpegPath, QString(), QStringLiteral("[Muxing]"), FChain.FinalFile);
        FChain.RenameListPath =
            Text::Join(FSettings.TempFolder, QString::number(FIndex) + QStringLiteral(".txt"));
        FChain.RenameListLines = {audioFile, FChain.FinalFile, muxed};
        Add(Text::Quoted(FSettings.RenamePath) + QLatin1Char(' ') +
                Text::Quoted(FChain.RenameListPath),
            QString(), QStringLiteral("6"), QStringLiteral("[Renaming]"), FChain.FinalFile);
    }

    void AddConversion() {
        const QString output =
            TDownloadChainBuilder::ConvertedOutput(*FSettings.Conversion, FChain.FinalFile, FTaken);
        QString error;
        const QString line = TDownloadConvertCommand::CreateDownloadConvertCMD(
            *FSettings.Conversion, FChain.FinalFile, output, &error);
        if (line.isEmpty()) {
            FChain.Note = QStringLiteral("Cannot convert \"") + FChain.FinalFile +
                          QStringLiteral("\": ") + error;
            return;
        }
        Add(line, FSettings.FFmpegPath, QStringLiteral("7"), QStringLiteral("[Converting]"),
            output);
    }

    void AddRemux() {
        const QString final = Text::Quoted(FChain.FinalFile);
        Add(QStringLiteral(" -add ") + final + QStringLiteral(" -new ") + final,
            FSettings.Mp4BoxPath, QStringLiteral("1"), QStringLiteral("[Remuxing]"),
            FChain.FinalFile);
    }

    void AddOggExtraction() {
        const QString ogg = Text::ChangeFileExt(FChain.FinalFile, QStringLiteral(".ogg"));
        Add(QStringLiteral(" -y -i ") + Text::Quoted(FChain.FinalFile) +
                QStringLiteral(" -vn -f ogg ") + Text::Quoted(ogg),
            FSettings.FFmpegPath, QStringLiteral("1"), QStringLiteral("[Extracting audio]"), ogg);
        FChain.FilesToCheck << ogg;
    }

    const TDownloadEntry& FEntry;
    int FIndex;
    const TDownloadChainSettings& FSettings;
    const QStringList& FTaken;
    QString FDownloaded;
    QString FFormat;
    TDownloadChain FChain;
};

} // namespace

QString TDownloadChainBuilder::OutputName(const QString& fileName, const QString& format) {
    const qsizetype comma = format.indexOf(QLatin1Char(','));
    if (comma <= 0)
        return fileName;
    return fileName + QLatin1Char('.') + format.left(comma).trimmed().toLower();
}

bool TDownloadChainBuilder::IsSplitVideo(const QString& format) {
    return format.contains(QLatin1String("DASH, VIDEO"), Qt::CaseInsensitive) ||
           format.contains(QLatin1String("VIDEO, ONLY"), Qt::CaseInsensitive);
}

bool TDownloadChainBuilder::IsAudioOnly(const QString& format) {
    return format.contains(QLatin1String("AUDIO, ONLY"), Qt::CaseInsensitive);
}

std::optional<TCompanionAudio> TDownloadChainBuilder::CompanionAudio(const QStringList& formats,
                                                                     const QStringList& codes,
                                                                     int videoIndex) {
    const QString video = formats.value(videoIndex);
    const TCompanionAudio site = siteCompanion(video);
    if (codes.contains(site.Code))
        return site;
    int sameContainer = -1;
    int anyAudio = -1;
    for (int index = 0; index < formats.size(); ++index) {
        if (!IsAudioOnly(formats.at(index)))
            continue;
        anyAudio = index;
        if (container(formats.at(index)) == container(video))
            sameContainer = index;
    }
    const int chosen = sameContainer >= 0 ? sameContainer : anyAudio;
    if (chosen < 0 || chosen >= codes.size())
        return std::nullopt;
    QString extension = QLatin1Char('.') + container(formats.at(chosen)).toLower();
    // The audio must not take the name the video is downloaded to.
    if (extension == videoExtension(video))
        extension = QStringLiteral(".audio") + extension;
    return TCompanionAudio{codes.at(chosen), extension};
}

QString TDownloadChainBuilder::ConvertedOutput(const ConversionSettings& settings,
                                               const QString& source, const QStringList& taken) {
    const QString first = TDownloadConvertCommand::OutputFile(settings, source);
    const QString extension = Text::Extension(first);
    const QString base = first.left(first.size() - extension.size());
    QString candidate = first;
    for (int index = 1; QFileInfo::exists(candidate) || taken.contains(candidate); ++index)
        candidate = base + QLatin1Char('_') + QString::number(index) + extension;
    return candidate;
}

TDownloadChain TDownloadChainBuilder::Build(const TDownloadEntry& entry, int entryIndex,
                                            const TDownloadChainSettings& settings,
                                            const QStringList& takenOutputs) {
    return TChainWriter(entry, entryIndex, settings, takenOutputs).Build();
}

} // namespace brivantor
