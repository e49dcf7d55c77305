// The directives of a date format beyond %Y, %m and %d: what each reads and
// refuses, in a table written out by hand; the formats refused and why;
// weekdays against Zeller's congruence, the day of the week worked out from
// the year, month and day alone; a moved value's rewriting; every date
// written in each format read back as itself; and a list of formats, read
// in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Zeller's congruence, 0 for Sunday: Julian before 15 October 1582,
// Gregorian from then on, for the years from 1 on.
int ZellerWeekday(int year, int month, int day) {
    // Decided before January and February are moved into the year before, since the test is on the
    // civil date. 4 October 1582 takes the Julian branch and 15 October 1582 the Gregorian one.
    const bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. 1 January 1900 becomes month 13 of 1899.
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    // k is the year within its century and j the century. With years from 1 on, the shifted year
    // is at least 0, so neither % nor / meets a negative number.
    const int k = year % 100;
    const int j = year / 100;
    // The divisions are meant to truncate. 15 June 1950 sums 15 + 18 + 50 + 12 + 4 + 95 = 194,
    // which leaves 5. In the Julian branch 4 October 1582 sums 4 + 28 + 82 + 20 + 5 + 90 = 229,
    // which leaves 5 too: both are Thursdays.
    const int h = gregorian ? (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7
                            : (day + 13 * (month + 1) / 5 + k + k / 4 + 5 + 6 * j) % 7;
    // Adding 6 before the remainder turns Saturday's 0 into 6 and Sunday's 1 into 0, so the result
    // can index kWeekdays: the 5 of 15 June 1950 becomes 4, Thursday.
    return (h + 6) % 7;  // Zeller's 0 is Saturday
}

// Indexed by weekday with Sunday at 0, the numbering ZellerWeekday returns. The first three
// letters of each name serve as its %a form, so the spelling matters as well as the order.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Indexed by month - 1. These are the full names, as %B reads them and as the reasons for a
// refused date spell them.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// One value read under one format. The fields after kind have defaults so that a row expecting
// kNotADate can stop there; a kNoSuchDate row still fills in the parts, because a date that does
// not exist is reported with the numbers that were read.
struct ReadCase {
    const char* pattern;
    const char* text;
    Kind kind;
    // The year after %y has been resolved: 60 in the text is expected here as 1960.
    long year = 0;
    long month = 0;
    long day = 0;
    // Offsets into the whole text, the end one past the last digit. In "15/06/60" the year is at 6
    // to 8; leading blanks are counted, so in "\t Thu 15 Jun 1950  " it is at 13 to 17.
    std::size_t yearBegin = 0;
    std::size_t yearEnd = 0;
    const char* why = "";  // WhyNotADate of a kNoSuchDate
};

// Each row compiles its own format, reads the text and compares the kind first, then the parts,
// and last the reason. The expected values are written by hand, so a change in what a directive
// accepts shows up as a row to be changed on purpose.
TEST(DateDirectives, ReadEachSpellingTheyTakeAndCheckIt) {
    // Some rows have two faults and so fix which one is reported. "1950-06-31 24:00" is blamed on
    // June and not on the hour, and "Tuesday 29/02/00" on the missing 29 February and not on the
    // weekday. A text of the wrong shape is kNotADate, while a number out of range, such as minute
    // 60, is kNoSuchDate.
    const ReadCase cases[] = {
        // %y: two digits name 1900 + yy, four the year itself; one or three
        // are neither.
        {"%d/%m/%y", "15/06/60", Kind::kDate, 1960, 6, 15, 6, 8},
        {"%d/%m/%y", "01/01/00", Kind::kDate, 1900, 1, 1, 6, 8},
        {"%d/%m/%y", "15/06/1960", Kind::kDate, 1960, 6, 15, 6, 10},
        {"%d/%m/%y", "15/06/2040", Kind::kDate, 2040, 6, 15, 6, 10},
        {"%d/%m/%y", "15/06/6", Kind::kNotADate},
        {"%d/%m/%y", "15/06/196", Kind::kNotADate},
        {"%d/%m/%y", "15/06/19600", Kind::kNotADate},
        {"%d/%m/%y", "15/06/-60", Kind::kNotADate},
        {"%d%m%y", "150660", Kind::kDate, 1960, 6, 15, 4, 6},
        // 29 February 00 is 1900's, which has none; 2000's is written 2000.
        {"%d/%m/%y", "29/02/00", Kind::kNoSuchDate, 1900, 2, 29, 6, 8,
         "%y reads 00 as 1900, which has no 29 February (2000 has one: write its year with four digits)"},
        {"%d/%m/%y", "29/02/2000", Kind::kDate, 2000, 2, 29, 6, 10},
        {"%d/%m/%y", "29/02/1900", Kind::kNoSuchDate, 1900, 2, 29, 6, 10, "February has 28 days in 1900"},
        {"%d/%m/%y", "29/02/04", Kind::kDate, 1904, 2, 29, 6, 8},
        // Month names in any case, abbreviated for %b, in full for %B.
        {"%d %b %Y", "15 Jun 1950", Kind::kDate, 1950, 6, 15, 7, 11},
        {"%d %b %Y", "15 jUN 1950", Kind::kDate, 1950, 6, 15, 7, 11},
        {"%d %b %Y", "15 June 1950", Kind::kNotADate},
        {"%d %b %Y", "15 Jux 1950", Kind::kNotADate},
        {"%d %B %Y", "15 SEPTEMBER 1950", Kind::kDate, 1950, 9, 15, 13, 17},
        {"%d %B %Y", "15 Sep 1950", Kind::kNotADate},
        {"%d %B %Y", "31 june 1950", Kind::kNoSuchDate, 1950, 6, 31, 8, 12, "June has 30 days in 1950"},
        {"%d%b%Y", "15May1950", Kind::kDate, 1950, 5, 15, 5, 9},
        {"%B%d,%Y", "May15,1950", Kind::kDate, 1950, 5, 15, 6, 10},
        // Hours, minutes and seconds: checked, with 60 for a leap second; a
        // fraction of one to nine digits after "." or ",".
        {"%Y-%m-%d %H:%M", "1950-06-15 10:30", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%d %H:%M", "1950-06-15 0:0", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%d %H:%M", "1950-06-15 23:59", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%d %H:%M", "1950-06-15 24:00", Kind::kNoSuchDate, 1950, 6, 15, 0, 4, "there is no hour 24"},
        {"%Y-%m-%d %H:%M", "1950-06-15 10:60", Kind::kNoSuchDate, 1950, 6, 15, 0, 4, "there is no minute 60"},
        {"%Y-%m-%d %H:%M", "1950-06-15 100:30", Kind::kNotADate},
        {"%Y-%m-%d %H:%M", "1950-06-15 +1:30", Kind::kNotADate},
        // Five digits of year that start with 0 are no year, as in a format
        // of numbers only.
        {"%Y-%m-%d %H:%M", "01950-06-15 10:30", Kind::kNotADate},
        {"%Y-%m-%d %H:%M", "1950-06-31 24:00", Kind::kNoSuchDate, 1950, 6, 31, 0, 4, "June has 30 days in 1950"},
        {"%H:%M:%S %d.%m.%Y", "10:30:60 30.06.1972", Kind::kDate, 1972, 6, 30, 15, 19},
        {"%H:%M:%S %d.%m.%Y", "10:30:61 30.06.1972", Kind::kNoSuchDate, 1972, 6, 30, 15, 19,
         "there is no second 61 (60 is a leap second)"},
        {"%Y-%m-%d %H:%M:%S", "1950-06-15 10:30:00.250", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%d %H:%M:%S", "1950-06-15 10:30:00,250", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%d %H:%M:%S", "1950-06-15 10:30:00.123456789", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%d %H:%M:%S", "1950-06-15 10:30:00.1234567890", Kind::kNotADate},
        {"%Y-%m-%d %H:%M:%S", "1950-06-15 10:30:00.", Kind::kNotADate},
        {"%Y-%m-%d %H:%M:%S", "1950-06-15 10:30:00;250", Kind::kNotADate},
        // A "." of the format's own right after %S is no fraction's.
        {"%H:%M:%S.%d.%m.%Y", "10:30:00.15.06.1950", Kind::kDate, 1950, 6, 15, 15, 19},
        {"%Y%m%d%H%M%S", "19500615103000", Kind::kDate, 1950, 6, 15, 0, 4},
        // The last field is not at its full width, and may take a fraction.
        {"%Y%m%d%H%M%S", "1950061510300", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y%m%d%H%M%S", "19500615103000.5", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y%m%d%H%M%S", "195006151030", Kind::kNotADate},
        {"%Y%m%d%H%M%S%z", "19500615103000.5Z", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y%m%d%H%M%S%z", "19500615103000Z", Kind::kDate, 1950, 6, 15, 0, 4},
        // %I with %p: 1 to 12, AM or PM in any case.
        {"%m/%d/%Y %I:%M %p", "6/15/1950 12:05 AM", Kind::kDate, 1950, 6, 15, 5, 9},
        {"%m/%d/%Y %I:%M %p", "6/15/1950 1:05 pm", Kind::kDate, 1950, 6, 15, 5, 9},
        {"%m/%d/%Y %I:%M %p", "6/15/1950 1:05 pM", Kind::kDate, 1950, 6, 15, 5, 9},
        {"%m/%d/%Y %I:%M %p", "6/15/1950 1:05 PX", Kind::kNotADate},
        {"%m/%d/%Y %I:%M %p", "6/15/1950 1:05 XM", Kind::kNotADate},
        {"%m/%d/%Y %I:%M %p", "6/15/1950 1:05 P", Kind::kNotADate},
        {"%m/%d/%Y %I:%M %p", "6/15/1950 0:05 AM", Kind::kNoSuchDate, 1950, 6, 15, 5, 9,
         "there is no hour 0 on a 12-hour clock"},
        {"%m/%d/%Y %I:%M %p", "6/15/1950 13:05 PM", Kind::kNoSuchDate, 1950, 6, 15, 5, 9,
         "there is no hour 13 on a 12-hour clock"},
        {"%m/%d/%Y %I%p", "6/15/1950 10PM", Kind::kDate, 1950, 6, 15, 5, 9},
        // %z: Z, or a sign and hh, hh:mm or hhmm, within 14 hours.
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00Z", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00+01", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00-05:30", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00.5+0530", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00+14:00", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00-14:00", Kind::kDate, 1950, 6, 15, 0, 4},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00+14:01", Kind::kNoSuchDate, 1950, 6, 15, 0, 4,
         "there is no zone offset +14:01: offsets run from -14:00 to +14:00"},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00-01:60", Kind::kNoSuchDate, 1950, 6, 15, 0, 4,
         "there is no zone offset -01:60: offsets run from -14:00 to +14:00"},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00z", Kind::kNotADate},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00+1", Kind::kNotADate},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00+01:3", Kind::kNotADate},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00+013", Kind::kNotADate},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00+01:300", Kind::kNotADate},
        {"%Y-%m-%dT%H:%M:%S%z", "1950-06-15T10:30:00", Kind::kNotADate},
        // Weekdays in any case, which must be the date's.
        {"%a %b %d %H:%M:%S %Y", "Thu Jun 15 10:30:00 1950", Kind::kDate, 1950, 6, 15, 20, 24},
        {"%a %b %d %H:%M:%S %Y", "THU JUN 15 10:30:00 1950", Kind::kDate, 1950, 6, 15, 20, 24},
        {"%a %b %d %H:%M:%S %Y", "Fri Jun 15 10:30:00 1950", Kind::kNoSuchDate, 1950, 6, 15, 20, 24,
         "15 June 1950 is a Thursday, not a Friday"},
        {"%a %b %d %H:%M:%S %Y", "Thursday Jun 15 10:30:00 1950", Kind::kNotADate},
        {"%A, %d %B %Y", "thursday, 15 june 1950", Kind::kDate, 1950, 6, 15, 18, 22},
        {"%A, %d %B %Y", "Sunday, 15 june 1950", Kind::kNoSuchDate, 1950, 6, 15, 16, 20,
         "15 June 1950 is a Thursday, not a Sunday"},
        {"%A, %d %B %Y", "Thu, 15 june 1950", Kind::kNotADate},
        {"%A %d/%m/%y", "Tuesday 29/02/00", Kind::kNoSuchDate, 1900, 2, 29, 14, 16,
         "%y reads 00 as 1900, which has no 29 February (2000 has one: write its year with four digits)"},
        {"%A %d/%m/%y", "Monday 01/01/00", Kind::kDate, 1900, 1, 1, 13, 15},
        {"%A %d/%m/%y", "Saturday 01/01/00", Kind::kNoSuchDate, 1900, 1, 1, 15, 17,
         "1 January 1900 is a Monday, not a Saturday"},
        // The dates of October 1582 either side of the reform, a Thursday
        // and the Friday after it.
        {"%a %d.%m.%Y", "Thu 4.10.1582", Kind::kDate, 1582, 10, 4, 9, 13},
        {"%a %d.%m.%Y", "Fri 15.10.1582", Kind::kDate, 1582, 10, 15, 10, 14},
        // Blanks around stay out of the reading; the places count them.
        {"%a %d %b %Y", "\t Thu 15 Jun 1950  ", Kind::kDate, 1950, 6, 15, 13, 17},
    };
    for (const ReadCase& c : cases) {
        const DateFormat format = Compiled(c.pattern);
        const DateReading reading = ReadDate(c.text, format);
        EXPECT_EQ(reading.kind, c.kind) << c.pattern << " on '" << c.text << "'";
        // For the other kinds the row holds only defaults, so there is nothing to compare.
        if (c.kind != Kind::kDate && c.kind != Kind::kNoSuchDate) continue;
        EXPECT_EQ(reading.parts.year, c.year) << c.text;
        EXPECT_EQ(reading.parts.month, c.month) << c.text;
        EXPECT_EQ(reading.parts.day, c.day) << c.text;
        // The place of the year is checked as well as its value, as a wrong offset could go
        // unnoticed in a test of the numbers alone.
        EXPECT_EQ(reading.parts.yearBegin, c.yearBegin) << c.text;
        EXPECT_EQ(reading.parts.yearEnd, c.yearEnd) << c.text;
        if (c.kind == Kind::kNoSuchDate) {
            // The whole message is compared, not a part of it, so a change of wording in the
            // reasons has to be made in the table too.
            EXPECT_EQ(WhyNotADate(reading), c.why) << c.text;
        }
    }
}

