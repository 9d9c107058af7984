// `brivantor-cli play` as a user runs it, in a home of its own, headless and in a real window.
#include "ArgvMatch.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor::test;

namespace {

class PlayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        for (const char* folder : {"data/Brivantor", "tmp", "Documents"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        FEnvironment = QProcessEnvironment::systemEnvironment();
        FEnvironment.insert(QStringLiteral("HOME"), FHome.path());
        FEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        FEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        FEnvironment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        FEnvironment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // MPlayer finds no sound device here and falls through the chain to "null".
        writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                      QStringLiteral("[Options]\nPlayer=35\n"));
    }

    QString path(const QString& relative) const { return FHome.filePath(relative); }

    QString clip(int seconds) const {
        return makeMedia(path(QStringLiteral("clip.avi")),
                         {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=160x120:rate=25:duration=%1").arg(seconds),
                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("sine=duration=%1").arg(seconds),
                          QStringLiteral("-shortest"), QStringLiteral("-c:v"),
                          QStringLiteral("mpeg4"), QStringLiteral("-g"), QStringLiteral("25")});
    }

    int play(const QStringList& arguments, QString& output, QString& errors) {
        QProcess cli;
        cli.setProcessEnvironment(FEnvironment);
        cli.setWorkingDirectory(FHome.path());
        cli.start(builtProgram(QStringLiteral("brivantor-cli")),
                  QStringList{QStringLiteral("play")} << arguments);
        EXPECT_TRUE(cli.waitForFinished(60000));
        output = QString::fromUtf8(cli.readAllStandardOutput());
        errors = QString::fromUtf8(cli.readAllStandardError());
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }

    static QStringList linesStarting(const QString& output, const QString& start) {
        return output.split(QLatin1Char('\n')).filter(QRegularExpression(QLatin1Char('^') + start));
    }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
};

} // namespace

// The --at times count from MPlayer's first status line, and timers run in the order they are
// due, so the events come in a fixed order however slowly MPlayer starts: judged by that order,
// never by the seconds printed.
TEST_F(PlayCommandTest, HeadlessRunPrintsTicksCommandsAndTheExit) {
    QString output;
    QString errors;
    const int code =
        play({clip(6), QStringLiteral("--vo"), QStringLiteral("null"), QStringLiteral("--seconds"),
              QStringLiteral("3.2"), QStringLiteral("--at"), QStringLiteral("1.2:pause"),
              QStringLiteral("--at"), QStringLiteral("1.3:audio+"), QStringLiteral("--at"),
              QStringLiteral("1.4:volume:50"), QStringLiteral("--at"), QStringLiteral("2.2:pause")},
             output, errors);
    EXPECT_EQ(code, 0) << output.toStdString() << errors.toStdString();
    const QStringList line = linesStarting(output, QStringLiteral("line "));
    ASSERT_EQ(line.size(), 1) << output.toStdString();
    EXPECT_TRUE(hasArgs(line.first(), {"-vo", "null"}));
    EXPECT_TRUE(hasArgs(line.first(), {"-volume", "35"}));
    EXPECT_EQ(argCount(line.first(), "-wid"), 0);
    EXPECT_TRUE(output.trimmed().endsWith(QLatin1String("exit 0"))) << output.toStdString();

    // "command ELAPSED NAME RESULT" without the time; "tick ELAPSED STATE POSITION" as the state.
    const QRegularExpression event(QStringLiteral("^(tick|command) \\d+\\.\\d (.*)$"));
    QStringList commands;
    QStringList states; // the state of every tick, with a "|" where each command came
    for (const QString& text : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = event.match(text);
        if (!match.hasMatch())
            continue;
        if (match.captured(1) == QLatin1String("command")) {
            commands << match.captured(2);
            states << QStringLiteral("|");
        } else {
            states << match.captured(2).section(QLatin1Char(' '), 0, 0);
        }
    }
    EXPECT_EQ(commands,
              (QStringList{QStringLiteral("pause ok paused"), QStringLiteral("audio+ ok 0.1"),
                           QStringLiteral("volume:50 ok 50"), QStringLiteral("pause ok playing")}))
        << output.toStdString();
    // Ticks every 500 ms from the first status line: two before the first pause (0.5, 1.0), two
    // while paused (1.5, 2.0), playing again after the second pause, and the last one when the
    // stop at 3.2 s has ended MPlayer.
    const QString order = states.join(QLatin1Char(' '));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^playing playing \\| \\| \\| paused paused "
                                                  "\\| playing .*stopped$"))
                    .match(order)
                    .hasMatch())
        << order.toStdString() << "\n"
        << output.toStdString();
}

TEST_F(PlayCommandTest, PlaysToTheEndInAWindow) {
    QString output;
    QString errors;
    EXPECT_EQ(play({clip(2)}, output, errors), 0) << output.toStdString() << errors.toStdString();
    EXPECT_TRUE(output.contains(QRegularExpression(QStringLiteral(" -wid \\d+ -vo gl,x11 "))))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QRegularExpression(QStringLiteral("tick \\S+ playing 1"))))
        << output.toStdString();
    EXPECT_TRUE(output.trimmed().endsWith(QLatin1String("exit 0")));
}

TEST_F(PlayCommandTest, RefusalsAndUsage) {
    QString output;
    QString errors;
    EXPECT_EQ(
        play({path(QStringLiteral("missing.avi")), QStringLiteral("--vo"), QStringLiteral("null")},
             output, errors),
        1);
    EXPECT_EQ(play({clip(1), QStringLiteral("--at"), QStringLiteral("1:jump")}, output, errors), 2);
    EXPECT_TRUE(errors.contains(QLatin1String("usage: brivantor-cli play FILE")));
    const QString junk = writeTextFile(path(QStringLiteral("junk.avi")), QStringLiteral("junk"));
    EXPECT_EQ(play({junk, QStringLiteral("--vo"), QStringLiteral("null")}, output, errors), 1);
}
