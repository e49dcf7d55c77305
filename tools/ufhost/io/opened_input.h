// The input of a command: a file named on the command line, or standard
// input for none or "-". Opened in one place, so that every command that
// reads fails the same way for a file it cannot read: exit status 2, with
// the system's reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ombrel::ufhost {

class OpenedInput {
public:
    // Throws RunError::Usage "NAME: cannot open: REASON" or "NAME: cannot read:
    // REASON" (a directory, a closed standard input).
    explicit OpenedInput(const std::string& path);
    OpenedInput(const OpenedInput&) = delete;
    OpenedInput& operator=(const OpenedInput&) = delete;
    ~OpenedInput();

    int Descriptor() const { return descriptor_; }
    // As messages name it: the path as given, its control characters
    // escaped (ShownName), or "<stdin>".
    const std::string& Name() const { return name_; }
    // Bytes, where they are known (a regular file).
    std::optional<std::int64_t> Size() const { return size_; }

private:
    std::string name_;
    int descriptor_ = -1;
    bool owned_ = false;
    std::optional<std::int64_t> size_;
};

}  // namespace ombrel::ufhost
