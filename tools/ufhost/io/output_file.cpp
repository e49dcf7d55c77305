#include "tools/ufhost/io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "tools/ufhost/io/output.h"
#include "tools/ufhost/io/run_error.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ombrel::ufhost {

namespace {

#if defined(_WIN32)
int ProcessId() { return _getpid(); }
int CreateNew(const std::string& path) {
    return _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
}
std::FILE* StreamOf(int descriptor) { return _fdopen(descriptor, "wb"); }
// The system's own words for why the last call failed.
std::string LastErrorText() {
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        GetLastError(), 0, text, sizeof text, nullptr);
    std::string words(text, length);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) words.pop_back();
    return words.empty() ? "unknown error" : words;
}
bool Replace(const std::string& from, const std::string& to, std::string& why) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    why = LastErrorText();
    return false;
}
bool Copy(const std::string& from, const std::string& to, std::string& why) {
    if (CopyFileA(from.c_str(), to.c_str(), FALSE) != 0) return true;
    why = LastErrorText();
    return false;
}
#else
int ProcessId() { return static_cast<int>(getpid()); }
int CreateNew(const std::string& path) { return open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666); }
std::FILE* StreamOf(int descriptor) { return fdopen(descriptor, "wb"); }
bool Replace(const std::string& from, const std::string& to, std::string& why) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    why = SystemReason(errno);
    return false;
}
// A second name for the file where the file system has them, else a copy
// of its bytes.
bool Copy(const std::string& from, const std::string& to, std::string& why) {
    if (unlink(to.c_str()) != 0 && errno != ENOENT) {
        why = SystemReason(errno);
        return false;
    }
    if (link(from.c_str(), to.c_str()) == 0) return true;
    const int in = open(from.c_str(), O_RDONLY);
    const int out = in < 0 ? -1 : open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    bool copied = in >= 0 && out >= 0;
    char buffer[1 << 16];
    while (copied) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        copied = got > 0 && write(out, buffer, static_cast<std::size_t>(got)) == got;
    }
    struct stat status {};
    if (copied && fstat(in, &status) == 0) static_cast<void>(fchmod(out, status.st_mode & 07777));
    const int error = errno;
    if (out >= 0 && close(out) != 0) copied = false;
    if (in >= 0) static_cast<void>(close(in));
    if (copied) return true;
    why = SystemReason(error);
    if (out >= 0) static_cast<void>(unlink(to.c_str()));
    return false;
}
#endif

}  // namespace

OutputFile::OutputFile(const std::string& target) : target_(target) {
    if (target.empty()) throw RunError::Usage("--output names no file");
    // Only a regular file is replaced: a folder, a device or a pipe is
    // refused before anything is read. A link is followed, so that the file
    // it names is replaced and the link stays.
    struct stat status {};
    if (stat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) throw RunError::Usage(target + ": cannot write: " + SystemReason(EISDIR));
        if (!S_ISREG(status.st_mode)) throw RunError::Usage(target + ": cannot write: not a regular file, which -o replaces");
#if !defined(_WIN32)
        char* const resolved = realpath(target.c_str(), nullptr);
        if (resolved != nullptr) {
            target_ = resolved;
            std::free(resolved);
        }
#endif
    }
    // Beside the target, so that the rename stays on one file system.
    for (int attempt = 0; attempt < 100 && stream_ == nullptr; ++attempt) {
        temporary_ = target_ + ".ufhost-" + std::to_string(ProcessId()) + "-" + std::to_string(attempt);
        const int descriptor = CreateNew(temporary_);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            throw RunError::Usage(target + ": cannot write: " + SystemReason(errno));
        }
        stream_ = StreamOf(descriptor);
        if (stream_ == nullptr) throw RunError::Usage(target + ": cannot write: " + SystemReason(errno));
    }
    if (stream_ == nullptr) throw RunError::Usage(target + ": cannot write: " + SystemReason(EEXIST));
#if !defined(_WIN32)
    // A file that is replaced keeps its permissions and, where the user
    // may give it, its owner and group.
    if (stat(target_.c_str(), &status) == 0) {
        static_cast<void>(fchown(fileno(stream_), status.st_uid, status.st_gid));
        static_cast<void>(fchmod(fileno(stream_), status.st_mode & 07777));
    }
#endif
}

OutputFile::~OutputFile() {
    if (stream_ != nullptr) static_cast<void>(std::fclose(stream_));
    if (!done_) static_cast<void>(std::remove(temporary_.c_str()));
}

void OutputFile::Commit(const std::string& backup) {
    std::FILE* const stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0) {
        const int error = errno;  // the stream is gone: its own error is all there is
        done_ = true;             // what was written stays where it is
        throw RunError::CannotWrite(error, target_ + " (the output so far is in " + temporary_ + ")");
    }
    std::string why;
    if (!backup.empty() && !Copy(target_, backup, why)) {
        done_ = true;  // what was converted stays where it is
        throw RunError::Failed(target_ + ": left as it was: cannot keep it as " + backup + ": " + why +
                               "; the output is in " + temporary_);
    }
    if (!Replace(temporary_, target_, why)) {
        done_ = true;  // what was converted stays where it is
        throw RunError::Failed(target_ + ": cannot replace it with " + temporary_ + ": " + why);
    }
    done_ = true;
}

void OutputFile::Discard() {
    if (stream_ != nullptr) static_cast<void>(std::fclose(stream_));
    stream_ = nullptr;
    static_cast<void>(std::remove(temporary_.c_str()));
    done_ = true;
}

const std::string& OutputFile::Keep() {
    if (stream_ != nullptr) static_cast<void>(std::fclose(stream_));
    stream_ = nullptr;
    done_ = true;
    return temporary_;
}

}  // namespace ombrel::ufhost
