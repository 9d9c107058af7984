#pragma once

#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "dvd/DVDJobBuilder.h"
#include "dvd/DVDTitle.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brivantor::test {

// A core whose tools are the real ones and whose working folders live in a temporary tree, the
// conversion settings of a fresh install (Xvid 1024 kbit/s at the original size in AVI, Mp3
// 128 kbit/s) and the choices of the DVD page for a title like the test disc's first one:
// three chapters of a second, audio "en" (128) and "de" (129), subtitle "en" (0).
class TDVDJobFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        core = std::make_unique<TAppCore>(
            prompt, FBranding,
            TAppCore::TSetup{outDir(), temporaryRoots(FRoot.path()),
                             TToolLocations::systemSearchPath()});
        QDir().mkpath(core->folders().FAppDataFolder);
        QDir().mkpath(core->folders().FTempFolder);
        settings.VideoBitrate = QStringLiteral("1024");
        settings.VideoSizeListChange(0);
        settings.VideoAspectIndex = 0;
        settings.OutputFolder = path(QStringLiteral("Out"));
        title.AudioStreams = {{QStringLiteral("AC3 (STEREO), EN"), QStringLiteral("128")},
                              {QStringLiteral("AC3 (STEREO), DE"), QStringLiteral("129")}};
        title.SubtitleStreams = {{QStringLiteral("EN"), QStringLiteral("0")}};
        title.Chapters = {QStringLiteral("00:00:00.000"), QStringLiteral("00:00:01.000"),
                          QStringLiteral("00:00:02.000")};
        title.ChapterDurations = {0, 1, 1};
        title.DurationStr = QStringLiteral("3.000");
        choices.DiscFolder = path(QStringLiteral("My DVD"));
        choices.Title = &title;
        choices.TitlePosition = 0;
        choices.TitleText = QStringLiteral("Title 1, Duration: 00:00:03.000");
        choices.AudioTrack = 0;
        choices.SubtitleTrack = 0;
        choices.StartChapter = 0;
        choices.EndChapter = 2;
        choices.OutputName = QStringLiteral("movie");
    }

    QString path(const QString& relative) const { return FRoot.filePath(relative); }
    QString outPath(const QString& name) const { return path(QStringLiteral("Out/") + name); }

    // "Add to DVD jobs list" with the page's choices; the job, or null when refused.
    const TDVDJob* add(int processors = 4) {
        TDVDJobBuilder builder(*core, prompt);
        builder.setProcessorCount(processors);
        QList<const TDVDJob*> listed;
        for (const std::unique_ptr<TDVDJob>& job : jobs)
            listed << job.get();
        std::unique_ptr<TDVDJob> job = builder.DVDAddtoBatchBtnClick(settings, choices, listed);
        if (!job)
            return nullptr;
        jobs.push_back(std::move(job));
        return jobs.back().get();
    }

    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt prompt;
    std::unique_ptr<TAppCore> core;
    ConversionSettings settings;
    TTitle title;
    TDVDJobChoices choices;
    std::vector<std::unique_ptr<TDVDJob>> jobs;
};

} // namespace brivantor::test
