// The preview window and the trim editor with real MPlayer in a real X server: the picture lands
// in the panel, delays and trims go back into the source list and into the next command lines.
#include "ArgvMatch.h"
#include "BatchBuilderFixture.h"
#include "platform/MediaInfoLibrary.h"
#include "player/ClickGauge.h"
#include "player/PreviewForm.h"
#include "player/PreviewSession.h"
#include "player/RangeEditorForm.h"
#include "player/TrimSession.h"
#include "settings/SettingsFile.h"
#include "sources/FileInfoExtractor.h"
#include "sources/SourceAdder.h"

#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Share of the panel's pixels that are not (near) black.
double pictureShare(QWidget* panel) {
    // Grabs the panel's window as the screen shows it, so the pixels MPlayer drew into the native
    // window are included. It then samples every second pixel in each direction and counts those
    // with gray above 24. The divisor is the number of samples: a 5×3 image is sampled at x 0, 2,
    // 4 and y 0, 2, and (5+1)/2 × (3+1)/2 gives those 6.
    const QImage image = panel->screen()->grabWindow(panel->winId()).toImage();
    // A failed grab or an image of zero width counts as no picture, so there is no division by
    // zero.
    if (image.isNull() || image.width() == 0)
        return 0;
    qint64 lit = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            lit += qGray(image.pixel(x, y)) > 24 ? 1 : 0;
    return double(lit) / (double((image.width() + 1) / 2) * ((image.height() + 1) / 2));
}

// Every test starts with a 6-second 720×288 clip with a keyframe each second, already accepted
// into the source list as item 0, and a settings file path under the fixture's data folder.
class PlayerWindowsTest : public test::TBatchFixture {
protected:
    void SetUp() override {
        TBatchFixture::SetUp();
        TMediaInfoLibrary::instance().load(test::outDir());
        QDir().mkpath(path(QStringLiteral("Clips")));
        clip = test::makeMedia(path(QStringLiteral("Clips/clip.avi")),
                               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=size=720x288:rate=25:duration=6"),
                                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("sine=duration=6"), QStringLiteral("-shortest"),
                                QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                QStringLiteral("-g"), QStringLiteral("25")});
        TFileInfoExtractor probe(core->tools().FFFMpegPath, core->tools().FMPlayerPath);
        bool stop = false;
        TSourceAdder adder(sources, probe, answers, stop);
        ASSERT_EQ(adder.AddSourceFile(clip), TAddOutcome::Added);
        settings.VideoSizeIndex = 0;
        settings.VideoAspectIndex = 0;
        settingsFile = path(QStringLiteral("data/Settings.ini"));
    }

    static void click(QWidget* window, const char* name) {
        // Buttons are found by object name. ASSERT_NE returns from this helper only, so a missing
        // button fails the test while the caller carries on.
        auto* button = window->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // The lines the next "Encode" builds for the source, with the given encoder.
    QString nextLine(int encoder) {
        // Fixes codecs, container and subtitles so that only the encoder and what the forms stored
        // on the source vary between calls. Trimming is enabled so that a stored range reaches the
        // command line.
        settings.EncoderIndex = encoder;
        settings.VideoCodecIndex = vcXvid;
        settings.AudioCodecIndex = acMp3;
        settings.ContainerIndex = ctAVI;
        settings.EnableSubtitles = false;
        program.DontTrim = false;
        EXPECT_EQ(build(true, 1), TBatchBuilder::TOutcome::Built);
        // value() yields a default-constructed entry when nothing was built, so a failed build
        // shows up as a failed argument check rather than a crash.
        return builder->runners().value(0).value(0).CommandLine;
    }

    test::TRecordingPrompt answers{true};
    QString clip;
    QString settingsFile;
};

} // namespace

