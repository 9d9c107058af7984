/*
 * Records SIGINT, SIGTERM or SIGHUP in a sig_atomic_t flag that only the handler writes and long
 * loops poll through requested(), without ending the process.
 */
#include "StopRequest.h"

#include <csignal>
#include <initializer_list>

namespace brivantor {

namespace {

volatile std::sig_atomic_t Requested = 0;

void Note(int) {
    Requested = 1;
}

} // namespace

void TStopRequest::Install() {
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool TStopRequest::requested() {
    return Requested != 0;
}

} // namespace brivantor
