/*
 * Compiles date formats into steps, reads values by them, and writes dates back. Compile refuses a
 * format whose neighbouring fields could not be told apart and settles how many digits a step
 * takes, so the readers go from left to right without backing up. Read picks the lean reader for
 * formats of digits and the step reader for others; both split the text first, then judge the
 * parts through ShapeFault and DateFromParts. A failed reading carries a fault for WhyNotADate to
 * put into words, and a good one carries the offsets by which RewriteDate changes the year and
 * weekday in place. DateFormats tries several formats in order.
 */
#include "tools/ufhost/parsing/date_text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "calendar/stateless_checked_day_from_ymd.h"

namespace ombrel::ufhost {

namespace {

// n in decimal, at least `width` digits.
void PutNumber(std::string& out, unsigned n, std::size_t width) {
    // Ten digits hold the largest 32-bit number, 4294967295. They come out last first, so they
    // wait here and are put in reverse after the zeros: 7 at width 2 gives "07", and 12345 at
    // width 4 stays whole.
    char digits[10];
    std::size_t count = 0;
    // Runs at least once, so that 0 gives a digit.
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (std::size_t i = count; i < width; ++i) out += '0';
    while (count > 0) out += digits[--count];
}

// Indexed by the month's number. TakeName has to start at 1 here, since the empty name at 0 would
// match any text.
constexpr const char* kMonthNames[] = {"",       "January", "February", "March",     "April",   "May",     "June",
                                       "July",   "August",  "September", "October", "November", "December"};
// In the order of WeekdayOf's numbers, 0 for Sunday to 6 for Saturday: its result indexes this
// table and is compared with the index that TakeName gives.
constexpr const char* kWeekdayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The days that the calendar reform dropped: 4 October 1582 was followed by
// 15 October. The encoding gives them the numbers of 15 to 24 October.
bool DroppedAtTheReform(long year, long month, long day) {
    // Keeps 5 October 1582 from being taken for the 15th, whose number it would get.
    return year == 1582 && month == 10 && day >= 5 && day <= 14;
}

// These three know ASCII letters alone and ask no locale; other bytes pass through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The name among `names` (from `first` on) that `text` holds at `at`, in
// any case, cut to its first three letters when `abbreviated`: its index,
// with `at` moved past it, or -1. No name of a set begins another of the
// same set, so at most one matches.
long TakeName(std::string_view text, std::size_t& at, const char* const* names, long first, long count,
              bool abbreviated) {
    for (long i = first; i < count; ++i) {
        const std::string_view name(names[i]);
        const std::size_t length = abbreviated ? 3 : name.size();
        // `at` must not lie past the end of the text, or this difference wraps round to a huge
        // size.
        if (text.size() - at < length) continue;
        bool same = true;
        // An abbreviated name compares three letters and looks no further: %b takes "Jun" of
        // "June" and leaves the "e" for the next step, where a literal blank would refuse it.
        for (std::size_t k = 0; k < length && same; ++k) same = Lower(text[at + k]) == Lower(name[k]);
        if (same) {
            at += length;
            return i;
        }
    }
    return -1;
}

// One to `most` digits, exactly `most` when `exact`, and no digit after
// them unless `exact`; their value, with `at` moved past them, or -1.
// Inline at each of its calls: it is most of the step reader's work.
[[gnu::always_inline]] inline long TakeDigits(std::string_view text, std::size_t& at, std::size_t most, bool exact) {
    const std::size_t start = at;
    long value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - start < most) {
        value = value * 10 + (text[at] - '0');  // at most 99999
        ++at;
    }
    const std::size_t length = at - start;
    // At full width a field that comes short is refused: "5" is no two-digit month when the day's
    // digits follow at once.
    if (length == 0 || (exact && length != most)) return -1;
    // Too many digits fail rather than split: "123" is no month 12 with a 3 left over. At full
    // width the digits that follow belong to the next field, so they are let be.
    if (!exact && at < text.size() && IsDigit(text[at])) return -1;
    return value;
}

// The digits of a field, at its full width or not, as its row says: taken
// from the row when compiled, they are constants, and the loop unrolls.
template <DateField kField>
[[gnu::always_inline]] inline long TakeField(std::string_view text, std::size_t& at, bool fullWidth) {
    constexpr const DateDirective& row = DirectiveOf(kField);
    // %Y thus takes up to five digits in %Y-%m-%d and exactly four in %Y%m%d.
    return TakeDigits(text, at, fullWidth ? row.fullWidthDigits : row.mostDigits, fullWidth);
}

// Whether two fields read their digits alike.
constexpr bool SameDigits(DateField one, DateField other) {
    // Lets SplitBySteps read six fields through one call of TakeField; the static_assert there
    // stops the build if their rows part ways.
    return DirectiveOf(one).mostDigits == DirectiveOf(other).mostDigits &&
           DirectiveOf(one).fullWidthDigits == DirectiveOf(other).fullWidthDigits;
}

// A zone offset of hours and minutes as hhmm, "-05:30" for -530.
std::string ZoneText(long hhmm) {
    // The number is hhmm and not minutes, so it is split by 100: 530 gives 5 and 30. The sign is
    // taken from the whole number, so that -30 still gives "-00:30".
    const long size = hhmm < 0 ? -hhmm : hhmm;
    std::string text(1, hhmm < 0 ? '-' : '+');
    PutNumber(text, static_cast<unsigned>(size / 100), 2);
    text += ':';
    PutNumber(text, static_cast<unsigned>(size % 100), 2);
    return text;
}

// The largest zone offset read, in minutes: the offsets in use run from
// -12:00 to +14:00.
constexpr long kMostZoneMinutes = 14L * 60;

// What a field of digits right after a piece must be told from: a piece
// that starts with a digit is read at its full width when it follows one
// that ends with a digit.
bool StartsWithDigits(const DateDirective& directive) { return directive.mostDigits > 0; }

// What a part is called in the messages that refuse a format: "year".
const char* PartName(DatePart part) {
    // No default, so that -Wswitch points here when DatePart gets a new member.
    switch (part) {
    case DatePart::kNone: return "percent sign";
    case DatePart::kYear: return "year";
    case DatePart::kMonth: return "month";
    case DatePart::kDay: return "day";
    case DatePart::kWeekday: return "weekday";
    case DatePart::kHour: return "hour";
    case DatePart::kMeridiem: return "AM or PM";
    case DatePart::kMinute: return "minute";
    case DatePart::kSecond: return "second";
    case DatePart::kZone: return "zone";
    }
    return "";
}

// The parts in the order a format's faults are named; the first three each
// format needs.
constexpr DatePart kParts[] = {DatePart::kYear,   DatePart::kMonth,    DatePart::kDay,
                               DatePart::kWeekday, DatePart::kHour,    DatePart::kMeridiem,
                               DatePart::kMinute, DatePart::kSecond,   DatePart::kZone};
// Counts from the front of kParts, so moving a part into or out of the first three changes what a
// format must hold.
constexpr std::size_t kNeededParts = 3;

}  // namespace