// Each bad pattern must be refused for the reason given in its row, not merely refused. "%d %m %Y
// %z%Y" shows the order of the checks: it has digits right after a zone and a second %Y, and the
// repeated field is what gets reported.
TEST(DateDirectives, RefuseAFormatThatNamesAFieldBadlyOrCouldReadBackAnother) {
    // The reasons are parts of messages: some rows give the full text with the pattern quoted at
    // its end, others just enough to tell one refusal from another.
    const struct {
        const char* pattern;
        const char* why;
    } cases[] = {
        // The directives it knows: the table's, as DateDirectivesDocs shows.
        {"%Y-%m-%d %Q", ", not %Q"},
        {"%Y-%m-%d %e", "not %e"},
        {"%Y %y %m %d", "a date format holds one year, %Y or %y, not both: '%Y %y %m %d'"},
        {"%d/%m/%y %y", "a date format holds %y once, not twice: '%d/%m/%y %y'"},
        {"%d/%m/%Y %H:%M:%M", "holds %M once, not twice"},
        {"%a %d/%m/%Y %a", "holds %a once, not twice"},
        {"%m/%d %H:%M", "a date format needs a year, %Y or %y: '%m/%d %H:%M'"},
        {"%d %Y", "a date format needs a month, %m, %b or %B: '%d %Y'"},
        {"%b %Y", "a date format needs a day, %d: '%b %Y'"},
        {"%d %m %b %Y", "a date format holds one month, %m, %b or %B, not two: '%d %m %b %Y'"},
        {"%d %B %b %Y", "holds one month, %m, %b or %B, not two"},
        {"%a %A %d %m %Y", "a date format holds one weekday, %a or %A, not both"},
        {"%d/%m/%Y %I:%M", "%I, the hour of a 12-hour clock, needs %p for AM or PM: '%d/%m/%Y %I:%M'"},
        {"%d/%m/%Y %H:%M %p", "%p, AM or PM, needs %I, the hour of a 12-hour clock: '%d/%m/%Y %H:%M %p'"},
        {"%d/%m/%Y %H %I %p", "a date format holds one hour, %H or %I, not both"},
        // Fields that could not be told apart once written.
        {"%y%m%d", "%y is written back with four digits, which a field of digits right after it could not be told "
                   "from: '%y%m%d'"},
        {"%y%H %d %m", "%y is written back with four digits"},
        {"%d %m %Y %z%H", "a field of digits right after %z cannot be told from the zone's own digits"},
        {"%d %m %Y %z%Y", "holds %Y once"},
        {"%d %m %Y %H%M0", "a digit right after a field of a date format cannot be told from the field's own digits"},
        {"%d %m %y5", "a digit right after a field"},
        {"%d %m %Y %z0", "a digit right after a field"},
        {"%d %m %Y %S1", "a digit right after a field"},
        {" %a %d %m %Y", "cannot start or end with a blank"},
    };
    for (const auto& c : cases) {
        // A new string for each row, so that a reason left by an earlier pattern cannot satisfy
        // the search below.
        std::string why;
        EXPECT_FALSE(DateFormat::Compile(c.pattern, why).has_value()) << c.pattern;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.pattern << ": " << why;
    }
    // Names and letters against numbers, and %z after a name, can be told
    // apart at once.
    for (const char* pattern : {"%d%b%Y", "%Y%m%d%H%M%S%z", "%a%d%b%y", "%d%m%y", "%I%p %d/%m/%Y", "%Y-%m-%d%z%a"}) {
        std::string why;
        // These are close neighbours of patterns refused above. "%d%m%y" compiles because nothing
        // follows the year, where "%y%m%d" would run its four written digits into the month. In
        // "%Y%m%d%H%M%S%z" the seconds end at the zone's sign or Z, and in "%Y-%m-%d%z%a" letters
        // follow the zone.
        EXPECT_TRUE(DateFormat::Compile(pattern, why).has_value()) << pattern << ": " << why;
    }
}

