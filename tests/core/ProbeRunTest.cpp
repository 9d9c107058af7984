// The probe running the real FFmpeg and MPlayer on small files made for the test.
#include "SourceMediaFixture.h"
#include "TestSupport.h"
#include "sources/FileInfoExtractor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Fixture that builds its media files once for the whole suite in one temporary folder. Each test
// gets a new probe for the ffmpeg and mplayer found on the path, so results never carry over from
// one test to the next through the probe.
class ProbeRunTest : public ::testing::Test {
protected:
    // Runs once before the first test. The static paths set here are read by every test, so a test
    // that rewrote one of these files would change what later tests see.
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        const QString root = folder->path();
        // The file name holds a blank. The two language codes given here come back as "ENG" and
        // "FRE" at the start of the two audio texts checked in the first test.
        twoAudio = makeTwoAudioMkv(root, QStringLiteral("two audio.mkv"), QStringLiteral("eng"),
                                   QStringLiteral("fre"), true);
        audioOnly = makeAudioOnly(root + QStringLiteral("/tone.mp3"));
        movie = makeClip(root + QStringLiteral("/movie.mkv"), 1.5);
        // The .sub and .srt files share movie.mkv's stem, so the subtitle-file test finds both
        // beside it. No other media file here shares that stem.
        writeTextFile(root + QStringLiteral("/movie.sub"), QStringLiteral("{0}{25}Hi\n"));
        writeTextFile(root + QStringLiteral("/movie.srt"),
                      QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\nHi\n\n"));
        garbage = makeGarbage(root + QStringLiteral("/garbage.avi"));
        untagged = makeUntaggedSubtitleMkv(root + QStringLiteral("/untagged.mkv"));
    }
    // Resetting the pointer deletes the folder and everything made in it, including files the
    // tests add.
    static void TearDownTestSuite() { folder.reset(); }

    // The spy is connected before Start, so a done signal is counted even if it comes before wait
    // runs. A count of exactly one means done fires once per run. Because ASSERT inside this void
    // helper returns only from the helper, the calling test keeps going after a failure here.
    void probeFile(const QString& path) {
        QSignalSpy done(&probe, &TFileInfoExtractor::done);
        ASSERT_TRUE(probe.Start(path)) << probe.errorString().toStdString();
        EXPECT_TRUE(probe.IsBusy());
        // Allows thirty seconds for both tools on these small files. A false result means done
        // never came.
        ASSERT_TRUE(done.wait(30000));
        EXPECT_EQ(done.count(), 1);
        EXPECT_FALSE(probe.IsBusy());
    }

    // Takes FFmpeg's path first and MPlayer's second, the same order the failing-start test relies
    // on.
    TFileInfoExtractor probe{toolOnPath(QStringLiteral("ffmpeg")),
                             toolOnPath(QStringLiteral("mplayer"))};

    // Inline statics let the folder and paths live across all tests of the suite without a
    // definition outside the class.
    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline QString twoAudio, audioOnly, movie, garbage, untagged;
};

} // namespace

// Video is FFmpeg stream 0, so the two audio tracks get FFmpeg ids 1 and 2. The MEncoder list
// counts audio tracks alone, from 0. The language code begins each audio text, upper-cased.
TEST_F(ProbeRunTest, MatroskaWithTwoAudioTracksAndASubtitle) {
    probeFile(twoAudio);
    ASSERT_EQ(probe.AudioStreams().size(), 2);
    EXPECT_TRUE(probe.AudioStreams().at(0).startsWith(QStringLiteral("ENG, AAC (LC), 44100 HZ")))
        << probe.AudioStreams().at(0).toStdString();
    EXPECT_TRUE(probe.AudioStreams().at(1).startsWith(QStringLiteral("FRE, AAC (LC), 44100 HZ")));
    EXPECT_EQ(probe.AudioIndexes(), (QList<int>{1, 2}));
    EXPECT_EQ(probe.AudioMencoderIndexes(), (QList<int>{0, 1}));
    EXPECT_EQ(probe.AudioExtensions(),
              (QStringList{QStringLiteral(".m4a"), QStringLiteral(".m4a")}));
    EXPECT_EQ(probe.FFmpegVideoID(), 0);
    EXPECT_EQ(probe.MEncoderVideoID(), 0);
    // Whole seconds with no fraction, unlike the "00:00:00.00" expected for the garbage file.
    EXPECT_EQ(probe.DurationStr(), QStringLiteral("00:00:02"));
    EXPECT_EQ(probe.SubtitleTracks(), QStringList{QStringLiteral("ENG, SUBTITLE (SRT)")});
    EXPECT_EQ(probe.SubtitleTrackIndexes(), QList<int>{0});
    // No .srt or .sub file shares the "two audio" stem, so the list is empty.
    EXPECT_TRUE(probe.SubtitleFiles().isEmpty());
    EXPECT_TRUE(probe.parseError().isEmpty());
}

