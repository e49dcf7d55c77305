#include "tools/ufhost/io/stop_request.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace ombrel::ufhost {

namespace {

// Atomic, not only volatile: the handler runs on whichever thread the system
// picks (on Windows, a thread of the console's own), and the run reads the
// signal on its threads. A lock-free atomic is safe in a signal handler.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

#if defined(_WIN32)
extern "C" void NoteStopSignal(int signal) { stopSignal = signal; }
#else
// The first stop is noted, and the run ends once it has written out what it
// converted. That write may wait for ever on a reader that reads no more (a
// pipe held open, a stalled terminal): a second stop ends the process at
// once, by the signal, as it would have ended without us. Whatever it was
// writing is then left as a killed run leaves it (a new file beside its
// target, never in its place). sigaction and raise are safe in a handler.
extern "C" void NoteStopSignal(int signal) {
    if (stopSignal.exchange(signal) != 0) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        static_cast<void>(sigaction(signal, &action, nullptr));
        static_cast<void>(raise(signal));
    }
}
#endif

std::string& Note() {
    static std::string note;
    return note;
}

}  // namespace

void CatchStopSignals() {
#if defined(_WIN32)
    static_cast<void>(std::signal(SIGINT, NoteStopSignal));
    static_cast<void>(std::signal(SIGTERM, NoteStopSignal));
#else
    // Without SA_RESTART, so that a read waiting for input returns.
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) static_cast<void>(sigaction(signal, &action, nullptr));
    // A file that outgrows the size limit (ulimit -f) fails its write with
    // EFBIG instead of ending the run on the spot: the run then writes out
    // what it has, as for any failed write, and says where it is.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif
}

int StopRequested() { return stopSignal; }

void SetStopNote(std::string note) { Note() = std::move(note); }
const std::string& StopNote() { return Note(); }

void EndByStopSignal() {
    const int signal = stopSignal;
    static_cast<void>(std::signal(signal, SIG_DFL));
    static_cast<void>(std::raise(signal));
    std::_Exit(128 + signal);  // where raising it did not end us
}

const char* StopSignalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#if !defined(_WIN32)
    case SIGHUP: return "SIGHUP";
#endif
    default: return "a signal";
    }
}

}  // namespace ombrel::ufhost
