#include "tools/ufhost/commands/date_format_option.h"

#include <string>

#include "tools/ufhost/io/run_error.h"

namespace ombrel::ufhost {

DateFormat DateFormatOption(const GlobalOptions& global) {
    std::string why;
    auto format = DateFormat::Compile(global.dateFormat, why);
    if (!format) throw RunError::Usage(why);
    return std::move(*format);
}

DateFormat ColumnFormat(const ColumnSpec& column, const DateFormat& command) {
    if (column.formats.empty()) return command;
    std::string why;
    auto format = DateFormat::Compile(column.formats.front(), why);
    if (!format) throw RunError::Usage(column.Shown() + ": " + why);
    return std::move(*format);
}

}  // namespace ombrel::ufhost
