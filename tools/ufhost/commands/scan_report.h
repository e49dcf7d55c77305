// scan's report of a tally: as text for a person (the counts, a histogram
// of the 1900s, what each Number moves, the gaps) or as one JSON object for
// a script.
#pragma once

#include <string>

#include "tools/ufhost/values/year_tally.h"

namespace ombrel::ufhost {

struct ScanLook {
    int width = 80;       // columns the histogram's lines fill
    bool colour = false;  // terminal colour codes around bars and headings
    bool byYear = false;  // a bar for each year of the span, not each decade
};

std::string ScanText(const YearTally& tally, const ScanLook& look);

// {"values":…,"empty":…,"failed":…,"outside":…,"years":{"1948":…},
// "moves":[100 counts],"gaps":[[first,last],…]}, and a newline.
std::string ScanJson(const YearTally& tally);

}  // namespace ombrel::ufhost
