#pragma once

#include "cmdline/CommandLineContext.h"
#include "cmdline/CommandLineRecord.h"

#include <QString>

namespace brivantor {

class TFileInfoItem;

// Turns one entry of the converter's source list into FFmpeg argument lines (one pass, or the two
// lines of a two-pass encode) and chooses the output name. Each read of `FMpegCommandLine`
// rebuilds everything from the current settings and file system and may create the output
// subfolder. A build that cannot make working lines returns empty lines and sets `errorText`.
class TFFMpegCommandLineCreator {
public:
    TFFMpegCommandLineCreator(const TCommandLineContext& context, const TFileInfoItem& item,
                              int fileIndex);
    virtual ~TFFMpegCommandLineCreator() = default;

    TFFMpegCommandLine FMpegCommandLine();
    QString OutputFile() const { return FOutputFileName; }
    int FileIndex() const { return FFileIndex; }
    // Why the last build failed; empty after a build that succeeded.
    QString errorText() const { return FErrorText; }

private:
    struct TPieces;
    bool buildPieces(TPieces& pieces);
    QString video(const QString& bitrate) const;
    QString extension() const;
    QString inputFlags() const;
    bool dvdLayout() const;
    QString aspect() const;
    QString trim() const;
    TFFMpegCommandLine fail(const QString& text);

    TCommandLineContext FContext;
    const TFileInfoItem& FItem;
    QString FFileName;
    QString FOutputFileName;
    int FFileIndex;
    QString FErrorText;
};

} // namespace brivantor
