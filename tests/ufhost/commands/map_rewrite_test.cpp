// ufhost map against the built module, in this process: the output must be
// the input, byte for byte, but for the year digits of the dates that move.
// The expected output comes from a plain reading written here: the date
// spelling matched character by character, the calendar's rules from the
// plain calendar, the cutoff from the plain cutoff rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/plain_calendar.h"
#include "tests/support/file_bytes.h"
#include "tests/support/plain_cutoff.h"
#include "tests/ufhost/commands/module_session_suite.h"
#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/commands/map_command.h"

namespace ombrel::ufhost {
namespace {

using test_support::PlainDaysInMonth;
using test_support::PlainIsDroppedByReform;
using test_support::PlainYearMoves;

class MapRewrite : public ModuleSessionSuite {
protected:
    // map over `input`: its output, and its exit status in `status`.
    static std::string Map(const std::string& input, MapOptions options, int& status,
                           const DateFormat& format = DateFormat::Iso()) {
        if (!WriteInput(input)) return {};
        const std::string path = InputPath();
        const test_support::ScratchFile out("out");
        const test_support::ScratchFile errors("errors");
        options.files = {path};
        options.quiet = true;
        status = RunMap(Session(), options, format, out.Stream(), errors.Stream());
        std::remove(path.c_str());
        return out.Bytes();
    }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The plain reading of a %Y-%m-%d value: blanks, then an optional minus,
// one to four year digits (or five not starting with 0), a dash, one or two
// month digits, a dash, one or two day digits, blanks. The year's digits are
// given back as [yearBegin, yearEnd), and whether the value is a date at all.
struct PlainDate {
    bool date = false;
    long year = 0;
    std::size_t yearBegin = 0;
    std::size_t yearEnd = 0;
};
PlainDate ReadPlainly(std::string_view value) {
    PlainDate plain;
    std::size_t at = 0;
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    const bool negative = at < value.size() && value[at] == '-';
    if (negative) ++at;
    const auto digits = [&](std::size_t& from, std::size_t most, long& number) {
        const std::size_t start = from;
        number = 0;
        while (from < value.size() && IsDigit(value[from])) {
            number = number * 10 + (value[from] - '0');
            ++from;
            if (from - start > most) return false;
        }
        return from > start;
    };
    long year = 0;
    long month = 0;
    long day = 0;
    plain.yearBegin = at;
    if (!digits(at, 5, year)) return plain;
    plain.yearEnd = at;
    if (plain.yearEnd - plain.yearBegin == 5 && value[plain.yearBegin] == '0') return plain;
    if (at >= value.size() || value[at++] != '-' || !digits(at, 2, month)) return plain;
    if (at >= value.size() || value[at++] != '-' || !digits(at, 2, day)) return plain;
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    if (at != value.size()) return plain;
    year = negative ? -year : year;
    const bool exists = year != 0 && year >= -4713 && year <= 32767 && month >= 1 && month <= 12 && day >= 1 &&
                        day <= PlainDaysInMonth(static_cast<int>(year), static_cast<int>(month)) &&
                        !PlainIsDroppedByReform(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    plain.date = exists;
    plain.year = year;
    return plain;
}

// The value as map must write it, by the plain reading and the plain rule.
std::string ExpectedDate(const std::string& value, double number) {
    const PlainDate plain = ReadPlainly(value);
    if (!plain.date) return value;
    const long year = plain.year > 0 && plain.year < 100 ? plain.year + 1900 : plain.year;
    if (plain.year <= 0 || !PlainYearMoves(static_cast<std::int32_t>(year), number)) return value;
    return value.substr(0, plain.yearBegin) + std::to_string(year + 100) + value.substr(plain.yearEnd);
}

std::string ExpectedString(const std::string& value, double number) {
    // No String holds a NUL byte: such a value fails, and is written as it came.
    if (value.find('\0') != std::string::npos) return value;
    // Only a string that starts with "19" and two more digits has a year in
    // 1900-1999 by its first four characters.
    if (value.size() < 4 || value[0] != '1' || value[1] != '9' || !IsDigit(value[2]) || !IsDigit(value[3])) {
        return value;
    }
    const int year = 1900 + (value[2] - '0') * 10 + (value[3] - '0');
    return PlainYearMoves(year, number) ? "20" + value.substr(2) : value;
}

// A random value of the kinds people and programs write.
std::string RandomValue(std::mt19937& random) {
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string noise = std::string("\0 \t\r\"-+,;x0123456789", 20);
    std::string value;
    switch (pick(4)) {
    case 0: {
        // Random bytes of the characters that dates and lines are made of.
        const int length = pick(14);
        for (int i = 0; i < length; ++i) value += noise[static_cast<std::size_t>(pick(static_cast<int>(noise.size())))];
        return value;
    }
    case 1: {
        // A year of many spellings, then month and day, padded or not.
        static const char* const kYears[] = {"1940", "1950", "1951", "1999", "1900", "1899", "2000", "2049", "0040",
                                             "040",  "40",   "4",    "99",   "0",    "01960", "19600", "-50", "1582",
                                             "6700", "+1940", "00099", "1904"};
        value = kYears[pick(sizeof kYears / sizeof *kYears)];
        value += '-';
        value += std::to_string(pick(14));
        if (pick(3) == 0 && value.back() != '-') value.insert(value.size() - 1, "0");
        value += '-';
        const int day = pick(33);
        value += (pick(2) == 0 && day < 10 ? "0" : "") + std::to_string(day);
        break;
    }
    default: {
        // A valid ISO date of 1890-2010.
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1890 + pick(121), 1 + pick(12), 1 + pick(28));
        value = text;
        break;
    }
    }
    if (pick(6) == 0) value.insert(0, pick(2) == 0 ? " " : "\t ");
    if (pick(6) == 0) value += pick(2) == 0 ? " " : " \t";
    if (pick(20) == 0) value.insert(static_cast<std::size_t>(pick(static_cast<int>(value.size()) + 1)), 1, '\0');
    // A CR that ends a value would be read as part of its line's ending.
    while (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
}

std::string RandomEnding(std::mt19937& random) {
    switch (random() % 5) {
    case 0: return "\r\n";
    default: return "\n";
    }
}

TEST_F(MapRewrite, LinesChangeOnlyWhereAYearMoves) {
    // Numbers around the middle of the century and at its ends.
    for (const double number : {5000.0, 4999.0, 0.0, 9900.0, -100.0}) {
        for (const char* function : {"DateTo2000", "DTSTo2000"}) {
            std::mt19937 random(static_cast<unsigned>(static_cast<int>(number)) + static_cast<unsigned>(function[1]));
            std::string input;
            std::string expected;
            int moved = 0;
            for (int i = 0; i < 3000; ++i) {
                const std::string value = RandomValue(random);
                const std::string ending = i == 2999 ? "" : RandomEnding(random);
                const std::string out =
                    function[1] == 'a' ? ExpectedDate(value, number) : ExpectedString(value, number);
                moved += out != value ? 1 : 0;
                input += value + ending;
                expected += out + ending;
            }
            if (number >= 0) {
                EXPECT_GT(moved, 20) << function << " " << number;  // the sample reaches the moving path
            }
            MapOptions options;
            options.function = function;
            options.number = std::to_string(number / 100);
            int status = 0;
            const std::string output = Map(input, options, status);
            EXPECT_TRUE(output == expected) << function << " " << number;
            // Failures are expected among random values.
            EXPECT_EQ(status, 1);
        }
    }
}

TEST_F(MapRewrite, CsvFieldsChangeOnlyWhereAYearMoves) {
    std::mt19937 random(7);
    std::string input;
    std::string expected;
    int moved = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string value = RandomValue(random);
        if (value.find_first_of(std::string(",\"\r\n\0", 5)) != std::string::npos) value = "1940-01-01";
        const std::string out = ExpectedDate(value, 5000.0);
        moved += out != value ? 1 : 0;
        // Quoted or not, with a quoted neighbour that holds a delimiter.
        const bool quoted = random() % 2 == 0;
        const auto field = [quoted](const std::string& text) { return quoted ? "\"" + text + "\"" : text; };
        input += "\"a,\"\"b\"\"\"," + field(value) + ",\x01\r\n";
        expected += "\"a,\"\"b\"\"\"," + field(out) + ",\x01\r\n";
    }
    EXPECT_GT(moved, 500);
    MapOptions options;
    options.function = "DateTo2000";
    options.number = "50";
    options.column.columns = {ColumnSpec{2, {}, {}, {}}};
    int status = 0;
    EXPECT_TRUE(Map(input, options, status) == expected);
}

// Spellings, moved and not, written out: the value, how map must write it
// with Number 50, and the date format.
struct Spelling {
    const char* format;
    const char* in;
    const char* out;
};
constexpr Spelling kSpellings[] = {
    {"%d/%m/%Y", "5/6/1960", "5/6/1960"},          // not moved: as it came
    {"%d/%m/%Y", "15/06/60", "15/06/60"},          // year 60, after the cutoff
    {"%d/%m/%Y", "5/6/1940", "5/6/2040"},          // only the year's digits change
    {"%d/%m/%Y", "15/06/40", "15/06/2040"},        // a short year that moves gets four digits
    {"%Y-%m-%d", "1960-1-5", "1960-1-5"},
    {"%Y-%m-%d", "1940-1-5", "2040-1-5"},
    {"%Y-%m-%d", " 1940-01-01", " 2040-01-01"},    // blanks stay
    {"%Y-%m-%d", "1940-01-01\t ", "2040-01-01\t "},
    {"%Y-%m-%d", "0040-06-15", "2040-06-15"},
    {"%Y-%m-%d", "01940-01-01", "01940-01-01"},    // no date: five digits from 0
    {"%Y-%m-%d", "+1940-01-01", "+1940-01-01"},    // no date: a plus sign
    {"%Y-%m-%d", "6700-03-01", "6700-03-01"},      // not moved: never decoded
    {"%Y-%m-%d", "1582-10-10", "1582-10-10"},      // no such day
    {"%Y-%m-%d", "1900-02-29", "1900-02-29"},      // no such day
    {"%Y-%m-%d", "1904-02-29", "2004-02-29"},
    {"%Y-%m-%d", "-50-06-15", "-50-06-15"},
    {"%Y%m%d", "19400615", "20400615"},
    {"%Y%m%d", "19600615", "19600615"},
    {"%m.%d.%Y", "6.15.40", "6.15.2040"},
    {"%d.%m.%Y", "31.12.1950", "31.12.2050"},
};

TEST_F(MapRewrite, EachSpellingAsWrittenOut) {
    for (const Spelling& spelling : kSpellings) {
        std::string why;
        const auto format = DateFormat::Compile(spelling.format, why);
        ASSERT_TRUE(format.has_value()) << spelling.format << ": " << why;
        MapOptions options;
        options.function = "DateTo2000";
        options.number = "50";
        int status = 0;
        EXPECT_EQ(Map(std::string(spelling.in) + "\n", options, status, *format), std::string(spelling.out) + "\n")
            << spelling.in;
        // The same value as a CSV field, quoted and not.
        options.column.columns = {ColumnSpec{2, {}, {}, {}}};
        EXPECT_EQ(Map("x," + std::string(spelling.in) + ",y\n", options, status, *format),
                  "x," + std::string(spelling.out) + ",y\n")
            << spelling.in;
        EXPECT_EQ(Map("x,\"" + std::string(spelling.in) + "\"\n", options, status, *format),
                  "x,\"" + std::string(spelling.out) + "\"\n")
            << spelling.in;
    }
}

TEST_F(MapRewrite, LinesThatGrowWhenMovedAtEveryLength) {
    // Years of three, two and one digits grow by one, two and three bytes
    // when moved; lines of lengths around the reader's and the writer's
    // word sizes, so that the growth falls at their ends.
    const struct {
        const char* year;
        const char* moved;
    } kYears[] = {{"040", "2040"}, {"40", "2040"}, {"4", "2004"}};
    for (const auto& [year, movedYear] : kYears) {
        for (const std::size_t padding : {0U, 1U, 7U, 8U, 9U, 15U, 16U, 63U, 64U, 65U}) {
            const std::string value = std::string(padding, ' ') + year + "-1-1";
            const std::string moved = std::string(padding, ' ') + movedYear + "-1-1";
            MapOptions options;
            options.function = "DateTo2000";
            options.number = "50";
            int status = 0;
            EXPECT_EQ(Map(value + "\r\n" + value, options, status), moved + "\r\n" + moved) << year << " " << padding;
            EXPECT_EQ(status, 0);
        }
    }
}

}  // namespace
}  // namespace ombrel::ufhost
