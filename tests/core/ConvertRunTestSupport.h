#pragma once

#include "RecordingPrompt.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "run/BatchMonitor.h"
#include "run/EncodeJob.h"
#include "run/ProgressList.h"
#include "run/RunHost.h"
#include "run/SessionControl.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brivantor::test {

// FFmpeg as found on PATH.
QString ffmpegPath();
// A quick FFmpeg job turning `source` into an MPEG-4/MP2 AVI at `output`.
TEncodeJob ffmpegJob(const QString& source, const QString& output, int duration = 1,
                     const QString& info = QStringLiteral(" Encoding"));
// An FFmpeg job that takes about `seconds` of wall time: it reads a generated pattern at its
// natural speed and writes it to `output`; `source` only names the row.
TEncodeJob slowFfmpegJob(const QString& source, const QString& output, int seconds);
// A job run by /bin/sh -c; the script must not hold double quotes.
TEncodeJob shellJob(const QString& script, TProcessType type = TProcessType::ffmpeg,
                    const QString& source = QStringLiteral("/media/clip.avi"), int duration = 0);
// The texts as standard strings, so a failed comparison shows them.
std::vector<std::string> toStd(const QStringList& list);
// Runs the event loop until `done` holds or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000);
// True when a line of the main log holds `text`.
bool mainLogHas(const QString& text);
// Number of lines of the main log that hold `text`.
int mainLogCount(const QString& text);
// A digest of the file's bytes, to show it was left alone.
QByteArray fileDigest(const QString& path);

// Writes down, in order, what a run asked of its window.
class TRecordingHost : public TRunHost {
public:
    void ShowConvertingView() override { calls << QStringLiteral("converting view"); }
    void ShowNormalView() override { calls << QStringLiteral("normal view"); }
    void SetEncodeEnabled(bool enabled) override {
        calls << (enabled ? QStringLiteral("encode on") : QStringLiteral("encode off"));
    }
    void ShowProgress(int position, int maximum) override {
        progress << QStringLiteral("%1/%2").arg(position).arg(maximum);
    }
    void ShowElapsed(const QString& time) override { elapsed << time; }
    void SetCaption(const QString& caption) override { captions << caption; }
    void SetTrayHint(const QString& hint) override { hints << hint; }
    void SetTrayIconVisible(bool visible) override {
        calls << (visible ? QStringLiteral("tray on") : QStringLiteral("tray off"));
    }
    void ShowTrayNotice(TNoticeKind kind, const QString& title, const QString& text) override {
        notices << (kind == TNoticeKind::Error ? QStringLiteral("error: ")
                                               : QStringLiteral("info: ")) +
                       title + QStringLiteral(" | ") + text;
        calls << QStringLiteral("notice");
    }
    bool ShowsNotices() const override { return showsNotices; }
    void RestoreFromTray() override { calls << QStringLiteral("restore"); }
    void SaveMainWindowSettings() override { calls << QStringLiteral("save settings"); }
    void CloseProgram() override { calls << QStringLiteral("close"); }
    bool OpenFolder(const QString& folder) override {
        calls << QStringLiteral("open ") + folder;
        return true;
    }

    QStringList calls;
    QStringList progress;
    QStringList elapsed;
    QStringList captions;
    QStringList hints;
    QStringList notices;
    bool showsNotices = true; // a tray is there
};

// Records the exit requests instead of sending them.
class TRecordingSession : public TSessionControl {
public:
    bool ExitSystem(TExitRequest request, QString& error) override {
        requests << request;
        if (!refuse)
            return true;
        error = QStringLiteral("refused");
        return false;
    }
    QList<TExitRequest> requests;
    bool refuse = false;
};

// A monitor over its own working folders and progress list, with a recording window, prompt and
// session control. Its program folder is an empty one of its own, or, with `realTools`, the
// build's output folder with the tools found there and on the search path.
class TMonitorBench {
public:
    explicit TMonitorBench(bool realTools = false);

    QString path(const QString& name) const { return FDir.filePath(name); }
    QString programFolder() const { return FCore->programFolder(); }
    // Starts the run and waits for its end; false when it did not end in time.
    bool runToEnd(const TRunSettings& settings, int postEncodeAction = peNothing,
                  int timeoutMs = 60000);

    QTemporaryDir FDir;
    TBranding FBranding;
    TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    TProgressList FList;
    TRecordingHost FHost;
    TRecordingSession FSession;
    std::unique_ptr<TBatchMonitor> FMonitor;
    int FRunsEnded = 0;
    TRunReport FReport;
};

} // namespace brivantor::test
