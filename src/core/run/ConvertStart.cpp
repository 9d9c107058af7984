/*
 * Starts an encode in a fixed order. The builder makes the batch, with the monitor's reset handed
 * to it as a hook. Then each runner's jobs are copied into the monitor's encoders, the script is
 * written when asked, and only then does the run start. A failed build goes to AbortStart, which
 * leaves the monitor idle. A stopped build does nothing further.
 */
#include "run/ConvertStart.h"

#include "log/AppLog.h"
#include "platform/UserPrompt.h"
#include "run/BatchBuilder.h"
#include "run/BatchMonitor.h"
#include "run/MyProcess.h"
#include "run/RunSettings.h"
#include "settings/ConversionSettings.h"

#include <QDateTime>

namespace brivantor {

// Says where the script went, or why it did not, without holding up the start of the run.
void TConvertStart::ExportScript(TBatchBuilder& builder) {
    QString error;
    // An empty returned path means the write failed, and `error` then holds why.
    const QString written = builder.ExportScript({}, QDateTime::currentDateTime(), error);
    if (written.isEmpty()) {
        const QString text = QStringLiteral("Cannot write the script: ") + error;
        AddToLog(TAppLog::MainChannel, text);
        builder.prompt().notice(QStringLiteral("Error"), text, TMessageIcon::Error);
        return;
    }
    AddToLog(TAppLog::MainChannel, QStringLiteral("Script written to ") + written);
    builder.prompt().notice(QStringLiteral("Info"),
                            QStringLiteral("The command lines were written to the script ") +
                                written,
                            TMessageIcon::Information);
}

TConvertStart::TResult TConvertStart::Build(TBatchMonitor& monitor, TBatchBuilder& builder,
                                            const ConversionSettings& conversion) {
    // The hook is set before Build so that the last run is reset during the build, before jobs are
    // made.
    builder.setResetRun([&monitor] { monitor.ResetRun(); });
    switch (builder.Build()) {
    case TBatchBuilder::TOutcome::Stopped:
        return TResult::Stopped;
    case TBatchBuilder::TOutcome::Failed:
        monitor.AbortStart(builder.errorText());
        return TResult::Failed;
    case TBatchBuilder::TOutcome::Built:
        break;
    }
    // Only the first 16 runner lists are handed over, since the monitor has only 16 encoders.
    const int runners = qMin<int>(TBatchMonitor::EncoderCount, builder.runners().size());
    for (int index = 0; index < runners; ++index)
        monitor.Encoder(index).EncodeJobs() = builder.runnerJobs(index);
    if (conversion.ExportScript)
        ExportScript(builder);
    return TResult::Started;
}

TConvertStart::TResult TConvertStart::Run(TBatchMonitor& monitor, TBatchBuilder& builder,
                                          const ConversionSettings& conversion,
                                          const ProgramSettings& program, int postEncodeAction) {
    const TResult built = Build(monitor, builder, conversion);
    if (built != TResult::Started)
        return built;
    // StartRun returns false when no runner got a job, and that counts as Failed.
    if (!monitor.StartRun(TRunSettings::From(program, conversion), postEncodeAction))
        return TResult::Failed;
    return TResult::Started;
}

} // namespace brivantor
