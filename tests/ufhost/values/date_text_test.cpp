// Dates as ufhost reads and writes them: the spellings a reader takes and
// where it finds the year's digits, in a table written out by hand; the
// formats refused and why; every date written in each accepted format read
// back as itself; October 1582; and the quick forms each against a plain
// form: reading "YYYY-MM-DD" at once against the same text read step by step,
// its numbers read one by one and the plain calendar.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "calendar/ymd.h"
#include "tests/support/plain_calendar.h"
#include "tools/ufhost/parsing/date_text.h"

namespace ombrel::ufhost {
namespace {

using Kind = DateReading::Kind;
using test_support::PlainDayNumber;
using test_support::PlainDaysInMonth;
using test_support::PlainIsDroppedByReform;

DateFormat Compiled(const std::string& pattern) {
    std::string why;
    const auto format = DateFormat::Compile(pattern, why);
    EXPECT_TRUE(format.has_value()) << pattern << ": " << why;
    return format.value_or(DateFormat::Iso());
}

bool PlainIsDate(long year, long month, long day) {
    if (year < test_support::kPlainFirstYear || year > test_support::kPlainLastYear || year == 0) return false;
    const int y = static_cast<int>(year);
    const int m = static_cast<int>(month);
    return m >= 1 && m <= 12 && day >= 1 && day <= PlainDaysInMonth(y, m) &&
           !PlainIsDroppedByReform(y, m, static_cast<int>(day));
}

struct ReadCase {
    const char* pattern;
    std::string text;
    Kind kind;
    long year = 0;
    long month = 0;
    long day = 0;
    std::size_t yearBegin = 0;
    std::size_t yearEnd = 0;
};

TEST(DateText, ReadsTheSpellingsItTakesAndFindsTheYearsDigits) {
    constexpr const char* kIso = "%Y-%m-%d";
    const ReadCase cases[] = {
        // Blanks around, unpadded fields, one to four digits of year, five
        // that do not start with 0, a "-" before the years before 1.
        {kIso, "1960-01-05", Kind::kDate, 1960, 1, 5, 0, 4},
        {kIso, " 1960-01-05", Kind::kDate, 1960, 1, 5, 1, 5},
        {kIso, "1960-01-05 ", Kind::kDate, 1960, 1, 5, 0, 4},
        {kIso, "\t 1960-1-5\t", Kind::kDate, 1960, 1, 5, 2, 6},
        {kIso, "1960-1-05", Kind::kDate, 1960, 1, 5, 0, 4},
        {kIso, "1960-12-5", Kind::kDate, 1960, 12, 5, 0, 4},
        {kIso, "60-01-05", Kind::kDate, 60, 1, 5, 0, 2},
        {kIso, "5-1-5", Kind::kDate, 5, 1, 5, 0, 1},
        {kIso, "0060-01-05", Kind::kDate, 60, 1, 5, 0, 4},
        {kIso, "10000-01-05", Kind::kDate, 10000, 1, 5, 0, 5},
        {kIso, "32767-12-31", Kind::kDate, 32767, 12, 31, 0, 5},
        {kIso, "-1-01-01", Kind::kDate, -1, 1, 1, 1, 2},
        {kIso, " -4713-01-01", Kind::kDate, -4713, 1, 1, 2, 6},
        {kIso, "1960-02-29", Kind::kDate, 1960, 2, 29, 0, 4},
        {kIso, "2000-02-29", Kind::kDate, 2000, 2, 29, 0, 4},
        {kIso, "1500-02-29", Kind::kDate, 1500, 2, 29, 0, 4},
        {kIso, "-4-02-29", Kind::kDate, -4, 2, 29, 1, 2},
        {kIso, "1582-10-04", Kind::kDate, 1582, 10, 4, 0, 4},
        {kIso, "1582-10-15", Kind::kDate, 1582, 10, 15, 0, 4},
        // Of the shape, but no date: the year's place is still found.
        {kIso, "0-01-01", Kind::kNoSuchDate, 0, 1, 1, 0, 1},
        {kIso, "0000-01-01", Kind::kNoSuchDate, 0, 1, 1, 0, 4},
        {kIso, "-0-01-01", Kind::kNoSuchDate, 0, 1, 1, 1, 2},
        {kIso, "1950-02-29", Kind::kNoSuchDate, 1950, 2, 29, 0, 4},
        {kIso, "1900-02-29", Kind::kNoSuchDate, 1900, 2, 29, 0, 4},
        {kIso, "1960-13-01", Kind::kNoSuchDate, 1960, 13, 1, 0, 4},
        {kIso, "1960-00-01", Kind::kNoSuchDate, 1960, 0, 1, 0, 4},
        {kIso, "1960-01-00", Kind::kNoSuchDate, 1960, 1, 0, 0, 4},
        {kIso, "1960-04-31", Kind::kNoSuchDate, 1960, 4, 31, 0, 4},
        {kIso, "1960-1-99", Kind::kNoSuchDate, 1960, 1, 99, 0, 4},
        {kIso, "-4714-12-31", Kind::kNoSuchDate, -4714, 12, 31, 1, 5},
        {kIso, "32768-01-01", Kind::kNoSuchDate, 32768, 1, 1, 0, 5},
        {kIso, "99999-1-1", Kind::kNoSuchDate, 99999, 1, 1, 0, 5},
        {kIso, "1582-10-05", Kind::kNoSuchDate, 1582, 10, 5, 0, 4},
        {kIso, " 1582-10-14\t", Kind::kNoSuchDate, 1582, 10, 14, 1, 5},
        // Empty, or blanks only.
        {kIso, "", Kind::kBlank},
        {kIso, "   ", Kind::kBlank},
        {kIso, "\t \t", Kind::kBlank},
        // Not of the shape: a year of more digits than a writer gives it, a
        // sign but the year's "-", a month or day of three digits or a sign,
        // other white space, and anything more.
        {kIso, "01960-01-01", Kind::kNotADate},
        {kIso, "01950-01-01", Kind::kNotADate},
        {kIso, "-04713-01-01", Kind::kNotADate},
        {kIso, "123456-01-01", Kind::kNotADate},
        {kIso, "+1960-01-01", Kind::kNotADate},
        {kIso, "--1960-01-01", Kind::kNotADate},
        {kIso, "- 1960-01-01", Kind::kNotADate},
        {kIso, "1960-+1-05", Kind::kNotADate},
        {kIso, "1960--1-05", Kind::kNotADate},
        {kIso, "1960-001-05", Kind::kNotADate},
        {kIso, "1960-01-005", Kind::kNotADate},
        {kIso, "1960-01-+5", Kind::kNotADate},
        {kIso, "1960-01--5", Kind::kNotADate},
        {kIso, "1960-01-", Kind::kNotADate},
        {kIso, "1960--05", Kind::kNotADate},
        {kIso, "-01-05", Kind::kNotADate},
        {kIso, "1960-01-05x", Kind::kNotADate},
        {kIso, "1960 -01-05", Kind::kNotADate},
        {kIso, "1960-01- 5", Kind::kNotADate},
        {kIso, "1960-01-05\n", Kind::kNotADate},
        {kIso, "\r1960-01-05", Kind::kNotADate},
        {kIso, "\v1960-01-05", Kind::kNotADate},
        {kIso, std::string("1960-01-05\0", 11), Kind::kNotADate},
        {kIso, "1960/01/05", Kind::kNotADate},
        {kIso, "\xEF\xBB\xBF" "1960-01-05", Kind::kNotADate},

        {"%d/%m/%Y", "5/6/1960", Kind::kDate, 1960, 6, 5, 4, 8},
        {"%d/%m/%Y", "15/06/60", Kind::kDate, 60, 6, 15, 6, 8},
        {"%d/%m/%Y", " 05/06/1960 ", Kind::kDate, 1960, 6, 5, 7, 11},
        {"%d/%m/%Y", "5/6/-44", Kind::kDate, -44, 6, 5, 5, 7},
        {"%d/%m/%Y", "31/4/1960", Kind::kNoSuchDate, 1960, 4, 31, 5, 9},
        {"%d/%m/%Y", "5/6/+44", Kind::kNotADate},
        {"%d/%m/%Y", "005/6/1960", Kind::kNotADate},
        {"%d/%m/%Y", "5/006/1960", Kind::kNotADate},
        {"%d/%m/%Y", "+5/6/1960", Kind::kNotADate},
        {"%d/%m/%Y", "-5/6/1960", Kind::kNotADate},
        {"%d/%m/%Y", "5/-6/1960", Kind::kNotADate},
        {"%d/%m/%Y", "5//1960", Kind::kNotADate},
        {"%d/%m/%Y", "5/6/01960", Kind::kNotADate},

        // Fields side by side are read at their full width, but the last.
        {"%Y%m%d", "19600615", Kind::kDate, 1960, 6, 15, 0, 4},
        {"%Y%m%d", " 19600615\t", Kind::kDate, 1960, 6, 15, 1, 5},
        {"%Y%m%d", "-19600615", Kind::kDate, -1960, 6, 15, 1, 5},
        {"%Y%m%d", "00050607", Kind::kDate, 5, 6, 7, 0, 4},
        {"%Y%m%d", "1960061", Kind::kDate, 1960, 6, 1, 0, 4},
        {"%Y%m%d", "19601315", Kind::kNoSuchDate, 1960, 13, 15, 0, 4},
        {"%Y%m%d", "196006155", Kind::kNotADate},
        {"%Y%m%d", "196061", Kind::kNotADate},
        {"%Y%m%d", "960615", Kind::kNotADate},
        {"%Y%m%d", "+19600615", Kind::kNotADate},
        {"%Y%m%d", "1960-0615", Kind::kNotADate},
        {"%Y%m%d", "100000615", Kind::kNotADate},

        {"%d%m%Y", "15061960", Kind::kDate, 1960, 6, 15, 4, 8},
        {"%d%m%Y", "150660", Kind::kDate, 60, 6, 15, 4, 6},
        {"%d%m%Y", "1506-44", Kind::kDate, -44, 6, 15, 5, 7},
        {"%d%m%Y", "150612345", Kind::kDate, 12345, 6, 15, 4, 9},
        {"%d%m%Y", "5061960", Kind::kNoSuchDate, 960, 61, 50, 4, 7},
        {"%d%m%Y", "150601960", Kind::kNotADate},
        {"%d%m%Y", "1506", Kind::kNotADate},
        {"%d%m%Y", "5/6/1960", Kind::kNotADate},

        {"%m/%d/%Y", "6/15/1960", Kind::kDate, 1960, 6, 15, 5, 9},
        {"%m/%d/%Y", "06/15/1960", Kind::kDate, 1960, 6, 15, 6, 10},
        {"%m/%d/%Y", "15/6/1960", Kind::kNoSuchDate, 1960, 15, 6, 5, 9},
        {"%d.%m.%Y", "15.6.1960", Kind::kDate, 1960, 6, 15, 5, 9},
        {"%d.%m.%Y", "1.1.1", Kind::kDate, 1, 1, 1, 4, 5},
        {"%d.%m.%Y", "1.1.", Kind::kNotADate},
        {"%Y%%%m%%%d", "1960%6%15", Kind::kDate, 1960, 6, 15, 0, 4},
        {"%Y%%%m%%%d", "1960%%6%15", Kind::kNotADate},
    };
    for (const ReadCase& c : cases) {
        const DateFormat format = Compiled(c.pattern);
        const DateReading reading = ReadDate(c.text, format);
        const std::string where = std::string(c.pattern) + " " + testing::PrintToString(c.text);
        ASSERT_EQ(reading.kind, c.kind) << where;
        if (c.kind != Kind::kDate && c.kind != Kind::kNoSuchDate) continue;
        EXPECT_EQ(reading.parts.year, c.year) << where;
        EXPECT_EQ(reading.parts.month, c.month) << where;
        EXPECT_EQ(reading.parts.day, c.day) << where;
        EXPECT_EQ(reading.parts.yearBegin, c.yearBegin) << where;
        EXPECT_EQ(reading.parts.yearEnd, c.yearEnd) << where;
        if (c.kind == Kind::kNoSuchDate) continue;
        if (c.year <= test_support::kPlainLastYear) {
            EXPECT_EQ(reading.dayNumber, PlainDayNumber(static_cast<int>(c.year), static_cast<int>(c.month),
                                                        static_cast<int>(c.day)))
                << where;
        }
    }
}

TEST(DateText, RefusesAFormatThatCouldReadBackAnotherDate) {
    const struct {
        const char* pattern;
        const char* why;
    } cases[] = {
        {"", "needs a year, %Y or %y: ''"},
        {"%Y-%m", "needs a day, %d: '%Y-%m'"},
        {"%Y-%m-%d-%d", "holds %d once, not twice"},
        {"%Y-%Y-%m-%d", "holds %Y once, not twice"},
        {"%Y-%m-%%d", "needs a day, %d"},
        // The directives it knows: the table's, as DateDirectivesDocs shows.
        {"%Y-%m-%q", "a date format knows %Y, "},
        {"%Y-%m-%q", ", not %q"},
        {"%y%m%d", "%y is written back with four digits"},
        {"%Y-%m-%d%", "ends in a lone %"},
        {"%Y1%m%d",
         "a digit right after a field of a date format cannot be told from the field's own digits: '%Y1%m%d'"},
        {"%Y-%m-%d0", "a digit right after a field"},
        {"%d9%m-%Y", "a digit right after a field"},
        {" %Y-%m-%d", "cannot start or end with a blank"},
        {"%Y-%m-%d ", "cannot start or end with a blank"},
        {"\t%Y-%m-%d", "cannot start or end with a blank"},
        {"%Y-%m-%d\t", "cannot start or end with a blank"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(DateFormat::Compile(c.pattern, why).has_value()) << c.pattern;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.pattern << ": " << why;
    }
    // Only %Y-%m-%d is the default, with its quick path and its name.
    EXPECT_TRUE(Compiled("%Y-%m-%d").IsIso());
    EXPECT_EQ(Compiled("%Y-%m-%d").Described(), "YYYY-MM-DD");
    EXPECT_FALSE(Compiled("%Y/%m/%d").IsIso());
    EXPECT_EQ(Compiled("%d.%m.%Y").Described(), "%d.%m.%Y");
}

// Every day of years that lie at the edges of the digits and the calendars,
// as the plain calendar has them, then the first 28 days of each month of
// years of five digits.
std::vector<Ymd> SweepOfDates() {
    std::vector<Ymd> dates;
    for (const int year : {-4713, -4712, -4001, -1001, -1000, -999, -101, -100, -99, -11, -10, -9, -4, -1, 1, 4, 9,
                           10, 99, 100, 999, 1000, 1581, 1582, 1583, 1600, 1700, 1900, 1999, 2000, 2100, 2400, 6699,
                           6700, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= PlainDaysInMonth(year, month); ++day) {
                if (PlainIsDroppedByReform(year, month, day)) continue;
                dates.push_back({static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                                 static_cast<std::uint16_t>(day)});
            }
        }
    }
    for (const int year : {10000, 10001, 12345, 29999, 32767}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 28; ++day) {
                dates.push_back({static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                                 static_cast<std::uint16_t>(day)});
            }
        }
    }
    return dates;
}

