#pragma once

#include "dvd/DVDJob.h"

#include <QString>

namespace brivantor {

struct ConversionSettings;

// What a rip reads besides the conversion choices.
struct TDVDRipChoices {
    QString DiscFolder;
    int TitleNumber = 1; // counted from 1
    // MPlayer's ids of the chosen streams; empty for none (" -nosound ", " -nosub ").
    QString AudioID;
    QString SubtitleID;
    // The first chapter ripped, counted from 1; 0 rips the whole title.
    int StartChapter = 0;
    // Seconds to rip from the start of `StartChapter`; 0 rips to the end of the title.
    double Seconds = 0;
    QString OutputFile;    // OUT, already made unique
    QString AppDataFolder; // where the pass log goes
    int Cores = 1;         // logical processors of the machine
};

// The MEncoder lines that rip a title straight from the disc: the converter's MEncoder fragments
// and this platform's mapping (no priority option, the null device, the MPEG-2 options libavcodec
// takes, MP2 through twolame), with the rip's own audio, filter and video texts. Pure: no file is
// touched.
class TDVDRipCommand {
public:
    static TCommandLine BuildDVDRipCMD(const ConversionSettings& settings,
                                       const TDVDRipChoices& choices);
    // The x264 options of the advanced choices, each with its leading colon; empty unless the
    // advanced switch is on and the video is H264.
    static QString DVDX264Options(const ConversionSettings& settings);
    // ":threads=" and the number of logical processors.
    static QString DVDThreadsOption(int cores);
    // " -chapter S -endpos L" for a range of chapters; " -chapter S" alone when the range runs
    // to the end of the title; empty for the whole title.
    static QString ChapterOptions(int startChapter, double seconds);

    static QString AudioFragment(const ConversionSettings& settings);
    static QString Filters(const ConversionSettings& settings);
};

} // namespace brivantor
