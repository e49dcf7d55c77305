// The error text the host asks for after a failed call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "functions/dts_to_2000.h"
#include "host/error_messages.h"
#include "records/error_index.h"
#include "tests/support/expected_catalogue.h"
#include "tests/support/patterned_call.h"

namespace ombrel {
namespace {

using test_support::PatternedCall;

using test_support::Expected;

// The texts the table gives, in the order of the error indexes.
const std::string& YearFirstText() { return Expected().errors.at(kYearMustAppearFirst); }
const std::string& MissingArgumentText() { return Expected().errors.at(kMissingArgument); }

TEST(ErrorRecovery, FailedDateTimeStringGivesTheYearFirstText) {
    char text[] = "Dec 31, 1950";
    PatternedCall call(2);
    call.SetString(1, text);
    call.SetNumber(2, 5000.0);
    ASSERT_EQ(DTSTo2000(static_cast<CallBlock*>(call.Block())), -1);
    for (const std::int32_t second : {0, 1, -1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000u)}) {
        EXPECT_STREQ(UFErrorRecovery(static_cast<const CallBlock*>(call.Block()), second), YearFirstText().c_str()) << second;
    }
}

// The texts the host shows to the report designer, byte for byte, and no
// more of them.
TEST(ErrorRecovery, TextsAreFixed) {
    ASSERT_EQ(kErrorMessageCount, Expected().errors.size());
    EXPECT_STREQ(ErrorText(kYearMustAppearFirst), YearFirstText().c_str());
    EXPECT_STREQ(ErrorText(kMissingArgument), MissingArgumentText().c_str());
    EXPECT_STREQ(kUnknownErrorMessage, Expected().unknownError.c_str());
}

TEST(ErrorRecovery, MissingArgumentHasItsOwnText) {
    PatternedCall call(1);
    call.SetNumber(1, 5000.0);
    ASSERT_EQ(DTSTo2000(static_cast<CallBlock*>(call.Block())), -1);
    EXPECT_STREQ(UFErrorRecovery(static_cast<const CallBlock*>(call.Block()), 0), MissingArgumentText().c_str());
}

// Only the low 16 bits of the slot are the index; beyond the table, and
// without a block, comes a general text.
TEST(ErrorRecovery, NeverReadsOutsideTheTable) {
    // Just past the table, well past it, and the largest index the slot holds.
    for (const std::uint16_t index : {kErrorMessageCount, static_cast<std::uint16_t>(kErrorMessageCount + 1),
                                      std::uint16_t{0x8000}, std::uint16_t{0xFFFF}}) {
        EXPECT_STREQ(ErrorText(index), kUnknownErrorMessage) << index;
    }
    EXPECT_STREQ(UFErrorRecovery(nullptr, 0), kUnknownErrorMessage);

    // The slot's bytes, lowest first: the index is both low bytes, not the
    // lowest alone (0x0100 and 0x0101 would read as 0 and 1).
    struct SlotCase {
        unsigned char bytes[4];
        const char* text;
    };
    const SlotCase kSlots[] = {
        {{0x00, 0x00, 0x12, 0x34}, YearFirstText().c_str()},
        {{0x01, 0x00, 0xFF, 0xFF}, MissingArgumentText().c_str()},
        {{0x07, 0x00, 0x12, 0x34}, kUnknownErrorMessage},
        {{0x00, 0x01, 0x00, 0x00}, kUnknownErrorMessage},
        {{0x01, 0x01, 0x00, 0x00}, kUnknownErrorMessage},
    };
    for (const SlotCase& c : kSlots) {
        PatternedCall call(0);
        std::memcpy(static_cast<unsigned char*>(call.Block()) + 2, c.bytes, sizeof c.bytes);
        EXPECT_STREQ(UFErrorRecovery(static_cast<const CallBlock*>(call.Block()), 0), c.text)
            << int{c.bytes[0]} << ' ' << int{c.bytes[1]};
    }
}

}  // namespace
}  // namespace ombrel