TEST_F(PlayerWindowsTest, PreviewDrawsInsideThePanelAndDelaysReachTheNextEncode) {
    TPreviewForm form(sources, answers, core->tools().FMPlayerPath, settingsFile, nullptr);
    QWidget opener;
    ASSERT_TRUE(form.Open(0, settings, program, &opener))
        << answers.messages.join('|').toStdString();
    // Open disables the window that opened the preview until the preview closes.
    EXPECT_FALSE(opener.isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.PlayBtnClick();
    TPreviewSession& session = form.session();
    ASSERT_TRUE(session.player().IsRunning()) << answers.messages.join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.position() >= 1; }, 10000));
    // After a second of playback, more than 60% of the sampled panel pixels being lit shows the
    // picture is drawn inside the panel.
    EXPECT_GT(pictureShare(form.displayPanel()), 0.6);
    EXPECT_TRUE(form.positionLabel()->text().startsWith(QLatin1String("00:00:0")));

    // Three audio steps up and one down leave the audio delay at 0.2, and one subtitle step up
    // leaves 0.1. The label shows the subtitle delay first, as 0.1/0.2.
    for (const char* button : {"AudioDelayUpBtn", "AudioDelayUpBtn", "AudioDelayUpBtn",
                               "AudioDelayDownBtn", "SubDelayUpBtn"})
        click(&form, button);
    EXPECT_EQ(form.delaysLabel()->text(), QStringLiteral("0.1/0.2"));
    form.close();
    EXPECT_TRUE(opener.isEnabled());
    // Closing with changed delays asks exactly one question. With this prompt's answer, the delays
    // are stored on the source item and shown in its list column.
    EXPECT_EQ(answers.questions.size(), 1);
    const TFileInfoItem& entry = *sources.item(0);
    EXPECT_DOUBLE_EQ(static_cast<double>(entry.AudioDelay), 0.2);
    EXPECT_DOUBLE_EQ(static_cast<double>(entry.SubtitleDelay), 0.1);
    EXPECT_EQ(sources.data(sources.index(0, TSourceList::AudioDelayColumn)).toString(),
              QStringLiteral("0.2"));
    // After the stop the panel is repainted: the last frame does not stay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.player().IsRunning(); }, 3000));
    // A short wait for the repaint after the process has gone; under 5% lit means the last frame
    // was cleared.
    QTest::qWait(300);
    EXPECT_LT(pictureShare(form.displayPanel()), 0.05);

    // The stored 0.2 s delay reaches MEncoder as -delay and FFmpeg as -itsoffset, and the FFmpeg
    // line carries two -i inputs.
    EXPECT_TRUE(test::hasArgs(nextLine(enMEncoder), {"-delay", "0.2"}));
    const QString ffmpeg = nextLine(enFFMpeg);
    EXPECT_TRUE(test::hasArgs(ffmpeg, {"-itsoffset", "0.2"}));
    EXPECT_EQ(test::argCount(ffmpeg, "-i"), 2) << ffmpeg.toStdString();
    // The volume is kept for the next start.
    EXPECT_EQ(TSettingsFile(settingsFile)
                  .readInteger(QStringLiteral("Options"), QStringLiteral("Player"), -1),
              session.volume());
}

// Starting at 4 s of the 6 s clip, playback soon reaches the end. The end must reset the gauge,
// the label and the window size, and drop the 0.1 delay that was never stored.
TEST_F(PlayerWindowsTest, PlayingToTheEndResetsTheWindowAndDropsUnsavedDelays) {
    TPreviewForm form(sources, answers, core->tools().FMPlayerPath, settingsFile, nullptr);
    sources.item(0)->StartPosition = 4;
    ASSERT_TRUE(form.Open(0, settings, program, nullptr));
    form.PlayBtnClick();
    TPreviewSession& session = form.session();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.position() >= 4; }, 10000));
    click(&form, "AudioDelayUpBtn");
    EXPECT_DOUBLE_EQ(session.audioDelayValue(), 0.1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return session.player().MplayerStatus() == TPlayerStatus::psStopped; }, 10000));
    // A short wait lets the form handle the stop before its widgets are read.
    QTest::qWait(100);
    EXPECT_EQ(form.positionGauge()->value(), 0);
    EXPECT_EQ(form.positionLabel()->text(), QStringLiteral("00:00:00/00:00:00"));
    EXPECT_EQ(form.size(), QSize(TPreviewForm::NormalWidth, TPreviewForm::NormalHeight));
    EXPECT_DOUBLE_EQ(session.audioDelayValue(), 0);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    form.close();
    // No question comes on close, because the unsaved delay was already dropped when playback
    // ended.
    EXPECT_TRUE(answers.questions.isEmpty());
}

