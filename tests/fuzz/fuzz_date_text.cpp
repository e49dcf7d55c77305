// Date formats and date text: any list of patterns compiled (one a line),
// any text read with it (or with the default format when a pattern is
// refused), and a date of any numbers written in it. A reading is the one
// of the first format that reads the text as a date, consistent with the
// calendar, its weekday and with where it says the year's digits lie; the
// value rewritten for another year reads back as that year, its weekday the
// new date's, and nothing else changed; the quick read and the lean
// numeric reader agree with the step reader; and every date written reads
// back as itself (but where %y stands right before digits, written with
// four).
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/ymd.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/ufhost/parsing/date_text.h"

namespace {

using ombrel::ufhost::DateFault;
using ombrel::ufhost::DateFormat;
using ombrel::ufhost::DateFormats;
using ombrel::ufhost::DateReading;
using Kind = DateReading::Kind;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr const char* kWeekdays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// Whether `name` is the weekday `weekday`, abbreviated or in full, in any case.
bool NamesWeekday(std::string_view name, int weekday) {
    const std::string_view full(kWeekdays[weekday]);
    if (name.size() != 3 && name.size() != full.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (Lower(name[i]) != full[i]) return false;
    }
    return true;
}

bool SameReading(const DateReading& a, const DateReading& b) {
    return a.kind == b.kind && a.parts.year == b.parts.year && a.parts.month == b.parts.month &&
           a.parts.day == b.parts.day && a.parts.yearBegin == b.parts.yearBegin && a.parts.yearEnd == b.parts.yearEnd &&
           a.extras.weekdayBegin == b.extras.weekdayBegin && a.extras.weekdayEnd == b.extras.weekdayEnd &&
           a.extras.twoDigitYear == b.extras.twoDigitYear && (a.kind != Kind::kDate || a.dayNumber == b.dayNumber) &&
           (a.kind != Kind::kNoSuchDate || (a.extras.fault == b.extras.fault && a.extras.faultValue == b.extras.faultValue));
}

// The text without the blanks around it, as the readers are given it.
std::string_view Trimmed(std::string_view text, std::size_t& begin) {
    begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

// The format with its %y read as %Y: the shape that a value of a format
// whose %y stands right before digits has once it is written back.
std::optional<DateFormat> WithFullYear(const DateFormat& format) {
    std::string pattern = format.Described();
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (pattern[i + 1] == 'y') pattern[i + 1] = 'Y';
        ++i;  // the directive's letter, "%%" included, is no directive's start
    }
    std::string why;
    return DateFormat::Compile(pattern, why);
}

void CheckReading(std::string_view text, const DateFormat& format, const DateReading& reading) {
    switch (reading.kind) {
    case Kind::kBlank:
        for (const char c : text) FUZZ_CHECK(c == ' ' || c == '\t');
        return;
    case Kind::kNotADate: return;
    case Kind::kDate: {
        const auto day = ombrel::ufhost::DateFromParts(reading.parts.year, reading.parts.month, reading.parts.day);
        FUZZ_CHECK(day.has_value() && *day == reading.dayNumber);
        break;
    }
    case Kind::kNoSuchDate: {
        // A fault of the calendar's is no day; one of the time's or the
        // weekday's is of a day that exists.
        // A %Y of one or two digits fails whether or not its day exists.
        if (reading.extras.fault == DateFault::kShortYearInY) {
            FUZZ_CHECK(!format.HasShortYear() && reading.parts.year > 0 &&
                       reading.parts.yearEnd - reading.parts.yearBegin <= 2);
        } else {
            const bool calendar = reading.extras.fault == DateFault::kCalendar ||
                                  reading.extras.fault == DateFault::kCenturyLeapDay ||
                                  reading.extras.fault == DateFault::kZeroDate;
            FUZZ_CHECK(calendar ==
                       !ombrel::ufhost::DateFromParts(reading.parts.year, reading.parts.month, reading.parts.day));
        }
        FUZZ_CHECK(!ombrel::ufhost::WhyNotADate(reading).empty());
        break;
    }
    }
    // The year's digits: one to five of them, their value the year's (or,
    // for two digits of %y, the year's less 1900), a "-" before them for a
    // year below 0.
    const std::size_t begin = reading.parts.yearBegin;
    const std::size_t end = reading.parts.yearEnd;
    FUZZ_CHECK(begin < end && end <= text.size() && end - begin <= 5);
    FUZZ_CHECK(!reading.extras.twoDigitYear || end - begin == 2);
    long value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        FUZZ_CHECK(IsDigit(text[i]));
        value = value * 10 + (text[i] - '0');
    }
    FUZZ_CHECK((reading.extras.twoDigitYear ? value + 1900 : value) == std::labs(reading.parts.year));
    if (reading.parts.year < 0) FUZZ_CHECK(begin > 0 && text[begin - 1] == '-');
    // The weekday's name, where there is one, apart from the year's digits,
    // and the date's own in a date.
    const std::size_t nameBegin = reading.extras.weekdayBegin;
    const std::size_t nameEnd = reading.extras.weekdayEnd;
    const bool named = nameEnd != nameBegin;
    if (named) {
        FUZZ_CHECK(nameBegin < nameEnd && nameEnd <= text.size() && (nameEnd <= begin || nameBegin >= end));
        if (reading.kind == Kind::kDate) {
            FUZZ_CHECK(NamesWeekday(text.substr(nameBegin, nameEnd - nameBegin),
                                    ombrel::ufhost::WeekdayOf(reading.dayNumber)));
        }
    }

