#pragma once

#include "tools/ToolPlan.h"

#include <QObject>
#include <QTimer>

namespace brivantor {

class TMyProcess;
class TProgressList;
class TUserPrompt;

// Runs one tool's jobs through an encode job runner and judges the end as the converter does: a
// job that ends with a non-zero exit code, or an output that is missing, empty or far too short,
// is an error that shows the tool's last console line, and the jobs after a failed one do not
// run. Whatever the end, the run's temporary files and folder go, and an output this run started
// is deleted unless it passed. The state is polled every 500 ms, as the tool windows show it.
class TToolRun : public QObject {
    Q_OBJECT
public:
    enum class TOutcome { None, Done, Failed, Stopped };
    static constexpr int PollInterval = 500;

    explicit TToolRun(TUserPrompt& prompt, TProgressList* progressList = nullptr,
                      QObject* parent = nullptr);
    ~TToolRun() override;

    // Starts the plan's jobs. False when the run ended at once (its tool could not be started;
    // the error was shown and `ended` sent).
    bool Start(const TToolPlan& plan);
    // Kills the running tool and deletes what the run made; no message.
    void Stop();
    bool running() const { return FRunning; }

    // The runner's latest sampled console line and the running job's information text.
    QString ConsoleOutput() const;
    QString Info() const;
    // The running job's FFmpeg percentage, 0..100.
    int Percentage() const;
    const TMyProcess& runner() const { return *FRunner; }
    TOutcome outcome() const { return FOutcome; }
    // What the error message said, when the run failed.
    QString errorText() const { return FErrorText; }

Q_SIGNALS:
    // Every poll while the run goes on.
    void polled();
    void ended(brivantor::TToolRun::TOutcome outcome);

private:
    void Poll();
    void Finish();
    QString Judge() const;
    bool MoveToDestination(QString& error);
    void DeleteOutputIfOurs();
    void CleanUp();
    void WriteLog();
    void End(TOutcome outcome);

    TUserPrompt& FPrompt;
    TMyProcess* FRunner;
    QTimer FPoll;
    TToolPlan FPlan;
    bool FOutputExisted = false;
    bool FRunning = false;
    TOutcome FOutcome = TOutcome::None;
    QString FErrorText;
};

} // namespace brivantor
