// The player on real MPlayer, drawing into a native window of a real X server, on clips with a
// keyframe every second.
#include "ArgvMatch.h"
#include "TestSupport.h"
#include "log/AppLog.h"
#include "player/Player.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

using namespace brivantor;

namespace {

// Encodes a test pattern of the given length in MPEG-4, by default with a 440 Hz sine cut to the
// same length by -shortest. At 25 frames per second, -g 25 puts a keyframe at each whole second,
// which the seek tests rely on to land within a second of the target.
QString makeKeyframedClip(const QString& path, int seconds, bool withAudio = true) {
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=160x120:rate=25:duration=%1").arg(seconds)};
    if (withAudio)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds)
                  << QStringLiteral("-shortest");
    arguments << QStringLiteral("-c:v") << QStringLiteral("mpeg4") << QStringLiteral("-g")
              << QStringLiteral("25");
    return test::makeMedia(path, arguments);
}

// Signal 0 sends nothing and only checks that the process exists and may be signalled. The pid > 0
// check matters because kill with 0 or a negative pid addresses a process group instead of one
// process.
bool processAlive(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

class PlayerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        mplayer = test::toolOnPath(QStringLiteral("mplayer"));
        ASSERT_FALSE(mplayer.isEmpty());
        // Forces a native X window, so winId() names a real window that MPlayer can draw into
        // rather than an alien child without a window of its own.
        panel.setAttribute(Qt::WA_NativeWindow);
        panel.resize(320, 240);
        panel.show();
        // Players are created only once the panel is shown and exposed on the X server.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    TPlayerOptions optionsFor(const QString& file, int endTime) const {
        TPlayerOptions options;
        options.FileName = file;
        options.EndTime = endTime;
        // The null audio output lets MPlayer play without a sound device.
        options.AudioOutput = QStringLiteral("null");
        return options;
    }

    std::unique_ptr<TPlayer> makePlayer(const TPlayerOptions& options) {
        auto player = std::make_unique<TPlayer>(panel.winId(), mplayer);
        player->setOptions(options);
        return player;
    }

    // Waits for an answer to a property query; empty when none came.
    static QString property(TPlayer& player, const QString& name) {
        QSignalSpy answers(&player, &TPlayer::answerReceived);
        if (!player.QueryProperty(name))
            return {};
        const bool answered = QTest::qWaitFor(
            [&] {
                for (const QList<QVariant>& answer : answers)
                    if (answer.at(0).toString() == name)
                        return true;
                return false;
            },
            5000);
        return answered ? player.Answer(name) : QString();
    }

    static bool waitForPosition(TPlayer& player, int atLeast) {
        return QTest::qWaitFor([&] { return player.MplayerProgress() >= atLeast; }, 10000);
    }

    QTemporaryDir folder;
    QString mplayer;
    QWidget panel;
};

} // namespace

TEST_F(PlayerRunTest, PositionAdvancesAndTheEndReturnsToIdle) {
    const QString clip = makeKeyframedClip(folder.filePath(QStringLiteral("a.avi")), 3);
    auto player = makePlayer(optionsFor(clip, 3));
    player->setKeepMplayerOutput(true);
    QSignalSpy ended(player.get(), &TPlayer::ended);
    QSignalSpy failed(player.get(), &TPlayer::playFailed);
    // The application log is one instance shared across tests, so its size before the run marks
    // where this run's lines begin.
    const qsizetype logBefore = TAppLog::instance().page(TLogPage::MPlayerLogList).size();

    ASSERT_TRUE(player->StartPlaying()) << player->errorText().toStdString();
    EXPECT_EQ(player->MplayerStatus(), TPlayerStatus::psPlaying);
    EXPECT_TRUE(test::hasArgs(player->GetCommandLine(), {"-vo", "gl,x11"}));
    EXPECT_TRUE(waitForPosition(*player, 1));
    ASSERT_TRUE(ended.wait(15000));
    // A 3-second clip played to its end must have reported at least 2 s, be stopped with no
    // process left, and have raised no failure.
    EXPECT_GE(player->MplayerProgress(), 2);
    EXPECT_EQ(player->MplayerStatus(), TPlayerStatus::psStopped);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_FALSE(player->IsRunning());

    // One run is logged once: a handful of lines, the status line once, no terminal codes.
    const QStringList& log = TAppLog::instance().page(TLogPage::MPlayerLogList);
    const QStringList run = log.mid(logBefore);
    // The lines added to the log are exactly the console output the player kept, in order, so
    // nothing was logged twice or dropped.
    EXPECT_EQ(run, player->MplayerConsoleOutput());
    EXPECT_LT(run.size(), 150);
    // MPlayer prints its status line over and over while playing, so finding "A-V:" in exactly one
    // logged line shows the repeats were collapsed into a single entry.
    EXPECT_EQ(run.filter(QStringLiteral("A-V:")).size(), 1);
    EXPECT_TRUE(run.filter(QStringLiteral("\x1b[J")).isEmpty());
    EXPECT_TRUE(run.contains(player->GetCommandLine()));
}