// Every day of years at the calendars' edges and of the centuries that
// moves cross.
std::vector<Ymd> DaysOfYears(std::initializer_list<int> years) {
    // Built from the plain calendar of the test support, so the dates do not depend on the reader
    // and writer they are used to check.
    std::vector<Ymd> dates;
    for (const int year : years) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= PlainDaysInMonth(year, month); ++day) {
                // The reform makes Friday 15 October 1582 follow Thursday 4 October. The days
                // between never existed, and a test that expects kDate for each entry would fail
                // on them.
                if (PlainIsDroppedByReform(year, month, day)) continue;
                // The casts are needed because braces refuse a narrowing from int. The years must
                // fit in 16 signed bits, which the callers' largest, 9999, does.
                dates.push_back({static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                                 static_cast<std::uint16_t>(day)});
            }
        }
    }
    return dates;
}

// Two independent sources are compared first, the weekday worked out from the day number and
// Zeller's from year, month and day. Then each date is read with each of the seven names, in full
// and abbreviated, and only the right one may give a date.
TEST(DateDirectives, WeekdaysAreZellersAndNoOtherNameReads) {
    const DateFormat full = Compiled("%A %d %B %Y");
    const DateFormat abbreviated = Compiled("%a %d.%m.%Y");
    // The years take in both sides of the reform, the year 1582 itself, centuries with no
    // Gregorian leap day such as 1700, 1900 and 2100, and 2000 and 2400, which have one.
    for (const Ymd& date : DaysOfYears({1, 4, 100, 1581, 1582, 1583, 1700, 1899, 1900, 1904, 1950, 1999, 2000, 2050,
                                        2100, 2400, 9999})) {
        const int zeller = ZellerWeekday(date.year, date.month, date.day);
        // ASSERT stops at the first date that differs: the readings below take zeller as the
        // truth, and an error in the calendar would otherwise be repeated for thousands of dates.
        ASSERT_EQ(WeekdayOf(PlainDayNumber(date.year, date.month, date.day)), zeller)
            << date.year << "-" << date.month << "-" << date.day;
        for (int weekday = 0; weekday < 7; ++weekday) {
            const std::string name = kWeekdays[weekday];
            // std::to_string pads nothing, so 1 January of the year 1 is read from "Saturday 1
            // January 1". This also tries days and years of fewer digits than the full width.
            const std::string text = name + " " + std::to_string(date.day) + " " + kMonths[date.month - 1] + " " +
                                     std::to_string(date.year);
            // The abbreviation is the first three letters of the full name, so Wednesday gives
            // "Wed 15.6.2050".
            const std::string shortText = name.substr(0, 3) + " " + std::to_string(date.day) + "." +
                                          std::to_string(date.month) + "." + std::to_string(date.year);
            for (const DateReading& reading : {ReadDate(text, full), ReadDate(shortText, abbreviated)}) {
                // A wrong weekday is kNoSuchDate and not kNotADate: the name was understood, but
                // it contradicts the date.
                ASSERT_EQ(reading.kind, weekday == zeller ? Kind::kDate : Kind::kNoSuchDate) << text;
                if (weekday == zeller) continue;
                // The same text is expected for both readings. Even when the value said "Fri", the
                // reason spells the weekday and the month in full.
                EXPECT_EQ(WhyNotADate(reading), std::to_string(date.day) + " " + kMonths[date.month - 1] + " " +
                                                    std::to_string(date.year) + " is a " + kWeekdays[zeller] +
                                                    ", not a " + name);
            }
        }
    }
}

