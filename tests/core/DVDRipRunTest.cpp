// DVD batches run for real on the test disc (FFmpeg, spumux and dvdauthor made it): the read
// page's choices become jobs, "Start" runs them with the installed MEncoder, FFmpeg, the MP4
// muxer and the renaming tool, and the outputs are decoded: the audio track by its tone, the
// subtitle by the white box it burns into the picture. Frame 0 of a rip is never looked at:
// MEncoder conceals the first frame of every title it reads. Select with `ctest -R DVDRipRun`.
#include "ConvertRunTestSupport.h"
#include "DvdFixture.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "dvd/DVDRipProcess.h"
#include "dvd/DVDRipperTab.h"
#include "dvd/DVDRun.h"
#include "log/AppLog.h"
#include "log/LogBook.h"
#include "platform/MediaInfoLibrary.h"
#include "run/MyProcess.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

constexpr int RunTimeoutMs = 180000;

// Decoded audio of `file` from 0.5 s on, mono at 8 kHz.
std::vector<double> decodedAudio(const QString& file) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-ss", "0.5", "-i", file, "-vn", "-ac",
                                            "1", "-ar", "8000", "-f", "s16le", "-"});
    ffmpeg.waitForFinished(60000);
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    std::vector<double> samples;
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
        samples.push_back(static_cast<qint16>(static_cast<quint8>(bytes.at(at)) |
                                              (static_cast<quint8>(bytes.at(at + 1)) << 8)));
    return samples;
}

// The power of one frequency in the samples (Goertzel).
double powerAt(const std::vector<double>& samples, double hertz) {
    const double coefficient = 2 * std::cos(2 * M_PI * hertz / 8000);
    double previous = 0;
    double beforePrevious = 0;
    for (const double sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious -
           coefficient * previous * beforePrevious;
}

// Which of the disc's tones the file's audio carries: the one far louder than the others; 0 when
// none is.
int toneOf(const QString& file) {
    const std::vector<double> samples = decodedAudio(file);
    if (samples.size() < 2000)
        return 0;
    QList<QPair<double, int>> powers;
    for (const int hertz : {TDvdFacts::EnglishHz, TDvdFacts::FrenchHz, TDvdFacts::GermanHz})
        powers.append({powerAt(samples, hertz), hertz});
    std::sort(powers.begin(), powers.end());
    return powers.at(2).first > 100 * powers.at(1).first ? powers.at(2).second : 0;
}

// The mean brightness (0..255) of frame 20, scaled to 160x120, where the disc's subtitle draws
// its white box; -1 when the frame cannot be had.
double subtitleBoxBrightness(const QString& file) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-i", file, "-vf", "select=eq(n\\,20),scale=160:120,format=gray",
                  "-frames:v", "1", "-f", "rawvideo", "-"});
    ffmpeg.waitForFinished(60000);
    const QByteArray pixels = ffmpeg.readAllStandardOutput();
    if (pixels.size() != 160 * 120)
        return -1;
    double sum = 0;
    int count = 0;
    for (int y = 90; y < 102; ++y) {
        for (int x = 45; x < 115; ++x) {
            sum += static_cast<quint8>(pixels.at(y * 160 + x));
            ++count;
        }
    }
    return sum / count;
}

struct TStreams {
    QString video;
    QString audio;
    double duration = 0;
};

TStreams streamsOf(const QString& file) {
    const TRunResult probe =
        runProgram(QStringLiteral("ffprobe"),
                   {"-v", "error", "-show_entries", "format=duration:stream=codec_type,codec_name",
                    "-of", "json", file});
    const QJsonObject json = QJsonDocument::fromJson(probe.output.toUtf8()).object();
    TStreams streams;
    streams.duration = json.value("format").toObject().value("duration").toString().toDouble();
    for (const QJsonValue& value : json.value("streams").toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value("codec_type").toString();
        if (type == QLatin1String("video") && streams.video.isEmpty())
            streams.video = stream.value("codec_name").toString();
        if (type == QLatin1String("audio") && streams.audio.isEmpty())
            streams.audio = stream.value("codec_name").toString();
    }
    return streams;
}

class DVDRipRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FDisc = new QString(dvdFolder());
        TMediaInfoLibrary::instance().load(outDir());
    }
    static void TearDownTestSuite() {
        delete FDisc;
        FDisc = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        core = std::make_unique<TAppCore>(prompt, FBranding,
                                          TAppCore::TSetup{outDir(), temporaryRoots(FRoot.path()),
                                                           TToolLocations::systemSearchPath()});
        QDir().mkpath(core->folders().FAppDataFolder);
        QDir().mkpath(core->folders().FTempFolder);
        QDir().mkpath(core->folders().FLogFolder);
        run = std::make_unique<TDVDRun>(*core, prompt);
        run->setHost(&host);
        QObject::connect(run.get(), &TDVDRun::runEnded,
                         [this](const TRunReport& report) { reports << report; });
        QObject::connect(run.get(), &TDVDRun::busyChanged,
                         [this](bool busy) { busyStates << busy; });
        tab = std::make_unique<TDVDRipperTab>(prompt, core->tools().FMPlayerPath);
        settings.VideoBitrate = QStringLiteral("800");
        settings.VideoSizeListChange(0);
        settings.OutputFolder = FRoot.filePath(QStringLiteral("Out"));
        TAppLog::instance().clearPage(TLogPage::MainLog);
        TAppLog::instance().clearPage(TLogPage::DVDCMDLog);
        ASSERT_TRUE(read(*FDisc));
    }

    void TearDown() override {
        if (run && run->running()) {
            run->StopRun();
            run->monitor().WaitForEncoders(30000);
        }
    }

    bool read(const QString& folder) {
        tab->SetDVDFolder(folder);
        QEventLoop loop;
        QObject::connect(tab.get(), &TDVDRipperTab::readFinished, &loop, &QEventLoop::quit);
        if (!tab->ReadDVDBtnClick())
            return false;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return tab->Titles().size() == static_cast<size_t>(TDvdFacts::TitleCount);
    }

    // Picks the title (from 0) and the tracks (-1: disabled) on the page, names the output and
    // adds the job.
    bool add(int title, int audio, int subtitle, const QString& name) {
        tab->TitlesListChange(title);
        tab->DisableAudioBtnClick(audio < 0);
        if (audio >= 0)
            tab->DVDAudioTracksListChange(audio);
        tab->DisableSubBtnClick(subtitle < 0);
        if (subtitle >= 0)
            tab->DVDSubtitleTracksListChange(subtitle);
        tab->SetOutputFileName(name);
        const bool added = run->DVDAddtoBatchBtnClick(settings, TDVDJobChoices::Of(*tab));
        EXPECT_TRUE(added) << prompt.messages.join(QLatin1Char('\n')).toStdString();
        return added;
    }

    // "Start", then waits for the end of the run.
    bool runToEnd() {
        const qsizetype before = reports.size();
        TDVDRunOptions options;
        options.OutputFolder = settings.OutputFolder;
        options.PlaySound = false;
        if (!run->DVDBatchStartBtnClick(options))
            return false;
        return waitUntil([&] { return reports.size() > before; }, RunTimeoutMs);
    }

    QString out(const QString& name) const { return FRoot.filePath(QStringLiteral("Out/") + name); }
    QString finalOf(int row) { return run->jobs().Job(row).FilesToCheck.value(0); }
    QStringList rowTexts() const {
        QStringList texts;
        for (int row = 0; row < run->jobs().Count(); ++row)
            texts << run->jobs().Progress(row);
        return texts;
    }

    static QString* FDisc;
    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt prompt;
    std::unique_ptr<TAppCore> core;
    std::unique_ptr<TDVDRun> run;
    std::unique_ptr<TDVDRipperTab> tab;
    TRecordingHost host;
    ConversionSettings settings;
    QList<TRunReport> reports;
    QList<bool> busyStates;
};

QString* DVDRipRunTest::FDisc = nullptr;

