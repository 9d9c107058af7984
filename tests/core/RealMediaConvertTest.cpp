// Sources with the properties real files have and lavfi clips lack (cover art, RGB and 4:2:2
// pictures, B-frames stored in an AVI, no audio track, a tool that refuses its output), converted
// by `brivantor-cli convert` as a user runs it, each output decoded by FFmpeg.
#include "ConvertRunTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// One stream of a file as ffprobe reads it, with its frames counted by decoding.
struct TStream {
    QString type;
    QString codec;
    QString pixelFormat;
    // ffprobe's nb_read_frames, filled because probe passes -count_frames, or 0 when the entry is
    // missing.
    int frames = 0;
    // The stream's duration entry in seconds, or 0 when ffprobe prints none for the stream.
    double seconds = 0;
};

// The streams of one file, whether it decodes without complaint, and both tools' printed text
// joined so that a failed check can show it.
struct TProbed {
    QList<TStream> streams;
    bool decodes = false;
    QString text;

    // Counts the streams whose codec_type equals the given type, such as "video" or "audio".
    int count(const char* type) const {
        int n = 0;
        for (const TStream& stream : streams)
            n += stream.type == QLatin1String(type) ? 1 : 0;
        return n;
    }
    // Returns the first stream of the type, or a default TStream (empty strings, zero counts) when
    // there is none. A check on a missing stream therefore fails on its values instead of reading
    // out of range.
    TStream first(const char* type) const {
        for (const TStream& stream : streams) {
            if (stream.type == QLatin1String(type))
                return stream;
        }
        return {};
    }
};

// Reads the streams with ffprobe and then decodes the whole file with FFmpeg into the null muxer,
// so a file whose header parses but whose frames do not still shows up.
TProbed probe(const QString& file) {
    TProbed result;
    const TRunResult streams =
        runProgram(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                    QStringLiteral("-show_entries"),
                    QStringLiteral("stream=codec_type,codec_name,pix_fmt,nb_read_frames,duration"),
                    QStringLiteral("-of"), QStringLiteral("json"), file});
    // ffprobe's JSON writes nb_read_frames and duration as strings, hence toString before the
    // number conversion. Output that is not JSON yields an empty object and so no streams.
    const QJsonObject json = QJsonDocument::fromJson(streams.output.toUtf8()).object();
    for (const QJsonValue& value : json.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        result.streams.append({stream.value(QStringLiteral("codec_type")).toString(),
                               stream.value(QStringLiteral("codec_name")).toString(),
                               stream.value(QStringLiteral("pix_fmt")).toString(),
                               stream.value(QStringLiteral("nb_read_frames")).toString().toInt(),
                               stream.value(QStringLiteral("duration")).toString().toDouble()});
    }
    const TRunResult decoded =
        runProgram(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                    QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // At -v error FFmpeg prints only errors, so any printed line marks the file as not decoding,
    // even when the exit code is 0.
    result.decodes = decoded.exitCode == 0 && decoded.output.trimmed().isEmpty();
    result.text = streams.output + decoded.output;
    return result;
}

