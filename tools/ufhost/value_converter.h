// The one place where a value meets a formula function, for every command:
// a value's bytes in, its bytes out and what became of it.
//
// A value that does not move comes out as the very bytes that came in. A
// Date that moves keeps every byte but its year's digits, which become the
// new year's four; a String comes out as the function left the host's copy
// of it. So a file run through map differs from its input only where a
// year moved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/hostside/host_call.h"
#include "tools/ufhost/date_text.h"
#include "tools/ufhost/module_session.h"

namespace ombrel::ufhost {

enum class Outcome { kMoved, kUnchanged, kEmpty, kFailed };

enum class Failure {
    kNone,
    kNulByte,         // no String or Date holds one
    kNotADate,        // not of the date format's shape
    kNoSuchDate,      // of the shape, but not a day of the calendar
    kFunctionFailed,  // the function said so, with its error text
    kStrangeResult,   // the function gave a Date that is not this one moved by whole years
};

class ValueConverter {
public:
    // `function` takes a Date or a String, then a Number, and gives back
    // the same kind; MapsValues says whether it does.
    ValueConverter(const ModuleSession& session, const CatalogueFunction& function, double number,
                   const DateFormat& format);
    ValueConverter(const ValueConverter&) = delete;
    ValueConverter& operator=(const ValueConverter&) = delete;
    ~ValueConverter() = default;

    static bool MapsValues(const CatalogueFunction& function);

    // What becomes of one value. With `blankIsEmpty` an empty or blank value
    // is kEmpty and the function is not called; without it, the function
    // sees it as the host would. `mayHoldNul` false: the caller knows that it
    // holds none.
    Outcome Convert(std::string_view value, bool blankIsEmpty, bool mayHoldNul = true) {
        failure_ = Failure::kNone;
        if (dates_) return ConvertDate(value, blankIsEmpty, mayHoldNul);
        return ConvertString(value, blankIsEmpty, mayHoldNul);
    }

    // After kMoved: the value's new bytes (after kUnchanged and kEmpty the
    // value itself stands). Valid until the next Convert.
    std::string_view Moved() const { return movedView_; }

    // After kFailed: which failure, and its words, "'bad': not a date
    // (YYYY-MM-DD)", with the value as messages show it.
    Failure Failed() const { return failure_; }
    std::string Reason(std::string_view value) const;

private:
    Outcome ConvertDate(std::string_view value, bool blankIsEmpty, bool mayHoldNul);
    Outcome ConvertString(std::string_view value, bool blankIsEmpty, bool mayHoldNul);
    Outcome Fail(Failure failure) {
        failure_ = failure;
        return Outcome::kFailed;
    }

    const ModuleSession& session_;
    const CatalogueFunction& function_;
    const DateFormat& format_;
    const bool dates_;
    hostside::HostCall records_;
    std::vector<char> hostString_;  // the host's copy of a String value, reused
    std::string moved_;            // a moved Date's text
    std::string_view movedView_;   // moved_, or the host's string as the function left it
    Failure failure_ = Failure::kNone;
    DateReading reading_{};  // the last Date value's reading
    DayNumber result_ = 0;   // the last Date result
    std::string errorText_;  // the module's text for a failed call
};

// A value as messages show it: quoted, its control characters escaped as
// AppendEscaped escapes them, and cut after about 80 bytes with its full
// length given.
std::string ShownValue(std::string_view value);

}  // namespace ombrel::ufhost