    // Rewritten for another year: four digits in the place of the year's,
    // the weekday's name that of the new date, every other byte kept, read
    // back as the new year with the same month and day.
    const long moved = 2000 + value % 1000;
    const auto movedDay = ombrel::ufhost::DateFromParts(reading.parts.year < 0 ? -moved : moved, reading.parts.month,
                                                        reading.parts.day);
    std::string changed;
    ombrel::ufhost::RewriteDate(text, reading, static_cast<unsigned>(moved), movedDay.value_or(0), changed);
    // %y right before another field of digits (%y%m%d) is written with four
    // digits, so what is written reads back in the shape of %Y there.
    const std::optional<DateFormat> fullYear =
        format.ShortYearAtFullWidth() ? WithFullYear(format) : std::optional<DateFormat>();
    FUZZ_CHECK(!format.ShortYearAtFullWidth() || fullYear.has_value());
    const DateFormat& readBack = fullYear ? *fullYear : format;
    const DateReading again = ombrel::ufhost::ReadDate(changed, readBack);
    FUZZ_CHECK(again.kind == Kind::kDate || again.kind == Kind::kNoSuchDate);
    if (reading.kind == Kind::kDate && movedDay) FUZZ_CHECK(again.kind == Kind::kDate);
    FUZZ_CHECK(std::labs(again.parts.year) == moved);
    FUZZ_CHECK(reading.parts.year == 0 || (again.parts.year < 0) == (reading.parts.year < 0));
    FUZZ_CHECK(again.parts.month == reading.parts.month && again.parts.day == reading.parts.day);
    // A name before the year moves it by as many bytes as the name grew;
    // a name stays abbreviated or in full.
    const std::size_t oldLength = nameEnd - nameBegin;
    const std::size_t newLength = again.extras.weekdayEnd - again.extras.weekdayBegin;
    FUZZ_CHECK(named == (newLength != 0) && (oldLength == 3) == (newLength == 3));
    FUZZ_CHECK(again.parts.yearBegin == (named && nameBegin < begin ? begin - oldLength + newLength : begin));
    FUZZ_CHECK(again.parts.yearEnd == again.parts.yearBegin + 4);
    // The bytes before the first change and after the last are the value's.
    const std::size_t first = named ? std::min(nameBegin, begin) : begin;
    const std::size_t last = named ? std::max(nameEnd, end) : end;
    FUZZ_CHECK(changed.compare(0, first, text.substr(0, first)) == 0);
    FUZZ_CHECK(changed.size() >= text.size() - last &&
               changed.compare(changed.size() - (text.size() - last), std::string::npos, text.substr(last)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    // A date's numbers, then a pattern of up to 31 bytes, then the text.
    const auto year = static_cast<std::int16_t>(data[0] | (data[1] << 8));
    const auto month = static_cast<std::uint16_t>(data[2] % 14);
    const auto day = static_cast<std::uint16_t>(data[3] % 33);
    const std::size_t patternSize = data[4] % 32;
    const std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);
    const std::string_view pattern = rest.substr(0, patternSize);
    const std::string_view text = rest.substr(pattern.size());

    // The patterns, one a line; the default format when any is refused.
    std::vector<std::string> patterns;
    for (std::size_t at = 0;;) {
        const std::size_t line = pattern.find('\n', at);
        patterns.emplace_back(pattern.substr(at, line == std::string_view::npos ? line : line - at));
        if (line == std::string_view::npos) break;
        at = line + 1;
    }
    std::string why;
    const auto compiled = DateFormats::Compile(patterns, why);
    FUZZ_CHECK(compiled.has_value() == why.empty());
    const DateFormats& formats = compiled ? *compiled : DateFormats::Iso();

    // The list's reading is its first format's that reads a date, or the
    // first that finds the text of its shape.
    const DateReading reading = ombrel::ufhost::ReadDate(text, formats);
    const DateFormat* reader = nullptr;
    for (const DateFormat& format : formats.Formats()) {
        const DateReading own = ombrel::ufhost::ReadDate(text, format);
        if (own.kind == Kind::kDate || (reader == nullptr && own.kind != Kind::kNotADate)) {
            reader = &format;
            if (own.kind == Kind::kDate) break;
        }
    }
    if (reader == nullptr) {
        FUZZ_CHECK(reading.kind == Kind::kNotADate);
        reader = &formats.Formats().front();
    }
    FUZZ_CHECK(SameReading(reading, ombrel::ufhost::ReadDate(text, *reader)));
    CheckReading(text, *reader, reading);
    // The readers against each other: whatever ReadDate takes, the quick
    // read of the default format or the lean reader of a numeric one, the
    // step reader reads alike.
    std::size_t begin = 0;
    const std::string_view trimmed = Trimmed(text, begin);
    if (!trimmed.empty()) {
        for (const DateFormat& format : formats.Formats()) {
            if (!format.IsNumeric()) continue;
            FUZZ_CHECK(SameReading(ombrel::ufhost::ReadDate(text, format), format.ReadStepByStep(trimmed, begin)));
        }
    }

    // Any numbers written in the first format: a date that exists reads
    // back as itself, with blanks around it or not; a year beyond four
    // digits may be refused, and %y refuses the years before 1.
    const DateFormat& first = formats.Formats().front();
    const ombrel::Ymd date{year, month, day};
    std::string written = " \t";
    if (!formats.Write(date, written)) {
        FUZZ_CHECK(written == " \t" && (year > 9999 || year < -9999 || (first.HasShortYear() && year < 1)));
        return 0;
    }
    if (!ombrel::ufhost::DateFromParts(year, month, day)) return 0;
    // %y right before digits is written with four, in %Y's shape.
    if (first.ShortYearAtFullWidth()) return 0;
    for (const std::string_view value : {std::string_view(written).substr(2), std::string_view(written)}) {
        const DateReading back = ombrel::ufhost::ReadDate(value, formats);
        FUZZ_CHECK(back.kind == Kind::kDate);
        FUZZ_CHECK(back.parts.year == year && back.parts.month == month && back.parts.day == day);
        FUZZ_CHECK(back.dayNumber == *ombrel::ufhost::DateFromParts(year, month, day));
        FUZZ_CHECK(SameReading(back, ombrel::ufhost::ReadDate(value, first)));
        CheckReading(value, first, back);
    }
    return 0;
}
