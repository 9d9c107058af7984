#pragma once

#include <QString>

namespace brivantor {

// The kind of tool a job runs; it selects the parser that reads the job's progress.
enum class TProcessType { mencoder, ffmpeg, mp4box, renametool, imagemagick, youtubedl };

// One command line for one external tool, with what is needed to show it, measure its progress
// and clean up after it. Kept by value in a runner's job list.
struct TEncodeJob {
    // The argument text given to the tool (the builders begin it with a blank). When
    // `ProcessPath` is empty it is the whole command, beginning with the quoted program path.
    QString CommandLine;
    QString ProcessPath;
    TProcessType ProcessType = TProcessType::mencoder;
    // The source the job works on; its file name is the caption of the job's progress row.
    QString SourceFileName;
    // Length in whole seconds of the part of the source being encoded (FFmpeg progress).
    int SourceDuration = 0;
    // False when the user's own options end the output by a frame count or a size: how long it
    // plays cannot be told in advance, so its length is not checked.
    bool LengthKnown = true;
    // Short state text shown while the job runs, e.g. " Encoding" or "Muxing".
    QString EncodingInformation;
    int FileListIndex = 0;
    // The file the job writes; deleted when the user stops the job and unfinished files go.
    QString EncodingOutputFilePath;
    // The output a failure of this job makes unreliable; when empty, the expected output of the
    // job's source (`FileListIndex`) is meant. Left empty by the conversion driver.
    QString FinalFilePath;
    // Run only when every earlier job of the same `FileListIndex` on this runner succeeded; a
    // skipped job counts as ended.
    bool RunOnlyAfterSuccess = false;
};

} // namespace brivantor
