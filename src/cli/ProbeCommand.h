#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

class TBranding;

// "probe [--json] FILE|LIST.txt ...": adds the files as the converter's source list would and
// prints what each accepted source holds; refused ones are named on stderr. Non-zero when no
// source was accepted.
int runProbeCommand(const QStringList& arguments, const QString& programFolder,
                    const TBranding& branding);

} // namespace brivantor
