// Adding sources the ways the converter tab offers, on real media probed by the real tools.
#include "sources/SourceAdder.h"

#include "RecordingPrompt.h"
#include "SourceMediaFixture.h"
#include "TestSupport.h"
#include "log/AppLog.h"
#include "platform/MediaInfoLibrary.h"
#include "sources/FileInfoExtractor.h"
#include "sources/MediaInfoReport.h"
#include "sources/SourceList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

struct TRefusal {
    QString path;
    TAddOutcome outcome;
    QString message;
};

class SourceAdderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TMediaInfoLibrary::instance().load(QString());
        media = std::make_unique<QTemporaryDir>();
        const QString root = media->path();
        twoAudio = makeTwoAudioMkv(root, QStringLiteral("two audio.mkv"), QStringLiteral("eng"),
                                   QStringLiteral("fre"), true);
        engGer = makeTwoAudioMkv(root, QStringLiteral("eng-ger.mkv"), QStringLiteral("eng"),
                                 QStringLiteral("ger"), false);
        audioOnly = makeAudioOnly(root + QStringLiteral("/tone.mp3"));
        clip = makeClip(root + QStringLiteral("/clip.mp4"), 2);
        elementary = makeElementaryVideo(root + QStringLiteral("/stream.m2v"), 3);
        shortElementary = makeElementaryVideo(root + QStringLiteral("/short.m2v"), 0.5);
        garbage = makeGarbage(root + QStringLiteral("/garbage.avi"));
    }
    static void TearDownTestSuite() { media.reset(); }

    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        QObject::connect(&adder, &TSourceAdder::sourceRefused,
                         [this](const QString& path, TAddOutcome outcome, const QString& message) {
                             refusals.append({path, outcome, message});
                         });
        QObject::connect(&adder, &TSourceAdder::addingStarted, [this](const QString& status) {
            events << QStringLiteral("start ") + status;
        });
        QObject::connect(&adder, &TSourceAdder::addingFile,
                         [this](const QString& name) { events << name; });
        QObject::connect(&adder, &TSourceAdder::addingFinished,
                         [this] { events << QStringLiteral("finished"); });
    }

    // A copy of a made file under another name in the test's own folder.
    QString copyAs(const QString& source, const QString& name) {
        const QString target = work.filePath(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFile::copy(source, target)) << name.toStdString();
        return target;
    }

    QStringList listedPaths() const {
        QStringList paths;
        for (int row = 0; row < list.count(); ++row)
            paths << list.item(row)->FilePath;
        return paths;
    }

    static QByteArray fingerprint(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1) +
               QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
    }

    static bool logged(const QString& message) {
        for (const QString& line : TAppLog::instance().page(TLogPage::MainLog)) {
            if (line.endsWith(QStringLiteral("] ") + message))
                return true;
        }
        return false;
    }

    QTemporaryDir work;
    TSourceList list;
    TFileInfoExtractor probe{toolOnPath(QStringLiteral("ffmpeg")),
                             toolOnPath(QStringLiteral("mplayer"))};
    TRecordingPrompt prompt;
    bool stopFlag = false;
    TSourceAdder adder{list, probe, prompt, stopFlag};
    QList<TRefusal> refusals;
    QStringList events;

    static inline std::unique_ptr<QTemporaryDir> media;
    static inline QString twoAudio, engGer, audioOnly, clip, elementary, shortElementary, garbage;
};

} // namespace

