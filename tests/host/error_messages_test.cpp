// The error text the host asks for after a failed call.
#include <gtest/gtest.h>

#include <string>

#include "functions/dts_to_2000.h"
#include "host/error_messages.h"
#include "tests/support/patterned_call.h"

namespace ombrel {
namespace {

using test_support::PatternedCall;

constexpr const char* kYearFirst = "Invalid Date Time String format!! Year must appear first.";

TEST(ErrorRecovery, FailedDateTimeStringGivesTheYearFirstText) {
    char text[] = "Dec 31, 1950";
    PatternedCall call(2);
    call.SetString(1, text);
    call.SetNumber(2, 5000.0);
    ASSERT_EQ(DTSTo2000(static_cast<CallBlock*>(call.Block())), -1);
    for (const std::int32_t second : {0, 1, -1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000u)}) {
        EXPECT_STREQ(UFErrorRecovery(static_cast<const CallBlock*>(call.Block()), second), kYearFirst) << second;
    }
}

TEST(ErrorRecovery, MissingArgumentHasItsOwnText) {
    PatternedCall call(1);
    call.SetNumber(1, 5000.0);
    ASSERT_EQ(DTSTo2000(static_cast<CallBlock*>(call.Block())), -1);
    const std::string text = UFErrorRecovery(static_cast<const CallBlock*>(call.Block()), 0);
    EXPECT_NE(text.find("argument"), std::string::npos) << text;
    EXPECT_NE(text, kYearFirst);
}

// Only the low 16 bits of the slot are the index; beyond the table, and
// without a block, comes a general text.
TEST(ErrorRecovery, NeverReadsOutsideTheTable) {
    EXPECT_EQ(ErrorText(0), ErrorMessages[0]);
    EXPECT_EQ(ErrorText(kErrorMessageCount - 1), ErrorMessages[kErrorMessageCount - 1]);
    // Just past the table, well past it, and the largest index the slot holds.
    for (const std::uint16_t index : {kErrorMessageCount, static_cast<std::uint16_t>(kErrorMessageCount + 1),
                                      std::uint16_t{0x8000}, std::uint16_t{0xFFFF}}) {
        EXPECT_STREQ(ErrorText(index), kUnknownErrorMessage) << index;
    }
    EXPECT_STREQ(UFErrorRecovery(nullptr, 0), kUnknownErrorMessage);

    PatternedCall call(0);
    auto* slot = static_cast<unsigned char*>(call.Block()) + 2;
    slot[0] = 0x00;  // index 0 in the low 16 bits, whatever the high ones
    slot[1] = 0x00;
    slot[2] = 0x12;
    slot[3] = 0x34;
    EXPECT_STREQ(UFErrorRecovery(static_cast<const CallBlock*>(call.Block()), 0), kYearFirst);
    slot[0] = 0x07;
    EXPECT_STREQ(UFErrorRecovery(static_cast<const CallBlock*>(call.Block()), 0), kUnknownErrorMessage);
}

}  // namespace
}  // namespace ombrel