TEST_F(PlayerWindowsTest, TrimEditorStoresTheRangeForTheNextEncode) {
    TRangeEditorForm form(sources, answers, core->tools().FMPlayerPath);
    ASSERT_TRUE(form.Open(0, settings, program, nullptr));
    TTrimSession& session = form.session();
    session.PlayBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.position() >= 2; }, 10000));
    // SetStartHere takes the current position, at least 2 s, as the start; EndMinus then moves the
    // end from 6 to 5.
    EXPECT_TRUE(session.SetStartHere());
    const int start = session.startValue();
    EXPECT_GE(start, 2);
    EXPECT_TRUE(session.EndMinus());
    EXPECT_EQ(form.startLabel()->text(), QStringLiteral("00:00:0%1").arg(start));
    EXPECT_EQ(form.endLabel()->text(), QStringLiteral("00:00:05"));
    // The editor keeps 0 <= start < end <= duration.
    EXPECT_FALSE(session.EndPlus() && session.EndPlus());
    form.close();
    EXPECT_EQ(answers.questions.size(), 1);
    const TFileInfoItem& entry = *sources.item(0);
    EXPECT_EQ(entry.StartPosition, start);
    EXPECT_EQ(entry.EndPosition, 6);
    // With start 2, for example, the duration becomes 00:00:04, MEncoder gets -ss 2 -endpos 4, and
    // FFmpeg gets -ss 00:00:02 -t 00:00:04.
    EXPECT_EQ(sources.durationText(0), QStringLiteral("00:00:0%1").arg(6 - start));
    EXPECT_TRUE(test::hasArgs(nextLine(enMEncoder), {"-ss", std::to_string(start), "-endpos",
                                                     std::to_string(6 - start)}));
    EXPECT_TRUE(test::hasArgs(nextLine(enFFMpeg), {"-ss", "00:00:0" + std::to_string(start), "-t",
                                                   "00:00:0" + std::to_string(6 - start)}));
}

// Checks the range rules without playback; Open succeeds even with an MPlayer path that does not
// exist.
TEST(TrimSessionTest, RangeEditsKeepTheInvariant) {
    test::TRecordingPrompt answers;
    TSourceList list;
    auto item = std::make_unique<TFileInfoItem>();
    item->StartPosition = 10;
    item->EndPosition = 11;
    item->ConstDuration = 100;
    list.Append(std::move(item), QStringLiteral("00:01:40"));
    TTrimSession session(list, answers, QStringLiteral("/nonexistent/mplayer"));
    const ConversionSettings settings;
    const ProgramSettings program;
    ASSERT_TRUE(session.Open(0, settings, program));
    // With start 10 and end 11, the start cannot rise to 11 and the end cannot fall to 10, since
    // the start must stay below the end. StartMinus then moves the start to 9.
    EXPECT_FALSE(session.StartPlus());
    EXPECT_FALSE(session.EndMinus());
    EXPECT_TRUE(session.StartMinus());
    EXPECT_FALSE(session.StartAt(100, 100)); // 100 >= end
    // EndAt moves the end to the 100 s duration, so EndPlus is refused. ResetChanges then gives
    // the whole clip, 0 to 100.
    EXPECT_TRUE(session.EndAt(100, 100));
    EXPECT_FALSE(session.EndPlus());
    session.ResetChanges();
    EXPECT_EQ(session.startValue(), 0);
    EXPECT_EQ(session.endValue(), 100);
    // Nothing was saved, but the reset range differs from the stored one: the question comes.
    session.Close();
    EXPECT_EQ(answers.questions.size(), 1);
    // With this prompt the reset range is stored on close, so the start becomes 0.
    EXPECT_EQ(list.item(0)->StartPosition, 0);

    list.item(0)->StartPosition = 5;
    list.item(0)->EndPosition = 5;
    // A stored range whose start equals its end is refused on Open with a message.
    EXPECT_FALSE(session.Open(0, settings, program));
    EXPECT_EQ(answers.messages.value(0), QStringLiteral("Invalid range values!"));
}

