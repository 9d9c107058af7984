#pragma once

namespace brivantor {

// The exit codes every brivantor-cli command keeps to.
enum TExitCode : int {
    ExitOk = 0,        // all good
    ExitFailed = 1,    // some outputs failed, inputs were not taken, or the work could not start
    ExitUsage = 2,     // a usage error, or a question that no option answered
    ExitStopped = 130, // stopped by Ctrl+C, SIGTERM or SIGHUP
};

} // namespace brivantor
