// How messages show a value or a file's name: every control character (C0,
// DEL, C1) escaped, the backslash and the quote too in a quoted value, every
// other byte as it is, and a long value cut.
#include <gtest/gtest.h>

#include <string>

#include "tools/ufhost/messages/shown_text.h"

namespace ombrel::ufhost {
namespace {

TEST(ShownValue, EscapesEveryControlByteAndNothingElse) {
    for (int byte = 0; byte <= 255; ++byte) {
        const std::string shown = ShownValue(std::string(1, static_cast<char>(byte)));
        // A byte from 80 to 9F alone is no UTF-8 character, and C1 control
        // to a terminal that reads bytes as ISO 8859.
        const bool control = byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
        if (control || byte == '\\' || byte == '\'') {
            ASSERT_GE(shown.size(), 4U) << byte;
            EXPECT_EQ(shown[1], '\\') << byte;
        } else {
            std::string expected = "'";
            expected += static_cast<char>(byte);
            expected += '\'';
            EXPECT_EQ(shown, expected) << byte;
        }
    }
}

TEST(ShownValue, WritesEachEscapeAsDocumented) {
    const struct {
        std::string value;
        std::string shown;
    } cases[] = {
        {std::string("\0\t\r\n\\'\x01\x1f\x7f", 9), "'\\0\\t\\r\\n\\\\\\'\\x01\\x1f\\x7f'"},
        // The C1 controls as UTF-8 characters, the first and the last of them.
        {"a\xc2\x80z\xc2\x9f", "'a\\u0080z\\u009f'"},
        // A stray byte from 80 to 9F, and one after it that is no control.
        {"\x9b[31m\xa0", "'\\x9b[31m\xa0'"},
        // Characters past the C1 block stay as they are, whatever their length.
        {"\xc2\xa0\xc3\xa9\xe5\xb9\xb4\xf0\x9f\x98\x80", "'\xc2\xa0\xc3\xa9\xe5\xb9\xb4\xf0\x9f\x98\x80'"},
        // A character cut short is bytes: its lead stays, a C1-range byte is escaped.
        {"\xe5\x85", "'\xe5\\x85'"},
        // Overlong and surrogate forms are no characters either.
        {"\xc0\x85\xed\xa0\x80", "'\xc0\\x85\xed\xa0\\x80'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownValue(c.value), c.shown) << c.shown;
}

TEST(ShownValue, CutsALongValueAndGivesItsLength) {
    const std::string eighty(80, 'x');
    EXPECT_EQ(ShownValue(eighty), '\'' + eighty + '\'');
    EXPECT_EQ(ShownValue(eighty + 'x'), '\'' + eighty + "'... (81 bytes)");
    // Never inside a character: one that starts before the cut is whole.
    const std::string seventyNine(79, 'x');
    EXPECT_EQ(ShownValue(seventyNine + "\xe5\xb9\xb4" + "yz"), '\'' + seventyNine + "\xe5\xb9\xb4'... (84 bytes)");
}

TEST(ShownName, EscapesControlCharactersOnly) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"/tmp/plain name.csv", "/tmp/plain name.csv"},
        {"C:\\data\\it's.csv", "C:\\data\\it's.csv"},
        // A name cannot end the message's line and forge a line of its own.
        {"a\nufhost: b:1: x", "a\\nufhost: b:1: x"},
        {"t\te\x1b[2Jr\xc2\x85", "t\\te\\x1b[2Jr\\u0085"},
        {"\xe5\xb9\xb4.csv", "\xe5\xb9\xb4.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace ombrel::ufhost
