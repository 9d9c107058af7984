/*
 * Tests the text helpers that build command lines, without starting any process: how numbers are
 * written, seconds as clock time, pieces of paths, and the check that rejects paths a command line
 * cannot carry.
 */
#include "app/TimeHelpers.h"
#include "cmdline/CommandLineText.h"
#include "cmdline/OutputFileName.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// German and French write decimals with a comma; Number must write a point in every locale and the
// fewest digits that give the value back.
TEST(CmdlineTextTest, NumbersAreShortestWithAPointInEveryLocale) {
    struct TCase {
        long double value;
        const char* text;
    };
    const std::vector<TCase> cases{{0, "0"},
                                   {-0.0L, "0"},
                                   {1.5L, "1.5"},
                                   {0.33L, "0.33"},
                                   {1, "1"},
                                   {-2.25L, "-2.25"},
                                   {0.5L, "0.5"},
                                   {100, "100"},
                                   {0.1L + 0.2L, "0.3"},
                                   {1e-7L, "0.0000001"},
                                   {123456.789L, "123456.789"},
                                   {2e15L, "2000000000000000"}};
    for (const QLocale& locale :
         {QLocale(QLocale::German), QLocale(QLocale::French), QLocale::c()}) {
        QLocale::setDefault(locale);
        for (const TCase& c : cases)
            EXPECT_EQ(TCommandLineText::Number(c.value), QString::fromLatin1(c.text))
                << c.text << " in " << locale.name().toStdString();
    }
    // The default locale is process-wide, so it is put back to C for later tests in the same
    // binary; EXPECT_EQ does not return early, so this line is always reached.
    QLocale::setDefault(QLocale::c());
}

TEST(CmdlineTextTest, SecondsToTime) {
    // Negative seconds clamp to zero, and hours do not wrap at 24: 3725 gives 1 h, 2 min, 5 s, and
    // 360000 gives "100:00:00".
    const std::vector<std::pair<int, const char*>> cases{{-5, "00:00:00"},   {0, "00:00:00"},
                                                         {59, "00:00:59"},   {95, "00:01:35"},
                                                         {3725, "01:02:05"}, {360000, "100:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(IntegerToTime(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(CmdlineTextTest, PathPieces) {
    using T = TCommandLineText;
    EXPECT_EQ(T::ChangeFileExt(QStringLiteral("/v/clip.avi"), QStringLiteral(".mp4")),
              QStringLiteral("/v/clip.mp4"));
    // A dot in a folder name is not an extension, so the new extension is appended to the whole
    // path.
    EXPECT_EQ(T::ChangeFileExt(QStringLiteral("/v.d/clip"), QStringLiteral(".mp4")),
              QStringLiteral("/v.d/clip.mp4"));
    // Only the last extension is replaced, and the new text need not start with a dot: "a.b.mkv"
    // with "_.h264" gives "a.b_.h264".
    EXPECT_EQ(T::ChangeFileExt(QStringLiteral("/v/a.b.mkv"), QStringLiteral("_.h264")),
              QStringLiteral("/v/a.b_.h264"));
    EXPECT_EQ(T::Extension(QStringLiteral("/v.d/clip")), QString());
    EXPECT_EQ(T::Extension(QStringLiteral("/v/clip.VOB")), QStringLiteral(".VOB"));
    EXPECT_EQ(T::FolderOf(QStringLiteral("/v/2016/clip.avi")), QStringLiteral("/v/2016"));
    // A file in the root keeps "/" as its folder, not an empty string.
    EXPECT_EQ(T::FolderOf(QStringLiteral("/clip.avi")), QStringLiteral("/"));
    EXPECT_EQ(T::Join(QStringLiteral("/out/"), QStringLiteral("a")), QStringLiteral("/out/a"));
    EXPECT_EQ(T::Join(QStringLiteral("/out"), QStringLiteral("a")), QStringLiteral("/out/a"));
    // The pass log takes the source's base name with .log inside the data folder, whatever folder
    // the source is in.
    EXPECT_EQ(T::PassLogFile(QStringLiteral("/data/"), QStringLiteral("/v/clip.avi")),
              QStringLiteral("/data/clip.log"));
    QString error;
    // Blanks, dollar signs, backticks and quotes pass the check; a newline fails it, and the error
    // names the path that holds it.
    EXPECT_TRUE(T::CanCarryPaths({QStringLiteral("/a b/$x `y` 'z'.avi")}, error));
    EXPECT_FALSE(T::CanCarryPaths({QStringLiteral("/ok"), QStringLiteral("/a\nb")}, error));
    EXPECT_TRUE(error.contains(QStringLiteral("/a\nb")));
}

} // namespace
