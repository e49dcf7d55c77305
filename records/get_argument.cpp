/*
 * Finds a call's nth argument by walking the chain from the block's first record.
 */
#include "records/call_records.h"

namespace ombrel {

ArgRecord* GetArgument(const CallBlock* block, std::uint16_t n) noexcept {
    if (block == nullptr || n == 0) {
        return nullptr;
    }
    ArgRecord* record = FirstArgument(block);
    // Follows n - 1 links: none for n = 1, one for n = 2.
    for (std::uint16_t step = 1; step < n; ++step) {
        if (record == nullptr) {
            return nullptr;
        }
        record = NextArgument(record);
    }
    return record;
}

}  // namespace ombrel
