#include "functions/cutoff_year.h"

#include <bit>
#include <cmath>

#include "calendar/truncation.h"

namespace ombrel {

std::int32_t CutoffYear(double number) noexcept {
    const double formulaValue = number * 0.01;
    std::int32_t low = 0;
    if (formulaValue > kInt32TruncationLow && formulaValue < kInt32TruncationHigh) {
        // Every Number a report really passes: one plain conversion, in range.
        low = static_cast<std::int32_t>(formulaValue);
    } else if (!std::isfinite(formulaValue)) {
        return kNoCutoff;
    } else {
        low = TruncateToLow32(formulaValue);
    }
    return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(low) + 1900U);
}

}  // namespace ombrel
