#pragma once

#include "cmdline/CommandLineContext.h"
#include "run/EncodeJob.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace brivantor {

class TAppCore;
class TSourceList;
class TUserPrompt;
struct ConversionSettings;
struct ProgramSettings;
struct TEncoderCommandLine;

// The start of a conversion batch up to the point where the runners start ("Encode", the
// "runasap" argument and the command line share it): checks the choices and corrects them,
// asking where the user decides, drops sources whose files have gone, decides how many runners
// work side by side, and turns every source into its chain of encode jobs, dealt out to the
// runners in turn. Corrections stay in the conversion settings as the window shows them.
class TBatchBuilder : public QObject {
    Q_OBJECT
public:
    static constexpr int RunnerCount = 16;

    enum class TOutcome {
        Built,   // every source has its jobs
        Stopped, // a check ended the start (after saying why, or silently where that is due)
        Failed,  // building one source's jobs failed; `errorText` names the source
    };

    TBatchBuilder(TAppCore& core, TSourceList& sources, ConversionSettings& settings,
                  const ProgramSettings& program, TUserPrompt& prompt, QObject* parent = nullptr);

    // Tests pretend another machine.
    void setProcessorCount(int processors) { FProcessors = processors; }
    // The reset of the last run before the jobs are built (the batch monitor's); without one,
    // the builder forgets the last run's temporary files and expected outputs itself.
    void setResetRun(std::function<void()> reset) { FResetRun = std::move(reset); }

    TOutcome Build();

    TUserPrompt& prompt() const { return FPrompt; }

    // The results of the last `Build`.
    QString errorText() const { return FErrorText; }
    const QList<QList<TEncodeJob>>& runners() const { return FRunners; }
    const QList<TEncodeJob>& runnerJobs(int runner) const { return FRunners.at(runner); }
    // How many sources were dropped from the list because their files had gone; they are
    // named to the user once when `Build` ends.
    int droppedSources() const { return static_cast<int>(FDroppedSources.size()); }
    int FEncodeProcessCount = 0;
    int FConstEncoderIndex = 0;
    bool FConstTwoPassMode = false;
    int FConverterTotalCMDCount = 0;

    // Writes the script of the built jobs to `path`, or, with an empty path, to the application
    // data folder's "Script/(Mencoder)STAMP.sh" or "Script/(FFMpeg)STAMP.sh" stamped with
    // `startTime`. Returns the path written, or an empty text with `errorText` set.
    QString ExportScript(const QString& path, const QDateTime& startTime, QString& errorText) const;

    // Appends the job chain of source `source` to runner `runner` and records its expected
    // output and intermediate files. False, with `errorText` set, when its lines cannot be built.
    bool BuildSourceJobs(int source, int runner);

Q_SIGNALS:
    // The "Please wait" window: shown with its status while the jobs are built, then closed.
    void waitStarted(const QString& status);
    void waitStatusChanged(const QString& status);
    void waitFinished();

private:
    bool CheckSources();
    bool CheckAudioSources();
    static int MencoderAudioFor(const ConversionSettings& settings);
    TOutcome BuildSteps();
    void ReportDroppedSources();
    bool CheckChoices();
    bool CheckMencoderChoices();
    // Video and audio rows that the chosen container cannot carry.
    bool CheckContainerCarries();
    bool CorrectChoices();
    bool PrepareFolders();
    void DropVanishedSources();
    bool CheckSubtitleEncoder();
    bool AskAudioCopyEncoder();
    void ResetRun();
    int ProcessCount();
    bool BuildJobs(int runners);

    struct TChain;
    TCommandLineContext contextFor(const TChain& chain) const;
    template <typename TCreator>
    bool AddEncoderJobs(TChain& chain, TEncoderCommandLine (TCreator::*lines)(), QString& output);
    bool AddFFmpegJobs(TChain& chain);
    bool AddMencoderJobs(TChain& chain, int source);
    void AddMp4Jobs(TChain& chain);
    // The Ogg Vorbis finish, or with `mp2Retag` the MP2 retag finish (both FFmpeg, then the
    // renaming tool).
    void AddOggJobs(TChain& chain, int source, bool mp2Retag = false);
    static void AppendJob(TChain& chain, const QString& commandLine, const QString& information,
                          const QString& outputFile);
    bool CheckJobLines(const QList<TEncodeJob>& jobs, QString& reason) const;

    bool message(const QString& text);
    bool fail(const QString& reason);
    bool sourceFailed(int source, const QString& reason);

    TAppCore& FCore;
    TSourceList& FSources;
    ConversionSettings& FSettings;
    const ProgramSettings& FProgram;
    TUserPrompt& FPrompt;
    int FProcessors;
    std::function<void()> FResetRun;
    QList<QList<TEncodeJob>> FRunners;
    QString FErrorText;
    QStringList FDroppedSources;
};

} // namespace brivantor
