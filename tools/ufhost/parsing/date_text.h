// Dates as ufhost reads and writes them: a pattern of directives with
// literal characters between them, "%Y-%m-%d" unless --date-format names
// another (such as "%d/%m/%Y", "%m/%d/%Y %H:%M" or "%a %b %d %H:%M:%S %Y").
//
// The directives are those of kDateDirectives (date_directives.h), whose
// rows give each one's digits. The spelling a reader takes, in every format:
// - blanks (spaces and tabs) around the date, which stay where they are;
// - %m, %d, %H, %I, %M and %S as one or two digits, never a sign; %S may
//   carry a fraction of 1 to 9 digits after "." or "," (not where the
//   format itself puts a "." or "," right after %S);
// - %Y as one to four digits, or five that do not start with 0, after a "-"
//   for the years before 1: "01960" is no year, so that a year is never
//   read from more digits than any writer gives it; a year of one or two
//   digits is of the shape but no date, with a reason that names %y;
// - %y as two digits, the year 1900 + yy as the module counts the years
//   1-99, or as four, the year itself, as ufhost writes %y back; exactly
//   two right before another field of digits (%y%m%d);
// - %e as %d, or a space and one digit (" 5"), as C's time layout writes it;
// - %Z as a zone's name or abbreviation, one or more letters, kept as read;
// - %b and %B, %a and %A as English month and weekday names, abbreviated to
//   three letters or in full, in any case; %p as AM or PM in any case;
// - %z as Z, +hh, +hh:mm or +hhmm (or with -);
// - a month, day and year of nothing but zeros is of the shape, and no date:
//   a zero date;
// - a field followed at once by another field of digits (%Y%m%d) is read at
//   its full width, %Y four digits and the others two, or the two could not
//   be told apart.
// The writer gives %Y at least four digits (exactly four in such a format),
// %y four, %e a space before a day of one digit (but first in the format,
// where a space would be a blank around the date), the other numbers two,
// names as "Jun", "June", "Thu", "Thursday", a time of midnight, 00:00:00 or
// 12:00:00 AM, and the zone +00:00 or UTC, so every date written reads back
// as itself; but %y right before a field of digits, whose four digits read
// back as %Y's.
//
// A value that ufhost moves keeps every byte but its year's digits and its
// weekday's name, which is why a reading gives back where they lie.
//
// Threads: a compiled format is constant, and reading, checking and writing
// dates keep no state and write nothing shared (the calendar's check is
// StatelessCheckedDayFromYmd), so one format may read and write values on
// several threads at once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/day_from_ymd.h"
#include "calendar/day_number.h"
#include "calendar/ymd.h"
#include "tools/ufhost/parsing/date_directives.h"
#include "tools/ufhost/parsing/fixed_width_date.h"
#include "tools/ufhost/parsing/text_characters.h"

namespace ombrel::ufhost {

// A date's numbers as written, before validation, and where the year's
// digits lie in the text read (after its sign, if any). The year of a %y
// field of two digits is 1900 + yy.
struct DateParts {
    long year;
    long month;
    long day;
    std::size_t yearBegin;
    std::size_t yearEnd;
};

// What makes a value of a format's shape no date.
enum class DateFault : std::uint8_t {
    kCalendar,       // no such day: WhyNotADate(year, month, day)
    kCenturyLeapDay,  // 29 February 00 under %y, which is 1900's and 1900 has none
    kZeroDate,       // 0000-00-00, which some databases write for no date
    kShortYearInY,   // %Y of one or two digits, which is meant as %y
    kHour,           // `faultValue` the hour read, beyond 23
    kHour12,         // `faultValue` the hour of %I read, 0 or beyond 12
    kMinute,         // `faultValue` the minute read
    kSecond,         // `faultValue` the second read, beyond 60
    kZone,           // `faultValue` the zone offset read, hours and minutes as a signed hhmm
    kWeekday,        // `faultValue` the weekday read, 0 for Sunday, not the date's
};

// What a reading holds beyond the date's numbers, for the formats that have
// more than %Y, %m and %d. The quick path never sets it: the default format
// has none of it.
struct DateExtras {
    std::size_t weekdayBegin;  // where %a or %A lie in the value read;
    std::size_t weekdayEnd;    // equal when the format has neither
    bool twoDigitYear;         // %y read as two digits, to be written back as four
    DateFault fault;           // with kNoSuchDate
    long faultValue;
};

// A value read as a date, blanks around it allowed.
struct DateReading {
    enum class Kind {
        kDate,        // `parts` and `dayNumber`, the year's place counted in the value
        kBlank,       // empty, or blanks only
        kNotADate,    // not of the format's shape
        kNoSuchDate,  // of the shape, but no date: WhyNotADate(reading) says why
    };
    Kind kind;
    DateParts parts;
    DayNumber dayNumber;
    DateExtras extras;
};

class DateFormat {
public:
    // The pattern, or nothing with the reason in `why`: a year (%Y or %y), a
    // month (%m, %b or %B) and a day (%d), each once, and at most one each
    // of a weekday (%a or %A), an hour (%H, or %I with %p), %M, %S and %z;
    // %% for a percent sign, every other character literal; refused when a
    // date it writes could read back as another.
    static std::optional<DateFormat> Compile(std::string_view pattern, std::string& why);
    static const DateFormat& Iso();

