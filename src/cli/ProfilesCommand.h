#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

class TBranding;
class TSettingsStore;

// `brivantor-cli profiles`: prints the profile names, one a line, in the order of the main
// window's "Profiles:" list. Exit code 1 when the built-in `Profiles` folder is missing.
int runProfilesCommand(const TBranding& branding, const QString& programFolder);

// Takes "--profile NAME" out of `arguments` and applies that profile to the store's conversion
// settings exactly as choosing it in the main window's list does. True when there was no such
// option or the profile was applied; false, after the message, when NAME is missing or its
// profile cannot be found.
bool takeProfileOption(QStringList& arguments, TSettingsStore& store);

} // namespace brivantor
