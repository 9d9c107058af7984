// The probe running the real FFmpeg and MPlayer on small files made for the test.
#include "SourceMediaFixture.h"
#include "TestSupport.h"
#include "sources/FileInfoExtractor.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace brivantor;
using namespace brivantor::test;

namespace {

class ProbeRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        const QString root = folder->path();
        twoAudio = makeTwoAudioMkv(root, QStringLiteral("two audio.mkv"), QStringLiteral("eng"),
                                   QStringLiteral("fre"), true);
        audioOnly = makeAudioOnly(root + QStringLiteral("/tone.mp3"));
        movie = makeClip(root + QStringLiteral("/movie.mkv"), 1.5);
        writeTextFile(root + QStringLiteral("/movie.sub"), QStringLiteral("{0}{25}Hi\n"));
        writeTextFile(root + QStringLiteral("/movie.srt"),
                      QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\nHi\n\n"));
        garbage = makeGarbage(root + QStringLiteral("/garbage.avi"));
        untagged = makeUntaggedSubtitleMkv(root + QStringLiteral("/untagged.mkv"));
    }
    static void TearDownTestSuite() { folder.reset(); }

    void probeFile(const QString& path) {
        QSignalSpy done(&probe, &TFileInfoExtractor::done);
        ASSERT_TRUE(probe.Start(path)) << probe.errorString().toStdString();
        EXPECT_TRUE(probe.IsBusy());
        ASSERT_TRUE(done.wait(30000));
        EXPECT_EQ(done.count(), 1);
        EXPECT_FALSE(probe.IsBusy());
    }

    TFileInfoExtractor probe{toolOnPath(QStringLiteral("ffmpeg")),
                             toolOnPath(QStringLiteral("mplayer"))};

    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline QString twoAudio, audioOnly, movie, garbage, untagged;
};

} // namespace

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
    EXPECT_EQ(probe.DurationStr(), QStringLiteral("00:00:02"));
    EXPECT_EQ(probe.SubtitleTracks(), QStringList{QStringLiteral("ENG, SUBTITLE (SRT)")});
    EXPECT_EQ(probe.SubtitleTrackIndexes(), QList<int>{0});
    EXPECT_TRUE(probe.SubtitleFiles().isEmpty());
    EXPECT_TRUE(probe.parseError().isEmpty());
}

TEST_F(ProbeRunTest, ASubtitleTrackWithoutALanguageIsListedAsUnd) {
    probeFile(untagged);
    EXPECT_EQ(probe.SubtitleTracks(), (QStringList{QStringLiteral("UND, SUBTITLE (SRT)"),
                                                   QStringLiteral("GER, SUBTITLE (SRT)")}));
    EXPECT_EQ(probe.SubtitleTrackIndexes(), (QList<int>{0, 1}));
    EXPECT_TRUE(probe.parseError().isEmpty());
}

TEST_F(ProbeRunTest, AudioOnlyFileHasNoVideoIndex) {
    probeFile(audioOnly);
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
    EXPECT_EQ(probe.SubtitleFiles(),
              (QStringList{stem + QStringLiteral(".srt"), stem + QStringLiteral(".sub")}));
    EXPECT_EQ(probe.DurationStr(), QStringLiteral("00:00:01"));
}

TEST_F(ProbeRunTest, GarbageGivesNoStreamsAndNoDuration) {
    probeFile(garbage);
    EXPECT_TRUE(probe.AudioStreams().isEmpty());
    EXPECT_TRUE(probe.SubtitleTracks().isEmpty());
    EXPECT_EQ(probe.FFmpegVideoID(), -1);
    EXPECT_EQ(probe.DurationStr(), QStringLiteral("00:00:00.00"));
}

TEST_F(ProbeRunTest, ResultsOfTheLastFileAreClearedByTheNextStart) {
    probeFile(twoAudio);
    probeFile(garbage);
    EXPECT_TRUE(probe.AudioStreams().isEmpty());
    EXPECT_TRUE(probe.AudioMencoderIndexes().isEmpty());
    EXPECT_EQ(probe.MEncoderVideoID(), -1);
    EXPECT_EQ(probe.FileName(), garbage);
}

TEST_F(ProbeRunTest, StopEndsBothToolsAndDoneStillComes) {
    QSignalSpy done(&probe, &TFileInfoExtractor::done);
    ASSERT_TRUE(probe.Start(twoAudio));
    probe.Stop();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(probe.IsBusy());
    // The probe can be used again at once.
    probeFile(audioOnly);
    EXPECT_EQ(probe.AudioStreams().size(), 1);
}

TEST_F(ProbeRunTest, AToolThatCannotStartFailsTheStartAndLeavesNothingRunning) {
    TFileInfoExtractor noFFmpeg(folder->path() + QStringLiteral("/no-ffmpeg"),
                                toolOnPath(QStringLiteral("mplayer")));
    EXPECT_FALSE(noFFmpeg.Start(twoAudio));
    EXPECT_FALSE(noFFmpeg.errorString().isEmpty());
    EXPECT_FALSE(noFFmpeg.IsBusy());

    TFileInfoExtractor noMPlayer(toolOnPath(QStringLiteral("ffmpeg")),
                                 folder->path() + QStringLiteral("/no-mplayer"));
    EXPECT_FALSE(noMPlayer.Start(twoAudio));
    EXPECT_TRUE(noMPlayer.errorString().contains(QStringLiteral("no-mplayer")));
    EXPECT_FALSE(noMPlayer.IsBusy());
}
