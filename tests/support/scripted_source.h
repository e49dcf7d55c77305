// Bytes in memory as the line reader's source, handed out in reads whose
// sizes a script chooses (a random generator in the tests, the input itself
// in a fuzz target), so that short reads, refills and buffer growth all run
// on small inputs. It may fail a read, with errno set, once a given number
// of bytes is handed out.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "tools/ufhost/io/byte_source.h"

namespace ombrel::test_support {

class ScriptedSource final : public ufhost::ByteSource {
public:
    // `nextReadSize` gives the most that each read hands out (0 counts as 1).
    ScriptedSource(std::string_view bytes, std::function<std::size_t()> nextReadSize)
        : bytes_(bytes), nextReadSize_(std::move(nextReadSize)) {}

    // Every read once `after` bytes are handed out fails with `error`.
    void FailAfter(std::size_t after, int error) {
        failAfter_ = after;
        error_ = error;
    }

    long Read(char* into, std::size_t most) override {
        if (error_ != 0 && at_ >= failAfter_) {
            errno = error_;
            return -1;
        }
        std::size_t size = nextReadSize_();
        size = size == 0 ? 1 : size;
        size = size < most ? size : most;
        const std::size_t left = (error_ != 0 && failAfter_ < bytes_.size() ? failAfter_ : bytes_.size()) - at_;
        size = size < left ? size : left;
        if (size != 0) std::memcpy(into, bytes_.data() + at_, size);
        at_ += size;
        ++reads_;
        return static_cast<long>(size);
    }
    bool Ready() const override { return true; }

    std::size_t Reads() const { return reads_; }

private:
    std::string_view bytes_;
    std::function<std::size_t()> nextReadSize_;
    std::size_t at_ = 0;
    std::size_t failAfter_ = 0;
    int error_ = 0;
    std::size_t reads_ = 0;
};

}  // namespace ombrel::test_support
