#include "dvd/DVDReader.h"

#include "dvd/DVDTitleCountExtractor.h"
#include "dvd/DVDTitleInfoExtractor.h"

namespace brivantor {

TDVDReader::TDVDReader(QObject* parent) : QObject(parent) {}

TDVDReader::~TDVDReader() = default;

bool TDVDReader::Start(const QString& DVDFolder, const QString& MplayerPath) {
    if (FReading) {
        FErrorString = QStringLiteral("A DVD folder is being read already.");
        return false;
    }
    FDVDFolder = DVDFolder;
    FMPlayerPath = MplayerPath;
    FTitles.clear();
    FProblems.clear();
    FErrorString.clear();
    FTitleCount = 0;
    FStopped = false;
    FInfoExtractor.reset();
    FCountExtractor = std::make_unique<TDVDTitleCountExtractor>(DVDFolder, MplayerPath);
    connect(FCountExtractor.get(), &TDVDTitleCountExtractor::finished, this,
            &TDVDReader::CountFinished);
    if (!FCountExtractor->Start()) {
        FErrorString = FCountExtractor->errorString();
        FCountExtractor.reset();
        return false;
    }
    FReading = true;
    Q_EMIT progressText(QStringLiteral("Reading title count"));
    return true;
}

void TDVDReader::Stop() {
    if (!FReading)
        return;
    FStopped = true;
    if (FInfoExtractor)
        FInfoExtractor->Stop();
    else if (FCountExtractor)
        FCountExtractor->Stop();
}

std::vector<std::unique_ptr<TTitle>> TDVDReader::TakeTitles() {
    return std::exchange(FTitles, {});
}

void TDVDReader::CountFinished() {
    FTitleCount = FStopped ? 0 : FCountExtractor->TitleCount();
    // Freed later: this runs inside the extractor's own end event.
    FCountExtractor.release()->deleteLater();
    StartNextTitle();
}

// A title whose query cannot start is listed empty and the next one is tried, so the loop
// ends either at a started query or at the last title.
void TDVDReader::StartNextTitle() {
    while (!FStopped && static_cast<int>(FTitles.size()) < FTitleCount) {
        const int number = static_cast<int>(FTitles.size()) + 1;
        Q_EMIT progressText(QStringLiteral("Reading title %1/%2").arg(number).arg(FTitleCount));
        // A handler of the text may have stopped the read.
        if (FStopped)
            break;
        FInfoExtractor = std::make_unique<TDVDTitleInfoExtractor>(FDVDFolder, FMPlayerPath, number);
        connect(FInfoExtractor.get(), &TDVDTitleInfoExtractor::finished, this,
                &TDVDReader::TitleFinished);
        if (FInfoExtractor->Start())
            return;
        FProblems << QStringLiteral("Title %1: %2").arg(number).arg(FInfoExtractor->errorString());
        FTitles.push_back(FInfoExtractor->TakeTitle());
        FInfoExtractor.reset();
    }
    Finish();
}

void TDVDReader::TitleFinished() {
    TDVDTitleInfoExtractor* extractor = FInfoExtractor.release();
    extractor->deleteLater();
    // The query that a stop cut short is incomplete: it is not listed.
    if (FStopped) {
        Finish();
        return;
    }
    if (!extractor->parseError().isEmpty())
        FProblems << QStringLiteral("Title %1: %2")
                         .arg(extractor->TitleIndex())
                         .arg(extractor->parseError());
    FTitles.push_back(extractor->TakeTitle());
    StartNextTitle();
}

void TDVDReader::Finish() {
    FReading = false;
    Q_EMIT finished();
}

} // namespace brivantor
