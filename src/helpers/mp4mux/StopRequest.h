#pragma once

namespace brivantor {

// Notes an interrupt or termination signal, so that a long read or write can end cleanly and
// remove its unfinished output instead of dying halfway.
class TStopRequest {
public:
    static void Install();
    static bool requested();
};

} // namespace brivantor
