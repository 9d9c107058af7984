/*
 * Holds the fixed label lists that the conversion choices index into. Each list is built once as a
 * function-local static and returned by reference. Row order matters: the row enums in the header
 * and the stored settings refer to positions here, so inserting or reordering a label shifts every
 * later row. The helpers treat any index out of range as no selection, and sizeOfRow parses the
 * width and height out of a VideoSizes label.
 */
#include "settings/ConversionLists.h"

namespace brivantor {

namespace {

// Decimal labels from first to last inclusive; the list is empty when first exceeds last.
QStringList numbered(int first, int last) {
    QStringList result;
    for (int i = first; i <= last; ++i)
        result << QString::number(i);
    return result;
}

} // namespace

const QStringList& TConversionLists::VideoCodecs() {
    // Positions match TVideoCodecRow: "H264" is row 4, "Direct Copy" row 10, "None" row 11 and
    // "AV1" row 14.
    static const QStringList list{"Mpeg 1",      "Mpeg 2", "Xvid", "Mpeg 4",  "H264",
                                  "FLV",         "WMV",    "VP8",  "Huffyuv", "ProRes",
                                  "Direct Copy", "None",   "x265", "VP9",     "AV1"};
    return list;
}

const QStringList& TConversionLists::AudioCodecs() {
    // Positions match TAudioCodecRow, from "Direct Copy" at row 0 to "Flac" at row 11.
    static const QStringList list{"Direct Copy", "Mp3",   "AAC",   "Ogg Vorbis", "WAV",  "AC3",
                                  "Mp2",         "Wmav2", "Speex", "Opus",       "None", "Flac"};
    return list;
}

const QStringList& TConversionLists::Containers() {
    // Positions match TContainerRow, so "MP4" is ctMP4 at row 2 and "WEBM" is ctWEBM at row 7.
    static const QStringList list{"AVI", "MPEG", "MP4", "MOV", "MKV", "FLV", "WMV", "WEBM", "3GP"};
    return list;
}

const QStringList& TConversionLists::Encoders() {
    // Row 0 is MEncoder and row 1 FFmpeg, matching TEncoderRow and the enMEncoder check in
    // ThreadCMD.
    static const QStringList list{"Mencoder", "FFMpeg"};
    return list;
}

const QStringList& TConversionLists::VideoBitrates() {
    // ConversionSettings stores the chosen video bitrate as text rather than as a row of this
    // list.
    static const QStringList list{"64",  "96",   "112",  "128",  "256",  "384",   "512",
                                  "768", "1024", "2000", "4000", "8000", "10000", "12000"};
    return list;
}

const QStringList& TConversionLists::VideoSizes() {
    // Row 0, "Original", has no size, and sizeOfRow refuses it. rowOfLabel and sizeOfRow trim
    // labels first, so blanks inside the quotes do not change their results. Row 6, "352x288", is
    // the default size in LoadSettings.
    static const QStringList list{"Original", "160x112",  "176x144",   "220x176",  "320x240",
                                  "352x240",  "352x288",  "368x208",   "480x272",  "480x320",
                                  "480x360",  "480x480",  "480x576",   "512x384",  "640x480",
                                  "720x480",  "720x576",  "854x480 ",  "960x720",  "960x540",
                                  "1080x720", "1280x720", "1440x1080", "1920x1080"};
    return list;
}

const QStringList& TConversionLists::VideoFPS() {
    // Row 0 keeps the source's frame rate and is the default in LoadSettings.
    static const QStringList list{"Same as source", "8",  "10", "12",    "15", "20", "23.976", "25",
                                  "29.97",          "30", "50", "59.94", "60"};
    return list;
}

const QStringList& TConversionLists::VideoAspects() {
    // Row 0 is "Keep"; LoadSettings defaults to row 1, "4/3".
    static const QStringList list{"Keep", "4/3", "16/9", "1.85", "2.35", "1.3333", "1.7777"};
    return list;
}

const QStringList& TConversionLists::AudioBitrates() {
    // ConversionSettings keeps the audio bitrate as text too, with "128" as its default.
    static const QStringList list{"12",  "32",  "48",  "64",  "80",  "96",  "112",
                                  "128", "160", "192", "224", "256", "320", "620"};
    return list;
}

const QStringList& TConversionLists::AudioChannels() {
    // Row 1, "2", is the default in LoadSettings; row 3 keeps the source's channel count.
    static const QStringList list{"1", "2", "5.1", "Same as source"};
    return list;
}

const QStringList& TConversionLists::AudioSampleRates() {
    // The default row 5 is "44100"; the last row keeps the source's sample rate.
    static const QStringList list{"8000",  "11025", "16000", "22050",
                                  "32000", "44100", "48000", "Same as source"};
    return list;
}

const QStringList& TConversionLists::X264Profiles() {
    // Row 0, "Auto", is the default for each x264 list in LoadSettings.
    static const QStringList list{"Auto", "Baseline", "Main", "High"};
    return list;
}

const QStringList& TConversionLists::X264Presets() {
    static const QStringList list{"Auto",   "Ultrafast", "Superfast", "Veryfast", "Faster", "Fast",
                                  "Medium", "Slow",      "Slower",    "Veryslow", "Placebo"};
    return list;
}

const QStringList& TConversionLists::X264Levels() {
    static const QStringList list{"Auto", "1",   "1b",  "1.1", "1.2", "1.3", "2", "2.1", "2.2",
                                  "3",    "3.1", "3.2", "4",   "4.1", "4.2", "5", "5.1"};
    return list;
}

const QStringList& TConversionLists::X264Tunes() {
    static const QStringList list{"Auto", "Film", "Animation",  "Grain",      "Stillimage",
                                  "PSNR", "SSIM", "Fastdecode", "Zerolatency"};
    return list;
}

const QStringList& TConversionLists::ProResProfiles() {
    // Row 0, "Proxy", is the default ProRes profile.
    static const QStringList list{"Proxy", "LT", "Normal", "HQ"};
    return list;
}

const QStringList& TConversionLists::DeintMethods() {
    // These rows pair with DeintFilters, so adding a method needs a filter at the same position
    // there.
    static const QStringList list{"Yadif=0",         "Yadif=1:1",          "Yadif=3:1",
                                  "Linear Blend",    "Linear Interpole",   "Median Interlacer",
                                  "Cubic Interpole", "Kernel Deinterlace", "Lavcdeint"};
    return list;
}

// The last row is named "Lavcdeint", but MEncoder lost its lavcdeint filter with libavcodec's
// deinterlacer ("Couldn't open video filter 'lavcdeint'"); libpostproc's fd filter is the same
// (-1 4 2 4 -1) filter.
const QStringList& TConversionLists::DeintFilters() {
    // Same length and order as DeintMethods, so a row in one list picks its partner in the other.
    static const QStringList list{"yadif=0,", "yadif=1:1,", "yadif=3:1,", "pp=lb,", "pp=li,",
                                  "pp=md,",   "pp=ci,",     "kerndeint,", "pp=fd,"};
    return list;
}

const QStringList& TConversionLists::RotateModes() {
    // Row 0 does no rotation and is the default in LoadEffects.
    static const QStringList list{"Do not rotate",
                                  "Rotate by 90 degrees clockwise and flip (default).",
                                  "Rotate by 90 degrees clockwise.",
                                  "Rotate by 90 degrees counterclockwise.",
                                  "Rotate by 90 degrees counterclockwise and flip.",
                                  "Rotate by 180 degrees clockwise and flip (default).",
                                  "Rotate by 180 degrees clockwise.",
                                  "Rotate by 180 degrees counterclockwise.",
                                  "Rotate by 180 degrees counterclockwise and flip."};
    return list;
}

const QStringList& TConversionLists::SubtitleCodePages() {
    // There are 25 rows; the last, "None", is row 24.
    static const QStringList list{"Unicode (Unicode)",
                                  "UTF-8 (UTF-8)",
                                  "Western European Languages (ISO-8859-1)",
                                  "Western European Languages with Euro (ISO-8859-15)",
                                  "Slavic/Central European Languages (ISO-8859-2)",
                                  "Turkish, Esperanto, Galician, Maltese (ISO-8859-3)",
                                  "Old Baltic Charset (ISO-8859-4)",
                                  "Cyrillic (ISO-8859-5)",
                                  "Arabic (ISO-8850-6)",
                                  "Modern Greek (ISO-8859-7)",
                                  "Turkish (ISO-8859-9)",
                                  "Baltic (ISO-8859-13)",
                                  "Celtic (ISO-8859-14)",
                                  "Herbew (ISO-8859-8)",
                                  "Russian (KO18-R)'",
                                  "Ukrainian, Belarusian (KO18-U/RU)",
                                  "Simplified Chinese Charset (CP936)",
                                  "Traditional Chinese Charset (BIG5)",
                                  "Japanese Charset (SHIFT-JIS)",
                                  "Korean Charset (CP949)",
                                  "Thai Charset (CP874)",
                                  "Cyrillic Windows (CP1251)",
                                  "Slavic/Central European Languages Windows (CP1250)",
                                  "Arabic Windows (CP1256)",
                                  "None"};
    return list;
}

const QStringList& TConversionLists::SubtitleAutoScales() {
    // Row 0 turns autoscaling off.
    static const QStringList list{"No Autoscale", "Proportinal to video height",
                                  "Proportinal to video width", "Proportinal to video diagonal"};
    return list;
}

const QStringList& TConversionLists::ProcessCounts() {
    // Built from numbers, so row n holds the label n + 1; ThreadCMD counts processes as
    // processNumber + 1 for this reason.
    static const QStringList list = numbered(1, 16);
    return list;
}

const QStringList& TConversionLists::PostEncodeActions() {
    // Rows line up with TPostEncodeAction, from peNothing at 0 to peRestart at 5.
    static const QStringList list{"Nothing",     "Close",   "Open output folder",
                                  "Shutdown PC", "Log Off", "Restart"};
    return list;
}

const QStringList& TConversionLists::OverwriteChoices() {
    static const QStringList list{"Add index", "Skip"};
    return list;
}

QString TConversionLists::label(const QStringList& list, int index) {
    // Negative rows, including the -1 of no selection, give empty text, as does any row past the
    // end.
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

int TConversionLists::rowOrNone(const QStringList& list, int index) {
    return index >= 0 && index < list.size() ? index : -1;
}

int TConversionLists::rowOfLabel(const QStringList& list, const QString& text) {
    // Both sides are trimmed, so " 640x480" finds row 14, and "854x480" finds row 17 even though
    // that label is stored with a trailing blank.
    const QString wanted = text.trimmed();
    for (int row = 0; row < list.size(); ++row) {
        if (list.at(row).trimmed() == wanted)
            return row;
    }
    return -1;
}

bool TConversionLists::sizeOfRow(int row, QString& width, QString& height) {
    // Row 0 and rows past the end return false before any output is touched.
    if (row <= 0 || row >= VideoSizes().size())
        return false;
    // Trimming first keeps a trailing blank out of the height: "854x480 " gives "854" and "480".
    const QStringList parts = VideoSizes().at(row).trimmed().split(QLatin1Char('x'));
    // A label without exactly one "x" is refused, and width and height stay unchanged.
    if (parts.size() != 2)
        return false;
    width = parts.at(0);
    height = parts.at(1);
    return true;
}

} // namespace brivantor
