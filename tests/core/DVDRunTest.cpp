// The DVD batch's display and list handling with commands the test paces: each prints a
// progress line as MEncoder does and waits for the test before it ends.
#include "dvd/DVDRun.h"

#include "ConvertRunTestSupport.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "dvd/DVDRipProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

class DVDRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        core = std::make_unique<TAppCore>(prompt, FBranding,
                                          TAppCore::TSetup{outDir(), temporaryRoots(FRoot.path()),
                                                           TToolLocations::systemSearchPath()});
        run = std::make_unique<TDVDRun>(*core, prompt);
        run->setHost(&host);
        QObject::connect(run.get(), &TDVDRun::runEnded, [this](const TRunReport&) { ++ended; });
    }

    void TearDown() override {
        if (run->running()) {
            run->StopRun();
            run->monitor().WaitForEncoders(30000);
        }
    }

    QString gate(int command) const {
        return FRoot.filePath(QStringLiteral("gate%1").arg(command));
    }

    // A job of `commands` commands of `kind`; each prints five MEncoder status lines at 50 %
    // and writes its output when the test opens its gate.
    void addJob(int commands, TDVDProcessType kind, const QString& name) {
        auto job = std::make_unique<TDVDJob>();
        for (int index = 0; index < commands; ++index) {
            const int number = FCommands++;
            job->CMDs << QStringLiteral(" -c \"for i in 1 2 3 4 5; do echo 'Pos: 1.0s 25f (50%)'; "
                                        "done; while [ ! -e '%1' ]; do sleep 0.02; done; "
                                        "echo done > '%2'\"")
                             .arg(gate(number), FRoot.filePath(name));
            job->EncoderPaths << QStringLiteral("/bin/sh");
            job->ProcessTypes << kind;
            job->Infos << QStringLiteral("Step %1").arg(index + 1);
            job->ListItemIndexes << run->jobs().Count();
        }
        job->OutputFile = FRoot.filePath(name);
        job->FilesToCheck << job->OutputFile;
        job->Caption = name;
        run->jobs().Add(std::move(job));
    }

    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt prompt;
    std::unique_ptr<TAppCore> core;
    std::unique_ptr<TDVDRun> run;
    TRecordingHost host;
    int FCommands = 0;
    int ended = 0;
};

// Two jobs of three and two commands: every command weighs a fifth of the run, and the running
// command's own percentage adds its fifth of it; the caption follows, and the whole run's share
// never goes back. FFmpeg's steps show no percentage of their own.
TEST_F(DVDRunTest, TotalProgressOfTwoJobsOfThreeAndTwoCommands) {
    addJob(3, TDVDProcessType::dvdmencoder, QStringLiteral("first.avi"));
    addJob(2, TDVDProcessType::dvdffmpeg, QStringLiteral("second.avi"));
    TDVDRunOptions options;
    options.PlaySound = false;
    ASSERT_TRUE(run->DVDBatchStartBtnClick(options));
    const QList<int> expected{10, 30, 50, 60, 80};
    for (int command = 0; command < 5; ++command) {
        SCOPED_TRACE(command);
        const int step = command < 3 ? 50 : 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                return run->runner().FilesDone() == command &&
                       run->TotalPosition() == expected.at(command) && run->StepPosition() == step;
            },
            30000))
            << run->TotalPosition() << " " << run->StepPosition();
        EXPECT_EQ(host.captions.constLast(),
                  QString::number(expected.at(command)) + QLatin1Char('%'));
        EXPECT_TRUE(run->InfoText().startsWith(
            QStringLiteral("Step %1 [").arg(command < 3 ? command + 1 : command - 2)));
        EXPECT_TRUE(run->InfoText().endsWith(QLatin1Char(']')));
        EXPECT_EQ(run->ConsoleText(), QStringLiteral("Pos: 1.0s 25f (50%)"));
        const int row = command < 3 ? 0 : 1;
        EXPECT_EQ(run->jobs().Progress(row), QString::number(step));
        EXPECT_EQ(run->jobs().StateImage(row), siRunning);
        QFile(gate(command)).open(QIODevice::WriteOnly);
        // The step bar goes back to 0 when a command ends.
        ASSERT_TRUE(waitUntil([&] { return run->runner().FilesDone() > command; }, 30000));
        EXPECT_EQ(run->StepPosition(), 0);
    }
    ASSERT_TRUE(waitUntil([&] { return ended == 1; }, 30000));
    EXPECT_EQ(run->jobs().Progress(0), QStringLiteral("100"));
    EXPECT_EQ(run->jobs().Progress(1), QStringLiteral("100"));
    EXPECT_EQ(run->TotalPosition(), 0);
    EXPECT_EQ(host.captions.constLast(), core->applicationTitle());
    EXPECT_EQ(host.progress.constLast(), QStringLiteral("0/0"));
}

TEST_F(DVDRunTest, StartWithoutJobsSaysSo) {
    EXPECT_FALSE(run->DVDBatchStartBtnClick({}));
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("Please create DVD jobs first.")});
    EXPECT_FALSE(run->running());
}

TEST_F(DVDRunTest, ClearAsksAndTheListStaysWhileARunGoesOn) {
    addJob(1, TDVDProcessType::dvdmencoder, QStringLiteral("one.avi"));
    addJob(1, TDVDProcessType::dvdmencoder, QStringLiteral("two.avi"));
    ASSERT_TRUE(run->DVDBatchStartBtnClick({}));
    run->DVDBatchRemoveBtnClick({0, 1});
    run->DVDBatchClearBtnClick();
    EXPECT_EQ(run->jobs().Count(), 2);
    run->StopRun();
    ASSERT_TRUE(run->monitor().WaitForEncoders(30000));
    run->DVDBatchClearBtnClick();
    EXPECT_EQ(prompt.questions,
              QStringList{QStringLiteral("Remove All: Remove all from batch DVD rip list?")});
    EXPECT_EQ(run->jobs().Count(), 0);
}

} // namespace