// `brivantor-cli convert` in a home of its own; the saved settings pick FFmpeg, one process and
// an output folder of the test's, and delete unfinished outputs unless told otherwise.
class RealMediaConvertTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary home with its settings folder, output folder and media
    // folder. Path returns locations inside this home.
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        FEnvironment = isolatedHome(FHome.path());
        for (const char* folder : {"data/Brivantor", "Out", "Media"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
    }

    QString path(const QString& relative) const { return FHome.filePath(relative); }

    // Rows: video 1 "Mpeg 2", 4 "H264", 10 "Direct Copy", 12 "x265"; audio 0 "Direct Copy",
    // 1 "Mp3"; container 0 "AVI", 1 "MPEG", 2 "MP4", 4 "MKV", 7 "WEBM".
    void saveSettings(int videoRow, int audioRow, int containerRow, bool deleteUnfinished = true) {
        // For example, saveSettings(4, 1, 2) writes VEncoder=4, AEncoder=1 and Container=2, which
        // are H264, Mp3 and MP4 by the rows listed above. The "Out" path is written in full, so
        // outputs lands where the outputs helper looks.
        writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                      QStringLiteral("[Options]\nEncoder=1\nVEncoder=%1\nAEncoder=%2\n"
                                     "Container=%3\nSub=0\nOut=%4\nProcessNumber=0\n"
                                     "Unfinished=%5\nplaysound=0\n")
                          .arg(videoRow)
                          .arg(audioRow)
                          .arg(containerRow)
                          .arg(path(QStringLiteral("Out")))
                          .arg(deleteUnfinished ? 1 : 0));
    }

    // Runs the CLI as "convert --no" followed by the arguments, with stdout and stderr merged into
    // output, waiting up to 180 s. A crash returns -1, so it cannot pass for exit code 0 or 1.
    int convert(const QStringList& arguments, QString& output) {
        QProcess cli;
        cli.setProcessEnvironment(FEnvironment);
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.setWorkingDirectory(FHome.path());
        cli.start(builtProgram(QStringLiteral("brivantor-cli")),
                  QStringList{QStringLiteral("convert"), QStringLiteral("--no")} << arguments);
        EXPECT_TRUE(cli.waitForStarted());
        EXPECT_TRUE(cli.waitForFinished(180000));
        output = QString::fromUtf8(cli.readAll());
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }

    // Lists every file under Out, subfolders included, as full paths sorted by name, so the order
    // is the same from run to run.
    QStringList outputs() const {
        QStringList files;
        QDirIterator found(path(QStringLiteral("Out")), QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
        files.sort();
        return files;
    }

    // A picture that is not 4:2:0: 24-bit RGB in an AVI (as Cinepak and raw AVIs decode), and
    // 4:2:2 motion JPEG in QuickTime.
    QString makeRgbSource() {
        // 25 frames of 64x48 at 25 fps for one second, which is the frame count the conversion
        // checks expect back.
        return makeMedia(path(QStringLiteral("Media/rgb.avi")),
                         {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=64x48:rate=25:duration=1"),
                          QStringLiteral("-c:v"), QStringLiteral("rawvideo"),
                          QStringLiteral("-pix_fmt"), QStringLiteral("bgr24")});
    }
    // The same 25-frame picture, as JPEG-range 4:2:2 motion JPEG.
    QString make422Source() {
        return makeMedia(path(QStringLiteral("Media/mjpeg.mov")),
                         {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=64x48:rate=25:duration=1"),
                          QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
                          QStringLiteral("-pix_fmt"), QStringLiteral("yuvj422p")});
    }

    // Removed with its contents when the test ends, so no test sees another's files.
    QTemporaryDir FHome;
    // The environment of the isolated home, passed to every CLI run.
    QProcessEnvironment FEnvironment;
};

