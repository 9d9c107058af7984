/*
 * Builds the rows of the encode matrix: each row names one of the suite's clips, a setter that
 * fills fresh ConversionSettings and ProgramSettings, the codecs ffprobe must report for the
 * output, how long it must play, and optionally the frame, rates, level or subtitle pixels it must
 * show. Helpers in the anonymous namespace compose the setters: `codecs` sets the four common
 * indices and then runs one extra setter, and `expecting` attaches a TEffects to a row once it is
 * built. Each row function returns a new vector, which the test file hands to gtest's
 * parameterized suites, using rowName and PrintTo for test names and failure labels.
 */
#include "EncodeMatrixRows.h"

#include "settings/ConversionLists.h"
#include "settings/Profile.h"
#include "settings/SettingsFile.h"

#include <QTemporaryDir>
#include <cctype>

namespace brivantor::test {

namespace {

// TEffects is the last member of TMatrixCase, after subtitlePixels and tolerance, so setting it in
// the row's own braces would mean spelling out both; taking the row by value and replacing only
// its effects keeps their defaults of -1 and 0.35.
TMatrixCase expecting(TMatrixCase c, const TEffects& effects) {
    c.effects = effects;
    return c;
}

// A setter for the common choices: encoder, video, audio, container.
TChoose codecs(int encoder, int video, int audio, int container, const TChoose& more = {}) {
    // The closure copies the four indices and `more`, so it stays valid after `codecs` returns and
    // can be stored in the row's std::function.
    return [=](ConversionSettings& s, ProgramSettings& p) {
        s.EncoderIndex = encoder;
        s.VideoCodecIndex = video;
        s.AudioCodecIndex = audio;
        s.ContainerIndex = container;
        // The size row is set before `more` runs, so an extra setter such as `scaled` or
        // `filterPieces` can still choose another one.
        s.VideoSizeIndex = 0;
        // The default `more` is an empty std::function, which throws if called, so it is called
        // only when a row passed one.
        if (more)
            more(s, p);
    };
}

// Has the TChoose signature itself, so rows pass it straight to `codecs`.
void twoPass(ConversionSettings& s, ProgramSettings&) {
    s.TwoPass = true;
}

// The row index is captured by value; the rows using it state the rate they expect, for example
// row 6 checked against 48000 Hz for Opus and row 2 against 16000 Hz for Speex.
TChoose sampleRate(int row) {
    return [row](ConversionSettings& s, ProgramSettings&) { s.AudioSampleRateIndex = row; };
}

// The advanced x264 choices both encoders' rows try: CRF with a comma, profile, preset, tune
// and level.
void x264Options(ConversionSettings& s, ProgramSettings&) {
    s.X264Advanced = s.X264UseCRF = true;
    s.X264CRF = QStringLiteral("28,5");
    s.X264ProfileIndex = 2;
    s.X264PresetIndex = 1;
    s.X264TuneIndex = 8;
    s.X264LevelIndex = 13;
}

// The part of the three-second clip from its first to its second second, cropped to 120x100.
void trimmedAndCropped(ConversionSettings& s, ProgramSettings& p) {
    // run() sets DontTrim to true before the row's setter, so only rows using this turn trimming
    // on; run() also gives the "long" clip start 1 and end 2, which is why these rows expect one
    // second from a three-second clip.
    p.DontTrim = false;
    s.Crop = true;
    s.CropW = QStringLiteral("120");
    s.CropH = QStringLiteral("100");
    s.CropX = s.CropY = QStringLiteral("4");
}
// Only the frame is checked; the other fields keep -1 and checkEffects skips them.
const TEffects kCropped{120, 100};

// The size row "320x240", kept as it is or with the height that keeps the clip's aspect.
void scaled(ConversionSettings& s, ProgramSettings&) {
    // Goes through VideoSizeListChange with row 4 instead of assigning VideoSizeIndex, and runs
    // after `codecs` has set that index to 0.
    s.VideoSizeListChange(4);
}
const TEffects kScaled{320, 240};

// The filters and audio pieces both encoders' rows switch on; each row adds its encoder's
// volume, deinterlacer and custom options.
void filterPieces(ConversionSettings& s) {
    // Takes only ConversionSettings, so each row calls it inside its own lambda before its
    // encoder's fields. The crop matches trimmedAndCropped but leaves DontTrim as run() set it, so
    // the whole one-second clip is kept.
    s.Crop = true;
    s.CropW = QStringLiteral("120");
    s.CropH = QStringLiteral("100");
    s.CropX = s.CropY = QStringLiteral("4");
    s.VideoSizeListChange(1);
    s.RotateMode = 2;
    s.EnableDeint = true;
    s.VideoFPSIndex = 4;
    s.VideoAspectIndex = 2;
    s.EnableVolume = true;
    s.AudioSampleRateIndex = 3;
    s.AudioChannelsIndex = 0;
}
// What `filterPieces` does to the 160x120 clip: cropped to 120x100, scaled to 160x112, turned a
// quarter (112x160), 15 frames a second, mono at 22050 Hz, quieter.
const TEffects kFilterEffects{112, 160, 15, 22050, 1, true};

// A source of 161x121 with its size kept: the encoders that need even dimensions get the frame
// rounded down to 160x120, the others the frame as it is.
const TEffects kOddFrame{161, 121};
const TEffects kEvenFrame{160, 120};

// Short aliases for the encoder values, so each row fits on one line.
const int ff = enFFMpeg;
const int me = enMEncoder;

} // namespace

// Replaces each character that is not a letter or digit with an underscore, because gtest accepts
// only those in parameter names: "ff audio-only source mp3" becomes "ff_audio_only_source_mp3".
// The cast to unsigned char keeps std::isalnum defined for bytes above 127. Two names differing
// only in punctuation would give the same test name, which gtest rejects, so row names must stay
// distinct after this mapping.
std::string rowName(const TMatrixCase& row) {
    std::string name = row.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// gtest finds this overload through the namespace of TMatrixCase; without it a failing row would
// be shown as the raw bytes of the struct.
void PrintTo(const TMatrixCase& row, std::ostream* stream) {
    *stream << row.name;
}

// Each row here encodes with FFmpeg and expects one second. The codec names are ffprobe's: Xvid
// gives "mpeg4", WAV gives "pcm_alaw", and direct copy gives "mpeg4" and "mp3" because the src
// clip was made with mpeg4 and libmp3lame. An empty name means no stream, both for vcNone or
// acNone and for the "song" rows, whose source has no picture though they pick Xvid.
std::vector<TMatrixCase> FFmpegCodecRows() {
    return {
        {"ff mpeg1 mp2 mpeg", "src", codecs(ff, vcMpeg1, acMp2, ctMPEG), 1, "mpeg1video", "mp2"},
        {"ff mpeg2 mp2 mpeg", "src", codecs(ff, vcMpeg2, acMp2, ctMPEG), 1, "mpeg2video", "mp2"},
        {"ff xvid mp3 avi", "src", codecs(ff, vcXvid, acMp3, ctAVI), 1, "mpeg4", "mp3"},
        {"ff mpeg4 aac mp4", "src", codecs(ff, vcMpeg4, acAAC, ctMP4), 1, "mpeg4", "aac"},
        {"ff h264 aac mp4", "src", codecs(ff, vcH264, acAAC, ctMP4), 1, "h264", "aac"},
        {"ff flv mp3 flv", "src", codecs(ff, vcFLV, acMp3, ctFLV), 1, "flv1", "mp3"},
        {"ff wmv wmav2 wmv", "src", codecs(ff, vcWMV, acWmav2, ctWMV), 1, "wmv2", "wmav2"},
        {"ff vp8 vorbis webm", "src", codecs(ff, vcVP8, acOggVorbis, ctWEBM), 1, "vp8", "vorbis"},
        {"ff huffyuv wav avi", "src", codecs(ff, vcHuffyuv, acWAV, ctAVI), 1, "huffyuv",
         "pcm_alaw"},
        {"ff prores wav mov", "src", codecs(ff, vcProRes, acWAV, ctMOV), 1, "prores", "pcm_alaw"},
        {"ff copy copy mkv", "src", codecs(ff, vcDirectCopy, acDirectCopy, ctMKV), 1, "mpeg4",
         "mp3"},
        {"ff x265 aac mp4", "src", codecs(ff, vcX265, acAAC, ctMP4), 1, "hevc", "aac"},
        {"ff none mp3", "src", codecs(ff, vcNone, acMp3, ctMP4), 1, "", "mp3"},
        {"ff none copy", "src", codecs(ff, vcNone, acDirectCopy, ctMP4), 1, "", "mp3"},
        {"ff mpeg4 ac3 mkv", "src", codecs(ff, vcMpeg4, acAC3, ctMKV), 1, "mpeg4", "ac3"},
        expecting({"ff mpeg4 opus mkv", "src", codecs(ff, vcMpeg4, acOpus, ctMKV, sampleRate(6)), 1,
                   "mpeg4", "opus"},
                  {.sampleRate = 48000}),
        {"ff mpeg4 flac mkv", "src", codecs(ff, vcMpeg4, acFlac, ctMKV), 1, "mpeg4", "flac"},
        {"ff mpeg4 vorbis mkv", "src", codecs(ff, vcMpeg4, acOggVorbis, ctMKV), 1, "mpeg4",
         "vorbis"},
        {"ff mpeg4 none mov", "src", codecs(ff, vcMpeg4, acNone, ctMOV), 1, "mpeg4", ""},
        {"ff mpeg4 aac 3gp", "src", codecs(ff, vcMpeg4, acAAC, ct3GP), 1, "mpeg4", "aac"},
        expecting({"ff none speex", "src", codecs(ff, vcNone, acSpeex, ctMP4, sampleRate(2)), 1, "",
                   "speex"},
                  {.sampleRate = 16000}),
        {"ff audio-only source mp3", "song", codecs(ff, vcXvid, acMp3, ctAVI), 1, "", "mp3"},
        {"ff audio-only source flac", "song", codecs(ff, vcXvid, acFlac, ctAVI), 1, "", "flac"},
    };
}

// Rows on the src and long clips that add two passes, trimming, x264, x265 and ProRes options,
// constant bitrate, the filter chain and forced aspect to FFmpeg jobs; only the rows wrapped in
// `expecting` also check the frame or audio.
std::vector<TMatrixCase> FFmpegPassAndFilterRows() {
    return {
        expecting({"ff reference lines two pass", "src",
                   codecs(ff, vcH264, acAAC, ctMP4,
                          [](ConversionSettings& s, ProgramSettings& p) {
                              // Two passes with the 320x240 size row: the final output must still
                              // have the scaled frame.
                              s.TwoPass = true;
                              scaled(s, p);
                          }),
                   1, "h264", "aac"},
                  kScaled),
        {"ff xvid two pass", "src", codecs(ff, vcXvid, acMp3, ctAVI, twoPass), 1, "mpeg4", "mp3"},
        {"ff vp8 two pass", "src", codecs(ff, vcVP8, acOggVorbis, ctWEBM, twoPass), 1, "vp8",
         "vorbis"},
        {"ff mpeg2 two pass", "src", codecs(ff, vcMpeg2, acMp2, ctMPEG, twoPass), 1, "mpeg2video",
         "mp2"},
        expecting({"ff trimmed and cropped", "long",
                   codecs(ff, vcMpeg4, acMp3, ctAVI, trimmedAndCropped), 1, "mpeg4", "mp3"},
                  kCropped),
        {"ff x264 options and crf", "src", codecs(ff, vcH264, acAAC, ctMKV, x264Options), 1, "h264",
         "aac"},
        {"ff x265 preset", "src",
         codecs(ff, vcX265, acAAC, ctMKV,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.X265Advanced = true;
                    s.X265PresetIndex = 1;
                }),
         1, "hevc", "aac"},
        expecting({"ff filters and audio pieces", "src",
                   codecs(ff, vcMpeg4, acMp3, ctAVI,
                          [](ConversionSettings& s, ProgramSettings&) {
                              filterPieces(s);
                              // The row expects `quieter`, so this level has to leave the output's
                              // mean more than 3 dB below the source's, as checkEffects measures
                              // with volumedetect.
                              s.VolumeFFmpeg = 50;
                              s.CustomFFmpegVideoOn = s.CustomFFmpegAudioOn = true;
                              s.CustomFFmpegVideo = QStringLiteral("-g 10");
                              s.CustomFFmpegAudio = QStringLiteral("-cutoff 15000");
                              s.CustomFFmpegCommand = QStringLiteral("-map_metadata -1");
                          }),
                   1, "mpeg4", "mp3"},
                  kFilterEffects),
        expecting({"ff force aspect", "src",
                   codecs(ff, vcMpeg4, acMp3, ctAVI,
                          [](ConversionSettings& s, ProgramSettings& p) {
                              scaled(s, p);
                              // Even with ForceAspect on, the row expects exactly 320x240.
                              s.ForceAspect = true;
                          }),
                   1, "mpeg4", "mp3"},
                  kScaled),
        {"ff constant bitrate mpeg", "src",
         codecs(ff, vcMpeg2, acMp2, ctMPEG,
                [](ConversionSettings& s, ProgramSettings&) { s.VideoCBR = true; }),
         1, "mpeg2video", "mp2"},
        {"ff constant bitrate mp4", "src",
         codecs(ff, vcH264, acAAC, ctMP4,
                [](ConversionSettings& s, ProgramSettings&) { s.VideoCBR = true; }),
         1, "h264", "aac"},
        {"ff prores profile", "src",
         codecs(ff, vcProRes, acWAV, ctMOV,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.ProResProfileIndex = 3;
                    s.ProResQuality = 20;
                }),
         1, "prores", "pcm_alaw"},
    };
}

