/*
 * Passes values one after another through a single function of the module, reusing one set of host
 * records. A date is read into reading_, sent as a day number, and the answer is checked and
 * written into the original text; a string is sent in a buffer that the converter owns. A
 * conversion leaves its result or the details of its failure in fields, so they have to be read
 * before the next one replaces them.
 */
#include "tools/ufhost/calls/value_converter.h"

#include <cstring>
#include <utility>

#include "calendar/ymd_from_day.h"

namespace ombrel::ufhost {

ValueConverter::ValueConverter(const ModuleSession& session, const CatalogueFunction& function, double number,
                               DateFormats formats)
    : session_(session),
      function_(function),
      formats_(std::move(formats)),
      dates_(function.arguments.front() == ValueKind::Date),
      records_(2) {
    // The Number is the same for every value, so it is stored once; a conversion sets only record
    // 1.
    records_.SetNumber(2, number);
}

bool ValueConverter::MapsValues(const CatalogueFunction& function) {
    // The size is tested first, as it guards the two elements read after it. The result must be of
    // the first argument's kind: (Date, Number) giving a String is refused.
    const auto& kinds = function.arguments;
    return kinds.size() == 2 && kinds[0] != ValueKind::Number && kinds[1] == ValueKind::Number &&
           function.result == kinds[0];
}

Outcome ValueConverter::ConvertDate(std::string_view value, bool blankIsEmpty, bool mayHoldNul) {
    ReadDateInto(value, formats_, reading_);
    switch (reading_.kind) {
    case DateReading::Kind::kDate: break;
    case DateReading::Kind::kBlank: return blankIsEmpty ? Outcome::kEmpty : Fail(Failure::kNotADate);
    case DateReading::Kind::kNotADate:
        // A date holds no NUL byte: only a text that is none can.
        return Fail(mayHoldNul && std::memchr(value.data(), 0, value.size()) != nullptr ? Failure::kNulByte
                                                                                       : Failure::kNotADate);
    case DateReading::Kind::kNoSuchDate: return Fail(Failure::kNoSuchDate);
    }
    records_.SetDate(1, reading_.dayNumber);
    // Any value but 0 is a failure, and the error text is asked for with the same block.
    if (function_.entry(records_.Block()) != 0) {
        errorText_ = session_.ErrorText(records_.Block());
        return Fail(Failure::kFunctionFailed);
    }
    result_ = records_.ResultDate();
    if (result_ == reading_.dayNumber) {
        // A year of two digits is written with four even where it stays.
        if (!formats_.RewritesMore() || !reading_.extras.twoDigitYear) return Outcome::kUnchanged;
        // The text changes but the date does not, so the outcome stays kUnchanged while rewritten_
        // is set.
        return Rewrite(value, static_cast<unsigned>(reading_.parts.year), result_, Outcome::kUnchanged);
    }
    // Moved: the same month and day in another year, whose four digits take
    // the place of the year as written.
    const Ymd moved = YmdFromDay(result_);
    const DateParts& parts = reading_.parts;
    // For 1950-06-15 an answer of 2050-06-15 passes and 2050-06-16 does not. The year's range
    // ensures exactly four digits below.
    if (moved.month != parts.month || moved.day != parts.day || moved.year < 1000 || moved.year > 9999) {
        return Fail(Failure::kStrangeResult);
    }
    const auto year = static_cast<unsigned>(moved.year);
    if (formats_.RewritesMore()) return Rewrite(value, year, result_, Outcome::kMoved);
    const char digits[4] = {static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
                            static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10)};
    // Only the year's place changes: in "1950-06-15" it spans 0 to 4, so "2050" is followed by
    // "-06-15".
    moved_.assign(value.data(), parts.yearBegin);
    moved_.append(digits, sizeof digits);
    moved_.append(value.substr(parts.yearEnd));
    movedView_ = moved_;
    rewritten_ = true;
    return Outcome::kMoved;
}

Outcome ValueConverter::Rewrite(std::string_view value, unsigned year, DayNumber day, Outcome outcome) {
    // moved_ may still hold the text of an earlier value.
    moved_.clear();
    RewriteDate(value, reading_, year, day, moved_);
    movedView_ = moved_;
    rewritten_ = true;
    return outcome;
}

Outcome ValueConverter::ConvertString(std::string_view value, bool blankIsEmpty, bool mayHoldNul) {
    // A text that begins with a blank is scanned to its end; "  x" is not empty and goes on to the
    // function with its blanks.
    if (blankIsEmpty && (value.empty() || IsBlank(value.front()))) {
        std::size_t at = 0;
        while (at < value.size() && IsBlank(value[at])) ++at;
        if (at == value.size()) return Outcome::kEmpty;
    }
    if (mayHoldNul && std::memchr(value.data(), 0, value.size()) != nullptr) return Fail(Failure::kNulByte);
    // The host's own copy, with its terminator: the function may rewrite it.
    if (hostString_.size() <= value.size()) hostString_.resize(value.size() + 1);
    if (!value.empty()) std::memcpy(hostString_.data(), value.data(), value.size());
    hostString_[value.size()] = '\0';
    // Set for each value, since the resize above may have moved the buffer.
    records_.SetString(1, hostString_.data());
    if (function_.entry(records_.Block()) != 0) {
        errorText_ = session_.ErrorText(records_.Block());
        return Fail(Failure::kFunctionFailed);
    }
    const char* const result = records_.ResultString();
    if (result == nullptr) return Fail(Failure::kStrangeResult);
    // The host's string, as the function left it, or one of the module's.
    const std::size_t length = result == hostString_.data() ? strnlen(result, value.size()) : std::strlen(result);
    const std::string_view out(result, length);
    if (out == value) return Outcome::kUnchanged;
    // A view, not a copy: it may point into hostString_, which the next string overwrites.
    movedView_ = out;
    rewritten_ = true;
    return Outcome::kMoved;
}

// Describes the latest conversion, from the fields it left, so value must be the one that was just
// converted.
std::string ValueConverter::Reason(std::string_view value) const {
    std::string shown = ShownValue(value);
    switch (failure_) {
    case Failure::kNone: break;
    case Failure::kNulByte: return shown + ": holds a NUL byte, which no String or Date can";
    case Failure::kNotADate: return shown + ": not a date (" + formats_.Described() + ")";
    case Failure::kNoSuchDate:
        return shown + ": no such date: " + WhyNotADate(reading_);
    case Failure::kFunctionFailed: return shown + ": " + function_.name + " failed: " + errorText_;
    case Failure::kStrangeResult:
        return shown + ": " + function_.name + " gave " +
               (dates_ ? "day number " + std::to_string(result_) + ", which is not this date moved by whole years"
                       : std::string("no string"));
    }
    return shown;
}

}  // namespace ombrel::ufhost
