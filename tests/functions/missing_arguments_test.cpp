// Both formula functions on call blocks that lack what they need: each call
// fails with the missing-argument index and changes no byte of the host's.
#include <gtest/gtest.h>

#include <cstdint>


#include "functions/date_to_2000.h"
#include "functions/dts_to_2000.h"
#include "records/error_index.h"
#include "tests/support/patterned_call.h"

namespace ombrel {
namespace {

using test_support::PatternedCall;

// The entry points' own type, calling convention included.
using Formula = decltype(&DateTo2000);

struct Case {
    const char* what;
    Formula function;
    int arguments;       // records in the chain
    bool nullString;     // argument 1 a String whose pointer is null
};

TEST(MissingArguments, FailWithTheirOwnIndex) {
    const Case kCases[] = {
        {"DateTo2000, no argument", &DateTo2000, 0, false},
        {"DateTo2000, one argument", &DateTo2000, 1, false},
        {"DTSTo2000, no argument", &DTSTo2000, 0, false},
        {"DTSTo2000, one argument", &DTSTo2000, 1, false},
        {"DTSTo2000, a null string", &DTSTo2000, 2, true},
    };
    for (const Case& c : kCases) {
        char text[] = "1950";
        PatternedCall call(c.arguments);
        if (c.arguments >= 1) {
            if (c.function == &DateTo2000) {
                call.SetDate(1, 2433447);
            } else {
                call.SetString(1, c.nullString ? nullptr : text);
            }
        }
        if (c.arguments >= 2) {
            call.SetNumber(2, 5000.0);
        }
        call.Seal();
        EXPECT_EQ(c.function(static_cast<CallBlock*>(call.Block())), -1) << c.what;
        EXPECT_EQ(call.ResultWord(), kMissingArgument) << c.what;
        EXPECT_EQ(call.FirstChangedHostByte(), -1) << c.what;
        EXPECT_STREQ(text, "1950") << c.what;
    }
    EXPECT_EQ(DateTo2000(nullptr), -1);
    EXPECT_EQ(DTSTo2000(nullptr), -1);
}

}  // namespace
}  // namespace ombrel
