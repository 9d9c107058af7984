/*
 * Drives the brivantor-cli gif, watermark, still and dub commands through runCli and TCliProcess
 * against a temporary home, then checks exit codes, printed text and the files left on disk. SetUp
 * writes a settings file and makes a two-second clip, a 16×16 red PNG and a 1.5-second tone. run()
 * keeps the last stdout and stderr in FOut and FErr for the assertions that follow. The PNG
 * helpers rewrite a real picture's header or data with correct CRCs, so what FFmpeg rejects is the
 * content and not a bad checksum.
 */
#include "ArgvMatch.h"
#include "CliRun.h"
#include "ConvertRunTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// An unreadable or missing file yields an empty array rather than a failure, so callers notice it
// only through later checks.
QByteArray readBinaryFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed assertion here returns from this helper only; the calling test carries on with whatever
// was written.
void writeBinaryFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The CRC of a PNG chunk (type and data), as the format computes it.
quint32 pngCrc(const QByteArray& bytes) {
    // Bitwise form: the register starts at all ones, each byte is folded in low bit first, and the
    // result is inverted at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the constant
        // is XORed in only after a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Writes value most significant byte first over the four bytes at `at`, so 30000 (0x7530) becomes
// 00 00 75 30. The array must already hold at + 4 bytes.
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int index = 0; index < 4; ++index)
        bytes[at + index] = static_cast<char>((value >> (24 - 8 * index)) & 0xFF);
}

// `png` with a sound header claiming `width` × `height` (its checksum right) and, when
// `spoilBody`, its compressed picture data overwritten.
QByteArray craftedPng(QByteArray png, int width, int height, bool spoilBody) {
    // `header` points at the chunk type, so the width sits 4 bytes after it and the height 8. The
    // CRC covers the type plus the 13 data bytes, 17 in all, and follows them directly.
    const qsizetype header = png.indexOf("IHDR");
    putBigEndian(png, header + 4, static_cast<quint32>(width));
    putBigEndian(png, header + 8, static_cast<quint32>(height));
    putBigEndian(png, header + 17, pngCrc(png.mid(header, 17)));
    if (spoilBody) {
        // The IDAT length is read only from the two bytes before the type, the low half of its
        // big-endian length field, so the first data chunk must be under 65536 bytes.
        const qsizetype data = png.indexOf("IDAT");
        const quint32 length =
            static_cast<quint8>(png.at(data - 1)) | (static_cast<quint8>(png.at(data - 2)) << 8);
        // Bytes 0 and 1, the zlib stream header, are kept; every byte after them becomes 0x55.
        for (quint32 index = 2; index < length; ++index)
            png[data + 4 + index] = static_cast<char>(0x55);
        // Recomputing the chunk CRC keeps the checksum valid, so a reader meets the spoiled
        // picture data itself.
        putBigEndian(png, data + 4 + length, pngCrc(png.mid(data, 4 + length)));
    }
    return png;
}

// `brivantor-cli gif|watermark|still|dub` as a user runs them, in a home of their own whose
// saved settings pick Mpeg 4, Mp3, MKV and an output folder of the test's.
class ToolCliTest : public ::testing::Test {
protected:
    // The home holds what the CLI is expected to use: settings under data/Brivantor, temporaries
    // under tmp (checked by temporaries()) and Out as the output folder.
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        for (const char* folder : {"data/Brivantor", "tmp", "Documents", "Out"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        // The [gif] delay of 7 is what the print test finds as "-delay 7" in the conversion line.
        writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                      QStringLiteral("[Options]\nEncoder=1\nVEncoder=3\nAEncoder=1\nContainer=4\n"
                                     "Out=%1\nplaysound=0\n[gif]\ndelay=7\n")
                          .arg(path(QStringLiteral("Out"))));
        // The clip lasts two seconds, so the --end values of 500, 1000 and 1500 in the tests fall
        // inside it.
        FClip = makeClip(path(QStringLiteral("clip.mp4")), 2.0);
        FImage = makeMedia(path(QStringLiteral("logo.png")),
                           {"-f", "lavfi", "-i", "color=red:size=16x16", "-frames:v", "1"});
        FAudio = makeMedia(path(QStringLiteral("new.wav")),
                           {"-f", "lavfi", "-i", "sine=frequency=880:duration=1.5"});
    }

