// How ufhost reads and writes dates: a pattern of %Y, %m and %d with literal
// characters between them, "%Y-%m-%d" unless --date-format names another
// (such as "%d/%m/%Y", "%m/%d/%Y" or "%d.%m.%Y"). Output uses the same
// pattern, the year with at least four digits, month and day with two.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/ymd.h"

namespace ombrel::ufhost {

// A date's numbers as written, before validation.
struct DateParts {
    long year;   // cppcheck-suppress unusedStructMember
    long month;  // cppcheck-suppress unusedStructMember
    long day;    // cppcheck-suppress unusedStructMember
};

class DateFormat {
public:
    // The pattern, or nothing with the reason in `why`: each of %Y, %m and %d
    // exactly once, %% for a percent sign, every other character literal.
    static std::optional<DateFormat> Compile(std::string_view pattern, std::string& why);
    static const DateFormat& Iso();

    // Whether this is the default, %Y-%m-%d, which has quick paths.
    bool IsIso() const { return iso_; }
    // As messages name it: "YYYY-MM-DD" for the default, else the pattern.
    std::string Described() const { return iso_ ? "YYYY-MM-DD" : pattern_; }

    // The year, month and day of a text of this shape, or nothing. The year
    // may carry a minus sign; %m and %d take one or two digits.
    std::optional<DateParts> Split(std::string_view text) const {
        if (iso_) {
            if (const auto parts = SplitIsoAtOnce(text)) return parts;
        }
        return SplitBySteps(text);
    }

    // The date in this shape, appended to `out`.
    void Write(const Ymd& date, std::string& out) const;

private:
    // "YYYY-MM-DD" exactly, ten characters, read at once: nearly every line
    // of a large file of dates has this shape.
    static std::optional<DateParts> SplitIsoAtOnce(std::string_view text) {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
        unsigned digits[8];
        bool all = true;
        constexpr std::size_t kAt[] = {0, 1, 2, 3, 5, 6, 8, 9};
        for (std::size_t i = 0; i < 8; ++i) {
            digits[i] = static_cast<unsigned char>(text[kAt[i]]) - unsigned{'0'};
            all = all && digits[i] <= 9;
        }
        if (!all) return std::nullopt;
        return DateParts{static_cast<long>(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]),
                         static_cast<long>(digits[4] * 10 + digits[5]), static_cast<long>(digits[6] * 10 + digits[7])};
    }
    std::optional<DateParts> SplitBySteps(std::string_view text) const;

    enum class Piece { Year, Month, Day, Literal };
    struct Step {
        Piece piece;
        char literal;
    };

    DateFormat(std::string pattern, std::vector<Step> steps) : pattern_(std::move(pattern)), steps_(std::move(steps)) {}

    std::string pattern_;
    std::vector<Step> steps_;
    bool iso_ = false;
};

}  // namespace ombrel::ufhost
