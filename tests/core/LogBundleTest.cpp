// The support bundle: entries, order, compression and clean-up, also from brivantor-cli.
#include "log/LogBundle.h"

#include "CliRun.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "ZipEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

QStringList namesOf(const QList<TZipEntry>& entries) {
    QStringList names;
    for (const TZipEntry& entry : entries)
        names << entry.name;
    return names;
}

// Points into entries, so the result is valid only while that list lives; null when no entry has
// the name.
const TZipEntry* entryNamed(const QList<TZipEntry>& entries, const QString& name) {
    for (const TZipEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// Points the system temporary folder at a folder of the test, so leftovers can be seen.
class LogBundleTest : public ::testing::Test {
protected:
    // TMPDIR is saved and pointed at a folder of the test, so temporary files of the bundle land
    // where tmpLeftovers can see them; TearDown puts the saved value back.
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        FSavedTmp = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(tmp()));
        qputenv("TMPDIR", tmp().toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", FSavedTmp); }

    QString tmp() const { return FRoot.filePath(QStringLiteral("tmp")); }
    QString path(const QString& name) const { return FRoot.filePath(name); }
    QStringList tmpLeftovers() const {
        // Hidden entries are listed too, so a dot-file left behind also counts as a leftover.
        return QDir(tmp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static TLogBundleContent sampleContent() {
        TLogBundleContent content;
        // The empty line and the accented letters check that blank lines survive and that text is
        // written as UTF-8.
        content.MainLog = {QStringLiteral("[t] Version: 1"), QString(), QStringLiteral("é ü")};
        for (int index = 0; index < TAppLog::EncoderLogCount; ++index)
            content.EncoderLogs.at(index) = {QStringLiteral("Encoder %1 log").arg(index + 1)};
        content.MPlayerLog = {QStringLiteral(" Mplayer Log")};
        content.OtherLog = {QStringLiteral("other")};
        content.DownloadLog = {QStringLiteral("download")};
        content.DVDLog = {QStringLiteral("dvd out")};
        content.DVDCMDLog = {QStringLiteral("dvd cmd")};
        return content;
    }

    QTemporaryDir FRoot;
    QByteArray FSavedTmp;
};

TEST_F(LogBundleTest, EntriesComeInOrderDeflatedWithThePagesAndSettingsAsWritten) {
    const QString settings = writeTextFile(path(QStringLiteral("Settings.ini")),
                                           QStringLiteral("[Options]\nUpdate=1\n"));
    QString workFolderMode;
    // Records the permissions of the folder the picture is written into, the bundle's working
    // folder, then writes a short text there so that ss.jpg can be compared.
    const auto screenshot = [&](const QString& picture) {
        const QFileInfo folder(QFileInfo(picture).path());
        workFolderMode = QString::number(static_cast<int>(folder.permissions()), 16);
        writeTextFile(picture, QStringLiteral("picture"));
        return true;
    };
    const QString zipPath = path(QStringLiteral("Brivantor_log.zip"));
    // An existing file that is not a zip sits at the target; Write must still succeed and replace
    // it.
    writeTextFile(zipPath, QStringLiteral("an older bundle, not a zip"));
    QString error;
    ASSERT_TRUE(TLogBundle::Write(zipPath, sampleContent(), settings, screenshot, error))
        << error.toStdString();

    const QList<TZipEntry> entries = readZipEntries(zipPath);
    QStringList expected{QStringLiteral("main.txt")};
    // enc_log1.txt to enc_log16.txt, numbered from 1 for encoder indexes 0 to 15.
    for (int n = 1; n <= 16; ++n)
        expected << QStringLiteral("enc_log%1.txt").arg(n);
    expected << QStringLiteral("mplayer.txt") << QStringLiteral("other.txt")
             << QStringLiteral("downloader.txt") << QStringLiteral("dvdlog.txt")
             << QStringLiteral("dvdcmd.txt") << QStringLiteral("settings.ini")
             << QStringLiteral("ss.jpg");
    EXPECT_EQ(namesOf(entries), expected);
    // EntryNames(true) is the list with ss.jpg; the tests without a screenshot compare against
    // EntryNames(false).
    EXPECT_EQ(TLogBundle::EntryNames(true), expected);
    for (const TZipEntry& entry : entries)
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name.toStdString();
    EXPECT_EQ(entryNamed(entries, QStringLiteral("main.txt"))->data,
              QStringLiteral("[t] Version: 1\n\né ü\n").toUtf8());
    EXPECT_EQ(entryNamed(entries, QStringLiteral("enc_log16.txt"))->data,
              QByteArray("Encoder 16 log\n"));
    EXPECT_EQ(entryNamed(entries, QStringLiteral("dvdcmd.txt"))->data, QByteArray("dvd cmd\n"));
    EXPECT_EQ(entryNamed(entries, QStringLiteral("settings.ini"))->data,
              QByteArray("[Options]\nUpdate=1\n"));
    EXPECT_EQ(entryNamed(entries, QStringLiteral("ss.jpg"))->data, QByteArray("picture"));
    // Owner read, write and search only (QFile::ReadOwner|WriteOwner|ExeOwner and the same for
    // the user bits Qt reports alongside).
    EXPECT_EQ(workFolderMode, QStringLiteral("7700"));
    EXPECT_TRUE(tmpLeftovers().isEmpty()) << tmpLeftovers().join(' ').toStdString();
}

TEST_F(LogBundleTest, AFailedStepLeavesNeitherArchiveNorTemporaryFiles) {
    const QString zipPath = path(QStringLiteral("Brivantor_log.zip"));
    QString error;
    // The screenshot step fails, so Write returns false with an error text, and neither a zip nor
    // temporary files may remain.
    EXPECT_FALSE(TLogBundle::Write(
        zipPath, sampleContent(), {}, [](const QString&) { return false; }, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(zipPath));
    EXPECT_TRUE(tmpLeftovers().isEmpty()) << tmpLeftovers().join(' ').toStdString();

    // A target in a folder that does not exist, with no settings path and no screenshot callback,
    // fails too and leaves the temporary folder empty.
    EXPECT_FALSE(TLogBundle::Write(path(QStringLiteral("no such folder/b.zip")), sampleContent(),
                                   {}, {}, error));
    EXPECT_TRUE(tmpLeftovers().isEmpty());
}

TEST_F(LogBundleTest, GenerateLogsWritesOnTheDesktopItCreatesAndSaysWhere) {
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // HOME and XDG_CONFIG_HOME point into the test folder, so the desktop used is home/Desktop
    // under it; both are put back right after the call, before any check.
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("home/.config")).toUtf8());
    TRecordingPrompt prompt;
    const bool written =
        TLogBundle::GenerateLogs(QStringLiteral("Brivantor"), sampleContent(), {}, {}, prompt);
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);

    const QString zipPath = path(QStringLiteral("home/Desktop/Brivantor_log.zip"));
    EXPECT_TRUE(written);
    // One message is shown, captioned "Info", giving the file name and then the full path on the
    // next line.
    EXPECT_EQ(prompt.captions, QStringList{QStringLiteral("Info")});
    EXPECT_EQ(prompt.messages,
              QStringList{QStringLiteral("\"Brivantor_log.zip\" is created at your desktop.\n") +
                          zipPath});
    const QList<TZipEntry> entries = readZipEntries(zipPath);
    EXPECT_EQ(namesOf(entries), TLogBundle::EntryNames(false));
    // With an empty settings path the settings.ini entry is still written, empty.
    EXPECT_EQ(entryNamed(entries, QStringLiteral("settings.ini"))->data, QByteArray());
}

// brivantor-cli with its own home, so the user's desktop and logs stay untouched.
class LogsCommandTest : public ::testing::Test {
protected:
    // Standard output and standard error, merged.
    TRunResult logs(const QStringList& arguments) {
        // The CLI runs with FHome as its home, so its desktop, data and temporary folders all lie
        // inside the test folder.
        const TCliResult result =
            runCli(QStringList{QStringLiteral("logs")} + arguments, FHome.path(), {}, {}, 60000);
        return {result.exitCode, result.out + result.err};
    }
    QString tmp() const { return FHome.filePath(QStringLiteral("tmp")); }

    QTemporaryDir FHome;
};

TEST_F(LogsCommandTest, BundleCarriesTheDownloadLogAndSettingsWithoutAScreenshot) {
    // The data folder the test expects the CLI to read its settings and logs from under this home.
    const QString appData = FHome.filePath(QStringLiteral("data/Brivantor/"));
    ASSERT_TRUE(QDir().mkpath(appData + QStringLiteral("logs")));
    ASSERT_TRUE(QDir().mkpath(tmp()));
    writeTextFile(appData + QStringLiteral("Settings.ini"),
                  QStringLiteral("[Options]\nUpdate=0\n"));
    // The first download runner's log file, expected back as downloader.txt.
    writeTextFile(appData + QStringLiteral("logs/1log.txt"), QStringLiteral("[download] 100%\n"));

    const QString target = FHome.filePath(QStringLiteral("support.zip"));
    const TRunResult written = logs({QStringLiteral("--bundle"), target});
    EXPECT_EQ(written.exitCode, 0) << written.output.toStdString();
    // On success the CLI prints only the path of the bundle it wrote.
    EXPECT_EQ(written.output.trimmed(), target);
    const QList<TZipEntry> entries = readZipEntries(target);
    EXPECT_EQ(namesOf(entries), TLogBundle::EntryNames(false));
    EXPECT_EQ(entryNamed(entries, QStringLiteral("downloader.txt"))->data,
              QByteArray("[download] 100%\n"));
    EXPECT_EQ(entryNamed(entries, QStringLiteral("settings.ini"))->data,
              QByteArray("[Options]\nUpdate=0\n"));
    // No MPlayer log file was written, yet the entry holds " Mplayer Log" followed by "\n".
    EXPECT_EQ(entryNamed(entries, QStringLiteral("mplayer.txt"))->data,
              QByteArray(" Mplayer Log\n"));
    // The CLI must leave its temporary folder empty.
    EXPECT_TRUE(QDir(tmp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // Without PATH the bundle goes on the desktop, which is made when missing.
    const TRunResult onDesktop = logs({QStringLiteral("--bundle")});
    const QString desktopZip = FHome.filePath(QStringLiteral("home/Desktop/Brivantor_log.zip"));
    EXPECT_EQ(onDesktop.exitCode, 0) << onDesktop.output.toStdString();
    EXPECT_EQ(onDesktop.output.trimmed(), desktopZip);
    EXPECT_EQ(readZipEntries(desktopZip).size(), TLogBundle::EntryNames(false).size());
}

TEST_F(LogsCommandTest, UsageAndUnwritablePlacesEndWithTheirCodes) {
    // 2 for no option or an unknown one such as the misspelled "--bundel", 0 for help, 1 when the
    // bundle cannot be written, with "Cannot create error log." in the output.
    EXPECT_EQ(logs({}).exitCode, 2);
    EXPECT_EQ(logs({QStringLiteral("--bundel")}).exitCode, 2);
    EXPECT_EQ(logs({QStringLiteral("--help")}).exitCode, 0);
    const TRunResult failed =
        logs({QStringLiteral("--bundle"), FHome.filePath(QStringLiteral("missing/b.zip"))});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.output.contains(QStringLiteral("Cannot create error log.")));
}

} // namespace