    QString path(const QString& relative) const { return FHome.filePath(relative); }

    // Each call overwrites FOut and FErr, so assertions on the text must follow the run they
    // belong to.
    int run(const QStringList& arguments) {
        const TCliResult result = runCli(arguments, FHome.path());
        FOut = result.out;
        FErr = result.err;
        return result.exitCode;
    }

    // Only files directly in Out are listed; GIFs written beside their source do not show here.
    QStringList outputs() const { return QDir(path(QStringLiteral("Out"))).entryList(QDir::Files); }
    // A missing folder gives an empty list, so a folder never created passes the same as one
    // emptied after the run.
    QStringList temporaries() const {
        return QDir(path(QStringLiteral("tmp/Brivantor")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir FHome;
    QString FClip;
    QString FImage;
    QString FAudio;
    QString FOut;
    QString FErr;
};

TEST_F(ToolCliTest, PrintShowsTheJobsAndRunsNothing) {
    const std::string ffmpeg = ffmpegPath().toStdString();
    const auto at = [this](const char* relative) { return path(relative).toStdString(); };
    // `jobs` is the number of printed command lines; each `runs` entry is a set of arguments that
    // must all appear on one of those lines.
    struct Case {
        QStringList arguments;
        int jobs;
        std::vector<test::TArgv> runs; // each stands in one of the printed lines
    };
    // The gif case starts extraction at 00:00:00.500 at the 320:240 scale used when no size is
    // given, then converts with the saved delay into clip.gif beside the source. Still takes -t
    // 00:00:01.500 from the 1.5-second tone. Dub with wmv first copies the video without audio,
    // then muxes ASF into Out/dubbed.wmv.
    const QList<Case> cases = {
        {{"gif", "--print", "--start", "500", "--end", "1500", FClip},
         2,
         {{ffmpeg, "-y", "-ss", "00:00:00.500", "-i", FClip.toStdString(), "-vf", "scale=320:240"},
          {"-delay", "7"},
          {at("clip.gif")}}},
        {{"watermark", "--print", "--image", FImage, "--name", "marked", "--position", "8", FClip},
         1,
         {{ffmpeg, "-y", "-threads", "0", "-i", FClip.toStdString(), "-i", FImage.toStdString()},
          {at("Out/marked.mkv")}}},
        {{"still", "--print", "--image", FImage, "--name", "movie", FAudio},
         1,
         {{"-f", "image2", "-loop", "1", "-i", FImage.toStdString()},
          {"-t", "00:00:01.500"},
          {at("Out/movie.mkv")}}},
        {{"dub", "--print", "--audio", FAudio, "--name", "dubbed", "--format", "wmv", FClip},
         2,
         {{"-an", "-c:v", "copy"}, {"-f", "asf", at("Out/dubbed.wmv")}}}};
    for (const Case& c : cases) {
        // --print must succeed; FErr is shown when it does not.
        EXPECT_EQ(run(c.arguments), 0) << FErr.toStdString();
        const QStringList lines = FOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.jobs) << FOut.toStdString();
        // Any line may carry a given set of arguments, so jobs printed in another order are still
        // accepted.
        for (const test::TArgv& arguments : c.runs) {
            EXPECT_TRUE(std::any_of(
                lines.cbegin(), lines.cend(),
                [&](const QString& line) { return bool(test::hasArgs(line, arguments)); }))
                << arguments.front() << " ... in " << FOut.toStdString();
        }
        // Position 8 puts the logo in the bottom right corner: the overlay's x and y are the main
        // picture's size less the logo's.
        if (c.arguments.first() == QLatin1String("watermark")) {
            EXPECT_TRUE(QString::fromStdString(test::argAfter(lines.value(0), "-filter_complex"))
                            .endsWith(QStringLiteral(",overlay=main_w-overlay_w:main_h-overlay_h")))
                << FOut.toStdString();
        }
    }
    // After all four prints nothing has been written: no outputs, no temporaries and no GIF beside
    // the clip.
    EXPECT_EQ(outputs(), QStringList());
    EXPECT_EQ(temporaries(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("clip.gif"))));
}

TEST_F(ToolCliTest, RunsWriteTheirOutputs) {
    // --keep-aspect with only --width 40 lets the height follow the clip's shape, and --end 1000
    // keeps the run to one second.
    EXPECT_EQ(run({"gif", "--width", "40", "--keep-aspect", "--end", "1000", FClip}), 0)
        << FErr.toStdString();
    EXPECT_GT(QFileInfo(path(QStringLiteral("clip.gif"))).size(), 0);
    // Completion messages go to stderr, not stdout.
    EXPECT_TRUE(FErr.contains(QStringLiteral("Finished converting to gif.")));
    EXPECT_EQ(run({"dub", "--audio", FAudio, "--name", "dubbed", FClip}), 0) << FErr.toStdString();
    EXPECT_EQ(run({"still", "--image", FImage, "--name", "movie", FAudio}), 0)
        << FErr.toStdString();
    // Dub and still write into Out using the MKV container from the settings. The GIF went beside
    // its source, so only two files appear.
    EXPECT_EQ(outputs(), (QStringList{QStringLiteral("dubbed.mkv"), QStringLiteral("movie.mkv")}));
    EXPECT_EQ(temporaries(), QStringList());
}

TEST_F(ToolCliTest, RefusalsFailuresAndUsage) {
    // A freshly encoded H.264 clip cannot go into the MPEG container, so dub refuses with exit
    // code 1 before anything runs.
    EXPECT_EQ(
        run({"dub", "--audio", FAudio, "--name", "d", "--format", "mpeg",
             makeMedia(path("h264.mp4"),
                       {"-f", "lavfi", "-i", "testsrc=size=64x48:duration=1", "-c:v", "libx264"})}),
        1);
    EXPECT_TRUE(FErr.contains(QStringLiteral("The MPEG format holds only MPEG-1 or MPEG-2 video")))
        << FErr.toStdString();
    // Exit code 1 marks a check that refused the job; the missing image is caught before any
    // encode.
    EXPECT_EQ(
        run({"watermark", "--image", path("none.png"), "--name", "w", "--position", "0", FClip}),
        1);
    EXPECT_TRUE(FErr.contains(QStringLiteral("Cannot find the image file.")));
    // An image FFmpeg cannot read is refused before the encode; nothing is left.
    const QString broken = writeTextFile(path(QStringLiteral("broken.png")), "no image");
    EXPECT_EQ(run({"watermark", "--image", broken, "--name", "w", "--position", "0", FClip}), 1);
    EXPECT_TRUE(FErr.contains(QStringLiteral("Cannot read the image file."))) << FErr.toStdString();
    // Looped for a still video, it would never end: refused before the start.
    EXPECT_EQ(run({"still", "--image", broken, "--name", "movie", FAudio}), 1);
    EXPECT_TRUE(FErr.contains(QStringLiteral("Cannot read the image file."))) << FErr.toStdString();
    EXPECT_EQ(outputs(), QStringList());
    // An existing destination is a question the command cannot answer.
    writeTextFile(path(QStringLiteral("taken.gif")), "mine");
    // The existing destination gives exit code 2, the same as a usage error, and the file keeps
    // its content.
    EXPECT_EQ(run({"gif", "--end", "500", FClip, path("taken.gif")}), 2);
    EXPECT_EQ(readTextFile(path(QStringLiteral("taken.gif"))), QStringLiteral("mine"));
    // Each list lacks or spoils something the parser needs: dub without --name, dub with only
    // --format ogg, watermark without --position, a non-numeric --start and an unknown option.
    // Every one exits with 2.
    for (const QStringList& arguments :
         {QStringList{"dub", "--audio", FAudio, FClip}, QStringList{"dub", "--format", "ogg"},
          QStringList{"watermark", "--image", FImage, "--name", "w", FClip},
          QStringList{"gif", "--start", "x", FClip}, QStringList{"still", "--bogus", FAudio}})
        EXPECT_EQ(run(arguments), 2) << arguments.join(' ').toStdString();
    EXPECT_EQ(temporaries(), QStringList());
}

// The GIF's fields are bounded before anything runs, its rate is the one asked for, and a
// destination in a folder that does not exist yet gets that folder.
TEST_F(ToolCliTest, GifChecksItsSourceAndFieldsAndMakesTheDestinationFolder) {
    // 2000000000 is far above the 16000-pixel limit, so the run stops before FFmpeg starts.
    EXPECT_EQ(run({"gif", "--width", "2000000000", "--height", "2000000000", FClip}), 1);
    EXPECT_TRUE(FErr.contains(QStringLiteral("Width and height must be from 1 to 16000 pixels.")))
        << FErr.toStdString();
    // A zero-byte source is found but cannot be read, and no GIF is left beside it.
    const QString empty = writeTextFile(path(QStringLiteral("empty.mp4")), QString());
    EXPECT_EQ(run({"gif", empty}), 1);
    EXPECT_TRUE(FErr.contains(QStringLiteral("Cannot read the video file."))) << FErr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("empty.gif"))));

    // Neither new nor new/folder exists yet, so the run must create both.
    const QString destination = path(QStringLiteral("new/folder/clip.gif"));
    EXPECT_EQ(run({"gif", "--width", "40", "--height", "30", "--fps", "4", "--end", "1000", FClip,
                   destination}),
              0)
        << FErr.toStdString();
    // Four frames a second over the first second gives exactly four frames, each 40×30.
    const TRunResult frames =
        runProgram(QStringLiteral("identify"), {"-format", "%W %H\n", destination});
    EXPECT_EQ(frames.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList(4, QStringLiteral("40 30")))
        << frames.output.toStdString();
    EXPECT_EQ(temporaries(), QStringList());
}

