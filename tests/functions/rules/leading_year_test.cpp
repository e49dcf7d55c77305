// The leading year of a date-time string, both forms, against the C
// library's own reading of the first four characters: strtol on a
// terminated copy of them, the string ending at its first NUL.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "functions/rules/leading_year.h"
#include "tests/support/guarded_page.h"

namespace ombrel {
namespace {

using namespace std::string_view_literals;

std::int32_t StrtolYear(std::string_view text) {
    const std::string terminated(text.substr(0, text.find('\0')).substr(0, 4));
    return static_cast<std::int32_t>(std::strtol(terminated.c_str(), nullptr, 10));
}

// Written with their length, so that a NUL inside counts.
constexpr std::string_view kTricky[] = {
    ""sv, " "sv, "    "sv, "\t\n\v\f\r"sv, "    1"sv, "   1"sv, "\v19"sv, "\r\n19"sv,
    "0"sv, "00"sv, "0000"sv, "00001"sv, "0019"sv, "-0"sv, "+0"sv, "-000"sv,
    "+"sv, "-"sv, "+-1"sv, "-+1"sv, "--1"sv, "++1"sv, " -1"sv, " + 1"sv, "- 1"sv,
    "1"sv, "19"sv, "195"sv, "1950"sv, "19500"sv, "1950/06/15 10:30:00"sv, "99/12/31"sv,
    " 1950"sv, "-1950"sv, "+1950"sv, "-999"sv, "9999"sv, "1-2"sv, "12a4"sv, "a123"sv, "1 9"sv,
    "\x80" "1950"sv, "\xff" "19"sv, "1\xb9" "50"sv, "\xc2\xa0" "19"sv,  // bytes above 0x7F are no space
    "19\0" "50"sv, "\0" "1950"sv, "1950\0"sv, " \0" "1"sv, "-\0" "1"sv,
};

// A few readings written out, so that the reference itself is held to them.
TEST(LeadingYear, GivesTheYearsTheStringsShow) {
    struct Case {
        std::string_view text;
        std::int32_t year;
    };
    constexpr Case kCases[] = {
        {"1950-06-15"sv, 1950}, {"99/12/31"sv, 99}, {" 1950"sv, 195}, {"-1950"sv, -195}, {"+195"sv, 195},
        {"0000"sv, 0},          {"+-19"sv, 0},      {"19\0" "50"sv, 19}, {"    1"sv, 0},    {"\t\t\t9"sv, 9},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(LeadingYear(c.text), c.year) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(StrtolYear(c.text), c.year) << testing::PrintToString(std::string(c.text));
    }
}

// Every text of up to five characters from digits, blanks, signs, a letter
// and NUL: the sized form against the reference, and the terminated form on
// the same bytes, which end at the first NUL.
TEST(LeadingYear, AgreesWithStrtolOnEveryShortText) {
    constexpr std::string_view kAlphabet = "019 \t+-x\0"sv;
    std::string text;
    for (std::size_t length = 0; length <= 5; ++length) {
        std::size_t texts = 1;
        for (std::size_t i = 0; i < length; ++i) texts *= kAlphabet.size();
        for (std::size_t code = 0; code < texts; ++code) {
            text.clear();
            for (std::size_t rest = code, i = 0; i < length; ++i, rest /= kAlphabet.size()) {
                text += kAlphabet[rest % kAlphabet.size()];
            }
            const std::int32_t expected = StrtolYear(text);
            ASSERT_EQ(LeadingYear(std::string_view(text)), expected) << testing::PrintToString(text);
            ASSERT_EQ(LeadingYear(text.c_str()), expected) << testing::PrintToString(text);
        }
    }
}

// Each tricky string placed so that what follows its end is unreadable:
// both forms agree with the reference, the terminated one reading nothing
// past the terminator, the sized one nothing past its size, which here ends
// the page with no terminator after it.
TEST(LeadingYear, AgreesWithStrtolOnTrickyStringsReadingNothingPastTheEnd) {
    for (const std::string_view text : kTricky) {
        const std::string shown = testing::PrintToString(std::string(text));
        const std::int32_t expected = StrtolYear(text);
        {
            test_support::GuardedPage page;
            const std::string_view first = text.substr(0, text.find('\0'));
            EXPECT_EQ(LeadingYear(static_cast<const char*>(page.PlaceAtEnd(first))), expected) << shown;
        }
        if (!text.empty()) {
            test_support::GuardedPage page;
            char* placed = page.PlaceAtEnd(text.substr(0, text.size() - 1));
            placed[text.size() - 1] = text.back();  // over the terminator: the page ends with the text
            EXPECT_EQ(LeadingYear(std::string_view(placed, text.size())), expected) << shown;
        }
    }
}

}  // namespace
}  // namespace ombrel
