/*
 * Routes SIGINT, SIGTERM and SIGHUP to watcher objects through one process-wide socket pair. The
 * first watcher to attach installs handlers that write the signal number as a single byte to the
 * write end. A QSocketNotifier on the read end wakes the event loop, and Drain passes each byte to
 * every attached watcher in turn. The last watcher to detach restores the saved handlers and
 * closes both ends.
 */
#include "platform/InterruptWatcher.h"

#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brivantor {

namespace {

constexpr std::array<int, 3> kWatchedSignals{SIGINT, SIGTERM, SIGHUP};

// A global, not a member, so the signal handler can reach the write end without touching any
// object.
int gPipe[2] = {-1, -1};

// Only async-signal-safe calls here: the signal's number, one byte, into the pipe wakes the
// event loop.
void onSignal(int signalNumber) {
    // Restored afterwards so the code the signal interrupted does not see an errno changed by the
    // write.
    const int saved = errno;
    const char byte = static_cast<char>(signalNumber);
    // The socket is non-blocking, so a full buffer loses the byte instead of hanging inside the
    // handler.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

// The one pipe and the handlers, shared by every live watcher.
class TInterruptPipe {
public:
    static TInterruptPipe& instance() {
        static TInterruptPipe pipe;
        return pipe;
    }

    void Attach(TInterruptWatcher* watcher) {
        if (FWatchers.isEmpty())
            Install();
        FWatchers.append(watcher);
    }

    void Detach(TInterruptWatcher* watcher) {
        FWatchers.removeAll(watcher);
        if (FWatchers.isEmpty())
            Uninstall();
    }

private:
    void Install() {
        // On failure no handler is installed and FNotifier stays null, so the matching Uninstall
        // returns at once.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0)
            return;
        FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read);
        QObject::connect(FNotifier, &QSocketNotifier::activated, FNotifier, [this] { Drain(); });
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets system calls interrupted by these signals resume instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        for (std::size_t index = 0; index < kWatchedSignals.size(); ++index)
            ::sigaction(kWatchedSignals[index], &action, &FOldActions[index]);
    }

    void Uninstall() {
        if (FNotifier == nullptr)
            return;
        for (std::size_t index = 0; index < kWatchedSignals.size(); ++index)
            ::sigaction(kWatchedSignals[index], &FOldActions[index], nullptr);
        delete FNotifier;
        FNotifier = nullptr;
        ::close(gPipe[0]);
        ::close(gPipe[1]);
        gPipe[0] = gPipe[1] = -1;
    }

    void Drain() {
        char bytes[16];
        ssize_t count = 0;
        // gPipe[0] is checked on every round because a handler that destroys the last watcher
        // closes the pipe and sets it to -1; otherwise reading ends when the non-blocking read
        // finds nothing more.
        while (gPipe[0] >= 0 && (count = ::read(gPipe[0], bytes, sizeof bytes)) > 0) {
            for (ssize_t index = 0; index < count; ++index) {
                // A watcher may end another one (or itself) from its handler.
                const QList<QPointer<TInterruptWatcher>> watchers(FWatchers.cbegin(),
                                                                  FWatchers.cend());
                for (const QPointer<TInterruptWatcher>& watcher : watchers) {
                    if (watcher && FWatchers.contains(watcher.data()))
                        watcher->Heard(static_cast<unsigned char>(bytes[index]));
                }
            }
        }
    }

    QList<TInterruptWatcher*> FWatchers;
    QSocketNotifier* FNotifier = nullptr;
    // One saved action per watched signal, in the order of kWatchedSignals, so Uninstall puts each
    // back where it came from.
    std::array<struct sigaction, kWatchedSignals.size()> FOldActions{};
};

TInterruptWatcher::TInterruptWatcher(QObject* parent) : QObject(parent) {
    TInterruptPipe::instance().Attach(this);
}

TInterruptWatcher::~TInterruptWatcher() {
    TInterruptPipe::instance().Detach(this);
}

void TInterruptWatcher::Heard(int signalNumber) {
    ++FCount;
    FLastSignal = signalNumber;
    Q_EMIT interrupted(FCount);
}

} // namespace brivantor
