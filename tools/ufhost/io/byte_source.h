// Where ufhost's input bytes come from: a file descriptor, read as it
// arrives, or in tests any reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ombrel::ufhost {

// Where the bytes come from: a file descriptor, or in tests any reads.
class ByteSource {
public:
    ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    virtual ~ByteSource() = default;
    // Up to `most` bytes into `into`: how many, 0 at the end, or -1 with
    // errno set.
    virtual long Read(char* into, std::size_t most) = 0;
    // Whether a read would return at once.
    virtual bool Ready() const = 0;
};

// The system's own reads of a file descriptor. A read that a signal
// interrupts is tried again, unless StopRequested() says the run is to end.
class DescriptorSource final : public ByteSource {
public:
    explicit DescriptorSource(int descriptor) : descriptor_(descriptor) {}
    long Read(char* into, std::size_t most) override;
    bool Ready() const override;

private:
    int descriptor_;
};

// A regular file's bytes from where its descriptor stands now, read apart
// from the descriptor's own reading, which later starts there all the same:
// how a command looks at an input's start before it reads the input.
class AheadSource final : public ByteSource {
public:
    explicit AheadSource(int descriptor);
    long Read(char* into, std::size_t most) override;
    bool Ready() const override { return true; }

private:
    int descriptor_;
    std::int64_t at_;  // -1 when the descriptor cannot seek: then nothing is read
};

}  // namespace ombrel::ufhost
