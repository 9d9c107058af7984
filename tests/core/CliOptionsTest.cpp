// How every brivantor-cli command reads its options: --help, unknown options and wrong arguments
// are answered alike, with the exit codes the usage text promises.
#include "CliRun.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using brivantor::test::TCliResult;

// Every test runs the real program; the fixture holds only the temporary tree given to each run as
// its home, which QTemporaryDir removes when the fixture is destroyed.
class CliOptionsTest : public ::testing::Test {
protected:
    // The program with every per-user folder in a temporary tree; stdin is closed.
    TCliResult cli(const QStringList& arguments) {
        // All calls within one test share FRoot, so whatever one run leaves in the per-user
        // folders is there for the next run of the same test.
        return brivantor::test::runCli(arguments, FRoot.path(), {}, {}, 60000);
    }

    // Every command the program lists in its usage text, which it makes from its command table:
    // a new command is checked here the day it lands.
    QStringList commandNames() {
        QStringList names;
        // Only standard output of the top-level help is read, and its first line is skipped, so
        // only the entries listed below it can yield names.
        const QStringList lines = cli({QStringLiteral("--help")}).out.split(QLatin1Char('\n'));
        const QString prefix = QStringLiteral("brivantor-cli ");
        for (const QString& line : lines.mid(1)) {
            const QString entry = line.trimmed();
            // A line that trims to "brivantor-cli gif FILE" yields "gif", the first word after the
            // prefix; lines that do not start with the prefix, such as the exit-code lines, are
            // passed over.
            if (entry.startsWith(prefix))
                names << entry.mid(prefix.size()).section(QLatin1Char(' '), 0, 0);
        }
        // An empty list would let the loops over commands pass without checking anything;
        // TheUsageNamesEveryCommandAndTheExitCodes guards against that by requiring nine known
        // names.
        return names;
    }

    QTemporaryDir FRoot;
};

TEST_F(CliOptionsTest, EveryCommandAnswersHelpWithItsSynopsis) {
    for (const QString& command : commandNames()) {
        // Both spellings must give the same result, checked once per command.
        for (const char* help : {"--help", "-h"}) {
            const TCliResult result = cli({command, QString::fromLatin1(help)});
            EXPECT_EQ(result.exitCode, 0) << command.toStdString() << ' ' << help;
            EXPECT_TRUE(result.out.startsWith(QStringLiteral("usage: brivantor-cli ") + command))
                << result.out.toStdString();
            EXPECT_TRUE(result.out.contains(QStringLiteral("-h, --help")));
            EXPECT_TRUE(result.out.contains(QStringLiteral("Exit code")));
            // Help goes entirely to standard output with exit code 0, unlike the usage errors
            // below, which go to standard error with exit code 2.
            EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        }
        // "help NAME" is the same text.
        EXPECT_EQ(cli({QStringLiteral("help"), command}).out,
                  cli({command, QStringLiteral("--help")}).out);
    }
}

TEST_F(CliOptionsTest, EveryCommandRefusesAnUnknownOptionWithExitCode2) {
    for (const QString& command : commandNames()) {
        // Wherever it stands: an option after a file is still an option.
        for (const QStringList& arguments :
             {QStringList{QStringLiteral("--frobnicate"), QStringLiteral("a.mkv")},
              QStringList{QStringLiteral("a.mkv"), QStringLiteral("-x")}}) {
            // a.mkv is never created in the tree, so exit code 2 with "Unknown option" shows the
            // option was refused; a missing file alone gives exit code 1 in the commands tests.
            const TCliResult result = cli(QStringList{command} + arguments);
            EXPECT_EQ(result.exitCode, 2) << command.toStdString();
            EXPECT_TRUE(result.err.contains(QStringLiteral("Unknown option")))
                << result.err.toStdString();
            // The refusal repeats that command's own usage text after the message, not the
            // top-level one.
            EXPECT_TRUE(result.err.contains(QStringLiteral("usage: brivantor-cli ") + command))
                << result.err.toStdString();
            EXPECT_TRUE(result.out.isEmpty());
        }
    }
}

