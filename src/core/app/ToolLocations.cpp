/*
 * Resolves the external tools once, in the constructor, and keeps their paths in public fields.
 * Each tool goes through locate, which tries paths beside the program folder before the search
 * path and appends the outcome to FChecked. withStandIn may then put a helper program in its place
 * and overwrite that last entry, so it must directly follow the locate call it wraps. checkedTools
 * and missingMessages read FChecked in the order the constructor calls locate.
 */
#include "app/ToolLocations.h"

#include <QDir>
#include <QFileInfo>

namespace brivantor {

TToolLocations::TToolLocations(const QString& programFolder, const QStringList& searchPath)
    : FProgramFolder(programFolder), FSearchPath(searchPath) {
    const TToolLocation mencoder =
        locate(QStringLiteral("mencoder"), {QStringLiteral("MEncoder/mencoder")},
               {QStringLiteral("mencoder")}, QStringLiteral("Cannot find Mencoder.exe!"));
    const TToolLocation mplayer =
        locate(QStringLiteral("mplayer"), {QStringLiteral("MEncoder/mplayer")},
               {QStringLiteral("mplayer")}, QStringLiteral("Cannot find Mplayer.exe!"));
    const TToolLocation ffmpeg =
        locate(QStringLiteral("ffmpeg"), {QStringLiteral("FFmpeg/ffmpeg")},
               {QStringLiteral("ffmpeg")}, QStringLiteral("Cannot find FFMpeg.exe!"));
    // A real MP4Box wins; our own muxer stands in for it otherwise.
    const TToolLocation mp4box =
        withStandIn(locate(QStringLiteral("mp4box"), {QStringLiteral("Mp4Box")},
                           {QStringLiteral("MP4Box")}, QStringLiteral("Cannot find Mp4Box.exe!")),
                    QStringLiteral("brivantor-mp4mux"), true);
    // youtube-dl itself, or yt-dlp in youtube-dl compatibility through our small wrapper.
    const TToolLocation youtubedl = withStandIn(
        locate(QStringLiteral("youtube-dl"), {QStringLiteral("youtube-dl/youtube-dl")},
               {QStringLiteral("youtube-dl")}, QStringLiteral("Cannot find youtube-dl.exe!")),
        QStringLiteral("brivantor-ytdl"), !findOnSearchPath(QStringLiteral("yt-dlp")).isEmpty());
    // renametool and dvdrenametool get an empty search-path list, so locate looks for them beside
    // the program only.
    const TToolLocation rename =
        locate(QStringLiteral("renametool"), {QStringLiteral("renametool")}, {},
               QStringLiteral("Cannot find renametool.exe!"));
    const TToolLocation dvdRename =
        locate(QStringLiteral("dvdrenametool"), {QStringLiteral("dvdrenametool")}, {},
               QStringLiteral("Cannot find dvdrenametool.exe!"));
    const TToolLocation convert =
        locate(QStringLiteral("convert"), {QStringLiteral("convert")}, {QStringLiteral("convert")},
               QStringLiteral("Cannot find convert.exe!"));

    FMencoderPath = mencoder.path;
    // The 64-bit MEncoder field takes the same result as MEncoder; there is no separate check.
    FMEncoder64Path = mencoder.path;
    FMPlayerPath = mplayer.path;
    FFFMpegPath = ffmpeg.path;
    FMp4BoxPath = mp4box.path;
    // mp4creator is neither located nor checked: its path is only where it would sit beside the
    // program, and it adds nothing to FChecked.
    FMpeCreatorPath = beside(QStringLiteral("mp4creator"));
    FYoutubedlPath = youtubedl.path;
    FRenamePath = rename.path;
    FDVDRenamePath = dvdRename.path;
    FConvertPath = convert.path;
}

QStringList TToolLocations::systemSearchPath() {
    // Empty entries are dropped, so "/usr/bin::/bin" gives two folders.
    return qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

bool TToolLocations::isUsableProgram(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.isExecutable();
}

QStringList TToolLocations::missingMessages() const {
    QStringList messages;
    for (const TToolLocation& tool : FChecked) {
        if (!tool.found)
            messages << tool.missingMessage;
    }
    return messages;
}

TToolLocation TToolLocations::locate(const QString& label, const QStringList& besideProgram,
                                     const QStringList& onSearchPath,
                                     const QString& missingMessage) {
    // The path starts as the first expected place, so a missing tool still reports where it was
    // expected; an empty list gives the program folder followed by "/".
    TToolLocation tool{label, beside(besideProgram.value(0)), missingMessage, false, {}};
    for (const QString& relative : besideProgram) {
        const QString candidate = beside(relative);
        if (isUsableProgram(candidate)) {
            tool.path = candidate;
            tool.found = true;
        } else if (QFileInfo(candidate).isDir()) {
            // Each existing but unusable candidate overwrites the reason, so the last such
            // candidate names it.
            tool.reason = candidate + QStringLiteral(" is a folder");
        } else if (QFileInfo::exists(candidate)) {
            tool.reason = candidate + QStringLiteral(" is not executable");
        }
        if (tool.found)
            break;
    }
    // The search path is consulted only when no candidate beside the program was usable; the first
    // name found wins.
    for (qsizetype index = 0; !tool.found && index < onSearchPath.size(); ++index) {
        const QString candidate = findOnSearchPath(onSearchPath.at(index));
        if (!candidate.isEmpty()) {
            tool.path = candidate;
            tool.found = true;
        }
    }
    // The generic reason applies only when no candidate existed at all.
    if (!tool.found && tool.reason.isEmpty())
        tool.reason = QStringLiteral("not beside the program nor on the search path");
    FChecked.push_back(tool);
    return tool;
}

TToolLocation TToolLocations::withStandIn(TToolLocation tool, const QString& standIn,
                                          bool standInCanRun) {
    const QString path = beside(standIn);
    if (tool.found || !standInCanRun || !isUsableProgram(path))
        return tool;
    tool.path = path;
    tool.found = true;
    tool.reason.clear();
    // back() is this tool's entry only because locate has just pushed it.
    FChecked.back() = tool;
    return tool;
}

QString TToolLocations::findOnSearchPath(const QString& name) const {
    for (const QString& folder : FSearchPath) {
        const QString candidate = QDir(folder).filePath(name);
        // Folders are tried in PATH order; the first usable file wins and is returned as an
        // absolute path.
        if (isUsableProgram(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

QString TToolLocations::beside(const QString& relativePath) const {
    // The result keeps the program folder as given; it is not made absolute.
    return FProgramFolder + QLatin1Char('/') + relativePath;
}

} // namespace brivantor
