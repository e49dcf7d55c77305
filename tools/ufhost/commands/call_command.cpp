#include "tools/ufhost/commands/call_command.h"

#include <cstdio>
#include <string>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/module_run.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/calls/formula_call.h"
#include "tools/ufhost/parsing/year_like_number.h"

namespace ombrel::ufhost {

namespace {

class CallCommand final : public Command {
public:
    explicit CallCommand(CLI::App* app) : Command(app) {
        app->add_option("expression", expression_,
                        "NAME(ARGUMENT, NUMBER): a Date as YYYY-MM-DD (or in --date-format) or Date(y, m, d), a "
                        "String in double quotes with \\\" \\\\ \\t escapes; a Number such as 50, 49.99, 1e10, 0x10, "
                        "inf or nan")
            ->required();
    }

    int Run(const GlobalOptions& global) override {
        const DateFormats format = DateFormatOption(global);
        return RunWithModule(global, [&](const ModuleSession& session) {
            const FormulaCall call = ParseFormulaCall(expression_, session, format);
            // The host passes any Number, and so does call; but one that
            // reads as a year is most likely a mistake, and is named.
            if (const auto year = YearLikeNumber(call.number, call.numberText)) Report(stderr, "warning: " + *year);
            Write(stdout, Evaluate(call, session, format) + "\n");
            return kExitSuccess;
        });
    }

private:
    std::string expression_;
};

}  // namespace

std::unique_ptr<Command> AddCallCommand(CLI::App& app, GlobalOptions& global) {
    CLI::App* const command = app.add_subcommand("call", "Call one function: ufhost call 'DateTo2000(1950-06-15, 50)'");
    AddGlobalOptions(*command, global, kModuleOption | kDateFormatOption);
    return std::make_unique<CallCommand>(command);
}

}  // namespace ombrel::ufhost
