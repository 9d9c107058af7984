/*
 * Checks that the branding text scrambler round-trips lines, that it starts the key afresh on each
 * line, and how it handles odd or unreadable input. It also checks that loading a branding file
 * fills the title and global variables and names the damaged line. Each plain character becomes
 * two scrambled ones, so the descrambler reads the text in pairs.
 */
#include "app/Branding.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

TEST(Branding, DescramblesWhatScrambleWrote) {
    for (const QString plain : {QStringLiteral("[SYSTEM]"), QStringLiteral("Name=Brivantor"),
                                QStringLiteral("HelpHomePageLink=https://example.org/a?b=c&d"),
                                QStringLiteral(""), QStringLiteral("Copyright=Zoë & Co")}) {
        // The list covers an empty line and non-ASCII text as well as plain keys, so the round
        // trip must hold for all three.
        EXPECT_EQ(TBranding::DescrambleLine(TBranding::ScrambleLine(plain)), plain);
    }
}

TEST(Branding, EachLineStartsAtKeyPositionZero) {
    const QString line = QStringLiteral("Version=1.0");
    // Scrambling the same line twice gives the same text, so no key position carries over from one
    // call to the next.
    EXPECT_EQ(TBranding::ScrambleLine(line), TBranding::ScrambleLine(line));
    // The key repeats every eight characters, so sixteen equal characters give two equal halves
    // that differ from any other eight-character window.
    const QString scrambled = TBranding::ScrambleLine(QString(16, QLatin1Char('a')));
    EXPECT_EQ(scrambled.left(16), scrambled.mid(16, 16));
    // The first two plain characters are equal, yet their scrambled pairs differ, so the key
    // really changes with position.
    EXPECT_NE(scrambled.left(2), scrambled.mid(2, 2));
}

TEST(Branding, OddAndBadPairs) {
    const QString scrambled = TBranding::ScrambleLine(QStringLiteral("ab"));
    // A fifth character is ignored: five characters give two plain ones.
    EXPECT_EQ(TBranding::DescrambleLine(scrambled + QLatin1Char('F'))->size(), 2);
    EXPECT_EQ(TBranding::DescrambleLine(QString()), QString());
    // A pair the descrambler cannot read makes the whole line fail rather than being skipped.
    EXPECT_FALSE(TBranding::DescrambleLine(QStringLiteral("zz")).has_value());
    EXPECT_FALSE(TBranding::DescrambleLine(scrambled + QStringLiteral("G1")).has_value());
}

TEST(Branding, LoadsTheFileAndReportsDamage) {
    QTemporaryDir folder;
    const QString path = TBranding::BrandingFilePath(folder.path());
    QString text;
    for (const QString& line : {QStringLiteral("[system]"), QStringLiteral("Name=Title"),
                                QStringLiteral("Version=2.5"), QStringLiteral("HelpSupportLink=s")})
        text += TBranding::ScrambleLine(line) + QStringLiteral("\r\n");
    test::writeTextFile(path, text);
    TBranding branding;
    ASSERT_TRUE(branding.Load(path)) << branding.errorText().toStdString();
    EXPECT_EQ(branding.applicationTitle(), QStringLiteral("Title"));
    EXPECT_EQ(branding.globalVars().Version, QStringLiteral("2.5"));
    EXPECT_EQ(branding.globalVars().HelpSupportLink, QStringLiteral("s"));
    // Keys the file does not contain are left empty.
    EXPECT_TRUE(branding.globalVars().SkinName.isEmpty());
    EXPECT_TRUE(branding.globalVars().HelpHomePageLink.isEmpty());

    // The appended text becomes the fifth line, and the error names it counting from one.
    test::writeTextFile(path, text + QStringLiteral("12XY34\n"));
    TBranding damaged;
    EXPECT_FALSE(damaged.Load(path));
    EXPECT_TRUE(damaged.errorText().contains(QStringLiteral("line 5")));

    TBranding missing;
    // A file that does not exist fails the load and still leaves an error text.
    EXPECT_FALSE(missing.Load(folder.filePath(QStringLiteral("none.dll"))));
    EXPECT_FALSE(missing.errorText().isEmpty());
}

TEST(Branding, BuiltFileNamesTheProduct) {
    TBranding branding;
    // This reads the branding file the build writes, not a test-made one.
    ASSERT_TRUE(branding.Load(TBranding::BrandingFilePath(test::outDir())));
    EXPECT_EQ(branding.applicationTitle(), QStringLiteral("Brivantor"));
    EXPECT_FALSE(branding.globalVars().Version.isEmpty());
    EXPECT_TRUE(branding.globalVars().HelpHomePageLink.startsWith(QStringLiteral("https://")));
}
