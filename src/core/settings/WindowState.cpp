/*
 * Reads and writes the main window's remembered choices, together with its conversion choices, in
 * the sections `Options`, `options` and `dvd` of an open settings file. `LoadWindowState` fills
 * both this state and the given conversion settings and bounds each stored row by its list.
 * `SaveWindowState` writes the same keys back, except `Update` and `trim`, which it only reads.
 */
#include "settings/WindowState.h"

#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/SettingsFile.h"

namespace brivantor {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kOptionsLower = QStringLiteral("options");
const QString kDvd = QStringLiteral("dvd");

// A row inside `[0, rows)` is kept and any other gives -1: with 3 rows, 2 stays 2 while 3 and -5
// give -1, and with 0 rows every row gives -1.
int rowOrNone(int row, qsizetype rows) {
    return row >= 0 && row < rows ? row : -1;
}

} // namespace

void TWindowState::LoadWindowState(const TSettingsFile& file, ConversionSettings& settings,
                                   int profileCount, const QString& defaultOutputFolder,
                                   const QString& documentsFolder) {
    using L = TConversionLists;
    // Bounded by the current profile count, so the list must be filled first: a stored 5 with 3
    // profiles leaves no row selected.
    ProfileIndex =
        rowOrNone(file.readInteger(kOptions, QStringLiteral("Profile"), -1), profileCount);
    settings.VideoCodecIndex =
        L::rowOrNone(L::VideoCodecs(), file.readInteger(kOptions, QStringLiteral("VEncoder"), 2));
    settings.AudioCodecIndex =
        L::rowOrNone(L::AudioCodecs(), file.readInteger(kOptions, QStringLiteral("AEncoder"), 1));
    settings.ContainerIndex =
        L::rowOrNone(L::Containers(), file.readInteger(kOptions, QStringLiteral("Container"), 0));
    settings.EncoderIndex =
        L::rowOrNone(L::Encoders(), file.readInteger(kOptions, QStringLiteral("Encoder"), 0));
    settings.EnableSubtitles = file.readBool(kOptions, QStringLiteral("Sub"), true);
    settings.ExportScript = file.readBool(kOptions, QStringLiteral("Script"), false);
    settings.TwoPass = file.readBool(kOptions, QStringLiteral("TwoPass"), false);
    settings.OutputFolder = file.readString(kOptions, QStringLiteral("Out"), defaultOutputFolder);
    settings.UseSourceFolder = file.readBool(kOptions, QStringLiteral("Source"), false);
    LastDir = file.readString(kOptions, QStringLiteral("LastDir"), documentsFolder);
    ConvertDownloaded = file.readBool(kOptionsLower, QStringLiteral("convertdownloaded"), true);
    // A stored 3 gives -1 here, which the next step turns into the converter tab 0.
    ActiveTab = rowOrNone(file.readInteger(kOptionsLower, QStringLiteral("func"), 0), TabCount);
    if (ActiveTab < 0)
        ActiveTab = 0; // a tab page is always shown
    // Unlike the tab, an out-of-range row stays -1: a stored 6 leaves no post-encode action
    // selected.
    DvdPostEncode =
        rowOrNone(file.readInteger(kDvd, QStringLiteral("postencode"), 0), DvdPostEncodeCount);
    UpdateOnStart = file.readBool(kOptions, QStringLiteral("Update"), true);
    DontTrim = file.readBool(kOptionsLower, QStringLiteral("trim"), true);
}

// No bounds are applied here, so a -1 row is written as -1 and the next load reads it back as "no
// row".
void TWindowState::SaveWindowState(TSettingsFile& file, const ConversionSettings& settings) const {
    file.writeInteger(kOptions, QStringLiteral("VEncoder"), settings.VideoCodecIndex);
    file.writeInteger(kOptions, QStringLiteral("Container"), settings.ContainerIndex);
    file.writeInteger(kOptions, QStringLiteral("AEncoder"), settings.AudioCodecIndex);
    file.writeBool(kOptions, QStringLiteral("Sub"), settings.EnableSubtitles);
    file.writeBool(kOptions, QStringLiteral("Script"), settings.ExportScript);
    file.writeBool(kOptions, QStringLiteral("TwoPass"), settings.TwoPass);
    file.writeString(kOptions, QStringLiteral("Out"), settings.OutputFolder);
    file.writeString(kOptions, QStringLiteral("LastDir"), LastDir);
    file.writeInteger(kOptions, QStringLiteral("Encoder"), settings.EncoderIndex);
    file.writeInteger(kOptions, QStringLiteral("Profile"), ProfileIndex);
    file.writeBool(kOptions, QStringLiteral("Source"), settings.UseSourceFolder);
    file.writeBool(kOptionsLower, QStringLiteral("convertdownloaded"), ConvertDownloaded);
    file.writeInteger(kOptionsLower, QStringLiteral("func"), ActiveTab);
    file.writeInteger(kDvd, QStringLiteral("postencode"), DvdPostEncode);
}

} // namespace brivantor
