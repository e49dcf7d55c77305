/*
 * Maps the error index in a failed call's block to a text with static storage, so the returned
 * pointer outlives the call.
 */
#include "host/error_messages.h"

#include <iterator>

#include "records/error_index.h"

namespace ombrel {

constinit const char* const ErrorMessages[] = {
    "Invalid Date Time String format!! Year must appear first.",
    "Missing argument!! The function needs both of its arguments.",
};
constinit const std::uint16_t kErrorMessageCount = std::size(ErrorMessages);

static_assert(kYearMustAppearFirst == 0 && kMissingArgument == 1, "ErrorMessages follows ErrorIndex");

constinit const char* const kUnknownErrorMessage = "Unknown error!! No text is known for this error.";

const char* ErrorText(std::uint16_t errorIndex) noexcept {
    // The index is unsigned, so one comparison bounds it: 1 gives the second text, 2 already the
    // fallback.
    return errorIndex < kErrorMessageCount ? ErrorMessages[errorIndex] : kUnknownErrorMessage;
}

}  // namespace ombrel

OMBREL_ENTRY(const char*) UFErrorRecovery(const ombrel::CallBlock* block, std::int32_t /*unused*/) noexcept {
    using namespace ombrel;
    // ErrorIndexOf reads the block unchecked, so null must be caught first.
    return block == nullptr ? kUnknownErrorMessage : ErrorText(ErrorIndexOf(block));
}