// Works in passes, and a later one counts on those before it: characters become steps, then
// clashing, lone and lacking directives are refused, then blanks at the ends, and last each field
// is judged with the step after it. `why` is written only on failure and names the first fault
// found.
std::optional<DateFormat> DateFormat::Compile(std::string_view pattern, std::string& why) {
    const std::string quoted = ": '" + std::string(pattern) + "'";
    std::vector<Step> steps;
    // How often each directive came.
    int seen[std::size(kDateDirectives)] = {};
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            // The row number 0 means nothing for a plain character, so whoever uses what a row
            // says must rule out kLiteral first.
            steps.push_back({DateField::kLiteral, pattern[i], false, false, 0});
            continue;
        }
        // Moves on to the directive's letter, which the loop's own increment then steps over.
        if (++i == pattern.size()) {
            why = "a date format ends in a lone %";
            return std::nullopt;
        }
        const DateDirective* const directive = FindDateDirective(pattern[i]);
        if (directive == nullptr) {
            why = "a date format knows " + DateDirectivesListed() + ", not %" + pattern[i];
            return std::nullopt;
        }
        // The distance from the table's start is the row's index, which `seen` and the steps use
        // from here on.
        const auto row = static_cast<std::uint8_t>(directive - kDateDirectives);
        if (directive->field == DateField::kLiteral) {
            // %% leaves before the count, as it may come again and again; its step matches the
            // percent sign like any other character.
            steps.push_back({DateField::kLiteral, directive->letter, false, false, row});
            continue;
        }
        // Catches the same letter twice. Two letters for one part, such as %m and %b, are caught
        // after the loop, once the whole format is known.
        if (++seen[row] == 2) {
            why = std::string("a date format holds %") + pattern[i] + " once, not twice" + quoted;
            return std::nullopt;
        }
        steps.push_back({directive->field, 0, false, false, row});
    }
    const auto has = [&seen](std::size_t row) { return seen[row] > 0; };
    // How many directives of a part the format holds, or the table has.
    const auto count = [&seen](DatePart part, bool inTable) {
        int directives = 0;
        for (std::size_t row = 0; row < std::size(kDateDirectives); ++row) {
            directives += kDateDirectives[row].part == part && (inTable || seen[row] > 0) ? 1 : 0;
        }
        return directives;
    };
    for (const DatePart part : kParts) {
        // No directive came twice by now, so more than one means different letters. The table has
        // two for a year, so %Y with %y ends in "not both"; it has more for a month, so %m with %b
        // ends in "not two".
        if (count(part, false) > 1) {
            why = std::string("a date format holds one ") + PartName(part) + ", " + DateDirectivesFor(part) +
                  (count(part, true) == 2 ? ", not both" : ", not two") + quoted;
            return std::nullopt;
        }
    }
    for (std::size_t row = 0; row < std::size(kDateDirectives); ++row) {
        const DateDirective& directive = kDateDirectives[row];
        if (has(row) && directive.needs != 0 && !has(FindDateDirective(directive.needs) - kDateDirectives)) {
            why = directive.needsWhy + quoted;
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < kNeededParts; ++i) {
        if (count(kParts[i], false) == 0) {
            const char* const name = PartName(kParts[i]);
            why = std::string("a date format needs a ") + name + ", " + DateDirectivesFor(kParts[i]) + quoted;
            return std::nullopt;
        }
    }
    // front() and back() need a pattern that is not empty; an empty one has already failed for
    // want of a year.
    if (IsBlank(pattern.front()) || IsBlank(pattern.back())) {
        why = "a date format cannot start or end with a blank, since blanks around a date are read as no part of it" +
              quoted;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Step& step = steps[i];
        if (step.field == DateField::kLiteral) continue;
        const DateDirective& directive = kDateDirectives[step.directive];
        const Step* next = i + 1 < steps.size() ? &steps[i + 1] : nullptr;
        // With %d1, the text "51" would be read whole as the day, and no 1 would be left for the
        // literal.
        if (next != nullptr && next->field == DateField::kLiteral && IsDigit(next->literal) &&
            directive.endsWithDigits) {
            why = "a digit right after a field of a date format cannot be told from the field's own digits" + quoted;
            return std::nullopt;
        }
        // A zone's name is all the letters there are.
        if (step.field == DateField::kZoneName && next != nullptr &&
            (next->field == DateField::kLiteral ? IsLetter(next->literal)
                                                : kDateDirectives[next->directive].mostDigits == 0)) {
            // A next field that takes no digits is refused too: the zone name's run of letters
            // would swallow a month name.
            why = "a letter right after %Z cannot be told from the zone name's own letters" + quoted;
            return std::nullopt;
        }
        const bool digitsFollow = next != nullptr && next->field != DateField::kLiteral &&
                                  StartsWithDigits(kDateDirectives[next->directive]);
        // Comes before the width is set, so a field whose row gives such a reason, as %y's does,
        // gets no full width.
        if (digitsFollow && directive.digitsAfter != nullptr) {
            why = directive.digitsAfter + quoted;
            return std::nullopt;
        }
        // In %Y%m%d the year is followed by digits and takes exactly four, the month takes exactly
        // two, and the day, being last, may have one or two: "2024065" is 5 June 2024.
        step.fullWidth = digitsFollow && StartsWithDigits(directive);
        // A fraction is ".250" or ",250", unless the format itself puts a
        // "." or "," there, which is then a literal.
        step.fraction = step.field == DateField::kSecond && !step.fullWidth &&
                        !(next != nullptr && next->field == DateField::kLiteral &&
                          (next->literal == '.' || next->literal == ','));
    }
    DateFormat format(std::string(pattern), std::move(steps));
    format.iso_ = pattern == "%Y-%m-%d";
    // Holds until a field turns up that the lean reader does not take: one %H or %b sends the
    // whole format to ReadStepByStep.
    format.numeric_ = true;
    for (const Step& step : format.steps_) {
        const DateDirective& directive = kDateDirectives[step.directive];
        const bool literal = step.field == DateField::kLiteral;
        format.shortYear_ = format.shortYear_ || step.field == DateField::kShortYear;
        format.shortYearAtFullWidth_ =
            format.shortYearAtFullWidth_ || (step.field == DateField::kShortYear && step.fullWidth);
        format.numeric_ = format.numeric_ && (literal || directive.numeric);
        format.rewritesMore_ = format.rewritesMore_ || (!literal && directive.rewritten);
    }
    std::vector<FixedWidthDate::Piece> pieces(format.steps_.size());
    // FixedWidthDate is given the field and the literal of each step, but not the widths settled
    // above.
    std::transform(format.steps_.begin(), format.steps_.end(), pieces.begin(),
                   [](const Step& step) { return FixedWidthDate::Piece{step.field, step.literal}; });
    format.fixedWidth_ = FixedWidthDate::Of(pieces);
    return format;
}

