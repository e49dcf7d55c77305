// GetArgument walks the host's chain of argument records.
#include <gtest/gtest.h>

#include "records/call_records.h"
#include "tests/support/patterned_call.h"

namespace ombrel {
namespace {

using test_support::PatternedCall;

const CallBlock* AsBlock(PatternedCall& call) { return static_cast<const CallBlock*>(call.Block()); }

TEST(GetArgument, FollowsTheChainAndStopsAtItsEnd) {
    PatternedCall call(2);
    EXPECT_EQ(GetArgument(AsBlock(call), 1), call.Argument(1));
    EXPECT_EQ(GetArgument(AsBlock(call), 2), call.Argument(2));
    EXPECT_EQ(GetArgument(AsBlock(call), 3), nullptr);
    EXPECT_EQ(GetArgument(AsBlock(call), 65535), nullptr);
    EXPECT_EQ(GetArgument(AsBlock(call), 0), nullptr);  // arguments count from 1
    EXPECT_EQ(call.FirstChangedHostByte(), -1);
    EXPECT_TRUE(call.ResultUntouched());
}

TEST(GetArgument, FirstArgumentMayBeNull) {
    PatternedCall empty(0);
    EXPECT_EQ(GetArgument(AsBlock(empty), 1), nullptr);
    EXPECT_EQ(GetArgument(AsBlock(empty), 2), nullptr);
}

TEST(GetArgument, LongChain) {
    PatternedCall call(40);
    call.EndChainAt(30);
    EXPECT_EQ(GetArgument(AsBlock(call), 30), call.Argument(30));
    EXPECT_EQ(GetArgument(AsBlock(call), 31), nullptr);
    EXPECT_EQ(GetArgument(nullptr, 1), nullptr);
}

// Whatever the host keeps in its own fields has no bearing on the walk.
TEST(GetArgument, IgnoresTheHostFields) {
    for (const unsigned char fill : {0x00, 0xFF, 0x5A}) {
        PatternedCall call(2);
        auto* bytes = static_cast<unsigned char*>(call.Block());
        // The block's tag and host fields, and each record's tag and host fields.
        std::memset(bytes, fill, 2);
        std::memset(bytes + 2 + sizeof(void*), fill, 20);
        for (int i = 1; i <= 2; ++i) {
            auto* record = static_cast<unsigned char*>(call.Argument(i));
            std::memset(record, fill, 2);
            std::memset(record + 2 + sizeof(void*), fill, 6);
        }
        EXPECT_EQ(GetArgument(AsBlock(call), 2), call.Argument(2)) << int{fill};
        EXPECT_EQ(GetArgument(AsBlock(call), 3), nullptr) << int{fill};
    }
}

}  // namespace
}  // namespace ombrel
