#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace brivantor {

// One external tool that start-up requires: where it was found and what is said when it is not.
struct TToolLocation {
    QString label;          // e.g. "ffmpeg"
    QString path;           // where it was found, or where it was expected beside the program
    QString missingMessage; // e.g. "Cannot find FFMpeg.exe!"
    bool found = false;
    QString reason; // why the expected file does not count (missing, a folder, not executable)
};

// Finds each tool beside the program first (the program's own folders), then on the search path.
// Where Debian lacks a tool, a stand-in of ours takes its place: the MP4 muxer for MP4Box and
// yt-dlp in youtube-dl compatibility for youtube-dl.
class TToolLocations {
public:
    TToolLocations(const QString& programFolder, const QStringList& searchPath);

    // The folders of the PATH environment variable.
    static QStringList systemSearchPath();
    // True when `path` is an existing regular file that may be executed.
    static bool isUsableProgram(const QString& path);

    QString FFFMpegPath;
    QString FMencoderPath;
    QString FMEncoder64Path;
    QString FMPlayerPath;
    QString FMp4BoxPath;
    QString FMpeCreatorPath;
    QString FYoutubedlPath;
    QString FRenamePath;
    QString FDVDRenamePath;
    QString FConvertPath;

    // The checked tools in the order start-up tests them.
    const std::vector<TToolLocation>& checkedTools() const { return FChecked; }
    // The messages of the missing tools, in the same order.
    QStringList missingMessages() const;

private:
    TToolLocation locate(const QString& label, const QStringList& besideProgram,
                         const QStringList& onSearchPath, const QString& missingMessage);
    // `tool`, or when it was not found, our stand-in for it beside the program (the last checked
    // tool is updated too).
    TToolLocation withStandIn(TToolLocation tool, const QString& standIn, bool standInCanRun);
    QString findOnSearchPath(const QString& name) const;
    QString beside(const QString& relativePath) const;

    QString FProgramFolder;
    QStringList FSearchPath;
    std::vector<TToolLocation> FChecked;
};

} // namespace brivantor
