// How messages show a value: every control byte, DEL, the backslash and the
// quote escaped, every other byte as it is, and a long value cut.
#include <gtest/gtest.h>

#include <string>

#include "tools/ufhost/values/value_converter.h"

namespace ombrel::ufhost {
namespace {

TEST(ShownValue, EscapesEveryControlByteAndNothingElse) {
    int escaped = 0;
    for (int byte = 0; byte <= 255; ++byte) {
        const std::string shown = ShownValue(std::string(1, static_cast<char>(byte)));
        const bool control = byte < 0x20 || byte == 0x7F;
        if (control || byte == '\\' || byte == '\'') {
            ++escaped;
            ASSERT_GE(shown.size(), 4U) << byte;
            EXPECT_EQ(shown[1], '\\') << byte;
        } else {
            std::string expected = "'";
            expected += static_cast<char>(byte);
            expected += '\'';
            EXPECT_EQ(shown, expected) << byte;
        }
    }
    EXPECT_EQ(escaped, 32 + 1 + 2);
    // The escapes as written.
    EXPECT_EQ(ShownValue(std::string("\0\t\r\n\\'\x01\x1f\x7f", 9)), "'\\0\\t\\r\\n\\\\\\'\\x01\\x1f\\x7f'");
}

TEST(ShownValue, CutsALongValueAndGivesItsLength) {
    const std::string eighty(80, 'x');
    EXPECT_EQ(ShownValue(eighty), '\'' + eighty + '\'');
    EXPECT_EQ(ShownValue(eighty + 'x'), '\'' + eighty + "'... (81 bytes)");
}

}  // namespace
}  // namespace ombrel::ufhost