    // Whether this is the default, %Y-%m-%d, which has a quick path.
    bool IsIso() const { return iso_; }
    // Whether a value in this format changes more than its year's digits
    // when it moves, or changes at all when it does not: a weekday to
    // follow the date, or a %y year to be written with four digits.
    bool RewritesMore() const { return rewritesMore_; }
    // Whether the year is %y, which is written with four digits and no sign.
    bool HasShortYear() const { return shortYear_; }
    // Whether %y stands right before another field of digits (%y%m%d): read
    // as two digits, written with four, so that what is written reads back
    // in the shape of %Y%m%d, not of this format.
    bool ShortYearAtFullWidth() const { return shortYearAtFullWidth_; }
    // As messages name it: "YYYY-MM-DD" for the default, else the pattern.
    std::string Described() const { return iso_ ? "YYYY-MM-DD" : pattern_; }

    // A text of this shape, without blanks around it, read and checked:
    // the date, and the time, zone and weekday that the format names. The
    // places in the reading count from `offset`.
    DateReading Read(std::string_view text, std::size_t offset) const;

    // Read takes one of two readers: every format can be read step by step,
    // directive by directive, and a format of a year, a month and a day in
    // digits and literals alone (most are: IsNumeric) by a leaner one, which
    // has no time, zone or name to look for. Either gives the same reading;
    // the step reader is public so that the lean one and the quick path can
    // be held against it.
    bool IsNumeric() const { return numeric_; }
    DateReading ReadStepByStep(std::string_view text, std::size_t offset) const;
    // The format's fixed shape, where it has one (FixedWidthDate): values
    // of that shape are read before any other way, ReadFixedWidthDate.
    const std::optional<FixedWidthDate>& FixedWidth() const { return fixedWidth_; }

    // The date in this shape, appended to `out`; false, with nothing
    // appended, for a year that the format cannot hold (beyond four digits
    // where %Y is read at its full width, and below 1 or beyond 9999 for %y).
    bool Write(const Ymd& date, std::string& out) const;

    // "YYYY-MM-DD" exactly, ten characters, read at once: nearly every line
    // of a large file of dates has this shape.
    static std::optional<DateParts> SplitIsoAtOnce(std::string_view text) {
        static_assert(std::endian::native == std::endian::little, "the text's first byte is the word's lowest");
        if (text.size() != 10) return std::nullopt;
        // "YYYY-MM-" as one word, "DD" as another; each digit byte is
        // 0x30-0x39: its high half 3, and still 3 after adding 6. (A byte
        // that carries on adding 6 has a high half of F, and fails the first
        // test anyway.)
        std::uint64_t head = 0;
        std::uint16_t tail = 0;
        std::memcpy(&head, text.data(), sizeof head);
        std::memcpy(&tail, text.data() + 8, sizeof tail);
        constexpr std::uint64_t kDigits = 0x00FFFF00FFFFFFFF;  // bytes 0-3, 5 and 6
        constexpr std::uint64_t kDashes = 0x2D00002D00000000;  // bytes 4 and 7
        constexpr std::uint64_t kHighs = 0xF0F0F0F0F0F0F0F0 & kDigits;
        constexpr std::uint64_t kThrees = 0x3030303030303030 & kDigits;
        constexpr std::uint64_t kSixes = 0x0606060606060606 & kDigits;
        const bool digits = (head & kHighs) == kThrees && ((head + kSixes) & kHighs) == kThrees &&
                            (tail & 0xF0F0) == 0x3030 && ((tail + 0x0606) & 0xF0F0) == 0x3030;
        if (!digits || (head & ~kDigits) != kDashes) return std::nullopt;
        // Pairs of digits, then the year's two pairs: no lane carries into
        // the next, as each holds at most 99, then 9999.
        std::uint64_t pairs = head & 0x000F0F000F0F0F0F;
        pairs = (pairs * 10 + (pairs >> 8)) & 0x0000FF0000FF00FF;  // bytes 0, 2: the year's pairs; byte 5: the month
        return DateParts{static_cast<long>((pairs & 0xFF) * 100 + ((pairs >> 16) & 0xFF)),  // [0, 9999]
                         static_cast<long>(pairs >> 40),                                   // [0, 99]
                         static_cast<long>((tail & 0x0F) * 10 + ((tail >> 8) & 0x0F)),     // [0, 99]
                         0, 4};
    }

private:
    struct Step {
        DateField field;
        char literal;
        bool fullWidth;          // another field of digits follows at once
        bool fraction;           // %S, which may carry a fraction here
        std::uint8_t directive;  // its row of kDateDirectives
    };
    // Everything a text of the shape holds, before it is checked.
    struct Fields {
        DateParts parts;
        bool twoDigitYear;
        long weekday;  // -1: none
        std::size_t weekdayBegin;
        std::size_t weekdayEnd;
        long hour;  // -1: none
        bool hour12;
        long minute;  // -1: none
        long second;  // -1: none
        bool zone;
        long zoneHhmm;  // the offset's hours and minutes as hhmm, signed
    };
    bool SplitBySteps(std::string_view text, Fields& fields) const;
    bool SplitNumeric(std::string_view text, DateParts& parts, bool& twoDigitYear) const;
    DateReading ReadNumeric(std::string_view text, std::size_t offset) const;
    // A fault that the numbers' shape shows before the calendar is asked.
    std::optional<DateFault> ShapeFault(const DateParts& parts, bool twoDigitYear) const;

