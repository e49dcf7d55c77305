// A date read plainly, for tests to hold ufhost's readers against: formats
// of %Y, %y, %m, %d, %% and literal characters only, read as the manual
// says, one field at a time by the run of digits that starts there, and the
// date checked by the plain calendar.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/plain_calendar.h"

namespace ombrel::test_support {

struct PlainDateReading {
    bool shape = false;  // of the format's shape
    long year = 0;
    long month = 0;
    long day = 0;
    std::size_t yearBegin = 0;  // where the year's digits lie, after a sign
    std::size_t yearEnd = 0;
    bool twoDigitYear = false;  // %y of two digits, the year 1900 + yy
    // For a year from kPlainFirstYear to kPlainLastYear, whether the date
    // exists; nothing beyond, which the plain calendar does not count.
    std::optional<bool> exists;
};

// `text`, without blanks around it, in `pattern`.
inline PlainDateReading PlainReadDate(std::string_view pattern, std::string_view text) {
    // The pattern as its pieces: a directive's letter, or 0 and a literal.
    struct Piece {
        char letter;
        char literal;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] != '%') {
            pieces.push_back({pattern[++i], 0});
        } else {
            pieces.push_back({0, pattern[i]});
            if (pattern[i] == '%') ++i;
        }
    }
    PlainDateReading reading;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t at = 0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const Piece& piece = pieces[p];
        if (piece.letter == 0) {
            if (at >= text.size() || text[at] != piece.literal) return {};
            ++at;
            continue;
        }
        const bool negative = piece.letter == 'Y' && at < text.size() && text[at] == '-';
        if (negative) ++at;
        std::size_t run = 0;  // the digits that start here
        while (at + run < text.size() && isDigit(text[at + run])) ++run;
        // Right before another field, a field takes its full width, four
        // digits for %Y and two for %y, %m and %d; elsewhere all the digits
        // there are, one to five for %Y, two or four for %y, one or two for
        // the others.
        const bool fullWidth = p + 1 < pieces.size() && pieces[p + 1].letter != 0;
        std::size_t length = run;
        if (fullWidth) {
            length = piece.letter == 'Y' ? 4 : 2;
            if (run < length) return {};
        } else if (run == 0 || (piece.letter == 'Y' && run > 5) || (piece.letter == 'y' && run != 2 && run != 4) ||
                   ((piece.letter == 'm' || piece.letter == 'd') && run > 2)) {
            return {};
        }
        const long value = std::stol(std::string(text.substr(at, length)));
        switch (piece.letter) {
        case 'Y':
            if (length == 5 && text[at] == '0') return {};
            reading.year = negative ? -value : value;
            reading.yearBegin = at;
            reading.yearEnd = at + length;
            break;
        case 'y':
            reading.twoDigitYear = length == 2;
            reading.year = length == 2 ? 1900 + value : value;
            reading.yearBegin = at;
            reading.yearEnd = at + length;
            break;
        case 'm': reading.month = value; break;
        case 'd': reading.day = value; break;
        default: return {};  // no other directive is read plainly
        }
        at += length;
    }
    if (at != text.size()) return {};
    reading.shape = true;
    // %Y of one or two digits is no date: such a year is %y's.
    const bool shortYearInY = std::string_view(pattern).find("%Y") != std::string_view::npos && reading.year > 0 &&
                              reading.yearEnd - reading.yearBegin <= 2;
    if (shortYearInY) {
        reading.exists = false;
    } else if (reading.year >= kPlainFirstYear && reading.year <= kPlainLastYear) {
        const int y = static_cast<int>(reading.year);
        const int m = static_cast<int>(reading.month);
        const int d = static_cast<int>(reading.day);
        reading.exists = y != 0 && m >= 1 && m <= 12 && d >= 1 && d <= PlainDaysInMonth(y, m) &&
                         !PlainIsDroppedByReform(y, m, d);
    }
    return reading;
}

}  // namespace ombrel::test_support
