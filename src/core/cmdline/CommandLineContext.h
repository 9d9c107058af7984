#pragma once

#include <QString>

namespace brivantor {

struct ConversionSettings;
struct ProgramSettings;

// What every builder reads besides the source's own record: the conversion choices, the program
// settings, the application data folder (pass logs) and what the thread count depends on.
struct TCommandLineContext {
    const ConversionSettings& Settings;
    const ProgramSettings& Program;
    QString AppDataFolder;
    int Cores = 1;     // logical processors of the machine
    int FileCount = 1; // entries of the source list
};

} // namespace brivantor