    DateFormat(std::string pattern, std::vector<Step> steps) : pattern_(std::move(pattern)), steps_(std::move(steps)) {}

    std::string pattern_;
    std::vector<Step> steps_;
    bool iso_ = false;
    bool rewritesMore_ = false;
    bool shortYear_ = false;
    bool shortYearAtFullWidth_ = false;
    bool numeric_ = false;  // steps that the lean reader takes alone (DateDirective::numeric)
    std::optional<FixedWidthDate> fixedWidth_;
};

// Several formats for one column: a value is read by the first of them that
// reads it as a date, and written back in that one; a value that none reads
// is no date by the first that finds it of its shape, if any does.
class DateFormats {
public:
    // One format: a run of one format, the default's quick path included,
    // needs nothing else.
    // cppcheck-suppress noExplicitConstructor ; a format is a list of one wherever a list is taken
    DateFormats(DateFormat format);  // NOLINT(google-explicit-constructor)
    // Each pattern compiled, in order; nothing, with the reason, for an
    // empty list or for any pattern that DateFormat::Compile refuses.
    static std::optional<DateFormats> Compile(const std::vector<std::string>& patterns, std::string& why);
    static const DateFormats& Iso();

    // Whether this is the default format alone, which has a quick path.
    bool IsIso() const { return iso_; }
    // The first format's fixed shape, where it has one: a value that it
    // reads as a date is the first format's, as it would be step by step.
    const std::optional<FixedWidthDate>& FixedWidth() const { return fixedWidth_; }
    bool RewritesMore() const { return rewritesMore_; }
    const std::vector<DateFormat>& Formats() const { return formats_; }
    // As messages name them: "%d/%m/%Y or %m/%d/%Y".
    std::string Described() const;
    // The date written in the first format.
    bool Write(const Ymd& date, std::string& out) const { return formats_.front().Write(date, out); }

private:
    DateFormats() = default;

