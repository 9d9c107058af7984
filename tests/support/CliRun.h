#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

namespace brivantor::test {

struct TCliResult {
    int exitCode = -1; // -1 when the program crashed or was ended for hanging (the test failed)
    QString out;
    QString err;
};

// brivantor-cli started as a user starts it, in a home of its own: `isolatedHome(home)` (HOME,
// XDG folders and TMPDIR inside `home`), working in `home`. `input` is written to its standard
// input, which is then closed. `environment` entries are set over the isolated ones.
class TCliProcess {
public:
    TCliProcess(const QStringList& arguments, const QString& home, const QByteArray& input = {},
                const QProcessEnvironment& environment = {});
    ~TCliProcess();
    TCliProcess(const TCliProcess&) = delete;
    TCliProcess& operator=(const TCliProcess&) = delete;

    qint64 pid() const { return FProcess->processId(); }
    // Waits until the standard output holds `text`; false when the program ended or `timeoutMs`
    // passed first.
    bool WaitForOutput(const QString& text, int timeoutMs = 60000);
    // Sends `signalNumber` to the program.
    void Signal(int signalNumber) const;
    // Waits for the program to end. One still running after `timeoutMs` is killed, and one that
    // crashed or was killed fails the test (exit code -1).
    TCliResult Finish(int timeoutMs = 120000);

private:
    std::unique_ptr<QProcess> FProcess;
    QByteArray FOut;
};

// Runs brivantor-cli to its end as `TCliProcess` does.
TCliResult runCli(const QStringList& arguments, const QString& home, const QByteArray& input = {},
                  const QProcessEnvironment& environment = {}, int timeoutMs = 120000);

} // namespace brivantor::test
