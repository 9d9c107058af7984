#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

class TBranding;

// `brivantor-cli logs --bundle [PATH]`: writes the support bundle the main window's
// "Generate logs" writes, without the screenshot, at PATH (a folder gets the bundle's own name)
// or on the desktop, and prints where it went. Exit code 0 when written, 1 when it failed, 2 for
// a usage error.
int runLogsCommand(const QStringList& arguments, const QString& programFolder,
                   const TBranding& branding);

} // namespace brivantor
