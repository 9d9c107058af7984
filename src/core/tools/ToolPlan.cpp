/*
 * Fills in a tool's run plan in two ways: the common case of one output file in the output folder,
 * and narrowing the expected length to what the user's own FFmpeg options keep.
 */
#include "tools/ToolPlan.h"

#include "cmdline/CustomTimeOptions.h"
#include "tools/ToolOutputName.h"

namespace brivantor {

TToolPlan TToolPlan::IntoOutputFolder(const QString& logHeading, const QString& finishedMessage,
                                      const QString& outputName, const QString& extension,
                                      const QString& outputFolder, qint64 lengthMs) {
    TToolPlan plan;
    plan.LogHeading = logHeading;
    plan.FinishedMessage = finishedMessage;
    plan.Output = TToolOutputName::CreateFileName(outputName, extension, outputFolder);
    // Integer division drops the part second from the percentage text, while the output test keeps
    // it: 90500 ms gives "90" and 90.5.
    plan.Duration = QString::number(lengthMs / 1000);
    plan.ExpectedSeconds = lengthMs / 1000.0;
    return plan;
}

void TToolPlan::ExpectUserCut(const ConversionSettings& settings) {
    ExpectedSeconds = TCustomTimeOptions::OutputSeconds(
                          TCustomTimeOptions::UserTexts(settings, false), false, ExpectedSeconds)
                          .value_or(0);
}

} // namespace brivantor
