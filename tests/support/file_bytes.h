// A temporary file's whole bytes, for tests that run a command into one.
#pragma once

#include <cstdio>
#include <string>

namespace ombrel::test_support {

inline std::string ReadAll(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    return bytes;
}

}  // namespace ombrel::test_support
