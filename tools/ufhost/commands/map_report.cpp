#include "tools/ufhost/commands/map_report.h"

#include "tools/ufhost/io/count_text.h"

namespace ombrel::ufhost {

void FailureLog::Finish(const MapCounts& counts, const char* units) const {
    if (mostShown_ == 0 || failed_ <= mostShown_) return;
    progress_.Message(WithSeparators(failed_ - mostShown_) + " more " + units + " failed (" + WithSeparators(failed_) +
                      " of " + WithSeparators(counts.units) + ")");
}

}  // namespace ombrel::ufhost
