#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

namespace brivantor {

// The text pages that hold the program's diagnostics for the whole run.
enum class TLogPage { MainLog, MPlayerLogList, OtherLog, DownloadLog, DVDLog, DVDCMDLog };

// The application log: its pages, the two `AddToLog` channels (0 main, 6 DVD command lines), the
// 16 encoder logs and the log files written from them. One instance lives for the whole program.
class TAppLog : public QObject {
    Q_OBJECT
public:
    static constexpr int MainChannel = 0;
    static constexpr int DVDCommandChannel = 6;
    static constexpr int EncoderLogCount = 16;
    static constexpr int DownloadRunnerCount = 8;

    TAppLog();

    static TAppLog& instance();

    // Appends one line: "[" + local date and time + "] " + msg; an empty msg appends an empty
    // line; a channel other than 0 and 6 writes nothing.
    void AddToLog(int logID, const QString& msg);

    const QStringList& page(TLogPage page) const;
    QStringList& page(TLogPage page);
    void clearPage(TLogPage page);
    void appendToPage(TLogPage page, const QStringList& lines);
    QStringList& encoderLog(int index) { return FEncoderLogs.at(index); }
    const QStringList& encoderLog(int index) const { return FEncoderLogs.at(index); }
    void resetEncoderLog(int index);

    // Writes "1log.txt" ... "8log.txt" into the log folder from each download runner's lines.
    static void SaveDownloadLogs(const QString& logFolder,
                                 const std::array<QStringList, DownloadRunnerCount>& runnerLines);
    // Writes "Encoder1.txt" ... "Encoder16.txt" into the program's temporary folder; nothing when
    // the log folder cannot be made.
    void SaveEncoderLogs(const QString& logFolder, const QString& tempFolder) const;
    // Deletes every "*.log" file of the application data folder; a file that cannot go is skipped.
    static void DeleteAppDataLogs(const QString& appDataFolder);

    static QString timeStamp();

Q_SIGNALS:
    void pageChanged(brivantor::TLogPage page);

private:
    std::array<QStringList, 6> FPages;
    std::array<QStringList, EncoderLogCount> FEncoderLogs;
};

// The one entry point of the application log.
void AddToLog(int logID, const QString& msg);

} // namespace brivantor