// MPlayer prints media tags raw. Tags holding lines that look like its stream records (split by
// line feeds, carriage returns and characters FFmpeg does not list) add no stream, change no id
// and do not end the reading early, whichever tag holds them and whichever demuxer reads them.
TEST_F(ProbeRunTest, TagsThatLookLikeStreamRecordsAddNothing) {
    const QString root = folder->path();
    // The chapter file uses FFmpeg's metadata format. Each backslash before a line feed keeps the
    // next line inside the chapter title, so the title carries several record-like lines. The last
    // of them is an audio id that is not a number.
    const QString chapters =
        writeTextFile(root + QStringLiteral("/chapters.txt"),
                      QStringLiteral(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=500\n"
                                     "title=Intro\\\nID_SUBTITLE_ID=6\\\nID_SID_6_LANG=eng\\\n"
                                     "ID_SID_6_NAME=Chapter\\\nID_AUDIO_ID=one\n"));
    // The comment mixes record-like lines with line feeds, a carriage return, a form feed and a
    // vertical tab. None of the ids 4, 5, 7, 8, 9 or 10 belongs to a real stream.
    const QString comment = QStringLiteral(
        "hello\nID_SUBTITLE_ID=9\nID_SID_9_LANG=eng\nID_SID_9_NAME=Fake\nID_AUDIO_ID=7\n"
        "ID_VIDEO_ID=4\nID_CLIP_INFO_N=1\nID_SUBTITLE_ID=10\nID_SID_10_LANG=ita\n"
        "ID_SID_10_NAME=After\na\rID_AUDIO_ID=8\nID_AUDIO_ID=\f3\n\x0bID_VIDEO_ID=5");
    // Copies every stream of twoAudio and takes chapters from the second input. Record-like text
    // goes into the file comment and into the titles of the first video, audio and subtitle
    // streams.
    const QString tagged = makeMedia(
        root + QStringLiteral("/tagged.mkv"),
        {QStringLiteral("-i"), twoAudio, QStringLiteral("-i"), chapters, QStringLiteral("-map"),
         QStringLiteral("0"), QStringLiteral("-map_chapters"), QStringLiteral("1"),
         QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-metadata"),
         QStringLiteral("comment=") + comment, QStringLiteral("-metadata:s:v:0"),
         QStringLiteral("title=Picture\nID_VIDEO_ID=4"), QStringLiteral("-metadata:s:a:0"),
         QStringLiteral("title=Main\nID_AUDIO_ID=5\nID_AUDIO_ID=x"),
         QStringLiteral("-metadata:s:s:0"),
         QStringLiteral("title=Subs\nID_SUBTITLE_ID=7\nID_SID_7_LANG=spa\nID_SID_7_NAME=Fake")});
    probeFile(tagged);
    // The ids are the same as for twoAudio itself. The one subtitle is now named by its title
    // "Subs" rather than by its codec.
    EXPECT_EQ(probe.MEncoderVideoID(), 0);
    EXPECT_EQ(probe.AudioMencoderIndexes(), (QList<int>{0, 1}));
    EXPECT_EQ(probe.SubtitleTracks(), QStringList{QStringLiteral("ENG, SUBS")});
    EXPECT_EQ(probe.SubtitleTrackIndexes(), QList<int>{0});
    // An empty parse error also shows that reading went on past the tags.
    EXPECT_TRUE(probe.parseError().isEmpty()) << probe.parseError().toStdString();

    // MPlayer reads AVI itself and lists its comment as "Comments".
    const QString avi =
        makeMedia(root + QStringLiteral("/tagged.avi"),
                  {QStringLiteral("-i"), movie, QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                   QStringLiteral("-c:a"), QStringLiteral("mp2"), QStringLiteral("-metadata"),
                   QStringLiteral("comment=") + comment});
    probeFile(avi);
    EXPECT_EQ(probe.MEncoderVideoID(), 0);
    // Only the real MP2 track is listed, at MEncoder audio id 1. No subtitle appears even though
    // the comment holds none but audio and video records here.
    EXPECT_EQ(probe.AudioMencoderIndexes(), QList<int>{1});
    EXPECT_TRUE(probe.SubtitleTracks().isEmpty());
    EXPECT_TRUE(probe.parseError().isEmpty()) << probe.parseError().toStdString();
}