TEST(DateText, ReadsBackEveryDateEachFormatWrites) {
    const struct {
        const char* pattern;
        const char* june7th5;     // 7 June 5, as written
        const char* june7thBc44;  // 7 June -44
        const char* june7th12345;  // or "" where the format cannot hold the year
    } formats[] = {
        {"%Y-%m-%d", "0005-06-07", "-0044-06-07", "12345-06-07"},
        {"%Y%m%d", "00050607", "-00440607", ""},
        {"%d%m%Y", "07060005", "0706-0044", "070612345"},
        {"%m%d%Y", "06070005", "0607-0044", "060712345"},
        {"%m%Y%d", "06000507", "06-004407", ""},
        {"%m/%d/%Y", "06/07/0005", "06/07/-0044", "06/07/12345"},
        {"%d.%m.%Y", "07.06.0005", "07.06.-0044", "07.06.12345"},
        {"%d/%m/%Y", "07/06/0005", "07/06/-0044", "07/06/12345"},
        {"%d-%m-%Y", "07-06-0005", "07-06--0044", "07-06-12345"},
        {"%Y/%m/%d", "0005/06/07", "-0044/06/07", "12345/06/07"},
        {"%Y %m %d", "0005 06 07", "-0044 06 07", "12345 06 07"},
        {"%Y%%%m%%%d", "0005%06%07", "-0044%06%07", "12345%06%07"},
        {"%Y-0%m-%d", "0005-006-07", "-0044-006-07", "12345-006-07"},
        {"%Yx%m%d", "0005x0607", "-0044x0607", "12345x0607"},
        {"d%d m%m y%Y", "d07 m06 y0005", "d07 m06 y-0044", "d07 m06 y12345"},
    };
    const std::vector<Ymd> dates = SweepOfDates();
    for (const auto& f : formats) {
        const DateFormat format = Compiled(f.pattern);
        // The text written, or "" for a refusal, which appends nothing.
        const auto written = [&format](const Ymd& date) {
            std::string out = "before ";
            const bool holds = format.Write(date, out);
            EXPECT_TRUE(holds || out == "before ") << out;
            return holds ? out.substr(7) : std::string();
        };
        EXPECT_EQ(written({5, 6, 7}), f.june7th5) << f.pattern;
        EXPECT_EQ(written({-44, 6, 7}), f.june7thBc44) << f.pattern;
        EXPECT_EQ(written({12345, 6, 7}), f.june7th12345) << f.pattern;
        const bool holdsFiveDigits = *f.june7th12345 != '\0';

        for (const Ymd& date : dates) {
            // A format whose year runs into a number beside it has room for
            // four digits at most; the others write any year.
            const bool fits = holdsFiveDigits || (date.year <= 9999 && date.year >= -9999);
            std::string text;
            const bool holds = format.Write(date, text);
            ASSERT_EQ(holds, fits) << f.pattern << " " << date.year << "-" << date.month << "-" << date.day;
            if (!holds) {
                EXPECT_EQ(text, "");
                continue;
            }
            char year[8];
            std::snprintf(year, sizeof year, "%04d", std::abs(static_cast<int>(date.year)));
            for (const std::string& around : {std::string(), std::string(" \t")}) {
                const std::string value = around + text + around;
                const DateReading reading = ReadDate(value, format);
                ASSERT_EQ(reading.kind, Kind::kDate) << f.pattern << " " << value;
                ASSERT_EQ(reading.parts.year, date.year) << value;
                ASSERT_EQ(reading.parts.month, date.month) << value;
                ASSERT_EQ(reading.parts.day, date.day) << value;
                ASSERT_EQ(value.substr(reading.parts.yearBegin, reading.parts.yearEnd - reading.parts.yearBegin), year)
                    << value;
                if (date.year <= test_support::kPlainLastYear) {
                    ASSERT_EQ(reading.dayNumber, PlainDayNumber(date.year, date.month, date.day)) << value;
                }
            }
        }
    }
}

