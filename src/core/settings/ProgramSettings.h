#pragma once

#include "settings/FontInfoPair.h"

#include <QString>

namespace brivantor {

class TSettingsFile;

// The program-wide options of the settings window. The member initialisers are the values of a
// fresh `Settings.ini`, except `ProcessNumber`, whose default depends on the machine, and the
// font choice, which depends on the font list.
struct ProgramSettings {
    // "General"
    bool CheckUpdates = true;
    QString DefaultAudioLanguages = QStringLiteral("english;eng;en");
    QString DefaultSubtitleLanguages = QStringLiteral("english;eng;en");

    // "Subtitle"
    int SubtitleCodePageIndex = 0;
    int SubtitleFontIndex = 0;
    int SubtitleAutoScale = 3;
    QString SubtitleDefaultScale = QStringLiteral("15");
    int SubtitlePosition = 100;
    bool KeepSSAStyles = true;

    // "Encoding"
    int ProcessNumber = 0; // row of "1" .. "16"
    bool UseThreads = false;
    int PostEncodeAction = 0; // not stored
    bool DeleteUnfinished = true;
    bool SingleProcessX264 = true;
    bool NoFolderStructure = false;
    bool CopyDate = false;
    bool DontTrim = true;
    bool PlaySound = true;
    int OverwriteChoice = 0; // not stored

    // "Video Downloader"
    QString PreferredFormat = QStringLiteral("mp4, 1920x1080, DASH, video");
    bool DashAudio = true; // not stored: on in every run
    int DownloadCount = 1;
    bool NoDoubleDownload = true;
    bool NoThumbnails = false;
    // Where the watch links of playlist ids point: the site's host, reached over https. Kept in
    // Settings.ini only; a value that names its own scheme ("http://127.0.0.1:8000") is used as
    // written.
    QString WatchHost = DefaultWatchHost();

    // The "Fonts:" list; `SubtitleFontIndex` indexes it.
    TFontInfoList FFontInfos;
    // The font row chosen when none is stored, and by "Reset".
    int FDefaultFontIndex = 0;

    static constexpr int SubtitlePositionMax = 100;
    static constexpr int DownloadCountMin = 1;
    static constexpr int DownloadCountMax = 8;

    bool operator==(const ProgramSettings&) const = default;

    // The video site's own host.
    static QString DefaultWatchHost() { return QStringLiteral("www.youtube.com"); }

    // The stored default of `ProcessNumber`: (processors, limited to 1..16) - 1.
    static int DefaultProcessNumber(int processors);
    // The row the settings window preselects before loading: (processors - 1), at most row 7.
    static int InitialProcessNumber(int processors);

    // Fills the font list and selects `defaultRow` (the first font when it is out of range); an
    // empty list selects nothing. `defaultRow` is also the row of a fresh install and of "Reset".
    void SetFontList(const TFontInfoList& fonts, int defaultRow = 0);
    void LoadProgramSettings(const TSettingsFile& file, int processors);
    void SaveProgramSettings(TSettingsFile& file) const;
    // The settings window's "Reset" (after the user agreed).
    void Reset(int processors);
    // The process-count "Reset": one process per logical processor.
    void ResetProcessNumber(int processors);

    // Number of parallel encoder processes the choice stands for, at least 1.
    int processCount() const;
    // File and name of the selected font; empty when none is selected.
    QString fontFilePath() const;
    QString fontName() const;
};

} // namespace brivantor
