#pragma once

#include "platform/LineCutter.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace brivantor {

// How much CPU a child may take: encoders, probes and downloads run at idle priority so the
// desktop stays usable; the player runs at normal priority.
enum class TProcessPriority { Idle, Normal };

// Which of the child's streams are captured: tools are read with both merged, the player reads
// standard output only (its standard error makes no events and is kept apart for its log).
enum class TCaptureMode { Merged, StandardOutputOnly };

// Runs one external program at a time as a hidden child without a terminal and delivers its
// console output on the thread that owns this object.
//
// The child runs in a session of its own with no controlling terminal and a pipe as standard
// input, so a Ctrl+C typed in the terminal that started us never reaches it; `kill()` kills the
// child's whole process group. With `TProcessPriority::Idle` the child runs at nice 19 with the
// idle I/O class, and the kernel kills it when the thread that started it ends, so a tool never
// outlives a killed program; a child at normal priority (a sound being played) may.
//
// Output is cut into events: one per line ended by "\n" (a "\r\n" ends a line once) and one per
// status line that the tool rewrites with a lone "\r"; `startsNewLine` tells whether the event
// begins a new line (true) or rewrites the previous status line (false). A "\r" with nothing
// before it (the cursor is already at the start of the line) makes no event. A partial line left
// when the child ends is delivered before `finished`. `finished` always comes after the last
// `lineRead`. Each line is decoded as UTF-8, or as Latin-1 when it is not valid UTF-8.
//
// The command text is split into argv by `TArgumentLine` and the program is started directly,
// never through a shell.
class TConsoleProcess : public QObject {
    Q_OBJECT
public:
    explicit TConsoleProcess(QObject* parent = nullptr);
    ~TConsoleProcess() override;

    // Full path of the program. When empty, the program is the first token of the command line.
    // A name without a folder is looked up on PATH.
    void setProgram(const QString& program) { FProgram = program; }
    QString program() const { return FProgram; }
    // One argument text, exactly as the builders make it (usually beginning with a blank).
    void setCommandLine(const QString& commandLine) { FCommandLine = commandLine; }
    QString commandLine() const { return FCommandLine; }
    void setPriority(TProcessPriority priority) { FPriority = priority; }
    TProcessPriority priority() const { return FPriority; }
    void setCaptureMode(TCaptureMode mode) { FCaptureMode = mode; }
    TCaptureMode captureMode() const { return FCaptureMode; }
    void setWorkingDirectory(const QString& folder) { FWorkingDirectory = folder; }

    // Starts the child and returns once it runs (then `started` has been emitted). Returns false,
    // with `errorString()` naming the program, when a child is still running, the command line
    // cannot be split, or the program is missing, a folder, not executable or fails to start;
    // no events follow a failed start. May be called from a `finished` handler to run the next
    // command. Clears `consoleOutput()`.
    bool run();
    // Kills the child and its process group. `finished` then reports exit code 0.
    void kill();
    // Writes one line (a "\n" is appended, UTF-8) to the child's standard input.
    bool writeLine(const QString& line);

    // Non-zero while a child runs (its process id).
    qint64 processId() const;
    bool isRunning() const { return processId() != 0; }
    // The captured lines of the current (or last) child, as a terminal would show them at the
    // end: every event that starts a new line adds an entry, a status rewrite replaces the entry
    // it rewrites. Complete when `finished` is emitted; kept until the next `run()`.
    const QStringList& consoleOutput() const { return FConsoleOutput; }
    QString errorString() const { return FErrorString; }
    // With `TCaptureMode::StandardOutputOnly`: the lines the current (or last) child wrote to
    // standard error, at most `MaxErrorLines` (the latest ones). Kept until the next `run()`.
    const QStringList& errorOutput() const { return FErrorOutput; }
    static constexpr int MaxErrorLines = 500;

    // Blocks, running the event loop, until `finished` is emitted or the timeout passes; true
    // when no child is running any more. Meant for tests and command-line use.
    bool waitForFinished(int timeoutMs = 30000);

Q_SIGNALS:
    void lineRead(const QString& text, bool startsNewLine);
    // Exit code of the child; 0 after `kill()`; 128 + signal number when the child was killed
    // by anybody else; -1 when it could not be run after all.
    void finished(int exitCode);
    void started();

private:
    std::optional<QStringList> resolveCommand();
    bool checkProgram(QString& program);
    void prepareChild();
    bool startChild(const QString& program, const QStringList& arguments);
    void handleReadyRead();
    void handleReadyReadError();
    void appendErrorLines(bool flushPartial);
    void handleFinished(int exitCode, QProcess::ExitStatus status);
    void handleError(QProcess::ProcessError error);
    void endRun(int exitCode);
    void emitPending(bool flushPartial);
    void deliver(const QByteArray& bytes, bool startsNewLine);
    void killGroup();

    QProcess* FProcess = nullptr;
    QString FProgram;
    QString FCommandLine;
    QString FWorkingDirectory;
    TProcessPriority FPriority = TProcessPriority::Idle;
    TCaptureMode FCaptureMode = TCaptureMode::Merged;
    QStringList FConsoleOutput;
    QStringList FErrorOutput;
    // Standard error read but not yet cut into lines (the player keeps it apart).
    TLineCutter FErrorCutter;
    QString FErrorString;
    // Bytes read but not yet cut into events.
    TLineCutter FCutter;
    // True between a successful `run()` and `finished`: events of a child are only delivered
    // in that span.
    bool FRunning = false;
    bool FKilled = false;
};

} // namespace brivantor
