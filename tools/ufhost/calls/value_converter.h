// The one place where a value meets a formula function, for every command:
// a value's bytes in, its bytes out and what became of it.
//
// A value that does not move comes out as the very bytes that came in. A
// Date that moves keeps every byte but its year's digits, which become the
// new year's four, and its weekday's name, which becomes the new date's; a
// String comes out as the function left the host's copy of it. So a file
// run through map differs from its input only where a year moved, and where
// a %y year of two digits is written with four, moved or not, so that a
// column comes out one width.
//
// Threads: a converter holds the call's records and the moved value's bytes,
// so each thread needs one of its own; converters over one session may run
// on several threads at once, as the module's formula functions and error
// texts keep no state.
// Each on cache lines of its own: a converter is written for every value,
// and must not share a line with another thread's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/loader/host_call.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/session/module_session.h"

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

class alignas(64) ValueConverter {
public:
    // `function` takes a Date or a String, then a Number, and gives back
    // the same kind; MapsValues says whether it does.
    // A Date is read by the first of `formats` that reads it.
    ValueConverter(const ModuleSession& session, const CatalogueFunction& function, double number,
                   DateFormats formats);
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
        rewritten_ = false;
        if (dates_) return ConvertDate(value, blankIsEmpty, mayHoldNul);
        return ConvertString(value, blankIsEmpty, mayHoldNul);
    }

    // Whether the value's bytes change: after every kMoved, and after a
    // kUnchanged of a %y year of two digits, which is written with four.
    bool Rewritten() const { return rewritten_; }
    // When Rewritten: the value's new bytes (otherwise the value itself
    // stands). Valid until the next Convert.
    std::string_view Moved() const { return movedView_; }

    // After kFailed: which failure, and its words, "'bad': not a date
    // (YYYY-MM-DD)", with the value as messages show it.
    Failure Failed() const { return failure_; }
    std::string Reason(std::string_view value) const;

private:
    Outcome ConvertDate(std::string_view value, bool blankIsEmpty, bool mayHoldNul);
    Outcome ConvertString(std::string_view value, bool blankIsEmpty, bool mayHoldNul);
    Outcome Rewrite(std::string_view value, unsigned year, DayNumber day, Outcome outcome);
    Outcome Fail(Failure failure) {
        failure_ = failure;
        return Outcome::kFailed;
    }

    const ModuleSession& session_;
    const CatalogueFunction& function_;
    const DateFormats formats_;
    const bool dates_;
    loader::HostCall records_;
    std::vector<char> hostString_;  // the host's copy of a String value, reused
    std::string moved_;            // a moved Date's text
    std::string_view movedView_;   // moved_, or the host's string as the function left it
    Failure failure_ = Failure::kNone;
    bool rewritten_ = false;
    DateReading reading_{};  // the last Date value's reading
    DayNumber result_ = 0;   // the last Date result
    std::string errorText_;  // the module's text for a failed call
};

}  // namespace ombrel::ufhost
