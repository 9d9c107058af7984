#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

class TBranding;

// `brivantor-cli convert [--profile NAME] [--yes|--no] FILE|LIST.txt ...`: adds the sources,
// builds the batch as the "Encode" button does with the saved settings, runs it with the same
// runners and shows its progress. Ctrl+C stops it as "Stop" does. Exit code 0 only when every
// expected output exists and is not empty; 1 when outputs failed or the batch did not start;
// 2 for a usage error or a question that no option answered; 130 when stopped.
int runConvertCommand(const QStringList& arguments, const QString& programFolder,
                      const TBranding& branding);

} // namespace brivantor
