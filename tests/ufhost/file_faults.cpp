// A library that the command-line tests preload (LD_PRELOAD) into the native
// ufhost, to make happen on cue what a test cannot otherwise make certain:
//   UFHOST_FAIL_FCHMOD=ERRNO, UFHOST_FAIL_FCHOWN=ERRNO: that call fails so;
//   UFHOST_PAUSE_AT_FSYNC=N:PREFIX: the Nth fsync (1 for an in-place run's
//   new file, just before its file is checked and replaced; 2 for its
//   folder, just after) first writes a line to the FIFO PREFIX.reached, then
//   waits for a byte on the FIFO PREFIX.go.
// Nothing of this is in ufhost itself.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// The errno value that the variable `name` asks for, or 0.
int FailureAskedFor(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): the tests' program runs on one thread
    return value == nullptr ? 0 : std::atoi(value);  // NOLINT(cert-err34-c): the tests write the number
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

int fsyncs = 0;

void PauseIfAsked() {
    const char* value = std::getenv("UFHOST_PAUSE_AT_FSYNC");  // NOLINT(concurrency-mt-unsafe)
    if (value == nullptr) return;
    const std::string text = value;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || std::atoi(text.substr(0, colon).c_str()) != ++fsyncs) return;  // NOLINT(cert-err34-c)
    const std::string prefix = text.substr(colon + 1);
    // The FIFO to wait on is opened first, for reading and writing, which
    // does not wait for a writer: a test that is told "reached" may write
    // its byte at once, and it waits there for this read.
    const int go = open((prefix + ".go").c_str(), O_RDWR);
    const int reached = open((prefix + ".reached").c_str(), O_WRONLY);
    if (reached >= 0) {
        static_cast<void>(write(reached, "reached\n", 8));
        static_cast<void>(close(reached));
    }
    if (go < 0) return;
    char byte = 0;
    while (read(go, &byte, 1) < 0 && errno == EINTR) {
    }
    static_cast<void>(close(go));
}

}  // namespace

extern "C" {

int fchmod(int descriptor, mode_t mode) {
    if (const int error = FailureAskedFor("UFHOST_FAIL_FCHMOD"); error != 0) {
        errno = error;
        return -1;
    }
    return Next<int (*)(int, mode_t)>("fchmod")(descriptor, mode);
}

int fchown(int descriptor, uid_t owner, gid_t group) {
    if (const int error = FailureAskedFor("UFHOST_FAIL_FCHOWN"); error != 0) {
        errno = error;
        return -1;
    }
    return Next<int (*)(int, uid_t, gid_t)>("fchown")(descriptor, owner, group);
}

int fsync(int descriptor) {
    PauseIfAsked();
    return Next<int (*)(int)>("fsync")(descriptor);
}

}  // extern "C"