// The source holds a 2 s sine tone plus one red frame marked as an attached picture. So ffprobe
// sees a video stream in a file that is still only a song.
TEST_F(RealMediaConvertTest, AnMp3WithCoverArtIsConvertedAsAudioUnderAVideoProfile) {
    const QString song = makeMedia(path(QStringLiteral("Media/song.mp3")),
                                   {QStringLiteral("-f"),
                                    QStringLiteral("lavfi"),
                                    QStringLiteral("-i"),
                                    QStringLiteral("sine=frequency=440:duration=2"),
                                    QStringLiteral("-f"),
                                    QStringLiteral("lavfi"),
                                    QStringLiteral("-i"),
                                    QStringLiteral("color=c=red:size=32x32:duration=1"),
                                    QStringLiteral("-map"),
                                    QStringLiteral("0:a"),
                                    QStringLiteral("-map"),
                                    QStringLiteral("1:v"),
                                    QStringLiteral("-frames:v"),
                                    QStringLiteral("1"),
                                    QStringLiteral("-c:a"),
                                    QStringLiteral("libmp3lame"),
                                    QStringLiteral("-c:v"),
                                    QStringLiteral("mjpeg"),
                                    QStringLiteral("-pix_fmt"),
                                    QStringLiteral("yuvj420p"),
                                    QStringLiteral("-disposition:v"),
                                    QStringLiteral("attached_pic")});
    // Without this the test would pass on a plain MP3 and not exercise cover art at all.
    ASSERT_EQ(probe(song).first("video").codec, QStringLiteral("mjpeg")) << "no cover art";
    saveSettings(4, 1, 2);
    QString output;
    ASSERT_EQ(
        convert({QStringLiteral("--profile"), QStringLiteral("H.264 MP4 720p"), song}, output), 0)
        << output.toStdString();
    // Exactly one file must come out, not a separate file for the picture.
    const QStringList files = outputs();
    ASSERT_EQ(files.size(), 1) << output.toStdString();
    // The profile's audio codec names the file, as for any source without video.
    EXPECT_TRUE(files.first().endsWith(QStringLiteral("/song.m4a"))) << files.first().toStdString();
    const TProbed converted = probe(files.first());
    EXPECT_TRUE(converted.decodes) << converted.text.toStdString();
    EXPECT_EQ(converted.count("video"), 0) << converted.text.toStdString();
    ASSERT_EQ(converted.count("audio"), 1) << converted.text.toStdString();
    // The two seconds of the tone must survive within 0.2 s.
    EXPECT_NEAR(converted.first("audio").seconds, 2.0, 0.2);
}

