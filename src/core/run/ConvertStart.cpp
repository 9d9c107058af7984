#include "run/ConvertStart.h"

#include "log/AppLog.h"
#include "run/BatchBuilder.h"
#include "run/BatchMonitor.h"
#include "run/MyProcess.h"
#include "run/RunSettings.h"
#include "settings/ConversionSettings.h"

#include <QDateTime>

namespace brivantor {

TConvertStart::TResult TConvertStart::Build(TBatchMonitor& monitor, TBatchBuilder& builder,
                                            const ConversionSettings& conversion) {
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
    const int runners = qMin<int>(TBatchMonitor::EncoderCount, builder.runners().size());
    for (int index = 0; index < runners; ++index)
        monitor.Encoder(index).EncodeJobs() = builder.runnerJobs(index);
    if (conversion.ExportScript) {
        QString error;
        if (builder.ExportScript({}, QDateTime::currentDateTime(), error).isEmpty())
            AddToLog(TAppLog::MainChannel, QStringLiteral("Cannot write the script: ") + error);
    }
    return TResult::Started;
}

TConvertStart::TResult TConvertStart::Run(TBatchMonitor& monitor, TBatchBuilder& builder,
                                          const ConversionSettings& conversion,
                                          const ProgramSettings& program, int postEncodeAction) {
    const TResult built = Build(monitor, builder, conversion);
    if (built != TResult::Started)
        return built;
    if (!monitor.StartRun(TRunSettings::From(program, conversion), postEncodeAction))
        return TResult::Failed;
    return TResult::Started;
}

} // namespace brivantor