const DateFormat& DateFormat::Iso() {
    static const DateFormat iso = [] {
        std::string why;
        // Taken without a check, since this constant pattern passes every test in Compile. The
        // static is made once, at the first call, even with several threads.
        return *Compile("%Y-%m-%d", why);
    }();
    return iso;
}

// Walks the text once and gives false at the first step that does not fit. It splits but does not
// judge: a month 13 or an hour 99 passes here and is refused by ReadStepByStep. After a false,
// `fields` may be partly filled and must not be used.
bool DateFormat::SplitBySteps(std::string_view text, Fields& fields) const {
    // -1 marks a part that the text did not give, and it passes the later range checks. The flags
    // zone, hour12 and twoDigitYear are not reset here, so the caller must hand in fresh Fields.
    fields.weekday = -1;
    fields.hour = -1;
    fields.minute = -1;
    fields.second = -1;
    std::size_t at = 0;
    for (const Step& step : steps_) {
        long value = 0;
        switch (step.field) {
        case DateField::kLiteral:
            if (at >= text.size() || text[at] != step.literal) return false;
            ++at;
            continue;
        case DateField::kYear: {
            const bool negative = at < text.size() && text[at] == '-';
            at += negative ? 1 : 0;
            // Taken after the sign, so that the marked range holds digits alone: ShapeFault counts
            // them, and RewriteDate replaces them.
            const std::size_t start = at;
            value = TakeField<DateField::kYear>(text, at, step.fullWidth);
            // Five digits only for the years beyond 9999, never "01960".
            if (value < 0 || (at - start == 5 && text[start] == '0')) return false;
            fields.parts.year = negative ? -value : value;
            fields.parts.yearBegin = start;
            fields.parts.yearEnd = at;
            continue;
        }
        case DateField::kShortYear: {
            const std::size_t start = at;
            // Takes up to four digits and sorts out the lengths afterwards, so that one and three
            // digits are refused.
            value = TakeField<DateField::kShortYear>(text, at, step.fullWidth);
            // Two digits, 19yy, or four, the year as ufhost writes it back.
            if (value < 0 || (at - start != 2 && at - start != 4)) return false;
            fields.twoDigitYear = at - start == 2;
            // "60" gives 1960, and so does "1960": a value that was written back with four digits
            // reads as the same year again.
            fields.parts.year = fields.twoDigitYear ? 1900 + value : value;
            fields.parts.yearBegin = start;
            fields.parts.yearEnd = at;
            continue;
        }
        case DateField::kMonthAbbreviated:
        case DateField::kMonthName:
            fields.parts.month = TakeName(text, at, kMonthNames, 1, 13, step.field == DateField::kMonthAbbreviated);
            if (fields.parts.month < 0) return false;
            continue;
        case DateField::kWeekdayAbbreviated:
        case DateField::kWeekdayName:
            // Both ends are kept for RewriteDate, which puts the moved date's weekday in this
            // place.
            fields.weekdayBegin = at;
            fields.weekday = TakeName(text, at, kWeekdayNames, 0, 7, step.field == DateField::kWeekdayAbbreviated);
            if (fields.weekday < 0) return false;
            fields.weekdayEnd = at;
            continue;
        case DateField::kMeridiem:
            // Checks that AM or PM stands there, in any case, but keeps no record of which: a Date
            // has no time, and the hour is judged by its range of 1 to 12 alone.
            if (text.size() - at < 2 || Lower(text[at + 1]) != 'm') return false;
            if (Lower(text[at]) != 'a' && Lower(text[at]) != 'p') return false;
            at += 2;
            continue;
        case DateField::kZoneName: {
            const std::size_t start = at;
            while (at < text.size() && IsLetter(text[at])) ++at;
            // One letter is enough, and any run of letters passes: the name is neither looked up
            // nor kept.
            if (at == start) return false;
            continue;
        }
        case DateField::kDaySpaced:
            // " 5" as C's time layout pads it, or "5" and "05".
            if (at + 1 < text.size() && text[at] == ' ' && IsDigit(text[at + 1])) {
                ++at;
                // One digit after the blank, so " 5" is read and " 12" is refused, unless a field
                // of digits follows and takes the 2.
                value = TakeDigits(text, at, 1, step.fullWidth);
            } else {
                value = TakeField<DateField::kDaySpaced>(text, at, step.fullWidth);
            }
            if (value < 0) return false;
            fields.parts.day = value;
            continue;
        case DateField::kZone: {
            if (at < text.size() && text[at] == 'Z') {
                ++at;
                fields.zone = true;
                fields.zoneHhmm = 0;
                continue;
            }
            if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
            const bool negative = text[at++] == '-';
            // Exactly two digits, and more may follow at once, as +0530 needs. "+5" is refused.
            const long hours = TakeDigits(text, at, 2, true);
            if (hours < 0) return false;
            long minutes = 0;
            // The colon is taken only with a digit behind it, so that a colon that the format
            // itself has after %z is left for its own step.
            if (at + 1 < text.size() && text[at] == ':' && IsDigit(text[at + 1])) ++at;
            // Minutes may be left out, but one digit of them is refused: "+05:3" gives -1 here.
            if (at < text.size() && IsDigit(text[at])) minutes = TakeDigits(text, at, 2, true);
            if (minutes < 0) return false;
            fields.zone = true;
            // One signed number in the form hhmm, +05:30 as 530 and -05:30 as -530, which
            // ReadStepByStep splits by 100 and ZoneText prints.
            fields.zoneHhmm = (negative ? -1 : 1) * (hours * 100 + minutes);
            continue;
        }
        // Read alike, as their rows say.
        case DateField::kMonth:
        case DateField::kDay:
        case DateField::kHour:
        case DateField::kHour12:
        case DateField::kMinute:
        case DateField::kSecond: break;
        }
        // Holds the single call below to the rows: with other widths for one of these fields it
        // would read that field wrongly, so the build stops instead.
        static_assert(SameDigits(DateField::kMonth, DateField::kDay) && SameDigits(DateField::kMonth, DateField::kHour) &&
                      SameDigits(DateField::kMonth, DateField::kHour12) &&
                      SameDigits(DateField::kMonth, DateField::kMinute) &&
                      SameDigits(DateField::kMonth, DateField::kSecond));
        value = TakeField<DateField::kMonth>(text, at, step.fullWidth);
        if (value < 0) return false;
        // Puts the number where its field belongs. The fields read above do not come this far, but
        // are named so that -Wswitch still reports a new one.
        switch (step.field) {
        case DateField::kMonth: fields.parts.month = value; break;
        case DateField::kDay: fields.parts.day = value; break;
        case DateField::kHour:
        case DateField::kHour12:
            fields.hour = value;
            // Both kinds of hour share one place, and this flag says which range applies later, 1
            // to 12 or 0 to 23.
            fields.hour12 = step.field == DateField::kHour12;
            break;
        case DateField::kMinute: fields.minute = value; break;
        case DateField::kSecond:
            fields.second = value;
            // A mark with no digit after it is not taken, so "12:30:45." keeps its last character
            // unread and fails at the end.
            if (step.fraction && at + 1 < text.size() && (text[at] == '.' || text[at] == ',') &&
                IsDigit(text[at + 1])) {
                const std::size_t start = ++at;
                while (at < text.size() && IsDigit(text[at])) ++at;
                // The fraction is skipped and not kept, and more than nine digits of it are
                // refused.
                if (at - start > 9) return false;
            }
            break;
        case DateField::kLiteral:
        case DateField::kYear:
        case DateField::kShortYear:
        case DateField::kMonthAbbreviated:
        case DateField::kMonthName:
        case DateField::kWeekdayAbbreviated:
        case DateField::kWeekdayName:
        case DateField::kMeridiem:
        case DateField::kZone:
        case DateField::kZoneName:
        case DateField::kDaySpaced: return false;  // each read above
        }
    }
    // Whatever is left over makes the text no date, as the "x" of "2024-06-07x" does.
    return at == text.size();
}

