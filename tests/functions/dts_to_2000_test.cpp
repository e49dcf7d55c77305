// DTSTo2000 through call blocks laid out as the host lays them out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "functions/dts_to_2000.h"
#include "records/error_index.h"
#include "tests/support/guarded_page.h"
#include "tests/support/patterned_call.h"
#include "tests/support/plain_cutoff.h"

namespace ombrel {
namespace {

using test_support::GuardedPage;
using test_support::PatternedCall;

struct Outcome {
    std::int32_t code;
    std::string text;        // the argument's buffer after the call
    bool resultIsArgument;   // the result slot holds the argument's own pointer
    std::uintptr_t resultWord;
    std::ptrdiff_t changedHostByte;
};

Outcome Call(char* buffer, double number) {
    PatternedCall call(2);
    call.SetString(1, buffer);
    call.SetNumber(2, number);
    call.Seal();
    const std::int32_t code = DTSTo2000(static_cast<CallBlock*>(call.Block()));
    return {code, buffer, call.ResultString() == buffer, call.ResultWord(), call.FirstChangedHostByte()};
}

Outcome Call(const std::string& text, double number) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return Call(buffer.data(), number);
}

struct Case {
    const char* argument;
    double number;
    std::int32_t code;
    const char* text;  // the buffer afterwards
};

// clang-format off
const Case kCases[] = {
    {"1950/06/15 10:30:00", 5000.0, 0, "2050/06/15 10:30:00"},
    {"1900-01-01", 5000.0, 0, "2000-01-01"},
    {"1950", 5000.0, 0, "2050"},
    {"1950abc", 5000.0, 0, "2050abc"},
    {"1951/01/01", 5000.0, 0, "1951/01/01"},        // after the cutoff
    {"2001/01/01", 5000.0, 0, "2001/01/01"},
    {"1899/12/31", 5000.0, 0, "1899/12/31"},
    {"99/12/31", 5000.0, 0, "99/12/31"},            // year 99
    {" 1950/06/15", 5000.0, 0, " 1950/06/15"},      // four characters read as 195
    {"\t\n\v\f", 5000.0, -1, "\t\n\v\f"},           // white space only: no digits
    {"19", 5000.0, 0, "19"},                        // year 19
    {"-1950", 5000.0, 0, "-1950"},                  // year -195
    {"+195", 5000.0, 0, "+195"},
    {"Dec 31, 1950", 5000.0, -1, "Dec 31, 1950"},
    {"0000/01/01", 5000.0, -1, "0000/01/01"},
    {"-0", 5000.0, -1, "-0"},
    {"+", 5000.0, -1, "+"},
    // One sign at most: a second sign ends the number before any digit.
    {"+-19", 5000.0, -1, "+-19"},
    {"--1950", 5000.0, -1, "--1950"},
    {"-+19", 5000.0, -1, "-+19"},
    {"++19", 5000.0, -1, "++19"},
    {" -+1", 5000.0, -1, " -+1"},
    {"", 5000.0, -1, ""},
    {"1999-12-31 23:59:59", 9900.0, 0, "2099-12-31 23:59:59"},  // cutoff 1999
    {"1950/06/15", 4900.0, 0, "1950/06/15"},        // cutoff 1949
    {"1900", -99.0, 0, "2000"},                     // -0.99: cutoff 1900
    {"1900", -100.0, 0, "1900"},                    // cutoff 1899
    // No usable cutoff: nothing moves, but a missing year still fails first.
    {"1950", std::numeric_limits<double>::quiet_NaN(), 0, "1950"},
    {"1950", std::numeric_limits<double>::infinity(), 0, "1950"},
    {"Dec 31, 1950", std::numeric_limits<double>::quiet_NaN(), -1, "Dec 31, 1950"},
    {"1900", 1e300, 0, "2000"},                     // low 32 bits 0: cutoff 1900
};
// clang-format on

TEST(DTSTo2000, RewritesTheLeadingCenturyInPlace) {
    for (const Case& c : kCases) {
        const Outcome outcome = Call(std::string(c.argument), c.number);
        EXPECT_EQ(outcome.code, c.code) << '"' << c.argument << "\" with " << c.number;
        EXPECT_EQ(outcome.text, c.text) << '"' << c.argument << "\" with " << c.number;
        if (c.code == 0) {
            EXPECT_TRUE(outcome.resultIsArgument) << c.argument;
        } else {
            EXPECT_EQ(outcome.resultWord, kYearMustAppearFirst) << c.argument;
        }
        EXPECT_EQ(outcome.changedHostByte, -1) << c.argument;
    }
}

// A string whose terminator is the last readable byte: any read past it faults.
TEST(DTSTo2000, ReadsNothingPastTheTerminator) {
    GuardedPage page;
    const char* kTexts[] = {"", "1", "19", "195", "1950", " 19", "+", "-1", "1950/06/15"};
    for (const char* text : kTexts) {
        char* placed = page.PlaceAtEnd(text);
        const Outcome outcome = Call(placed, 5000.0);
        EXPECT_EQ(outcome.code, std::string(text).find_first_of("123456789") == std::string::npos ? -1 : 0) << text;
    }
    EXPECT_EQ(Call(page.PlaceAtEnd("1950"), 5000.0).text, "2050");
}

// The host's string may lie in memory that must not be written: a string
// that does not move is never stored to, not even with its own bytes.
TEST(DTSTo2000, NeverWritesAStringThatDoesNotMove) {
    const char* kTexts[] = {"1951/01/01 10:30:00", "2050/06/15", "1899/12/31", "19", "195", "1", "19a0",
                            " 1950", "Dec 31, 1950", ""};
    for (const char* text : kTexts) {
        GuardedPage page;
        char* placed = page.PlaceAtEnd(text);
        page.MakeReadOnly();
        const Outcome outcome = Call(placed, 5000.0);  // a store would fault here
        EXPECT_EQ(outcome.text, text);
    }
}

// Every year of the century under the Numbers where the cutoff steps and
// beside them, against the plain rule.
TEST(DTSTo2000, MovesEachYearFromItsThresholdOn) {
    for (int year = 1900; year <= 1999; ++year) {
        const std::string text = std::to_string(year) + "/06/15";
        for (int hundreds = -2; hundreds <= 101; ++hundreds) {
            const double step = 100.0 * hundreds;
            for (const double number : {std::nextafter(step, -1e9), step, std::nextafter(step, 1e9)}) {
                const bool moves = test_support::PlainYearMoves(year, number);
                ASSERT_EQ(Call(text, number).text, moves ? "20" + text.substr(2) : text) << text << " with " << number;
            }
        }
    }
}

// Every text of up to five characters from digits, blanks, signs and a
// letter, against the C library's reading of its first four characters and
// the plain cutoff rule: the quick start and the general one agree with it.
TEST(DTSTo2000, AgreesWithStrtolOnEveryShortText) {
    const std::string alphabet = "01259 \t+-x";
    const double kNumbers[] = {5000.0, 9900.0, -99.0, 0.0, std::numeric_limits<double>::quiet_NaN(), 1e300};
    long moved = 0;
    std::string text;
    // Each count names a text: its digits in base alphabet.size(), with
    // `length` characters.
    for (std::size_t length = 0; length <= 5; ++length) {
        std::size_t texts = 1;
        for (std::size_t i = 0; i < length; ++i) texts *= alphabet.size();
        for (std::size_t code = 0; code < texts; ++code) {
            text.clear();
            for (std::size_t rest = code, i = 0; i < length; ++i, rest /= alphabet.size()) {
                text += alphabet[rest % alphabet.size()];
            }
            char four[5] = {};
            text.copy(four, 4);
            const auto year = static_cast<std::int32_t>(std::strtol(four, nullptr, 10));
            for (const double number : kNumbers) {
                std::vector<char> buffer(text.begin(), text.end());
                buffer.push_back('\0');
                const DateTimeStringMove move = MoveDateTimeStringTo2000(buffer.data(), number);
                const bool moves = year != 0 && test_support::PlainYearMoves(year, number);
                const DateTimeStringMove expected = year == 0 ? DateTimeStringMove::kNoYear
                                                    : moves   ? DateTimeStringMove::kMoved
                                                              : DateTimeStringMove::kStays;
                ASSERT_EQ(move, expected) << '"' << text << "\" with " << number;
                const std::string after(buffer.data());
                ASSERT_EQ(after, moves ? "20" + text.substr(2) : text) << '"' << text << "\" with " << number;
                moved += moves ? 1 : 0;
            }
        }
    }
    // "19" and two digits from 0, 1, 2, 5, 9, and maybe a fifth character
    // (11 texts for each year): 25 years move under 9900, 16 under 5000
    // (1900-1950), 1900 alone under -99, 0 and 1e300, none under NaN.
    EXPECT_EQ(moved, 11L * (25 + 16 + 1 + 1 + 1));
}

}  // namespace
}  // namespace ombrel