TEST_F(CliOptionsTest, WrongArgumentsAreUsageErrors) {
    // Each case pairs an argument list with a text that standard error must contain. "commands
    // a.mkv --profile" ends on an option with no value. "commands --script --yes" makes "--yes"
    // the script's path, which leaves no input file. "gif --end 1s" refuses a unit suffix.
    // "--position -1" takes "-1" as the value and refuses it as out of range. An empty list prints
    // the top-level usage on standard error.
    const QList<std::pair<QStringList, const char*>> cases{
        {{}, "usage: brivantor-cli --version"},
        {{QStringLiteral("frobnicate")}, "Unknown command 'frobnicate'."},
        {{QStringLiteral("--frobnicate")}, "Unknown option '--frobnicate'."},
        {{QStringLiteral("help"), QStringLiteral("frobnicate")}, "No such command 'frobnicate'."},
        {{QStringLiteral("convert")}, "No FILE or LIST.txt given."},
        {{QStringLiteral("probe"), QStringLiteral("--json")}, "No FILE or LIST.txt given."},
        {{QStringLiteral("profiles"), QStringLiteral("extra")}, "Unexpected argument 'extra'."},
        {{QStringLiteral("tools"), QStringLiteral("extra")}, "Unexpected argument 'extra'."},
        {{QStringLiteral("commands"), QStringLiteral("a.mkv"), QStringLiteral("--profile")},
         "Missing value after '--profile'."},
        {{QStringLiteral("convert"), QStringLiteral("--yes"), QStringLiteral("--no"),
          QStringLiteral("a.mkv")},
         "--yes and --no cannot be given together."},
        {{QStringLiteral("commands"), QStringLiteral("--script"), QStringLiteral("--yes")},
         "No FILE or LIST.txt given."},
        {{QStringLiteral("gif"), QStringLiteral("a.mkv"), QStringLiteral("a.gif"),
          QStringLiteral("b.gif")},
         "Unexpected argument 'b.gif'."},
        {{QStringLiteral("gif"), QStringLiteral("--end"), QStringLiteral("1s"),
          QStringLiteral("a.mkv")},
         "--end takes milliseconds."},
        {{QStringLiteral("watermark"), QStringLiteral("--image"), QStringLiteral("a.png"),
          QStringLiteral("--name"), QStringLiteral("w"), QStringLiteral("a.mkv")},
         "--position is missing."},
        {{QStringLiteral("watermark"), QStringLiteral("--image"), QStringLiteral("a.png"),
          QStringLiteral("--name"), QStringLiteral("w"), QStringLiteral("--position"),
          QStringLiteral("-1"), QStringLiteral("a.mkv")},
         "--position takes 0 to 9."},
        {{QStringLiteral("dub"), QStringLiteral("--audio"), QStringLiteral("a.wav"),
          QStringLiteral("--name"), QStringLiteral("d"), QStringLiteral("--format"),
          QStringLiteral("ogg"), QStringLiteral("a.mkv")},
         "Unknown format 'ogg'."},
    };
    for (const auto& [arguments, message] : cases) {
        const TCliResult result = cli(arguments);
        // The joined arguments name the failing case, since one loop runs them all.
        EXPECT_EQ(result.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(message))) << result.err.toStdString();
        // Every usage error leaves standard output empty, so nothing a script reads from it can be
        // mistaken for a result.
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
}

// The usage text is checked twice: once through commandNames, for nine commands from several
// subsystems, and once as raw text, for the exit codes.
TEST_F(CliOptionsTest, TheUsageNamesEveryCommandAndTheExitCodes) {
    const TCliResult result = cli({QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    // The commands of every subsystem are listed.
    const QStringList commands = commandNames();
    for (const char* command :
         {"version", "probe", "convert", "play", "logs", "gif", "inspect", "download", "dvd-rip"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(command))) << command;
    // Each code is matched with two leading blanks and a trailing blank, so "  1 " cannot be
    // satisfied by the start of "  130 ".
    for (const char* code : {"  0 ", "  1 ", "  2 ", "  130 "})
        EXPECT_TRUE(result.out.contains(QString::fromLatin1(code))) << code;

    const TCliResult version = cli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // "--version" and the "version" command must print the same text.
    EXPECT_EQ(version.out, cli({QStringLiteral("version")}).out);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Brivantor "))) << version.out.toStdString();
}

} // namespace