// Both sources are checked for their pixel formats first, so that a change in FFmpeg's test
// sources cannot make the conversion trivially 4:2:0.
TEST_F(RealMediaConvertTest, RgbAnd422SourcesComeOutAs420) {
    const QStringList sources{makeRgbSource(), make422Source()};
    ASSERT_EQ(probe(sources.at(0)).first("video").pixelFormat, QStringLiteral("bgr24"));
    ASSERT_EQ(probe(sources.at(1)).first("video").pixelFormat, QStringLiteral("yuvj422p"));
    struct TCase {
        const char* name;
        QStringList profile;
        int video, container;
        const char* codec;
    };
    // The first case takes its codecs from a profile. The other two take them from the saved rows:
    // 12 and 4 are x265 in MKV, and 1 and 1 are Mpeg 2 in MPEG.
    const TCase cases[] = {
        {"Phone MP4 480p",
         {QStringLiteral("--profile"), QStringLiteral("Phone MP4 480p")},
         4,
         2,
         "h264"},
        {"x265 in MKV", {}, 12, 4, "hevc"},
        {"MPEG-2 in MPEG", {}, 1, 1, "mpeg2video"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Out is emptied before each case, so the count of two files belongs to that case alone.
        for (const QString& old : outputs())
            QFile::remove(old);
        saveSettings(c.video, 1, c.container);
        QString output;
        ASSERT_EQ(convert(c.profile + sources, output), 0) << output.toStdString();
        const QStringList files = outputs();
        ASSERT_EQ(files.size(), 2) << output.toStdString();
        for (const QString& file : files) {
            SCOPED_TRACE(file.toStdString());
            const TProbed converted = probe(file);
            EXPECT_TRUE(converted.decodes) << converted.text.toStdString();
            const TStream video = converted.first("video");
            EXPECT_EQ(video.codec, QLatin1String(c.codec));
            // yuvj420p is 4:2:0 too (JPEG's full range), as a 4:2:2 JPEG source keeps its range.
            EXPECT_TRUE(video.pixelFormat == QLatin1String("yuv420p") ||
                        video.pixelFormat == QLatin1String("yuvj420p"))
                << video.pixelFormat.toStdString();
            // Both sources hold 25 frames, so 25 out means none were dropped or repeated.
            EXPECT_EQ(video.frames, 25);
        }
    }
}

// The raw AVI gives MEncoder a source it can read. MEncoder then writes the packed Xvid file that
// the conversion copies.
TEST_F(RealMediaConvertTest, ADivxStyleAviWithPackedBFramesIsCopiedIntoMkv) {
    // MEncoder's Xvid writes B-frames packed into the frame before them, as DivX 5 did.
    const QString raw =
        makeMedia(path(QStringLiteral("Media/raw.avi")),
                  {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=160x120:rate=25:duration=2"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=2"),
                   QStringLiteral("-c:v"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                   QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")});
    const QString packed = path(QStringLiteral("Media/divx.avi"));
    const TRunResult made = runProgram(
        QStringLiteral("mencoder"),
        {raw, QStringLiteral("-ovc"), QStringLiteral("xvid"), QStringLiteral("-xvidencopts"),
         QStringLiteral("packed:max_bframes=2:bitrate=300"), QStringLiteral("-oac"),
         QStringLiteral("mp3lame"), QStringLiteral("-o"), packed});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    // Two seconds at 25 fps is 50 frames. More than 40 shows that ffprobe counted the packed
    // file's frames rather than giving 0.
    const int frames = probe(packed).first("video").frames;
    ASSERT_GT(frames, 40);

    // Rows 10 and 0 copy video and audio as they are, into MKV (row 4).
    saveSettings(10, 0, 4);
    QString output;
    ASSERT_EQ(convert({packed}, output), 0) << output.toStdString();
    const QStringList files = outputs();
    ASSERT_EQ(files.size(), 1) << output.toStdString();
    EXPECT_TRUE(files.first().endsWith(QStringLiteral(".mkv")));
    const TProbed copied = probe(files.first());
    EXPECT_EQ(copied.first("video").codec, QStringLiteral("mpeg4"));
    // A copy must keep every frame that ffprobe counted in the packed source.
    EXPECT_EQ(copied.first("video").frames, frames) << copied.text.toStdString();
    EXPECT_EQ(copied.count("audio"), 1);
}

// The first source is made video-only with no audio input, while makeClip's clip is the one given
// first on the command line.
TEST_F(RealMediaConvertTest, AnAudioOnlyProfileNamesTheSourcesWithoutAudioAtTheStart) {
    const QString silent =
        makeMedia(path(QStringLiteral("Media/silent.mp4")),
                  {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=64x48:rate=25:duration=1"), QStringLiteral("-c:v"),
                   QStringLiteral("mpeg4")});
    const QString clip = makeClip(path(QStringLiteral("Media/clip.mp4")), 1);
    saveSettings(4, 1, 2);
    QString output;
    // Exit code 1 with the profile's audio-only output means the run stops once any source lacks
    // audio.
    EXPECT_EQ(convert({QStringLiteral("--profile"), QStringLiteral("MP3 Audio Only"), clip, silent},
                      output),
              1)
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("These files have no audio track, so no "
                                               "audio-only output can be made of them:\n") +
                                silent))
        << output.toStdString();
    // Only the silent source may be listed, so the clip's path must not appear on a line of its
    // own.
    EXPECT_FALSE(output.contains(clip + QLatin1Char('\n'))) << output.toStdString();
    // FFmpeg's complaint about an output without streams must not reach the user.
    EXPECT_FALSE(output.contains(QStringLiteral("Output file #0 does not contain any stream")));
    // Nothing is written, not even for the clip that has audio.
    EXPECT_TRUE(outputs().isEmpty());
}

// FFmpeg refuses MPEG-4 video in WebM after it has written the start of the file, and FLV
// video in MP4 before it has written anything.
TEST_F(RealMediaConvertTest, AFailureQuotesTheErrorLinesAndLeavesNoBrokenOutput) {
    // Rows 3 and 7 put the first case's video in WEBM, and rows 5 and 2 put the second's in MP4.
    // Each case states the prefix the quote starts with and whether a file is left.
    const QString clip = makeClip(path(QStringLiteral("Media/clip.mp4")), 1);
    struct TCase {
        int video, container;
        bool deleteUnfinished;
        const char* error;
        bool kept;
    };
    const TCase cases[] = {
        {3, 7, true, "    [webm @ ", false},
        {3, 7, false, "    [webm @ ", true}, // the user keeps unfinished files
        {5, 2, false, "    [mp4 @ ", false}, // empty: removed whatever the setting
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.error);
        SCOPED_TRACE(c.deleteUnfinished);
        for (const QString& old : outputs())
            QFile::remove(old);
        saveSettings(c.video, 1, c.container, c.deleteUnfinished);
        QString output;
        EXPECT_EQ(convert({clip}, output), 1) << output.toStdString();
        const QStringList lines = output.split(QLatin1Char('\n'));
        // The quote is the run of four-space-indented lines right after this exact line. Without
        // the line the quote cannot be found, so the test stops here.
        const qsizetype failed = lines.indexOf(QStringLiteral("Failed clip.mp4"));
        ASSERT_GE(failed, 0) << output.toStdString();
        // The muxer's error, not the stream map, and not only FFmpeg's closing line.
        QStringList quoted;
        for (qsizetype line = failed + 1;
             line < lines.size() && lines.at(line).startsWith(QStringLiteral("    ")); ++line)
            quoted << lines.at(line);
        // At least three lines are needed: the muxer's own line, the header error and FFmpeg's
        // closing line.
        ASSERT_GE(quoted.size(), 3) << output.toStdString();
        EXPECT_TRUE(quoted.first().startsWith(QLatin1String(c.error))) << output.toStdString();
        EXPECT_TRUE(quoted.contains(
            QStringLiteral("    Could not write header for output file #0 (incorrect codec "
                           "parameters ?): Invalid argument")))
            << output.toStdString();
        EXPECT_EQ(quoted.last(), QStringLiteral("    Conversion failed!")) << output.toStdString();
        // "-> #0:0" is part of FFmpeg's stream-map listing, which must not be quoted.
        EXPECT_FALSE(output.contains(QStringLiteral("-> #0:0"))) << output.toStdString();
        // The summary names the tool's failure, with the same quote, whether the file was
        // removed or kept.
        EXPECT_TRUE(output.contains(QStringLiteral(" (ffmpeg ended with exit code 1)\n") +
                                    quoted.join(QLatin1Char('\n'))))
            << output.toStdString();
        // A kept file must hold the bytes FFmpeg wrote before failing, so any file left is larger
        // than zero.
        const QStringList files = outputs();
        EXPECT_EQ(files.size(), c.kept ? 1 : 0) << files.join(QLatin1Char(' ')).toStdString();
        for (const QString& file : files)
            EXPECT_GT(QFileInfo(file).size(), 0);
    }
}