// Inline in ReadNumeric, as it was when its digits were written here: a
// call between them costs the lean reader a few percent.
[[gnu::always_inline]] inline bool DateFormat::SplitNumeric(std::string_view text, DateParts& parts,
                                                            bool& twoDigitYear) const {
    // The same reading as SplitBySteps gives these steps, field by field.
    std::size_t at = 0;
    // The two splitters have to be changed together: which of them reads a %Y, %y, %m or %d
    // depends on the other fields of the format, and the same text must not pass one and fail the
    // other.
    const std::size_t size = text.size();
    for (const Step& step : steps_) {
        // Literals first and apart, as half the steps are: the switch is
        // then over fields alone.
        if (step.field == DateField::kLiteral) {
            if (at >= size || text[at] != step.literal) return false;
            ++at;
            continue;
        }
        switch (step.field) {
        case DateField::kYear: {
            const bool negative = at < size && text[at] == '-';
            at += negative ? 1 : 0;
            const std::size_t start = at;
            const long value = TakeField<DateField::kYear>(text, at, step.fullWidth);
            // "12024" passes and "01960" fails.
            if (value < 0 || (at - start == 5 && text[start] == '0')) return false;
            parts.year = negative ? -value : value;
            parts.yearBegin = start;
            parts.yearEnd = at;
            break;
        }
        case DateField::kShortYear: {
            const std::size_t start = at;
            const long value = TakeField<DateField::kShortYear>(text, at, step.fullWidth);
            if (value < 0 || (at - start != 2 && at - start != 4)) return false;
            twoDigitYear = at - start == 2;
            parts.year = twoDigitYear ? 1900 + value : value;
            parts.yearBegin = start;
            parts.yearEnd = at;
            break;
        }
        case DateField::kMonth:
            // A failed field leaves its -1 in `parts`, which ReadNumeric then drops with the rest.
            parts.month = TakeField<DateField::kMonth>(text, at, step.fullWidth);
            if (parts.month < 0) return false;
            break;
        case DateField::kDay:
            parts.day = TakeField<DateField::kDay>(text, at, step.fullWidth);
            if (parts.day < 0) return false;
            break;
        // Not in a numeric format: ReadStepByStep reads them.
        case DateField::kLiteral:
        case DateField::kMonthAbbreviated:
        case DateField::kMonthName:
        case DateField::kWeekdayAbbreviated:
        case DateField::kWeekdayName:
        case DateField::kHour:
        case DateField::kHour12:
        case DateField::kMeridiem:
        case DateField::kMinute:
        case DateField::kSecond:
        case DateField::kZone:
        case DateField::kZoneName:
        case DateField::kDaySpaced: return false;
        }
    }
    return at == size;
}

