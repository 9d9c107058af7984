// Properties every line of the builders keeps, over every codec and container row and every set
// of pieces: the line splits into arguments, FFmpeg gets at most one audio and one video filter
// option per output (it keeps only the last of several), every input option names one of the
// line's inputs, and every argument that is neither an option nor an option's value is the
// source or the output. The converter's builders, the conversion of downloaded files and the
// tools that encode with the converter's choices all hold to it.
#include "CmdlineTestSupport.h"
#include "cmdline/DownloadConvertCommand.h"
#include "cmdline/FFMpegCommandLineCreator.h"
#include "cmdline/MencoderCommandLineCreator.h"
#include "platform/ArgumentLine.h"
#include "settings/ConversionLists.h"
#include "tools/StillVideoBuilder.h"
#include "tools/WatermarkBuilder.h"

#include <QSet>
#include <functional>

using namespace brivantor;

namespace {

// The arguments that are not options or their values. An option takes the next argument as its
// value unless it is one of `flags` or the next one is an option itself.
QStringList bareArguments(const QStringList& arguments, const QSet<QString>& flags) {
    QStringList bare;
    for (int index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (!argument.startsWith(QLatin1Char('-'))) {
            bare << argument;
            continue;
        }
        const bool takesValue = !flags.contains(argument) && index + 1 < arguments.size() &&
                                !arguments.at(index + 1).startsWith(QLatin1Char('-'));
        if (takesValue)
            ++index;
    }
    return bare;
}

// The values of every `option` in the arguments, in order.
QStringList valuesOf(const QStringList& arguments, const QString& option) {
    QStringList values;
    for (qsizetype at = arguments.indexOf(option); at >= 0 && at + 1 < arguments.size();
         at = arguments.indexOf(option, at + 1))
        values << arguments.at(at + 1);
    return values;
}

// The arguments FFmpeg takes without a value in these lines.
const QSet<QString> kFFmpegFlags{QStringLiteral("-y"), QStringLiteral("-an"),
                                 QStringLiteral("-vn")};

// An FFmpeg line with one output: one filter option of each kind, inputs only from `inputs`,
// and no bare argument but the output. Empty when it holds, otherwise what is wrong.
QString ffmpegLineFault(const QString& line, const QStringList& inputs, const QString& output) {
    const std::optional<QStringList> arguments = TArgumentLine::split(line);
    if (!arguments)
        return QStringLiteral("a quote is left open");
    if (arguments->count(QStringLiteral("-af")) > 1 || arguments->count(QStringLiteral("-vf")) > 1)
        return QStringLiteral("more than one filter option of a kind");
    // FFmpeg refuses a simple filter beside a complex one for the same stream.
    if (arguments->contains(QStringLiteral("-filter_complex")) &&
        arguments->contains(QStringLiteral("-vf")))
        return QStringLiteral("a video filter beside the complex one");
    for (const QString& input : valuesOf(*arguments, QStringLiteral("-i"))) {
        if (!inputs.contains(input))
            return QStringLiteral("an input that is not one of the line's: ") + input;
    }
    const QStringList bare = bareArguments(*arguments, kFFmpegFlags);
    if (bare != QStringList(output))
        return QStringLiteral("bare arguments: [") + bare.join(QStringLiteral("] [")) +
               QLatin1Char(']');
    return {};
}

// One set of the choices that add pieces to the lines, applied over fresh settings.
struct TPieces {
    const char* name;
    std::function<void(ConversionSettings&, ProgramSettings&, TFileInfoItem&)> apply;
};

void filterAndAudioPieces(ConversionSettings& s, ProgramSettings&, TFileInfoItem&) {
    s.Crop = true;
    s.CropW = QStringLiteral("120");
    s.CropH = QStringLiteral("100");
    s.CropX = s.CropY = QStringLiteral("4");
    s.VideoSizeListChange(4);
    s.RotateMode = 2;
    s.EnableDeint = true;
    s.EnableVolume = true;
    s.AudioSampleRateIndex = 3;
    s.VideoFPSIndex = 4;
}

const std::vector<TPieces>& pieceSets() {
    static const std::vector<TPieces> sets{
        {"no pieces", [](ConversionSettings& s, ProgramSettings&,
                         TFileInfoItem&) { s.AudioSampleRateIndex = 7; }},
        {"filters and audio pieces", filterAndAudioPieces},
        {"trim, delay, aspect, mono, constant bitrate and codec options",
         [](ConversionSettings& s, ProgramSettings& p, TFileInfoItem& item) {
             p.DontTrim = false;
             item.StartPosition = 10;
             item.EndPosition = 70;
             item.AudioDelay = 1.5L;
             s.VideoAspectIndex = 2;
             s.AudioChannelsIndex = 0;
             s.VideoCBR = true;
             s.VideoSizeListChange(4);
             s.ForceAspect = true;
             s.X264Advanced = s.X265Advanced = true;
             s.X264ProfileIndex = 2;
             s.X264PresetIndex = s.X265PresetIndex = 3;
             s.X264TuneIndex = 1;
             s.X264LevelIndex = 13;
         }},
        {"a source without audio",
         [](ConversionSettings& s, ProgramSettings& p, TFileInfoItem& item) {
             filterAndAudioPieces(s, p, item);
             item.AudioIndex = -1;
         }},
        {"an audio-only source",
         [](ConversionSettings& s, ProgramSettings& p, TFileInfoItem& item) {
             filterAndAudioPieces(s, p, item);
             item.FFMmpegVideoID = item.MEncoderVideoID = -1;
             item.AudioIDs = {0};
             item.AudioMencoderIDs = {0};
         }},
    };
    return sets;
}

class BuilderLineProperty : public test::TBuilderFixture {
protected:
    // Calls `check` for every row of video, audio and container, one and two passes, under every
    // set of pieces. `check` returns what is wrong, or nothing; the first few faults are
    // reported, more of the same would say nothing new.
    void forEveryRow(const std::function<QString(const QString& row)>& check) {
        const ConversionSettings freshSettings = settings;
        const ProgramSettings freshProgram = program;
        const TFileInfoItem freshItem = item;
        int faults = 0;
        for (const TPieces& pieces : pieceSets()) {
            for (int video = 0; video < TConversionLists::VideoCodecs().size(); ++video) {
                for (int audio = 0; audio < TConversionLists::AudioCodecs().size(); ++audio) {
                    for (int container = 0; container < TConversionLists::Containers().size();
                         ++container) {
                        for (const bool twoPass : {false, true}) {
                            settings = freshSettings;
                            program = freshProgram;
                            item = freshItem;
                            pieces.apply(settings, program, item);
                            settings.VideoCodecIndex = video;
                            settings.AudioCodecIndex = audio;
                            settings.ContainerIndex = container;
                            settings.TwoPass = twoPass;
                            const QString row =
                                QStringLiteral("video %1 audio %2 container %3%4, %5")
                                    .arg(video)
                                    .arg(audio)
                                    .arg(container)
                                    .arg(twoPass ? QStringLiteral(" two pass") : QString())
                                    .arg(QLatin1String(pieces.name));
                            const QString fault = check(row);
                            if (fault.isEmpty())
                                continue;
                            ADD_FAILURE() << row.toStdString() << ": " << fault.toStdString();
                            if (++faults >= 5)
                                return;
                        }
                    }
                }
            }
        }
    }
};

TEST_F(BuilderLineProperty, FFmpegLinesHoldOneFilterOfEachKindAndNoStrayArgument) {
    forEveryRow([&](const QString&) -> QString {
        TFFMpegCommandLineCreator creator(context(), item, 0);
        const TFFMpegCommandLine lines = creator.FMpegCommandLine();
        if (!creator.errorText().isEmpty())
            return creator.errorText();
        for (const QString& line : {lines.SinglePassCMD, lines.FirstPassCMD, lines.SeconPassCMD}) {
            if (line.isEmpty())
                continue;
            const QString fault = ffmpegLineFault(line, {item.FilePath}, creator.OutputFile());
            if (!fault.isEmpty())
                return fault + QStringLiteral(" in\n") + line;
        }
        return {};
    });
}

TEST_F(BuilderLineProperty, MencoderLinesNameOnlyTheSourceBare) {
    const QSet<QString> flags{QStringLiteral("-nosound"), QStringLiteral("-nosub"),
                              QStringLiteral("-ass")};
    forEveryRow([&](const QString&) -> QString {
        // The rows the batch start never gives MEncoder: it refuses ProRes, x265, VP9 and AV1,
        // and moves Direct Copy and None to FFmpeg.
        static const QSet<int> neverSent{vcProRes, vcX265, vcVP9, vcAV1, vcDirectCopy, vcNone};
        if (neverSent.contains(settings.VideoCodecIndex))
            return {};
        TMencoderCommandLineCreator creator(context(), item, 0);
        const TMencoderCommandLine lines = creator.CommandLines();
        if (!creator.errorText().isEmpty())
            return creator.errorText();
        for (const QString& line : {lines.SinglePassCMD, lines.FirstPassCMD, lines.SeconPassCMD}) {
            if (line.isEmpty())
                continue;
            const std::optional<QStringList> arguments = TArgumentLine::split(line);
            if (!arguments)
                return QStringLiteral("a quote is left open in\n") + line;
            const QStringList outputs = valuesOf(*arguments, QStringLiteral("-o"));
            const bool ok = bareArguments(*arguments, flags) == QStringList(item.FilePath) &&
                            outputs.size() == 1 &&
                            (outputs.first() == creator.OutputFile() ||
                             outputs.first() == QStringLiteral("/dev/null"));
            if (!ok)
                return QStringLiteral("a stray argument or a wrong output in\n") + line;
        }
        return {};
    });
}

TEST_F(BuilderLineProperty, DownloadConversionLinesHoldTheSameProperties) {
    const QString downloaded = path(QStringLiteral("Out/Downloaded/Someone - Clip.webm"));
    forEveryRow([&](const QString&) -> QString {
        QString error;
        const QString line =
            TDownloadConvertCommand::CreateDownloadConvertCMD(settings, downloaded, &error);
        if (line.isEmpty())
            return error;
        const QString fault = ffmpegLineFault(
            line, {downloaded}, TDownloadConvertCommand::OutputFile(settings, downloaded));
        return fault.isEmpty() ? fault : fault + QStringLiteral(" in\n") + line;
    });
}

// The watermark and the still video encode with the converter's choices; the rows they refuse
// make no line.
TEST_F(BuilderLineProperty, ToolLinesHoldTheSameProperties) {
    const QString video = path(QStringLiteral("Videos/clip.avi"));
    const QString image = path(QStringLiteral("Videos/logo.png"));
    const QString song = path(QStringLiteral("Videos/song.mp3"));
    const QString output = path(QStringLiteral("Out/made.mp4"));
    forEveryRow([&](const QString&) -> QString {
        QString error;
        const QString watermark = TWatermarkBuilder::CommandLine(
            settings, video, image, TWatermarkBuilder::CustomPosition, QStringLiteral("10"),
            QStringLiteral("20"), output, error);
        if (!watermark.isEmpty()) {
            const QString fault = ffmpegLineFault(watermark, {video, image}, output);
            if (!fault.isEmpty())
                return fault + QStringLiteral(" in\n") + watermark;
        }
        const QString still = TStillVideoBuilder::CommandLine(
            settings, image, song, QStringLiteral("00:00:02.000"), output, error);
        if (!still.isEmpty()) {
            const QString fault = ffmpegLineFault(still, {image, song}, output);
            if (!fault.isEmpty())
                return fault + QStringLiteral(" in\n") + still;
        }
        return {};
    });
}

} // namespace