TEST_F(RealMediaConvertTest, EachDvdProfileMakesWhatDvdauthorTakesInTheSourcesAspect) {
    // Builds a one-second motion JPEG source in 4:2:2 with PCM audio at the given size under
    // Media.
    const auto source = [&](const char* name, const char* size) {
        return makeMedia(
            path(QStringLiteral("Media/") + QLatin1String(name)),
            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("testsrc=size=%1:rate=25:duration=1").arg(QLatin1String(size)),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=duration=1"), QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
             QStringLiteral("-pix_fmt"), QStringLiteral("yuvj422p"), QStringLiteral("-c:a"),
             QStringLiteral("pcm_s16le")});
    };
    // 4:2:2 sources, one of 4:3 and one of 16:9, neither with pixel-aspect data.
    const QString narrow = source("narrow.mov", "160x120");
    // 192x108 reduces to 16:9, and 160x120 above to 4:3.
    const QString wide = source("wide.mov", "192x108");
    struct TCase {
        const char* profile;
        const char* standard;
        int width, height;
        const char* rate;
    };
    // 720x576 at 25/1 for PAL and 720x480 at 30000/1001 for NTSC are the frame sizes and rates DVD
    // video takes.
    const TCase cases[] = {{"MPEG-2 DVD PAL", "PAL", 720, 576, "25/1"},
                           {"MPEG-2 DVD NTSC", "NTSC", 720, 480, "30000/1001"}};
    // The saved rows pick Mpeg 2 in the MPEG container. Each case then passes a DVD profile.
    saveSettings(1, 5, 1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.profile);
        for (const QString& old : outputs())
            QFile::remove(old);
        QString output;
        ASSERT_EQ(
            convert({QStringLiteral("--profile"), QLatin1String(c.profile), narrow, wide}, output),
            0)
            << output.toStdString();
        const QStringList files = outputs();
        ASSERT_EQ(files.size(), 2) << output.toStdString();
        for (const QString& file : files) {
            SCOPED_TRACE(file.toStdString());
            const TRunResult streams = runProgram(
                QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=format_name:stream=codec_name,pix_fmt,width,height,"
                                "r_frame_rate,display_aspect_ratio,sample_rate"),
                 QStringLiteral("-of"), QStringLiteral("compact"), file});
            // In compact output the entries of a stream are joined by "|" in the order asked for.
            // So this one string checks the codec, width and height of the same stream.
            EXPECT_TRUE(
                streams.output.contains(QStringLiteral("codec_name=mpeg2video|width=%1|height=%2|")
                                            .arg(c.width)
                                            .arg(c.height)))
                << streams.output.toStdString();
            EXPECT_TRUE(streams.output.contains(QStringLiteral("|pix_fmt=yuv420p|")))
                << streams.output.toStdString();
            // The DVD muxer's navigation packets show as a stream of their own.
            EXPECT_TRUE(streams.output.contains(QStringLiteral("codec_name=dvd_nav_packet")))
                << streams.output.toStdString();
            EXPECT_TRUE(
                streams.output.contains(QStringLiteral("r_frame_rate=") + QLatin1String(c.rate)))
                << streams.output.toStdString();
            EXPECT_TRUE(streams.output.contains(QStringLiteral("codec_name=ac3|sample_rate=48000")))
                << streams.output.toStdString();
            // The aspect expected follows the source's name, since each output takes its name from
            // its source.
            const bool isWide = file.contains(QStringLiteral("wide"));
            EXPECT_TRUE(
                streams.output.contains(QStringLiteral("display_aspect_ratio=") +
                                        (isWide ? QStringLiteral("16:9") : QStringLiteral("4:3"))))
                << streams.output.toStdString();
            // One disc folder per output and standard, such as "Disc narrow PAL", so the two cases
            // never author into the same folder.
            const QString disc = path(QStringLiteral("Disc ") + QFileInfo(file).completeBaseName() +
                                      QLatin1Char(' ') + QLatin1String(c.standard));
            // dvdauthor takes the standard from the VIDEO_FORMAT environment variable, so it is
            // set to the case's PAL or NTSC.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VIDEO_FORMAT"), QLatin1String(c.standard));
            const TRunResult authored = runProgram(
                QStringLiteral("dvdauthor"),
                {QStringLiteral("-o"), disc, QStringLiteral("-t"), file}, {}, 60000, environment);
            EXPECT_EQ(authored.exitCode, 0) << authored.output.toStdString();
            EXPECT_FALSE(authored.output.contains(QStringLiteral("ERR:")))
                << authored.output.toStdString();
            EXPECT_TRUE(
                authored.output.contains(QStringLiteral("INFO: Aspect ratio: ") +
                                         (isWide ? QStringLiteral("16:9") : QStringLiteral("4:3"))))
                << authored.output.toStdString();
            EXPECT_TRUE(authored.output.contains(QStringLiteral("INFO: MPEG version: mpeg2")))
                << authored.output.toStdString();
            // A non-empty first title set VOB shows that dvdauthor actually wrote the disc.
            EXPECT_TRUE(QFileInfo(disc + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB")).size() > 0);
        }
    }
}

