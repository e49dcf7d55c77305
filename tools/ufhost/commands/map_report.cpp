/*
 * Words the closing total of a run's failures and reports it through the progress output.
 */
#include "tools/ufhost/commands/map_report.h"

#include "tools/ufhost/messages/count_text.h"

namespace ombrel::ufhost {

std::string FailureLog::Total(const MapCounts& counts, const std::string& units) const {
    if (failed_ == 0) return {};
    // Held back are the failures past the bound: with a bound of 100, 101 failures leave 1, told
    // as "1 more line failed (101 of ...)"; a bound of 0 holds none back.
    const std::int64_t held = mostShown_ == 0 || failed_ <= mostShown_ ? 0 : failed_ - mostShown_;
    const std::int64_t told = held > 0 ? held : failed_;
    // "lines" or "records", one of them for a count of one
    const std::string unit = told == 1 && !units.empty() && units.back() == 's' ? units.substr(0, units.size() - 1) : units;
    return WithSeparators(told) + (held > 0 ? " more " : " ") + unit + " failed (" + WithSeparators(failed_) + " of " +
           WithSeparators(counts.units) + ")";
}

void FailureLog::Finish(const MapCounts& counts, const char* units) const {
    const std::string total = Total(counts, units);
    if (!total.empty()) progress_.Message(total);
}

}  // namespace ombrel::ufhost