TEST_F(DVDRipRunTest, EveryChainRipsTheChosenTrackAndBurnsInTheChosenSubtitle) {
    struct TCase {
        const char* name;
        int container;
        int video;
        int audio;
        int audioTrack; // 0 "en" 440 Hz, 1 "de" 880 Hz
        int subtitle;   // -1 disabled
        const char* videoCodec;
        const char* audioCodec;
    };
    const QList<TCase> cases{
        {"avi", ctAVI, vcXvid, acMp3, 1, 0, "mpeg4", "mp3"},
        {"mkv", ctMKV, vcH264, acMp3, 0, -1, "h264", "mp3"},
        {"mp4", ctMP4, vcMpeg4, acMp3, 1, 0, "mpeg4", "mp3"},
        {"ogg", ctAVI, vcMpeg4, acOggVorbis, 0, 0, "mpeg4", "vorbis"},
        // FFprobe reads the codec from the container's tag: "mp1" for a Layer I tag.
        {"mp2", ctMKV, vcMpeg4, acMp2, 1, -1, "mpeg4", "mp2"},
    };
    for (const TCase& c : cases) {
        settings.ContainerIndex = c.container;
        settings.VideoCodecIndex = c.video;
        settings.AudioCodecIndex = c.audio;
        ASSERT_TRUE(add(0, c.audioTrack, c.subtitle, QString::fromLatin1(c.name)));
    }
    ASSERT_TRUE(runToEnd());
    const TRunReport& report = reports.constLast();
    EXPECT_TRUE(report.Completed);
    EXPECT_TRUE(report.FailedOutputs.isEmpty()) << report.FailedOutputs.join(' ').toStdString();
    for (int row = 0; row < cases.size(); ++row) {
        const TCase& c = cases.at(row);
        SCOPED_TRACE(c.name);
        const QString file = finalOf(row);
        const TStreams streams = streamsOf(file);
        EXPECT_EQ(streams.video, QLatin1String(c.videoCodec));
        EXPECT_EQ(streams.audio, QLatin1String(c.audioCodec));
        EXPECT_NEAR(streams.duration, TDvdFacts::Title1Seconds, 0.5);
        EXPECT_EQ(toneOf(file), c.audioTrack == 0 ? TDvdFacts::EnglishHz : TDvdFacts::GermanHz);
        const double box = subtitleBoxBrightness(file);
        if (c.subtitle >= 0) {
            EXPECT_GT(box, 220);
        } else {
            EXPECT_GE(box, 0);
            EXPECT_LT(box, 160);
        }
        EXPECT_EQ(run->jobs().Progress(row), QStringLiteral("100"));
        EXPECT_EQ(run->jobs().StateImage(row), siFinished);
    }
    // The MP4 chain's intermediate files and the renaming list are gone, the copy renamed.
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("mp4.avi"))));
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("mp4_.m4v"))));
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("mp4_.mp3"))));
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("ogg_temp.avi"))));
    EXPECT_FALSE(QFileInfo::exists(run->jobs().Job(3).RenameListFile));
    const QString title = core->applicationTitle();
    EXPECT_EQ(host.notices, QStringList{QStringLiteral("info: ") + title + QStringLiteral(" | ") +
                                        title + QStringLiteral(" finished ripping DVD.")});
    EXPECT_TRUE(mainLogHas(title + QStringLiteral(" could locate all output files.")));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Starting to rip DVDs.")));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Ripping took ")));
    EXPECT_EQ(busyStates, (QList<bool>{true, false}));
    EXPECT_EQ(host.captions.constLast(), title);
}

TEST_F(DVDRipRunTest, AChapterRangeRipsJustThoseChapters) {
    struct TCase {
        int start;
        int end;
        double seconds;
    };
    const QList<TCase> cases{{1, 1, 1}, {1, 2, 2}, {0, 0, 1}};
    for (const TCase& c : cases) {
        tab->TitlesListChange(0);
        tab->StartChaperListChange(c.start);
        tab->EndChapterListChange(c.end);
        ASSERT_TRUE(run->DVDAddtoBatchBtnClick(settings, TDVDJobChoices::Of(*tab)));
    }
    ASSERT_TRUE(runToEnd());
    for (int row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(row);
        const QString file = finalOf(row);
        EXPECT_TRUE(file.contains(QStringLiteral("_chapters%1-%2")
                                      .arg(cases.at(row).start + 1)
                                      .arg(cases.at(row).end + 1)))
            << file.toStdString();
        EXPECT_NEAR(streamsOf(file).duration, cases.at(row).seconds, 0.3);
    }
    EXPECT_TRUE(reports.constLast().FailedOutputs.isEmpty());
}

