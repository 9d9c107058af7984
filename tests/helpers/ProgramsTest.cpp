/*
 * Runs the built programs as separate processes and checks how they use the branding file read
 * from beside them, and how the CLI reports missing tools. Several tests copy programs into a
 * temporary folder, so that the files beside them, the environment and PATH are under the test's
 * control. The last test writes a branding file with brandtool and reads it back with TBranding,
 * the same loader the first test uses to get the expected version.
 */
#include "TestSupport.h"
#include "app/Branding.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

// The built programs answer from the branding file beside them.
TEST(Programs, CliVersionAndTools) {
    // The printed version must be the branding file's Version after the fixed product name, so the
    // program and TBranding agree on the file.
    const test::TRunResult version = test::runProgram(
        test::builtProgram(QStringLiteral("brivantor-cli")), {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    TBranding branding;
    ASSERT_TRUE(branding.Load(TBranding::BrandingFilePath(test::outDir())));
    EXPECT_EQ(version.output.trimmed(),
              QStringLiteral("Brivantor ") + branding.globalVars().Version);
}

TEST(Programs, CliToolsReportsMissingToolsInOrder) {
    // A copy of the CLI in a folder of its own, with no tools beside it and none on PATH.
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("brivantor-cli"));
    // Only the program and its branding file are copied, so nothing else sits beside the copy.
    ASSERT_TRUE(QFile::copy(test::builtProgram(QStringLiteral("brivantor-cli")), program));
    ASSERT_TRUE(QFile::copy(test::builtProgram(QStringLiteral("vcinfo.dll")),
                            folder.filePath(QStringLiteral("vcinfo.dll"))));
    QProcess process;
    QProcessEnvironment environment = test::isolatedHome(folder.filePath(QStringLiteral("home")));
    // PATH names a folder that is never created, so the search path yields nothing either.
    environment.insert(QStringLiteral("PATH"), folder.filePath(QStringLiteral("nothing")));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("tools")});
    // waitForFinished returns false after 30 s, and the assertion then fails instead of the test
    // hanging.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_NE(process.exitCode(), 0);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    const QStringList expected{
        QStringLiteral("Mencoder.exe"),      QStringLiteral("Mplayer.exe"),
        QStringLiteral("FFMpeg.exe"),        QStringLiteral("Mp4Box.exe"),
        QStringLiteral("youtube-dl.exe"),    QStringLiteral("renametool.exe"),
        QStringLiteral("dvdrenametool.exe"), QStringLiteral("convert.exe")};
    // `at` moves forward with each match, so each tool must be reported after the one before it; a
    // missing message gives -1, which is below `at` and fails.
    qsizetype at = 0;
    for (const QString& tool : expected) {
        const qsizetype found = errors.indexOf(
            QStringLiteral("Fatal Error: Cannot find ") + tool + QLatin1Char('!'), at);
        EXPECT_GE(found, at) << tool.toStdString() << "\n" << errors.toStdString();
        at = found;
    }
    // Standard output still gives a tools report, with ffmpeg marked missing.
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput())
                    .contains(QStringLiteral("ffmpeg: (missing: ")));
}

TEST(Programs, DamagedBrandingEndsBeforeAnyWindow) {
    QTemporaryDir folder;
    for (const char* name : {"brivantor", "brivantor-cli"}) {
        const QString program = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(test::builtProgram(QString::fromLatin1(name)), program));
    }
    // Both the GUI program and the CLI must refuse this branding file and exit with a "not
    // hexadecimal" error.
    test::writeTextFile(folder.filePath(QStringLiteral("vcinfo.dll")), QStringLiteral("4A5Q\n"));
    for (const char* name : {"brivantor", "brivantor-cli"}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the GUI program start without a display, so a failure can
        // only come from the branding check.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(folder.filePath(QString::fromLatin1(name)), {QStringLiteral("--version")});
        ASSERT_TRUE(process.waitForFinished(30000)) << name;
        EXPECT_NE(process.exitCode(), 0) << name;
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                        .contains(QStringLiteral("not hexadecimal")))
            << name;
    }
    // With the branding file removed, the CLI must fail and name the file it lacks.
    QFile::remove(folder.filePath(QStringLiteral("vcinfo.dll")));
    const test::TRunResult missing = test::runProgram(
        folder.filePath(QStringLiteral("brivantor-cli")), {QStringLiteral("--version")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.output.contains(QStringLiteral("vcinfo.dll")));
}

TEST(Programs, BrandtoolWritesWhatTheProgramReads) {
    QTemporaryDir folder;
    // A plain INI source with CRLF line ends, giving the name and version.
    const QString plain =
        test::writeTextFile(folder.filePath(QStringLiteral("b.ini")),
                            QStringLiteral("[SYSTEM]\r\nName=Other\r\nVersion=9.9\r\n"));
    const QString out = folder.filePath(QStringLiteral("vcinfo.dll"));
    EXPECT_EQ(
        test::runProgram(test::builtProgram(QStringLiteral("brandtool")), {plain, out}).exitCode,
        0);
    TBranding branding;
    ASSERT_TRUE(branding.Load(out));
    EXPECT_EQ(branding.applicationTitle(), QStringLiteral("Other"));
    EXPECT_EQ(branding.globalVars().Version, QStringLiteral("9.9"));
    // The name must not appear as plain text in the written file, yet Load still recovers it.
    EXPECT_FALSE(test::readTextFile(out).contains(QStringLiteral("Other")));
    // A source INI that does not exist must make brandtool fail.
    EXPECT_NE(test::runProgram(test::builtProgram(QStringLiteral("brandtool")),
                               {folder.filePath(QStringLiteral("none.ini")), out})
                  .exitCode,
              0);
}
