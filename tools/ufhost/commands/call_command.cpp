/*
 * Runs one formula typed on the command line and prints its result. The constructor ties the
 * options to the command's members, parsing fills them, and Run then reads the expression against
 * the module's session and evaluates it with the same date formats.
 */
#include "tools/ufhost/commands/call_command.h"

#include <cstdio>
#include <string>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/module_run.h"
#include "tools/ufhost/commands/option_wiring.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/calls/formula_call.h"

namespace ombrel::ufhost {

namespace {

class CallCommand final : public Command {
public:
    explicit CallCommand(CLI::App* app) : Command(app) {
        AddOption(*app, kCall, OptionName::kExpression, expression_);
        AddOption(*app, kCall, OptionName::kNumberAsGiven, numberAsGiven_);
    }

    int Run(const GlobalOptions& global) override {
        // Compiled before RunWithModule is entered, so a bad format is refused as a usage error
        // first.
        const DateFormats format = DateFormatOption(global);
        return RunWithModule(global, [&](const ModuleSession& session) {
            // A Number that reads as a year is refused as map refuses it;
            // told to, call passes it, as the host passes any Number.
            const FormulaCall call = ParseFormulaCall(expression_, session, format, numberAsGiven_);
            // Evaluate finishes before Write begins, so a call that throws prints nothing here.
            Write(stdout, Evaluate(call, session, format) + "\n");
            return kExitSuccess;
        });
    }

private:
    std::string expression_;
    bool numberAsGiven_ = false;
};

}  // namespace

std::unique_ptr<Command> AddCallCommand(CLI::App& app, GlobalOptions& global) {
    CLI::App* const command = app.add_subcommand("call", "Call one function: ufhost call 'DateTo2000(1950-06-15, 50)'");
    AddHelpOption(*command, kCall);
    AddGlobalOptions(*command, global, kCall);
    // Built before the check below, as its constructor adds the command's own options.
    auto call = std::make_unique<CallCommand>(command);
    CheckOptionsWired(*command, kCall);
    return call;
}

}  // namespace ombrel::ufhost
