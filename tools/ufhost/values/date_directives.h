// The directives of a date format, one row each: the letter, what the field
// reads, what it stands for, its digits, what the writer puts for it, and
// the words that --date-format's help gives it. The format compiler, the
// readers, the writer and the help all take what they know of a directive
// from here; the manual's and the guide's lists are checked against it.
//
// A new directive is a row here and a member of DateField, which every
// switch over fields names one by one: the build (-Wswitch, an error under
// -Werror) then points at each reader and the writer until each has its case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace ombrel::ufhost {

// How a piece of a format is read and written. Switches over it name every
// member and have no default, so that no reader takes a new one for another.
enum class DateField : std::uint8_t {
    kLiteral,  // one character as it is: %%, and every character outside a directive
    kYear,
    kShortYear,
    kMonth,
    kMonthAbbreviated,
    kMonthName,
    kDay,
    kWeekdayAbbreviated,
    kWeekdayName,
    kHour,
    kHour12,
    kMeridiem,
    kMinute,
    kSecond,
    kZone,
};

// What a field stands for: a format holds each at most once, so at most one
// of the directives that stand for it, and needs a year, a month and a day.
enum class DatePart : std::uint8_t {
    kNone,  // %%, which may come any number of times
    kYear,
    kMonth,
    kDay,
    kWeekday,
    kHour,
    kMeridiem,
    kMinute,
    kSecond,
    kZone,
};

// How --date-format's help and the documents list a directive: alone, or
// together with the next row ("%b, %B month name"), or only in the words of
// the row before it ("%I hour 1-12, with %p AM or PM").
enum class DirectiveListed : std::uint8_t { kAlone, kWithNext, kInPrevious };

struct DateDirective {
    char letter;
    DateField field;
    DatePart part;
    // Digits read: at most `mostDigits` where no field of digits follows
    // at once, and exactly `fullWidthDigits` where one does (%Y%m%d), or the
    // two could not be told apart. 0 for a field that starts with no digit.
    std::uint8_t mostDigits;
    std::uint8_t fullWidthDigits;
    // Whether its last character may be a digit, so that a digit right after
    // it could be taken for its own.
    bool endsWithDigits;
    // Why a field of digits right after it is refused, or null where it is
    // read at its full width.
    const char* digitsAfter;
    // Whether the lean reader of year, month and day in digits takes it.
    bool numeric;
    // Whether a value changes here when it moves or is written back, beyond
    // the year's digits: a weekday follows the date, %y gets four digits.
    bool rewritten;
    // What the writer puts, at least `writtenDigits` digits of the date's
    // number, or `written` for a field that a Date has not (its time at
    // midnight, its zone).
    std::uint8_t writtenDigits;
    const char* written;
    // The directive that this one needs, and why; 0 for none.
    char needs;
    const char* needsWhy;
    DirectiveListed listed;
    const char* help;  // --date-format's words for it, after its letter
};

