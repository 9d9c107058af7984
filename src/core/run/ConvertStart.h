#pragma once

#include <QString>

namespace brivantor {

class TBatchBuilder;
class TBatchMonitor;
struct ConversionSettings;
struct ProgramSettings;

// The "Encode" action from the built batch on, shared by the window, "runasap" and the command
// line: the batch is built (with the monitor's reset of the last run), its jobs handed to the
// runners, the script written when asked, and the run started.
class TConvertStart {
public:
    enum class TResult {
        Started, // the runners run
        Stopped, // a check ended the start; nothing runs
        Failed,  // building failed (reported, nothing runs) or there was nothing to run
    };

    static TResult Run(TBatchMonitor& monitor, TBatchBuilder& builder,
                       const ConversionSettings& conversion, const ProgramSettings& program,
                       int postEncodeAction);
    // Builds the batch into the runners and writes the script when "Export to script" is on.
    // Stopped or Failed as `Run`; Started here means built.
    static TResult Build(TBatchMonitor& monitor, TBatchBuilder& builder,
                         const ConversionSettings& conversion);

private:
    static void ExportScript(TBatchBuilder& builder);
};

} // namespace brivantor
