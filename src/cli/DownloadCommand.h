#pragma once

#include <QStringList>

namespace brivantor {

class TBranding;

// brivantor-cli download [--print] [--playlist] [--format INDEX|--format-code CODE]
//     [--subtitle LANG] [--user U --password-stdin] [--yes|--no] URL|LIST.txt ...
int runDownloadCommand(const QStringList& arguments, const QString& programFolder,
                       const TBranding& branding);

} // namespace brivantor
