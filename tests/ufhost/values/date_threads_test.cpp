// Dates read on several threads at once, each reading compared with the
// same value's reading on one thread. Leap days and the days around them,
// in leap and common years, read side by side: a check that kept February's
// length anywhere shared would give one thread another's February. The
// ThreadSanitizer build (linux-x64-tsan) reports any shared write outright.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "calendar/ymd.h"
#include "tests/support/same_on_every_thread.h"
#include "tools/ufhost/parsing/date_text.h"

namespace ombrel::ufhost {
namespace {

// Everything a reading holds, as text, and why a value of the shape is no
// date: the reason counts the month's days by the calendar's own check.
// Appended piece by piece: a literal and a temporary joined draw a false
// overlap warning from some GCC versions.
std::string Described(const DateReading& reading) {
    std::string text = std::to_string(static_cast<int>(reading.kind));
    if (reading.kind == DateReading::Kind::kBlank || reading.kind == DateReading::Kind::kNotADate) return text;
    const DateParts& parts = reading.parts;
    for (const long n : {parts.year, parts.month, parts.day, static_cast<long>(parts.yearBegin),
                         static_cast<long>(parts.yearEnd), static_cast<long>(reading.dayNumber),
                         static_cast<long>(reading.extras.weekdayBegin), static_cast<long>(reading.extras.weekdayEnd),
                         static_cast<long>(reading.extras.twoDigitYear)}) {
        text += ' ' + std::to_string(n);
    }
    if (reading.kind == DateReading::Kind::kNoSuchDate) {
        text += ": ";
        text += WhyNotADate(reading);
    }
    return text;
}

struct Value {
    const DateFormats* formats;
    std::string text;
};

TEST(DateThreads, EachThreadReadsWhatOneThreadReads) {
    std::vector<DateFormats> formats;
    for (const std::vector<std::string>& patterns : std::vector<std::vector<std::string>>{
             {"%Y-%m-%d"}, {"%d/%m/%Y"}, {"%m/%d/%y"}, {"%a %b %d %H:%M:%S %Y"}, {"%d/%m/%Y", "%m/%d/%Y"}}) {
        std::string why;
        auto compiled = DateFormats::Compile(patterns, why);
        ASSERT_TRUE(compiled.has_value()) << why;
        formats.push_back(std::move(*compiled));
    }
    // 29/02/2000 and 01/03/1999 among them: leap years of both rules and
    // common century years, each with the end of February and the start of
    // March, and days that no February has.
    constexpr int kYears[] = {1500, 1582, 1600, 1899, 1900, 1904, 1999, 2000, 2001, 2004, 2100};
    constexpr unsigned kMonthDays[][2] = {{2, 28}, {2, 29}, {2, 30}, {3, 1}, {1, 31}, {4, 31}, {12, 31}, {3, 0}};
    std::vector<Value> values;
    for (const DateFormats& format : formats) {
        for (const int year : kYears) {
            for (const auto& monthDay : kMonthDays) {
                std::string text;
                const Ymd date{static_cast<std::int16_t>(year), static_cast<std::uint16_t>(monthDay[0]),
                               static_cast<std::uint16_t>(monthDay[1])};
                if (format.Write(date, text)) values.push_back({&format, text});
            }
        }
        values.push_back({&format, "  "});
        values.push_back({&format, "not a date"});
    }
    std::vector<std::string> alone;
    for (const Value& value : values) alone.push_back(Described(ReadDate(value.text, *value.formats)));
    // Every kind of reading is among them, so that each path is raced.
    for (const char* kind : {"0 ", "1", "2", "3 "}) {
        bool found = false;
        for (const std::string& described : alone) found = found || described.rfind(kind, 0) == 0;
        EXPECT_TRUE(found) << "no reading of kind " << kind;
    }

    ombrel::test_support::ExpectEachThreadGivesWhatOneGave(
        4, 40, alone, [] { return 0; },
        [&values](int /*state*/, std::size_t i) { return Described(ReadDate(values[i].text, *values[i].formats)); },
        [&values](std::size_t i) { return values[i].text; });
}

}  // namespace
}  // namespace ombrel::ufhost
