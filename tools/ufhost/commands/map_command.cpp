#include "tools/ufhost/commands/map_command.h"

#include <cstdint>
#include <string>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/map_dry_run.h"
#include "tools/ufhost/commands/map_in_place.h"
#include "tools/ufhost/commands/map_plan.h"
#include "tools/ufhost/commands/map_stream_run.h"
#include "tools/ufhost/commands/module_run.h"
#include "tools/ufhost/commands/number_as_given_option.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/io/stop_request.h"
#include "tools/ufhost/parsing/number_option.h"

namespace ombrel::ufhost {

int RunMap(const ModuleSession& session, const MapOptions& options, const DateFormats& format, std::FILE* output,
           std::FILE* errors) {
    const MapPlan plan = MakeMapPlan(session, options, format);
    if (plan.dryRun) return RunMapDryRun(plan, output, errors);
    if (plan.target.kind == MapTarget::Kind::kInPlace) return RunMapInPlace(plan, errors);
    return RunMapStream(plan, output, errors);
}

namespace {

class MapCommand final : public Command {
public:
    explicit MapCommand(CLI::App* app)
        : Command(app),
          inputs_(*app, options_) {
        app->add_option("function", options_.function,
                        "DateTo2000 (values are dates, YYYY-MM-DD or in --date-format) or DTSTo2000")
            ->required();
        app->add_option("number", options_.number, "The Number argument: 50 for the cutoff year 1950")->required();
        app->add_option("-o,--output", options_.output,
                        "Write to FILE, which is replaced only once every input is read and all is written, by a new "
                        "file synced to the disk, with its mode and owner; FILE may be an input, and is then replaced "
                        "only if it did not change while it was read")
            ->type_name("FILE");
        app->add_flag("-i,--in-place", options_.inPlace,
                      "Rewrite each FILE in place, one by one, each with its own header: a new file beside it, synced "
                      "to the disk, takes its place once it is read and written to its end, with its mode and owner, "
                      "if it did not change while it was read; a run holds a lock on the file meanwhile, which a "
                      "second run waits for (see --no-wait); a link is refused (see --follow-symlinks, "
                      "--split-links)");
        app->add_flag("--no-wait", options_.noWait,
                      "With --in-place, leave a file that another run is converting as it was (exit status 1), "
                      "instead of waiting for that run to finish with it");
        app->add_flag("--follow-symlinks", options_.followSymlinks,
                      "With --in-place, rewrite the file that a symbolic link names, in its own folder, and keep the "
                      "link; without this a link is refused");
        app->add_flag("--split-links", options_.splitLinks,
                      "With --in-place, rewrite a file that has other names (hard links): the name given comes to "
                      "name the converted file, the others keep the old bytes; without this such a file is refused");
        app->add_option("--backup", options_.backupSuffix,
                        "With --in-place, keep each FILE as it was under its name with SUFFIX added")
            ->type_name("SUFFIX");
        app->add_flag("--dry-run", options_.dryRun,
                      "Write nothing: tell for each input and column what the run would do (the values it moves, "
                      "the years after the move, how many the move puts after today, the failures by why), and end "
                      "with the run's exit status");
        app->add_option("--today", options_.today,
                        "With --dry-run, the day after which a moved date is in the future (default: today)")
            ->type_name("YYYY-MM-DD");
        AddNumberAsGivenOption(*app, options_.numberAsGiven);
        app->add_option("--max-errors", maxErrors_,
                        "Report at most this many failures, then their total (default: 100; 0 reports all)")
            ->type_name("N");
        inputs_.Add("Rewrite only these fields of each CSV record (RFC 4180): a list of field numbers from 1 and, "
                    "with --header, names the header gives them; after =, date formats for them (F1|F2); a column may "
                    "end in @NUMBER, its own Number; may be given several times",
                    "Each input's first CSV record is a header and passes through untouched");
    }

    int Run(const GlobalOptions& global) override {
        inputs_.Take();
        if (App().count("--output") > 0 && options_.output.empty()) throw RunError::Usage("--output names no file");
        if (App().count("--backup") > 0) {
            if (!options_.inPlace) throw RunError::Usage("--backup goes with --in-place");
            if (options_.backupSuffix.empty()) {
                throw RunError::Usage("--backup takes a suffix: an empty one would name each file itself");
            }
        }
        for (const char* inPlaceOnly : {"--no-wait", "--follow-symlinks", "--split-links"}) {
            if (App().count(inPlaceOnly) > 0 && !options_.inPlace) {
                throw RunError::Usage(std::string(inPlaceOnly) + " goes with --in-place");
            }
        }
        if (App().count("--today") > 0 && !options_.dryRun) throw RunError::Usage("--today goes with --dry-run");
        if (App().count("--max-errors") > 0) {
            constexpr NumberRange kFailures{0, 9223372036854775807, "a number of failures"};
            options_.maxErrors = static_cast<std::int64_t>(NumberOption("--max-errors", maxErrors_, kFailures));
        }
        options_.quiet = global.quiet;
        const DateFormats format = DateFormatOption(global);
        CatchStopSignals();
        return RunWithModule(global, [&](const ModuleSession& session) {
            return RunMap(session, options_, format, stdout, stderr);
        });
    }

private:
    MapOptions options_;
    ReadingOptionsWiring inputs_;
    std::string maxErrors_;
};

}  // namespace

std::unique_ptr<Command> AddMapCommand(CLI::App& app, GlobalOptions& global) {
    CLI::App* const command = app.add_subcommand(
        "map", "Apply a function to every line of FILE or standard input, or to one field of CSV records; a value "
               "that does not move is written as it came, a moved date changes only its year's digits, and a "
               "value that fails is written unchanged and reported on standard error (exit status 1)");
    command->footer(ExitStatusText());
    AddGlobalOptions(*command, global, kModuleOption | kDateFormatOption | kQuietOption);
    return std::make_unique<MapCommand>(command);
}

}  // namespace ombrel::ufhost
