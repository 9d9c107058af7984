#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace brivantor::test {

QString outDir() {
    return QStringLiteral(BRIVANTOR_OUT_DIR);
}

QString builtProgram(const QString& name) {
    return outDir() + QLatin1Char('/') + name;
}

QString toolOnPath(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

TRunResult runProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    TRunResult result;
    if (!process.waitForStarted(timeoutMs)) {
        result.output = process.errorString();
        return result;
    }
    process.closeWriteChannel();
    process.waitForFinished(timeoutMs);
    result.output = QString::fromUtf8(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QString writeTextFile(const QString& path, const QString& text) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
    return path;
}

QString readTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString makeMedia(const QString& path, const QStringList& inputsAndOptions) {
    QStringList arguments{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                          QStringLiteral("error"), QStringLiteral("-y")};
    arguments << inputsAndOptions << path;
    const TRunResult result = runProgram(QStringLiteral("ffmpeg"), arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    return path;
}

QString makeClip(const QString& path, double seconds, const QString& size) {
    const QString length = QString::number(seconds, 'f', 2);
    return makeMedia(path, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size, length),
                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=%1").arg(length),
                            QStringLiteral("-shortest")});
}

TFolderRoots temporaryRoots(const QString& root) {
    const QDir folder(root);
    return {folder.filePath(QStringLiteral("data")), folder.filePath(QStringLiteral("tmp")),
            folder.filePath(QStringLiteral("docs"))};
}

std::unique_ptr<TAppCore> makeBuiltCore(TUserPrompt& prompt, const TBranding& branding,
                                        const QString& root) {
    return std::make_unique<TAppCore>(
        prompt, branding,
        TAppCore::TSetup{outDir(), temporaryRoots(root), TToolLocations::systemSearchPath()});
}

} // namespace brivantor::test
