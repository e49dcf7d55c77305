#include "functions/dts_to_2000.h"

#include <bit>
#include <cstring>

#include "functions/cutoff_thresholds.h"
#include "records/formula_arguments.h"

namespace ombrel {

namespace {

constexpr int kYearCharacters = 4;

constexpr bool IsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// A condition as 0 or 1, to be combined without a branch.
constexpr std::uint32_t Bit(bool condition) noexcept { return condition ? 1U : 0U; }

}  // namespace

// Out of line: MoveDateTimeStringTo2000 reads the usual start itself, and
// this fuller reading would crowd its registers.
[[gnu::noinline]] std::int32_t ReadLeadingYear(const char* text) noexcept {
    // Each loop stops at the terminator, which is neither space, sign nor
    // digit, and the next one starts on that same character; the digits
    // are read only while the one before was a digit. Four characters give
    // at most 9999: no overflow.
    int at = 0;
    while (at < kYearCharacters && IsSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < kYearCharacters && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::int32_t value = 0;
    while (at < kYearCharacters && IsDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return negative ? -value : value;
}

DateTimeStringMove MoveDateTimeStringTo2000(char* text, double number) noexcept {
    // Nearly every date-time string starts with a digit other than 0 and
    // holds at least three characters: its year is not 0, and it lies in
    // 1900-1999 only as "19" and two more digits. Each character is read
    // only once the one before it is known not to be the terminator; these
    // tests pass for nearly every string and cost no misprediction. Any
    // other start, a 0, white space or a sign, takes the general reading,
    // which can give no year in 1900-1999 (the first of the four characters
    // is not a digit from 1 on) but may give none at all.
    if (text[0] < '1' || text[0] > '9') {
        return ReadLeadingYear(text) == 0 ? DateTimeStringMove::kNoYear : DateTimeStringMove::kStays;
    }
    if (text[1] == '\0' || text[2] == '\0') {
        return DateTimeStringMove::kStays;  // one or two characters: no year in 1900-1999
    }
    // Whether the string moves depends on its year, which a report's rows
    // give in no order a predictor could learn: it is worked out without a
    // branch, and the century digits are always stored, into the string
    // when it moves and into a scratch word when it does not. The host's
    // string is written only when it moves, so it may lie in memory that
    // must not be written otherwise. The first three characters are not the
    // terminator, so the fourth may be read.
    // Unsigned from the start, and the table index formed at once: the
    // 32-bit build has few registers, and a character kept aside is spilled
    // as a byte and read back as a word, which the processor cannot forward.
    const std::uint32_t third = static_cast<unsigned char>(text[2]) - std::uint32_t{'0'};
    const std::uint32_t fourth = static_cast<unsigned char>(text[3]) - std::uint32_t{'0'};
    const std::uint32_t slot = (third & 15) * 10 + (fourth & 15);
    const std::uint32_t nineteen = Bit(text[0] == '1') & Bit(text[1] == '9') & Bit(third <= 9) & Bit(fourth <= 9);
    // The Number is the same on every row: a branch on its class costs
    // nothing. A non-negative near one, as nearly every Number is, is
    // compared with the least that moves the year; any other takes the
    // clamped cutoff.
    const auto bits = std::bit_cast<std::uint64_t>(number);
    bool inTime = false;
    if (bits < threshold_detail::kNearBits) [[likely]] {
        inTime = bits >= kLeastMovingBits[slot];
    } else {
        inTime = static_cast<std::int32_t>(1900 + third * 10 + fourth) <= MovingCutoff(number);
    }
    const std::uint32_t moves = nineteen & Bit(inTime);
    // The store's target picked by a mask the optimiser cannot see through:
    // with the choice in sight it would find the scratch word never read,
    // drop its store, and branch around the other.
    auto pick = static_cast<std::uintptr_t>(moves);
    asm("" : "+r"(pick));
    const std::uintptr_t mask = 0 - pick;
    char scratch[sizeof(std::uint16_t)];
    // NOLINTNEXTLINE(performance-no-int-to-ptr): hiding the choice is the point
    char* const target = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(text) & mask) |
                                                 (reinterpret_cast<std::uintptr_t>(scratch) & ~mask));
    // Both digits at once, from an immediate: a constant from memory would
    // cost the 32-bit build a position-independent address.
    constexpr auto kCenturyDigits = static_cast<std::uint16_t>('2' | ('0' << 8));
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(target, &kCenturyDigits, sizeof kCenturyDigits);
    return moves != 0 ? DateTimeStringMove::kMoved : DateTimeStringMove::kStays;
}

}  // namespace ombrel

OMBREL_ENTRY(std::int32_t) DTSTo2000(ombrel::CallBlock* block) noexcept {
    using namespace ombrel;
    FormulaArguments arguments{};
    if (!FetchFormulaArguments(block, arguments)) {
        return kCallFailed;
    }
    char* string = StringValue(arguments.first);
    if (string == nullptr) {
        return FailCall(block, kMissingArgument);
    }
    if (MoveDateTimeStringTo2000(string, NumberValue(arguments.second)) == DateTimeStringMove::kNoYear) {
        return FailCall(block, kYearMustAppearFirst);
    }
    SetStringResult(block, string);
    return kCallSucceeded;
}