// A value of `format` read, then rewritten for the year `year`, the month
// and day kept.
std::string Rewritten(const char* pattern, const std::string& value, unsigned year) {
    // The steps a moved value goes through: compile, read, rewrite. The reading is passed on to
    // the rewriting, so value must be the same text that was read, blanks included, for the places
    // in it to hold.
    const DateFormat format = Compiled(pattern);
    const DateReading reading = ReadDate(value, format);
    // Rewriting makes sense only for a value read as a date, so a row with a bad value is reported
    // here as well as by its wrong result.
    EXPECT_EQ(reading.kind, Kind::kDate) << value;
    std::string out;
    // The day number is that of the target date, not of the date read: 15 June is a Thursday in
    // 1950 but a Wednesday in 2050. As month and day are kept, a row must not move 29 February to
    // a year that has none.
    RewriteDate(value, reading, year,
                PlainDayNumber(static_cast<int>(year), static_cast<int>(reading.parts.month),
                               static_cast<int>(reading.parts.day)),
                out);
    return out;
}

// The rows show what may change: the digits of the year and the name of the weekday. The name
// keeps the case of the old one, even letter by letter, as "tHu" becomes "wEd". Names differ in
// length, so in "Monday 01/01/1900" the year moves along when "Saturday" takes Monday's place.
TEST(DateDirectives, AMovedValueChangesItsYearAndWeekdayAndNothingElse) {
    const struct {
        const char* pattern;
        const char* value;
        // The year to move to. A row may name the year the value already has: "15/06/60" rewritten
        // for 1960 still becomes "15/06/1960", since %y is written with four digits. Two would not
        // do for a moved value, as 40 reads as 1940 and never as 2040.
        unsigned year;
        const char* rewritten;
    } cases[] = {
        {"%a %b %d %H:%M:%S %Y", "Thu Jun 15 10:30:00 1950", 2050, "Wed Jun 15 10:30:00 2050"},
        {"%a %b %d %H:%M:%S %Y", "THU jun 15 10:30:00 1950", 2050, "WED jun 15 10:30:00 2050"},
        {"%a %b %d %H:%M:%S %Y", "thu JUN 15 10:30:00 1950", 2050, "wed JUN 15 10:30:00 2050"},
        {"%a %b %d %H:%M:%S %Y", "tHu Jun 15 10:30:00 1950", 2050, "wEd Jun 15 10:30:00 2050"},
        {"%A, %d %B %Y", "Thursday, 15 June 1950", 2050, "Wednesday, 15 June 2050"},
        {"%A, %d %B %Y", "thursday, 15 June 1950", 2050, "wednesday, 15 June 2050"},
        {"%A, %d %B %Y", "THURSDAY, 15 June 1950", 2050, "WEDNESDAY, 15 June 2050"},
        // A longer name for a shorter one, and the other way round.
        {"%A %d/%m/%Y", "Monday 01/01/1900", 2000, "Saturday 01/01/2000"},
        {"%A %d/%m/%Y", "  Wednesday 15/06/2050  ", 1950, "  Thursday 15/06/1950  "},
        {"%A %d/%m/%Y", "SUNDAY 1/1/1950", 2050, "SATURDAY 1/1/2050"},
        // The year before the name, the time and zone as they were.
        {"%Y-%m-%dT%H:%M:%S", "1950-06-15T10:30:00,250", 2050, "2050-06-15T10:30:00,250"},
        {"%Y-%m-%d (%a) %I:%M %p %z", "1950-06-15 (Thu) 1:05 pm +05:30", 2050, "2050-06-15 (Wed) 1:05 pm +05:30"},
        // %y: four digits, moved or not.
        {"%d/%m/%y", "15/06/60", 1960, "15/06/1960"},
        {"%d/%m/%y", "01/01/40", 2040, "01/01/2040"},
        {"%a %d/%m/%y", "Mon 01/01/40", 2040, "Sun 01/01/2040"},
        {"%d%m%y", "150660", 2060, "15062060"},
    };
    // Compared as whole strings, so blanks at the ends, the time, its fraction and the zone must
    // come through untouched.
    for (const auto& c : cases) EXPECT_EQ(Rewritten(c.pattern, c.value, c.year), c.rewritten) << c.value;
}

