// renametool and dvdrenametool, run on real media files.

#include "HelperMedia.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace brivantor::test;

namespace {

// Three distinct small media files, made once and copied into each test's folder.
class RenameToolsTest : public ::testing::Test {
protected:
    // Runs once per suite: the three source files live in a shared folder until TearDownTestSuite,
    // and each test copies what it needs with place.
    static void SetUpTestSuite() {
        FMedia = std::make_unique<QTemporaryDir>();
        const QString folder = FMedia->path() + QLatin1Char('/');
        FAudio = makeMedia(folder + QStringLiteral("audio.m4a"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=duration=1")});
        FVideo = makeMedia(folder + QStringLiteral("video.mp4"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc=size=96x64:rate=10:duration=1")});
        // makeClip gives a file with both video and audio, differing in content from the other
        // two.
        FMuxed = makeClip(folder + QStringLiteral("muxed.mp4"), 1.0, QStringLiteral("96x64"));
    }
    static void TearDownTestSuite() { FMedia.reset(); }

    // Copies a media file into the test folder under `name`; returns the new path.
    QString place(const QString& media, const QString& name) const {
        const QString path = FFolder.filePath(name);
        // EXPECT, so a failed copy is reported but the path is still returned, and later checks
        // fail on it.
        EXPECT_TRUE(QFile::copy(media, path)) << path.toStdString();
        return path;
    }
    QString path(const QString& name) const { return FFolder.filePath(name); }

    // Every file of the test folder with its bytes.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        // Hidden is included so that leftover dot-files count; folders such as lists are not files
        // and are left out.
        for (const QString& name : QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, fileBytes(FFolder.filePath(name)));
        return files;
    }

    static TRunResult run(const QString& tool, const QStringList& arguments) {
        return runProgram(builtProgram(tool), arguments);
    }

    // static inline members are defined in the class and shared by every test of the suite and of
    // its subclasses.
    static inline std::unique_ptr<QTemporaryDir> FMedia;
    static inline QString FAudio;
    static inline QString FVideo;
    static inline QString FMuxed;
    QTemporaryDir FFolder;
};

struct TListLayout {
    const char* label;
    const char* stem; // file names are made from it
    bool byteOrderMark;
    const char* lineEnd;
    bool endLastLine;
};

void PrintTo(const TListLayout& layout, std::ostream* stream) {
    *stream << layout.label;
}

class RenameListLayoutTest : public RenameToolsTest,
                             public ::testing::WithParamInterface<TListLayout> {
protected:
    // Names come from the layout's stem, so stems with non-ASCII letters or a trailing blank test
    // how the tools handle names.
    QString name(const char* suffix) const {
        return QString::fromUtf8(GetParam().stem) + QString::fromUtf8(suffix);
    }
    QString writeList(const QStringList& lines) const {
        const TListLayout& layout = GetParam();
        // Every list goes to 0.txt in the test folder.
        return writeListFile(path(QStringLiteral("0.txt")), lines, layout.byteOrderMark,
                             QString::fromLatin1(layout.lineEnd), layout.endLastLine);
    }
};

// renametool reads three lines, the audio download, the final file and the muxed file: the muxed
// bytes must end up under the final name, and the muxed and audio files must disappear.
TEST_P(RenameListLayoutTest, RenametoolPutsMuxedFileInPlaceOfDownload) {
    const QString audio = place(FAudio, name(".m4a"));
    const QString finalFile = place(FVideo, name(".mp4"));
    const QString muxed = place(FMuxed, name("_muxed.mp4"));
    const QByteArray muxedBytes = fileBytes(muxed);

    const TRunResult result =
        run(QStringLiteral("renametool"), {writeList({audio, finalFile, muxed})});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(fileBytes(finalFile), muxedBytes);
    EXPECT_FALSE(QFile::exists(muxed));
    EXPECT_FALSE(QFile::exists(audio));
}

// dvdrenametool reads two lines, the output and then the re-encoded file, whose bytes must replace
// the output.
TEST_P(RenameListLayoutTest, DvdRenametoolPutsReencodedFileInPlaceOfOutput) {
    const QString output = place(FVideo, name(".mp4"));
    const QString reencoded = place(FMuxed, name("_temp.mp4"));
    const QByteArray reencodedBytes = fileBytes(reencoded);

    const TRunResult result =
        run(QStringLiteral("dvdrenametool"), {writeList({output, reencoded})});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(fileBytes(output), reencodedBytes);
    EXPECT_FALSE(QFile::exists(reencoded));
}

// CrlfNoBomLastLineOpen and CyrillicLf leave the last line without a line end, and
// BlanksAndNonAscii's stem ends in a blank.
INSTANTIATE_TEST_SUITE_P(
    Lists, RenameListLayoutTest,
    ::testing::Values(TListLayout{"PlainLf", "clip", false, "\n", true},
                      TListLayout{"BomCrlf", "clip", true, "\r\n", true},
                      TListLayout{"CrlfNoBomLastLineOpen", "clip", false, "\r\n", false},
                      TListLayout{"BlanksAndNonAscii", "Künstler – Ünïcödé Tïtel ", true, "\r\n",
                                  true},
                      TListLayout{"CyrillicLf", "Видео клип", false, "\n", false}),
    [](const ::testing::TestParamInfo<TListLayout>& info) { return info.param.label; });

TEST_F(RenameToolsTest, RenametoolCreatesFinalFileWhenDownloadIsMissing) {
    // A download with another extension leaves the final name free; the muxed file still lands.
    const QString audio = place(FAudio, QStringLiteral("clip.m4a"));
    const QString finalFile = path(QStringLiteral("clip.mp4"));
    const QString muxed = place(FMuxed, QStringLiteral("clip_muxed.mp4"));
    const QByteArray muxedBytes = fileBytes(muxed);

    // endLastLine takes its default of true, so this list ends in CRLF after a byte-order mark.
    const TRunResult result =
        run(QStringLiteral("renametool"),
            {writeListFile(path(QStringLiteral("0.txt")), {audio, finalFile, muxed}, true,
                           QStringLiteral("\r\n"))});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(fileBytes(finalFile), muxedBytes);
    EXPECT_FALSE(QFile::exists(muxed));
    EXPECT_FALSE(QFile::exists(audio));
}

// The audio line names the final file itself; afterwards the final file must hold the muxed bytes,
// not be deleted as if it were the audio.
TEST_F(RenameToolsTest, RenametoolKeepsResultWhenAudioLineNamesFinalFile) {
    const QString finalFile = place(FVideo, QStringLiteral("clip.mp4"));
    const QString muxed = place(FMuxed, QStringLiteral("clip_muxed.mp4"));
    const QByteArray muxedBytes = fileBytes(muxed);

    const TRunResult result =
        run(QStringLiteral("renametool"),
            {writeListFile(path(QStringLiteral("0.txt")), {finalFile, finalFile, muxed}, false,
                           QStringLiteral("\n"))});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(fileBytes(finalFile), muxedBytes);
}

// The output does not exist yet, and the re-encoded file must take its name.
TEST_F(RenameToolsTest, DvdRenametoolCreatesOutputWhenItIsMissing) {
    const QString output = path(QStringLiteral("movie.avi"));
    const QString reencoded = place(FMuxed, QStringLiteral("movie_temp.avi"));
    const QByteArray reencodedBytes = fileBytes(reencoded);

    const TRunResult result =
        run(QStringLiteral("dvdrenametool"),
            {writeListFile(path(QStringLiteral("dvdogg.txt")), {output, reencoded}, false,
                           QStringLiteral("\n"))});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(fileBytes(output), reencodedBytes);
    EXPECT_FALSE(QFile::exists(reencoded));
}

// Each bad list or missing input must fail with a reason and leave every file as it was.
struct TRefusedCase {
    const char* label;
    QStringList lines; // names relative to the test folder; empty entries stay empty lines
    bool writeList = true;
    bool passList = true;
    QString listPath = {}; // given instead of the written list; relative to the test folder
};

// Opens but fails on the first read, for root too: a process's own memory at address 0.
const QString kUnreadableFile = QStringLiteral("/proc/self/mem");

class RefusedRenameTest : public RenameToolsTest {
protected:
    // An empty folder in the test folder, used by the cases whose list path is a folder.
    void SetUp() override { ASSERT_TRUE(QDir(FFolder.path()).mkdir(QStringLiteral("lists"))); }

    void expectRefused(const QString& tool, const std::vector<TRefusedCase>& cases) {
        for (const TRefusedCase& c : cases) {
            SCOPED_TRACE(c.label);
            const QString list = path(QStringLiteral("list.txt"));
            // Any list from the previous case is removed, so a case with writeList false really
            // has none.
            QFile::remove(list);
            if (c.writeList) {
                QStringList lines;
                for (const QString& line : c.lines)
                    lines << (line.isEmpty() ? line : path(line));
                // Always a byte-order mark and CRLF, a layout the success tests show both tools
                // accept.
                writeListFile(list, lines, true, QStringLiteral("\r\n"));
            }
            // The snapshot is taken after the list is written, so the list itself must also stay
            // unchanged.
            const auto before = snapshot();

            // An absolute listPath such as kUnreadableFile is used as it stands; a relative one is
            // resolved in the test folder.
            const QString given = c.listPath.isEmpty()          ? list
                                  : c.listPath.startsWith(u'/') ? c.listPath
                                                                : path(c.listPath);
            const TRunResult result = run(tool, c.passList ? QStringList{given} : QStringList{});

            EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
            EXPECT_FALSE(result.output.trimmed().isEmpty()) << "no reason given";
            // "nothing changed" is required only when a list path was given; with no argument only
            // a reason is required.
            if (c.passList) {
                EXPECT_TRUE(result.output.contains(QStringLiteral("nothing changed")))
                    << result.output.toStdString();
            }
            EXPECT_EQ(snapshot(), before);
        }
    }
};

TEST_F(RefusedRenameTest, RenametoolChangesNothing) {
    place(FAudio, QStringLiteral("a.m4a"));
    place(FVideo, QStringLiteral("v.mp4"));
    // An empty muxed file must be refused, not moved into place.
    writeBytes(path(QStringLiteral("empty_muxed.mp4")), {});
    // In {} with false, the false sets writeList; the "empty list" case writes a list holding only
    // the three mark bytes, since no lines means no line end.
    expectRefused(QStringLiteral("renametool"),
                  {{"muxed file missing", {"a.m4a", "v.mp4", "v_muxed.mp4"}},
                   {"muxed file empty", {"a.m4a", "v.mp4", "empty_muxed.mp4"}},
                   {"two lines", {"a.m4a", "v.mp4"}},
                   {"four lines", {"a.m4a", "v.mp4", "v.mp4", "a.m4a"}},
                   {"empty line inside", {"a.m4a", "", "v.mp4"}},
                   {"empty list", {}},
                   {"list file missing", {}, false},
                   {"list is a folder", {}, false, true, QStringLiteral("lists")},
                   {"list cannot be read", {}, false, true, kUnreadableFile},
                   {"no argument", {}, true, false}});
}

TEST_F(RefusedRenameTest, DvdRenametoolChangesNothing) {
    place(FVideo, QStringLiteral("movie.mp4"));
    writeBytes(path(QStringLiteral("empty_temp.mp4")), {});
    expectRefused(QStringLiteral("dvdrenametool"),
                  {{"re-encoded file missing", {"movie.mp4", "movie_temp.mp4"}},
                   {"re-encoded file empty", {"movie.mp4", "empty_temp.mp4"}},
                   {"one line", {"movie.mp4"}},
                   {"three lines", {"movie.mp4", "movie.mp4", "movie.mp4"}},
                   {"empty first line", {"", "movie.mp4"}},
                   {"list file missing", {}, false},
                   {"list is a folder", {}, false, true, QStringLiteral("lists")},
                   {"list cannot be read", {}, false, true, kUnreadableFile},
                   {"no argument", {}, true, false}});
}

// A folder at the output path must not be replaced, and the re-encoded file must keep its bytes.
TEST_F(RenameToolsTest, DvdRenametoolRefusesToReplaceAFolder) {
    const QString output = path(QStringLiteral("movie.mp4"));
    ASSERT_TRUE(QDir().mkpath(output));
    const QString reencoded = place(FMuxed, QStringLiteral("movie_temp.mp4"));
    const QByteArray reencodedBytes = fileBytes(reencoded);

    const TRunResult result =
        run(QStringLiteral("dvdrenametool"),
            {writeListFile(path(QStringLiteral("dvdogg.txt")), {output, reencoded}, false,
                           QStringLiteral("\n"))});

    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(QFileInfo(output).isDir());
    EXPECT_EQ(fileBytes(reencoded), reencodedBytes);
}

} // namespace