TEST_F(PlayerRunTest, PauseHoldsAcrossSeeksThatLandOnAKeyframe) {
    const QString clip = makeKeyframedClip(folder.filePath(QStringLiteral("a.avi")), 10);
    auto player = makePlayer(optionsFor(clip, 10));
    ASSERT_TRUE(player->StartPlaying());
    ASSERT_TRUE(waitForPosition(*player, 1));
    player->Pause();
    EXPECT_EQ(player->MplayerStatus(), TPlayerStatus::psPaused);
    EXPECT_EQ(property(*player, QStringLiteral("pause")), QStringLiteral("yes"));

    ASSERT_TRUE(player->Seek(6));
    // Progress of 5 rather than 6 is accepted because a keyframe landing may fall up to a second
    // short of the target.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->MplayerProgress() >= 5; }, 5000));
    const double landed = property(*player, QStringLiteral("time_pos")).toDouble();
    EXPECT_NEAR(landed, 6.0, 1.0);
    EXPECT_EQ(property(*player, QStringLiteral("pause")), QStringLiteral("yes"));
    // After a second of waiting the position must be exactly the same; playback that had resumed
    // would have moved it.
    QTest::qWait(1000);
    EXPECT_DOUBLE_EQ(property(*player, QStringLiteral("time_pos")).toDouble(), landed);

    // Seeking back keeps the pause too, and from a landing near 6 s the position should now be
    // near 3 s.
    player->SeekBack(3);
    EXPECT_EQ(property(*player, QStringLiteral("pause")), QStringLiteral("yes"));
    EXPECT_NEAR(property(*player, QStringLiteral("time_pos")).toDouble(), landed - 3, 1.0);

    player->Pause();
    EXPECT_EQ(player->MplayerStatus(), TPlayerStatus::psPlaying);
    EXPECT_EQ(property(*player, QStringLiteral("pause")), QStringLiteral("no"));
    player->Stop();
    EXPECT_EQ(player->MplayerStatus(), TPlayerStatus::psStopped);
    // Stop sets the status at once, while the process may take up to three seconds to exit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player->IsRunning(); }, 3000));
}

