#pragma once

#include "dvd/DVDTitle.h"

#include <QObject>
#include <QString>
#include <memory>

namespace brivantor {

class TConsoleProcess;

// Describes one title of a DVD folder with one MPlayer run in identify mode (hidden, idle
// priority, standard output and standard error read together). `Status` is `fsReading` from
// `Start` until the run has ended and `Title` is filled, then `fsDone`; `finished` follows. The
// title is filled with whatever could be read, also when the run failed.
class TDVDTitleInfoExtractor : public QObject {
    Q_OBJECT
public:
    // `TitleIndex` counts from 1.
    TDVDTitleInfoExtractor(const QString& DVDFolder, const QString& MplayerPath, int TitleIndex,
                           QObject* parent = nullptr);
    ~TDVDTitleInfoExtractor() override;

    // Starts MPlayer and returns at once. False, with `errorString()` saying why and `Status`
    // already `fsDone`, when it could not start (no `finished` follows).
    bool Start();
    // Kills a running MPlayer; its output so far is still read and `finished` still follows.
    void Stop();

    TStatus Status() const { return FStatus; }
    const TTitle& Title() const { return *FTitle; }
    // Hands the title over to the caller; the extractor keeps an empty one.
    std::unique_ptr<TTitle> TakeTitle();
    int TitleIndex() const { return FTitleIndex; }
    QString errorString() const { return FErrorString; }
    // The stream line that could not be read, empty when every line was read.
    QString parseError() const { return FParseError; }
    const QStringList& consoleOutput() const;

    // The argument line describing title `TitleIndex`.
    static QString CommandLine(const QString& DVDFolder, int TitleIndex);

Q_SIGNALS:
    void finished();

private:
    void ProcessTerminate();

    TConsoleProcess* FProcess;
    TStatus FStatus = TStatus::fsReading;
    QString FMPlayerPath;
    QString FDVDFolder;
    int FTitleIndex;
    std::unique_ptr<TTitle> FTitle;
    QString FErrorString;
    QString FParseError;
};

} // namespace brivantor
