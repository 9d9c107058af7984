#pragma once

#include <functional>

namespace brivantor {

// Nesting counter for the busy cursor: the first `BeginBusy` shows it, the last `EndBusy` hides it.
class TBusyState {
public:
    static TBusyState& instance();

    void setCursorHook(std::function<void(bool busy)> hook) { FHook = std::move(hook); }
    void BeginBusy();
    void EndBusy();
    int depth() const { return FDepth; }

private:
    int FDepth = 0;
    std::function<void(bool)> FHook;
};

} // namespace brivantor
