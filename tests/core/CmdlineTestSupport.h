#pragma once

#include "ArgvMatch.h"
#include "cmdline/CommandLineContext.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "sources/FileInfoItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace brivantor::test {

// A temporary tree for the builders: the source folder "Videos", the output folder "Out", the
// application data folder "Data/" and settings that start from a fresh install, with one
// source entry whose streams follow the reference lines (video stream 0, audio stream 1).
class TBuilderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        QDir().mkpath(path(QStringLiteral("Videos")));
        QDir().mkpath(path(QStringLiteral("Out")));
        QDir().mkpath(path(QStringLiteral("Data")));
        settings.OutputFolder = path(QStringLiteral("Out"));
        program.ProcessNumber = 0;
        program.DontTrim = true;
        item.FilePath = touch(QStringLiteral("Videos/clip.avi"));
        item.FFMmpegVideoID = 0;
        item.MEncoderVideoID = 0;
        item.AudioTracks = {QStringLiteral("ENG, MP3")};
        item.AudioIndex = 0;
        item.AudioIDs = {1};
        item.AudioMencoderIDs = {1};
        item.AudioExtensions = {QStringLiteral(".mp3")};
        item.EndPosition = 95;
        item.ConstDuration = 95;
    }

    // The root of the temporary tree, and a path inside it.
    QString root() const { return FDir.path(); }
    QString path(const QString& relative) const {
        return FDir.path() + QLatin1Char('/') + relative;
    }
    // Creates an empty file (and its folder) and returns its path.
    QString touch(const QString& relative) const {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return file;
    }
    // 4 logical processors, one process, `files` sources.
    TCommandLineContext context(int files = 1) const {
        return {settings, program, path(QStringLiteral("Data/")), 4, files};
    }
    // A path inside the tree as the tool gets it in its arguments.
    std::string pathArg(const char* relative) const {
        return path(QLatin1String(relative)).toStdString();
    }
    // `text` with "{R}" replaced by the root of the tree.
    QString withRoot(const char* text) const {
        return QString::fromUtf8(text).replace(QStringLiteral("{R}"), root());
    }

    ConversionSettings settings;
    ProgramSettings program;
    TFileInfoItem item;

private:
    QTemporaryDir FDir;
};

} // namespace brivantor::test
