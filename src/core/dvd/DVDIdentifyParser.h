#pragma once

#include "dvd/DVDTitle.h"

#include <QString>
#include <QStringList>

namespace brivantor {

// Readers of MPlayer's identify output for a DVD ("-msglevel identify=6 -frames 0"). Each takes
// the captured lines of one run and holds no state.

// The "ID_DVD_TITLES=" count; the last such line wins. 0 when there is none or it is not a whole
// number of at least 0 (a folder MPlayer cannot read as a DVD prints none).
int ParseDVDTitleCount(const QStringList& lines);

// Fills `title` from the description of title `titleIndex` (counted from 1): its length, its
// audio streams, its subtitle streams, every chapter start (the first at "00:00:00.000") and the
// chapter lengths. A stream line too short to read is passed over and the rest is still read;
// the returned text names the first such line, empty when there was none.
QString ParseDVDTitleInfo(const QStringList& lines, int titleIndex, TTitle& title);

// One length in whole seconds per chapter start: up to the next start, and for the last chapter
// up to the end of the title (`titleSeconds`); never below 0. A start that is not
// "HH:MM:SS.mmm" counts as 0.
QList<int> ChapterLengths(const QStringList& chapters, int titleSeconds);

} // namespace brivantor