// Looks at how the date was written, before or apart from the calendar. Under %y, "00-00-00" has
// become the year 1900, so twoDigitYear is what tells it from a written 1900. Under %Y the digits
// are counted, not the value: "04" is refused, and "0004" is the year 4.
std::optional<DateFault> DateFormat::ShapeFault(const DateParts& parts, bool twoDigitYear) const {
    // Nothing but zeros: the date that some databases write for none.
    if (parts.month == 0 && parts.day == 0 && (parts.year == 0 || (twoDigitYear && parts.year == 1900))) {
        return DateFault::kZeroDate;
    }
    // %Y reads the year as written: "04" would be the year 4, which no
    // export means (a year before 1, "-44", is written so).
    if (!shortYear_ && parts.year > 0 && parts.yearEnd - parts.yearBegin <= 2) return DateFault::kShortYearInY;
    return std::nullopt;
}

// Must give the kinds and faults that ReadStepByStep would give for the same text. It asks the
// calendar first, so that an ordinary date skips ShapeFault, and puts the faults back in the step
// reader's order when something is wrong.
DateReading DateFormat::ReadNumeric(std::string_view text, std::size_t offset) const {
    DateReading reading{};
    bool twoDigitYear = false;
    // Split apart from the reading, which keeps none of a text that is no
    // date of the shape, as the full path keeps none.
    DateParts parts{};
    if (!SplitNumeric(text, parts, twoDigitYear)) {
        reading.kind = DateReading::Kind::kNotADate;
        return reading;
    }
    reading.parts = parts;
    // The text came without its leading blanks, so their number is added: a year at 0 behind two
    // blanks lies at 2 in the caller's value.
    reading.parts.yearBegin += offset;
    reading.parts.yearEnd += offset;
    reading.extras.twoDigitYear = twoDigitYear;
    const auto dayNumber = DateFromParts(parts.year, parts.month, parts.day);
    // A year below 100 may be %Y's of one or two digits, or a zero date's,
    // which the shape itself fails: looked at only then.
    if (!dayNumber || parts.year < 100) [[unlikely]] {
        const auto shapeFault = ShapeFault(parts, twoDigitYear);
        // A year below 100 with no fault goes on as a date: "0044-03-15" is one.
        if (!dayNumber || shapeFault) {
            // The faults of the shape first, as the step reader names them.
            const bool centuryLeapDay = twoDigitYear && parts.year == 1900 && parts.month == 2 && parts.day == 29;
            // The parts stay in the reading, since WhyNotADate names them in its message.
            reading.kind = DateReading::Kind::kNoSuchDate;
            reading.dayNumber = kInvalidDay;
            // 29 February with the year "00" gets a fault of its own, because its message can then
            // point to 2000, which has that day.
            reading.extras.fault =
                shapeFault.value_or(centuryLeapDay ? DateFault::kCenturyLeapDay : DateFault::kCalendar);
            return reading;
        }
    }
    reading.kind = DateReading::Kind::kDate;
    reading.dayNumber = *dayNumber;
    return reading;
}

// `text` must come without blanks around it, and `offset` is where it starts in the whole value.
// Compile has settled which reader serves the format.
DateReading DateFormat::Read(std::string_view text, std::size_t offset) const {
    return numeric_ ? ReadNumeric(text, offset) : ReadStepByStep(text, offset);
}

