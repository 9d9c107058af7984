#pragma once

#include <QString>

namespace brivantor {

// Whole seconds as "HH:MM:SS" ("00:00:00" for zero and below; hours may take more digits).
QString IntegerToTime(int time);
// "HH:MM:SS" (exactly eight characters) back to seconds; 0 for any other text and for a count of
// seconds beyond an int.
int TimeToInt(const QString& timeStr);
// True when the text is non-empty and holds only the ASCII digits 0 to 9.
bool IsStringNumeric(const QString& str);

} // namespace brivantor
