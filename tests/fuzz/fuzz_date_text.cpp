// Date formats and date text: any pattern compiled, any text read with it
// (or with the default format when the pattern is refused), and a date of
// any numbers written in it. A reading is consistent with the calendar and
// with where it says the year's digits lie; the year's digits replaced by
// four others read back as that year and nothing else changed; the quick
// read agrees with the full one; and every date written reads back as
// itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calendar/ymd.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/ufhost/values/date_text.h"

namespace {

using ombrel::ufhost::DateFormat;
using ombrel::ufhost::DateReading;
using Kind = DateReading::Kind;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    case Kind::kNoSuchDate:
        FUZZ_CHECK(!ombrel::ufhost::DateFromParts(reading.parts.year, reading.parts.month, reading.parts.day));
        FUZZ_CHECK(!ombrel::ufhost::WhyNotADate(reading.parts.year, reading.parts.month, reading.parts.day).empty());
        break;
    }
    // The year's digits: one to five of them, their value the year's, a "-"
    // before them for a year below 0.
    const std::size_t begin = reading.parts.yearBegin;
    const std::size_t end = reading.parts.yearEnd;
    FUZZ_CHECK(begin < end && end <= text.size() && end - begin <= 5);
    long value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        FUZZ_CHECK(IsDigit(text[i]));
        value = value * 10 + (text[i] - '0');
    }
    FUZZ_CHECK(value == std::labs(reading.parts.year));
    if (reading.parts.year < 0) FUZZ_CHECK(begin > 0 && text[begin - 1] == '-');

    // A moved year: four digits in the place of the year's, every other
    // byte kept, read back as the new year with the same month and day.
    const long moved = 2000 + value % 1000;
    std::string changed(text.substr(0, begin));
    changed += std::to_string(moved);
    changed.append(text.substr(end));
    const DateReading again = ombrel::ufhost::ReadDate(changed, format);
    FUZZ_CHECK(again.kind == Kind::kDate || again.kind == Kind::kNoSuchDate);
    FUZZ_CHECK(std::labs(again.parts.year) == moved);
    FUZZ_CHECK(reading.parts.year == 0 || (again.parts.year < 0) == (reading.parts.year < 0));
    FUZZ_CHECK(again.parts.month == reading.parts.month && again.parts.day == reading.parts.day);
    FUZZ_CHECK(again.parts.yearBegin == begin && again.parts.yearEnd == begin + 4);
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

    std::string why;
    const auto compiled = DateFormat::Compile(pattern, why);
    FUZZ_CHECK(compiled.has_value() == why.empty());
    const DateFormat& format = compiled ? *compiled : DateFormat::Iso();

    const DateReading reading = ombrel::ufhost::ReadDate(text, format);
    CheckReading(text, format, reading);
    if (format.IsIso()) {
        const DateReading full = ombrel::ufhost::date_text_detail::ReadDateBySteps(text, format);
        FUZZ_CHECK(full.kind == reading.kind);
        if (reading.kind == Kind::kDate) {
            FUZZ_CHECK(full.dayNumber == reading.dayNumber && full.parts.year == reading.parts.year &&
                       full.parts.month == reading.parts.month && full.parts.day == reading.parts.day &&
                       full.parts.yearBegin == reading.parts.yearBegin && full.parts.yearEnd == reading.parts.yearEnd);
        }
    }

    // Any numbers written: a date that exists reads back as itself, with
    // blanks around it or not; a year beyond four digits may be refused.
    const ombrel::Ymd date{year, month, day};
    std::string written = " \t";
    if (!format.Write(date, written)) {
        FUZZ_CHECK(written == " \t" && (year > 9999 || year < -9999));
        return 0;
    }
    if (!ombrel::ufhost::DateFromParts(year, month, day)) return 0;
    for (const std::string_view value : {std::string_view(written).substr(2), std::string_view(written)}) {
        const DateReading back = ombrel::ufhost::ReadDate(value, format);
        FUZZ_CHECK(back.kind == Kind::kDate);
        FUZZ_CHECK(back.parts.year == year && back.parts.month == month && back.parts.day == day);
        FUZZ_CHECK(back.dayNumber == *ombrel::ufhost::DateFromParts(year, month, day));
        CheckReading(value, format, back);
    }
    return 0;
}
