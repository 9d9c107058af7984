#include "tools/ToolChecks.h"

#include "platform/MediaInfoLibrary.h"
#include "platform/UserPrompt.h"
#include "tools/ToolCodecFragments.h"

#include <QFileInfo>

namespace brivantor {

bool TToolChecks::Refuse(TUserPrompt& prompt, const QString& text) {
    prompt.message(QStringLiteral("Error"), text, TMessageIcon::Error);
    return false;
}

bool TToolChecks::FileExists(TUserPrompt& prompt, const QString& path, const QString& message) {
    return QFileInfo(path).isFile() || Refuse(prompt, message);
}

bool TToolChecks::OutputName(TUserPrompt& prompt, const QString& name) {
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

qint64 TToolChecks::DurationMs(const QString& path) {
    const QString text = TMediaInfoLibrary::instance().get(path, TMediaInfoStream::General, 0,
                                                           QStringLiteral("Duration"));
    bool ok = false;
    const double ms = text.toDouble(&ok);
    return ok && ms > 0 ? static_cast<qint64>(ms) : 0;
}

} // namespace brivantor
