#include "tools/ufhost/io/output_file.h"

#include <cerrno>
#include <cstdio>

#include "tools/ufhost/io/file_system.h"
#include "tools/ufhost/io/output.h"
#include "tools/ufhost/io/shown_text.h"
#include "tools/ufhost/io/run_error.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace ombrel::ufhost {

namespace {

#if defined(_WIN32)
int ProcessId() { return _getpid(); }
std::FILE* StreamOf(int descriptor) { return _fdopen(descriptor, "wb"); }
#else
int ProcessId() { return static_cast<int>(getpid()); }
std::FILE* StreamOf(int descriptor) { return fdopen(descriptor, "wb"); }
#endif

}  // namespace

OutputFile::OutputFile(const std::string& target) : target_(target) {
    const std::string shown = ShownName(target);
    // A link is followed, so that the file it names is replaced (or made,
    // when it names none yet) and the link stays.
    target_ = FollowLinks(target);
    if (target_.empty()) throw RunError::Usage(shown + ": cannot write: " + SystemReason(errno));
    // Only a regular file is replaced: a folder, a device or a pipe is
    // refused before anything is read.
    const std::string why = WhyNotReplaceable(target_);
    if (!why.empty()) throw RunError::Usage(shown + ": cannot write: " + why);
    // Beside the target, so that the rename stays on one file system.
    for (int attempt = 0; attempt < 100 && stream_ == nullptr; ++attempt) {
        temporary_ = target_ + ".ufhost-" + std::to_string(ProcessId()) + "-" + std::to_string(attempt);
        const int descriptor = CreateNewFile(temporary_);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            throw RunError::Usage(shown + ": cannot write: " + SystemReason(errno));
        }
        stream_ = StreamOf(descriptor);
        if (stream_ == nullptr) {
            const int error = errno;
            CloseFile(descriptor);
            RemoveFile(temporary_);
            throw RunError::Usage(shown + ": cannot write: " + SystemReason(error));
        }
    }
    if (stream_ == nullptr) throw RunError::Usage(shown + ": cannot write: " + SystemReason(EEXIST));
#if !defined(_WIN32)
    // A file that is replaced keeps its permissions and, where the user
    // may give it, its owner and group.
    FileStatus status {};
    if (StatusOfPath(target_, status) == 0) {
        static_cast<void>(fchown(fileno(stream_), status.st_uid, status.st_gid));
        static_cast<void>(fchmod(fileno(stream_), status.st_mode & 07777));
    }
#endif
}

OutputFile::~OutputFile() {
    if (stream_ != nullptr) static_cast<void>(std::fclose(stream_));
    if (!done_) RemoveFile(temporary_);
}

void OutputFile::Commit(const std::string& backup) {
    std::FILE* const stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0) {
        const int error = errno;  // the stream is gone: its own error is all there is
        done_ = true;             // what was written stays where it is
        throw RunError::CannotWrite(error, ShownName(target_) + " (the output so far is in " + ShownName(temporary_) + ")");
    }
    std::string why;
    if (!backup.empty() && !KeepAs(target_, backup, why)) {
        done_ = true;  // what was converted stays where it is
        throw RunError::Failed(ShownName(target_) + ": left as it was: cannot keep it as " + ShownName(backup) + ": " +
                               why + "; the output is in " + ShownName(temporary_));
    }
    if (!MoveOver(temporary_, target_, why)) {
        done_ = true;  // what was converted stays where it is
        throw RunError::Failed(ShownName(target_) + ": cannot replace it with " + ShownName(temporary_) + ": " + why);
    }
    done_ = true;
}

void OutputFile::Discard() {
    if (stream_ != nullptr) static_cast<void>(std::fclose(stream_));
    stream_ = nullptr;
    RemoveFile(temporary_);
    done_ = true;
}

const std::string& OutputFile::Keep() {
    if (stream_ != nullptr) static_cast<void>(std::fclose(stream_));
    stream_ = nullptr;
    done_ = true;
    return temporary_;
}

}  // namespace ombrel::ufhost