TEST_F(SourceAdderTest, AddedSourceHoldsTheProbeResultAndDefaultChoices) {
    EXPECT_EQ(adder.AddSourceFile(twoAudio), TAddOutcome::Added);
    ASSERT_EQ(list.count(), 1);
    const TFileInfoItem& item = *list.item(0);
    EXPECT_EQ(item.FilePath, twoAudio);
    EXPECT_EQ(item.StartPosition, 0);
    EXPECT_EQ(item.EndPosition, 2);
    EXPECT_EQ(item.ConstDuration, 2);
    EXPECT_EQ(item.FFMmpegVideoID, 0);
    EXPECT_EQ(item.MEncoderVideoID, 0);
    EXPECT_EQ(item.AudioTracks.size(), 2);
    EXPECT_EQ(item.AudioIDs, (QList<int>{1, 2}));
    EXPECT_EQ(item.AudioMencoderIDs, (QList<int>{0, 1}));
    EXPECT_EQ(item.AudioIndex, 0);
    EXPECT_EQ(item.SubtitleTracks, QStringList{QStringLiteral("ENG, SUBTITLE (SRT)")});
    EXPECT_EQ(item.SubtitleTrackIndex, 0);
    EXPECT_EQ(item.SubtitleIndex, -1);
    EXPECT_EQ(item.SelectedSubtitleType, TSubtitleType::embedded);
    EXPECT_EQ(item.AudioDelay, 0);
    EXPECT_EQ(item.SubtitleDelay, 0);
    EXPECT_EQ(item.FileDate.ModifiedDate, QFileInfo(twoAudio).lastModified());
    EXPECT_EQ(list.data(list.index(0, 0)).toString(), QStringLiteral("two audio.mkv"));
    EXPECT_EQ(list.data(list.index(0, 1)).toString(), QStringLiteral("00:00:02"));
}

TEST_F(SourceAdderTest, DefaultLanguagesComeFromTheSettingsFile) {
    adder.setSettingsFile(writeTextFile(work.filePath(QStringLiteral("Settings.ini")),
                                        QStringLiteral("[options]\ndefaud=german;ger\n"
                                                       "defsub=english;eng;en\n")));
    adder.AddFiles({twoAudio, engGer});
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->AudioIndex, 0); // eng, fre: no German, the first stays
    EXPECT_EQ(list.item(1)->AudioIndex, 1); // eng, ger: the second
    EXPECT_EQ(list.item(1)->SelectedAudio(), QStringLiteral("2"));
    EXPECT_EQ(list.item(1)->SelectedMEncoderAudio(), QStringLiteral("1"));
}

TEST_F(SourceAdderTest, AudioOnlyAndSubtitleFilesBeside) {
    const QString movie = copyAs(clip, QStringLiteral("movie.mp4"));
    writeTextFile(work.filePath(QStringLiteral("movie.sub")), QStringLiteral("{0}{25}Hi\n"));
    writeTextFile(work.filePath(QStringLiteral("movie.srt")), QStringLiteral("1\n"));
    adder.AddFiles({audioOnly, movie});
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->FFMmpegVideoID, -1);
    EXPECT_EQ(list.item(0)->AudioIndex, 0);
    EXPECT_EQ(list.item(0)->SelectedAudioExt(), QStringLiteral(".mp3"));
    const TFileInfoItem& withSubs = *list.item(1);
    EXPECT_EQ(withSubs.SubtitleFiles, (QStringList{work.filePath(QStringLiteral("movie.srt")),
                                                   work.filePath(QStringLiteral("movie.sub"))}));
    EXPECT_EQ(withSubs.SubtitleIndex, 0);
    EXPECT_EQ(withSubs.SelectedSubtitleType, TSubtitleType::subfile);
    EXPECT_EQ(withSubs.SubtitleTrackIndex, -1);
}

TEST_F(SourceAdderTest, WithoutAnFFmpegDurationMediaInfoGivesWholeSeconds) {
    EXPECT_EQ(adder.AddSourceFile(elementary), TAddOutcome::Added);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->EndPosition, 3);
    EXPECT_EQ(list.durationText(0), QStringLiteral("00:00:03"));
    // Half a second rounds down to zero.
    EXPECT_EQ(adder.AddSourceFile(shortElementary), TAddOutcome::ZeroDuration);
    EXPECT_TRUE(logged(QStringLiteral("Duration is zero: ") + shortElementary));
    // A file added alone is named at once.
    EXPECT_EQ(prompt.messages,
              QStringList{QStringLiteral("These files were not added:\nDuration is zero: ") +
                          shortElementary});
}