    std::vector<DateFormat> formats_;
    bool iso_ = false;
    bool rewritesMore_ = false;
    std::optional<FixedWidthDate> fixedWidth_;
};

// A validated year, month and day as a day number; nothing for a date that
// does not exist: year 0, which the count has not, and 5 to 14 October
// 1582, the days the calendar reform dropped, among them.
std::optional<DayNumber> DateFromParts(long year, long month, long day);

// Why a year, month and day are no date: "February has 28 days in 1950",
// "the year is outside -4713..32767, and there is no year 0".
std::string WhyNotADate(long year, long month, long day);

// Why a reading of kNoSuchDate is none: the calendar's reason, or the
// time's or the weekday's, "there is no hour 24", "15 June 1950 is a
// Thursday, not a Friday".
std::string WhyNotADate(const DateReading& reading);

// The day of the week of a day number, 0 for Sunday to 6 for Saturday.
inline int WeekdayOf(DayNumber day) { return static_cast<int>((static_cast<std::int64_t>(day) + 2) % 7); }

// A read value rewritten for the date `day` of the year `year` (1 to 9999):
// the year's place gets its four digits, and a weekday's name becomes the
// new date's, abbreviated or in full and in the case it was read in (each
// letter in the case of the letter in its place, extra letters in the case
// of the last); every other byte stays. Appended to `out`.
void RewriteDate(std::string_view value, const DateReading& reading, unsigned year, DayNumber day, std::string& out);

namespace date_text_detail {
// "YYYY-MM-DD" of years 1 to 9999 that is a date outside February's 29th
// and October 1582: only a month's length is checked, which does not depend
// on the year for these. False for any text that this does not take, which
// the full read then does.
// Inline wherever it is called: it is the quick path of nearly every line.
// A year from 0 to 9999, a month and a day from 0 to 99, checked as the
// quick paths check them: false for year 0, for a month or day out of
// range, and for 29 February and October 1582, which the full read then
// checks; else the day number.
[[gnu::always_inline]] inline bool QuickDayNumber(unsigned year, unsigned month, unsigned day, DayNumber& out) {
    // Days 29 and 30 are in every month but February, 31 in seven months
    // (a bit for each).
    constexpr unsigned kLongMonths =
        (1U << 1) | (1U << 3) | (1U << 5) | (1U << 7) | (1U << 8) | (1U << 10) | (1U << 12);
    if (year == 0 || month - 1 > 11 || day - 1 > 30 || (year == 1582 && month == 10)) return false;
    if (day > 28 && (month == 2 || (day == 31 && ((kLongMonths >> month) & 1) == 0))) return false;
    out = DayFromYmd(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                     static_cast<std::uint16_t>(day));
    return true;
}

[[gnu::always_inline]] inline bool ReadQuickIsoDate(std::string_view text, DateReading& out) {
    const auto parts = DateFormat::SplitIsoAtOnce(text);
    if (!parts) return false;
    const auto year = static_cast<unsigned>(parts->year);    // [0, 9999]
    const auto month = static_cast<unsigned>(parts->month);  // [0, 99]
    const auto day = static_cast<unsigned>(parts->day);      // [0, 99]
    DayNumber dayNumber = 0;
    if (!QuickDayNumber(year, month, day, dayNumber)) return false;
    // Field by field: a copy of the whole, from where the split left it,
    // would read back stores not yet done, which stalls once a line.
    out.kind = DateReading::Kind::kDate;
    out.parts.year = parts->year;
    out.parts.month = parts->month;
    out.parts.day = parts->day;
    out.parts.yearBegin = parts->yearBegin;
    out.parts.yearEnd = parts->yearEnd;
    out.dayNumber = dayNumber;
    return true;
}

// A value of a format's fixed shape (FixedWidthDate) that is a date with a
// time of the clock, read at once; false for any other, which the full read
// then reads, its faults and their words included.
[[gnu::always_inline]] inline bool ReadFixedWidthDate(std::string_view text, const FixedWidthDate& shape,
                                                      DateReading& out) {
    FixedWidthNumbers numbers{};
    if (!shape.Split(text, numbers)) return false;
    if (numbers.hour > 23 || numbers.minute > 59 || numbers.second > 60) return false;
    DayNumber dayNumber = 0;
    if (!QuickDayNumber(static_cast<unsigned>(numbers.year), static_cast<unsigned>(numbers.month),
                        static_cast<unsigned>(numbers.day), dayNumber)) {
        return false;
    }
    out.kind = DateReading::Kind::kDate;
    out.parts.year = numbers.year;
    out.parts.month = numbers.month;
    out.parts.day = numbers.day;
    out.parts.yearBegin = shape.YearBegin();
    out.parts.yearEnd = shape.YearEnd();
    out.dayNumber = dayNumber;
    out.extras = DateExtras{0, 0, shape.ShortYear(), DateFault::kCalendar, 0};
    return true;
}
DateReading ReadDateBySteps(std::string_view value, const DateFormat& format);
DateReading ReadDateBySteps(std::string_view value, const DateFormats& formats);
}  // namespace date_text_detail

inline DateReading ReadDate(std::string_view value, const DateFormat& format) {
    DateReading reading{};
    if (format.IsIso() && date_text_detail::ReadQuickIsoDate(value, reading)) return reading;
    if (format.FixedWidth() && date_text_detail::ReadFixedWidthDate(value, *format.FixedWidth(), reading)) {
        return reading;
    }
    return date_text_detail::ReadDateBySteps(value, format);
}

inline DateReading ReadDate(std::string_view value, const DateFormats& formats) {
    DateReading reading{};
    if (formats.IsIso() && date_text_detail::ReadQuickIsoDate(value, reading)) return reading;
    if (formats.FixedWidth() && date_text_detail::ReadFixedWidthDate(value, *formats.FixedWidth(), reading)) {
        return reading;
    }
    return date_text_detail::ReadDateBySteps(value, formats);
}

// The same, into a reading that the caller keeps: the quick path's fields
// are stored where they stay, not stored and then copied, which a processor
// reads back slowly once a line.
inline void ReadDateInto(std::string_view value, const DateFormats& formats, DateReading& reading) {
    if (formats.IsIso() && date_text_detail::ReadQuickIsoDate(value, reading)) return;
    if (formats.FixedWidth() && date_text_detail::ReadFixedWidthDate(value, *formats.FixedWidth(), reading)) return;
    reading = date_text_detail::ReadDateBySteps(value, formats);
}

}  // namespace ombrel::ufhost
