// A reader fitted to a date format's shape: a format of numeric fields and
// literals alone (%Y, %y, %m, %d, %H, %M and %S, no digit among the
// literals, at most 32 characters written), such as "%Y-%m-%d %H:%M:%S",
// "%d/%m/%Y %H:%M" or "%m/%d/%y", holds each field at a fixed place when
// each is written at the width its writer gives it: %Y four digits, the
// others two. A text of exactly that shape is checked a word (eight bytes)
// at a time, its literals against the format's and its digits as digits,
// and its numbers read from their places, with no step per directive.
//
// It only ever says "of the shape, these numbers": a text of another width
// (a field of one digit, blanks around it, a fraction of a second) is left
// to the step reader, which reads every spelling. Where the step reader
// reads the same text, it finds the same numbers at the same places, as a
// test holds it to over a sweep.
//
// Threads: constant once made; Split writes only what it is given.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/ufhost/parsing/date_directives.h"

namespace ombrel::ufhost {

// What a text of the shape holds, before it is checked: -1 for a field
// that the format has not.
struct FixedWidthNumbers {
    long year;
    long month;
    long day;
    long hour;
    long minute;
    long second;
};

class FixedWidthDate {
public:
    // One piece of a format: a directive's field, or a literal character.
    struct Piece {
        DateField field;
        char literal;
    };

    // The shape of a format of these pieces, or nothing for one that it
    // does not fit.
    static std::optional<FixedWidthDate> Of(const std::vector<Piece>& pieces) {
        FixedWidthDate shape;
        std::size_t at = 0;
        for (const Piece& piece : pieces) {
            if (piece.field == DateField::kLiteral) {
                if (IsDigitByte(piece.literal) || at >= kMostSize) return std::nullopt;
                shape.literalMask_[at / 8] |= std::uint64_t{0xFF} << (at % 8 * 8);
                shape.literals_[at / 8] |=
                    std::uint64_t{static_cast<unsigned char>(piece.literal)} << (at % 8 * 8);
                ++at;
                continue;
            }
            const std::size_t width = WidthOf(piece.field);
            std::uint8_t* const place = shape.PlaceOf(piece.field);
            if (width == 0 || place == nullptr || at + width > kMostSize) return std::nullopt;
            for (std::size_t i = at; i < at + width; ++i) shape.digitMask_[i / 8] |= std::uint64_t{0xFF} << (i % 8 * 8);
            *place = static_cast<std::uint8_t>(at);
            if (piece.field == DateField::kYear || piece.field == DateField::kShortYear) {
                shape.yearEnd_ = static_cast<std::uint8_t>(at + width);
                shape.shortYear_ = piece.field == DateField::kShortYear;
            }
            at += width;
        }
        // Read in whole words; no shape of a date is shorter. A format has a
        // year, a month and a day (DateFormat::Compile).
        if (at < 8 || shape.yearAt_ == kNone || shape.monthAt_ == kNone || shape.dayAt_ == kNone) return std::nullopt;
        shape.size_ = static_cast<std::uint8_t>(at);
        shape.words_ = static_cast<std::uint8_t>((at + 7) / 8);
        return shape;
    }

    std::size_t Size() const { return size_; }
    std::size_t YearBegin() const { return yearAt_; }
    std::size_t YearEnd() const { return yearEnd_; }
    // Whether the year is %y, read as two digits: 1900 + yy.
    bool ShortYear() const { return shortYear_; }

