/*
 * Keeps one process-wide nesting depth. The hook is called only when the depth goes from 0 to 1 or
 * from 1 to 0, and an EndBusy at depth 0 is ignored.
 */
#include "app/BusyState.h"

namespace brivantor {

TBusyState& TBusyState::instance() {
    static TBusyState state;
    return state;
}

void TBusyState::BeginBusy() {
    ++FDepth;
    if (FDepth == 1 && FHook)
        FHook(true);
}

void TBusyState::EndBusy() {
    if (FDepth <= 0)
        return;
    --FDepth;
    if (FDepth == 0 && FHook)
        FHook(false);
}

} // namespace brivantor
