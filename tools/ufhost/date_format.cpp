/*
 * Compiles a pattern into a list of steps, which SplitBySteps follows to read a text and Write
 * follows to produce one. Formats are built through Compile, Iso's included, so the steps hold
 * year, month and day once each and a split that succeeds has set all three numbers. Splitting
 * checks the shape alone: 2023-02-31 gives month 2 and day 31, and whether there is such a day is
 * for the caller to find out.
 */
#include "tools/ufhost/date_format.h"

#include <utility>

namespace ombrel::ufhost {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An unsigned run of 1 to `most` digits at `at`.
std::optional<long> Digits(std::string_view text, std::size_t& at, std::size_t most) {
    // With `most` 2, the text 123 gives 12 and leaves `at` on the 3. The callers ask for six
    // digits at most, so the value cannot overflow a long.
    const std::size_t start = at;
    long value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - start < most) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == start) return std::nullopt;
    return value;
}

// n in decimal, at least `width` digits.
void PutNumber(std::string& out, unsigned n, std::size_t width) {
    // Digits are found lowest first and put out in reverse; ten places hold the largest 32-bit
    // number. At width 2, 7 becomes 07, while a number longer than the width is written whole.
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (std::size_t i = count; i < width; ++i) out += '0';
    while (count > 0) out += digits[--count];
}

}  // namespace

std::optional<DateFormat> DateFormat::Compile(std::string_view pattern, std::string& why) {
    std::vector<Step> steps;
    int years = 0;
    int months = 0;
    int days = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            steps.push_back({Piece::Literal, pattern[i]});
            continue;
        }
        if (++i == pattern.size()) {
            why = "a date format ends in a lone %";
            return std::nullopt;
        }
        switch (pattern[i]) {
        case 'Y': steps.push_back({Piece::Year, 0}); ++years; break;
        case 'm': steps.push_back({Piece::Month, 0}); ++months; break;
        case 'd': steps.push_back({Piece::Day, 0}); ++days; break;
        case '%': steps.push_back({Piece::Literal, '%'}); break;
        default:
            why = std::string("a date format knows %Y, %m, %d and %%, not %") + pattern[i];
            return std::nullopt;
        }
    }
    if (years != 1 || months != 1 || days != 1) {
        why = "a date format holds each of %Y, %m and %d once: '" + std::string(pattern) + "'";
        return std::nullopt;
    }
    DateFormat format(std::string(pattern), std::move(steps));
    // This flag sends Split to SplitIsoAtOnce first, so it may be true only for exactly this
    // pattern.
    format.iso_ = pattern == "%Y-%m-%d";
    return format;
}

const DateFormat& DateFormat::Iso() {
    static const DateFormat iso = [] {
        std::string why;
        // Dereferenced without a test, since this pattern holds each part once and so compiles.
        return *Compile("%Y-%m-%d", why);
    }();
    return iso;
}

std::optional<DateParts> DateFormat::SplitBySteps(std::string_view text) const {
    DateParts parts{};
    std::size_t at = 0;
    for (const Step& step : steps_) {
        if (step.piece == Piece::Literal) {
            if (at >= text.size() || text[at] != step.literal) return std::nullopt;
            ++at;
            continue;
        }
        // A minus sign belongs to the year only when the year's own step meets it: with %d-%m-%Y,
        // 01-02--5 uses two dashes as literals and the third makes the year -5.
        const bool negative = step.piece == Piece::Year && at < text.size() && text[at] == '-';
        at += negative ? 1 : 0;
        const auto value = Digits(text, at, step.piece == Piece::Year ? 6 : 2);
        if (!value) return std::nullopt;
        switch (step.piece) {
        case Piece::Year: parts.year = negative ? -*value : *value; break;
        case Piece::Month: parts.month = *value; break;
        case Piece::Day: parts.day = *value; break;
        case Piece::Literal: break;
        }
    }
    // Text left over is no match: 2024-06-151 ends its steps with the last 1 unread.
    if (at != text.size()) return std::nullopt;
    return parts;
}

void DateFormat::Write(const Ymd& date, std::string& out) const {
    for (const Step& step : steps_) {
        switch (step.piece) {
        case Piece::Literal: out += step.literal; break;
        case Piece::Year:
            if (date.year < 0) out += '-';
            // The sign is written apart from the digits, so it takes none of the four places: -44
            // becomes -0044.
            PutNumber(out, static_cast<unsigned>(date.year < 0 ? -date.year : date.year), 4);
            break;
        case Piece::Month: PutNumber(out, date.month, 2); break;
        case Piece::Day: PutNumber(out, date.day, 2); break;
        }
    }
}

}  // namespace ombrel::ufhost
