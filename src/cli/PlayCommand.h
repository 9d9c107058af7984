#pragma once

#include "CliCommand.h"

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

// The "play" command of the command table: its options are parsed the shared way and handed on
// to `runPlayCommand`.
class TPlayCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("play"); }
    QString synopsis() const override {
        return QStringLiteral("FILE [--seconds N] [--vo gl,x11|null] "
                              "[--at T:pause|seek:S|volume:V|audio+|audio-|sub+|sub-|stop ...]");
    }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
