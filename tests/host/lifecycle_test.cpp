// Start, stop and version: constant answers in any order.
#include <gtest/gtest.h>

#include "host/lifecycle.h"

namespace {

TEST(Lifecycle, AnswersTheSameInAnyOrder) {
    EXPECT_EQ(UFGetVersion(), 256);  // before any start
    EXPECT_EQ(UFTerminate(), 0);     // stop without start
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(UFInitialize(), 0);
        EXPECT_EQ(UFInitialize(), 0);
        EXPECT_EQ(UFGetVersion(), 0x0100);
        EXPECT_EQ(UFTerminate(), 0);
    }
    EXPECT_EQ(UFGetVersion(), 256);
}

}  // namespace
