#pragma once

#include "cmdline/CommandLineContext.h"
#include "cmdline/CommandLineRecord.h"

#include <QString>

namespace brivantor {

class TFileInfoItem;

// The MEncoder counterpart of the FFmpeg builder: one line for a single pass or two lines for a
// two-pass encode of one source, with the subtitles burnt in as chosen, and the output name. Each
// read of `CommandLines` rebuilds everything and may create the output subfolder (and, for MP4,
// the output's folder). A build that cannot make working lines returns empty lines and sets
// `errorText`.
class TMencoderCommandLineCreator {
public:
    TMencoderCommandLineCreator(const TCommandLineContext& context, const TFileInfoItem& item,
                                int fileIndex);
    virtual ~TMencoderCommandLineCreator() = default;

    TMencoderCommandLine CommandLines();
    QString OutputFile() const { return FOutputFile; }
    int FileIndex() const { return FFileIndex; }
    QString errorText() const { return FErrorText; }

private:
    struct TVideoParts {
        QString first;
        QString second;
    };
    TVideoParts videoParts() const;
    QString audioId() const;
    bool subtitles(QString& result, QStringList& paths);
    QString trim() const;
    TMencoderCommandLine fail(const QString& text);

    TCommandLineContext FContext;
    const TFileInfoItem& FItem;
    QString FFileName;
    QString FPassStr;
    QString FOutputFile;
    int FFileIndex;
    QString FErrorText;
};

} // namespace brivantor