// The two MPEG container rows use the whole three-second "long" clip: run() marks it 1 to 2
// seconds, but DontTrim stays true without trimmedAndCropped, so they expect 3 seconds, and the -1
// is written only to reach the 0.6 tolerance. For the same choices MEncoder's rows expect
// "ffvhuff" and "pcm_s16le" where FFmpeg's expect "huffyuv" and "pcm_alaw".
std::vector<TMatrixCase> MencoderCodecRows() {
    return {
        // MEncoder's MPEG muxer writes nothing for a clip of two seconds or less, and leaves out
        // the last few tenths of a second of longer ones.
        {"me mpeg1 mp3 mpeg", "long", codecs(me, vcMpeg1, acMp3, ctMPEG), 3, "mpeg1video", "mp3",
         -1, 0.6},
        {"me mpeg2 mp2 mpeg", "long", codecs(me, vcMpeg2, acMp2, ctMPEG), 3, "mpeg2video", "mp2",
         -1, 0.6},
        {"me xvid mp3 avi", "src", codecs(me, vcXvid, acMp3, ctAVI), 1, "mpeg4", "mp3"},
        {"me mpeg4 wav avi", "src", codecs(me, vcMpeg4, acWAV, ctAVI), 1, "mpeg4", "pcm_s16le"},
        {"me h264 mp3 mkv", "src", codecs(me, vcH264, acMp3, ctMKV), 1, "h264", "mp3"},
        {"me flv mp3 flv", "src", codecs(me, vcFLV, acMp3, ctFLV), 1, "flv1", "mp3"},
        {"me wmv wmav2 wmv", "src", codecs(me, vcWMV, acWmav2, ctWMV), 1, "wmv2", "wmav2"},
        {"me huffyuv wav avi", "src", codecs(me, vcHuffyuv, acWAV, ctAVI), 1, "ffvhuff",
         "pcm_s16le"},
        {"me mpeg4 mp3 mov", "src", codecs(me, vcMpeg4, acMp3, ctMOV), 1, "mpeg4", "mp3"},
        {"me mpeg4 flac mkv", "src", codecs(me, vcMpeg4, acFlac, ctMKV), 1, "mpeg4", "flac"},
        {"me mpeg4 none 3gp", "src", codecs(me, vcMpeg4, acNone, ct3GP), 1, "mpeg4", ""},
        {"me mpeg4 mp2 avi", "src", codecs(me, vcMpeg4, acMp2, ctAVI), 1, "mpeg4", "mp2"},
        {"me audio-only source", "song", codecs(me, vcXvid, acMp3, ctAVI, twoPass), 1, "", "mp3"},
    };
}

