/*
 * Loads, saves and resets the program-wide options in Settings.ini, and holds the font list that
 * SubtitleFontIndex points into. Values that pick a list row are checked against that list's size
 * on load and become -1 when out of range. Counts and positions are clamped with qBound instead.
 * SetFontList should run before LoadProgramSettings and Reset, since both use FDefaultFontIndex
 * and the font list size. PostEncodeAction is only reset here, and OverwriteChoice is not touched
 * at all.
 */
#include "settings/ProgramSettings.h"

#include "settings/ConversionLists.h"
#include "settings/SettingsFile.h"

#include <QtGlobal>

namespace brivantor {

namespace {

// Some keys live under "Options" and others under lower-case "options". Each key is read and
// written under the same section name.
const QString kOptions = QStringLiteral("Options");
const QString kOptionsLower = QStringLiteral("options");
// The highest process count, matching the "1" .. "16" rows of ProcessNumber.
constexpr int kMaxProcesses = 16;

// The default is range-checked too. Example: with 16 rows a stored 20 gives -1, and a missing key
// with default 3 gives 3. An empty font list with default -1 stays -1.
int readRow(const TSettingsFile& file, const QString& key, int defaultRow, qsizetype rows) {
    const int row = file.readInteger(kOptions, key, defaultRow);
    return row >= 0 && row < rows ? row : -1;
}

} // namespace

// Example: 8 processors give row 7 (that is, "8"), 32 give 15, and 0 gives 0.
int ProgramSettings::DefaultProcessNumber(int processors) {
    return qBound(1, processors, kMaxProcesses) - 1;
}

// Example: 4 processors give row 3, 12 give 7, and 0 or fewer give 0.
int ProgramSettings::InitialProcessNumber(int processors) {
    return qBound(0, processors - 1, 7);
}

void ProgramSettings::SetFontList(const TFontInfoList& fonts, int defaultRow) {
    FFontInfos = fonts;
    if (FFontInfos.isEmpty())
        FDefaultFontIndex = -1;
    else
        FDefaultFontIndex = defaultRow >= 0 && defaultRow < FFontInfos.size() ? defaultRow : 0;
    // The default font is selected at once, so a later Load or Reset starts from it.
    SubtitleFontIndex = FDefaultFontIndex;
}

void ProgramSettings::LoadProgramSettings(const TSettingsFile& file, int processors) {
    ProcessNumber = readRow(file, QStringLiteral("ProcessNumber"), DefaultProcessNumber(processors),
                            TConversionLists::ProcessCounts().size());
    SubtitleCodePageIndex =
        readRow(file, QStringLiteral("LangID"), 0, TConversionLists::SubtitleCodePages().size());
    SubtitleFontIndex =
        readRow(file, QStringLiteral("FontIndex"), FDefaultFontIndex, FFontInfos.size());
    SubtitleAutoScale = readRow(file, QStringLiteral("Autoscale"), 3,
                                TConversionLists::SubtitleAutoScales().size());
    SubtitleDefaultScale =
        file.readString(kOptions, QStringLiteral("DefScale"), QStringLiteral("15"));
    // Example: a stored 150 becomes 100, and -5 becomes 0.
    SubtitlePosition =
        qBound(0, file.readInteger(kOptions, QStringLiteral("SubPos"), 100), SubtitlePositionMax);
    KeepSSAStyles = file.readBool(kOptions, QStringLiteral("SubSSA"), true);
    SingleProcessX264 = file.readBool(kOptions, QStringLiteral("x264"), true);
    CheckUpdates = file.readBool(kOptions, QStringLiteral("Update"), true);
    UseThreads = file.readBool(kOptions, QStringLiteral("UseThreads"), false);
    DeleteUnfinished = file.readBool(kOptions, QStringLiteral("Unfinished"), true);
    NoFolderStructure = file.readBool(kOptions, QStringLiteral("FolderStruct"), false);
    CopyDate = file.readBool(kOptions, QStringLiteral("copydate"), false);
    DontTrim = file.readBool(kOptionsLower, QStringLiteral("trim"), true);
    PlaySound = file.readBool(kOptionsLower, QStringLiteral("playsound"), true);
    PreferredFormat = file.readString(kOptionsLower, QStringLiteral("downloadformat"),
                                      QStringLiteral("mp4, 1920x1080, DASH, video"));
    // Example: 0 becomes 1, and 12 becomes 8.
    DownloadCount = qBound(DownloadCountMin,
                           file.readInteger(kOptionsLower, QStringLiteral("downloadcount"), 1),
                           DownloadCountMax);
    NoDoubleDownload = file.readBool(kOptionsLower, QStringLiteral("doubledownload"), true);
    NoThumbnails = file.readBool(kOptionsLower, QStringLiteral("noimg"), false);
    // Surrounding blanks are dropped, and an empty or blank-only value falls back to the default
    // host.
    WatchHost =
        file.readString(kOptionsLower, QStringLiteral("watchhost"), DefaultWatchHost()).trimmed();
    if (WatchHost.isEmpty())
        WatchHost = DefaultWatchHost();
    DefaultAudioLanguages =
        file.readString(kOptionsLower, QStringLiteral("defaud"), QStringLiteral("english;eng;en"));
    DefaultSubtitleLanguages =
        file.readString(kOptionsLower, QStringLiteral("defsub"), QStringLiteral("english;eng;en"));
}

void ProgramSettings::SaveProgramSettings(TSettingsFile& file) const {
    // Rows are written as held. A -1 reads back as -1, because readRow rejects negative rows.
    file.writeInteger(kOptions, QStringLiteral("ProcessNumber"), ProcessNumber);
    file.writeInteger(kOptions, QStringLiteral("LangID"), SubtitleCodePageIndex);
    file.writeInteger(kOptions, QStringLiteral("FontIndex"), SubtitleFontIndex);
    file.writeInteger(kOptions, QStringLiteral("Autoscale"), SubtitleAutoScale);
    file.writeString(kOptions, QStringLiteral("DefScale"), SubtitleDefaultScale);
    file.writeInteger(kOptions, QStringLiteral("SubPos"), SubtitlePosition);
    file.writeBool(kOptions, QStringLiteral("SubSSA"), KeepSSAStyles);
    file.writeBool(kOptions, QStringLiteral("x264"), SingleProcessX264);
    file.writeBool(kOptions, QStringLiteral("Update"), CheckUpdates);
    file.writeBool(kOptions, QStringLiteral("UseThreads"), UseThreads);
    file.writeBool(kOptions, QStringLiteral("Unfinished"), DeleteUnfinished);
    file.writeBool(kOptions, QStringLiteral("FolderStruct"), NoFolderStructure);
    file.writeBool(kOptions, QStringLiteral("copydate"), CopyDate);
    file.writeBool(kOptionsLower, QStringLiteral("trim"), DontTrim);
    file.writeBool(kOptionsLower, QStringLiteral("playsound"), PlaySound);
    file.writeString(kOptionsLower, QStringLiteral("downloadformat"), PreferredFormat);
    file.writeInteger(kOptionsLower, QStringLiteral("downloadcount"), DownloadCount);
    file.writeBool(kOptionsLower, QStringLiteral("doubledownload"), NoDoubleDownload);
    file.writeBool(kOptionsLower, QStringLiteral("noimg"), NoThumbnails);
    // The host is always written, so the default appears in the file after the first save.
    file.writeString(kOptionsLower, QStringLiteral("watchhost"), WatchHost);
    file.writeString(kOptionsLower, QStringLiteral("defaud"), DefaultAudioLanguages);
    file.writeString(kOptionsLower, QStringLiteral("defsub"), DefaultSubtitleLanguages);
}

// Fields not set here, such as SubtitleAutoScale, KeepSSAStyles and the downloader options, keep
// their values.
void ProgramSettings::Reset(int processors) {
    ResetProcessNumber(processors);
    UseThreads = false;
    CheckUpdates = true;
    SubtitleCodePageIndex = 0;
    SubtitleFontIndex = FDefaultFontIndex;
    SubtitleDefaultScale = QStringLiteral("15");
    SubtitlePosition = 100;
    PostEncodeAction = 0;
}

void ProgramSettings::ResetProcessNumber(int processors) {
    // More logical processors than list rows still choose the last row: a choice of no row
    // would leave the batch without a process to run on.
    ProcessNumber = DefaultProcessNumber(processors);
}

int ProgramSettings::processCount() const {
    // Example: ProcessNumber 3 gives 4 processes, and -1 gives 1.
    return qMax(1, ProcessNumber + 1);
}

QString ProgramSettings::fontFilePath() const {
    // The range check covers -1 and a font list shorter than the stored row.
    return SubtitleFontIndex >= 0 && SubtitleFontIndex < FFontInfos.size()
               ? FFontInfos.at(SubtitleFontIndex).FontFilePath
               : QString();
}

QString ProgramSettings::fontName() const {
    return SubtitleFontIndex >= 0 && SubtitleFontIndex < FFontInfos.size()
               ? FFontInfos.at(SubtitleFontIndex).FontName
               : QString();
}

} // namespace brivantor
