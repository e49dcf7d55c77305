// The keys of scan --json's object, one row each: the writer writes each key
// from here, --json's help names every top-level one with what it holds, and
// a test holds the manual's list and the README's against the rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace ombrel::ufhost {

enum class ScanKey : std::uint8_t {
    kNone,  // the parent of a top-level key
    kColumn,
    kValues,
    kEmpty,
    kFailed,
    kOutside,
    kYears,
    kMoves,
    kGaps,
    kFailures,
    kNumber,
    kFormats,
    kAmbiguous,
    // In each kind's object under "failures", keyed by the kind (too_long).
    kFailureCount,
    kFailureFirst,
    // Under "number".
    kCutoff,
    kNumberMoves,
    kYearsAfter,
    kToday,
    kAfterToday,
    kAlreadyAfterToday,
    // In each object of "formats".
    kFormat,
    kReads,
};

struct ScanJsonKey {
    ScanKey key;
    ScanKey parent;
    std::string_view name;
    std::string_view gloss;  // what --json's help says it holds; empty: its name says it
};

// In the order written.
inline constexpr ScanJsonKey kScanJsonKeys[] = {
    {ScanKey::kColumn, ScanKey::kNone, "column", 
     "with several columns, one object a line, each naming its column first"},
    {ScanKey::kValues, ScanKey::kNone, "values", ""},
    {ScanKey::kEmpty, ScanKey::kNone, "empty", ""},
    {ScanKey::kFailed, ScanKey::kNone, "failed", ""},
    {ScanKey::kOutside, ScanKey::kNone, "outside", ""},
    {ScanKey::kYears, ScanKey::kNone, "years", "1900-1999 year to count"},
    {ScanKey::kMoves, ScanKey::kNone, "moves", "100 counts, one for each Number"},
    {ScanKey::kGaps, ScanKey::kNone, "gaps", "[first, last] pairs, widest first"},
    {ScanKey::kFailures, ScanKey::kNone, "failures", "each kind's count and first places"},
    {ScanKey::kNumber, ScanKey::kNone, "number", "with --number, what it does"},
    {ScanKey::kFormats, ScanKey::kNone, "formats", "the formats guessed when most values are in no format given"},
    {ScanKey::kAmbiguous, ScanKey::kNone, "ambiguous", "whether day first and month first read them alike"},
    {ScanKey::kFailureCount, ScanKey::kFailures, "count", ""},
    {ScanKey::kFailureFirst, ScanKey::kFailures, "first", ""},
    {ScanKey::kCutoff, ScanKey::kNumber, "cutoff", ""},
    {ScanKey::kNumberMoves, ScanKey::kNumber, "moves", ""},
    {ScanKey::kYearsAfter, ScanKey::kNumber, "years_after", ""},
    {ScanKey::kToday, ScanKey::kNumber, "today", ""},
    {ScanKey::kAfterToday, ScanKey::kNumber, "after_today", ""},
    {ScanKey::kAlreadyAfterToday, ScanKey::kNumber, "already_after_today", ""},
    {ScanKey::kFormat, ScanKey::kFormats, "format", ""},
    {ScanKey::kReads, ScanKey::kFormats, "reads", ""},
};

constexpr std::string_view ScanKeyName(ScanKey key) {
    const auto* const row = std::find_if(std::begin(kScanJsonKeys), std::end(kScanJsonKeys),
                                         [key](const ScanJsonKey& each) { return each.key == key; });
    return row == std::end(kScanJsonKeys) ? std::string_view() : row->name;
}

// --json's help: every top-level key, in the order written, with what it
// holds.
std::string ScanJsonHelp();

}  // namespace ombrel::ufhost
