#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli playlist [--user U --password-stdin] URL`: the video ids of a playlist or user
// page, each with its watch link, as "Add Playlist" finds them.
class TPlaylistCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("playlist"); }
    QString synopsis() const override { return QStringLiteral("[--user U --password-stdin] URL"); }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
