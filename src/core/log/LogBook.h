#pragma once

#include "log/AppLog.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

namespace brivantor {

class TMyProcess;

// One tab of the log window: its caption, the entries of its selector (none for a page without
// one) and the captions of its sub-pages (none for a single page).
struct TLogPageSpec {
    QString Caption;
    QStringList SelectorItems;
    QStringList SubPages;
};

// What the log window shows and does, free of widgets: the pages in tab order, the converter
// page composed from the encoder runners, the downloader page loaded from the log folder, Clear
// and Save. Runners of other parts are reached through providers, so a part that is not there
// leaves its page as the application log holds it.
class TLogBook : public QObject {
    Q_OBJECT
public:
    enum TPageIndex { MainPage, ConverterPage, MPlayerPage, OthersPage, DownloaderPage, DVDPage };
    enum TDVDSubPage { DVDConsoleOutput, DVDCommandLines };

    using TEncoderProvider = std::function<const TMyProcess*(int index)>;
    using TDownloadLinesProvider =
        std::function<std::array<QStringList, TAppLog::DownloadRunnerCount>()>;
    using TLinesProvider = std::function<QStringList()>;

    TLogBook(TAppLog& log, const QString& logFolder, QObject* parent = nullptr);

    // The tabs in order; a part that adds a page appends it here.
    static QList<TLogPageSpec> Pages();
    // "Encoder %d log", the job command lines, an empty line, then the runner's console lines.
    static QStringList ComposeEncoderLog(int encoderNumber, const TMyProcess* runner);
    // The name the save dialog proposes: "EncoderLog" + page index + ".txt".
    static QString SaveName(int page);

    void setEncoders(TEncoderProvider provider) { FEncoders = std::move(provider); }
    void setDownloadLines(TDownloadLinesProvider provider) { FDownloadLines = std::move(provider); }
    void setDVDConsoleLines(TLinesProvider provider) { FDVDConsoleLines = std::move(provider); }

    // Showing the window: every encoder log is composed afresh from its runner, the download
    // logs are written and the selected one loaded, and the DVD console page refilled.
    void Refresh();
    void SelectEncoder(int index);
    void SelectDownload(int index);
    int selectedEncoder() const { return FEncoderIndex; }
    int selectedDownload() const { return FDownloadIndex; }

    // The text of a page (the DVD page shows the given sub-page).
    QStringList PageLines(int page, int subPage = DVDConsoleOutput) const;
    void ClearSelected(int page, int subPage = DVDConsoleOutput);
    void ClearAll();
    // Writes the page as UTF-8, one line a line; false when the file cannot be written.
    bool Save(int page, int subPage, const QString& path) const;

    // Loads "n" + "log.txt" (or "cmd.txt" for the last selector entry) of the log folder into the
    // downloader page; a missing file leaves it empty.
    void LoadDownloadPage();

Q_SIGNALS:
    void pagesChanged();

private:
    TAppLog& FLog;
    QString FLogFolder;
    TEncoderProvider FEncoders;
    TDownloadLinesProvider FDownloadLines;
    TLinesProvider FDVDConsoleLines;
    int FEncoderIndex = 0;
    int FDownloadIndex = 0;
};

} // namespace brivantor
