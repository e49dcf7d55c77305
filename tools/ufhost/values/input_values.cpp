#include "tools/ufhost/values/input_values.h"

#include <algorithm>

#include "tools/ufhost/io/usage_error.h"

namespace ombrel::ufhost {

char CheckInputOptions(const InputOptions& options) {
    // A tab may be given as itself or as \t.
    const std::string delimiter = options.delimiter == "\\t" ? "\t" : options.delimiter;
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\r" || delimiter == "\n") {
        throw UsageError("--delimiter takes one character other than a quote, CR or LF");
    }
    if (!options.column.Chosen() && (options.header || options.delimiterGiven || options.fieldLimitGiven)) {
        const char* const option = options.header ? "--header" : options.delimiterGiven ? "--delimiter" : "--field-limit";
        throw UsageError(std::string(option) + " goes with --column");
    }
    if (!options.column.name.empty() && !options.header) {
        throw UsageError("--column " + options.column.name + " names a column, which needs --header");
    }
    if (options.quotedFieldLimit == 0) throw UsageError("--field-limit takes a number of bytes from 1");
    return delimiter[0];
}

std::vector<std::unique_ptr<InputFile>> OpenInputs(const InputOptions& options) {
    const std::vector<std::string> names = options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    std::vector<std::unique_ptr<InputFile>> inputs(names.size());
    std::transform(names.begin(), names.end(), inputs.begin(),
                   [](const std::string& name) { return std::make_unique<InputFile>(name); });
    return inputs;
}

}  // namespace ombrel::ufhost