TEST_F(SourceAdderTest, BadInputIsRefusedClearlyAndNoSourceIsWritten) {
    const QString empty = writeTextFile(work.filePath(QStringLiteral("empty.mp4")), QString());
    const QString quoted = copyAs(clip, QStringLiteral("say \"hi\".mp4"));
    const QString broken = copyAs(clip, QStringLiteral("two\nlines.mp4"));
    QDir().mkpath(work.filePath(QStringLiteral("folder.mkv")));
    const QString gone = copyAs(clip, QStringLiteral("gone.mp4"));
    QFile::remove(gone);
    const QStringList sources{garbage, empty, quoted, broken};
    QList<QByteArray> before;
    for (const QString& source : sources)
        before << fingerprint(source);

    adder.AddFiles(
        {garbage, empty, gone, work.filePath(QStringLiteral("folder.mkv")), quoted, broken});

    EXPECT_EQ(list.count(), 0);
    const QList<std::pair<QString, TAddOutcome>> expected{
        {garbage, TAddOutcome::ZeroDuration},
        {empty, TAddOutcome::ZeroDuration},
        {gone, TAddOutcome::NotFound},
        {work.filePath(QStringLiteral("folder.mkv")), TAddOutcome::NotFound},
        {quoted, TAddOutcome::NameNotCarried},
        {broken, TAddOutcome::NameNotCarried}};
    ASSERT_EQ(refusals.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(refusals.at(i).path, expected.at(i).first) << i;
        EXPECT_EQ(refusals.at(i).outcome, expected.at(i).second) << i;
    }
    EXPECT_TRUE(logged(QStringLiteral("Duration is zero: ") + garbage));
    EXPECT_TRUE(logged(QStringLiteral("Duration is zero: ") + empty));
    EXPECT_TRUE(logged(refusals.at(4).message));
    EXPECT_FALSE(logged(refusals.at(2).message)); // a path with no file is passed over quietly
    // One message at the end names every file not taken, each with its reason, in order.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.captions, QStringList{QStringLiteral("Warning")});
    QStringList named{QStringLiteral("These files were not added:")};
    for (const TRefusal& refusal : refusals)
        named << refusal.message;
    EXPECT_EQ(prompt.messages.at(0), named.join(QLatin1Char('\n')));
    for (qsizetype i = 0; i < sources.size(); ++i)
        EXPECT_EQ(fingerprint(sources.at(i)), before.at(i)) << i;
}

TEST_F(SourceAdderTest, NamesWithBlanksDollarsDashesAndNonAsciiLettersAreAdded) {
    const QStringList names{QStringLiteral("with  blanks .mp4"), QStringLiteral("$HOME $(id).mp4"),
                            QStringLiteral("-i -y.mp4"), QStringLiteral("Grüße ñ 日本.mp4"),
                            QStringLiteral("it's.mp4")};
    QStringList paths;
    for (const QString& name : names)
        paths << copyAs(clip, name);
    // A relative name that begins with a dash still reaches the tools as a file.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    adder.AddFiles(paths.mid(0, 2) + QStringList{QStringLiteral("-i -y.mp4")} + paths.mid(3));
    QDir::setCurrent(previous);
    EXPECT_EQ(listedPaths(), paths);
    // Both tools read every one of them.
    for (int row = 0; row < list.count(); ++row) {
        EXPECT_EQ(list.item(row)->EndPosition, 2) << row;
        EXPECT_EQ(list.item(row)->MEncoderVideoID, 0) << row;
        EXPECT_EQ(list.item(row)->AudioMencoderIDs, QList<int>{0}) << row;
    }
}

TEST_F(SourceAdderTest, AddFolderTakesTheFolderOwnSourcesSortedByName) {
    const QString b = copyAs(audioOnly, QStringLiteral("b.MP3"));
    const QString a = copyAs(clip, QStringLiteral("a.mp4"));
    writeTextFile(work.filePath(QStringLiteral("notes.txt")), QStringLiteral("x"));
    copyAs(clip, QStringLiteral("sub/c.mp4"));
    adder.AddFolder(work.path());
    EXPECT_EQ(listedPaths(), (QStringList{a, b}));
    EXPECT_EQ(events, (QStringList{QStringLiteral("start Adding files please wait..."),
                                   QStringLiteral("a.mp4"), QStringLiteral("b.MP3"),
                                   QStringLiteral("finished")}));
    EXPECT_EQ(adder.lastOpenedDir(), work.path());
}

