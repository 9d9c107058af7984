// The MP4 muxer's arguments: the paths the converter writes on a muxing line reach the muxer
// unchanged, any accepted line has inputs and one output, and every frame rate it accepts is one
// the muxer can time frames with (a positive fraction, as the muxer forms it).
//
// Input: a muxing line as the converter writes it (split into argv as the console process does);
// its lines are also used as paths.
#include "FuzzSupport.h"
#include "mp4mux/MuxArguments.h"
#include "platform/ArgumentLine.h"

extern "C" {
#include <libavutil/rational.h>
}

using namespace brivantor;
using brivantor::fuzz::describe;
using brivantor::fuzz::require;

namespace {

std::vector<std::string> toStd(const QStringList& arguments) {
    std::vector<std::string> result;
    for (const QString& argument : arguments)
        result.push_back(argument.toStdString());
    return result;
}

QString describe(const TMuxArguments& arguments) {
    QString text;
    for (const TMuxInput& input : arguments.inputs())
        text += QStringLiteral("-add [%1] fps %2\n")
                    .arg(QString::fromStdString(input.Path))
                    .arg(input.FrameRate ? QString::number(*input.FrameRate, 'g', 17)
                                         : QStringLiteral("none"));
    return text + QStringLiteral("-new [%1]").arg(QString::fromStdString(arguments.output()));
}

void checkAccepted(const QString& line, const TMuxArguments& arguments) {
    require(!arguments.inputs().empty() && !arguments.output().empty(),
            "an accepted muxing line has inputs and an output", line);
    for (const TMuxInput& input : arguments.inputs()) {
        require(!input.Path.empty(), "every input names a file", line);
        if (!input.FrameRate)
            continue;
        // The muxer times a raw stream in frames of 1/rate.
        const AVRational rate = av_d2q(*input.FrameRate, 1001000);
        require(rate.num > 0 && rate.den > 0, "an accepted frame rate is a positive fraction",
                [&] { return line + QLatin1Char('\n') + describe(arguments); });
    }
}

// The converter's muxing step: " -add "VIDEO" -add "AUDIO" -new "OUT"".
void checkConverterLine(const QStringList& candidates) {
    QStringList paths;
    for (const QString& path : candidates) {
        if (!path.isEmpty() && TArgumentLine::canCarryPath(path) &&
            !path.contains(QLatin1String(":fps=")))
            paths << path;
    }
    if (paths.size() < 2)
        return;
    QString line;
    for (qsizetype i = 0; i + 1 < paths.size(); ++i)
        line += QStringLiteral(" -add ") + TArgumentLine::quoted(paths[i]);
    line += QStringLiteral(" -new ") + TArgumentLine::quoted(paths.last());
    TMuxArguments arguments;
    require(arguments.Parse(toStd(*TArgumentLine::split(line))),
            "the converter's muxing line is accepted", [&] {
                return line + QLatin1Char('\n') + QString::fromStdString(arguments.errorText());
            });
    std::vector<std::string> inputs;
    for (const TMuxInput& input : arguments.inputs()) {
        require(!input.FrameRate, "a path without a rate suffix gets no frame rate", line);
        inputs.push_back(input.Path);
    }
    require(inputs == toStd(paths.first(paths.size() - 1)) &&
                arguments.output() == paths.last().toStdString(),
            "the muxer gets the converter's paths unchanged", [&] {
                return describe(paths) + QStringLiteral("\n--- parsed:\n") + describe(arguments);
            });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    const QString line = text.section(QLatin1Char('\n'), 0, 0);
    if (const std::optional<QStringList> split = TArgumentLine::split(line)) {
        TMuxArguments arguments;
        if (arguments.Parse(toStd(*split)))
            checkAccepted(line, arguments);
        else
            require(!arguments.errorText().empty(), "a refused muxing line says why", line);
    }
    checkConverterLine(text.split(QLatin1Char('\n')));
    return 0;
}