TEST(DateText, KnowsEveryDayOfOctober1582) {
    // 4 October 1582 was followed by 15 October, day number 2299160; the
    // ten days between are refused with the reason, in any format.
    const DateFormat dotted = Compiled("%d.%m.%Y");
    for (int day = 1; day <= 31; ++day) {
        char iso[16];
        char unpadded[16];
        std::snprintf(iso, sizeof iso, "1582-10-%02d", day);
        std::snprintf(unpadded, sizeof unpadded, "%d.10.1582", day);
        const bool exists = day <= 4 || day >= 15;
        for (const DateReading& reading : {ReadDate(iso, DateFormat::Iso()), ReadDate(unpadded, dotted)}) {
            EXPECT_EQ(reading.parts.day, day);
            if (exists) {
                ASSERT_EQ(reading.kind, Kind::kDate) << iso;
                EXPECT_EQ(reading.dayNumber, day <= 4 ? kFirstGregorianDay - 5 + day : kFirstGregorianDay - 15 + day)
                    << iso;
            } else {
                ASSERT_EQ(reading.kind, Kind::kNoSuchDate) << iso;
            }
        }
        EXPECT_EQ(DateFromParts(1582, 10, day).has_value(), exists) << day;
        if (!exists) {
            EXPECT_EQ(WhyNotADate(1582, 10, day),
                      "5 to 14 October 1582 do not exist: the calendar reform went from 4 to 15 October");
        }
    }
}