TEST_F(SourceAdderTest, AddFolderTreeSearchesEverySubfolderOnce) {
    const QString top = copyAs(clip, QStringLiteral("tree/top.mp4"));
    const QString deep = copyAs(audioOnly, QStringLiteral("tree/x/y/deep.mp3"));
    const QString other = copyAs(clip, QStringLiteral("tree/z/other.mp4"));
    writeTextFile(work.filePath(QStringLiteral("tree/x/readme.txt")), QStringLiteral("x"));
    // A link back up the tree is not followed round and round.
    QFile::link(work.filePath(QStringLiteral("tree")),
                work.filePath(QStringLiteral("tree/x/loop")));
    adder.AddFolderTree(work.filePath(QStringLiteral("tree")));
    EXPECT_EQ(listedPaths(), (QStringList{top, deep, other}));
    EXPECT_EQ(adder.lastOpenedDir(), work.filePath(QStringLiteral("tree")));

    const QString missing = work.filePath(QStringLiteral("no such tree"));
    adder.AddFolderTree(missing);
    EXPECT_TRUE(logged(QStringLiteral("Cannot read folder: ") + missing));
}

// Root lists every folder whatever its permission bits, through two capabilities. Taking them
// out of this thread's effective set (they stay permitted, so they come back at the end) makes
// a locked folder unreadable for root too, as it is for everybody else; for other users this
// changes nothing.
class TWithoutReadOverride {
public:
    TWithoutReadOverride() {
        if (::syscall(SYS_capget, &FHeader, FSaved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
        reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        FActive = ::syscall(SYS_capset, &FHeader, reduced) == 0;
    }
    ~TWithoutReadOverride() {
        if (FActive)
            ::syscall(SYS_capset, &FHeader, FSaved);
    }
    TWithoutReadOverride(const TWithoutReadOverride&) = delete;
    TWithoutReadOverride& operator=(const TWithoutReadOverride&) = delete;

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
    bool FActive = false;
};

TEST_F(SourceAdderTest, AnUnreadableFolderInATreeIsLoggedAndPassedOver) {
    const QString kept = copyAs(clip, QStringLiteral("tree/kept.mp4"));
    copyAs(clip, QStringLiteral("tree/locked/hidden.mp4"));
    const QString locked = work.filePath(QStringLiteral("tree/locked"));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    {
        const TWithoutReadOverride asAnyUser;
        ASSERT_FALSE(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() > 0)
            << "the locked folder can still be listed";
        adder.AddFolderTree(work.filePath(QStringLiteral("tree")));
    }
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(listedPaths(), QStringList{kept});
    EXPECT_TRUE(logged(QStringLiteral("Cannot read folder: ") + locked));
    EXPECT_EQ(
        prompt.messages,
        QStringList{QStringLiteral("These files were not added:\nCannot read folder: ") + locked});
}

TEST_F(SourceAdderTest, DroppedFoldersAndOtherFilesAreNotTakenAndNamed) {
    const QString a = copyAs(clip, QStringLiteral("drop/a.mp4"));
    const QString folder = work.filePath(QStringLiteral("drop/folder"));
    const QString folderWithExtension = work.filePath(QStringLiteral("drop/film.mkv"));
    QDir().mkpath(folder);
    QDir().mkpath(folderWithExtension);
    const QString notes =
        writeTextFile(work.filePath(QStringLiteral("drop/notes.txt")), QStringLiteral("x"));
    adder.AddDroppedPaths({folder});
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("These files were not added:\n"
                                                          "Folder, not a file: ") +
                                           folder});
    EXPECT_TRUE(events.isEmpty()) << "nothing to probe, so no \"Please wait\"";

