// The keys of scan --json's object, one row each: the writer writes each key
// from here, --json's help names every top-level one with what it holds, and
// a test holds the manual's list and the README's against the rows.
#pragma once

#include <cstdint>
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
    std::string_view name;
    ScanKey parent;
    std::string_view gloss;  // what --json's help says it holds; empty: its name says it
};

// In the order written.
inline constexpr ScanJsonKey kScanJsonKeys[] = {
    {ScanKey::kColumn, "column", ScanKey::kNone, "with several columns, one object a line, each naming its column first"},
    {ScanKey::kValues, "values", ScanKey::kNone, ""},
    {ScanKey::kEmpty, "empty", ScanKey::kNone, ""},
    {ScanKey::kFailed, "failed", ScanKey::kNone, ""},
    {ScanKey::kOutside, "outside", ScanKey::kNone, ""},
    {ScanKey::kYears, "years", ScanKey::kNone, "1900-1999 year to count"},
    {ScanKey::kMoves, "moves", ScanKey::kNone, "100 counts, one for each Number"},
    {ScanKey::kGaps, "gaps", ScanKey::kNone, "[first, last] pairs, widest first"},
    {ScanKey::kFailures, "failures", ScanKey::kNone, "each kind's count and first places"},
    {ScanKey::kNumber, "number", ScanKey::kNone, "with --number, what it does"},
    {ScanKey::kFormats, "formats", ScanKey::kNone, "the formats guessed when most values are in no format given"},
    {ScanKey::kAmbiguous, "ambiguous", ScanKey::kNone, "whether day first and month first read them alike"},
    {ScanKey::kFailureCount, "count", ScanKey::kFailures, ""},
    {ScanKey::kFailureFirst, "first", ScanKey::kFailures, ""},
    {ScanKey::kCutoff, "cutoff", ScanKey::kNumber, ""},
    {ScanKey::kNumberMoves, "moves", ScanKey::kNumber, ""},
    {ScanKey::kYearsAfter, "years_after", ScanKey::kNumber, ""},
    {ScanKey::kToday, "today", ScanKey::kNumber, ""},
    {ScanKey::kAfterToday, "after_today", ScanKey::kNumber, ""},
    {ScanKey::kAlreadyAfterToday, "already_after_today", ScanKey::kNumber, ""},
    {ScanKey::kFormat, "format", ScanKey::kFormats, ""},
    {ScanKey::kReads, "reads", ScanKey::kFormats, ""},
};

constexpr std::string_view ScanKeyName(ScanKey key) {
    for (const ScanJsonKey& row : kScanJsonKeys) {
        if (row.key == key) return row.name;
    }
    return {};
}

// --json's help: every top-level key, in the order written, with what it
// holds.
std::string ScanJsonHelp();

}  // namespace ombrel::ufhost