// Judges the parts in a fixed order and names the first fault: shape, calendar, hour, minute,
// second, zone, weekday. The kind is set to kNoSuchDate early, so that a fault found at any check
// can return the reading as it stands.
DateReading DateFormat::ReadStepByStep(std::string_view text, std::size_t offset) const {
    DateReading reading{};
    Fields fields{};
    if (!SplitBySteps(text, fields)) {
        reading.kind = DateReading::Kind::kNotADate;
        return reading;
    }
    reading.kind = DateReading::Kind::kNoSuchDate;
    reading.parts = fields.parts;
    reading.parts.yearBegin += offset;
    reading.parts.yearEnd += offset;
    reading.extras.twoDigitYear = fields.twoDigitYear;
    // Without a weekday the two ends are left equal, by which RewriteDate knows that there is no
    // name to change.
    if (fields.weekday >= 0) {
        reading.extras.weekdayBegin = fields.weekdayBegin + offset;
        reading.extras.weekdayEnd = fields.weekdayEnd + offset;
    }
    reading.dayNumber = kInvalidDay;
    // `value` is the number that the message will show, in the form the field was read in; the
    // faults of the date itself pass 0, as their messages use the parts.
    const auto fault = [&reading](DateFault why, long value) {
        reading.extras.fault = why;
        reading.extras.faultValue = value;
        return reading;
    };
    const DateParts& parts = fields.parts;
    if (const auto shape = ShapeFault(parts, fields.twoDigitYear)) return fault(*shape, 0);
    const auto dayNumber = DateFromParts(parts.year, parts.month, parts.day);
    if (!dayNumber) {
        const bool centuryLeapDay = fields.twoDigitYear && parts.year == 1900 && parts.month == 2 && parts.day == 29;
        return fault(centuryLeapDay ? DateFault::kCenturyLeapDay : DateFault::kCalendar, 0);
    }
    if (fields.hour12 && (fields.hour < 1 || fields.hour > 12)) return fault(DateFault::kHour12, fields.hour);
    if (!fields.hour12 && fields.hour > 23) return fault(DateFault::kHour, fields.hour);
    if (fields.minute > 59) return fault(DateFault::kMinute, fields.minute);
    // 60 passes for a leap second, whatever the hour and minute are.
    if (fields.second > 60) return fault(DateFault::kSecond, fields.second);
    if (fields.zone) {
        // Judged without its sign, so the limit is the same both ways: +14:00 is 14 * 60 = 840
        // minutes and passes, -14:30 is 870 and fails, and +05:75 fails by its minutes.
        const long hhmm = fields.zoneHhmm < 0 ? -fields.zoneHhmm : fields.zoneHhmm;
        if (hhmm % 100 > 59 || hhmm / 100 * 60 + hhmm % 100 > kMostZoneMinutes) {
            return fault(DateFault::kZone, fields.zoneHhmm);
        }
    }
    // Comes last because it needs a day number: "Fri" with 6 June 2024, a Thursday, is refused
    // here.
    if (fields.weekday >= 0 && fields.weekday != WeekdayOf(*dayNumber)) return fault(DateFault::kWeekday, fields.weekday);
    reading.kind = DateReading::Kind::kDate;
    reading.dayNumber = *dayNumber;
    return reading;
}

// Appends the date to `out`. It gives false for a year that the format could not read back, and
// does so before it has put anything, so `out` is then unchanged.
bool DateFormat::Write(const Ymd& date, std::string& out) const {
    // The sign is turned in an int, where even the lowest 16-bit year, -32768, has a positive.
    const unsigned year = static_cast<unsigned>(date.year < 0 ? -static_cast<int>(date.year) : date.year);
    const bool fullWidthYear = std::any_of(steps_.begin(), steps_.end(), [](const Step& step) {
        return step.field == DateField::kYear && step.fullWidth;
    });
    // The reader takes exactly four digits there: "120240607" would be read as the year 1202 and
    // the month 40.
    if (fullWidthYear && year > 9999) return false;
    // %y's reader takes no sign and at most four digits.
    if (shortYear_ && (date.year < 1 || date.year > 9999)) return false;
    const auto day = DateFromParts(date.year, date.month, date.day);
    // A date that the calendar lacks is still written; 0 keeps the index into kWeekdayNames within
    // range for it.
    const int weekday = day ? WeekdayOf(*day) : 0;
    const auto name = [&out](const char* full, bool abbreviated) {
        out.append(full, abbreviated ? 3 : std::strlen(full));
    };
    for (const Step& step : steps_) {
        const DateDirective& directive = kDateDirectives[step.directive];
        switch (step.field) {
        case DateField::kLiteral: out += step.literal; break;
        case DateField::kYear:
            if (date.year < 0) out += '-';
            // At least four digits, so the year 44 becomes "0044": as "44" it would be refused
            // when read back, as a short year.
            PutNumber(out, year, directive.writtenDigits);
            break;
        case DateField::kShortYear: PutNumber(out, year, directive.writtenDigits); break;
        case DateField::kMonth: PutNumber(out, date.month, directive.writtenDigits); break;
        case DateField::kMonthAbbreviated:
        case DateField::kMonthName:
            // A month the calendar lacks has no name: its number stands,
            // as it reads back as no date either way.
            if (date.month >= 1 && date.month <= 12) {
                name(kMonthNames[date.month], step.field == DateField::kMonthAbbreviated);
            } else {
                PutNumber(out, date.month, 2);
            }
            break;
        case DateField::kDay: PutNumber(out, date.day, directive.writtenDigits); break;
        case DateField::kDaySpaced:
            // First in the format, a space would be read as a blank around
            // the date: a zero pads it there where another field follows.
            if (&step != &steps_.front()) {
                // 5 becomes " 5" and 12 stays as it is, two characters either way.
                if (date.day < 10) out += ' ';
                PutNumber(out, date.day, 1);
            } else {
                PutNumber(out, date.day, step.fullWidth ? 2 : 1);
            }
            break;
        case DateField::kWeekdayAbbreviated:
        case DateField::kWeekdayName: name(kWeekdayNames[weekday], step.field == DateField::kWeekdayAbbreviated); break;
        // A Date has no time or zone: midnight, at +00:00.
        case DateField::kHour:
        case DateField::kHour12:
        case DateField::kMeridiem:
        case DateField::kMinute:
        case DateField::kSecond:
        case DateField::kZone:
        // The rows agree on midnight: "00" on a 24-hour clock, "12" with "AM" on the other.
        case DateField::kZoneName: out += directive.written; break;
        }
    }
    return true;
}

