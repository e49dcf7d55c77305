// Temporary files for tests that run a command into one, and their whole
// bytes. Each is named after the running test and its own use, in the test
// process's own scratch folder: tmpfile() names are not unique across
// processes under Wine, where ctest runs the tests side by side.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/scratch_folder.h"

namespace ombrel::test_support {

inline std::string ReadAll(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    return bytes;
}

// A file open for writing and reading, removed when done with.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& use)
        : path_(ScratchFolder::Path() + testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                "-" + testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + use),
          file_(std::fopen(path_.c_str(), "w+b")) {
        EXPECT_NE(file_, nullptr) << path_;
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() {
        if (file_ != nullptr) std::fclose(file_);
        std::remove(path_.c_str());
    }

    std::FILE* Stream() const { return file_; }
    std::string Bytes() const { return file_ == nullptr ? std::string() : ReadAll(file_); }

private:
    std::string path_;
    std::FILE* file_;
};

}  // namespace ombrel::test_support
