// Whether a table's, a schema's or a column's name can be given to an
// engine quoted, exactly: not empty, UTF-8 throughout, no NUL, and within
// what the dialect's engine takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/ufhost/sql/sql_dialect.h"

namespace ombrel::ufhost {

// Why not, or nothing.
std::optional<std::string> WhyNotASqlName(const SqlDialect& dialect, std::string_view name);

}  // namespace ombrel::ufhost
