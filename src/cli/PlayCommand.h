#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

class TBranding;

// True when "play" needs a window system: it draws into a native window unless "--vo null".
bool playNeedsWindow(const QStringList& arguments);

// "play FILE [--seconds N] [--vo gl,x11|null] [--at T:COMMAND ...]": plays the file as the
// preview would, with Settings.ini and the probed source, printing one "tick" line every 500 ms,
// a line for each command and its result, and the exit. 0 when MPlayer played, 1 when it could
// not, 2 on a usage error, 130 when interrupted.
int runPlayCommand(const QStringList& arguments, const QString& programFolder,
                   const TBranding& branding);

} // namespace brivantor