TEST_F(PlayerWindowsTest, KeysDriveThePreviewAndStopLeavesFullScreen) {
    TPreviewForm form(sources, answers, core->tools().FMPlayerPath, settingsFile, nullptr);
    ASSERT_TRUE(form.Open(0, settings, program, nullptr));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TPreviewSession& session = form.session();
    // F is ignored before playback. Space starts playing, Up raises the volume by one, Return goes
    // full screen, Space pauses, and S both stops and leaves full screen.
    QTest::keyClick(&form, Qt::Key_F);
    EXPECT_FALSE(form.fullScreenShown()) << "nothing plays yet";
    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.position() >= 1; }, 10000));
    const int volume = session.volume();
    QTest::keyClick(&form, Qt::Key_Up);
    EXPECT_EQ(session.volume(), volume + 1);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.fullScreenShown());
    QTest::keyClick(&form, Qt::Key_Space);
    EXPECT_EQ(session.player().MplayerStatus(), TPlayerStatus::psPaused);
    QTest::keyClick(&form, Qt::Key_S);
    EXPECT_FALSE(form.fullScreenShown());
    EXPECT_EQ(session.player().MplayerStatus(), TPlayerStatus::psStopped);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session.player().IsRunning(); }, 3000));
    form.close();
}

TEST(PreviewSessionTest, StepsNeedMPlayerAndResetStoresAtOnce) {
    test::TRecordingPrompt answers(false);
    TSourceList list;
    auto item = std::make_unique<TFileInfoItem>();
    item->FilePath = QStringLiteral("/nonexistent/clip.avi");
    item->AudioDelay = 0.5L;
    item->SubtitleDelay = 0.3L;
    item->EndPosition = item->ConstDuration = 100;
    list.Append(std::move(item), QStringLiteral("00:01:40"));
    QTemporaryDir folder;
    TPreviewSession session(list, answers, test::toolOnPath(QStringLiteral("mplayer")),
                            folder.filePath(QStringLiteral("Settings.ini")));
    const ConversionSettings settings;
    const ProgramSettings program;
    ASSERT_TRUE(session.Open(0, settings, program));
    // delaysText shows the subtitle delay first, then the audio delay: 0.3/0.5 here.
    EXPECT_EQ(session.delaysText(), QStringLiteral("0.3/0.5"));
    // Nothing plays: steps change nothing.
    session.AudioDelayUp();
    session.SubtitleDelayDown();
    session.VolumeUp();
    EXPECT_EQ(session.delaysText(), QStringLiteral("0.3/0.5"));
    EXPECT_EQ(session.volume(), TPreviewSession::DefaultVolume);
    // ResetDelays writes zero to the source item at once, so Close finds nothing to ask about.
    session.ResetDelays();
    EXPECT_EQ(list.item(0)->AudioDelay, 0);
    EXPECT_EQ(list.item(0)->SubtitleDelay, 0);
    session.Close();
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_EQ(session.positionText(), QStringLiteral("00:00:00/00:00:00"));

    // An MPlayer path inside the empty temporary folder makes Open fail with a message.
    TPreviewSession missing(list, answers, folder.filePath(QStringLiteral("mplayer")), QString());
    EXPECT_FALSE(missing.Open(0, settings, program));
    EXPECT_EQ(answers.messages.value(0), QStringLiteral("Cannot find Mplayer.exe!"));

    // Each tuple is click x, gauge width, maximum and expected value. For example, 101 of 200 over
    // 100 gives 50.5 and expects 51, and 199 gives 99.5 and expects 100, so halves round up. A
    // width of 0 gives 0 instead of a division by zero.
    const std::tuple<int, int, int, int> clicks[] = {
        {0, 200, 100, 0}, {199, 200, 100, 100}, {101, 200, 100, 51}, {50, 0, 100, 0}};
    for (const auto& [x, width, maximum, value] : clicks)
        EXPECT_EQ(TPreviewSession::GaugeValueAt(x, width, maximum), value) << x << '/' << width;
}
