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

#include <algorithm>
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

// Each row names what it differs in from these defaults.
struct DateDirective {
    char letter = 0;
    DateField field = DateField::kLiteral;
    DatePart part = DatePart::kNone;
    // Digits read: at most `mostDigits` where no field of digits follows
    // at once, and exactly `fullWidthDigits` where one does (%Y%m%d), or the
    // two could not be told apart. 0 for a field that starts with no digit.
    std::uint8_t mostDigits = 0;
    std::uint8_t fullWidthDigits = 0;
    // Whether its last character may be a digit, so that a digit right after
    // it could be taken for its own.
    bool endsWithDigits = false;
    // Whether the lean reader of year, month and day in digits takes it.
    bool numeric = false;
    // Whether a value changes here when it moves or is written back, beyond
    // the year's digits: a weekday follows the date, %y gets four digits.
    bool rewritten = false;
    // What the writer puts: at least `writtenDigits` digits of the date's
    // number, or `written` for a field that a Date has not (its time at
    // midnight, its zone).
    std::uint8_t writtenDigits = 0;
    // The directive that this one needs, and why (`needsWhy`); 0 for none.
    char needs = 0;
    DirectiveListed listed = DirectiveListed::kAlone;
    // Why a field of digits right after it is refused, or null where it is
    // read at its full width.
    const char* digitsAfter = nullptr;
    const char* written = nullptr;
    const char* needsWhy = nullptr;
    const char* help = nullptr;  // --date-format's words for it, after its letter
};

inline constexpr DateDirective kDateDirectives[] = {
    {.letter = 'Y', .field = DateField::kYear, .part = DatePart::kYear, .mostDigits = 5, .fullWidthDigits = 4,
     .endsWithDigits = true, .numeric = true, .writtenDigits = 4, .help = "year"},
    {.letter = 'y', .field = DateField::kShortYear, .part = DatePart::kYear, .mostDigits = 4, .endsWithDigits = true,
     .numeric = true, .rewritten = true, .writtenDigits = 4,
     .digitsAfter = "%y is written back with four digits, which a field of digits right after it could not be told "
                    "from",
     .help = "two-digit year, 19yy, written back with four digits"},
    {.letter = 'm', .field = DateField::kMonth, .part = DatePart::kMonth, .mostDigits = 2, .fullWidthDigits = 2,
     .endsWithDigits = true, .numeric = true, .writtenDigits = 2, .help = "month"},
    {.letter = 'b', .field = DateField::kMonthAbbreviated, .part = DatePart::kMonth,
     .listed = DirectiveListed::kWithNext},
    {.letter = 'B', .field = DateField::kMonthName, .part = DatePart::kMonth, .help = "month name (Jun, June)"},
    {.letter = 'd', .field = DateField::kDay, .part = DatePart::kDay, .mostDigits = 2, .fullWidthDigits = 2,
     .endsWithDigits = true, .numeric = true, .writtenDigits = 2, .help = "day"},
    {.letter = 'a', .field = DateField::kWeekdayAbbreviated, .part = DatePart::kWeekday, .rewritten = true,
     .listed = DirectiveListed::kWithNext},
    {.letter = 'A', .field = DateField::kWeekdayName, .part = DatePart::kWeekday, .rewritten = true,
     .help = "weekday name (Thu, Thursday), rewritten as the moved date's"},
    {.letter = 'H', .field = DateField::kHour, .part = DatePart::kHour, .mostDigits = 2, .fullWidthDigits = 2,
     .endsWithDigits = true, .written = "00", .help = "hour 0-23"},
    {.letter = 'I', .field = DateField::kHour12, .part = DatePart::kHour, .mostDigits = 2, .fullWidthDigits = 2,
     .endsWithDigits = true, .needs = 'p', .written = "12",
     .needsWhy = "%I, the hour of a 12-hour clock, needs %p for AM or PM", .help = "hour 1-12, with %p AM or PM"},
    {.letter = 'p', .field = DateField::kMeridiem, .part = DatePart::kMeridiem, .needs = 'I',
     .listed = DirectiveListed::kInPrevious, .written = "AM",
     .needsWhy = "%p, AM or PM, needs %I, the hour of a 12-hour clock"},
    {.letter = 'M', .field = DateField::kMinute, .part = DatePart::kMinute, .mostDigits = 2, .fullWidthDigits = 2,
     .endsWithDigits = true, .written = "00", .help = "minute"},
    {.letter = 'S', .field = DateField::kSecond, .part = DatePart::kSecond, .mostDigits = 2, .fullWidthDigits = 2,
     .endsWithDigits = true, .written = "00", .help = "second 0-60, with an optional fraction after . or ,"},
    {.letter = 'z', .field = DateField::kZone, .part = DatePart::kZone, .endsWithDigits = true,
     .digitsAfter = "a field of digits right after %z cannot be told from the zone's own digits",
     .written = "+00:00", .help = "zone: Z, +hh, +hh:mm or +hhmm"},
    // A percent sign, read and written as any literal character is.
    {.letter = '%', .numeric = true, .help = "a percent sign"},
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
    const auto* const row = std::find_if(std::begin(kDateDirectives), std::end(kDateDirectives),
                                         [field](const DateDirective& directive) { return directive.field == field; });
    if (row == std::end(kDateDirectives) || field == DateField::kLiteral) throw "a field without a row of kDateDirectives";
    return *row;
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