// Writing and reading must be inverse to each other. Each date is written in each pattern, read
// back, and compared by its parts and by its day number.
TEST(DateDirectives, EveryDateWrittenReadsBackAsItself) {
    // Patterns without separators, such as "%H%M%S%Y%m%d", are the hardest: they can be read back
    // only if each field is written at its full width, so the year 1 needs its leading zeros.
    const char* const patterns[] = {
        "%a %b %d %H:%M:%S %Y", "%A, %d %B %Y", "%d/%m/%y", "%m/%d/%Y %I:%M:%S %p", "%Y-%m-%dT%H:%M:%S%z",
        "%d%b%y",               "%a%d%m%Y",     "%H%M%S%Y%m%d", "%B %d, %Y %I%p",
    };
    for (const char* pattern : patterns) {
        const DateFormat format = Compiled(pattern);
        for (const Ymd& date : DaysOfYears({1, 1582, 1900, 1950, 2000, 9999})) {
            std::string text;
            // ASSERT, because there would be no text to read back if the writing failed.
            ASSERT_TRUE(format.Write(date, text)) << pattern;
            const DateReading reading = ReadDate(text, format);
            ASSERT_EQ(reading.kind, Kind::kDate) << pattern << ": " << text;
            EXPECT_EQ(reading.parts.year, date.year) << text;
            EXPECT_EQ(reading.parts.month, date.month) << text;
            EXPECT_EQ(reading.parts.day, date.day) << text;
            // Checked against the plain calendar, so that an error shared by the writer and the
            // reader does not cancel out.
            EXPECT_EQ(reading.dayNumber, PlainDayNumber(date.year, date.month, date.day)) << text;
            // A year written under %y must never come back as a short one. For the year 1 the text
            // has to hold 0001, since 01 would read as 1901; likewise 2000 cut to 00 would read as
            // 1900.
            EXPECT_FALSE(reading.extras.twoDigitYear) << text;
        }
    }
    // The names as written: the weekday's, the month's, capitalised.
    std::string written;
    // An Ymd has no time of day, so the time fields are filled with midnight and the zone with a
    // zero offset.
    ASSERT_TRUE(Compiled("%a %b %d %H:%M:%S %Y %z").Write(Ymd{1950, 6, 15}, written));
    EXPECT_EQ(written, "Thu Jun 15 00:00:00 1950 +00:00");
    written.clear();
    ASSERT_TRUE(Compiled("%A, %d %B %y %I%p").Write(Ymd{1950, 6, 15}, written));
    // Midnight is 12AM under %I, as a 12-hour clock has no hour 0 and the reader refuses one.
    EXPECT_EQ(written, "Thursday, 15 June 1950 12AM");
    // %y has four digits and no sign.
    written.clear();
    // A year before 0 cannot be put in four digits without a sign. The writing reports failure and
    // leaves the string empty, so no half-written date is left behind.
    EXPECT_FALSE(Compiled("%d/%m/%y").Write(Ymd{-1, 1, 1}, written));
    EXPECT_EQ(written, "");
}

