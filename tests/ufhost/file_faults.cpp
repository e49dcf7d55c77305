// A library that the command-line tests preload (LD_PRELOAD) into the native
// ufhost, to make happen on cue what a test cannot otherwise make certain:
//   UFHOST_FAIL_FCHMOD=ERRNO, UFHOST_FAIL_FCHOWN=ERRNO: that call fails so;
//   UFHOST_PAUSE_AT_FSYNC=N:PREFIX: the Nth fsync (1 for an in-place run's
//   new file, just before its file is checked and replaced; 2 for its
//   folder, just after) first writes a line to the FIFO PREFIX.reached, then
//   waits for a byte on the FIFO PREFIX.go;
//   UFHOST_FAIL_READ_AT=OFFSET:ERRNO: a read of a regular file stops short of
//   its byte OFFSET, and each read from there on fails so (a disk that
//   fails midway through a file);
//   UFHOST_PAUSE_AT_READ=OFFSET:PREFIX: a read of a regular file stops short
//   of its byte OFFSET, and the first read from there waits as at an fsync
//   before it reads on.
// Nothing of this is in ufhost itself, which reads on one thread and sets
// no variable of its environment.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// The errno value that the variable `name` asks for, or 0.
int FailureAskedFor(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): nothing sets the environment while ufhost runs
    return value == nullptr ? 0 : std::atoi(value);  // NOLINT(cert-err34-c): the tests write the number
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

int fsyncs = 0;

// Reports "reached" on the FIFO PREFIX.reached, then waits for a byte on
// PREFIX.go.
void Pause(const std::string& prefix) {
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

// The variable `name` as NUMBER:TEXT, or false.
bool NumberAndText(const char* name, long long& number, std::string& text) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
    if (value == nullptr) return false;
    const std::string whole = value;
    const std::size_t colon = whole.find(':');
    if (colon == std::string::npos) return false;
    number = std::atoll(whole.substr(0, colon).c_str());  // NOLINT(cert-err34-c)
    text = whole.substr(colon + 1);
    return true;
}

void PauseIfAsked() {
    long long at = 0;
    std::string prefix;
    if (NumberAndText("UFHOST_PAUSE_AT_FSYNC", at, prefix) && at == ++fsyncs) Pause(prefix);
}

bool pausedAtRead = false;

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

ssize_t read(int descriptor, void* into, size_t most) {
    const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    long long failAt = 0;
    long long pauseAt = 0;
    std::string error;
    std::string prefix;
    const bool failing = NumberAndText("UFHOST_FAIL_READ_AT", failAt, error);
    const bool pausing = !pausedAtRead && NumberAndText("UFHOST_PAUSE_AT_READ", pauseAt, prefix);
    struct stat status {};
    if ((!failing && !pausing) || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return next(descriptor, into, most);
    }
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at < 0) return next(descriptor, into, most);
    const long long stop = failing ? failAt : pauseAt;
    if (at < stop) return next(descriptor, into, std::min(most, static_cast<size_t>(stop - at)));
    if (failing) {
        errno = std::atoi(error.c_str());  // NOLINT(cert-err34-c)
        return -1;
    }
    pausedAtRead = true;
    Pause(prefix);
    return next(descriptor, into, most);
}

int fsync(int descriptor) {
    PauseIfAsked();
    return Next<int (*)(int)>("fsync")(descriptor);
}

}  // extern "C"
