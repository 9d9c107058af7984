/*
 * Tests TSettingsFile, an INI settings file that is read when constructed and written back by
 * save, and the TIniText it holds. Sections and keys match regardless of case. Unreadable numbers
 * and booleans fall back to the caller's default. Values with blanks at their ends are quoted so
 * they read back unchanged. All three line ends separate keys. In large files the first of a
 * repeated key wins. Lines that are not keys survive a save, and a save into a missing folder
 * fails with a message.
 */
#include "settings/SettingsFile.h"

#include "TestSupport.h"
#include "app/IniText.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Each test keeps its file in its own temporary folder, which is removed with the QTemporaryDir.
QString settingsIn(const QTemporaryDir& folder) {
    return folder.filePath(QStringLiteral("Settings.ini"));
}

} // namespace

// Writes that differ only in case must land in one section: the saved text holds each header once,
// and reads with any case find the values.
TEST(SettingsFile, SectionsAndKeysIgnoreCase) {
    QTemporaryDir folder;
    TSettingsFile file(settingsIn(folder));
    file.writeInteger(QStringLiteral("Options"), QStringLiteral("VEncoder"), 4);
    file.writeBool(QStringLiteral("options"), QStringLiteral("trim"), false);
    file.writeInteger(QStringLiteral("Effect"), QStringLiteral("Crop"), 1);
    file.writeInteger(QStringLiteral("effect"), QStringLiteral("rotate"), 2);
    ASSERT_TRUE(file.save());

    const QString text = test::readTextFile(settingsIn(folder));
    EXPECT_EQ(text.count(QStringLiteral("[Options]"), Qt::CaseInsensitive), 1)
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("[Effect]"), Qt::CaseInsensitive), 1) << text.toStdString();

    const TSettingsFile reread(settingsIn(folder));
    EXPECT_EQ(reread.readInteger(QStringLiteral("OPTIONS"), QStringLiteral("vencoder"), 0), 4);
    EXPECT_FALSE(reread.readBool(QStringLiteral("Options"), QStringLiteral("TRIM"), true));
    EXPECT_EQ(reread.readInteger(QStringLiteral("EFFECT"), QStringLiteral("Rotate"), 0), 2);
}