// Both image tools decode a frame of the picture with FFmpeg before they start: what FFmpeg reads
// is taken whatever its name or MediaInfo say, what it cannot decode is refused at once instead
// of being looped for ever.
TEST_F(ToolCliTest, ImagesAreTakenWhenFFmpegDecodesAFrame) {
    // A pattern PNG written with compression level 0 is the base for both crafted files below.
    const QByteArray png = readBinaryFile(makeMedia(
        path(QStringLiteral("pattern.png")),
        {"-f", "lavfi", "-i", "testsrc=size=32x32", "-frames:v", "1", "-compression_level", "0"}));
    const QString corrupt = path(QStringLiteral("corrupt.png"));
    writeBinaryFile(corrupt, craftedPng(png, 32, 32, true));
    // The huge file's header claims 30000 × 30000 over the 32×32 data, with a correct checksum.
    const QString huge = path(QStringLiteral("huge.png"));
    writeBinaryFile(huge, craftedPng(png, 30000, 30000, false));
    // Both tools must refuse both files with exit code 1 and the same message, and nothing reaches
    // Out.
    for (const QString& image : {corrupt, huge}) {
        EXPECT_EQ(run({"still", "--image", image, "--name", "movie", FAudio}), 1)
            << image.toStdString();
        EXPECT_TRUE(FErr.contains(QStringLiteral("Cannot read the image file.")))
            << FErr.toStdString();
        EXPECT_EQ(
            run({"watermark", "--image", image, "--name", "marked", "--position", "0", FClip}), 1);
        EXPECT_TRUE(FErr.contains(QStringLiteral("Cannot read the image file.")))
            << FErr.toStdString();
    }
    EXPECT_EQ(outputs(), QStringList());

    // A WebP picture, and a PNG whose name FFmpeg would otherwise read as a frame pattern.
    const QString webp =
        makeMedia(path(QStringLiteral("poster.webp")),
                  {"-f", "lavfi", "-i", "color=blue:size=32x32", "-frames:v", "1"});
    const QString percent = path(QStringLiteral("logo%d.png"));
    ASSERT_TRUE(QFile::copy(FImage, percent));
    const QString sale = path(QStringLiteral("50%off.png"));
    ASSERT_TRUE(QFile::copy(FImage, sale));
    // Each of these images must yield both a still video and a watermarked copy with exit code 0.
    for (const QString& image : {webp, percent, sale}) {
        EXPECT_EQ(run({"still", "--image", image, "--name", "movie", FAudio}), 0)
            << image.toStdString() << FErr.toStdString();
        EXPECT_EQ(
            run({"watermark", "--image", image, "--name", "marked", "--position", "8", FClip}), 0)
            << image.toStdString() << FErr.toStdString();
        for (const QString& made : {QStringLiteral("movie.mkv"), QStringLiteral("marked.mkv")}) {
            const QString output = path(QStringLiteral("Out/") + made);
            // A full decode to the null muxer, reporting errors only, shows the output is
            // readable: exit code 0 and no error text.
            const TRunResult decoded = runProgram(QStringLiteral("ffmpeg"),
                                                  {"-v", "error", "-i", output, "-f", "null", "-"});
            EXPECT_EQ(decoded.exitCode, 0) << made.toStdString() << decoded.output.toStdString();
            EXPECT_TRUE(decoded.output.trimmed().isEmpty()) << decoded.output.toStdString();
            // Removing each output lets the next image's runs write under the same names instead
            // of numbered ones.
            EXPECT_TRUE(QFile::remove(output)) << made.toStdString();
        }
    }
}

