#pragma once

#include <QStringList>

namespace brivantor {

class TBranding;

// brivantor-cli playlist [--user U --password-stdin] URL
int runPlaylistCommand(const QStringList& arguments, const QString& programFolder,
                       const TBranding& branding);

} // namespace brivantor
