/*
 * Checks map's options, compiles the date formats and hands both to RunMap within a module
 * session. RunMap makes a plan from them and picks the dry run, the in-place run or the stream
 * run, whose result becomes the exit status. Run refuses options that do not go together as usage
 * errors before it calls RunWithModule.
 */
#include "tools/ufhost/commands/map_command.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/map_dry_run.h"
#include "tools/ufhost/commands/map_in_place.h"
#include "tools/ufhost/commands/map_plan.h"
#include "tools/ufhost/commands/map_stream_run.h"
#include "tools/ufhost/commands/module_run.h"
#include "tools/ufhost/commands/option_wiring.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/io/stop_request.h"

namespace ombrel::ufhost {

int RunMap(const ModuleSession& session, const MapOptions& options, const DateFormats& format, std::FILE* output,
           std::FILE* errors) {
    const MapPlan plan = MakeMapPlan(session, options, format);
    // Tested before the target, so a plan that is both dry and in place goes to the dry run and
    // does not reach RunMapInPlace.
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
        AddOption(*app, kMap, OptionName::kFunction, options_.function);
        AddOption(*app, kMap, OptionName::kNumberArgument, options_.number);
        AddOption(*app, kMap, OptionName::kOutput, options_.output);
        AddOption(*app, kMap, OptionName::kInPlace, options_.inPlace);
        AddOption(*app, kMap, OptionName::kNoWait, options_.noWait);
        AddOption(*app, kMap, OptionName::kFollowSymlinks, options_.followSymlinks);
        AddOption(*app, kMap, OptionName::kSplitLinks, options_.splitLinks);
        AddOption(*app, kMap, OptionName::kBackup, options_.backupSuffix);
        AddOption(*app, kMap, OptionName::kDryRun, options_.dryRun);
        AddOption(*app, kMap, OptionName::kToday, options_.today);
        AddOption(*app, kMap, OptionName::kNumberAsGiven, options_.numberAsGiven);
        AddOption(*app, kMap, OptionName::kMaxErrors, maxErrors_);
        inputs_.Add(kMap);
    }

    int Run(const GlobalOptions& global) override {
        // The dry run counts CSV records as scan does.
        inputs_.Take(!options_.dryRun);
        // The string is empty both when --output is absent and when it is given an empty name, so
        // the count of times given tells them apart. The same holds for --backup below.
        if (Given(App(), OptionName::kOutput) > 0 && options_.output.empty()) throw RunError::Usage("--output names no file");
        if (Given(App(), OptionName::kBackup) > 0) {
            if (!options_.inPlace) throw RunError::Usage("--backup goes with --in-place");
            if (options_.backupSuffix.empty()) {
                throw RunError::Usage("--backup takes a suffix: an empty one would name each file itself");
            }
        }
        constexpr OptionName kInPlaceOnly[] = {OptionName::kNoWait, OptionName::kFollowSymlinks, OptionName::kSplitLinks};
        // Finds the first of these options in the array's order, not the command line's: with
        // kSplitLinks and kNoWait both given, the message names kNoWait. The end means that none
        // was given, and must be ruled out before given is dereferenced.
        const auto* const given = std::find_if(std::begin(kInPlaceOnly), std::end(kInPlaceOnly),
                                               [this](OptionName name) { return Given(App(), name) > 0; });
        if (given != std::end(kInPlaceOnly) && !options_.inPlace) {
            throw RunError::Usage(Option(*given).Flags().back() + " goes with --in-place");
        }
        if (Given(App(), OptionName::kToday) > 0 && !options_.dryRun) throw RunError::Usage("--today goes with --dry-run");
        // The limit arrives as text and is converted here; without the option, the value
        // MapOptions starts with stands.
        if (Given(App(), OptionName::kMaxErrors) > 0) {
            options_.maxErrors = static_cast<std::int64_t>(NumberGiven(OptionName::kMaxErrors, maxErrors_));
        }
        // RunMap is handed options_ but not global, so the flag has to be copied across.
        options_.quiet = global.quiet;
        const DateFormats format = DateFormatOption(global);
        // Comes before the run, as the loop over lines polls StopRequested() before it takes each
        // line and ends there, with the lines already taken written out.
        CatchStopSignals();
        return RunWithModule(global, [&](const ModuleSession& session) {
            return RunMap(session, options_, format, stdout, stderr);
        });
    }

private:
    MapOptions options_;
    // Must stay declared after options_: members are built in the order declared, and the
    // constructor passes options_ to this one.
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
    AddHelpOption(*command, kMap);
    AddGlobalOptions(*command, global, kMap);
    // The constructor adds map's own options to the command, so it has to run before
    // CheckOptionsWired looks at them.
    auto map = std::make_unique<MapCommand>(command);
    CheckOptionsWired(*command, kMap);
    return map;
}

}  // namespace ombrel::ufhost
