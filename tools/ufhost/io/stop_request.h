// A run that a signal asks to end: the signal is noted, the run stops at the
// next line or read, writes out what it has converted, says why, and then
// ends by the same signal, so that whoever started it sees how it ended.
#pragma once

#include <string>

namespace ombrel::ufhost {

// Notes SIGINT, SIGTERM and (where there is one) SIGHUP instead of ending
// at once; a second such signal, on POSIX systems, ends the process at once
// (a write of what was converted may wait for a reader that reads no more).
// Ignores SIGXFSZ, so that a file over the size limit fails its write with
// EFBIG.
void CatchStopSignals();

// The signal that asked the run to end, or 0.
int StopRequested();

// What a run has done that a stop from now on would leave unsaid: "converted
// a.csv, b.csv" after the last file took its place. Told, after "stopped by
// SIGTERM: ", when a stop ends the run; empty, nothing more is told.
void SetStopNote(std::string note);
const std::string& StopNote();

// Ends the process by that signal, as it would have ended without us.
[[noreturn]] void EndByStopSignal();

// "SIGINT", "SIGTERM", ...
const char* StopSignalName(int signal);

}  // namespace ombrel::ufhost
