#include "functions/cutoff_year.h"

#include <bit>
#include <cmath>

#include "calendar/truncation.h"

namespace ombrel {

std::int32_t CutoffYear(double number) noexcept {
    if (!std::isfinite(number)) {
        return kNoCutoff;
    }
    const auto formulaValue = static_cast<std::uint32_t>(TruncateToLow32(number * 0.01));
    return std::bit_cast<std::int32_t>(formulaValue + 1900U);
}

}  // namespace ombrel
