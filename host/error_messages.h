// The texts of failed formula calls, and the entry point through which the
// host fetches the text for a failed call block.
#pragma once

#include <cstdint>

#include "records/call_records.h"
#include "records/entry_point.h"

namespace ombrel {

// Indexed by the error index a failed call leaves in its result slot (see
// records/error_index.h).
extern const char* const ErrorMessages[];
extern const std::uint16_t kErrorMessageCount;

// For an index with no entry, or no block to read one from.
extern const char* const kUnknownErrorMessage;

// The text for an error index; never reads outside ErrorMessages.
const char* ErrorText(std::uint16_t errorIndex) noexcept;

}  // namespace ombrel

// The text for the error index in a failed call block's result slot. The
// second argument is the host's and is not read. The texts are constant: any
// thread, with a block of its own.
OMBREL_ENTRY(const char*) UFErrorRecovery(const ombrel::CallBlock* block, std::int32_t unused) noexcept;