// The user's own "-t 1" makes a one-second watermarked copy of the two-second clip on purpose:
// the output test takes it, and the file stays.
TEST_F(ToolCliTest, AWatermarkCutByTheUsersOwnOptionsIsKept) {
    // Truncating rewrites the settings without the [gif] section and adds the user's own options,
    // with FCustom2 carrying -t 1.
    QFile settings(path(QStringLiteral("data/Brivantor/Settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(QStringLiteral("[Options]\nEncoder=1\nVEncoder=3\nAEncoder=1\nContainer=4\n"
                                  "Out=%1\nplaysound=0\nFCustom=1\nFCustom2=-t 1\n")
                       .arg(path(QStringLiteral("Out")))
                       .toUtf8());
    settings.close();
    EXPECT_EQ(run({"watermark", "--image", FImage, "--name", "cut", "--position", "0", FClip}), 0)
        << FOut.toStdString() << FErr.toStdString();
    const QString output = path(QStringLiteral("Out/cut.mkv"));
    ASSERT_TRUE(QFileInfo::exists(output)) << FOut.toStdString() << FErr.toStdString();
    const TRunResult probe =
        runProgram(QStringLiteral("ffprobe"),
                   {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", output});
    // The two-second clip comes out at about one second, within 0.1 s, and the run still exits
    // with 0.
    EXPECT_NEAR(probe.output.trimmed().toDouble(), 1.0, 0.1) << probe.output.toStdString();
}

TEST_F(ToolCliTest, InterruptStopsTheRunAndLeavesNothing) {
    // Thirty seconds at 640×480 keep the first step running long enough for the signal to land
    // inside it.
    const QString longClip =
        makeClip(path(QStringLiteral("long.mp4")), 30.0, QStringLiteral("640x480"));
    TCliProcess cli({"gif", "--width", "640", "--height", "480", longClip}, FHome.path());
    // Waiting for the first step's title makes sure SIGINT arrives mid-run, not before FFmpeg
    // starts.
    ASSERT_TRUE(cli.WaitForOutput(QStringLiteral("Video to image sequence")));
    cli.Signal(SIGINT);
    // 130 is 128 plus SIGINT's number 2, the shell convention for a run ended by that signal. The
    // interrupted run must leave neither the GIF nor any temporary.
    EXPECT_EQ(cli.Finish(60000).exitCode, 130);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("long.gif"))));
    EXPECT_EQ(temporaries(), QStringList());
}

} // namespace
