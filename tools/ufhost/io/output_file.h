// map -o FILE: the output goes to a new file beside FILE, which takes FILE's
// place only once the run has read all its input and written all its
// output. So FILE is never left half written, and FILE may be one of the
// inputs: each input is read to its end before FILE is replaced.
#pragma once

#include <cstdio>
#include <string>

namespace ombrel::ufhost {

class OutputFile {
public:
    // Throws RunError::Usage "FILE: cannot write: REASON" when the new file
    // cannot be made beside FILE.
    explicit OutputFile(const std::string& target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file neither committed nor kept is removed.
    ~OutputFile();

    std::FILE* Stream() const { return stream_; }

    // The new file takes the target's place; RunError::CannotWrite if it
    // cannot. With a `backup` name, the target as it was is kept there
    // first (a file of that name is replaced).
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
};

}  // namespace ombrel::ufhost