// The flags are read in the initialisers, which run before the body moves `format` away.
DateFormats::DateFormats(DateFormat format)
    : iso_(format.IsIso()), rewritesMore_(format.RewritesMore()), fixedWidth_(format.FixedWidth()) {
    formats_.push_back(std::move(format));
}

// One bad pattern fails the whole list, with `why` as DateFormat::Compile left it. The order given
// is kept, because reading tries the formats in that order.
std::optional<DateFormats> DateFormats::Compile(const std::vector<std::string>& patterns, std::string& why) {
    if (patterns.empty()) {
        why = "no date format given";
        return std::nullopt;
    }
    DateFormats formats;
    for (const std::string& pattern : patterns) {
        auto format = DateFormat::Compile(pattern, why);
        if (!format) return std::nullopt;
        // One such format is enough, as it may be the one that reads a given value.
        formats.rewritesMore_ = formats.rewritesMore_ || format->RewritesMore();
        formats.formats_.push_back(std::move(*format));
    }
    // A second format could accept values that are no ISO date, so the mark holds for a single
    // format alone.
    formats.iso_ = formats.formats_.size() == 1 && formats.formats_.front().IsIso();
    formats.fixedWidth_ = formats.formats_.front().FixedWidth();
    return formats;
}

const DateFormats& DateFormats::Iso() {
    static const DateFormats iso(DateFormat::Iso());
    return iso;
}

std::string DateFormats::Described() const {
    std::string described;
    for (const DateFormat& format : formats_) {
        if (!described.empty()) described += " or ";
        described += format.Described();
    }
    return described;
}

// The ranges are tested before the casts, which would fold a number that is too large: 67560 would
// turn into the year 2024 as 16 bits. Month 0, day 0 and days past the end of a month get through
// to the calendar's own check, which decides on them.
std::optional<DayNumber> DateFromParts(long year, long month, long day) {
    if (year == 0 || year < INT16_MIN || year > INT16_MAX || month < 0 || month > 12 || day < 0 || day > 31 ||
        DroppedAtTheReform(year, month, day)) {
        return std::nullopt;
    }
    // The check that writes nothing: values may be read on several threads.
    const DayNumber dayNumber = StatelessCheckedDayFromYmd(
        static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day));
    if (dayNumber == kInvalidDay) return std::nullopt;
    return dayNumber;
}

// Goes from year to month to day, so that a later message can count on the earlier parts:
// kMonthNames is indexed only once the month is known to be 1 to 12.
std::string WhyNotADate(long year, long month, long day) {
    if (year == 0 || year < kFirstValidYear || year > INT16_MAX) {
        return "the year is outside -4713..32767, and there is no year 0";
    }
    if (month < 1 || month > 12) return "there is no month " + std::to_string(month);
    if (DroppedAtTheReform(year, month, day)) {
        return "5 to 14 October 1582 do not exist: the calendar reform went from 4 to 15 October";
    }
    if (day < 1) return "there is no day " + std::to_string(day);
    // The month's length by the library's own rule: the last day it accepts.
    long length = 31;
    while (length > 28 && DateFromParts(year, month, length) == std::nullopt) --length;
    // For February 2023 the calendar refuses 31, 30 and 29, and the loop stops at 28 without
    // asking, so day 29 gives "February has 28 days in 2023".
    if (day > length) {
        return std::string(kMonthNames[month]) + " has " + std::to_string(length) + " days in " + std::to_string(year);
    }
    // Left for a day within its month's length, where no single part can be blamed.
    return "the calendar has no such day";
}

// Words the faults that the numbers of the date alone do not show. kCalendar, and a weekday that
// cannot be named, go on to the overload that looks at year, month and day.
std::string WhyNotADate(const DateReading& reading) {
    const DateParts& parts = reading.parts;
    const long value = reading.extras.faultValue;
    switch (reading.extras.fault) {
    case DateFault::kCalendar: break;
    case DateFault::kZeroDate: return "a zero date, which stands for no date in some databases";
    case DateFault::kShortYearInY: {
        std::string digits = std::to_string(parts.year < 0 ? -parts.year : parts.year);
        // Brings back the zero that was lost with the number: a year 4 read from "04" had two
        // digits and now prints one, so one "0" goes in front; read from "4" it gets none.
        digits.insert(0, std::min<std::size_t>(2, parts.yearEnd - parts.yearBegin) - std::min<std::size_t>(2, digits.size()), '0');
        return "%Y reads " + digits + " as the year " + std::to_string(parts.year) +
               ": for a year of two digits use %y, which reads it as 19" + (digits.size() < 2 ? "0" : "") + digits;
    }
    case DateFault::kCenturyLeapDay:
        return "%y reads 00 as 1900, which has no 29 February (2000 has one: write its year with four digits)";
    case DateFault::kHour: return "there is no hour " + std::to_string(value);
    case DateFault::kHour12: return "there is no hour " + std::to_string(value) + " on a 12-hour clock";
    case DateFault::kMinute: return "there is no minute " + std::to_string(value);
    case DateFault::kSecond: return "there is no second " + std::to_string(value) + " (60 is a leap second)";
    case DateFault::kZone: return "there is no zone offset " + ZoneText(value) + ": offsets run from -14:00 to +14:00";
    case DateFault::kWeekday: {
        // Worked out again, since a reading with a fault holds kInvalidDay as its day number.
        const auto day = DateFromParts(parts.year, parts.month, parts.day);
        // Guards the index into kWeekdayNames below.
        if (!day || value < 0 || value > 6) break;
        return std::to_string(parts.day) + " " + kMonthNames[parts.month] + " " + std::to_string(parts.year) +
               " is a " + kWeekdayNames[WeekdayOf(*day)] + ", not a " + kWeekdayNames[value];
    }
    }
    return WhyNotADate(parts.year, parts.month, parts.day);
}