inline constexpr DateDirective kDateDirectives[] = {
    {'Y', DateField::kYear, DatePart::kYear, 5, 4, true, nullptr, true, false, 4, nullptr, 0, nullptr,
     DirectiveListed::kAlone, "year"},
    {'y', DateField::kShortYear, DatePart::kYear, 4, 0, true,
     "%y is written back with four digits, which a field of digits right after it could not be told from", true,
     true, 4, nullptr, 0, nullptr, DirectiveListed::kAlone, "two-digit year, 19yy, written back with four digits"},
    {'m', DateField::kMonth, DatePart::kMonth, 2, 2, true, nullptr, true, false, 2, nullptr, 0, nullptr,
     DirectiveListed::kAlone, "month"},
    {'b', DateField::kMonthAbbreviated, DatePart::kMonth, 0, 0, false, nullptr, false, false, 0, nullptr, 0,
     nullptr, DirectiveListed::kWithNext, nullptr},
    {'B', DateField::kMonthName, DatePart::kMonth, 0, 0, false, nullptr, false, false, 0, nullptr, 0, nullptr,
     DirectiveListed::kAlone, "month name (Jun, June)"},
    {'d', DateField::kDay, DatePart::kDay, 2, 2, true, nullptr, true, false, 2, nullptr, 0, nullptr,
     DirectiveListed::kAlone, "day"},
    {'a', DateField::kWeekdayAbbreviated, DatePart::kWeekday, 0, 0, false, nullptr, false, true, 0, nullptr, 0,
     nullptr, DirectiveListed::kWithNext, nullptr},
    {'A', DateField::kWeekdayName, DatePart::kWeekday, 0, 0, false, nullptr, false, true, 0, nullptr, 0, nullptr,
     DirectiveListed::kAlone, "weekday name (Thu, Thursday), rewritten as the moved date's"},
    {'H', DateField::kHour, DatePart::kHour, 2, 2, true, nullptr, false, false, 0, "00", 0, nullptr,
     DirectiveListed::kAlone, "hour 0-23"},
    {'I', DateField::kHour12, DatePart::kHour, 2, 2, true, nullptr, false, false, 0, "12", 'p',
     "%I, the hour of a 12-hour clock, needs %p for AM or PM", DirectiveListed::kAlone,
     "hour 1-12, with %p AM or PM"},
    {'p', DateField::kMeridiem, DatePart::kMeridiem, 0, 0, false, nullptr, false, false, 0, "AM", 'I',
     "%p, AM or PM, needs %I, the hour of a 12-hour clock", DirectiveListed::kInPrevious, nullptr},
    {'M', DateField::kMinute, DatePart::kMinute, 2, 2, true, nullptr, false, false, 0, "00", 0, nullptr,
     DirectiveListed::kAlone, "minute"},
    {'S', DateField::kSecond, DatePart::kSecond, 2, 2, true, nullptr, false, false, 0, "00", 0, nullptr,
     DirectiveListed::kAlone, "second 0-60, with an optional fraction after . or ,"},
    {'z', DateField::kZone, DatePart::kZone, 0, 0, true,
     "a field of digits right after %z cannot be told from the zone's own digits", false, false, 0, "+00:00", 0,
     nullptr, DirectiveListed::kAlone, "zone: Z, +hh, +hh:mm or +hhmm"},
    {'%', DateField::kLiteral, DatePart::kNone, 0, 0, false, nullptr, true, false, 0, nullptr, 0, nullptr,
     DirectiveListed::kAlone, "a percent sign"},
};

namespace date_directives_detail {
// What the readers and the help count on of the rows: each letter and each
// field (but kLiteral, which %% shares with the text around directives) in
// one row; a row listed with the next of the same part, as "%b, %B month
// name"; a row named only in the words of the row before named there; and a
// needed directive in the table.
consteval bool WellFormed() {
    constexpr std::size_t kRows = std::size(kDateDirectives);
    for (std::size_t i = 0; i < kRows; ++i) {
        const DateDirective& row = kDateDirectives[i];
        for (std::size_t k = i + 1; k < kRows; ++k) {
            const DateDirective& other = kDateDirectives[k];
            if (other.letter == row.letter || (other.field == row.field && row.field != DateField::kLiteral)) {
                return false;
            }
        }
        const char directive[] = {'%', row.letter};
        const std::string_view named(directive, 2);
        switch (row.listed) {
        case DirectiveListed::kAlone:
            if (row.help == nullptr) return false;
            break;
        case DirectiveListed::kWithNext:
            if (i + 1 == kRows || kDateDirectives[i + 1].part != row.part) return false;
            break;
        case DirectiveListed::kInPrevious:
            if (i == 0 || kDateDirectives[i - 1].help == nullptr ||
                std::string_view(kDateDirectives[i - 1].help).find(named) == std::string_view::npos) {
                return false;
            }
            break;
        }
        if (row.needs != 0) {
            bool found = false;
            for (const DateDirective& other : kDateDirectives) found = found || other.letter == row.needs;
            if (!found || row.needsWhy == nullptr) return false;
        }
    }
    return true;
}
}  // namespace date_directives_detail
static_assert(date_directives_detail::WellFormed(), "a row of kDateDirectives breaks what its readers count on");

// The row of a field, for what a reader knows of it when it is compiled: a
// field's digits are then constants, and its loops unrolled. Meant for
// constant expressions, where a field without a row fails the build.
constexpr const DateDirective& DirectiveOf(DateField field) {
    for (const DateDirective& directive : kDateDirectives) {
        if (directive.field == field && field != DateField::kLiteral) return directive;
    }
    throw "a field without a row of kDateDirectives";
}

// The row of a directive's letter, or null.
const DateDirective* FindDateDirective(char letter);

// The letters as a message lists them: "%Y, %y, ... and %%".
std::string DateDirectivesListed();

// --date-format's words for each directive, as the help gives them: "%Y
// year; %y two-digit year, ...; %% a percent sign".
std::string DateDirectivesHelp();

// The letters, in the table's order, of the directives that stand for
// `part`, as a message lists them: "%m, %b or %B".
std::string DateDirectivesFor(DatePart part);

}  // namespace ombrel::ufhost