TEST(DateText, SaysWhyNumbersAreNoDate) {
    const struct {
        long year;
        long month;
        long day;
        const char* why;
    } cases[] = {
        {1950, 2, 29, "February has 28 days in 1950"},
        {1960, 2, 30, "February has 29 days in 1960"},
        {1900, 2, 29, "February has 28 days in 1900"},
        {1500, 2, 30, "February has 29 days in 1500"},
        {1960, 4, 31, "April has 30 days in 1960"},
        {1960, 1, 0, "there is no day 0"},
        {1960, 12, 99, "December has 31 days in 1960"},
        {1960, 13, 1, "there is no month 13"},
        {1960, 0, 1, "there is no month 0"},
        {0, 1, 1, "the year is outside -4713..32767, and there is no year 0"},
        {-4714, 12, 31, "the year is outside -4713..32767, and there is no year 0"},
        {32768, 1, 1, "the year is outside -4713..32767, and there is no year 0"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DateFromParts(c.year, c.month, c.day).has_value()) << c.why;
        EXPECT_EQ(WhyNotADate(c.year, c.month, c.day), c.why);
    }
}

std::string IsoText(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// A text of the default shape read by the step reader, directive by
// directive, which neither the quick read nor the lean numeric reader is.
DateReading ReadStepByStep(const std::string& text) { return DateFormat::Iso().ReadStepByStep(text, 0); }

// A reading of a text of the default shape against what its numbers read
// plainly and the plain calendar give, and against the step reader's.
void ExpectPlainRead(const std::string& text, const DateReading& full) {
    const long year = std::stol(text.substr(0, 4));
    const long month = std::stol(text.substr(5, 2));
    const long day = std::stol(text.substr(8, 2));
    const bool valid = PlainIsDate(year, month, day);
    ASSERT_EQ(full.kind, valid ? Kind::kDate : Kind::kNoSuchDate) << text;
    EXPECT_EQ(full.parts.year, year) << text;
    EXPECT_EQ(full.parts.month, month) << text;
    EXPECT_EQ(full.parts.day, day) << text;
    EXPECT_EQ(full.parts.yearBegin, 0U) << text;
    EXPECT_EQ(full.parts.yearEnd, 4U) << text;
    if (valid) {
        EXPECT_EQ(full.dayNumber,
                  PlainDayNumber(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)))
            << text;
    }
    const DateReading steps = ReadStepByStep(text);
    ASSERT_EQ(steps.kind, full.kind) << text;
    EXPECT_EQ(steps.parts.year, full.parts.year) << text;
    EXPECT_EQ(steps.parts.month, full.parts.month) << text;
    EXPECT_EQ(steps.parts.day, full.parts.day) << text;
    EXPECT_EQ(steps.parts.yearBegin, full.parts.yearBegin) << text;
    EXPECT_EQ(steps.parts.yearEnd, full.parts.yearEnd) << text;
    if (valid) {
        EXPECT_EQ(steps.dayNumber, full.dayNumber) << text;
    }
}

