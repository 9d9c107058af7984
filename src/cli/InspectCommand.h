#pragma once

#include <QStringList>

namespace brivantor {

class TBranding;

// brivantor-cli inspect [--user U --password-stdin] URL
int runInspectCommand(const QStringList& arguments, const QString& programFolder,
                      const TBranding& branding);

} // namespace brivantor
