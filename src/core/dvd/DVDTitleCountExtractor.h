#pragma once

#include "dvd/DVDTitle.h"

#include <QObject>
#include <QString>

namespace brivantor {

class TConsoleProcess;

// Counts the titles of a DVD folder with one MPlayer run in identify mode (hidden, idle
// priority, standard output and standard error read together). `Status` is `fsReading` from
// `Start` until the run has ended and its output is read, then `fsDone`; `finished` follows.
// A folder MPlayer cannot read as a DVD leaves the count at 0.
class TDVDTitleCountExtractor : public QObject {
    Q_OBJECT
public:
    TDVDTitleCountExtractor(const QString& DVDFolder, const QString& MplayerPath,
                            QObject* parent = nullptr);
    ~TDVDTitleCountExtractor() override;

    // Starts MPlayer and returns at once. False, with `errorString()` saying why and `Status`
    // already `fsDone`, when it could not start (no `finished` follows).
    bool Start();
    // Kills a running MPlayer; its output so far is still read and `finished` still follows.
    void Stop();

    TStatus Status() const { return FStatus; }
    int TitleCount() const { return FTitleCount; }
    QString errorString() const { return FErrorString; }
    const QStringList& consoleOutput() const;

    // The argument line of the count.
    static QString CommandLine(const QString& DVDFolder);

Q_SIGNALS:
    void finished();

private:
    void ProcessTerminate();

    TConsoleProcess* FProcess;
    TStatus FStatus = TStatus::fsReading;
    int FTitleCount = 0;
    QString FMPlayerPath;
    QString FDVDFolder;
    QString FErrorString;
};

} // namespace brivantor
