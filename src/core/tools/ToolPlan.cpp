#include "tools/ToolPlan.h"

#include "tools/ToolOutputName.h"

namespace brivantor {

TToolPlan TToolPlan::IntoOutputFolder(const QString& logHeading, const QString& finishedMessage,
                                      const QString& outputName, const QString& extension,
                                      const QString& outputFolder, qint64 lengthMs) {
    TToolPlan plan;
    plan.LogHeading = logHeading;
    plan.FinishedMessage = finishedMessage;
    plan.Output = TToolOutputName::CreateFileName(outputName, extension, outputFolder);
    plan.Duration = QString::number(lengthMs / 1000);
    plan.ExpectedSeconds = lengthMs / 1000.0;
    return plan;
}

} // namespace brivantor