// Tags that repeat MPlayer's own records of the file's real streams: MPlayer's line and the tag's
// read alike, yet no stream is hidden and none is listed twice.
TEST_F(ProbeRunTest, TagsRepeatingRealStreamRecordsHideAndRepeatNothing) {
    const QString root = folder->path();
    // Every id in these tags names a real stream: video 0, audio 0 and 1, subtitle 0. The audio
    // title repeats 1 and 0 in reverse order, and the subtitle tag gives "spa" where the real
    // track is "eng".
    const QString tagged = makeMedia(
        root + QStringLiteral("/echo.mkv"),
        {QStringLiteral("-i"), twoAudio, QStringLiteral("-map"), QStringLiteral("0"),
         QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-metadata"),
         QStringLiteral("comment=echo\nID_VIDEO_ID=0\nID_AUDIO_ID=0\nID_AUDIO_ID=1\n"
                        "ID_SUBTITLE_ID=0\nID_SID_0_LANG=eng\nID_SID_0_NAME=Fake"),
         QStringLiteral("-metadata:s:a:1"),
         QStringLiteral("title=Second\nID_AUDIO_ID=1\nID_AUDIO_ID=0"),
         QStringLiteral("-metadata:s:s:0"),
         QStringLiteral("title=Subs\nID_SUBTITLE_ID=0\nID_SID_0_LANG=spa\nID_SID_0_NAME=Fake")});
    probeFile(tagged);
    EXPECT_EQ(probe.MEncoderVideoID(), 0);
    EXPECT_EQ(probe.AudioMencoderIndexes(), (QList<int>{0, 1}));
    // The real language "eng" is kept over the tag's "spa", and the title gives the track's name.
    EXPECT_EQ(probe.SubtitleTracks(), QStringList{QStringLiteral("ENG, SUBS")});
    EXPECT_EQ(probe.SubtitleTrackIndexes(), QList<int>{0});
    EXPECT_TRUE(probe.parseError().isEmpty()) << probe.parseError().toStdString();

    // MPlayer reads AVI itself; its audio is stream 1.
    const QString avi =
        makeMedia(root + QStringLiteral("/echo.avi"),
                  {QStringLiteral("-i"), movie, QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                   QStringLiteral("-c:a"), QStringLiteral("mp2"), QStringLiteral("-metadata"),
                   QStringLiteral("comment=echo\nID_VIDEO_ID=0\nID_AUDIO_ID=1\nID_AUDIO_ID=1")});
    probeFile(avi);
    EXPECT_EQ(probe.MEncoderVideoID(), 0);
    // Audio 1 is listed once, even though the comment names it twice.
    EXPECT_EQ(probe.AudioMencoderIndexes(), QList<int>{1});
}

TEST_F(ProbeRunTest, ASubtitleTrackWithoutALanguageIsListedAsUnd) {
    probeFile(untagged);
    // A subtitle with no language shows as upper-case "UND". Audio with no language reads "Und",
    // as in the audio-only test.
    EXPECT_EQ(probe.SubtitleTracks(), (QStringList{QStringLiteral("UND, SUBTITLE (SRT)"),
                                                   QStringLiteral("GER, SUBTITLE (SRT)")}));
    EXPECT_EQ(probe.SubtitleTrackIndexes(), (QList<int>{0, 1}));
    EXPECT_TRUE(probe.parseError().isEmpty());
}

TEST_F(ProbeRunTest, AudioOnlyFileHasNoVideoIndex) {
    probeFile(audioOnly);
    // -1 marks that there is no video stream, in both numberings.
    EXPECT_EQ(probe.FFmpegVideoID(), -1);
    EXPECT_EQ(probe.MEncoderVideoID(), -1);
    ASSERT_EQ(probe.AudioStreams().size(), 1);
    EXPECT_TRUE(probe.AudioStreams().at(0).startsWith(QStringLiteral("Und, MP3, 44100 HZ")))
        << probe.AudioStreams().at(0).toStdString();
    EXPECT_EQ(probe.AudioExtensions(), QStringList{QStringLiteral(".mp3")});
    EXPECT_EQ(probe.DurationStr(), QStringLiteral("00:00:02"));
}

