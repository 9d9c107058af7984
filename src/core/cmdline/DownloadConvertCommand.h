#pragma once

#include <QString>

namespace brivantor {

struct ConversionSettings;

// The one FFmpeg command that converts a downloaded file with the converter's current settings:
// one pass, no source-list entry, the output beside the "Downloaded" folder in the output folder
// under the downloaded file's name (an existing file is overwritten). Touches no file.
class TDownloadConvertCommand {
public:
    // The argument line for the downloaded file `source`; empty, with `errorText` set, when the
    // settings cannot make a working line (a constant bitrate that cannot be doubled, a path the
    // line cannot carry).
    static QString CreateDownloadConvertCMD(const ConversionSettings& settings,
                                            const QString& source, QString* errorText = nullptr);
    // The same line writing `output` instead of the default output file.
    static QString CreateDownloadConvertCMD(const ConversionSettings& settings,
                                            const QString& source, const QString& output,
                                            QString* errorText);
    // The output file the line writes.
    static QString OutputFile(const ConversionSettings& settings, const QString& source);
};

} // namespace brivantor