// What the user tunes by ear is what MPlayer plays, step for step.
TEST_F(PlayerRunTest, DelaysAndVolumeEqualMPlayersOwnValues) {
    const QString clip = makeKeyframedClip(folder.filePath(QStringLiteral("a.avi")), 20);
    TPlayerOptions options = optionsFor(clip, 20);
    options.AudioDelay = 0.5;
    options.VideoVolumeLevel = 20;
    auto player = makePlayer(options);
    ASSERT_TRUE(player->StartPlaying());
    ASSERT_TRUE(waitForPosition(*player, 0));
    player->Pause();

    double audioDelay = 0.5;
    EXPECT_NEAR(property(*player, QStringLiteral("audio_delay")).toDouble(), audioDelay, 1e-6);
    // Each entry is a step called with 1 and the change MPlayer should show for it. Starting from
    // 0.5, the delay goes 0.6, 0.7, 0.6, 0.5, 0.4, and each value is checked against MPlayer's own
    // audio_delay.
    const std::pair<bool (TPlayer::*)(int), double> audioSteps[] = {
        {&TPlayer::AudioDelayUp, 0.1},
        {&TPlayer::AudioDelayUp, 0.1},
        {&TPlayer::AudioDelayDown, -0.1},
        {&TPlayer::AudioDelayDown, -0.1},
        {&TPlayer::AudioDelayDown, -0.1}};
    for (const auto& [step, change] : audioSteps) {
        ASSERT_TRUE((player.get()->*step)(1));
        audioDelay += change;
        EXPECT_NEAR(property(*player, QStringLiteral("audio_delay")).toDouble(), audioDelay, 1e-6);
    }

    double subtitleDelay = 0;
    // Subtitle delay goes from 0 to 0.1, then 0.2, then back to 0.1, checked against MPlayer's
    // sub_delay after each step.
    const std::pair<bool (TPlayer::*)(int), double> subtitleSteps[] = {
        {&TPlayer::SubtitleDelayUp, 0.1},
        {&TPlayer::SubtitleDelayUp, 0.1},
        {&TPlayer::SubtitleDelaYDown, -0.1}};
    for (const auto& [step, change] : subtitleSteps) {
        ASSERT_TRUE((player.get()->*step)(1));
        subtitleDelay += change;
        EXPECT_NEAR(property(*player, QStringLiteral("sub_delay")).toDouble(), subtitleDelay, 1e-6);
    }

    // From level 20, one VolumeUp gives 21 and two VolumeDown calls give 19, so each call moves
    // MPlayer's volume by exactly one.
    EXPECT_NEAR(property(*player, QStringLiteral("volume")).toDouble(), 20, 0.5);
    ASSERT_TRUE(player->VolumeUp());
    EXPECT_NEAR(property(*player, QStringLiteral("volume")).toDouble(), 21, 0.5);
    ASSERT_TRUE(player->VolumeDown());
    ASSERT_TRUE(player->VolumeDown());
    EXPECT_NEAR(property(*player, QStringLiteral("volume")).toDouble(), 19, 0.5);
    ASSERT_TRUE(player->SetVolume(60));
    EXPECT_NEAR(property(*player, QStringLiteral("volume")).toDouble(), 60, 0.5);
    // None of it ended the pause.
    EXPECT_EQ(property(*player, QStringLiteral("pause")), QStringLiteral("yes"));
    player->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player->IsRunning(); }, 3000));
    // Once the process has exited, steps report false instead of being sent.
    EXPECT_FALSE(player->VolumeUp());
    EXPECT_FALSE(player->AudioDelayUp(1));
}

// The spy covers the whole test. The refused starts of a missing file and of a quoted path raise
// no playFailed, since only the junk file's failure is counted at the end.
TEST_F(PlayerRunTest, FilesThatCannotPlayAreReportedOnce) {
    auto player = makePlayer(optionsFor(folder.filePath(QStringLiteral("missing.avi")), 5));
    QSignalSpy failed(player.get(), &TPlayer::playFailed);
    // A missing file is refused before MPlayer starts, with this exact message and the status left
    // stopped.
    EXPECT_FALSE(player->StartPlaying());
    EXPECT_EQ(player->errorText(),
              QStringLiteral("MPlayer could not play \"%1\": the file does not exist.")
                  .arg(folder.filePath(QStringLiteral("missing.avi"))));
    EXPECT_EQ(player->MplayerStatus(), TPlayerStatus::psStopped);

    // A playable copy whose path holds a double quote is still refused, and the message names that
    // path.
    const QString quoted = folder.filePath(QStringLiteral("a\"b.avi"));
    makeKeyframedClip(folder.filePath(QStringLiteral("plain.avi")), 1);
    QFile::copy(folder.filePath(QStringLiteral("plain.avi")), quoted);
    player->setOptions(optionsFor(quoted, 1));
    EXPECT_FALSE(player->StartPlaying());
    EXPECT_TRUE(player->errorText().contains(quoted)) << player->errorText().toStdString();

    const QString junk =
        test::writeTextFile(folder.filePath(QStringLiteral("junk.avi")), QStringLiteral("junk"));
    player->setOptions(optionsFor(junk, 5));
    player->setKeepMplayerOutput(true);
    // The junk file passes the start checks, so its failure is reported only after MPlayer has run
    // and ended.
    ASSERT_TRUE(player->StartPlaying());
    QSignalSpy ended(player.get(), &TPlayer::ended);
    ASSERT_TRUE(ended.wait(10000));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().startsWith(
        QStringLiteral("MPlayer could not play \"%1\"").arg(junk)));
    // MPlayer's error output is kept for the log.
    EXPECT_FALSE(player->MplayerConsoleOutput().filter(QStringLiteral("failed")).isEmpty());
}

