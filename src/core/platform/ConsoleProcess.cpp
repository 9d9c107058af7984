#include "ConsoleProcess.h"

#include "ArgumentLine.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace brivantor {

namespace {

// How long `run()` waits for the exec of the child to succeed or fail. Exec answers at once in
// practice; the bound only keeps a hung file system from freezing the caller for good.
constexpr int StartTimeoutMs = 30000;

// ioprio_set(2) values; glibc has no wrapper for them.
constexpr int IoprioWhoProcess = 1;
constexpr int IoprioClassIdle = 3;
constexpr int IoprioClassShift = 13;

constexpr int NiceIdle = 19;

// Runs in the child between fork and exec, so only async-signal-safe calls are allowed here.
void setUpChild(bool idle, pid_t parent) {
    // A session of its own: no controlling terminal, and a process group `kill()` can end.
    ::setsid();
    if (idle) {
        ::setpriority(PRIO_PROCESS, 0, NiceIdle);
        ::syscall(SYS_ioprio_set, IoprioWhoProcess, 0, IoprioClassIdle << IoprioClassShift);
        // A tool working for us must not outlive us, even when we are killed outright: FFmpeg
        // ignores SIGPIPE and would encode to its end with nobody reading. A parent that died
        // before this call is caught by the check after it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    }
}

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Tools print UTF-8 nowadays, but older ones and file names may still come as 8-bit text. A
// byte-order mark (a tool echoing a file saved with one) is no part of the line.
QString decodeLine(QByteArrayView bytes) {
    if (bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

TConsoleProcess::TConsoleProcess(QObject* parent) : QObject(parent), FProcess(new QProcess(this)) {
    connect(FProcess, &QProcess::readyReadStandardOutput, this, &TConsoleProcess::handleReadyRead);
    connect(FProcess, &QProcess::readyReadStandardError, this,
            &TConsoleProcess::handleReadyReadError);
    connect(FProcess, &QProcess::finished, this, &TConsoleProcess::handleFinished);
    connect(FProcess, &QProcess::errorOccurred, this, &TConsoleProcess::handleError);
}

TConsoleProcess::~TConsoleProcess() {
    FProcess->disconnect(this);
    if (FProcess->state() != QProcess::NotRunning) {
        killGroup();
        FProcess->kill();
        FProcess->waitForFinished();
    }
}

bool TConsoleProcess::run() {
    FErrorString.clear();
    if (FRunning || FProcess->state() != QProcess::NotRunning) {
        FErrorString = QStringLiteral("\"%1\" is still running").arg(FProcess->program());
        return false;
    }
    FConsoleOutput.clear();
    FCutter.clear();
    FErrorOutput.clear();
    FErrorCutter.clear();
    FKilled = false;
    std::optional<QStringList> command = resolveCommand();
    if (!command)
        return false;
    QString program = command->takeFirst();
    if (!checkProgram(program))
        return false;
    prepareChild();
    if (!startChild(program, *command))
        return false;
    FRunning = true;
    Q_EMIT started();
    emitPending(false);
    return true;
}

// The program followed by its arguments.
std::optional<QStringList> TConsoleProcess::resolveCommand() {
    if (!FProgram.isEmpty()) {
        std::optional<QStringList> arguments = TArgumentLine::split(FCommandLine);
        if (!arguments) {
            FErrorString = QStringLiteral("Unclosed double quote in the command line of \"%1\": %2")
                               .arg(FProgram, FCommandLine);
            return std::nullopt;
        }
        arguments->prepend(FProgram);
        return arguments;
    }
    std::optional<QStringList> command = TArgumentLine::splitCommand(FCommandLine);
    if (!command) {
        FErrorString =
            TArgumentLine::split(FCommandLine)
                ? QStringLiteral("No program named in the command: %1").arg(FCommandLine)
                : QStringLiteral("Unclosed double quote in the command: %1").arg(FCommandLine);
    }
    return command;
}

// Tells apart the reasons a program cannot run before a child is made for it; on success
// `program` becomes its absolute path.
bool TConsoleProcess::checkProgram(QString& program) {
    QString path = program;
    if (!program.contains(QLatin1Char('/')))
        path = QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        FErrorString = QStringLiteral("Program not found: \"%1\"").arg(program);
    else if (info.isDir())
        FErrorString = QStringLiteral("Not a program but a folder: \"%1\"").arg(program);
    else if (!info.isExecutable())
        FErrorString = QStringLiteral("Program is not executable: \"%1\"").arg(program);
    else
        program = info.absoluteFilePath();
    return FErrorString.isEmpty();
}

void TConsoleProcess::prepareChild() {
    if (FCaptureMode == TCaptureMode::Merged) {
        FProcess->setProcessChannelMode(QProcess::MergedChannels);
        FProcess->setStandardErrorFile(QString());
    } else {
        FProcess->setProcessChannelMode(QProcess::SeparateChannels);
        FProcess->setStandardErrorFile(QString());
    }
    FProcess->setWorkingDirectory(FWorkingDirectory);
    const bool idle = FPriority == TProcessPriority::Idle;
    const pid_t parent = ::getpid();
    FProcess->setChildProcessModifier([idle, parent] { setUpChild(idle, parent); });
}

bool TConsoleProcess::startChild(const QString& program, const QStringList& arguments) {
    FProcess->setProgram(program);
    FProcess->setArguments(arguments);
    FProcess->start(QIODevice::ReadWrite);
    if (FProcess->waitForStarted(StartTimeoutMs))
        return true;
    FErrorString = QStringLiteral("Cannot start \"%1\": %2").arg(program, FProcess->errorString());
    if (FProcess->state() != QProcess::NotRunning) {
        killGroup();
        FProcess->kill();
    }
    return false;
}

void TConsoleProcess::kill() {
    if (!FRunning)
        return;
    FKilled = true;
    killGroup();
    FProcess->kill();
}

// The child leads its own process group, so helpers it started die with it.
void TConsoleProcess::killGroup() {
    const qint64 pid = FProcess->processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
}

bool TConsoleProcess::writeLine(const QString& line) {
    if (!FRunning || FProcess->state() != QProcess::Running)
        return false;
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    return FProcess->write(bytes) == bytes.size();
}

qint64 TConsoleProcess::processId() const {
    return FRunning ? FProcess->processId() : 0;
}

bool TConsoleProcess::waitForFinished(int timeoutMs) {
    if (!FRunning)
        return true;
    bool done = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection connection =
        connect(this, &TConsoleProcess::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
    timer.start(timeoutMs);
    loop.exec();
    disconnect(connection);
    return done;
}

void TConsoleProcess::handleReadyRead() {
    // Output that arrives while `run()` still waits for the start is kept for the first events.
    FCutter.append(FProcess->readAllStandardOutput());
    if (FRunning)
        emitPending(false);
}

void TConsoleProcess::handleReadyReadError() {
    FErrorCutter.append(FProcess->readAllStandardError());
    appendErrorLines(false);
}

// Standard error is read as plain lines; a "\r" ends a line there too.
void TConsoleProcess::appendErrorLines(bool flushPartial) {
    while (const std::optional<TLineSegment> segment = FErrorCutter.next()) {
        if (!segment->bytes.isEmpty())
            FErrorOutput.append(decodeLine(segment->bytes));
    }
    if (flushPartial) {
        if (const std::optional<TLineSegment> rest = FErrorCutter.flush())
            FErrorOutput.append(decodeLine(rest->bytes));
    }
    if (FErrorOutput.size() > MaxErrorLines)
        FErrorOutput.remove(0, FErrorOutput.size() - MaxErrorLines);
}

void TConsoleProcess::handleFinished(int exitCode, QProcess::ExitStatus status) {
    if (!FRunning)
        return;
    if (FKilled)
        endRun(0);
    else if (status == QProcess::CrashExit)
        endRun(128 + exitCode);
    else
        endRun(exitCode);
}

// An exec failure is caught by `run()`; this covers a child that fails to start after `run()`
// gave up waiting for it, so that `finished` still comes.
void TConsoleProcess::handleError(QProcess::ProcessError error) {
    if (FRunning && error == QProcess::FailedToStart)
        endRun(-1);
}

void TConsoleProcess::endRun(int exitCode) {
    FCutter.append(FProcess->readAllStandardOutput());
    if (FCaptureMode == TCaptureMode::StandardOutputOnly) {
        FErrorCutter.append(FProcess->readAllStandardError());
        appendErrorLines(true);
    }
    emitPending(true);
    FRunning = false;
    Q_EMIT finished(exitCode);
}

// Each segment has left the cutter before its event is emitted, so a handler that re-enters
// (for example by waiting) sees a consistent state and the order of events is kept.
void TConsoleProcess::emitPending(bool flushPartial) {
    while (const std::optional<TLineSegment> segment = FCutter.next())
        deliver(segment->bytes, segment->startsNewLine);
    if (flushPartial) {
        if (const std::optional<TLineSegment> rest = FCutter.flush())
            deliver(rest->bytes, rest->startsNewLine);
    }
}

void TConsoleProcess::deliver(const QByteArray& bytes, bool startsNewLine) {
    const QString text = decodeLine(bytes);
    if (startsNewLine || FConsoleOutput.isEmpty())
        FConsoleOutput.append(text);
    else
        FConsoleOutput.last() = text;
    Q_EMIT lineRead(text, startsNewLine);
}

} // namespace brivantor