// MEncoder rows whose names mark a chain of jobs; however many jobs the builder makes, check()
// requires a single expected output with these codecs.
std::vector<TMatrixCase> MencoderChainRows() {
    return {
        {"me vp8 ogg chain webm", "src", codecs(me, vcVP8, acOggVorbis, ctWEBM), 1, "vp8",
         "vorbis"},
        {"me xvid ogg chain avi", "src", codecs(me, vcXvid, acOggVorbis, ctAVI), 1, "mpeg4",
         "vorbis"},
        {"me xvid mp4 chain", "src", codecs(me, vcXvid, acMp3, ctMP4), 1, "mpeg4", "mp3"},
        {"me mpeg4 mp4 chain", "src", codecs(me, vcMpeg4, acMp3, ctMP4), 1, "mpeg4", "mp3"},
        {"me h264 mp4 chain", "src", codecs(me, vcH264, acMp3, ctMP4), 1, "h264", "mp3"},
        {"me mp4 chain without audio", "src", codecs(me, vcMpeg4, acNone, ctMP4), 1, "mpeg4", ""},
        {"me mp4 chain then ogg", "src", codecs(me, vcMpeg4, acOggVorbis, ctMP4), 1, "mpeg4",
         "vorbis"},
    };
}

// Encodes the 161x121 clip with the size row `codecs` sets, expecting the frame either unchanged
// or rounded down to 160x120. For a given video codec both encoders agree: MPEG-1, MPEG-2, MPEG-4,
// FLV and VP8 keep 161x121; Xvid, H.264, WMV, HuffYUV, ProRes and x265 give 160x120. The MEncoder
// MPEG-1 and MPEG-2 rows use AVI, since MEncoder's MPEG muxer writes nothing for a one-second
// clip.
std::vector<TMatrixCase> OddSizedSourceRows() {
    return {
        expecting(
            {"odd ff mpeg1", "odd", codecs(ff, vcMpeg1, acMp2, ctMPEG), 1, "mpeg1video", "mp2"},
            kOddFrame),
        expecting(
            {"odd ff mpeg2", "odd", codecs(ff, vcMpeg2, acMp2, ctMPEG), 1, "mpeg2video", "mp2"},
            kOddFrame),
        expecting({"odd ff xvid", "odd", codecs(ff, vcXvid, acMp3, ctAVI), 1, "mpeg4", "mp3"},
                  kEvenFrame),
        expecting({"odd ff mpeg4", "odd", codecs(ff, vcMpeg4, acMp3, ctAVI), 1, "mpeg4", "mp3"},
                  kOddFrame),
        expecting({"odd ff h264", "odd", codecs(ff, vcH264, acAAC, ctMP4), 1, "h264", "aac"},
                  kEvenFrame),
        expecting({"odd ff flv", "odd", codecs(ff, vcFLV, acMp3, ctFLV), 1, "flv1", "mp3"},
                  kOddFrame),
        expecting({"odd ff wmv", "odd", codecs(ff, vcWMV, acWmav2, ctWMV), 1, "wmv2", "wmav2"},
                  kEvenFrame),
        expecting({"odd ff vp8", "odd", codecs(ff, vcVP8, acOggVorbis, ctWEBM), 1, "vp8", "vorbis"},
                  kOddFrame),
        expecting({"odd ff huffyuv", "odd", codecs(ff, vcHuffyuv, acWAV, ctAVI), 1, "huffyuv",
                   "pcm_alaw"},
                  kEvenFrame),
        expecting(
            {"odd ff prores", "odd", codecs(ff, vcProRes, acWAV, ctMOV), 1, "prores", "pcm_alaw"},
            kEvenFrame),
        expecting({"odd ff x265", "odd", codecs(ff, vcX265, acAAC, ctMP4), 1, "hevc", "aac"},
                  kEvenFrame),
        expecting(
            {"odd me mpeg1", "odd", codecs(me, vcMpeg1, acMp3, ctAVI), 1, "mpeg1video", "mp3"},
            kOddFrame),
        expecting(
            {"odd me mpeg2", "odd", codecs(me, vcMpeg2, acMp3, ctAVI), 1, "mpeg2video", "mp3"},
            kOddFrame),
        expecting({"odd me xvid", "odd", codecs(me, vcXvid, acMp3, ctAVI), 1, "mpeg4", "mp3"},
                  kEvenFrame),
        expecting({"odd me mpeg4", "odd", codecs(me, vcMpeg4, acMp3, ctAVI), 1, "mpeg4", "mp3"},
                  kOddFrame),
        expecting({"odd me h264", "odd", codecs(me, vcH264, acMp3, ctMKV), 1, "h264", "mp3"},
                  kEvenFrame),
        expecting({"odd me flv", "odd", codecs(me, vcFLV, acMp3, ctFLV), 1, "flv1", "mp3"},
                  kOddFrame),
        expecting({"odd me wmv", "odd", codecs(me, vcWMV, acWmav2, ctWMV), 1, "wmv2", "wmav2"},
                  kEvenFrame),
        expecting({"odd me vp8", "odd", codecs(me, vcVP8, acOggVorbis, ctWEBM), 1, "vp8", "vorbis"},
                  kOddFrame),
        expecting({"odd me huffyuv", "odd", codecs(me, vcHuffyuv, acWAV, ctAVI), 1, "ffvhuff",
                   "pcm_s16le"},
                  kEvenFrame),
    };
}

