#pragma once

#include <QString>

namespace brivantor {

class TSettingsFile;
struct ConversionSettings;

// The main window's remembered choices that are not conversion settings. The conversion choices
// of the main window (codecs, container, encoder, switches, output folder) are kept with them.
struct TWindowState {
    int ProfileIndex = -1;         // selected row of the main profile list
    QString LastDir;               // folder the add dialogs last opened
    bool ConvertDownloaded = true; // "Convert downloaded videos"
    int ActiveTab = 0;             // 0 converter, 1 downloader, 2 DVD ripper
    int DvdPostEncode = 0;         // row of the DVD tab's "Post-encode action:" list

    // Read at start only, never written here: the settings window owns them.
    bool UpdateOnStart = true; // `Update`: run the update check
    bool DontTrim = true;      // `trim`: the two "Trim" menu entries are off

    static constexpr int TabCount = 3;
    static constexpr int DvdPostEncodeCount = 6;

    bool operator==(const TWindowState&) const = default;

    // `profileCount` bounds the stored profile row; `defaultOutputFolder` and `documentsFolder`
    // are the defaults of `Out` and `LastDir`.
    void LoadWindowState(const TSettingsFile& file, ConversionSettings& settings, int profileCount,
                         const QString& defaultOutputFolder, const QString& documentsFolder);
    void SaveWindowState(TSettingsFile& file, const ConversionSettings& settings) const;
};

} // namespace brivantor
