// map -o FILE: the output goes to a new file beside FILE, which takes FILE's
// place only once the run has read all its input and written all its
// output. So FILE is never left half written, and FILE may be one of the
// inputs: each input is read to its end before FILE is replaced.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "tools/ufhost/io/file_stamp.h"

namespace ombrel::ufhost {

// How a message ends that says a run left its target untouched.
inline constexpr const char* kLeftAsItWas = ": left as it was";

// The new file's name: beside `target`, its name with ".ufhost-PID-N"
// added, or for a name too long to take all of that, the start of its name
// with it, within the 255 that a file system takes. A run that is killed
// leaves this file beside its target, never in its place.
std::string TemporaryName(const std::string& target, int process, int attempt);

// The file that -o TARGET replaces, TARGET's links followed. Throws
// RunError::Usage "TARGET: cannot write: REASON" for a loop of links, and
// for what is no regular file (a folder, a device, a pipe).
std::string ReplaceableTarget(const std::string& target);

class OutputFile {
public:
    // Throws RunError::Usage "FILE: cannot write: REASON" when the new file
    // cannot be made beside FILE, and RunError::Failed when it cannot be
    // given FILE's mode and owner (GiveWhatTargetHas).
    explicit OutputFile(const std::string& target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file neither committed nor kept is removed.
    ~OutputFile();

    std::FILE* Stream() const { return stream_; }
    // The file that is replaced: the target, its links followed.
    const std::string& Target() const { return target_; }

    // The target is an input that the run read: Commit replaces it only
    // if it is still the file with this stamp, taken when it was opened.
    void ExpectUnchanged(const FileStamp& stamp);

    // The new file, synced to the disk, takes the target's place, and the
    // folder is synced after; RunError::CannotWrite if its bytes cannot be
    // written, RunError::Failed if the target changed (ExpectUnchanged) or
    // cannot be replaced. With a `backup` name, the target as it was is
    // kept there first (a file of that name is replaced).
    void Commit(const std::string& backup = "");
    // The run will not replace the target: the new file is removed, and the
    // target stays as it was.
    void Discard();
    // The run ended early: the new file stays, with what was converted, and
    // the target is untouched. Returns the new file's name.
    const std::string& Keep();

private:
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool done_ = false;
    std::optional<FileStamp> expected_;
};

}  // namespace ombrel::ufhost