// Copies `value` to `out` with a new year and, where one was read, a new weekday name; all other
// bytes stay as they were, blanks included. `reading` must come from this same `value`, as its
// offsets are used unchecked, and `day` is the moved date's number. `year` has to be at most 9999,
// since just its last four digits are put.
void RewriteDate(std::string_view value, const DateReading& reading, unsigned year, DayNumber day, std::string& out) {
    const char digits[4] = {static_cast<char>('0' + year / 1000 % 10), static_cast<char>('0' + year / 100 % 10),
                            static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10)};
    const std::size_t yearBegin = reading.parts.yearBegin;
    const std::size_t yearEnd = reading.parts.yearEnd;
    const std::size_t nameBegin = reading.extras.weekdayBegin;
    const std::size_t nameEnd = reading.extras.weekdayEnd;
    const auto putName = [&] {
        const std::string_view old = value.substr(nameBegin, nameEnd - nameBegin);
        const char* const full = kWeekdayNames[WeekdayOf(day)];
        // No weekday's full name has three letters, so an old name of three was an abbreviation,
        // and the new one is cut to match.
        const std::size_t length = old.size() == 3 ? 3 : std::strlen(full);
        for (std::size_t i = 0; i < length; ++i) {
            // Letter by letter, the case follows the old name, and past its end its last letter:
            // "FRIDAY" moved to a Saturday gives "SATURDAY", and "Fri" gives "Sat".
            const char asRead = old[std::min(i, old.size() - 1)];
            out += IsUpper(asRead) ? Upper(full[i]) : Lower(full[i]);
        }
    };
    // The branches differ in what comes first in the value, as `out` is filled from left to right.
    if (nameEnd == nameBegin) {
        out.append(value.data(), yearBegin);
        out.append(digits, sizeof digits);
        out.append(value.substr(yearEnd));
    } else if (nameBegin < yearBegin) {
        // In "Thu, 06 Jun 2024" the name is put first, then ", 06 Jun " as it stands, then the
        // year.
        out.append(value.data(), nameBegin);
        putName();
        out.append(value.substr(nameEnd, yearBegin - nameEnd));
        out.append(digits, sizeof digits);
        out.append(value.substr(yearEnd));
    } else {
        out.append(value.data(), yearBegin);
        out.append(digits, sizeof digits);
        out.append(value.substr(yearEnd, nameBegin - yearEnd));
        putName();
        out.append(value.substr(nameEnd));
    }
}

namespace date_text_detail {

namespace {
// The value without the blanks around it, and where it starts.
std::string_view Trimmed(std::string_view value, std::size_t& begin) {
    // In a value of blanks alone, `begin` runs to the end and the view is empty, which the callers
    // report as kBlank.
    begin = 0;
    std::size_t end = value.size();
    while (begin < end && IsBlank(value[begin])) ++begin;
    while (end > begin && IsBlank(value[end - 1])) --end;
    return value.substr(begin, end - begin);
}
}  // namespace

// The format sees the text without its blanks, and `begin` goes along so that the offsets in the
// reading fit the whole value.
DateReading ReadDateBySteps(std::string_view value, const DateFormat& format) {
    std::size_t begin = 0;
    const std::string_view text = Trimmed(value, begin);
    if (text.empty()) {
        DateReading reading{};
        reading.kind = DateReading::Kind::kBlank;
        return reading;
    }
    return format.Read(text, begin);
}

// The first format that gives a date wins. If none does, the result is the first reading that had
// a format's shape but named no such date, so that its fault can be explained, and kNotADate if no
// shape fitted.
DateReading ReadDateBySteps(std::string_view value, const DateFormats& formats) {
    std::size_t begin = 0;
    const std::string_view text = Trimmed(value, begin);
    DateReading first{};
    first.kind = DateReading::Kind::kNotADate;
    if (text.empty()) {
        first.kind = DateReading::Kind::kBlank;
        return first;
    }
    for (const DateFormat& format : formats.Formats()) {
        const DateReading reading = format.Read(text, begin);
        // A fitting shape alone does not end the search: with %m/%d/%Y first, "25/12/2024" fails
        // on its month, and a following %d/%m/%Y still reads it. "03/04/2024" fits both, so there
        // the order decides.
        if (reading.kind == DateReading::Kind::kDate) return reading;
        // Once `first` holds such a fault, later ones do not replace it.
        if (reading.kind == DateReading::Kind::kNoSuchDate && first.kind == DateReading::Kind::kNotADate) first = reading;
    }
    return first;
}

}  // namespace date_text_detail

}  // namespace ombrel::ufhost