// Stopping while a rip runs ends the batch there: the row says "Stopped", the later rows wait,
// nothing is tested or reported, and the page is idle again.
TEST_F(DVDRipRunTest, StopEndsTheRunWhileARipRuns) {
    for (int job = 0; job < 3; ++job)
        ASSERT_TRUE(add(0, 0, 0, QStringLiteral("stopped")));
    TDVDRunOptions options;
    options.OutputFolder = settings.OutputFolder;
    options.PostEncodeAction = peOpenOutputFolder;
    ASSERT_TRUE(run->DVDBatchStartBtnClick(options));
    // No event is handled between the test and the click, so the tool is still running.
    ASSERT_TRUE(waitUntil([&] { return run->runner().ProcessID() != 0; }, 30000));
    const int row = run->runner().ListItemIndexes().value(run->runner().FilesDone());
    ASSERT_TRUE(run->DVDStopBtnClick());
    EXPECT_EQ(prompt.questions,
              QStringList{QStringLiteral("Stop: Do you want to stop DVD ripping?")});
    ASSERT_TRUE(waitUntil([&] { return run->runner().ProcessID() == 0; }, 30000));
    ASSERT_TRUE(waitUntil([&] { return run->jobs().Progress(row) == QLatin1String("Stopped"); }));
    EXPECT_EQ(run->jobs().StateImage(row), siStopped);
    for (int later = row + 1; later < 3; ++later)
        EXPECT_EQ(run->jobs().Progress(later), QStringLiteral("Waiting..."));
    EXPECT_FALSE(run->running());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports.constFirst().Completed);
    EXPECT_TRUE(host.notices.isEmpty());
    EXPECT_FALSE(host.calls.contains(QStringLiteral("open ") + settings.OutputFolder));
    EXPECT_EQ(busyStates, (QList<bool>{true, false}));
    EXPECT_EQ(run->TotalPosition(), 0);
    EXPECT_EQ(run->InfoText(), QString());

    // "Stop" again with nothing running changes nothing.
    EXPECT_FALSE(run->DVDStopBtnClick());
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(run->jobs().Progress(row), QStringLiteral("Stopped"));
}

// "Start" again on the same list rips under the next free names: the finished files stay.
TEST_F(DVDRipRunTest, StartingTheListAgainKeepsTheFinishedFiles) {
    ASSERT_TRUE(add(2, -1, -1, QStringLiteral("again")));
    ASSERT_TRUE(runToEnd());
    const QFileInfo first(out(QStringLiteral("again.avi")));
    ASSERT_GT(first.size(), 0);
    const QDateTime written = first.lastModified();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(QFileInfo(first.filePath()).lastModified(), written);
    EXPECT_EQ(QFileInfo(first.filePath()).size(), first.size());
    EXPECT_EQ(finalOf(0), out(QStringLiteral("again_1.avi")));
    EXPECT_GT(QFileInfo(out(QStringLiteral("again_1.avi"))).size(), 0);
    EXPECT_TRUE(run->jobs().Job(0).Caption.endsWith(QStringLiteral("\"again_1.avi\"")));
    EXPECT_TRUE(reports.constLast().FailedOutputs.isEmpty());
}

