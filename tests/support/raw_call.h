// Call records built the way the host builds them: as bytes at the host's
// offsets, derived from the pointer width alone and independent of the
// library's own record declarations, so that a layout fault in those shows.
//
// Every byte the library does not own is filled with a pattern first and
// compared afterwards: a call may change the result slot and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ombrel::testing {

// The host's layout for pointer width W: 2-byte packing, a 16-bit tag first.
struct RawLayout {
    static constexpr std::size_t kPointer = sizeof(void*);
    static constexpr std::size_t kResult = 2;                    // W bytes
    static constexpr std::size_t kFirstArgument = 2 + kPointer + 20;
    static constexpr std::size_t kBlockSize = kFirstArgument + kPointer;
    static constexpr std::size_t kNext = 2;
    static constexpr std::size_t kValue = 2 + kPointer + 6;      // 8 bytes
    static constexpr std::size_t kArgumentSize = kValue + 8;
};
static_assert(sizeof(void*) != 4 || (RawLayout::kFirstArgument == 26 && RawLayout::kValue == 12));
static_assert(sizeof(void*) != 8 || (RawLayout::kFirstArgument == 30 && RawLayout::kValue == 16));

class RawCall {
public:
    static constexpr unsigned char kPattern = 0xA5;

    // A block whose chain holds `arguments` records; 0 leaves it null.
    explicit RawCall(int arguments)
        : bytes_(RawLayout::kBlockSize + static_cast<std::size_t>(arguments) * RawLayout::kArgumentSize + kTail,
                 kPattern) {
        void* next = nullptr;
        for (int i = arguments; i >= 1; --i) {
            StorePointer(ArgumentOffset(i) + RawLayout::kNext, next);
            next = Argument(i);
        }
        StorePointer(RawLayout::kFirstArgument, next);
        Seal();
    }

    // Pointer to pass for the block, as the host would.
    void* Block() { return bytes_.data(); }
    void* Argument(int i) { return bytes_.data() + ArgumentOffset(i); }

    void SetDate(int i, std::int32_t dayNumber) { Store(ArgumentOffset(i) + RawLayout::kValue, dayNumber); }
    void SetNumber(int i, double number) { Store(ArgumentOffset(i) + RawLayout::kValue, number); }
    void SetString(int i, char* string) { Store(ArgumentOffset(i) + RawLayout::kValue, string); }
    // Makes argument i's next pointer null, cutting the chain after it.
    void EndChainAt(int i) { StorePointer(ArgumentOffset(i) + RawLayout::kNext, nullptr); }

    // Also sets the result slot to a marker, to show whether a call wrote it.
    void Seal() {
        std::memset(bytes_.data() + RawLayout::kResult, kPattern, RawLayout::kPointer);
        sealed_ = bytes_;
    }

    std::int32_t ResultDate() const { return Load<std::int32_t>(RawLayout::kResult); }
    char* ResultString() const { return Load<char*>(RawLayout::kResult); }
    std::uintptr_t ResultWord() const { return Load<std::uintptr_t>(RawLayout::kResult); }
    bool ResultUntouched() const {
        return std::memcmp(bytes_.data() + RawLayout::kResult, sealed_.data() + RawLayout::kResult,
                           RawLayout::kPointer) == 0;
    }

    // The offset of the first byte, outside the result slot, that differs from
    // what it was at the last Seal(); -1 when none does.
    std::ptrdiff_t FirstChangedHostByte() const {
        for (std::size_t at = 0; at < bytes_.size(); ++at) {
            const bool inResult = at >= RawLayout::kResult && at < RawLayout::kResult + RawLayout::kPointer;
            if (!inResult && bytes_[at] != sealed_[at]) {
                return static_cast<std::ptrdiff_t>(at);
            }
        }
        return -1;
    }

private:
    // Pattern bytes past the last record, to catch a write beyond it.
    static constexpr std::size_t kTail = 16;

    static std::size_t ArgumentOffset(int i) {
        return RawLayout::kBlockSize + static_cast<std::size_t>(i - 1) * RawLayout::kArgumentSize;
    }
    void StorePointer(std::size_t at, void* pointer) { Store(at, pointer); }
    template <typename T>
    void Store(std::size_t at, T value) { std::memcpy(bytes_.data() + at, &value, sizeof value); }
    template <typename T>
    T Load(std::size_t at) const {
        T value;
        std::memcpy(&value, bytes_.data() + at, sizeof value);
        return value;
    }

    std::vector<unsigned char> bytes_;
    std::vector<unsigned char> sealed_;
};

}  // namespace ombrel::testing
