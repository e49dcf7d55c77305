/*
 * Turns a date pattern into a list of steps, then reads and writes dates by walking that list.
 * Compile refuses patterns that the later walks could not read unambiguously, so SplitBySteps and
 * Write rely on its checks and make none of their own on the pattern. Reading runs in three
 * stages: ReadDateBySteps trims blanks, Split yields bare numbers, and DateFromParts asks the
 * calendar whether they name a day. WhyNotADate goes over the same numbers to word a refusal.
 */
#include "tools/ufhost/values/date_text.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "calendar/checked_day_from_ymd.h"

namespace ombrel::ufhost {

namespace {

// n in decimal, at least `width` digits.
void PutNumber(std::string& out, unsigned n, std::size_t width) {
    // Ten digits hold the largest 32-bit unsigned number, 4294967295. They are gathered lowest
    // first and so put out backwards: 33 at width 4 gives two zeros, then 33.
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (std::size_t i = count; i < width; ++i) out += '0';
    while (count > 0) out += digits[--count];
}

// The empty entry at 0 lets a month's number from 1 to 12 be the index.
constexpr const char* kMonthNames[] = {"",       "January", "February", "March",     "April",   "May",     "June",
                                       "July",   "August",  "September", "October", "November", "December"};

// The days that the calendar reform dropped: 4 October 1582 was followed by
// 15 October. The encoding gives them the numbers of 15 to 24 October.
bool DroppedAtTheReform(long year, long month, long day) {
    return year == 1582 && month == 10 && day >= 5 && day <= 14;
}

}  // namespace

std::optional<DateFormat> DateFormat::Compile(std::string_view pattern, std::string& why) {
    std::vector<Step> steps;
    int years = 0;
    int months = 0;
    int days = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            steps.push_back({Piece::Literal, pattern[i], false});
            continue;
        }
        // Steps onto the directive's letter; the loop's own increment then passes it.
        if (++i == pattern.size()) {
            why = "a date format ends in a lone %";
            return std::nullopt;
        }
        switch (pattern[i]) {
        case 'Y': steps.push_back({Piece::Year, 0, false}); ++years; break;
        case 'm': steps.push_back({Piece::Month, 0, false}); ++months; break;
        case 'd': steps.push_back({Piece::Day, 0, false}); ++days; break;
        case '%': steps.push_back({Piece::Literal, '%', false}); break;
        default:
            why = std::string("a date format knows %Y, %m, %d and %%, not %") + pattern[i];
            return std::nullopt;
        }
    }
    // Must come before the look at the pattern's ends: an empty pattern has no fields and is
    // refused here, so front() and back() have a character to return.
    if (years != 1 || months != 1 || days != 1) {
        why = "a date format holds each of %Y, %m and %d once: '" + std::string(pattern) + "'";
        return std::nullopt;
    }
    if (IsBlank(pattern.front()) || IsBlank(pattern.back())) {
        why = "a date format cannot start or end with a blank, since blanks around a date are read as no part of it: '" +
              std::string(pattern) + "'";
        return std::nullopt;
    }
    // Settles how many digits each field takes, by what follows it. In %Y%m%d the year and the
    // month are followed by fields and become full width, so 20240105 splits as 2024, 01, 05. The
    // last step is not visited and keeps its variable width.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].piece == Piece::Literal) continue;
        const Step& next = steps[i + 1];
        if (next.piece == Piece::Literal && IsDigit(next.literal)) {
            why = "a digit right after a field of a date format cannot be told from the field's own digits: '" +
                  std::string(pattern) + "'";
            return std::nullopt;
        }
        steps[i].fullWidth = next.piece != Piece::Literal;
    }
    DateFormat format(std::string(pattern), std::move(steps));
    format.iso_ = pattern == "%Y-%m-%d";
    return format;
}

const DateFormat& DateFormat::Iso() {
    static const DateFormat iso = [] {
        std::string why;
        return *Compile("%Y-%m-%d", why);
    }();
    return iso;
}

