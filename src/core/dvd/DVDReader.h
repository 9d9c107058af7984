#pragma once

#include "dvd/DVDTitle.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace brivantor {

class TDVDTitleCountExtractor;
class TDVDTitleInfoExtractor;

// Reads a DVD folder: counts its titles, then describes them one after another, one MPlayer at
// a time. Everything is driven by the queries' end events; `Start` returns at once. Each step
// is announced by `progressText` ("Reading title count", then "Reading title n/N"), and
// `finished` follows once, after the last query or after `Stop`.
//
// A title whose query failed or whose output could not be read is still listed, with what was
// read. A stopped read keeps the titles described before the stop.
class TDVDReader : public QObject {
    Q_OBJECT
public:
    explicit TDVDReader(QObject* parent = nullptr);
    ~TDVDReader() override;

    // False, with `errorString()` saying why and no `finished` to follow, when a read is under
    // way or MPlayer cannot be started.
    bool Start(const QString& DVDFolder, const QString& MplayerPath);
    // Ends the query that runs; no further title is read. `finished` follows.
    void Stop();

    bool IsReading() const { return FReading; }
    bool WasStopped() const { return FStopped; }
    int TitleCount() const { return FTitleCount; }
    QString errorString() const { return FErrorString; }
    // One text per problem met while reading (a query that could not start, a line that could
    // not be read), for the log.
    const QStringList& problems() const { return FProblems; }
    // The titles read, in title order; the reader keeps none afterwards.
    std::vector<std::unique_ptr<TTitle>> TakeTitles();

Q_SIGNALS:
    void progressText(const QString& text);
    void finished();

private:
    void CountFinished();
    void TitleFinished();
    void StartNextTitle();
    void Finish();

    QString FDVDFolder;
    QString FMPlayerPath;
    std::unique_ptr<TDVDTitleCountExtractor> FCountExtractor;
    std::unique_ptr<TDVDTitleInfoExtractor> FInfoExtractor;
    std::vector<std::unique_ptr<TTitle>> FTitles;
    int FTitleCount = 0;
    bool FReading = false;
    bool FStopped = false;
    QString FErrorString;
    QStringList FProblems;
};

} // namespace brivantor
