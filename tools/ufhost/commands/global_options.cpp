#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/parsing/date_directives.h"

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
        app.add_option("-f,--date-format", options.dateFormats,
                       "How Dates are read and written (default: %Y-%m-%d), any other character literal: " +
                           DateDirectivesHelp() +
                           ". Names in any case; all but the year and the weekday written back as read. Given "
                           "several times, a value is read by the first format that reads it, and written back in "
                           "that one")
            ->type_name("FORMAT")
            ->allow_extra_args(false);
    }
    if ((which & kQuietOption) != 0) {
        app.add_flag("-q,--quiet", options.quiet, "map shows no progress and no summary");
    }
}

}  // namespace ombrel::ufhost
