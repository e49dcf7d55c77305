// How ufhost reads and writes dates: a pattern of %Y, %m and %d with literal
// characters between them, "%Y-%m-%d" unless --date-format names another
// (such as "%d/%m/%Y", "%m/%d/%Y" or "%d.%m.%Y"). Output uses the same
// pattern, the year with at least four digits, month and day with two.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
                         static_cast<long>((tail & 0x0F) * 10 + ((tail >> 8) & 0x0F))};     // [0, 99]
    }

private:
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
