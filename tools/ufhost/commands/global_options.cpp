/*
 * Registers the shared options on a CLI11 app, one group for each bit set in `which`. Parsing
 * writes straight into the GlobalOptions passed in, so that object must outlive the parse, and
 * several apps given the same one share its values.
 */
#include "tools/ufhost/commands/command.h"

namespace ombrel::ufhost {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options, unsigned which) {
    if ((which & kModuleOption) != 0) {
        // A callback instead of a bound string, because two fields change together: moduleGiven
        // records that the option was present, which an empty path alone could not show.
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
        // With extra arguments off, each -f takes one value and the list grows only by repeating
        // the option; a word after that value is left for the command's positional arguments.
        app.add_option("-f,--date-format", options.dateFormats,
                       "How Dates are read and written (default: %Y-%m-%d), any other character literal: %Y year; "
                       "%y two-digit year, 19yy, written back with four digits; %m month; %b, %B month name (Jun, "
                       "June); %d day; %a, %A weekday name (Thu, Thursday), rewritten as the moved date's; %H hour "
                       "0-23; %I hour 1-12, with %p AM or PM; %M minute; %S second 0-60, with an optional fraction "
                       "after . or ,; %z zone: Z, +hh, +hh:mm or +hhmm; %% a percent sign. Names in any case; all "
                       "but the year and the weekday written back as read. Given several times, a value is read by the "
                       "first format that reads it, and written back in that one")
            ->type_name("FORMAT")
            ->allow_extra_args(false);
    }
    if ((which & kQuietOption) != 0) {
        app.add_flag("-q,--quiet", options.quiet, "map shows no progress and no summary");
    }
}

}  // namespace ombrel::ufhost