// The brightest luma of each frame, as FFmpeg's signalstats filter measures it.
QList<int> frameBrightness(const QString& file) {
    // The metadata filter prints one block per frame to stdout (file=-), and each block has a YMAX
    // line.
    const TRunResult stats =
        runProgram(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                    QStringLiteral("-vf"),
                    QStringLiteral("signalstats,metadata=print:key=lavfi.signalstats.YMAX:file=-"),
                    QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    QList<int> values;
    for (const QString& line : stats.output.split(QLatin1Char('\n'))) {
        // "YMAX=" is 5 characters, so the number starts at at + 5. Lines without it are skipped,
        // leaving one value per frame in decode order.
        const qsizetype at = line.indexOf(QStringLiteral("YMAX="));
        if (at >= 0)
            values << line.mid(at + 5).trimmed().toInt();
    }
    return values;
}

// With the default audio (AAC), which MEncoder does not encode, "Yes" to the switch still
// burns the subtitles: the audio moves to Mp3 and the user is told. The first cue starts at
// 0 and shows from the first frames on.
TEST_F(RealMediaConvertTest, SubtitlesAreBurntThroughMencoderFromTheFirstCue) {
    // A dark picture that changes every frame, so that MEncoder writes every frame.
    const QString clip = makeMedia(
        path(QStringLiteral("Media/night.mkv")),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=black:size=160x120:rate=25:duration=3,noise=alls=20:allf=t"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=duration=3"), QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
         QStringLiteral("-q:v"), QStringLiteral("3"), QStringLiteral("-c:a"),
         QStringLiteral("pcm_s16le"), QStringLiteral("-ac"), QStringLiteral("2")});
    // Two cues with CRLF line ends: 0 to 1 s and 2 to 2.8 s.
    writeTextFile(path(QStringLiteral("Media/night.srt")),
                  QStringLiteral("1\r\n00:00:00,000 --> 00:00:01,000\r\nFIRST\r\n\r\n"
                                 "2\r\n00:00:02,000 --> 00:00:02,800\r\nSECOND\r\n"));
    // Sub=1 asks for burnt subtitles. Unlike saveSettings, the audio row is set to 2 and the
    // container row to 0, the AVI row.
    writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                  QStringLiteral("[Options]\nEncoder=1\nVEncoder=3\nAEncoder=2\nContainer=0\n"
                                 "Sub=1\nOut=%1\nProcessNumber=0\nUnfinished=1\nplaysound=0\n")
                      .arg(path(QStringLiteral("Out"))));
    QString output;
    QProcess cli;
    cli.setProcessEnvironment(FEnvironment);
    cli.setProcessChannelMode(QProcess::MergedChannels);
    // "--yes" answers the switch question with yes. This run is started directly because the
    // convert helper always passes "--no".
    cli.start(builtProgram(QStringLiteral("brivantor-cli")),
              {QStringLiteral("convert"), QStringLiteral("--yes"), clip});
    ASSERT_TRUE(cli.waitForFinished(180000));
    output = QString::fromUtf8(cli.readAll());
    ASSERT_EQ(cli.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Mencoder cannot encode the audio as AAC here, so "
                                               "the audio codec was changed to Mp3.")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("does not support encoding audio")))
        << output.toStdString();
    const QStringList files = outputs();
    ASSERT_EQ(files.size(), 1) << output.toStdString();
    const TProbed converted = probe(files.first());
    EXPECT_EQ(converted.first("audio").codec, QStringLiteral("mp3"))
        << converted.text.toStdString();
    const QList<int> brightness = frameBrightness(files.first());
    // Three seconds at 25 fps is 75 frames. At least 70 are needed for lit to read up to frame 67.
    ASSERT_GE(brightness.size(), 70);
    // Black frames stay at 16; a burnt cue brings white text. The first cue covers frames 0 to
    // 24, the second 50 to 69; a frame or two of encoder delay is allowed for at each edge.
    const auto lit = [&](int from, int to) {
        // Counts the frames in [from, to) whose brightest luma is above 128, the frames showing
        // white text.
        int count = 0;
        for (int frame = from; frame < to; ++frame)
            count += brightness.at(frame) > 128 ? 1 : 0;
        return count;
    };
    // Frames 3 to 22 lie well inside the first cue, so all 20 must be lit, including the early
    // ones that show the cue from time 0.
    EXPECT_EQ(lit(3, 23), 20) << "the first cue";
    // Frames 30 to 47 fall between the cues, so any lit frame there means a cue showed too long.
    EXPECT_EQ(lit(30, 48), 0);
    // Frames 53 to 67 lie inside the second cue, so all 15 must be lit.
    EXPECT_EQ(lit(53, 68), 15) << "the second cue";
}

} // namespace
