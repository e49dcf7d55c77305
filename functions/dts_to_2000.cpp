#include "functions/dts_to_2000.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "functions/cutoff_thresholds.h"
#include "functions/rules/leading_year.h"
#include "records/formula_arguments.h"

namespace ombrel {

namespace {

// "1900" as the four bytes of a little-endian word.
constexpr std::uint32_t kNineteenHundred = '1' | ('9' << 8) | ('0' << 16) | (std::uint32_t{'0'} << 24);

// A high word that moves the same years as a Number that is negative or far:
// that of the least Number that moves the latest year its clamped cutoff
// moves, or below every entry when it moves none. Out of line, so that the
// quick path keeps its registers.
[[gnu::cold, gnu::noinline]] std::int32_t EquivalentHigh(double number) noexcept {
    const std::int32_t movingCutoff = MovingCutoff(number);
    return movingCutoff < kFirstMovingYear ? -1
                                           : kLeastMovingHigh[static_cast<std::size_t>(movingCutoff - kFirstMovingYear)];
}

// The same for the Number an argument record holds, read out of line too: a
// double held in the entry point, even only on this path, has the 32-bit
// Windows build realign the stack on every call.
[[gnu::cold, gnu::noinline]] std::int32_t EquivalentHigh(const ArgRecord* number) noexcept {
    return EquivalentHigh(NumberValue(number));
}

// Whether the string moves depends on its year, which a report's rows give
// in no order a predictor could learn: it is worked out without a branch,
// and the century digits are always stored, into the string when it moves
// and into a scratch word when it does not. The host's string is written
// only when it moves, so it may lie in memory that must not be written
// otherwise. The first three characters are known not to be the
// terminator, so the fourth may be read: all four are read as one word.
DateTimeStringMove StoreCenturyWhenMoving(char* text, std::int32_t high) noexcept {
    std::uint32_t word = 0;
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(&word, text, sizeof word);
    // Zero in each byte that holds what "1900" holds there: the first two
    // bytes are zero for "19", the last two the digits' values for digits.
    const std::uint32_t apart = word ^ kNineteenHundred;
    // A byte from 0 to 9 has a zero high nibble and keeps it when 6 is
    // added; the addition carries out of a byte only when that byte's high
    // nibble is not zero already. Zero exactly for "19" and two digits.
    const std::uint32_t notNineteenDigits = (apart | (apart + 0x06060000U)) & 0xF0F0FFFFU;
    // For "19" and two digits a and b, the product's top byte is 10 * a + b
    // (no byte below it carries); for any other start it is some other
    // byte, whose answer is not used. high lies in [-1, 2^31) and every
    // entry in [0, 2^31): the difference does not overflow, and its sign
    // says whether the Number falls short of the year.
    const std::uint32_t slot = (apart * 0x0A01U) >> 24;
    const std::uint32_t late = static_cast<std::uint32_t>(high - kLeastMovingHigh[slot]) >> 31;
    const std::uint32_t stays = notNineteenDigits | late;  // zero exactly when the string moves
    // The target picked where the optimiser cannot see the choice: in sight,
    // it would find the scratch word never read, drop its store, and branch
    // around the other, on a condition no predictor learns.
    char scratch[sizeof(std::uint16_t)];
    char* target = scratch;
#if defined(__i386__) || defined(__x86_64__)
    asm("test %1, %1\n\tcmovz %2, %0" : "+r"(target) : "r"(stays), "r"(text) : "cc");
#else
    // Elsewhere the choice may cost a branch, but stays as correct.
    asm("" : "+r"(target));
    target = stays == 0 ? text : target;
#endif
    // Both digits at once, from an immediate.
    constexpr auto kCenturyDigits = static_cast<std::uint16_t>('2' | ('0' << 8));
    std::memcpy(target, &kCenturyDigits, sizeof kCenturyDigits);
    return stays == 0 ? DateTimeStringMove::kMoved : DateTimeStringMove::kStays;
}

}  // namespace

// Out of line: MoveDateTimeStringTo2000 reads the usual start itself, and
// this fuller reading would crowd its registers.
[[gnu::noinline]] std::int32_t ReadLeadingYear(const char* text) noexcept { return LeadingYear(text); }

namespace {

// MoveDateTimeStringTo2000 with the Number given as a high word that moves
// the same years: its own when it is non-negative and near, else
// EquivalentHigh of it.
[[gnu::always_inline]] inline DateTimeStringMove MoveByHigh(char* text, std::int32_t high) noexcept {
    // Nearly every date-time string starts with a digit other than 0 and
    // holds at least three characters: its year is not 0, and it lies in
    // 1900-1999 only as "19" and two more digits. Each character is read
    // only once the one before it is known not to be the terminator; these
    // tests pass for nearly every string and cost no misprediction. Any
    // other start, a 0, white space or a sign, takes the general reading,
    // which can give no year in 1900-1999 (the first of the four characters
    // is not a digit from 1 on) but may give none at all.
    if (text[0] < '1' || text[0] > '9') [[unlikely]] {
        return ReadLeadingYear(text) == 0 ? DateTimeStringMove::kNoYear : DateTimeStringMove::kStays;
    }
    if (text[1] == '\0' || text[2] == '\0') [[unlikely]] {
        return DateTimeStringMove::kStays;  // one or two characters: no year in 1900-1999
    }
    return StoreCenturyWhenMoving(text, high);
}

}  // namespace

DateTimeStringMove MoveDateTimeStringTo2000(char* text, double number) noexcept {
    const auto high = threshold_detail::HighWord(std::bit_cast<std::uint64_t>(number));
    return MoveByHigh(text, IsNonNegativeNear(high) ? static_cast<std::int32_t>(high) : EquivalentHigh(number));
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
    // The Number is the same on every row: a branch on its class costs
    // nothing. A non-negative near one, as nearly every Number is, is read
    // by its high word alone; only the others need the whole Number.
    const std::uint32_t high = NumberHighWord(arguments.second);
    const std::int32_t equivalent = IsNonNegativeNear(high) ? static_cast<std::int32_t>(high)
                                                            : EquivalentHigh(arguments.second);
    if (MoveByHigh(string, equivalent) == DateTimeStringMove::kNoYear) {
        return FailCall(block, kYearMustAppearFirst);
    }
    SetStringResult(block, string);
    return kCallSucceeded;
}
