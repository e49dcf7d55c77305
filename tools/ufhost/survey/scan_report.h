// scan's report of a tally: as text for a person (the counts, a histogram
// of the 1900s, what each Number moves, the gaps) or as one JSON object for
// a script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/survey/year_tally.h"

namespace ombrel::ufhost {

struct ScanLook {
    int width = 80;       // columns the histogram's lines fill
    bool colour = false;  // terminal colour codes around bars and headings
    bool byYear = false;  // a bar for each year of the span, not each decade
};

std::string ScanText(const YearTally& tally, const ScanLook& look);

// The parts of the text that map --dry-run gives too: the counts, failures
// grouped by why with where the first are; what the tally's Number does;
// and, when most values are in no format given, the formats that would read
// them (empty when there is nothing to say).
std::string CountsText(const YearTally& tally);
std::string EffectText(const YearTally& tally);
std::string FormatsText(const YearTally& tally);

// The keys of "failures" in the JSON, one for each kind of failure, in the
// order written.
std::vector<std::string_view> FailureKindKeys();

// {"values":…,"empty":…,"failed":…,"outside":…,"years":{"1948":…},
// "moves":[100 counts],"gaps":[[first,last],…],"failures":{…},
// "formats":[…]}, with "column" first when `column` names one, and
// "number":{…} when the tally has a Number's effect; and a newline.
std::string ScanJson(const YearTally& tally, const std::string& column = "");

}  // namespace ombrel::ufhost
