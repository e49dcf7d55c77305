#include "tools/ufhost/io/opened_input.h"

#include <cerrno>

#include "tools/ufhost/io/file_system.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/messages/run_error.h"

namespace ombrel::ufhost {

// An empty name is none: the command line refuses it before any input opens.
OpenedInput::OpenedInput(const std::string& path) : name_(path == "-" ? "<stdin>" : ShownName(path)) {
    const bool standardInput = path == "-";
    FileStatus status {};
    if (standardInput) {
        descriptor_ = 0;
        if (StatusOfDescriptor(descriptor_, status) != 0) {
            throw RunError::Usage(name_ + ": cannot read: " + SystemReason(errno));
        }
    } else {
        // Asked first, since not every system opens a folder and then
        // fails to read it: the reason is the same everywhere.
        if (StatusOfPath(path, status) == 0 && S_ISDIR(status.st_mode)) {
            throw RunError::Usage(name_ + ": cannot read: " + SystemReason(EISDIR));
        }
        descriptor_ = OpenForReading(path);
        if (descriptor_ < 0) throw RunError::Usage(name_ + ": cannot open: " + SystemReason(errno));
        owned_ = true;
        if (StatusOfDescriptor(descriptor_, status) != 0) {
            const int error = errno;
            CloseFile(descriptor_);
            throw RunError::Usage(name_ + ": cannot read: " + SystemReason(error));
        }
    }
    if (S_ISDIR(status.st_mode)) {
        if (owned_) CloseFile(descriptor_);
        throw RunError::Usage(name_ + ": cannot read: " + SystemReason(EISDIR));
    }
    if (S_ISREG(status.st_mode)) size_ = status.st_size;
}

OpenedInput::~OpenedInput() {
    if (owned_) CloseFile(descriptor_);  // read only: nothing to lose
}

}  // namespace ombrel::ufhost