// A rip stopped while it writes leaves no partial file under its name; the rips that ended stay.
TEST_F(DVDRipRunTest, AStoppedRipLeavesNoPartialFile) {
    for (int job = 0; job < 3; ++job)
        ASSERT_TRUE(add(0, 0, 0, QStringLiteral("part%1").arg(job)));
    TDVDRunOptions options;
    options.OutputFolder = settings.OutputFolder;
    ASSERT_TRUE(run->DVDBatchStartBtnClick(options));
    int row = -1;
    const auto writing = [&] {
        row = run->runner().ListItemIndexes().value(run->runner().FilesDone(), -1);
        return run->runner().ProcessID() != 0 && row >= 0 &&
               QFileInfo(out(QStringLiteral("part%1.avi").arg(row))).size() > 0;
    };
    ASSERT_TRUE(waitUntil(writing, 60000));
    ASSERT_TRUE(run->DVDStopBtnClick());
    ASSERT_TRUE(waitUntil([&] { return run->jobs().Progress(row) == QLatin1String("Stopped"); }));
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("part%1.avi").arg(row))));
    for (int ended = 0; ended < row; ++ended)
        EXPECT_GT(QFileInfo(out(QStringLiteral("part%1.avi").arg(ended))).size(), 0);
    EXPECT_TRUE(mainLogHas(QStringLiteral("Deleted unfinished file: part%1.avi").arg(row)));
}

// A step that fails fails its job ("Failed", its later steps passed over) and the report names
// its output; the jobs after it still run. A WEBM output is tested like any other.
TEST_F(DVDRipRunTest, AFailedStepFailsItsJobAndTheRestRun) {
    const QString gone = copyDvdFolder(FRoot.filePath(QStringLiteral("Gone Disc")));
    ASSERT_TRUE(add(2, -1, -1, QStringLiteral("first")));
    ASSERT_TRUE(read(gone));
    settings.VideoCodecIndex = vcVP8;
    settings.AudioCodecIndex = acOggVorbis;
    settings.ContainerIndex = ctWEBM;
    ASSERT_TRUE(add(0, 0, -1, QStringLiteral("lost")));
    settings = ConversionSettings();
    settings.VideoSizeListChange(0);
    settings.OutputFolder = FRoot.filePath(QStringLiteral("Out"));
    ASSERT_TRUE(read(*FDisc));
    ASSERT_TRUE(add(2, -1, -1, QStringLiteral("last")));
    ASSERT_TRUE(QDir(gone).removeRecursively());

    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(rowTexts(), (QStringList{"100", "Failed", "100"}));
    EXPECT_EQ(run->jobs().StateImage(1), siStopped);
    const TRunReport& report = reports.constLast();
    EXPECT_TRUE(report.Completed);
    EXPECT_EQ(report.FailedOutputs, QStringList{out(QStringLiteral("lost.webm"))});
    const QString title = core->applicationTitle();
    EXPECT_EQ(host.notices,
              QStringList{QStringLiteral("error: ") + title + QStringLiteral(" | ") + title +
                          QStringLiteral(" failed to rip DVD. Please check logs.")});
    EXPECT_TRUE(mainLogHas(QStringLiteral("ended with exit code")));
    EXPECT_TRUE(mainLogHas(QStringLiteral("because an earlier step failed.")));
    EXPECT_TRUE(QFileInfo(out(QStringLiteral("last.avi"))).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("lost.webm"))));
}

// A tool that cannot be started fails its job's step like any error; the run goes on and ends,
// so the page does not stay busy.
TEST_F(DVDRipRunTest, AToolThatCannotStartFailsItsJobAndTheRunEnds) {
    settings.ContainerIndex = ctMP4;
    ASSERT_TRUE(add(2, -1, -1, QStringLiteral("nomuxer")));
    settings.ContainerIndex = ctAVI;
    ASSERT_TRUE(add(2, -1, -1, QStringLiteral("plain")));
    TDVDJob& job = run->jobs().Job(0);
    job.EncoderPaths.last() = FRoot.filePath(QStringLiteral("missing/MP4Box"));

    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(rowTexts(), (QStringList{"Failed", "100"}));
    EXPECT_FALSE(run->running());
    EXPECT_EQ(busyStates, (QList<bool>{true, false}));
    const TRunReport& report = reports.constLast();
    EXPECT_EQ(report.FailedOutputs, QStringList{out(QStringLiteral("nomuxer.mp4"))});
    EXPECT_EQ(report.NotStartedJobs, 1);
    EXPECT_TRUE(mainLogHas(QStringLiteral("Cannot start MP4Box for nomuxer.avi")));
    EXPECT_TRUE(QFileInfo(out(QStringLiteral("plain.avi"))).size() > 0);
}

