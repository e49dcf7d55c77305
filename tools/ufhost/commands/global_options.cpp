#include "tools/ufhost/commands/command.h"

namespace ombrel::ufhost {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options, unsigned which) {
    if ((which & kModuleOption) != 0) {
        app.add_option_function<std::string>(
               "-m,--module",
               [&options](const std::string& path) {
                   options.module = path;
                   options.moduleGiven = true;
               },
               "The module to load (default: the one beside this program)")
            ->type_name("PATH");
    }
    if ((which & kDateFormatOption) != 0) {
        app.add_option("-f,--date-format", options.dateFormat,
                       "How Dates are read and written: %Y, %m and %d with literal characters between, such as "
                       "%d/%m/%Y (default: %Y-%m-%d)")
            ->type_name("FORMAT");
    }
    if ((which & kQuietOption) != 0) {
        app.add_flag("-q,--quiet", options.quiet, "map shows no progress and no summary");
    }
}

}  // namespace ombrel::ufhost