    // The numbers of a text of exactly this shape; false for any other.
    [[gnu::always_inline]] bool Split(std::string_view text, FixedWidthNumbers& out) const {
        static_assert(std::endian::native == std::endian::little, "the text's first byte is the word's lowest");
        if (text.size() != size_) return false;
        const char* const data = text.data();
        for (std::size_t w = 0; w < words_; ++w) {
            // The last word read from the text's last eight bytes, moved
            // down to its own: no byte past the text is read.
            std::uint64_t word = 0;
            const std::size_t from = w * 8 + 8 <= size_ ? w * 8 : size_ - 8;
            std::memcpy(&word, data + from, sizeof word);
            word >>= (w * 8 - from) * 8;
            // Each digit byte is 0x30-0x39: its high half 3, and still 3
            // after adding 6 (as the ISO quick read checks).
            const std::uint64_t digits = digitMask_[w];
            const std::uint64_t highs = 0xF0F0F0F0F0F0F0F0 & digits;
            const std::uint64_t threes = 0x3030303030303030 & digits;
            const std::uint64_t sixes = 0x0606060606060606 & digits;
            if ((word & literalMask_[w]) != literals_[w] || (word & highs) != threes ||
                (((word & digits) + sixes) & highs) != threes) {
                return false;
            }
        }
        // Each number from its place, with no loop or switch over fields:
        // the time's fields, where the format has none, read as -1.
        const auto two = [data](std::uint8_t at) { return (data[at] - '0') * 10L + (data[at + 1] - '0'); };
        const auto timePart = [&two](std::uint8_t at) { return at == kNone ? -1L : two(at); };
        out.year = shortYear_ ? 1900 + two(yearAt_) : two(yearAt_) * 100 + two(yearAt_ + 2);
        out.month = two(monthAt_);
        out.day = two(dayAt_);
        out.hour = timePart(hourAt_);
        out.minute = timePart(minuteAt_);
        out.second = timePart(secondAt_);
        return true;
    }

private:
    static constexpr std::size_t kMostSize = 32;

    static constexpr bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

    // A field's digits at the width the writer gives it, or 0 for a field
    // that a shape does not hold: a name, %p, %I (whose hour 0 is no hour,
    // left to the step reader's message), a zone, %e (padded with a space).
    static std::size_t WidthOf(DateField field) {
        switch (field) {
        case DateField::kYear:
        case DateField::kMonth:
        case DateField::kDay:
        case DateField::kHour:
        case DateField::kMinute:
        case DateField::kSecond: return DirectiveOf(field).fullWidthDigits;
        case DateField::kShortYear: return 2;  // 19yy; four digits are another width
        case DateField::kLiteral:
        case DateField::kMonthAbbreviated:
        case DateField::kMonthName:
        case DateField::kWeekdayAbbreviated:
        case DateField::kWeekdayName:
        case DateField::kHour12:
        case DateField::kMeridiem:
        case DateField::kZone:
        case DateField::kZoneName:
        case DateField::kDaySpaced: return 0;
        }
        return 0;
    }

    static constexpr std::uint8_t kNone = 0xFF;

    // Where a field's digits start, for the fields a shape holds; null for
    // the others, and for a field met twice (which no format holds).
    std::uint8_t* PlaceOf(DateField field) {
        std::uint8_t* place = nullptr;
        switch (field) {
        case DateField::kYear:
        case DateField::kShortYear: place = &yearAt_; break;
        case DateField::kMonth: place = &monthAt_; break;
        case DateField::kDay: place = &dayAt_; break;
        case DateField::kHour: place = &hourAt_; break;
        case DateField::kMinute: place = &minuteAt_; break;
        case DateField::kSecond: place = &secondAt_; break;
        case DateField::kLiteral:
        case DateField::kMonthAbbreviated:
        case DateField::kMonthName:
        case DateField::kWeekdayAbbreviated:
        case DateField::kWeekdayName:
        case DateField::kHour12:
        case DateField::kMeridiem:
        case DateField::kZone:
        case DateField::kZoneName:
        case DateField::kDaySpaced: break;
        }
        return place != nullptr && *place == kNone ? place : nullptr;
    }

    std::uint64_t digitMask_[kMostSize / 8] = {};
    std::uint64_t literalMask_[kMostSize / 8] = {};
    std::uint64_t literals_[kMostSize / 8] = {};
    std::uint8_t size_ = 0;
    std::uint8_t words_ = 0;
    std::uint8_t yearAt_ = kNone;
    std::uint8_t yearEnd_ = 0;
    std::uint8_t monthAt_ = kNone;
    std::uint8_t dayAt_ = kNone;
    std::uint8_t hourAt_ = kNone;
    std::uint8_t minuteAt_ = kNone;
    std::uint8_t secondAt_ = kNone;
    bool shortYear_ = false;
};

}  // namespace ombrel::ufhost