// Whether the quick read must take a text of the default shape: every date
// but 29 February and those of October 1582, which it leaves to the full
// read.
bool QuickReadTakes(long year, long month, long day) {
    return PlainIsDate(year, month, day) && !(month == 2 && day == 29) && !(year == 1582 && month == 10);
}

// Whenever the quick read takes a text, it is a date, and the quick read
// gives what the plain read and the step reader give.
void ExpectSameAsStepRead(const std::string& text, const DateReading& quick) {
    ASSERT_EQ(quick.kind, Kind::kDate) << text;
    ExpectPlainRead(text, quick);
    const DateReading steps = ReadStepByStep(text);
    EXPECT_EQ(steps.kind, Kind::kDate) << text;
    EXPECT_EQ(steps.dayNumber, quick.dayNumber) << text;
}

TEST(QuickIsoDate, AgreesWithTheStepByStepReadForEveryFourDigitYearMonthAndDay) {
    // Months 0-13 and days 0-32 of every year 0-9999: the quick read takes
    // every valid date but 29 February and those of October 1582, and gives
    // each as the plain read and the step reader do; the lean numeric
    // reader, which ReadDate gives the rest, finds the same as those.
    for (int year = 0; year <= 9999; ++year) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const std::string text = IsoText(year, month, day);
                DateReading date{};
                const bool quick = date_text_detail::ReadQuickIsoDate(text, date);
                ASSERT_EQ(quick, QuickReadTakes(year, month, day)) << text;
                if (quick) {
                    ExpectSameAsStepRead(text, date);
                } else {
                    ExpectPlainRead(text, ReadDate(text, DateFormat::Iso()));
                }
            }
        }
    }
}

