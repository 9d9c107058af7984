#pragma once

#include "player/PlayerOptions.h"

#include <QString>
#include <QtGlobal>

namespace brivantor {

class TFileInfoItem;

// What MPlayer's line needs besides the options: the window it draws into, the converter's
// choices that decide whether subtitles are drawn, and the source-list entry being played.
struct TPlayerLineContext {
    // Native window MPlayer draws into; 0 gives no " -wid " (nothing to draw into).
    quintptr DisplayHandle = 0;
    int EncoderIndex = 0;
    bool EnableSubtitles = false;
    // The entry at the options' `FileIndex`; nullptr when there is none.
    const TFileInfoItem* Entry = nullptr;
    // Whether the entry's selected subtitle file exists (the caller looks, so building stays
    // free of file access).
    bool SubtitleFileExists = false;
};

// MPlayer's slave-mode argument line for one preview. Pure: the same options and context always
// give the same text.
class TPlayerCommandLine {
public:
    static QString Build(const TPlayerOptions& options, const TPlayerLineContext& context);

    // "-keepaspect", "-aspect 4/3" ... by aspect row; empty for any other row.
    static QString AspectArgument(int aspectIndex);
    // The iconv name subtitles are read with, by code-page row: empty for the last row ("None"),
    // UTF-8 for the first row and any row outside the list.
    static QString CodePageName(int encodingIndex);
    static QString SubtitleFragment(const TPlayerOptions& options,
                                    const TPlayerLineContext& context);
    static QString VideoFragment(const TPlayerOptions& options);
    static QString RangeFragment(int startTime, int endTime);

    // `text` when it is digits only, else `fallback`. Every typed number passes here before it
    // enters the line, so a field can never add options of its own.
    static QString DigitsOr(const QString& text, const QString& fallback);
    // A list of MPlayer output drivers ("gl,x11"), or `fallback` when it is anything else.
    static QString OutputChain(const QString& chain, const QString& fallback);

private:
    static QString FontSubtitleForm(const TSubtitleInfo& subtitles, const QString& file);
    static QString DeinterlaceFragment(const TPlayerOptions& options);
};

} // namespace brivantor
