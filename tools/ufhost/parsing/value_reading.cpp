/*
 * Turns the file names into opened inputs, in the order given, with "-" standing in for an empty
 * list.
 */
#include "tools/ufhost/parsing/value_reading.h"

#include <algorithm>

#include "tools/ufhost/messages/run_error.h"

namespace ombrel::ufhost {

std::vector<std::unique_ptr<OpenedInput>> OpenInputs(const ReadingOptions& options,
                                                   const std::function<void(const RunError&)>& refused) {
    const std::vector<std::string> names = options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    std::vector<std::unique_ptr<OpenedInput>> inputs;
    for (const std::string& name : names) {
        try {
            inputs.push_back(std::make_unique<OpenedInput>(name));
        } catch (const RunError& error) {
            // Without a callback the first failure ends the whole call, and the inputs already
            // opened are released with the vector.
            if (!refused) throw;
            refused(error);
        }
    }
    return inputs;
}

}  // namespace ombrel::ufhost