// Each Ogg job renames from its own list, and the lists are written again for a second run of
// the same jobs (the first run's end deleted them).
TEST_F(DVDRipRunTest, OggJobsRenameTheirOwnFilesRunAfterRun) {
    settings.AudioCodecIndex = acOggVorbis;
    ASSERT_TRUE(add(0, 0, -1, QStringLiteral("english")));
    ASSERT_TRUE(add(0, 1, -1, QStringLiteral("german")));
    // The second run rips under the next free names, with lists of their own.
    for (const QString suffix : {QString(), QStringLiteral("_1")}) {
        SCOPED_TRACE(suffix.toStdString());
        ASSERT_TRUE(runToEnd());
        EXPECT_TRUE(reports.constLast().FailedOutputs.isEmpty());
        EXPECT_EQ(rowTexts(), (QStringList{"100", "100"}));
        const QString english = out(QStringLiteral("english") + suffix + QStringLiteral(".avi"));
        const QString german = out(QStringLiteral("german") + suffix + QStringLiteral(".avi"));
        EXPECT_EQ(streamsOf(english).audio, QStringLiteral("vorbis"));
        EXPECT_EQ(streamsOf(german).audio, QStringLiteral("vorbis"));
        EXPECT_EQ(toneOf(english), TDvdFacts::EnglishHz);
        EXPECT_EQ(toneOf(german), TDvdFacts::GermanHz);
        EXPECT_FALSE(QFileInfo::exists(
            out(QStringLiteral("english") + suffix + QStringLiteral("_temp.avi"))));
        EXPECT_FALSE(QFileInfo::exists(
            out(QStringLiteral("german") + suffix + QStringLiteral("_temp.avi"))));
    }
}

TEST_F(DVDRipRunTest, RemovedRowsLeaveTheOthersReportingToTheirNewRows) {
    for (const char* name : {"one", "two", "three"})
        ASSERT_TRUE(add(2, -1, -1, QString::fromLatin1(name)));
    run->DVDBatchRemoveBtnClick({0});
    ASSERT_EQ(run->jobs().Count(), 2);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(rowTexts(), (QStringList{"100", "100"}));
    EXPECT_TRUE(run->jobs().Job(0).Caption.endsWith(QStringLiteral("\"two.avi\"")));
    EXPECT_TRUE(run->jobs().Job(1).Caption.endsWith(QStringLiteral("\"three.avi\"")));
    EXPECT_EQ(run->runner().ListItemIndexes(), (QList<int>{0, 1}));
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("one.avi"))));
    EXPECT_TRUE(QFileInfo(out(QStringLiteral("two.avi"))).size() > 0);
    EXPECT_TRUE(QFileInfo(out(QStringLiteral("three.avi"))).size() > 0);
    EXPECT_TRUE(reports.constLast().FailedOutputs.isEmpty());
}

// The log window's DVD pages: the runner's console output, each command closed by a line of
// "=", and the command lines as they were built.
TEST_F(DVDRipRunTest, TheLogWindowShowsTheConsoleOutputAndTheCommandLines) {
    ASSERT_TRUE(add(2, -1, -1, QStringLiteral("logged")));
    ASSERT_TRUE(runToEnd());
    TLogBook book(TAppLog::instance(), core->folders().FLogFolder);
    book.setDVDConsoleLines([this] { return run->runner().GetConsoleOutput(); });
    book.Refresh();
    const QStringList console = book.PageLines(TLogBook::DVDPage, TLogBook::DVDConsoleOutput);
    EXPECT_TRUE(console.join('\n').contains(QStringLiteral("MEncoder")));
    EXPECT_EQ(console.constLast(), QString(45, QLatin1Char('=')));
    const QStringList commands = book.PageLines(TLogBook::DVDPage, TLogBook::DVDCommandLines);
    ASSERT_EQ(commands.size(), 2);
    EXPECT_TRUE(commands.at(0).contains(QStringLiteral("] Single pass command:  -mc 0")));
    EXPECT_EQ(commands.at(1), QString());
}

} // namespace