// The order of the list carries meaning: it settles texts that fit two formats, which reason is
// given when none yields a date, and which format is used for writing.
TEST(DateDirectives, SeveralFormatsReadAValueByTheFirstThatReadsItAsADate) {
    std::string why;
    // Day before month comes first on purpose, as the first two patterns have the same shape and
    // many values fit both.
    const auto formats = DateFormats::Compile({"%d/%m/%Y", "%m/%d/%Y", "%a %d %b %Y"}, why);
    ASSERT_TRUE(formats.has_value()) << why;
    EXPECT_FALSE(formats->IsIso());
    // True for this list, which holds a %a, and false further down for a list whose formats hold
    // only %Y, %m and %d.
    EXPECT_TRUE(formats->RewritesMore());
    EXPECT_EQ(formats->Described(), "%d/%m/%Y or %m/%d/%Y or %a %d %b %Y");
    // "05/06/1950" fits the first two formats and is 5 June by the first. "06/13/1950" has no
    // month 13 for the first, so the second reads it as 13 June. "31/02/1950" fails in both, and
    // the reason kept is the first format's, about February, not one about a month 31.
    const struct {
        const char* text;
        Kind kind;
        long month;
        long day;
        const char* why;
    } cases[] = {
        {"05/06/1950", Kind::kDate, 6, 5, ""},
        {"06/13/1950", Kind::kDate, 6, 13, ""},
        {"Thu 15 Jun 1950", Kind::kDate, 6, 15, ""},
        // No format reads it: the reason is the first that found its shape.
        {"31/02/1950", Kind::kNoSuchDate, 2, 31, "February has 28 days in 1950"},
        {"Fri 15 Jun 1950", Kind::kNoSuchDate, 6, 15, "15 June 1950 is a Thursday, not a Friday"},
        {"1950-06-15", Kind::kNotADate, 0, 0, ""},
        {"  ", Kind::kBlank, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const DateReading reading = ReadDate(c.text, *formats);
        EXPECT_EQ(reading.kind, c.kind) << c.text;
        // Neither a blank value nor one that no format recognises has a month and day to compare.
        if (c.kind != Kind::kDate && c.kind != Kind::kNoSuchDate) continue;
        EXPECT_EQ(reading.parts.month, c.month) << c.text;
        EXPECT_EQ(reading.parts.day, c.day) << c.text;
        if (c.kind == Kind::kNoSuchDate) {
            EXPECT_EQ(WhyNotADate(reading), c.why) << c.text;
        }
    }
    std::string written;
    // Writing takes the first format of the list: 5 June gives "05/06/1950", where the second
    // would have given "06/05/1950".
    ASSERT_TRUE(formats->Write(Ymd{1950, 6, 5}, written));
    EXPECT_EQ(written, "05/06/1950");

    // The default alone keeps its quick path; with another format it is
    // one of a list.
    EXPECT_TRUE(DateFormats(DateFormat::Iso()).IsIso());
    EXPECT_TRUE(DateFormats::Iso().IsIso());
    // The default is described by the shape users write, not by its directives, unlike the list
    // described above.
    EXPECT_EQ(DateFormats::Iso().Described(), "YYYY-MM-DD");
    const auto two = DateFormats::Compile({"%Y-%m-%d", "%d.%m.%Y"}, why);
    ASSERT_TRUE(two.has_value()) << why;
    // The ISO pattern is in this list, and even first, but a list of two must not count as ISO:
    // the value read below would then never reach the second format.
    EXPECT_FALSE(two->IsIso());
    EXPECT_FALSE(two->RewritesMore());
    EXPECT_EQ(ReadDate("15.06.1950", *two).kind, Kind::kDate);

    // A list with a bad format, or none, is refused.
    why.clear();
    // One bad pattern refuses the whole list, even though the first is good. The reason was
    // cleared beforehand so that the text found is this call's own.
    EXPECT_FALSE(DateFormats::Compile({"%d/%m/%Y", "%d/%m/%Q"}, why).has_value());
    EXPECT_NE(why.find("not %Q"), std::string::npos) << why;
    why.clear();
    // An empty list is an error with its own message, not a silent return to the default format.
    EXPECT_FALSE(DateFormats::Compile({}, why).has_value());
    EXPECT_EQ(why, "no date format given");
}

}  // namespace
}  // namespace ombrel::ufhost
