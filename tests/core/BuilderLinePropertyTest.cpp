// Properties every line of both builders keeps, over every codec and container row: the line
// splits into arguments, FFmpeg gets at most one audio and one video filter option per output
// (it keeps only the last of several), and every argument that is neither an option nor an
// option's value is the source or the output.
#include "CmdlineTestSupport.h"
#include "cmdline/FFMpegCommandLineCreator.h"
#include "cmdline/MencoderCommandLineCreator.h"
#include "platform/ArgumentLine.h"
#include "settings/ConversionLists.h"

#include <QSet>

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

QString valueOf(const QStringList& arguments, const QString& option) {
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

class BuilderLineProperty : public test::TBuilderFixture {
protected:
    // Every row of video, audio and container, one and two passes, with every filter and audio
    // piece switched on or all off.
    template <typename TCheck> void forEveryRow(const TCheck& check) {
        for (const bool pieces : {false, true}) {
            settings.Crop = pieces;
            settings.CropW = QStringLiteral("120");
            settings.CropH = QStringLiteral("100");
            settings.CropX = settings.CropY = QStringLiteral("4");
            settings.VideoSizeListChange(pieces ? 4 : 0);
            settings.RotateMode = pieces ? 2 : 0;
            settings.EnableDeint = pieces;
            settings.EnableVolume = pieces;
            settings.AudioSampleRateIndex = pieces ? 3 : 7;
            settings.VideoFPSIndex = pieces ? 4 : 0;
            for (int video = 0; video < TConversionLists::VideoCodecs().size(); ++video) {
                for (int audio = 0; audio < TConversionLists::AudioCodecs().size(); ++audio) {
                    for (int container = 0; container < TConversionLists::Containers().size();
                         ++container) {
                        for (const bool twoPass : {false, true}) {
                            settings.VideoCodecIndex = video;
                            settings.AudioCodecIndex = audio;
                            settings.ContainerIndex = container;
                            settings.TwoPass = twoPass;
                            check(QStringLiteral("video %1 audio %2 container %3%4%5")
                                      .arg(video)
                                      .arg(audio)
                                      .arg(container)
                                      .arg(twoPass ? QStringLiteral(" two pass") : QString())
                                      .arg(pieces ? QStringLiteral(" with filters") : QString()));
                        }
                    }
                }
            }
        }
    }
};

TEST_F(BuilderLineProperty, FFmpegLinesHoldOneFilterOfEachKindAndNoStrayArgument) {
    const QSet<QString> flags{QStringLiteral("-y"), QStringLiteral("-an"), QStringLiteral("-vn")};
    int failures = 0;
    forEveryRow([&](const QString& row) {
        if (failures >= 5) // more rows failing the same way would say nothing new
            return;
        TFFMpegCommandLineCreator creator(context(), item, 0);
        const TFFMpegCommandLine lines = creator.FMpegCommandLine();
        ASSERT_TRUE(creator.errorText().isEmpty()) << row.toStdString();
        for (const QString& line : {lines.SinglePassCMD, lines.FirstPassCMD, lines.SeconPassCMD}) {
            if (line.isEmpty())
                continue;
            const std::optional<QStringList> arguments = TArgumentLine::split(line);
            ASSERT_TRUE(arguments) << line.toStdString();
            const bool ok = arguments->count(QStringLiteral("-af")) <= 1 &&
                            arguments->count(QStringLiteral("-vf")) <= 1 &&
                            valueOf(*arguments, QStringLiteral("-i")) == item.FilePath &&
                            bareArguments(*arguments, flags) == QStringList(creator.OutputFile());
            EXPECT_TRUE(ok) << row.toStdString() << ":\n" << line.toStdString();
            failures += ok ? 0 : 1;
        }
    });
}

TEST_F(BuilderLineProperty, MencoderLinesNameOnlyTheSourceBare) {
    const QSet<QString> flags{QStringLiteral("-nosound"), QStringLiteral("-nosub"),
                              QStringLiteral("-ass")};
    int failures = 0;
    forEveryRow([&](const QString& row) {
        // The rows the batch start never gives MEncoder: it refuses ProRes and x265, and moves
        // Direct Copy and None to FFmpeg.
        static const QSet<int> neverSent{vcProRes, vcX265, vcDirectCopy, vcNone};
        if (failures >= 5 || neverSent.contains(settings.VideoCodecIndex))
            return;
        TMencoderCommandLineCreator creator(context(), item, 0);
        const TMencoderCommandLine lines = creator.CommandLines();
        ASSERT_TRUE(creator.errorText().isEmpty()) << row.toStdString();
        for (const QString& line : {lines.SinglePassCMD, lines.FirstPassCMD, lines.SeconPassCMD}) {
            if (line.isEmpty())
                continue;
            const std::optional<QStringList> arguments = TArgumentLine::split(line);
            ASSERT_TRUE(arguments) << line.toStdString();
            const QString output = valueOf(*arguments, QStringLiteral("-o"));
            const bool ok =
                bareArguments(*arguments, flags) == QStringList(item.FilePath) &&
                (output == creator.OutputFile() || output == QStringLiteral("/dev/null"));
            EXPECT_TRUE(ok) << row.toStdString() << ":\n" << line.toStdString();
            failures += ok ? 0 : 1;
        }
    });
}

} // namespace
