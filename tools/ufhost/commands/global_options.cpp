/*
 * Ties ufhost's own options to one GlobalOptions, adding to an app those that the option table
 * gives its command.
 */
#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/commands/option_wiring.h"

namespace ombrel::ufhost {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options, UfhostCommand command) {
    if (Option(OptionName::kModule).TakenBy(command)) {
        // A callback, as one option sets two fields: moduleGiven tells an empty path given from
        // none given. It holds a reference, so options must outlive the parsing.
        AddOption(app, command, OptionName::kModule, [&options](const std::string& path) {
            options.module = path;
            options.moduleGiven = true;
        });
    }
    if (Option(OptionName::kDateFormat).TakenBy(command)) {
        AddOption(app, command, OptionName::kDateFormat, options.dateFormats);
    }
    if (Option(OptionName::kQuiet).TakenBy(command)) AddOption(app, command, OptionName::kQuiet, options.quiet);
}

}  // namespace ombrel::ufhost
