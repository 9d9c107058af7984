#pragma once

#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "log/AppLog.h"
#include "run/BatchBuilder.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "sources/SourceList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace brivantor::test {

// A program core whose tools are the real ones (the helpers beside the built program, the rest
// from the search path) and whose working folders live in a temporary tree, a source list and
// fresh-install settings with an output folder of their own.
class TBatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        const TFolderRoots roots{path(QStringLiteral("data")), path(QStringLiteral("tmp")),
                                 path(QStringLiteral("docs"))};
        core = std::make_unique<TAppCore>(
            FCorePrompt, FBranding,
            TAppCore::TSetup{outDir(), roots, TToolLocations::systemSearchPath()});
        QDir().mkpath(core->folders().FAppDataFolder);
        QDir().mkpath(core->folders().FTempFolder);
        settings.OutputFolder = path(QStringLiteral("Out"));
        program.ProcessNumber = 3;
        program.SetFontList({{path(QStringLiteral("Fonts/a.ttf")), QStringLiteral("A")}});
    }

    QString root() const { return FRoot.path(); }
    QString path(const QString& relative) const { return FRoot.filePath(relative); }
    QString touch(const QString& relative) const {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return file;
    }

    // Appends a source: a file in "Videos" with a video stream (unless `video` is false) and
    // one audio track (unless `audio` is false), 10 seconds long.
    TFileInfoItem& addSource(const QString& name, bool video = true, bool audio = true) {
        auto item = std::make_unique<TFileInfoItem>();
        item->FilePath = touch(QStringLiteral("Videos/") + name);
        item->FFMmpegVideoID = video ? 0 : -1;
        item->MEncoderVideoID = video ? 0 : -1;
        if (audio) {
            item->AudioTracks = {QStringLiteral("ENG, MP3")};
            item->AudioIDs = {video ? 1 : 0};
            item->AudioMencoderIDs = {video ? 1 : 0};
            item->AudioExtensions = {QStringLiteral(".mp3")};
            item->AudioIndex = 0;
        }
        item->EndPosition = 10;
        item->ConstDuration = 10;
        TFileInfoItem& added = *item;
        sources.Append(std::move(item), QStringLiteral("00:00:10"));
        return added;
    }

    // Builds with a prompt that answers every question with `answer`.
    TBatchBuilder::TOutcome build(bool answer = true, int processors = 4) {
        prompt = std::make_unique<TRecordingPrompt>(answer);
        builder = std::make_unique<TBatchBuilder>(*core, sources, settings, program, *prompt);
        builder->setProcessorCount(processors);
        return builder->Build();
    }

    // The runners that have jobs, each as the list of the source indexes of its jobs.
    QList<QList<int>> dealt() const {
        QList<QList<int>> result;
        for (const QList<TEncodeJob>& jobs : builder->runners()) {
            if (jobs.isEmpty())
                continue;
            QList<int> indexes;
            for (const TEncodeJob& job : jobs)
                indexes << job.FileListIndex;
            result << indexes;
        }
        return result;
    }

    static bool mainLogHas(const QString& text) {
        for (const QString& line : TAppLog::instance().page(TLogPage::MainLog)) {
            if (line.endsWith(text))
                return true;
        }
        return false;
    }

    std::unique_ptr<TAppCore> core;
    TSourceList sources;
    ConversionSettings settings;
    ProgramSettings program;
    std::unique_ptr<TRecordingPrompt> prompt;
    std::unique_ptr<TBatchBuilder> builder;

private:
    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt FCorePrompt;
};

} // namespace brivantor::test