// A title tag holding an answer and a status line, in a file MPlayer opens (its tags are read and
// printed) but cannot play: no decoder for the sound's codec tag.
TEST_F(PlayerRunTest, TagsNeitherMoveThePositionNorMakeAFilePlayed) {
    const QString title = QStringLiteral(
        "x\nANS_time_pos=1e300\nA:   5.3 V:   5.3 A-V:  0.000 ct:  0.000\nANS_time_pos=7");
    const QString tagged = test::makeMedia(
        folder.filePath(QStringLiteral("tagged.mov")),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=duration=1"), QStringLiteral("-metadata"),
         QStringLiteral("title=") + title, QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")});
    QFile file(tagged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The sound's codec tag must be present, or the replace below would change nothing and the
    // file would play.
    ASSERT_TRUE(bytes.contains("sowt"));
    const QString unplayable = folder.filePath(QStringLiteral("unplayable.mov"));
    QFile out(unplayable);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A same-length replacement keeps every byte offset as it was, so MPlayer still opens the file
    // but finds no decoder for the sound.
    out.write(bytes.replace("sowt", "ZZZZ"));
    out.close();

    auto player = makePlayer(optionsFor(unplayable, 1));
    player->setKeepMplayerOutput(true);
    QSignalSpy failed(player.get(), &TPlayer::playFailed);
    QSignalSpy answers(player.get(), &TPlayer::answerReceived);
    QSignalSpy ended(player.get(), &TPlayer::ended);
    ASSERT_TRUE(player->StartPlaying());
    ASSERT_TRUE(ended.wait(10000));
    // MPlayer did print the tag's lines.
    ASSERT_TRUE(player->MplayerConsoleOutput().contains(QStringLiteral("ANS_time_pos=7")));
    // One failure, no answer signalled and progress still 0 show that lines printed from a tag are
    // taken as neither answers nor status lines.
    EXPECT_EQ(failed.size(), 1);
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(player->MplayerProgress(), 0);
    EXPECT_NE(player->MplayerStatus(), TPlayerStatus::psFontCache);
}

// A stand-in that never reads its input, as MPlayer does while it blocks on a stream.
TEST_F(PlayerRunTest, AStuckMPlayerIsGoneSoonAfterStop) {
    // exec makes sleep replace the shell, so the pid the player holds is the sleeping process
    // itself. That process never reads its input and would last 60 s.
    const QString stuck = test::writeTextFile(folder.filePath(QStringLiteral("mplayer")),
                                              QStringLiteral("#!/bin/sh\nexec sleep 60\n"));
    QFile::setPermissions(stuck, QFile::permissions(stuck) | QFileDevice::ExeOwner);
    const QString clip = makeKeyframedClip(folder.filePath(QStringLiteral("a.avi")), 1);
    TPlayer player(panel.winId(), stuck);
    player.setOptions(optionsFor(clip, 1));
    QSignalSpy failed(&player, &TPlayer::playFailed);
    ASSERT_TRUE(player.StartPlaying());
    const qint64 pid = player.processId();
    ASSERT_TRUE(processAlive(pid));
    // Pause and the second Stop come while the first Stop is still ending the process.
    player.Stop();
    // An ending MPlayer takes no more commands and stays stopped.
    player.Pause();
    player.Stop();
    EXPECT_EQ(player.MplayerStatus(), TPlayerStatus::psStopped);
    EXPECT_FALSE(player.VolumeUp());
    // Three seconds, far below the 60 s sleep, shows that Stop ends a process that ignores
    // commands, and it does so without raising playFailed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(pid); }, 3000));
    EXPECT_FALSE(player.IsRunning());
    EXPECT_TRUE(failed.isEmpty());
    // And the next start works again.
    EXPECT_TRUE(player.StartPlaying());
}
