#include "tools/ToolContext.h"

#include "app/AppCore.h"

namespace brivantor {

TToolContext TToolContext::of(const TAppCore& core, bool printOnly) {
    return {core.tools().FFFMpegPath, core.tools().FConvertPath, core.folders().FTempFolder,
            printOnly};
}

} // namespace brivantor