// The subtitle rows count bright pixels in frame 12: 0 requires none, as for the gray clip with
// subtitles left off by run(), and a positive count is a minimum.
std::vector<TMatrixCase> MencoderPassFilterAndSubtitleRows() {
    // Makes a setter that turns subtitles on and copies keepStyles into KeepSSAStyles; the "styled
    // file with a font" row is the one passing false.
    const auto subtitles = [](bool keepStyles) {
        return [keepStyles](ConversionSettings& s, ProgramSettings& p) {
            s.EnableSubtitles = true;
            p.KeepSSAStyles = keepStyles;
        };
    };
    return {
        expecting({"me reference lines two pass", "gray",
                   codecs(me, vcXvid, acMp3, ctAVI,
                          [](ConversionSettings& s, ProgramSettings& p) {
                              // Combines two passes, the gray clip's subtitle file, the 320x240
                              // size row and SubtitleCodePageIndex 0, so the row checks both the
                              // scaled frame and at least 20 bright pixels.
                              s.TwoPass = true;
                              s.EnableSubtitles = true;
                              scaled(s, p);
                              p.SubtitleCodePageIndex = 0;
                          }),
                   1, "mpeg4", "mp3", 20},
                  kScaled),
        {"me mpeg4 two pass", "src", codecs(me, vcMpeg4, acMp3, ctAVI, twoPass), 1, "mpeg4", "mp3"},
        {"me h264 two pass", "src", codecs(me, vcH264, acMp3, ctAVI, twoPass), 1, "h264", "mp3"},
        expecting({"me trimmed and cropped", "long",
                   codecs(me, vcMpeg4, acMp3, ctAVI, trimmedAndCropped), 1, "mpeg4", "mp3"},
                  kCropped),
        {"me x264 options and crf", "src", codecs(me, vcH264, acMp3, ctAVI, x264Options), 1, "h264",
         "mp3"},
        expecting({"me filters and audio pieces", "src",
                   codecs(me, vcMpeg4, acMp3, ctAVI,
                          [](ConversionSettings& s, ProgramSettings&) {
                              filterPieces(s);
                              s.DeintMethodIndex = 3;
                              // As with VolumeFFmpeg in the FFmpeg row, this must bring the
                              // output's mean more than 3 dB under the source for the `quieter`
                              // check.
                              s.VolumeMEncoder = -6;
                              s.CustomMEncoderVideoOn = s.CustomMEncoderAudioOn = true;
                              s.CustomMEncoderVideo = QStringLiteral("mbd=2");
                              s.CustomMEncoderAudio = QStringLiteral("q=2");
                              s.CustomMEncoderCommand = QStringLiteral("-noodml");
                          }),
                   1, "mpeg4", "mp3"},
                  kFilterEffects),
        {"me lavcdeint", "src",
         codecs(me, vcMpeg4, acMp3, ctAVI,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.EnableDeint = true;
                    s.DeintMethodIndex = 8;
                }),
         1, "mpeg4", "mp3"},
        expecting({"me kerndeint and scale", "src",
                   codecs(me, vcMpeg4, acMp3, ctAVI,
                          [](ConversionSettings& s, ProgramSettings& p) {
                              s.EnableDeint = true;
                              s.DeintMethodIndex = 7;
                              scaled(s, p);
                              s.ForceAspect = true;
                          }),
                   1, "mpeg4", "mp3"},
                  kScaled),
        {"me no subtitles", "gray", codecs(me, vcMpeg4, acMp3, ctAVI), 1, "mpeg4", "mp3", 0},
        {"me subtitle file", "gray", codecs(me, vcMpeg4, acMp3, ctAVI, subtitles(true)), 1, "mpeg4",
         "mp3", 20},
        {"me styled subtitle file", "styled", codecs(me, vcMpeg4, acMp3, ctAVI, subtitles(true)), 1,
         "mpeg4", "mp3", 20},
        {"me styled file with a font", "styled",
         codecs(me, vcMpeg4, acMp3, ctAVI, subtitles(false)), 1, "mpeg4", "mp3", 20},
        {"me embedded subtitle", "embedded", codecs(me, vcMpeg4, acMp3, ctAVI, subtitles(true)), 1,
         "mpeg4", "mp3", 10},
    };
}

