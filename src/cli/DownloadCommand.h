#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli download [--print] [--playlist] [--format INDEX|--format-code CODE]
// [--subtitle LANG] [--user U --password-stdin] [--yes|--no] URL|LIST.txt ...`: adds the links
// as the Video Downloader tab does and runs the download list as "Download" does, with the
// progress display of `convert`; --print shows every command instead and runs nothing.
class TDownloadCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("download"); }
    QString synopsis() const override {
        return QStringLiteral("[--print] [--playlist] [--format INDEX|--format-code CODE] "
                              "[--subtitle LANG] [--user U --password-stdin] [--yes|--no] "
                              "URL|LIST.txt ...");
    }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
