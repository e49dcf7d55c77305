/*
 * Turns the texts given to -f, or a column's own, into compiled date formats. A list that does not
 * compile ends in a usage error carrying Compile's reason.
 */
#include "tools/ufhost/commands/date_format_option.h"

#include <string>

#include "tools/ufhost/commands/option_table.h"
#include "tools/ufhost/messages/run_error.h"

namespace ombrel::ufhost {

DateFormats DateFormatOption(const GlobalOptions& global) {
    std::string why;
    // Each -f a format of the list, in the order given; none: the default.
    const std::vector<std::string> given =
        global.dateFormats.empty() ? std::vector<std::string>{Option(OptionName::kDateFormat).defaultText}
                                   : global.dateFormats;
    auto format = DateFormats::Compile(given, why);
    if (!format) throw RunError::Usage(why);
    // Without the move the list would be copied, as *format is not itself a local variable.
    return std::move(*format);
}

DateFormats ColumnFormat(const ColumnSpec& column, const DateFormats& command) {
    // The two lists are not joined: a column with formats of its own does not fall back on the
    // command's.
    if (column.formats.empty()) return command;
    std::string why;
    auto format = DateFormats::Compile(column.formats, why);
    if (!format) throw RunError::Usage(column.Shown() + ": " + why);
    return std::move(*format);
}

}  // namespace ombrel::ufhost
