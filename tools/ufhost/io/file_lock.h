// One ufhost run at a time on a file that it rewrites in place: the run
// holds a lock on the file from before its first byte is read until it is
// replaced, and a second run that asks for the lock waits for it, or is
// refused. The lock is advisory: it keeps ufhost runs apart, and any other
// program that asks for it (flock(1) on Linux), but not a program that
// writes without asking; that is what the change check before the
// replacement is for (FileStamp).
//
// On Linux it is flock(2) on the open file, which goes with the descriptor
// when it is closed, and which a file replaced meanwhile does not carry over
// to its new file: whoever takes the lock must then see that the name names
// another file by now, and take that one's (map does). On Windows it is
// LockFileEx on a byte far past any file's end, which keeps other runs from
// that byte alone, not from reading the file.
#pragma once

#include <functional>

namespace ombrel::ufhost {

enum class LockOutcome {
    kLocked,
    kHeld,     // another run holds it, and the caller would not wait
    kStopped,  // a stop signal came while waiting
    kFailed,   // the system could not lock it: errno says why
};

// Locks the file open on `descriptor` for as long as it stays open. When
// another run holds it: with `wait`, calls `beforeWaiting()` once and
// waits (a stop signal ends the wait); without, returns kHeld at once.
LockOutcome LockOpenFile(int descriptor, bool wait, const std::function<void()>& beforeWaiting);

}  // namespace ombrel::ufhost
