/*
 * Routes SIGINT and SIGTERM through a nonblocking socket pair. The handler writes one byte per
 * signal; a QSocketNotifier wakes the event loop, and Drain reads the bytes and emits interrupted
 * with the running total. The pipe and the saved handlers are file globals because a signal
 * handler cannot reach the object.
 */
#include "InterruptWatcher.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brivantor {

namespace {

// Index 0 is read by the notifier and index 1 is written by the handler; -1 means no pipe is open.
int gPipe[2] = {-1, -1};
struct sigaction gOldInterrupt;
struct sigaction gOldTerminate;

// Only async-signal-safe calls here: one byte into the pipe wakes the event loop.
void onSignal(int) {
    const char byte = 1;
    // The pipe is nonblocking, so the handler never blocks; a failed write is ignored.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

} // namespace

TInterruptWatcher::TInterruptWatcher(QObject* parent) : QObject(parent) {
    // When the pair cannot be made, no handler is installed and FNotifier stays null, which tells
    // the destructor that there is nothing to undo.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0)
        return;
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TInterruptWatcher::Drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that a signal interrupted resume instead of failing.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &gOldInterrupt);
    ::sigaction(SIGTERM, &action, &gOldTerminate);
}

TInterruptWatcher::~TInterruptWatcher() {
    // A watcher whose constructor failed installed nothing, so it has nothing to restore.
    if (FNotifier == nullptr)
        return;
    ::sigaction(SIGINT, &gOldInterrupt, nullptr);
    ::sigaction(SIGTERM, &gOldTerminate, nullptr);
    // The old handlers are restored before the pipe closes, so a late signal cannot write to a
    // closed descriptor.
    delete FNotifier;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void TInterruptWatcher::Drain() {
    char bytes[16];
    ssize_t count = 0;
    // The loop reads until the nonblocking read returns -1 on an empty pipe, and adds one to the
    // count for each byte.
    while ((count = ::read(gPipe[0], bytes, sizeof bytes)) > 0)
        FCount += static_cast<int>(count);
    // The count covers the watcher's whole life, so the second Ctrl+C emits 2.
    Q_EMIT interrupted(FCount);
}

} // namespace brivantor