// Neither row calls `codecs`, so the encoder, codecs and size all come from the profile itself.
std::vector<TMatrixCase> ProfileDefaultRows() {
    // The setter holds its own copy of the profile, so it stays usable after `empty` and `reset`
    // go out of scope.
    const auto apply = [](const TProfile& profile) {
        return [profile](ConversionSettings& s, ProgramSettings&) { profile.ApplyTo(s); };
    };
    // The frame the profile's size row names.
    const auto shownSize = [](const TProfile& profile) {
        // Splits a size such as "640x480" into {640, 480}; QStringList::value gives an empty
        // string for a missing part, and toInt turns that or any non-number into 0, which
        // checkEffects would then compare as an expected 0.
        const QStringList sides = profile.VideoSize.split(QLatin1Char('x'));
        return TEffects{sides.value(0).toInt(), sides.value(1).toInt()};
    };
    TProfile empty;
    // A fresh temporary folder holds no file of that name, so Read gets a settings file without
    // any keys; the folder is removed when the function returns, after Read is done with it.
    const QTemporaryDir folder;
    empty.Read(TSettingsFile(folder.filePath(QStringLiteral("no such profile.pdo"))));
    TProfile reset;
    reset.ResetValues();
    // Both rows expect the src clip's length with "mpeg4" and "mp3", at the frame the profile's
    // VideoSize names.
    return {
        expecting({"empty profile", "src", apply(empty), 1, "mpeg4", "mp3"}, shownSize(empty)),
        expecting({"reset profile", "src", apply(reset), 1, "mpeg4", "mp3"}, shownSize(reset)),
    };
}

} // namespace brivantor::test
