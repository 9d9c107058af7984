/*
 * Shared helpers of the libFuzzer harnesses. LLVMFuzzerInitialize quiets Qt's messages, builds the
 * Qt application and creates the scratch folder before any input is run. Harnesses then write
 * their files into that one folder, turn fuzz bytes into text lines, and reach fail through
 * require, which prints the broken property and aborts so libFuzzer keeps the input.
 */
#include "FuzzSupport.h"

#include "log/AppLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace brivantor::fuzz {

namespace {

// Warnings of Qt about the fuzzed data would flood the fuzzer's own report.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only a fatal message is printed, and it still aborts; all others are dropped.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// Saves sync to disk; in memory that costs nothing, so the harnesses that save files stay fast.
QString scratchTemplate() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return QStringLiteral("/dev/shm/brivantor-fuzz-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/brivantor-fuzz-XXXXXX");
}

} // namespace

void fail(const char* property, const QString& details) {
    std::fprintf(stderr, "\n*** property broken: %s\n%s\n", property, qPrintable(details));
    std::fflush(stderr);
    std::abort();
}

QString describe(const QStringList& items) {
    QString text;
    for (const QString& item : items)
        text += QLatin1Char('[') + item + QLatin1String("] ");
    return text;
}

const QString& scratchFolder() {
    // Built on the first call and reused; the folder is removed when this static is destroyed at
    // exit.
    static QTemporaryDir folder(scratchTemplate());
    static const QString path = folder.path();
    return path;
}

QString writeScratchFile(const QString& name, const QByteArray& bytes) {
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("the scratch file can be written", path);
    return path;
}

QStringList consoleLines(const QByteArray& output) {
    QStringList lines;
    // A final "\n" leaves a last empty line: "a\r\nb\n" gives "a", "b" and "".
    for (QByteArray line : output.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromUtf8(line);
    }
    return lines;
}

void forgetLog() {
    TAppLog::instance().clearPage(TLogPage::MainLog);
    TAppLog::instance().clearPage(TLogPage::DVDCMDLog);
}

QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace brivantor::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Installed before the application is built, so Qt's messages from then on go through the
    // filter.
    qInstallMessageHandler(brivantor::fuzz::quietMessages);
    static QCoreApplication application(*argc, *argv);
    brivantor::fuzz::scratchFolder();
    return 0;
}
