#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace brivantor {

struct TDVDJobRecipe;

// The kind of a DVD rip step; it selects the parser that reads the step's progress.
enum class TDVDProcessType { dvdmencoder, dvdffmpeg, dvdmp4box, dvdrenametool };

// The MEncoder lines of one rip: either the single-pass line or the two pass lines (the lines of
// the mode not chosen stay empty), and the file the rip writes.
struct TCommandLine {
    QString SinglePassCMD;
    QString FirstPassCMD;
    QString SeconPassCMD;
    QString OutputFile;
};

// One row of the DVD jobs list: the commands that rip one title (or a range of its chapters)
// and finish the file, built once when the job is added and never rebuilt. The lists that hold
// one entry per command (`CMDs`, `Infos`, `EncoderPaths`, `ProcessTypes`, `ListItemIndexes`)
// stay of the same length.
class TDVDJob {
public:
    virtual ~TDVDJob() = default;

    QStringList CMDs;
    QStringList Infos;
    // The program of each command; empty where the command line names the program.
    QStringList EncoderPaths;
    // The disc folder, for the MEncoder encoding steps and the Ogg re-encode.
    QStringList FilePaths;
    // The rip's output, for the three MP4 repackaging steps.
    QStringList OutputFiles;
    QList<TDVDProcessType> ProcessTypes;
    // The row of this job in the DVD jobs list, per command; set again when a batch starts.
    QList<int> ListItemIndexes;
    // Files and folders to delete after the batch.
    QStringList TempFiles;
    // The output the batch tests when it ends: one per job.
    QStringList FilesToCheck;

    // The row's caption ("Job" column).
    QString Caption;
    // The file MEncoder writes (OUT).
    QString OutputFile;
    // Seconds the output should play: the title's length, or the chosen chapters'.
    int Duration = 0;
    // Whether the output should hold an audio stream.
    bool WithAudio = false;
    // The renaming tool's list file of this job and its text; written when a batch starts, so a
    // run after an earlier one (which deleted it) finds it again.
    QString RenameListFile;
    QString RenameListText;
    // Every file the job writes, for unique names against the jobs listed later.
    QStringList WrittenFiles;
    // What the job was built from, so that a run can build it again under a free name.
    std::shared_ptr<const TDVDJobRecipe> Recipe;
};

} // namespace brivantor
