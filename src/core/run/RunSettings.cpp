/*
 * Copies the run-time choices out of the program and conversion settings into a TRunSettings
 * snapshot, field by field.
 */
#include "run/RunSettings.h"

#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"

namespace brivantor {

TRunSettings TRunSettings::From(const ProgramSettings& program,
                                const ConversionSettings& conversion) {
    TRunSettings settings;
    settings.DeleteUnfinished = program.DeleteUnfinished;
    settings.CopyDate = program.CopyDate;
    settings.PlaySound = program.PlaySound;
    settings.OutputFolder = conversion.OutputFolder;
    settings.UseSourceFolder = conversion.UseSourceFolder;
    return settings;
}

} // namespace brivantor
