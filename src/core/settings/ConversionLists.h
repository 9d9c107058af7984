#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

// Rows of the video codec list.
enum TVideoCodecRow : int {
    vcMpeg1 = 0,
    vcMpeg2,
    vcXvid,
    vcMpeg4,
    vcH264,
    vcFLV,
    vcWMV,
    vcVP8,
    vcHuffyuv,
    vcProRes,
    vcDirectCopy,
    vcNone,
    vcX265,
    vcVP9,
    vcAV1
};

// Rows of the audio codec list.
enum TAudioCodecRow : int {
    acDirectCopy = 0,
    acMp3,
    acAAC,
    acOggVorbis,
    acWAV,
    acAC3,
    acMp2,
    acWmav2,
    acSpeex,
    acOpus,
    acNone,
    acFlac
};

// Rows of the container list.
enum TContainerRow : int { ctAVI = 0, ctMPEG, ctMP4, ctMOV, ctMKV, ctFLV, ctWMV, ctWEBM, ct3GP };

// Rows of the encoder list.
enum TEncoderRow : int { enMEncoder = 0, enFFMpeg = 1 };

// The fixed lists the conversion choices index into. Their order is part of the stored data: the
// settings file and the profiles keep row numbers, and the command-line builders turn each row
// into a fixed fragment. Labels are what the user sees and what the summaries print.
class TConversionLists {
public:
    static const QStringList& VideoCodecs();
    static const QStringList& AudioCodecs();
    static const QStringList& Containers();
    static const QStringList& Encoders();
    static const QStringList& VideoBitrates();
    static const QStringList& VideoSizes();
    static const QStringList& VideoFPS();
    static const QStringList& VideoAspects();
    static const QStringList& AudioBitrates();
    static const QStringList& AudioChannels();
    static const QStringList& AudioSampleRates();
    static const QStringList& X264Profiles();
    static const QStringList& X264Presets(); // also the x265 presets
    static const QStringList& X264Levels();
    static const QStringList& X264Tunes();
    static const QStringList& ProResProfiles();
    static const QStringList& DeintMethods();
    static const QStringList& DeintFilters(); // MEncoder filter text of each deinterlace row
    static const QStringList& RotateModes();
    static const QStringList& SubtitleCodePages();
    static const QStringList& SubtitleAutoScales();
    static const QStringList& ProcessCounts();
    static const QStringList& PostEncodeActions();
    static const QStringList& OverwriteChoices();

    // The label of a row, or an empty text when no row is selected.
    static QString label(const QStringList& list, int index);
    // The row itself when it exists, otherwise -1 (no selection).
    static int rowOrNone(const QStringList& list, int index);
    // The row whose label equals `text`, blanks around either ignored; -1 when none does.
    static int rowOfLabel(const QStringList& list, const QString& text);
    // Width and height written in a size label such as "640x480"; false for "Original" or when
    // the row does not exist.
    static bool sizeOfRow(int row, QString& width, QString& height);
};

} // namespace brivantor
