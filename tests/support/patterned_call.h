// A host call for tests: every byte the library does not own is filled with a
// pattern, and compared afterwards, so a call may change its result slot and
// nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/loader/host_call.h"

namespace ombrel::test_support {

class PatternedCall : public loader::HostCall {
public:
    static constexpr unsigned char kPattern = 0xA5;

    explicit PatternedCall(int arguments) : HostCall(arguments, kPattern, kTail) { Seal(); }

    // Takes the bytes as they are now as the ones to compare with, and sets the
    // result slot to the pattern, to show whether a call wrote it.
    void Seal() {
        std::memset(bytes_.data() + loader::HostLayout::kResult, kPattern, loader::HostLayout::kPointer);
        sealed_ = bytes_;
    }

    // Makes argument i's next pointer null, cutting the chain after it.
    void EndChainAt(int i) { Store(ArgumentOffset(i) + loader::HostLayout::kNext, static_cast<void*>(nullptr)); }
    // The whole result slot, whatever the function wrote in it.
    std::uintptr_t ResultWord() const { return Load<std::uintptr_t>(loader::HostLayout::kResult); }

    bool ResultUntouched() const {
        return std::memcmp(bytes_.data() + loader::HostLayout::kResult,
                           sealed_.data() + loader::HostLayout::kResult, loader::HostLayout::kPointer) == 0;
    }

    // The offset of the first byte, outside the result slot, that differs from
    // what it was at the last Seal(); -1 when none does.
    std::ptrdiff_t FirstChangedHostByte() const {
        using loader::HostLayout;
        for (std::size_t at = 0; at < bytes_.size(); ++at) {
            const bool inResult = at >= HostLayout::kResult && at < HostLayout::kResult + HostLayout::kPointer;
            if (!inResult && bytes_[at] != sealed_[at]) {
                return static_cast<std::ptrdiff_t>(at);
            }
        }
        return -1;
    }

private:
    // Pattern bytes past the last record, to catch a write beyond it.
    static constexpr std::size_t kTail = 16;

    std::vector<unsigned char> sealed_;
};

}  // namespace ombrel::test_support
