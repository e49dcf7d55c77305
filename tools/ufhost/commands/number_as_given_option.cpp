/*
 * Binds a bool of the caller's to a CLI11 flag, so that bool must outlive the parsing of
 * `command`.
 */
#include "tools/ufhost/commands/number_as_given_option.h"

namespace ombrel::ufhost {

CLI::Option* AddNumberAsGivenOption(CLI::App& command, bool& asGiven) {
    return command.add_flag("--number-as-given", asGiven,
                            "Take a Number from 100 to 9999 as it is: without this, such a Number reads as a year "
                            "(1950 for 50) and is refused");
}

}  // namespace ombrel::ufhost
