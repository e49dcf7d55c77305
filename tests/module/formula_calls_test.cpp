// The built module, loaded by file name, answers both formula functions
// through call records built from bytes at the host's offsets.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/loader/entry_points.h"
#include "tests/module/built_module.h"
#include "tests/support/patterned_call.h"

namespace ombrel {
namespace {

using test_support::PatternedCall;

using FormulaFunction = loader::FormulaEntry;

using FormulaCalls = test_support::BuiltModule;

TEST_F(FormulaCalls, DateTo2000MovesTheWorkedDate) {
    const auto dateTo2000 = module_.Find<FormulaFunction>("DateTo2000");
    ASSERT_NE(dateTo2000, nullptr);

    PatternedCall call(2);
    call.SetDate(1, 2433447);  // 15 June 1950
    // 5000.0 / 100 gives 50, so the cutoff year is 1950. The cutoff is inclusive, so a 1950 date
    // still moves, by 36525 days.
    call.SetNumber(2, 5000.0);
    // Sealing must follow the setters: the constructor's own seal predates them, so
    // FirstChangedHostByte would report the argument bytes written here as changes.
    call.Seal();
    EXPECT_EQ(dateTo2000(call.Block()), 0);
    EXPECT_EQ(call.ResultDate(), 2469972);  // 15 June 2050
    EXPECT_EQ(call.FirstChangedHostByte(), -1);
}

TEST_F(FormulaCalls, DTSTo2000RewritesTheHostsBuffer) {
    const auto dtsTo2000 = module_.Find<FormulaFunction>("DTSTo2000");
    ASSERT_NE(dtsTo2000, nullptr);

    char text[] = "1950/06/15 10:30:00";
    PatternedCall call(2);
    call.SetString(1, text);
    call.SetNumber(2, 5000.0);
    call.Seal();
    EXPECT_EQ(dtsTo2000(call.Block()), 0);
    // Success hands back the caller's own pointer, the text having been rewritten in place, so the
    // buffer must be a writable array.
    EXPECT_EQ(call.ResultString(), text);
    EXPECT_STREQ(text, "2050/06/15 10:30:00");
    EXPECT_EQ(call.FirstChangedHostByte(), -1);

    char noYear[] = "Dec 31, 1950";
    PatternedCall failing(2);
    failing.SetString(1, noYear);
    failing.SetNumber(2, 5000.0);
    failing.Seal();
    EXPECT_EQ(dtsTo2000(failing.Block()), -1);
    // Seal filled the slot with 0xA5 bytes, so zero shows that the failing call wrote a null
    // result instead of leaving the slot alone.
    EXPECT_EQ(failing.ResultWord(), 0u);
    EXPECT_STREQ(noYear, "Dec 31, 1950");
}

}  // namespace
}  // namespace ombrel