// Goes through the text once and never backs up. The numbers are checked for their digits only: a
// month 13 passes here and is left to DateFromParts.
std::optional<DateParts> DateFormat::SplitBySteps(std::string_view text) const {
    DateParts parts{};
    std::size_t at = 0;
    for (const Step& step : steps_) {
        if (step.piece == Piece::Literal) {
            if (at >= text.size() || text[at] != step.literal) return std::nullopt;
            ++at;
            continue;
        }
        const bool year = step.piece == Piece::Year;
        // Only a year may carry a sign. With %d-%m-%Y, 15-03--44 reads as the year -44: the
        // literal step takes the first of the two hyphens, and this takes the second.
        const bool negative = year && at < text.size() && text[at] == '-';
        at += negative ? 1 : 0;
        const std::size_t start = at;
        const std::size_t most = step.fullWidth ? (year ? 4 : 2) : (year ? 5 : 2);
        long value = 0;
        while (at < text.size() && IsDigit(text[at]) && at - start < most) {
            value = value * 10 + (text[at] - '0');  // at most 99999
            ++at;
        }
        const std::size_t length = at - start;
        if (length == 0 || (step.fullWidth && length != most)) return std::nullopt;
        // A digit left over is a field longer than it may be.
        if (at < text.size() && IsDigit(text[at]) && !step.fullWidth) return std::nullopt;
        // A fifth digit is for years from 10000 on, so 02024 is refused, while 0099 is the year
        // 99.
        if (year && length == 5 && text[start] == '0') return std::nullopt;
        switch (step.piece) {
        case Piece::Year:
            parts.year = negative ? -value : value;
            // The span covers the digits without the sign: for -0044 at the start of the text it
            // is 1 to 5.
            parts.yearBegin = start;
            parts.yearEnd = at;
            break;
        case Piece::Month: parts.month = value; break;
        case Piece::Day: parts.day = value; break;
        case Piece::Literal: break;
        }
    }
    if (at != text.size()) return std::nullopt;
    return parts;
}

bool DateFormat::Write(const Ymd& date, std::string& out) const {
    const unsigned year = static_cast<unsigned>(date.year < 0 ? -static_cast<int>(date.year) : date.year);
    const bool fullWidthYear = std::any_of(steps_.begin(), steps_.end(),
                                           [](const Step& step) { return step.piece == Piece::Year && step.fullWidth; });
    // Five digits would not read back through a field of exactly four. Tested before the first
    // append, so that `out` is unchanged when this returns false.
    if (fullWidthYear && year > 9999) return false;
    for (const Step& step : steps_) {
        switch (step.piece) {
        case Piece::Literal: out += step.literal; break;
        case Piece::Year:
            if (date.year < 0) out += '-';
            PutNumber(out, year, 4);
            break;
        case Piece::Month: PutNumber(out, date.month, 2); break;
        case Piece::Day: PutNumber(out, date.day, 2); break;
        }
    }
    return true;
}

std::optional<DayNumber> DateFromParts(long year, long month, long day) {
    // The ranges are tested before the casts below narrow the numbers: a month of 65537 would
    // otherwise turn into 1. Month 0 and day 0 pass on to CheckedDayFromYmd.
    if (year == 0 || year < INT16_MIN || year > INT16_MAX || month < 0 || month > 12 || day < 0 || day > 31 ||
        DroppedAtTheReform(year, month, day)) {
        return std::nullopt;
    }
    const DayNumber dayNumber = CheckedDayFromYmd(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                                                  static_cast<std::uint16_t>(day));
    if (dayNumber == kInvalidDay) return std::nullopt;
    return dayNumber;
}

std::string WhyNotADate(long year, long month, long day) {
    if (year == 0 || year < kFirstValidYear || year > INT16_MAX) {
        return "the year is outside -4713..32767, and there is no year 0";
    }
    // Also keeps the month within kMonthNames, which is indexed below.
    if (month < 1 || month > 12) return "there is no month " + std::to_string(month);
    if (DroppedAtTheReform(year, month, day)) {
        return "5 to 14 October 1582 do not exist: the calendar reform went from 4 to 15 October";
    }
    if (day < 1) return "there is no day " + std::to_string(day);
    // The month's length by the library's own rule: the last day it accepts.
    long length = 31;
    while (length > 28 && DateFromParts(year, month, length) == std::nullopt) --length;
    if (day > length) {
        return std::string(kMonthNames[month]) + " has " + std::to_string(length) + " days in " + std::to_string(year);
    }
    return "the calendar has no such day";
}

namespace date_text_detail {

DateReading ReadDateBySteps(std::string_view value, const DateFormat& format) {
    DateReading reading{};
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && IsBlank(value[begin])) ++begin;
    while (end > begin && IsBlank(value[end - 1])) --end;
    if (begin == end) {
        reading.kind = DateReading::Kind::kBlank;
        return reading;
    }
    const auto parts = format.Split(value.substr(begin, end - begin));
    if (!parts) {
        reading.kind = DateReading::Kind::kNotADate;
        return reading;
    }
    reading.parts = *parts;
    // Split counted from the first character that is not blank; the positions are moved to count
    // from the start of `value`. With two blanks before 2024-01-05, 0 to 4 becomes 2 to 6.
    reading.parts.yearBegin += begin;
    reading.parts.yearEnd += begin;
    const auto dayNumber = DateFromParts(parts->year, parts->month, parts->day);
    // The parts are kept even when the calendar refuses them, so that a caller can hand them to
    // WhyNotADate.
    reading.kind = dayNumber ? DateReading::Kind::kDate : DateReading::Kind::kNoSuchDate;
    reading.dayNumber = dayNumber.value_or(kInvalidDay);
    return reading;
}

}  // namespace date_text_detail

}  // namespace ombrel::ufhost
