// Counts as people read them in ufhost's messages and reports.
#pragma once

#include <cstdint>
#include <string>

namespace ombrel::ufhost {

// 1234567 as "1,234,567".
std::string WithSeparators(std::int64_t n);

}  // namespace ombrel::ufhost
