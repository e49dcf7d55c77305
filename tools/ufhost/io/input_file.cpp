/*
 * Opens the input a path names, or takes descriptor 0 for an empty path or "-", and reports
 * failures and folders as RunError::Usage. The destructor closes only a descriptor that the
 * constructor opened itself.
 */
#include "tools/ufhost/io/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "tools/ufhost/io/output.h"
#include "tools/ufhost/io/run_error.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace ombrel::ufhost {

namespace {

#if defined(_WIN32)
// Binary mode keeps the C runtime from turning CRLF into LF and from ending the input at Ctrl-Z.
int OpenForReading(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }
void Close(int descriptor) { static_cast<void>(_close(descriptor)); }
#else
int OpenForReading(const char* path) { return open(path, O_RDONLY); }
void Close(int descriptor) { static_cast<void>(close(descriptor)); }
#endif

}  // namespace

InputFile::InputFile(const std::string& path) {
    const bool standardInput = path.empty() || path == "-";
    name_ = standardInput ? "<stdin>" : path;
    struct stat status {};
    if (standardInput) {
        descriptor_ = 0;
        if (fstat(descriptor_, &status) != 0) throw RunError::Usage(name_ + ": cannot read: " + SystemReason(errno));
    } else {
        // Asked first, since not every system opens a folder and then
        // fails to read it: the reason is the same everywhere.
        if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            throw RunError::Usage(name_ + ": cannot read: " + SystemReason(EISDIR));
        }
        descriptor_ = OpenForReading(path.c_str());
        if (descriptor_ < 0) throw RunError::Usage(name_ + ": cannot open: " + SystemReason(errno));
        owned_ = true;
        if (fstat(descriptor_, &status) != 0) {
            // Close may overwrite errno, so the reason is saved first.
            const int error = errno;
            Close(descriptor_);
            throw RunError::Usage(name_ + ": cannot read: " + SystemReason(error));
        }
    }
    // Catches standard input that is a folder, and a path that became one after the first check.
    if (S_ISDIR(status.st_mode)) {
        // No destructor runs when a constructor throws, so the descriptor is closed here.
        if (owned_) Close(descriptor_);
        throw RunError::Usage(name_ + ": cannot read: " + SystemReason(EISDIR));
    }
    // For a pipe or terminal st_size is no input length, so size_ is left as it was.
    if (S_ISREG(status.st_mode)) size_ = status.st_size;
}

InputFile::~InputFile() {
    if (owned_) Close(descriptor_);  // read only: nothing to lose
}

}  // namespace ombrel::ufhost
