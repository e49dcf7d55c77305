/*
 * Prints the module's path and version, then each function of its catalogue in the session's
 * order. The listing is gathered into one string inside RunWithModule's callback, the catalogue's
 * texts passing through Quoted, and is written in one go at the end.
 */
#include "tools/ufhost/commands/list_command.h"

#include <cstdio>
#include <string>

#include "tools/ufhost/commands/module_run.h"
#include "tools/ufhost/commands/option_wiring.h"
#include "tools/ufhost/messages/output.h"

namespace ombrel::ufhost {

namespace {

// Shows a catalogue text with its control characters escaped, so that the
// example's leading tab can be seen.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // A tab, a quote and a backslash are escaped; other bytes pass as they are. A real tab
        // shows as \t, while a backslash followed by the letter t shows as \\t, so the two can be
        // told apart.
        if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

class ListCommand final : public Command {
public:
    explicit ListCommand(CLI::App* app) : Command(app) {}

    int Run(const GlobalOptions& global) override {
        return RunWithModule(global, [](const ModuleSession& session) {
            // With an empty catalogue these two lines are the whole output.
            std::string text = "module: " + session.Path() + "\nversion: " + session.VersionText() + "\n";
            for (const CatalogueFunction& function : session.Functions()) {
                text += "\n" + function.name + "\n";
                text += "  definition: " + Quoted(function.definition) + "\n";
                text += "  template:   " + Quoted(function.templateText) + "\n";
                text += "  example:    " + Quoted(function.example) + "\n";
            }
            Write(stdout, text);
            return kExitSuccess;
        });
    }
};

}  // namespace

std::unique_ptr<Command> AddListCommand(CLI::App& app) {
    CLI::App* const command = app.add_subcommand("list", "Show the module's version and its catalogue of functions");
    AddHelpOption(*command, kList);
    // The constructor below adds no options, so the check can come before it.
    CheckOptionsWired(*command, kList);
    return std::make_unique<ListCommand>(command);
}

}  // namespace ombrel::ufhost