TEST_F(ProbeRunTest, SubtitleFilesBesideTheSourceAreListedSrtFirst) {
    probeFile(movie);
    const QString stem = folder->path() + QStringLiteral("/movie");
    // Full paths are expected, with .srt before .sub.
    EXPECT_EQ(probe.SubtitleFiles(),
              (QStringList{stem + QStringLiteral(".srt"), stem + QStringLiteral(".sub")}));
    // makeClip was given 1.5 and the expected text is "00:00:01", with no fractional part.
    EXPECT_EQ(probe.DurationStr(), QStringLiteral("00:00:01"));
}

TEST_F(ProbeRunTest, GarbageGivesNoStreamsAndNoDuration) {
    probeFile(garbage);
    EXPECT_TRUE(probe.AudioStreams().isEmpty());
    EXPECT_TRUE(probe.SubtitleTracks().isEmpty());
    EXPECT_EQ(probe.FFmpegVideoID(), -1);
    // With no readable duration the text keeps the hundredths form.
    EXPECT_EQ(probe.DurationStr(), QStringLiteral("00:00:00.00"));
}

TEST_F(ProbeRunTest, ResultsOfTheLastFileAreClearedByTheNextStart) {
    // The same probe runs twice. The empty results for garbage replace what twoAudio gave, so each
    // Start clears the last run's lists and ids instead of adding to them.
    probeFile(twoAudio);
    probeFile(garbage);
    EXPECT_TRUE(probe.AudioStreams().isEmpty());
    EXPECT_TRUE(probe.AudioMencoderIndexes().isEmpty());
    EXPECT_EQ(probe.MEncoderVideoID(), -1);
    // FileName follows the latest Start.
    EXPECT_EQ(probe.FileName(), garbage);
}

// Stand-ins for both tools that never end on their own: only Stop can end them.
TEST_F(ProbeRunTest, StopEndsBothToolsAndDoneStillComes) {
    // exec replaces the shell with sleep, so the child process counted below is the one that must
    // end.
    const QString hanging = writeTextFile(folder->path() + QStringLiteral("/hanging-tool"),
                                          QStringLiteral("#!/bin/sh\nexec sleep 600\n"));
    // Owner read and execute, so the script can run as a program.
    QFile::setPermissions(hanging, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TFileInfoExtractor stuck(hanging, hanging);
    QSignalSpy done(&stuck, &TFileInfoExtractor::done);
    // Children already running before Start are removed from the count, so only the two new tool
    // processes remain.
    const QList<qint64> before = childProcesses(QCoreApplication::applicationPid());
    ASSERT_TRUE(stuck.Start(twoAudio)) << stuck.errorString().toStdString();
    QList<qint64> tools = childProcesses(QCoreApplication::applicationPid());
    for (const qint64 pid : before)
        tools.removeAll(pid);
    ASSERT_EQ(tools.size(), 2);
    // No done within 300 ms shows that the probe waits on its tools rather than finishing on its
    // own.
    EXPECT_FALSE(done.wait(300)) << "the stand-ins do not end by themselves";
    EXPECT_TRUE(stuck.IsBusy());

    // Stop must end both tools and still send done exactly once.
    stuck.Stop();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(stuck.IsBusy());
    // Each tool's process must really end, checked by its pid within ten seconds.
    for (const qint64 tool : tools)
        EXPECT_TRUE(QTest::qWaitFor([&] { return processEnded(tool); }, 10000)) << tool;

    // The same probe runs again at once.
    ASSERT_TRUE(stuck.Start(twoAudio));
    // The spy counts from its creation, so the second run brings the total to two.
    stuck.Stop();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(done.count(), 2);
}

TEST_F(ProbeRunTest, AToolThatCannotStartFailsTheStartAndLeavesNothingRunning) {
    // This FFmpeg path names nothing in the temporary folder. Start fails at once rather than
    // later through done, sets errorString and leaves the probe not busy.
    TFileInfoExtractor noFFmpeg(folder->path() + QStringLiteral("/no-ffmpeg"),
                                toolOnPath(QStringLiteral("mplayer")));
    EXPECT_FALSE(noFFmpeg.Start(twoAudio));
    EXPECT_FALSE(noFFmpeg.errorString().isEmpty());
    EXPECT_FALSE(noFFmpeg.IsBusy());

    TFileInfoExtractor noMPlayer(toolOnPath(QStringLiteral("ffmpeg")),
                                 folder->path() + QStringLiteral("/no-mplayer"));
    EXPECT_FALSE(noMPlayer.Start(twoAudio));
    // The error text names the path of the tool that could not start.
    EXPECT_TRUE(noMPlayer.errorString().contains(QStringLiteral("no-mplayer")));
    EXPECT_FALSE(noMPlayer.IsBusy());
}