    adder.AddDroppedPaths({folder, a, notes, folderWithExtension});
    EXPECT_EQ(listedPaths(), QStringList{a});
    EXPECT_EQ(adder.lastOpenedDir(), work.filePath(QStringLiteral("drop")));
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages.at(1),
              QStringLiteral("These files were not added:\nFolder, not a file: ") + folder +
                  QStringLiteral("\nNot a source file: ") + notes +
                  QStringLiteral("\nFolder, not a file: ") + folderWithExtension);
    for (const TRefusal& refusal : refusals)
        EXPECT_EQ(refusal.outcome, TAddOutcome::NotASource);
}

TEST_F(SourceAdderTest, ListFileLinesAreAddedInOrder) {
    const QString a = copyAs(clip, QStringLiteral("list/a b.mp4"));
    const QString c = copyAs(audioOnly, QStringLiteral("list/c.mp3"));
    const QString listFile = work.filePath(QStringLiteral("list/sources.TXT"));
    QFile file(listFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((c + QStringLiteral("\r\n") + work.filePath(QStringLiteral("missing.mp4")) +
                QStringLiteral("\r\n\r\n") + a + QStringLiteral("\r\n"))
                   .toUtf8());
    file.close();
    adder.AddListFile(listFile);
    EXPECT_EQ(listedPaths(), (QStringList{c, a}));
    EXPECT_EQ(prompt.messages,
              QStringList{QStringLiteral("These files were not added:\nFile not found: ") +
                          work.filePath(QStringLiteral("missing.mp4"))});
    adder.AddListFile(work.filePath(QStringLiteral("list/none.txt")));
    EXPECT_EQ(list.count(), 2);
    // On a command line a list file and plain files mix; files listed already stay once.
    adder.AddCommandLinePaths({listFile, twoAudio});
    EXPECT_EQ(listedPaths(), (QStringList{c, a, twoAudio}));
}

TEST_F(SourceAdderTest, AFileListedAlreadyIsTakenOnceUnderAnyOfItsNames) {
    const QString a = copyAs(clip, QStringLiteral("same/a.mp4"));
    const QString link = work.filePath(QStringLiteral("same/link.mp4"));
    ASSERT_TRUE(QFile::link(a, link));
    EXPECT_EQ(adder.AddSourceFile(a), TAddOutcome::Added);
    for (const QString& again : {a, link, work.filePath(QStringLiteral("same/../same/a.mp4"))}) {
        EXPECT_EQ(adder.AddSourceFile(again), TAddOutcome::AlreadyListed) << again.toStdString();
        EXPECT_TRUE(
            logged(QStringLiteral("Already in the list: ") + QFileInfo(again).absoluteFilePath()));
    }
    adder.AddFolder(work.filePath(QStringLiteral("same")));
    EXPECT_EQ(listedPaths(), QStringList{a});
    EXPECT_TRUE(refusals.isEmpty()) << "a file listed already is not a refused input";
    EXPECT_TRUE(prompt.messages.isEmpty());

    list.Remove({0});
    EXPECT_EQ(adder.AddSourceFile(link), TAddOutcome::Added) << "removed: it may come back";
}

// Editors on other systems save lists with a byte-order mark; the first path must not carry it.
TEST_F(SourceAdderTest, ListFileWithByteOrderMarkKeepsItsFirstEntry) {
    const QString a = copyAs(clip, QStringLiteral("bom/ä.mp4"));
    const QString c = copyAs(audioOnly, QStringLiteral("bom/c.mp3"));
    const QString listFile = work.filePath(QStringLiteral("bom/sources.txt"));
    QFile file(listFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + (a + QStringLiteral("\n") + c + QStringLiteral("\n")).toUtf8());
    file.close();
    adder.AddListFile(listFile);
    EXPECT_EQ(listedPaths(), (QStringList{a, c}));

    // Text that is not UTF-8 after the mark is read as Latin-1, still without the mark.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\xEF\xBB\xBF" + c.toUtf8() + "\ncaf\xE9.mp4\n");
    file.close();
    EXPECT_EQ(TSourceAdder::ReadListFile(listFile), (QStringList{c, QStringLiteral("café.mp4")}));
}

TEST_F(SourceAdderTest, AnUnreadableListFileIsNamed) {
    const QString listFile =
        writeTextFile(work.filePath(QStringLiteral("locked.txt")), clip + QLatin1Char('\n'));
    QFile::setPermissions(listFile, QFileDevice::WriteOwner);
    {
        const TWithoutReadOverride asAnyUser;
        ASSERT_FALSE(QFile(listFile).open(QIODevice::ReadOnly)) << "the list can still be read";
        adder.AddCommandLinePaths({listFile, twoAudio});
    }
    EXPECT_EQ(listedPaths(), QStringList{twoAudio});
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.at(0).outcome, TAddOutcome::ListUnreadable);
    EXPECT_EQ(prompt.messages,
              QStringList{QStringLiteral("These files were not added:\nCannot read list file: ") +
                          listFile});
}