TEST(SettingsFile, ValuesAndDefaults) {
    QTemporaryDir folder;
    // The stray leading characters, a line with no '=', a key with an empty name and a second
    // [Options] header must not stop the valid keys from being read.
    test::writeTextFile(settingsIn(folder), QStringLiteral("\xEF\xBB\xBF"
                                                           "garbage line\r\n"
                                                           "[Options]\r\n"
                                                           "Bool2=2\r\n"
                                                           "BoolNeg=-1\r\n"
                                                           "BoolZero=0\r\n"
                                                           "BoolText=yes\r\n"
                                                           "Int= 42 \r\n"
                                                           "IntBad=4x\r\n"
                                                           "IntEmpty=\r\n"
                                                           "Text=  C:/some folder/ \r\n"
                                                           "=novalue\r\n"
                                                           "[Options]\r\n"
                                                           "Int=7\r\n"));
    const TSettingsFile file(settingsIn(folder));
    const QString options = QStringLiteral("Options");
    // Any nonzero integer reads as true and 0 as false. "yes" is not a number, so the caller's
    // default comes back, which the two BoolText checks prove by asking with both defaults.
    EXPECT_TRUE(file.readBool(options, QStringLiteral("Bool2"), false));
    EXPECT_TRUE(file.readBool(options, QStringLiteral("BoolNeg"), false));
    EXPECT_FALSE(file.readBool(options, QStringLiteral("BoolZero"), true));
    EXPECT_TRUE(file.readBool(options, QStringLiteral("BoolText"), true)); // unreadable: default
    EXPECT_FALSE(file.readBool(options, QStringLiteral("BoolText"), false));
    // " 42 " is trimmed before parsing. The later Int=7 under the repeated [Options] does not
    // override the first value.
    EXPECT_EQ(file.readInteger(options, QStringLiteral("Int"), 0), 42);
    // "4x" and an empty value both fail to parse, so the default 5 is returned.
    EXPECT_EQ(file.readInteger(options, QStringLiteral("IntBad"), 5), 5);
    EXPECT_EQ(file.readInteger(options, QStringLiteral("IntEmpty"), 5), 5);
    EXPECT_EQ(file.readInteger(options, QStringLiteral("Missing"), -1), -1);
    EXPECT_EQ(file.readInteger(QStringLiteral("NoSection"), QStringLiteral("Int"), 3), 3);
    // Blanks around a hand-written value are trimmed, while the blank inside it stays.
    EXPECT_EQ(file.readString(options, QStringLiteral("Text"), QString()),
              QStringLiteral("C:/some folder/"));
    EXPECT_EQ(file.readString(options, QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
}

// A folder named "My Videos " must stay that folder after a restart, and whatever a value holds
// must read back as it was written.
TEST(SettingsFile, ValuesWithBlanksOrQuotesReadBackAsWritten) {
    // Blanks at either end, tabs, blanks only, empty, lone quotes and quotes nested in quotes:
    // each value must read back exactly as it was written.
    const QStringList values{QStringLiteral("My Videos "),
                             QStringLiteral(" leading"),
                             QStringLiteral("\ttab\t"),
                             QStringLiteral("   "),
                             QStringLiteral("plain"),
                             QString(),
                             QStringLiteral("\""),
                             QStringLiteral("\"\""),
                             QStringLiteral("\"C:/Program Files\""),
                             QStringLiteral("\" inner \""),
                             QStringLiteral("\"\"twice\"\""),
                             QStringLiteral("\"\" \"\"")};
    QTemporaryDir folder;
    TSettingsFile file(settingsIn(folder));
    for (qsizetype i = 0; i < values.size(); ++i)
        file.writeString(QStringLiteral("Options"), QStringLiteral("Key%1").arg(i), values[i]);
    ASSERT_TRUE(file.save());
    // A value with a blank at an end is saved inside double quotes so the reader can keep the
    // blank.
    EXPECT_TRUE(
        test::readTextFile(settingsIn(folder)).contains(QStringLiteral("Key0=\"My Videos \"\n")));

    const TSettingsFile reread(settingsIn(folder));
    for (qsizetype i = 0; i < values.size(); ++i) {
        // The default "missing" would show up if any key were lost on save.
        EXPECT_EQ(reread.readString(QStringLiteral("Options"), QStringLiteral("Key%1").arg(i),
                                    QStringLiteral("missing")),
                  values[i])
            << i;
    }
}

// Files written by hand keep reading as they always did: blanks around a value go, and quotes
// stay unless they were written to keep such blanks.
TEST(SettingsFile, HandWrittenValuesAreTrimmedAndKeepTheirQuotes) {
    QTemporaryDir folder;
    // Quotes are removed only when they wrap text with a blank at an end. Kept loses its quotes
    // but keeps its blanks, Quoted keeps its quotes, Open keeps its lone quote, and Out is simply
    // trimmed.
    test::writeTextFile(settingsIn(folder), QStringLiteral("[Options]\n"
                                                           "Out =  /srv/My Videos  \n"
                                                           "Quoted=\"/srv/a b\"\n"
                                                           "Open=\"/srv/a\n"
                                                           "Kept=\" /srv/b/ \"\n"));
    const TSettingsFile file(settingsIn(folder));
    const QString options = QStringLiteral("Options");
    EXPECT_EQ(file.readString(options, QStringLiteral("Out"), {}), "/srv/My Videos");
    EXPECT_EQ(file.readString(options, QStringLiteral("Quoted"), {}), "\"/srv/a b\"");
    EXPECT_EQ(file.readString(options, QStringLiteral("Open"), {}), "\"/srv/a");
    EXPECT_EQ(file.readString(options, QStringLiteral("Kept"), {}), " /srv/b/ ");
}

// Files saved with "\r\n" or a lone "\r" between lines read like "\n" ones, and a save keeps
// every value.
TEST(SettingsFile, EveryKindOfLineEndSeparatesKeys) {
    QTemporaryDir folder;
    // This mixes "\r\n", a lone "\r", an empty line made of "\r\r", and a final "\n". Each key
    // must read as its own value.
    test::writeTextFile(settingsIn(folder),
                        QStringLiteral("[Main]\r\nWidth=720\rHeight=576\r\rFPS=25\n"));
    TSettingsFile file(settingsIn(folder));
    const QString main = QStringLiteral("Main");
    EXPECT_EQ(file.readString(main, QStringLiteral("Width"), {}), "720");
    EXPECT_EQ(file.readString(main, QStringLiteral("Height"), {}), "576");
    EXPECT_EQ(file.readString(main, QStringLiteral("FPS"), {}), "25");
    // The re-read after the save shows that the keys are still on separate lines.
    ASSERT_TRUE(file.save());
    const TSettingsFile reread(settingsIn(folder));
    EXPECT_EQ(reread.readString(main, QStringLiteral("Height"), {}), "576");
    EXPECT_EQ(reread.readString(main, QStringLiteral("FPS"), {}), "25");
}

// Many keys: every one is found, the first of a repeated key wins, and a removed key leaves the
// others reachable.
TEST(SettingsFile, ManyKeysStayReachableThroughChanges) {
    // 3000 keys are added as key0 to key2999. The later KEY5=repeated loses to key5=5. The second
    // header [big] merges into Big, and its key6 does not replace key6=6.
    QString text = QStringLiteral("[Big]\n");
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("key%1=%1\n").arg(i);
    text += QStringLiteral("KEY5=repeated\n; trailing comment\n[big]\nkey6=merged section\n");
    QTemporaryDir folder;
    test::writeTextFile(settingsIn(folder), text);
    TSettingsFile file(settingsIn(folder));
    TIniText ini = file.text();
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Big")});
    EXPECT_EQ(ini.value(QStringLiteral("BIG"), QStringLiteral("Key5")), "5");
    EXPECT_EQ(ini.value(QStringLiteral("big"), QStringLiteral("key6")), "6");
    // A removal, an insertion and a change are made before the lookups, so keys on both sides of
    // the removed key10 must still be found.
    ini.removeKey(QStringLiteral("Big"), QStringLiteral("KEY10"));
    ini.setValue(QStringLiteral("big"), QStringLiteral("new"), QStringLiteral("n"));
    ini.setValue(QStringLiteral("Big"), QStringLiteral("key2999"), QStringLiteral("changed"));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Big"), QStringLiteral("key10")));
    for (int i : {0, 9, 11, 1500, 2998})
        EXPECT_EQ(ini.value(QStringLiteral("Big"), QStringLiteral("key%1").arg(i)),
                  QString::number(i));
    EXPECT_EQ(ini.value(QStringLiteral("Big"), QStringLiteral("KEY2999")), "changed");
    const QStringList lines = ini.lines();
    // Header 1, plus 3000 keys minus the removed one, plus the new key and the comment. The
    // repeated KEY5 line, the [big] header and its key6 line are therefore not kept by the parse.
    EXPECT_EQ(lines.size(), 1 + 2999 + 1 + 1);
    EXPECT_EQ(lines.at(lines.size() - 2), "new=n") << "new keys go before trailing comments";
    EXPECT_EQ(lines.last(), "; trailing comment");
}

TEST(SettingsFile, SaveKeepsForeignLinesAndReplacesAtomically) {
    QTemporaryDir folder;
    test::writeTextFile(settingsIn(folder),
                        QStringLiteral("; comment\n[gif]\nfps=10\nnot a key\n"));
    TSettingsFile file(settingsIn(folder));
    // GIF finds the existing [gif] section, and width goes straight after its last key, fps, ahead
    // of the "not a key" line.
    file.writeInteger(QStringLiteral("GIF"), QStringLiteral("width"), 320);
    // The line break in this value is saved as a blank, so the value stays on one line.
    file.writeString(QStringLiteral("Options"), QStringLiteral("Out"),
                     QStringLiteral("two\nlines"));
    ASSERT_TRUE(file.save());
    const QString text = test::readTextFile(settingsIn(folder));
    EXPECT_TRUE(text.contains(QStringLiteral("; comment")));
    EXPECT_TRUE(text.contains(QStringLiteral("not a key")));
    EXPECT_TRUE(text.contains(QStringLiteral("fps=10\nwidth=320\nnot a key")));
    EXPECT_TRUE(text.contains(QStringLiteral("Out=two lines")));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

// The save must fail without creating the missing folder, and errorText must name the file it
// tried to write.
TEST(SettingsFile, SaveIntoAMissingFolderFails) {
    QTemporaryDir folder;
    TSettingsFile file(folder.filePath(QStringLiteral("gone/Settings.ini")));
    file.writeInteger(QStringLiteral("Options"), QStringLiteral("VEncoder"), 9);
    EXPECT_FALSE(file.save());
    EXPECT_TRUE(file.errorText().contains(QStringLiteral("gone/Settings.ini")));
}
