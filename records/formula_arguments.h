// The prologue that every formula function shares: fetch arguments 1 and 2
// of its call block, and fail the call when the host left one out.
#pragma once

#include <cstdint>

#include "records/call_records.h"
#include "records/entry_point.h"
#include "records/error_index.h"

namespace ombrel {

// Arguments 1 and 2 of a formula call.
struct FormulaArguments {
    const ArgRecord* first;
    const ArgRecord* second;
};

// Fails a call: the error index in the result slot, and kCallFailed to
// return. A null block gets nothing written.
inline std::int32_t FailCall(CallBlock* block, ErrorIndex error) noexcept {
    if (block != nullptr) {
        SetErrorResult(block, error);
    }
    return kCallFailed;
}

// Both arguments, or false when the block is null or its chain ends before
// argument 2; the call has then been failed with kMissingArgument.
inline bool FetchFormulaArguments(CallBlock* block, FormulaArguments& arguments) noexcept {
    arguments = {GetArgument(block, 1), GetArgument(block, 2)};
    if (arguments.first == nullptr || arguments.second == nullptr) {
        FailCall(block, kMissingArgument);
        return false;
    }
    return true;
}

}  // namespace ombrel