TEST(QuickIsoDate, TakesNoOtherShape) {
    // Every byte at every place of a date: only digits where digits belong
    // and dashes where dashes do keep the shape; anything else is left to
    // the full read.
    const std::string sample = "1950-06-15";
    for (std::size_t at = 0; at < sample.size(); ++at) {
        const bool dash = at == 4 || at == 7;
        for (int byte = 0; byte <= 255; ++byte) {
            std::string text = sample;
            text[at] = static_cast<char>(byte);
            const bool shape = dash ? byte == '-' : byte >= '0' && byte <= '9';
            DateReading date{};
            const bool read = date_text_detail::ReadQuickIsoDate(text, date);
            const bool takes = shape && QuickReadTakes(std::stol(text.substr(0, 4)), std::stol(text.substr(5, 2)),
                                                       std::stol(text.substr(8, 2)));
            EXPECT_EQ(read, takes) << "byte " << byte << " at " << at;
            if (read) ExpectSameAsStepRead(text, date);
        }
    }
    // Other lengths, with blanks, signs or five-digit years, go the long way.
    for (const char* text : {"", "1950-06-1", "1950-06-155", " 1950-06-15", "1950-06-15 ", "-950-06-15",
                             "+950-06-15", "19500-6-15", "1950-6-015", "1950/06/15"}) {
        DateReading date{};
        EXPECT_FALSE(date_text_detail::ReadQuickIsoDate(text, date)) << text;
    }
}

TEST(DateFormat, WritesTheDefaultFormatAsPrintfDoes) {
    // Every month 0-13 and day 0-32 of the years either side of the quick
    // span (0-9999) and at the ends of 16 bits, against a plain printf.
    const auto compare = [](int year) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const Ymd date{static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                               static_cast<std::uint16_t>(day)};
                char expected[32];
                std::snprintf(expected, sizeof expected, "%s%04d-%02d-%02d", year < 0 ? "-" : "", std::abs(year),
                              month, day);
                std::string written;
                ASSERT_TRUE(DateFormat::Iso().Write(date, written));
                ASSERT_EQ(written, expected);
            }
        }
    };
    for (int year = -1100; year <= 11000; ++year) compare(year);
    for (const int year : {-32768, -32767, -10000, 10000, 12345, 32767}) compare(year);
    // The widest: 16-bit extremes everywhere.
    std::string widest;
    ASSERT_TRUE(DateFormat::Iso().Write(Ymd{-32768, 65535, 65535}, widest));
    EXPECT_EQ(widest, "-32768-65535-65535");
}

}  // namespace
}  // namespace ombrel::ufhost
