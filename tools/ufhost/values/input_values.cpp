/*
 * Turns the list of file names into one InputFile for each, in the order given, with the single
 * name "-" taking its place when the list is empty.
 */
#include "tools/ufhost/values/input_values.h"

#include <algorithm>

#include "tools/ufhost/io/run_error.h"

namespace ombrel::ufhost {

std::vector<std::unique_ptr<InputFile>> OpenInputs(const InputOptions& options) {
    const std::vector<std::string> names = options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    std::vector<std::unique_ptr<InputFile>> inputs(names.size());
    std::transform(names.begin(), names.end(), inputs.begin(),
                   [](const std::string& name) { return std::make_unique<InputFile>(name); });
    return inputs;
}

}  // namespace ombrel::ufhost