TEST_F(SourceAdderTest, ALongListOfRefusalsIsCutInTheMessage) {
    QStringList missing;
    for (int i = 0; i < TSourceAdder::RefusalsNamed + 5; ++i)
        missing << work.filePath(QStringLiteral("gone %1.mp4").arg(i));
    adder.AddFiles(missing);
    ASSERT_EQ(prompt.messages.size(), 1);
    const QStringList lines = prompt.messages.at(0).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), TSourceAdder::RefusalsNamed + 2);
    EXPECT_EQ(lines.last(), QStringLiteral("...and 5 more."));
    EXPECT_EQ(refusals.size(), missing.size());
}

TEST_F(SourceAdderTest, AbortWhileTheFolderIsListedAddsNothing) {
    copyAs(clip, QStringLiteral("a.mp4"));
    copyAs(clip, QStringLiteral("b.mp4"));
    QTimer::singleShot(0, &adder, [this] { adder.Abort(); });
    adder.AddFolder(work.path());
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(stopFlag);
    EXPECT_FALSE(adder.isAdding());
}

TEST_F(SourceAdderTest, AbortWhileAProbeRunsEndsItAndAddsNoMore) {
    const QStringList files{twoAudio, engGer, clip};
    QObject::connect(&adder, &TSourceAdder::addingFile, &adder, [this](const QString& name) {
        if (name == QFileInfo(engGer).fileName())
            QTimer::singleShot(0, &adder, [this] { adder.Abort(); });
    });
    adder.AddFiles(files);
    EXPECT_EQ(listedPaths(), QStringList{twoAudio});
    ASSERT_FALSE(refusals.isEmpty());
    EXPECT_EQ(refusals.last().outcome, TAddOutcome::Aborted);
    EXPECT_TRUE(prompt.messages.isEmpty()) << "what the user aborted is not a refusal";
    EXPECT_FALSE(probe.IsBusy());
    EXPECT_EQ(events.last(), QStringLiteral("finished"));
    // The next operation runs normally.
    adder.AddFiles({clip});
    EXPECT_EQ(list.count(), 2);
}

TEST_F(SourceAdderTest, AProbeThatCannotStartEndsTheOperationWithAnError) {
    TFileInfoExtractor noTools(work.filePath(QStringLiteral("no-ffmpeg")),
                               work.filePath(QStringLiteral("no-mplayer")));
    TSourceAdder failing(list, noTools, prompt, stopFlag);
    bool finished = false;
    QObject::connect(&failing, &TSourceAdder::addingFinished, [&] { finished = true; });
    failing.AddFiles({clip, twoAudio});
    EXPECT_TRUE(finished);
    EXPECT_EQ(list.count(), 0);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.captions, QStringList{QStringLiteral("Error")});
    EXPECT_TRUE(prompt.messages.at(0).contains(QStringLiteral("no-ffmpeg")));
    EXPECT_FALSE(failing.isAdding());
}

TEST_F(SourceAdderTest, MediaInfoReportOfARealFile) {
    const TMediaInfoReport report = TMediaInfoReport::FromFile(twoAudio);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(report.rows().first(), (TReportRow{QStringLiteral("General"), QString()}));
    bool hasFormat = false;
    for (const TReportRow& row : report.rows())
        hasFormat = hasFormat || (row.field.trimmed() == QStringLiteral("Format") &&
                                  row.value.trimmed() == QStringLiteral("Matroska"));
    EXPECT_TRUE(hasFormat);
}
