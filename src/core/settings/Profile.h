#pragma once

#include <QString>

namespace brivantor {

class TSettingsFile;
struct ConversionSettings;

// The values of one profile file (section `Main`), as the profile editor shows them: row numbers
// for the fixed lists, label texts for the editable ones. The member initialisers are the
// defaults of missing keys; they make an encodable profile whose size fields match its size row.
struct TProfile {
    int VCodec = 2;
    QString VBitrate = QStringLiteral("1024");
    QString VideoSize = QStringLiteral("512x384");
    QString Width = QStringLiteral("512");
    QString Height = QStringLiteral("384");
    QString FPS = QStringLiteral("25");
    int VAR = 1;
    int ACodec = 1;
    QString ABitrate = QStringLiteral("128");
    int ASR = 5;
    int AChan = 1;
    int Encoder = 1;
    int Container = 2;
    QString CustomAudio;
    QString CustomVideo;

    bool operator==(const TProfile&) const = default;

    // Reads every key; missing or unreadable ones keep their defaults, rows beyond their lists
    // select nothing, and "(PAL)" is removed from the size texts in any letter case together with
    // the blanks it leaves.
    void Read(const TSettingsFile& file);
    // The values of the editor's "Reset Values": Xvid and MP3 through MEncoder at the size row
    // "352x288", with the size fields set to that size. Container and custom texts stay.
    void ResetValues();
    // Writes all fifteen keys.
    void Write(TSettingsFile& file) const;
    // Copies the profile into the conversion settings. The custom texts go to the FFmpeg fields
    // when the profile's encoder is FFmpeg, otherwise to the MEncoder fields; no switch changes.
    void ApplyTo(ConversionSettings& settings) const;
    // The values the editor shows for the current conversion settings.
    static TProfile FromSettings(const ConversionSettings& settings);
};

} // namespace brivantor
