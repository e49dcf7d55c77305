#include "tools/ufhost/io/output_file.h"

#include <cerrno>
#include <cstdio>

#include "tools/ufhost/io/file_stamp.h"
#include "tools/ufhost/io/file_system.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/messages/run_error.h"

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

// The longest name of one file that the file systems take: 255 bytes on
// Linux, 255 UTF-16 units on Windows, which UTF-8 never holds in fewer bytes.
constexpr std::size_t kLongestName = 255;

}  // namespace

std::string TemporaryName(const std::string& target, int process, int attempt) {
    const std::string suffix = ".ufhost-" + std::to_string(process) + "-" + std::to_string(attempt);
    std::size_t start = target.find_last_of(kFolderSeparators);
    start = start == std::string::npos ? 0 : start + 1;
    std::string name = target + suffix;
    if (name.size() - start <= kLongestName) return name;
    // A name too long for the suffix keeps as much of its start as leaves
    // room, cut before a character, not inside one.
    std::size_t keep = start + kLongestName - suffix.size();
    while (keep > start && (static_cast<unsigned char>(target[keep]) & 0xC0) == 0x80) --keep;
    return target.substr(0, keep) + suffix;
}

std::string ReplaceableTarget(const std::string& target) {
    const std::string shown = ShownName(target);
    // A link is followed, so that the file it names is replaced (or made,
    // when it names none yet) and the link stays.
    std::string followed = FollowLinks(target);
    if (followed.empty()) throw RunError::Usage(shown + ": cannot write: " + SystemReason(errno));
    // Only a regular file is replaced: a folder, a device or a pipe is
    // refused before anything is read.
    const std::string why = WhyNotReplaceable(followed);
    if (!why.empty()) throw RunError::Usage(shown + ": cannot write: " + why);
    return followed;
}

OutputFile::OutputFile(const std::string& target) : target_(ReplaceableTarget(target)) {
    const std::string shown = ShownName(target);
    // Beside the target, so that the rename stays on one file system.
    for (int attempt = 0; attempt < 100 && stream_ == nullptr; ++attempt) {
        temporary_ = TemporaryName(target_, ProcessId(), attempt);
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
    // The new file has the target's mode and owner (or attributes and
    // security) from the start, or the run does not go on: a private file
    // must not come back readable by all.
    std::string lost;
    if (!GiveWhatTargetHas(target_, fileno(stream_), temporary_, lost)) {
        static_cast<void>(std::fclose(stream_));
        stream_ = nullptr;
        RemoveFile(temporary_);
        done_ = true;
        throw RunError::Failed(shown + ": " + lost);
    }
}

OutputFile::~OutputFile() {
    if (stream_ != nullptr) static_cast<void>(std::fclose(stream_));
    if (!done_) RemoveFile(temporary_);
}

void OutputFile::ExpectUnchanged(const FileStamp& stamp) { expected_ = stamp; }

void OutputFile::Commit(const std::string& backup) {
    std::FILE* const stream = stream_;
    stream_ = nullptr;
    // Every byte on the disk before the new file takes the target's place:
    // else a power cut could leave, under the target's name, a file whose
    // bytes were never written.
    int error = std::fflush(stream) == 0 ? SyncFile(fileno(stream)) : errno;
    if (std::fclose(stream) != 0 && error == 0) error = errno;  // the stream is gone: its own error is all there is
    if (error != 0) {
        done_ = true;  // what was written stays where it is
        throw RunError::CannotWrite(error, ShownName(target_) + " (the output so far is in " + ShownName(temporary_) + ")");
    }
    // The target must be the file that was read, as it was read: one that
    // another program wrote to, truncated, replaced or removed meanwhile is
    // left as that program left it (and one removed is not brought back).
    // Between this look and the rename below there remains a moment in
    // which a program that writes without asking for the lock could still
    // write to the old file; what it writes then goes with the old file
    // (into the backup, when there is one). No system call closes that gap
    // for a rename.
    if (expected_ && !(StampOfPath(target_) == *expected_)) {
        Discard();
        throw RunError::Failed(ShownName(target_) + ": changed while it was read" + kLeftAsItWas);
    }
    std::string why;
    if (!backup.empty() && !KeepAs(target_, backup, why)) {
        done_ = true;  // what was converted stays where it is
        throw RunError::Failed(ShownName(target_) + kLeftAsItWas + ": cannot keep it as " + ShownName(backup) + ": " +
                               why + "; the output is in " + ShownName(temporary_));
    }
    if (!MoveOver(temporary_, target_, why)) {
        done_ = true;  // what was converted stays where it is
        throw RunError::Failed(ShownName(target_) + ": cannot replace it with " + ShownName(temporary_) + ": " + why);
    }
    done_ = true;
    if (const int unsynced = SyncFolderOf(target_); unsynced != 0) {
        throw RunError::Failed(ShownName(target_) + ": converted, but its folder could not be synced: " +
                               SystemReason(unsynced) + "; a power cut now could bring the old file back");
    }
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
