// A formula call as the host builds it: a call block and its chain of
// argument records, laid out as bytes at the host's offsets. The offsets
// follow from the pointer width W alone (2-byte packing, a 16-bit tag first),
// without the library's own record declarations, so that programs built on
// this see a layout fault in the library instead of sharing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ombrel::loader {

struct HostLayout {
    static constexpr std::size_t kPointer = sizeof(void*);
    static constexpr std::size_t kResult = 2;  // W bytes
    static constexpr std::size_t kFirstArgument = 2 + kPointer + 20;
    static constexpr std::size_t kBlockSize = kFirstArgument + kPointer;
    static constexpr std::size_t kNext = 2;
    static constexpr std::size_t kValue = 2 + kPointer + 6;  // 8 bytes
    static constexpr std::size_t kArgumentSize = kValue + 8;
};
static_assert(sizeof(void*) != 4 || (HostLayout::kFirstArgument == 26 && HostLayout::kValue == 12));
static_assert(sizeof(void*) != 8 || (HostLayout::kFirstArgument == 30 && HostLayout::kValue == 16));

class HostCall {
public:
    // A block whose chain holds `arguments` records (none: a null chain), all
    // other bytes set to `fill`, followed by `tail` more bytes of it.
    explicit HostCall(int arguments, unsigned char fill = 0, std::size_t tail = 0)
        : bytes_(HostLayout::kBlockSize + static_cast<std::size_t>(arguments) * HostLayout::kArgumentSize + tail,
                 fill) {
        void* next = nullptr;
        for (int i = arguments; i >= 1; --i) {
            Store(ArgumentOffset(i) + HostLayout::kNext, next);
            next = Argument(i);
        }
        Store(HostLayout::kFirstArgument, next);
    }

    // Pointer to pass for the block.
    void* Block() { return bytes_.data(); }
    void* Argument(int i) { return bytes_.data() + ArgumentOffset(i); }

    void SetDate(int i, std::int32_t dayNumber) { Store(ArgumentOffset(i) + HostLayout::kValue, dayNumber); }
    void SetNumber(int i, double number) { Store(ArgumentOffset(i) + HostLayout::kValue, number); }
    void SetString(int i, char* string) { Store(ArgumentOffset(i) + HostLayout::kValue, string); }

    std::int32_t ResultDate() const { return Load<std::int32_t>(HostLayout::kResult); }
    char* ResultString() const { return Load<char*>(HostLayout::kResult); }

protected:
    static std::size_t ArgumentOffset(int i) {
        return HostLayout::kBlockSize + static_cast<std::size_t>(i - 1) * HostLayout::kArgumentSize;
    }
    template <typename T>
    void Store(std::size_t at, T value) {
        std::memcpy(bytes_.data() + at, &value, sizeof value);
    }
    template <typename T>
    T Load(std::size_t at) const {
        T value;
        std::memcpy(&value, bytes_.data() + at, sizeof value);
        return value;
    }

    std::vector<unsigned char> bytes_;
};

}  // namespace ombrel::loader
